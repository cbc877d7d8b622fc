/*
 * Finds the current user's console hosts by walking /proc and asks them to close. A window handle
 * is plain arithmetic on the host's process id, so no table of windows is kept; the counter of
 * files read is the only state shared between calls. Both the enumeration and the single lookup
 * end in probe, which rebuilds a console from the host's command line. That command line has the
 * form format_host_arguments writes and parse_host_arguments reads, so the two must change
 * together.
 */
#include "platform/win/consoles.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/win/display.h"
#include "platform/win/process.h"

namespace kx::consoles {

namespace {

// The one show value that makes a console invisible; probe takes all others as visible.
constexpr WORD kShowHide = 0;

std::atomic<std::uint64_t> g_files_read{0};

// A small file of /proc read whole; false when it cannot be opened (the process has gone).
bool read_proc_file(int AProcFd, const char* APath, std::string& AOut) {
  // Counted before the open, so a failed attempt counts as well.
  ++g_files_read;
  int fd = ::openat(AProcFd, APath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  AOut.clear();
  char buffer[4096];
  // Files of /proc do not give their length beforehand, so reading goes on until nothing more
  // comes.
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    AOut.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// Each NUL ends a part, so a final one adds no empty part, but empty parts in between are kept.
// "a", "" and "b", each followed by NUL, give three parts; an empty console title depends on this.
std::vector<std::string> split_nul(const std::string& AText) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = AText.find('\0', start);
    if (end == std::string::npos) end = AText.size();
    parts.emplace_back(AText, start, end - start);
    start = end + 1;
  }
  return parts;
}

// The state letter of /proc/<pid>/stat, after the name, which may itself hold parentheses.
std::optional<char> parse_state(const std::string& AStat) {
  // The last parenthesis ends the name whatever the name holds: in "42 (a) b) S 1" the state is
  // the S two places after it.
  std::size_t close = AStat.rfind(')');
  if (close == std::string::npos || close + 2 >= AStat.size()) return std::nullopt;
  return AStat[close + 2];
}

// The desktop of a host started before consoles recorded theirs: the one its display would be on,
// by its environment as it was started (KX_DISPLAY, DISPLAY, KX_DESKTOP); empty when that cannot
// be told.
std::string desktop_of_environment(int AProcFd, pid_t APid) {
  char path[48];
  std::snprintf(path, sizeof path, "%d/environ", static_cast<int>(APid));
  std::string text;
  if (!read_proc_file(AProcFd, path, text)) return {};
  std::string wanted, display, desktop;
  for (const std::string& entry : split_nul(text)) {
    // Searching backwards from position 0 is a prefix test. It also keeps KX_DISPLAY from being
    // taken for DISPLAY.
    if (entry.rfind("KX_DISPLAY=", 0) == 0) wanted = entry.substr(11);
    if (entry.rfind("DISPLAY=", 0) == 0) display = entry.substr(8);
    if (entry.rfind("KX_DESKTOP=", 0) == 0) desktop = entry.substr(11);
  }
  // An explicit x11 wins, and DISPLAY counts only when KX_DISPLAY is unset or empty. Otherwise
  // KX_DESKTOP=build gives "headless/build".
  if (wanted == "x11" || (wanted.empty() && !display.empty())) return kx::win::X11Desktop(display);
  return desktop.empty() ? std::string() : "headless/" + desktop;
}

struct probe_result {
  console_window Window;
  char State = '?';
};

// Whether the process is a live console host of this user, and what it says of its console.
// Opening a file of /proc costs several times a system call, so the cheap question comes first: a
// host is the leader of its own session, which nearly no other process is (its program, between
// fork and exec, is not). Then one file, the command line, names the host and holds its console.
std::optional<probe_result> probe(int AProcFd, pid_t APid, uid_t AUser, bool AWithState) {
  // A process that has ended makes getsid answer -1, which fails this comparison too.
  if (::getsid(APid) != APid) return std::nullopt;

  char path[48];
  std::string text;
  std::snprintf(path, sizeof path, "%d/cmdline", static_cast<int>(APid));
  if (!read_proc_file(AProcFd, path, text)) return std::nullopt;
  // An ended host that nobody reaped yet has no command line left.
  std::vector<std::string> argv = split_nul(text);
  if (argv.size() < 2 || argv[1] != kHostMarker) return std::nullopt;
  std::string_view program = argv[0];
  // Cuts the directory from the path. The view points into argv[0], so it must not be used once
  // that element is erased below.
  if (std::size_t slash = program.rfind('/'); slash != std::string_view::npos)
    program.remove_prefix(slash + 1);
  if (program != kHostName) return std::nullopt;

  struct stat info;
  std::snprintf(path, sizeof path, "%d", static_cast<int>(APid));
  // The owner of the process's /proc directory stands for the user it runs as; hosts of other
  // users are left out.
  if (::fstatat(AProcFd, path, &info, 0) != 0 || info.st_uid != AUser) return std::nullopt;

  // The parser expects the marker as its first element, so the program name goes.
  argv.erase(argv.begin());
  auto arguments = parse_host_arguments(argv);
  if (!arguments) return std::nullopt;

  probe_result result;
  result.Window.Handle = window_of(static_cast<DWORD>(APid));
  result.Window.ProcessId = static_cast<DWORD>(APid);
  result.Window.Title = std::move(arguments->Title);
  result.Window.Visible = arguments->ShowWindow != kShowHide;
  result.Window.Desktop =
      arguments->Desktop.empty() ? desktop_of_environment(AProcFd, APid) : std::move(arguments->Desktop);
  // The state costs one more file, so it is read only on request; otherwise State stays '?'.
  if (AWithState) {
    std::snprintf(path, sizeof path, "%d/stat", static_cast<int>(APid));
    if (!read_proc_file(AProcFd, path, text)) return std::nullopt;
    auto state = parse_state(text);
    // Z is an ended process not yet waited for and X a dead one; neither counts as a live console.
    if (!state || *state == 'Z' || *state == 'X') return std::nullopt;
    result.State = *state;
  }
  return result;
}

class proc_dir {
public:
  proc_dir() : FFd(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~proc_dir() {
    if (FFd >= 0) ::close(FFd);
  }
  // A copy would close the same descriptor twice.
  proc_dir(const proc_dir&) = delete;
  proc_dir& operator=(const proc_dir&) = delete;
  int Fd() const { return FFd; }

private:
  int FFd;
};

std::optional<probe_result> probe_window(HWND AWindow, bool AWithState) {
  if (!is_console_handle(AWindow)) return std::nullopt;
  proc_dir proc;
  if (proc.Fd() < 0) return std::nullopt;
  // Undoes window_of: 0x400004D2 gives process 1234.
  auto pid = static_cast<pid_t>(HandleToNumber(AWindow) - kWindowBase);
  return probe(proc.Fd(), pid, ::geteuid(), AWithState);
}

// The whole text must be a number: "12x" and the empty text fail, "-5" passes.
bool parse_number(const std::string& AText, long long& AValue) {
  auto [end, ec] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return ec == std::errc() && end == AText.data() + AText.size();
}

// Answers -1 when the kernel lacks the call or the process has gone; callers must allow for both.
int open_pidfd(pid_t APid) { return static_cast<int>(::syscall(SYS_pidfd_open, APid, 0)); }

} // namespace

bool is_console_handle(HWND AWindow) {
  std::uintptr_t number = HandleToNumber(AWindow);
  // Checks the range only and says nothing of whether a host lives. The base itself is excluded,
  // since it would mean process 0.
  return number > kWindowBase && number < 0x80000000u;
}

HWND window_of(DWORD AHostPid) { return HandleFromNumber<HWND>(kWindowBase + AHostPid); }

std::vector<console_window> enumerate(const known_console& AKnown) {
  kx::process::reap_exited_children();
  std::vector<console_window> windows;
  proc_dir proc;
  if (proc.Fd() < 0) return windows;
  // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
  // proc keeps its own for the probes.
  int fd = ::dup(proc.Fd());
  DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!dir) {
    // A failed fdopendir does not take the descriptor over, so it is closed here.
    if (fd >= 0) ::close(fd);
    return windows;
  }
  uid_t user = ::geteuid();
  while (dirent* entry = ::readdir(dir)) {
    long long pid = 0;
    const char* name = entry->d_name;
    auto [end, ec] = std::from_chars(name, name + std::strlen(name), pid);
    // Passes over names such as "self" or "meminfo", and keeps the number within what the casts
    // below can hold.
    if (ec != std::errc() || *end != '\0' || pid <= 0 || pid > INT32_MAX) continue;
    // An empty function skips this step. When AKnown answers, its console is taken as it is,
    // without a probe or a file read.
    if (AKnown)
      if (auto known = AKnown(static_cast<DWORD>(pid))) {
        windows.push_back(std::move(*known));
        continue;
      }
    // A host that ends during the walk fails its probe and is just left out.
    if (auto found = probe(proc.Fd(), static_cast<pid_t>(pid), user, false))
      windows.push_back(std::move(found->Window));
  }
  ::closedir(dir);
  return windows;
}

std::uint64_t proc_files_read() { return g_files_read; }

std::optional<console_window> find(HWND AWindow) {
  if (auto found = probe_window(AWindow, false)) return std::move(found->Window);
  return std::nullopt;
}

DWORD close_window(HWND AWindow, DWORD ATimeoutMs, bool AAbortIfHung) {
  kx::process::reap_exited_children();
  if (!is_console_handle(AWindow)) return ERROR_INVALID_WINDOW_HANDLE;
  auto pid = static_cast<pid_t>(HandleToNumber(AWindow) - kWindowBase);
  // The descriptor pins the process we checked, so the request cannot reach a process that
  // took over the number after the host ended.
  int pidfd = open_pidfd(pid);
  // Checked after the descriptor was opened; in the other order the number could change hands
  // between the two steps.
  auto found = probe_window(AWindow, true);
  if (!found) {
    if (pidfd >= 0) ::close(pidfd);
    return ERROR_INVALID_WINDOW_HANDLE;
  }
  // T is stopped by a signal and t by a tracer. Such a host cannot act on the request until it is
  // continued, so nothing is sent.
  if (AAbortIfHung && (found->State == 'T' || found->State == 't')) {
    if (pidfd >= 0) ::close(pidfd);
    return ERROR_TIMEOUT;
  }
  // Without a descriptor the signal goes by process number instead.
  bool sent = pidfd >= 0 ? ::syscall(SYS_pidfd_send_signal, pidfd, SIGUSR1, nullptr, 0) == 0
                         : ::kill(pid, SIGUSR1) == 0;
  if (!sent) {
    // Kept at once because close may overwrite errno. ESRCH means the host ended in the meantime,
    // which is the result the caller wanted.
    int error = errno;
    if (pidfd >= 0) ::close(pidfd);
    return error == ESRCH ? ERROR_SUCCESS : ERROR_INVALID_WINDOW_HANDLE;
  }

  using clock = std::chrono::steady_clock;
  // Measured on the steady clock, so a change of the system time neither shortens nor lengthens
  // the wait.
  auto deadline = clock::now() + std::chrono::milliseconds(ATimeoutMs);
  bool gone = false;
  // The screen shows what was painted before the thread waits.
  kx::win::PresentDisplayDamage();
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (pidfd >= 0) {
      pollfd item{pidfd, POLLIN, 0};
      // A pidfd becomes readable when its process ends. The clamp turns an overdue time into zero
      // and waits a second at most per round: 2500 ms takes rounds of about 1000, 1000 and 500.
      int ready = ::poll(&item, 1, static_cast<int>(std::clamp<long long>(left, 0, 1000)));
      if (ready > 0)
        gone = true;
      else if (ready < 0 && errno != EINTR)
        break;
    } else {
      // Lacking a descriptor, the host is looked up again at pauses of at most 5 ms; it counts as
      // gone once the number no longer names a console host.
      gone = !probe_window(AWindow, false);
      if (!gone && left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 5)));
    }
    // Tested after the look, so a time-out of zero still checks once.
    if (gone || left <= 0) break;
  }
  if (pidfd >= 0) ::close(pidfd);
  kx::process::reap_exited_children();
  return gone ? ERROR_SUCCESS : ERROR_TIMEOUT;
}

