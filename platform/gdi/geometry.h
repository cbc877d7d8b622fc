#pragma once
// Scan conversion: which pixels a polygon, a rounded box or a line covers. A shape's right and
// bottom edges are exclusive.

#include <functional>
#include <vector>

#include "platform/gdi/internal.h"

namespace kx::gdi::detail {

struct PointF {
  double x, y;
};

// One row of a shape: pixels [X1, X2) of row Y.
struct Span {
  int Y, X1, X2;
};

// Polygons, ALTERNATE or WINDING, whose vertices address pixels as the pen does: pixel (x, y) is
// inside when the point (x, y) is, so a one-pixel outline through the same vertices closes the
// fill without a gap and covers the right and bottom boundary the fill leaves out.
Region polygon_region(const std::vector<std::vector<PointF>>& APolygons, int AMode);
// Polygons with vertices in pixel-corner coordinates, sampled at pixel centres: areas built around
// pixel centres, such as a wide pen's stroke.
Region polygon_region_centres(const std::vector<std::vector<PointF>>& APolygons, int AMode);
// The rows of a box [l, r) x [t, b) with corners rounded by an ellipse of AEW x AEH pixels
// (an ellipse when those equal the box size). Rows are symmetric in both directions.
std::vector<Span> rounded_box_spans(int l, int t, int r, int b, int AEW, int AEH);
Region spans_region(const std::vector<Span>& ASpans);
// Splits a convex shape's rows into its one-pixel outline and its interior.
void split_outline(const std::vector<Span>& ASpans, Region& AOutline, Region& AInterior);
// Pixels of a one-pixel line from (x0, y0) to (x1, y1), the last one only when asked.
// Only the steps [AFrom, ATo) along the longer axis are produced when given.
void line_pixels(int x0, int y0, int x1, int y1, bool ALast, const std::function<void(int, int)>& APlot,
                 long AFrom = 0, long ATo = -1);
// The points of an ellipse in box [l, r) x [t, b) as a closed polygon in pixel-corner
// coordinates, or of its arc from angle A1 counter-clockwise over ASweep (radians).
std::vector<PointF> ellipse_points(double l, double t, double r, double b, double A1, double ASweep);
// The flattened points of cubic Bézier segments (p0, then 3 points per segment).
std::vector<PointF> flatten_beziers(const std::vector<PointF>& APoints);

} // namespace kx::gdi::detail
