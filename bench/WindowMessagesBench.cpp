// Message round trips of the window system, and what an idle loop with the program's eight 10 ms
// timers costs (it runs them all the time: CPU time per second of wall time must stay far below 1%).

#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/winuser.h"

namespace {

LRESULT answer_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_USER) return static_cast<LRESULT>(AWParam + 1);
  if (AMsg == WM_USER + 1) {
    // Posted from the other thread: answer with a post back.
    PostThreadMessageW(static_cast<DWORD>(ALParam), WM_USER + 2, AWParam, 0);
    return 0;
  }
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

HWND make_window() {
  static bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = answer_proc;
    cls.lpszClassName = u"BenchWindow";
    return RegisterClassExW(&cls) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"BenchWindow", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A thread with a window and a message loop, for the round trips across threads.
struct Worker {
  std::atomic<HWND> Window{nullptr};
  std::thread Thread;
  Worker() {
    Thread = std::thread([this] {
      Window = make_window();
      MSG msg;
      while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
      DestroyWindow(Window);
    });
    while (!Window) std::this_thread::yield();
  }
  ~Worker() {
    PostMessageW(Window, WM_QUIT, 0, 0);
    Thread.join();
  }
};

void BM_SendSameThread(benchmark::State& AState) {
  HWND hwnd = make_window();
  WPARAM n = 0;
  for (auto _ : AState) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageW(hwnd, WM_USER, n, 0)));
  AState.SetItemsProcessed(AState.iterations());
  DestroyWindow(hwnd);
}
BENCHMARK(BM_SendSameThread);

void BM_PostPeekDispatchSameThread(benchmark::State& AState) {
  HWND hwnd = make_window();
  MSG msg;
  for (auto _ : AState) {
    PostMessageW(hwnd, WM_USER, 1, 0);
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    benchmark::DoNotOptimize(DispatchMessageW(&msg));
  }
  AState.SetItemsProcessed(AState.iterations());
  DestroyWindow(hwnd);
}
BENCHMARK(BM_PostPeekDispatchSameThread);

void BM_SendAcrossThreads(benchmark::State& AState) {
  Worker worker;
  WPARAM n = 0;
  for (auto _ : AState)
    benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageW(worker.Window, WM_USER, n, 0)));
  AState.SetItemsProcessed(AState.iterations());
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

void BM_PostRoundTripAcrossThreads(benchmark::State& AState) {
  Worker worker;
  MSG msg;
  for (auto _ : AState) {
    PostMessageW(worker.Window, WM_USER + 1, 0, static_cast<LPARAM>(GetCurrentThreadId()));
    GetMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2);
  }
  AState.SetItemsProcessed(AState.iterations());
}
BENCHMARK(BM_PostRoundTripAcrossThreads)->UseRealTime();

double seconds_of(clockid_t AClock) {
  timespec ts{};
  clock_gettime(AClock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One iteration runs the message loop for a second of wall time with eight 10 ms timers.
void BM_IdleLoopWithEightTimers(benchmark::State& AState) {
  kx::win::UseRealClock();
  HWND hwnd = make_window();
  for (UINT_PTR id = 1; id <= 8; ++id) SetTimer(hwnd, id, 10, nullptr);
  double cpu = 0, wall = 0;
  long ticks = 0;
  for (auto _ : AState) {
    double wall_start = seconds_of(CLOCK_MONOTONIC), cpu_start = seconds_of(CLOCK_PROCESS_CPUTIME_ID);
    MSG msg;
    while (seconds_of(CLOCK_MONOTONIC) - wall_start < 1.0 && GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER) ++ticks;
      DispatchMessageW(&msg);
    }
    cpu += seconds_of(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
    wall += seconds_of(CLOCK_MONOTONIC) - wall_start;
  }
  AState.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall;
  AState.counters["timer_ticks_per_second"] = static_cast<double>(ticks) / wall;
  DestroyWindow(hwnd);
}
BENCHMARK(BM_IdleLoopWithEightTimers)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
