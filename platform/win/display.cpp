// The display in use: chosen among the registered backends by KX_DISPLAY (or DISPLAY), with a
// memory-only stand-in when none is linked into the program.

#include "platform/win/display.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>

#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

namespace kx::win {
namespace {

// Keeps one process-wide display behind a mutex. The first call of CurrentDisplay makes it through
// a registered factory, so a backend has to be registered before then to be considered. The
// primary monitor's size is carried into the shared screen size and, in SetDisplay and
// DisplayMonitorsChanged, into the desktop window's rectangles under the state lock. Desktop names
// live in the environment, guarded by a mutex of their own. The two surface functions at the end
// read window state under the state lock and do not ask the display.
constexpr const char* kDesktopVariable = "KX_DESKTOP";

// Allocated and never deleted, like the other statics here, so that it works for constructors and
// destructors of static objects in whatever order they run.
std::mutex& desktop_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Ignores what it is told and reports one primary monitor, so callers need no check for a missing
// display.
class NullDisplay : public Display {
public:
  std::string Name() const override { return "null"; }
  std::vector<DisplayMonitor> Monitors() override {
    return {{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080}, true}};
  }
  void WindowCreated(HWND, const RECT&, std::shared_ptr<gdi::Surface>) override {}
  void WindowDestroyed(HWND) override {}
  void WindowShown(HWND, bool) override {}
  void WindowMoved(HWND, const RECT&) override {}
  void WindowZOrder(const std::vector<HWND>&) override {}
  void WindowRegion(HWND, const pixman_region32_t*) override {}
  void WindowLayered(HWND, bool, COLORREF, BYTE, DWORD) override {}
  void WindowTitle(HWND, const String&) override {}
  void SurfacePresented(HWND, const pixman_region32_t&) override {}
  void SetCursor(HCURSOR) override {}
  void SetCursorPos(POINT) override {}
};

std::mutex& display_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::map<std::string, DisplayFactory>& backends() {
  static auto* map = new std::map<std::string, DisplayFactory>;
  return *map;
}

// Read and written only with display_mutex held.
std::unique_ptr<Display>& current() {
  static auto* display = new std::unique_ptr<Display>;
  return *display;
}

// An empty KX_DISPLAY counts as unset, while DISPLAY counts even when empty. A name given in
// KX_DISPLAY that is not registered leads straight to NullDisplay; only the automatic choice of
// "x11" falls back to "headless" first. A factory must not return null, since CurrentDisplay
// dereferences the result.
std::unique_ptr<Display> choose() {
  auto& list = backends();
  const char* wanted = std::getenv("KX_DISPLAY");
  std::string name = wanted && *wanted ? wanted : (std::getenv("DISPLAY") ? "x11" : "headless");
  auto it = list.find(name);
  if (it == list.end() && !(wanted && *wanted)) it = list.find("headless");
  if (it != list.end()) return it->second();
  return std::make_unique<NullDisplay>();
}

} // namespace

std::string HeadlessDesktop() {
  // Held from the read to the setenv, so two threads asking at once cannot each make a name.
  std::lock_guard lock(desktop_mutex());
  if (const char* name = std::getenv(kDesktopVariable); name && *name) return std::string("headless/") + name;
  std::random_device random;
  char token[48];
  // At most 11 characters of process id, a dash, 16 hex digits and the terminator: 29 bytes, which
  // fits.
  std::snprintf(token, sizeof token, "%d-%08x%08x", static_cast<int>(::getpid()), random(), random());
  ::setenv(kDesktopVariable, token, 1);
  return std::string("headless/") + token;
}

void SetHeadlessDesktop(const std::string& AName) {
  std::lock_guard lock(desktop_mutex());
  ::setenv(kDesktopVariable, AName.c_str(), 1);
}

std::string X11Desktop(std::string_view ADisplayName) {
  // The last colon is the one before the number, as the host may hold colons itself. "unix/:0.1"
  // ends as "x11/:0", and "tcp/box:10.0" as "x11/box:10".
  std::size_t colon = ADisplayName.rfind(':');
  if (colon == std::string_view::npos) return {};
  std::string_view host = ADisplayName.substr(0, colon);
  // A transport before the host ("unix/:0", "tcp/host:0") says how, not which server; "unix" and
  // "local" reach this machine's.
  if (std::size_t slash = host.find('/'); slash != std::string_view::npos) {
    std::string_view transport = host.substr(0, slash);
    host = host.substr(slash + 1);
    if (transport == "unix" || transport == "local") host = {};
  }
  if (host == "unix") host = {};
  std::string_view rest = ADisplayName.substr(colon + 1);
  std::size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  // Nine digits at most keep stoul in range. The round trip through a number drops leading zeros,
  // so ":007" and ":7" name the same desktop.
  if (digits == 0 || digits > 9 || (digits < rest.size() && rest[digits] != '.')) return {};
  return "x11/" + std::string(host) + ":" + std::to_string(std::stoul(std::string(rest.substr(0, digits))));
}

