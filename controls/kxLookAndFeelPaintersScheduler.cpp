// The painter base's scheduler and calendar elements, editor-button hooks and container border
// widths, the analogue clock, zoom buttons, the date navigator's header, the data navigator's
// buttons and the progress bar.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/kxLookAndFeelPainters.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Centres a box of the given size in R. If the box is larger than R it sticks out on both sides.
// In {0, 0, 20, 21} a 7 x 7 box becomes {6, 7, 13, 14}.
TRect centered(const TRect& R, int AWidth, int AHeight) {
  const int left = (R.Left + R.Right - AWidth) / 2, top = (R.Top + R.Bottom - AHeight) / 2;
  return {left, top, left + AWidth, top + AHeight};
}

// Rounding to the nearest pixel, rather than cutting off the fraction, keeps the clock's marks and
// hands from being drawn towards zero.
TPoint rounded(double X, double Y) { return {LONG(Round(X)), LONG(Round(Y))}; }

// White text on black, xored onto the canvas: the inverse of whatever lies under it.
void draw_inverted_text(TkxCanvas* ACanvas, bool AVertical, const String& AText, const TRect& ATextRect) {
  // An empty rectangle leaves nothing to invert, and it would ask for a bitmap without pixels.
  if (ATextRect.IsEmpty()) return;
  TkxBitmap mask(ATextRect, pf32bit);
  TkxCanvas* canvas = mask.GetkxCanvas();
  // Xor with black changes nothing and xor with white flips the pixel, so only the letters affect
  // the canvas.
  canvas->FillRect(mask.GetClientRect(), clBlack);
  // The font is chosen first, so that the angle and the white colour below apply to it.
  canvas->SetFont(ACanvas->GetFont());
  if (AVertical) canvas->SetFontAngle(270);
  canvas->GetFont()->SetColor(clWhite);
  canvas->GetBrush()->SetStyle(bsClear);
  // At 270 degrees the text runs downwards and its line height extends to the left of the starting
  // point, so vertical text starts at the right edge.
  canvas->TextOut(AVertical ? mask.GetWidth() : 0, 0, AText);
  // The mask has its own origin at (0, 0), while ATextRect gives the place on the target canvas.
  kxBlitRect(ACanvas->GetHandle(), mask.GetCanvas()->GetHandle(), ATextRect, {0, 0}, SRCINVERT);
}

} // namespace

// --- scheduler -----------------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::CalculateSchedulerNavigationButtonRects(bool AIsNextButton, bool ACollapsed,
                                                                          const TSize& APrevButtonTextSize,
                                                                          const TSize& ANextButtonTextSize,
                                                                          TRect& ABounds, TRect& ATextRect,
                                                                          TRect& AArrowRect) {
  TRect borders;
  TSize arrowSize;
  bool hasTextArea = false;
  // Fills in all three locals; which side has no border depends on the direction of the button.
  SchedulerNavigationButtonSizes(AIsNextButton, borders, arrowSize, hasTextArea);
  // The arrow gets a zone three times its own height: 21 pixels for the base size of 7.
  const int a = 3 * arrowSize.cy;
  if (ACollapsed || !hasTextArea) {
    ATextRect = {};
    // Without text the button shrinks to the arrow zone plus its borders, with the base sizes 21 +
    // 6 + 6 = 33.
    const int height = a + borders.Top + borders.Bottom;
    // Centres the smaller button on the old bounds, so Top has to be worked out while Bottom still
    // holds its old value. Bounds from 0 to 100 become 33 to 66.
    ABounds.Top = (ABounds.Top + ABounds.Bottom - height) / 2;
    ABounds.Bottom = ABounds.Top + height;
    AArrowRect = centered(ABounds, arrowSize.cx, arrowSize.cy);
    return;
  }
  const TRect inner{ABounds.Left + borders.Left, ABounds.Top + borders.Top, ABounds.Right - borders.Right,
                    ABounds.Bottom - borders.Bottom};
  // The arrow sits in the middle of the top zone. For bounds from 0 to 100 the inner area runs
  // from 6 to 94, the zone from 6 to 27 and the arrow from 13 to 20.
  AArrowRect = centered({inner.Left, inner.Top, inner.Right, inner.Top + a}, arrowSize.cx, arrowSize.cy);
  // The text starts five pixels below the arrow zone and stops two arrow heights above the inner
  // bottom. In the same example that is 32 to 80, or 48 pixels.
  ATextRect = {inner.Left, inner.Top + a + 5, inner.Right, inner.Bottom - 2 * arrowSize.cy};
  // The text runs upwards: the longer caption decides the height it needs.
  const int need =
      std::max(APrevButtonTextSize.cx, ANextButtonTextSize.cx) + ATextRect.Top - ATextRect.Bottom;
  // need is the caption length missing from the text area. Taking the longer of both captions
  // gives the previous and next buttons the same height when they start from the same bounds. A
  // caption of 60 in an area of 48 gives 12.
  if (need >= 1) {
    // Everything grows by need at both ends, so the text area gains twice the shortfall. With 12
    // the text runs from 20 to 92 and the bounds from -12 to 112. The arrow moves up with the top
    // edge and keeps its distance from it.
    AArrowRect.Offset(0, -need);
    ATextRect.Inflate(0, need);
    ABounds.Inflate(0, need);
  }
}

