// Registered names: window messages and clipboard formats share one table of numbers from 0xC000,
// as on the platform; names are compared without case.

#include <map>

#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// The two members are kept in step: each entry in Names has one key in ByName, and entries are
// never removed, so a number stays valid once given out.
struct AtomTable {
  std::map<String, UINT> ByName; // upper-case name
  std::vector<String> Names;     // index = atom - 0xC000
};

// The table is never freed, so it can still be used while static objects are destroyed. Callers
// hold the state lock.
AtomTable& atoms() {
  static auto* table = new AtomTable;
  return *table;
}

} // namespace

// Covers ASCII and the Latin-1 letters, where 0xE9 becomes 0xC9; 0xF7 is the division sign and
// stays. The length never changes, which same_text relies on.
String upper_text(StringView AText) {
  String result(AText);
  for (auto& c : result)
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - 32);
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
      c = static_cast<char16_t>(c - 32);
  return result;
}

bool same_text(StringView A, StringView B) { return A.size() == B.size() && upper_text(A) == upper_text(B); }

String text_of(LPCWSTR AText) { return AText ? String(AText) : String(); }

// A number passed in place of a name becomes text, so 42 gives "#42".
String name_key(LPCWSTR AName) {
  if (IS_INTRESOURCE(AName)) {
    auto number = reinterpret_cast<std::uintptr_t>(AName);
    String key = u"#";
    std::string digits = std::to_string(number);
    key.append(digits.begin(), digits.end());
    return key;
  }
  return upper_text(AName);
}

UINT register_atom(StringView AName) {
  StateGuard guard(state_lock());
  AtomTable& table = atoms();
  String key = upper_text(AName);
  auto it = table.ByName.find(key);
  if (it != table.ByName.end()) return it->second;
  // Leaves 0xC000 to 0xFFFF as the range; 0 means the table is full.
  if (table.Names.size() >= 0x4000) return 0;
  UINT atom = 0xC000 + static_cast<UINT>(table.Names.size());
  // Keeps the spelling of the first registration, which atom_name returns.
  table.Names.emplace_back(AName);
  table.ByName[key] = atom;
  return atom;
}

bool atom_name(UINT AAtom, String& AName) {
  StateGuard guard(state_lock());
  AtomTable& table = atoms();
  if (AAtom < 0xC000 || AAtom - 0xC000 >= table.Names.size()) return false;
  AName = table.Names[AAtom - 0xC000];
  return true;
}

} // namespace kx::win::detail

using namespace kx::win::detail;

UINT RegisterWindowMessageW(LPCWSTR AName) {
  if (!AName || !*AName || IS_INTRESOURCE(AName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return register_atom(AName);
}
