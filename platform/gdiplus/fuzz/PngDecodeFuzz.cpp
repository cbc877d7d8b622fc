// PNG files decoded from any bytes without a crash, and the decoded pixels all readable.

#include "platform/gdiplus/fuzz/FuzzImages.h"
namespace {

std::uint32_t crc32_of(const std::uint8_t* AData, std::size_t ASize) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < ASize; ++i) {
    crc ^= AData[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Every chunk's checksum made right again, so that changed chunks reach the decoder.
void fix_checksums(std::vector<std::uint8_t>& AData) {
  std::size_t at = 8;
  while (at + 12 <= AData.size()) {
    std::size_t length = (std::size_t(AData[at]) << 24) | (std::size_t(AData[at + 1]) << 16) |
                         (std::size_t(AData[at + 2]) << 8) | AData[at + 3];
    if (length > AData.size() - at - 12) break;
    std::uint32_t crc = crc32_of(AData.data() + at + 4, length + 4);
    for (int i = 0; i < 4; ++i) AData[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at += length + 12;
  }
}

} // namespace

using namespace kx::gdiplus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static const std::vector<std::uint8_t> valid = fuzz::sample(&encode_png);
  fuzz::decode(&decode_png, AData, ASize);
  std::vector<std::uint8_t> file = fuzz::patched(valid, AData, ASize);
  fix_checksums(file);
  fuzz::decode(&decode_png, file.data(), file.size());
  return 0;
}
