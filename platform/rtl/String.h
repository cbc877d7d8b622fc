#pragma once
// Strings of the system: UTF-16 code units, as the platform counts lengths, positions and
// character codes. Conversion to bytes happens only at the operating-system boundary.

#include <string>
#include <string_view>

using WideChar = char16_t;
using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;
// Bytes in the "ANSI" code page, which here is UTF-8 (invalid bytes read as Latin-1).
using AnsiString = std::string;
using UTF8String = std::string;
using RawByteString = std::string;

// UTF-8 to UTF-16. A byte that does not start a valid UTF-8 sequence decodes as the Latin-1
// character of the same value, so no input is lost.
String UTF8ToString(std::string_view AText);
// UTF-16 to UTF-8. A lone surrogate is written as U+FFFD.
std::string StringToUTF8(StringView AText);
// The ANSI code page is UTF-8: these are the same conversions under the platform's names.
inline String AnsiToString(std::string_view AText) { return UTF8ToString(AText); }
inline AnsiString StringToAnsi(StringView AText) { return StringToUTF8(AText); }
inline UTF8String UTF8Encode(StringView AText) { return StringToUTF8(AText); }
inline String UTF8Decode(std::string_view AText) { return UTF8ToString(AText); }
