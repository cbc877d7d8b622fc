/*
 * Records what the window system reports about its windows and paints a picture of the desktop
 * from those records on request. The callbacks only store state under one mutex; pixels are
 * touched in Compose, which walks the z-order from the back and hands each shown window to Draw.
 * Draw reads the window's shared surface, so a capture holds what has been painted by then.
 * CaptureDesktop reaches Compose only when the current display is of this class.
 */
#include "platform/display/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "platform/gdi/png.h"
#include "platform/win/winuser.h"

namespace kx::display {
namespace {

// The classic desktop background.
constexpr std::uint32_t kDesktopColour = 0xFF3A6EA5;

struct TopWindow {
  RECT Bounds{};
  bool Visible = false;
  std::shared_ptr<gdi::Surface> Surface;
  // No value means the whole window shows, an empty list that nothing of it does. The boxes are in
  // window coordinates.
  std::optional<std::vector<pixman_box32_t>> Shape;
  bool Layered = false;
  COLORREF Key = 0;
  BYTE Alpha = 255;
  DWORD Flags = 0;
  String Title;
};

// Source-over for one pixel, with an opaque result. Black 0xFF000000 over white with AAlpha 128
// gives sa = (255 * 128 + 127) / 255 = 128, and each channel becomes 0 + 255 * 127 / 255 = 127.
std::uint32_t blend(std::uint32_t ADst, std::uint32_t ASrc, unsigned AAlpha) {
  // ASrc premultiplied by its own alpha, then by AAlpha (0..255).
  unsigned sa = ((ASrc >> 24) * AAlpha + 127) / 255;
  auto channel = [&](int shift) {
    unsigned s = ((ASrc >> shift) & 0xFF) * AAlpha / 255, d = (ADst >> shift) & 0xFF;
    // A channel larger than its pixel's alpha can push the sum past 255, which would spill into
    // the neighbouring channel once shifted.
    return std::min(255u, s + d * (255 - sa) / 255);
  };
  return 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

class HeadlessDisplay : public win::Display {
public:
  HeadlessDisplay(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}

  std::string Name() const override { return "headless"; }
  std::vector<win::DisplayMonitor> Monitors() override {
    RECT screen{0, 0, FWidth, FHeight};
    return {{screen, screen, true}};
  }
  void WindowCreated(HWND AWnd, const RECT& ABounds, std::shared_ptr<gdi::Surface> ASurface) override {
    std::lock_guard lock(FMutex);
    // A handle reported again keeps its visibility, shape and layering, and the search below keeps
    // its place in the order. A new one starts hidden and on top.
    TopWindow& w = FWindows[AWnd];
    w.Bounds = ABounds;
    w.Surface = std::move(ASurface);
    if (std::find(FOrder.begin(), FOrder.end(), AWnd) == FOrder.end()) FOrder.insert(FOrder.begin(), AWnd);
  }
  void WindowDestroyed(HWND AWnd) override {
    std::lock_guard lock(FMutex);
    FWindows.erase(AWnd);
    std::erase(FOrder, AWnd);
  }
  void WindowShown(HWND AWnd, bool AVisible) override {
    std::lock_guard lock(FMutex);
    // Uses find, not operator[], so a report about an unknown handle is dropped instead of
    // creating a record without a surface.
    if (auto it = FWindows.find(AWnd); it != FWindows.end()) it->second.Visible = AVisible;
  }
  void WindowMoved(HWND AWnd, const RECT& ABounds) override {
    std::lock_guard lock(FMutex);
    if (auto it = FWindows.find(AWnd); it != FWindows.end()) it->second.Bounds = ABounds;
  }
  void WindowZOrder(const std::vector<HWND>& ATopFirst) override {
    std::lock_guard lock(FMutex);
    // Replaces the whole order: a recorded window missing from the list is not drawn, and a listed
    // handle without a record is skipped.
    FOrder = ATopFirst;
  }
  void WindowRegion(HWND AWnd, const pixman_region32_t* ARegion) override {
    std::lock_guard lock(FMutex);
    auto it = FWindows.find(AWnd);
    if (it == FWindows.end()) return;
    if (!ARegion) {
      it->second.Shape.reset();
      return;
    }
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(ARegion), &count);
    // Copied because pixman's pointer leads into the caller's region. An empty region gives an
    // empty list, which hides the window, unlike the reset above.
    it->second.Shape = std::vector<pixman_box32_t>(boxes, boxes + count);
  }
  void WindowLayered(HWND AWnd, bool ALayered, COLORREF AKey, BYTE AAlpha, DWORD AFlags) override {
    std::lock_guard lock(FMutex);
    if (auto it = FWindows.find(AWnd); it != FWindows.end()) {
      it->second.Layered = ALayered;
      it->second.Key = AKey;
      it->second.Alpha = AAlpha;
      it->second.Flags = AFlags;
    }
  }
  void WindowTitle(HWND AWnd, const String& ATitle) override {
    std::lock_guard lock(FMutex);
    if (auto it = FWindows.find(AWnd); it != FWindows.end()) it->second.Title = ATitle;
  }
  void SurfacePresented(HWND, const pixman_region32_t&) override {}
  void SetCursor(HCURSOR ACursor) override {
    std::lock_guard lock(FMutex);
    FCursor = ACursor;
  }
  void SetCursorPos(POINT APoint) override {
    std::lock_guard lock(FMutex);
    FCursorPos = APoint;
  }

  std::unique_ptr<gdi::Surface> Compose() {
    std::lock_guard lock(FMutex);
    auto image = std::make_unique<gdi::Surface>(FWidth, FHeight);
    std::fill(image->Bits(), image->Bits() + static_cast<std::size_t>(FWidth) * FHeight, kDesktopColour);
    for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it) {
      auto found = FWindows.find(*it);
      if (found == FWindows.end() || !found->second.Visible || !found->second.Surface) continue;
      Draw(*image, found->second);
    }
    return image;
  }

private:
  static bool inside_shape(const TopWindow& AWindow, int X, int Y) {
    if (!AWindow.Shape) return true;
    for (auto& box : *AWindow.Shape)
      if (X >= box.x1 && X < box.x2 && Y >= box.y1 && Y < box.y2) return true;
    return false;
  }

