// A hanging test is stopped by the watchdog every test program carries, with the stacks printed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <future>

#include "testing/ChildProcess.h"
#include "testing/ScratchFolder.h"

namespace {

// Waits on a promise nobody keeps: only the watchdog ends it.
[[gnu::noinline]] void wait_here_for_the_watchdog() {
  std::promise<void> never;
  never.get_future().wait();
}

TEST(WatchdogTest, AHangingTestIsStoppedWithTheStacksOfItsThreads) {
  // Run again as a child of itself, this test is the one that hangs.
  if (std::getenv("KX_WATCHDOG_PROBE")) {
    wait_here_for_the_watchdog();
    return;
  }
  kx::testing::ScratchFolder folder;
  ASSERT_FALSE(folder.path().empty());
  std::string log = (folder / "child.log").string();
  setenv("KX_WATCHDOG_PROBE", "1", 1);
  setenv("KX_TEST_HANG_SECONDS", "1", 1);
  kx::testing::ChildProcess child(
      {"/proc/self/exe", "--gtest_filter=WatchdogTest.AHangingTestIsStoppedWithTheStacksOfItsThreads"}, log);
  unsetenv("KX_WATCHDOG_PROBE");
  unsetenv("KX_TEST_HANG_SECONDS");
  ASSERT_TRUE(child.Started());
  ASSERT_TRUE(child.WaitForExit(std::chrono::seconds(50))) << "the watchdog did not stop it";
  EXPECT_EQ(child.ExitCode(), -1) << "ended by the abort, not by itself";

  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  EXPECT_NE(text.str().find("WatchdogTest.AHangingTestIsStoppedWithTheStacksOfItsThreads still runs after 1 s"),
            std::string::npos)
      << text.str();
  if (!kx::testing::FindProgram("gdb").empty()) {
    EXPECT_NE(text.str().find("wait_here_for_the_watchdog"), std::string::npos) << text.str();
  }
}

} // namespace
