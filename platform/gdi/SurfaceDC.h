#pragma once
// What the window system needs of the drawing layer: device contexts over a window's surface and
// access to region contents. The window system creates one such DC per GetDC/BeginPaint and gives
// it the window's origin in the surface and its visible region (the "system region").

#include <pixman.h>

#include <memory>

#include "platform/gdi/Surface.h"
#include "platform/rtl/windef.h"

namespace kx::gdi {

// A DC drawing into ASurface. Device point (0, 0) of the DC is AOrigin in the surface; nothing is
// drawn outside AVisible (surface coordinates; null means the whole surface). AWindow is what
// WindowFromDC answers.
HDC CreateSurfaceDC(std::shared_ptr<Surface> ASurface, POINT AOrigin, const pixman_region32_t* AVisible,
                    HWND AWindow);
// Moves a live surface DC (its window moved or its visible region changed).
void SetSurfaceDCVisible(HDC ADC, POINT AOrigin, const pixman_region32_t* AVisible);
// The window a surface DC draws for (null for other DCs).
HWND SurfaceDCWindow(HDC ADC);
// Frees a surface DC (ReleaseDC, EndPaint).
bool DeleteSurfaceDC(HDC ADC);
// Where the surface's (0, 0) lies on the screen; GetRandomRgn(SYSRGN) answers screen coordinates.
void SetSurfaceDCScreenOrigin(HDC ADC, POINT AScreenOrigin);

// Read access to a region's rectangles, and a new region from pixman data.
const pixman_region32_t* RegionData(HRGN ARegion);
HRGN CreateRegionFromData(const pixman_region32_t* AData);

// The screen size that GetDeviceCaps (HORZRES, VERTRES) answers; the display layer sets it.
void SetScreenSize(int AWidth, int AHeight);
// The colour depth that GetDeviceCaps (BITSPIXEL) answers; 32 unless a test asks for a screen of
// fewer colours. Drawing stays 32-bit.
void SetScreenBitsPerPixel(int ABits);

} // namespace kx::gdi
