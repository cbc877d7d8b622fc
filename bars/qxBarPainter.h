#pragma once
// The bar painters as the manager makes them: one per style, made again whenever the style, the
// look-and-feel or the visual styles change. A painter draws every pixel of the bars, menus and
// item controls and measures almost every size of theirs. It holds no state: everything comes
// from its arguments, it never raises, it borrows the brushes it is given and deletes every GDI
// object it makes, and it restores every clip region it changes before it returns.
//
// The operations are declared in their slot order.

#include "bars/qxBarControlTypes.h"
#include "bars/qxBarDrawParams.h"
#include "bars/qxBarItemControl.h"
#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/StdCtrls.h"

class TCustomqxBarControl;
class TqxBarControl;
class TqxBarSubMenuControl;
class TqxBar;
class TqxBarManager;
class TqxBarCustomCombo;
class TkxLookAndFeel;
class TqxDockControl;
class TqxBarCustomHintViewInfo;
class TkxCanvas;

KX_ENUM(TqxBarSpinEditButton, sbUp, sbDown);

// What the painters read of a menu window beyond its bar control; the menu window answers it. A
// bar window that does not is drawn as a menu without detach caption, band or background image.
class IqxBarSubMenuPaintInfo {
public:
  virtual ~IqxBarSubMenuPaintInfo() = default;
  virtual bool HasDetachCaption() = 0;
  // In window coordinates: the caption lies in the frame, above the client area, and is drawn on
  // the window DC with the frame.
  virtual TRect GetDetachCaptionRect() = 0;
  virtual bool GetDetachCaptionSelected() = 0;
  // The band width its owner (a large-item menu's side band) provides; 0 without one.
  virtual int GetOwnerBandSize() = 0;
  // The background brush of non-recent links.
  virtual HBRUSH GetLightBrush() = 0;
  virtual TBitmap* GetBackgroundBitmap() = 0;
  // Brackets drawing on the menu's behalf of AControl: the menu takes the control's non-recent
  // state meanwhile, and a drawing with the light brush gets the brush's palette in ADC.
  virtual void BeginItemPainting(TqxBarItemControl*, HDC, bool) {}
  virtual void EndItemPainting(HDC, bool) {}
};

class TqxBarPainter : public TkxIUnknownObject {
  KX_CLASS(TqxBarPainter, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TkxCustomLookAndFeelPainter*>;
  // The manager passes its look-and-feel's skin painter (null without a skin); no painter here
  // keeps it.
  explicit TqxBarPainter(TkxCustomLookAndFeelPainter*) {}

protected:
  virtual void BarFillClientArea(TCustomqxBarControl* ABarControl);
  // Called by a toolbar instead of its own non-client painting when BarPaintsNonClientArea holds.
  virtual void BarDrawNonClientArea(TCustomqxBarControl*, HDC) {}
  virtual void BarFloatingCaptionRect(TCustomqxBarControl* ABarControl, const TRect& R, TRect& ACaptionR);
  virtual bool BarPaintsNonClientArea() { return false; }
  virtual bool NeedsDoubleBuffering() { return false; }
  virtual bool SupportsLargeIcons() { return true; }
  // Descendants draw the raised or sunken glyph frame.
  virtual void PaintGlyphFrame(TqxBarItemControl*, HDC, bool, bool, bool, bool, bool, bool, TqxBarPaintType,
                               const TRect&, bool, HBRUSH) {}
  virtual void PaintCheckSign(TqxBarItemControl*, HDC, int, int, int) {}
  virtual void PaintGlyphlessCheck(TqxBarItemControl* ABarItemControl, HDC DC, bool ADowned,
                                   TqxBarPaintType APaintType, const TRect& R);
  virtual void PaintSmallArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool ASelected,
                               bool AEnabled, TkxArrowDirection ADirection);
  virtual void PaintSizedArrow(HDC DC, const TRect& R, TColor AColor, bool AFlat, bool AEnabled,
                               bool ASelected, int ASize, TkxArrowDirection ADirection);
  virtual void PaintSelectionFrame(HDC, const TRect&) {}
  virtual TColor TextColorByState(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat);

