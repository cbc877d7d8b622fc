// Text: families found through the platform's font names, strings measured, laid out, drawn and
// added to paths.

#include "platform/gdiplus/tests/GdiplusTestSupport.h"

namespace kx::gdiplus::test {
namespace {

// Checks text by its numbers and its pixels: names resolve to families, measured boxes have the
// expected proportions, and glyphs land where the layout puts them. The fixture holds a white
// canvas, a graphics on its DC, a 12-point font and a format centred both ways, and the tests
// share them. Measuring and drawing go through the graphics and the font, while text added to a
// path needs only the family and a size.
class TextTest : public Started {
protected:
  // The order matters: the graphics needs the canvas's DC, and the font needs the family. Statuses
  // are not checked here, so a failed creation shows up in the tests that use the object.
  TextTest() : FCanvas(120, 60, 0x00FFFFFF) {
    GdipCreateFromHDC(FCanvas.DC(), &FGraphics);
    GdipCreateFontFamilyFromName(u"Tahoma", nullptr, &FFamily);
    GdipCreateFont(FFamily, 12, FontStyleRegular, UnitPoint, &FFont);
    GdipCreateStringFormat(0, 0, &FCentred);
    GdipSetStringFormatAlign(FCentred, StringAlignmentCenter);
    GdipSetStringFormatLineAlign(FCentred, StringAlignmentCenter);
  }
  // Releases in the reverse order of creation. The canvas is a member and is destroyed after this
  // body, so its DC still exists when the graphics is deleted.
  ~TextTest() override {
    GdipDeleteStringFormat(FCentred);
    GdipDeleteFont(FFont);
    GdipDeleteFontFamily(FFamily);
    GdipDeleteGraphics(FGraphics);
  }
  // The length of -1 makes the library read up to the terminating zero. A null AFormat measures
  // with the default layout.
  GpRectF Measure(const char16_t* AText, const GpRectF& ABox, GpStringFormat* AFormat = nullptr) {
    GpRectF box{};
    EXPECT_EQ(GdipMeasureString(FGraphics, AText, -1, FFont, &ABox, AFormat, &box, nullptr, nullptr), Ok);
    return box;
  }

  Canvas FCanvas;
  GpGraphics* FGraphics = nullptr;
  GpFontFamily* FFamily = nullptr;
  GpFont* FFont = nullptr;
  GpStringFormat* FCentred = nullptr;
};

TEST_F(TextTest, FamiliesAreFoundByTheirNamesAndAliases) {
  GpFontFamily* family = nullptr;
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Face Anywhere", nullptr, &family), FontFamilyNotFound);
  // A failed lookup must leave the out pointer null.
  EXPECT_EQ(family, nullptr);
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Arial", nullptr, &family), Ok);
  GdipDeleteFontFamily(family);
  ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&family), Ok);
  WCHAR name[LF_FACESIZE] = {};
  GdipGetFamilyName(family, name, 0);
  EXPECT_EQ(std::u16string(name), u"Microsoft Sans Serif");
  UINT16 em = 0, ascent = 0, spacing = 0;
  GdipGetEmHeight(family, FontStyleRegular, &em);
  GdipGetCellAscent(family, FontStyleRegular, &ascent);
  GdipGetLineSpacing(family, FontStyleRegular, &spacing);
  // These are in the font's design units, so only their proportions are compared: the ascent is
  // over half the em, and a line is taller than the em.
  EXPECT_GT(em, 0);
  EXPECT_GT(ascent, em / 2);
  EXPECT_GT(spacing, em);
  GdipDeleteFontFamily(family);
}

TEST_F(TextTest, MeasuredBoxesGrowWithTheTextAndCentreInTheirLayout) {
  // Large enough that nothing wraps, so only the newline in the last string starts a second line.
  GpRectF unbounded{0, 0, 10000, 10000};
  GpRectF one = Measure(u"0", unbounded), three = Measure(u"000", unbounded),
          two = Measure(u"0\n0", unbounded);
  EXPECT_GT(one.Width, 0);
  // Compared with twice rather than three times the width, which leaves room for a fixed margin
  // around the text.
  EXPECT_GT(three.Width, one.Width * 2);
  EXPECT_NEAR(two.Height, one.Height * 2, 0.01);
  // 12 points are 16 pixels: the line spacing is a little more.
  EXPECT_GT(one.Height, 16);
  EXPECT_LT(one.Height, 24);
  GpRectF box{10, 10, 100, 40};
  GpRectF centred = Measure(u"000", box, FCentred);
  // The centre of the layout box: 10 + 100 / 2 = 60 across and 10 + 40 / 2 = 30 down.
  EXPECT_NEAR(centred.X + centred.Width / 2, 60, 0.01);
  EXPECT_NEAR(centred.Y + centred.Height / 2, 30, 0.01);
  // Wrapped in a narrow box: more lines.
  GpRectF narrow{0, 0, one.Width * 2, 10000};
  INT lines = 0;
  GpRectF wrapped{};
  // The box is as wide as two measured digits. One pair fits but two pairs with a space do not, so
  // the three pairs take three lines.
  GdipMeasureString(FGraphics, u"00 00 00", -1, FFont, &narrow, nullptr, &wrapped, nullptr, &lines);
  EXPECT_EQ(lines, 3);
}

TEST_F(TextTest, StringsAddedToPathsLieCentredInTheirBox) {
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GpRectF box{0, 0, 120, 60};
  ASSERT_EQ(GdipAddPathString(path, u"42", -1, FFamily, FontStyleBold, 30, &box, FCentred), Ok);
  INT count = 0;
  GdipGetPointCount(path, &count);
  EXPECT_GT(count, 20);
  GpRectF bounds{};
  GdipGetPathWorldBounds(path, &bounds, nullptr, nullptr);
  // The bounds follow the outlines of the digits, not the line's full cell, so the centre may be
  // off by a little, and by more vertically than horizontally.
  EXPECT_NEAR(bounds.X + bounds.Width / 2, 60, 2);
  EXPECT_NEAR(bounds.Y + bounds.Height / 2, 30, 4);
  EXPECT_GT(bounds.Height, 18);
  EXPECT_LT(bounds.Height, 30);
  GdipDeletePath(path);
}

TEST_F(TextTest, DrawnStringsStayInsideTheirLayoutRectangle) {
  GpSolidFill* black = nullptr;
  GdipCreateSolidFill(0xFF000000, &black);
  // Too narrow for eight wide letters and lower than one line of this font, so the text would run
  // over both the right and the bottom edge if it were not held to the box.
  GpRectF box{10, 10, 30, 12};
  ASSERT_EQ(GdipDrawString(FGraphics, u"WWWWWWWW", -1, FFont, &box, nullptr, black), Ok);
  int inside = 0, outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      // Every pixel that is not pure white counts as drawn, including the faint edges of smoothed
      // letters.
      if (Rgb(FCanvas.At(x, y)) == 0xFFFFFF) continue;
      // The right and bottom edges are exclusive: columns 10 to 39 and rows 10 to 21 are inside.
      bool in = x >= 10 && x < 40 && y >= 10 && y < 22;
      (in ? inside : outside)++;
    }
  // Without this check, a call that drew nothing at all would pass.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  GdipDeleteBrush(black);
}

} // namespace
} // namespace kx::gdiplus::test
