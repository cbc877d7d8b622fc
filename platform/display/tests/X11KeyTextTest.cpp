// Keys that carry the desktop input method's characters, through the window system alone: the
// key-down's WM_CHAR messages are those characters, not the US layout's.

#include <gtest/gtest.h>

#include "platform/display/headless.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Each case injects a key-down and a key-up, and the messages that reach the window must match the
// case's list in content and order. A peek, translate and dispatch loop carries the input to
// key_proc, which appends to g_keys. That list is shared by all cases, so it is cleared before
// each injection.
std::vector<std::pair<UINT, WPARAM>> g_keys;

// Key-ups are not recorded, so no expected list names one. WM_SYSCHAR is recorded although no case
// expects it: a character arriving in that form fails the comparison.
LRESULT key_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_KEYDOWN || AMsg == WM_CHAR || AMsg == WM_SYSCHAR) g_keys.emplace_back(AMsg, AWParam);
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

struct TextCase {
  const char* What;
  UINT Vk;
  const char16_t* Text; // null: a plain key
  std::vector<std::pair<UINT, WPARAM>> Expected;
};

TEST(X11KeyText, KeyDownsCarryTheInputMethodsCharacters) {
  kx::win::UseManualClock();
  kx::display::UseHeadlessDisplay(400, 300);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = key_proc;
  cls.lpszClassName = u"KxKeyText";
  RegisterClassExW(&cls);
  HWND hwnd = CreateWindowExW(0, u"KxKeyText", u"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ShowWindow(hwnd, SW_SHOWNORMAL);

  const TextCase cases[] = {
      {"a national letter on a letter key", 'Q', u"\u00E9", {{WM_KEYDOWN, 'Q'}, {WM_CHAR, 0xE9}}},
      {"a key without characters", VK_LEFT, u"", {{WM_KEYDOWN, VK_LEFT}}},
      {"committed text of several characters",
       0xE7,
       u"\u4E2D\u6587",
       {{WM_KEYDOWN, 0xE7}, {WM_CHAR, 0x4E2D}, {WM_CHAR, 0x6587}}},
      {"a plain key still follows the US layout", 'B', nullptr, {{WM_KEYDOWN, 'B'}, {WM_CHAR, u'b'}}},
  };
  for (const auto& c : cases) {
    g_keys.clear();
    // An empty text is not null: VK_LEFT goes through InjectKeyWithText and must yield no WM_CHAR.
    if (c.Text)
      kx::win::InjectKeyWithText(c.Vk, true, c.Text);
    else
      kx::win::InjectKey(c.Vk, true);
    kx::win::InjectKey(c.Vk, false);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Translation adds the WM_CHAR messages, which later turns of this loop fetch.
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    EXPECT_EQ(g_keys, c.Expected) << c.What;
  }
  DestroyWindow(hwnd);
  kx::win::UseRealClock();
}

} // namespace
