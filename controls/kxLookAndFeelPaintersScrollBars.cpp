// The painter base's scroll-bar hooks, the size grip in any corner, slider and small buttons, and
// the panel band of a resizable pop-up window with its grip and close button.

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeelPaintersManager.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "platform/gdi/winuser_draw.h"

namespace {

bool at_right(TqxCorner ACorner) { return ACorner == coTopRight || ACorner == coBottomRight; }
bool at_top(TqxCorner ACorner) { return ACorner == coTopLeft || ACorner == coTopRight; }

HDC bitmap_dc(TBitmap* ABitmap) { return ABitmap->GetCanvas()->GetHandle(); }

} // namespace

int TkxCustomLookAndFeelPainter::ScrollBarMinimalThumbSize(bool) { return 8; }

// Paints the whole strip as a page-up part in the normal state, so a painter that overrides
// DrawScrollBarPart changes this background too.
void TkxCustomLookAndFeelPainter::DrawScrollBarBackground(TkxCanvas* ACanvas, const TRect& R,
                                                          bool AHorizontal) {
  DrawScrollBarPart(ACanvas, AHorizontal, R, sbpPageUp, kxbsNormal);
}

// Draws nothing in the base. DrawScrollBarBackground and DrawSliderButton both end here, so a
// derived painter gives them their look by overriding this one method.
void TkxCustomLookAndFeelPainter::DrawScrollBarPart(TkxCanvas*, bool, const TRect&, TkxScrollBarPart,
                                                    TkxButtonState) {}

void TkxCustomLookAndFeelPainter::DrawScrollBarPageArea(TkxCanvas* ACanvas, const TRect& R, bool APressed) {
  ACanvas->FillRect(R, ScrollBarPatternBitmaps()[APressed ? 1 : 0]);
}

