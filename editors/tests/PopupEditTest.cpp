// The pop-up editor: a control of the form borrowed into the pop-up while it is open, and given
// back as it was when the pop-up closes, also when its parent or focused control went away.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "editors/kxEditErrors.h"
#include "editors/kxPopupEdit.h"
#include "editors/tests/TestSupport.h"
#include "platform/display/headless.h"
#include "platform/framework/Colors.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// Frees a control of the test's choice once the pop-up has remembered its focused control.
class TFreeingPopupEdit : public TkxPopupEdit {
  KX_CLASS(TFreeingPopupEdit, TkxPopupEdit)
  using TkxPopupEdit::TkxPopupEdit;
  // Set by a test just before it closes the pop-up, and good for one closing: the handler below
  // empties it when it uses it.
  TControl* FreeOnClosing = nullptr;

protected:
  void HandlePopupClosing(TObject* ASender) override {
    inherited::HandlePopupClosing(ASender);
    // The member is emptied before Free runs, so a further closing notice finds null and cannot
    // free the same control twice. The inherited call has to come first: it must still meet the
    // control alive, and the later closed notice must then cope without it.
    if (FreeOnClosing) std::exchange(FreeOnClosing, nullptr)->Free();
  }
};

KX_CLASS_INFO(TFreeingPopupEdit) {}

// What runs inside the pop-up's modal loop, on the first tick of a timer; on a later tick an
// open pop-up is closed so that a failing test ends.
std::function<void()> while_open;
// Counts the timer's calls for the current opening. OpenAndRun starts it at 0; a test that opens
// the pop-up without it may start at 1, so that the next tick already counts as a late one.
int ticks = 0;
// The editor a late tick may close. A test that frees its editor inside the loop sets this to null
// first, or the next tick would read a freed object.
TkxCustomPopupEdit* timed_edit = nullptr;
// A timer callback takes no context of its own, so what it needs lies in the variables above. It
// is dispatched by whichever message loop is running, which is how while_open gets to run inside
// the pop-up's modal loop.
void on_tick(HWND, UINT, UINT_PTR, DWORD) {
  // The count goes up before the call, so a tick that arrives while while_open is still running
  // counts as 2 and does not start it again.
  if (++ticks == 1) {
    while_open();
  } else if (timed_edit && timed_edit->GetDroppedDown()) {
    ADD_FAILURE() << "the pop-up stayed open";
    timed_edit->ClosePopupWindow(crCancel);
  }
}

