// CompareStringW: the locale's order of strings, compared level by level as the platform does:
// base letters (case and accents ignored), then accents, then case, then the hyphens and
// apostrophes that word order skips at first.

#include "platform/rtl/Collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// An ASCII character whose key is one first-level weight, no accent, a case mark and nothing
// skipped: a text of such characters has a key that is the run of theirs, so two of them
// compare in one walk. Names (of skin elements, resources, properties) are almost always so.
struct simple_weight {
  std::uint32_t Primary = 0;
  std::uint8_t Upper = 0;
  bool Simple = false;
};
using simple_table = std::array<simple_weight, 128>;

// Only the flags that change single characters' keys select a table; the rest act on levels.
const simple_table& simple_weights(DWORD AFlags) {
  static const std::array<simple_table, 4> tables = [] {
    std::array<simple_table, 4> result;
    for (std::size_t t = 0; t < result.size(); ++t) {
      const DWORD flags = ((t & 1) ? SORT_STRINGSORT : 0) | ((t & 2) ? NORM_IGNORESYMBOLS : 0);
      for (char16_t c = 0; c < 128; ++c) {
        // Built from the keys themselves, so the walk cannot order differently.
        const SortKey key = make_key(&c, 1, flags);
        simple_weight& w = result[t][c];
        w.Simple = key.Primary.size() == 1 && key.Secondary.size() == 1 && key.Secondary[0] == 0 &&
                   key.Tertiary.size() == 1 && key.Skipped.empty();
        if (w.Simple) {
          w.Primary = key.Primary[0];
          w.Upper = key.Tertiary[0];
        }
      }
    }
    return result;
  }();
  return tables[((AFlags & SORT_STRINGSORT) ? 1 : 0) | ((AFlags & NORM_IGNORESYMBOLS) ? 2 : 0)];
}

// CSTR_* when the simple characters decide the order, 0 when the keys must be built: a
// character outside the table comes before the first difference, or follows the shorter text.
int compare_simple(const char16_t* A, std::size_t ALengthA, const char16_t* B, std::size_t ALengthB,
                   DWORD AFlags) {
  const simple_table& table = simple_weights(AFlags);
  const std::size_t common = std::min(ALengthA, ALengthB);
  // A prefix both texts share weighs the same at every level, whatever it holds: a mark that
  // changes the character before it lies past the prefix, where it sends the texts to the keys.
  std::size_t i = std::size_t(std::mismatch(A, A + common, B).first - A);
  int tertiary = 0;
  for (; i < common; ++i) {
    const char16_t a = A[i], b = B[i];
    if (a >= 128 || b >= 128 || !table[a].Simple || !table[b].Simple) return 0;
    const simple_weight& wa = table[a];
    const simple_weight& wb = table[b];
    // Every weight before this one is equal: the first level is decided here.
    if (wa.Primary != wb.Primary) return wa.Primary < wb.Primary ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
    if (!tertiary && wa.Upper != wb.Upper) tertiary = wa.Upper < wb.Upper ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  // The longer text is greater when what follows has a weight, as every simple character has.
  const char16_t* rest = ALengthA > common ? A + common : B + common;
  for (std::size_t k = 0, n = std::max(ALengthA, ALengthB) - common; k < n; ++k)
    if (rest[k] >= 128 || !table[rest[k]].Simple) return 0;
  if (ALengthA != ALengthB) return ALengthA < ALengthB ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  // Equal first levels of simple texts: no accents, nothing skipped; case alone is left.
  if (tertiary && !(AFlags & NORM_IGNORECASE)) return tertiary;
  return CSTR_EQUAL;
}

} // namespace

int kx::detail::compare_string_keys(DWORD AFlags, const char16_t* A, std::size_t ALengthA, const char16_t* B,
                                    std::size_t ALengthB) {
  if (int r = compare_primary(A, ALengthA, B, ALengthB, AFlags)) return r < 0 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  SortKey a = make_key(A, ALengthA, AFlags), b = make_key(B, ALengthB, AFlags);
  int r = 0;
  if (!(AFlags & NORM_IGNORENONSPACE)) r = compare_level(a.Secondary, b.Secondary);
  if (!r && !(AFlags & NORM_IGNORECASE)) r = compare_level(a.Tertiary, b.Tertiary);
  if (!r) r = compare_level(a.Skipped, b.Skipped);
  return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int CompareStringW(LCID, DWORD dwCmpFlags, LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2) {
  if (!lpString1 || !lpString2) return 0;
  std::size_t n1 = cchCount1 < 0 ? std::char_traits<char16_t>::length(lpString1) : std::size_t(cchCount1);
  std::size_t n2 = cchCount2 < 0 ? std::char_traits<char16_t>::length(lpString2) : std::size_t(cchCount2);
  if (int r = compare_simple(lpString1, n1, lpString2, n2, dwCmpFlags)) return r;
  return kx::detail::compare_string_keys(dwCmpFlags, lpString1, n1, lpString2, n2);
}
