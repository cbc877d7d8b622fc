// The tab control's input: presses, releases and moves over tabs and buttons, the navigator
// arrows with auto-repeat, the wheel over the strip, the keys and the go-to menu.

#include "pagecontrol/kxPCController.h"

#include <cstdlib>

#include "controls/kxControls.h"
#include "controls/kxControlsMessages.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxClassesTimer.h"
#include "foundation/kxGraphics.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCGoDialog.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxCustomTabControlHitTest) {}
KX_CLASS_INFO(TkxCustomTabControlController) {}
KX_CLASS_INFO(TkxCustomTabControlHintHelper) {}

namespace {

// A held arrow scrolls at the press, then 300 later, then every 150: at 0, 300, 450, 600 and so
// on.
constexpr UINT kFirstRepeatDelay = 300;
constexpr UINT kRepeatInterval = 150;

} // namespace

// --- the hit test --------------------------------------------------------------------------------

void TkxCustomTabControlHitTest::Clear() {
  // The point and shift state are kept, so Recalculate can test the same point again.
  FFlags = 0;
  FHitObject = nullptr;
  FHitTab = nullptr;
}

void TkxCustomTabControlHitTest::Update(TShiftState AShift, const TPoint& P) {
  FShift = AShift;
  FHitPoint = P;
  Recalculate();
}

// Clearing first means that without a view info the test reports no hit instead of the previous
// one.
void TkxCustomTabControlHitTest::Recalculate() {
  Clear();
  if (TkxCustomTabControlViewInfo* viewInfo = FController->GetViewInfo()) viewInfo->DetectHit(this);
}

void TkxCustomTabControlHitTest::SetHitFlag(int AIndex, bool AValue) {
  // The one must be 64 bits wide: shifting a plain int would fail for the higher flags. AIndex has
  // to lie in 0 to 63; index 3, for example, sets or clears the value 8.
  const uint64_t bit = uint64_t{1} << AIndex;
  FFlags = AValue ? FFlags | bit : FFlags & ~bit;
}

// --- the controller ------------------------------------------------------------------------------

TkxCustomTabControlController::TkxCustomTabControlController(TObject* AOwner)
    : FHintHelper(NewObject<TkxCustomTabControlHintHelper>(this)),
      FHitTest(NewObject<TkxCustomTabControlHitTest>(this)), FIControl(dynamic_cast<IkxTabControl*>(AOwner)),
      FOwner(AOwner) {
  // AOwner must implement IkxTabControl, as the cast result is used at once. The dialog exists
  // only at run time, so FGoDialog stays null in the designer.
  if (!FIControl->IsDesigning()) {
    FGoDialog = NewObject<TkxPCGoDialog>(FIControl);
    FGoDialog->SetOnClick(TkxPCGoDialogClickEvent(this, &TkxCustomTabControlController::HandleGoDialogClick));
  }
}

TkxCustomTabControlController::~TkxCustomTabControlController() {
  // The timer may still be null here, because it is made at the first arrow press that needs
  // repeating.
  TObject::Free(FTimer);
  TObject::Free(FHintHelper);
  TObject::Free(FGoDialog);
  TObject::Free(FHitTest);
}

TkxCustomTabControlViewInfo* TkxCustomTabControlController::GetViewInfo() const { return FIControl->GetViewInfo(); }

// True also guarantees a view info, so code behind this check can use GetViewInfo without testing
// it.
bool TkxCustomTabControlController::IsTabsVisible() const {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  return viewInfo && viewInfo->IsTabsVisible();
}

TPoint TkxCustomTabControlController::ClientToScreen(const TPoint& P) {
  return FIControl->GetControl()->ClientToScreen(P);
}

TPoint TkxCustomTabControlController::ScreenToClient(const TPoint& P) {
  return FIControl->GetControl()->ScreenToClient(P);
}

TPoint TkxCustomTabControlController::CursorPosition() {
  // Without a window there is nothing to convert against, so the answer is (-1, -1).
  if (!OwnerWindowHandle()) return {-1, -1};
  // Zeroed so that a failed GetCursorPos gives the screen origin instead of an undefined point.
  POINT p{};
  ::GetCursorPos(&p);
  return ScreenToClient(TPoint(p.x, p.y));
}

