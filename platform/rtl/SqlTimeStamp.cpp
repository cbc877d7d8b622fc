/*
 * Translates between a stamp of separate fields and a date-time number whose whole part counts
 * days and whose fraction is the time of day. Both directions lean on the calendar encode and
 * decode routines, and either one raises EConvertError for input outside the calendar.
 */
#include "platform/rtl/SqlTimeStamp.h"

#include <algorithm>
#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

TVarType VarSQLTimeStamp() { return 0x0111; }

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& AValue) {
  if (AValue.Year == 0 && AValue.Month == 0 && AValue.Day == 0 && AValue.Hour == 0 && AValue.Minute == 0 &&
      AValue.Second == 0 && AValue.Fractions == 0)
    return 0;
  // 29 December 1899 at 06:00 encodes as day -1 and time 0.25, which combine to -1.25.
  TDateTime date = EncodeDate(AValue.Year, AValue.Month, AValue.Day);
  // The cap keeps a huge unsigned count from changing sign in the cast; 1000 is still past the
  // last valid millisecond, 999.
  TDateTime time = EncodeTime(AValue.Hour, AValue.Minute, AValue.Second,
                              static_cast<int>(std::min<std::uint32_t>(AValue.Fractions, 1000)));
  // Before 30 December 1899 the whole part counts back while the time still counts forward.
  return date < 0 ? date - time : date + time;
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime AValue) {
  // Years 1 to 9999, as the calendar routines take them.
  if (!std::isfinite(AValue) || AValue < -693593 || AValue >= 2958466) throw EConvertError(SDateEncodeError);
  TSQLTimeStamp result;
  int year, month, day, hour, minute, second, msec;
  DecodeDate(AValue, year, month, day);
  DecodeTime(AValue, hour, minute, second, msec);
  // The range check above limits the year to 1 to 9999, so these narrowing casts lose nothing.
  result.Year = static_cast<std::int16_t>(year);
  result.Month = static_cast<std::uint16_t>(month);
  result.Day = static_cast<std::uint16_t>(day);
  result.Hour = static_cast<std::uint16_t>(hour);
  result.Minute = static_cast<std::uint16_t>(minute);
  result.Second = static_cast<std::uint16_t>(second);
  result.Fractions = static_cast<std::uint32_t>(msec);
  return result;
}
