#pragma once
// A private X server for a test or a benchmark: Xvfb on a display number it picks itself, started
// when made and ended when destroyed. Name() is empty when Xvfb is not installed or failed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace kx::testing {

class XvfbServer {
public:
  explicit XvfbServer(const char* AScreen = "1280x1024x24") {
    std::string program = find_program("Xvfb");
    if (program.empty()) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb writes the display number it chose to descriptor 3 once it accepts connections.
    const char* argv[] = {program.c_str(), "-displayfd", "3",   "-screen", "0",
                          AScreen,         "-nolisten",  "tcp", nullptr};
    FPid = fork();
    if (FPid == 0) {
      // The server ends with the test even when the test is killed.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      dup2(fds[1], 3);
      // Nothing else of ours (other servers' connections) stays open in the server.
      close_range(4, ~0U, 0);
      execv(argv[0], const_cast<char**>(argv));
      _exit(127);
    }
    close(fds[1]);
    if (FPid < 0) {
      close(fds[0]);
      return;
    }
    // A server that has not answered within a minute is taken as failed, never waited for forever.
    std::string number;
    char c = 0;
    while (c != '\n') {
      pollfd item{fds[0], POLLIN, 0};
      if (poll(&item, 1, 60000) <= 0 || read(fds[0], &c, 1) != 1) {
        number.clear();
        break;
      }
      if (c != '\n') number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      Stop();
      return;
    }
    FName = ":" + number;
  }
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Name() const { return FName; }

private:
  static std::string find_program(const std::string& AName) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string candidate = list.substr(start, end - start) + "/" + AName;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      start = end + 1;
    }
    return "";
  }

  // Asks the server to end; one that has not ended ten seconds later is killed.
  void Stop() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    int status;
    for (int tries = 0; tries < 1000; ++tries) {
      pid_t ended = waitpid(FPid, &status, WNOHANG);
      if (ended == FPid || (ended < 0 && errno != EINTR)) {
        FPid = -1;
        return;
      }
      usleep(10000);
    }
    kill(FPid, SIGKILL);
    while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
  }

  pid_t FPid = -1;
  std::string FName;
};

} // namespace kx::testing
