#pragma once
// The built-in tab painters and what they share besides their base: an HSB colour model to
// lighten colours, a light button face, the six notebook-divider colours that follow the
// Office-2003 scheme, and the outlines of polygon tabs. The unit's start-up registers the built-in
// tab painter classes with the painter factory and keeps the divider colours current as the
// system colours change. The standard painter is in kxPCPaintersStandard.cpp, the Tabs style in
// kxPCPaintersTabs.cpp and its themed path in kxPCPaintersTabsNative.cpp; the other styles each
// have a file of their own.

#include <array>
#include <vector>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxUnits.h"
#include "pagecontrol/kxPCPaintersFactory.h"
#include "platform/win/uxtheme.h"

// The side or corner of a tab a segment of its outline lies on.
KX_ENUM(TLinePosition, lpL, lpLT, lpT, lpRT, lpR, lpRB, lpB, lpLB);
using TPoints = std::vector<TPoint>;
// Segment k runs from point k to point k + 1 and lies on position k.
using TLinePositions = std::vector<TLinePosition>;

// The button face with each channel raised by 20 (at most 255), taken once at start-up.
extern TColor kxPCLightBtnFaceColor;
// 0: outline and selected tab; 1: outline of the others; 3: hot-tracked tab; 5: the others' fill.
extern std::array<TColor, 6> kxPCOneNoteColors;

// Hue in degrees from 0 to below 360; saturation and brightness in percent; extended precision.
void kxPCColorToHSB(TColor AColor, long double& AHue, long double& ASaturation, long double& ABrightness);
TColor kxPCHSBToColor(long double AHue, long double ASaturation, long double ABrightness);
// The brightness scaled by (100 + APercent) / 100, at most 100.
TColor kxPCLightColor(TColor AColor, BYTE APercent);
// From the current Office-2003 scheme; the system colours without one.
void kxPCLoadOneNoteColors();

// A rectangle's extent along and across a tab strip.
void kxPCGetOrientedSize(const TRect& R, bool AHorizontal, int& AWidth, int& AHeight);
void kxPCAddOutlinePoints(TPoints& APoints, const TPoints& ANewPoints, TLinePositions& ALinePositions,
                          const TLinePositions& ANewPositions);
bool kxPCHasLinePosition(TLinePosition APosition, const TLinePositions& ALinePositions);
// The outline widened inwards (for painting) or outwards (for clipping) per segment, filled by
// the winding rule. The caller frees the region.
TkxRegion* kxPCCreateOutlineRegion(const TPoints& APoints, const TLinePositions& ALinePositions,
                                   bool AForPainting);
// One-pixel lines along the given sides of R, each in its colour, each moving R's side in by one;
// with AExcludeFromClip the ring drawn leaves the clip.
void kxPCDrawEdges(TkxCanvas* ACanvas, TRect& R, const std::vector<TkxBorder>& APositions,
                   const std::vector<TColor>& AColors, bool AExcludeFromClip);
inline void kxPCSwapSpacing(TPoint& ASpacing) { std::swap(ASpacing.X, ASpacing.Y); }

// --- the standard painters --------------------------------------------------------------------------

// How a navigator button's glyph is drawn.
struct TkxPCButtonGlyphParams {
  TColor FillColor;
  TColor PenColor;
  bool Enabled;
  bool Thin;
};

// The common base of the built-in styles: tab sizes from small tables by standard style, the
// header-button strip at the rows' end, navigator buttons with arrow and cross glyphs in a 3D
// frame, each tab drawn through an off-screen bitmap, and the page in a raised 3D frame. Each style
// draws its own tab shape.
class TkxPCStandardPainter : public TkxPCCustomPainter {
  KX_CLASS(TkxPCStandardPainter, TkxPCCustomPainter)
  using TkxPCCustomPainter::TkxPCCustomPainter;
  static bool IsStandardStyle() { return true; }

