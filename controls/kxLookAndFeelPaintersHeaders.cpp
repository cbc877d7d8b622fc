// The painter base's column headers, header-control sections, sorting marks, grid and layout-view
// colours and items, footers, and the filter's panel, buttons and smart tag.

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/qxOffice11.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Centre of the mark, half widths and the direction of a sorting mark AWidth wide.
struct SortingMarkGeometry {
  int Center, HalfRight, HalfLeft, Sign;
};

// An even width has no middle column, so the centre moves one to the left and the right half gets
// the extra pixel. In R from 0 to 16, a width of 8 gives centre 7 and columns 4 to 11; a width of
// 7 gives centre 8 and columns 5 to 11. Sign is the way from the tip to the base: down for
// ascending, up for descending.
SortingMarkGeometry sorting_mark_geometry(const TRect& R, int AWidth, bool AAscendingSorting) {
  const bool even = AWidth % 2 == 0;
  const int half = AWidth / 2;
  return {(R.Left + R.Right) / 2 - (even ? 1 : 0), half, even ? half - 1 : half, AAscendingSorting ? 1 : -1};
}

// The triangle of a sorting mark: the light colour on the side the light comes from.
void draw_sorting_triangle(TkxCanvas* ACanvas, const SortingMarkGeometry& G, int AWidth, int AHeight, int Y0,
                           bool AAscendingSorting, TColor ADarkColor, TColor ALightColor) {
  // Y0 is the tip's row and the base lies h - 1 rows away in the direction of s, so one set of
  // formulas serves both directions.
  const int xc = G.Center, hw = G.HalfRight, hw1 = G.HalfLeft, s = G.Sign, h = AHeight;
  TPen* pen = ACanvas->GetPen();
  pen->SetColor(ALightColor);
  // The right slope is drawn twice, up to the tip and back down, which thickens it. The tip end is
  // at xc for an odd width and xc + 1 for an even one, so an even mark has a tip two pixels wide.
  ACanvas->MoveTo(xc + hw, Y0 + (h - 2) * s);
  ACanvas->LineTo(xc + hw - hw1, Y0);
  ACanvas->LineTo(xc + hw, Y0 + (h - 1) * s);
  // The base is drawn between the two colour changes: it is dark when descending and light when
  // ascending. The right slope is light and the left slope dark in both cases.
  if (!AAscendingSorting) pen->SetColor(ADarkColor);
  ACanvas->LineTo(xc - hw1, Y0 + (h - 1) * s);
  if (AAscendingSorting) pen->SetColor(ADarkColor);
  ACanvas->LineTo(xc, Y0);
  // The left slope is also drawn twice. Its end point lies one row further for an even width, at h
  // instead of h - 1.
  ACanvas->LineTo(xc - hw1, Y0 + (h - (AWidth & 1)) * s);
}

} // namespace

// --- headers -------------------------------------------------------------------------------------

int TkxCustomLookAndFeelPainter::HeaderTextFlags(TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                 bool AMultiLine, bool AShowEndEllipsis) {
  // Both tables are indexed by the enum values, so their order must follow the declarations of
  // TAlignment and TkxAlignmentVert: the centre comes last, after right and after bottom. A value
  // outside 0 to 2 would read past the table.
  static constexpr int horizontal[] = {kxAlignLeft, kxAlignRight, kxAlignHCenter};
  static constexpr int vertical[] = {kxAlignTop, kxAlignBottom, kxAlignVCenter};
  return horizontal[AAlignmentHorz] | vertical[AAlignmentVert] | (AMultiLine ? kxWordBreak : kxSingleLine) |
         (AShowEndEllipsis ? kxEndEllipsis : 0);
}