void TkxCustomLookAndFeelPainter::DrawMonthHeader(TkxCanvas* ACanvas, const TRect& ABounds,
                                                  const String& AText, TkxNeighbors ANeighbors,
                                                  const TkxViewParams& AViewParams,
                                                  TkxArrowDirections AArrows, int,
                                                  const TkxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeader(ACanvas, ABounds, ABounds, ANeighbors, HeaderBorders(ANeighbors), kxbsNormal, taCenter, vaCenter,
             false, false, AText, AViewParams.Font, AViewParams.TextColor, AViewParams.Color,
             AOnDrawBackground);
  // The arrows go on after the header, which would otherwise paint over them.
  DrawMonthHeaderArrows(ACanvas, ABounds, AArrows, clWindowText);
}

void TkxCustomLookAndFeelPainter::DrawMonthHeaderArrows(TkxCanvas* ACanvas, const TRect& ABounds,
                                                        TkxArrowDirections AArrows, TColor AColor) {
  // Each arrow gets a square as wide as the header is high, at its own end of the header.
  const int side = ABounds.Height();
  if (AArrows.Contains(adLeft))
    DrawArrow(ACanvas, {ABounds.Left, ABounds.Top, ABounds.Left + side, ABounds.Bottom}, adLeft, AColor);
  if (AArrows.Contains(adRight))
    DrawArrow(ACanvas, {ABounds.Right - side, ABounds.Top, ABounds.Right, ABounds.Bottom}, adRight, AColor);
}

void TkxCustomLookAndFeelPainter::DrawSchedulerBorder(TkxCanvas* ACanvas, const TRect& R) {
  DrawBorder(ACanvas, R);
}

void TkxCustomLookAndFeelPainter::DrawSchedulerEventProgress(TkxCanvas* ACanvas, const TRect& ABounds,
                                                             const TRect& AProgress,
                                                             const TkxViewParams& AViewParams,
                                                             bool ATransparent) {
  if (ATransparent)
    ACanvas->FrameRect(ABounds, clGray);
  else
    ACanvas->FillRect(ABounds, AViewParams, kxBordersAll, clGray);
  // The progress part is filled last and in both modes; ATransparent affects only the bar behind
  // it.
  ACanvas->FillRect(AProgress, clNavy);
}

void TkxCustomLookAndFeelPainter::DrawSchedulerGroup(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  // A bar with a point hanging down at each end. The slopes run at 45 degrees because h is used
  // both across and down. For {0, 0, 40, 14} top is 2, bottom 12 and h 5, so the bar's lower edge
  // is at 7 and the points reach (0, 12) and (39, 12).
  const int top = R.Top + 2, bottom = R.Bottom - 2, h = (bottom - top) / 2;
  // Only the brush is set; the outline takes the pen the canvas already has.
  ACanvas->GetBrush()->SetColor(AColor);
  ACanvas->Polygon({{R.Left, top},
                    {R.Right - 1, top},
                    {R.Right - 1, bottom},
                    {R.Right - 1 - h, bottom - h},
                    {R.Left + h, bottom - h},
                    {R.Left, bottom}});
}

void TkxCustomLookAndFeelPainter::DrawSchedulerMilestone(TkxCanvas* ACanvas, const TRect& R) {
  int a = std::min(R.Width(), R.Height());
  // Clearing the low bit makes the halving round down for negative sums as well, so the diamond
  // doesn't shift by a pixel when it is scrolled past zero.
  const int x0 = ((R.Left + R.Right - a) & ~1) / 2, y0 = ((R.Top + R.Bottom - a) & ~1) / 2;
  // An even size gives four equal halves. {0, 0, 11, 15} starts with a = 11, which places the
  // corner at (0, 2); with a cut to 10 the points are (0, 7), (5, 2), (10, 7) and (5, 12).
  a -= a & 1;
  ACanvas->GetBrush()->SetColor(clGray);
  ACanvas->Polygon({{x0, y0 + a / 2}, {x0 + a / 2, y0}, {x0 + a, y0 + a / 2}, {x0 + a / 2, y0 + a}});
}