HWND TkxCustomTabControlController::OwnerWindowHandle() {
  TWinControl* control = FIControl->GetControl();
  // The handle is read only when the window already exists; otherwise the result is null.
  return control && control->HandleAllocated() ? control->GetHandle() : HWND{};
}

// --- hints --------------------------------------------------------------------------------------------

void TkxCustomTabControlHintHelper::ExpandTextRectToWindow(TRect& R) {
  inherited::ExpandTextRectToWindow(R);
  const TPoint cursor = FController->ClientToScreen(FController->CursorPosition());
  TPoint cursorSize;
  kxCurrentCursorSize(cursorSize);
  // Moves the rectangle without resizing it, so that its top left lies one cursor height below the
  // cursor position. With R at (10, 20), the cursor at (100, 200) and a cursor height of 32, the
  // offset is (90, 212) and R starts at (100, 232).
  R.Offset(cursor.X - R.Left, cursor.Y + cursorSize.Y - R.Top);
}

TWinControl* TkxCustomTabControlHintHelper::HostControl() { return FController->GetIControl()->GetControl(); }

void TkxCustomTabControlController::UpdateHint() {
  auto* element = dynamic_cast<TkxPCCustomElementViewInfo*>(FHitTest->GetHitObject());
  // Moves within one element keep the hint state; only a change of element, including to none,
  // resets it.
  if (element != FHintObject) FHintHelper->ResetLastHintElement();
  FHintObject = element;
  if (!element) return;
  // OnGetTabHint may free the control, and this controller with it.
  detail::tab_control_watch control(FIControl);
  const String text = element->Hint();
  if (!control.alive()) return;
  if (!text.empty()) {
    const TRect bounds = element->AbsoluteBounds();
    FHintHelper->ShowHint(bounds, bounds, text, false, element);
  }
}

// FHintObject is a plain pointer, so an element has to report here before it goes away, or the
// next UpdateHint would compare against a stale address. Other elements leave the hint alone.
void TkxCustomTabControlController::NotifyElementDestroying(TObject* AElement) {
  if (FHintObject != AElement) return;
  FHintObject = nullptr;
  FHintHelper->CancelHint();
}

// --- the mouse -------------------------------------------------------------------------------------

void TkxCustomTabControlController::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FHintHelper->MouseDown();
  // Read and cleared before any return, so the flag affects only the first press after the menu
  // closed.
  const bool justClosed = FGoDialogJustClosed;
  FGoDialogJustClosed = false;
  const bool designing = FIControl->IsDesigning();
  if (!designing && !IsTabsVisible()) return;
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  FHitTest->Update(AShift, TPoint(X, Y));
  // Other buttons end here and never set a pressed state. A middle click may close the tab, which
  // is passed by its own index, not by the visible index used elsewhere in this class.
  if (AButton != mbLeft) {
    if (!designing && AButton == mbMiddle && FIControl->GetProperties()->GetCloseTabWithMiddleClick() &&
        FHitTest->HitAtTab())
      FIControl->GetProperties()->CloseTab(FHitTest->GetHitTab()->GetIndex());
    return;
  }
  // Buttons are tried before tabs, because a point on a tab's button can count as a hit on the tab
  // too, and pressing the button must not select that tab.
  if (FHitTest->HitAtHeaderButton()) {
    auto* button = static_cast<TkxPCCustomHeaderButtonViewInfo*>(FHitTest->GetHitObject());
    auto* navigator = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(button);
    // The press that dismissed the go-to menu may land on the button that opens it; ignoring it
    // keeps the menu from opening again at once.
    if ((justClosed && navigator && navigator->FButtonType == nbGoDialog) || button->GetState() == nbsDisabled)
      return;
    // Must precede the arrow click, which restores the pressed button after recalculating only if
    // one was pressed before.
    viewInfo->SetPressedNavigatorButton(button);
    if (navigator && (navigator->FButtonType == nbTopLeft || navigator->FButtonType == nbBottomRight)) {
      NavigatorButtonClick(navigator->FButtonType);
      // The click leaves no pressed button when the arrow became disabled at the end of the strip,
      // and then there is nothing to repeat.
      if (viewInfo->FPressedNavigatorButton) StartNavigatorTimer();
    }
  } else if (FHitTest->HitAtTabButton()) {
    HandleTabButtonPress(static_cast<TkxPCCustomTabButtonViewInfo*>(FHitTest->GetHitObject()));
  } else {
    TabDown(viewInfo->VisibleIndexOfTabAt(X, Y), AShift);
  }
}

