#include "platform/consolehost/ConsoleHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kx::consolehost {

namespace {

class fd_owner {
public:
  explicit fd_owner(int AFd = -1) : FFd(AFd) {}
  ~fd_owner() { reset(); }
  fd_owner(const fd_owner&) = delete;
  fd_owner& operator=(const fd_owner&) = delete;
  int get() const { return FFd; }
  void reset(int AFd = -1) {
    if (FFd >= 0) ::close(FFd);
    FFd = AFd;
  }

private:
  int FFd;
};

bool make_pipe(fd_owner& ARead, fd_owner& AWrite) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  ARead.reset(fds[0]);
  AWrite.reset(fds[1]);
  return true;
}

void write_all(int AFd, const std::string& AText) {
  std::size_t done = 0;
  while (done < AText.size()) {
    ssize_t n = ::write(AFd, AText.data() + done, AText.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

void report(int AStatusFd, const std::string& AText) {
  if (AStatusFd < 0) return;
  write_all(AStatusFd, AText);
  ::close(AStatusFd);
}

// Closes every descriptor from 3 up except AKeep; async-signal-safe, for after fork.
void close_other_fds(int AKeep) {
  auto close_range = [](unsigned AFirst, unsigned ALast) {
    if (AFirst > ALast) return;
    if (::syscall(SYS_close_range, AFirst, ALast, 0) == 0) return;
    for (unsigned fd = AFirst; fd <= ALast && fd < 65536; ++fd) ::close(static_cast<int>(fd));
  };
  close_range(3, static_cast<unsigned>(AKeep) - 1);
  close_range(static_cast<unsigned>(AKeep) + 1, ~0u);
}

int exit_code_of(int AStatus) {
  if (WIFEXITED(AStatus)) return WEXITSTATUS(AStatus);
  if (WIFSIGNALED(AStatus)) return 128 + WTERMSIG(AStatus);
  return 1;
}

void enter_desktop(const std::string& ADesktop) {
  // A shown console's window opens on the desktop it was started on, whatever the environment
  // it was given says.
  const std::string x11 = "x11/", headless = "headless/";
  if (ADesktop.rfind(x11, 0) == 0) {
    ::setenv("DISPLAY", ADesktop.c_str() + x11.size(), 1);
    ::setenv("KX_DISPLAY", "x11", 1);
  } else if (ADesktop.rfind(headless, 0) == 0) {
    ::setenv("KX_DISPLAY", "headless", 1);
    ::setenv("KX_DESKTOP", ADesktop.c_str() + headless.size(), 1);
  }
}

} // namespace

void console_view::wait(const std::vector<int>& AFds) {
  std::vector<pollfd> items;
  for (int fd : AFds) items.push_back({fd, POLLIN, 0});
  while (::poll(items.data(), items.size(), -1) < 0 && errno == EINTR) {
  }
}

int run(const kx::consoles::host_arguments& AArguments, console_view& AView) {
  // Whatever the file is called, enumeration knows a host by this name.
  ::prctl(PR_SET_NAME, std::string(kx::consoles::kHostName).c_str());
  enter_desktop(AArguments.Desktop);
  int status_fd = AArguments.StatusFd;
  if (status_fd >= 0 && ::fcntl(status_fd, F_SETFD, FD_CLOEXEC) != 0) status_fd = -1;
  // The group signals below must reach the console's own group only, never a caller's.
  if (::getsid(0) != ::getpid() && ::setsid() < 0) {
    report(status_fd, "error " + std::to_string(errno) + "\n");
    return 127;
  }

  // The close request interrupts the whole group, the host included: the host ignores it.
  ::signal(SIGINT, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : {SIGCHLD, SIGUSR1, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&handled, sig);
  ::sigprocmask(SIG_BLOCK, &handled, nullptr);
  fd_owner signals(::signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK));

  fd_owner input_read, input_write, output_read, output_write, exec_read, exec_write;
  if (signals.get() < 0 || !make_pipe(input_read, input_write) || !make_pipe(output_read, output_write) ||
      !make_pipe(exec_read, exec_write)) {
    report(status_fd, "error " + std::to_string(errno ? errno : EIO) + "\n");
    return 127;
  }

  // Everything the child needs is built before fork.
  std::vector<char*> argv;
  for (const std::string& arg : AArguments.Argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const char* program = AArguments.Program.c_str();
  pid_t host = ::getpid();
  sigset_t none;
  sigemptyset(&none);

  pid_t child = ::fork();
  if (child < 0) {
    report(status_fd, "error " + std::to_string(errno) + "\n");
    return 127;
  }
  if (child == 0) {
    // The program must not outlive a host that is killed outright.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != host) ::_exit(127);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(input_read.get(), 0);
    ::dup2(output_write.get(), 1);
    ::dup2(output_write.get(), 2);
    close_other_fds(exec_write.get());
    ::execv(program, argv.data());
    int error = errno;
    ssize_t ignored = ::write(exec_write.get(), &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }

  input_read.reset();
  output_write.reset();
  exec_write.reset();
  int exec_error = 0;
  ssize_t n;
  do n = ::read(exec_read.get(), &exec_error, sizeof exec_error);
  while (n < 0 && errno == EINTR);
  exec_read.reset();
  if (n == static_cast<ssize_t>(sizeof exec_error)) {
    int ignored;
    while (::waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
    }
    report(status_fd, "error " + std::to_string(exec_error) + "\n");
    return 127;
  }
  report(status_fd, "ok\n");
  // input_write stays open, unwritten, to the end: the program reads a keyboard nobody types on.

  ::fcntl(output_read.get(), F_SETFL, O_NONBLOCK);
  line_buffer lines;
  auto request_close = [] { ::kill(-::getpgrp(), SIGINT); };
  AView.opened(AArguments, request_close);
  auto read_output = [&]() {
    char buffer[4096];
    bool changed = false;
    // A program that writes without pause must not keep the host from its close requests and
    // its window: a bounded share per round, the rest on the next.
    for (int round = 0; round < 16; ++round) {
      ssize_t got = ::read(output_read.get(), buffer, sizeof buffer);
      if (got > 0) {
        lines.write(std::string_view(buffer, static_cast<std::size_t>(got)));
        changed = true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0) output_read.reset();
      break;
    }
    if (changed) AView.output_changed(lines);
  };

  // Both descriptors are non-blocking: after a wait each is simply drained.
  int exit_code = -1;
  while (exit_code < 0) {
    std::vector<int> waited{signals.get()};
    if (output_read.get() >= 0) waited.push_back(output_read.get());
    AView.wait(waited);
    if (output_read.get() >= 0) read_output();
    signalfd_siginfo info;
    while (::read(signals.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      switch (info.ssi_signo) {
      case SIGCHLD: {
        int status;
        if (::waitpid(child, &status, WNOHANG) == child) exit_code = exit_code_of(status);
        break;
      }
      case SIGUSR1:
        request_close();
        break;
      default:
        ::kill(-::getpgrp(), SIGKILL);
        break;
      }
    }
  }
  if (output_read.get() >= 0) read_output();
  AView.closed();
  return exit_code < 0 ? 1 : exit_code;
}

} // namespace kx::consolehost
