// How the container answers its window: keys and focus handed to the inner control, the mouse
// that hot-tracks, the caption, and the framework's notifications that reach the styles.

#include "controls/kxControlsRoutines.h"
#include "controls/kxScrollBar.h"
#include "editors/kxContainer.h"

namespace {

// The shift state of the latest press or release, shared by all containers and emptied when the
// mouse leaves one. kxContainerShiftState hands it out.
TShiftState container_shift_state;

TkxMouseButton mouse_button(TMouseButton AButton) {
  switch (AButton) {
  case mbLeft:
    return kxmbLeft;
  case mbRight:
    return kxmbRight;
  default:
    return kxmbMiddle;
  }
}

// Longer captions are not given to window creation.
constexpr std::size_t kMaxCreationCaption = 65535;

} // namespace

// --- the window procedure ------------------------------------------------------------------------

void TkxContainer::HandleWindowMessage(TMessage& AMessage) {
  // A case that breaks goes on to the inherited handling; one that returns has dealt with the
  // message.
  switch (AMessage.Msg) {
  case WM_SETFOCUS:
    if (!GetVisible()) return;
    break;
  case WM_NCCALCSIZE:
    // A region set during a refresh recalculates the frame; nothing changes there.
    if (FRefreshLockCount > 0) {
      AMessage.Result = 0;
      return;
    }
    break;
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_CHAR:
  case CN_KEYDOWN:
  case CN_KEYUP:
  case CN_CHAR:
    // The inner control's window answers keys in the container's place, and its result becomes
    // this one. An inner list box calls the container's key methods directly, not by message, so
    // the key does not circle.
    if (HasInnerControlHandle()) {
      AMessage.Result = SendMessageW(FInnerControl->GetHandle(), AMessage.Msg, AMessage.WParam, AMessage.LParam);
      return;
    }
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    // The press starts the drag and never reaches the mouse handlers below.
    if (GetDragMode() == dmAutomatic && !IsDesigning()) {
      BeginAutoDrag();
      return;
    }
    break;
  default:
    break;
  }
  inherited::HandleWindowMessage(AMessage);
}

void TkxContainer::SetupWindowParams(TCreateParams& AParams) {
  inherited::SetupWindowParams(AParams);
  // With these styles each change of size would repaint the whole window; HandleWmWindowPosChanged
  // refreshes the view instead.
  AParams.WindowClass.style &= ~UINT(CS_VREDRAW | CS_HREDRAW);
}

void TkxContainer::CreateWindowHandle(const TCreateParams& AParams) {
  if (AParams.Caption.size() <= kMaxCreationCaption) {
    inherited::CreateWindowHandle(AParams);
    return;
  }
  // The window is made without a caption, and the long text follows by WM_SETTEXT straight to the
  // default procedure. A caption of 65535 characters still goes the usual way, one of 65536 comes
  // here.
  TCreateParams params = AParams;
  params.Caption.clear();
  inherited::CreateWindowHandle(params);
  if (HandleAllocated())
    CallWindowProcW(GetDefWndProc(), GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AParams.Caption.c_str()));
}

void TkxContainer::CreateHandle() {
  // Making the windows sizes the container and its inner control: a handler of their resizing may
  // free the container.
  detail::object_watch self(this);
  inherited::CreateHandle();
  if (!self.alive()) return;
  // An inner control without a parent cannot have a window made yet and is passed over.
  if (FInnerControl && FInnerControl->GetParent()) FInnerControl->HandleNeeded();
  if (!self.alive()) return;
  ShortRefreshContainer(false);
}

// --- focus ---------------------------------------------------------------------------------------

void TkxContainer::HandleWmKillFocus(TWMKillFocus& AMessage) {
  // Focus moving into the inner control stays within the container, so it is not treated as a
  // loss.
  if (HasInnerControlHandle() && AMessage.FocusedWnd == FInnerControl->GetHandle()) return;
  DispatchInherited(StaticClass(), AMessage);
}

void TkxContainer::HandleWmSetFocus(TWMSetFocus& AMessage) {
  // FocusedWnd is the window that lost the focus. When it comes back from the inner control it
  // stays here; handing it inward again would make it impossible to leave that way.
  if (HasInnerControlHandle() && AMessage.FocusedWnd == FInnerControl->GetHandle()) return;
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (!self.alive()) return;
  if (FInnerControl && FInnerControl->CanFocus()) FocusInnerControl();
}

