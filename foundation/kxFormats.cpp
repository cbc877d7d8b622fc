/*
 * Turns the date, time and currency settings into what editors need: edit masks, regular
 * expressions and display formats. A format string is parsed into a list of items, and the mask
 * builders then walk that list, so they agree on what the format contains. The controller keeps
 * three such lists (date, time and both together) and rebuilds them with all values the caller has
 * not assigned whenever Refresh runs or the regional settings change, and then tells its
 * listeners. FormatSettings is the shared input, so it must be up to date before GetFormats is
 * called.
 */
#include "foundation/kxFormats.h"

#include <algorithm>

#include "foundation/kxLibraryStrs.h"
#include "platform/framework/Forms.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/winnls.h"
#include "platform/win/winuser.h"

namespace {

// Set by the first controller constructed and reset when that controller is destroyed. Further
// controllers leave it alone.
TkxFormatController* global_controller = nullptr;

// Decides which items a mask keeps and how digits are written. standard_mask treats date and
// date_time alike; regexpr_mask drops the time items for date and the date items for time.
enum class mask_kind { date, time, date_time };

// Changes only a to z, so matching format letters does not depend on the locale.
Char upper_ascii(Char C) { return C >= u'a' && C <= u'z' ? static_cast<Char>(C - 32) : C; }

String upper_ascii(const String& S) {
  String result = S;
  for (auto& c : result) c = upper_ascii(c);
  return result;
}

String lower_ascii(const String& S) {
  String result = S;
  for (auto& c : result)
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + 32);
  return result;
}

bool starts_with_nocase(const String& S, std::size_t APos, StringView APrefix) {
  // The length test comes first so that the loop cannot read beyond the end of S.
  if (APos + APrefix.size() > S.size()) return false;
  for (std::size_t i = 0; i < APrefix.size(); ++i)
    if (upper_ascii(S[APos + i]) != upper_ascii(APrefix[i])) return false;
  return true;
}

// The locale's time format with its designators in the parser's letters: "t" is "A/P", "tt" "AMPM".
String convert_locale_time_format(const String& AFormat) {
  String result;
  for (std::size_t i = 0; i < AFormat.size();) {
    if (AFormat[i] == u't' || AFormat[i] == u'T') {
      std::size_t run = 0;
      while (i + run < AFormat.size() && (AFormat[i + run] == u't' || AFormat[i + run] == u'T')) ++run;
      // A "t" left in place would reach the parser's T case, which expands a whole nested time
      // format. "h:mm:ss tt" becomes "h:mm:ss AMPM".
      result += run == 1 ? u"A/P" : u"AMPM";
      i += run;
    } else {
      result += AFormat[i++];
    }
  }
  return result;
}

// --- parsing --------------------------------------------------------------------------------

class format_parser {
public:
  // The long time format is kept by reference, so the caller's string must live as long as the
  // parser.
  format_parser(TkxDateTimeFormatInfo* AInfo, const String& ALongTimeFormat)
      : FInfo(AInfo), FLongTimeFormat(ALongTimeFormat) {}

