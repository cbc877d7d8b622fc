// Dates and times as text and back.

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/StrRoutines.h"

namespace {

char16_t upper_ascii(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

// Ignores case for ASCII letters only. AAt must not exceed the text's size, because the unsigned
// subtraction would wrap around.
bool starts_with_text(StringView AText, std::size_t AAt, StringView APrefix) {
  if (AText.size() - AAt < APrefix.size()) return false;
  for (std::size_t k = 0; k < APrefix.size(); ++k)
    if (upper_ascii(AText[AAt + k]) != upper_ascii(APrefix[k])) return false;
  return true;
}

// Decodes the value once, then Append walks a format and adds to FOut. Nested formats go through
// Append again, so their text lands in place in the same output.
class DateFormatter {
public:
  DateFormatter(TDateTime AValue, const TFormatSettings& AFS) : FValue(AValue), FFS(AFS) {
    DecodeDate(AValue, FYear, FMonth, FDay);
    DecodeTime(AValue, FHour, FMin, FSec, FMSec);
  }

  // Nested formats (c, ddddd, dddddd, t, tt) expand two levels deep at most.
  void Append(StringView AFormat, int ALevel) {
    // With "c" at level 0, the short date format runs at level 1, and a nested format inside it
    // arrives with level 2 and writes nothing. This ends the recursion when a setting refers to
    // itself.
    if (AFormat.empty() || ALevel >= 2) return;
    ++ALevel;
    char16_t last = u' ';
    for (std::size_t i = 0; i < AFormat.size();) {
      const char16_t starter = AFormat[i];
      char16_t token = upper_ascii(starter);
      if (token >= u'A' && token <= u'Z') {
        // An M directly after an hour token means minutes: "hh:mm" prints hours and minutes.
        // Separators leave last alone, and the M is stored as N, so a further M in the same format
        // is a month again.
        if (token == u'M' && last == u'H') token = u'N';
        last = token;
      }
      std::size_t count = 1;
      // Compares with the character as written, not its upper-case form, so "Mm" is two tokens of
      // one letter each. Cases that don't call it consume one character or set count themselves.
      auto run = [&] {
        while (i + count < AFormat.size() && AFormat[i + count] == starter) ++count;
        return count;
      };
      switch (token) {
      case u'Y':
      case u'E':
        run();
        // For 2005, "yy" gives 05, while three or more letters give 2005.
        FOut += count <= 2 ? Number(FYear % 100, 2) : Number(FYear, 4);
        break;
      case u'G':
        run(); // eras are not used by this calendar
        break;
      case u'M':
        run();
        if (count <= 2) FOut += Number(FMonth, static_cast<int>(count));
        else if (FMonth >= 1) FOut += count == 3 ? FFS.ShortMonthNames[FMonth - 1] : FFS.LongMonthNames[FMonth - 1];
        break;
      case u'D':
        run();
        if (count <= 2) FOut += Number(FDay, static_cast<int>(count));
        else if (count == 3) FOut += FFS.ShortDayNames[DayOfWeek(FValue) - 1];
        else if (count == 4) FOut += FFS.LongDayNames[DayOfWeek(FValue) - 1];
        else Append(count == 5 ? FFS.ShortDateFormat : FFS.LongDateFormat, ALevel);
        break;
      case u'H': {
        run();
        int hour = FHour;
        // On the 12-hour clock 0 becomes 12, 13 becomes 1, and 12 stays.
        if (TwelveHourAhead(AFormat, i + count)) hour = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
        FOut += Number(hour, count >= 2 ? 2 : 1);
        break;
      }
      case u'N':
        run();
        FOut += Number(FMin, count >= 2 ? 2 : 1);
        break;
      case u'S':
        run();
        FOut += Number(FSec, count >= 2 ? 2 : 1);
        break;
      case u'Z':
        run();
        // Seven milliseconds print as 7 for "z" or "zz" and as 007 for "zzz".
        FOut += Number(FMSec, count >= 3 ? 3 : 1);
        break;
      case u'T':
        run();
        Append(count == 1 ? FFS.ShortTimeFormat : FFS.LongTimeFormat, ALevel);
        break;
      case u'C':
        run();
        Append(FFS.ShortDateFormat, ALevel);
        // At exactly midnight the general format shows the date alone.
        if (FHour || FMin || FSec || FMSec) {
          FOut += u' ';
          Append(FFS.LongTimeFormat, ALevel);
        }
        break;
      case u'A':
        // The markers are written with the letters of the format itself.
        if (starts_with_text(AFormat, i, u"AM/PM")) {
          // Offset 3 skips "AM/" to reach "PM". Copying from the format keeps its case, so "am/pm"
          // writes "pm" from noon on.
          FOut += AFormat.substr(i + (FHour >= 12 ? 3 : 0), 2);
          count = 5;
        } else if (starts_with_text(AFormat, i, u"A/P")) {
          FOut += AFormat[i + (FHour >= 12 ? 2 : 0)];
          count = 3;
        } else if (starts_with_text(AFormat, i, u"AMPM")) {
          FOut += FHour < 12 ? FFS.TimeAMString : FFS.TimePMString;
          count = 4;
        } else if (starts_with_text(AFormat, i, u"AAAA")) {
          // Must be tested before "AAA", which is a prefix of it and would leave one letter over.
          FOut += FFS.LongDayNames[DayOfWeek(FValue) - 1];
          count = 4;
        } else if (starts_with_text(AFormat, i, u"AAA")) {
          FOut += FFS.ShortDayNames[DayOfWeek(FValue) - 1];
          count = 3;
        } else {
          FOut += starter;
        }
        break;
      case u'/':
        if (FFS.DateSeparator) FOut += FFS.DateSeparator;
        break;
      case u':':
        if (FFS.TimeSeparator) FOut += FFS.TimeSeparator;
        break;
      case u'\'':
      case u'"': {
        std::size_t close = AFormat.find(starter, i + 1);
        // An unclosed quote takes the rest of the format as literal text; count then moves i past
        // the end and the loop stops.
        if (close == StringView::npos) close = AFormat.size();
        FOut += AFormat.substr(i + 1, close - i - 1);
        count = close + 1 - i;
        break;
      }
      default:
        FOut += starter;
        break;
      }
      i += count;
    }
  }

  String Result() const { return FOut; }

private:
  // Takes the digits from the last to the first. ADigits is a minimum width: it pads with zeros
  // but doesn't cut, and the do loop gives "0" for zero.
  static String Number(int AValue, int ADigits) {
    String text;
    do {
      text.insert(text.begin(), static_cast<char16_t>(u'0' + AValue % 10));
      AValue /= 10;
    } while (AValue);
    while (static_cast<int>(text.size()) < ADigits) text.insert(text.begin(), u'0');
    return text;
  }

  // An hour counts to 12 when the next unquoted 'a' before another hour starts a marker.
  static bool TwelveHourAhead(StringView AFormat, std::size_t AFrom) {
    bool quoted = false;
    for (std::size_t p = AFrom; p < AFormat.size(); ++p) {
      char16_t c = AFormat[p];
      // The first unquoted 'a' settles the question: in "h 'at' am/pm" the quoted one is passed
      // over and the marker counts, while "h aaa" stays on the 24-hour clock.
      if ((c == u'a' || c == u'A') && !quoted)
        return starts_with_text(AFormat, p, u"AM/PM") || starts_with_text(AFormat, p, u"A/P") ||
               starts_with_text(AFormat, p, u"AMPM");
      if (c == u'h' || c == u'H') return false;
      if (c == u'\'' || c == u'"') quoted = !quoted;
    }
    return false;
  }

  TDateTime FValue;
  // Held by reference, so the settings must outlive the formatter.
  const TFormatSettings& FFS;
  int FYear, FMonth, FDay, FHour, FMin, FSec, FMSec;
  String FOut;
};

// ---- parsing

enum class DateOrder { MDY, DMY, YMD };

// The first of the letters e, y, m or d decides: "dd.mm.yyyy" gives DMY. A format without them
// counts as MDY.
DateOrder date_order(const String& AShortDateFormat) {
  for (char16_t c : AShortDateFormat) {
    switch (upper_ascii(c)) {
    case u'E': case u'Y': return DateOrder::YMD;
    case u'M': return DateOrder::MDY;
    case u'D': return DateOrder::DMY;
    default: break;
    }
  }
  return DateOrder::MDY;
}

// A cursor over the text, shared by scan_date and scan_time so that a time continues where the
// date stopped. The reading methods skip spaces first, and one that fails has consumed nothing
// else, so another can be tried at the same place.
class Scanner {
public:
  explicit Scanner(StringView AText) : FText(AText) {}

  void Blanks() {
    while (FPos < FText.size() && FText[FPos] == u' ') ++FPos;
  }
  bool AtEnd() {
    Blanks();
    return FPos >= FText.size();
  }
  bool Number(int& AValue, int& ADigits) {
    Blanks();
    std::size_t start = FPos;
    AValue = 0;
    // Stops once the value reaches 1000, which keeps it within 9999 and away from overflow:
    // "20245" reads as 2024 and leaves the 5. Leading zeros count in ADigits.
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && AValue < 1000)
      AValue = AValue * 10 + (FText[FPos++] - u'0');
    ADigits = static_cast<int>(FPos - start);
    return ADigits > 0;
  }
  bool Number(int& AValue) {
    int digits;
    return Number(AValue, digits);
  }
  bool Char(char16_t AChar) {
    Blanks();
    if (FPos < FText.size() && FText[FPos] == AChar) return ++FPos, true;
    return false;
  }
  bool Text(StringView AText) {
    Blanks();
    // An empty marker string in the settings must not match, or any time would appear to carry
    // that marker.
    if (AText.empty() || !starts_with_text(FText, FPos, AText)) return false;
    FPos += AText.size();
    return true;
  }
  std::size_t Position() const { return FPos; }
  void Reset(std::size_t APos) { FPos = APos; }

private:
  StringView FText;
  std::size_t FPos = 0;
};

int current_year() {
  int year, month, day;
  DecodeDate(Now(), year, month, day);
  return year;
}

bool scan_date(Scanner& AScan, TDateTime& ADate, const TFormatSettings& AFS) {
  int n1, n2, n3 = 0, l3 = 0, y, m, d;
  if (!AScan.Number(n1) || !AScan.Char(AFS.DateSeparator) || !AScan.Number(n2)) return false;
  DateOrder order = date_order(AFS.ShortDateFormat);
  if (AScan.Char(AFS.DateSeparator)) {
    if (!AScan.Number(n3, l3)) return false;
    switch (order) {
    case DateOrder::MDY: m = n1, d = n2, y = n3; break;
    case DateOrder::DMY: d = n1, m = n2, y = n3; break;
    default: y = n1, m = n2, d = n3; l3 = 4; break;
    }
    if (l3 <= 2) {
      // Two-digit years fall in the window of years ending TwoDigitYearCenturyWindow years ago.
      int window_start = current_year() - AFS.TwoDigitYearCenturyWindow;
      // In 2024 with a window of 50 the window starts at 1974: 80 becomes 1980, while 30 becomes
      // 1930, lies before the start and moves to 2030. A window of 0 keeps the century of the
      // current year.
      y += window_start / 100 * 100;
      if (AFS.TwoDigitYearCenturyWindow > 0 && y < window_start) y += 100;
    }
  } else {
    // Two numbers alone are a day and month of the current year; a year-first order reads them
    // month first.
    y = current_year();
    if (order == DateOrder::DMY) d = n1, m = n2;
    else m = n1, d = n2;
  }
  return TryEncodeDate(y, m, d, ADate);
}

bool scan_time(Scanner& AScan, TDateTime& ATime, const TFormatSettings& AFS) {
  // Gives the hours to add, 0 or 12, or -1 when no marker stands here. The settings' own strings
  // are tried before the English ones.
  auto marker = [&]() {
    if (AScan.Text(AFS.TimeAMString) || AScan.Text(u"AM")) return 0;
    if (AScan.Text(AFS.TimePMString) || AScan.Text(u"PM")) return 12;
    return -1;
  };
  int base = marker();
  int hour, min = 0, sec = 0, msec = 0;
  if (!AScan.Number(hour)) return false;
  if (AScan.Char(AFS.TimeSeparator)) {
    if (!AScan.Number(min)) return false;
    if (AScan.Char(AFS.TimeSeparator)) {
      if (!AScan.Number(sec)) return false;
      if (AScan.Char(AFS.DecimalSeparator) && !AScan.Number(msec)) return false;
    }
  }
  // A marker may stand before or after the time; the second place is tried only when the first had
  // none.
  if (base < 0) base = marker();
  if (base >= 0) {
    // With a marker the hour must be 1 to 12. Turning 12 into 0 before adding base makes 12 AM
    // hour 0 and 12 PM hour 12.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += base;
  }
  return TryEncodeTime(hour, min, sec, msec, ATime);
}

} // namespace

