#include <gtest/gtest.h>

#include <algorithm>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBars.h"
#include "foundation/qxHooks.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "BarTestClasses.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "platform/win/display.h"
#include "testing/ReferenceImage.h"

namespace {

// Records the managers whose main menu the keyboard selects, and leaves the menu unselected so
// that the keys that follow reach the form.
class TTestNavigationController : public TqxBarNavigationController {
public:
  void SelectDefaultObject(TqxBarManager* AManager) override { Selected.push_back(AManager); }
  std::vector<TqxBarManager*> Selected;
};

// A focusable control that records the key messages it gets.
class TKeyTarget : public TCustomControl {
public:
  explicit TKeyTarget(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  std::vector<std::pair<UINT, WPARAM>> Keys;
  int MouseDowns = 0;
  int Wheels = 0;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg >= WM_KEYDOWN && AMessage.Msg <= WM_SYSKEYUP && AMessage.Msg != WM_CHAR &&
        AMessage.Msg != WM_SYSCHAR && AMessage.Msg != WM_DEADCHAR && AMessage.Msg != WM_SYSDEADCHAR)
      Keys.emplace_back(AMessage.Msg, AMessage.WParam);
    if (AMessage.Msg == WM_LBUTTONDOWN) ++MouseDowns;
    if (AMessage.Msg == WM_MOUSEWHEEL) ++Wheels;
    TCustomControl::WndProc(AMessage);
  }
};

class BarInputHooksTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Navigation = new TTestNavigationController;
    qxBarSetNavigationController(Navigation);
  }
  void TearDown() override {
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
    qxBarSetNavigationController(nullptr);
  }
  TKeyTarget* ShowWithTarget(TForm* AForm, int ALeft) {
    AForm->SetBounds(ALeft, 100, 400, 300);
    auto* target = new TKeyTarget(AForm);
    target->SetBounds(10, 60, 200, 200);
    target->SetParent(AForm);
    AForm->Show();
    target->SetFocus();
    Pump();
    return target;
  }
  // A bar window along the top of the form, active as an open menu is.
  TTestBarControl* ActiveBar() {
    auto* bar = NewObject<TTestBarControl>(Form);
    bar->SetBounds(0, 0, 300, 30);
    bar->SetParent(Form);
    bar->SetVisible(true);
    bar->HandleNeeded();
    qxBarSetActiveBarControl(bar);
    return bar;
  }
  // A main menu for AManager, on its form: what Alt and F10 select.
  static TqxBarManager* WithMainMenu(TqxBarManager* AManager) {
    AManager->AddToolBar(true);
    Pump();
    return AManager;
  }
  static void Key(UINT AKey, bool ADown) {
    kx::win::InjectKey(AKey, ADown);
    Pump();
  }
  static void Press(std::initializer_list<UINT> AKeys) {
    for (UINT key : AKeys) Key(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) Key(*it, false);
  }
  static bool Hooked(TqxHookType AType, TqxHookProc AProc) {
    TqxSystemHook* hook = qxHookController()->GetHook(AType);
    return hook != nullptr && hook->HasProc(AProc) && hook->GetHandle() != nullptr;
  }
  TTestNavigationController* Navigation = nullptr;
};

TEST_F(BarInputHooksTest, TheHooksAndTheHintWindowLiveExactlyAsLongAsAManager) {
  auto hooked = [] {
    return std::vector<bool>{Hooked(htKeyboard, BarKeyboardHookProc), Hooked(htMouse, BarMouseHookProc),
                             Hooked(htWndProc, BarCallWndProcHookProc)};
  };
  const std::vector<bool> none{false, false, false}, all{true, true, true};
  EXPECT_EQ(hooked(), none);
  auto* first = NewObject<TqxBarManager>(Form);
  EXPECT_EQ(hooked(), all);
  EXPECT_NE(qxBarHintWindow(), nullptr);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* second = NewObject<TqxBarManager>(panel);
  first->Free();
  EXPECT_EQ(hooked(), all);
  second->Free();
  EXPECT_EQ(hooked(), none);
  EXPECT_EQ(qxBarHintWindow(), nullptr);
}

