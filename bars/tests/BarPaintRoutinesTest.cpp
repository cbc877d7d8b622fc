#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bars/qxBarPaintRoutines.h"
#include "foundation/qxCoreRoutines.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUnits.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

std::unique_ptr<TBitmap> NewBitmap(int AWidth, int AHeight, TColor AFill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(AFill);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

// RGB, rows from the top.
std::vector<DWORD> RGBPixels(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, true);
  for (DWORD& pixel : pixels) pixel = qxSwapRedBlue(pixel) & 0xFFFFFF;
  return pixels;
}

// A tile whose every pixel tells where in the tile it lies: red is 16 × x, green 16 × y, and the
// top-left pixel is white so that each tile's corner shows.
std::unique_ptr<TBitmap> NumberedTile() {
  auto tile = NewBitmap(16, 16, clBlack);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      tile->GetCanvas()->SetPixel(x, y, x == 0 && y == 0 ? clWhite : TColor(RGB(x * 16, y * 16, 0x80)));
  return tile;
}

TEST(BarPaintRoutines, ABackgroundBitmapIsTiledAsOverTheSourceRectangle) {
  auto tile = NumberedTile();
  auto dest = NewBitmap(60, 40, clSilver);
  const TRect target(10, 10, 45, 25); // as large as the source (5, 5, 40, 20)
  qxBarFillRectWithBackground(dest->GetCanvas()->GetHandle(), target, TRect(5, 5, 40, 20), tile.get(), clRed);

  // Columns 0 to 2 and rows 0 to 1 of the tiling, moved by (-5, -5): each pixel shows the tile
  // pixel its source position falls on; nothing outside the target changed.
  std::vector<DWORD> pixels = RGBPixels(dest.get());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      DWORD expected = ColorToRGB(clSilver);
      if (target.Contains(TPoint(x, y))) {
        int tx = (x - target.Left + 5) % 16;
        int ty = (y - target.Top + 5) % 16;
        expected = tx == 0 && ty == 0 ? 0xFFFFFF : RGB(tx * 16, ty * 16, 0x80);
      }
      ASSERT_EQ(pixels[std::size_t(y) * 60 + x], expected) << x << "," << y;
    }
  auto picture = std::make_unique<kx::gdi::Surface>(60 * 4, 40 * 4);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      DWORD rgb = pixels[std::size_t(y / 4) * 60 + x / 4];
      picture->Row(y)[x] = 0xFF000000 | rgb;
    }
  kx::testing::ExpectMatchesReference(*picture, "bars_background_tiles");
}

TEST(BarPaintRoutines, WithoutABitmapTheColourFillsAndAnEmptySourceDrawsNothing) {
  auto dest = NewBitmap(20, 20, clSilver);
  HDC dc = dest->GetCanvas()->GetHandle();
  qxBarFillRectWithBackground(dc, TRect(2, 2, 6, 6), TRect(0, 0, 4, 4), nullptr, clRed);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  qxBarFillRectWithBackground(dc, TRect(10, 10, 12, 12), TRect(0, 0, 4, 4), nullptr, clRed, blue);
  DeleteObject(blue);
  auto tile = NumberedTile();
  qxBarFillRectWithBackground(dc, TRect(14, 0, 20, 6), TRect(3, 3, 3, 9), tile.get(), clRed);
  std::vector<DWORD> pixels = RGBPixels(dest.get());
  EXPECT_EQ(pixels[2 * 20 + 2], 0x0000FFu) << "red, as RGB";
  EXPECT_EQ(pixels[5 * 20 + 5], 0x0000FFu);
  EXPECT_EQ(pixels[6 * 20 + 6], ColorToRGB(clSilver));
  EXPECT_EQ(pixels[11 * 20 + 11], 0xFF0000u) << "the brush given";
  EXPECT_EQ(pixels[2 * 20 + 16], ColorToRGB(clSilver)) << "an empty source";
}

TEST(BarPaintRoutines, WithoutVisualStylesTheThemedColoursAreTheSystemOnes) {
  TqxUnitsScope units(qxFoundationUnits());
  ASSERT_EQ(qxThemeHandleFor(totToolBar), nullptr) << "this desktop has no visual styles";
  EXPECT_EQ(qxBarThemedEditBackgroundColor(nullptr, 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(qxBarThemedEditBackgroundColor(nullptr, 4), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(qxBarThemedEditTextColor(nullptr, 1), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(qxBarThemedEditTextColor(nullptr, 4), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(qxBarThemedToolbarColor(), GetSysColor(COLOR_BTNFACE));
}

} // namespace
