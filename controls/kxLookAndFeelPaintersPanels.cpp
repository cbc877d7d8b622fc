// The painter base's group boxes, panels, track bars, splitters, layout-control and scroll-box
// backgrounds, print-preview pages and calculator button colours.

#include "controls/kxLookAndFeelPainters.h"

// --- group box and panel -------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::DrawGroupBoxBackground(TkxCanvas*, const TRect&, const TRect&) {}
void TkxCustomLookAndFeelPainter::DrawGroupBoxCaption(TkxCanvas*, const TRect&, const TRect&,
                                                      TkxGroupBoxCaptionPosition) {}
void TkxCustomLookAndFeelPainter::DrawGroupBoxContent(TkxCanvas*, const TRect&, TkxGroupBoxCaptionPosition,
                                                      TkxBorders) {}

void TkxCustomLookAndFeelPainter::DrawGroupBoxExpandButton(TkxCanvas* ACanvas, const TRect& R,
                                                           TkxButtonState AState, bool AExpanded,
                                                           TkxRotationAngle ARotationAngle) {
  DrawExpandButtonEx(ACanvas, R, AState, AExpanded, ARotationAngle);
}

void TkxCustomLookAndFeelPainter::DrawGroupBoxFrame(TkxCanvas*, const TRect&, bool,
                                                    TkxGroupBoxCaptionPosition, TkxBorders) {}
// The four fields are widths per side, not a position. Zero on each side means the frame takes no
// room, which fits the empty DrawGroupBoxFrame above.
TRect TkxCustomLookAndFeelPainter::GroupBoxBorderSize(bool, TkxGroupBoxCaptionPosition) {
  return {0, 0, 0, 0};
}
int TkxCustomLookAndFeelPainter::GroupBoxCaptionTailSize(TkxGroupBoxCaptionPosition) { return 0; }

TColor TkxCustomLookAndFeelPainter::GroupBoxTextColor(bool AEnabled, TkxGroupBoxCaptionPosition) {
  return AEnabled ? clWindowText : clBtnShadow;
}

bool TkxCustomLookAndFeelPainter::IsGroupBoxTransparent(bool, TkxGroupBoxCaptionPosition) { return false; }

TRect TkxCustomLookAndFeelPainter::GroupBoxOpaqueContentRect(const TRect&, TkxGroupBoxCaptionPosition, TkxBorders) {
  return TRect();
}

DWORD TkxCustomLookAndFeelPainter::GroupBoxContentFill(const TRect&, TkxGroupBoxCaptionPosition, TkxBorders,
                                                       const TRect&) {
  return 0;
}

// The group box background hook gets ABounds twice, as both of its rectangles; the control and the
// two colours are ignored. The base hook is empty, so with it the pixels under the panel stay as
// they were.
void TkxCustomLookAndFeelPainter::DrawPanelBackground(TkxCanvas* ACanvas, TWinControl*, const TRect& ABounds,
                                                      TColor, TColor) {
  DrawGroupBoxBackground(ACanvas, ABounds, ABounds);
}

void TkxCustomLookAndFeelPainter::DrawPanelBorders(TkxCanvas*, const TRect&) {}

// The caption goes through the group box hook with an empty second rectangle, so an implementation
// of that hook has to cope with an empty one.
void TkxCustomLookAndFeelPainter::DrawPanelCaption(TkxCanvas* ACanvas, const TRect& ACaptionRect,
                                                   TkxGroupBoxCaptionPosition ACaptionPosition) {
  DrawGroupBoxCaption(ACanvas, ACaptionRect, TRect(), ACaptionPosition);
}

void TkxCustomLookAndFeelPainter::DrawPanelContent(TkxCanvas* ACanvas, const TRect& ABorderRect, bool) {
  ACanvas->FillRect(ABorderRect, clBtnFace);
}

TRect TkxCustomLookAndFeelPainter::PanelBorderSize() { return {0, 0, 0, 0}; }
// A panel has no disabled colour here: it asks for the enabled group box colour, which in the base
// is clWindowText.
TColor TkxCustomLookAndFeelPainter::PanelTextColor() { return GroupBoxTextColor(true, kxgpTop); }

