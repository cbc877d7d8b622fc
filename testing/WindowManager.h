#pragma once
// A window manager on a test's private X server (openbox, with its installed configuration),
// started when made and ended when destroyed. Running() is false when it is not installed, did not
// take the screen or does not serve its events; when it is true, windows mapped from then on are
// managed at once.

#include <string>

#include "testing/ChildProcess.h"

namespace kx::testing {

class WindowManager {
public:
  explicit WindowManager(const std::string& ADisplay);
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return FRunning; }
  // Asks the manager to activate AWindow (restoring it when minimized), as a task bar asks it.
  void Activate(unsigned long AWindow);
  // Whether a client holds the pointer (the manager while it moves or sizes a window).
  bool PointerHeld();

private:
  std::string FDisplay;
  ChildProcess FProcess;
  bool FRunning = false;
};

} // namespace kx::testing
