// Console hosts as the foreign windows the window functions answer for (decision 9).

#include "platform/win/consoles.h"
#include "platform/win/foreign.h"
#include "platform/win/winuser.h"

namespace kx::win::detail {
namespace {

class ConsoleWindows : public ForeignWindows {
public:
  std::vector<HWND> TopLevelWindows() override {
    std::vector<HWND> list;
    for (auto& console : consoles::enumerate()) list.push_back(console.Handle);
    return list;
  }
  bool IsWindow(HWND AWnd) override { return consoles::find(AWnd).has_value(); }
  bool IsWindowVisible(HWND AWnd) override {
    auto console = consoles::find(AWnd);
    return console && console->Visible;
  }
  bool GetWindowText(HWND AWnd, String& AText) override {
    auto console = consoles::find(AWnd);
    if (!console) return false;
    AText = console->Title;
    return true;
  }
  DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId) override {
    auto console = consoles::find(AWnd);
    if (!console) return 0;
    if (AProcessId) *AProcessId = console->ProcessId;
    return console->ProcessId;
  }
  bool SendMessageTimeout(HWND AWnd, UINT AMsg, WPARAM, LPARAM, UINT AFlags, UINT ATimeout,
                          DWORD_PTR* AResult) override {
    if (AResult) *AResult = 0;
    // A console window understands closing; other messages reach nothing and are answered 0.
    if (AMsg != WM_CLOSE) return consoles::find(AWnd).has_value();
    DWORD error = consoles::close_window(AWnd, ATimeout, (AFlags & SMTO_ABORTIFHUNG) != 0);
    if (error != ERROR_SUCCESS) SetLastError(error);
    return error == ERROR_SUCCESS;
  }
};

} // namespace

ForeignWindows* console_windows() {
  static auto* provider = new ConsoleWindows;
  return provider;
}

} // namespace kx::win::detail
