/*
 * Checks the editors' sizing and painting helpers by calling them with small inputs and comparing
 * the returned numbers or the pixels left on a little canvas. Pixel tests paint on a fresh
 * CanvasBitmap, turn it into text through kInk and compare it with art built by rows, so a
 * mismatch can be read as a picture. One test compares a larger drawing with a stored reference
 * image. The last part replaces UxTheme.dll with functions that log their calls in static vectors.
 * There the fixture must register the functions before it starts the units, and stop the units
 * before it removes the module.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "editors/kxContainerRoutines.h"
#include "editors/kxEditPaintUtils.h"
#include "editors/kxEditUtils.h"
#include "editors/tests/TestSupport.h"
#include "foundation/qxOffice11.h"
#include "foundation/qxThemeManager.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/framework/ImgList.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/modules.h"
#include "testing/ReferenceImage.h"

namespace {

using kx::graphics_test::CanvasBitmap;

// Translates canvas colours to art characters: white background to a dot, black ink to a hash. The
// tests that compare art therefore paint in clBlack.
const std::map<COLORREF, char> kInk = {{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}};

// Ends each row with a newline, the last one included, to match the text Art returns. Expected art
// assembled by hand has to do the same.
std::string rows(std::initializer_list<const char*> ARows) {
  std::string art;
  for (const char* row : ARows) art += std::string(row) + '\n';
  return art;
}

// A 12 x 12 glyph on fuchsia, its transparent colour: a navy square with a red corner.
std::unique_ptr<TBitmap> sample_glyph() {
  // Right and bottom edges are exclusive, so navy covers pixels 2 to 9 both ways and leaves a
  // fuchsia frame two pixels wide. Red is filled second because it overwrites the navy at columns
  // 6 to 9, rows 2 to 5, the top right corner.
  auto glyph = kx::graphics_test::SolidBitmap(12, 12, clFuchsia);
  TCanvas* canvas = glyph->GetCanvas();
  canvas->GetBrush()->SetColor(clNavy);
  canvas->FillRect({2, 2, 10, 10});
  canvas->GetBrush()->SetColor(clRed);
  canvas->FillRect({6, 2, 10, 6});
  return glyph;
}

class EditUtils : public EditorsTest {};

TEST_F(EditUtils, FitsArrowsConvertsFlagsAndMeasuresButtons) {
  struct FitCase {
    TSize Size;
    TkxArrowDirection Direction;
    TSize Arrow;
  };
  // An arrow that is n deep from tip to base has a base of 2n - 1, which is why the long side is
  // odd: depth 4 gives 7, depth 2 gives 3. Up and down arrows carry the depth in cy, left and
  // right ones in cx. A zero or negative button size gives 0 x 0, not a negative arrow.
  const FitCase fits[] = {
      {{16, 20}, adUp, {7, 4}},    {{16, 20}, adDown, {7, 4}}, {{16, 20}, adLeft, {4, 7}},
      {{20, 16}, adRight, {4, 7}}, {{1, 1}, adUp, {1, 1}},     {{6, 30}, adDown, {3, 2}}, // 5 div 2 is even
      {{0, 9}, adUp, {0, 0}},      {{-5, 9}, adLeft, {0, 0}}, // a button squeezed inside out
  };
  for (const FitCase& c : fits) {
    // Starts at -1 so that an expected 0 x 0 passes only if the function really writes its result.
    TSize arrow{-1, -1};
    kxFitArrowSize(c.Size, c.Direction, arrow);
    EXPECT_EQ(arrow.cx, c.Arrow.cx) << c.Size.cx << " x " << c.Size.cy << " " << int(c.Direction);
    EXPECT_EQ(arrow.cy, c.Arrow.cy) << c.Size.cx << " x " << c.Size.cy << " " << int(c.Direction);
  }

  // Input bits are not DT_ values and need translating one by one. Zero stays zero, so no default
  // flag is added, and bits without a counterpart must vanish instead of passing through.
  const std::pair<int, UINT> flags[] = {
      {0, 0u},
      {768, UINT(DT_CALCRECT | DT_NOCLIP)},
      {1 | 2 | 16 | 32, UINT(DT_VCENTER | DT_RIGHT | DT_SINGLELINE | DT_WORDBREAK)},
      {4 | 8 | 64 | 128 | 1024 | 0x10000, 0u}, // no counterparts
  };
  for (auto [in, out] : flags) EXPECT_EQ(kxConvertTextOutFlags(in), out) << in;
  EXPECT_EQ(kxGetHotBorderColor(false), clHighlight);
  EXPECT_EQ(kxGetHotBorderColor(true), qxOffice11SelectedBorderColor);

  CanvasBitmap b(8, 8);
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  // Measured on the same canvas that is handed to the function, so the expected width follows
  // whatever font is selected there. The 8 x 8 size doesn't matter, as nothing is drawn.
  const int wide = b.Canvas->TextWidth(u"A much wider caption");
  auto glyph = sample_glyph();
  TCustomImageList images(20, 16);
  // The list holds a single image, so index 0 is valid and index 1 is the first one past the end.
  images.AddMasked(kx::graphics_test::SolidBitmap(20, 16, clGreen).get(), clFuchsia);
  struct WidthCase {
    const char* Name;
    TkxEditButtonKind Kind;
    int Width;
    const char16_t* Caption;
    TBitmap* Glyph;
    int ImageIndex;
    int Expected;
  };
  // Content margins are 4 in total, and a caption takes 3 more. An own width replaces the measured
  // one, so 30 wins over the long caption, but it can't go below the margins: 2 becomes 4. The
  // glyph row also has a valid image index, and its 12 + 4 shows that the glyph is preferred to
  // the 20 pixel image. An index beyond the list counts as no image and falls back to the scroll
  // bar size.
  const WidthCase widths[] = {
      {"narrow text", bkText, 0, u"x", nullptr, -1, bar},
      {"wide text", bkText, 0, u"A much wider caption", nullptr, -1, 4 + wide + 3},
      {"own width", bkText, 30, u"A much wider caption", nullptr, -1, 30},
      {"own width below the margins", bkDown, 2, u"", nullptr, -1, 4},
      {"glyph", bkGlyph, 0, u"", glyph.get(), 0, 12 + 4},
      {"image", bkGlyph, 0, u"", nullptr, 0, 4 + 20},
      {"image index beyond the list", bkGlyph, 0, u"", nullptr, 1, bar},
      {"ellipsis", bkEllipsis, 0, u"...", nullptr, -1, bar},
  };
  for (const WidthCase& c : widths) {
    TkxEditButtonViewInfo info;
    info.Data.Kind = c.Kind;
    info.Data.VisibleCaption = c.Caption;
    // The flag is both input and output: the width calculation clears it when the button can't be
    // themed. It is set again for each case because info is new each time.
    info.Data.NativeStyle = true; // no visual styles here: not kept
    info.Width = c.Width;
    info.Glyph = c.Glyph;
    info.Images = &images;
    info.ImageIndex = c.ImageIndex;
    EXPECT_EQ(kxCalculateEditButtonWidth(b.Canvas, &info), c.Expected) << c.Name;
    EXPECT_FALSE(info.Data.NativeStyle) << c.Name;
  }

  // Indexed by the style's numeric value, so the entries must stay in the order of the
  // enumeration, and a style inserted into it needs an entry at the same place.
  const int margins[] = {0, 4, 2, 2, 2, 2, 2};
  for (int style = btsDefault; style <= btsOffice11; ++style)
    EXPECT_EQ(kxEditButtonContentVerticalMargins(b.Canvas, TkxEditButtonStyle(style), true), margins[style]);
}

// Each arrow alone, in a 7 x 7 rectangle, every pixel checked.
TEST_F(EditUtils, ArrowsPointEachWayAndStackWhenDouble) {
  // Size is the depth from tip to base, so 3 gives lines of 1, 3 and 5 pixels. Offset moves the
  // arrow one pixel right and down: the tip of the up arrow goes from (3, 2) to (4, 3). Double
  // puts a second triangle directly behind the first with no gap, and the pair is centred as one
  // block, so two left arrows of size 2 fill columns 1 to 4.
  struct ArrowCase {
    TkxArrowDirection Direction;
    int Size;
    bool Double, Offset;
    std::string Art;
  };
  const ArrowCase cases[] = {
      {adUp, 3, false, false,
       rows({".......", ".......", "...#...", "..###..", ".#####.", ".......", "......."})},
      {adDown, 3, false, false,
       rows({".......", ".......", ".#####.", "..###..", "...#...", ".......", "......."})},
      {adLeft, 3, false, false,
       rows({".......", "....#..", "...##..", "..###..", "...##..", "....#..", "......."})},
      {adRight, 3, false, false,
       rows({".......", "..#....", "..##...", "..###..", "..##...", "..#....", "......."})},
      {adUp, 3, false, true,
       rows({".......", ".......", ".......", "....#..", "...###.", "..#####", "......."})},
      {adLeft, 2, true, false,
       rows({".......", ".......", "..#.#..", ".####..", "..#.#..", ".......", "......."})},
      {adDown, 2, true, false,
       rows({".......", "..###..", "...#...", "..###..", "...#...", ".......", "......."})},
  };
  for (const ArrowCase& c : cases) {
    CanvasBitmap b(7, 7);
    kxPaintArrowsCentered(b.Canvas, c.Size, {0, 0, 7, 7}, clBlack, c.Offset, c.Double, c.Direction);
    EXPECT_EQ(b.Art(kInk), c.Art) << int(c.Direction) << " size " << c.Size << (c.Double ? " double" : "");
  }
}

TEST_F(EditUtils, ADoubleUpArrowOfSizeFourFillsItsBlockInTheMiddle) {
  CanvasBitmap b(20, 20);
  kxPaintArrowsCentered(b.Canvas, 4, {0, 0, 20, 20}, clBlack, false, true, adUp);
  std::string expected;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // Two stacked triangles of 4 rows, each row one pixel wider on both sides, in the 7 x 8
      // block at (6, 6); everything around it untouched.
      const int row = (y - 6) % 4;
      // The test on y must stay beside the remainder, which is negative above the block: y = 5
      // gives row -1. Inside, y = 6 inks only x = 9, y = 9 inks 6 to 12, and y = 10 starts the
      // second triangle at row 0 again.
      const bool inside = y >= 6 && y < 14 && x >= 9 - row && x <= 9 + row;
      expected += inside ? '#' : '.';
    }
    expected += '\n';
  }
  EXPECT_EQ(b.Art(kInk), expected);
  // The rectangle excludes its right and bottom edges: 13 - 6 is the base of 7, and 14 - 6 is two
  // depths of 4.
  EXPECT_EQ(b.InkOf(RGB(0, 0, 0)), (TRect{6, 6, 13, 14}));
}

TEST_F(EditUtils, EdgesAndOrthogonalLinesIncludeTheirLastPixel) {
  // Left is what remains of the rectangle after the call, not a side. Each drawn border takes one
  // pixel off its own side, so left and top turn {1, 1, 6, 5} into {2, 2, 6, 5}, while an empty
  // set changes nothing.
  struct EdgeCase {
    TkxBorders Borders;
    TRect Left;
    std::string Art;
  };
  const EdgeCase edges[] = {
      {{bLeft, bTop}, {2, 2, 6, 5}, rows({"......", ".#####", ".#....", ".#....", ".#....", "......"})},
      {{bRight, bBottom}, {1, 1, 5, 4}, rows({"......", ".....#", ".....#", ".....#", ".#####", "......"})},
      {kxBordersAll, {2, 2, 5, 4}, rows({"......", ".#####", ".#...#", ".#...#", ".#####", "......"})},
      {{}, {1, 1, 6, 5}, rows({"......", "......", "......", "......", "......", "......"})},
  };
  for (const EdgeCase& c : edges) {
    CanvasBitmap b(6, 6);
    // Made anew for each case because kxDrawBorderEdges shrinks the rectangle passed to it.
    TRect r{1, 1, 6, 5};
    kxDrawBorderEdges(b.Canvas, r, c.Borders, clBlack);
    EXPECT_EQ(b.Art(kInk), c.Art);
    EXPECT_EQ(r, c.Left);
  }
  // Pen and brush draw the same pixels, whichever way a segment runs.
  const TPoint points[] = {{4, 1}, {1, 1}, {1, 4}, {5, 4}, {5, 2}};
  const std::string art = rows({"......", ".####.", ".#...#", ".#...#", ".#####", "......"});
  for (bool brush : {false, true}) {
    CanvasBitmap b(6, 6);
    // The 4 counts segments, one fewer than the five points.
    kxDrawOrthoPolyline(b.Canvas, points, 4, brush, clBlack);
    EXPECT_EQ(b.Art(kInk), art) << (brush ? "brush" : "pen");
  }
}

TEST_F(EditUtils, FillsAroundAnInnerRectangle) {
  struct AroundCase {
    TRect R, Inner;
    std::string Art;
  };
  // The expected ink is R without its overlap with Inner. An empty Inner leaves R completely
  // filled, and an inside-out R draws nothing. When Inner reaches out of R only the overlap
  // counts: {-3, 2, 3, 9} spares columns 1 and 2 of rows 2 and 3 and leaves column 3 inked.
  const AroundCase cases[] = {
      {{0, 0, 5, 4}, {1, 1, 3, 2}, rows({"#####", "#..##", "#####", "#####"})},
      {{0, 0, 5, 4}, {0, 0, 5, 4}, rows({".....", ".....", ".....", "....."})},
      {{1, 1, 4, 3}, {2, 2, 2, 2}, rows({".....", ".###.", ".###.", "....."})},
      {{3, 3, 1, 1}, {0, 0, 2, 2}, rows({".....", ".....", ".....", "....."})},
      // An inner rectangle reaching out of R, or lying beside it.
      {{1, 1, 4, 4}, {-3, 2, 3, 9}, rows({".....", ".###.", "...#.", "...#."})},
      {{1, 1, 3, 3}, {3, 0, 5, 4}, rows({".....", ".##..", ".##..", "....."})},
  };
  for (const AroundCase& c : cases) {
    CanvasBitmap b(5, 4);
    kxFillRectAroundWithBrush(b.Canvas, c.R, c.Inner, kxGetSolidBrush(clBlack));
    EXPECT_EQ(b.Art(kInk), c.Art);
    CanvasBitmap coloured(5, 4);
    kxFillRectAround(coloured.Canvas, c.R, c.Inner, clBlack);
    EXPECT_EQ(coloured.Art(kInk), c.Art) << "in a colour";
  }
  EXPECT_TRUE(kxIsAsciiDigit(u'0') && kxIsAsciiDigit(u'9'));
  // The slash and the colon are the direct neighbours of 0 and 9 in ASCII, so they catch a range
  // that is off by one. U+0663 is a decimal digit in Unicode but not in ASCII.
  EXPECT_FALSE(kxIsAsciiDigit(u'/') || kxIsAsciiDigit(u':') || kxIsAsciiDigit(u'\u0663'));
}

// Whatever cannot be drawn leaves every pixel as it was, inside its rectangle and out.
TEST_F(EditUtils, BadInputDrawsNothing) {
  TBitmap emptyGlyph;
  TBitmap buffer;
  buffer.SetSize(12, 12);
  buffer.GetCanvas()->GetBrush()->SetColor(clYellow);
  buffer.GetCanvas()->FillRect({0, 0, 12, 12});
  // Captures the rectangle by value, since the callers pass temporaries that are gone by the time
  // the loop runs the stored function.
  auto arrowIn = [](const TRect& R, int ASize) {
    return [R, ASize](TkxCanvas* C) { kxPaintArrowsCentered(C, ASize, R, clBlack, true, true, adDown); };
  };
  // A narrow button leaves its arrow an inside-out content rectangle and, fitted, no size.
  const TRect insideOut{12, 6, 9, 14};
  TSize fitted;
  kxFitArrowSize(insideOut.Size(), adDown, fitted);
  // The red background and the yellow buffer are there to be noticed: without a usable glyph,
  // neither the background fill nor the buffer's contents may reach the canvas.
  const std::pair<const char*, std::function<void(TkxCanvas*)>> cases[] = {
      {"arrow of size 0", arrowIn({4, 4, 16, 16}, 0)},
      {"arrow of size -2", arrowIn({4, 4, 16, 16}, -2)},
      {"arrow fitted to an inside-out rectangle", arrowIn(insideOut, fitted.cy)},
      {"arrow in an inside-out rectangle", arrowIn(insideOut, 3)},
      {"arrow in an empty rectangle", arrowIn({8, 8, 8, 12}, 2)},
      {"empty glyph",
       [&](TkxCanvas* C) { kxPaintGlyphOnCxCanvas(C, 4, 4, nullptr, clRed, true, &emptyGlyph); }},
      {"empty glyph, disabled",
       [&](TkxCanvas* C) { kxPaintGlyphOnCxCanvas(C, 4, 4, nullptr, clRed, false, &emptyGlyph); }},
      {"empty glyph through a buffer",
       [&](TkxCanvas* C) { kxPaintGlyphOnCxCanvas(C, 4, 4, &buffer, clNone, false, &emptyGlyph); }},
      {"no glyph", [&](TkxCanvas* C) { kxPaintGlyphOnCxCanvas(C, 4, 4, nullptr, clRed, true, nullptr); }},
  };
  for (const auto& [name, draw] : cases) {
    CanvasBitmap b(20, 20);
    draw(b.Canvas);
    // An empty rectangle means that no pixel differs from the white the canvas started with.
    EXPECT_EQ(b.InkBesides(RGB(255, 255, 255)), TRect{}) << name;
  }
  EXPECT_FALSE(kxBitmapHasImage(&emptyGlyph));
  EXPECT_FALSE(kxBitmapHasImage(nullptr));
  EXPECT_TRUE(kxBitmapHasImage(&buffer));
}

// One picture of the arrows and the glyphs: a row of arrows (each way, single and double, then an
// up arrow of a pressed button), and a row of one glyph enabled then disabled, each straight on the
// canvas, on a colour of its own and through a yellow buffer.
TEST_F(EditUtils, ArrowsAndGlyphsLookRight) {
  constexpr int cell = 20;
  CanvasBitmap b(6 * (cell + 1) + 1, 3 * (cell + 1) + 1, clWhite);
  // Cells are 20 pixels with a white line of one pixel around them, so the pitch is 21: column 3
  // starts at 1 + 3 * 21 = 64.
  auto at = [&](int AColumn, int ARow) {
    return Bounds(1 + AColumn * (cell + 1), 1 + ARow * (cell + 1), cell, cell);
  };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 6; ++column) b.Canvas->FillRect(at(column, row), clBtnFace);
  // The direction's value doubles as its column. The two offset arrows below use columns 4 and 5
  // of the first row.
  for (int d = adUp; d <= adRight; ++d) {
    kxPaintArrowsCentered(b.Canvas, 4, at(d, 0), clBlack, false, false, TkxArrowDirection(d));
    kxPaintArrowsCentered(b.Canvas, 3, at(d, 1), clNavy, false, true, TkxArrowDirection(d));
  }
  kxPaintArrowsCentered(b.Canvas, 4, at(4, 0), clBlack, true, false, adUp);
  kxPaintArrowsCentered(b.Canvas, 4, at(5, 0), clBlack, true, false, adRight);
  auto glyph = sample_glyph();
  TBitmap buffer;
  for (int column = 0; column < 6; ++column) {
    const bool enabled = column < 3;
    TBitmap* through = nullptr;
    // Columns repeat in threes: remainder 0 paints straight on the canvas, 1 on aqua and 2 through
    // the buffer. The buffer is filled afresh each time, so nothing left from column 2 can show in
    // column 5.
    if (column % 3 == 2) {
      buffer.SetSize(12, 12);
      buffer.GetCanvas()->GetBrush()->SetColor(clYellow);
      buffer.GetCanvas()->FillRect({0, 0, 12, 12});
      through = &buffer;
    }
    const TRect r = at(column, 2);
    // The offset of 4 centres the 12 pixel glyph in its cell of 20.
    kxPaintGlyphOnCxCanvas(b.Canvas, r.Left + 4, r.Top + 4, through, column % 3 == 1 ? clAqua : clNone,
                           enabled, glyph.get());
  }
  // The glyph's transparent colour never shows; the disabled glyph drops its colours.
  int fuchsia = 0, red = 0;
  b.InkOf(RGB(255, 0, 255), &fuchsia);
  const TRect disabled = at(3, 2);
  for (int y = disabled.Top; y < disabled.Bottom; ++y)
    for (int x = disabled.Left; x < disabled.Right; ++x) red += b.At(x, y) == RGB(255, 0, 0);
  EXPECT_EQ(fuchsia, 0);
  EXPECT_EQ(red, 0);
  // Glyph pixel (7, 3) lies in the red corner, so the enabled glyph must show it. This keeps the
  // two zero counts above from passing on a glyph that was never painted.
  EXPECT_EQ(b.At(at(0, 2).Left + 4 + 7, at(0, 2).Top + 4 + 3), RGB(255, 0, 0));
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*b.Picture(), 4),
                                      "editors_edit_arrows_and_glyphs");
}

// --- themed buttons, through a stand-in visual-styles library -------------------------------------

struct FakeButtonTheme {
  static inline std::vector<String> Opened;
  static inline std::vector<std::tuple<int, int, TRect>> Asked; // part, state, bounds
  static HTHEME OpenThemeData(HWND, LPCWSTR AClassList) {
    Opened.emplace_back(AClassList);
    // The size is read after the entry is added, so the handles are 0x201, 0x202 and so on: never
    // null and different for each opening. They refer to nothing, which is why CloseThemeData has
    // nothing to release.
    return HandleFromNumber<HTHEME>(0x200 + Opened.size());
  }
  static HRESULT CloseThemeData(HTHEME) { return S_OK; }
  static BOOL IsThemeActive() { return TRUE; }
  static HRESULT GetCurrentThemeName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
  // Content 3, 2, 5 and 4 pixels inside the left, top, right and bottom.
  static HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int APart, int AState, const RECT* ABounds,
                                               RECT* AContent) {
    // Logs the request before answering. Bounds of {0, 0, 100, 100} give {3, 2, 95, 96}, so a
    // caller that subtracts finds margins of 8 across and 6 down. The four insets differ so that
    // swapped sides show up in the result.
    Asked.emplace_back(APart, AState, TRect(*ABounds));
    *AContent = {ABounds->left + 3, ABounds->top + 2, ABounds->right - 5, ABounds->bottom - 4};
    return S_OK;
  }
};

class ThemedEditUtils : public ::testing::Test {
protected:
  // Registers the exports before either unit scope begins, so that a lookup of UxTheme.dll during
  // startup already finds them. The editors start after the foundation.
  ThemedEditUtils() {
    using kx::win::RegisterModuleExport;
    FakeButtonTheme::Opened.clear();
    FakeButtonTheme::Asked.clear();
    RegisterModuleExport(u"UxTheme.dll", "OpenThemeData", &FakeButtonTheme::OpenThemeData);
    RegisterModuleExport(u"UxTheme.dll", "CloseThemeData", &FakeButtonTheme::CloseThemeData);
    RegisterModuleExport(u"UxTheme.dll", "IsThemeActive", &FakeButtonTheme::IsThemeActive);
    RegisterModuleExport(u"UxTheme.dll", "GetCurrentThemeName", &FakeButtonTheme::GetCurrentThemeName);
    RegisterModuleExport(u"UxTheme.dll", "GetThemeBackgroundContentRect",
                         &FakeButtonTheme::GetThemeBackgroundContentRect);
    Foundation.emplace(qxFoundationUnits());
    Editors.emplace(kxEditorsUnits());
  }
  // Members would be destroyed only after this body, and so after the module is unregistered. The
  // explicit resets end the units first, in reverse order of their start, while the theme
  // functions can still be reached.
  ~ThemedEditUtils() override {
    Editors.reset();
    Foundation.reset();
    kx::win::UnregisterModule(u"UxTheme.dll");
  }
  // Optional so that construction can wait for the constructor body; plain members would start the
  // units before the exports are registered.
  std::optional<TqxUnitsScope> Foundation, Editors;
};

TEST_F(ThemedEditUtils, ThemedButtonsTakeTheirThemesContentMargins) {
  CanvasBitmap b(8, 8);
  TkxEditButtonViewInfo info;
  info.Data.Kind = bkDown;
  info.Data.NativeStyle = true;
  info.Width = 3;
  EXPECT_EQ(kxCalculateEditButtonWidth(b.Canvas, &info), 8); // margins 3 + 5 outweigh the own width
  // With a theme available the flag survives, unlike in the unthemed widths test.
  EXPECT_TRUE(info.Data.NativeStyle);
  info.Data.ComboBoxStyle = true;
  info.Width = 0;
  info.Data.Kind = bkText;
  info.Data.VisibleCaption = u"Caption";
  // The theme's 8 takes the place of the usual 4, while the caption's extra 3 and the scroll bar
  // minimum still apply.
  EXPECT_EQ(kxCalculateEditButtonWidth(b.Canvas, &info),
            std::max<int>(GetSystemMetrics(SM_CYHSCROLL), 8 + b.Canvas->TextWidth(u"Caption") + 3));
  EXPECT_EQ(kxEditButtonContentVerticalMargins(b.Canvas, btsFlat, true), 2 + 4);
  // With false as the last argument the theme is left out: the result is 4 instead of 6, and no
  // request is logged.
  EXPECT_EQ(kxEditButtonContentVerticalMargins(b.Canvas, bts3D, false), 4);
  // ComboBoxStyle selects the second class. Two openings for three themed calls show that an
  // opened theme is used again.
  EXPECT_EQ(FakeButtonTheme::Opened, (std::vector<String>{u"Button", u"ComboBox"}));
  ASSERT_EQ(FakeButtonTheme::Asked.size(), 3u);
  for (const auto& [part, state, bounds] : FakeButtonTheme::Asked) {
    EXPECT_EQ(part, 1);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(bounds, (TRect{0, 0, 100, 100}));
  }
}

} // namespace