void TkxCustomLookAndFeelPainter::DrawHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                             const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
                                             TkxBorders ABorders, TkxButtonState AState,
                                             TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                             TFont* AFont, TColor ATextColor, TColor ABkColor,
                                             const TkxDrawBackgroundEvent& AOnDrawBackground, bool, bool) {
  // The content is given the bounds inside the border, so its background fill does not wipe out
  // the border just drawn. The text area is passed on as the caller worked it out. The last two
  // flags have no effect in this version.
  DrawHeaderBorder(ACanvas, ABounds, ANeighbors, ABorders);
  DrawHeaderCellContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState,
                        AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                        ATextColor, ABkColor, AOnDrawBackground, false);
}

void TkxCustomLookAndFeelPainter::DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds,
                                               const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
                                               TkxBorders ABorders, TkxButtonState AState,
                                               TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                               TFont* AFont, TColor ATextColor, TColor ABkColor,
                                               const TkxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false,
             false);
}

// Draws nothing, in keeping with a HeaderBorderSize of 0. A painter that overrides one needs to
// override the other.
void TkxCustomLookAndFeelPainter::DrawHeaderBorder(TkxCanvas*, const TRect&, TkxNeighbors, TkxBorders) {}

void TkxCustomLookAndFeelPainter::DrawHeaderPressed(TkxCanvas* ACanvas, const TRect& ABounds) {
  // Inverting is its own undo: a second call with the same bounds brings the earlier picture back.
  ACanvas->InvertRect(ABounds);
}

void TkxCustomLookAndFeelPainter::DrawHeaderControlSection(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxNeighbors, TkxBorders ABorders,
    TkxButtonState AState, TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine,
    bool AShowEndEllipsis, const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  DrawHeaderControlSectionBorder(ACanvas, ABounds, ABorders, AState);
  // The content bounds depend on the state but not on ABorders, so a side without a border is
  // moved in just like the others.
  DrawHeaderControlSectionContent(ACanvas, HeaderControlSectionContentBounds(ABounds, AState),
                                  ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                                  AShowEndEllipsis, AText, AFont, ATextColor, ABkColor);
}

void TkxCustomLookAndFeelPainter::DrawHeaderControlSectionBorder(TkxCanvas*, const TRect&, TkxBorders,
                                                                 TkxButtonState) {}

void TkxCustomLookAndFeelPainter::DrawHeaderControlSectionContent(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxButtonState AState,
    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // Only the text moves when the section is pressed; the filled area stays where it is.
  ACanvas->FillRect(ABounds, ABkColor);
  DrawHeaderControlSectionText(ACanvas, HeaderControlSectionTextAreaBounds(ATextAreaBounds, AState), AState,
                               AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                               ATextColor);
}

void TkxCustomLookAndFeelPainter::DrawHeaderControlSectionText(
    TkxCanvas* ACanvas, const TRect& ATextAreaBounds, TkxButtonState AState, TAlignment AAlignmentHorz,
    TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
    TFont* AFont, TColor ATextColor) {
  // Leaves before the brush or the font is touched, so an empty caption has no effect on the
  // canvas.
  if (AText.empty()) return;
  // A clear brush keeps the text from painting a box over the background. It is set to solid at
  // the end, whatever style it had before.
  ACanvas->GetBrush()->SetStyle(bsClear);
  // Without a font the text uses the one already on the canvas. The colour is set afterwards so
  // that it applies to the font really in use.
  if (AFont) ACanvas->SetFont(AFont);
  const int flags = HeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis);
  if (AState == kxbsDisabled) {
    // Disabled text looks engraved: a light copy one pixel right and down, then the dark text over
    // it. The light copy has to be drawn first, or it would cover parts of the dark one.
    TRect r = ATextAreaBounds;
    r.Offset(1, 1);
    ACanvas->GetFont()->SetColor(clBtnHighlight);
    ACanvas->DrawTexT(AText, r, flags);
    ACanvas->GetFont()->SetColor(clBtnShadow);
  } else {
    ACanvas->GetFont()->SetColor(ATextColor);
  }
  ACanvas->DrawTexT(AText, ATextAreaBounds, flags);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TkxCustomLookAndFeelPainter::DrawHeaderSeparator(TkxCanvas* ACanvas, const TRect& ABounds,
                                                      int AIndentSize, TColor AColor,
                                                      const TkxViewParams& AViewParams) {
  // Splits the width into indent, line and indent. With bounds from 0 to 100 and an indent of 10,
  // the view's background fills 0 to 10 and 90 to 100, and AColor fills 10 to 90. The indent must
  // be no more than half the width, or the middle part turns inside out.
  ACanvas->FillRect({ABounds.Left, ABounds.Top, ABounds.Left + AIndentSize, ABounds.Bottom}, AViewParams);
  ACanvas->FillRect({ABounds.Right - AIndentSize, ABounds.Top, ABounds.Right, ABounds.Bottom}, AViewParams);
  ACanvas->FillRect({ABounds.Left + AIndentSize, ABounds.Top, ABounds.Right - AIndentSize, ABounds.Bottom},
                    AColor);
}