  int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) override;
  void CorrectTabNormalWidth(int& AWidth) override;
  void PaintTabButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintTabCloseButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) override;
  int GetHeaderButtonHeight() override { return 20; }
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  TSize GetTabButtonSize() override;
  // At least the least frame size each way, unless empty.
  TRect GetFrameRect() override;
  TRect GetTabImageOffsets(int ATabVisibleIndex) override;
  TRect GetTabTextOffsets(int ATabVisibleIndex) override;
  TPoint GetTabImageOnlyOffsets(int) override { return {0, 0}; }
  int GetFrameBorderWidth() override { return 2; }
  int GetImageTextDistance(int) override { return 6; }
  int GetMinTabNormalWidth(int ATabVisibleIndex) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) override;
  TPoint GetTabSpacing() override;
  void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) override;
  void PaintDragImage(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  bool HasThickTabBorder(int ATabVisibleIndex) override;
  void PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                            TkxPCNavigatorButtonState AState) override;
  void PaintHeaderButtons(TkxCanvas* ACanvas) override;
  void PaintFrame(TkxCanvas* ACanvas) override;
  void PaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  void PaintTabs(TkxCanvas* ACanvas) override;
  void InvalidateNavigatorButtons() override;
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) override;
  int CalculateTabNormalHeight() override;
  bool IsMainTabBoundWithClient() override;
  bool IsMultiSelectionAccepted() override;
  bool IsTabPressable() override;
  TPoint GetGoDialogPosition(const TSize& ASize) override;
  TPoint GetExtraSize() override { return {4, 4}; }

  // --- what the styles build on ---------------------------------------------------------------------
  virtual void PaintButtonBackground(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState);
  virtual int CalculateTabContentWidth(int ATabVisibleIndex);
  virtual TkxPCButtonGlyphParams GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                                      TkxPCNavigatorButtonState AState);
  virtual void CalculateHeaderButtonsRect();
  virtual void CalculateHeaderButtonsBounds();
  // The header strip's length with its indent and extra width; 0 without header buttons.
  virtual int GetHeaderButtonsAreaWidth();
  virtual void PaintHeaderButton(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo);
  virtual TColor GetButtonFaceColor(TkxPCNavigatorButtonState AState);
  virtual TColor GetButtonGlyphColor(TkxPCNavigatorButtonState AState);
  // The glyph's top-left corner, from the button's: centred.
  virtual TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                        TkxPCNavigatorButtonState AState);
  virtual int GetMinTabNormalHeight();
  virtual int GetAbsoluteMinTabWidth() { return 42; }
  virtual TRect GetFrameBorderRect();
  virtual int GetMinFrameSize();
  virtual int GetTabContentOffsetsSum(int) { return 12; }
  virtual int GetTabImageAreaWidth(int ATabVisibleIndex);
  virtual int CalculateTabWidthWithoutCaption(int ATabVisibleIndex);
  virtual TRect GetTabsRectMargins() { return {}; }
  virtual int GetTabCaptionWidth(int ATabVisibleIndex);
  virtual int CalculateTextTabHeight();
  virtual void DrawTabFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& ARect);
  virtual void DrawTabOffscreen(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual void FillButtonFace(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState);
  // The raised 3D frame, sunken while pressed; ARect comes back inside it.
  virtual void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState);
  virtual void PaintHeaderButtonFrame(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo);
  virtual void PaintFrameBorder(TkxCanvas* ACanvas, const TRect& ARect);
  virtual void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) = 0;

  // How much taller than the style's own the header buttons are (their images ask it).
  int GetHeaderButtonsExtraHeight();
  TRect GetButtonsRect() const { return FButtonsRect; }

protected:
  // The style's standard style, which picks its row of the tables.
  virtual TkxPCStandardStyle StandardStyle() { return GetStandardStyle(); }
  // One- or two-pixel 3D frames, raised or sunken.
  static void DrawButton3DFrame(TkxCanvas* ACanvas, const TRect& ARect, bool AThin, bool ASunken);
  // The glyph's spot on a button of the style's own height, shifted while pressed.
  TPoint GetFixedButtonGlyphPosition(TkxPCNavigatorButton AButton, TkxPCNavigatorButtonState AState);
  // The arrow or the cross of a navigator button with its top-left corner at ACorner.
  void DrawButtonGlyph(TkxCanvas* ACanvas, const TPoint& ACorner, TkxPCNavigatorButton AButton, bool AThin);
  // The glyph's extent, as the layout's orientation turns it.
  TSize GetButtonGlyphSize(TkxPCNavigatorButton AButton);
  bool IsHorizontalRow() const;

  TRect FButtonsRect;
};

