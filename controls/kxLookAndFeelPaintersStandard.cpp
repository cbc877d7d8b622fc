/*
 * Draws controls in the classic raised and sunken style, building edges from one-pixel rings in
 * system colours. A typical method draws the outer ring, shrinks a local copy of the rectangle by
 * one pixel and draws the next ring inside it. The size methods report how many pixels those rings
 * take, so a change to a border must be made in both places. Simple frames, headers, tabs and
 * filter buttons go through free functions in the detail namespace, while glyphs, sorting marks
 * and header text are left to inherited methods. Scroll-bar arrows come from the system's
 * DrawFrameControl and get their border afterwards.
 */
#include "controls/kxLookAndFeelPaintersStandard.h"

#include "controls/kxLookAndFeelPaintersManager.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// Shrinks the rectangle in place by one pixel per side, the step from one ring to the next.
void deflate(TRect& R) { R.Inflate(-1, -1); }

UINT scroll_glyph(TkxArrowDirection ADirection) {
  // Indexed directly by the direction, so the entries must stay in the order of the
  // TkxArrowDirection values.
  static constexpr UINT glyphs[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
  return glyphs[ADirection];
}

// The border of scroll-bar buttons and thumbs: flat when pressed, raised otherwise.
void draw_scroll_button_border(TkxCanvas* ACanvas, TRect R, bool APressed) {
  // Both branches draw two rings, so the border is 2 pixels wide whether pressed or not and the
  // content inside never has to move for it.
  if (APressed) {
    ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnShadow);
    deflate(R);
    ACanvas->DrawComplexFrame(R, clBtnFace, clBtnFace);
  } else {
    ACanvas->DrawComplexFrame(R, clBtnFace, cl3DDkShadow);
    deflate(R);
    ACanvas->DrawComplexFrame(R, clBtnHighlight, clBtnShadow);
  }
}

} // namespace

namespace detail {

void draw_raised_frame(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders) {
  ACanvas->DrawComplexFrame(R, clBtnHighlight, clBtnShadow, ABorders);
}

// The raised frame with its two colours swapped, which makes the light seem to fall into the area.
void draw_sunken_frame(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders) {
  ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnHighlight, ABorders);
}

// Draws a raised frame, then breaks the vertical edges next to a neighbour so that the divider
// looks shorter than the header. For {0, 0, 80, 20} with a left neighbour, pixels (0, 1) and (0,
// 18) take the face colour. Right and Bottom are exclusive, hence the -1 and -2.
void draw_standard_header_border(TkxCanvas* ACanvas, const TRect& R, TkxNeighbors ANeighbors) {
  draw_raised_frame(ACanvas, R);
  if (ANeighbors.Contains(nLeft)) {
    ACanvas->SetPixel(R.Left, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Left, R.Bottom - 2, clBtnFace);
  }
  if (ANeighbors.Contains(nRight)) {
    // The corner pixel goes back to highlight so that the top line runs on into the neighbour
    // without a gap.
    ACanvas->SetPixel(R.Right - 1, R.Top, clBtnHighlight);
    ACanvas->SetPixel(R.Right - 1, R.Top + 1, clBtnFace);
    ACanvas->SetPixel(R.Right - 1, R.Bottom - 2, clBtnFace);
  }
}