// A menu that takes every shortcut it is offered, wherever the focus is.
class TShortCutTakingMenu : public TqxBarPopupMenu {
public:
  using TqxBarPopupMenu::TqxBarPopupMenu;
  bool HandlesShortCut(TShortCut AShortCut) override {
    Offered.push_back(AShortCut);
    return true;
  }
  std::vector<TShortCut> Offered;
};

TEST_F(BarInputHooksTest, AShortcutRunsTheItemOfTheFocusedControlsMenuAndNeverReachesTheControl) {
  auto* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  auto* other = new TKeyTarget(Form);
  other->SetBounds(220, 60, 100, 100);
  other->SetParent(Form);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->SetBarManager(manager);
  int clicks = 0;
  auto* button = NewObject<TqxBarButton>(Form);
  button->SetShortCut(ShortCut('K', {ssCtrl}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  menu->GetItemLinks()->Add(button);
  TqxBarPopupMenuLink* link = manager->GetPopupMenuLinks()->Add();
  link->SetControl(target);
  link->SetPopupMenu(menu);

  Press({VK_CONTROL, 'K'});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(std::count(target->Keys.begin(), target->Keys.end(), std::pair<UINT, WPARAM>(WM_KEYDOWN, 'K')),
            0);
  Press({'K'});
  EXPECT_EQ(clicks, 1) << "K alone is no shortcut of the menu";
  EXPECT_EQ(std::count(target->Keys.begin(), target->Keys.end(), std::pair<UINT, WPARAM>(WM_KEYDOWN, 'K')),
            1);

  other->SetFocus();
  Pump();
  Press({VK_CONTROL, 'K'});
  EXPECT_EQ(clicks, 1) << "the menu belongs to the other control";
  EXPECT_EQ(std::count(other->Keys.begin(), other->Keys.end(), std::pair<UINT, WPARAM>(WM_KEYDOWN, 'K')), 1);
}

TEST_F(BarInputHooksTest, TheOtherManagersOfTheFormTryAShortcutNobodyNearerTook) {
  auto* manager = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* panel_manager = NewObject<TqxBarManager>(panel);
  auto* other_form = NewObject<TForm>(Application);
  auto* elsewhere = NewObject<TqxBarManager>(other_form);
  auto* far_menu = new TShortCutTakingMenu(other_form);
  far_menu->SetBarManager(elsewhere);
  ShowWithTarget(Form, 100);
  EXPECT_FALSE(manager->HandleShortCut(ShortCut('J', {ssCtrl}))) << "no menu takes it";
  auto* menu = new TShortCutTakingMenu(panel);
  menu->SetBarManager(panel_manager);
  Press({VK_CONTROL, 'J'});
  ASSERT_FALSE(menu->Offered.empty());
  EXPECT_EQ(menu->Offered.back(), ShortCut('J', {ssCtrl}));
  EXPECT_TRUE(far_menu->Offered.empty()) << "a manager of another form is not asked";
}

TEST_F(BarInputHooksTest, NextActiveCyclesThroughTheManagersOfOneFormInCreationOrder) {
  auto manager_on_panel = [](TForm* AForm) {
    auto* panel = NewObject<TPanel>(AForm);
    panel->SetParent(AForm);
    return NewObject<TqxBarManager>(panel);
  };
  TqxBarManager* a = NewObject<TqxBarManager>(Form);
  auto* other_form = NewObject<TForm>(Application);
  TqxBarManager* elsewhere = NewObject<TqxBarManager>(other_form);
  TqxBarManager* b = manager_on_panel(Form);
  TqxBarManager* c = manager_on_panel(Form);
  TqxBarManagerList* list = qxBarManagerList();
  EXPECT_EQ(list->NextActive(a, true), b);
  EXPECT_EQ(list->NextActive(b, true), c);
  EXPECT_EQ(list->NextActive(c, true), a) << "wraps";
  EXPECT_EQ(list->NextActive(a, false), c);
  EXPECT_EQ(list->NextActive(elsewhere, true), elsewhere) << "alone on its form";
  EXPECT_EQ(list->GetCustomizingBarManager(), nullptr);
}

TEST_F(BarInputHooksTest, TheKeyUpOfAKeyAMenuConsumedNeverReachesTheFocusedControl) {
  NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  TTestBarControl* bar = ActiveBar();

  kx::win::InjectKey(VK_DOWN, true);
  MSG peeked{};
  PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE); // a peek that leaves the key is no key yet
  Pump();
  Key(VK_DOWN, false);
  Key(VK_ESCAPE, true); // closes the menu
  Key(VK_ESCAPE, false);
  // Down belongs to the keyboard navigation, Escape to the menu's window.
  const std::vector<std::pair<UINT, WPARAM>> sent{{WM_KEYDOWN, VK_ESCAPE}};
  EXPECT_EQ(bar->Keys, sent);
  EXPECT_TRUE(target->Keys.empty()) << "not even Escape's key-up";
  Press({'A'});
  EXPECT_EQ(target->Keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}}));
}

