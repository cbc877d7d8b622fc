/*
 * Provides integer scaling, rounding and a pseudo-random generator. Round and Trunc raise
 * EInvalidOp when the result does not fit 64 bits, while MulDiv reports failure by returning -1.
 * Both Random functions advance the shared RandSeed, so the same seed repeats the same sequence.
 */
#include "platform/rtl/RtlMath.h"

#include <cmath>
#include <ctime>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RtlConsts.h"

namespace {

[[noreturn]] void invalid_op() { throw EInvalidOp(SInvalidOp); }

// The upper bound, 2^63, is itself excluded. NaN fails both comparisons and so counts as not
// fitting.
bool fits_int64(double AValue) { return AValue >= -9223372036854775808.0 && AValue < 9223372036854775808.0; }

} // namespace

std::uint32_t RandSeed = 0;

int MulDiv(int ANumber, int ANumerator, int ADenominator) {
  if (ADenominator == 0) return -1;
  std::int64_t product = std::int64_t(ANumber) * ANumerator;
  std::uint64_t magnitude = product < 0 ? std::uint64_t(0) - std::uint64_t(product) : std::uint64_t(product);
  std::uint64_t divisor = ADenominator < 0 ? std::uint64_t(0) - std::uint64_t(std::int64_t(ADenominator))
                                           : std::uint64_t(ADenominator);
  std::uint64_t quotient = magnitude / divisor;
  // Rounds halves away from zero: 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4.
  if (2 * (magnitude % divisor) >= divisor) ++quotient;
  bool negative = (product < 0) != (ADenominator < 0);
  if (quotient > (negative ? 2147483648ull : 2147483647ull)) return -1;
  return negative ? static_cast<int>(-static_cast<std::int64_t>(quotient)) : static_cast<int>(quotient);
}

std::int64_t Round(double AValue) {
  double whole = std::floor(AValue);
  double diff = AValue - whole;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  if (!fits_int64(whole)) invalid_op();
  return static_cast<std::int64_t>(whole);
}

std::int64_t Trunc(double AValue) {
  double whole = std::trunc(AValue);
  if (!fits_int64(whole)) invalid_op();
  return static_cast<std::int64_t>(whole);
}

double Frac(double AValue) { return AValue - std::trunc(AValue); }
double Int(double AValue) { return std::trunc(AValue); }

int Ceil(double AValue) { return static_cast<int>(Trunc(std::ceil(AValue))); }
int Floor(double AValue) { return static_cast<int>(Trunc(std::floor(AValue))); }

void Randomize() { RandSeed = static_cast<std::uint32_t>(std::time(nullptr)) ^ static_cast<std::uint32_t>(std::clock()); }

int Random(int ARange) {
  // The seed advances, wrapping at 2^32, even when the range is below 1.
  RandSeed = RandSeed * 0x08088405u + 1;
  if (ARange < 1) return 0;
  // Scales the seed to 0..ARange-1: a seed of 2^31 with range 6 gives 3.
  return static_cast<int>((std::uint64_t(RandSeed) * std::uint64_t(ARange)) >> 32);
}

double Random() {
  RandSeed = RandSeed * 0x08088405u + 1;
  // The divisor is 2^32, so the result is at least 0 and below 1.
  return RandSeed / 4294967296.0;
}
