// Regions and masks from pixels, alpha blending with and without the image-blending library, the
// Lanczos-3 resampler, and glyph and image drawing in the six draw modes.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/kxGraphicsImageList.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/gdi/syscolors.h"
#include "testing/ReferenceImage.h"

namespace kx::graphics_test {
namespace {

using BlendingTest = GraphicsTest;

void set_pixels(TBitmap* ABitmap, const std::vector<DWORD>& APixels, bool ATopDown = true) {
  qxWriteBitmapPixels(ABitmap, APixels, ATopDown);
}

std::vector<DWORD> pixels_of(TBitmap* ABitmap, bool ATopDown = true) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, ATopDown);
  return pixels;
}

// Runs a block with the image-blending library taken away, as on a system without it.
template <typename F> void without_alpha_blend(F ABlock) {
  TkxAlphaBlendProc saved = kxAlphaBlendProc;
  kxAlphaBlendProc = nullptr;
  ABlock();
  kxAlphaBlendProc = saved;
}

TEST_F(BlendingTest, ARegionOfColorHoldsThePixelsOfOtherColours) {
  TkxBitmap32 bitmap(4, 2);
  const DWORD red = 0x00FF0000, other = 0x000000FF;
  // Alpha takes no part: a red pixel with alpha is still red.
  set_pixels(&bitmap, {red, 0x80FF0000, red, red, red, red, red, red});
  EXPECT_EQ(kxRegionOfColor(&bitmap, clRed), nullptr);
  set_pixels(&bitmap, {other, red, other, other, red, red, red, other});
  HRGN region = kxRegionOfColor(&bitmap, clRed);
  ASSERT_NE(region, nullptr);
  RECT bounds;
  GetRgnBox(region, &bounds);
  EXPECT_EQ(TRect(bounds), TRect(0, 0, 4, 2));
  for (auto [x, y, inside] : {std::tuple{0, 0, true},
                              {1, 0, false},
                              {2, 0, true},
                              {3, 0, true},
                              {0, 1, false},
                              {2, 1, false},
                              {3, 1, true}})
    EXPECT_EQ(PtInRegion(region, x, y) != FALSE, inside) << x << "," << y;
  DeleteObject(region);
}

TEST_F(BlendingTest, AMaskFromAlphaIsWhiteWhereTheSourceIsTransparent) {
  TkxBitmap32 alpha(3, 1);
  set_pixels(&alpha, {0, 0x80102030, 0xFF000000});
  TBitmap mask;
  mask.SetPixelFormat(pf32bit);
  mask.SetSize(3, 1);
  kxMakeMaskFromAlpha(&alpha, &mask);
  EXPECT_EQ(pixels_of(&mask), (std::vector<DWORD>{0xFFFFFFFF, 0, 0}));
  // Without alpha the transparent colour decides (the bottom-left pixel by default).
  TkxBitmap32 plain(3, 1);
  set_pixels(&plain, {0x00FF00FF, 0x00102030, 0x00FF00FF});
  kxMakeMaskFromAlpha(&plain, &mask);
  EXPECT_EQ(pixels_of(&mask), (std::vector<DWORD>{0xFFFFFFFF, 0, 0xFFFFFFFF}));
}

TEST(PixelBlend, IsPremultipliedOverAtAConstantOpacity) {
  struct Case {
    DWORD Source, Dest;
    BYTE Alpha;
    DWORD Expected;
  };
  const Case cases[] = {
      {0x80402010, 0xFF808080, 255, 0xFF806050}, // c 1, e = 1 - 128 / 255
      {0x80402010, 0xFF808080, 128, 0xFF807068}, // c = 128 / 255: 64.25 of the source's alpha
      {0xFF123456, 0x00000000, 255, 0xFF123456}, //
      {0x00000000, 0x7F654321, 255, 0x7F654321}, // nothing over the destination
      {0xFFFFFFFF, 0xFFFFFFFF, 255, 0xFFFFFFFF}, //
      {0x10FFFFFF, 0xFFFFFFFF, 255, 0xFFFFFFFF}, // not premultiplied: clamped to 255
      {0xFF000000, 0xFFFFFFFF, 0, 0xFFFFFFFF},   //
  };
  for (const Case& c : cases)
    EXPECT_EQ(kx::graphics::detail::blend_pixel(c.Source, c.Dest, c.Alpha), c.Expected)
        << std::hex << c.Source << " over " << c.Dest << " at " << int(c.Alpha);
}

