// Bitmaps: their pixels, creation from memory and from the platform's bitmaps, locking, pixel
// access, frames and the image queries.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdiplus/codecs.h"
#include "platform/gdiplus/render.h"

namespace kx::gdiplus {

// Makes a deep copy of the pixels, so the new bitmap owns its memory even when the source draws on
// a caller's buffer. The cached view and the lock state are not among the members copied.
BitmapObject::BitmapObject(const BitmapObject& A)
    : GpBitmap(A), Width(A.Width), Height(A.Height), Format(A.Format), Kind(A.Kind), RawFormat(A.RawFormat),
      DpiX(A.DpiX), DpiY(A.DpiY), Flags(A.Flags), Palette(A.Palette), Frames(A.Frames),
      FrameDimension(A.FrameDimension), ActiveFrame(A.ActiveFrame) {
  // The copy is packed at four bytes a pixel whatever the source's stride is, which is why the
  // rows are copied one by one and not as a single block.
  Stride = Width * 4;
  Own.reset(new std::uint8_t[std::size_t(Stride) * Height]);
  Scan0 = Own.get();
  for (int y = 0; y < Height; ++y) std::memcpy(Row(y), A.Row(y), std::size_t(Stride));
}

// The surface only borrows the pixels of View or Scan0. The destructor body runs before the
// members are destroyed, so the surface goes first and never outlives the memory it points to.
BitmapObject::~BitmapObject() {
  if (ViewSurface) cairo_surface_destroy(ViewSurface);
}

// Gives the bitmap a packed buffer of its own and drops the one it owned before. Sizes are checked
// before any member changes, so a false return leaves the object as it was. Format is not set
// here; callers set it themselves.
bool BitmapObject::Allocate(int AWidth, int AHeight, Storage AStorage, bool AZeroed) {
  if (!sane_size(AWidth, AHeight)) return false;
  Width = AWidth, Height = AHeight, Kind = AStorage;
  Stride = AWidth * 4;
  std::size_t bytes = std::size_t(Stride) * AHeight;
  Own.reset(AZeroed ? new std::uint8_t[bytes]() : new std::uint8_t[bytes]);
  Scan0 = Own.get();
  External = false;
  Touch();
  return true;
}

// Returns straight ARGB whatever the storage is. Coordinates are not checked, so callers must keep
// them inside the bitmap.
ARGB BitmapObject::Get(int x, int y) const {
  std::uint32_t p = Row(y)[x];
  switch (Kind) {
  case Storage::PARGB:
    return unpremultiply(p);
  case Storage::RGB:
    // The top byte of RGB storage carries no meaning, since a caller's own memory may hold
    // anything there; it is reported as opaque.
    return p | 0xFF000000u;
  default:
    return p;
  }
}

// The counterpart of Get: takes straight ARGB and converts it to the storage. It does not call
// Touch, so a loop over many pixels can do that once at the end, as GdipBitmapUnlockBits does.
void BitmapObject::Set(int x, int y, ARGB AColor) {
  std::uint32_t& p = Row(y)[x];
  switch (Kind) {
  case Storage::PARGB:
    p = premultiply(AColor);
    break;
  case Storage::RGB:
    p = AColor | 0xFF000000u;
    break;
  default:
    p = AColor;
    break;
  }
}

// Returns a cairo surface showing the bitmap's current pixels. Cairo wants premultiplied colours,
// so ARGB storage is shown through a converted copy in View, while PARGB and RGB storage are
// wrapped in place. The surface belongs to the bitmap, and callers must not destroy it.
cairo_surface_t* source_surface(BitmapObject& B) {
  // A caller can write to external memory without Generation changing. For ARGB storage the view
  // is a copy that would miss such writes, so it is rebuilt on each call; the other storages share
  // the memory and need no rebuild for that.
  bool stale = !B.ViewSurface || B.ViewGeneration != B.Generation || (B.External && B.Kind == Storage::ARGB);
  if (!stale) {
    // Pixels may have been written behind cairo's back since the last use, so it is told to drop
    // whatever it derived from them.
    cairo_surface_mark_dirty(B.ViewSurface);
    return B.ViewSurface;
  }
  // The old surface must go before View is rewritten or freed below, because it may still point
  // into it.
  if (B.ViewSurface) cairo_surface_destroy(B.ViewSurface);
  B.ViewSurface = nullptr;
  if (B.Kind == Storage::ARGB) {
    if (!B.View) B.View.reset(new std::uint32_t[std::size_t(B.Width) * B.Height]);
    for (int y = 0; y < B.Height; ++y) {
      const std::uint32_t* src = B.Row(y);
      std::uint32_t* dst = B.View.get() + std::size_t(y) * B.Width;
      for (int x = 0; x < B.Width; ++x) dst[x] = premultiply(src[x]);
    }
    B.ViewSurface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(B.View.get()),
                                                        CAIRO_FORMAT_ARGB32, B.Width, B.Height, B.Width * 4);
  } else {
    B.View.reset();
    B.ViewSurface = cairo_image_surface_create_for_data(
        B.Scan0, B.Kind == Storage::RGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, B.Width, B.Height,
        B.Stride);
  }
  // Recording the generation is what lets the next call reuse this surface while the pixels stay
  // unchanged.
  B.ViewGeneration = B.Generation;
  return B.ViewSurface;
}

namespace {

// Picks the 32-bit storage for a pixel format. Indexed formats get ARGB because palette entries
// can carry alpha; formats with neither alpha nor a palette get RGB, where each pixel reads as
// opaque.
Storage storage_for(PixelFormat AFormat) {
  if (AFormat == PixelFormat32bppPARGB || AFormat == PixelFormat64bppPARGB) return Storage::PARGB;
  if (IsAlphaPixelFormat(AFormat) || IsIndexedPixelFormat(AFormat)) return Storage::ARGB;
  return Storage::RGB;
}

} // namespace

