// Paths: building figures, reading them back, transforming and hit-testing them.

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/internal.h"

using namespace kx::gdiplus;

namespace {

// Runs AAdd on the path's data when the path is valid.
template <typename F> Status with_path(GpPath* APath, F&& AAdd) {
  auto* p = as<PathObject>(APath);
  if (!p) return InvalidParameter;
  return guarded([&] {
    AAdd(p->Data);
    return Ok;
  });
}

bool is_finite(double v) { return std::isfinite(v); }

// Whether the point lies within the distance of any segment of the polylines.
bool near_outline(const std::vector<FlatFigure>& ALines, double x, double y, double ADistance) {
  for (const auto& line : ALines) {
    std::size_t n = line.Points.size();
    std::size_t segments = line.Closed ? n : n - 1;
    if (n == 1 && std::hypot(line.Points[0].X - x, line.Points[0].Y - y) <= ADistance) return true;
    for (std::size_t i = 0; i < segments && n > 1; ++i) {
      GpPointF a = line.Points[i], b = line.Points[(i + 1) % n];
      double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? std::clamp(((x - a.X) * dx + (y - a.Y) * dy) / len2, 0.0, 1.0) : 0;
      if (std::hypot(a.X + t * dx - x, a.Y + t * dy - y) <= ADistance) return true;
    }
  }
  return false;
}

bool inside_fill(const std::vector<FlatFigure>& AFigures, double x, double y, bool AWinding) {
  int winding = 0, crossings = 0;
  for (const auto& f : AFigures) {
    std::size_t n = f.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      GpPointF a = f.Points[i], b = f.Points[(i + 1) % n];
      if ((a.Y <= y) == (b.Y <= y)) continue;
      double xc = a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
      if (xc > x) {
        ++crossings;
        winding += a.Y < b.Y ? 1 : -1;
      }
    }
  }
  return AWinding ? winding != 0 : (crossings & 1);
}

Status path_bounds(GpPath* path, GpRectF& ABounds, const GpMatrix* matrix, const GpPen* pen) {
  auto* p = as<PathObject>(path);
  if (!p) return InvalidParameter;
  auto* mo = as<MatrixObject>(matrix);
  Affine m = mo ? mo->M : Affine();
  std::vector<FlatFigure> lines = flatten(p->Data, m);
  std::vector<GpPointF> all;
  for (auto& l : lines) all.insert(all.end(), l.Points.begin(), l.Points.end());
  ABounds = bounds_of(all.data(), all.size());
  if (auto* pn = as<PenObject>(pen)) {
    double grow = pn->Width * m.Scale() / 2;
    ABounds.X -= REAL(grow), ABounds.Y -= REAL(grow), ABounds.Width += REAL(2 * grow),
        ABounds.Height += REAL(2 * grow);
  }
  return Ok;
}

} // namespace

Status GdipCreatePath(GpFillMode brushMode, GpPath** path) {
  if (!path || (brushMode != FillModeAlternate && brushMode != FillModeWinding)) return InvalidParameter;
  return guarded([&] {
    auto p = std::make_unique<PathObject>();
    p->Data.Fill = brushMode;
    *path = p.release();
    return Ok;
  });
}

Status GdipCreatePath2(const GpPointF* points, const BYTE* types, INT count, GpFillMode fillMode,
                       GpPath** path) {
  if (!points || !types || !path || count < 0) return InvalidParameter;
  if (fillMode != FillModeAlternate && fillMode != FillModeWinding) return InvalidParameter;
  return guarded([&] {
    auto p = std::make_unique<PathObject>();
    p->Data.Fill = fillMode;
    p->Data.Points.assign(points, points + count);
    p->Data.Types.assign(types, types + count);
    // Malformed type runs are mended: a path begins with a start point, beziers come in threes.
    for (INT i = 0; i < count; ++i) {
      BYTE& t = p->Data.Types[std::size_t(i)];
      BYTE kind = t & PathPointTypePathTypeMask;
      BYTE mended = i == 0                                                      ? BYTE(PathPointTypeStart)
                    : kind == PathPointTypeStart || kind == PathPointTypeBezier ? kind
                                                                                : BYTE(PathPointTypeLine);
      t = BYTE((t & ~PathPointTypePathTypeMask) | mended);
    }
    p->Data.NewFigure = count == 0 || (p->Data.Types.back() & PathPointTypeCloseSubpath);
    *path = p.release();
    return Ok;
  });
}

