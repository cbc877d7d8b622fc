// Presenting: the damaged rectangles of a window's backing store go to its X window, through
// shared memory when the server offers it, else in the request stream.

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

namespace kx::display::x11 {

namespace {

// The store's 0xAARRGGBB as the server's format takes it directly.
bool native_format(const XImage* AImage) {
  return AImage->bits_per_pixel == 32 && AImage->red_mask == 0xFF0000 && AImage->green_mask == 0xFF00 &&
         AImage->blue_mask == 0xFF &&
         AImage->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
}

unsigned long scale_channel(std::uint32_t AValue, unsigned long AMask) {
  if (!AMask) return 0;
  int shift = std::countr_zero(AMask);
  int bits = std::popcount(AMask);
  unsigned long v = bits >= 8 ? AValue << (bits - 8) : AValue >> (8 - bits);
  return (v << shift) & AMask;
}

unsigned long pixel_value(const XImage* AImage, std::uint32_t APixel) {
  return scale_channel((APixel >> 16) & 0xFF, AImage->red_mask) |
         scale_channel((APixel >> 8) & 0xFF, AImage->green_mask) |
         scale_channel(APixel & 0xFF, AImage->blue_mask);
}

std::uint32_t premultiply(std::uint32_t APixel, unsigned AAlpha) {
  auto channel = [&](int shift) { return ((((APixel >> shift) & 0xFF) * AAlpha + 127) / 255) << shift; };
  return (AAlpha << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

bool X11Display::EnsureShm(TopWindow& AWindow) {
  int width = AWindow.Surface->Width(), height = AWindow.Surface->Height();
  if (AWindow.Shm.Image && AWindow.Shm.Image->width == width && AWindow.Shm.Image->height == height)
    return true;
  ReleaseShm(AWindow);
  if (!FShm || width <= 0 || height <= 0) return false;
  Visual* visual = AWindow.Argb ? FArgbVisual : FVisual;
  int depth = AWindow.Argb ? 32 : FDepth;
  XShmSegmentInfo& info = AWindow.Shm.Info;
  info = XShmSegmentInfo{};
  XImage* image = XShmCreateImage(FDisplay, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &info,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return false;
  info.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (info.shmid < 0) {
    XDestroyImage(image);
    FShm = false;
    return false;
  }
  void* address = shmat(info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(info.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    FShm = false;
    return false;
  }
  info.shmaddr = image->data = static_cast<char*>(address);
  info.readOnly = False;
  reset_trapped_error();
  XShmAttach(FDisplay, &info);
  XSync(FDisplay, False);
  // Marked for removal at once: the segment goes away with the last user, even after a crash.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (trapped_error()) {
    // A server on another machine cannot see our memory.
    shmdt(address);
    image->data = nullptr;
    XDestroyImage(image);
    info = XShmSegmentInfo{};
    FShm = false;
    return false;
  }
  AWindow.Shm.Image = image;
  return true;
}

void X11Display::ReleaseShm(TopWindow& AWindow) {
  XImage* image = AWindow.Shm.Image;
  if (!image) return;
  // No wait for the server: it keeps its own mapping of the segment, marked for removal, until it
  // handles the detach, so a put it has not read yet still finds its pixels there.
  XShmDetach(FDisplay, &AWindow.Shm.Info);
  shmdt(AWindow.Shm.Info.shmaddr);
  image->data = nullptr;
  XDestroyImage(image);
  AWindow.Shm = ShmBuffer{};
}

void X11Display::Present(TopWindow& AWindow, const RECT& ARect) {
  if (!AWindow.Xid || AWindow.Map == MapState::Unmapped || !AWindow.Surface) return;
  const gdi::Surface& surface = *AWindow.Surface;
  int x1 = std::max(0, static_cast<int>(ARect.left)), y1 = std::max(0, static_cast<int>(ARect.top));
  int x2 = std::min(surface.Width(), static_cast<int>(ARect.right));
  int y2 = std::min(surface.Height(), static_cast<int>(ARect.bottom));
  if (x1 >= x2 || y1 >= y2) return;
  int width = x2 - x1, height = y2 - y1;
  GC gc = AWindow.Argb ? FArgbGC : FGC;

  // Layered windows on an ARGB visual: premultiplied, with the colour key and constant alpha applied.
  bool keyed = AWindow.Argb && (AWindow.LayeredFlags & LWA_COLORKEY);
  bool constant = AWindow.Argb && (AWindow.LayeredFlags & (LWA_ALPHA | LWA_COLORKEY));
  unsigned alpha = (AWindow.LayeredFlags & LWA_ALPHA) ? AWindow.Alpha : 255;
  std::uint32_t key = (GetRValue(AWindow.Key) << 16) | (GetGValue(AWindow.Key) << 8) | GetBValue(AWindow.Key);
  auto convert = [&](std::uint32_t p) -> std::uint32_t {
    if (!AWindow.Argb) return p | 0xFF000000u;
    if (keyed && (p & 0xFFFFFF) == key) return 0;
    return constant ? premultiply(p, alpha) : p;
  };

  if (EnsureShm(AWindow)) {
    XImage* image = AWindow.Shm.Image;
    // No wait for the server to finish reading earlier puts from this memory: every pixel
    // written here is put again at once, so an earlier put that reads it shows it a moment early
    // and the last put of every pixel shows its final value.
    bool native = native_format(image);
    for (int y = y1; y < y2; ++y) {
      const std::uint32_t* from = surface.Row(y);
      if (native) {
        auto* to = reinterpret_cast<std::uint32_t*>(image->data +
                                                    static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
        if (!AWindow.Argb)
          // The common case in a loop the compiler can widen: opaque pixels as they are.
          for (int x = x1; x < x2; ++x) to[x] = from[x] | 0xFF000000u;
        else
          for (int x = x1; x < x2; ++x) to[x] = convert(from[x]);
      } else {
        for (int x = x1; x < x2; ++x) XPutPixel(image, x, y, pixel_value(image, convert(from[x])));
      }
    }
    XShmPutImage(FDisplay, AWindow.Xid, gc, image, x1, y1, x1, y1, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    return;
  }

  Visual* visual = AWindow.Argb ? FArgbVisual : FVisual;
  int depth = AWindow.Argb ? 32 : FDepth;
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * height);
  XImage* image = XCreateImage(FDisplay, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                               reinterpret_cast<char*>(buffer.data()), static_cast<unsigned>(width),
                               static_cast<unsigned>(height), 32, width * 4);
  if (!image) return;
  bool native = native_format(image);
  if (!native) {
    // Another pixel layout: Xlib packs the pixels into a buffer of its own size.
    image->data = nullptr;
    XDestroyImage(image);
    image = XCreateImage(FDisplay, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                         static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image) return;
    buffer.assign(static_cast<std::size_t>(image->bytes_per_line) * height / 4 + 1, 0);
    image->data = reinterpret_cast<char*>(buffer.data());
  }
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = surface.Row(y1 + y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = convert(from[x1 + x]);
      if (native)
        buffer[static_cast<std::size_t>(y) * width + x] = p;
      else
        XPutPixel(image, x, y, pixel_value(image, p));
    }
  }
  XPutImage(FDisplay, AWindow.Xid, gc, image, 0, 0, x1, y1, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  image->data = nullptr;
  XDestroyImage(image);
}

void X11Display::SurfacePresented(HWND AWnd, const pixman_region32_t& ADamage) {
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w || !w->Xid || w->Map == MapState::Unmapped) return;
  // Gathered, not put: a window repainted child by child would send its pixels once per child
  // (the parent's background under each of them again), each put with a flush of its own.
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&ADamage), &count);
  if (count == 0) return;
  w->Damage.insert(w->Damage.end(), boxes, boxes + count);
  FDamaged = true;
}

void X11Display::PresentDamage() {
  Lock lock(FMutex);
  if (!FDamaged) return;
  FDamaged = false;
  for (auto& [hwnd, window] : FWindows) {
    TopWindow& w = window;
    if (w.Damage.empty()) continue;
    std::vector<pixman_box32_t> damage = std::move(w.Damage);
    w.Damage.clear();
    if (!w.Xid || w.Map == MapState::Unmapped) continue;
    // The union: a pixel damaged by several paints goes to the server once.
    pixman_region32_t region;
    pixman_region32_init_rects(&region, damage.data(), static_cast<int>(damage.size()));
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    for (int i = 0; i < count; ++i) Present(w, RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    if (CutsByPixels(w) && w.Surface) {
      for (int i = 0; i < count; ++i) UpdateShownRuns(w, boxes[i].y1, boxes[i].y2);
      ApplyShape(w);
    }
    pixman_region32_fini(&region);
  }
  XFlush(FDisplay);
}

} // namespace kx::display::x11
