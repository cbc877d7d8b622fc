#pragma once
// The memory-only display: a desktop of a configurable size (1920 by 1080 unless KX_HEADLESS_SIZE
// says "WIDTHxHEIGHT") with one monitor; it composes the visible top-level windows in z-order into
// a 32-bit image on request.

#include <memory>
#include <string>

#include "platform/gdi/Surface.h"
#include "platform/win/display.h"

namespace kx::display {

// A headless display of the size KX_HEADLESS_SIZE says (1920 by 1080 without it).
std::unique_ptr<win::Display> CreateHeadlessDisplay();
// Makes a fresh headless display the current one (tests that need a known size).
void UseHeadlessDisplay(int AWidth = 1920, int AHeight = 1080);

// The desktop as it looks now: the background, then every visible top-level window from the
// bottom up, inside its window region, with its layered transparency. Null when the current
// display is not the headless one.
std::unique_ptr<gdi::Surface> CaptureDesktop();
// The desktop, or one window as in its backing store, written to a PNG file.
bool SaveDesktopPNG(const std::string& APath);
bool SaveWindowPNG(HWND AWnd, const std::string& APath);

} // namespace kx::display
