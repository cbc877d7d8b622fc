#pragma once
// The item controls of buttons and large buttons, and the base of every control that is pressed
// like a button and may drop something down (sub-items too). Hovering over a drop-down entry of a
// menu opens it after a pause and leaving it closes it after the same pause; the two pauses are
// shared by all such controls of the program.

#include "bars/qxBarItemControl.h"

class TqxBarButton;
class TqxBarLargeButton;

class TqxBarButtonLikeControl : public TqxBarItemControl {
  KX_CLASS(TqxBarButtonLikeControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
  // Cancels its pending open and close; each kind closes its own sub-menu.
  ~TqxBarButtonLikeControl() override;

  // Not while its drop-down is open.
  bool FadingAllowed() override;
  // Drawn through the painter's fading drawing; nothing in menus or without it.
  void MakeFadingImages(TBitmap*& AFadeOut, TBitmap*& AFadeIn) override;
  // Hot or pressed as the painter's button states say, when the painter names them.
  bool IsFadingSelected() override;
  bool SupportsButtonGroup() override { return true; }
  TClass GetAccessibilityHelperClass() override;
  void FillDrawParams(bool AFull) override;
  TqxBarItemControlDrawParamsClass GetDrawParamsClass() override {
    return TqxBarButtonLikeControlDrawParams::StaticClass();
  }
  void DrawContent(const TRect& ARect, TqxBarPaintType APaintType) override;
  bool HandlesKey(WORD AKey) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void Activate(bool AImmediately, bool AByMouse) override;
  void Deactivate(bool AImmediately) override;
  int GetLargeWidth() override;
  int GetLargeHeight() override;

  virtual int GetArrowWidth();
  virtual bool AllowsActivation();
  virtual void DoDropDown(bool AByMouse);
  virtual TCustomqxBarControl* SubMenuControl() { return nullptr; }
  virtual bool GetIsFlatText();
  virtual bool GetIsTextSelected();
  virtual void CloseUp(bool AHadSubMenu);
  virtual void DropDown(bool) {}

  TqxBarButtonLikeControlDrawParams* ButtonLikeDrawParams() const {
    return static_cast<TqxBarButtonLikeControlDrawParams*>(FDrawParams);
  }

  // The shared pauses: the control waiting to open and the one waiting to close.
  static TqxBarButtonLikeControl* PendingOpen();
  static TqxBarButtonLikeControl* PendingClose();

protected:
  // Closes a menu window for good; any other window is only hidden.
  static void HideSubMenu(TCustomqxBarControl* AMenu);
  void StartDelayedOpen();
  void StartDelayedClose();
  void KillDelayedActions();
  static void FirePendingClose();
};

class TqxBarButtonControl : public TqxBarButtonLikeControl {
  KX_CLASS(TqxBarButtonControl, TqxBarButtonLikeControl)
  using TqxBarButtonLikeControl::TqxBarButtonLikeControl;
  // Closes its drop-down.
  ~TqxBarButtonControl() override;

  TqxBarButton* ButtonItem() const;
  TClass GetAccessibilityHelperClass() override;
  bool IsDroppedDown() override;
  bool HasDropDown() override;
  int GetPartCount() override;
  void BuildParts() override;
  void FillDrawParams(bool AFull) override;
  TqxBarItemControlViewStructure GetViewStructure() override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  int GetWidth() override;
  int GetHeight() override;
  int GetSmallHeight() override;
  void Press(bool AByMouse, WORD AKey) override;
  void PerformClick(bool AByMouse) override;
  void Reselect(bool AWasSelected, bool& AHandled) override;
  bool ClosesMenuOnClick() override;
  bool NeedsCaptureOnPress() override;
  void PaintStyleChanged() override;
  TCustomqxBarControl* OpenedSubMenu() override { return SubMenuControl(); }
  TCustomqxBarControl* SubMenuControl() override;
  bool GetIsFlatText() override;
  bool GetIsTextSelected() override;
  void CloseUp(bool AHadSubMenu) override;
  void DropDown(bool AByMouse) override;
  void DoDropDown(bool AByMouse) override;

  virtual TqxBarPaintStyle GetPaintStyle();
  virtual void RefinePaintStyle(TqxBarPaintStyle& APaintStyle);
  // Pressed: held down by the mouse over the button part, or clicked while not a checked button.
  bool IsPressedLook();
  // Selected outside customizing, or pressed while its click runs.
  bool IsSelected() const override;
  bool GetDroppedDown() const { return FDroppedDown; }

protected:
  bool FDroppedDown = false;
};

class TqxBarLargeButtonControl : public TqxBarButtonControl {
  KX_CLASS(TqxBarLargeButtonControl, TqxBarButtonControl)
  using TqxBarButtonControl::TqxBarButtonControl;

  TqxBarLargeButton* LargeButtonItem() const;
  TqxBarItemViewLevels GetPossibleViewLevels() override;
  TqxBarItemControlViewStructure GetDefaultViewStructure() override;
  TqxBarItemControlViewSize GetDefaultViewSize() override;
  bool IsGrayScale() override;
  bool GetImageInfo(TqxBarItemControlViewSize AViewSize, bool AHot, int& AImageIndex,
                    TCustomImageList*& AImages, TBitmap*& AGlyph) override;
  int GetHorzHeight() override;
  int GetHorzWidth() override;
  bool IsVertical() override;
  void HotImageChanged() override { LargeImageChanged(); }
  void LargeImageChanged() override;
  void RefinePaintStyle(TqxBarPaintStyle& APaintStyle) override { APaintStyle = psCaption; }
  int GetGlyphLayout() override;
  // On toolbars the painter's arrow for large buttons.
  int GetArrowWidth() override;
};
