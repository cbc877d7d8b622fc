/*
 * Calls single drawing and measuring methods of the Standard, Enhanced and base bar painters and
 * checks the sizes, rectangles and pixels that come out. The usual path is this: a sheet bar
 * supplies the control, Prepare gives the draw parameters for that control, canvas and state, the
 * painter method runs on them, and the bitmap or the recorded arrows are read back. TOpenPainter
 * makes protected methods callable and notes arrows a painter asks for. Each test starts with a
 * fresh Menu, whose entries it reaches by index: 0 Open, 1 Save, 2 the static Label.
 */
#include <gtest/gtest.h>

#include <map>

#include "BarPainterScene.h"
#include "bars/qxBarEnhancedPainter.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/display.h"
#include "platform/win/settings.h"

namespace {

// The Standard painter with its protected drawing reachable and the arrows it asks for recorded.
template <class TBase> class TOpenPainter : public TBase {
public:
  using TBase::GetItemTextColors;
  using TBase::LookAndFeelPainter;
  using TBase::PaintCheckSign;
  using TBase::PaintExpandChevrons;
  using TBase::SubMenuDrawScrollButton;
  using TBase::SysPanelBorderColor;
  using TBase::TBase;
  // Notes the size and draws nothing: what counts is the size the painter chose, not the arrow's
  // pixels.
  void PaintComboArrow(TqxBarItemControlDrawParams*, const TRect&, TColor, int ASize) override {
    ComboArrowSizes.push_back(ASize);
  }
  // Notes the rectangle and then draws as the base painter does, so recording leaves the pixels
  // unchanged.
  void PaintSizedArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool AEnabled, bool ASelected,
                       int ASize, TkxArrowDirection ADirection) override {
    SizedArrows.push_back(R);
    TBase::PaintSizedArrow(DC, R, AColor, AFlat, AEnabled, ASelected, ASize, ADirection);
  }
  std::vector<int> ComboArrowSizes;
  std::vector<TRect> SizedArrows;
};
using TOpenStandard = TOpenPainter<TqxBarStandardPainter>;
using TOpenEnhanced = TOpenPainter<TqxBarEnhancedPainter>;
using TOpenBase = TOpenPainter<TqxBarPainter>;

// Sets ACanvas's font to one whose "0" is AHeight pixels high; false when no face and size here is.
bool use_font_of_text_height(TkxCanvas* ACanvas, int AHeight) {
  // Tries both faces at letter heights of 6 to 39 pixels, since the text's height also includes
  // the space the face adds and cannot be set directly. The first match stays set on the canvas;
  // after a failure the last font tried does, so callers have to check the result.
  for (const char16_t* face : {u"Tahoma", u"Times New Roman"})
    for (int height = 6; height < 40; ++height) {
      ACanvas->GetFont()->SetName(face);
      ACanvas->GetFont()->SetHeight(-height);
      SIZE size{};
      GetTextExtentPoint32W(ACanvas->GetHandle(), u"0", 1, &size);
      if (size.cy == AHeight) return true;
    }
  return false;
}

class BarPainterItemsTest : public BarPainterScene {
protected:
  void SetUp() override {
    BarPainterScene::SetUp();
    Menu = NewSheetBar({{u"&Open", SheetKind::Button, true}, {u"&Save"}, {u"Label", SheetKind::Static}}, true,
                       &Standard);
  }
  TOpenStandard Standard{nullptr};
  TOpenEnhanced Enhanced{nullptr};
  TSheetBar* Menu = nullptr;
};

