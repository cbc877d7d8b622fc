// TIFF files decoded from any bytes without a crash, and the decoded pixels all readable.

#include "platform/gdiplus/fuzz/FuzzImages.h"

using namespace kx::gdiplus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static const std::vector<std::uint8_t> valid = fuzz::sample(&encode_tiff);
  fuzz::decode(&decode_tiff, AData, ASize);
  std::vector<std::uint8_t> file = fuzz::patched(valid, AData, ASize);
  fuzz::decode(&decode_tiff, file.data(), file.size());
  return 0;
}
