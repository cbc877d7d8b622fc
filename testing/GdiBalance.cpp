#include "testing/GdiBalance.h"

#include <cstdint>

#include "platform/gdi/guiresources.h"

namespace kx::testing {

namespace {

HANDLE current_process() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// The DC's clip region, or null when it has none.
HRGN clip_of(HDC ADC) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(ADC, region) == 1) return region;
  DeleteObject(region);
  return nullptr;
}

} // namespace

GdiBalance::GdiBalance(HDC ADC) : FDC(ADC) {
  if (FDC) {
    FClip = clip_of(FDC);
    FSavedStates = SavedStates(FDC);
  }
  // Counted last, so that the region kept above is not a change.
  FObjects = GetGuiResources(current_process(), GR_GDIOBJECTS);
}

GdiBalance::~GdiBalance() {
  if (FClip) DeleteObject(FClip);
}

int GdiBalance::SavedStates(HDC ADC) {
  const int level = SaveDC(ADC);
  RestoreDC(ADC, -1);
  return level - 1;
}

std::string GdiBalance::Changes() const {
  std::string changes;
  const DWORD objects = GetGuiResources(current_process(), GR_GDIOBJECTS);
  // Fewer is no leak: a drawing may free what an earlier one kept.
  if (objects > FObjects)
    changes +=
        "GDI objects: " + std::to_string(FObjects) + " before, " + std::to_string(objects) + " after\n";
  if (!FDC) return changes;
  HRGN clip = clip_of(FDC);
  if (!clip != !FClip || (clip && !EqualRgn(clip, FClip))) changes += "the clip region changed\n";
  if (clip) DeleteObject(clip);
  if (const int states = SavedStates(FDC); states != FSavedStates)
    changes +=
        "saved states: " + std::to_string(FSavedStates) + " before, " + std::to_string(states) + " after\n";
  return changes;
}

} // namespace kx::testing
