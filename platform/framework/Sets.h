/*
 * Keeps a set of enumeration values in one 64-bit word, so set operations are single bitwise steps
 * and sets copy as cheaply as a number. All access by value goes through bit(), which fixes what
 * happens to values that don't fit.
 */
#pragma once
// Sets of enumeration values (the platform's "set of"): a bit per value, values 0 to 63.

#include <cstdint>
#include <initializer_list>

template <class E> class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> AItems) {
    for (E item : AItems) Include(item);
  }
  // Takes the raw word as it is, without checking that the bits name real values.
  static constexpr TSet FromBits(std::uint64_t ABits) {
    TSet result;
    result.FBits = ABits;
    return result;
  }

  constexpr std::uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E AItem) const { return (FBits & bit(AItem)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  // Including a value twice changes nothing; returning the set allows chained calls.
  constexpr TSet& Include(E AItem) {
    FBits |= bit(AItem);
    return *this;
  }
  constexpr TSet& Exclude(E AItem) {
    FBits &= ~bit(AItem);
    return *this;
  }

  constexpr TSet operator+(TSet AOther) const { return FromBits(FBits | AOther.FBits); }
  // Items of AOther that aren't in this set are ignored.
  constexpr TSet operator-(TSet AOther) const { return FromBits(FBits & ~AOther.FBits); }
  // The intersection: {1, 2} * {2, 3} is 6 & 12 = 4, which is {2}.
  constexpr TSet operator*(TSet AOther) const { return FromBits(FBits & AOther.FBits); }
  constexpr TSet operator+(E AItem) const { return FromBits(FBits | bit(AItem)); }
  constexpr TSet operator-(E AItem) const { return FromBits(FBits & ~bit(AItem)); }
  constexpr TSet& operator+=(TSet AOther) { return *this = *this + AOther; }
  constexpr TSet& operator-=(TSet AOther) { return *this = *this - AOther; }
  constexpr TSet& operator*=(TSet AOther) { return *this = *this * AOther; }
  constexpr TSet& operator+=(E AItem) { return Include(AItem); }
  constexpr TSet& operator-=(E AItem) { return Exclude(AItem); }
  // Subset and superset, as the platform's <= and >= on sets.
  constexpr bool operator<=(TSet AOther) const { return (FBits & ~AOther.FBits) == 0; }
  // The empty set is a subset of any set, and equal sets pass both tests.
  constexpr bool operator>=(TSet AOther) const { return AOther <= *this; }
  friend constexpr bool operator==(TSet A, TSet B) { return A.FBits == B.FBits; }

private:
  // A value of 64 or more, or a negative one turned huge by the cast, gives no bit: including it
  // does nothing and Contains is false. Shifting that far would be undefined.
  static constexpr std::uint64_t bit(E AItem) {
    auto value = static_cast<std::uint64_t>(AItem);
    return value < 64 ? std::uint64_t(1) << value : 0;
  }
  std::uint64_t FBits = 0;
};
