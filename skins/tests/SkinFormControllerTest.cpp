// A form's skinned frame as the operator uses it: the caption buttons, hit testing, the system
// menu, the window region through moves and sizes, activation and the frame's scroll bar, on real
// forms framed by the skin controller.

#include <gtest/gtest.h>

#include <optional>

#include "skins/tests/SkinFormTestSupport.h"
#include "skins/tests/SkinnedFormTestSupport.h"

using namespace skinned_form_test;

KX_CLASS_INFO(skinned_form_test::TLoggedForm) {}

namespace {

// The box of the window's region, empty when it has none.
TRect window_region_box(HWND AWnd) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  RECT box{};
  if (GetWindowRgn(AWnd, region) != ERROR) GetRgnBox(region, &box);
  DeleteObject(region);
  return TRect(box);
}

class SkinFormControllerTest : public SkinnedFormTest {
protected:
  // The form's skinned frame controller, calculated.
  static TqxSkinCustomFormController* Framed(TLoggedForm* AForm) {
    TqxSkinCustomFormController* controller = FormControllerOf(AForm);
    EXPECT_TRUE(controller && controller->UseSkin());
    return controller;
  }
  // The screen point at the centre of a caption button.
  static POINT Button(TLoggedForm* AForm, TqxSkinFormIcon AIcon) {
    return ScreenPoint(AForm, Framed(AForm)->GetIconsInfo()->Find(AIcon)->FHitBounds.CenterPoint());
  }
  static void RightClick(POINT P) { Click(P, VK_RBUTTON); }
  static void Escape() { Key(VK_ESCAPE); }
};

} // namespace

TEST_F(SkinFormControllerTest, ACloseClickSendsCloseAndADisabledCloseSwallowsIt) {
  TLoggedForm* form = NewForm(0, false);
  form->Show();
  Pump();
  ASSERT_TRUE(Framed(form)->GetIsHooked());
  POINT close = Button(form, sfiClose);
  EnableMenuItem(GetSystemMenu(form->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  Click(close);
  EXPECT_TRUE(form->Commands.empty());
  // Pressed on the button and released elsewhere: nothing.
  EnableMenuItem(GetSystemMenu(form->GetHandle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(ScreenPoint(form, TPoint(150, 10)));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_TRUE(form->Commands.empty());
  // The maximize button maximizes; the close button closes the form.
  Click(Button(form, sfiMaximize));
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_MAXIMIZE});
  Click(close);
  EXPECT_EQ(form->Commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_CLOSE}));
  EXPECT_FALSE(form->GetVisible());
}

// A press on a button let go off the window is over: a later release on the button, from a
// press elsewhere, clicks nothing.
TEST_F(SkinFormControllerTest, APressLetGoOffTheWindowLeavesNoButtonPressed) {
  TLoggedForm* form = NewForm();
  POINT close = Button(form, sfiClose);
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(POINT{20, 20});
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  kx::win::InjectMouseMove(ScreenPoint(form, TPoint(150, 100)));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  kx::win::InjectMouseMove(close);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_TRUE(form->Commands.empty());
  // The form held the mouse from its press: the button lights at the pointer's next move over it.
  kx::win::InjectMouseMove(POINT{close.x + 1, close.y});
  Pump();
  EXPECT_EQ(Framed(form)->GetIconsInfo()->Find(sfiClose)->FState, esHot);
  Click(close);
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(SkinFormControllerTest, HitTestingAnswersTheSkinAndLeavesTheMenuButtonToTheSystem) {
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  auto hit = [wnd](POINT P) { return SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y)); };
  EXPECT_EQ(hit(Button(form, sfiClose)), HTCLOSE);
  EXPECT_EQ(hit(ScreenPoint(form, TPoint(150, 10))), HTCAPTION);
  EXPECT_EQ(hit(ScreenPoint(form, TPoint(0, 100))), HTLEFT);
  for (POINT s : {Button(form, sfiMenu), ScreenPoint(form, TPoint(150, 100))})
    EXPECT_EQ(hit(s), DefWindowProcW(wnd, WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y))) << s.x << "," << s.y;
}

TEST_F(SkinFormControllerTest, ACaptionRightClickShowsTheSystemMenuAtThePoint) {
  TLoggedForm* form = NewForm();
  POINT caption = ScreenPoint(form, TPoint(150, 10));
  RECT shown{};
  form->Idle = {[&] {
    GetWindowRect(FindWindowW(u"#32768", nullptr), &shown);
    Escape();
  }};
  RightClick(caption);
  EXPECT_EQ(POINT({shown.left, shown.top}), caption);
  Pump();
  // The cancelled menu posts command 0.
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{0});
  // The client area shows none.
  form->Commands.clear();
  bool menu = false;
  form->Idle = {[&] {
    menu = true;
    Escape();
  }};
  RightClick(ScreenPoint(form, TPoint(150, 100)));
  EXPECT_FALSE(menu);
  EXPECT_TRUE(form->Commands.empty());
}

