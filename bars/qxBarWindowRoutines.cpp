/*
 * Answers questions about windows, bars and managers by climbing a chain: component owners, parent
 * windows, or parent bars. Most of the window climbs go on only while the current window has
 * WS_CHILD, because GetParent on a top-level pop-up gives its owner window and the climb would
 * leave the window's own tree. FindControl turns each handle back into a framework control, from
 * which forms, managers and pop-up hosts are found. Most lookups accept null and answer null or
 * false, so their results can be passed on without a test.
 */
#include "bars/qxBarWindowRoutines.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarLinksOwner.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarManager.h"
#include "controls/kxControls.h"
#include "controls/kxControlsMessages.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerPopupWindows.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/CtlMessages.h"
#include "platform/win/winuser.h"

TWinControl* qxBarWindowedOwner(TComponent* AComponent) {
  // The climb follows ownership, not visual parents, so a non-visual component owned by a form
  // leads to that form.
  for (TComponent* component = AComponent; component != nullptr; component = component->GetOwner())
    if (auto* control = dynamic_cast<TWinControl*>(component)) return control;
  return nullptr;
}

TCustomForm* qxBarFormOfControl(TControl* AControl, int AFormKind) {
  if (AControl == nullptr) return nullptr;
  TWinControl* windowed = dynamic_cast<TWinControl*>(AControl);
  // A control without a window of its own is stood for by its parent, whose handle starts the
  // climb.
  if (windowed == nullptr) windowed = AControl->GetParent();
  if (windowed == nullptr) return nullptr;
  // The climb needs a real handle, so this lookup may create the window as a side effect; a
  // control that cannot have one yet gives null.
  if (!windowed->HandleAllocated()) {
    if (!kxControlCanHaveHandle(windowed)) return nullptr;
    windowed->HandleNeeded();
  }
  TCustomForm* last = nullptr;
  for (HWND wnd = windowed->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(wnd))) {
      if (AFormKind == qxBarNearestForm) return form;
      if (AFormKind == qxBarMDIChildForm && kxIsMdiChildForm(form)) return form;
      // Remembered while the climb goes on, so the outermost form met is the answer when no
      // earlier return applies.
      last = form;
    }
    // Tested after the window itself was looked at, so a top-level form is still considered before
    // the climb ends.
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return last;
}

TCustomForm* qxBarFormOfComponent(TComponent* AComponent) {
  return qxBarFormOfControl(qxBarWindowedOwner(AComponent), qxBarNearestForm);
}

bool qxBarIsAnotherProcessWindow(HWND AWnd) {
  if (AWnd == nullptr) return true;
  // The call leaves the variable alone for a handle that is no longer valid; 0 is not this
  // process's id, so such a handle also answers true.
  DWORD process = 0;
  GetWindowThreadProcessId(AWnd, &process);
  return process != GetCurrentProcessId();
}

bool qxBarStopTimer(HWND AWnd, UINT_PTR& ATimerID) {
  // When KillTimer fails the id is kept, so the caller still knows which timer it holds.
  if (ATimerID == 0 || !KillTimer(AWnd, ATimerID)) return false;
  ATimerID = 0;
  return true;
}

void qxBarDropWindowHandle(HWND& AWnd, bool ADestroy) {
  if (ADestroy && AWnd != nullptr) DestroyWindow(AWnd);
  AWnd = nullptr;
}

bool qxBarIsParentFocused(HWND AWnd) {
  HWND focus = GetFocus();
  if (focus == nullptr || AWnd == nullptr) return false;
  if (AWnd == focus) return true;
  // The style is tested before each step, so the focus on the owner window of a pop-up does not
  // count as focus on a parent.
  for (HWND wnd = AWnd; (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) != 0;) {
    wnd = GetParent(wnd);
    if (wnd == nullptr) break;
    if (wnd == focus) return true;
  }
  return false;
}

TWinControl* qxBarFindFrameworkControl(HWND AWnd) {
  // Without a WS_CHILD test, this climb also passes from a pop-up window to its owner window.
  for (HWND wnd = AWnd; wnd != nullptr; wnd = GetParent(wnd))
    if (TWinControl* control = FindControl(wnd)) return control;
  return nullptr;
}

HWND qxBarFirstFrameworkParent(HWND AWnd) {
  for (HWND wnd = AWnd; wnd != nullptr && (GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) != 0;) {
    wnd = GetParent(wnd);
    if (wnd != nullptr && FindControl(wnd) != nullptr) return wnd;
  }
  return nullptr;
}

