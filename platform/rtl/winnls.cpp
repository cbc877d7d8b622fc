/*
 * Answers locale queries from a table of text items built from the POSIX locale, and converts and
 * classifies text. load_locale starts from US English values and lets one reader for each category
 * overwrite what the system knows. The result is published as an immutable snapshot behind a
 * mutex; queries take a shared reference and work on it without the lock. SetProcessLocale swaps
 * in a new snapshot only after it has loaded completely. The conversion and stepping functions at
 * the end use no locale state.
 */
#include "platform/rtl/winnls.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/rtl/CharTables.h"

namespace {

// One loaded locale. Every item is held as text, numeric ones too; GetLocaleInfoW parses them when
// a number is asked for.
struct LocaleData {
  LCID Id = 0x0409;
  std::map<LCTYPE, String> Items;
};

// Widens byte by byte, which is right for ASCII text only.
String ascii(const char* AText) { return String(AText, AText + std::strlen(AText)); }

// The base that every load starts from, so an item the system does not supply still has an answer.
// Items that no reader sets, such as LOCALE_SGROUPING and LOCALE_IMEASURE, keep these values in
// every locale.
LocaleData us_english() {
  LocaleData d;
  auto& i = d.Items;
  i[LOCALE_ILANGUAGE] = u"0409";
  i[LOCALE_SNAME] = u"en-US";
  i[LOCALE_SISO639LANGNAME] = u"en";
  i[LOCALE_SISO3166CTRYNAME] = u"US";
  i[LOCALE_SLIST] = u",";
  i[LOCALE_IMEASURE] = u"1";
  i[LOCALE_SDECIMAL] = u".";
  i[LOCALE_STHOUSAND] = u",";
  i[LOCALE_SGROUPING] = u"3;0";
  i[LOCALE_IDIGITS] = u"2";
  i[LOCALE_ILZERO] = u"1";
  i[LOCALE_INEGNUMBER] = u"1";
  i[LOCALE_SCURRENCY] = u"$";
  i[LOCALE_SMONDECIMALSEP] = u".";
  i[LOCALE_SMONTHOUSANDSEP] = u",";
  i[LOCALE_ICURRDIGITS] = u"2";
  i[LOCALE_ICURRENCY] = u"0";
  i[LOCALE_INEGCURR] = u"0";
  i[LOCALE_SDATE] = u"/";
  i[LOCALE_STIME] = u":";
  i[LOCALE_SSHORTDATE] = u"M/d/yyyy";
  i[LOCALE_SLONGDATE] = u"dddd, MMMM d, yyyy";
  i[LOCALE_STIMEFORMAT] = u"h:mm:ss tt";
  i[LOCALE_SSHORTTIME] = u"h:mm tt";
  i[LOCALE_IDATE] = u"0";
  i[LOCALE_ILDATE] = u"0";
  i[LOCALE_ITIME] = u"0";
  i[LOCALE_ICENTURY] = u"1";
  i[LOCALE_ITLZERO] = u"0";
  i[LOCALE_ITIMEMARKPOSN] = u"0";
  i[LOCALE_S1159] = u"AM";
  i[LOCALE_S2359] = u"PM";
  i[LOCALE_SPOSITIVESIGN] = u"";
  i[LOCALE_SNEGATIVESIGN] = u"-";
  i[LOCALE_IFIRSTDAYOFWEEK] = u"6";
  i[LOCALE_IFIRSTWEEKOFYEAR] = u"0";
  i[LOCALE_IDEFAULTANSICODEPAGE] = u"65001";
  i[LOCALE_IDEFAULTCODEPAGE] = u"65001";
  const char16_t* days[] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
  const char16_t* months[] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                              u"July",    u"August",   u"September", u"October", u"November", u"December"};
  // The item numbers of a group are consecutive, so the name's index is added to the first: days
  // fill 0x2A to 0x30 and their short forms 0x31 to 0x37. The arrays must therefore start with
  // Monday and January.
  for (int k = 0; k < 7; ++k) {
    i[LOCALE_SDAYNAME1 + k] = days[k];
    i[LOCALE_SABBREVDAYNAME1 + k] = String(days[k]).substr(0, 3);
  }
  for (int k = 0; k < 12; ++k) {
    i[LOCALE_SMONTHNAME1 + k] = months[k];
    i[LOCALE_SABBREVMONTHNAME1 + k] = String(months[k]).substr(0, 3);
  }
  return d;
}