// The maximize button, carried out, makes the region the monitor's; the restore button in its place
// gives the form's rectangle back.
TEST_F(SkinFormControllerTest, AMaximizedWindowsRegionIsItsMonitorAndRestoringGivesItsRectangle) {
  TLoggedForm* form = NewForm();
  form->AnswersCommands = false;
  HWND wnd = form->GetHandle();
  EXPECT_EQ(window_region_box(wnd), TRect(0, 0, 300, 200));
  Click(Button(form, sfiMaximize));
  ASSERT_EQ(form->GetWindowState(), wsMaximized);
  RECT r;
  GetWindowRect(wnd, &r);
  ASSERT_LT(r.left, 0);
  TRect monitor(0, 0, 1920, 1080);
  monitor.Offset(-r.left, -r.top);
  EXPECT_EQ(window_region_box(wnd), monitor);
  Click(Button(form, sfiRestore));
  EXPECT_EQ(form->GetWindowState(), wsNormal);
  EXPECT_EQ(window_region_box(wnd), TRect(0, 0, 300, 200));
  EXPECT_EQ(form->Commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE}));
}

// The region is set again only when the frame's bounds change; a refresh keeps the skin's frame.
TEST_F(SkinFormControllerTest, TheRegionFollowsTheSizeThroughMovesResizesAndRefreshes) {
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  auto region_box = [wnd] { return window_region_box(wnd); };
  auto client = [wnd] {
    RECT r;
    GetClientRect(wnd, &r);
    return TRect(r);
  };
  const TRect skinned_client = client();
  form->SetBounds(160, 140, 300, 200);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
  EXPECT_EQ(client(), skinned_client);
  form->SetBounds(160, 140, 340, 260);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 340, 260));
  EXPECT_EQ(client(), TRect(0, 0, skinned_client.Right + 40, skinned_client.Bottom + 60));
  EXPECT_EQ(form->GetClientWidth(), skinned_client.Right + 40);
  Framed(form)->RefreshControllerAndUpdate();
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 340, 260));
  EXPECT_EQ(client(), TRect(0, 0, skinned_client.Right + 40, skinned_client.Bottom + 60));
  form->SetBounds(160, 140, 300, 200);
  Pump();
  EXPECT_EQ(region_box(), TRect(0, 0, 300, 200));
  EXPECT_EQ(client(), skinned_client);
}

// A form shown but not yet painted leaves its frame to the coming WM_NCPAINT: a caption set
// meanwhile shows once it paints, and one set after that shows at once.
TEST_F(SkinFormControllerTest, ACaptionSetBeforeAndAfterTheFirstPaintShowsAsOnAFreshWindow) {
  TLoggedForm* changed = NewForm(0, false);
  TLoggedForm* fresh = NewForm(0, false);
  changed->SetCaption(u"Before");
  fresh->SetCaption(u"After");
  fresh->SetBounds(500, 100, 300, 200);
  Pump();
  HWND a = changed->GetHandle(), b = fresh->GetHandle();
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
  // Shown without activation, so that both frames are drawn inactive.
  ShowWindow(a, SW_SHOWNA);
  changed->SetCaption(u"After");
  ShowWindow(b, SW_SHOWNA);
  Pump();
  EXPECT_EQ(differences(), 0);
  changed->SetCaption(u"Later");
  fresh->SetCaption(u"Later");
  EXPECT_EQ(differences(), 0);
  fresh->SetCaption(u"Other");
  EXPECT_GT(differences(), 0);
}

TEST_F(SkinFormControllerTest, AnUnskinnedFormPassesEverythingThroughAndHasNoRegion) {
  Skin->SetUseSkins(false);
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  if (TqxSkinCustomFormController* controller = FormControllerOf(form)) {
    EXPECT_FALSE(controller->UseSkin());
    EXPECT_FALSE(controller->GetIsHooked());
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(wnd, region), ERROR);
  DeleteObject(region);
  RECT client;
  GetClientRect(wnd, &client);
  EXPECT_EQ(client, (RECT{0, 0, 292, 173}));
  const POINT caption = ScreenPoint(form, TPoint(150, 10));
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
}

TEST_F(SkinFormControllerTest, AThemedWindowGetsTheSkinsFrameThickness) {
  std::optional<skin_form_test::ActiveTheme> theme(std::in_place);
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  TRect widths;
  Framed(form)->GetViewInfo()->GetNonClientWidths(widths);
  RECT client;
  GetClientRect(wnd, &client);
  theme.reset();
  EXPECT_EQ(widths.Left, 4);
  EXPECT_EQ(client, (RECT{0, 0, 300 - 8, 200 - widths.Top - 4}));
}

// The window and its controller go inside the processing of the close button's click.
TEST_F(SkinFormControllerTest, ACloseThatDestroysTheWindowTouchesNoFreedController) {
  TLoggedForm* form = NewForm();
  form->DestroysOnClose = true;
  HWND wnd = form->GetHandle();
  POINT close = Button(form, sfiClose);
  Click(close);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(FormControllerOf(form), nullptr) << "the controller went with the window";
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_CLOSE});
}