  // Appends the items of AFormat to FInfo in one pass. The top call has depth 0 and a nested
  // format depth 1; at depth 2 nothing is added and the answer is true, which stops a setting that
  // refers to itself. On false the items added so far remain, and the caller has to clear them.
  bool Parse(const String& AFormat, int ADepth) {
    // Nested formats stop after two levels.
    if (ADepth >= 2 || AFormat.empty()) return true;
    bool hour_seen = false;
    bool suffix_seen = false;
    // Lets M tell minutes from months. It is local to each call, so a nested format starts without
    // a previous letter.
    Char last_letter = 0;
    const String& s = AFormat;
    std::size_t i = 0;
    while (i < s.size()) {
      Char exact = s[i];
      Char token = upper_ascii(exact);
      // Compares the exact character, so "Hh" counts as two runs of one.
      auto run_length = [&] {
        std::size_t n = 0;
        while (i + n < s.size() && s[i + n] == exact) ++n;
        return n;
      };
      switch (token) {
      case u'"':
      case u'\'': {
        std::size_t end = s.find(exact, i + 1);
        // A quote without a partner takes the rest of the format as literal text.
        if (end == String::npos) end = s.size();
        AddLiteral(s.substr(i + 1, end - i - 1));
        i = end < s.size() ? end + 1 : end;
        break;
      }
      case u'/':
        FInfo->AddItem(dtikDateSeparator, {});
        ++i;
        break;
      case u':':
        FInfo->AddItem(dtikTimeSeparator, {});
        ++i;
        break;
      case u'A':
        // The order of the tests matters: AAAA has to come before AAA, which would otherwise take
        // three letters and leave the fourth as a literal. The suffix forms are kept as typed, and
        // suffix_kind ignores their case.
        if (starts_with_nocase(s, i, u"AM/PM")) {
          AddOnce(dtikTimeSuffix, s.substr(i, 5));
          suffix_seen = true;
          i += 5;
        } else if (starts_with_nocase(s, i, u"A/P")) {
          AddOnce(dtikTimeSuffix, s.substr(i, 3));
          suffix_seen = true;
          i += 3;
        } else if (starts_with_nocase(s, i, u"AMPM")) {
          AddOnce(dtikTimeSuffix, u"AMPM");
          suffix_seen = true;
          i += 4;
        } else if (starts_with_nocase(s, i, u"AAAA")) {
          AddOnce(dtikDay, u"DDDD");
          i += 4;
        } else if (starts_with_nocase(s, i, u"AAA")) {
          AddOnce(dtikDay, u"DDD");
          i += 3;
        } else {
          AddLiteral(String(1, exact));
          ++i;
        }
        break;
      case u'C':
        i += run_length();
        // C stands for short date, blank and long time. However many letters the run has, it
        // expands once.
        if (!Parse(FormatSettings.ShortDateFormat, ADepth + 1)) return false;
        AddLiteral(u" ");
        if (!Parse(FLongTimeFormat, ADepth + 1)) return false;
        break;
      case u'D': {
        std::size_t n = run_length();
        i += n;
        // One to four letters are a day item, five expand to the short date format and six or more
        // to the long one.
        if (n <= 4) {
          AddOnce(dtikDay, String(n, u'D'));
        } else if (!Parse(n == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat,
                          ADepth + 1)) {
          return false;
        }
        break;
      }
      case u'E':
      case u'Y': {
        std::size_t n = run_length();
        i += n;
        // A year has just two widths: "y" and "yy" give YY, three letters or more give YYYY.
        AddOnce(dtikYear, n > 2 ? u"YYYY" : u"YY");
        break;
      }
      case u'G':
        return false; // eras are not supported
      case u'H': {
        std::size_t n = run_length();
        i += n;
        AddOnce(dtikHour, String(std::min<std::size_t>(n, 2), u'H'));
        hour_seen = true;
        break;
      }
      case u'M': {
        std::size_t n = run_length();
        i += n;
        // M directly after an hour means minutes. In "hh:mm" the colon does not touch last_letter,
        // so it is still H when M is reached; in "dd/mm" it is D and the item is a month.
        if (last_letter == u'H')
          AddOnce(dtikMin, String(std::min<std::size_t>(n, 2), u'N'));
        else
          AddOnce(dtikMonth, String(std::min<std::size_t>(n, 4), u'M'));
        break;
      }
      case u'N': {
        std::size_t n = run_length();
        i += n;
        AddOnce(dtikMin, String(std::min<std::size_t>(n, 2), u'N'));
        break;
      }
      case u'S': {
        std::size_t n = run_length();
        i += n;
        AddOnce(dtikSec, String(std::min<std::size_t>(n, 2), u'S'));
        break;
      }
      case u'T': {
        std::size_t n = run_length();
        i += n;
        // A single T is the short time format, a longer run the long one.
        if (!Parse(n == 1 ? FormatSettings.ShortTimeFormat : FLongTimeFormat, ADepth + 1)) return false;
        break;
      }
      case u'Z': {
        std::size_t n = run_length();
        i += n;
        AddOnce(dtikMSec, String(std::min<std::size_t>(n, 3), u'Z'));
        break;
      }
      default:
        // Blanks, periods and letters without a meaning of their own end up here one by one;
        // AddLiteral joins them.
        AddLiteral(String(1, exact));
        ++i;
        break;
      }
      // Quoted text, separators and blanks leave the letter as it was, so "h 'x' m" still reads m
      // as minutes.
      if (token >= u'A' && token <= u'Z') last_letter = token;
    }
    // Only a format with an hour of its own decides. In "C" the date part has none and leaves the
    // flag alone, and the time part then sets it.
    if (hour_seen) FSuffixForHour = suffix_seen;
    return true;
  }

