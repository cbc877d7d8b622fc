#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerPopupWindows.h"
#include "editors/kxEditorsUnits.h"
#include "editors/tests/TestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"

namespace {

// Records the window messages the tests look for.
struct TMessageLog {
  std::vector<std::pair<UINT, WPARAM>> Items;
  int Count(UINT AMsg, WPARAM AWParam) const {
    int n = 0;
    for (auto [msg, wParam] : Items) n += msg == AMsg && wParam == AWParam;
    return n;
  }
  int Count(UINT AMsg) const {
    int n = 0;
    for (auto [msg, wParam] : Items) n += msg == AMsg;
    return n;
  }
  void Add(const TMessage& AMessage) {
    if (AMessage.Msg == WM_NCACTIVATE || AMessage.Msg == WM_SYSCOMMAND || AMessage.Msg == WM_SYSKEYDOWN ||
        AMessage.Msg == WM_SETFOCUS || AMessage.Msg == WM_LBUTTONDOWN)
      Items.emplace_back(AMessage.Msg, AMessage.WParam);
  }
};

class TLoggedForm : public TForm {
  KX_CLASS(TLoggedForm, TForm)
  using TForm::TForm;
  TMessageLog Log;

protected:
  void WndProc(TMessage& AMessage) override {
    Log.Add(AMessage);
    inherited::WndProc(AMessage);
  }
};

class TLoggedEdit : public TEdit {
  KX_CLASS(TLoggedEdit, TEdit)
  using TEdit::TEdit;
  TMessageLog Log;

protected:
  void WndProc(TMessage& AMessage) override {
    Log.Add(AMessage);
    inherited::WndProc(AMessage);
  }
};

class TOwnerContainer : public TkxContainer {
  KX_CLASS(TOwnerContainer, TkxContainer)
  using TkxContainer::TkxContainer;
  TMessageLog Log;

protected:
  void HandleWindowMessage(TMessage& AMessage) override {
    Log.Add(AMessage);
    inherited::HandleWindowMessage(AMessage);
  }
};

class TTestPopup : public TkxCustomPopupWindow {
  KX_CLASS(TTestPopup, TkxCustomPopupWindow)
  using TkxCustomPopupWindow::TkxCustomPopupWindow;
  bool OwnerHandles = false;
  TMessageLog Log;
  std::vector<TTestPopup*>* Closings = nullptr;
  bool HandleOwnerMouseDown(HWND, UINT, const TPoint&, TShiftState) override { return OwnerHandles; }

protected:
  void NotifyClosing() override {
    if (Closings) Closings->push_back(this);
    inherited::NotifyClosing();
  }
  void WndProc(TMessage& AMessage) override {
    Log.Add(AMessage);
    inherited::WndProc(AMessage);
  }
};

} // namespace

KX_CLASS_INFO(TLoggedForm) {}
KX_CLASS_INFO(TLoggedEdit) {}
KX_CLASS_INFO(TOwnerContainer) {}
KX_CLASS_INFO(TTestPopup) {}

namespace {

// Owner editors (a container around an edit) on forms of a fresh headless display, manual clock.
class PopupWindowsTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewForm(100);
    Owner = NewOwner(Form);
    Edit = static_cast<TLoggedEdit*>(Owner->GetInnerControl());
    Pump();
  }
  static TLoggedForm* NewForm(int ALeft) {
    auto* form = NewObject<TLoggedForm>(Application);
    form->SetBounds(ALeft, 100, 400, 300);
    form->Show();
    Pump();
    return form;
  }
  static TOwnerContainer* NewOwner(TForm* AForm) {
    auto* owner = NewObject<TOwnerContainer>(AForm);
    owner->SetBounds(20, 20, 150, 24);
    owner->SetParent(AForm);
    auto* edit = NewObject<TLoggedEdit>(owner);
    edit->SetParent(owner);
    owner->SetInnerControl(edit);
    Pump();
    return owner;
  }
  // A pop-up of 120 × 80 below its owner.
  static TTestPopup* NewPopup(TWinControl* AOwner, bool ACaptureFocus) {
    auto* popup = NewObject<TTestPopup>(AOwner);
    popup->SetCaptureFocus(ACaptureFocus);
    popup->SetOwnerBounds(AOwner->GetBoundsRect());
    popup->SetBounds(0, 0, 120, 80);
    return popup;
  }
  TLoggedForm* Form = nullptr;
  TOwnerContainer* Owner = nullptr;
  TLoggedEdit* Edit = nullptr;
};