// Style 1, "Tabs": classic notebook tabs, the selected one raised and joined to the page, and the
// same tabs through the platform's visual styles when the look-and-feel paints natively. The
// themed path reaches the theme only through PaintNativeTabBackground, PaintNativePageFrame,
// PaintNativeTabSheetBackground, PaintHeaderButtonFrame, PaintNavigatorButton and
// GetFrameContentOffsets, which a skinned style overrides.
class TkxPCTabsPainter : public TkxPCStandardPainter {
  KX_CLASS(TkxPCTabsPainter, TkxPCStandardPainter)
  using TkxPCStandardPainter::TkxPCStandardPainter;
  static TkxPCStandardStyle GetStandardStyle() { return tsTabs; }
  static TkxPCStyleID GetStyleID() { return 1; }
  static String GetStyleName() { return u"Tabs"; }
  // The look-and-feel draws tabs in the standard or the native style.
  static bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel);
  static bool IsDefault(TkxLookAndFeel* ALookAndFeel);

  TRect GetTabFullRectOffsets(int ATabVisibleIndex) override;
  void PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  void PaintNativeTabSheetBackground(HDC ADC, TkxTabSheet* ATabSheet) override;
  int GetHeaderButtonHeight() override;
  int GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) override;
  int GetButtonsAreaHorzIndent() override;
  int GetButtonsAreaVertIndent() override;
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  TRect GetTabButtonsOffsets(int ATabVisibleIndex) override;
  TRect GetHeaderButtonContentOffsets() override;
  TRect GetPageClientOffsets() override;
  TRect GetTabImageOffsets(int ATabVisibleIndex) override;
  TRect GetTabTextOffsets(int ATabVisibleIndex) override;
  TPoint GetTabImageOnlyOffsets(int ATabVisibleIndex) override;
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override;
  TRect GetFrameBorderWidths() override;
  TColor GetTabBodyColor(int ATabVisibleIndex) override;
  TkxRegion* GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  TkxRegionOperation GetTabClipRegionOperation(int ATabVisibleIndex) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  void GetTabThemePartAndState(int ATabVisibleIndex, int& APart, int& AState) override;
  TRect GetContainerTabsOffsets() override { return {2, 2, 2, 0}; }
  void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) override;
  TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) override;
  TRect CalculateTabsAreaOffsets() override;
  void InvalidateTab(int ATabVisibleIndex) override;
  bool CanPaintNatively() override;
  bool IsPointInTab(int, int, int) override { return true; }
  bool IsFrameVisible() override { return true; }
  void PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                            TkxPCNavigatorButtonState AState) override;
  void PaintFrame(TkxCanvas* ACanvas) override;
  // The main tab first, so that its neighbours never draw over it.
  void PaintTabs(TkxCanvas* ACanvas) override;
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) override;
  bool UsesLookAndFeelButtons() override { return true; }
  void PaintPageClientArea(TkxCanvas* ACanvas) override;
  TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                TkxPCNavigatorButtonState AState) override;
  int GetMinFrameSize() override;
  int CalculateTextTabHeight() override;
  void DrawTabOffscreen(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  void PaintHeaderButtonFrame(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo) override;
  void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

  // --- what the Tabs style adds -----------------------------------------------------------------
  // The height of themed header buttons.
  virtual int GetNativeButtonHeight();
  virtual TRect CalculateTabFocusRect(const TRect& ABounds);
  // The themed tab item, upright, over R of a device context.
  virtual void PaintNativeTabBackground(HDC ADC, int ATabVisibleIndex, const TRect& R);
  // The themed tab with its background into a bitmap, turned for the tab's painting position.
  virtual void PaintNativeTab(TkxBitmap* ABitmap, int ATabVisibleIndex);
  // What lies behind a themed tab: the parent's picture or the background colour.
  virtual void PaintTabBitmapBackground(TkxBitmap* ABitmap, const TRect& R, TkxTabViewInfo* ATabViewInfo);
  virtual int GetNativeHeaderButtonsDistance(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2);
  // The colours of the two upper corners, where the tab's outline leaves the background.
  virtual void GetTabCornerColors(int ATabVisibleIndex, TColor& AColor1, TColor& AColor2);
  virtual void PaintTabCorners(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual void PaintTabBorder(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual void PaintNativePageFrame(TkxCanvas* ACanvas);
  void PaintNativeNavigatorButton(TkxCanvas* ACanvas, const TRect& R, bool ADrawBackground,
                                  TkxPCNavigatorButton AButton, TkxPCNavigatorButtonState AState);

protected:
  TkxPCStandardStyle StandardStyle() override { return GetStandardStyle(); }
  // The rectangle a themed navigator button's part takes of its bounds.
  TRect GetNativeNavigatorButtonPartRect(const TRect& R, TkxPCNavigatorButton AButton);
  // A themed part's background: the parent's picture where the part lets it through, else the
  // control's colour.
  void PaintNativeButtonBackground(TkxCanvas* ACanvas, const TRect& R, HTHEME ATheme, int APart, int AState);
  // A one-pixel polyline that includes its last point.
  static void DrawLine(TkxCanvas* ACanvas, TColor AColor, const std::vector<TPoint>& APoints);
};

// The push-button styles: tabs can be pressed and several selected, and the main tab stands
// apart from the page; a pressed tab's content moves one pixel along the row.
class TkxPCButtonedPainter : public TkxPCStandardPainter {
  KX_CLASS(TkxPCButtonedPainter, TkxPCStandardPainter)
  using TkxPCStandardPainter::TkxPCStandardPainter;

  void PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  int GetButtonsAreaHorzIndent() override;
  int GetButtonsAreaVertIndent() override;
  TPoint GetTabImageOnlyOffsets(int ATabVisibleIndex) override;
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override;
  TColor GetTabBodyColor(int ATabVisibleIndex) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  TRect GetContainerTabsOffsets() override { return {2, 2, 2, 0}; }
  TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) override;
  TRect CalculateTabsAreaOffsets() override;
  bool HasThickTabBorder(int ATabVisibleIndex) override;
  bool UsesLookAndFeelButtons() override { return true; }
  TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                TkxPCNavigatorButtonState AState) override;

protected:
  // Left and Right moved one pixel along the row while the tab is down.
  void ApplyPressedShift(int ATabVisibleIndex, TPoint& AOffsets);
};