// The base has no sorting marks, and their sizes below are zero to match. A painter that wants
// them overrides both the size and the drawing, and can pass its colours to the arrow helpers
// further down.
void TkxCustomLookAndFeelPainter::DrawSortingMark(TkxCanvas*, const TRect&, bool) {}
void TkxCustomLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas*, const TRect&, bool) {}
TkxBorders TkxCustomLookAndFeelPainter::HeaderBorders(TkxNeighbors) { return kxBordersAll; }
int TkxCustomLookAndFeelPainter::HeaderBorderSize() { return 0; }

TRect TkxCustomLookAndFeelPainter::HeaderBounds(const TRect& ABounds, TkxNeighbors ANeighbors,
                                                TkxBorders ABorders) {
  // A side grows only if the caller asks for it and HeaderBorders says the painter does not draw
  // it. With the default of all borders drawn, the bounds come back unchanged. If a painter left
  // out bLeft with a border size of 1, a header starting at 10 would start at 9.
  const TkxBorders drawn = HeaderBorders(ANeighbors);
  const int size = HeaderBorderSize();
  auto outward = [&](TkxBorder ABorder) {
    return ABorders.Contains(ABorder) && !drawn.Contains(ABorder) ? size : 0;
  };
  return {ABounds.Left - outward(bLeft), ABounds.Top - outward(bTop), ABounds.Right + outward(bRight),
          ABounds.Bottom + outward(bBottom)};
}

TRect TkxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& ABounds, TkxBorders ABorders) {
  // The opposite of HeaderBounds: each requested side moves in by the border size. With size 1 and
  // only left and top requested, {0, 0, 50, 20} becomes {1, 1, 50, 20}.
  const int size = HeaderBorderSize();
  auto inward = [&](TkxBorder ABorder) { return ABorders.Contains(ABorder) ? size : 0; };
  return {ABounds.Left + inward(bLeft), ABounds.Top + inward(bTop), ABounds.Right - inward(bRight),
          ABounds.Bottom - inward(bBottom)};
}

bool TkxCustomLookAndFeelPainter::HeaderDrawCellsFirst() { return true; }
int TkxCustomLookAndFeelPainter::HeaderHeight(int AFontHeight) {
  // Counts both borders, whichever sides are drawn in the end. A font height of 13 and a border of
  // 1 give 13 + 2 + 4 = 19.
  return AFontHeight + 2 * HeaderBorderSize() + 4;
}
int TkxCustomLookAndFeelPainter::HeaderControlSectionBorderSize(TkxButtonState) { return 1; }

TRect TkxCustomLookAndFeelPainter::HeaderControlSectionTextAreaBounds(const TRect& ABounds,
                                                                      TkxButtonState AState) {
  TRect result = ABounds;
  // Moves the whole rectangle without shrinking it, so the text wraps and aligns as before and
  // merely appears pushed in.
  if (AState == kxbsPressed) result.Offset(1, 1);
  return result;
}