std::vector<std::string> format_host_arguments(const host_arguments& AArguments) {
  String title = AArguments.Title.substr(0, kMaxTitle);
  // Never half a surrogate pair at the cut.
  if (title.size() == kMaxTitle && title.back() >= 0xD800 && title.back() < 0xDC00) title.pop_back();
  // Title and show state are written even at their defaults; the parser refuses a command line
  // without a title.
  std::vector<std::string> args{std::string(kHostMarker), "--title", StringToUTF8(title), "--show",
                                std::to_string(AArguments.ShowWindow)};
  if (!AArguments.Desktop.empty()) args.insert(args.end(), {"--desktop", AArguments.Desktop});
  if (AArguments.UsePosition) {
    args.insert(args.end(), {"--pos", std::to_string(AArguments.X), std::to_string(AArguments.Y)});
  }
  if (AArguments.UseSize) {
    args.insert(args.end(), {"--size", std::to_string(AArguments.Width), std::to_string(AArguments.Height)});
  }
  if (AArguments.StatusFd >= 0) args.insert(args.end(), {"--status-fd", std::to_string(AArguments.StatusFd)});
  // The "--" ends the host's options, so the program's own arguments may begin with dashes without
  // being read as options.
  args.insert(args.end(), {"--exec", AArguments.Program, "--"});
  args.insert(args.end(), AArguments.Argv.begin(), AArguments.Argv.end());
  return args;
}