TEST_F(BlendingTest, AlphaBlendingThroughTheLibraryOrItsFallback) {
  TkxBitmap32 source(2, 1), dest(2, 1);
  const std::vector<DWORD> under = {0xFF808080, 0xFF204060};
  set_pixels(&source, {0x80402010, 0x00000000});
  // Empty rectangles draw nothing.
  set_pixels(&dest, under);
  kxAlphaBlendBitmaps(&dest, &source, {0, 0, 0, 1}, {0, 0, 2, 1});
  kxAlphaBlendBitmaps(&dest, &source, {0, 0, 2, 1}, {1, 0, 1, 1});
  EXPECT_EQ(pixels_of(&dest), under);

  // Equal sizes: the smooth flag changes nothing, with or without the library.
  std::vector<DWORD> results;
  for (bool library : {true, false})
    for (bool smooth : {false, true}) {
      set_pixels(&dest, under);
      auto blend = [&] { kxAlphaBlendBitmaps(&dest, &source, {0, 0, 2, 1}, {0, 0, 2, 1}, smooth, 200); };
      if (library)
        blend();
      else
        without_alpha_blend(blend);
      results.push_back(pixels_of(&dest)[0]);
      EXPECT_EQ(pixels_of(&dest)[1], under[1]) << "a transparent pixel leaves the destination";
    }
  const DWORD software = kx::graphics::detail::blend_pixel(0x80402010, under[0], 200);
  EXPECT_EQ(results[2], software);
  EXPECT_EQ(results[3], software);
  for (DWORD r : {results[0], results[1]})
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((r >> shift) & 0xFF), int((software >> shift) & 0xFF), 1)
          << "the library rounds its own way";

  // Smooth stretching resamples: a flat opaque colour stays nearly flat (the filter's weights are
  // not normalised).
  TkxBitmap32 flat(2, 2), wide(6, 4);
  set_pixels(&flat, std::vector<DWORD>(4, 0xFF3060C0));
  kxAlphaBlendBitmaps(&wide, &flat, wide.GetClientRect(), flat.GetClientRect(), true);
  for (DWORD p : pixels_of(&wide))
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int((p >> shift) & 0xFF), int((0xFF3060C0u >> shift) & 0xFF), 4) << std::hex << p;
}

// One channel value per pixel, repeated in blue, green, red and alpha.
std::vector<DWORD> grey_pixels(const std::vector<int>& AValues) {
  std::vector<DWORD> pixels;
  for (int v : AValues) pixels.push_back(DWORD(v) * 0x01010101u);
  return pixels;
}

TEST_F(BlendingTest, LanczosResamplingMatchesItsGoldenValues) {
  // Values from an independent reference of the filter (single precision, weights in 256ths,
  // mirrored edges, unnormalised sums).
  struct Case {
    std::vector<int> Source;
    std::vector<int> Expected;
  };
  const Case cases[] = {
      {{0, 100, 200}, {0, 29, 100, 160, 200}},                   // doubling: scale (5 - 1) / (3 - 1)
      {{10, 200, 30, 90, 255, 0, 128, 64}, {101, 107, 119, 68}}, // halving
      {{77}, {77, 76, 76}},                                      // from one pixel: scale 3 / 1
      {{5, 50, 100, 150, 200, 250, 30, 60, 90, 120}, {108}},     // to one pixel: radius past both ends
      {{12, 34, 56, 78}, {12, 34, 56, 78}},                      // the same size
  };
  for (const Case& c : cases) {
    const int n = int(c.Source.size()), m = int(c.Expected.size());
    // Along a row, and along a column (rows counted from the bottom, as the filter reads them).
    TBitmap row, rowOut, column, columnOut;
    kxSetupBitmap(&row, n, 1, pf32bit);
    kxSetupBitmap(&rowOut, m, 1, pf32bit);
    kxSetupBitmap(&column, 1, n, pf32bit);
    kxSetupBitmap(&columnOut, 1, m, pf32bit);
    set_pixels(&row, grey_pixels(c.Source));
    set_pixels(&column, grey_pixels(c.Source), false);
    kxResampleBitmap(&row, &rowOut, true);
    kxResampleBitmap(&column, &columnOut, true);
    EXPECT_EQ(pixels_of(&rowOut), grey_pixels(c.Expected)) << n << " to " << m;
    EXPECT_EQ(pixels_of(&columnOut, false), grey_pixels(c.Expected)) << n << " to " << m << " down a column";
  }
  // Empty bitmaps are skipped; without the Lanczos request the halftone stretch fills the size.
  TBitmap empty, some;
  kxSetupBitmap(&some, 2, 2, pf32bit);
  set_pixels(&some, std::vector<DWORD>(4, 0x00102030));
  kxResampleBitmap(&empty, &some, true);
  kxResampleBitmap(&some, &empty, true);
  EXPECT_EQ(pixels_of(&some)[0], 0x00102030u);
  TBitmap big;
  kxSetupBitmap(&big, 4, 4, pf32bit);
  kxResampleBitmap(&some, &big);
  EXPECT_EQ(pixels_of(&big)[5] & 0xFFFFFF, 0x102030u);
}