// Copies a rectangle into a new bitmap with its own pixels. It returns null for an empty
// rectangle, for one that reaches outside the source and for a size that Allocate refuses, so
// callers choose the status. A format of 0 keeps the source's format.
std::unique_ptr<BitmapObject> clone_area(const BitmapObject& S, int x, int y, int w, int h,
                                         PixelFormat AFormat) {
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > S.Width || y + h > S.Height) return nullptr;
  auto b = std::make_unique<BitmapObject>();
  PixelFormat format = AFormat ? AFormat : S.Format;
  if (!b->Allocate(w, h, storage_for(format))) return nullptr;
  b->Format = format;
  b->DpiX = S.DpiX, b->DpiY = S.DpiY;
  b->Palette = S.Palette;
  for (int j = 0; j < h; ++j) {
    // The storage kinds are compared, not the formats, because they need not go together: a bitmap
    // made from an 8-bit HBITMAP has an indexed format but RGB storage, so a copy in the same
    // format gets ARGB storage and goes pixel by pixel through Get and Set.
    if (b->Kind == S.Kind) {
      std::memcpy(b->Row(j), S.Row(y + j) + x, std::size_t(w) * 4);
    } else {
      for (int i = 0; i < w; ++i) b->Set(i, j, S.Get(x + i, y + j));
    }
  }
  return b;
}

} // namespace kx::gdiplus

using namespace kx::gdiplus;

