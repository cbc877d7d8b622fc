// The painter base's arrows, borders, separators, push buttons and expand buttons.

#include <algorithm>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Brush and pen get the same colour, so the polygon's outline matches its inside; both stay set on
// the canvas afterwards. DX and DY move the drawn shape without changing P, which lets
// DrawScrollBarArrow use one set of points twice.
void fill_triangle(TkxCanvas* ACanvas, const TkxArrowPoints& P, TColor AColor, int DX = 0, int DY = 0) {
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->GetPen()->SetColor(AColor);
  ACanvas->Polygon({{P[0].X + DX, P[0].Y + DY}, {P[1].X + DX, P[1].Y + DY}, {P[2].X + DX, P[2].Y + DY}});
}

// Two chevrons two pixels thick, 7 pixels wide and 9 high, pointing up when expanded.
void draw_double_chevron(TkxCanvas* ACanvas, const TRect& R, bool AExpanded, TColor AColor) {
  const int x = (R.Left + R.Right - 7) / 2, y = (R.Top + R.Bottom - 9) / 2;
  // The arms start at base and meet tip rows away. Expanded, they start 3 rows down and rise;
  // collapsed, they start at the top and fall. Both cover rows y to y + 8, since the last line
  // begins at base + 5.
  const int base = AExpanded ? y + 3 : y, tip = AExpanded ? -3 : 3;
  ACanvas->GetPen()->SetColor(AColor);
  // Rows 0 and 1 form one chevron, 4 and 5 the other, with two rows of gap at any column.
  for (int row : {0, 1, 4, 5}) {
    // Lines leave out their last pixel: the right arm runs one step further to end on x + 6.
    ACanvas->Polyline({{x, base + row}, {x + 3, base + row + tip}, {x + 7, base + row + (tip > 0 ? -1 : 1)}});
  }
}

} // namespace

// Fills P with a 45-degree triangle centred in R: n pixels deep and 2n - 1 across its base. P[1]
// is the tip in all four directions. An AArrowSize of 0 means the size is taken from R, and R is a
// copy, so the caller's rectangle is unchanged.
void TkxCustomLookAndFeelPainter::CalculateArrowPoints(TRect R, TkxArrowPoints& P,
                                                       TkxArrowDirection AArrowDirection, bool AProportional,
                                                       int AArrowSize) {
  // Cuts the longer side down to about the shorter one. A 20 x 10 rectangle has d = 10 and loses 5
  // at the left and 5 at the right; an odd difference leaves one pixel over. When R is taller than
  // wide, d is negative, so the same Inflate call shrinks it.
  if (AProportional) {
    const int d = R.Width() - R.Height();
    if (d <= 0)
      R.Inflate(0, d / 2);
    else
      R.Inflate(-(d / 2), 0);
  }
  int cx, cy;
  if (AArrowDirection == adUp || AArrowDirection == adDown) {
    // A width of 17 gives 16 / 4 + 1 = 5, hence a triangle 9 wide and 5 high. The added 1 keeps at
    // least one pixel for a very narrow R.
    if (AArrowSize == 0) AArrowSize = (R.Width() - 1) / 4 + 1;
    cx = 2 * AArrowSize - 1;
    cy = AArrowSize;
  } else {
    if (AArrowSize == 0) AArrowSize = (R.Height() - 1) / 4 + 1;
    cx = AArrowSize;
    cy = 2 * AArrowSize - 1;
  }
  // MulDiv rounds a half up where plain division drops it. Side arrows need that to keep their
  // base centred on the tip row: with Top + Bottom = 10 and cy = 5, y0 is 3 and the middle of the
  // base is row 5, the tip's (Top + Bottom) / 2.
  const int x0 = (R.Left + R.Right - cx) / 2, y0 = MulDiv(R.Top + R.Bottom - cy, 1, 2);
  switch (AArrowDirection) {
  case adUp:
    P = {TPoint{x0, y0 + cy - 1}, TPoint{(R.Left + R.Right - 1) / 2, y0}, TPoint{x0 + cx - 1, y0 + cy - 1}};
    break;
  case adDown:
    P = {TPoint{x0 + cx - 1, y0}, TPoint{(R.Left + R.Right - 1) / 2, y0 + cy - 1}, TPoint{x0, y0}};
    break;
  case adLeft:
    P = {TPoint{x0 + cx - 1, y0 + cy - 1}, TPoint{x0, (R.Top + R.Bottom) / 2}, TPoint{x0 + cx - 1, y0}};
    break;
  case adRight:
    P = {TPoint{x0, y0}, TPoint{x0 + cx - 1, (R.Top + R.Bottom) / 2}, TPoint{x0, y0 + cy - 1}};
    break;
  }
}

