// Graphics over DCs: drawing lands in the DC's pixels where its origins place it and its clip
// allows; the library's own clip, visibility tests and pixel rules of unsmoothed shapes.

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdiplus/tests/GdiplusTestSupport.h"

namespace kx::gdiplus::test {
namespace {

// What an untouched canvas pixel holds. Its top byte is 0, so opaque white drawn by the library,
// 0xFFFFFFFF, does not pass for it.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kInk = 0xFF0000FF; // opaque blue, as the library writes it

class GraphicsTest : public Started {
protected:
  // The fixture keeps the graphics and deletes it, so a test must not delete it as well.
  GpGraphics* Graphics(Canvas& ACanvas) {
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipCreateFromHDC(ACanvas.DC(), &g), Ok);
    FGraphics.push_back(g);
    return g;
  }
  void Fill(GpGraphics* g, int x, int y, int w, int h) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(kInk, &brush);
    EXPECT_EQ(GdipFillRectangleI(g, brush, x, y, w, h), Ok);
    GdipDeleteBrush(brush);
  }
  // Runs before the base class's destructor, so each graphics is deleted while the library is
  // still started.
  ~GraphicsTest() override {
    for (GpGraphics* g : FGraphics) GdipDeleteGraphics(g);
  }

private:
  std::vector<GpGraphics*> FGraphics;
};

TEST_F(GraphicsTest, UnsmoothedRectanglesCoverExactlyTheirPixels) {
  Canvas c(8, 6);
  // The left and top edges are inside, the right and bottom ones outside: columns 2 to 4 of rows 1
  // and 2.
  Fill(Graphics(c), 2, 1, 3, 2);
  EXPECT_EQ(c.Picture(kInk, kWhite),
            Rows({"........", "..###...", "..###...", "........", "........", "........"}));
}

TEST_F(GraphicsTest, DrawingFollowsTheWindowAndViewportOrigins) {
  Canvas c(8, 6);
  SetWindowOrgEx(c.DC(), 10, 10, nullptr);
  SetViewportOrgEx(c.DC(), 1, 0, nullptr);
  // A device position is the logical one minus the window origin plus the viewport origin: x is 12
  // - 10 + 1 = 3 and y is 11 - 10 + 0 = 1.
  Fill(Graphics(c), 12, 11, 2, 2);
  EXPECT_EQ(c.Picture(kInk, kWhite),
            Rows({"........", "...##...", "...##...", "........", "........", "........"}));
}

TEST_F(GraphicsTest, TheDCsClipRegionLimitsDrawing) {
  Canvas c(8, 4);
  // The right and bottom bounds are exclusive, so of the 8 x 4 fill only columns 2 to 4 of rows 0
  // and 1 remain.
  IntersectClipRect(c.DC(), 2, 0, 5, 2);
  Fill(Graphics(c), 0, 0, 8, 4);
  EXPECT_EQ(c.Picture(kInk, kWhite), Rows({"..###...", "..###...", "........", "........"}));
}

