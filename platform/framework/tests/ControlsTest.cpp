/*
 * Checks the control framework from the outside: small forms are built on a headless display, and
 * bounds, focus, message logs, event order and captured pixels are compared with exact values.
 * Injected mouse and key input waits in a queue, so a test calls Pump before it looks at the
 * effect, while Perform, SendMessageW and the property setters act at once. Helper controls write
 * what reaches them into vectors, which tests clear before the step they measure because building
 * a form already causes notifications. Event handlers are mostly lambdas over locals of the test,
 * and the ControlTest fixture frees the forms still open afterwards.
 */
#include <tuple>

#include "ControlTestSupport.h"

// A panel that may hold back the alignment requests its changes make.
class THeldPanel : public TTestPanel {
  KX_CLASS(THeldPanel, TTestPanel)
  explicit THeldPanel(TComponent* AOwner) : TTestPanel(AOwner) {}
  // Swallows the request while Hold is set. The change that caused it still happens, so the panel
  // gets its new size while its siblings keep their old places.
  void RequestAlign() override {
    if (!Hold) TTestPanel::RequestAlign();
  }
  bool Hold = false;
};

// An empty body adds no message handlers to the class; TBaseHandler further down has a body that
// registers one.
KX_CLASS_INFO(TTestPanel) {}
KX_CLASS_INFO(THeldPanel) {}
KX_CLASS_INFO(TTestGraphic) {}