// Style 2, "Buttons": raised 3D push buttons, drawn down while pressed, selected, main or dragged.
class TkxPCButtonsPainter : public TkxPCButtonedPainter {
  KX_CLASS(TkxPCButtonsPainter, TkxPCButtonedPainter)
  using TkxPCButtonedPainter::TkxPCButtonedPainter;
  static TkxPCStandardStyle GetStandardStyle() { return tsButtons; }
  static TkxPCStyleID GetStyleID() { return 2; }
  static String GetStyleName() { return u"Buttons"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }

  bool HasThickTabBorder(int ATabVisibleIndex) override;
  void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

protected:
  TkxPCStandardStyle StandardStyle() override { return GetStandardStyle(); }
};

// Style 3, "FlatButtons": plain faces, a thin frame while hot or dragged, sunken while down, and
// an etched separator between neighbours of one row.
class TkxPCFlatButtonsPainter : public TkxPCButtonedPainter {
  KX_CLASS(TkxPCFlatButtonsPainter, TkxPCButtonedPainter)
  using TkxPCButtonedPainter::TkxPCButtonedPainter;
  static TkxPCStandardStyle GetStandardStyle() { return tsFlatButtons; }
  static TkxPCStyleID GetStyleID() { return 3; }
  static String GetStyleName() { return u"FlatButtons"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }

  void PaintTab(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

protected:
  TkxPCStandardStyle StandardStyle() override { return GetStandardStyle(); }
  bool HasSeparator(int ATabVisibleIndex);
  void PaintSeparator(TkxCanvas* ACanvas, int ATabVisibleIndex);
};

// Style 5, "ExtraFlat": every row a band of the light face, its tabs parted by one-pixel lines and
// the rows by three-pixel separators; only the main tab has an outline, open on its page side,
// where a two-pixel band of its colour joins it to the page. The tabs paint after the page.
class TkxPCExtraFlatPainter : public TkxPCStandardPainter {
  KX_CLASS(TkxPCExtraFlatPainter, TkxPCStandardPainter)
  using TkxPCStandardPainter::TkxPCStandardPainter;
  static TkxPCStyleID GetStyleID() { return 5; }
  static String GetStyleName() { return u"ExtraFlat"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }

  int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) override;
  void CorrectTabNormalWidth(int& AWidth) override { AWidth += 12; }
  TRect GetTabFullRectOffsets(int ATabVisibleIndex) override;
  void PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  int GetHeaderButtonHeight() override { return 13; }
  int GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) override;
  int GetButtonsAreaHorzIndent() override { return 6; }
  int GetButtonsAreaVertIndent() override;
  int GetNavigatorButtonWidth(TkxPCNavigatorButton) override { return 13; }
  TRect GetTabButtonsOffsets(int ATabVisibleIndex) override;
  TColor GetBackgroundColor() override { return clBtnFace; }
  TRect GetPageClientOffsets() override;
  TColor GetDefaultPageColor() override;
  TRect GetTabImageOffsets(int ATabVisibleIndex) override;
  TRect GetTabTextOffsets(int ATabVisibleIndex) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  int GetFrameBorderWidth() override { return 1; }
  int GetMinTabNormalWidth(int ATabVisibleIndex) override {
    return CalculateTabWidthWithoutCaption(ATabVisibleIndex);
  }
  TColor GetTabBodyColor(int ATabVisibleIndex) override;
  TPoint GetTabSpacing() override;
  void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) override;
  TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) override {
    return GetTabContentOffsets(ATabVisibleIndex);
  }
  TRect CalculateTabsAreaOffsets() override;
  bool PaintsTabsFirst() override { return false; }
  bool IsTabsAreaPaintNeeded(TkxCanvas*) override { return true; }
  void PaintFrame(TkxCanvas* ACanvas) override;
  // Row by row: the tabs with their separators, then the row's band under them.
  void PaintTabs(TkxCanvas* ACanvas) override;
  void RepaintTab(int ATabVisibleIndex, TkxPCTabChange AChange) override;
  void PaintPageClientArea(TkxCanvas* ACanvas) override;
  int CalculateTabNormalHeight() override;
  TkxPCButtonGlyphParams GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                              TkxPCNavigatorButtonState AState) override;
  TColor GetButtonFaceColor(TkxPCNavigatorButtonState AState) override;
  TColor GetButtonGlyphColor(TkxPCNavigatorButtonState AState) override;
  TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                TkxPCNavigatorButtonState AState) override;
  int GetMinTabNormalHeight() override { return 17; }
  int GetTabContentOffsetsSum(int) override { return 0; }
  int GetTabImageAreaWidth(int) override { return ImageAreaWidth() + 4; }
  int GetTabCaptionWidth(int ATabVisibleIndex) override;
  int CalculateTextTabHeight() override;
  // A one-pixel 3D frame, only while hot or pressed.
  void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

  // --- what the row styles add ------------------------------------------------------------------
  virtual int GetRowSeparatorWidth() { return 3; }
  virtual TRect GetFocusedTabFocusRect();
  // Across the strip: from the tab's near edge plus the first to its far edge less the second.
  virtual TPoint GetTabSeparatorIndents() { return {2, 2}; }
  // A tab's body, or with -1 a row's band.
  virtual void PaintTabBody(TkxCanvas* ACanvas, const TRect& R, int ATabVisibleIndex);
  virtual void AdjustPageClientOffsets(TRect& R);
  virtual TColor GetMainTabColor();
  // The band between the page and the tabs that the main tab's colour fills; empty without tabs.
  virtual TRect GetPageJoinRect();
  // The tab's part of its row's band, or with AWholeRow False for the main tab that tab alone.
  virtual TRect GetTabRowRect(int ATabVisibleIndex, bool AWholeRow);
  virtual int GetTabSeparatorWidth() { return 1; }
  virtual TColor GetRowBackgroundColor();
  virtual bool IsFrameAroundTabs() { return false; }
  // Every side but the page's; the outline leaves the clip.
  virtual void PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R);
  virtual void PaintTabSeparator(TkxCanvas* ACanvas, const TRect& R);
  // Lines along the page side of R, which comes back without them.
  virtual void PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow);

  // The whole band of a visible row across the control; empty for a row without tabs.
  TRect GetRowRect(int ARow);
  bool IsPageSideRow(int ARow);
  bool IsTabsOnBothSides() const;

protected:
  void PaintMainTabSides(TkxCanvas* ACanvas, const TRect& R, TColor ALight, TColor ADark);
  // The page side of R first, each line in the next colour.
  void PaintRowSeparatorLines(TkxCanvas* ACanvas, TRect& R, const std::vector<TColor>& AColors,
                              TkxTabPosition APosition);
  // The frame's three sides away from the tabs, or all four without tabs.
  void PaintFrameSides(TkxCanvas* ACanvas, TColor ALight, TColor ADark);
  void PaintPageJoin(TkxCanvas* ACanvas);
  TRect GetTabSeparatorRect(int ATabVisibleIndex);
  // The side of the page a visible row lies on.
  TkxTabPosition GetRowPaintingPosition(int ARow);
};

