// Brushes: solid, hatch, texture, linear gradient and path gradient, their properties, and the
// cairo patterns they paint with.

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/hatch.h"
#include "platform/gdiplus/render.h"

using namespace kx::gdiplus;

namespace kx::gdiplus {

namespace {

// Callers of the flat API can pass any integer as a wrap mode, so the range is tested. This relies
// on the enumerators running without gaps from Tile to Clamp.
bool valid_wrap(WrapMode AMode) { return AMode >= WrapModeTile && AMode <= WrapModeClamp; }

// The order is checked before anything is combined, so a bad order leaves the target transform as
// it was.
Status transform_op(Affine& ATarget, const Affine& AOp, MatrixOrder AOrder) {
  if (AOrder != MatrixOrderPrepend && AOrder != MatrixOrderAppend) return InvalidParameter;
  ATarget.Combine(AOp, AOrder);
  return Ok;
}

// The transform of a brush of kind T, for the transform functions every brush kind has.
template <typename T, typename B> Status brush_transform(B* ABrush, const Affine& AOp, MatrixOrder AOrder) {
  // T is named by the caller and B is deduced from the handle, so one template serves every brush
  // kind. The cast is also the type check: a handle of another kind gives null and
  // InvalidParameter.
  auto* b = as<T>(ABrush);
  if (!b) return InvalidParameter;
  return transform_op(b->Transform, AOp, AOrder);
}

template <typename T, typename B>
Status multiply_brush_transform(B* ABrush, const GpMatrix* AMatrix, MatrixOrder AOrder) {
  // Only the matrix is checked here; the brush and the order are checked further down, in
  // brush_transform and transform_op.
  auto* m = as<MatrixObject>(AMatrix);
  if (!m) return InvalidParameter;
  return brush_transform<T>(ABrush, m->M, AOrder);
}

template <typename T, typename B> Status get_brush_transform(B* ABrush, GpMatrix* AMatrix) {
  auto* b = as<T>(ABrush);
  auto* m = as<MatrixObject>(AMatrix);
  if (!b || !m) return InvalidParameter;
  // The values are copied out, so later changes to the caller's matrix do not reach the brush.
  m->M = b->Transform;
  return Ok;
}

template <typename T, typename B> Status reset_brush_transform(B* ABrush) {
  auto* b = as<T>(ABrush);
  if (!b) return InvalidParameter;
  b->Transform = Affine();
  return Ok;
}

template <typename T, typename B> Status set_brush_transform(B* ABrush, const GpMatrix* AMatrix) {
  auto* b = as<T>(ABrush);
  auto* m = as<MatrixObject>(AMatrix);
  if (!b || !m) return InvalidParameter;
  // The matrix is stored without a test for invertibility. Texture and line brushes meet a
  // singular one when they paint: their pattern functions then return false.
  b->Transform = m->M;
  return Ok;
}

void set_rgba(cairo_t* cr, ARGB c) {
  // An ARGB value holds alpha in the top byte, then red, green and blue. Cairo wants the
  // components as 0 to 1 and not premultiplied, so 0x80FF0000 becomes red 1.0 with alpha 128 /
  // 255, about 0.502.
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        (c >> 24) / 255.0);
}

void add_stop(cairo_pattern_t* APattern, double AOffset, ARGB c) {
  // The offset is clamped because the positions come from blend arrays in single precision, and
  // cairo's stops run from 0 to 1.
  cairo_pattern_add_color_stop_rgba(APattern, std::clamp(AOffset, 0.0, 1.0), ((c >> 16) & 0xFF) / 255.0,
                                    ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

// Mixes channel by channel, t = 0 giving a and t = 1 giving b. Halfway from 0 to 255 the plain mix
// gives 127.5, rounded to 128, while the gamma mix gives 0.5^(1/2.2) * 255, about 186.
ARGB lerp_color(ARGB a, ARGB b, double t, bool AGamma) {
  auto channel = [&](int shift, bool gamma) {
    double x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
    double v;
    if (gamma) {
      // Mixed in linear light, as gamma-corrected gradients are.
      double lx = std::pow(x / 255, 2.2), ly = std::pow(y / 255, 2.2);
      v = std::pow(lx + (ly - lx) * t, 1 / 2.2) * 255;
    } else {
      v = x + (y - x) * t;
    }
    // Blend factors are not range checked when they are set, so t can lie outside 0 to 1. Without
    // the clamp a channel could spill into its neighbour's bits after the shift.
    return ARGB(std::clamp(std::lround(v), 0L, 255L)) << shift;
  };
  // Alpha is coverage and not light, so it is mixed linearly even when the colours are gamma
  // corrected.
  return channel(24, false) | channel(16, AGamma) | channel(8, AGamma) | channel(0, AGamma);
}

// The colour stops of a gradient from AFirst (position 0) to ALast (position 1).
std::vector<std::pair<double, ARGB>> stops_of(const Blend& ABlend, ARGB AFirst, ARGB ALast) {
  std::vector<std::pair<double, ARGB>> stops;
  // Preset colours win over blend factors, and AFirst and ALast are then unused. The setters clear
  // one kind when they store the other, so the two do not normally meet here.
  if (ABlend.PresetColors.size() >= 2) {
    for (std::size_t i = 0; i < ABlend.PresetColors.size(); ++i)
      stops.emplace_back(ABlend.PresetPositions[i], ABlend.PresetColors[i]);
  } else if (!ABlend.Factors.empty()) {
    // A factor is the share of ALast at its position: factor 0 gives AFirst and factor 1 gives
    // ALast. Gamma is left out here because the pass below applies it between neighbouring stops.
    for (std::size_t i = 0; i < ABlend.Factors.size(); ++i)
      stops.emplace_back(ABlend.Positions[i], lerp_color(AFirst, ALast, ABlend.Factors[i], false));
  } else {
    stops = {{0.0, AFirst}, {1.0, ALast}};
  }
  // Cairo mixes linearly between stops, so the gamma curve is approximated by cutting each
  // interval into eight straight pieces. Two stops become 8 + 1 = 9.
  if (ABlend.Gamma) {
    std::vector<std::pair<double, ARGB>> fine;
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
      constexpr int kSteps = 8;
      for (int k = 0; k < kSteps; ++k) {
        double t = double(k) / kSteps;
        fine.emplace_back(stops[i].first + (stops[i + 1].first - stops[i].first) * t,
                          lerp_color(stops[i].second, stops[i + 1].second, t, true));
      }
    }
    // The loop writes the start and the inner points of each interval but not its end, so the last
    // stop has to be added by hand.
    fine.push_back(stops.back());
    stops.swap(fine);
  }
  return stops;
}

// The colour at a position of a stop list.
ARGB color_at(const std::vector<std::pair<double, ARGB>>& AStops, double APos) {
  // Positions before the first or after the last stop take the colour of that end. The list must
  // not be empty, since front() and back() are read without a test.
  if (APos <= AStops.front().first) return AStops.front().second;
  for (std::size_t i = 0; i + 1 < AStops.size(); ++i) {
    double a = AStops[i].first, b = AStops[i + 1].first;
    // The first interval that ends at or after APos is used. With stops at 0, 0.5 and 1, position
    // 0.75 falls in the second one at t = (0.75 - 0.5) / 0.5 = 0.5. The b > a test avoids dividing
    // by zero when two stops coincide.
    if (APos <= b)
      return lerp_color(AStops[i].second, AStops[i + 1].second, b > a ? (APos - a) / (b - a) : 1, false);
  }
  return AStops.back().second;
}

// Cairo's pattern matrix runs from user space to pattern space, the reverse of a brush transform,
// so callers pass an inverse or build the mapping in that direction. A singular matrix is refused
// before cairo sees it.
bool set_pattern_matrix(cairo_pattern_t* APattern, const Affine& AUserToPattern) {
  if (!AUserToPattern.Invertible()) return false;
  cairo_matrix_t m{AUserToPattern.M11, AUserToPattern.M12, AUserToPattern.M21,
                   AUserToPattern.M22, AUserToPattern.Dx,  AUserToPattern.Dy};
  cairo_pattern_set_matrix(APattern, &m);
  return cairo_pattern_status(APattern) == CAIRO_STATUS_SUCCESS;
}

// Takes over the caller's reference to the pattern: it is destroyed on success and on failure
// alike, and must not be touched afterwards. On success the context holds its own reference; on
// failure its source is left unchanged and false is returned.
bool use_pattern(cairo_t* cr, cairo_pattern_t* APattern, bool AOk) {
  if (AOk && cairo_pattern_status(APattern) == CAIRO_STATUS_SUCCESS)
    cairo_set_source(cr, APattern);
  else
    AOk = false;
  cairo_pattern_destroy(APattern);
  return AOk;
}

// The gradient's own space mapped onto a rectangle whose corners the colours reach at AAngle
// degrees; AScalable: the angle is taken in the unit square and stretched with the rectangle.
Affine angle_base(const GpRectF& R, double AAngle, bool AScalable) {
  double x = R.X, y = R.Y, w = R.Width, h = R.Height;
  // In scalable mode the axis is worked out in the unit square and stretched at the end. At 45
  // degrees it runs from (0,0) to (1,1), so on a 100 by 50 rectangle at the origin it becomes the
  // diagonal from (0,0) to (100,50).
  if (AScalable) x = 0, y = 0, w = 1, h = 1;
  double r = AAngle * M_PI / 180, dx = std::cos(r), dy = std::sin(r);
  // cos(90 degrees) comes out near 6e-17 instead of 0. Snapping such residues keeps horizontal and
  // vertical gradients exactly aligned with the axes.
  if (std::fabs(dx) < 1e-12) dx = 0;
  if (std::fabs(dy) < 1e-12) dy = 0;
  double corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
  double lo = 1e300, hi = -1e300;
  for (auto& c : corners) {
    // The dot product is the corner's distance along the gradient direction. The smallest and
    // largest of the four mark where the first and last colour must lie for the whole rectangle to
    // be covered.
    double p = c[0] * dx + c[1] * dy;
    lo = std::min(lo, p), hi = std::max(hi, p);
  }
  double cx = x + w / 2, cy = y + h / 2, pc = cx * dx + cy * dy;
  // The start point is the centre moved back along the axis to the lowest corner's level. For a
  // rectangle at 0,0 sized 100 by 50 and angle 0: lo = 0, hi = 100, pc = 50, so the start is (50 -
  // 50, 25) = (0, 25) and len is 100.
  double ox = cx + dx * (lo - pc), oy = cy + dy * (lo - pc), len = hi - lo;
  // Maps (0,0) to the start and (1,0) to the end of the axis. The second column is the same vector
  // turned by 90 degrees, so colour lines stay perpendicular to the axis until a scalable stretch
  // skews them.
  Affine base{dx * len, dy * len, -dy * len, dx * len, ox, oy};
  if (AScalable) base = base.Then(Affine::Scaling(R.Width, R.Height)).Then(Affine::Translation(R.X, R.Y));
  return base;
}

bool line_pattern(Paint& APaint, const LineGradientObject& B) {
  // The gradient is defined once on the unit segment from (0,0) to (1,0); Base and Transform carry
  // it to its place. Its colour changes along x only, so only the wrap modes that mirror x need
  // REFLECT.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 1, 0);
  for (auto& [pos, color] : stops_of(B.Blending, B.Colors[0], B.Colors[1])) add_stop(p, pos, color);
  cairo_pattern_set_extend(p, B.Wrap == WrapModeTileFlipX || B.Wrap == WrapModeTileFlipXY
                                  ? CAIRO_EXTEND_REFLECT
                                  : CAIRO_EXTEND_REPEAT);
  // Base leads from the unit segment to the brush's coordinates and Transform from there to world
  // space. The product is inverted because cairo looks up a pattern position for each user
  // position.
  bool ok = set_pattern_matrix(p, B.Base.Then(B.Transform).Inverse());
  return use_pattern(APaint.Cr(), p, ok && B.Base.Then(B.Transform).Invertible());
}

bool hatch_pattern_source(Paint& APaint, const HatchObject& B) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  auto rows = hatch_pattern(B.Style);
  // These values are written straight into an ARGB32 surface, whose pixels cairo reads as
  // premultiplied, unlike the colours passed to set_rgba and add_stop.
  std::uint32_t fore = premultiply(B.Fore), back = premultiply(B.Back);
  auto* data = cairo_image_surface_get_data(tile);
  // Rows are addressed through cairo's stride and not as 8 * 4 bytes, because the surface decides
  // its own row length.
  int stride = cairo_image_surface_get_stride(tile);
  for (int y = 0; y < 8; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    // The highest of the eight bits is the leftmost pixel: a row value of 0x81 puts the foreground
    // in columns 0 and 7 and the background between them.
    for (int x = 0; x < 8; ++x) row[x] = rows[y] & (0x80 >> x) ? fore : back;
  }
  // The pixels were changed behind cairo's back, so it must be told before the surface is used as
  // a source.
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
  // The pattern keeps its own reference to the surface, so the local one can be dropped at once.
  cairo_surface_destroy(tile);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  // Hatches stay on the device's pixel grid, from the rendering origin.
  const DrawingState& s = APaint.Graphics().State;
  // The mapping goes from world to device and then subtracts the rendering origin, so scaling the
  // world does not enlarge the 8 by 8 cell. With an identity world, no shift and OriginX = 3,
  // world x = 10 reads pattern column 7.
  bool ok = set_pattern_matrix(p, APaint.WorldToDevice().Then(Affine::Translation(
                                      APaint.Shift() - s.OriginX, APaint.Shift() - s.OriginY)));
  return use_pattern(APaint.Cr(), p, ok);
}

// A copy of the image with its mirror images beside and below it, for the flipping wrap modes.
cairo_surface_t* flipped_tiles(BitmapObject& AImage, bool AFlipX, bool AFlipY) {
  cairo_surface_t* src = source_surface(AImage);
  int w = AImage.Width, h = AImage.Height;
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * (AFlipX ? 2 : 1), h * (AFlipY ? 2 : 1));
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (int fy = 0; fy < (AFlipY ? 2 : 1); ++fy)
    for (int fx = 0; fx < (AFlipX ? 2 : 1); ++fx) {
      cairo_save(cr);
      cairo_translate(cr, fx ? 2.0 * w : 0, fy ? 2.0 * h : 0);
      cairo_scale(cr, fx ? -1 : 1, fy ? -1 : 1);
      cairo_set_source_surface(cr, src, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  cairo_destroy(cr);
  return out;
}

// Modes not named here, the default and low quality ones among them, fall through to bilinear.
cairo_filter_t filter_of(InterpolationMode AMode) {
  switch (AMode) {
  case InterpolationModeNearestNeighbor:
    return CAIRO_FILTER_NEAREST;
  case InterpolationModeHighQuality:
  case InterpolationModeHighQualityBicubic:
  case InterpolationModeHighQualityBilinear:
  case InterpolationModeBicubic:
    return CAIRO_FILTER_GOOD;
  default:
    return CAIRO_FILTER_BILINEAR;
  }
}

bool texture_pattern(Paint& APaint, TextureObject& B) {
  // A texture brush without an image cannot paint, and false tells the caller so.
  if (!B.Image) return false;
  bool flipX = B.Wrap == WrapModeTileFlipX || B.Wrap == WrapModeTileFlipXY;
  bool flipY = B.Wrap == WrapModeTileFlipY || B.Wrap == WrapModeTileFlipXY;
  cairo_pattern_t* p;
  if (flipX || flipY) {
    cairo_surface_t* tiles = flipped_tiles(*B.Image, flipX, flipY);
    p = cairo_pattern_create_for_surface(tiles);
    cairo_surface_destroy(tiles);
  } else {
    // The result of source_surface is not destroyed here, unlike the mirrored surface above, which
    // was created for this call.
    p = cairo_pattern_create_for_surface(source_surface(*B.Image));
  }
  // Clamp shows the image once with nothing around it. The other modes repeat it; for the flipping
  // modes the repeated unit is the surface built by flipped_tiles.
  cairo_pattern_set_extend(p, B.Wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  const Affine& t = B.Transform;
  // An untransformed texture lies on whole pixels: sampled at pixel centres, nothing to blend.
  cairo_pattern_set_filter(p, t.IsTranslation() && APaint.WorldToDevice().IsTranslation()
                                  ? CAIRO_FILTER_NEAREST
                                  : filter_of(APaint.Graphics().State.Interpolation));
  // Invertible comes first so that short-circuiting keeps Inverse from running on a singular
  // transform.
  bool ok = t.Invertible() &&
            set_pattern_matrix(p, t.Inverse().Then(Affine::Translation(APaint.Shift(), APaint.Shift())));
  return use_pattern(APaint.Cr(), p, ok);
}

// Where the boundary of a path gradient is an ellipse around the centre, the gradient is a
// radial one seen through the ellipse's scaling.
bool radial_equivalent(const std::vector<FlatFigure>& AFigures, GpPointF ACenter, double& a, double& b) {
  // The distance test below looks at the points only. A diamond, whose four corners touch the
  // middles of its bounding box, would pass it, so outlines with fewer than eight points are
  // turned away.
  if (AFigures.size() != 1 || AFigures[0].Points.size() < 8) return false;
  const auto& pts = AFigures[0].Points;
  GpRectF r = bounds_of(pts.data(), pts.size());
  // Half the bounding box gives the radii, handed back through a and b. They hold a usable ellipse
  // only when the result is true.
  a = r.Width / 2, b = r.Height / 2;
  if (a <= 0 || b <= 0) return false;
  // The gradient's centre may differ from the box's centre by at most a thousandth of the radius,
  // which is 0.1 for a radius of 100. A centre moved further off needs the mesh.
  if (std::fabs(r.X + a - ACenter.X) > 1e-3 * a || std::fabs(r.Y + b - ACenter.Y) > 1e-3 * b) return false;
  for (auto& p : pts) {
    double dx = (p.X - ACenter.X) / a, dy = (p.Y - ACenter.Y) / b;
    // After division by the radii each point of an ellipse lies at distance 1, and one percent of
    // deviation is allowed. An ellipse turned by the brush transform no longer fits its upright
    // box and normally fails here.
    if (std::fabs(std::hypot(dx, dy) - 1) > 0.01) return false;
  }
  return true;
}

bool path_gradient_pattern(Paint& APaint, const PathGradientObject& B) {
  const Affine& t = B.Transform;
  // The flattening tolerance is 0.2 of a surface unit, carried back through both scales: at a
  // combined scale of 4 it is 0.05. The floor of 1e-6 prevents a division by zero.
  double scale = std::max(APaint.WorldToSurface().Scale() * t.Scale(), 1e-6);
  std::vector<FlatFigure> figures = flatten(B.Path, t, 0.2 / scale);
  // The outline was flattened through the brush transform, so the centre has to go through it as
  // well before the two are compared or joined.
  GpPointF center = t.Apply(B.CenterPoint);
  bool preset = B.Blending.PresetColors.size() >= 2;
  // Preset colours replace the surround colours, so every edge then shares one stop list. The same
  // holds with at most one surround colour or when all of them are equal.
  bool oneSurround =
      preset || B.Surround.size() <= 1 ||
      std::all_of(B.Surround.begin(), B.Surround.end(), [&](ARGB c) { return c == B.Surround[0]; });
  ARGB surround0 = B.Surround.empty() ? 0xFFFFFFFF : B.Surround[0];
  // Position 0 is the boundary, 1 the centre.
  auto stops = stops_of(B.Blending, surround0, B.Center);
  double a, b;
  // A radial gradient has one colour per ring and shrinks to a point. Differing surround colours
  // or non-zero focus scales cannot be expressed that way and go to the mesh below.
  if (oneSurround && B.FocusX == 0 && B.FocusY == 0 && radial_equivalent(figures, center, a, b)) {
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Cairo's radial offset is 0 at the centre and 1 at the rim, the reverse of the stop
    // positions, so a stop at 0.25 lands at 0.75. Walking backwards adds the offsets in rising
    // order.
    for (auto it = stops.rbegin(); it != stops.rend(); ++it) add_stop(p, 1 - it->first, it->second);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    // Moves the centre to the origin and divides by the radii, which turns the ellipse into the
    // pattern's unit circle. radial_equivalent has already made sure that a and b are positive.
    Affine toUnit = Affine::Translation(-center.X, -center.Y).Then(Affine::Scaling(1 / a, 1 / b));
    return use_pattern(APaint.Cr(), p, set_pattern_matrix(p, toUnit));
  }
  cairo_pattern_t* p = cairo_pattern_create_mesh();
  auto surround_of = [&](int ASource) {
    if (B.Surround.empty()) return ARGB(0xFFFFFFFF);
    // Sources ties a flattened point to a point of the path. An index past the last surround
    // colour takes the last one: with two colours, source 5 uses colour 1. A negative index counts
    // as 0.
    return B.Surround[std::min<std::size_t>(std::size_t(std::max(ASource, 0)), B.Surround.size() - 1)];
  };
  auto rgba = [&](int corner, ARGB c) {
    cairo_mesh_pattern_set_corner_color_rgba(p, unsigned(corner), ((c >> 16) & 0xFF) / 255.0,
                                             ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                             (c >> 24) / 255.0);
  };
  for (const FlatFigure& fig : figures) {
    std::size_t n = fig.Points.size();
    // A figure of fewer than two points has no edge to build a patch on.
    if (n < 2) continue;
    auto inner = [&](GpPointF q) {
      // Shrinks the outline towards the centre by the focus scales: scale 0 collapses it into the
      // centre, scale 1 leaves it in place. With the centre at x = 50, a point at 100 and FocusX =
      // 0.2 the result is 60.
      return GpPointF{REAL(center.X + (q.X - center.X) * B.FocusX),
                      REAL(center.Y + (q.Y - center.Y) * B.FocusY)};
    };
    for (std::size_t i = 0; i < n; ++i) {
      // The modulo joins the last point to the first, so an open figure is treated as closed.
      GpPointF p0 = fig.Points[i], p1 = fig.Points[(i + 1) % n];
      GpPointF f0 = inner(p0), f1 = inner(p1);
      // Each end of the edge gets its own stop list when surround colours differ, so colours also
      // vary along the edge. These lists come from the same Blending and thus have the same
      // positions as stops.
      auto stops0 = oneSurround ? stops : stops_of(B.Blending, surround_of(fig.Sources[i]), B.Center);
      auto stops1 =
          oneSurround ? stops : stops_of(B.Blending, surround_of(fig.Sources[(i + 1) % n]), B.Center);
      auto at = [](GpPointF a, GpPointF b, double s) {
        return GpPointF{REAL(a.X + (b.X - a.X) * s), REAL(a.Y + (b.Y - a.Y) * s)};
      };
      // A patch blends only between its four corners, so each interval between stops needs one of
      // its own. A square with two stops takes 4 patches; with gamma correction, 8 intervals per
      // edge make 32.
      for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
        double s0 = stops[k].first, s1 = stops[k + 1].first;
        // Position 0 lies on the outline and position 1 on the shrunken outline. The corners go
        // round the patch as a0, a1, b1, b0, and the four colours below must follow the same
        // order.
        GpPointF a0 = at(p0, f0, s0), a1 = at(p1, f1, s0), b1 = at(p1, f1, s1), b0 = at(p0, f0, s1);
        cairo_mesh_pattern_begin_patch(p);
        cairo_mesh_pattern_move_to(p, a0.X, a0.Y);
        cairo_mesh_pattern_line_to(p, a1.X, a1.Y);
        cairo_mesh_pattern_line_to(p, b1.X, b1.Y);
        cairo_mesh_pattern_line_to(p, b0.X, b0.Y);
        rgba(0, color_at(stops0, s0));
        rgba(1, color_at(stops1, s0));
        rgba(2, color_at(stops1, s1));
        rgba(3, color_at(stops0, s1));
        cairo_mesh_pattern_end_patch(p);
      }
      // With a focus scale the patches above stop at the shrunken outline. A triangle from each of
      // its edges to the centre covers the area left inside.
      if (B.FocusX != 0 || B.FocusY != 0) {
        cairo_mesh_pattern_begin_patch(p);
        cairo_mesh_pattern_move_to(p, f0.X, f0.Y);
        cairo_mesh_pattern_line_to(p, f1.X, f1.Y);
        cairo_mesh_pattern_line_to(p, center.X, center.Y);
        // Three corners are enough: cairo closes the patch back to its first corner, and the
        // fourth coincides with that one and takes its colour.
        for (int c = 0; c < 3; ++c) rgba(c, B.Center);
        cairo_mesh_pattern_end_patch(p);
      }
    }
  }
  // The mesh needs no pattern matrix because its points already went through the brush transform
  // while being flattened.
  return use_pattern(APaint.Cr(), p, true);
}

GpPointF centroid(const PathData& APath) {
  std::vector<FlatFigure> figures = flatten(APath, Affine());
  double area = 0, cx = 0, cy = 0;
  for (const auto& f : figures) {
    std::size_t n = f.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      GpPointF a = f.Points[i], b = f.Points[(i + 1) % n];
      // The cross product is twice the signed area of the triangle formed with the origin. Summed
      // over closed figures, it gives twice the enclosed area, and holes wound the other way are
      // subtracted.
      double cross = double(a.X) * b.Y - double(b.X) * a.Y;
      area += cross;
      cx += (a.X + b.X) * cross;
      cy += (a.Y + b.Y) * cross;
    }
  }
  // As area is doubled, the usual divisor of six areas becomes 3 * area. For a square from 0 to 2
  // the sums are area = 8 and cx = 24, so x = 24 / 24 = 1.
  if (std::fabs(area) > 1e-9) return {REAL(cx / (3 * area)), REAL(cy / (3 * area))};
  // Points on one line, or figures that cancel each other, enclose no net area to divide by. The
  // middle of the bounding box serves instead.
  GpRectF r = bounds_of(APath.Points.data(), APath.Points.size());
  return {r.X + r.Width / 2, r.Y + r.Height / 2};
}

Status new_path_gradient(PathData APath, GpPathGradient** AOut) {
  if (!AOut) return InvalidParameter;
  *AOut = nullptr;
  if (APath.Points.size() < 2) return OutOfMemory;
  auto b = std::make_unique<PathGradientObject>();
  // The centre has to be computed before the path is moved into the brush, since APath may be
  // empty after the move.
  b->CenterPoint = centroid(APath);
  b->Center = 0xFF000000;
  b->Path = std::move(APath);
  *AOut = b.release();
  return Ok;
}

Status set_blend(Blend& ABlend, const REAL* AFactors, const REAL* APositions, INT ACount) {
  if (!AFactors || !APositions || ACount < 1) return InvalidParameter;
  // Blend positions must start at 0 and end at 1 so that the stops span the whole gradient. The
  // checks come before any assignment, so a refused call keeps the old blend.
  if (ACount >= 2 && (APositions[0] != 0 || APositions[ACount - 1] != 1)) return InvalidParameter;
  ABlend.Factors.assign(AFactors, AFactors + ACount);
  ABlend.Positions.assign(APositions, APositions + ACount);
  // A single factor is stored as two equal ones at 0 and 1, whatever its position was, because
  // stops_of needs an interval. Factor 0.3 becomes 0.3 at both ends, one constant colour.
  if (ACount == 1)
    ABlend.Positions = {0}, ABlend.Factors.push_back(AFactors[0]), ABlend.Positions.push_back(1);
  ABlend.PresetColors.clear();
  ABlend.PresetPositions.clear();
  return Ok;
}

Status get_blend(const Blend& ABlend, REAL* AFactors, REAL* APositions, INT ACount) {
  if (!AFactors || !APositions || ACount < 1) return InvalidParameter;
  // A brush without factors reports one entry, factor 1 at position 1, in line with the blend
  // count getters, which answer 1 in that case.
  std::size_t n = ABlend.Factors.empty() ? 1 : ABlend.Factors.size();
  if (std::size_t(ACount) < n) return InsufficientBuffer;
  if (ABlend.Factors.empty()) {
    AFactors[0] = 1, APositions[0] = 1;
    return Ok;
  }
  std::copy(ABlend.Factors.begin(), ABlend.Factors.end(), AFactors);
  std::copy(ABlend.Positions.begin(), ABlend.Positions.end(), APositions);
  return Ok;
}

Status set_preset(Blend& ABlend, const ARGB* AColors, const REAL* APositions, INT ACount) {
  if (!AColors || !APositions || ACount < 2) return InvalidParameter;
  if (APositions[0] != 0 || APositions[ACount - 1] != 1) return InvalidParameter;
  // Positions may repeat but not fall. A falling one would break the search in color_at, which
  // takes the first interval that reaches the position.
  for (INT i = 1; i < ACount; ++i)
    if (APositions[i] < APositions[i - 1]) return InvalidParameter;
  ABlend.PresetColors.assign(AColors, AColors + ACount);
  ABlend.PresetPositions.assign(APositions, APositions + ACount);
  // Factors and presets exclude each other: storing one kind drops the other, and set_blend and
  // shaped_blend do the same in reverse.
  ABlend.Factors.clear();
  ABlend.Positions.clear();
  return Ok;
}

Status get_preset(const Blend& ABlend, ARGB* AColors, REAL* APositions, INT ACount) {
  if (!AColors || !APositions || ACount < 2) return InvalidParameter;
  // Having no presets is an error here and not an empty result; callers can ask for the preset
  // count first, which is then 0.
  if (ABlend.PresetColors.empty()) return GenericError;
  if (std::size_t(ACount) < ABlend.PresetColors.size()) return InsufficientBuffer;
  std::copy(ABlend.PresetColors.begin(), ABlend.PresetColors.end(), AColors);
  std::copy(ABlend.PresetPositions.begin(), ABlend.PresetPositions.end(), APositions);
  return Ok;
}

// Blend factors of a bell (sigma) or triangle (linear) shape peaking at AFocus with AScale.
Status shaped_blend(Blend& ABlend, REAL AFocus, REAL AScale, bool ABell) {
  // Written as negated range tests so that NaN, for which every comparison is false, is refused
  // too.
  if (!(AFocus >= 0 && AFocus <= 1) || !(AScale >= 0 && AScale <= 1)) return InvalidParameter;
  std::vector<REAL> factors, positions;
  if (!ABell) {
    // Focus 0.25 with scale 0.8 gives factors 0, 0.8, 0 at 0, 0.25 and 1. At either end two
    // positions would coincide, so the list is replaced by a single ramp.
    positions = {0, AFocus, 1};
    factors = {0, AScale, 0};
    if (AFocus == 0) positions = {0, 1}, factors = {AScale, 0};
    if (AFocus == 1) positions = {0, 1}, factors = {0, AScale};
  } else {
    constexpr int kSteps = 33;
    for (int i = 0; i < kSteps; ++i) {
      double x = double(i) / (kSteps - 1);
      double f;
      // Cumulative normal curves rising to the focus and falling after it.
      auto rise = [](double u) { return 0.5 * (1 + std::erf((u - 0.5) * 2 * std::sqrt(2.0) * 1.5)); };
      if (x <= AFocus)
        f = AFocus > 0 ? rise(x / AFocus) : 1;
      else
        f = AFocus < 1 ? rise((1 - x) / (1 - AFocus)) : 1;
      positions.push_back(REAL(x));
      factors.push_back(REAL(f * AScale));
    }
  }
  ABlend.Factors = factors;
  ABlend.Positions = positions;
  ABlend.PresetColors.clear();
  ABlend.PresetPositions.clear();
  return Ok;
}

Status new_line_brush(const GpRectF& ARect, ARGB c1, ARGB c2, const Affine& ABase, WrapMode AWrap,
                      GpLineGradient** AOut) {
  if (!AOut) return InvalidParameter;
  *AOut = nullptr;
  // A line gradient has no clamped form: line_pattern only repeats or reflects.
  // GdipSetLineWrapMode refuses Clamp as well, so a brush never holds it.
  if (!valid_wrap(AWrap) || AWrap == WrapModeClamp) return InvalidParameter;
  // Painting needs the inverse of Base, so a degenerate axis is refused here. OutOfMemory is the
  // status these constructors use for unusable geometry, not just for failed allocation.
  if (!ABase.Invertible()) return OutOfMemory;
  auto b = std::make_unique<LineGradientObject>();
  b->Rect = ARect;
  b->Colors[0] = c1, b->Colors[1] = c2;
  b->Base = ABase;
  b->Wrap = AWrap;
  *AOut = b.release();
  return Ok;
}

Status line_from_rect(const GpRectF* ARect, ARGB c1, ARGB c2, double AAngle, bool AScalable, WrapMode AWrap,
                      GpLineGradient** AOut) {
  if (!ARect || !AOut) return InvalidParameter;
  // Zero sides are refused because the gradient would have no extent. Negative ones pass, since
  // angle_base takes the minimum and maximum over the corners. NaN passes the first test and is
  // caught by isfinite.
  if (!(ARect->Width != 0 && ARect->Height != 0) || !std::isfinite(ARect->Width) ||
      !std::isfinite(ARect->Height)) {
    *AOut = nullptr;
    return OutOfMemory;
  }
  return new_line_brush(*ARect, c1, c2, angle_base(*ARect, AAngle, AScalable), AWrap, AOut);
}

// The angles are used with the scalable form of angle_base, so 45 runs from the top left corner to
// the bottom right and 135 from the top right to the bottom left.
double mode_angle(LinearGradientMode AMode) {
  switch (AMode) {
  case LinearGradientModeVertical:
    return 90;
  case LinearGradientModeForwardDiagonal:
    return 45;
  case LinearGradientModeBackwardDiagonal:
    return 135;
  default:
    return 0;
  }
}

} // namespace

