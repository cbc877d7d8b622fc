#pragma once
// The editors' painting helpers: one process-wide cache of solid brushes by colour, so painting
// many small areas neither creates and deletes a brush per fill nor runs out of GDI objects.
// The cache owns its brushes; callers use them during one painting call and never delete them.

#include <vector>

#include "foundation/qxUnits.h"
#include "platform/framework/Graphics.h"

class TkxCanvas;
class TkxSystemPaletteChangedNotifier;

class TkxSolidBrushCache : public TObject {
  KX_CLASS(TkxSolidBrushCache, TObject)
  TkxSolidBrushCache() : TkxSolidBrushCache(128) {}
  // At least one brush is kept.
  explicit TkxSolidBrushCache(int AMaxDepth);
  ~TkxSolidBrushCache() override;

  // System colours 0 to 30 answer the system's own brushes; other colours a cached brush, the
  // least used one giving way when the cache is full.
  HBRUSH GetBrush(TColor ABrushColor);
  // Deletes every cached brush.
  void Clear();
  int GetDepth() const { return FDepth; }
  int GetMaxDepth() const { return FMaxDepth; }

  // What a change of the system palette does to the cache: it empties it. The cache hears of
  // every change itself.
  virtual void SystemPaletteChanged();

private:
  void Delete(int AIndex);
  std::vector<TColor> FBrushColors; // ascending over the first FDepth entries
  std::vector<HBRUSH> FBrushes;
  std::vector<DWORD> FCounts;
  int FDepth = 0;
  int FMaxDepth;
  TkxSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier;
};

// The process-wide cache's brush; null outside the unit's lifetime.
HBRUSH kxGetSolidBrush(TColor AColor);
inline HBRUSH kxGetSolidBrush(TCanvas*, TColor AColor) { return kxGetSolidBrush(AColor); }
inline HBRUSH kxGetSolidBrush(TkxCanvas*, TColor AColor) { return kxGetSolidBrush(AColor); }

// Fills the system-colour brush table, then makes the cache.
extern const TqxUnit kxEditPaintUtilsUnit;