void TkxCustomLookAndFeelPainter::DrawArrow(TkxCanvas* ACanvas, const TRect& R,
                                            TkxArrowDirection AArrowDirection, TColor AColor) {
  TkxArrowPoints points;
  // Squares the area first, so the arrow keeps its size when R is long in one direction. The
  // background is left as it is.
  CalculateArrowPoints(R, points, AArrowDirection, true);
  fill_triangle(ACanvas, points, AColor);
}

void TkxCustomLookAndFeelPainter::DrawArrow(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState,
                                            TkxArrowDirection AArrowDirection, bool ADrawBorder) {
  TkxArrowPoints points;
  CalculateArrowPoints(R, points, AArrowDirection, false);
  // The face is painted in both branches, since DrawArrowBorder fills R itself before it draws the
  // border. The arrow has to follow, or the fill would cover it.
  if (ADrawBorder)
    DrawArrowBorder(ACanvas, R, AState);
  else
    ACanvas->FillRect(R, ButtonColor(AState));
  fill_triangle(ACanvas, points, ButtonSymbolColor(AState));
}

void TkxCustomLookAndFeelPainter::DrawArrowBorder(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  ACanvas->FillRect(R, ButtonColor(AState));
  DrawButtonBorder(ACanvas, R, AState);
}

// Draws two chevrons pointing left, each built from short horizontal runs that step one pixel
// right per row away from the middle row y. With R 17 x 17 and a line width of 2, n is 4, the
// total width 9, and the chevrons start at x = 4 and x = 8. If the shorter side is under 5 pixels,
// n is 0 and nothing is drawn.
void TkxCustomLookAndFeelPainter::DrawCollapseArrow(TkxCanvas* ACanvas, const TRect& R, TColor AColor,
                                                    int ALineWidth) {
  const int n = (std::min(R.Width(), R.Height()) - 1) / 4;
  const int width = n + 3 * ALineWidth - 1;
  const int left = (R.Left + R.Right - width) / 2, y = (R.Top + R.Bottom) / 2;
  for (int x : {left, left + 2 * ALineWidth})
    for (int i = 0; i < n; ++i) {
      ACanvas->FillRect({x + i, y - i, x + i + ALineWidth, y - i + 1}, AColor);
      ACanvas->FillRect({x + i, y + i, x + i + ALineWidth, y + i + 1}, AColor);
    }
}

void TkxCustomLookAndFeelPainter::DrawScrollBarArrow(TkxCanvas* ACanvas, TRect R, TkxButtonState AState,
                                                     TkxArrowDirection AArrowDirection) {
  // The shift must come before the points are calculated, because they are taken from the moved R.
  if (AState == kxbsPressed) R.Offset(ButtonTextShift(), ButtonTextShift());
  TkxArrowPoints points;
  CalculateArrowPoints(R, points, AArrowDirection, true);
  if (AState == kxbsDisabled) {
    // Embossed: the highlight one pixel down and right, the shadow in place.
    fill_triangle(ACanvas, points, clBtnHighlight, 1, 1);
    // Drawn second so that it covers the highlight where the triangles overlap, leaving a light
    // rim at the lower right.
    fill_triangle(ACanvas, points, clBtnShadow);
  } else {
    fill_triangle(ACanvas, points, ButtonSymbolColor(AState));
  }
}

int TkxCustomLookAndFeelPainter::BorderSize() { return 0; }
// Tied to the border size, so it is 0 here and DrawSeparator works with an empty band.
int TkxCustomLookAndFeelPainter::SeparatorSize() { return BorderSize(); }
void TkxCustomLookAndFeelPainter::DrawBorder(TkxCanvas*, const TRect&) {}

// AColor and AWidth matter for the single and thick styles, which are drawn alike. Flat and 3D use
// system colours instead, pass ABorders to DrawEdge and add a second ring one pixel further in.
// Other styles draw nothing.
void TkxCustomLookAndFeelPainter::DrawContainerBorder(TkxCanvas* ACanvas, const TRect& R,
                                                      TkxContainerBorderStyle AStyle, int AWidth,
                                                      TColor AColor, TkxBorders ABorders) {
  TRect inner = R;
  inner.Inflate(-1, -1);
  switch (AStyle) {
  case cbsSingle:
  case cbsThick:
    ACanvas->FrameRect(R, AColor, AWidth);
    break;
  case cbsFlat:
    ACanvas->DrawEdge(R, true, true, ABorders);
    ACanvas->FrameRect(inner, clBtnFace);
    break;
  case cbs3D:
    ACanvas->DrawEdge(R, true, true, ABorders);
    ACanvas->DrawComplexFrame(inner, cl3DDkShadow, cl3DLight, ABorders);
    break;
  default:
    break;
  }
}

