// Closed shapes: rectangles, rounded rectangles, ellipses, arcs, pies, chords and polygons, with
// the brush inside and the pen on the outline, and flood fills.

#include <algorithm>
#include <cmath>

#include "platform/gdi/stroke.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;

namespace {

// Interior with the brush, then the outline with the pen; both under the DC's mix mode.
void paint_shape(DCObject& ADC, Target& ATarget, const Region& AInterior, const Region& AOutline,
                 const PenInfo& APen) {
  // Callers hand over regions that share no pixel, because under a mix mode that reads the
  // destination, such as XOR, a pixel painted by both brush and pen would come out wrong.
  std::uint8_t rop = rop2_to_rop3(ADC.State.ROP2);
  Pattern brush;
  if (!AInterior.Empty() && brush_pattern(ADC, nullptr, ATarget, brush)) paint_device_region(ATarget, AInterior, brush, rop);
  if (!APen.Null && !AOutline.Empty())
    paint_device_region(ATarget, AOutline, ink_pattern(ADC, ATarget, APen.Color), rop);
}

// Puts the corners in order so that a box given from any corner works: (10, 5, 2, 9) becomes (2,
// 5, 10, 9).
RECT normalized(int l, int t, int r, int b) { return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}; }

// A box shape (rectangle, rounded rectangle, ellipse) with the pen rules: a one-pixel pen draws
// the shape's outermost pixels, a wide pen is centred on that outline (or inside it for
// PS_INSIDEFRAME), a null pen leaves the shape one pixel smaller.
void box_shape(DCObject& ADC, RECT AR, int AEW, int AEH, bool AEllipse) {
  Target target(ADC);
  PenInfo pen = pen_info(ADC);
  // An ellipse is a rounded box whose corner ellipse is as large as the box, so its corner size is
  // taken afresh from each rectangle passed in. A rounded rectangle keeps AEW x AEH for its outer
  // and inner edge alike.
  auto spans = [&](RECT r) {
    int ew = AEllipse ? r.right - r.left : AEW, eh = AEllipse ? r.bottom - r.top : AEH;
    return rounded_box_spans(r.left, r.top, r.right, r.bottom, ew, eh);
  };
  if (pen.Null) {
    paint_shape(ADC, target, spans_region(spans({AR.left, AR.top, AR.right - 1, AR.bottom - 1})), Region(), pen);
    return;
  }
  if (!pen.Wide) {
    Region outline, interior;
    split_outline(spans(AR), outline, interior);
    if (!pen.Dashes.empty()) {
      // Dashed outlines: the outline pixels that the dash pattern leaves on; gaps in the background.
      paint_shape(ADC, target, interior, Region(), pen);
      if (AEllipse || AEW > 0) {
        paint_shape(ADC, target, Region(), outline, pen);
      } else {
        // Right and bottom are exclusive in AR, while the line runs through pixel positions, hence
        // the step back by one.
        std::vector<POINT> corners{{AR.left, AR.top}, {AR.right - 1, AR.top}, {AR.right - 1, AR.bottom - 1},
                                   {AR.left, AR.bottom - 1}};
        draw_cosmetic(ADC, target, pen, corners, true, false);
      }
      return;
    }
    paint_shape(ADC, target, interior, outline, pen);
    return;
  }
  int w = pen.Width;
  RECT outer = AR, inner = AR;
  if (pen.InsideFrame) {
    inner = {AR.left + w, AR.top + w, AR.right - w, AR.bottom - w};
  } else {
    // The band is centred on the outermost pixels, which are left and right - 1. With left 10,
    // right 20 and w 3, outer spans 9 to 21 and inner 12 to 18, so the pen covers pixels 9-11 and
    // 18-20, centred on 10 and 19. An even width puts its spare pixel on the left and top.
    outer = {AR.left - w / 2, AR.top - w / 2, AR.right - 1 - w / 2 + w, AR.bottom - 1 - w / 2 + w};
    inner = {AR.left - w / 2 + w, AR.top - w / 2 + w, AR.right - 1 - w / 2, AR.bottom - 1 - w / 2};
  }
  Region outerRgn = spans_region(spans(outer));
  // A pen wide enough to meet itself leaves no inner box; the empty region then makes the whole
  // outer shape outline.
  Region innerRgn = inner.right > inner.left && inner.bottom > inner.top ? spans_region(spans(inner)) : Region();
  outerRgn.Subtract(innerRgn);
  paint_shape(ADC, target, innerRgn, outerRgn, pen);
}

