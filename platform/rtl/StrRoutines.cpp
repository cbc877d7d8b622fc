/*
 * Implements 1-based string routines over 0-based UTF-16 views: index arguments are checked first
 * and then shifted by one, and results are shifted back. Inputs are taken as views and results are
 * new strings, except for Delete and Insert, which edit their argument in place. Plain case and
 * comparison routines work on code units and ASCII letters, while the Ansi ones use the Unicode
 * case mapping or the locale's order. Boolean parsing falls back on the integer parser, so the
 * words and the numbers share one path.
 */
#include "platform/rtl/StrRoutines.h"

#include <cstring>

#include "platform/rtl/CharTables.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/RtlConsts.h"
#include "platform/rtl/winnls.h"

int Pos(StringView ASubStr, StringView AStr, int AOffset) {
  // An empty pattern must be refused here, because find would report it as present at the offset.
  // The offset is tested for being positive before the cast to an unsigned type.
  if (ASubStr.empty() || AOffset < 1 || static_cast<std::size_t>(AOffset) > AStr.size()) return 0;
  auto at = AStr.find(ASubStr, AOffset - 1);
  // Pos("b", "abcb", 3) searches from 2, finds 3 and returns 4.
  return at == StringView::npos ? 0 : static_cast<int>(at) + 1;
}

String Copy(StringView AStr, int AIndex, int ACount) {
  // Moving the index up does not shorten the count: Copy("abc", -1, 2) gives "ab".
  if (AIndex < 1) AIndex = 1;
  // substr throws for a start beyond the end, and a negative count would turn into a huge one in
  // the cast.
  if (ACount <= 0 || static_cast<std::size_t>(AIndex) > AStr.size()) return String();
  return String(AStr.substr(AIndex - 1, static_cast<std::size_t>(ACount)));
}

void Delete(String& AStr, int AIndex, int ACount) {
  // Unlike Copy, an index below 1 is not moved to 1: nothing is deleted.
  if (AIndex < 1 || ACount <= 0 || static_cast<std::size_t>(AIndex) > AStr.size()) return;
  AStr.erase(AIndex - 1, static_cast<std::size_t>(ACount));
}

void Insert(StringView ASource, String& ADest, int AIndex) {
  if (AIndex < 1) AIndex = 1;
  // An index past the end appends.
  std::size_t at = std::min(static_cast<std::size_t>(AIndex - 1), ADest.size());
  ADest.insert(at, ASource);
}

String StringOfChar(Char AChar, int ACount) { return ACount > 0 ? String(ACount, AChar) : String(); }

String DupeString(StringView AText, int ACount) {
  String result;
  for (int i = 0; i < ACount; ++i) result += AText;
  return result;
}

String Trim(StringView AStr) { return TrimRight(TrimLeft(AStr)); }

String TrimLeft(StringView AStr) {
  std::size_t i = 0;
  while (i < AStr.size() && AStr[i] <= u' ') ++i;
  return String(AStr.substr(i));
}

String TrimRight(StringView AStr) {
  std::size_t n = AStr.size();
  while (n > 0 && AStr[n - 1] <= u' ') --n;
  return String(AStr.substr(0, n));
}

Char UpCase(Char AChar) { return AChar >= u'a' && AChar <= u'z' ? AChar - 32 : AChar; }

String UpperCase(StringView AStr) {
  String result(AStr);
  for (Char& c : result) c = UpCase(c);
  return result;
}

String LowerCase(StringView AStr) {
  String result(AStr);
  for (Char& c : result)
    if (c >= u'A' && c <= u'Z') c += 32;
  return result;
}

String AnsiUpperCase(StringView AStr) {
  String result(AStr);
  for (Char& c : result) c = kx::detail::char_upper(c);
  return result;
}

String AnsiLowerCase(StringView AStr) {
  String result(AStr);
  for (Char& c : result) c = kx::detail::char_lower(c);
  return result;
}

// Code units widen to int before the subtraction, so the difference cannot wrap. With a common
// prefix the shorter text comes first: "ab" against "abc" gives -1.
int CompareStr(StringView AS1, StringView AS2) {
  std::size_t n = std::min(AS1.size(), AS2.size());
  for (std::size_t i = 0; i < n; ++i)
    if (AS1[i] != AS2[i]) return int(AS1[i]) - int(AS2[i]);
  return static_cast<int>(AS1.size()) - static_cast<int>(AS2.size());
}

int CompareText(StringView AS1, StringView AS2) {
  std::size_t n = std::min(AS1.size(), AS2.size());
  for (std::size_t i = 0; i < n; ++i) {
    Char a = AS1[i], b = AS2[i];
    if (a == b) continue;
    // Folding to upper rather than lower case decides where letters stand against the characters
    // between Z and a: "a" against "_" is 65 - 95 = -30 here, but 97 - 95 = 2 in CompareStr.
    a = UpCase(a), b = UpCase(b);
    if (a != b) return int(a) - int(b);
  }
  return static_cast<int>(AS1.size()) - static_cast<int>(AS2.size());
}

bool SameStr(StringView AS1, StringView AS2) { return AS1 == AS2; }
// Folding never changes the length, so unequal lengths settle the answer without a scan.
bool SameText(StringView AS1, StringView AS2) { return AS1.size() == AS2.size() && CompareText(AS1, AS2) == 0; }

int AnsiCompareStr(StringView AS1, StringView AS2) {
  // CompareStringW answers 1, 2 or 3 for less, equal or greater; taking off CSTR_EQUAL, which is
  // 2, turns that into -1, 0 or 1.
  return CompareStringW(LOCALE_USER_DEFAULT, 0, AS1.data(), static_cast<int>(AS1.size()), AS2.data(),
                        static_cast<int>(AS2.size())) - CSTR_EQUAL;
}

