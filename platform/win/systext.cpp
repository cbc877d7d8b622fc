// Text of the window system's own drawing (captions and menus) in the system fonts of the
// non-client metrics; fonts are made once per face description and kept.

#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/internal.h"

namespace kx::win::detail {

namespace {

std::mutex& font_lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// The font of a kind as the settings describe it now; a changed description makes a new font.
HFONT font_of(SysFont AFont) {
  LOGFONTW log = system_font_log(AFont);
  static auto* cache = new std::map<int, std::pair<LOGFONTW, HFONT>>;
  std::lock_guard lock(font_lock());
  auto& entry = (*cache)[static_cast<int>(AFont)];
  if (!entry.second || std::memcmp(&entry.first, &log, sizeof log) != 0) {
    if (entry.second) DeleteObject(entry.second);
    entry = {log, CreateFontIndirectW(&log)};
  }
  return entry.second;
}

HDC measuring_dc() {
  static HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

} // namespace

int sys_font_height(SysFont AFont) {
  static std::map<int, std::pair<HFONT, int>> heights;
  HFONT font = font_of(AFont);
  std::lock_guard lock(font_lock());
  auto& entry = heights[static_cast<int>(AFont)];
  if (entry.first != font) {
    HDC dc = measuring_dc();
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"Qg", 2, &size);
    SelectObject(dc, old);
    entry = {font, size.cy > 0 ? size.cy : 13};
  }
  return entry.second;
}

SIZE measure_sys_text(const String& AText, SysFont AFont, UINT AFormat) {
  HFONT font = font_of(AFont);
  std::lock_guard lock(font_lock());
  HDC dc = measuring_dc();
  HGDIOBJ old = SelectObject(dc, font);
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, AText.c_str(), static_cast<int>(AText.size()), &r, AFormat | DT_SINGLELINE | DT_CALCRECT);
  SelectObject(dc, old);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void draw_sys_text(HDC ADC, const String& AText, RECT ARect, SysFont AFont, COLORREF AColour, UINT AFormat) {
  if (AText.empty()) return;
  HGDIOBJ old = SelectObject(ADC, font_of(AFont));
  int mode = SetBkMode(ADC, TRANSPARENT);
  COLORREF colour = SetTextColor(ADC, AColour);
  DrawTextW(ADC, AText.c_str(), static_cast<int>(AText.size()), &ARect, AFormat);
  SetTextColor(ADC, colour);
  SetBkMode(ADC, mode);
  SelectObject(ADC, old);
}

} // namespace kx::win::detail