namespace {

// Gives the whole rectangle in the parent's coordinates, so one comparison covers position and
// size.
TRect BoundsOf(TControl* AControl) { return AControl->GetBoundsRect(); }

// --- alignment ------------------------------------------------------------------------------------------

class AlignTest : public ControlTest {};

// Top and bottom panels take the full width first, left and right share the height between them,
// and the client panel gets the rest. At 400 by 300 the tops use 30 + 10 and the bottom 20, so the
// sides run from 40 to 280 and the client is (50, 40, 340, 280).
TEST_F(AlignTest, PanelsFollowTheAlignmentRulesAfterResizes) {
  TForm* form = NewForm(400, 300);
  auto* top = Add<TTestPanel>(form, 0, 0, 100, 30);
  auto* bottom = Add<TTestPanel>(form, 0, 0, 100, 20);
  auto* left = Add<TTestPanel>(form, 0, 0, 50, 100);
  auto* right = Add<TTestPanel>(form, 0, 0, 60, 100);
  auto* client = Add<TTestPanel>(form, 0, 0, 10, 10);
  // Starts at Y 40, below the first top panel at 0, which is why it is expected to stack under it
  // although it is added last.
  auto* top2 = Add<TTestPanel>(form, 0, 40, 100, 10);
  top->SetAlign(alTop);
  top2->SetAlign(alTop);
  bottom->SetAlign(alBottom);
  left->SetAlign(alLeft);
  right->SetAlign(alRight);
  client->SetAlign(alClient);
  form->Show();
  Pump();
  struct Expect {
    TControl* Control;
    TRect Bounds;
  };
  // States the expected layout as a function of the client size, so the same rules are checked
  // before and after the form is resized.
  auto check = [&](int W, int H) {
    const Expect cases[] = {{top, Rect(0, 0, W, 30)},
                            {top2, Rect(0, 30, W, 40)},
                            {bottom, Rect(0, H - 20, W, H)},
                            {left, Rect(0, 40, 50, H - 20)},
                            {right, Rect(W - 60, 40, W, H - 20)},
                            {client, Rect(50, 40, W - 60, H - 20)}};
    for (const auto& c : cases)
      EXPECT_EQ(BoundsOf(c.Control), c.Bounds) << c.Control->ClassName().size() << " " << W;
  };
  check(400, 300);
  // Width and height change in two steps, so the form lays out for 500 by 300 on the way; the end
  // result must not depend on that.
  form->SetClientWidth(500);
  form->SetClientHeight(350);
  Pump();
  EXPECT_EQ(form->GetClientWidth(), 500);
  check(500, 350);
  // A hidden panel gives its place to the others.
  top->SetVisible(false);
  // With the 30 pixels of the hidden panel gone, top2 moves up from 30 to 0 and the client panel
  // starts at 10 instead of 40. There is no Pump in between, so the layout has to happen inside
  // SetVisible.
  EXPECT_EQ(BoundsOf(top2), Rect(0, 0, 500, 10));
  EXPECT_EQ(BoundsOf(client), Rect(50, 10, 440, 330));
}

// A control's own changes ask its parent for a new layout through a virtual request, which a
// control may hold back.
TEST_F(AlignTest, AControlMayHoldBackTheLayoutItsChangesAskFor) {
  TForm* form = NewForm(200, 100);
  auto* top = Add<THeldPanel>(form, 0, 0, 10, 20);
  auto* client = Add<TTestPanel>(form, 0, 0, 10, 10);
  top->SetAlign(alTop);
  client->SetAlign(alClient);
  form->Show();
  ASSERT_EQ(BoundsOf(client), Rect(0, 20, 200, 100));
  top->Hold = true;
  // The panel itself grows from 20 to 30 here, but since its request is held back the client panel
  // still starts at 20.
  top->SetHeight(30);
  EXPECT_EQ(BoundsOf(client), Rect(0, 20, 200, 100)) << "the form was not asked";
  top->Hold = false;
  // Clearing Hold does not make up for the lost request. It takes a further change to ask again,
  // and that layout works from the current height of 40.
  top->SetHeight(40);
  EXPECT_EQ(BoundsOf(client), Rect(0, 40, 200, 100));
}

// Padding insets the form's own area and margins widen the space around one control. The padding
// leaves (4, 5, 194, 93) of 200 by 100. The top panel then sits at 4 + 1, 5 + 2, ends at 194 - 3,
// and keeps its height of 20, so its bottom is 27. The client panel starts after the bottom
// margin, at 27 + 4 = 31.
TEST_F(AlignTest, MarginsAndPaddingKeepAlignedControlsApart) {
  TForm* form = NewForm(200, 100);
  form->GetPadding()->SetBounds(4, 5, 6, 7);
  auto* top = Add<TTestPanel>(form, 0, 0, 10, 20);
  auto* client = Add<TTestPanel>(form, 0, 0, 10, 10);
  top->SetAlign(alTop);
  top->SetAlignWithMargins(true);
  top->GetMargins()->SetBounds(1, 2, 3, 4);
  client->SetAlign(alClient);
  form->Show();
  EXPECT_EQ(BoundsOf(top), Rect(5, 7, 191, 27));
  EXPECT_EQ(BoundsOf(client), Rect(4, 31, 194, 93));
}

TEST_F(AlignTest, ConstrainedPanelGivesBackTheSpaceItCannotTake) {
  TForm* form = NewForm(300, 200);
  auto* left = Add<TTestPanel>(form, 0, 0, 100, 10);
  auto* client = Add<TTestPanel>(form, 0, 0, 10, 10);
  // Set before the alignment, so the first layout already meets a panel that may not fill the
  // height of 200.
  left->GetConstraints()->SetMaxHeight(150);
  left->SetAlign(alLeft);
  client->SetAlign(alClient);
  form->Show();
  // The panel stops at 150 and the 50 pixels below it stay empty: the client panel still begins at
  // X 100 over its full height.
  EXPECT_EQ(BoundsOf(left), Rect(0, 0, 100, 150));
  EXPECT_EQ(BoundsOf(client), Rect(100, 0, 300, 200));
  // A new maximum lays the form out again at once. The panel shrinks from 100 to 80 and the client
  // panel takes over the 20 pixels given back.
  left->GetConstraints()->SetMaxWidth(80);
  EXPECT_EQ(BoundsOf(left), Rect(0, 0, 80, 150));
  EXPECT_EQ(BoundsOf(client), Rect(80, 0, 300, 200));
}

// The form grows by 200 both ways. An anchored edge keeps its distance to the form's edge: the
// bottom right panel moves by 200, and the stretched one moves just its right edge, from 390 to
// 590. The fixed panel keeps the default anchors, left and top, and stays put.
TEST_F(AlignTest, AnchorsKeepDistancesToTheirEdges) {
  TForm* form = NewForm(400, 300);
  auto* rightBottom = Add<TTestPanel>(form, 300, 250, 50, 20);
  auto* stretched = Add<TTestPanel>(form, 10, 10, 380, 30);
  auto* centred = Add<TTestPanel>(form, 175, 100, 50, 40);
  auto* fixed = Add<TTestPanel>(form, 10, 100, 30, 30);
  rightBottom->SetAnchors({akRight, akBottom});
  stretched->SetAnchors({akLeft, akTop, akRight});
  // With no anchors the middle of the control keeps its share of the client area. Across, 200 of
  // 400 becomes 300 of 600, so the left edge is 275; down, 120 of 300 becomes 200 of 500, so the
  // top edge is 180.
  centred->SetAnchors({});
  form->Show();
  form->SetClientWidth(600);
  form->SetClientHeight(500);
  Pump();
  EXPECT_EQ(BoundsOf(rightBottom), Rect(500, 450, 550, 470));
  EXPECT_EQ(BoundsOf(stretched), Rect(10, 10, 590, 40));
  EXPECT_EQ(BoundsOf(centred), Rect(275, 180, 325, 220));
  EXPECT_EQ(BoundsOf(fixed), Rect(10, 100, 40, 130));
}

TEST_F(AlignTest, ConstraintsBoundEverySize) {
  TForm* form = NewForm();
  auto* panel = Add<TTestPanel>(form, 0, 0, 100, 100);
  panel->GetConstraints()->SetMinWidth(50);
  panel->GetConstraints()->SetMaxWidth(150);
  panel->GetConstraints()->SetMinHeight(20);
  panel->GetConstraints()->SetMaxHeight(60);
  EXPECT_EQ(BoundsOf(panel), Rect(0, 0, 100, 60)) << "a new maximum shrinks the control at once";
  // Holds the requested width and height, then the width and height expected after clamping: below
  // both minimums, above both maximums, and inside the range, where nothing changes.
  const std::tuple<int, int, int, int> sizes[] = {{10, 10, 50, 20}, {500, 500, 150, 60}, {120, 40, 120, 40}};
  for (auto [w, h, ew, eh] : sizes) {
    panel->SetBounds(0, 0, w, h);
    EXPECT_EQ(panel->GetWidth(), ew) << w;
    EXPECT_EQ(panel->GetHeight(), eh) << h;
  }
  // A maximum below the minimum pulls the minimum down with it.
  panel->GetConstraints()->SetMaxWidth(30);
  // The minimum was 50 and the last width 120; both drop to 30, so minimum and maximum stay a
  // valid range and the control obeys it straight away.
  EXPECT_EQ(panel->GetConstraints()->GetMinWidth(), 30);
  EXPECT_EQ(panel->GetWidth(), 30);
}

TEST_F(AlignTest, AutoSizeFitsTheChildren) {
  TForm* form = NewForm();
  auto* box = Add<TTestPanel>(form, 10, 10, 200, 200);
  auto* a = Add<TTestPanel>(box, 5, 5, 40, 30);
  Add<TTestPanel>(box, 60, 20, 20, 50);
  box->SetAutoSize(true);
  // The children reach right to 60 + 20 = 80 and down to 20 + 50 = 70. The box keeps its top left
  // corner at (10, 10) and takes that size, which ends it at (90, 80).
  EXPECT_EQ(BoundsOf(box), Rect(10, 10, 90, 80));
  // Widening a child refits the box without a further call: 5 + 100 = 105 now passes the other
  // child's right edge at 80.
  a->SetWidth(100);
  EXPECT_EQ(box->GetWidth(), 105);
}

// --- notifications
// ------------------------------------------------------------------------------------------

class NotificationTest : public ControlTest {};

TEST_F(NotificationTest, FontAndColourChangesReachChildrenThatFollowTheirParent) {
  TForm* form = NewForm();
  auto* parent = Add<TTestPanel>(form, 0, 0, 200, 200);
  auto* follower = Add<TTestPanel>(parent, 0, 0, 50, 50);
  auto* own = Add<TTestPanel>(parent, 60, 0, 50, 50);
  auto* graphic = Add<TTestGraphic>(parent, 0, 60, 50, 20);
  // Giving the control a colour and a font of its own switches off its ParentColor and ParentFont,
  // which the end of the test checks.
  own->SetColor(clRed);
  own->GetFont()->SetHeight(-20);
  // Adding the controls and setting up the own colour and font have already been logged; without
  // clearing, the exact comparisons below would fail.
  for (auto* log : {&parent->Log, &follower->Log, &own->Log, &graphic->Log}) log->clear();

  parent->SetColor(clGreen);
  parent->GetFont()->SetHeight(-17);
  // The control that was changed hears of the change itself and gets no message about its parent.
  EXPECT_EQ(parent->Log, (std::vector<UINT>{CM_COLORCHANGED, CM_FONTCHANGED}));
  // A follower first hears that its parent changed, takes the new value over, and then reports its
  // own change. The colour sequence is finished before the font sequence starts because the two
  // setters run one after the other.
  EXPECT_EQ(follower->Log, (std::vector<UINT>{CM_PARENTCOLORCHANGED, CM_COLORCHANGED, CM_PARENTFONTCHANGED,
                                              CM_FONTCHANGED}));
  // A windowless control gets the same sequence as a windowed one, so the news does not depend on
  // a window handle.
  EXPECT_EQ(graphic->Log, (std::vector<UINT>{CM_PARENTCOLORCHANGED, CM_COLORCHANGED, CM_PARENTFONTCHANGED,
                                             CM_FONTCHANGED}));
  EXPECT_EQ(follower->GetColor(), clGreen);
  EXPECT_TRUE(follower->GetParentColor());
  EXPECT_EQ(follower->GetFont()->GetHeight(), -17);
  EXPECT_TRUE(follower->GetParentFont());
  EXPECT_EQ(graphic->GetColor(), clGreen);
  // A control with a colour and font of its own hears the news and keeps its own.
  EXPECT_EQ(own->GetColor(), clRed);
  EXPECT_EQ(own->GetFont()->GetHeight(), -20);
  EXPECT_FALSE(own->GetParentColor());
  EXPECT_FALSE(own->GetParentFont());
}

// Setting Ctl3D on a child cuts it off from its parent, even if the new value happens to match.
// Setting ParentCtl3D joins them again and takes the parent's present value at once.
TEST_F(NotificationTest, Ctl3DFollowsTheParentUntilSetAndAgainWhenParentCtl3DReturns) {
  TForm* form = NewForm();
  auto* parent = Add<TTestPanel>(form, 0, 0, 200, 200);
  auto* child = Add<TTestPanel>(parent, 0, 0, 50, 50);
  parent->SetCtl3D(false);
  EXPECT_FALSE(child->GetCtl3D());
  EXPECT_TRUE(child->GetParentCtl3D());
  child->SetCtl3D(true);
  EXPECT_FALSE(child->GetParentCtl3D());
  // Going to true and back to false makes sure that a real change is sent down while the child
  // keeps its own setting.
  parent->SetCtl3D(true);
  parent->SetCtl3D(false);
  EXPECT_TRUE(child->GetCtl3D()) << "a control with its own setting keeps it";
  child->SetParentCtl3D(true);
  EXPECT_FALSE(child->GetCtl3D());
  EXPECT_TRUE(child->GetParentCtl3D());
}

TEST_F(NotificationTest, VisibilityAndEnabledChangesReachTheWindowAndTheLayout) {
  TForm* form = NewForm(300, 200);
  auto* top = Add<TTestPanel>(form, 0, 0, 10, 50);
  auto* client = Add<TTestPanel>(form, 0, 0, 10, 10);
  auto* child = Add<TTestPanel>(client, 5, 5, 20, 20);
  top->SetAlign(alTop);
  client->SetAlign(alClient);
  form->Show();
  Pump();
  ASSERT_TRUE(IsWindowVisible(child->GetHandle()));
  // Focus needs a visible window, hence the form is shown and pumped before this step.
  child->SetFocus();
  ASSERT_TRUE(child->Focused());
  top->Log.clear();
  child->Log.clear();

  client->SetVisible(false);
  // The child's own Visible is untouched; it is the hidden parent window that makes
  // IsWindowVisible false for it.
  EXPECT_FALSE(IsWindowVisible(child->GetHandle())) << "children go with their parent";
  client->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(child->GetHandle()));
  // Focus is put back on the child so that the check after disabling its parent starts from a
  // focused control.
  child->SetFocus();
  top->Log.clear();
  top->SetVisible(false);
  // The change of the property is told first, and the change of the window's actual showing
  // follows from it.
  EXPECT_EQ(top->Log, (std::vector<UINT>{CM_VISIBLECHANGED, CM_SHOWINGCHANGED}));
  // The top panel's 50 pixels go to the client panel, which now covers the form's full 300 by 200.
  EXPECT_EQ(BoundsOf(client), Rect(0, 0, 300, 200)) << "the parent laid out again";

