// The X11 display: the connection, the screen and its monitors, and the one wait the window system
// shares with it (the connection's descriptor behind an epoll set).

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/display/headless.h"
#include "platform/display/x11.h"
#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

namespace kx::display::x11 {
namespace {

// Errors on our connections are expected now and then (a window the server already destroyed, a
// shared-memory attach refused): they are remembered, never fatal. Other connections keep the
// handler they had.
std::mutex g_error_mutex;
// Guarded by g_error_mutex. Membership alone decides whether on_error swallows an error or passes
// it on, so a connection has to be in here before its first request and stay until it is closed.
std::set<::Display*> g_connections;
XErrorHandler g_previous_handler = nullptr;
// Xlib calls the handler on whichever thread reads the error from the connection, so each thread
// sees only the errors it read itself. The value stays until reset_trapped_error clears it.
thread_local int t_last_error = 0;

int on_error(::Display* ADisplay, XErrorEvent* AEvent) {
  bool ours;
  XErrorHandler previous;
  {
    std::lock_guard lock(g_error_mutex);
    ours = g_connections.count(ADisplay) != 0;
    previous = g_previous_handler;
  }
  // Called without the lock: the default handler ends the process, and ending it closes our
  // displays, which take the lock again.
  if (!ours) return previous ? previous(ADisplay, AEvent) : 0;
  t_last_error = AEvent->error_code;
  return 0;
}

// Xlib has one error handler for the whole process, so it is installed when the set goes from
// empty to filled. After the last display closes, on_error stays installed. The next first
// connection may then get on_error back as the previous handler, and storing that would make
// on_error call itself without end.
void add_connection(::Display* ADisplay) {
  std::lock_guard lock(g_error_mutex);
  if (g_connections.empty()) {
    XErrorHandler previous = XSetErrorHandler(on_error);
    if (previous != on_error) g_previous_handler = previous;
  }
  g_connections.insert(ADisplay);
}

void remove_connection(::Display* ADisplay) {
  std::lock_guard lock(g_error_mutex);
  g_connections.erase(ADisplay);
}

long current_tid() {
  thread_local long tid = static_cast<long>(syscall(SYS_gettid));
  return tid;
}

// Rectangles that do not overlap, or only touch, give an all-zero RECT rather than an inverted
// one. {0,0,1920,1080} and {1920,0,3840,1080} meet with left and right both 1920, so the result is
// empty.
RECT intersect(const RECT& A, const RECT& B) {
  RECT r{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
         std::min(A.bottom, B.bottom)};
  return r.left < r.right && r.top < r.bottom ? r : RECT{};
}

} // namespace

// Requests are buffered and their errors come back later. To test one, reset the code, make the
// request, force a round trip such as XSync, and only then read it here.
int trapped_error() { return t_last_error; }
void reset_trapped_error() { t_last_error = 0; }

WindowTraits read_traits(HWND AWnd) {
  WindowTraits t;
  t.Style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  t.ExStyle = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_EXSTYLE));
  WCHAR name[256];
  int length = GetClassNameW(AWnd, name, 256);
  // The clamp keeps a negative length from turning into a huge size_t. A length of zero gives an
  // empty class name.
  t.ClassName.assign(name, static_cast<std::size_t>(std::max(length, 0)));
  t.Owner = GetWindow(AWnd, GW_OWNER);
  t.Iconic = IsIconic(AWnd);
  return t;
}