// --- track bar -----------------------------------------------------------------------------------

void TkxCustomLookAndFeelPainter::CorrectThumbRect(TkxCanvas*, TRect& ARect, bool, TkxTrackBarTicksAlign) {
  // Changes the caller's rectangle in place, so a second call would grow it again: {10, 10, 20,
  // 30} becomes {10, 10, 21, 31}.
  ++ARect.Right;
  ++ARect.Bottom;
}

void TkxCustomLookAndFeelPainter::DrawTrackBarTrack(TkxCanvas* ACanvas, const TRect& ARect, const TRect&,
                                                    bool, bool, bool, TColor ATrackColor) {
  // The fill comes first so that whatever the bounds hook draws lies on top of it.
  ACanvas->FillRect(ARect, ATrackColor);
  DrawTrackBarTrackBounds(ACanvas, ARect);
}

void TkxCustomLookAndFeelPainter::DrawTrackBarTrackBounds(TkxCanvas*, const TRect&) {}

// Draws a plain rectangle for ticks on both sides, otherwise a five-cornered body with a point.
// Each pointed case prepares a fill polygon and three open border lines; the body is painted here
// and the lines are handed to a hook that is empty in the base.
void TkxCustomLookAndFeelPainter::DrawTrackBarThumb(TkxCanvas* ACanvas, const TRect& ARect, TkxButtonState,
                                                    bool AHorizontal, TkxTrackBarTicksAlign ATicks,
                                                    TColor AThumbColor) {
  // Polygon paints with the current pen and brush, so both take the thumb colour; otherwise the
  // body would get an outline in a colour left over from earlier drawing. Neither is put back
  // afterwards.
  ACanvas->GetPen()->SetColor(AThumbColor);
  ACanvas->GetBrush()->SetColor(AThumbColor);
  if (ATicks == tbtaBoth) {
    ACanvas->FillRect(ARect, AThumbColor);
    DrawTrackBarThumbBorderBoth(ACanvas, ARect);
    return;
  }
  const int L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  TPointArray light, shadow, dark, fill;
  if (ATicks == tbtaDown && AHorizontal) {
    // Points down. The slope drops by half the width, so it runs at 45 degrees: {0, 0, 10, 20}
    // gives h 5, B1 15 and L1 5, with the light line ending at the tip (5, 20) and the fill
    // reaching (5, 19).
    const int h = (R - L) / 2, B1 = B - h, L1 = L + h;
    light = {{R, T}, {L, T}, {L, B1}, {L1, B}};
    shadow = {{L1, B - 1}, {R - 1, B1}, {R - 1, T}};
    dark = {{L1, B}, {R, B1}, {R, T}};
    fill = {{R - 1, T + 1}, {L + 1, T + 1}, {L + 1, B1}, {L1, B - 1}, {R - 1, B1}};
  } else if (ATicks == tbtaDown) {
    // The same shape turned to point right, with half the height as the slope: {0, 0, 20, 10}
    // gives R1 15, T1 5 and the tip at (20, 5).
    const int h = (B - T) / 2, R1 = R - h, T1 = T + h;
    light = {{L, B}, {L, T}, {R1, T}, {R, T1}};
    shadow = {{R - 1, T1}, {R1, B - 1}, {L, B - 1}};
    dark = {{R, T1}, {R1, B}, {L, B}};
    fill = {{L + 1, B - 1}, {L + 1, T + 1}, {R1, T + 1}, {R - 1, T1}, {R1, B - 1}};
  } else if (AHorizontal) {
    // Points up. {0, 0, 10, 20} gives T1 4 and L1 5. The light and dark lines meet at (5, -1), one
    // pixel above the rectangle, while the fill stops at (5, 0).
    const int w = R - L, T1 = T + w / 2 - 1, L1 = L + w / 2;
    light = {{L, B - 1}, {L, T1}, {L1, T - 1}};
    shadow = {{L1, T}, {R - 1, T1}, {R - 1, B - 2}, {L, B - 2}};
    dark = {{L1, T - 1}, {R, T1}, {R, B - 1}, {L, B - 1}};
    fill = {{R - 1, B - 2}, {L + 1, B - 2}, {L + 1, T1}, {L1, T}, {R - 1, T1}};
  } else {
    // Points left, with the border tip one pixel outside the rectangle: {0, 0, 20, 10} gives L1 4,
    // T1 5, a border tip at (-1, 5) and a fill tip at (0, 5).
    const int h = B - T, L1 = L + h / 2 - 1, T1 = T + h / 2;
    light = {{R - 1, T}, {L1, T}, {L - 1, T1}};
    shadow = {{L, T1}, {L1, B - 1}, {R - 2, B - 1}, {R - 2, T}};
    dark = {{L - 1, T1}, {L1, B}, {R - 1, B}, {R - 1, T}};
    fill = {{R - 2, B - 1}, {R - 2, T + 1}, {L1, T + 1}, {L, T1}, {L1, B - 1}};
  }
  // The body is painted before the border, since the polygon would cover the inner shadow line,
  // which runs over the same pixels.
  ACanvas->Polygon(fill);
  DrawTrackBarThumbBorderUpDown(ACanvas, light, shadow, dark);
}

