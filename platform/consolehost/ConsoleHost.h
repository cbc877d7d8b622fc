#pragma once
// The console host: holds a console (title, size, position, show state), runs the console's
// program as its child in a process group of its own, keeps the program's last output lines,
// and exits with the program's exit code when it ends.
//   SIGUSR1          close: the program is interrupted (SIGINT), as a console's close asks it
//                    to end gracefully (an encoder writes its trailer)
//   SIGTERM, SIGHUP  the whole group is killed, the host with it
// A host killed outright takes its program along (the program dies with its parent).

#include <functional>
#include <vector>

#include "platform/consolehost/ConsoleLines.h"
#include "platform/win/consoles.h"

namespace kx::consolehost {

// What the console shows while it runs. The plain view shows nothing (a hidden console); the
// window view (ConsoleWindow.h) is the window of a shown one.
class console_view {
public:
  virtual ~console_view() = default;
  // ARequestClose asks the program to end gracefully, as the console's close request does.
  virtual void opened(const kx::consoles::host_arguments& AArguments, std::function<void()> ARequestClose) {
    (void)AArguments;
    (void)ARequestClose;
  }
  virtual void output_changed(const line_buffer& ALines) { (void)ALines; }
  virtual void closed() {}
  // Returns once one of the descriptors may be readable; a view with a window serves its
  // messages meanwhile.
  virtual void wait(const std::vector<int>& AFds);
};

// Runs the console until its program ends, on the desktop it was started on; answers the host's
// exit code.
int run(const kx::consoles::host_arguments& AArguments, console_view& AView);

} // namespace kx::consolehost
