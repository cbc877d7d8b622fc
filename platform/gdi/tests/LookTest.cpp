// The window manager's painters: rectangle helpers, frames, focus rectangles, 3-D edges and frame
// controls. Edges and controls are compared with reference images kept beside this file
// (KX_UPDATE_REFERENCES=1 rewrites them after a deliberate change).

#include "platform/gdi/syscolors.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "testing/ReferenceImage.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

// Compares the canvas with reference/<name>.png exactly (RGB).
void ExpectLooksLike(const Canvas& ACanvas, const std::string& AName) {
  // The comparison takes a Surface, so the canvas is copied into one of the same size through At,
  // whose value is stored unchanged.
  Surface picture(ACanvas.Width(), ACanvas.Height());
  for (int y = 0; y < ACanvas.Height(); ++y)
    for (int x = 0; x < ACanvas.Width(); ++x) picture.Row(y)[x] = ACanvas.At(x, y);
  kx::testing::ExpectMatchesReference(picture, AName);
}

} // namespace

TEST(RectHelpers, ArithmeticAndEmptyRules) {
  RECT r, a{0, 0, 4, 4}, b{2, 2, 6, 6}, empty{3, 3, 3, 9};
  // Right and bottom edges are exclusive, so the overlap of a and b covers columns and rows 2 and
  // 3 only.
  EXPECT_TRUE(IntersectRect(&r, &a, &b));
  EXPECT_EQ(r, (RECT{2, 2, 4, 4}));
  // A rectangle is empty as soon as one side has no extent: this one is 6 high but 0 wide. The
  // result is zeroed rather than left at the {2, 2, 4, 4} of the call before.
  EXPECT_FALSE(IntersectRect(&r, &a, &empty));
  EXPECT_EQ(r, (RECT{0, 0, 0, 0}));
  // An empty operand is ignored, not merged by its coordinates, which would have stretched the
  // bottom edge to 9.
  EXPECT_TRUE(UnionRect(&r, &a, &empty));
  EXPECT_EQ(r, a);
  EXPECT_TRUE(UnionRect(&r, &a, &b));
  EXPECT_EQ(r, (RECT{0, 0, 6, 6}));
  RECT top{0, 0, 4, 1};
  // A rectangle can shrink only when the cut spans a whole side. This strip covers the full width
  // 0 to 4, so the top edge moves from 0 to 1.
  EXPECT_TRUE(SubtractRect(&r, &a, &top));
  EXPECT_EQ(r, (RECT{0, 1, 4, 4}));
  EXPECT_TRUE(SubtractRect(&r, &a, &b)); // a corner cut leaves the rectangle whole
  EXPECT_EQ(r, a);
  EXPECT_FALSE(SubtractRect(&r, &a, &a));
  EXPECT_TRUE(IsRectEmpty(&empty));
  EXPECT_TRUE(IsRectEmpty(nullptr));
  // Left and top edges belong to the rectangle, right and bottom do not: x = 0 is inside, x = 4 is
  // outside.
  EXPECT_TRUE(PtInRect(&a, POINT{0, 3}));
  EXPECT_FALSE(PtInRect(&a, POINT{4, 0}));
  // The three calls build on each other: {1, 2, 3, 4} moves to {2, 3, 4, 5}, then grows by 1
  // sideways and 2 up and down to {1, 1, 5, 7}.
  SetRect(&r, 1, 2, 3, 4);
  OffsetRect(&r, 1, 1);
  InflateRect(&r, 1, 2);
  EXPECT_EQ(r, (RECT{1, 1, 5, 7}));
  RECT copy;
  CopyRect(&copy, &r);
  EXPECT_TRUE(EqualRect(&copy, &r));
  SetRectEmpty(&copy);
  EXPECT_TRUE(IsRectEmpty(&copy));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
}