TEST_F(PopupWindowsTest, APopupOpensBelowItsOwnerAndIsListedWhileShown) {
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Pump();
  ASSERT_TRUE(popup->IsVisible());
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(popup->GetBoundsRect().TopLeft(), Owner->ClientToScreen({0, Owner->GetHeight()}));
  EXPECT_EQ(kxPopupVisibleController()->GetCount(), 1);
  // Shown windows lead back to their owner, and the hints know of it.
  EXPECT_TRUE(kxIsRelatedWindow(Form->GetHandle(), popup->GetHandle()));
  EXPECT_TRUE(kxIsRelatedToControl(Owner, popup->GetHandle()));
  EXPECT_FALSE(kxIsRelatedWindow(popup->GetHandle(), popup->GetHandle()));
  popup->CloseUp();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_FALSE(IsWindowVisible(popup->GetHandle()));

  // An owner without a visible window opens nothing.
  Owner->SetVisible(false);
  popup->Popup(nullptr);
  EXPECT_FALSE(popup->IsVisible());
}

TEST_F(PopupWindowsTest, AClickWhileAPopupIsOpenClosesItAndPassesOnlyWhereTheOwnerAllows) {
  struct Case {
    bool OnOwner, OwnerHandles;
    bool JustClosed, ClickArrives;
  };
  const Case cases[] = {
      {true, true, true, true},
      {true, false, false, true},
      {false, false, false, true},
      {false, true, false, false},
  };
  auto* other = NewObject<TLoggedEdit>(Form);
  other->SetBounds(20, 200, 100, 24);
  other->SetParent(Form);
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.OnOwner << c.OwnerHandles);
    TTestPopup* popup = NewPopup(Owner, false);
    popup->OwnerHandles = c.OwnerHandles;
    popup->Popup(nullptr);
    Pump();
    ASSERT_TRUE(popup->IsVisible());
    TLoggedEdit* target = c.OnOwner ? Edit : other;
    target->Log.Items.clear();
    kx::win::AdvanceClock(1000); // no double click
    kx::win::InjectClick(At(target, 5, 5));
    Pump();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(popup->JustClosed(), c.JustClosed);
    EXPECT_FALSE(popup->JustClosed());
    EXPECT_EQ(target->Log.Count(WM_LBUTTONDOWN) > 0, c.ClickArrives);
    popup->Free();
  }
}

TEST_F(PopupWindowsTest, LosingTheApplicationClosesAFreePopupAndTheOwnerCaptionTurnsInactive) {
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Pump();
  Form->Log.Items.clear();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, 0, 0);
  Pump();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_GE(Form->Log.Count(WM_NCACTIVATE, 0), 1);

  // While a pop-up is shown its owner's form keeps its active caption.
  popup->Popup(nullptr);
  Pump();
  Form->Log.Items.clear();
  SendMessageW(Form->GetHandle(), WM_NCACTIVATE, 0, 0);
  EXPECT_EQ(Form->Log.Count(WM_NCACTIVATE, 0), 0);
  EXPECT_TRUE(popup->IsVisible());
}

TEST_F(PopupWindowsTest, APopupThatReopensWhenClosedIsClosedOncePerHookedMessage) {
  TTestPopup* popup = NewPopup(Owner, false);
  int closings = 0;
  popup->SetOnClosed([&](TObject*) {
    ++closings;
    popup->Popup(nullptr);
  });
  popup->Popup(nullptr);
  Pump();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(popup->IsVisible());
  Owner->SetBounds(20, 20, 150, 24);
  Owner->SetVisible(false);
  EXPECT_EQ(closings, 2);
  popup->SetOnClosed({});
}