// Draws one edge of a tab per call: R is the strip for ABorder, and ABorders tells which other
// edges exist, so that the ends can be shortened to form a cut corner. R is a copy, and the
// caller's rectangle stays as it was.
void draw_standard_tab_border(TkxCanvas* ACanvas, TRect R, TkxBorder ABorder, TkxBorders ABorders,
                              bool AVertical) {
  TColor color = clBtnHighlight;
  if (AVertical) {
    if (ABorder == bLeft) {
      // Where a top or bottom edge joins, the line gives up two pixels, otherwise one, and a
      // single pixel one column further in links the two. For {0, 0, 1, 20} with both edges the
      // line covers rows 2 to 17 and the links are (1, 1) and (1, 18).
      R.Top += ABorders.Contains(bTop) ? 2 : 1;
      R.Bottom -= ABorders.Contains(bBottom) ? 2 : 1;
      ACanvas->SetPixel(R.Left + 1, R.Top - 1, clBtnHighlight);
      ACanvas->SetPixel(R.Left + 1, R.Bottom, clBtnHighlight);
    } else if ((ABorder == bTop || ABorder == bBottom) && ABorders.Contains(bLeft)) {
      ++R.Left;
    }
    if (ABorder == bBottom) color = clBtnShadow;
  } else {
    if (ABorder == bLeft || ABorder == bRight) {
      // Row 0 belongs to the top edge and row 1 to the corner pixel set in the bTop case, so the
      // side starts at row 2.
      if (ABorders.Contains(bTop)) R.Top += 2;
      if (ABorders.Contains(bBottom)) --R.Bottom;
    } else if (ABorder == bTop) {
      // For {0, 0, 60, 1} the line covers columns 1 to 58. The corner pixels then fall at (0, 1)
      // and (59, 1), the strip's original end columns, one row down.
      ++R.Left;
      --R.Right;
      ACanvas->SetPixel(R.Left - 1, R.Top + 1, clBtnHighlight);
      ACanvas->SetPixel(R.Right, R.Top + 1, clBtnHighlight);
    }
    if (ABorder == bRight) color = clBtnShadow;
  }
  ACanvas->FillRect(R, color);
}

// Returns the area inside the one-pixel frame, already filled, for the caller to place its glyph
// in.
TRect draw_standard_filter_drop_down_frame(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  if (AState == kxbsPressed)
    draw_sunken_frame(ACanvas, R);
  else
    draw_raised_frame(ACanvas, R);
  TRect inner = R;
  deflate(inner);
  ACanvas->FillRect(inner, clBtnFace);
  return inner;
}

} // namespace detail

KX_CLASS_INFO(TkxStandardLookAndFeelPainter) {}

String TkxStandardLookAndFeelPainter::LookAndFeelName() { return u"Standard"; }
TkxLookAndFeelStyle TkxStandardLookAndFeelPainter::LookAndFeelStyle() { return lfsStandard; }
TColor TkxStandardLookAndFeelPainter::DefaultSchedulerViewContentColor() { return clWindow; }

// --- borders and buttons ---------------------------------------------------------------------------

int TkxStandardLookAndFeelPainter::BorderSize() { return 2; }

// Two sunken rings, matching the 2 that BorderSize reports.
void TkxStandardLookAndFeelPainter::DrawBorder(TkxCanvas* ACanvas, const TRect& R) {
  TRect r = R;
  ACanvas->DrawComplexFrame(r, clBtnShadow, clBtnHighlight);
  deflate(r);
  ACanvas->DrawComplexFrame(r, cl3DDkShadow, cl3DLight);
}

// The default button has a black ring around the two normal ones, hence 3. A pressed button has
// the black ring and one flat ring, which makes 2 again.
int TkxStandardLookAndFeelPainter::ButtonBorderSize(TkxButtonState AState) {
  return AState == kxbsDefault ? 3 : 2;
}
int TkxStandardLookAndFeelPainter::ButtonTextOffset() { return 1; }
int TkxStandardLookAndFeelPainter::ButtonTextShift() { return 1; }

void TkxStandardLookAndFeelPainter::DrawButtonBorder(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxButtonState AState) {
  TRect r = R;
  // Pressed and default buttons share the black outer ring, and the rest is drawn one pixel
  // further in.
  if (AState == kxbsPressed || AState == kxbsDefault) {
    ACanvas->FrameRect(r, clBlack);
    deflate(r);
  }
  if (AState == kxbsPressed) {
    ACanvas->DrawComplexFrame(r, clBtnShadow, clBtnShadow);
    return;
  }
  ACanvas->DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
  deflate(r);
  ACanvas->DrawComplexFrame(r, cl3DLight, clBtnShadow);
}

