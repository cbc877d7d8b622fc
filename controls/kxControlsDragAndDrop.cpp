// The control's own drag-and-drop states and the object that follows one operation.

#include "controls/kxControlsDragAndDrop.h"

#include <utility>

#include "controls/kxControls.h"

// --- the drag object -----------------------------------------------------------------------------

KX_CLASS_INFO(TkxDragAndDropObject) {}

// The canvas is taken from the control once, here, so the object relies on the control and its
// canvas outliving it.
TkxDragAndDropObject::TkxDragAndDropObject(TkxControl* AControl)
    : FCanvas(AControl->GetCanvas()), FControl(AControl) {}

TPoint TkxDragAndDropObject::ClientCursorPosition() { return FControl->ScreenToClient(Mouse->GetCursorPos()); }

// DirtyStateChanged runs once per real change. FDirty starts false, so the first step's
// SetDirty(false) notifies nobody; that is why the default BeginDragAndDrop calls
// DirtyStateChanged itself.
void TkxDragAndDropObject::SetDirty(bool AValue) {
  if (FDirty == AValue) return;
  FDirty = AValue;
  DirtyStateChanged();
}

// AAccepted is read as it arrives, so an override must decide it before calling this one for the
// cursor to match. Left alone it is the false that HandleMouseMove passes in, which gives the
// no-drop cursor.
void TkxDragAndDropObject::DragAndDrop(const TPoint&, bool& AAccepted) {
  SetDirty(false);
  if (Screen) Screen->SetCursor(DropCursor(AAccepted));
}

void TkxDragAndDropObject::DoBeginDragAndDrop() {
  CurMousePos = ClientCursorPosition();
  // Both positions start equal, so the first step measures its distance from where the drag began.
  // Begun at (10, 10) and moved to (14, 12), that step sees PrevMousePos (10, 10) and CurMousePos
  // (14, 12).
  PrevMousePos = CurMousePos;
  BeginDragAndDrop();
}

void TkxDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& AAccepted) {
  PrevMousePos = CurMousePos;
  CurMousePos = P;
  DragAndDrop(P, AAccepted);
}

// The end may run a handler that frees the control, and this object with it.
void TkxDragAndDropObject::DoEndDragAndDrop(bool AAccepted) {
  // The watch sits on the stack and follows the control, so asking it afterwards reads no member
  // of this object, which may be gone by then.
  detail::object_watch control(FControl);
  EndDragAndDrop(AAccepted);
  if (control.alive()) DragAndDropFinished(AAccepted);
}

// --- the control's side --------------------------------------------------------------------------

TkxDragAndDropObject* TkxControl::GetDragAndDropObject() {
  // Made on first demand, which is the accepted press asking for GetImmediateStart, and kept until
  // the operation ends. FinishDragAndDrop or BeginDragAndDrop then clears the field, so the next
  // press gets a fresh object.
  if (!FDragAndDropObject) FDragAndDropObject = CreateDragAndDropObject();
  return FDragAndDropObject;
}

TkxDragAndDropObjectClass TkxControl::GetDragAndDropObjectClass() {
  return FDragAndDropObjectClass ? FDragAndDropObjectClass : TkxDragAndDropObjectClass(TkxDragAndDropObject::StaticClass());
}

TkxDragAndDropObject* TkxControl::CreateDragAndDropObject() { return GetDragAndDropObjectClass().Create(this); }

void TkxControl::SetDragAndDropState(TkxDragAndDropState AValue) {
  if (FDragAndDropState == AValue) return;
  FDragAndDropState = AValue;
  // Going back to ddsNone outside FinishDragAndDrop also cancels the mouse operation; within it
  // the flag holds this call back.
  if (AValue == ddsNone && !FFinishingDragAndDrop) CancelMouseOperation();
}

// A handler run while the drag begins (owner drawing of its image) may end the drag, or free the
// control: the drag object stays until its start has returned.
void TkxControl::BeginDragAndDrop() {
  detail::object_watch self(this);
  // Needed for an immediate start, which arrives here in ddsNone. After a start by moving the
  // state is already ddsStarting and this does nothing.
  SetDragAndDropState(ddsStarting);
  {
    struct clear_flag {
      TkxControl* Control;
      const detail::object_watch& Self;
      // Runs also when the start throws, and touches the control only if it still exists.
      ~clear_flag() {
        if (Self.alive()) Control->FBeginningDragAndDrop = false;
      }
    } guard{this, self};
    // While this is set, FinishDragAndDrop may reset the state but leaves the drag object alone,
    // because a method of that object is still running.
    FBeginningDragAndDrop = true;
    GetDragAndDropObject()->DoBeginDragAndDrop();
  }
  if (!self.alive()) return;
  // The drag was ended during its own start. FinishDragAndDrop skipped the freeing, so it is done
  // here, before any capture is taken or cursor saved.
  if (FDragAndDropState == ddsNone) {
    TObject::Free(std::exchange(FDragAndDropObject, nullptr));
    return;
  }
  SetMouseCapture(true);
  FDragAndDropPrevCursor = Screen ? Screen->GetCursor() : crDefault;
  SetDragAndDropState(ddsInProcess);
}

void TkxControl::DragAndDropStep(const TPoint& P, bool& AAccepted) { GetDragAndDropObject()->DoDragAndDrop(P, AAccepted); }