TEST_F(BarInputHooksTest, AltOrF10AloneSelectsTheMainMenu) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  WithMainMenu(manager);
  struct Case {
    const char* Name;
    std::vector<UINT> Keys; // pressed in order, released in reverse
    bool UseF10;
    bool Selects;
  };
  const Case cases[] = {
      {"Alt", {VK_MENU}, true, true},
      {"Alt and a letter", {VK_MENU, 'K'}, true, false},
      {"F10", {VK_F10}, true, true},
      {"Shift+F10", {VK_SHIFT, VK_F10}, true, false},
      {"F10 without UseF10ForMenu", {VK_F10}, false, false},
  };
  for (const Case& c : cases) {
    manager->SetUseF10ForMenu(c.UseF10);
    Navigation->Selected.clear();
    target->Keys.clear();
    for (UINT key : c.Keys) Key(key, true);
    for (auto it = c.Keys.rbegin(); it != c.Keys.rend(); ++it) Key(*it, false);
    EXPECT_EQ(Navigation->Selected,
              c.Selects ? std::vector<TqxBarManager*>{manager} : std::vector<TqxBarManager*>{})
        << c.Name;
    // The activating release is the only key message the control misses.
    EXPECT_EQ(target->Keys.size(), c.Keys.size() * 2 - (c.Selects ? 1 : 0)) << c.Name;
  }
}

TEST_F(BarInputHooksTest, AltServesTheManagerOfTheFormThatHasTheFocus) {
  TForm* main_form = nullptr;
  Application->CreateForm(main_form);
  TqxBarManager* main_manager = NewObject<TqxBarManager>(main_form);
  TqxBarManager* second_manager = NewObject<TqxBarManager>(Form);
  ShowWithTarget(main_form, 0);
  ShowWithTarget(Form, 500);
  WithMainMenu(main_manager);
  WithMainMenu(second_manager);
  Press({VK_MENU});
  EXPECT_EQ(Navigation->Selected, std::vector<TqxBarManager*>{second_manager});

  auto* plain_form = NewObject<TForm>(Application);
  TKeyTarget* target = ShowWithTarget(plain_form, 1000);
  Navigation->Selected.clear();
  Press({VK_MENU});
  Press({'B'});
  EXPECT_TRUE(Navigation->Selected.empty()) << "the main form's manager serves only its own form";
  EXPECT_EQ(target->Keys,
            (std::vector<std::pair<UINT, WPARAM>>{
                {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}, {WM_KEYDOWN, 'B'}, {WM_KEYUP, 'B'}}))
      << "untouched";
  main_manager->SetAllowCallFromAnotherForm(true);
  Press({VK_MENU});
  EXPECT_EQ(Navigation->Selected, std::vector<TqxBarManager*>{main_manager});
}

// Alt and F10 go to a main menu: the manager of a panel that has none passes them on to its
// form's, and a form without a main menu anywhere leaves them to the focused control.
TEST_F(BarInputHooksTest, AltServesTheNearestManagerWithAMainMenu) {
  TqxBarManager* form_manager = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetBounds(0, 40, 300, 200);
  panel->SetParent(Form);
  NewObject<TqxBarManager>(panel);
  Form->SetBounds(100, 100, 400, 300);
  Form->Show();
  auto* target = new TKeyTarget(Form);
  target->SetBounds(10, 10, 100, 100);
  target->SetParent(panel);
  target->SetFocus();
  Pump();
  Press({VK_MENU});
  EXPECT_TRUE(Navigation->Selected.empty());
  EXPECT_EQ(target->Keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}}))
      << "no main menu takes Alt";

  WithMainMenu(form_manager);
  target->SetFocus();
  Pump();
  Press({VK_MENU});
  EXPECT_EQ(Navigation->Selected, std::vector<TqxBarManager*>{form_manager});
}

