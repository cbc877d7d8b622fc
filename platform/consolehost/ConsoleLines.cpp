/*
 * Splits raw output bytes into a bounded queue of finished lines plus one line in progress. State
 * kept between write() calls lets a line, a CR LF pair or a UTF-8 character arrive in pieces, and
 * conversion to String waits until lines() is called.
 */
#include "platform/consolehost/ConsoleLines.h"

namespace kx::consolehost {

line_buffer::line_buffer(std::size_t AMaxLines, std::size_t AMaxLineBytes)
    : FMaxLines(AMaxLines ? AMaxLines : 1), FMaxLineBytes(AMaxLineBytes ? AMaxLineBytes : 1) {}

void line_buffer::end_line() {
  FLines.push_back(std::move(FCurrent));
  FCurrent.clear();
  while (FLines.size() > FMaxLines) FLines.pop_front();
}

void line_buffer::write(std::string_view ABytes) {
  for (char c : ABytes) {
    if (c == '\n') {
      end_line();
      FReturned = false;
    } else if (c == '\r') {
      // Only noted: clearing waits for the next text byte, so CR LF keeps its line and a progress
      // line stays readable until it is rewritten.
      FReturned = true;
    } else {
      if (FReturned) {
        FCurrent.clear();
        FReturned = false;
      }
      // Output without line feeds must not grow without bound: a long line wraps, never
      // inside a UTF-8 sequence.
      if (FCurrent.size() >= FMaxLineBytes && (static_cast<unsigned char>(c) & 0xC0) != 0x80) end_line();
      FCurrent += c;
    }
  }
}

std::vector<String> line_buffer::lines() const {
  std::vector<String> result;
  result.reserve(FLines.size() + 1);
  for (const std::string& line : FLines) result.push_back(UTF8ToString(line));
  if (!FCurrent.empty()) result.push_back(UTF8ToString(FCurrent));
  // FLines may already be full, so an unfinished line displaces the oldest: with a maximum of 3,
  // "1\n2\n3\n4" gives 2, 3, 4.
  if (result.size() > FMaxLines) result.erase(result.begin());
  return result;
}

} // namespace kx::consolehost