// Style 6, "UltraFlat": the extra-flat design in black and shadow lines with larger navigator
// buttons framed in one line; the style of the look-and-feel of that name.
class TkxPCUltraFlatPainter : public TkxPCExtraFlatPainter {
  KX_CLASS(TkxPCUltraFlatPainter, TkxPCExtraFlatPainter)
  using TkxPCExtraFlatPainter::TkxPCExtraFlatPainter;
  static TkxPCStyleID GetStyleID() { return 6; }
  static String GetStyleName() { return u"UltraFlat"; }
  // The look-and-feel draws tabs in the ultra-flat style.
  static bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel);

  int GetHeaderButtonHeight() override { return 15; }
  int GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) override;
  int GetButtonsAreaHorzIndent() override { return 3; }
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  void PaintFrame(TkxCanvas* ACanvas) override;
  TkxPCButtonGlyphParams GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                              TkxPCNavigatorButtonState AState) override;
  TColor GetButtonFaceColor(TkxPCNavigatorButtonState AState) override;
  TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                TkxPCNavigatorButtonState AState) override;
  void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) override;
  TRect GetFocusedTabFocusRect() override;
  void PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R) override;
  void PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow) override;
};

// Style 7, "Flat": the Tabs style's notebook tabs with a one-line highlight and shadow and an
// inner line in a light tone of the tab's colour; never themed.
class TkxPCFlatPainter : public TkxPCTabsPainter {
  KX_CLASS(TkxPCFlatPainter, TkxPCTabsPainter)
  using TkxPCTabsPainter::TkxPCTabsPainter;
  static TkxPCStyleID GetStyleID() { return 7; }
  static String GetStyleName() { return u"Flat"; }
  // The look-and-feel draws tabs in the flat style.
  static bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel);

  int GetHeaderButtonHeight() override;
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override;
  int GetFrameBorderWidth() override { return 1; }
  TkxRegion* GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  TkxRegionOperation GetTabClipRegionOperation(int) override { return roIntersect; }
  bool CanPaintNatively() override { return false; }
  TPoint GetButtonGlyphPosition(const TRect& ARect, TkxPCNavigatorButton AButton,
                                TkxPCNavigatorButtonState AState) override;
  void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintFrameBorder(TkxCanvas* ACanvas, const TRect& ARect) override;
  void PaintTabBorder(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
};

// Style 8, "Office11": the ultra-flat design in the Office-2003 colour set, with gradients across
// the rows, the selected tab, the navigator buttons and, optionally, the page. Without the gradient
// option each pair of colours becomes its even mix. The control's background is the border colour.
class TkxPCOffice11Painter : public TkxPCUltraFlatPainter {
  KX_CLASS(TkxPCOffice11Painter, TkxPCUltraFlatPainter)
  using TkxPCUltraFlatPainter::TkxPCUltraFlatPainter;
  static TkxPCStyleID GetStyleID() { return 8; }
  static String GetStyleName() { return u"Office11"; }
  // The look-and-feel has no skin and draws tabs in the Office-2003 style.
  static bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel);

  void PaintPageClientBackground(TkxCanvas* ACanvas) override;
  TColor GetBackgroundColor() override { return GetBorderColor(); }
  TRect GetPageClientOffsets() override;
  TColor GetDefaultPageColor() override;
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override;
  // The assigned colour, which may be clDefault: such a tab shows its row's gradient.
  TColor GetTabBodyColor(int ATabVisibleIndex) override;
  bool IsTabClipDeferred(int ATabVisibleIndex) override;
  bool NeedsRedrawOnResize() override;
  void PaintFrame(TkxCanvas* ACanvas) override;
  void FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor AColor) override;
  bool UsesLookAndFeelButtons() override { return true; }
  void PaintPageClientArea(TkxCanvas* ACanvas) override;
  TColor GetButtonGlyphColor(TkxPCNavigatorButtonState AState) override;
  // The face continues the first row's band behind the button.
  void FillButtonFace(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) override;
  int GetRowSeparatorWidth() override { return 1; }
  TPoint GetTabSeparatorIndents() override;
  void PaintTabBody(TkxCanvas* ACanvas, const TRect& R, int ATabVisibleIndex) override;
  void AdjustPageClientOffsets(TRect&) override {}
  TColor GetMainTabColor() override;
  TRect GetPageJoinRect() override;
  int GetTabSeparatorWidth() override { return 2; }
  bool IsFrameAroundTabs() override { return IsFrameVisible(); }
  void PaintMainTabOutline(TkxCanvas* ACanvas, const TRect& R) override;
  void PaintTabSeparator(TkxCanvas* ACanvas, const TRect& R) override;
  void PaintRowSeparator(TkxCanvas* ACanvas, TRect& R, int ARow) override;

  virtual TColor GetBorderColor();

  // The two ends of a tab's gradient, or with -1 of a row's band; without gradients both their mix.
  void GetTabGradientColors(int ATabVisibleIndex, bool AFlip, TColor& AColor1, TColor& AColor2);
  // A gradient, or for a tab of its own colour that colour with a band line on its page side.
  void PaintTabGradient(TkxCanvas* ACanvas, const TRect& R, bool AFlip, bool AVertical, int ATabVisibleIndex);
  void PaintColoredTab(TkxCanvas* ACanvas, TRect R, int ATabVisibleIndex, TColor AColor1, TColor AColor2);
  // Without a frame, with tabs on both sides of the page: a line closes the page's far side.
  bool NeedsFarSideLine();
  void PaintFarSideLine(TkxCanvas* ACanvas);

