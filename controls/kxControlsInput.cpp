// How the control base answers its window: the window procedure, mouse buttons and focus on
// click, the context menu, the wheel, keys, the framework's notifications and painting.

#include "controls/kxControls.h"
#include "controls/kxControlsDragAndDrop.h"
#include "controls/kxControlsScrollBars.h"
#include "foundation/kxClassesBases.h"
#include "foundation/kxDWMApi.h"
#include "foundation/qxCore.h"

// --- the window procedure --------------------------------------------------------------------------

// Beyond what 16 bits carry, the cursor tells the real position.
TPoint TkxControl::MessagePosition(const TMessage& AMessage) {
  // The macros below give signed 16-bit values, so a position of 40000 would arrive as -25536.
  if (HandleAllocated() && (GetWidth() > 0x8000 || GetHeight() > 0x8000))
    return ScreenToClient(Mouse->GetCursorPos());
  return {GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
}

void TkxControl::HandleWindowMessage(TMessage& AMessage) {
  detail::object_watch self(this);
  const UINT msg = AMessage.Msg;
  // At run time only automatic drag mode diverts the press; at design time the control's own hit
  // test decides.
  const auto takes_left_press = [&] {
    if (!IsDesigning()) return GetDragMode() == dmAutomatic;
    const TPoint p = MessagePosition(AMessage);
    return GetDesignHitTest(p.X, p.Y, {ssLeft});
  };
  if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && !Dragging() && takes_left_press()) {
    // Straight to the handlers: the framework would start its automatic drag on the press.
    if (!IsControlMouseMsg(AsRecord<TWMMouse>(AMessage))) {
      // The framework's window procedure is bypassed on this path, so the button flag is kept
      // here, for the length of the dispatch only. If IsControlMouseMsg reports the message as
      // taken, there is no dispatch.
      FControlState.Include(csLButtonDown);
      Dispatch(AMessage);
      if (self.alive()) FControlState.Exclude(csLButtonDown);
    }
  } else {
    // Raised before the framework handles the release and lowered in the switch below, so handlers
    // run in between can tell that a right release is going on.
    if (msg == WM_RBUTTONUP) FMouseRightButtonReleased = true;
    inherited::WndProc(AMessage);
  }
  // The notifications follow the framework's handling, whose handlers may have freed the control
  // or begun its destruction.
  if (!self.alive() || IsDestroying()) return;
  switch (msg) {
  case WM_SETFOCUS:
    NotifyFocusEnter();
    NotifyFocusChanged();
    break;
  case WM_KILLFOCUS:
    NotifyFocusLeave();
    NotifyFocusChanged();
    break;
  case WM_RBUTTONUP:
    FMouseRightButtonReleased = false;
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN: {
    const TPoint p = MessagePosition(AMessage);
    AfterMouseDownMessage(msg == WM_LBUTTONDOWN ? mbLeft : msg == WM_RBUTTONDOWN ? mbRight : mbMiddle, p.X, p.Y);
    break;
  }
  default:
    break;
  }
}

// --- mouse buttons ---------------------------------------------------------------------------------

void TkxControl::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  // Kept as the message gave it, before a focus change can shift X and Y.
  FMouseDownPos = {X, Y};
  detail::object_watch self(this);
  const bool doubleClick = AShift.Contains(ssDouble);
  if (FocusOnClickAllowedAt(X, Y) && !doubleClick) {
    const TRect before = GetBoundsRect();
    SetFocus();
    if (!self.alive()) return;
    TCustomForm* form = GetParentForm(this);
    // The form may already count this control as active while the window focus is elsewhere; then
    // Windows is asked directly.
    if (form && form->GetActiveControl() == this && !IsFocused()) ::SetFocus(GetHandle());
    // The focus was refused, for instance by a handler of the control losing it. The press ends
    // here: the capture is dropped and neither a drag nor MouseDown follows.
    if (!IsFocused() && !KeepCaptureWithoutFocus()) {
      SetMouseCapture(false);
      return;
    }
    if (AdjustMousePosOnFocus()) {
      // Taking the focus may have moved the control. If its left edge went from 100 to 80, an X of
      // 15 becomes 35, which is the same point on screen.
      X += before.Left - GetLeft();
      Y += before.Top - GetTop();
    }
  }
  // A loop run by a focus handler (a validation box) may have taken the release already.
  const bool leftHeld = GetKeyState(VK_LBUTTON) < 0;
  // StartDragAndDrop is asked last, so it only hears of a single left press whose button is still
  // down.
  if (AButton == mbLeft && !doubleClick && leftHeld && StartDragAndDrop({X, Y})) {
    if (GetDragAndDropObject()->GetImmediateStart())
      BeginDragAndDrop();
    else
      SetDragAndDropState(ddsStarting);
  } else {
    // Any other press, such as the right button during a drag, cancels what is still going on.
    FinishDragAndDrop(false);
  }
  if (!self.alive()) return;
  BeforeMouseDown(AButton, AShift, X, Y);
  if (!self.alive()) return;
  inherited::MouseDown(AButton, AShift, X, Y);
  if (self.alive() && MouseCapture()) FMouseButtonPressed = true;
}