namespace {

bool is_child_window(HWND AWnd) { return (GetWindowLongW(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

} // namespace

TqxBarManager* qxBarManagerOfWindow(HWND AWnd) {
  return AWnd != nullptr ? qxBarManagerOfOwner(FindControl(AWnd)) : nullptr;
}

TqxBarManager* qxBarManagerOfComponent(TComponent* AComponent) {
  TWinControl* owner = qxBarWindowedOwner(AComponent);
  // Unlike qxBarFormOfControl, this lookup creates no window: an owner without a handle simply has
  // no manager here.
  if (owner == nullptr || !owner->HandleAllocated()) return nullptr;
  for (HWND wnd = owner->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    if (TqxBarManager* manager = qxBarManagerOfWindow(wnd)) return manager;
    if (!is_child_window(wnd)) break;
  }
  return nullptr;
}

bool qxBarIsManagerOwnerWindow(TqxBarManager* AManager, HWND AWnd) {
  if (AManager == nullptr || AWnd == nullptr) return false;
  auto* owner = dynamic_cast<TWinControl*>(AManager->GetOwner());
  if (owner == nullptr || !owner->HandleAllocated()) return false;
  for (HWND wnd = owner->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    // Compared before the child test, so the top-level window that ends the climb can match too.
    if (wnd == AWnd) return true;
    if (!is_child_window(wnd)) break;
  }
  return false;
}

namespace {

// The window above AWnd on the way to its pop-up host: the parent of a child window, or the
// window of a bar window's parent bar; null at the top.
HWND host_step(HWND AWnd, bool AThroughParentBars) {
  if (is_child_window(AWnd)) return GetParent(AWnd);
  if (!AThroughParentBars) return nullptr;
  // A top-level window has no parent to step to, so only a bar window with a parent bar goes on
  // from here.
  auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(AWnd));
  TCustomqxBarControl* parent = bar != nullptr ? bar->GetParentBar() : nullptr;
  return parent != nullptr && parent->HandleAllocated() ? parent->GetHandle() : nullptr;
}

} // namespace

TWinControl* qxBarHostPopupWindow(TControl* AControl, bool AThroughParentBars) {
  if (AControl == nullptr || AControl->GetComponentState().Contains(csDestroying)) return nullptr;
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed == nullptr || !windowed->HandleAllocated()) return nullptr;
  HWND top = windowed->GetHandle();
  // The test against top ends the climb when a step leads back to the same window, which would
  // otherwise repeat forever.
  for (HWND next = host_step(top, AThroughParentBars); next != nullptr && next != top;
       next = host_step(top, AThroughParentBars))
    top = next;
  // Only the last window reached is tested, so a pop-up passed on the way through parent bars is
  // not reported.
  auto* popup = dynamic_cast<TkxCustomPopupWindow*>(FindControl(top));
  return popup != nullptr && popup != AControl ? popup : nullptr;
}

bool qxBarContainsControl(TWinControl* AParent, TControl* AControl) {
  if (AParent == nullptr || AControl == nullptr) return false;
  TWinControl* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed == nullptr) windowed = AControl->GetParent();
  if (windowed == nullptr) return false;
  // Handles decide when both exist, since the window tree can differ from the framework's parents.
  // In both ways AParent counts as lying inside itself.
  if (AParent->HandleAllocated() && windowed->HandleAllocated())
    return IsSameOrChildWindow(AParent->GetHandle(), windowed->GetHandle());
  for (TWinControl* control = windowed; control != nullptr; control = control->GetParent())
    if (control == AParent) return true;
  return false;
}

bool qxBarIsAncestorLoading(TComponent* AComponent) {
  if (AComponent == nullptr) return false;
  TComponentState state = AComponent->GetComponentState();
  return state.Contains(csLoading) && state.Contains(csAncestor) && !state.Contains(csReading);
}

TCustomForm* qxBarActiveForm() {
  HWND active = GetActiveWindow();
  if (active == nullptr || !IsWindowEnabledWithParents(active)) return nullptr;
  auto* form = dynamic_cast<TCustomForm*>(FindControl(active));
  // A frame is never the answer itself, even when it has no active child.
  if (form != nullptr && kxIsMdiFrameForm(form)) return form->GetActiveMDIChild();
  return form;
}

void qxBarCancelActiveFormMode() {
  // The form passes it on to the controls on it: open drop-downs close, captures end.
  if (auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow())))
    form->Perform(CM_CANCELMODE, 0, 0);
}

void qxBarActivateTopLevelWindow(HWND AWnd) {
  // SetActiveWindow takes top-level windows, so a child window is first replaced by the one that
  // holds it.
  if (AWnd != nullptr) SetActiveWindow(kxGetFirstNonChildWindow(AWnd));
}

TRect qxBarWorkAreaAt(const TPoint& APoint) { return WorkAreaAtPoint(APoint); }

namespace {

bool button_down(bool APrimary) {
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  // GetAsyncKeyState reads the physical buttons, so the swap is undone here: with swapped buttons
  // the primary one is VK_RBUTTON. A negative result means the button is down at this moment.
  return GetAsyncKeyState(APrimary != swapped ? VK_LBUTTON : VK_RBUTTON) < 0;
}

} // namespace