  // Runs once after a successful parse. The hour item gets "12" or "24" in front, so HH becomes
  // "12HH" when a suffix was seen; regexpr_mask reads that prefix back. Without an hour a suffix
  // has no meaning and is removed. AddOnce admits one item of either kind, so stopping at the
  // first match is enough.
  void Finish() {
    for (int i = 0; i < FInfo->ItemCount(); ++i) {
      TkxDateTimeFormatItem* item = FInfo->GetItem(i);
      if (item->Kind == dtikHour) {
        item->Data = (FSuffixForHour ? u"12" : u"24") + item->Data;
        return;
      }
    }
    for (int i = 0; i < FInfo->ItemCount(); ++i)
      if (FInfo->GetItem(i)->Kind == dtikTimeSuffix) {
        FInfo->RemoveItem(i);
        // RemoveItem leaves the defined flag set, so it is cleared here.
        FInfo->SetDefinedItem(dtikTimeSuffix, false);
        return;
      }
  }

private:
  // Extends the preceding literal if there is one, so a run of plain characters forms a single
  // item and is quoted as a whole.
  void AddLiteral(const String& AText) {
    if (AText.empty()) return;
    int count = FInfo->ItemCount();
    if (count > 0 && FInfo->GetItem(count - 1)->Kind == dtikString)
      FInfo->GetItem(count - 1)->Data += AText;
    else
      FInfo->AddItem(dtikString, AText);
  }
  // The first occurrence wins. In "dddd, d MMMM" the day item stays DDDD and the later d adds
  // nothing. Separators and literals bypass this, since they may repeat.
  void AddOnce(TkxDateTimeFormatItemKind AKind, const String& AData) {
    if (!FInfo->GetDefinedItem(AKind)) FInfo->AddItem(AKind, AData);
  }

  TkxDateTimeFormatInfo* FInfo;
  const String& FLongTimeFormat;
  bool FSuffixForHour = false;
};

// --- masks ----------------------------------------------------------------------------------

int designator_length() {
  // The longer designator counts, so that either one fits the mask.
  return static_cast<int>(std::max(FormatSettings.TimeAMString.size(), FormatSettings.TimePMString.size()));
}

TkxTimeSuffixKind suffix_kind(const String& AData) {
  String data = upper_ascii(AData);
  if (data == u"A/P") return tskAP;
  if (data == u"AM/PM") return tskAMPM;
  // Anything but the two slash forms, in practice AMPM, uses the designators from FormatSettings.
  return tskAMPMString;
}

// The number of characters the item takes up in edited text. It must agree with what standard_mask
// writes for the same item, because positions in the text are mapped back to items with these
// widths; change the two together.
int item_width(const TkxDateTimeFormatItem& AItem) {
  switch (AItem.Kind) {
  case dtikString:
    return static_cast<int>(AItem.Data.size());
  case dtikYear:
    return AItem.Data.size() == 2 ? 2 : 4;
  case dtikMonth:
  case dtikDay:
    return AItem.Data.size() > 2 ? 3 : 2;
  case dtikHour:
  case dtikMin:
  case dtikSec:
    return 2;
  case dtikMSec:
    return 0;
  case dtikTimeSuffix:
    switch (suffix_kind(AItem.Data)) {
    case tskAP:
      return 1;
    case tskAMPM:
      return 2;
    default:
      return designator_length();
    }
  case dtikDateSeparator:
  case dtikTimeSeparator:
    return 1;
  }
  return 0;
}

// Writes one mask group per item. "M/d/yyyy" gives "!99/99/9999;1; ", and as a time "h:mm:ss"
// gives "00:00:00;1;0". An empty list gives an empty mask without the tail. Milliseconds are left
// out.
String standard_mask(const TkxDateTimeFormatInfo& AInfo, mask_kind AKind) {
  if (AInfo.ItemCount() == 0) return {};
  String result = AKind == mask_kind::time ? u"" : u"!";
  for (int i = 0; i < AInfo.ItemCount(); ++i) {
    const TkxDateTimeFormatItem& item = *AInfo.GetItem(i);
    switch (item.Kind) {
    case dtikString:
      // Each literal character is escaped by itself, so none is taken for a mask character. The
      // backslash does not count towards item_width.
      for (Char c : item.Data) {
        result += u'\\';
        result += c;
      }
      break;
    case dtikYear:
      result += item.Data.size() == 2 ? u"99" : u"9999";
      break;
    case dtikMonth:
    case dtikDay:
      result += item.Data.size() > 2 ? u"lll" : u"99";
      break;
    case dtikHour:
    case dtikMin:
    case dtikSec:
      result += AKind == mask_kind::time ? u"00" : u"99";
      break;
    case dtikMSec:
      break;
    case dtikTimeSuffix:
      result += String(static_cast<std::size_t>(item_width(item)), u'c');
      break;
    case dtikDateSeparator:
      result += u'/';
      break;
    case dtikTimeSeparator:
      result += u':';
      break;
    }
  }
  result += AKind == mask_kind::time ? u";1;0" : u";1; ";
  return result;
}