namespace {

// Bytes per pixel of the formats LockBits hands out.
int lock_bytes(PixelFormat AFormat) {
  switch (AFormat) {
  case PixelFormat32bppARGB:
  case PixelFormat32bppPARGB:
  case PixelFormat32bppRGB:
    return 4;
  case PixelFormat24bppRGB:
    return 3;
  default:
    // Zero also means that the format cannot be locked; GdipBitmapLockBits refuses it on that
    // ground.
    return 0;
  }
}

// Writes one pixel in the lock format, going through the straight ARGB that Get returns, so any
// storage can serve any lock format. AOut needs room for lock_bytes(AFormat) bytes.
void read_pixel(const BitmapObject& B, int x, int y, PixelFormat AFormat, std::uint8_t* AOut) {
  ARGB c = B.Get(x, y);
  switch (AFormat) {
  case PixelFormat32bppPARGB:
    c = premultiply(c);
    [[fallthrough]];
  case PixelFormat32bppARGB:
    std::memcpy(AOut, &c, 4);
    break;
  case PixelFormat32bppRGB:
    c |= 0xFF000000u;
    std::memcpy(AOut, &c, 4);
    break;
  default:
    // Three bytes in the order blue, green, red. Only 24-bit locks come here, as lock_bytes has
    // turned away the other formats.
    AOut[0] = BYTE(c), AOut[1] = BYTE(c >> 8), AOut[2] = BYTE(c >> 16);
    break;
  }
}

// The reverse of read_pixel: brings the caller's bytes to straight ARGB and lets Set convert them
// to the storage. Formats without alpha are made opaque on the way.
void write_pixel(BitmapObject& B, int x, int y, PixelFormat AFormat, const std::uint8_t* AIn) {
  ARGB c;
  switch (AFormat) {
  case PixelFormat32bppPARGB:
    std::memcpy(&c, AIn, 4);
    c = unpremultiply(c);
    break;
  case PixelFormat32bppARGB:
    std::memcpy(&c, AIn, 4);
    break;
  case PixelFormat32bppRGB:
    std::memcpy(&c, AIn, 4);
    c |= 0xFF000000u;
    break;
  default:
    c = 0xFF000000u | ARGB(AIn[0]) | (ARGB(AIn[1]) << 8) | (ARGB(AIn[2]) << 16);
    break;
  }
  B.Set(x, y, c);
}

// True when the lock format matches the stored layout bit for bit, so that the caller can be
// handed the bitmap's own memory. A 24-bit lock never qualifies, since the storage has four bytes
// a pixel.
bool direct_lock(const BitmapObject& B, PixelFormat AFormat) {
  return (AFormat == PixelFormat32bppPARGB && B.Kind == Storage::PARGB) ||
         (AFormat == PixelFormat32bppARGB && B.Kind == Storage::ARGB) ||
         (AFormat == PixelFormat32bppRGB && B.Kind == Storage::RGB);
}

// Formats a bitmap can be made in.
bool known_format(PixelFormat AFormat) {
  switch (AFormat) {
  case PixelFormat1bppIndexed:
  case PixelFormat4bppIndexed:
  case PixelFormat8bppIndexed:
  case PixelFormat16bppGrayScale:
  case PixelFormat16bppRGB555:
  case PixelFormat16bppRGB565:
  case PixelFormat16bppARGB1555:
  case PixelFormat24bppRGB:
  case PixelFormat32bppRGB:
  case PixelFormat32bppARGB:
  case PixelFormat32bppPARGB:
  case PixelFormat48bppRGB:
  case PixelFormat64bppARGB:
  case PixelFormat64bppPARGB:
    return true;
  default:
    return false;
  }
}

BitmapObject* bitmap_of(GpImage* AImage) { return as<BitmapObject>(AImage); }

// The palette a new indexed bitmap starts with: black and white, the 16 basic colours, or those
// and a colour cube with grey steps.
std::vector<ARGB> default_palette(PixelFormat AFormat) {
  static const ARGB kBasic[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                  0xFF008080, 0xFF808080, 0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                  0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
  if (AFormat == PixelFormat1bppIndexed) return {0xFF000000, 0xFFFFFFFF};
  std::vector<ARGB> p(kBasic, kBasic + 16);
  if (AFormat == PixelFormat4bppIndexed) return p;
  // The cube takes entries 16 to 231, six levels a channel in steps of 51, with entry 16 + 36r +
  // 6g + b. Pure red (5, 0, 0) is therefore entry 196.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(MakeARGB(255, BYTE(r * 51), BYTE(g * 51), BYTE(b * 51)));
  while (p.size() < 256) {
    // The last 24 entries are greys starting from black: entry 232 gives 0 and entry 255 gives 23
    // * 255 / 24 = 244.
    BYTE v = BYTE((p.size() - 232) * 255 / 24);
    p.push_back(MakeARGB(255, v, v, v));
  }
  return p;
}

// One row of pixels of a format into 32-bit pixels of the storage.
void convert_row(const std::uint8_t* AIn, PixelFormat AFormat, const std::vector<ARGB>& APalette, int AWidth,
                 std::uint32_t* AOut, Storage AKind) {
  // Reads a 16-bit value low byte first, without asking for aligned input.
  auto word = [&](int i) { return std::uint32_t(AIn[i * 2] | (AIn[i * 2 + 1] << 8)); };
  auto from_palette = [&](std::uint32_t AIndex) {
    // An index past the end of the palette gives opaque black instead of reading beyond the
    // vector.
    return AIndex < APalette.size() ? APalette[AIndex] : 0xFF000000u;
  };
  for (int x = 0; x < AWidth; ++x) {
    ARGB c = 0;
    switch (AFormat) {
    case PixelFormat1bppIndexed:
      // The leftmost pixel sits in the top bit: pixel 0 is shifted down by 7, pixel 7 by 0.
      c = from_palette((AIn[x / 8] >> (7 - x % 8)) & 1);
      break;
    case PixelFormat4bppIndexed:
      // Even pixels are in the high half of the byte: pixel 3 is the low half of byte 1.
      c = from_palette((AIn[x / 2] >> (x % 2 ? 0 : 4)) & 15);
      break;
    case PixelFormat8bppIndexed:
      c = from_palette(AIn[x]);
      break;
    case PixelFormat16bppGrayScale: {
      BYTE v = BYTE(word(x) >> 8);
      c = MakeARGB(255, v, v, v);
      break;
    }
    case PixelFormat16bppRGB555:
    case PixelFormat16bppARGB1555: {
      std::uint32_t w = word(x);
      // Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7
      // = 255, and 16 becomes 128 | 4 = 132. A plain shift would leave white at 248.
      auto five = [](std::uint32_t v) { return BYTE((v << 3) | (v >> 2)); };
      // Only the 1555 format reads its top bit as alpha, fully on or fully off; for 555 the bit is
      // ignored and the pixel is opaque.
      BYTE a = AFormat == PixelFormat16bppARGB1555 && !(w & 0x8000) ? 0 : 255;
      c = MakeARGB(a, five((w >> 10) & 31), five((w >> 5) & 31), five(w & 31));
      break;
    }
    case PixelFormat16bppRGB565: {
      std::uint32_t w = word(x);
      // Green has six bits here, so it is widened by 2 and refilled from its top two: 63 becomes
      // 252 | 3 = 255.
      c = MakeARGB(255, BYTE(((w >> 11) & 31) << 3 | ((w >> 11) & 31) >> 2),
                   BYTE(((w >> 5) & 63) << 2 | ((w >> 5) & 63) >> 4), BYTE((w & 31) << 3 | (w & 31) >> 2));
      break;
    }
    case PixelFormat24bppRGB:
      c = MakeARGB(255, AIn[x * 3 + 2], AIn[x * 3 + 1], AIn[x * 3]);
      break;
    case PixelFormat48bppRGB:
      // Channels are 16 bits wide, low byte first, in the order blue, green, red; the odd offsets
      // pick the high byte of each and drop the rest.
      c = MakeARGB(255, AIn[x * 6 + 5], AIn[x * 6 + 3], AIn[x * 6 + 1]);
      break;
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
      c = MakeARGB(AIn[x * 8 + 7], AIn[x * 8 + 5], AIn[x * 8 + 3], AIn[x * 8 + 1]);
      if (AFormat == PixelFormat64bppPARGB) c = unpremultiply(c);
      break;
    case PixelFormat32bppCMYK: {
      const std::uint8_t* p = AIn + x * 4;
      c = MakeARGB(255, BYTE((255 - p[0]) * (255 - p[3]) / 255), BYTE((255 - p[1]) * (255 - p[3]) / 255),
                   BYTE((255 - p[2]) * (255 - p[3]) / 255));
      break;
    }
    default:
      std::memcpy(&c, AIn + x * 4, 4);
      break;
    }
    // Up to here c is straight ARGB, except for 32-bit PARGB input, which the next line puts
    // right.
    AOut[x] = AKind == Storage::PARGB ? premultiply(c) : AKind == Storage::RGB ? c | 0xFF000000u : c;
    // This input is premultiplied already, and premultiplying it again would darken it: at alpha
    // 0x80 a channel of 0x40 would drop to about 0x20. The original four bytes replace the result.
    if (AKind == Storage::PARGB && AFormat == PixelFormat32bppPARGB) std::memcpy(&AOut[x], AIn + x * 4, 4);
  }
}

// Makes a blank bitmap and hands its ownership to the caller through AOut, which is written only
// on success.
Status new_bitmap(int AWidth, int AHeight, PixelFormat AFormat, GpBitmap** AOut) {
  auto b = std::make_unique<BitmapObject>();
  if (!b->Allocate(AWidth, AHeight, storage_for(AFormat))) return OutOfMemory;
  b->Format = AFormat;
  if (IsIndexedPixelFormat(AFormat)) b->Palette = default_palette(AFormat);
  // RGB pixels start as opaque black with the top byte set, the same form that Set and convert_row
  // store.
  if (b->Kind == Storage::RGB)
    for (int y = 0; y < AHeight; ++y) std::fill(b->Row(y), b->Row(y) + AWidth, 0xFF000000u);
  *AOut = b.release();
  return Ok;
}

} // namespace

// --- creation --------------------------------------------------------------------------------

Status GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                 GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  // The out parameter is already null at this point, so the failures from here on leave the caller
  // with a null bitmap and not with a stale pointer.
  if (width <= 0 || height <= 0 || !known_format(format)) return InvalidParameter;
  if (!sane_size(width, height)) return OutOfMemory;
  return guarded([&] {
    if (!scan0) return new_bitmap(width, height, format, bitmap);
    int bits = int(GetPixelFormatSize(format));
    // Rows must start on 4-byte boundaries and hold the full width. Ten pixels of 24 bits need
    // (240 + 7) / 8 = 30 bytes, so 32 is the smallest stride accepted. The sign is ignored here
    // because a negative stride is allowed.
    if (stride % 4 != 0 || stride == 0 || std::abs(stride) < (std::int64_t(width) * bits + 7) / 8)
      return InvalidParameter;
    auto b = std::make_unique<BitmapObject>();
    b->Width = width, b->Height = height, b->Format = format;
    if (bits == 32 && stride > 0 && format != PixelFormat32bppCMYK) {
      // The caller's memory is the bitmap: drawing on it changes the caller's pixels.
      b->Kind = storage_for(format);
      // The memory is borrowed, so the caller has to keep it alive for as long as the bitmap uses
      // it. In the other branch the pixels are converted into the bitmap's own buffer, and later
      // changes to scan0 do not show.
      b->Scan0 = scan0;
      b->Stride = stride;
      b->External = true;
    } else {
      if (!b->Allocate(width, height, storage_for(format))) return OutOfMemory;
      b->Format = format;
      if (IsIndexedPixelFormat(format)) b->Palette = default_palette(format);
      // With a negative stride scan0 points at the top row and the following rows lie at lower
      // addresses; the signed offset covers both directions.
      for (int y = 0; y < height; ++y)
        convert_row(scan0 + std::ptrdiff_t(y) * stride, format, b->Palette, width, b->Row(y), b->Kind);
    }
    *bitmap = b.release();
    return Ok;
  });
}

