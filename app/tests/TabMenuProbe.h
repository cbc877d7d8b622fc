#pragma once
// What the program's tests see of the bars' go-to menu while it is open. Kept apart from the
// windows' headers: the editors' and the bars' view-state names meet in one translation unit.

#include <vector>

#include "platform/framework/Types.h"
#include "platform/rtl/windef.h"
#include "platform/rtl/String.h"

namespace tab_menu_probe {

// Whether the open menu is a bar menu window on the screen.
bool IsBarMenuShown();
// The class name of the open menu's painter.
String PainterClassName();
// The captions of the menu's entries, in order.
std::vector<String> Entries();
// The open menu's window on the screen, and its handle (nil when none is open).
TRect MenuBounds();
HWND MenuWindow();
// The middle of entry AIndex on the screen.
TPoint EntryCentre(int AIndex);
// Paints what the open menu has still to paint.
void UpdateMenu();

} // namespace tab_menu_probe