bool is_unmanaged(const WindowTraits& ATraits) {
  bool popup = (ATraits.Style & WS_POPUP) && !(ATraits.Style & WS_CHILD);
  // WS_CAPTION is made of two bits (border and dialog frame), so the whole mask is compared. A
  // popup with only WS_BORDER has no caption and can still be unmanaged.
  bool captioned = (ATraits.Style & WS_CAPTION) == WS_CAPTION;
  return popup && !captioned && (ATraits.ExStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
}

WindowKind window_kind(const WindowTraits& ATraits) {
  if (is_unmanaged(ATraits)) {
    String name = ATraits.ClassName;
    // Only A to Z are folded, which is enough for the two searches below: THintWindow becomes
    // thintwindow, contains "hint" and counts as a tooltip.
    for (auto& c : name)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    bool hint = name.find(u"hint") != String::npos || name.find(u"tooltip") != String::npos;
    return hint ? WindowKind::Tooltip : WindowKind::PopupMenu;
  }
  if (ATraits.ExStyle & WS_EX_DLGMODALFRAME) return WindowKind::Dialog;
  bool captioned = (ATraits.Style & WS_CAPTION) == WS_CAPTION;
  // An owned window with a caption but no minimize box is treated as a dialog even without the
  // dialog frame style. Tool windows are left out and stay Normal.
  if (ATraits.Owner && captioned && !(ATraits.Style & WS_MINIMIZEBOX) &&
      !(ATraits.ExStyle & WS_EX_TOOLWINDOW))
    return WindowKind::Dialog;
  return WindowKind::Normal;
}

X11Display::X11Display(::Display* AConnection) : FDisplay(AConnection) {
  // Registered before any request goes out, so that errors during the setup below are remembered
  // instead of reaching the default handler, which ends the process.
  add_connection(FDisplay);
  FScreen = DefaultScreen(FDisplay);
  FRoot = RootWindow(FDisplay, FScreen);
  FVisual = DefaultVisual(FDisplay, FScreen);
  FDepth = DefaultDepth(FDisplay, FScreen);
  // The constructing thread becomes the one that serves events: EventFd returns -1 and
  // ProcessEvents does nothing on any other.
  FOwnerThread = current_tid();
  const char* name = XDisplayString(FDisplay);
  FDesktop = win::X11Desktop(name ? name : "");
  if (FDesktop.empty()) FDesktop = std::string("x11/") + (name ? name : "");

  // XInternAtoms writes its results straight over FAtoms, so this order has to match the order of
  // the fields in Atoms. A new atom goes into both at the same position.
  static const char* const names[] = {"WM_PROTOCOLS",
                                      "WM_DELETE_WINDOW",
                                      "WM_STATE",
                                      "WM_CHANGE_STATE",
                                      "WM_CLIENT_MACHINE",
                                      "_NET_WM_PING",
                                      "_NET_WM_NAME",
                                      "_NET_WM_PID",
                                      "UTF8_STRING",
                                      "_MOTIF_WM_HINTS",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_WINDOW_TYPE_DIALOG",
                                      "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                                      "_NET_WM_WINDOW_TYPE_TOOLTIP",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_ABOVE",
                                      "_NET_WM_STATE_SKIP_TASKBAR",
                                      "_NET_WM_WINDOW_OPACITY",
                                      "_NET_SUPPORTED",
                                      "_NET_SUPPORTING_WM_CHECK",
                                      "_NET_WM_MOVERESIZE",
                                      "_NET_ACTIVE_WINDOW",
                                      "_NET_WORKAREA",
                                      "CLIPBOARD",
                                      "TARGETS",
                                      "TEXT",
                                      "INCR",
                                      "TIMESTAMP",
                                      "KX_SELECTION"};
  // The extra one is Compositor, which is interned separately below. The check catches a missing
  // or surplus name, but not two that are swapped.
  static_assert(sizeof(Atoms) == (sizeof(names) / sizeof(names[0]) + 1) * sizeof(Atom));
  XInternAtoms(FDisplay, const_cast<char**>(names), static_cast<int>(sizeof(names) / sizeof(names[0])), False,
               reinterpret_cast<Atom*>(&FAtoms));
  // The name carries the screen number (_NET_WM_CM_S0 on screen 0), so it cannot stand in the
  // fixed table.
  FAtoms.Compositor = XInternAtom(FDisplay, ("_NET_WM_CM_S" + std::to_string(FScreen)).c_str(), False);

  int major, minor, pixmaps;
  // Setting the variable to any value, even an empty one, turns shared memory off.
  FShm = XShmQueryExtension(FDisplay) && XShmQueryVersion(FDisplay, &major, &minor, &pixmaps) &&
         std::getenv("KX_X11_NO_SHM") == nullptr;
  int event_base, error_base;
  FShape = XShapeQueryExtension(FDisplay, &event_base, &error_base);
  if (XRRQueryExtension(FDisplay, &FRandrEvent, &error_base)) {
    FRandr = true;
    XRRSelectInput(FDisplay, FRoot,
                   RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }
  FXcursorArgb = XcursorSupportsARGB(FDisplay);

  XVisualInfo wanted{};
  wanted.screen = FScreen;
  wanted.depth = 32;
  wanted.c_class = TrueColor;
  int count = 0;
  if (XVisualInfo* list =
          XGetVisualInfo(FDisplay, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count)) {
    // The first 32-bit visual with the usual red, green and blue masks wins; the remaining 8 bits
    // can carry alpha. The Visual belongs to the connection and stays valid after the list is
    // freed.
    for (int i = 0; i < count && !FArgbVisual; ++i)
      if (list[i].red_mask == 0xFF0000 && list[i].green_mask == 0xFF00 && list[i].blue_mask == 0xFF)
        FArgbVisual = list[i].visual;
    XFree(list);
  }
  FGC = XCreateGC(FDisplay, FRoot, 0, nullptr);

  // The root's focus events tell when the keyboard went to no window at all.
  XSelectInput(FDisplay, FRoot, StructureNotifyMask | PropertyChangeMask | FocusChangeMask);
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  FSelectionWindow = XCreateWindow(FDisplay, FRoot, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                   CWEventMask, &attributes);
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(FDisplay, True, &detectable);
  OpenInputMethod();
  // Needs FRandr and FAtoms, both set above.
  ReadMonitors();

  // Non-blocking, because EventFd drains it by reading until a read fails; a blocking descriptor
  // would hang there.
  FQueued = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = ConnectionNumber(FDisplay);
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, ConnectionNumber(FDisplay), &ev);
  ev.data.fd = FQueued;
  epoll_ctl(FEpoll, EPOLL_CTL_ADD, FQueued, &ev);
  XFlush(FDisplay);
}

X11Display::~X11Display() {
  {
    // Everything made on the connection is released before XCloseDisplay, since none of these
    // calls may use it afterwards.
    Lock lock(FMutex);
    for (auto& [hwnd, window] : FWindows) DestroyXWindow(window);
    FWindows.clear();
    FByXid.clear();
    ReleaseCursors();
    if (FArgbGC) XFreeGC(FDisplay, FArgbGC);
    XFreeGC(FDisplay, FGC);
    XDestroyWindow(FDisplay, FSelectionWindow);
    if (FInputMethod) XCloseIM(FInputMethod);
    XCloseDisplay(FDisplay);
  }
  // Only after the close, because closing can still deliver errors for this connection and
  // on_error has to recognise it as ours. The pointer serves merely as a key here.
  remove_connection(FDisplay);
  close(FEpoll);
  close(FQueued);
}

// Asks RandR, then Xinerama, then the plain screen size, going on only while the list is empty, so
// there is at least one monitor. FMonitors is replaced at the very end. HandleEvent calls this
// with FMutex held and compares the old list with the new.
void X11Display::ReadMonitors() {
  std::vector<win::DisplayMonitor> list;
  if (FRandr) {
    int count = 0;
    if (XRRMonitorInfo* monitors = XRRGetMonitors(FDisplay, FRoot, True, &count)) {
      for (int i = 0; i < count; ++i) {
        RECT r{monitors[i].x, monitors[i].y, monitors[i].x + monitors[i].width,
               monitors[i].y + monitors[i].height};
        list.push_back({r, r, monitors[i].primary != 0});
      }
      XRRFreeMonitors(monitors);
    }
  }
  if (list.empty()) {
    int count = 0;
    if (XineramaIsActive(FDisplay))
      if (XineramaScreenInfo* screens = XineramaQueryScreens(FDisplay, &count)) {
        for (int i = 0; i < count; ++i) {
          RECT r{screens[i].x_org, screens[i].y_org, screens[i].x_org + screens[i].width,
                 screens[i].y_org + screens[i].height};
          // Xinerama's answer has no primary flag, so its first screen is taken.
          list.push_back({r, r, i == 0});
        }
        XFree(screens);
      }
  }
  if (list.empty()) {
    RECT r{0, 0, DisplayWidth(FDisplay, FScreen), DisplayHeight(FDisplay, FScreen)};
    list.push_back({r, r, true});
  }
  if (std::none_of(list.begin(), list.end(), [](auto& m) { return m.Primary; })) list.front().Primary = true;
  // Keep the primary monitor first, as the platform lists it.
  std::stable_partition(list.begin(), list.end(), [](auto& m) { return m.Primary; });

  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(FDisplay, FRoot, FAtoms._NET_WORKAREA, 0, 4, False, XA_CARDINAL, &type, &format,
                         &items, &after, &data) == Success &&
      data && format == 32 && items >= 4) {
    // Xlib delivers format 32 data as an array of long, even where long has 64 bits. The four
    // values are x, y, width and height.
    auto* values = reinterpret_cast<long*>(data);
    RECT area{static_cast<int>(values[0]), static_cast<int>(values[1]),
              static_cast<int>(values[0] + values[2]), static_cast<int>(values[1] + values[3])};
    for (auto& m : list) {
      // With a work area of 0, 27, 1920, 1053, a monitor {0,0,1920,1080} gets {0,27,1920,1080}.
      // One starting at x 1920 does not meet it and keeps its full bounds as work area.
      RECT work = intersect(m.Bounds, area);
      if (work.right > work.left) m.WorkArea = work;
    }
  }
  if (data) XFree(data);
  FMonitors = std::move(list);
}