// The width of a vertical scroll bar by the height of a horizontal one: the corner left free where
// the two bars meet.
TSize TkxCustomLookAndFeelPainter::SizeGripSize() {
  return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TkxCustomLookAndFeelPainter::DoDrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect) {
  RECT r = ARect;
  DrawFrameControl(ACanvas->GetHandle(), &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// Composes background and grip in an off-screen bitmap and copies the result over in one step. An
// empty rectangle returns before a bitmap is made for it.
void TkxCustomLookAndFeelPainter::DrawSizeGrip(TkxCanvas* ACanvas, const TRect& ARect,
                                               TColor ABackgroundColor, TqxCorner ACorner) {
  if (ARect.IsEmpty()) return;
  TkxBitmap bitmap(ARect, pf32bit);
  TkxCanvas* canvas = bitmap.GetkxCanvas();
  canvas->SetBrush(ACanvas->GetBrush());
  // With clNone the pixels already on the target become the background, so whatever belongs under
  // the grip must be painted before this call.
  if (ABackgroundColor == clNone)
    kxBlitRect(bitmap_dc(&bitmap), ACanvas->GetHandle(), bitmap.GetClientRect(), ARect.TopLeft());
  else
    canvas->FillRect(bitmap.GetClientRect(), ABackgroundColor);
  // The grip is drawn for the bottom-right corner between two equal turns, which bring the
  // background back and the grip into its corner.
  const TkxRotationAngle angle = ACorner == coTopLeft || ACorner == coBottomLeft ? ra180 : ra0;
  // Bottom right needs neither turn nor flip, top right only the flip, top left only the half
  // turn, and bottom left both. Each combination undoes itself when repeated, which is why the
  // same angle and flip serve before and after the grip is drawn.
  const bool flip = ACorner == coTopRight || ACorner == coBottomLeft;
  ACanvas->RotateBitmap(&bitmap, angle, flip);
  DoDrawSizeGrip(canvas, bitmap.GetClientRect());
  ACanvas->RotateBitmap(&bitmap, angle, flip);
  kxBlitRect(ACanvas->GetHandle(), bitmap_dc(&bitmap), ARect, {0, 0});
}

TSize TkxCustomLookAndFeelPainter::SliderButtonSize(TkxArrowDirection) { return SizeGripSize(); }

void TkxCustomLookAndFeelPainter::DrawSliderButton(TkxCanvas* ACanvas, const TRect& ARect,
                                                   TkxArrowDirection ADirection, TkxButtonState AState) {
  // Left and up map to sbpLineUp, right and down to sbpLineDown. ScrollBarArrowDirection is the
  // inverse mapping, so the two must change together.
  DrawScrollBarPart(ACanvas, ADirection == adLeft || ADirection == adRight, ARect,
                    ADirection == adUp || ADirection == adLeft ? sbpLineUp : sbpLineDown, AState);
}

TSize TkxCustomLookAndFeelPainter::SmallCloseButtonSize() { return {14, 15}; }

void TkxCustomLookAndFeelPainter::DrawSmallButton(TkxCanvas* ACanvas, const TRect& R, TkxButtonState AState) {
  DrawButtonBorder(ACanvas, R, AState);
  TRect inner = R;
  // The inset uses the normal state's border width whatever AState is, so the face keeps one size
  // in all states.
  const int border = ButtonBorderSize(kxbsNormal);
  inner.Inflate(-border, -border);
  ACanvas->FillRect(inner, ButtonColor(AState));
}

void TkxCustomLookAndFeelPainter::DrawSmallCloseButton(TkxCanvas* ACanvas, const TRect& R,
                                                       TkxButtonState AState) {
  DrawFilterCloseButton(ACanvas, R, AState);
}

TkxArrowDirection TkxCustomLookAndFeelPainter::ScrollBarArrowDirection(bool AHorizontal,
                                                                       TkxScrollBarPart APart) {
  if (AHorizontal) return APart == sbpLineUp ? adLeft : adRight;
  return APart == sbpLineUp ? adUp : adDown;
}

int TkxCustomLookAndFeelPainter::PopupPanelSize() {
  // The tallest of three needs wins. With a 17-pixel scroll bar they are 20, 21 and 15 + 6 = 21,
  // giving 21. The casts are there because std::max over a list needs a single type and cy is a
  // LONG.
  return std::max({GetSystemMetrics(SM_CYHSCROLL) + 3, static_cast<int>(SizeGripSize().cy) + 4,
                   static_cast<int>(SmallCloseButtonSize().cy) + 6});
}

// AClientRect goes in as the outer rectangle and comes back as the area left for content. For {0,
// 0, 200, 150}, borders of 1, height 21 and the bottom-right corner, the panel is {1, 128, 199,
// 149} and the client ends at 128. A 17 by 17 grip then lands at {180, 130, 197, 147}.
void TkxCustomLookAndFeelPainter::CalculatePopupPanelClientRect(TRect& AClientRect, TRect& APanelRect,
                                                                TRect& AGripRect, TRect& ACloseButtonRect,
                                                                TqxCorner ACorner, const TRect& ABorders,
                                                                const TRect& APanelBorders, int APanelHeight,
                                                                bool AShowCloseButton, bool AShowGripSize) {
  // Zero asks for the default height.
  if (APanelHeight == 0) APanelHeight = PopupPanelSize();
  AClientRect = {AClientRect.Left + ABorders.Left, AClientRect.Top + ABorders.Top,
                 AClientRect.Right - ABorders.Right, AClientRect.Bottom - ABorders.Bottom};
  APanelRect = AClientRect;
  if (at_top(ACorner)) {
    APanelRect.Bottom = APanelRect.Top + APanelHeight;
    AClientRect.Top = APanelRect.Bottom;
  } else {
    APanelRect.Top = APanelRect.Bottom - APanelHeight;
    AClientRect.Bottom = APanelRect.Top;
  }

  // A part that is not requested stays empty, and DrawPopupNCPanel reads an empty rectangle as "do
  // not draw".
  AGripRect = {};
  if (AShowGripSize) {
    const TSize size = SizeGripSize();
    AGripRect = APanelRect;
    if (at_right(ACorner)) {
      AGripRect.Right -= 2;
      AGripRect.Left = AGripRect.Right - size.cx;
    } else {
      AGripRect.Left += 2;
      AGripRect.Right = AGripRect.Left + size.cx;
    }
    if (at_top(ACorner)) {
      AGripRect.Top += 2;
      AGripRect.Bottom = AGripRect.Top + size.cy;
    } else {
      AGripRect.Bottom -= 2;
      AGripRect.Top = AGripRect.Bottom - size.cy;
    }
  }

  ACloseButtonRect = {};
  if (AShowCloseButton) {
    TRect square{APanelRect.Left + APanelBorders.Left, APanelRect.Top + APanelBorders.Top,
                 APanelRect.Right - APanelBorders.Right, APanelRect.Bottom - APanelBorders.Bottom};
    // The button sits at the end away from the grip, centred in a square as high as the panel
    // inside its borders.
    if (at_right(ACorner))
      square.Right = square.Left + square.Height();
    else
      square.Left = square.Right - square.Height();
    const TSize size = SmallCloseButtonSize();
    const int left = square.Left + (square.Width() - size.cx) / 2,
              top = square.Top + (square.Height() - size.cy) / 2;
    ACloseButtonRect = {left, top, left + size.cx, top + size.cy};
  }
}

// Paints in window coordinates, with the origin at the window's top-left corner, frame included.
// The grip and button rectangles arrive in the coordinates of the window rectangle and are shifted
// by its origin.
void TkxCustomLookAndFeelPainter::DrawPopupNCPanel(HWND AHandle, bool AMouseAboveCloseButton,
                                                   bool ACloseButtonIsTracking, TqxCorner ACorner,
                                                   const TRect& ACloseButtonRect, const TRect& AGripRect,
                                                   TColor ABorderColor) {
  HDC dc = GetWindowDC(AHandle);
  if (!dc) return;
  TkxPaintCanvas* canvas = kxSharedPaintCanvas();
  canvas->BeginPaint(dc);
  try {
    const TRect window = QueryWindowRect(AHandle);
    const TPoint offset = kxClientAreaOffset(AHandle);
    TRect client = QueryClientRect(AHandle);
    client.Offset(offset.X, offset.Y);
    const TRect bounds{0, 0, window.Width(), window.Height()};
    // The client area's left inset serves as the frame width on all four sides.
    const int border = offset.X;
    TRect band = bounds;
    band.Inflate(-border, -border);
    // The band fills the gap between frame and client on the grip's side. With a 1-pixel frame, a
    // window 150 high and a client ending at 128, it spans rows 128 to 148.
    if (at_top(ACorner))
      band.Bottom = client.Top;
    else
      band.Top = client.Bottom;
    TRect close = ACloseButtonRect, grip = AGripRect;
    close.Offset(-window.Left, -window.Top);
    grip.Offset(-window.Left, -window.Top);

    canvas->FrameRect(bounds, ABorderColor, border);
    // Pressed needs both flags. Just one of them, such as a tracked button the mouse has left,
    // gives hot.
    const TkxButtonState state = AMouseAboveCloseButton && ACloseButtonIsTracking   ? kxbsPressed
                                 : AMouseAboveCloseButton || ACloseButtonIsTracking ? kxbsHot
                                                                                    : kxbsNormal;
    // One pixel on the side facing the client becomes the dividing line.
    const TRect borders = at_top(ACorner) ? TRect{0, 0, 0, 1} : TRect{0, 1, 0, 0};
    DrawPopupPanelBand(canvas, band, grip, close, ACorner, state, borders, ABorderColor, !AGripRect.IsEmpty(),
                       !ACloseButtonRect.IsEmpty());
  } catch (...) {
    // The canvas is shared, so it must leave the paint state on failure too, and it does so before
    // its DC is released.
    canvas->EndPaint();
    ReleaseDC(AHandle, dc);
    throw;
  }
  canvas->EndPaint();
  ReleaseDC(AHandle, dc);
}

// Works from the front backwards: each finished piece is cut out of the clip region, so the
// background fill that follows cannot paint over it.
void TkxCustomLookAndFeelPainter::DrawPopupPanelBand(TkxCanvas* ACanvas, const TRect& ABounds,
                                                     const TRect& AGripRect, const TRect& ACloseButtonRect,
                                                     TqxCorner AGripCorner, TkxButtonState ACloseButtonState,
                                                     const TRect& ABorders, TColor ABorderColor,
                                                     bool AShowGripSize, bool AShowCloseButton) {
  const TRect inner{ABounds.Left + ABorders.Left, ABounds.Top + ABorders.Top, ABounds.Right - ABorders.Right,
                    ABounds.Bottom - ABorders.Bottom};
  // The band less its inner area: the line between panel and client.
  ACanvas->SaveClipRegion();
  ACanvas->ExcludeClipRect(inner);
  ACanvas->FillRect(ABounds, ABorderColor);
  ACanvas->RestoreClipRegion();
  if (AShowGripSize && !AGripRect.IsEmpty()) {
    TkxBitmap grip(AGripRect, pf32bit);
    // The panel background has to be in the bitmap first, because DrawSizeGrip with clNone picks
    // up what is there.
    DrawWindowContent(grip.GetkxCanvas(), grip.GetClientRect());
    DrawSizeGrip(grip.GetkxCanvas(), grip.GetClientRect(), clNone, AGripCorner);
    kxBlitRect(ACanvas->GetHandle(), bitmap_dc(&grip), AGripRect, {0, 0});
    ACanvas->ExcludeClipRect(AGripRect);
  }
  if (AShowCloseButton) {
    DrawWindowContent(ACanvas, ACloseButtonRect);
    DrawSmallCloseButton(ACanvas, ACloseButtonRect, ACloseButtonState);
    ACanvas->ExcludeClipRect(ACloseButtonRect);
  }
  DrawWindowContent(ACanvas, inner);
  // This exclusion outlives the call, so later painting on the same canvas leaves the finished
  // band alone until the clip region is reset.
  ACanvas->ExcludeClipRect(ABounds);
}
