// Drag and drop: one drag at a time, driven by a hidden window that holds the mouse capture while
// the drag lasts. Moving announces the target under the cursor (enter, move, leave); releasing
// the left button drops, the right button, Esc or a lost capture cancels. A control whose drag
// kind is dkDock is dragged to dock sites instead: dropped over none it floats.

#include <cstdlib>

#include "platform/framework/Controls.h"
#include "platform/framework/Forms.h"
#include "platform/framework/ImgList.h"

KX_CLASS_INFO(TDragObject) {}
KX_CLASS_INFO(TDragObjectEx) {}
KX_CLASS_INFO(TBaseDragControlObject) {}
KX_CLASS_INFO(TDragControlObject) {}
KX_CLASS_INFO(TDragControlObjectEx) {}
KX_CLASS_INFO(TDragDockObject) {}

namespace {

struct drag_state {
  TControl* Control = nullptr;   // the control being dragged
  TDragObject* Object = nullptr; // its drag object
  bool OwnsObject = false;       // made by the framework, freed when the drag ends
  bool Internal = false;         // made by the framework for want of one from the control
  bool Started = false;          // past the threshold
  int Threshold = 0;
  TPoint StartPos{};
  TControl* Target = nullptr;
  bool Accepted = false;
  HWND CaptureWindow = nullptr;
  bool Ending = false;
  bool Docking = false;
  TPoint GrabOffset{}; // from the control's top-left corner to the cursor, for a docking drag
};

drag_state& state() {
  static drag_state s;
  return s;
}

TPoint target_client(TControl* ATarget, TPoint AScreen) { return ATarget->ScreenToClient(AScreen); }

TObject* drag_source(TDragObject* AObject) {
  if (state().Internal)
    if (auto* control = dynamic_cast<TBaseDragControlObject*>(AObject)) return control->GetControl();
  return AObject;
}

bool is_going(TControl* AControl) {
  for (TControl* control = AControl; control; control = control->GetParent())
    if (control->GetComponentState().Contains(csDestroying)) return true;
  return false;
}

// The target, unless it was destroyed (a control going takes itself off the drag object) or is
// going with its form: telling it more would make its windows again.
TControl* live_target(drag_state& S) {
  if (S.Target && ((S.Object && S.Object->GetDragTarget() != S.Target) || is_going(S.Target))) {
    S.Target = nullptr;
    S.Accepted = false;
  }
  return S.Target;
}

LRESULT send_drag(TControl* ATarget, TDragMessage AMessage, TPoint APos, TDragObject* AObject = nullptr) {
  TDragRec rec{APos, AObject ? AObject : state().Object, ATarget, state().Docking};
  return ATarget->Perform(CM_DRAG, static_cast<WPARAM>(AMessage), &rec);
}

void capture_proc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_MOUSEMOVE: {
    POINT p{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
    ClientToScreen(state().CaptureWindow, &p);
    DragTo(TPoint(p));
    break;
  }
  case WM_LBUTTONUP:
    DragDone(true);
    break;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONUP:
    DragDone(false);
    break;
  case WM_CAPTURECHANGED:
    if (!state().Ending) DragDone(false);
    break;
  case WM_KEYDOWN:
    if (AMessage.WParam == VK_ESCAPE) DragDone(false);
    break;
  default:
    AMessage.Result = DefWindowProcW(state().CaptureWindow, AMessage.Msg, AMessage.WParam, AMessage.LParam);
  }
}

} // namespace

TDragObject* DragObject() { return state().Object; }
bool IsDragging() { return state().Control != nullptr; }

bool TControl::Dragging() const { return state().Control == this; }

TControl* FindDragTarget(const TPoint& APos, bool AAllowDisabled) {
  HWND window = WindowFromPoint(POINT(APos));
  while (window) {
    if (TWinControl* control = FindControl(window)) {
      if (TControl* child = control->ControlAtPos(control->ScreenToClient(APos), AAllowDisabled))
        return child;
      return control;
    }
    window = GetParent(window);
  }
  return nullptr;
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse->GetDragImmediate(), Mouse->GetDragThreshold()); }

