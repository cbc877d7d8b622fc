#pragma once
// The one input path: display backends and tests inject mouse and keyboard events here. Events are
// queued for the thread that owns the target window and become messages when that thread reads
// its queue: hit testing (WM_NCHITTEST), capture, double clicks, WM_MOUSEACTIVATE and WM_SETCURSOR,
// key-data bits, the keyboard and mouse hooks and the key state all apply there.

#include <array>

#include "platform/rtl/String.h"
#include "platform/rtl/windef.h"

namespace kx::win {

// Screen coordinates.
void InjectMouseMove(POINT APoint);
// The pointer left the program's windows for the desktop or another program (a display's leave
// notification). The thread that had it gets a message (WM_NULL, no window) once; so does it when
// a move goes where none of the program's windows is.
void InjectMouseLeave();
// AButton is VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1 or VK_XBUTTON2.
void InjectMouseButton(UINT AButton, bool ADown);
// Moves, then presses and releases.
void InjectClick(POINT APoint, UINT AButton = 0x01);
// Multiples of WHEEL_DELTA; positive away from the user (or to the right).
void InjectMouseWheel(int ADelta, bool AHorizontal = false);
// A key by virtual-key code; a scan code of 0 takes the US layout's.
void InjectKey(UINT AVirtKey, bool ADown, UINT AScanCode = 0, bool AExtended = false);
// A key from a desktop's keyboard whose characters its input method decided: TranslateMessage of
// the key-down posts AText (none when empty) as WM_CHAR instead of the US layout's character.
void InjectKeyWithText(UINT AVirtKey, bool ADown, StringView AText, UINT AScanCode = 0,
                       bool AExtended = false);
// A key the desktop reports held or up with no event of its own (a modifier named in a key event's
// report): the key state takes it, with no message, once the events queued before it are read.
void InjectKeyState(UINT AVirtKey, bool ADown);
// The keys the desktop holds down now (AHeld by virtual key, sided for Shift, Ctrl and Alt), as a
// display reads them when one of our windows gains the keyboard. A key we take for held that is not
// was released while another application had the keyboard: it is up again in the key state, with no
// message, as the release never came to us.
void ReleaseKeysNotHeld(const std::array<bool, 256>& AHeld);
// Presses and releases the keys that type AText on the US layout (with Shift where needed).
void InjectText(StringView AText);

} // namespace kx::win