TEST_F(GraphicsTest, BottomUpBitmapsAreDrawnRightWayUp) {
  BITMAPINFO bi{};
  // A positive height stores the rows bottom up. Four pixels of 4 bytes need no row padding, so
  // pixel (x, y) is at index (3 - y) * 4 + x.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(kInk, &brush);
  GdipFillRectangleI(g, brush, 1, 0, 2, 1);
  GpBitmap* image = nullptr;
  GdipCreateBitmapFromScan0(1, 2, 0, PixelFormat32bppARGB, nullptr, &image);
  GdipBitmapSetPixel(image, 0, 0, 0xFF102030);
  GdipBitmapSetPixel(image, 0, 1, 0xFF405060);
  // The image's two rows land at y 2 and 3, which are rows 1 and 0 in memory.
  GdipDrawImageRectI(g, image, 3, 2, 1, 2);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // The top row is the last in memory.
  EXPECT_EQ(pixels[3 * 4 + 1], kInk);
  EXPECT_EQ(pixels[3 * 4 + 2], kInk);
  EXPECT_EQ(pixels[0 * 4 + 1], 0u);
  // Images are copied row for row, not blended with their neighbours.
  EXPECT_EQ(pixels[1 * 4 + 3], 0xFF102030u);
  EXPECT_EQ(pixels[0 * 4 + 3], 0xFF405060u);
  GdipDisposeImage(image);
  GdipDeleteBrush(brush);
  GdipDeleteGraphics(g);
  // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST_F(GraphicsTest, AWindowsDCDrawsAtItsPlaceOnTheSurfaceAndWithinItsVisibleRegion) {
  auto surface = std::make_shared<gdi::Surface>(12, 4);
  pixman_region32_t visible;
  pixman_region32_init_rect(&visible, 4, 0, 6, 4);
  HDC dc = gdi::CreateSurfaceDC(surface, {3, 1}, &visible, nullptr);
  pixman_region32_fini(&visible);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(kInk, &brush);
  // The origin (3, 1) moves the fill to columns 3 and up of rows 1 and 2, and the visible region
  // cuts it to columns 4 to 9. The region is in surface coordinates: taken relative to the origin
  // it would ink columns 7 to 11.
  GdipFillRectangleI(g, brush, 0, 0, 12, 2);
  std::string rows;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 12; ++x) rows += surface->Pixel(x, y) == kInk ? '#' : '.';
    rows += '\n';
  }
  EXPECT_EQ(rows, Rows({"............", "....######..", "....######..", "............"}));
  GdipDeleteBrush(brush);
  GdipDeleteGraphics(g);
  gdi::DeleteSurfaceDC(dc);
}

struct ClipCase {
  CombineMode Mode;
  const char* Row; // the first row after filling everything
};

TEST_F(GraphicsTest, ClipRectanglesCombineByMode) {
  const ClipCase cases[] = {
      {CombineModeReplace, "....####"}, {CombineModeIntersect, "....##.."},
      {CombineModeUnion, "..######"},   {CombineModeXor, "..##..##"},
      {CombineModeExclude, "..##...."}, {CombineModeComplement, "......##"},
  };
  for (const auto& k : cases) {
    Canvas c(8, 1);
    GpGraphics* g = Graphics(c);
    // The first rectangle is columns 2 to 5, the second 4 to 7. Exclude keeps the first without
    // the second, 2 and 3; complement keeps the second without the first, 6 and 7.
    GdipSetClipRectI(g, 2, 0, 4, 1, CombineModeReplace);
    EXPECT_EQ(GdipSetClipRectI(g, 4, 0, 4, 1, k.Mode), Ok);
    Fill(g, 0, 0, 8, 1);
    EXPECT_EQ(c.Picture(kInk, kWhite), Rows({k.Row})) << k.Mode;
  }
}

TEST_F(GraphicsTest, ClipRegionsFromPathsExcludeWhatTheyCover) {
  Canvas c(8, 2);
  GpGraphics* g = Graphics(c);
  GpRect all{0, 0, 8, 2};
  GpRegion* region = nullptr;
  GdipCreateRegionRectI(&all, &region);
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathRectangleI(path, 3, 0, 2, 2);
  // The path covers columns 3 and 4 in both rows, which leaves a hole in a region that was the
  // whole canvas.
  EXPECT_EQ(GdipCombineRegionPath(region, path, CombineModeExclude), Ok);
  EXPECT_EQ(GdipSetClipRegion(g, region, CombineModeReplace), Ok);
  Fill(g, 0, 0, 8, 2);
  EXPECT_EQ(c.Picture(kInk, kWhite), Rows({"###..###", "###..###"}));
  GpRegion* clip = nullptr;
  GdipCreateRegion(&clip);
  EXPECT_EQ(GdipGetClip(g, clip), Ok);
  // Starts as the opposite of the first answer expected, so a call that writes nothing is noticed.
  BOOL visible = TRUE;
  GdipIsVisibleRegionPointI(clip, 3, 1, nullptr, &visible);
  EXPECT_FALSE(visible);
  GdipIsVisibleRegionPointI(clip, 6, 1, nullptr, &visible);
  EXPECT_TRUE(visible);
  GdipDeleteRegion(clip);
  GdipDeletePath(path);
  GdipDeleteRegion(region);
}

