// The drawing target of a graphics object and the two basic operations on it: filling a path
// with a brush and stroking it with a pen.

#include "platform/gdiplus/render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kx::gdiplus {

namespace {

// Coordinates are kept within what cairo's fixed-point numbers hold.
constexpr double kCoordLimit = double(1 << 22);

// Cairo keeps 24 whole bits and 8 fractional ones. The limit of 4194304 is half of what fits, so
// even the distance between two clamped points stays in range. Callers check for not-a-number
// first.
double clamp_coord(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

// Drops the cached context, surface and clip together, so the next Paint builds them anew. The
// clip has to go too, or a new context without one would be taken as clipped already. The pixels
// themselves are not cairo's and stay.
void release_context(GraphicsObject& G) {
  if (G.Cr) cairo_destroy(G.Cr);
  if (G.Surface) cairo_surface_destroy(G.Surface);
  G.Cr = nullptr;
  G.Surface = nullptr;
  G.SurfaceData = nullptr;
  G.CrClip.reset();
}

// In the other modes whole coordinates name pixel centres, while cairo puts centres at a half.
// Half and HighQuality agree with cairo and need no shift.
bool geometry_shift(PixelOffsetMode AMode) {
  return AMode != PixelOffsetModeHalf && AMode != PixelOffsetModeHighQuality;
}

// One switch for the whole process. fill_path reads it before trying fill_box; when it is off,
// fills go through cairo.
bool direct_paths_enabled = true;

} // namespace

bool direct_paths() { return direct_paths_enabled; }
void set_direct_paths(bool AEnabled) { direct_paths_enabled = AEnabled; }

GraphicsObject::~GraphicsObject() { release_context(*this); }

// Scales page units to pixels at 96 to the inch. With PageScale 2 and points, a length of 36
// becomes 36 * 2 * 96 / 72 = 96 pixels. Units not listed count as pixels.
Affine page_transform(const DrawingState& AState) {
  double scale = AState.PageScale;
  switch (AState.PageUnit) {
  case UnitPoint:
    scale *= 96.0 / 72;
    break;
  case UnitInch:
    scale *= 96.0;
    break;
  case UnitDocument:
    scale *= 96.0 / 300;
    break;
  case UnitMillimeter:
    scale *= 96.0 / 25.4;
    break;
  default:
    break;
  }
  return Affine::Scaling(scale, scale);
}

PixRegion device_bounds(GraphicsObject& G) {
  if (G.Image) return PixRegion(0, 0, G.Image->Width, G.Image->Height);
  gdi::DCPixels pixels(G.DC);
  if (!pixels.Valid()) return {};
  PixRegion r(pixels.Clip());
  // The DC's clip is in surface coordinates. Taking the offset away brings it to device
  // coordinates, in which the clip of the drawing state is kept; Paint goes the other way.
  r.Translate(-pixels.OffsetX(), -pixels.OffsetY());
  return r;
}

// No clip in the state means no further limit. The result is a separate region, so callers may
// change it.
PixRegion visible_clip(GraphicsObject& G) {
  PixRegion r = device_bounds(G);
  if (G.State.Clip) r.Intersect(*G.State.Clip);
  return r;
}

// --- Paint -----------------------------------------------------------------------------------

Paint::Paint(GraphicsObject& AGraphics, bool AGeometry) : FGraphics(AGraphics) {
  GraphicsObject& G = AGraphics;
  void* data = nullptr;
  int width = 0, height = 0, stride = 0, offsetX = 0, offsetY = 0;
  POINT origin{0, 0};
  cairo_format_t format = CAIRO_FORMAT_ARGB32;
  PixRegion clip;
  if (G.Image) {
    BitmapObject& b = *G.Image;
    // FCr is set on the constructor's last line, so an early return such as this one leaves a
    // paint without a context, and the callers then draw nothing and report Ok.
    if (b.Locked || !b.Scan0) return;
    width = b.Width, height = b.Height;
    if (b.Kind == Storage::ARGB) {
      // Drawing needs premultiplied pixels; they go back to straight ones when the paint ends.
      FPremultiplied.reset(new std::uint32_t[std::size_t(width) * height]);
      for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = b.Row(y);
        // The row offset is worked out as size_t, since the product of two ints could overflow for
        // a large bitmap.
        std::uint32_t* dst = FPremultiplied.get() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) dst[x] = premultiply(src[x]);
      }
      data = FPremultiplied.get();
      stride = width * 4;
    } else {
      // Other kinds of storage are drawn on in place. The stride may be negative here, whereas the
      // temporary copy runs from the top down.
      data = b.Scan0;
      stride = b.Stride;
      // RGB24 also takes four bytes a pixel but ignores the top one, so cairo reads no alpha from
      // it.
      if (b.Kind == Storage::RGB) format = CAIRO_FORMAT_RGB24;
    }
    clip = PixRegion(0, 0, width, height);
  } else {
    // The pixel access is a member, so it lasts as long as the paint, and the destructor marks the
    // pixels as written.
    FPixels.emplace(G.DC);
    if (!FPixels->Valid()) return;
    gdi::Surface& s = FPixels->Pixels();
    data = s.Bits();
    width = s.Width(), height = s.Height(), stride = s.Stride();
    offsetX = FPixels->OffsetX(), offsetY = FPixels->OffsetY();
    origin = FPixels->LogicalToDevice();
    clip = PixRegion(FPixels->Clip());
  }
  if (!data || width <= 0 || height <= 0) return;
  // The state's clip is in device coordinates and has to be moved by the surface offset before it
  // can meet the surface's clip.
  if (G.State.Clip) {
    PixRegion c = *G.State.Clip;
    c.Translate(offsetX, offsetY);
    clip.Intersect(c);
  }
  if (clip.Empty()) return;

  // Bottom-up pixels: cairo sees the rows from the last up and the drawing is flipped to match.
  bool flipped = stride < 0;
  FFlipped = flipped;
  // With a negative stride the last row has the lowest address. For height 3 and stride -8, cairo
  // starts 16 bytes before data with stride 8, and its row 0 is the drawing's row 2. The cast
  // keeps the product from overflowing an int.
  void* cairoData = flipped ? static_cast<std::uint8_t*>(data) + std::ptrdiff_t(height - 1) * stride : data;
  int cairoStride = flipped ? -stride : stride;
  // The context is kept between paints while it still describes the same pixels. Cairo's errors
  // stick to a context, so one that has failed is thrown away as well.
  if (G.Cr && (G.SurfaceData != cairoData || G.SurfaceWidth != width || G.SurfaceHeight != height ||
               G.SurfaceStride != cairoStride || G.SurfaceFormat != format ||
               cairo_status(G.Cr) != CAIRO_STATUS_SUCCESS))
    release_context(G);
  if (!G.Cr) {
    G.Surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(cairoData), format, width,
                                                    height, cairoStride);
    G.Cr = cairo_create(G.Surface);
    G.SurfaceData = cairoData, G.SurfaceWidth = width, G.SurfaceHeight = height,
    G.SurfaceStride = cairoStride;
    G.SurfaceFormat = format;
    // cairo_create reports failure through the status and not by a null pointer. An error in the
    // surface shows up here too.
    if (cairo_status(G.Cr) != CAIRO_STATUS_SUCCESS) {
      release_context(G);
      return;
    }
  }
  // The pixels may have been written without cairo since the last paint, so cairo must drop what
  // it remembers of them. The flush in the destructor is the other half of this.
  cairo_surface_mark_dirty(G.Surface);
  cairo_t* cr = G.Cr;

  // Setting a clip costs time, so it is done just when the clip differs from the one in force. The
  // boxes are in surface pixels, hence the identity matrix in place of whatever the last drawing
  // left.
  if (!G.CrClip || !G.CrClip->Equals(clip)) {
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    PixRegion whole(0, 0, width, height);
    PixRegion inside = clip;
    inside.Intersect(whole);
    if (inside.Empty()) return;
    if (!inside.Equals(whole)) {
      int n = 0;
      const pixman_box32_t* boxes = pixman_region32_rectangles(inside.Data(), &n);
      cairo_new_path(cr);
      for (int i = 0; i < n; ++i) {
        // Flipped, rows 10 to 20 of a surface 100 high become rows 80 to 90 for cairo.
        int y1 = flipped ? height - boxes[i].y2 : boxes[i].y1;
        cairo_rectangle(cr, boxes[i].x1, y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
      }
      cairo_clip(cr);
    }
    // Stored as it was before flipping, which is the form that the comparison above and Visible()
    // expect.
    G.CrClip = std::move(clip);
  }

  // World, then page, then the DC's origin. The surface offset and the half-pixel shift are left
  // out here and join in FWorldToSurface.
  FWorldToDevice = G.State.World.Then(page_transform(G.State)).Then(Affine::Translation(origin.x, origin.y));
  // A transform that squeezes the plane to a line or a point has no inverse and leaves nothing to
  // draw.
  if (!FWorldToDevice.Invertible()) return;
  // With the shift, a line along y = 3 runs through the middle of pixel row 3, at 3.5 for cairo. A
  // paint that is not for geometry asks for no shift.
  FShift = AGeometry && geometry_shift(G.State.PixelOffset) ? 0.5 : 0;
  FWorldToSurface = FWorldToDevice.Then(Affine::Translation(offsetX + FShift, offsetY + FShift));
  // Flipped, a shape's edges that sit on pixel centres would fall on the other side of them: a
  // sliver of a pixel keeps them where they were.
  if (flipped)
    FWorldToSurface = FWorldToSurface.Then(Affine{1, 0, 0, -1, 0, height + (FShift ? 1.0 / 256 : 0)});
  cairo_set_operator(cr, G.State.Compositing == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE
                                                                          : CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, Antialias() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  // The context is reused, so a path left over from an earlier drawing would otherwise join this
  // one.
  cairo_new_path(cr);
  FCr = cr;
}

Paint::~Paint() {
  GraphicsObject& G = FGraphics;
  // Cairo may hold drawing back. It must reach memory before the rows are read below or others
  // look at the pixels.
  if (G.Surface) cairo_surface_flush(G.Surface);
  // An error would make later drawing calls on this context do nothing, so the next paint starts
  // with a new one.
  if (FCr && cairo_status(FCr) != CAIRO_STATUS_SUCCESS) release_context(G);
  if (FPixels) FPixels->MarkWritten();
  if (G.Image) {
    if (FPremultiplied) {
      BitmapObject& b = *G.Image;
      for (int y = 0; y < b.Height; ++y) {
        std::uint32_t* dst = b.Row(y);
        const std::uint32_t* src = FPremultiplied.get() + std::size_t(y) * b.Width;
        for (int x = 0; x < b.Width; ++x) dst[x] = unpremultiply(src[x]);
      }
      // The context drew into the temporary copy, which goes now.
      release_context(G);
    }
    G.Image->Touch();
  }
}

// Cuts a box given in cairo's rows down to the visible pixels and returns them in cairo's rows
// again. On a flipped surface 100 high, rows 80 to 90 are compared with the clip as 10 to 20 and
// then turned back. Without a usable context nothing is visible.
PixRegion Paint::Visible(int x1, int y1, int x2, int y2) const {
  const GraphicsObject& G = FGraphics;
  if (!FCr || !G.CrClip) return {};
  const int height = G.SurfaceHeight;
  // The clip is kept in the surface's own rows.
  PixRegion r(x1, FFlipped ? height - y2 : y1, x2, FFlipped ? height - y1 : y2);
  r.Intersect(*G.CrClip);
  r.Intersect(PixRegion(0, 0, G.SurfaceWidth, height));
  if (!FFlipped || r.Empty()) return r;
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(r.Data(), &n);
  std::vector<pixman_box32_t> turned(boxes, boxes + n);
  for (pixman_box32_t& b : turned) {
    // The new top is worked out from the old bottom and kept aside, because b.y2 is overwritten
    // before b.y1.
    const int top = height - b.y2;
    b.y2 = height - b.y1;
    b.y1 = top;
  }
  PixRegion out;
  // The region was already initialised by its constructor and has to be released before it is
  // initialised again. Turning over reverses the order of the boxes, and
  // pixman_region32_init_rects sorts them back into the order that pixman needs.
  pixman_region32_fini(out.Data());
  pixman_region32_init_rects(out.Data(), turned.data(), n);
  return out;
}

bool Paint::Antialias() const {
  SmoothingMode m = FGraphics.State.Smoothing;
  return m == SmoothingModeAntiAlias || m == SmoothingModeAntiAlias8x8 || m == SmoothingModeHighQuality;
}

// --- paths -----------------------------------------------------------------------------------

bool emit_path(cairo_t* ACr, const PathData& APath, const Affine& AMatrix) {
  cairo_new_path(ACr);
  // Becomes true with the first line or curve. A path made of lone start points gives false, and
  // the callers then skip the drawing.
  bool any = false;
  const std::size_t n = APath.Points.size();
  bool skipFigure = false;
  for (std::size_t i = 0; i < n; ++i) {
    // The type byte also carries flags, such as the one that closes a figure, so they are masked
    // off for the comparison.
    BYTE type = APath.Types[i] & PathPointTypePathTypeMask;
    double x, y;
    AMatrix.Apply(APath.Points[i].X, APath.Points[i].Y, x, y);
    bool finite = std::isfinite(x) && std::isfinite(y);
    // The first point starts a figure whatever its type says, because lines and curves need a
    // current point. A new start also ends the skipping of a previous figure.
    if (type == PathPointTypeStart || i == 0) {
      skipFigure = !finite;
      if (!skipFigure) cairo_move_to(ACr, clamp_coord(x), clamp_coord(y));
    } else if (skipFigure) {
      // A figure with a point at infinity draws nothing.
    } else if (!finite) {
      skipFigure = true;
      cairo_new_sub_path(ACr);
    } else if (type == PathPointTypeBezier && i + 2 < n) {
      double x2, y2, x3, y3;
      AMatrix.Apply(APath.Points[i + 1].X, APath.Points[i + 1].Y, x2, y2);
      AMatrix.Apply(APath.Points[i + 2].X, APath.Points[i + 2].Y, x3, y3);
      if (std::isfinite(x2) && std::isfinite(y2) && std::isfinite(x3) && std::isfinite(y3)) {
        cairo_curve_to(ACr, clamp_coord(x), clamp_coord(y), clamp_coord(x2), clamp_coord(y2), clamp_coord(x3),
                       clamp_coord(y3));
        any = true;
      } else {
        skipFigure = true;
      }
      // Moves on to the curve's end point, so the test for the closing flag below reads that point
      // and not the first control point.
      i += 2;
    } else {
      cairo_line_to(ACr, clamp_coord(x), clamp_coord(y));
      any = true;
    }
    if (!skipFigure && (APath.Types[i] & PathPointTypeCloseSubpath)) cairo_close_path(ACr);
  }
  return any;
}

namespace {

// A solid colour as cairo puts it on premultiplied pixels, learnt from cairo itself; the last few
// colours are kept, as drawings alternate between a handful.
std::uint32_t solid_pixel(ARGB AColor) {
  struct Known {
    ARGB Color;
    std::uint32_t Pixel;
  };
  constexpr std::size_t kKept = 8;
  // Kept per thread, so no lock is needed.
  thread_local Known known[kKept];
  // The slots are used in turn: count tells how many are filled and next which one is written. A
  // ninth colour takes the place of the first, however recently that one was used.
  thread_local std::size_t count = 0, next = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (known[i].Color == AColor) return known[i].Pixel;
  std::uint32_t out = 0;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&out),
                                                           CAIRO_FORMAT_ARGB32, 1, 1, 4);
  cairo_t* cr = cairo_create(s);
  // Source replaces the pixel with the colour and its alpha. For 0x80FF0000 the result is
  // 0x80800000, as the red is scaled by the alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((AColor >> 16) & 0xFF) / 255.0, ((AColor >> 8) & 0xFF) / 255.0,
                        (AColor & 0xFF) / 255.0, (AColor >> 24) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The pixel is read from out afterwards, so cairo must have finished writing to it.
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  known[next] = {AColor, out};
  next = (next + 1) % kKept;
  count = std::min(count + 1, kKept);
  return out;
}

