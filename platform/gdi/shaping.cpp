/*
 * Turns UTF-16 text into positioned glyphs and keeps the results in a cache that belongs to the
 * font. Text is cut into runs by bidi level, script and font, the runs are put in visual order,
 * and HarfBuzz shapes them one by one while a pen moves from left to right. Each cluster's advance
 * is then shared among its characters, so callers can work by text index. Shape and
 * ShapeGlyphIndexes hold the engine mutex throughout. ApplySpacing works on a copy of the glyphs,
 * leaving the shaped text unchanged.
 */
#include "platform/gdi/shaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "platform/gdi/font_face.h"

namespace kx::text {
namespace {

// A half-open stretch of text that is shaped in one call. An odd Level reads right to left. Face
// stays null until split_by_face sets it.
struct Run {
  std::size_t Start = 0, End = 0; // UTF-16 indexes
  std::uint8_t Level = 0;
  hb_script_t Script = HB_SCRIPT_COMMON;
  Font* Face = nullptr; // the font that draws it
};

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one code point and reports how many units it took. An unpaired surrogate comes back as it
// is with length 1, so loops stepping by the length still move forward.
char32_t code_at(StringView AText, std::size_t AIndex, std::size_t* ALength) {
  char16_t c = AText[AIndex];
  if (is_high_surrogate(c) && AIndex + 1 < AText.size() && is_low_surrogate(AText[AIndex + 1])) {
    *ALength = 2;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(AText[AIndex + 1]) - 0xDC00);
  }
  *ALength = 1;
  return c;
}

// Whether the text holds anything that reads right to left (or bidi controls).
bool needs_bidi(StringView AText) {
  // Looks at single units, not code points, so beyond the BMP the high surrogate alone decides. A
  // hit only selects the full bidi pass.
  for (char16_t c : AText) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE))
      return true;
    if (c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return true;
    if (c == 0xD802 || c == 0xD803 || c == 0xD83A || c == 0xD83B) return true; // RTL scripts beyond the BMP
  }
  return false;
}

// Control characters show nothing and take no room.
String visible_text(StringView AText) {
  String text(AText);
  for (char16_t& c : text)
    if (c < 0x20 || c == 0x7F) c = 0x200B;
  return text;
}

// Runs of one embedding level and one script, in logical order.
std::vector<Run> itemize(StringView AText, const std::vector<std::uint8_t>& ALevels) {
  std::vector<Run> runs;
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  Run current;
  for (std::size_t i = 0; i < AText.size();) {
    std::size_t length = 1;
    char32_t code = code_at(AText, i, &length);
    hb_script_t script = hb_unicode_script(unicode, code);
    bool neutral = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    std::uint8_t level = ALevels.empty() ? 0 : ALevels[i];
    // Neutral characters such as spaces and digits do not end a run. In "(abc" the bracket opens a
    // run without a script and the letter gives it one; in Latin text followed by Cyrillic, the
    // space between them stays with the Latin run.
    if (i == 0) {
      current.Start = 0;
      current.Level = level;
      current.Script = neutral ? HB_SCRIPT_COMMON : script;
    } else if (level != current.Level ||
               (!neutral && current.Script != HB_SCRIPT_COMMON && script != current.Script)) {
      current.End = i;
      runs.push_back(current);
      current.Start = i;
      current.Level = level;
      current.Script = neutral ? HB_SCRIPT_COMMON : script;
    } else if (!neutral && current.Script == HB_SCRIPT_COMMON) {
      current.Script = script;
    }
    i += length;
  }
  current.End = AText.size();
  if (!AText.empty()) runs.push_back(current);
  return runs;
}

// Marks and invisible format characters belong to the character before them.
bool attaches(hb_unicode_funcs_t* AUnicode, char32_t ACode) {
  switch (hb_unicode_general_category(AUnicode, ACode)) {
  case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
  case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
  case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
  case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
  case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    return true;
  default:
    return false;
  }
}

