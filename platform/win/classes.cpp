// Window classes: registration, lookup by name (without case) or atom, class longs.

#include <cstring>

#include "platform/gdi/syscolors.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Holds the list of window classes and answers lookups, registration and class data from it.
// find_class is the common entry: it fills in the system classes on first use, then matches by
// atom or by name. Registration may replace a system class but not one a program registered. The
// list and the class fields are used under state_lock, which functions here take again while
// already holding it, so the lock must allow re-entry by its thread. Entries are shared pointers,
// so a class taken off the list lives on while something still holds it.
std::vector<std::shared_ptr<WindowClass>>& classes() {
  static auto* list = new std::vector<std::shared_ptr<WindowClass>>;
  return *list;
}

LRESULT static_window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

// Runs from find_class under its lock, which keeps the plain static flag from being raced.
void register_system_classes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Classes the system creates by name; the standard controls register theirs with CS_GLOBALCLASS.
  for (const char16_t* name : {u"#32770"}) {
    auto cls = std::make_shared<WindowClass>();
    cls->Name = name;
    cls->Atom = static_cast<ATOM>(register_atom(name));
    cls->Proc = static_window_proc;
    cls->System = true;
    classes().push_back(cls);
  }
  for (const ControlClass& control : control_classes()) {
    auto cls = std::make_shared<WindowClass>();
    cls->Name = control.Name;
    cls->Atom = static_cast<ATOM>(register_atom(control.Name));
    cls->Proc = control.Proc;
    cls->Style = control.Style | CS_GLOBALCLASS;
    // Gives each control window room for one pointer in its extra bytes.
    cls->WndExtra = sizeof(void*);
    cls->Cursor = LoadCursorW(nullptr, control.Cursor);
    // A negative colour index means the class has no background brush; zero is a valid system
    // colour.
    if (control.Background >= 0) cls->Background = GetSysColorBrush(control.Background);
    cls->System = true;
    classes().push_back(cls);
  }
}

} // namespace

std::shared_ptr<WindowClass> find_class(LPCWSTR AName) {
  StateGuard guard(state_lock());
  register_system_classes();
  if (!AName) return nullptr;
  // A name whose value fits in 16 bits is an atom, not a pointer, and must not be read as text.
  if (IS_INTRESOURCE(AName)) {
    auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(AName));
    for (auto& cls : classes())
      if (cls->Atom == atom) return cls;
    return nullptr;
  }
  for (auto& cls : classes())
    if (same_text(cls->Name, AName)) return cls;
  return nullptr;
}

} // namespace kx::win::detail

using namespace kx::win::detail;

