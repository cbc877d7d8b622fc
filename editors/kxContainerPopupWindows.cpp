/*
 * Shows a pop-up window that serves an owner control, guards it while focus and activation move,
 * and closes it when the user clicks, closes or hides something around it. A pop-up sits in a
 * shared list from showing to closing; that list, rather than the state of the window, answers
 * IsVisible, and the message and mouse hooks walk it to find what to close. Popup sizes, places,
 * registers and shows the window, and runs its own message loop for a modal pop-up that captures
 * the focus. CloseUp takes the pop-up off the list before it calls the closing handlers. Such
 * handlers may free the pop-up or show it again, so the longer methods hold a link or watch and
 * test it before going on.
 */
#include "editors/kxContainerPopupWindows.h"

#include <algorithm>

#include "controls/kxControls.h"
#include "controls/kxControlsMessages.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxHooks.h"
#include "platform/rtl/Exceptions.h"

KX_CLASS_INFO(TkxPopupVisibleController) {}

KX_CLASS_INFO(TkxCustomPopupWindow) {
  C.Message(WM_WINDOWPOSCHANGING, &TkxCustomPopupWindow::WMWindowPosChanging);
  C.Message(WM_ERASEBKGND, &TkxCustomPopupWindow::WMEraseBkgnd);
  C.Message(WM_ACTIVATEAPP, &TkxCustomPopupWindow::WMActivateApp);
  C.Message(WM_KEYDOWN, &TkxCustomPopupWindow::WMKeyDown);
  C.Message(CM_MOUSEENTER, &TkxCustomPopupWindow::CMMouseEnter);
  C.Message(CM_MOUSELEAVE, &TkxCustomPopupWindow::CMMouseLeave);
  C.Message(CM_FOCUSCHANGED, &TkxCustomPopupWindow::CMFocusChanged);
  // ClosePopup posts this message, so that the close runs from the message queue, after the
  // handler that asked for it has returned.
  C.Message(kxClosePopupMessage, &TkxCustomPopupWindow::HandleClosePopup);
  C.Message(kxRepeatPopupMessage, &TkxCustomPopupWindow::HandleRepeatPopup);
}

namespace {

// Created by the first call of kxPopupVisibleController and freed with the hooks. Code that merely
// asks whether something is shown tests this pointer itself, so that asking does not create the
// list.
TkxPopupVisibleController* visible_controller = nullptr;
// Raised while a pop-up is being shown and while the mouse hook closes one: every window's
// non-client deactivation is swallowed meanwhile.
bool popup_showing = false;

// The former value is put back instead of false, so that scopes can nest: a pop-up shown from a
// handler of another one finds true, restores true, and the outer scope stays in force.
class TShowFlag {
public:
  TShowFlag() : FSaved(std::exchange(popup_showing, true)) {}
  ~TShowFlag() { popup_showing = FSaved; }
  TShowFlag(const TShowFlag&) = delete;
  TShowFlag& operator=(const TShowFlag&) = delete;

private:
  bool FSaved;
};

// A component inside its destructor counts as gone although its pointer is still valid. The state
// is read through the pointer, so one that has already been freed must not be passed: that case
// needs a watch or a link.
bool is_alive(TComponent* AComponent) { return AComponent && !AComponent->GetComponentState().Contains(csDestroying); }

// Null without an owner control, and also when the owner sits on no form; the callers test for
// both at once.
TCustomForm* owner_form(TkxCustomPopupWindow* APopup) {
  return APopup->GetOwnerControl() ? GetParentForm(APopup->GetOwnerControl()) : nullptr;
}

// The pop-up's own window owned by the pop-up control, found through the root of AWnd.
HWND find_popup_owner_window(HWND AWnd) {
  // The focus or a click may lie in a child control, while the pop-up is known by its root window;
  // hence the climb before the lookup.
  HWND root = GetAncestor(AWnd, GA_ROOT);
  auto* owner = dynamic_cast<IkxPopupWindowOwner*>(FindControl(root ? root : AWnd));
  if (!owner || !owner->GetOwnerControl() || !owner->GetOwnerControl()->HandleAllocated()) return nullptr;
  return owner->GetOwnerControl()->GetHandle();
}

} // namespace

// --- the shown pop-ups ---------------------------------------------------------------------------

void TkxPopupVisibleController::Register(TkxCustomPopupWindow* AItem) {
  // An item may be listed once. UnRegister erases a single entry, so a second one would stay
  // behind as a dangling pointer when the pop-up is freed.
  Assert(AItem && !IsVisible(AItem), u"Assertion failure", "kxContainer", __LINE__);
  // Appending keeps the order of showing: the last item is the newest pop-up, on which Deactivate,
  // the key hook and the walk for hidden windows rely.
  FItems.push_back(AItem);
}

void TkxPopupVisibleController::UnRegister(TkxCustomPopupWindow* AItem) {
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  Assert(it != FItems.end(), u"Assertion failure", "kxContainer", __LINE__);
  FItems.erase(it);
}

TkxCustomPopupWindow* TkxPopupVisibleController::GetItem(int AIndex) const {
  // A bad index raises instead of giving null. With two items, 0 and 1 are valid and 2 raises, so
  // a walk whose body runs closing handlers must compare its index with a fresh count.
  if (AIndex < 0 || AIndex >= GetCount()) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return FItems[static_cast<std::size_t>(AIndex)];
}

bool TkxPopupVisibleController::IsVisible(TkxCustomPopupWindow* AItem) const {
  return std::find(FItems.begin(), FItems.end(), AItem) != FItems.end();
}

TkxPopupVisibleController* kxPopupVisibleController() {
  if (!visible_controller) visible_controller = NewObject<TkxPopupVisibleController>();
  return visible_controller;
}

