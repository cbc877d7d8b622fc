// BitBlt and PatBlt with the raster operations, monochrome conversion and stretching.

#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

// Checks block transfers on small canvases: plain and overlapping copies, raster operations,
// conversion to and from one bit per pixel, brush fills and stretching. Source pixels are often
// numbered or given distinct colours, so that a wrong offset or direction shows in the value read
// back. Colours, brush origin and stretch mode are state of a DC and must be set before the
// transfer that depends on them. Tests that create brushes, bitmaps or DCs release them at the
// end, after deselecting them or deleting the DC that holds them.
TEST(BitBlt, CopiesEveryByteIncludingAlpha) {
  Canvas src(4, 3), dst(5, 4, 0x00FFFFFF);
  // Each pixel encodes its own position, y in the second hex digit and x in the first, with the
  // top bit set to show whether the alpha byte survives. Source (3, 1) is 0x80000013.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) src.At(x, y) = 0x80000000u | std::uint32_t(y * 16 + x);
  EXPECT_TRUE(BitBlt(dst.DC(), 1, 1, 3, 2, src.DC(), 1, 0, SRCCOPY));
  EXPECT_EQ(dst.At(1, 1), 0x80000001u);
  EXPECT_EQ(dst.At(3, 2), 0x80000013u);
  // The neighbours to the left, right and below guard against a copy one pixel too large.
  EXPECT_EQ(dst.At(0, 1), 0x00FFFFFFu);
  EXPECT_EQ(dst.At(4, 1), 0x00FFFFFFu);
  EXPECT_EQ(dst.At(1, 3), 0x00FFFFFFu);
}

TEST(BitBlt, SourceOutsideItsBitmapLeavesTheDestination) {
  Canvas src(2, 2, 0), dst(4, 4, 0x00FFFFFF);
  // Source coordinates run from -1 to 2, but the bitmap has only 0 and 1. Those land on
  // destination 1 and 2, and the rest stays white.
  BitBlt(dst.DC(), 0, 0, 4, 4, src.DC(), -1, -1, SRCCOPY);
  EXPECT_EQ(dst.Picture(0), Rows({"....", ".##.", ".##.", "...."}));
}

TEST(BitBlt, OverlappingCopyOnOneBitmapReadsTheOldPixels) {
  Canvas c(5, 1);
  for (int x = 0; x < 5; ++x) c.At(x, 0) = std::uint32_t(x);
  // Source and destination overlap by three pixels. A simple left-to-right loop would smear pixel
  // 0 across the row; the right result is 0 0 1 2 3. The second copy then shifts the other way,
  // where a right-to-left loop would smear.
  BitBlt(c.DC(), 1, 0, 4, 1, c.DC(), 0, 0, SRCCOPY);
  EXPECT_EQ(c.At(1, 0), 0u);
  EXPECT_EQ(c.At(4, 0), 3u);
  BitBlt(c.DC(), 0, 0, 4, 1, c.DC(), 1, 0, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), 0u);
  EXPECT_EQ(c.At(3, 0), 3u);
}

