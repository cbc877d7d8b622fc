#include <gtest/gtest.h>

#include <optional>

#include "skins/tests/SkinFormTestSupport.h"

using namespace skin_form_test;

namespace {

POINT screen_point(TestFormController* AController, const TPoint& AWindowPoint) {
  RECT r;
  GetWindowRect(AController->GetHandle(), &r);
  return POINT{r.left + AWindowPoint.X, r.top + AWindowPoint.Y};
}

TPoint button_centre(TestFormController* AController, TqxSkinFormIcon AIcon) {
  return AController->GetViewInfo()->GetIconInfoList()->Find(AIcon)->FHitBounds.CenterPoint();
}

// The box of the window's region, empty when it has none.
TRect window_region_box(HWND AWnd) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  if (GetWindowRgn(AWnd, region) != ERROR) GetRgnBox(region, &box);
  DeleteObject(region);
  return TRect(box);
}

} // namespace

class SkinFormControllerTest : public SkinFormTest {
protected:
  void SetUp() override {
    SkinFormTest::SetUp();
    Commands().clear();
    Idle().clear();
    Scrolls().clear();
  }
  static std::vector<WPARAM>& Commands() {
    static std::vector<WPARAM> commands;
    return commands;
  }
  static std::vector<WORD>& Scrolls() {
    static std::vector<WORD> codes;
    return codes;
  }
  static std::vector<std::function<void()>>& Idle() {
    static std::vector<std::function<void()>> steps;
    return steps;
  }
  // Logs system commands and answers them itself unless they close; scripted input runs while a
  // menu waits.
  static LRESULT LoggingProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_SYSCOMMAND) {
      Commands().push_back(AWParam & 0xFFF0);
      if ((AWParam & 0xFFF0) != SC_CLOSE) return 0;
    }
    if (AMsg == WM_VSCROLL) Scrolls().push_back(LOWORD(AWParam));
    if (AMsg == WM_ENTERIDLE && !Idle().empty()) {
      auto step = Idle().front();
      Idle().erase(Idle().begin());
      step();
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  TestFormController* CreateLogged(DWORD AStyle = kOverlapped, DWORD AExStyle = 0) {
    static const bool registered = [] {
      WNDCLASSEXW cls{};
      cls.cbSize = sizeof cls;
      cls.lpfnWndProc = LoggingProc;
      cls.lpszClassName = u"SkinFrameLogged";
      return RegisterClassExW(&cls) != 0;
    }();
    EXPECT_TRUE(registered);
    HWND wnd = CreateWindowExW(AExStyle, u"SkinFrameLogged", u"Logged", AStyle, 100, 100, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    Windows.push_back(wnd);
    auto* controller = NewObject<TestFormController>(wnd);
    Controllers.push_back(controller);
    controller->RefreshControllerAndUpdate();
    Pump();
    return controller;
  }
  static void Click(POINT P, UINT AButton = VK_LBUTTON) {
    kx::win::InjectMouseMove(P);
    Pump();
    kx::win::InjectMouseButton(AButton, true);
    Pump();
    kx::win::InjectMouseButton(AButton, false);
    Pump();
  }
  static void RightClick(POINT P) { Click(P, VK_RBUTTON); }
};

TEST_F(SkinFormControllerTest, ACloseClickSendsCloseAndADisabledCloseSwallowsIt) {
  TestFormController* window = CreateLogged(kOverlapped & ~WS_VISIBLE);
  ShowWindow(window->GetHandle(), SW_SHOWNORMAL);
  Pump();
  ASSERT_TRUE(window->GetIsHooked());
  POINT close = screen_point(window, button_centre(window, sfiClose));
  EnableMenuItem(GetSystemMenu(window->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  Click(close);
  EXPECT_TRUE(Commands().empty());
  // Pressed on the button and released elsewhere: nothing.
  EnableMenuItem(GetSystemMenu(window->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(screen_point(window, TPoint(150, 10)));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_TRUE(Commands().empty());
  // The maximize button maximizes; the close button closes.
  Click(screen_point(window, button_centre(window, sfiMaximize)));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_MAXIMIZE});
  Click(close);
  EXPECT_EQ(Commands(), (std::vector<WPARAM>{SC_MAXIMIZE, SC_CLOSE}));
}

// A press on a button let go off the window is over: a later release on the button, from a
// press elsewhere, clicks nothing.
TEST_F(SkinFormControllerTest, APressLetGoOffTheWindowLeavesNoButtonPressed) {
  TestFormController* window = CreateLogged();
  POINT close = screen_point(window, button_centre(window, sfiClose));
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(POINT{20, 20});
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  kx::win::InjectMouseMove(screen_point(window, TPoint(150, 100)));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(window->GetViewInfo()->GetIconInfoList()->Find(sfiClose)->FState, esHot);
  Click(close);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(SkinFormControllerTest, HitTestingAnswersTheSkinAndLeavesTheMenuButtonToTheSystem) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  auto hit = [wnd](POINT P) { return SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y)); };
  EXPECT_EQ(hit(screen_point(window, button_centre(window, sfiClose))), HTCLOSE);
  EXPECT_EQ(hit(screen_point(window, TPoint(150, 10))), HTCAPTION);
  EXPECT_EQ(hit(screen_point(window, TPoint(0, 100))), HTLEFT);
  for (TPoint p : {button_centre(window, sfiMenu), TPoint(150, 100)}) {
    POINT s = screen_point(window, p);
    EXPECT_EQ(hit(s), DefWindowProcW(wnd, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y))) << p.X << "," << p.Y;
  }
}