  // The extent comes from the surface; Bounds gives only the corner. With left = -10, columns 0 to
  // 9 are skipped and column 10 lands on screen column 0.
  void Draw(gdi::Surface& AImage, const TopWindow& AWindow) {
    const gdi::Surface& source = *AWindow.Surface;
    // Only a layered window with neither flag uses the alpha in its own pixels. Alpha counts only
    // with LWA_ALPHA, so a window with just a colour key draws at 255 even if its Alpha is 0.
    bool per_pixel = AWindow.Layered && !(AWindow.Flags & (LWA_ALPHA | LWA_COLORKEY));
    unsigned constant = AWindow.Layered && (AWindow.Flags & LWA_ALPHA) ? AWindow.Alpha : 255;
    // COLORREF keeps red in the low byte, the surface in bits 16 to 23: RGB(255, 0, 0) is
    // 0x000000FF and becomes 0xFFFF0000. Both sides of the comparison get full alpha, so only
    // colour decides.
    std::uint32_t key =
        0xFF000000u | (GetRValue(AWindow.Key) << 16) | (GetGValue(AWindow.Key) << 8) | GetBValue(AWindow.Key);
    bool keyed = AWindow.Layered && (AWindow.Flags & LWA_COLORKEY);
    for (int y = 0; y < source.Height(); ++y) {
      int dy = AWindow.Bounds.top + y;
      if (dy < 0 || dy >= FHeight) continue;
      for (int x = 0; x < source.Width(); ++x) {
        int dx = AWindow.Bounds.left + x;
        if (dx < 0 || dx >= FWidth || !inside_shape(AWindow, x, y)) continue;
        std::uint32_t pixel = source.Pixel(x, y);
        if (keyed && (pixel | 0xFF000000u) == key) continue;
        std::uint32_t& target = AImage.Row(dy)[dx];
        if (per_pixel)
          target = blend(target, pixel, 255);
        else if (constant == 255)
          target = pixel | 0xFF000000u;
        else
          target = blend(target, pixel | 0xFF000000u, constant);
      }
    }
  }

  int FWidth, FHeight;
  // Guards the members below. The size is not changed after construction, so Monitors reads it
  // without the lock.
  std::mutex FMutex;
  std::map<HWND, TopWindow> FWindows;
  std::vector<HWND> FOrder; // topmost first
  HCURSOR FCursor = nullptr;
  POINT FCursorPos{};
};

std::unique_ptr<win::Display> make_default() {
  int width = 1920, height = 1080;
  if (const char* size = std::getenv("KX_HEADLESS_SIZE")) {
    int w = 0, h = 0;
    // Both numbers must parse and lie in 1 to 16384, or both defaults stay: "800x600" is taken,
    // "800" and "20000x600" are not.
    if (std::sscanf(size, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
      width = w;
      height = h;
    }
  }
  return std::make_unique<HeadlessDisplay>(width, height);
}

// The comma expression registers the backend as a side effect of initialising this constant.
const bool kRegistered = (win::RegisterDisplayBackend("headless", make_default), true);

} // namespace

std::unique_ptr<win::Display> CreateHeadlessDisplay() { return make_default(); }

void UseHeadlessDisplay(int AWidth, int AHeight) {
  win::SetDisplay(std::make_unique<HeadlessDisplay>(AWidth, AHeight));
}

std::unique_ptr<gdi::Surface> CaptureDesktop() {
  auto* headless = dynamic_cast<HeadlessDisplay*>(&win::CurrentDisplay());
  return headless ? headless->Compose() : nullptr;
}

} // namespace kx::display

namespace kx::display {

bool SaveDesktopPNG(const std::string& APath) {
  auto image = CaptureDesktop();
  return image && gdi::SaveSurfacePNG(*image, APath);
}

bool SaveWindowPNG(HWND AWnd, const std::string& APath) {
  // Does not go through Compose, so unlike SaveDesktopPNG it does not need the headless display.
  auto image = win::CaptureWindow(AWnd);
  return image && gdi::SaveSurfacePNG(*image, APath);
}

} // namespace kx::display