// A strftime format as the platform writes formats; letters of the text itself are quoted.
String convert_strftime(const String& AFormat) {
  // For example "%d.%m.%Y" becomes "dd.MM.yyyy". A dropped item can leave the space before it
  // behind, so "%T %Z" first gives "HH:mm:ss " and the loop at the end trims it.
  String out;
  for (std::size_t i = 0; i < AFormat.size(); ++i) {
    char16_t c = AFormat[i];
    // A percent sign that ends the format has no letter to convert and is copied as it stands.
    if (c != u'%' || i + 1 >= AFormat.size()) {
      if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) out += String(u"'") + c + u"'";
      else out += c;
      continue;
    }
    c = AFormat[++i];
    // Skips the modifiers and padding flags between the percent sign and its letter, so "%Ey" is
    // read as "%y". The bound keeps a format that ends in a flag from being read past its end.
    while ((c == u'E' || c == u'O' || c == u'-' || c == u'_' || c == u'0' || c == u'^' || c == u'#') &&
           i + 1 < AFormat.size())
      c = AFormat[++i];
    switch (c) {
    case u'd': out += u"dd"; break;
    case u'e': out += u"d"; break;
    case u'm': out += u"MM"; break;
    case u'y': out += u"yy"; break;
    case u'Y': out += u"yyyy"; break;
    case u'b': case u'h': out += u"MMM"; break;
    case u'B': out += u"MMMM"; break;
    case u'a': out += u"ddd"; break;
    case u'A': out += u"dddd"; break;
    case u'H': out += u"HH"; break;
    case u'k': out += u"H"; break;
    case u'I': out += u"hh"; break;
    case u'l': out += u"h"; break;
    case u'M': out += u"mm"; break;
    case u'S': out += u"ss"; break;
    case u'p': case u'P': out += u"tt"; break;
    case u'D': out += u"MM/dd/yy"; break;
    case u'F': out += u"yyyy-MM-dd"; break;
    case u'T': out += u"HH:mm:ss"; break;
    case u'R': out += u"HH:mm"; break;
    case u'r': out += u"hh:mm:ss tt"; break;
    case u'n': case u't': out += u" "; break;
    case u'%': out += u"%"; break;
    default: break; // time zones and the like have no place in these formats
    }
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}

// The first character between two fields of a date or time format.
String separator_of(const String& AFormat, const char16_t* ADefault) {
  // Anything before the first letter is ignored, and quotes and spaces never count as separators:
  // "dd.MM.yyyy" gives ".", while a format without a separator gives the default.
  bool in_field = false;
  for (char16_t c : AFormat) {
    bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (letter) in_field = true;
    else if (in_field && c != u'\'' && c != u' ') return String(1, c);
  }
  return ADefault;
}

// "0" month-day-year, "1" day-month-year, "2" year-month-day.
String date_order(const String& AShortDate) {
  // A missing field is found at npos, the largest value, so it never counts as coming first.
  // "yyyy-MM-dd" has y at 0 and gives "2"; "dd.MM.yyyy" has d at 0 and M at 3 and gives "1".
  auto y = AShortDate.find(u'y'), m = AShortDate.find(u'M'), d = AShortDate.find(u'd');
  if (y < m && y < d) return u"2";
  if (d < m) return u"1";
  return u"0";
}

// Names for which the US English base stays untouched, among them an empty one and variants such
// as "C.UTF-8".
bool c_like(const char* AName) {
  return !AName || !*AName || !std::strcmp(AName, "C") || !std::strcmp(AName, "POSIX") ||
         !std::strncmp(AName, "C.", 2);
}