TEST_F(SkinFormControllerTest, ACaptionRightClickShowsTheSystemMenuAtThePoint) {
  TestFormController* window = CreateLogged();
  POINT caption = screen_point(window, TPoint(150, 10));
  RECT shown{};
  Idle() = {[&] {
    GetWindowRect(FindWindowW(u"#32768", nullptr), &shown);
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
  }};
  RightClick(caption);
  EXPECT_EQ(POINT({shown.left, shown.top}), caption);
  Pump();
  // The cancelled menu posts command 0.
  EXPECT_EQ(Commands(), std::vector<WPARAM>{0});
  // The client area shows none.
  Commands().clear();
  POINT client = screen_point(window, TPoint(150, 100));
  bool menu = false;
  Idle() = {[&] {
    menu = true;
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
  }};
  RightClick(client);
  EXPECT_FALSE(menu);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(SkinFormControllerTest, AMaximizedWindowsRegionIsItsMonitorAndRestoringGivesItsRectangle) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  auto region_box = [wnd] { return window_region_box(wnd); };
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
  ShowWindow(wnd, SW_MAXIMIZE);
  Pump();
  RECT r;
  GetWindowRect(wnd, &r);
  ASSERT_LT(r.left, 0);
  TRect monitor(0, 0, 1920, 1080);
  monitor.Offset(-r.left, -r.top);
  EXPECT_EQ(region_box(), monitor);
  ShowWindow(wnd, SW_RESTORE);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
}

// The region is set again only when the frame's bounds change; a refresh keeps the skin's frame.
TEST_F(SkinFormControllerTest, TheRegionFollowsTheSizeThroughMovesResizesAndRefreshes) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  auto region_box = [wnd] { return window_region_box(wnd); };
  auto client = [wnd] {
    RECT r;
    GetClientRect(wnd, &r);
    return TRect(r);
  };
  const TRect skinned_client = client();
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(wnd, nullptr, 160, 140, 0, 0, flags | SWP_NOSIZE);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
  EXPECT_EQ(client(), skinned_client);
  SetWindowPos(wnd, nullptr, 0, 0, 340, 260, flags | SWP_NOMOVE);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 340, 260));
  EXPECT_EQ(client(), TRect(0, 0, skinned_client.Right + 40, skinned_client.Bottom + 60));
  window->RefreshControllerAndUpdate();
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 340, 260));
  EXPECT_EQ(client(), TRect(0, 0, skinned_client.Right + 40, skinned_client.Bottom + 60));
  SetWindowPos(wnd, nullptr, 0, 0, 300, 200, flags | SWP_NOMOVE);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
  EXPECT_EQ(client(), skinned_client);
}

