// Pens and lines: current position, LineTo and the polylines, Béziers, single pixels.

#include <algorithm>
#include <cmath>

#include "platform/gdi/stroke.h"
#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

// Draws lines, curves and single pixels on a device context, or records lines and curves while a
// path is open. The line and curve calls convert logical points to device points, then feed the
// path helpers or stroke_points. The latter reads the selected pen through pen_info and takes one
// of two routes: draw_cosmetic plots thin lines with dashes, wide_stroke_region builds an area
// painted in one go. CurPos, kept in logical units, and the path's NewFigure flag carry over
// between calls. LineTo, PolylineTo and PolyBezierTo move CurPos last, because path_line_to may
// still need the old value as the figure's start.
PenInfo pen_info(const DCObject& ADC) {
  PenInfo info;
  auto* pen = ADC.State.Pen.As<PenObject>();
  if (!pen || pen->Kind() == PS_NULL) {
    info.Null = true;
    return info;
  }
  info.Color = pen->DCPen ? ADC.State.DCPenColor : pen->Color;
  // Width 0 is a legal pen, as in the stock pens, and draws like width 1.
  info.Width = std::max(1, pen->Width);
  info.InsideFrame = pen->Kind() == PS_INSIDEFRAME;
  // A plain pen counts as geometric from width 2 up, an extended pen by its own type. A geometric
  // extended pen of width 1 fails the next test and takes the thin route, dashes included.
  bool geometric = pen->Type == OBJ_EXTPEN ? pen->Geometric() : pen->Width > 1;
  if (geometric && (pen->Type == OBJ_PEN || pen->Width > 1)) {
    info.Wide = info.Width > 1;
    info.EndCap = pen->Style & PS_ENDCAP_MASK;
    info.Join = pen->Style & PS_JOIN_MASK;
  }
  if (!info.Wide) {
    // The cosmetic dash patterns, in pixels.
    switch (pen->Kind()) {
    case PS_DASH: info.Dashes = {18, 6}; break;
    case PS_DOT: info.Dashes = {3, 3}; break;
    case PS_DASHDOT: info.Dashes = {9, 6, 3, 6}; break;
    case PS_DASHDOTDOT: info.Dashes = {9, 3, 3, 3, 3, 3}; break;
    case PS_ALTERNATE: info.Dashes = {1, 1}; break;
    case PS_USERSTYLE:
      // Lengths below 1 are raised to 1: the dash counter in draw_cosmetic tests for exactly 0
      // after decrementing, so a zero entry would slip past it and the pattern would stop
      // advancing.
      for (DWORD d : pen->UserStyle) info.Dashes.push_back(std::max<int>(1, int(d)));
      if (info.Dashes.size() % 2) info.Dashes.insert(info.Dashes.end(), info.Dashes.begin(), info.Dashes.end());
      break;
    default: break;
    }
  }
  return info;
}

