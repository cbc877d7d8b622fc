/*
 * Paints the controls of a flat look with one-pixel frames and plain fills, mainly in system
 * colours. Many drawing methods follow one pattern: frame the rectangle, deflate a copy by a
 * pixel, fill what is left with the colour for the state, then put any glyph on top. Colours that
 * vary come from small virtual methods such as ButtonColor and TabsBorderColor, so a descendant
 * can recolour the drawing without repeating it. Several queries start from the result of
 * TkxCustomLookAndFeelPainter and change one detail. Nothing is kept between calls except what a
 * method leaves on the canvas, such as a pen colour or a clip region.
 */
#include "controls/kxLookAndFeelPaintersUltraFlat.h"

#include "foundation/kxGraphics.h"

namespace {

// Shrinks the rectangle in place by the width of one frame line on every side. Callers hold a
// const R, so they pass their own copy.
void deflate(TRect& R) { R.Inflate(-1, -1); }

// Lets breadcrumb buttons share ButtonColor with ordinary buttons. The focused state has no case
// here and falls to normal, so a focused breadcrumb button has the normal face and is told apart
// by its frame alone, in DrawStateFrame.
TkxButtonState button_state(TqxBreadcrumbEditButtonState AState) {
  switch (AState) {
  case qxbcbsHot:
    return kxbsHot;
  case qxbcbsPressed:
    return kxbsPressed;
  case qxbcbsDisabled:
    return kxbsDisabled;
  default:
    return kxbsNormal;
  }
}

// True for the two states in which a breadcrumb button gets no frame. Focused is not one of them,
// so it still shows. DrawStateFrame fills the face even when this is true; the callers decide
// whether to get that far.
bool draws_nothing(TqxBreadcrumbEditButtonState AState) {
  return AState == qxbcbsNormal || AState == qxbcbsDisabled;
}

} // namespace

KX_CLASS_INFO(TkxUltraFlatLookAndFeelPainter) {}

String TkxUltraFlatLookAndFeelPainter::LookAndFeelName() { return u"UltraFlat"; }
TkxLookAndFeelStyle TkxUltraFlatLookAndFeelPainter::LookAndFeelStyle() { return lfsUltraFlat; }
TColor TkxUltraFlatLookAndFeelPainter::DefaultSchedulerBorderColor() { return clBtnShadow; }
TColor TkxUltraFlatLookAndFeelPainter::BorderHighlightColor() { return clHighlight; }
// Normal is the single quiet state here: the others, disabled included, take the highlight colour.
TColor TkxUltraFlatLookAndFeelPainter::StateBorderColor(TkxButtonState AState) {
  return AState == kxbsNormal ? clBtnShadow : clHighlight;
}
// The two tab colours are also used by DrawSchedulerNavigationButtonBody, so overriding either one
// changes the scheduler's navigation buttons as well as the tabs.
TColor TkxUltraFlatLookAndFeelPainter::TabsBorderColor() { return clBtnShadow; }
TColor TkxUltraFlatLookAndFeelPainter::TabsShadowColor() { return clBtnText; }

// --- borders and buttons ---------------------------------------------------------------------------

int TkxUltraFlatLookAndFeelPainter::BorderSize() { return 1; }

void TkxUltraFlatLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, clBtnShadow);
}

void TkxUltraFlatLookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool) {
  ACanvas->FillRect(R, clBtnShadow);
}

// Must agree with the number of frames DrawButtonBorder nests: two for the default button, one for
// the other states. If they differ, content laid out by this size overlaps the frame or leaves a
// gap.
int TkxUltraFlatLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  return AState == kxbsDefault ? 2 : 1;
}

// Hot and pressed get the light mixed fills; the remaining states keep the base colours. Bars,
// filter buttons, navigators and breadcrumbs all fill through here, so a change shows in each of
// them.
TColor TkxUltraFlatLookAndFeelPainter::ButtonColor(TkxButtonState AState) {
  if (AState == kxbsHot) return kxHotLightColor();
  if (AState == kxbsPressed) return kxPressedLightColor();
  return TkxCustomLookAndFeelPainter::ButtonColor(AState);
}

// Three pixels from each side clears even the two-pixel frame of a default button. A 20 by 10
// button gives 14 by 4. One that is 6 pixels wide or less would leave an empty rectangle, so R
// itself is returned.
TRect TkxUltraFlatLookAndFeelPainter::ButtonFocusRect(TkxCanvas*, const TRect& R) {
  TRect result = R;
  result.Inflate(-3, -3);
  return result.IsEmpty() ? R : result;
}