Status GdipCreateBitmapFromGraphics(INT width, INT height, GpGraphics* target, GpBitmap** bitmap) {
  auto* g = as<GraphicsObject>(target);
  if (!g || !bitmap || width <= 0 || height <= 0) return InvalidParameter;
  if (!sane_size(width, height)) return OutOfMemory;
  // Premultiplied storage is what cairo works on, so source_surface can later wrap these pixels
  // without a converted copy.
  return guarded([&] { return new_bitmap(width, height, PixelFormat32bppPARGB, bitmap); });
}

// Works out how large the colour table and the pixel block are, then leaves the decoding to
// decode_dib. The pixel data carries no length of its own, so the sizes follow from the header,
// and the caller's memory must really be that large.
Status GdipCreateBitmapFromGdiDib(const BITMAPINFO* gdiBitmapInfo, void* gdiBitmapData, GpBitmap** bitmap) {
  if (!gdiBitmapInfo || !gdiBitmapData || !bitmap) return InvalidParameter;
  return guarded([&] {
    const BITMAPINFOHEADER& h = gdiBitmapInfo->bmiHeader;
    auto b = std::make_unique<BitmapObject>();
    // The height is negative for a top-down DIB. Widening to 64 bits first keeps abs defined even
    // for the smallest 32-bit value.
    std::int64_t height = std::abs(std::int64_t(h.biHeight));
    // DIB rows are padded to 32 bits: 10 pixels of 24 bits give (240 + 31) / 32 = 8 words, or 32
    // bytes.
    std::size_t stride = std::size_t(((std::int64_t(h.biWidth) * h.biBitCount + 31) / 32) * 4);
    // A biClrUsed of 0 stands for the full table, 256 entries at 8 bits. Above 8 bits no table is
    // counted, unless the next line finds the three colour masks in its place.
    std::size_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    if (h.biCompression == 3 /* BI_BITFIELDS */) colors = 3;
    if (!decode_dib(h, reinterpret_cast<const std::uint8_t*>(gdiBitmapInfo->bmiColors), colors * 4,
                    static_cast<const std::uint8_t*>(gdiBitmapData), stride * std::size_t(height), *b))
      return InvalidParameter;
    b->RawFormat = ImageFormatMemoryBMP;
    *bitmap = b.release();
    return Ok;
  });
}

namespace {

// A platform bitmap's top AHeight rows as 32-bit pixels, top down; false when it has fewer.
bool read_rows(HBITMAP ABitmap, int AWidth, int AHeight, void* AOut) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = AWidth;
  // A negative height asks for the rows top down, the order in which the bitmaps here store them.
  bi.bmiHeader.biHeight = -AHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  // Rows of 32-bit pixels need no padding, so AOut must hold exactly AWidth * AHeight pixels.
  int lines = GetDIBits(dc, ABitmap, 0, UINT(AHeight), AOut, &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  return lines == AHeight;
}

} // namespace

Status GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE, GpBitmap** bitmap) {
  if (!hbm || !bitmap) return InvalidParameter;
  BITMAP info{};
  // GetObjectW also accepts other kinds of GDI object; a result of any other size means that this
  // handle is not a bitmap.
  if (GetObjectW(hbm, sizeof info, &info) != sizeof info || info.bmWidth <= 0 || info.bmHeight == 0)
    return InvalidParameter;
  int width = info.bmWidth, height = std::abs(info.bmHeight);
  if (!sane_size(width, height)) return OutOfMemory;
  return guarded([&] {
    auto b = std::make_unique<BitmapObject>();
    // The rows are fetched as 32-bit pixels whatever the depth of the source, so the storage is
    // RGB in each case. Format below only records the original depth.
    if (!b->Allocate(width, height, Storage::RGB)) return OutOfMemory;
    switch (info.bmBitsPixel) {
    case 1:
      b->Format = PixelFormat1bppIndexed;
      break;
    case 4:
      b->Format = PixelFormat4bppIndexed;
      break;
    case 8:
      b->Format = PixelFormat8bppIndexed;
      break;
    case 16:
      b->Format = PixelFormat16bppRGB555;
      break;
    case 24:
      b->Format = PixelFormat24bppRGB;
      break;
    default:
      b->Format = PixelFormat32bppRGB;
      break;
    }
    // Allocate packs the rows at width * 4 bytes, so the whole buffer can be filled as one block.
    if (!read_rows(hbm, width, height, b->Scan0)) return InvalidParameter;
    // The platform's bitmaps carry no alpha for the library: every pixel is opaque.
    for (int y = 0; y < height; ++y)
      for (std::uint32_t* p = b->Row(y); p != b->Row(y) + width; ++p) *p |= 0xFF000000u;
    *bitmap = b.release();
    return Ok;
  });
}