// Plots the polyline pixel by pixel. The dash position lives in dash and left, which plot and skip
// both change, so the pattern runs on across corners and through clipped stretches instead of
// restarting at each segment.
void draw_cosmetic(DCObject& ADC, Target& ATarget, const PenInfo& APen, const std::vector<POINT>& APoints,
                   bool AClosed, bool ALast) {
  if (APen.Null || APoints.empty() || !ATarget.Valid()) return;
  std::uint8_t rop = rop2_to_rop3(ADC.State.ROP2);
  Pattern ink = ink_pattern(ADC, ATarget, APen.Color);
  Pattern gap = solid_pattern(ATarget, ADC.State.BkColor);
  bool opaqueGaps = ADC.State.BkMode == OPAQUE;
  std::size_t dash = 0;
  int left = APen.Dashes.empty() ? 0 : APen.Dashes[0];
  const Region& clip = ATarget.Clip();
  int ox = ATarget.OffsetX(), oy = ATarget.OffsetY();
  auto plot = [&](int x, int y) {
    bool on = true;
    if (!APen.Dashes.empty()) {
      on = dash % 2 == 0;
      // The pattern moves before the gap and clip tests return, so undrawn pixels use up dash
      // length too. With {3, 3}, pixels 1 to 3 are on; the third sets left to 0 and switches to
      // the gap for pixels 4 to 6.
      if (--left == 0) {
        dash = (dash + 1) % APen.Dashes.size();
        left = APen.Dashes[dash];
      }
    }
    if (!on && !opaqueGaps) return;
    int sx = x + ox, sy = y + oy;
    if (!clip.Contains(sx, sy)) return;
    paint_span(ATarget.Pixels().Row(sy), sy, sx, sx + 1, on ? ink : gap, rop);
    ATarget.MarkWritten();
  };
  std::size_t n = APoints.size();
  if (n == 1) {
    if (ALast) plot(APoints[0].x, APoints[0].y);
    return;
  }
  int patternLength = 0;
  for (int d : APen.Dashes) patternLength += d;
  // Steps outside the clip only move the dash pattern on.
  auto skip = [&](long k) {
    if (!patternLength) return;
    // Whole cycles leave the dash state unchanged, so only the remainder is walked. With {18, 6}
    // from the start, k = 50 leaves 2, and left drops from 18 to 16.
    k %= patternLength;
    while (k > 0) {
      long step = std::min<long>(k, left);
      k -= step;
      left -= int(step);
      if (left == 0) {
        dash = (dash + 1) % APen.Dashes.size();
        left = APen.Dashes[dash];
      }
    }
  };
  RECT ext = clip.Extents();
  // The clip is in target coordinates and the points are in device coordinates, so the extents are
  // shifted back before the two are compared.
  ext.left -= ox, ext.right -= ox, ext.top -= oy, ext.bottom -= oy;
  std::size_t segments = AClosed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    POINT a = APoints[i], b = APoints[(i + 1) % n];
    bool last = !AClosed && ALast && i + 1 == segments;
    long dx = std::labs(long(b.x) - a.x), dy = std::labs(long(b.y) - a.y);
    // A segment leaves out its end pixel unless it is the last of an open line and ALast is set.
    // Shared corners are thus plotted once, which matters for raster operations such as XOR. From
    // (0,0) to (10,4) there are 10 steps, or 11 with the end.
    long count = std::max(dx, dy) + (last ? 1 : 0);
    // the visible steps along the longer axis
    bool xMajor = dx >= dy;
    long start = xMajor ? a.x : a.y, dir = (xMajor ? b.x >= a.x : b.y >= a.y) ? 1 : -1;
    long lo = xMajor ? ext.left : ext.top, hi = xMajor ? ext.right : ext.bottom;
    // Turns the clip's extent on the longer axis into a half-open range of steps. Running right
    // from x = -100 to 50 with extents 0 to 40 gives steps 100 to 140. Running left from 50 to
    // -100 gives 11 to 51, which is x = 39 down to 0.
    long from = dir > 0 ? lo - start : start - (hi - 1), to = dir > 0 ? hi - start : start - lo + 1;
    from = std::clamp(from, 0L, count);
    // Clamping against from keeps the range ordered when the segment misses the extents. It is
    // then empty, and the two skip calls still advance the dashes by the full count. The shorter
    // axis is left to the clip test in plot.
    to = std::clamp(to, from, count);
    skip(from);
    line_pixels(a.x, a.y, b.x, b.y, last, plot, from, to);
    skip(count - to);
  }
}

namespace {

void add_disc(std::vector<std::vector<PointF>>& AOut, PointF c, double r) {
  if (r <= 0.5) return;
  auto pts = ellipse_points(c.x - r, c.y - r, c.x + r, c.y + r, 0, 2 * M_PI);
  pts.pop_back();
  AOut.push_back(std::move(pts));
}

} // namespace