TEST_F(BarPainterItemsTest, ComboArrowsGrowWithTheButtonWidth) {
  kx::graphics_test::CanvasBitmap b(40, 20);
  TqxBarItemControlDrawParams* params = Prepare(ControlAt(Menu, 0), b.Canvas, ptHorz, {});
  TOpenBase base(nullptr);
  // The expected sizes agree with width div 4 made odd: 15 gives 3, while 16 gives 4 and so 5.
  for (int width : {8, 10, 12, 15, 16})
    base.ComboControlDrawArrowButton(params, TRect(0, 0, width, 20), true);
  EXPECT_EQ(base.ComboArrowSizes, (std::vector<int>{3, 3, 3, 3, 5}));
  // The Standard button's face is one pixel in from its frame.
  for (int width : {10, 16}) Standard.ComboControlDrawArrowButton(params, TRect(0, 0, width, 20), true);
  // The frame takes two pixels off the width, so a button of 16 has a face of 14 and keeps arrow
  // size 3 where the base painter's went to 5.
  EXPECT_EQ(Standard.ComboArrowSizes, (std::vector<int>{3, 3}));
}

TEST_F(BarPainterItemsTest, SpinEditArrowsAndButtonsThatGiveUpTheirRoom) {
  EXPECT_EQ(Standard.GetSpinEditArrowSize(20), TSize(7, 4));
  EXPECT_EQ(Standard.GetSpinEditArrowSize(9), TSize(1, 1));
  kx::graphics_test::CanvasBitmap b(40, 20);
  TqxBarItemControl* control = ControlAt(Menu, 0);
  TqxBarItemControlDrawParams* params = Prepare(control, b.Canvas, ptHorz, {});
  // The buttons of a 20-pixel edit need 7 + 2 * 6 pixels.
  control->GetItemLink()->SetItemRect(TRect(0, 0, 30, 20));
  EXPECT_EQ(Standard.GetSpinEditButtonBounds(params, TRect(0, 0, 30, 20), sbUp).Width(), 0);
  control->GetItemLink()->SetItemRect(TRect(0, 0, 60, 20));
  // Up and down share the columns from 42 to 59, one pixel short of the edit's right edge, and
  // split the 20 rows at 10. In the edit of 30 above, the button came back with no width instead
  // of being squeezed.
  EXPECT_EQ(Standard.GetSpinEditButtonBounds(params, TRect(0, 0, 60, 20), sbUp), TRect(42, 0, 59, 10));
  EXPECT_EQ(Standard.GetSpinEditButtonBounds(params, TRect(0, 0, 60, 20), sbDown), TRect(42, 10, 59, 20));
}

TEST_F(BarPainterItemsTest, StaticBordersTakeTheirWidthOnEverySide) {
  const std::pair<TqxBarStaticBorderStyle, int> cases[] = {{TqxBarStaticBorderStyle::sbsNone, 0},
                                                           {TqxBarStaticBorderStyle::sbsLowered, 1},
                                                           {TqxBarStaticBorderStyle::sbsRaised, 1},
                                                           {TqxBarStaticBorderStyle::sbsEtched, 2},
                                                           {TqxBarStaticBorderStyle::sbsBump, 2}};
  kx::graphics_test::CanvasBitmap b(40, 20);
  TqxBarItemControl* control = ControlAt(Menu, 2);
  auto* params = static_cast<TqxBarStaticLikeControlDrawParams*>(Prepare(control, b.Canvas, ptHorz, {}));
  for (const auto& [style, size] : cases) {
    EXPECT_EQ(Standard.StaticControlGetBorderOffsets(control, style), TRect(size, size, size, size))
        << int(style);
    params->BorderStyle = style;
    // Style and offsets are set together, as the painter gives the offsets for a style in a
    // separate call. Drawing then shrinks R by the same amount: an etched border turns (0, 0, 40,
    // 20) into (2, 2, 38, 18).
    params->BorderOffsets = Standard.StaticControlGetBorderOffsets(control, style);
    TRect R(0, 0, 40, 20);
    Standard.DrawStaticBorder(params, R);
    EXPECT_EQ(R, TRect(size, size, 40 - size, 20 - size)) << int(style);
  }
}

