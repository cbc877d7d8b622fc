/*
 * Turns a font request into a shared object with a FreeType size, a HarfBuzz font and metrics in
 * pixels. RealizeFont reduces the request to a key and answers from its cache, or has Initialize
 * match a face, open it through open_face, choose the size and work out the metrics. Fonts of one
 * file and index share a single FT_Face, so each keeps its own FT_Size and has to activate it
 * before loading glyphs. RealizeFont and the destructor take the engine lock themselves, while the
 * other methods leave that to their caller.
 */
#include "platform/gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_SFNT_NAMES_H
#include FT_TYPE1_TABLES_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/shaping.h"

namespace kx::text {

// One opened face, shared by the fonts of every size made from it. Either handle may still be null
// when opening stopped halfway, so the destructor tests both.
struct FaceFile {
  FT_Face Face = nullptr;
  hb_face_t* Hb = nullptr;
  ~FaceFile() {
    if (Hb) hb_face_destroy(Hb);
    if (Face) FT_Done_Face(Face);
  }
};

namespace {

constexpr double kMaxPixelsPerEm = 2048; // larger requests draw at this size
constexpr int kDefaultCellHeight = 16;   // lfHeight 0
constexpr std::size_t kFontCacheLimit = 64;

// FreeType starts on first use and stays up for the life of the process. If starting fails the
// handle stays null, and open_face tests for that.
FT_Library ft_library() {
  static FT_Library library = [] {
    FT_Library result = nullptr;
    FT_Init_FreeType(&result);
    return result;
  }();
  return library;
}

// The map holds a reference to each face it opened, so a face stays open after its last font is
// gone. Failures are not remembered: the next request for that file tries again. The map itself is
// never destroyed, so exit does not close faces that fonts still use.
std::shared_ptr<FaceFile> open_face(const std::string& AFile, int AIndex) {
  static auto* files = new std::map<std::pair<std::string, int>, std::shared_ptr<FaceFile>>;
  auto key = std::make_pair(AFile, AIndex);
  auto found = files->find(key);
  if (found != files->end()) return found->second;
  auto file = std::make_shared<FaceFile>();
  if (!ft_library() || FT_New_Face(ft_library(), AFile.c_str(), AIndex, &file->Face) != 0) {
    file->Face = nullptr;
    return nullptr;
  }
  hb_blob_t* blob = hb_blob_create_from_file(AFile.c_str());
  file->Hb = hb_face_create(blob, static_cast<unsigned>(AIndex));
  // The HarfBuzz face holds its own reference to the blob, so this one can go at once.
  hb_blob_destroy(blob);
  files->emplace(key, file);
  return file;
}

// Font units to whole pixels, rounded to nearest: 1901 units at 16/2048 give 14.85, hence 15.
int scaled(double AUnits, double AScale) { return static_cast<int>(std::lround(AUnits * AScale)); }

// Fontconfig's monospace flag outranks the PANOSE bytes, and the PANOSE spacing byte outranks the
// serif style. Whatever none of the tests settles, including a face without an OS/2 table, counts
// as FF_SWISS.
std::uint8_t generic_family(const TT_OS2* AOs2, bool AMonospace) {
  if (AMonospace) return 0x30; // FF_MODERN
  if (!AOs2) return 0x20;
  const FT_Byte* panose = AOs2->panose;
  if (panose[0] == 3) return 0x40; // FF_SCRIPT
  if (panose[0] == 4) return 0x50; // FF_DECORATIVE
  if (panose[0] == 2) {
    if (panose[3] == 9) return 0x30;
    if (panose[1] >= 11 && panose[1] <= 13) return 0x20; // the sans-serif styles
    if (panose[1] >= 2 && panose[1] <= 10) return 0x10;  // FF_ROMAN
  }
  return 0x20; // FF_SWISS
}

// Takes the first Windows-platform record with this id, whatever its language. An empty result
// makes Initialize turn to the names FreeType offers.
String sfnt_name(FT_Face AFace, FT_UShort ANameId) {
  FT_UInt count = FT_Get_Sfnt_Name_Count(AFace);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(AFace, i, &name) != 0 || name.name_id != ANameId) continue;
    if (name.platform_id == 3 && (name.encoding_id == 1 || name.encoding_id == 0)) {
      String text;
      // The text is big-endian UTF-16, so bytes 0x00 0x41 make U+0041. The bound drops an odd last
      // byte instead of reading past the end.
      for (FT_UInt b = 0; b + 1 < name.string_len; b += 2)
        text.push_back(static_cast<char16_t>((name.string[b] << 8) | name.string[b + 1]));
      return text;
    }
  }
  return {};
}