// Tries each brush kind in turn and sets the context's source for the one that matches. False
// means nothing was set: the brush is of no known kind or its pattern could not be built. A new
// kind must be added here, in clone_brush and in brush_type.
bool set_brush_source(Paint& APaint, const GpBrush& ABrush) {
  GpBrush& brush = const_cast<GpBrush&>(ABrush);
  if (auto* b = as<SolidFillObject>(&brush)) {
    set_rgba(APaint.Cr(), b->Color);
    return true;
  }
  if (auto* b = as<HatchObject>(&brush)) return hatch_pattern_source(APaint, *b);
  if (auto* b = as<TextureObject>(&brush)) return texture_pattern(APaint, *b);
  if (auto* b = as<LineGradientObject>(&brush)) return line_pattern(APaint, *b);
  if (auto* b = as<PathGradientObject>(&brush)) return path_gradient_pattern(APaint, *b);
  return false;
}

// Image is held by a unique pointer, so the copy has to be written out. The bitmap is duplicated,
// which gives each brush one of its own to free.
TextureObject::TextureObject(const TextureObject& AOther)
    : GpTexture(AOther), Image(AOther.Image ? std::make_unique<BitmapObject>(*AOther.Image) : nullptr),
      Wrap(AOther.Wrap), Transform(AOther.Transform) {}