TRect TkxCustomLookAndFeelPainter::HeaderControlSectionContentBounds(const TRect& ABounds,
                                                                     TkxButtonState AState) {
  TRect result = ABounds;
  const int size = HeaderControlSectionBorderSize(AState);
  result.Inflate(-size, -size);
  return result;
}

// Both borders take room beside the text, as HeaderContentBounds takes them off.
int TkxCustomLookAndFeelPainter::HeaderWidth(TkxCanvas* ACanvas, TkxBorders ABorders, const String& AText,
                                             TFont* AFont) {
  // The text has to be measured in the font it will be drawn with, and that font stays selected on
  // the canvas. A text 40 wide with both borders of size 1 gives 40 + 4 + 2 = 46. The text is
  // measured as a single line.
  if (AFont) ACanvas->SetFont(AFont);
  int result = ACanvas->TextWidth(AText) + 4;
  if (ABorders.Contains(bLeft)) result += HeaderBorderSize();
  if (ABorders.Contains(bRight)) result += HeaderBorderSize();
  return result;
}

bool TkxCustomLookAndFeelPainter::IsHeaderHotTrack() { return false; }
// The width is fixed, while the height follows the painter's own mark. A mark wider than 16 would
// need this overridden as well.
TPoint TkxCustomLookAndFeelPainter::SortingMarkAreaSize() { return {16, SortingMarkSize().Y}; }
TPoint TkxCustomLookAndFeelPainter::SortingMarkSize() { return {0, 0}; }
TPoint TkxCustomLookAndFeelPainter::SummarySortingMarkSize() { return {0, 0}; }

void TkxCustomLookAndFeelPainter::DrawSortingArrowMark(TkxCanvas* ACanvas, const TRect& R, TColor ADarkColor,
                                                       TColor ALightColor, bool AAscendingSorting) {
  const TPoint size = SortingMarkSize();
  const SortingMarkGeometry g = sorting_mark_geometry(R, size.X, AAscendingSorting);
  // Finds the row of the tip, which is at the top for ascending and at the bottom for descending.
  // With R from row 0 to 15 and a mark 7 high, these are rows 4 and 10, so both marks fill rows 4
  // to 10.
  const int y0 = AAscendingSorting ? (R.Top + R.Bottom - size.Y) / 2 : (R.Top + R.Bottom + size.Y) / 2 - 1;
  draw_sorting_triangle(ACanvas, g, size.X, size.Y, y0, AAscendingSorting, ADarkColor, ALightColor);
}

void TkxCustomLookAndFeelPainter::DrawSummarySortingArrowMark(TkxCanvas* ACanvas, const TRect& R,
                                                              TColor ADarkColor, TColor ALightColor,
                                                              bool AAscendingSorting) {
  const TPoint size = SummarySortingMarkSize();
  const SortingMarkGeometry g = sorting_mark_geometry(R, size.X, AAscendingSorting);
  ACanvas->GetPen()->SetColor(ADarkColor);
  // The bar sits at the top edge of R and is as wide as the triangle; its end x is one past the
  // triangle's last column.
  ACanvas->MoveTo(g.Center - g.HalfLeft, R.Top);
  ACanvas->LineTo(g.Center + g.HalfRight + 1, R.Top);
  // With two different colours the bar gets a light second row. With equal colours it stays one
  // row high, but the triangle does not move up.
  if (ADarkColor != ALightColor) {
    ACanvas->GetPen()->SetColor(ALightColor);
    ACanvas->MoveTo(g.Center - g.HalfLeft, R.Top + 1);
    ACanvas->LineTo(g.Center + g.HalfRight + 1, R.Top + 1);
  }
  const int h = size.Y - 2;
  // Centres the triangle as DrawSortingArrowMark does, then moves it down two rows to clear the
  // bar. For rows 0 to 14 and a mark size of 8, h is 6 and the tip is in row 6 ascending or row 11
  // descending, so both fill rows 6 to 11.
  const int y0 = AAscendingSorting ? (R.Top + R.Bottom - h) / 2 + 2 : (R.Top + R.Bottom + h) / 2 + 1;
  draw_sorting_triangle(ACanvas, g, size.X, h, y0, AAscendingSorting, ADarkColor, ALightColor);
}

