#include <gtest/gtest.h>

#include "platform/gdi/text_layout.h"

using namespace kx::text;

namespace {

// Widths that make every case checkable by hand: letters 10, space 5, '.' 3 (so "..." is 9),
// full-width characters 20, tabs and control characters 0. Lines are 16 high plus 2 of leading.
class FixedMeasurer : public TextMeasurer {
public:
  static int WidthOf(char16_t c) {
    if (c == u' ') return 5;
    if (c == u'.') return 3;
    if (c < 0x20) return 0;
    if (c >= 0x3000) return 20;
    return 10;
  }
  int Measure(StringView AText, std::vector<int>* AAdvances, std::vector<int>* ACharX) override {
    ++Calls;
    int x = 0;
    if (AAdvances) AAdvances->clear();
    if (ACharX) ACharX->clear();
    for (char16_t c : AText) {
      if (AAdvances) AAdvances->push_back(WidthOf(c));
      if (ACharX) ACharX->push_back(x);
      x += WidthOf(c);
    }
    return x;
  }
  int LineHeight() override { return 16; }
  int ExternalLeading() override { return 2; }
  int AverageCharWidth() override { return 8; }
  int Calls = 0;
};

struct Case {
  const char16_t* Text;
  unsigned Format;
  int Width, Height;
  std::vector<String> Lines;  // as drawn
  int Answer;                 // DrawTextW's height
};

std::vector<String> lines_of(const TextLayout& ALayout) {
  std::vector<String> lines;
  for (const LayoutLine& line : ALayout.Lines) lines.push_back(line.Text);
  return lines;
}

TextLayout layout(StringView AText, unsigned AFormat, int AWidth, int AHeight, int ATabLength = 0) {
  FixedMeasurer measurer;
  return LayoutText(AText, {AFormat, AWidth, AHeight, ATabLength}, measurer);
}

} // namespace

