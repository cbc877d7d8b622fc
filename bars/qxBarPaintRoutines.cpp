#include "bars/qxBarPaintRoutines.h"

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
