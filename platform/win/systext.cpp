// Text of the window system's own drawing (captions and menus) in the system fonts.

#include "platform/gdi/wingdi.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// Until text drawing is available the caption and menu text is measured by a fixed cell and drawn
// as nothing.
int sys_font_height(SysFont) { return 13; }

SIZE measure_sys_text(const String& AText, SysFont AFont, UINT) {
  int width = 0;
  for (char16_t c : AText)
    if (c != u'&') width += 6;
  return SIZE{width, sys_font_height(AFont)};
}

void draw_sys_text(HDC, const String&, RECT, SysFont, COLORREF, UINT) {}

} // namespace kx::win::detail