// One row per rule of breaking, ellipses and prefixes; each row names the lines drawn.
TEST(TextLayout, BreaksAndShortensLinesByTheFlags) {
  using namespace dt;
  const Case cases[] = {
      // hard breaks: CR LF, CR and LF each end a line; SINGLELINE keeps one line
      {u"a\r\nb\rc\nd", 0, 100, 100, {u"a", u"b", u"c", u"d"}, 64},
      {u"a\r\nb", SingleLine, 100, 100, {u"a\r\nb"}, 16},
      {u"ab\n", 0, 100, 100, {u"ab", u""}, 32},
      // word breaks at blanks; the blank at a break is not drawn; trailing blanks hang
      {u"one two three", WordBreak, 65, 100, {u"one two", u"three"}, 32},
      {u"one two three", WordBreak, 64, 100, {u"one", u"two", u"three"}, 48},
      {u"one   two", WordBreak, 35, 100, {u"one", u"two"}, 32},
      {u"ab ", WordBreak, 20, 100, {u"ab "}, 16},
      // a word longer than the line stays whole (clipped) unless an edit control breaks it
      {u"abcdefgh ij", WordBreak, 35, 100, {u"abcdefgh", u"ij"}, 32},
      {u"abcdefgh ij", WordBreak | EditControl, 35, 100, {u"abc", u"def", u"gh", u"ij"}, 64},
      // an edit control shows no partly visible line
      {u"aa bb cc", WordBreak | EditControl, 25, 40, {u"aa", u"bb"}, 32},
      {u"aa bb cc", WordBreak, 25, 40, {u"aa", u"bb", u"cc"}, 48},
      // full-width text breaks between any two characters, never before a closing mark
      {u"\u65E5\u672C\u8A9E\u6587", WordBreak, 45, 100, {u"\u65E5\u672C", u"\u8A9E\u6587"}, 32},
      {u"\u65E5\u672C\u3002\u6587", WordBreak, 45, 100, {u"\u65E5", u"\u672C\u3002", u"\u6587"}, 48},
      {u"\u65E5\u672C\u8A9E\u6587", WordBreak | NoFullWidthCharBreak, 45, 100, {u"\u65E5\u672C\u8A9E\u6587"}, 16},
      // end ellipsis: the end gives way to "..." (9 wide); blanks before it go too
      {u"abcdefgh", SingleLine | EndEllipsis, 50, 20, {u"abcd..."}, 16},
      {u"abc defgh", SingleLine | EndEllipsis, 50, 20, {u"abc..."}, 16},
      {u"abc", SingleLine | EndEllipsis, 30, 20, {u"abc"}, 16},
      {u"abcdef", SingleLine | EndEllipsis, 5, 20, {u"..."}, 16},
      // on wrapped text: the last line that shows takes the ellipsis for the rest
      {u"aa bb cc dd", WordBreak | EndEllipsis, 25, 36, {u"aa", u"bb", u"c..."}, 48},
      {u"aa bb cc dd", WordBreak | EndEllipsis | EditControl, 25, 36, {u"aa", u"b..."}, 32},
      // a word that is not at the end is cut without ellipsis; the word ellipsis cuts any word
      {u"abcdefgh ij", WordBreak | EndEllipsis, 35, 100, {u"abcdefgh", u"ij"}, 32},
      {u"abcdefgh ij", WordBreak | WordEllipsis, 35, 100, {u"ab...", u"ij"}, 32},
      // path ellipsis keeps what follows the last backslash; without one, both ends
      {u"c:\\dir\\sub\\file", SingleLine | PathEllipsis, 100, 20, {u"c:\\d...\\file"}, 16},
      {u"abcdefghij", SingleLine | PathEllipsis, 60, 20, {u"abc...ij"}, 16},
      // prefixes: "&&" is "&", "&x" is "x", a trailing "&" is dropped; NOPREFIX shows them
      {u"&File && Edit&", SingleLine, 200, 20, {u"File & Edit"}, 16},
      {u"&File", SingleLine | NoPrefix, 200, 20, {u"&File"}, 16},
      // one line placed vertically: the answer is the offset to the text's bottom
      {u"abc", SingleLine | VCenter, 100, 40, {u"abc"}, 28},
      {u"abc", SingleLine | Bottom, 100, 40, {u"abc"}, 40},
      {u"a\nb", VCenter, 100, 40, {u"a", u"b"}, 32},
      {u"a\nb", ExternalLeading, 100, 40, {u"a", u"b"}, 36},
      {u"", 0, 100, 40, {}, 0},
  };
  for (const Case& c : cases) {
    TextLayout result = layout(c.Text, c.Format, c.Width, c.Height);
    EXPECT_EQ(lines_of(result), c.Lines) << "text: " << StringToUTF8(c.Text) << " format: " << std::hex << c.Format;
    EXPECT_EQ(result.Height, c.Answer) << "text: " << StringToUTF8(c.Text) << " format: " << std::hex << c.Format;
  }
}

TEST(TextLayout, AlignsLinesInTheRectangle) {
  TextLayout left = layout(u"ab\nabcd", 0, 100, 100);
  TextLayout center = layout(u"ab\nabcd", dt::Center, 100, 100);
  TextLayout right = layout(u"ab\nabcd", dt::Right, 100, 100);
  EXPECT_EQ(left.Lines[0].X, 0);
  EXPECT_EQ(center.Lines[0].X, 40);
  EXPECT_EQ(center.Lines[1].X, 30);
  EXPECT_EQ(right.Lines[0].X, 80);
  EXPECT_EQ(right.Lines[1].X, 60);
  EXPECT_EQ(right.Lines[1].Y, 16);
  TextLayout vcenter = layout(u"ab", dt::SingleLine | dt::VCenter | dt::Center, 100, 41);
  EXPECT_EQ(vcenter.Lines[0].Y, 12);
  EXPECT_EQ(vcenter.Lines[0].X, 40);
  // Text wider than the rectangle sticks out on both sides when centred.
  TextLayout wide = layout(u"abcdefghij", dt::SingleLine | dt::Center, 60, 20);
  EXPECT_EQ(wide.Lines[0].X, -20);
}

