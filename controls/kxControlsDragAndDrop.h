#pragma once
// The control's own drag-and-drop: an object made for one operation follows the mouse while the
// control holds the capture, from a press the control accepts to the release or cancel. And the
// framework's drag-and-drop between controls: the control's own drag object, which frees itself
// when the drag is over and shows the copy cursor while Ctrl is held, and the drag image list the
// control draws itself.

#include "controls/kxControlsBase.h"
#include "platform/framework/ImgList.h"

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

// The framework drag object of a library control.
class TkxDragControlObject : public TDragControlObject {
  KX_CLASS(TkxDragControlObject, TDragControlObject)
  using TDragControlObject::TDragControlObject;
  // The framework's finishing, then the object frees itself.
  void Finished(TObject* ATarget, int X, int Y, bool AAccepted) override;

protected:
  // The library's copy cursor for an accepted drop while the control says it copies.
  TCursor GetDragCursor(bool AAccepted, int X, int Y) override;
};

class TkxDragImageList : public TDragImageList {
  KX_CLASS(TkxDragImageList, TDragImageList)
  using TDragImageList::TDragImageList;
};

// The framework drag object while it is over a library control, which hides its image around
// painting and scrolling; null otherwise.
extern TDragObject* kxDragObject;