void TControl::BeginDrag(bool AImmediate, int AThreshold) {
  if (IsDragging()) return;
  if (AThreshold < 0) AThreshold = Mouse->GetDragThreshold();
  DoBeginDrag(AImmediate, AThreshold);
}

void TControl::DoBeginDrag(bool AImmediate, int AThreshold) {
  auto& s = state();
  // The drag belongs to the control while it supplies its object, so that CancelDrag can refuse it.
  s = drag_state();
  s.Control = this;
  TDragObject* object = nullptr;
  s.Docking = FDragKind == dkDock;
  detail::component_watch self(this);
  // A modal loop of the start handler may take the release of the press that began the drag.
  const bool held = GetKeyState(VK_LBUTTON) < 0;
  try {
    if (s.Docking)
      DoStartDock(object);
    else
      DoStartDrag(object);
  } catch (...) {
    s = drag_state();
    throw;
  }
  // A start handler that freed the control ended the drag with it.
  if (!self.alive()) {
    if (s.Control == this) s = drag_state();
    return;
  }
  if (s.Control != this) return;
  s.Internal = object == nullptr;
  s.OwnsObject = object == nullptr || dynamic_cast<TDragObjectEx*>(object) ||
                 dynamic_cast<TDragControlObjectEx*>(object);
  if (!object && s.Docking)
    object = new TDragDockObject(this);
  else if (!object)
    object = new TDragControlObjectEx(this);
  s.Object = object;
  s.Started = false;
  s.Threshold = AThreshold;
  s.StartPos = Mouse->GetCursorPos();
  s.Target = nullptr;
  s.Accepted = false;
  s.Ending = false;
  const TPoint topLeft = FParent ? FParent->ClientToScreen(TPoint(FLeft, FTop)) : TPoint(FLeft, FTop);
  s.GrabOffset = TPoint(s.StartPos.X - topLeft.X, s.StartPos.Y - topLeft.Y);
  s.CaptureWindow = AllocateHWnd(TWndMethod(&capture_proc));
  object->FDragHandle = s.CaptureWindow;
  object->FDragPos = s.StartPos;
  ::SetCapture(s.CaptureWindow);
  if (TDragImageList* images = object->GetDragImages())
    images->BeginDrag(GetDesktopWindow(), s.StartPos.X, s.StartPos.Y);
  // Released already: the drag ends as it begins, rather than wait for a release that has come and
  // take the next press.
  if (held && GetKeyState(VK_LBUTTON) >= 0) {
    DragDone(false);
    return;
  }
  if (AImmediate) DragTo(s.StartPos);
}

void TControl::EndDrag(bool ADrop) {
  if (Dragging()) DragDone(ADrop);
}

void TControl::DoStartDrag(TDragObject*& ADragObject) {
  if (FOnStartDrag) FOnStartDrag(this, ADragObject);
}

void TControl::DoEndDrag(TObject* ATarget, int X, int Y) {
  if (FOnEndDrag) FOnEndDrag(this, ATarget, X, Y);
}

void TControl::DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  AAccept = false;
  if (FOnDragOver) {
    AAccept = true;
    FOnDragOver(this, ASource, X, Y, AState, AAccept);
  }
}

void TControl::DragDrop(TObject* ASource, int X, int Y) {
  if (FOnDragDrop) FOnDragDrop(this, ASource, X, Y);
}

void TControl::CMDrag(TCMDrag& AMessage) {
  TDragRec* rec = AMessage.DragRec;
  if (!rec) return;
  TObject* source = drag_source(rec->Source);
  TPoint local = ScreenToClient(rec->Pos);
  switch (AMessage.DragMessage) {
  case dmDragEnter:
  case dmDragLeave:
  case dmDragMove: {
    TDragState dragState = AMessage.DragMessage == dmDragEnter   ? dsDragEnter
                           : AMessage.DragMessage == dmDragLeave ? dsDragLeave
                                                                 : dsDragMove;
    bool accept = false;
    DragOver(source, local.X, local.Y, dragState, accept);
    AMessage.Result = accept ? 1 : 0;
    break;
  }
  case dmDragDrop:
    DragDrop(source, local.X, local.Y);
    break;
  case dmFindTarget:
    AMessage.Result = reinterpret_cast<LRESULT>(this);
    break;
  default:
    break;
  }
}

