#pragma once
// The private X server lives with the shared test support, where the program's tests find it too.

#include "testing/XvfbServer.h"

namespace kx::test {
using kx::testing::XvfbServer;
}
