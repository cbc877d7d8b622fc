#include "platform/win/display.h"
#include "platform/win/tests/WinTestSupport.h"

using FocusTest = WinTest;

TEST_F(FocusTest, ActivationMovesBetweenTwoTopLevelWindows) {
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 100, 100);
  Pump();
  HWND edit = Create(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, a);
  SetFocus(edit);
  EXPECT_EQ(GetActiveWindow(), a);
  Log().clear();
  EXPECT_EQ(SetActiveWindow(b), a);
  std::vector<std::pair<HWND, UINT>> expected{{a, WM_NCACTIVATE}, {a, WM_ACTIVATE},     {b, WM_NCACTIVATE},
                                              {b, WM_ACTIVATE},   {edit, WM_KILLFOCUS}, {b, WM_SETFOCUS}};
  EXPECT_EQ(Events({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATEAPP}), expected);
  EXPECT_EQ(Last(a, WM_ACTIVATE)->WParam, static_cast<WPARAM>(WA_INACTIVE));
  EXPECT_EQ(reinterpret_cast<HWND>(Last(a, WM_ACTIVATE)->LParam), b);
  EXPECT_EQ(reinterpret_cast<HWND>(Last(b, WM_ACTIVATE)->LParam), a);
  EXPECT_EQ(reinterpret_cast<HWND>(Last(edit, WM_KILLFOCUS)->WParam), b);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetForegroundWindow(), b);
  // Focusing a child of the inactive window activates that window first.
  SetFocus(edit);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), edit);
  // Hiding the focused child gives the focus to its parent.
  ShowWindow(edit, SW_HIDE);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(FocusTest, ADisabledOwnerIsSkippedWhileItsModalPopupIsUp) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
  HWND other = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 100, 100);
  HWND field = Create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, owner);
  SetFocus(field);
  // A modal pop-up disables its owner and takes the activation.
  HWND dialog = Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 100, owner);
  EnableWindow(owner, FALSE);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_FALSE(IsWindowEnabled(owner));
  EXPECT_EQ(SetFocus(field), nullptr); // inside a disabled window
  EXPECT_EQ(SetActiveWindow(owner), nullptr);
  EXPECT_EQ(GetActiveWindow(), dialog);
  // Clicking the owner does not activate it: the pop-up comes back instead.
  SetActiveWindow(other);
  kx::win::InjectClick(POINT{250, 250});
  Pump();
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_FALSE(Last(owner, WM_LBUTTONDOWN));
  // A minimized pop-up is restored as it comes back.
  ShowWindow(dialog, SW_MINIMIZE);
  SetActiveWindow(other);
  kx::win::InjectClick(POINT{250, 250});
  Pump();
  EXPECT_FALSE(IsIconic(dialog));
  EXPECT_EQ(GetActiveWindow(), dialog);
  // Closing the pop-up after enabling the owner gives the activation back to the owner.
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), owner);
  // A window and its modal pop-up owned together by a hidden one, as a program's forms are by its
  // application window: the hidden owner knows the pop-up.
  HWND application = Create(WS_POPUP, 0, 0, 0, 0);
  HWND main = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 0, 300, 300, application);
  HWND settings = Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 650, 50, 100, 100, application);
  EnableWindow(main, FALSE);
  ShowWindow(settings, SW_MINIMIZE);
  SetActiveWindow(other);
  kx::win::InjectClick(POINT{850, 250});
  Pump();
  EXPECT_FALSE(IsIconic(settings));
  EXPECT_EQ(GetActiveWindow(), settings);
}

TEST_F(FocusTest, TheApplicationIsToldWhenAnotherOneIsActivated) {
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  Pump();
  Log().clear();
  kx::win::DisplayActivated(nullptr);
  // Every top-level window of the thread hears of it, in z-order.
  std::vector<std::pair<HWND, UINT>> expected{
      {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_ACTIVATEAPP}, {a, WM_ACTIVATEAPP}, {a, WM_KILLFOCUS}};
  EXPECT_EQ(Events({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}), expected);
  EXPECT_EQ(Last(a, WM_ACTIVATEAPP)->WParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  Log().clear();
  kx::win::DisplayActivated(a);
  EXPECT_EQ(Last(a, WM_ACTIVATEAPP)->WParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetFocus(), a);
}

// A window that hides itself as another application takes the activation (a pop-up closing)
// hands the activation to none of the application's other windows.
TEST_F(FocusTest, AWindowHiddenWhileAnotherApplicationIsActivatedActivatesNoOther) {
  HWND main = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND popup = Create(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, main, WS_EX_TOPMOST);
  Pump();
  ASSERT_EQ(GetActiveWindow(), popup);
  Handler() = [popup](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM, LRESULT&) {
    if (AWnd == popup && AMsg == WM_ACTIVATE && LOWORD(AWParam) == WA_INACTIVE) ShowWindow(popup, SW_HIDE);
    return false;
  };
  Log().clear();
  kx::win::DisplayActivated(nullptr);
  EXPECT_EQ(Messages(main, {WM_NCACTIVATE, WM_ACTIVATE}), std::vector<UINT>{});
  EXPECT_EQ(Last(main, WM_ACTIVATEAPP)->WParam, static_cast<WPARAM>(FALSE));
  EXPECT_FALSE(IsWindowVisible(popup));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // Coming back, the application's next window is activated.
  Handler() = nullptr;
  kx::win::DisplayActivated(main);
  EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(FocusTest, DestroyingTheActiveWindowActivatesTheNextOne) {
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  HWND tool = Create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  HWND disabled = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_DISABLED, 0, 0, 100, 100);
  HWND b = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  ASSERT_EQ(GetActiveWindow(), b);
  DestroyWindow(b);
  EXPECT_EQ(GetActiveWindow(), a); // the disabled window and the tool window are skipped
  (void)tool;
  (void)disabled;
}

TEST_F(FocusTest, AChildWindowOnTheDesktopShowsAndTakesClicksButIsNeverActivated) {
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  Pump();
  ASSERT_EQ(GetActiveWindow(), a);
  HWND floating = Create(WS_CHILD, 200, 200, 50, 50, a);
  SetParent(floating, nullptr);
  ShowWindow(floating, SW_SHOW);
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(SetActiveWindow(floating), nullptr);
  kx::win::InjectClick({210, 210});
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_NE(Last(floating, WM_LBUTTONDOWN), nullptr);
}