TEST_F(GraphicsTest, VisibilityTestsSeeTheDCsClipAndTheirOwn) {
  Canvas c(20, 20);
  IntersectClipRect(c.DC(), 0, 0, 10, 10);
  GpGraphics* g = Graphics(c);
  BOOL visible = FALSE;
  GdipIsVisibleRectI(g, 5, 5, 2, 2, &visible);
  EXPECT_TRUE(visible);
  GdipIsVisibleRectI(g, 12, 12, 4, 4, &visible);
  EXPECT_FALSE(visible);
  // The rectangle tested next is inside the DC's 10 x 10 clip but outside this one of 4 x 4; it
  // must meet both to be visible.
  GdipSetClipRectI(g, 0, 0, 4, 4, CombineModeReplace);
  GdipIsVisibleRectI(g, 5, 5, 2, 2, &visible);
  EXPECT_FALSE(visible);
  // Only the graphics' own clip is dropped. Pixel (9, 9) is the last one the DC's clip lets
  // through.
  GdipResetClip(g);
  GdipIsVisiblePointI(g, 9, 9, &visible);
  EXPECT_TRUE(visible);
}

TEST_F(GraphicsTest, ClearFillsTheClipWithTheColourAsItIs) {
  Canvas c(4, 1);
  GpGraphics* g = Graphics(c);
  GdipSetClipRectI(g, 1, 0, 2, 1, CombineModeReplace);
  EXPECT_EQ(GdipGraphicsClear(g, 0x80402010), Ok);
  // Premultiplied, as the DC's 32-bit pixels blend.
  EXPECT_EQ(c.At(0, 0), kWhite);
  // Each channel is scaled by 0x80 / 255: 0x40 becomes 0x20, 0x20 becomes 0x10 and 0x10 becomes
  // 0x08. Blending over the white canvas would have left far lighter colours.
  EXPECT_TRUE(Near(c.At(1, 0), 0x80201008, 1)) << std::hex << c.At(1, 0);
  EXPECT_EQ(c.At(1, 0) >> 24, 0x80u);
}

TEST_F(GraphicsTest, APieSweepsClockwiseFromItsStartAngle) {
  Canvas c(20, 20);
  GpGraphics* g = Graphics(c);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(kInk, &brush);
  // -90 from 0: the upper right quarter, as a counter-clockwise quarter from the x axis.
  EXPECT_EQ(GdipFillPieI(g, brush, 0, 0, 20, 20, 0, -90), Ok);
  // One sample in each quarter around the centre (10, 10), all well within the radius, so the
  // white ones show where the sweep ends and not where the ellipse does.
  EXPECT_EQ(c.At(14, 5), kInk);
  EXPECT_EQ(c.At(5, 5), kWhite);
  EXPECT_EQ(c.At(14, 14), kWhite);
  EXPECT_EQ(c.At(5, 14), kWhite);
  GdipDeleteBrush(brush);
}