void TkxCustomLookAndFeelPainter::DrawTrackBarThumbBorderUpDown(TkxCanvas*, const TPointArray&,
                                                                const TPointArray&, const TPointArray&) {}
void TkxCustomLookAndFeelPainter::DrawTrackBarThumbBorderBoth(TkxCanvas*, const TRect&) {}
TSize TkxCustomLookAndFeelPainter::TrackBarThumbSize(bool) { return {0, 0}; }
TColor TkxCustomLookAndFeelPainter::TrackBarTicksColor(bool) { return clDefault; }
int TkxCustomLookAndFeelPainter::TrackBarTrackSize() { return 0; }

// --- splitter ------------------------------------------------------------------------------------

TColor TkxCustomLookAndFeelPainter::GetSplitterInnerColor(bool) { return clWhite; }
TColor TkxCustomLookAndFeelPainter::GetSplitterOuterColor(bool) { return clBtnShadow; }

void TkxCustomLookAndFeelPainter::DrawSplitter(TkxCanvas* ACanvas, const TRect& ARect, bool AHighlighted,
                                               bool, bool AHorizontal) {
  const TSize size = GetSplitterSize(AHorizontal);
  // Thickness is the size across the splitter: cy for a horizontal one, cx for a vertical one. The
  // inner line needs a second pixel; the base size of 2 provides it.
  const bool inner = (AHorizontal ? size.cy : size.cx) > 1;
  // Along the splitter: one pixel shorter than it, so the inner line, a pixel further on, fits.
  const int start = AHorizontal ? ARect.Left : ARect.Top,
            end = (AHorizontal ? ARect.Right : ARect.Bottom) - 1;
  // Clearing the low bit before halving rounds down for negative coordinates too, where plain
  // division would round towards zero. Top 10 and Bottom 12 give 21, then 20, then row 10, which
  // leaves row 11 for the inner line.
  const int across =
      AHorizontal ? ((ARect.Top + ARect.Bottom - 1) & ~1) / 2 : ((ARect.Left + ARect.Right - 1) & ~1) / 2;
  // For Left 0 and Right 17, start is 0, end 16 and middle 8. The pieces are then 0-3, 4-6, 7-9,
  // 10-12 and 13-16, with the second number excluded.
  const int middle = (start + end) / 2;
  // A long piece, three two-pixel dashes a pixel apart, and the other long piece.
  const std::pair<int, int> pieces[] = {{start, middle - 5},
                                        {middle - 4, middle - 2},
                                        {middle - 1, middle + 1},
                                        {middle + 2, middle + 4},
                                        {middle + 5, end}};
  // The offset is applied along the splitter as well as across it, so the second line is shifted
  // diagonally against the first.
  auto line = [&](int AOffset, TColor AColor) {
    for (auto [from, to] : pieces) {
      // On a short splitter the long pieces come out empty or reversed. With start 0 and end 8
      // they would be 0 to -1 and 9 to 8, and just the three dashes remain.
      if (to <= from) continue;
      if (AHorizontal)
        ACanvas->FillRect({from + AOffset, across + AOffset, to + AOffset, across + AOffset + 1}, AColor);
      else
        ACanvas->FillRect({across + AOffset, from + AOffset, across + AOffset + 1, to + AOffset}, AColor);
    }
  };
  line(0, GetSplitterOuterColor(AHighlighted));
  if (inner) line(1, GetSplitterInnerColor(AHighlighted));
}

