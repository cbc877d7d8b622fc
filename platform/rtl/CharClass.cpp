/*
 * Classifies and case-maps single UTF-16 code units by plain array lookup. The first call to any
 * of the four functions expands the run tables into five 65536-entry arrays; later calls share
 * that instance, and since a char16_t cannot exceed the last index, no lookup checks a range.
 */
#include <array>
#include <memory>

#include "platform/rtl/CharTables.h"

namespace kx::detail {
namespace {

// The run tables are compact; lookups go through full 64K tables built once on first use.
struct Tables {
  std::array<char16_t, 0x10000> Upper;
  std::array<char16_t, 0x10000> Lower;
  std::array<CharClass, 0x10000> Class;
  std::array<char16_t, 0x10000> Base;
  std::array<char16_t, 0x10000> Mark;

  Tables() {
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
      // Characters outside the runs map to themselves, so this fill must come before the runs
      // overwrite it.
      Upper[c] = Lower[c] = Base[c] = static_cast<char16_t>(c);
      Mark[c] = 0;
    }
    auto apply = [](std::array<char16_t, 0x10000>& ATable, const CaseRun* ARuns, std::size_t ACount) {
      for (std::size_t i = 0; i < ACount; ++i)
        for (std::uint32_t k = 0; k < ARuns[i].Count; ++k) {
          std::uint32_t code = ARuns[i].First + k * ARuns[i].Stride;
          // A Delta of -32 takes 0x61 to 0x41; with Stride 2, a run touches every other code.
          ATable[code] = static_cast<char16_t>(static_cast<std::int32_t>(code) + ARuns[i].Delta);
        }
    };
    apply(Upper, kUpperRuns, kUpperRunsCount);
    apply(Lower, kLowerRuns, kLowerRunsCount);
    for (std::size_t i = 0; i < kClassRunsCount; ++i) {
      // A class run ends where the next begins, so the runs must be sorted and start at 0: nothing
      // else fills Class.
      std::uint32_t end = i + 1 < kClassRunsCount ? kClassRuns[i + 1].First : 0x10000;
      for (std::uint32_t c = kClassRuns[i].First; c < end; ++c) Class[c] = kClassRuns[i].Class;
    }
    for (std::size_t i = 0; i < kBaseLettersCount; ++i) {
      Base[kBaseLetters[i].Code] = kBaseLetters[i].Base;
      Mark[kBaseLetters[i].Code] = kBaseLetters[i].Mark;
    }
  }
};

const Tables& tables() {
  static const std::unique_ptr<Tables> instance = std::make_unique<Tables>();
  return *instance;
}

} // namespace

char16_t char_upper(char16_t AChar) { return tables().Upper[AChar]; }
char16_t char_lower(char16_t AChar) { return tables().Lower[AChar]; }
CharClass char_class(char16_t AChar) { return tables().Class[AChar]; }
char16_t base_letter(char16_t AChar, char16_t* AMark) {
  const Tables& t = tables();
  if (AMark) *AMark = t.Mark[AChar];
  return t.Base[AChar];
}

} // namespace kx::detail
