// The mouse: button, move and wheel messages into events, clicks, mouse capture by windowless
// controls, context pop-ups, and entering and leaving controls.

#include <cstdlib>

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"

namespace {

// The windowless control that holds the mouse (its parent's window has the capture).
TControl* capture_control = nullptr;

bool is_invalid_point(TPoint P) { return P.X == -1 && P.Y == -1; }

// Whether a loop run while a press was handled (a dialog shown as the focus moved) took the
// release of the button held before: the press is over then, and the window lets go of the mouse
// it took for it, since no release will come to end that.
bool release_taken_meanwhile(TControl* AControl, bool AHeldBefore) {
  if (!AHeldBefore || GetKeyState(VK_LBUTTON) < 0) return false;
  auto* window = dynamic_cast<TWinControl*>(AControl);
  if (window && window->HandleAllocated() && ::GetCapture() == window->GetHandle()) ReleaseCapture();
  return true;
}

} // namespace

namespace detail {
popup_menu_hooks& popup_menu_services() {
  static popup_menu_hooks hooks;
  return hooks;
}
} // namespace detail

// --- the window procedures -------------------------------------------------------------------------

void TControl::WndProc(TMessage& AMessage) {
  UINT msg = AMessage.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
    // A control that takes no double clicks sees the second press as a press.
    if (!FControlStyle.Contains(csDoubleClicks) &&
        (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)) {
      msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
      AMessage.Msg = msg;
    }
    if (msg == WM_MOUSEMOVE) {
      // Leaving the previous control tells its handlers, which may free this one.
      detail::component_watch self(this);
      if (Application) Application->HintMouseMessage(this, AMessage);
      if (!self.alive()) return;
    } else if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic &&
               !GetComponentState().Contains(csDesigning)) {
      BeginAutoDrag();
      return;
    }
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
      FControlState.Include(csLButtonDown);
    else if (msg == WM_LBUTTONUP)
      FControlState.Exclude(csLButtonDown);
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST && IsDragging()) {
    if (msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE) CancelDrag();
    return;
  }
  if (msg != WM_SETTEXT && msg != CM_VISIBLECHANGED) {
    Dispatch(AMessage);
    return;
  }
  // The site a client is docked in hears of its new text and visibility, unless the change's
  // handlers (an edit's OnChange) freed the control.
  detail::component_watch self(this);
  Dispatch(AMessage);
  if (self.alive() && FHostDockSite) SendDockNotification(msg, AMessage.WParam, AMessage.LParam);
}

void TWinControl::WndProc(TMessage& AMessage) {
  UINT msg = AMessage.Msg;
  if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST && msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL) {
    if (IsControlMouseMsg(AsRecord<TWMMouse>(AMessage))) return;
  } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST && IsDragging()) {
    if (msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE) CancelDrag();
    return;
  } else if (msg == WM_CANCELMODE) {
    if (FHandle && ::GetCapture() == FHandle && capture_control && capture_control->FParent == this)
      capture_control->Perform(WM_CANCELMODE);
  }
  TControl::WndProc(AMessage);
}

// A windowless child under the mouse (or the one holding the mouse) gets the message in its own
// coordinates instead of this window.
bool TWinControl::IsControlMouseMsg(TWMMouse& AMessage) {
  TControl* control = nullptr;
  if (capture_control && capture_control->FParent == this && ::GetCapture() == FHandle) {
    control = capture_control;
  } else {
    control = ControlAtPos(TPoint(AMessage.XPos, AMessage.YPos), false);
  }
  if (!control) return false;
  TPoint local(AMessage.XPos - control->FLeft, AMessage.YPos - control->FTop);
  TMessage forwarded{AMessage.Msg, AMessage.Keys, MAKELPARAM(WORD(local.X), WORD(local.Y)), 0};
  control->GetWindowProc()(forwarded);
  AMessage.Result = forwarded.Result;
  // What the control left unanswered gets the window's default handling (the context menu of a
  // right-button release among it).
  if (AMessage.Result == 0 && FHandle)
    DefWindowProcW(FHandle, AMessage.Msg, AMessage.Keys, AMessage.LParamValue);
  return true;
}

// --- capture ---------------------------------------------------------------------------------------

bool TControl::MouseCapture() const {
  if (auto* self = dynamic_cast<const TWinControl*>(this))
    return self->FHandle && ::GetCapture() == self->FHandle;
  return capture_control == this && FParent && FParent->FHandle && ::GetCapture() == FParent->FHandle;
}

void TControl::SetMouseCapture(bool AValue) {
  if (MouseCapture() == AValue) return;
  if (auto* self = dynamic_cast<TWinControl*>(this)) {
    if (AValue)
      ::SetCapture(self->GetHandle());
    else
      ReleaseCapture();
    return;
  }
  if (AValue) {
    if (!FParent || !FParent->FHandle) return;
    capture_control = this;
    ::SetCapture(FParent->FHandle);
  } else {
    capture_control = nullptr;
    ReleaseCapture();
  }
}

// --- buttons ---------------------------------------------------------------------------------------

