/*
 * Checks the reference-counted set of Office 11 colours, brushes and bitmaps, and the painting
 * routines that go with it. The first reference works the set out from the system colours or the
 * visual style in force, a reload works it out again, and the last drop frees its GDI objects. The
 * palette lives in global variables, so a test that changes the system colours must put them back,
 * and references left over are dropped at the end of each fixture test. Painting is checked by
 * reading single pixels or a character picture from an in-memory canvas. The last test supplies
 * its own visual-style functions and restarts the units for each style.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "foundation/kxGraphics.h"
#include "foundation/qxCore.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/win/modules.h"

namespace {

using kx::gdi::test::Canvas;
using kx::gdi::test::Px;

// Shared by the fixture and the scheme test at the end, which starts these units afresh for every
// case.
const TqxUnitTable kUnits = {&qxCoreUnit, &kxGraphicsUnit, &qxUxThemeUnit, &qxThemeManagerUnit,
                             &qxOffice11Unit};

// The reference count is global, so TearDown drops whatever a test left, even after a failed
// ASSERT. It runs before the Units member is destroyed, so the brushes and bitmaps are freed while
// the units are still up.
class Office11 : public ::testing::Test {
protected:
  void TearDown() override {
    while (qxOffice11ColorsRefCount() > 0) qxDropOffice11ColorsRef();
  }
  TqxUnitsScope Units{kUnits};
};

// The RGB of a pixel of the canvas.
COLORREF at(const Canvas& C, int X, int Y) {
  // The canvas keeps red in bits 16 to 23 while a COLORREF has it in the lowest byte: 0x00FF0000
  // here becomes 0x0000FF. The top byte is dropped, so results compare directly with RGB values.
  std::uint32_t p = C.At(X, Y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// The structure is zeroed first, so a failed query would read as black; the expectation keeps a
// dead handle from passing for a black brush.
COLORREF brush_color(HBRUSH ABrush) {
  LOGBRUSH lb{};
  EXPECT_NE(GetObjectW(ABrush, sizeof lb, &lb), 0);
  return lb.lbColor;
}

// The classic palette: face (212, 208, 200), highlight (10, 36, 106), shadow and grey text 128,
// window and button highlight white, button text black; the values worked out by hand.
TEST_F(Office11, WithoutAThemedSchemeTheColoursComeFromTheClassicPalette) {
  // This first reference computes the palette; the globals read below hold the classic values only
  // after it.
  qxAddOffice11ColorsRef();
  EXPECT_EQ(qxOffice11Scheme(), 0);
  EXPECT_FALSE(qxOffice11SchemeThemed());
  EXPECT_EQ(qxOffice11SplitGradientPercent, 75);
  // Color is a reference, so each row reads the live global and not a copy. The expected values
  // are COLORREFs with blue first: the face (212, 208, 200) is written 0xC8D0D4.
  struct Entry {
    const char* Name;
    const TColor& Color;
    COLORREF Expected;
  };
  const Entry entries[] = {
      {"Face", qxOffice11FaceColor, 0xC8D0D4},
      {"FaceLight", qxOffice11FaceLightColor, 0xF4F6F6},
      {"Background1", qxOffice11BackgroundColor1, 0xF3F5F6},
      {"Background2", qxOffice11BackgroundColor2, 0xCAD2D6},
      {"BarColors1[0]", qxOffice11BarColors1[0], 0xA1A1A1},
      {"BarColors1[1]", qxOffice11BarColors1[1], 0xDCC6BE},
      {"BarColors1[2]", qxOffice11BarColors1[2], 0xD8D3D2},
      {"BarColors2[0]", qxOffice11BarColors2[0], 0x808080},
      {"BarColors2[1]", qxOffice11BarColors2[1], 0xDCC6BE},
      {"BarColors2[2]", qxOffice11BarColors2[2], 0xD8D3D2},
      {"BarColors3[0]", qxOffice11BarColors3[0], 0xC0C0C0},
      {"BarColors3[1]", qxOffice11BarColors3[1], 0xEEE3DF},
      {"BarColors3[2]", qxOffice11BarColors3[2], 0xECEAE9},
      {"BarColors4[0]", qxOffice11BarColors4[0], 0xA4A8AA},
      {"BarColors4[1]", qxOffice11BarColors4[1], 0xD2CBC9},
      {"BarColors4[2]", qxOffice11BarColors4[2], 0xD0D2D3},
      {"BarShade", qxOffice11BarShadeColor, 0xC8D0D4},
      {"DockBorder", qxOffice11DockBorderColor, 0xD0D7DA},
      {"Grip1", qxOffice11GripColor1, 0x9E9E9E},
      {"Grip2", qxOffice11GripColor2, 0xFFFFFF},
      {"Separator1", qxOffice11SeparatorColor1, 0xA7A7A7},
      {"Separator2", qxOffice11SeparatorColor2, 0xFFFFFF},
      {"Mark1", qxOffice11MarkColor1, 0x000000},
      {"Mark2", qxOffice11MarkColor2, 0xFFFFFF},
      {"FloatingBorder1", qxOffice11FloatingBorderColor1, 0x808080},
      {"FloatingBorder2", qxOffice11FloatingBorderColor2, 0xCAD2D6},
      {"CaptionText", qxOffice11CaptionTextColor, 0xFFFFFF},
      {"MarkArrow1", qxOffice11MarkArrowColor1, 0x000000},
      {"MarkArrow2", qxOffice11MarkArrowColor2, 0x000000},
      {"Menu", qxOffice11MenuColor, 0xFFFFFF},
      {"MenuBorder", qxOffice11MenuBorderColor, 0x808080},
      {"Selected", qxOffice11SelectedColor, 0xD4BFB7},
      {"SelectedBorder", qxOffice11SelectedBorderColor, 0x6A240A},
      {"Hot1", qxOffice11HotColor1, 0xD4BFB7},
      {"Hot2", qxOffice11HotColor2, 0xD4BFB7},
      {"Pressed1", qxOffice11PressedColor1, 0xB19388},
      {"Pressed2", qxOffice11PressedColor2, 0xB19388},
      {"ControlFace", qxOffice11ControlFaceColor, 0xCAD2D6},
      {"Downed", qxOffice11DownedColor, 0xD8D3D2},
      {"DownedSelected", qxOffice11DownedSelectedColor, 0xB19388},
      {"DetachCaption", qxOffice11DetachCaptionColor, 0xCAD2D6},
      {"Text", qxOffice11TextColor, 0x000000},
      {"DisabledText", qxOffice11DisabledTextColor, 0x808080},
      {"Group", qxOffice11GroupColor, 0xC8D0D4},
      {"DateSelection", qxOffice11DateSelectionColor, 0xD8D3D2},
      {"SchedulerBorder", qxOffice11SchedulerBorderColor, 0x808080},
      {"SchedulerControl", qxOffice11SchedulerControlColor, 0xC8D0D4},
      {"GroupRowContent", qxOffice11GroupRowContentColor, 0xC8D0D4},
      {"GroupRowText", qxOffice11GroupRowTextColor, 0x808080},
      {"GroupRowSeparator", qxOffice11GroupRowSeparatorColor, 0x808080},
      {"FloatingCaption", qxOffice11FloatingCaptionColor, 0xF3F5F6},
      {"OwnerLink1", qxOffice11OwnerLinkColor1, 0xF3F5F6},
      {"OwnerLink2", qxOffice11OwnerLinkColor2, 0xCAD2D6},
      {"MenuGutter1", qxOffice11MenuGutterColor1, 0xF3F5F6},
      {"MenuGutter2", qxOffice11MenuGutterColor2, 0xCAD2D6},
      {"MenuGutterDark1", qxOffice11MenuGutterDarkColor1, 0xE0E1E2},
      {"MenuGutterDark2", qxOffice11MenuGutterDarkColor2, 0xBAC1C5},
      {"CaptionBackground", qxOffice11CaptionBackgroundColor, 0x808080},
      {"MenuInnerBorder", qxOffice11MenuInnerBorderColor, 0xFFFFFF},
      {"DateHeader", qxOffice11DateHeaderColor, 0xC8D0D4},
      {"GroupByBox", qxOffice11GroupByBoxColor, 0xA4A8AA},
      {"HighlightText", qxOffice11HighlightTextColor, 0xFFFFFF},
      {"Border", qxOffice11BorderColor, 0x808080},
  };
  for (const Entry& e : entries) EXPECT_EQ(COLORREF(e.Color), e.Expected) << e.Name << std::hex;

  struct Brush {
    const char* Name;
    HBRUSH Handle;
    COLORREF Expected;
  };
  const Brush brushes[] = {
      {"Grip1", qxOffice11GripBrush1, 0x9E9E9E},
      {"Grip2", qxOffice11GripBrush2, 0xFFFFFF},
      {"Separator1", qxOffice11SeparatorBrush1, 0xA7A7A7},
      {"Separator2", qxOffice11SeparatorBrush2, 0xFFFFFF},
      {"MenuBorder", qxOffice11MenuBorderBrush, 0x808080},
      {"Menu", qxOffice11MenuBrush, 0xFFFFFF},
      {"SelectedBorder", qxOffice11SelectedBorderBrush, 0x6A240A},
      {"ControlFace", qxOffice11ControlFaceBrush, 0xCAD2D6},
      {"Downed", qxOffice11DownedBrush, 0xD8D3D2},
      {"DownedSelected", qxOffice11DownedSelectedBrush, 0xB19388},
      {"DetachCaption", qxOffice11DetachCaptionBrush, 0xCAD2D6},
      {"Selected", qxOffice11SelectedBrush, 0xD4BFB7},
      {"GroupByBox", qxOffice11GroupByBoxBrush, 0xA4A8AA},
  };
  // Collects the handles to prove that the 13 brushes are separate objects; two names sharing one
  // handle would make the set smaller. The names compared after it are the opposite case: they
  // must be the same handle as another brush.
  std::set<HBRUSH> handles;
  for (const Brush& b : brushes) {
    EXPECT_EQ(brush_color(b.Handle), b.Expected) << b.Name << std::hex;
    handles.insert(b.Handle);
  }
  EXPECT_EQ(handles.size(), 13u);
  EXPECT_EQ(qxOffice11StaticBorderBrush, qxOffice11MenuBorderBrush);
  EXPECT_EQ(qxOffice11OwnerLinkBrush, qxOffice11MenuBrush);
  EXPECT_EQ(qxOffice11DetachCaptionSelectedBrush, qxOffice11SelectedBrush);
  // The page control's and the bars' names read the same set.
  EXPECT_EQ(&qxOffice11Color22, &qxOffice11HotColor1);
  // Comparing addresses and not values shows that both names are one variable, so a reload can
  // never leave one of them behind.
  EXPECT_EQ(&qxOffice11ToolbarColor2, &qxOffice11BackgroundColor2);
}

// A black or a white button face: the light mixes give the plain highlight colour.
TEST_F(Office11, HighContrastFacesTakeThePlainHighlight) {
  // The system colours are shared by the whole process, so both are saved before the loop changes
  // them and written back after it.
  const INT indexes[] = {COLOR_BTNFACE, COLOR_HIGHLIGHT};
  const COLORREF saved[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_HIGHLIGHT)};
  qxAddOffice11ColorsRef();
  for (COLORREF face : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
    // A black highlight is kept too, where the graphics unit's mix would mix.
    for (COLORREF highlight : {RGB(0, 128, 255), RGB(0, 0, 0)}) {
      const COLORREF colours[] = {face, highlight};
      SetSysColors(2, indexes, colours);
      // The palette keeps the colours it was computed from, so a change of the system colours
      // shows only after this reload.
      qxReloadOffice11Colors();
      EXPECT_EQ(COLORREF(qxOffice11SelectedColor), highlight);
      EXPECT_EQ(COLORREF(qxOffice11DownedColor), highlight);
      EXPECT_EQ(COLORREF(qxOffice11DownedSelectedColor), highlight);
      EXPECT_EQ(brush_color(qxOffice11SelectedBrush), highlight); // the brushes were made again
    }
  }
  SetSysColors(2, indexes, saved);
  // Asked once the saved colours are back, when neither high contrast state may be reported any
  // longer.
  EXPECT_FALSE(qxHighContrastBlackActive());
  EXPECT_FALSE(qxHighContrastWhiteActive());
  // The number is a percentage applied to each channel: at 150 the bytes 0x80, 0x40 and 0x20
  // become 0xC0, 0x60 and 0x30.
  EXPECT_EQ(COLORREF(qxScaleColorChannels(static_cast<TColor>(0x804020), 150)), 0xC06030u);
  // At 250 the top channel gives 128 * 2.5 = 320, or 0x140, of which 0x40 remains. The result
  // wraps and is not held at 255; the other two channels still fit, as 0xA0 and 0x50.
  EXPECT_EQ(COLORREF(qxScaleColorChannels(static_cast<TColor>(0x804020), 250)), 0x40A050u); // low 8 bits
}

// Follows one brush handle through two references and two drops. Equal handles show that the
// second reference reuses the set, and that the first drop leaves it in place.
TEST_F(Office11, TheLastReferenceFreesTheBrushesAndBitmaps) {
  EXPECT_EQ(qxOffice11GripBrush1, nullptr);
  qxAddOffice11ColorsRef();
  HBRUSH grip = qxOffice11GripBrush1;
  qxAddOffice11ColorsRef();
  EXPECT_EQ(qxOffice11GripBrush1, grip); // not made twice
  qxDropOffice11ColorsRef();
  EXPECT_EQ(qxOffice11GripBrush1, grip);
  // GetObjectType returns 0 for a handle that is no longer a GDI object. It is used here and after
  // the last drop to tell a living brush from a deleted one, which the global's value alone could
  // not show.
  EXPECT_NE(GetObjectType(grip), 0u);
  ASSERT_NE(qxOffice11SubMenuExpandBitmap, nullptr);
  qxDropOffice11ColorsRef();
  EXPECT_EQ(qxOffice11GripBrush1, nullptr);
  EXPECT_EQ(qxOffice11MenuBrush, nullptr);
  EXPECT_EQ(qxOffice11SubMenuExpandBitmap, nullptr);
  EXPECT_EQ(GetObjectType(grip), 0u);
  qxDropOffice11ColorsRef(); // one drop too many changes nothing
  // The surplus drop must not take the count below zero, or the next reference would no longer
  // count as the first.
  EXPECT_EQ(qxOffice11ColorsRefCount(), 0);
}

// The three bitmaps come from the module's resources; the submenu sign's greys become mixes of
// the two background colours, its lightest grey the first, its darkest the second.
TEST_F(Office11, TheBitmapsAreLoadedAndTheSubmenuSignRecoloured) {
  qxAddOffice11ColorsRef();
  struct Case {
    TBitmap* Bitmap;
    int Size;
  };
  for (const Case& c : {Case{qxOffice11SubMenuExpandBitmap, 16}, Case{qxOffice11ExpandMinusBitmap, 11},
                        Case{qxOffice11ExpandPlusBitmap, 11}}) {
    // Stops the test at a bitmap that was not loaded, since the next lines go through the pointer.
    ASSERT_NE(c.Bitmap, nullptr);
    EXPECT_EQ(c.Bitmap->GetWidth(), c.Size);
    EXPECT_EQ(c.Bitmap->GetHeight(), c.Size);
  }
  std::vector<DWORD> pixels;
  ASSERT_TRUE(qxReadBitmapPixels(qxOffice11SubMenuExpandBitmap, pixels, true));
  std::set<COLORREF> colours;
  // Brings each pixel into COLORREF order and cuts off the top byte, so that it can be compared
  // with the palette's colours. The set keeps one entry for each distinct colour.
  for (DWORD p : pixels) colours.insert(qxSwapRedBlue(p) & 0xFFFFFF);
  // Magenta is the bitmap's background and must come through the recolouring unchanged, so the
  // range check below leaves it out.
  const COLORREF background = RGB(255, 0, 255);
  EXPECT_TRUE(colours.count(background));
  EXPECT_TRUE(colours.count(COLORREF(qxOffice11BackgroundColor1)));
  EXPECT_TRUE(colours.count(COLORREF(qxOffice11BackgroundColor2)));
  for (COLORREF c : colours) {
    if (c == background) continue;
    // Between the two background colours, channel by channel.
    for (int shift : {0, 8, 16}) {
      // With the classic palette, for example, red must lie between 0xD6 and 0xF6 and blue between
      // 0xCA and 0xF3. The smaller and larger ends are sorted first, so the check holds whichever
      // background colour is the brighter.
      int v = (c >> shift) & 0xFF, a = (COLORREF(qxOffice11BackgroundColor1) >> shift) & 0xFF,
          b = (COLORREF(qxOffice11BackgroundColor2) >> shift) & 0xFF;
      EXPECT_TRUE(v >= std::min(a, b) && v <= std::max(a, b)) << std::hex << c;
    }
  }
}

// With a single grey the lightest and the darkest shade coincide, so the rule for a range of greys
// does not settle the result. The test fixes it as the second background colour, while white and
// black pixels stay as they are.
TEST_F(Office11, ABitmapOfOneShadeTakesTheSecondColour) {
  // A black face sets the two background colours far apart.
  const INT face = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE), black = 0;
  // The face colour must be black before the reference is taken, because that is when the two
  // background colours are worked out.
  SetSysColors(1, &face, &black);
  qxAddOffice11ColorsRef();
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(3, 1);
  bitmap.GetCanvas()->SetPixel(0, 0, clWhite); // the background
  bitmap.GetCanvas()->SetPixel(1, 0, static_cast<TColor>(0x808080));
  bitmap.GetCanvas()->SetPixel(2, 0, clBlack); // kept
  qxOffice11RecolorBitmap(&bitmap);
  EXPECT_EQ(COLORREF(bitmap.GetCanvas()->GetPixel(0, 0)), 0xFFFFFFu);
  EXPECT_EQ(COLORREF(bitmap.GetCanvas()->GetPixel(1, 0)), COLORREF(qxOffice11BackgroundColor2));
  EXPECT_EQ(COLORREF(bitmap.GetCanvas()->GetPixel(2, 0)), 0u);
  // Restores the shared system colour. The palette computed from black goes away when TearDown
  // drops the reference.
  SetSysColors(1, &face, &saved);
}

// 600 pixels in bands: 256 bands of distinct colours whose widths add up to 600, each pixel the
// colour qxGradientColorAt names or, where its rounding picks the neighbour, one band off.
TEST_F(Office11, BandGradientsHaveAtMost256Bands) {
  // The canvas is 5 pixels wider than the rectangle on either side, so the pixels at 4 and 605
  // show any painting beyond its edges.
  Canvas c(610, 3);
  const TRect r{5, 1, 605, 2};
  // Red runs over all 256 values, so every one of the 256 bands can have a colour of its own.
  // Green stays at 40 and blue falls by 190, less than one step per band.
  const TColor from = static_cast<TColor>(RGB(0, 40, 200)), to = static_cast<TColor>(RGB(255, 40, 10));
  qxPaintBandGradient(c.DC(), r, from, to, true);
  EXPECT_EQ(at(c, 4, 1), 0xFFFFFFu);
  EXPECT_EQ(at(c, 605, 1), 0xFFFFFFu);
  std::map<COLORREF, int> widths;
  for (int x = r.Left; x < r.Right; ++x) {
    // Counts the pixels of each colour; as no two bands share a colour, the number of entries is
    // the number of bands. At 600 pixels a band is between two and three pixels wide.
    ++widths[at(c, x, 1)];
    COLORREF named = qxGradientColorAt(r, x, from, to, true), drawn = at(c, x, 1);
    // One band changes no channel by more than 1, so this tolerance allows exactly the
    // neighbouring band and nothing further off.
    for (int shift : {0, 8, 16})
      ASSERT_LE(std::abs(int((named >> shift) & 0xFF) - int((drawn >> shift) & 0xFF)), 1) << x;
  }
  EXPECT_EQ(widths.size(), 256u);
  // The first and the last pixel must have the exact end colours; the tolerance above does not
  // apply to them.
  EXPECT_EQ(at(c, r.Left, 1), COLORREF(from));
  EXPECT_EQ(at(c, r.Right - 1, 1), COLORREF(to));

  // Equal colours fill solidly; a gradient of one line is the first colour, not one step below it.
  Canvas small(4, 4);
  // In the picture below, the first two rows are this red fill, the third is the one-line gradient
  // in a colour other than red, and the fourth was never painted.
  qxPaintGradient(small.DC(), {0, 0, 4, 2}, clRed, clRed, false);
  qxPaintBandGradient(small.DC(), {0, 2, 4, 3}, from, to, false);
  EXPECT_EQ(small.Picture(Px(RGB(255, 0, 0))), kx::gdi::test::Rows({"####", "####", "????", "...."}));
  EXPECT_EQ(at(small, 1, 2), COLORREF(from));
  EXPECT_EQ(COLORREF(qxGradientColorAt({0, 2, 4, 3}, 2, from, to, false)), COLORREF(from));
}

TEST_F(Office11, SplitGradientsRunThroughTheMiddleColour) {
  // Half of 75 % is 37.5 %, or 3/8: red goes from 200 down by 75 to 125, blue rises from 0 to 75,
  // and green is 100 at both ends and stays there.
  const COLORREF c1 = RGB(200, 100, 0), c2 = RGB(0, 100, 200);
  // The classic desktop's 75 %: the middle lies 3/8 of the way to the second colour.
  const COLORREF middle = RGB(125, 100, 75);
  Canvas c(20, 1);
  // A rectangle one pixel wide has room for the middle colour only. One of two pixels shows the
  // first colour and then the middle one, so the second colour appears in neither. Pixels 1 and 4
  // lie just outside the rectangles and must stay white.
  qxPaintSplitGradient(c.DC(), {0, 0, 1, 1}, static_cast<TColor>(c1), static_cast<TColor>(c2), true);
  qxPaintSplitGradient(c.DC(), {2, 0, 4, 1}, static_cast<TColor>(c1), static_cast<TColor>(c2), true);
  EXPECT_EQ(at(c, 0, 0), middle);
  EXPECT_EQ(at(c, 2, 0), c1);
  EXPECT_EQ(at(c, 3, 0), middle);
  EXPECT_EQ(at(c, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(at(c, 4, 0), 0xFFFFFFu);

  Canvas tall(1, 40);
  qxPaintSplitGradient(tall.DC(), {0, 0, 1, 40}, static_cast<TColor>(c1), static_cast<TColor>(c2), false);
  EXPECT_EQ(at(tall, 0, 0), c1);
  EXPECT_EQ(at(tall, 0, 20), middle);
  EXPECT_EQ(at(tall, 0, 39), c2);
  // Red falls and blue rises line by line, without a jump at the middle.
  for (int y = 1; y < 40; ++y) {
    EXPECT_LE(GetRValue(at(tall, 0, y)), GetRValue(at(tall, 0, y - 1))) << y;
    // Blue climbs by 75 over the first half and by 125 over the second, roughly 4 and 6 per line.
    // A limit of 10 leaves room for rounding but still catches a jump where the halves meet.
    EXPECT_LE(std::abs(GetBValue(at(tall, 0, y)) - GetBValue(at(tall, 0, y - 1))), 10) << y;
  }
}

TEST_F(Office11, ItemArrowsAreSizedFromTheirRectangle) {
  qxAddOffice11ColorsRef();
  struct Case {
    int Width;
    int Size;
  };
  // The widths 16 and 17 lie on either side of the step from size 3 to size 5, and width 8 shows
  // that a narrow rectangle still gets size 3.
  for (const Case& k : {Case{16, 3}, Case{17, 5}, Case{8, 3}}) {
    Canvas c(k.Width, 12);
    qxOffice11DrawItemArrow(c.DC(), {0, 0, k.Width, 12}, true, true, false);
    // The top edge of a down arrow is 2 * size - 1 wide; it is size rows high.
    int top = -1, rows = 0, width = 0;
    for (int y = 0; y < 12; ++y) {
      int n = 0;
      // Counts the black pixels of the row; the comparison adds 1 or 0.
      for (int x = 0; x < k.Width; ++x) n += at(c, x, y) == 0;
      // Only the first row with ink sets the top and the width, because the arrow narrows
      // downwards. Size 3 starts 5 pixels wide and takes 3 rows; size 5 starts 9 wide and takes 5.
      if (n && top < 0) top = y, width = n;
      rows += n > 0;
    }
    EXPECT_EQ(width, 2 * k.Size - 1) << k.Width;
    EXPECT_EQ(rows, k.Size) << k.Width;
  }
  Canvas disabled(16, 16);
  qxOffice11DrawItemArrow(disabled.DC(), {0, 0, 16, 16}, false, false, false);
  // The picture marks grey text as '#' and untouched pixels as '.', so a '?' would be a pixel of
  // some other colour.
  EXPECT_EQ(disabled.Picture(Px(0x808080)).find('?'), std::string::npos); // grey text only
}

// Black shows as '#' and red as '?'. Each dot is a 2 by 2 red square with a black one over it,
// shifted one pixel up and to the left, so the shared pixel is black. The rows hold one, two and
// three dots, 4 pixels apart and lined up on the right.
TEST_F(Office11, SizeGripsAreThreeRowsOfDots) {
  Canvas c(14, 13);
  qxOffice11PaintSizeGrip(c.DC(), {1, 0, 14, 13}, clBlack, static_cast<TColor>(RGB(255, 0, 0)));
  EXPECT_EQ(c.Picture(0), kx::gdi::test::Rows({
                              "..............",
                              "..............",
                              "..........##..",
                              "..........##?.",
                              "...........??.",
                              "..............",
                              "......##..##..",
                              "......##?.##?.",
                              ".......??..??.",
                              "..............",
                              "..##..##..##..",
                              "..##?.##?.##?.",
                              "...??..??..??.",
                          }));
}

// --- a themed desktop through a stand-in visual-styles library -------------------------------------

struct FakeTheme {
  // The style that GetCurrentThemeName reports. Each case sets both before the units start and the
  // colours are worked out.
  static inline String File, Color;
  static BOOL IsThemeActive() { return TRUE; }
  // Non-null, as for a successful opening. CloseThemeData takes back whatever it is given and
  // frees nothing.
  static HTHEME OpenThemeData(HWND, LPCWSTR) { return HandleFromNumber<HTHEME>(0x100); }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static HRESULT GetCurrentThemeName(LPWSTR AFile, int, LPWSTR AColor, int, LPWSTR, int) {
    // The copies bring no terminator with them, so each is closed by hand at its own length.
    std::copy(File.begin(), File.end(), AFile);
    AFile[File.size()] = 0;
    std::copy(Color.begin(), Color.end(), AColor);
    AColor[Color.size()] = 0;
    // An empty file name stands for a system that cannot name its style; the caller must then fall
    // back to the classic palette.
    return File.empty() ? E_FAIL : S_OK;
  }
};

// Uses no fixture, because the functions must be registered before the units start and the units
// have to start again for every style.
TEST(Office11Schemes, AStandardStyleWithAKnownColourNameSelectsItsColumn) {
  kx::win::RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeTheme::IsThemeActive);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeTheme::OpenThemeData);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeTheme::CloseThemeData);
  kx::win::RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeTheme::GetCurrentThemeName);
  struct Case {
    const char16_t *File, *Color;
    DWORD Major;
    int Scheme;
    COLORREF Face;
    int Percent;
  };
  const Case cases[] = {
      {u"C:\\Themes\\Luna\\luna.msstyles", u"NormalColor", 6, 1, 0xF5BE9E, 41},
      {u"C:\\Themes\\Luna\\Luna.msstyles", u"HomeStead", 5, 2, 0xA7D9D9, 125},
      {u"C:\\Themes\\Luna\\Luna.msstyles", u"Metallic", 5, 3, 0xE5D7D7, 40},
      {u"C:\\Themes\\Royale\\royale.msstyles", u"NormalColor", 6, 1, 0xF5BE9E, 41}, // any style from 6 on
      {u"C:\\Themes\\Royale\\royale.msstyles", u"NormalColor", 5, 0, 0xC8D0D4, 75}, // only Luna before
      {u"C:\\Themes\\Luna\\luna.msstyles", u"Pink", 6, 0, 0xC8D0D4, 75},
      {u"", u"NormalColor", 6, 0, 0xC8D0D4, 75}, // the name cannot be had
  };
  for (const Case& c : cases) {
    FakeTheme::File = c.File;
    FakeTheme::Color = c.Color;
    // Declared inside the loop, so each case begins with freshly started units that know nothing
    // of the style before it.
    TqxUnitsScope units(kUnits);
    // Set after the units have started and before the reference is taken, so the choice of scheme
    // sees the case's major version: the same Royale style gives scheme 1 with 6 and scheme 0 with
    // 5.
    detail::set_platform_flags(VER_PLATFORM_WIN32_NT, c.Major, 1, false);
    qxAddOffice11ColorsRef();
    EXPECT_EQ(qxOffice11Scheme(), c.Scheme) << StringToUTF8(c.File) << c.Major;
    EXPECT_EQ(qxOffice11SchemeThemed(), c.Scheme != 0);
    EXPECT_EQ(COLORREF(qxOffice11FaceColor), c.Face);
    // The split gradient's middle lies half this percentage of the way, as 75 gave 3/8 above. So
    // 41 puts it near the first colour, and 125 beyond halfway, at 62.5 %.
    EXPECT_EQ(qxOffice11SplitGradientPercent, c.Percent);
    // Scheme 1 is looked at more closely, with a background, a separator, a mixed colour and a
    // brush, to show that the whole column was taken and not just the face. The mix goes through
    // qxMixColors so that the rounding agrees.
    if (c.Scheme == 1) {
      EXPECT_EQ(COLORREF(qxOffice11BackgroundColor2), 0xE2A981u);
      EXPECT_EQ(COLORREF(qxOffice11GroupRowSeparatorColor), 0xE0A47Bu); // the bar shade
      EXPECT_EQ(COLORREF(qxOffice11GroupByBoxColor),
                COLORREF(qxMixColors(static_cast<TColor>(0x913500), static_cast<TColor>(0xE0A47B), 50)));
      EXPECT_EQ(brush_color(qxOffice11MenuBorderBrush), 0x962D00u);
    }
    // There is no TearDown here, so the reference is dropped before the units of this case stop.
    // The count is then zero again and the next case computes its own colours.
    qxDropOffice11ColorsRef();
  }
  // Replaces the platform flags forced by the cases with detected ones, and the module goes too,
  // so later tests see neither.
  qxInitPlatformInfo();
  kx::win::UnregisterModule(u"UxTheme.dll");
}

} // namespace
