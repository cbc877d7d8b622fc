#pragma once
// A 32-bit pixel buffer: rows top-down, each pixel 0xAARRGGBB in native order (bytes B, G, R, A).
// Window backing stores, DIB sections and compatible bitmaps are surfaces.

#include <pixman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kx::gdi {

class Surface {
public:
  Surface(int AWidth, int AHeight) { Resize(AWidth, AHeight); }
  // A surface over memory someone else owns and keeps alive: ATopRow is the top row, AStridePixels
  // the distance from one row to the next below it (negative for bottom-up DIB sections).
  Surface(int AWidth, int AHeight, std::uint32_t* ATopRow, std::ptrdiff_t AStridePixels)
      : FWidth(AWidth < 0 ? 0 : AWidth), FHeight(AHeight < 0 ? 0 : AHeight), FTop(ATopRow),
        FStride(AStridePixels), FExternal(true) {}
  // A surface of that size whose pixels (all zero) are made only when EnsurePixels() is called:
  // the screen's, which is taken often for its metrics and seldom drawn on, is one.
  struct Deferred {};
  Surface(int AWidth, int AHeight, Deferred)
      : FWidth(AWidth < 0 ? 0 : AWidth), FHeight(AHeight < 0 ? 0 : AHeight), FDeferred(true) {}
  ~Surface() { ReleaseImage(); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Bytes from one row to the next; Width() * 4 for surfaces that own their pixels.
  int Stride() const { return static_cast<int>(FStride * 4); }
  // The top row; rows follow contiguously for surfaces that own their pixels.
  std::uint32_t* Bits() { return FTop; }
  const std::uint32_t* Bits() const { return FTop; }
  std::uint32_t* Row(int y) { return FTop + static_cast<std::ptrdiff_t>(y) * FStride; }
  const std::uint32_t* Row(int y) const { return FTop + static_cast<std::ptrdiff_t>(y) * FStride; }
  std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

  bool HasPixels() const { return !FDeferred; }
  // Whoever draws on or reads a surface that may be deferred calls this first.
  void EnsurePixels() {
    if (!FDeferred) return;
    FDeferred = false;
    FPixels.assign(static_cast<std::size_t>(FWidth) * FHeight, 0);
    FTop = FPixels.data();
    FStride = FWidth;
  }

  // New size; the pixels that both sizes share are kept, new ones are zero. A surface over
  // external memory keeps its size.
  void Resize(int AWidth, int AHeight) {
    if (FExternal) return;
    AWidth = AWidth < 0 ? 0 : AWidth;
    AHeight = AHeight < 0 ? 0 : AHeight;
    if (FDeferred) {
      FWidth = AWidth;
      FHeight = AHeight;
      return;
    }
    // In place: a window resized back and forth keeps its memory. Rows move towards the start
    // when they get shorter and towards the end when they get longer, so none is overwritten
    // before it has moved.
    ReleaseImage();
    const std::size_t count = static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight);
    const std::size_t held = FPixels.size();
    if (count > held) FPixels.resize(count); // zero beyond what was held
    std::uint32_t* pixels = FPixels.data();
    const int rows = AHeight < FHeight ? AHeight : FHeight;
    const int shared = AWidth < FWidth ? AWidth : FWidth;
    auto move_row = [&](int y) {
      std::uint32_t* to = pixels + static_cast<std::size_t>(y) * AWidth;
      if (AWidth != FWidth && shared > 0)
        std::memmove(to, pixels + static_cast<std::size_t>(y) * FWidth, sizeof(std::uint32_t) * shared);
      std::fill(to + shared, to + AWidth, 0u);
    };
    if (AWidth <= FWidth)
      for (int y = 0; y < rows; ++y) move_row(y);
    else
      for (int y = rows - 1; y >= 0; --y) move_row(y);
    const std::size_t kept_end = static_cast<std::size_t>(rows) * AWidth;
    if (kept_end < held && kept_end < count) std::fill(pixels + kept_end, pixels + std::min(count, held), 0u);
    if (count < FPixels.size()) FPixels.resize(count);
    FWidth = AWidth;
    FHeight = AHeight;
    FTop = FPixels.data();
    FStride = AWidth;
  }

  // A pixman image over the pixels (a8r8g8b8), made on first use and valid until the next Resize.
  pixman_image_t* Image() {
    EnsurePixels();
    if (!FImage && FWidth > 0 && FHeight > 0)
      FImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, FWidth, FHeight, FTop, Stride());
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
  std::uint32_t* FTop = nullptr;
  std::ptrdiff_t FStride = 0;
  bool FExternal = false;
  bool FDeferred = false;
  pixman_image_t* FImage = nullptr;
};

} // namespace kx::gdi
