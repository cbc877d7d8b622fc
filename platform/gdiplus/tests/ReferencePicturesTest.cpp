// The library's drawing as pictures: one cell per feature, drawn headless into a DC and compared
// with the reference sheet within a small tolerance.

#include <cmath>

#include "platform/gdiplus/tests/GdiplusTestSupport.h"

namespace kx::gdiplus::test {
namespace {

constexpr int kCell = 72;

class ReferencePictures : public Started {
protected:
  ReferencePictures() : FCanvas(kCell * 5, kCell * 2, 0x00FFFFFF) {
    GdipCreateFromHDC(FCanvas.DC(), &FGraphics);
    GdipSetSmoothingMode(FGraphics, SmoothingModeAntiAlias);
  }
  ~ReferencePictures() override { GdipDeleteGraphics(FGraphics); }

  // Draws into cell (column, row): the world origin at its top-left corner.
  void Cell(int AColumn, int ARow) {
    GdipResetWorldTransform(FGraphics);
    GdipResetClip(FGraphics);
    GdipTranslateWorldTransform(FGraphics, REAL(AColumn * kCell), REAL(ARow * kCell), MatrixOrderAppend);
  }

  Canvas FCanvas;
  GpGraphics* FGraphics = nullptr;
};

TEST_F(ReferencePictures, EveryFeatureDrawsAsItsReference) {
  // Disc.
  Cell(0, 0);
  GpSolidFill* solid = nullptr;
  GdipCreateSolidFill(0xFF2060C0, &solid);
  EXPECT_EQ(GdipFillEllipseI(FGraphics, solid, 8, 8, 56, 56), Ok);

  // Pie, counter-clockwise quarter from the positive x axis as the library's callers pass it.
  Cell(1, 0);
  GdipSetSolidFillColor(solid, 0xFFE07020);
  EXPECT_EQ(GdipFillPieI(FGraphics, solid, 8, 8, 56, 56, -0.0f, -90.0f), Ok);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen);
  EXPECT_EQ(GdipDrawPieI(FGraphics, pen, 8, 8, 56, 56, 30, 120), Ok);

  // Round rectangle outlined with a dashed pen.
  Cell(2, 0);
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathArc(path, 8, 8, 24, 24, 180, 90);
  GdipAddPathArc(path, 40, 8, 24, 24, 270, 90);
  GdipAddPathArc(path, 40, 40, 24, 24, 0, 90);
  GdipAddPathArc(path, 8, 40, 24, 24, 90, 90);
  GdipClosePathFigure(path);
  GdipSetSolidFillColor(solid, 0xFFB0E0B0);
  EXPECT_EQ(GdipFillPath(FGraphics, solid, path), Ok);
  GdipSetPenWidth(pen, 2);
  GdipSetPenDashStyle(pen, DashStyleDash);
  EXPECT_EQ(GdipDrawPath(FGraphics, pen, path), Ok);

  // Linear gradients: by mode and by a scaled angle.
  Cell(3, 0);
  GpLineGradient* line = nullptr;
  GpRect r{4, 4, 64, 30};
  EXPECT_EQ(GdipCreateLineBrushFromRectI(&r, 0xFFFF0000, 0xFF0000FF, LinearGradientModeHorizontal,
                                         WrapModeTile, &line),
            Ok);
  GdipFillRectangleI(FGraphics, line, 4, 4, 64, 30);
  GdipDeleteBrush(line);
  GpRectF rf{4, 38, 64, 30};
  EXPECT_EQ(GdipCreateLineBrushFromRectWithAngle(&rf, 0xFFFFFF00, 0xFF008000, 45, TRUE, WrapModeTile, &line),
            Ok);
  GdipSetLineGammaCorrection(line, TRUE);
  GdipFillRectangleI(FGraphics, line, 4, 38, 64, 30);
  GdipDeleteBrush(line);

  // Path gradient with a preset blend, clamped to its ellipse.
  Cell(0, 1);
  GpPath* ellipse = nullptr;
  GdipCreatePath(FillModeAlternate, &ellipse);
  GdipAddPathEllipse(ellipse, 6, 6, 60, 60);
  GpPathGradient* radial = nullptr;
  EXPECT_EQ(GdipCreatePathGradientFromPath(ellipse, &radial), Ok);
  ARGB colors[3] = {0xFF000080, 0xFF40C0FF, 0xFFFFFFFF};
  REAL positions[3] = {0, 0.6f, 1};
  EXPECT_EQ(GdipSetPathGradientPresetBlend(radial, colors, positions, 3), Ok);
  GpPointF centre{28, 28};
  GdipSetPathGradientCenterPoint(radial, &centre);
  GdipSetPathGradientWrapMode(radial, WrapModeClamp);
  GdipFillRectangleI(FGraphics, radial, 0, 0, kCell, kCell);
  GdipDeleteBrush(radial);