// For the 12-pixel size, the outer ring leaves {1, 1, 11, 11}, and the shadow on the right and
// bottom reduces the face to {1, 1, 10, 10}. That is 9 by 9, an odd size with a true middle pixel
// for the sign.
void TkxStandardLookAndFeelPainter::DrawExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                     TColor AColor) {
  TRect r = R;
  ACanvas->DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
  deflate(r);
  ACanvas->DrawComplexFrame(r, clBtnShadow, clBtnShadow, {bRight, bBottom});
  // Only the right and bottom sides carry the inner shadow line, so only they are trimmed before
  // the fill, which would otherwise cover it.
  --r.Right;
  --r.Bottom;
  ACanvas->FillRect(r, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandButtonSign(ACanvas, r, AExpanded, clBtnText);
  // Cuts the finished button out of the clip region, so a background painted afterwards does not
  // overwrite it.
  ACanvas->ExcludeClipRect(R);
}

// Borrows the button of the flat painter. If there is no manager or it has no flat painter, the
// base version draws it. The qualified name matters there: a plain call would dispatch back to
// this method.
void TkxStandardLookAndFeelPainter::DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                          TkxButtonState AState) {
  TkxLookAndFeelPaintersManager* manager = PaintersManager();
  if (TkxCustomLookAndFeelPainter* flat = manager ? manager->GetPainter(lfsFlat) : nullptr)
    flat->DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
  else
    TkxCustomLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AExpanded, AState);
}

int TkxStandardLookAndFeelPainter::ExpandButtonSize() { return 12; }

// --- headers, footers and filter -------------------------------------------------------------------

void TkxStandardLookAndFeelPainter::DrawHeaderBorder(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxNeighbors ANeighbors, TkxBorders) {
  detail::draw_standard_header_border(ACanvas, R, ANeighbors);
}

// A pressed section gets one flat ring and returns early, other states get two.
// HeaderControlSectionBorderSize reports the same 1 and 2.
void TkxStandardLookAndFeelPainter::DrawHeaderControlSectionBorder(TkxCanvas* ACanvas, const TRect& R,
                                                                   TkxBorders ABorders,
                                                                   TkxButtonState AState) {
  if (AState == kxbsPressed) {
    ACanvas->DrawComplexFrame(R, clBtnShadow, clBtnShadow, ABorders);
    return;
  }
  TRect r = R;
  ACanvas->DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow, ABorders);
  deflate(r);
  ACanvas->DrawComplexFrame(r, cl3DLight, clBtnShadow, ABorders);
}

