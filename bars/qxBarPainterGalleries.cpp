// The base painter's drop-down galleries and screen tips, drawn by its look-and-feel painter.

#include "bars/qxBarPainter.h"
#include "bars/qxBarPainterSupport.h"

#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"

using namespace qxbar_paint;

namespace {

// Creates and frees a brush on every call. ColorToRGB comes first because CreateSolidBrush takes
// an RGB value, while a TColor may stand for a system colour.
void fill_color(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FillRect(DC, R.AsRECT(), brush);
  DeleteObject(brush);
}

// Runs ADraw on the shared paint canvas over DC.
template <class TDraw> void on_paint_canvas(HDC DC, TDraw ADraw) {
  // Without a shared canvas ADraw is not run and DC stays untouched.
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  if (canvas == nullptr) return;
  // The state saved here is put back after EndPaint, so the fonts, colours or clipping that ADraw
  // leaves in DC do not reach the caller.
  const int saved = SaveDC(DC);
  canvas->BeginPaint(DC);
  ADraw(canvas);
  canvas->EndPaint();
  RestoreDC(DC, saved);
}

} // namespace

void TqxBarPainter::DropDownGalleryDrawBackground(HDC DC, const TRect& R) {
  fill_color(DC, R, LookAndFeelPainter()->DefaultInactiveColor());
}

void TqxBarPainter::DropDownGalleryDrawBorder(TCustomqxBarControl*, HDC DC, const TRect& R) {
  on_paint_canvas(DC, [&](TkxCanvas* ACanvas) { LookAndFeelPainter()->DrawBorder(ACanvas, R); });
}

void TqxBarPainter::DropDownGalleryDrawTopSizingBand(HDC DC, const TRect& R) {
  fill_color(DC, R, LookAndFeelPainter()->DefaultHeaderColor());
}

void TqxBarPainter::DropDownGalleryDrawBottomSizingBand(HDC DC, const TRect& R) {
  fill_color(DC, R, LookAndFeelPainter()->DefaultHeaderColor());
}

void TqxBarPainter::DropDownGalleryDrawFilterband(HDC DC, const TRect& R) {
  fill_color(DC, R, LookAndFeelPainter()->DefaultHeaderBackgroundColor());
}

void TqxBarPainter::DropDownGalleryDrawGroupHeaderBackground(HDC DC, const TRect& R) {
  on_paint_canvas(DC, [&](TkxCanvas* ACanvas) {
    // R serves both as the header's bounds and as its text area. The text argument is an empty
    // string, so the call gives the group's background and not its caption.
    LookAndFeelPainter()->DrawHeader(ACanvas, R, R, {}, kxBordersAll, kxbsNormal, taLeftJustify, vaCenter,
                                     false, false, String(), ACanvas->GetFont(), clBtnText, clBtnFace);
  });
}

void TqxBarPainter::DropDownGalleryDrawItem(HDC DC, const TRect& R, int AState) {
  // States 3 and 7 draw as hot, 4 and 6 as pressed. Any other number, 5 included, keeps the normal
  // look.
  TkxButtonState state = kxbsNormal;
  if (AState == 3 || AState == 7) state = kxbsHot;
  if (AState == 4 || AState == 6) state = kxbsPressed;
  on_paint_canvas(DC,
                  [&](TkxCanvas* ACanvas) { LookAndFeelPainter()->DrawButton(ACanvas, R, String(), state); });
}

void TqxBarPainter::DropDownGalleryDrawScrollBarBackground(HDC DC, const TRect& R, bool AHorizontal) {
  on_paint_canvas(DC, [&](TkxCanvas* ACanvas) {
    LookAndFeelPainter()->DrawScrollBarBackground(ACanvas, R, AHorizontal);
  });
}

