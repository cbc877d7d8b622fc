// Paths: recording (while open the drawing calls add figures instead of drawing), filling,
// stroking, widening, and turning a path into a region or a clip.

#include <algorithm>

#include "platform/gdi/stroke.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;

namespace {

// The figures of a path; each knows whether it was closed.
struct Figure {
  std::vector<POINT> Points;
  bool Closed = false;
};

// Cuts the flat point and type arrays into figures, starting a new one at each PT_MOVETO. A path
// whose first point is no move still gets a figure, because out is empty then. Types MOVETO,
// LINETO, LINETO|CLOSE, MOVETO, LINETO give a closed figure of three points and an open one of
// two.
std::vector<Figure> figures(const PathData& APath) {
  std::vector<Figure> out;
  for (std::size_t i = 0; i < APath.Points.size(); ++i) {
    BYTE type = APath.Types[i];
    // The close flag shares the byte with the point type, so it is masked off before comparing.
    if ((type & ~PT_CLOSEFIGURE) == PT_MOVETO || out.empty()) out.push_back({});
    out.back().Points.push_back(APath.Points[i]);
    if (type & PT_CLOSEFIGURE) out.back().Closed = true;
  }
  return out;
}

// Closed is ignored here: an open figure contributes its points to the area just as a closed one
// does. AMode decides how overlapping figures combine.
Region path_region(const PathData& APath, int AMode) {
  std::vector<std::vector<PointF>> polys;
  for (const Figure& f : figures(APath)) {
    std::vector<PointF> poly;
    for (const POINT& p : f.Points) poly.push_back({double(p.x), double(p.y)});
    polys.push_back(std::move(poly));
  }
  return polygon_region(polys, AMode);
}

// The gate for all functions that consume a finished path. An unknown DC, a path still being
// recorded and no path at all give the same null.
std::shared_ptr<DCObject> closed_path_dc(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || dc->State.Path.Status != PathData::State::Closed) return nullptr;
  return dc;
}

void stroke_path(DCObject& ADC, Target& ATarget) {
  for (const Figure& f : figures(ADC.State.Path)) stroke_points(ADC, ATarget, f.Points, f.Closed, !f.Closed);
}

void fill_path(DCObject& ADC, Target& ATarget) {
  Pattern brush;
  // With no brush to paint with, nothing is filled, yet the callers still report success and drop
  // the path.
  if (brush_pattern(ADC, nullptr, ATarget, brush))
    paint_device_region(ATarget, path_region(ADC.State.Path, ADC.State.PolyFillMode), brush,
                        rop2_to_rop3(ADC.State.ROP2));
}

} // namespace

BOOL BeginPath(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // Starting over throws away whatever path the DC held, even one still open.
  dc->State.Path = PathData();
  dc->State.Path.Status = PathData::State::Open;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || dc->State.Path.Status != PathData::State::Open) return FALSE;
  dc->State.Path.Status = PathData::State::Closed;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  dc->State.Path = PathData();
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  auto dc = find_dc(hdc);
  if (!dc || dc->State.Path.Status != PathData::State::Open || dc->State.Path.Types.empty()) return FALSE;
  // The flag is added to the last point's type, so a PT_LINETO stays a line that also closes its
  // figure. An empty path has no such point and was refused above.
  dc->State.Path.Types.back() |= PT_CLOSEFIGURE;
  dc->State.Path.NewFigure = true;
  return TRUE;
}

BOOL FillPath(HDC hdc) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return FALSE;
  Target target(*dc);
  fill_path(*dc, target);
  dc->State.Path = PathData();
  return TRUE;
}

BOOL StrokePath(HDC hdc) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return FALSE;
  Target target(*dc);
  stroke_path(*dc, target);
  dc->State.Path = PathData();
  return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return FALSE;
  Target target(*dc);
  // Fill first: the outline then lies on top of the interior instead of being partly covered by
  // it.
  fill_path(*dc, target);
  stroke_path(*dc, target);
  dc->State.Path = PathData();
  return TRUE;
}

BOOL FlattenPath(HDC hdc) { return closed_path_dc(hdc) ? TRUE : FALSE; } // paths hold lines only

BOOL WidenPath(HDC hdc) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return FALSE;
  PenInfo pen = pen_info(*dc);
  // Failing here leaves the DC's path as it was, still closed and usable.
  if (pen.Null) return FALSE;
  // The area the pen covers, kept as one closed rectangle figure per band of the region.
  Region area;
  for (const Figure& f : figures(dc->State.Path)) {
    std::vector<PointF> pts;
    for (const POINT& p : f.Points) pts.push_back({double(p.x), double(p.y)});
    if (pen.Wide) {
      area.Unite(wide_stroke_region(pen, pts, f.Closed));
    } else {
      std::vector<std::array<int, 3>> rows;
      std::size_t n = f.Points.size();
      // A closed figure of 4 points has 4 segments, the last running from point 3 back to point 0
      // through the modulo below. An open one has 3. The test for n keeps an empty figure from
      // wrapping 0 - 1 to a huge count.
      std::size_t segments = f.Closed ? n : (n ? n - 1 : 0);
      for (std::size_t i = 0; i < segments; ++i) {
        POINT a = f.Points[i], b = f.Points[(i + 1) % n];
        // Each pixel becomes a span one wide, with its right end exclusive.
        line_pixels(a.x, a.y, b.x, b.y, true, [&](int x, int y) { rows.push_back({y, x, x + 1}); });
      }
      area.Unite(Region::FromSpans(rows));
    }
  }
  PathData widened;
  widened.Status = PathData::State::Closed;
  int count = 0;
  const pixman_box32_t* boxes = area.Boxes(count);
  for (int i = 0; i < count; ++i) {
    const auto& b = boxes[i];
    POINT corners[4] = {{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}};
    for (int k = 0; k < 4; ++k) {
      widened.Points.push_back(corners[k]);
      widened.Types.push_back(k == 0 ? PT_MOVETO : k == 3 ? BYTE(PT_LINETO | PT_CLOSEFIGURE) : PT_LINETO);
    }
  }
  // Replaced only now, since the loop above still reads the old figures. The new path stays
  // closed, so it can be filled or turned into a region next.
  dc->State.Path = std::move(widened);
  return TRUE;
}

HRGN PathToRegion(HDC hdc) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return nullptr;
  HRGN rgn = add_region(path_region(dc->State.Path, dc->State.PolyFillMode));
  dc->State.Path = PathData();
  return rgn;
}

BOOL SelectClipPath(HDC hdc, int mode) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return FALSE;
  HRGN rgn = add_region(path_region(dc->State.Path, dc->State.PolyFillMode));
  // The path is used up before the clip call, so it is gone even when that call fails.
  dc->State.Path = PathData();
  int result = ExtSelectClipRgn(hdc, rgn, mode);
  DeleteObject(rgn);
  return result != ERROR;
}

int GetPath(HDC hdc, LPPOINT apt, BYTE* aj, int cpt) {
  auto dc = closed_path_dc(hdc);
  if (!dc) return -1;
  const PathData& path = dc->State.Path;
  int n = int(path.Points.size());
  // A count of zero asks for the size needed; the buffers are not looked at. Unlike filling or
  // stroking, reading the path leaves it in place.
  if (cpt == 0) return n;
  if (cpt < n || !apt || !aj) return -1;
  for (int i = 0; i < n; ++i) {
    // The path holds device points, so callers get them back in the DC's current logical units.
    apt[i] = dp_to_lp(dc->State, path.Points[std::size_t(i)]);
    aj[i] = path.Types[std::size_t(i)];
  }
  return n;
}
