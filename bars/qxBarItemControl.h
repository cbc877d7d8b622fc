#pragma once
// The on-screen control of one item link in a bar window. It belongs to the link and lives while
// its bar window shows the link. It never draws by itself: it fills its draw parameters and asks
// the bar's painter.

#include "foundation/qxCoreClasses.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"
#include "platform/rtl/windef.h"

class TCustomqxBarControl;
class TqxBarItemLink;
class TqxBarItem;
class TqxBarItemControl;
class TqxBarPainter;
class TkxCanvas;
class TCustomImageList;

// Where an item is drawn: on a horizontal bar, in a menu, on a vertical bar.
KX_ENUM(TqxBarPaintType, ptHorz, ptMenu, ptVert);
KX_ENUM(TqxBarItemControlViewSize, cvsSmall, cvsMedium, cvsLarge);
KX_ENUM(TqxBarItemControlPart, cpIcon, cpText);
using TqxBarItemControlViewStructure = TSet<TqxBarItemControlPart>;

// What a control tells the painter about itself before it is drawn.
class TqxBarItemControlDrawParams : public TObject {
  KX_CLASS(TqxBarItemControlDrawParams, TObject)
  using TCreateArgs = std::tuple<TqxBarItemControl*>;
  explicit TqxBarItemControlDrawParams(TqxBarItemControl* ABarItemControl)
      : FBarItemControl(ABarItemControl) {}
  TqxBarItemControl* GetBarItemControl() const { return FBarItemControl; }
  TqxBarItemControlViewSize GetViewSize() const { return FViewSize; }
  void SetViewSize(TqxBarItemControlViewSize AValue) { FViewSize = AValue; }

  TkxCanvas* Canvas = nullptr;
  String Caption;
  String Description;
  String ShortCut;
  TqxBarPaintType PaintType = ptHorz;
  TqxBarItemControlViewStructure ViewStructure;
  bool Enabled = true;
  bool CanSelect = true;
  bool DrawSelected = false;
  bool DroppedDown = false;
  bool IsDropDown = false;
  int HotPartIndex = -1;
  bool IsCustomizing = false;
  bool IsPressed = false;
  bool SelectedByKey = false;
  TSize DefaultButtonSize{};

private:
  TqxBarItemControlViewSize FViewSize = cvsSmall;
  TqxBarItemControl* FBarItemControl;
};

// The button-like controls' additions, read by the glyph and caption drawing.
class TqxBarButtonLikeControlDrawParams : public TqxBarItemControlDrawParams {
  KX_CLASS(TqxBarButtonLikeControlDrawParams, TqxBarItemControlDrawParams)
  using TqxBarItemControlDrawParams::TqxBarItemControlDrawParams;
  TSize ArrowSize{};
  TRect ContentOffset{};
  bool Downed = false;
  bool DrawDowned = false;
  bool DropDownEnabled = true;
  bool DroppedDownFlat = false;
  bool GrayScale = false;
  bool IsFlatText = false;
  bool IsLowered = false;
  bool IsMenuItem = false;
  bool IsTextSelected = false;
  bool SplitDropDown = false;
};

// A control's place in its bar's layout. While it is in the bar's view info the control is laid
// out: only laid-out controls are hit and painted.
class TqxBarItemControlViewInfo : public TObject {
  KX_CLASS(TqxBarItemControlViewInfo, TObject)
  using TCreateArgs = std::tuple<TqxBarItemControl*>;
  explicit TqxBarItemControlViewInfo(TqxBarItemControl* AControl) : FControl(AControl) {}
  ~TqxBarItemControlViewInfo() override;
  TqxBarItemControl* GetControl() const { return FControl; }
  const TRect& GetBounds() const { return FBounds; }
  void SetBounds(const TRect& AValue) { FBounds = AValue; }
  const TRect& GetImageBounds() const { return FImageBounds; }
  void SetImageBounds(const TRect& AValue) { FImageBounds = AValue; }

private:
  TRect FBounds{};
  TRect FImageBounds{};
  TqxBarItemControl* FControl;
};

