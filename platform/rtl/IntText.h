#pragma once
// Integers as text and back. The parsers are strict: the whole text must be the number (leading
// spaces, a sign, and "$" or "0x" for hexadecimal are accepted); otherwise EConvertError with
// "'<text>' is not a valid integer value".

#include <concepts>
#include <cstdint>

#include "platform/rtl/String.h"

String IntToStr(std::int64_t AValue);
String UIntToStr(std::uint64_t AValue);
// Upper-case hexadecimal with at least ADigits digits; negative values in two's complement of
// the argument's width.
String IntToHex(std::uint64_t AValue, int ADigits);
template <std::integral T> String IntToHex(T AValue, int ADigits) {
  using U = std::make_unsigned_t<T>;
  return IntToHex(static_cast<std::uint64_t>(static_cast<U>(AValue)), ADigits);
}

int StrToInt(StringView AText);
std::int64_t StrToInt64(StringView AText);
int StrToIntDef(StringView AText, int ADefault);
std::int64_t StrToInt64Def(StringView AText, std::int64_t ADefault);
bool TryStrToInt(StringView AText, int& AValue);
bool TryStrToInt64(StringView AText, std::int64_t& AValue);
bool TryStrToUInt64(StringView AText, std::uint64_t& AValue);
