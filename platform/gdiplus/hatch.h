#pragma once
// The 8 x 8 patterns of the hatch styles: one byte per row, the leftmost pixel in the top bit.

#include <array>
#include <cstdint>

#include "platform/gdiplus/gdiplustypes.h"

namespace kx::gdiplus {

std::array<std::uint8_t, 8> hatch_pattern(HatchStyle AStyle);

} // namespace kx::gdiplus
