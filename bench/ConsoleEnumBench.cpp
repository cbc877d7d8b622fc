// Finding the consoles, as the program's watch does every five seconds, with 200 of them live.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/win/consoles.h"
#include "platform/win/process.h"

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

void EnumConsoleWindows(benchmark::State& AState) {
  live_consoles consoles(static_cast<int>(AState.range(0)));
  std::size_t found = 0;
  for (auto _ : AState) {
    auto windows = kx::consoles::enumerate();
    found = windows.size();
    benchmark::DoNotOptimize(windows.data());
  }
  AState.counters["consoles"] = static_cast<double>(found);
}
BENCHMARK(EnumConsoleWindows)->Arg(0)->Arg(kConsoles)->Unit(benchmark::kMillisecond);

} // namespace