void TqxBarPainter::DropDownGalleryDrawScrollBarPart(HDC DC, const TRect& R, TkxScrollBarPart APart,
                                                     TkxButtonState AState) {
  on_paint_canvas(DC, [&](TkxCanvas* ACanvas) {
    // The direction is read from the part's shape: 40 by 16 counts as horizontal, 16 by 40 as
    // vertical, and a square part as vertical.
    LookAndFeelPainter()->DrawScrollBarPart(ACanvas, R.Width() > R.Height(), R, APart, AState);
  });
}

void TqxBarPainter::DropDownGalleryDrawBottomSizeGrip(HDC DC, const TRect& R) {
  // The grip is a square at the right end, four pixels smaller than the band's height. A band of
  // 0, 0, 100, 12 gives 90, 3, 98, 11, which is 8 by 8 and sits nearer the bottom edge.
  qxBarDrawTransparentSizeGrip(DC,
                               TRect(R.Right + R.Top - R.Bottom + 2, R.Top + 3, R.Right - 2, R.Bottom - 1));
}

void TqxBarPainter::DropDownGalleryDrawTopSizeGrip(HDC DC, const TRect& R) {
  // Same square as in the bottom band, moved two pixels up: a band of 0, 0, 100, 12 gives 90, 1,
  // 98, 9.
  qxBarDrawTransparentSizeGrip(DC,
                               TRect(R.Right + R.Top - R.Bottom + 2, R.Top + 1, R.Right - 2, R.Bottom - 3));
}

void TqxBarPainter::DropDownGalleryDrawBottomVerticalSizeGrip(HDC DC, const TRect& R) {
  // One row is left out at the top here, and at the bottom in the top band's version.
  PaintVerticalSizeGrip(DC, TRect(R.Left, R.Top + 1, R.Right, R.Bottom));
}

void TqxBarPainter::DropDownGalleryDrawTopVerticalSizeGrip(HDC DC, const TRect& R) {
  PaintVerticalSizeGrip(DC, TRect(R.Left, R.Top, R.Right, R.Bottom - 1));
}

TColor TqxBarPainter::DropDownGalleryGetGroupHeaderTextColor() {
  return LookAndFeelPainter()->DefaultHeaderTextColor();
}

TColor TqxBarPainter::DropDownGalleryGetPartColor(int APart, int AState) {
  TkxCustomLookAndFeelPainter* painter = LookAndFeelPainter();
  // Only part 66 tells states apart, and only state 2 gives it the selection text colour. Every
  // other part gets the header colour whatever AState is.
  if (APart != 66) return painter->DefaultHeaderColor();
  return AState == 2 ? painter->DefaultSelectionTextColor() : painter->DefaultHeaderTextColor();
}

int TqxBarPainter::DropDownGalleryGetSizingBandHeight(int AIconSize, TFont* AGroupFont) {
  // Stays zero when no group font is given, so the height then follows from the icon size alone.
  int text_height = 0;
  if (AGroupFont != nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, AGroupFont->GetHandle());
    SIZE size{};
    // The extent's height is that of the font's line and does not depend on the character
    // measured, so one digit is enough.
    GetTextExtentPoint32W(dc, u"0", 1, &size);
    text_height = size.cy;
    // The font is taken out of the memory DC before the DC is deleted, since its handle belongs to
    // AGroupFont and lives on.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  return GetButtonHeight(AIconSize, text_height);
}

TColor TqxBarPainter::ScreenTipGetDescriptionTextColor() {
  return LookAndFeelPainter()->ScreenTipGetDescriptionTextColor();
}

TColor TqxBarPainter::ScreenTipGetTitleTextColor() {
  return LookAndFeelPainter()->ScreenTipGetTitleTextColor();
}

int TqxBarPainter::ScreenTipGetFooterLineSize() { return LookAndFeelPainter()->ScreenTipGetFooterLineSize(); }

void TqxBarPainter::ScreenTipDrawBackground(TkxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->ScreenTipDrawBackground(ACanvas, R);
}

void TqxBarPainter::ScreenTipDrawFooterLine(TkxCanvas* ACanvas, const TRect& R) {
  LookAndFeelPainter()->ScreenTipDrawFooterLine(ACanvas, R);
}
