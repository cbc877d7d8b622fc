/*
 * Copies a viewable window's pixels into a surface over a connection opened and closed within the
 * call. The result stays null unless the connection, the viewable check and the image fetch all
 * succeed.
 */
#include "testing/XWindowPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kx::testing {

std::unique_ptr<gdi::Surface> ReadXWindow(const std::string& ADisplayName, unsigned long AWindow) {
  ::Display* x = XOpenDisplay(ADisplayName.c_str());
  if (!x) return nullptr;
  std::unique_ptr<gdi::Surface> picture;
  XWindowAttributes attributes{};
  // The server has everything the program sent once it answers this connection.
  XSync(x, False);
  if (AWindow && XGetWindowAttributes(x, AWindow, &attributes) && attributes.map_state == IsViewable) {
    XImage* image = XGetImage(x, AWindow, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
      picture = std::make_unique<gdi::Surface>(attributes.width, attributes.height);
      // XGetPixel hides the image's byte layout; the top byte is then forced to opaque, so
      // 0x00123456 is stored as 0xFF123456.
      for (int y = 0; y < attributes.height; ++y)
        for (int px = 0; px < attributes.width; ++px)
          picture->Row(y)[px] = 0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, px, y)) & 0x00FFFFFFu);
      XDestroyImage(image);
    }
  }
  XCloseDisplay(x);
  return picture;
}

} // namespace kx::testing
