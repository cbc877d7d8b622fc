#pragma once
// Shaping and ordering of one line of text: HarfBuzz runs (kerning, ligatures, joining) in the
// visual order FriBidi gives mixed-direction text.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/String.h"

namespace kx::text {

class Font;

struct ShapedGlyph {
  std::uint32_t Glyph = 0;
  int X = 0;                 // pen position from the line's origin along the baseline, in pixels
  int Y = 0;                 // offset across the baseline, downwards
  int Advance = 0;           // to the next glyph's pen position
  std::uint32_t Cluster = 0; // the UTF-16 index of the first character the glyph shows
  Font* Face = nullptr;      // the fallback font the glyph comes from; null: the line's own font
};

struct ShapedText {
  std::vector<ShapedGlyph> Glyphs;  // in visual order, left to right
  std::vector<int> Advances;        // per UTF-16 unit in logical order; they add up to Width
  std::vector<int> CharX;           // per UTF-16 unit: its left edge from the line's origin
  std::vector<std::uint8_t> Levels; // bidi embedding level per UTF-16 unit (odd: right to left)
  int Width = 0;
  bool Mixed = false; // some run reads right to left
};

// The shaped line (cached by the font). ARightToLeft sets the paragraph direction.
std::shared_ptr<const ShapedText> Shape(Font& AFont, StringView AText, bool ARightToLeft = false);
// Glyph indexes used as they are (ETO_GLYPH_INDEX): nominal advances, no shaping.
ShapedText ShapeGlyphIndexes(Font& AFont, const std::uint16_t* AGlyphs, std::size_t ACount);

// The shaping results of one font, least recently used dropped first.
class ShapeCache {
public:
  static constexpr std::size_t kCapacity = 512;
  static constexpr std::size_t kCharacterBudget = 1 << 18; // of all texts held together
  std::shared_ptr<const ShapedText> Find(StringView AText, bool ARightToLeft);
  void Add(StringView AText, bool ARightToLeft, std::shared_ptr<const ShapedText> AShaped);
  std::size_t Count() const { return FEntries.size(); }

private:
  using Order = std::list<String>;
  struct Entry {
    std::shared_ptr<const ShapedText> Shaped;
    Order::iterator Position;
  };
  static String key_of(StringView AText, bool ARightToLeft);
  std::unordered_map<String, Entry> FEntries;
  Order FOrder; // most recent first
  std::size_t FCharacters = 0;
  String FKey; // reused for lookups
};

// Spacing on top of shaped text: character extra, justification over break characters, or
// explicit advances per character (lpDx, logical order). Answers glyphs with their final X and the
// line's width.
struct Spacing {
  int CharExtra = 0;
  int BreakExtra = 0; // pixels shared among the break characters
  int BreakCount = 0; // over how many
  char16_t BreakChar = u' ';
  const int* Dx = nullptr; // per UTF-16 unit, when given
};
std::vector<ShapedGlyph> ApplySpacing(const ShapedText& AShaped, StringView AText, const Spacing& ASpacing,
                                      int* AWidth);

} // namespace kx::text
