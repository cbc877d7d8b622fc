#pragma once
// Helpers of the window-system tests: a fresh headless display and manual clock per test, a window
// class that logs every message it receives, and a pump that handles what is queued.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/display/headless.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

struct Logged {
  HWND Hwnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class WinTest : public ::testing::Test {
public:
  static std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
  }
  // Per-window answers that replace the default handling of one message.
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>& Handler() {
    static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler;
    return handler;
  }
  static LRESULT LogProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    Log().push_back({AWnd, AMsg, AWParam, ALParam});
    LRESULT result = 0;
    if (Handler() && Handler()(AWnd, AMsg, AWParam, ALParam, result)) return result;
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }

protected:
  void SetUp() override {
    kx::win::UseManualClock();
    kx::display::UseHeadlessDisplay(1920, 1080);
    Log().clear();
    Handler() = nullptr;
    static bool registered = [] {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.style = CS_DBLCLKS;
      cls.lpfnWndProc = LogProc;
      cls.cbWndExtra = 16;
      cls.lpszClassName = u"LogWindow";
      WNDCLASSEXW plain = cls;
      plain.style = 0;
      plain.lpszClassName = u"PlainLogWindow";
      return RegisterClassExW(&cls) != 0 && RegisterClassExW(&plain) != 0;
    }();
    ASSERT_TRUE(registered);
    InjectMouseAway();
  }

  void TearDown() override {
    Handler() = nullptr;
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM p) {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND h : windows) DestroyWindow(h);
    ReleaseCapture();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    kx::win::UseRealClock();
  }

  // The pointer leaves for a corner no test uses. What the move queues is dropped: its mouse
  // messages, and the WM_NULL told to the thread it leaves when it was over the windows of the
  // test before.
  static void InjectMouseAway() {
    kx::win::InjectMouseMove(POINT{1900, 1060});
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static HWND Create(DWORD AStyle, int X, int Y, int W, int H, HWND AParent = nullptr, DWORD AExStyle = 0,
                     const char16_t* AClass = u"LogWindow", int AId = 0) {
    return CreateWindowExW(AExStyle, AClass, u"test", AStyle, X, Y, W, H, AParent,
                           reinterpret_cast<HMENU>(static_cast<std::intptr_t>(AId)), nullptr, nullptr);
  }

  // Handles every queued message without waiting; answers how many.
  static int Pump() {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      ++count;
    }
    return count;
  }

  // The messages one window received (all windows with a null handle), keeping only AOnly when given.
  static std::vector<UINT> Messages(HWND AWnd, std::vector<UINT> AOnly = {}) {
    std::vector<UINT> list;
    for (auto& l : Log())
      if ((!AWnd || l.Hwnd == AWnd) && (AOnly.empty() || std::count(AOnly.begin(), AOnly.end(), l.Msg)))
        list.push_back(l.Msg);
    return list;
  }
  static std::vector<std::pair<HWND, UINT>> Events(std::vector<UINT> AOnly) {
    std::vector<std::pair<HWND, UINT>> list;
    for (auto& l : Log())
      if (std::count(AOnly.begin(), AOnly.end(), l.Msg)) list.emplace_back(l.Hwnd, l.Msg);
    return list;
  }
  static const Logged* Last(HWND AWnd, UINT AMsg) {
    for (auto it = Log().rbegin(); it != Log().rend(); ++it)
      if (it->Hwnd == AWnd && it->Msg == AMsg) return &*it;
    return nullptr;
  }
};
