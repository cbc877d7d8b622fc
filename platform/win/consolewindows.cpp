// Console hosts as the foreign windows the window functions answer for (decision 9).

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/win/consoles.h"
#include "platform/win/foreign.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {
namespace {

class ConsoleWindows : public ForeignWindows {
public:
  std::vector<HWND> TopLevelWindows() override {
    std::vector<HWND> list;
    std::lock_guard lock(FMutex);
    FListed.clear();
    for (auto& console : consoles::enumerate()) {
      list.push_back(console.Handle);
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
    if (AMsg != WM_CLOSE) return look_up(AWnd).has_value();
    DWORD error = consoles::close_window(AWnd, ATimeout, (AFlags & SMTO_ABORTIFHUNG) != 0);
    if (error != ERROR_SUCCESS) SetLastError(error);
    return error == ERROR_SUCCESS;
  }

private:
  std::optional<consoles::console_window> look_up(HWND AWnd) {
    {
      std::lock_guard lock(FMutex);
      auto it = FListed.find(AWnd);
      if (it != FListed.end()) {
        pollfd item{it->second.PidFd.Fd, POLLIN, 0};
        if (::poll(&item, 1, 0) == 0) return it->second.Window;
      }
    }
    return consoles::find(AWnd);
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