void TWinControl::CMDrag(TCMDrag& AMessage) {
  TDragRec* rec = AMessage.DragRec;
  auto* dockObject = rec && rec->Docking ? dynamic_cast<TDragDockObject*>(rec->Source) : nullptr;
  if (!dockObject) {
    TControl::CMDrag(AMessage);
    return;
  }
  const TPoint local = ScreenToClient(rec->Pos);
  switch (AMessage.DragMessage) {
  case dmDragEnter:
  case dmDragLeave:
  case dmDragMove: {
    const TDragState dragState = AMessage.DragMessage == dmDragEnter   ? dsDragEnter
                                 : AMessage.DragMessage == dmDragLeave ? dsDragLeave
                                                                       : dsDragMove;
    bool accept = false;
    DockOver(dockObject, local.X, local.Y, dragState, accept);
    AMessage.Result = accept ? 1 : 0;
    break;
  }
  case dmDragDrop:
    DockDrop(dockObject, local.X, local.Y);
    break;
  default:
    TControl::CMDrag(AMessage);
  }
}

namespace {

// The innermost dock site under a screen point that takes the control there. A site's OnGetSiteInfo
// may free it (with the form) or end the drag: none then.
TWinControl* find_dock_site(const TPoint& APos, TControl* AClient) {
  for (TControl* control = FindDragTarget(APos, false); control; control = control->GetParent()) {
    auto* site = dynamic_cast<TWinControl*>(control);
    if (!site || !site->GetDockSite() || site == AClient) continue;
    TRect influence;
    bool canDock = false;
    detail::component_watch watch(site);
    site->GetSiteInfo(AClient, influence, APos, canDock);
    if (!watch.alive() || state().Control != AClient) return nullptr;
    if (canDock && influence.Contains(APos)) return site;
  }
  return nullptr;
}

} // namespace

void DragTo(const TPoint& APos) {
  auto& s = state();
  if (!s.Control || !s.Object) return;
  if (!s.Started) {
    if (std::abs(APos.X - s.StartPos.X) < s.Threshold && std::abs(APos.Y - s.StartPos.Y) < s.Threshold)
      return;
    s.Started = true;
  }
  s.Object->FDragPos = APos;
  TControl* target = s.Docking ? find_dock_site(APos, s.Control) : FindDragTarget(APos, false);
  if (!s.Object) return;
  if (auto* dockObject = s.Docking ? dynamic_cast<TDragDockObject*>(s.Object) : nullptr) {
    // Where the control would float; a site over which it moves may offer another place.
    const TPoint topLeft(APos.X - s.GrabOffset.X, APos.Y - s.GrabOffset.Y);
    dockObject->SetDockRect(TRect(topLeft.X, topLeft.Y, topLeft.X + s.Control->GetUndockWidth(),
                                  topLeft.Y + s.Control->GetUndockHeight()));
  }
  // The targets' handlers may end the drag, free the target or the dragged control.
  if (target != live_target(s)) {
    if (s.Target) send_drag(s.Target, dmDragLeave, APos);
    if (!s.Object) return;
    s.Target = target;
    s.Object->FDragTarget = target;
    s.Accepted = target && send_drag(target, dmDragEnter, APos) != 0;
    if (!s.Object) return;
  }
  if (live_target(s)) {
    s.Accepted = send_drag(s.Target, dmDragMove, APos) != 0;
    if (!s.Object) return;
    if (live_target(s)) s.Object->FDragTargetPos = target_client(s.Target, APos);
  }
  // The image follows the cursor over controls that show drag images.
  if (TDragImageList* images = s.Object->GetDragImages()) {
    if ((s.Target && s.Target->GetControlStyle().Contains(csDisplayDragImage)) ||
        s.Object->GetAlwaysShowDragImages())
      s.Object->ShowDragImage();
    else
      s.Object->HideDragImage();
    images->DragMove(APos.X, APos.Y);
  }
  ::SetCursor(nullptr);
  if (Screen) Screen->SetDragCursor(s.Object->GetDragCursor(s.Accepted, APos.X, APos.Y));
}