void TkxContainer::HandleWmWindowPosChanging(TWMWindowPosChanging& AMessage) {
  if (IsDestroying()) {
    AMessage.Result = 0;
    return;
  }
  DispatchInherited(StaticClass(), AMessage);
  // The container may hold the focus from a time when its inner control could not take it, and
  // passes it on once it can. The csFocusing test keeps this out of a focus change already under
  // way.
  if (GetFocus() == GetHandle() && FInnerControl && FInnerControl->CanFocus() &&
      !FControlState.Contains(csFocusing))
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(FInnerControl);
}

void TkxContainer::HandleWmWindowPosChanged(TWMWindowPosChanged& AMessage) {
  // OnResize may free the container.
  detail::component_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (self.alive()) ShortRefreshContainer(false);
}

// --- keys ----------------------------------------------------------------------------------------

void TkxContainer::HandleKeyDown(WORD& AKey, TShiftState AShift) {
  // Tab is handled here while the container's own window has the focus; otherwise the key goes the
  // inherited way.
  if (AKey != VK_TAB || AShift.Contains(ssAlt) || AShift.Contains(ssCtrl) || !Focused() || !HandlesTabKey()) {
    inherited::KeyDown(AKey, AShift);
    return;
  }
  detail::object_watch self(this);
  // Shift turns the direction round: Tab selects the next control, Shift+Tab the previous one.
  if (TCustomForm* form = GetParentForm(this)) form->SelectNext(form->GetActiveControl(), !AShift.Contains(ssShift), true);
  // The key belongs to the caller, so it can be cleared before asking whether the container is
  // still alive.
  AKey = 0;
  // If no other control took the focus, it is still on the container and goes back to the inner
  // control.
  if (self.alive() && HandleAllocated() && GetFocus() == GetHandle() && FInnerControl &&
      FInnerControl->CanFocus())
    FocusInnerControl();
}

// --- mouse ---------------------------------------------------------------------------------------

void TkxContainer::BeginMouseTracking() { StartMouseTracking(this, GetBounds(), &FTrackingCaller); }

bool TkxContainer::IsMouseTracking() { return IsMouseTrackingActive(&FTrackingCaller); }

TShiftState kxContainerShiftState() { return container_shift_state; }

// The mouse events' handlers, and the buttons clicked as the view changes, may free the container.
void TkxContainer::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  // Stored before the handlers run, so that they can already read it through
  // kxContainerShiftState.
  container_shift_state = AShift;
  detail::object_watch self(this);
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  // A press refreshes the view just while the mouse is tracked, which entering or moving over the
  // container starts. A release refreshes it in any case.
  if (self.alive() && IsMouseTracking()) RefreshContainer({X, Y}, mouse_button(AButton), AShift, true);
}

void TkxContainer::HandleMouseMove(TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  inherited::HandleMouseMove(AShift, X, Y);
  if (self.alive()) RefreshContainer({X, Y}, kxmbNone, AShift, true);
  // Asked for on each move, so tracking resumes even if it ended without the mouse leaving.
  if (self.alive()) BeginMouseTracking();
}

void TkxContainer::HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  container_shift_state = AShift;
  detail::object_watch self(this);
  inherited::HandleMouseUp(AButton, AShift, X, Y);
  if (self.alive()) RefreshContainer({X, Y}, mouse_button(AButton), AShift, true);
}

void TkxContainer::NotifyMouseEnter(TControl* AControl) {
  detail::object_watch self(this);
  inherited::NotifyMouseEnter(AControl);
  if (self.alive()) ShortRefreshContainer(true);
  if (self.alive()) BeginMouseTracking();
}

void TkxContainer::NotifyMouseLeave(TControl* AControl) {
  container_shift_state = {};
  detail::object_watch self(this);
  inherited::NotifyMouseLeave(AControl);
  if (self.alive()) ShortRefreshContainer(true);
  if (self.alive()) StopMouseTracking(&FTrackingCaller);
}

void TkxContainer::HandleMouseTrackingLeave() {
  detail::object_watch self(this);
  // Takes the same path as the framework's own leave notice, with no control named.
  NotifyMouseLeave(nullptr);
  if (self.alive()) StopMouseTracking(&FTrackingCaller);
}

void TkxContainer::HandleContextPopup(TPoint AMousePos, bool& AHandled) {
  // A position of (-1, -1) means the menu was called from the keyboard, so there is no point to
  // test. Setting AHandled without showing anything suppresses the menu.
  if (FPopupMenuLockCount > 0 || (AMousePos != TPoint(-1, -1) && !CanShowPopupMenu(AMousePos))) {
    AHandled = true;
    return;
  }
  inherited::HandleContextPopup(AMousePos, AHandled);
}