Status GdipCreatePath2I(const GpPoint* points, const BYTE* types, INT count, GpFillMode fillMode,
                        GpPath** path) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipCreatePath2(pts.data(), types, count, fillMode, path);
}

Status GdipClonePath(GpPath* path, GpPath** clonePath) {
  auto* p = as<PathObject>(path);
  if (!p || !clonePath) return InvalidParameter;
  return guarded([&] {
    *clonePath = new PathObject(*p);
    return Ok;
  });
}

Status GdipDeletePath(GpPath* path) {
  if (!path) return InvalidParameter;
  delete path;
  return Ok;
}

Status GdipResetPath(GpPath* path) {
  return with_path(path, [](PathData& d) {
    d.Reset();
    d.Fill = FillModeAlternate;
  });
}

Status GdipGetPointCount(GpPath* path, INT* count) {
  auto* p = as<PathObject>(path);
  if (!p || !count) return InvalidParameter;
  *count = INT(p->Data.Count());
  return Ok;
}

Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
  auto* p = as<PathObject>(path);
  if (!p || !types || count <= 0) return InvalidParameter;
  if (std::size_t(count) < p->Data.Count()) return InsufficientBuffer;
  std::copy(p->Data.Types.begin(), p->Data.Types.end(), types);
  return Ok;
}

Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
  auto* p = as<PathObject>(path);
  if (!p || !points || count <= 0) return InvalidParameter;
  if (std::size_t(count) < p->Data.Count()) return InsufficientBuffer;
  std::copy(p->Data.Points.begin(), p->Data.Points.end(), points);
  return Ok;
}

Status GdipGetPathPointsI(GpPath* path, GpPoint* points, INT count) {
  auto* p = as<PathObject>(path);
  if (!p || !points || count <= 0) return InvalidParameter;
  if (std::size_t(count) < p->Data.Count()) return InsufficientBuffer;
  for (std::size_t i = 0; i < p->Data.Count(); ++i)
    points[i] = {INT(std::lround(p->Data.Points[i].X)), INT(std::lround(p->Data.Points[i].Y))};
  return Ok;
}

Status GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode) {
  auto* p = as<PathObject>(path);
  if (!p || !fillmode) return InvalidParameter;
  *fillmode = p->Data.Fill;
  return Ok;
}

Status GdipSetPathFillMode(GpPath* path, GpFillMode fillmode) {
  if (fillmode != FillModeAlternate && fillmode != FillModeWinding) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.Fill = fillmode; });
}

Status GdipGetPathData(GpPath* path, GpPathData* pathData) {
  auto* p = as<PathObject>(path);
  if (!p || !pathData || !pathData->Points || !pathData->Types) return InvalidParameter;
  if (std::size_t(std::max(pathData->Count, 0)) < p->Data.Count()) return InsufficientBuffer;
  std::copy(p->Data.Points.begin(), p->Data.Points.end(), pathData->Points);
  std::copy(p->Data.Types.begin(), p->Data.Types.end(), pathData->Types);
  pathData->Count = INT(p->Data.Count());
  return Ok;
}

Status GdipStartPathFigure(GpPath* path) {
  return with_path(path, [](PathData& d) { d.StartFigure(); });
}

Status GdipClosePathFigure(GpPath* path) {
  return with_path(path, [](PathData& d) { d.CloseFigure(); });
}

Status GdipClosePathFigures(GpPath* path) {
  return with_path(path, [](PathData& d) { d.CloseAllFigures(); });
}

Status GdipSetPathMarker(GpPath* path) {
  return with_path(path, [](PathData& d) {
    if (!d.Types.empty()) d.Types.back() |= PathPointTypePathMarker;
  });
}

