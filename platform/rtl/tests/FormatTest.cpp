/*
 * Checks Format and the exception texts by comparing whole output strings. Most cases are table
 * rows, in which a lambda makes the real call and a loop compares its result with the expected
 * text. The first two Format tests pass explicit settings, US or German, while the bad-format test
 * passes none, since its calls end in an error before any text is returned. The exception tests
 * throw and then read the message, because the wording itself is what they pin down.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/tests/TestSettings.h"

namespace {

// The call sits in a function because each row has an argument list of its own length and types,
// which a plain table field could not hold.
struct FormatCase {
  const char16_t* expected;
  std::function<String(const TFormatSettings&)> run;
};

TEST(Format, WritesEachSpecifierAsThePlatformDoes) {
  const TFormatSettings us = UsSettings();
  // An asterisk takes its number from the arguments: the row with 8, 1, 2.25 uses width 8 and
  // precision 1, so 2.25 becomes 2.3 followed by five spaces. An explicit index also moves the
  // position of later specifiers: after %0:s the plain %s takes argument 1, which gives "b a b".
  // Hexadecimal width follows the argument's type, so -1 gives 8 digits as an int and 16 as a
  // 64-bit integer.
  const FormatCase cases[] = {
      {u"42", [](auto& fs) { return Format(u"%d", {42}, fs); }},
      {u"   42|42   |", [](auto& fs) { return Format(u"%5d|%-5d|", {42, 42}, fs); }},
      {u"-005", [](auto& fs) { return Format(u"%.3d", {-5}, fs); }},
      {u"-9223372036854775808", [](auto& fs) { return Format(u"%d", {INT64_MIN}, fs); }},
      {u"4294967295", [](auto& fs) { return Format(u"%u", {-1}, fs); }},
      {u"FF 00FF FFFFFFFF", [](auto& fs) { return Format(u"%x %.4x %x", {255, 255, -1}, fs); }},
      {u"FFFFFFFFFFFFFFFF", [](auto& fs) { return Format(u"%x", {std::int64_t(-1)}, fs); }},
      {u"a and b", [](auto& fs) { return Format(u"%s and %s", {u"a", String(u"b")}, fs); }},
      {u"b a b", [](auto& fs) { return Format(u"%1:s %0:s %s", {u"a", u"b"}, fs); }},
      {u"ab|x", [](auto& fs) { return Format(u"%.2s|%s", {u"abc", u'x'}, fs); }},
      {u"   7", [](auto& fs) { return Format(u"%*d", {4, 7}, fs); }},
      {u"2.3     |", [](auto& fs) { return Format(u"%-*.*f|", {8, 1, 2.25}, fs); }},
      {u"100%", [](auto& fs) { return Format(u"%d%%", {100}, fs); }},
      {u"1234.50", [](auto& fs) { return Format(u"%f", {1234.5}, fs); }},
      {u"1,234,567.89", [](auto& fs) { return Format(u"%n", {1234567.891}, fs); }},
      {u"($1,234.50)", [](auto& fs) { return Format(u"%m", {-1234.5}, fs); }},
      {u"$12.00", [](auto& fs) { return Format(u"%m", {Currency(12)}, fs); }},
      {u"1.23450000000000E+003", [](auto& fs) { return Format(u"%e", {1234.5}, fs); }},
      {u"1.23E-004", [](auto& fs) { return Format(u"%.3e", {0.000123}, fs); }},
      {u"1234.5 1E-005", [](auto& fs) { return Format(u"%g %g", {1234.5, 0.00001}, fs); }},
      {u"0000000000001234", [](auto& fs) { return Format(u"%p", {reinterpret_cast<const void*>(0x1234)}, fs); }},
      {u"12 1.5", [](auto& fs) { return Format(u"%d %s", {Variant(12), Variant(1.5)}, fs); }},
  };
  for (const auto& c : cases) EXPECT_EQ(c.run(us), c.expected);
}

TEST(Format, UsesTheDecimalCommaSettings) {
  const TFormatSettings de = GermanSettings();
  // The half in 0.25 is rounded up to 0,3, and %f writes no thousands separator even when the
  // settings have one.
  EXPECT_EQ(Format(u"%f|%.1f", {1234.5, 0.25}, de), u"1234,50|0,3");
  EXPECT_EQ(Format(u"%n", {1234567.891}, de), u"1.234.567,89");
  EXPECT_EQ(Format(u"%m|%m", {-1234.5, 3.0}, de), u"-1.234,50 \u20AC|3,00 \u20AC");
  EXPECT_EQ(Format(u"%g", {0.5}, de), u"0,5");
}

TEST(Format, RejectsBadFormatsAndMismatchedArguments) {
  // The format is kept apart from the call so that the loop can also build the expected message
  // from it.
  struct BadCase {
    const char16_t* format;
    std::function<String(StringView)> run;
  };
  // The rows cover an argument of the wrong type, too few arguments, a lone percent sign at the
  // end, an unknown letter and a width with no letter after it. An integer is not widened for %f,
  // nor turned into text for %s. A Variant is judged by the value it holds.
  const BadCase cases[] = {
      {u"%d", [](StringView f) { return Format(f, {u"x"}); }},
      {u"%f", [](StringView f) { return Format(f, {1}); }},
      {u"%s", [](StringView f) { return Format(f, {1}); }},
      {u"%d %d", [](StringView f) { return Format(f, {1}); }},
      {u"abc %", [](StringView f) { return Format(f, {1}); }},
      {u"%q", [](StringView f) { return Format(f, {1}); }},
      {u"%5", [](StringView f) { return Format(f, {1}); }},
      {u"%d", [](StringView f) { return Format(f, {Variant(u"x")}); }},
  };
  for (const auto& c : cases) {
    // Catching by hand, not with EXPECT_THROW, gives access to the message, and ADD_FAILURE lets
    // the remaining rows run.
    try {
      c.run(c.format);
      ADD_FAILURE() << "no error for " << StringToUTF8(c.format);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Format '" + String(c.format) + u"' invalid or incompatible with argument");
    }
  }
}

TEST(Exceptions, CarryThePlatformTexts) {
  try {
    Assert(false, u"bad state", "kxFormats.cpp", 120);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"bad state (kxFormats.cpp, line 120)");
  }
  try {
    // An empty message is replaced by the default text, while the file and line are still added.
    Assert(false, {}, "unit.cpp", 7);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(), u"Assertion failed (unit.cpp, line 7)");
  }
  EXPECT_NO_THROW(Assert(true, u"never"));
  EXPECT_THROW(Abort(), EAbort);
  // The two strings fill the placeholders of the resource text in order: first the file name, then
  // the reason.
  EFCreateError create(SFCreateError, {u"stream.ipt", u"Permission denied"});
  EXPECT_EQ(create.Message(), u"Cannot create file \"stream.ipt\". Permission denied");
  // The narrow what() text must agree with the UTF-16 message.
  EXPECT_STREQ(create.what(), "Cannot create file \"stream.ipt\". Permission denied");
  EXPECT_EQ(create.ClassName(), u"EFCreateError");
}

} // namespace
