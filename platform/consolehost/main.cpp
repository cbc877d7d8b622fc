/*
 * Parses the arguments after the program name, exits with 2 if they are refused, and otherwise
 * lets run() drive a window_view until the console's program ends.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/consolehost/ConsoleWindow.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto arguments = kx::consoles::parse_host_arguments(args);
  if (!arguments) {
    std::fputs("kxconsolehost: started by the process layer only, with a console's arguments\n", stderr);
    return 2;
  }
  kx::consolehost::window_view view;
  return kx::consolehost::run(*arguments, view);
}