// The font of each UTF-16 unit: the line's font where it has the character, else the fallback
// that has it. A character no face has stays with the line's font (its missing-glyph box).
std::vector<Font*> faces_of(Font& AFont, StringView AText) {
  std::vector<Font*> faces(AText.size(), &AFont);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  Font* previous = nullptr;
  for (std::size_t i = 0; i < AText.size();) {
    std::size_t length = 1;
    char32_t code = code_at(AText, i, &length);
    Font* face = &AFont;
    const bool own = AFont.HasGlyph(code);
    if (attaches(unicode, code)) {
      // Keeps a mark in the same font as its base, since HarfBuzz can place it only within one
      // run. If the base came from a fallback that also has the mark, the mark follows it even
      // when the line's font has it too.
      if (previous && (!own || previous->HasGlyph(code))) face = previous;
    } else if (!own) {
      if (Font* fallback = AFont.FallbackFor(code)) face = fallback;
    }
    // Both halves of a surrogate pair get the same font, so split_by_face cannot cut between them.
    for (std::size_t k = i; k < i + length; ++k) faces[k] = face;
    previous = face;
    i += length;
  }
  return faces;
}

// The runs split where the font changes.
std::vector<Run> split_by_face(const std::vector<Run>& ARuns, const std::vector<Font*>& AFaces) {
  std::vector<Run> runs;
  for (const Run& run : ARuns) {
    Run piece = run;
    // itemize makes no empty runs, so the first unit can be read without a check.
    piece.Face = AFaces[run.Start];
    for (std::size_t i = run.Start + 1; i < run.End; ++i) {
      if (AFaces[i] == piece.Face) continue;
      piece.End = i;
      runs.push_back(piece);
      piece.Start = i;
      piece.Face = AFaces[i];
    }
    piece.End = run.End;
    runs.push_back(piece);
  }
  return runs;
}

// Rule L2: from the highest level down to the lowest odd one, reverse every sequence of runs at
// that level or above.
std::vector<std::size_t> visual_order(const std::vector<Run>& ARuns) {
  // Holds indexes into ARuns. For levels 0, 1, 2, 0 the pass at level 2 reverses a single run and
  // the pass at level 1 swaps the middle two, giving 0, 2, 1, 3.
  std::vector<std::size_t> order(ARuns.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Without an odd level lowestOdd stays 255, the loop does not run and the logical order stands.
  std::uint8_t highest = 0, lowestOdd = 255;
  for (const Run& run : ARuns) {
    highest = std::max(highest, run.Level);
    if (run.Level & 1) lowestOdd = std::min(lowestOdd, run.Level);
  }
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (ARuns[order[i]].Level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && ARuns[order[j]].Level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

// FriBidi works on code points, so the text is decoded first and the levels are spread back over
// the UTF-16 units. The paragraph direction is the caller's choice and is not guessed from the
// text.
std::vector<std::uint8_t> bidi_levels(StringView AText, bool ARightToLeft) {
  std::vector<FriBidiChar> codes;
  std::vector<std::size_t> units; // the UTF-16 index of each code point
  codes.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size();) {
    std::size_t length = 1;
    codes.push_back(code_at(AText, i, &length));
    units.push_back(i);
    i += length;
  }
  std::vector<FriBidiCharType> types(codes.size());
  std::vector<FriBidiBracketType> brackets(codes.size());
  std::vector<FriBidiLevel> levels(codes.size());
  auto count = static_cast<FriBidiStrIndex>(codes.size());
  fribidi_get_bidi_types(codes.data(), count, types.data());
  fribidi_get_bracket_types(codes.data(), count, types.data(), brackets.data());
  FriBidiParType direction = ARightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // Filled with the paragraph's level beforehand, which is the answer when FriBidi reports failure
  // with 0.
  std::vector<std::uint8_t> result(AText.size(), ARightToLeft ? 1 : 0);
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), count, &direction, levels.data()) ==
      0)
    return result;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    std::size_t end = k + 1 < units.size() ? units[k + 1] : AText.size();
    for (std::size_t u = units[k]; u < end; ++u) result[u] = static_cast<std::uint8_t>(levels[k]);
  }
  return result;
}

