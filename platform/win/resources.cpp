// Resources compiled into the program: found by type and name (numbers, or text without case),
// string tables in blocks of sixteen.

#include "platform/win/resources.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/win/internal.h"

namespace kx::win {
namespace {

// Keeps one process-wide list of pointers to compiled resource entries, which RegisterResources
// fills and one mutex guards. A lookup turns the wanted type and name into Keys, scans the list in
// registration order and answers the entry's position plus one as the handle; entry_of turns that
// number back into the entry for LoadResource, SizeofResource and LoadStringW. Entries are only
// appended, so a handle stays good for the whole run. The enumerating functions collect their
// matches under the lock and call back after letting it go.
std::mutex& resources_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Made on first use and not destroyed, so tables can register during static initialisation in
// whatever order. Callers hold resources_lock() while they use the list.
std::vector<const ResourceEntry*>& entries() {
  static auto* list = new std::vector<const ResourceEntry*>;
  return *list;
}

// Text decides the kind of key: when it is empty, Id counts. A key that is not Valid matches no
// entry.
struct Key {
  WORD Id = 0;
  String Text;
  bool Valid = true;
};

Key key_of(LPCWSTR AName) {
  Key key;
  // Null must be tested first, as IS_INTRESOURCE would take it for the number 0.
  if (!AName) {
    key.Valid = false;
  } else if (IS_INTRESOURCE(AName)) {
    key.Id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(AName));
  } else if (AName[0] == u'#') {
    // "#123" names the number 123.
    unsigned long value = 0;
    for (const char16_t* p = AName + 1; *p; ++p) {
      if (*p < u'0' || *p > u'9' || value > 0xFFFF) {
        key.Valid = false;
        return key;
      }
      value = value * 10 + (*p - u'0');
    }
    key.Id = static_cast<WORD>(value);
  } else {
    // Table text is upper-case already, so raising the wanted name here lets matches compare
    // exactly.
    key.Text = detail::upper_text(AName);
  }
  return key;
}

// A number matches only entries without text, and text only entries with it, so the id of a named
// entry is not looked at.
bool matches(const Key& AKey, std::uint16_t AId, const char16_t* AText) {
  if (!AKey.Valid) return false;
  if (AKey.Text.empty()) return !AText && AId == AKey.Id;
  return AText && AKey.Text == AText;
}

bool own_module(HMODULE AModule) { return !AModule || AModule == GetModuleHandleW(nullptr); }

// Handle 0 and numbers past the list give null. The entry is used after the lock is gone, which
// works because tables live for the whole run.
const ResourceEntry* entry_of(HRSRC AResource) {
  std::size_t index = HandleToNumber(AResource);
  std::lock_guard lock(resources_lock());
  auto& list = entries();
  return index >= 1 && index <= list.size() ? list[index - 1] : nullptr;
}

} // namespace

void RegisterResources(const ResourceEntry* AEntries, std::size_t ACount) {
  std::lock_guard lock(resources_lock());
  for (std::size_t i = 0; i < ACount; ++i) entries().push_back(&AEntries[i]);
}

} // namespace kx::win

using namespace kx::win;

// The language is ignored; among entries of equal type and name the one registered first wins.
HRSRC FindResourceExW(HMODULE AModule, LPCWSTR AType, LPCWSTR AName, WORD) {
  if (!own_module(AModule)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  Key type = key_of(AType), name = key_of(AName);
  bool type_seen = false;
  std::lock_guard lock(resources_lock());
  auto& list = entries();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!matches(type, list[i]->TypeId, list[i]->TypeText)) continue;
    type_seen = true;
    // Counting from 1 keeps the first entry's handle from being null: list[0] is handle 1.
    if (matches(name, list[i]->NameId, list[i]->NameText)) return HandleFromNumber<HRSRC>(i + 1);
  }
  SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HRSRC FindResourceW(HMODULE AModule, LPCWSTR AName, LPCWSTR AType) {
  return FindResourceExW(AModule, AType, AName, 0);
}

HGLOBAL LoadResource(HMODULE, HRSRC AResource) {
  const ResourceEntry* entry = entry_of(AResource);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Like the platform, the "handle" of loaded resource data is its address.
  return const_cast<std::uint8_t*>(entry->Data);
}

// LoadResource already answered the address, so there is nothing to convert.
void* LockResource(HGLOBAL AData) { return AData; }

DWORD SizeofResource(HMODULE, HRSRC AResource) {
  const ResourceEntry* entry = entry_of(AResource);
  return entry ? static_cast<DWORD>(entry->Size) : 0;
}