void TkxCustomTabControlController::HandleTabButtonPress(TkxPCCustomTabButtonViewInfo* AButtonViewInfo) {
  // Only marks the button; the click itself runs in MouseUp, if the release hits the same button.
  if (AButtonViewInfo->GetState() != nbsDisabled) GetViewInfo()->SetPressedTabButton(AButtonViewInfo);
}

void TkxCustomTabControlController::MouseMove(TShiftState AShift, int X, int Y) {
  FHitTest->Update(AShift, TPoint(X, Y));
  if (!IsTabsVisible() || FIsGoDialogShowing) return;
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  const int index = viewInfo->VisibleIndexOfTabAt(X, Y);
  // Leaving the pressed tab drops its pressed look but keeps FMouseDownTabVisibleIndex. After a
  // press on tab 2, moving to tab 3 sets -1, and coming back to tab 2 presses it again.
  if (index != viewInfo->FPressedTabVisibleIndex) viewInfo->SetPressedTabVisibleIndex(-1);
  if (index != -1 && index == FMouseDownTabVisibleIndex && viewInfo->Tab(index)->IsPressable() &&
      !FIControl->IsDesigning())
    viewInfo->SetPressedTabVisibleIndex(index);
  viewInfo->SyncHotTrack(AShift);
  auto* navigator = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(viewInfo->FPressedNavigatorButton);
  // The timer stops itself when the held arrow is no longer in the pressed state. Once the pointer
  // is back on that arrow, this scrolls one step at once and starts the repeat anew.
  if ((!FTimer || !FTimer->GetEnabled()) && navigator && navigator == viewInfo->FHotTrackNavigatorButton &&
      navigator->GetState() == nbsPressed &&
      (navigator->FButtonType == nbTopLeft || navigator->FButtonType == nbBottomRight)) {
    NavigatorButtonClick(navigator->FButtonType);
    StartNavigatorTimer();
  }
  // Has to stay last: a hint handler may free this controller, so no member may be touched
  // afterwards.
  if (!FIControl->IsDesigning()) UpdateHint();
}

void TkxCustomTabControlController::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (!IsTabsVisible() || FIsGoDialogShowing || AButton != mbLeft) return;
  StopNavigatorTimer();
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  FHitTest->Update(AShift, TPoint(X, Y));
  TkxPCCustomButtonViewInfo* clicked = nullptr;
  TObject* hit = FHitTest->GetHitObject();
  // A button is clicked only if the release hits the one that was pressed. The comparison must
  // come before the resets below, and it is also what makes the cast valid.
  if (hit && (hit == viewInfo->FPressedNavigatorButton || hit == viewInfo->FPressedTabButton))
    clicked = static_cast<TkxPCCustomButtonViewInfo*>(hit);
  viewInfo->SetPressedNavigatorButton(nullptr);
  viewInfo->SetPressedTabButton(nullptr);
  // A button's or a tab's handler may free the control, and this controller with it.
  detail::tab_control_watch control(FIControl);
  if (clicked) {
    clicked->ExecuteClick();
  } else {
    TabUp(viewInfo->VisibleIndexOfTabAt(X, Y), AShift);
  }
  if (control.alive()) FMouseDownTabVisibleIndex = -1;
}

void TkxCustomTabControlController::MouseLeave() {
  // While the menu is up the highlight stays as it is; GoDialogClosed brings it up to date
  // afterwards.
  if (FIsGoDialogShowing) return;
  if (TkxCustomTabControlViewInfo* viewInfo = GetViewInfo()) viewInfo->CancelHotTrack();
  FHintHelper->CancelHint();
}

