// PNG output through libpng.

#include "platform/gdi/png.h"

#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/internal.h"

namespace kx::gdi {

namespace {

// APixel returns a pixel as 0xAARRGGBB and is asked row by row, left to right. An empty size fails
// before the file is created, so an existing file of that name is not truncated.
bool write_png(const std::string& APath, int AWidth, int AHeight, bool AAlpha,
               const std::function<std::uint32_t(int, int)>& APixel) {
  if (AWidth <= 0 || AHeight <= 0) return false;
  // The smart pointer closes the file on each return path, including the one taken after a libpng
  // error.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(APath.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  int channels = AAlpha ? 4 : 3;
  std::vector<png_byte> row(std::size_t(AWidth) * channels);
  // With no error handler given, libpng reports failures by jumping back to here. The file and the
  // row buffer are created earlier, so the jump skips no destructor of theirs.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(AWidth), png_uint_32(AHeight), 8,
               AAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < AHeight; ++y) {
    for (int x = 0; x < AWidth; ++x) {
      std::uint32_t p = APixel(x, y);
      png_byte* out = row.data() + std::size_t(x) * channels;
      // PNG wants bytes in R, G, B, A order: 0x80FF4020 is written as FF 40 20, then 80 if alpha
      // is kept.
      out[0] = png_byte(p >> 16);
      out[1] = png_byte(p >> 8);
      out[2] = png_byte(p);
      if (AAlpha) out[3] = png_byte(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing brings out write errors still hidden in the stdio buffer; the result of the later
  // fclose is not seen.
  return std::fflush(file.get()) == 0;
}

} // namespace

bool SaveSurfacePNG(const Surface& ASurface, const std::string& APath, bool AKeepAlpha) {
  return write_png(APath, ASurface.Width(), ASurface.Height(), AKeepAlpha,
                   [&](int x, int y) { return ASurface.Pixel(x, y); });
}

bool SaveBitmapPNG(HBITMAP ABitmap, const std::string& APath, bool AKeepAlpha) {
  auto bmp = detail::find_bitmap(ABitmap);
  if (!bmp || !bmp->Pixels) return false;
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  const Surface& s = *bmp->Pixels;
  bool mono = bmp->Monochrome();
  // Monochrome pixels carry their value in bit 0, so they are spread to full white or black, and
  // alpha is dropped for them.
  return write_png(APath, s.Width(), s.Height(), AKeepAlpha && !mono, [&](int x, int y) {
    std::uint32_t p = s.Pixel(x, y);
    return mono ? ((p & 1) ? 0xFFFFFFFFu : 0xFF000000u) : p;
  });
}

bool SaveDCPNG(HDC ADC, const std::string& APath, bool AKeepAlpha) {
  auto dc = detail::find_dc(ADC);
  if (!dc) return false;
  if (dc->DCKind == detail::DCObject::Kind::Memory)
    return SaveBitmapPNG(detail::to_handle<HBITMAP>(dc->State.Bitmap.Handle()), APath, AKeepAlpha);
  if (dc->DCKind != detail::DCObject::Kind::Surface || !dc->WindowSurface) return false;
  // The DC's part of the surface: its visible region's extents, or all of it from the origin on.
  dc->WindowSurface->EnsurePixels();
  const Surface& s = *dc->WindowSurface;
  // Right and bottom are edges, not sizes: an origin of x = 30 on a surface 100 wide leaves 70
  // columns.
  RECT box{dc->Origin.x, dc->Origin.y, s.Width(), s.Height()};
  if (dc->Visible) {
    detail::Region r = *dc->Visible;
    // Cutting to the surface keeps the reads below in range. If nothing remains, the empty box
    // makes write_png return false.
    r.IntersectRect(0, 0, s.Width(), s.Height());
    box = r.Extents();
  }
  // The writer counts from zero, so the box's corner is added to reach surface coordinates.
  return write_png(APath, box.right - box.left, box.bottom - box.top, AKeepAlpha,
                   [&](int x, int y) { return s.Pixel(box.left + x, box.top + y); });
}

} // namespace kx::gdi