// Builds the stroke as a set of polygons: a rectangle for each segment, plus discs, wedges or
// miter tips at the corners and ends. Being one region, it lets overlapping pieces be painted in a
// single pass.
Region wide_stroke_region(const PenInfo& APen, const std::vector<PointF>& APoints, bool AClosed) {
  std::vector<std::vector<PointF>> pieces;
  double h = APen.Width / 2.0;
  std::size_t n = APoints.size();
  // The half-pixel shift puts the line through pixel centres. The index wraps, so centre(n) is the
  // first point again for the closing segment.
  auto centre = [&](std::size_t i) { return PointF{APoints[i % n].x + 0.5, APoints[i % n].y + 0.5}; };
  if (n == 1) {
    // A lone point has no direction, so only a round cap can give it a shape; with other caps no
    // piece is added.
    if (APen.EndCap == PS_ENDCAP_ROUND) add_disc(pieces, centre(0), h);
    return polygon_region_centres(pieces, WINDING);
  }
  std::size_t segments = AClosed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    PointF a = centre(i), b = centre(i + 1);
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    if (len == 0) continue;
    // (ux, uy) is the unit direction and (nx, ny) the sideways offset of half a width. For width 5
    // running right, h is 2.5 and the offset is (0, 2.5).
    double ux = dx / len, uy = dy / len, nx = -uy * h, ny = ux * h;
    bool firstEnd = !AClosed && i == 0, lastEnd = !AClosed && i + 1 == segments;
    if (APen.EndCap == PS_ENDCAP_SQUARE) {
      // A square cap lengthens the end rectangles by half a width, so the later cap loop has
      // nothing to add for it.
      if (firstEnd) a = {a.x - ux * h, a.y - uy * h};
      if (lastEnd) b = {b.x + ux * h, b.y + uy * h};
    }
    pieces.push_back({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
  }
  // Joins and round caps.
  for (std::size_t i = 0; i < n; ++i) {
    bool end = !AClosed && (i == 0 || i + 1 == n);
    PointF c = centre(i);
    if (end) {
      if (APen.EndCap == PS_ENDCAP_ROUND) add_disc(pieces, c, h);
      continue;
    }
    if (APen.Join == PS_JOIN_ROUND) {
      add_disc(pieces, c, h);
      continue;
    }
    // Adding n - 1 instead of subtracting 1 keeps the unsigned index from wrapping below zero; in
    // a closed figure point 0 then gets the last point as its neighbour.
    PointF p = centre(i + n - 1), q = centre(i + 1);
    double d1x = c.x - p.x, d1y = c.y - p.y, d2x = q.x - c.x, d2y = q.y - c.y;
    double l1 = std::hypot(d1x, d1y), l2 = std::hypot(d2x, d2y);
    if (l1 == 0 || l2 == 0) continue;
    PointF n1{-d1y / l1 * h, d1x / l1 * h}, n2{-d2y / l2 * h, d2x / l2 * h};
    // Fill the wedge on both sides; the side inside the turn is covered by the segments anyway.
    pieces.push_back({c, {c.x + n1.x, c.y + n1.y}, {c.x + n2.x, c.y + n2.y}});
    pieces.push_back({c, {c.x - n1.x, c.y - n1.y}, {c.x - n2.x, c.y - n2.y}});
    if (APen.Join == PS_JOIN_MITER) {
      double cross = d1x * d2y - d1y * d2x, dot = d1x * d2x + d1y * d2y;
      double angle = std::atan2(std::fabs(cross), dot);
      // Ratio of the tip's distance from the corner to half the width. A right-angle turn gives 1
      // / cos(45°), about 1.41. The ratio grows as the line doubles back; from 10 on, at turns of
      // roughly 168.5 degrees, the corner stays bevelled.
      double miter = 1 / std::cos(angle / 2);
      if (miter < 10) {
        double mx = (n1.x + n2.x), my = (n1.y + n2.y), ml = std::hypot(mx, my);
        if (ml > 0) {
          // A positive cross product means the path turns towards the +n side, so the tip belongs
          // on the opposite, outer side.
          double s = cross > 0 ? -1 : 1;
          PointF tip{c.x + s * mx / ml * h * miter, c.y + s * my / ml * h * miter};
          PointF e1{c.x + s * n1.x, c.y + s * n1.y}, e2{c.x + s * n2.x, c.y + s * n2.y};
          pieces.push_back({e1, tip, e2, c});
        }
      }
    }
  }
  return polygon_region_centres(pieces, WINDING);
}

// Common exit for strokes outside a path. Only the thin route uses ALast; for wide pens the end
// caps decide how far the line reaches.
void stroke_points(DCObject& ADC, Target& ATarget, const std::vector<POINT>& APoints, bool AClosed, bool ALast) {
  PenInfo pen = pen_info(ADC);
  if (pen.Null || APoints.empty()) return;
  if (!pen.Wide) {
    draw_cosmetic(ADC, ATarget, pen, APoints, AClosed, ALast);
    return;
  }
  std::vector<PointF> pts;
  for (const POINT& p : APoints) pts.push_back({double(p.x), double(p.y)});
  paint_device_region(ATarget, wide_stroke_region(pen, pts, AClosed), ink_pattern(ADC, ATarget, pen.Color),
                      rop2_to_rop3(ADC.State.ROP2));
}

bool path_open(const DCObject& ADC) { return ADC.State.Path.Status == PathData::State::Open; }

// Adds no point yet. path_line_to later emits the start from CurPos, so several moves in a row
// leave no stray points in the path.
void path_move_to(DCObject& ADC, POINT) { ADC.State.Path.NewFigure = true; }

void path_line_to(DCObject& ADC, POINT ADevice) {
  PathData& path = ADC.State.Path;
  if (path.NewFigure) {
    path.Points.push_back(lp_to_dp(ADC.State, ADC.State.CurPos));
    path.Types.push_back(PT_MOVETO);
    path.NewFigure = false;
  }
  path.Points.push_back(ADevice);
  path.Types.push_back(PT_LINETO);
}

// Appends a self-contained figure. NewFigure is set afterwards so that a following path_line_to
// starts at CurPos, not at this figure's last point.
void path_add_figure(DCObject& ADC, const std::vector<POINT>& ADevice, bool AClosed) {
  if (ADevice.empty()) return;
  PathData& path = ADC.State.Path;
  for (std::size_t i = 0; i < ADevice.size(); ++i) {
    path.Points.push_back(ADevice[i]);
    path.Types.push_back(i == 0 ? PT_MOVETO : PT_LINETO);
  }
  if (AClosed) path.Types.back() |= PT_CLOSEFIGURE;
  path.NewFigure = true;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

namespace {

std::vector<POINT> to_device(const DCState& AState, const POINT* APoints, std::size_t ACount) {
  std::vector<POINT> out(ACount);
  for (std::size_t i = 0; i < ACount; ++i) out[i] = lp_to_dp(AState, APoints[i]);
  return out;
}

} // namespace

// Writes the pixel directly, without the DC's raster operation, and returns the colour as stored,
// which may differ from the one asked for. A clipped point gives CLR_INVALID.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = find_dc(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = lp_to_dp(dc->State, {x, y});
  Target target(*dc);
  if (!target.Valid()) return CLR_INVALID;
  int sx = p.x + target.OffsetX(), sy = p.y + target.OffsetY();
  if (!target.Clip().Contains(sx, sy)) return CLR_INVALID;
  Pattern ink = solid_pattern(target, color);
  target.Pixels().Row(sy)[sx] = ink.Color;
  target.MarkWritten();
  return pixel_to_colorref(ink.Color);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  if (!dc) return CLR_INVALID;
  POINT p = lp_to_dp(dc->State, {x, y});
  Target target(*dc);
  if (!target.Valid()) return CLR_INVALID;
  int sx = p.x + target.OffsetX(), sy = p.y + target.OffsetY();
  // This clip is tested with the device point before the target offset, whereas SetPixel tests
  // Clip() after adding it.
  if (!effective_clip(*dc).Contains(p.x, p.y)) return CLR_INVALID;
  std::uint32_t px = target.Pixels().Row(sy)[sx];
  if (target.Mono()) return (px & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
  return pixel_to_colorref(px);
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->State.CurPos;
  dc->State.CurPos = {x, y};
  if (path_open(*dc)) path_move_to(*dc, lp_to_dp(dc->State, {x, y}));
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  POINT from = lp_to_dp(dc->State, dc->State.CurPos), to = lp_to_dp(dc->State, {x, y});
  if (path_open(*dc)) {
    path_line_to(*dc, to);
  } else {
    Target target(*dc);
    // The end pixel is left out, so a following LineTo that starts there draws it once.
    stroke_points(*dc, target, {from, to}, false, false);
  }
  dc->State.CurPos = {x, y};
  return TRUE;
}

// Neither reads nor moves CurPos. The cpt < 2 test also stops negative counts before the cast to
// size_t.
BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  auto dc = find_dc(hdc);
  if (!dc || !apt || cpt < 2) return FALSE;
  auto pts = to_device(dc->State, apt, std::size_t(cpt));
  if (path_open(*dc)) {
    path_add_figure(*dc, pts, false);
    return TRUE;
  }
  Target target(*dc);
  stroke_points(*dc, target, pts, false, false);
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* apt, DWORD cpt) {
  auto dc = find_dc(hdc);
  if (!dc || (!apt && cpt)) return FALSE;
  // An empty list succeeds, even with a null pointer, and leaves CurPos alone; the apt[cpt - 1]
  // below needs at least one point.
  if (cpt == 0) return TRUE;
  if (path_open(*dc)) {
    for (DWORD i = 0; i < cpt; ++i) path_line_to(*dc, lp_to_dp(dc->State, apt[i]));
  } else {
    std::vector<POINT> pts{lp_to_dp(dc->State, dc->State.CurPos)};
    auto rest = to_device(dc->State, apt, cpt);
    pts.insert(pts.end(), rest.begin(), rest.end());
    Target target(*dc);
    stroke_points(*dc, target, pts, false, false);
  }
  dc->State.CurPos = apt[cpt - 1];
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* apt, const DWORD* asz, DWORD csz) {
  if (!apt || !asz) return FALSE;
  // All counts are checked before anything is drawn, so a short run fails the call without leaving
  // part of the picture.
  for (DWORD i = 0; i < csz; ++i)
    if (asz[i] < 2) return FALSE;
  for (DWORD i = 0; i < csz; ++i) {
    // Each run is a separate stroke, so its dash pattern starts afresh.
    Polyline(hdc, apt, int(asz[i]));
    apt += asz[i];
  }
  return TRUE;
}

namespace {

// AStart is already in device units, while apt is still logical. The curve is flattened after
// conversion, then rounded, and equal neighbours are merged; a tiny curve may shrink to a single
// point.
std::vector<POINT> bezier_device(const DCState& AState, POINT AStart, const POINT* apt, DWORD cpt) {
  std::vector<PointF> ctrl{{double(AStart.x), double(AStart.y)}};
  for (DWORD i = 0; i < cpt; ++i) {
    POINT d = lp_to_dp(AState, apt[i]);
    ctrl.push_back({double(d.x), double(d.y)});
  }
  std::vector<POINT> out;
  for (const PointF& p : flatten_beziers(ctrl)) {
    POINT q{LONG(std::lround(p.x)), LONG(std::lround(p.y))};
    if (out.empty() || !(out.back() == q)) out.push_back(q);
  }
  return out;
}

} // namespace

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt) {
  auto dc = find_dc(hdc);
  // One start point plus three per curve: 4, 7, 10 and so on.
  if (!dc || !apt || cpt < 4 || (cpt - 1) % 3) return FALSE;
  auto pts = bezier_device(dc->State, lp_to_dp(dc->State, apt[0]), apt + 1, cpt - 1);
  if (path_open(*dc)) {
    path_add_figure(*dc, pts, false);
    return TRUE;
  }
  Target target(*dc);
  stroke_points(*dc, target, pts, false, false);
  return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt) {
  auto dc = find_dc(hdc);
  if (!dc || !apt || cpt < 3 || cpt % 3) return FALSE;
  auto pts = bezier_device(dc->State, lp_to_dp(dc->State, dc->State.CurPos), apt, cpt);
  if (path_open(*dc)) {
    // Point 0 is the current position, which path_line_to supplies itself when it opens a figure,
    // so adding it here would duplicate it.
    for (std::size_t i = 1; i < pts.size(); ++i) path_line_to(*dc, pts[i]);
  } else {
    Target target(*dc);
    stroke_points(*dc, target, pts, false, false);
  }
  dc->State.CurPos = apt[cpt - 1];
  return TRUE;
}