// Whether cairo takes v exactly, as a multiple of 1/256.
bool on_fixed_grid(double v) { return std::fabs(v) <= kCoordLimit && v * 256 == std::floor(v * 256); }

// A rectangle of a solid colour whose edges land on pixel edges, or (unsmoothed) anywhere on
// cairo's grid, filled as the boxes of pixels cairo's fill covers. False when the fill is not of
// that kind.
bool fill_box(Paint& APaint, const GpBrush& ABrush, const PathData& APath) {
  auto* solid = as<SolidFillObject>(const_cast<GpBrush*>(&ABrush));
  GraphicsObject& G = APaint.Graphics();
  // Other surface formats and other shapes are left to cairo by returning false, as nothing has
  // been painted at this point.
  if (!solid || !G.Surface || cairo_image_surface_get_format(G.Surface) != CAIRO_FORMAT_ARGB32 ||
      APath.Points.size() != 4 || (APath.Types[0] & PathPointTypePathTypeMask) != PathPointTypeStart)
    return false;
  // The closing flag does not matter, since a fill closes open figures by itself.
  for (int i = 1; i < 4; ++i)
    if ((APath.Types[i] & PathPointTypePathTypeMask) != PathPointTypeLine) return false;
  const Affine& M = APaint.WorldToSurface();
  if (M.M12 != 0 || M.M21 != 0) return false;
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) M.Apply(APath.Points[i].X, APath.Points[i].Y, x[i], y[i]);
  // The first side may run across or down, giving two orders of corners. In both, points 0 and 2
  // are opposite corners, which is what the edges below rely on.
  const bool rectangle = (y[0] == y[1] && x[1] == x[2] && y[2] == y[3] && x[3] == x[0]) ||
                         (x[0] == x[1] && y[1] == y[2] && x[2] == x[3] && y[3] == y[0]);
  if (!rectangle) return false;
  const double edges[4] = {std::min(x[0], x[2]), std::min(y[0], y[2]), std::max(x[0], x[2]),
                           std::max(y[0], y[2])};
  const bool smooth = APaint.Antialias();
  int box[4];
  for (int i = 0; i < 4; ++i) {
    if (!on_fixed_grid(edges[i])) return false;
    // Smoothed, a pixel partly inside would be blended; unsmoothed, a pixel is in when its
    // centre is.
    if (smooth && edges[i] != std::floor(edges[i])) return false;
    // An edge on a pixel centre takes the pixel in at the left and leaves it out at the right.
    // Edges at 1.25 and 3.5 become 1 and 3, so pixels 1 and 2 are filled.
    box[i] = int(smooth ? edges[i] : std::ceil(edges[i] - 0.5));
  }
  // True means dealt with: the rectangle covers no pixel centre and cairo need not try.
  if (box[0] >= box[2] || box[1] >= box[3]) return true;
  PixRegion visible = APaint.Visible(box[0], box[1], box[2], box[3]);
  const std::uint32_t pixel = solid_pixel(solid->Color);
  const bool copy = G.State.Compositing == CompositingModeSourceCopy;
  // A fully transparent colour changes nothing when blended. In copy mode it clears the pixels and
  // has to be written.
  if (visible.Empty() || (!copy && pixel == 0)) return true;

  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(visible.Data(), &n);
  auto* bits = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(G.Surface));
  const int stride = cairo_image_surface_get_stride(G.Surface);
  if (!bits) return false;
  // The pixels are about to be written without cairo, so its pending drawing goes first. The call
  // that marks the surface dirty afterwards tells cairo that they have changed.
  cairo_surface_flush(G.Surface);
  // Blending an opaque colour gives the colour itself, so a plain fill does for both cases.
  // pixman_fill counts the stride in 32-bit words, hence the division by 4.
  if (copy || pixel >> 24 == 0xFF) {
    for (int i = 0; i < n; ++i)
      pixman_fill(bits, stride / 4, 32, boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1,
                  boxes[i].y2 - boxes[i].y1, pixel);
  } else {
    // Widens 8 bits to 16 by repeating the byte, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    // Pixman expects the colour multiplied by its alpha, which the pixel already is.
    auto channel = [&](int shift) { return std::uint16_t(((pixel >> shift) & 0xFF) * 0x101); };
    const pixman_color_t color{channel(16), channel(8), channel(0), channel(24)};
    pixman_image_t* source = pixman_image_create_solid_fill(&color);
    // Wraps the surface's own pixels without copying them, so the blend lands straight in the
    // drawing.
    pixman_image_t* target = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, G.SurfaceWidth,
                                                               G.SurfaceHeight, bits, stride);
    if (source && target)
      for (int i = 0; i < n; ++i)
        pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, boxes[i].x1,
                                 boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
    if (source) pixman_image_unref(source);
    if (target) pixman_image_unref(target);
    // Nothing was blended unless both images exist, so cairo can still do the fill from the start
    // without painting twice.
    if (!source || !target) return false;
  }
  cairo_surface_mark_dirty(G.Surface);
  return true;
}

} // namespace