bool TkxCustomTabControlController::MouseWheelDown(TShiftState, const TPoint& P) {
  // Over the tab row the wheel counts as handled even if there is nothing to scroll; elsewhere it
  // is left to others.
  if (!GetViewInfo()->IsPointInTabRow(P)) return false;
  ScrollTabs(1);
  return true;
}

bool TkxCustomTabControlController::MouseWheelUp(TShiftState, const TPoint& P) {
  if (!GetViewInfo()->IsPointInTabRow(P)) return false;
  ScrollTabs(-1);
  return true;
}

// --- dragging ------------------------------------------------------------------------------------

TkxTabControlDragAndDropObjectClass TkxCustomTabControlController::DragObjectClass() {
  return TkxTabControlDragAndDropObject::StaticClass();
}

// The new-tab button is no tab of the list to move.
bool TkxCustomTabControlController::StartDragAndDrop(const TPoint& P) {
  if (!FIControl->GetProperties()->GetAllowTabDragDrop()) return false;
  // Tests the drag's own start point, as the stored hit may come from another mouse message.
  FHitTest->Update(KeyboardStateToShiftState(), P);
  TkxTabViewInfo* tab = FHitTest->GetHitTab();
  if (!FHitTest->HitAtTab() || FHitTest->HitAtTabButton() || !tab || tab->FTab->IsNewTabButton())
    return false;
  auto* control = dynamic_cast<TkxControl*>(FIControl->GetControl());
  auto* dragObject =
      control ? dynamic_cast<TkxTabControlDragAndDropObject*>(control->GetDragAndDropObject()) : nullptr;
  // The drag is refused unless the control is a TkxControl whose drag object is of the tab kind,
  // since only that can take the tab's index and start point.
  if (!dragObject) return false;
  dragObject->Init(tab->GetVisibleIndex(), P);
  return true;
}

// --- tabs ------------------------------------------------------------------------------------------

void TkxCustomTabControlController::TabDown(int ATabVisibleIndex, TShiftState AShift) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  if (!viewInfo->IsTabAccessible(ATabVisibleIndex)) return;
  FMouseDownTabVisibleIndex = ATabVisibleIndex;
  // A press that selects runs the change handlers, which may move the pressed tab or take it away:
  // the release must meet the tab pressed, not another that came to its place.
  TkxTab* pressed = viewInfo->Tab(ATabVisibleIndex)->FTab;
  detail::object_watch control(FIControl->GetControl()), pressedLife(pressed);
  viewInfo->TabMouseDown(ATabVisibleIndex, AShift);
  if (!control.alive()) return;
  // A view without a TkxTab cannot be looked up again, so the index stored before the press
  // stands.
  if (!pressed) return;
  // If the pressed tab moved from index 4 to 2, the release is now expected at 2. If it is gone,
  // -1 is stored and a release over a tab matches nothing.
  TkxTabViewInfo* tab = pressedLife.alive() ? viewInfo->GetTabsViewInfo()->FindViewInfo(pressed) : nullptr;
  FMouseDownTabVisibleIndex = tab ? tab->GetVisibleIndex() : -1;
}

void TkxCustomTabControlController::TabUp(int ATabVisibleIndex, TShiftState AShift) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  // Copied and reset before any handler runs, since a click may free the controller. A press on
  // tab 1 released over tab 3 then ends without a click.
  const int down = FMouseDownTabVisibleIndex;
  FMouseDownTabVisibleIndex = -1;
  if (ATabVisibleIndex != down || !viewInfo->IsTabAccessible(ATabVisibleIndex)) return;
  if (!FIControl->IsDesigning() && viewInfo->Tab(ATabVisibleIndex)->IsPressable()) {
    // Read before TabMouseUp, so that call cannot influence the answer. It is false if the
    // pointer's last move left the tab, and then no click follows.
    const bool pressed = viewInfo->FPressedTabVisibleIndex == ATabVisibleIndex;
    viewInfo->TabMouseUp(ATabVisibleIndex);
    if (pressed) TabClick(ATabVisibleIndex, AShift);
  } else {
    // The press selected already: a refused change is not asked again by the release.
    ClickTab(ATabVisibleIndex, AShift, false);
  }
}

