#pragma once
// Writing pixels to PNG files, for tests and for looking at what was drawn.

#include <string>

#include "platform/gdi/Surface.h"
#include "platform/rtl/windef.h"

namespace kx::gdi {

// Writes the surface as an 8-bit RGB PNG (AKeepAlpha: RGBA, the alpha byte as stored). False when
// the file cannot be written.
bool SaveSurfacePNG(const Surface& ASurface, const std::string& APath, bool AKeepAlpha = false);
// A bitmap handle's pixels (monochrome bitmaps as black and white).
bool SaveBitmapPNG(HBITMAP ABitmap, const std::string& APath, bool AKeepAlpha = false);
// What a DC draws on: a memory DC's bitmap, or the part of a window surface the DC covers.
bool SaveDCPNG(HDC ADC, const std::string& APath, bool AKeepAlpha = false);

} // namespace kx::gdi
