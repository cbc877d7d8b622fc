// One window open on an X server and nothing happening: the process must sleep in its wait on the
// connection, using no CPU between events. Ten seconds of an idle message loop are measured; the
// counters give the CPU time the process used and the messages it handled meanwhile.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/display/tests/X11TestSupport.h"
#include "platform/display/x11.h"
#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace {

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_IdleX11Window(benchmark::State& state) {
  kx::test::XvfbServer server;
  if (server.Name().empty()) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  kx::win::UseRealClock();
  auto display = kx::display::CreateX11Display(server.Name());
  if (!display) {
    state.SkipWithError("the X server cannot be reached");
    return;
  }
  kx::win::SetDisplay(std::move(display));
  HWND window = CreateWindowExW(0, u"STATIC", u"Idle", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
                                nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  kx::display::X11Sync();

  for (auto _ : state) {
    double before = cpu_seconds();
    long messages = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 10000, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) break;
      ++messages;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    KillTimer(nullptr, timer);
    state.counters["cpu_ms"] = (cpu_seconds() - before) * 1000;
    state.counters["messages"] = static_cast<double>(messages);
  }
  DestroyWindow(window);
  kx::win::SetDisplay(nullptr);
}
BENCHMARK(BM_IdleX11Window)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
