// In-process modules. The program itself and the platform's own libraries are always there; a
// library another layer registered exports for can be loaded by name; anything else is absent.

#include "platform/win/modules.h"

#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/wingdi.h"
#include "platform/win/internal.h"
#include "platform/win/winuser.h"

namespace kx::win {
namespace {

// Keeps a table of named modules, each with a map from export names to functions, and answers the
// load, lookup and free calls from it. A handle is the module's position in the table plus one, so
// entries are added but never removed. Names go through normalise before they are compared.
// Loading a module that isn't permanent counts a reference, and its handle gives out exports only
// while that count is above zero. One lock guards the table, which is built at its first use.
struct Module {
  String Name; // normalised: lower case, no path, with an extension
  HMODULE Handle = nullptr;
  int References = 0;
  bool Permanent = false;
  std::map<std::string, FARPROC> Exports;
};

struct ModuleTable {
  std::vector<std::unique_ptr<Module>> List;
  UINT ErrorMode = 0;
};

std::recursive_mutex& modules_lock() {
  // Never deleted, so the lock still works for calls made from static destructors at exit; the
  // table is kept the same way.
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

// "C:\Lib\GdiPlus" becomes "gdiplus.dll". One trailing dot is dropped and stops the extension from
// being added, so "tool." becomes "tool". Only the letters A to Z are lowered.
String normalise(StringView AName) {
  std::size_t slash = AName.find_last_of(u"\\/");
  String name(slash == StringView::npos ? AName : AName.substr(slash + 1));
  for (auto& c : name)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  if (!name.empty() && name.back() == u'.')
    name.pop_back();
  else if (name.find(u'.') == String::npos)
    name += u".dll";
  return name;
}

Module& add_module(ModuleTable& ATable, const String& AName, bool APermanent) {
  auto module = std::make_unique<Module>();
  module->Name = AName;
  // Taken before the push, so the first module gets 1 and no module gets 0. The list holds
  // pointers, so a Module reference stays valid when the list grows.
  module->Handle = HandleFromNumber<HMODULE>(ATable.List.size() + 1);
  module->Permanent = APermanent;
  // The one reference of a permanent module is never counted up or down; it lets GetModuleHandleW
  // find the module without a load.
  module->References = APermanent ? 1 : 0;
  ATable.List.push_back(std::move(module));
  return *ATable.List.back();
}

ModuleTable& table() {
  static ModuleTable* modules = [] {
    auto* t = new ModuleTable;
    // Must come first: a null name or handle is answered with the front of the list. Its empty
    // name marks it as the program.
    add_module(*t, u"", true); // the program
    add_module(*t, u"kernel32.dll", true);
    Module& user32 = add_module(*t, u"user32.dll", true);
    user32.Exports["SetLayeredWindowAttributes"] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&SetLayeredWindowAttributes));
    user32.Exports["GetLayeredWindowAttributes"] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetLayeredWindowAttributes));
    user32.Exports["UpdateLayeredWindow"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&UpdateLayeredWindow));
    user32.Exports["AnimateWindow"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&AnimateWindow));
    user32.Exports["GetScrollBarInfo"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GetScrollBarInfo));
    add_module(*t, u"gdi32.dll", true);
    // The image-blending library is ours, so it is there to be loaded.
    Module& msimg32 = add_module(*t, u"msimg32.dll", false);
    // Having exports but no references, this library can be loaded, but GetModuleHandleW doesn't
    // find it until that has happened.
    msimg32.Exports["AlphaBlend"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&AlphaBlend));
    msimg32.Exports["GradientFill"] = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&GradientFill));
    msimg32.Exports["TransparentBlt"] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&TransparentBlt));
    return t;
  }();
  return *modules;
}

Module* find_by_name(const String& AName) {
  for (auto& m : table().List)
    if (m->Name == AName) return m.get();
  return nullptr;
}

Module* find_by_handle(HMODULE AModule) {
  std::size_t index = HandleToNumber(AModule);
  auto& list = table().List;
  // Undoes the numbering of add_module; 0 and numbers past the end give null.
  return index >= 1 && index <= list.size() ? list[index - 1].get() : nullptr;
}

} // namespace