std::vector<win::DisplayMonitor> X11Display::Monitors() {
  Lock lock(FMutex);
  return FMonitors;
}

// Passing 0 asks only whether a window manager is running. Each call makes several round trips to
// the server.
bool X11Display::WindowManagerSupports(Atom AFeature) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  const auto check_window_of = [&](::Window AWindow) {
    ::Window check = 0;
    // Cleared before every query, so that a failed one cannot leave the pointer already freed by
    // an earlier call to be freed again.
    data = nullptr;
    if (XGetWindowProperty(FDisplay, AWindow, FAtoms._NET_SUPPORTING_WM_CHECK, 0, 1, False, XA_WINDOW, &type,
                           &format, &items, &after, &data) == Success &&
        data && items == 1)
      check = *reinterpret_cast<::Window*>(data);
    if (data) XFree(data);
    return check;
  };
  // A manager that has ended may leave its word on the root: its check window, gone, no longer
  // names itself.
  const ::Window check = check_window_of(FRoot);
  // If the check window is gone, the query fails with an error that on_error swallows. The lambda
  // then returns 0, which differs from check.
  if (!check || check_window_of(check) != check) return false;
  if (!AFeature) return true;
  data = nullptr;
  bool found = false;
  if (XGetWindowProperty(FDisplay, FRoot, FAtoms._NET_SUPPORTED, 0, 4096, False, XA_ATOM, &type, &format,
                         &items, &after, &data) == Success &&
      data) {
    auto* atoms = reinterpret_cast<Atom*>(data);
    found = std::find(atoms, atoms + items, AFeature) != atoms + items;
  }
  if (data) XFree(data);
  return found;
}

