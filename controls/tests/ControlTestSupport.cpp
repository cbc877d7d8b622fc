#include "ControlTestSupport.h"

#include <map>

KX_CLASS_INFO(TContentControl) {}
KX_CLASS_INFO(TDragControl) {}

namespace {

std::map<UINT_PTR, std::function<void()>>& scheduled() {
  static std::map<UINT_PTR, std::function<void()>> actions;
  return actions;
}

void run_scheduled(HWND, UINT, UINT_PTR AId, DWORD) {
  KillTimer(nullptr, AId);
  auto it = scheduled().find(AId);
  if (it == scheduled().end()) return;
  auto action = std::move(it->second);
  scheduled().erase(it);
  action();
}

} // namespace

void Schedule(unsigned AMilliseconds, std::function<void()> AAction) {
  scheduled()[SetTimer(nullptr, 0, AMilliseconds, &run_scheduled)] = std::move(AAction);
}