String quoted(const String& AText) { return u"'" + AText + u"'"; }

// A zero separator adds nothing, a blank is quoted, and any other character is escaped: "."
// becomes "\.".
String separator_expression(Char ASeparator) {
  if (ASeparator == 0) return {};
  if (ASeparator == u' ') return u"' '";
  return String(u"\\") + ASeparator;
}

// Accepts the month as a number from 1 to 12 or as a name, whichever way the format shows it. Four
// letters choose the long names, fewer the short ones.
String month_expression(const TkxDateTimeFormatItem& AItem) {
  const auto& names = AItem.Data.size() == 4 ? FormatSettings.LongMonthNames : FormatSettings.ShortMonthNames;
  String result = u"((0?[1-9]|1[012])|(";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) result += u'|';
    result += quoted(names[i]);
  }
  return result + u"))";
}

String suffix_expression(const TkxDateTimeFormatItem& AItem) {
  switch (suffix_kind(AItem.Data)) {
  case tskAP:
    return u"(A|P)?";
  case tskAMPM:
    return u"(AM|PM)?";
  default: {
    const String& am = FormatSettings.TimeAMString;
    const String& pm = FormatSettings.TimePMString;
    // With both designators empty there is no group at all; with one empty, only the other is
    // offered. The group is optional, so the suffix may be omitted.
    if (am.empty() && pm.empty()) return {};
    if (!am.empty() && !pm.empty()) return u"(" + quoted(am) + u"|" + quoted(pm) + u")?";
    return u"(" + quoted(am.empty() ? pm : am) + u")?";
  }
  }
}

// Joins one expression per item. Literals are kept for each kind, while date and time items and
// their separators follow the two flags.
String regexpr_mask(const TkxDateTimeFormatInfo& AInfo, mask_kind AKind) {
  bool dates = AKind != mask_kind::time;
  bool times = AKind != mask_kind::date;
  String result;
  for (int i = 0; i < AInfo.ItemCount(); ++i) {
    const TkxDateTimeFormatItem& item = *AInfo.GetItem(i);
    switch (item.Kind) {
    case dtikString:
      if (dates || AKind == mask_kind::time) result += quoted(item.Data);
      break;
    case dtikYear:
      if (dates) result += item.Data.size() == 2 ? u"\\d\\d" : u"\\d\\d\\d\\d";
      break;
    case dtikMonth:
      if (dates) result += month_expression(item);
      break;
    case dtikDay:
      // The first branch covers 1 to 29 except 10 and 20, with an optional leading zero; the
      // second adds 10, 20 and 30. 0 and 00 match no branch.
      if (dates) result += u"([012]?[1-9]|[123]0|31)";
      break;
    case dtikDateSeparator:
      if (dates) result += separator_expression(FormatSettings.DateSeparator);
      break;
    case dtikHour:
      // The "12" prefix was put there by Finish: with it the range is 1 to 12, otherwise 0 to 23.
      if (times) result += item.Data.starts_with(u"12") ? u"(0?[1-9]|1[012])" : u"([01]?\\d|2[0-3])";
      break;
    case dtikMin:
    case dtikSec:
      if (times) result += u"[0-5]?\\d";
      break;
    case dtikTimeSuffix:
      if (times) result += suffix_expression(item);
      break;
    case dtikTimeSeparator:
      if (times) result += separator_expression(FormatSettings.TimeSeparator);
      break;
    case dtikMSec:
      break;
    }
  }
  return result;
}