// FALSE is this function's answer for success; compiled-in data has nothing to free.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringW(HINSTANCE AInstance, UINT AId, LPWSTR ABuffer, int ABufferMax) {
  if (!ABuffer) return 0;
  if (ABufferMax > 0) ABuffer[0] = 0;
  // Sixteen ids share a block and blocks count from 1: id 1000 lies in block 62 + 1 = 63, at slot
  // 1000 & 15 = 8.
  HRSRC block = FindResourceW(AInstance, MAKEINTRESOURCEW(static_cast<WORD>((AId >> 4) + 1)), RT_STRING);
  if (!block) return 0;
  const ResourceEntry* entry = entry_of(block);
  const std::uint8_t* p = entry->Data;
  const std::uint8_t* end = p + entry->Size;
  // Each slot is a 16-bit length followed by that many UTF-16 units without a terminator, so the
  // slots before the wanted one must be walked.
  for (UINT index = 0; index < 16 && p + 2 <= end; ++index) {
    std::uint16_t length;
    std::memcpy(&length, p, 2);
    p += 2;
    if (p + length * 2u > end) return 0;
    if (index == (AId & 15)) {
      if (length == 0) return 0;
      if (ABufferMax == 0) {
        // The caller asked for a read-only pointer into the table.
        *reinterpret_cast<const char16_t**>(ABuffer) = reinterpret_cast<const char16_t*>(p);
        return length;
      }
      // One place is kept for the terminator: a text of 10 units in a buffer of 4 gives 3 units
      // and the null.
      int count = std::min<int>(length, ABufferMax - 1);
      std::memcpy(ABuffer, p, static_cast<std::size_t>(count) * 2);
      ABuffer[count] = 0;
      return count;
    }
    p += length * 2u;
  }
  return 0;
}

BOOL EnumResourceNamesW(HMODULE AModule, LPCWSTR AType, ENUMRESNAMEPROCW AProc, LONG_PTR AParam) {
  if (!AProc || !own_module(AModule)) return FALSE;
  Key type = key_of(AType);
  std::vector<const ResourceEntry*> found;
  {
    // The lock ends with this block, since a callback may well call FindResourceW, which takes the
    // same non-recursive mutex.
    std::lock_guard lock(resources_lock());
    for (const ResourceEntry* e : entries())
      if (matches(type, e->TypeId, e->TypeText)) found.push_back(e);
  }
  if (found.empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  // Named resources first (by name), then numbered ones (by number), as the platform lists them.
  std::stable_sort(found.begin(), found.end(), [](const ResourceEntry* a, const ResourceEntry* b) {
    if ((a->NameText != nullptr) != (b->NameText != nullptr)) return a->NameText != nullptr;
    if (a->NameText) return String(a->NameText) < String(b->NameText);
    return a->NameId < b->NameId;
  });
  LPCWSTR type_arg = AType;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const ResourceEntry* e = found[i];
    // Sorting has put equal names side by side, so comparing with the previous entry is enough to
    // report a repeated name once.
    if (i > 0 && found[i - 1]->NameId == e->NameId &&
        ((!e->NameText && !found[i - 1]->NameText) ||
         (e->NameText && found[i - 1]->NameText && String(e->NameText) == found[i - 1]->NameText)))
      continue;
    LPWSTR name =
        e->NameText ? const_cast<LPWSTR>(e->NameText) : const_cast<LPWSTR>(MAKEINTRESOURCEW(e->NameId));
    if (!AProc(AModule, type_arg, name, AParam)) return FALSE;
  }
  return TRUE;
}

// Types are reported in the order they were first registered, each once; a callback answering
// FALSE stops the listing.
BOOL EnumResourceTypesW(HMODULE AModule, ENUMRESTYPEPROCW AProc, LONG_PTR AParam) {
  if (!AProc || !own_module(AModule)) return FALSE;
  std::vector<std::pair<std::uint16_t, const char16_t*>> types;
  {
    std::lock_guard lock(resources_lock());
    for (const ResourceEntry* e : entries()) {
      bool seen = std::any_of(types.begin(), types.end(), [&](auto& t) {
        return t.first == e->TypeId &&
               ((!t.second && !e->TypeText) || (t.second && e->TypeText && String(t.second) == e->TypeText));
      });
      if (!seen) types.emplace_back(e->TypeId, e->TypeText);
    }
  }
  for (auto& [id, text] : types) {
    LPWSTR type = text ? const_cast<LPWSTR>(text) : const_cast<LPWSTR>(MAKEINTRESOURCEW(id));
    if (!AProc(AModule, type, AParam)) return FALSE;
  }
  return TRUE;
}