// The name in force for one category, as the environment gives it.
const char* category_name(const char* ACategory, const char* AExplicit) {
  // An explicit name overrides the environment for every category. Otherwise LC_ALL beats the
  // category's own variable, which beats LANG; a variable set to nothing counts as unset. The
  // pointer belongs to the caller or the environment and is not to be kept.
  if (AExplicit && *AExplicit) return AExplicit;
  for (const char* var : {"LC_ALL", ACategory, "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return value;
  }
  return "C";
}

// Derives most date and time items from the two formats of the system, since POSIX has no separate
// entries for separators, field order or a short time.
void read_time(LocaleData& AData, locale_t ALocale) {
  auto& i = AData.Items;
  auto item = [&](nl_item AItem) { return UTF8ToString(nl_langinfo_l(AItem, ALocale)); };
  String short_date = convert_strftime(item(D_FMT));
  String time = convert_strftime(item(T_FMT));
  // Later steps search this format for its fields, so an empty one is replaced by a 24-hour
  // default.
  if (time.empty()) time = u"HH:mm:ss";
  i[LOCALE_SSHORTDATE] = short_date;
  i[LOCALE_SDATE] = separator_of(short_date, u"/");
  i[LOCALE_IDATE] = i[LOCALE_ILDATE] = date_order(short_date);
  String date_sep = i[LOCALE_SDATE];
  // date_order returns exactly one character, so the index is valid. POSIX offers no long date, so
  // one is chosen by field order, with a dot after the day where dates are written with dots.
  switch (i[LOCALE_IDATE][0]) {
  case u'1': i[LOCALE_SLONGDATE] = date_sep == u"." ? u"dddd, d. MMMM yyyy" : u"dddd, d MMMM yyyy"; break;
  case u'2': i[LOCALE_SLONGDATE] = u"yyyy MMMM d, dddd"; break;
  default: i[LOCALE_SLONGDATE] = u"dddd, MMMM d, yyyy"; break;
  }
  i[LOCALE_STIMEFORMAT] = time;
  i[LOCALE_STIME] = separator_of(time, u":");
  String short_time = time;
  auto seconds = short_time.find(u"ss");
  // Removes the seconds with the separator before them: in "HH:mm:ss" they start at 6, so three
  // characters go from 5 and "HH:mm" remains. In "h:mm:ss tt" the same step leaves "h:mm tt".
  if (seconds != String::npos && seconds > 0) short_time.erase(seconds - 1, 3);
  i[LOCALE_SSHORTTIME] = short_time;
  bool twelve = time.find(u'h') != String::npos;
  i[LOCALE_ITIME] = twelve ? u"0" : u"1";
  // A doubled hour letter at the very start means that hours have a leading zero.
  i[LOCALE_ITLZERO] = time.rfind(u"hh", 0) == 0 || time.rfind(u"HH", 0) == 0 ? u"1" : u"0";
  i[LOCALE_ITIMEMARKPOSN] = time.rfind(u"tt", 0) == 0 ? u"1" : u"0";
  i[LOCALE_S1159] = item(AM_STR);
  i[LOCALE_S2359] = item(PM_STR);
  // The platform counts from Monday, POSIX from Sunday.
  const nl_item days[] = {DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7, DAY_1};
  const nl_item short_days[] = {ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7, ABDAY_1};
  for (int k = 0; k < 7; ++k) {
    i[LOCALE_SDAYNAME1 + k] = item(days[k]);
    i[LOCALE_SABBREVDAYNAME1 + k] = item(short_days[k]);
  }
  for (int k = 0; k < 12; ++k) {
    i[LOCALE_SMONTHNAME1 + k] = item(MON_1 + k);
    i[LOCALE_SABBREVMONTHNAME1 + k] = item(ABMON_1 + k);
  }
  // The first weekday counts from the week's start day (a Sunday or a Monday in practice).
  int first = static_cast<unsigned char>(nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, ALocale)[0]);
  // For this item the C library returns the number itself in place of a pointer, so it is
  // converted and never dereferenced. 19971201 is a date that fell on a Monday.
  auto week_start = reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_WEEK_1STDAY, ALocale));
  // Both conventions are brought to days after Sunday, then shifted to days after Monday. With a
  // Sunday base, first = 2 gives 1, and (1 + 6) % 7 = 0 is Monday; with a Monday base, first = 1
  // gives the same.
  int from_sunday = (first - 1 + (week_start == 19971201 ? 1 : 0)) % 7;
  // A first day outside 1 to 7 leaves the US English value, Sunday.
  if (first >= 1 && first <= 7) i[LOCALE_IFIRSTDAYOFWEEK] = String(1, char16_t(u'0' + (from_sunday + 6) % 7));
}