TEST_F(BarInputHooksTest, AClickOutsideAnOpenMenuClosesItAndStillReachesItsWindow) {
  NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  TTestBarControl* bar = ActiveBar();
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));
  const TPoint on_bar = bar->ClientToScreen(TPoint(20, 10));

  kx::win::InjectClick(POINT{on_bar.X, on_bar.Y});
  Pump();
  EXPECT_TRUE(bar->HideAllReasons.empty()) << "a click on the menu itself";
  kx::win::InjectClick(POINT{on_target.X, on_target.Y});
  Pump();
  EXPECT_EQ(bar->HideAllReasons, std::vector<int>{1});
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_EQ(target->MouseDowns, 1);

  auto* doomed = new TKeyTarget(Form);
  doomed->SetBounds(250, 60, 100, 100);
  doomed->SetParent(Form);
  Pump();
  qxBarSetActiveBarControl(bar);
  bar->FreedOnHideAll = doomed;
  const TPoint on_doomed = doomed->ClientToScreen(TPoint(10, 10));
  kx::win::InjectClick(POINT{on_doomed.X, on_doomed.Y});
  Pump();
  EXPECT_EQ(bar->HideAllReasons.size(), 2u) << "closed, and the click whose window went was dropped";
  EXPECT_EQ(target->MouseDowns, 1);
}

TEST_F(BarInputHooksTest, WhileAMenuIsOpenTheWheelIsIgnoredAndEscapeEndsItsCapture) {
  NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));
  kx::win::InjectMouseMove(POINT{on_target.X, on_target.Y});
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  ASSERT_EQ(target->Wheels, 1);
  TTestBarControl* bar = ActiveBar();
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(target->Wheels, 1);

  EnableWindow(bar->GetHandle(), FALSE); // a disabled menu does not take keys
  SetCapture(bar->GetHandle());
  Press({VK_ESCAPE});
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(target->Keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYUP, VK_ESCAPE}}))
      << "the key-down went to ending the capture";
}

TEST_F(BarInputHooksTest, AClickBetweenAltsPressAndReleaseKeepsTheMenuClosed) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  WithMainMenu(manager);
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));
  Key(VK_MENU, true);
  kx::win::InjectClick(POINT{on_target.X, on_target.Y});
  Pump();
  Key(VK_MENU, false);
  EXPECT_TRUE(Navigation->Selected.empty());
  EXPECT_FALSE(qxBarAltPressed());
}

TEST_F(BarInputHooksTest, KeysWaitWhileAnMDIButtonHoldsTheMouse) {
  NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  MDIButtonPressed = true;
  Press({'A'});
  MDIButtonPressed = false;
  EXPECT_TRUE(target->Keys.empty());
  Press({'A'});
  EXPECT_EQ(target->Keys.size(), 2u);
}

TEST_F(BarInputHooksTest, ABarTracksTheMouseOverItsChildWindows) {
  NewObject<TqxBarManager>(Form);
  ShowWithTarget(Form, 100);
  auto* bar = NewObject<TTestBarControl>(Form);
  bar->SetBounds(0, 0, 300, 40);
  bar->SetParent(Form);
  bar->SetVisible(true);
  auto* edit = new TKeyTarget(bar);
  edit->SetBounds(100, 5, 80, 30);
  edit->SetParent(bar);
  Pump();
  const TPoint on_edit = edit->ClientToScreen(TPoint(10, 10));
  kx::win::InjectMouseMove(POINT{on_edit.X, on_edit.Y});
  Pump();
  EXPECT_EQ(bar->MouseMoves, std::vector<TPoint>{TPoint(110, 15)}) << "in the bar's own coordinates";
}