// Builds a shown form with the editor near its bottom and, above it, a panel that holds one edit.
// The panel is an ordinary child of the form until a test names it as the pop-up control, so
// "given back" means its parent, alignment, visibility and bounds are again what they were before
// the opening.
class PopupEditTest : public EditorsOnScreenTest {
protected:
  void SetUp() override {
    EditorsOnScreenTest::SetUp();
    Form = NewObject<TForm>(nullptr);
    Form->SetBounds(100, 100, 500, 400);
    Edit = NewObject<TFreeingPopupEdit>(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 300, 200, 24);
    Panel = NewObject<TPanel>(Form);
    // Left, top, width and height: the panel covers the rectangle (20, 40, 240, 170), which the
    // restore checks compare with.
    Panel->SetBounds(20, 40, 220, 130);
    Panel->SetParent(Form);
    Field = NewObject<TEdit>(Form);
    Field->SetBounds(8, 8, 120, 22);
    Field->SetParent(Panel);
    Field->SetOnExit([this](TObject*) { ++FieldExits; });
    Properties()->SetOnClosePopup([this](TControl*, TkxEditCloseUpReason AReason) { Reasons.push_back(AReason); });
    // The form is shown and its messages are handled before the editor asks for the focus; the
    // tests then start from a focused editor, which those that type or press a key to open the
    // pop-up depend on.
    Form->Show();
    Pump();
    Edit->SetFocus();
    Pump();
  }
  // A COLORREF keeps red in its lowest byte, while the captured pixels it is compared with keep
  // red in the highest of the three. RGB(1, 2, 3), which is 0x030201, becomes 0x010203.
  static std::uint32_t Rgb(COLORREF AColor) {
    return (GetRValue(AColor) << 16) | (GetGValue(AColor) << 8) | GetBValue(AColor);
  }
  TkxPopupEditProperties* Properties() const { return Edit->GetProperties(); }
  TkxCustomEditPopupWindow* Popup() const { return Edit->GetPopupWindow(); }
  // Opens the pop-up by AOpen and runs AWhileOpen inside its modal loop.
  void OpenAndRun(const std::function<void()>& AOpen, std::function<void()> AWhileOpen) {
    while_open = std::move(AWhileOpen);
    ticks = 0;
    timed_edit = Edit;
    // Without a window SetTimer picks the timer's identifier itself, so its result has to be kept
    // for KillTimer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &on_tick);
    // The timer spans both calls because the modal loop may start in either: AOpen can open the
    // pop-up directly, or only inject input that is handled in Pump.
    AOpen();
    Pump();
    KillTimer(nullptr, timer);
    // The function captures a test's locals by reference, so it is dropped before they go out of
    // scope.
    while_open = nullptr;
  }
  void DropDownAndRun(std::function<void()> AWhileOpen) {
    OpenAndRun([this] { Edit->SetDroppedDown(true); }, std::move(AWhileOpen));
  }

  TForm* Form = nullptr;
  TFreeingPopupEdit* Edit = nullptr;
  TPanel* Panel = nullptr;
  TEdit* Field = nullptr;
  int FieldExits = 0;
  // Gathers the reasons in the order of the closings. Comparing it with a vector of one element
  // therefore also checks that the event came exactly once.
  std::vector<TkxEditCloseUpReason> Reasons;
};

TEST_F(PopupEditTest, TheKindIsRegisteredAndPublishesThePopupDefaults) {
  TkxRegisteredClasses* registry = GetEditPropertiesRegistry();
  // Description and hint are joined by a bar so that one comparison checks both.
  EXPECT_EQ(registry->GetDescriptionByClass(TkxPopupEditProperties::StaticClass()) + u"|" +
                registry->GetHintByClass(TkxPopupEditProperties::StaticClass()),
            u"PopupEdit|Represents an edit control with a dropdown list");
  const struct {
    const char16_t* Name;
    int Value;
  } defaults[] = {{u"PopupAutoSize", 1},  {u"PopupHeight", 200},    {u"PopupMinHeight", 100},
                  {u"PopupMinWidth", 100}, {u"PopupSizeable", 1},    {u"PopupWidth", 250},
                  {u"ImmediateDropDownWhenActivated", 1}, {u"ValidateOnEnter", 1}};
  for (const auto& d : defaults) {
    // An assertion that ends the test, because the lines after it use the property's info.
    ASSERT_NE(GetPropInfo(Properties(), d.Name), nullptr) << utf8(d.Name);
    EXPECT_EQ(GetOrdProp(Properties(), d.Name), d.Value) << utf8(d.Name);
    // The value a new object holds and the default declared for the property are separate data,
    // and they have to agree.
    EXPECT_EQ(GetPropInfo(Properties(), d.Name)->Default, d.Value) << utf8(d.Name);
  }
  EXPECT_TRUE(Properties()->PopupTakesFocus());
  EXPECT_FALSE(Properties()->LookupListIsPopupControl());
  EXPECT_EQ(TClass(Properties()->GetContainerClass()), TkxPopupEdit::StaticClass());
}

