#pragma once
// Device-independent bitmap layouts: reading rows of any supported depth into 32-bit pixels and
// writing them back.

#include <cstdint>
#include <vector>

#include "platform/gdi/internal.h"

namespace kx::gdi::detail {

struct DibFormat {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int Bits = 32;
  DWORD Compression = BI_RGB;
  DWORD Masks[3] = {0, 0, 0};
  std::vector<RGBQUAD> Colors;
  int Stride = 0;

  // From a BITMAPINFO; false for sizes, depths or compressions that are not supported.
  bool FromInfo(const BITMAPINFO* AInfo, UINT AUsage);
  // The bytes of a row counted from the top of the image.
  const std::uint8_t* Line(const void* ABits, int ATopDownRow) const;
  std::uint8_t* Line(void* ABits, int ATopDownRow) const;
  // AIndexAsMono: one-bit rows hold black/white index bits (0 = black, 1 = white pixels).
  void Decode(const std::uint8_t* ALine, std::uint32_t* AOut, int ACount, bool AIndexAsMono) const;
  void Encode(const std::uint32_t* AIn, std::uint8_t* ALine, int ACount, bool AIndexAsMono) const;
  unsigned NearestIndex(std::uint32_t APixel) const;
};

const std::vector<RGBQUAD>& default_color_table(int ABits);
DibFormat bitmap_dib_format(const BitmapObject& ABitmap);

} // namespace kx::gdi::detail