TEST(UserPaint, FrameInvertAndFocusRectangles) {
  Canvas c(6, 5);
  RECT r{1, 1, 5, 4};
  // The frame lies inside the rectangle and is one pixel thick: columns 1 to 4 and rows 1 to 3 are
  // touched, leaving only (2, 2) and (3, 2) open.
  FrameRect(c.DC(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(0), Rows({"......", ".####.", ".#..#.", ".####.", "......"}));
  c.Fill(0x00FFFFFF);
  DrawFocusRect(c.DC(), &r);
  // Dots on every other pixel counted from the DC origin, drawn by inverting the colour bits.
  EXPECT_EQ(c.Picture(0), Rows({"......", ".#.#..", "....#.", ".#.#..", "......"}));
  // The second call inverts the same dots back, which is how a focus rectangle is erased. It must
  // get the same rectangle, or stray dots remain.
  DrawFocusRect(c.DC(), &r);
  EXPECT_EQ(c.Picture(0), Rows({"......", "......", "......", "......", "......"}));
  InvertRect(c.DC(), &r);
  // InvertRect flips all 32 bits, so white 0x00FFFFFF becomes 0xFF000000. The focus rectangle
  // above left the top byte at 0, otherwise its dots would not have matched colour 0.
  EXPECT_EQ(c.At(2, 2), 0xFF000000u);
  InvertRect(c.DC(), &r);
  EXPECT_EQ(c.At(2, 2), 0x00FFFFFFu);
}

TEST(UserPaint, DrawEdgeColoursAndAdjustment) {
  Canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  // A raised edge has an outer and an inner ring, one pixel each. BF_ADJUST moves every side in by
  // 2, which uses up the whole 4 x 4 rectangle and leaves it empty at {2, 2, 2, 2}.
  EXPECT_TRUE(DrawEdge(c.DC(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r, (RECT{2, 2, 2, 2}));
  EXPECT_EQ(c.At(0, 0), Px(GetSysColor(COLOR_3DLIGHT)));
  EXPECT_EQ(c.At(3, 3), Px(GetSysColor(COLOR_3DDKSHADOW)));
  EXPECT_EQ(c.At(3, 0), Px(GetSysColor(COLOR_3DDKSHADOW))); // the right side wins the corner
  EXPECT_EQ(c.At(0, 3), Px(GetSysColor(COLOR_3DDKSHADOW)));
  // The inner ring spans only (1, 1) to (2, 2) here, so these two pixels are its light and its
  // dark corner.
  EXPECT_EQ(c.At(1, 1), Px(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(c.At(2, 2), Px(GetSysColor(COLOR_BTNSHADOW)));
  c.Fill(0x00FFFFFF);
  RECT s{0, 0, 4, 4};
  // A single outer ring with two sides chosen: the left one is dark and the bottom one light, the
  // reverse of a raised edge. The top was not asked for, so (2, 0) keeps the background.
  DrawEdge(c.DC(), &s, BDR_SUNKENOUTER, BF_LEFT | BF_BOTTOM);
  EXPECT_EQ(c.At(0, 0), Px(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(c.At(2, 3), Px(GetSysColor(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(c.At(2, 0), 0x00FFFFFFu);
}

TEST(UserPaint, EdgesLookClassic) {
  // Six edges, each 26 wide with a gap of 4, start at x = 4 and end at 180. A further edge style
  // needs a wider canvas and a new reference image.
  Canvas c(186, 40, Px(GetSysColor(COLOR_BTNFACE)));
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_RAISEDOUTER, BDR_SUNKENOUTER};
  int x = 4;
  for (UINT e : edges) {
    RECT r{x, 4, x + 26, 20};
    // The upper row also fills the inside of the edge. The lower row draws the same styles flat,
    // without a fill, so the canvas colour shows through.
    DrawEdge(c.DC(), &r, e, BF_RECT | BF_MIDDLE);
    RECT f{x, 24, x + 26, 36};
    DrawEdge(c.DC(), &f, e, BF_RECT | BF_FLAT);
    x += 30;
  }
  ExpectLooksLike(c, "edges");
}

TEST(UserPaint, FrameControlsLookClassic) {
  Canvas c(200, 100, Px(GetSysColor(COLOR_BTNFACE)));
  struct Item {
    UINT Type, State;
    RECT Rect;
  };
  // The positions are part of the reference picture: moving, resizing or adding an item changes
  // the image even if the painter stays the same.
  const Item items[] = {
      {DFC_BUTTON, DFCS_BUTTONPUSH, {4, 4, 44, 24}},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, {48, 4, 88, 24}},
      {DFC_BUTTON, DFCS_BUTTONCHECK, {92, 4, 105, 17}},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, {110, 4, 123, 17}},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, {128, 4, 141, 17}},
      {DFC_BUTTON, DFCS_BUTTON3STATE | DFCS_CHECKED, {146, 4, 159, 17}},
      {DFC_BUTTON, DFCS_BUTTONRADIO, {164, 4, 176, 16}},
      {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, {182, 4, 194, 16}},
      {DFC_SCROLL, DFCS_SCROLLUP, {4, 30, 21, 47}},
      {DFC_SCROLL, DFCS_SCROLLDOWN, {24, 30, 41, 47}},
      {DFC_SCROLL, DFCS_SCROLLLEFT, {44, 30, 61, 47}},
      {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED, {64, 30, 81, 47}},
      {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, {84, 30, 101, 47}},
      {DFC_SCROLL, DFCS_SCROLLSIZEGRIP, {104, 30, 121, 47}},
      {DFC_BUTTON, DFCS_BUTTONRADIOMASK, {126, 30, 138, 42}},
      {DFC_BUTTON, DFCS_BUTTONRADIOIMAGE | DFCS_CHECKED, {142, 30, 154, 42}},
      {DFC_CAPTION, DFCS_CAPTIONCLOSE, {4, 56, 20, 70}},
      {DFC_CAPTION, DFCS_CAPTIONMIN, {24, 56, 40, 70}},
      {DFC_CAPTION, DFCS_CAPTIONMAX, {44, 56, 60, 70}},
      {DFC_CAPTION, DFCS_CAPTIONRESTORE, {64, 56, 80, 70}},
      {DFC_CAPTION, DFCS_CAPTIONHELP, {84, 56, 100, 70}},
      {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_INACTIVE, {104, 56, 120, 70}},
      {DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, {124, 56, 140, 70}},
      {DFC_MENU, DFCS_MENUCHECK, {4, 76, 20, 92}},
      {DFC_MENU, DFCS_MENUBULLET, {24, 76, 40, 92}},
      {DFC_MENU, DFCS_MENUARROW, {44, 76, 60, 92}},
      {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, {64, 76, 104, 96}},
      {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED, {110, 76, 123, 89}},
  };
  for (const auto& item : items) {
    // DrawFrameControl takes a pointer to a modifiable RECT, while the table is const, so each
    // call gets a copy.
    RECT r = item.Rect;
    EXPECT_TRUE(DrawFrameControl(c.DC(), &r, item.Type, item.State));
  }
  ExpectLooksLike(c, "framecontrols");
  RECT r{0, 0, 10, 10};
  // An unknown control type is refused. The call comes after the comparison, so it cannot affect
  // the picture.
  EXPECT_FALSE(DrawFrameControl(c.DC(), &r, 99, 0));
}

// A radio button's mask in a cell wider and taller than the button: black exactly where the button
// is, white over the rest of the cell, so the button can be measured from its mask.
TEST(UserPaint, TheRadioMaskCoversItsWholeRectangle) {
  // The canvas starts black, so each white pixel in the result must have been painted by the call.
  // On a white canvas an unpainted margin would go unnoticed.
  Canvas c(13, 13, 0x00000000);
  RECT r{0, 0, 13, 13};
  // The 13 x 13 cell holds a button of 12 x 12 at its top left, so the last row and the last
  // column are the margin that has to turn white.
  EXPECT_TRUE(DrawFrameControl(c.DC(), &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT));
  // With two colours given, the first shows as '#' and the second as '.'. A pixel of another
  // colour would show as '?' and fail the test, so the mask must be pure black and white.
  EXPECT_EQ(c.Picture(0x00000000, 0x00FFFFFF), "....####.....\n"
                                               "..########...\n"
                                               ".##########..\n"
                                               ".##########..\n"
                                               "############.\n"
                                               "############.\n"
                                               "############.\n"
                                               "############.\n"
                                               ".##########..\n"
                                               ".##########..\n"
                                               "..########...\n"
                                               "....####.....\n"
                                               ".............\n");
}