  client->Log.clear();
  client->SetEnabled(false);
  // Just the first entry is compared, so other notifications may follow it without breaking the
  // test.
  EXPECT_EQ(client->Log.front(), CM_ENABLEDCHANGED);
  EXPECT_FALSE(IsWindowEnabled(client->GetHandle()));
  EXPECT_FALSE(child->Focused()) << "the focus leaves a disabled parent's children";
  // The child itself is still enabled, so CanFocus has to look at its parents as well.
  EXPECT_FALSE(child->CanFocus());
}

// --- dispatch ---------------------------------------------------------------------------------------------

class TBaseHandler : public TCustomControl {
  KX_CLASS(TBaseHandler, TCustomControl)
  explicit TBaseHandler(TComponent* AOwner) : TCustomControl(AOwner) {}
  // Names of the handlers in the order they ran, which shows both who was called and how the call
  // was passed on.
  std::vector<String> Calls;

protected:
  // Not virtual: the message table registered below decides which handler runs. Passing the
  // message on to TControl keeps OnMouseEnter working, which the dispatch test checks through its
  // entered flag.
  void CMMouseEnter(TCMMouseEnterLeave& AMessage) {
    Calls.push_back(u"base");
    TControl::CMMouseEnter(AMessage);
  }
};
class TDerivedHandler : public TBaseHandler {
  KX_CLASS(TDerivedHandler, TBaseHandler)
  explicit TDerivedHandler(TComponent* AOwner) : TBaseHandler(AOwner) {}

protected:
  void CMMouseEnter(TCMMouseEnterLeave& AMessage) {
    Calls.push_back(u"derived");
    // Names this class and not the object's own, so the search goes on above TDerivedHandler.
    // Starting from the object's own class would find this handler again and recurse without end.
    DispatchInherited(StaticClass(), AMessage);
  }
  // Deliberately does not pass the message on, which lets the test show that the text is stored
  // whether or not the notification is forwarded.
  void CMTextChanged(TMessage&) { Calls.push_back(u"text"); }
};
KX_CLASS_INFO(TBaseHandler) { C.Message(CM_MOUSEENTER, &TBaseHandler::CMMouseEnter); }
// The entry for CM_MOUSEENTER takes precedence over the one inherited from TBaseHandler, while
// CM_TEXTCHANGED is handled by this class alone of the two.
KX_CLASS_INFO(TDerivedHandler) {
  C.Message(CM_MOUSEENTER, &TDerivedHandler::CMMouseEnter);
  C.Message(CM_TEXTCHANGED, &TDerivedHandler::CMTextChanged);
}

TEST_F(NotificationTest, HandlerTablesDispatchToTheMostDerivedHandler) {
  TForm* form = NewForm();
  auto* derived = Add<TDerivedHandler>(form, 0, 0, 50, 50);
  bool entered = false;
  derived->SetOnMouseEnter([&](TObject*) { entered = true; });
  // Perform hands the message straight to the control, so no Pump is needed before the checks.
  derived->Perform(CM_MOUSEENTER);
  // The derived handler runs first and reaches the base one through DispatchInherited; a missing
  // "base" would mean that the inherited lookup failed.
  EXPECT_EQ(derived->Calls, (std::vector<String>{u"derived", u"base"}));
  EXPECT_TRUE(entered);
  derived->Calls.clear();
  derived->SetText(u"x");
  EXPECT_EQ(derived->Calls, (std::vector<String>{u"text"}));
  EXPECT_EQ(derived->GetText(), u"x");
  // A replaced window procedure sees every message first and may pass it on.
  std::vector<UINT> seen;
  // Kept so that the replacement can pass messages on and can be taken out again at the end.
  TWndMethod old = derived->GetWindowProc();
  derived->SetWindowProc([&](TMessage& AMessage) {
    seen.push_back(AMessage.Msg);
    old(AMessage);
  });
  derived->Perform(CM_MOUSEENTER);
  EXPECT_EQ(seen, (std::vector<UINT>{CM_MOUSEENTER}));
  // The replacement refers to the locals seen and old, while the form lives on until TearDown. The
  // old procedure must be back before these locals go out of scope.
  derived->SetWindowProc(old);
}

// A control that can keep its window aside, make another, and take the kept one back.
class TKeepingControl : public TCustomControl {
  KX_CLASS(TKeepingControl, TCustomControl)
  explicit TKeepingControl(TComponent* AOwner) : TCustomControl(AOwner) {}
  // The window that CreateWnd adopts when TakeKept is set. It has to be a window of this control
  // that still exists.
  HWND Kept = nullptr;
  bool TakeKept = false;
  std::vector<UINT> Seen;
  // Lets go of the window without destroying it, so the next GetHandle goes through CreateWnd
  // again. The window let go still delivers its messages to the control.
  void Forget() { SetWindowHandle(nullptr); }
  // Goes further than Forget: it cuts the tie between the window and the control, so messages sent
  // to that window no longer arrive here.
  void Release(HWND AWnd) { ReleaseWindow(AWnd); }

protected:
  // Runs when a handle is needed and none is held. Depending on TakeKept it either takes back the
  // kept window or lets the base class make a new one.
  void CreateWnd() override {
    if (TakeKept)
      SetWindowHandle(Kept);
    else
      TCustomControl::CreateWnd();
  }
  void WndProc(TMessage& AMessage) override {
    // Records a small range of private messages, so the ordinary traffic of creating, sizing and
    // destroying windows does not get into the comparison.
    if (AMessage.Msg >= WM_APP && AMessage.Msg < WM_APP + 16) Seen.push_back(AMessage.Msg);
    TCustomControl::WndProc(AMessage);
  }
};
KX_CLASS_INFO(TKeepingControl) {}

