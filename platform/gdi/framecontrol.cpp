// DrawFrameControl: classic push buttons, check boxes, radio buttons, scroll arrows, size grips,
// caption buttons and menu marks, in the system colours.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"

using kx::gdi::detail::rounded_box_spans;
using kx::gdi::detail::Span;

namespace {

// Draws the classic controls out of small filled rectangles, mostly in system colours.
// DrawFrameControl picks a painter by type; the low byte of the state selects the kind, and the
// higher bits change its look. Painters for framed controls work from the outside in: DrawEdge
// shrinks the rectangle as it draws, the rest is filled, and the mark goes on last. Marks are
// patterns of '#' or discs plotted pixel by pixel, and inactive ones built as patterns are
// embossed in two passes.
void fill(HDC hdc, int l, int t, int r, int b, int AColor) {
  RECT rc{l, t, r, b};
  if (r > l && b > t) FillRect(hdc, &rc, GetSysColorBrush(AColor));
}

// Takes an exact colour where fill takes a system one, as masks need pure black and white. The
// brush is created here and so must be deleted here, even when the rectangle is empty and nothing
// is drawn; the system brushes used by fill are not the caller's to delete.
void fill_color(HDC hdc, int l, int t, int r, int b, COLORREF AColor) {
  RECT rc{l, t, r, b};
  HBRUSH brush = CreateSolidBrush(AColor);
  if (r > l && b > t) FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

void dot(HDC hdc, int x, int y, int AColor) { fill(hdc, x, y, x + 1, y + 1, AColor); }

// A glyph given as rows of '#', drawn at (x, y).
void glyph(HDC hdc, int x, int y, const std::vector<const char*>& ARows, int AColor) {
  // Each row ends at its zero byte, so rows must be terminated but need not be equally long. Any
  // character other than '#' leaves the pixel beneath untouched.
  for (std::size_t j = 0; j < ARows.size(); ++j)
    for (int i = 0; ARows[j][i]; ++i)
      if (ARows[j][i] == '#') dot(hdc, x + i, y + int(j), AColor);
}

// Inactive glyphs are embossed: highlight one pixel down-right, then shadow in place.
void glyph_state(HDC hdc, int x, int y, const std::vector<const char*>& ARows, UINT AState, int AColor) {
  if (AState & DFCS_INACTIVE) {
    // The two copies overlap, so the highlight has to go first; drawn last, it would cover parts
    // of the shadow glyph. AColor plays no part here.
    glyph(hdc, x + 1, y + 1, ARows, COLOR_BTNHIGHLIGHT);
    glyph(hdc, x, y, ARows, COLOR_BTNSHADOW);
  } else {
    glyph(hdc, x, y, ARows, AColor);
  }
}

// The checked look of pushed-in buttons: a checker of highlight and face.
void dither(HDC hdc, const RECT& r) {
  // The pattern follows the DC's coordinates rather than the rectangle's corner, so an even x + y
  // is highlight wherever the button stands, and adjoining areas line up.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) dot(hdc, x, y, ((x + y) & 1) ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT);
}

// Draws the border and the background, and leaves r as the interior. Callers use that shrunken r
// to place a glyph or to hand it back.
void button_frame(HDC hdc, RECT& r, UINT state) {
  UINT flags = BF_RECT | BF_ADJUST;
  // Mono wins when both mono and flat are set.
  if (state & DFCS_MONO) flags |= BF_MONO;
  else if (state & DFCS_FLAT) flags |= BF_FLAT;
  if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
    if (state & (DFCS_MONO | DFCS_FLAT)) DrawEdge(hdc, &r, EDGE_SUNKEN, flags);
    else {
      // Pushed classic buttons: a dark frame around a flat shadow.
      DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO);
      // r has already been shrunk by the call above, so this ring lies just inside the dark one.
      DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
    }
  } else {
    DrawEdge(hdc, &r, EDGE_RAISED, flags | ((state & (DFCS_MONO | DFCS_FLAT)) ? 0 : BF_SOFT));
  }
  // Only a button that is checked but not held down gets the checker. While it is pushed, the face
  // is solid even if it is checked.
  if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED))
    dither(hdc, r);
  else
    fill(hdc, r.left, r.top, r.right, r.bottom, (state & DFCS_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
}

// Seven rows of seven columns. The check box and the menu mark both centre by that 7, and the menu
// loop indexes up to it, so the size can't change here alone.
const std::vector<const char*> kCheckMark = {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."};

// The square a check box or radio button takes: the classic 13 pixels when there is room, at
// the rectangle's left, centred vertically.
RECT glyph_box(const RECT& r, int ASize) {
  // A rectangle 20 wide and 30 high with ASize 13 gives s = 13, placed at the left edge and 8
  // down. If the width is under ASize the box is centred across as well: 10 by 6 gives s = 6, set
  // 2 in from the left.
  int w = r.right - r.left, h = r.bottom - r.top, s = std::min({w, h, ASize});
  int x = r.left, y = r.top + (h - s) / 2;
  if (w < ASize) x = r.left + (w - s) / 2;
  return {x, y, x + s, y + s};
}

void check_box(HDC hdc, const RECT& ARect, UINT state) {
  RECT r = glyph_box(ARect, 13);
  if (state & DFCS_MONO)
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO);
  else if (state & DFCS_FLAT)
    DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
  else
    DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // A checked three-state box is the undetermined one: it gets the checker as background and its
  // mark in shadow colour, even when enabled.
  bool threeState = (state & 0xFF) == DFCS_BUTTON3STATE;
  if (threeState && (state & DFCS_CHECKED))
    dither(hdc, r);
  else
    fill(hdc, r.left, r.top, r.right, r.bottom, (state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & DFCS_CHECKED) {
    // r is the interior by now. The sunken edge takes 2 pixels a side, so a 13-pixel box leaves 9
    // and the 7-pixel mark starts 1 in.
    int x = r.left + (r.right - r.left - 7) / 2, y = r.top + (r.bottom - r.top - 7) / 2;
    glyph(hdc, x, y, kCheckMark, (state & DFCS_INACTIVE) || threeState ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  }
}

// Corners as large as the box itself turn the rounded box into a circle. Spans are half-open, so
// X2 is not plotted. APlot runs once per pixel, which lets callers choose a colour by position.
void disc(int x, int y, int size, const std::function<void(int, int)>& APlot) {
  for (const Span& s : rounded_box_spans(x, y, x + size, y + size, size, size))
    for (int px = s.X1; px < s.X2; ++px) APlot(px, s.Y);
}

void radio(HDC hdc, const RECT& ARect, UINT state) {
  RECT r = glyph_box(ARect, 12);
  int s = r.right - r.left, x = r.left, y = r.top;
  UINT kind = state & 0xFF;
  if (kind == DFCS_BUTTONRADIOMASK) {
    // Black where the button is, white everywhere else in the rectangle: the mask for drawing it
    // transparently, which callers also measure the button by.
    fill_color(hdc, ARect.left, ARect.top, ARect.right, ARect.bottom, RGB(255, 255, 255));
    disc(x, y, s, [&](int px, int py) { fill_color(hdc, px, py, px + 1, py + 1, RGB(0, 0, 0)); });
    return;
  }
  // The image form blackens the square around the button, the counterpart of the mask: with white
  // outside and black inside there, the pair can be combined by AND and then OR.
  if (kind == DFCS_BUTTONRADIOIMAGE) fill_color(hdc, r.left, r.top, r.right, r.bottom, RGB(0, 0, 0));
  // True for flat as well as for mono; the outer ring below tells the two apart again.
  bool mono = state & (DFCS_MONO | DFCS_FLAT);
  // Two rings split along the anti-diagonal: shadows up-left, lights down-right.
  disc(x, y, s, [&](int px, int py) {
    // Pixels whose offsets sum to less than s - 1 lie above the anti-diagonal. For s = 12, (5, 5)
    // sums to 10 and is shadow, while (6, 5) sums to 11 and is highlight.
    bool upperLeft = (px - x) + (py - y) < s - 1;
    dot(hdc, px, py, mono ? ((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW)
                          : upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  });
  if (s > 2)
    disc(x + 1, y + 1, s - 2, [&](int px, int py) {
      // The same split for a disc of size s - 2 that starts one pixel in, hence s - 3. Each
      // smaller disc paints over the middle of the last, so only a one-pixel ring of it remains.
      bool upperLeft = (px - x - 1) + (py - y - 1) < s - 3;
      dot(hdc, px, py, mono ? COLOR_WINDOW : upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT);
    });
  if (s > 4)
    disc(x + 2, y + 2, s - 4, [&](int px, int py) {
      dot(hdc, px, py, (state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
    });
  if ((state & DFCS_CHECKED) && s > 6) {
    // The dot is a third of the button, centred: s = 12 gives a dot of 4 starting 4 in.
    int d = s / 3;
    int o = (s - d) / 2;
    disc(x + o, y + o, d, [&](int px, int py) {
      dot(hdc, px, py, (state & DFCS_INACTIVE) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
    });
  }
}

// An arrow triangle pointing in one of four directions, centred in r.
void arrow(HDC hdc, const RECT& r, UINT ADirection, UINT state) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // A 16 by 16 button gives n = 3: a triangle 3 deep with a base of 5. The floor of 1 keeps at
  // least one pixel in a tiny rectangle.
  int n = std::max(1, (std::min(w, h) - 1) / 4); // rows of the triangle
  std::vector<std::string> rows;
  bool vertical = ADirection == DFCS_SCROLLUP || ADirection == DFCS_SCROLLDOWN;
  int gw = vertical ? 2 * n - 1 : n, gh = vertical ? n : 2 * n - 1;
  rows.assign(std::size_t(gh), std::string(std::size_t(gw), '.'));
  for (int i = 0; i < n; ++i)
    for (int k = i; k < 2 * n - 1 - i; ++k) {
      // i = 0 is the base, the longest line, and each step drops a pixel at both ends until one is
      // left at the tip. The cases below only swap or mirror the two axes; an unknown direction
      // points right.
      int across = k, along = n - 1 - i; // along = 0 at the tip
      switch (ADirection) {
      case DFCS_SCROLLUP: rows[std::size_t(along)][std::size_t(across)] = '#'; break;
      case DFCS_SCROLLDOWN: rows[std::size_t(n - 1 - along)][std::size_t(across)] = '#'; break;
      case DFCS_SCROLLLEFT: rows[std::size_t(across)][std::size_t(along)] = '#'; break;
      default: rows[std::size_t(across)][std::size_t(n - 1 - along)] = '#'; break;
      }
    }
  // The pointers lead into the strings in rows, so they are collected once the drawing is done,
  // and rows must stay unchanged until the glyph is out.
  std::vector<const char*> ptrs;
  for (auto& s : rows) ptrs.push_back(s.c_str());
  int x = r.left + (w - gw) / 2, y = r.top + (h - gh) / 2;
  if (state & DFCS_PUSHED) ++x, ++y;
  glyph_state(hdc, x, y, ptrs, state, COLOR_BTNTEXT);
}

void size_grip(HDC hdc, const RECT& r) {
  fill(hdc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  int s = std::min(r.right - r.left, r.bottom - r.top);
  // Three ridges of two shadow lines under a highlight, running down-left.
  for (int k = 0; k + 3 < s; k += 4)
    for (int i = 0; i < s - k - 1; ++i) {
      int x = r.right - 1 - i, yb = r.bottom - s + k;
      // The grip sits in the bottom right corner, and k steps by 4: one highlight, two shadows and
      // a gap. s = 13 gives ridges at k = 0, 4 and 8. The loop bound keeps the highlight above
      // r.bottom, but the shadows below it need their own tests.
      dot(hdc, x, yb + i + 1, COLOR_BTNHIGHLIGHT);
      if (yb + i + 2 < r.bottom) dot(hdc, x, yb + i + 2, COLOR_BTNSHADOW);
      if (yb + i + 3 < r.bottom) dot(hdc, x, yb + i + 3, COLOR_BTNSHADOW);
    }
}

void caption(HDC hdc, RECT r, UINT state) {
  // Checked is masked out, so a caption button never gets the sunken checker look from that bit. r
  // is a copy, and from here on it is the interior.
  button_frame(hdc, r, state & ~DFCS_CHECKED);
  int w = r.right - r.left, h = r.bottom - r.top;
  int s = std::min(w, h) - 2; // glyph cell
  // Too small for a readable glyph, so just the frame is drawn.
  if (s < 4) return;
  int x = r.left + (w - s) / 2, y = r.top + (h - s) / 2;
  if (state & DFCS_PUSHED) ++x, ++y;
  std::vector<std::string> rows(std::size_t(s), std::string(std::size_t(s), '.'));
  // Drops whatever falls outside the cell, so the shapes below needn't check their bounds, and a
  // coordinate of -1 means "no pixel".
  auto set = [&](int i, int j) {
    if (i >= 0 && j >= 0 && i < s && j < s) rows[std::size_t(j)][std::size_t(i)] = '#';
  };
  switch (state & 0xFF) {
  case DFCS_CAPTIONCLOSE:
    // Two crossing diagonals, two pixels thick.
    for (int i = 1; i < s - 1; ++i) {
      set(i, i), set(i + 1, i), set(s - 1 - i, i), set(s - i, i);
    }
    break;
  case DFCS_CAPTIONMIN:
    for (int i = 1; i < s * 2 / 3; ++i) set(i, s - 3), set(i, s - 2);
    break;
  case DFCS_CAPTIONMAX:
    // The window outline, with a second row at the top as its title bar.
    for (int i = 0; i < s; ++i) set(i, 0), set(i, 1), set(i, s - 1), set(0, i), set(s - 1, i);
    break;
  case DFCS_CAPTIONRESTORE: {
    int b = s * 2 / 3;
    // For s = 9, b is 6: the window behind starts at column 3 and the one in front at row 3. The
    // left side of the one behind stops after three rows by passing -1, so that it doesn't run on
    // through the window in front.
    for (int i = 0; i < b; ++i) {
      // the window behind, up-right
      set(s - b + i, 0), set(s - b + i, 1), set(s - 1, i), set(s - b, i < 3 ? i : -1);
      // the window in front, down-left
      set(i, s - b), set(i, s - b + 1), set(i, s - 1), set(0, s - b + i), set(b - 1, s - b + i);
    }
    break;
  }
  default: { // help: a question mark
    static const char* q[] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 5; ++i)
        if (q[j][i] == '#') set((s - 5) / 2 + i, (s - 7) / 2 + j);
    break;
  }
  }
  std::vector<const char*> ptrs;
  for (auto& row : rows) ptrs.push_back(row.c_str());
  glyph_state(hdc, x, y, ptrs, state, COLOR_BTNTEXT);
}

// Menu marks are monochrome: black on white, for use as masks.
void menu_mark(HDC hdc, const RECT& r, UINT state) {
  // The whole rectangle turns white, not just the area of the mark, since a mask has to define
  // each pixel.
  fill_color(hdc, r.left, r.top, r.right, r.bottom, RGB(255, 255, 255));
  int w = r.right - r.left, h = r.bottom - r.top;
  auto black = [&](int x, int y) { fill_color(hdc, x, y, x + 1, y + 1, RGB(0, 0, 0)); };
  switch (state & 0xFF) {
  case DFCS_MENUCHECK: {
    int x = r.left + (w - 7) / 2, y = r.top + (h - 7) / 2;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 7; ++i)
        if (kCheckMark[std::size_t(j)][i] == '#') black(x + i, y + j);
    break;
  }
  case DFCS_MENUBULLET: {
    // A third of the shorter side, but at least 2: a 13-pixel square gives a bullet of 4.
    int d = std::max(2, std::min(w, h) / 3);
    disc(r.left + (w - d) / 2, r.top + (h - d) / 2, d, black);
    break;
  }
  default: { // arrows point right (or left with DFCS_MENUARROWRIGHT, as in right-to-left menus)
    // A quarter of the shorter side gives the arrow's depth, and it is 2n - 1 high: a 13-pixel
    // square makes it 3 by 5. Columns run from the base to the tip, and the left arrow counts them
    // from the right.
    int n = std::max(2, std::min(w, h) / 4);
    int x = r.left + (w - n) / 2, y = r.top + (h - (2 * n - 1)) / 2;
    bool left = (state & 0xFF) == DFCS_MENUARROWRIGHT;
    for (int i = 0; i < n; ++i)
      for (int k = i; k < 2 * n - 1 - i; ++k) black(left ? x + n - 1 - i : x + i, y + k);
    break;
  }
  }
}

} // namespace

BOOL DrawFrameControl(HDC hdc, RECT* lprc, UINT uType, UINT uState) {
  if (!hdc || !lprc) return FALSE;
  // Painters work on this copy, so the caller's rectangle changes only for a push button with
  // DFCS_ADJUSTRECT, which gets the interior back.
  RECT r = *lprc;
  switch (uType) {
  case DFC_BUTTON: {
    UINT kind = uState & 0xFF;
    if (kind == DFCS_BUTTONPUSH) {
      button_frame(hdc, r, uState);
      if (uState & DFCS_ADJUSTRECT) *lprc = r;
    } else if (kind == DFCS_BUTTONRADIO || kind == DFCS_BUTTONRADIOIMAGE || kind == DFCS_BUTTONRADIOMASK) {
      radio(hdc, r, uState);
    } else {
      // Any kind that is neither push nor radio comes here, so the plain check box and the
      // three-state one share this path.
      check_box(hdc, r, uState);
    }
    return TRUE;
  }
  case DFC_SCROLL: {
    UINT kind = uState & 0xFF;
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
      size_grip(hdc, r);
      return TRUE;
    }
    RECT inner = r;
    if ((uState & DFCS_PUSHED) && !(uState & (DFCS_FLAT | DFCS_MONO))) {
      // A pressed classic scroll button gets one flat ring, where button_frame would draw two.
      DrawEdge(hdc, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
      fill(hdc, inner.left, inner.top, inner.right, inner.bottom, COLOR_BTNFACE);
    } else {
      // Pushed is removed for the frame only; the arrow below still sees it and moves one pixel
      // down and right.
      button_frame(hdc, inner, uState & ~DFCS_PUSHED);
    }
    // The arrow is centred in the full rectangle, not in inner, so its place doesn't depend on the
    // thickness of the frame. A combo box button is drawn as a down arrow.
    arrow(hdc, r, kind == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : kind, uState);
    return TRUE;
  }
  case DFC_CAPTION:
    caption(hdc, r, uState);
    return TRUE;
  case DFC_MENU:
  case DFC_POPUPMENU:
    menu_mark(hdc, r, uState);
    return TRUE;
  default:
    return FALSE;
  }
}
