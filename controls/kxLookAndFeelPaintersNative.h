#pragma once
// "Native": every element it overrides painted by the operating system's visual styles, its
// sizes, margins and colours read from the theme. Whenever the element's theme handle is 0 (no
// visual styles, styles switched off) it draws as the Standard painter or the base painter does;
// the handle is asked for at every call, so a switch of the user's styles shows at once.

#include "controls/kxLookAndFeelPaintersStandard.h"
#include "foundation/qxThemeManager.h"
#include "platform/win/uxtheme.h"

class TkxWinXPLookAndFeelPainter : public TkxStandardLookAndFeelPainter {
  KX_CLASS(TkxWinXPLookAndFeelPainter, TkxStandardLookAndFeelPainter)
  TkxWinXPLookAndFeelPainter() = default;

  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;
  bool NeedRedrawOnResize() override;
  TColor DefaultSchedulerBorderColor() override;
  TColor DefaultSchedulerViewContentColor() override;

  // --- arrows, borders and buttons
  using TkxStandardLookAndFeelPainter::DrawArrow;
  // The scroll-bar arrow button; themed, the border flag is not used.
  void DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, TkxArrowDirection AArrowDirection,
                 bool ADrawBorder = true) override;
  void DrawArrowBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  int BorderSize() override;
  int SeparatorSize() override;
  // Only the outer one-pixel ring of the list view's border shows.
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  int ButtonBorderSize(TkxButtonState AState = kxbsNormal) override;
  TColor ButtonColor(TkxButtonState AState) override;
  TRect ButtonFocusRect(TkxCanvas* ACanvas, const TRect& R) override;
  int ButtonTextOffset() override;
  int ButtonTextShift() override;
  TColor ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor = clDefault) override;
  // Themed, the border, colours and word wrap are not used: the caption is one centred line.
  void DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption, TkxButtonState AState,
                  bool ADrawBorder = true, TColor AColor = clDefault, TColor ATextColor = clDefault,
                  bool AWordWrap = false, bool AIsToolButton = false) override;
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  bool DrawExpandButtonFirst() override;
  void DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                             TkxButtonState AState) override;
  void DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  int ExpandButtonSize() override;
  int GroupExpandButtonSize() override;
  bool IsButtonHotTrack() override;
  bool IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) override;
  int SmallExpandButtonSize() override;

  // --- headers, footers and filter
  void DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                  TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                  TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                  bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                  TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                  bool AIsLast = false, bool AIsGroup = false) override;
  void DrawHeaderPressed(TkxCanvas* ACanvas, const TRect& ABounds) override;
  void DrawHeaderControlSection(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  int HeaderBorderSize() override;
  int HeaderControlSectionBorderSize(TkxButtonState AState = kxbsNormal) override;
  TRect HeaderControlSectionContentBounds(const TRect& ABounds, TkxButtonState AState) override;
  bool IsHeaderHotTrack() override;
  TPoint SortingMarkSize() override;
  int FooterCellBorderSize() override;
  bool FooterDrawCellsFirst() override;
  void DrawFooterCell(TkxCanvas* ACanvas, const TRect& ABounds, TAlignment AAlignmentHorz,
                      TkxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText, TFont* AFont,
                      TColor ATextColor, TColor ABkColor,
                      const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                bool AIsFilterActive) override;
  TPoint FilterActivateButtonSize() override;
  TPoint FilterCloseButtonSize() override;

  // --- pop-up borders, hints, screen tips, tabs and indicators
  void DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R, TkxEditPopupBorderStyle ABorderStyle,
                                 bool AClientEdge) override;
  int GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle AStyle) override;
  int GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle AStyle) override;
  TColor GetHintBorderColor() override;
  void DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor = clDefault) override;
  TColor ScreenTipGetDescriptionTextColor() override;
  TColor ScreenTipGetTitleTextColor() override;
  void DrawTab(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, const String& AText,
               TkxButtonState AState, bool AVertical, TFont* AFont, TColor ATextColor, TColor ABkColor,
               bool AShowPrefix = false) override;
  void DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder, TkxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, bool AVertical) override;
  bool IsDrawTabImplemented(bool AVertical) override;
  bool IsTabHotTrack(bool AVertical) override;
  // The Flat painter's, while one is registered.
  void DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R, TkxIndicatorKind AKind, TColor AColor,
                         const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;

  // --- scroll bars and size grip
  int ScrollBarMinimalThumbSize(bool AVertical) override;
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override;
  TSize SizeGripSize() override;
  TSize SmallCloseButtonSize() override;
  void DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;

  // --- scheduler, date navigator, navigator
  void DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText, TkxNeighbors ANeighbors,
                       const TkxViewParams& AViewParams, TkxArrowDirections AArrows, int ASideWidth,
                       const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& AProgress,
                                  const TkxViewParams& AViewParams, bool ATransparent) override;
  void DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R, const TkxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  TRect SchedulerEventProgressOffsets() override;
  void DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) override;
  TPoint NavigatorButtonPressedGlyphOffset() override;
  TSize NavigatorButtonMinSize() override;

  // --- group box, panel, track bar, splitter
  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  TColor GroupBoxTextColor(bool AEnabled, TkxGroupBoxCaptionPosition ACaptionPosition) override;
  // AColorFrom clDefault shows the parent under the bounds; AColorTo is not used.
  void DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;
  void CorrectThumbRect(TkxCanvas* ACanvas, TRect& ARect, bool AHorizontal,
                        TkxTrackBarTicksAlign ATicks) override;
  void DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect, const TRect& ASelection, bool AShowSelection,
                         bool AEnabled, bool AHorizontal, TColor ATrackColor) override;
  void DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect, TkxButtonState AState, bool AHorizontal,
                         TkxTrackBarTicksAlign ATicks, TColor AThumbColor) override;
  void DrawSplitter(TkxCanvas* ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                    bool AHorizontal) override;

  // --- check boxes and radio buttons
  int CheckBorderSize() override;
  TSize CheckButtonSize() override;
  void DrawCheck(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState, bool AChecked,
                 TColor AColor) override;
  void DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawRadioButton(TkxCanvas* ACanvas, int X, int Y, TkxButtonState AButtonState, bool AChecked,
                       bool AFocused, TColor ABrushColor, bool AIsDesigning = false) override;
  TSize RadioButtonSize() override;

  // --- breadcrumb edit, drop-down list box, alert window, bevel
  TColor BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState AState) override;
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  bool BreadcrumbEditIsFadingSupports() override;
  TSize BreadcrumbEditProgressChunkOverlaySize() override;
  TRect BreadcrumbEditProgressChunkPadding() override;
  void DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect, TkxBorders ABorders,
                                 TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                             TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect, TqxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                        TqxBreadcrumbEditButtonState AState, bool AIsInEditor) override;
  void DrawBreadcrumbEditNode(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                              bool AHasDelimiter) override;
  void DrawBreadcrumbEditNodeDelimiter(TkxCanvas* ACanvas, const TRect& R,
                                       TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeDelimiterGlyph(TkxCanvas* ACanvas, const TRect& R,
                                            TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditNodeMoreButtonGlyph(TkxCanvas* ACanvas, const TRect& R,
                                             TqxBreadcrumbEditButtonState AState) override;
  void DrawBreadcrumbEditProgressChunk(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawBreadcrumbEditProgressChunkOverlay(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  int DropDownListBoxSeparatorSize() override;
  int AlertWindowCornerRadius() override;
  TSize GetBevelMinimalShapeSize(TqxBevelShape AShape) override;
  void DrawBevelFrame(TkxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                      bool ABoxStyle) override;
  void DrawBevelLine(TkxCanvas* ACanvas, const TRect& R, TColor AColor1, TColor AColor2,
                     bool AIsVertical) override;

protected:
  void DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                         bool AIsNextButton, TkxButtonState AState) override;

  // The push button's part over R grown by its content offsets, a side in ABorders by one pixel
  // only; clipped to R. Normal and disabled buttons draw nothing.
  virtual void DrawThemedButtonPart(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                                    TkxBorders ABorders);
  // The theme's text of a part; ABounds and ABkColor are not used.
  virtual void DrawThemedText(TkxCanvas* ACanvas, HTHEME ATheme, int APartId, int AStateId,
                              const TRect& ABounds, const TRect& ATextRect, TAlignment AAlignmentHorz,
                              TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                              bool AShowPrefix, const String& AText, TFont* AFont, TColor ATextColor,
                              TColor ABkColor);
};

// The push button's theme state: the default button is the "defaulted" one.
int kxPushButtonThemeState(TkxButtonState AState);

namespace detail {

// Theme properties the Native painter reads.
constexpr int kThemePushButtonColor = 204; // a plain colour property of the push button
constexpr int kThemeSizingMargins = 3601;
constexpr int kThemeContentMargins = 3602;
constexpr int kThemeBorderColor = 3801;
constexpr int kThemeTextColor = 3803;
constexpr int kThemeEdgeLightColor = 3804;
constexpr int kThemeEdgeHighlightColor = 3805;

// The theme state most parts share: normal, hot, pressed, disabled.
int common_theme_state(TkxButtonState AState);
// Focused, hot and pressed breadcrumb buttons; 0 for those that draw nothing.
int breadcrumb_button_state(TqxBreadcrumbEditButtonState AState);
void draw_theme_part(TkxCanvas* ACanvas, HTHEME ATheme, int APart, int AState, const TRect& R,
                     const TRect* AClip = nullptr);
// The part's size of AKind; the true size without a canvas.
bool theme_part_size(HTHEME ATheme, int APart, int AState, SIZE& ASize, THEMESIZE AKind = TS_TRUE,
                     TkxCanvas* ACanvas = nullptr);
bool theme_content_rect(HTHEME ATheme, HDC DC, int APart, int AState, const TRect& R, TRect& AContent);
// The content rectangle's offsets in a part of 100 x 100.
TRect theme_content_offsets(HTHEME ATheme, int APart, int AState);
// False without a handle for the type or when the theme has no such colour.
bool theme_color(TqxThemedObjectType AType, int APart, int AState, int AProperty, TColor& AColor);
bool theme_margins(HTHEME ATheme, int APart, int AState, int AProperty, MARGINS& AMargins);

} // namespace detail
