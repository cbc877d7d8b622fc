#include <gtest/gtest.h>
#include <hb.h>

#include <numeric>

#include "platform/gdi/font_face.h"
#include "platform/gdi/shaping.h"

using namespace kx::text;

namespace {

std::shared_ptr<Font> font_of(int AHeight, const char16_t* AFace = u"Tahoma") {
  FontSpec spec;
  spec.Face = AFace;
  spec.Height = AHeight;
  return RealizeFont(spec);
}

// HarfBuzz's own glyphs for a run in one direction, in its output (visual) order.
std::vector<std::uint32_t> harfbuzz_glyphs(Font& AFont, StringView AText, hb_direction_t ADirection) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(AText.data()),
                      static_cast<int>(AText.size()), 0, static_cast<int>(AText.size()));
  hb_buffer_guess_segment_properties(buffer);
  hb_buffer_set_direction(buffer, ADirection);
  hb_shape(AFont.HbFont(), buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  std::vector<std::uint32_t> glyphs;
  for (unsigned i = 0; i < count; ++i) glyphs.push_back(infos[i].codepoint);
  hb_buffer_destroy(buffer);
  return glyphs;
}

std::vector<std::uint32_t> glyphs_of(const ShapedText& AShaped) {
  std::vector<std::uint32_t> glyphs;
  for (const ShapedGlyph& g : AShaped.Glyphs) glyphs.push_back(g.Glyph);
  return glyphs;
}

template <typename... V> std::vector<std::uint32_t> joined(const V&... AParts) {
  std::vector<std::uint32_t> all;
  (all.insert(all.end(), AParts.begin(), AParts.end()), ...);
  return all;
}

} // namespace

TEST(Shaping, ArabicIsJoinedAndReadsRightToLeft) {
  auto font = font_of(-20);
  const String text = u"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645"; // salam alaikum
  auto shaped = Shape(*font, text);
  EXPECT_EQ(glyphs_of(*shaped), harfbuzz_glyphs(*font, text, HB_DIRECTION_RTL));
  EXPECT_TRUE(shaped->Mixed);
  // Joined forms, not the isolated ones; lam and alef become one ligature.
  EXPECT_NE(shaped->Glyphs.back().Glyph, font->GlyphOf(U'\u0633'));
  EXPECT_LT(shaped->Glyphs.size(), text.size());
  // The first character read is the rightmost.
  EXPECT_EQ(shaped->Glyphs.back().Cluster, 0u);
  EXPECT_GT(shaped->CharX[0], shaped->CharX[5]);
}

TEST(Shaping, MixedLatinAndHebrewInVisualOrder) {
  auto font = font_of(-20);
  const String text = u"abc \u05E9\u05DC\u05D5\u05DD def";
  auto shaped = Shape(*font, text);
  auto expected = joined(harfbuzz_glyphs(*font, u"abc ", HB_DIRECTION_LTR),
                         harfbuzz_glyphs(*font, u"\u05E9\u05DC\u05D5\u05DD", HB_DIRECTION_RTL),
                         harfbuzz_glyphs(*font, u" def", HB_DIRECTION_LTR));
  EXPECT_EQ(glyphs_of(*shaped), expected);
  EXPECT_EQ(shaped->Levels[0], 0);
  EXPECT_EQ(shaped->Levels[4], 1);
  // Right-to-left reading puts the Latin words the other way round.
  auto rtl = Shape(*font, text, true);
  auto reversed = joined(harfbuzz_glyphs(*font, u"def", HB_DIRECTION_LTR),
                         harfbuzz_glyphs(*font, u" \u05E9\u05DC\u05D5\u05DD ", HB_DIRECTION_RTL),
                         harfbuzz_glyphs(*font, u"abc", HB_DIRECTION_LTR));
  EXPECT_EQ(glyphs_of(*rtl), reversed);
  EXPECT_EQ(rtl->Width, shaped->Width);
}

TEST(Shaping, KernsAndMakesLigatures) {
  auto font = font_of(-40);
  int a = Shape(*font, u"A")->Width, v = Shape(*font, u"V")->Width;
  EXPECT_LT(Shape(*font, u"AV")->Width, a + v);
  auto ligature = Shape(*font, u"office");
  EXPECT_LT(ligature->Glyphs.size(), 6u);
  // The ligature's advance is shared among the characters it shows.
  EXPECT_EQ(std::accumulate(ligature->Advances.begin(), ligature->Advances.end(), 0), ligature->Width);
}