// --- window routines -----------------------------------------------------------------------------

bool kxWindowBelongsToControl(TWinControl* AControl, HWND AWnd, bool ACheckChildren) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  return AControl->GetHandle() == AWnd || (ACheckChildren && kxIsRelatedToControl(AControl, AWnd));
}

// Related means lying inside AParentWnd, directly or through the owners of pop-ups. Take pop-up B
// whose owner is an edit in pop-up A: for A and a window in B the first pass fails, AWnd becomes
// the edit's window, and the second pass finds that inside A. A window is not related to itself;
// callers that want this case compare the handles themselves.
bool kxIsRelatedWindow(HWND AParentWnd, HWND AWnd) {
  if (!AParentWnd || !AWnd || AParentWnd == AWnd) return false;
  // Each pop-up passed leads to its owner's window; a chain that comes back to itself ends.
  for (int depth = 0; AWnd && depth < 64; ++depth) {
    // Equality can hold from the second pass on, when AParentWnd is the window of an owner control
    // that the chain has reached.
    if (AWnd == AParentWnd || IsChild(AParentWnd, AWnd)) return true;
    AWnd = find_popup_owner_window(AWnd);
  }
  return false;
}

bool kxIsRelatedToControl(TWinControl* AControl, HWND AWnd) {
  return AControl && AControl->HandleAllocated() && kxIsRelatedWindow(AControl->GetHandle(), AWnd);
}

bool kxIsWindowOfFormRelated(TWinControl* AControl, HWND AWnd) {
  TCustomForm* form = AControl ? GetParentForm(AControl) : nullptr;
  if (!form) return false;
  if (kxWindowBelongsToControl(form, AWnd, true)) return true;
  // A form with a child-style window but no parent control has been placed in a foreign window by
  // its handle. Then the whole top-level window around it counts as the form's surroundings, so
  // that a click there also closes the pop-up.
  if (form->GetParent() || !form->HandleAllocated() || !HasChildStyle(form->GetHandle())) return false;
  HWND top = form->GetHandle();
  while (HasChildStyle(top) && GetParent(top)) top = GetParent(top);
  return AWnd == top || IsChild(top, AWnd);
}

// Presses and double clicks of the left, right and middle buttons count, in the client area and
// outside it. Releases, the wheel and the X buttons reach the default and so close nothing through
// the mouse hook.
bool kxIsMouseDownMessage(UINT AMsg) {
  switch (AMsg) {
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
  case WM_NCRBUTTONDOWN:
  case WM_NCRBUTTONDBLCLK:
  case WM_NCMBUTTONDOWN:
  case WM_NCMBUTTONDBLCLK:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDOWN:
  case WM_MBUTTONDBLCLK:
    return true;
  default:
    return false;
  }
}

void kxLockActivationMessages(bool ALock) {
  if (ALock)
    MessagesControllerInstance()->LockMessages({CM_ACTIVATE, CM_DEACTIVATE});
  else
    MessagesControllerInstance()->UnlockMessages({CM_ACTIVATE, CM_DEACTIVATE});
}

namespace {
// Ties the unlock to the end of the scope: Popup and CloseUp leave theirs by several early
// returns, and an exception from a handler must not leave activation messages locked.
class TActivationLock {
public:
  TActivationLock() { kxLockActivationMessages(true); }
  ~TActivationLock() { kxLockActivationMessages(false); }
  TActivationLock(const TActivationLock&) = delete;
  TActivationLock& operator=(const TActivationLock&) = delete;
};
} // namespace

// --- the pop-up window ---------------------------------------------------------------------------

TkxCustomPopupWindow::TkxCustomPopupWindow(TWinControl* AOwnerControl)
    : TkxPopupWindow(AOwnerControl), FOwnerControl(AOwnerControl) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  SetKeyPreview(true);
}

// The two classes are asked for here and not in the constructor, because a call made from a
// constructor body does not reach an override in a descendant.
void TkxCustomPopupWindow::AfterConstruction() {
  inherited::AfterConstruction();
  FStyle = GetStyleClass().Create(this, false, nullptr, csNormal);
  FStyle->SetOnChanged(TNotifyEvent(this, &TkxCustomPopupWindow::HandleStyleChange));
  FViewInfo = GetViewInfoClass().Create();
  FViewInfo->UpdateStyle(FStyle);
}

// The order matters. Clearing the links first tells a Popup still on the stack that the object is
// gone. Leaving the list keeps the hooks from finding a half-destroyed pop-up. The view info goes
// before the style it was given, and the style loses its change handler before it is freed, so
// that it cannot call back into this object.
TkxCustomPopupWindow::~TkxCustomPopupWindow() {
  kxNilObjectLinks(this);
  SetPopupMode(pmNone);
  if (IsVisible()) kxPopupVisibleController()->UnRegister(this);
  FreeAndNil(FViewInfo);
  if (FStyle) FStyle->SetOnChanged({});
  FreeAndNil(FStyle);
}

TkxContainerStyleClass TkxCustomPopupWindow::GetStyleClass() const { return TkxContainerStyle::StaticClass(); }

TkxContainerViewInfoClass TkxCustomPopupWindow::GetViewInfoClass() const {
  return TkxContainerViewInfo::StaticClass();
}

bool TkxCustomPopupWindow::IsVisible() const {
  return visible_controller && visible_controller->IsVisible(const_cast<TkxCustomPopupWindow*>(this));
}

// The focus may also lie in a child control or in a further pop-up opened from this one. Without
// FCaptureFocus the answer is false, wherever the focus is.
bool TkxCustomPopupWindow::Focused() {
  if (!IsVisible() || !FCaptureFocus || !HandleAllocated()) return false;
  const HWND focus = GetFocus();
  return focus == GetHandle() || kxIsRelatedWindow(GetHandle(), focus);
}

