/*
 * Builds the 8 x 8 tile of a hatch style, either by computing it or by returning rows written out
 * in the switch. Dithers, diagonals and one transposed pattern come from small helpers that start
 * from empty rows and light single pixels; the other listed styles are literal rows. Helpers and
 * literals share one convention, in which pixel x of a row is the bit 0x80 >> x, so rows from
 * either source can be combined. Nothing is kept between calls, and each result is returned by
 * value.
 */
#include "platform/gdiplus/hatch.h"

namespace kx::gdiplus {

namespace {

using Rows = std::array<std::uint8_t, 8>;

// Percentages are ordered dither patterns, so every step keeps its dots evenly spread.
constexpr std::uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                       {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                       {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                       {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// Rounds the percentage to a number of dots out of 64, then lights the cells whose rank in kBayer
// is below it. The ranks 0 to 63 occur once each, so exactly that many dots are lit: 5 gives (320
// + 50) / 100 = 3 dots, 25 gives 16 and 50 gives 32. A higher percentage keeps the dots of a lower
// one and adds to them.
Rows percent(int APercent) {
  Rows r{};
  int level = (APercent * 64 + 50) / 100;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (kBayer[y][x] < level) r[y] |= std::uint8_t(0x80 >> x);
  return r;
}

// Diagonal lines APeriod pixels apart, AThickness wide; ADown: falling to the right.
Rows diagonal(bool ADown, int APeriod, int AThickness) {
  // The period has to divide 8, or the lines would break where one tile meets the next; the
  // callers pass 4 and 8.
  Rows r{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // x - y can fall to -7, and % would then give a negative remainder. Adding 64, a multiple of
      // both periods, keeps it positive without shifting the lines.
      int d = ADown ? (x - y + 64) % APeriod : (x + y) % APeriod;
      // Rising lines are measured from the far end of the period. With period 8 and thickness 1,
      // row 0 is 0x80 and row 1 is 0x40 when falling, but 0x01 and 0x02 when rising.
      if (ADown ? d < AThickness : (APeriod - 1 - d) < AThickness) r[y] |= std::uint8_t(0x80 >> x);
    }
  return r;
}

// Swaps rows and columns: pixel x of row y is taken from pixel y of row x.
Rows transpose(const Rows& A) {
  Rows r{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (A[x] & (0x80 >> y)) r[y] |= std::uint8_t(0x80 >> x);
  return r;
}

} // namespace

std::array<std::uint8_t, 8> hatch_pattern(HatchStyle AStyle) {
  switch (AStyle) {
  case HatchStyleHorizontal:
    return {0xFF, 0, 0, 0, 0, 0, 0, 0};
  case HatchStyleVertical:
    return {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  case HatchStyleForwardDiagonal:
    return diagonal(true, 8, 1);
  case HatchStyleBackwardDiagonal:
    return diagonal(false, 8, 1);
  case HatchStyleCross:
    return {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  case HatchStyleDiagonalCross: {
    Rows a = diagonal(true, 8, 1), b = diagonal(false, 8, 1);
    // Both tiles use the same bit order, so OR lays one set of lines over the other; row 0 becomes
    // 0x80 | 0x01 = 0x81.
    for (int i = 0; i < 8; ++i) a[i] |= b[i];
    return a;
  }
  case HatchStyle05Percent:
    return percent(5);
  case HatchStyle10Percent:
    return percent(10);
  case HatchStyle20Percent:
    return percent(20);
  case HatchStyle25Percent:
    return percent(25);
  case HatchStyle30Percent:
    return percent(30);
  case HatchStyle40Percent:
    return percent(40);
  case HatchStyle50Percent:
    return percent(50);
  case HatchStyle60Percent:
    return percent(60);
  case HatchStyle70Percent:
    return percent(70);
  case HatchStyle75Percent:
    return percent(75);
  case HatchStyle80Percent:
    return percent(80);
  case HatchStyle90Percent:
    return percent(90);
  case HatchStyleLightDownwardDiagonal:
    return diagonal(true, 4, 1);
  case HatchStyleLightUpwardDiagonal:
    return diagonal(false, 4, 1);
  case HatchStyleDarkDownwardDiagonal:
    return diagonal(true, 4, 2);
  case HatchStyleDarkUpwardDiagonal:
    return diagonal(false, 4, 2);
  case HatchStyleWideDownwardDiagonal:
    return diagonal(true, 8, 3);
  case HatchStyleWideUpwardDiagonal:
    return diagonal(false, 8, 3);
  case HatchStyleLightVertical:
    return {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88};
  case HatchStyleLightHorizontal:
    return {0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
  case HatchStyleNarrowVertical:
    return {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  case HatchStyleNarrowHorizontal:
    return {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  case HatchStyleDarkVertical:
    return {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
  case HatchStyleDarkHorizontal:
    return {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  case HatchStyleDashedDownwardDiagonal:
    return {0x80, 0x40, 0x20, 0x10, 0, 0, 0, 0};
  case HatchStyleDashedUpwardDiagonal:
    return {0x10, 0x20, 0x40, 0x80, 0, 0, 0, 0};
  case HatchStyleDashedHorizontal:
    return {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  case HatchStyleDashedVertical:
    // The dashed horizontal rows turned on their side: four rows of 0x80, then four of 0x08.
    return transpose({0xF0, 0, 0, 0, 0x0F, 0, 0, 0});
  case HatchStyleSmallConfetti:
    return {0x80, 0x08, 0x40, 0x02, 0x10, 0x01, 0x20, 0x04};
  case HatchStyleLargeConfetti:
    return {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D};
  case HatchStyleZigZag:
    return {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18};
  case HatchStyleWave:
    return {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03};
  case HatchStyleDiagonalBrick:
    return {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81};
  case HatchStyleHorizontalBrick:
    return {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08};
  case HatchStyleWeave:
    return {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51};
  case HatchStylePlaid:
    return {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0};
  case HatchStyleDivot:
    return {0x00, 0x20, 0x10, 0x20, 0x00, 0x04, 0x08, 0x04};
  case HatchStyleDottedGrid:
    return {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00};
  case HatchStyleDottedDiamond:
    return {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00};
  case HatchStyleShingle:
    return {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01};
  case HatchStyleTrellis:
    return {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99};
  case HatchStyleSphere:
    return {0xEE, 0x91, 0xF1, 0xF1, 0xEE, 0x19, 0x1F, 0x1F};
  case HatchStyleSmallGrid:
    return {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
  case HatchStyleSmallCheckerBoard:
    return {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99};
  case HatchStyleLargeCheckerBoard:
    return {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  case HatchStyleOutlinedDiamond:
    return {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01};
  case HatchStyleSolidDiamond:
    return {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00};
  // A style without a case gets eight zero rows, a tile with no pixel lit.
  default:
    return {};
  }
}

} // namespace kx::gdiplus
