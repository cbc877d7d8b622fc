#pragma once
// Screen cursors loaded from the program's cursor resources at a unit's start-up.

#include <span>

// A screen cursor number and the name of the program's cursor resource it is loaded from (nil:
// the system's hand).
struct TkxResourceCursor {
  int Number;
  const char16_t* Name;
};

// Loads the cursors into the screen in order; one the program was built without keeps the
// screen's default for its number.
void kxLoadResourceCursors(std::span<const TkxResourceCursor> ACursors);