bool TkxCustomPopupWindow::HasCapture() { return HandleAllocated() && GetCapture() == GetHandle(); }

// The range covers the keys from Page Up (0x21) to Down (0x28): paging, End, Home and the arrows.
// With a pop-up that is not modal, Alt+Down and Alt+F4 thus reach the program, while the key hook
// drops Alt+F.
bool TkxCustomPopupWindow::AcceptsSysKey(WORD AKey) { return (AKey >= VK_PRIOR && AKey <= VK_DOWN) || AKey == VK_F4; }

// The mouse hook reads a true result in two ways: for a left press within the owner's bounds it
// sets FJustClosed, for a press elsewhere it discards the click. False leaves the click alone.
bool TkxCustomPopupWindow::HandleOwnerMouseDown(HWND, UINT, const TPoint&, TShiftState) { return false; }

// The owner's bounds are relative to its parent, so the parent converts them. Bounds of (10,
// 20)-(110, 41) with the parent's client origin at (300, 200) on the screen give (310, 220)-(410,
// 241). An owner without a child-style window or without a parent has its bounds returned
// unchanged.
TRect TkxCustomPopupWindow::GetOwnerScreenBounds() {
  TRect r = GetOwnerBounds();
  if (!FOwnerControl || !FOwnerControl->HandleAllocated() || !HasChildStyle(FOwnerControl->GetHandle()) ||
      !FOwnerControl->GetParent())
    return r;
  TWinControl* parent = FOwnerControl->GetParent();
  return {parent->ClientToScreen(r.TopLeft()), parent->ClientToScreen(r.BottomRight())};
}

// The pop-up is cut to the work area instead of being pushed back into it. With a work area from 0
// to 1920, X = -30 and width 200 become X = 0 and width 170, while X = 1800 and width 200 keep X
// and leave width 120.
void TkxCustomPopupWindow::CorrectBoundsWithDesktopWorkArea(TPoint& APosition) {
  if (!AdjustsToWorkArea()) return;
  const TRect work = WorkAreaAtPoint(APosition);
  int width = GetWidth(), height = GetHeight();
  if (APosition.X < work.Left) {
    width -= work.Left - APosition.X;
    APosition.X = work.Left;
  }
  if (APosition.Y < work.Top) {
    height -= work.Top - APosition.Y;
    APosition.Y = work.Top;
  }
  width = std::min(width, work.Right - APosition.X);
  height = std::min(height, work.Bottom - APosition.Y);
  // Resizing measures the pop-up again, whose handlers may free it.
  detail::object_watch self(this);
  SetWidth(width);
  if (self.alive()) SetHeight(height);
  // The window may not accept the height asked for. At the top of the work area the bottom edge is
  // then kept in place: with Y = 0, 180 asked and 200 received, Y becomes -20 and the bottom stays
  // at 180, so that a pop-up above its owner does not grow over it.
  if (self.alive() && GetHeight() != height && APosition.Y == work.Top) APosition.Y += height - GetHeight();
}

void TkxCustomPopupWindow::Popup() { Popup(nullptr); }

// IsWindowVisible is also false when a parent window is hidden, so an owner on a hidden page opens
// no pop-up.
bool TkxCustomPopupWindow::IsOwnerControlShown() const {
  return FOwnerControl && FOwnerControl->HandleAllocated() && IsWindowVisible(FOwnerControl->GetHandle());
}

