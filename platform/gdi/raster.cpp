// Raster operations and the pixel painters every drawing function ends in.

#include "platform/gdi/raster.h"

#include <algorithm>

namespace kx::gdi::detail {

// Bit i of the result is the outcome for pattern = bit 2, source = bit 1 and destination = bit 0
// of i. For R2_XORPEN, 7, t is 6 (binary 0110), so the bits where pattern and destination differ
// are set: 1, 3, 4 and 6, giving 0x5A. The source bit is never consulted, so both its values give
// the same answer.
std::uint8_t rop2_to_rop3(int ARop2) {
  // ROP2 code n has the truth table n - 1 over (pen, destination); spread it over the source.
  unsigned t = unsigned(ARop2 - 1) & 0xF;
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i) {
    int p = (i >> 2) & 1, d = i & 1;
    if ((t >> (p * 2 + d)) & 1) r |= std::uint8_t(1u << i);
  }
  return r;
}

// Works on all 32 bits of a pixel independently, the top byte included. The cases are shortcuts
// for what the loop at the end would compute; a new one must agree with the code's truth table.
std::uint32_t apply_rop3(std::uint8_t ARop, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
  switch (ARop) {
  case 0x00: return 0;
  case 0xFF: return 0xFFFFFFFFu;
  case 0xCC: return S;
  case 0xF0: return P;
  case 0xAA: return D;
  case 0x55: return ~D;
  case 0x33: return ~S;
  case 0x0F: return ~P;
  case 0x66: return S ^ D;
  case 0x5A: return P ^ D;
  case 0x88: return S & D;
  case 0xEE: return S | D;
  case 0xC0: return P & S;
  case 0xBB: return ~S | D;
  case 0x22: return D & ~S;
  case 0x44: return S & ~D;
  case 0x11: return ~(S | D);
  // The source selects: where its bit is 1 the destination stays, where it is 0 the pattern comes
  // in. 0xE2 below is the reverse choice, pattern for 1 and destination for 0.
  case 0xB8: return ((P ^ D) & S) ^ P;
  case 0xE2: return (S & P) | (~S & D);
  case 0x20: return P & D & ~S;
  case 0xA0: return P & D;
  case 0xFA: return P | D;
  case 0xFB: return P | ~S | D;
  default: break;
  }
  std::uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((ARop >> i) & 1)) continue;
    // Each set bit of the code names one combination of inputs. The three values, inverted where
    // that combination has a 0, are ANDed to mark the pixel bits where it occurs, and the results
    // are ORed together.
    std::uint32_t p = (i & 4) ? P : ~P, s = (i & 2) ? S : ~S, d = (i & 1) ? D : ~D;
    r |= p & s & d;
  }
  return r;
}

const std::uint8_t* hatch_bits(int AHatch) {
  static const std::uint8_t kHatches[6][8] = {
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // HS_HORIZONTAL
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, // HS_VERTICAL
      {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}, // HS_CROSS
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
  };
  // Unknown styles are clamped, so a negative one gives the first hatch and one above 5 the last.
  return kHatches[std::clamp(AHatch, 0, 5)];
}

Pattern solid_pattern(const Target& ATarget, COLORREF AColor) {
  Pattern p;
  p.Solid = true;
  p.Color = colorref_to_pixel(resolve_color(AColor));
  if (ATarget.Mono()) p.Color = mono_pixel(p.Color);
  return p;
}

// Differs from solid_pattern on monochrome targets: here the DC's background colour takes part in
// choosing the pixel, so the same ink can come out differently on another background.
Pattern ink_pattern(const DCObject& ADC, const Target& ATarget, COLORREF AColor) {
  Pattern p;
  p.Solid = true;
  p.Color = colorref_to_pixel(resolve_color(AColor));
  if (ATarget.Mono()) p.Color = mono_ink(p.Color, colorref_to_pixel(resolve_color(ADC.State.BkColor)));
  return p;
}