String FormatDateTime(StringView AFormat, TDateTime AValue, const TFormatSettings& AFormatSettings) {
  DateFormatter formatter(AValue, AFormatSettings);
  // An empty format means the general one; it is replaced here because Append writes nothing for
  // it.
  formatter.Append(AFormat.empty() ? StringView(u"C") : AFormat, 0);
  return formatter.Result();
}

void DateTimeToString(String& AResult, StringView AFormat, TDateTime AValue, const TFormatSettings& AFormatSettings) {
  AResult = FormatDateTime(AFormat, AValue, AFormatSettings);
}

String DateTimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(u"c", AValue, AFormatSettings);
}
String DateToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(u"ddddd", AValue, AFormatSettings);
}
String TimeToStr(TDateTime AValue, const TFormatSettings& AFormatSettings) {
  return FormatDateTime(u"tt", AValue, AFormatSettings);
}

bool TryStrToDate(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  Scanner scan(AText);
  TDateTime date;
  // Text left after the date makes the whole parse fail. The result goes through a local, so
  // AValue keeps its old value on failure.
  if (!scan_date(scan, date, AFormatSettings) || !scan.AtEnd()) return false;
  AValue = date;
  return true;
}

bool TryStrToTime(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  Scanner scan(AText);
  TDateTime time;
  if (!scan_time(scan, time, AFormatSettings) || !scan.AtEnd()) return false;
  AValue = time;
  return true;
}

