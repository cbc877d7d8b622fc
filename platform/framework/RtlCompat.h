/*
 * Small inline text routines: trimming, comparing, and turning numbers into text and back. The
 * comparisons build on CompareText, which folds ASCII letters only, and the integer parsers build
 * on TryStrToInt64, which does the real scanning. The Try functions report bad input by returning
 * false rather than by raising.
 */
#pragma once
// Stand-ins for run-time library routines that platform/rtl does not offer yet; each source
// that uses them says `using namespace rtl_compat;`. Removed when the run-time library lands.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/String.h"

namespace rtl_compat {

// Counts control characters, including NUL, tab and line breaks, as blanks too.
inline bool is_space(char16_t c) { return c <= u' '; }

// A text of blanks only moves b up to e, which leaves an empty result.
inline String Trim(StringView S) {
  std::size_t b = 0, e = S.size();
  while (b < e && is_space(S[b])) ++b;
  while (e > b && is_space(S[e - 1])) --e;
  return String(S.substr(b, e - b));
}
inline String TrimLeft(StringView S) {
  std::size_t b = 0;
  while (b < S.size() && is_space(S[b])) ++b;
  return String(S.substr(b));
}
inline String TrimRight(StringView S) {
  std::size_t e = S.size();
  while (e > 0 && is_space(S[e - 1])) --e;
  return String(S.substr(0, e));
}
// Letters outside a to z pass through unchanged, so accented letters keep their case and compare
// as different.
inline char16_t upper_ascii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
inline String UpperCase(StringView S) {
  String r(S);
  for (auto& c : r) c = upper_ascii(c);
  return r;
}
// The sign gives the order and the size has no meaning: "ab" against "abcd" gives -2. The length
// decides only after the common part has matched.
inline int CompareText(StringView A, StringView B) {
  std::size_t n = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < n; ++i) {
    int d = int(upper_ascii(A[i])) - int(upper_ascii(B[i]));
    if (d) return d;
  }
  return int(A.size()) - int(B.size());
}
inline bool SameText(StringView A, StringView B) { return A.size() == B.size() && CompareText(A, B) == 0; }
inline int CompareStr(StringView A, StringView B) { return A.compare(B) < 0 ? -1 : A.compare(B) > 0 ? 1 : 0; }
// CompareText narrowed to -1, 0 or 1.
inline int AnsiCompareText(StringView A, StringView B) {
  int r = CompareText(A, B);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}
// The second loop can index B by A's length because a zero from CompareText means equal lengths.
// "a" against "A" gives -1, since the higher code (97 over 65) sorts first.
inline int AnsiCompareStr(StringView A, StringView B) {
  int r = CompareText(A, B);
  if (r) return r < 0 ? -1 : 1;
  // Same letters: lower case sorts first, as in the locale's order.
  for (std::size_t i = 0; i < A.size(); ++i)
    if (A[i] != B[i]) return A[i] > B[i] ? -1 : 1;
  return 0;
}
inline bool AnsiSameText(StringView A, StringView B) { return AnsiCompareText(A, B) == 0; }
inline String IntToStr(long long V) {
  std::string s = std::to_string(V);
  return String(s.begin(), s.end());
}
// Takes blanks around the number, a sign, and hexadecimal after "$" or "0x". V is left untouched
// on failure.
inline bool TryStrToInt64(StringView S, long long& V) {
  String t = Trim(S);
  if (t.empty()) return false;
  std::size_t i = 0;
  bool neg = false;
  if (t[0] == u'-' || t[0] == u'+') neg = t[i++] == u'-';
  int base = 10;
  if (i < t.size() && t[i] == u'$') base = 16, ++i;
  else if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) base = 16, i += 2;
  // Rejects a bare sign or prefix such as "-" or "$".
  if (i >= t.size()) return false;
  unsigned long long r = 0;
  for (; i < t.size(); ++i) {
    int d;
    char16_t c = t[i];
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    // Tests before multiplying, so r never wraps. In base 10 with r at 1844674407370955161 a digit
    // 5 still fits 64 bits, while a digit 6 fails.
    if (r > (~0ull - d) / base) return false;
    r = r * base + d;
  }
  // Decimal must fit the signed range, but hexadecimal may fill all 64 bits: "$FFFFFFFFFFFFFFFF"
  // gives -1.
  if (base == 10 && r > (neg ? 9223372036854775808ull : 9223372036854775807ull)) return false;
  // Negating while unsigned lets the lowest value through, whose magnitude has no positive signed
  // counterpart.
  V = neg ? static_cast<long long>(0 - r) : static_cast<long long>(r);
  return true;
}
// Values up to the unsigned 32-bit maximum are accepted and wrap, so "$FFFFFFFF" and "4294967295"
// both give -1.
inline bool TryStrToInt(StringView S, int& V) {
  long long v;
  if (!TryStrToInt64(S, v) || v < INT32_MIN || v > UINT32_MAX) return false;
  V = static_cast<int>(v);
  return true;
}
inline int StrToIntDef(StringView S, int D) {
  int v;
  return TryStrToInt(S, v) ? v : D;
}
// Fifteen significant digits hide binary rounding noise (0.1 + 0.2 prints as 0.3), so reading the
// text back may not restore the exact value.
inline String FloatToStr(double V) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", V);
  return String(buf, buf + std::strlen(buf));
}
// The whole trimmed text must be consumed. Unlike the integer parsers, V is overwritten even when
// trailing characters make the result false.
inline bool TryStrToFloat(StringView S, double& V) {
  std::string s = StringToUTF8(Trim(S));
  if (s.empty()) return false;
  char* end = nullptr;
  V = std::strtod(s.c_str(), &end);
  return end && *end == 0;
}
// AError is a C errno value, as strerror expects, not a Windows error code.
inline String SysErrorMessage(int AError) { return UTF8ToString(std::strerror(AError)); }

} // namespace rtl_compat