  // Read by the item controls' text colours (through their friendship).
  virtual void GetItemTextColors(TqxBarItemControl* ABarItemControl, bool AEnabled, bool ASelected,
                                 bool AFlat, TColor& ATextColor, TColor& AShadowColor);
  virtual void DisabledTextAndShadow(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat,
                                     TColor& ATextColor, TColor& AShadowColor);
  virtual TColor ItemTextColor(TqxBarItemControl* ABarItemControl, bool ASelected, bool AFlat);
  virtual TColor ArrowColor(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool UseFadedDisabledImages(TCustomqxBarControl* ABarControl);
  // Keeps its slot; the standard painter answers True and nothing reads it.
  virtual bool ReservedStandardQuery() { return false; }
  virtual bool SubMenuPlainRecentGroups() { return false; }
  virtual bool SupportsFadingPainter();
  virtual bool IsMenuLikeItem(TqxBarItemControl*) { return false; }
  virtual bool UsesItemTextColorForArrow(TqxBarItemControlDrawParams*) { return false; }
  // APosition comes in as the cursor position; the control places the hint below it, or above
  // itself where the work area ends first. ABounds (client coordinates of AControl) are what the
  // hint is for, which a descendant may place it by.
  virtual void BarCalcHintPosition(TCustomqxBarControl* AControl, const TRect& ABounds, TPoint& APosition,
                                   int AHeight);
  // A plain bar hint for the manager at the cursor; the caller owns it.
  virtual TqxBarCustomHintViewInfo* CreateBarHintViewInfo(TqxBarManager* AManager, const String& AHintText,
                                                          const String& AShortCut);
  virtual bool CustomHintsSupported() { return true; }
  virtual bool IsShortRect(const TRect& R) { return R.Height() < 17; }
  // The caption colour while the main form is active (AActive) or not.
  virtual TColor FloatingCaptionFillColor(TqxBarControl* ABarControl, bool AActive);
  // COLOR_CAPTIONTEXT.
  virtual TColor FloatingCaptionTextColor(TqxBarControl*) { return TColor(0xFF000000 | 9); }
  // The colour of the signs drawn on the caption's buttons; AState is the button's TqxBarMarkState.
  virtual TColor CaptionSignColor(TqxBarControl*, int) { return TColor(0xFF000000 | 9); }
  // The size grip's lines in R (window coordinates of a status bar).
  virtual void BarDrawSizeGrip(TqxBarControl* ABarControl, HDC DC, const TRect& R);
  // The caption's mark: a small triangle pointing down, centred in R.
  virtual void BarDrawCaptionMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R);
  // One chevron of a truncated toolbar's mark, AOffset along the bar (client coordinates).
  virtual void BarDrawTruncationChevrons(TqxBarControl* ABarControl, HDC DC, int AOffset);
  virtual void BarDrawMarkBackground(TCustomqxBarControl*, HDC, HBRUSH, const TRect&) {}
  // The customize arrow while quick customizing is offered, and the chevrons of a truncated bar.
  virtual void BarDrawMarkSign(TqxBarControl* ABarControl, HDC DC, const TRect& R);
  // Where the caption text starts when the bar has caption buttons (after them), and where the
  // text R it is clipped to ends.
  virtual void FloatingCaptionTextOrigin(TqxBarControl* ABarControl, int& X, TRect& R);
  virtual int MarkSignSysColorIndex(TqxBarControl*) { return 18; } // COLOR_BTNTEXT
  virtual void DrawButtonCaptionText(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, UINT AFormat,
                                     UINT AAlignment);
  virtual void CalcButtonCaptionRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R, UINT& AAlignment,
                                     const TRect& AImageBounds);
  virtual TRect GlyphAreaIndents(TqxBarItemControlDrawParams*) { return TRect(4, 0, 0, 0); }
  virtual void CalcCaptionTextRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual int LargeGlyphLayout(TqxBarItemControlDrawParams* ADrawParams);
  virtual void AddDropDownArrowSize(TqxBarItemControlDrawParams* ADrawParams, int& ASize);
  virtual int EllipsisDotOffset(int ADotSize) { return ADotSize; }
  virtual TRect CalcCustomColorButtonRect(TqxBarItemControlDrawParams* ADrawParams, const TRect& ABounds);
  virtual int CustomColorButtonWidth(TqxBarPaintType APaintType, const TRect& R);
  virtual void PaintEllipsisDot(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void PaintEllipsis(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void PaintComboArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, TColor AColor,
                               int ASize);
  virtual void FillArrowArea(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  virtual void PaintScrollArrow(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                TkxArrowDirection ADirection, TColor AColor, const TRect& R);
  virtual void SubMenuDrawScrollButton(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                       bool AIsBottom);
  virtual void SubMenuFillScrollButton(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                       bool AIsBottom);
  virtual void SubMenuDrawScrollSeparator(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                          bool AIsBottom);
  virtual TRect SubMenuScrollButtonRect(TCustomqxBarControl* ABarSubMenuControl, bool AIsBottom);
  virtual int SubMenuScrollButtonHeight(TCustomqxBarControl* ABarSubMenuControl);
  virtual int ScrollArrowSize(int ATextSize) { return ATextSize / 3 - 1; }
  virtual void PaintExpandChevrons(TCustomqxBarControl* ABarSubMenuControl, HDC DC, bool ASelected,
                                   const TRect& R);
  virtual void SubMenuDrawExpandButton(TCustomqxBarControl* ABarControl, const TRect& R, bool ASelected);
  virtual void SubMenuDrawExpandButtonFrame(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R);
  // A menu that can scroll keeps its scroll-button rows free of items.
  virtual bool ReservesScrollButtonAreas() { return true; }
  // The text area inside an edit box R; an edit item's window formats its text there too.
  virtual void EditTextRect(TqxBarItemControl* AControl, TRect& R);
  virtual void PaintSpinArrow(TqxBarItemControlDrawParams* ADrawParams, const TPoint& P, int APart);
  virtual TColor SysPanelBorderColor() { return clWindowFrame; }
  virtual TkxCustomLookAndFeelPainter* LookAndFeelPainter();
  virtual void PaintButtonText(HDC DC, const TRect& R, bool AOpaque, const String& AText, int AShift);
  virtual void PaintVerticalSizeGrip(HDC DC, const TRect& R);

public:
  // --- construction and part calculation -----------------------------------------------------
  virtual void CalculateExtraMenuButtonParts(TqxBarItemControlDrawParams* ADrawParams,
                                             TqxBarItemControlParts& AParts);
  virtual void CalculateButtonParts(TqxBarItemControlDrawParams* ADrawParams, TqxBarItemControlParts& AParts);
  virtual void CalculateColorComboParts(TqxBarItemControlDrawParams* ADrawParams,
                                        TqxBarItemControlParts& AParts, const TRect& ABounds);
  virtual void CalculateComboParts(TqxBarItemControlDrawParams* ADrawParams, TqxBarItemControlParts& AParts,
                                   const TRect& ABounds);
  virtual void CalculateEditParts(TqxBarItemControlDrawParams* ADrawParams, TqxBarItemControlParts& AParts,
                                  const TqxBarItemControlParts& ASourceParts);
  virtual void CalculateSpinEditParts(TqxBarItemControlDrawParams* ADrawParams,
                                      TqxBarItemControlParts& AParts, const TRect& ABounds);
  // Nil: no painter of this system lets bar elements fade.
  virtual TObject* GetBarItemControlFadingOptions() { return nullptr; }
  virtual TRect GetToolbarContentOffsets(TqxBar* ABar, TqxBarDockingStyle ADockingStyle, bool AHasSizeGrip);
  virtual int GetToolbarsOffsetForAutoAlign() { return 0; }
  virtual int GetBorderSize() { return 0; }
  virtual int GetIconAreaSize(TCustomqxBarControl* ABarControl);
  virtual int GetControlCaptionOffset(TqxBarItemControl* ABarItemControl);
  virtual int GetDefaultTextSize(TkxCanvas* ACanvas);
  virtual int GetPopupWindowBorderWidth() { return 2; }
  virtual void GetLargeImageBounds(TqxBarItemControl* AItemControl, const TSize& AImageSize, TRect& R,
                                   TqxBarItemControlViewStructure AViewStructure, TqxBarPaintType APaintType,
                                   const TRect& ADrawRect);

  // --- glyphs, backgrounds and texts -----------------------------------------------------------
  virtual void DrawBackground(TqxBarItemControl* ABarItemControl, HDC DC, bool AOpaque, HBRUSH ABrush,
                              const TRect& R);
  virtual void DrawBackgroundFrameRect(TqxBarItemControl* ABarItemControl, HDC DC, bool AOpaque,
                                       HBRUSH ABrush, const TRect& R);
  virtual void DrawDisabledShadowRect(TqxBarItemControl* ABarItemControl, HDC DC, const TRect& R);
  virtual void DrawItemBackground(TqxBarItemControl* ABarItemControl, TkxCanvas* ACanvas, HBRUSH ABrush,
                                  const TRect& R);
  virtual void DrawGlyph(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool AGrayScale,
                         bool AForceUseBkBrush, bool ACenter, bool ADroppedDown, bool ADrawDowned,
                         bool ADowned, bool ASelected, bool AGlyphEmpty, TqxBarItemControlViewSize AViewSize,
                         TqxBarItemControlViewStructure AViewStructure, TqxBarPaintType APaintType,
                         TRect& AImageBounds, const TRect& AFullBounds, const TRect& ADrawRect);
  virtual void DrawGlyphAndBkgnd(TqxBarItemControl* ABarItemControl, HDC DC, bool AIsSplit, bool AGrayScale,
                                 bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned, bool ADowned,
                                 bool ASelected, bool AGlyphEmpty, int AImageIndex, TCustomImageList* AImages,
                                 TBitmap* AGlyph, TqxBarPaintType APaintType, const TRect& AGlyphRect,
                                 const TRect& R);
  // A menu item's background: the base paints the whole item, on the selection colour while it is
  // selected; descendants split it into the icon column and the text area.
  // Every descendant paints a menu item's background here; the base leaves it as the menu's.
  virtual void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawItemText(TqxBarItemControl* ABarItemControl, HDC DC, const String& S,
                            const TRect& APaintRect, UINT AFormat, UINT AAlignment, bool AEnabled,
                            bool ASelected, bool ARotated, bool AClipped, bool AFlatText);
  virtual void DrawLowered(HDC DC, TRect& R);
  // Descendants draw the framed and filled button face; R ends up inside the frame.
  virtual void FrameAndFillRect(TqxBarItemControl*, HDC, bool, bool, bool, TRect&) {}
  virtual TRect GetCaptionOffsets() { return TRect(2, 2, 2, 3); }
  virtual HBRUSH GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType,
                                 bool AGrayScale, bool AForceUseBkBrush, bool ADroppedDown, bool ADrawDowned,
                                 bool ADowned, bool ASelected, bool AGlyphEmpty);
  virtual int GlyphDownShift(TqxBarItemControl*) { return 0; }
  virtual int GlyphDrawDownedShift(TqxBarItemControl*, bool) { return 0; }
  virtual bool IsFlatGlyphImage() { return false; }
  virtual bool IsFlatItemText() { return false; }
  virtual bool IsFlatItemTextForMenu();
  virtual bool IsCustomSelectedTextColorExists(TqxBarItemControl*) { return false; }
  virtual bool IsGlyphImageBackgroundOpaque(TqxBarItemControl* ABarItemControl, bool ADown, bool ASelected,
                                            bool ADrawDowned, bool AGlyphEmpty);
  virtual bool IsGlyphImageHasShadow() { return false; }
  virtual bool IsGlyphImageTransparent(TqxBarItemControl* ABarItemControl);
  virtual bool IsItemTextSelectedInverted() { return true; }
  virtual int LoweredBorderSize() { return 0; }
  virtual int TextAreaOffset(TqxBarItemControl* ABarItemControl);

  // --- toolbar metrics and toolbar drawing (brushes, arrow widths and edit metrics here) --------
  virtual int BeforeFingersSize() { return 0; }
  // The floating frame's sizing bands: the system's frame sizes.
  virtual int BorderSizeX();
  virtual int BorderSizeY();
  virtual int EmptyFingersSize() { return 0; }
  virtual int FingersSize(TCustomqxBarControl*) { return 0; }
  virtual int GripperSize(TCustomqxBarControl*) { return 3; }
  virtual int RealButtonArrowWidth(TqxBarManager* AManager);
  virtual int RealLargeButtonArrowWidth(TqxBarManager* AManager);
  virtual int SubMenuBeginGroupIndent() { return 0; }
  virtual void DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                         const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR);
  virtual bool IsNativeBackground() { return false; }
  virtual bool BarChildrenHaveShadows(TCustomqxBarControl*) { return false; }
  // Floating bars of painters with flat arrows cast a shadow.
  virtual bool BarHasShadow(TCustomqxBarControl* ABarControl);
  // The shadow goes around the opening button too when the bar hangs from no bar or a docked one.
  virtual bool BarLinkedOwnerHasShadow(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarControlOwnerBrush(TqxBarManager* AManager);
  virtual int BarDockedGetRowIndent() { return 0; }
  // A docked bar continues its dock's background: the dock paints the part under ADestR.
  virtual void BarDrawDockedBackground(TqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                       const TRect& ADestR, HBRUSH ABrush, TColor AColor);
  // The manager's bar background picture, else the brush.
  virtual void BarDrawFloatingBackground(TCustomqxBarControl* ABarControl, HDC DC, const TRect& ASourceR,
                                         const TRect& ADestR, HBRUSH ABrush, TColor AColor);
  // The one-pixel seam towards the rectangle that opened the bar, in the bar's owner brush.
  virtual void BarDrawOwnerLink(TCustomqxBarControl* ABarControl, HDC DC);
  virtual HBRUSH BarToolbarBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarBrushEx(TCustomqxBarControl* ABarControl) { return BarToolbarBrush(ABarControl); }
  virtual HBRUSH BarToolbarDownedBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarDownedSelBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarSelBrush(TCustomqxBarControl* ABarControl);
  virtual int ComboBoxArrowWidth(TCustomqxBarControl* ABarControl, int cX);
  virtual int EditTextSize(TCustomqxBarControl* ABarControl, int cY);
  virtual void GetEditTextVerticalOffsets(int& ATop, int& ABottom);
  virtual void SetWindowRgn(HWND, const TRect&, bool) {}
  virtual bool BarAllowHotTrack() { return true; }
  virtual bool BarAllowQuickCustomizing() { return true; }
  virtual int BarBeginGroupSideSize() { return (BarBeginGroupSize() - 2) / 2; }
  virtual int BarBeginGroupSize() { return 6; }
  virtual TRect BarBorderPaintSizes(TqxBar*) {
    const int size = BarBorderSize();
    return TRect(size, size, size, size);
  }
  virtual int BarBorderSize() { return 1; }
  virtual TRect BarBorderSizes(TqxBar*, TqxBarDockingStyle) { return TRect(2, 2, 2, 2); }
  virtual int BarCaptionAreaSize() { return BarCaptionSize() + 1; }
  // Under a transparent caption.
  virtual void BarCaptionFillBackground(TqxBarControl* ABarControl, HDC DC, HBRUSH AToolbarBrush,
                                        const TRect& R);
  // The small caption height of the system's non-client metrics.
  virtual int BarCaptionSize();
  virtual bool BarCaptionTransparent() { return false; }
  virtual TSize BarCloseButtonSize() { return TSize(BarCaptionSize(), BarCaptionSize()); }
  // The bar's own picture, a status bar's background, the bar's own colour, else the dock's
  // background under a docked bar and the floating background under a floating one.
  virtual void BarDrawBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                 const TRect& ASourceRect, const TRect& ADestRect);
  // An etched line across R between strips of the bar's background; AHorizontalLine for the
  // separators of bars docked left or right.
  virtual void BarDrawBeginGroup(TCustomqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH ABrush,
                                 bool AHorizontalLine);
  // The face of a caption button (the floating mark's): the caption colour, or selected or pressed.
  virtual void BarDrawCaptionElement(TqxBarControl* ABarControl, HDC DC, const TRect& R, TqxBarMarkState AState);
  virtual void BarDrawCloseButton(TqxBarControl*, HDC, const TRect&) {}
  virtual void BarDrawDockedBarBorder(TCustomqxBarControl*, HDC, HBRUSH, TRect&) {}
  virtual void BarDrawFloatingBarBorder(TCustomqxBarControl*, HDC, HBRUSH, const TRect&, TRect&) {}
  // The line under the caption, the close button, then the caption text in the caption colours.
  virtual void BarDrawFloatingBarCaption(TqxBarControl* ABarControl, HDC DC, const TRect& CR, const TRect& R,
                                         HBRUSH AToolbarBrush);
  // The floating bar's mark in its caption (window coordinates).
  virtual void BarDrawMark(TqxBarControl* ABarControl, HDC DC, const TRect& R) {
    BarDrawCaptionMarkSign(ABarControl, DC, R);
  }
  // The docked bar's mark: its background, then its sign.
  virtual void BarDrawMarks(TqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH AToolbarBrush);
  // An MDI child button of a main menu bar. AButton: 0 minimize, 1 restore, 2 close; AState: 0
  // normal, 1 disabled, 2 hot, 3 held down with the mouse outside, 4 pressed.
  virtual void BarDrawMDIButton(TqxBarControl* /*ABarControl*/, int /*AButton*/, int /*AState*/, HDC /*DC*/,
                                const TRect& /*R*/) {}
  // R: the grip's place (window coordinates); the grip fills its bottom-right corner.
  virtual void BarDrawStatusBarGrip(TqxBarControl* ABarControl, HDC DC, const TRect& R, HBRUSH AToolbarBrush);
  // R: the status bar's window rectangle; its top band is the border.
  virtual void BarDrawStatusBarBorder(TqxBarControl* ABarControl, HDC DC, const TRect& R,
                                      HBRUSH AToolbarBrush);
  virtual int BarHorSize() { return 0; }
  virtual TRect BarMarkRect(TqxBarControl* ABarControl) { return BarMarkItemRect(ABarControl); }
  // Docked: the last FMarkSize pixels along the client area; floating: a square at the caption's
  // right end, left of the close button.
  virtual TRect BarMarkItemRect(TqxBarControl* ABarControl);
  // Docked: the mark's rectangle is invalidated; floating: the caption is painted again.
  virtual void BarMarkRectInvalidate(TqxBarControl* ABarControl);
  virtual int BarTopSize() { return 0; }
  virtual int BarBottomSize() { return 0; }
  virtual bool BarUseSystemClose() { return false; }
  virtual bool BarUseSystemNCBorder() { return false; }
  virtual int MarkSizeX(TCustomqxBarControl*) { return 11; }
  // AWholeR: the status bar's client rectangle.
  virtual void StatusBarFillBackground(TqxBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                       const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR);
  virtual TRect StatusBarBorderOffsets() { return TRect(); }
  virtual int StatusBarTopBorderSize() { return 2; }
  virtual TSize StatusBarGripSize(TqxBarManager*);
  virtual HBRUSH BarToolbarBrushEx2(TCustomqxBarControl* ABarControl) {
    return BarToolbarBrushEx(ABarControl);
  }
  // A quick-customization entry: its check square is the leading square of R; R becomes that square
  // and ACheckRect starts after it. Nothing is drawn in the base.
  virtual void DrawQuickCustItemFrame(TqxBarItemControl* ABarItemControl, HDC DC, bool ASelected,
                                      TRect& ACheckRect, TRect& R);
  // The selection of a quick-customization entry: R is its content, ACheckR its check square.
  virtual void DrawQuickCustItemFrameSelected(TqxBarItemControl*, HDC, bool /*ASelected*/, const TRect& /*R*/,
                                              const TRect& /*ACheckR*/) {}
  virtual bool IsQuickControlPopupOnRight() { return false; }

  // --- item controls: buttons and combos -------------------------------------------------------
  virtual int GetTailAreaSize(TqxBarItemControlDrawParams* ADrawParams);
  virtual TRect ItemControlGetIndents(TqxBarItemControlDrawParams*, int) { return TRect(3, 0, 3, 0); }
  virtual HBRUSH ButtonControlArrowBrush(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool IsButtonControlArrowBackgroundOpaque(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool IsButtonControlArrowDrawSelected(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool IsButtonControlArrowFlat() { return IsFlatItemText(); }
  virtual bool IsDropDownRepaintNeeded() { return IsFlatItemText(); }
  virtual int GetButtonBorderHeight() { return 6; }
  virtual int GetButtonBorderWidth() { return 7; }
  virtual int GetButtonHeight(int AIconSize, int) { return AIconSize + GetButtonBorderHeight(); }
  virtual int GetButtonWidth(int AIconSize, int) { return AIconSize + GetButtonBorderWidth(); }
  virtual TSize GetButtonSize(int AIconSize, int ATextSize) {
    return TSize(GetButtonWidth(AIconSize, ATextSize), GetButtonHeight(AIconSize, ATextSize));
  }
  virtual TSize GetDefaultArrowSignSize() { return TSize(5, 3); }
  virtual int CorrectButtonControlDefaultHeight(int ADefaultHeight) { return ADefaultHeight; }
  virtual int CorrectButtonControlDefaultWidth(int ADefaultWidth) { return ADefaultWidth; }
  virtual void OffsetCaptionBounds(bool ADowned, bool ADrawDowned, TRect& R);
  virtual void OffsetEllipsisBounds(bool APressed, TRect& R);
  virtual void DrawButtonLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawButtonLikeControlCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                            const TRect& AImageBounds);
  virtual void DrawButtonControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawButtonControlArrowBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R,
                                                HBRUSH ABrush);
  virtual void DrawSplitControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawAssociateControlArrow(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual TColor ComboControlArrowColor(TqxBarItemControlDrawParams*) { return clBtnText; }
  virtual HBRUSH ComboControlButtonBrush(TqxBarItemControlDrawParams* ADrawParams) {
    return ButtonControlArrowBrush(ADrawParams);
  }
  virtual int ComboControlArrowOffset() { return 1; }
  virtual TRect ComboControlButtonOffsets(TqxBarPaintType APaintType) {
    return EditControlBorderOffsets(APaintType);
  }
  virtual void ComboControlDrawArrowButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                           bool AInClientArea);
  virtual void ComboControlDrawSimpleButton(TqxBarItemControlDrawParams*, TRect&, HBRUSH) {}
  virtual int DropDownListBoxBorderSize(TqxBarItemControl*, bool) { return 2; }
  virtual void DropDownListBoxDrawBorder(HDC DC, TColor AColor, const TRect& R);

  // --- sub-menus -------------------------------------------------------------------------------
  // The menu window is passed as its bar control; what only a menu knows is read through
  // IqxBarSubMenuPaintInfo when the window answers it.
  virtual bool SubMenuControlHasBand() { return false; }
  virtual bool SubMenuControlIsOffsetRecentGroupNeeded() { return false; }
  virtual int SubMenuControlArrowsOffset() { return 2; }
  virtual int SubMenuControlArrowWidth(int ATextSize) { return ATextSize / 4 * 3 + 1; }
  virtual int SubMenuControlBeginGroupSize() { return 10; }
  virtual int SubMenuControlBorderSize() {
    return SubMenuControlNCBorderSize() + SubMenuControlClientBorderSize();
  }
  virtual int SubMenuControlNCBorderSize() { return 1; }
  virtual int SubMenuControlClientBorderSize() { return 1; }
  // AMarkSize fits the text height of "0"; it is made even-centred for the expand chevrons.
  virtual void SubMenuControlCalcDrawingConsts(TkxCanvas* ACanvas, int ATextSize, int& AMarkSize,
                                               int& AMenuArrowWidth);
  virtual TRect SubMenuControlContentRectOffset(TCustomqxBarControl* ABarSubMenuControl);
  virtual int SubMenuControlDetachCaptionAreaSize(TCustomqxBarControl* ABarSubMenuControl);
  virtual int SubMenuControlGetBandSize(TCustomqxBarControl* ABarSubMenuControl);
  virtual int SubMenuControlGetControlContentIndent(TCustomqxBarControl* ABarSubMenuControl);
  virtual int SubMenuControlInternalBorderSize(TCustomqxBarControl*) { return 0; }
  virtual int SubMenuControlInternalBorderOffset(TCustomqxBarControl*) { return 0; }
  virtual int SubMenuControlMarkArrowSize(int AMarkSize) { return (AMarkSize - 6) / 2; }
  // The height of a normal menu item; the bars measure their ratio against it.
  virtual int SubMenuControlNormalItemHeight() { return 19; }
  virtual TRect SubMenuControlGetItemIconRect(const TRect& AItemRect, int AIconAreaSize) {
    return TRect(AItemRect.Left, AItemRect.Top, AItemRect.Left + AIconAreaSize, AItemRect.Bottom);
  }
  virtual TRect SubMenuControlGetItemTextRect(TqxBarItemControlDrawParams* ADrawParams,
                                              const TRect& AItemRect);
  virtual int SubMenuControlGetItemTextIndent(TqxBarItemControlDrawParams* ADrawParams);
  virtual TRect SubMenuControlBeginGroupRect(TCustomqxBarControl* ABarSubMenuControl,
                                             TqxBarItemControl* AControl, const TRect& AItemRect);
  virtual void SubMenuControlOffsetDetachCaptionRect(TCustomqxBarControl*, TRect& R) { R.Inflate(-3, -3); }
  virtual void SubMenuControlDrawScrollButton(TCustomqxBarControl*, TkxCanvas*, bool) {}
  virtual void SubMenuControlDrawBackground(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                            TColor AColor, HBRUSH ABrush, const TRect& R);
  virtual void SubMenuControlDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R);
  virtual void SubMenuControlDrawClientBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, HBRUSH ABrush,
                                              const TRect& R);
  virtual void SubMenuControlDrawDetachCaption(TCustomqxBarControl* ABarSubMenuControl, HDC DC,
                                               const TRect& R);
  virtual void SubMenuControlDrawBeginGroup(TCustomqxBarControl* ABarSubMenuControl,
                                            TqxBarItemControl* AControl, const TRect& ABeginGroupRect,
                                            TkxCanvas* ACanvas);
  virtual void SubMenuControlDrawItemFrame(TCustomqxBarControl*, TqxBarItemControl*, int, const TRect&, HDC) {
  }
  virtual void SubMenuControlDrawSeparator(TkxCanvas* ACanvas, const TRect& R);
  virtual void SubMenuControlPrepareBkBrush(TCustomqxBarControl* ABarSubMenuControl, HBRUSH& ABkBrush);
  virtual int SubMenuControlTextSize(TkxCanvas* ACanvas) { return GetDefaultTextSize(ACanvas); }
  virtual HBRUSH SubMenuControlToolbarItemsBrush(TCustomqxBarControl*);

  // --- application and extra menus -------------------------------------------------------------
  virtual TRect ApplicationMenuContentButtonOffsets() { return TRect(); }
  virtual void ApplicationMenuDrawBackground(TCustomqxBarControl* ABarSubMenuControl, TkxCanvas* ACanvas,
                                             const TRect& AItemsArea, const TRect& R);
  virtual void ApplicationMenuDrawButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ApplicationMenuButtonTextColor(bool AEnabled, bool) {
    return AEnabled ? clMenuText : clGrayText;
  }
  virtual TRect ApplicationMenuGetFrameSizes() { return TRect(); }
  virtual TColor ExtraMenuButtonTextColor(TqxBarItemControlDrawParams*) { return clDefault; }
  virtual void ExtraMenuControlDrawBackground(TCustomqxBarControl* AExtraMenuControl, TkxCanvas* ACanvas,
                                              TColor AColor, HBRUSH ABrush, const TRect& R);
  virtual void ExtraMenuControlDrawBeginGroup(TCustomqxBarControl* AExtraMenuControl, TkxCanvas* ACanvas,
                                              bool AHorizontalLine, HBRUSH ABrush, const TRect& R);
  virtual void ExtraMenuDrawButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ExtraMenuHeaderTextColor() { return clBtnText; }
  virtual int ExtraMenuPinButtonSize() { return 30; }
  virtual int ExtraMenuSeparatorSize() { return 2; }

  // --- edits, combos and colour combos ---------------------------------------------------------
  // The inner text of an edit item: R filled with the DC's brush, the item's text in the text rectangle.
  virtual void EditDrawInterior(TqxBarItemControl* AControl, HDC DC, const TRect& R);
  // The look-and-feel the inner edit windows take: the manager's choice for its bars' style.
  virtual void EditGetRealLookAndFeel(TqxBarManager* AManager, TkxLookAndFeel* ALookAndFeel);
  virtual TColor EditGetEnabledBkColor(TqxBarItemControl*) { return clWindow; }
  virtual TColor EditGetDisabledBkColor(TqxBarItemControl* AControl);
  virtual TColor EditGetBkColor(TqxBarItemControl* AControl);
  virtual TColor EditGetEnabledTextColor(TqxBarItemControl*) { return clWindowText; }
  virtual TColor EditGetDisabledTextColor(TqxBarItemControl*) { return clGrayText; }
  virtual TColor EditGetTextColor(TqxBarItemControl* AControl);
  virtual void EditGetColors(TqxBarItemControl* AControl, TColor& ATextColor, TColor& ABkColor) {
    ATextColor = EditGetTextColor(AControl);
    ABkColor = EditGetBkColor(AControl);
  }
  virtual bool EditButtonAllowOffsetContent() { return true; }
  virtual bool EditButtonAllowCompositeFrame() { return false; }
  virtual bool EditButtonAllowHotTrack(TqxBarItemControlDrawParams* ADrawParams) {
    return ADrawParams->DrawSelected;
  }
  virtual bool EditButtonIsCustomBorder() { return false; }
  // Whether the painter draws the background of an edit's button in AState itself
  // (EditButtonDrawBackground) instead of the button's own look.
  virtual bool EditButtonIsCustomBackground(TkxButtonState) { return false; }
  virtual void EditButtonCorrectDefaultWidth(int&) {}
  virtual void EditButtonDrawBackground(TqxBarItemControlDrawParams*, TkxButtonState, HBRUSH, const TRect&) {}
  virtual void EditButtonDrawBorder(TkxCanvas*, const TRect&, int, int, TColor&) {}
  // Entry AIndex of a combo's list (-1: the combo's text) in R: R filled with the canvas brush, the
  // text after two pixels.
  virtual void CustomComboDrawItem(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                                   TOwnerDrawState AState);
  // The caption and glyph areas of an edit-like control and its selection frame; the edit box
  // itself is its control's to draw (EditControlDrawBorder, EditControlDrawTextField).
  virtual void DrawEditLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual TRect EditControlBorderOffsets(TqxBarPaintType) { return TRect(2, 2, 2, 2); }
  virtual void EditControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams);
  // Two rings around the edit box; R ends up inside them.
  virtual void EditControlDrawBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual void EditControlDrawCaption(TqxBarItemControlDrawParams* ADrawParams);
  virtual void EditControlDrawSelectionFrame(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void EditControlDrawGlyph(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool EditControlCaptionBackgroundIsOpaque(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams* ADrawParams);
  virtual void EditControlDrawTextField(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  // Whether an edit-like control drawn as APaintType shows its image without being asked to.
  virtual bool EditControlShowIconDefault(TqxBarPaintType) { return false; }
  virtual TRect EditControlIndents(TqxBarItemControlDrawParams* ADrawParams, int AArea);
  virtual int EditControlCaptionLeftIndent(TqxBarItemControlDrawParams* ADrawParams);
  virtual int EditControlCaptionRelativeLeftIndent(TqxBarItemControlDrawParams*) { return 2; }
  virtual int EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams*) { return 2; }
  virtual int EditControlCaptionRightIndent(TqxBarItemControlDrawParams*) { return 4; }
  virtual TRect EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams*) { return TRect(4, 0, 0, 0); }
  virtual HBRUSH EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams* ADrawParams);
  virtual bool EditControlGlyphIsDrawSelected(TqxBarItemControlDrawParams*) { return false; }
  // Tells the inner edit window its text changed (when it did) and selects all of it.
  virtual void EditControlUpdateWndText(HWND AHandle, bool ANotEqual);
  virtual bool HasEditControlExternalFrame(TqxBarPaintType, bool) { return false; }
  virtual bool ColorComboHasCompleteFrame() { return false; }
  virtual bool IsCustomColorButtonVisible(TqxBarItemControlDrawParams* ADrawParams);
  virtual void ColorComboCorrectFrameRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual TRect GetCustomColorButtonIndents(TqxBarPaintType) { return TRect(1, 2, 1, 2); }
  virtual void ColorComboDrawCustomButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void ColorComboDrawCustomButtonAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                                      const TRect& R);

  // --- other item kinds ------------------------------------------------------------------------
  // A resizable drop-down's panel: its client rectangle, size grip and close button (in the
  // drop-down's window coordinates), then its frame and panel on the window DC. Nothing without
  // resizing.
  virtual void SysPanelCalcSize(TRect& AClientRect, TRect& AGripRect, bool AAllowResizing,
                                bool AShowCloseButton, TqxCorner ACorner, TRect& ACloseButtonRect);
  virtual void SysPanelDraw(HDC DC, bool AAllowResizing, TqxCorner ACorner, const TRect& R,
                            const TRect& AClientRect, const TRect& AGripRect, const TRect& ACloseButtonRect,
                            bool ACloseButtonIsTracking, bool AMouseAboveCloseButton);
  // The drop-down's non-client panel height.
  virtual int SysPanelSize();
  virtual bool IsDateNavigatorFlat() { return false; }
  virtual void DateNavigatorDrawButton(TqxBarItemControl* AItem, HDC DC, bool APressed,
                                       const String& ACaption, const TRect& R);
  virtual TColor DateNavigatorHeaderColor() { return clBtnFace; }
  virtual TPoint GetSpinEditArrowPos(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, int APart);
  virtual void SpinEditCorrectFrameRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual TSize GetSpinEditArrowSize(int AHeight);
  virtual TRect GetSpinEditButtonBounds(TqxBarItemControlDrawParams* ADrawParams, const TRect& ABounds,
                                        TqxBarSpinEditButton AButton);
  virtual TRect GetSpinEditButtonIndents(TqxBarPaintType) { return TRect(1, 0, 1, 0); }
  virtual int GetSpinEditButtonWidth(TqxBarPaintType APaintType, const TRect& R);
  virtual TkxButtonState GetSpinEditButtonState(TqxBarItemControlDrawParams* ADrawParams, int APart);
  virtual void SpinEditControlDrawButton(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, int APart);
  virtual void SpinEditControlDrawButtonsAdjacentZone(TqxBarItemControlDrawParams* ADrawParams,
                                                      const TRect& R);
  virtual TColor ProgressControlBarBrushColor() { return clHighlight; }
  virtual bool CanUpdateBarPartly() { return false; }
  virtual int ProgressControlBarHeight(TqxBarItemControl*) { return 12; }
  virtual int ProgressControlIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual void ProgressControlDrawBar(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                      TColor AColor);
  // R becomes the rectangle the bar's chunks go in.
  virtual void ProgressControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual void ProgressControlDrawChunks(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                         HBRUSH ABrush);
  virtual void ProgressControlFillContent(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                          HBRUSH ABrush);
  virtual void ProgressControlFillDiscreteContent(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                                  HBRUSH ABrush) {
    ProgressControlFillContent(ADrawParams, R, ABrush);
  }
  virtual int ContainerControlSubMenuOffset(TqxBarItemControl*) { return 0; }
  virtual HBRUSH InPlaceSubItemControlBrush(TqxBarItemControlDrawParams* ADrawParams);
  virtual int InPlaceSubItemGetArrowWidth(TqxBarItemControlDrawParams* ADrawParams);
  virtual int InPlaceSubItemGetTextIndent(TqxBarItemControlDrawParams*) { return 5; }
  virtual bool InPlaceSubItemControlIsFlatItemText(TqxBarItemControlDrawParams* ADrawParams) {
    return ADrawParams->DrawSelected;
  }
  virtual bool InPlaceSubItemControlIsArrowSelected(TqxBarItemControlDrawParams*) { return true; }
  virtual void InPlaceSubItemControlDrawArrow(TqxBarItemControlDrawParams* ADrawParams,
                                              TkxArrowDirection ADirection, const TRect& R);
  virtual void InPlaceSubItemControlDrawBackground(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void InPlaceSubItemControlDrawInMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawStaticBackground(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawStaticBorder(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual void DrawStaticGlyphAndCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  // The indent strips, the border, then the glyph and caption inside.
  virtual void DrawStaticLikeControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R,
                                     const TRect& AIndentsRect);
  virtual bool StaticBackgroundIsOpaque(TqxBarItemControlDrawParams* ADrawParams) {
    return ADrawParams->GetBarItemControl()->HasOwnBkBrush();
  }
  virtual TRect StaticControlGetBorderOffsets(TqxBarItemControl* AParent,
                                              TqxBarStaticBorderStyle ABorderStyle);
  virtual TRect SeparatorControlGetIndents(TqxBarItemControlDrawParams*, int) { return TRect(6, 0, 0, 0); }
  virtual void SeparatorControlGetTextColors(TqxBarItemControl* AControl, bool AEnabled, bool ASelected,
                                             bool AFlat, TColor& ATextColor, TColor& AShadowColor) {
    GetItemTextColors(AControl, AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
  }
  virtual int SeparatorControlSeparatorSize() { return SubMenuGetSeparatorSize(); }
  virtual int SubMenuGetSeparatorSize() { return 2; }
  virtual void DrawSeparatorGlyphAndCaption(TqxBarItemControlDrawParams* ADrawParams, const TRect& R) {
    DrawStaticGlyphAndCaption(ADrawParams, R);
  }
  virtual void DrawSeparatorControl(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  virtual void DrawSeparatorControlLine(TkxCanvas* ACanvas, const TRect& R) {
    SubMenuControlDrawSeparator(ACanvas, R);
  }

  // --- drop-down galleries and screen tips ---------------------------------------------------
  // The look-and-feel painter of LookAndFeelPainter draws them.
  virtual void DropDownGalleryDrawBackground(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawBorder(TCustomqxBarControl* ABarSubMenuControl, HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawBottomSizeGrip(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawBottomSizingBand(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawBottomVerticalSizeGrip(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawFilterband(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawGroupHeaderBackground(HDC DC, const TRect& R);
  // Item states 3 and 7 look hot, 4 and 6 pressed, the others normal.
  virtual void DropDownGalleryDrawItem(HDC DC, const TRect& R, int AState);
  virtual void DropDownGalleryDrawScrollBarBackground(HDC DC, const TRect& R, bool AHorizontal);
  virtual void DropDownGalleryDrawScrollBarPart(HDC DC, const TRect& R, TkxScrollBarPart APart,
                                                TkxButtonState AState);
  virtual void DropDownGalleryDrawTopSizeGrip(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawTopSizingBand(HDC DC, const TRect& R);
  virtual void DropDownGalleryDrawTopVerticalSizeGrip(HDC DC, const TRect& R);
  virtual int DropDownGalleryGetClientBorderSize() { return 1; }
  virtual TRect DropDownGalleryGetContentOffsets(int) { return TRect(); }
  virtual TColor DropDownGalleryGetGroupHeaderTextColor();
  virtual String DropDownGalleryGetName() { return String(); }
  virtual int DropDownGalleryGetNCBorderSize() { return 1; }
  virtual TColor DropDownGalleryGetPartColor(int APart, int AState);
  virtual int DropDownGalleryGetSizingBandHeight(int AIconSize, TFont* AGroupFont);
  virtual void DropDownGalleryItemGetTextColors(TqxBarItemControl* AControl, bool AEnabled, bool ASelected,
                                                bool AFlat, TColor& ATextColor, TColor& AShadowColor) {
    GetItemTextColors(AControl, AEnabled, ASelected, AFlat, ATextColor, AShadowColor);
  }
  virtual TColor ScreenTipGetDescriptionTextColor();
  virtual TColor ScreenTipGetTitleTextColor();
  virtual int ScreenTipGetFooterLineSize();
  virtual void ScreenTipDrawBackground(TkxCanvas* ACanvas, const TRect& R);
  virtual void ScreenTipDrawFooterLine(TkxCanvas* ACanvas, const TRect& R);

  // --- non-virtual operations ------------------------------------------------------------------
  // The arrow corners of the standard look, widened for filling.
  void CalculateArrowPoints(const TRect& R, int AArrowSize, TkxArrowPoints& APoints,
                            TkxArrowDirection AArrowDirection);
  TRect GetArrowRectByPoints(const TkxArrowPoints& APoints, TkxArrowDirection ADirection);
  // Narrows the corners and combines the canvas clip with the triangle by AOperation (RGN_...).
  void SetArrowRegion(TkxCanvas* ACanvas, TkxArrowDirection ADirection, int AOperation,
                      TkxArrowPoints APoints);
  int GetSmallIconSize() { return 16; }
  void GetImageParams(TqxBarItemControl* AItemControl, const TRect& ADrawRect, TRect& AImageBounds,
                      int& AImageIndex, TCustomImageList*& AImages, TBitmap*& AGlyph, bool& AGlyphEmpty,
                      bool ADrawDowned, bool ADowned, bool ASelected, bool ACenter,
                      TqxBarItemControlViewSize AViewSize, TqxBarItemControlViewStructure AViewStructure,
                      TqxBarPaintType APaintType);
  void GetSmallImageBounds(TqxBarItemControl* AItemControl, const TSize& AImageSize, TRect& R,
                           bool ADrawDowned, bool ADowned, bool AStretchGlyph, bool AGlyphEmpty, bool ACenter,
                           TqxBarItemControlViewStructure AViewStructure, TqxBarPaintType APaintType,
                           const TRect& ADrawRect);
  void DrawGlyph(TqxBarItemControl* ABarItemControl, HDC DC, bool ADrawDowned, bool ADowned, bool ASelected,
                 TqxBarPaintType APaintType, const TRect& ADrawRect);
  // Lines that fit ATextRect's width; beyond AMaxLineCount the first line stays and the trimmed
  // rest becomes the second, cut with an ellipsis.
  void DrawItemMultilineText(TqxBarItemControlDrawParams* ADrawParams, const String& AText, int AMaxLineCount,
                             UINT AAlignment, const TRect& ATextRect);
  // The grip's length on a docked bar: its fingers when the bar's window shows a grip.
  int BarFingersSize(TqxBar* ABar);
  // A bar in a dock lets the dock show through: the dock paints the part of its background that
  // lies under ASourceR (bar coordinates) into ADestR. Nothing for a bar outside a dock.
  void BarFillParentBackground(TCustomqxBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush,
                               const TRect& ASourceR, const TRect& ADestR);
  // A docked toolbar window shows its grip while the bar can be moved.
  static bool BarShowsGrip(TCustomqxBarControl* ABarControl);
  // A menu item: its background, its glyph in the icon column, then its texts.
  void DrawGlyphAndTextInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  // The caption, the two-line description under it (the caption then bold) and the shortcut.
  void DrawItemTextInSubMenu(TqxBarItemControlDrawParams* ADrawParams, const TRect& R);
  void GetEditTextParams(TRect& AOffsets, int& AHeightCorrection);
  // R filled with the canvas brush and the text of the combo's entry AIndex (-1: the combo's own
  // text) at (R.Left + 2, R.Top + AOffsetY).
  static void DrawComboItemText(TqxBarCustomCombo* ACombo, TCanvas* ACanvas, int AIndex, const TRect& R,
                                int AOffsetY);
  TRect EditControlGetContentRect(TqxBarPaintType APaintType, const TRect& AEditRect);

private:
  friend class TCustomqxBarControl;
  friend class TqxBarControl;
  friend class TqxBarItemControl;
  friend class TqxBarSubMenuControl;
  friend class TqxBarPainterAccess;
  // The visual-style painter's class operations draw with another painter's texts.
  friend class TqxBarXPPainter;
};
using TqxBarPainterClass = TClassOf<TqxBarPainter>;