TEST_F(BarPainterItemsTest, AMenuItemsArrowStandsInTheTrailingTextSize) {
  kx::graphics_test::CanvasBitmap b(160, 20);
  auto* params =
      static_cast<TqxBarButtonLikeControlDrawParams*>(Prepare(ControlAt(Menu, 1), b.Canvas, ptMenu, {}));
  params->ArrowSize = TSize(16, 5);
  Standard.DrawAssociateControlArrow(params, TRect(0, 0, 150, 20));
  ASSERT_EQ(Standard.SizedArrows.size(), 1u);
  // The arrow's rectangle spans the last 15 of the 150 pixels, from 135 on, and the full height.
  EXPECT_EQ(Standard.SizedArrows[0], TRect(150 - (20 - 5), 0, 150, 20));
}

TEST_F(BarPainterItemsTest, MenuMarksCentreTheirChevronsOnWholePixels) {
  kx::graphics_test::CanvasBitmap b(20, 20);
  struct Case {
    int TextHeight, Mark, Arrow;
  };
  // Each case is text height, mark height and arrow size. The mark does not simply grow with the
  // text: heights 13 and 14 give 14 and 15 with chevrons of 4, but 16 gives 14 again, now with
  // chevrons of 5.
  for (const Case& c : {Case{13, 14, 4}, Case{14, 15, 4}, Case{16, 14, 5}}) {
    ASSERT_TRUE(use_font_of_text_height(b.Canvas, c.TextHeight)) << c.TextHeight;
    int mark = 0, arrow_width = 0;
    Standard.SubMenuControlCalcDrawingConsts(b.Canvas, 13, mark, arrow_width);
    EXPECT_EQ(mark, c.Mark) << c.TextHeight;
    EXPECT_EQ(Standard.SubMenuControlMarkArrowSize(c.TextHeight + 1), c.Arrow) << c.TextHeight;
    EXPECT_EQ(arrow_width, 10) << "13 div 4 x 3 + 1";
  }
  // The detach caption: half the text height made odd, with three pixels about it.
  ASSERT_TRUE(use_font_of_text_height(Menu->GetCanvas(), 16));
  // Half of 16 is 8, made odd 9, plus 3 gives 12. The method takes just the bar, so the font is
  // set on the bar's own canvas.
  EXPECT_EQ(Standard.SubMenuControlDetachCaptionAreaSize(Menu), 12);
}

TEST_F(BarPainterItemsTest, TheExpandMarkIsTwoChevronsOfTwoStrokes) {
  kx::graphics_test::CanvasBitmap b(20, 14, clBtnFace);
  Menu->FMarkSize = 14;
  // The two chevrons are 4 rows each and follow without a gap: rows 3 to 10 of 14, with 3 empty
  // rows above and below.
  Standard.PaintExpandChevrons(Menu, b.Canvas->GetHandle(), false, TRect(0, 0, 20, 14));
  EXPECT_EQ(b.Art({{ColorToRGB(clBtnFace), '.'}, {ColorToRGB(clBtnText), '#'}}), "....................\n"
                                                                                 "....................\n"
                                                                                 "....................\n"
                                                                                 "........#...#.......\n"
                                                                                 "........##.##.......\n"
                                                                                 ".........###........\n"
                                                                                 "..........#.........\n"
                                                                                 "........#...#.......\n"
                                                                                 "........##.##.......\n"
                                                                                 ".........###........\n"
                                                                                 "..........#.........\n"
                                                                                 "....................\n"
                                                                                 "....................\n"
                                                                                 "....................\n");
}