void TControl::DoMouseDown(TWMMouse& AMessage, TMouseButton AButton, TShiftState AShift) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  int x = AMessage.XPos, y = AMessage.YPos;
  // Beyond what 16 bits carry, the cursor tells the real position.
  if (FWidth > 32768 || FHeight > 32768) {
    TPoint p = ScreenToClient(Mouse->GetCursorPos());
    x = p.X;
    y = p.Y;
  }
  MouseDown(AButton, KeysToShiftState(static_cast<WORD>(AMessage.Keys)) + AShift, x, y);
}

void TControl::DoMouseUp(TWMMouse& AMessage, TMouseButton AButton) {
  if (FControlStyle.Contains(csNoStdEvents)) return;
  MouseUp(AButton, KeysToShiftState(static_cast<WORD>(AMessage.Keys)), AMessage.XPos, AMessage.YPos);
}

void TControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, AButton, AShift, X, Y);
}

void TControl::MouseMove(TShiftState AShift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, AShift, X, Y);
}

void TControl::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, AButton, AShift, X, Y);
}

// Cancelling modes and the window's default handling (which may move the focus) run handlers that
// may free the control.
void TControl::WMLButtonDown(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  const bool held = GetKeyState(VK_LBUTTON) < 0;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  if (!release_taken_meanwhile(this, held)) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  }
  DoMouseDown(AMessage, mbLeft, {});
}

void TControl::WMRButtonDown(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  DoMouseDown(AMessage, mbRight, {});
}

void TControl::WMMButtonDown(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  DoMouseDown(AMessage, mbMiddle, {});
}

void TControl::WMLButtonDblClk(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  const bool held = GetKeyState(VK_LBUTTON) < 0;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  if (!release_taken_meanwhile(this, held) && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (FControlStyle.Contains(csClickEvents)) DblClick();
  if (self.alive()) DoMouseDown(AMessage, mbLeft, {ssDouble});
}

void TControl::WMRButtonDblClk(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  DoMouseDown(AMessage, mbRight, {ssDouble});
}

void TControl::WMMButtonDblClk(TWMMouse& AMessage) {
  detail::component_watch self(this);
  SendCancelMode(this);
  if (!self.alive()) return;
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  DoMouseDown(AMessage, mbMiddle, {ssDouble});
}

void TControl::WMLButtonUp(TWMMouse& AMessage) {
  detail::component_watch self(this);
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive()) return;
  if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
  if (FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    if (PtInRect(GetClientRect(), TPoint(AMessage.XPos, AMessage.YPos))) Click();
  }
  if (self.alive()) DoMouseUp(AMessage, mbLeft);
}

// The window system's default handling of the release asks for the context menu.
void TControl::WMRButtonUp(TWMMouse& AMessage) {
  detail::component_watch self(this);
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (self.alive()) DoMouseUp(AMessage, mbRight);
}

void TControl::WMMButtonUp(TWMMouse& AMessage) {
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  DoMouseUp(AMessage, mbMiddle);
}

// The default handling may draw the control anew, and its paint handlers may free it.
void TControl::WMMouseMove(TWMMouse& AMessage) {
  detail::component_watch self(this);
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
  if (!self.alive() || FControlStyle.Contains(csNoStdEvents)) return;
  MouseMove(KeysToShiftState(static_cast<WORD>(AMessage.Keys)), AMessage.XPos, AMessage.YPos);
}

// --- wheel -------------------------------------------------------------------------------------------

void TControl::WMMouseWheel(TWMMouseWheel& AMessage) {
  if (TCustomForm* form = GetParentForm(this)) {
    form->MouseWheelHandler(reinterpret_cast<TMessage&>(AMessage));
    if (AMessage.Result != 0) return;
  }
  TShiftState shift = KeysToShiftState(static_cast<WORD>(AMessage.Keys));
  TCMMouseWheel wheel{};
  wheel.Msg = CM_MOUSEWHEEL;
  wheel.ShiftStateBits = static_cast<WORD>(shift.Bits());
  wheel.WheelDelta = AMessage.WheelDelta;
  wheel.LParamValue = AMessage.LParamValue;
  detail::component_watch self(this);
  AMessage.Result = Perform(CM_MOUSEWHEEL, wheel.WParamValue, wheel.LParamValue);
  if (AMessage.Result == 0 && self.alive()) DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TControl::CMMouseWheel(TCMMouseWheel& AMessage) {
  AMessage.Result = 0;
  if (DoMouseWheel(AMessage.ShiftState(), AMessage.WheelDelta, TPoint(AMessage.XPos, AMessage.YPos)))
    AMessage.Result = 1;
  else if (FParent)
    AMessage.Result = FParent->Perform(CM_MOUSEWHEEL, AMessage.WParamValue, AMessage.LParamValue);
}

void TWinControl::CMMouseWheel(TCMMouseWheel& AMessage) { TControl::CMMouseWheel(AMessage); }

namespace {
thread_local int wheel_accumulator = 0;
}

// A handler that freed the control has dealt with the turn: it counts as handled, so that nobody
// goes on with the control.
bool TControl::DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  bool result = false;
  detail::component_watch self(this);
  if (FOnMouseWheel) FOnMouseWheel(this, AShift, AWheelDelta, AMousePos, result);
  if (!self.alive()) return true;
  if (result) return true;
  // Whole notches turn into wheel-up and wheel-down events; the rest waits for the next turn.
  wheel_accumulator += AWheelDelta;
  while (std::abs(wheel_accumulator) >= WHEEL_DELTA) {
    bool down = wheel_accumulator < 0;
    wheel_accumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
    result = down ? DoMouseWheelDown(AShift, AMousePos) : DoMouseWheelUp(AShift, AMousePos);
    if (!self.alive()) return true;
  }
  return result;
}

