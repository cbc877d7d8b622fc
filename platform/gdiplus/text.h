#pragma once
// Text: faces found through the platform's font matching, their glyph outlines from FreeType,
// and the layout of strings in a rectangle as the string formats ask.

#include <memory>
#include <unordered_map>

#include "platform/gdiplus/internal.h"

namespace kx::gdiplus {

struct Glyph {
  PathData Outline; // font units, y up
  double Advance = 0;
};

// One face of a family in one style, with its metrics in font units.
class Face {
public:
  ~Face();
  int UnitsPerEm = 2048;
  int Ascent = 0, Descent = 0, LineSpacing = 0;
  int UnderlinePosition = 0, UnderlineThickness = 0, StrikeoutPosition = 0, StrikeoutThickness = 0;
  bool SyntheticBold = false, SyntheticItalic = false;
  // The glyph of a character, or null when the face has none.
  const Glyph* GlyphOf(char32_t ACode);
  const Glyph* NotDef();

private:
  friend std::shared_ptr<Face> face_of(const String&, int);
  const Glyph* load(unsigned AIndex);
  void* FFace = nullptr; // FT_Face
  std::unordered_map<unsigned, std::unique_ptr<Glyph>> FGlyphs;
};

// The face of a family in a style (bold and italic bits); families that are not installed give
// the fallback face. Faces are cached for the life of the process.
std::shared_ptr<Face> face_of(const String& AFamily, int AStyle);
// Whether the platform knows the family (by its own name or an alias).
bool family_exists(const String& AFamily);
// What the generic families are called.
extern const char16_t* const kGenericSansSerif;
extern const char16_t* const kGenericSerif;
extern const char16_t* const kGenericMonospace;

// The em size of a font in pixels.
double em_pixels(const FontObject& AFont);

struct TextLayout {
  // Glyph outlines (world coordinates) and the underline and strike-out bars.
  PathData Path;
  GpRectF Bounds{};
  INT CharactersFitted = 0;
  INT Lines = 0;
  // Character cells per character index (for measuring character ranges).
  std::vector<GpRectF> Cells;
};

// Lays out the text in the rectangle (a zero width or height is unbounded that way) with the
// format's alignment, wrapping and padding; AWantPath: build the outlines too.
TextLayout layout_text(const WCHAR* AText, INT ALength, const String& AFamily, INT AStyle, double AEmPixels,
                       const GpRectF& ARect, const StringFormatObject* AFormat, bool AWantPath);

} // namespace kx::gdiplus