// The full click, selection included. Keys and the go-to menu come here too, as no mouse press has
// selected the tab for them.
void TkxCustomTabControlController::TabClick(int ATabVisibleIndex, TShiftState AShift) {
  ClickTab(ATabVisibleIndex, AShift, true);
}

// Runs selection, focus and click notification in that order, each only if the tab allows it.
// After the first two the tab is fetched again, and the sequence ends if it or the control is
// gone.
void TkxCustomTabControlController::ClickTab(int ATabVisibleIndex, TShiftState AShift, bool ASelect) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  if (!viewInfo->IsTabAccessible(ATabVisibleIndex)) return;
  TkxTabViewInfo* tab = viewInfo->Tab(ATabVisibleIndex);
  detail::tab_control_watch control(FIControl);
  // The change and focus handlers may rebuild the tabs, delete the clicked one or free the control:
  // the clicked tab is looked up again where it stands now.
  TkxTab* clicked = tab->FTab;
  detail::object_watch clickedLife(clicked);
  const auto clickedNow = [&]() -> TkxTabViewInfo* {
    // Checked first, because the view info must not be used once the control is gone.
    if (!control.alive()) return nullptr;
    if (!clicked)
      return viewInfo->IsValidTabIndex(ATabVisibleIndex) ? viewInfo->Tab(ATabVisibleIndex) : nullptr;
    return clickedLife.alive() ? viewInfo->GetTabsViewInfo()->FindViewInfo(clicked) : nullptr;
  };
  if (ASelect && tab->IsActivatable()) {
    tab->SelectTab(AShift.Contains(ssCtrl));
    // The assignment is intended: it replaces the view info from before the selection, which may
    // be stale, and tests the new one for null.
    if (!(tab = clickedNow())) return;
  }
  if (tab->IsFocusable()) tab->TakeFocus();
  if (!(tab = clickedNow())) return;
  if (tab->IsClickable()) tab->NotifyClick(AShift);
}

void TkxCustomTabControlController::DoTabClick(int ATabVisibleIndex, TShiftState AShift) {
  FIControl->GetProperties()->DoTabClick(ATabVisibleIndex, AShift);
}

// --- navigator buttons -------------------------------------------------------------------------------

void TkxCustomTabControlController::ScrollTabs(int ADelta) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  // Scrolling needs a single line of tabs and both arrows in place; otherwise the request is
  // dropped silently.
  if (!viewInfo || viewInfo->GetMultiLine() || !viewInfo->HasNavigatorButton(nbTopLeft) ||
      !viewInfo->HasNavigatorButton(nbBottomRight))
    return;
  const TkxPCNavigatorButton button = ADelta < 0 ? nbTopLeft : nbBottomRight;
  // The magnitude as unsigned: the most negative delta has none as an int.
  const unsigned count = ADelta < 0 ? 0u - static_cast<unsigned>(ADelta) : static_cast<unsigned>(ADelta);
  // The arrow's state is asked before each step because a step can disable it. A delta of -3 with
  // two steps left scrolls twice and stops.
  for (unsigned i = 0; i < count && viewInfo->IsNavigatorButtonEnabled(button); ++i) NavigatorButtonClick(button);
}

void TkxCustomTabControlController::NavigatorButtonClick(TkxPCNavigatorButton AButton) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  // When the arrow click reports false, the layout is neither recalculated nor repainted.
  if (!viewInfo->NavigatorArrowClick(AButton)) return;
  const bool wasPressed = viewInfo->FPressedNavigatorButton != nullptr;
  viewInfo->Calculate();
  if (wasPressed) {
    // The button is fetched by kind after Calculate rather than kept across it. It becomes the
    // pressed one again only if it still exists and is enabled; otherwise none is pressed, which
    // MouseDown and the timer handler take as the sign to stop repeating.
    TkxPCNavigatorButtonViewInfo* button = viewInfo->GetNavigatorButtonInfo(AButton);
    viewInfo->SetPressedNavigatorButton(nullptr);
    if (button && button->GetState() != nbsDisabled) viewInfo->SetPressedNavigatorButton(button);
  }
  // The tabs have shifted under a pointer that may not have moved, so the highlight is worked out
  // again without a mouse message.
  viewInfo->SyncHotTrack(KeyboardStateToShiftState());
  FIControl->InvalidateRect(viewInfo->GetClientRect(), false);
}