int TkxUltraFlatLookAndFeelPainter::ButtonTextOffset() { return 2; }
// No shift: a pressed button is shown by its fill and frame colours alone.
int TkxUltraFlatLookAndFeelPainter::ButtonTextShift() { return 0; }

// A pressed symbol ignores ADefaultColor, even when the caller passes a colour of its own. In the
// other states the base decides what to do with it.
TColor TkxUltraFlatLookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor) {
  if (AState == kxbsPressed) return clHighlightText;
  return TkxCustomLookAndFeelPainter::ButtonSymbolColor(AState, ADefaultColor);
}

// The answer is the same for each state; a pressed symbol still changes colour, because that goes
// through ButtonSymbolColor.
TkxButtonState TkxUltraFlatLookAndFeelPainter::ButtonSymbolState(TkxButtonState) { return kxbsNormal; }

void TkxUltraFlatLookAndFeelPainter::DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R,
                                                      TkxButtonState AState) {
  switch (AState) {
  case kxbsDefault: {
    TRect r = R;
    ACanvas->FrameRect(r, clWindowFrame);
    // The second frame lies one pixel inside the first, which gives a solid two-pixel border.
    deflate(r);
    ACanvas->FrameRect(r, clWindowFrame);
    break;
  }
  case kxbsNormal:
    ACanvas->FrameRect(R, clBtnText);
    break;
  case kxbsDisabled:
    ACanvas->FrameRect(R, clBtnShadow);
    break;
  // Hot, pressed and any state without a case share the highlight frame, so it is the fill from
  // ButtonColor that separates hot from pressed.
  default:
    ACanvas->FrameRect(R, clHighlight);
    break;
  }
}

void TkxUltraFlatLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                      TColor AColor) {
  TRect r = R;
  ACanvas->FrameRect(r, clBtnShadow);
  deflate(r);
  // clDefault means that the caller chose no fill, so the button face is used.
  ACanvas->FillRect(r, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandButtonSign(ACanvas, r, AExpanded, clBtnText);
  // Taking the whole button out of the clip region keeps later painting on this canvas from
  // covering it. This has to be the last step, since the button's own drawing would be clipped
  // away too.
  ACanvas->ExcludeClipRect(R);
}

int TkxUltraFlatLookAndFeelPainter::ExpandButtonSize() { return 11; }
bool TkxUltraFlatLookAndFeelPainter::IsButtonHotTrack() { return true; }

// --- headers, footers and filter -------------------------------------------------------------------

TkxBorders TkxUltraFlatLookAndFeelPainter::HeaderBorders(TkxNeighbors ANeighbors) {
  // Neighbouring headers share one line. DrawHeaderBorder draws the right and bottom lines of each
  // header, so the neighbour at the left or top has already supplied the line on that side, and
  // drawing it again would double it. With a neighbour only at the left, bLeft goes and bTop stays
  // as the base gave it.
  TkxBorders result = TkxCustomLookAndFeelPainter::HeaderBorders(ANeighbors);
  if (ANeighbors.Contains(nLeft)) result.Exclude(bLeft);
  if (ANeighbors.Contains(nTop)) result.Exclude(bTop);
  return result;
}

int TkxUltraFlatLookAndFeelPainter::HeaderBorderSize() { return 1; }

void TkxUltraFlatLookAndFeelPainter::DrawHeaderEx(TkxCanvas* ACanvas, const TRect& ABounds,
                                                  const TRect& ATextAreaBounds, TkxNeighbors ANeighbors,
                                                  TkxBorders ABorders, TkxButtonState AState,
                                                  TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert,
                                                  bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                  TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                  const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The content is kept to the area inside the borders, while the border below is drawn on the
  // full ABounds.
  DrawHeaderCellContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState,
                        AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                        ATextColor, ABkColor, AOnDrawBackground, false);
  // Drawn after the content, so that neither the fill nor a background handler can cover the
  // lines.
  DrawHeaderBorder(ACanvas, ABounds, ANeighbors, ABorders);
}

void TkxUltraFlatLookAndFeelPainter::DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors,
                                                      TkxBorders ABorders) {
  // The right and bottom lines are drawn even if ABorders lacks them; only left and top depend on
  // it. The neighbours are ignored here because HeaderBorders takes them into account when it
  // builds the set.
  TkxBorders lines{bRight, bBottom};
  if (ABorders.Contains(bLeft)) lines.Include(bLeft);
  if (ABorders.Contains(bTop)) lines.Include(bTop);
  ACanvas->FrameRect(R, clBtnText, 1, lines);
}

void TkxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R,
                                                                    TkxBorders ABorders,
                                                                    TkxButtonState AState) {
  // Unlike DrawHeaderBorder, this draws exactly the sides in ABorders and adds none.
  ACanvas->FrameRect(R, AState == kxbsDisabled ? clBtnShadow : clBlack, 1, ABorders);
}

void TkxUltraFlatLookAndFeelPainter::DrawHeaderControlSectionContent(
    TkxCanvas* ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TkxButtonState AState,
    TAlignment AAlignmentHorz, TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis,
    const String& AText, TFont* AFont, TColor ATextColor, TColor ABkColor) {
  // Depends on the order of the TkxButtonState values: states after kxbsNormal take the button
  // colour for the state, while normal and anything before it take the caller's ABkColor.
  // Reordering the enumeration would change which sections show the caller's colour.
  ACanvas->FillRect(ABounds, AState > kxbsNormal ? ButtonColor(AState) : ABkColor);
  ACanvas->GetFont()->SetColor(ATextColor);
  DrawHeaderControlSectionText(ACanvas, HeaderControlSectionTextAreaBounds(ATextAreaBounds, AState), AState,
                               AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                               ATextColor);
}

void TkxUltraFlatLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                     bool AAscendingSorting) {
  // Both edge colours are the same, which makes the arrow flat instead of raised.
  DrawSortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

void TkxUltraFlatLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                            bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, clBtnShadow, clBtnShadow, AAscendingSorting);
}

TPoint TkxUltraFlatLookAndFeelPainter::SortingMarkSize() { return {7, 8}; }
TPoint TkxUltraFlatLookAndFeelPainter::SummarySortingMarkSize() { return {7, 9}; }
int TkxUltraFlatLookAndFeelPainter::GridBordersOverlapSize() { return 1; }
TkxBorders TkxUltraFlatLookAndFeelPainter::FooterBorders() { return {bRight, bBottom}; }
int TkxUltraFlatLookAndFeelPainter::FooterBorderSize() { return 1; }
int TkxUltraFlatLookAndFeelPainter::FooterCellBorderSize() { return 1; }
int TkxUltraFlatLookAndFeelPainter::FooterCellOffset() { return 2; }

void TkxUltraFlatLookAndFeelPainter::DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) {
  // The same two sides as FooterBorders, but written out here: a descendant that overrides
  // FooterBorders has to override this as well to change what is drawn.
  DrawFooterBorderEx(ACanvas, R, {bRight, bBottom});
}

void TkxUltraFlatLookAndFeelPainter::DrawFooterBorderEx(TkxCanvas* ACanvas, const TRect& R,
                                                        TkxBorders ABorders) {
  ACanvas->FrameRect(R, FooterSeparatorColor(), FooterSeparatorSize(), ABorders);
}

void TkxUltraFlatLookAndFeelPainter::DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FrameRect(R, FooterSeparatorColor());
}

void TkxUltraFlatLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                              TkxButtonState AState, bool AIsFilterActive) {
  TRect r = R;
  ACanvas->FrameRect(r, StateBorderColor(AState));
  deflate(r);
  ACanvas->FillRect(r, ButtonColor(AState));
  // An active filter turns the glyph blue whatever the state, so the mark for a filtered column is
  // not lost while the button is hot or pressed.
  DrawDropDownGlyph(ACanvas, r, AIsFilterActive ? clBlue : ButtonSymbolColor(AState));
}

TPoint TkxUltraFlatLookAndFeelPainter::FilterCloseButtonSize() {
  // One pixel taller than the base size; the width is unchanged.
  TPoint result = TkxCustomLookAndFeelPainter::FilterCloseButtonSize();
  ++result.Y;
  return result;
}

// --- tabs ------------------------------------------------------------------------------------------

void TkxUltraFlatLookAndFeelPainter::DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder,
                                                   TkxBorders, bool AVertical) {
  TRect r = R;
  // R is the strip of one border. The far side carries the dark line: the bottom strip when the
  // tabs are vertical, the right strip otherwise. The other strips get the lighter border colour.
  const bool shadow = AVertical ? ABorder == bBottom : ABorder == bRight;
  // Only the right strip of a horizontal tab is shortened, by one border width at its lower end. A
  // strip from 0 to 20 is filled from 0 to 19, which leaves the last row to whatever is drawn
  // along the bottom.
  if (shadow && !AVertical) r.Bottom -= TabBorderSize(AVertical);
  ACanvas->FillRect(r, shadow ? TabsShadowColor() : TabsBorderColor());
}

