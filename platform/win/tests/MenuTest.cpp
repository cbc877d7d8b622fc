/*
 * Runs real pop-up menus to their end by feeding them scripted input from inside their own modal
 * loop. A tracking call does not return until its menu closes, so a test first fills Idle() with
 * steps and then tracks; the handler set in SetUp runs the steps while the call is in progress.
 * The queue outlives each test, which is why SetUp empties it. The last test opens no menu and
 * queries item data directly.
 */
#include "platform/win/tests/WinTestSupport.h"

namespace {

class MenuTest : public WinTest {
protected:
  // Static, so that the handler, a lambda that captures nothing, can reach the queue.
  static std::vector<std::function<void()>>& Idle() {
    static std::vector<std::function<void()>> steps;
    return steps;
  }
  // Each time the menu loop goes idle the next scripted input arrives.
  void SetUp() override {
    WinTest::SetUp();
    Idle().clear();
    Handler() = [](HWND, UINT AMsg, WPARAM, LPARAM, LRESULT&) {
      // Once the queue is empty no more input arrives, so the last step of a script has to close
      // the menu.
      if (AMsg == WM_ENTERIDLE && !Idle().empty()) {
        // The step is copied and removed before it runs, so an idle message raised meanwhile finds
        // the next step instead of repeating this one.
        auto step = Idle().front();
        Idle().erase(Idle().begin());
        step();
      }
      return false;
    };
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // By position: 0 is 101, 1 the grayed 102, 2 the separator, 3 the submenu holding 201, 4 the
  // checked 104. DestroyMenu on the result also destroys the submenu.
  static HMENU Sample() {
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 201, u"&Inner");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 101, u"&Open\tCtrl+O");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 102, u"&Gray");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 104, u"&Last");
    return menu;
  }
};

} // namespace

TEST_F(MenuTest, KeysNavigateSkippingSeparatorsAndIntoSubMenus) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HMENU menu = Sample();
  Idle() = {[] {
    // Down reaches position 0, then the grayed 1, then 3; Right enters the submenu and Return
    // picks 201.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN); // past the separator to "More"
    Key(VK_RIGHT);
    Key(VK_RETURN);
  }};
  Log().clear();
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner, nullptr), 201);
  auto seen = Messages(owner, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP});
  // WM_INITMENUPOPUP comes twice, for the menu and for its submenu, while WM_INITMENU comes once
  // for the whole run.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_INITMENUPOPUP,
                                     WM_EXITMENULOOP}));
  EXPECT_TRUE(Last(owner, WM_MENUSELECT));
  // A mnemonic chooses at once; without TPM_RETURNCMD the command is posted.
  Idle() = {[] { kx::win::InjectText(u"l"); }};
  Log().clear();
  EXPECT_TRUE(TrackPopupMenu(menu, 0, 150, 150, 0, owner, nullptr));
  Pump();
  const Logged* command = Last(owner, WM_COMMAND);
  ASSERT_TRUE(command);
  EXPECT_EQ(LOWORD(command->WParam), 104);
  Idle() = {[] { Key(VK_ESCAPE); }};
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner, nullptr), 0);
  DestroyMenu(menu);
}

TEST_F(MenuTest, TheMouseChoosesAndAClickOutsideCloses) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HMENU menu = Sample();
  RECT item{};
  Idle() = {[&] {
              // Measured within the step because the menu has a place on the screen only while it
              // is tracked.
              GetMenuItemRect(owner, menu, 0, &item);
              kx::win::InjectMouseMove(POINT{item.left + 5, item.top + 3});
            },
            [&] { kx::win::InjectClick(POINT{item.left + 5, item.top + 3}); }};
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner, nullptr), 101);
  EXPECT_EQ(item.left, 153); // inside the three-pixel border
  // A grayed item cannot be chosen; a click outside ends the menu with nothing.
  Idle() = {[&] {
              GetMenuItemRect(owner, menu, 1, &item);
              // This click leaves the menu open, so a second step is needed to end it.
              kx::win::InjectClick(POINT{item.left + 5, item.top + 3});
            },
            [] { kx::win::InjectClick(POINT{1000, 900}); }};
  EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 150, 150, owner, nullptr), 0);
  // Holds whether the menu window is gone or merely hidden, since a null handle is not visible
  // either.
  EXPECT_FALSE(IsWindowVisible(FindWindowW(u"#32768", nullptr)));
  DestroyMenu(menu);
}

TEST_F(MenuTest, ItemInformationAndStates) {
  HMENU menu = Sample();
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 3), 0), 201u);
  EXPECT_EQ(GetMenuState(menu, 104, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // CheckMenuItem and EnableMenuItem return the state before the change, hence MF_CHECKED and
  // MF_GRAYED here.
  EXPECT_EQ(CheckMenuItem(menu, 104, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(EnableMenuItem(menu, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
  EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND), -1);
  MENUITEMINFOW info{};
  info.cbSize = kMenuItemInfoSize32;
  info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE;
  WCHAR text[32];
  info.dwTypeData = text;
  info.cch = 32;
  ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
  EXPECT_EQ(String(text), u"&Open\tCtrl+O");
  EXPECT_EQ(info.wID, 101u);
  info.cbSize = 20;
  EXPECT_FALSE(GetMenuItemInfoW(menu, 0, TRUE, &info));
  EXPECT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  // The system's window-menu template and a window's system menu enabled by its style.
  HMENU bar = LoadMenuW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(16));
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 7);
  DestroyMenu(bar);
  HWND hwnd = Create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
  HMENU system = GetSystemMenu(hwnd, FALSE);
  // The window is neither maximized nor minimized, so there is nothing to restore, but it can be
  // sized.
  EXPECT_TRUE(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_FALSE(GetMenuState(system, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_EQ(GetMenuDefaultItem(system, FALSE, 0), static_cast<UINT>(SC_CLOSE));
  DestroyMenu(menu);
}
