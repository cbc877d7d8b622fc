#include "platform/win/foreign.h"

#include <atomic>

namespace kx::win {
namespace detail {
ForeignWindows* console_windows();
}

namespace {
// The console hosts answer until something else is installed.
std::atomic<ForeignWindows*> g_provider{detail::console_windows()};
} // namespace

void SetForeignWindows(ForeignWindows* AProvider) { g_provider = AProvider; }
ForeignWindows* GetForeignWindows() { return g_provider; }

} // namespace kx::win