void TkxUltraFlatLookAndFeelPainter::DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                                  bool AVertical) {
  ACanvas->FrameRect(R, TabsBorderColor(), TabBorderSize(AVertical), ABorders);
}

int TkxUltraFlatLookAndFeelPainter::TabBorderSize(bool) { return 1; }

// --- scroll bars -----------------------------------------------------------------------------------

void TkxUltraFlatLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                       TkxScrollBarPart APart, TkxButtonState AState) {
  // An empty part has nothing to paint, and a disabled thumb is left out so that only the page
  // area shows in its place.
  if (R.IsEmpty() || (APart == sbpThumbnail && AState == kxbsDisabled)) return;
  switch (APart) {
  case sbpLineUp:
  case sbpLineDown:
  case sbpThumbnail:
    DrawButton(ACanvas, R, String(), AState);
    // The thumb is a plain button; only the two line buttons get an arrow, drawn after the button
    // so that its face does not cover it.
    if (APart != sbpThumbnail)
      DrawScrollBarArrow(ACanvas, R, AState, ScrollBarArrowDirection(AHorizontal, APart));
    break;
  case sbpPageUp:
  case sbpPageDown:
    // The page areas react to pressed alone: hot and disabled look the same as normal.
    DrawScrollBarPageArea(ACanvas, R, AState == kxbsPressed);
    break;
  default:
    break;
  }
}

// --- scheduler and navigators ----------------------------------------------------------------------

void TkxUltraFlatLookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                       const TRect& AArrowRect,
                                                                       bool AIsNextButton,
                                                                       TkxButtonState AState) {
  ACanvas->FillRect(ARect, clBtnFace);
  // One side is left open: the right for the next button, the left for the previous one. A hot
  // button has the lighter tab colour, the other states the dark one.
  ACanvas->FrameRect(ARect, AState == kxbsHot ? TabsBorderColor() : TabsShadowColor(), 1,
                     AIsNextButton ? TkxBorders{bLeft, bTop, bBottom} : TkxBorders{bTop, bRight, bBottom});
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton,
                                     ButtonSymbolColor(AState, clDefault));
}

void TkxUltraFlatLookAndFeelPainter::DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                                  TkxButtonState AState) {
  // The last argument is true just for hot and pressed, so a quiet button is asked for differently
  // from an active one.
  DrawButton(ACanvas, R, String(), AState, AState == kxbsHot || AState == kxbsPressed);
}

void TkxUltraFlatLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                                                 const TkxViewParams& AViewParams,
                                                                 bool AIsHorizontal) {
  const TColor color = DefaultSchedulerBorderColor();
  TRect r = R;
  if (AIsHorizontal) {
    ACanvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
    ACanvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    // Steps inside the two lines and reaches one pixel past both ends. For R from (0, 0) to (100,
    // 6) the lines take rows 0 and 5, and the fill runs from (-1, 1) to (101, 5).
    r.Inflate(1, -1);
  } else {
    ACanvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
    ACanvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
    // The same with the axes swapped: inside the left and right lines, one pixel beyond the top
    // and bottom.
    r.Inflate(-1, 1);
  }
  ACanvas->FillRect(r, AViewParams);
}

void TkxUltraFlatLookAndFeelPainter::DrawNavigatorBorder(TkxCanvas* ACanvas, const TRect& R, bool ASelected) {
  ACanvas->FrameRect(R, ASelected ? BorderHighlightColor() : clBtnShadow, 1, kxBordersAll, true);
}

void TkxUltraFlatLookAndFeelPainter::DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                         TkxButtonState AState, TColor ABackgroundColor) {
  TRect r = R;
  const bool quiet = AState == kxbsNormal || AState == kxbsDisabled;
  // A quiet button is framed in the background colour, so the frame blends in but still takes its
  // pixel. The inner fill therefore keeps the same size when the button turns hot, and nothing
  // jumps.
  ACanvas->FrameRect(r, quiet ? ABackgroundColor : BorderHighlightColor());
  deflate(r);
  ACanvas->FillRect(r, ButtonColor(AState));
}

bool TkxUltraFlatLookAndFeelPainter::NavigatorBorderOverlap() { return true; }
// Follows BorderSize, so a descendant that changes the border width changes both.
int TkxUltraFlatLookAndFeelPainter::NavigatorBorderSize() { return BorderSize(); }

