// The painter base's editor pop-up borders, window background, hints, screen tips, tab hooks and
// row indicators.

#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeelPaintersManager.h"

namespace {

// Changes the rectangle in place by one pixel on each side, so successive calls step inwards
// through nested frames.
void deflate(TRect& R) { R.Inflate(-1, -1); }

} // namespace

// R is both input and output: it arrives as the outer bounds and leaves as the area inside the
// border. It loses one pixel a side for epbsSingle, two for epbsFlat and four for epbsFrame3D, so
// the caller must not reuse it as the outer bounds.
void TkxCustomLookAndFeelPainter::DrawEditPopupWindowBorder(TkxCanvas* ACanvas, TRect& R,
                                                            TkxEditPopupBorderStyle ABorderStyle,
                                                            bool AClientEdge) {
  switch (ABorderStyle) {
  case epbsSingle:
    ACanvas->FrameRect(R, clBtnText);
    break;
  case epbsFrame3D:
  case epbsFlat:
    ACanvas->DrawEdge(R, false, true);
    deflate(R);
    ACanvas->DrawEdge(R, false, false);
    // Both styles share the two edges above; epbsFrame3D adds two more rings, whose colours depend
    // on AClientEdge.
    if (ABorderStyle == epbsFrame3D) {
      deflate(R);
      ACanvas->FrameRect(R, AClientEdge ? clInactiveBorder : clBtnFace);
      deflate(R);
      if (AClientEdge)
        ACanvas->FrameRect(R, clBtnFace);
      else
        ACanvas->DrawEdge(R, true, true);
    }
    break;
  default:
    break;
  }
  // One pixel more in every style: epbsDefault, which draws nothing, still takes it.
  deflate(R);
}

void TkxCustomLookAndFeelPainter::DrawWindowContent(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FillRect(ARect, clBtnFace);
}

int TkxCustomLookAndFeelPainter::GetEditPopupWindowBorderWidth(TkxEditPopupBorderStyle AStyle) {
  // Indexed directly by the style's numeric value and without a range check, so the entries must
  // stay in the order of the enumeration and AStyle must lie between 0 and 3.
  static constexpr int widths[] = {0, 1, 4, 2};
  return widths[AStyle];
}

int TkxCustomLookAndFeelPainter::GetEditPopupWindowClientEdgeWidth(TkxEditPopupBorderStyle AStyle) {
  // Follows the same order and the same 0 to 3 range as the border width table.
  static constexpr int widths[] = {0, 2, 2, 1};
  return widths[AStyle];
}

TkxPopupBorderStyle TkxCustomLookAndFeelPainter::PopupBorderStyle() { return pbsUltraFlat; }
TColor TkxCustomLookAndFeelPainter::GetHintBorderColor() { return clDefault; }

void TkxCustomLookAndFeelPainter::DrawHintBackground(TkxCanvas* ACanvas, const TRect& ARect, TColor AColor) {
  // clDefault stands for the system hint colour here; another value is used as given.
  ACanvas->FillRect(ARect, AColor == clDefault ? clInfoBk : AColor);
}

TColor TkxCustomLookAndFeelPainter::ScreenTipGetDescriptionTextColor() { return clDefault; }
TColor TkxCustomLookAndFeelPainter::ScreenTipGetTitleTextColor() { return clDefault; }
// The footer line paints two rows, so a line of this size keeps one row free beneath them.
int TkxCustomLookAndFeelPainter::ScreenTipGetFooterLineSize() { return 3; }

void TkxCustomLookAndFeelPainter::ScreenTipDrawBackground(TkxCanvas* ACanvas, const TRect& ARect) {
  TRect inner = ARect;
  // The fill stays one pixel inside, so the square corners of ARect keep what was there before and
  // the outline can look rounded.
  deflate(inner);
  DrawHintBackground(ACanvas, inner);
  // RoundRect also fills its inside with the current brush, so without the clear style it would
  // paint over the background just drawn.
  ACanvas->GetBrush()->SetStyle(bsClear);
  ACanvas->GetPen()->SetColor(clWindowFrame);
  ACanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, 2, 2);
  // The style is set to solid whatever it was before, and the pen keeps clWindowFrame; a caller
  // that relies on either must set it again.
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TkxCustomLookAndFeelPainter::ScreenTipDrawFooterLine(TkxCanvas* ACanvas, const TRect& ARect) {
  ACanvas->FillRect({ARect.Left, ARect.Top, ARect.Right, ARect.Top + 1}, clWindowFrame);
  ACanvas->FillRect({ARect.Left, ARect.Top + 1, ARect.Right, ARect.Top + 2}, clWhite);
}

