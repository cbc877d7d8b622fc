// Any bytes as the header of each picture kind: a size, or none; never a read past the data.
#include <cstdint>
#include <span>

#include "gauge/OrbGDIPImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  std::span<const std::uint8_t> data(AData, ASize);
  int width = 0, height = 0;
  for (auto reader : {&GetJpegSize, &GetPngSize, &GetBmpSize, &GetTiffSize, &GetGifSize})
    if (reader(data, width, height) && (width < 0 || height < 0)) __builtin_trap();
  return 0;
}