TEST_F(NotificationTest, AControlLetsGoOfItsWindowWithoutDestroyingItAndTakesItBack) {
  TForm* form = NewForm();
  auto* control = Add<TKeepingControl>(form, 0, 0, 50, 50);
  const HWND first = control->GetHandle();
  control->Forget();
  EXPECT_FALSE(control->HandleAllocated());
  ASSERT_TRUE(IsWindow(first));
  // The control holds no window now, so asking for the handle makes a second one beside the first.
  const HWND second = control->GetHandle();
  ASSERT_NE(second, first);
  // Both windows reach the control; the one let go is still found as the control's.
  SendMessageW(first, WM_APP + 1, 0, 0);
  // SendMessageW calls the window procedure before it returns, so Seen is complete without a Pump.
  SendMessageW(second, WM_APP + 2, 0, 0);
  EXPECT_EQ(control->Seen, (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
  EXPECT_EQ(FindControl(first), control);
  // A kept window destroyed while the control holds another leaves the held one alone.
  control->Forget();
  // Three windows exist from here on: the first and second set aside, and the third one held.
  const HWND third = control->GetHandle();
  DestroyWindow(first);
  // The end of the first window must not clear the control's handle; the handle may be reset only
  // when the window destroyed is the one held.
  EXPECT_EQ(control->GetHandle(), third);
  EXPECT_EQ(FindControl(first), nullptr);
  // Taken back instead of a new one.
  control->Kept = second;
  control->TakeKept = true;
  control->Forget();
  // With TakeKept set, asking for the handle adopts the second window. The third is now the one
  // set aside.
  EXPECT_EQ(control->GetHandle(), second);
  // Switched off again so that a later need for a handle would make a new window and not adopt the
  // same one twice.
  control->TakeKept = false;
  // Released, the other window no longer reaches the control and goes without touching it.
  control->Seen.clear();
  control->Release(third);
  SendMessageW(third, WM_APP + 3, 0, 0);
  EXPECT_EQ(FindControl(third), nullptr);
  DestroyWindow(third);
  EXPECT_TRUE(control->Seen.empty());
  // Neither the message to the released window nor its destruction changed what the control holds.
  EXPECT_EQ(control->GetHandle(), second);
  EXPECT_TRUE(IsWindow(second));
}

TEST_F(NotificationTest, AControlFreedWhileItsParentMakesItsWindowGetsNone) {
  TForm* form = NewForm();
  auto* control = Add<TTestPanel>(form, 0, 0, 50, 50);
  int resized = 0;
  // Fires while the form's window is being made and frees the very control whose request started
  // this. The counter and the null check keep a second resize from freeing it twice.
  form->SetOnResize([&](TObject*) {
    ++resized;
    if (control) FreeAndNil(control);
  });
  ASSERT_FALSE(form->HandleAllocated());
  // FreeAndNil clears the variable control during the call, so the call is made through a copy.
  // After it returns, the copy points to a freed object and must not be used.
  auto* asked = control;
  // A child window needs its parent's window first, so this call creates the form's window, and
  // the resize handler runs before the child's own window is made. HandleNeeded must notice that
  // the control is gone and return.
  asked->HandleNeeded();
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(control, nullptr);
  EXPECT_TRUE(form->HandleAllocated());
  EXPECT_EQ(form->GetControlCount(), 0);
}

// --- mouse and keyboard
// ---------------------------------------------------------------------------------------

class InputTest : public ControlTest {
protected:
  // The left button pressed at AFrom, the mouse moved to ATo and the button let go there.
  static void drag(TPoint AFrom, TPoint ATo) {
    kx::win::InjectMouseMove(POINT(AFrom));
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    // The queue is emptied after the press, after the move and after the release, so the drag has
    // begun before the mouse travels and the target has been seen before the drop. Both points are
    // in screen coordinates.
    Pump();
    kx::win::InjectMouseMove(POINT(ATo));
    Pump();
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
};

TEST_F(InputTest, ClicksReachWindowedAndWindowlessControls) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  auto* graphic = Add<TTestGraphic>(form, 150, 10, 40, 20);
  form->Show();
  Pump();
  std::vector<String> events;
  panel->SetOnClick([&](TObject*) { events.push_back(u"panel click"); });
  graphic->SetOnClick([&](TObject*) { events.push_back(u"graphic click"); });
  graphic->SetOnMouseDown([&](TObject*, TMouseButton AButton, TShiftState, int X, int Y) {
    // Writes the button as its ordinal, which is 0 for the left one, and the point in the
    // control's own coordinates.
    events.push_back(u"graphic down " + IntToStr(int(AButton)) + u" " + IntToStr(X) + u"," + IntToStr(Y));
  });
  graphic->SetOnMouseEnter([&](TObject*) { events.push_back(u"graphic enter"); });
  graphic->SetOnMouseLeave([&](TObject*) { events.push_back(u"graphic leave"); });
  // Input is injected in screen coordinates, so each control's client point is converted first.
  TPoint panelPoint = panel->ClientToScreen(Point(5, 5));
  TPoint graphicPoint = graphic->ClientToScreen(Point(3, 4));
  kx::win::InjectClick(POINT(panelPoint));
  Pump();
  kx::win::InjectClick(POINT(graphicPoint));
  Pump();
  kx::win::InjectMouseMove(POINT(panelPoint));
  Pump();
  // The windowless control gets enter, down and click in that order, and leave once the mouse is
  // back over the panel. Its point is 3,4 and not the form's 153,14, so the form translated it.
  // The panel reports just its click because it has no other handlers here.
  EXPECT_EQ(events, (std::vector<String>{u"panel click", u"graphic enter", u"graphic down 0 3,4",
                                         u"graphic click", u"graphic leave"}));
}

// A control without csDoubleClicks takes the second press of a double click as a press of its own,
// windowed or not; the style is read at each press.
TEST_F(InputTest, AControlThatTakesNoDoubleClicksSeesASecondPress) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  auto* graphic = Add<TTestGraphic>(form, 150, 10, 40, 20);
  form->Show();
  Pump();
  for (TControl* control : std::initializer_list<TControl*>{panel, graphic}) {
    SCOPED_TRACE(control == panel ? "windowed" : "windowless");
    std::vector<String> events;
    control->SetOnDblClick([&](TObject*) { events.push_back(u"double"); });
    // A press that counts as the second of a double click carries ssDouble in the shift state,
    // which separates the two kinds of press.
    control->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState AShift, int, int) {
      events.push_back(AShift.Contains(ssDouble) ? u"down double" : u"down");
    });
    const POINT p(control->ClientToScreen(Point(3, 3)));
    // The style is switched off and on again on the same live control; a value read once when the
    // window was made would fail the second or third round.
    for (bool doubles : {true, false, true}) {
      control->SetControlStyle(doubles ? control->GetControlStyle() + TControlStyle{csDoubleClicks}
                                       : control->GetControlStyle() - TControlStyle{csDoubleClicks});
      events.clear();
      // The manual clock stands still between the two clicks and the mouse does not move, so the
      // pair qualifies as a double click.
      kx::win::InjectClick(p);
      kx::win::InjectClick(p);
      Pump();
      // When double clicks are taken, OnDblClick comes before the OnMouseDown of the second press.
      // Otherwise there are two plain presses.
      EXPECT_EQ(events, doubles ? (std::vector<String>{u"down", u"double", u"down double"})
                                : (std::vector<String>{u"down", u"down"}));
      // Moving away and letting a second pass keeps the next round's first press from pairing with
      // the last press of this one.
      kx::win::InjectMouseMove(POINT{280, 180});
      kx::win::AdvanceClock(1000);
      Pump();
    }
  }
}

