#pragma once
// The X11 display: every visible top-level window is an undecorated X window showing the window's
// backing store; the server's events feed the window system's input path. Registered as "x11".

#include <memory>
#include <string>

#include "platform/rtl/windef.h"
#include "platform/win/display.h"

namespace kx::display {

// A display on the named X server (empty: $DISPLAY); null when the server cannot be reached.
std::unique_ptr<win::Display> CreateX11Display(const std::string& AName = "");

// The X window that shows a top-level window (0 while it has never been shown, or when the
// current display is not an X11 one).
unsigned long X11WindowOf(HWND AWnd);

// Waits until the X server has handled everything the current X11 display sent, and handles the
// events it sent back (for tests and tools that look at the screen through a connection of their
// own). Nothing happens on another display.
void X11Sync();

} // namespace kx::display
