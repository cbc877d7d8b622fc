#pragma once
// The console host: holds a console (title, size, position, show state), runs the console's
// program as its child in a process group of its own, keeps the program's last output lines,
// and exits with the program's exit code when it ends.
//   SIGUSR1          close: the program is interrupted (SIGINT), as a console's close asks it
//                    to end gracefully (an encoder writes its trailer)
//   SIGTERM, SIGHUP  the whole group is killed, the host with it
// A host killed outright takes its program along (the program dies with its parent).

#include "platform/consolehost/ConsoleLines.h"
#include "platform/win/consoles.h"

namespace kx::consolehost {

// What a shown console displays. The console's window needs the window and text layers; until
// they are wired here a console is shown by nothing, and its show state is only kept (in the
// host's arguments, where enumeration reads it).
class console_view {
public:
  virtual ~console_view() = default;
  virtual void opened(const kx::consoles::host_arguments& AArguments) { (void)AArguments; }
  virtual void output_changed(const line_buffer& ALines) { (void)ALines; }
  virtual void closed() {}
};

// Runs the console until its program ends; answers the host's exit code.
int run(const kx::consoles::host_arguments& AArguments, console_view& AView);

} // namespace kx::consolehost