int AnsiCompareText(StringView AS1, StringView AS2) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AS1.data(), static_cast<int>(AS1.size()), AS2.data(),
                        static_cast<int>(AS2.size())) - CSTR_EQUAL;
}

bool AnsiSameStr(StringView AS1, StringView AS2) { return AnsiCompareStr(AS1, AS2) == 0; }
bool AnsiSameText(StringView AS1, StringView AS2) { return AnsiCompareText(AS1, AS2) == 0; }

bool AnsiStartsText(StringView ASubText, StringView AText) {
  return ASubText.size() <= AText.size() && AnsiSameText(ASubText, AText.substr(0, ASubText.size()));
}

bool AnsiContainsText(StringView AText, StringView ASubText) {
  // Both sides are folded before an ordinal search, so the locale's order plays no part. An empty
  // ASubText is found in any text.
  return AnsiUpperCase(AText).find(AnsiUpperCase(ASubText)) != String::npos;
}

String StringReplace(StringView AStr, StringView AOldPattern, StringView ANewPattern, TReplaceFlags AFlags) {
  if (AOldPattern.empty()) return String(AStr);
  // Case folding keeps lengths (simple mapping), so positions found in the folded text hold.
  const bool fold = AFlags.Contains(rfIgnoreCase);
  // The folded copy serves only the search; without rfIgnoreCase it stays empty and the original
  // is searched directly.
  String search = fold ? AnsiUpperCase(AStr) : String();
  String pattern = fold ? AnsiUpperCase(AOldPattern) : String(AOldPattern);
  StringView haystack = fold ? StringView(search) : AStr;
  String result;
  std::size_t from = 0;
  while (true) {
    std::size_t at = haystack.find(pattern, from);
    if (at == StringView::npos) break;
    // The kept text comes from AStr, not from the folded copy, so its letter case survives.
    result.append(AStr.substr(from, at - from));
    result.append(ANewPattern);
    // Going on behind the match keeps matches from overlapping: replacing "aa" by "b" in "aaa"
    // gives "ba".
    from = at + pattern.size();
    if (!AFlags.Contains(rfReplaceAll)) break;
  }
  result.append(AStr.substr(from));
  return result;
}

String QuotedStr(StringView AStr) { return AnsiQuotedStr(AStr, u'\''); }

String AnsiQuotedStr(StringView AStr, Char AQuote) {
  String result(1, AQuote);
  for (Char c : AStr) {
    result += c;
    // A quote inside the text is doubled, so that AnsiDequotedStr can tell it from the closing
    // one: it's becomes 'it''s'.
    if (c == AQuote) result += c;
  }
  result += AQuote;
  return result;
}

String AnsiDequotedStr(StringView AStr, Char AQuote) {
  if (AStr.empty() || AStr[0] != AQuote) return String(AStr);
  String result;
  std::size_t i = 1;
  // A doubled quote skips to its second half, which is then appended; a single one ends the loop
  // with i still inside the text. Anything after the closing quote is dropped: 'a''b'c gives a'b.
  for (; i < AStr.size(); ++i) {
    if (AStr[i] == AQuote) {
      if (i + 1 < AStr.size() && AStr[i + 1] == AQuote) ++i;
      else break;
    }
    result += AStr[i];
  }
  // An unterminated quote is no quoted string: the text stays as it was.
  return i < AStr.size() ? result : String(AStr);
}

int LastDelimiter(StringView ADelimiters, StringView AStr) {
  // i is the 1-based position, so the unsigned counter can stop at 0 without wrapping.
  for (std::size_t i = AStr.size(); i > 0; --i)
    if (ADelimiters.find(AStr[i - 1]) != StringView::npos) return static_cast<int>(i);
  return 0;
}

bool IsDelimiter(StringView ADelimiters, StringView AStr, int AIndex) {
  if (AIndex < 1 || static_cast<std::size_t>(AIndex) > AStr.size()) return false;
  return ADelimiters.find(AStr[AIndex - 1]) != StringView::npos;
}

String BoolToStr(bool AValue, bool AUseBoolStrs) {
  if (AUseBoolStrs) return AValue ? STrueBoolStr : SFalseBoolStr;
  // Both numbers read back through TryStrToBool, where non-zero means true.
  return AValue ? u"-1" : u"0";
}

// AValue is written only on success; on false it keeps what the caller had in it.
bool TryStrToBool(StringView AStr, bool& AValue) {
  if (SameText(AStr, STrueBoolStr)) return AValue = true, true;
  if (SameText(AStr, SFalseBoolStr)) return AValue = false, true;
  std::int64_t number;
  if (TryStrToInt64(AStr, number)) return AValue = number != 0, true;
  return false;
}

bool StrToBool(StringView AStr) {
  bool value;
  if (!TryStrToBool(AStr, value)) throw EConvertError(SInvalidBoolean, {AStr});
  return value;
}

bool StrToBoolDef(StringView AStr, bool ADefault) {
  bool value;
  return TryStrToBool(AStr, value) ? value : ADefault;
}

String SysErrorMessage(int AErrorCode) {
  char buffer[256];
  // The GNU strerror_r answers a pointer that may not be the buffer.
  const char* text = strerror_r(AErrorCode, buffer, sizeof buffer);
  // The text is converted into an owned string before the local buffer goes away.
  return UTF8ToString(text);
}
