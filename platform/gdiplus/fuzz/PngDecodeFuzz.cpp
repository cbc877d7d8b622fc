// PNG files decoded from any bytes without a crash, the decoded pixels all readable, and the plain
// files' own short way giving exactly what libpng gives row by row.

#include <zlib.h>

#include <algorithm>

#include "platform/gdiplus/fuzz/FuzzImages.h"
namespace {

using kx::gdiplus::BitmapObject;

void put32(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
  for (int shift = 24; shift >= 0; shift -= 8) AOut.push_back(std::uint8_t(AValue >> shift));
}

void put_chunk(std::vector<std::uint8_t>& AOut, const char* AType, const std::vector<std::uint8_t>& ABody) {
  put32(AOut, std::uint32_t(ABody.size()));
  const std::size_t start = AOut.size();
  AOut.insert(AOut.end(), AType, AType + 4);
  AOut.insert(AOut.end(), ABody.begin(), ABody.end());
  put32(AOut, std::uint32_t(crc32(0, AOut.data() + start, uInt(AOut.size() - start))));
}

// Every chunk's checksum made right again, so that changed chunks reach the decoder.
void fix_checksums(std::vector<std::uint8_t>& AData) {
  std::size_t at = 8;
  while (at + 12 <= AData.size()) {
    std::size_t length = (std::size_t(AData[at]) << 24) | (std::size_t(AData[at + 1]) << 16) |
                         (std::size_t(AData[at + 2]) << 8) | AData[at + 3];
    if (length > AData.size() - at - 12) break;
    std::uint32_t crc = std::uint32_t(crc32(0, AData.data() + at + 4, uInt(length + 4)));
    for (int i = 0; i < 4; ++i) AData[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    at += length + 12;
  }
}

// A plain file whose image data, filter bytes and all, is the input after a byte of width and
// colour type: the stream and the chunks are sound, so the rows reach the unfiltering.
std::vector<std::uint8_t> plain_of_rows(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize < 1) return {};
  const std::uint32_t width = 1 + (AData[0] & 0x3F);
  const bool alpha = AData[0] & 0x40;
  uLongf size = compressBound(uLong(ASize - 1));
  std::vector<std::uint8_t> z(size);
  if (compress2(z.data(), &size, AData + 1, uLong(ASize - 1), AData[0] & 0x80 ? 0 : 6) != Z_OK) return {};
  z.resize(size);
  const std::size_t row = std::size_t(width) * (alpha ? 4 : 3) + 1;
  const std::uint32_t height = std::uint32_t(std::max<std::size_t>(1, (ASize - 1 + row - 1) / row));
  std::vector<std::uint8_t> file = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<std::uint8_t> header;
  put32(header, width);
  put32(header, height);
  header.insert(header.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});
  put_chunk(file, "IHDR", header);
  put_chunk(file, "IDAT", z);
  put_chunk(file, "IEND", {});
  return file;
}

// Both ways answer alike, and alike to the pixel.
void decode_both_ways(const std::uint8_t* AData, std::size_t ASize) {
  kx::gdiplus::fuzz::decode(&kx::gdiplus::decode_png, AData, ASize);
  BitmapObject fast, rows;
  const bool ok = kx::gdiplus::decode_png(AData, ASize, fast);
  if (ok != kx::gdiplus::decode_png_by_rows(AData, ASize, rows)) std::abort();
  if (!ok) return;
  if (fast.Width != rows.Width || fast.Height != rows.Height || fast.Format != rows.Format ||
      !(fast.Kind == rows.Kind) || fast.DpiX != rows.DpiX || fast.DpiY != rows.DpiY)
    std::abort();
  for (int y = 0; y < rows.Height; ++y)
    for (int x = 0; x < rows.Width; ++x)
      if (fast.Row(y)[x] != rows.Row(y)[x]) std::abort();
}

} // namespace

using namespace kx::gdiplus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  static const std::vector<std::uint8_t> valid = fuzz::sample(&encode_png);
  decode_both_ways(AData, ASize);
  std::vector<std::uint8_t> file = fuzz::patched(valid, AData, ASize);
  fix_checksums(file);
  decode_both_ways(file.data(), file.size());
  file = plain_of_rows(AData, ASize);
  decode_both_ways(file.data(), file.size());
  return 0;
}
