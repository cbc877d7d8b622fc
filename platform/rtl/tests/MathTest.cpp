/*
 * Pins down the arithmetic rules that differ between routines: MulDiv rounds halves away from
 * zero, while Round sends them to the even neighbour. It also covers the error results, the
 * repeatable random sequence and the sign test behind the result codes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlMath.h"
#include "platform/rtl/windef.h"

namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZeroWithA64BitProduct) {
  // The product 2147483647 * 2 exceeds 32 bits, yet dividing it by 2 fits again and gives the
  // exact number. A zero denominator or a quotient outside the int range returns -1, which is also
  // a valid result, as for -1 * 1 / 2. The smallest int is written as a subtraction because
  // 2147483648 is not an int literal.
  const MulDivCase cases[] = {
      {10, 3, 2, 15},
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {1, -1, 2, -1},
      {1, 1, -2, -1},
      {3, 1, 2, 2},
      {5, 1, 2, 3}, // not to even
      {-5, 1, 2, -3},
      {1, 1, 3, 0},
      {2, 1, 3, 1},
      {7, 1, 0, -1},
      {2147483647, 2, 2, 2147483647},
      {2147483647, 2, 1, -1},
      {-2147483647 - 1, 1, 1, -2147483647 - 1},
      {-2147483647 - 1, -1, 1, -1},
      {100, 75, 100, 75},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(Rounding, RoundHalvesToEvenTruncTowardZero) {
  // Both 1.5 and 2.5 become 2, the even neighbour. The last value is still exact in a double, so
  // its half is a true tie.
  const std::pair<double, std::int64_t> rounds[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0},
                                                    {-1.5, -2}, {2.6, 3},   {-2.6, -3}, {1e15 + 0.5, 1000000000000000}};
  for (auto [value, expected] : rounds) EXPECT_EQ(Round(value), expected) << value;
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(2.7), 2);
  EXPECT_DOUBLE_EQ(Frac(2.75), 0.75);
  EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
  EXPECT_EQ(Ceil(1.2), 2);
  EXPECT_EQ(Floor(-1.2), -2);
  // A value beyond 64 bits or not a number raises an error, as no integer can stand for it.
  EXPECT_THROW(Round(1e30), EInvalidOp);
  EXPECT_THROW(Trunc(std::nan("")), EInvalidOp);
}

TEST(Random, RepeatsTheSequenceOfASeed) {
  // The generator's whole state is RandSeed, so assigning it again restarts the same sequence.
  RandSeed = 1234;
  int first[5];
  for (int& v : first) v = Random(100);
  RandSeed = 1234;
  for (int v : first) EXPECT_EQ(Random(100), v);
  for (int k = 0; k < 100; ++k) {
    int v = Random(7);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
  }
  // A range of 0 has no valid value below it and yields 0.
  EXPECT_EQ(Random(0), 0);
}

TEST(ResultCodes, NonNegativeCodesSucceed) {
  // S_FALSE is not zero but still a success, so code must not compare with S_OK to detect failure.
  for (HRESULT code : {S_OK, S_FALSE}) EXPECT_TRUE(SUCCEEDED(code) && !FAILED(code)) << code;
  for (HRESULT code : {E_FAIL, E_NOTIMPL, E_INVALIDARG})
    EXPECT_TRUE(FAILED(code) && !SUCCEEDED(code)) << code;
}

} // namespace
