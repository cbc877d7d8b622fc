// Shapes drawn with pens and filled with brushes: each builds its path and hands it over.

#include <cmath>

#include "platform/gdiplus/render.h"

using namespace kx::gdiplus;

namespace {

// Turns the flat drawing and filling calls into paths and passes them to stroke_path or fill_path.
// A shape function checks its own arguments and hands a small builder to stroke or fill, which
// check the graphics and the pen or brush before running the builder on an empty path. Integer
// versions convert their coordinates and call the floating-point ones, or add integer rectangles
// to the path directly. Paths and regions that the caller already has go round the builders, so
// their functions repeat the checks. A graphics whose DCOut is set answers ObjectBusy throughout.
GraphicsObject* graphics_of(GpGraphics* AGraphics) { return as<GraphicsObject>(AGraphics); }

// Bad arguments are reported before a busy graphics. The builder runs before this returns, so it
// may refer to the caller's arrays and locals. If it returns anything but Ok, nothing is drawn and
// that status is passed on.
template <typename F> Status stroke(GpGraphics* graphics, GpPen* pen, F&& ABuild) {
  auto* g = graphics_of(graphics);
  if (!g || !pen) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  return guarded([&] {
    PathData path;
    Status s = ABuild(path);
    return s == Ok ? stroke_path(*g, pen, path) : s;
  });
}

// The counterpart of stroke for brushes. A builder that cares how overlaps are filled must set the
// path's Fill itself; otherwise the path keeps the mode it starts with.
template <typename F> Status fill(GpGraphics* graphics, GpBrush* brush, F&& ABuild) {
  auto* g = graphics_of(graphics);
  if (!g || !brush) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  return guarded([&] {
    PathData path;
    Status s = ABuild(path);
    return s == Ok ? fill_path(*g, brush, path) : s;
  });
}

// Takes doubles so that REAL values pass unchanged. NaN and both infinities fail.
bool is_finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

// --- outlines --------------------------------------------------------------------------------

Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return stroke(graphics, pen, [&](PathData& p) {
    GpPointF pts[2] = {{x1, y1}, {x2, y2}};
    p.AddLines(pts, 2);
    return Ok;
  });
}

Status GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  // REAL is a float, so integers are exact only up to 16,777,216; 16,777,217 is rounded to that
  // value.
  return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // A negative count has to be refused before the cast to size_t below, which would turn it into a
  // huge number.
  if (!points || count < 2) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddLines(points, std::size_t(count));
    return Ok;
  });
}

Status GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  // Tested before the conversion, which reads the array; the floating-point version makes the same
  // test again.
  if (!points || count < 2) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawLines(graphics, pen, pts.data(), count);
}

Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  // Refused before a path is begun, so a NaN or an infinity never reaches the arc's geometry.
  if (!is_finite(x, y, width, height) || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
    return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddArc(x, y, width, height, startAngle, sweepAngle);
    return Ok;
  });
}

Status GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle) {
  return GdipDrawArc(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                      REAL x4, REAL y4) {
  return stroke(graphics, pen, [&](PathData& p) {
    // In order: the start, two control points and the end.
    GpPointF pts[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    p.AddBeziers(pts, 4);
    return Ok;
  });
}

Status GdipDrawBezierI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3,
                       INT x4, INT y4) {
  return GdipDrawBezier(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2), REAL(x3), REAL(y3), REAL(x4),
                        REAL(y4));
}

Status GdipDrawBeziers(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // The first curve takes four points and every further one three more, starting where the last
  // ended. Counts of 4, 7 and 10 pass; 5 leaves (5 - 1) % 3 = 1 and is refused.
  if (!points || count < 4 || (count - 1) % 3) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddBeziers(points, std::size_t(count));
    return Ok;
  });
}

Status GdipDrawBeziersI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawBeziers(graphics, pen, pts.data(), count);
}

Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddRectangle(x, y, width, height);
    return Ok;
  });
}

Status GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawRectangle(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawRectangles(GpGraphics* graphics, GpPen* pen, const GpRectF* rects, INT count) {
  if (!rects || count <= 0) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    // All the rectangles go into one path, which is stroked in a single call.
    for (INT i = 0; i < count; ++i) p.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return Ok;
  });
}

Status GdipDrawRectanglesI(GpGraphics* graphics, GpPen* pen, const GpRect* rects, INT count) {
  if (!rects || count <= 0) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    // The integer fields are converted as they are added, so no temporary array of rectangles is
    // needed.
    for (INT i = 0; i < count; ++i) p.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return Ok;
  });
}

Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddEllipse(x, y, width, height);
    return Ok;
  });
}

