#pragma once
// The image codecs: BMP, JPEG, GIF, TIFF and PNG, each a decoder and an encoder, listed with the
// descriptions callers look them up by.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdiplus/internal.h"

namespace kx::gdiplus {

using Bytes = std::vector<std::uint8_t>;

struct Codec {
  CLSID Clsid;
  GUID Format;
  const char16_t* Name;
  const char16_t* Description;
  const char16_t* Extensions;
  const char16_t* Mime;
  std::vector<BYTE> Signature;
  std::vector<BYTE> Mask;
  // False for data the codec cannot read; AOut then holds nothing of use.
  bool (*Decode)(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
  bool (*Encode)(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);
};

const std::vector<Codec>& codecs();
const Codec* codec_of(const CLSID& AClsid);

// Whether a file of AFileSize bytes may hold that many pixels: compression packs many pixels into
// a byte, but not thousands; absurd headers are refused before memory is taken for them.
inline bool plausible_pixels(std::int64_t APixels, std::size_t AFileSize) {
  return APixels <= kMaxImagePixels && APixels <= (std::int64_t(1) << 20) + std::int64_t(AFileSize) * 16384;
}
inline bool plausible(std::int64_t AWidth, std::int64_t AHeight, std::size_t AFileSize) {
  return sane_size(AWidth, AHeight) && plausible_pixels(AWidth * AHeight, AFileSize);
}

// A decoded image (its raw format set), or the failure's status.
Status decode_image(const std::uint8_t* AData, std::size_t ASize, std::unique_ptr<BitmapObject>& AOut);

// A device-independent bitmap's pixels: header, colour table (or bit masks) and rows.
bool decode_dib(const BITMAPINFOHEADER& AHeader, const std::uint8_t* AColors, std::size_t AColorBytes,
                const std::uint8_t* ABits, std::size_t ABitsSize, BitmapObject& AOut);

// The pixels as straight ARGB rows, and whether any is less than opaque.
std::vector<std::uint32_t> straight_pixels(const BitmapObject& AImage);
bool uses_alpha(const std::vector<std::uint32_t>& APixels);

bool decode_bmp(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
bool encode_bmp(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);
bool decode_png(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
// The same through libpng a row at a time, whatever the file: decode_png answers as this does.
bool decode_png_by_rows(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
bool encode_png(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);
bool decode_jpeg(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
bool encode_jpeg(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);
bool decode_gif(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
bool encode_gif(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);
bool decode_tiff(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut);
bool encode_tiff(const BitmapObject& AImage, const EncoderParameters* AParams, Bytes& AOut);

} // namespace kx::gdiplus
