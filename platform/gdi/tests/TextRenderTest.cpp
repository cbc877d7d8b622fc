/*
 * Draws text and filled boxes on white in-memory surfaces and checks the resulting pixels against
 * font metrics, shaped widths and geometry worked out beforehand. The text tests that draw go
 * through one path: a realized font shapes the string, then the glyphs are painted along a
 * baseline turned by the font's own escapement. Ink bounds found afterwards stand in for the eye.
 * Two tests leave that path, one comparing cached glyph bitmaps directly and one filling
 * rectangles without a font. Some also save a picture for a person to look at, which has no part
 * in passing.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "platform/gdi/font_face.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/text_render.h"
#include "platform/gdi/tests/TextTestSupport.h"

using namespace kx::text;
using namespace kx::text::testing;

namespace {

// Escapement is in tenths of a degree, counter-clockwise, so 900 makes the text run up the
// surface. Spec fields not set here keep their defaults.
std::shared_ptr<Font> font_of(int AHeight, int AEscapement = 0, std::uint8_t AQuality = 0) {
  FontSpec spec;
  spec.Face = u"Tahoma";
  spec.Height = AHeight;
  spec.Escapement = AEscapement;
  spec.Quality = AQuality;
  return RealizeFont(spec);
}

// AX and AY give the start of the baseline, not the top left of the text, so a caller that wants
// the cell's top at y passes y plus the ascent. The escapement comes from the font, which keeps
// the turned glyphs and the direction they run in agreed.
void draw(kx::gdi::Surface& ASurface, Font& AFont, StringView AText, double AX, double AY, COLORREF AColor = 0,
          const pixman_region32_t* AClip = nullptr) {
  auto shaped = Shape(AFont, AText);
  DrawGlyphs({&ASurface, AClip, false}, AFont, shaped->Glyphs, {AX, AY, AFont.Escapement()}, AColor);
}

} // namespace

TEST(TextRender, InkLiesInTheCellTheMetricsDescribe) {
  for (int height : {-11, -16, -24}) {
    auto font = font_of(height);
    const TextMetrics& m = font->Metrics();
    // The accented capital reaches high and g, y, Q and j go below the baseline, so both vertical
    // bounds are really tested.
    const String text = u"\u00C9gal, Hybrid Qj|";
    int width = Shape(*font, text)->Width;
    // A margin of 10 on each side lets stray ink land on the surface and be found instead of being
    // cut off at its edge.
    auto surface = white_surface(width + 20, m.Height + 20);
    draw(*surface, *font, text, 10, 10 + m.Ascent);
    Ink ink = ink_of(*surface);
    EXPECT_GE(ink.Top, 10) << height;
    EXPECT_LE(ink.Bottom, 10 + m.Height) << height;
    EXPECT_GE(ink.Left, 10) << height;
    EXPECT_LE(ink.Right, 10 + width + 1) << height;
    // The text fills its extent: nothing much short of either end.
    EXPECT_LE(ink.Left, 13) << height;
    EXPECT_GE(ink.Right, 10 + width - 2) << height;
    if (height == -16) save_png(*surface, "text_metrics");
  }
}

TEST(TextRender, AntialiasingFollowsTheQuality) {
  for (std::uint8_t quality : {0, 3, 4}) {
    auto font = font_of(-13, 0, quality);
    auto surface = white_surface(80, 24);
    draw(*surface, *font, u"Wavy sw", 2, 16, RGB(0, 0, 255));
    int solid = 0, partial = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) {
        // A COLORREF keeps red in its low byte while a pixel keeps blue there: RGB(0, 0, 255) is
        // 0xFF0000 as a number but appears as 0x0000FF in the surface.
        std::uint32_t p = surface->Pixel(x, y) & 0xFFFFFF;
        if (p == 0x0000FF) ++solid;
        else if (p != 0xFFFFFF) ++partial;
      }
    EXPECT_GT(solid, 0);
    if (quality == 3) EXPECT_EQ(partial, 0);  // NONANTIALIASED_QUALITY: every pixel is paper or ink
    else EXPECT_GT(partial, solid / 4);
  }
}

TEST(TextRender, TouchedPixelsTakeTheColourWithZeroAlpha) {
  auto font = font_of(-20, 0, 3);
  auto surface = white_surface(40, 30);
  // White again, but with alpha 0xFF this time, so a pixel the text wrote can be told from one it
  // left alone.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) surface->Row(y)[x] = 0xFFFFFFFF;
  draw(*surface, *font, u"I", 10, 22, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(surface->Pixel(0, 0), 0xFFFFFFFFu);
  Ink ink = ink_of(*surface, 0xFFFFFF);
  ASSERT_FALSE(ink.Empty());
  // Quality 3 leaves no blended pixels, so the stem holds the exact colour. Two rows below the top
  // keeps the sample off the letter's edge.
  EXPECT_EQ(surface->Pixel(ink.Left, ink.Top + 2), 0x00123456u);
}

TEST(TextRender, RotatesByTheEscapement) {
  auto upright = font_of(-24);
  const String text = u"Rotated";
  const int width = Shape(*upright, text)->Width;
  auto sheet = white_surface(240, 240);
  struct Turn {
    int Escapement;
    int DirX, DirY;  // where the text runs from its origin
  };
  // Device y grows downwards, hence -1 for the text that runs up at 900.
  for (Turn turn : {Turn{0, 1, 0}, Turn{900, 0, -1}, Turn{1800, -1, 0}, Turn{2700, 0, 1}}) {
    auto font = font_of(-24, turn.Escapement);
    EXPECT_EQ(Shape(*font, text)->Width, width);  // the extent is measured along the baseline
    auto surface = white_surface(240, 240);
    draw(*surface, *font, text, 120, 120);
    draw(*sheet, *font, text, 120, 120, RGB(turn.Escapement / 10, 0, 0));
    Ink ink = ink_of(*surface);
    const bool vertical = turn.DirX == 0;
    EXPECT_NEAR(vertical ? ink.Height() : ink.Width(), width, 3) << turn.Escapement;
    EXPECT_LE(vertical ? ink.Width() : ink.Height(), font->Metrics().Height) << turn.Escapement;
    // Runs away from the origin in its direction; the ascent lies to the baseline's left.
    if (turn.DirX > 0) {
      EXPECT_TRUE(ink.Left >= 119 && ink.Bottom <= 120 + font->Metrics().Descent);
    }
    if (turn.DirX < 0) {
      EXPECT_TRUE(ink.Right <= 121 && ink.Top >= 120 - font->Metrics().Descent);
    }
    if (turn.DirY < 0) {
      // Turned a quarter to the left, the ascent points left and the descent right, so only the
      // descent may pass x = 120.
      EXPECT_TRUE(ink.Bottom <= 121 && ink.Right <= 120 + font->Metrics().Descent);
    }
    if (turn.DirY > 0) {
      EXPECT_TRUE(ink.Top >= 119 && ink.Left >= 120 - font->Metrics().Descent);
    }
  }
  save_png(*sheet, "text_rotations");
}

TEST(TextRender, QuarterTurnsTurnTheGlyphs) {
  // Hinted upright, then turned: the same pixels, give or take the rasterizer's rounding.
  for (std::uint8_t quality : {0, 3}) {
    auto upright = font_of(-18, 0, quality);
    const std::uint32_t glyph = upright->GlyphOf(U'R');
    // Held until the end of each pass, covering both the fetching of the bitmaps and the reading
    // of their coverage.
    std::lock_guard lock(EngineMutex());
    const GlyphBitmap& g0 = upright->Glyphs().Get(glyph);
    const GlyphBitmap& g90 = font_of(-18, 900, quality)->Glyphs().Get(glyph);
    const GlyphBitmap& g180 = font_of(-18, 1800, quality)->Glyphs().Get(glyph);
    ASSERT_EQ(g180.Width, g0.Width);
    ASSERT_EQ(g180.Height, g0.Height);
    ASSERT_EQ(g90.Width, g0.Height);
    ASSERT_EQ(g90.Height, g0.Width);
    const int tolerance = quality == 3 ? 0 : 6;
    for (int y = 0; y < g0.Height; ++y)
      for (int x = 0; x < g0.Width; ++x) {
        int c = g0.Coverage[y * g0.Width + x];
        // Coverage is stored row by row with Width bytes to a row. In a glyph 5 wide and 7 high,
        // pixel (1, 2) is found after a half turn at column 3, row 4, and after the quarter turn
        // below at column 2, row 3.
        EXPECT_NEAR(g180.Coverage[(g0.Height - 1 - y) * g0.Width + (g0.Width - 1 - x)], c, tolerance);
        // A counter-clockwise quarter turn: column x becomes row (width - 1 - x), row y column y.
        EXPECT_NEAR(g90.Coverage[(g0.Width - 1 - x) * g90.Width + y], c, tolerance);
      }
  }
}

TEST(TextRender, StaysInsideTheClip) {
  auto font = font_of(-20);
  auto full = white_surface(200, 40);
  draw(*full, *font, u"Clipped by a region", 4, 28);
  pixman_region32_t clip;
  pixman_region32_init_rect(&clip, 20, 0, 40, 40);
  // The second box starts 8 rows above the baseline, so it cuts through the letters and makes the
  // region more than a single rectangle.
  pixman_region32_union_rect(&clip, &clip, 100, 20, 50, 20);
  auto clipped = white_surface(200, 40);
  draw(*clipped, *font, u"Clipped by a region", 4, 28, 0, &clip);
  int inside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      bool in = pixman_region32_contains_point(&clip, x, y, nullptr);
      if (in) {
        EXPECT_EQ(clipped->Pixel(x, y), full->Pixel(x, y));
        inside += (clipped->Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
      } else {
        EXPECT_EQ(clipped->Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
      }
    }
  // Without this the test would also pass if the clip had kept out all of the text.
  EXPECT_GT(inside, 20);
  save_png(*clipped, "text_clip");
  pixman_region32_fini(&clip);
  // Text partly off the surface draws what lands on it.
  auto small = white_surface(10, 10);
  draw(*small, *font, u"Off the edge", -15, 5);
  draw(*small, *font, u"Off the edge", 5, 40);
  // Nothing is compared for the small surface; getting here without a crash is the check.
  SUCCEED();
}

TEST(TextRender, FillsRectanglesAlongTheBaseline) {
  auto surface = white_surface(60, 60);
  // The box is given relative to the baseline: 0 to 20 along it, 10 above to 2 below. From (30,
  // 30) that covers x 30 to 50 and y 20 to 32, which is 20 * 12 = 240 pixels.
  FillBaselineRect({surface.get(), nullptr, false}, {30, 30, 0}, 0, -10, 20, 2, RGB(255, 0, 0));
  Ink ink = ink_of(*surface);
  EXPECT_EQ(ink.Left, 30);
  EXPECT_EQ(ink.Top, 20);
  EXPECT_EQ(ink.Right, 50);
  EXPECT_EQ(ink.Bottom, 32);
  EXPECT_EQ(ink.Pixels, 240);
  auto turned = white_surface(60, 60);
  // At 900 a point (along, across) lands at (30 + across, 30 - along), giving x 20 to 32 and y 10
  // to 30.
  FillBaselineRect({turned.get(), nullptr, false}, {30, 30, 900}, 0, -10, 20, 2, RGB(255, 0, 0));
  Ink up = ink_of(*turned);
  EXPECT_EQ(up.Left, 20);
  EXPECT_EQ(up.Right, 32);
  EXPECT_EQ(up.Top, 10);
  EXPECT_EQ(up.Bottom, 30);
  auto slanted = white_surface(60, 60);
  FillBaselineRect({slanted.get(), nullptr, false}, {30, 30, 450}, 0, -10, 20, 2, RGB(255, 0, 0));
  // A slanted box keeps its area but gets stepped edges, so the count may be off by 5 percent.
  EXPECT_NEAR(ink_of(*slanted).Pixels, 240, 12);
}