std::unique_ptr<GpBrush> clone_brush(const GpBrush& ABrush) {
  GpBrush& brush = const_cast<GpBrush&>(ABrush);
  if (auto* b = as<SolidFillObject>(&brush)) return std::make_unique<SolidFillObject>(*b);
  if (auto* b = as<HatchObject>(&brush)) return std::make_unique<HatchObject>(*b);
  if (auto* b = as<TextureObject>(&brush)) return std::make_unique<TextureObject>(*b);
  if (auto* b = as<LineGradientObject>(&brush)) return std::make_unique<LineGradientObject>(*b);
  if (auto* b = as<PathGradientObject>(&brush)) return std::make_unique<PathGradientObject>(*b);
  return nullptr;
}

BrushType brush_type(const GpBrush& ABrush) {
  GpBrush& brush = const_cast<GpBrush&>(ABrush);
  if (as<HatchObject>(&brush)) return BrushTypeHatchFill;
  if (as<TextureObject>(&brush)) return BrushTypeTextureFill;
  if (as<LineGradientObject>(&brush)) return BrushTypeLinearGradient;
  if (as<PathGradientObject>(&brush)) return BrushTypePathGradient;
  // There is no test for solid brushes, so an unrecognised kind is reported as solid too.
  return BrushTypeSolidColor;
}

} // namespace kx::gdiplus

