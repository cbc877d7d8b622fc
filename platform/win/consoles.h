#pragma once
// Console windows. A process created with a console of its own runs under the console host
// (platform/consolehost), which carries the console's title, size, position and show state in
// its own arguments. Every live host of this user, found through /proc, is a top-level window
// whose handle is 0x40000000 + the host's process id (below 2^31), so consoles are found again
// by any process, also after the one that started them has gone. The window layer answers
// EnumWindows, GetWindowTextW, IsWindow, IsWindowVisible, GetWindowThreadProcessId and
// SendMessageTimeoutW(WM_CLOSE) for handles in that range from here, for the consoles of the
// caller's desktop only: a console records the desktop it was started on, as the platform's
// windows belong to one desktop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

namespace kx::consoles {

constexpr std::uintptr_t kWindowBase = 0x40000000;
// The host's first argument: what tells a console host from any other process.
inline constexpr std::string_view kHostMarker = "--kx-console-host";
inline constexpr std::string_view kHostName = "kxconsolehost";
// Console titles are kept to this many UTF-16 units, as the platform's console titles are.
constexpr std::size_t kMaxTitle = 32767;

struct console_window {
  HWND Handle = nullptr;
  DWORD ProcessId = 0; // the host's: it also answers for the thread
  String Title;
  bool Visible = false;
  // The desktop the console was started on (win::Display::Desktop); empty when unknown.
  std::string Desktop;
};

bool is_console_handle(HWND AWindow);
HWND window_of(DWORD AHostPid);

// Every live console host of this user, in process order, whatever its desktop. AKnown may answer for a host
// that an earlier enumeration found and that still lives: a host's console never changes, so only hosts it
// does not know are read.
using known_console = std::function<std::optional<console_window>(DWORD AHostPid)>;
std::vector<console_window> enumerate(const known_console& AKnown = {});
// One console, if its host is alive and of this user.
std::optional<console_window> find(HWND AWindow);

// The files of /proc this process has read so far to find consoles: what finding them costs.
std::uint64_t proc_files_read();

// Asks the console's host to close: its program is told to end gracefully (an encoder
// finishes its output). Waits until the host has gone or the time-out passed. With
// AAbortIfHung, a stopped host answers ERROR_TIMEOUT at once. Answers ERROR_SUCCESS,
// ERROR_TIMEOUT or ERROR_INVALID_WINDOW_HANDLE.
DWORD close_window(HWND AWindow, DWORD ATimeoutMs, bool AAbortIfHung);

// The console host's own arguments (all of its command line after its name).
struct host_arguments {
  String Title;
  std::string Desktop; // where the console was started: its window shows there, and only there is it listed
  WORD ShowWindow = 1; // SW_SHOWNORMAL; 0 (SW_HIDE) is a hidden console
  bool UsePosition = false;
  LONG X = 0;
  LONG Y = 0;
  bool UseSize = false;
  DWORD Width = 0;
  DWORD Height = 0;
  int StatusFd = -1;             // where the host reports "ok" or "error <errno>" once its program started
  std::string Program;           // the file executed
  std::vector<std::string> Argv; // its arguments, the first as the command line named it
};
std::vector<std::string> format_host_arguments(const host_arguments& AArguments);
std::optional<host_arguments> parse_host_arguments(const std::vector<std::string>& AArguments);

} // namespace kx::consoles