void RegisterDisplayBackend(const std::string& AName, DisplayFactory AFactory) {
  std::lock_guard lock(display_mutex());
  backends()[AName] = std::move(AFactory);
}

// The factory and Monitors run with the mutex held, and it is not recursive: neither may call back
// into CurrentDisplay or RegisterDisplayBackend.
Display& CurrentDisplay() {
  std::lock_guard lock(display_mutex());
  auto& display = current();
  if (!display) {
    display = choose();
    for (auto& m : display->Monitors())
      if (m.Primary) detail::set_screen_size(m.Bounds.right - m.Bounds.left, m.Bounds.bottom - m.Bounds.top);
  }
  return *display;
}

void PresentDisplayDamage() {
  Display* display;
  {
    std::lock_guard lock(display_mutex());
    // Only the pointer is taken under the lock; PresentDamage runs outside it, so a backend may
    // call CurrentDisplay from there. SetDisplay must not replace the display meanwhile.
    display = current().get();
  }
  if (display) display->PresentDamage();
}

void SetDisplay(std::unique_ptr<Display> ADisplay) {
  RECT screen{0, 0, 1920, 1080};
  {
    std::lock_guard lock(display_mutex());
    current() = ADisplay ? std::move(ADisplay) : std::make_unique<NullDisplay>();
    for (auto& m : current()->Monitors())
      if (m.Primary) screen = m.Bounds;
  }
  // The display mutex is released before the state lock is taken, so this function never holds
  // both.
  detail::set_screen_size(screen.right - screen.left, screen.bottom - screen.top);
  detail::StateGuard guard(detail::state_lock());
  detail::desktop()->Rect = screen;
  detail::desktop()->Client = screen;
}

void DisplayMonitorsChanged() {
  RECT screen{0, 0, 1920, 1080};
  for (auto& m : CurrentDisplay().Monitors())
    if (m.Primary) screen = m.Bounds;
  detail::set_screen_size(screen.right - screen.left, screen.bottom - screen.top);
  {
    detail::StateGuard guard(detail::state_lock());
    detail::desktop()->Rect = screen;
    detail::desktop()->Client = screen;
  }
  // Sent after the state lock is released, as the window procedures it runs are arbitrary code.
  SendMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32,
               MAKELPARAM(static_cast<WORD>(screen.right - screen.left),
                          static_cast<WORD>(screen.bottom - screen.top)));
}

std::shared_ptr<gdi::Surface> TopLevelSurface(HWND AWnd) {
  detail::StateGuard guard(detail::state_lock());
  detail::Window* w = detail::window_ptr(AWnd);
  // The shared pointer keeps the surface alive for the caller after the lock is gone.
  return w && w->IsTopLevel() ? w->Surface : nullptr;
}

std::unique_ptr<gdi::Surface> CaptureWindow(HWND AWnd, bool AClientOnly) {
  detail::StateGuard guard(detail::state_lock());
  detail::Window* w = detail::window_ptr(AWnd);
  if (!w) return nullptr;
  detail::Window* top = detail::top_level_of(w);
  if (!top || !top->Surface) return nullptr;
  POINT offset = detail::offset_in_top_level(w);
  RECT area = AClientOnly ? detail::client_rect_in_window(w)
                          : RECT{0, 0, detail::rect_width(w->Rect), detail::rect_height(w->Rect)};
  // Moves the area into the top-level window's coordinates, where the pixels are: a 100 by 50
  // child at offset (10, 20) is read from (10, 20) to (110, 70).
  area = detail::offset_rect(area, offset.x, offset.y);
  auto copy = std::make_unique<gdi::Surface>(detail::rect_width(area), detail::rect_height(area));
  const gdi::Surface& source = *top->Surface;
  for (int y = 0; y < copy->Height(); ++y)
    for (int x = 0; x < copy->Width(); ++x) {
      int sx = area.left + x, sy = area.top + y;
      // The copy has the window's size even where the window reaches beyond the backing store;
      // those pixels become 0.
      copy->Row(y)[x] =
          sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height() ? source.Pixel(sx, sy) : 0;
    }
  return copy;
}

} // namespace kx::win
