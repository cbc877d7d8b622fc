#pragma once
// Integer and floating-point helpers with the platform's rounding rules.

#include <cstdint>

constexpr int MaxInt = 2147483647;
constexpr std::int64_t MaxLongInt = 2147483647;

// ANumber * ANumerator / ADenominator with a 64-bit product, rounded half away from zero;
// -1 when ADenominator is 0 or the result does not fit 32 bits.
int MulDiv(int ANumber, int ANumerator, int ADenominator);

// Nearest integer, halves to even; EInvalidOp outside the 64-bit range or for NaN.
std::int64_t Round(double AValue);
// Toward zero; EInvalidOp outside the 64-bit range or for NaN.
std::int64_t Trunc(double AValue);
double Frac(double AValue);
double Int(double AValue);
int Ceil(double AValue);
int Floor(double AValue);

// The platform's generator: the same seed gives the same sequence.
extern std::uint32_t RandSeed;
void Randomize();
// 0 <= result < ARange (0 for a range below 1).
int Random(int ARange);
// 0 <= result < 1.
double Random();