// Two overlapping bands one pixel apart give an etched line. For R from (10, 0) to (12, 20), the
// shadow takes column 10, rows 0 to 18, and the highlight column 11, rows 1 to 19.
void TkxCustomLookAndFeelPainter::DoDrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool) {
  TRect band{R.Left, R.Top, R.Right - 1, R.Bottom - 1};
  ACanvas->FillRect(band, clBtnShadow);
  band.Offset(1, 1);
  ACanvas->FillRect(band, clBtnHighlight);
}

TRect TkxCustomLookAndFeelPainter::SeparatorBandBounds(const TRect& R, int ASize, bool AIsVertical) {
  TRect result = R;
  if (AIsVertical) {
    // The shift rounds down for negative sums too, where division would round towards zero: -3 >>
    // 1 is -2 but -3 / 2 is -1. The band thus keeps its place relative to R when R lies at
    // negative coordinates.
    result.Left = ((R.Left + R.Right) >> 1) - ASize / 2;
    result.Right = result.Left + ASize;
  } else {
    result.Top = ((R.Top + R.Bottom) >> 1) - ASize / 2;
    result.Bottom = result.Top + ASize;
  }
  return result;
}

void TkxCustomLookAndFeelPainter::DrawSeparator(TkxCanvas* ACanvas, const TRect& R, bool AIsVertical) {
  DoDrawSeparator(ACanvas, SeparatorBandBounds(R, SeparatorSize(), AIsVertical), AIsVertical);
}

int TkxCustomLookAndFeelPainter::ButtonBorderSize(TkxButtonState) { return 0; }
TColor TkxCustomLookAndFeelPainter::ButtonColor(TkxButtonState) { return clBtnFace; }

TRect TkxCustomLookAndFeelPainter::ButtonFocusRect(TkxCanvas*, const TRect& R) {
  TRect result = R;
  result.Inflate(-4, -4);
  // A side of 8 pixels or less has nothing left after the inset, so the whole of R is returned.
  return result.IsEmpty() ? R : result;
}

int TkxCustomLookAndFeelPainter::ButtonTextOffset() { return 0; }
int TkxCustomLookAndFeelPainter::ButtonTextShift() { return 0; }

// The disabled colour wins over a colour passed in; otherwise clDefault stands for the button text
// colour.
TColor TkxCustomLookAndFeelPainter::ButtonSymbolColor(TkxButtonState AState, TColor ADefaultColor) {
  if (AState == kxbsDisabled) return clBtnShadow;
  return ADefaultColor == clDefault ? clBtnText : ADefaultColor;
}

TkxButtonState TkxCustomLookAndFeelPainter::ButtonSymbolState(TkxButtonState AState) { return AState; }

void TkxCustomLookAndFeelPainter::DrawButton(TkxCanvas* ACanvas, const TRect& R, const String& ACaption,
                                             TkxButtonState AState, bool ADrawBorder, TColor AColor,
                                             TColor ATextColor, bool AWordWrap, bool) {
  TRect r = R;
  if (ADrawBorder) {
    DrawButtonBorder(ACanvas, r, AState);
    const int border = ButtonBorderSize(AState);
    r.Inflate(-border, -border);
  }
  // The face is filled before the caption is tested, so an empty caption still gives a complete
  // blank button. The expand buttons below rely on this.
  ACanvas->FillRect(r, AColor == clDefault ? ButtonColor(AState) : AColor);
  if (ACaption.empty()) return;
  ACanvas->GetFont()->SetColor(ATextColor == clDefault ? ButtonSymbolColor(AState) : ATextColor);
  // The text area is given an even height, then areas under 18 rows gain one row at the top, which
  // nudges the centred text upwards. Rows 0 to 17 become 0 to 16, then -1 to 16.
  r.Bottom -= r.Height() & 1;
  if (r.Height() < 18) --r.Top;
  if (AState == kxbsPressed) r.Offset(ButtonTextShift(), ButtonTextShift());
  // A clear brush keeps the text from painting a background over the face. It is set back to solid
  // afterwards, whatever it was before; DrawCheck, for one, skips its fill when the brush is not
  // solid.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->DrawTexT(ACaption, r,
                    kxAlignHCenter | kxAlignVCenter | kxShowPrefix | (AWordWrap ? kxWordBreak : kxSingleLine),
                    AState != kxbsDisabled);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TkxCustomLookAndFeelPainter::DrawButtonBorder(TkxCanvas*, const TRect&, TkxButtonState) {}