TEST_F(BlendingTest, AHatchIsBlendedOverTheDC) {
  CanvasBitmap b(4, 2, clBlack);
  kxDrawHatchOverDC(b.Canvas->GetHandle(), {1, 0, 3, 2}, clWhite, clRed, 1, 255, 255);
  // x counts from the rectangle's left, y from its bottom row.
  EXPECT_EQ(b.Art({{0, '.'}, {0xFFFFFF, 'w'}, {0x0000FF, 'r'}}), ".rw.\n.wr.\n");
}

// --- glyph and image drawing --------------------------------------------------------------------

constexpr int kCell = 24;

// A 24-bit glyph: a red square framed in black on fuchsia, which is its transparent colour.
std::unique_ptr<TBitmap> make_glyph() {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(16, 16);
  TCanvas* c = glyph->GetCanvas();
  c->GetBrush()->SetColor(clFuchsia);
  c->FillRect({0, 0, 16, 16});
  c->GetBrush()->SetColor(clBlack);
  c->FillRect({2, 2, 14, 14});
  c->GetBrush()->SetColor(TColor(RGB(230, 60, 40)));
  c->FillRect({4, 4, 12, 12});
  c->GetBrush()->SetColor(TColor(RGB(250, 220, 80)));
  c->FillRect({6, 6, 9, 9});
  return glyph;
}

// A 32-bit premultiplied image: a blue disc fading out at its rim.
std::unique_ptr<TBitmap> make_alpha_image() {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(16, 16);
  std::vector<DWORD> pixels(256, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(x - 7.5, y - 7.5);
      const int a = d < 5 ? 255 : d < 7.5 ? int(255 * (7.5 - d) / 2.5) : 0;
      const int blue = 220 * a / 255, green = (x * 12) * a / 255;
      pixels[std::size_t(y) * 16 + x] = DWORD(a) << 24 | DWORD(green) << 8 | DWORD(blue);
    }
  set_pixels(image.get(), pixels);
  return image;
}

TEST_F(BlendingTest, GlyphsAndImagesInTheSixDrawModes) {
  const TkxImageDrawMode modes[] = {idmNormal, idmDisabled, idmFaded, idmGrayScale, idmDingy, idmShadowed};
  auto glyph = make_glyph();
  auto* images = NewObject<TkxImageList>(nullptr);
  auto image = make_alpha_image();
  images->Add(image.get(), nullptr);
  images->AddMasked(glyph.get(), clFuchsia);
  CanvasBitmap sheet(6 * kCell, 3 * kCell, clBtnFace);
  HDC dc = sheet.Canvas->GetHandle();
  for (int column = 0; column < 6; ++column) {
    // Row 0: the glyph; row 1: the list's alpha image; row 2: the list's masked image on a brush.
    for (int row = 0; row < 3; ++row) {
      const TRect cell = Bounds(column * kCell, row * kCell, kCell, kCell);
      const TRect glyphRect = Bounds(cell.Left + 4, cell.Top + 4, 16, 16);
      if (row == 0)
        kxDrawGlyphOrImage(dc, glyphRect, cell, glyph.get(), nullptr, -1, modes[column]);
      else if (row == 1)
        kxDrawGlyphOrImage(dc, glyphRect, cell, nullptr, images, 0, modes[column]);
      else
        kxDrawGlyphOrImage(dc, glyphRect, cell, nullptr, images, 1, modes[column], false,
                           GetSysColorBrush(COLOR_WINDOW));
    }
  }
  kx::testing::ExpectMatchesReference(*Enlarged(*sheet.Picture(), 4), "foundation_glyph_draw_modes");
  images->Free();
}