void TkxCustomLookAndFeelPainter::DrawHeaderCellContent(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxButtonState,
    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor,
    const TkxDrawBackgroundEvent& AOnDrawBackground, bool) {
  // The handler returns true when it has painted the background itself. Without a handler, or when
  // it returns false, the area is filled with ABkColor. The text is drawn in either case, so a
  // handler replaces the background only.
  if (!AOnDrawBackground || !AOnDrawBackground(ACanvas, ABounds)) ACanvas->FillRect(ABounds, ABkColor);
  if (AText.empty()) return;
  ACanvas->GetBrush()->SetStyle(bsClear);
  if (AFont) ACanvas->SetFont(AFont);
  ACanvas->GetFont()->SetColor(ATextColor);
  ACanvas->DrawTexT(AText, ATextAreaBounds,
                    HeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis));
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TkxCustomLookAndFeelPainter::DrawHeaderContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                                    const TRect& ATextAreaBounds, TkxButtonState AState,
                                                    TAlignment AAlignmentHorz,
                                                    TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                    bool AShowEndEllipsis, const String& AText, TFont* AFont,
                                                    TColor ATextColor, TColor ABkColor,
                                                    const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // Draws no border and does not shrink ABounds, so a caller wanting a border must pass the inner
  // bounds itself.
  DrawHeaderCellContent(ACanvas, ABounds, ATextAreaBounds, AState, AAlignmentHorz, AAlignmentVert, AMultiLine,
                        AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false);
}

// --- grid, pivot grid and layout view ------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawGroupByBox(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                 TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  DrawFilledBackground(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

int TkxCustomLookAndFeelPainter::GridBordersOverlapSize() { return 0; }
TColor TkxCustomLookAndFeelPainter::GridGroupRowStyleOffice11ContentColor(bool AHasData) {
  // Rows with data use the window colour; only those without take the Office 11 content colour.
  return AHasData ? clWindow : qxOffice11GroupRowContentColor;
}
TColor TkxCustomLookAndFeelPainter::GridGroupRowStyleOffice11SeparatorColor() {
  return qxOffice11GroupRowSeparatorColor;
}
TColor TkxCustomLookAndFeelPainter::GridGroupRowStyleOffice11TextColor() {
  return qxOffice11GroupRowTextColor;
}
// Tied to the header setting so that a grid and a plain header keep the same drawing order unless
// a painter separates them.
bool TkxCustomLookAndFeelPainter::GridDrawHeaderCellsFirst() { return HeaderDrawCellsFirst(); }
TColor TkxCustomLookAndFeelPainter::PivotGridHeadersAreaColor() { return DefaultHeaderBackgroundColor(); }
TColor TkxCustomLookAndFeelPainter::PivotGridHeadersAreaTextColor() {
  return DefaultHeaderBackgroundTextColor();
}

void TkxCustomLookAndFeelPainter::LayoutViewDrawItem(TkxCanvas* ACanvas, const TRect& ABounds,
                                                     TkxButtonState AState, TkxBorders) {
  // An item shows the selection colour when pressed; being hot does not change it, unlike a
  // record's border.
  ACanvas->FillRect(ABounds, AState == kxbsPressed ? DefaultSelectionColor() : DefaultGroupColor());
}

void TkxCustomLookAndFeelPainter::LayoutViewDrawRecordCaption(TkxCanvas* ACanvas, const TRect& ABounds,
                                                              TkxGroupBoxCaptionPosition,
                                                              TkxButtonState AState) {
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, kxBordersAll);
  ACanvas->FillRect(ABounds, AState == kxbsHot ? DefaultSelectionColor() : DefaultGroupColor());
}

