/*
 * Exercises the text routines by direct calls: parsing and writing integers, replacing, slicing,
 * quoting, case mapping, comparing and reading booleans. The parsing and replacing tests use
 * tables, while the rest are single expectations. Two distinctions run through them. Positions
 * count from 1 with 0 for not found, and the plain routines fold ASCII only, whereas those with
 * the Ansi prefix follow the locale and fold accented letters too.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

namespace {

// The value field has a meaning only in rows marked valid.
struct IntCase {
  const char16_t* text;
  bool valid;
  int value;
};

TEST(StrToInt, AcceptsTheWholeTextAsADecimalOrHexNumber) {
  // Leading spaces are accepted but trailing ones are not. A hexadecimal number may fill all 32
  // bits, so $FFFFFFFF wraps to -1, while the decimal 2147483648 is out of range. The last row is
  // a full-width digit 1, which does not count as a digit.
  const IntCase cases[] = {
      {u"123", true, 123},        {u"  42", true, 42},       {u"-7", true, -7},
      {u"+7", true, 7},           {u"$FF", true, 255},       {u"0x10", true, 16},
      {u"-$10", true, -16},       {u"$FFFFFFFF", true, -1},  {u"2147483647", true, 2147483647},
      {u"-2147483648", true, INT32_MIN},
      {u"", false, 0},            {u" ", false, 0},          {u"12 ", false, 0},
      {u"1.0", false, 0},         {u"2147483648", false, 0}, {u"abc", false, 0},
      {u"-", false, 0},           {u"$", false, 0},          {u"$1FFFFFFFF", false, 0},
      {u"1e3", false, 0},         {u"\uFF11", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so it shows whether a value was really stored or the default was
    // returned.
    int value = -99;
    EXPECT_EQ(TryStrToInt(c.text, value), c.valid) << StringToUTF8(c.text);
    if (c.valid) {
      EXPECT_EQ(value, c.value) << StringToUTF8(c.text);
    }
    EXPECT_EQ(StrToIntDef(c.text, -99), c.valid ? c.value : -99);
  }
}

TEST(StrToInt, ReportsThePlatformsErrorText) {
  try {
    StrToInt(u"vashtrel=12");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'vashtrel=12' is not a valid integer value");
  }
  EXPECT_EQ(StrToInt64(u"9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
  // One above the largest signed value is refused and not wrapped.
  EXPECT_THROW(StrToInt64(u"9223372036854775808"), EConvertError);
  EXPECT_EQ(StrToInt64Def(u"x", 5), 5);
  std::uint64_t u;
  EXPECT_TRUE(TryStrToUInt64(u"18446744073709551615", u));
  EXPECT_EQ(u, UINT64_MAX);
}

TEST(IntToStr, WritesDecimalAndHexadecimal) {
  EXPECT_EQ(IntToStr(0), u"0");
  EXPECT_EQ(IntToStr(-42), u"-42");
  EXPECT_EQ(IntToStr(INT64_MIN), u"-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), u"00FF");
  // The second argument is a minimum number of digits, not a limit: a negative number shows all
  // the digits of its own type, 8 for an int and 16 for a 64-bit integer.
  EXPECT_EQ(IntToHex(-1, 1), u"FFFFFFFF");
  EXPECT_EQ(IntToHex(std::int64_t(-1), 1), u"FFFFFFFFFFFFFFFF");
  EXPECT_EQ(IntToHex(std::uint8_t(0xAB), 0), u"AB");
}

struct ReplaceCase {
  const char16_t* text;
  const char16_t* pattern;
  const char16_t* replacement;
  TReplaceFlags flags;
  const char16_t* expected;
};

TEST(StringReplace, ReplacesLeftToRightWithoutRescanning) {
  // The search goes on after the matched text and never looks into what it inserted. In "aaa" the
  // pattern "aa" matches once and the last a is copied, giving "aa"; replacing b by "bb" therefore
  // also comes to an end. An empty pattern changes nothing, and without rfReplaceAll only the
  // first match is replaced.
  const ReplaceCase cases[] = {
      {u"aaa", u"a", u"b", {}, u"baa"},
      {u"aaa", u"a", u"b", rfReplaceAll, u"bbb"},
      {u"aaa", u"aa", u"a", rfReplaceAll, u"aa"},
      {u"ab", u"b", u"bb", rfReplaceAll, u"abb"},
      {u"abc", u"", u"x", rfReplaceAll, u"abc"},
      {u"Hello hello", u"HELLO", u"x", {rfReplaceAll, rfIgnoreCase}, u"x x"},
      {u"Hello hello", u"HELLO", u"x", rfReplaceAll, u"Hello hello"},
      {u"\u00C4BC \u00E4bc", u"\u00E4b", u"x", {rfReplaceAll, rfIgnoreCase}, u"xC xc"},
      {u"volume=\"-af volume=", u"volume=", u"volume=1.50", rfReplaceAll,
       u"volume=1.50\"-af volume=1.50"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringReplace(c.text, c.pattern, c.replacement, c.flags), c.expected) << StringToUTF8(c.text);
}

TEST(StringRoutines, SliceSearchAndTrimWithOneBasedPositions) {
  EXPECT_EQ(Pos(u"lo", u"hello lo"), 4);
  // The third argument is the position to start from; the result still counts from the beginning
  // of the text.
  EXPECT_EQ(Pos(u"lo", u"hello lo", 5), 7);
  EXPECT_EQ(Pos(u"", u"abc"), 0);
  EXPECT_EQ(Pos(u"x", u"abc"), 0);
  EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
  // A start of 0 is treated as 1, and a count past the end is cut to what is left. A start beyond
  // the end or a negative count gives an empty text.
  EXPECT_EQ(Copy(u"abcdef", 0, 2), u"ab");
  EXPECT_EQ(Copy(u"abcdef", 5, 100), u"ef");
  EXPECT_EQ(Copy(u"abcdef", 7, 1), u"");
  EXPECT_EQ(Copy(u"abcdef", 2, -1), u"");
  String s = u"abcdef";
  // Delete and Insert change the string in place: removing 2 characters from position 2 leaves
  // "adef", and the insertion then goes before the d.
  Delete(s, 2, 2);
  EXPECT_EQ(s, u"adef");
  Insert(u"XY", s, 2);
  EXPECT_EQ(s, u"aXYdef");
  EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
  EXPECT_EQ(TrimLeft(u"  a "), u"a ");
  EXPECT_EQ(TrimRight(u"  a "), u"  a");
  // Any one character of the first argument counts as a delimiter, and the last one found is the
  // slash at position 7.
  EXPECT_EQ(LastDelimiter(u"/\\", u"C:\\dir/file.txt"), 7);
  EXPECT_EQ(LastDelimiter(u".", u"noext"), 0);
  EXPECT_TRUE(IsDelimiter(u"=", u"a=b", 2));
  // A position past the end is answered with false.
  EXPECT_FALSE(IsDelimiter(u"=", u"a=b", 4));
  EXPECT_EQ(StringOfChar(u'-', 3), u"---");
}

TEST(StringRoutines, QuoteAndDequote) {
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(QuotedStr(u""), u"''");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
  // Dequoting undoes the doubling of quotes. Text without an opening quote, or with no closing
  // one, comes back unchanged.
  EXPECT_EQ(AnsiDequotedStr(u"'it''s'", u'\''), u"it's");
  EXPECT_EQ(AnsiDequotedStr(u"plain", u'\''), u"plain");
  EXPECT_EQ(AnsiDequotedStr(u"'open", u'\''), u"'open");
}

TEST(StringRoutines, CaseMappingAndComparison) {
  EXPECT_EQ(UpperCase(u"abc\u00E4"), u"ABC\u00E4"); // ASCII only
  EXPECT_EQ(LowerCase(u"ABC\u00C4"), u"abc\u00C4");
  // The sharp s stays as it is, having no single-character capital in this mapping, so the length
  // of the text does not change. The mapping also reaches Greek and Cyrillic letters.
  EXPECT_EQ(AnsiUpperCase(u"stra\u00DFe \u00E4\u00F6\u00FC \u00FF \u03B1\u03B2 \u044F"),
            u"STRA\u00DFE \u00C4\u00D6\u00DC \u0178 \u0391\u0392 \u042F");
  EXPECT_EQ(AnsiLowerCase(u"\u00C4\u0391\u042F I"), u"\u00E4\u03B1\u044F i");
  // Here the code values decide, and B (0x42) comes before a (0x61); the locale comparison below
  // gives the opposite order.
  EXPECT_LT(CompareStr(u"B", u"a"), 0);
  EXPECT_GT(CompareStr(u"ab", u"a"), 0);
  EXPECT_EQ(CompareText(u"HeLLo", u"hello"), 0);
  EXPECT_NE(CompareText(u"\u00C4", u"\u00E4"), 0); // ASCII folding only
  EXPECT_TRUE(SameText(u"abc", u"ABC"));
  EXPECT_FALSE(SameText(u"abc", u"ABCD"));
  EXPECT_LT(AnsiCompareStr(u"a", u"B"), 0);  // the locale's order, not the code order
  EXPECT_LT(AnsiCompareStr(u"a", u"A"), 0);  // lower case first
  EXPECT_EQ(AnsiCompareText(u"\u00C4rger", u"\u00E4RGER"), 0);
  EXPECT_LT(AnsiCompareText(u"\u00E4rger", u"b"), 0); // an accent sorts with its base letter
  EXPECT_TRUE(AnsiSameText(u"Stream", u"STREAM"));
  EXPECT_TRUE(AnsiStartsText(u"RES://", u"res://logo"));
}

TEST(StringRoutines, BooleansAsText) {
  // True is written as -1 unless the second argument asks for words. When reading, every number
  // other than zero counts as true, as "2" shows.
  EXPECT_EQ(BoolToStr(true), u"-1");
  EXPECT_EQ(BoolToStr(false), u"0");
  EXPECT_EQ(BoolToStr(true, true), u"True");
  EXPECT_EQ(BoolToStr(false, true), u"False");
  EXPECT_TRUE(StrToBool(u"true"));
  EXPECT_FALSE(StrToBool(u"0"));
  EXPECT_TRUE(StrToBool(u"2"));
  // Text that is neither a word nor a number gives the default here and an error in StrToBool.
  EXPECT_TRUE(StrToBoolDef(u"maybe", true));
  try {
    StrToBool(u"maybe");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'maybe' is not a valid boolean value");
  }
}

} // namespace
