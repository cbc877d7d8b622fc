/*
 * Builds TFormatSettings from a locale's items, keyed by LCTYPE. Both Create functions and
 * Invariant let locale_items fill a map and pass it to from_items, which does the translation and
 * supplies the defaults. The global FormatSettings is one such result, replaced as a whole by
 * UpdateFormatSettings.
 */
#include "platform/rtl/FormatSettings.h"

#include <map>

#include "platform/rtl/winnls.h"

namespace {

TFormatSettings from_items(std::map<LCTYPE, String>& AItems) {
  // Indexing adds an empty string for an absent key, so absent and empty items are treated alike;
  // it is also why the map cannot be const.
  auto text = [&](LCTYPE AType) -> const String& { return AItems[AType]; };
  auto character = [&](LCTYPE AType, Char ADefault) { return text(AType).empty() ? ADefault : text(AType)[0]; };
  auto number = [&](LCTYPE AType, int ADefault) {
    const String& t = text(AType);
    if (t.empty()) return ADefault;
    int value = 0;
    for (Char c : t) {
      // One character that is not a digit discards the whole item: "2;0" yields the default, not
      // 2.
      if (c < u'0' || c > u'9') return ADefault;
      value = value * 10 + (c - u'0');
    }
    return value;
  };
  TFormatSettings fs;
  fs.CurrencyString = text(LOCALE_SCURRENCY);
  fs.CurrencyFormat = static_cast<unsigned char>(number(LOCALE_ICURRENCY, 0));
  fs.NegCurrFormat = static_cast<unsigned char>(number(LOCALE_INEGCURR, 0));
  fs.CurrencyDecimals = static_cast<unsigned char>(number(LOCALE_ICURRDIGITS, 2));
  fs.ThousandSeparator = character(LOCALE_STHOUSAND, u',');
  fs.DecimalSeparator = character(LOCALE_SDECIMAL, u'.');
  fs.DateSeparator = character(LOCALE_SDATE, u'/');
  fs.TimeSeparator = character(LOCALE_STIME, u':');
  fs.ListSeparator = character(LOCALE_SLIST, u',');
  fs.ShortDateFormat = text(LOCALE_SSHORTDATE);
  fs.LongDateFormat = text(LOCALE_SLONGDATE);
  fs.TimeAMString = text(LOCALE_S1159);
  fs.TimePMString = text(LOCALE_S2359);
  // The time formats are built from the locale's flags, not copied from its time format.
  String hour = number(LOCALE_ITLZERO, 0) ? u"hh" : u"h";
  String prefix, suffix;
  // Zero, also the default, selects the 12-hour clock, which needs the AMPM mark: "h:mm AMPM", or
  // "AMPM h:mm" when the position flag is not zero.
  if (number(LOCALE_ITIME, 0) == 0) {
    if (number(LOCALE_ITIMEMARKPOSN, 0) == 0) suffix = u" AMPM";
    else prefix = u"AMPM ";
  }
  fs.ShortTimeFormat = prefix + hour + u":mm" + suffix;
  fs.LongTimeFormat = prefix + hour + u":mm:ss" + suffix;
  for (int k = 0; k < 12; ++k) {
    fs.LongMonthNames[k] = text(LOCALE_SMONTHNAME1 + k);
    fs.ShortMonthNames[k] = text(LOCALE_SABBREVMONTHNAME1 + k);
  }
  // The locale counts days from Monday, the settings from Sunday.
  for (int k = 0; k < 7; ++k) {
    // Sunday, k = 0, reads offset 6 and Monday, k = 1, reads offset 0.
    fs.LongDayNames[k] = text(LOCALE_SDAYNAME1 + (k + 6) % 7);
    fs.ShortDayNames[k] = text(LOCALE_SABBREVDAYNAME1 + (k + 6) % 7);
  }
  fs.TwoDigitYearCenturyWindow = 50;
  return fs;
}

} // namespace

TFormatSettings TFormatSettings::Create() {
  std::map<LCTYPE, String> items;
  kx::detail::locale_items(nullptr, items);
  return from_items(items);
}

TFormatSettings TFormatSettings::Create(const String& ALocaleName) {
  std::map<LCTYPE, String> items;
  kx::detail::locale_items(StringToUTF8(ALocaleName).c_str(), items);
  return from_items(items);
}

TFormatSettings TFormatSettings::Invariant() {
  std::map<LCTYPE, String> items;
  kx::detail::locale_items("C", items);
  return from_items(items);
}

// Filled during static initialization, so static objects in other source files cannot count on it
// being ready in their own constructors.
TFormatSettings FormatSettings = TFormatSettings::Create();

void GetLocaleFormatSettings(unsigned int, TFormatSettings& AFormatSettings) {
  AFormatSettings = TFormatSettings::Create();
}

void UpdateFormatSettings() { FormatSettings = TFormatSettings::Create(); }
