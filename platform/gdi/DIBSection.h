#pragma once
// A DIB section for a caller that writes every pixel before any is read, such as one filling a
// new bitmap with a colour: its bits are not cleared first.

#include "platform/gdi/wingdi.h"

namespace kx::gdi {

// CreateDIBSection (no DC, DIB_RGB_COLORS), except that a 32-bit BI_RGB section's bits hold
// whatever the memory held. Other formats keep their bits apart from the pixels drawn on and are
// cleared as CreateDIBSection clears them.
HBITMAP CreateDIBSectionUncleared(const BITMAPINFO* AInfo, void** ABits);

} // namespace kx::gdi
