/*
 * Converts between UTF-8 bytes and UTF-16 code units without ever failing. Decoding checks each
 * multi-byte sequence in full and treats a bad byte as a character of its own; encoding joins
 * surrogate pairs before writing them. The two are inverses for valid text, but not for malformed
 * input, because the replacements made there are not undone.
 */
#include "platform/rtl/String.h"

#include <cstdint>

String UTF8ToString(std::string_view AText) {
  const auto* p = reinterpret_cast<const unsigned char*>(AText.data());
  const std::size_t n = AText.size();
  // Most texts are ASCII all through: their leading run widens in one go.
  std::size_t i = 0;
  while (i < n && p[i] < 0x80) ++i;
  String result(p, p + i);
  if (i == n) return result;
  // No sequence yields more code units than it has bytes, so n is enough room.
  result.reserve(n);
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      result.push_back(c);
      ++i;
      continue;
    }
    // A length left at 0 marks a byte that cannot start a sequence, such as a stray continuation
    // byte.
    int length = 0;
    std::uint32_t code = 0, minimum = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07, minimum = 0x10000;
    }
    // A sequence cut off by the end of the text is invalid; testing this first keeps the loop from
    // reading past the end.
    bool valid = length > 0 && i + length <= n;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
    // sign.
    for (int k = 1; valid && k < length; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (p[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (!valid) {
      result.push_back(c); // Latin-1 of the byte
      // Only one byte is consumed, so the bytes after it get their own chance to start a sequence.
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // The remaining 20 bits split into two halves of ten: U+1F600 leaves 0xF600, which gives
      // D83D and DE00.
      code -= 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return result;
}

std::string StringToUTF8(StringView AText) {
  std::string result;
  result.reserve(AText.size());
  const std::size_t n = AText.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t code = AText[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < n && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
      // The low surrogate is already part of code and must not be encoded again.
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      result.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      result.push_back(static_cast<char>(0xC0 | (code >> 6)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      result.push_back(static_cast<char>(0xE0 | (code >> 12)));
      result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      result.push_back(static_cast<char>(0xF0 | (code >> 18)));
      result.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      result.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return result;
}
