#pragma once
// Shared by the X11 display's sources only: the one header that brings in Xlib, whose macros
// (None, Bool, Status, ...) must stay out of everything the rest of the system includes.

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"
#include "platform/win/display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace kx::display::x11 {

struct Atoms {
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE, WM_CHANGE_STATE, WM_CLIENT_MACHINE;
  Atom _NET_WM_PING, _NET_WM_NAME, _NET_WM_PID, UTF8_STRING, _MOTIF_WM_HINTS;
  Atom _NET_WM_WINDOW_TYPE, _NET_WM_WINDOW_TYPE_NORMAL, _NET_WM_WINDOW_TYPE_DIALOG;
  Atom _NET_WM_WINDOW_TYPE_POPUP_MENU, _NET_WM_WINDOW_TYPE_TOOLTIP;
  Atom _NET_WM_STATE, _NET_WM_STATE_ABOVE, _NET_WM_STATE_SKIP_TASKBAR, _NET_WM_WINDOW_OPACITY;
  Atom _NET_SUPPORTED, _NET_SUPPORTING_WM_CHECK, _NET_WM_MOVERESIZE, _NET_ACTIVE_WINDOW, _NET_WORKAREA;
  Atom CLIPBOARD, TARGETS, TEXT, INCR, TIMESTAMP, KX_SELECTION;
  Atom Compositor; // _NET_WM_CM_S<screen>
};

// What the window system says about a window, read before the display's lock is taken (the
// window system's own lock comes first, never the other way round).
struct WindowTraits {
  DWORD Style = 0;
  DWORD ExStyle = 0;
  String ClassName;
  HWND Owner = nullptr;
  bool Iconic = false;
};
WindowTraits read_traits(HWND AWnd);

enum class WindowKind { Normal, Dialog, PopupMenu, Tooltip };
// Pop-ups without a caption that are tool windows or topmost (menus, hints, drop-downs) are left
// to us entirely (override-redirect); everything else is managed by the window manager.
WindowKind window_kind(const WindowTraits& ATraits);
bool is_unmanaged(const WindowTraits& ATraits);

// Keys: the virtual key of a key symbol (0 when it has none), and a symbol's character when no
// input method is there to say it.
UINT vk_for_keysym(KeySym ASym);
char32_t keysym_to_unicode(KeySym ASym);

struct ShmBuffer {
  XShmSegmentInfo Info{};
  XImage* Image = nullptr;
};

enum class MapState { Unmapped, Requested, Mapped };

// What an X window can be of a window's rectangle: no X window is empty.
inline RECT x_rect(const RECT& ABounds) {
  return RECT{ABounds.left, ABounds.top, std::max(ABounds.right, ABounds.left + 1),
              std::max(ABounds.bottom, ABounds.top + 1)};
}

struct TopWindow {
  HWND Hwnd = nullptr;
  ::Window Xid = 0;
  // The X window's parent as the events read so far have it: the root, or a window manager's frame.
  ::Window Parent = 0;
  RECT Bounds{};  // as the window system has it
  RECT XBounds{}; // as last asked of or reported by the server
  std::shared_ptr<gdi::Surface> Surface;
  bool Visible = false;
  bool Iconic = false;
  MapState Map = MapState::Unmapped;
  int UnmapsExpected = 0;
  bool Argb = false;
  // Layered without a compositor: the pixels a colour key or zero alpha hides, cut out by a shape
  // (per row, the runs of pixels that show).
  std::vector<std::vector<std::pair<short, short>>> ShownRuns;
  bool Unmanaged = false;
  Colormap OwnColormap = 0;
  XIC Ic = nullptr;
  std::deque<RECT> Requested; // geometries asked of the server whose ConfigureNotify is still due
  std::optional<std::vector<XRectangle>> Shape;
  bool Layered = false;
  COLORREF Key = 0;
  BYTE Alpha = 255;
  DWORD LayeredFlags = 0;
  String Title;
  ShmBuffer Shm;
  // Damage of the backing store not shown yet, in window coordinates (boxes may overlap).
  std::vector<pixman_box32_t> Damage;
};

// The last error the server reported on one of our connections from this thread (0: none since
// the reset); such errors are expected now and then and never end the program.
int trapped_error();
void reset_trapped_error();

using Action = std::function<void()>;

inline constexpr long kWindowEventMask = ExposureMask | StructureNotifyMask | FocusChangeMask |
                                         KeymapStateMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                         ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                         LeaveWindowMask | PropertyChangeMask;

class X11Display : public win::Display {
public:
  explicit X11Display(::Display* AConnection);
  ~X11Display() override;

  std::string Name() const override { return "x11"; }
  std::string Desktop() const override { return FDesktop; }
  std::vector<win::DisplayMonitor> Monitors() override;
  void WindowCreated(HWND AWnd, const RECT& ABounds, std::shared_ptr<gdi::Surface> ASurface) override;
  void WindowDestroyed(HWND AWnd) override;
  void WindowShown(HWND AWnd, bool AVisible) override;
  void WindowMoved(HWND AWnd, const RECT& ABounds) override;
  void WindowZOrder(const std::vector<HWND>& ATopFirst) override;
  void WindowRegion(HWND AWnd, const pixman_region32_t* ARegion) override;
  void WindowLayered(HWND AWnd, bool ALayered, COLORREF AKey, BYTE AAlpha, DWORD AFlags) override;
  void WindowTitle(HWND AWnd, const String& ATitle) override;
  void SurfacePresented(HWND AWnd, const pixman_region32_t& ADamage) override;
  void PresentDamage() override;
  void SetCursor(HCURSOR ACursor) override;
  void SetCursorPos(POINT APoint) override;
  int EventFd() override;
  void ProcessEvents() override;
  bool HidesMinimizedWindows() override;
  void WindowActivated(HWND AWnd) override;
  void CaptureChanged(HWND AWnd) override;
  bool StartSystemMoveSize(HWND AWnd, UINT AHitTest, POINT AScreen) override;
  bool OffersSystemMoveSize(HWND AWnd) override;
  void ClipboardClaimed() override;
  bool ForeignClipboard() override;
  bool ForeignClipboardText(String& AText) override;
  void Bell() override;