// OnClosing may show the pop-up again, or free it: the close stops there.
TEST_F(PopupWindowsTest, AnOnClosingThatShowsThePopupAgainLeavesItShownAndOneThatFreesItEndsTheClose) {
  TTestPopup* popup = NewPopup(Owner, false);
  int closings = 0, closeds = 0;
  popup->SetOnClosing([&](TObject*) {
    if (++closings == 1) popup->Popup(nullptr);
  });
  popup->SetOnClosed([&](TObject*) { ++closeds; });
  popup->Popup(nullptr);
  Pump();
  popup->CloseUp();
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(kxPopupVisibleController()->GetCount(), 1);
  EXPECT_EQ(closeds, 0);
  popup->CloseUp();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_FALSE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(closeds, 1);

  TTestPopup* doomed = NewPopup(Owner, false);
  doomed->SetOnClosing([&doomed](TObject*) { std::exchange(doomed, nullptr)->Free(); });
  doomed->Popup(nullptr);
  Pump();
  doomed->CloseUp();
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(kxPopupVisibleController()->GetCount(), 0);
  EXPECT_THROW(kxPopupVisibleController()->GetItem(0), EListError);
  Pump();
}

TEST_F(PopupWindowsTest, HidingTheOwnerFormClosesItsPopupAndEveryLaterOneNewestFirst) {
  TLoggedForm* form2 = NewForm(600);
  TOwnerContainer* owner2 = NewOwner(form2);
  std::vector<TTestPopup*> closings;
  TTestPopup* earlier = NewPopup(owner2, false);
  TTestPopup* own = NewPopup(Owner, false);
  TTestPopup* later = NewPopup(owner2, false);
  for (TTestPopup* popup : {earlier, own, later}) {
    popup->Closings = &closings;
    popup->Popup(nullptr);
  }
  Pump();
  ASSERT_EQ(kxPopupVisibleController()->GetCount(), 3);
  Form->Hide();
  Pump();
  EXPECT_EQ(closings, (std::vector<TTestPopup*>{later, own}));
  EXPECT_TRUE(earlier->IsVisible());
}

TEST_F(PopupWindowsTest, SystemKeysUnderANonModalPopupPassOnlyForNavigationAndF4) {
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Edit->SetFocus();
  Pump();
  for (auto [key, passes] : {std::tuple{UINT('X'), false}, std::tuple{UINT(VK_SPACE), false},
                             std::tuple{UINT(VK_DOWN), true}, std::tuple{UINT(VK_PRIOR), true},
                             std::tuple{UINT(VK_F5), false}, std::tuple{UINT(VK_F4), true}}) {
    ASSERT_TRUE(popup->IsVisible());
    Edit->Log.Items.clear();
    Form->Log.Items.clear();
    kx::win::InjectKey(VK_MENU, true);
    kx::win::InjectKey(key, true);
    Pump();
    EXPECT_EQ(Edit->Log.Count(WM_SYSKEYDOWN, key), passes ? 1 : 0) << key;
    EXPECT_EQ(Edit->Log.Count(WM_SYSKEYDOWN, VK_MENU), 0) << key;
    // Alt+F4 closes the form, and the pop-up with it.
    EXPECT_EQ(Form->Log.Count(WM_SYSCOMMAND), key == VK_F4 ? 1 : 0) << key;
    kx::win::InjectKey(key, false);
    kx::win::InjectKey(VK_MENU, false);
    Pump();
  }
}

// What the timer of the modal tests does to the pop-up on its turn.
TTestPopup* timed_popup = nullptr;
int timer_ticks = 0;
void (*timer_action)() = nullptr;
void on_timer(HWND, UINT, UINT_PTR, DWORD) {
  ++timer_ticks;
  if (timer_action) timer_action();
}

TEST_F(PopupWindowsTest, TheModalLoopEndsOnTheModalResultOnceCloseQueryAgrees) {
  TTestPopup* popup = NewPopup(Owner, true);
  auto* field = NewObject<TLoggedEdit>(popup);
  field->SetBounds(0, 0, 100, 24);
  field->SetParent(popup);
  int queries = 0;
  popup->SetOnCloseQuery([&](TObject*, bool& ACanClose) { ACanClose = ++queries > 1; });
  timed_popup = popup;
  timer_ticks = 0;
  // Alt+Space is typed inside the loop; the first tick asks for a result, refused once.
  popup->SetOnShowed([&](TObject*) {
    kx::win::InjectKey(VK_MENU, true);
    kx::win::InjectKey(VK_SPACE, true);
    kx::win::InjectKey(VK_SPACE, false);
    kx::win::InjectKey(VK_MENU, false);
  });
  timer_action = [] { timed_popup->SetModalResult(mrOk); };
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &on_timer);
  popup->Popup(nullptr);
  KillTimer(nullptr, timer);
  timer_action = nullptr;
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(queries, 2);
  EXPECT_GE(timer_ticks, 2);
  // The field had the focus; no system menu opened anywhere.
  EXPECT_EQ(popup->GetFocusedControl(), field);
  EXPECT_EQ(field->Log.Count(WM_SYSKEYDOWN), 0);
  EXPECT_EQ(popup->Log.Count(WM_SYSCOMMAND), 0);
  EXPECT_EQ(Form->Log.Count(WM_SYSCOMMAND), 0);
}

