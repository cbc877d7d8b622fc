#pragma once
// What a drawing must leave as it found it: the process's live GDI objects and, for a device
// context, its clip region and its saved states. Made before the drawing, asked after it; a drawing
// that fills caches the first time is run once before.

#include <string>

#include "platform/gdi/wingdi.h"

namespace kx::testing {

class GdiBalance {
public:
  explicit GdiBalance(HDC ADC = nullptr);
  ~GdiBalance();
  GdiBalance(const GdiBalance&) = delete;
  GdiBalance& operator=(const GdiBalance&) = delete;

  // Empty when all is as it was (or fewer objects live); otherwise what differs, one line each.
  std::string Changes() const;

private:
  static int SavedStates(HDC ADC);

  HDC FDC;
  DWORD FObjects;
  HRGN FClip = nullptr; // null: the DC had no clip region
  int FSavedStates = 0;
};

} // namespace kx::testing
