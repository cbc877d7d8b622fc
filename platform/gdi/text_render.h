#pragma once
// Putting text on pixels: glyph coverage blended in the text colour, and the rectangles of text
// (backgrounds, underlines, strike-outs) along a possibly rotated baseline.

#include <pixman.h>

#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/shaping.h"
#include "platform/rtl/windef.h"

namespace kx::text {

class Font;

struct RenderTarget {
  gdi::Surface* Pixels = nullptr;
  const pixman_region32_t* Clip = nullptr;  // surface coordinates; null: the whole surface
  bool Mono = false;                        // a monochrome bitmap: pixels are black or white
};

// A baseline through (AOriginX, AOriginY) in surface coordinates, turned by an escapement.
struct Baseline {
  double OriginX = 0, OriginY = 0;
  int Escapement = 0;  // tenths of a degree, counter-clockwise
  // A point AAlong the baseline and AAcross it (downwards), in surface coordinates.
  void Map(double AAlong, double AAcross, double& AX, double& AY) const;
};

// Glyphs at their X along and Y across the baseline, in the font's rendering.
void DrawGlyphs(const RenderTarget& ATarget, Font& AFont, const std::vector<ShapedGlyph>& AGlyphs,
                const Baseline& ABaseline, COLORREF AColor);
// The rectangle [AX0, AX1) along x [AY0, AY1) across the baseline, filled.
void FillBaselineRect(const RenderTarget& ATarget, const Baseline& ABaseline, int AX0, int AY0, int AX1, int AY1,
                      COLORREF AColor);

} // namespace kx::text
