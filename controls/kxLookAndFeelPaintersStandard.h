#pragma once
// "Standard": the classic raised-and-sunken look with two-pixel borders, every colour a system
// colour, so it follows the user's scheme without any state of its own.

#include "controls/kxLookAndFeelPainters.h"

class TkxStandardLookAndFeelPainter : public TkxCustomLookAndFeelPainter {
  KX_CLASS(TkxStandardLookAndFeelPainter, TkxCustomLookAndFeelPainter)
  TkxStandardLookAndFeelPainter() = default;

  String LookAndFeelName() override;
  TkxLookAndFeelStyle LookAndFeelStyle() override;
  TColor DefaultSchedulerViewContentColor() override;

  int BorderSize() override;
  void DrawBorder(TkxCanvas* ACanvas, const TRect& R) override;
  int ButtonBorderSize(TkxButtonState AState = kxbsNormal) override;
  int ButtonTextOffset() override;
  int ButtonTextShift() override;
  // Black, then raised twice for the default button; black around a flat shadow when pressed.
  void DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  void DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                        TColor AColor = clDefault) override;
  // The Flat painter's, while one is registered.
  void DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                             TkxButtonState AState) override;
  int ExpandButtonSize() override;

  void DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                        TkxBorders ABorders) override;
  void DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                      TkxButtonState AState) override;
  void DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  void DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) override;
  int HeaderBorderSize() override;
  int HeaderControlSectionBorderSize(TkxButtonState AState = kxbsNormal) override;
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

  void DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds, const String& AText, TkxNeighbors ANeighbors,
                       const TkxViewParams& AViewParams, TkxArrowDirections AArrows, int ASideWidth,
                       const TkxDrawBackgroundEvent& AOnDrawBackground = nullptr) override;
  void DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R, const TkxViewParams& AViewParams,
                                   bool AIsHorizontal) override;

  void DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) override;
  // An etched line.
  void DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                         TkxGroupBoxCaptionPosition ACaptionPosition,
                         TkxBorders ABorders = kxBordersAll) override;
  void DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas, const TPointArray& ALightPolyLine,
                                     const TPointArray& AShadowPolyLine,
                                     const TPointArray& ADarkPolyLine) override;
  void DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) override;
  void DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect, TqxBreadcrumbEditButtonState AState,
                                bool AIsFirst, bool AIsLast) override;
};

namespace detail {

// Frames over ABorders: raised has the highlight at the left and top, sunken the shadow.
void draw_raised_frame(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders = kxBordersAll);
void draw_sunken_frame(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders = kxBordersAll);
// The raised header frame, its corners joined to the neighbours' (the Flat painter's too).
void draw_standard_header_border(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors);
// One border strip of a tab, trimmed to meet the tab's other borders.
void draw_standard_tab_border(TkxCanvas* ACanvas, TRect R, TkxBorder ABorder, TkxBorders ABorders,
                              bool AVertical);
// A pressed (sunken) or other (raised) frame filled with the face; the area inside it.
TRect draw_standard_filter_drop_down_frame(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState);

} // namespace detail