void TkxControl::HandleMouseMove(TShiftState AShift, int X, int Y) {
  const TCursor defaultCursor = FDefaultCursor;
  SetCursor(CursorAt(X, Y));
  // The default is put back, so the cursor chosen for this spot does not take its place.
  FDefaultCursor = defaultCursor;
  detail::object_watch self(this);
  inherited::MouseMove(AShift, X, Y);
  if (!self.alive()) return;
  if (FDragAndDropState == ddsStarting) {
    // The release was missed, perhaps because another window received it, so the waiting drag is
    // dropped instead of starting with no button held.
    if (!AShift.Contains(ssLeft))
      FinishDragAndDrop(false);
    else if (!IsMouseInPressedArea(X, Y))
      BeginDragAndDrop();
  }
  // A separate test and not an else, so the move that begins the drag also delivers its first
  // step. Each step starts out as not accepted.
  if (self.alive() && FDragAndDropState == ddsInProcess) {
    bool accepted = false;
    DragAndDropStep({X, Y}, accepted);
  }
}

void TkxControl::HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  FMouseButtonPressed = false;
  detail::object_watch self(this);
  // Ending the operations may run handlers that free the control, so the framework's MouseUp comes
  // after it and only if the control survives.
  EndMouseOperations();
  if (self.alive()) inherited::MouseUp(AButton, AShift, X, Y);
}

// --- context menu and wheel ------------------------------------------------------------------------

void TkxControl::HandleContextPopup(TPoint AMousePos, bool& AHandled) {
  detail::object_watch self(this);
  inherited::DoContextPopup(AMousePos, AHandled);
  // Reported as handled, so the code below does not reach for the menu of a freed control.
  if (!self.alive()) AHandled = true;
  if (AHandled) return;
  // Windows sends (-1, -1) when the menu was called from the keyboard; it then opens at the
  // control's client origin.
  if (AMousePos == TPoint(-1, -1)) AMousePos = {0, 0};
  const TPoint p = ClientToScreen(AMousePos);
  AHandled = ShowPopupMenuAt(FPopupMenu, p.X, p.Y);
}

bool TkxControl::HandleMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  if (inherited::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  const int kind = GetMouseWheelScrollingKind();
  if (kind == 0) return false;
  // Only the sign of the delta counts. Kind 1 scrolls sideways, any other nonzero kind up or down.
  const TkxDirection direction =
      kind == 1 ? (AWheelDelta >= 0 ? dirLeft : dirRight) : (AWheelDelta >= 0 ? dirUp : dirDown);
  detail::object_watch self(this);
  // With the system set to 3 lines, one message makes three ScrollContent calls. Each may free the
  // control, hence the test on every round.
  for (int i = 0; i < Mouse->GetWheelScrollLines() && self.alive(); ++i) ScrollContent(direction);
  return true;
}

// --- keys ----------------------------------------------------------------------------------------

bool TkxControl::FindPopupMenuShortCut(TWMKey& AMessage) {
  if (IsDesigning()) return false;
  // The nearest menu wins. Parents that are not library controls have no menu to ask here, but the
  // walk continues past them.
  for (TControl* control = this; control; control = control->GetParent())
    if (auto* library = dynamic_cast<TkxControl*>(control))
      if (kxCheckPopupMenuShortCut(library->FPopupMenu, AMessage)) return true;
  return false;
}