void TkxCustomLookAndFeelPainter::DrawTab(TkxCanvas*, const TRect&, TkxBorders, const String&, TkxButtonState,
                                          bool, TFont*, TColor, TColor, bool) {}
void TkxCustomLookAndFeelPainter::DrawTabBorder(TkxCanvas*, const TRect&, TkxBorder, TkxBorders, bool) {}
void TkxCustomLookAndFeelPainter::DrawTabsRoot(TkxCanvas*, const TRect&, TkxBorders, bool) {}
// Goes with the empty DrawTab hooks above: a painter that draws its own tabs has to change this
// answer too.
bool TkxCustomLookAndFeelPainter::IsDrawTabImplemented(bool) { return false; }
bool TkxCustomLookAndFeelPainter::IsTabHotTrack(bool) { return false; }
int TkxCustomLookAndFeelPainter::TabBorderSize(bool) { return 0; }

void TkxCustomLookAndFeelPainter::DrawIndicatorCustomizationMark(TkxCanvas* ACanvas, const TRect& R,
                                                                 TColor AColor) {
  ACanvas->GetPen()->SetColor(AColor);
  for (int i = 0; i < 5; ++i) {
    // Five lines two pixels apart span nine rows, hence the 9 in the centring. For Top 0 and
    // Bottom 17 they fall on rows 4, 6, 8, 10 and 12.
    const int y = (R.Top + R.Bottom - 9) / 2 + 2 * i;
    ACanvas->MoveTo(R.Left + 5, y);
    // The end works out as R.Right - 3, and LineTo leaves out its end point, so the last pixel
    // painted is at R.Right - 4.
    ACanvas->LineTo(R.Left + 3 + (R.Width() - 6), y);
    // The first, third and fifth lines get a dot to their left, with one empty pixel between dot
    // and line.
    if (i % 2 == 0) ACanvas->FillRect({R.Left + 3, y, R.Left + 4, y + 1}, AColor);
  }
}

void TkxCustomLookAndFeelPainter::DrawIndicatorImage(TkxCanvas* ACanvas, const TRect& R,
                                                     TkxIndicatorKind AKind) {
  TImageList* images = IndicatorImages();
  // ikNone has no picture, and the image list may be absent; in both cases the cell keeps just its
  // background.
  if (AKind == ikNone || !images) return;
  // The list has no entry for ikNone, so the kind's value is shifted down by one to get the image
  // index.
  ACanvas->DrawImage(images, (R.Left + R.Right - images->GetWidth()) / 2,
                     (R.Top + R.Bottom - images->GetHeight()) / 2, AKind - 1);
}

void TkxCustomLookAndFeelPainter::DrawIndicatorItem(TkxCanvas* ACanvas, const TRect& R,
                                                    TkxIndicatorKind AKind, TColor AColor,
                                                    const TkxDrawBackgroundEvent& AOnDrawBackground) {
  // The cell is an empty header with no text or font. Only top and bottom neighbours are passed to
  // HeaderBorders, whereas DrawIndicatorItemEx asks for the full set of borders.
  DrawHeader(ACanvas, R, R, {}, HeaderBorders({nTop, nBottom}), kxbsNormal, taLeftJustify, vaTop, false,
             false, String(), nullptr, clNone, AColor, AOnDrawBackground, false, false);
  // Comes after the header, whose background would otherwise cover the image.
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TkxCustomLookAndFeelPainter::DrawIndicatorItemEx(TkxCanvas* ACanvas, const TRect& R,
                                                      TkxIndicatorKind AKind, TColor AColor,
                                                      const TkxDrawBackgroundEvent& AOnDrawBackground) {
  DrawHeaderEx(ACanvas, R, R, {}, kxBordersAll, kxbsNormal, taLeftJustify, vaTop, false, false, String(),
               nullptr, clNone, AColor, AOnDrawBackground);
  DrawIndicatorImage(ACanvas, R, AKind);
}

bool TkxCustomLookAndFeelPainter::IndicatorDrawItemsFirst() { return true; }