void RegisterModuleExport(StringView AModule, const char* AName, FARPROC AProc) {
  std::lock_guard lock(modules_lock());
  String name = normalise(AModule);
  Module* module = find_by_name(name);
  // A new module starts with no references and must still be loaded. One that was unregistered is
  // found again by name and keeps its old handle.
  if (!module) module = &add_module(table(), name, false);
  module->Exports[AName] = AProc;
}

void UnregisterModule(StringView AModule) {
  std::lock_guard lock(modules_lock());
  Module* module = find_by_name(normalise(AModule));
  if (!module || module->Permanent) return;
  // The entry itself stays, since erasing it would shift the later modules away from their
  // handles. Without exports LoadLibraryW refuses it, and without references GetProcAddress
  // rejects its old handles.
  module->Exports.clear();
  module->References = 0;
}

HMODULE SafeLoadLibrary(StringView AName, UINT AErrorMode) {
  UINT old = SetErrorMode(AErrorMode);
  // The copy supplies the terminating null that LoadLibraryW needs and a view may lack.
  String name(AName);
  HMODULE module = LoadLibraryW(name.c_str());
  SetErrorMode(old);
  return module;
}

} // namespace kx::win

using namespace kx::win;

UINT SetErrorMode(UINT AMode) {
  std::lock_guard lock(modules_lock());
  UINT old = table().ErrorMode;
  table().ErrorMode = AMode;
  return old;
}

UINT GetErrorMode() {
  std::lock_guard lock(modules_lock());
  return table().ErrorMode;
}

HMODULE LoadLibraryW(LPCWSTR AName) {
  if (!AName || !*AName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(modules_lock());
  Module* module = find_by_name(normalise(AName));
  // Permanent modules load even without exports, as kernel32.dll does. The name "." normalises to
  // an empty string and would match the program, hence the last test.
  if (!module || (!module->Permanent && module->Exports.empty()) || module->Name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (!module->Permanent) module->References++;
  return module->Handle;
}

HMODULE GetModuleHandleW(LPCWSTR AName) {
  std::lock_guard lock(modules_lock());
  // Neither this nor a lookup by name takes a reference, so the result must not be paired with
  // FreeLibrary.
  if (!AName) return table().List.front()->Handle;
  Module* module = find_by_name(normalise(AName));
  if (!module || module->References == 0 || module->Name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return module->Handle;
}

FARPROC GetProcAddress(HMODULE AModule, const char* AName) {
  std::lock_guard lock(modules_lock());
  Module* module = find_by_handle(AModule);
  if (!module || (!module->Permanent && module->References == 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Values up to 0xFFFF are ordinals, not pointers to text, and must be turned away before the map
  // lookup reads them as strings. Export names are matched with their case.
  if (!AName || reinterpret_cast<std::uintptr_t>(AName) <= 0xFFFF) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto it = module->Exports.find(AName);
  if (it == module->Exports.end()) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return it->second;
}

BOOL FreeLibrary(HMODULE AModule) {
  std::lock_guard lock(modules_lock());
  Module* module = find_by_handle(AModule);
  if (!module || (!module->Permanent && module->References == 0)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The exports survive the last release, so the module can be loaded again.
  if (!module->Permanent) module->References--;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE AModule, LPWSTR AFileName, DWORD ASize) {
  String path;
  {
    std::lock_guard lock(modules_lock());
    Module* module = AModule ? find_by_handle(AModule) : table().List.front().get();
    if (!module) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    if (module->Name.empty()) {
      char buffer[4096];
      // readlink adds no terminating null, so the text is cut by the returned length; a failure
      // leaves the path empty.
      ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
      path = length > 0 ? UTF8ToString(std::string_view(buffer, static_cast<std::size_t>(length))) : String();
    } else {
      path = module->Name;
    }
  }
  if (!AFileName || ASize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // One place is kept for the null. A path of 10 characters in a buffer of 5 is cut to 4 and
  // returns 5 with an error; a buffer of 11 holds it all and returns 10.
  DWORD count = std::min<DWORD>(static_cast<DWORD>(path.size()), ASize - 1);
  std::memcpy(AFileName, path.data(), count * sizeof(WCHAR));
  AFileName[count] = 0;
  if (path.size() >= ASize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return ASize;
  }
  return count;
}