ATOM RegisterClassExW(const WNDCLASSEXW* AClass) {
  // The size field must match exactly, and the 40000 byte limit on extra space turns down absurd
  // requests before the allocation below.
  if (!AClass || AClass->cbSize != sizeof(WNDCLASSEXW) || !AClass->lpszClassName || AClass->cbClsExtra < 0 ||
      AClass->cbWndExtra < 0 || AClass->cbClsExtra > 40000 || AClass->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Held from the lookup to the insertion, so two threads cannot both register the same name.
  StateGuard guard(state_lock());
  auto existing = find_class(AClass->lpszClassName);
  if (existing && !existing->System) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  // An atom given as the name is turned into text first, since Name is read as a string elsewhere.
  cls->Name =
      IS_INTRESOURCE(AClass->lpszClassName) ? name_key(AClass->lpszClassName) : String(AClass->lpszClassName);
  cls->Atom = static_cast<ATOM>(register_atom(cls->Name));
  cls->Style = AClass->style;
  cls->Proc = AClass->lpfnWndProc;
  cls->ClsExtra = AClass->cbClsExtra;
  cls->WndExtra = AClass->cbWndExtra;
  cls->Instance = AClass->hInstance;
  cls->Icon = AClass->hIcon;
  cls->IconSm = AClass->hIconSm;
  cls->Cursor = AClass->hCursor;
  cls->Background = AClass->hbrBackground;
  if (AClass->lpszMenuName && !IS_INTRESOURCE(AClass->lpszMenuName)) cls->MenuName = AClass->lpszMenuName;
  // Class extra bytes start at zero, and their size fixes which indexes GetClassLongPtrW accepts.
  cls->Extra.assign(static_cast<std::size_t>(AClass->cbClsExtra), 0);
  // A registered class of the same name hides a system class of that name.
  if (existing) std::erase(classes(), existing);
  classes().push_back(cls);
  return cls->Atom;
}

ATOM RegisterClassW(const WNDCLASSW* AClass) {
  if (!AClass) return 0;
  // The older structure has neither a size nor a small icon, so the size is filled in and the icon
  // left null.
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW),   AClass->style,        AClass->lpfnWndProc,   AClass->cbClsExtra,
                 AClass->cbWndExtra,    AClass->hInstance,    AClass->hIcon,         AClass->hCursor,
                 AClass->hbrBackground, AClass->lpszMenuName, AClass->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(LPCWSTR AClassName, HINSTANCE) {
  StateGuard guard(state_lock());
  auto cls = find_class(AClassName);
  // System classes answer as if they did not exist, so a program cannot remove them.
  if (!cls || cls->System) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // The class must stay while windows of it exist.
  if (cls->WindowCount > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  std::erase(classes(), cls);
  return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE, LPCWSTR AClassName, WNDCLASSEXW* AClass) {
  auto cls = find_class(AClassName);
  if (!cls || !AClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  StateGuard guard(state_lock());
  AClass->style = cls->Style;
  AClass->lpfnWndProc = cls->Proc;
  AClass->cbClsExtra = cls->ClsExtra;
  AClass->cbWndExtra = cls->WndExtra;
  AClass->hInstance = cls->Instance;
  AClass->hIcon = cls->Icon;
  AClass->hCursor = cls->Cursor;
  AClass->hbrBackground = cls->Background;
  // This and the class name point into the class object's own strings, so they hold just as long
  // as that object does. A class without a menu name gives null, not an empty string.
  AClass->lpszMenuName = cls->MenuName.empty() ? nullptr : cls->MenuName.c_str();
  AClass->lpszClassName = cls->Name.c_str();
  AClass->hIconSm = cls->IconSm;
  // The atom doubles as the BOOL result.
  return cls->Atom;
}

BOOL GetClassInfoW(HINSTANCE AInstance, LPCWSTR AClassName, WNDCLASSW* AClass) {
  WNDCLASSEXW ex{};
  ex.cbSize = sizeof ex;
  BOOL found = GetClassInfoExW(AInstance, AClassName, &ex);
  if (found && AClass)
    *AClass = WNDCLASSW{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                        ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return found;
}

int GetClassNameW(HWND AWnd, LPWSTR AName, int AMaxCount) {
  auto window = get_window(AWnd);
  if (!window || !AName || AMaxCount <= 0) return 0;
  StateGuard guard(state_lock());
  const String& name = window->Class->Name;
  // Leaves room for the terminator: "Button" with a limit of 4 comes back as "But", and the count
  // returned is 3.
  int count = std::min<int>(static_cast<int>(name.size()), AMaxCount - 1);
  std::memcpy(AName, name.data(), static_cast<std::size_t>(count) * sizeof(WCHAR));
  AName[count] = 0;
  return count;
}

ULONG_PTR GetClassLongPtrW(HWND AWnd, int AIndex) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  StateGuard guard(state_lock());
  WindowClass& cls = *window->Class;
  if (AIndex >= 0) {
    // The whole value must fit: with 16 extra bytes and an 8 byte LONG_PTR, index 8 is the last
    // one accepted.
    if (static_cast<std::size_t>(AIndex) + sizeof(LONG_PTR) > cls.Extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR value;
    // Copied bytewise because the index need not be a multiple of the value's size.
    std::memcpy(&value, cls.Extra.data() + AIndex, sizeof value);
    return static_cast<ULONG_PTR>(value);
  }
  switch (AIndex) {
  case GCL_STYLE:
    return cls.Style;
  case GCLP_WNDPROC:
    return reinterpret_cast<ULONG_PTR>(cls.Proc);
  case GCLP_HCURSOR:
    return reinterpret_cast<ULONG_PTR>(cls.Cursor);
  case GCLP_HBRBACKGROUND:
    return reinterpret_cast<ULONG_PTR>(cls.Background);
  case GCLP_HICON:
    return reinterpret_cast<ULONG_PTR>(cls.Icon);
  case GCLP_HICONSM:
    return reinterpret_cast<ULONG_PTR>(cls.IconSm);
  case GCLP_HMODULE:
    return reinterpret_cast<ULONG_PTR>(cls.Instance);
  case GCL_CBWNDEXTRA:
    return static_cast<ULONG_PTR>(cls.WndExtra);
  case GCL_CBCLSEXTRA:
    return static_cast<ULONG_PTR>(cls.ClsExtra);
  case GCW_ATOM:
    return cls.Atom;
  default:
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
}

// Cuts the value to 32 bits, so pointer-sized entries need the Ptr form on 64-bit builds.
DWORD GetClassLongW(HWND AWnd, int AIndex) { return static_cast<DWORD>(GetClassLongPtrW(AWnd, AIndex)); }

ULONG_PTR SetClassLongPtrW(HWND AWnd, int AIndex, LONG_PTR AValue) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  StateGuard guard(state_lock());
  // A reference to the shared class, so a change here is seen through every window of that class.
  WindowClass& cls = *window->Class;
  // Read before the write, as the previous value is the result. For a bad extra-byte index this
  // call also sets the error code, so the check below just returns.
  ULONG_PTR old = GetClassLongPtrW(AWnd, AIndex);
  if (AIndex >= 0) {
    if (static_cast<std::size_t>(AIndex) + sizeof(LONG_PTR) > cls.Extra.size()) return 0;
    std::memcpy(cls.Extra.data() + AIndex, &AValue, sizeof AValue);
    return old;
  }
  // Fewer indexes than can be read: the atom, the module and the two extra sizes fall to the error
  // branch.
  switch (AIndex) {
  case GCL_STYLE:
    cls.Style = static_cast<UINT>(AValue);
    break;
  case GCLP_WNDPROC:
    cls.Proc = reinterpret_cast<WNDPROC>(AValue);
    break;
  case GCLP_HCURSOR:
    cls.Cursor = reinterpret_cast<HCURSOR>(AValue);
    break;
  case GCLP_HBRBACKGROUND:
    cls.Background = reinterpret_cast<HBRUSH>(AValue);
    break;
  case GCLP_HICON:
    cls.Icon = reinterpret_cast<HICON>(AValue);
    break;
  case GCLP_HICONSM:
    cls.IconSm = reinterpret_cast<HICON>(AValue);
    break;
  default:
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return old;
}
