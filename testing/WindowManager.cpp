#include "testing/WindowManager.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kx::testing {

namespace {

// Whether a window manager has announced itself on the screen (the check window it names exists).
bool announced(Display* AX) {
  Atom check = XInternAtom(AX, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  bool found = XGetWindowProperty(AX, DefaultRootWindow(AX), check, 0, 1, False, XA_WINDOW, &type, &format,
                                  &items, &after, &data) == Success &&
               data && items == 1;
  if (data) XFree(data);
  return found;
}

// Whether the window manager lists AWindow among the windows it manages.
bool managed(Display* AX, Window AWindow) {
  Atom list = XInternAtom(AX, "_NET_CLIENT_LIST", False);
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(AX, DefaultRootWindow(AX), list, 0, 4096, False, XA_WINDOW, &type, &format, &items,
                         &after, &data) == Success &&
      data && format == 32) {
    auto* windows = reinterpret_cast<Window*>(data);
    found = std::find(windows, windows + items, AWindow) != windows + items;
  }
  if (data) XFree(data);
  return found;
}

// A window manager announces itself before its start-up is over, and a window mapped meanwhile
// may wait for the next event it gets to be managed. A window of our own, managed and then let go,
// says the manager serves its events; a property changed on the root now and then wakes it.
bool serving(Display* AX, const std::function<bool()>& AAlive) {
  Window root = DefaultRootWindow(AX);
  Atom wake = XInternAtom(AX, "_KX_WINDOW_MANAGER_WAKE", False);
  auto nudge = [&] {
    long value = 1;
    XChangeProperty(AX, root, wake, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XSync(AX, False);
  };
  Window probe = XCreateSimpleWindow(AX, root, 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(AX, probe);
  XSync(AX, False);
  bool taken =
      WaitUntil([&] { return managed(AX, probe) || !AAlive(); }, std::chrono::seconds(10), nudge) && AAlive();
  XDestroyWindow(AX, probe);
  XSync(AX, False);
  bool released =
      WaitUntil([&] { return !managed(AX, probe) || !AAlive(); }, std::chrono::seconds(10), nudge);
  XDeleteProperty(AX, root, wake);
  XSync(AX, False);
  return taken && released && AAlive();
}

} // namespace

WindowManager::WindowManager(const std::string& ADisplay) : FDisplay(ADisplay) {
  if (ADisplay.empty() || FindProgram("openbox").empty()) return;
  Display* x = XOpenDisplay(ADisplay.c_str());
  if (!x) return;
  // The child takes the display from the environment it inherits.
  const char* previous = std::getenv("DISPLAY");
  std::string saved = previous ? previous : "";
  setenv("DISPLAY", ADisplay.c_str(), 1);
  std::vector<std::string> argv{"openbox", "--sm-disable"};
  if (access("/etc/xdg/openbox/rc.xml", R_OK) == 0) {
    argv.push_back("--config-file");
    argv.push_back("/etc/xdg/openbox/rc.xml");
  }
  FProcess = ChildProcess(argv);
  if (previous)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
  // A real process: waited for, bounded.
  auto alive = [&] { return FProcess.Running(); };
  FRunning = FProcess.Started() &&
             WaitUntil([&] { return announced(x) || !alive(); }, std::chrono::seconds(10)) && alive() &&
             serving(x, alive);
  XCloseDisplay(x);
}

void WindowManager::Activate(unsigned long AWindow) {
  Display* x = XOpenDisplay(FDisplay.c_str());
  if (!x) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = AWindow;
  event.xclient.message_type = XInternAtom(x, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2; // a pager's or task bar's request
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(x, False);
  XCloseDisplay(x);
}

bool WindowManager::PointerHeld() {
  Display* x = XOpenDisplay(FDisplay.c_str());
  if (!x) return false;
  int result = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                            None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(x, CurrentTime);
  XCloseDisplay(x);
  return result == AlreadyGrabbed;
}

} // namespace kx::testing