int X11Display::EventFd() {
  // Only the thread that opened the display serves its events; others wait on their queues only.
  if (current_tid() != FOwnerThread) return -1;
  Lock lock(FMutex);
  // Requests still in Xlib's buffer would otherwise stay unsent while the thread sleeps on the
  // descriptor.
  XFlush(FDisplay);
  // Events Xlib already read from the socket would not wake a poll on it.
  bool queued = XEventsQueued(FDisplay, QueuedAlready) > 0;
  // FQueuedSignalled mirrors whether the eventfd's counter is above zero, so it is written or
  // drained only on a change. While the counter is set, the epoll descriptor stays readable.
  if (queued != FQueuedSignalled) {
    std::uint64_t value = 1;
    if (queued) {
      [[maybe_unused]] auto written = write(FQueued, &value, sizeof value);
    } else {
      while (read(FQueued, &value, sizeof value) > 0) {
      }
    }
    FQueuedSignalled = queued;
  }
  return FEpoll;
}

void X11Display::ProcessEvents() {
  if (current_tid() != FOwnerThread) return;
  for (;;) {
    std::vector<Action> actions;
    {
      Lock lock(FMutex);
      if (!XPending(FDisplay)) {
        // Lost focus is judged only once the queue is empty. Moving between two of our windows
        // brings a FocusOut, then a FocusIn that clears the flag, so no deactivation is reported
        // in between.
        if (!FFocusLost) break;
        FFocusLost = false;
        FFocused = 0;
        // The keyboard went to another application.
        actions.push_back([] { win::DisplayActivated(nullptr); });
      } else {
        XEvent event;
        XNextEvent(FDisplay, &event);
        HandleEvent(event, actions);
      }
    }
    // Run after the lock is released and before the next event is read, so that event is handled
    // with the state these actions left.
    for (auto& action : actions) action();
  }
}