// One buffer serves all shaping and lives as long as the process. It may be used only under the
// engine mutex, and must be cleared before each run.
hb_buffer_t* shared_buffer() {
  static hb_buffer_t* buffer = hb_buffer_create();
  return buffer;
}

std::shared_ptr<ShapedText> shape_uncached(Font& AFont, StringView ASource, bool ARightToLeft) {
  auto shaped = std::make_shared<ShapedText>();
  const std::size_t n = ASource.size();
  shaped->Advances.assign(n, 0);
  shaped->CharX.assign(n, 0);
  // Without text or a HarfBuzz font there are no glyphs, but the per-character arrays still have
  // one entry per unit.
  if (n == 0 || !AFont.HbFont()) {
    shaped->Levels.assign(n, ARightToLeft ? 1 : 0);
    return shaped;
  }
  String text = visible_text(ASource);
  bool bidi = ARightToLeft || needs_bidi(text);
  shaped->Levels = bidi ? bidi_levels(text, ARightToLeft) : std::vector<std::uint8_t>(n, 0);
  std::vector<Run> runs = split_by_face(itemize(text, shaped->Levels), faces_of(AFont, text));
  std::vector<std::size_t> order = visual_order(runs);

  std::vector<int> clusterAdvance(n, 0), clusterLeft(n, INT_MAX);
  std::vector<bool> clusterStart(n, false);
  hb_buffer_t* buffer = shared_buffer();
  int pen = 0;
  for (std::size_t r : order) {
    const Run& run = runs[r];
    Font& face = *run.Face;
    const bool bold = face.SyntheticBold();
    if (run.Level & 1) shaped->Mixed = true;
    hb_buffer_clear_contents(buffer);
    // The whole text is passed along with the run's range, so letters can join across a run
    // boundary and cluster numbers are indexes into the full text.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()), static_cast<int>(n),
                        static_cast<unsigned>(run.Start), static_cast<int>(run.End - run.Start));
    // HarfBuzz returns right-to-left glyphs in visual order, so the pen moves right in both
    // directions.
    hb_buffer_set_direction(buffer, (run.Level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // A run of neutral characters only, such as "123", has no script of its own and is shaped as
    // Latin.
    hb_buffer_set_script(buffer, run.Script == HB_SCRIPT_COMMON ? HB_SCRIPT_LATIN : run.Script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(face.HbFont(), buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    for (unsigned g = 0; g < count; ++g) {
      ShapedGlyph glyph;
      glyph.Glyph = infos[g].codepoint;
      glyph.Cluster = std::min<std::uint32_t>(infos[g].cluster, static_cast<std::uint32_t>(n - 1));
      // Positions come in 64ths of a pixel and are rounded glyph by glyph, so 650 becomes 10 and
      // the pen stays on whole pixels.
      glyph.Advance = static_cast<int>(std::lround(positions[g].x_advance / 64.0));
      // Synthetic bold takes one more pixel. Glyphs without an advance, such as combining marks,
      // must stay at 0 or they would push the text apart.
      if (bold && glyph.Advance > 0) ++glyph.Advance;
      glyph.X = pen + static_cast<int>(std::lround(positions[g].x_offset / 64.0));
      // HarfBuzz counts y upwards, the glyph positions here count it downwards.
      glyph.Y = -static_cast<int>(std::lround(positions[g].y_offset / 64.0));
      if (&face != &AFont) glyph.Face = &face;
      clusterStart[glyph.Cluster] = true;
      clusterAdvance[glyph.Cluster] += glyph.Advance;
      // Several glyphs may belong to one cluster; the leftmost pen position is where its
      // characters start.
      clusterLeft[glyph.Cluster] = std::min(clusterLeft[glyph.Cluster], pen);
      pen += glyph.Advance;
      shaped->Glyphs.push_back(glyph);
    }
  }
  shaped->Width = pen;

  // Each cluster's advance shared among its characters, laid out in the run's direction.
  for (const Run& run : runs) {
    const bool rtl = run.Level & 1;
    for (std::size_t i = run.Start; i < run.End;) {
      std::size_t end = i + 1;
      while (end < run.End && !clusterStart[end]) ++end;
      // Units before the first cluster of a run have no glyph and keep their zero advance and
      // position.
      if (!clusterStart[i]) {
        i = end;
        continue;
      }
      int characters = 0;
      for (std::size_t k = i; k < end; ++k) characters += is_low_surrogate(text[k]) ? 0 : 1;
      int total = clusterAdvance[i], left = clusterLeft[i] == INT_MAX ? 0 : clusterLeft[i];
      // The remainder goes to the first characters, one pixel each: an "ffi" ligature 17 wide
      // gives 6, 6 and 5. The low half of a surrogate pair gets 0.
      int base = characters ? total / characters : 0, extra = characters ? total % characters : 0;
      int used = 0;
      for (std::size_t k = i; k < end; ++k) {
        int advance = is_low_surrogate(text[k]) ? 0 : base + (extra-- > 0 ? 1 : 0);
        shaped->Advances[k] = advance;
        // In a right-to-left run the first character sits at the right end. With left 100 and
        // those advances the positions are 111, 105 and 100.
        shaped->CharX[k] = rtl ? left + total - used - advance : left + used;
        used += advance;
      }
      i = end;
    }
  }
  return shaped;
}

} // namespace

String ShapeCache::key_of(StringView AText, bool ARightToLeft) {
  String key(AText);
  // The direction is part of the key, as the same text is shaped differently in each direction.
  key.push_back(ARightToLeft ? u'\x01' : u'\x00');
  return key;
}

std::shared_ptr<const ShapedText> ShapeCache::Find(StringView AText, bool ARightToLeft) {
  FKey.assign(AText);
  FKey.push_back(ARightToLeft ? u'\x01' : u'\x00');
  auto found = FEntries.find(FKey);
  if (found == FEntries.end()) return nullptr;
  // Moves the entry to the front as the most recently used. splice keeps list iterators valid, so
  // Position needs no update.
  if (found->second.Position != FOrder.begin()) FOrder.splice(FOrder.begin(), FOrder, found->second.Position);
  return found->second.Shaped;
}

void ShapeCache::Add(StringView AText, bool ARightToLeft, std::shared_ptr<const ShapedText> AShaped) {
  String key = key_of(AText, ARightToLeft);
  // A text longer than a quarter of the budget is not kept, since it would push out many shorter
  // ones.
  if (FEntries.count(key) || key.size() > kCharacterBudget / 4) return;
  FCharacters += key.size();
  FOrder.push_front(key);
  // The list holds its own copy of the key, which eviction needs to find the map entry.
  FEntries.emplace(std::move(key), Entry{std::move(AShaped), FOrder.begin()});
  while (FEntries.size() > kCapacity || FCharacters > kCharacterBudget) {
    // The size is taken and the map entry erased while the list still holds the key; popping first
    // would lose both.
    FCharacters -= FOrder.back().size();
    FEntries.erase(FOrder.back());
    FOrder.pop_back();
  }
}

std::shared_ptr<const ShapedText> Shape(Font& AFont, StringView AText, bool ARightToLeft) {
  // Held from lookup to insertion, which also covers the shared buffer. The returned pointer keeps
  // its result alive after the cache drops it.
  std::lock_guard lock(EngineMutex());
  if (auto cached = AFont.Shapes().Find(AText, ARightToLeft)) return cached;
  std::shared_ptr<const ShapedText> shaped = shape_uncached(AFont, AText, ARightToLeft);
  AFont.Shapes().Add(AText, ARightToLeft, shaped);
  return shaped;
}

ShapedText ShapeGlyphIndexes(Font& AFont, const std::uint16_t* AGlyphs, std::size_t ACount) {
  std::lock_guard lock(EngineMutex());
  ShapedText shaped;
  shaped.Advances.resize(ACount);
  shaped.CharX.resize(ACount);
  shaped.Levels.assign(ACount, 0);
  int pen = 0;
  // The caller has already chosen the glyphs, so each index is its own character and cluster, laid
  // out left to right without kerning or ligatures.
  for (std::size_t i = 0; i < ACount; ++i) {
    ShapedGlyph glyph;
    glyph.Glyph = AGlyphs[i];
    glyph.Cluster = static_cast<std::uint32_t>(i);
    glyph.X = pen;
    glyph.Advance = AFont.GlyphAdvance(AGlyphs[i]);
    shaped.Advances[i] = glyph.Advance;
    shaped.CharX[i] = pen;
    pen += glyph.Advance;
    shaped.Glyphs.push_back(glyph);
  }
  shaped.Width = pen;
  return shaped;
}

std::vector<ShapedGlyph> ApplySpacing(const ShapedText& AShaped, StringView AText, const Spacing& ASpacing,
                                      int* AWidth) {
  // AText has to be the text AShaped was made from, because glyph clusters are used as indexes
  // into it.
  const std::size_t n = std::min(AText.size(), AShaped.Advances.size());
  bool justify = ASpacing.BreakExtra != 0 && ASpacing.BreakCount > 0;
  if (ASpacing.CharExtra == 0 && !justify && !ASpacing.Dx) {
    if (AWidth) *AWidth = AShaped.Width;
    return AShaped.Glyphs;
  }
  // The change to each character's advance, kept within what a coordinate can take.
  constexpr long long kLimit = 1 << 26;
  auto bounded = [&](long long AValue) { return static_cast<int>(std::clamp(AValue, -kLimit, kLimit)); };
  std::vector<int> delta(n, 0);
  int breaks = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (ASpacing.Dx) {
      // Given advances replace the natural ones, so only the difference is stored. Character and
      // break extras are then ignored.
      delta[i] = bounded(static_cast<long long>(ASpacing.Dx[i]) - AShaped.Advances[i]);
      continue;
    }
    long long change = is_low_surrogate(AText[i]) ? 0 : ASpacing.CharExtra;
    if (justify && AText[i] == ASpacing.BreakChar) {
      // The remainder goes to the first break characters, one pixel each.
      int share = ASpacing.BreakExtra / ASpacing.BreakCount;
      int rest = ASpacing.BreakExtra % ASpacing.BreakCount;
      // Division rounds towards zero, so the remainder has the sign of the extra: 7 over 3 breaks
      // gives 3, 2, 2 and -7 gives -3, -2, -2.
      change += share + (breaks < std::abs(rest) ? (rest > 0 ? 1 : -1) : 0);
      ++breaks;
    }
    delta[i] = bounded(change);
  }
  std::vector<bool> starts(n + 1, false);
  for (const ShapedGlyph& glyph : AShaped.Glyphs) starts[glyph.Cluster] = true;
  std::vector<ShapedGlyph> glyphs = AShaped.Glyphs;
  // What all earlier clusters have added so far. Glyphs are in visual order, so moving later ones
  // right works for both directions: a CharExtra of 2 on "abc" shifts them by 0, 2 and 4.
  long long shift = 0;
  for (std::size_t g = 0; g < glyphs.size();) {
    std::uint32_t cluster = glyphs[g].Cluster;
    std::size_t next = g;
    while (next < glyphs.size() && glyphs[next].Cluster == cluster) {
      glyphs[next].X = bounded(glyphs[next].X + shift);
      ++next;
    }
    long long added = 0;
    // Sums the changes of all characters in the cluster, so a ligature widens by the extra of each
    // letter it stands for.
    for (std::size_t k = cluster; k < n && (k == cluster || !starts[k]); ++k) added += delta[k];
    // The last glyph takes the whole change, which keeps the glyphs of one cluster together.
    glyphs[next - 1].Advance = bounded(glyphs[next - 1].Advance + added);
    shift = std::clamp(shift + added, -kLimit, kLimit);
    g = next;
  }
  if (AWidth) *AWidth = bounded(AShaped.Width + shift);
  return glyphs;
}

} // namespace kx::text
