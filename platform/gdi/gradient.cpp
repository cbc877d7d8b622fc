// GradientFill: horizontal and vertical rectangles and Gouraud-shaded triangles.

#include <algorithm>
#include <cmath>

#include "platform/gdi/geometry.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;

namespace {

// Takes red, green, blue and alpha in the 16-bit range and keeps the high byte of each, packed
// with alpha on top. The clamp catches interpolated values that rounding pushed slightly outside
// the range.
std::uint32_t vertex_pixel(const double c[4]) {
  auto b = [](double v) { return std::uint32_t(std::clamp(v, 0.0, 65535.0)) >> 8; };
  return (b(c[3]) << 24) | (b(c[0]) << 16) | (b(c[1]) << 8) | b(c[2]);
}

void fill_rect(Target& ATarget, const TRIVERTEX& a, const TRIVERTEX& b, POINT pa, POINT pb, bool AVertical) {
  int l = std::min(pa.x, pb.x), r = std::max(pa.x, pb.x), t = std::min(pa.y, pb.y), bt = std::max(pa.y, pb.y);
  // Also keeps n below from being zero. If both indices name the same vertex the rectangle is
  // empty and ends here, so the address comparison below sees two different vertices.
  if (r <= l || bt <= t) return;
  // The colours belong to the corners as given: the left (top) colour is the upper-left vertex's
  // unless the vertices were given the other way round.
  const TRIVERTEX& first = AVertical ? (pa.y <= pb.y ? a : b) : (pa.x <= pb.x ? a : b);
  const TRIVERTEX& last = &first == &a ? b : a;
  int n = AVertical ? bt - t : r - l;
  Region area(l + ATarget.OffsetX(), t + ATarget.OffsetY(), r + ATarget.OffsetX(), bt + ATarget.OffsetY());
  area.Intersect(ATarget.Clip());
  int count = 0;
  const pixman_box32_t* boxes = area.Boxes(count);
  if (count) ATarget.MarkWritten();
  // Linear between the two colours, with i from 0 to n - 1, so the far colour itself is approached
  // but not reached. Red from 0 to 0xFF00 over 4 pixels gives 0, 63, 127 and 191.
  auto colour = [&](int i) {
    double c[4] = {double(first.Red) + double(last.Red - first.Red) * i / n,
                   double(first.Green) + double(last.Green - first.Green) * i / n,
                   double(first.Blue) + double(last.Blue - first.Blue) * i / n,
                   double(first.Alpha) + double(last.Alpha - first.Alpha) * i / n};
    return vertex_pixel(c);
  };
  for (int k = 0; k < count; ++k) {
    const auto& box = boxes[k];
    for (int y = box.y1; y < box.y2; ++y) {
      std::uint32_t* row = ATarget.Pixels().Row(y);
      if (AVertical) {
        // A row has one colour here. The index counts from the rectangle's own top and not from
        // the clipped box, so a partly clipped fill shows the same colours as a full one.
        std::fill(row + box.x1, row + box.x2, colour(y - ATarget.OffsetY() - t));
      } else {
        for (int x = box.x1; x < box.x2; ++x) row[x] = colour(x - ATarget.OffsetX() - l);
      }
    }
  }
}

void fill_triangle(Target& ATarget, const TRIVERTEX* v[3], const POINT p[3]) {
  double x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y, x2 = p[2].x, y2 = p[2].y;
  // Twice the signed area. Zero means the corners lie on one line, which covers nothing and would
  // divide by zero below; either sign works, since the weights are divided by it.
  double det = (y1 - y2) * (x0 - x2) + (x2 - x1) * (y0 - y2);
  if (det == 0) return;
  Region area = polygon_region_centres({{{x0, y0}, {x1, y1}, {x2, y2}}}, ALTERNATE);
  // Moved only after scan conversion, as the row window used there counts device rows while the
  // clip region is in surface coordinates.
  area.Translate(ATarget.OffsetX(), ATarget.OffsetY());
  area.Intersect(ATarget.Clip());
  int count = 0;
  const pixman_box32_t* boxes = area.Boxes(count);
  if (count) ATarget.MarkWritten();
  for (int k = 0; k < count; ++k) {
    const auto& box = boxes[k];
    for (int y = box.y1; y < box.y2; ++y) {
      std::uint32_t* row = ATarget.Pixels().Row(y);
      for (int x = box.x1; x < box.x2; ++x) {
        // Back to device coordinates at the pixel centre, the same point polygon_region_centres
        // tested, so the weights fall within the triangle apart from rounding.
        double px = x - ATarget.OffsetX() + 0.5, py = y - ATarget.OffsetY() + 0.5;
        // Barycentric weights: w0 is 1 at p[0] and 0 along the opposite edge. For corners (0,0),
        // (4,0), (0,4), det is 16 and pixel (0,0) gets 0.75, 0.125 and 0.125.
        double w0 = ((y1 - y2) * (px - x2) + (x2 - x1) * (py - y2)) / det;
        double w1 = ((y2 - y0) * (px - x2) + (x0 - x2) * (py - y2)) / det;
        double w2 = 1 - w0 - w1;
        double c[4] = {w0 * v[0]->Red + w1 * v[1]->Red + w2 * v[2]->Red,
                       w0 * v[0]->Green + w1 * v[1]->Green + w2 * v[2]->Green,
                       w0 * v[0]->Blue + w1 * v[1]->Blue + w2 * v[2]->Blue,
                       w0 * v[0]->Alpha + w1 * v[1]->Alpha + w2 * v[2]->Alpha};
        row[x] = vertex_pixel(c);
      }
    }
  }
}

} // namespace

