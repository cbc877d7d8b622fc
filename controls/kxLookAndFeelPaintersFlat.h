/*
 * Declares a painter that replaces the base's sizes, borders and glyph colours with those of the
 * flat style. Callers use it through the base interface: the base's drawing methods ask these
 * overrides for sizes, then have them paint the borders. Methods not overridden here keep the base
 * behaviour, including the text and background of headers and footers.
 */
#pragma once
// "Flat": the Standard painter's elements with one-pixel borders, every colour a system colour.

#include "controls/kxLookAndFeelPainters.h"

// Adds no fields of its own. An override that paints a border has a matching size method, and the
// two have to be changed together.
class TkxFlatLookAndFeelPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TkxFlatLookAndFeelPainter, TkxCustomLookAndFeelPainter)
  TkxFlatLookAndFeelPainter() = default;

  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;

  int BorderSize() override;
  int SeparatorSize() override;
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  // Default arguments are chosen by the static type of the call, not by the override that runs.
  // The defaults here and on DrawExpandButton and DrawGroupBoxFrame should stay equal to the
  // base's, or a call would change meaning with the pointer type.
  int ButtonBorderSize(TkxButtonState AState = kxbsNormal) override;
  int ButtonTextOffset() override;
  int ButtonTextShift() override;
  void DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  int ExpandButtonSize() override;

  void DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                        TkxBorders ABorders) override;
  void DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                      TkxButtonState AState) override;
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  int HeaderBorderSize() override;
  // The base also takes the height of the sorting mark's area from this size, so it affects layout
  // as well as drawing.
  TPoint SortingMarkSize() override;
  TPoint SummarySortingMarkSize() override;
  int FooterBorderSize() override;
  int FooterCellBorderSize() override;
  int FooterCellOffset() override;
  void DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) override;
  void DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                bool AIsFilterActive) override;

  void DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder, TkxBorders ABorders,
                     bool AVertical) override;
  void DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, bool AVertical) override;
  int TabBorderSize(bool AVertical) override;

  // Hot parts look normal; a disabled thumb is not drawn.
  void DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R, TkxScrollBarPart APart,
                         TkxButtonState AState) override;
  void DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R, const TkxViewParams& AViewParams,
                                   bool AIsHorizontal) override;
  // R comes back above its bottom line.
  void DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) override;

  void DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  void DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas, const TPointArray& ALightPolyLine,
                                     const TPointArray& AShadowPolyLine,
                                     const TPointArray& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) override;
  // Differs from the base only when AHighlighted is true.
  TColor GetSplitterOuterColor(bool AHighlighted) override;
};