TEST_F(SkinFormControllerTest, ActivationRedrawsTheFrameWithoutTheSystemsOwn) {
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  TqxSkinFormNonClientAreaInfo& info = *Framed(form)->GetViewInfo();
  ASSERT_TRUE(info.FActive);
  // A click on another form takes the activation, a click on this one brings it back.
  TLoggedForm* other = NewForm(0, false, 200, 150);
  other->SetBounds(500, 100, 200, 150);
  other->Show();
  Pump();
  Click(POINT{600, 200});
  EXPECT_FALSE(info.FActive);
  EXPECT_EQ(info.GetIconInfoList()->Find(sfiClose)->FState, esActiveDisabled);
  Click(ScreenPoint(form, TPoint(150, 100)));
  EXPECT_TRUE(info.FActive);
  EXPECT_EQ(Screen->GetActiveForm(), form);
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
  TLoggedForm* form = NewForm();
  HWND wnd = form->GetHandle();
  // Looked at while the menu is open: closing it gives the window its own menu back.
  bool opened = false, visible = false, restorable = true, maximizable = false;
  HBITMAP closeBitmap = nullptr;
  form->Idle = {[&] {
    opened = true;
    HMENU menu = GetSystemMenu(wnd, FALSE);
    visible = GetWindowLongW(wnd, GWL_STYLE) & WS_VISIBLE;
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    if (GetMenuItemInfoW(menu, SC_CLOSE, FALSE, &item)) closeBitmap = item.hbmpItem;
    restorable = !(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    maximizable = !(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    Escape();
  }};
  RightClick(ScreenPoint(form, TPoint(150, 10)));
  ASSERT_TRUE(opened) << "a right click on the caption opens the system menu";
  EXPECT_TRUE(visible);
  EXPECT_EQ(closeBitmap, HBMMENU_POPUP_CLOSE);
  EXPECT_FALSE(restorable) << "a restored window cannot be restored";
  EXPECT_TRUE(maximizable);
}

// A program may change its form while the user has the system menu open from the keyboard (Alt+Space
// through the application's own key handling), as a caption that shows progress does: the form
// shows the change at once, not only once the menu is closed.
TEST_F(SkinFormControllerTest, AWindowShowsWhatChangesWhileItsSystemMenuIsOpenFromTheKeyboard) {
  TLoggedForm* form = NewForm();
  form->AnswersCommands = false;
  HWND wnd = form->GetHandle();
  ASSERT_EQ(Screen->GetActiveForm(), form);
  const TRect caption = Framed(form)->GetViewInfo()->FBorderBounds[1];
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
  form->Idle = {[&] {
    form->SetCaption(u"Uploading 42%");
    during = kx::win::CaptureWindow(wnd);
    Escape();
  }};
  kx::win::InjectKey(VK_MENU, true);
  kx::win::InjectKey(VK_SPACE, true);
  kx::win::InjectKey(VK_SPACE, false);
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  ASSERT_TRUE(during) << "the system menu opened";
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_KEYMENU});
  auto after = kx::win::CaptureWindow(wnd);
  ASSERT_TRUE(after);
  ASSERT_GT(differing(*before, *after), 0) << "the new caption shows";
  EXPECT_EQ(differing(*during, *after), 0);
}

// The frame's scroll bar ends its drag when another window takes the capture; the next press on
// the frame then does what it always does.
TEST_F(SkinFormControllerTest, ALostCaptureEndsAThumbDrag) {
  TLoggedForm* form = NewForm(WS_VSCROLL);
  HWND wnd = form->GetHandle();
  SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(wnd, SB_VERT, &info, TRUE);
  Framed(form)->RefreshControllerAndUpdate();
  Pump();
  TqxSkinFormScrollBarsController* bars = Framed(form)->GetScrollBarsController();
  const TRect thumb = bars->GetScrollBarViewInfo(saeVertScroll)->GetPart(sbpThumbnail)->GetBounds();
  ASSERT_FALSE(thumb.IsEmpty());
  const POINT p = ScreenPoint(form, thumb.CenterPoint());
  kx::win::InjectMouseMove(p);
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  ASSERT_TRUE(bars->GetIsTracking());
  kx::win::InjectMouseMove(POINT{p.x, p.y + 20});
  Pump();
  const int dragged = GetScrollPos(wnd, SB_VERT);
  EXPECT_GT(dragged, 0);

  TLoggedForm* other = NewForm(0, false, 50, 50);
  SetCapture(other->GetHandle());
  ASSERT_FALSE(bars->GetScrolling());
  EXPECT_FALSE(bars->GetIsTracking());
  std::vector<WORD> codes;
  for (const TLoggedForm::TScroll& scroll : form->Scrolls) codes.push_back(scroll.Code);
  EXPECT_EQ(codes, (std::vector<WORD>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(GetCapture(), other->GetHandle());
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  ReleaseCapture();
  Click(Button(form, sfiMinimize));
  EXPECT_EQ(form->Commands, std::vector<WPARAM>{SC_MINIMIZE});
  EXPECT_EQ(form->Scrolls.size(), 2u);
}
