// Rectangle arithmetic and the window manager's rectangle painters (fills, frames, inversion,
// focus rectangles).

#include <algorithm>

#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"

using namespace kx::gdi::detail;

// Computes with RECT values and paints rectangles on a DC. Intersection, union and subtraction
// treat a rectangle with no width or height as empty, and write 0, 0, 0, 0 and return FALSE when
// nothing is left. The painters build a Region in logical coordinates, map it to device
// coordinates with the DC's state and hand it to paint_device_region with a pattern and a ternary
// code. The code decides whether the pattern replaces, inverts or is combined with the
// destination.
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (!lprc) return FALSE;
  *lprc = {xLeft, yTop, xRight, yBottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) { return SetRect(lprc, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (!lprcDst || !lprcSrc) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  lprc->left += dx;
  lprc->right += dx;
  lprc->top += dy;
  lprc->bottom += dy;
  return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (!lprc) return FALSE;
  lprc->left -= dx;
  lprc->right += dx;
  lprc->top -= dy;
  lprc->bottom += dy;
  return TRUE;
}

// A null pointer and reversed edges count as empty too, so the functions below need no separate
// test for them.
BOOL IsRectEmpty(const RECT* lprc) { return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top; }

BOOL IntersectRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
  if (!lprcDst || !a || !b) return FALSE;
  // The larger left and top with the smaller right and bottom: {0, 0, 10, 10} and {5, 5, 20, 20}
  // give {5, 5, 10, 10}. Disjoint inputs give reversed edges, which the empty test catches.
  // Working in a local lets the destination be one of the inputs.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(a) || IsRectEmpty(b) || IsRectEmpty(&r)) {
    *lprcDst = {0, 0, 0, 0};
    return FALSE;
  }
  *lprcDst = r;
  return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
  if (!lprcDst || !a || !b) return FALSE;
  bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
  if (ea && eb) {
    *lprcDst = {0, 0, 0, 0};
    return FALSE;
  }
  // An empty input is left out instead of merged, since its coordinates would still stretch the
  // result: {0, 0, 0, 0} would pull the union to the origin.
  if (ea) *lprcDst = *b;
  else if (eb) *lprcDst = *a;
  else
    *lprcDst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT lprcDst, const RECT* a, const RECT* b) {
  if (!lprcDst || !a || !b) return FALSE;
  if (IsRectEmpty(a)) {
    *lprcDst = {0, 0, 0, 0};
    return FALSE;
  }
  RECT r = *a, cut;
  // Only a cut across the whole width or height of the first rectangle takes anything away.
  if (IntersectRect(&cut, a, b)) {
    // With the full width cut, a band at the top or bottom comes off: {0, 0, 10, 10} less {0, 0,
    // 10, 4} leaves {0, 4, 10, 10}. A band in the middle changes nothing, as the rest would be two
    // rectangles. A complete cover moves top down to bottom, and the empty test below reports it.
    if (cut.left == a->left && cut.right == a->right) {
      if (cut.top == a->top) r.top = cut.bottom;
      else if (cut.bottom == a->bottom) r.bottom = cut.top;
    } else if (cut.top == a->top && cut.bottom == a->bottom) {
      if (cut.left == a->left) r.left = cut.right;
      else if (cut.right == a->right) r.right = cut.left;
    }
  }
  if (IsRectEmpty(&r)) {
    *lprcDst = {0, 0, 0, 0};
    return FALSE;
  }
  *lprcDst = r;
  return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) { return a && b && *a == *b; }

// Left and top are inside, right and bottom outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
BOOL PtInRect(const RECT* lprc, POINT pt) {
  return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

namespace {

// A brush argument: a handle, or a system colour index plus one.
std::shared_ptr<BrushObject> user_brush(HBRUSH hbr) {
  std::uintptr_t n = reinterpret_cast<std::uintptr_t>(hbr);
  // Small values are colour indices, so 6 selects index 5. Zero falls through to find_brush,
  // because the plus one keeps index 0 apart from a null handle.
  if (n >= 1 && n <= std::uintptr_t(kSysColorCount)) return find_brush(GetSysColorBrush(int(n - 1)));
  return find_brush(hbr);
}

int paint_logical_region(HDC hDC, const Region& ALogical, const BrushObject* ABrush, std::uint8_t ARop,
                         const Pattern* APattern = nullptr) {
  auto dc = find_dc(hDC);
  if (!dc) return FALSE;
  Target target(*dc);
  Pattern pattern;
  // A pattern from the caller takes precedence and the brush is then not looked at. A null brush
  // paints nothing but still counts as success; only a missing DC fails.
  if (APattern) pattern = *APattern;
  else if (!brush_pattern(*dc, ABrush, target, pattern)) return TRUE;
  paint_device_region(target, region_to_device(dc->State, ALogical), pattern, ARop);
  return TRUE;
}

} // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  auto brush = user_brush(hbr);
  if (!lprc || !brush) return FALSE;
  return paint_logical_region(hDC, Region(*lprc), brush.get(), 0xF0);
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  auto brush = user_brush(hbr);
  if (!lprc || !brush) return FALSE;
  const RECT& r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Region frame(r);
  // The border is one logical unit wide, since it is cut out before the mapping: {0, 0, 10, 10}
  // loses {1, 1, 9, 9}. A scaling DC scales its thickness too.
  frame.Subtract(Region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
  return paint_logical_region(hDC, frame, brush.get(), 0xF0);
}

BOOL InvertRect(HDC hDC, const RECT* lprc) {
  if (!lprc) return FALSE;
  // Code 0x55 inverts the destination and reads no pattern, so this default one only keeps
  // paint_logical_region from asking for a brush.
  Pattern none;
  return paint_logical_region(hDC, Region(*lprc), nullptr, 0x55, &none) ? TRUE : FALSE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc) {
  auto dc = find_dc(hDC);
  if (!dc || !lprc) return FALSE;
  const RECT& r = *lprc;
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Region frame(r);
  frame.Subtract(Region(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
  Target target(*dc);
  // Every other pixel inverted, counted from the DC's device origin: drawing it twice erases it.
  Pattern dots;
  dots.Solid = false;
  dots.W = dots.H = 2;
  // A 2 x 2 checkerboard. Under 0x5A, which XORs pattern and destination, the 0x00FFFFFF cells
  // flip the three low bytes of a pixel and the 0 cells leave it as it is.
  dots.Tile = {0x00FFFFFF, 0, 0, 0x00FFFFFF};
  dots.OrgX = target.OffsetX();
  dots.OrgY = target.OffsetY();
  paint_device_region(target, region_to_device(dc->State, frame), dots, 0x5A);
  return TRUE;
}