TEST_F(PopupEditTest, WithoutAPopupControlNothingOpensAndAFreedControlIsForgotten) {
  // No pop-up control has been set yet. Opening is then declined quietly, without an exception,
  // unlike the circular case in the next test.
  Edit->SetDroppedDown(true);
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
  // HandleAllocated is asked first, so GetHandle is not called for a window that was never
  // created.
  EXPECT_FALSE(Popup()->HandleAllocated() && IsWindowVisible(Popup()->GetHandle()));

  // Freeing a control it held before leaves the one it holds.
  auto* first = NewObject<TPanel>(Form);
  Properties()->SetPopupControl(first);
  Properties()->SetPopupControl(Panel);
  // The properties must have stopped watching this panel when the other replaced it; otherwise its
  // end would clear the reference to the panel now held.
  first->Free();
  EXPECT_EQ(Properties()->GetPopupControl(), Panel);
  Panel->Free();
  EXPECT_EQ(Properties()->GetPopupControl(), nullptr);
  Edit->SetDroppedDown(true);
  Pump();
  EXPECT_FALSE(Edit->GetDroppedDown());
}

TEST_F(PopupEditTest, TheEditorItsParentsOrThePopupAsPopupControlAreRefused) {
  auto* holder = NewObject<TPanel>(Form);
  holder->SetBounds(10, 200, 300, 60);
  holder->SetParent(Form);
  // Moving the editor into the holder gives it two levels of parents, so both the direct one and
  // the form above it are tried.
  Edit->SetParent(holder);
  Edit->SetBounds(5, 5, 200, 24);
  Pump();
  for (TControl* control : std::vector<TControl*>{holder, Form, Edit, Popup()}) {
    SCOPED_TRACE(utf8(control->ClassName()));
    TWinControl* parent = control->GetParent();
    // This stands outside the try block: setting a circular control is accepted, and the refusal
    // comes only with the opening.
    Properties()->SetPopupControl(control);
    try {
      Edit->SetDroppedDown(true);
      ADD_FAILURE() << "no error";
    } catch (const EkxEditError& e) {
      EXPECT_EQ(e.Message(), u"Circular referencing is not allowed");
    }
    Pump();
    EXPECT_FALSE(Edit->GetDroppedDown());
    EXPECT_EQ(control->GetParent(), parent) << "nothing was borrowed";
  }
}

TEST_F(PopupEditTest, AHiddenTopPanelFillsThePopupAndComesBackHiddenOnTopWithItsBounds) {
  // Aligned and hidden before the bounds are read. Top alignment stretches the panel across the
  // form, so the bounds to come back to are not those from SetUp.
  Panel->SetAlign(alTop);
  Panel->SetVisible(false);
  Pump();
  const TRect bounds = Panel->GetBoundsRect();
  Properties()->SetPopupControl(Panel);
  DropDownAndRun([&] {
    ASSERT_TRUE(Edit->GetDroppedDown());
    EXPECT_EQ(Panel->GetParent(), Popup());
    EXPECT_TRUE(Panel->GetVisible());
    EXPECT_EQ(Panel->GetAlign(), alClient);
    EXPECT_EQ(Panel->GetBoundsRect(), Popup()->GetViewClientRect());
    EXPECT_EQ(Popup()->GetActiveControl(), Field) << "the pop-up takes the focus";
    EXPECT_EQ(GetFocus(), Field->GetHandle());
    Edit->ClosePopupWindow(crCancel);
  });
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Reasons, std::vector<TkxEditCloseUpReason>{crCancel});
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_FALSE(Panel->GetVisible());
  EXPECT_EQ(Panel->GetAlign(), alTop);
  EXPECT_EQ(Panel->GetBoundsRect(), bounds);
  EXPECT_GE(FieldExits, 1) << "the focused control saw its exit";
}