void TkxCustomLookAndFeelPainter::DrawSchedulerNavigationButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                                bool AIsNextButton, TkxButtonState AState,
                                                                const String& AText, const TRect& ATextRect,
                                                                const TRect& AArrowRect) {
  DrawSchedulerNavigationButtonBody(ACanvas, ARect, AArrowRect, AIsNextButton, AState);
  // The first colour query is a test: clNone as the answer means that no caption is drawn. The
  // empty rectangle is what the size calculation returns for a collapsed button.
  if (ATextRect.IsEmpty() || SchedulerNavigationButtonTextColor(AIsNextButton, AState, clDefault) == clNone)
    return;
  // The caption is turned by 90 degrees, which is why the calculation compares its width with the
  // height of the text area. The colour is asked for again, now with the canvas font's colour as
  // the fallback.
  kxDrawTextRotated(ACanvas, AText, ATextRect, raPlus90,
                    SchedulerNavigationButtonTextColor(AIsNextButton, AState, ACanvas->GetFont()->GetColor()),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Two runs of 2 x 1 bars meeting in the middle: an arrow head against a one-pixel bar.
void TkxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonArrow(TkxCanvas* ACanvas, const TRect& ARect,
                                                                     bool AIsNextButton, TColor AColor) {
  // Rounding up lets both runs reach the middle row of an odd height. A height of 7 gives n = 4:
  // the upper run covers rows 0 to 3, the lower one 6 back to 3.
  const int n = (ARect.Height() + 1) / 2, step = AIsNextButton ? 1 : -1;
  // The runs start on the side away from the tip and are two pixels wide, so the previous button
  // begins at Right - 2 and steps left.
  const int x = AIsNextButton ? ARect.Left : ARect.Right - 2;
  TRect upper{x, ARect.Top, x + 2, ARect.Top + 1}, lower{x, ARect.Bottom - 1, x + 2, ARect.Bottom};
  for (int i = 0; i < n; ++i) {
    ACanvas->FillRect(upper, AColor);
    ACanvas->FillRect(lower, AColor);
    upper.Offset(step, 1);
    lower.Offset(step, -1);
  }
  // The bar stands on the side the arrow points to. In {0, 0, 7, 7} the next arrow's tip covers
  // columns 3 and 4 and the bar column 6.
  if (AIsNextButton)
    ACanvas->FillRect({ARect.Right - 1, ARect.Top, ARect.Right, ARect.Bottom}, AColor);
  else
    ACanvas->FillRect({ARect.Left, ARect.Top, ARect.Left + 1, ARect.Bottom}, AColor);
}

void TkxCustomLookAndFeelPainter::DrawSchedulerNavigationButtonBody(TkxCanvas* ACanvas, const TRect& ARect,
                                                                    const TRect& AArrowRect,
                                                                    bool AIsNextButton,
                                                                    TkxButtonState AState) {
  ACanvas->FillRect(ARect, clBtnFace);
  // The next button has no right side and the previous one no left side, which matches the zero
  // border in SchedulerNavigationButtonSizes. Both must change together.
  const TkxBorders sides =
      AIsNextButton ? TkxBorders{bLeft, bTop, bBottom} : TkxBorders{bTop, bRight, bBottom};
  ACanvas->FrameRect(ARect, clBtnShadow, 1, sides);
  // Steps in by one pixel on the framed sides and stays flush on the open side, so the inner frame
  // lines up with the outer one.
  TRect inner{ARect.Left + (AIsNextButton ? 1 : 0), ARect.Top + 1, ARect.Right - (AIsNextButton ? 0 : 1),
              ARect.Bottom - 1};
  // Pressing puts the shadow colour where the highlight was, which makes the button look sunk.
  if (AState == kxbsPressed)
    ACanvas->DrawComplexFrame(inner, clBtnShadow, clBtnHighlight, sides);
  else
    ACanvas->DrawComplexFrame(inner, clBtnHighlight, clBtnFace, sides);
  DrawSchedulerNavigationButtonArrow(ACanvas, AArrowRect, AIsNextButton, ButtonSymbolColor(AState));
}

void TkxCustomLookAndFeelPainter::DrawSchedulerNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                               TkxButtonState AState) {
  DrawButton(ACanvas, R, String(), AState);
}

void TkxCustomLookAndFeelPainter::DrawSchedulerSplitterBorder(TkxCanvas*, const TRect&, const TkxViewParams&,
                                                              bool) {}
TRect TkxCustomLookAndFeelPainter::SchedulerEventProgressOffsets() { return {2, 2, 2, 2}; }

TColor TkxCustomLookAndFeelPainter::SchedulerNavigationButtonTextColor(bool, TkxButtonState AState,
                                                                       TColor ADefaultColor) {
  return ButtonSymbolColor(AState, ADefaultColor);
}

void TkxCustomLookAndFeelPainter::SchedulerNavigationButtonSizes(bool AIsNextButton, TRect& ABorders,
                                                                 TSize& AArrowSize, bool& AHasTextArea) {
  // The zero is on the open side, the right for next and the left for previous, where the button
  // body draws no frame.
  ABorders = AIsNextButton ? TRect{2, 6, 0, 6} : TRect{0, 6, 2, 6};
  AArrowSize = {7, 7};
  AHasTextArea = true;
}

// --- editor buttons and containers ---------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawEditorButton(TkxCanvas*, const TRect&, TkxEditBtnKind, TkxButtonState,
                                                   TkxEditBtnPosition) {}