TEST_F(BarInputHooksTest, TheApplicationsActivationIsFollowed) {
  NewObject<TqxBarManager>(Form);
  Form->HandleNeeded();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(qxBarApplicationActive());
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(qxBarApplicationActive());
}

// The application's activation lets the design controller drop a last selection the host's
// designer no longer has.
TEST_F(BarInputHooksTest, TheApplicationsActivationSynchronisesTheDesignSelection) {
  auto* m = NewObject<TqxBarManager>(Form);
  TTestDesigner designer;
  m->SetDesigning(true, false);
  m->SetDesignHelper(&designer);
  TqxBar* bar = m->GetBars()->Add();
  Form->HandleNeeded();
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  controller->SelectItem(bar, soExclusive);
  ASSERT_EQ(controller->GetLastSelectedItem(), static_cast<IqxBarSelectableItem*>(bar));
  designer.Selection.clear();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(controller->GetLastSelectedItem(), nullptr);
  m->SetDesignHelper(nullptr);
}

// A manager being designed is not customizing for the others: only the customization dialog
// makes one so.
TEST_F(BarInputHooksTest, OnlyTheCustomizationDialogMakesAManagerTheCustomizingOne) {
  auto* designed = NewObject<TqxBarManager>(Form);
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  auto* other = NewObject<TqxBarManager>(panel);
  Form->Show();
  Pump();
  designed->SetDesigning(true, false);
  EXPECT_EQ(qxBarManagerList()->GetCustomizingBarManager(), nullptr);
  EXPECT_FALSE(other->IsOtherManagerCustomizing());
  other->Customizing(true);
  Pump();
  EXPECT_EQ(qxBarManagerList()->GetCustomizingBarManager(), other);
  EXPECT_TRUE(designed->IsOtherManagerCustomizing());
  other->Customizing(false);
  Pump();
  EXPECT_EQ(qxBarManagerList()->GetCustomizingBarManager(), nullptr);
  designed->SetDesigning(false, false);
}

class BarHintsTest : public BarsTest {
protected:
  static bool Showing() {
    THintWindow* window = qxBarHintWindow();
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  }
  static void Wait(ULONGLONG AMilliseconds) {
    kx::win::AdvanceClock(AMilliseconds);
    Pump();
  }
};

// The application's own hint window, which records the cursor rectangles it is told of.
class TAreaHintWindow : public TkxBaseHintWindow {
  KX_CLASS(TAreaHintWindow, TkxBaseHintWindow)
  using TkxBaseHintWindow::TkxBaseHintWindow;
  void SetHintAreaBounds(const TRect& ABounds, bool AUseMousePos) override {
    Areas.emplace_back(ABounds, AUseMousePos);
    TkxBaseHintWindow::SetHintAreaBounds(ABounds, AUseMousePos);
  }
  static inline std::vector<std::pair<TRect, bool>> Areas;
};
KX_CLASS_INFO(TAreaHintWindow) {}

TEST_F(BarHintsTest, HintsShowAndHideOnTheirPauses) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  auto* window = dynamic_cast<TqxBarHintWindow*>(qxBarHintWindow());
  ASSERT_NE(window, nullptr);
  manager->ActivateHint(true, u"Bar hint", nullptr);
  Wait(window->ShowPause() - 1);
  EXPECT_FALSE(Showing());
  Wait(1);
  EXPECT_TRUE(Showing());
  Wait(window->HideDelay() - 1);
  EXPECT_TRUE(Showing());
  Wait(1);
  EXPECT_FALSE(Showing());
}

