#include "testing/Watchdog.h"

#include "platform/win/clock.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace kx::testing {
namespace {

// Prints the stacks of every thread of this process through the debugger, when there is one.
void print_stacks() {
  std::string pid = std::to_string(::getpid());
  ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(2, 1);
    ::execlp("gdb", "gdb", "-nx", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt 40", nullptr);
    ::_exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

// What the listener and the watching thread share. It is never freed: the thread waits on it until
// the program ends, after the test framework has deleted its listeners.
struct watch_state {
  std::chrono::seconds Limit{0};
  std::mutex Mutex;
  std::condition_variable Changed;
  std::string Name;
  std::chrono::steady_clock::time_point Deadline;
  bool Running = false;
};

void watch(watch_state& AState) {
  std::unique_lock lock(AState.Mutex);
  for (;;) {
    if (!AState.Running) {
      AState.Changed.wait(lock);
      continue;
    }
    if (AState.Changed.wait_until(lock, AState.Deadline) == std::cv_status::no_timeout) continue;
    if (!AState.Running || std::chrono::steady_clock::now() < AState.Deadline) continue;
    std::fprintf(stderr, "\n%s still runs after %lld s; the stacks of its threads:\n", AState.Name.c_str(),
                 static_cast<long long>(AState.Limit.count()));
    std::fflush(stderr);
    print_stacks();
    std::fflush(stdout);
    std::abort();
  }
}

class Watchdog : public ::testing::EmptyTestEventListener {
public:
  explicit Watchdog(watch_state& AState) : FState(AState) {}

  void OnTestStart(const ::testing::TestInfo& AInfo) override {
    std::lock_guard lock(FState.Mutex);
    FState.Name = std::string(AInfo.test_suite_name()) + "." + AInfo.name();
    FState.Deadline = std::chrono::steady_clock::now() + FState.Limit;
    FState.Running = true;
    FState.Changed.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard lock(FState.Mutex);
    FState.Running = false;
    FState.Changed.notify_all();
  }

private:
  watch_state& FState;
};

watch_state* g_state = nullptr;

} // namespace

void InstallWatchdog() {
  long seconds = 240;
  if (const char* text = std::getenv("KX_TEST_HANG_SECONDS")) seconds = std::strtol(text, nullptr, 10);
  if (seconds <= 0) return;
  if (g_state) return;
  g_state = new watch_state;
  g_state->Limit = std::chrono::seconds(seconds);
  std::thread([] {
    // Named so that a wait on the manual clock does not count on it to post anything.
    ::prctl(PR_SET_NAME, kx::win::detail::kSilentThreadName, 0, 0, 0);
    watch(*g_state);
  }).detach();
  // The listener list owns the listener.
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watchdog(*g_state));
}

} // namespace kx::testing
