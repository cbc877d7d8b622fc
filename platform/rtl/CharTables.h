#pragma once
// Per-code-unit character data of the Basic Multilingual Plane: simple case mapping, a coarse
// character class and, for letters with accents, the base letter and the first mark.

#include <cstddef>
#include <cstdint>

namespace kx::detail {

enum CharClass : std::uint8_t {
  kUndefined, kUpper, kLower, kAlpha, kDigit, kNumber, kSpace, kControl, kPunct, kMark, kFormat, kSurrogate
};

struct CaseRun {
  std::uint16_t First;
  std::uint16_t Count;
  std::uint8_t Stride;
  std::int32_t Delta;
};
struct ClassRun {
  std::uint16_t First;
  CharClass Class;
};
struct BaseLetter {
  std::uint16_t Code;
  std::uint16_t Base;
  std::uint16_t Mark;
};

extern const CaseRun kUpperRuns[];
extern const std::size_t kUpperRunsCount;
extern const CaseRun kLowerRuns[];
extern const std::size_t kLowerRunsCount;
extern const ClassRun kClassRuns[];
extern const std::size_t kClassRunsCount;
extern const BaseLetter kBaseLetters[];
extern const std::size_t kBaseLettersCount;

char16_t char_upper(char16_t AChar);
char16_t char_lower(char16_t AChar);
CharClass char_class(char16_t AChar);
// The letter without its accents and the first accent (0 for none).
char16_t base_letter(char16_t AChar, char16_t* AMark = nullptr);

} // namespace kx::detail
