#include "platform/win/foreign.h"

#include <atomic>

namespace kx::win {
namespace {
std::atomic<ForeignWindows*> g_provider{nullptr};
}

void SetForeignWindows(ForeignWindows* AProvider) { g_provider = AProvider; }
ForeignWindows* GetForeignWindows() { return g_provider; }

} // namespace kx::win