Status GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return GdipDrawEllipse(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                   REAL sweepAngle) {
  // The angles are checked here because the integer version also takes them as REAL and passes
  // them on untested.
  if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddPie(x, y, width, height, startAngle, sweepAngle);
    return Ok;
  });
}

Status GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height, REAL startAngle,
                    REAL sweepAngle) {
  return GdipDrawPie(graphics, pen, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // Two points are enough for a polygon here, while a closed curve needs three.
  if (!points || count < 2) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddPolygon(points, std::size_t(count));
    return Ok;
  });
}

Status GdipDrawPolygonI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (!points || count < 2) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawPolygon(graphics, pen, pts.data(), count);
}

Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  auto* p = as<PathObject>(path);
  if (!p) return InvalidParameter;
  auto* g = graphics_of(graphics);
  if (!g || !pen) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  // The path object's own data is stroked as it stands, without building a new path.
  return guarded([&] { return stroke_path(*g, pen, p->Data); });
}

Status GdipDrawCurve3(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, INT offset,
                      INT numberOfSegments, REAL tension) {
  // With count points there are count - 1 segments, and the chosen run must end within them. For 5
  // points and offset 2, two segments pass (4 < 5) and three are refused (5 >= 5).
  if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments >= count)
    return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddCurve(points, std::size_t(count), tension, std::size_t(offset), std::size_t(numberOfSegments));
    return Ok;
  });
}

Status GdipDrawCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  // Covers the whole curve: 4 points give 3 segments from offset 0. A count of 1 or less is
  // refused by GdipDrawCurve3.
  return GdipDrawCurve3(graphics, pen, points, count, 0, count - 1, tension);
}

Status GdipDrawCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // Uses 0.5, the tension GDI+ takes when none is given.
  return GdipDrawCurve2(graphics, pen, points, count, 0.5f);
}

Status GdipDrawCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawCurve(graphics, pen, pts.data(), count);
}

Status GdipDrawCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawCurve2(graphics, pen, pts.data(), count, tension);
}

Status GdipDrawCurve3I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count, INT offset,
                       INT numberOfSegments, REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  // The offset and the number of segments count points, not coordinates, so they pass through
  // unconverted.
  return GdipDrawCurve3(graphics, pen, pts.data(), count, offset, numberOfSegments, tension);
}

Status GdipDrawClosedCurve2(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count,
                            REAL tension) {
  // The curve returns from the last point to the first, and fewer than three points are refused.
  if (!points || count < 3) return InvalidParameter;
  return stroke(graphics, pen, [&](PathData& p) {
    p.AddClosedCurve(points, std::size_t(count), tension);
    return Ok;
  });
}

Status GdipDrawClosedCurve(GpGraphics* graphics, GpPen* pen, const GpPointF* points, INT count) {
  // The same default tension as for open curves.
  return GdipDrawClosedCurve2(graphics, pen, points, count, 0.5f);
}

Status GdipDrawClosedCurveI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawClosedCurve(graphics, pen, pts.data(), count);
}

Status GdipDrawClosedCurve2I(GpGraphics* graphics, GpPen* pen, const GpPoint* points, INT count,
                             REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipDrawClosedCurve2(graphics, pen, pts.data(), count, tension);
}

// --- fills -----------------------------------------------------------------------------------

Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fill(graphics, brush, [&](PathData& p) {
    p.AddRectangle(x, y, width, height);
    return Ok;
  });
}

Status GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillRectangle(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, const GpRectF* rects, INT count) {
  if (!rects || count <= 0) return InvalidParameter;
  return fill(graphics, brush, [&](PathData& p) {
    // Winding keeps overlaps filled. For rectangles from 0 to 10 and from 5 to 15, the alternate
    // rule would count the part from 5 to 10 twice and leave it empty.
    p.Fill = FillModeWinding;
    for (INT i = 0; i < count; ++i) p.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return Ok;
  });
}

Status GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count) {
  if (!rects || count <= 0) return InvalidParameter;
  return fill(graphics, brush, [&](PathData& p) {
    // Winding for the same reason as in the floating-point version: overlaps must not turn into
    // holes.
    p.Fill = FillModeWinding;
    for (INT i = 0; i < count; ++i) p.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return Ok;
  });
}

Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                       GpFillMode fillMode) {
  // The mode comes from the caller as a plain enum value that could hold any number, so only the
  // two known modes are let through.
  if (!points || count < 2 || (fillMode != FillModeAlternate && fillMode != FillModeWinding))
    return InvalidParameter;
  return fill(graphics, brush, [&](PathData& p) {
    p.Fill = fillMode;
    p.AddPolygon(points, std::size_t(count));
    return Ok;
  });
}

