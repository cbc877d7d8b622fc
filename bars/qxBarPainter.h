#pragma once
// The bar painters as the manager makes them: one per style, made again whenever the style, the
// look-and-feel or the visual styles change. A painter draws every pixel of the bars, menus and
// item controls and measures almost every size of theirs. It holds no state: everything comes
// from its arguments, it never raises, it borrows the brushes it is given and deletes every GDI
// object it makes, and it restores every clip region it changes before it returns.
//
// The operations are declared in their slot order. The base answers of the item-control,
// sub-menu, menu and toolbar areas are neutral (nothing drawn, sizes 0, flags False) until those
// areas are built: each such group is marked "To come".

#include "bars/qxBarControlTypes.h"
#include "bars/qxBarDrawParams.h"
#include "bars/qxBarItemControl.h"
#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxCoreClasses.h"

class TCustomqxBarControl;
class TqxBarControl;
class TqxBarSubMenuControl;
class TqxBar;
class TqxBarManager;
class TqxDockControl;
class TqxCustomHintViewInfo;
class TkxCanvas;

using TqxBarItemControlParts = std::vector<TRect>;
KX_ENUM(TqxBarSpinEditButton, sbUp, sbDown);

class TqxBarPainter : public TkxIUnknownObject {
  KX_CLASS(TqxBarPainter, TkxIUnknownObject)
  using TCreateArgs = std::tuple<TkxCustomLookAndFeelPainter*>;
  // The skin painter of the manager's look-and-feel (null without a skin); no painter here keeps
  // what it is given beyond answering it back.
  explicit TqxBarPainter(TkxCustomLookAndFeelPainter* AData) : FSkinPainter(AData) {}
  TkxCustomLookAndFeelPainter* GetSkinPainter() const { return FSkinPainter; }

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
  virtual void BarCalcHintPosition(TCustomqxBarControl*, const TRect&, TPoint& APosition, int) {
    APosition = TPoint();
  }
  // To come with the bar hints' view info.
  virtual TqxCustomHintViewInfo* CreateBarHintViewInfo(TqxBarManager*, const String&, const String&) {
    return nullptr;
  }
  virtual bool CustomHintsSupported() { return true; }
  // To come with the toolbars: down to MarkSignSysColorIndex.
  virtual bool IsShortRect(const TRect&) { return false; }
  virtual TColor FloatingCaptionFillColor(TqxBarControl*) { return clDefault; }
  virtual TColor FloatingCaptionTextColor(TqxBarControl*) { return clDefault; }
  virtual TColor CaptionSignColor(TqxBarControl*, int) { return clDefault; }
  virtual void BarDrawSizeGrip(TqxBarControl*, HDC, const TRect&) {}
  virtual void BarDrawCaptionMarkSign(TqxBarControl*, HDC, const TRect&, int) {}
  virtual void BarDrawTruncationChevrons(TqxBarControl*, HDC, const TRect&, bool) {}
  virtual void BarDrawMarkBackground(TqxBarControl*, HDC, const TRect&, HBRUSH) {}
  virtual void BarDrawMarkSign(TqxBarControl*, HDC, const TRect&, bool) {}
  virtual TPoint FloatingCaptionTextOrigin(TqxBarControl*, const TRect&) { return TPoint(); }
  virtual int MarkSignSysColorIndex(TqxBarControl*) { return 0; }
  virtual void DrawButtonCaptionText(TqxBarItemControlDrawParams* ADrawParams, const TRect& R, UINT AFormat,
                                     UINT AAlignment);
  // To come with the buttons.
  virtual void CalcButtonCaptionRect(TqxBarItemControlDrawParams*, TRect&) {}
  virtual TRect GlyphAreaIndents(TqxBarItemControlDrawParams*) { return TRect(4, 0, 0, 0); }
  virtual void CalcCaptionTextRect(TqxBarItemControlDrawParams* ADrawParams, TRect& R);
  virtual int LargeGlyphLayout(TqxBarItemControlDrawParams* ADrawParams);
  // To come with the item controls: down to PaintComboArrow.
  virtual void AddDropDownArrowSize(TqxBarItemControlDrawParams*, TSize&) {}
  virtual TPoint EllipsisDotOffset() { return TPoint(); }
  virtual TRect CalcCustomColorButtonRect(TqxBarItemControlDrawParams*, const TRect&) { return TRect(); }
  virtual int CustomColorButtonWidth(TqxBarItemControlDrawParams*) { return 0; }
  virtual void PaintEllipsisDot(HDC, int, int, TColor) {}
  virtual void PaintEllipsis(HDC, const TRect&, TColor) {}
  virtual void PaintComboArrow(TqxBarItemControlDrawParams*, HDC, const TRect&, TColor) {}
  virtual void FillArrowArea(TkxCanvas* ACanvas, const TRect& R, TColor AColor);
  // To come with the sub-menus: down to ReservesScrollButtonAreas.
  virtual void PaintScrollArrow(TCustomqxBarControl*, HDC, const TRect&, TkxArrowDirection, bool) {}
  virtual void SubMenuDrawScrollButton(TCustomqxBarControl*, HDC, const TRect&, TkxArrowDirection, bool) {}
  virtual void SubMenuFillScrollButton(TCustomqxBarControl*, HDC, const TRect&, bool) {}
  virtual void SubMenuDrawScrollSeparator(TCustomqxBarControl*, HDC, const TRect&) {}
  virtual TRect SubMenuScrollButtonRect(TCustomqxBarControl*, bool) { return TRect(); }
  virtual int SubMenuScrollButtonHeight() { return 0; }
  virtual int ScrollArrowSize() { return 0; }
  virtual void PaintExpandChevrons(HDC, const TRect&, bool) {}
  virtual void SubMenuDrawExpandButton(TCustomqxBarControl*, HDC, const TRect&, bool) {}
  virtual void SubMenuDrawExpandButtonFrame(TCustomqxBarControl*, HDC, const TRect&) {}
  virtual bool ReservesScrollButtonAreas() { return false; }
  // To come with the edits.
  virtual TRect EditTextRect(TqxBarItemControlDrawParams*, const TRect& R) { return R; }
  virtual void PaintSpinArrow(HDC, const TRect&, TkxArrowDirection, bool, bool) {}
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
  // To come with the sub-menus.
  virtual void DrawItemBackgroundInSubMenu(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawItemText(TqxBarItemControl* ABarItemControl, HDC DC, const String& S,
                            const TRect& APaintRect, UINT AFormat, UINT AAlignment, bool AEnabled,
                            bool ASelected, bool ARotated, bool AClipped, bool AFlatText);
  virtual void DrawLowered(HDC DC, TRect& R);
  // Descendants draw the framed and filled button face.
  virtual void FrameAndFillRect(HDC, const TRect&, HBRUSH, HBRUSH) {}
  virtual TRect GetCaptionOffsets() { return TRect(2, 2, 2, 3); }
  virtual HBRUSH GlyphBkgndBrush(TqxBarItemControl* ABarItemControl, TqxBarPaintType APaintType, bool ADowned,
                                 bool ASelected, bool ADrawDowned, bool AForceUseBkBrush);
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
  // To come with the toolbars: the toolbar metric values.
  virtual int BeforeFingersSize() { return 0; }
  virtual int BorderSizeX() { return 0; }
  virtual int BorderSizeY() { return 0; }
  virtual int EmptyFingersSize() { return 0; }
  virtual int FingersSize(TCustomqxBarControl*) { return 0; }
  virtual int GripperSize(TCustomqxBarControl*) { return 0; }
  virtual int RealButtonArrowWidth(TqxBarManager* AManager);
  virtual int RealLargeButtonArrowWidth(TqxBarManager* AManager);
  virtual int SubMenuBeginGroupIndent() { return 0; }
  virtual void DockControlFillBackground(TqxDockControl* ADockControl, HDC DC, TColor AColor, HBRUSH ABrush,
                                         const TRect& AWholeR, const TRect& ASourceR, const TRect& ADestR);
  virtual bool IsNativeBackground() { return false; }
  virtual bool BarChildrenHaveShadows(TCustomqxBarControl*) { return false; }
  // To come with the toolbars and the drop shadow.
  virtual bool BarHasShadow(TCustomqxBarControl*) { return false; }
  virtual bool BarLinkedOwnerHasShadow(TCustomqxBarControl*) { return false; }
  virtual HBRUSH BarControlOwnerBrush(TqxBarManager* AManager);
  virtual int BarDockedGetRowIndent() { return 0; }
  virtual void BarDrawDockedBackground(TqxBarControl*, HDC, const TRect&, const TRect&, HBRUSH, TColor) {}
  virtual void BarDrawFloatingBackground(TCustomqxBarControl*, HDC, const TRect&, const TRect&, HBRUSH,
                                         TColor) {}
  virtual void BarDrawOwnerLink(TCustomqxBarControl*, HDC) {}
  virtual HBRUSH BarToolbarBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarBrushEx(TCustomqxBarControl* ABarControl) { return BarToolbarBrush(ABarControl); }
  virtual HBRUSH BarToolbarDownedBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarDownedSelBrush(TCustomqxBarControl* ABarControl);
  virtual HBRUSH BarToolbarSelBrush(TCustomqxBarControl* ABarControl);
  virtual int ComboBoxArrowWidth(TCustomqxBarControl* ABarControl, int cX);
  virtual int EditTextSize(TCustomqxBarControl* ABarControl, int cY);
  virtual void GetEditTextVerticalOffsets(int& ATop, int& ABottom);
  // To come with the toolbars: everything below down to IsQuickControlPopupOnRight.
  virtual void SetWindowRgn(HWND, const TRect&, bool) {}
  virtual bool BarAllowHotTrack() { return true; }
  virtual bool BarAllowQuickCustomizing() { return false; }
  virtual int BarBeginGroupSideSize() { return 0; }
  virtual int BarBeginGroupSize() { return 0; }
  virtual TRect BarBorderPaintSizes(TqxBar*) { return TRect(); }
  virtual TRect BarBorderSize(TqxBar*) { return TRect(); }
  virtual TRect BarBorderSizes(TqxBar*, TqxBarDockingStyle) { return TRect(); }
  virtual int BarCaptionAreaSize() { return 0; }
  virtual void BarCaptionFillBackground(TqxBarControl*, HDC, const TRect&, const TRect&) {}
  virtual int BarCaptionSize() { return 0; }
  virtual bool BarCaptionTransparent() { return false; }
  virtual TSize BarCloseButtonSize() { return TSize(); }
  virtual void BarDrawBackground(TCustomqxBarControl*, HDC, TColor, HBRUSH, const TRect&, const TRect&) {}
  virtual void BarDrawBeginGroup(TCustomqxBarControl*, HDC, const TRect&, HBRUSH, bool) {}
  virtual void BarDrawCaptionElement(TqxBarControl*, HDC, const TRect&, TqxBarMarkState) {}
  virtual void BarDrawCloseButton(TqxBarControl*, HDC, const TRect&) {}
  virtual void BarDrawDockedBarBorder(TqxBarControl*, HDC, TRect&, HBRUSH) {}
  virtual void BarDrawFloatingBarBorder(TqxBarControl*, HDC, const TRect&, const TRect&, HBRUSH) {}
  virtual void BarDrawFloatingBarCaption(TqxBarControl*, HDC, const TRect&, const TRect&, HBRUSH) {}
  virtual void BarDrawMark(TqxBarControl*, HDC, const TRect&) {}
  virtual void BarDrawMarks(TqxBarControl*, HDC, const TRect&, HBRUSH) {}
  virtual void BarDrawMDIButton(TqxBarControl*, int, int, HDC, const TRect&) {}
  virtual void BarDrawStatusBarGrip(TqxBarControl*, HDC, const TRect&, HBRUSH) {}
  virtual void BarDrawStatusBarBorder(TqxBarControl*, HDC, const TRect&, HBRUSH) {}
  virtual int BarHorSize() { return 0; }
  virtual TRect BarMarkRect(TqxBarControl*) { return TRect(); }
  virtual TRect BarMarkItemRect(TqxBarControl*) { return TRect(); }
  virtual void BarMarkRectInvalidate(TqxBarControl*) {}
  virtual int BarTopSize() { return 0; }
  virtual int BarBottomSize() { return 0; }
  virtual bool BarUseSystemClose() { return false; }
  virtual bool BarUseSystemNCBorder() { return false; }
  virtual int MarkSizeX(TCustomqxBarControl*) { return 0; }
  virtual void StatusBarFillBackground(TqxBarControl*, HDC, const TRect&, const TRect&, HBRUSH, TColor) {}
  virtual TRect StatusBarBorderOffsets() { return TRect(); }
  virtual int StatusBarTopBorderSize() { return 0; }
  virtual TSize StatusBarGripSize(TqxBarManager*) { return TSize(); }
  virtual HBRUSH BarToolbarBrushEx2(TCustomqxBarControl* ABarControl) {
    return BarToolbarBrushEx(ABarControl);
  }
  virtual void DrawQuickCustItemFrame(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawQuickCustItemFrameSelected(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual bool IsQuickControlPopupOnRight() { return false; }

  // --- item controls, buttons: to come ---------------------------------------------------------
  virtual int GetTailAreaSize(TqxBarItemControlDrawParams*) { return 0; }
  virtual TRect ItemControlGetIndents(TqxBarItemControlDrawParams*) { return TRect(); }
  virtual HBRUSH ButtonControlArrowBrush(TqxBarItemControlDrawParams*) { return nullptr; }
  virtual bool IsButtonControlArrowBackgroundOpaque(TqxBarItemControlDrawParams*) { return false; }
  virtual bool IsButtonControlArrowDrawSelected(TqxBarItemControlDrawParams*) { return false; }
  virtual bool IsButtonControlArrowFlat() { return false; }
  virtual bool IsDropDownRepaintNeeded() { return false; }
  virtual int GetButtonBorderHeight() { return 0; }
  virtual int GetButtonBorderWidth() { return 0; }
  virtual int GetButtonHeight(int) { return 0; }
  virtual int GetButtonWidth(int) { return 0; }
  virtual TSize GetButtonSize(TqxBarItemControlDrawParams*) { return TSize(); }
  virtual int GetDefaultArrowSignSize() { return 0; }
  virtual int CorrectButtonControlDefaultHeight(int ADefaultHeight) { return ADefaultHeight; }
  virtual int CorrectButtonControlDefaultWidth(int ADefaultWidth) { return ADefaultWidth; }
  virtual void OffsetCaptionBounds(bool, bool, TRect&) {}
  virtual void OffsetEllipsisBounds(bool, bool, TRect&) {}
  virtual void DrawButtonLikeControl(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawButtonLikeControlCaption(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawButtonControlArrow(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawButtonControlArrowBackground(TqxBarItemControlDrawParams*, TRect&, HBRUSH) {}
  virtual void DrawSplitControlArrow(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawAssociateControlArrow(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ComboControlArrowColor(TqxBarItemControlDrawParams*) { return clDefault; }
  virtual HBRUSH ComboControlButtonBrush(TqxBarItemControlDrawParams*) { return nullptr; }
  virtual int ComboControlArrowOffset() { return 0; }
  virtual TRect ComboControlButtonOffsets(TqxBarPaintType) { return TRect(); }
  virtual void ComboControlDrawArrowButton(TqxBarItemControlDrawParams*, const TRect&, bool) {}
  virtual void ComboControlDrawSimpleButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual int DropDownListBoxBorderSize(TqxBarItemControl*, bool) { return 0; }
  virtual void DropDownListBoxDrawBorder(HDC, TColor, const TRect&) {}

  // --- sub-menus: to come ----------------------------------------------------------------------
  virtual bool SubMenuControlHasBand() { return false; }
  virtual bool SubMenuControlIsOffsetRecentGroupNeeded() { return false; }
  virtual int SubMenuControlArrowsOffset() { return 0; }
  virtual int SubMenuControlArrowWidth(TqxBarSubMenuControl*) { return 0; }
  virtual int SubMenuControlBeginGroupSize() { return 0; }
  virtual int SubMenuControlBorderSize() { return 0; }
  virtual TRect SubMenuControlNCBorderSize() { return TRect(); }
  virtual int SubMenuControlClientBorderSize() { return 0; }
  virtual void SubMenuControlCalcDrawingConsts(TkxCanvas*, int, int&, int&) {}
  virtual TRect SubMenuControlContentRectOffset(TqxBarSubMenuControl*) { return TRect(); }
  virtual int SubMenuControlDetachCaptionAreaSize(TqxBarSubMenuControl*) { return 0; }
  virtual int SubMenuControlGetBandSize(TqxBarSubMenuControl*) { return 0; }
  virtual int SubMenuControlGetControlContentIndent(TqxBarItemControl*) { return 0; }
  virtual int SubMenuControlInternalBorderSize(TqxBarSubMenuControl*) { return 0; }
  virtual int SubMenuControlInternalBorderOffset(TqxBarSubMenuControl*) { return 0; }
  virtual int SubMenuControlMarkArrowSize(TqxBarSubMenuControl*) { return 0; }
  // The height of a normal menu item; the bars measure their ratio against it.
  virtual int SubMenuControlNormalItemHeight() { return 23; }
  virtual TRect SubMenuControlGetItemIconRect(TqxBarItemControl*, const TRect&) { return TRect(); }
  virtual TRect SubMenuControlGetItemTextRect(TqxBarItemControl*, const TRect&) { return TRect(); }
  virtual int SubMenuControlGetItemTextIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual TRect SubMenuControlBeginGroupRect(TqxBarSubMenuControl*, TqxBarItemControl*, const TRect&) {
    return TRect();
  }
  virtual void SubMenuControlOffsetDetachCaptionRect(TqxBarSubMenuControl*, TRect&) {}
  virtual void SubMenuControlDrawScrollButton(TqxBarSubMenuControl*, HDC, const TRect&, int) {}
  virtual void SubMenuControlDrawBackground(TqxBarSubMenuControl*, TkxCanvas*, const TRect&, HBRUSH, TColor) {
  }
  virtual void SubMenuControlDrawBorder(TqxBarSubMenuControl*, HDC, const TRect&) {}
  virtual void SubMenuControlDrawClientBorder(TqxBarSubMenuControl*, HDC, const TRect&, HBRUSH) {}
  virtual void SubMenuControlDrawDetachCaption(TqxBarSubMenuControl*, HDC, const TRect&) {}
  virtual void SubMenuControlDrawBeginGroup(TqxBarSubMenuControl*, TqxBarItemControl*, TkxCanvas*,
                                            const TRect&) {}
  virtual void SubMenuControlDrawItemFrame(TqxBarSubMenuControl*, HDC, const TRect&, int) {}
  virtual void SubMenuControlDrawSeparator(TkxCanvas*, const TRect&) {}
  virtual void SubMenuControlPrepareBkBrush(TqxBarSubMenuControl*, HBRUSH&) {}
  virtual int SubMenuControlTextSize(TkxCanvas* ACanvas) { return GetDefaultTextSize(ACanvas); }
  virtual HBRUSH SubMenuControlToolbarItemsBrush() { return nullptr; }

  // --- application and extra menus: to come ----------------------------------------------------
  virtual TRect ApplicationMenuContentButtonOffsets() { return TRect(); }
  virtual void ApplicationMenuDrawBackground(TCustomqxBarControl*, TkxCanvas*, const TRect&) {}
  virtual void ApplicationMenuDrawButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ApplicationMenuButtonTextColor(TqxBarItemControlDrawParams*) { return clDefault; }
  virtual TRect ApplicationMenuGetFrameSizes() { return TRect(); }
  virtual TColor ExtraMenuButtonTextColor(TqxBarItemControlDrawParams*) { return clDefault; }
  virtual void ExtraMenuControlDrawBackground(TCustomqxBarControl*, TkxCanvas*, const TRect&) {}
  virtual void ExtraMenuControlDrawBeginGroup(TCustomqxBarControl*, TkxCanvas*, const TRect&) {}
  virtual void ExtraMenuDrawButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ExtraMenuHeaderTextColor() { return clDefault; }
  virtual int ExtraMenuPinButtonSize() { return 0; }
  virtual int ExtraMenuSeparatorSize() { return 0; }

  // --- edits, combos and colour combos: to come ------------------------------------------------
  virtual void EditDrawInterior(TqxBarItemControl*, HDC, const TRect&) {}
  virtual TkxLookAndFeelStyle EditGetRealLookAndFeel(TCustomqxBarControl*) { return lfsStandard; }
  virtual TColor EditGetEnabledBkColor(TqxBarItemControl*) { return clDefault; }
  virtual TColor EditGetDisabledBkColor(TqxBarItemControl*) { return clDefault; }
  virtual TColor EditGetBkColor(TqxBarItemControl*) { return clDefault; }
  virtual TColor EditGetEnabledTextColor(TqxBarItemControl*) { return clDefault; }
  virtual TColor EditGetDisabledTextColor(TqxBarItemControl*) { return clDefault; }
  virtual TColor EditGetTextColor(TqxBarItemControl*) { return clDefault; }
  virtual void EditGetColors(TqxBarItemControl*, TColor& ATextColor, TColor& ABkColor) {
    ATextColor = clDefault;
    ABkColor = clDefault;
  }
  virtual bool EditButtonAllowOffsetContent() { return false; }
  virtual bool EditButtonAllowCompositeFrame() { return false; }
  virtual bool EditButtonAllowHotTrack() { return false; }
  virtual bool EditButtonIsCustomBorder() { return false; }
  virtual bool EditButtonIsCustomBackground() { return false; }
  virtual void EditButtonCorrectDefaultWidth(int&) {}
  virtual void EditButtonDrawBackground(TkxCanvas*, const TRect&, TColor, int) {}
  virtual void EditButtonDrawBorder(TkxCanvas*, const TRect&, int, int, TColor&) {}
  virtual void CustomComboDrawItem(TqxBarItemControl*, TkxCanvas*, const TRect&, int, bool, bool) {}
  virtual void DrawEditLikeControl(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TRect EditControlBorderOffsets(TqxBarPaintType) { return TRect(); }
  virtual void EditControlDrawBackground(TqxBarItemControlDrawParams*) {}
  virtual void EditControlDrawBorder(TqxBarItemControlDrawParams*, TRect&) {}
  virtual void EditControlDrawCaption(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void EditControlDrawSelectionFrame(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void EditControlDrawGlyph(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual bool EditControlCaptionBackgroundIsOpaque(TqxBarItemControlDrawParams*) { return false; }
  virtual bool EditControlCaptionRightIndentIsOpaque(TqxBarItemControlDrawParams*) { return false; }
  virtual void EditControlDrawTextField(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual bool EditControlShowIconDefault() { return false; }
  virtual TRect EditControlIndents(TqxBarItemControlDrawParams*) { return TRect(); }
  virtual int EditControlCaptionLeftIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual int EditControlCaptionRelativeLeftIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual int EditControlCaptionAbsoluteLeftIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual int EditControlCaptionRightIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual TRect EditControlSubMenuGlyphIndents(TqxBarItemControlDrawParams*) { return TRect(); }
  virtual HBRUSH EditControlGetRightCaptionIndentBrush(TqxBarItemControlDrawParams*) { return nullptr; }
  virtual bool EditControlGlyphIsDrawSelected(TqxBarItemControlDrawParams*) { return false; }
  virtual void EditControlUpdateWndText(HWND) {}
  virtual bool HasEditControlExternalFrame() { return false; }
  virtual bool ColorComboHasCompleteFrame() { return false; }
  virtual bool IsCustomColorButtonVisible(TqxBarItemControl*) { return false; }
  virtual void ColorComboCorrectFrameRect(TqxBarItemControlDrawParams*, TRect&) {}
  virtual TRect GetCustomColorButtonIndents(TqxBarPaintType) { return TRect(); }
  virtual void ColorComboDrawCustomButton(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void ColorComboDrawCustomButtonAdjacentZone(TqxBarItemControlDrawParams*, const TRect&) {}

  // --- other item kinds: to come ---------------------------------------------------------------
  virtual void SysPanelCalcSize(int&, int&) {}
  virtual void SysPanelDraw(HDC, const TRect&, bool, bool, bool) {}
  virtual int SysPanelSize() { return 0; }
  virtual bool IsDateNavigatorFlat() { return false; }
  virtual void DateNavigatorDrawButton(TqxBarItemControl*, HDC, const TRect&, const String&, bool) {}
  virtual TColor DateNavigatorHeaderColor() { return clDefault; }
  virtual TRect GetSpinEditArrowPos(TqxBarItemControlDrawParams*, const TRect&) { return TRect(); }
  virtual void SpinEditCorrectFrameRect(TqxBarItemControlDrawParams*, TRect&) {}
  virtual int GetSpinEditArrowSize(TqxBarItemControlDrawParams*) { return 0; }
  virtual TRect GetSpinEditButtonBounds(TqxBarItemControlDrawParams*, TqxBarSpinEditButton) {
    return TRect();
  }
  virtual TRect GetSpinEditButtonIndents(TqxBarPaintType) { return TRect(); }
  virtual int GetSpinEditButtonWidth(TqxBarPaintType, const TRect&) { return 0; }
  virtual int GetSpinEditButtonState(TqxBarItemControlDrawParams*, TqxBarSpinEditButton) { return 0; }
  virtual void SpinEditControlDrawButton(TqxBarItemControlDrawParams*, const TRect&, TqxBarSpinEditButton) {}
  virtual void SpinEditControlDrawButtonsAdjacentZone(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual TColor ProgressControlBarBrushColor() { return clDefault; }
  virtual bool CanUpdateBarPartly() { return false; }
  virtual int ProgressControlBarHeight(TqxBarItemControl*) { return 0; }
  virtual int ProgressControlIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual void ProgressControlDrawBar(TqxBarItemControlDrawParams*, const TRect&, TkxCanvas*) {}
  virtual void ProgressControlDrawBackground(TqxBarItemControlDrawParams*, TRect&) {}
  virtual void ProgressControlDrawChunks(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void ProgressControlFillContent(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void ProgressControlFillDiscreteContent(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual int ContainerControlSubMenuOffset(TqxBarItemControl*) { return 0; }
  virtual HBRUSH InPlaceSubItemControlBrush(TqxBarItemControlDrawParams*) { return nullptr; }
  virtual int InPlaceSubItemGetArrowWidth() { return 0; }
  virtual int InPlaceSubItemGetTextIndent(TqxBarItemControlDrawParams*) { return 0; }
  virtual bool InPlaceSubItemControlIsFlatItemText() { return false; }
  virtual bool InPlaceSubItemControlIsArrowSelected(TqxBarItemControlDrawParams*) { return false; }
  virtual void InPlaceSubItemControlDrawArrow(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void InPlaceSubItemControlDrawBackground(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void InPlaceSubItemControlDrawInMenu(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawStaticBackground(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawStaticBorder(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawStaticGlyphAndCaption(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawStaticLikeControl(TqxBarItemControlDrawParams*, const TRect&, bool) {}
  virtual bool StaticBackgroundIsOpaque(TqxBarItemControlDrawParams*) { return false; }
  virtual TRect StaticControlGetBorderOffsets(TqxBarItemControl*) { return TRect(); }
  virtual TRect SeparatorControlGetIndents(TqxBarItemControlDrawParams*, TqxBarPaintType) { return TRect(); }
  virtual void SeparatorControlGetTextColors(TqxBarItemControl*, bool, bool, bool, TColor& ATextColor,
                                             TColor& AShadowColor) {
    ATextColor = clDefault;
    AShadowColor = clDefault;
  }
  virtual int SeparatorControlSeparatorSize() { return 0; }
  virtual int SubMenuGetSeparatorSize() { return 0; }
  virtual void DrawSeparatorGlyphAndCaption(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawSeparatorControl(TqxBarItemControlDrawParams*, const TRect&) {}
  virtual void DrawSeparatorControlLine(TqxBarItemControlDrawParams*, const TRect&) {}

  // --- drop-down galleries and screen tips: to come --------------------------------------------
  virtual void DropDownGalleryDrawBackground(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawBorder(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawBottomSizeGrip(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawBottomSizingBand(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawBottomVerticalSizeGrip(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawFilterband(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawGroupHeaderBackground(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawItem(HDC, const TRect&, int) {}
  virtual void DropDownGalleryDrawScrollBarBackground(HDC, const TRect&, bool) {}
  virtual void DropDownGalleryDrawScrollBarPart(HDC, const TRect&, int, int) {}
  virtual void DropDownGalleryDrawTopSizeGrip(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawTopSizingBand(HDC, const TRect&) {}
  virtual void DropDownGalleryDrawTopVerticalSizeGrip(HDC, const TRect&) {}
  virtual int DropDownGalleryGetClientBorderSize() { return 0; }
  virtual TRect DropDownGalleryGetContentOffsets(int) { return TRect(); }
  virtual TColor DropDownGalleryGetGroupHeaderTextColor() { return clDefault; }
  virtual String DropDownGalleryGetName() { return String(); }
  virtual int DropDownGalleryGetNCBorderSize() { return 0; }
  virtual TColor DropDownGalleryGetPartColor(int, int) { return clDefault; }
  virtual int DropDownGalleryGetSizingBandHeight(int) { return 0; }
  virtual TColor DropDownGalleryItemGetTextColors(bool, bool, bool) { return clDefault; }
  virtual TColor ScreenTipGetDescriptionTextColor() { return clDefault; }
  virtual TColor ScreenTipGetTitleTextColor() { return clDefault; }
  virtual int ScreenTipGetFooterLineSize() { return 0; }
  virtual void ScreenTipDrawBackground(TkxCanvas*, const TRect&) {}
  virtual void ScreenTipDrawFooterLine(TkxCanvas*, const TRect&) {}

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
  int BarFingersSize(TCustomqxBarControl* ABarControl) { return FingersSize(ABarControl); }
  void GetEditTextParams(TRect& AOffsets, int& AHeightCorrection);
  TRect EditControlGetContentRect(TqxBarPaintType APaintType, const TRect& AEditRect);

private:
  friend class TqxBarItemControl;
  friend class TqxBarSubMenuControl;
  friend class TqxBarPainterAccess;
  TkxCustomLookAndFeelPainter* FSkinPainter;
};
using TqxBarPainterClass = TClassOf<TqxBarPainter>;

class TqxBarStandardPainter : public TqxBarPainter {
  KX_CLASS(TqxBarStandardPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;

protected:
  bool ReservedStandardQuery() override { return true; }
};

class TqxBarEnhancedPainter : public TqxBarStandardPainter {
  KX_CLASS(TqxBarEnhancedPainter, TqxBarStandardPainter)
  using TqxBarStandardPainter::TqxBarStandardPainter;
};

class TqxBarFlatPainter : public TqxBarPainter {
  KX_CLASS(TqxBarFlatPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
};

class TqxBarOffice11Painter : public TqxBarFlatPainter {
  KX_CLASS(TqxBarOffice11Painter, TqxBarFlatPainter)
  using TqxBarFlatPainter::TqxBarFlatPainter;
};

class TqxBarXPPainter : public TqxBarPainter {
  KX_CLASS(TqxBarXPPainter, TqxBarPainter)
  using TqxBarPainter::TqxBarPainter;
};