void TkxStandardLookAndFeelPainter::DrawSortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                    bool AAscendingSorting) {
  DrawSortingArrowMark(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

void TkxStandardLookAndFeelPainter::DrawSummarySortingMark(TkxCanvas* ACanvas, const TRect& R,
                                                           bool AAscendingSorting) {
  DrawSummarySortingArrowMark(ACanvas, R, clBtnShadow, clBtnHighlight, AAscendingSorting);
}

int TkxStandardLookAndFeelPainter::HeaderBorderSize() { return 1; }
int TkxStandardLookAndFeelPainter::HeaderControlSectionBorderSize(TkxButtonState AState) {
  return AState == kxbsPressed ? 1 : 2;
}
TPoint TkxStandardLookAndFeelPainter::SortingMarkSize() { return {8, 7}; }
TPoint TkxStandardLookAndFeelPainter::SummarySortingMarkSize() { return {8, 8}; }
int TkxStandardLookAndFeelPainter::FooterBorderSize() { return 1; }
int TkxStandardLookAndFeelPainter::FooterCellBorderSize() { return 1; }
int TkxStandardLookAndFeelPainter::FooterCellOffset() { return 1; }

void TkxStandardLookAndFeelPainter::DrawFooterBorder(TkxCanvas* ACanvas, const TRect& R) {
  detail::draw_raised_frame(ACanvas, R);
}

void TkxStandardLookAndFeelPainter::DrawFooterCellBorder(TkxCanvas* ACanvas, const TRect& R) {
  detail::draw_sunken_frame(ACanvas, R);
}

void TkxStandardLookAndFeelPainter::DrawFilterDropDownButton(TkxCanvas* ACanvas, const TRect& R,
                                                             TkxButtonState AState, bool AIsFilterActive) {
  const TRect inner = detail::draw_standard_filter_drop_down_frame(ACanvas, R, AState);
  // An active filter shows only in the glyph's colour, while the button state shows only in the
  // frame.
  DrawDropDownGlyph(ACanvas, inner, AIsFilterActive ? clBlue : clBtnText);
}

// --- tabs ------------------------------------------------------------------------------------------

void TkxStandardLookAndFeelPainter::DrawTabBorder(TkxCanvas* ACanvas, const TRect& R, TkxBorder ABorder,
                                                  TkxBorders ABorders, bool AVertical) {
  detail::draw_standard_tab_border(ACanvas, R, ABorder, ABorders, AVertical);
}

void TkxStandardLookAndFeelPainter::DrawTabsRoot(TkxCanvas* ACanvas, const TRect& R, TkxBorders ABorders,
                                                 bool) {
  detail::draw_raised_frame(ACanvas, R, ABorders);
}

int TkxStandardLookAndFeelPainter::TabBorderSize(bool) { return 1; }

// --- scroll bars -----------------------------------------------------------------------------------

void TkxStandardLookAndFeelPainter::DrawScrollBarPart(TkxCanvas* ACanvas, bool AHorizontal, const TRect& R,
                                                      TkxScrollBarPart APart, TkxButtonState AState) {
  // A disabled bar shows no thumb at all, so the page area drawn beneath stays visible there.
  if (R.IsEmpty() || (APart == sbpThumbnail && AState == kxbsDisabled)) return;
  // This style has no hot look, so hot parts are drawn as normal ones.
  if (AState == kxbsHot) AState = kxbsNormal;
  switch (APart) {
  case sbpLineUp:
  case sbpLineDown: {
    const bool pressed = AState == kxbsPressed;
    UINT flags = scroll_glyph(ScrollBarArrowDirection(AHorizontal, APart));
    if (AState == kxbsDisabled) flags |= DFCS_INACTIVE;
    if (pressed) flags |= DFCS_FLAT;
    // The pressed glyph moves right and down, within the button.
    RECT glyph = R;
    if (pressed) OffsetRect(&glyph, 1, 1);
    ACanvas->SaveClipRegion();
    // The pressed glyph is shifted by one pixel and would spill over the right and bottom edges
    // without this clip.
    ACanvas->IntersectClipRect(R);
    DrawFrameControl(ACanvas->GetHandle(), &glyph, DFC_SCROLL, flags);
    ACanvas->RestoreClipRegion();
    // Drawn after the glyph, because DrawFrameControl paints a whole button with its own edges,
    // and this border has to end up on top.
    draw_scroll_button_border(ACanvas, R, pressed);
    break;
  }
  case sbpThumbnail: {
    // The thumb keeps its raised border even while pressed, so dragging does not change its look.
    // The face is then inset by 2, the width of that border.
    draw_scroll_button_border(ACanvas, R, false);
    TRect r = R;
    const int border = ButtonBorderSize(kxbsNormal);
    r.Inflate(-border, -border);
    ACanvas->FillRect(r, clBtnFace);
    break;
  }
  case sbpPageUp:
  case sbpPageDown:
    // Both page areas look alike, and only the pressed state changes the pattern.
    DrawScrollBarPageArea(ACanvas, R, AState == kxbsPressed);
    break;
  default:
    break;
  }
}

// --- scheduler -------------------------------------------------------------------------------------

void TkxStandardLookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                    const String& AText, TkxNeighbors ANeighbors,
                                                    const TkxViewParams& AViewParams,
                                                    TkxArrowDirections AArrows, int,
                                                    const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The black frame is left open towards neighbours, so a row of adjoining months gets one outline
  // around the whole row. The header face is then fitted inside whichever borders remain.
  TkxBorders borders = kxBordersAll;
  if (ANeighbors.Contains(nLeft)) borders.Exclude(bLeft);
  if (ANeighbors.Contains(nRight)) borders.Exclude(bRight);
  ACanvas->FrameRect(ABounds, clBlack, 1, borders);
  const TRect face = HeaderContentBounds(ABounds, borders);
  DrawHeader(ACanvas, face, face, ANeighbors, HeaderBorders(ANeighbors), kxbsNormal, taCenter, vaCenter,
             false, false, AText, AViewParams.Font, AViewParams.TextColor, AViewParams.Color,
             AOnDrawBackground);
  // The arrows come last because the header background would cover them.
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, clWindowText);
}

void TkxStandardLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas* ACanvas, const TRect& R,
                                                                const TkxViewParams& AViewParams,
                                                                bool AIsHorizontal) {
  TRect r = R;
  // Draws one pair of lines along the splitter's two long edges and moves those edges inwards by
  // one pixel. It changes r by reference, so the order of the calls decides which pair lies
  // outside. For a horizontal splitter 6 pixels high, the pairs take rows 0 and 5, then 1 and 4,
  // and the final fill gets rows 2 and 3.
  auto lines = [&](TColor AFirst, TColor ASecond) {
    if (AIsHorizontal) {
      ACanvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1}, AFirst);
      ACanvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, ASecond);
      r.Inflate(1, -1);
    } else {
      ACanvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, AFirst);
      ACanvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, ASecond);
      r.Inflate(-1, 1);
    }
  };
  lines(clBtnFace, cl3DDkShadow);
  lines(clBtnHighlight, clBtnShadow);
  ACanvas->FillRect(r, AViewParams);
}

// --- check box, group box, track bar and breadcrumb ------------------------------------------------

void TkxStandardLookAndFeelPainter::DrawCheckBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState) {
  TRect r = R;
  ACanvas->DrawComplexFrame(r, cl3DDkShadow, cl3DLight);
  deflate(r);
  detail::draw_sunken_frame(ACanvas, r);
}

void TkxStandardLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas* ACanvas, const TRect& R, bool,
                                                      TkxGroupBoxCaptionPosition, TkxBorders ABorders) {
  // An etched line made of two frames, the second one pixel right and down from the first. The
  // rectangle is made one pixel smaller beforehand so the shifted frame still ends within R: for
  // {0, 0, 100, 50} the frames are {0, 0, 99, 49} and {1, 1, 100, 50}.
  TRect r{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FrameRect(r, clBtnShadow, 1, ABorders, true);
  r.Offset(1, 1);
  ACanvas->FrameRect(r, clBtnHighlight, 1, ABorders, true);
}

void TkxStandardLookAndFeelPainter::DrawTrackBarTrackBounds(TkxCanvas* ACanvas, const TRect& ARect) {
  DrawBorder(ACanvas, ARect);
}

void TkxStandardLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TkxCanvas* ACanvas,
                                                                  const TPointArray& ALightPolyLine,
                                                                  const TPointArray& AShadowPolyLine,
                                                                  const TPointArray& ADarkPolyLine) {
  // Where the lines share points the later colour wins, so dark lies over shadow and shadow over
  // light. The canvas pen is left in the dark colour.
  ACanvas->GetPen()->SetColor(clBtnHighlight);
  ACanvas->Polyline(ALightPolyLine);
  ACanvas->GetPen()->SetColor(clBtnShadow);
  ACanvas->Polyline(AShadowPolyLine);
  ACanvas->GetPen()->SetColor(cl3DDkShadow);
  ACanvas->Polyline(ADarkPolyLine);
}

// The same two raised rings as a button in its normal state.
void TkxStandardLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TkxCanvas* ACanvas, const TRect& ARect) {
  TRect r = ARect;
  ACanvas->DrawComplexFrame(r, clBtnHighlight, cl3DDkShadow);
  deflate(r);
  ACanvas->DrawComplexFrame(r, cl3DLight, clBtnShadow);
}

void TkxStandardLookAndFeelPainter::DrawBreadcrumbEditButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                             TqxBreadcrumbEditButtonState AState, bool,
                                                             bool) {
  if (ARect.IsEmpty()) return;
  // Focused and hot look the same, and any other state is drawn without a frame.
  if (AState == qxbcbsPressed)
    detail::draw_sunken_frame(ACanvas, ARect);
  else if (AState == qxbcbsFocused || AState == qxbcbsHot)
    detail::draw_raised_frame(ACanvas, ARect);
}
