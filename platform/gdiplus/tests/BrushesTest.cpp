// Brushes: where gradients put their colours, how hatches and textures tile, and what brushes
// refuse.

#include "platform/gdiplus/tests/GdiplusTestSupport.h"

namespace kx::gdiplus::test {
namespace {

// Paints brushes onto a 40 by 40 canvas that starts white, then reads single pixels back to see
// where each colour landed. The fixture's graphics draws on the canvas's DC; each test builds a
// brush, hands it to FillWith and samples the result with At. FillWith deletes the brush, so a
// test must finish setting it up and querying it before that call. Some tests never paint and
// check only statuses or the values that getters return.
class BrushesTest : public Started {
protected:
  BrushesTest() : FCanvas(40, 40, 0x00FFFFFF) { GdipCreateFromHDC(FCanvas.DC(), &FGraphics); }
  // The graphics is deleted while its DC still exists: FCanvas is a member and is destroyed after
  // this body.
  ~BrushesTest() override { GdipDeleteGraphics(FGraphics); }
  std::uint32_t At(int x, int y) const { return Rgb(FCanvas.At(x, y)); }
  // Takes ownership of the brush. The check is an EXPECT, so a failed fill still goes on to delete
  // it.
  void FillWith(GpBrush* ABrush, int x = 0, int y = 0, int w = 40, int h = 40) {
    EXPECT_EQ(GdipFillRectangleI(FGraphics, ABrush, x, y, w, h), Ok);
    GdipDeleteBrush(ABrush);
  }

  Canvas FCanvas;
  GpGraphics* FGraphics = nullptr;
};

struct GradientCase {
  LinearGradientMode Mode;
  int X1, Y1, X2, Y2; // where the first and the second colour show
  int XMid, YMid;     // where they meet half-way
};

TEST_F(BrushesTest, LinearGradientsRunAsTheirModeSays) {
  // On a square the two corners off a diagonal gradient's axis lie half-way along it, so the
  // forward diagonal from (0, 0) to (39, 39) shows the mixture at (39, 0).
  const GradientCase cases[] = {
      {LinearGradientModeHorizontal, 0, 20, 39, 20, 20, 5},
      {LinearGradientModeVertical, 20, 0, 20, 39, 5, 20},
      {LinearGradientModeForwardDiagonal, 0, 0, 39, 39, 39, 0},
      {LinearGradientModeBackwardDiagonal, 39, 0, 0, 39, 0, 0},
  };
  for (const auto& k : cases) {
    GpRect r{0, 0, 40, 40};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRectI(&r, 0xFFFF0000, 0xFF0000FF, k.Mode, WrapModeTile, &brush), Ok);
    FillWith(brush);
    // The tolerance covers the end pixels not lying exactly on the ends: column 39 of 40 is 39/40
    // of the way, which leaves about 6 of the 255 red.
    EXPECT_TRUE(Near(At(k.X1, k.Y1), 0xFF0000, 12)) << k.Mode << std::hex << " " << At(k.X1, k.Y1);
    EXPECT_TRUE(Near(At(k.X2, k.Y2), 0x0000FF, 12)) << k.Mode << std::hex << " " << At(k.X2, k.Y2);
    EXPECT_TRUE(Near(At(k.XMid, k.YMid), 0x800080, 12)) << k.Mode << std::hex << " " << At(k.XMid, k.YMid);
  }
}

TEST_F(BrushesTest, PresetColoursSitAtTheirPositionsAndGradientsTile) {
  GpRect r{0, 0, 20, 10};
  GpLineGradient* brush = nullptr;
  // Both end colours are fully transparent, so any colour seen later must come from the preset
  // blend.
  ASSERT_EQ(GdipCreateLineBrushFromRectI(&r, 0, 0, LinearGradientModeHorizontal, WrapModeTile, &brush), Ok);
  ARGB colors[3] = {0xFF000000, 0xFF00FF00, 0xFF000000};
  REAL positions[3] = {0, 0.5f, 1};
  ASSERT_EQ(GdipSetLinePresetBlend(brush, colors, positions, 3), Ok);
  // Positions have to begin at 0; a list that starts at 0.1 is refused.
  REAL bad[3] = {0.1f, 0.5f, 1};
  EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, bad, 3), InvalidParameter);
  FillWith(brush);
  // The tile is 20 wide, so position 0.5 falls at x = 10 and again at 20 + 10 = 30. Green changes
  // by about 25 a column here, so a sample half a pixel off loses about 13 and stays within 16.
  EXPECT_TRUE(Near(At(10, 5), 0x00FF00, 16)) << std::hex << At(10, 5);
  EXPECT_TRUE(Near(At(30, 5), 0x00FF00, 16)) << std::hex << At(30, 5); // the next tile
  EXPECT_TRUE(Near(At(0, 5), 0x000000, 16)) << std::hex << At(0, 5);
}