  // Texture tiling of a 10 x 10 checker.
  Cell(1, 1);
  GpBitmap* tile = nullptr;
  GdipCreateBitmapFromScan0(10, 10, 0, PixelFormat32bppARGB, nullptr, &tile);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) GdipBitmapSetPixel(tile, x, y, (x < 5) != (y < 5) ? 0xFF804000 : 0xFFF0D090);
  GpTexture* texture = nullptr;
  EXPECT_EQ(GdipCreateTexture(tile, WrapModeTile, &texture), Ok);
  GdipFillEllipseI(FGraphics, texture, 4, 4, 64, 64);
  GdipDeleteBrush(texture);

  // An image through a colour matrix: red and blue swapped, at half opacity.
  Cell(2, 1);
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  ColorMatrix swap{};
  swap.m[0][2] = swap.m[1][1] = swap.m[2][0] = swap.m[4][4] = 1;
  swap.m[3][3] = 0.5f;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &swap, nullptr,
                                    ColorMatrixFlagsDefault);
  GpBitmap* image = nullptr;
  GdipCreateBitmapFromScan0(16, 16, 0, PixelFormat32bppARGB, nullptr, &image);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      GdipBitmapSetPixel(image, x, y, MakeARGB(255, BYTE(x * 16), 0, BYTE(y * 16)));
  EXPECT_EQ(GdipDrawImageRectRectI(FGraphics, image, 4, 4, 64, 64, 0, 0, 16, 16, UnitPixel, attributes,
                                   nullptr, nullptr),
            Ok);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(image);

  // Text added to a path, filled and outlined, centred in its box.
  Cell(3, 1);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Tahoma", nullptr, &family), Ok);
  GpStringFormat* format = nullptr;
  GdipCreateStringFormat(0, 0, &format);
  GdipSetStringFormatAlign(format, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
  GpPath* text = nullptr;
  GdipCreatePath(FillModeAlternate, &text);
  GpRectF box{0, 0, kCell, kCell};
  EXPECT_EQ(GdipAddPathString(text, u"42", -1, family, FontStyleBold, 40, &box, format), Ok);
  GdipSetSolidFillColor(solid, 0xFF30A030);
  GdipFillPath(FGraphics, solid, text);
  GdipSetPenDashStyle(pen, DashStyleSolid);
  GdipSetPenWidth(pen, 1);
  GdipDrawPath(FGraphics, pen, text);

  // Path gradient over a rounded rectangle, its surround colours differing by corner.
  Cell(4, 0);
  GpPath* rounded = nullptr;
  GdipCreatePath(FillModeAlternate, &rounded);
  GdipAddPathArc(rounded, 4, 14, 20, 20, 180, 90);
  GdipAddPathArc(rounded, 48, 14, 20, 20, 270, 90);
  GdipAddPathArc(rounded, 48, 38, 20, 20, 0, 90);
  GdipAddPathArc(rounded, 4, 38, 20, 20, 90, 90);
  GdipClosePathFigure(rounded);
  GpPathGradient* glow = nullptr;
  EXPECT_EQ(GdipCreatePathGradientFromPath(rounded, &glow), Ok);
  GdipSetPathGradientCenterColor(glow, 0xFFFFFFFF);
  ARGB corners[13] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF00A000, 0xFF00A000, 0xFF00A000,
                      0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFFC000, 0xFFFFC000, 0xFFFFC000};
  INT count = 13;
  EXPECT_EQ(GdipSetPathGradientSurroundColorsWithCount(glow, corners, &count), Ok);
  GdipFillPath(FGraphics, glow, rounded);
  GdipDeleteBrush(glow);
  GdipDeletePath(rounded);

  // A diagonal-cross hatch under an arc with a round start and an arrow at its end.
  Cell(4, 1);
  GpHatch* hatch = nullptr;
  GdipCreateHatchBrush(HatchStyleDiagonalCross, 0xFF808080, 0xFFF0F0F0, &hatch);
  GdipFillRectangleI(FGraphics, hatch, 4, 4, 64, 64);
  GdipDeleteBrush(hatch);
  GpPen* capped = nullptr;
  GdipCreatePen1(0xFFC00000, 4, UnitPixel, &capped);
  GdipSetPenStartCap(capped, LineCapRound);
  GdipSetPenEndCap(capped, LineCapArrowAnchor);
  EXPECT_EQ(GdipDrawArcI(FGraphics, capped, 12, 12, 48, 48, 200, 240), Ok);
  GdipDeletePen(capped);

  gdi::Surface picture = SurfaceOf(FCanvas);
  ExpectNearReference(picture, "gdiplus-features");

  GdipDeletePath(text);
  GdipDeleteStringFormat(format);
  GdipDeleteFontFamily(family);
  GdipDisposeImage(tile);
  GdipDeletePath(ellipse);
  GdipDeletePath(path);
  GdipDeletePen(pen);
  GdipDeleteBrush(solid);
}

} // namespace
} // namespace kx::gdiplus::test
