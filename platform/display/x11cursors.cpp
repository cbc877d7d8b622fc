// Cursors: the window system's cursor images (a mask and a colour bitmap, or a monochrome pair)
// become X cursors, in full colour with alpha where the server takes them.

#include <algorithm>
#include <vector>

#include "platform/gdi/wingdi.h"

#include "platform/display/x11internal.h"

#include <X11/Xcursor/Xcursor.h>

namespace kx::display::x11 {
namespace {

// Converts a cursor handle into an X cursor and sets it on the existing X windows. SetCursor first
// looks in the FCursors cache; on a miss read_cursor turns the bitmaps into premultiplied pixels,
// and create_cursor makes either a full-colour cursor or a two-colour one from them. The bitmaps
// are read without FMutex, while the cache and the X calls in SetCursor are used under it. Cached
// cursors live until ReleaseCursors frees them.
struct CursorImage {
  int Width = 0;
  int Height = 0;
  int HotX = 0;
  int HotY = 0;
  std::vector<std::uint32_t> Pixels; // premultiplied 0xAARRGGBB
};

std::vector<std::uint32_t> read_bits(HBITMAP ABitmap, int AWidth, int AHeight) {
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(AWidth) * AHeight);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  // A negative height asks for top-down rows, so that row y starts at y * width.
  info.bmiHeader.biHeight = -AHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  int rows = GetDIBits(dc, ABitmap, 0, static_cast<UINT>(AHeight), bits.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial read counts as a failure, which callers recognise by the empty vector.
  if (rows != AHeight) bits.clear();
  return bits;
}

bool read_cursor(HCURSOR ACursor, CursorImage& AImage) {
  ICONINFO info{};
  if (!GetIconInfo(ACursor, &info)) return false;
  BITMAP mask{};
  bool ok = GetObjectW(info.hbmMask, sizeof mask, &mask) != 0 && mask.bmWidth > 0 && mask.bmHeight > 0;
  if (ok) {
    AImage.Width = mask.bmWidth;
    // Without a colour bitmap the mask holds two images, the AND half above the XOR half: a 32 by
    // 64 mask makes a 32 by 32 cursor.
    AImage.Height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
    AImage.HotX = static_cast<int>(info.xHotspot);
    AImage.HotY = static_cast<int>(info.yHotspot);
    int w = AImage.Width, h = AImage.Height;
    auto and_bits = read_bits(info.hbmMask, w, mask.bmHeight);
    std::vector<std::uint32_t> colour =
        info.hbmColor ? read_bits(info.hbmColor, w, h) : std::vector<std::uint32_t>{};
    ok = !and_bits.empty() && (!info.hbmColor || !colour.empty()) && h > 0;
    if (ok) {
      // A colour bitmap whose alpha is zero everywhere carries no alpha, and the mask decides
      // instead. One non-zero alpha is enough for the mask to be ignored.
      bool has_alpha =
          std::any_of(colour.begin(), colour.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
      AImage.Pixels.resize(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          std::size_t i = static_cast<std::size_t>(y) * w + x;
          bool transparent = (and_bits[i] & 0xFFFFFF) != 0;
          std::uint32_t xor_value = info.hbmColor
                                        ? colour[i] & 0xFFFFFF
                                        : and_bits[static_cast<std::size_t>(y + h) * w + x] & 0xFFFFFF;
          std::uint32_t out;
          if (has_alpha) {
            unsigned a = colour[i] >> 24;
            auto channel = [&](int shift) {
              // Premultiplies with rounding: channel 200 at alpha 128 gives (25600 + 127) / 255 =
              // 100.
              return ((((colour[i] >> shift) & 0xFF) * a + 127) / 255) << shift;
            };
            out = (a << 24) | channel(16) | channel(8) | channel(0);
          } else if (!transparent) {
            out = 0xFF000000u | xor_value;
          } else {
            // Screen-inverting pixels have no X equivalent: they are drawn black.
            out = xor_value ? 0xFF000000u : 0;
          }
          AImage.Pixels[i] = out;
        }
    }
  }
  // GetIconInfo hands both bitmaps to its caller. Failures after it therefore only clear ok, so
  // that every path gets here.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return ok;
}

Cursor create_cursor(::Display* ADisplay, ::Window ARoot, bool AArgb, const CursorImage& AImage) {
  if (AArgb) {
    XcursorImage* image = XcursorImageCreate(AImage.Width, AImage.Height);
    if (!image) return 0;
    // The hot spot must lie inside the image: 32 in an image 32 wide becomes 31.
    image->xhot = static_cast<XcursorDim>(std::clamp(AImage.HotX, 0, AImage.Width - 1));
    image->yhot = static_cast<XcursorDim>(std::clamp(AImage.HotY, 0, AImage.Height - 1));
    std::copy(AImage.Pixels.begin(), AImage.Pixels.end(), image->pixels);
    Cursor cursor = XcursorImageLoadCursor(ADisplay, image);
    XcursorImageDestroy(image);
    return cursor;
  }
  // Two colours: dark pixels black, light ones white, transparent ones masked out.
  int stride = (AImage.Width + 7) / 8;
  // Both bitmaps start out clear, which means transparent. Rows are padded to whole bytes, so a
  // width of 33 takes 5 bytes.
  std::vector<char> source(static_cast<std::size_t>(stride) * AImage.Height), mask(source.size());
  for (int y = 0; y < AImage.Height; ++y)
    for (int x = 0; x < AImage.Width; ++x) {
      std::uint32_t p = AImage.Pixels[static_cast<std::size_t>(y) * AImage.Width + x];
      // There is no partial transparency here: alpha below 0x80 leaves the pixel out, and the rest
      // is fully drawn.
      if ((p >> 24) < 0x80) continue;
      // Weights red, green and blue 3, 6 and 1: opaque pure green gives 153 and turns white, pure
      // red gives 76 and turns black.
      unsigned luminance = (((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
      std::size_t byte = static_cast<std::size_t>(y) * stride + x / 8;
      // The lowest bit is the leftmost pixel, as XCreateBitmapFromData expects: x = 10 is bit 2 of
      // byte 1.
      mask[byte] = static_cast<char>(mask[byte] | (1 << (x % 8)));
      if (luminance < 128) source[byte] = static_cast<char>(source[byte] | (1 << (x % 8)));
    }
  auto w = static_cast<unsigned>(AImage.Width), h = static_cast<unsigned>(AImage.Height);
  Pixmap source_map = XCreateBitmapFromData(ADisplay, ARoot, source.data(), w, h);
  Pixmap mask_map = XCreateBitmapFromData(ADisplay, ARoot, mask.data(), w, h);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xFFFF;
  Cursor cursor = XCreatePixmapCursor(ADisplay, source_map, mask_map, &black, &white,
                                      static_cast<unsigned>(std::clamp(AImage.HotX, 0, AImage.Width - 1)),
                                      static_cast<unsigned>(std::clamp(AImage.HotY, 0, AImage.Height - 1)));
  // The pixmaps may be freed at once; the cursor does not depend on them afterwards.
  XFreePixmap(ADisplay, source_map);
  XFreePixmap(ADisplay, mask_map);
  return cursor;
}

} // namespace

void X11Display::SetCursor(HCURSOR ACursor) {
  bool known;
  {
    Lock lock(FMutex);
    // A null handle counts as known because the blank cursor needs no image.
    known = !ACursor || FCursors.count(ACursor);
  }
  // The image is read from the drawing layer before our lock is taken.
  CursorImage image;
  bool readable = !known && read_cursor(ACursor, image);
  // The lock was released in between, so the cache is searched again below rather than relying on
  // the earlier result.
  Lock lock(FMutex);
  Cursor cursor = 0;
  if (!ACursor) {
    if (!FBlankCursor) {
      CursorImage blank;
      blank.Width = blank.Height = 1;
      blank.Pixels = {0};
      // One pixel with alpha 0 sets no mask bit, so nothing is drawn.
      FBlankCursor = create_cursor(FDisplay, FRoot, false, blank);
    }
    cursor = FBlankCursor;
  } else if (auto it = FCursors.find(ACursor); it != FCursors.end()) {
    cursor = it->second;
  } else if (readable) {
    cursor = create_cursor(FDisplay, FRoot, FXcursorArgb, image);
    // A result of 0 is cached too, so a failed creation is not repeated. An unreadable image is
    // not cached and is tried again next time.
    FCursors[ACursor] = cursor;
  }
  FCursor = cursor;
  for (auto& [hwnd, window] : FWindows) {
    if (!window.Xid) continue;
    if (cursor)
      XDefineCursor(FDisplay, window.Xid, cursor);
    else
      XUndefineCursor(FDisplay, window.Xid);
  }
  XFlush(FDisplay);
}

void X11Display::SetCursorPos(POINT APoint) {
  Lock lock(FMutex);
  // With no source window the move is unconditional, and the root as destination makes the point
  // relative to the screen.
  XWarpPointer(FDisplay, None, FRoot, 0, 0, 0, 0, APoint.x, APoint.y);
  XFlush(FDisplay);
}

void X11Display::Bell() {
  Lock lock(FMutex);
  XBell(FDisplay, 0);
  XFlush(FDisplay);
}

// Takes no lock itself, so the caller must keep other threads off the display and the cache.
void X11Display::ReleaseCursors() {
  for (auto& [handle, cursor] : FCursors)
    if (cursor) XFreeCursor(FDisplay, cursor);
  FCursors.clear();
  if (FBlankCursor) XFreeCursor(FDisplay, FBlankCursor);
  FBlankCursor = 0;
  FCursor = 0;
}

} // namespace kx::display::x11