// --- all brushes -----------------------------------------------------------------------------

Status GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush) {
  if (!brush || !cloneBrush) return InvalidParameter;
  return guarded([&] {
    // The copy stays in a unique pointer until the last step. If no kind matches, InvalidParameter
    // is returned and the caller's output pointer is left alone.
    auto copy = clone_brush(*brush);
    if (!copy) return InvalidParameter;
    *cloneBrush = copy.release();
    return Ok;
  });
}

Status GdipDeleteBrush(GpBrush* brush) {
  if (!brush) return InvalidParameter;
  // The caller gives up the handle here and must not use it again.
  delete brush;
  return Ok;
}

Status GdipGetBrushType(GpBrush* brush, GpBrushType* type) {
  if (!brush || !type) return InvalidParameter;
  *type = brush_type(*brush);
  return Ok;
}

// --- solid -----------------------------------------------------------------------------------

Status GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  return guarded([&] {
    auto b = std::make_unique<SolidFillObject>();
    b->Color = color;
    *brush = b.release();
    return Ok;
  });
}

Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB color) {
  auto* b = as<SolidFillObject>(brush);
  if (!b) return InvalidParameter;
  b->Color = color;
  return Ok;
}

Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  auto* b = as<SolidFillObject>(brush);
  if (!b || !color) return InvalidParameter;
  *color = b->Color;
  return Ok;
}

