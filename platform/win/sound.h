#pragma once
// The beeps and sounds the program asked for (MessageBeep, PlaySoundW), kept so that tests can
// see them.

#include <string>
#include <vector>

#include "platform/rtl/windef.h"

namespace kx::win {

unsigned MessageBeepCount();

// One PlaySoundW call: the name (empty for a null one, which stops the sound) and the flags.
struct PlaySoundCall {
  bool HasName;
  std::u16string Name;
  DWORD Flags;
};
const std::vector<PlaySoundCall>& PlaySoundCalls();
void ClearPlaySoundCalls();

} // namespace kx::win
