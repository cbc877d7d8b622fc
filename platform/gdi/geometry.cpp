// Scan conversion of polygons, rounded boxes, ellipses and lines.

#include "platform/gdi/geometry.h"

#include <algorithm>
#include <cmath>

namespace kx::gdi::detail {

namespace {
// The row window in force on this thread, as half-open [first, last). The initial values span the
// full coordinate range, so nothing is cut off until a RowWindow exists. Being thread-local, one
// thread's window does not limit another's scan conversion.
thread_local int g_first_row = -kCoordLimit;
thread_local int g_last_row = kCoordLimit;
} // namespace

// Keeps the window it replaces so that windows nest. Instances must end in the reverse order of
// their creation, or a stale window is put back.
RowWindow::RowWindow(int AFirst, int ALast) : FOldFirst(g_first_row), FOldLast(g_last_row) {
  g_first_row = AFirst;
  g_last_row = ALast;
}
RowWindow::~RowWindow() {
  g_first_row = FOldFirst;
  g_last_row = FOldLast;
}
int RowWindow::First() { return g_first_row; }
int RowWindow::Last() { return g_last_row; }

// Each span becomes a box one row high. Spans with X2 <= X1 are dropped, and if none remain the
// result is an empty region.
Region Region::FromSpans(const std::vector<std::array<int, 3>>& ASpans) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(ASpans.size());
  for (const auto& s : ASpans)
    if (s[2] > s[1]) boxes.push_back({s[1], s[0], s[2], s[0] + 1});
  Region r;
  if (!boxes.empty()) {
    // The default constructor has already initialised the region, and init_rects initialises it
    // anew, so the old value is released first.
    pixman_region32_fini(r.Data());
    pixman_region32_init_rects(r.Data(), boxes.data(), int(boxes.size()));
  }
  return r;
}

Region spans_region(const std::vector<Span>& ASpans) {
  std::vector<std::array<int, 3>> rows;
  rows.reserve(ASpans.size());
  for (const auto& s : ASpans) rows.push_back({s.Y, s.X1, s.X2});
  return Region::FromSpans(rows);
}

namespace {

// Scan conversion sampling every pixel at its own point plus ASample in both directions: a pixel
// is inside when that point is, a point on a left or top boundary counting in and one on a right
// or bottom boundary out, so polygons that share an edge never share a pixel.
Region scan_polygons(const std::vector<std::vector<PointF>>& APolygons, int AMode, double ASample) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  double minY = 1e300, maxY = -1e300;
  for (const auto& poly : APolygons) {
    std::size_t n = poly.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      PointF a = poly[i], b = poly[(i + 1) % n];
      // A horizontal edge crosses no row and would divide by zero in the crossing formula below.
      // Its neighbours already bound the shape there.
      if (a.y == b.y) continue;
      // The direction is taken before the swap. Afterwards y0 < y1 holds for every stored edge,
      // and only dir remembers which way the outline ran.
      int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a.x, a.y, b.x, b.y, dir});
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, b.y);
    }
  }
  std::vector<std::array<int, 3>> rows;
  if (edges.empty()) return Region();
  // Clamped while still double, because converting a value outside the range of int is undefined.
  minY = std::clamp(minY, double(-kCoordLimit), double(kCoordLimit));
  maxY = std::clamp(maxY, double(-kCoordLimit), double(kCoordLimit));
  // The first row whose sample line is at or below the top, and the first one past the bottom.
  // With ASample 0.5, a shape from y = 2 to 5 gives ceil(1.5) = 2 and ceil(4.5) = 5, so rows 2 to
  // 4.
  int y0 = std::max(int(std::ceil(minY - ASample)), RowWindow::First());
  int y1 = std::min(int(std::ceil(maxY - ASample)), RowWindow::Last());
  // The same rule for columns: the first pixel whose sample point is at or right of x. A crossing
  // at exactly 3.0 with ASample 0 yields 3, which includes pixel 3 for a left boundary and
  // excludes it for a right one.
  auto column = [ASample](double x) {
    return clamp_coord((long long)std::ceil(std::clamp(x, -1e12, 1e12) - ASample));
  };
  std::vector<std::pair<double, int>> xs;
  for (int y = y0; y < y1; ++y) {
    double yc = y + ASample;
    xs.clear();
    // The half-open test counts a vertex shared by two stacked edges once. Counting it twice would
    // flip the parity for the rest of the row.
    for (const auto& e : edges)
      if (yc >= e.y0 && yc < e.y1) xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
    std::sort(xs.begin(), xs.end());
    int wind = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      // After crossing i, wind describes the stretch up to crossing i + 1. WINDING sums directions
      // and is inside while the sum is not zero; ALTERNATE counts crossings and is inside while
      // the count is odd.
      wind += AMode == WINDING ? xs[i].second : 1;
      bool inside = AMode == WINDING ? wind != 0 : (wind & 1) != 0;
      if (!inside) continue;
      int a = column(xs[i].first), b = column(xs[i + 1].first);
      if (b > a) rows.push_back({y, a, b});
    }
  }
  return Region::FromSpans(rows);
}

} // namespace

