#pragma once
// TDateTime: days since 30 December 1899, the fraction the time of day. Before that day the
// whole part counts back and the fraction still counts forward from midnight (-1.25 is
// 29 December 1899, 6:00).

#include <cstdint>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/String.h"

using TDateTime = double;
using TDate = TDateTime;
using TTime = TDateTime;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = SecsPerDay * 1000;
constexpr int DateDelta = 693594; // days from 1 January 0001 to 30 December 1899

bool IsLeapYear(int AYear);
int DaysInAMonth(int AYear, int AMonth);
// EConvertError "Invalid argument to date encode" / "... time encode" for values out of range.
TDateTime EncodeDate(int AYear, int AMonth, int ADay);
TDateTime EncodeTime(int AHour, int AMin, int ASec, int AMSec);
bool TryEncodeDate(int AYear, int AMonth, int ADay, TDateTime& ADate);
bool TryEncodeTime(int AHour, int AMin, int ASec, int AMSec, TDateTime& ATime);
void DecodeDate(TDateTime ADate, int& AYear, int& AMonth, int& ADay);
void DecodeTime(TDateTime ATime, int& AHour, int& AMin, int& ASec, int& AMSec);
// 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime ADate);
// The same day ANumberOfMonths later (earlier when negative), kept inside the target month.
TDateTime IncMonth(TDateTime ADate, int ANumberOfMonths = 1);
TDateTime DateOf(TDateTime AValue);
TDateTime TimeOf(TDateTime AValue);

// The local date and time of the system clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Format letters: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt
// am/pm a/p ampm / : and quoted text. An empty format is "c": the short date, then, unless the time
// is exactly midnight, a space and the long time.
String FormatDateTime(StringView AFormat, TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);
void DateTimeToString(String& AResult, StringView AFormat, TDateTime AValue,
                      const TFormatSettings& AFormatSettings = FormatSettings);
String DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);
String DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);
String TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings = FormatSettings);

// Dates in the order of the short date format with the date separator; a missing year is this
// year; a two-digit year falls in the century window. Times as h[:m[:s[.z]]] with an optional
// AM/PM marker. EConvertError with the platform's texts when the text is none.
bool TryStrToDate(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToTime(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings = FormatSettings);
bool TryStrToDateTime(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDate(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToTime(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);
TDateTime StrToDateTime(StringView AText, const TFormatSettings& AFormatSettings = FormatSettings);
