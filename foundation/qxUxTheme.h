#pragma once
// The library's only road to the visual-styles library. It is loaded by name at start-up and its
// entry points bound one by one, so the program starts and draws unthemed where the library is
// missing (as it always is on this platform). Callers test availability through the theme
// manager first; no wrapper but qxThemeIsActive checks its entry.

#include "foundation/qxUnits.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/String.h"
#include "platform/win/uxtheme.h"

// 0 when the library could not be loaded.
extern HMODULE qxUxThemeLibrary;
bool qxUxThemeBound();

HTHEME qxThemeOpenDataDirect(HWND AWnd, LPCWSTR AClassList);
HRESULT qxThemeCloseDataDirect(HTHEME ATheme);
HRESULT qxThemeDrawBackgroundDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                    const RECT* AClipRect);
HRESULT qxThemeDrawBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                              const RECT* AClipRect);
HRESULT qxThemeDrawTextDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, LPCWSTR AText, int ACharCount,
                              DWORD ATextFlags, DWORD ATextFlags2, const RECT* ARect);
HRESULT qxThemeDrawText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const String& AText, int ACharCount,
                        DWORD ATextFlags, DWORD ATextFlags2, const RECT* ARect);
HRESULT qxThemeGetContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ABoundingRect,
                              RECT* AContentRect);
HRESULT qxThemeGetPartSizeDirect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                 THEMESIZE ASizeKind, SIZE* ASize);
HRESULT qxThemeGetPartSizeInRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                 THEMESIZE ASizeKind, SIZE* ASize);
HRESULT qxThemeGetPartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASizeKind,
                           SIZE* ASize);
HRESULT qxThemeGetBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ARect,
                                   HRGN* ARegion);
HRESULT qxThemeDrawEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* ADestRect, UINT AEdge,
                        UINT AFlags, RECT* AContentRect);
BOOL qxThemeIsPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId);
// The font selected into DC before the call is selected again afterwards.
HRESULT qxThemeDrawParentBackground(HWND AWnd, HDC DC, const RECT* ARect);
HRESULT qxThemeGetColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF* AColor);
HRESULT qxThemeGetMargins(HTHEME ATheme, HDC DC, int APartId, int AStateId, int APropId, const RECT* ARect,
                          MARGINS* AMargins);
// False when the entry is missing.
bool qxThemeIsActive();
HRESULT qxThemeGetCurrentName(LPWSTR AFileName, int AMaxFileNameChars, LPWSTR AColorBuff, int AMaxColorChars,
                              LPWSTR ASizeBuff, int AMaxSizeChars);
HPAINTBUFFER qxThemeBufferedPaintBegin(HDC ATargetDC, const RECT* ATargetRect, BP_BUFFERFORMAT AFormat,
                                       BP_PAINTPARAMS* APaintParams, HDC* ADC);
HRESULT qxThemeBufferedPaintEnd(HPAINTBUFFER ABufferedPaint, BOOL AUpdateTarget);
HRESULT qxThemeBufferedPaintAlpha(HPAINTBUFFER ABufferedPaint, const RECT* ARect, BYTE AAlpha);

// Start-up initializes the common controls, then loads and binds the library.
extern const TqxUnit qxUxThemeUnit;
