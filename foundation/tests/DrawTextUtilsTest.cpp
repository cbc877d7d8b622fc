// The multi-line text layout, with the fixed test font: the examples of its rules are restated
// in that font's widths.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "foundation/kxDrawTextUtils.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/IntText.h"
#include "testing/ReferenceImage.h"

namespace {

using kx::graphics_test::CanvasBitmap;

const TqxUnitTable kUnits = {&kxGraphicsUnit, &kxDrawTextUtilsUnit};

class TextLayout : public ::testing::Test {
protected:
  HDC DC() { return B.Canvas->GetHandle(); }
  int Width(const String& AText) {
    SIZE size{};
    GetTextExtentPoint32W(DC(), AText.c_str(), static_cast<int>(AText.size()), &size);
    return size.cx;
  }
  TkxTextParams Params(DWORD AFlags) {
    TkxTextParams params;
    kxTextParamsForDC(DC(), AFlags, params, 1.0);
    return params;
  }
  // The texts of the rows the text breaks into in an area AWidth wide and AHeight high.
  std::vector<String> Rows(const String& AText, DWORD AFlags, int AWidth, int AHeight = 1000,
                           int AMaxLines = 0, bool* AFits = nullptr) {
    TkxTextParams params = Params(AFlags);
    int count = 0;
    bool fits = kxBuildTextRows(DC(), AText.c_str(), static_cast<int>(AText.size()), nullptr, nullptr,
                                AMaxLines, count, FRows, params, {0, 0, AWidth, AHeight});
    if (AFits) *AFits = fits;
    std::vector<String> rows;
    for (int i = 0; i < count; ++i)
      rows.emplace_back(FRows.Row(i).Text, static_cast<std::size_t>(FRows.Row(i).TextLength));
    return rows;
  }
  int Draw(const String& AText, TRect R, DWORD AFlags, int AHighlightStart = 0, int AHighlightLength = 0) {
    return Measure(AText, R, AFlags, AHighlightStart, AHighlightLength);
  }
  // R becomes the needed rectangle with kxtoCalcRect.
  int Measure(const String& AText, TRect& R, DWORD AFlags, int AHighlightStart = 0,
              int AHighlightLength = 0) {
    return kxDrawTextBlock(DC(), AText, R, 1.0, clBlack, 0, 0, 0, clWhite, clHighlight, nullptr,
                           AHighlightLength, AHighlightStart, AFlags);
  }

