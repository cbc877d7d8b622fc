/*
 * Gives control tests a fixture that sends real input and reads state back through messages. SetUp
 * creates the parent first, because every control becomes its child and reports to it. The input
 * helpers inject an event and then pump, so its effects can be checked as soon as they return.
 */
#pragma once
// A visible parent window logging its children's notifications, and helpers to click and type
// into controls through injected input.

#include <string>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/display.h"
#include "platform/win/tests/WinTestSupport.h"
#include "testing/ReferenceImage.h"

class ControlTest : public WinTest {
protected:
  HWND Parent = nullptr;

  void SetUp() override {
    WinTest::SetUp();
    Parent = Create(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    Pump();
  }

  HWND Control(const char16_t* AClass, DWORD AStyle, int X, int Y, int W, int H, const char16_t* AText = u"",
                int AId = 7, DWORD AExStyle = 0) {
    // For a child window the menu parameter carries the control's id, hence the cast of AId.
    HWND h = CreateWindowExW(AExStyle, AClass, AText, WS_CHILD | WS_VISIBLE | AStyle, X, Y, W, H, Parent,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(AId)), nullptr, nullptr);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    Pump();
    return h;
  }

  static POINT OnScreen(HWND AWnd, int X, int Y) {
    // Injected clicks take screen coordinates, while tests give positions inside the control.
    POINT p{X, Y};
    ClientToScreen(AWnd, &p);
    return p;
  }
  static void Click(HWND AWnd, int X, int Y) {
    kx::win::InjectClick(OnScreen(AWnd, X, Y));
    Pump();
  }
  static void Key(UINT AKey, bool AShift = false, bool ACtrl = false) {
    // Modifiers go down before the key and come up after it, so both its press and its release see
    // them held.
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, true);
    if (AShift) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AShift) kx::win::InjectKey(VK_SHIFT, false);
    if (ACtrl) kx::win::InjectKey(VK_CONTROL, false);
    Pump();
  }
  static void Type(const char16_t* AText) {
    kx::win::InjectText(AText);
    Pump();
  }
  static String Text(HWND AWnd) {
    wchar_t unused = 0;
    (void)unused;
    int n = GetWindowTextLengthW(AWnd);
    // One unit more than the text, for the terminator GetWindowTextW writes; it is cut off again
    // below.
    String s(static_cast<std::size_t>(n) + 1, u'\0');
    GetWindowTextW(AWnd, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(n));
    return s;
  }
  static std::pair<int, int> Sel(HWND AWnd) {
    DWORD a = 0, b = 0;
    SendMessageW(AWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  // The notification codes the parent got through WM_COMMAND from AControl.
  std::vector<WORD> Commands(HWND AControl) {
    // Codes keep the order of the log, which tests rely on to compare sequences; clearing Log()
    // starts a new one.
    std::vector<WORD> codes;
    for (auto& l : Log())
      if (l.Hwnd == Parent && l.Msg == WM_COMMAND && reinterpret_cast<HWND>(l.LParam) == AControl)
        codes.push_back(HIWORD(l.WParam));
    return codes;
  }
  void ExpectLooksLike(HWND AWnd, const char* AName) {
    Pump();
    kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(AWnd), AName, kx::testing::kAntiAliasedText);
  }
};