// Writes the items back as a lower-case format with fixed widths, so "M/d/yyyy" becomes
// "mm/dd/yyyy". Month and day names shrink to three letters to match the three places
// standard_mask gives them, and the hour loses its 12 or 24 prefix.
String masked_edit_format(const TkxDateTimeFormatInfo& AInfo) {
  String result;
  for (int i = 0; i < AInfo.ItemCount(); ++i) {
    const TkxDateTimeFormatItem& item = *AInfo.GetItem(i);
    switch (item.Kind) {
    case dtikString:
      result += quoted(item.Data);
      break;
    case dtikYear:
    case dtikTimeSuffix:
      result += lower_ascii(item.Data);
      break;
    case dtikMonth:
      result += item.Data.size() > 2 ? u"mmm" : u"mm";
      break;
    case dtikDay:
      result += item.Data.size() > 2 ? u"ddd" : u"dd";
      break;
    case dtikHour:
      result += u"hh";
      break;
    case dtikMin:
      result += u"nn";
      break;
    case dtikSec:
      result += u"ss";
      break;
    case dtikMSec:
      break;
    case dtikDateSeparator:
      result += u'/';
      break;
    case dtikTimeSeparator:
      result += u':';
      break;
    }
  }
  return result;
}

// Every lone "d" and "M" doubled, so that editing keeps a fixed width.
String date_edit_format(const String& AShortDateFormat) {
  String result;
  const String& s = AShortDateFormat;
  for (std::size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    result += c;
    // A letter is lone when neither neighbour equals it. "M/d/yyyy" becomes "MM/dd/yyyy", while
    // "MMM" stays as it is.
    if ((c == u'd' || c == u'M') && (i == 0 || s[i - 1] != c) && (i + 1 >= s.size() || s[i + 1] != c))
      result += c;
  }
  return result;
}

// Builds the positive and the negative format, separated by a semicolon. With "$", two decimals
// and both layout settings 0 the result is "$,0.00;($,0.00)".
String currency_format() {
  String number = u",0.";
  number += String(FormatSettings.CurrencyDecimals, u'0');
  String symbol;
  for (Char c : FormatSettings.CurrencyString) {
    // Commas and periods in the symbol are quoted so that they are not read as part of the number
    // format: "kr." becomes "kr'.'".
    if (c == u',' || c == u'.')
      symbol += quoted(String(1, c));
    else
      symbol += c;
  }
  String positive;
  switch (FormatSettings.CurrencyFormat) {
  case 0:
    positive = symbol + number;
    break;
  case 1:
    positive = number + symbol;
    break;
  case 2:
    positive = symbol + u" " + number;
    break;
  case 3:
    positive = number + u" " + symbol;
    break;
  }
  // S the symbol, N the number.
  static const char16_t* const kNegativePatterns[] = {u"(SN)", u"-SN",  u"S-N",   u"SN-",  u"(NS)", u"-NS",
                                                      u"N-S",  u"NS-",  u"-N S",  u"-S N", u"N S-", u"S N-",
                                                      u"S -N", u"N- S", u"(S N)", u"(N S)"};
  String negative;
  // The setting indexes the sixteen patterns; a value beyond them leaves the negative part empty.
  if (FormatSettings.NegCurrFormat < std::size(kNegativePatterns))
    for (const char16_t* p = kNegativePatterns[FormatSettings.NegCurrFormat]; *p; ++p)
      negative += *p == u'S' ? symbol : *p == u'N' ? number : String(1, *p);
  return positive + u";" + negative;
}

// A word as a literal of the regular-expression language: runs quoted, apostrophes escaped.
String word_expression(const String& AWord) {
  // A quoted run is closed before an apostrophe and reopened after it: d'or becomes 'd'\''or'. An
  // empty word gives an empty result.
  String result;
  bool open = false;
  for (Char c : AWord) {
    if (c == u'\'') {
      if (open) result += u'\'';
      open = false;
      result += u"\\'";
    } else {
      if (!open) result += u'\'';
      open = true;
      result += c;
    }
  }
  if (open) result += u'\'';
  return result;
}

} // namespace

// --- TkxDateTimeFormatInfo ------------------------------------------------------------------

KX_CLASS_INFO(TkxDateTimeFormatItem) {}

KX_CLASS_INFO(TkxDateTimeFormatInfo) {}

TkxDateTimeFormatInfo::~TkxDateTimeFormatInfo() { ClearFormatInfo(); }

// The list owns its items: they are created here and freed by RemoveItem or ClearFormatInfo.
void TkxDateTimeFormatInfo::AddItem(TkxDateTimeFormatItemKind AKind, const String& AData) {
  FItems.push_back(NewObject<TkxDateTimeFormatItem>(AKind, AData));
  FDefinedItems[AKind] = true;
}

void TkxDateTimeFormatInfo::RemoveItem(int AIndex) {
  TkxDateTimeFormatItem* item = FItems.at(static_cast<std::size_t>(AIndex));
  FItems.erase(FItems.begin() + AIndex);
  item->Free();
}