::Window X11Display::XWindowOf(HWND AWnd) {
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  return w ? w->Xid : 0;
}

void X11Display::Sync() {
  // Twice: what the first round of events made us send (presents, answers) is settled by the second.
  for (int round = 0; round < 2; ++round) {
    PresentDamage();
    {
      Lock lock(FMutex);
      // On return the server has handled every request sent so far, and the resulting events wait
      // in the queue for ProcessEvents.
      XSync(FDisplay, False);
    }
    ProcessEvents();
  }
  PresentDamage();
  Lock lock(FMutex);
  XSync(FDisplay, False);
}

} // namespace kx::display::x11

namespace kx::display {

void X11Sync() {
  if (auto* display = dynamic_cast<x11::X11Display*>(&win::CurrentDisplay())) display->Sync();
}

// An empty name lets Xlib use the DISPLAY variable. The result is null if no connection can be
// opened; otherwise the display object owns the connection and closes it.
std::unique_ptr<win::Display> CreateX11Display(const std::string& AName) {
  ::Display* connection = XOpenDisplay(AName.empty() ? nullptr : AName.c_str());
  if (!connection) return nullptr;
  return std::make_unique<x11::X11Display>(connection);
}

// Gives 0 when another backend is current or the window has no X window.
unsigned long X11WindowOf(HWND AWnd) {
  auto* display = dynamic_cast<x11::X11Display*>(&win::CurrentDisplay());
  return display ? display->XWindowOf(AWnd) : 0;
}

namespace {

std::unique_ptr<win::Display> make_x11() {
  if (auto display = CreateX11Display()) return display;
  const char* name = std::getenv("DISPLAY");
  std::fprintf(stderr, "Cannot open the X display \"%s\"; windows are not shown.\n", name ? name : "");
  return CreateHeadlessDisplay();
}

// The comma expression exists for its side effect: registering the backend during static
// initialization. The constant itself is just true.
const bool kRegistered = (win::RegisterDisplayBackend("x11", make_x11), true);

} // namespace

} // namespace kx::display