void DragDone(bool ADrop) {
  auto& s = state();
  if (!s.Control || s.Ending) return;
  if (!s.Object) {
    // Refused while the control was still supplying its object: nothing began.
    s = drag_state();
    return;
  }
  s.Ending = true;
  TControl* control = s.Control;
  TDragObject* object = s.Object;
  TControl* target = s.Started ? live_target(s) : nullptr;
  bool accepted = s.Accepted && ADrop && target;
  const bool docking = s.Docking;
  // The site a docked control leaves may keep it.
  if (accepted && docking && control->GetHostDockSite() &&
      !control->GetHostDockSite()->DoUnDock(static_cast<TWinControl*>(target), control))
    accepted = false;
  TPoint pos = object->FDragPos;
  object->FCancelling = !ADrop;
  object->FDropped = accepted;
  // The leave's or the drop's handler may free the dragged control (or the form of both): the drag
  // object then finishes without it.
  detail::component_watch controlWatch(control);
  const auto forget_freed_control = [&] {
    if (controlWatch.alive()) return;
    if (auto* controlObject = dynamic_cast<TBaseDragControlObject*>(object);
        controlObject && controlObject->GetControl() == control)
      controlObject->SetControl(nullptr);
  };
  if (target && !accepted) send_drag(target, dmDragLeave, pos, object);
  forget_freed_control();
  if (TDragImageList* images = object->GetDragImages()) images->EndDrag();
  HWND capture = s.CaptureWindow;
  s.CaptureWindow = nullptr;
  if (::GetCapture() == capture) ReleaseCapture();
  DeallocateHWnd(capture);
  if (Screen) Screen->SetDragCursor(crDefault);
  s.Control = nullptr;
  s.Object = nullptr;
  s.Target = nullptr;
  bool owns = s.OwnsObject;
  s.Ending = false;
  TPoint local{};
  if (accepted) {
    local = target_client(target, pos);
    detail::component_watch targetWatch(target);
    send_drag(target, dmDragDrop, pos, object);
    if (!targetWatch.alive()) target = nullptr;
    forget_freed_control();
  } else if (docking && ADrop && s.Started && controlWatch.alive()) {
    if (auto* dockObject = dynamic_cast<TDragDockObject*>(object))
      control->ManualFloat(dockObject->GetDockRect());
    forget_freed_control();
  }
  s.Docking = false;
  object->Finished(accepted ? target : nullptr, local.X, local.Y, accepted);
  if (owns) delete object;
}

void CancelDrag() { DragDone(false); }

// --- drag objects ----------------------------------------------------------------------------------------

void TDragObject::Assign(TDragObject* ASource) {
  FDragTarget = ASource->FDragTarget;
  FDragHandle = ASource->FDragHandle;
  FDragPos = ASource->FDragPos;
  FDragTargetPos = ASource->FDragTargetPos;
  FMouseDeltaX = ASource->FMouseDeltaX;
  FMouseDeltaY = ASource->FMouseDeltaY;
  FCancelling = ASource->FCancelling;
}

void TDragObject::Finished(TObject* ATarget, int X, int Y, bool) { EndDrag(ATarget, X, Y); }

TCursor TDragObject::GetDragCursor(bool AAccepted, int, int) { return AAccepted ? crDrag : crNoDrop; }

void TBaseDragControlObject::Assign(TDragObject* ASource) {
  TDragObject::Assign(ASource);
  if (auto* other = dynamic_cast<TBaseDragControlObject*>(ASource)) FControl = other->FControl;
}

void TBaseDragControlObject::EndDrag(TObject* ATarget, int X, int Y) { EndDragControl(ATarget, X, Y); }

void TBaseDragControlObject::EndDragControl(TObject* ATarget, int X, int Y) {
  if (FControl) FControl->DoEndDrag(ATarget, X, Y);
}

TDragImageList* TDragControlObject::GetDragImages() {
  return GetControl() ? GetControl()->GetDragImages() : nullptr;
}

TCursor TDragControlObject::GetDragCursor(bool AAccepted, int X, int Y) {
  if (AAccepted && GetControl()) return GetControl()->GetDragCursor();
  return TDragObject::GetDragCursor(AAccepted, X, Y);
}

void TDragControlObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

void TDragControlObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}