Status GdipClearPathMarkers(GpPath* path) {
  return with_path(path, [](PathData& d) {
    for (auto& t : d.Types) t &= BYTE(~PathPointTypePathMarker);
  });
}

Status GdipReversePath(GpPath* path) {
  return with_path(path, [](PathData& d) { d.Reverse(); });
}

Status GdipGetPathLastPoint(GpPath* path, GpPointF* lastPoint) {
  auto* p = as<PathObject>(path);
  if (!p || !lastPoint || p->Data.Points.empty()) return InvalidParameter;
  *lastPoint = p->Data.Points.back();
  return Ok;
}

// --- adding figures --------------------------------------------------------------------------

Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  GpPointF p[2] = {{x1, y1}, {x2, y2}};
  return with_path(path, [&](PathData& d) { d.AddLines(p, 2); });
}

Status GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return GdipAddPathLine(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
  if (!points || count < 1) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddLines(points, std::size_t(count)); });
}

Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count) {
  if (!points || count < 1) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathLine2(path, pts.data(), count);
}

Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle) {
  if (!is_finite(x) || !is_finite(y) || !is_finite(width) || !is_finite(height) || !is_finite(startAngle) ||
      !is_finite(sweepAngle))
    return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddArc(x, y, width, height, startAngle, sweepAngle); });
}

Status GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return GdipAddPathArc(path, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4,
                         REAL y4) {
  GpPointF p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  return with_path(path, [&](PathData& d) { d.AddBeziers(p, 4); });
}

Status GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  return GdipAddPathBezier(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2), REAL(x3), REAL(y3), REAL(x4),
                           REAL(y4));
}

Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) {
  if (!points || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddBeziers(points, std::size_t(count)); });
}

Status GdipAddPathBeziersI(GpPath* path, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathBeziers(path, pts.data(), count);
}

Status GdipAddPathCurve3(GpPath* path, const GpPointF* points, INT count, INT offset, INT numberOfSegments,
                         REAL tension) {
  if (!points || count < 2 || offset < 0 || numberOfSegments < 1 || offset + numberOfSegments >= count)
    return InvalidParameter;
  return with_path(path, [&](PathData& d) {
    d.AddCurve(points, std::size_t(count), tension, std::size_t(offset), std::size_t(numberOfSegments));
  });
}

Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  return GdipAddPathCurve3(path, points, count, 0, count - 1, tension);
}

Status GdipAddPathCurve(GpPath* path, const GpPointF* points, INT count) {
  return GdipAddPathCurve2(path, points, count, 0.5f);
}

Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathCurve(path, pts.data(), count);
}

Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathCurve2(path, pts.data(), count, tension);
}

Status GdipAddPathCurve3I(GpPath* path, const GpPoint* points, INT count, INT offset, INT numberOfSegments,
                          REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathCurve3(path, pts.data(), count, offset, numberOfSegments, tension);
}

Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  if (!points || count < 3) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddClosedCurve(points, std::size_t(count), tension); });
}

Status GdipAddPathClosedCurve(GpPath* path, const GpPointF* points, INT count) {
  return GdipAddPathClosedCurve2(path, points, count, 0.5f);
}

Status GdipAddPathClosedCurveI(GpPath* path, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathClosedCurve(path, pts.data(), count);
}

Status GdipAddPathClosedCurve2I(GpPath* path, const GpPoint* points, INT count, REAL tension) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathClosedCurve2(path, pts.data(), count, tension);
}

Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return with_path(path, [&](PathData& d) { d.AddRectangle(x, y, width, height); });
}

Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) {
  return GdipAddPathRectangle(path, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count) {
  if (!rects || count < 1) return InvalidParameter;
  return with_path(path, [&](PathData& d) {
    for (INT i = 0; i < count; ++i) d.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
  });
}

Status GdipAddPathRectanglesI(GpPath* path, const GpRect* rects, INT count) {
  if (!rects || count < 1) return InvalidParameter;
  return with_path(path, [&](PathData& d) {
    for (INT i = 0; i < count; ++i) d.AddRectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
  });
}

Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return with_path(path, [&](PathData& d) { d.AddEllipse(x, y, width, height); });
}

