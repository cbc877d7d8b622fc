#pragma once
// Reading back what an X server shows, through a connection of the test's own, as a screenshot
// tool would.

#include <memory>
#include <string>

#include "platform/gdi/Surface.h"

namespace kx::testing {

// The pixels of the X window AWindow on the server ADisplayName (opaque, 0xFFRRGGBB); null when
// the server or the window cannot be reached.
std::unique_ptr<gdi::Surface> ReadXWindow(const std::string& ADisplayName, unsigned long AWindow);

} // namespace kx::testing
