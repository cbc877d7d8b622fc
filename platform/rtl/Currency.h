#pragma once
// Currency: a fixed-point number with four decimals, held as a 64-bit integer of ten-thousandths.
// Arithmetic rounds the way the floating-point unit does (halves to even).

#include <compare>
#include <cstdint>

class Currency {
public:
  static constexpr std::int64_t kScale = 10000;

  constexpr Currency() = default;
  constexpr Currency(int AValue) : FValue(std::int64_t(AValue) * kScale) {}
  constexpr Currency(std::int64_t AValue) : FValue(AValue * kScale) {}
  // Rounds to the nearest ten-thousandth; raises EOverflow outside the currency range.
  Currency(double AValue);

  static constexpr Currency FromRaw(std::int64_t AScaled) {
    Currency c;
    c.FValue = AScaled;
    return c;
  }
  constexpr std::int64_t Raw() const { return FValue; }
  double ToDouble() const { return double(FValue) / kScale; }
  explicit operator double() const { return ToDouble(); }

  constexpr Currency operator-() const { return FromRaw(-FValue); }
  Currency operator+(Currency AOther) const;
  Currency operator-(Currency AOther) const;
  Currency operator*(Currency AOther) const;
  // Raises EZeroDivide for a zero divisor.
  Currency operator/(Currency AOther) const;
  Currency& operator+=(Currency AOther) { return *this = *this + AOther; }
  Currency& operator-=(Currency AOther) { return *this = *this - AOther; }
  Currency& operator*=(Currency AOther) { return *this = *this * AOther; }
  Currency& operator/=(Currency AOther) { return *this = *this / AOther; }

  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

private:
  std::int64_t FValue = 0;
};