TEST(Shaping, AdvancesAddUpAndPositionsFollowThem) {
  auto font = font_of(-11);
  for (const char16_t* text : {u"Hello, World", u"AVATAR Wavy", u"x", u"\u05E9\u05DC\u05D5\u05DD abc", u""}) {
    auto shaped = Shape(*font, text);
    EXPECT_EQ(std::accumulate(shaped->Advances.begin(), shaped->Advances.end(), 0), shaped->Width)
        << StringToUTF8(text);
    int pen = 0;
    for (const ShapedGlyph& g : shaped->Glyphs) pen += g.Advance;
    EXPECT_EQ(pen, shaped->Width) << StringToUTF8(text);
  }
  auto latin = Shape(*font, u"Hello");
  for (std::size_t i = 1; i < 5; ++i)
    EXPECT_EQ(latin->CharX[i], latin->CharX[i - 1] + latin->Advances[i - 1]);
}

TEST(Shaping, ControlsAndSurrogates) {
  auto font = font_of(-11);
  auto tab = Shape(*font, u"a\tb\r\n");
  EXPECT_EQ(tab->Advances[1], 0);
  EXPECT_EQ(tab->Advances[3], 0);
  EXPECT_EQ(tab->Advances[4], 0);
  auto pair = Shape(*font, u"a\U0001D400b"); // a character beyond the BMP
  ASSERT_EQ(pair->Advances.size(), 4u);
  EXPECT_EQ(pair->Advances[2], 0); // the low surrogate takes nothing of its own
  EXPECT_EQ(pair->Glyphs.size(), 3u);
}

TEST(Shaping, CachesByText) {
  auto font = font_of(-12);
  auto first = Shape(*font, u"Cached caption");
  EXPECT_EQ(Shape(*font, u"Cached caption"), first);
  EXPECT_NE(Shape(*font, u"Cached caption", true), first);
  for (int i = 0; i < static_cast<int>(ShapeCache::kCapacity) + 10; ++i)
    Shape(*font, u"text " + UTF8ToString(std::to_string(i)));
  EXPECT_LE(font->Shapes().Count(), ShapeCache::kCapacity);
  EXPECT_NE(Shape(*font, u"Cached caption"), first); // dropped and made again
  // A huge text is shaped each time rather than crowding everything else out.
  const String huge(ShapeCache::kCharacterBudget / 4 + 1, u'x');
  EXPECT_NE(Shape(*font, huge), Shape(*font, huge));
  EXPECT_EQ(Shape(*font, huge)->Width, Shape(*font, u"x")->Width * static_cast<int>(huge.size()));
}

TEST(Shaping, SpacingMovesGlyphsAndWidens) {
  auto font = font_of(-11);
  const String text = u"a b c";
  auto shaped = Shape(*font, text);
  int width = 0;
  auto extra = ApplySpacing(*shaped, text, {2, 0, 0, u' ', nullptr}, &width);
  EXPECT_EQ(width, shaped->Width + 10);
  EXPECT_EQ(extra[1].X, shaped->Glyphs[1].X + 2);
  EXPECT_EQ(extra[4].X, shaped->Glyphs[4].X + 8);
  // Justification: 7 pixels over 2 breaks, the odd one to the first.
  auto justified = ApplySpacing(*shaped, text, {0, 7, 2, u' ', nullptr}, &width);
  EXPECT_EQ(width, shaped->Width + 7);
  EXPECT_EQ(justified[2].X, shaped->Glyphs[2].X + 4);
  EXPECT_EQ(justified[4].X, shaped->Glyphs[4].X + 7);
  // Explicit advances place each character.
  const int dx[] = {10, 20, 30, 40, 50};
  auto placed = ApplySpacing(*shaped, text, {0, 0, 0, u' ', dx}, &width);
  EXPECT_EQ(width, 150);
  EXPECT_EQ(placed[0].X, 0);
  EXPECT_EQ(placed[3].X, 60);
  EXPECT_EQ(placed[4].X, 100);
}

