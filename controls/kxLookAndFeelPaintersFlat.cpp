/*
 * Paints the control elements of the flat style: frames one pixel wide in system colours, with
 * sunken and raised edges telling pressed from unpressed. The overrides fill in the hooks of
 * TkxCustomLookAndFeelPainter, whose own methods do the layout and call back here for sizes and
 * borders. Size methods and drawing methods therefore form pairs, and a border drawn thicker needs
 * its size raised too, or content will cover it. The class declares no fields, so a result depends
 * on the arguments and on the canvas, whose pen and clip region some methods leave changed.
 */
#include "controls/kxLookAndFeelPaintersFlat.h"

#include "controls/kxLookAndFeelPaintersStandard.h"

namespace {

// Moves all four sides in by one pixel, so {0, 0, 10, 10} becomes {1, 1, 9, 9}. The drawing
// methods use it to step from an outer ring to the next one inside.
void deflate(TRect& R) { R.Inflate(-1, -1); }

} // namespace

KX_CLASS_INFO(TkxFlatLookAndFeelPainter) {}

String TkxFlatLookAndFeelPainter::LookAndFeelName() { return u"Flat"; }
TkxLookAndFeelStyle TkxFlatLookAndFeelPainter::LookAndFeelStyle() { return lfsFlat; }

// --- borders and buttons ---------------------------------------------------------------------------

int TkxFlatLookAndFeelPainter::BorderSize() { return 1; }
int TkxFlatLookAndFeelPainter::SeparatorSize() { return 2; }

void TkxFlatLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  detail::draw_sunken_frame(ACanvas, R);
}

// Must match the rings DrawButtonBorder paints: a default button has a black ring around the
// raised frame, hence 2, and other states have a single frame.
int TkxFlatLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  return AState == kxbsDefault ? 2 : 1;
}
int TkxFlatLookAndFeelPainter::ButtonTextOffset() { return 1; }
int TkxFlatLookAndFeelPainter::ButtonTextShift() { return 1; }

void TkxFlatLookAndFeelPainter::DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (AState == kxbsPressed) {
    detail::draw_sunken_frame(ACanvas, R);
    return;
  }
  // Hot, disabled and normal buttons look alike here. For a default button of {0, 0, 20, 20} the
  // black ring runs along the outer edge and the raised frame is drawn in {1, 1, 19, 19}.
  TRect r = R;
  if (AState == kxbsDefault) {
    ACanvas->FrameRect(r, clBlack);
    deflate(r);
  }
  detail::draw_raised_frame(ACanvas, r);
}

void TkxFlatLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                 TColor AColor) {
  DrawButton(ACanvas, R, String(), kxbsNormal, true, AColor);
  TRect r = R;
  // The sign is centred inside the one-pixel border that DrawButton gives a normal button, so it
  // can't touch the frame.
  deflate(r);
  DrawExpandButtonSign(ACanvas, r, AExpanded, clBtnText);
  // Takes the button out of the clip region so that a background painted afterwards does not cover
  // it. This has to come last, as nothing more can be drawn inside R until the caller resets the
  // clipping.
  ACanvas->ExcludeClipRect(R);
}

int TkxFlatLookAndFeelPainter::ExpandButtonSize() { return 11; }

// --- headers, footers and filter -------------------------------------------------------------------

void TkxFlatLookAndFeelPainter::DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors,
                                                 TkxBorders) {
  // The edges follow from the neighbours alone. The border set is ignored here, although
  // HeaderContentBounds still goes by it when it places the content.
  detail::draw_standard_header_border(ACanvas, R, ANeighbors);
}

void TkxFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R,
                                                               TkxBorders ABorders, TkxButtonState AState) {
  if (AState == kxbsPressed)
    detail::draw_sunken_frame(ACanvas, R, ABorders);
  else
    detail::draw_raised_frame(ACanvas, R, ABorders);
}

void TkxFlatLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R, bool AAscendingSorting) {
  // The inherited helper reads the mark's size from SortingMarkSize, so a new size there changes
  // the drawing as well.
  DrawSortingArrowMark(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TkxFlatLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                       bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

int TkxFlatLookAndFeelPainter::HeaderBorderSize() { return 1; }
TPoint TkxFlatLookAndFeelPainter::SortingMarkSize() { return {8, 7}; }
// Two of the eight rows are set aside for the bar, which leaves a triangle six rows high.
TPoint TkxFlatLookAndFeelPainter::SummarySortingMarkSize() { return {8, 8}; }
int TkxFlatLookAndFeelPainter::FooterBorderSize() { return 1; }
int TkxFlatLookAndFeelPainter::FooterCellBorderSize() { return 1; }
int TkxFlatLookAndFeelPainter::FooterCellOffset() { return 1; }

void TkxFlatLookAndFeelPainter::DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) {
  detail::draw_raised_frame(ACanvas, R);
}

void TkxFlatLookAndFeelPainter::DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) {
  detail::draw_sunken_frame(ACanvas, R);
}

void TkxFlatLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                         TkxButtonState AState, bool AIsFilterActive) {
  // The frame helper returns the room left inside it, and the glyph is scaled to that rectangle
  // rather than to R.
  const TRect inner = detail::draw_standard_filter_drop_down_frame(ACanvas, R, AState);
  DrawDropDownGlyph(ACanvas, inner, AIsFilterActive ? clBlue : clBtnText);
}

// --- tabs ------------------------------------------------------------------------------------------

void TkxFlatLookAndFeelPainter::DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder,
                                              TkxBorders ABorders, bool AVertical) {
  detail::draw_standard_tab_border(ACanvas, R, ABorder, ABorders, AVertical);
}

void TkxFlatLookAndFeelPainter::DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders, bool) {
  detail::draw_raised_frame(ACanvas, R, ABorders);
}

int TkxFlatLookAndFeelPainter::TabBorderSize(bool) { return 1; }

// --- scroll bars, scheduler and date navigator -----------------------------------------------------

void TkxFlatLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                  TkxScrollBarPart APart, TkxButtonState AState) {
  if (R.IsEmpty() || (APart == sbpThumbnail && AState == kxbsDisabled)) return;
  // Done before the switch so that the button, its border size and the arrow are all worked out
  // from the same state.
  if (AState == kxbsHot) AState = kxbsNormal;
  switch (APart) {
  case sbpLineUp:
  case sbpLineDown:
  case sbpThumbnail: {
    DrawButton(ACanvas, R, String(), AState);
    TRect r = R;
    // The arrow gets what the border leaves free: one pixel off each side, or two for a default
    // button.
    const int border = ButtonBorderSize(AState);
    r.Inflate(-border, -border);
    if (APart != sbpThumbnail)
      DrawScrollBarArrow(ACanvas, r, AState, ScrollBarArrowDirection(AHorizontal, APart));
    break;
  }
  case sbpPageUp:
  case sbpPageDown:
    DrawScrollBarPageArea(ACanvas, R, AState == kxbsPressed);
    break;
  default:
    break;
  }
}

void TkxFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                                            const TkxViewParams& AViewParams,
                                                            bool AIsHorizontal) {
  TRect r = R;
  if (AIsHorizontal) {
    ACanvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, clBtnHighlight);
    ACanvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, clBtnShadow);
    // Takes the two lines off the height and widens the fill by a pixel at both ends. For R {0, 0,
    // 100, 5} the lines are rows 0 and 4, and the fill is {-1, 1, 101, 4}. The vertical case does
    // the same with the axes swapped.
    r.Inflate(1, -1);
  } else {
    ACanvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, clBtnHighlight);
    ACanvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, clBtnShadow);
    r.Inflate(-1, 1);
  }
  ACanvas->FillRect(r, AViewParams);
}

void TkxFlatLookAndFeelPainter::DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) {
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
  ACanvas->FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom}, clBtnFace);
  // R is the caller's rectangle, so what is drawn next stays clear of the line. A header with
  // Bottom 20 has its line in row 19 and comes back with Bottom 19.
  --R.Bottom;
}

// --- check box, group box, track bar and splitter --------------------------------------------------

void TkxFlatLookAndFeelPainter::DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  TRect r = R;
  detail::draw_sunken_frame(ACanvas, r);
  deflate(r);
  // The second ring carries the state, while the sunken frame around it stays the same in each
  // state.
  ACanvas->FrameRect(r, CheckButtonColor(AState));
}

void TkxFlatLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool,
                                                  TkxGroupBoxCaptionPosition, TkxBorders ABorders) {
  TRect r = R;
  // A dark ring with a light one just inside gives an etched line. Both leave out the sides
  // missing from ABorders, but the inner ring is moved in on all four sides regardless.
  ACanvas->FrameRect(r, clBtnShadow, 1, ABorders, true);
  deflate(r);
  ACanvas->FrameRect(r, clBtnHighlight, 1, ABorders, true);
}

void TkxFlatLookAndFeelPainter::DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) {
  TRect r = ARect;
  detail::draw_sunken_frame(ACanvas, r);
  deflate(r);
  // The same colour for both edges turns the complex frame into a plain ring inside the sunken
  // one.
  ACanvas->DrawComplexFrame(r, clBtnFace, clBtnFace);
}

void TkxFlatLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas,
                                                              const TPointArray& ALightPolyLine,
                                                              const TPointArray&,
                                                              const TPointArray& ADarkPolyLine) {
  // The middle polyline is not drawn in this style. The pen is left in the shadow colour.
  ACanvas->GetPen()->SetColor(clBtnHighlight);
  ACanvas->Polyline(ALightPolyLine);
  ACanvas->GetPen()->SetColor(clBtnShadow);
  ACanvas->Polyline(ADarkPolyLine);
}

void TkxFlatLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) {
  detail::draw_raised_frame(ACanvas, ARect);
}

TColor TkxFlatLookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  // The qualified call goes straight to the base version; an unqualified one would call this
  // override again without end.
  return AHighlighted ? cl3DDkShadow : TkxCustomLookAndFeelPainter::GetSplitterOuterColor(AHighlighted);
}