Status GdipCreateBitmapFromHICON(HICON hicon, GpBitmap** bitmap) {
  if (!hicon || !bitmap) return InvalidParameter;
  ICONINFO ii{};
  // GetIconInfo creates new bitmaps that the caller has to delete. That is why the result of the
  // work below is held in a status and not returned at once: both handles must be released on
  // success and on failure.
  if (!GetIconInfo(hicon, &ii)) return InvalidParameter;
  BITMAP info{};
  GetObjectW(ii.hbmMask, sizeof info, &info);
  // A monochrome icon keeps its image below its mask in one bitmap twice as high.
  int width = info.bmWidth, height = ii.hbmColor ? info.bmHeight : info.bmHeight / 2;
  Status status = guarded([&] {
    if (width <= 0 || height <= 0) return InvalidParameter;
    auto b = std::make_unique<BitmapObject>();
    if (!b->Allocate(width, height, Storage::ARGB)) return OutOfMemory;
    b->Format = PixelFormat32bppARGB;
    auto rows_of = [&](HBITMAP ABitmap, int AHeight) {
      std::vector<std::uint32_t> rows(std::size_t(width) * std::size_t(AHeight));
      // An empty vector marks a failed read; it is tested once both images have been fetched.
      if (!read_rows(ABitmap, width, AHeight, rows.data())) rows.clear();
      return rows;
    };
    std::vector<std::uint32_t> mask = rows_of(ii.hbmMask, ii.hbmColor ? height : 2 * height);
    std::vector<std::uint32_t> colour =
        ii.hbmColor ? rows_of(ii.hbmColor, height)
                    : std::vector<std::uint32_t>(mask.begin() + std::ptrdiff_t(mask.size() / 2), mask.end());
    if (mask.empty() || colour.empty()) return InvalidParameter;
    // Colours with an alpha channel keep it; without, the mask decides what shows.
    bool alpha = ii.hbmColor &&
                 std::any_of(colour.begin(), colour.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        bool hidden = (mask[i] & 0xFFFFFFu) != 0;
        // White in the mask means transparent. Such pixels become 0, and the rest are made opaque.
        b->Row(y)[x] = alpha ? colour[i] : hidden ? 0 : (colour[i] | 0xFF000000u);
      }
    b->RawFormat = ImageFormatMemoryBMP;
    *bitmap = b.release();
    return Ok;
  });
  DeleteObject(ii.hbmMask);
  if (ii.hbmColor) DeleteObject(ii.hbmColor);
  return status;
}

// Flattens the bitmap onto a background colour in a new 32-bit DIB section. The caller owns the
// returned handle and must delete it; the bitmap itself does not change.
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, HBITMAP* hbmReturn, ARGB background) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || !hbmReturn) return InvalidParameter;
  if (b->Locked) return WrongState;
  return guarded([&] {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = b->Width;
    bi.bmiHeader.biHeight = b->Height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hbm = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!hbm || !bits) return OutOfMemory;
    // The image over the background colour, premultiplied as the platform blends 32-bit bitmaps.
    std::uint32_t bg = premultiply(background);
    std::uint32_t bgAlpha = bg >> 24;
    for (int y = 0; y < b->Height; ++y) {
      // A positive biHeight makes the section bottom-up, so row 0 of the image goes to the last
      // row in memory.
      auto* dst = static_cast<std::uint32_t*>(bits) + std::size_t(b->Height - 1 - y) * b->Width;
      for (int x = 0; x < b->Width; ++x) {
        std::uint32_t s = premultiply(b->Get(x, y));
        std::uint32_t inv = 255 - (s >> 24);
        // An opaque pixel hides the background and a fully transparent background adds nothing, so
        // in both cases the source pixel is already the result.
        if (inv == 0 || bgAlpha == 0) {
          dst[x] = s;
          continue;
        }
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          // Source-over on premultiplied channels, alpha included, with 127 added for rounding.
          // Half red 0x80800000 over opaque white has inv 127: red is 128 + 127 = 255, green and
          // blue are 127, and the result is 0xFFFF7F7F. The clamp keeps a rounding excess from
          // spilling into the next channel.
          std::uint32_t v = ((s >> shift) & 0xFF) + (((bg >> shift) & 0xFF) * inv + 127) / 255;
          out |= std::min<std::uint32_t>(v, 255) << shift;
        }
        dst[x] = out;
      }
    }
    *hbmReturn = hbm;
    return Ok;
  });
}

// --- images ----------------------------------------------------------------------------------

Status GdipCloneImage(GpImage* image, GpImage** cloneImage) {
  auto* b = bitmap_of(image);
  if (!b || !cloneImage) return InvalidParameter;
  // While a lock is open, pixels may sit in a buffer that has not been written back yet, so a copy
  // taken now could miss them.
  if (b->Locked) return WrongState;
  return guarded([&] {
    *cloneImage = new BitmapObject(*b);
    return Ok;
  });
}

// Ends the ownership that the creation and clone functions give away. Pointers obtained from a
// direct lock die with the bitmap.
Status GdipDisposeImage(GpImage* image) {
  if (!image) return InvalidParameter;
  delete image;
  return Ok;
}

Status GdipGetImageBounds(GpImage* image, GpRectF* srcRect, GpUnit* srcUnit) {
  auto* b = bitmap_of(image);
  if (!b || !srcRect || !srcUnit) return InvalidParameter;
  *srcRect = {0, 0, REAL(b->Width), REAL(b->Height)};
  *srcUnit = UnitPixel;
  return Ok;
}

Status GdipGetImageDimension(GpImage* image, REAL* width, REAL* height) {
  auto* b = bitmap_of(image);
  if (!b || !width || !height) return InvalidParameter;
  *width = REAL(b->Width), *height = REAL(b->Height);
  return Ok;
}

Status GdipGetImageType(GpImage* image, ImageType* type) {
  if (!bitmap_of(image) || !type) return InvalidParameter;
  *type = ImageTypeBitmap;
  return Ok;
}

Status GdipGetImageWidth(GpImage* image, UINT* width) {
  auto* b = bitmap_of(image);
  if (!b || !width) return InvalidParameter;
  *width = UINT(b->Width);
  return Ok;
}