// The flags must be reset along with the items, or AddOnce would refuse those kinds when the same
// object is parsed into again.
void TkxDateTimeFormatInfo::ClearFormatInfo() {
  for (auto* item : FItems) item->Free();
  FItems.clear();
  FDefinedItems.fill(false);
}

// --- TkxFormatController --------------------------------------------------------------------

KX_CLASS_INFO(TkxFormatController) {}

TkxFormatController::TkxFormatController()
    : FDateFormatInfo(NewObject<TkxDateTimeFormatInfo>()),
      FDateTimeFormatInfo(NewObject<TkxDateTimeFormatInfo>()),
      FTimeFormatInfo(NewObject<TkxDateTimeFormatInfo>()) {
  if (!global_controller) global_controller = this;
  GetFormats();
  // The masks contain translated words, so the controller registers for news from the string
  // repository; the destructor has to undo this.
  qxResourceStringsRepositoryInstance()->AddListener(this);
}

TkxFormatController::~TkxFormatController() {
  qxResourceStringsRepositoryInstance()->RemoveListener(this);
  // The global reference never outlives its controller.
  if (global_controller == this) global_controller = nullptr;
  FDateFormatInfo->Free();
  FDateTimeFormatInfo->Free();
  FTimeFormatInfo->Free();
}

// Null and listeners already in the list are ignored, so one RemoveListener is enough to undo any
// number of additions.
void TkxFormatController::AddListener(IkxFormatControllerListener* AListener) {
  if (AListener && std::find(FList.begin(), FList.end(), AListener) == FList.end())
    FList.push_back(AListener);
}

void TkxFormatController::RemoveListener(IkxFormatControllerListener* AListener) {
  auto it = std::find(FList.begin(), FList.end(), AListener);
  if (it != FList.end()) FList.erase(it);
}

void TkxFormatController::NotifyListeners() {
  // The size is read again at each step, so a listener appended by a handler is called in the same
  // round.
  for (std::size_t i = 0; i < FList.size(); ++i) FList[i]->HandleFormatChange();
}

// Only the call that brings the count to zero notifies. A call without a lock does nothing, so the
// count cannot go negative.
void TkxFormatController::EndUpdate() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0) NotifyListeners();
}

void TkxFormatController::Refresh() {
  if (FLockCount != 0) return;
  GetFormats();
  NotifyListeners();
}

String TkxFormatController::GetLongTimeFormat() const {
  // With the flag set, the format setting is used as it stands. Otherwise the thread locale is
  // asked, with that setting as the fallback, and its designators are converted for the parser.
  if (FUseVelmarDateTimeFormats) return FormatSettings.LongTimeFormat;
  return convert_locale_time_format(
      GetLocaleStr(GetThreadLocale(), LOCALE_STIMEFORMAT, FormatSettings.LongTimeFormat));
}

// Replaces the contents of AInfo. An empty format counts as "C", and a format the parser rejects
// leaves the list empty rather than half filled, so the masks built from it are empty too.
void TkxFormatController::ParseDateTimeFormat(const String& AFormat, TkxDateTimeFormatInfo* AInfo) {
  AInfo->ClearFormatInfo();
  String long_time = GetLongTimeFormat();
  format_parser parser(AInfo, long_time);
  if (parser.Parse(AFormat.empty() ? u"C" : AFormat, 0))
    parser.Finish();
  else
    AInfo->ClearFormatInfo();
}

void TkxFormatController::GetFormats() {
  if (!global_controller) global_controller = this;
  // Values the caller has assigned survive a rebuild; only unassigned ones are derived again.
  if (!FAssignedCurrencyFormat) FCurrencyFormat = currency_format();
  FDateEditFormat = date_edit_format(FormatSettings.ShortDateFormat);
  BuildEditMasks();
}