// How far above and below the baseline the hinted glyphs of the Latin-1 range reach. Hinting
// moves outlines by less than a pixel or two, so only the glyphs that reach near the extremes
// unhinted are hinted to find out.
void hinted_extent(const Font& AFont, int& ATop, int& ABottom) {
  FT_Face face = AFont.FtFace();
  if (!face) return;
  // Another font may have left its own size active on the shared face; without this the glyphs
  // would be measured at that size.
  AFont.ActivateSize();
  struct Probe {
    FT_UInt Glyph;
    FT_Pos Top, Bottom;
  };
  std::vector<Probe> probes;
  FT_Pos highest = 0, lowest = 0;
  for (char32_t code = 0x21; code <= 0xFF; ++code) {
    if (code >= 0x7F && code <= 0xA0) continue;
    FT_UInt glyph = FT_Get_Char_Index(face, code);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) continue;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) continue;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    probes.push_back({glyph, box.yMax, box.yMin});
    highest = std::max(highest, box.yMax);
    lowest = std::min(lowest, box.yMin);
  }
  // FreeType positions are in 1/64 pixel, so this is two pixels.
  constexpr FT_Pos kReach = 2 * 64;
  FT_Int32 flags = FT_LOAD_NO_BITMAP | (AFont.Antialiased() ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  for (const Probe& probe : probes) {
    // With highest 640 and lowest -192, a glyph spanning 0 to 448 is skipped: its top is under 512
    // and its bottom is over -64.
    if (probe.Top < highest - kReach && probe.Bottom > lowest + kReach) continue;
    if (FT_Load_Glyph(face, probe.Glyph, flags) != 0) continue;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    // Both extents round outward to whole pixels: a top of 641 gives 11, a bottom of -130 gives 3.
    // The results only grow from what the caller passed in.
    ATop = std::max(ATop, static_cast<int>((box.yMax + 63) >> 6));
    ABottom = std::max(ABottom, static_cast<int>((-box.yMin + 63) >> 6));
  }
}

// Just two classes matter for drawing, so requests that differ in the other quality values share
// one cached font.
std::uint8_t quality_class(std::uint8_t AQuality) { return AQuality == 3 ? 1 : 0; } // NONANTIALIASED_QUALITY

using FontKey = std::tuple<std::string, int, int, int, int, bool, std::uint8_t, std::uint8_t>;

// LastUse is a count of requests rather than a time; the smallest value is the font unused for
// longest.
struct CachedFont {
  std::shared_ptr<Font> Value;
  std::uint64_t LastUse = 0;
};

} // namespace

// The lock is recursive because RealizeFont can destroy fonts while holding it, and the destructor
// locks again. It is never freed, so a font destroyed during exit can still take it.
std::recursive_mutex& EngineMutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

// The caches and fallbacks go first, while this font's handles are still valid. The FT_Size must
// be released before FFile lets go of the face, since closing a face frees its sizes too; FFile is
// a member and so outlives this body.
Font::~Font() {
  std::lock_guard lock(EngineMutex());
  FShapes.reset();
  FGlyphs.reset();
  FFallbacks.clear();
  if (FHbFont) hb_font_destroy(FHbFont);
  if (FSize) FT_Done_Size(FSize);
}

FT_Face Font::FtFace() const { return FFile ? FFile->Face : nullptr; }

void Font::ActivateSize() const {
  if (FSize) FT_Activate_Size(FSize);
}

// Returns 0 both for a missing character and for a font without a face, which is what HasGlyph
// relies on.
std::uint32_t Font::GlyphOf(char32_t ACode) const {
  hb_codepoint_t glyph = 0;
  if (!FHbFont || !hb_font_get_nominal_glyph(FHbFont, ACode, &glyph)) return 0;
  return glyph;
}

