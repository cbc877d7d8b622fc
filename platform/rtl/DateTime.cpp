/*
 * Converts between calendar fields and a double that counts days from 30 December 1899, with the
 * time as its fraction. The decoders go through split, which separates whole days from
 * milliseconds of the day; DecodeDate then shifts the count by DateDelta so that 1 is 1 January
 * 0001. The throwing encoders wrap the Try forms, and IncMonth decodes, moves the month and
 * encodes again.
 */
#include "platform/rtl/DateTime.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

namespace {

const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole milliseconds of a date-time, the time part counted forward from midnight.
void split(TDateTime AValue, std::int64_t& ADays, std::int64_t& AMSecOfDay) {
  // NaN and values far past any calendar date decode as no date at all, never overflow.
  if (!std::isfinite(AValue) || std::fabs(AValue) > 1e9) {
    // Stays far below 1 January 0001 even after DateDelta is added, so DecodeDate answers with
    // zeros.
    ADays = std::numeric_limits<std::int32_t>::min();
    AMSecOfDay = 0;
    return;
  }
  double days = std::trunc(AValue);
  // The absolute value makes the time run forward before day 0 too: -1.25 gives day -1 and
  // 21600000 ms.
  double msec = std::round(std::fabs(AValue - days) * MSecsPerDay);
  ADays = static_cast<std::int64_t>(days);
  AMSecOfDay = static_cast<std::int64_t>(msec);
  // A fraction that rounds up to a whole day stays on its day at its last millisecond.
  if (AMSecOfDay >= static_cast<std::int64_t>(MSecsPerDay)) AMSecOfDay = static_cast<std::int64_t>(MSecsPerDay) - 1;
}

} // namespace

bool IsLeapYear(int AYear) { return AYear % 4 == 0 && (AYear % 100 != 0 || AYear % 400 == 0); }

int DaysInAMonth(int AYear, int AMonth) {
  if (AMonth < 1 || AMonth > 12) return 0;
  return kMonthDays[IsLeapYear(AYear)][AMonth - 1];
}

bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate) {
  if (AYear < 1 || AYear > 9999 || AMonth < 1 || AMonth > 12 || ADay < 1 || ADay > DaysInAMonth(AYear, AMonth))
    return false;
  int days = ADay;
  for (int m = 1; m < AMonth; ++m) days += DaysInAMonth(AYear, m);
  int y = AYear - 1;
  // Adds the days of the full years before AYear. 1 January 1900 comes to 693595 + 1, less
  // DateDelta 2.
  days += y * 365 + y / 4 - y / 100 + y / 400;
  ADate = days - DateDelta;
  return true;
}

TDateTime EncodeDate(int AYear, int AMonth, int ADay) {
  TDateTime result;
  if (!TryEncodeDate(AYear, AMonth, ADay, result)) throw EConvertError(SDateEncodeError);
  return result;
}

bool TryEncodeTime(int AHour, int AMin, int ASec, int AMSec, TDateTime& ATime) {
  if (AHour < 0 || AHour >= 24 || AMin < 0 || AMin >= 60 || ASec < 0 || ASec >= 60 || AMSec < 0 || AMSec >= 1000)
    return false;
  ATime = (((AHour * 60 + AMin) * 60 + ASec) * 1000.0 + AMSec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMSec) {
  TDateTime result;
  if (!TryEncodeTime(AHour, AMin, ASec, AMSec, result)) throw EConvertError(STimeEncodeError);
  return result;
}

void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay) {
  std::int64_t days, msec;
  split(ADate, days, msec);
  std::int64_t serial = days + DateDelta; // 1 = 1 January 0001
  // 3652059 is 31 December 9999, the last day TryEncodeDate accepts.
  if (serial <= 0 || serial > 3652059) {
    AYear = AMonth = ADay = 0;
    return;
  }
  std::int64_t d = serial - 1;
  std::int64_t y = 1;
  y += 400 * (d / 146097);
  d %= 146097;
  // The last day of a 400-year cycle would divide to 4, so 3 is the cap: 31 December 2000 has d
  // 146096, exactly 4 * 36524. The cap on k below does the same for the last day of a leap year.
  std::int64_t c = std::min<std::int64_t>(d / 36524, 3);
  y += 100 * c;
  d -= c * 36524;
  y += 4 * (d / 1461);
  d %= 1461;
  std::int64_t k = std::min<std::int64_t>(d / 365, 3);
  y += k;
  d -= k * 365;
  int month = 1;
  while (d >= DaysInAMonth(static_cast<int>(y), month)) d -= DaysInAMonth(static_cast<int>(y), month++);
  AYear = static_cast<int>(y);
  AMonth = month;
  ADay = static_cast<int>(d) + 1;
}

void DecodeTime(TDateTime ATime, int& AHour, int& AMin, int& ASec, int& AMSec) {
  std::int64_t days, msec;
  split(ATime, days, msec);
  AMSec = static_cast<int>(msec % 1000);
  msec /= 1000;
  ASec = static_cast<int>(msec % 60);
  msec /= 60;
  AMin = static_cast<int>(msec % 60);
  AHour = static_cast<int>(msec / 60);
}

int DayOfWeek(TDateTime ADate) {
  std::int64_t days, msec;
  split(ADate, days, msec);
  // 30 December 1899 was a Saturday.
  return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

TDateTime IncMonth(TDateTime ADate, int ANumberOfMonths) {
  int year, month, day;
  DecodeDate(ADate, year, month, day);
  // Counting months from zero lets the year carry by itself: November 2023 plus 3 is 24289, year
  // 2024 with remainder 1, February.
  int total = year * 12 + (month - 1) + ANumberOfMonths;
  year = total / 12;
  month = total % 12 + 1;
  day = std::min(day, DaysInAMonth(year, month));
  TDateTime date = EncodeDate(year, month, day);
  TDateTime time = std::fabs(ADate - std::trunc(ADate));
  // Below day 0 the time is subtracted: 30.25 less one month is -1.25, both at 6:00.
  return date >= 0 ? date + time : date - time;
}

TDateTime DateOf(TDateTime AValue) { return std::trunc(AValue); }
TDateTime TimeOf(TDateTime AValue) { return std::fabs(AValue - std::trunc(AValue)); }

TDateTime Now() {
  timeval now;
  gettimeofday(&now, nullptr);
  std::time_t seconds = now.tv_sec;
  std::tm local;
  localtime_r(&seconds, &local);
  // A leap second may arrive as 60, which TryEncodeTime refuses, hence the cap at 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(now.tv_usec / 1000));
}

// Date and Time each read the clock anew, so a pair of calls may straddle midnight; split one Now
// instead.
TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return TimeOf(Now()); }
