#include "foundation/kxMessageWindow.h"

#include <unordered_map>

#include "platform/win/winuser.h"

namespace {

// Stands in for the framework's AllocateHWnd until the application layer is there.
constexpr const char16_t* kWindowClass = u"TkxMessageWindow";

std::unordered_map<HWND, TkxMessageWindow*>& windows() {
  static std::unordered_map<HWND, TkxMessageWindow*> map;
  return map;
}

} // namespace

namespace detail {

void report_exception() {}

} // namespace detail

KX_CLASS_INFO(TkxMessageWindow) {}

struct TkxMessageWindowAccess {
  static LRESULT Proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    auto it = windows().find(AWnd);
    if (it == windows().end()) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    TMessage message{AMsg, AWParam, ALParam, 0};
    it->second->MainWndProc(message);
    return message.Result;
  }
};

TkxMessageWindow::TkxMessageWindow() {
  WNDCLASSW cls{};
  if (!GetClassInfoW(nullptr, kWindowClass, &cls)) {
    cls.lpfnWndProc = &TkxMessageWindowAccess::Proc;
    cls.lpszClassName = kWindowClass;
    RegisterClassW(&cls);
  }
  FHandle = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                            nullptr);
  if (FHandle) windows()[FHandle] = this;
}

TkxMessageWindow::~TkxMessageWindow() {
  if (FHandle) {
    windows().erase(FHandle);
    DestroyWindow(FHandle);
  }
}

void TkxMessageWindow::WndProc(TMessage& AMessage) {
  AMessage.Result = DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

void TkxMessageWindow::MainWndProc(TMessage& AMessage) {
  try {
    WndProc(AMessage);
  } catch (...) {
    detail::report_exception();
  }
}