// Replaces the decimal, thousands and list separators together, because the fallbacks for the last
// two depend on the first.
void read_numeric(LocaleData& AData, locale_t ALocale) {
  auto& i = AData.Items;
  String decimal = UTF8ToString(nl_langinfo_l(RADIXCHAR, ALocale));
  String thousand = UTF8ToString(nl_langinfo_l(THOUSEP, ALocale));
  if (decimal.empty()) decimal = u".";
  // The fallback must differ from the decimal sign: a decimal comma gets a dot, anything else a
  // comma.
  if (thousand.empty()) thousand = decimal == u"," ? u"." : u",";
  i[LOCALE_SDECIMAL] = decimal;
  i[LOCALE_STHOUSAND] = thousand;
  // With a decimal comma a list needs the semicolon, or "1,5" could be one number or two.
  i[LOCALE_SLIST] = decimal == u"," ? u";" : u",";
}

// Overwrites only what the locale specifies; empty strings and values out of range leave the base
// items in place.
void read_monetary(LocaleData& AData, locale_t ALocale) {
  auto& i = AData.Items;
  // These items are single bytes holding small numbers, not text. Unspecified ones hold 127 or,
  // read as signed, -1, which the range checks below reject.
  auto flag = [&](nl_item AItem) { return static_cast<int>(static_cast<signed char>(nl_langinfo_l(AItem, ALocale)[0])); };
  String symbol = UTF8ToString(nl_langinfo_l(__CURRENCY_SYMBOL, ALocale));
  if (!symbol.empty()) i[LOCALE_SCURRENCY] = symbol;
  String mon_decimal = UTF8ToString(nl_langinfo_l(__MON_DECIMAL_POINT, ALocale));
  String mon_thousand = UTF8ToString(nl_langinfo_l(__MON_THOUSANDS_SEP, ALocale));
  if (!mon_decimal.empty()) i[LOCALE_SMONDECIMALSEP] = mon_decimal;
  if (!mon_thousand.empty()) i[LOCALE_SMONTHOUSANDSEP] = mon_thousand;
  int digits = flag(__FRAC_DIGITS);
  if (digits >= 0 && digits < 10) i[LOCALE_ICURRDIGITS] = String(1, char16_t(u'0' + digits));
  int p_precedes = flag(__P_CS_PRECEDES), p_space = flag(__P_SEP_BY_SPACE);
  // The code adds 1 when the symbol follows the amount and 2 when a space separates them: symbol
  // after, with a space, gives 1 + 2 = 3.
  if (p_precedes >= 0 && p_precedes <= 1)
    i[LOCALE_ICURRENCY] = String(1, char16_t(u'0' + (p_precedes ? 0 : 1) + (p_space == 1 ? 2 : 0)));
  int n_precedes = flag(__N_CS_PRECEDES), n_space = flag(__N_SEP_BY_SPACE) == 1, n_sign = flag(__N_SIGN_POSN);
  if (n_precedes < 0 || n_precedes > 1) return;
  // The POSIX sign position and the symbol's place as the platform's negative patterns.
  static const int patterns[5][2][2] = {
      {{4, 15}, {0, 14}}, {{5, 8}, {1, 9}}, {{7, 10}, {3, 11}}, {{6, 13}, {1, 9}}, {{7, 10}, {2, 12}}};
  // An unspecified sign position is treated as 1, a sign before both amount and symbol.
  if (n_sign < 0 || n_sign > 4) n_sign = 1;
  // Indexed by sign position, symbol first, and space. Position 1 with the symbol after the amount
  // and a space picks patterns[1][0][1] = 8.
  int pattern = patterns[n_sign][n_precedes][n_space ? 1 : 0];
  // Patterns run up to 15, so those from 10 need two digits: 12 becomes "1" followed by "2".
  i[LOCALE_INEGCURR] = pattern < 10 ? String(1, char16_t(u'0' + pattern)) : String(u"1") + char16_t(u'0' + pattern - 10);
}

// Drops the encoding and modifier and changes underscores to hyphens: "de_DE.UTF-8" becomes
// "de-DE".
String locale_tag(const char* AName) {
  std::string name(AName);
  name = name.substr(0, name.find_first_of(".@"));
  for (char& c : name)
    if (c == '_') c = '-';
  return UTF8ToString(name);
}