int Font::GlyphAdvance(std::uint32_t AGlyph) const {
  if (!FHbFont) return 0;
  hb_position_t advance = hb_font_get_glyph_h_advance(FHbFont, AGlyph);
  // The HarfBuzz scale is set in 1/64 pixel, so an advance of 620 is 9.69 and rounds to 10, or 11
  // with synthetic bold. Glyphs of zero advance, such as combining marks, get no extra pixel and
  // stay in place.
  int pixels = static_cast<int>(std::lround(advance / 64.0));
  return pixels > 0 && FSyntheticBold ? pixels + 1 : pixels;
}

// Looks in the remembered answers, then in the fallbacks already made, then asks fontconfig for
// another face. Null is remembered as well, so a character no face has is searched for once. The
// raw pointers stay valid because FFallbacks owns the fonts and keeps them until this font dies.
Font* Font::FallbackFor(char32_t ACode) {
  auto known = FFallbackOf.find(ACode);
  if (known != FFallbackOf.end()) return known->second;
  Font* result = nullptr;
  for (const auto& fallback : FFallbacks)
    if (fallback->HasGlyph(ACode)) {
      result = fallback.get();
      break;
    }
  FaceMatch covering;
  const int weight = FSpec.Weight <= 0 ? 400 : std::clamp(FSpec.Weight, 1, 1000);
  if (!result &&
      MatchFaceCovering({FMatch.Family, weight, FSpec.Italic, FSpec.PitchAndFamily}, ACode, covering)) {
    // A face of the fallbacks already made lacks the character: this is another one.
    std::unique_ptr<Font> fallback(new Font);
    fallback->Initialize(FSpec, &covering);
    // The opened file has the last word: it may fail to open or lack the character after all, and
    // then the new font is dropped.
    if (fallback->HasGlyph(ACode)) {
      result = fallback.get();
      FFallbacks.push_back(std::move(fallback));
    }
  }
  FFallbackOf.emplace(ACode, result);
  return result;
}

