/*
 * Declares a painter that changes the look of controls purely through overrides: colour queries
 * answer from the shared scheme, and the drawing methods build on those answers. Callers work
 * through the inherited virtual interface and pass canvas, bounds and state with each call, as the
 * class declares no fields of its own. Header drawing takes its face and edge colours from
 * protected virtual methods, so a further subclass can recolour it without redrawing it.
 */
#pragma once
// "Office11": the UltraFlat painter's elements in the Office-2003 colour set: gradient headers,
// rounded bitmap expand buttons, scheme-coloured frames. Scroll bars, scheduler navigator buttons
// and themed group boxes are the "Native" painter's while one is registered.

#include "controls/kxLookAndFeelPaintersUltraFlat.h"

// Default arguments are chosen by the static type of the pointer, not by the override that runs.
// Those written here therefore have to equal the base class's, or the same call would behave
// differently through a base pointer.
class TkxOffice11LookAndFeelPainter : public TkxUltraFlatLookAndFeelPainter {
  KX_CLASS(TkxOffice11LookAndFeelPainter, TkxUltraFlatLookAndFeelPainter)
  TkxOffice11LookAndFeelPainter() = default;

  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;
  // The gradients stretch with the control.
  bool NeedRedrawOnResize() override;

  TColor DefaultDateNavigatorHeaderColor() override;
  TColor DefaultDateNavigatorSelectionColor() override;
  TColor DefaultDateNavigatorSelectionTextColor() override;
  TColor DefaultFilterBoxColor() override;
  TColor DefaultFilterBoxTextColor() override;
  TColor DefaultFooterColor() override;
  TColor DefaultFooterTextColor() override;
  TColor DefaultGroupColor() override;
  TColor DefaultGroupByBoxColor() override;
  TColor DefaultGroupByBoxTextColor() override;
  // Follows DefaultGroupByBoxColor, so a subclass that overrides that one changes the area behind
  // the headers as well.
  TColor DefaultHeaderBackgroundColor() override;
  TColor DefaultHeaderColor() override;
  TColor DefaultSchedulerBorderColor() override;
  TColor DefaultSchedulerControlColor() override;
  TColor DefaultTabColor() override;
  TColor DefaultTabsBackgroundColor() override;
  TColor DefaultTimeGridMinorScaleColor() override;
  TColor DefaultTimeGridSelectionBarColor() override;

  // Has to leave room for both one-pixel lines of DoDrawSeparator; with a size of 1 both of its
  // bands would have zero thickness.
  int SeparatorSize() override;
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  TColor ButtonColor(TkxButtonState AState) override;
  // ADefaultColor has no influence; only the state and the scheme decide.
  TColor ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor = clDefault) override;
  void DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  // The scheme's plus or minus bitmap, its corners blended into what lies under them.
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  bool DrawExpandButtonFirst() override;
  void DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor ABorderColor,
                             TColor AColor = clDefault) override;
  // Equal to ExpandButtonSize, because the small button draws the same bitmap.
  int SmallExpandButtonSize() override;

  void DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                  TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                  TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                  bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                  TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr,
                  bool AIsLast = false, bool AIsGroup = false) override;
  // Everything is drawn inside R, and sides missing from ABorders are left untouched. A neighbour
  // matters only on a side that also has its border.
  void DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                        TkxBorders ABorders) override;
  void DrawHeaderControlSection(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                                TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                                TColor ABkColor) override;
  // Both kinds of mark take the header's dark and light edge colours, so overriding those two
  // methods recolours them too.
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  // Every border, whatever the neighbours: adjacent headers show both their edges.
  TkxBorders HeaderBorders(TkxNeighbors ANeighbors) override;
  int HeaderBorderSize() override;
  bool IsHeaderHotTrack() override;
  // Zero goes with HeaderBorders: no header relies on the next one's edge.
  int GridBordersOverlapSize() override;
  // Draws only the caption's border and face; APosition makes no difference.
  void LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                   TkxGroupBoxCaptionPosition APosition, TkxButtonState AState) override;
  TColor FooterSeparatorColor() override;

  // Asks the same native painter as DrawScrollBarPart, so size and drawing have one source while
  // it is registered.
  int ScrollBarMinimalThumbSize(bool AVertical) override;
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override;

  void DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText, TkxNeighbors ANeighbors,
                       const TkxViewParams& AViewParams, TkxArrowDirections AArrows, int ASideWidth,
                       const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  // R is a non-const reference, but it comes back unchanged.
  void DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) override;
  int NavigatorBorderSize() override;

  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  TColor GroupBoxTextColor(bool AEnabled, TkxGroupBoxCaptionPosition ACaptionPosition) override;
  // Hot, pressed and disabled boxes share the button faces; other states keep the UltraFlat
  // colour.
  TColor CheckButtonColor(TkxButtonState AState) override;
  TColor RadioButtonBodyColor(TkxButtonState AState) override;
  // AColorTo clDefault fills with AColorFrom; otherwise a gradient from top to bottom.
  void DrawPanelBackground(TkxCanvas* ACanvas, TWinControl* AControl, const TRect& ABounds,
                           TColor AColorFrom = clDefault, TColor AColorTo = clDefault) override;
  void DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas, const TPointArray& ALightPolyLine,
                                     const TPointArray& AShadowPolyLine,
                                     const TPointArray& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) override;
  // Highlighting changes only the outer colour; the inner one is the same either way.
  TColor GetSplitterInnerColor(bool AHighlighted) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  void DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R) override;

  TColor BreadcrumbEditBackgroundColor(TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect, TkxBorders ABorders,
                                 TqxBreadcrumbEditState AState) override;
  void DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  void DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  void DrawAlertWindowBackground(TkxCanvas* ACanvas, const TRect& ABounds) override;
  // Two pixels each way are enough for one pixel of each colour that GetBevelShapeColors returns.
  TSize GetBevelMinimalShapeSize(TqxBevelShape AShape) override;
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;

  TColor BorderHighlightColor() override;

protected:
  TColor HighlightedTextColor() override;
  // ABkColor is not used: the face comes from the scheme and the state, or from a handler that
  // returns true.
  void DrawHeaderCellContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                             TkxButtonState AState, TAlignment AAlignmentHorz,
                             TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
                             const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
                             const TkxDrawBackgroundEvent& AOnDrawBackground, bool AIsFooter) override;
  void DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                         bool AIsNextButton, TkxButtonState AState) override;
  void DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  void DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) override;

  TColor StateBorderColor(TkxButtonState AState) override;
  void DrawStateFrame(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                      TkxBorders ABorders) override;
  TColor TabsBorderColor() override;

  // The four methods from here on are the hooks for recolouring headers. By default the face is a
  // blend and the bottom colour is not, and DrawHeaderCellContent shades from one to the other in
  // the last four rows.
  virtual TColor HeaderFaceBottomColor();
  // Also used for tab borders, the footer separator and normal-state borders, so an override
  // reaches beyond the headers.
  virtual TColor HeaderDarkEdgeColor();
  virtual TColor HeaderLightEdgeColor();
  // Breadcrumb edits and the neutral case of DrawStateFrame use this colour too.
  virtual TColor HeaderFaceColor();
};
