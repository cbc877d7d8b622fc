#pragma once
// What the window system needs from the drawing layer, in one place: device contexts over window
// surfaces, region handles, and the few drawing calls of the default window handling.

#include <pixman.h>

#include <memory>

#include "platform/gdi/Surface.h"
#include "platform/rtl/windef.h"

namespace kx::win::detail {

bool gdi_available();
// AScreenOrigin: where the surface's (0, 0) is on the screen.
HDC dc_create(std::shared_ptr<gdi::Surface> ASurface, POINT AOrigin, const pixman_region32_t* AVisible,
              HWND AWnd, POINT AScreenOrigin);
void dc_set_visible(HDC ADC, POINT AOrigin, const pixman_region32_t* AVisible, POINT AScreenOrigin);
bool dc_delete(HDC ADC);
HWND dc_window(HDC ADC);
const pixman_region32_t* region_data(HRGN ARegion);
HRGN region_create(const pixman_region32_t* AData);
// Makes ATarget hold AData (coordinates as given).
bool region_assign(HRGN ATarget, const pixman_region32_t* AData);
void region_delete(HRGN ARegion);
// FillRect with a brush or a system colour index + 1 (as class backgrounds give it).
void fill_background(HDC ADC, const RECT& ARect, HBRUSH ABrush);
void invert_rect(HDC ADC, const RECT& ARect);
void set_screen_size(int AWidth, int AHeight);
// The standard frame of a window without a skin (borders and caption bar).
void draw_standard_frame(HDC ADC, const RECT& AWindowRect, DWORD AStyle, DWORD AExStyle, bool AActive);

} // namespace kx::win::detail