// The three lists are parsed first because all masks below are built from them. Each FAssigned
// flag protects its own mask.
void TkxFormatController::BuildEditMasks() {
  String date_format = FormatSettings.ShortDateFormat;
  String time_format = GetLongTimeFormat();
  ParseDateTimeFormat(date_format, FDateFormatInfo);
  ParseDateTimeFormat(time_format, FTimeFormatInfo);
  ParseDateTimeFormat(date_format + u" " + time_format, FDateTimeFormatInfo);

  FDateEditMask = standard_mask(*FDateFormatInfo, mask_kind::date);
  if (!FAssignedStandardDateEditMask) FStandardDateEditMask = FDateEditMask;
  if (!FAssignedRegExprDateEditMask) {
    FRegExprDateEditMask = regexpr_mask(*FDateFormatInfo, mask_kind::date);
    kxAddSmartDateWords(FRegExprDateEditMask, false);
  }
  if (!FAssignedRegExprDateTimeEditMask) {
    // Made from the separate date and time lists, not the combined one, so that the time can sit
    // in an optional group of its own.
    FRegExprDateTimeEditMask = regexpr_mask(*FDateFormatInfo, mask_kind::date) + u" ' '(" +
                               regexpr_mask(*FTimeFormatInfo, mask_kind::time) + u")?";
    kxAddSmartDateWords(FRegExprDateTimeEditMask, true);
  }
  if (!FAssignedStandardDateTimeEditMask)
    FStandardDateTimeEditMask = standard_mask(*FDateTimeFormatInfo, mask_kind::date_time);
  FMaskedDateEditFormat = masked_edit_format(*FDateFormatInfo);
  FMaskedDateTimeEditFormat = masked_edit_format(*FDateTimeFormatInfo);
}

// Works on a temporary list, which is freed on both paths. Only an hour makes it a date_time
// expression; without one, minutes and seconds are dropped. No smart date words are added.
String TkxFormatController::RegExprCustomDateEditMask(const String& AFormatString) {
  TkxDateTimeFormatInfo* info = NewObject<TkxDateTimeFormatInfo>();
  String result;
  try {
    ParseDateTimeFormat(AFormatString, info);
    result = regexpr_mask(*info, info->GetDefinedItem(dtikHour) ? mask_kind::date_time : mask_kind::date);
  } catch (...) {
    info->Free();
    throw;
  }
  info->Free();
  return result;
}

// Finds the item under a one-based character position by adding up widths. For "M/d/yyyy" the
// widths are 2, 1, 2, 1 and 4, so position 4 lies in the day, which starts at 4 and is 2 long.
// Items of width 0 are never found. On false AItemInfo is unchanged, and TimeSuffixKind is written
// for a suffix only.
bool TkxFormatController::GetDateTimeFormatItemStandardMaskInfo(TkxDateTimeFormatInfo* AFormatInfo, int APos,
                                                                TkxDateTimeFormatItemInfo& AItemInfo) {
  if (APos < 1 || !AFormatInfo) return false;
  int start = 1;
  for (int i = 0; i < AFormatInfo->ItemCount(); ++i) {
    const TkxDateTimeFormatItem& item = *AFormatInfo->GetItem(i);
    int width = item_width(item);
    if (start + width > APos) {
      AItemInfo.Kind = item.Kind;
      AItemInfo.ItemZoneStart = start;
      AItemInfo.ItemZoneLength = width;
      if (item.Kind == dtikTimeSuffix) AItemInfo.TimeSuffixKind = suffix_kind(item.Data);
      return true;
    }
    start += width;
  }
  return false;
}

int TkxFormatController::GetDateTimeStandardMaskStringLength(TkxDateTimeFormatInfo* AFormatInfo) {
  int length = 0;
  if (AFormatInfo)
    for (int i = 0; i < AFormatInfo->ItemCount(); ++i) length += item_width(*AFormatInfo->GetItem(i));
  return length;
}

// Clearing a flag lets Refresh replace the assigned value with the derived one; setting it keeps
// the current value through later rebuilds.
void TkxFormatController::SetAssigned(bool& AFlag, bool AValue) {
  if (AFlag == AValue) return;
  AFlag = AValue;
  Refresh();
}

void TkxFormatController::SetAssignedString(bool& AFlag, String& AField, const String& AValue) {
  // The flag is set before the comparison, so assigning the current value still pins it, and
  // before Refresh, which would otherwise overwrite the new value.
  AFlag = true;
  if (AField == AValue) return;
  AField = AValue;
  Refresh();
}

void TkxFormatController::SetCurrencyFormat(const String& AValue) {
  SetAssignedString(FAssignedCurrencyFormat, FCurrencyFormat, AValue);
}

void TkxFormatController::SetRegExprDateEditMask(const String& AValue) {
  SetAssignedString(FAssignedRegExprDateEditMask, FRegExprDateEditMask, AValue);
}

void TkxFormatController::SetRegExprDateTimeEditMask(const String& AValue) {
  SetAssignedString(FAssignedRegExprDateTimeEditMask, FRegExprDateTimeEditMask, AValue);
}

