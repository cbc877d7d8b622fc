#pragma once
// Compiled-in resources. The resource compiler (tools/rescomp) turns a folder's manifest into a
// table that registers itself with the program's module at start-up; FindResourceW and the other
// resource functions read it.

#include <cstddef>
#include <cstdint>

namespace kx::win {

// One entry of a compiled table. A type or name is either a number (Text null) or upper-case text.
struct ResourceEntry {
  std::uint16_t TypeId;
  const char16_t* TypeText;
  std::uint16_t NameId;
  const char16_t* NameText;
  const std::uint8_t* Data;
  std::size_t Size;
};

// Adds a table to the program's module; the entries must live for the whole run.
void RegisterResources(const ResourceEntry* AEntries, std::size_t ACount);

} // namespace kx::win