Status GdipGetImageHeight(GpImage* image, UINT* height) {
  auto* b = bitmap_of(image);
  if (!b || !height) return InvalidParameter;
  *height = UINT(b->Height);
  return Ok;
}

Status GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution) {
  auto* b = bitmap_of(image);
  if (!b || !resolution) return InvalidParameter;
  *resolution = b->DpiX;
  return Ok;
}

Status GdipGetImageVerticalResolution(GpImage* image, REAL* resolution) {
  auto* b = bitmap_of(image);
  if (!b || !resolution) return InvalidParameter;
  *resolution = b->DpiY;
  return Ok;
}

// Adds to the stored flags on each call. The alpha flag follows the pixel format alone, so an ARGB
// bitmap reports it even when all its pixels are opaque.
Status GdipGetImageFlags(GpImage* image, UINT* flags) {
  auto* b = bitmap_of(image);
  if (!b || !flags) return InvalidParameter;
  *flags = b->Flags | ImageFlagsColorSpaceRGB | (IsAlphaPixelFormat(b->Format) ? ImageFlagsHasAlpha : 0);
  return Ok;
}

Status GdipGetImageRawFormat(GpImage* image, GUID* format) {
  auto* b = bitmap_of(image);
  if (!b || !format) return InvalidParameter;
  *format = b->RawFormat;
  return Ok;
}

Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  auto* b = bitmap_of(image);
  if (!b || !format) return InvalidParameter;
  *format = b->Format;
  return Ok;
}

Status GdipGetImageThumbnail(GpImage* image, UINT thumbWidth, UINT thumbHeight, GpImage** thumbImage,
                             GetThumbnailImageAbort, void*) {
  auto* b = bitmap_of(image);
  if (!b || !thumbImage) return InvalidParameter;
  // Both sizes zero ask for the default of 120 x 120; a single zero is refused by the next line.
  if (thumbWidth == 0 && thumbHeight == 0) thumbWidth = thumbHeight = 120;
  if (thumbWidth == 0 || thumbHeight == 0 || !sane_size(thumbWidth, thumbHeight)) return OutOfMemory;
  return guarded([&] {
    auto t = std::make_unique<BitmapObject>();
    if (!t->Allocate(int(thumbWidth), int(thumbHeight), Storage::PARGB)) return OutOfMemory;
    t->Format = PixelFormat32bppPARGB;
    cairo_surface_t* dst =
        cairo_image_surface_create_for_data(t->Scan0, CAIRO_FORMAT_ARGB32, t->Width, t->Height, t->Stride);
    cairo_t* cr = cairo_create(dst);
    // The axes are scaled separately, so proportions are not kept: a 240 x 120 image drawn into 60
    // x 60 is scaled by 0.25 and 0.5.
    cairo_scale(cr, double(thumbWidth) / b->Width, double(thumbHeight) / b->Height);
    cairo_set_source_surface(cr, source_surface(*b), 0, 0);
    // The filter belongs to the source pattern, which cairo_set_source_surface has just created;
    // set any earlier, it would be lost.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The surface only borrows the thumbnail's pixels, so it is destroyed before the bitmap is
    // handed over.
    cairo_surface_destroy(dst);
    *thumbImage = t.release();
    return Ok;
  });
}

Status GdipImageGetFrameDimensionsCount(GpImage* image, UINT* count) {
  if (!bitmap_of(image) || !count) return InvalidParameter;
  *count = 1;
  return Ok;
}

Status GdipImageGetFrameDimensionsList(GpImage* image, GUID* dimensionIDs, UINT count) {
  auto* b = bitmap_of(image);
  if (!b || !dimensionIDs || count < 1) return InvalidParameter;
  dimensionIDs[0] = b->FrameDimension;
  return Ok;
}

Status GdipImageGetFrameCount(GpImage* image, const GUID* dimensionID, UINT* count) {
  auto* b = bitmap_of(image);
  if (!b || !count) return InvalidParameter;
  // A null dimension is accepted and means the bitmap's only one; GdipImageSelectActiveFrame, by
  // contrast, requires it.
  if (dimensionID && !(*dimensionID == b->FrameDimension)) return InvalidParameter;
  *count = b->Frames.empty() ? 1 : UINT(b->Frames.size());
  return Ok;
}

Status GdipImageSelectActiveFrame(GpImage* image, const GUID* dimensionID, UINT frameIndex) {
  auto* b = bitmap_of(image);
  if (!b || !dimensionID) return InvalidParameter;
  if (!(*dimensionID == b->FrameDimension)) return InvalidParameter;
  // Frames is empty for a bitmap without a frame list, which still counts as one frame; index 0 is
  // then valid and selecting it changes nothing.
  UINT frames = b->Frames.empty() ? 1 : UINT(b->Frames.size());
  if (frameIndex >= frames) return InvalidParameter;
  if (b->Locked) return WrongState;
  if (b->Frames.empty() || frameIndex == b->ActiveFrame) return Ok;
  return guarded([&] {
    const BitmapObject& f = *b->Frames[frameIndex];
    b->Width = f.Width, b->Height = f.Height, b->Kind = f.Kind, b->Stride = f.Stride;
    // The frame's pixels are copied, not shared, so drawing on the bitmap leaves the stored frame
    // as it was. Changes made to the pixels on show are lost when another frame is selected.
    b->Own.reset(new std::uint8_t[std::size_t(f.Stride) * f.Height]);
    std::memcpy(b->Own.get(), f.Scan0, std::size_t(f.Stride) * f.Height);
    b->Scan0 = b->Own.get();
    b->External = false;
    b->ActiveFrame = frameIndex;
    b->Touch();
    return Ok;
  });
}