bool TControl::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  bool result = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, AShift, AMousePos, result);
  return result;
}

bool TControl::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  bool result = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, AShift, AMousePos, result);
  return result;
}

// --- context pop-up --------------------------------------------------------------------------------------

void TControl::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  if (FOnContextPopup) FOnContextPopup(this, AMousePos, AHandled);
}

void TControl::WMContextMenu(TWMContextMenu& AMessage) {
  if (AMessage.Result != 0 || GetComponentState().Contains(csDesigning)) return;
  TPoint screen(AMessage.XPos, AMessage.YPos);
  TPoint local = is_invalid_point(screen) ? TPoint(-1, -1) : ScreenToClient(screen);
  bool handled = false;
  // A handler (or the menu's own loop) that freed the control has dealt with the request.
  detail::component_watch self(this);
  DoContextPopup(local, handled);
  AMessage.Result = handled || !self.alive() ? 1 : 0;
  if (AMessage.Result != 0) return;
  TComponent* menu = GetPopupMenu();
  auto& services = detail::popup_menu_services();
  if (menu && services.Popup) {
    SendCancelMode(nullptr);
    if (is_invalid_point(screen)) screen = ClientToScreen(TPoint(0, 0));
    if (services.Popup(menu, this, screen.X, screen.Y) || !self.alive()) {
      AMessage.Result = 1;
      return;
    }
  }
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}

void TWinControl::WMContextMenu(TWMContextMenu& AMessage) {
  if (AMessage.Result != 0) return;
  TPoint screen(AMessage.XPos, AMessage.YPos);
  if (!is_invalid_point(screen)) {
    // A windowless child under the point gets the first say.
    TPoint local = ScreenToClient(screen);
    if (TControl* child = ControlAtPos(local, false)) {
      TMessage copy{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AMessage.hWnd), AMessage.LParamValue, 0};
      detail::component_watch self(this);
      child->GetWindowProc()(copy);
      if (copy.Result != 0 || !self.alive()) {
        AMessage.Result = copy.Result;
        return;
      }
    }
  }
  TControl::WMContextMenu(AMessage);
}

// --- entering and leaving ------------------------------------------------------------------------------

// The parents hear first; a handler of theirs may free this control (or its form).
void TControl::CMMouseEnter(TCMMouseEnterLeave& AMessage) {
  detail::component_watch self(this);
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, AMessage.Control ? AMessage.Control : this);
  if (!AMessage.Control && self.alive()) MouseEnter();
}

void TControl::CMMouseLeave(TCMMouseEnterLeave& AMessage) {
  detail::component_watch self(this);
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, AMessage.Control ? AMessage.Control : this);
  if (!AMessage.Control && self.alive()) MouseLeave();
}

// --- the mouse object ---------------------------------------------------------------------------------

TPoint TMouse::GetCursorPos() const {
  POINT p{0, 0};
  ::GetCursorPos(&p);
  return TPoint(p);
}

void TMouse::SetCursorPos(TPoint AValue) { ::SetCursorPos(AValue.X, AValue.Y); }

int TMouse::GetWheelScrollLines() const {
  if (FWheelScrollLines < 0) {
    UINT lines = 3;
    if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
    FWheelScrollLines = static_cast<int>(lines);
  }
  return FWheelScrollLines;
}

HWND TMouse::GetCapture() const { return ::GetCapture(); }

void TMouse::SetCapture(HWND AValue) {
  if (AValue)
    ::SetCapture(AValue);
  else
    ReleaseCapture();
}

// --- cursor --------------------------------------------------------------------------------------------

void TWinControl::WMSetCursor(TWMSetCursor& AMessage) {
  if (AMessage.CursorWnd == FHandle && AMessage.HitTest == HTCLIENT) {
    TCursor cursor = Screen ? Screen->GetCursor() : crDefault;
    if (cursor == crDefault) {
      cursor = FCursor;
      TPoint pos = ScreenToClient(Mouse->GetCursorPos());
      if (TControl* child = ControlAtPos(pos, false)) cursor = child->GetCursor();
    }
    if (cursor != crDefault && Screen && Screen->GetCursors(cursor)) {
      ::SetCursor(Screen->GetCursors(cursor));
      AMessage.Result = 1;
      return;
    }
  }
  DefaultHandler(reinterpret_cast<TMessage&>(AMessage));
}