bool TryStrToDateTime(StringView AText, TDateTime& AValue, const TFormatSettings& AFormatSettings) {
  Scanner scan(AText);
  TDateTime date, time = 0;
  // Accepts a date alone or a date followed by a time. When neither fits, the text is read again
  // from its start as a time alone.
  if (scan_date(scan, date, AFormatSettings) &&
      (scan.AtEnd() || (scan_time(scan, time, AFormatSettings) && scan.AtEnd()))) {
    // The time fraction counts away from zero for dates before day 0: day -1 at 6:00 is -1.25, not
    // -0.75.
    AValue = date >= 0 ? date + time : date - time;
    return true;
  }
  return TryStrToTime(AText, AValue, AFormatSettings);
}

TDateTime StrToDate(StringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime value;
  if (!TryStrToDate(AText, value, AFormatSettings)) throw EConvertError(SInvalidDate, {AText});
  return value;
}

TDateTime StrToTime(StringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime value;
  if (!TryStrToTime(AText, value, AFormatSettings)) throw EConvertError(SInvalidTime, {AText});
  return value;
}

TDateTime StrToDateTime(StringView AText, const TFormatSettings& AFormatSettings) {
  TDateTime value;
  if (!TryStrToDateTime(AText, value, AFormatSettings)) throw EConvertError(SInvalidDateTime, {AText});
  return value;
}
