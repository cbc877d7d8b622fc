/*
 * Hands out brushes by colour, from a table of system brushes or from a sorted cache of created
 * ones. A request searches parallel arrays of colours, brushes and use counts, which must shift
 * together. A miss inserts a brush at its sorted place and, when the cache is full, first deletes
 * a little used one, so a brush should not be held across later requests.
 */
#include "editors/kxEditPaintUtils.h"

#include <algorithm>

#include "controls/kxLookAndFeels.h"
#include "platform/gdi/syscolors.h"

namespace {

// One entry for each index from 0 to 30; it has to agree with the upper bound 0xFF00001E in
// GetBrush.
constexpr int system_brush_count = 31;
// The system's own brushes, never deleted; empty outside the unit's lifetime.
std::vector<HBRUSH> system_brushes;
TkxSolidBrushCache* solid_brush_cache = nullptr;

void initialize() {
  system_brushes.resize(system_brush_count);
  for (int i = 0; i < system_brush_count; ++i) system_brushes[i] = GetSysColorBrush(i);
  solid_brush_cache = NewObject<TkxSolidBrushCache>();
}

void finalize() {
  FreeAndNil(solid_brush_cache);
  system_brushes.clear();
}

} // namespace

KX_CLASS_INFO(TkxSolidBrushCache) {}

TkxSolidBrushCache::TkxSolidBrushCache(int AMaxDepth)
    : FMaxDepth(std::max(AMaxDepth, 1)),
      FSystemPaletteChangedNotifier(NewObject<TkxSystemPaletteChangedNotifier>(true)) {
  FSystemPaletteChangedNotifier->SetOnSystemPaletteChanged(
      TkxSystemPaletteChangedEvent(this, &TkxSolidBrushCache::SystemPaletteChanged));
  // The arrays have their full size from the start and FDepth counts the entries in use, so an
  // insertion never has to grow them.
  FBrushColors.resize(FMaxDepth);
  FBrushes.resize(FMaxDepth);
  FCounts.resize(FMaxDepth);
}

TkxSolidBrushCache::~TkxSolidBrushCache() {
  // The notifier goes first, so no palette change can call into a cache that is being torn down.
  FreeAndNil(FSystemPaletteChangedNotifier);
  Clear();
}

void TkxSolidBrushCache::SystemPaletteChanged() { Clear(); }

void TkxSolidBrushCache::Clear() {
  for (int i = 0; i < FDepth; ++i) DeleteObject(FBrushes[i]);
  FDepth = 0;
}

void TkxSolidBrushCache::Delete(int AIndex) {
  DeleteObject(FBrushes[AIndex]);
  std::move(FBrushColors.begin() + AIndex + 1, FBrushColors.begin() + FDepth, FBrushColors.begin() + AIndex);
  std::move(FBrushes.begin() + AIndex + 1, FBrushes.begin() + FDepth, FBrushes.begin() + AIndex);
  std::move(FCounts.begin() + AIndex + 1, FCounts.begin() + FDepth, FCounts.begin() + AIndex);
  --FDepth;
}

HBRUSH TkxSolidBrushCache::GetBrush(TColor ABrushColor) {
  const auto color = static_cast<DWORD>(ABrushColor);
  // The low bytes are the table index: 0xFF00000F gives 15.
  if (!system_brushes.empty() && color >= 0xFF000000 && color <= 0xFF00001E)
    return system_brushes[color & 0xFFFFFF];
  // After a miss low is the insertion point. Among 10, 20 and 40, a search for 30 ends with low at
  // 2, before the 40.
  int low = 0, high = FDepth - 1;
  bool found = false;
  while (high >= low) {
    int middle = (low + high) / 2;
    if (FBrushColors[middle] < ABrushColor) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (FBrushColors[middle] == ABrushColor) {
        low = middle;
        found = true;
      }
    }
  }
  if (found) {
    ++FCounts[low];
    return FBrushes[low];
  }
  if (FDepth == FMaxDepth) {
    // The least used brush gives way; a new brush (count 0) goes before one used again.
    int rarest = 0;
    if (FCounts[0] != 0)
      for (int i = 1; i < FDepth; ++i)
        if (FCounts[i] < FCounts[rarest]) {
          rarest = i;
          if (FCounts[i] == 0) break;
        }
    Delete(rarest);
    // Deleting an entry below the insertion point moves that point down by one: with low 5 and
    // rarest 2 it becomes 4.
    if (rarest < low) --low;
  }
  std::move_backward(FBrushColors.begin() + low, FBrushColors.begin() + FDepth,
                     FBrushColors.begin() + FDepth + 1);
  std::move_backward(FBrushes.begin() + low, FBrushes.begin() + FDepth, FBrushes.begin() + FDepth + 1);
  std::move_backward(FCounts.begin() + low, FCounts.begin() + FDepth, FCounts.begin() + FDepth + 1);
  ++FDepth;
  FBrushColors[low] = ABrushColor;
  FBrushes[low] = CreateSolidBrush(ColorToRGB(ABrushColor));
  FCounts[low] = 0;
  return FBrushes[low];
}

HBRUSH kxGetSolidBrush(TColor AColor) {
  return solid_brush_cache ? solid_brush_cache->GetBrush(AColor) : nullptr;
}

const TqxUnit kxEditPaintUtilsUnit = {u"kxEditPaintUtils", &initialize, &finalize};