// Without the bar hint window, a toolbar button's hint is the application's: its own hint window
// class, told the cursor rectangle, shows what the application makes of the hint of the button's
// bar after 1000 ms, for 10000 ms; a text the application takes away leaves no hint.
TEST_F(BarHintsTest, WithoutTheBarHintWindowAButtonsHintIsTheApplications) {
  Form->SetBounds(100, 100, 500, 300);
  Form->Show();
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  manager->SetUseBarHintWindow(false);
  TqxBar* bar = manager->AddToolBar();
  TqxBarButton* button = manager->AddButton();
  button->SetCaption(u"Open");
  button->SetHint(u"Open a stream");
  bar->GetItemLinks()->Add(button);
  TqxBarButton* other = manager->AddButton();
  other->SetCaption(u"Stop");
  other->SetHint(u"Stop the stream");
  bar->GetItemLinks()->Add(other);
  Pump();
  const THintWindowClass saved = TApplication::HintWindowClass;
  TApplication::HintWindowClass = TAreaHintWindow::StaticClass();
  TAreaHintWindow::Areas.clear();
  std::vector<TControl*> asked;
  bool take_away = false;
  Application->SetOnShowHint(TShowHintEvent([&](String& AText, bool&, THintInfo& AInfo) {
    asked.push_back(AInfo.HintControl);
    AText = take_away ? String() : AText + u" (checked)";
    AInfo.HintColor = clYellow;
  }));
  TCustomqxBarControl* control = bar->GetControl();
  auto hover = [&](TqxBarButton* AButton) {
    const TRect r = AButton->GetLink(0)->GetItemRect();
    const TPoint p = control->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
  };
  hover(button);
  Wait(999);
  EXPECT_FALSE(Showing());
  Wait(1);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(qxBarHintWindow()->ClassType(), TAreaHintWindow::StaticClass()) << "the application's window";
  EXPECT_EQ(asked, std::vector<TControl*>{control});
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Open a stream (checked)");
  EXPECT_EQ(qxBarHintWindow()->GetColor(), clYellow);
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  ASSERT_EQ(TAreaHintWindow::Areas.size(), 1u);
  EXPECT_EQ(TAreaHintWindow::Areas[0].first, TRect(window.left, window.top, window.right, window.bottom))
      << "the hinted bar's rectangle on the screen";
  EXPECT_TRUE(TAreaHintWindow::Areas[0].second);
  Wait(9999);
  EXPECT_TRUE(Showing());
  Wait(1);
  EXPECT_FALSE(Showing());

  take_away = true;
  hover(other);
  Wait(1000);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(Showing());
  Application->SetOnShowHint(nullptr);
  TApplication::HintWindowClass = saved;
}

// The application's hint handler may free the form whose button it is asked about, with the last
// manager of the program or with another one still there: the hint ends and shows nothing.
TEST_F(BarHintsTest, AFormFreedByTheApplicationsHintHandlerTakesItsHintAlong) {
  for (bool last_manager : {false, true}) {
    SCOPED_TRACE(last_manager ? "the last manager" : "another manager stays");
    TqxBarManager* staying = last_manager ? nullptr : NewObject<TqxBarManager>(Form);
    auto* form = NewObject<TForm>(Application);
    form->SetBounds(100, 100, 500, 300);
    form->Show();
    TqxBarManager* manager = NewObject<TqxBarManager>(form);
    manager->SetUseBarHintWindow(false);
    TqxBar* bar = manager->AddToolBar();
    TqxBarButton* button = manager->AddButton();
    button->SetCaption(u"Open");
    button->SetHint(u"Open a stream");
    bar->GetItemLinks()->Add(button);
    Pump();
    Application->SetOnShowHint(TShowHintEvent([&form](String&, bool&, THintInfo&) {
      if (form == nullptr) return;
      form->Free();
      form = nullptr;
    }));
    TCustomqxBarControl* control = bar->GetControl();
    const TRect r = button->GetLink(0)->GetItemRect();
    const TPoint p = control->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    Wait(1000);
    Application->SetOnShowHint(nullptr);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(Showing());
    if (staying != nullptr) staying->Free();
    EXPECT_EQ(qxBarHintWindow(), nullptr) << "the hint window went with the last manager";
  }
}