// --- hatch -----------------------------------------------------------------------------------

Status GdipCreateHatchBrush(GpHatchStyle hatchstyle, ARGB forecol, ARGB backcol, GpHatch** brush) {
  // The style range is checked on creation because hatch_pattern_source looks the style up without
  // a test of its own.
  if (!brush || hatchstyle < HatchStyleMin || hatchstyle > HatchStyleMax) return InvalidParameter;
  return guarded([&] {
    auto b = std::make_unique<HatchObject>();
    b->Style = hatchstyle, b->Fore = forecol, b->Back = backcol;
    *brush = b.release();
    return Ok;
  });
}

Status GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* hatchstyle) {
  auto* b = as<HatchObject>(brush);
  if (!b || !hatchstyle) return InvalidParameter;
  *hatchstyle = b->Style;
  return Ok;
}

Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* forecol) {
  auto* b = as<HatchObject>(brush);
  if (!b || !forecol) return InvalidParameter;
  *forecol = b->Fore;
  return Ok;
}

Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* backcol) {
  auto* b = as<HatchObject>(brush);
  if (!b || !backcol) return InvalidParameter;
  *backcol = b->Back;
  return Ok;
}

// --- texture ---------------------------------------------------------------------------------

namespace {

Status new_texture(GpImage* image, const GpImageAttributes* attributes, WrapMode wrap, double x, double y,
                   double w, double h, bool whole, GpTexture** texture) {
  // Only bitmaps can be textures. Another kind of image fails this cast and gives
  // InvalidParameter.
  auto* bitmap = as<BitmapObject>(image);
  if (!bitmap || !texture || !valid_wrap(wrap)) return InvalidParameter;
  *texture = nullptr;
  // A bitmap whose bits are locked is refused before any area is copied from it.
  if (bitmap->Locked) return WrongState;
  // The size can only be filled in after the cast, so the whole-image callers pass zeros and set
  // the flag instead.
  if (whole) x = 0, y = 0, w = bitmap->Width, h = bitmap->Height;
  // The area must lie inside the image; the tolerance of 1e-3 forgives rounding in single
  // precision sums. The negated form also turns NaN away.
  if (!(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= bitmap->Width + 1e-3 &&
        y + h <= bitmap->Height + 1e-3))
    return OutOfMemory;
  return guarded([&] {
    auto t = std::make_unique<TextureObject>();
    // The origin is rounded down and the size to nearest, with at least one pixel each way: x =
    // 2.7 and w = 0.3 copy one column starting at 2.
    t->Image = clone_area(*bitmap, int(std::floor(x)), int(std::floor(y)), std::max(1, int(std::lround(w))),
                          std::max(1, int(std::lround(h))), PixelFormat32bppPARGB);
    if (!t->Image) return OutOfMemory;
    t->Wrap = wrap;
    if (auto* a = as<ImageAttributesObject>(attributes)) {
      // Attributes bring their own wrap mode, which replaces the one passed in.
      t->Wrap = a->Wrap;
      // A null result leaves the unadjusted copy in place.
      if (auto adjusted = adjusted_copy(*t->Image, a, ColorAdjustTypeBitmap, nullptr))
        t->Image = std::move(adjusted);
    }
    *texture = t.release();
    return Ok;
  });
}

} // namespace

