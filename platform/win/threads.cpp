// Per-thread queues and the wait every blocking call ends in.

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/internal.h"
#include "platform/win/kernelobject.h"

namespace kx::win::detail {

void jump_manual_clock(ULONGLONG ATime);
void thread_ended(ThreadState& AThread);

namespace {

std::map<DWORD, std::shared_ptr<ThreadState>>& threads() {
  static auto* map = new std::map<DWORD, std::shared_ptr<ThreadState>>;
  return *map;
}

struct ThreadHolder {
  std::shared_ptr<ThreadState> State;
  ~ThreadHolder() {
    if (!State) return;
    thread_ended(*State);
    StateGuard guard(state_lock());
    State->Alive = false;
    threads().erase(State->Id);
    if (State->WakeFd >= 0) close(State->WakeFd);
    State->WakeFd = -1;
  }
};

thread_local ThreadHolder t_holder;

// Threads of the process that could wake a waiting one, registered with the window system or not
// (a worker that has not called it yet may still post): all but those named as watchers
// (kSilentThreadName), which only look on and never post, send or signal.
int process_thread_count() {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return 1;
  int count = 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    char path[sizeof "/proc/self/task//comm" + sizeof entry->d_name], name[32] = {};
    std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", entry->d_name);
    if (FILE* comm = std::fopen(path, "r")) {
      if (!std::fgets(name, sizeof name, comm)) name[0] = 0;
      std::fclose(comm);
    }
    if (std::strncmp(name, kSilentThreadName, std::strlen(kSilentThreadName)) != 0) ++count;
  }
  closedir(tasks);
  return count < 1 ? 1 : count;
}

// How long a wait on the manual clock may block for other threads before it is judged endless.
constexpr int kManualClockStallMs = 10000;

// One tick of the system timer; real time, whichever clock the window system follows.
constexpr std::uint64_t kDisplayQuietNs = 15625000;

} // namespace

std::recursive_mutex& state_lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

std::shared_ptr<ThreadState> current_thread_ptr() {
  if (!t_holder.State) {
    auto state = std::make_shared<ThreadState>();
    state->Id = static_cast<DWORD>(syscall(SYS_gettid));
    state->WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    StateGuard guard(state_lock());
    threads()[state->Id] = state;
    t_holder.State = state;
  }
  return t_holder.State;
}

// Every message passes here several times: the thread's own reference, without a shared copy.
ThreadState& current_thread() {
  if (!t_holder.State) current_thread_ptr();
  return *t_holder.State;
}

std::shared_ptr<ThreadState> find_thread(DWORD AThreadId) {
  StateGuard guard(state_lock());
  auto it = threads().find(AThreadId);
  return it == threads().end() ? nullptr : it->second;
}

std::size_t thread_count() {
  StateGuard guard(state_lock());
  return threads().size();
}

void wake_thread(ThreadState& AThread) {
  if (AThread.Sleeping && AThread.WakeFd >= 0) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(AThread.WakeFd, &one, sizeof one);
  }
}

void wake_all_threads() {
  for (auto& [id, thread] : threads()) wake_thread(*thread);
}

bool display_quiet(const ThreadState& AThread) {
  return AThread.DisplayQuietUntil != 0 && real_time_nanoseconds() < AThread.DisplayQuietUntil;
}

bool is_current_thread(const Window* AWindow) { return AWindow && AWindow->ThreadId == current_thread().Id; }

// The one place a thread blocks: until its wake descriptor, the display's or a kernel object's
// fires, or ATimeoutMs (-1: none) passes. AReady is checked under the lock just before sleeping.
bool block_thread(int ATimeoutMs, const std::vector<int>& AExtraFds, const std::function<bool()>& AReady) {
  ThreadState& self = current_thread();
  {
    StateGuard guard(state_lock());
    if (AReady && AReady()) return true;
    self.Sleeping = true;
  }
  // What the thread painted reaches the screen before it sleeps.
  PresentDisplayDamage();
  std::vector<pollfd> fds;
  fds.push_back({self.WakeFd, POLLIN, 0});
  int display_fd = CurrentDisplay().EventFd();
  if (display_fd >= 0) fds.push_back({display_fd, POLLIN, 0});
  for (int fd : AExtraFds)
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  int result = poll(fds.data(), fds.size(), ATimeoutMs);
  {
    StateGuard guard(state_lock());
    self.Sleeping = false;
  }
  std::uint64_t count;
  if (result > 0 && (fds[0].revents & POLLIN))
    while (read(self.WakeFd, &count, sizeof count) > 0) {
    }
  if (display_fd >= 0 && result >= 0) {
    bool events = result > 0 && (fds[1].revents & POLLIN);
    self.DisplayQuietUntil = events ? 0 : real_time_nanoseconds() + kDisplayQuietNs;
    if (events) CurrentDisplay().ProcessEvents();
  }
  return result > 0;
}

// Milliseconds to wait for a clock deadline (0 = none): -1 for none, rounded up so that timers due
// within the same millisecond are handled by one wake-up.
int timeout_until(ULONGLONG ADeadline) {
  if (ADeadline == 0) return -1;
  ULONGLONG now = ClockMilliseconds();
  if (ADeadline <= now) return 0;
  ULONGLONG wait = ADeadline - now;
  return wait > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(wait);
}

// A wait under the manual clock: jumps to the deadline instead of waiting; without one, blocks in
// real time only while another thread or a descriptor could still wake it. Answers false when the
// wait would never end.
bool manual_clock_wait(ULONGLONG ADeadline, const std::vector<int>& AFds,
                       const std::function<bool()>& AReady) {
  if (ADeadline != 0) {
    jump_manual_clock(ADeadline);
    return true;
  }
  bool others =
      thread_count() > 1 || !AFds.empty() || CurrentDisplay().EventFd() >= 0 || process_thread_count() > 1;
  if (!others) return false;
  return block_thread(kManualClockStallMs, AFds, AReady);
}

} // namespace kx::win::detail
