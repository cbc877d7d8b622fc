/*
 * Opens an X connection and hands it over only if the server answers for XTest; the caller must
 * close it.
 */
#include "testing/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace kx::testing {

void* OpenXTestDisplay(const std::string& ADisplayName) {
  ::Display* x = XOpenDisplay(ADisplayName.c_str());
  if (!x) return nullptr;
  int event, error, major, minor;
  if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
    XCloseDisplay(x);
    return nullptr;
  }
  return x;
}

} // namespace kx::testing