TEST_F(PopupEditTest, ThePopupIsTheControlsSizePlusItsFrameAndTypingGoesToTheControl) {
  Properties()->SetPopupControl(Panel);
  Edit->GetStyle()->SetPopupBorderStyle(epbsFrame3D);
  // Opened by typing into the focused editor instead of by a call. The character has to land in
  // the field, and the editor's own text is checked to be still empty after the closing.
  OpenAndRun([] { kx::win::InjectText(u"q"); }, [&] {
    ASSERT_TRUE(Edit->GetDroppedDown());
    const TRect e = Popup()->GetBorderExtent();
    // The panel measures 220 by 130. With an extent of 4 on the left, and if the right has the
    // same, the window is 228 wide.
    EXPECT_EQ(Popup()->GetWidth(), 220 + e.Left + e.Right);
    EXPECT_EQ(Popup()->GetHeight(), 130 + e.Top + e.Bottom);
    // The border is drawn as with a client edge, whose extent is still not taken.
    EXPECT_EQ(e.Left, 4);
    auto desktop = kx::display::CaptureDesktop();
    ASSERT_TRUE(desktop);
    // Inside the two outer edges: the client edge's flat frame, not the plain border's sunken one.
    const TPoint p = Popup()->ClientToScreen({3, 40});
    // The system colour has to be resolved to a real one before its bytes are swapped, and the
    // mask drops the pixel's top byte, which is no part of the colour.
    EXPECT_EQ(desktop->Pixel(p.X, p.Y) & 0xFFFFFF, Rgb(ColorToRGB(clBtnFace)));
    EXPECT_EQ(Field->GetText(), u"q") << "the typed character reached the focused control";
    // The close is only queued, so the next line still finds the pop-up open; the modal loop
    // handles it after this function has returned.
    Edit->PostClosePopup(crEnter);
    EXPECT_TRUE(Edit->GetDroppedDown()) << "closed after the current message";
  });
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Reasons, std::vector<TkxEditCloseUpReason>{crEnter});
  EXPECT_EQ(Edit->GetText(), u"");
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_EQ(Panel->GetBoundsRect(), TRect(20, 40, 240, 170));
}

// The pop-up has the focus, so its editor's closing keys are pressed inside it: they close it with
// the reasons of the drop-down editor's keys, and the editor has the focus again.
TEST_F(PopupEditTest, TheClosingKeysPressedInsideThePopupCloseIt) {
  Properties()->SetPopupControl(Panel);
  struct Case {
    const char* Name;
    std::vector<UINT> Keys;
    TkxEditCloseUpReason Reason;
  };
  const Case cases[] = {
      {"Esc", {VK_ESCAPE}, crCancel},
      {"Enter", {VK_RETURN}, crEnter},
      {"F4", {VK_F4}, crClose},
      {"Alt+Up", {VK_MENU, VK_UP}, crClose},
      {"Alt+Down", {VK_MENU, VK_DOWN}, crClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The fixture keeps adding reasons, so without this the second key's comparison would also see
    // the first key's reason.
    Reasons.clear();
    DropDownAndRun([&] {
      ASSERT_TRUE(Edit->GetDroppedDown());
      ASSERT_TRUE(Field->Focused());
      // Keys go down in order and come up in reverse. For Alt+Up that is Alt down, Up down, Up up,
      // Alt up, so Alt is held for the whole stroke.
      for (UINT key : c.Keys) kx::win::InjectKey(key, true);
      for (auto it = c.Keys.rbegin(); it != c.Keys.rend(); ++it) kx::win::InjectKey(*it, false);
    });
    EXPECT_FALSE(Edit->GetDroppedDown());
    EXPECT_EQ(Reasons, std::vector<TkxEditCloseUpReason>{c.Reason});
    EXPECT_EQ(Panel->GetParent(), Form);
    EXPECT_TRUE(Edit->Focused());
  }
}

TEST_F(PopupEditTest, AFormLosesItsBorderWhileShownAndGetsItBack) {
  // This form has no parent and was never shown, so giving it back as it was means a null parent
  // and a hidden form.
  auto* inner = NewObject<TForm>(nullptr);
  inner->SetBorderStyle(bsDialog);
  inner->SetBounds(0, 0, 200, 120);
  Properties()->SetPopupControl(inner);
  DropDownAndRun([&] {
    ASSERT_TRUE(Edit->GetDroppedDown());
    EXPECT_EQ(inner->GetParent(), Popup());
    EXPECT_EQ(inner->GetBorderStyle(), bsNone);
    Edit->ClosePopupWindow(crClose);
  });
  EXPECT_EQ(inner->GetBorderStyle(), bsDialog);
  EXPECT_EQ(inner->GetParent(), nullptr);
  EXPECT_FALSE(inner->GetVisible());
  EXPECT_EQ(inner->GetBoundsRect(), TRect(0, 0, 200, 120));
}

TEST_F(PopupEditTest, AParentOrFocusedControlFreedWhileBorrowedIsSkippedOnRestore) {
  auto* holder = NewObject<TPanel>(Form);
  holder->SetBounds(250, 20, 230, 120);
  holder->SetParent(Form);
  Panel->SetParent(holder);
  Properties()->SetPopupControl(Panel);
  DropDownAndRun([&] {
    // The panel is a child of the pop-up at this moment, so its former parent's end does not take
    // it along. The remembered parent is gone, though, and the panel is left with none.
    holder->Free();
    Edit->ClosePopupWindow(crCancel);
  });
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Panel->GetParent(), nullptr);

  // The focused control goes between the pop-up's closing and its closed notice.
  Panel->SetParent(Form);
  // The first round had the field focused too and may have counted an exit, so the count starts
  // again.
  FieldExits = 0;
  Edit->FreeOnClosing = Field;
  DropDownAndRun([&] { Edit->ClosePopupWindow(crCancel); });
  EXPECT_FALSE(Edit->GetDroppedDown());
  // Nobody is left to receive the exit: the field was freed before the closed notice that would
  // have delivered it.
  EXPECT_EQ(FieldExits, 0);
  EXPECT_EQ(Panel->GetParent(), Form);
}