// --- group box, check box, track bar, splitter and print preview -----------------------------------

void TkxUltraFlatLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool AEnabled,
                                                       TkxGroupBoxCaptionPosition, TkxBorders ABorders) {
  ACanvas->FrameRect(R, AEnabled ? clHighlight : clBtnShadow, 1, ABorders, true);
}

void TkxUltraFlatLookAndFeelPainter::DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxButtonState AState) {
  TRect r = R;
  ACanvas->FrameRect(r, clBtnText);
  deflate(r);
  // The inner ring has the colour of the check area, so the border takes two pixels although only
  // the outer one shows as a line.
  ACanvas->FrameRect(r, CheckButtonColor(AState));
}

TColor TkxUltraFlatLookAndFeelPainter::RadioButtonBodyColor(TkxButtonState AState) {
  switch (AState) {
  case kxbsNormal:
    return clWindow;
  case kxbsHot:
    return kxHotLightColor();
  case kxbsPressed:
    return kxPressedLightColor();
  // Disabled and any other state without a case get the button face, not the window colour.
  default:
    return clBtnFace;
  }
}

void TkxUltraFlatLookAndFeelPainter::DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clWindowText);
}

void TkxUltraFlatLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas,
                                                                   const TPointArray& ALightPolyLine,
                                                                   const TPointArray&,
                                                                   const TPointArray& ADarkPolyLine) {
  // The colour must be set before the polylines, which are drawn with the current pen, and it
  // stays on the canvas afterwards. Light and dark edges share it, and the shadow line is not
  // drawn, so the thumb has a flat outline.
  ACanvas->GetPen()->SetColor(clWindowText);
  ACanvas->Polyline(ALightPolyLine);
  ACanvas->Polyline(ADarkPolyLine);
}

void TkxUltraFlatLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FrameRect(ARect, clWindowText);
}

TColor TkxUltraFlatLookAndFeelPainter::GetSplitterOuterColor(bool AHighlighted) {
  return AHighlighted ? clHighlight : TkxCustomLookAndFeelPainter::GetSplitterOuterColor(AHighlighted);
}

TSize TkxUltraFlatLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  // Only the thickness is replaced: the height of a horizontal splitter or the width of a vertical
  // one becomes 1. The length stays as the base gave it.
  TSize result = TkxCustomLookAndFeelPainter::GetSplitterSize(AHorizontal);
  (AHorizontal ? result.cy : result.cx) = 1;
  return result;
}

void TkxUltraFlatLookAndFeelPainter::DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R) {
  // A system colour is an index, not a colour value, so it has to be resolved before its red,
  // green and blue parts can be read.
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  // Moves a channel a third of the way to white, in whole numbers: 160 becomes 160 + 95 / 3 = 191.
  // The result cannot pass 255, so the cast to BYTE loses nothing.
  auto lighter = [](BYTE V) { return BYTE(V + (255 - V) / 3); };
  ACanvas->FillRect(
      R, TColor(RGB(lighter(GetRValue(shadow)), lighter(GetGValue(shadow)), lighter(GetBValue(shadow)))));
}

// --- breadcrumb edit, drop-down list box and bevel -------------------------------------------------

int TkxUltraFlatLookAndFeelPainter::BreadcrumbEditButtonAreaSeparatorSize() { return 1; }

TRect TkxUltraFlatLookAndFeelPainter::BreadcrumbEditButtonContentOffsets(bool AIsFirst, bool AIsLast) {
  // The outer side of the first and last button gets 2 instead of 3, since
  // DrawBreadcrumbEditButton draws no line there. The offsets are given for the base resolution
  // and scaled to the current one.
  return kxScaleRectToCurrentDPI({AIsFirst ? 2 : 3, 3, AIsLast ? 2 : 3, 3});
}

void TkxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditBorders(TkxCanvas* ACanvas, const TRect& ARect,
                                                               TkxBorders ABorders,
                                                               TqxBreadcrumbEditState AState) {
  const bool quiet = AState == qxbcsNormal || AState == qxbcsDisabled;
  ACanvas->FrameRect(ARect, quiet ? clBtnShadow : clHighlight, 1, ABorders);
}

void TkxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditButtonAreaSeparator(TkxCanvas* ACanvas,
                                                                           const TRect& ARect,
                                                                           TqxBreadcrumbEditState AState) {
  // The separator is just the left side of the edit's border, so it always changes colour together
  // with it.
  DrawBreadcrumbEditBorders(ACanvas, ARect, {bLeft}, AState);
}

