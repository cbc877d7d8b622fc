#include "platform/win/tests/WinTestSupport.h"

using TimersTest = WinTest;

TEST_F(TimersTest, TimersFireInDueOrderOnTheManualClock) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  ULONGLONG start = GetTickCount64();
  SetTimer(hwnd, 3, 30, nullptr);
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 25, nullptr);
  std::vector<std::pair<UINT_PTR, ULONGLONG>> fired;
  MSG msg;
  while (fired.size() < 6 && GetMessageW(&msg, nullptr, 0, 0) > 0)
    if (msg.message == WM_TIMER) fired.emplace_back(msg.wParam, msg.time - start);
  // Timers due at the same moment come in the order they were set.
  std::vector<std::pair<UINT_PTR, ULONGLONG>> expected{{1, 10}, {1, 20}, {2, 25}, {3, 30}, {1, 30}, {1, 40}};
  EXPECT_EQ(fired, expected);
}

TEST_F(TimersTest, ATimerIsNeverQueuedTwice) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  SetTimer(hwnd, 1, 10, nullptr);
  kx::win::AdvanceClock(1000); // a hundred intervals pass unread
  MSG msg;
  int count = 0;
  while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE) && count < 5) {
    ++count;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  }
  EXPECT_EQ(count, 1);
  kx::win::AdvanceClock(10);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // Killing it takes the pending one away.
  kx::win::AdvanceClock(10);
  KillTimer(hwnd, 1);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(KillTimer(hwnd, 1));
}

namespace {
std::vector<UINT_PTR> g_ticks;
void tick(HWND, UINT, UINT_PTR AId, DWORD) { g_ticks.push_back(AId); }
} // namespace

TEST_F(TimersTest, ThreadTimersRunTheirProcedureWhenDispatched) {
  g_ticks.clear();
  UINT_PTR a = SetTimer(nullptr, 0, 400, tick);
  UINT_PTR b = SetTimer(nullptr, 0, 400, tick);
  ASSERT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(SetTimer(nullptr, a, 100, tick), a); // an existing thread timer is reset
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(tick));
  DispatchMessageW(&msg);
  EXPECT_EQ(g_ticks, std::vector<UINT_PTR>{a});
  KillTimer(nullptr, a);
  KillTimer(nullptr, b);
  // A posted WM_TIMER naming a procedure that is no timer's runs nothing.
  PostThreadMessageW(GetCurrentThreadId(), WM_TIMER, 99, reinterpret_cast<LPARAM>(tick));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageW(&msg);
  EXPECT_EQ(g_ticks.size(), 1u);
}

TEST_F(TimersTest, DestroyingAWindowEndsItsTimers) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  SetTimer(hwnd, 5, 10, nullptr);
  DestroyWindow(hwnd);
  kx::win::AdvanceClock(20);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
}

TEST_F(TimersTest, TheClocksFollowTheManualClock) {
  kx::win::UseManualClock(0xFFFFFF00);
  LARGE_INTEGER before, after, frequency;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&before);
  kx::win::AdvanceClock(0x200);
  QueryPerformanceCounter(&after);
  EXPECT_EQ(GetTickCount(), 0x100u); // wraps at 32 bits
  EXPECT_EQ(GetTickCount64(), 0x100000100ull);
  EXPECT_EQ((after - before) * 1000 / frequency, 0x200);
  Sleep(50); // sleeping moves the manual clock instead of waiting
  EXPECT_EQ(GetTickCount64(), 0x100000132ull);
}

TEST_F(TimersTest, IntervalsBelowTheMinimumAreRaised) {
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  ULONGLONG start = GetTickCount64();
  SetTimer(hwnd, 1, 1, nullptr);
  MSG msg;
  ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.time - start, USER_TIMER_MINIMUM);
}

// On the real clock timers fall due on the system timer's ticks, 64 a second (at whole
// milliseconds rounded up), and whatever is due within one tick is served without a further wait.
TEST_F(TimersTest, RealClockTimersFallDueTogetherOnTheSystemTimersTicks) {
  kx::win::UseRealClock();
  auto tick_at_or_after = [](ULONGLONG AMs) {
    ULONGLONG tick = (AMs * 64 + 999) / 1000;
    return (tick * 1000 + 63) / 64;
  };
  HWND hwnd = Create(WS_POPUP, 0, 0, 10, 10);
  for (int round = 0; round < 4; ++round) {
    ULONGLONG start = GetTickCount64();
    SetTimer(hwnd, 1, 1, nullptr);
    SetTimer(hwnd, 2, 10, nullptr);
    ULONGLONG set = GetTickCount64();
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, hwnd, WM_TIMER, WM_TIMER), TRUE);
    EXPECT_EQ(msg.wParam, 1u);
    EXPECT_GE(GetTickCount64(), tick_at_or_after(start + 1)) << "round " << round;
    if (tick_at_or_after(set + 10) == tick_at_or_after(start + 1)) {
      EXPECT_TRUE(PeekMessageW(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) << "round " << round;
      EXPECT_EQ(msg.wParam, 2u);
    }
    KillTimer(hwnd, 1);
    KillTimer(hwnd, 2);
  }
}
