// Console hosts as the foreign windows the window functions answer for (decision 9).

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/win/consoles.h"
#include "platform/win/display.h"
#include "platform/win/foreign.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {
namespace {

// Only the consoles started on the caller's desktop are its windows; a console of another X
// display or of another headless run (a test's) is none.
class ConsoleWindows : public ForeignWindows {
public:
  std::vector<HWND> TopLevelWindows() override {
    std::vector<HWND> list;
    const std::string desktop = CurrentDisplay().Desktop();
    std::lock_guard lock(FMutex);
    std::map<HWND, listed> before;
    before.swap(FListed);
    // The hosts listed last time that still live are the same processes: their descriptors say so.
    std::set<HWND> kept;
    auto known = [&](DWORD APid) -> std::optional<consoles::console_window> {
      auto it = before.find(consoles::window_of(APid));
      if (it == before.end() || !alive(it->second)) return std::nullopt;
      kept.insert(it->first);
      return it->second.Window;
    };
    for (auto& console : consoles::enumerate(known)) {
      if (console.Desktop == desktop) list.push_back(console.Handle);
      if (kept.count(console.Handle)) {
        FListed.emplace(console.Handle, std::move(before.at(console.Handle)));
        continue;
      }
      int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(console.ProcessId), 0));
      if (pidfd >= 0) FListed.emplace(console.Handle, listed{std::move(console), fd_holder(pidfd)});
    }
    return list;
  }
  // A console's title, show state and host are fixed for its host's life: the enumeration's
  // answer holds while that very host lives, and only others are looked up again.
  bool IsWindow(HWND AWnd) override { return look_up(AWnd).has_value(); }
  bool IsWindowVisible(HWND AWnd) override {
    auto console = look_up(AWnd);
    return console && console->Visible;
  }
  bool GetWindowText(HWND AWnd, String& AText) override {
    auto console = look_up(AWnd);
    if (!console) return false;
    AText = console->Title;
    return true;
  }
  DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId) override {
    auto console = look_up(AWnd);
    if (!console) return 0;
    if (AProcessId) *AProcessId = console->ProcessId;
    return console->ProcessId;
  }
  bool SendMessageTimeout(HWND AWnd, UINT AMsg, WPARAM, LPARAM, UINT AFlags, UINT ATimeout,
                          DWORD_PTR* AResult) override {
    if (AResult) *AResult = 0;
    // A console window understands closing; other messages reach nothing and are answered 0.
    if (!look_up(AWnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    if (AMsg != WM_CLOSE) return true;
    DWORD error = consoles::close_window(AWnd, ATimeout, (AFlags & SMTO_ABORTIFHUNG) != 0);
    if (error != ERROR_SUCCESS) SetLastError(error);
    return error == ERROR_SUCCESS;
  }

private:
  struct listed;
  static bool alive(const listed& AListed) {
    pollfd item{AListed.PidFd.Fd, POLLIN, 0};
    return ::poll(&item, 1, 0) == 0;
  }

  std::optional<consoles::console_window> look_up(HWND AWnd) {
    std::optional<consoles::console_window> found;
    {
      std::lock_guard lock(FMutex);
      auto it = FListed.find(AWnd);
      if (it != FListed.end() && alive(it->second)) found = it->second.Window;
    }
    if (!found) found = consoles::find(AWnd);
    if (found && found->Desktop != CurrentDisplay().Desktop()) return std::nullopt;
    return found;
  }

  std::mutex FMutex;
  struct fd_holder {
    explicit fd_holder(int AFd) : Fd(AFd) {}
    fd_holder(fd_holder&& AOther) noexcept : Fd(std::exchange(AOther.Fd, -1)) {}
    ~fd_holder() {
      if (Fd >= 0) ::close(Fd);
    }
    int Fd;
  };
  struct listed {
    consoles::console_window Window;
    fd_holder PidFd;
  };
  std::map<HWND, listed> FListed;
};

} // namespace

ForeignWindows* console_windows() {
  static auto* provider = new ConsoleWindows;
  return provider;
}

} // namespace kx::win::detail