bool qxBarPrimaryButtonDown() { return button_down(true); }
bool qxBarSecondaryButtonDown() { return button_down(false); }

bool qxBarApplicationIsForeground() {
  // GetActiveWindow only knows windows of the calling thread, so it is null while another
  // program's window is active.
  return qxBarApplicationActive() && !qxBarSwitchingToOtherApplication() && GetActiveWindow() != nullptr;
}

int qxBarMessageBox(const String& AText, UINT AFlags) {
  return Application->MessageBox(AText, Application->GetTitle(), AFlags);
}

void qxBarDiscardCharMessages(HWND AWnd) {
  if (TqxMessagesController* controller = MessagesControllerInstance())
    controller->KillMessages(AWnd, WM_CHAR, WM_CHAR, true);
}

TObject* qxBarObjectOfLink(TkxObjectLink* ALink) { return ALink != nullptr ? ALink->Ref : nullptr; }

void qxBarReleaseObjectLink(TkxObjectLink*& ALink) {
  kxFreeObjectLink(ALink);
  ALink = nullptr;
}

TBitmap* qxBarNewNotifyingBitmap(const TNotifyEvent& AOnChange) {
  auto* bitmap = new TBitmap();
  bitmap->OnChange = AOnChange;
  return bitmap;
}

TqxBarItemControl* qxBarControlOfLink(TqxBarItemLink* ALink) {
  return ALink != nullptr ? ALink->GetControl() : nullptr;
}

TqxBarItemLink* qxBarLinkOfControl(TqxBarItemControl* AControl) {
  return AControl != nullptr ? AControl->GetItemLink() : nullptr;
}

TqxBarItem* qxBarItemOfControl(TqxBarItemControl* AControl) {
  return AControl != nullptr ? AControl->GetItem() : nullptr;
}

TqxBarItem* qxBarItemOfLink(TqxBarItemLink* ALink) { return ALink != nullptr ? ALink->GetItem() : nullptr; }

TqxBarManager* qxBarActiveBarManager() {
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  return bar != nullptr ? bar->GetBarManager() : nullptr;
}

bool qxBarActiveBarControlUsable() {
  TCustomqxBarControl* bar = qxBarGetActiveBarControl();
  return bar != nullptr && bar->HandleAllocated() && IsWindowEnabledWithParents(bar->GetHandle());
}

TCustomqxBarControl* qxBarTopBarControl(TCustomqxBarControl* ABarControl) {
  TCustomqxBarControl* top = ABarControl;
  // The last test stops a chain that leads back to its start: when A hangs from B and B from A,
  // asking for A ends at B.
  while (top != nullptr && top->GetParentBar() != nullptr && top->GetParentBar() != ABarControl)
    top = top->GetParentBar();
  return top;
}

TCustomqxBarControl* qxBarTopToolbarControl(TCustomqxBarControl* ABarControl) {
  TCustomqxBarControl* top = qxBarTopBarControl(ABarControl);
  // The kind is asked of the top only, so a menu that was opened from no bar gives null.
  return top != nullptr && top->Kind() == bkBarControl ? top : nullptr;
}

TCustomqxBarControl* qxBarGetParentBarOfControl(TqxBarItemControl* AControl) {
  return AControl != nullptr ? AControl->GetParent() : nullptr;
}

TCustomqxBarControl* qxBarParentBarOrSubMenu(TCustomqxBarControl* ABarControl) {
  if (ABarControl == nullptr) return nullptr;
  // The parent bar goes first, so a sub-menu opened from another menu answers that menu and not
  // itself.
  if (ABarControl->GetParentBar() != nullptr) return ABarControl->GetParentBar();
  return ABarControl->Kind() == bkSubMenu ? ABarControl : nullptr;
}

TqxBarItemLinks* qxBarOwnedItemLinks(TObject* AObject) {
  // The cast goes from the object to an interface and gives null for a null object, so no separate
  // test is needed.
  auto* owner = dynamic_cast<IqxBarLinksOwner*>(AObject);
  return owner != nullptr ? owner->OwnerItemLinks() : nullptr;
}

bool qxBarAnyPopupMenuShowing() {
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) {
    TqxBarManager* manager = TqxBarManagerList::Items(i);
    if (manager == nullptr || manager->IsDestroying()) continue;
    TqxBarComponentList* menus = manager->GetPopupMenus();
    // A missing list counts as empty, entries of other classes are skipped, and the first open
    // menu ends the search.
    for (int j = 0; menus != nullptr && j < menus->GetCount(); ++j)
      if (auto* menu = dynamic_cast<TqxBarCustomPopupMenu*>(menus->GetItem(j)); menu != nullptr && menu->GetPopupMenuVisible())
        return true;
  }
  return false;
}
