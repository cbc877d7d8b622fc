#pragma once
// Writing pixels: ternary raster operations over a pattern (a solid colour or a brush tile), a
// source and the destination, on a target's surface inside its clip.

#include <cstdint>
#include <vector>

#include "platform/gdi/internal.h"

namespace kx::gdi::detail {

// The ternary code of a binary raster operation (the source plays no part).
std::uint8_t rop2_to_rop3(int ARop2);
// A ternary raster operation's truth table applied to every bit of the three pixels.
std::uint32_t apply_rop3(std::uint8_t ARop, std::uint32_t P, std::uint32_t S, std::uint32_t D);
constexpr bool rop_uses_source(std::uint8_t r) { return ((r >> 2) & 0x33) != (r & 0x33); }
constexpr bool rop_uses_pattern(std::uint8_t r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }

struct Pattern {
  bool Solid = true;
  std::uint32_t Color = 0;
  // Tiles: W x H pixels placed with their (0, 0) at (OrgX, OrgY) of the surface; where Mask is
  // given, 0 leaves the destination alone (the gaps of a hatch drawn transparently).
  std::vector<std::uint32_t> Tile;
  std::vector<std::uint8_t> Mask;
  int W = 0, H = 0, OrgX = 0, OrgY = 0;

  const std::uint32_t* TileRow(int y) const {
    int ty = (y - OrgY) % H;
    if (ty < 0) ty += H;
    return Tile.data() + std::size_t(ty) * W;
  }
  const std::uint8_t* MaskRow(int y) const {
    if (Mask.empty()) return nullptr;
    int ty = (y - OrgY) % H;
    if (ty < 0) ty += H;
    return Mask.data() + std::size_t(ty) * W;
  }
  int TileX(int x) const {
    int tx = (x - OrgX) % W;
    return tx < 0 ? tx + W : tx;
  }
};

// A solid pattern of a colour as the target sees it (black or white on monochrome targets).
Pattern solid_pattern(const Target& ATarget, COLORREF AColor);
// A pen's colour as the target sees it: on monochrome targets as the DC's background decides.
Pattern ink_pattern(const DCObject& ADC, const Target& ATarget, COLORREF AColor);
// The DC's brush (or the given one) as a pattern on the target; false for a null brush.
bool brush_pattern(const DCObject& ADC, const BrushObject* ABrush, const Target& ATarget, Pattern& APattern);
// The 8 x 8 bits of a hatch style, row by row, bit 7 = left pixel.
const std::uint8_t* hatch_bits(int AHatch);

// Painting; coordinates are surface coordinates, clipped by the target.
void paint_rect(Target& ATarget, int l, int t, int r, int b, const Pattern& APattern, std::uint8_t ARop);
void paint_region(Target& ATarget, const Region& ARegion, const Pattern& APattern, std::uint8_t ARop);
// A region in device coordinates.
void paint_device_region(Target& ATarget, Region ARegion, const Pattern& APattern, std::uint8_t ARop);
// One row span [x0, x1) with the rop; no clipping (the caller clipped).
void paint_span(std::uint32_t* ARow, int y, int x0, int x1, const Pattern& APattern, std::uint8_t ARop);
// ACount source pixels onto the destination with the rop and one pattern colour.
void rop_span(std::uint32_t* ADest, const std::uint32_t* ASource, int ACount, std::uint32_t APattern,
              std::uint8_t ARop);

} // namespace kx::gdi::detail
