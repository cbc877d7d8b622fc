#pragma once
// A window manager on a test's private X server (openbox, with its installed configuration),
// started when made and ended when destroyed. Running() is false when it is not installed or did
// not take the screen.

#include <string>

#include "testing/ChildProcess.h"

namespace kx::testing {

class WindowManager {
public:
  explicit WindowManager(const std::string& ADisplay);
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return FRunning; }

private:
  ChildProcess FProcess;
  bool FRunning = false;
};

} // namespace kx::testing
