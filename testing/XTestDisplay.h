#pragma once
// A connection to an X server whose test extension can be driven, for the test programs' own
// keyboard and pointer.

#include <string>

namespace kx::testing {

// The server's Display, or nullptr when it cannot be reached or has no test extension.
void* OpenXTestDisplay(const std::string& ADisplayName);

} // namespace kx::testing