TEST_F(InputTest, AControlOutOfItsTabOrderListIsPassedOverByTab) {
  struct TUnlistedPanel : TTestPanel {
    using TTestPanel::TTestPanel;
    // Lets the base class fill the list and then takes this panel out, leaving the others in their
    // order. TabStop stays true, so being absent from the list is the sole reason for it to be
    // skipped.
    void GetTabOrderList(std::vector<TWinControl*>& AList) override {
      TTestPanel::GetTabOrderList(AList);
      std::erase(AList, this);
    }
  };
  TForm* form = NewForm();
  auto* a = Add<TTestPanel>(form, 0, 0, 20, 20);
  auto* b = Add<TUnlistedPanel>(form, 30, 0, 20, 20);
  auto* c = Add<TTestPanel>(form, 60, 0, 20, 20);
  for (TWinControl* p : std::initializer_list<TWinControl*>{a, b, c}) p->SetTabStop(true);
  form->Show();
  Pump();
  EXPECT_EQ(form->GetActiveControl(), a);
  kx::win::InjectKey(VK_TAB, true);
  kx::win::InjectKey(VK_TAB, false);
  Pump();
  // One Tab goes from a straight to c, past b, which stands between them.
  EXPECT_TRUE(c->Focused());
}

TEST_F(InputTest, TabMovesTheFocusInTabOrderAndFormsPreviewKeys) {
  TForm* form = NewForm();
  auto* a = Add<TTestPanel>(form, 0, 0, 20, 20);
  auto* b = Add<TTestPanel>(form, 30, 0, 20, 20);
  auto* c = Add<TTestPanel>(form, 60, 0, 20, 20);
  for (auto* p : {a, b, c}) p->SetTabStop(true);
  // Moves c to the front, so the order becomes c, a, b although it was added last.
  c->SetTabOrder(0);
  form->Show();
  Pump();
  EXPECT_EQ(form->GetActiveControl(), c) << "the first in tab order";
  std::vector<String> events;
  b->SetOnEnter([&](TObject*) { events.push_back(u"b enter"); });
  c->SetOnExit([&](TObject*) { events.push_back(u"c exit"); });
  kx::win::InjectKey(VK_TAB, true);
  kx::win::InjectKey(VK_TAB, false);
  Pump();
  EXPECT_EQ(form->GetActiveControl(), a);
  EXPECT_TRUE(a->Focused());
  kx::win::InjectKey(VK_TAB, true);
  kx::win::InjectKey(VK_TAB, false);
  Pump();
  EXPECT_TRUE(b->Focused());
  // Shift stays down around the whole Tab stroke, which turns the move backwards, from b to a.
  kx::win::InjectKey(VK_SHIFT, true);
  kx::win::InjectKey(VK_TAB, true);
  kx::win::InjectKey(VK_TAB, false);
  kx::win::InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_TRUE(a->Focused());
  // c is left once, on the first Tab, and b is entered once, on the second. The step back leaves b
  // again, but b has no exit handler, so nothing more is added.
  EXPECT_EQ(events, (std::vector<String>{u"c exit", u"b enter"}));

  // With KeyPreview the form sees keys first and may swallow them.
  std::vector<WORD> formKeys, controlKeys;
  form->SetKeyPreview(true);
  form->SetOnKeyDown([&](TObject*, WORD& AKey, TShiftState) {
    formKeys.push_back(AKey);
    // Setting the key to zero tells the framework that it has been dealt with, so the focused
    // control does not get it.
    if (AKey == 'X') AKey = 0;
  });
  a->SetOnKeyDown([&](TObject*, WORD& AKey, TShiftState) { controlKeys.push_back(AKey); });
  kx::win::InjectText(u"xy");
  Pump();
  // Key events carry virtual key codes, which are the capital letters even for typed lower case.
  // The form sees both keys, and panel a, which has the focus, gets just the second.
  EXPECT_EQ(formKeys, (std::vector<WORD>{'X', 'Y'}));
  EXPECT_EQ(controlKeys, (std::vector<WORD>{'Y'}));
}

TEST_F(InputTest, WheelGoesUpTheParentChainUntilHandled) {
  TForm* form = NewForm();
  auto* panel = Add<TTestPanel>(form, 0, 0, 100, 100);
  auto* inner = Add<TTestPanel>(panel, 0, 0, 50, 50);
  inner->SetTabStop(true);
  form->Show();
  Pump();
  // The wheel first goes to the inner panel, which has no handlers; the counts are taken on its
  // parent.
  inner->SetFocus();
  int up = 0, down = 0;
  panel->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& AHandled) {
    ++up;
    AHandled = true;
  });
  panel->SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool& AHandled) {
    ++down;
    AHandled = true;
  });
  kx::win::InjectMouseMove(POINT(inner->ClientToScreen(Point(5, 5))));
  // Two notches in one message are expected to give two up events, so OnMouseWheelUp runs once for
  // every full WHEEL_DELTA. With the single notch back, the counts are 2 and 1.
  kx::win::InjectMouseWheel(2 * WHEEL_DELTA);
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(up, 2);
  EXPECT_EQ(down, 1);
}

// The form sees a wheel that reaches one of its controls first and may keep it from the control.
class TWheelForm : public TForm {
  KX_CLASS(TWheelForm, TForm)
  using TForm::TForm;
  // Comes before the control's own wheel handling. A nonzero Result says that the wheel is used
  // up, and zero lets it go on to the control.
  void MouseWheelHandler(TMessage& AMessage) override {
    // The distance is the signed high word. Without the cast a turn back by 120 would read as
    // 65416.
    Seen.push_back(static_cast<short>(HIWORD(AMessage.WParam)));
    AMessage.Result = Keep ? 1 : 0;
  }
  std::vector<int> Seen;
  // When set, the form keeps the wheel to itself; Seen records it in either case.
  bool Keep = false;
};
KX_CLASS_INFO(TWheelForm) {}

TEST_F(InputTest, TheFormMayTakeAWheelBeforeItsControl) {
  auto* form = NewObject<TWheelForm>(Application);
  form->SetBounds(0, 0, 200, 150);
  auto* panel = Add<TTestPanel>(form, 0, 0, 100, 100);
  panel->SetTabStop(true);
  form->Show();
  Pump();
  panel->SetFocus();
  int wheels = 0;
  panel->SetOnMouseWheel([&](TObject*, TShiftState, int, TPoint, bool& AHandled) {
    ++wheels;
    AHandled = true;
  });
  kx::win::InjectMouseMove(POINT(panel->ClientToScreen(Point(5, 5))));
  kx::win::InjectMouseWheel(WHEEL_DELTA);
  Pump();
  form->Keep = true;
  kx::win::InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  // The form saw both turns, the one it let through and the one it kept; the panel counted just
  // the first.
  EXPECT_EQ(form->Seen, (std::vector<int>{WHEEL_DELTA, -WHEEL_DELTA}));
  EXPECT_EQ(wheels, 1) << "the kept wheel never reaches the control";
  form->Free();
}