protected:
  bool IsGradient() const;
  // Across the strip: horizontal colour change for tabs at the left or right.
  bool IsGradientHorizontal() const;
  // The pair, or their even mix without gradients.
  void GetGradientPair(TColor AColor1, TColor AColor2, TColor& AResult1, TColor& AResult2) const;
};

// Style 9, "Slanted": polygon tabs whose outer corners are cut or whose sides slant by the
// control's TabSlants, so that slanted neighbours overlap; gradient bodies in the page's colour and
// a highlight band along the outer edge of the main and the hot tab. Style 10 derives from it.
class TkxPCSlantedPainter : public TkxPCStandardPainter {
  KX_CLASS(TkxPCSlantedPainter, TkxPCStandardPainter)
  using TkxPCStandardPainter::TkxPCStandardPainter;
  static TkxPCStyleID GetStyleID() { return 9; }
  static String GetStyleName() { return u"Slanted"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }

  int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) override;
  void CorrectTabNormalWidth(int&) override {}
  void PaintFocusRect(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  int GetHeaderButtonHeight() override { return 17; }
  int GetHeaderButtonsGap(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) override;
  int GetButtonsAreaExtraWidth() override { return 1; }
  int GetButtonsAreaHorzIndent() override;
  int GetButtonsAreaVertIndent() override;
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  TColor GetPageColor() override;
  TSize GetTabButtonSize() override { return {14, 15}; }
  TRect GetPageClientBounds() override;
  TRect GetPageClientOffsets() override;
  TRect GetTabImageOffsets(int ATabVisibleIndex) override;
  TRect GetTabTextOffsets(int ATabVisibleIndex) override;
  int GetFrameBorderWidth() override { return 1; }
  bool UsesPageColorForTabs() override { return true; }
  int GetImageTextDistance(int) override { return 3; }
  int GetMinTabNormalWidth(int ATabVisibleIndex) override;
  TColor GetTabBodyColor(int ATabVisibleIndex) override;
  TkxRegion* GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  TRect GetContainerTabsOffsets() override;
  TPoint GetTabSpacing() override;
  TPoint GetCompactTabContentOffsets(int ATabVisibleIndex) override;
  void PrepareLayout() override { FCutValue = CalculateCutValue(); }
  bool IsPointInTab(int ATabVisibleIndex, int X, int Y) override;
  bool HasThickTabBorder(int) override { return false; }
  void PaintFrame(TkxCanvas* ACanvas) override;
  void PaintTabs(TkxCanvas* ACanvas) override;
  void FillTabBody(TkxCanvas* ACanvas, const TRect& ARect, int ATabVisibleIndex, TColor AColor) override;
  TkxPCButtonGlyphParams GetButtonGlyphParams(TkxPCNavigatorButton AButton,
                                              TkxPCNavigatorButtonState AState) override;
  TColor GetButtonFaceColor(TkxPCNavigatorButtonState AState) override;
  TColor GetButtonGlyphColor(TkxPCNavigatorButtonState AState) override;
  int GetMinTabNormalHeight() override { return 0; }
  int GetTabContentOffsetsSum(int ATabVisibleIndex) override;
  int GetTabImageAreaWidth(int) override { return GetTabImageExtent().cx; }
  int CalculateTabWidthWithoutCaption(int ATabVisibleIndex) override;
  TRect GetTabsRectMargins() override;
  int GetTabCaptionWidth(int ATabVisibleIndex) override;
  int CalculateTextTabHeight() override;
  void PaintButtonBorder(TkxCanvas* ACanvas, TRect& ARect, TkxPCNavigatorButtonState AState) override;
  void PaintTabShape(TkxCanvas* ACanvas, int ATabVisibleIndex) override;

  // --- what the slanted styles add ----------------------------------------------------------------
  virtual bool HotTracksMainTab() { return false; }
  virtual void PaintSlantedTabBody(TkxCanvas* ACanvas, const TRect& R, bool AFlip, bool AVertical,
                                   int ATabVisibleIndex);
  // The row just outside the main tab on the page side, in its body colour.
  virtual void PaintMainTabJoin(TkxCanvas* ACanvas, int ATabVisibleIndex);
  virtual void GetSlantedTabGradientColors(int ATabVisibleIndex, TColor& AColor1, TColor& AColor2);
  virtual int GetMinSlantedTabWidth();
  virtual TColor GetOutlineColor() { return clBtnShadow; }
  // The sides where neighbours overlap and rows reach the control's ends.
  virtual TkxTabSlantPositions GetCutSides();
  virtual TSize GetTabImageExtent();
  virtual int CalculateCutValue();
  // For painting the outline's inside, else the outline with its pixels. The caller frees it.
  virtual TkxRegion* CreateTabOutlineRegion(TkxCanvas* ACanvas, int ATabVisibleIndex, bool AForPainting);
  virtual void PaintTabOutline(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& R);
  virtual void PaintHotBand(TkxCanvas* ACanvas, int ATabVisibleIndex);

  int GetCutValue() const { return FCutValue; }

protected:
  TkxTabSlants* Slants() const;
  int GetCutIndent();
  // The outline of a tab standing on top, in its local frame of AWidth by AHeight.
  void BuildTabOutline(int AWidth, int AHeight, TPoints& APoints, TLinePositions& APositions);
  // A local point of a top tab, placed in ARect where the base painter's turn takes it.
  static TPoint PlacePoint(const TRect& ARect, TkxTabPosition APosition, const TPoint& APoint);
  static TPoint TurnPoint(const TRect& ARect, TkxTabPosition APosition, const TPoint& APoint) {
    return RotatePoint(ARect, APosition, PlacePoint(ARect, APosition, APoint));
  }
  void PaintRowLines(TkxCanvas* ACanvas, int AFirst, int ALast, bool ANoSides, bool AFullWidth);

  int FCutValue = 0;
};

