#pragma once
// A 32-bit pixel buffer: rows top-down, each pixel 0xAARRGGBB in native order (bytes B, G, R, A).
// Window backing stores, DIB sections and compatible bitmaps are surfaces.

#include <pixman.h>

#include <cstdint>
#include <vector>

namespace kx::gdi {

class Surface {
public:
  Surface(int AWidth, int AHeight) { Resize(AWidth, AHeight); }
  ~Surface() { ReleaseImage(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Stride() const { return FWidth * 4; }
  std::uint32_t* Bits() { return FPixels.data(); }
  const std::uint32_t* Bits() const { return FPixels.data(); }
  std::uint32_t* Row(int y) { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
  const std::uint32_t* Row(int y) const { return FPixels.data() + static_cast<std::size_t>(y) * FWidth; }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

  // New size; the pixels that both sizes share are kept, new ones are zero.
  void Resize(int AWidth, int AHeight) {
    AWidth = AWidth < 0 ? 0 : AWidth;
    AHeight = AHeight < 0 ? 0 : AHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(AWidth) * AHeight);
    for (int y = 0; y < AHeight && y < FHeight; ++y)
      for (int x = 0; x < AWidth && x < FWidth; ++x) pixels[static_cast<std::size_t>(y) * AWidth + x] = Row(y)[x];
    ReleaseImage();
    FPixels.swap(pixels);
    FWidth = AWidth;
    FHeight = AHeight;
  }

  // A pixman image over the pixels (a8r8g8b8), made on first use and valid until the next Resize.
  pixman_image_t* Image() {
    if (!FImage && FWidth > 0 && FHeight > 0)
      FImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, FWidth, FHeight, FPixels.data(), Stride());
    return FImage;
  }

private:
  void ReleaseImage() {
    if (FImage) pixman_image_unref(FImage);
    FImage = nullptr;
  }

  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
  pixman_image_t* FImage = nullptr;
};

} // namespace kx::gdi