  TqxUnitsScope Units{kUnits};
  CanvasBitmap B{240, 120};
  TkxTextRows FRows;
};

// Each case: a text, its flags and the area's width as the width of a piece of text.
TEST_F(TextLayout, RowsBreakAtWordsAndLinesAsTheAlignmentSays) {
  struct Case {
    const char16_t* Text;
    DWORD Flags;
    const char16_t* AreaAsWide;
    std::vector<String> Rows;
  };
  const Case cases[] = {
      // The seam's space is skipped for left alignment, dropped from the row for right alignment.
      {u"one two three", kxtoWordBreak, u"one two", {u"one two", u"three"}},
      {u"one two three", kxtoWordBreak | kxtoRight, u"one two", {u"one two", u" three"}},
      {u"one two three", kxtoWordBreak, u"one two ", {u"one two ", u"three"}},
      {u"one two three", kxtoWordBreak | kxtoCenterX, u"one two ", {u"one two", u"three"}},
      {u"a   b", kxtoWordBreak | kxtoExcelStyle, u"a", {u"a", u"b"}},
      // A word wider than the area breaks between characters, at least one to a row.
      {u"aaaaaaaa", kxtoWordBreak, u"aaa", {u"aaa", u"aaa", u"aa"}},
      {u"abc", kxtoWordBreak, u"", {u"a", u"b", u"c"}},
      // Hard breaks: CR LF, LF CR, CR and LF each end one row.
      {u"a\r\nb\n\rc\rd\ne", kxtoWordBreak, u"abcde", {u"a", u"b", u"c", u"d", u"e"}},
      {u"a\r\n\r\nb", 0, u"a", {u"a", u"", u"b"}},
      // Without word breaks a line is one row, however wide.
      {u"one two three", 0, u"one", {u"one two three"}},
      {u"a\r\nb", kxtoSingleLine, u"abc", {u"a"}},
      {u"a\r\nb", kxtoSingleLine | kxtoCalcRect, u"abc", {u"a\r\nb"}},
      // Justified rows are broken at words even without kxtoWordBreak; they lose their trailing blanks.
      {u"one two three", kxtoJustifyX, u"one two", {u"one two", u"three"}},
      {u"one two ", kxtoDistributeX, u"one two three", {u"one two"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(c.Text, c.Flags, Width(c.AreaAsWide)), c.Rows) << StringToUTF8(c.Text) << " " << c.Flags;
  Rows(u"a b\tc ", kxtoDistributeX, 1000);
  EXPECT_EQ(FRows.Row(0).BreakCount, 2);
}

// A line may break between any two full-width characters, but never before one that may not
// begin a line: the ideographic full stop and comma stay with the character before them.
TEST_F(TextLayout, FullWidthTextBreaksBetweenCharacters) {
  const String text = u"\u4E00\u4E8C\u4E09\u56DB\u3002\u4E94\u516D\u3001\u4E03";
  EXPECT_EQ(Rows(text, kxtoWordBreak, Width(u"\u4E00\u4E8C\u4E09")),
            (std::vector<String>{u"\u4E00\u4E8C\u4E09", u"\u56DB\u3002\u4E94", u"\u516D\u3001\u4E03"}));
  // Four characters fit, but the fourth would leave the full stop to begin the next row.
  EXPECT_EQ(Rows(text, kxtoWordBreak, Width(u"\u4E00\u4E8C\u4E09\u56DB")),
            (std::vector<String>{u"\u4E00\u4E8C\u4E09", u"\u56DB\u3002\u4E94", u"\u516D\u3001\u4E03"}));
  // Other non-ASCII letters break only at blanks, as Latin ones do.
  EXPECT_EQ(Rows(u"\u043C\u0438\u0440 \u0434\u0440\u0443\u0433", kxtoWordBreak,
                 Width(u"\u043C\u0438\u0440 \u0434")),
            (std::vector<String>{u"\u043C\u0438\u0440 ", u"\u0434\u0440\u0443\u0433"}));
}

TEST_F(TextLayout, RowsPastTheInlineThirtyTwoLiveInTheDynamicPart) {
  String text;
  for (int i = 0; i < 40; ++i) text += IntToStr(i) + u"\n";
  std::vector<String> rows = Rows(text, 0, 100);
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[39], u"39");
  EXPECT_EQ(FRows.Row(33).StartOffset, 10 * 2 + 23 * 3);
  EXPECT_EQ(FRows.DynamicRows.size(), 10u); // grown to row 38 with four spare
}

// Top alignment stops at the first row that does not fit wholly; with kxtoEditControl at the last
// row that does. The last row, when text is left over, is filled to the width for the ellipsis.
TEST_F(TextLayout, TheLastRowIsThePartlyVisibleOneUnlessEditing) {
  const String text = u"aaaaaaaaaaaa\r\nbbbbbbbbbbbb\r\ncccccccccccc";
  const int h = Params(0).RowHeight, w = Width(u"aaaaaa");
  bool fits = true;
  EXPECT_EQ(Rows(text, kxtoEndEllipsis | kxtoEditControl, w, h, 0, &fits),
            std::vector<String>{u"aaaaaaaaaaaa"});
  EXPECT_FALSE(fits);
  EXPECT_EQ(Rows(text, kxtoEndEllipsis, w, h, 0, &fits),
            (std::vector<String>{u"aaaaaaaaaaaa", u"bbbbbbbbbbbb"}));
  EXPECT_FALSE(fits);
  // With word breaks the ellipsis row is filled character by character; the text is still cut.
  EXPECT_EQ(
      Rows(u"aaa bbbbbb", kxtoWordBreak | kxtoEndEllipsis | kxtoEditControl, Width(u"aaa bb"), h, 0, &fits),
      std::vector<String>{u"aaa bb"});
  EXPECT_FALSE(fits);
  EXPECT_EQ(Rows(text, 0, w, 1000, 0, &fits).size(), 3u);
  EXPECT_TRUE(fits);
  // A line limit ends the rows too.
  EXPECT_EQ(Rows(text, kxtoCenterY, w, 1000, 2, &fits).size(), 2u);
  EXPECT_FALSE(fits);
}

TEST_F(TextLayout, DistributedRowsShareTheSpareHeight) {
  TkxTextParams params = Params(kxtoDistributeY);
  params.RowHeight = params.FullRowHeight = 14;
  Rows(u"a\nb\nc", 0, 50);
  kxPlaceTextRows(DC(), {5, 10, 55, 110}, params, 3, FRows);
  EXPECT_EQ(FRows.Row(0).TextOriginY, 10);
  EXPECT_EQ(FRows.Row(1).TextOriginY, 53);
  EXPECT_EQ(FRows.Row(2).TextOriginY, 96);
  EXPECT_EQ(params.FullRowHeight, 43);
  // 87 spare pixels: the first step takes the one left over.
  params.FullRowHeight = 14;
  kxPlaceTextRows(DC(), {5, 10, 55, 111}, params, 3, FRows);
  EXPECT_EQ(FRows.Row(1).TextOriginY, 54);
  EXPECT_EQ(FRows.Row(2).TextOriginY, 97);

  // Horizontal places, and the limits that keep rows inside the area.
  struct Case {
    DWORD Flags;
    int X, Y;
  };
  const int w = Width(u"wide text");
  const int h = Params(0).RowHeight;
  for (const Case& c :
       {Case{kxtoLeft, 10, 20}, Case{kxtoCenterX | kxtoCenterY, 10 + (20 - w) / 2, 20 + (10 - h) / 2},
        Case{kxtoRight | kxtoBottom, 30 - w, 30 - h},
        Case{kxtoCenterX | kxtoCenterY | kxtoPreventLeftExceed | kxtoPreventTopExceed, 10, 20}}) {
    params = Params(c.Flags);
    Rows(u"wide text", c.Flags, 20, 10);
    kxPlaceTextRows(DC(), {10, 20, 30, 30}, params, 1, FRows);
    EXPECT_EQ(FRows.Row(0).TextOriginX, c.X) << c.Flags;
    EXPECT_EQ(FRows.Row(0).TextOriginY, c.Y) << c.Flags;
  }
}

TEST_F(TextLayout, MeasuringAnswersRowsOrTheNeededRectangleAndPaintsNothing) {
  const String text = u"one two three four";
  const int w = Width(u"one two"), h = Params(0).RowHeight;
  EXPECT_EQ(Draw(text, {0, 0, w, 10}, kxtoWordBreak | kxtoCalcRowCount), 3);
  TRect r{10, 10, 10 + w, 11};
  EXPECT_EQ(Measure(text, r, kxtoWordBreak | kxtoCalcRect), 3 * h);
  EXPECT_EQ(r, (TRect{10, 10, 10 + w, 10 + 3 * h})); // as wide as the widest row
  r = {0, 0, 1000, 0};
  Measure(text, r, kxtoSingleLine | kxtoCalcRect | kxtoAutoIndents);
  EXPECT_EQ(r, (TRect{0, 0, 4 + Width(text), 4 + h}));
  EXPECT_TRUE(B.InkBesides(0xFFFFFF).IsEmpty());
  // Painting answers the height used; an area without room or a text of markers only, 0.
  EXPECT_EQ(Draw(text, {0, 0, w, 100}, kxtoWordBreak), 3 * h);
  EXPECT_EQ(Draw(text, {0, 0, 0, 100}, kxtoWordBreak), 0);
  EXPECT_EQ(Draw(u"&", {0, 0, w, 100}, kxtoHidePrefix), 0);
}

TEST_F(TextLayout, HiddenPrefixesAreTakenOut) {
  struct Case {
    const char16_t *Text, *Stripped;
    bool Mark;
  };
  for (const Case& c :
       {Case{u"a&&b&", u"a&b_", true}, Case{u"a&&b&", u"a&b", false}, Case{u"&File", u"File", false}})
    EXPECT_EQ(kxStripAmpersands(c.Text, c.Mark), c.Stripped);
  TRect r{0, 0, 1000, 0};
  Measure(u"&Open", r, kxtoSingleLine | kxtoCalcRect | kxtoHidePrefix);
  EXPECT_EQ(r.Right, Width(u"Open"));
}

// The highlighted range is cut at the text's end; a range that starts there is ignored. Right-to-
// left text measures the range from the row's right end.
TEST_F(TextLayout, HighlightsAreClampedAndMirroredForRightToLeftText) {
  const COLORREF highlight = ColorToRGB(clHighlight);
  struct Case {
    int Start, Length;
    const char16_t* Before;
    const char16_t* Through;
  };
  for (const Case& c : {Case{2, 10, u"ab", u"abcd"}, Case{-1, 2, nullptr, nullptr},
                        Case{4, 2, nullptr, nullptr}, Case{0, 1, u"", u"a"}}) {
    B.Canvas->FillRect({0, 0, 240, 120}, clWhite);
    Draw(u"abcd", {10, 10, 200, 40}, kxtoLeft, c.Start, c.Length);
    TRect ink = B.InkOf(highlight);
    if (!c.Before) {
      EXPECT_TRUE(ink.IsEmpty()) << c.Start;
      continue;
    }
    EXPECT_EQ(ink.Left, 10 + Width(c.Before)) << c.Start;
    EXPECT_EQ(ink.Right, 10 + Width(c.Through)) << c.Start;
  }

  // The Arabic character set mirrors the range: the first character is the rightmost.
  TFont arabic;
  kx::graphics_test::UseTestFont(&arabic);
  arabic.SetCharset(ARABIC_CHARSET);
  B.Canvas->SetFont(&arabic);
  B.Canvas->FillRect({0, 0, 240, 120}, clWhite);
  const String text = u"\u0627\u0628\u062C\u062F";
  Draw(text, {10, 10, 200, 40}, kxtoLeft, 0, 1);
  TRect ink = B.InkOf(highlight);
  EXPECT_EQ(ink.Right, 10 + Width(text));
  EXPECT_EQ(ink.Left, 10 + Width(text) - Width(u"\u0627"));
}

TEST_F(TextLayout, TabsExpandToTheDefaultStops) {
  const int stop = 8 * [&] {
    TEXTMETRICW tm{};
    GetTextMetricsW(DC(), &tm);
    return tm.tmAveCharWidth;
  }();
  Rows(u"a\tb", kxtoExpandTabs, 1000);
  EXPECT_EQ(FRows.Row(0).TextExtents.cx, stop + Width(u"b"));
  Draw(u"\tb", {0, 0, 200, 30}, kxtoExpandTabs);
  TRect ink = B.InkBesides(0xFFFFFF);
  EXPECT_GE(ink.Left, stop);
  EXPECT_LT(ink.Left, stop + Width(u"b"));
}

// Wider than 16 bits: the tabbed extent's width would wrap at 65,536 pixels.
TEST_F(TextLayout, TabbedWidthsPastSixteenBitsAreMeasuredWhole) {
  TFont big;
  kx::graphics_test::UseTestFont(&big, -60);
  B.Canvas->SetFont(&big);
  const String text(3000, u'W');
  const int width = Width(text);
  ASSERT_GT(width, 2 * 0xFFFF);
  TSize size;
  kxMeasureText(DC(), text.c_str(), 3000, size, true);
  EXPECT_EQ(size.cx, width);
  EXPECT_EQ(size.cy, Params(0).RowHeight);
}

// Five layouts to look at: alignments and justification, distributed rows, ellipses with and
// without kxtoEditControl, highlights, and tabs beside patterned text.
TEST_F(TextLayout, ReferencePictures) {
  const String prose = u"The quick brown fox jumps over the lazy dog by the river bank.";
  auto frame = [&](const TRect& R) { B.Canvas->FrameRect(R, static_cast<TColor>(0xC0C0C0)); };
  auto picture = [&](const char* AName) {
    kx::testing::ExpectMatchesReference(*B.Picture(), AName);
    B.Canvas->FillRect({0, 0, 240, 120}, clWhite);
  };
  const DWORD aligns[] = {kxtoLeft, kxtoCenterX, kxtoRight, kxtoJustifyX};
  for (int i = 0; i < 4; ++i) {
    TRect r{4 + i * 59, 4, 59 + i * 59, 116};
    frame(r);
    Draw(prose, r, kxtoWordBreak | aligns[i]);
  }
  picture("foundation_text_layout_alignments");

  for (int i = 0; i < 3; ++i) {
    TRect r{4 + i * 78, 4, 78 + i * 78, 116};
    frame(r);
    Draw(u"first\nsecond\nthird", r,
         (i == 0   ? kxtoDistributeY
          : i == 1 ? kxtoCenterY
                   : kxtoBottom) |
             kxtoCenterX);
  }
  picture("foundation_text_layout_vertical");

  const int h = Params(0).RowHeight;
  TRect edit{4, 4, 116, 4 + h}, plain{124, 4, 236, 4 + h + 7 * h / 8};
  frame(edit);
  frame(plain);
  Draw(prose, edit, kxtoWordBreak | kxtoEndEllipsis | kxtoEditControl);
  Draw(prose, plain, kxtoWordBreak | kxtoEndEllipsis);
  TRect single{4, 60, 116, 60 + h};
  frame(single);
  Draw(prose, single, kxtoSingleLine | kxtoEndEllipsis);
  picture("foundation_text_layout_ellipsis");

  Draw(prose, {4, 4, 236, 60}, kxtoWordBreak, 10, 30);
  TFont arabic;
  kx::graphics_test::UseTestFont(&arabic);
  arabic.SetCharset(ARABIC_CHARSET);
  B.Canvas->SetFont(&arabic);
  Draw(u"\u0627\u0628\u062C\u062F \u0647\u0648\u0632", {4, 70, 236, 116}, kxtoLeft, 0, 2);
  picture("foundation_text_layout_highlight");

  Draw(u"name\tvalue\ncolour\tblue", {4, 4, 236, 60}, kxtoExpandTabs);
  TFont tiny;
  kx::graphics_test::UseTestFont(&tiny, -3); // 5 pixels high: patterned
  B.Canvas->SetFont(&tiny);
  Draw(prose, {4, 70, 236, 116}, kxtoWordBreak | kxtoPatternedText);
  tiny.SetStyle({fsBold});
  B.Canvas->SetFont(&tiny);
  Draw(prose, {4, 100, 236, 116}, kxtoWordBreak | kxtoPatternedText);
  picture("foundation_text_layout_tabs_and_patterns");
}

} // namespace