// The focus entering a focus-taking pop-up deactivates and activates no form on the way: a handler
// that would tell the owner's form it lost activation meanwhile is not heard.
TEST_F(PopupWindowsTest, TheFocusEntersAPopupWithTheActivationMessagesLocked) {
  TTestPopup* popup = NewPopup(Owner, true);
  popup->SetModalMode(false);
  auto* field = NewObject<TLoggedEdit>(popup);
  field->SetBounds(0, 0, 100, 24);
  field->SetParent(popup);
  int deactivations = 0, heardInStep = -1;
  Form->SetOnDeactivate([&](TObject*) { ++deactivations; });
  field->SetOnEnter([&](TObject*) {
    const int before = deactivations;
    SendMessageW(Form->GetHandle(), CM_DEACTIVATE, 0, 0);
    heardInStep = deactivations - before;
  });
  popup->Popup(nullptr);
  Pump();
  ASSERT_EQ(Screen->GetActiveControl(), field);
  EXPECT_EQ(heardInStep, 0);
  // Outside the pop-up's focus step the message is heard as ever.
  const int before = deactivations;
  SendMessageW(Form->GetHandle(), CM_DEACTIVATE, 0, 0);
  EXPECT_EQ(deactivations, before + 1);
  popup->CloseUp();
  Form->SetOnDeactivate({});
  field->SetOnEnter({});
}

TEST_F(PopupWindowsTest, APopupFreedInsideItsModalLoopEndsTheLoop) {
  TTestPopup* popup = NewPopup(Owner, true);
  timed_popup = popup;
  timer_action = [] { std::exchange(timed_popup, nullptr)->Free(); };
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &on_timer);
  popup->Popup(nullptr);
  KillTimer(nullptr, timer);
  timer_action = nullptr;
  EXPECT_EQ(timed_popup, nullptr);
  EXPECT_EQ(kxPopupVisibleController()->GetCount(), 0);
  Pump();
}

TEST_F(PopupWindowsTest, ClosingThroughTheQueueGivesTheOwnerTheFocusBack) {
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Pump();
  Owner->Log.Items.clear();
  popup->ClosePopup();
  EXPECT_TRUE(popup->IsVisible());
  Pump();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(Owner->Log.Count(WM_SETFOCUS), 1);

  // The repeat message opens it again.
  PostMessageW(popup->GetHandle(), kxRepeatPopupMessage, 0, 0);
  Pump();
  EXPECT_TRUE(popup->IsVisible());
}

TEST_F(PopupWindowsTest, RegisteringTwiceOrUnregisteringAStrangerFailsAnAssertion) {
  TTestPopup* popup = NewPopup(Owner, false);
  TkxPopupVisibleController controller;
  controller.Register(popup);
  EXPECT_THROW(controller.Register(popup), EAssertionFailed);
  EXPECT_THROW(controller.Register(nullptr), EAssertionFailed);
  controller.UnRegister(popup);
  EXPECT_THROW(controller.UnRegister(popup), EAssertionFailed);
}

TEST_F(PopupWindowsTest, MouseDownMessagesAreTheTwelveButtonPressesAndDoubleClicks) {
  for (UINT msg : {0xA1u, 0xA3u, 0xA4u, 0xA6u, 0xA7u, 0xA9u, 0x201u, 0x203u, 0x204u, 0x206u, 0x207u, 0x209u})
    EXPECT_TRUE(kxIsMouseDownMessage(msg)) << msg;
  for (UINT msg : {0xA2u, 0x200u, 0x202u, 0x20Au, 0x0u}) EXPECT_FALSE(kxIsMouseDownMessage(msg)) << msg;
}

} // namespace
