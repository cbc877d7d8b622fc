#pragma once
// Actions run on the thread's timer after some time of the test clock, once each: the way a test
// gives input inside a modal loop, which returns only when that input came.

#include <functional>
#include <map>
#include <utility>

#include "platform/win/winuser.h"

namespace kx::testing {

namespace scheduled_detail {

inline std::map<UINT_PTR, std::function<void()>>& actions() {
  static std::map<UINT_PTR, std::function<void()>> pending;
  return pending;
}

inline void run(HWND, UINT, UINT_PTR AId, DWORD) {
  KillTimer(nullptr, AId);
  auto it = actions().find(AId);
  if (it == actions().end()) return;
  auto action = std::move(it->second);
  actions().erase(it);
  action();
}

} // namespace scheduled_detail

// Runs AAction after AMilliseconds of the test clock, once.
inline void Schedule(unsigned AMilliseconds, std::function<void()> AAction) {
  scheduled_detail::actions()[SetTimer(nullptr, 0, AMilliseconds, &scheduled_detail::run)] = std::move(AAction);
}

// Drops every action that has not run yet.
inline void CancelScheduled() {
  for (auto& [id, action] : scheduled_detail::actions()) KillTimer(nullptr, id);
  scheduled_detail::actions().clear();
}

} // namespace kx::testing
