/*
 * Checks how a font request becomes a concrete face with metrics and glyphs, using the fonts
 * installed on the machine. Tests build a FontSpec with spec_of, pass it to RealizeFont and read
 * the match, metrics or glyph cache of the result, while MatchFace is also called directly to test
 * name lookup alone. The expected families are DejaVu and URW Gothic, so the outcome depends on
 * those fonts and on the alias file being present.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <mutex>

#include "platform/gdi/font_face.h"
#include "platform/gdi/glyph_cache.h"

using namespace kx::text;

namespace {

// Weight 0 leaves the weight open: a Tahoma request made this way reports 400 in its metrics.
// Fields not set here keep the defaults of FontSpec.
FontSpec spec_of(const char16_t* AFace, int AHeight, int AWeight = 0, bool AItalic = false) {
  FontSpec spec;
  spec.Face = AFace;
  spec.Height = AHeight;
  spec.Weight = AWeight;
  spec.Italic = AItalic;
  return spec;
}

} // namespace

TEST(FontFace, ResolvesTheSystemsFacesThroughTheAliasFile) {
  struct Row {
    const char16_t* Asked;
    const char16_t* Family;  // the face drawn with
    const char16_t* Name;    // what GetTextFaceW tells
  };
  // An aliased face keeps the name as it was asked for, even its letter case ("tahoma" stays
  // "tahoma"), while an unknown or empty name reports the fallback face itself.
  const Row rows[] = {
      {u"Tahoma", u"DejaVu Sans", u"Tahoma"},
      {u"tahoma", u"DejaVu Sans", u"tahoma"},
      {u"MS Sans Serif", u"DejaVu Sans", u"MS Sans Serif"},
      {u"Microsoft Sans Serif", u"DejaVu Sans", u"Microsoft Sans Serif"},
      {u"MS Shell Dlg", u"DejaVu Sans", u"MS Shell Dlg"},
      {u"Segoe UI", u"DejaVu Sans", u"Segoe UI"},
      {u"Arial", u"DejaVu Sans", u"Arial"},
      {u"Verdana", u"DejaVu Sans", u"Verdana"},
      {u"Courier New", u"DejaVu Sans Mono", u"Courier New"},
      {u"Times New Roman", u"DejaVu Serif", u"Times New Roman"},
      {u"Century Gothic", u"URW Gothic", u"Century Gothic"},
      {u"DejaVu Serif", u"DejaVu Serif", u"DejaVu Serif"},
      {u"DejaVu Sans Condensed", u"DejaVu Sans Condensed", u"DejaVu Sans Condensed"},
      {u"No Such Face", u"DejaVu Sans", u"DejaVu Sans"},
      {u"", u"DejaVu Sans", u"DejaVu Sans"},
  };
  for (const Row& row : rows) {
    FaceMatch match = MatchFace({row.Asked, 400, false, 0});
    EXPECT_EQ(match.Family, row.Family) << StringToUTF8(row.Asked);
    EXPECT_EQ(match.Name, row.Name) << StringToUTF8(row.Asked);
    EXPECT_FALSE(match.File.empty());
  }
  // Without a name the pitch and family choose.
  EXPECT_EQ(MatchFace({u"", 400, false, 0x31}).Family, u"DejaVu Sans Mono");
  // 0x12 is FF_ROMAN (0x10) with VARIABLE_PITCH (2); the 0x31 above is FF_MODERN (0x30) with
  // FIXED_PITCH (1).
  EXPECT_EQ(MatchFace({u"", 400, false, 0x12}).Family, u"DejaVu Serif");
}

TEST(FontFace, PicksStyledFacesAndSimulatesMissingOnes) {
  auto bold = RealizeFont(spec_of(u"Tahoma", -11, 700));
  // The file name shows that a real bold file was chosen, so no emboldening may be added on top of
  // it.
  EXPECT_NE(bold->Match().File.find("Bold"), std::string::npos);
  EXPECT_FALSE(bold->SyntheticBold());
  auto italic = RealizeFont(spec_of(u"Courier New", -11, 400, true));
  EXPECT_TRUE(italic->Match().Italic);
  EXPECT_FALSE(italic->SyntheticItalic());
  // A family with one face only: bold and italic are made from it.
  auto plain = RealizeFont(spec_of(u"DejaVu Math TeX Gyre", -20));
  auto simulated = RealizeFont(spec_of(u"DejaVu Math TeX Gyre", -20, 700, true));
  EXPECT_TRUE(simulated->SyntheticBold());
  EXPECT_TRUE(simulated->SyntheticItalic());
  std::uint32_t h = plain->GlyphOf(U'H');
  // Simulated bold widens the advance by one pixel. The glyph index from the plain font serves
  // both, since the family has a single face.
  EXPECT_EQ(simulated->GlyphAdvance(h), plain->GlyphAdvance(h) + 1);
  EXPECT_EQ(simulated->Metrics().Weight, 700);
}

TEST(FontFace, HeightsInCellAndCharacterUnits) {
  // Negative: the em is that many pixels and the cell adds the internal leading.
  auto character = RealizeFont(spec_of(u"Tahoma", -11));
  const TextMetrics& c = character->Metrics();
  EXPECT_EQ(c.Height, c.Ascent + c.Descent);
  // With an 11 pixel em, a 13 pixel cell has 2 pixels of internal leading and a 14 pixel cell has
  // 3.
  EXPECT_EQ(c.InternalLeading, c.Height - 11);
  EXPECT_GE(c.Height, 13);
  EXPECT_LE(c.Height, 14);
  // Positive: the cell is exactly that high.
  for (int cell : {8, 13, 16, 20, 33}) {
    const TextMetrics& m = RealizeFont(spec_of(u"Tahoma", cell))->Metrics();
    EXPECT_EQ(m.Height, cell);
    EXPECT_EQ(m.Ascent + m.Descent, cell);
    // Keeps the leading to about a third of the cell: at most 2 pixels for a cell of 8, at most 11
    // for a cell of 33.
    EXPECT_LT(m.InternalLeading, cell / 3 + 1);
  }
  // Height 0 asks for the default size, a 16 pixel cell.
  EXPECT_EQ(RealizeFont(spec_of(u"Tahoma", 0))->Metrics().Height, 16);
  // A width asks for that average character width, and glyphs widen with it.
  FontSpec wide = spec_of(u"Tahoma", -11);
  wide.Width = 12;
  auto widened = RealizeFont(wide);
  EXPECT_EQ(widened->Metrics().AveCharWidth, 12);
  EXPECT_GT(widened->GlyphAdvance(widened->GlyphOf(U'x')), character->GlyphAdvance(character->GlyphOf(U'x')));
  // The width stretches horizontally only, so the cell height must not move.
  EXPECT_EQ(widened->Metrics().Height, c.Height);
}

TEST(FontFace, DescribesPitchFamilyWeightAndStyle) {
  const TextMetrics& sans = RealizeFont(spec_of(u"Tahoma", -11))->Metrics();
  const TextMetrics& mono = RealizeFont(spec_of(u"Courier New", -11))->Metrics();
  const TextMetrics& serif = RealizeFont(spec_of(u"Times New Roman", -11))->Metrics();
  // The lowest bit (TMPF_FIXED_PITCH) is set for variable pitch, the reverse of what its name
  // suggests; hence 7 here and 6 for the fixed-pitch face.
  EXPECT_EQ(sans.PitchAndFamily, 0x20 | 0x07);  // FF_SWISS, variable pitch, vector, TrueType
  EXPECT_EQ(mono.PitchAndFamily, 0x30 | 0x06);  // FF_MODERN, fixed pitch
  EXPECT_EQ(serif.PitchAndFamily & 0xF0, 0x10); // FF_ROMAN
  EXPECT_EQ(mono.AveCharWidth, mono.MaxCharWidth);
  EXPECT_GT(sans.MaxCharWidth, sans.AveCharWidth);
  EXPECT_EQ(sans.Weight, 400);
  EXPECT_EQ(sans.BreakChar, u' ');

  FontSpec styled = spec_of(u"Tahoma", -11, 700, true);
  styled.Underline = true;
  styled.StrikeOut = true;
  styled.CharSet = 1;  // DEFAULT_CHARSET
  // The spec is passed beside the font because underlined and plain requests share one realized
  // font, which therefore can't tell them apart.
  TextMetrics m = MetricsOf(*RealizeFont(styled), styled);
  EXPECT_EQ(m.Weight, 700);
  EXPECT_NE(m.Italic, 0);
  EXPECT_NE(m.Underlined, 0);
  EXPECT_NE(m.StruckOut, 0);
  // DEFAULT_CHARSET is a request and not a real character set, so 0 is reported in its place; a
  // specific value such as 178 comes back unchanged.
  EXPECT_EQ(m.CharSet, 0);
  styled.CharSet = 178;
  EXPECT_EQ(MetricsOf(*RealizeFont(styled), styled).CharSet, 178);
}

TEST(FontFace, MetricsBoundTheGlyphsDrawn) {
  // A character height leaves the cell free to hold every glyph; a cell height is kept exactly,
  // and a hinted glyph may then reach a pixel past it.
  for (int height : {-6, -8, -11, -13, -16, -20, -27, -48, 13, 24}) {
    for (std::uint8_t quality : {0, 3}) {
      FontSpec spec = spec_of(u"Tahoma", height);
      spec.Quality = quality;
      auto font = RealizeFont(spec);
      const TextMetrics& m = font->Metrics();
      int slack = height > 0 ? 1 : 0;
      // Held for as long as the glyph cache and the references it returns are in use, and released
      // at the end of each round, before the next RealizeFont.
      std::lock_guard lock(EngineMutex());
      for (char32_t code = 0x20; code <= 0xFF; ++code) {
        // Skips DEL and the control codes 0x80 to 0x9F, which have no shape of their own.
        if (code >= 0x7F && code < 0xA0) continue;
        const GlyphBitmap& glyph = font->Glyphs().Get(font->GlyphOf(code));
        // A glyph without ink, such as the space, has no extent to compare.
        if (glyph.Height == 0) continue;
        // Top counts downwards from the baseline, so ink above it is negative: with an ascent of
        // 11 and no slack, Top may be -11 but not -12.
        EXPECT_GE(glyph.Top, -m.Ascent - slack) << "height " << height << " char " << static_cast<int>(code);
        EXPECT_LE(glyph.Top + glyph.Height, m.Descent + slack) << "height " << height << " char " << static_cast<int>(code);
        EXPECT_LE(font->Glyphs().Box(font->GlyphOf(code)).Width, m.MaxCharWidth + 1);
      }
      // The capital's ink stands about the cap height above the baseline.
      const GlyphBitmap& capital = font->Glyphs().Get(font->GlyphOf(U'H'));
      EXPECT_NEAR(-capital.Top, font->Outline().CapEmHeight, 1) << "height " << height;
    }
  }
}

TEST(FontFace, SharesRealizedFonts) {
  FontSpec a = spec_of(u"Tahoma", -11);
  FontSpec b = a;
  b.Underline = true;  // drawn over the same glyphs
  // Compares the returned pointers, so it passes only if both requests got the same font object.
  EXPECT_EQ(RealizeFont(a), RealizeFont(b));
  FontSpec turned = a;
  // Escapement is in tenths of a degree, so 900 is a quarter turn; turned glyphs need bitmaps of
  // their own and so a separate font.
  turned.Escapement = 900;
  EXPECT_NE(RealizeFont(a), RealizeFont(turned));
  FontSpec mono = a;
  mono.Quality = 3;  // NONANTIALIASED_QUALITY
  auto monoFont = RealizeFont(mono);
  EXPECT_NE(RealizeFont(a), monoFont);
  EXPECT_FALSE(monoFont->Antialiased());
  EXPECT_EQ(turned.Escapement, 900);
  EXPECT_EQ(RealizeFont(turned)->Escapement(), 900);
  FontSpec negative = a;
  negative.Escapement = -900;
  // Angles are brought into one full turn: -900 + 3600 = 2700.
  EXPECT_EQ(RealizeFont(negative)->Escapement(), 2700);
}

TEST(FontFace, SystemFonts) {
  FontSpec caption = SystemFontSpec(SystemFontKind::Caption);
  EXPECT_EQ(caption.Face, u"Tahoma");
  EXPECT_EQ(caption.Height, -11);
  EXPECT_EQ(caption.Weight, 700);
  EXPECT_EQ(SystemFontSpec(SystemFontKind::Menu).Weight, 400);
  // The spec still says Tahoma; the alias takes effect only when the font is realized.
  EXPECT_EQ(RealizeFont(caption)->Match().Family, u"DejaVu Sans");
}

TEST(FontFace, PrivateFontFiles) {
  EXPECT_EQ(AddPrivateFontFile("/no/such/file.ttf"), 0);
  std::string notAFont = ::testing::TempDir() + "not-a-font.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is loaded.
  std::ofstream(notAFont) << "plain text";
  EXPECT_EQ(AddPrivateFontFile(notAFont), 0);
  std::string source = MatchFace({u"DejaVu Sans", 400, false, 0}).File;
  std::string copy = ::testing::TempDir() + "private-face.ttf";
  {
    // The enclosing block closes both streams, which flushes the copy before it is registered.
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  EXPECT_EQ(AddPrivateFontFile(copy), 1);
  // The family now comes from two files, and lookup by name must still resolve to it.
  EXPECT_EQ(MatchFace({u"DejaVu Sans", 400, false, 0}).Family, u"DejaVu Sans");
  std::remove(notAFont.c_str());
}

TEST(FontFace, ListsFamiliesWithTheAliasedFaces) {
  std::vector<FamilyInfo> families = ListFamilies();
  // Returns a pointer into families, or null when the name is missing; the ASSERT_NE checks stop
  // the test before a null could be dereferenced.
  auto find = [&](const char16_t* AName) -> const FamilyInfo* {
    for (const FamilyInfo& f : families)
      if (f.Family == AName) return &f;
    return nullptr;
  };
  ASSERT_NE(find(u"DejaVu Sans"), nullptr);
  ASSERT_NE(find(u"Tahoma"), nullptr);
  ASSERT_NE(find(u"Courier New"), nullptr);
  EXPECT_TRUE(find(u"Courier New")->Monospace);
  EXPECT_FALSE(find(u"Tahoma")->Monospace);
  // An aliased entry offers the same number of weights as the family it is drawn with.
  EXPECT_EQ(find(u"Tahoma")->Weights.size(), find(u"DejaVu Sans")->Weights.size());
  // Looks at neighbours only, so it catches repeats that stand next to each other.
  for (std::size_t i = 1; i < families.size(); ++i) EXPECT_NE(families[i - 1].Family, families[i].Family);
}