void TkxCustomTabControlController::StartNavigatorTimer() {
  if (!FTimer)
    FTimer = kxNewTimer(kFirstRepeatDelay, false,
                        TNotifyEvent(this, &TkxCustomTabControlController::NavigatorTimerHandler));
  // Needed on every start, since an earlier hold leaves the timer at the shorter repeat interval.
  FTimer->SetInterval(kFirstRepeatDelay);
  FTimer->SetEnabled(true);
}

void TkxCustomTabControlController::StopNavigatorTimer() {
  if (FTimer) FTimer->SetEnabled(false);
}

void TkxCustomTabControlController::NavigatorTimerHandler(TObject*) {
  // The first tick switches from the long delay to the short one; later ticks set the same value
  // again.
  FTimer->SetInterval(kRepeatInterval);
  // The cast gives null when nothing, or a button of another kind, is pressed. Stopping leaves the
  // pressed button as it is, so MouseMove can resume the repeat.
  auto* button = dynamic_cast<TkxPCNavigatorButtonViewInfo*>(GetViewInfo()->FPressedNavigatorButton);
  if (button && button->GetState() == nbsPressed)
    NavigatorButtonClick(button->FButtonType);
  else
    StopNavigatorTimer();
}

// --- the go-to menu ---------------------------------------------------------------------------------

void TkxCustomTabControlController::ShowGoDialog() {
  if (!FGoDialog) return;
  // Set before the popup, because moves, releases and leaving the control are ignored or cut short
  // while it is on.
  FIsGoDialogShowing = true;
  PopupGoDialog();
}

void TkxCustomTabControlController::PopupGoDialog() {
  TkxPCNavigatorButtonViewInfo* button = GetViewInfo()->GetNavigatorButtonInfo(nbGoDialog);
  // The menu opens at the lower left corner of its button, or at the client origin if there is no
  // such button.
  const TPoint p = ClientToScreen(button ? TPoint(button->FBounds.Left, button->FBounds.Bottom) : TPoint());
  detail::tab_control_watch control(FIControl);
  FGoDialog->Popup(p.X, p.Y);
  // Choosing an item closed it already; its handlers may have freed the control.
  if (control.alive() && FIsGoDialogShowing) GoDialogClosed(-1);
}

void TkxCustomTabControlController::HandleGoDialogClick(int ATabVisibleIndex) { GoDialogClosed(ATabVisibleIndex); }

// Ends the menu both ways: with the chosen tab's visible index, or with -1 when nothing was chosen
// and no tab is to be clicked.
void TkxCustomTabControlController::GoDialogClosed(int ATabVisibleIndex) {
  const HWND wnd = OwnerWindowHandle();
  TqxMessagesController* messages = MessagesControllerInstance();
  // A left press still waiting in the window's queue will reach MouseDown next; the flag lets that
  // press be recognised. Without a window it is false.
  FGoDialogJustClosed =
      wnd && (messages->IsMessageInQueue(wnd, WM_LBUTTONDOWN) || messages->IsMessageInQueue(wnd, WM_LBUTTONDBLCLK));
  // Cleared before the tab click, so handlers run with normal mouse input and PopupGoDialog does
  // not close the menu a second time.
  FIsGoDialogShowing = false;
  detail::tab_control_watch control(FIControl);
  if (ATabVisibleIndex != -1) TabClick(ATabVisibleIndex, {});
  if (!control.alive()) return;
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  viewInfo->SetPressedNavigatorButton(nullptr);
  viewInfo->SetHotTrackNavigatorButton(nullptr);
  viewInfo->SyncHotTrack(KeyboardStateToShiftState());
}

// --- keys -----------------------------------------------------------------------------------------

void TkxCustomTabControlController::FocusChanged() {
  // During destruction the view info is not touched at all.
  if (FIControl->IsDestroying()) return;
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  const int index = viewInfo->GetFocusedTabVisibleIndex();
  // The focused index can be -1, so it is checked before the repaint.
  if (viewInfo->IsValidTabIndex(index)) viewInfo->RepaintTab(index, tcFocus);
}

