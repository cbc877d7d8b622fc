#pragma once
// Pixels for bitmaps that come and go many times a second (the memory bitmaps of double-buffered
// painting): the memory of a freed bitmap of some size is kept a while and handed, zeroed, to the
// next one that fits, so repainting does not ask the system for fresh pages every time.

#include <memory>

#include "platform/gdi/Surface.h"

namespace kx::gdi::detail {

// A surface of that size, all pixels zero, over pooled memory that goes back to the pool with it.
std::shared_ptr<Surface> pooled_surface(int AWidth, int AHeight);

} // namespace kx::gdi::detail