TEST_F(InputTest, DraggingAControlDropsItOnATargetThatAccepts) {
  TForm* form = NewForm(300, 200);
  auto* source = Add<TTestPanel>(form, 10, 10, 50, 50);
  auto* target = Add<TTestPanel>(form, 150, 10, 50, 50);
  // With automatic dragging the press alone starts the drag, without any call to BeginDrag.
  source->SetDragMode(dmAutomatic);
  form->Show();
  Pump();
  std::vector<String> events;
  target->SetOnDragOver([&](TObject*, TObject* ASource, int, int, TDragState AState, bool& AAccept) {
    if (AState == dsDragEnter) events.push_back(u"enter");
    // The answer given here decides whether a release over the target becomes a drop.
    AAccept = ASource == source;
  });
  target->SetOnDragDrop([&](TObject*, TObject* ASource, int X, int Y) {
    events.push_back(u"drop " + IntToStr(X) + u"," + IntToStr(Y) + (ASource == source ? u" source" : u""));
  });
  source->SetOnEndDrag([&](TObject*, TObject* ATarget, int, int) {
    events.push_back(ATarget == target ? u"end on target" : u"end nowhere");
  });
  kx::win::InjectMouseMove(POINT(source->ClientToScreen(Point(5, 5))));
  kx::win::InjectMouseButton(VK_LBUTTON, true);
  Pump();
  // The drag is already under way after the press, before the mouse has moved.
  EXPECT_TRUE(source->Dragging());
  kx::win::InjectMouseMove(POINT(target->ClientToScreen(Point(7, 8))));
  Pump();
  kx::win::InjectMouseButton(VK_LBUTTON, false);
  Pump();
  EXPECT_FALSE(IsDragging());
  // The target is entered once, then gets the drop in its own coordinates, and the source learns
  // last where the drag ended.
  EXPECT_EQ(events, (std::vector<String>{u"enter", u"drop 7,8 source", u"end on target"}));
}

TEST_F(InputTest, ADockingDragDocksIntoASiteOrFloatsOverNone) {
  TForm* form = NewForm(300, 200);
  auto* client = Add<TTestPanel>(form, 10, 10, 130, 60);
  auto* site = Add<TTestPanel>(form, 150, 10, 140, 100);
  client->SetDragMode(dmAutomatic);
  // Makes the automatic drag a docking one, so the site is asked through OnDockOver and OnDockDrop
  // and not through the plain drag events.
  client->SetDragKind(dkDock);
  site->SetDockSite(true);
  form->Show();
  Pump();
  std::vector<String> events;
  site->SetOnDockOver([&](TObject*, TDragDockObject*, int X, int Y, TDragState AState, bool& AAccept) {
    if (AState == dsDragEnter) events.push_back(u"over " + IntToStr(X) + u"," + IntToStr(Y));
    AAccept = true;
  });
  site->SetOnDockDrop([&](TObject*, TDragDockObject* ASource, int, int) {
    events.push_back(ASource->GetControl() == client ? u"drop client" : u"drop");
  });
  client->SetOnEndDock([&](TObject*, TObject* ATarget, int, int) {
    events.push_back(ATarget == site ? u"end on site" : u"end nowhere");
  });
  drag(client->ClientToScreen(Point(5, 5)), site->ClientToScreen(Point(20, 30)));
  EXPECT_EQ(events, (std::vector<String>{u"over 20,30", u"drop client", u"end on site"}));
  // Docking makes the site both the parent and the host of the client. The two can differ later,
  // as the end of this test shows.
  EXPECT_EQ(client->GetParent(), site);
  EXPECT_EQ(client->GetHostDockSite(), site);
  ASSERT_EQ(site->GetDockClientCount(), 1);
  EXPECT_EQ(site->GetDockClients(0), client);
  EXPECT_FALSE(client->GetFloating());

  // The site may keep its client; once it lets go, a drop over no site floats it in a window of
  // its own at its size, where it was dropped.
  bool keep = true;
  // Asked when a client wants to leave. It reads keep at the time of the call, so the same handler
  // first refuses and later allows.
  site->SetOnUnDock([&](TObject*, TControl*, TWinControl*, bool& AAllow) { AAllow = !keep; });
  // The form's client area is 300 by 200 near (100, 100), so (600, 500) lies outside it and over
  // no site.
  drag(client->ClientToScreen(Point(5, 5)), Point(600, 500));
  EXPECT_EQ(client->GetHostDockSite(), site);
  keep = false;
  drag(client->ClientToScreen(Point(5, 5)), Point(600, 500));
  auto* floating = dynamic_cast<TCustomDockForm*>(client->GetHostDockSite());
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(client->GetFloating());
  EXPECT_EQ(site->GetDockClientCount(), 0);
  // The panel was grabbed 5,5 inside its corner and dropped at (600, 500), so the floating window
  // starts at (595, 495) and the panel keeps its place under the mouse.
  EXPECT_EQ(floating->GetBoundsRect().TopLeft(), Point(595, 495));
  // The client area takes the panel's size of 130 by 60; the window's frame comes on top of that.
  EXPECT_EQ(floating->GetClientWidth(), 130);
  EXPECT_EQ(floating->GetClientHeight(), 60);

  // Docked back, it leaves the floating window, which goes.
  EXPECT_TRUE(client->ManualDock(site));
  EXPECT_EQ(client->GetParent(), site);
  // Gives a floating window that goes by way of the queue the chance to do so before the forms are
  // counted. The test's own form is the one left.
  Pump();
  EXPECT_EQ(Screen->GetFormCount(), 1);

  // Floated by the program, a client that its own resize handler frees floats nowhere: no empty
  // window is left behind.
  auto* other = Add<TTestPanel>(form, 10, 10, 130, 60);
  EXPECT_TRUE(other->ManualDock(site));
  // Floating changes the panel's size and so runs this handler in the middle of ManualFloat, which
  // then has no control left to place and must answer false.
  other->SetOnResize([&](TObject*) { FreeAndNil(other); });
  EXPECT_FALSE(other->ManualFloat(TRect(400, 300, 600, 420)));
  EXPECT_EQ(other, nullptr);
  Pump();
  EXPECT_EQ(Screen->GetFormCount(), 1);
  // The freed panel has left the site's list, and the first client is still docked there.
  EXPECT_EQ(site->GetDockClientCount(), 1);

  // A client freed while docked leaves the site's list.
  client->Free();
  EXPECT_EQ(site->GetDockClientCount(), 0);

  // A site freed while its client stands elsewhere leaves the client docked nowhere.
  auto* moved = Add<TTestPanel>(form, 10, 10, 130, 60);
  EXPECT_TRUE(moved->ManualDock(site));
  // Moves the panel by its parent alone, without undocking it, so the site being freed is no
  // longer its parent and does not free it as a child.
  moved->SetParent(form);
  site->Free();
  EXPECT_EQ(moved->GetHostDockSite(), nullptr);
  moved->Free();
}

