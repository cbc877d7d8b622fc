/*
 * Injects pointer motion and left-button input through XTest on a connection kept for the object's
 * lifetime; without one, each call does nothing. Requests may wait in Xlib's buffer until Sync.
 * XWindowBounds stands apart and opens a short-lived connection of its own for each query.
 */
#include "testing/XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "testing/XTestDisplay.h"

namespace kx::testing {

namespace {
::Display* x_of(void* ADisplay) { return static_cast<::Display*>(ADisplay); }
} // namespace

XPointer::XPointer(const std::string& ADisplayName) : FDisplay(OpenXTestDisplay(ADisplayName)) {}

XPointer::~XPointer() {
  if (FDisplay) XCloseDisplay(x_of(FDisplay));
}

void XPointer::Move(int X, int Y) {
  // Screen -1 means the one the pointer is already on.
  if (FDisplay) XTestFakeMotionEvent(x_of(FDisplay), -1, X, Y, CurrentTime);
}

void XPointer::Press() {
  if (FDisplay) XTestFakeButtonEvent(x_of(FDisplay), Button1, True, CurrentTime);
}

void XPointer::Release() {
  if (FDisplay) XTestFakeButtonEvent(x_of(FDisplay), Button1, False, CurrentTime);
}

void XPointer::Sync() {
  if (FDisplay) XSync(x_of(FDisplay), False);
}

bool XWindowBounds(const std::string& ADisplayName, unsigned long AWindow, int (&ABounds)[4]) {
  ::Display* x = XOpenDisplay(ADisplayName.c_str());
  if (!x) return false;
  XWindowAttributes attributes{};
  bool shown = AWindow && XGetWindowAttributes(x, AWindow, &attributes) && attributes.map_state == IsViewable;
  if (shown) {
    int left = 0, top = 0;
    Window child;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the origin is translated to the root. An origin at 100,50 with size 300x200 yields
    // 100,50,400,250.
    XTranslateCoordinates(x, AWindow, DefaultRootWindow(x), 0, 0, &left, &top, &child);
    ABounds[0] = left;
    ABounds[1] = top;
    ABounds[2] = left + attributes.width;
    ABounds[3] = top + attributes.height;
  }
  XCloseDisplay(x);
  return shown;
}

} // namespace kx::testing