TEST(TextLayout, CalcRectGivesTheTextsExtent) {
  // Wrapped: the widest line, which may be narrower than the rectangle or wider for a long word.
  TextLayout narrow = layout(u"one two three", dt::WordBreak | dt::CalcRect, 80, 0);
  EXPECT_EQ(narrow.Width, 65);
  EXPECT_EQ(narrow.TextHeight, 32);
  TextLayout word = layout(u"ab abcdefgh", dt::WordBreak | dt::CalcRect, 1, 0);
  EXPECT_EQ(word.Width, 80);
  EXPECT_EQ(word.TextHeight, 32);
  // Not wrapped: each hard line measured whole, whatever the rectangle; no lines are dropped.
  TextLayout single = layout(u"abc def", dt::SingleLine | dt::CalcRect, 0, 0);
  EXPECT_EQ(single.Width, 65);
  EXPECT_EQ(single.Height, 16);
  TextLayout many = layout(u"a\nb\nc", dt::CalcRect | dt::EditControl, 10, 5);
  EXPECT_EQ(many.TextHeight, 48);
  // An ellipsis keeps the measured width within the rectangle.
  TextLayout shortened = layout(u"abcdefgh", dt::SingleLine | dt::CalcRect | dt::EndEllipsis, 50, 0);
  EXPECT_EQ(shortened.Width, 49);
}

TEST(TextLayout, ExpandsTabsToStops) {
  // Default stops every 8 average characters (64); DT_TABSTOP takes the count from bits 8-15.
  TextLayout line = layout(u"ab\tc\td", dt::ExpandTabs, 500, 20);
  ASSERT_EQ(line.Lines[0].Spans.size(), 3u);
  EXPECT_EQ(line.Lines[0].Spans[1].X, 64);
  EXPECT_EQ(line.Lines[0].Spans[2].X, 128);
  EXPECT_EQ(line.Lines[0].Width, 138);
  TextLayout stops = layout(u"ab\tc", dt::ExpandTabs | dt::TabStop | (4 << 8), 500, 20);
  EXPECT_EQ(stops.Lines[0].Spans[1].X, 32);
  // With DT_TABSTOP the flags in bits 8-15 are not read: 0x400 is a tab size here, not CALCRECT.
  TextLayout noCalc = layout(u"ab\tc", dt::ExpandTabs | dt::TabStop | dt::CalcRect, 500, 20);
  EXPECT_EQ(noCalc.Lines[0].Spans[1].X, 32);
  TextLayout param = layout(u"a\tc", dt::ExpandTabs, 500, 20, 2);
  EXPECT_EQ(param.Lines[0].Spans[1].X, 16);
  // Without DT_EXPANDTABS a tab takes no room.
  TextLayout plain = layout(u"ab\tc", 0, 500, 20);
  EXPECT_EQ(plain.Lines[0].Width, 30);
  // Word breaking sees where the tabs put the text.
  TextLayout wrapped = layout(u"ab\tcd ef", dt::ExpandTabs | dt::WordBreak, 90, 100);
  EXPECT_EQ(lines_of(wrapped), (std::vector<String>{u"ab\tcd", u"ef"}));
}