Status GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) {
  return GdipAddPathEllipse(path, REAL(x), REAL(y), REAL(width), REAL(height));
}

Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                      REAL sweepAngle) {
  if (!is_finite(startAngle) || !is_finite(sweepAngle)) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddPie(x, y, width, height, startAngle, sweepAngle); });
}

Status GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
  return GdipAddPathPie(path, REAL(x), REAL(y), REAL(width), REAL(height), startAngle, sweepAngle);
}

Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  if (!points || count < 3) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.AddPolygon(points, std::size_t(count)); });
}

Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, INT count) {
  if (!points) return InvalidParameter;
  auto pts = to_points(points, count);
  return GdipAddPathPolygon(path, pts.data(), count);
}

Status GdipAddPathPath(GpPath* path, const GpPath* addingPath, BOOL connect) {
  auto* other = as<PathObject>(addingPath);
  if (!other) return InvalidParameter;
  PathData copy = other->Data;
  return with_path(path, [&](PathData& d) { d.AddPath(copy, connect); });
}

// --- whole paths -----------------------------------------------------------------------------

Status GdipFlattenPath(GpPath* path, GpMatrix* matrix, REAL flatness) {
  auto* m = matrix ? as<MatrixObject>(matrix) : nullptr;
  if (matrix && !m) return InvalidParameter;
  return with_path(path, [&](PathData& d) {
    std::vector<FlatFigure> lines = flatten(d, m ? m->M : Affine(), std::max<double>(flatness, 0.01));
    FillMode fill = d.Fill;
    d.Reset();
    d.Fill = fill;
    for (auto& l : lines) {
      d.StartFigure();
      d.AddLines(l.Points.data(), l.Points.size());
      if (l.Closed) d.CloseFigure();
    }
  });
}

Status GdipTransformPath(GpPath* path, GpMatrix* matrix) {
  if (!matrix) return as<PathObject>(path) ? Ok : InvalidParameter;
  auto* m = as<MatrixObject>(matrix);
  if (!m) return InvalidParameter;
  return with_path(path, [&](PathData& d) { d.Transform(m->M); });
}

Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (!bounds) return InvalidParameter;
  return guarded([&] { return path_bounds(path, *bounds, matrix, pen); });
}

Status GdipGetPathWorldBoundsI(GpPath* path, GpRect* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (!bounds) return InvalidParameter;
  GpRectF r;
  Status s = GdipGetPathWorldBounds(path, &r, matrix, pen);
  if (s == Ok) {
    int l = int(std::floor(r.X)), t = int(std::floor(r.Y));
    *bounds = {l, t, int(std::ceil(r.X + r.Width)) - l, int(std::ceil(r.Y + r.Height)) - t};
  }
  return s;
}

Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result) {
  auto* p = as<PathObject>(path);
  if (!p || !result) return InvalidParameter;
  return guarded([&] {
    *result = inside_fill(flatten(p->Data, Affine()), x, y, p->Data.Fill == FillModeWinding);
    return Ok;
  });
}

Status GdipIsVisiblePathPointI(GpPath* path, INT x, INT y, GpGraphics* graphics, BOOL* result) {
  return GdipIsVisiblePathPoint(path, REAL(x), REAL(y), graphics, result);
}

Status GdipIsOutlineVisiblePathPoint(GpPath* path, REAL x, REAL y, GpPen* pen, GpGraphics*, BOOL* result) {
  auto* p = as<PathObject>(path);
  auto* pn = as<PenObject>(pen);
  if (!p || !pn || !result) return InvalidParameter;
  return guarded([&] {
    *result = near_outline(flatten(p->Data, Affine()), x, y, std::max<double>(pn->Width / 2, 0.5));
    return Ok;
  });
}

Status GdipIsOutlineVisiblePathPointI(GpPath* path, INT x, INT y, GpPen* pen, GpGraphics* graphics,
                                      BOOL* result) {
  return GdipIsOutlineVisiblePathPoint(path, REAL(x), REAL(y), pen, graphics, result);
}
