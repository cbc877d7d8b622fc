/*
 * Converts integers to text and text to integers. The signed parsers go through parse_signed,
 * which has parse read a sign and a magnitude and then fits them to 32 or 64 bits; TryStrToUInt64
 * uses parse directly. The StrTo functions wrap the TryStrTo ones and differ only in what follows
 * a failure: an exception or the caller's default. A failed Try call leaves its output value
 * untouched.
 */
#include "platform/rtl/IntText.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

namespace {

// The digits of AText as a magnitude, its sign and whether it was hexadecimal. A hexadecimal
// number may use the whole unsigned range of the target (it wraps to negative), a decimal one
// only the signed range.
bool parse(StringView AText, std::uint64_t ALimit, std::uint64_t& AMagnitude, bool& ANegative, bool& AHex) {
  std::size_t i = 0, n = AText.size();
  while (i < n && AText[i] == u' ') ++i;
  ANegative = false;
  // The sign comes before the hexadecimal prefix: "-$10" is -16, while "$-10" is refused.
  if (i < n && (AText[i] == u'-' || AText[i] == u'+')) ANegative = AText[i++] == u'-';
  AHex = false;
  if (i < n && (AText[i] == u'$' || AText[i] == u'x' || AText[i] == u'X')) {
    AHex = true;
    ++i;
  } else if (i + 1 < n && AText[i] == u'0' && (AText[i + 1] == u'x' || AText[i + 1] == u'X')) {
    AHex = true;
    i += 2;
  }
  // Refuses empty text, and text with nothing after the spaces, sign or prefix.
  if (i >= n) return false;
  std::uint64_t value = 0;
  const unsigned base = AHex ? 16 : 10;
  for (; i < n; ++i) {
    char16_t c = AText[i];
    unsigned digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (AHex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (AHex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    // Tests for overflow before it can happen. With a limit of 4294967295 and 429496729 read so
    // far, a digit 5 passes, since 4294967290 / 10 is 429496729, but a 6 fails, since 4294967289 /
    // 10 is 429496728.
    if (value > (ALimit - digit) / base) return false;
    value = value * base + digit;
  }
  AMagnitude = value;
  return true;
}

bool parse_signed(StringView AText, int ABits, std::int64_t& AValue) {
  // The 64-bit case is separate because shifting a 64-bit value by 64 is undefined.
  const std::uint64_t max_unsigned = ABits == 64 ? UINT64_MAX : (std::uint64_t(1) << ABits) - 1;
  const std::uint64_t max_positive = max_unsigned >> 1;
  std::uint64_t magnitude;
  bool negative, hex;
  if (!parse(AText, max_unsigned, magnitude, negative, hex)) return false;
  // The negative range reaches one further: in 32 bits "-2147483648" is accepted and "2147483648"
  // is not.
  if (!hex && magnitude > max_positive + (negative ? 1 : 0)) return false;
  std::uint64_t bits = negative ? std::uint64_t(0) - magnitude : magnitude;
  // Passing through 32 bits restores the sign of a hexadecimal number: "$FFFFFFFF" becomes -1.
  if (ABits == 32) AValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  else AValue = static_cast<std::int64_t>(bits);
  return true;
}

[[noreturn]] void invalid_integer(StringView AText) { throw EConvertError(SInvalidInteger, {AText}); }

} // namespace

String IntToStr(std::int64_t AValue) {
  if (AValue < 0) return u"-" + UIntToStr(std::uint64_t(0) - static_cast<std::uint64_t>(AValue));
  return UIntToStr(static_cast<std::uint64_t>(AValue));
}

String UIntToStr(std::uint64_t AValue) {
  // The largest 64-bit value has 20 digits, so 24 places suffice. Digits come out lowest first and
  // are written from the end backwards.
  char16_t buffer[24];
  char16_t* p = buffer + 24;
  do {
    *--p = static_cast<char16_t>(u'0' + AValue % 10);
    AValue /= 10;
  } while (AValue);
  return String(p, buffer + 24);
}

String IntToHex(std::uint64_t AValue, int ADigits) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  String result;
  // Testing after the step gives zero its one digit.
  do {
    result.insert(result.begin(), digits[AValue & 15]);
    AValue >>= 4;
  } while (AValue);
  // A request for more than 32 digits counts as 32; a longer number is never cut.
  if (ADigits > 32) ADigits = 32;
  if (static_cast<int>(result.size()) < ADigits) result.insert(0, ADigits - result.size(), u'0');
  return result;
}

bool TryStrToInt(StringView AText, int& AValue) {
  std::int64_t value;
  if (!parse_signed(AText, 32, value)) return false;
  AValue = static_cast<int>(value);
  return true;
}

bool TryStrToInt64(StringView AText, std::int64_t& AValue) { return parse_signed(AText, 64, AValue); }

bool TryStrToUInt64(StringView AText, std::uint64_t& AValue) {
  std::uint64_t magnitude;
  bool negative, hex;
  // "-0" is accepted, but a minus sign before any other number is refused.
  if (!parse(AText, UINT64_MAX, magnitude, negative, hex) || (negative && magnitude)) return false;
  AValue = magnitude;
  return true;
}

int StrToInt(StringView AText) {
  int value;
  if (!TryStrToInt(AText, value)) invalid_integer(AText);
  return value;
}

std::int64_t StrToInt64(StringView AText) {
  std::int64_t value;
  if (!TryStrToInt64(AText, value)) invalid_integer(AText);
  return value;
}

int StrToIntDef(StringView AText, int ADefault) {
  int value;
  return TryStrToInt(AText, value) ? value : ADefault;
}

std::int64_t StrToInt64Def(StringView AText, std::int64_t ADefault) {
  std::int64_t value;
  return TryStrToInt64(AText, value) ? value : ADefault;
}
