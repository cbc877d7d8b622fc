#pragma once
// What the bar painters' sources share: system colours and brushes, the saved clip region, and
// short ways to the parts of an item control a painter reads.

#include "bars/qxBarControl.h"
#include "bars/qxBarPaintRoutines.h"
#include "platform/gdi/syscolors.h"

namespace qxbar_paint {

inline HBRUSH sys_brush(int AIndex) { return GetSysColorBrush(AIndex); }
inline TColor sys_color(int AIndex) { return TColor(0xFF000000 | AIndex); }

// Saves the DC's clip region for the scope.
struct ClipKeeper {
  explicit ClipKeeper(HDC ADC) : DC(ADC) { qxBarSaveClipRegion(DC, Region, Had); }
  ~ClipKeeper() { qxBarRestoreClipRegion(DC, Region, Had); }
  ClipKeeper(const ClipKeeper&) = delete;
  ClipKeeper& operator=(const ClipKeeper&) = delete;
  HDC DC;
  HRGN Region = nullptr;
  bool Had = false;
};

inline TCustomqxBarControl* bar_of(TqxBarItemControlDrawParams* AParams) {
  return AParams->GetBarItemControl()->GetParent();
}
inline HDC dc_of(TqxBarItemControlDrawParams* AParams) { return AParams->Canvas->GetHandle(); }
inline bool in_menu(TqxBarItemControlDrawParams* AParams) { return AParams->PaintType == ptMenu; }

// A one-colour fill of R through the system colour's brush.
inline void fill_sys(HDC DC, const TRect& R, int AIndex) {
  FillRect(DC, R.AsRECT(), GetSysColorBrush(AIndex));
}
inline void edge(HDC DC, TRect R, UINT AEdge, UINT AFlags) {
  RECT r = R;
  DrawEdge(DC, &r, AEdge, AFlags);
}
inline TRect deflated(TRect R, int D) {
  R.Inflate(-D, -D);
  return R;
}

} // namespace qxbar_paint
