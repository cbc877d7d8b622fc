/*
 * Checks dates stored as a floating-point count of days, with the time of day as the fraction. The
 * tests first pin the day numbers and calendar arithmetic, then use EncodeDate and EncodeTime to
 * build the values that formatting and parsing are judged by, so a fault in encoding shows up in
 * the later tests too. Formatting and parsing run under US and German settings passed in by the
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/tests/TestSettings.h"

namespace {

TEST(DateEncoding, CountsDaysFromTheEpochBothWays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2000, 1, 1), 36526);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
  int y, m, d, h, n, s, z;
  // The ends of the list are 1 January 0001 and 31 December 9999. Day 60 is 28 February 1900,
  // because 1900 has no leap day.
  for (TDateTime date : {-693593.0, -1.0, 0.0, 59.0, 60.0, 36526.0, 2958465.0}) {
    DecodeDate(date, y, m, d);
    EXPECT_EQ(EncodeDate(y, m, d), date);
  }
  // Below zero the fraction still counts forward from midnight: -1.25 is day -1 (29 December 1899)
  // plus 0.25 of a day, which is 06:00, and not six hours before that day.
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ((std::array{y, m, d, h, n, s, z}), (std::array{1899, 12, 29, 6, 0, 0, 0}));
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
  EXPECT_EQ((std::array{h, n, s, z}), (std::array{23, 59, 59, 999}));
  TDateTime out;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, out));
  try {
    EncodeDate(2023, 2, 29);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid argument to date encode");
  }
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  // Values no calendar holds decode as no date, whatever reads them.
  for (TDateTime wild : {std::nan(""), 1e300, -1e300, 9.3e18}) {
    // 9.3e18 lies just past the largest signed 64-bit integer, about 9.22e18. Converting such a
    // double, or a NaN, to an integer is undefined in C++, so the range has to be tested before
    // the cast.
    DecodeDate(wild, y, m, d);
    DecodeTime(wild, h, n, s, z);
    EXPECT_EQ((std::array{y, m, d, h, n, s, z}), (std::array{0, 0, 0, 0, 0, 0, 0})) << wild;
    EXPECT_NO_FATAL_FAILURE(DateTimeToStr(wild));
  }
}

TEST(DateEncoding, CalendarHelpers) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2); // a Monday
  EXPECT_EQ(DayOfWeek(0), 7);                      // 30 December 1899, a Saturday
  // Days run from 1 for Sunday to 7 for Saturday. A C++ remainder takes the sign of the dividend,
  // so days before the epoch need an adjustment to stay within 1 to 7.
  EXPECT_EQ(DayOfWeek(-1), 6);
  // A day the target month lacks becomes that month's last day, forwards or backwards, and the
  // time of day is kept.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 31), -1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 11, 15) + 0.5, 3), EncodeDate(2025, 2, 15) + 0.5);
  TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_EQ(Date(), DateOf(Date()));
  EXPECT_LT(Time(), 1.0);
}

struct DateFormatCase {
  const char16_t* format;
  const char16_t* us;
  const char16_t* de;
};

TEST(FormatDateTime, WritesEachFormatLetter) {
  // Day, month, minute and second have one digit each so that padding shows, 45 milliseconds tells
  // z from zzz, and an hour after noon tells the 12-hour clock from the 24-hour one.
  const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  // A marker such as am/pm changes the hours written before it, so the format has to be searched
  // ahead of the output. With ampm the text comes from the locale; the German settings give none,
  // yet the hour is still 2.
  const DateFormatCase cases[] = {
      {u"", u"3/5/2024 2:07:09 PM", u"05.03.2024 14:07:09"},
      {u"c", u"3/5/2024 2:07:09 PM", u"05.03.2024 14:07:09"},
      {u"yyyy-mm-dd hh:nn:ss.zzz", u"2024-03-05 14:07:09.045", u"2024-03-05 14:07:09.045"},
      {u"d/m/yy z", u"5/3/24 45", u"5.3.24 45"},
      {u"hh:mm", u"14:07", u"14:07"}, // m after h is minutes
      {u"dddd, mmmm d", u"Tuesday, March 5", u"Dienstag, M\u00E4rz 5"},
      {u"ddd mmm", u"Tue Mar", u"Di M\u00E4r"},
      {u"h:mm am/pm|h:mm AM/PM|h a/p|h:mm ampm", u"2:07 pm|2:07 PM|2 p|2:07 PM", u"2:07 pm|2:07 PM|2 p|2:07 "},
      {u"t|tt", u"2:07 PM|2:07:09 PM", u"14:07|14:07:09"},
      {u"ddddd|dddddd", u"3/5/2024|Tuesday, March 5, 2024", u"05.03.2024|Dienstag, 5. M\u00E4rz 2024"},
      {u"\"day\" d 'of' m", u"day 5 of 3", u"day 5 of 3"},
      {u"h 'ampm'", u"14 ampm", u"14 ampm"}, // a quoted marker does not make the clock 12-hour
      {u"aaaa", u"Tuesday", u"Dienstag"},
  };
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, value, us), c.us) << StringToUTF8(c.format);
    EXPECT_EQ(FormatDateTime(c.format, value, de), c.de) << StringToUTF8(c.format);
  }
}

TEST(FormatDateTime, LeavesOutTheTimeAtExactMidnight) {
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  String text;
  DateTimeToString(text, u"", EncodeDate(2024, 3, 5), us);
  EXPECT_EQ(text, u"3/5/2024");
  // What counts is the value, not the text shown: one millisecond past midnight brings the time
  // back, although it prints as 00:00:00.
  DateTimeToString(text, u"", EncodeDate(2024, 3, 5) + EncodeTime(0, 0, 0, 1), de);
  EXPECT_EQ(text, u"05.03.2024 00:00:00");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5) + EncodeTime(0, 30, 0, 0), us), u"3/5/2024 12:30:00 AM");
  EXPECT_EQ(DateToStr(EncodeDate(1999, 12, 31), us), u"12/31/1999");
  EXPECT_EQ(TimeToStr(EncodeTime(12, 0, 0, 0), us), u"12:00:00 PM");
  EXPECT_EQ(FormatDateTime(u"yyyy-mm-dd hh:nn", -1.25, us), u"1899-12-29 06:00");
  // Nested formats stop after two levels.
  TFormatSettings looping = us;
  // The format c expands to the short date format, which is now c again, so without a limit on
  // depth this would recurse endlessly. Past the limit nothing is written.
  looping.ShortDateFormat = u"c";
  EXPECT_EQ(FormatDateTime(u"c", EncodeDate(2024, 3, 5), looping), u"");
}

// The value is compared only for a text that should parse.
struct DateParseCase {
  const char16_t* text;
  bool valid;
  TDateTime value;
};

TEST(StrToDateTime, ReadsDatesInTheLocaleOrder) {
  const TDateTime day = EncodeDate(2024, 3, 5);
  // 13/5/2024 fails because month and day are not swapped to rescue a date, and 13:00 PM because a
  // marker limits the hour to the 12-hour clock. A time alone lands on day 0.
  const DateParseCase us_cases[] = {
      {u"3/5/2024", true, day},
      {u" 3/5/2024 ", true, day},
      {u"3/5/2024 2:07:09 PM", true, day + EncodeTime(14, 7, 9, 0)},
      {u"3/5/2024 14:07", true, day + EncodeTime(14, 7, 0, 0)},
      {u"3/5/24", true, day},
      {u"12:30 AM", true, EncodeTime(0, 30, 0, 0)},
      {u"12 pm", true, EncodeTime(12, 0, 0, 0)},
      {u"13/5/2024", false, 0},
      {u"2/30/2024", false, 0},
      {u"3/5/2024 25:00", false, 0},
      {u"13:00 PM", false, 0},
      {u"2024-03-05", false, 0},
      {u"", false, 0},
  };
  const TFormatSettings us = UsSettings(), de = GermanSettings();
  for (const auto& c : us_cases) {
    TDateTime value = -1;
    EXPECT_EQ(TryStrToDateTime(c.text, value, us), c.valid) << StringToUTF8(c.text);
    if (c.valid) {
      // The tolerance of 1e-9 days is under 0.1 milliseconds; it absorbs rounding in the sum of
      // day and time.
      EXPECT_NEAR(value, c.value, 1e-9) << StringToUTF8(c.text);
    }
  }
  EXPECT_NEAR(StrToDateTime(u"05.03.2024 14:07:09", de), day + EncodeTime(14, 7, 9, 0), 1e-9);
  EXPECT_EQ(StrToDate(u"5.3.24", de), day);
  EXPECT_THROW(StrToDate(u"3/5/2024", de), EConvertError);
}

TEST(StrToDateTime, ReportsThePlatformsErrorTexts) {
  const TFormatSettings us = UsSettings();
  // Returns the message of the conversion error raised by the given call. If nothing is raised,
  // the fallback text makes the comparison fail readably.
  auto message = [](auto AParse) {
    try {
      AParse();
    } catch (const EConvertError& e) {
      return e.Message();
    }
    return String(u"no error");
  };
  EXPECT_EQ(message([&] { StrToDate(u"2/30/2024", us); }), u"'2/30/2024' is not a valid date");
  EXPECT_EQ(message([&] { StrToTime(u"25:00", us); }), u"'25:00' is not a valid time");
  EXPECT_EQ(message([&] { StrToDateTime(u"x", us); }), u"'x' is not a valid date and time");
}

} // namespace