// Does nothing when the pop-up is already listed or its owner is not on the screen. For a modal
// pop-up that captures the focus, the call returns after the pop-up has closed or been freed or
// the application ends; otherwise it returns with the pop-up still open.
void TkxCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (IsVisible() || !IsOwnerControlShown()) return;
  // Must be set before the window is shown: while it is false, WMWindowPosChanging removes the
  // show flag from position changes.
  FIsPopup = true;
  // Sizing asks the handlers of what it measures (a border's width); they, OnShowing, the focus
  // change and OnShowed may free the pop-up with its owner.
  TkxObjectLink* link = kxNewObjectLink(this);
  BeforePositioning();
  InitPopup();
  AdjustSizeToChildren();
  TPoint p;
  // The size has to be settled by now, because the correction starts from the current width and
  // height and cuts them.
  if (link->Ref) ComputePopupPosition(p);
  if (link->Ref) CorrectBoundsWithDesktopWorkArea(p);
  if (!link->Ref) {
    kxFreeObjectLink(link);
    return;
  }
  {
    // The scope ends before OnShowed and the modal loop. From then on KeepsCaption protects just
    // the forms that own a shown pop-up.
    TShowFlag showing;
    // Listed before OnShowing, so that IsVisible is already true for the handlers and a nested
    // Popup call from one of them returns at its first test.
    kxPopupVisibleController()->Register(this);
    NotifyShowing();
    if (!link->Ref) {
      kxFreeObjectLink(link);
      return;
    }
    {
      // The pop-up belongs to its owner's form: showing it and giving it the focus deactivate
      // no form on the way (an OnDeactivate there could free the pop-up with its owner).
      TActivationLock lock;
      // Showing sizes the control to focus, whose resizing handler may free it.
      const detail::component_watch focused(AFocusedControl);
      SetBounds(p.X, p.Y, GetWidth(), GetHeight());
      Show();
      if (!link->Ref) {
        kxFreeObjectLink(link);
        return;
      }
      // The control may be gone while the pop-up lives on. Its pointer must be dropped before it
      // is stored and used for the focus below.
      if (!focused.alive()) AFocusedControl = nullptr;
      // Showing may have moved or resized the window. This puts it back at the computed position
      // with the size it has now.
      SetBounds(p.X, p.Y, GetWidth(), GetHeight());
      if (!link->Ref) {
        kxFreeObjectLink(link);
        return;
      }
      if (!focused.alive()) AFocusedControl = nullptr;
      // A modal loop run by a handler on the way may have closed the pop-up: it takes no focus.
      if (!GetVisible()) {
        kxFreeObjectLink(link);
        return;
      }

      // Kept for HandleRepeatPopup and Reshow, which pass it to Popup again. When the pop-up
      // captures the focus, the control chosen below replaces it.
      FFocusedControl = AFocusedControl;
      if (FCaptureFocus) {
        // The given control gets the focus if it can take it and is a tab stop; otherwise the
        // first control in tab order does, and with none the window itself, so that keys still
        // arrive at the pop-up.
        TWinControl* focus = nullptr;
        if (AFocusedControl && AFocusedControl->CanFocus() && AFocusedControl->GetTabStop())
          focus = AFocusedControl;
        else
          focus = FindNextControl(nullptr, true, true, false);
        if (!focus) focus = this;
        FFocusedControl = focus;
        focus->SetFocus();
      } else if (AFocusedControl && AFocusedControl->CanFocus() && !AFocusedControl->Focused()) {
        // A pop-up opened by code brings the focus to the control it serves, but activates no form
        // the operator is not using.
        TCustomForm* form = GetParentForm(AFocusedControl);
        if (!form || form->GetActive()) AFocusedControl->SetFocus();
      }
    }
    if (!link->Ref) {
      kxFreeObjectLink(link);
      return;
    }
    TCustomForm* form = owner_form(this);
    // A pop-up that takes no focus has no owner window to keep it in front, so it must be topmost.
    // One that captures the focus follows its owner's form, and becomes topmost by itself just
    // when there is no form.
    const bool topmost = !FCaptureFocus || !form ||
                         (form->HandleAllocated() && (GetWindowLongW(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST));
    SetWindowPos(GetHandle(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  // A result left over from the last showing would make the loop below close the pop-up at once.
  SetModalResult(mrNone);
  NotifyShowed();
  if (!link->Ref || !FCaptureFocus || !FModalMode) {
    kxFreeObjectLink(link);
    return;
  }
  // Unlike a modal form, this loop disables no other window: a click elsewhere still arrives, the
  // mouse hook closes the pop-up, and the hidden window ends the loop. The link is tested first
  // because the handle is read from the object.
  while (link->Ref && IsWindowVisible(GetHandle()) && !Application->GetTerminated()) {
    MSG msg;
    // Alt, Alt+Enter and Alt+Space would open the owner form's system menu.
    while (PeekMessageW(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
           (msg.wParam == VK_RETURN || msg.wParam == VK_MENU || msg.wParam == VK_SPACE))
      PeekMessageW(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
    // A result other than mrNone asks for the close. When CloseQuery refuses, the result is reset,
    // or each further pass would ask again.
    if (GetModalResult() != mrNone) {
      try {
        // OnCloseQuery may free the pop-up with its owner.
        const bool canClose = CloseQuery();
        if (link->Ref && canClose)
          ModalCloseUp();
        else if (link->Ref)
          SetModalResult(mrNone);
      } catch (...) {
        // A close that raised (a value refused on posting) leaves the pop-up open and working.
        if (link->Ref) SetModalResult(mrNone);
        Application->HandleException(link->Ref ? this : nullptr);
      }
      // Leaves before HandleMessage, which may wait for another message although the pop-up has
      // gone.
      if (!link->Ref || !IsWindowVisible(GetHandle())) break;
    }
    Application->HandleMessage();
  }
  kxFreeObjectLink(link);
}

// OnClosing and OnClosed may free the pop-up, or show it again: the close ends there.
void TkxCustomPopupWindow::CloseUp() {
  FIsPopup = false;
  if (!IsVisible()) return;
  {
    detail::object_watch life(this);
    TActivationLock lock;
    // Leaving the list first makes IsVisible false for the closing handlers, so a nested CloseUp
    // returns at once. If IsVisible is true after NotifyClosing, a handler has shown the pop-up
    // again, and this close must not hide it.
    kxPopupVisibleController()->UnRegister(this);
    NotifyClosing();
    if (!life.alive() || IsVisible()) return;
    // Hides the window itself; Hide then brings the form's own visible state into line. Hiding
    // sends messages at once, hence the test of the watch between the two.
    if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
    if (!life.alive()) return;
    Hide();
    NotifyClosed();
    if (!life.alive()) return;
    // A capture left with the hidden window, or with one related to it, would go on taking the
    // mouse input.
    const HWND capture = GetCapture();
    if (HandleAllocated() && capture && (capture == GetHandle() || kxIsRelatedWindow(GetHandle(), capture)))
      ReleaseCapture();
  }
  // KeepsCaption has held the caption of the owner's form active while the pop-up was listed. When
  // the last pop-up has closed and the form is not the active one, its caption is told to turn
  // inactive now; with another pop-up still open this is left to that one's close.
  if (kxPopupVisibleController()->IsAnyVisible()) return;
  TCustomForm* form = owner_form(this);
  if (form && form->HandleAllocated() && !kxIsMdiFrameForm(form) && !form->GetActive())
    SendMessageW(form->GetHandle(), WM_NCACTIVATE, FALSE, 0);
}

void TkxCustomPopupWindow::ClosePopup() {
  if (HandleAllocated()) PostMessageW(GetHandle(), kxClosePopupMessage, 0, 0);
}

void TkxCustomPopupWindow::HandleClosePopup(TMessage&) {
  // The owner is refocused below: entering and leaving in between would only flicker.
  // The closing handlers may free the pop-up: then neither its lock nor its owner is touched.
  struct TLock {
    TkxCustomPopupWindow* Popup;
    detail::object_watch Alive;
    explicit TLock(TkxCustomPopupWindow* APopup) : Popup(APopup), Alive(APopup) {
      MessagesControllerInstance()->LockMessages({CM_ENTER, CM_EXIT});
      // With this lock Deactivate returns before it closes the shown pop-ups, so the activation
      // change caused by hiding this window does not start a second round of closing.
      Popup->LockDeactivate(true);
    }
    ~TLock() {
      if (Alive.alive()) Popup->LockDeactivate(false);
      // This lock belongs to the messages controller and not to the pop-up, so it is released even
      // when the pop-up has been freed.
      MessagesControllerInstance()->UnlockMessages({CM_ENTER, CM_EXIT});
    }
  };
  detail::object_watch self(this);
  {
    TLock lock(this);
    CloseUp();
  }
  if (self.alive() && FOwnerControl && FOwnerControl->HandleAllocated())
    SendMessageW(FOwnerControl->GetHandle(), WM_SETFOCUS, 0, 0);
}

void TkxCustomPopupWindow::HandleRepeatPopup(TMessage&) { Popup(FFocusedControl); }

// A shortcut the pop-up does not know is offered to the owner's form, so that the form's menu keys
// keep working. The test against this prevents endless recursion when the owner control lies on
// the pop-up itself.
bool TkxCustomPopupWindow::IsShortCut(TWMKey& AMessage) {
  if (inherited::IsShortCut(AMessage)) return true;
  TCustomForm* form = owner_form(this);
  return form && form != this && form->IsShortCut(AMessage);
}

bool TkxCustomPopupWindow::SetFocusedControl(TWinControl* AControl) {
  TActivationLock lock;
  return inherited::SetFocusedControl(AControl);
}

// CreateParams reads FCaptureFocus and FIsTopMost when the window is made, so a changed setting
// needs a new window. A shown pop-up is then closed and opened again, with the control that was to
// have the focus.
void TkxCustomPopupWindow::Reshow() {
  if (HandleAllocated()) kxRecreateWnd(this);
  if (!IsVisible()) return;
  CloseUp();
  Popup(FFocusedControl);
}

void TkxCustomPopupWindow::SetCaptureFocus(bool AValue) {
  if (FCaptureFocus == AValue) return;
  FCaptureFocus = AValue;
  Reshow();
}

void TkxCustomPopupWindow::SetIsTopMost(bool AValue) {
  if (FIsTopMost == AValue) return;
  FIsTopMost = AValue;
  Reshow();
}

// OnDeactivate and the pop-ups' closing handlers may free this pop-up.
void TkxCustomPopupWindow::Deactivate() {
  detail::object_watch self(this);
  TForm::Deactivate();
  if (!self.alive()) return;
  FDeactivation = false;
  // Set while the pop-up is being closed on purpose, by HandleClosePopup or the mouse hook; their
  // own close does the work.
  if (FDeactivateLockCount > 0) return;
  TkxPopupVisibleController* controller = kxPopupVisibleController();
  // The walk goes from the newest pop-up to the oldest and stops at the one that has become
  // active. With A, B and C opened in this order and A now active, C and B close and A stays.
  const HWND active = GetActiveWindow();
  for (int i = controller->GetCount() - 1; i >= 0; --i) {
    // One close may take several pop-ups off the list through its handlers, so the index is
    // checked against the present count before use.
    if (i >= controller->GetCount()) continue;
    TkxCustomPopupWindow* popup = controller->GetItem(i);
    if (popup->HandleAllocated() && popup->GetHandle() == active) return;
    // A disabled window is passed over: that is its state while a modal dialog runs above it, and
    // the pop-up should still be there afterwards.
    if (popup->HandleAllocated() && IsWindowEnabled(popup->GetHandle()) && !popup->IsDeactivateLocked())
      popup->CloseUp();
    if (!self.alive()) return;
  }
  if (IsVisible()) CloseUp();
}

// The content's drawing handlers may free the pop-up with its owner.
void TkxCustomPopupWindow::Paint() {
  detail::component_watch self(this);
  FViewInfo->Paint(GetkxCanvas());
  if (self.alive()) DrawFrame();
}

// The incoming rectangle is dropped: child controls are aligned within the area the view info has
// worked out.
void TkxCustomPopupWindow::AdjustClientRect(TRect& ARect) { ARect = FViewInfo->ClientRect; }

void TkxCustomPopupWindow::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  TCustomForm* form = owner_form(this);
  // With WS_POPUP the parent handle names the owner window, so Windows keeps the pop-up above the
  // owner's form. The other kind begins as a plain child window, which CreateWnd then moves to the
  // desktop.
  if (FCaptureFocus) {
    if (form) AParams.WndParent = form->GetHandle();
    AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP;
    if (FIsTopMost && (!form || (GetWindowLongW(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST)))
      AParams.ExStyle |= WS_EX_TOPMOST;
  } else {
    AParams.Style = WS_CHILD;
    AParams.ExStyle |= WS_EX_TOOLWINDOW;
    // Windows refuses to create a child-style window without a parent, so the message window
    // serves as one until CreateWnd runs.
    if (!AParams.WndParent) AParams.WndParent = MessageWindowInstance()->GetHandle();
  }
  AParams.Style |= WS_CLIPCHILDREN;
}

void TkxCustomPopupWindow::CreateHandle() {
  TkxPopupVisibleController* controller = kxPopupVisibleController();
  // The pop-up is listed while its window is being made, so that KeepsCaption covers its owner's
  // form during that time. If it was listed before, the entry belongs to Popup and must stay.
  const bool registering = !controller->IsVisible(this);
  if (registering) controller->Register(this);
  // The new window is sized, and the handlers asked there may close the pop-up (which leaves the
  // list) or free it (which leaves it too).
  detail::object_watch self(this);
  // Removes just the entry added by this call. All three tests are needed, since UnRegister
  // asserts when the item is missing and a freed pop-up has already left the list.
  const auto unregister = [&] {
    if (registering && self.alive() && controller->IsVisible(this)) controller->UnRegister(this);
  };
  try {
    inherited::CreateHandle();
  } catch (...) {
    unregister();
    throw;
  }
  unregister();
}

void TkxCustomPopupWindow::CreateWnd() {
  // The new window's sizing raises handlers that may free the pop-up.
  detail::object_watch self(this);
  inherited::CreateWnd();
  // Under the desktop the window is no longer clipped to the parent it was created in. It keeps
  // its child style, and Windows does not activate child windows, so the owner's form stays
  // active.
  if (self.alive() && !FCaptureFocus && HandleAllocated()) ::SetParent(GetHandle(), nullptr);
}

void TkxCustomPopupWindow::WMWindowPosChanging(TWMWindowPosChanging& AMessage) {
  // Keeps other position changes, such as those made while the form is being set up, from showing
  // the window outside Popup.
  if (!FIsPopup && AMessage.WindowPos) AMessage.WindowPos->flags &= ~SWP_SHOWWINDOW;
  DispatchInherited(StaticClass(), reinterpret_cast<TMessage&>(AMessage));
}

void TkxCustomPopupWindow::WMEraseBkgnd(TMessage& AMessage) {
  if (ErasesBackground())
    DispatchInherited(StaticClass(), AMessage);
  else
    AMessage.Result = 1;
}

void TkxCustomPopupWindow::WMActivateApp(TMessage&) {}

void TkxCustomPopupWindow::WMKeyDown(TWMKey& AMessage) {
  // During a drag Escape gives up the mouse capture and leaves the pop-up open. Clearing the key
  // code marks the key as handled, so a second Escape is needed to reach the inherited handling.
  if (AMessage.CharCode == VK_ESCAPE && IsVisible() && HasCapture()) {
    ReleaseCapture();
    AMessage.CharCode = 0;
    return;
  }
  DispatchInherited(StaticClass(), reinterpret_cast<TMessage&>(AMessage));
}

void TkxCustomPopupWindow::CMMouseEnter(TMessage& AMessage) {
  // The parameter carries the child control concerned; zero means that the pop-up itself was
  // entered.
  auto* control = reinterpret_cast<TControl*>(AMessage.LParam);
  NotifyMouseEnter(control ? control : this);
}

void TkxCustomPopupWindow::CMMouseLeave(TMessage& AMessage) {
  auto* control = reinterpret_cast<TControl*>(AMessage.LParam);
  NotifyMouseLeave(control ? control : this);
}

void TkxCustomPopupWindow::CMFocusChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // Concerns a window already hidden: if the focus has fallen back to the form's own window
  // instead of a control, it is handed to the owner control.
  if (!FCaptureFocus || !FOwnerControl || !HandleAllocated() || IsWindowVisible(GetHandle())) return;
  TCustomForm* form = owner_form(this);
  if (form && form->HandleAllocated() && GetFocus() == form->GetHandle() && FOwnerControl->CanFocus())
    FOwnerControl->SetFocus();
}

// --- the hooks -----------------------------------------------------------------------------------

// A closing pop-up may show itself again from its events: a walk that restarts after each close
// passes every pop-up once, so that it ends.
struct TkxPopupHooks {
  using TPopup = TkxCustomPopupWindow;

  // Null when nothing is listed. Walks that go on after a close ask again, because the list may
  // have emptied. Destroy, Close, ShowWindow and KeepsCaption begin without a test, as WndProc
  // returns earlier when nothing is shown.
  static TkxPopupVisibleController* Shown() {
    return visible_controller && visible_controller->IsAnyVisible() ? visible_controller : nullptr;
  }
  // The pointers are compared and not followed, since a pop-up passed earlier may have been freed.
  static bool Passed(const std::vector<TPopup*>& APassed, TPopup* APopup) {
    return std::find(APassed.begin(), APassed.end(), APopup) != APassed.end();
  }
  static bool OwnerAlive(TPopup* APopup) { return is_alive(APopup->FOwnerControl); }
  static void FocusChanged(TWinControl* AControl) {
    if (auto* container = dynamic_cast<TkxContainer*>(AControl)) container->NotifyFocusChanged();
  }

  static void ActivateApp() {
    std::vector<TPopup*> passed;
    for (int i = 0; Shown() && i < Shown()->GetCount(); ++i) {
      TPopup* popup = Shown()->GetItem(i);
      if (Passed(passed, popup)) continue;
      passed.push_back(popup);
      TCustomForm* form = owner_form(popup);
      // Posted and not sent, so that it arrives after this walk, when the closed pop-ups no longer
      // make KeepsCaption hold the message back.
      if (form && form->HandleAllocated()) PostMessageW(form->GetHandle(), WM_NCACTIVATE, FALSE, 0);
      if (popup->FCaptureFocus && popup->GetActive()) continue;
      if (!popup->HandleAllocated() || !IsWindowEnabled(popup->GetHandle())) continue;
      // The closing handlers may free the pop-up and its owner.
      TWinControl* owner = popup->FOwnerControl;
      detail::component_watch ownerWatch(owner);
      popup->CloseUp();
      if (ownerWatch.alive()) FocusChanged(owner);
      // The loop's increment turns this into 0. With A and B listed, closing A moves B to index 0,
      // and going on at 1 would miss it.
      i = -1;
    }
  }

  static void Destroy(HWND AWnd) {
    TkxPopupVisibleController* shown = Shown();
    for (int i = 0; i < shown->GetCount(); ++i) {
      TPopup* popup = shown->GetItem(i);
      if (!is_alive(popup) || !popup->HandleAllocated() || popup->GetHandle() != AWnd) continue;
      // A window re-created for new parameters leaves the pop-up as it is.
      if (popup->GetControlState().Contains(csRecreating)) return;
      detail::object_watch alive(popup);
      popup->Close();
      // The form's close only hides it: the pop-up closes up too, or it would stay listed as shown
      // with no window, and its owner's form would keep its active caption for good.
      if (alive.alive() && is_alive(popup) && popup->IsVisible() && !popup->GetVisible()) popup->CloseUp();
      // The application ends for a pop-up with this flag once it has really closed; one that
      // stayed open, was shown again or is being destroyed ends the walk here.
      if (!alive.alive() || popup->IsVisible() || !is_alive(popup) || !popup->FTerminateOnDestroy) return;
      Application->Terminate();
      return;
    }
  }

  static void Close(HWND AWnd) {
    TkxPopupVisibleController* shown = Shown();
    for (int i = 0; i < shown->GetCount(); ++i) {
      TPopup* popup = shown->GetItem(i);
      if (!is_alive(popup)) continue;
      if (popup->HandleAllocated() && popup->GetHandle() == AWnd) {
        HWND ancestor = nullptr;
        // Fetched before the close, whose handlers may free the owner. The same WM_CLOSE then goes
        // on to the window around the owner, so that closing a pop-up that holds the focus also
        // asks that window to close.
        if (popup->FCaptureFocus && OwnerAlive(popup) && popup->FOwnerControl->HandleAllocated())
          ancestor = kxGetFirstNonChildWindow(popup->FOwnerControl->GetHandle());
        detail::object_watch alive(popup);
        if (popup->CloseQuery() && alive.alive()) popup->CloseUp();
        // A pop-up that a closing handler freed with its editor has closed too: the window closes on.
        if ((!alive.alive() || !popup->IsVisible()) && ancestor && IsWindow(ancestor))
          SendMessageW(ancestor, WM_CLOSE, 0, 0);
        return;
      }
      // A pop-up without the focus closes along with its owner's form. If the closing window is
      // not that form, the walk ends here.
      if (!popup->FCaptureFocus && OwnerAlive(popup)) {
        TCustomForm* form = owner_form(popup);
        if (form && form->HandleAllocated() && form->GetHandle() != AWnd) return;
        popup->CloseUp();
        return;
      }
    }
  }

  static void ShowWindow(HWND AWnd) {
    TkxPopupVisibleController* shown = Shown();
    for (int i = 0; i < shown->GetCount(); ++i) {
      TPopup* popup = shown->GetItem(i);
      if (!is_alive(popup) || !OwnerAlive(popup) || !popup->FOwnerControl->HandleAllocated() ||
          !popup->HandleAllocated() || !kxIsRelatedWindow(AWnd, popup->GetHandle()))
        continue;
      // AWnd is being hidden and this pop-up depends on it, so it closes together with those
      // opened after it, newest first. With A, B and C listed and B depending on AWnd, C and B
      // close and A stays. A pop-up's own hiding does not come here for itself, because a window
      // is not related to itself.
      for (int j = shown->GetCount() - 1; j >= i && Shown(); --j)
        if (j < Shown()->GetCount()) Shown()->GetItem(j)->CloseUp();
      return;
    }
  }

  static void WindowPosChanged(HWND AWnd) {
    std::vector<TPopup*> passed;
    for (int i = 0; Shown() && i < Shown()->GetCount(); ++i) {
      TPopup* popup = Shown()->GetItem(i);
      if (Passed(passed, popup) || !popup->HandleAllocated() || !OwnerAlive(popup) ||
          !popup->FOwnerControl->HandleAllocated() || popup->FOwnerControl->GetHandle() != AWnd)
        continue;
      passed.push_back(popup);
      // An owner that was merely moved or resized leaves its pop-up open; one that is no longer
      // visible closes it.
      if (IsWindowVisible(AWnd)) continue;
      popup->CloseUp();
      i = -1;
    }
  }

  static bool KeepsCaption(HWND AWnd) {
    if (popup_showing) return true;
    TkxPopupVisibleController* shown = Shown();
    for (int i = 0; i < shown->GetCount(); ++i) {
      TCustomForm* form = owner_form(shown->GetItem(i));
      if (form && form->HandleAllocated() && form->GetHandle() == AWnd) return true;
    }
    return false;
  }

  static void WndProc(int ACode, WPARAM, LPARAM lParam, LRESULT&) {
    if (ACode != HC_ACTION) return;
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
    TqxMessagesController* messages = MessagesControllerInstance();
    // Runs before the test for shown pop-ups: CloseUp still holds its activation lock after its
    // pop-up has left the list.
    if (messages) messages->BlockLockedMessage(cwp->hwnd, cwp->message);
    if (!messages || !Shown()) return;
    switch (cwp->message) {
    case WM_ACTIVATEAPP:
      if (cwp->wParam == 0) ActivateApp();
      break;
    case WM_DESTROY:
      Destroy(cwp->hwnd);
      break;
    case WM_CLOSE:
      Close(cwp->hwnd);
      break;
    case WM_SHOWWINDOW:
      if (cwp->wParam == 0) ShowWindow(cwp->hwnd);
      break;
    case WM_WINDOWPOSCHANGED:
      WindowPosChanged(cwp->hwnd);
      break;
    case WM_NCACTIVATE:
      // A zero wParam asks for an inactive caption. No new block is requested while an earlier one
      // is still pending.
      if (cwp->wParam == 0 && KeepsCaption(cwp->hwnd) && !messages->IsBlockPending()) {
        messages->BlockMessage(cwp->hwnd);
        cwp->message = WM_NULL;
      }
      break;
    default:
      break;
    }
  }

  static void GetMessage(int ACode, WPARAM wParam, LPARAM lParam, LRESULT&) {
    // A message may be peeked at several times before it is taken from the queue; it is handled
    // once, on removal.
    if (ACode != HC_ACTION || wParam != PM_REMOVE) return;
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (msg->message != WM_SYSKEYDOWN || !Shown()) return;
    TPopup* last = Shown()->GetItem(Shown()->GetCount() - 1);
    // A modal pop-up with the focus is passed over, as the loop in Popup sorts out the Alt keys
    // itself. For others the newest pop-up decides, and a key it does not accept is turned into an
    // empty message, so that it opens no menu of the form.
    if ((last->FCaptureFocus && last->FModalMode) || last->AcceptsSysKey(static_cast<WORD>(msg->wParam))) return;
    msg->message = WM_NULL;
  }

  // False discards the click.
  static bool ClickAllowed(HWND AWnd, UINT AMsg, const TPoint& P) {
    bool result = true;
    const TShiftState shift = KeyboardStateToShiftState();
    std::vector<TPopup*> passed;
    for (int i = 0; Shown() && i < Shown()->GetCount(); ++i) {
      TPopup* popup = Shown()->GetItem(i);
      // A press inside the pop-up, or inside another one opened from it, leaves it open. So does a
      // press while a pop-up that captures the focus is not the active window.
      if (Passed(passed, popup) || (popup->FCaptureFocus && !popup->GetActive()) ||
          kxWindowBelongsToControl(popup, AWnd, true))
        continue;
      TWinControl* owner = popup->FOwnerControl;
      TCustomForm* form = owner_form(popup);
      auto* formPopup = dynamic_cast<TPopup*>(form);
      if (kxIsWindowOfFormRelated(owner, AWnd) || (formPopup && !formPopup->IsVisible())) {
        passed.push_back(popup);
        const bool onOwner = kxWindowBelongsToControl(owner, AWnd, true) &&
                             (AMsg == WM_LBUTTONDOWN || AMsg == WM_LBUTTONDBLCLK) &&
                             popup->GetOwnerScreenBounds().Contains(P);
        if (onOwner && popup->HandleOwnerMouseDown(AWnd, AMsg, P, shift)) popup->FJustClosed = true;
        // Closing may free the owner, the pop-up or both, so each has a link of its own.
        TkxObjectLink* ownerLink = kxNewObjectLink(owner);
        TkxObjectLink* popupLink = kxNewObjectLink(popup);
        {
          TShowFlag showing;
          popup->LockDeactivate(true);
          try {
            if (!onOwner) result = !popup->HandleOwnerMouseDown(AWnd, AMsg, P, shift);
            popup->CloseUp();
            // If the close has freed or hidden the owner, the press aimed at it is discarded
            // instead of going to a control that is no longer there.
            if (onOwner && (!ownerLink->Ref || !is_alive(owner) || !owner->GetVisible())) result = false;
          } catch (...) {
            if (popupLink->Ref) popup->LockDeactivate(false);
            kxFreeObjectLink(ownerLink);
            kxFreeObjectLink(popupLink);
            throw;
          }
          if (popupLink->Ref) popup->LockDeactivate(false);
        }
        kxFreeObjectLink(ownerLink);
        kxFreeObjectLink(popupLink);
        i = -1;
        continue;
      }
      // Another MDI child is not related to the owner's form, so the test above misses it. A press
      // in the frame or in an MDI child closes the pop-up as well.
      if (form && kxIsMdiChildForm(form) && Application->GetMainForm() && kxIsMdiFrameForm(Application->GetMainForm())) {
        TCustomForm* frame = Application->GetMainForm();
        auto* clicked = dynamic_cast<TCustomForm*>(FindControl(kxFindRootChildWindow(AWnd)));
        if (kxWindowBelongsToControl(frame, AWnd, true) || (clicked && kxIsMdiChildForm(clicked))) {
          passed.push_back(popup);
          if (popup->HandleOwnerMouseDown(AWnd, AMsg, P, shift)) result = false;
          popup->CloseUp();
          i = -1;
        }
      }
    }
    return result;
  }

  static void Mouse(int ACode, WPARAM wParam, LPARAM lParam, LRESULT& AHookResult) {
    if (ACode != HC_ACTION || !kxIsMouseDownMessage(static_cast<UINT>(wParam)) || !Shown()) return;
    auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
    // A nonzero result from a mouse hook makes Windows drop the message, so the window under the
    // pointer does not see the press.
    if (!ClickAllowed(info->hwnd, static_cast<UINT>(wParam), TPoint(info->pt))) AHookResult = 1;
  }

  static TWinControl* FirstShownOwner() {
    return Shown() ? Shown()->GetItem(0)->FOwnerControl : nullptr;
  }
};

void detail::install_popup_hooks() {
  qxAddHookProc(htWndProc, &TkxPopupHooks::WndProc);
  qxAddHookProc(htGetMessage, &TkxPopupHooks::GetMessage);
  qxAddHookProc(htMouse, &TkxPopupHooks::Mouse);
  detail::set_shown_popup_owner_procedure(&TkxPopupHooks::FirstShownOwner);
}

// The hooks go first because they read the list, which is freed last. The pointer is null
// afterwards, so a later IsVisible answers false instead of reading freed memory.
void detail::remove_popup_hooks() {
  detail::set_shown_popup_owner_procedure(nullptr);
  qxRemoveHookProc(&TkxPopupHooks::Mouse);
  qxRemoveHookProc(&TkxPopupHooks::GetMessage);
  qxRemoveHookProc(&TkxPopupHooks::WndProc);
  FreeAndNil(visible_controller);
}