TEST_F(BarHintsTest, APlainHintIsARoundedInfoWindowInTheManagersFont) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  manager->GetFont()->SetSize(10);
  auto* window = dynamic_cast<TqxBarHintWindow*>(qxBarHintWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetColor(), clInfoBk);
  EXPECT_EQ(window->GetAnimationStyle(), kxhaNone);
  window->SetIsScreenTipWindow(true);
  EXPECT_EQ(window->ShowPause(), 900);
  EXPECT_EQ(window->HideDelay(), 200000);
  EXPECT_EQ(manager->GetHintShowPause(), 1000u) << "the pause of the plain hint coming, not of the last one";
  manager->ActivateHint(true, u"Open the stream list", nullptr);
  Wait(999);
  EXPECT_FALSE(Showing());
  Wait(1);
  ASSERT_TRUE(Showing());
  // A plain bar hint turns the window back into a plain one.
  EXPECT_FALSE(window->GetIsScreenTipWindow());
  EXPECT_EQ(window->ShowPause(), 1000);
  EXPECT_EQ(window->HideDelay(), 10000);
  EXPECT_EQ(manager->GetHintShowPause(), 1000u);
  EXPECT_EQ(window->GetCaption(), u"Open the stream list");
  ASSERT_NE(window->GetViewInfo(), nullptr);

  // The window is cut to a rectangle with rounded corners of 2 x 2.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window->GetHandle(), region), ERROR);
  const int w = window->GetWidth();
  const int h = window->GetHeight();
  EXPECT_TRUE(PtInRegion(region, 1, 1));
  EXPECT_TRUE(PtInRegion(region, w - 2, h - 2));
  EXPECT_FALSE(PtInRegion(region, w, h));
  DeleteObject(region);
  auto picture = kx::win::CaptureWindow(window->GetHandle());
  kx::testing::ExpectMatchesReference(*picture, "bar_hint_plain", kx::testing::kAntiAliasedText);

  Wait(10000);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(window->GetViewInfo(), nullptr) << "the hidden window lets its view info go";
}

// A screen tip's view info: a framed light panel with a bold title above a line of description.
class TTipHelper : public TqxCustomHintViewInfoHelper {
  KX_CLASS(TTipHelper, TqxCustomHintViewInfoHelper)
  TTipHelper() = default;
  void Calculate(TCanvas*) override { FBoundsRect = TRect(0, 0, 140, 44); }
  void Paint(TCanvas* ACanvas) override {
    const TRect r(0, 0, FBoundsRect.Width() + 1, FBoundsRect.Height() + 1);
    ACanvas->GetBrush()->SetColor(TColor(RGB(0xF4, 0xF6, 0xFB)));
    ACanvas->FillRect(r);
    ACanvas->GetBrush()->SetColor(TColor(RGB(0x76, 0x76, 0x76)));
    ACanvas->FrameRect(r);
    ACanvas->GetBrush()->SetStyle(bsClear);
    ACanvas->GetFont()->SetHeight(-12);
    ACanvas->GetFont()->SetColor(clBlack);
    ACanvas->GetFont()->SetStyle(TFontStyles{fsBold});
    ACanvas->TextOut(8, 5, u"Open");
    ACanvas->GetFont()->SetStyle(TFontStyles{});
    ACanvas->TextOut(8, 23, u"Opens a stream.");
  }
};
KX_CLASS_INFO(TTipHelper) {}

class TTipViewInfo : public TqxBarCustomHintViewInfo {
  KX_CLASS(TTipViewInfo, TqxBarCustomHintViewInfo)
  TTipViewInfo() = default;
  bool IsScreenTip() override { return true; }

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override { return NewObject<TTipHelper>(); }
};
KX_CLASS_INFO(TTipViewInfo) {}

// The bar hint window showing a screen tip, as an item control's painter would have it made.
class TTipHintWindow : public TqxBarHintWindow {
  KX_CLASS(TTipHintWindow, TqxBarHintWindow)
  using TqxBarHintWindow::TqxBarHintWindow;
  TRect CalcHintRect(int, const String&, void*) override {
    FreeAndNil(FViewInfo);
    FViewInfo = NewObject<TTipViewInfo>();
    FViewInfo->PrepareHintWindow(this);
    FViewInfo->Calculate(GetCanvas());
    return FViewInfo->GetBoundsRect();
  }
};
KX_CLASS_INFO(TTipHintWindow) {}

