/*
 * Works on raw ten-thousandths in 128 bits, so that a product of two 64-bit values fits, then
 * rounds with divide_even and narrows through checked, which raises EOverflow.
 */
#include "platform/rtl/Currency.h"

#include <cmath>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

namespace {

using int128 = __int128;

Currency checked(int128 AValue) {
  if (AValue > INT64_MAX || AValue < INT64_MIN) throw EOverflow(SOverflow);
  return Currency::FromRaw(static_cast<std::int64_t>(AValue));
}

// ANumerator / ADenominator rounded to nearest, halves to even.
int128 divide_even(int128 ANumerator, int128 ADenominator) {
  if (ADenominator < 0) ANumerator = -ANumerator, ADenominator = -ADenominator;
  int128 q = ANumerator / ADenominator;
  int128 r = ANumerator % ADenominator;
  if (r < 0) r = -r;
  int128 twice = 2 * r;
  // Division truncates toward zero, so rounding steps away from it, by the numerator's sign
  // because q may be 0. -15000 / 10000 gives q = -1 and an exact half; q is odd, so the result is
  // -2.
  if (twice > ADenominator || (twice == ADenominator && (q % 2) != 0)) q += ANumerator < 0 ? -1 : 1;
  return q;
}

} // namespace

Currency::Currency(double AValue) {
  double scaled = std::nearbyint(AValue * kScale);
  // Written as a negation so that NaN, which fails both comparisons, raises as well.
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
    throw EOverflow(SOverflow);
  FValue = static_cast<std::int64_t>(scaled);
}

Currency Currency::operator+(Currency AOther) const { return checked(int128(FValue) + AOther.FValue); }
Currency Currency::operator-(Currency AOther) const { return checked(int128(FValue) - AOther.FValue); }
Currency Currency::operator*(Currency AOther) const {
  return checked(divide_even(int128(FValue) * AOther.FValue, kScale));
}
Currency Currency::operator/(Currency AOther) const {
  if (AOther.FValue == 0) throw EZeroDivide(SZeroDivide);
  return checked(divide_even(int128(FValue) * kScale, AOther.FValue));
}