Status GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                        GpFillMode fillMode) {
  if (!points || count < 2) return InvalidParameter;
  auto pts = to_points(points, count);
  // The fill mode is not tested here, because the floating-point version does it.
  return GdipFillPolygon(graphics, brush, pts.data(), count, fillMode);
}

Status GdipFillPolygon2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
  // The alternate rule leaves areas enclosed twice empty, such as the middle of a five-pointed
  // star drawn in one stroke.
  return GdipFillPolygon(graphics, brush, points, count, FillModeAlternate);
}

Status GdipFillPolygon2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
  return GdipFillPolygonI(graphics, brush, points, count, FillModeAlternate);
}

Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fill(graphics, brush, [&](PathData& p) {
    p.AddEllipse(x, y, width, height);
    return Ok;
  });
}

Status GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return GdipFillEllipse(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                   REAL startAngle, REAL sweepAngle) {
  // As with the outline, angles that are not finite are refused before a path is begun.
  if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle)) return InvalidParameter;
  return fill(graphics, brush, [&](PathData& p) {
    p.AddPie(x, y, width, height, startAngle, sweepAngle);
    return Ok;
  });
}

Status GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height,
                    REAL startAngle, REAL sweepAngle) {
  return GdipFillPie(graphics, brush, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  auto* p = as<PathObject>(path);
  auto* g = graphics_of(graphics);
  if (!p || !g || !brush) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  // The fill mode stored with the path applies; the call has no argument for it.
  return guarded([&] { return fill_path(*g, brush, p->Data); });
}

Status GdipFillClosedCurve2(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count,
                            REAL tension, GpFillMode fillMode) {
  // At least three points and one of the two known modes are needed, as the curve is closed and
  // then filled by that mode.
  if (!points || count < 3 || (fillMode != FillModeAlternate && fillMode != FillModeWinding))
    return InvalidParameter;
  return fill(graphics, brush, [&](PathData& p) {
    p.Fill = fillMode;
    p.AddClosedCurve(points, std::size_t(count), tension);
    return Ok;
  });
}

Status GdipFillClosedCurve(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, INT count) {
  // The defaults are the tension of 0.5 used for outlines and the alternate rule used by
  // GdipFillPolygon2.
  return GdipFillClosedCurve2(graphics, brush, points, count, 0.5f, FillModeAlternate);
}

Status GdipFillClosedCurveI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipFillClosedCurve(graphics, brush, pts.data(), count);
}

Status GdipFillClosedCurve2I(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, INT count,
                             REAL tension, GpFillMode fillMode) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  // Tension and fill mode have no integer form and are passed on as they are.
  return GdipFillClosedCurve2(graphics, brush, pts.data(), count, tension, fillMode);
}

Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region) {
  auto* r = as<RegionObject>(region);
  auto* g = graphics_of(graphics);
  if (!r || !g || !brush) return InvalidParameter;
  if (g->DCOut) return ObjectBusy;
  return guarded([&] {
    // The region's pixels as a path in world space, filled without smoothing.
    Affine toDevice = world_to_device(*g, true);
    // The region is a tree of shapes under Root, and here it becomes a set of whole device pixels.
    PixRegion pixels = rasterize(*r->Root, toDevice);
    // Cutting to the visible clip first means that only rectangles that can show are added to the
    // path. If nothing is left, the call still succeeds.
    pixels.Intersect(visible_clip(*g));
    if (pixels.Empty()) return Ok;
    PathData path;
    path.Fill = FillModeWinding;
    int n = 0;
    // The boxes belong to the pixel region: they must not be freed, and they are valid only while
    // it lives unchanged. Their right and bottom edges are exclusive, so a box from (2, 3) to (7,
    // 5) is 5 wide and 2 high.
    const pixman_box32_t* boxes = pixman_region32_rectangles(pixels.Data(), &n);
    for (int i = 0; i < n; ++i)
      path.AddRectangle(boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1);
    // The boxes are in device pixels, but the path is to be filled in world space, so the mapping
    // is undone first. At a scale of 2, a box from 10 to 30 becomes 5 to 15, which maps back to
    // the same pixels.
    path.Transform(toDevice.Inverse());
    SmoothingMode smoothing = g->State.Smoothing;
    // The edges already lie on pixel borders, and smoothing could soften them or leave seams
    // between neighbouring boxes. The caller's setting is put back after the fill, whatever status
    // it returns.
    g->State.Smoothing = SmoothingModeNone;
    Status s = fill_path(*g, brush, path);
    g->State.Smoothing = smoothing;
    return s;
  });
}