// A tag outside this table gets LOCALE_USER_DEFAULT; its name and items are still answered
// correctly from the loaded data.
LCID lcid_of(const String& ATag) {
  static const std::map<String, LCID> known = {
      {u"en-US", 0x0409}, {u"en-GB", 0x0809}, {u"de-DE", 0x0407}, {u"de-AT", 0x0C07}, {u"de-CH", 0x0807},
      {u"fr-FR", 0x040C}, {u"it-IT", 0x0410}, {u"es-ES", 0x0C0A}, {u"nl-NL", 0x0413}, {u"pt-BR", 0x0416},
      {u"pt-PT", 0x0816}, {u"ru-RU", 0x0419}, {u"pl-PL", 0x0415}, {u"ja-JP", 0x0411}, {u"zh-CN", 0x0804},
      {u"ar-SA", 0x0401}, {u"he-IL", 0x040D}, {u"tr-TR", 0x041F}, {u"sv-SE", 0x041D}, {u"cs-CZ", 0x0405}};
  auto it = known.find(ATag);
  return it == known.end() ? LOCALE_USER_DEFAULT : it->second;
}

// Fills AData completely even when it returns false: a category the system does not know keeps its
// US English items and the others are still read. Callers decide whether such a result may be
// used.
bool load_locale(LocaleData& AData, const char* AExplicit) {
  AData = us_english();
  struct Category {
    int Mask;
    const char* Variable;
    void (*Read)(LocaleData&, locale_t);
  };
  // LC_TIME must stay first, because the first category's name also becomes the locale's identity
  // below. With the environment as source, each category may come from a different locale.
  const Category categories[] = {{LC_TIME_MASK, "LC_TIME", read_time},
                                 {LC_NUMERIC_MASK, "LC_NUMERIC", read_numeric},
                                 {LC_MONETARY_MASK, "LC_MONETARY", read_monetary}};
  bool known = true;
  const char* time_name = nullptr;
  for (const Category& c : categories) {
    const char* name = category_name(c.Variable, AExplicit);
    if (!time_name) time_name = name;
    // The base already describes the C locale, so nothing is read for it.
    if (c_like(name)) continue;
    locale_t locale = newlocale(c.Mask, name, nullptr);
    if (!locale) {
      known = false;
      continue;
    }
    c.Read(AData, locale);
    freelocale(locale);
  }
  if (!c_like(time_name)) {
    String tag = locale_tag(time_name);
    AData.Items[LOCALE_SNAME] = tag;
    AData.Items[LOCALE_SISO639LANGNAME] = tag.substr(0, tag.find(u'-'));
    AData.Items[LOCALE_SISO3166CTRYNAME] = tag.find(u'-') == String::npos ? u"" : tag.substr(tag.find(u'-') + 1);
    AData.Id = lcid_of(tag);
    // Room for seven digits and the terminator; the identifiers lcid_of returns have at most four.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", AData.Id);
    AData.Items[LOCALE_ILANGUAGE] = ascii(hex);
  }
  return known;
}

// Guards the shared pointer in current_slot, not the data it points to, which is not changed once
// published.
std::mutex g_mutex;

// Hands out a reference to the slot itself, so the caller must hold g_mutex for as long as it uses
// it. The first call loads the locale from the environment.
std::shared_ptr<const LocaleData>& current_slot() {
  static std::shared_ptr<const LocaleData> slot = [] {
    auto data = std::make_shared<LocaleData>();
    load_locale(*data, nullptr);
    return std::shared_ptr<const LocaleData>(data);
  }();
  return slot;
}

// Returns a copy of the pointer made under the lock. A caller's snapshot thus stays valid and
// consistent even if SetProcessLocale replaces the current one meanwhile.
std::shared_ptr<const LocaleData> current() {
  std::lock_guard lock(g_mutex);
  return current_slot();
}

// The items that may be asked for with LOCALE_RETURN_NUMBER; for any other item GetLocaleInfoW
// then answers 0.
bool number_item(LCTYPE AType) {
  switch (AType) {
  case LOCALE_ILANGUAGE: case LOCALE_IMEASURE: case LOCALE_IDIGITS: case LOCALE_ILZERO: case LOCALE_ICURRDIGITS:
  case LOCALE_ICURRENCY: case LOCALE_INEGCURR: case LOCALE_IDATE: case LOCALE_ILDATE: case LOCALE_ITIME:
  case LOCALE_ICENTURY: case LOCALE_ITLZERO: case LOCALE_ITIMEMARKPOSN: case LOCALE_IFIRSTDAYOFWEEK:
  case LOCALE_IFIRSTWEEKOFYEAR: case LOCALE_INEGNUMBER: case LOCALE_IDEFAULTANSICODEPAGE:
  case LOCALE_IDEFAULTCODEPAGE:
    return true;
  default:
    return false;
  }
}

} // namespace