TEST_F(BlendingTest, ADisabledAlphaImageIsGreyedAtOpacity151) {
  auto* images = NewObject<TkxImageList>(nullptr);
  images->SetSize(1, 1);
  TBitmap pixel;
  kxSetupBitmap(&pixel, 1, 1, pf32bit);
  set_pixels(&pixel, {0xFF64C832});
  images->Add(&pixel, nullptr);
  CanvasBitmap b(1, 1, clBlack);
  kxDrawGlyphOrImage(b.Canvas->GetHandle(), {0, 0, 1, 1}, {0, 0, 1, 1}, nullptr, images, 0, idmDisabled);
  // btmDisable's grey of (100, 200, 50) is 161, blended over black at 151 / 255.
  const DWORD expected = kx::graphics::detail::blend_pixel(0xFFA1A1A1, 0, 151);
  std::vector<DWORD> pixels;
  b.Pixels(pixels);
  for (int shift = 0; shift < 24; shift += 8)
    EXPECT_NEAR(int((pixels[0] >> shift) & 0xFF), int((expected >> shift) & 0xFF), 1);
  EXPECT_NEAR(int(pixels[0] & 0xFF), 95, 1);
  images->Free();
}

TEST_F(BlendingTest, NothingToDrawLeavesTheDCUntouched) {
  auto* images = NewObject<TkxImageList>(nullptr);
  CanvasBitmap b(20, 20, clTeal);
  std::vector<DWORD> before, after;
  b.Pixels(before);
  TBitmap emptyGlyph;
  kxDrawGlyphOrImage(b.Canvas->GetHandle(), {2, 2, 18, 18}, {0, 0, 20, 20}, &emptyGlyph, images, 0, idmNormal,
                     false, GetSysColorBrush(COLOR_WINDOW));
  kxDrawGlyphOrImage(b.Canvas->GetHandle(), {2, 2, 18, 18}, {0, 0, 20, 20}, nullptr, nullptr, 0, idmShadowed);
  b.Pixels(after);
  EXPECT_EQ(after, before);
  images->Free();
}

TEST_F(BlendingTest, ACustomImageProcTakesOverTheDrawing) {
  static int calls = 0;
  kxCustomDrawImageProc = [](TkxCanvas* ACanvas, TCustomImageList*, int, TkxImageDrawMode,
                             const TRect& AGlyphRect, TBitmap*) {
    ++calls;
    ACanvas->FillRect(AGlyphRect, clRed);
    return true;
  };
  auto glyph = make_glyph();
  CanvasBitmap b(8, 8, clWhite);
  kxDrawGlyphOrImage(b.Canvas->GetHandle(), {4, 4, 6, 6}, {2, 2, 8, 8}, glyph.get(), nullptr, -1, idmNormal);
  kxCustomDrawImageProc = nullptr;
  EXPECT_EQ(calls, 1);
  int count = 0;
  EXPECT_EQ(b.InkOf(0x0000FF, &count), TRect(4, 4, 6, 6)) << "the glyph rectangle, inside the background";
  EXPECT_EQ(count, 4);
}

// The bar controls' hook draws a cached glyph itself through the same routine: the drawing it is
// called from keeps its own background.
TEST_F(BlendingTest, AnImageProcThatDrawsAGlyphItselfKeepsTheOuterDrawing) {
  static TBitmap* inner = nullptr;
  auto glyph = make_glyph();
  inner = glyph.get();
  CanvasBitmap plain(24, 24, clWhite), hooked(24, 24, clWhite);
  for (CanvasBitmap* b : {&plain, &hooked}) b->Canvas->FillRect({0, 0, 24, 12}, clNavy);
  kxDrawGlyphOrImage(plain.Canvas->GetHandle(), {6, 6, 22, 22}, {2, 2, 24, 24}, glyph.get(), nullptr, -1,
                     idmNormal);
  kxCustomDrawImageProc = [](TkxCanvas* ACanvas, TCustomImageList*, int, TkxImageDrawMode,
                             const TRect& AGlyphRect, TBitmap*) {
    const TkxDrawImageProc saved = kxCustomDrawImageProc;
    kxCustomDrawImageProc = nullptr;
    kxDrawGlyphOrImage(ACanvas->GetHandle(), AGlyphRect, AGlyphRect, inner, nullptr, -1, idmNormal);
    kxCustomDrawImageProc = saved;
    return true;
  };
  kxDrawGlyphOrImage(hooked.Canvas->GetHandle(), {6, 6, 22, 22}, {2, 2, 24, 24}, glyph.get(), nullptr, -1,
                     idmNormal);
  kxCustomDrawImageProc = nullptr;
  std::vector<DWORD> expected, drawn;
  plain.Pixels(expected);
  hooked.Pixels(drawn);
  EXPECT_EQ(drawn, expected);
}

} // namespace
} // namespace kx::graphics_test
