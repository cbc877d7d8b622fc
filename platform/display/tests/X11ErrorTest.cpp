// An X error on a connection that is not ours goes to the handler that connection had before
// ours. Xlib's default one ends the process, and the process must then really end: ending it
// closes our display, which the error path must not hold locked meanwhile.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/display/tests/X11TestSupport.h"
#include "platform/display/x11.h"
#include "platform/win/display.h"

#include <X11/Xlib.h>

namespace {

// Closes the display as the process ends, as a program that keeps its display in a static does.
struct display_closed_at_exit {
  ~display_closed_at_exit() { kx::win::SetDisplay(nullptr); }
};

[[noreturn]] void provoke_error_on_another_connection(const std::string& AServer) {
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 2); // Xlib's report of the error
  static display_closed_at_exit closer;
  auto display = kx::display::CreateX11Display(AServer);
  if (!display) _exit(10);
  kx::win::SetDisplay(std::move(display));
  ::Display* other = XOpenDisplay(AServer.c_str());
  if (!other) _exit(11);
  // No such window: BadWindow, and this connection has no handler of its own.
  XDestroyWindow(other, 0x1FFFFFFF);
  XSync(other, False);
  _exit(12);
}

TEST(X11Errors, AnErrorOnAnotherConnectionEndsTheProcessAsItsDefaultHandlerSays) {
  kx::test::XvfbServer server;
  if (server.Name().empty()) GTEST_SKIP() << "Xvfb is not installed";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) provoke_error_on_another_connection(server.Name());

  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  ASSERT_GE(pidfd, 0);
  pollfd ended{pidfd, POLLIN, 0};
  bool exited = poll(&ended, 1, 20000) == 1;
  close(pidfd);
  if (!exited) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(exited) << "the process hung after the X error";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