BOOL GradientFill(HDC hdc, TRIVERTEX* pVertex, ULONG nVertex, void* pMesh, ULONG nMesh, ULONG ulMode) {
  auto dc = find_dc(hdc);
  if (!dc || !pVertex || !pMesh || ulMode > GRADIENT_FILL_TRIANGLE) return FALSE;
  // One target serves the whole mesh, so a DIB section that needs converting is brought in and
  // written back once. It is declared after dc and therefore ends before that reference is
  // released.
  Target target(*dc);
  // A DC with nothing to draw on counts as success.
  if (!target.Valid()) return TRUE;
  // Reads pVertex unchecked, so it may be called only after the index has been compared with
  // nVertex.
  auto point = [&](ULONG i) { return lp_to_dp(dc->State, {pVertex[i].x, pVertex[i].y}); };
  if (ulMode == GRADIENT_FILL_TRIANGLE) {
    const auto* tris = static_cast<const GRADIENT_TRIANGLE*>(pMesh);
    for (ULONG i = 0; i < nMesh; ++i) {
      ULONG a = tris[i].Vertex1, b = tris[i].Vertex2, c = tris[i].Vertex3;
      // Checked element by element while drawing: a bad index stops the call with FALSE, but the
      // triangles before it have been drawn.
      if (a >= nVertex || b >= nVertex || c >= nVertex) return FALSE;
      const TRIVERTEX* v[3] = {&pVertex[a], &pVertex[b], &pVertex[c]};
      POINT p[3] = {point(a), point(b), point(c)};
      fill_triangle(target, v, p);
    }
    return TRUE;
  }
  const auto* rects = static_cast<const GRADIENT_RECT*>(pMesh);
  for (ULONG i = 0; i < nMesh; ++i) {
    ULONG a = rects[i].UpperLeft, b = rects[i].LowerRight;
    // As with triangles, earlier rectangles remain drawn when a later index is out of range.
    if (a >= nVertex || b >= nVertex) return FALSE;
    fill_rect(target, pVertex[a], pVertex[b], point(a), point(b), ulMode == GRADIENT_FILL_RECT_V);
  }
  return TRUE;
}
