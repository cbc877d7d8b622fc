/*
 * Turns shapes into pixels in three steps: paths gather points beside a parallel array of types,
 * flatten maps them through a matrix and splits beziers into polylines, and scan_region turns the
 * polylines into boxes of whole pixels. Arcs, ellipses and splines are stored as beziers, so the
 * later steps need no case of their own for them. The path methods share NewFigure: while it is
 * set, the next point added starts a figure and CloseFigure marks nothing. Points and Types have
 * to stay the same length, since flatten and Reverse read them by one index.
 */
#include "platform/gdiplus/geometry.h"

#include <algorithm>
#include <numbers>

namespace kx::gdiplus {

namespace {

constexpr double kPi = std::numbers::pi;

bool same_point(GpPointF a, GpPointF b) { return a.X == b.X && a.Y == b.Y; }

// Control points of the bezier that follows the ellipse (centre c, radii a, b) from parameter t1
// to t2 (radians, at most a quarter turn apart).
void arc_bezier(double cx, double cy, double a, double b, double t1, double t2, GpPointF out[3]) {
  // Length of the control arms relative to the radius. A quarter turn gives 4/3 * tan(pi/8), about
  // 0.5523; a negative sweep makes k negative, which turns the arms the other way.
  double k = 4.0 / 3.0 * std::tan((t2 - t1) / 4);
  double c1 = std::cos(t1), s1 = std::sin(t1), c2 = std::cos(t2), s2 = std::sin(t2);
  // The tangent at t is (-sin t, cos t): the first control point goes k along it from the start,
  // the second k back from the end.
  out[0] = {REAL(cx + a * (c1 - k * s1)), REAL(cy + b * (s1 + k * c1))};
  out[1] = {REAL(cx + a * (c2 + k * s2)), REAL(cy + b * (s2 - k * c2))};
  out[2] = {REAL(cx + a * c2), REAL(cy + b * s2)};
}

// The ellipse parameter of the point seen from the centre at AAngle (radians), kept within a
// quarter turn of the angle so that sweeps stay continuous.
double parameter_of(double AAngle, double a, double b) {
  // A point at parameter t is (a cos t, b sin t), so its angle differs from t unless a equals b.
  // With a = 2 and b = 1, an angle of 45 degrees gives a parameter of about 63.4.
  double t = std::atan2(a * std::sin(AAngle), b * std::cos(AAngle));
  // atan2 answers within half a turn of zero, so the lost whole turns are added back: on a circle
  // 450 degrees comes out as 90, and round(360 / 360) adds one turn.
  return t + 2 * kPi * std::round((AAngle - t) / (2 * kPi));
}

// Appends the end point of each flat piece but not p0, so the caller must have stored the start
// already. Points and Sources grow together, and all pieces of one bezier carry the same source.
void flatten_bezier(GpPointF p0, GpPointF p1, GpPointF p2, GpPointF p3, double ATolerance, int ASource,
                    FlatFigure& AOut, int ADepth = 0) {
  // Distance of the control points from the chord bounds the curve's distance from it.
  double dx = p3.X - p0.X, dy = p3.Y - p0.Y;
  // A cross product: the distance from the chord times the chord's length. The test below
  // multiplies the tolerance by that length instead of dividing, and squares both sides to spare a
  // root.
  double d1 = std::fabs((p1.X - p3.X) * dy - (p1.Y - p3.Y) * dx);
  double d2 = std::fabs((p2.X - p3.X) * dy - (p2.Y - p3.Y) * dx);
  double chord2 = dx * dx + dy * dy;
  bool flat;
  // A curve that returns to its start has no usable chord and both cross products vanish, so a
  // loop would pass as flat. The control points' distance from the start is measured instead.
  if (chord2 < 1e-12) {
    double e1 = std::hypot(p1.X - p0.X, p1.Y - p0.Y), e2 = std::hypot(p2.X - p0.X, p2.Y - p0.Y);
    flat = std::max(e1, e2) <= ATolerance;
  } else {
    flat = (d1 + d2) * (d1 + d2) <= ATolerance * ATolerance * chord2 * 16;
  }
  // The depth limit caps one bezier at 65536 pieces and also ends the recursion for NaN
  // coordinates, for which no comparison holds.
  if (flat || ADepth >= 16) {
    AOut.Points.push_back(p3);
    AOut.Sources.push_back(ASource);
    return;
  }
  auto mid = [](GpPointF a, GpPointF b) { return GpPointF{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
  // Splits the curve at its middle by repeated halving. For (0,0), (0,4), (4,4), (4,0) the halves
  // meet at m = (2,3), which lies on the curve.
  GpPointF p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
  GpPointF p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
  // The first half goes first so the points come out in path order; it emits m, where the second
  // half begins.
  flatten_bezier(p0, p01, p012, m, ATolerance, ASource, AOut, ADepth + 1);
  flatten_bezier(m, p123, p23, p3, ATolerance, ASource, AOut, ADepth + 1);
}

} // namespace

// A positive angle turns x towards y, clockwise with y down: 90 degrees gives {0, 1, -1, 0}, which
// takes (1, 0) to (0, 1).
Affine Affine::Rotation(double ADegrees) {
  double r = ADegrees * kPi / 180;
  double c = std::cos(r), s = std::sin(r);
  // Exact quarter turns keep pixel-aligned drawings exact.
  if (std::fabs(c) < 1e-12) c = 0;
  if (std::fabs(s) < 1e-12) s = 0;
  return {c, s, -s, c, 0, 0};
}

// Points are rows, so this matrix stands on the left of the product. Translation(10,
// 0).Then(Scaling(2, 2)) takes x = 1 to 22; the other order gives 12.
Affine Affine::Then(const Affine& B) const {
  return {M11 * B.M11 + M12 * B.M21, M11 * B.M12 + M12 * B.M22,      M21 * B.M11 + M22 * B.M21,
          M21 * B.M12 + M22 * B.M22, Dx * B.M11 + Dy * B.M21 + B.Dx, Dx * B.M12 + Dy * B.M22 + B.Dy};
}

// Uses the same limit as Invert, so it answers true exactly when Invert would succeed. Keep the
// two in step.
bool Affine::Invertible() const {
  double det = M11 * M22 - M12 * M21;
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

// On failure the matrix stays as it was, and Inverse(), which ignores the result, then returns a
// plain copy.
bool Affine::Invert() {
  double det = M11 * M22 - M12 * M21;
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12) return false;
  Affine r;
  r.M11 = M22 / det;
  r.M12 = -M12 / det;
  r.M21 = -M21 / det;
  r.M22 = M11 / det;
  // The offset is undone by sending its negative through the inverted linear part, so those four
  // members must be set first. Scale 2 with Dx 10 inverts to scale 0.5 with Dx -5.
  r.Dx = -(Dx * r.M11 + Dy * r.M21);
  r.Dy = -(Dx * r.M12 + Dy * r.M22);
  *this = r;
  return true;
}

GpRectF bounds_of(const GpPointF* APoints, std::size_t ACount) {
  if (!ACount) return {0, 0, 0, 0};
  REAL l = APoints[0].X, t = APoints[0].Y, r = l, b = t;
  for (std::size_t i = 1; i < ACount; ++i) {
    l = std::min(l, APoints[i].X), r = std::max(r, APoints[i].X);
    t = std::min(t, APoints[i].Y), b = std::max(b, APoints[i].Y);
  }
  return {l, t, r - l, b - t};
}

// --- paths -----------------------------------------------------------------------------------

void PathData::append(GpPointF APoint, BYTE AType) {
  Points.push_back(APoint);
  Types.push_back(AType);
}

// The flag sits on the figure's last point. Testing NewFigure keeps a second call, or one just
// after StartFigure, from marking the figure before.
void PathData::CloseFigure() {
  if (!Types.empty() && !NewFigure) Types.back() |= PathPointTypeCloseSubpath;
  NewFigure = true;
}

void PathData::CloseAllFigures() {
  // A point ends its figure when it is the last of the path or the next one is a start. Or-ing the
  // flag in keeps the other bits.
  for (std::size_t i = 0; i < Types.size(); ++i)
    if (i + 1 == Types.size() || (Types[i + 1] & PathPointTypePathTypeMask) == PathPointTypeStart)
      Types[i] |= PathPointTypeCloseSubpath;
  NewFigure = true;
}

void PathData::AddLines(const GpPointF* APoints, std::size_t ACount) {
  for (std::size_t i = 0; i < ACount; ++i) {
    if (NewFigure) {
      append(APoints[i], PathPointTypeStart);
      NewFigure = false;
    } else if (i > 0 || !same_point(Points.back(), APoints[i])) {
      append(APoints[i], PathPointTypeLine);
    }
  }
}

// ACount has to be 1 + 3n for whole triples: 4 points for one curve, 7 for two.
void PathData::AddBeziers(const GpPointF* APoints, std::size_t ACount) {
  if (!ACount) return;
  AddLines(APoints, 1);
  for (std::size_t i = 1; i < ACount; ++i) append(APoints[i], PathPointTypeBezier);
}

// An empty box adds nothing, not even a start point. In the box (0, 0, 100, 100), start 0 and
// sweep 90 run from (100, 50) to (50, 100) as one bezier.
void PathData::AddArc(double x, double y, double w, double h, double AStart, double ASweep) {
  if (w <= 0 || h <= 0) return;
  ASweep = std::clamp(ASweep, -360.0, 360.0);
  double a = w / 2, b = h / 2, cx = x + a, cy = y + b;
  double start = AStart * kPi / 180, end = (AStart + ASweep) * kPi / 180;
  double t1 = parameter_of(start, a, b);
  // A full turn is taken straight from t1, since the start and end angles name the same point and
  // the sweep must not collapse to nothing through rounding.
  double t2 = std::fabs(ASweep) >= 360 ? t1 + (ASweep > 0 ? 2 * kPi : -2 * kPi) : parameter_of(end, a, b);
  // The parameter runs the same way as the angle and never further than a whole turn.
  if (ASweep > 0)
    while (t2 < t1) t2 += 2 * kPi;
  else if (ASweep < 0)
    while (t2 > t1) t2 -= 2 * kPi;
  else
    t2 = t1;
  // Through AddLines the arc joins an open figure with a straight line, or without one when the
  // figure already ends there.
  GpPointF first{REAL(cx + a * std::cos(t1)), REAL(cy + b * std::sin(t1))};
  AddLines(&first, 1);
  // The small slack keeps rounding from cutting an exact quarter in two: 90 degrees of parameter
  // gives one piece, 100 gives two of 50.
  int n = std::max(1, int(std::ceil(std::fabs(t2 - t1) / (kPi / 2) - 1e-9)));
  // With no sweep the start point alone remains, so this test has to follow AddLines.
  if (t2 == t1) return;
  for (int i = 0; i < n; ++i) {
    GpPointF c[3];
    arc_bezier(cx, cy, a, b, t1 + (t2 - t1) * i / n, t1 + (t2 - t1) * (i + 1) / n, c);
    for (auto& p : c) append(p, PathPointTypeBezier);
  }
}

// Four quarter beziers from the rightmost point, 13 points in all. Unlike AddArc it does not turn
// away an empty box.
void PathData::AddEllipse(double x, double y, double w, double h) {
  StartFigure();
  double a = w / 2, b = h / 2, cx = x + a, cy = y + b;
  GpPointF first{REAL(cx + a), REAL(cy)};
  append(first, PathPointTypeStart);
  for (int i = 0; i < 4; ++i) {
    GpPointF c[3];
    arc_bezier(cx, cy, a, b, i * kPi / 2, (i + 1) * kPi / 2, c);
    for (auto& p : c) append(p, PathPointTypeBezier);
  }
  // append leaves NewFigure set, and CloseFigure would then do nothing and leave the ellipse open.
  NewFigure = false;
  CloseFigure();
}

void PathData::AddRectangle(double x, double y, double w, double h) {
  StartFigure();
  GpPointF p[4] = {
      {REAL(x), REAL(y)}, {REAL(x + w), REAL(y)}, {REAL(x + w), REAL(y + h)}, {REAL(x), REAL(y + h)}};
  append(p[0], PathPointTypeStart);
  for (int i = 1; i < 4; ++i) append(p[i], PathPointTypeLine);
  NewFigure = false;
  CloseFigure();
}

// The arc's joining line makes the first radius and the close flag the second. An empty box leaves
// just the centre, as a closed figure.
void PathData::AddPie(double x, double y, double w, double h, double AStart, double ASweep) {
  StartFigure();
  GpPointF centre{REAL(x + w / 2), REAL(y + h / 2)};
  AddLines(&centre, 1);
  AddArc(x, y, w, h, AStart, ASweep);
  CloseFigure();
}

void PathData::AddPolygon(const GpPointF* APoints, std::size_t ACount) {
  StartFigure();
  AddLines(APoints, ACount);
  CloseFigure();
}

// AOffset + ASegments must stay below ACount. Neighbours beyond either end repeat the end point,
// so the curve leaves and arrives without a point outside it.
void PathData::AddCurve(const GpPointF* APoints, std::size_t ACount, double ATension, std::size_t AOffset,
                        std::size_t ASegments) {
  if (ACount < 2) return;
  auto at = [&](std::ptrdiff_t i) {
    return APoints[std::clamp<std::ptrdiff_t>(i, 0, std::ptrdiff_t(ACount) - 1)];
  };
  // The tangent at a point is the tension times the span between its neighbours, and a bezier arm
  // is a third of the tangent. At tension 0.5, x values 0, 6, 12, 18 put the middle segment's
  // controls at 8 and 10.
  double t = ATension / 3;
  AddLines(&APoints[AOffset], 1);
  for (std::size_t s = AOffset; s < AOffset + ASegments; ++s) {
    auto i = std::ptrdiff_t(s);
    GpPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    append({REAL(p1.X + t * (p2.X - p0.X)), REAL(p1.Y + t * (p2.Y - p0.Y))}, PathPointTypeBezier);
    append({REAL(p2.X - t * (p3.X - p1.X)), REAL(p2.Y - t * (p3.Y - p1.Y))}, PathPointTypeBezier);
    append(p2, PathPointTypeBezier);
  }
}

void PathData::AddClosedCurve(const GpPointF* APoints, std::size_t ACount, double ATension) {
  if (ACount < 3) return;
  StartFigure();
  auto at = [&](std::ptrdiff_t i) {
    auto n = std::ptrdiff_t(ACount);
    // The remainder of a negative index is negative in C++, so n is added before the second one:
    // -1 becomes the last point.
    return APoints[((i % n) + n) % n];
  };
  double t = ATension / 3;
  AddLines(APoints, 1);
  // One segment per point; the last runs back to the first point, so the close flag adds no
  // visible edge.
  for (std::size_t s = 0; s < ACount; ++s) {
    auto i = std::ptrdiff_t(s);
    GpPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    append({REAL(p1.X + t * (p2.X - p0.X)), REAL(p1.Y + t * (p2.Y - p0.Y))}, PathPointTypeBezier);
    append({REAL(p2.X - t * (p3.X - p1.X)), REAL(p2.Y - t * (p3.Y - p1.Y))}, PathPointTypeBezier);
    append(p2, PathPointTypeBezier);
  }
  CloseFigure();
}

void PathData::AddPath(const PathData& AOther, bool AConnect) {
  if (AOther.Points.empty()) return;
  // Joining needs an open figure here; otherwise the first added point keeps its own start type.
  bool connect = AConnect && !NewFigure && !Points.empty();
  std::size_t first = Points.size();
  Points.insert(Points.end(), AOther.Points.begin(), AOther.Points.end());
  Types.insert(Types.end(), AOther.Types.begin(), AOther.Types.end());
  if (connect) Types[first] = PathPointTypeLine | (Types[first] & ~PathPointTypePathTypeMask);
  // A path that ends closed leaves no figure open, so the next point must begin a new one.
  NewFigure = AOther.NewFigure || (Types.back() & PathPointTypeCloseSubpath);
}

void PathData::Transform(const Affine& AMatrix) {
  for (auto& p : Points) p = AMatrix.Apply(p);
}

// Reverses the order of the figures as well as the points within each. NewFigure is left alone.
void PathData::Reverse() {
  std::vector<GpPointF> points;
  std::vector<BYTE> types;
  std::size_t end = Points.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (Types[start] & PathPointTypePathTypeMask) != PathPointTypeStart) --start;
    bool closed = Types[end - 1] & PathPointTypeCloseSubpath;
    for (std::size_t j = 0; j < end - start; ++j) {
      std::size_t source = end - 1 - j;
      points.push_back(Points[source]);
      // A type describes the segment arriving at its point, so going backwards each point takes
      // the type of its old successor: start, line, bezier x3 becomes start, bezier x3, line.
      types.push_back(j == 0 ? BYTE(PathPointTypeStart)
                             : BYTE(Types[source + 1] & PathPointTypePathTypeMask));
    }
    // The close flag belongs on the last point, which is now the figure's old start.
    if (closed) types.back() |= PathPointTypeCloseSubpath;
    end = start;
  }
  Points.swap(points);
  Types.swap(types);
}

// Points are mapped before splitting, so ATolerance counts in target units and enlarged curves get
// more pieces.
std::vector<FlatFigure> flatten(const PathData& APath, const Affine& AMatrix, double ATolerance) {
  std::vector<FlatFigure> result;
  const std::size_t n = APath.Points.size();
  for (std::size_t i = 0; i < n; ++i) {
    BYTE type = APath.Types[i] & PathPointTypePathTypeMask;
    GpPointF p = AMatrix.Apply(APath.Points[i]);
    if (type == PathPointTypeStart || result.empty()) {
      result.emplace_back();
      result.back().Points.push_back(p);
      result.back().Sources.push_back(int(i));
    } else if (type == PathPointTypeBezier && i + 2 < n) {
      FlatFigure& line = result.back();
      GpPointF p0 = line.Points.back();
      GpPointF p2 = AMatrix.Apply(APath.Points[i + 1]), p3 = AMatrix.Apply(APath.Points[i + 2]);
      flatten_bezier(p0, p, p2, p3, ATolerance, int(i + 2), line);
      // Moves on to the triple's end point, whose type is the one that may carry the close flag
      // read below.
      i += 2;
    } else {
      result.back().Points.push_back(p);
      result.back().Sources.push_back(int(i));
    }
    if (APath.Types[i] & PathPointTypeCloseSubpath) result.back().Closed = true;
  }
  return result;
}

std::vector<GpPointF> to_points(const GpPoint* APoints, INT ACount) {
  // A negative count gives an empty list.
  std::vector<GpPointF> points(std::size_t(std::max(ACount, 0)));
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {REAL(APoints[i].X), REAL(APoints[i].Y)};
  return points;
}

// --- scan conversion -------------------------------------------------------------------------

PixRegion scan_region(const std::vector<FlatFigure>& APolygons, bool AWinding) {
  // Edges run downwards, Y0 below Y1 in value; Dir keeps the direction the polygon had, which the
  // winding rule needs.
  struct Edge {
    double X0, Y0, X1, Y1;
    int Dir;
  };
  std::vector<Edge> edges;
  double ymin = 1e300, ymax = -1e300;
  for (const auto& poly : APolygons) {
    std::size_t n = poly.Points.size();
    for (std::size_t i = 0; i < n; ++i) {
      // The index wraps, so a polygon is filled as if closed whatever its Closed flag says.
      GpPointF a = poly.Points[i], b = poly.Points[(i + 1) % n];
      if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) continue;
      // A horizontal edge crosses no row centre and would divide by zero in the interpolation
      // below.
      if (a.Y == b.Y) continue;
      int dir = 1;
      if (a.Y > b.Y) std::swap(a, b), dir = -1;
      edges.push_back({a.X, a.Y, b.X, b.Y, dir});
      ymin = std::min<double>(ymin, a.Y), ymax = std::max<double>(ymax, b.Y);
    }
  }
  if (edges.empty()) return {};
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });
  // Rows whose centre lies within the edges' extent.
  int first = int(std::clamp(std::ceil(ymin - 0.5), double(-kInfiniteExtent), double(kInfiniteExtent)));
  // Both ends use the same rounding, so a row counts when ymin <= y + 0.5 < ymax: 0 to 3 gives
  // rows 0, 1, 2. Clamping bounds the loop and keeps the conversion to int in range.
  int last = int(std::clamp(std::ceil(ymax - 0.5), double(-kInfiniteExtent), double(kInfiniteExtent)));
  std::vector<pixman_box32_t> boxes;
  std::vector<std::size_t> active;
  std::vector<std::pair<double, int>> crossings;
  std::size_t next = 0;
  for (int y = first; y < last; ++y) {
    double yc = y + 0.5;
    while (next < edges.size() && edges[next].Y0 <= yc) active.push_back(next++);
    crossings.clear();
    std::size_t keep = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
      const Edge& e = edges[active[k]];
      // An edge holds its upper end but not its lower, so a corner exactly on a row centre is not
      // counted twice where one edge hands over to the next. Finished edges are squeezed out of
      // active in place.
      if (e.Y1 <= yc) continue;
      active[keep++] = active[k];
      if (e.Y0 > yc) continue;
      double x = e.X0 + (yc - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0);
      crossings.emplace_back(x, e.Dir);
    }
    active.resize(keep);
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
      // For even-odd the sum is a plain count of crossings. Two nested squares of one direction
      // sum to 1, 2, 1 under winding and are solid; counts 1, 2, 3 leave the middle a hole.
      winding += AWinding ? crossings[k].second : 1;
      bool inside = AWinding ? winding != 0 : (winding & 1);
      if (!inside) continue;
      double xa = crossings[k].first, xb = crossings[k + 1].first;
      // A pixel belongs to the span when its centre does: 1.5 to 4.2 gives pixels 1, 2 and 3.
      // Neighbouring spans round their shared crossing alike, so they neither overlap nor leave a
      // gap.
      int x1 = int(std::clamp(std::ceil(xa - 0.5), double(-kInfiniteExtent), double(kInfiniteExtent)));
      int x2 = int(std::clamp(std::ceil(xb - 0.5), double(-kInfiniteExtent), double(kInfiniteExtent)));
      if (x2 <= x1) continue;
      if (!boxes.empty() && boxes.back().y1 == y && boxes.back().x2 >= x1)
        boxes.back().x2 = std::max(boxes.back().x2, x2);
      else
        boxes.push_back({x1, y, x2, y + 1});
    }
  }
  PixRegion region;
  // The default constructor has already initialised the region, so it is released before being
  // initialised again in place.
  pixman_region32_fini(region.Data());
  pixman_region32_init_rects(region.Data(), boxes.data(), int(boxes.size()));
  return region;
}

} // namespace kx::gdiplus
