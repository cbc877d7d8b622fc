/*
 * Converts packed decimal values to and from text and compares them. The work goes through a plain
 * form, a sign with separate integer and fraction digits: parsing fills it and packs it, while
 * printing and comparing unpack it first. Both directions strip outer zeros and the sign of zero,
 * so equal values end up with the same digits, which the comparison depends on. Nothing is kept
 * between calls.
 */
#include "platform/rtl/Bcd.h"

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrRoutines.h"

namespace {

constexpr char16_t SInvalidBcd[] = u"'%s' is not a valid BCD value";

// A decimal as its integer digits (no leading zeros) and fraction digits (no trailing zeros).
struct decimal_digits {
  bool Negative = false;
  std::string Integer;
  std::string Fraction;
  bool IsZero() const { return Integer.empty() && Fraction.empty(); }
};

// "007" and "500" become "7" and "5". Zero ends with both strings empty and no sign, so there is
// no negative zero.
void normalize(decimal_digits& ADigits) {
  std::size_t lead = ADigits.Integer.find_first_not_of('0');
  ADigits.Integer.erase(0, lead == std::string::npos ? ADigits.Integer.size() : lead);
  std::size_t trail = ADigits.Fraction.find_last_not_of('0');
  ADigits.Fraction.erase(trail == std::string::npos ? 0 : trail + 1);
  if (ADigits.IsZero()) ADigits.Negative = false;
}

// Digits are read high nibble first. The low six bits of SignSpecialPlaces count the fraction
// digits and the top bit is the sign. Precision is held to the maximum, and a nibble above 9 reads
// as 9.
decimal_digits decode(const TBcd& ABcd) {
  decimal_digits d;
  int precision = ABcd.Precision > MaxFMTBcdFractionSize ? MaxFMTBcdFractionSize : ABcd.Precision;
  int places = ABcd.SignSpecialPlaces & 0x3F;
  std::string digits;
  for (int i = 0; i < precision; ++i) {
    int nibble = (ABcd.Fraction[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F;
    digits += static_cast<char>('0' + (nibble > 9 ? 9 : nibble));
  }
  // More places than digits means zeros after the point: digit 5 with 3 places becomes "005", that
  // is 0.005.
  if (places > precision) digits.insert(0, places - precision, '0');
  d.Integer = digits.substr(0, digits.size() - places);
  d.Fraction = digits.substr(digits.size() - places);
  d.Negative = (ABcd.SignSpecialPlaces & 0x80) != 0;
  normalize(d);
  return d;
}

// 12.5 is stored as precision 3, one place and the bytes 0x12 0x50. More than 63 fraction digits
// would not fit the six bits. On failure ABcd is left unchanged.
bool encode(const decimal_digits& ADigits, TBcd& ABcd) {
  if (ADigits.Integer.size() + ADigits.Fraction.size() > MaxFMTBcdFractionSize ||
      ADigits.Fraction.size() > 63)
    return false;
  std::string digits;
  digits.reserve(MaxFMTBcdFractionSize);
  digits.append(ADigits.Integer).append(ADigits.Fraction);
  if (digits.empty()) digits.push_back('0');
  TBcd bcd;
  bcd.Precision = static_cast<std::uint8_t>(digits.size());
  bcd.SignSpecialPlaces = static_cast<std::uint8_t>(ADigits.Fraction.size() | (ADigits.Negative ? 0x80 : 0));
  for (std::size_t i = 0; i < digits.size(); ++i)
    bcd.Fraction[i / 2] |= static_cast<std::uint8_t>((digits[i] - '0') << (i % 2 ? 0 : 4));
  ABcd = bcd;
  return true;
}

bool is_digit(Char c) { return c >= u'0' && c <= u'9'; }

} // namespace

TVarType VarFMTBcd() { return 0x0110; }

// Accepts "5." and ".5" but not a lone separator, as at least one digit is needed. ABcd is written
// only on success.
bool TryStrToBcd(StringView AText, TBcd& ABcd, const TFormatSettings& AFormatSettings) {
  String text = Trim(AText);
  std::size_t i = 0;
  decimal_digits d;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) d.Negative = text[i++] == u'-';
  bool any = false;
  while (i < text.size() && is_digit(text[i])) {
    d.Integer += static_cast<char>(text[i++]);
    any = true;
  }
  if (i < text.size() && text[i] == AFormatSettings.DecimalSeparator) {
    ++i;
    while (i < text.size() && is_digit(text[i])) {
      d.Fraction += static_cast<char>(text[i++]);
      any = true;
    }
  }
  if (!any) return false;
  if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i == text.size() || !is_digit(text[i])) return false;
    int exponent = 0;
    while (i < text.size() && is_digit(text[i])) {
      // Anything beyond a few hundred places cannot fit 64 digits anyway.
      if (exponent < 10000) exponent = exponent * 10 + (text[i] - u'0');
      ++i;
    }
    normalize(d);
    // The exponent moves digits across the point. For 12.5E-3, "12" is padded to "012" and moves
    // whole into the fraction, giving 0.0125; for 1.25E3, "25" is padded to "250" and the integer
    // becomes 1250.
    if (negative) {
      std::string all = d.Integer;
      if (static_cast<int>(all.size()) < exponent) all.insert(0, exponent - all.size(), '0');
      d.Fraction = all.substr(all.size() - exponent) + d.Fraction;
      d.Integer = all.substr(0, all.size() - exponent);
    } else if (!d.IsZero()) {
      std::string fraction = d.Fraction;
      if (static_cast<int>(fraction.size()) < exponent) fraction.append(exponent - fraction.size(), '0');
      d.Integer += fraction.substr(0, exponent);
      d.Fraction = fraction.substr(exponent);
    }
  }
  if (i != text.size()) return false;
  // Shifting can leave new outer zeros, which would otherwise count towards the digit limit in
  // encode.
  normalize(d);
  return encode(d, ABcd);
}

TBcd StrToBcd(StringView AText, const TFormatSettings& AFormatSettings) {
  TBcd result;
  if (!TryStrToBcd(AText, result, AFormatSettings)) throw EConvertError(SInvalidBcd, {String(AText)});
  return result;
}

String BcdToStr(const TBcd& ABcd, const TFormatSettings& AFormatSettings) {
  decimal_digits d = decode(ABcd);
  String text = d.Negative ? u"-" : u"";
  text += d.Integer.empty() ? String(u"0") : UTF8ToString(d.Integer);
  if (!d.Fraction.empty()) text += AFormatSettings.DecimalSeparator + UTF8ToString(d.Fraction);
  return text;
}

// Without leading zeros the longer integer is the larger. Fractions compare as text from the point
// onwards, so "25" is below "3", and "5" below "51". For two negative values the result is
// reversed.
int BcdCompare(const TBcd& A, const TBcd& B) {
  decimal_digits a = decode(A), b = decode(B);
  if (a.Negative != b.Negative) return a.Negative ? -1 : 1;
  int magnitude;
  if (a.Integer.size() != b.Integer.size()) {
    magnitude = a.Integer.size() < b.Integer.size() ? -1 : 1;
  } else {
    int c = a.Integer.compare(b.Integer);
    if (c == 0) c = a.Fraction.compare(b.Fraction);
    magnitude = c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return a.Negative ? -magnitude : magnitude;
}
