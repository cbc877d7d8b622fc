// Any bytes as the header of each picture kind: a size, or none; never a read past the data.
#include <cstdint>
#include <span>

#include "gauge/OrbGDIPImageSize.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  std::span<const std::uint8_t> data(AData, ASize);
  int width = 0, height = 0;
  using reader_type = bool (*)(std::span<const std::uint8_t>, int&, int&);
  for (reader_type reader : {reader_type(&GetJpegSize), reader_type(&GetPngSize), reader_type(&GetBmpSize),
                             reader_type(&GetTiffSize), reader_type(&GetGifSize)})
    if (reader(data, width, height) && (width < 0 || height < 0)) __builtin_trap();
  return 0;
}