// The state, cursor and capture are all put back before the drag object hears of the end, so its
// handlers find a control that is no longer dragging.
void TkxControl::StopDragAndDrop(bool AAccepted) {
  SetDragAndDropState(ddsNone);
  if (Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  GetDragAndDropObject()->DoEndDragAndDrop(AAccepted);
}

// The drag object's end may run a handler that frees the control, and the drag object with it.
void TkxControl::FinishDragAndDrop(bool AAccepted) {
  // Releasing the capture or a handler of the end may lead back here; the nested call returns at
  // once, so the object is ended and freed only once.
  if (FFinishingDragAndDrop) return;
  FFinishingDragAndDrop = true;
  detail::object_watch self(this);
  struct clear_flag {
    TkxControl* Control;
    const detail::object_watch& Self;
    ~clear_flag() {
      if (Self.alive()) Control->FFinishingDragAndDrop = false;
    }
  } guard{this, self};
  // Only a drag in process gets an end call. A press that never left the pressed area is still
  // ddsStarting and is dropped without one.
  if (FDragAndDropState == ddsInProcess)
    StopDragAndDrop(AAccepted);
  else
    SetDragAndDropState(ddsNone);
  if (!self.alive() || FBeginningDragAndDrop) return;
  TkxDragAndDropObject* object = FDragAndDropObject;
  // The field is cleared first, so nothing reached from the destructor finds the dying object
  // through the control.
  FDragAndDropObject = nullptr;
  TObject::Free(object);
}

bool TkxControl::StartDrag(TDragObject*) { return true; }

// --- the framework's drag-and-drop ---------------------------------------------------------------

TDragObject* kxDragObject = nullptr;

KX_CLASS_INFO(TkxDragControlObject) {}
KX_CLASS_INFO(TkxDragImageList) {}

void TkxDragControlObject::Finished(TObject* ATarget, int X, int Y, bool AAccepted) {
  inherited::Finished(ATarget, X, Y, AAccepted);
  Free();
}

TCursor TkxDragControlObject::GetDragCursor(bool AAccepted, int X, int Y) {
  auto* control = dynamic_cast<TkxControl*>(GetControl());
  if (AAccepted && control && control->IsCopyDragDrop()) return crkxDragCopy;
  return inherited::GetDragCursor(AAccepted, X, Y);
}

TDragControlObjectClass TkxControl::GetDragObjectClass() { return TkxDragControlObject::StaticClass(); }

TkxDragImageListClass TkxControl::GetDragImagesClass() { return TkxDragImageList::StaticClass(); }

void TkxControl::DoStartDrag(TDragObject*& ADragObject) {
  Repaint();
  detail::object_watch self(this);
  inherited::DoStartDrag(ADragObject);
  if (!self.alive()) return;
  // A start handler may have supplied its own drag object, which is then kept; otherwise one is
  // made from the control's class.
  if (!ADragObject)
    if (TDragControlObjectClass dragClass = GetDragObjectClass()) ADragObject = dragClass.Create(this);
  // StartDrag can refuse the drag. The reference is then nulled as well as freed, so the caller is
  // not left with a dead object.
  if (!StartDrag(ADragObject)) {
    FreeAndNil(ADragObject);
    CancelDrag();
  }
}

void TkxControl::DoEndDrag(TObject* ATarget, int X, int Y) {
  detail::object_watch self(this);
  inherited::DoEndDrag(ATarget, X, Y);
  // The images last for one drag; the next one draws them anew from the control's state at that
  // time.
  if (self.alive()) FreeAndNil(FDragImages);
}

void TkxControl::DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) {
  // Entering and moving set the global and leaving clears it, for WMPaint to read. A source that
  // is not a drag object leaves it unchanged.
  if (auto* dragObject = dynamic_cast<TDragObject*>(ASource))
    kxDragObject = AState == dsDragLeave ? nullptr : dragObject;
  inherited::DragOver(ASource, X, Y, AState, AAccept);
}

// A drop ends the drag over this control without a leave, and the drag object may be freed next.
void TkxControl::DragDrop(TObject* ASource, int X, int Y) {
  kxDragObject = nullptr;
  inherited::DragDrop(ASource, X, Y);
}

TDragImageList* TkxControl::GetDragImages() {
  // An empty list counts as no images. It is still kept, so a second call in the same drag does
  // not try to draw again.
  if (!HasDragImages()) return nullptr;
  if (!FDragImages) {
    FDragImages = GetDragImagesClass().Create(nullptr);
    InitDragImages(FDragImages);
  }
  return FDragImages->GetCount() > 0 ? FDragImages : nullptr;
}

void TkxControl::InitDragImages(TkxDragImageList* ADragImages) {
  const TPoint size = GetDragImagesSize();
  ADragImages->SetSize(size.X, size.Y);
  // A zero width or height leaves the list empty, which GetDragImages reports as null.
  if (size.X == 0 || size.Y == 0) return;
  auto* bitmap = NewObject<TBitmap>();
  try {
    bitmap->SetSize(size.X, size.Y);
    // This canvas wraps the bitmap's own, so both the normal and the failing path free it before
    // the bitmap.
    auto* canvas = NewObject<TkxCanvas>(bitmap->GetCanvas());
    try {
      DrawDragImage(canvas, TRect(0, 0, size.X, size.Y));
    } catch (...) {
      canvas->Free();
      throw;
    }
    canvas->Free();
    ADragImages->AddMasked(bitmap, bitmap->GetTransparentColor());
  } catch (...) {
    bitmap->Free();
    throw;
  }
  bitmap->Free();
}
