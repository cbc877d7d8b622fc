#include "platform/win/sound.h"

#include <atomic>

#include "platform/win/display.h"
#include "platform/win/mmsystem.h"
#include "platform/win/winuser.h"

namespace {

std::atomic<unsigned> beep_count{0};
std::vector<kx::win::PlaySoundCall> play_sound_calls;

} // namespace

unsigned kx::win::MessageBeepCount() { return beep_count; }

const std::vector<kx::win::PlaySoundCall>& kx::win::PlaySoundCalls() { return play_sound_calls; }

void kx::win::ClearPlaySoundCalls() { play_sound_calls.clear(); }

// Every kind of beep is the desktop's bell: the platform's sound schemes have no stand-in here.
BOOL MessageBeep(UINT) {
  ++beep_count;
  kx::win::CurrentDisplay().Bell();
  return TRUE;
}

BOOL PlaySoundW(LPCWSTR ASound, HMODULE, DWORD AFlags) {
  const bool by_id = (AFlags & SND_ALIAS_ID) == SND_ALIAS_ID;
  const bool has_name = ASound != nullptr && !by_id && (AFlags & SND_MEMORY) == 0;
  play_sound_calls.push_back(
      {ASound != nullptr, has_name ? std::u16string(ASound) : std::u16string(), AFlags});
  if (ASound == nullptr) return TRUE; // nothing plays, so stopping always succeeds
  if ((AFlags & SND_NODEFAULT) != 0) return FALSE;
  MessageBeep(MB_OK);
  return TRUE;
}
