// Linked into every test program: tests run on the headless display unless a test asks otherwise,
// and a test that hangs is stopped with its threads' stacks printed.
#include <cstdlib>

#include "testing/Watchdog.h"

namespace {
const int kHeadlessByDefault = (setenv("KX_DISPLAY", "headless", 0), 0);
const int kWatched = (kx::testing::InstallWatchdog(), 0);
}
