#pragma once
// What the process and console tests share: a scratch folder, launching through
// CreateProcessW, and waiting for real processes with a deadline.

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win/consoles.h"
#include "platform/win/process.h"
#include "testing/ScratchFolder.h"

namespace kx::test {

namespace fs = std::filesystem;

// Tests run in their folder (the test program's working directory), where the stub lies.
inline fs::path stub_encoder() { return fs::absolute("stub-encoder.sh"); }

class scratch_folder : public kx::testing::ScratchFolder {
public:
  scratch_folder() : ScratchFolder("kx-proc") {}
};

inline std::string read_text(const fs::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Polls with a short pause: these tests wait for real processes, which a loaded machine or a
// sanitizer build may start slowly; a wait that succeeds ends at once.
template <typename F> bool wait_until(F&& ACondition, int ATimeoutMs = 20000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    if (ACondition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A title no other test of any run shares.
inline String unique_title(const std::string& AWhat) {
  static int s_counter = 0;
  return UTF8ToString("vashtrel-test-" + AWhat + "-" + std::to_string(::getpid()) + "-" +
                      std::to_string(++s_counter));
}

struct launched {
  BOOL Ok = FALSE;
  DWORD Error = 0;
  PROCESS_INFORMATION Info{};
};

inline launched launch(const String& ACommandLine, DWORD AFlags, const String* ATitle = nullptr,
                       WORD AShow = 0, const fs::path& AFolder = {}) {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  String title = ATitle ? *ATitle : String();
  if (ATitle) {
    info.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
    info.lpTitle = title.data();
    info.wShowWindow = AShow;
    info.dwXSize = 300;
    info.dwYSize = 100;
    info.dwX = 810;
    info.dwY = 490;
  }
  String line = ACommandLine;
  String folder = AFolder.empty() ? String() : UTF8ToString(AFolder.string());
  launched result;
  result.Ok = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, AFlags, nullptr,
                             AFolder.empty() ? nullptr : folder.c_str(), &info, &result.Info);
  result.Error = GetLastError();
  return result;
}

// A command line naming a path, quoted as the C run-time reads it back.
inline String quoted(const fs::path& APath) { return u"\"" + UTF8ToString(APath.string()) + u"\""; }

inline String stub_line(const std::string& AMode, const fs::path& AOut, const String& AArgs = {}) {
  String line = quoted(stub_encoder()) + u" " + UTF8ToString(AMode) + u" " + quoted(AOut);
  return AArgs.empty() ? line : line + u" " + AArgs;
}

inline std::optional<kx::consoles::console_window> find_console(const String& ATitle) {
  for (auto& window : kx::consoles::enumerate())
    if (window.Title == ATitle) return window;
  return std::nullopt;
}

inline bool process_alive(pid_t APid) {
  std::ifstream stat("/proc/" + std::to_string(APid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

inline pid_t stub_pid(const fs::path& AOut) {
  std::string text = read_text(AOut.string() + ".pid");
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// Ends whatever a test left running, whatever the outcome of its checks.
class process_guard {
public:
  explicit process_guard(const PROCESS_INFORMATION& AInfo) : FInfo(AInfo) {}
  ~process_guard() {
    if (FInfo.hProcess) {
      TerminateProcess(FInfo.hProcess, 1);
      WaitForSingleObject(FInfo.hProcess, 2000);
      CloseHandle(FInfo.hProcess);
    }
    if (FInfo.hThread) CloseHandle(FInfo.hThread);
  }
  process_guard(const process_guard&) = delete;
  process_guard& operator=(const process_guard&) = delete;

private:
  PROCESS_INFORMATION FInfo;
};

} // namespace kx::test