Region polygon_region(const std::vector<std::vector<PointF>>& APolygons, int AMode) {
  return scan_polygons(APolygons, AMode, 0.0);
}

Region polygon_region_centres(const std::vector<std::vector<PointF>>& APolygons, int AMode) {
  return scan_polygons(APolygons, AMode, 0.5);
}

std::vector<Span> rounded_box_spans(int l, int t, int r, int b, int AEW, int AEH) {
  std::vector<Span> spans;
  l = clamp_coord(l), t = clamp_coord(t), r = clamp_coord(r), b = clamp_coord(b);
  int w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return spans;
  // The row window converted to rows relative to the top of the box, so hidden rows cost nothing.
  int j0 = std::max(0, RowWindow::First() - t), j1 = std::min(h, RowWindow::Last() - t);
  AEW = std::clamp(AEW, 0, w);
  AEH = std::clamp(AEH, 0, h);
  double a = AEW / 2.0, bb = AEH / 2.0;
  if (j1 <= j0) return spans;
  spans.reserve(std::size_t(j1 - j0));
  for (int j = j0; j < j1; ++j) {
    // distance of the row centre from the nearer horizontal edge
    double yc = std::min(j + 0.5, h - j - 0.5);
    int inset = 0;
    if (AEW > 0 && AEH > 0 && yc < bb) {
      double dy = (bb - yc) / bb;
      double dx = a * std::sqrt(std::max(0.0, 1 - dy * dy));
      // The smallest inset whose pixel centre, inset + 0.5, lies on or inside the ellipse; 1e-9
      // absorbs rounding error. In a 4 x 4 circle, row 0 has yc 0.5, dy 0.75 and dx about 1.32,
      // giving ceil(0.18) = 1, while row 1 gives 0. The rows are 2, 4, 4 and 2 pixels wide.
      inset = int(std::ceil(a - dx - 0.5 - 1e-9));
      if (inset < 0) inset = 0;
    }
    if (w - 2 * inset > 0) spans.push_back({t + j, l + inset, r - inset});
  }
  return spans;
}

// Expects one span per row in ascending Y, since neighbours are looked up only at i - 1 and i + 1.
// The two results do not overlap and together cover the shape.
void split_outline(const std::vector<Span>& ASpans, Region& AOutline, Region& AInterior) {
  std::vector<std::array<int, 3>> outline, interior;
  for (std::size_t i = 0; i < ASpans.size(); ++i) {
    const Span& s = ASpans[i];
    int in1 = s.X1 + 1, in2 = s.X2 - 1;
    bool hasUp = i > 0 && ASpans[i - 1].Y == s.Y - 1;
    bool hasDown = i + 1 < ASpans.size() && ASpans[i + 1].Y == s.Y + 1;
    if (!hasUp || !hasDown) {
      in2 = in1; // an edge row is all outline
    } else {
      // A pixel is interior only if the pixels left, right, above and below it are all in the
      // shape. For rows [1,3), [0,4), [0,4), [1,3), the second row has the interior [1,3) and
      // outline pixels 0 and 3.
      in1 = std::max({in1, ASpans[i - 1].X1, ASpans[i + 1].X1});
      in2 = std::min({in2, ASpans[i - 1].X2, ASpans[i + 1].X2});
    }
    if (in2 > in1) {
      outline.push_back({s.Y, s.X1, in1});
      outline.push_back({s.Y, in2, s.X2});
      interior.push_back({s.Y, in1, in2});
    } else {
      outline.push_back({s.Y, s.X1, s.X2});
    }
  }
  AOutline = Region::FromSpans(outline);
  AInterior = Region::FromSpans(interior);
}