void TkxFormatController::SetStandardDateEditMask(const String& AValue) {
  SetAssignedString(FAssignedStandardDateEditMask, FStandardDateEditMask, AValue);
}

void TkxFormatController::SetStandardDateTimeEditMask(const String& AValue) {
  SetAssignedString(FAssignedStandardDateTimeEditMask, FStandardDateTimeEditMask, AValue);
}

void TkxFormatController::SetFirstWeekOfYear(TkxFirstWeekOfYear AValue) {
  if (FFirstWeekOfYear == AValue) return;
  FFirstWeekOfYear = AValue;
  Refresh();
}

void TkxFormatController::SetUseVelmarDateTimeFormats(bool AValue) {
  if (FUseVelmarDateTimeFormats == AValue) return;
  // The flag selects the source in GetLongTimeFormat, so everything with a time part has to be
  // rebuilt.
  FUseVelmarDateTimeFormats = AValue;
  Refresh();
}

void TkxFormatController::SetStartOfWeek(TDay AValue) {
  if (GetStartOfWeek() == AValue) return;
  kxAssignStartOfWeek(AValue);
  Refresh();
}

void TkxFormatController::SetAssignedStartOfWeek(bool AValue) {
  if (AValue == kxStartOfWeekAssigned()) return;
  if (AValue)
    kxAssignStartOfWeek(kxLocaleStartOfWeek());
  else
    kxUnassignStartOfWeek();
}

void TkxFormatController::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_SETTINGCHANGE: {
    auto* area = reinterpret_cast<const char16_t*>(AMessage.LParam);
    // Windows names the regional settings "intl" in this message. Other areas, or an application
    // that has switched off format updates, go to the inherited handler.
    if (AMessage.WParam == 0 && area && String(area) == u"intl" &&
        (!Application || Application->GetUpdateFormatSettings())) {
      // The order counts: GetLongTimeFormat reads the thread locale and the parser reads
      // FormatSettings, so both are renewed before GetFormats, and listeners hear of it last.
      SetThreadLocale(LOCALE_USER_DEFAULT);
      UpdateFormatSettings();
      GetFormats();
      NotifyListeners();
      AMessage.Result = 0;
      return;
    }
    break;
  }
  case WM_TIMECHANGE:
    // Only listeners that also implement the time interface are told; the cast gives null for the
    // others.
    for (std::size_t i = 0; i < FList.size(); ++i)
      if (auto* listener = dynamic_cast<IkxFormatTimeListener*>(FList[i])) listener->HandleTimeChange();
    AMessage.Result = 0;
    return;
  }
  inherited::WndProc(AMessage);
}

// --- routines -------------------------------------------------------------------------------

TkxFormatController* kxGlobalFormatController() {
  // The constructor stores the new object in global_controller, so the result is not needed here.
  if (!global_controller) NewObject<TkxFormatController>();
  return global_controller;
}

void kxAddSmartDateWords(String& AExpression, bool AWithNow) {
  static const TResStringRec* const kWords[] = {
      &kxSDateToday,   &kxSDateYesterday, &kxSDateTomorrow, &kxSDateSunday, &kxSDateMonday,
      &kxSDateTuesday, &kxSDateWednesday, &kxSDateThursday, &kxSDateFriday, &kxSDateSaturday,
      &kxSDateFirst,   &kxSDateSecond,    &kxSDateThird,    &kxSDateFourth, &kxSDateFifth,
      &kxSDateSixth,   &kxSDateSeventh,   &kxSDateBOM,      &kxSDateEOM,    &kxSDateNow};
  // Leaving out the last entry is how "now" is excluded from plain dates, so kxSDateNow must stay
  // at the end of the table.
  std::size_t count = std::size(kWords) - (AWithNow ? 0 : 1);
  String words;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) words += u'|';
    words += word_expression(kxTranslatedResString(kWords[i]));
  }
  // Accepts either the original expression or a word with an optional signed offset of one to four
  // digits, such as the word for today followed by +30.
  AExpression = u"(" + AExpression + u")|(" + words + u")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

// There is no start step, as the controller is created on first use. The destructor still calls
// the string repository, so this has to run while the repository exists.
const TqxUnit kxFormatsUnit = {u"kxFormats", nullptr, [] {
                                 TkxFormatController* controller = global_controller;
                                 global_controller = nullptr;
                                 TObject::Free(controller);
                               }};
