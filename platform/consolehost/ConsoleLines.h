#pragma once
// The last lines a console's program wrote, as a console window would show them: a carriage
// return starts its line over (progress counters rewrite one line), a line feed ends it.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"

namespace kx::consolehost {

class line_buffer {
public:
  explicit line_buffer(std::size_t AMaxLines = 100, std::size_t AMaxLineBytes = 1024);

  void write(std::string_view ABytes);
  // The kept lines, oldest first, and the line being written when it holds anything.
  std::vector<String> lines() const;

private:
  void end_line();

  std::size_t FMaxLines;
  std::size_t FMaxLineBytes;
  std::deque<std::string> FLines;
  std::string FCurrent;
  bool FReturned = false;
};

} // namespace kx::consolehost