TEST(Shaping, GlyphIndexesAreNotShaped) {
  auto font = font_of(-11);
  const std::uint16_t glyphs[] = {static_cast<std::uint16_t>(font->GlyphOf(U'f')),
                                  static_cast<std::uint16_t>(font->GlyphOf(U'i'))};
  ShapedText shaped = ShapeGlyphIndexes(*font, glyphs, 2);
  ASSERT_EQ(shaped.Glyphs.size(), 2u);
  EXPECT_EQ(shaped.Glyphs[1].X, font->GlyphAdvance(glyphs[0]));
  EXPECT_EQ(shaped.Width, font->GlyphAdvance(glyphs[0]) + font->GlyphAdvance(glyphs[1]));
}

TEST(Shaping, CharactersTheFontLacksComeFromAFallback) {
  auto font = font_of(-20);
  ASSERT_FALSE(font->HasGlyph(U'\u4E2D'));
  Font* han = font->FallbackFor(U'\u4E2D');
  ASSERT_NE(han, nullptr);
  EXPECT_TRUE(han->HasGlyph(U'\u6587'));
  // One fallback for the script, found once.
  EXPECT_EQ(font->FallbackFor(U'\u6587'), han);
  EXPECT_EQ(han->PixelsPerEmY(), font->PixelsPerEmY());

  auto shaped = Shape(*font, u"ab\u4E2D\u6587cd");
  ASSERT_EQ(shaped->Glyphs.size(), 6u);
  for (std::size_t i : {0, 1, 4, 5}) EXPECT_EQ(shaped->Glyphs[i].Face, nullptr) << i;
  for (std::size_t i : {2, 3}) {
    EXPECT_EQ(shaped->Glyphs[i].Face, han) << i;
    EXPECT_EQ(shaped->Glyphs[i].Glyph, han->GlyphOf(i == 2 ? U'\u4E2D' : U'\u6587'));
  }
  EXPECT_EQ(shaped->Advances[2], han->GlyphAdvance(han->GlyphOf(U'\u4E2D')));
  EXPECT_EQ(shaped->Width,
            Shape(*font, u"ab")->Width + Shape(*han, u"\u4E2D\u6587")->Width + Shape(*font, u"cd")->Width);
  EXPECT_EQ(shaped->CharX[4], shaped->CharX[3] + shaped->Advances[3]);

  // A mark stays with its base; a character no face has is the font's own missing glyph, and
  // Latin text is the font's alone.
  auto marked = Shape(*font, u"\u4E2D\u0301");
  EXPECT_EQ(marked->Glyphs.back().Face, han);
  auto unknown = Shape(*font, u"a\U0010FFFD");
  EXPECT_EQ(unknown->Glyphs.back().Face, nullptr);
  EXPECT_EQ(unknown->Glyphs.back().Glyph, 0u);
  for (const ShapedGlyph& g : Shape(*font, u"Plain Latin, \u00E9\u0301 and \t tabs")->Glyphs)
    EXPECT_EQ(g.Face, nullptr);
}

// An emoji is a surrogate pair: one glyph, from a font that has it (the setup installs one), with
// the second unit taking no room of its own.
TEST(Shaping, ACharacterBeyondTheBasicPlaneIsOneGlyphOfAFallback) {
  // A size of its own: the emoji's face joins the fallbacks of that font alone.
  auto font = font_of(-22);
  ASSERT_FALSE(font->HasGlyph(U'\U0001F525'));
  Font* emoji = font->FallbackFor(U'\U0001F525');
  ASSERT_NE(emoji, nullptr) << "no font has the emoji";
  auto shaped = Shape(*font, u"a\U0001F525b");
  ASSERT_EQ(shaped->Glyphs.size(), 3u);
  EXPECT_EQ(shaped->Glyphs[1].Face, emoji);
  EXPECT_EQ(shaped->Glyphs[1].Glyph, emoji->GlyphOf(U'\U0001F525'));
  EXPECT_NE(shaped->Glyphs[1].Glyph, 0u);
  EXPECT_GT(shaped->Advances[1], 0);
  EXPECT_EQ(shaped->Advances[2], 0);
  EXPECT_EQ(shaped->CharX[3], shaped->CharX[1] + shaped->Advances[1]);
}
