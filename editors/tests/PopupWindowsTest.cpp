/*
 * Exercises pop-up windows on a headless display: how they open, what closes them, which messages
 * they keep from their owner and how the list of shown pop-ups follows. Logging subclasses of a
 * form, an edit, a container and a pop-up note selected messages as they arrive, so a test empties
 * a log, injects input or sends a message, pumps and then counts. A pop-up that captures the focus
 * runs a modal loop inside Popup, so those tests act from timers; the others return at once and
 * are driven from the test body.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxComboBox.h"
#include "editors/kxContainerPopupWindows.h"
#include "editors/kxEditorsUnits.h"
#include "editors/kxPopupEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/settings.h"

namespace {

// Records the window messages the tests look for.
struct TMessageLog {
  // Message number and WParam in order of arrival. Tests empty it right before the act they look
  // at, so that messages from setting up do not count.
  std::vector<std::pair<UINT, WPARAM>> Items;
  int Count(UINT AMsg, WPARAM AWParam) const {
    int n = 0;
    // Each comparison gives true or false, which adds 1 or 0.
    for (auto [msg, wParam] : Items) n += msg == AMsg && wParam == AWParam;
    return n;
  }
  int Count(UINT AMsg) const {
    int n = 0;
    for (auto [msg, wParam] : Items) n += msg == AMsg;
    return n;
  }
  // Only these five kinds are kept. Counting another message would give 0 however often it came,
  // so a test that needs a new one has to add it here.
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
    // Logged before the inherited handling, so a message counts whatever that handling does with
    // it. A count of 0 for a message that was sent means it was stopped before it got to this
    // window.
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
  // The container logs in its own message handler, not in WndProc as the other classes here do.
  void HandleWindowMessage(TMessage& AMessage) override {
    Log.Add(AMessage);
    inherited::HandleWindowMessage(AMessage);
  }
};

class TTestPopup : public TkxCustomPopupWindow {
  KX_CLASS(TTestPopup, TkxCustomPopupWindow)
  using TkxCustomPopupWindow::TkxCustomPopupWindow;
  // The answer HandleOwnerMouseDown gives, whatever the point or button; set by a test before the
  // click.
  bool OwnerHandles = false;
  TMessageLog Log;
  // Points to a test's list, which several pop-ups may share, so that the list shows the order in
  // which they closed. Null when the order is of no interest.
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
    // The cast holds because NewOwner gives its container a TLoggedEdit as inner control.
    Edit = static_cast<TLoggedEdit*>(Owner->GetInnerControl());
    Pump();
  }
  // Forms are 400 wide, so those at 100 and 600 cover 100 to 500 and 600 to 1000: they do not
  // overlap, and a click can be aimed at either.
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
    // Decides how Popup behaves: with true it runs a modal loop and returns when the pop-up has
    // closed, with false it returns while the pop-up is still shown.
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
  // The owner is 24 high, so the pop-up's corner lies at the owner's point (0, 24), taken to the
  // screen: directly below its left edge.
  EXPECT_EQ(popup->GetBoundsRect().TopLeft(), Owner->ClientToScreen({0, Owner->GetHeight()}));
  EXPECT_EQ(kxPopupVisibleController()->GetCount(), 1);
  // Shown windows lead back to their owner, and the hints know of it.
  EXPECT_TRUE(kxIsRelatedWindow(Form->GetHandle(), popup->GetHandle()));
  EXPECT_TRUE(kxIsRelatedToControl(Owner, popup->GetHandle()));
  // A window does not count as related to itself.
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
  // The click goes to the owner's edit or to another one, and OwnerHandles is the pop-up's answer
  // about it. The pop-up closes in all four cases; what differs is whether it remembers having
  // just closed and whether the target still gets the click. That is lost only where the click is
  // outside the owner and the answer is true.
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
    // JustClosed answers true once: reading it clears it, so the second call gives false even in
    // the first case.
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
  // A WParam of 0 tells the window that its application is losing the activation.
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, 0, 0);
  Pump();
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_GE(Form->Log.Count(WM_NCACTIVATE, 0), 1);

  // While a pop-up is shown its owner's form keeps its active caption.
  popup->Popup(nullptr);
  Pump();
  Form->Log.Items.clear();
  // The same message that reached the form after the closing above is held back now that the
  // pop-up is shown, so the log stays empty.
  SendMessageW(Form->GetHandle(), WM_NCACTIVATE, 0, 0);
  EXPECT_EQ(Form->Log.Count(WM_NCACTIVATE, 0), 0);
  EXPECT_TRUE(popup->IsVisible());
}

TEST_F(PopupWindowsTest, APopupThatReopensWhenClosedIsClosedOncePerHookedMessage) {
  TTestPopup* popup = NewPopup(Owner, false);
  int closings = 0;
  // Reopens at every closing. If the hook looked for shown pop-ups again during the same message,
  // it would close this one without end.
  popup->SetOnClosed([&](TObject*) {
    ++closings;
    popup->Popup(nullptr);
  });
  popup->Popup(nullptr);
  Pump();
  SendMessageW(Form->GetHandle(), WM_ACTIVATEAPP, 0, 0);
  // One message, one closing, although the pop-up was visible again before the message was done.
  EXPECT_EQ(closings, 1);
  EXPECT_TRUE(popup->IsVisible());
  Owner->SetBounds(20, 20, 150, 24);
  Owner->SetVisible(false);
  EXPECT_EQ(closings, 2);
  // The handler refers to a local counter and the pop-up outlives this function, so the event is
  // emptied first.
  popup->SetOnClosed({});
}

// A combo box's list shown again by an OnClosing stays shown and listed, whatever closed it, and the
// same act closes it next time.
TEST_F(PopupWindowsTest, AListShownAgainByItsOnClosingStaysOpenUntilTheNextClose) {
  auto* combo = NewObject<TkxComboBox>(Form);
  combo->SetParent(Form);
  combo->SetBounds(20, 200, 150, 24);
  for (const char16_t* item : {u"Apple", u"Banana", u"Cherry"}) combo->GetProperties()->GetItems()->Add(item);
  int closeUps = 0;
  combo->GetProperties()->SetOnCloseUp(TNotifyEvent([&](TObject*) { ++closeUps; }));
  Pump();
  const auto press = [](UINT AKey, UINT AModifier) {
    // The modifier goes down before the key and comes up after it; 0 stands for no modifier.
    if (AModifier) kx::win::InjectKey(AModifier, true);
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
    if (AModifier) kx::win::InjectKey(AModifier, false);
    Pump();
  };
  const struct {
    const char* Name;
    std::function<void()> Close;
  } cases[] = {
      {"Esc", [&] { press(VK_ESCAPE, 0); }},
      {"Alt+Up", [&] { press(VK_UP, VK_MENU); }},
      {"a click elsewhere",
       [&] {
         kx::win::InjectClick(At(Form, 300, 250));
         Pump();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The combo box is 150 by 24, so the click lands at (144, 12), on the drop-down button at its
    // right end.
    kx::win::InjectClick(At(combo, combo->GetWidth() - 6, 12));
    Pump();
    ASSERT_TRUE(combo->GetDroppedDown());
    TkxCustomPopupWindow* popup = combo->GetPopupWindow();
    // The editor has a closing handler of its own on this pop-up. The test's handler wraps it and
    // calls it first, and it is put back at the end of the round.
    const TNotifyEvent editorsOwn = popup->GetOnClosing();
    int closings = 0;
    popup->SetOnClosing([&](TObject* ASender) {
      InvokeEvent(editorsOwn, ASender);
      // Only the first closing shows the list again; the second, by the same act, is let through.
      if (++closings == 1) popup->Popup();
    });
    closeUps = 0;
    c.Close();
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
    // Has to hold before item 0 is read. It also shows that the reopened list is entered once,
    // neither missing nor doubled.
    ASSERT_EQ(kxPopupVisibleController()->GetCount(), 1);
    EXPECT_EQ(kxPopupVisibleController()->GetItem(0), popup);
    // The list never really went away, so the editor must not report a close-up. The count reaches
    // 1 only with the second close.
    EXPECT_EQ(closeUps, 0);
    c.Close();
    EXPECT_EQ(closings, 2);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(IsWindowVisible(popup->GetHandle()));
    EXPECT_EQ(kxPopupVisibleController()->GetCount(), 0);
    EXPECT_EQ(closeUps, 1);
    // The replaced handler refers to this round's locals, so it must not stay on the pop-up.
    popup->SetOnClosing(editorsOwn);
  }
}

TEST_F(PopupWindowsTest, HidingTheOwnerFormClosesItsPopupAndEveryLaterOneNewestFirst) {
  TLoggedForm* form2 = NewForm(600);
  TOwnerContainer* owner2 = NewOwner(form2);
  std::vector<TTestPopup*> closings;
  // Shown in the order earlier, own, later, with the middle one on the form that gets hidden.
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
  // The later pop-up goes first and then the form's own, although the later one belongs to the
  // other form. The earlier one, owned by that same other form, stays.
  EXPECT_EQ(closings, (std::vector<TTestPopup*>{later, own}));
  EXPECT_TRUE(earlier->IsVisible());
}

// A shown list whose window is destroyed closes: it leaves the shown list and opens again on the
// next click; with TerminateOnDestroy the program ends.
TEST_F(PopupWindowsTest, AListWhoseWindowIsDestroyedClosesAndMayEndTheProgram) {
  auto* combo = NewObject<TkxComboBox>(Form);
  combo->SetParent(Form);
  combo->SetBounds(20, 200, 150, 24);
  for (const char16_t* item : {u"Apple", u"Banana", u"Cherry"}) combo->GetProperties()->GetItems()->Add(item);
  Pump();
  const auto drop_down = [&] {
    kx::win::AdvanceClock(1000); // no double click
    kx::win::InjectClick(At(combo, combo->GetWidth() - 6, 12));
    Pump();
  };
  for (bool terminates : {false, true}) {
    SCOPED_TRACE(terminates);
    drop_down();
    ASSERT_TRUE(combo->GetDroppedDown());
    TkxCustomPopupWindow* popup = combo->GetPopupWindow();
    popup->SetTerminateOnDestroy(terminates);
    // Destroys the window directly, without any of the pop-up's own closing methods.
    DestroyWindow(popup->GetHandle());
    Pump();
    EXPECT_EQ(kxPopupVisibleController()->GetCount(), 0);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(Application->GetTerminated(), terminates);
    // The second round really marks the application as ended. That is undone here, so that the
    // reopening below and whatever runs next still work.
    detail::forget_application_end();
    popup->SetTerminateOnDestroy(false);

    drop_down();
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_TRUE(IsWindowVisible(combo->GetPopupWindow()->GetHandle()));
    // Leaves the list closed, so the next round's click opens it instead of closing it.
    PressWith(0, VK_ESCAPE);
    ASSERT_FALSE(combo->GetDroppedDown());
  }
}

// Once a pop-up's window is gone its owner's form turns inactive with the activation again, and the
// pop-up opens again; a window re-created for new parameters leaves a shown pop-up shown.
TEST_F(PopupWindowsTest, OnceAPopupsWindowIsDestroyedItsOwnersCaptionFollowsTheActivation) {
  TLoggedForm* other = NewForm(600);
  // Showing the second form took the activation away, so the first one has to get it back before
  // its pop-up opens.
  Form->SetFocus();
  Edit->SetFocus();
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Pump();
  ASSERT_TRUE(Form->GetActive());
  DestroyWindow(popup->GetHandle());
  Pump();
  EXPECT_FALSE(popup->IsVisible());
  Form->Log.Items.clear();
  kx::win::InjectClick(At(other, 200, 150));
  Pump();
  ASSERT_TRUE(other->GetActive());
  // Exactly one inactive caption message gets through. While the pop-up was shown it would have
  // been held back, so this shows that the holding back ended with the window.
  EXPECT_EQ(Form->Log.Count(WM_NCACTIVATE, 0), 1);

  popup->Popup(nullptr);
  Pump();
  ASSERT_TRUE(popup->IsVisible());
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  const HWND before = popup->GetHandle();
  popup->SetIsTopMost(true);
  Pump();
  // The new setting makes the pop-up re-create its window, hence a different handle. Unlike the
  // DestroyWindow above, this must not count as a closing.
  EXPECT_NE(popup->GetHandle(), before);
  EXPECT_TRUE(popup->IsVisible());
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
}

TEST_F(PopupWindowsTest, SystemKeysUnderANonModalPopupPassOnlyForNavigationAndF4) {
  TTestPopup* popup = NewPopup(Owner, false);
  popup->Popup(nullptr);
  Edit->SetFocus();
  Pump();
  // Alt is held with each key. Alt+F4 has to stay last, because it closes the form and the pop-up
  // with it, while each round starts by requiring a shown pop-up.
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
    // Alt by itself is withheld even in the rounds where the key pressed with it is let through.
    EXPECT_EQ(Edit->Log.Count(WM_SYSKEYDOWN, VK_MENU), 0) << key;
    // Alt+F4 closes the form, and the pop-up with it.
    EXPECT_EQ(Form->Log.Count(WM_SYSCOMMAND), key == VK_F4 ? 1 : 0) << key;
    // Released in reverse order, so that Alt does not stay down into the next round.
    kx::win::InjectKey(key, false);
    kx::win::InjectKey(VK_MENU, false);
    Pump();
  }
}

// What the timer of the modal tests does to the pop-up on its turn.
TTestPopup* timed_popup = nullptr;
int timer_ticks = 0;
void (*timer_action)() = nullptr;
// Runs the action on every tick for as long as one is set, so a request that was refused is made
// again 10 ms later.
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
  // The first query gives 1 > 1, which refuses; the second gives 2 > 1, which agrees.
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
  // Returns only when the loop has ended, so the timer has to be running before this call.
  popup->Popup(nullptr);
  KillTimer(nullptr, timer);
  timer_action = nullptr;
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(queries, 2);
  // One tick's result is refused and the next one's accepted, so at least two are needed.
  EXPECT_GE(timer_ticks, 2);
  // The field had the focus; no system menu opened anywhere.
  EXPECT_EQ(popup->GetFocusedControl(), field);
  // The injected Alt+Space was swallowed before it became a key message for the field, so no
  // system command could follow from it.
  EXPECT_EQ(field->Log.Count(WM_SYSKEYDOWN), 0);
  EXPECT_EQ(popup->Log.Count(WM_SYSCOMMAND), 0);
  EXPECT_EQ(Form->Log.Count(WM_SYSCOMMAND), 0);
}

// What runs inside a pop-up editor's modal loop, on the timer's first tick.
std::function<void()> inside_loop;
void on_loop_tick(HWND, UINT, UINT_PTR, DWORD) {
  // The function is taken out before it runs. Its own Pump lets the timer tick again, and those
  // ticks then find nothing to do.
  if (inside_loop) std::exchange(inside_loop, nullptr)();
}

// A pop-up editor opened by its button takes the focus into its pop-up, and the focus moves about
// there, without the owner's form being deactivated or activated at any step.
TEST_F(PopupWindowsTest, APopupEditorOpenedByItsButtonLeavesItsFormsActivationAlone) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetBounds(200, 20, 150, 80);
  panel->SetParent(Form);
  TLoggedEdit* fields[2];
  for (int i = 0; i < 2; ++i) {
    fields[i] = NewObject<TLoggedEdit>(panel);
    fields[i]->SetBounds(8, 8 + 30 * i, 120, 22);
    fields[i]->SetParent(panel);
  }
  auto* editor = NewObject<TkxPopupEdit>(Form);
  editor->SetParent(Form);
  editor->SetBounds(20, 150, 150, 24);
  editor->GetProperties()->SetPopupControl(panel);
  Pump();
  int activations = 0, deactivations = 0;
  Form->SetOnActivate([&](TObject*) { ++activations; });
  Form->SetOnDeactivate([&](TObject*) { ++deactivations; });
  std::vector<std::string> seen;
  // Records a step with the counts so far, deactivations before activations: "closed 0/0" means
  // that neither event had fired by then. Comparing the whole list also fixes the order of the
  // steps.
  const auto note = [&](const char* AStep) {
    seen.push_back(std::string(AStep) + " " + std::to_string(deactivations) + "/" +
                   std::to_string(activations));
  };
  inside_loop = [&] {
    note(Screen->GetActiveControl() == fields[0] ? "open in the first field" : "open elsewhere");
    kx::win::InjectClick(At(fields[1], 10, 10));
    Pump();
    note(Screen->GetActiveControl() == fields[1] ? "clicked into the second" : "click missed");
    // Only queued here; the pop-up's loop handles the key after this function has returned.
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
  };
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &on_loop_tick);
  kx::win::InjectClick(At(editor, editor->GetWidth() - 6, 12));
  Pump();
  KillTimer(nullptr, timer);
  inside_loop = nullptr;
  note(editor->GetDroppedDown() ? "still open" : "closed");
  EXPECT_EQ(seen, (std::vector<std::string>{"open in the first field 0/0", "clicked into the second 0/0",
                                            "closed 0/0"}));
  EXPECT_TRUE(Form->GetActive());
  // Both counters are locals of this test while the form lives on, so the events are emptied.
  Form->SetOnActivate({});
  Form->SetOnDeactivate({});
}

TEST_F(PopupWindowsTest, APopupFreedInsideItsModalLoopEndsTheLoop) {
  TTestPopup* popup = NewPopup(Owner, true);
  timed_popup = popup;
  timer_action = [] { std::exchange(timed_popup, nullptr)->Free(); };
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, &on_timer);
  // The pop-up is freed from a timer while this call is still running on it. The call has to
  // return all the same, without using the object again.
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
  // The close is only posted, so the pop-up is still shown until the queue is pumped.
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
  // A controller of the test's own, so the shared list of shown pop-ups is not touched.
  // Registering does not need the pop-up to be shown.
  TkxPopupVisibleController controller;
  controller.Register(popup);
  EXPECT_THROW(controller.Register(popup), EAssertionFailed);
  EXPECT_THROW(controller.Register(nullptr), EAssertionFailed);
  // The failed second registration left the pop-up entered just once, so one removal empties the
  // list and the next one fails.
  controller.UnRegister(popup);
  EXPECT_THROW(controller.UnRegister(popup), EAssertionFailed);
}

TEST_F(PopupWindowsTest, TheShownListGivesItsPopupsByIndexAndRefusesAnyOtherIndex) {
  TTestPopup* first = NewPopup(Owner, false);
  TTestPopup* second = NewPopup(Owner, false);
  TkxPopupVisibleController controller;
  controller.Register(first);
  controller.Register(second);
  const struct {
    // With two pop-ups entered, 0 and 1 are valid. Refused are the neighbours on both sides, -1
    // and 2, and the two ends of the int range.
    int Index;
    TTestPopup* Item; // nullptr: refused
  } cases[] = {{0, first}, {1, second}, {-1, nullptr}, {2, nullptr}, {INT_MIN, nullptr}, {INT_MAX, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Index);
    if (c.Item) {
      EXPECT_EQ(controller.GetItem(c.Index), c.Item);
      continue;
    }
    try {
      controller.GetItem(c.Index);
      ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
      // The message names the index that was asked for, negative ones with their sign: "List index
      // out of bounds (-1)".
      EXPECT_EQ(utf8(e.Message()), "List index out of bounds (" + std::to_string(c.Index) + ")");
    }
  }
  controller.UnRegister(second);
  controller.UnRegister(first);
  // Once the list is empty, even 0, which was valid before, is out of range.
  EXPECT_THROW(controller.GetItem(0), EListError);
}

TEST_F(PopupWindowsTest, MouseDownMessagesAreTheTwelveButtonPressesAndDoubleClicks) {
  for (UINT msg : {0xA1u, 0xA3u, 0xA4u, 0xA6u, 0xA7u, 0xA9u, 0x201u, 0x203u, 0x204u, 0x206u, 0x207u, 0x209u})
    EXPECT_TRUE(kxIsMouseDownMessage(msg)) << msg;
  // Values between or just beyond the accepted ones, such as 0xA2 between 0xA1 and 0xA3, so a test
  // by range instead of by value would fail here.
  for (UINT msg : {0xA2u, 0x200u, 0x202u, 0x20Au, 0x0u}) EXPECT_FALSE(kxIsMouseDownMessage(msg)) << msg;
}

} // namespace
