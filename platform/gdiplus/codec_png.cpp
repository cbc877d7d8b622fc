// PNG files through libpng: any colour type and depth read as 8-bit BGRA rows, written as RGB or
// RGBA. The plain files the library writes itself are read by a shorter way of their own.

#include <png.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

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


// --- plain files ---------------------------------------------------------------------------------
//
// A plain file is 8-bit RGB or RGBA, not interlaced, with no chunks but IHDR, at most one pHYs,
// the IDAT chunks and IEND, in that order, every checksum right, and image data that inflates to
// exactly its rows. Such a file is inflated in one piece rather than a row at a time, and its rows
// are unfiltered straight into the bitmap. Whatever is not plain, or proves not to be on the way,
// is left to libpng, which decides about it as it always has: a plain file gives what libpng gives.

// Larger images are read a row at a time, without a second copy of their data.
constexpr std::size_t kMaxPlainBytes = std::size_t(4) << 20;

std::uint32_t big_endian(const std::uint8_t* AData) {
  return (std::uint32_t(AData[0]) << 24) | (std::uint32_t(AData[1]) << 16) | (std::uint32_t(AData[2]) << 8) |
         AData[3];
}

struct PlainChunk {
  const std::uint8_t* Data;
  std::uint32_t Length;
};

struct PlainFile {
  std::uint32_t Width = 0, Height = 0;
  bool Alpha = false;
  bool HasPhys = false;
  std::uint32_t ResX = 0, ResY = 0;
  std::uint8_t Unit = 0;
  std::vector<PlainChunk> Idat;
};

// The chunks of a plain file, or false.
bool scan_plain(const std::uint8_t* AData, std::size_t ASize, PlainFile& AFile) {
  static const std::uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (ASize < 8 || std::memcmp(AData, signature, 8) != 0) return false;
  std::size_t at = 8;
  // 0 before IHDR, 1 before the first IDAT, 2 among the IDATs.
  int stage = 0;
  for (;;) {
    if (ASize - at < 12) return false;
    const std::uint32_t length = big_endian(AData + at);
    if (length > 0x7FFFFFFFu || length > ASize - at - 12) return false;
    const std::uint8_t* type = AData + at + 4;
    const std::uint8_t* body = type + 4;
    if (crc32(0, type, length + 4) != big_endian(body + length)) return false;
    at += std::size_t(length) + 12;
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (stage != 0 || length != 13) return false;
      AFile.Width = big_endian(body), AFile.Height = big_endian(body + 4);
      // Depth 8; colour type RGB or RGBA; deflate, adaptive filters, no interlacing.
      if (body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] || body[11] || body[12]) return false;
      AFile.Alpha = body[9] == 6;
      stage = 1;
    } else if (stage == 0) {
      return false;
    } else if (std::memcmp(type, "pHYs", 4) == 0) {
      if (stage != 1 || length != 9 || AFile.HasPhys) return false;
      AFile.HasPhys = true;
      AFile.ResX = big_endian(body), AFile.ResY = big_endian(body + 4), AFile.Unit = body[8];
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      stage = 2;
      AFile.Idat.push_back({body, length});
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return stage == 2 && length == 0;
    } else {
      return false;
    }
  }
}

// The whole image data inflated into AOut, which it must fill exactly.
bool inflate_plain(const PlainFile& AFile, std::uint8_t* AOut, std::size_t ASize) {
  std::size_t last = AFile.Idat.size();
  while (last > 0 && AFile.Idat[last - 1].Length == 0) --last;
  if (last == 0) return false;
  z_stream z{};
  // Window size from the stream's header, as libpng asks.
  if (inflateInit2(&z, 0) != Z_OK) return false;
  z.next_out = AOut;
  z.avail_out = uInt(ASize);
  bool ok = true;
  for (std::size_t i = 0; ok && i < last; ++i) {
    z.next_in = const_cast<Bytef*>(AFile.Idat[i].Data);
    z.avail_in = AFile.Idat[i].Length;
    if (i + 1 < last) {
      // The stream may not end before the last of its data.
      while (ok && z.avail_in > 0) ok = inflate(&z, Z_NO_FLUSH) == Z_OK;
    } else {
      // Finishing in one call spares the stream its window when the data is in one chunk.
      ok = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_in == 0;
    }
  }
  ok = ok && z.avail_out == 0;
  inflateEnd(&z);
  return ok;
}

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const int p = int(a) + int(b) - int(c);
  const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes a row's filter in place; APrevious is the row above, unfiltered (zeros above the first).
