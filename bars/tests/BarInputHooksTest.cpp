/*
 * Drives the bar library's system hooks and its hint window with injected keys, clicks, mouse
 * moves and a clock that the tests advance themselves. The first group of tests follows a key or
 * click from the hooks to a shortcut, an open menu or the main menu, and checks through a
 * recording control what still reaches the focused window. The second group follows a hint from
 * its request or a mouse move through the pause to the window's appearance, picture and hiding.
 * Injected input takes effect only when messages are pumped, so the helpers pump after each step,
 * and the order of input, clock and check matters throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarHintWindow.h"
#include "bars/qxBarHints.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarPopupMenuLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBars.h"
#include "foundation/qxHooks.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "BarTestBars.h"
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
  // SetFocus is used on this control in nearly all the input tests, and the tab stop makes it a
  // normal keyboard target.
  explicit TKeyTarget(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  std::vector<std::pair<UINT, WPARAM>> Keys;
  int MouseDowns = 0;
  int Wheels = 0;

protected:
  void WndProc(TMessage& AMessage) override {
    // The conditions leave WM_KEYDOWN, WM_KEYUP and their WM_SYS forms. A plain press and release
    // therefore gives exactly two entries, which the counts in the tests rely on; the characters
    // made by translation would upset them.
    if (AMessage.Msg >= WM_KEYDOWN && AMessage.Msg <= WM_SYSKEYUP && AMessage.Msg != WM_CHAR &&
        AMessage.Msg != WM_SYSCHAR && AMessage.Msg != WM_DEADCHAR && AMessage.Msg != WM_SYSDEADCHAR)
      Keys.emplace_back(AMessage.Msg, AMessage.WParam);
    if (AMessage.Msg == WM_LBUTTONDOWN) ++MouseDowns;
    if (AMessage.Msg == WM_MOUSEWHEEL) ++Wheels;
    // The message goes on to the base class after it is noted, so recording does not change how
    // the control behaves.
    TCustomControl::WndProc(AMessage);
  }
};

// Fixture that swaps in the recording navigation controller, so that selecting a main menu can be
// seen as an entry in Selected. Its helpers show forms with a key target, open menus without a
// modal loop and press keys.
class BarInputHooksTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Navigation = new TTestNavigationController;
    qxBarSetNavigationController(Navigation);
  }
  void TearDown() override {
    // The active bar control is global state, so it is cleared here and cannot carry over into the
    // next test. The navigation controller stays in place until the base teardown is done, as
    // closing bars may still ask for it.
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
    qxBarSetNavigationController(nullptr);
  }
  // Shows the form and leaves the focus on the new target, which starts 60 pixels down and so
  // keeps clear of a toolbar along the top. The left position lets two forms stand side by side
  // without overlapping.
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
  // A pop-up menu of the entries One and Two, opened at APoint without a message loop of its own.
  TqxBarPopupMenu* OpenPopupMenu(TPoint APoint) {
    auto* popup = NewObject<TqxBarPopupMenu>(Form);
    for (const char16_t* caption : {u"One", u"Two"}) {
      TqxBarButton* button = NewObject<TqxBarButton>(Form);
      button->SetCaption(caption);
      popup->GetItemLinks()->Add(button);
    }
    popup->PopupEx(APoint.X, APoint.Y, 0, 0, true, nullptr, false);
    Pump();
    return popup;
  }
  // The menu of the title "File" of a toolbar along the top of the form, opened by a click on the
  // title; its close-ups are noted in ClosedWith.
  TqxBarSubMenuControl* OpenFileMenu(TqxBarManager* AManager, TqxBarSubItem*& AFile) {
    // The bar is made only when the caller's pointer is null, so a second call with the same
    // pointer opens the menu of the existing bar again. A null result means that the click opened
    // no menu, and callers assert on it.
    if (AFile == nullptr) NewFileMenuBar(AManager, AFile);
    Pump();
    ClickAt(AFile->GetLink(0));
    auto* menu = dynamic_cast<TqxBarSubMenuControl*>(AFile->GetItemLinks()->GetBarControl());
    if (menu != nullptr)
      menu->SetOnCloseUp([this](TObject*, TqxBarCloseUpReason AReason) { ClosedWith.push_back(AReason); });
    return menu;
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
    // Keys go down in the order given and come up in reverse, so {VK_CONTROL, 'K'} becomes Ctrl
    // down, K down, K up, Ctrl up, with the messages pumped after each one.
    for (UINT key : AKeys) Key(key, true);
    for (auto it = std::rbegin(AKeys); it != std::rend(AKeys); ++it) Key(*it, false);
  }
  // True only when the hook exists, has the given procedure registered and also has a system
  // handle, so a registered procedure without an installed hook does not pass.
  static bool Hooked(TqxHookType AType, TqxHookProc AProc) {
    TqxSystemHook* hook = qxHookController()->GetHook(AType);
    return hook != nullptr && hook->HasProc(AProc) && hook->GetHandle() != nullptr;
  }
  TTestNavigationController* Navigation = nullptr;
  std::vector<TqxBarCloseUpReason> ClosedWith;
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
  // The second manager has a panel of the same form as its owner, so freeing the first leaves it
  // untouched. The hooks must outlast the first manager and end with the second.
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
    // The shortcut is noted before it is taken, so Offered tells a menu that was asked from one
    // that was passed over.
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
  // The link is what ties the menu to the control: the shortcut is looked up through the focused
  // control, so the same keys must do nothing while the other control has the focus.
  TqxBarPopupMenuLink* link = manager->GetPopupMenuLinks()->Add();
  link->SetControl(target);
  link->SetPopupMenu(menu);

  Press({VK_CONTROL, 'K'});
  EXPECT_EQ(clicks, 1);
  // Only the key-down of K is counted, because the control may still see Ctrl itself, which is not
  // part of what the menu took.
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
  // This menu would take any shortcut, but its manager is on another form, so an offer to it would
  // show in its list at once.
  auto* far_menu = new TShortCutTakingMenu(other_form);
  far_menu->SetBarManager(elsewhere);
  ShowWithTarget(Form, 100);
  // Asked before the panel's menu exists, the form's manager must refuse. That proves that the
  // later success comes from the panel's manager.
  EXPECT_FALSE(manager->HandleShortCut(ShortCut('J', {ssCtrl}))) << "no menu takes it";
  auto* menu = new TShortCutTakingMenu(panel);
  menu->SetBarManager(panel_manager);
  Press({VK_CONTROL, 'J'});
  ASSERT_FALSE(menu->Offered.empty());
  // The last offer is compared and not the whole list, since the Ctrl key alone may have been
  // offered first.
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
  // This manager is created between a and b on purpose: going forward from a must step over it to
  // b, although it is next in creation order.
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
  TqxBarPopupMenu* popup = OpenPopupMenu(TPoint(150, 200));
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(popup->GetSubMenuControl());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), menu);

  // The key is injected without pumping, so that it is still in the queue for the peek below.
  kx::win::InjectKey(VK_DOWN, true);
  MSG peeked{};
  // PM_NOREMOVE leaves the message in the queue, yet the hooks already see it at this point.
  // Acting on it here would move the selection once now and once more when the pump removes the
  // key.
  ASSERT_TRUE(PeekMessageW(&peeked, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(peeked.wParam, WPARAM(VK_DOWN)) << "a peek that leaves the key is no key yet";
  EXPECT_EQ(menu->GetSelectedLink(), nullptr);
  Pump();
  Key(VK_DOWN, false);
  ASSERT_NE(menu->GetSelectedLink(), nullptr);
  // Two handled key-downs would have ended on Two, so finding One shows that the key was counted a
  // single time.
  EXPECT_EQ(menu->GetSelectedLink()->GetCaption(), u"One") << "one step down, not two";
  Key(VK_ESCAPE, true); // closes the menu
  EXPECT_EQ(popup->GetSubMenuControl(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  // The menu is gone when this release arrives, so nothing but a memory of the consumed key-down
  // can keep it from the focused control.
  Key(VK_ESCAPE, false);
  EXPECT_TRUE(target->Keys.empty()) << "not even Escape's key-up";
  Press({'A'});
  // An ordinary key afterwards must arrive whole, both down and up, so the swallowing does not
  // outlast the one key.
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
  // Each row names the keys, the manager's F10 setting and whether the main menu is to be
  // selected. Another key pressed along with Alt or F10 cancels the selection, and the setting
  // governs F10.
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
  // CreateForm makes the first form it creates the application's main form, which the last part of
  // the test depends on.
  Application->CreateForm(main_form);
  TqxBarManager* main_manager = NewObject<TqxBarManager>(main_form);
  TqxBarManager* second_manager = NewObject<TqxBarManager>(Form);
  // The form shown last ends up with the focus, so the second form's manager is the one that Alt
  // must serve.
  ShowWithTarget(main_form, 0);
  ShowWithTarget(Form, 500);
  WithMainMenu(main_manager);
  WithMainMenu(second_manager);
  Press({VK_MENU});
  EXPECT_EQ(Navigation->Selected, std::vector<TqxBarManager*>{second_manager});

  // This form has no manager of its own, so only the main form's manager could answer for it, and
  // by default it must not.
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
  // With this setting the main form's manager does answer for the plain form, which still has the
  // focus.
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
  // The panel's manager is the nearest one to the target but has no main menu, so it must not end
  // the search.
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

  // Adding the bar gives the form's manager a main menu. The focus is then set to the same target
  // again, so that only the menu differs from the first press.
  WithMainMenu(form_manager);
  target->SetFocus();
  Pump();
  Press({VK_MENU});
  EXPECT_EQ(Navigation->Selected, std::vector<TqxBarManager*>{form_manager});
}

// A click on the open menu leaves it open; a click elsewhere closes the menu and its toolbar and
// still reaches the window clicked, unless the menu's close-up took that window away.
TEST_F(BarInputHooksTest, AClickOutsideAnOpenMenuClosesItAndStillReachesItsWindow) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  TqxBarSubItem* file = nullptr;
  TqxBarSubMenuControl* menu = OpenFileMenu(manager, file);
  ASSERT_NE(menu, nullptr);
  TqxBarItem* entry = file->GetItemLinks()->LinkAt(0)->GetItem();
  entry->SetEnabled(false); // a click on it does nothing
  // The point is worked out once, before any menu closes, and used for the click outside.
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));

  ClickAt(entry->GetLink(0));
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), menu) << "a click on the menu itself";
  EXPECT_TRUE(ClosedWith.empty());
  // One click has three effects here: the menu closes as cancelled, the toolbar gives up the
  // keyboard, and the target still gets its button press.
  ClickAt(on_target);
  EXPECT_EQ(ClosedWith, std::vector<TqxBarCloseUpReason>{bcrCancel});
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "the toolbar let the keyboard go too";
  EXPECT_EQ(target->MouseDowns, 1);

  auto* doomed = new TKeyTarget(Form);
  doomed->SetBounds(250, 60, 100, 100);
  doomed->SetParent(Form);
  Pump();
  // The clock moves on by the double-click time, so the click that opens the menu again cannot
  // pair with the earlier ones into a double click.
  kx::win::AdvanceClock(GetDoubleClickTime());
  menu = OpenFileMenu(manager, file);
  ASSERT_NE(menu, nullptr);
  // Replaces the handler that OpenFileMenu set, so it has to note the reason itself to keep
  // ClosedWith counting. It frees the clicked control while the click is still being handled.
  menu->SetOnCloseUp([&](TObject*, TqxBarCloseUpReason AReason) {
    ClosedWith.push_back(AReason);
    FreeAndNil(doomed);
  });
  ClickAt(doomed->ClientToScreen(TPoint(10, 10)));
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(ClosedWith.size(), 2u) << "closed, and the click whose window went was dropped";
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  // The count stays at 1 from the first click, so the dropped click was not passed to the other
  // control in place of the freed one.
  EXPECT_EQ(target->MouseDowns, 1);
}

// While the main menu's menu is open the wheel turns nothing; an open menu that no longer takes
// keys (its window disabled) while it holds the mouse gives the mouse up on Escape.
TEST_F(BarInputHooksTest, WhileAMenuIsOpenTheWheelIsIgnoredAndEscapeEndsItsCapture) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));
  kx::win::InjectMouseMove(POINT{on_target.X, on_target.Y});
  // A turn of the wheel before any menu exists sets the count to 1 and proves that the target does
  // get wheel messages, so the unchanged count later means something.
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  ASSERT_EQ(target->Wheels, 1);
  TqxBarSubItem* file = nullptr;
  NewFileMenuBar(manager, file)->SetIsMainMenu(true);
  TqxBarSubMenuControl* menu = OpenFileMenu(manager, file);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), menu);
  // The mouse was last over the menu's title, so it goes back over the target. The wheel would
  // otherwise be missing there for want of the right position.
  MoveTo(on_target);
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(target->Wheels, 1);
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), menu) << "still open";

  // Disabling the window while it holds the capture sets up a menu that can no longer handle keys
  // itself, so the Escape has to be dealt with elsewhere.
  EnableWindow(menu->GetHandle(), FALSE);
  SetCapture(menu->GetHandle());
  target->Keys.clear();
  Press({VK_ESCAPE});
  EXPECT_EQ(GetCapture(), nullptr);
  // Here only the key-down is used up. The release does reach the target, unlike the one after a
  // key that the menu itself consumed.
  EXPECT_EQ(target->Keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYUP, VK_ESCAPE}}))
      << "the key-down went to ending the capture";
  // The window is enabled again, so that the teardown finds the menu in its usual state.
  EnableWindow(menu->GetHandle(), TRUE);
}

TEST_F(BarInputHooksTest, AClickBetweenAltsPressAndReleaseKeepsTheMenuClosed) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  WithMainMenu(manager);
  const TPoint on_target = target->ClientToScreen(TPoint(20, 20));
  // Alt has to be held while the click is pumped. The release alone would otherwise look the same
  // as a plain press of Alt.
  Key(VK_MENU, true);
  kx::win::InjectClick(POINT{on_target.X, on_target.Y});
  Pump();
  Key(VK_MENU, false);
  EXPECT_TRUE(Navigation->Selected.empty());
  // The pressed state has to be cleared as well as the selection suppressed, or later input would
  // be treated as though Alt were still held.
  EXPECT_FALSE(qxBarAltPressed());
}

TEST_F(BarInputHooksTest, KeysWaitWhileAnMDIButtonHoldsTheMouse) {
  NewObject<TqxBarManager>(Form);
  TKeyTarget* target = ShowWithTarget(Form, 100);
  // This is a global flag, so it is reset straight after the press and before the checks.
  MDIButtonPressed = true;
  Press({'A'});
  MDIButtonPressed = false;
  EXPECT_TRUE(target->Keys.empty());
  Press({'A'});
  // The count is 2 and not 4: the press made while the flag was set is not delivered afterwards.
  EXPECT_EQ(target->Keys.size(), 2u);
}

// A toolbar follows the mouse over its child windows as over itself: from a focused combo's
// drop-down button onto the combo's own edit window, the button stops being hot.
TEST_F(BarInputHooksTest, ABarTracksTheMouseOverItsChildWindows) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  ShowWithTarget(Form, 100);
  TqxBar* bar = manager->AddToolBar();
  auto* combo = static_cast<TqxBarCombo*>(manager->AddItem(TqxBarCombo::StaticClass()));
  combo->GetItems()->Add(u"Apple");
  bar->GetItemLinks()->Add(combo);
  Pump();
  TCustomqxBarControl* toolbar = bar->GetControl();
  TqxBarItemControl* control = combo->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  // Part 0 is the edit box, the last one the drop-down button.
  ASSERT_EQ(control->GetParts().size(), 4u);
  const int button = 3;
  // Takes the middle of a part in the toolbar's client coordinates and turns it into a screen
  // point. The parts are read anew on each call, as the layout may change once the combo has the
  // focus.
  auto part_point = [&](int APart) {
    const TRect part = control->GetParts()[static_cast<std::size_t>(APart)];
    return toolbar->ClientToScreen(TPoint((part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2));
  };
  ClickAt(part_point(0));
  HWND edit = GetFocus();
  ASSERT_NE(edit, nullptr);
  // The edit window is a child of the toolbar, so mouse messages over it go to that window and not
  // to the bar. This is the case the test needs, and it is checked first.
  ASSERT_EQ(GetParent(edit), toolbar->GetHandle()) << "the combo's edit window has the focus";
  MoveTo(part_point(button));
  ASSERT_EQ(control->GetHotPartIndex(), button);
  MoveTo(part_point(0));
  ASSERT_EQ(WindowFromPoint(POINT{part_point(0).X, part_point(0).Y}), edit) << "over the child window";
  // The expected part is 0 and not merely a different one: if the edit window's own coordinates
  // were used for the bar, the position would point to another place.
  EXPECT_EQ(control->GetHotPartIndex(), 0) << "in the bar's own coordinates";
  Press({VK_ESCAPE});
}

TEST_F(BarInputHooksTest, TheApplicationsActivationIsFollowed) {
  NewObject<TqxBarManager>(Form);
  // The message is sent straight to the window, so the handle has to exist although the form is
  // never shown.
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
  // The selection is emptied behind the controller's back, so it still remembers the bar until the
  // activation makes it compare the two.
  designer.Selection.clear();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(controller->GetLastSelectedItem(), nullptr);
  // The designer is a local object, so the manager lets go of it before it goes out of scope.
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
  // Checked from the other manager's side too, since a design state counted as customizing would
  // show up there.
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
  // Checks that a handle has been allocated before asking for it, because reading the handle would
  // create the window. Without a hint window the answer is simply false.
  static bool Showing() {
    THintWindow* window = qxBarHintWindow();
    return window != nullptr && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  }
  // Moves the clock and then pumps, so that the timers which have come due fire before the check
  // that follows. Without the pump nothing would have changed yet.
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
  // Shared by the class because the library creates the window itself from HintWindowClass, so a
  // test has no instance of its own to ask. A test clears it before use.
  static inline std::vector<std::pair<TRect, bool>> Areas;
};
KX_CLASS_INFO(TAreaHintWindow) {}

TEST_F(BarHintsTest, HintsShowAndHideOnTheirPauses) {
  TqxBarManager* manager = NewObject<TqxBarManager>(Form);
  auto* window = dynamic_cast<TqxBarHintWindow*>(qxBarHintWindow());
  ASSERT_NE(window, nullptr);
  manager->ActivateHint(true, u"Bar hint", nullptr);
  // One millisecond short of the pause and then one more pins the limit exactly; the hiding is
  // checked in the same way below.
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
  // The hint window class belongs to the whole application, so the old one is kept and put back at
  // the end of the test.
  const THintWindowClass saved = TApplication::HintWindowClass;
  TApplication::HintWindowClass = TAreaHintWindow::StaticClass();
  TAreaHintWindow::Areas.clear();
  std::vector<TControl*> asked;
  bool take_away = false;
  // The handler plays the application's part: it notes the control it is asked about, changes the
  // text and sets the colour, or empties the text once take_away is set.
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
  // The hinted control is the bar, not the button, as a button on a toolbar has no window of its
  // own. One entry means that the application was asked once for the hint.
  EXPECT_EQ(asked, std::vector<TControl*>{control});
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Open a stream (checked)");
  EXPECT_EQ(qxBarHintWindow()->GetColor(), clYellow);
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  ASSERT_EQ(TAreaHintWindow::Areas.size(), 1u);
  EXPECT_EQ(TAreaHintWindow::Areas[0].first, TRect(window.left, window.top, window.right, window.bottom))
      << "the hinted bar's rectangle on the screen";
  EXPECT_TRUE(TAreaHintWindow::Areas[0].second);
  // 9999 ms and then 1 ms more make up the 10000 ms, counted from the moment the hint appeared.
  Wait(9999);
  EXPECT_TRUE(Showing());
  Wait(1);
  EXPECT_FALSE(Showing());

  take_away = true;
  // Moving to the other button starts a new request. The handler is asked again, giving 2 entries,
  // but its empty text keeps the window from showing.
  hover(other);
  Wait(1000);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(Showing());
  // The handler refers to locals of this test, so it has to be removed before they go.
  Application->SetOnShowHint(nullptr);
  TApplication::HintWindowClass = saved;
}

// The application's hint handler may free the form whose button it is asked about, with the last
// manager of the program or with another one still there: the hint ends and shows nothing.
TEST_F(BarHintsTest, AFormFreedByTheApplicationsHintHandlerTakesItsHintAlong) {
  for (bool last_manager : {false, true}) {
    SCOPED_TRACE(last_manager ? "the last manager" : "another manager stays");
    // A manager on the fixture's form keeps the hint window alive through the first round. In the
    // second round the form freed by the handler takes the last manager with it.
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
      // The test's pointer is set to null on the first call, so a further call of the handler does
      // not free the form twice.
      if (form == nullptr) return;
      form->Free();
      form = nullptr;
    }));
    TCustomqxBarControl* control = bar->GetControl();
    const TRect r = button->GetLink(0)->GetItemRect();
    const TPoint p = control->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    // The button's position is read before the wait, because the button and its bar no longer
    // exist once the handler has run.
    kx::win::InjectMouseMove(POINT{p.X, p.Y});
    Pump();
    Wait(1000);
    Application->SetOnShowHint(nullptr);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(Showing());
    // Freeing the staying manager makes both rounds end the same way, with no manager and so no
    // hint window.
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
  // Puts the window into the other mode first, with its pauses of 900 and 200000 ms, so the plain
  // hint below has something to turn back.
  window->SetIsScreenTipWindow(true);
  EXPECT_EQ(window->ShowPause(), 900);
  EXPECT_EQ(window->HideDelay(), 200000);
  // The manager answers 1000 while the window still says 900. A caller that took the window's
  // value would show the plain hint 100 ms too early.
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
  // GetWindowRgn returns ERROR for a window without a region, so the assertion also proves that
  // the window has been shaped at all. The region passed in must exist already and is deleted by
  // the test.
  ASSERT_NE(GetWindowRgn(window->GetHandle(), region), ERROR);
  const int w = window->GetWidth();
  const int h = window->GetHeight();
  EXPECT_TRUE(PtInRegion(region, 1, 1));
  EXPECT_TRUE(PtInRegion(region, w - 2, h - 2));
  // Pixels run from 0 to w - 1 and 0 to h - 1, so this point lies just outside the window.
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
  // The size is fixed at 140 by 44, so neither the layout nor the reference picture depends on
  // measuring text.
  void Calculate(TCanvas*) override { FBoundsRect = TRect(0, 0, 140, 44); }
  void Paint(TCanvas* ACanvas) override {
    // One pixel is added on each axis, giving 141 by 45. This matches the pixel by which a screen
    // tip window grows, and the frame then lies on its outermost edge.
    const TRect r(0, 0, FBoundsRect.Width() + 1, FBoundsRect.Height() + 1);
    ACanvas->GetBrush()->SetColor(TColor(RGB(0xF4, 0xF6, 0xFB)));
    ACanvas->FillRect(r);
    ACanvas->GetBrush()->SetColor(TColor(RGB(0x76, 0x76, 0x76)));
    ACanvas->FrameRect(r);
    // With the brush cleared, the text is drawn over the panel's colour without a box of its own
    // behind it.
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
  // This answer is what marks the tip as a screen tip; the test then sees the mode and its shorter
  // pause of 900 ms on the window.
  bool IsScreenTip() override { return true; }

protected:
  TqxCustomHintViewInfoHelper* CreateHelper() override { return NewObject<TTipHelper>(); }
};
KX_CLASS_INFO(TTipViewInfo) {}

// The bar hint window showing a screen tip, as an item control's painter would have it made.
class TTipHintWindow : public TqxBarHintWindow {
  KX_CLASS(TTipHintWindow, TqxBarHintWindow)
  using TqxBarHintWindow::TqxBarHintWindow;
  // Ignores the width, text and data it is given and builds the tip's own view info. The previous
  // one is freed first, so repeated calls do not leak, and the window is prepared before the
  // bounds are calculated and returned.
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
  // The calculated rectangle starts at 0, 0, so it is moved to a place on the screen before the
  // window is activated; its size stays 140 by 44.
  r.Offset(100, 100);
  window->ActivateHint(r, u"Open");
  Pump();
  ASSERT_TRUE(IsWindowVisible(window->GetHandle()));
  // The rectangle is 140 wide, so the window has to be 141, which is the width the helper paints.
  EXPECT_EQ(window->GetWidth(), r.Width() + 1) << "a screen tip grows a pixel right and down";
  EXPECT_EQ(window->GetHeight(), r.Height() + 1);

  // The corners are cut: a plain rectangle would hold them.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(window->GetHandle(), region), ERROR);
  const int w = window->GetWidth();
  const int h = window->GetHeight();
  for (POINT corner : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}})
    EXPECT_FALSE(PtInRegion(region, corner.x, corner.y)) << corner.x << "," << corner.y;
  // The pixel right beside the cut corner is still in the region, so the rounding on the top row
  // takes only the first pixel.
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
  // The full pause passes before the check, so a hint that was merely late would be seen here.
  Wait(1000);
  EXPECT_FALSE(Showing());
  manager->SetShowHintForDisabledItems(true);
  // The source is still disabled; only the manager's setting has changed, so the setting alone
  // decides whether the hint appears.
  manager->ActivateHint(true, String(), &source);
  Wait(1000);
  ASSERT_TRUE(Showing());
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Open (Ctrl+O)") << "the application shows shortcuts in hints";
  manager->HideHint();
  // With hints switched off altogether, even a plain text given directly must not appear.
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
  // Starting a group at the second link puts the separator in front of it, and so opens the gap
  // that the mouse is to rest on.
  links[1]->SetBeginGroup(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TCustomqxBarControl* control = bar->GetControl();
  const TRect play = links[0]->GetItemRect(), stop = links[1]->GetItemRect();
  ASSERT_GT(stop.Left, play.Right) << "a separator lies between";
  // Moves the mouse to the given x at the middle height of the first button, in the bar's client
  // coordinates. It does not advance the clock, so a hint that shows right after it has come
  // without a pause.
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
  // The clock stops 1 ms short of the 400, and the move to Stop happens at that point, still
  // inside the time in which the next hint needs no pause.
  Wait(399);
  at(stop.CenterPoint().X);
  EXPECT_TRUE(Showing()) << "within 400 ms";
  EXPECT_EQ(qxBarHintWindow()->GetCaption(), u"Stop");

  // Leaving Stop for the gap hides its hint and starts the 400 ms afresh; waiting all of them this
  // time puts the next button just beyond the limit.
  at(gap);
  Wait(400);
  at(play.CenterPoint().X);
  EXPECT_FALSE(Showing()) << "after 400 ms the pause applies again";
  // After the full pause the hint does come, so it was delayed and not lost.
  Wait(pause);
  EXPECT_TRUE(Showing());
  manager->HideHint();
  EXPECT_FALSE(Showing());
}

} // namespace