// Runs once, on a new font. The order matters: the face is opened before its tables are read, and
// the size is set before hinted_extent loads glyphs. When no face opens, the defaults below still
// give usable metrics.
void Font::Initialize(const FontSpec& ASpec, const FaceMatch* AFace) {
  int weight = ASpec.Weight <= 0 ? 400 : std::clamp(ASpec.Weight, 1, 1000);
  FSpec = ASpec;
  FMatch = AFace ? *AFace : MatchFace({ASpec.Face, weight, ASpec.Italic, ASpec.PitchAndFamily});
  // The remainder keeps the sign of its operand, so a turn is added before the second one: -900
  // becomes 2700.
  FEscapement = ((ASpec.Escapement % 3600) + 3600) % 3600;
  FAntialiased = quality_class(ASpec.Quality) == 0;
  // Bold is faked only when a heavy weight was asked for and the matched face is lighter. A
  // request for 700 met by a 400 face is emboldened; a request for 500 is not.
  FSyntheticBold = weight >= 600 && FMatch.Weight < 600;
  FSyntheticItalic = ASpec.Italic && !FMatch.Italic;
  FGlyphs = std::make_unique<GlyphCache>(*this);
  FShapes = std::make_unique<ShapeCache>();
  if (!FMatch.File.empty()) FFile = open_face(FMatch.File, FMatch.Index);
  FT_Face face = FtFace();

  const TT_OS2* os2 = face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
  // FreeType marks a missing OS/2 table with this version number.
  if (os2 && os2->version == 0xFFFF) os2 = nullptr;
  const TT_HoriHeader* hhea =
      face ? static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA)) : nullptr;
  const TT_Postscript* post =
      face ? static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)) : nullptr;
  const TT_Header* head =
      face ? static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD)) : nullptr;

  double upem = face && face->units_per_EM ? face->units_per_EM : 2048;
  // FreeType's descender is negative below the baseline, while the Windows descent is positive,
  // hence the sign change.
  double winAscent = face ? face->ascender : 1901, winDescent = face ? -face->descender : 483;
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    winAscent = os2->usWinAscent;
    winDescent = os2->usWinDescent;
  }
  // Kept at 1 or more because the cell height is divided by it.
  double cellUnits = std::max(1.0, winAscent + winDescent);

  // Height in cell units (positive) or character units (negative), as LOGFONTW has it.
  int cellHeight = 0;
  if (ASpec.Height < 0) {
    FPpemY = -static_cast<double>(ASpec.Height);
  } else {
    cellHeight = ASpec.Height == 0 ? kDefaultCellHeight : ASpec.Height;
    // The whole cell has to fit the requested height, so the em comes out smaller. A height of 16
    // with 2048 units per em and a 2384-unit cell gives 13.74 pixels per em, where -16 would give
    // exactly 16.
    FPpemY = cellHeight * upem / cellUnits;
  }
  FPpemY = std::clamp(FPpemY, 1.0, kMaxPixelsPerEm);
  double averageUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
  // Stretches the face until its average character has the requested width: 8 pixels with an
  // average of 1024 units in a 2048 em gives 16 pixels per em across. The sign of the width is
  // ignored.
  FPpemX = ASpec.Width != 0 ? std::fabs(static_cast<double>(ASpec.Width)) * upem / averageUnits : FPpemY;
  FPpemX = std::clamp(FPpemX, 1.0, kMaxPixelsPerEm);
  double sx = FPpemX / upem, sy = FPpemY / upem;

  if (face) {
    FT_New_Size(face, &FSize);
    // FT_Set_Char_Size changes the active size, so the new one must be activated first or another
    // font would be resized. At 72 dpi a point is a pixel.
    FT_Activate_Size(FSize);
    FT_Set_Char_Size(face, std::lround(FPpemX * 64), std::lround(FPpemY * 64), 72, 72);
    FHbFont = hb_font_create(FFile->Hb);
    hb_font_set_scale(FHbFont, static_cast<int>(std::lround(FPpemX * 64)),
                      static_cast<int>(std::lround(FPpemY * 64)));
  }

  TextMetrics& m = FMetrics;
  m.Ascent = scaled(winAscent, sy);
  // For a cell height the descent is the remainder, so rounding cannot change the total: 16 splits
  // into 13 and 3.
  m.Descent = cellHeight > 0 ? cellHeight - m.Ascent : scaled(winDescent, sy);
  if (ASpec.Height < 0) {
    // The hinted glyphs can reach past the scaled vertical metrics by a pixel; a character
    // height leaves the cell free to grow, so it holds every glyph of the Latin-1 range.
    int top = 0, bottom = 0;
    hinted_extent(*this, top, bottom);
    m.Ascent = std::max(m.Ascent, top);
    m.Descent = std::max(m.Descent, bottom);
  }
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = std::max(0, m.Height - static_cast<int>(std::lround(FPpemY)));
  if (hhea) {
    double hheaSpan = hhea->Ascender - hhea->Descender;
    // The Windows cell may already contain part of the line gap, so only the rest counts. A gap of
    // 67 with a cell 84 units taller than the hhea span leaves none.
    m.ExternalLeading = std::max(0, scaled(hhea->Line_Gap - (cellUnits - hheaSpan), sy));
  }
  int bold = FSyntheticBold ? 1 : 0;
  // A requested width is the average width itself (within the size limit).
  m.AveCharWidth = scaled(averageUnits, sx) + (ASpec.Width != 0 ? 0 : bold);
  m.MaxCharWidth =
      (hhea ? scaled(hhea->advance_Width_Max, sx) : static_cast<int>(std::lround(FPpemX))) + bold;
  m.Weight = weight;
  std::uint8_t pitch = 0x02;                   // TMPF_VECTOR
  if (face && FT_IS_SFNT(face)) pitch |= 0x04; // TMPF_TRUETYPE
  if (!FMatch.Monospace) pitch |= 0x01;        // TMPF_FIXED_PITCH means variable pitch
  m.PitchAndFamily = static_cast<std::uint8_t>(pitch | generic_family(os2, FMatch.Monospace));
  if (os2) {
    m.FirstChar = static_cast<char16_t>(std::min<unsigned>(os2->usFirstCharIndex, 0xFFFF));
    m.LastChar = static_cast<char16_t>(std::min<unsigned>(os2->usLastCharIndex, 0xFFFF));
    // These fields exist from version 2 on; a zero leaves the default in TextMetrics.
    if (os2->version >= 2) {
      if (os2->usDefaultChar) m.DefaultChar = static_cast<char16_t>(os2->usDefaultChar);
      if (os2->usBreakChar) m.BreakChar = static_cast<char16_t>(os2->usBreakChar);
    }
  }

  OutlineMetrics& o = FOutline;
  o.EmSquare = static_cast<int>(upem);
  o.MinimumPPEM = head ? head->Lowest_Rec_PPEM : 0;
  if (face) {
    o.BoxLeft = scaled(face->bbox.xMin, sx);
    o.BoxRight = scaled(face->bbox.xMax, sx);
    o.BoxTop = scaled(face->bbox.yMax, sy);
    o.BoxBottom = scaled(face->bbox.yMin, sy);
    o.FamilyName = sfnt_name(face, 1);
    o.StyleName = sfnt_name(face, 2);
    o.FullName = sfnt_name(face, 4);
    if (o.FamilyName.empty() && face->family_name) o.FamilyName = UTF8ToString(face->family_name);
    if (o.StyleName.empty() && face->style_name) o.StyleName = UTF8ToString(face->style_name);
    if (o.FullName.empty()) o.FullName = o.FamilyName + u" " + o.StyleName;
  }
  if (hhea) {
    o.MacAscent = scaled(hhea->Ascender, sy);
    o.MacDescent = scaled(hhea->Descender, sy);
    o.MacLineGap = scaled(hhea->Line_Gap, sy);
  }
  if (os2) {
    std::copy(os2->panose, os2->panose + 10, o.Panose.begin());
    o.FsSelection = os2->fsSelection;
    o.FsType = os2->fsType;
    o.Ascent = scaled(os2->sTypoAscender, sy);
    o.Descent = scaled(os2->sTypoDescender, sy);
    o.LineGap = scaled(os2->sTypoLineGap, sy);
    // Older tables lack cap and x heights, so the ascent and half of it stand in.
    o.CapEmHeight = os2->version >= 2 ? scaled(os2->sCapHeight, sy) : o.Ascent;
    o.XHeight = os2->version >= 2 ? scaled(os2->sxHeight, sy) : o.Ascent / 2;
    o.SubscriptSizeX = scaled(os2->ySubscriptXSize, sx);
    o.SubscriptSizeY = scaled(os2->ySubscriptYSize, sy);
    o.SubscriptOffsetX = scaled(os2->ySubscriptXOffset, sx);
    o.SubscriptOffsetY = scaled(os2->ySubscriptYOffset, sy);
    o.SuperscriptSizeX = scaled(os2->ySuperscriptXSize, sx);
    o.SuperscriptSizeY = scaled(os2->ySuperscriptYSize, sy);
    o.SuperscriptOffsetX = scaled(os2->ySuperscriptXOffset, sx);
    o.SuperscriptOffsetY = scaled(os2->ySuperscriptYOffset, sy);
    o.StrikeoutSize = std::max(1, scaled(os2->yStrikeoutSize, sy));
    o.StrikeoutPosition = scaled(os2->yStrikeoutPosition, sy);
    o.UnicodeRanges[0] = static_cast<std::uint32_t>(os2->ulUnicodeRange1);
    o.UnicodeRanges[1] = static_cast<std::uint32_t>(os2->ulUnicodeRange2);
    o.UnicodeRanges[2] = static_cast<std::uint32_t>(os2->ulUnicodeRange3);
    o.UnicodeRanges[3] = static_cast<std::uint32_t>(os2->ulUnicodeRange4);
    o.CodePageRanges[0] = static_cast<std::uint32_t>(os2->ulCodePageRange1);
    o.CodePageRanges[1] = static_cast<std::uint32_t>(os2->ulCodePageRange2);
  } else {
    // Without an OS/2 table the figures are estimated from the cell metrics. Descent changes sign
    // because the outline metrics keep it negative.
    o.Ascent = m.Ascent;
    o.Descent = -m.Descent;
    o.CapEmHeight = m.Ascent;
    o.XHeight = m.Ascent / 2;
    o.StrikeoutSize = std::max(1, static_cast<int>(std::lround(FPpemY / 14)));
    o.StrikeoutPosition = m.Ascent / 3;
  }
  if (post) {
    // The angle is 16.16 fixed point in degrees, wanted in tenths: -12 degrees become -120.
    o.ItalicAngle = static_cast<int>(std::lround((post->italicAngle / 65536.0) * 10));
    o.UnderscoreSize = std::max(1, scaled(post->underlineThickness, sy));
    // Small sizes could round the position to 0; the bound keeps the underline at least one pixel
    // below the baseline.
    o.UnderscorePosition = std::min(-1, scaled(post->underlinePosition, sy));
  } else if (face) {
    o.UnderscoreSize = std::max(1, scaled(face->underline_thickness, sy));
    o.UnderscorePosition = std::min(-1, scaled(face->underline_position, sy));
  }
  if (FSyntheticItalic) o.ItalicAngle = -120;
  if (o.ItalicAngle != 0) {
    o.SlopeRise = 100;
    // For -120 tenths the tangent of 12 degrees is 0.2126, so the caret leans 21 across for 100
    // up.
    o.SlopeRun = static_cast<int>(std::lround(std::tan(-o.ItalicAngle * M_PI / 1800.0) * 100));
  }
}