void unfilter(std::uint8_t AFilter, std::uint8_t* ARow, const std::uint8_t* APrevious, std::size_t ABytes,
              std::size_t APixelBytes) {
  switch (AFilter) {
  case 1:
    for (std::size_t i = APixelBytes; i < ABytes; ++i) ARow[i] = std::uint8_t(ARow[i] + ARow[i - APixelBytes]);
    break;
  case 2:
    for (std::size_t i = 0; i < ABytes; ++i) ARow[i] = std::uint8_t(ARow[i] + APrevious[i]);
    break;
  case 3:
    for (std::size_t i = 0; i < APixelBytes; ++i) ARow[i] = std::uint8_t(ARow[i] + (APrevious[i] >> 1));
    for (std::size_t i = APixelBytes; i < ABytes; ++i)
      ARow[i] = std::uint8_t(ARow[i] + ((unsigned(ARow[i - APixelBytes]) + APrevious[i]) >> 1));
    break;
  case 4:
    for (std::size_t i = 0; i < APixelBytes; ++i) ARow[i] = std::uint8_t(ARow[i] + APrevious[i]);
    for (std::size_t i = APixelBytes; i < ABytes; ++i)
      ARow[i] = std::uint8_t(ARow[i] + paeth(ARow[i - APixelBytes], APrevious[i], APrevious[i - APixelBytes]));
    break;
  default:
    break;
  }
}

// R, G, B, A bytes as 0xAARRGGBB: read as little-endian words, red and blue change places; two
// pixels a step.
void rgba_to_argb(const std::uint8_t* AIn, std::uint32_t* AOut, int AWidth) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kGreenAlpha = 0xFF00FF00FF00FF00u, kLow = 0x000000FF000000FFu;
  int x = 0;
  for (; x + 2 <= AWidth; x += 2) {
    std::uint64_t p;
    std::memcpy(&p, AIn + std::size_t(x) * 4, 8);
    p = (p & kGreenAlpha) | ((p >> 16) & kLow) | ((p & kLow) << 16);
    std::memcpy(AOut + x, &p, 8);
  }
  if (x < AWidth) {
    std::uint32_t p;
    std::memcpy(&p, AIn + std::size_t(x) * 4, 4);
    AOut[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
  }
}

bool decode_plain(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  PlainFile file;
  if (!scan_plain(AData, ASize, file)) return false;
  if (!sane_size(file.Width, file.Height) || !plausible(file.Width, file.Height, ASize)) return false;
  const std::size_t pixel_bytes = file.Alpha ? 4 : 3;
  const std::size_t row_bytes = std::size_t(file.Width) * pixel_bytes;
  const std::size_t stride = row_bytes + 1;
  const std::size_t total = stride * file.Height;
  if (total > kMaxPlainBytes) return false;
  std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[total]);
  if (!inflate_plain(file, data.get(), total)) return false;
  for (std::size_t y = 0; y < file.Height; ++y)
    if (data[y * stride] > 4) return false;

  const int width = int(file.Width), height = int(file.Height);
  if (!AOut.Allocate(width, height, file.Alpha ? Storage::ARGB : Storage::RGB, false)) return false;
  AOut.Format = file.Alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  if (file.HasPhys && file.Unit == PNG_RESOLUTION_METER && file.ResX && file.ResY)
    AOut.DpiX = REAL(file.ResX * 0.0254), AOut.DpiY = REAL(file.ResY * 0.0254);
  const std::vector<std::uint8_t> zeros(row_bytes, 0);
  const std::uint8_t* previous = zeros.data();
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = data.get() + std::size_t(y) * stride;
    unfilter(row[0], row + 1, previous, row_bytes, pixel_bytes);
    previous = row + 1;
    if (file.Alpha) {
      rgba_to_argb(row + 1, AOut.Row(y), width);
    } else {
      const std::uint8_t* in = row + 1;
      std::uint32_t* out = AOut.Row(y);
      for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | (std::uint32_t(in[0]) << 16) | (std::uint32_t(in[1]) << 8) | in[2];
    }
  }
  return true;
}

} // namespace

bool decode_png_by_rows(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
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

bool decode_png(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  return decode_plain(AData, ASize, AOut) || decode_png_by_rows(AData, ASize, AOut);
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