void TkxCustomLookAndFeelPainter::LayoutViewDrawRecordBorder(TkxCanvas* ACanvas, const TRect& ABounds,
                                                             TkxButtonState AState, TkxBorders ABorders) {
  // The caption and the content both draw their border through here, so a hot record gets the same
  // frame colour around both.
  ACanvas->FrameRect(ABounds, AState == kxbsHot ? DefaultSelectionColor() : clBtnShadow, 1, ABorders, true);
}

void TkxCustomLookAndFeelPainter::LayoutViewDrawRecordContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                                              TkxGroupBoxCaptionPosition,
                                                              TkxButtonState AState, TkxBorders ABorders) {
  LayoutViewDrawRecordBorder(ACanvas, ABounds, AState, ABorders);
  ACanvas->FillRect(ABounds, DefaultGroupColor());
}

void TkxCustomLookAndFeelPainter::LayoutViewDrawRecordExpandButton(TkxCanvas* ACanvas, const TRect& ABounds,
                                                                   TkxButtonState AState, bool AExpanded) {
  // The called method takes the expanded flag before the state, the reverse of the order here.
  DrawGroupExpandButton(ACanvas, ABounds, AExpanded, AState);
}

TRect TkxCustomLookAndFeelPainter::LayoutViewGetPadding(TkxLayoutElement) { return {}; }
TRect TkxCustomLookAndFeelPainter::LayoutViewGetSpacing(TkxLayoutElement) { return {}; }
int TkxCustomLookAndFeelPainter::LayoutViewRecordCaptionTailSize(TkxGroupBoxCaptionPosition) { return 0; }
int TkxCustomLookAndFeelPainter::ChartToolBoxDataLevelInfoBorderSize() { return 1; }

// --- footers -------------------------------------------------------------------------------------

TkxBorders TkxCustomLookAndFeelPainter::FooterBorders() { return kxBordersAll; }
int TkxCustomLookAndFeelPainter::FooterBorderSize() { return 0; }
int TkxCustomLookAndFeelPainter::FooterCellBorderSize() { return 0; }
int TkxCustomLookAndFeelPainter::FooterCellOffset() { return 0; }
bool TkxCustomLookAndFeelPainter::FooterDrawCellsFirst() { return true; }
TColor TkxCustomLookAndFeelPainter::FooterSeparatorColor() { return clBtnShadow; }
int TkxCustomLookAndFeelPainter::FooterSeparatorSize() { return 1; }

void TkxCustomLookAndFeelPainter::DrawFooterCell(TkxCanvas* ACanvas, const TRect& ABounds,
                                                 TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                 bool AMultiLine, const String& AText, TFont* AFont,
                                                 TColor ATextColor, TColor ABkColor,
                                                 const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The border gets the full bounds, and the content moves itself in by FooterCellBorderSize, so
  // the fill leaves the border visible.
  DrawFooterCellBorder(ACanvas, ABounds);
  DrawFooterCellContent(ACanvas, ABounds, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont,
                        ATextColor, ABkColor, AOnDrawBackground);
}

void TkxCustomLookAndFeelPainter::DrawFooterCellContent(TkxCanvas* ACanvas, const TRect& ABounds,
                                                        TAlignment AAlignmentHorz,
                                                        TkxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                        const String& AText, TFont* AFont, TColor ATextColor,
                                                        TColor ABkColor,
                                                        const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // Footer cells share the header's content drawing, without an end ellipsis. The last argument is
  // true here and false in the header calls, so an override of DrawHeaderCellContent can tell the
  // two apart; the base version ignores it.
  DrawHeaderCellContent(ACanvas, FooterCellInnerBounds(ABounds), FooterCellTextAreaBounds(ABounds),
                        kxbsDefault, AAlignmentHorz, AAlignmentVert, AMultiLine, false, AText, AFont,
                        ATextColor, ABkColor, AOnDrawBackground, true);
}

void TkxCustomLookAndFeelPainter::DrawFooterBorder(TkxCanvas*, const TRect&) {}