TEST(TextLayout, UnderlinesPrefixedCharacters) {
  TextLayout shown = layout(u"&Open &&Save", dt::SingleLine, 200, 20);
  ASSERT_EQ(shown.Lines[0].Underlines.size(), 1u);
  EXPECT_EQ(shown.Lines[0].Underlines[0].X, 0);
  EXPECT_EQ(shown.Lines[0].Underlines[0].Width, 10);
  TextLayout second = layout(u"Op&en", dt::SingleLine | dt::Right, 100, 20);
  ASSERT_EQ(second.Lines[0].Underlines.size(), 1u);
  EXPECT_EQ(second.Lines[0].Underlines[0].X, 20);
  // DT_HIDEPREFIX resolves the prefixes but underlines nothing; DT_PREFIXONLY draws only the lines.
  TextLayout hidden = layout(u"&Open", dt::SingleLine | dt::HidePrefix, 100, 20);
  EXPECT_EQ(hidden.Lines[0].Text, u"Open");
  EXPECT_TRUE(hidden.Lines[0].Underlines.empty());
  TextLayout only = layout(u"&Open", dt::SingleLine | dt::PrefixOnly, 100, 20);
  EXPECT_FALSE(only.DrawGlyphs);
  EXPECT_EQ(only.Lines[0].Underlines.size(), 1u);
  // A prefixed character lost to an ellipsis loses its underline.
  TextLayout cut = layout(u"abcde&fgh", dt::SingleLine | dt::EndEllipsis, 50, 20);
  EXPECT_EQ(cut.Lines[0].Text, u"abcd...");
  EXPECT_TRUE(cut.Lines[0].Underlines.empty());
}

TEST(TextLayout, ModifyStringWritesWhatWasShown) {
  TextLayout end = layout(u"abcdefgh", dt::SingleLine | dt::EndEllipsis | dt::ModifyString, 50, 20);
  EXPECT_TRUE(end.Modified);
  EXPECT_EQ(end.ModifiedText, u"abcd...");
  // The prefixes of what is kept are kept, so the modified text draws the same.
  TextLayout prefixed = layout(u"a&bcdefgh", dt::SingleLine | dt::EndEllipsis | dt::ModifyString, 50, 20);
  EXPECT_EQ(prefixed.ModifiedText, u"a&bcd...");
  // The cut runs through the source, so the prefix of the first character lost stays.
  EXPECT_EQ(layout(u"a&bcdefgh", dt::SingleLine | dt::EndEllipsis | dt::ModifyString, 20, 20).ModifiedText,
            u"a&...");
  EXPECT_EQ(layout(u"&abc", dt::SingleLine | dt::EndEllipsis | dt::ModifyString, 9, 20).ModifiedText, u"&...");
  TextLayout path = layout(u"c:\\dir\\sub\\file", dt::SingleLine | dt::PathEllipsis | dt::ModifyString, 100, 20);
  EXPECT_EQ(path.ModifiedText, u"c:\\d...\\file");
  TextLayout wrapped = layout(u"aa bb cc dd", dt::WordBreak | dt::EndEllipsis | dt::ModifyString, 25, 36);
  EXPECT_EQ(wrapped.ModifiedText, u"aa bb c...");
  // Nothing to shorten, nothing modified; without DT_MODIFYSTRING never.
  EXPECT_FALSE(layout(u"abc", dt::SingleLine | dt::EndEllipsis | dt::ModifyString, 50, 20).Modified);
  EXPECT_FALSE(layout(u"abcdefgh", dt::SingleLine | dt::EndEllipsis, 50, 20).Modified);
}

TEST(TextLayout, CountsTheCharactersDrawn) {
  EXPECT_EQ(layout(u"abc def", dt::WordBreak, 100, 100).LengthDrawn, 7);
  // An edit control stops at the last whole line; an ellipsis at the last character kept.
  EXPECT_EQ(layout(u"aa bb cc", dt::WordBreak | dt::EditControl, 25, 40).LengthDrawn, 6);
  EXPECT_EQ(layout(u"aa bb cc dd", dt::WordBreak | dt::EndEllipsis, 25, 36).LengthDrawn, 7);
}

TEST(TextLayout, ResolvesPrefixes) {
  std::vector<int> underlined, source;
  EXPECT_EQ(ResolvePrefixes(u"&a&&b&", &underlined, &source), u"a&b");
  EXPECT_EQ(underlined, std::vector<int>{0});
  EXPECT_EQ(source, (std::vector<int>{0, 2, 4, 6}));
}
