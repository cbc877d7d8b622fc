#pragma once
// The one clock behind GetTickCount, GetTickCount64, QueryPerformanceCounter, message times and
// timers. It is the real monotonic clock unless a test switches it to manual: then time moves only
// when the test advances it, or when a thread would block for messages and a timer is pending (the
// clock jumps to that timer's due time), so modal loops and animations run instantly.

#include "platform/rtl/windef.h"

namespace kx::win {

void UseManualClock(ULONGLONG AStartMilliseconds = 0x10000);
void UseRealClock();
bool IsManualClock();
// Moves the manual clock forward (no effect on the real clock).
void AdvanceClock(ULONGLONG AMilliseconds);
// Milliseconds since an arbitrary start, as GetTickCount64 answers.
ULONGLONG ClockMilliseconds();

namespace detail {
// A thread that takes this name (a test's watchdog) only looks on: a wait on the manual clock does
// not count on it to end, so a loop with nothing to do fails at once instead of after a stall.
inline constexpr const char* kSilentThreadName = "kx-silent";
// The monotonic clock in nanoseconds, for what is timed in real time whichever clock the window
// system follows (how long a display found idle is left alone); tests replace it to hold that
// time still and move it themselves.
extern ULONGLONG (*real_time_nanoseconds)();
} // namespace detail

} // namespace kx::win
