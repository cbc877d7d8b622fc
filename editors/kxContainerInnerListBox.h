#pragma once
// The native list box that list editors place inside a container: it searches its items as the
// operator types, lays the library's scroll bars over its native ones, and hands keys and mouse
// input to its container in the container's client coordinates.

#include "controls/kxScrollBar.h"
#include "editors/kxContainer.h"
#include "platform/framework/StdCtrls.h"

class TkxCustomInnerListBox : public TListBox, public IkxContainerInnerControl {
  KX_CLASS(TkxCustomInnerListBox, TListBox)
  explicit TkxCustomInnerListBox(TComponent* AOwner);
  ~TkxCustomInnerListBox() override;

  TWinControl* GetControl() override { return this; }
  TkxContainer* GetControlContainer() override { return FContainer; }
  TkxContainer* GetContainer() const { return FContainer; }
  void SetContainer(TkxContainer* AValue) { FContainer = AValue; }

  void DefaultHandler(TMessage& AMessage) override;
  void Click() override;
  void DblClick() override;
  // Any corner of the item lies in the list box.
  bool ItemVisible(int AIndex);
  virtual void SetExternalScrollBarsParameters();
  // The square between the two own bars in window coordinates; empty unless both show.
  TRect CalcSizeGripBounds();

  const String& GetAutoCompleteFilter() const { return FAutoCompleteFilter; }
  TkxScrollBar* HScrollBar() const { return FHScrollBar; }
  TkxScrollBar* VScrollBar() const { return FVScrollBar; }
  TkxLookAndFeel* LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }

protected:
  virtual void ApplyAutoComplete(char16_t& AKey);
  virtual void HandleLookAndFeelChange(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  virtual bool DrawsFocusRect() { return !GetOnDrawItem(); }

  void WndProc(TMessage& AMessage) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void KeyUp(WORD& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) override;
  void MouseLeave() override;
  // The container's, in its coordinates.
  void DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) override;
  void DragDrop(TObject* ASource, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;

private:
  void HScrollHandler(TObject* Sender, TScrollCode AScrollCode, int& AScrollPos);
  void VScrollHandler(TObject* Sender, TScrollCode AScrollCode, int& AScrollPos);
  void PlaceScrollBar(TkxScrollBar* ABar, LONG AObjectId, int ABarKind);
  void PaintSizeGrip();
  // CN_DRAWITEM: the item drawn on the list box's canvas lent the item's device context.
  void DrawItemMessage(TMessage& AMessage);
  // A left click that selects and then drags the container.
  void HandleLButtonDownWithDrag(TMessage& AMessage);
  bool IsInnerDestroying() const { return GetComponentState().Contains(csDestroying); }

  String FAutoCompleteFilter;
  TkxCanvas* FCanvas = nullptr;
  TkxScrollBar* FHScrollBar = nullptr;
  bool FIsRedrawLocked = false;
  TkxLookAndFeel* FLookAndFeel = nullptr;
  ULONGLONG FPrevKeyPressTime = 0;
  bool FScrollBarsCalculating = false;
  int FScrollBarsLockCount = 0;
  TkxScrollBar* FVScrollBar = nullptr;
  TkxContainer* FContainer = nullptr;
};