TEST_F(BrushesTest, DegenerateOrClampedLineGradientsAreRefused) {
  // The missing height alone is enough for refusal, though a horizontal gradient runs along the
  // width.
  GpRect flat{0, 0, 10, 0};
  GpLineGradient* brush = nullptr;
  EXPECT_EQ(GdipCreateLineBrushFromRectI(&flat, 0, 0, LinearGradientModeHorizontal, WrapModeTile, &brush),
            OutOfMemory);
  GpRect r{0, 0, 10, 10};
  EXPECT_EQ(GdipCreateLineBrushFromRectI(&r, 0, 0, LinearGradientModeHorizontal, WrapModeClamp, &brush),
            InvalidParameter);
  EXPECT_EQ(GdipCreateLineBrushFromRectI(&r, 0, 0, LinearGradientMode(7), WrapModeTile, &brush),
            InvalidParameter);
}

TEST_F(BrushesTest, PathGradientsRunFromTheBoundaryToTheCentreAndStopAtTheBoundary) {
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathEllipse(path, 0, 0, 30, 30);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
  GpPointF centre{};
  GdipGetPathGradientCenterPoint(brush, &centre);
  EXPECT_NEAR(centre.X, 15, 0.01);
  EXPECT_NEAR(centre.Y, 15, 0.01);
  GdipSetPathGradientCenterColor(brush, 0xFFFF0000);
  ARGB surround[2] = {0xFF0000FF, 0xFF0000FF};
  INT count = 2;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, surround, &count), Ok);
  // An ellipse is four Bezier curves, 1 + 4 * 3 = 13 points, so 14 colours are one too many. The
  // refused, all-clear colours must not replace the blue, which the sample at (1, 15) below would
  // reveal.
  INT tooMany = 14;
  ARGB many[14] = {};
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, many, &tooMany), InvalidParameter);
  FillWith(brush);
  EXPECT_TRUE(Near(At(15, 15), 0xFF0000, 16)) << std::hex << At(15, 15);
  // One pixel inside a radius of 15 is already 1/15 of the way to the centre, about 17 of 255 red,
  // hence the wider tolerance.
  EXPECT_TRUE(Near(At(1, 15), 0x0000FF, 40)) << std::hex << At(1, 15);
  EXPECT_EQ(At(35, 35), 0xFFFFFFu); // outside the ellipse nothing is painted
  GdipDeletePath(path);
}

TEST_F(BrushesTest, HatchesAndTexturesTileOnWholePixels) {
  GpHatch* hatch = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleCross, 0xFF000000, 0xFFFFFFFF, &hatch), Ok);
  FillWith(hatch, 0, 0, 16, 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(At(i, 8), 0u) << i; // a horizontal line every 8 rows
    EXPECT_EQ(At(8, i), 0u) << i; // and a vertical one every 8 columns
    // i % 7 + 1 stays within columns 1 to 7, so with row 3 the sample misses both lines.
    EXPECT_EQ(At(i % 7 + 1, 3), 0xFFFFFFu);
  }
  GpBitmap* tile = nullptr;
  GdipCreateBitmapFromScan0(3, 2, 0, PixelFormat32bppARGB, nullptr, &tile);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      GdipBitmapSetPixel(tile, x, y, MakeARGB(255, BYTE(x * 100), BYTE(y * 200), 0));
  GpTexture* texture = nullptr;
  ASSERT_EQ(GdipCreateTexture(tile, WrapModeTile, &texture), Ok);
  // The tiling counts from the canvas origin and not from the filled rectangle: pixel (20, 20)
  // shows tile pixel (2, 0), red 200, where a tile starting at the rectangle would show black.
  FillWith(texture, 20, 20, 10, 10);
  for (int y = 20; y < 30; ++y)
    for (int x = 20; x < 30; ++x)
      EXPECT_EQ(At(x, y), (unsigned(x % 3) * 100 << 16) | (unsigned(y % 2) * 200 << 8)) << x << "," << y;
  GdipDisposeImage(tile);
}

TEST_F(BrushesTest, BrushesCloneAndTellTheirKind) {
  GpSolidFill* solid = nullptr;
  GdipCreateSolidFill(0x12345678, &solid);
  GpBrush* copy = nullptr;
  ASSERT_EQ(GdipCloneBrush(solid, &copy), Ok);
  // Changing the original after cloning shows that the copy holds a colour of its own.
  GdipSetSolidFillColor(solid, 0);
  ARGB color = 0;
  EXPECT_EQ(GdipGetSolidFillColor(static_cast<GpSolidFill*>(copy), &color), Ok);
  EXPECT_EQ(color, 0x12345678u);
  // Starts as a different kind, so a call that left it unwritten would fail the check.
  GpBrushType type = BrushTypeHatchFill;
  GdipGetBrushType(copy, &type);
  EXPECT_EQ(type, BrushTypeSolidColor);
  // A brush of another kind is no solid fill.
  GpHatch* hatch = nullptr;
  GdipCreateHatchBrush(HatchStyleVertical, 0, 0, &hatch);
  EXPECT_EQ(GdipGetSolidFillColor(reinterpret_cast<GpSolidFill*>(static_cast<GpBrush*>(hatch)), &color),
            InvalidParameter);
  GdipDeleteBrush(hatch);
  GdipDeleteBrush(copy);
  GdipDeleteBrush(solid);
}

} // namespace
} // namespace kx::gdiplus::test
