#pragma once
// The window of a shown console: a captioned top-level window with the console's title, size and
// position, showing the program's last output lines as a console does (light grey on black, a
// fixed-pitch font, the newest line at the bottom, long lines wrapped). Closing it asks the
// program to end gracefully; the window itself stays until the program has ended. A hidden
// console has no window, and the view then never touches the window system.

#include <functional>
#include <vector>

#include "platform/consolehost/ConsoleHost.h"
#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

namespace kx::consolehost {

class window_view : public console_view {
public:
  window_view() = default;
  ~window_view() override;
  window_view(const window_view&) = delete;
  window_view& operator=(const window_view&) = delete;

  void opened(const kx::consoles::host_arguments& AArguments, std::function<void()> ARequestClose) override;
  void output_changed(const line_buffer& ALines) override;
  void closed() override;
  void wait(const std::vector<int>& AFds) override;

  // Null while the console is hidden or closed.
  HWND Handle() const { return FWindow; }
  // The height of one row of text, in pixels.
  int RowHeight() const { return FRowHeight; }

private:
  static LRESULT window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void paint();

  HWND FWindow = nullptr;
  HFONT FFont = nullptr;
  int FRowHeight = 0;
  std::vector<String> FLines;
  std::function<void()> FRequestClose;
};

} // namespace kx::consolehost