Status GdipCreateTexture(GpImage* image, GpWrapMode wrapmode, GpTexture** texture) {
  return new_texture(image, nullptr, wrapmode, 0, 0, 0, 0, true, texture);
}

Status GdipCreateTexture2(GpImage* image, GpWrapMode wrapmode, REAL x, REAL y, REAL width, REAL height,
                          GpTexture** texture) {
  return new_texture(image, nullptr, wrapmode, x, y, width, height, false, texture);
}

Status GdipCreateTexture2I(GpImage* image, GpWrapMode wrapmode, INT x, INT y, INT width, INT height,
                           GpTexture** texture) {
  return new_texture(image, nullptr, wrapmode, x, y, width, height, false, texture);
}

Status GdipCreateTextureIA(GpImage* image, const GpImageAttributes* imageAttributes, REAL x, REAL y,
                           REAL width, REAL height, GpTexture** texture) {
  // Tile applies only when imageAttributes gives no attributes object; otherwise new_texture takes
  // the wrap mode from there.
  return new_texture(image, imageAttributes, WrapModeTile, x, y, width, height, false, texture);
}

Status GdipCreateTextureIAI(GpImage* image, const GpImageAttributes* imageAttributes, INT x, INT y, INT width,
                            INT height, GpTexture** texture) {
  return new_texture(image, imageAttributes, WrapModeTile, x, y, width, height, false, texture);
}

Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
  return get_brush_transform<TextureObject>(brush, matrix);
}

Status GdipSetTextureTransform(GpTexture* brush, const GpMatrix* matrix) {
  return set_brush_transform<TextureObject>(brush, matrix);
}

Status GdipResetTextureTransform(GpTexture* brush) { return reset_brush_transform<TextureObject>(brush); }

Status GdipMultiplyTextureTransform(GpTexture* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return multiply_brush_transform<TextureObject>(brush, matrix, order);
}

Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  // The order decides whether the existing transform scales the offset. With a scale of 2 in place
  // and dx = 10, x = 5 goes to 5 * 2 + 10 = 20 when appended and to (5 + 10) * 2 = 30 when
  // prepended.
  return brush_transform<TextureObject>(brush, Affine::Translation(dx, dy), order);
}

Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return brush_transform<TextureObject>(brush, Affine::Scaling(sx, sy), order);
}

Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order) {
  return brush_transform<TextureObject>(brush, Affine::Rotation(angle), order);
}

Status GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapmode) {
  auto* b = as<TextureObject>(brush);
  // Clamp is allowed for textures, unlike for line gradients, and makes texture_pattern draw the
  // image once.
  if (!b || !valid_wrap(wrapmode)) return InvalidParameter;
  b->Wrap = wrapmode;
  return Ok;
}

Status GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapmode) {
  auto* b = as<TextureObject>(brush);
  if (!b || !wrapmode) return InvalidParameter;
  *wrapmode = b->Wrap;
  return Ok;
}

// Hands out a new bitmap that belongs to the caller, so changing or deleting it does not affect
// the brush.
Status GdipGetTextureImage(GpTexture* brush, GpImage** image) {
  auto* b = as<TextureObject>(brush);
  if (!b || !image || !b->Image) return InvalidParameter;
  return guarded([&] {
    *image = new BitmapObject(*b->Image);
    return Ok;
  });
}

// --- linear gradient -------------------------------------------------------------------------