  ::Window XWindowOf(HWND AWnd);
  void Sync();

private:
  using Lock = std::lock_guard<std::recursive_mutex>;

  // x11display.cpp
  void ReadMonitors();
  // Whether a window manager runs and lists AFeature (0: any window manager).
  bool WindowManagerSupports(Atom AFeature);
  // Whether a window manager takes our minimized windows off the screen and keeps them.
  bool ManagerKeepsMinimized();
  // x11windows.cpp
  TopWindow* Find(HWND AWnd);
  TopWindow* FindX(::Window AXid);
  void CreateXWindow(TopWindow& AWindow, const WindowTraits& ATraits);
  void DestroyXWindow(TopWindow& AWindow);
  // Drops what we hold of the window's X window (the window itself is gone or going).
  void ForgetXWindow(TopWindow& AWindow);
  void ApplyHints(TopWindow& AWindow, const WindowTraits& ATraits);
  void ApplyShape(TopWindow& AWindow);
  bool WantsArgb(const TopWindow& AWindow);
  bool CutsByPixels(const TopWindow& AWindow) const;
  void UpdateShownRuns(TopWindow& AWindow, int ATop, int ABottom);
  void ApplyTitle(TopWindow& AWindow);
  void Reconcile(TopWindow& AWindow, const WindowTraits& ATraits);
  void MoveXWindow(TopWindow& AWindow);
  void FocusXWindow(TopWindow& AWindow);
  // x11present.cpp
  void Present(TopWindow& AWindow, const RECT& ARect);
  bool EnsureShm(TopWindow& AWindow);
  void ReleaseShm(TopWindow& AWindow);
  // x11events.cpp
  void HandleEvent(XEvent& AEvent, std::vector<Action>& AActions);
  void HandlePointer(XEvent& AEvent, TopWindow& AWindow, std::vector<Action>& AActions);
  void HandleRootFocus(const XFocusChangeEvent& AEvent, std::vector<Action>& AActions);
  void HandleConfigure(const XConfigureEvent& AEvent, TopWindow& AWindow, std::vector<Action>& AActions);
  // x11movesize.cpp
  void SendMoveResize(::Window AWindow, POINT AScreen, long ADirection);
  // Calls off a gesture handed to the window manager that it has not taken the pointer for yet.
  void CancelSystemMoveSize();
  // The manager took the pointer for the gesture handed to it.
  void ManagerTookMoveSize();
  // Whether the server has the first button down.
  bool Button1Held();
  // x11keys.cpp
  void OpenInputMethod();
  void CreateInputContext(TopWindow& AWindow);
  void HandleKey(XKeyEvent& AEvent, std::vector<Action>& AActions);
  void HandleKeymap(const char (&AKeys)[32], std::vector<Action>& AActions);
  // Shift, Ctrl and Alt as a key event's state names them.
  std::array<bool, 3> ModifiersHeld(unsigned AState);
  // x11clipboard.cpp
  void HandleSelectionRequest(const XSelectionRequestEvent& AEvent, std::vector<Action>& AActions);
  void AnswerSelectionRequest(const XSelectionRequestEvent& AEvent, const std::optional<String>& AText);
  bool WaitForSelection(Atom ATarget, Atom& AType, std::string& AData);
  bool ReadProperty(::Window AWindow, Atom AProperty, Atom& AType, std::string& AData);
  // x11cursors.cpp
  void ReleaseCursors();

  std::recursive_mutex FMutex;
  ::Display* FDisplay;
  int FScreen = 0;
  ::Window FRoot = 0;
  Visual* FVisual = nullptr;
  int FDepth = 0;
  Visual* FArgbVisual = nullptr;
  GC FGC = nullptr;
  GC FArgbGC = nullptr;
  Atoms FAtoms{};
  bool FShm = false;
  bool FDamaged = false; // some window holds damage not shown yet
  bool FShape = false;
  bool FRandr = false;
  int FRandrEvent = 0;
  bool FXcursorArgb = false;
  XIM FInputMethod = nullptr;
  int FEpoll = -1;
  int FQueued = -1; // an eventfd signalled when Xlib holds events already read from the socket
  bool FQueuedSignalled = false;
  long FOwnerThread = 0;
  std::map<HWND, TopWindow> FWindows;
  std::map<::Window, HWND> FByXid;
  std::vector<HWND> FStack; // our mapped windows as last stacked, topmost first
  std::vector<win::DisplayMonitor> FMonitors;
  std::string FDesktop; // the desktop our consoles record: this server's
  ::Window FFocused = 0;
  HWND FPendingFocus = nullptr;
  bool FFocusLost = false;
  unsigned FButtons = 0; // X buttons we reported pressed
  ::Window FMoveSizeHanded = 0; // a window whose move or size went to the manager, until it holds the pointer
  // Another client framed or minimized one of our windows: a window manager runs, whether it says
  // so on the root window or not.
  bool FManagerSeen = false;
  POINT FLastPointer{-32768, -32768};
  Time FLastTime = CurrentTime;
  ::Window FSelectionWindow = 0;
  Cursor FCursor = 0;
  std::map<HCURSOR, Cursor> FCursors;
  Cursor FBlankCursor = 0;
};

} // namespace kx::display::x11
