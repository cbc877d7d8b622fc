#pragma once
// A test that runs far longer than any test should is stopped with the stacks of all its threads
// printed, so that a hang shows where it waits instead of ending as a bare time-out.

namespace kx::testing {

// Watches every test of the program from here on; the limit is KX_TEST_HANG_SECONDS (default 240).
void InstallWatchdog();

} // namespace kx::testing
