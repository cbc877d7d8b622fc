// The drawing layer's contract as the window system uses it. Until device contexts exist, window
// DCs are null and drawing is skipped; invalidation and painting order work without them.

#include "platform/win/gdibridge.h"

namespace kx::win::detail {

bool gdi_available() { return false; }
HDC dc_create(std::shared_ptr<gdi::Surface>, POINT, const pixman_region32_t*, HWND) { return nullptr; }
void dc_set_visible(HDC, POINT, const pixman_region32_t*) {}
bool dc_delete(HDC) { return true; }
HWND dc_window(HDC) { return nullptr; }
const pixman_region32_t* region_data(HRGN) { return nullptr; }
HRGN region_create(const pixman_region32_t*) { return nullptr; }
bool region_assign(HRGN, const pixman_region32_t*) { return false; }
void region_delete(HRGN) {}
void fill_background(HDC, const RECT&, HBRUSH) {}
void invert_rect(HDC, const RECT&) {}
void draw_standard_frame(HDC, const RECT&, DWORD, DWORD, bool) {}

} // namespace kx::win::detail
