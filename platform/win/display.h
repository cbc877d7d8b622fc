#pragma once
// What the window system asks of a display: the screen and its monitors, where top-level windows
// appear (shown, hidden, moved, resized, shaped, layered, their surface presented), the cursor, and
// a file descriptor to wait on beside the message queues. Backends live in platform/display and are
// chosen by KX_DISPLAY ("headless" or "x11"); without it, x11 when DISPLAY is set, else headless.

#include <pixman.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

namespace kx::win {

struct DisplayMonitor {
  RECT Bounds;
  RECT WorkArea;
  bool Primary;
};

// The headless desktop of this process: "headless/" and KX_DESKTOP when that is set; else one of
// its own, made at first use and put into KX_DESKTOP, so that the processes it starts share it and
// no other program does (a test run never shares a desktop with an operator's program).
std::string HeadlessDesktop();
// Puts this process on the headless desktop of that name (a test fixture's: several desktops in
// one process, or one shared by several).
void SetHeadlessDesktop(const std::string& AName);
// The desktop of an X display name, "[host]:number[.screen]": "x11/", the host ("unix" and none
// both mean this machine's local server) and the number; empty for a text that names no display.
std::string X11Desktop(std::string_view ADisplayName);

class Display {
public:
  virtual ~Display() = default;
  virtual std::string Name() const = 0;
  // The desktop this display shows, as the consoles started on it record it: the process's
  // headless desktop unless the display is that of an X server.
  virtual std::string Desktop() const { return HeadlessDesktop(); }
  virtual std::vector<DisplayMonitor> Monitors() = 0;

  // Top-level windows. Bounds are screen coordinates of the whole window; the surface is the
  // window's backing store and keeps its identity for the window's life (it is resized in place).
  virtual void WindowCreated(HWND AWnd, const RECT& ABounds, std::shared_ptr<gdi::Surface> ASurface) = 0;
  virtual void WindowDestroyed(HWND AWnd) = 0;
  virtual void WindowShown(HWND AWnd, bool AVisible) = 0;
  virtual void WindowMoved(HWND AWnd, const RECT& ABounds) = 0;
  // Every top-level window, topmost first.
  virtual void WindowZOrder(const std::vector<HWND>& ATopFirst) = 0;
  // The window's shape in window coordinates; null removes it.
  virtual void WindowRegion(HWND AWnd, const pixman_region32_t* ARegion) = 0;
  virtual void WindowLayered(HWND AWnd, bool ALayered, COLORREF AKey, BYTE AAlpha, DWORD AFlags) = 0;
  virtual void WindowTitle(HWND AWnd, const String& ATitle) = 0;
  // Pixels of the window's surface changed inside ADamage (window coordinates). A display may
  // gather the damage and show it all at the next PresentDamage.
  virtual void SurfacePresented(HWND AWnd, const pixman_region32_t& ADamage) = 0;
  // Shows the damage gathered so far. The window system calls it whenever a thread is about to
  // wait or finds its queue empty, so that a burst of paints reaches the screen once.
  virtual void PresentDamage() {}

  virtual void SetCursor(HCURSOR ACursor) = 0;
  virtual void SetCursorPos(POINT APoint) = 0;

  // A descriptor that becomes readable when the backend has events; -1 when it never has any.
  virtual int EventFd() { return -1; }
  // Reads pending events and feeds them to the window system (input.h, DisplayActivated ...).
  virtual void ProcessEvents() {}

  // Whether the desktop takes a minimized window off the screen and keeps a way back to it (a
  // window manager does); otherwise a minimized window stays on the screen as a caption strip.
  virtual bool HidesMinimizedWindows() { return true; }

  // The program activated one of its top-level windows: a desktop gives it the keyboard.
  virtual void WindowActivated(HWND) {}
  // A window took the mouse capture (null: it was released): the desktop's pointer goes to it
  // even outside our windows.
  virtual void CaptureChanged(HWND) {}
  // Moving (AHitTest HTCAPTION) or sizing (a border code) with the mouse, its button pressed at
  // AScreen: true when the desktop's window manager took it over, false to run the window
  // system's own loop.
  virtual bool StartSystemMoveSize(HWND, UINT /*AHitTest*/, POINT /*AScreen*/) { return false; }
  // Whether StartSystemMoveSize would take the window over now.
  virtual bool OffersSystemMoveSize(HWND) { return false; }

  // The desktop's clipboard. Our clipboard was emptied by the program: it owns the desktop's now.
  virtual void ClipboardClaimed() {}
  // Another application owns the desktop's clipboard, and its text is what a paste gets.
  virtual bool ForeignClipboard() { return false; }
  virtual bool ForeignClipboardText(String& /*AText*/) { return false; }

  // The desktop's bell; a display without a speaker stays silent.
  virtual void Bell() {}
};

using DisplayFactory = std::function<std::unique_ptr<Display>()>;

// Backends register themselves by name; the first use of the display picks one.
void RegisterDisplayBackend(const std::string& AName, DisplayFactory AFactory);
// The display in use (created on first use; a memory-only stand-in when no backend is linked).
Display& CurrentDisplay();
// Replaces the display (tests); windows that exist keep their surfaces but are not re-announced.
void SetDisplay(std::unique_ptr<Display> ADisplay);

// Shows the damage the display in use has gathered; nothing when no display has been made yet.
void PresentDisplayDamage();

// The backing store of a top-level window (null for other windows).
std::shared_ptr<gdi::Surface> TopLevelSurface(HWND AWnd);

// Events a backend reports: the user activated one of our top-level windows, or another
// application (AWnd null).
void DisplayActivated(HWND AWnd);
// The desktop's keyboard focus went to no window: the window of another application that held it
// has gone, and nothing else (no window manager) gives it to another. The window that was active
// when the application lost the activation is active again and takes the keyboard.
void DisplayFocusFreed();

// Another application took the desktop's clipboard: ours is emptied, as EmptyClipboard would.
void DisplayClipboardLost();
// The text our clipboard holds, for another application that pastes it; false when there is none.
bool ClipboardTextForDisplay(String& AText);
// The screen or its monitors changed: the desktop window takes the new size, top-level windows get
// WM_DISPLAYCHANGE.
void DisplayMonitorsChanged();

// A copy of a window's pixels as they are in its top-level's backing store (the client area only
// with AClientOnly); null for an invalid or hidden-less window without a surface.
std::unique_ptr<gdi::Surface> CaptureWindow(HWND AWnd, bool AClientOnly = false);

} // namespace kx::win
