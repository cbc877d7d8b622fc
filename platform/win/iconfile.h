#pragma once
// Reading icon and cursor files held in memory: the image of the directory that best fits a size.

#include <cstddef>
#include <vector>

#include "platform/rtl/windef.h"

namespace kx::win {

// The image of an icon file (AIcon) or cursor file that best fits CX x CY, in the form
// CreateIconFromResourceEx takes (a cursor's hot spot first); empty when the file holds none.
std::vector<BYTE> IconFileImage(const BYTE* AData, std::size_t ASize, bool AIcon, int CX, int CY);

} // namespace kx::win
