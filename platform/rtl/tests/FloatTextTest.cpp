/*
 * Checks how floating-point and Currency values are turned into text and read back, and how they
 * round. Tables pair an input with the text expected under US and German settings, so that
 * separators are tested apart from digits. Most rounding cases sit on or next to a half, where
 * working from the stored binary value, from decimal digits or from a scaled integer can give
 * different answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/tests/TestSettings.h"

namespace {

struct FloatCase {
  double value;
  const char16_t* us;
  const char16_t* de;
};

TEST(FloatToStr, WritesFifteenDigitsInGeneralFormat) {
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and
  // prints 0.3. They also set the switch to an exponent, as 123456789012345 still fits while 1e15
  // needs a sixteenth digit. On the small side the switch falls between 0.0001 and 0.00001.
  const FloatCase cases[] = {
      {0, u"0", u"0"},
      {1.5, u"1.5", u"1,5"},
      {-1.5, u"-1.5", u"-1,5"},
      {100, u"100", u"100"},
      {0.1 + 0.2, u"0.3", u"0,3"},
      {1.0 / 3, u"0.333333333333333", u"0,333333333333333"},
      {2.0 / 3, u"0.666666666666667", u"0,666666666666667"},
      {123456789012345.0, u"123456789012345", u"123456789012345"},
      {1e15, u"1E15", u"1E15"},
      {1e20, u"1E20", u"1E20"},
      {0.0001, u"0.0001", u"0,0001"},
      {0.00001, u"1E-5", u"1E-5"},
      {-1.5e-10, u"-1.5E-10", u"-1,5E-10"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN", u"NAN"},
      {-std::numeric_limits<double>::infinity(), u"-INF", u"-INF"},
  };
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(c.value, us), c.us);
    EXPECT_EQ(FloatToStr(c.value, de), c.de);
  }
}

TEST(FloatToStrF, WritesEachFloatFormat) {
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  // For ffExponent the first number counts all significant digits and the second is the least
  // number of exponent digits. 1234.5 is 1.2345E3, and four digits round its half up to 1.235.
  // With 0, as in the next line, the exponent is not padded.
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2, us), u"1.235E+03");
  EXPECT_EQ(FloatToStrF(-0.000123, ffExponent, 3, 0, us), u"-1.23E-4");
  EXPECT_EQ(FloatToStrF(0, ffExponent, 4, 2, us), u"0.000E+00");
  EXPECT_EQ(FloatToStrF(1234.5678, ffFixed, 15, 2, us), u"1234.57");
  EXPECT_EQ(FloatToStrF(0.005, ffFixed, 15, 2, us), u"0.01");
  EXPECT_EQ(FloatToStrF(-0.001, ffFixed, 15, 2, us), u"0.00"); // no "-0.00"
  EXPECT_EQ(FloatToStrF(1e20, ffFixed, 15, 2, us), u"1E20");   // too many integer digits
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, us), u"1,234,567.89");
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2, de), u"1.234.567,89");
  EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, us), u"($1,234.50)");
  EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, de), u"1.234,50 \u20AC");
  EXPECT_EQ(FloatToStrF(1.25, ffGeneral, 2, 0, us), u"1.3"); // halves away from zero
}

TEST(FloatToStrF, WritesEveryCurrencyPattern) {
  TFormatSettings fs = UsSettings();
  // The position in this table is the NegCurrFormat number the loop sets, so the entries must keep
  // their order and match the loop's bound of 16.
  const char16_t* negative[] = {u"($1.50)", u"-$1.50",  u"$-1.50",  u"$1.50-",   u"(1.50$)",   u"-1.50$",
                                u"1.50-$",  u"1.50$-",  u"-1.50 $", u"-$ 1.50",  u"1.50 $-",   u"$ 1.50-",
                                u"$ -1.50", u"1.50- $", u"($ 1.50)", u"(1.50 $)"};
  for (int k = 0; k < 16; ++k) {
    fs.NegCurrFormat = static_cast<unsigned char>(k);
    EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), negative[k]) << k;
  }
  const char16_t* positive[] = {u"$1.50", u"1.50$", u"$ 1.50", u"1.50 $"};
  for (int k = 0; k < 4; ++k) {
    fs.CurrencyFormat = static_cast<unsigned char>(k);
    EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[k]) << k;
  }
}

struct PatternCase {
  const char16_t* format;
  double value;
  const char16_t* us;
  const char16_t* de;
};

TEST(FormatFloat, FollowsThePatternSections) {
  // Sections stand for positive, negative and zero values. An empty negative section falls back to
  // the first one with a minus sign, and the zero section is chosen after rounding: -0.001 becomes
  // 0.00 at two decimals and so prints nil. Literals keep their place among the digits, and
  // surplus digits go to the front. Two integer placeholders before an exponent take two digits,
  // so 12345 is 12.3E+3.
  const PatternCase cases[] = {
      {u"0.00", 3.14159, u"3.14", u"3,14"},
      {u"0.00", 0.5, u"0.50", u"0,50"},
      {u"0.00", 0.125, u"0.13", u"0,13"}, // an exact half rounds away from zero
      {u"0.00", 2.675, u"2.67", u"2,67"}, // 2.675 is stored just below the half
      {u"#,##0.00", 1234567.891, u"1,234,567.89", u"1.234.567,89"},
      {u"#,##0", -1234, u"-1,234", u"-1.234"},
      {u"#.##", 0.5, u".5", u",5"},
      {u"#.##", 2, u"2", u"2"},
      {u"0", 2.5, u"3", u"3"},
      {u"0", -0.4, u"0", u"0"},
      {u"000", 7, u"007", u"007"},
      {u"#", 0, u"", u""},
      {u"0-00", 123, u"1-23", u"1-23"},
      {u"0\"kbit/s\"", 112, u"112kbit/s", u"112kbit/s"},
      {u"0\"%\"", 150, u"150%", u"150%"},
      {u"'$'0.00", 5, u"$5.00", u"$5,00"},
      {u"0.00;(0.00)", -5, u"(5.00)", u"(5,00)"},
      {u"0.00;(0.00);\"zero\"", 0, u"zero", u"zero"},
      {u"0.00;;\"zero\"", -5, u"-5.00", u"-5,00"},
      {u"0.00;(0.00);\"nil\"", -0.001, u"nil", u"nil"},
      {u"0.###E+00", 12345, u"1.235E+04", u"1,235E+04"},
      {u"0.00E-00", 0.000123, u"1.23E-04", u"1,23E-04"},
      {u"0.0e+0", 0.5, u"5.0e-1", u"5,0e-1"},
      {u"00.0E+0", 12345, u"12.3E+3", u"12,3E+3"},
      {u"", 1.5, u"1.5", u"1,5"},
  };
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.format, c.value, us), c.us) << StringToUTF8(c.format) << " " << c.value;
    EXPECT_EQ(FormatFloat(c.format, c.value, de), c.de) << StringToUTF8(c.format) << " " << c.value;
  }
}

struct ParseCase {
  const char16_t* text;
  bool valid;
  double value;
};

TEST(StrToFloat, AcceptsOnlyNumbersWithTheLocaleSeparator) {
  // Magnitudes at the two extremes differ: 1e-400 is too small for a double and reads as 0, but
  // 1e400 is too large and is refused. Thousands separators are not accepted, even correctly
  // placed ones.
  const ParseCase us_cases[] = {
      {u"1.5", true, 1.5},   {u" 1.5 ", true, 1.5},  {u"-1.5e3", true, -1500}, {u"1E-3", true, 0.001},
      {u".5", true, 0.5},    {u"5.", true, 5},       {u"+2", true, 2},         {u"1e-400", true, 0},
      {u"", false, 0},       {u"1,5", false, 0},     {u"1,000.5", false, 0},   {u"abc", false, 0},
      {u"1.5x", false, 0},   {u"e5", false, 0},      {u"1e", false, 0},        {u"1e400", false, 0},
      {u".", false, 0},      {u"1.2.3", false, 0},
  };
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  for (const auto& c : us_cases) {
    double value = -1;
    EXPECT_EQ(TryStrToFloat(c.text, value, us), c.valid) << StringToUTF8(c.text);
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value) << StringToUTF8(c.text);
    }
  }
  double value;
  EXPECT_TRUE(TryStrToFloat(u"1,5", value, de));
  EXPECT_EQ(value, 1.5);
  // The dot groups thousands in the German settings, yet it is refused here instead of being
  // skipped, which would turn 1.5 into 15.
  EXPECT_FALSE(TryStrToFloat(u"1.5", value, de));
  try {
    StrToFloat(u"1.5", de);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"'1.5' is not a valid floating point value");
  }
  EXPECT_EQ(StrToFloatDef(u"x", 7, us), 7);
}

TEST(Currency, ComputesExactlyAndRoundsHalvesToEven) {
  // Raw is the amount in ten-thousandths, so 1.23456 is 12345.6 units and rounds to 12346.
  EXPECT_EQ(Currency(1.23456).Raw(), 12346);
  EXPECT_EQ(Currency(0.00005).Raw(), 0);
  EXPECT_EQ(Currency(0.00015).Raw(), 1);    // stored just below the half
  EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
  // The product of the raw values carries the scale twice and is divided by 10000 once: 5 * 5000 /
  // 10000 = 2.5, and the half goes to the even 2.
  EXPECT_EQ((Currency::FromRaw(5) * Currency::FromRaw(5000)).Raw(), 2); // 0.0005 * 0.5
  EXPECT_EQ(Currency(2) + Currency(0.5), Currency(2.5));
  EXPECT_LT(Currency(-1), Currency(0));
  EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
  EXPECT_THROW(Currency(1e300), EOverflow);
  // Signed overflow is undefined in C++, so the addition has to detect it without relying on a
  // wrapped result.
  EXPECT_THROW(Currency::FromRaw(INT64_MAX) + Currency::FromRaw(1), EOverflow);
}

TEST(Currency, ReadsAndWritesText) {
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  EXPECT_EQ(CurrToStr(Currency(12.5), us), u"12.5");
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-12345), de), u"-1,2345");
  // This amount has 19 digits, more than a double can hold exactly, so the text must be made from
  // the integer.
  EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MAX), us), u"922337203685477.5807");
  EXPECT_EQ(CurrToStrF(Currency(1234.5), ffCurrency, 2, us), u"$1,234.50");
  EXPECT_EQ(FormatCurr(u"#,##0.00", Currency(-1234.567), de), u"-1.234,57");
  Currency value;
  EXPECT_TRUE(TryStrToCurr(u"1.23455", value, us));
  EXPECT_EQ(value.Raw(), 12346); // 1.23455 read exactly, then halves to even
  // The negative range reaches one unit further than the positive one, so the same digits are
  // accepted with a minus sign and refused without it. Reading the magnitude into a signed 64-bit
  // integer before applying the sign would lose this lowest value.
  EXPECT_TRUE(TryStrToCurr(u"-922337203685477.5808", value, us));
  EXPECT_EQ(value.Raw(), INT64_MIN);
  EXPECT_FALSE(TryStrToCurr(u"922337203685477.5808", value, us));
  EXPECT_TRUE(TryStrToCurr(u"2,5", value, de));
  EXPECT_EQ(value, Currency(2.5));
  EXPECT_THROW(StrToCurr(u"2.5", de), EConvertError);
}

} // namespace