TEST_F(InputTest, AFormDocksAsAChildAndFloatsAsAWindow) {
  TForm* form = NewForm(300, 200);
  auto* site = Add<TTestPanel>(form, 10, 10, 200, 150);
  site->SetDockSite(true);
  form->Show();
  auto* docked = NewObject<TForm>(Application);
  docked->SetBounds(500, 400, 120, 90);
  docked->Show();
  Pump();
  EXPECT_TRUE(docked->GetFloating());
  EXPECT_TRUE(docked->ManualDock(site));
  EXPECT_EQ(docked->GetParent(), site);
  EXPECT_FALSE(docked->GetFloating());
  // A docked form must be a child window; the style bit is read from the window itself, so the
  // check does not rest on the framework's own properties.
  EXPECT_NE(GetWindowLongW(docked->GetHandle(), GWL_STYLE) & WS_CHILD, 0);
  EXPECT_TRUE(docked->ManualFloat(TRect(300, 250, 420, 340)));
  // A form can float as its own window, so no holder is wrapped around it as with the panel in the
  // docking test, and its parent is null.
  EXPECT_EQ(docked->GetParent(), nullptr);
  EXPECT_TRUE(docked->GetFloating());
  EXPECT_EQ(GetWindowLongW(docked->GetHandle(), GWL_STYLE) & WS_CHILD, 0);
  // For a form the rectangle given is that of the whole window, frame included.
  EXPECT_EQ(docked->GetBoundsRect(), TRect(300, 250, 420, 340));

  // It shows where it floats and takes the mouse there: dragged by its docking kind it docks again,
  // and dragged off the site it floats where it was dropped.
  docked->SetDragKind(dkDock);
  docked->SetDragMode(dmAutomatic);
  Pump();
  EXPECT_TRUE(IsWindowVisible(docked->GetHandle()));
  // The start point lies inside the floating form's (300, 250, 420, 340), so the press lands on
  // the form itself.
  drag(Point(360, 300), site->ClientToScreen(Point(80, 70)));
  EXPECT_EQ(docked->GetParent(), site);
  drag(docked->ClientToScreen(Point(5, 5)), Point(600, 500));
  EXPECT_EQ(docked->GetParent(), nullptr);
  // Asks the window system which window is at the drop point, which proves that the form is shown
  // there and not merely without a parent.
  EXPECT_EQ(WindowFromPoint(POINT{600, 500}), docked->GetHandle());
}

TEST_F(InputTest, ADragObjectOfTheControlsOwnIsTheSourceAndTheStartEventCanRefuseTheDrag) {
  TForm* form = NewForm(300, 200);
  auto* source = Add<TTestPanel>(form, 10, 10, 50, 50);
  auto* target = Add<TTestPanel>(form, 150, 10, 50, 50);
  form->Show();
  Pump();
  TDragControlObject* own = nullptr;
  bool refuse = false;
  source->SetOnStartDrag([&](TObject*, TDragObject*& AObject) {
    if (refuse) {
      // Cancelling inside the start event has to stop a drag that is not yet fully set up;
      // BeginDrag returns with nothing left over.
      CancelDrag();
      return;
    }
    // Made through the class reference with source as its control. Once it is handed over through
    // AObject, it stands for the source in the target's events.
    own = TDragControlObjectClass(TDragControlObject::StaticClass()).Create(source);
    AObject = own;
  });
  std::vector<TObject*> sources;
  target->SetOnDragOver([&](TObject*, TObject* ASource, int, int, TDragState, bool& AAccept) {
    sources.push_back(ASource);
    AAccept = true;
  });
  target->SetOnDragDrop([&](TObject*, TObject* ASource, int, int) { sources.push_back(ASource); });
  kx::win::InjectMouseMove(POINT(source->ClientToScreen(Point(5, 5))));
  Pump();
  // True starts the drag at once, without waiting for the mouse to move some distance.
  source->BeginDrag(true);
  ASSERT_EQ(DragObject(), own);
  EXPECT_EQ(own->GetControl(), source);
  // DragTo and DragDone drive the drag directly, so no input is injected or pumped here. The true
  // passed to DragDone asks for a drop.
  DragTo(target->ClientToScreen(Point(7, 8)));
  DragDone(true);
  ASSERT_FALSE(sources.empty());
  // How often OnDragOver runs is left open, so the list is compared with one of equal length
  // filled with the object. The check for an empty list above keeps this from passing without a
  // single event.
  EXPECT_EQ(sources, std::vector<TObject*>(sources.size(), own)) << "the object itself, never its control";
  TObject::Free(own); // the control's own object is the control's to free

  refuse = true;
  source->BeginDrag(true);
  EXPECT_FALSE(IsDragging());
  EXPECT_FALSE(source->Dragging());
  EXPECT_EQ(DragObject(), nullptr);
  // A refused drag must give back the mouse capture too, or later mouse input would go to the
  // wrong window.
  EXPECT_EQ(GetCapture(), nullptr);
}

} // namespace

namespace {

TEST_F(NotificationTest, ChildNotificationsComeBackReflected) {
  TForm* form = NewForm();
  auto* child = Add<TTestPanel>(form, 0, 0, 50, 50);
  form->Show();
  std::vector<std::pair<UINT, LPARAM>> seen;
  child->SetWindowProc([&, old = child->GetWindowProc()](TMessage& AMessage) {
    // Catches the reflected messages and answers 5, a value to be recognised when it comes back
    // from the form. Everything below CN_BASE goes on to the old procedure.
    if (AMessage.Msg >= CN_BASE) {
      seen.emplace_back(AMessage.Msg, AMessage.LParam);
      AMessage.Result = 5;
      return;
    }
    old(AMessage);
  });
  HWND childWnd = child->GetHandle();
  // The item record of a list box and a notification header, as the window system lays them out.
  struct {
    // The fields up to hwndItem must keep the order and types of the system's DRAWITEMSTRUCT,
    // because the receiver finds the child's window by its position in the record.
    UINT CtlType, CtlID, itemID, itemAction, itemState;
    HWND hwndItem;
  } draw{2, 0, 0, 0, 0, childWnd};
  struct {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
  } notify{childWnd, 0, 7};
  // Each row holds the message sent to the form, its two parameters and the message the child
  // should get. The child's window is the LParam itself for the command and colour messages, and a
  // field of the record that LParam points to for the other two.
  const std::tuple<UINT, WPARAM, LPARAM, UINT> cases[] = {
      {WM_COMMAND, MAKEWPARAM(0, 0x300), reinterpret_cast<LPARAM>(childWnd), CN_COMMAND},
      {WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw), CN_DRAWITEM},
      {WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify), CN_NOTIFY},
      {WM_CTLCOLOREDIT, 0, reinterpret_cast<LPARAM>(childWnd), CN_CTLCOLOREDIT},
  };
  for (auto [msg, wParam, lParam, reflected] : cases) {
    seen.clear();
    // The 5 shows that the child's answer becomes the answer of the original message, which
    // callers need for results such as the brush of a colour message.
    EXPECT_EQ(SendMessageW(form->GetHandle(), msg, wParam, lParam), 5) << msg;
    // Exactly one, so a notification is neither lost nor reflected twice.
    ASSERT_EQ(seen.size(), 1u) << msg;
    EXPECT_EQ(seen[0].first, reflected);
  }
}

} // namespace

