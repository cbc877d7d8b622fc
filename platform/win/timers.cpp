// Timers: WM_TIMER is made when a thread reads its queue and a timer of the thread is due, at most
// one per timer at a time; reading it (PM_REMOVE) restarts the timer's interval.

#include <algorithm>

#include "platform/win/clock.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Shared by all threads and advanced in SetTimer under state_lock, so two threads never draw the
// same id.
UINT_PTR g_next_thread_timer = 0x100;

// An interval of 0 is raised to USER_TIMER_MINIMUM, so a timer is not due again at the very moment
// it is restarted.
UINT clamp_interval(UINT AInterval) {
  return std::clamp<UINT>(AInterval, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
}

// Timers fall due on the ticks of the system timer, 64 a second, as the platform's default timer
// resolution has them: a shorter interval takes a whole tick, and timers due within one tick are
// served by one wake-up. The manual clock keeps exact milliseconds: tests step it by them.
ULONGLONG due_after(ULONGLONG ANow, UINT AInterval) {
  // Both divisions round up, so a timer never fires early. From 1000 with interval 10, due is
  // 1010; that is tick 65 (1010 * 64 / 1000 = 64.64), which falls at 1015.625 ms and is returned
  // as 1016.
  ULONGLONG due = ANow + clamp_interval(AInterval);
  if (IsManualClock()) return due;
  ULONGLONG tick = (due * 64 + 999) / 1000;
  return (tick * 1000 + 63) / 64;
}

} // namespace

// Internal and ordinary timers both count. The answer 0 means no timer, which timeout_until turns
// into a wait without limit.
ULONGLONG next_timer_due(ThreadState& AThread) {
  StateGuard guard(state_lock());
  ULONGLONG due = 0;
  for (auto& timer : AThread.Timers)
    if (due == 0 || timer.Due < due) due = timer.Due;
  return due;
}

bool run_internal_timers() {
  ThreadState& self = current_thread();
  // Callbacks are copied out and run after the lock is released, because one may set or kill
  // timers and so change the vector being walked. A timer killed by an earlier callback of the
  // same pass still runs once.
  std::vector<std::function<void()>> due;
  {
    StateGuard guard(state_lock());
    ULONGLONG now = ClockMilliseconds();
    for (auto& timer : self.Timers)
      if (timer.Internal && timer.Due <= now) {
        timer.Due = due_after(now, timer.Interval);
        due.push_back(timer.Internal);
      }
  }
  for (auto& callback : due) callback();
  return !due.empty();
}

// The pair of window and id names one internal timer of the calling thread: setting it again
// replaces callback and interval and restarts it. ACallback must not be empty, since a non-empty
// Internal is what tells these timers from those of SetTimer.
UINT_PTR set_internal_timer(HWND AWnd, UINT_PTR AId, UINT AInterval, std::function<void()> ACallback) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  ULONGLONG due = due_after(ClockMilliseconds(), AInterval);
  for (auto& timer : self.Timers)
    if (timer.Internal && timer.Hwnd == AWnd && timer.Id == AId) {
      timer.Interval = clamp_interval(AInterval);
      timer.Due = due;
      timer.Internal = std::move(ACallback);
      return AId;
    }
  Timer timer;
  timer.Hwnd = AWnd;
  timer.Id = AId;
  timer.Interval = clamp_interval(AInterval);
  timer.Due = due;
  timer.Internal = std::move(ACallback);
  self.Timers.push_back(std::move(timer));
  return AId;
}

void kill_internal_timer(HWND AWnd, UINT_PTR AId) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  std::erase_if(self.Timers, [&](const Timer& t) { return t.Internal && t.Hwnd == AWnd && t.Id == AId; });
}

// The timer longest overdue wins, and on a tie the one set first, as the comparison is strict.
// Without ARemove nothing changes, so the next read finds the same timer.
bool find_due_timer(ThreadState& AThread, HWND AFilter, bool ARemove, MSG& AMsg) {
  StateGuard guard(state_lock());
  ULONGLONG now = ClockMilliseconds();
  Timer* best = nullptr;
  for (auto& timer : AThread.Timers)
    if (!timer.Internal && timer.Due <= now && filter_matches(AFilter, timer.Hwnd) &&
        (!best || timer.Due < best->Due))
      best = &timer;
  if (!best) return false;
  AMsg = MSG{best->Hwnd, WM_TIMER, best->Id, reinterpret_cast<LPARAM>(best->Proc), 0, {}};
  // The interval restarts from now, not from the missed due time, so late reading builds up no
  // backlog: on the manual clock, a 100 ms timer due at 1000 and read at 1350 is next due at 1450.
  if (ARemove) best->Due = due_after(now, best->Interval);
  return true;
}

void kill_window_timers(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  // Timers live with a thread, not a window: the window's own thread is searched, or the caller's
  // when the handle no longer resolves. Internal timers go too.
  std::shared_ptr<ThreadState> thread = w ? w->Thread : current_thread_ptr();
  std::erase_if(thread->Timers, [&](const Timer& t) { return t.Hwnd == AWnd; });
  std::erase_if(current_thread().Timers, [&](const Timer& t) { return t.Hwnd == AWnd; });
}

// WM_TIMER carries the procedure in its lParam; this confirms that a timer with exactly that
// window, id and procedure still exists.
bool timer_proc_valid(ThreadState& AThread, HWND AWnd, UINT_PTR AId, TIMERPROC AProc) {
  StateGuard guard(state_lock());
  for (auto& timer : AThread.Timers)
    if (!timer.Internal && timer.Hwnd == AWnd && timer.Id == AId && timer.Proc == AProc) return true;
  return false;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

UINT_PTR SetTimer(HWND AWnd, UINT_PTR AId, UINT AElapse, TIMERPROC AProc) {
  ThreadState& self = current_thread();
  if (AWnd) {
    auto window = get_window(AWnd);
    if (!window) return 0;
    if (!is_current_thread(window.get())) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  StateGuard guard(state_lock());
  ULONGLONG due = due_after(ClockMilliseconds(), AElapse);
  UINT_PTR id = AId;
  if (!AWnd) {
    // Without a window, AId counts only if it names an existing windowless timer of this thread;
    // otherwise a fresh id is drawn and the caller must use the returned one.
    bool existing = AId && std::any_of(self.Timers.begin(), self.Timers.end(),
                                       [&](const Timer& t) { return !t.Internal && !t.Hwnd && t.Id == AId; });
    if (!existing) id = g_next_thread_timer++;
  }
  for (auto& timer : self.Timers)
    if (!timer.Internal && timer.Hwnd == AWnd && timer.Id == id) {
      timer.Interval = clamp_interval(AElapse);
      timer.Proc = AProc;
      timer.Due = due;
      // Zero would read as failure, so a window timer with id 0 is reported as 1, though it stays
      // stored under 0.
      return AWnd ? (id ? id : 1) : id;
    }
  Timer timer;
  timer.Hwnd = AWnd;
  timer.Id = id;
  timer.Interval = clamp_interval(AElapse);
  timer.Proc = AProc;
  timer.Due = due;
  self.Timers.push_back(std::move(timer));
  return AWnd ? (id ? id : 1) : id;
}

// Only the calling thread's list is searched, so another thread's timer counts as not found.
BOOL KillTimer(HWND AWnd, UINT_PTR AId) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  auto removed = std::erase_if(self.Timers,
                               [&](const Timer& t) { return !t.Internal && t.Hwnd == AWnd && t.Id == AId; });
  if (!removed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
