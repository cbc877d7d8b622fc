// DrawEdge: the classic 3-D borders in the system colours.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// Right and bottom are exclusive, so a one-pixel column runs from l to l + 1. Empty or inverted
// rectangles are dropped here, which lets the rings use up a tiny rectangle without the callers
// checking.
void fill(HDC hdc, int l, int t, int r, int b, int AColor) {
  RECT rc{l, t, r, b};
  if (r > l && b > t) FillRect(hdc, &rc, GetSysColorBrush(AColor));
}

// One border ring: left/top in one colour, right/bottom in the other, which wins the top-right
// and bottom-left corners.
void ring(HDC hdc, RECT& r, UINT flags, int ALeftTop, int ARightBottom) {
  if (flags & BF_LEFT) fill(hdc, r.left, r.top, r.left + 1, r.bottom, ALeftTop);
  if (flags & BF_TOP) fill(hdc, r.left, r.top, r.right, r.top + 1, ALeftTop);
  if (flags & BF_RIGHT) fill(hdc, r.right - 1, r.top, r.right, r.bottom, ARightBottom);
  if (flags & BF_BOTTOM) fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, ARightBottom);
  // The sides move in only after all four are painted, and only where a side was asked for. From
  // 0,0,10,10 with left and top alone, the next ring starts at 1,1,10,10.
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

void diagonal(HDC hdc, const RECT& r, UINT flags, int AColor) {
  // One line corner to corner; the flags name the end it runs to.
  int w = r.right - r.left, h = r.bottom - r.top, n = std::min(w, h);
  bool toRight = flags & BF_RIGHT, toTop = flags & BF_TOP;
  for (int i = 0; i < n; ++i) {
    // The line advances one pixel in both directions per step, for as many steps as the shorter
    // side has. In 0,0,4,4 with BF_TOP and BF_RIGHT it runs (0,3), (1,2), (2,1), (3,0).
    int x = toRight ? r.left + i : r.right - 1 - i;
    int y = toTop ? r.bottom - 1 - i : r.top + i;
    fill(hdc, x, y, x + 1, y + 1, AColor);
  }
}

} // namespace

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags) {
  if (!hdc || !qrc) return FALSE;
  RECT r = *qrc;
  UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
  // Colour indices start at 0, so -1 can mark a ring that is not drawn.
  int outerLT = -1, outerRB = -1, innerLT = -1, innerRB = -1;
  if (grfFlags & BF_MONO) {
    outerLT = outerRB = outer ? COLOR_WINDOWFRAME : -1;
    innerLT = innerRB = inner ? COLOR_WINDOW : -1;
  } else if (grfFlags & BF_FLAT) {
    outerLT = outerRB = outer ? COLOR_BTNSHADOW : -1;
    innerLT = innerRB = inner ? COLOR_BTNFACE : -1;
  } else {
    bool soft = grfFlags & BF_SOFT;
    if (outer & BDR_RAISEDOUTER) outerLT = soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, outerRB = COLOR_3DDKSHADOW;
    else if (outer & BDR_SUNKENOUTER) outerLT = soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, outerRB = COLOR_BTNHIGHLIGHT;
    if (inner & BDR_RAISEDINNER) innerLT = soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, innerRB = COLOR_BTNSHADOW;
    else if (inner & BDR_SUNKENINNER) innerLT = soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, innerRB = COLOR_3DLIGHT;
  }
  if (grfFlags & BF_DIAGONAL) {
    if (outerRB >= 0) diagonal(hdc, r, grfFlags, (grfFlags & BF_TOP) ? outerRB : outerLT);
    if (grfFlags & BF_ADJUST) *qrc = r;
    return TRUE;
  }
  // The outer ring shrinks r, so the inner one lands a pixel further in. With all four sides,
  // 0,0,20,20 ends as 2,2,18,18, which BF_MIDDLE fills and BF_ADJUST hands back.
  if (outerLT >= 0) ring(hdc, r, grfFlags, outerLT, outerRB);
  if (innerLT >= 0) ring(hdc, r, grfFlags, innerLT, innerRB);
  if (grfFlags & BF_MIDDLE)
    fill(hdc, r.left, r.top, r.right, r.bottom, (grfFlags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  if (grfFlags & BF_ADJUST) *qrc = r;
  return TRUE;
}
