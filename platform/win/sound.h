#pragma once
// The beeps the program asked for (MessageBeep), counted so that tests can see them.

namespace kx::win {

unsigned MessageBeepCount();

} // namespace kx::win