// Fills APattern from the given brush, or from the one selected in the DC when ABrush is null.
// False means there is nothing to paint with, and APattern must not be used then.
bool brush_pattern(const DCObject& ADC, const BrushObject* ABrush, const Target& ATarget, Pattern& APattern) {
  if (!ABrush) ABrush = ADC.State.Brush.As<BrushObject>();
  if (!ABrush) return false;
  const DCState& s = ADC.State;
  APattern = Pattern();
  // The brush origin is moved by the target's offset, as tiles are looked up by surface
  // coordinates.
  APattern.OrgX = s.BrushOrg.x + ATarget.OffsetX();
  APattern.OrgY = s.BrushOrg.y + ATarget.OffsetY();
  auto convert = [&](COLORREF c) {
    std::uint32_t px = colorref_to_pixel(resolve_color(c));
    return ATarget.Mono() ? mono_ink(px, colorref_to_pixel(resolve_color(s.BkColor))) : px;
  };
  switch (ABrush->Log.lbStyle) {
  case BS_NULL:
    return false;
  case BS_SOLID: {
    COLORREF c = ABrush->Log.lbColor;
    if (ABrush->DCBrush) c = s.DCBrushColor;
    if (ABrush->SysColorIndex >= 0) c = ABrush->Log.lbColor;
    APattern.Color = convert(c);
    return true;
  }
  case BS_HATCHED: {
    const std::uint8_t* bits = hatch_bits(int(ABrush->Log.lbHatch));
    APattern.Solid = false;
    APattern.W = APattern.H = 8;
    APattern.Tile.resize(64);
    std::uint32_t fg = convert(ABrush->Log.lbColor), bg = convert(s.BkColor);
    bool opaque = s.BkMode == OPAQUE;
    // A transparent background needs a mask so the gaps keep their destination pixels. An opaque
    // one has none and paints the gaps in the background colour.
    if (!opaque) APattern.Mask.resize(64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The top bit is the leftmost pixel: a row of 0x80 sets x = 0 only.
        bool on = (bits[y] >> (7 - x)) & 1;
        APattern.Tile[std::size_t(y * 8 + x)] = on ? fg : bg;
        if (!opaque) APattern.Mask[std::size_t(y * 8 + x)] = on ? 1 : 0;
      }
    return true;
  }
  default: {
    if (ABrush->Tile.empty()) return false;
    APattern.Solid = false;
    APattern.W = ABrush->TileWidth;
    APattern.H = ABrush->TileHeight;
    APattern.Tile = ABrush->Tile;
    if (ABrush->MonoTile) {
      // Monochrome patterns draw their 0 bits in the text colour and 1 bits in the background.
      std::uint32_t fg = convert(s.TextColor), bg = convert(s.BkColor);
      // This recolours the pattern's own copy of the tile. The brush keeps its bits, so a later
      // change of text or background colour takes effect at the next call.
      for (auto& px : APattern.Tile) px = px ? bg : fg;
    } else if (ATarget.Mono()) {
      for (auto& px : APattern.Tile) px = mono_pixel(px);
    }
    return true;
  }
  }
}

namespace {

template <typename F> void span_loop(std::uint32_t* ARow, int x0, int x1, F AOp) {
  for (int x = x0; x < x1; ++x) ARow[x] = AOp(ARow[x]);
}

} // namespace

void paint_span(std::uint32_t* ARow, int y, int x0, int x1, const Pattern& APattern, std::uint8_t ARop) {
  // 0xAA is "keep the destination", so there is nothing to write.
  if (x1 <= x0 || ARop == 0xAA) return;
  // An operation that ignores the pattern can take this path with a tiled brush too, since the
  // colour passed along has no effect.
  if (APattern.Solid || !rop_uses_pattern(ARop)) {
    std::uint32_t p = APattern.Color;
    switch (ARop) {
    case 0xF0: std::fill(ARow + x0, ARow + x1, p); return;
    case 0x00: std::fill(ARow + x0, ARow + x1, 0u); return;
    case 0xFF: std::fill(ARow + x0, ARow + x1, 0xFFFFFFFFu); return;
    case 0x55: span_loop(ARow, x0, x1, [](std::uint32_t d) { return ~d; }); return;
    case 0x5A: span_loop(ARow, x0, x1, [p](std::uint32_t d) { return d ^ p; }); return;
    // These operations have no source bitmap, so the source is given as 0.
    default: span_loop(ARow, x0, x1, [p, ARop](std::uint32_t d) { return apply_rop3(ARop, p, 0, d); }); return;
    }
  }
  const std::uint32_t* tile = APattern.TileRow(y);
  const std::uint8_t* mask = APattern.MaskRow(y);
  // The starting column within the tile comes from x0, so neighbouring spans and clip pieces join
  // without a seam.
  int tx = APattern.TileX(x0);
  for (int x = x0; x < x1; ++x) {
    // A zero in the mask skips the pixel whatever the operation is.
    if (!mask || mask[tx]) ARow[x] = ARop == 0xF0 ? tile[tx] : apply_rop3(ARop, tile[tx], 0, ARow[x]);
    if (++tx == APattern.W) tx = 0;
  }
}

