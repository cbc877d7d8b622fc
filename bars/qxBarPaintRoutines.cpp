#include "bars/qxBarPaintRoutines.h"

#include "foundation/qxThemeManager.h"
#include "foundation/qxUxTheme.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/winuser.h"

void qxBarSaveClipRegion(HDC DC, HRGN& ARegion, bool& AHad) {
  ARegion = CreateRectRgn(0, 0, 0, 0);
  AHad = GetClipRgn(DC, ARegion) == 1;
}

void qxBarRestoreClipRegion(HDC DC, HRGN& ARegion, bool AHad) {
  SelectClipRgn(DC, AHad ? ARegion : nullptr);
  DeleteObject(ARegion);
  ARegion = nullptr;
}

void qxBarFillRectWithBackground(HDC DC, const TRect& ADest, const TRect& ASource, TBitmap* ABitmap,
                                 TColor AColor, HBRUSH ABrush) {
  if (ABitmap != nullptr && !ABitmap->GetEmpty()) {
    const int width = ABitmap->GetWidth();
    const int height = ABitmap->GetHeight();
    if (width <= 0 || height <= 0 || ASource.IsEmpty()) return;
    HRGN saved = nullptr;
    bool had = false;
    qxBarSaveClipRegion(DC, saved, had);
    IntersectClipRect(DC, ADest.Left, ADest.Top, ADest.Right, ADest.Bottom);
    // The bitmap's own canvas holds it selected: a bitmap lives in one DC at a time.
    HDC source = ABitmap->GetCanvas()->GetHandle();
    for (int row = ASource.Top / height; row <= (ASource.Bottom - 1) / height; ++row)
      for (int col = ASource.Left / width; col <= (ASource.Right - 1) / width; ++col)
        BitBlt(DC, ADest.Left + col * width - ASource.Left, ADest.Top + row * height - ASource.Top, width,
               height, source, 0, 0, SRCCOPY);
    qxBarRestoreClipRegion(DC, saved, had);
  } else if (ABrush != nullptr) {
    FillRect(DC, ADest.AsRECT(), ABrush);
  } else {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
    FillRect(DC, ADest.AsRECT(), brush);
    DeleteObject(brush);
  }
}

int qxBarEditThemeState(TControl* AEditControl) { return AEditControl->GetEnabled() ? 1 : 4; }

namespace {

COLORREF theme_color_or(HTHEME ATheme, int APart, int AState, int AProperty, COLORREF AFallback) {
  COLORREF color = AFallback;
  if (ATheme == nullptr || qxThemeGetColor(ATheme, APart, AState, AProperty, &color) < 0) return AFallback;
  return color;
}

} // namespace

COLORREF qxBarThemedEditBackgroundColor(HTHEME ATheme, int AState) {
  if (AState != 4) return GetSysColor(COLOR_WINDOW);
  return theme_color_or(ATheme, 1, AState, TMT_FILLCOLOR, GetSysColor(COLOR_WINDOW));
}

COLORREF qxBarThemedEditTextColor(HTHEME ATheme, int AState) {
  return theme_color_or(ATheme, 1, AState, TMT_TEXTCOLOR,
                        GetSysColor(AState == 4 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

COLORREF qxBarThemedToolbarColor() {
  return theme_color_or(qxThemeHandleFor(totToolBar), 0, 0, TMT_FILLCOLOR, GetSysColor(COLOR_BTNFACE));
}
