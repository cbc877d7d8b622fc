// The control's own drag-and-drop states and the object that follows one operation.

#include "controls/kxControlsDragAndDrop.h"

// --- the drag object -----------------------------------------------------------------------------

KX_CLASS_INFO(TkxDragAndDropObject) {}

TkxDragAndDropObject::TkxDragAndDropObject(TkxControl* AControl)
    : FCanvas(AControl->GetCanvas()), FControl(AControl) {}

TPoint TkxDragAndDropObject::ClientCursorPosition() { return FControl->ScreenToClient(Mouse->GetCursorPos()); }

void TkxDragAndDropObject::SetDirty(bool AValue) {
  if (FDirty == AValue) return;
  FDirty = AValue;
  DirtyStateChanged();
}

void TkxDragAndDropObject::DragAndDrop(const TPoint&, bool& AAccepted) {
  SetDirty(false);
  if (Screen) Screen->SetCursor(DropCursor(AAccepted));
}

void TkxDragAndDropObject::DoBeginDragAndDrop() {
  CurMousePos = ClientCursorPosition();
  PrevMousePos = CurMousePos;
  BeginDragAndDrop();
}

void TkxDragAndDropObject::DoDragAndDrop(const TPoint& P, bool& AAccepted) {
  PrevMousePos = CurMousePos;
  CurMousePos = P;
  DragAndDrop(P, AAccepted);
}

void TkxDragAndDropObject::DoEndDragAndDrop(bool AAccepted) {
  EndDragAndDrop(AAccepted);
  DragAndDropFinished(AAccepted);
}

// --- the control's side --------------------------------------------------------------------------

TkxDragAndDropObject* TkxControl::GetDragAndDropObject() {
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
  if (AValue == ddsNone && !FFinishingDragAndDrop) CancelMouseOperation();
}

void TkxControl::BeginDragAndDrop() {
  GetDragAndDropObject()->DoBeginDragAndDrop();
  SetMouseCapture(true);
  FDragAndDropPrevCursor = Screen ? Screen->GetCursor() : crDefault;
  SetDragAndDropState(ddsInProcess);
}

void TkxControl::DragAndDropStep(const TPoint& P, bool& AAccepted) { GetDragAndDropObject()->DoDragAndDrop(P, AAccepted); }

void TkxControl::StopDragAndDrop(bool AAccepted) {
  SetDragAndDropState(ddsNone);
  if (Screen) Screen->SetCursor(FDragAndDropPrevCursor);
  SetMouseCapture(false);
  SetMouseCaptureObject(nullptr);
  GetDragAndDropObject()->DoEndDragAndDrop(AAccepted);
}

void TkxControl::FinishDragAndDrop(bool AAccepted) {
  if (FFinishingDragAndDrop) return;
  FFinishingDragAndDrop = true;
  struct clear_flag {
    bool& Flag;
    ~clear_flag() { Flag = false; }
  } guard{FFinishingDragAndDrop};
  if (FDragAndDropState == ddsInProcess)
    StopDragAndDrop(AAccepted);
  else
    SetDragAndDropState(ddsNone);
  TkxDragAndDropObject* object = FDragAndDropObject;
  FDragAndDropObject = nullptr;
  TObject::Free(object);
}

bool TkxControl::StartDrag(TDragObject*) { return true; }
