/*
 * Opens a window_view on a headless display and checks what it draws and how it reacts to being
 * closed. The drawing tests feed a line_buffer to the view, pump messages so that the paint runs,
 * and then measure how far the text reaches in each row of the captured image. The others send or
 * post close messages, or call wait() on a pipe that already holds a byte so that it cannot block.
 * Output has to be pumped before it is measured, because output_changed() only marks the window
 * dirty.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/consolehost/ConsoleWindow.h"
#include "platform/display/headless.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace {

using kx::consolehost::line_buffer;
using kx::consolehost::window_view;

class ConsoleWindow : public ::testing::Test {
protected:
  // The screen is large enough to hold the test window whole: 810 + 300 and 490 + 100 stay inside
  // 1920 by 1080.
  void SetUp() override { kx::display::UseHeadlessDisplay(1920, 1080); }

  static kx::consoles::host_arguments Arguments(WORD AShow = SW_SHOWNORMAL) {
    kx::consoles::host_arguments arguments;
    arguments.Title = u"vashtrel-cam 1";
    arguments.ShowWindow = AShow;
    arguments.UsePosition = true;
    arguments.X = 810;
    arguments.Y = 490;
    arguments.UseSize = true;
    arguments.Width = 300;
    arguments.Height = 100;
    return arguments;
  }

  // Returns as soon as the queue is empty. WM_PAINT is produced for a dirty window during this
  // loop, so the picture is up to date afterwards.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // The right end of the text in each row of the client area, from the bottom row up; 0 for a
  // row without text.
  static std::vector<int> RowExtents(const window_view& AView) {
    auto image = kx::win::CaptureWindow(AView.Handle(), true);
    std::vector<int> extents;
    if (!image) return extents;
    int h = AView.RowHeight();
    // Steps up from the bottom edge, where paint() anchors its rows, and leaves out a partly
    // visible row at the top.
    for (int bottom = image->Height(); bottom - h >= 0; bottom -= h) {
      int right = 0;
      for (int y = bottom - h; y < bottom; ++y)
        for (int x = 0; x < image->Width(); ++x) {
          std::uint32_t p = image->Pixel(x, y);
          // Black background stays below the threshold and text at 192 passes it; faint smoothed
          // edges are ignored. Storing x + 1 leaves 0 free to mean a row without text.
          if (((p >> 16) & 0xFF) >= 0x40 || ((p >> 8) & 0xFF) >= 0x40 || (p & 0xFF) >= 0x40)
            right = std::max(right, x + 1);
        }
      extents.push_back(right);
    }
    return extents;
  }

  static int ClientWidth(HWND AWnd) {
    RECT client;
    GetClientRect(AWnd, &client);
    return client.right - client.left;
  }
};

TEST_F(ConsoleWindow, ShowsTheLastLinesNewestAtTheBottom) {
  window_view view;
  view.opened(Arguments(), [] {});
  Pump();
  HWND window = view.Handle();
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsWindowVisible(window));
  WCHAR title[64];
  EXPECT_EQ(String(title, static_cast<std::size_t>(GetWindowTextW(window, title, 64))), u"vashtrel-cam 1");
  RECT bounds;
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, 810);
  EXPECT_EQ(bounds.top, 490);
  EXPECT_EQ(bounds.right - bounds.left, 300);
  EXPECT_EQ(bounds.bottom - bounds.top, 100);
  for (int e : RowExtents(view)) EXPECT_EQ(e, 0) << "black before any output";

  // Line i holds i + 1 characters: the row extents tell which lines are shown, and where.
  line_buffer lines;
  // Every line ends in a line feed, so the newest one, with 20 characters, belongs on the bottom
  // row, and row k from the bottom should hold 20 - k.
  for (int i = 0; i < 20; ++i) lines.write(std::string(static_cast<std::size_t>(i + 1), 'x') + "\n");
  view.output_changed(lines);
  Pump();
  std::vector<int> rows = RowExtents(view);
  ASSERT_GE(rows.size(), 3u);
  // Neighbouring rows differ by one character of a fixed-pitch font, so the difference of their
  // extents is the width of a cell. It must be well above the one pixel of tolerance used below.
  int cell = rows[0] - rows[1];
  ASSERT_GT(cell, 3);
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_NEAR(rows[k], rows[0] - static_cast<int>(k) * cell, 1) << "row " << k << " from the bottom";

  // More output arrives: everything moves up a row.
  lines.write(std::string(21, 'x'));
  // The added 21 characters have no line feed, so this also covers drawing a line that is still
  // being written.
  view.output_changed(lines);
  Pump();
  std::vector<int> moved = RowExtents(view);
  ASSERT_EQ(moved.size(), rows.size());
  EXPECT_NEAR(moved[0], rows[0] + cell, 1);
  // Exact equality holds because the same text is drawn again, just one row higher.
  for (std::size_t k = 1; k < moved.size(); ++k) EXPECT_EQ(moved[k], rows[k - 1]);

  view.closed();
  // closed() destroys the window before it returns, so no pump is needed.
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(ConsoleWindow, LongLinesWrapAtTheWindowsWidth) {
  window_view view;
  view.opened(Arguments(), [] {});
  line_buffer lines;
  lines.write(std::string(100, 'y') + "\nend\n");
  view.output_changed(lines);
  Pump();
  std::vector<int> rows = RowExtents(view);
  // Four rows are needed: "end", the remainder of the long line, and two full rows above it.
  ASSERT_GE(rows.size(), 4u);
  int width = ClientWidth(view.Handle());
  int cell = rows[0] / 3; // "end"
  EXPECT_GT(rows[1], 0);
  EXPECT_LT(rows[1], rows[2]) << "the rest of the line, below its full rows";
  EXPECT_EQ(rows[2], rows[3]);
  // A full row may leave less than one cell unused; a larger gap would mean the line was cut too
  // early.
  EXPECT_GT(rows[2], width - cell);
  // Turns the three extents back into characters, with half a cell added to round. With cells of 7
  // pixels and rows of 20, 40 and 40 characters, (140 + 280 + 280 + 3) / 7 = 100.
  EXPECT_EQ((rows[1] + rows[2] + rows[3] + cell / 2) / cell, 100) << "no character lost at a wrap";

  // Runs only when the variable names an output directory, and saves a picture to look at. Both
  // progress lines end in a carriage return, so the second replaces the first and stays visible.
  if (const char* out = std::getenv("KX_TEST_OUTPUT")) {
    lines.write(
        "Input #0, lavfi, from 'testsrc=size=160x120:rate=25':\n"
        "  Stream #0:0: Video: h264 (libx264), yuv420p, 160x120, q=2-31, 25 fps\n"
        "frame=   48 fps= 25 q=-1.0 size=      28kB time=00:00:01.88 bitrate= 122.3kbits/s speed=0.99x\r"
        "frame=   61 fps= 25 q=-1.0 size=      31kB time=00:00:02.40 bitrate= 105.9kbits/s speed=0.99x\r");
    view.output_changed(lines);
    Pump();
    std::filesystem::create_directories(out);
    EXPECT_TRUE(kx::display::SaveWindowPNG(view.Handle(), std::string(out) + "/console_window.png"));
  }
}

// Closing the window, from its caption or by message, is the console's close request; the window
// stays until the program has ended.
TEST_F(ConsoleWindow, ClosingAsksTheProgramToEnd) {
  int requests = 0;
  window_view view;
  view.opened(Arguments(), [&] { ++requests; });
  HWND window = view.Handle();
  ASSERT_TRUE(window);
  // SendMessageW returns after the window procedure has run, so the count can be checked without
  // pumping.
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(requests, 1);
  // The caption's close command reaches DefWindowProcW, which turns it into WM_CLOSE, so both ways
  // end in the same callback.
  SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(requests, 2);
  EXPECT_TRUE(IsWindow(window));

  // The host's wait serves the window: a queued close is handled while it waits for output.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The close is queued and the pipe is readable as well, so wait() has to dispatch the message
  // even though a descriptor alone could have ended the wait.
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  view.wait({fds[0]});
  EXPECT_EQ(requests, 3);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST_F(ConsoleWindow, AHiddenConsoleHasNoWindow) {
  window_view view;
  view.opened(Arguments(SW_HIDE), [] {});
  EXPECT_EQ(view.Handle(), nullptr);
  // Output for a hidden console has to be accepted and ignored.
  view.output_changed(line_buffer());
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  // Without a window this is the plain poll, which has no timeout; the byte written beforehand
  // lets it return.
  view.wait({fds[0]});
  bool any = false;
  // Looks at the thread's top-level windows directly, since a null Handle() alone would not rule
  // out a window created on the side.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND, LPARAM AAny) {
        *reinterpret_cast<bool*>(AAny) = true;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&any));
  EXPECT_FALSE(any);
  ::close(fds[0]);
  ::close(fds[1]);
}

} // namespace
