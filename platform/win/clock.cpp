/*
 * Answers time queries from the system's monotonic clock or, while g_manual is set, from a
 * millisecond count that callers move by hand. Reads take no lock, since the flag and the count
 * are atomic. AdvanceClock moves the count first and then signals the kernel objects under the
 * state lock.
 */
#include "platform/win/clock.h"

#include <time.h>

#include <atomic>

#include "platform/win/internal.h"
#include "platform/win/kernelobject.h"

namespace kx::win {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<ULONGLONG> g_manual_now{0};

ULONGLONG real_nanoseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<ULONGLONG>(ts.tv_sec) * 1000000000ull + static_cast<ULONGLONG>(ts.tv_nsec);
}

} // namespace

ULONGLONG (*detail::real_time_nanoseconds)() = real_nanoseconds;

void UseManualClock(ULONGLONG AStartMilliseconds) {
  g_manual_now = AStartMilliseconds;
  g_manual = true;
}

void UseRealClock() { g_manual = false; }

bool IsManualClock() { return g_manual; }

void AdvanceClock(ULONGLONG AMilliseconds) {
  if (!g_manual) return;
  g_manual_now += AMilliseconds;
  // Timers of threads blocked elsewhere may be due now.
  detail::StateGuard guard(detail::state_lock());
  SignalKernelObjects();
}

ULONGLONG ClockMilliseconds() {
  if (g_manual) return g_manual_now;
  return real_nanoseconds() / 1000000ull;
}

namespace detail {

// Moves the manual clock forward to ATime (never back).
void jump_manual_clock(ULONGLONG ATime) {
  // A failed exchange reloads now, so the loop ends once some thread has brought the clock to
  // ATime or beyond; at 100, a jump to 80 changes nothing.
  ULONGLONG now = g_manual_now;
  while (now < ATime && !g_manual_now.compare_exchange_weak(now, ATime)) {
  }
}

LONGLONG performance_counter() {
  if (g_manual) return static_cast<LONGLONG>(g_manual_now.load() * 10000ull);
  return static_cast<LONGLONG>(real_nanoseconds() / 100ull);
}

} // namespace detail
} // namespace kx::win