class TqxBarItemControl : public TkxIUnknownObject {
  KX_CLASS(TqxBarItemControl, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TCustomqxBarControl*, TqxBarItemLink*>;
  TqxBarItemControl(TCustomqxBarControl* AParent, TqxBarItemLink* AItemLink);
  ~TqxBarItemControl() override;

  TCustomqxBarControl* GetParent() const { return FParent; }
  TqxBarItemLink* GetItemLink() const { return FItemLink; }
  TqxBarItem* GetItem() const;
  TqxBarItemControlViewInfo* GetViewInfo() const { return FViewInfo; }
  // Made on first use, of the class CreateDrawParams answers.
  TqxBarItemControlDrawParams* GetDrawParams();
  TqxBarPainter* GetPainter() const;
  // The bounds of the control in its bar's client area (its view info's).
  TRect GetItemBounds() const;

  // The item's own background brush; 0 when the item has no colour of its own.
  HBRUSH GetBkBrush() const;
  bool HasOwnBkBrush() const { return FBkBrush != nullptr; }
  bool GetNonRecent() const { return FNonRecent; }
  void SetNonRecent(bool AValue) { FNonRecent = AValue; }
  // The control is the first of a run of non-recent or of recent controls.
  bool GetChangeRecentGroup() const { return FChangeRecentGroup; }
  void SetChangeRecentGroup(bool AValue) { FChangeRecentGroup = AValue; }
  bool GetSelectedByMouse() const { return FSelectedByMouse; }
  void SetSelectedByMouse(bool AValue) { FSelectedByMouse = AValue; }
  bool GetShowAnimation() const { return FShowAnimation; }
  void SetShowAnimation(bool AValue) { FShowAnimation = AValue; }
  bool IsSelected() const;
  bool IsActive() const { return FActive; }

  virtual bool GetEnabled();
  virtual bool CanSelect() { return true; }
  // A control that can be clicked without being selectable (a static text link).
  virtual bool AcceptsClick() { return false; }
  bool WantsMouse() { return CanSelect() || AcceptsClick(); }
  virtual bool HasWindow() { return false; }
  virtual HWND GetWindowHandle() { return nullptr; }
  // A selected control may take a key itself (an edit its characters).
  virtual bool WantsKey(WORD) { return false; }
  virtual bool HandlesDblClick() { return false; }
  virtual bool IsCustomizable() { return true; }
  virtual bool IgnoredWhileCustomizing() { return false; }
  virtual bool CanBeHidden() { return true; }
  virtual bool CanDeactivateTo(TComponent*) { return true; }
  // The item's glyph layout on large buttons (0: left, 1: right, 2: top, 3: bottom).
  virtual int GetGlyphLayout() { return 0; }
  virtual bool IsImageEnabled(TqxBarPaintType) { return GetEnabled(); }
  // Whether a click on the control closes the menus it lies in (window and sub-item controls keep
  // them open).
  virtual bool ClosesMenusOnClick() { return true; }

  // The click road: Trigger is press and click together (keyboard, shortcuts); the mouse presses
  // on button-down and clicks on button-up.
  void Trigger(bool AByMouse, WORD AKey);
  virtual void Press(bool, WORD) {}
  virtual void PerformClick(bool AByMouse);
  virtual void Activate(bool, bool) { FActive = true; }
  virtual void Deactivate(bool) { FActive = false; }
  virtual void BarWindowLost() {}
  virtual void BarShowingChanged(bool) {}
  // Mouse and key handlers, in the bar's client coordinates.
  virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void MouseUp(TMouseButton, TShiftState, int, int) {}
  virtual void MouseEnter(TShiftState, int, int) {}
  virtual void MouseLeave() {}
  virtual void MouseMove(TShiftState, int, int) {}
  virtual void DblClick() {}
  virtual void KeyDown(WORD&, TShiftState) {}

  // Draws the control into ARect of ACanvas through the painter.
  void Paint(TkxCanvas* ACanvas, const TRect& ARect, TqxBarPaintType APaintType);
  virtual void DrawInterior(const TRect&) {}
  virtual void CalcDrawParams();

  // The glyph the control shows: AGlyph, else image AImageIndex of AImages. False without one.
  virtual bool GetImageInfo(TqxBarItemControlViewSize AViewSize, bool AHot, int& AImageIndex,
                            TCustomImageList*& AImages, TBitmap*& AGlyph);
  virtual void GetImageSize(TqxBarItemControlViewSize AViewSize, TSize& ASize);
  // Text and shadow colours (the shadow stands one pixel right and down; equal colours: no shadow).
  virtual void GetTextColorsWithStyle(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                      TColor& AShadowColor);
  // The bar's background under the control is painted between these two.
  virtual void BeginBackgroundPainting() {}
  virtual void EndBackgroundPainting() {}

  // The link's user overrides or visibility changed, or the bar layout moved the control.
  virtual void CaptionChanged() {}
  virtual void GlyphChanged() {}
  virtual void PaintStyleChanged() {}
  virtual void WidthChanged() {}
  virtual void VisibleChanged() {}
  virtual void BoundsChanged() {}
  virtual void Repaint();

protected:
  virtual TqxBarItemControlDrawParams* CreateDrawParams() {
    return NewObject<TqxBarItemControlDrawParams>(this);
  }
  HBRUSH FBkBrush = nullptr;
  bool FNonRecent = false;
  bool FChangeRecentGroup = false;

private:
  TCustomqxBarControl* FParent;
  TqxBarItemLink* FItemLink;
  TqxBarItemControlViewInfo* FViewInfo;
  TqxBarItemControlDrawParams* FDrawParams = nullptr;
  bool FActive = false;
  bool FSelectedByMouse = false;
  bool FShowAnimation = false;
};
using TqxBarItemControlClass = TClassOf<TqxBarItemControl>;