// A window shown but not yet painted leaves its frame to the coming WM_NCPAINT: a caption set
// meanwhile shows once it paints, and one set after that shows at once.
TEST_F(SkinFormControllerTest, ACaptionSetBeforeAndAfterTheFirstPaintShowsAsOnAFreshWindow) {
  TestFormController* changed = Create(WS_OVERLAPPEDWINDOW, 0, 300, 200, u"Before");
  TestFormController* fresh = Create(WS_OVERLAPPEDWINDOW, 0, 300, 200, u"After");
  HWND a = changed->GetHandle(), b = fresh->GetHandle();
  SetWindowPos(b, nullptr, 500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  auto differences = [a, b] {
    auto left = kx::win::CaptureWindow(a), right = kx::win::CaptureWindow(b);
    if (!left || !right || left->Width() != right->Width() || left->Height() != right->Height())
      return -1;
    int count = 0;
    for (int y = 0; y < left->Height(); ++y)
      for (int x = 0; x < left->Width(); ++x)
        if ((left->Pixel(x, y) & 0xFFFFFF) != (right->Pixel(x, y) & 0xFFFFFF)) ++count;
    return count;
  };
  ShowWindow(a, SW_SHOWNA);
  SetWindowTextW(a, u"After");
  ShowWindow(b, SW_SHOWNA);
  Pump();
  EXPECT_EQ(differences(), 0);
  SetWindowTextW(a, u"Later");
  SetWindowTextW(b, u"Later");
  EXPECT_EQ(differences(), 0);
  SetWindowTextW(b, u"Other");
  EXPECT_GT(differences(), 0);
}

TEST_F(SkinFormControllerTest, AnUnskinnedWindowPassesEverythingThroughAndHasNoRegion) {
  TestFormController::Painter = nullptr;
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  EXPECT_FALSE(window->UseSkin());
  EXPECT_FALSE(window->GetIsHooked());
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wnd, region), ERROR);
  DeleteObject(region);
  RECT client;
  GetClientRect(wnd, &client);
  EXPECT_EQ(client, (RECT{0, 0, 292, 173}));
}

TEST_F(SkinFormControllerTest, AThemedWindowGetsTheSkinsFrameThickness) {
  std::optional<ActiveTheme> theme(std::in_place);
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  TRect widths;
  window->GetViewInfo()->GetNonClientWidths(widths);
  RECT client;
  GetClientRect(wnd, &client);
  theme.reset();
  EXPECT_EQ(widths.Left, 4);
  EXPECT_EQ(client, (RECT{0, 0, 300 - 8, 200 - widths.Top - 4}));
}

// The window and its controller go inside default processing of the close command.
TEST_F(SkinFormControllerTest, ACloseThatDestroysTheWindowTouchesNoFreedController) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  POINT close = screen_point(window, button_centre(window, sfiClose));
  // What the engine does at WM_DESTROY: the controller goes with its window.
  Controllers.erase(std::find(Controllers.begin(), Controllers.end(), window));
  static TestFormController* dying;
  dying = window;
  HHOOK hook = SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int ACode, WPARAM AW, LPARAM AL) -> LRESULT {
        auto* message = reinterpret_cast<CWPSTRUCT*>(AL);
        if (message->message == WM_DESTROY && dying) {
          TObject::Free(dying);
          dying = nullptr;
        }
        return CallNextHookEx(nullptr, ACode, AW, AL);
      },
      nullptr, GetCurrentThreadId());
  Click(close);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(dying, nullptr);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(SkinFormControllerTest, ActivationRedrawsTheFrameWithoutTheSystemsOwn) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  TqxSkinFormNonClientAreaInfo& info = *window->GetViewInfo();
  ASSERT_TRUE(info.FActive);
  // A click on another window takes the activation, a click on this one brings it back.
  HWND other = CreateWindowExW(0, u"SkinFrameLogged", u"Other", kOverlapped, 500, 100, 200, 150, nullptr,
                               nullptr, nullptr, nullptr);
  Windows.push_back(other);
  Pump();
  Click(POINT{600, 200});
  EXPECT_FALSE(info.FActive);
  EXPECT_EQ(info.GetIconInfoList()->Find(sfiClose)->FState, esActiveDisabled);
  Click(screen_point(window, TPoint(150, 100)));
  EXPECT_TRUE(info.FActive);
  EXPECT_EQ(info.GetIconInfoList()->Find(sfiClose)->FState, esNormal);
  // The system draws nothing of its own: the message is answered without it.
  EXPECT_EQ(SendMessageW(wnd, WM_NCACTIVATE, FALSE, 0), 1);
  EXPECT_FALSE(info.FActive);
  EXPECT_EQ(info.GetIconInfoList()->Find(sfiClose)->FState, esActiveDisabled);
  EXPECT_EQ(SendMessageW(wnd, WM_NCACTIVATE, TRUE, 0), 1);
  EXPECT_TRUE(info.FActive);
  EXPECT_EQ(info.GetIconInfoList()->Find(sfiClose)->FState, esNormal);
}

