// CompareStringW: the locale's order of strings, compared level by level as the platform does:
// base letters (case and accents ignored), then accents, then case, then the hyphens and
// apostrophes that word order skips at first.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/CharTables.h"
#include "platform/rtl/winnls.h"

namespace {

using namespace kx::detail;

struct SortKey {
  std::vector<std::uint32_t> Primary;
  std::vector<std::uint16_t> Secondary;
  std::vector<std::uint8_t> Tertiary;
  std::u16string Skipped;
};

// Letters that have no decomposition but sort with a Latin base letter.
char16_t folded_letter(char16_t ALower) {
  switch (ALower) {
  case 0x00F8: return u'o'; // o with stroke
  case 0x0142: return u'l';
  case 0x0111: case 0x00F0: return u'd';
  case 0x0127: return u'h';
  case 0x0167: return u't';
  case 0x0131: return u'i'; // dotless i
  default: return ALower;
  }
}

const char16_t* expansion(char16_t ALower) {
  switch (ALower) {
  case 0x00DF: return u"ss";
  case 0x00E6: return u"ae";
  case 0x0153: return u"oe";
  default: return nullptr;
  }
}

SortKey make_key(const char16_t* AText, std::size_t ALength, DWORD AFlags) {
  SortKey key;
  const bool word_sort = !(AFlags & SORT_STRINGSORT);
  for (std::size_t i = 0; i < ALength; ++i) {
    char16_t c = AText[i];
    if (word_sort && (c == u'-' || c == u'\'')) {
      key.Skipped.push_back(c);
      continue;
    }
    switch (char_class(c)) {
    case kMark:
      if (!key.Secondary.empty() && key.Secondary.back() == 0) key.Secondary.back() = c;
      else if (key.Primary.empty()) key.Skipped.push_back(c);
      continue;
    case kFormat:
    case kControl:
    case kUndefined:
      continue;
    case kUpper:
    case kLower:
    case kAlpha: {
      char16_t mark = 0;
      char16_t base = base_letter(c, &mark);
      char16_t lower = folded_letter(char_lower(base));
      std::uint8_t upper = char_lower(c) != c ? 1 : 0;
      if (const char16_t* parts = expansion(char_lower(c))) {
        for (; *parts; ++parts) {
          key.Primary.push_back(0x30000u + *parts);
          key.Secondary.push_back(0);
          key.Tertiary.push_back(upper);
        }
        continue;
      }
      key.Primary.push_back(0x30000u + lower);
      key.Secondary.push_back(mark);
      key.Tertiary.push_back(upper);
      continue;
    }
    case kDigit:
      key.Primary.push_back(0x20000u + (c >= u'0' && c <= u'9' ? c - u'0' : 10u + c));
      break;
    default:
      if (AFlags & NORM_IGNORESYMBOLS) continue;
      key.Primary.push_back(0x10000u + c);
      break;
    }
    key.Secondary.push_back(0);
    key.Tertiary.push_back(0);
  }
  return key;
}

// The first level of a key one weight at a time, without building the key: most comparisons
// (sorted lists, lookups by name) are decided there.
class primary_weights {
public:
  primary_weights(const char16_t* AText, std::size_t ALength, DWORD AFlags)
      : FText(AText), FLength(ALength), FFlags(AFlags) {}

  // The next weight of the first level; false after the last.
  bool Next(std::uint32_t& AWeight) {
    if (FPending && *FPending) {
      AWeight = 0x30000u + *FPending++;
      return true;
    }
    const bool word_sort = !(FFlags & SORT_STRINGSORT);
    while (FPos < FLength) {
      char16_t c = FText[FPos++];
      if (word_sort && (c == u'-' || c == u'\'')) continue;
      switch (char_class(c)) {
      case kMark:
      case kFormat:
      case kControl:
      case kUndefined:
        continue;
      case kUpper:
      case kLower:
      case kAlpha: {
        if (const char16_t* parts = expansion(char_lower(c))) {
          FPending = parts;
          AWeight = 0x30000u + *FPending++;
          return true;
        }
        char16_t mark = 0;
        AWeight = 0x30000u + folded_letter(char_lower(base_letter(c, &mark)));
        return true;
      }
      case kDigit:
        AWeight = 0x20000u + (c >= u'0' && c <= u'9' ? c - u'0' : 10u + c);
        return true;
      default:
        if (FFlags & NORM_IGNORESYMBOLS) continue;
        AWeight = 0x10000u + c;
        return true;
      }
    }
    return false;
  }

private:
  const char16_t* FText;
  std::size_t FLength;
  DWORD FFlags;
  std::size_t FPos = 0;
  const char16_t* FPending = nullptr;
};

int compare_primary(const char16_t* A, std::size_t ALengthA, const char16_t* B, std::size_t ALengthB,
                    DWORD AFlags) {
  primary_weights a(A, ALengthA, AFlags), b(B, ALengthB, AFlags);
  for (;;) {
    std::uint32_t wa = 0, wb = 0;
    bool more_a = a.Next(wa), more_b = b.Next(wb);
    if (!more_a || !more_b) return more_a ? 1 : more_b ? -1 : 0;
    if (wa != wb) return wa < wb ? -1 : 1;
  }
}

template <typename V> int compare_level(const V& A, const V& B) {
  auto r = std::lexicographical_compare_three_way(A.begin(), A.end(), B.begin(), B.end());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

} // namespace

int CompareStringW(LCID, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2) {
  if (!lpString1 || !lpString2) return 0;
  std::size_t n1 = cchCount1 < 0 ? std::char_traits<char16_t>::length(lpString1) : std::size_t(cchCount1);
  std::size_t n2 = cchCount2 < 0 ? std::char_traits<char16_t>::length(lpString2) : std::size_t(cchCount2);
  // The same text is equal at every level; lookups by name end here, without building keys.
  if (n1 == n2 && std::char_traits<char16_t>::compare(lpString1, lpString2, n1) == 0) return CSTR_EQUAL;
  if (int r = compare_primary(lpString1, n1, lpString2, n2, dwCmpFlags))
    return r < 0 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  SortKey a = make_key(lpString1, n1, dwCmpFlags), b = make_key(lpString2, n2, dwCmpFlags);
  int r = 0;
  if (!(dwCmpFlags & NORM_IGNORENONSPACE)) r = compare_level(a.Secondary, b.Secondary);
  if (!r && !(dwCmpFlags & NORM_IGNORECASE)) r = compare_level(a.Tertiary, b.Tertiary);
  if (!r) r = compare_level(a.Skipped, b.Skipped);
  return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}