TEST_F(GraphicsTest, APolygonThatCrossesItselfIsFilledByItsFillMode) {
  // A five-pointed star: its middle is surrounded twice.
  const GpPoint star[5] = {{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    Canvas c(21, 21);
    GpGraphics* g = Graphics(c);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(kInk, &brush);
    EXPECT_EQ(GdipFillPolygonI(g, brush, star, 5, mode), Ok);
    EXPECT_EQ(c.At(10, 3), kInk) << mode;    // a point
    EXPECT_EQ(c.At(10, 20), kWhite) << mode; // between two points
    // Two turns around the middle are an even count, which the alternate mode leaves empty, and a
    // count other than zero, which the winding mode fills.
    EXPECT_EQ(c.At(10, 10), mode == FillModeWinding ? kInk : kWhite) << mode;
    GdipDeleteBrush(brush);
  }
}

TEST_F(GraphicsTest, LinesAndCurvesPassThroughTheirPoints) {
  Canvas c(21, 12);
  GpGraphics* g = Graphics(c);
  GpPen* pen = nullptr;
  GdipCreatePen1(kInk, 1, UnitPixel, &pen);
  const GpPoint lines[3] = {{0, 0}, {20, 0}, {20, 4}};
  EXPECT_EQ(GdipDrawLinesI(g, pen, lines, 3), Ok);
  // The samples lie on both segments, along row 0 and down column 20. Row 1 stays white because
  // the pen is one pixel wide.
  EXPECT_EQ(c.At(0, 0), kInk);
  EXPECT_EQ(c.At(10, 0), kInk);
  EXPECT_EQ(c.At(20, 2), kInk);
  EXPECT_EQ(c.At(10, 1), kWhite);
  // A cardinal spline bends through its middle point, above the chord of its ends.
  const GpPoint curve[3] = {{0, 11}, {10, 6}, {20, 11}};
  EXPECT_EQ(GdipDrawCurve2I(g, pen, curve, 3, 0.5f), Ok);
  // At its middle point the spline runs parallel to the chord of its ends, so it peaks there: row
  // 6 is inked, row 5 above it is not.
  EXPECT_EQ(c.At(10, 6), kInk);
  EXPECT_EQ(c.At(10, 11), kWhite);
  EXPECT_EQ(c.At(10, 5), kWhite);
  GdipDeletePen(pen);
}

TEST_F(GraphicsTest, DashStylesRepeatInPenWidths) {
  struct DashCase {
    DashStyle Style;
    const char* Row;
  };
  // A dash is 3 widths long, a dot 1 and a gap 1. With a pen of width 1 these are pixels, so
  // dash-dot repeats every 3 + 1 + 1 + 1 = 6.
  const DashCase cases[] = {
      {DashStyleSolid, "################"},
      {DashStyleDot, "#.#.#.#.#.#.#.#."},
      {DashStyleDash, "###.###.###.###."},
      {DashStyleDashDot, "###.#.###.#.###."},
  };
  for (const auto& k : cases) {
    Canvas c(16, 1);
    GpGraphics* g = Graphics(c);
    GpPen* pen = nullptr;
    GdipCreatePen1(kInk, 1, UnitPixel, &pen);
    GdipSetPenDashStyle(pen, k.Style);
    // Pixel centres lie on whole coordinates: the line runs from the left edge of pixel 0.
    EXPECT_EQ(GdipDrawLine(g, pen, -0.5f, 0, 15.5f, 0), Ok);
    EXPECT_EQ(c.Picture(kInk, kWhite), Rows({k.Row})) << k.Style;
    GdipDeletePen(pen);
  }
}

TEST_F(GraphicsTest, AnOutstandingDCMakesTheGraphicsBusy) {
  Canvas c(4, 4);
  GpGraphics* g = Graphics(c);
  HDC dc = nullptr;
  ASSERT_EQ(GdipGetDC(g, &dc), Ok);
  EXPECT_EQ(dc, c.DC());
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(kInk, &brush);
  // Drawing is refused from GdipGetDC until GdipReleaseDC hands the DC back; the same call then
  // succeeds.
  EXPECT_EQ(GdipFillRectangleI(g, brush, 0, 0, 4, 4), ObjectBusy);
  EXPECT_EQ(GdipReleaseDC(g, dc), Ok);
  EXPECT_EQ(GdipFillRectangleI(g, brush, 0, 0, 4, 4), Ok);
  GdipDeleteBrush(brush);
}

TEST_F(GraphicsTest, SavedStatesComeBackWithTheirTransformAndClip) {
  Canvas c(8, 1);
  GpGraphics* g = Graphics(c);
  GraphicsState state = 0;
  GdipTranslateWorldTransform(g, 2, 0, MatrixOrderPrepend);
  GdipSaveGraphics(g, &state);
  // The shift is now 5, so the clip set next is column 5 alone.
  GdipTranslateWorldTransform(g, 3, 0, MatrixOrderPrepend);
  GdipSetClipRectI(g, 0, 0, 1, 1, CombineModeReplace);
  // Both must come back for columns 2 and 3 to be inked: with the later clip kept nothing would
  // show, with the later shift kept the ink would start at column 5.
  GdipRestoreGraphics(g, state);
  Fill(g, 0, 0, 2, 1);
  EXPECT_EQ(c.Picture(kInk, kWhite), Rows({"..##...."}));
}

} // namespace
} // namespace kx::gdiplus::test