void TkxControl::CNKeyDown(TWMKey& AMessage) {
  if (FindPopupMenuShortCut(AMessage)) {
    AMessage.Result = 1;
  } else if (FDragAndDropState != ddsNone) {
    FinishDragAndDrop(false);
    AMessage.Result = 1;
  } else {
    DispatchInherited(StaticClass(), AMessage);
  }
}

void TkxControl::CNSysKeyDown(TWMKey& AMessage) {
  // Unlike a plain key, a system key leaves a running drag alone.
  if (FindPopupMenuShortCut(AMessage))
    AMessage.Result = 1;
  else
    DispatchInherited(StaticClass(), AMessage);
}

void TkxControl::WMGetDlgCode(TMessage& AMessage) {
  LRESULT result = 0;
  if (FKeys.Contains(kAll)) result |= DLGC_WANTALLKEYS;
  if (FKeys.Contains(kArrows)) result |= DLGC_WANTARROWS;
  if (FKeys.Contains(kChars)) result |= DLGC_WANTCHARS;
  // With Ctrl held, Tab is not claimed, which leaves Ctrl+Tab to the surrounding dialog or pages.
  if (FKeys.Contains(kTab) && !kxIsCtrlPressed()) result |= DLGC_WANTTAB;
  AMessage.Result = result;
}

// --- notifications -------------------------------------------------------------------------------

void TkxControl::WMCancelMode(TMessage& AMessage) {
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) FinishDragAndDrop(false);
  // Needed even after a drag was finished: FinishDragAndDrop suppresses the cancelling that a
  // return to ddsNone would otherwise bring, and with no drag it cancels nothing.
  if (self.alive()) CancelMouseOperation();
}

void TkxControl::WMSetCursor(TWMSetCursor& AMessage) {
  if (IsDesigning() && FDragAndDropState == ddsNone) {
    const TPoint p = ScreenToClient(Mouse->GetCursorPos());
    // Where the control accepts design-time clicks it shows its own cursor; the result of 1 stops
    // further processing, which would replace it.
    if (GetDesignHitTest(p.X, p.Y, {ssLeft})) {
      if (Screen) ::SetCursor(Screen->GetCursors(CursorAt(p.X, p.Y)));
      AMessage.Result = 1;
      return;
    }
  }
  DispatchInherited(StaticClass(), AMessage);
}

void TkxControl::WMNCCalcSize(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // Posted and not sent, so the scroll bars are sized after the size calculation now under way has
  // returned.
  if (HandleAllocated()) PostMessageW(GetHandle(), kxUpdateScrollBarsSizesMessage, 0, 0);
}

void TkxControl::CMVisibleChanged(TMessage& AMessage) {
  // Showing makes the window and hiding takes the focus: handlers of both may free the control.
  detail::component_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) NotifyVisibleChanged();
}

void TkxControl::CMColorChanged(TMessage& AMessage) {
  // The control reacts before the inherited handling passes the change on, the reverse of the
  // order for font and text.
  NotifyColorChanged();
  DispatchInherited(StaticClass(), AMessage);
}

void TkxControl::CMFontChanged(TMessage& AMessage) {
  // The children take the font, and a handler of their resizing may free this control.
  detail::component_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) NotifyFontChanged();
}

void TkxControl::CMCursorChanged(TMessage& AMessage) {
  RememberCursor();
  DispatchInherited(StaticClass(), AMessage);
}

void TkxControl::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  NotifyTextChanged();
}

void TkxControl::CMMouseEnter(TCMMouseEnterLeave& AMessage) {
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  // A null Control means the mouse entered this control itself, not one of its children.
  if (self.alive()) NotifyMouseEnter(AMessage.Control ? AMessage.Control : this);
}

void TkxControl::CMMouseLeave(TCMMouseEnterLeave& AMessage) {
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) NotifyMouseLeave(AMessage.Control ? AMessage.Control : this);
}

void TkxControl::CMDesignHitTest(TCMDesignHitTest& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // A nonzero answer from the inherited handling stands; the control's own test is asked only when
  // there is none.
  if (AMessage.Result == 0)
    AMessage.Result = GetDesignHitTest(AMessage.XPos, AMessage.YPos, KeysToShiftState(WORD(AMessage.Keys)));
}

