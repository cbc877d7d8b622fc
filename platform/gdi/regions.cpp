// Regions: creation from rectangles, rounded rectangles, ellipses and polygons, combination,
// queries, region data, and painting a region on a DC.

#include <algorithm>
#include <cstring>

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

// Creates, combines, queries and paints regions held behind HRGN handles. A creator builds a
// Region and this function puts it in the object table; the other functions find it again by its
// handle. Changes are made inside the table's object, so a handle stays the same when its area is
// replaced. Regions are kept in the coordinates they were given in, and the painters map them with
// the DC's current state just before paint_device_region.
HRGN add_region(Region ARegion) {
  auto obj = std::make_shared<RegionObject>();
  obj->Rgn = std::move(ARegion);
  return to_handle<HRGN>(add_object(obj));
}

// A region given in logical coordinates, in device coordinates.
Region region_to_device(const DCState& AState, const Region& ARegion) {
  Transform t = logical_to_device(AState);
  // A plain shift keeps the shape of the region, so the whole of it moves at once. Any other
  // transform goes box by box below.
  if (t.Translation) {
    Region r = ARegion;
    r.Translate(t.Tx, t.Ty);
    return r;
  }
  Region out;
  int n = 0;
  const pixman_box32_t* b = ARegion.Boxes(n);
  // Each box is mapped on its own and united with the rest, so boxes that overlap after mapping
  // still count once.
  for (int i = 0; i < n; ++i) {
    RECT d = lp_to_dp_rect(AState, RECT{b[i].x1, b[i].y1, b[i].x2, b[i].y2});
    out.UniteRect(d.left, d.top, d.right, d.bottom);
  }
  return out;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  // The corners may come in any order: (10, 10, 0, 0) makes the same region as (0, 0, 10, 10).
  return add_region(Region(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  // The absolute value is taken in long long because that of the lowest int does not fit an int;
  // the cap then makes the cast back exact.
  w = int(std::min<long long>(std::llabs(w), kCoordLimit));
  h = int(std::min<long long>(std::llabs(h), kCoordLimit));
  // A corner ellipse less than 2 wide or high has no curve to draw, so the region is a plain
  // rectangle.
  if (w < 2 || h < 2) return CreateRectRgn(l, t, r, b);
  std::vector<Span> spans = rounded_box_spans(l, t, r, b, w, h);
  // The corner curve starts a pixel in from each corner, so even the smallest ellipse (2 x 2,
  // whose disc would still cover the corner pixels' centres) cuts the four corner pixels.
  for (Span* s : {spans.empty() ? nullptr : &spans.front(), spans.empty() ? nullptr : &spans.back()})
    if (s != nullptr && (s->Y == t || s->Y == b - 1) && s->X1 == l && s->X2 == r && r - l > 2) {
      // Only a top or bottom row that still has its full width is trimmed, and a width over 2
      // leaves at least one pixel. In a region one row high, front and back are the same span;
      // after the first trim X1 no longer equals l, so it is not cut twice.
      ++s->X1;
      --s->X2;
    }
  return add_region(spans_region(spans));
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  // Corner ellipses as large as the whole box leave no straight sides, which makes the rounded box
  // an ellipse.
  return add_region(spans_region(rounded_box_spans(l, t, r, b, r - l, b - t)));
}

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  if (!lprect) return nullptr;
  return CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

HRGN CreatePolyPolygonRgn(const POINT* pptl, const INT* pc, int cPoly, int iMode) {
  if (!pptl || !pc || cPoly <= 0 || (iMode != ALTERNATE && iMode != WINDING)) return nullptr;
  std::vector<std::vector<PointF>> polys;
  const POINT* p = pptl;
  for (int i = 0; i < cPoly; ++i) {
    // One negative count rejects the whole call; nothing has been added to the object table by
    // then.
    if (pc[i] < 0) return nullptr;
    std::vector<PointF> poly;
    for (int k = 0; k < pc[i]; ++k) poly.push_back({double(p[k].x), double(p[k].y)});
    // The points of all polygons lie one after another: counts of 3 and 4 use points 0 to 2, then
    // 3 to 6.
    p += pc[i];
    polys.push_back(std::move(poly));
  }
  return add_region(polygon_region(polys, iMode));
}

HRGN CreatePolygonRgn(const POINT* pptl, int cPoint, int iMode) {
  if (cPoint < 0) return nullptr;
  // A single polygon is a count array with one entry, here the parameter itself.
  return CreatePolyPolygonRgn(pptl, &cPoint, 1, iMode);
}

HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData) {
  if (!lpData || lpData->rdh.iType != RDH_RECTANGLES || lpData->rdh.dwSize < sizeof(RGNDATAHEADER)) return nullptr;
  if (nCount && nCount < lpData->rdh.dwSize + lpData->rdh.nCount * sizeof(RECT)) return nullptr;
  // The rectangles start dwSize bytes in, so a header longer than RGNDATAHEADER is stepped over.
  const auto* rects = reinterpret_cast<const RECT*>(reinterpret_cast<const char*>(lpData) + lpData->rdh.dwSize);
  bool identity = !lpx || (lpx->eM11 == 1 && lpx->eM12 == 0 && lpx->eM21 == 0 && lpx->eM22 == 1);
  Region out;
  for (DWORD i = 0; i < lpData->rdh.nCount; ++i) {
    RECT r;
    // Copied out bytewise, as a larger header may leave the rectangles unaligned for RECT.
    std::memcpy(&r, rects + i, sizeof r);
    if (identity) {
      // Without scaling or rotation the offset is cut to whole units, 1.9 to 1, and the rectangles
      // stay exact without going through the polygon code.
      int dx = lpx ? int(lpx->eDx) : 0, dy = lpx ? int(lpx->eDy) : 0;
      out.UniteRect(std::min(r.left, r.right) + dx, std::min(r.top, r.bottom) + dy, std::max(r.left, r.right) + dx,
                    std::max(r.top, r.bottom) + dy);
      continue;
    }
    // Maps a corner in doubles. Rotation or shear turns a rectangle into a general four-sided
    // shape, so all four corners are mapped and filled as a polygon.
    auto map = [&](double x, double y) {
      return PointF{x * lpx->eM11 + y * lpx->eM21 + lpx->eDx, x * lpx->eM12 + y * lpx->eM22 + lpx->eDy};
    };
    // A rectangle of a region is an area of whole pixels, not an outline through pixels: mapped,
    // it keeps the pixels whose centres it covers.
    std::vector<std::vector<PointF>> poly{{map(r.left, r.top), map(r.right, r.top), map(r.right, r.bottom),
                                           map(r.left, r.bottom)}};
    out.Unite(polygon_region_centres(poly, WINDING));
  }
  return add_region(std::move(out));
}

DWORD GetRegionData(HRGN hrgn, DWORD nCount, RGNDATA* lpRgnData) {
  auto rgn = find_region(hrgn);
  if (!rgn) return 0;
  int n = 0;
  const pixman_box32_t* boxes = rgn->Rgn.Boxes(n);
  // The header plus one RECT per box. A null buffer asks for this size, so a caller can call once
  // to learn it and again to fetch the data; a buffer that is too small gets nothing written and 0
  // returned.
  DWORD size = DWORD(sizeof(RGNDATAHEADER) + std::size_t(n) * sizeof(RECT));
  if (!lpRgnData) return size;
  if (nCount < size) return 0;
  lpRgnData->rdh.dwSize = sizeof(RGNDATAHEADER);
  lpRgnData->rdh.iType = RDH_RECTANGLES;
  lpRgnData->rdh.nCount = DWORD(n);
  lpRgnData->rdh.nRgnSize = DWORD(std::size_t(n) * sizeof(RECT));
  lpRgnData->rdh.rcBound = rgn->Rgn.Extents();
  auto* out = reinterpret_cast<char*>(lpRgnData) + sizeof(RGNDATAHEADER);
  for (int i = 0; i < n; ++i) {
    RECT r{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    std::memcpy(out + std::size_t(i) * sizeof(RECT), &r, sizeof r);
  }
  return size;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  auto dst = find_region(hrgnDst);
  auto a = find_region(hrgnSrc1);
  if (!dst || !a || iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  // A copy needs only the first source, so the second handle is not looked up and may be null.
  if (iMode == RGN_COPY) {
    Region copy = a->Rgn;
    dst->Rgn = std::move(copy);
    return dst->Rgn.Kind();
  }
  auto b = find_region(hrgnSrc2);
  if (!b) return ERROR;
  // The result is built in a local and stored last, so the destination may be the same region as
  // either source. The order of the sources matters for RGN_DIFF, which takes the second from the
  // first.
  Region r = a->Rgn;
  switch (iMode) {
  case RGN_AND: r.Intersect(b->Rgn); break;
  case RGN_OR: r.Unite(b->Rgn); break;
  case RGN_XOR: r.Xor(b->Rgn); break;
  case RGN_DIFF: r.Subtract(b->Rgn); break;
  default: break;
  }
  dst->Rgn = std::move(r);
  return dst->Rgn.Kind();
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  auto a = find_region(hrgn1), b = find_region(hrgn2);
  if (!a || !b) return ERROR;
  // Two empty regions are equal wherever they came from, so this is settled before their data is
  // compared.
  if (a->Rgn.Empty() && b->Rgn.Empty()) return TRUE;
  return a->Rgn.Equals(b->Rgn) ? TRUE : FALSE;
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  auto rgn = find_region(hrgn);
  if (!rgn) return ERROR;
  rgn->Rgn.Translate(x, y);
  return rgn->Rgn.Kind();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  auto rgn = find_region(hrgn);
  return rgn && rgn->Rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  auto rgn = find_region(hrgn);
  if (!rgn || !lprect) return FALSE;
  Region r(std::min(lprect->left, lprect->right), std::min(lprect->top, lprect->bottom),
           std::max(lprect->left, lprect->right), std::max(lprect->top, lprect->bottom));
  // Cuts down the local rectangle, not the region. One shared pixel is enough for TRUE.
  r.Intersect(rgn->Rgn);
  return r.Empty() ? FALSE : TRUE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
  auto rgn = find_region(hrgn);
  if (!rgn || !lprc) return ERROR;
  *lprc = rgn->Rgn.Extents();
  return rgn->Rgn.Kind();
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  auto rgn = find_region(hrgn);
  if (!rgn) return FALSE;
  // Replaces the area inside the existing object, so the handle stays valid for its holders.
  rgn->Rgn = Region(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
  return TRUE;
}

namespace {

// Shared by FillRgn and PaintRgn. A null ABrush means the DC's own brush; if that one is a null
// brush, nothing is painted and the call still succeeds.
BOOL paint_rgn(HDC hdc, HRGN hrgn, const BrushObject* ABrush, std::uint8_t ARop) {
  auto dc = find_dc(hdc);
  auto rgn = find_region(hrgn);
  if (!dc || !rgn) return FALSE;
  Target target(*dc);
  Pattern pattern;
  if (!brush_pattern(*dc, ABrush, target, pattern)) return TRUE;
  paint_device_region(target, region_to_device(dc->State, rgn->Rgn), pattern, ARop);
  return TRUE;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
  // Only a handle is accepted here; a system colour index plus one, which FillRect takes, is not
  // translated.
  auto brush = find_brush(hbr);
  if (!brush) return FALSE;
  return paint_rgn(hdc, hrgn, brush.get(), 0xF0);
}

BOOL PaintRgn(HDC hdc, HRGN hrgn) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  // Uses the DC's brush and raster operation, where FillRgn overwrites with its brush whatever the
  // DC's operation is.
  return paint_rgn(hdc, hrgn, nullptr, rop2_to_rop3(dc->State.ROP2));
}

BOOL InvertRgn(HDC hdc, HRGN hrgn) {
  auto dc = find_dc(hdc);
  auto rgn = find_region(hrgn);
  if (!dc || !rgn) return FALSE;
  Target target(*dc);
  // Code 0x55 reads no pattern, so a default one will do and the DC's brush has no say.
  paint_device_region(target, region_to_device(dc->State, rgn->Rgn), Pattern(), 0x55);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int w, int h) {
  auto dc = find_dc(hdc);
  auto rgn = find_region(hrgn);
  auto brush = find_brush(hbr);
  if (!dc || !rgn || !brush) return FALSE;
  // Past the region's own size the inner part is empty anyway.
  RECT ext = rgn->Rgn.Extents();
  // Negative widths count as positive, and the cap bounds the number of erosion steps below.
  w = int(std::min<long long>(std::llabs(w), ext.right - ext.left));
  h = int(std::min<long long>(std::llabs(h), ext.bottom - ext.top));
  // The frame is what a region loses when shrunk by w across and h down.
  // Shrinking by a radius r: E(r + s) = E(r) and E(r) moved by +-s, for s up to r; so the radius
  // can double each step instead of growing by one.
  auto erode = [](Region ARegion, int ARadius, bool AHorizontal) {
    int done = 0;
    while (done < ARadius) {
      // The step is at most the radius already done, as the doubling requires. A radius of 5 takes
      // steps of 1, 1, 2 and 1.
      int step = std::min(std::max(done, 1), ARadius - done);
      // Both shifted copies are taken before the first intersection; a copy of the already cut
      // region would take away too much.
      Region a = ARegion, b = ARegion;
      a.Translate(AHorizontal ? step : 0, AHorizontal ? 0 : step);
      b.Translate(AHorizontal ? -step : 0, AHorizontal ? 0 : -step);
      ARegion.Intersect(a);
      ARegion.Intersect(b);
      done += step;
    }
    return ARegion;
  };
  // Shrinking across and then down leaves the pixels whose whole surrounding box lies in the
  // region: a 10 x 10 square with w 1 and h 2 keeps (1, 2) to (9, 8). The edges of holes get a
  // frame as well.
  Region inner = erode(erode(rgn->Rgn, w, true), h, false);
  Region frame = rgn->Rgn;
  // The frame lies wholly inside the region, and its widths are in logical units because the
  // mapping comes later.
  frame.Subtract(inner);
  Target target(*dc);
  Pattern pattern;
  if (!brush_pattern(*dc, brush.get(), target, pattern)) return TRUE;
  paint_device_region(target, region_to_device(dc->State, frame), pattern, 0xF0);
  return TRUE;
}

namespace kx::gdi {

// Lends the object's own data, not a copy, so later changes through the handle affect it. An
// unknown handle gives null.
const pixman_region32_t* RegionData(HRGN ARegion) {
  auto rgn = find_region(ARegion);
  // The object stays in the table while the handle lives, so the data outlives this call.
  return rgn ? rgn->Rgn.Data() : nullptr;
}

// The way back from RegionData: the pixman data becomes a new object with a handle of its own.
HRGN CreateRegionFromData(const pixman_region32_t* AData) { return add_region(Region(AData)); }

} // namespace kx::gdi