// Style 10, "OneNote": notebook-divider tabs with one long slant at the start, a small bevel at
// the end and outlines in the divider colours; a hot tab is outlined in one colour. Never turned.
class TkxPCOneNotePainter : public TkxPCSlantedPainter {
  KX_CLASS(TkxPCOneNotePainter, TkxPCSlantedPainter)
  using TkxPCSlantedPainter::TkxPCSlantedPainter;
  static TkxPCStyleID GetStyleID() { return 10; }
  static String GetStyleName() { return u"OneNote"; }
  static bool HasLookAndFeel(TkxLookAndFeel*) { return false; }

  bool CanRotate() override { return false; }
  int GetButtonsAreaHorzIndent() override;
  TRect GetTabImageOffsets(int) override { return {0, 3, 0, 1}; }
  TRect GetTabTextOffsets(int) override { return {0, 4, 0, 1}; }
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  TRect GetContainerTabsOffsets() override;
  TPoint GetTabSpacing() override { return {5 - FCutValue, -3}; }
  TRect GetTabsRectMargins() override;

  bool HotTracksMainTab() override { return true; }
  void PaintMainTabJoin(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  int GetMinSlantedTabWidth() override { return FCutValue + 4; }
  TColor GetOutlineColor() override { return kxPCOneNoteColors[0]; }
  TkxTabSlantPositions GetCutSides() override { return {spLeft}; }
  int CalculateCutValue() override { return CalculateTabNormalHeight() + 2; }
  TkxRegion* CreateTabOutlineRegion(TkxCanvas* ACanvas, int ATabVisibleIndex, bool AForPainting) override;
  void PaintTabOutline(TkxCanvas* ACanvas, int ATabVisibleIndex, const TRect& R) override;
  void PaintHotBand(TkxCanvas*, int) override {}

protected:
  // The body colour of the tab at a point of the control, else the control's colour.
  TColor GetColorBehind(const TPoint& P);
};

namespace detail {
// The rectangle grown by one pixel towards the page of a tab painted at APosition.
TRect extend_towards_page(TRect R, TkxTabPosition APosition);
} // namespace detail

// The built-in tab painter classes in registration order.
const std::vector<TkxPCPainterClass>& kxPCBuiltInPainterClasses();

extern const TqxUnit kxPCPaintersUnit;
