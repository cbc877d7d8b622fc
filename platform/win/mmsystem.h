#pragma once
// The multimedia library's sound playing under the platform's names.

#include "platform/rtl/windef.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_APPLICATION = 0x0080;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;
constexpr DWORD SND_ALIAS_ID = 0x00110000;

// Plays a sound by alias, file or resource; a null name stops the sound that plays. The desktop
// has no sound scheme, so no alias names a sound: such a call fails, unless the caller lets the
// default sound stand in (no SND_NODEFAULT), which is the desktop's bell. Files and resources are
// not played either: the program has none.
BOOL PlaySoundW(LPCWSTR ASound, HMODULE AModule, DWORD AFlags);
