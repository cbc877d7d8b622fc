#pragma once
// Rendered glyphs of one realized font: coverage bitmaps made once by FreeType and kept.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kx::text {

class Font;

struct GlyphBitmap {
  int Left = 0;  // from the pen position to the bitmap's left column
  int Top = 0;   // from the baseline to the bitmap's top row, downwards (negative above it)
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;  // Width x Height, 0 (none) .. 255 (full); mono is 0 or 255
};

// The black box of an unrotated glyph, for ABC widths.
struct GlyphBox {
  int Left = 0;   // the A width: pen position to the first inked column
  int Width = 0;  // the B width
  int Advance = 0;
};

class GlyphCache {
public:
  explicit GlyphCache(Font& AFont) : FFont(AFont) {}
  // The glyph as the font draws it (rotated by its escapement). Call under EngineMutex; the
  // reference stays valid while the font lives.
  const GlyphBitmap& Get(std::uint32_t AGlyph);
  GlyphBox Box(std::uint32_t AGlyph);
  std::size_t Count() const { return FGlyphs.size(); }

private:
  GlyphBitmap Render(std::uint32_t AGlyph);

  Font& FFont;
  std::unordered_map<std::uint32_t, GlyphBitmap> FGlyphs;
  // The common glyphs of Latin text, found without hashing.
  std::vector<const GlyphBitmap*> FDirect;
};

} // namespace kx::text
