/*
 * Builds each set of settings from TFormatSettings::Invariant() and returns it by value, so a test
 * can change its copy without affecting another.
 */
#pragma once
// The two sets of format settings the tests run in: US English and a decimal-comma locale.

#include "platform/rtl/FormatSettings.h"

inline TFormatSettings UsSettings() { return TFormatSettings::Invariant(); }

inline TFormatSettings GermanSettings() {
  // Fields not assigned below keep their invariant values.
  TFormatSettings fs = TFormatSettings::Invariant();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u'.';
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u':';
  fs.ListSeparator = u';';
  fs.ShortDateFormat = u"dd.MM.yyyy";
  fs.LongDateFormat = u"dddd, d. MMMM yyyy";
  fs.ShortTimeFormat = u"hh:mm";
  fs.LongTimeFormat = u"hh:mm:ss";
  fs.TimeAMString = u"";
  fs.TimePMString = u"";
  fs.CurrencyString = u"\u20AC";
  // Format 3 puts the symbol after the number with a space, as in "3,00 €"; negative format 8 does
  // the same behind a leading minus.
  fs.CurrencyFormat = 3;
  fs.NegCurrFormat = 8;
  fs.CurrencyDecimals = 2;
  fs.LongMonthNames = {u"Januar", u"Februar", u"M\u00E4rz",    u"April",   u"Mai",      u"Juni",
                       u"Juli",   u"August",  u"September", u"Oktober", u"November", u"Dezember"};
  fs.ShortMonthNames = {u"Jan", u"Feb", u"M\u00E4r", u"Apr", u"Mai", u"Jun",
                        u"Jul", u"Aug", u"Sep",      u"Okt", u"Nov", u"Dez"};
  // Day names begin with Sunday, the order the settings arrays use.
  fs.LongDayNames = {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"};
  fs.ShortDayNames = {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"};
  return fs;
}
