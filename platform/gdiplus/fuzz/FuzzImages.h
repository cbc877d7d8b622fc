#pragma once
// What the decoder fuzz targets share. Each target reads its input two ways: as a whole file, and
// as changes to a valid file of its format.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdiplus/codecs.h"
#include "testing/FuzzPatch.h"

namespace kx::gdiplus::fuzz {

// A valid file of the codec's format: a small picture with a gradient and translucent pixels.
inline std::vector<std::uint8_t> sample(bool (*AEncode)(const BitmapObject&, const EncoderParameters*,
                                                        Bytes&)) {
  BitmapObject image;
  image.Allocate(13, 7, Storage::ARGB);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      image.Row(y)[x] = MakeARGB(BYTE(x * 19 + 10), BYTE(x * 19), BYTE(y * 36), 99);
  Bytes out;
  if (!AEncode(image, nullptr, out)) std::abort();
  return out;
}

using kx::testing::patched;

// Decodes and, when that succeeds, reads every pixel of every frame.
inline void decode(bool (*ADecode)(const std::uint8_t*, std::size_t, BitmapObject&),
                   const std::uint8_t* AData, std::size_t ASize) {
  BitmapObject image;
  if (!ADecode(AData, ASize, image)) return;
  if (!image.Scan0 || !sane_size(image.Width, image.Height)) std::abort();
  std::uint32_t sum = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) sum += image.Get(x, y);
  for (const auto& frame : image.Frames)
    for (int y = 0; y < frame->Height; ++y) sum += frame->Row(y)[frame->Width - 1];
  volatile std::uint32_t keep = sum;
  (void)keep;
}

} // namespace kx::gdiplus::fuzz