TEST_F(BarHintsTest, AScreenTipShowsItsOwnPanelInTheRoundedWindow) {
  auto* window = NewObject<TTipHintWindow>(Form);
  TRect r = window->CalcHintRect(400, u"Open", nullptr);
  ASSERT_TRUE(window->GetIsScreenTipWindow());
  EXPECT_EQ(window->ShowPause(), 900);
  r.Offset(100, 100);
  window->ActivateHint(r, u"Open");
  Pump();
  ASSERT_TRUE(IsWindowVisible(window->GetHandle()));
  EXPECT_EQ(window->GetWidth(), r.Width() + 1) << "a screen tip grows a pixel right and down";
  EXPECT_EQ(window->GetHeight(), r.Height() + 1);

  // The corners are cut: a plain rectangle would hold them.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window->GetHandle(), region), ERROR);
  const int w = window->GetWidth();
  const int h = window->GetHeight();
  for (POINT corner : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}})
    EXPECT_FALSE(PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
  EXPECT_TRUE(PtInRegion(region, 1, 0));
  EXPECT_TRUE(PtInRegion(region, w / 2, h / 2));
  DeleteObject(region);
  auto picture = kx::win::CaptureWindow(window->GetHandle());
  kx::testing::ExpectMatchesReference(*picture, "bar_hint_screen_tip", kx::testing::kAntiAliasedText);
  window->Free();
}

// An item control as a hint object: its hint, shortcut and enabled state.
class THintSourceObject : public TObject, public IqxBarHintSource {
public:
  void GetHintText(String& AHint, String& AShortCut) override {
    AHint = u"Open";
    AShortCut = u" (Ctrl+O)";
  }
  bool IsHintEnabled() override { return Enabled; }
  TPoint GetHintPosition(TPoint ACursorPos, int) override { return ACursorPos; }
  TqxBarCustomHintViewInfo* CreateHintViewInfo(const String&, const String&) override { return nullptr; }
  bool Enabled = true;
};

TEST_F(BarHintsTest, AHintObjectGivesTheTextUnlessItIsDisabledAndSuchHintsAreOff) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  THintSourceObject source;
  source.Enabled = false;
  manager->SetShowHintForDisabledItems(false);
  manager->ActivateHint(true, String(), &source);
  Wait(1000);
  EXPECT_FALSE(Showing());
  manager->SetShowHintForDisabledItems(true);
  manager->ActivateHint(true, String(), &source);
  Wait(1000);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Open (Ctrl+O)") << "the application shows shortcuts in hints";
  manager->HideHint();
  manager->SetShowHint(false);
  manager->ActivateHint(true, u"Off", nullptr);
  Wait(1000);
  EXPECT_FALSE(Showing());
}

// The mouse goes from one button of a toolbar over the group's separator to the next: the empty
// place between them takes the hint away, and for 400 ms the next one shows without the pause.
TEST_F(BarHintsTest, AHintFollowingOneThatJustVanishedShowsAtOnce) {
  Form->SetBounds(0, 0, 500, 300);
  Form->Show();
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TqxBar* bar = manager->GetBars()->Add();
  std::vector<TqxBarItemLink*> links;
  for (const char16_t* caption : {u"Play", u"Stop"}) {
    TqxBarItem* button = manager->AddButton();
    button->SetCaption(caption);
    button->SetHint(caption);
    links.push_back(bar->GetItemLinks()->Add(button));
  }
  links[1]->SetBeginGroup(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TCustomqxBarControl* control = bar->GetControl();
  const TRect play = links[0]->GetItemRect(), stop = links[1]->GetItemRect();
  ASSERT_GT(stop.Left, play.Right) << "a separator lies between";
  auto at = [&](int X) {
    const TPoint p = control->ClientToScreen(TPoint(X, (play.Top + play.Bottom) / 2));
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
  };
  const int gap = (play.Right + stop.Left) / 2;
  const UINT pause = manager->GetHintShowPause();
  at(play.CenterPoint().X);
  Wait(pause);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Play");
  at(gap);
  EXPECT_FALSE(Showing()) << "nothing to show over the separator";
  Wait(399);
  at(stop.CenterPoint().X);
  EXPECT_TRUE(Showing()) << "within 400 ms";
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Stop");

  at(gap);
  Wait(400);
  at(play.CenterPoint().X);
  EXPECT_FALSE(Showing()) << "after 400 ms the pause applies again";
  Wait(pause);
  EXPECT_TRUE(Showing());
  manager->HideHint();
  EXPECT_FALSE(Showing());
}

} // namespace