void TkxControl::CMInvalidate(TMessage& AMessage) {
  // No window is created just to be invalidated, and a control being destroyed asks for no
  // repaint.
  if (HandleAllocated() && !IsDestroying()) kxInvalidateControlArea(this, AMessage.WParam == 0, RedrawOnResizeNeeded());
}

// --- painting ------------------------------------------------------------------------------------

void TkxControl::WMEraseBkgnd(TWMEraseBkgnd& AMessage) {
  const bool buffered = kxIsBufferedEraseMessage(reinterpret_cast<TMessage&>(AMessage));
  if (!buffered && !ErasesBackground()) {
    // Zero tells Windows the background is still to be erased.
    AMessage.Result = 0;
    return;
  }
  // In a double-buffered control an ordinary erase paints nothing yet still reports success, which
  // avoids flicker; the background is drawn when the buffered erase arrives.
  if (buffered || !GetDoubleBuffered()) {
    // The device context belongs to the sender, so whatever EraseBackground selects or clips is
    // undone afterwards.
    const int saved = SaveDC(AMessage.DC);
    EraseBackground(AMessage.DC);
    RestoreDC(AMessage.DC, saved);
  }
  AMessage.Result = 1;
}

void TkxControl::WMPaint(TWMPaint& AMessage) {
  // A device context in the message is already the place to paint, so such a call never enters the
  // buffered paths below.
  if (AMessage.DC || (!GetDoubleBuffered() && !qxPlatformWin7)) {
    // A drag that ended over a control its handler freed told it no leave: only a drag going on counts.
    TDragObject* drag = kxDragObject == DragObject() ? kxDragObject : nullptr;
    // The drag image is taken off the screen while the control paints under it and put back
    // afterwards, so the two do not overwrite each other.
    if (drag) drag->HideDragImage();
    // Child controls or custom painting need PaintHandler; a control with neither goes through the
    // inherited handling.
    if (FControlState.Contains(csCustomPaint) || GetControlCount() > 0)
      PaintHandler(AMessage);
    else
      DispatchInherited(StaticClass(), AMessage);
    if (drag) drag->ShowDragImage();
  } else if (DwmCompositionActive() && AllowBufferedPaint()) {
    kxPaintUpdateBuffered(GetHandle(), KeepBufferedPaintAlpha());
  } else if (UseInheritedPaintBuffering()) {
    DispatchInherited(StaticClass(), AMessage);
  } else {
    PaintThroughMemoryDC(this);
  }
}

// A handler of the painting may free the control, and its canvas with it.
void TkxControl::PaintWindow(HDC ADC) {
  // A canvas that already has a handle is in use by an outer painting, whose state must be the
  // same when this one returns, even after an exception.
  const bool saveState = FCanvas->HandleAllocated();
  if (saveState) FCanvas->SaveState();
  detail::object_watch self(this);
  try {
    inherited::PaintWindow(ADC);
  } catch (...) {
    if (saveState && self.alive()) FCanvas->RestoreState();
    throw;
  }
  if (saveState && self.alive()) FCanvas->RestoreState();
}

void TkxControl::Paint() {
  auto* provider = dynamic_cast<IkxBackgroundProvider*>(this);
  TkxBitmap* bitmap = provider ? provider->GetBackgroundBitmap() : nullptr;
  // With a background bitmap only the background is drawn here; DrawControl is not called.
  if (!bitmap) {
    DrawControl();
    return;
  }
  TkxCanvas* canvas = GetActiveCanvas();
  TWinControl* owner = provider->GetBackgroundControl();
  if (owner == this) {
    canvas->GetCanvas()->StretchDraw(TRect(0, 0, GetWidth(), GetHeight()), bitmap);
  } else {
    // The bitmap covers the owner, so the part lying under this control is copied. A control whose
    // client area starts at (30, 20) in the owner copies from (30, 20) in the bitmap to its own
    // (0, 0).
    const TPoint origin = owner ? owner->ScreenToClient(ClientToScreen({0, 0})) : TPoint(0, 0);
    BitBlt(canvas->GetHandle(), 0, 0, GetWidth(), GetHeight(), bitmap->GetCanvas()->GetHandle(), origin.X, origin.Y,
           SRCCOPY);
  }
}