// Fills that have nothing to show, or no pixels to go to, count as done. The Paint lives until the
// return, and its destructor then finishes the pixels.
Status fill_path(GraphicsObject& G, const GpBrush* ABrush, const PathData& APath) {
  if (!ABrush) return InvalidParameter;
  if (APath.Points.empty()) return Ok;
  Paint paint(G);
  if (!paint) return Ok;
  if (direct_paths() && fill_box(paint, *ABrush, APath)) return Ok;
  cairo_t* cr = paint.Cr();
  cairo_matrix_t m{paint.WorldToSurface().M11, paint.WorldToSurface().M12, paint.WorldToSurface().M21,
                   paint.WorldToSurface().M22, paint.WorldToSurface().Dx,  paint.WorldToSurface().Dy};
  // Cairo ties a source to the matrix in force when it is set. The brush therefore follows the
  // world coordinates, even though the path is given in surface ones below.
  cairo_set_matrix(cr, &m);
  if (!set_brush_source(paint, *ABrush)) return Ok;
  // The path in surface coordinates, so that huge world coordinates are clamped where they land.
  cairo_identity_matrix(cr);
  if (!emit_path(cr, APath, paint.WorldToSurface())) return Ok;
  cairo_set_fill_rule(cr, APath.Fill == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  return Ok;
}

namespace {

// Dash lengths in pen widths, as the dash styles define them.
std::vector<double> dash_pattern(const PenObject& APen) {
  switch (APen.Dash) {
  case DashStyleDash:
    return {3, 1};
  case DashStyleDot:
    return {1, 1};
  case DashStyleDashDot:
    return {3, 1, 1, 1};
  case DashStyleDashDotDot:
    return {3, 1, 1, 1, 1, 1};
  case DashStyleCustom:
    return std::vector<double>(APen.DashArray.begin(), APen.DashArray.end());
  default:
    // No lengths means an unbroken line. An empty custom array ends up the same way.
    return {};
  }
}

// Triangles and anchors have no counterpart in cairo. They become a flat end here, and add_cap
// draws their shape.
cairo_line_cap_t cairo_cap(LineCap ACap) {
  switch (ACap) {
  case LineCapSquare:
    return CAIRO_LINE_CAP_SQUARE;
  case LineCapRound:
    return CAIRO_LINE_CAP_ROUND;
  default:
    return CAIRO_LINE_CAP_BUTT;
  }
}

// The caps that cairo can draw by itself, provided both ends have the same one.
bool plain_cap(LineCap ACap) { return ACap == LineCapFlat || ACap == LineCapSquare || ACap == LineCapRound; }

// The shape of a cap at APoint for a line arriving along the unit direction (dx, dy), in surface
// coordinates, for a pen AWidth wide.
void add_cap(cairo_t* cr, LineCap ACap, double x, double y, double dx, double dy, double AWidth) {
  // Half the width and the unit vector across the line, from which the shapes below are built.
  double h = AWidth / 2, nx = -dy, ny = dx;
  switch (ACap) {
  case LineCapSquare:
    cairo_move_to(cr, x + nx * h, y + ny * h);
    cairo_line_to(cr, x + nx * h + dx * h, y + ny * h + dy * h);
    cairo_line_to(cr, x - nx * h + dx * h, y - ny * h + dy * h);
    cairo_line_to(cr, x - nx * h, y - ny * h);
    cairo_close_path(cr);
    break;
  case LineCapRound:
    // Without a new sub-path cairo would draw a line from the last point to the start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, h, 0, 2 * M_PI);
    break;
  case LineCapTriangle:
    cairo_move_to(cr, x + nx * h, y + ny * h);
    cairo_line_to(cr, x + dx * h, y + dy * h);
    cairo_line_to(cr, x - nx * h, y - ny * h);
    cairo_close_path(cr);
    break;
  case LineCapSquareAnchor: {
    double s = AWidth * 1.5;
    cairo_rectangle(cr, x - s / 2, y - s / 2, s, s);
    break;
  }
  // The radius is the full line width, so the disc is twice as wide as the line.
  case LineCapRoundAnchor:
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, AWidth, 0, 2 * M_PI);
    break;
  case LineCapDiamondAnchor: {
    double s = AWidth;
    cairo_move_to(cr, x + dx * s, y + dy * s);
    cairo_line_to(cr, x + nx * s, y + ny * s);
    cairo_line_to(cr, x - dx * s, y - dy * s);
    cairo_line_to(cr, x - nx * s, y - ny * s);
    cairo_close_path(cr);
    break;
  }
  case LineCapArrowAnchor: {
    double s = AWidth * 2;
    cairo_move_to(cr, x + dx * s / 2, y + dy * s / 2);
    cairo_line_to(cr, x - dx * s + nx * s / 2, y - dy * s + ny * s / 2);
    cairo_line_to(cr, x - dx * s - nx * s / 2, y - dy * s - ny * s / 2);
    cairo_close_path(cr);
    break;
  }
  default:
    break;
  }
}

} // namespace

