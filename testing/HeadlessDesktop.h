#pragma once
// Puts the process on another headless desktop while it lives (the consoles it starts meanwhile
// belong to that desktop), then back on the one it was on.

#include <string>

#include "platform/win/display.h"

namespace kx::testing {

class OnHeadlessDesktop {
public:
  explicit OnHeadlessDesktop(const std::string& AName) : FSaved(kx::win::HeadlessDesktop()) {
    kx::win::SetHeadlessDesktop(AName);
  }
  ~OnHeadlessDesktop() { kx::win::SetHeadlessDesktop(FSaved.substr(std::string("headless/").size())); }
  OnHeadlessDesktop(const OnHeadlessDesktop&) = delete;
  OnHeadlessDesktop& operator=(const OnHeadlessDesktop&) = delete;

private:
  std::string FSaved;
};

} // namespace kx::testing
