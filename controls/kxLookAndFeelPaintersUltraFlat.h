/*
 * Declares a painter that replaces the sizes, colours and drawing steps of the common base with
 * those of a flat look. The size queries and the drawing methods belong together: layout reserves
 * what a query such as ButtonBorderSize returns, and the matching Draw method has to fill just
 * that. The public overrides answer callers that hold the base type, while the new virtual methods
 * are points where a descendant changes a colour or a frame used by several of them. The class
 * adds no fields, so its answers depend on the arguments, the base and the current system colours.
 */
#pragma once
// "UltraFlat": dark one-pixel frames, highlight-coloured frames under the mouse and light hot and
// pressed fills mixed from the system colours. The library's root look-and-feel defaults to it.

#include "controls/kxLookAndFeelPainters.h"

// Descendants can restyle it through the colour methods alone; overriding a Draw method is needed
// only when the shape changes. An override that changes a line width must change the matching size
// query too.
class TkxUltraFlatLookAndFeelPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TkxUltraFlatLookAndFeelPainter, TkxCustomLookAndFeelPainter)
  TkxUltraFlatLookAndFeelPainter() = default;

  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;
  TColor DefaultSchedulerBorderColor() override;

  int BorderSize() override;
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  // 2 for the default button, 1 otherwise, so the content area of a button depends on its state.
  int ButtonBorderSize(TkxButtonState AState = kxbsNormal) override;
  TColor ButtonColor(TkxButtonState AState) override;
  // Falls back to R when the button is too small for an inset, so the result is never empty for a
  // rectangle that is not empty itself.
  TRect ButtonFocusRect(TkxCanvas* ACanvas, const TRect& R) override;
  int ButtonTextOffset() override;
  int ButtonTextShift() override;
  TColor ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor = clDefault) override;
  // Symbols never change with the state.
  TkxButtonState ButtonSymbolState(TkxButtonState AState) override;
  void DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  // Removes R from the canvas's clip region when done, so callers cannot paint over the button
  // until they restore the clipping.
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  int ExpandButtonSize() override;
  bool IsButtonHotTrack() override;

  // A neighbour at the left or the top draws that border.
  TkxBorders HeaderBorders(TkxNeighbors ANeighbors) override;
  int HeaderBorderSize() override;
  // Paints the content first and the border over it; AOnDrawBackground may be left null.
  void DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                    TkxNeighbors ANeighbors, TkxBorders ABorders, TkxButtonState AState,
                    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                    bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor,
                    TColor ABkColor, const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  // ANeighbors has no effect here. Callers get the sides to leave out from HeaderBorders and pass
  // them in ABorders.
  void DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                        TkxBorders ABorders) override;
  void DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                      TkxButtonState AState) override;
  // Draws no border; that is left to DrawHeaderControlSectionBorder.
  void DrawHeaderControlSectionContent(TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                       TkxButtonState AState, TAlignment AAlignmentHorz,
                                       TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                       bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                       TColor ATextColor, TColor ABkColor) override;
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  // One pixel, the width of the line that adjoining cells share.
  int GridBordersOverlapSize() override;
  TkxBorders FooterBorders() override;
  int FooterBorderSize() override;
  int FooterCellBorderSize() override;
  int FooterCellOffset() override;
  void DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) override;
  // Takes colour and width from the footer separator, so these two queries restyle the footer
  // without an override here.
  void DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders) override;
  void DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) override;
  // The state sets the frame and fill, but an active filter decides the glyph colour by itself.
  void DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                bool AIsFilterActive) override;
  TPoint FilterCloseButtonSize() override;

  // Called for one border strip at a time; R is that strip, not the tab. ABorders is ignored.
  void DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder, TkxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, bool AVertical) override;
  int TabBorderSize(bool AVertical) override;

  // Hot parts keep their hot look; a disabled thumb is not drawn.
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override;

  void DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  // AViewParams paints only the area between the two border lines, which have the scheduler's
  // border colour.
  void DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R, const TkxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  void DrawNavigatorBorder(TkxCanvas* ACanvas, const TRect& R, bool ASelected) override;
  // ABackgroundColor should be the colour around the button: the frame of a quiet button is drawn
  // in it to stay unseen.
  void DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                           TColor ABackgroundColor) override;
  bool NavigatorBorderOverlap() override;
  int NavigatorBorderSize() override;

  // The caption position is ignored, so the frame runs along the sides in ABorders with no gap for
  // a caption. The highlight colour marks an enabled box.
  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  void DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  TColor RadioButtonBodyColor(TkxButtonState AState) override;
  void DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) override;
  // AShadowPolyLine is ignored, and the call changes the colour of the canvas's pen.
  void DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas, const TPointArray& ALightPolyLine,
                                     const TPointArray& AShadowPolyLine,
                                     const TPointArray& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) override;
  TColor GetSplitterOuterColor(bool AHighlighted) override;
  // AHorizontal selects which dimension is the thickness: cy when true, cx when false.
  TSize GetSplitterSize(bool AHorizontal) override;
  void DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R) override;

  int BreadcrumbEditButtonAreaSeparatorSize() override;
  // The four members are distances from the sides, not a position, already scaled to the current
  // DPI.
  TRect BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) override;
  void DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect, TkxBorders ABorders,
                                 TqxBreadcrumbEditState AState) override;
  void DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                             TqxBreadcrumbEditState AState) override;
  // Does nothing for normal and disabled buttons, so the caller must have painted the background.
  void DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect, TqxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
  // AIsInEditor forces painting in the quiet states as well.
  void DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                        TqxBreadcrumbEditButtonState AState, bool AIsInEditor) override;
  void DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect, bool AHasBorders) override;
  void DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas, const TRect& ARect) override;
  // AGutterRect is ignored: the selection runs across the gutter too.
  void DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  // Only the right edge of AGutterRect is used; the height comes from ARect.
  void DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                    const TRect& AGutterRect) override;
  TColor DropDownListBoxItemTextColor(bool ASelected) override;
  TSize GetBevelMinimalShapeSize(TqxBevelShape AShape) override;
  // Both parameters are outputs and are overwritten whatever they held.
  void GetBevelShapeColors(TColor& AColor1, TColor& AColor2) override;

  // The frame of a selected or hot navigator button or border.
  virtual TColor BorderHighlightColor();

protected:
  // The direction is ignored, since the separator is a plain fill of R either way.
  void DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) override;
  // Fills the face, draws three sides and then the arrow; AArrowRect places the arrow and does not
  // affect the frame.
  void DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect, const TRect& AArrowRect,
                                         bool AIsNextButton, TkxButtonState AState) override;

  // The frame of filter and breadcrumb buttons in a state.
  virtual TColor StateBorderColor(TkxButtonState AState);
  // A breadcrumb button's face, framed over ABorders unless it is normal or disabled.
  virtual void DrawStateFrame(TkxCanvas* ACanvas, const TRect& R, TqxBreadcrumbEditButtonState AState,
                              TkxBorders ABorders);
  virtual TColor TabsBorderColor();
  // The darker of the two lines, for the far side of a tab; also the frame of a navigation button
  // that is not hot.
  virtual TColor TabsShadowColor();
};