// The pattern is one value for the whole span, so a tiled brush has to be fed in pieces of one
// colour. Pixels are handled from left to right, and ADest must not begin inside the source span,
// as std::copy does not allow it.
void rop_span(std::uint32_t* ADest, const std::uint32_t* ASource, int ACount, std::uint32_t APattern,
              std::uint8_t ARop) {
  const std::uint32_t P = APattern;
  // The operations blits use most get a loop of their own; the rest go through the truth table.
  auto each = [&](auto AOp) {
    for (int i = 0; i < ACount; ++i) ADest[i] = AOp(ASource[i], ADest[i]);
  };
  switch (ARop) {
  case 0xCC:
    std::copy(ASource, ASource + ACount, ADest);
    return;
  case 0x88:
    each([](std::uint32_t S, std::uint32_t D) { return S & D; });
    return;
  case 0xEE:
    each([](std::uint32_t S, std::uint32_t D) { return S | D; });
    return;
  case 0x66:
    each([](std::uint32_t S, std::uint32_t D) { return S ^ D; });
    return;
  case 0x44:
    each([](std::uint32_t S, std::uint32_t D) { return S & ~D; });
    return;
  case 0x22:
    each([](std::uint32_t S, std::uint32_t D) { return D & ~S; });
    return;
  case 0x33:
    each([](std::uint32_t S, std::uint32_t) { return ~S; });
    return;
  case 0x11:
    each([](std::uint32_t S, std::uint32_t D) { return ~(S | D); });
    return;
  case 0xBB:
    each([](std::uint32_t S, std::uint32_t D) { return ~S | D; });
    return;
  case 0xC0:
    each([P](std::uint32_t S, std::uint32_t) { return P & S; });
    return;
  case 0xB8:
    each([P](std::uint32_t S, std::uint32_t D) { return ((P ^ D) & S) ^ P; });
    return;
  case 0xE2:
    each([P](std::uint32_t S, std::uint32_t D) { return (S & P) | (~S & D); });
    return;
  default:
    each([P, ARop](std::uint32_t S, std::uint32_t D) { return apply_rop3(ARop, P, S, D); });
    return;
  }
}

namespace {

// Does no clipping: the box must already lie within the surface, in surface coordinates. Plain
// solid copies go to pixman, the rest row by row through paint_span.
void paint_box(Surface& ASurface, const pixman_box32_t& b, const Pattern& APattern, std::uint8_t ARop) {
  // Stride counts bytes while pixman counts 32-bit words, hence the division by 4.
  if (APattern.Solid && ARop == 0xF0 && ASurface.Stride() > 0) {
    pixman_fill(ASurface.Bits(), ASurface.Stride() / 4, 32, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1, APattern.Color);
    return;
  }
  // Rows running bottom-up: the box's rows in memory order start at its last row.
  if (APattern.Solid && ARop == 0xF0 && ASurface.Stride() < 0 && b.y2 > b.y1) {
    // For y1 = 2 and y2 = 5, row 4 has the lowest address. It is passed as row 0 with a positive
    // stride, and three rows are filled from there.
    pixman_fill(ASurface.Row(b.y2 - 1), int(-ASurface.Stride() / 4), 32, b.x1, 0, b.x2 - b.x1, b.y2 - b.y1,
                APattern.Color);
    return;
  }
  for (int y = b.y1; y < b.y2; ++y) paint_span(ASurface.Row(y), y, b.x1, b.x2, APattern, ARop);
}

} // namespace

void paint_region(Target& ATarget, const Region& ARegion, const Pattern& APattern, std::uint8_t ARop) {
  if (!ATarget.Valid() || ARop == 0xAA) return;
  // Clipping is done on a copy, so the caller's region is left as it was.
  Region r = ARegion;
  r.Intersect(ATarget.Clip());
  int n = 0;
  const pixman_box32_t* boxes = r.Boxes(n);
  for (int i = 0; i < n; ++i) paint_box(ATarget.Pixels(), boxes[i], APattern, ARop);
  if (n) ATarget.MarkWritten();
}

// Gives the same result as paint_region for a rectangle, without building a region for it. The
// clip's boxes do not overlap, so an inverting operation touches each pixel once.
void paint_rect(Target& ATarget, int l, int t, int r, int b, const Pattern& APattern, std::uint8_t ARop) {
  if (!ATarget.Valid() || r <= l || b <= t || ARop == 0xAA) return;
  int n = 0;
  const pixman_box32_t* clip = ATarget.Clip().Boxes(n);
  bool any = false;
  for (int i = 0; i < n; ++i) {
    pixman_box32_t box{std::max(l, clip[i].x1), std::max(t, clip[i].y1), std::min(r, clip[i].x2),
                       std::min(b, clip[i].y2)};
    if (box.x2 <= box.x1 || box.y2 <= box.y1) continue;
    paint_box(ATarget.Pixels(), box, APattern, ARop);
    any = true;
  }
  // The target is marked only if some box was painted; a rectangle wholly clipped away leaves it
  // unmarked.
  if (any) ATarget.MarkWritten();
}

// For regions in device coordinates; paint_region expects surface coordinates. Taken by value
// because the shift changes it.
void paint_device_region(Target& ATarget, Region ARegion, const Pattern& APattern, std::uint8_t ARop) {
  ARegion.Translate(ATarget.OffsetX(), ATarget.OffsetY());
  paint_region(ATarget, ARegion, APattern, ARop);
}

} // namespace kx::gdi::detail