TEST_F(PopupEditTest, AnEditorFreedWhileOpenGivesTheControlBackAndAFreedControlIsLeftAlone) {
  Properties()->SetPopupControl(Panel);
  DropDownAndRun([&] {
    Panel->Free();
    Panel = nullptr;
    Edit->ClosePopupWindow(crCancel);
  });
  EXPECT_FALSE(Edit->GetDroppedDown());

  auto* other = NewObject<TPanel>(Form);
  other->SetBounds(20, 40, 220, 130);
  other->SetParent(Form);
  // Freeing the first panel also cleared the PopupControl property, so the second part has to set
  // a new one.
  Properties()->SetPopupControl(other);
  DropDownAndRun([&] {
    ASSERT_EQ(other->GetParent(), Popup());
    // Has to come before the free, since the timer goes on ticking while the loop winds down.
    timed_edit = nullptr;
    // Nothing here closes the pop-up. The editor's end has to finish the modal loop and hand the
    // panel back by itself.
    Edit->Free();
  });
  EXPECT_EQ(other->GetParent(), Form);
  EXPECT_EQ(other->GetBoundsRect(), TRect(20, 40, 240, 170));
}

TEST_F(PopupEditTest, PreparedAgainWhileOpenTheControlStillGoesHome) {
  Properties()->SetPopupControl(Panel);
  DropDownAndRun([&] {
    // Changing this property prepares the open pop-up again. The panel's parent is then the pop-up
    // and its alignment alClient; if that were recorded as the state to restore, the panel would
    // never get back to the form.
    Properties()->SetPopupClientEdge(true);
    EXPECT_EQ(Panel->GetParent(), Popup());
    Edit->ClosePopupWindow(crCancel);
  });
  EXPECT_EQ(Panel->GetParent(), Form);
  EXPECT_EQ(Panel->GetAlign(), alNone);
  EXPECT_EQ(Panel->GetBoundsRect(), TRect(20, 40, 240, 170));
}

