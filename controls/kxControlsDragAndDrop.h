#pragma once
// The control's own drag-and-drop: an object made for one operation follows the mouse while the
// control holds the capture, from a press the control accepts to the release or cancel.

#include "controls/kxControlsBase.h"

class TkxDragAndDropObject : public TObject {
  KX_CLASS(TkxDragAndDropObject, TObject)
  using TCreateArgs = std::tuple<TkxControl*>;
  explicit TkxDragAndDropObject(TkxControl* AControl);

  void DoBeginDragAndDrop();
  void DoDragAndDrop(const TPoint& P, bool& AAccepted);
  void DoEndDragAndDrop(bool AAccepted);
  // The operation begins with the press instead of the first move out of the press area.
  virtual bool GetImmediateStart() { return false; }

  TkxCanvas* GetCanvas() const { return FCanvas; }
  TkxControl* GetControl() const { return FControl; }
  bool GetDirty() const { return FDirty; }
  TPoint CurMousePos;
  TPoint PrevMousePos;

protected:
  virtual void DirtyStateChanged() {}
  // Client coordinates of the control.
  virtual TPoint ClientCursorPosition();
  virtual TCursor DropCursor(bool AAccepted) { return AAccepted ? crDrag : crNoDrop; }
  virtual void DragAndDropFinished(bool) {}
  virtual void BeginDragAndDrop() { DirtyStateChanged(); }
  virtual void DragAndDrop(const TPoint& P, bool& AAccepted);
  virtual void EndDragAndDrop(bool) { SetDirty(true); }
  void SetDirty(bool AValue);

private:
  TkxCanvas* FCanvas;
  TkxControl* FControl;
  bool FDirty = false;
};