namespace {

class TRedGraphic : public TGraphicControl {
  KX_CLASS(TRedGraphic, TGraphicControl)
  explicit TRedGraphic(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  // Fills the whole client area, so pixels at the very edge show where the control begins and
  // ends.
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(clRed);
    GetCanvas()->FillRect(GetClientRect());
  }
};
KX_CLASS_INFO(TRedGraphic) {}

class PaintTest : public ControlTest {};

TEST_F(PaintTest, WindowlessControlsArePaintedOverTheirParentsBackground) {
  // Painting directly and through a buffer must give the same picture, so the same checks run for
  // both.
  for (bool buffered : {false, true}) {
    TForm* form = NewForm(200, 100);
    form->SetDoubleBuffered(buffered);
    auto* red = Add<TRedGraphic>(form, 20, 30, 40, 20);
    form->Show();
    Pump();
    auto surface = kx::win::CaptureWindow(form->GetHandle(), true);
    ASSERT_TRUE(surface);
    // Drops the top byte, which leaves the colour as 0xRRGGBB.
    auto rgb = [&](int X, int Y) { return surface->Pixel(X, Y) & 0xFFFFFF; };
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF keeps red in its lowest byte, the reverse of the captured pixels, so red and blue
    // are swapped before comparing.
    std::uint32_t faceRGB = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    EXPECT_EQ(rgb(25, 35), 0xFF0000u) << buffered;
    // The control covers X 20 to 59 and Y 30 to 49, so this is its last pixel, and the one at X 60
    // checked next already belongs to the form.
    EXPECT_EQ(rgb(59, 49), 0xFF0000u) << buffered;
    EXPECT_EQ(rgb(60, 35), faceRGB) << buffered;
    EXPECT_EQ(rgb(5, 5), faceRGB) << buffered;
    // Its canvas draws in its own coordinates outside painting too.
    red->GetCanvas()->GetBrush()->SetColor(clBlue);
    red->GetCanvas()->FillRect(Rect(0, 0, 5, 5));
    // Lets go of the device contexts that control canvases hold, before the window is captured
    // again.
    TControlCanvas::FreeDeviceContexts();
    surface = kx::win::CaptureWindow(form->GetHandle(), true);
    // Point (0, 0) of the control's canvas is (20, 30) on the form; the pixel to its left still
    // shows the form's colour, so the drawing did not spill over.
    EXPECT_EQ(surface->Pixel(20, 30) & 0xFFFFFF, 0x0000FFu) << buffered;
    EXPECT_EQ(surface->Pixel(19, 30) & 0xFFFFFF, faceRGB) << buffered;
    form->Free();
  }
}

// Two panels on the same place: the one brought to the front is the window on top, whichever of
// the two got its window first, and after a send to the back the other one is.
TEST_F(PaintTest, TheControlBroughtToTheFrontIsOnTopWhateverOrderTheWindowsAreMadeIn) {
  for (bool front_first : {false, true}) {
    TForm* form = NewForm(200, 100);
    auto* back = Add<TTestPanel>(form, 0, 0, 200, 100);
    auto* front = Add<TTestPanel>(form, 0, 0, 200, 100);
    // The order is changed several times before either panel has a window, so it has to be
    // remembered and applied when the windows are made. Afterwards one of them gets its window
    // early, which by itself must not decide who is on top.
    front->BringToFront();
    back->BringToFront();
    front->BringToFront();
    (front_first ? front : back)->HandleNeeded();
    form->Show();
    Pump();
    EXPECT_EQ(ChildWindowFromPoint(form->GetHandle(), POINT{100, 50}), front->GetHandle()) << front_first;
    // Both windows exist now, so this change has to move the real window at once.
    front->SendToBack();
    EXPECT_EQ(ChildWindowFromPoint(form->GetHandle(), POINT{100, 50}), back->GetHandle()) << front_first;
    form->Free();
  }
}

} // namespace

namespace {

TEST_F(InputTest, RightClicksAskForTheContextMenuOfTheControlUnderTheMouse) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 10, 10, 100, 50);
  auto* graphic = Add<TTestGraphic>(form, 150, 10, 40, 20);
  form->Show();
  Pump();
  std::vector<String> events;
  // Builds a handler that labels its entries. The name is captured by value because the parameter
  // is gone by the time the handler runs.
  auto record = [&](const char16_t* AName) {
    return [&, AName](TObject*, TPoint APos, bool& AHandled) {
      events.push_back(String(AName) + u" " + IntToStr(APos.X) + u"," + IntToStr(APos.Y));
      AHandled = true;
    };
  };
  panel->SetOnContextPopup(record(u"panel"));
  graphic->SetOnContextPopup(record(u"graphic"));
  form->SetOnContextPopup(record(u"form"));
  panel->SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { events.push_back(u"panel up"); });
  // The third point lies on neither control, so the form itself has to be asked.
  for (TPoint p : {panel->ClientToScreen(Point(4, 6)), graphic->ClientToScreen(Point(3, 2)),
                   form->ClientToScreen(Point(250, 150))}) {
    kx::win::InjectClick(POINT(p), VK_RBUTTON);
    Pump();
  }
  // From the keyboard the point is (-1, -1).
  SendMessageW(panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->GetHandle()),
               MAKELPARAM(0xFFFF, 0xFFFF));
  // Mouse points arrive in the coordinates of the control asked, while the keyboard's (-1, -1) is
  // passed on without conversion. The panel's popup event comes before its mouse up, and the
  // keyboard request adds no mouse up.
  EXPECT_EQ(events, (std::vector<String>{u"panel 4,6", u"panel up", u"graphic 3,2", u"form 250,150",
                                         u"panel -1,-1"}));
}

} // namespace

namespace {

TEST_F(PaintTest, AFormWithItsFrameAndPanelsLooksRight) {
  TForm* form = NewForm(240, 120);
  form->SetCaption(u"Stream list");
  auto* top = Add<TTestPanel>(form, 0, 0, 10, 30);
  top->SetAlign(alTop);
  top->SetColor(clWhite);
  auto* red = Add<TRedGraphic>(form, 20, 50, 60, 30);
  (void)red;
  form->Show();
  Pump();
  RECT window, client;
  GetWindowRect(form->GetHandle(), &window);
  GetClientRect(form->GetHandle(), &client);
  // The client rectangle starts at zero, so its bottom is the client height; a window without a
  // caption or frame would be no taller.
  EXPECT_GT(window.bottom - window.top, client.bottom) << "a caption and frame around the client area";
  auto surface = kx::win::CaptureWindow(form->GetHandle(), true);
  ASSERT_TRUE(surface);
  // The panel's own Paint draws nothing, so the white here comes from its background being filled
  // with its Color.
  EXPECT_EQ(surface->Pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(surface->Pixel(25, 55) & 0xFFFFFF, 0xFF0000u);
  // The picture is saved for a person to look at when the variable names a folder; no check
  // depends on it.
  if (const char* out = std::getenv("KX_TEST_OUTPUT"))
    kx::display::SaveWindowPNG(form->GetHandle(), std::string(out) + "/framework-form.png");
}

} // namespace

namespace {

TEST_F(NotificationTest, PublishedPropertiesAreReachedByName) {
  TForm* form = NewForm(300, 200);
  auto* panel = Add<TTestPanel>(form, 1, 2, 30, 40);
  EXPECT_EQ(GetOrdProp(panel, u"Left"), 1);
  EXPECT_EQ(GetOrdProp(panel, u"Height"), 40);
  // Setting by name goes through the property's setter, so the ordinary getters see the change at
  // once.
  SetStrProp(panel, u"Caption", u"Start");
  EXPECT_EQ(panel->GetCaption(), u"Start");
  SetEnumProp(panel, u"Align", u"alClient");
  EXPECT_EQ(panel->GetAlign(), alClient);
  // Aligning to alClient has changed the anchors from left and top to all four sides, so this must
  // come after Align is set. A set reads as its names joined by commas, without brackets.
  EXPECT_EQ(GetSetProp(panel, u"Anchors"), u"akLeft,akTop,akRight,akBottom");
  EXPECT_EQ(GetObjectProp(panel, u"Font"), panel->GetFont());
  // Booleans count as ordinals here, with zero for false.
  SetOrdProp(panel, u"Visible", 0);
  EXPECT_FALSE(panel->GetVisible());
  EXPECT_EQ(GetOrdProp(form, u"ClientWidth"), 300);
  EXPECT_EQ(GetEnumProp(form, u"BorderStyle"), u"bsSizeable");
}

} // namespace