// The borrowed control goes home even when another control, or none, is asked for while open.
TEST_F(PopupEditTest, AControlBorrowedGoesHomeWhenPopupControlChangesWhileOpen) {
  auto* other = NewObject<TPanel>(Form);
  other->SetBounds(250, 40, 100, 80);
  other->SetParent(Form);
  for (TControl* next : {static_cast<TControl*>(other), static_cast<TControl*>(nullptr)}) {
    // Set in both rounds, because the first one leaves the other panel as the pop-up control.
    Properties()->SetPopupControl(Panel);
    DropDownAndRun([&] {
      // From here the property no longer names the panel in the pop-up, so the restore has to go
      // by what was borrowed and not by the property.
      Properties()->SetPopupControl(next);
      Edit->ClosePopupWindow(crCancel);
    });
    EXPECT_EQ(Panel->GetParent(), Form);
    EXPECT_EQ(Panel->GetBoundsRect(), TRect(20, 40, 240, 170));
    EXPECT_EQ(other->GetParent(), Form);
    EXPECT_EQ(other->GetBoundsRect(), TRect(250, 40, 350, 120));
  }
}

// A close that raises is reported and leaves the pop-up open and still closing by its result.
TEST_F(PopupEditTest, ARaisingCloseIsReportedAndThePopupStaysOpenAndWorking) {
  Properties()->SetPopupControl(Panel);
  int queries = 0;
  std::function<void(TObject*, bool&)> query = [&](TObject*, bool&) {
    // The first query raises. The second leaves the flag as it was passed in, which lets the
    // pop-up close.
    if (++queries == 1) throw Exception(u"not now");
  };
  Properties()->SetOnCloseQuery(TCloseQueryEvent(query));
  std::vector<String> reported;
  bool openWhenReported = false;
  Application->SetOnException(TExceptionEvent(std::function<void(TObject*, Exception*)>([&](TObject*, Exception* E) {
    reported.push_back(E->Message());
    openWhenReported = Edit->GetDroppedDown();
    // Asks for the close again from inside the report. The order is: result set, query 1 raises,
    // report, result set again, query 2 agrees, closed.
    Popup()->SetModalResult(mrOk);
  })));
  DropDownAndRun([&] { Popup()->SetModalResult(mrOk); });
  // The handler refers to this test's locals while Application lives on, so it is taken off again.
  Application->SetOnException(TExceptionEvent());
  EXPECT_EQ(reported, std::vector<String>{u"not now"});
  EXPECT_TRUE(openWhenReported);
  EXPECT_EQ(queries, 2);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Panel->GetParent(), Form);
}

// A dialog shown by OnPopup gives the keyboard back to the pop-up, whose loop then goes on.
TEST_F(PopupEditTest, ADialogShownByOnPopupLeavesThePopupWithTheKeyboard) {
  Properties()->SetPopupControl(Panel);
  // Static because the timer callbacks are plain functions and their lambdas cannot capture
  // anything.
  static TForm* dialog = nullptr;
  static bool fieldFocused = false;
  static TEdit* field = nullptr;
  // A static keeps its value if the test runs again in the same process, so it is set afresh here.
  fieldFocused = false;
  field = Field;
  Properties()->SetOnPopup([](TObject*) {
    dialog = NewObject<TForm>(Application);
    dialog->SetBounds(800, 100, 240, 160);
    // Started before ShowModal, which does not return until the dialog has its result. The
    // callback ends its own timer and so acts once.
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR AId, DWORD) {
      KillTimer(nullptr, AId);
      dialog->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    FreeAndNil(dialog);
    // What the user does next, once the pop-up's loop waits again.
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR AId, DWORD) {
      KillTimer(nullptr, AId);
      fieldFocused = field->Focused();
      // The letter shows that typing reaches the field, and Esc then closes the pop-up, which
      // gives the crCancel checked at the end.
      kx::win::InjectText(u"q");
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
    });
  });
  timed_edit = Edit;
  // This test does not use OpenAndRun, so while_open is empty and must not be called. Starting at
  // 1 makes the first tick, after a second, number 2, which closes a pop-up that is stuck.
  ticks = 1;
  const UINT_PTR failsafe = SetTimer(nullptr, 0, 1000, &on_tick);
  kx::win::InjectKey(VK_F4, true);
  kx::win::InjectKey(VK_F4, false);
  Pump();
  KillTimer(nullptr, failsafe);
  EXPECT_TRUE(fieldFocused);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Field->GetText(), u"q");
  EXPECT_EQ(Reasons, std::vector<TkxEditCloseUpReason>{crCancel});
  EXPECT_TRUE(Edit->Focused());
}