// Shapes under a rotating or scaling transform become polygons through their logical outline.
bool transformed_shape(DCObject& ADC, std::vector<PointF> ALogical) {
  Transform t = logical_to_device(ADC.State);
  // A plain translation keeps the box upright and its size unchanged, so false sends do_box on to
  // the pixel-exact drawing in box_shape.
  if (t.Translation) return false;
  std::vector<PointF> dev;
  std::vector<POINT> outline;
  for (const PointF& p : ALogical) {
    double x, y;
    t.Apply(p.x, p.y, x, y);
    // The fill uses the unrounded points and the pen the rounded ones, so both lists are built
    // from one transform.
    dev.push_back({x, y});
    outline.push_back({LONG(std::lround(x)), LONG(std::lround(y))});
  }
  Target target(ADC);
  PenInfo pen = pen_info(ADC);
  Region interior = polygon_region({dev}, ADC.State.PolyFillMode);
  std::uint8_t rop = rop2_to_rop3(ADC.State.ROP2);
  Pattern brush;
  if (brush_pattern(ADC, nullptr, target, brush)) paint_device_region(target, interior, brush, rop);
  stroke_points(ADC, target, outline, true, false);
  return true;
}

std::vector<PointF> box_outline(RECT r, bool AEllipse) {
  if (AEllipse) {
    auto pts = ellipse_points(r.left, r.top, r.right, r.bottom, 0, 2 * M_PI);
    // A full turn ends on its starting point; the repeat is dropped because the users of this
    // outline close the figure themselves.
    pts.pop_back();
    return pts;
  }
  return {{double(r.left), double(r.top)}, {double(r.right), double(r.top)}, {double(r.right), double(r.bottom)},
          {double(r.left), double(r.bottom)}};
}

// Rounds to pixels and drops a point equal to the one before it, as happens when 3.3 and 3.4 both
// become 3. A last point equal to the first is kept.
std::vector<POINT> rounded(const std::vector<PointF>& APoints) {
  std::vector<POINT> out;
  for (const PointF& p : APoints) {
    POINT q{LONG(std::lround(p.x)), LONG(std::lround(p.y))};
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  return out;
}

// Tries three routes in a fixed order: record into an open path, draw as a polygon under a
// transform that is more than a translation, or draw pixel-exact from the device rectangle. The
// first that applies ends the call.
BOOL do_box(HDC hdc, int left, int top, int right, int bottom, int ew, int eh, bool AEllipse) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  RECT lr = normalized(left, top, right, bottom);
  // While a path is open the figure is only recorded; nothing reaches the target.
  if (path_open(*dc)) {
    std::vector<PointF> pts;
    for (const PointF& p : box_outline(lr, AEllipse || (ew > 0 && eh > 0))) {
      POINT d = lp_to_dp(dc->State, {LONG(std::lround(p.x)), LONG(std::lround(p.y))});
      pts.push_back({double(d.x), double(d.y)});
    }
    path_add_figure(*dc, rounded(pts), true);
    return TRUE;
  }
  // Has to come before lp_to_dp_rect, since a rotated box cannot be described by a device
  // rectangle.
  if (transformed_shape(*dc, box_outline(lr, AEllipse || (ew > 0 && eh > 0)))) return TRUE;
  RECT dr = lp_to_dp_rect(dc->State, lr);
  // A box without area draws nothing but still counts as success.
  if (dr.right - dr.left < 1 || dr.bottom - dr.top < 1) return TRUE;
  // Only translations get this far, so the logical corner sizes are device sizes too. Their sign
  // carries no meaning.
  box_shape(*dc, dr, std::abs(ew), std::abs(eh), AEllipse);
  return TRUE;
}

// Arcs, pies and chords share the ellipse of a box and two radial points.
enum class ArcKind { Arc, Pie, Chord };

constexpr double kTwoPi = 2 * M_PI;