TEST(BitBlt, TernaryOperationsFollowTheirTruthTables) {
  // One pixel each of pattern P, source S and destination D, as bit patterns.
  const std::uint32_t P = 0x00F0F0F0, S = 0x00CCCCCC, D = 0x00AAAAAA;
  struct Case {
    DWORD Rop;
    std::uint32_t Expected;
  };
  const Case cases[] = {
      {SRCCOPY, S},
      {SRCPAINT, S | D},
      {SRCAND, S & D},
      {SRCINVERT, S ^ D},
      {SRCERASE, S & ~D},
      {NOTSRCCOPY, ~S},
      {NOTSRCERASE, ~(S | D)},
      {MERGECOPY, P & S},
      {MERGEPAINT, ~S | D},
      {PATCOPY, P},
      {PATPAINT, P | ~S | D},
      {PATINVERT, P ^ D},
      {DSTINVERT, ~D},
      {BLACKNESS, 0},
      {WHITENESS, 0xFFFFFFFF},
      {0x00220326, D & ~S},
      {0x00200F09, P & D & ~S},
      {0x00E20746, (S & P) | (~S & D)},
      {0x00B8074A, (S & D) | (~S & P)},
      {0x00960169, P ^ S ^ D}, // numeric code without a name
      {0x00010289, ~(P | S | D)},
  };
  // The low bytes F0, CC and AA run through all eight combinations of P, S and D, so each colour
  // byte of the result is the operation's truth table: SRCPAINT gives 0xEE. The top byte is zero
  // in all three inputs and shows the table's entry for 0, 0, 0, which is why ~S expects 0xFF
  // there.
  Canvas src(1, 1, S), dst(1, 1);
  HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  SelectObject(dst.DC(), brush);
  for (const auto& c : cases) {
    // The previous operation overwrote the pixel, so D is put back before the next.
    dst.At(0, 0) = D;
    EXPECT_TRUE(BitBlt(dst.DC(), 0, 0, 1, 1, src.DC(), 0, 0, c.Rop));
    EXPECT_EQ(dst.At(0, 0), c.Expected) << std::hex << c.Rop;
  }
  SelectObject(dst.DC(), GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(BitBlt, MonochromeToColourUsesTextAndBackgroundColours) {
  const BYTE bits[] = {0xA0, 0, 0x50, 0}; // rows 1010 and 0101, word aligned
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
  HDC monoDC = CreateCompatibleDC(nullptr);
  SelectObject(monoDC, mono);
  Canvas dst(4, 2, 0);
  SetTextColor(dst.DC(), RGB(255, 0, 0));
  SetBkColor(dst.DC(), RGB(0, 0, 255));
  BitBlt(dst.DC(), 0, 0, 4, 2, monoDC, 0, 0, SRCCOPY);
  // 1 bits (white) take the background colour, 0 bits the text colour.
  EXPECT_EQ(dst.At(0, 0), Px(RGB(0, 0, 255)));
  // Bits are read from the high end: row 0 is 1010, so x = 1 is a 0 bit and takes the text colour;
  // row 1 is 0101, so x = 1 there takes the background colour.
  EXPECT_EQ(dst.At(1, 0), Px(RGB(255, 0, 0)));
  EXPECT_EQ(dst.At(1, 1), Px(RGB(0, 0, 255)));
  DeleteDC(monoDC);
  DeleteObject(mono);
}

TEST(BitBlt, ColourToMonochromeTurnsTheSourceBackgroundWhite) {
  Canvas src(3, 1);
  src.At(0, 0) = Px(RGB(10, 20, 30));
  src.At(1, 0) = Px(RGB(255, 255, 255));
  src.At(2, 0) = Px(RGB(0, 0, 0));
  // The source DC's background colour decides which pixels become 1. Real white in column 1 does
  // not match it and becomes 0.
  SetBkColor(src.DC(), RGB(10, 20, 30));
  HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
  HDC monoDC = CreateCompatibleDC(nullptr);
  SelectObject(monoDC, mono);
  BitBlt(monoDC, 0, 0, 3, 1, src.DC(), 0, 0, SRCCOPY);
  BYTE out[2] = {0, 0};
  EXPECT_EQ(GetBitmapBits(mono, 2, out), 2);
  // Only the top three bits are pixels of this row; the mask drops the padding.
  EXPECT_EQ(out[0] & 0xE0, 0x80); // only the pixel of the background colour is white
  // A mask made this way cuts the background out: the classic transparent-blit trick.
  Canvas dst(3, 1, Px(RGB(0, 255, 0)));
  SetTextColor(dst.DC(), RGB(0, 0, 0));
  SetBkColor(dst.DC(), RGB(255, 255, 255));
  // With black text on a white background the mask expands to white for 1 and black for 0. ANDing
  // with white keeps the green destination, and ANDing with black clears it.
  BitBlt(dst.DC(), 0, 0, 3, 1, monoDC, 0, 0, SRCAND);
  EXPECT_EQ(dst.At(0, 0), Px(RGB(0, 255, 0)));
  EXPECT_EQ(dst.At(1, 0), 0u);
  DeleteDC(monoDC);
  DeleteObject(mono);
}

TEST(PatBlt, UsesTheBrushAndItsOrigin) {
  Canvas c(8, 2);
  HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
  SelectObject(c.DC(), hatch);
  SetBkMode(c.DC(), TRANSPARENT);
  PatBlt(c.DC(), 0, 0, 8, 2, PATCOPY);
  EXPECT_EQ(c.Picture(0), Rows({".......#", ".......#"}));
  c.Fill(0x00FFFFFF);
  // The hatch line sits in column 7 of an 8-pixel tile; moving the origin by 3 puts it at (7 + 3)
  // mod 8 = 2.
  SetBrushOrgEx(c.DC(), 3, 0, nullptr);
  PatBlt(c.DC(), 0, 0, 8, 2, PATCOPY);
  EXPECT_EQ(c.Picture(0), Rows({"..#.....", "..#....."}));
  // Opaque hatches fill their gaps with the background colour; a negative width extends left.
  SetBkMode(c.DC(), OPAQUE);
  SetBkColor(c.DC(), RGB(255, 0, 0));
  // Starting at 8 with width -4 covers columns 4 to 7. The hatch line at column 2 is outside, so
  // the four pixels all take the background colour.
  PatBlt(c.DC(), 8, 0, -4, 1, PATCOPY);
  EXPECT_EQ(c.Picture(0, Px(RGB(255, 0, 0))), Rows({"??#?....", "??#?????"}));
  EXPECT_EQ(c.At(4, 0), Px(RGB(255, 0, 0)));
  EXPECT_EQ(c.At(3, 0), 0x00FFFFFFu);
  EXPECT_FALSE(PatBlt(c.DC(), 0, 0, 1, 1, SRCCOPY)); // needs a source
  SelectObject(c.DC(), GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
}

TEST(StretchBlt, ModesAndMirroring) {
  Canvas src(4, 1);
  src.At(0, 0) = 0x00000000;
  src.At(1, 0) = 0x00FFFFFF;
  src.At(2, 0) = 0x00FFFFFF;
  src.At(3, 0) = 0x00000000;
  Canvas dst(2, 1);
  struct Case {
    int Mode;
    std::uint32_t Left, Right;
  };
  const Case cases[] = {
      {BLACKONWHITE, 0x00000000, 0x00000000}, // AND keeps black
      {WHITEONBLACK, 0x00FFFFFF, 0x00FFFFFF}, // OR keeps white
      {COLORONCOLOR, 0x00FFFFFF, 0x00000000}, // the pixel under each centre
      {HALFTONE, 0x00808080, 0x00808080},     // the average
  };
  for (const auto& c : cases) {
    // Each destination pixel covers two source pixels, one black and one white. COLORONCOLOR picks
    // source 1 for the left and 3 for the right, hence white then black; HALFTONE rounds 127.5 up
    // to 0x80.
    SetStretchBltMode(dst.DC(), c.Mode);
    StretchBlt(dst.DC(), 0, 0, 2, 1, src.DC(), 0, 0, 4, 1, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), c.Left) << c.Mode;
    EXPECT_EQ(dst.At(1, 0), c.Right) << c.Mode;
  }
  // Enlarging replicates; a negative destination width mirrors.
  Canvas wide(4, 1);
  Canvas two(2, 1);
  two.At(0, 0) = 1;
  two.At(1, 0) = 2;
  StretchBlt(wide.DC(), 4, 0, -4, 1, two.DC(), 0, 0, 2, 1, SRCCOPY); // covers 0..3
  EXPECT_EQ(wide.At(0, 0), 2u);
  EXPECT_EQ(wide.At(1, 0), 2u);
  EXPECT_EQ(wide.At(2, 0), 1u);
  EXPECT_EQ(wide.At(3, 0), 1u);
}
