#pragma once
// The library's pop-up form: caption-less and topmost, it sizes itself around its children plus a
// painted border, opens below, above, left or right of an owner rectangle with a chosen edge
// alignment, flips to the side with more room in the monitor's work area and shifts itself into
// it, keeps the window that was active looking active while it is up, and closes when it or the
// application loses the activation. Drop-down windows and drag images derive from it.

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeels.h"
#include "platform/framework/Forms.h"

KX_ENUM(TkxPopupAlignHorz, pahLeft, pahCenter, pahRight);
KX_ENUM(TkxPopupAlignVert, pavTop, pavCenter, pavBottom);
KX_ENUM(TkxPopupDirection, pdHorizontal, pdVertical);

class TkxPopupWindow : public TForm, public IkxSkinnableQuery {
  KX_CLASS(TkxPopupWindow, TForm)
  explicit TkxPopupWindow(TComponent* AOwner);
  ~TkxPopupWindow() override;

  // Where the pop-up goes: the owner rectangle's side and edge, flipped and shifted to fit.
  virtual void ComputePopupPosition(TPoint& P);
  // Moves every child by the border and sizes the pop-up around them; nothing unless Adjustable.
  virtual void AdjustSizeToChildren();
  // Sides 0 left, 1 top, 2 right, 3 bottom: the frame and the border space, alike on all four.
  virtual int GetBorderExtent(int ASide);
  virtual TRect GetClientBounds();
  virtual int FrameThickness();
  // The owner rectangle on the screen.
  virtual TRect GetOwnerScreenBounds();
  virtual void InitPopup();
  virtual void DrawFrame();
  virtual void CloseUp();
  // Does nothing without an owner parent: there is no rectangle to open against.
  virtual void Popup();

  bool CanBeSkinned() override { return false; }

  bool GetAdjustable() const { return FAdjustable; }
  void SetAdjustable(bool AValue) { FAdjustable = AValue; }
  TkxPopupAlignHorz GetAlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TkxPopupAlignHorz AValue) { FAlignHorz = AValue; }
  TkxPopupAlignVert GetAlignVert() const { return FAlignVert; }
  void SetAlignVert(TkxPopupAlignVert AValue) { FAlignVert = AValue; }
  int GetBorderSpace() const { return FBorderSpace; }
  // Both move the children back out of the old border first; the next adjustment applies the new.
  void SetBorderSpace(int AValue);
  TkxPopupBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TkxPopupBorderStyle AValue);
  TkxPopupDirection GetDirection() const { return FDirection; }
  void SetDirection(TkxPopupDirection AValue) { FDirection = AValue; }
  TColor GetFrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor AValue) { FFrameColor = AValue; }
  // In the owner parent's client coordinates.
  const TRect& GetOwnerBounds() const { return FOwnerBounds; }
  void SetOwnerBounds(const TRect& AValue) { FOwnerBounds = AValue; }
  TControl* GetOwnerParent() const { return FOwnerParent; }
  void SetOwnerParent(TControl* AValue) { FOwnerParent = AValue; }
  TkxCanvas* GetkxCanvas() const { return FCanvas; }
  // The window that was active when the pop-up was activated.
  HWND GetPrevActiveWindow() const { return FPrevActiveWindow; }

protected:
  void Paint() override;
  void Deactivate() override;
  virtual void NotifyPopupVisibleChanged() {}

  void WMActivate(TWMActivate& AMessage);
  void WMActivateApp(TWMActivateApp& AMessage);
  void CMVisibleChanged(TMessage& AMessage);

private:
  void MoveChildrenOutOfBorder();

  bool FAdjustable = true;
  TkxPopupAlignHorz FAlignHorz = pahLeft;
  TkxPopupAlignVert FAlignVert = pavBottom;
  int FBorderSpace = 0;
  TkxPopupBorderStyle FBorderStyle = pbsNone;
  TkxCanvas* FCanvas = nullptr;
  TkxPopupDirection FDirection = pdVertical;
  TColor FFrameColor = clWindowText;
  TRect FOwnerBounds;
  TControl* FOwnerParent = nullptr;
  HWND FPrevActiveWindow = nullptr;
};