TEST_F(SkinFormControllerTest, OpeningTheSystemMenuRebuildsItFromTheLibrarysTemplate) {
  TestFormController* window = CreateLogged();
  HWND wnd = window->GetHandle();
  // Looked at while the menu is open: closing it gives the window its own menu back.
  bool opened = false, visible = false, restorable = true, maximizable = false;
  HBITMAP closeBitmap = nullptr;
  Idle() = {[&] {
    opened = true;
    HMENU menu = GetSystemMenu(wnd, FALSE);
    visible = GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    if (GetMenuItemInfoW(menu, SC_CLOSE, FALSE, &item)) closeBitmap = item.hbmpItem;
    restorable = !(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    maximizable = !(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
  }};
  RightClick(screen_point(window, TPoint(150, 10)));
  ASSERT_TRUE(opened) << "a right click on the caption opens the system menu";
  EXPECT_TRUE(visible);
  EXPECT_EQ(closeBitmap, HBMMENU_POPUP_CLOSE);
  EXPECT_FALSE(restorable) << "a restored window cannot be restored";
  EXPECT_TRUE(maximizable);
}

// A program may change its window while the user has the system menu open from the keyboard, as
// a caption that shows progress does: the window shows the change at once, not only once the menu
// is closed.
TEST_F(SkinFormControllerTest, AWindowShowsWhatChangesWhileItsSystemMenuIsOpenFromTheKeyboard) {
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = [](HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) -> LRESULT {
      if (AMsg == WM_ENTERIDLE && !Idle().empty()) {
        auto step = Idle().front();
        Idle().erase(Idle().begin());
        step();
      }
      return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    };
    cls.lpszClassName = u"SkinFrameMenuKeys";
    return RegisterClassExW(&cls) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND wnd = CreateWindowExW(0, u"SkinFrameMenuKeys", u"Frame", kOverlapped, 100, 100, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  Windows.push_back(wnd);
  auto* window = NewObject<TestFormController>(wnd);
  Controllers.push_back(window);
  window->RefreshControllerAndUpdate();
  SetForegroundWindow(wnd);
  SetFocus(wnd);
  Pump();
  const TRect caption = window->GetViewInfo()->FBorderBounds[1];
  auto differing = [&caption](const kx::gdi::Surface& A, const kx::gdi::Surface& B) {
    int count = 0;
    for (int y = caption.Top; y < caption.Bottom; ++y)
      for (int x = caption.Left; x < caption.Right; ++x)
        if (A.Pixel(x, y) != B.Pixel(x, y)) ++count;
    return count;
  };
  auto before = kx::win::CaptureWindow(wnd);
  ASSERT_TRUE(before);
  std::unique_ptr<kx::gdi::Surface> during;
  Idle() = {[&] {
    SetWindowTextW(wnd, u"Uploading 42%");
    during = kx::win::CaptureWindow(wnd);
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
  }};
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_SPACE, true);
  kx::win::InjectKey(VK_SPACE, false);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  ASSERT_TRUE(during) << "the system menu opened";
  auto after = kx::win::CaptureWindow(wnd);
  ASSERT_TRUE(after);
  ASSERT_GT(differing(*before, *after), 0) << "the new caption shows";
  EXPECT_EQ(differing(*during, *after), 0);
}

// A standard scroll bar ends its drag when another window takes the capture; the next press on
// the frame then does what it always does.
TEST_F(SkinFormControllerTest, ALostCaptureEndsAThumbDrag) {
  TestFormController* window = CreateLogged(kOverlapped | WS_VSCROLL);
  HWND wnd = window->GetHandle();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(wnd, SB_VERT, &info, TRUE);
  window->RefreshControllerAndUpdate();
  Pump();
  TqxSkinFormScrollBarsController* bars = window->GetScrollBarsController();
  const TRect thumb = bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetBounds();
  ASSERT_FALSE(thumb.IsEmpty());
  const POINT p = screen_point(window, thumb.CenterPoint());
  kx::win::InjectMouseMove(p);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(bars->GetIsTracking());
  kx::win::InjectMouseMove(POINT{p.x, p.y + 20});
  Pump();
  const int dragged = GetScrollPos(wnd, SB_VERT);
  EXPECT_GT(dragged, 0);

  HWND other = CreateWindowExW(0, u"SkinFrameLogged", u"Other", WS_POPUP, 600, 600, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  Windows.push_back(other);
  SetCapture(other);
  ASSERT_FALSE(bars->GetScrolling());
  EXPECT_FALSE(bars->GetIsTracking());
  EXPECT_EQ(Scrolls(), (std::vector<WORD>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(GetCapture(), other);
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  ReleaseCapture();
  Click(screen_point(window, button_centre(window, sfiMinimize)));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_EQ(Scrolls().size(), 2u);
}
