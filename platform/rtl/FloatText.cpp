/*
 * Turns doubles and Currency values into text and back, using the separators and currency layout
 * of a TFormatSettings. For output, exact_decimal makes a DecimalNumber, round_decimal shortens
 * it, and the digits are laid out either in a named style by format_decimal or after a pattern by
 * format_pattern. Both value types share this path, so rounding works on decimal digits and halves
 * go away from zero. For input, scan_number checks the text and takes it apart, and each Try
 * function builds its own value from the parts; the throwing forms wrap these.
 */
#include "platform/rtl/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

namespace kx::detail {

// The result reads as 0.DIGITS times ten to the Exponent, without trailing zeros: 12.5 prints as
// 1.25 with e+01 and becomes "125" with Exponent 2. Zero has no digits and loses its sign, even
// for -0.0.
DecimalNumber exact_decimal(double AValue) {
  DecimalNumber d;
  if (std::isnan(AValue)) {
    d.NaN = true;
    return d;
  }
  d.Negative = std::signbit(AValue);
  if (std::isinf(AValue)) {
    d.Infinite = true;
    return d;
  }
  if (AValue == 0) {
    d.Negative = false;
    return d;
  }
  char buffer[48];
  // 17 decimals give 18 significant digits. 1.005, stored slightly below that, therefore keeps its
  // 1.00499 start and becomes 1.00 at two decimals. to_chars writes no terminator, which strchr
  // and atoi need, so one is added.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(AValue), std::chars_format::scientific, 17);
  *result.ptr = 0;
  const char* e = std::strchr(buffer, 'e');
  d.Digits.push_back(buffer[0]);
  d.Digits.append(buffer + 2, static_cast<std::size_t>(e - buffer - 2));
  d.Exponent = std::atoi(e + 1) + 1;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

DecimalNumber exact_decimal(Currency AValue) {
  DecimalNumber d;
  std::int64_t raw = AValue.Raw();
  d.Negative = raw < 0;
  // Negating in unsigned arithmetic gives the lowest int64 its magnitude too, where signed
  // negation would overflow.
  std::uint64_t magnitude = d.Negative ? std::uint64_t(0) - static_cast<std::uint64_t>(raw) : std::uint64_t(raw);
  d.Digits = std::to_string(magnitude);
  // Raw counts ten-thousandths, so the point stands four places from the end: 125000 is 12.5 with
  // Exponent 2. This must come before the trailing zeros go, as they count in the size.
  d.Exponent = static_cast<int>(d.Digits.size()) - 4;
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) d.Negative = false, d.Exponent = 0;
  return d;
}

// Keeps APrecision significant digits or ADecimals places, whichever leaves fewer. The digits must
// come in without trailing zeros, and leave the same way. Callers pass 9999 for ADecimals when
// only the precision is to count.
DecimalNumber round_decimal(DecimalNumber ANumber, int APrecision, int ADecimals) {
  if (ANumber.NaN || ANumber.Infinite) return ANumber;
  // A keep of 0 can still round up: 0.6 at no decimals drops its only digit, and the carry below
  // makes it 1. A negative keep means less than a tenth of the last place, which becomes zero.
  long keep = std::min<long>(APrecision, long(ANumber.Exponent) + ADecimals);
  if (keep < static_cast<long>(ANumber.Digits.size())) {
    bool up = keep >= 0 && ANumber.Digits[keep] >= '5';
    ANumber.Digits.resize(keep < 0 ? 0 : keep);
    if (up) {
      long i = keep - 1;
      while (i >= 0 && ANumber.Digits[i] == '9') ANumber.Digits[i--] = '0';
      // The carry ran through every digit kept: 9.96 at one decimal goes from "99" to "00" to
      // "100" with Exponent 2, which is 10.
      if (i < 0) {
        ANumber.Digits.insert(ANumber.Digits.begin(), '1');
        ++ANumber.Exponent;
      } else {
        ++ANumber.Digits[i];
      }
    }
    while (!ANumber.Digits.empty() && ANumber.Digits.back() == '0') ANumber.Digits.pop_back();
  }
  // A zero result drops its sign, so -0.001 at two decimals is written 0.00.
  if (ANumber.Digits.empty()) ANumber.Negative = false, ANumber.Exponent = 0;
  return ANumber;
}

namespace {

String widen(const std::string& AText) { return String(AText.begin(), AText.end()); }

String padded_number(int AValue, int AMinDigits) {
  std::string text = std::to_string(AValue);
  if (static_cast<int>(text.size()) < AMinDigits) text.insert(0, AMinDigits - text.size(), '0');
  return widen(text);
}

// A separator follows a digit when the count of digits to its right is a multiple of three:
// 1234567 becomes 1,234,567. A null separator character switches grouping off.
String group_thousands(const std::string& ADigits, Char ASeparator) {
  String result;
  for (std::size_t i = 0; i < ADigits.size(); ++i) {
    result += static_cast<char16_t>(ADigits[i]);
    std::size_t right = ADigits.size() - 1 - i;
    if (ASeparator && right > 0 && right % 3 == 0) result += ASeparator;
  }
  return result;
}

// The integer digits of a rounded number ("" below one) and its first ADecimals fraction digits.
std::string integer_digits(const DecimalNumber& ANumber) {
  if (ANumber.Exponent <= 0) return std::string();
  std::string digits = ANumber.Digits.substr(0, ANumber.Exponent);
  // Restores the zeros cut from the end: 1200 arrives as "12" with Exponent 4.
  digits.resize(ANumber.Exponent, '0');
  return digits;
}

std::string fraction_digits(const DecimalNumber& ANumber) {
  if (ANumber.Digits.empty()) return std::string();
  // A negative Exponent counts the zeros after the point: 0.005 is "5" with Exponent -2 and gives
  // "005".
  if (ANumber.Exponent < 0) return std::string(-ANumber.Exponent, '0') + ANumber.Digits;
  return ANumber.Exponent < static_cast<int>(ANumber.Digits.size()) ? ANumber.Digits.substr(ANumber.Exponent)
                                                                      : std::string();
}

String general_text(const DecimalNumber& ANumber, int APrecision, int AExpDigits, const TFormatSettings& AFS) {
  if (ANumber.Digits.empty()) return u"0";
  String text = ANumber.Negative ? u"-" : u"";
  // Exponent is one above the scientific exponent. 0.0001 has -3 and stays plain, 0.00001 has -4
  // and becomes 1E-5; at precision 15, 1E15 is the first power of ten not written out.
  if (ANumber.Exponent > APrecision || ANumber.Exponent < -3) {
    text += static_cast<char16_t>(ANumber.Digits[0]);
    if (ANumber.Digits.size() > 1) text += AFS.DecimalSeparator + widen(ANumber.Digits.substr(1));
    int exponent = ANumber.Exponent - 1;
    text += u'E';
    if (exponent < 0) text += u'-';
    return text + padded_number(std::abs(exponent), AExpDigits);
  }
  std::string whole = integer_digits(ANumber);
  text += whole.empty() ? u"0" : widen(whole);
  std::string fraction = fraction_digits(ANumber);
  if (!fraction.empty()) text += AFS.DecimalSeparator + widen(fraction);
  return text;
}

// Shows APrecision digits with their trailing zeros: 1234.5 at precision 6 and three exponent
// digits is 1.23450E+003. Zero has no digits of its own, so its mantissa is all filling and its
// exponent 0.
String exponent_text(const DecimalNumber& ANumber, int APrecision, int AExpDigits, const TFormatSettings& AFS) {
  std::string mantissa = ANumber.Digits;
  mantissa.resize(APrecision, '0');
  String text = ANumber.Negative ? u"-" : u"";
  text += static_cast<char16_t>(mantissa[0]);
  if (APrecision > 1) text += AFS.DecimalSeparator + widen(mantissa.substr(1));
  int exponent = ANumber.Digits.empty() ? 0 : ANumber.Exponent - 1;
  text += exponent < 0 ? u"E-" : u"E+";
  return text + padded_number(std::abs(exponent), AExpDigits);
}

// The unsigned fixed text of a rounded number with ADecimals decimals.
String fixed_text(const DecimalNumber& ANumber, int ADecimals, bool AThousands, const TFormatSettings& AFS) {
  std::string whole = integer_digits(ANumber);
  if (whole.empty()) whole = "0";
  String text = AThousands ? group_thousands(whole, AFS.ThousandSeparator) : widen(whole);
  if (ADecimals > 0) {
    std::string fraction = fraction_digits(ANumber);
    // ANumber is already rounded to ADecimals places, so this only pads: 2.5 at two decimals gives
    // "50".
    fraction.resize(ADecimals, '0');
    text += AFS.DecimalSeparator + widen(fraction);
  }
  return text;
}

// ANumber comes without a sign; minus, brackets and spaces depend on the layout number. With $ and
// 5.00, NegCurrFormat 0 gives ($5.00) and 8 gives -5.00 $. A layout number outside the cases puts
// the currency string in front.
String currency_text(const String& ANumber, bool ANegative, const TFormatSettings& AFS) {
  const String& s = AFS.CurrencyString;
  const String& n = ANumber;
  if (!ANegative) {
    switch (AFS.CurrencyFormat) {
    case 1: return n + s;
    case 2: return s + u" " + n;
    case 3: return n + u" " + s;
    default: return s + n;
    }
  }
  switch (AFS.NegCurrFormat) {
  case 0: return u"(" + s + n + u")";
  case 1: return u"-" + s + n;
  case 2: return s + u"-" + n;
  case 3: return s + n + u"-";
  case 4: return u"(" + n + s + u")";
  case 5: return u"-" + n + s;
  case 6: return n + u"-" + s;
  case 7: return n + s + u"-";
  case 8: return u"-" + n + u" " + s;
  case 9: return u"-" + s + u" " + n;
  case 10: return n + u" " + s + u"-";
  case 11: return s + u" " + n + u"-";
  case 12: return s + u" -" + n;
  case 13: return n + u"- " + s;
  case 14: return u"(" + s + u" " + n + u")";
  case 15: return u"(" + n + u" " + s + u")";
  default: return u"-" + s + n;
  }
}

} // namespace

String format_decimal(const DecimalNumber& AExact, TFloatFormat AFormat, int APrecision, int ADigits,
                      const TFormatSettings& AFS) {
  if (AExact.NaN) return u"NAN";
  if (AExact.Infinite) return AExact.Negative ? u"-INF" : u"INF";
  APrecision = std::clamp(APrecision, 1, 19);
  switch (AFormat) {
  case ffExponent:
    return exponent_text(round_decimal(AExact, APrecision, 9999), APrecision, std::clamp(ADigits, 0, 4), AFS);
  case ffFixed:
  case ffNumber:
  case ffCurrency: {
    ADigits = std::clamp(ADigits, 0, 18);
    DecimalNumber d = round_decimal(AExact, APrecision, ADigits);
    // With more whole digits than the precision covers, the general style takes over: 1234567 at
    // precision 5 gives 1.2346E6.
    if (d.Exponent > APrecision) return general_text(round_decimal(AExact, APrecision, 9999), APrecision, 0, AFS);
    String number = fixed_text(d, ADigits, AFormat != ffFixed, AFS);
    if (AFormat == ffCurrency) return currency_text(number, d.Negative, AFS);
    return d.Negative ? u"-" + number : number;
  }
  default:
    return general_text(round_decimal(AExact, APrecision, 9999), APrecision, std::clamp(ADigits, 0, 4), AFS);
  }
}

namespace {

// What one pattern section asks for. The place counts include both 0 and #; MinInteger counts from
// the first 0 before the point, MinDecimals up to the last 0 after it. "#,##0.0#" has 4 integer
// places with a minimum of 1, and 2 decimals with a minimum of 1.
struct Section {
  StringView Text;
  int IntegerPlaces = 0;
  int MinInteger = 0;
  int Decimals = 0;
  int MinDecimals = 0;
  bool Thousands = false;
  bool Scientific = false;
};

// AText[AAt] must be the opening quote. Returns the index after its partner of the same kind, or
// the end of the text when the quote stays open.
std::size_t skip_quoted(StringView AText, std::size_t AAt) {
  std::size_t close = AText.find(AText[AAt], AAt + 1);
  return close == StringView::npos ? AText.size() : close + 1;
}

// Semicolons inside quotes do not split. At least one section comes back, and sections may be
// empty: "0;" gives "0" and "".
std::vector<StringView> split_sections(StringView AFormat) {
  std::vector<StringView> sections;
  std::size_t start = 0, i = 0;
  while (i < AFormat.size()) {
    char16_t c = AFormat[i];
    if (c == u'"' || c == u'\'') {
      i = skip_quoted(AFormat, i);
    } else if (c == u';') {
      sections.push_back(AFormat.substr(start, i - start));
      start = ++i;
      if (sections.size() == 2) break; // a third section runs to the end
    } else {
      ++i;
    }
  }
  sections.push_back(AFormat.substr(start));
  return sections;
}

// An E without a sign after it is ordinary text.
bool is_exponent_at(StringView AText, std::size_t AAt) {
  return (AText[AAt] == u'E' || AText[AAt] == u'e') && AAt + 1 < AText.size() &&
         (AText[AAt + 1] == u'+' || AText[AAt + 1] == u'-');
}

Section parse_section(StringView AText) {
  Section s;
  s.Text = AText;
  bool point = false;
  int first_zero = -1;
  for (std::size_t i = 0; i < AText.size();) {
    char16_t c = AText[i];
    if (c == u'"' || c == u'\'') {
      i = skip_quoted(AText, i);
      continue;
    }
    // Stops here so that the zeros after the E, which set the exponent's width, are not counted as
    // decimals.
    if (is_exponent_at(AText, i)) {
      s.Scientific = true;
      break;
    }
    if (c == u'0' || c == u'#') {
      if (!point) {
        if (c == u'0' && first_zero < 0) first_zero = s.IntegerPlaces;
        ++s.IntegerPlaces;
      } else {
        ++s.Decimals;
        if (c == u'0') s.MinDecimals = s.Decimals;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      s.Thousands = true;
    }
    ++i;
  }
  s.MinInteger = first_zero < 0 ? 0 : s.IntegerPlaces - first_zero;
  return s;
}

// A mantissa gets as many significant digits as it has places: 0.00E+00 rounds 12345 to "123". In
// the fixed form the whole digits are not limited by the places in the pattern.
DecimalNumber round_for(const Section& ASection, const DecimalNumber& AExact) {
  if (ASection.Scientific) return round_decimal(AExact, std::max(1, ASection.IntegerPlaces + ASection.Decimals), 9999);
  return round_decimal(AExact, 19, ASection.Decimals);
}

// Walks the pattern once, copying its text and filling its places from digit strings prepared
// first. ANumber must already be rounded for ASection, as nothing is rounded here. The minus goes
// before everything, text included: "$0.00" shows -5 as -$5.00.
String render(const Section& ASection, const DecimalNumber& ANumber, bool ASign, const TFormatSettings& AFS) {
  std::string whole, fraction;
  int exponent = 0;
  if (ASection.Scientific) {
    std::string digits = ANumber.Digits;
    // Under 0.00E+00, "123" with Exponent 5 gives exponent 4, whole "1" and fraction "23", written
    // 1.23E+04. Zero keeps exponent 0.
    if (!digits.empty()) exponent = ANumber.Exponent - ASection.IntegerPlaces;
    digits.resize(std::max<std::size_t>(digits.size(), ASection.IntegerPlaces), '0');
    whole = digits.substr(0, ASection.IntegerPlaces);
    fraction = digits.substr(ASection.IntegerPlaces);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Leading zeros of a mantissa with '#' places are not shown, as in the fixed form.
    std::size_t lead = 0;
    while (lead < whole.size() && whole[lead] == '0' && static_cast<int>(whole.size() - lead) > ASection.MinInteger)
      ++lead;
    whole.erase(0, lead);
  } else {
    whole = integer_digits(ANumber);
    fraction = fraction_digits(ANumber);
  }
  if (static_cast<int>(whole.size()) < ASection.MinInteger) whole.insert(0, ASection.MinInteger - whole.size(), '0');
  if (static_cast<int>(fraction.size()) < ASection.MinDecimals) fraction.resize(ASection.MinDecimals, '0');

  String out = ASign ? u"-" : u"";
  const int whole_size = static_cast<int>(whole.size());
  // Grouping follows the digit's position in the number, not where the comma stands in the
  // pattern.
  auto put_digit = [&](int AIndex) {
    out += static_cast<char16_t>(whole[AIndex]);
    int right = whole_size - 1 - AIndex;
    if (ASection.Thousands && AFS.ThousandSeparator && right > 0 && right % 3 == 0) out += AFS.ThousandSeparator;
  };
  int place = 0, decimal_place = 0;
  // Without integer places the whole digits must still appear if there are some: ".00" writes 12.5
  // as 12.50, but 0.5 as .50.
  bool point = false, whole_written = ASection.IntegerPlaces > 0 ? false : whole.empty();
  StringView t = ASection.Text;
  for (std::size_t i = 0; i < t.size();) {
    char16_t c = t[i];
    if (c == u'"' || c == u'\'') {
      std::size_t close = t.find(c, i + 1);
      if (close == StringView::npos) close = t.size(); // an open quote runs to the end
      out += t.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    if (ASection.Scientific && is_exponent_at(t, i)) {
      if (!whole_written) {
        for (int k = 0; k < whole_size; ++k) put_digit(k);
        whole_written = true;
      }
      out += c;
      // E+ shows either sign, E- only a minus.
      if (exponent < 0) out += u'-';
      else if (t[i + 1] == u'+') out += u'+';
      i += 2;
      int zeros = 0;
      while (i < t.size() && t[i] == u'0') ++zeros, ++i;
      out += padded_number(std::abs(exponent), zeros);
      continue;
    }
    if ((c == u'0' || c == u'#') && !point) {
      // Digits fill the places from the right; the first place also takes every extra digit.
      int index = whole_size - (ASection.IntegerPlaces - place);
      // "000-0000" has seven places, so 15551234 puts two digits in the first and reads 1555-1234.
      // With fewer digits than places the index is negative and the place writes nothing.
      if (place == 0) {
        for (int k = 0; k <= index; ++k) put_digit(k);
      } else if (index >= 0) {
        put_digit(index);
      }
      ++place;
      if (place == ASection.IntegerPlaces) whole_written = true;
    } else if ((c == u'0' || c == u'#') && point) {
      if (decimal_place < static_cast<int>(fraction.size())) out += static_cast<char16_t>(fraction[decimal_place]);
      ++decimal_place;
    } else if (c == u'.' && !point) {
      point = true;
      if (!whole_written) {
        for (int k = 0; k < whole_size; ++k) put_digit(k);
        whole_written = true;
      }
      // The separator depends on there being decimals: "0.##" shows 3 without a trailing point.
      if (!fraction.empty()) out += AFS.DecimalSeparator;
    } else if (c != u',') {
      out += c;
    }
    ++i;
  }
  if (!whole_written)
    for (int k = 0; k < whole_size; ++k) put_digit(k);
  return out;
}

} // namespace

String format_pattern(StringView AFormat, const DecimalNumber& AExact, const TFormatSettings& AFS) {
  if (AFormat.empty() || AExact.NaN || AExact.Infinite) return format_decimal(AExact, ffGeneral, 15, 0, AFS);
  std::vector<StringView> sections = split_sections(AFormat);
  // A negative section brings its own marks, so render adds no minus for it: "0.00;(0.00)" shows
  // -5 as (5.00).
  std::size_t index = AExact.Negative && sections.size() > 1 && !sections[1].empty() ? 1 : 0;
  if (sections[index].empty()) return format_decimal(AExact, ffGeneral, 15, 0, AFS);
  Section section = parse_section(sections[index]);
  DecimalNumber rounded = round_for(section, AExact);
  if (rounded.Digits.empty()) {
    // A value that rounds to zero is written as zero: by the zero section when there is one.
    index = sections.size() > 2 && !sections[2].empty() ? 2 : 0;
    section = parse_section(sections[index]);
    rounded = DecimalNumber();
  }
  return render(section, rounded, index == 0 && rounded.Negative, AFS);
}

} // namespace kx::detail

using namespace kx::detail;

// Fifteen digits hide the binary tail of a double, so 0.1 + 0.2 prints as 0.3.
String FloatToStr(double AValue, const TFormatSettings& AFormatSettings) {
  return format_decimal(exact_decimal(AValue), ffGeneral, 15, 0, AFormatSettings);
}

String FloatToStrF(double AValue, TFloatFormat AFormat, int APrecision, int ADigits,
                   const TFormatSettings& AFormatSettings) {
  // exact_decimal takes 18 digits from a double, so no more are asked for.
  return format_decimal(exact_decimal(AValue), AFormat, std::min(APrecision, 18), ADigits, AFormatSettings);
}

String FormatFloat(StringView AFormat, double AValue, const TFormatSettings& AFormatSettings) {
  return format_pattern(AFormat, exact_decimal(AValue), AFormatSettings);
}

// Nineteen digits hold any raw int64, and Exponent stays between -3 and 15, so the text never
// takes the E form.
String CurrToStr(Currency AValue, const TFormatSettings& AFormatSettings) {
  return format_decimal(exact_decimal(AValue), ffGeneral, 19, 0, AFormatSettings);
}

String CurrToStrF(Currency AValue, TFloatFormat AFormat, int ADigits, const TFormatSettings& AFormatSettings) {
  return format_decimal(exact_decimal(AValue), AFormat, 19, ADigits, AFormatSettings);
}

String FormatCurr(StringView AFormat, Currency AValue, const TFormatSettings& AFormatSettings) {
  // format_pattern would fall back to 15 digits here, too few for large amounts.
  if (AFormat.empty()) return CurrToStr(AValue, AFormatSettings);
  return format_pattern(AFormat, exact_decimal(AValue), AFormatSettings);
}

namespace {

// The number in AText as sign, digits and a decimal exponent (value = 0.digits... shifted):
// "-12.5e3" gives negative, "125", point 2, exponent 3. False for anything but a number.
struct ScannedNumber {
  bool Negative = false;
  std::string Digits;
  int PointAt = 0; // digits before the decimal separator
  long Exponent = 0;
};

// ANumber must come in fresh, since digits are appended to it. Spaces at both ends are dropped,
// and any other leftover character makes the result false. ".5" and "5." pass with a point as
// separator, a lone separator does not.
bool scan_number(StringView AText, Char ADecimalSeparator, ScannedNumber& ANumber) {
  std::size_t i = 0, n = AText.size();
  while (i < n && AText[i] == u' ') ++i;
  while (n > i && AText[n - 1] == u' ') --n;
  if (i < n && (AText[i] == u'+' || AText[i] == u'-')) ANumber.Negative = AText[i++] == u'-';
  bool any = false, point = false;
  for (; i < n; ++i) {
    char16_t c = AText[i];
    if (c >= u'0' && c <= u'9') {
      ANumber.Digits += static_cast<char>(c);
      if (!point) ++ANumber.PointAt;
      any = true;
    } else if (c == ADecimalSeparator && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < n && (AText[i] == u'e' || AText[i] == u'E')) {
    ++i;
    bool negative = false;
    if (i < n && (AText[i] == u'+' || AText[i] == u'-')) negative = AText[i++] == u'-';
    bool digits = false;
    for (; i < n && AText[i] >= u'0' && AText[i] <= u'9'; ++i) {
      digits = true;
      // Stops growing after six digits, which keeps a long exponent from overflowing while it
      // still lies far outside a double's range.
      if (ANumber.Exponent < 100000) ANumber.Exponent = ANumber.Exponent * 10 + (AText[i] - u'0');
    }
    if (!digits) return false;
    if (negative) ANumber.Exponent = -ANumber.Exponent;
  }
  return i == n;
}

} // namespace

bool TryStrToFloat(StringView AText, double& AValue, const TFormatSettings& AFormatSettings) {
  ScannedNumber number;
  if (!scan_number(AText, AFormatSettings.DecimalSeparator, number)) return false;
  // Rebuilt with a point whatever the DecimalSeparator is, as from_chars reads no other: "1,5"
  // under a comma becomes 1.5e0.
  std::string text = number.Digits.substr(0, number.PointAt) + "." + number.Digits.substr(number.PointAt) + "e" +
                     std::to_string(number.Exponent);
  if (text[0] == '.') text.insert(0, "0");
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is no valid value.
    std::size_t first = number.Digits.find_first_not_of('0');
    // The sum places the first nonzero digit relative to the point: 1e400 gives 401 and is
    // refused, 1e-400 gives -399 and reads as zero.
    if (first != std::string::npos && long(number.PointAt) - long(first) + number.Exponent > 0) return false;
    value = 0;
  } else if (result.ec != std::errc()) {
    return false;
  }
  AValue = number.Negative ? -value : value;
  return true;
}

double StrToFloat(StringView AText, const TFormatSettings& AFormatSettings) {
  double value;
  if (!TryStrToFloat(AText, value, AFormatSettings)) throw EConvertError(SInvalidFloat, {AText});
  return value;
}

double StrToFloatDef(StringView AText, double ADefault, const TFormatSettings& AFormatSettings) {
  double value;
  return TryStrToFloat(AText, value, AFormatSettings) ? value : ADefault;
}

// Works in integers instead of going through a double, so the ten-thousandths stay exact. AValue
// changes only on success.
bool TryStrToCurr(StringView AText, Currency& AValue, const TFormatSettings& AFormatSettings) {
  ScannedNumber number;
  if (!scan_number(AText, AFormatSettings.DecimalSeparator, number)) return false;
  std::size_t first = number.Digits.find_first_not_of('0');
  std::string digits = first == std::string::npos ? std::string("0") : number.Digits.substr(first);
  // The power of ten that turns the digits into ten-thousandths: "12.5" gives 2 - 3 + 0 + 4 = 3,
  // and 125 becomes 125000.
  long scale = long(number.PointAt) - long(number.Digits.size()) + number.Exponent + 4;
  __int128 value = 0;
  // Thirty digits leave room in 128 bits for the first multiplication by ten, which comes before
  // the limit check.
  if (digits.size() > 30) return false;
  for (char c : digits) value = value * 10 + (c - '0');
  const __int128 limit = (__int128(1) << 63);
  if (scale >= 0) {
    for (long k = 0; k < scale; ++k) {
      value *= 10;
      if (value > limit) return false;
    }
  } else {
    // Halves to even, as the floating-point unit rounds.
    __int128 divisor = 1;
    for (long k = 0; k < -scale && divisor <= limit * 10; ++k) divisor *= 10;
    __int128 q = value / divisor, r = value % divisor;
    // 0.00015 leaves q 1 and an exact half; q is odd, so it rises to 0.0002. 0.00005 leaves q 0,
    // which is even and stays.
    if (2 * r > divisor || (2 * r == divisor && (q & 1))) ++q;
    value = q;
  }
  // The negative range reaches one unit further, so a magnitude of exactly 2^63 passes only with a
  // minus. The negation below is done in 128 bits and then fits.
  if (value > limit || (value == limit && !number.Negative)) return false;
  std::int64_t raw = static_cast<std::int64_t>(number.Negative ? -value : value);
  AValue = Currency::FromRaw(raw);
  return true;
}

Currency StrToCurr(StringView AText, const TFormatSettings& AFormatSettings) {
  Currency value;
  if (!TryStrToCurr(AText, value, AFormatSettings)) throw EConvertError(SInvalidFloat, {AText});
  return value;
}
