// The image-blending functions (AlphaBlend, GradientFill) and the masked and transparent blits.

#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

// Divides a product of two bytes by 255, rounded to the nearest integer, to give expected channel
// values for tests of blending, gradients, and colour-keyed, masked and parallelogram copies. The
// tests draw on small canvases and compare chosen pixels as 32-bit values with alpha in the top
// byte. Expected results are written out as constants or computed with this helper, and refused
// calls are recognised by their FALSE result. For 255 * 64 the helper gives 64.
std::uint32_t Div255(std::uint32_t x) { return (x + 0x80 + ((x + 0x80) >> 8)) >> 8; }

} // namespace

TEST(AlphaBlend, ConstantAlphaMixesEveryChannel) {
  // The destination starts with alpha 0, so the result shows that alpha is mixed like the colours:
  // 255 * 64 / 255 gives 64 in both alpha and red, while blue keeps 191. The pixel becomes
  // 0x404000BF.
  Canvas src(1, 1, 0xFFFF0000), dst(1, 1, 0x000000FF);
  EXPECT_TRUE(AlphaBlend(dst.DC(), 0, 0, 1, 1, src.DC(), 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 64, 0}));
  std::uint32_t expectedRed = Div255(255 * 64), expectedBlue = Div255(255 * 191), expectedAlpha = Div255(255 * 64);
  EXPECT_EQ(dst.At(0, 0), (expectedAlpha << 24) | (expectedRed << 16) | expectedBlue);
}

TEST(AlphaBlend, PerPixelAlphaIsPremultipliedOver) {
  struct Case {
    std::uint32_t Src;
    BYTE Constant;
    std::uint32_t Expected;
  };
  const std::uint32_t dst = 0xFF0000FF; // opaque blue
  const Case cases[] = {
      {0x00000000, 255, 0xFF0000FF},                                       // transparent: unchanged
      {0xFFFF0000, 255, 0xFFFF0000},                                       // opaque: replaces
      {0x80800000, 255, 0xFF80007F},                                       // half red over blue
      {0xFFFF0000, 128, (0xFFu << 24) | (0x80u << 16) | Div255(255 * 127)}, // constant on top of it
  };
  for (const auto& k : cases) {
    // In the half-red case the inverse alpha is 255 - 128 = 127, so blue becomes 127 (0x7F) and
    // alpha 128 + 127 = 255. A constant of 128 first scales opaque red to the same half red, hence
    // the same result.
    Canvas s(3, 2, k.Src), d(3, 2, dst);
    // The blend starts at x = 1, so column 0 must keep the destination colour.
    EXPECT_TRUE(AlphaBlend(d.DC(), 1, 0, 2, 2, s.DC(), 0, 0, 2, 2, BLENDFUNCTION{AC_SRC_OVER, 0, k.Constant, AC_SRC_ALPHA}));
    EXPECT_EQ(d.At(1, 1), k.Expected) << std::hex << k.Src;
    EXPECT_EQ(d.At(0, 0), dst);
  }
}

