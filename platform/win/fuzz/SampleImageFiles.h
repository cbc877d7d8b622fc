#pragma once
// Small valid bitmap, icon and cursor files, made byte by byte, for the loader fuzz targets to
// change: paletted and bit-field bitmaps, an icon of two sizes and depths, a cursor with a hot spot.

#include <cstdint>
#include <vector>

namespace kx::win::fuzz {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& AOut, std::uint32_t AValue) {
  for (int i = 0; i < 2; ++i) AOut.push_back(std::uint8_t(AValue >> (8 * i)));
}
inline void put32(Bytes& AOut, std::uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut.push_back(std::uint8_t(AValue >> (8 * i)));
}

// A DIB of AHeaderSize header bytes (16 bits: 5-6-5 bit fields), its colour table and rows; with
// AMask, an icon image: twice the height in the header and the mask rows after the colour rows.
inline Bytes dib(int AWidth, int AHeight, int ABits, std::uint32_t AHeaderSize, bool AMask) {
  Bytes out;
  put32(out, AHeaderSize);
  put32(out, std::uint32_t(AWidth));
  put32(out, std::uint32_t(AMask ? 2 * AHeight : AHeight));
  put16(out, 1);
  put16(out, std::uint32_t(ABits));
  put32(out, ABits == 16 ? 3 : 0);
  out.resize(40);
  if (ABits == 16)
    for (std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) put32(out, mask);
  if (out.size() < AHeaderSize) out.resize(AHeaderSize);
  if (ABits <= 8) {
    // The 3-D grays first, which loading may map to the system's colours.
    for (std::uint32_t colour : {0xC0C0C0u, 0x808080u, 0xDFDFDFu}) put32(out, colour);
    for (std::uint32_t i = 3; i < (1u << ABits); ++i) put32(out, i * 0x0F1F2F);
  }
  std::size_t stride = (std::size_t(AWidth) * std::size_t(ABits) + 31) / 32 * 4;
  for (std::size_t i = 0; i < stride * std::size_t(AHeight); ++i) out.push_back(std::uint8_t(i * 37 + 11));
  if (AMask) {
    std::size_t maskStride = (std::size_t(AWidth) + 31) / 32 * 4;
    for (std::size_t i = 0; i < maskStride * std::size_t(AHeight); ++i) out.push_back(i % 3 ? 0x00 : 0xF0);
  }
  return out;
}

inline Bytes bitmap_file(int AWidth, int AHeight, int ABits, std::uint32_t AHeaderSize) {
  Bytes image = dib(AWidth, AHeight, ABits, AHeaderSize, false);
  std::size_t rows = (std::size_t(AWidth) * std::size_t(ABits) + 31) / 32 * 4 * std::size_t(AHeight);
  Bytes out{'B', 'M'};
  put32(out, std::uint32_t(14 + image.size()));
  put32(out, 0);
  put32(out, std::uint32_t(14 + image.size() - rows));
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

struct IconImage {
  int Size, Bits;
  std::uint16_t HotX = 0, HotY = 0;
};

// An icon file (AType 1) or cursor file (AType 2) of square images.
inline Bytes icon_file(std::uint16_t AType, const std::vector<IconImage>& AImages) {
  Bytes out;
  put16(out, 0);
  put16(out, AType);
  put16(out, std::uint32_t(AImages.size()));
  std::vector<Bytes> images;
  std::uint32_t offset = std::uint32_t(6 + 16 * AImages.size());
  for (const IconImage& image : AImages) {
    images.push_back(dib(image.Size, image.Size, image.Bits, 40, true));
    out.push_back(std::uint8_t(image.Size));
    out.push_back(std::uint8_t(image.Size));
    out.push_back(image.Bits <= 8 ? std::uint8_t(1u << image.Bits) : 0);
    out.push_back(0);
    put16(out, AType == 2 ? image.HotX : 1);
    put16(out, AType == 2 ? image.HotY : std::uint32_t(image.Bits));
    put32(out, std::uint32_t(images.back().size()));
    put32(out, offset);
    offset += std::uint32_t(images.back().size());
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

inline const std::vector<Bytes>& sample_bitmaps() {
  static const std::vector<Bytes> files{bitmap_file(5, 3, 4, 40), bitmap_file(3, 2, 16, 124)};
  return files;
}
inline const Bytes& sample_icon() {
  static const Bytes file = icon_file(1, {{16, 4}, {32, 32}});
  return file;
}
inline const Bytes& sample_cursor() {
  static const Bytes file = icon_file(2, {{32, 1, 3, 5}});
  return file;
}

} // namespace kx::win::fuzz