Status GdipImageRotateFlip(GpImage* image, RotateFlipType rfType) {
  auto* b = bitmap_of(image);
  if (!b || rfType < RotateNoneFlipNone || rfType > Rotate270FlipX) return InvalidParameter;
  if (b->Locked) return WrongState;
  return guarded([&] {
    // The low two bits are the number of clockwise quarter turns and the upper four values add a
    // horizontal flip, applied before the turn. The range check above keeps rfType within these
    // eight values.
    int turns = rfType & 3;
    bool flipX = rfType >= RotateNoneFlipX;
    int w = b->Width, h = b->Height;
    // An odd number of quarter turns swaps width and height.
    int nw = turns % 2 ? h : w, nh = turns % 2 ? w : h;
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(nw) * nh * 4]);
    auto* out = reinterpret_cast<std::uint32_t*>(pixels.get());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int sx = flipX ? w - 1 - x : x;
        int nx = x, ny = y;
        switch (turns) {
        case 1:
          // A quarter turn makes the top row the right-hand column. In a 3 x 2 image, (0, 0) moves
          // to (1, 0) and (2, 1) to (0, 2).
          nx = h - 1 - y, ny = x;
          break;
        case 2:
          nx = w - 1 - x, ny = h - 1 - y;
          break;
        case 3:
          nx = y, ny = w - 1 - x;
          break;
        default:
          break;
        }
        // Stored pixels are moved as they are, so no storage kind loses precision through a
        // conversion.
        out[std::size_t(ny) * nw + nx] = b->Row(y)[sx];
      }
    // The new buffer takes over only once it is complete, since the loop reads the old one. A
    // bitmap that used a caller's memory owns its pixels from here on, and drawing no longer
    // reaches that memory.
    b->Own = std::move(pixels);
    b->Scan0 = b->Own.get();
    b->External = false;
    b->Width = nw, b->Height = nh, b->Stride = nw * 4;
    b->Touch();
    return Ok;
  });
}

Status GdipGetImagePaletteSize(GpImage* image, INT* size) {
  auto* b = bitmap_of(image);
  if (!b || !size) return InvalidParameter;
  *size = INT(sizeof(ColorPalette) + sizeof(ARGB) * (std::max<std::size_t>(b->Palette.size(), 1) - 1));
  return Ok;
}

Status GdipGetImagePalette(GpImage* image, ColorPalette* palette, INT size) {
  auto* b = bitmap_of(image);
  if (!b || !palette) return InvalidParameter;
  INT needed = INT(sizeof(ColorPalette) + sizeof(ARGB) * (std::max<std::size_t>(b->Palette.size(), 1) - 1));
  // A buffer that is too small is refused before anything is written; GdipGetImagePaletteSize
  // gives the size needed.
  if (size < needed) return InvalidParameter;
  palette->Flags = 0;
  palette->Count = UINT(b->Palette.size());
  std::copy(b->Palette.begin(), b->Palette.end(), palette->Entries);
  return Ok;
}

Status GdipSetImagePalette(GpImage* image, const ColorPalette* palette) {
  auto* b = bitmap_of(image);
  if (!b || !palette || palette->Count > 256) return InvalidParameter;
  return guarded([&] {
    b->Palette.assign(palette->Entries, palette->Entries + palette->Count);
    return Ok;
  });
}

// Bitmaps here hold no properties. The count is 0, a lookup of any item answers PropertyNotFound,
// and the list functions below accept only a request for zero entries and write nothing.
Status GdipGetPropertyCount(GpImage* image, UINT* numOfProperty) {
  if (!bitmap_of(image) || !numOfProperty) return InvalidParameter;
  *numOfProperty = 0;
  return Ok;
}

Status GdipGetPropertyIdList(GpImage* image, UINT numOfProperty, PROPID* list) {
  if (!bitmap_of(image) || !list) return InvalidParameter;
  return numOfProperty == 0 ? Ok : InvalidParameter;
}

Status GdipGetPropertyItemSize(GpImage* image, PROPID, UINT* size) {
  if (!bitmap_of(image) || !size) return InvalidParameter;
  return PropertyNotFound;
}

Status GdipGetPropertyItem(GpImage* image, PROPID, UINT, PropertyItem* buffer) {
  if (!bitmap_of(image) || !buffer) return InvalidParameter;
  return PropertyNotFound;
}

Status GdipGetPropertySize(GpImage* image, UINT* totalBufferSize, UINT* numProperties) {
  if (!bitmap_of(image) || !totalBufferSize || !numProperties) return InvalidParameter;
  *totalBufferSize = 0, *numProperties = 0;
  return Ok;
}

Status GdipGetAllPropertyItems(GpImage* image, UINT totalBufferSize, UINT numProperties,
                               PropertyItem* allItems) {
  if (!bitmap_of(image) || !allItems) return InvalidParameter;
  return totalBufferSize == 0 && numProperties == 0 ? Ok : InvalidParameter;
}

Status GdipRemovePropertyItem(GpImage* image, PROPID) {
  if (!bitmap_of(image)) return InvalidParameter;
  return PropertyNotFound;
}

Status GdipSetPropertyItem(GpImage* image, const PropertyItem* item) {
  if (!bitmap_of(image) || !item) return InvalidParameter;
  return PropertyNotSupported;
}

Status GdipImageForceValidation(GpImage* image) { return bitmap_of(image) ? Ok : InvalidParameter; }

// --- bitmaps ---------------------------------------------------------------------------------

Status GdipCloneBitmapArea(REAL x, REAL y, REAL width, REAL height, PixelFormat format, GpBitmap* srcBitmap,
                           GpBitmap** dstBitmap) {
  // Position and size are rounded separately, halves away from zero. On a bitmap 10 wide, x 0.5
  // and width 9.5 become 1 and 10, which reaches past the edge and is refused.
  return GdipCloneBitmapAreaI(INT(std::lround(x)), INT(std::lround(y)), INT(std::lround(width)),
                              INT(std::lround(height)), format, srcBitmap, dstBitmap);
}

Status GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, PixelFormat format, GpBitmap* srcBitmap,
                            GpBitmap** dstBitmap) {
  auto* b = as<BitmapObject>(srcBitmap);
  // A format of 0 is let through because clone_area takes it as the source's own.
  if (!b || !dstBitmap || (format && !known_format(format))) return InvalidParameter;
  if (b->Locked) return WrongState;
  return guarded([&] {
    auto copy = clone_area(*b, x, y, width, height, format);
    if (!copy) return InvalidParameter;
    copy->RawFormat = ImageFormatMemoryBMP;
    *dstBitmap = copy.release();
    return Ok;
  });
}