void line_pixels(int x0, int y0, int x1, int y1, bool ALast, const std::function<void(int, int)>& APlot, long AFrom,
                 long ATo) {
  long dx = std::labs(long(x1) - x0), dy = std::labs(long(y1) - y0);
  int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  long n = std::max(dx, dy);
  // Start and end coincide: the only pixel is the last one, and the divisions below would have a
  // zero divisor.
  if (n == 0) {
    if (ALast) APlot(x0, y0);
    return;
  }
  // Minor coordinate rounded to nearest, ties toward the start point.
  long count = n + (ALast ? 1 : 0);
  if (ATo < 0 || ATo > count) ATo = count;
  for (long i = std::max(0L, AFrom); i < ATo; ++i) {
    if (dx >= dy) {
      // Integer rounding with halves going down, as the - 1 keeps an exact half below the next
      // whole number. For dx = 4 and dy = 2, steps 0 to 4 give m = 0, 0, 1, 1, 2.
      long m = (2 * i * dy + dx - 1) / (2 * dx);
      APlot(int(x0 + sx * i), int(y0 + sy * m));
    } else {
      long m = (2 * i * dx + dy - 1) / (2 * dy);
      APlot(int(x0 + sx * m), int(y0 + sy * i));
    }
  }
}

std::vector<PointF> ellipse_points(double l, double t, double r, double b, double A1, double ASweep) {
  double cx = (l + r) / 2, cy = (t + b) / 2, a = (r - l) / 2, bb = (b - t) / 2;
  double perimeter = std::min(4096.0, std::max(16.0, (a + bb) * 2));
  // About one step per unit of (a + bb) * 2 for a full turn, less for a shorter sweep, but at
  // least 8. A full 100 x 50 ellipse gets 150 steps.
  int steps = std::max(8, int(std::ceil(std::fabs(ASweep) / (2 * M_PI) * perimeter)));
  std::vector<PointF> pts;
  pts.reserve(std::size_t(steps) + 1);
  // Both ends of the sweep are included, so steps + 1 points come out and a full turn ends where
  // it began. The sine is subtracted because y grows downwards.
  for (int i = 0; i <= steps; ++i) {
    double ang = A1 + ASweep * i / steps;
    pts.push_back({cx + a * std::cos(ang), cy - bb * std::sin(ang)});
  }
  return pts;
}

std::vector<PointF> flatten_beziers(const std::vector<PointF>& P) {
  std::vector<PointF> out;
  if (P.empty()) return out;
  out.push_back(P[0]);
  // Segments share end points, so P[i - 1] is the end of the previous one. Trailing points that do
  // not complete a segment are ignored.
  for (std::size_t i = 1; i + 2 < P.size(); i += 3) {
    PointF p0 = P[i - 1], p1 = P[i], p2 = P[i + 1], p3 = P[i + 2];
    double len = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                 std::hypot(p3.x - p2.x, p3.y - p2.y);
    // The control polygon is at least as long as the curve, so half its length bounds the steps to
    // roughly two pixels each. A length of 40 gives 20 steps.
    int steps = std::clamp(int(len / 2), 4, 256);
    // Starts at 1 because p0 is already in the output. The last step has u = 1 and lands on p3.
    for (int s = 1; s <= steps; ++s) {
      double u = double(s) / steps, v = 1 - u;
      double x = v * v * v * p0.x + 3 * v * v * u * p1.x + 3 * v * u * u * p2.x + u * u * u * p3.x;
      double y = v * v * v * p0.y + 3 * v * v * u * p1.y + 3 * v * u * u * p2.y + u * u * u * p3.y;
      out.push_back({x, y});
    }
  }
  return out;
}

} // namespace kx::gdi::detail
