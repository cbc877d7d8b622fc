// The classic system colour scheme and the brushes of its colours.

#include "platform/gdi/syscolors.h"

#include <mutex>

#include "platform/gdi/internal.h"

namespace {

using namespace kx::gdi::detail;

// Colours and their brushes under the same index. Lock guards the colours and the brush contents
// that follow them; the Brushes pointers are set once in the constructor and stay.
struct SysColors {
  COLORREF Colors[kSysColorCount];
  std::shared_ptr<BrushObject> Brushes[kSysColorCount];
  std::mutex Lock;
  SysColors() {
    // The position is the COLOR_ index, so the order must match the header; index 25 has a value
    // but no constant there.
    static const COLORREF kClassic[kSysColorCount] = {
        RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
        RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
        RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
        RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
        RGB(212, 208, 200)};
    for (int i = 0; i < kSysColorCount; ++i) {
      Colors[i] = kClassic[i];
      auto brush = std::make_shared<BrushObject>();
      brush->Log = {BS_SOLID, kClassic[i], 0};
      brush->SysColorIndex = i;
      brush->Stock = true;
      add_object(brush);
      Brushes[i] = brush;
    }
  }
};

SysColors& sys_colors() {
  // Built on first use and never deleted, so the brushes outlast static destructors.
  static auto* s = new SysColors;
  return *s;
}

} // namespace

DWORD GetSysColor(int nIndex) {
  if (nIndex < 0 || nIndex >= kSysColorCount) return 0;
  auto& s = sys_colors();
  std::lock_guard lock(s.Lock);
  return s.Colors[nIndex];
}

HBRUSH GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kSysColorCount) return nullptr;
  // Needs no lock, as SetSysColors changes a brush's contents but never replaces the object.
  return to_handle<HBRUSH>(sys_colors().Brushes[nIndex]->Handle);
}

// Defined by the window layer when it is linked: tells the top-level windows.
extern "C" void kx_sys_colors_changed() __attribute__((weak));

BOOL SetSysColors(int cElements, const INT* lpaElements, const COLORREF* lpaRgbValues) {
  // A count of 0 may come with null arrays; it changes no colour but still notifies.
  if (cElements < 0 || (cElements > 0 && (!lpaElements || !lpaRgbValues))) return FALSE;
  {
    auto& s = sys_colors();
    std::lock_guard lock(s.Lock);
    for (int i = 0; i < cElements; ++i) {
      int index = lpaElements[i];
      // An unknown index is skipped and the remaining pairs still apply.
      if (index < 0 || index >= kSysColorCount) continue;
      // The top byte is dropped: 0x02C8D0D4 is stored as 0x00C8D0D4.
      s.Colors[index] = lpaRgbValues[i] & 0x00FFFFFF;
      s.Brushes[index]->Log.lbColor = s.Colors[index];
    }
  }
  // The weak symbol's address is null when nothing defines it. The call comes after the block has
  // released the lock, since a handler that reads GetSysColor would otherwise deadlock on the
  // non-recursive mutex.
  if (kx_sys_colors_changed) kx_sys_colors_changed();
  return TRUE;
}