void TkxUltraFlatLookAndFeelPainter::DrawStateFrame(TkxCanvas* ACanvas, const TRect& R,
                                                    TqxBreadcrumbEditButtonState AState,
                                                    TkxBorders ABorders) {
  // The face is filled before the state is tested, so normal and disabled buttons that get here
  // are still painted, only without a frame.
  ACanvas->FillRect(R, ButtonColor(button_state(AState)));
  if (draws_nothing(AState)) return;
  // The shadow colour marks focus; hot and pressed get the highlight and differ in their fill.
  ACanvas->FrameRect(R, AState == qxbcbsFocused ? clBtnShadow : clHighlight, 1, ABorders);
}

void TkxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                              TqxBreadcrumbEditButtonState AState,
                                                              bool AIsFirst, bool AIsLast) {
  // Leaves what is already on the canvas for normal and disabled; not even the face is filled.
  if (draws_nothing(AState)) return;
  TkxBorders borders{bLeft, bRight};
  // The edit's own border lies next to the outer side of the first and last button, so a line
  // there would be doubled. A single button is both first and last and gets no side lines at all.
  if (AIsFirst) borders.Exclude(bLeft);
  if (AIsLast) borders.Exclude(bRight);
  DrawStateFrame(ACanvas, ARect, AState, borders);
}

void TkxUltraFlatLookAndFeelPainter::DrawBreadcrumbEditDropDownButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                      TqxBreadcrumbEditButtonState AState,
                                                                      bool AIsInEditor) {
  // Inside an editor the button is painted in any state, so it always has a face. Elsewhere the
  // normal and disabled states are skipped and the background shows through.
  if (AIsInEditor || !draws_nothing(AState)) DrawStateFrame(ACanvas, ARect, AState, {bLeft});
}

void TkxUltraFlatLookAndFeelPainter::DrawDropDownListBoxBackground(TkxCanvas* ACanvas, const TRect& ARect,
                                                                   bool AHasBorders) {
  TRect r = ARect;
  // With borders the window colour starts two pixels in, after a shadow frame and a highlight
  // frame; without them it covers all of ARect.
  if (AHasBorders) {
    ACanvas->FrameRect(r, clBtnShadow);
    deflate(r);
    ACanvas->FrameRect(r, clBtnHighlight);
    deflate(r);
  }
  ACanvas->FillRect(r, clWindow);
}

void TkxUltraFlatLookAndFeelPainter::DrawDropDownListBoxGutterBackground(TkxCanvas* ACanvas,
                                                                         const TRect& ARect) {
  ACanvas->FillRect(ARect, clBtnFace);
}

// The hot light colour as mixed, not moved to the nearest screen colour.
void TkxUltraFlatLookAndFeelPainter::DrawDropDownListBoxSelection(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  const TRect&) {
  // The fill covers all of ARect, so the frame has to follow it.
  ACanvas->FillRect(ARect, kxMixSystemLightColor(-2, 30, 72));
  ACanvas->FrameRect(ARect, clHighlight);
}

void TkxUltraFlatLookAndFeelPainter::DrawDropDownListBoxSeparator(TkxCanvas* ACanvas, const TRect& ARect,
                                                                  const TRect& AGutterRect) {
  // The middle row, rounded up towards the top. For rows 10 to 14 (Top 10, Bottom 15) it is 24 / 2
  // = 12; with Bottom 16 it is 25 / 2 = 12, the upper of the two middle rows.
  const int y = (ARect.Top + ARect.Bottom - 1) / 2;
  // Starts 4 pixels to the right of the gutter, so the gutter stays unbroken.
  ACanvas->FillRect({AGutterRect.Right + 4, y, ARect.Right, y + 1}, clBtnShadow);
}

// The same for selected items, because the selection is a light fill on which the menu text colour
// stays readable.
TColor TkxUltraFlatLookAndFeelPainter::DropDownListBoxItemTextColor(bool) { return clMenuText; }

TSize TkxUltraFlatLookAndFeelPainter::GetBevelMinimalShapeSize(TqxBevelShape) { return {1, 1}; }

void TkxUltraFlatLookAndFeelPainter::GetBevelShapeColors(TColor& AColor1, TColor& AColor2) {
  AColor1 = clBtnShadow;
  // clNone stands for no colour, so the bevel has a single shade and no light edge.
  AColor2 = clNone;
}