void TkxCustomLookAndFeelPainter::DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R, TkxBorders) {
  // The separator takes the top rows and the border gets the rest. With R from row 0 to 20 and a
  // separator of 1, the separator fills row 0 and the border starts at row 1. The requested sides
  // are not used here.
  const int size = FooterSeparatorSize();
  DrawFooterSeparator(ACanvas, {R.Left, R.Top, R.Right, R.Top + size});
  DrawFooterBorder(ACanvas, {R.Left, R.Top + size, R.Right, R.Bottom});
}

void TkxCustomLookAndFeelPainter::DrawFooterCellBorder(TkxCanvas*, const TRect&) {}

void TkxCustomLookAndFeelPainter::DrawFooterContent(TkxCanvas* ACanvas, const TRect& ARect,
                                                    const TkxViewParams& AViewParams) {
  if (!ARect.IsEmpty()) ACanvas->FillRect(ARect, AViewParams);
}

void TkxCustomLookAndFeelPainter::DrawFooterSeparator(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, FooterSeparatorColor());
}

void TkxCustomLookAndFeelPainter::DrawFooterPanel(TkxCanvas* ACanvas, const TRect& ABounds,
                                                  const TkxViewParams& AViewParams, TkxBorders ABorders) {
  // The clip region is saved before the try block, so the handler restores only what was really
  // saved. Both ways out restore it once, which keeps saves and restores in balance on the canvas.
  ACanvas->SaveClipRegion();
  try {
    ACanvas->IntersectClipRect(ABounds);
    // The content fills the whole of ABounds, so the separator and border have to come after it or
    // they would be painted over.
    DrawFooterContent(ACanvas, ABounds, AViewParams);
    DrawFooterBorderEx(ACanvas, ABounds, ABorders);
  } catch (...) {
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

TRect TkxCustomLookAndFeelPainter::FooterCellInnerBounds(const TRect& ABounds) {
  TRect result = ABounds;
  // The size comes from the painter, so an override of FooterCellBorderSize moves the fill and the
  // text together. At a size of 1, {0, 0, 50, 18} becomes {1, 1, 49, 17}.
  result.Inflate(-FooterCellBorderSize(), -FooterCellBorderSize());
  return result;
}

TRect TkxCustomLookAndFeelPainter::FooterCellTextAreaBounds(const TRect& ABounds) {
  TRect result = FooterCellInnerBounds(ABounds);
  // Keeps the text two pixels away from the inside of the border: the cell {0, 0, 50, 18} with a
  // border of 1 has its text in {3, 3, 47, 15}.
  result.Inflate(-2, -2);
  return result;
}

// --- filter --------------------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawFilterActivateButton(TkxCanvas* ACanvas, const TRect& R,
                                                           TkxButtonState AState, bool AChecked) {
  DrawCheckButton(ACanvas, R, AState, AChecked);
}

void TkxCustomLookAndFeelPainter::DrawFilterCloseButton(TkxCanvas* ACanvas, const TRect& R,
                                                        TkxButtonState AState) {
  DrawSmallButton(ACanvas, R, AState);
  // Drawn after the button, whose face would otherwise hide the cross.
  DrawButtonCross(ACanvas, R, ButtonSymbolColor(AState), ButtonSymbolState(AState));
}

void TkxCustomLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas*, const TRect&, TkxButtonState, bool) {}

void TkxCustomLookAndFeelPainter::DrawFilterPanel(TkxCanvas* ACanvas, const TRect& ARect, bool ATransparent,
                                                  TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  DrawFilledBackground(ACanvas, ARect, ATransparent, ABackgroundColor, ABackgroundBitmap);
}

