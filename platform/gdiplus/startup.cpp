// Start-up and shut-down, the notification hook that stands in for the library's background
// thread, and the library's own memory, which exists only while the library is started.

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/gdiplus/gdiplusflat.h"

namespace {

struct StartupState {
  std::mutex Lock;
  std::set<ULONG_PTR> Tokens;
  std::set<ULONG_PTR> Hooks;
  ULONG_PTR NextToken = 1;
};

StartupState& state() {
  static auto* s = new StartupState;
  return *s;
}

} // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion < 1 || input->GdiplusVersion > 3) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return InvalidParameter;
  if (output) {
    // Without a background thread the caller drives the library's housekeeping through the hook.
    output->NotificationHook = input->SuppressBackgroundThread ? &GdiplusNotificationHook : nullptr;
    output->NotificationUnhook = input->SuppressBackgroundThread ? &GdiplusNotificationUnhook : nullptr;
  }
  auto& s = state();
  std::lock_guard lock(s.Lock);
  *token = s.NextToken++;
  s.Tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  auto& s = state();
  std::lock_guard lock(s.Lock);
  s.Tokens.erase(token);
}

Status GdiplusNotificationHook(ULONG_PTR* token) {
  if (!token) return InvalidParameter;
  auto& s = state();
  std::lock_guard lock(s.Lock);
  if (s.Tokens.empty()) return GdiplusNotInitialized;
  *token = s.NextToken++;
  s.Hooks.insert(*token);
  return Ok;
}

void GdiplusNotificationUnhook(ULONG_PTR token) {
  auto& s = state();
  std::lock_guard lock(s.Lock);
  s.Hooks.erase(token);
}

void* GdipAlloc(std::size_t size) {
  {
    auto& s = state();
    std::lock_guard lock(s.Lock);
    if (s.Tokens.empty()) return nullptr;
  }
  return std::malloc(size ? size : 1);
}

void GdipFree(void* ptr) { std::free(ptr); }

HPALETTE GdipCreateHalftonePalette() { return nullptr; } // true-colour devices only