TSize TkxCustomLookAndFeelPainter::GetSplitterSize(bool AHorizontal) {
  return AHorizontal ? TSize{17, 2} : TSize{2, 17};
}

// --- layout control, scroll box, print preview and calculator ------------------------------------

TColor TkxCustomLookAndFeelPainter::LayoutControlEmptyAreaColor() { return clBtnFace; }

// The colour is fetched through LayoutControlEmptyAreaColor so that the background and the
// reported empty-area colour agree.
void TkxCustomLookAndFeelPainter::DrawLayoutControlBackground(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, LayoutControlEmptyAreaColor());
}

void TkxCustomLookAndFeelPainter::DrawScrollBoxBackground(TkxCanvas* ACanvas, const TRect& R, TColor AColor) {
  ACanvas->FillRect(R, AColor);
}

// Right and bottom are two wider than left and top because the page shadow, offset by two pixels,
// needs room there.
TRect TkxCustomLookAndFeelPainter::PrintPreviewPageBordersWidth() { return {2, 2, 4, 4}; }

void TkxCustomLookAndFeelPainter::DrawPrintPreviewBackground(TkxCanvas* ACanvas, const TRect& R) {
  ACanvas->FillRect(R, clBtnShadow);
}

// Paints the content, the frame and the shadow in that order, taking each finished area out of the
// clip region so that the next fill can't touch it.
void TkxCustomLookAndFeelPainter::DrawPrintPreviewPageBackground(TkxCanvas* ACanvas, const TRect& ABorderRect,
                                                                 const TRect& AContentRect, bool ASelected,
                                                                 bool ADrawContent) {
  // Two pixels are held back at the right and bottom, so the shadow offset by (2, 2) still ends
  // inside ABorderRect.
  TRect page{ABorderRect.Left, ABorderRect.Top, ABorderRect.Right - 2, ABorderRect.Bottom - 2};
  ACanvas->SaveClipRegion();
  try {
    // This has to come before the content is excluded from the clip, or nothing of it would be
    // painted.
    if (ADrawContent) ACanvas->FillRect(AContentRect, clWindow);
    // An unselected page has a frame one pixel thinner. With a border of {0, 0, 100, 100} and
    // content of {2, 2, 96, 96}, the page is {0, 0, 98, 98} when selected and {1, 1, 97, 97} when
    // not.
    if (!ASelected) page.Inflate(-1, -1);
    // With the content cut out, the solid fill of the page leaves just a frame around it.
    ACanvas->ExcludeClipRect(AContentRect);
    ACanvas->FillRect(page, ASelected ? clHighlight : clWindowText);
    ACanvas->ExcludeClipRect(page);
    // Since the page is now excluded, the moved rectangle shows as a strip along the right and
    // bottom edges. A selected {0, 0, 98, 98} becomes {2, 2, 100, 100}.
    page.Offset(2, 2);
    ACanvas->FillRect(page, clWindowText);
  } catch (...) {
    // The clip region belongs to the caller, so it is restored on failure too before the exception
    // goes on.
    ACanvas->RestoreClipRegion();
    throw;
  }
  ACanvas->RestoreClipRegion();
}

// Colours go by group of keys; a kind that isn't listed falls through to clBlue.
TColor TkxCustomLookAndFeelPainter::CalcEditButtonTextColor(TkxCalcButtonKind AButtonKind) {
  switch (AButtonKind) {
  case cbBack:
  case cbCancel:
  case cbClear:
    return clMaroon;
  case cbMC:
  case cbMR:
  case cbMS:
  case cbMP:
  case cbDiv:
  case cbMul:
  case cbSub:
  case cbAdd:
  case cbEqual:
    return clRed;
  case cbSqrt:
  case cbPercent:
  case cbRev:
    return clNavy;
  default:
    return clBlue;
  }
}

TColor TkxCustomLookAndFeelPainter::GetCustomizationFormListBackgroundColor() { return clBtnFace; }