std::shared_ptr<Font> RealizeFont(const FontSpec& ASpec) {
  static auto* cache = new std::map<FontKey, CachedFont>;
  static std::uint64_t clock = 0;
  std::lock_guard lock(EngineMutex());
  std::string face = StringToUTF8(ASpec.Face);
  for (char& c : face) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The key uses the same normalising as Initialize, so weights 0 and 400, or escapements -900 and
  // 2700, find one entry. Underline, strikeout and character set stay out of it, since MetricsOf
  // adds them per request.
  int weight = ASpec.Weight <= 0 ? 400 : std::clamp(ASpec.Weight, 1, 1000);
  FontKey key{face,
              ASpec.Height,
              ASpec.Width,
              ((ASpec.Escapement % 3600) + 3600) % 3600,
              weight,
              ASpec.Italic,
              quality_class(ASpec.Quality),
              ASpec.PitchAndFamily};
  auto found = cache->find(key);
  if (found != cache->end()) {
    found->second.LastUse = ++clock;
    return found->second.Value;
  }
  std::shared_ptr<Font> font(new Font);
  font->Initialize(ASpec);
  cache->emplace(key, CachedFont{font, ++clock});
  if (cache->size() > kFontCacheLimit) {
    // Drop the least recently used fonts nobody holds.
    std::vector<std::pair<std::uint64_t, FontKey>> idle;
    // A count of 1 means the cache is the sole owner. The font just made is also held by the local
    // pointer, so it cannot be dropped here.
    for (auto& [k, v] : *cache)
      if (v.Value.use_count() == 1) idle.emplace_back(v.LastUse, k);
    std::sort(idle.begin(), idle.end());
    for (auto& [use, k] : idle) {
      // Eviction starts at 65 entries and goes down to 48, so it does not run on every new font.
      // If too few are idle, the cache stays over its limit.
      if (cache->size() <= kFontCacheLimit * 3 / 4) break;
      cache->erase(k);
    }
  }
  return font;
}

// Changes a copy, because the font is shared by requests that differ in these very fields.
TextMetrics MetricsOf(const Font& AFont, const FontSpec& ASpec) {
  TextMetrics m = AFont.Metrics();
  m.Italic = ASpec.Italic ? 255 : 0;
  m.Underlined = ASpec.Underline ? 255 : 0;
  m.StruckOut = ASpec.StrikeOut ? 255 : 0;
  m.CharSet = ASpec.CharSet == 1 ? 0 : ASpec.CharSet; // DEFAULT_CHARSET realizes as ANSI_CHARSET
  return m;
}

FontSpec SystemFontSpec(SystemFontKind AKind) {
  FontSpec spec;
  // Negative, so 11 pixels is the em and the cell comes out taller.
  spec.Height = -11;
  spec.Face = u"Tahoma";
  spec.Weight = 400;
  spec.CharSet = 0;
  if (AKind == SystemFontKind::Caption || AKind == SystemFontKind::SmallCaption) spec.Weight = 700;
  return spec;
}

} // namespace kx::text
