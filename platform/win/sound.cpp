#include "platform/win/sound.h"

#include <atomic>

#include "platform/win/display.h"
#include "platform/win/winuser.h"

namespace {

std::atomic<unsigned> beep_count{0};

} // namespace

unsigned kx::win::MessageBeepCount() { return beep_count; }

// Every kind of beep is the desktop's bell: the platform's sound schemes have no stand-in here.
BOOL MessageBeep(UINT) {
  ++beep_count;
  kx::win::CurrentDisplay().Bell();
  return TRUE;
}
