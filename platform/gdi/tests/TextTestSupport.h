/*
 * Fills surfaces with white, scans them for pixels of another colour and writes them out as
 * pictures. Pixels are 32-bit values with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
 * 7. The scan and the picture look at those colour bits alone, so a test that cares about the top
 * byte must read the pixel itself.
 */
#pragma once
// What the text tests share: surfaces to draw on, ink found on them, and PNGs to look at.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"

namespace kx::text::testing {

inline std::unique_ptr<gdi::Surface> white_surface(int AWidth, int AHeight) {
  auto surface = std::make_unique<gdi::Surface>(AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) surface->Row(y)[x] = 0x00FFFFFF;
  return surface;
}

struct Ink {
  // The bounds start inside out, so the first ink pixel sets all four. Until then they mean
  // nothing, which is why Width and Height answer 0 for an empty result.
  int Left = 1 << 30, Top = 1 << 30, Right = -(1 << 30), Bottom = -(1 << 30);  // Right, Bottom exclusive
  int Pixels = 0;
  bool Empty() const { return Pixels == 0; }
  int Width() const { return Empty() ? 0 : Right - Left; }
  int Height() const { return Empty() ? 0 : Bottom - Top; }
};

// The bounds of every pixel that is not APaper.
inline Ink ink_of(const gdi::Surface& ASurface, std::uint32_t APaper = 0x00FFFFFF) {
  Ink ink;
  for (int y = 0; y < ASurface.Height(); ++y)
    for (int x = 0; x < ASurface.Width(); ++x)
      if ((ASurface.Pixel(x, y) & 0xFFFFFF) != (APaper & 0xFFFFFF)) {
        ink.Left = std::min(ink.Left, x);
        ink.Top = std::min(ink.Top, y);
        // One past the pixel: ink in column 5 alone gives Left 5, Right 6 and a width of 1.
        ink.Right = std::max(ink.Right, x + 1);
        ink.Bottom = std::max(ink.Bottom, y + 1);
        ++ink.Pixels;
      }
  return ink;
}

// Saved under KX_TEST_OUTPUT (when set) to be looked at; opaque, whatever the alpha bytes say.
inline void save_png(const gdi::Surface& ASurface, const std::string& AName) {
  const char* folder = std::getenv("KX_TEST_OUTPUT");
  if (!folder || !*folder) return;
  std::string command = std::string("mkdir -p '") + folder + "'";
  // Failing to make the folder or open the file just skips the picture and does not fail the test.
  if (std::system(command.c_str()) != 0) return;
  std::string path = std::string(folder) + "/" + AName + ".png";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so a failure in any later png call ends
  // in the cleanup below, as does a failed creation above.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ASurface.Width(), ASurface.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(ASurface.Width()) * 3);
  for (int y = 0; y < ASurface.Height(); ++y) {
    for (int x = 0; x < ASurface.Width(); ++x) {
      std::uint32_t p = ASurface.Pixel(x, y);
      // PNG wants the bytes as red, green, blue, so the pixel is taken apart from the top down.
      row[x * 3] = static_cast<png_byte>(p >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

} // namespace kx::text::testing
