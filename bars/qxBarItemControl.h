#pragma once
// The on-screen control of one item link in a bar window. It belongs to the link and lives while
// its bar window shows the link. It has no window of its own: it measures itself for the bar's
// layout, answers hit tests, keeps its hot, pressed and active state, turns the bar's mouse and
// key events into clicks, supplies hints, and paints itself by filling its draw parameters and
// handing them to the bar's painter.

#include <vector>

#include "bars/qxBarHints.h"
#include "bars/qxBarItemControlDrawParams.h"
#include "bars/qxBarItemControlViewInfo.h"
#include "controls/qxScreenTip.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxFading.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Menus.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/windef.h"

class TCustomqxBarControl;
class IqxBarAccessibilityHelper;
class TqxBarItemLink;
class TqxBarItem;
class TqxBarManager;
class TqxBarPainter;
class TkxCanvas;
class TkxStyle;
class TCustomImageList;

// What SelectFont changed on the canvas, for UnselectFont to put back.
struct TqxBarItemControlFontState {
  bool Selected = false;
  LOGFONTW SavedFont{};
};

class TqxBarItemControl : public TkxIUnknownObject,
                          public IqxScreenTipProvider,
                          public IqxBarHintSource,
                          public IqxBarCustomHintSource,
                          public IqxFadingObject,
                          public IqxFadingOptionsProvider {
  KX_CLASS(TqxBarItemControl, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TqxBarItemLink*>;
  explicit TqxBarItemControl(TqxBarItemLink* AItemLink);
  ~TqxBarItemControl() override;
  // Makes the draw parameters, the image cache and the view info of the classes the control
  // names, and measures the item's font.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  // IqxScreenTipProvider: the item's action, screen tip and shortcut text.
  TBasicAction* GetAction() override { return HintAction(); }
  TqxScreenTip* GetScreenTip() override { return HintScreenTip(); }
  String GetShortCut() override { return HintShortCutText(); }
  // IqxBarHintSource
  void GetHintText(String& AHint, String& AShortCut) override { GetHintTexts(AHint, AShortCut); }
  bool IsHintEnabled() override { return GetEnabled(); }
  TPoint GetHintPosition(TPoint ACursorPos, int AHintHeight) override;
  // The parent bar makes it, with the item's screen tip.
  TqxBarCustomHintViewInfo* CreateHintViewInfo(const String& AHintText, const String& AShortCut) override;
  // IqxBarCustomHintSource: the application's hint is the one of the control's bar.
  bool SupportsCustomHint() override { return IsCustomHintSupported(); }
  TControl* GetHintControl() override;

  TBasicAction* HintAction();
  TqxScreenTip* HintScreenTip();
  String HintShortCutText();

  TCustomqxBarControl* GetParent() const { return FParent; }
  TqxBarItemLink* GetItemLink() const { return FItemLink; }
  TqxBarItem* GetItem() const;
  TqxBarManager* GetBarManager() const;
  TqxBarItemControlViewInfo* GetViewInfo() const { return FViewInfo; }
  TqxBarItemControlDrawParams* GetDrawParams() const { return FDrawParams; }
  TqxCachedImageOptions* GetCachedImageOptions() const { return FCachedImageOptions; }
  TqxBarPainter* GetPainter() const;
  TqxBarPainter* Painter() const { return GetPainter(); }
  TClass GetPainterClass() const;
  // The link's item rectangle in the bar's client area.
  TRect GetItemBounds() const;
  // The left (physical) mouse button is down with the cursor in the item rectangle of an enabled
  // control.
  bool IsMousePressedInside();
  const std::vector<TRect>& GetParts() const { return FParts; }
  int GetHotPartIndex() const { return FHotPartIndex; }
  void SetHotPartIndex(int AIndex);
  // -1 outside the item rectangle; 100 inside it but on no part.
  int GetPartIndexAt(const TPoint& APoint) const;
  bool GetPressed() const { return FPressed; }
  void SetPressed(bool AValue);
  bool IsActive() const { return FIsActive; }
  // The control is no longer active, with nothing of its drop-down touched (that is gone already).
  void LoseActiveState() { FIsActive = false; }
  bool IsDestroying() const { return FDestroying; }

  // The item's own background brush; the bar's brush when the item has none.
  HBRUSH GetBkBrush() const;
  bool HasOwnBkBrush() const { return FBkBrush != nullptr; }
  bool GetNonRecent() const { return FNonRecent; }
  void SetNonRecent(bool AValue) { FNonRecent = AValue; }
  bool GetChangeRecentGroup() const { return FChangeRecentGroup; }
  void SetChangeRecentGroup(bool AValue) { FChangeRecentGroup = AValue; }
  bool GetBreakingRow() const { return FBreakingRow; }
  void SetBreakingRow(bool AValue) { FBreakingRow = AValue; }
  bool GetLastInRow() const { return FLastInRow; }
  void SetLastInRow(bool AValue) { FLastInRow = AValue; }
  bool GetSelectedByMouse() const { return FSelectedByMouse; }
  void SetSelectedByMouse(bool AValue) { FSelectedByMouse = AValue; }
  bool GetShowAnimation() const { return FShowAnimation; }
  void SetShowAnimation(bool AValue) { FShowAnimation = AValue; }
  // The control is its bar's selected one; a disabled control selected by the mouse is not.
  virtual bool IsSelected() const;
  // The control's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();
  virtual TClass GetAccessibilityHelperClass();

  // --- view levels and sizes -----------------------------------------------------------------
  // The possible levels; raises "<class>.GetPossibleViewLevels = []" when there are none.
  TqxBarItemViewLevels GetCheckedViewLevels();
  // The possible levels the link allows; all possible ones when it allows none of them.
  TqxBarItemViewLevels GetAllowedViewLevels();
  int CalcWidth();
  int CalcHeight();
  int GetWidthAtViewLevel(TqxBarItemViewLevel AViewLevel);
  // The layout changed its mind about the icon part or the allowed levels.
  bool HasLayoutChanged();
  void UpdateParts();
  int EffectiveTextSize() const;
  // The text height of the item's own font when its style sets one, else 0.
  int OwnTextSize() const;
  // The parent fades its items, a fader exists and the painter draws for it.
  bool IsFadingAvailable();
  // The full drawing parameters; a control that turned hot or stopped being hot (not by the
  // keyboard) fades in or out where fading is available.
  void UpdateFading();
  // The alignment the control is laid out with: its item's.
  virtual TqxBarItemAlign GetActualAlign();
  // The manager shows large icons and the painter draws them.
  bool IsLargeIconsMode();
  TSize TextExtent(const String& AText);
  int TextHeight() { return TextExtent(u"Zq").cy; }
  int TextWidth(const String& AText) { return TextExtent(AText).cx; }
  // The width of the rectangle AText takes when drawn: its widest line, without the accelerator
  // marks.
  int TextRectWidth(const String& AText);
  bool HasImage(TqxBarItemControlViewSize AViewSize);
  bool UseLargeImages(TqxBarItemControlViewSize AViewSize);
  bool HasLargeImage(TqxBarItemControlViewSize AViewSize);
  bool UseLargeGlyph(TqxBarItemControlViewSize AViewSize);
  // Drops the prepared image; with ARepaint the control shows again.
  void InvalidateImageCache(bool ARepaint);

  // IqxFadingObject: the fader asks the control through its fading operations.
  bool IsFadingAllowed() override { return FadingAllowed(); }
  void RepaintFadingImage() override { RedrawForFading(); }
  void ProvideFadingImages(TBitmap*& AImage1, TBitmap*& AImage2) override { MakeFadingImages(AImage1, AImage2); }
  // IqxFadingOptionsProvider: the painter's options for item controls.
  TqxFadingOptions* GetFadingOptions() override;

  // --- virtual operations, in their slot order ---------------------------------------------------
  virtual bool FadingAllowed() { return false; }
  virtual void RedrawForFading() { Repaint(); }
  virtual bool DoHint(bool& ANeedDeactivate, String& AHintText, String& AShortCut);
  virtual bool GetEnabled();
  // The bar's answer: its painter draws the hints itself.
  virtual bool IsCustomHintSupported();
  virtual bool IsFadingSelected() { return FDrawParams->DrawSelected; }
  // The fader of the control's bar; none without a bar.
  virtual TqxFader* GetFader();
  // The fader's two pictures of the control: not hot, then hot. Nothing in the base.
  virtual void MakeFadingImages(TBitmap*& AFadeOut, TBitmap*& AFadeIn) {
    AFadeOut = nullptr;
    AFadeIn = nullptr;
  }
  virtual void BeginGroupChanged();
  virtual void CaptionChanged();
  virtual void EnabledChanged();
  virtual void ImageChanged();
  virtual void HotImageChanged() {}
  virtual void LargeImageChanged();
  virtual void PartsChanged();
  virtual void PaintStyleChanged() {}
  virtual void BarShowingChanged(bool) {}
  virtual void PressedChanged();
  virtual void ViewVisibleChanged(bool) {}
  virtual void VisibilityChanged();
  virtual void WidthChanged();
  virtual void BarWindowLost() {}
  virtual bool SupportsButtonGroup() { return false; }
  virtual bool AcceptsClick() { return true; }
  virtual bool IsCustomizable();
  virtual bool CanDeactivateTo(TComponent*) { return CanBeHidden(); }
  virtual bool CanBeHidden() { return true; }
  virtual bool CanSelect();
  virtual void UpdateHotPart(const TPoint& APoint);
  // The click road: Trigger is press and click together (keyboard, shortcuts); the mouse presses
  // on button-down and clicks on button-up.
  virtual void Trigger(bool AByMouse, WORD AKey);
  virtual void Activate(bool, bool) { FIsActive = true; }
  virtual void Deactivate(bool) { FIsActive = false; }
  virtual void Press(bool, WORD) {}
  virtual void PerformClick(bool AByMouse);
  virtual void Reselect(bool AWasSelected, bool& AHandled);
  virtual bool HandlesKey(WORD) { return false; }
  virtual TqxBarItemViewLevels GetPossibleViewLevels();
  virtual TqxBarItemControlViewStructure GetViewStructure();
  virtual TqxBarItemControlViewStructure GetDefaultViewStructure() { return {}; }
  virtual TqxBarItemControlViewSize GetViewSize();
  virtual TqxBarItemControlViewSize GetDefaultViewSize();
  virtual TqxBarPaintType GetPaintType();
  virtual int GetPartCount() { return 1; }
  virtual TqxBarItemControlViewInfoClass GetViewInfoClass() {
    return TqxBarItemControlViewInfo::StaticClass();
  }
  virtual bool IsGrayScale() { return false; }
  virtual String GetCaption();
  // Text and shadow colours (the shadow stands one pixel right and down; equal colours: no shadow).
  virtual void GetTextColors(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                             TColor& AShadowColor);
  virtual TqxBarItemControlDrawParamsClass GetDrawParamsClass() {
    return TqxBarItemControlDrawParams::StaticClass();
  }
  virtual TBitmap* GetGlyph();
  // The painter's answer counts only while the item's image comes from a list with a disabled
  // counterpart; APaintType is where the image is drawn.
  virtual bool IsImageEnabled(TqxBarPaintType APaintType = ptHorz);
  virtual int GetImageIndex();
  virtual TCustomImageList* GetImageList(TqxBarItemControlViewSize AViewSize);
  // The manager whose image lists the control draws from: its item's.
  virtual TqxBarManager* GetImagesManager();
  virtual TCustomImageList* UsedImages();
  virtual String GetHint();
  virtual void GetHintTexts(String& AHint, String& AShortCut);
  virtual TCustomImageList* UsedHotImages();
  virtual TBitmap* GetLargeGlyph();
  virtual int GetLargeImageIndex();
  virtual TCustomImageList* UsedLargeImages();
  virtual TqxBarMenuItemSize GetItemSize();
  // The item's shortcut; 0 without an item.
  virtual TShortCut GetShortCutValue();
  virtual int GetTextAreaOffset();
  // With the item's style text colour both colours are that colour.
  virtual void GetTextColorsWithStyle(bool AEnabled, bool ASelected, bool AFlat, TColor& ATextColor,
                                      TColor& AShadowColor);
  virtual void FillDrawParams(bool AFull);
  virtual void BuildParts();
  virtual void CalcFontAndBrush();
  virtual void CalcBrushAndTextSize();
  virtual void DrawContent(const TRect&, TqxBarPaintType) {}
  virtual void SelectFont(HFONT AFontHandle, TkxStyle* AStyle, TqxBarItemControlFontState& AState);
  virtual void UnselectFont(TqxBarItemControlFontState& AState);
  virtual TCustomqxBarControl* OpenedSubMenu() { return nullptr; }
  virtual TRect GetInnerWindowRect() { return TRect(); }
  virtual int GetTextWidth();
  // The glyph the control shows: AGlyph, else image AImageIndex of AImages. False without one.
  virtual bool GetImageInfo(TqxBarItemControlViewSize AViewSize, bool AHot, int& AImageIndex,
                            TCustomImageList*& AImages, TBitmap*& AGlyph);
  virtual int GetCurrentImageIndex(TqxBarItemControlViewSize AViewSize);
  virtual void GetImageSize(TqxBarItemControlViewSize AViewSize, TSize& ASize);
  // Left and right indents of a part, as the Left and Right of a rectangle.
  virtual void GetPartIndents(TqxBarItemControlPart APart, TRect& AIndents);
  virtual int GetCaptionAreaWidth();
  virtual int GetControlAreaWidth() { return 0; }
  virtual int GetGlyphAreaWidth();
  virtual int GetTextOffset();
  virtual int GetHeight();
  virtual int GetWidth();
  virtual int GetSmallWidth();
  virtual int GetLargeWidth();
  virtual int GetMenuHeight();
  virtual int GetMenuWidth();
  virtual int MinimumHeight() { return 1; }
  virtual int MinimumWidth() { return 1; }
  virtual int GetLargeHeight() { return 0; }
  virtual int GetSmallHeight();
  virtual int GetHorzHeight();
  virtual int GetHorzWidth();
  virtual bool CanSelectWithoutFocusing();
  virtual bool HasToolbarHint();
  // The bar's: whether a menu it opens casts its shadow around it.
  virtual bool ChildrenHaveShadows();
  virtual bool WantsMouse() { return CanSelect() || AcceptsClick(); }
  virtual bool IsChildWindow(HWND AWnd);
  virtual bool ClosesMenuOnClick() { return true; }
  virtual bool HasDropDown() { return false; }
  virtual bool IsTransparent() { return false; }
  virtual bool HandlesDblClick() { return false; }
  virtual bool IgnoredWhileCustomizing() { return false; }
  virtual bool DrawsAsMenuItem() { return false; }
  virtual bool IsVertical();
  virtual bool NeedsCaptureOnPress() { return false; }
  virtual bool CanStartSizing(const TPoint&) { return false; }
  virtual void StartSizing(const TPoint&) {}
  virtual void ContinueSizing(const TPoint&) {}
  virtual void EndSizing(bool) {}
  virtual bool HasWindow() { return false; }
  virtual HWND GetWindowHandle() { return nullptr; }
  virtual bool IsDroppedDown() { return false; }
  virtual void Repaint();
  virtual void Update();
  // The item's glyph layout on large buttons (0: left, 1: right, 2: top, 3: bottom).
  virtual int GetGlyphLayout() { return 0; }
  // While the painter fills the control's background through its menu, the menu paints it as a
  // non-recent item when the control is one; afterwards the menu is plain again.
  void CopyNonRecentToSubMenu();
  void ClearSubMenuNonRecent();
  // A drawing level of the paint canvas: what the drawing between the two leaves in the canvas
  // (clip, colours, font, mode) is undone at its end, so that the parts drawn afterwards start
  // from the state the control's painting began with.
  void BeginPainting();
  void EndPainting();

  // --- message-style handlers ----------------------------------------------------------------
  virtual void DblClick() {}
  virtual bool WantsDblClick();
  virtual void KeyDown(WORD&, TShiftState) {}
  virtual void KeyUp(WORD&, TShiftState) {}
  virtual void KeyPress(char16_t&) {}
  virtual void MouseDown(TMouseButton, TShiftState, int, int) {}
  virtual void MouseEnter(TShiftState, int X, int Y) { UpdateHotPart(TPoint(X, Y)); }
  virtual void MouseMove(TShiftState, int X, int Y) { UpdateHotPart(TPoint(X, Y)); }
  virtual void MouseLeave() { UpdateHotPart(TPoint(-1, -1)); }
  virtual void MouseUp(TMouseButton, TShiftState, int, int) {}

  // Draws the control into ARect of ACanvas through the painter.
  void Paint(TkxCanvas* ACanvas, const TRect& ARect, TqxBarPaintType APaintType);
  // The canvas being painted on; the bar's canvas outside Paint.
  TkxCanvas* GetPaintCanvas() const;
  // The item's own background brush and text height follow its style again.
  void StyleChanged();

protected:
  // The painter's own measures that the control families read.
  bool PainterUsesItemTextColorForArrow();
  void PainterAddDropDownArrowSize(TSize& ASize);
  int PainterLargeGlyphLayout();
  bool PainterIsMenuLikeItem();
  void PainterEditTextRect(TRect& R);
  void ClearReferences();
  bool IsForeignInCustomizing();
  TkxStyle* GetItemStyle() const;

  TkxCanvas* FActiveCanvas = nullptr;
  HBRUSH FBkBrush = nullptr;
  bool FBreakingRow = false;
  TqxCachedImageOptions* FCachedImageOptions = nullptr;
  bool FChangeRecentGroup = false;
  bool FDestroying = false;
  bool FIsActive = false;
  TqxBarItemLink* FItemLink;
  bool FLastInRow = false;
  bool FNonRecent = false;
  TCustomqxBarControl* FParent;
  bool FPressed = false;
  int FTextSize = 0;
  TqxBarItemControlDrawParams* FDrawParams = nullptr;
  int FHotPartIndex = -1;
  std::vector<TRect> FParts;
  TqxBarItemControlViewInfo* FViewInfo = nullptr;
  bool FSelectedByMouse = false;
  bool FShowAnimation = false;

private:
  TqxBarItemControlFontState FPaintFontState;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
};
using TqxBarItemControlClass = TClassOf<TqxBarItemControl>;
