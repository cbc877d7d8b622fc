#pragma once
// Fuzz input read as changes to a valid file (bytes overwritten, the file cut short), so that
// mutations get past signatures, checksums and directory checks into a loader's depths.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx::testing {

// The input applied to a copy of ASample: the first two bytes say where to cut it, then each three
// bytes give an offset and a new value.
inline std::vector<std::uint8_t> patched(const std::vector<std::uint8_t>& ASample, const std::uint8_t* AData,
                                         std::size_t ASize) {
  std::vector<std::uint8_t> out = ASample;
  if (ASize >= 2) {
    std::size_t keep = (std::size_t(AData[0]) | (std::size_t(AData[1]) << 8)) % (out.size() + 1);
    if (keep > 0 && keep < out.size() && (AData[0] & 1)) out.resize(keep);
  }
  for (std::size_t i = 2; i + 2 < ASize && !out.empty(); i += 3) {
    std::size_t at = (std::size_t(AData[i]) | (std::size_t(AData[i + 1]) << 8)) % out.size();
    out[at] = AData[i + 2];
  }
  return out;
}

} // namespace kx::testing