Status stroke_path(GraphicsObject& G, const GpPen* APen, const PathData& APath) {
  auto* pen = as<PenObject>(APen);
  if (!pen) return InvalidParameter;
  if (APath.Points.empty()) return Ok;
  Paint paint(G);
  if (!paint) return Ok;
  cairo_t* cr = paint.Cr();
  const Affine& w2s = paint.WorldToSurface();
  cairo_matrix_t m{w2s.M11, w2s.M12, w2s.M21, w2s.M22, w2s.Dx, w2s.Dy};
  cairo_set_matrix(cr, &m);
  // The brush is set under the world matrix, before the pen transform is added, so the pen's shape
  // does not bend the brush.
  if (!pen->Brush || !set_brush_source(paint, *pen->Brush)) return Ok;

  // The pen's shape in world space: its width, bent by the pen transform.
  Affine penSpace = pen->Transform.Invertible() ? pen->Transform : Affine();
  double deviceWidth = pen->Width * penSpace.Scale() * w2s.Scale();
  // Written as a negation so that a width that is not a number also counts as a hairline, as a
  // width of 0 does.
  bool hairline = !(deviceWidth >= 1.0);
  double width = pen->Width;
  // The points go through the inverse of the pen transform because cairo applies that transform to
  // the whole path. If the pen doubles x, a point at 10 is given as 5 and lands on 10 again, while
  // the line's thickness is stretched.
  Affine pointMatrix = penSpace.Inverse();
  if (hairline) {
    // Thinner than a pixel: one pixel wide, whatever the transform.
    cairo_identity_matrix(cr);
    // The path goes in as surface coordinates, so under the identity matrix a width of 1 is one
    // pixel.
    pointMatrix = w2s;
    width = 1;
  } else {
    cairo_matrix_t pm{penSpace.M11, penSpace.M12, penSpace.M21, penSpace.M22, 0, 0};
    cairo_transform(cr, &pm);
  }
  if (!emit_path(cr, APath, pointMatrix)) return Ok;

  std::vector<double> dashes = dash_pattern(*pen);
  bool dashed = !dashes.empty();
  // A dash of 3 and 1 on a pen 4 wide becomes 12 drawn and 4 left out. The lower bound is there
  // because cairo puts the context in an error state for negative lengths or when they add up to
  // nothing.
  for (double& d : dashes) d = std::max(d * width, 1e-3);
  // Called for unbroken lines as well: an empty list switches off the dashes that an earlier
  // stroke left on the reused context.
  cairo_set_dash(cr, dashes.data(), int(dashes.size()), pen->DashOffset * width);
  cairo_set_line_width(cr, width);
  switch (pen->Join) {
  case LineJoinBevel:
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    break;
  case LineJoinRound:
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    break;
  default:
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    break;
  }
  cairo_set_miter_limit(cr, std::max<double>(pen->MiterLimit, 1));
  // Cairo has one cap setting for both ends, so it can draw the caps when they match and are of a
  // kind it knows.
  bool sameCaps = pen->StartCap == pen->EndCap && plain_cap(pen->StartCap);
  // For a dashed line the dash cap also ends the line as a whole; the pen's start and end caps are
  // not drawn. Dash caps other than flat become round.
  if (dashed)
    cairo_set_line_cap(cr, pen->DashCapStyle == DashCapFlat ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
  else
    cairo_set_line_cap(cr, sameCaps ? cairo_cap(pen->StartCap) : CAIRO_LINE_CAP_BUTT);

  bool inset = pen->Alignment == PenAlignmentInset && !hairline;
  if (inset) {
    // An inset pen stays inside the closed shape: twice as wide, clipped to it.
    cairo_save(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_fill_rule(cr,
                        APath.Fill == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    // Half of a stroke lies on each side of the outline. At width 3 the stroke is 6 wide, and the
    // clip leaves the 3 that lie inside.
    cairo_set_line_width(cr, width * 2);
    cairo_stroke(cr);
    // Brings back the clip from before, so that it still matches the one remembered in CrClip for
    // the next paint.
    cairo_restore(cr);
  } else {
    cairo_stroke(cr);
  }

  if (!dashed && !sameCaps) {
    // Caps that differ at the two ends, or that cairo has no words for, drawn one by one.
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // The caps are drawn in surface pixels, so the width is scaled the same way as the width that
    // decided on the hairline.
    double capWidth = hairline ? 1 : width * penSpace.Scale() * w2s.Scale();
    for (const FlatFigure& line : flatten(APath, w2s)) {
      // Closed figures have no ends, and a single point has no direction to put a cap in.
      if (line.Closed || line.Points.size() < 2) continue;
      auto direction = [](GpPointF a, GpPointF b, double& dx, double& dy) {
        dx = b.X - a.X, dy = b.Y - a.Y;
        double len = std::hypot(dx, dy);
        // Two points in the same place give no direction. The length is not divided by, and that
        // end goes without a cap.
        if (len <= 0) return false;
        dx /= len, dy /= len;
        return true;
      };
      double dx, dy;
      const auto& p = line.Points;
      // Goes from the second point to the first, so the direction points out of the line at its
      // start, as it does at the end below.
      if (direction(p[1], p[0], dx, dy)) add_cap(cr, pen->StartCap, p[0].X, p[0].Y, dx, dy, capWidth);
      if (direction(p[p.size() - 2], p.back(), dx, dy))
        add_cap(cr, pen->EndCap, p.back().X, p.back().Y, dx, dy, capWidth);
    }
    // Caps of the same kind may overlap on a short line. Under the even-odd rule the overlap would
    // be left as a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  return Ok;
}

} // namespace kx::gdiplus