void TkxCustomLookAndFeelPainter::DrawFilterSmartTag(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxFilterSmartTagState AState, bool AIsFilterActive) {
  // With a clear brush the rectangle is an outline only, and what lies under the tag shows
  // through. The glyph takes its colour from the same function as the outline, so the two match in
  // each state.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->GetPen()->SetColor(SmartTagStateColor(AState, AIsFilterActive));
  ACanvas->Rectangle(R);
  DrawSmartTagGlyph(ACanvas, R, AState, AIsFilterActive);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

TPoint TkxCustomLookAndFeelPainter::FilterActivateButtonSize() { return {13, 13}; }
TPoint TkxCustomLookAndFeelPainter::FilterCloseButtonSize() { return {16, 14}; }
TPoint TkxCustomLookAndFeelPainter::FilterDropDownButtonSize() { return {15, 0}; }
TSize TkxCustomLookAndFeelPainter::FilterSmartTagSize() { return {10, 10}; }

void TkxCustomLookAndFeelPainter::DrawFilledBackground(TkxCanvas* ACanvas, const TRect& R, bool ATransparent,
                                                       TColor ABackgroundColor, TBitmap* ABackgroundBitmap) {
  // The bitmap counts only when ATransparent is set; otherwise the colour wins even if a bitmap is
  // given. Transparent with no bitmap paints nothing and leaves the canvas as it was.
  if (!ATransparent)
    ACanvas->FillRect(R, ABackgroundColor);
  else if (ABackgroundBitmap)
    ACanvas->FillRect(R, ABackgroundBitmap);
}

void TkxCustomLookAndFeelPainter::DrawDropDownGlyph(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  // The glyph takes half the width of R, made odd so that the tip falls on a middle column. The
  // height follows from the width, which gives slopes of 45 degrees. Even an empty R yields a
  // width and height of 1.
  int w = R.Width() / 2;
  if (w % 2 == 0) ++w;
  const int h = w / 2 + 1;
  // MulDiv rounds a half up where plain division would cut it off, so an uneven gap puts the glyph
  // in the lower position. For R {0, 0, 15, 15}, w is 7, h is 4, x0 is 4 and y0 is 11 / 2 rounded
  // to 6, giving the corners (4, 6), (10, 6) and (7, 9).
  const int x0 = (R.Left + R.Right - w) / 2, y0 = MulDiv(R.Top + R.Bottom - h, 1, 2);
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->GetPen()->SetColor(AColor);
  ACanvas->Polygon({{x0, y0}, {x0 + w - 1, y0}, {x0 + w / 2, y0 + h - 1}});
}

// The hot state's stored value is no plain colour; its colour bytes give this grey.
TColor TkxCustomLookAndFeelPainter::SmartTagStateColor(TkxFilterSmartTagState AState, bool AIsFilterActive) {
  // Hot and pressed come before the filter: an active filter shows its own colour only in the
  // remaining states. TColor keeps blue in the high byte, so 0xFF2600 is a blue, not a red.
  switch (AState) {
  case fstsHot:
    return 0x848484;
  case fstsPressed:
    return 0x303030;
  default:
    return AIsFilterActive ? 0xFF2600 : 0x909090;
  }
}

void TkxCustomLookAndFeelPainter::DrawSmartTagGlyph(TkxCanvas* ACanvas, const TRect& R,
                                                    TkxFilterSmartTagState AState, bool AIsFilterActive) {
  // Outline of a funnel six pixels wide and high, relative to its top left corner. The first point
  // is repeated at the end because a polyline does not close itself.
  static constexpr TPoint funnel[] = {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 3}, {3, 3}, {3, 5},
                                      {2, 5}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 0}};
  // Clearing the lowest bit makes the division exact, so an odd gap is rounded down for negative
  // coordinates too: -3 becomes -4 and gives -2, where plain division would give -1. In a tag from
  // 0 to 10 the funnel starts at 2 and covers pixels 2 to 7.
  const int x0 = ((R.Left + R.Right - 6) & ~1) / 2, y0 = ((R.Top + R.Bottom - 6) & ~1) / 2;
  std::vector<TPoint> points;
  for (const TPoint& p : funnel) points.push_back({x0 + p.X, y0 + p.Y});
  ACanvas->GetPen()->SetColor(SmartTagStateColor(AState, AIsFilterActive));
  ACanvas->Polyline(points);
}
