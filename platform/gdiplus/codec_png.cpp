// PNG files through libpng: any colour type and depth read as 8-bit BGRA rows, written as RGB or
// RGBA.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus {

namespace {

struct MemoryReader {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Position;
};

void read_memory(png_structp APng, png_bytep AOut, png_size_t ACount) {
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(APng));
  if (ACount > r->Size - r->Position) png_error(APng, "truncated");
  std::memcpy(AOut, r->Data + r->Position, ACount);
  r->Position += ACount;
}

void write_memory(png_structp APng, png_bytep AData, png_size_t ACount) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(APng));
  try {
    out->insert(out->end(), AData, AData + ACount);
  } catch (...) {
    png_error(APng, "out of memory");
  }
}

void flush_memory(png_structp) {}
void quiet(png_structp, png_const_charp) {}
[[noreturn]] void fail(png_structp APng, png_const_charp) { png_longjmp(APng, 1); }

// The part that libpng may leave by a long jump: it holds nothing that needs destroying.
bool read_png(png_structp png, png_infop info, std::size_t AFileSize, BitmapObject* AOut) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!plausible(width, height, AFileSize)) return false;
  bool trns = png_get_valid(png, info, PNG_INFO_tRNS);
  bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || trns;

  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp colors = nullptr;
    int count = 0;
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p unused = nullptr;
    png_get_PLTE(png, info, &colors, &count);
    if (trns) png_get_tRNS(png, info, &alphas, &alphaCount, &unused);
    for (int i = 0; i < count; ++i)
      AOut->Palette.push_back(
          MakeARGB(i < alphaCount ? alphas[i] : 255, colors[i].red, colors[i].green, colors[i].blue));
    AOut->Format = depth == 1   ? PixelFormat1bppIndexed
                   : depth <= 4 ? PixelFormat4bppIndexed
                                : PixelFormat8bppIndexed;
  } else if (depth == 16) {
    AOut->Format = alpha ? PixelFormat64bppARGB : PixelFormat48bppRGB;
  } else {
    AOut->Format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  }
  png_set_expand(png);
  if (depth == 16) png_set_strip_16(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != png_size_t(width) * 4) return false;

  Storage storage = alpha ? Storage::ARGB : Storage::RGB;
  // Interlaced images are read pass by pass into the same rows, so those must start clear.
  if (!AOut->Allocate(int(width), int(height), storage, interlace != PNG_INTERLACE_NONE)) return false;
  png_uint_32 xres = 0, yres = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &xres, &yres, &unit) && unit == PNG_RESOLUTION_METER && xres && yres) {
    AOut->DpiX = REAL(xres * 0.0254), AOut->DpiY = REAL(yres * 0.0254);
  }
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(AOut->Row(int(y))), nullptr);
  png_read_end(png, nullptr);
  return true;
}

bool write_png(png_structp png, png_infop info, const BitmapObject* AImage, const std::uint32_t* APixels,
               bool AAlpha, bool AUnfiltered) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, png_uint_32(AImage->Width), png_uint_32(AImage->Height), 8,
               AAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (AUnfiltered) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_pHYs(png, info, png_uint_32(AImage->DpiX / 0.0254 + 0.5), png_uint_32(AImage->DpiY / 0.0254 + 0.5),
               PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_set_bgr(png);
  if (!AAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < AImage->Height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(APixels + std::size_t(y) * AImage->Width));
  png_write_end(png, info);
  return true;
}

bool encode_rows(const BitmapObject& AImage, const std::uint32_t* APixels, bool AAlpha, bool AUnfiltered,
                 Bytes& AOut) {
  AOut.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &fail, &quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  png_set_write_fn(png, &AOut, &write_memory, &flush_memory);
  bool ok = write_png(png, info, &AImage, APixels, AAlpha, AUnfiltered);
  png_destroy_write_struct(&png, &info);
  return ok;
}

} // namespace

bool decode_png(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  MemoryReader reader{AData, ASize, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &fail, &quiet);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, &read_memory);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  bool ok = read_png(png, info, ASize, &AOut);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool encode_png(const BitmapObject& AImage, const EncoderParameters*, Bytes& AOut) {
  std::vector<std::uint32_t> pixels = straight_pixels(AImage);
  bool alpha = uses_alpha(pixels) || IsAlphaPixelFormat(AImage.Format);
  // Drawn pictures of flat areas and sharp edges pack smaller with their rows left unfiltered,
  // and read back faster so; photographs pack smaller with a filter chosen row by row. Both are
  // written and the smaller kept, the unfiltered one on a tie.
  Bytes filtered;
  if (!encode_rows(AImage, pixels.data(), alpha, false, filtered)) return false;
  if (!encode_rows(AImage, pixels.data(), alpha, true, AOut)) return false;
  if (filtered.size() < AOut.size()) AOut.swap(filtered);
  return true;
}

} // namespace kx::gdiplus