// The line between the recent items and the first non-recent one stays when the bottom scroll button
// over it is painted.
TEST_F(BarPainterItemsTest, ABottomScrollButtonKeepsTheRecentGroupLine) {
  kx::graphics_test::CanvasBitmap b(100, 80, clWhite);
  for (bool non_recent : {true, false}) {
    // The items are 20 high from row 8 on, so the last one covers rows 48 to 67 and the button
    // hides most of it. The line is read at row 47, just under the button's upper edge; its colour
    // depends on whether the last item is a non-recent one.
    TqxBarItemControl* last = ControlAt(Menu, 2);
    last->SetNonRecent(non_recent);
    last->SetChangeRecentGroup(true);
    for (int i = 0; i < 3; ++i)
      ControlAt(Menu, i)->GetItemLink()->SetItemRect(TRect(2, 8 + 20 * i, 98, 28 + 20 * i));
    // The button (2, 46, 98, 66) lies over the last item's top line.
    Menu->SetItemsRect(TRect(2, 2, 98, 66));
    Standard.SubMenuDrawScrollButton(Menu, b.Canvas, true);
    const COLORREF line = GetSysColor(non_recent ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(b.At(10, 47), line) << non_recent;
    EXPECT_EQ(b.At(10, 50), ColorToRGB(clBtnFace)) << "the button's background";
    EXPECT_EQ(b.At(10, 44), ColorToRGB(clWhite)) << "above the button nothing is drawn";
  }
}

TEST_F(BarPainterItemsTest, GripsOfTheStandardAndEnhancedPainters) {
  EXPECT_EQ(Standard.FingersSize(Menu), 9);
  EXPECT_EQ(Enhanced.FingersSize(Menu), 6);
  Menu->SetDocking(dsTop);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 face = GetSysColor(COLOR_BTNFACE);
  // Draws the docked border on a fresh bitmap and rectangle, since the painter may change R and
  // one drawing must not show through another. Returns columns 2 to 11 of row AY: s for shadow, l
  // for highlight, a dot for face.
  auto row = [&](TqxBarPainter& APainter, int AY) {
    kx::graphics_test::CanvasBitmap b(16, 24, clBtnFace);
    TRect R(0, 0, 16, 24);
    APainter.BarDrawDockedBarBorder(Menu, b.Canvas->GetHandle(), nullptr, R);
    std::string art;
    for (int x = 2; x < 12; ++x) {
      const COLORREF p = b.At(x, AY);
      art += p == shadow ? 's' : p == light ? 'l' : p == face ? '.' : '?';
    }
    return art;
  };
  // The string starts at column 2. The Standard fingers lie at columns 4 to 6 and 7 to 9, each
  // light on the left and dark on the right; the Enhanced finger lies at 3 to 5.
  EXPECT_EQ(row(Standard, 10), "..l.sl.s..") << "two fingers of 3 after 2 pixels";
  EXPECT_EQ(row(Enhanced, 10), ".l.s......") << "one finger after 1 pixel";
  EXPECT_EQ(row(Standard, 2), "..llslls..") << "each finger's top edge, its last pixel the right edge's";
  EXPECT_EQ(row(Enhanced, 2), "..........") << "one pixel shorter at the top";
}

TEST_F(BarPainterItemsTest, NeitherPainterHotTracksOnlyEnhancedCustomizesQuickly) {
  EXPECT_FALSE(Standard.BarAllowHotTrack());
  EXPECT_FALSE(Enhanced.BarAllowHotTrack());
  EXPECT_FALSE(Standard.BarAllowQuickCustomizing());
  EXPECT_TRUE(Enhanced.BarAllowQuickCustomizing());
}

TEST_F(BarPainterItemsTest, DisabledMenuTextIsEmbossedOnlyWhenNeitherSelectedNorFlat) {
  for (bool selected : {false, true})
    for (bool flat : {false, true}) {
      TColor text, shadow;
      // Equal text and shadow colours mean that no embossing can be seen. Of the four combinations
      // just the one with both flags false gives two different colours.
      Standard.GetItemTextColors(ControlAt(Menu, 1), false, selected, flat, text, shadow);
      EXPECT_EQ(ColorToRGB(text) != ColorToRGB(shadow), !selected && !flat) << selected << flat;
    }
}

// A checked menu item without a glyph takes the selection colour behind its check only when it is
// not down: a disabled one keeps its background.
TEST_F(BarPainterItemsTest, ADisabledCheckedSelectedMenuItemKeepsItsBackgroundBehindTheCheck) {
  TqxBarItemControl* control = ControlAt(Menu, 1);
  control->GetItemLink()->GetItem()->SetEnabled(false);
  LOGBRUSH own{};
  GetObjectW(control->GetBkBrush(), sizeof own, &own);
  for (const bool down : {false, true}) {
    kx::graphics_test::CanvasBitmap bitmap(30, 30);
    HDC dc = bitmap.Canvas->GetHandle();
    Standard.DrawGlyphAndBkgnd(control, dc, false, false, false, false, false, down, true, true, -1, nullptr,
                               nullptr, ptMenu, TRect(5, 5, 21, 21), TRect(2, 2, 24, 24));
    // Pixel (4, 21) is inside the outer rectangle (2, 2, 24, 24) but outside the check's (5, 5,
    // 21, 21), so it shows the background and not the mark.
    EXPECT_EQ(bitmap.At(4, 21), down ? own.lbColor : COLORREF(ColorToRGB(clHighlight))) << down;
  }
}

// The tick from (2, 3) at scale 1: grey top stroke, two black strokes, a white bottom stroke and the
// two end lines; on a black button face the dark and light strokes change places.
TEST_F(BarPainterItemsTest, TheCheckSignPixelByPixel) {
  auto draw = [&]() {
    // No stroke uses this purple, so what the tick leaves alone prints as a dot. The tick's
    // leftmost pixel is in column 2 and its highest in row 3, the position passed in.
    kx::graphics_test::CanvasBitmap b(14, 12, TColor(RGB(0x80, 0x00, 0x80)));
    Prepare(ControlAt(Menu, 1), b.Canvas, ptMenu, {});
    Standard.PaintCheckSign(ControlAt(Menu, 1), b.Canvas->GetHandle(), 1, 2, 3);
    return b.Art({{RGB(0x80, 0x00, 0x80), '.'},
                  {RGB(0xC0, 0xC0, 0xC0), 'g'},
                  {RGB(0, 0, 0), 'k'},
                  {RGB(0xFF, 0xFF, 0xFF), 'w'}});
  };
  const std::string normal = draw();
  EXPECT_EQ(normal, "..............\n"
                    "..............\n"
                    "..............\n"
                    ".........g....\n"
                    "........gkk...\n"
                    "...g...gkkk...\n"
                    "..kkg.gkkw....\n"
                    "..kkkgkkw.....\n"
                    "...wkkkw......\n"
                    "....wkw.......\n"
                    ".....w........\n"
                    "..............\n");
  const INT index = COLOR_BTNFACE;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF black = RGB(0, 0, 0);
  // The colour change reaches the whole desktop, not just this test. So the old face colour is
  // read first and put back before the comparison, and the drawing is kept as a string.
  SetSysColors(1, &index, &black);
  const std::string contrast = draw();
  // The system parameters' reset leaves the colours: the face goes back by hand.
  SetSysColors(1, &index, &face);
  kx::win::ResetSystemParameters();
  std::string swapped = normal;
  for (char& c : swapped) c = c == 'k' ? 'w' : c == 'w' ? 'k' : c;
  EXPECT_EQ(contrast, swapped);
}

// An in-place sub-item parts itself from the next entry by its bottom row; clipped to its own
// rectangle, as the bar draws every entry, it leaves the entry above alone.
TEST_F(BarPainterItemsTest, AnInPlaceSubItemKeepsToItsOwnRows) {
  TSheetBar* menu = NewSheetBar({{u"&Recent files", SheetKind::InPlace}}, true, &Standard);
  kx::graphics_test::CanvasBitmap b(100, 50, clWhite);
  TqxBarItemControlDrawParams* params = Prepare(ControlAt(menu, 0), b.Canvas, ptMenu, {});
  IntersectClipRect(b.Canvas->GetHandle(), 0, 20, 100, 40);
  Standard.InPlaceSubItemControlDrawInMenu(params, TRect(0, 20, 100, 40));
  // InkBesides gives the bounds of what is not white: exactly rows 20 to 39, so the rows of
  // neither neighbour were touched.
  EXPECT_EQ(b.InkBesides(RGB(0xFF, 0xFF, 0xFF)), TRect(0, 20, 100, 40));
  EXPECT_EQ(b.At(50, 39), ColorToRGB(clBtnFace)) << "the bottom row";
  EXPECT_EQ(b.At(2, 30), GetSysColor(COLOR_BTNSHADOW)) << "the entry's own background";
}

} // namespace