void TkxContainer::HandleWmSetCursor(TWMSetCursor& AMessage) {
  // Inside the window but outside the view's client rectangle, as over a border, the arrow
  // replaces the control's cursor. The result of 1 tells Windows that the cursor is set.
  if (AMessage.CursorWnd == GetHandle() && AMessage.HitTest == HTCLIENT &&
      !FViewInfo->ClientRect.Contains(CursorPosInControl(this))) {
    ::SetCursor(Screen->GetCursors(crArrow));
    AMessage.Result = 1;
    return;
  }
  DispatchInherited(StaticClass(), AMessage);
}

// --- notifications -------------------------------------------------------------------------------

void TkxContainer::HandleWmNcPaint(TMessage& AMessage) { AMessage.Result = 0; }

void TkxContainer::HandleRefreshMessage(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  ShortRefreshContainer(false);
}

void TkxContainer::HandleCmEnabledChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // Scroll bars laid on the container are its children and do not grey by themselves, so each is
  // given the container's state.
  for (int i = 0; i < GetControlCount(); ++i)
    if (auto* bar = dynamic_cast<TkxScrollBar*>(GetControl(i))) bar->SetEnabled(GetEnabled());
  ShortRefreshContainer(false);
}

void TkxContainer::HandleCmFontChanged(TMessage& AMessage) {
  // The children take the font, and a handler of their resizing may free the container.
  detail::object_watch self(this);
  // While FInternalSetting is up, the change is carried out: the message goes on, then the inner
  // bounds, the scroll bars and the view follow in that order. Otherwise the font is just handed
  // to the style.
  if (FInternalSetting) {
    DispatchInherited(StaticClass(), AMessage);
    if (!self.alive()) return;
    AdjustInnerControlBounds();
    SetScrollBarsParameters();
    ShortRefreshContainer(false);
    return;
  }
  // The font the control was given becomes the style's without being assigned there: the style
  // keeps the Font bit it had.
  TkxContainerStyle* style = GetStyle();
  ++style->FFontAssignedValueLockCount;
  try {
    style->GetFont()->Assign(GetFont());
  } catch (...) {
    // The style is reached through the container, so the count is lowered only if the container
    // outlived the assignment.
    if (self.alive()) --style->FFontAssignedValueLockCount;
    throw;
  }
  if (self.alive()) --style->FFontAssignedValueLockCount;
}

void TkxContainer::HandleCmColorChanged(TMessage& AMessage) {
  // An internal change is passed on and shown; a colour set from outside goes to the style first.
  if (FInternalSetting) {
    DispatchInherited(StaticClass(), AMessage);
    ShortRefreshContainer(false);
    return;
  }
  GetStyle()->SetColor(GetColor());
  // The style gives the same colour back, which changes nothing more: the brush and the children
  // learn of it here.
  DispatchInherited(StaticClass(), AMessage);
}

void TkxContainer::HandleCmParentColorChanged(TMessage& AMessage) {
  TkxContainerStyle* style = GetStyle();
  // Noted before the dispatch, because taking the parent's colour passes through
  // HandleCmColorChanged, which sets the style's colour. A bit that was clear before is cleared
  // again, so an inherited colour does not count as assigned.
  const bool assigned = style->FAssignedValues.Contains(kxcsvColor);
  const TColor before = GetColor();
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (!self.alive()) return;
  if (!assigned || GetParentColor()) style->FAssignedValues.Exclude(kxcsvColor);
  if (GetColor() != before) StyleChanged(style);
  // A transparent background shows the parent's colour, so it needs repainting even when its own
  // colour stayed the same.
  if (IsTransparentBackground() && !GetParentColor()) Invalidate();
}

void TkxContainer::HandleCmParentFontChanged(TMessage& AMessage) {
  TkxContainerStyle* style = GetStyle();
  // As with the colour, the bit is read first so that a font taken from the parent is not recorded
  // as assigned.
  const bool assigned = style->FAssignedValues.Contains(kxcsvFont);
  detail::object_watch self(this);
  DispatchInherited(StaticClass(), AMessage);
  if (!self.alive()) return;
  if (!GetParentFont()) style->RefreshFont();
  if (!assigned || GetParentFont()) style->FAssignedValues.Exclude(kxcsvFont);
}

void TkxContainer::HandleCmCursorChanged(TMessage& AMessage) {
  DispatchInherited(StaticClass(), AMessage);
  // The inner control has a window of its own and would keep its old cursor over the area it
  // covers.
  if (FInnerControl) FInnerControl->SetCursor(GetCursor());
}

void TkxContainer::HandleUpdateScrollBarsMessage(TMessage&) { SetScrollBarsParameters(false); }