int GetLocaleInfoW(LCID, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  if (cchData < 0 || (cchData > 0 && !lpLCData)) return 0;
  bool as_number = (LCType & LOCALE_RETURN_NUMBER) != 0;
  // The flag bits are removed first, as the table is keyed by the bare item number.
  LCTYPE type = LCType & ~(LOCALE_NOUSEROVERRIDE | LOCALE_RETURN_NUMBER);
  auto data = current();
  auto it = data->Items.find(type);
  if (it == data->Items.end()) return 0;
  if (as_number) {
    if (!number_item(type)) return 0;
    // A DWORD fills two WCHARs, so sizes here count characters, not bytes.
    if (cchData == 0) return 2;
    if (cchData < 2) return 0;
    DWORD value = 0;
    // The language identifier is stored in hexadecimal, the other numeric items in decimal: "0407"
    // is read as 0x0407, that is 1031.
    bool hex = type == LOCALE_ILANGUAGE;
    for (char16_t c : it->second) {
      int digit = c >= u'0' && c <= u'9' ? c - u'0' : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (digit < 0) break;
      value = value * (hex ? 16 : 10) + digit;
    }
    // The low word goes first, which is the layout of a DWORD in little-endian memory. "65001" is
    // 0xFDE9, written as 0xFDE9 and 0.
    lpLCData[0] = static_cast<WCHAR>(value & 0xFFFF);
    lpLCData[1] = static_cast<WCHAR>(value >> 16);
    return 2;
  }
  // The terminating zero counts towards the size, so an empty item answers 1 and remains distinct
  // from failure.
  int needed = static_cast<int>(it->second.size()) + 1;
  if (cchData == 0) return needed;
  if (cchData < needed) return 0;
  std::copy(it->second.begin(), it->second.end(), lpLCData);
  lpLCData[needed - 1] = 0;
  return needed;
}

LCID GetThreadLocale() { return current()->Id; }
BOOL SetThreadLocale(LCID) { return TRUE; }
LCID GetUserDefaultLCID() { return current()->Id; }
LCID GetSystemDefaultLCID() { return current()->Id; }
UINT GetACP() { return CP_UTF8; }
UINT GetOEMCP() { return CP_UTF8; }

String GetLocaleStr(LCID ALocale, LCTYPE ALocaleType, const String& ADefault) {
  WCHAR buffer[256];
  int n = GetLocaleInfoW(ALocale, ALocaleType, buffer, 256);
  // The terminator is left out of the string. An item that is known but empty gives an empty
  // string, not the default; one longer than 255 characters does not fit the buffer and gives the
  // default.
  return n > 0 ? String(buffer, n - 1) : ADefault;
}

bool kx::SetProcessLocale(const char* APosixName) {
  auto data = std::make_shared<LocaleData>();
  // Loads before taking the lock, so readers are not held up by the system calls. A null name,
  // like an empty one, means the environment.
  if (!load_locale(*data, APosixName && *APosixName ? APosixName : nullptr)) return false;
  std::lock_guard lock(g_mutex);
  current_slot() = data;
  return true;
}

bool kx::detail::locale_items(const char* APosixName, std::map<LCTYPE, String>& AItems) {
  if (!APosixName) {
    AItems = current()->Items;
    return true;
  }
  LocaleData data;
  // An empty name means the C locale here, whereas SetProcessLocale takes it as the environment.
  bool known = load_locale(data, *APosixName ? APosixName : "C");
  AItems = data.Items;
  return known;
}

// ---- code pages

int MultiByteToWideChar(UINT, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
  if (!lpMultiByteStr || cbMultiByte == 0 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) return 0;
  // A negative length includes the terminating zero, which is then converted and counted too. With
  // an explicit length no zero is added to the output.
  std::size_t length = cbMultiByte < 0 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
  std::string_view bytes(lpMultiByteStr, length);
  String text = UTF8ToString(bytes);
  if (dwFlags & MB_ERR_INVALID_CHARS) {
    // Invalid input shows up in the round trip: a lone byte 0xE9 reads as U+00E9, which encodes
    // back as the two bytes C3 A9 and no longer matches.
    if (StringToUTF8(text) != bytes) return 0;
  }
  int needed = static_cast<int>(text.size());
  if (cchWideChar == 0) return needed;
  if (cchWideChar < needed) return 0;
  std::copy(text.begin(), text.end(), lpWideCharStr);
  return needed;
}

