// A window class of its own ("TPUtilWindow") whose windows call the method they were made for.

#include "platform/framework/WndMethods.h"

#include <unordered_map>

#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

namespace {

// Gives a method a hidden window of its own. AllocateHWnd registers the class on first need,
// creates the window and files the method under its handle, where util_wnd_proc finds it for each
// message; messages during creation come before that and get default handling.
constexpr const char16_t* kUtilWindowClass = u"TPUtilWindow";

std::unordered_map<HWND, TWndMethod>& methods() {
  static std::unordered_map<HWND, TWndMethod> map;
  return map;
}

LRESULT util_wnd_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto it = methods().find(AWnd);
  if (it == methods().end()) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // Copied because the method may call DeallocateHWnd on its own window, which erases the map
  // entry while it runs.
  TWndMethod method = it->second;
  TMessage message{AMsg, AWParam, ALParam, 0};
  try {
    method(message);
  } catch (...) {
    if (Application) Application->HandleException(nullptr);
  }
  return message.Result;
}

} // namespace

HWND AllocateHWnd(const TWndMethod& AMethod) {
  WNDCLASSW cls{};
  if (!GetClassInfoW(nullptr, kUtilWindowClass, &cls)) {
    cls.lpfnWndProc = &util_wnd_proc;
    cls.lpszClassName = kUtilWindowClass;
    RegisterClassW(&cls);
  }
  HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, kUtilWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, nullptr, nullptr);
  if (window && AMethod) methods()[window] = AMethod;
  return window;
}

void DeallocateHWnd(HWND AWnd) {
  if (!AWnd) return;
  // Erased first, so the messages DestroyWindow sends no longer reach the method.
  methods().erase(AWnd);
  DestroyWindow(AWnd);
}