TEST(AlphaBlend, StretchesAndRejectsBadRectangles) {
  Canvas src(2, 1), dst(4, 1, 0xFF000000);
  src.At(0, 0) = 0xFFFF0000;
  src.At(1, 0) = 0xFF00FF00;
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Two source pixels spread over four: destination 1 has its centre in source pixel 0,
  // destination 2 in source pixel 1.
  EXPECT_TRUE(AlphaBlend(dst.DC(), 0, 0, 4, 1, src.DC(), 0, 0, 2, 1, bf));
  EXPECT_EQ(dst.At(1, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.At(2, 0), 0xFF00FF00u);
  EXPECT_FALSE(AlphaBlend(dst.DC(), 0, 0, 4, 1, src.DC(), 1, 0, 2, 1, bf)); // outside the source
  EXPECT_FALSE(AlphaBlend(dst.DC(), 0, 0, -1, 1, src.DC(), 0, 0, 1, 1, bf));
  // A blend operation of 1 is not AC_SRC_OVER, which is 0, and is refused.
  EXPECT_FALSE(AlphaBlend(dst.DC(), 0, 0, 1, 1, src.DC(), 0, 0, 1, 1, BLENDFUNCTION{1, 0, 255, 0}));
  EXPECT_TRUE(AlphaBlend(dst.DC(), 0, 0, 0, 0, src.DC(), 0, 0, 0, 0, bf)); // empty: nothing to do
}

TEST(AlphaBlend, HonoursTheDestinationClip) {
  Canvas src(2, 1, 0xFFFFFFFF), dst(2, 1, 0);
  // Column 1 is cut out of the clip, so only column 0 may turn white.
  ExcludeClipRect(dst.DC(), 1, 0, 2, 1);
  AlphaBlend(dst.DC(), 0, 0, 2, 1, src.DC(), 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
  EXPECT_EQ(dst.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(dst.At(1, 0), 0u);
}

TEST(GradientFill, RectanglesRunFromTheFirstColourToTheLast) {
  // Vertex channels are 16 bits wide and the pixel takes the high byte. At x = 2 of 4, red and
  // alpha are 0xFF00 / 2 = 0x7F80, which gives 0x7F. Horizontal steps are taken at the pixel's
  // left edge, so x = 0 shows the first colour exactly.
  TRIVERTEX v[2] = {{0, 0, 0x0000, 0, 0xFF00, 0}, {4, 2, 0xFF00, 0, 0x0000, 0xFF00}};
  GRADIENT_RECT r{0, 1};
  struct Case {
    ULONG Mode;
    int X, Y;
    std::uint32_t Expected;
  };
  const Case cases[] = {
      {GRADIENT_FILL_RECT_H, 0, 1, 0x000000FF}, {GRADIENT_FILL_RECT_H, 2, 0, 0x7F7F007F},
      {GRADIENT_FILL_RECT_H, 3, 1, 0xBFBF003F}, {GRADIENT_FILL_RECT_V, 3, 0, 0x000000FF},
      {GRADIENT_FILL_RECT_V, 0, 1, 0x7F7F007F},
  };
  for (const auto& k : cases) {
    Canvas c(5, 3);
    EXPECT_TRUE(GradientFill(c.DC(), v, 2, &r, 1, k.Mode));
    EXPECT_EQ(c.At(k.X, k.Y), k.Expected) << k.Mode << " " << k.X << "," << k.Y;
    EXPECT_EQ(c.At(4, 0), 0x00FFFFFFu); // right edge excluded
    EXPECT_EQ(c.At(0, 2), 0x00FFFFFFu);
  }
  // Index 5 lies beyond the two vertices passed, so the call must fail.
  GRADIENT_RECT bad{0, 5};
  Canvas c(1, 1);
  EXPECT_FALSE(GradientFill(c.DC(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
  EXPECT_FALSE(GradientFill(c.DC(), v, 2, &r, 1, 7));
}

TEST(GradientFill, TrianglesInterpolateBetweenTheirCorners) {
  TRIVERTEX v[3] = {{0, 0, 0xFF00, 0, 0, 0}, {8, 0, 0, 0xFF00, 0, 0}, {0, 8, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE t{0, 1, 2};
  Canvas c(8, 8);
  EXPECT_TRUE(GradientFill(c.DC(), v, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
  // Colours at pixel centres: (0.5, 0.5) is 7/8 red, 1/16 green and blue.
  EXPECT_EQ(c.At(0, 0), 0x00DF0F0Fu);
  // The centre (3.5, 0.5) weighs red 1/2, green 7/16 and blue 1/16, giving 0x7F, 0x6F and 0x0F.
  EXPECT_EQ(c.At(3, 0), 0x007F6F0Fu);
  EXPECT_EQ(c.At(7, 7), 0x00FFFFFFu); // outside the triangle
}

TEST(TransparentBlt, SkipsTheTransparentColour) {
  Canvas src(2, 1), dst(4, 1, 0);
  src.At(0, 0) = Px(RGB(255, 0, 255));
  src.At(1, 0) = Px(RGB(0, 255, 0));
  // The key colour fills source pixel 0, which covers destination pixels 0 and 1 after doubling;
  // both keep their old value.
  EXPECT_TRUE(TransparentBlt(dst.DC(), 0, 0, 4, 1, src.DC(), 0, 0, 2, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dst.At(0, 0), 0u);
  EXPECT_EQ(dst.At(1, 0), 0u);
  EXPECT_EQ(dst.At(2, 0), Px(RGB(0, 255, 0)));
  EXPECT_FALSE(TransparentBlt(dst.DC(), 0, 0, 4, 1, src.DC(), 0, 0, 3, 1, 0)); // outside the source
}

TEST(MaskBlt, ForegroundWhereTheMaskIsSet) {
  Canvas src(2, 1, 0x00FF0000), dst(2, 1, 0x000000FF);
  // The leftmost pixel is the highest bit, so 0x80 sets the mask for column 0 only. The second
  // byte pads the row to a word.
  const BYTE bits[] = {0x80, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, bits);
  EXPECT_TRUE(MaskBlt(dst.DC(), 0, 0, 2, 1, src.DC(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(dst.At(0, 0), 0x00FF0000u); // mask 1: source copied
  EXPECT_EQ(dst.At(1, 0), 0x000000FFu); // mask 0: destination kept
  DeleteObject(mask);
}

TEST(PlgBlt, MapsOntoAParallelogram) {
  Canvas src(2, 2), dst(4, 4, 0);
  src.At(0, 0) = 1;
  src.At(1, 0) = 2;
  src.At(0, 1) = 3;
  // The points are where the source's upper-left, upper-right and lower-left corners land. Putting
  // the upper-left at x = 2 and the upper-right at x = 0 reverses the columns.
  src.At(1, 1) = 4;
  // Mirrored left to right.
  const POINT p[3] = {{2, 0}, {0, 0}, {2, 2}};
  EXPECT_TRUE(PlgBlt(dst.DC(), p, src.DC(), 0, 0, 2, 2, nullptr, 0, 0));
  EXPECT_EQ(dst.At(1, 0), 1u);
  EXPECT_EQ(dst.At(0, 0), 2u);
  EXPECT_EQ(dst.At(0, 1), 4u);
}