// Strict by design of its branches: an unknown option, a missing value or a number out of range
// refuses the whole list rather than falling back to a default.
std::optional<host_arguments> parse_host_arguments(const std::vector<std::string>& AArguments) {
  if (AArguments.empty() || AArguments[0] != kHostMarker) return std::nullopt;
  host_arguments result;
  bool has_title = false, has_program = false;
  std::size_t i = 1;
  // Whether that many values follow the option. With three elements and i at 1, take(1) holds and
  // take(2) does not; the option then falls through to the refusal at the end of the chain.
  auto take = [&](std::size_t ACount) { return i + ACount < AArguments.size(); };
  auto number = [&](std::size_t AIndex, long long ALow, long long AHigh, auto& AField) {
    long long value = 0;
    // The range is checked before the cast, so a value too large for the field is refused, not cut
    // down. The field is untouched on failure.
    if (!parse_number(AArguments[AIndex], value) || value < ALow || value > AHigh) return false;
    AField = static_cast<std::remove_reference_t<decltype(AField)>>(value);
    return true;
  };
  for (; i < AArguments.size(); ++i) {
    const std::string& option = AArguments[i];
    if (option == "--") {
      // Leaving the loop skips its own increment, so the step past "--" is made here.
      ++i;
      break;
    }
    if (option == "--title" && take(1)) {
      // Taking the value moves i onto it, so a title that reads "--" is not mistaken for the end
      // of the options.
      result.Title = UTF8ToString(AArguments[++i]);
      has_title = true;
    } else if (option == "--desktop" && take(1)) {
      result.Desktop = AArguments[++i];
    } else if (option == "--show" && take(1)) {
      if (!number(++i, 0, 0xFFFF, result.ShowWindow)) return std::nullopt;
    } else if (option == "--pos" && take(2)) {
      if (!number(i + 1, INT32_MIN, INT32_MAX, result.X) || !number(i + 2, INT32_MIN, INT32_MAX, result.Y))
        return std::nullopt;
      result.UsePosition = true;
      // Both values were read relative to i, so it moves on only now.
      i += 2;
    } else if (option == "--size" && take(2)) {
      if (!number(i + 1, 0, UINT32_MAX, result.Width) || !number(i + 2, 0, UINT32_MAX, result.Height))
        return std::nullopt;
      result.UseSize = true;
      i += 2;
    } else if (option == "--status-fd" && take(1)) {
      if (!number(++i, 0, INT32_MAX, result.StatusFd)) return std::nullopt;
    } else if (option == "--exec" && take(1)) {
      result.Program = AArguments[++i];
      has_program = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_title || !has_program) return std::nullopt;
  result.Argv.assign(AArguments.begin() + static_cast<std::ptrdiff_t>(std::min(i, AArguments.size())),
                     AArguments.end());
  // Also refuses a list without "--": the loop then ran to the end and nothing is left for the
  // program, not even its name.
  if (result.Argv.empty()) return std::nullopt;
  return result;
}

} // namespace kx::consoles