Status GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                           GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  if (!point1 || !point2 || !lineGradient) return InvalidParameter;
  double dx = point2->X - point1->X, dy = point2->Y - point1->Y;
  // Two equal points give no direction. This has to be caught first, because the rectangle fix
  // below relies on at least one side being non-zero.
  if (dx == 0 && dy == 0) {
    *lineGradient = nullptr;
    return OutOfMemory;
  }
  GpPointF pts[2] = {*point1, *point2};
  GpRectF rect = bounds_of(pts, 2);
  // A vertical or horizontal line has a flat bounding box, which is widened to a square around the
  // line. From (10,0) to (10,40) the width becomes 40 and X becomes -10. This rectangle is what
  // GdipGetLineRect reports; painting uses Base.
  if (rect.Width == 0) rect.Width = rect.Height, rect.X -= rect.Height / 2;
  if (rect.Height == 0) rect.Height = rect.Width, rect.Y -= rect.Width / 2;
  // Maps (0,0) to point1 and (1,0) to point2. For (10,20) and (40,60), dx = 30 and dy = 40, and
  // (1,0) lands on (40,60). The second axis is perpendicular, so the determinant is dx² + dy²,
  // above zero for distinct points.
  Affine base{dx, dy, -dy, dx, point1->X, point1->Y};
  return guarded([&] { return new_line_brush(rect, color1, color2, base, wrapMode, lineGradient); });
}

Status GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, ARGB color1, ARGB color2,
                            GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  if (!point1 || !point2) return InvalidParameter;
  GpPointF a{REAL(point1->X), REAL(point1->Y)}, b{REAL(point2->X), REAL(point2->Y)};
  return GdipCreateLineBrush(&a, &b, color1, color2, wrapMode, lineGradient);
}

Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                   GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  if (mode < LinearGradientModeHorizontal || mode > LinearGradientModeBackwardDiagonal)
    return InvalidParameter;
  return guarded(
      [&] { return line_from_rect(rect, color1, color2, mode_angle(mode), true, wrapMode, lineGradient); });
}

Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                    GpWrapMode wrapMode, GpLineGradient** lineGradient) {
  if (!rect) return InvalidParameter;
  GpRectF r{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCreateLineBrushFromRect(&r, color1, color2, mode, wrapMode, lineGradient);
}

Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2, REAL angle,
                                            BOOL isAngleScalable, GpWrapMode wrapMode,
                                            GpLineGradient** lineGradient) {
  if (!std::isfinite(angle)) return InvalidParameter;
  return guarded([&] {
    // The angle is reduced to within one turn, keeping its sign: 450 becomes 90. It was checked to
    // be finite first, since fmod of an infinity is NaN.
    return line_from_rect(rect, color1, color2, std::fmod(angle, 360.0f), isAngleScalable, wrapMode,
                          lineGradient);
  });
}

Status GdipCreateLineBrushFromRectWithAngleI(const GpRect* rect, ARGB color1, ARGB color2, REAL angle,
                                             BOOL isAngleScalable, GpWrapMode wrapMode,
                                             GpLineGradient** lineGradient) {
  if (!rect) return InvalidParameter;
  GpRectF r{REAL(rect->X), REAL(rect->Y), REAL(rect->Width), REAL(rect->Height)};
  return GdipCreateLineBrushFromRectWithAngle(&r, color1, color2, angle, isAngleScalable, wrapMode,
                                              lineGradient);
}

Status GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  b->Colors[0] = color1, b->Colors[1] = color2;
  return Ok;
}

Status GdipGetLineColors(GpLineGradient* brush, ARGB* colors) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !colors) return InvalidParameter;
  colors[0] = b->Colors[0], colors[1] = b->Colors[1];
  return Ok;
}

Status GdipGetLineRect(GpLineGradient* brush, GpRectF* rect) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !rect) return InvalidParameter;
  *rect = b->Rect;
  return Ok;
}

Status GdipGetLineRectI(GpLineGradient* brush, GpRect* rect) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !rect) return InvalidParameter;
  *rect = {INT(std::lround(b->Rect.X)), INT(std::lround(b->Rect.Y)), INT(std::lround(b->Rect.Width)),
           INT(std::lround(b->Rect.Height))};
  return Ok;
}

Status GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL useGammaCorrection) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  // Any non-zero BOOL counts as true. The flag takes effect at painting, when stops_of subdivides
  // the stops, so the stored blend is not changed.
  b->Blending.Gamma = useGammaCorrection != FALSE;
  return Ok;
}

Status GdipGetLineGammaCorrection(GpLineGradient* brush, BOOL* useGammaCorrection) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !useGammaCorrection) return InvalidParameter;
  *useGammaCorrection = b->Blending.Gamma;
  return Ok;
}

// With no factors stored the count is 1 and not 0, matching the single entry that get_blend then
// writes. The same happens after preset colours were set, since they clear the factors.
Status GdipGetLineBlendCount(GpLineGradient* brush, INT* count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = b->Blending.Factors.empty() ? 1 : INT(b->Blending.Factors.size());
  return Ok;
}

Status GdipGetLineBlend(GpLineGradient* brush, REAL* blend, REAL* positions, INT count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  return get_blend(b->Blending, blend, positions, count);
}

Status GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  return guarded([&] { return set_blend(b->Blending, blend, positions, count); });
}

// Zero means that no presets are set, in contrast to the blend count above.
Status GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = INT(b->Blending.PresetColors.size());
  return Ok;
}

Status GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  return get_preset(b->Blending, blend, positions, count);
}

Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  return guarded([&] { return set_preset(b->Blending, blend, positions, count); });
}

Status GdipSetLineSigmaBlend(GpLineGradient* brush, REAL focus, REAL scale) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  // The bell is stored as 33 sampled factors, so the blend count is 33 afterwards and focus and
  // scale cannot be read back.
  return guarded([&] { return shaped_blend(b->Blending, focus, scale, true); });
}

Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale) {
  auto* b = as<LineGradientObject>(brush);
  if (!b) return InvalidParameter;
  // The triangle takes three factors, or two when the focus is exactly 0 or 1.
  return guarded([&] { return shaped_blend(b->Blending, focus, scale, false); });
}

Status GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrapmode) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !valid_wrap(wrapmode) || wrapmode == WrapModeClamp) return InvalidParameter;
  b->Wrap = wrapmode;
  return Ok;
}

Status GdipGetLineWrapMode(GpLineGradient* brush, GpWrapMode* wrapmode) {
  auto* b = as<LineGradientObject>(brush);
  if (!b || !wrapmode) return InvalidParameter;
  *wrapmode = b->Wrap;
  return Ok;
}

Status GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix) {
  return get_brush_transform<LineGradientObject>(brush, matrix);
}

Status GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix) {
  return set_brush_transform<LineGradientObject>(brush, matrix);
}

Status GdipResetLineTransform(GpLineGradient* brush) {
  return reset_brush_transform<LineGradientObject>(brush);
}

Status GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return multiply_brush_transform<LineGradientObject>(brush, matrix, order);
}

Status GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  return brush_transform<LineGradientObject>(brush, Affine::Translation(dx, dy), order);
}

Status GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return brush_transform<LineGradientObject>(brush, Affine::Scaling(sx, sy), order);
}

Status GdipRotateLineTransform(GpLineGradient* brush, REAL angle, GpMatrixOrder order) {
  return brush_transform<LineGradientObject>(brush, Affine::Rotation(angle), order);
}

// --- path gradient ---------------------------------------------------------------------------

Status GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrapMode,
                              GpPathGradient** polyGradient) {
  if (!points || !polyGradient || !valid_wrap(wrapMode)) return InvalidParameter;
  return guarded([&] {
    PathData path;
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned size.
    path.AddPolygon(points, std::size_t(std::max(count, 0)));
    Status s = new_path_gradient(std::move(path), polyGradient);
    // new_path_gradient takes no wrap mode, so it is set afterwards, and only on success, when the
    // output pointer holds a brush.
    if (s == Ok) as<PathGradientObject>(*polyGradient)->Wrap = wrapMode;
    return s;
  });
}