// Brings an angle into one turn counted from 0. fmod keeps the sign, so -pi/2 stays negative and
// needs the added turn to become 3pi/2.
double norm_angle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// Finds the two radial angles and the sweep between them, then goes one of two ways. An open path
// or a scaling or rotating transform gets a list of points; otherwise the ellipse's outline and
// interior are built as regions and cut down to the sweep.
BOOL do_arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, ArcKind AKind, bool AArcTo = false) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  RECT lr = normalized(l, t, r, b);
  RECT d = lp_to_dp_rect(dc->State, lr);
  POINT p1 = lp_to_dp(dc->State, {x1, y1}), p2 = lp_to_dp(dc->State, {x2, y2});
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return TRUE;
  // Angles are measured between pixel positions: the centre and the radials as pixel indexes.
  double cx = (d.left + d.right - 1) / 2.0, cy = (d.top + d.bottom - 1) / 2.0;
  // Device y grows downwards, so it is subtracted from cy to make angles grow counterclockwise on
  // screen: a radial straight above the centre gives pi/2.
  double a1 = norm_angle(std::atan2(cy - p1.y, p1.x - cx)), a2 = norm_angle(std::atan2(cy - p2.y, p2.x - cx));
  // After the swap the range from a1 to a1 + sweep runs counterclockwise for both directions, so
  // the geometry below needs one case only. startPx and endPx restore the drawing order.
  if (dc->State.ArcDirection == AD_CLOCKWISE) std::swap(a1, a2);
  double sweep = norm_angle(a2 - a1);
  if (sweep == 0) sweep = kTwoPi; // coinciding radials: the whole ellipse
  double rx = (d.right - d.left - 1) / 2.0, ry = (d.bottom - d.top - 1) / 2.0;
  // The point where a ray at angle a leaves the ellipse, found by the polar formula. With rx 10,
  // ry 5 and a = pi/2, q is 10 and k is 5, the height of the ellipse. In a one-pixel box q can be
  // 0, and the centre is returned.
  auto on_ellipse = [&](double a) {
    double c = std::cos(a), s = std::sin(a);
    double q = std::sqrt(ry * ry * c * c + rx * rx * s * s);
    double k = q > 0 ? rx * ry / q : 0;
    return PointF{cx + c * k, cy - s * k};
  };
  // Clamped because rounding a half position can land one pixel outside the box.
  auto pixel_of = [&](PointF p) {
    return POINT{std::clamp(LONG(std::lround(p.x)), d.left, d.right - 1),
                 std::clamp(LONG(std::lround(p.y)), d.top, d.bottom - 1)};
  };
  PointF s = on_ellipse(a1), e = on_ellipse(a1 + sweep);
  bool clockwise = dc->State.ArcDirection == AD_CLOCKWISE;
  POINT startPx = pixel_of(clockwise ? e : s), endPx = pixel_of(clockwise ? s : e);
  if (path_open(*dc) || !logical_to_device(dc->State).Translation) {
    auto pts = ellipse_points(cx - rx, cy - ry, cx + rx, cy + ry, a1, sweep);
    // The points were made counterclockwise; a clockwise arc has to be walked the other way, which
    // matters when later path lines continue from its end.
    if (clockwise) std::reverse(pts.begin(), pts.end());
    auto dev = rounded(pts);
    // With the centre added, closing the figure makes both straight sides of the pie. A chord
    // needs no extra point, as closing it draws the chord.
    if (AKind == ArcKind::Pie) dev.push_back({LONG(std::lround(cx)), LONG(std::lround(cy))});
    if (path_open(*dc)) {
      if (AArcTo) {
        for (const POINT& p : dev) path_line_to(*dc, p);
      } else {
        path_add_figure(*dc, dev, AKind != ArcKind::Arc);
      }
    } else {
      Target target(*dc);
      stroke_points(*dc, target, dev, AKind != ArcKind::Arc, false);
    }
    return TRUE;
  }
  Target target(*dc);
  PenInfo pen = pen_info(*dc);
  // Measures a pixel's angle from a1 so that a sweep across angle 0 needs no special case. The
  // small tolerance keeps a pixel lying exactly on the end radial.
  auto in_sweep = [&](int x, int y) {
    double a = norm_angle(std::atan2(cy - y, x - cx));
    return norm_angle(a - a1) <= sweep + 1e-9;
  };
  // Keeps the pixels of a region that pass a test, one single-pixel span each. The cost grows with
  // the region's area, which is why it is applied to the outline and not to the interior.
  auto filter = [&](const Region& ARegion, auto AKeep) {
    std::vector<std::array<int, 3>> rows;
    int n = 0;
    const pixman_box32_t* boxes = ARegion.Boxes(n);
    for (int i = 0; i < n; ++i)
      for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
        for (int x = boxes[i].x1; x < boxes[i].x2; ++x)
          if (AKeep(x, y)) rows.push_back({y, x, x + 1});
    return Region::FromSpans(rows);
  };
  auto spans = rounded_box_spans(d.left, d.top, d.right, d.bottom, d.right - d.left, d.bottom - d.top);
  Region outline, interior;
  if (pen.Wide) {
    int w = pen.Width;
    // Places the pen as box_shape does, with each corner ellipse as large as its own box. For d
    // from 10 to 30 and w 3, the outer box runs from 9 to 31, and its width of 22 equals 20 + w -
    // 1.
    Region outer = spans_region(rounded_box_spans(d.left - w / 2, d.top - w / 2, d.right - 1 - w / 2 + w,
                                                  d.bottom - 1 - w / 2 + w, d.right - d.left + w - 1,
                                                  d.bottom - d.top + w - 1));
    interior = spans_region(rounded_box_spans(d.left - w / 2 + w, d.top - w / 2 + w, d.right - 1 - w / 2,
                                              d.bottom - 1 - w / 2, d.right - d.left - w - 1, d.bottom - d.top - w - 1));
    outer.Subtract(interior);
    outline = outer;
  } else {
    split_outline(spans, outline, interior);
  }
  if (AKind == ArcKind::Arc) {
    Region arc = sweep >= kTwoPi ? outline : filter(outline, in_sweep);
    if (AArcTo) {
      // The connecting line starts at the current position, so the caller must not change CurPos
      // before this call.
      POINT from = lp_to_dp(dc->State, dc->State.CurPos);
      stroke_points(*dc, target, {from, startPx}, false, false);
    }
    paint_shape(*dc, target, Region(), arc, pen);
    return TRUE;
  }
  // The brush and the arc take the pixels inside the figure the pen outlines, by the polygon rule:
  // its straight sides are the very segments the pen draws, so the pen closes the fill without a
  // gap. Beyond the ellipse the figure runs round far outside, where the ellipse ends anyway.
  Region inside = interior, arc = outline;
  // A whole ellipse has no straight sides and needs no cutting.
  if (sweep < kTwoPi) {
    POINT c{LONG(std::lround(cx)), LONG(std::lround(cy))};
    POINT sPx = pixel_of(s), ePx = pixel_of(e);
    // Large enough to clear the ellipse from any point on it: a 20 x 10 box gives 64.
    double far = 2.0 * double(d.right - d.left + d.bottom - d.top) + 4;
    // Extends a side through its rim pixel so that it stays in line with what the pen draws. When
    // both points fall on the same pixel there is no direction to extend, and the radial angle
    // supplies one.
    auto beyond = [&](PointF AFrom, POINT AThrough, double AAngle) {
      double dx = AThrough.x - AFrom.x, dy = AThrough.y - AFrom.y, len = std::hypot(dx, dy);
      if (len == 0) dx = std::cos(AAngle), dy = -std::sin(AAngle), len = 1;
      return PointF{AThrough.x + dx / len * far, AThrough.y + dy / len * far};
    };
    // The pen draws a pie's sides from the rounded centre pixel, so the figure starts there too. A
    // chord only needs a direction outwards, and the exact centre gives it.
    PointF from = AKind == ArcKind::Pie ? PointF{double(c.x), double(c.y)} : PointF{cx, cy};
    PointF farS = beyond(from, sPx, a1), farE = beyond(from, ePx, a1 + sweep);
    std::vector<PointF> figure;
    if (AKind == ArcKind::Pie) figure.push_back(from);
    figure.push_back({double(sPx.x), double(sPx.y)});
    figure.push_back(farS);
    double t0 = std::atan2(cy - farS.y, farS.x - cx), t1 = std::atan2(cy - farE.y, farE.x - cx);
    // The far points lie at slightly different angles from the radials, and atan2 loses whole
    // turns. remainder adds just the small difference to sweep: with sweep 6.2 and t1 - t0 = -0.1
    // the span becomes about 6.18 and not -0.1.
    double span = sweep + std::remainder(t1 - t0 - sweep, kTwoPi);
    // Steps of at most pi/8 at a radius of 2 * far keep the straight pieces well outside the
    // ellipse. A half turn takes 8.
    int steps = std::max(1, int(std::ceil(std::fabs(span) / (M_PI / 8))));
    for (int i = 0; i <= steps; ++i) {
      double t = t0 + span * i / steps;
      figure.push_back({cx + 2 * far * std::cos(t), cy - 2 * far * std::sin(t)});
    }
    figure.push_back(farE);
    figure.push_back({double(ePx.x), double(ePx.y)});
    Region area = polygon_region({figure}, WINDING);
    inside.Intersect(area);
    arc.Intersect(area);
  }
  // The straight edges, drawn as one-pixel lines including both ends, belong to the outline.
  std::vector<std::array<int, 3>> edge;
  auto add = [&](int x, int y) { edge.push_back({y, x, x + 1}); };
  if (sweep < kTwoPi) {
    if (AKind == ArcKind::Pie) {
      POINT c{LONG(std::lround(cx)), LONG(std::lround(cy))};
      line_pixels(c.x, c.y, startPx.x, startPx.y, true, add);
      line_pixels(c.x, c.y, endPx.x, endPx.y, true, add);
    } else {
      line_pixels(startPx.x, startPx.y, endPx.x, endPx.y, true, add);
    }
  }
  Region edges = Region::FromSpans(edge);
  // A null pen draws no sides, so their pixels stay with the brush. This has to happen before the
  // subtraction below.
  if (pen.Null) edges.Clear();
  // Side pixels move from the fill to the outline, and the union holds a pixel shared by side and
  // arc once, so paint_shape touches each pixel a single time.
  inside.Subtract(edges);
  arc.Unite(edges);
  paint_shape(*dc, target, inside, arc, pen);
  return TRUE;
}

} // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return do_box(hdc, left, top, right, bottom, 0, 0, false);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  // A corner ellipse less than two units across has nothing to round off. Negative sizes are
  // accepted and judged by their magnitude.
  if (std::abs(width) < 2 || std::abs(height) < 2) return Rectangle(hdc, left, top, right, bottom);
  return do_box(hdc, left, top, right, bottom, width, height, false);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return do_box(hdc, left, top, right, bottom, 0, 0, true);
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return do_arc(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Arc);
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // Runs before CurPos is rewritten, as do_arc draws its connecting line from the old position.
  BOOL ok = do_arc(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Arc, true);
  // The current position moves to the arc's end.
  RECT r = normalized(left, top, right, bottom);
  double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
  int ex = dc->State.ArcDirection == AD_CLOCKWISE ? xr1 : xr2, ey = dc->State.ArcDirection == AD_CLOCKWISE ? yr1 : yr2;
  double a = std::atan2(cy - ey, ex - cx), rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
  double c = std::cos(a), s = std::sin(a);
  // The polar formula of on_ellipse again, here in logical units. A flat box gives 0 and so the
  // centre.
  double k = rx > 0 && ry > 0 ? rx * ry / std::sqrt(ry * ry * c * c + rx * rx * s * s) : 0;
  dc->State.CurPos = {LONG(std::lround(cx + c * k)), LONG(std::lround(cy - s * k))};
  return ok;
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return do_arc(hdc, left, top, right, bottom, xr1, yr1, xr2, yr2, ArcKind::Pie);
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  return do_arc(hdc, x1, y1, x2, y2, x3, y3, x4, y4, ArcKind::Chord);
}

