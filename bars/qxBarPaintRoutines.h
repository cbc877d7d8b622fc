#pragma once
// Small drawing helpers of the bar windows and painters.

#include "platform/framework/Colors.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Types.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/uxtheme.h"

// Saves the DC's clip region: AHad says whether it had one. The restore selects it back (or no
// clip) and deletes the saved region.
void qxBarSaveClipRegion(HDC DC, HRGN& ARegion, bool& AHad);
void qxBarRestoreClipRegion(HDC DC, HRGN& ARegion, bool AHad);

// Fills ADest with the bitmap tiled as over ASource: the tiles that cover ASource's grid, moved so
// that ASource's origin lands on ADest's, clipped to ADest. Without a bitmap, ABrush (or a solid
// brush of AColor) fills ADest. A bitmap of no size or an empty ASource draws nothing.
void qxBarFillRectWithBackground(HDC DC, const TRect& ADest, const TRect& ASource, TBitmap* ABitmap,
                                 TColor AColor, HBRUSH ABrush = nullptr);

// The theme state of an edit control: 1 enabled, 4 disabled.
int qxBarEditThemeState(TControl* AEditControl);
// Edit colours of a theme's part 1, with the system colours standing in when the theme has none.
COLORREF qxBarThemedEditBackgroundColor(HTHEME ATheme, int AState);
COLORREF qxBarThemedEditTextColor(HTHEME ATheme, int AState);
// The toolbar theme's fill colour, else the button face.
COLORREF qxBarThemedToolbarColor();
