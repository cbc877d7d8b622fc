#pragma once
// The locale's formats for numbers, money, dates and times. The global FormatSettings is filled
// from the POSIX locale (the C/POSIX locale gives US English); every routine that uses it also
// takes an explicit TFormatSettings.

#include <array>

#include "platform/rtl/String.h"

struct TFormatSettings {
  String CurrencyString;
  unsigned char CurrencyFormat = 0;
  unsigned char CurrencyDecimals = 2;
  unsigned char NegCurrFormat = 0;
  Char ThousandSeparator = u',';
  Char DecimalSeparator = u'.';
  Char DateSeparator = u'/';
  Char TimeSeparator = u':';
  Char ListSeparator = u',';
  String ShortDateFormat;
  String LongDateFormat;
  String TimeAMString;
  String TimePMString;
  String ShortTimeFormat;
  String LongTimeFormat;
  std::array<String, 12> ShortMonthNames;
  std::array<String, 12> LongMonthNames;
  std::array<String, 7> ShortDayNames; // Sunday first
  std::array<String, 7> LongDayNames;
  unsigned short TwoDigitYearCenturyWindow = 50;

  // The settings of the user's locale, or those of a POSIX locale name ("de_DE.UTF-8"); a name
  // that the system does not know gives the US English settings.
  static TFormatSettings Create();
  static TFormatSettings Create(const String& ALocaleName);
  // US English, whatever the locale: what the C/POSIX locale gives.
  static TFormatSettings Invariant();
};

// The process-wide settings, read from the locale at start-up.
extern TFormatSettings FormatSettings;

// Reads the locale's settings into AFormatSettings (LCID as GetLocaleInfoW takes it).
void GetLocaleFormatSettings(unsigned int ALocale, TFormatSettings& AFormatSettings);
// Reloads the global FormatSettings from the current locale.
void UpdateFormatSettings();