TEST_F(PopupEditTest, AControlLargerThanTheWorkAreaOpensWithinIt) {
  // Larger both ways than the 1920 by 1080 screen. The pop-up has to shrink to fit, but the panel
  // must come back with its full 3000 by 2000.
  Panel->SetBounds(0, 0, 3000, 2000);
  Properties()->SetPopupControl(Panel);
  DropDownAndRun([&] {
    ASSERT_TRUE(Edit->GetDroppedDown());
    const TRect popup = Popup()->GetBoundsRect();
    EXPECT_GE(popup.Left, 0);
    EXPECT_GE(popup.Top, 0);
    EXPECT_LE(popup.Right, 1920);
    EXPECT_LE(popup.Bottom, 1080);
    Edit->ClosePopupWindow(crCancel);
  });
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_EQ(Panel->GetBoundsRect(), TRect(0, 0, 3000, 2000));
}

// The pop-up belongs to its editor's form: opening and closing it tells that form of no activation
// change, so an OnDeactivate that ends the editing (here by freeing the editor) runs only when the
// form really loses the activation.
TEST_F(PopupEditTest, OpeningThePopupByItsButtonLeavesTheFormsActivationAlone) {
  Properties()->SetPopupControl(Panel);
  int activations = 0, deactivations = 0;
  Form->SetOnActivate([&](TObject*) { ++activations; });
  Form->SetOnDeactivate([&](TObject*) {
    ++deactivations;
    // Edit is set to null before the editor is freed, so a null Edit tells the checks below that
    // the form was deactivated.
    if (Edit) std::exchange(Edit, nullptr)->Free();
  });
  const TRect r = Edit->GetViewInfo()->ButtonsInfo[0]->Bounds;
  const POINT button = At(Edit, r.CenterPoint().X, r.CenterPoint().Y);
  OpenAndRun([&] { kx::win::InjectClick(button); },
             [&] {
               // Checked before the editor is used: had the opening deactivated the form, the
               // handler above would have freed it.
               ASSERT_NE(Edit, nullptr);
               ASSERT_TRUE(Edit->GetDroppedDown());
               EXPECT_TRUE(Field->Focused());
               kx::win::InjectKey(VK_ESCAPE, true);
               kx::win::InjectKey(VK_ESCAPE, false);
             });
  ASSERT_NE(Edit, nullptr);
  EXPECT_FALSE(Edit->GetDroppedDown());
  EXPECT_TRUE(Edit->Focused());
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(deactivations, 0);

  auto* other = NewObject<TForm>(nullptr);
  other->SetBounds(900, 100, 200, 150);
  // A second form really takes the activation, which proves that the handler works and that the
  // zeros above are not just the result of an event that never fires.
  other->Show();
  Pump();
  EXPECT_EQ(deactivations, 1);
  EXPECT_EQ(Edit, nullptr);
  EXPECT_EQ(Panel->GetParent(), Form);
  // The counters live on this test's stack: the form's teardown must not reach them.
  Form->SetOnActivate({});
  Form->SetOnDeactivate({});
  other->Free();
}

} // namespace
