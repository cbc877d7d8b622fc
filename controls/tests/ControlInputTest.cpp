/*
 * Drives a control with injected mouse and keyboard input and with messages sent straight to it,
 * and checks focus, its own drag and drop, the context menu, the wheel and menu shortcuts. A press
 * puts the drag in a starting state, a move beyond the threshold begins it, and a release or a key
 * ends it. Recording classes note what the control asks of its drag object and its menu. The drag
 * notes go to one log shared by all tests here, which SetUp clears, so expectations compare whole
 * sequences of calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"

namespace {

class TMenuComponent : public TComponent, public IkxComponentPopupMenu {
  KX_CLASS(TMenuComponent, TComponent)
  explicit TMenuComponent(TComponent* AOwner) : TComponent(AOwner) {}
  bool IsShortCutKey(TWMKey& AMessage) override {
    // The key is noted before it is answered, so the list also shows keys the menu was asked about
    // and refused.
    Keys.push_back(AMessage.CharCode);
    return AMessage.CharCode == 'K';
  }
  void Popup(int X, int Y) override { Shown.push_back({X, Y}); }
  std::vector<WORD> Keys;
  std::vector<TPoint> Shown;
};
KX_CLASS_INFO(TMenuComponent) {}

// Records what the control's own drag-and-drop asks of its object.
std::vector<std::string>& drag_log() {
  // The log lives outside the drag objects because their destructor writes to it as well; a log
  // inside the object would be gone before the test could read it.
  static std::vector<std::string> log;
  return log;
}

class TRecordingDragObject : public TkxDragAndDropObject {
  KX_CLASS(TRecordingDragObject, TkxDragAndDropObject)
  using TkxDragAndDropObject::TkxDragAndDropObject;
  // Noting the destruction lets a test see that the control disposes of the object, and that it
  // does so after the end call.
  ~TRecordingDragObject() override { drag_log().push_back("freed"); }

protected:
  void BeginDragAndDrop() override { drag_log().push_back("begin"); }
  void DragAndDrop(const TPoint& P, bool& AAccepted) override {
    drag_log().push_back("step " + std::to_string(P.X) + "," + std::to_string(P.Y));
    // Acceptance is set before the inherited step runs, and the drag's end reports it: "end
    // accepted" after a release, "end refused" after a key.
    AAccepted = true;
    TkxDragAndDropObject::DragAndDrop(P, AAccepted);
  }
  void EndDragAndDrop(bool AAccepted) override { drag_log().push_back(AAccepted ? "end accepted" : "end refused"); }
};
KX_CLASS_INFO(TRecordingDragObject) {}

class TRecordingDragControl : public TDragControl {
  KX_CLASS(TRecordingDragControl, TDragControl)
  using TDragControl::TDragControl;

protected:
  // The control creates its drag object from the class returned here, which is how the recording
  // one gets in without changing the control.
  TkxDragAndDropObjectClass GetDragAndDropObjectClass() override { return TRecordingDragObject::StaticClass(); }
};
KX_CLASS_INFO(TRecordingDragControl) {}

class ControlInputTest : public LibraryControlTest {
protected:
  void SetUp() override {
    // The base set-up runs first because the form is created on top of it.
    LibraryControlTest::SetUp();
    drag_log().clear();
    Form = NewForm(600, 500);
  }
  template <class T = TContentControl> T* NewControl(int X, int Y, int AContentWidth = 0, int AContentHeight = 0) {
    auto* control = Add<T>(Form, X, Y, 200, 100);
    control->SetContent(AContentWidth, AContentHeight);
    Pump();
    return control;
  }
  static void Key(UINT AKey, bool ADown) {
    // The pump delivers the key before the helper returns, so callers can check its effect at
    // once.
    kx::win::InjectKey(AKey, ADown);
    Pump();
  }
  TForm* Form = nullptr;
};

TEST_F(ControlInputTest, DialogCodesFollowTheKeysAndTabYieldsToCtrl) {
  TContentControl* control = NewControl(10, 10);
  EXPECT_EQ(control->Perform(WM_GETDLGCODE), 0);
  control->SetKeys({kArrows, kTab});
  EXPECT_EQ(control->Perform(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTTAB);
  // While Ctrl is held the control gives up Tab, so Ctrl+Tab stays free for the dialog; the arrows
  // are still wanted.
  Key(VK_CONTROL, true);
  EXPECT_EQ(control->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
  Key(VK_CONTROL, false);
  control->SetKeys({kAll, kChars});
  EXPECT_EQ(control->Perform(WM_GETDLGCODE), DLGC_WANTALLKEYS | DLGC_WANTCHARS);
}

TEST_F(ControlInputTest, AClickFocusesUnlessTheControlSaysNo) {
  TContentControl* first = NewControl(10, 10);
  TContentControl* second = NewControl(10, 200);
  int focusChanges = 0;
  // The handler sits on the first control only and counts both directions: 1 when it gains the
  // focus, 2 when the second control takes it.
  first->SetOnFocusChanged(TNotifyEvent([&](TObject*) { ++focusChanges; }));
  kx::win::InjectClick(At(first, 20, 20));
  Pump();
  EXPECT_TRUE(first->IsFocused());
  EXPECT_EQ(focusChanges, 1);
  second->SetFocusOnClick(false);
  Advance(1000); // no double clicks here
  kx::win::InjectClick(At(second, 20, 20));
  Pump();
  EXPECT_TRUE(first->IsFocused());
  second->SetFocusOnClick(true);
  Advance(1000);
  kx::win::InjectClick(At(second, 20, 20));
  Pump();
  EXPECT_TRUE(second->IsFocused());
  EXPECT_EQ(focusChanges, 2);
}

TEST_F(ControlInputTest, ADoubleClickNeitherFocusesNorStartsADrag) {
  TContentControl* other = NewControl(10, 200);
  auto* control = NewControl<TDragControl>(10, 10);
  other->SetFocus();
  Pump();
  Press(At(control, 20, 20));
  EXPECT_EQ(control->GetDragAndDropState(), ddsStarting);
  EXPECT_TRUE(control->IsFocused());
  Button(VK_LBUTTON, false);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);

  other->SetFocus();
  Pump();
  // The starting state is set by hand, since a real first press would have focused the control and
  // spoiled the focus check below.
  control->SetDragAndDropState(ddsStarting);
  Button(VK_LBUTTON, true); // the second press of a double click
  EXPECT_FALSE(control->IsFocused());
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone) << "a pending drag ends and none begins";
  // This proves that the press really arrived as a double click; otherwise the checks above would
  // say nothing about one.
  EXPECT_NE(std::find(control->Messages.begin(), control->Messages.end(), UINT(WM_LBUTTONDBLCLK)),
            control->Messages.end());
  Button(VK_LBUTTON, false);
}

TEST_F(ControlInputTest, TheOwnDragBeginsOutsideThePressAreaAndEndsWithTheRelease) {
  auto* control = NewControl<TRecordingDragControl>(10, 10);
  Press(At(control, 50, 50));
  MoveTo(At(control, 53, 52));
  EXPECT_EQ(control->GetDragAndDropState(), ddsStarting) << "within the drag threshold";
  // The move is 10 pixels from the press, while the one before was 3 across and 2 down.
  MoveTo(At(control, 60, 50));
  EXPECT_EQ(control->GetDragAndDropState(), ddsInProcess);
  EXPECT_EQ(Screen->GetCursor(), crDrag);
  MoveTo(At(control, 70, 55));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  // The move that begins the drag is also its first step, at 60,50. The earlier move within the
  // threshold leaves no trace, and the release adds no step.
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"begin", "step 60,50", "step 70,55", "end accepted", "freed"}));
  EXPECT_EQ(Screen->GetCursor(), crDefault);

  // Any key that is no menu shortcut ends the drag as refused and goes no further.
  drag_log().clear();
  Advance(1000); // not a double click
  Press(At(control, 50, 50));
  MoveTo(At(control, 80, 50));
  // The result 1 marks the key as handled, so it is not processed further. The drag ends and the
  // capture goes although the button is still down.
  EXPECT_EQ(control->Perform(CN_KEYDOWN, VK_ESCAPE), 1);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  EXPECT_FALSE(control->MouseCapture());
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"begin", "step 80,50", "end refused", "freed"}));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(control->Perform(CN_KEYDOWN, VK_ESCAPE), 0) << "without a drag the key goes on";
}

TEST_F(ControlInputTest, AMoveInsideTheThresholdNeverBeginsTheDragAndEscapeCancelsOne) {
  auto* control = NewControl<TRecordingDragControl>(10, 10);
  Press(At(control, 50, 50));
  MoveTo(At(control, 52, 48));
  Button(VK_LBUTTON, false);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  // The object exists from the press on, so it has to be freed even when the drag never began.
  EXPECT_EQ(drag_log(), std::vector<std::string>{"freed"}) << "neither begun nor ended";

  // Escape on the keyboard during the drag: refused, the cursor the drag found and the capture back.
  drag_log().clear();
  Advance(1000);
  // A cursor other than the default shows that the drag restores what it found rather than simply
  // setting crDefault.
  Screen->SetCursor(crHandPoint);
  Press(At(control, 50, 50));
  MoveTo(At(control, 80, 50));
  ASSERT_EQ(control->GetDragAndDropState(), ddsInProcess);
  EXPECT_TRUE(control->MouseCapture());
  EXPECT_EQ(Screen->GetCursor(), crDrag);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(control->GetDragAndDropState(), ddsNone);
  EXPECT_EQ(Screen->GetCursor(), crHandPoint);
  EXPECT_FALSE(control->MouseCapture());
  // Windows is asked as well, so a capture still held by the window would show even if the control
  // believed it had let go.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(drag_log(), (std::vector<std::string>{"begin", "step 80,50", "end refused", "freed"}));
  Button(VK_LBUTTON, false);
  // Screen is shared by the whole program, so the cursor is put back for the tests that follow.
  Screen->SetCursor(crDefault);
}

TEST_F(ControlInputTest, TheContextMenuShowsWhereAskedAndFromTheKeyboardAtTheClientOrigin) {
  TContentControl* control = NewControl(10, 10);
  auto* menu = NewObject<TMenuComponent>(Form);
  control->SetPopupMenu(menu);
  // Windows sends -1, -1 as the position when the menu is called from the keyboard, which is
  // 0xFFFF in both halves. Taken as a real point it would open the menu off the client origin.
  control->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control->GetHandle()), MAKELPARAM(0xFFFF, 0xFFFF));
  const TPoint origin = control->ClientToScreen({0, 0});
  ASSERT_EQ(menu->Shown.size(), 1u);
  EXPECT_EQ(menu->Shown[0], origin);
  kx::win::InjectClick(At(control, 30, 40), VK_RBUTTON);
  Pump();
  ASSERT_EQ(menu->Shown.size(), 2u);
  EXPECT_EQ(menu->Shown[1], control->ClientToScreen({30, 40}));
}

TEST_F(ControlInputTest, TheWheelScrollsAVerticalBarElseGoesToTheParent) {
  TContentControl* control = NewControl(10, 10, 150, 1000);
  int parentWheels = 0;
  Form->SetOnMouseWheel(TMouseWheelEvent([&](TObject*, TShiftState, int, TPoint, bool&) { ++parentWheels; }));
  MoveTo(At(control, 50, 50));
  control->SetFocus();
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  // One notch makes three line steps of 10 pixels. Each call carries the position before its step,
  // hence 0, 10 and 20, with the offset ending at 30; the opposite notch below brings it back to
  // 0.
  EXPECT_EQ(control->Scrolls, (std::vector<ScrollCall>{{sbVertical, scLineDown, 0},
                                                        {sbVertical, scLineDown, 10},
                                                        {sbVertical, scLineDown, 20}}));
  EXPECT_EQ(parentWheels, 0);
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(control->Offset.Y, 0);
  EXPECT_EQ(parentWheels, 0);

  control->Scrolls.clear();
  // A height of 50 fits into 100, so the vertical bar goes and the control has nothing to scroll
  // with the wheel.
  control->SetContent(150, 50);
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_TRUE(control->Scrolls.empty());
  EXPECT_GT(parentWheels, 0) << "left to the framework, which hands it to the parent";
}

TEST_F(ControlInputTest, MenuShortcutsAreLookedForUpTheParentChain) {
  TContentControl* parent = NewControl(10, 10);
  auto* child = Add<TContentControl>(parent, 5, 5, 50, 30);
  auto* menu = NewObject<TMenuComponent>(Form);
  parent->SetPopupMenu(menu);
  // The child has no menu of its own, so the key has to reach the parent's. The same search serves
  // CN_SYSKEYDOWN, the message for keys pressed with Alt.
  EXPECT_EQ(child->Perform(CN_KEYDOWN, 'K'), 1);
  EXPECT_EQ(child->Perform(CN_SYSKEYDOWN, 'K'), 1);
  // The menu is asked about this key too but refuses it, so the result is 0 and the key goes on;
  // the recorded list below shows all three questions.
  EXPECT_EQ(child->Perform(CN_KEYDOWN, 'L'), 0);
  EXPECT_EQ(menu->Keys, (std::vector<WORD>{'K', 'K', 'L'}));
}

} // namespace
