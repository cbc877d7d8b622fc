#pragma once
// DIB sections made for callers with particular needs: one that writes every pixel before any is
// read, such as one filling a new bitmap with a colour, and one that keeps what is drawn in
// memory of its own.

#include "platform/gdi/wingdi.h"

namespace kx::gdi {

// CreateDIBSection (no DC, DIB_RGB_COLORS), except that a 32-bit section's bits (BI_RGB, or
// BI_BITFIELDS with the usual masks) hold whatever the memory held. Other formats keep their bits
// apart from the pixels drawn on and are cleared as CreateDIBSection clears them.
HBITMAP CreateDIBSectionUncleared(const BITMAPINFO* AInfo, void** ABits);

// A 32-bit DIB section (as above) whose bits are ABits, the caller's memory (as large as AInfo
// asks, rows in AInfo's order, contents kept), which must outlive the bitmap and is left to the
// caller when the bitmap goes. Null for any other format.
HBITMAP CreateDIBSectionOnMemory(const BITMAPINFO* AInfo, void* ABits);

} // namespace kx::gdi