// Gives the caller a rectangle of pixels in the format asked for, by one of three routes: straight
// into the bitmap's memory, through a temporary LockBuffer, or through a buffer the caller
// supplies. The rectangle, flags and format are remembered for GdipBitmapUnlockBits. A bitmap
// takes one lock at a time.
Status GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                          BitmapData* lockedBitmapData) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || !lockedBitmapData || !(flags & (ImageLockModeRead | ImageLockModeWrite))) return InvalidParameter;
  if (b->Locked) return WrongState;
  GpRect r = rect ? *rect : GpRect{0, 0, b->Width, b->Height};
  // The sums are made in 64 bits so that a huge width cannot overflow and slip past the test.
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || std::int64_t(r.X) + r.Width > b->Width ||
      std::int64_t(r.Y) + r.Height > b->Height)
    return InvalidParameter;
  int bytes = lock_bytes(format);
  if (!bytes) return InvalidParameter;
  bool userBuffer = flags & ImageLockModeUserInputBuf;
  if (userBuffer && (!lockedBitmapData->Scan0 || lockedBitmapData->Stride == 0)) return InvalidParameter;
  return guarded([&] {
    lockedBitmapData->Width = UINT(r.Width);
    lockedBitmapData->Height = UINT(r.Height);
    lockedBitmapData->PixelFormat = format;
    lockedBitmapData->Reserved = 0;
    if (!userBuffer && direct_lock(*b, format)) {
      lockedBitmapData->Scan0 = reinterpret_cast<std::uint8_t*>(b->Row(r.Y) + r.X);
      lockedBitmapData->Stride = b->Stride;
      // GdipBitmapUnlockBits takes a missing LockBuffer as the sign that nothing has to be copied
      // back.
      b->LockBuffer.reset();
    } else {
      if (!userBuffer) {
        // Rounds the row up to a multiple of 4 bytes: five 24-bit pixels take 15 bytes and get a
        // stride of 16.
        int stride = (r.Width * bytes + 3) & ~3;
        b->LockBuffer.reset(new std::uint8_t[std::size_t(stride) * r.Height]());
        lockedBitmapData->Scan0 = b->LockBuffer.get();
        lockedBitmapData->Stride = stride;
      }
      // A write-only lock skips this, so the temporary buffer stays zeroed. Pixels the caller
      // leaves unwritten are then stored as zeros and do not keep their old colours.
      if (flags & ImageLockModeRead)
        for (int y = 0; y < r.Height; ++y) {
          auto* row = static_cast<std::uint8_t*>(lockedBitmapData->Scan0) +
                      std::ptrdiff_t(y) * lockedBitmapData->Stride;
          for (int x = 0; x < r.Width; ++x) read_pixel(*b, r.X + x, r.Y + y, format, row + x * bytes);
        }
    }
    // Set last, so a failure above leaves the bitmap unlocked.
    b->Locked = true;
    b->LockRect = r;
    b->LockFlags = flags;
    b->LockFormat = format;
    return Ok;
  });
}

// Closes the lock. Rectangle, format and flags come from the bitmap, but Scan0 and Stride are read
// from the argument, so the caller must pass back the data that GdipBitmapLockBits filled in.
Status GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* lockedBitmapData) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || !lockedBitmapData) return InvalidParameter;
  if (!b->Locked) return WrongState;
  bool copied = b->LockBuffer || (b->LockFlags & ImageLockModeUserInputBuf);
  if ((b->LockFlags & ImageLockModeWrite) && copied) {
    int bytes = lock_bytes(b->LockFormat);
    for (int y = 0; y < b->LockRect.Height; ++y) {
      auto* row = static_cast<const std::uint8_t*>(lockedBitmapData->Scan0) +
                  std::ptrdiff_t(y) * lockedBitmapData->Stride;
      for (int x = 0; x < b->LockRect.Width; ++x)
        write_pixel(*b, b->LockRect.X + x, b->LockRect.Y + y, b->LockFormat, row + x * bytes);
    }
  }
  // Freed only after the copy above, because Scan0 may point into this buffer.
  b->LockBuffer.reset();
  b->Locked = false;
  // Needed for a direct lock as well: nothing was copied, yet the pixels may have changed.
  if (b->LockFlags & ImageLockModeWrite) b->Touch();
  return Ok;
}

Status GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || !color || x < 0 || y < 0 || x >= b->Width || y >= b->Height) return InvalidParameter;
  if (b->Locked) return WrongState;
  *color = b->Get(x, y);
  return Ok;
}

Status GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || x < 0 || y < 0 || x >= b->Width || y >= b->Height) return InvalidParameter;
  if (b->Locked) return WrongState;
  b->Set(x, y, color);
  // Set does not do this itself; without it, source_surface could go on showing the old pixel of
  // an ARGB bitmap.
  b->Touch();
  return Ok;
}

Status GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi) {
  auto* b = as<BitmapObject>(bitmap);
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!b || !(xdpi > 0) || !(ydpi > 0)) return InvalidParameter;
  b->DpiX = xdpi, b->DpiY = ydpi;
  return Ok;
}

// --- cached bitmaps --------------------------------------------------------------------------

Status GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap) {
  auto* b = as<BitmapObject>(bitmap);
  if (!b || !as<GraphicsObject>(graphics) || !cachedBitmap) return InvalidParameter;
  if (b->Locked) return WrongState;
  return guarded([&] {
    auto c = std::make_unique<CachedBitmapObject>();
    // Takes a premultiplied snapshot that source_surface can wrap in place. Later changes to the
    // original bitmap do not reach it.
    c->Bitmap = clone_area(*b, 0, 0, b->Width, b->Height, PixelFormat32bppPARGB);
    if (!c->Bitmap) return OutOfMemory;
    *cachedBitmap = c.release();
    return Ok;
  });
}

Status GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap) {
  if (!cachedBitmap) return InvalidParameter;
  delete cachedBitmap;
  return Ok;
}