void TkxCustomLookAndFeelPainter::DrawButtonCross(TkxCanvas* ACanvas, const TRect& R, TColor AColor,
                                                  TkxButtonState AState) {
  int s = FilterCloseButtonSize().X / 2;
  // An odd size gives the two diagonals a common centre pixel: a close button 16 wide yields 8,
  // cut to 7.
  if (s % 2 == 0) --s;
  int x = (R.Left + R.Right - s) / 2, y = (R.Top + R.Bottom - s) / 2;
  if (AState == kxbsPressed) ++x, ++y;
  ACanvas->GetPen()->SetColor(AColor);
  // Each diagonal is drawn twice, one column apart, for a thickness of two. LineTo leaves out its
  // end point, so the ends at y + s and y - 1 keep the strokes within rows y to y + s - 1.
  for (int dx : {0, 1}) {
    ACanvas->MoveTo(x + dx, y);
    ACanvas->LineTo(x + dx + s, y + s);
    ACanvas->MoveTo(x + dx, y + s - 1);
    ACanvas->LineTo(x + dx + s, y - 1);
  }
}

void TkxCustomLookAndFeelPainter::DrawExpandButton(TkxCanvas*, const TRect&, bool, TColor) {}

void TkxCustomLookAndFeelPainter::DrawExpandButtonEx(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxButtonState AState, bool AExpanded,
                                                     TkxRotationAngle ARotationAngle) {
  DrawButton(ACanvas, R, String(), AState);
  const bool quarter = ARotationAngle == raPlus90 || ARotationAngle == raMinus90;
  // For a quarter turn the sides are swapped, so that the rotated glyph fits R: a 20 x 12 button
  // starts from a 12 x 20 bitmap.
  TkxBitmap glyph(quarter ? R.Height() : R.Width(), quarter ? R.Width() : R.Height());
  const TRect bounds = glyph.GetClientRect();
  glyph.GetkxCanvas()->FillRect(bounds, ButtonColor(AState));
  draw_double_chevron(glyph.GetkxCanvas(), bounds, AExpanded, ButtonSymbolColor(AState));
  ACanvas->RotateBitmap(&glyph, ARotationAngle);
  // The glyph's own transparent colour, the button's face, lets the border through.
  kxDrawGlyphOrImage(ACanvas->GetHandle(), R, R, &glyph, nullptr, -1, idmNormal, false, nullptr, clNone);
}

bool TkxCustomLookAndFeelPainter::DrawExpandButtonFirst() { return true; }

// The upright counterpart of DrawExpandButtonEx: with no rotation, the chevrons go straight onto
// the canvas.
void TkxCustomLookAndFeelPainter::DrawGroupExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TkxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState);
  draw_double_chevron(ACanvas, R, AExpanded, ButtonSymbolColor(AState));
}

void TkxCustomLookAndFeelPainter::DrawSmallExpandButton(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                        TColor ABorderColor, TColor AColor) {
  ACanvas->FrameRect(R, ABorderColor);
  // With clDefault the inside is not painted, and whatever is already there shows behind the sign.
  if (AColor != clDefault) {
    TRect inner = R;
    inner.Inflate(-1, -1);
    ACanvas->FillRect(inner, AColor);
  }
  DrawExpandButtonSign(ACanvas, R, AExpanded, clBtnText);
}

void TkxCustomLookAndFeelPainter::DrawExpandButtonSign(TkxCanvas* ACanvas, const TRect& R, bool AExpanded,
                                                       TColor AColor) {
  // The arm length comes from the width alone, so R should be square. For 9 x 9, half is 2 and the
  // bar covers columns 2 to 6, one pixel clear of the frame on both sides. The upright stroke that
  // makes a plus is added when collapsed.
  const int cx = (R.Left + R.Right) / 2, cy = (R.Top + R.Bottom) / 2, half = (R.Width() - 4) / 2;
  if (half < 0) return;
  ACanvas->FillRect({cx - half, cy, cx + half + 1, cy + 1}, AColor);
  if (!AExpanded) ACanvas->FillRect({cx, cy - half, cx + 1, cy + half + 1}, AColor);
}

int TkxCustomLookAndFeelPainter::ExpandButtonSize() { return 0; }
// An odd size lets the 7 x 9 chevrons sit exactly in the middle, with 4 pixels at each side and 3
// above and below.
int TkxCustomLookAndFeelPainter::GroupExpandButtonSize() { return 15; }
bool TkxCustomLookAndFeelPainter::IsButtonHotTrack() { return false; }
bool TkxCustomLookAndFeelPainter::IsPointOverGroupExpandButton(const TRect& R, const TPoint& P) {
  return R.Contains(P);
}
int TkxCustomLookAndFeelPainter::SmallExpandButtonSize() { return 9; }
