#include "testing/WindowManager.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

} // namespace

WindowManager::WindowManager(const std::string& ADisplay) {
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
  FRunning = FProcess.Started() &&
             WaitUntil([&] { return announced(x) || !FProcess.Running(); }, std::chrono::seconds(10)) &&
             FProcess.Running();
  XCloseDisplay(x);
}

} // namespace kx::testing
