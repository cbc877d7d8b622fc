// Sizes and coordinates far outside any surface: drawing stays correct where it is visible and
// does only the visible work (no overflow, no giant allocations).

#include <climits>

#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

TEST(HostileInput, HugeShapesDrawOnlyWhatIsVisible) {
  Canvas c(4, 4);
  HGDIOBJ oldBrush = SelectObject(c.DC(), GetStockObject(BLACK_BRUSH));
  // Without an outline, a black pixel can only come from the brush.
  HGDIOBJ oldPen = SelectObject(c.DC(), GetStockObject(NULL_PEN));
  // The width here is 2^32 - 1, which doesn't fit in an int.
  EXPECT_TRUE(Rectangle(c.DC(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(c.At(3, 3), 0u);
  c.Fill(0x00FFFFFF);
  EXPECT_TRUE(Ellipse(c.DC(), -1000000000, -1000000000, 1000000000, 1000000000));
  EXPECT_EQ(c.At(0, 0), 0u);
  c.Fill(0x00FFFFFF);
  // The base spans 4000000000 units, again more than an int holds, and (2, 2) lies well inside.
  const POINT tri[] = {{-2000000000, 0}, {2000000000, 0}, {0, 2000000000}};
  EXPECT_TRUE(Polygon(c.DC(), tri, 3));
  EXPECT_EQ(c.At(2, 2), 0u);
  SelectObject(c.DC(), oldPen);
  c.Fill(0x00FFFFFF);
  HPEN dashed = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  SelectObject(c.DC(), dashed);
  SetBkMode(c.DC(), TRANSPARENT);
  // The dash pattern is still counted from the line's start far off the surface.
  MoveToEx(c.DC(), -999999999, 1, nullptr);
  LineTo(c.DC(), 1000000000, 1);
  int inked = 0;
  for (int x = 0; x < 4; ++x) inked += c.At(x, 1) == 0;
  // Both a dot and a gap must show within the four visible pixels, so one to three are black.
  EXPECT_GT(inked, 0);
  EXPECT_LT(inked, 4);
  SelectObject(c.DC(), oldPen);
  DeleteObject(dashed);
  HPEN wide = CreatePen(PS_SOLID, 100000000, RGB(0, 0, 0));
  SelectObject(c.DC(), wide);
  c.Fill(0x00FFFFFF);
  MoveToEx(c.DC(), 0, 0, nullptr);
  LineTo(c.DC(), 3, 3);
  // (3, 0) lies off the diagonal, so only the pen's width can reach it.
  EXPECT_EQ(c.At(3, 0), 0u);
  // A pen has to be selected out of the DC before it is deleted.
  SelectObject(c.DC(), oldPen);
  DeleteObject(wide);
  SelectObject(c.DC(), oldBrush);
}

TEST(HostileInput, HugeBlitsAndRegions) {
  Canvas src(2, 2, 0x00123456), dst(4, 4);
  // Each source pixel covers 500000 destination pixels, so the canvas shows only the first one.
  EXPECT_TRUE(StretchBlt(dst.DC(), 0, 0, 1000000, 1000000, src.DC(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dst.At(3, 3), 0x00123456u);
  EXPECT_TRUE(AlphaBlend(dst.DC(), 0, 0, 1000000, 1000000, src.DC(), 0, 0, 2, 2,
                         BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
  EXPECT_TRUE(PatBlt(dst.DC(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, WHITENESS));
  HRGN r = CreateRectRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_EQ(OffsetRgn(r, INT_MAX, INT_MAX), NULLREGION); // moved out of the coordinate space
  // The region is empty by now, and framing it still reports success.
  EXPECT_TRUE(FrameRgn(dst.DC(), r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), INT_MAX, INT_MAX));
  DeleteObject(r);
  // Mapping subtracts this origin, so INT_MIN - INT_MAX leaves the 32-bit range.
  SetWindowOrgEx(dst.DC(), INT_MAX, INT_MAX, nullptr);
  RECT all{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_TRUE(FillRect(dst.DC(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  // 2^20 by 2^20 pixels of 4 bytes would need 2^42 bytes, so creation must return null.
  EXPECT_EQ(CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr), nullptr);
}