int TkxCustomLookAndFeelPainter::EditButtonTextOffset() { return 0; }
TSize TkxCustomLookAndFeelPainter::EditButtonSize() { return {0, 0}; }
TColor TkxCustomLookAndFeelPainter::EditButtonTextColor() { return clDefault; }
TColor TkxCustomLookAndFeelPainter::GetContainerBorderColor(bool) { return clBtnText; }

int TkxCustomLookAndFeelPainter::GetContainerBorderWidth(TkxContainerBorderStyle ABorderStyle) {
  // The style is used directly as an index, so the table's order has to follow the enumeration.
  return kxContainerBorderWidths[ABorderStyle];
}

// --- clock and zoom ------------------------------------------------------------------------------

TSize TkxCustomLookAndFeelPainter::ClockSize() { return {130, 130}; }

// Paints the hour marks, then the face around them, then the hands. Angles are counted from three
// o'clock and grow clockwise, because y runs downwards on the canvas.
void TkxCustomLookAndFeelPainter::DrawClock(TkxCanvas* ACanvas, const TRect& ARect, TDateTime ADateTime,
                                            TColor ABackgroundColor) {
  using std::numbers::pi;
  const int cx = (ARect.Left + ARect.Right) / 2, cy = (ARect.Top + ARect.Bottom) / 2;
  const double width = ARect.Width(), height = ARect.Height();
  // The hands' lengths are fractions of these radii. Two separate ones let the clock follow a
  // rectangle that isn't square.
  const double rx = width / 2 - 2, ry = height / 2 - 2;
  // The marks are clipped out while the face is filled; the caller's clip comes back afterwards.
  ACanvas->SaveClipRegion();
  try {
    // Steps of five give twelve marks. They are evenly spaced, so starting at three o'clock needs
    // no correction here.
    for (int i = 0; i < 60; i += 5) {
      const TPoint p = rounded(cx + (width * 0.5 - 2) * std::cos(2 * pi * i / 60),
                               cy + (height * 0.5 - 2) * std::sin(2 * pi * i / 60));
      const int x = p.X, y = p.Y;
      ACanvas->FillRect({x, y, x + 1, y + 1}, clTeal);
      // Lighter pixels on the left and top and darker ones on the right and bottom make each 3 x 3
      // mark look raised.
      for (TPoint light : {TPoint{x - 1, y + 1}, TPoint{x - 1, y}, TPoint{x - 1, y - 1}, TPoint{x, y - 1}})
        ACanvas->FillRect({light.X, light.Y, light.X + 1, light.Y + 1}, clAqua);
      for (TPoint dark : {TPoint{x, y + 1}, TPoint{x + 1, y + 1}, TPoint{x + 1, y}, TPoint{x + 1, y - 1}})
        ACanvas->FillRect({dark.X, dark.Y, dark.X + 1, dark.Y + 1}, clBtnText);
      // The mark stays excluded until the end, so the hands can't paint over it either.
      ACanvas->ExcludeClipRect({x - 1, y - 1, x + 2, y + 2});
    }
    ACanvas->FillRect(ARect, ABackgroundColor);

    int hour, minute, second, msec;
    DecodeTime(ADateTime, hour, minute, second, msec);
    ACanvas->GetBrush()->SetColor(clTeal);
    ACanvas->GetPen()->SetColor(clTeal);
    // Fills a four-cornered hand: the tip, a corner half the width to each side of the centre, and
    // a tail opposite the tip. ATail and ALength are fractions of the radii, while AWidth is in
    // pixels.
    auto hand = [&](double AWidth, double ATail, double ALength, double AAngle) {
      const double c = std::cos(AAngle), s = std::sin(AAngle), half = AWidth / 2;
      ACanvas->BeginPath();
      const TPoint tip = rounded(cx + ALength * rx * c, cy + ALength * ry * s);
      ACanvas->MoveTo(tip.X, tip.Y);
      for (TPoint p :
           {rounded(cx - half * s, cy + half * c), rounded(cx - ATail * rx * c, cy - ATail * ry * s),
            rounded(cx + half * s, cy - half * c), tip})
        ACanvas->LineTo(p.X, p.Y);
      ACanvas->EndPath();
      // FillPath uses the brush selected in the device context, so the teal brush has to be set
      // before the first hand is drawn.
      FillPath(ACanvas->GetHandle());
    };
    // Taking away 10800 seconds, or three hours, turns the zero point from twelve to three
    // o'clock. At 3:00 the angle is 0 and the hand points right; at 12:00 it is -pi/2 and points
    // up.
    hand(9, 0.15, 0.75, ((hour % 12) * 3600 + minute * 60 + second - 10800) * 2 * pi / 43200);
    // The same shift for the minute hand is 900 seconds, a quarter of an hour. Seconds count too,
    // so the hand creeps on between minutes.
    hand(7, 0.2, 0.85, (minute * 60 + second - 900) * 2 * pi / 3600);
    const double s = (second - 15) * 2 * pi / 60;
    // The second hand is a plain line drawn with the pen, and it comes last so that it lies over
    // the other two. The pen keeps clRed afterwards.
    ACanvas->GetPen()->SetColor(clRed);
    ACanvas->MoveTo(cx, cy);
    const TPoint end = rounded(cx + 0.9 * rx * std::cos(s), cy + 0.9 * ry * std::sin(s));
    ACanvas->LineTo(end.X, end.Y);
  } catch (...) {
    // Drawing can fail while the marks are still excluded, so the caller's clip region is restored
    // here as well.
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

TSize TkxCustomLookAndFeelPainter::GetZoomInButtonSize() { return {0, 0}; }
TSize TkxCustomLookAndFeelPainter::GetZoomOutButtonSize() { return {0, 0}; }
void TkxCustomLookAndFeelPainter::DrawZoomInButton(TkxCanvas*, const TRect&, TkxButtonState) {}
void TkxCustomLookAndFeelPainter::DrawZoomOutButton(TkxCanvas*, const TRect&, TkxButtonState) {}

// --- date navigator and data navigator -----------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawDateNavigatorDateHeader(TkxCanvas* ACanvas, TRect& R) {
  ACanvas->FillRect(R, DefaultDateNavigatorHeaderColor());
  ACanvas->DrawComplexFrame(R, clBtnHighlight, clBtnShadow);
  // Hands the caller the area inside the one-pixel frame, so what it draws next leaves the frame
  // alone.
  R.Inflate(-1, -1);
}

void TkxCustomLookAndFeelPainter::DrawNavigatorBorder(TkxCanvas*, const TRect&, bool) {}

void TkxCustomLookAndFeelPainter::DrawNavigatorButton(TkxCanvas* ACanvas, const TRect& R,
                                                      TkxButtonState AState, TColor) {
  // The glyph isn't part of this: the button is drawn with an empty caption, and
  // DrawNavigatorButtonGlyph adds the picture separately.
  DrawButton(ACanvas, R, String(), AState);
}

void TkxCustomLookAndFeelPainter::DrawNavigatorButtonGlyph(TkxCanvas* ACanvas, TCustomImageList* AImageList,
                                                           int AImageIndex, const TRect& AGlyphRect,
                                                           bool AEnabled, bool) {
  kxDrawGlyphOrImage(ACanvas->GetHandle(), AGlyphRect, AGlyphRect, nullptr, AImageList, AImageIndex,
                     AEnabled ? idmNormal : idmDisabled, false, nullptr, clNone);
}

bool TkxCustomLookAndFeelPainter::NavigatorBorderOverlap() { return false; }
int TkxCustomLookAndFeelPainter::NavigatorBorderSize() { return 0; }
TRect TkxCustomLookAndFeelPainter::NavigatorButtonGlyphPadding() { return {3, 4, 3, 4}; }
TSize TkxCustomLookAndFeelPainter::NavigatorButtonGlyphSize() { return {11, 11}; }
TPoint TkxCustomLookAndFeelPainter::NavigatorButtonPressedGlyphOffset() { return {1, 1}; }
// This is the glyph plus its padding: 3 + 11 + 3 = 17 across and 4 + 11 + 4 = 19 down. A change to
// either of those needs a change here.
TSize TkxCustomLookAndFeelPainter::NavigatorButtonMinSize() { return {17, 19}; }

// --- progress bar --------------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawProgressBarBorder(TkxCanvas*, const TRect&, bool) {}
void TkxCustomLookAndFeelPainter::DrawProgressBarChunk(TkxCanvas*, const TRect&, bool) {}

// Chooses among three ways: one colour for solid bars or text clear of the chunk, inverted pixels
// when the filled part has no colour of its own, and otherwise two passes in two colours split at
// the chunk's edge.
void TkxCustomLookAndFeelPainter::DrawProgressBarText(TkxCanvas* ACanvas, bool AVertical, bool ASolid,
                                                      const String& AText, const TRect& ATextRect,
                                                      const TRect&, const TRect& AProgressChunkRect,
                                                      TColor ATextColor) {
  // The saved state holds the DC's too, clip region included.
  ACanvas->SaveState();
  try {
    if (AVertical) ACanvas->SetFontAngle(270);
    // The caller's colour counts only for a solid bar and when it isn't clDefault; in the other
    // cases the painter's own colour is used.
    ACanvas->GetFont()->SetColor(ATextColor == clDefault || !ASolid ? ProgressBarTextColor() : ATextColor);
    ACanvas->GetBrush()->SetStyle(bsClear);
    // Vertical text is turned by 270 degrees and extends to the left of its origin, so it starts
    // at the right edge.
    const int x = AVertical ? ATextRect.Right : ATextRect.Left;
    auto output = [&] { ACanvas->TextOut(x, ATextRect.Top, AText); };
    TRect overlap;
    if (ASolid) {
      output();
    } else if (ProgressBarTextColorEx(true) == clDefault) {
      // This is the way the base painter goes for a bar that isn't solid, as its filled colour is
      // clDefault.
      draw_inverted_text(ACanvas, AVertical, AText, ATextRect);
    } else if (!IntersectRect(overlap, ATextRect, AProgressChunkRect)) {
      // The text doesn't touch the chunk, so the colour already set for the empty part is enough.
      output();
    } else {
      // The text in the empty part's colour everywhere, then in the filled part's colour over the
      // chunk, whose pixels were put back in between.
      TkxBitmap saved(overlap, pf32bit);
      // The pixels have to be copied before the first pass writes text over them.
      kxBlitRect(saved.GetCanvas()->GetHandle(), ACanvas->GetHandle(), saved.GetClientRect(),
                 overlap.TopLeft());
      ACanvas->GetFont()->SetColor(ProgressBarTextColorEx(false));
      output();
      // Without this the first pass's letters would still lie under the second pass, and their
      // smoothed edges would mix both colours.
      kxBlitRect(ACanvas->GetHandle(), saved.GetCanvas()->GetHandle(), overlap, {0, 0});
      // Limits the second pass to the chunk; the restored state lifts the limit again.
      ACanvas->IntersectClipRect(overlap);
      ACanvas->GetFont()->SetColor(ProgressBarTextColorEx(true));
      output();
    }
  } catch (...) {
    // Brings back the font angle, the colours and the clip region even when drawing fails halfway.
    ACanvas->RestoreState();
    throw;
  }
  ACanvas->RestoreState();
}

TRect TkxCustomLookAndFeelPainter::ProgressBarBorderSize(bool) { return {0, 0, 0, 0}; }
TColor TkxCustomLookAndFeelPainter::ProgressBarTextColor() { return ProgressBarTextColorEx(false); }
TColor TkxCustomLookAndFeelPainter::ProgressBarTextColorEx(bool AIsFilledArea) {
  // clDefault for the filled part is a signal, not a colour to draw with: DrawProgressBarText then
  // inverts the pixels under the text. Returning a real colour switches it to the two-pass
  // drawing.
  return AIsFilledArea ? clDefault : clWindowText;
}