Status GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrapMode,
                               GpPathGradient** polyGradient) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipCreatePathGradient(pts.data(), count, wrapMode, polyGradient);
}

Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** polyGradient) {
  auto* p = as<PathObject>(path);
  if (!p || !polyGradient) return InvalidParameter;
  // The path data is passed by value, so the brush gets its own copy and later edits to the path
  // object do not reach it.
  return guarded([&] { return new_path_gradient(p->Data, polyGradient); });
}

Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colors) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !colors) return InvalidParameter;
  *colors = b->Center;
  return Ok;
}

Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colors) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  b->Center = colors;
  return Ok;
}

Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* color, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !color || !count) return InvalidParameter;
  // count works both ways: on entry it is the room in the array, on success the number of colours
  // written. If the room is too small, neither the array nor count is changed.
  if (*count < INT(b->Surround.size())) return InsufficientBuffer;
  std::copy(b->Surround.begin(), b->Surround.end(), color);
  *count = INT(b->Surround.size());
  return Ok;
}

Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* color, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  // There may be no more surround colours than path points. Fewer are fine, because surround_of
  // repeats the last one for the remaining points.
  if (!b || !color || !count || *count < 1 || std::size_t(*count) > b->Path.Count()) return InvalidParameter;
  return guarded([&] {
    b->Surround.assign(color, color + *count);
    return Ok;
  });
}

Status GdipGetPathGradientPath(GpPathGradient* brush, GpPath* path) {
  auto* b = as<PathGradientObject>(brush);
  auto* p = as<PathObject>(path);
  if (!b || !p) return InvalidParameter;
  return guarded([&] {
    p->Data = b->Path;
    return Ok;
  });
}

Status GdipSetPathGradientPath(GpPathGradient* brush, const GpPath* path) {
  auto* b = as<PathGradientObject>(brush);
  auto* p = as<PathObject>(path);
  if (!b || !p) return InvalidParameter;
  return guarded([&] {
    // Only the outline is replaced. The centre point, which was derived from the old path or set
    // by hand, and the surround colours stay as they are.
    b->Path = p->Data;
    return Ok;
  });
}

Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* points) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !points) return InvalidParameter;
  *points = b->CenterPoint;
  return Ok;
}

Status GdipGetPathGradientCenterPointI(GpPathGradient* brush, GpPoint* points) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !points) return InvalidParameter;
  *points = {INT(std::lround(b->CenterPoint.X)), INT(std::lround(b->CenterPoint.Y))};
  return Ok;
}

Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* points) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !points) return InvalidParameter;
  b->CenterPoint = *points;
  return Ok;
}

Status GdipSetPathGradientCenterPointI(GpPathGradient* brush, const GpPoint* points) {
  if (!points) return InvalidParameter;
  GpPointF p{REAL(points->X), REAL(points->Y)};
  return GdipSetPathGradientCenterPoint(brush, &p);
}

Status GdipGetPathGradientRect(GpPathGradient* brush, GpRectF* rect) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !rect) return InvalidParameter;
  *rect = bounds_of(b->Path.Points.data(), b->Path.Points.size());
  return Ok;
}

Status GdipGetPathGradientRectI(GpPathGradient* brush, GpRect* rect) {
  // The float version checks the brush and fills r, which is read only if that call succeeded.
  GpRectF r;
  if (!rect) return InvalidParameter;
  Status s = GdipGetPathGradientRect(brush, &r);
  if (s == Ok)
    *rect = {INT(std::lround(r.X)), INT(std::lround(r.Y)), INT(std::lround(r.Width)),
             INT(std::lround(r.Height))};
  return s;
}

Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = INT(b->Path.Count());
  return Ok;
}

Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = INT(b->Surround.size());
  return Ok;
}

Status GdipSetPathGradientGammaCorrection(GpPathGradient* brush, BOOL useGammaCorrection) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  b->Blending.Gamma = useGammaCorrection != FALSE;
  return Ok;
}

Status GdipGetPathGradientGammaCorrection(GpPathGradient* brush, BOOL* useGammaCorrection) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !useGammaCorrection) return InvalidParameter;
  *useGammaCorrection = b->Blending.Gamma;
  return Ok;
}

Status GdipGetPathGradientBlendCount(GpPathGradient* brush, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = b->Blending.Factors.empty() ? 1 : INT(b->Blending.Factors.size());
  return Ok;
}

Status GdipGetPathGradientBlend(GpPathGradient* brush, REAL* blend, REAL* positions, INT count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  return get_blend(b->Blending, blend, positions, count);
}

Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  return guarded([&] { return set_blend(b->Blending, blend, positions, count); });
}

Status GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !count) return InvalidParameter;
  *count = INT(b->Blending.PresetColors.size());
  return Ok;
}

Status GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend, REAL* positions, INT count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  return get_preset(b->Blending, blend, positions, count);
}

Status GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                      INT count) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  return guarded([&] { return set_preset(b->Blending, blend, positions, count); });
}

Status GdipSetPathGradientSigmaBlend(GpPathGradient* brush, REAL focus, REAL scale) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  // Position 0 is the boundary here, so focus 0 puts the most centre colour at the edge and focus
  // 1 puts it in the middle.
  return guarded([&] { return shaped_blend(b->Blending, focus, scale, true); });
}

Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale) {
  auto* b = as<PathGradientObject>(brush);
  if (!b) return InvalidParameter;
  return guarded([&] { return shaped_blend(b->Blending, focus, scale, false); });
}

Status GdipGetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode* wrapmode) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !wrapmode) return InvalidParameter;
  *wrapmode = b->Wrap;
  return Ok;
}

Status GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrapmode) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !valid_wrap(wrapmode)) return InvalidParameter;
  b->Wrap = wrapmode;
  return Ok;
}

Status GdipGetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
  return get_brush_transform<PathGradientObject>(brush, matrix);
}

Status GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
  return set_brush_transform<PathGradientObject>(brush, matrix);
}

Status GdipResetPathGradientTransform(GpPathGradient* brush) {
  return reset_brush_transform<PathGradientObject>(brush);
}

Status GdipMultiplyPathGradientTransform(GpPathGradient* brush, const GpMatrix* matrix, GpMatrixOrder order) {
  return multiply_brush_transform<PathGradientObject>(brush, matrix, order);
}

Status GdipTranslatePathGradientTransform(GpPathGradient* brush, REAL dx, REAL dy, GpMatrixOrder order) {
  return brush_transform<PathGradientObject>(brush, Affine::Translation(dx, dy), order);
}

Status GdipScalePathGradientTransform(GpPathGradient* brush, REAL sx, REAL sy, GpMatrixOrder order) {
  return brush_transform<PathGradientObject>(brush, Affine::Scaling(sx, sy), order);
}

Status GdipRotatePathGradientTransform(GpPathGradient* brush, REAL angle, GpMatrixOrder order) {
  return brush_transform<PathGradientObject>(brush, Affine::Rotation(angle), order);
}

Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* xScale, REAL* yScale) {
  auto* b = as<PathGradientObject>(brush);
  if (!b || !xScale || !yScale) return InvalidParameter;
  *xScale = b->FocusX, *yScale = b->FocusY;
  return Ok;
}

Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL xScale, REAL yScale) {
  auto* b = as<PathGradientObject>(brush);
  // Any finite scale is accepted. Infinity or NaN would spread through the inner outline into the
  // mesh coordinates.
  if (!b || !std::isfinite(xScale) || !std::isfinite(yScale)) return InvalidParameter;
  b->FocusX = xScale, b->FocusY = yScale;
  return Ok;
}