namespace {

TEST_F(BarPainterItemsTest, AnEditBoxHasTwoRingsTheInnerOneLightWhenDisabled) {
  TSheetBar* bar = NewSheetBar({{u"Size:", SheetKind::Edit}}, false, &Standard);
  TqxBarItemControl* control = ControlAt(bar, 0);
  auto rgb = [](int AIndex) { return ColorToRGB(TColor(0xFF000000 | AIndex)); };
  // In SheetState the first field is the selection and the fourth whether the entry is enabled,
  // which holds unless it is set to false.
  struct Case {
    const char* Name;
    SheetState State;
    COLORREF Outer, Inner;
  } cases[] = {{"normal", {}, rgb(COLOR_BTNFACE), rgb(COLOR_BTNFACE)},
               {"selected: sunken", {true}, rgb(COLOR_BTNSHADOW), rgb(COLOR_BTNFACE)},
               {"disabled: light inside", {false, false, false, false}, rgb(COLOR_BTNFACE),
                rgb(COLOR_BTNHIGHLIGHT)}};
  for (const Case& c : cases) {
    kx::graphics_test::CanvasBitmap b(40, 20, clWhite);
    TqxBarItemControlDrawParams* params = Prepare(control, b.Canvas, ptHorz, c.State);
    // Drawing moves R in by both rings. Row 10 is half way down, away from the corners: column 0
    // is the outer ring, 1 the inner, 2 the untouched box.
    TRect R(0, 0, 40, 20);
    Standard.EditControlDrawBorder(params, R);
    EXPECT_EQ(R, TRect(2, 2, 38, 18)) << c.Name;
    EXPECT_EQ(GetPixel(b.Canvas->GetHandle(), 0, 10), c.Outer) << c.Name;
    EXPECT_EQ(GetPixel(b.Canvas->GetHandle(), 1, 10), c.Inner) << c.Name;
    EXPECT_EQ(GetPixel(b.Canvas->GetHandle(), 2, 10), RGB(0xFF, 0xFF, 0xFF)) << c.Name << ": the box is left";
    control->GetItem()->SetEnabled(true);
  }
}

TEST_F(BarPainterItemsTest, TheSystemPanelTakesARowAtTheGripsEndOnlyWhenResizing) {
  const int panel = Standard.SysPanelSize();
  struct Case {
    TqxCorner Corner;
    bool Resizing;
    TRect Client;
  } cases[] = {{coBottomRight, true, TRect(1, 1, 199, 99 - panel)},
               {coTopLeft, true, TRect(1, 1 + panel, 199, 99)},
               {coBottomLeft, false, TRect(0, 0, 200, 100)}};
  // Resizing takes one pixel off each side of the window and the panel's height from the side with
  // the grip: the bottom for coBottomRight, the top for coTopLeft. Without resizing the client
  // rectangle stays whole and grip and close button come back empty, so there is no position left
  // to check.
  for (const Case& c : cases) {
    TRect client(0, 0, 200, 100), grip, close;
    Standard.SysPanelCalcSize(client, grip, c.Resizing, true, c.Corner, close);
    EXPECT_EQ(client, c.Client) << int(c.Corner);
    EXPECT_EQ(grip.IsEmpty(), !c.Resizing) << int(c.Corner);
    EXPECT_EQ(close.IsEmpty(), !c.Resizing) << int(c.Corner);
    if (!c.Resizing) continue;
    const bool bottom = c.Corner == coBottomRight;
    EXPECT_TRUE(bottom ? grip.Top >= client.Bottom : grip.Bottom <= client.Top) << "in the panel row";
    EXPECT_EQ(bottom ? grip.Right : grip.Left, bottom ? 197 : 3) << "at the corner's end";
  }
}

// The system panel is the look-and-feel painter's pop-up panel on the drop-down's own window: a
// frame as wide as the window's, in the bar painter's border colour; nothing without resizing.
TEST_F(BarPainterItemsTest, TheSystemPanelIsThePopupPanelOfTheDropDownsWindow) {
  const TRect window(0, 0, 160, 60);
  TRect client = window, panel, grip, close;
  Standard.LookAndFeelPainter()->CalculatePopupPanelClientRect(client, panel, grip, close, coBottomRight,
                                                               TRect(3, 3, 3, 3), TRect(0, 1, 0, 0),
                                                               Standard.SysPanelSize(), true);
  // Two windows of equal size get the same panel by two routes, SysPanelDraw and the look-and-feel
  // painter, and must match pixel for pixel. They stand apart, 300 to 460 and 500 to 660, so
  // neither covers the other in the captures.
  HWND drop_down = NewNonClientPopup(TRect(300, 300, 460, 360), client);
  HWND twin = NewNonClientPopup(TRect(500, 300, 660, 360), client);
  ASSERT_TRUE(drop_down && twin);
  const auto unpainted = kx::win::CaptureWindow(drop_down);
  HDC dc = GetWindowDC(drop_down);
  Standard.SysPanelDraw(dc, false, coBottomRight, window, client, grip, close, true, true);
  const auto still = kx::win::CaptureWindow(drop_down);
  Standard.SysPanelDraw(dc, true, coBottomRight, window, client, grip, close, true, true);
  ReleaseDC(drop_down, dc);
  // DrawPopupNCPanel takes screen positions while SysPanelDraw takes positions within the window.
  // The twin's corner is at (500, 300), so its rectangles are moved by that much.
  TRect twin_grip = grip, twin_close = close;
  twin_grip.Offset(500, 300);
  twin_close.Offset(500, 300);
  Standard.LookAndFeelPainter()->DrawPopupNCPanel(twin, true, true, coBottomRight, twin_close, twin_grip,
                                                  Standard.SysPanelBorderColor());
  const auto painted = kx::win::CaptureWindow(drop_down), expected = kx::win::CaptureWindow(twin);
  // The windows go before the captures are asserted, as a failed assertion leaves the test at once
  // and would leave them on the screen.
  DestroyWindow(drop_down);
  DestroyWindow(twin);
  ASSERT_TRUE(unpainted && still && painted && expected);
  for (int y = 0; y < window.Height(); ++y)
    for (int x = 0; x < window.Width(); ++x) {
      if (client.Contains(TPoint(x, y))) continue;
      ASSERT_EQ(still->Pixel(x, y), unpainted->Pixel(x, y)) << "not resizing: " << x << "," << y;
      ASSERT_EQ(painted->Pixel(x, y), expected->Pixel(x, y)) << x << "," << y;
    }
  // The capture keeps blue in the lowest byte and ColorToRGB keeps red there, hence the swap.
  // Column 2 is the last of the frame's three.
  EXPECT_EQ(painted->Pixel(2, 20) & 0xFFFFFF, qxSwapRedBlue(ColorToRGB(clWindowFrame)))
      << "the frame is the window's, three pixels wide";
}

} // namespace
