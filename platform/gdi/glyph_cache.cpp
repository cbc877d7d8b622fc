/*
 * Turns the glyphs of one font into coverage bitmaps and measures their unrotated ink boxes
 * through FreeType. Get looks in a pointer array for low glyph numbers, then in the hash map, and
 * on a miss has Render load, embolden, slant, turn and rasterize the glyph. Box repeats the load
 * and the simulations but neither rotates nor stores anything. Both paths work in the face's one
 * glyph slot, which each load overwrites, so calls must not overlap on a face.
 */
#include "platform/gdi/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <mutex>

#include "platform/gdi/font_face.h"

namespace kx::text {
namespace {

constexpr std::uint32_t kDirectGlyphs = 1024;

FT_Int32 load_flags(const Font& AFont) {
  // Embedded bitmaps are refused because emboldening, slanting and rotation need an outline.
  FT_Int32 flags = FT_LOAD_NO_BITMAP;
  flags |= AFont.Antialiased() ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  return flags;
}

// Counter-clockwise rotation by tenths of a degree, exact at the quarter turns.
FT_Matrix rotation(int AEscapement) {
  // The remainder keeps the sign in C++, hence the second step: -900 becomes 2700.
  int tenths = ((AEscapement % 3600) + 3600) % 3600;
  FT_Fixed c, s;
  switch (tenths) {
    case 0: c = 0x10000; s = 0; break;
    case 900: c = 0; s = 0x10000; break;
    case 1800: c = -0x10000; s = 0; break;
    case 2700: c = 0; s = -0x10000; break;
    default: {
      double radians = tenths * M_PI / 1800.0;
      // Matrix entries are 16.16 fixed point, where 65536 is 1. At 45 degrees both are 46341.
      c = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 65536.0));
      s = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 65536.0));
    }
  }
  // FreeType's y axis points up, so this turns counter-clockwise on the screen.
  return FT_Matrix{c, -s, s, c};
}

// Runs before any rotation, so that the weight is added along the baseline and the slant is
// relative to the upright glyph. The 64 is one pixel in 26.6 units; the shear moves a point right
// by about 0.21 of its height.
void apply_simulations(const Font& AFont, FT_Outline& AOutline) {
  if (AFont.SyntheticBold()) FT_Outline_EmboldenXY(&AOutline, 64, 0);
  if (AFont.SyntheticItalic()) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&AOutline, &shear);
  }
}

} // namespace

GlyphBitmap GlyphCache::Render(std::uint32_t AGlyph) {
  GlyphBitmap result;
  FT_Face face = FFont.FtFace();
  FFont.ActivateSize();
  // A failure returns an empty bitmap, which Get stores like any other, so the glyph is not tried
  // again.
  if (FT_Load_Glyph(face, AGlyph, load_flags(FFont)) != 0) return result;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    apply_simulations(FFont, slot->outline);
    if (FFont.Escapement() % 3600 != 0) {
      FT_Matrix turn = rotation(FFont.Escapement());
      FT_Outline_Transform(&slot->outline, &turn);
    }
  }
  if (FT_Render_Glyph(slot, FFont.Antialiased() ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return result;
  const FT_Bitmap& bitmap = slot->bitmap;
  result.Left = slot->bitmap_left;
  result.Top = -slot->bitmap_top;
  result.Width = static_cast<int>(bitmap.width);
  result.Height = static_cast<int>(bitmap.rows);
  result.Coverage.resize(static_cast<std::size_t>(result.Width) * result.Height);
  for (int y = 0; y < result.Height; ++y) {
    // Source rows are pitch bytes apart, which can exceed the width, while Coverage is packed
    // without padding.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::uint8_t* out = result.Coverage.data() + static_cast<std::size_t>(y) * result.Width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Mono rows hold eight pixels a byte, leftmost in the top bit: x = 10 is bit 0x20 of byte 1.
      for (int x = 0; x < result.Width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      for (int x = 0; x < result.Width; ++x) out[x] = row[x];
    }
  }
  return result;
}

const GlyphBitmap& GlyphCache::Get(std::uint32_t AGlyph) {
  if (AGlyph < FDirect.size() && FDirect[AGlyph]) return *FDirect[AGlyph];
  auto found = FGlyphs.find(AGlyph);
  if (found == FGlyphs.end()) found = FGlyphs.emplace(AGlyph, Render(AGlyph)).first;
  if (AGlyph < kDirectGlyphs) {
    if (FDirect.size() <= AGlyph) FDirect.resize(kDirectGlyphs, nullptr);
    // The address stays good because an unordered_map does not move its elements when it rehashes.
    // Erasing an entry would leave this pointer dangling.
    FDirect[AGlyph] = &found->second;
  }
  return found->second;
}

GlyphBox GlyphCache::Box(std::uint32_t AGlyph) {
  GlyphBox box;
  // Set before anything can fail, so a blank or unloadable glyph still reports its advance.
  box.Advance = FFont.GlyphAdvance(AGlyph);
  FT_Face face = FFont.FtFace();
  FFont.ActivateSize();
  if (FT_Load_Glyph(face, AGlyph, load_flags(FFont)) != 0) return box;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return box;
  apply_simulations(FFont, slot->outline);
  FT_BBox bounds;
  FT_Outline_Get_CBox(&slot->outline, &bounds);
  if (bounds.xMax <= bounds.xMin) return box;
  // 26.6 units widened outwards to whole pixels: xMin -10 and xMax 130 give -1 and 3, so Width is
  // 4.
  long left = bounds.xMin >> 6;         // floor
  long right = (bounds.xMax + 63) >> 6; // ceiling
  box.Left = static_cast<int>(left);
  box.Width = static_cast<int>(right - left);
  return box;
}

} // namespace kx::text