BOOL PolyPolygon(HDC hdc, const POINT* apt, const INT* asz, int csz) {
  auto dc = find_dc(hdc);
  if (!dc || !apt || !asz || csz <= 0) return FALSE;
  std::vector<std::vector<PointF>> polys;
  std::vector<std::vector<POINT>> outlines;
  Transform t = logical_to_device(dc->State);
  const POINT* p = apt;
  for (int i = 0; i < csz; ++i) {
    // Counts are checked while the points are gathered, before any painting, so a bad count in a
    // later polygon leaves the target untouched.
    if (asz[i] < 2) return FALSE;
    std::vector<PointF> poly;
    std::vector<POINT> outline;
    for (int k = 0; k < asz[i]; ++k) {
      double x, y;
      t.Apply(p[k].x, p[k].y, x, y);
      poly.push_back({x, y});
      outline.push_back({LONG(std::lround(x)), LONG(std::lround(y))});
    }
    // The polygons lie one after another in apt: with counts 3 and 4 the second starts at apt[3].
    p += asz[i];
    polys.push_back(std::move(poly));
    outlines.push_back(std::move(outline));
  }
  if (path_open(*dc)) {
    for (const auto& o : outlines) path_add_figure(*dc, o, true);
    return TRUE;
  }
  Target target(*dc);
  Pattern brush;
  // All polygons go into one region, so the fill mode decides what happens where they overlap.
  // Outlines follow afterwards, each closed on its own.
  if (brush_pattern(*dc, nullptr, target, brush))
    paint_device_region(target, polygon_region(polys, dc->State.PolyFillMode), brush, rop2_to_rop3(dc->State.ROP2));
  for (const auto& o : outlines) stroke_points(*dc, target, o, true, false);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  if (cpt < 2) return FALSE;
  return PolyPolygon(hdc, apt, &cpt, 1);
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  POINT p = lp_to_dp(dc->State, {x, y});
  Region clip = effective_clip(*dc);
  if (!clip.Contains(p.x, p.y)) return FALSE;
  Target target(*dc);
  if (!target.Valid()) return FALSE;
  // The reference colour goes through the target's own pixel conversion, so it compares directly
  // with stored pixels. The top byte is masked off on both sides and plays no part.
  std::uint32_t ref = solid_pattern(target, color).Color & 0x00FFFFFF;
  auto at = [&](int dx, int dy) { return target.Pixels().Row(dy + target.OffsetY())[dx + target.OffsetX()] & 0x00FFFFFF; };
  // The clip test comes first, so a pixel is read only when it lies inside the clip.
  auto fillable = [&](int dx, int dy) {
    if (!clip.Contains(dx, dy)) return false;
    bool same = at(dx, dy) == ref;
    return type == FLOODFILLSURFACE ? same : !same;
  };
  if (!fillable(p.x, p.y)) return FALSE;
  // Scanline flood: collect the rows of the area, then paint them once with the brush.
  RECT box = clip.Extents();
  std::size_t w = std::size_t(box.right - box.left), h = std::size_t(box.bottom - box.top);
  // One flag per pixel of the clip's bounding box. Indexes passed to mark must lie inside that
  // box, which the bounds tests before each call ensure.
  std::vector<std::uint8_t> seen(w * h, 0);
  std::vector<std::array<int, 3>> rows;
  std::vector<POINT> stack{p};
  while (!stack.empty()) {
    POINT q = stack.back();
    stack.pop_back();
    auto mark = [&](int xx, int yy) -> std::uint8_t& { return seen[std::size_t(yy - box.top) * w + std::size_t(xx - box.left)]; };
    // A pixel may be pushed several times before it is reached, so both tests are made when it is
    // popped.
    if (mark(q.x, q.y) || !fillable(q.x, q.y)) continue;
    int x0 = q.x, x1 = q.x;
    while (x0 - 1 >= box.left && !mark(x0 - 1, q.y) && fillable(x0 - 1, q.y)) --x0;
    while (x1 + 1 < box.right && !mark(x1 + 1, q.y) && fillable(x1 + 1, q.y)) ++x1;
    // Marks the whole run and offers the pixels above and below it as new starts. Diagonal
    // neighbours are not offered, so the fill does not leak through a diagonal line.
    for (int xx = x0; xx <= x1; ++xx) {
      mark(xx, q.y) = 1;
      for (int ny : {q.y - 1, q.y + 1})
        if (ny >= box.top && ny < box.bottom && !mark(xx, ny)) stack.push_back({xx, ny});
    }
    rows.push_back({q.y, x0, x1 + 1});
  }
  Pattern brush;
  // Painting waits until the search is over, because new pixels would change the colours it
  // compares. The raster operation is fixed here, so the DC's mix mode has no effect.
  if (brush_pattern(*dc, nullptr, target, brush)) paint_device_region(target, Region::FromSpans(rows), brush, 0xF0);
  return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) { return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER); }