bool TkxCustomTabControlController::DialogChar(WORD AKey) {
  return GetViewInfo()->GetTabsViewInfo()->HandleAccelerator(AKey);
}

bool TkxCustomTabControlController::KeyDown(WORD& AKey, TShiftState AShift) {
  // The sets are compared exactly: Alt alone or Shift+Alt leaves the key to others, while Ctrl+Alt
  // goes on to the switch.
  if (!IsTabsVisible() || AShift == TShiftState{ssAlt} || AShift == TShiftState{ssShift, ssAlt}) return false;
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  const int count = viewInfo->GetTabsViewInfo()->ViewInfoCount();
  // Flips each direction when tabs run right to left or bottom to top. In a right-to-left strip
  // the left arrow gives -1 * -1 = 1 and so moves to the next higher index.
  const int reverse = viewInfo->IsRightToLeftAlignment() || viewInfo->IsBottomToTopAlignment() ? -1 : 1;
  // Starts from the tracking mark, else from the focused tab, else just outside the strip. The
  // search begins beside its start, so with 5 tabs a forward search from -1 tries 0 first and a
  // backward one from 5 tries 4.
  auto startFor = [&](int ADirection) {
    if (viewInfo->FTrackingTabVisibleIndex != -1) return viewInfo->FTrackingTabVisibleIndex;
    const int focused = viewInfo->GetFocusedTabVisibleIndex();
    if (focused != -1) return focused;
    return ADirection > 0 ? -1 : count;
  };
  int target = -1;
  bool moveMark = false;
  switch (AKey) {
  case VK_TAB: {
    // Plain Tab is not handled here; only with Ctrl does it switch tabs.
    if (!AShift.Contains(ssCtrl)) return false;
    const int direction = (AShift.Contains(ssShift) ? -1 : 1) * reverse;
    target = viewInfo->FindNextTab(startFor(direction), direction, true, true);
    break;
  }
  case VK_RETURN:
  case VK_SPACE:
    if (viewInfo->FTrackingTabVisibleIndex != -1) {
      target = viewInfo->FTrackingTabVisibleIndex;
    } else if (viewInfo->GetFocusedTabVisibleIndex() != viewInfo->GetMainTabVisibleIndex()) {
      target = viewInfo->GetFocusedTabVisibleIndex();
      // The target is taken first, since this resets the index it was read from.
      viewInfo->SetFocusedTabVisibleIndex(-1);
    }
    break;
  case VK_HOME:
  case VK_END: {
    const int direction = (AKey == VK_HOME ? 1 : -1) * reverse;
    const int start = direction > 0 ? 0 : count - 1;
    // The end tab is tested by itself, because FindNextTab looks only beyond its start. End with 5
    // tabs tries 4, then searches downwards; with reversed tabs it tries 0 and searches upwards.
    target = viewInfo->IsTabAccessible(start) ? start : viewInfo->FindNextTab(start, direction, false, false);
    moveMark = true;
    break;
  }
  case VK_LEFT:
  case VK_UP:
  case VK_RIGHT:
  case VK_DOWN: {
    const int direction = (AKey == VK_LEFT || AKey == VK_UP ? -1 : 1) * reverse;
    target = viewInfo->FindNextTab(startFor(direction), direction, false, false);
    moveMark = true;
    break;
  }
  default:
    return false;
  }
  if (target == -1) return false;
  const bool pressable = viewInfo->Tab(target)->IsPressable();
  // Arrows, Home and End only move a mark: tracking for a pressable tab, focus for another. They
  // click at once if the tab is not pressable and ActivateFocusedTab is on. Ctrl+Tab, Enter and
  // Space click regardless.
  if (moveMark && (pressable || !FIControl->GetProperties()->GetActivateFocusedTab())) {
    if (pressable)
      viewInfo->SetTrackingTabVisibleIndex(target);
    else
      viewInfo->SetFocusedTabVisibleIndex(target);
  } else {
    // Handlers may free this controller during the click, so nothing but the return may follow.
    TabClick(target, {});
  }
  return true;
}