int WideCharToMultiByte(UINT, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                        LPCSTR, LPBOOL lpUsedDefaultChar) {
  // Cleared before the arguments are checked, so the caller's flag is set even on failure. The
  // conversion never substitutes a default character.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
  if (!lpWideCharStr || cchWideChar == 0 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr)) return 0;
  std::size_t length = cchWideChar < 0 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1
                                       : static_cast<std::size_t>(cchWideChar);
  std::string bytes = StringToUTF8(StringView(lpWideCharStr, length));
  int needed = static_cast<int>(bytes.size());
  if (cbMultiByte == 0) return needed;
  if (cbMultiByte < needed) return 0;
  std::copy(bytes.begin(), bytes.end(), lpMultiByteStr);
  return needed;
}

// ---- character types and stepping

BOOL GetStringTypeW(DWORD dwInfoType, LPCWSTR lpSrcStr, int cchSrc, LPWORD lpCharType) {
  using namespace kx::detail;
  if (dwInfoType != CT_CTYPE1 || !lpSrcStr || !lpCharType || cchSrc == 0) return FALSE;
  // A negative length covers the terminating zero as well, so lpCharType needs room for one entry
  // more than the text has characters.
  std::size_t length = cchSrc < 0 ? std::char_traits<char16_t>::length(lpSrcStr) + 1 : static_cast<std::size_t>(cchSrc);
  for (std::size_t k = 0; k < length; ++k) {
    char16_t c = lpSrcStr[k];
    WORD t = 0;
    switch (char_class(c)) {
    case kUpper: t = C1_UPPER | C1_ALPHA; break;
    case kLower: t = C1_LOWER | C1_ALPHA; break;
    case kAlpha: case kMark: t = C1_ALPHA; break;
    case kDigit: t = C1_DIGIT; break;
    case kNumber: t = C1_PUNCT; break;
    case kSpace: t = C1_SPACE; break;
    case kControl: t = C1_CNTRL; break;
    case kPunct: t = C1_PUNCT; break;
    case kFormat: t = C1_CNTRL; break;
    default: break;
    }
    // The flags from here on are added to the class found above, so a tab counts as both space and
    // blank whatever its class.
    if (c == u'\t' || (c >= 0x0A && c <= 0x0D)) t |= C1_SPACE;
    if (c == u' ' || c == u'\t' || c == 0xA0 || c == 0x3000) t |= C1_BLANK;
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')) t |= C1_XDIGIT;
    if (char_class(c) != kUndefined) t |= C1_DEFINED;
    lpCharType[k] = t;
  }
  return TRUE;
}

LPWSTR CharNextW(LPCWSTR lpsz) {
  // At the end of the text the pointer stays where it is, so a loop must test for the zero itself.
  if (!lpsz || !*lpsz) return const_cast<LPWSTR>(lpsz);
  LPCWSTR p = lpsz;
  // Reading p[1] is within bounds because *p is not the terminator. Half a pair on its own moves
  // as one unit.
  if (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) p += 2;
  else ++p;
  while (*p && kx::detail::char_class(*p) == kx::detail::kMark) ++p;
  return const_cast<LPWSTR>(p);
}

LPWSTR CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent) {
  // A position at or before the start answers the start, so stepping back never leaves the text.
  if (!lpszStart || !lpszCurrent || lpszCurrent <= lpszStart) return const_cast<LPWSTR>(lpszStart);
  LPCWSTR p = lpszCurrent - 1;
  while (p > lpszStart && kx::detail::char_class(*p) == kx::detail::kMark) --p;
  // Runs after the marks are skipped, when p may rest on the second half of a pair; for a pair
  // followed by one mark, p goes back three units in all.
  if (p > lpszStart && *p >= 0xDC00 && *p <= 0xDFFF && p[-1] >= 0xD800 && p[-1] <= 0xDBFF) --p;
  return const_cast<LPWSTR>(p);
}
