#pragma once
// Realized fonts: a face from fontconfig at the size, weight, slant, rotation and rendering a
// logical font asks for, with its metrics in the platform's terms.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/fontconfig_match.h"
#include "platform/rtl/String.h"

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace kx::text {

// What a logical font asks for, field for field.
struct FontSpec {
  int Height = 0;     // < 0: character height (em), > 0: cell height, 0: the default size
  int Width = 0;      // average character width; 0: the face's own proportions
  int Escapement = 0; // tenths of a degree, counter-clockwise
  int Orientation = 0;
  int Weight = 0; // 0: normal
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  std::uint8_t CharSet = 1;
  std::uint8_t OutPrecision = 0;
  std::uint8_t ClipPrecision = 0;
  std::uint8_t Quality = 0;
  std::uint8_t PitchAndFamily = 0;
  String Face;
};

// TEXTMETRICW in the engine's words.
struct TextMetrics {
  int Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0;
  int AveCharWidth = 0, MaxCharWidth = 0, Weight = 400, Overhang = 0;
  int DigitizedAspectX = 96, DigitizedAspectY = 96;
  char16_t FirstChar = 0x20, LastChar = 0xFFFC, DefaultChar = 0x1F, BreakChar = 0x20;
  std::uint8_t Italic = 0, Underlined = 0, StruckOut = 0, PitchAndFamily = 0, CharSet = 0;
};

// The outline figures GetOutlineTextMetricsW reports, in pixels unless said otherwise.
struct OutlineMetrics {
  int EmSquare = 2048; // font units
  std::array<std::uint8_t, 10> Panose{};
  unsigned FsSelection = 0, FsType = 0;
  int ItalicAngle = 0; // tenths of a degree
  int SlopeRise = 1, SlopeRun = 0;
  int Ascent = 0, Descent = 0, LineGap = 0; // typographic, Descent negative
  int CapEmHeight = 0, XHeight = 0;
  int BoxLeft = 0, BoxTop = 0, BoxRight = 0, BoxBottom = 0;
  int MacAscent = 0, MacDescent = 0, MacLineGap = 0;
  int MinimumPPEM = 0;
  int SubscriptSizeX = 0, SubscriptSizeY = 0, SubscriptOffsetX = 0, SubscriptOffsetY = 0;
  int SuperscriptSizeX = 0, SuperscriptSizeY = 0, SuperscriptOffsetX = 0, SuperscriptOffsetY = 0;
  int StrikeoutSize = 1, StrikeoutPosition = 0;    // position above the baseline
  int UnderscoreSize = 1, UnderscorePosition = -1; // negative: below the baseline
  std::uint32_t UnicodeRanges[4] = {0, 0, 0, 0};
  std::uint32_t CodePageRanges[2] = {0, 0};
  String FamilyName, StyleName, FullName;
};

class GlyphCache;
class ShapeCache;
struct FaceFile;

// One face at one size and rendering. Shared by every logical font that realizes to it; its
// glyph and shaping caches live as long as it does.
class Font {
public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const TextMetrics& Metrics() const { return FMetrics; }
  const OutlineMetrics& Outline() const { return FOutline; }
  const FaceMatch& Match() const { return FMatch; }
  // The name GetTextFaceW answers.
  const String& FaceName() const { return FMatch.Name; }
  int Escapement() const { return FEscapement; }
  bool Antialiased() const { return FAntialiased; }
  bool SyntheticBold() const { return FSyntheticBold; }
  bool SyntheticItalic() const { return FSyntheticItalic; }

  // Glyph of a code point in this face (0 when the face lacks it) and its advance in pixels.
  std::uint32_t GlyphOf(char32_t ACode) const;
  int GlyphAdvance(std::uint32_t AGlyph) const;
  bool HasGlyph(char32_t ACode) const { return GlyphOf(ACode) != 0; }

  // The font that draws a character this font lacks: the installed face that has it, at this
  // font's size, weight, slant and rendering, as font linking gives it; null when no face has it.
  // Found once per character and kept with this font. Call under EngineMutex.
  Font* FallbackFor(char32_t ACode);

  GlyphCache& Glyphs() { return *FGlyphs; }
  ShapeCache& Shapes() { return *FShapes; }

  // Engine internals for the shaper and the glyph cache.
  hb_font_t* HbFont() const { return FHbFont; }
  FT_Face FtFace() const;
  void ActivateSize() const;
  double PixelsPerEmX() const { return FPpemX; }
  double PixelsPerEmY() const { return FPpemY; }

private:
  friend std::shared_ptr<Font> RealizeFont(const FontSpec& ASpec);
  Font() = default;
  // AFace: the face to use, when not the one the requested face name resolves to.
  void Initialize(const FontSpec& ASpec, const FaceMatch* AFace = nullptr);

  FaceMatch FMatch;
  FontSpec FSpec;
  std::shared_ptr<FaceFile> FFile;
  FT_Size FSize = nullptr;
  hb_font_t* FHbFont = nullptr;
  double FPpemX = 0, FPpemY = 0;
  int FEscapement = 0;
  bool FAntialiased = true;
  bool FSyntheticBold = false;
  bool FSyntheticItalic = false;
  TextMetrics FMetrics;
  OutlineMetrics FOutline;
  std::unique_ptr<GlyphCache> FGlyphs;
  std::unique_ptr<ShapeCache> FShapes;
  // Fonts of their own, never shared, so they hold no fallbacks back.
  std::vector<std::unique_ptr<Font>> FFallbacks;
  std::unordered_map<char32_t, Font*> FFallbackOf;
};

// The realized font for a logical font; the same request gives the same object while it is in use.
std::shared_ptr<Font> RealizeFont(const FontSpec& ASpec);

// The metrics of a logical font: the realized font's, with the logical font's own style bits.
TextMetrics MetricsOf(const Font& AFont, const FontSpec& ASpec);

// Every FreeType and cache access of the engine happens under this lock: the system's one worker
// thread may draw text too.
std::recursive_mutex& EngineMutex();

// The fonts of the non-client metrics and of icon titles.
enum class SystemFontKind { Caption, SmallCaption, Menu, Status, Message, IconTitle };
FontSpec SystemFontSpec(SystemFontKind AKind);

} // namespace kx::text
