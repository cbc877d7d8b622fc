// Finding the consoles, as the program's watch does every five seconds, with 200 of them live:
// through the window functions it calls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/consoles.h"
#include "platform/win/process.h"
#include "platform/win/winuser.h"

namespace {

constexpr int kConsoles = 200;

class live_consoles {
public:
  explicit live_consoles(int ACount) {
    for (int i = 0; i < ACount; ++i) {
      String title = u"vashtrel-bench-" + UTF8ToString(std::to_string(i));
      String line = u"sleep.exe 600";
      STARTUPINFOW info{};
      info.cb = sizeof info;
      info.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESIZE | STARTF_USEPOSITION;
      info.lpTitle = title.data();
      info.dwXSize = 300;
      info.dwYSize = 100;
      PROCESS_INFORMATION process{};
      if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                          nullptr, &info, &process)) {
        std::fprintf(stderr, "console %d not started: error %u\n", i, GetLastError());
        continue;
      }
      CloseHandle(process.hThread);
      FProcesses.push_back(process.hProcess);
    }
  }
  ~live_consoles() {
    for (HANDLE process : FProcesses) TerminateProcess(process, 0);
    for (HANDLE process : FProcesses) {
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
  live_consoles(const live_consoles&) = delete;
  live_consoles& operator=(const live_consoles&) = delete;

private:
  std::vector<HANDLE> FProcesses;
};

// The watch's collection: every top-level window read by its title, those holding the prefix kept
// as "title=handle".
BOOL collect_console(HWND AWnd, LPARAM AList) {
  WCHAR title[255];
  int length = GetWindowTextW(AWnd, title, 255);
  String text(title, static_cast<std::size_t>(std::max(length, 0)));
  if (text.find(u"vashtrel-") != String::npos)
    reinterpret_cast<std::vector<String>*>(AList)->push_back(
        text + u"=" + UTF8ToString(std::to_string(HandleToNumber(AWnd))));
  return TRUE;
}

void EnumWindowsWithConsoles(benchmark::State& AState) {
  live_consoles consoles(static_cast<int>(AState.range(0)));
  std::size_t found = 0;
  const std::uint64_t files_before = kx::consoles::proc_files_read();
  for (auto _ : AState) {
    std::vector<String> list;
    if (!EnumWindows(collect_console, reinterpret_cast<LPARAM>(&list)))
      AState.SkipWithError("EnumWindows failed");
    found = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  AState.counters["consoles"] = static_cast<double>(found);
  // Files of /proc opened per enumeration: the part of its cost that grows with the machine.
  AState.counters["proc_files"] = static_cast<double>(kx::consoles::proc_files_read() - files_before) /
                                  static_cast<double>(AState.iterations());
}
BENCHMARK(EnumWindowsWithConsoles)->Arg(0)->Arg(kConsoles)->Unit(benchmark::kMillisecond);

} // namespace
