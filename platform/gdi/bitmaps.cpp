// Bitmaps: device-dependent bitmaps, DIB sections in every depth, and the conversions between
// device-independent formats and the 32-bit pixels that drawing works on.

#include <algorithm>
#include <cstring>

#include "platform/gdi/DIBSection.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/pixel_pool.h"
#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

namespace {

// Nothing larger than this many pixels is made: a bad size fails instead of exhausting memory.
constexpr long long kMaxPixels = 1LL << 28;

// The width limit keeps a row of 4-byte pixels within an int. The product is taken in 64 bits, so
// huge sizes are compared correctly: 16384 x 16384 is exactly 2^28 and passes, one more row fails.
bool size_ok(long long w, long long h) { return w > 0 && h > 0 && w <= 0x7FFF'FFFF / 4 && w * h <= kMaxPixels; }

// Position of the lowest set bit, 10 for 0x7C00. Zero has to be answered first, since the loop
// would never find a set bit in it.
int mask_shift(DWORD m) {
  int s = 0;
  if (!m) return 0;
  while (!(m & 1)) {
    m >>= 1;
    ++s;
  }
  return s;
}

// Length of the unbroken run of ones that starts at the lowest set bit, 6 for 0x07E0. It stops at
// the first gap, so masks are expected to be contiguous.
int mask_bits(DWORD m) {
  int n = 0;
  m >>= mask_shift(m);
  while (m & 1) {
    m >>= 1;
    ++n;
  }
  return n;
}

// Takes one channel out of a packed pixel and scales it to 8 bits. A missing mask gives 0, which
// also keeps a zero bit count out of the widening loop below. Channels wider than 8 bits keep
// their top 8.
BYTE extract(DWORD v, DWORD m) {
  if (!m) return 0;
  int s = mask_shift(m), n = mask_bits(m);
  DWORD c = (v & m) >> s;
  if (n >= 8) return BYTE(c >> (n - 8));
  // widen by repeating the high bits
  DWORD out = 0;
  // For a 5-bit channel holding 22, two rounds give 22 * 32 + 22 = 726 in 10 bits, and dropping 2
  // leaves 181. Full scale stays full scale: 31 becomes 255.
  int have = 0;
  while (have < 8) {
    out = (out << n) | c;
    have += n;
  }
  return BYTE(out >> (have - 8));
}

// The way back from extract: the low bits are cut off, not rounded. For 5 bits, 181 becomes 22
// again, so decoding and encoding an unchanged pixel gives the same channel value.
DWORD insert(BYTE c, DWORD m) {
  if (!m) return 0;
  int s = mask_shift(m), n = mask_bits(m);
  DWORD v = n >= 8 ? DWORD(c) << (n - 8) : DWORD(c) >> (8 - n);
  return (v << s) & m;
}

} // namespace

// The tables are built once, on first use, and handed out by reference, so callers copy them
// before changing anything. A depth other than 1 or 4 gets the 256-entry table.
const std::vector<RGBQUAD>& default_color_table(int ABits) {
  static const std::vector<RGBQUAD> mono = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  static const std::vector<RGBQUAD> vga = [] {
    static const BYTE c[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                  {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                  {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                  {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<RGBQUAD> t;
    // The list above is written red, green, blue, while RGBQUAD starts with blue, hence the
    // reversed order.
    for (auto& e : c) t.push_back({e[2], e[1], e[0], 0});
    return t;
  }();
  static const std::vector<RGBQUAD> table256 = [] {
    std::vector<RGBQUAD> t(vga);
    // a colour cube and grey ramp after the 16 standard colours
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) t.push_back({BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    // The 16 standard colours and the 216 of the cube make 232 entries, so 24 greys remain,
    // running from 8 at index 232 to 238 at index 255.
    while (t.size() < 256) {
      BYTE v = BYTE((t.size() - 232) * 10 + 8);
      t.push_back({v, v, v, 0});
    }
    return t;
  }();
  return ABits == 1 ? mono : ABits == 4 ? vga : table256;
}

// Reads the header, masks and colour table into this object. Fields are filled in along the way,
// so after a false return the object may be half set and must not be used.
bool DibFormat::FromInfo(const BITMAPINFO* AInfo, UINT AUsage) {
  if (!AInfo) return false;
  const BITMAPINFOHEADER& h = AInfo->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0) return false;
  // The height is negated in 64 bits because the lowest 32-bit value has no positive counterpart.
  // size_ok then turns such a height down.
  long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (!size_ok(h.biWidth, height)) return false;
  Width = h.biWidth;
  Height = int(height);
  TopDown = h.biHeight < 0;
  Bits = h.biBitCount;
  Compression = h.biCompression;
  if (Bits != 1 && Bits != 4 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32) return false;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(AInfo);
  if (Compression == BI_BITFIELDS) {
    if (Bits != 16 && Bits != 32) return false;
    // The masks sit right behind the basic header's fields. Longer header versions keep their own
    // mask fields at that same place, so biSize is not needed here.
    std::memcpy(Masks, raw + sizeof(BITMAPINFOHEADER), sizeof Masks);
  } else if (Compression == BI_RGB) {
    if (Bits == 16) {
      Masks[0] = 0x7C00, Masks[1] = 0x03E0, Masks[2] = 0x001F;
    } else if (Bits == 24 || Bits == 32) {
      Masks[0] = 0xFF0000, Masks[1] = 0xFF00, Masks[2] = 0xFF;
    }
  } else {
    return false; // run-length and embedded formats are not used here
  }
  if (Bits <= 8) {
    // Zero means a full table, and larger counts are cut to what the depth can index: a 4-bit
    // image gets 16 entries for both 0 and 300.
    std::size_t n = h.biClrUsed ? std::min<std::size_t>(h.biClrUsed, 1u << Bits) : (1u << Bits);
    const std::uint8_t* table = raw + h.biSize;
    Colors.resize(n);
    if (AUsage == DIB_PAL_COLORS) {
      // Here the table holds 16-bit palette indices, two bytes apart, instead of colours. They are
      // looked up in the default 256-entry table, and memcpy avoids relying on the table's
      // alignment.
      const auto& def = default_color_table(8);
      for (std::size_t i = 0; i < n; ++i) {
        WORD idx;
        std::memcpy(&idx, table + i * 2, 2);
        Colors[i] = def[std::min<std::size_t>(idx, 19)];
      }
    } else {
      std::memcpy(Colors.data(), table, n * sizeof(RGBQUAD));
    }
  }
  // Rows of up to 2^28 pixels of 32 bits: the row length fits an int, its bit count may not.
  Stride = int(((long long)Width * Bits + 31) / 32 * 4);
  return true;
}

const std::uint8_t* DibFormat::Line(const void* ABits, int ATopDownRow) const {
  int line = TopDown ? ATopDownRow : Height - 1 - ATopDownRow;
  return static_cast<const std::uint8_t*>(ABits) + std::size_t(line) * Stride;
}

// Casting const away is sound here because the memory came in through a non-const pointer.
std::uint8_t* DibFormat::Line(void* ABits, int ATopDownRow) const {
  return const_cast<std::uint8_t*>(Line(static_cast<const void*>(ABits), ATopDownRow));
}

// Expands one stored row into 32-bit pixels, at most Width of them. With AIndexAsMono the colour
// table is passed over and a set bit becomes white, so a monochrome bitmap keeps its bit pattern
// whatever colours its table has.
void DibFormat::Decode(const std::uint8_t* ALine, std::uint32_t* AOut, int ACount, bool AIndexAsMono) const {
  ACount = std::min(ACount, Width);
  auto from_table = [&](unsigned i) -> std::uint32_t {
    if (AIndexAsMono) return (i & 1) ? 0x00FFFFFFu : 0u;
    // A table may be shorter than the depth allows. An index past its end gives black and is not
    // read from memory.
    if (i >= Colors.size()) return 0;
    const RGBQUAD& q = Colors[i];
    return (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
  };
  switch (Bits) {
  case 1:
    // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by 5.
    for (int x = 0; x < ACount; ++x) AOut[x] = from_table((ALine[x >> 3] >> (7 - (x & 7))) & 1);
    break;
  case 4:
    // The even pixel of each pair is in the high half of the byte.
    for (int x = 0; x < ACount; ++x) AOut[x] = from_table((ALine[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
    break;
  case 8:
    for (int x = 0; x < ACount; ++x) AOut[x] = from_table(ALine[x]);
    break;
  case 16:
    for (int x = 0; x < ACount; ++x) {
      DWORD v = DWORD(ALine[2 * x]) | (DWORD(ALine[2 * x + 1]) << 8);
      AOut[x] = (std::uint32_t(extract(v, Masks[0])) << 16) | (std::uint32_t(extract(v, Masks[1])) << 8) |
                extract(v, Masks[2]);
    }
    break;
  case 24:
    for (int x = 0; x < ACount; ++x)
      AOut[x] = std::uint32_t(ALine[3 * x]) | (std::uint32_t(ALine[3 * x + 1]) << 8) |
                (std::uint32_t(ALine[3 * x + 2]) << 16);
    break;
  case 32:
    if (Compression == BI_RGB) {
      // The stored layout already matches the surface's, so the row is copied whole and the top
      // byte survives. The masked formats below leave that byte 0.
      std::memcpy(AOut, ALine, std::size_t(ACount) * 4);
    } else {
      for (int x = 0; x < ACount; ++x) {
        DWORD v;
        std::memcpy(&v, ALine + 4 * x, 4);
        AOut[x] = (std::uint32_t(extract(v, Masks[0])) << 16) | (std::uint32_t(extract(v, Masks[1])) << 8) |
                  extract(v, Masks[2]);
      }
    }
    break;
  }
}

// Searches the whole table for the smallest squared distance over red, green and blue. The first
// of several equal entries wins, an exact match ends the search, and an empty table gives 0.
// bestDist starts at -1 to mean that nothing has been compared yet.
unsigned DibFormat::NearestIndex(std::uint32_t APixel) const {
  int r = (APixel >> 16) & 0xFF, g = (APixel >> 8) & 0xFF, b = APixel & 0xFF;
  unsigned best = 0;
  long bestDist = -1;
  for (unsigned i = 0; i < Colors.size(); ++i) {
    long dr = Colors[i].rgbRed - r, dg = Colors[i].rgbGreen - g, db = Colors[i].rgbBlue - b;
    long d = dr * dr + dg * dg + db * db;
    if (bestDist < 0 || d < bestDist) {
      bestDist = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

// The reverse of Decode. For 1 and 4 bits only the pixel's own bits change within a byte, so
// unused bits at the end of a row keep their old content. GetDIBits and GetBitmapBits clear the
// row beforehand for that reason.
void DibFormat::Encode(const std::uint32_t* AIn, std::uint8_t* ALine, int ACount, bool AIndexAsMono) const {
  ACount = std::min(ACount, Width);
  // Monochrome pixels are 0 or 0x00FFFFFF, so the lowest bit alone tells them apart and no colour
  // search is needed.
  auto index = [&](std::uint32_t p) -> unsigned { return AIndexAsMono ? (p & 1) : NearestIndex(p); };
  switch (Bits) {
  case 1:
    for (int x = 0; x < ACount; ++x) {
      std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
      if (index(AIn[x]) & 1)
        ALine[x >> 3] |= bit;
      else
        ALine[x >> 3] &= std::uint8_t(~bit);
    }
    break;
  case 4:
    for (int x = 0; x < ACount; ++x) {
      unsigned i = index(AIn[x]) & 0xF;
      std::uint8_t& byte = ALine[x >> 1];
      byte = (x & 1) ? std::uint8_t((byte & 0xF0) | i) : std::uint8_t((byte & 0x0F) | (i << 4));
    }
    break;
  case 8:
    for (int x = 0; x < ACount; ++x) ALine[x] = std::uint8_t(index(AIn[x]));
    break;
  case 16:
    for (int x = 0; x < ACount; ++x) {
      std::uint32_t p = AIn[x];
      DWORD v = insert(BYTE(p >> 16), Masks[0]) | insert(BYTE(p >> 8), Masks[1]) | insert(BYTE(p), Masks[2]);
      ALine[2 * x] = BYTE(v);
      ALine[2 * x + 1] = BYTE(v >> 8);
    }
    break;
  case 24:
    for (int x = 0; x < ACount; ++x) {
      ALine[3 * x] = BYTE(AIn[x]);
      ALine[3 * x + 1] = BYTE(AIn[x] >> 8);
      ALine[3 * x + 2] = BYTE(AIn[x] >> 16);
    }
    break;
  case 32:
    if (Compression == BI_RGB) {
      std::memcpy(ALine, AIn, std::size_t(ACount) * 4);
    } else {
      for (int x = 0; x < ACount; ++x) {
        std::uint32_t p = AIn[x];
        DWORD v = insert(BYTE(p >> 16), Masks[0]) | insert(BYTE(p >> 8), Masks[1]) | insert(BYTE(p), Masks[2]);
        std::memcpy(ALine + 4 * x, &v, 4);
      }
    }
    break;
  }
}

// Describes a DIB section's bits from the fields kept in the bitmap, so that loading and storing
// use one layout. It is built anew on each call and therefore picks up a colour table that has
// changed since.
DibFormat bitmap_dib_format(const BitmapObject& ABitmap) {
  DibFormat f;
  f.Width = ABitmap.Width;
  f.Height = ABitmap.Height;
  f.Bits = ABitmap.BitsPixel;
  f.TopDown = ABitmap.TopDown;
  f.Compression = ABitmap.Compression;
  std::copy(ABitmap.Masks, ABitmap.Masks + 3, f.Masks);
  f.Colors = ABitmap.ColorTable;
  f.Stride = ABitmap.DIBStride;
  return f;
}

// Rebuilds the drawing pixels from the section's bits, which the program can write to directly
// through its own pointer. Whatever was in Pixels and not yet stored is lost.
void BitmapObject::LoadFromDIB() {
  if (!IsDIB || !Pixels) return;
  DibFormat f = bitmap_dib_format(*this);
  for (int y = 0; y < Height; ++y) f.Decode(f.Line(DIBBits, y), Pixels->Row(y), Width, Monochrome());
}

// Writes the drawing pixels back to the bits. It covers the whole bitmap, so code that changes
// only part of it loads first; otherwise stale pixels would replace what the program wrote into
// the bits itself.
void BitmapObject::StoreToDIB() {
  if (!IsDIB || !Pixels) return;
  DibFormat f = bitmap_dib_format(*this);
  for (int y = 0; y < Height; ++y) f.Encode(Pixels->Row(y), f.Line(DIBBits, y), Width, Monochrome());
}

// The size is taken as given. CreateBitmap passes it through size_ok before coming here.
std::shared_ptr<BitmapObject> new_bitmap(int AWidth, int AHeight, int ABitsPixel) {
  auto bmp = std::make_shared<BitmapObject>();
  bmp->Width = AWidth;
  bmp->Height = AHeight;
  bmp->BitsPixel = ABitsPixel;
  bmp->Pixels = pooled_surface(AWidth, AHeight);
  return bmp;
}

HBITMAP add_bitmap(std::shared_ptr<BitmapObject> ABitmap) { return to_handle<HBITMAP>(add_object(std::move(ABitmap))); }

// The DDB layout of GetBitmapBits/SetBitmapBits/CreateBitmap: rows top-down, word aligned.
DibFormat ddb_format(const BitmapObject& ABitmap) {
  DibFormat f;
  f.Width = ABitmap.Width;
  f.Height = ABitmap.Height;
  f.Bits = ABitmap.BitsPixel;
  f.TopDown = true;
  f.Stride = ABitmap.WidthBytes();
  // A device-dependent bitmap carries no masks or colours of its own, so 16-bit rows are read as
  // 5-5-5, as FromInfo does for BI_RGB, and low depths use the default table.
  if (f.Bits == 16) f.Masks[0] = 0x7C00, f.Masks[1] = 0x03E0, f.Masks[2] = 0x001F;
  if (f.Bits <= 8) f.Colors = default_color_table(f.Bits);
  return f;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

// Planes and bits per plane are folded into one depth, and any initial bits are decoded straight
// into the new surface. Without bits, the surface is left as new_bitmap delivers it.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nWidth < 0 || nHeight < 0 || nPlanes > 32 || nBitCount > 32) return nullptr;
  // An empty size gives the shared default bitmap's handle, not a new object. This comes before
  // size_ok, which would refuse zero.
  if (nWidth == 0 || nHeight == 0) return to_handle<HBITMAP>(default_bitmap()->Handle);
  // Zero planes count as one. The product is then rounded up to the next supported depth: 4 planes
  // of 1 bit make 4, 3 planes of 4 bits make 12 and so 16, and anything above 24 becomes 32.
  int bits = int(nPlanes ? nPlanes : 1) * int(nBitCount);
  if (bits <= 1) bits = 1;
  else if (bits <= 4) bits = 4;
  else if (bits <= 8) bits = 8;
  else if (bits <= 16) bits = 16;
  else if (bits <= 24) bits = 24;
  else bits = 32;
  if (!size_ok(nWidth, nHeight)) return nullptr;
  auto bmp = new_bitmap(nWidth, nHeight, bits);
  if (lpBits) {
    DibFormat f = ddb_format(*bmp);
    for (int y = 0; y < nHeight; ++y)
      f.Decode(f.Line(lpBits, y), bmp->Pixels->Row(y), nWidth, bmp->Monochrome());
  }
  return add_bitmap(bmp);
}

HBITMAP CreateBitmapIndirect(const BITMAP* pbm) {
  if (!pbm) return nullptr;
  // bmWidthBytes is not passed on: CreateBitmap works out the row length from the width and depth,
  // so rows at bmBits must be packed that way.
  return CreateBitmap(pbm->bmWidth, pbm->bmHeight, pbm->bmPlanes, pbm->bmBitsPixel, pbm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  auto dc = find_dc(hdc);
  if (!dc || cx < 0 || cy < 0) return nullptr;
  if (cx == 0 || cy == 0) return to_handle<HBITMAP>(default_bitmap()->Handle);
  // Compatible with the bitmap a memory DC holds: a fresh memory DC makes monochrome bitmaps.
  int bits = 32;
  if (dc->DCKind == DCObject::Kind::Memory)
    if (auto* current = dc->State.Bitmap.As<BitmapObject>(); current && current->Monochrome()) bits = 1;
  return CreateBitmap(cx, cy, 1, UINT(bits), nullptr);
}

namespace {

// AMemory: the caller's bits to draw on, for a format whose pixels are its bits.
HBITMAP create_dib_section(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, bool AClear,
                           void* AMemory = nullptr) {
  // Set before any check, so that every failure below leaves the caller with a null pointer.
  if (ppvBits) *ppvBits = nullptr;
  // A null DC is accepted, but a handle that is given must belong to a live DC.
  if (hdc && !find_dc(hdc)) return nullptr;
  DibFormat f;
  if (!f.FromInfo(pbmi, usage)) return nullptr;
  auto bmp = std::make_shared<BitmapObject>();
  bmp->Width = f.Width;
  bmp->Height = f.Height;
  bmp->BitsPixel = f.Bits;
  bmp->IsDIB = true;
  bmp->TopDown = f.TopDown;
  bmp->Compression = f.Compression;
  std::copy(f.Masks, f.Masks + 3, bmp->Masks);
  // These masks describe the same layout as BI_RGB, so the section is recorded as BI_RGB and can
  // be drawn on directly, without a second set of pixels.
  if (f.Bits == 32 && f.Compression == BI_BITFIELDS && f.Masks[0] == 0xFF0000 && f.Masks[1] == 0xFF00 &&
      f.Masks[2] == 0xFF)
    bmp->Compression = BI_RGB;
  bmp->ColorTable = f.Colors;
  bmp->DIBStride = f.Stride;
  bmp->DIBSize = std::size_t(f.Stride) * f.Height;
  if (AMemory) {
    // A format that needs separate pixels cannot be drawn on in the caller's memory. It is refused
    // here, before the bitmap gets a handle.
    if (bmp->NeedsSync()) return nullptr;
    // The caller's memory stays the caller's when the bitmap goes.
    bmp->DIBBits = static_cast<std::uint8_t*>(AMemory);
  } else if (AClear || bmp->NeedsSync()) {
    // Pixels of their own are read from the bits at once: those bits are always cleared.
    bmp->DIBOwned.reset(new std::uint8_t[bmp->DIBSize]());
  } else {
    // Without the trailing parentheses the array is left uninitialised, which saves touching
    // memory the caller is going to fill anyway.
    bmp->DIBOwned.reset(new std::uint8_t[bmp->DIBSize]);
  }
  // DIBOwned stays empty for the caller's memory, so destroying the bitmap frees nothing of it.
  if (!AMemory) bmp->DIBBits = bmp->DIBOwned.get();
  // 32-bit rows need no padding, so the stride in pixels is the width. A bottom-up section starts
  // at its last stored row and steps backwards: with 3 rows of 4 pixels the top row is at base + 8
  // and the stride is -4, which brings row 2 to base.
  if (!bmp->NeedsSync()) {
    auto* base = reinterpret_cast<std::uint32_t*>(bmp->DIBBits);
    if (f.TopDown)
      bmp->Pixels = std::make_shared<kx::gdi::Surface>(f.Width, f.Height, base, f.Width);
    else
      bmp->Pixels = std::make_shared<kx::gdi::Surface>(f.Width, f.Height, base + std::size_t(f.Height - 1) * f.Width,
                                                       -std::ptrdiff_t(f.Width));
  } else {
    bmp->Pixels = std::make_shared<kx::gdi::Surface>(f.Width, f.Height);
    bmp->LoadFromDIB();
  }
  void* bits = bmp->DIBBits;
  HBITMAP h = add_bitmap(bmp);
  // The pointer is handed out only together with a valid handle, since without one the bitmap and
  // its bits go when this function returns.
  if (h && ppvBits) *ppvBits = bits;
  return h;
}

} // namespace

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE, DWORD) {
  return create_dib_section(hdc, pbmi, usage, ppvBits, true);
}

HBITMAP kx::gdi::CreateDIBSectionUncleared(const BITMAPINFO* AInfo, void** ABits) {
  return create_dib_section(nullptr, AInfo, DIB_RGB_COLORS, ABits, false);
}

HBITMAP kx::gdi::CreateDIBSectionOnMemory(const BITMAPINFO* AInfo, void* ABits) {
  // Null has to be caught here, because create_dib_section takes a null AMemory as a request to
  // allocate the bits itself.
  if (!ABits) return nullptr;
  return create_dib_section(nullptr, AInfo, DIB_RGB_COLORS, nullptr, false, ABits);
}

// The first header decides size and depth, while the second describes the bits that are copied in.
// The result is an ordinary bitmap, not a section tied to pjBits.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
                       const BITMAPINFO* pbmi, UINT iUsage) {
  if (!pbmih) return nullptr;
  // The sign of the height only tells the row order, which SetDIBits reads from the other header,
  // so it is dropped here.
  LONG w = pbmih->biWidth, h = pbmih->biHeight < 0 ? -pbmih->biHeight : pbmih->biHeight;
  bool mono = pbmih->biBitCount == 1;
  if (mono && pbmi) {
    // A two-colour DIB of black and white makes a monochrome bitmap, anything else a colour one.
    const RGBQUAD* c = pbmi->bmiColors;
    // The order counts: entry 0 must be black and entry 1 white. A table with the two swapped
    // gives a colour bitmap.
    bool bw = (c[0].rgbRed | c[0].rgbGreen | c[0].rgbBlue) == 0 && c[1].rgbRed == 255 && c[1].rgbGreen == 255 &&
              c[1].rgbBlue == 255;
    mono = bw;
  }
  HBITMAP bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : (hdc ? CreateCompatibleBitmap(hdc, w, h)
                                                                : CreateBitmap(w, h, 1, 32, nullptr));
  // Without CBM_INIT, bits and a description together, the new bitmap is returned with no pixels
  // copied in.
  if (bmp && (flInit & CBM_INIT) && pjBits && pbmi) SetDIBits(hdc, bmp, 0, UINT(h), pjBits, pbmi, iUsage);
  return bmp;
}

// Decodes each given scan line to 32-bit pixels and copies the part that fits into the bitmap. The
// result counts scan lines taken from the DIB, including those that fall below the bitmap. Stock
// bitmaps are left unchanged and give 0.
int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  auto bmp = find_bitmap(hbm);
  DibFormat f;
  if (!bmp || bmp->Stock || !lpBits || !f.FromInfo(lpbmi, ColorUse)) return 0;
  // Pixels this call does not cover must match the section's bits, because the store at the end
  // writes all of them back.
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  // Decode writes up to the DIB's full width, which may exceed the bitmap's, so a row is decoded
  // here first and then cut.
  std::vector<std::uint32_t> row(std::size_t(f.Width));
  int done = 0;
  for (UINT i = 0; i < cLines; ++i) {
    long line = long(start) + long(i);
    if (line >= f.Height) break;
    int ty = f.TopDown ? int(line) : f.Height - 1 - int(line);
    const auto* src = static_cast<const std::uint8_t*>(lpBits) + std::size_t(i) * f.Stride;
    f.Decode(src, row.data(), f.Width, false);
    ++done;
    // This skips the row and does not end the loop, since later lines of a bottom-up DIB lie
    // higher and may still fit.
    if (ty >= bmp->Height) continue;
    std::uint32_t* dst = bmp->Pixels->Row(ty);
    int n = std::min(f.Width, bmp->Width);
    for (int x = 0; x < n; ++x) dst[x] = bmp->Monochrome() ? mono_pixel(row[std::size_t(x)]) : row[std::size_t(x)];
  }
  if (bmp->NeedsSync()) bmp->StoreToDIB();
  return done;
}

// Works in three ways. A bit count of 0 only reports the bitmap's format, a null buffer fills in
// the header and colour information, and otherwise the requested scan lines are converted as well.
// The return value is 1 for the first two and the number of lines for the last.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, BITMAPINFO* lpbmi, UINT usage) {
  auto bmp = find_bitmap(hbm);
  if (!bmp || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  (void)hdc;
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the header: the bitmap's own format.
    h.biWidth = bmp->Width;
    // A negative height reports a top-down section, the same convention FromInfo reads.
    h.biHeight = bmp->IsDIB && bmp->TopDown ? -bmp->Height : bmp->Height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bmp->BitsPixel);
    h.biCompression = bmp->IsDIB ? bmp->Compression : BI_RGB;
    h.biSizeImage =
        DWORD(((static_cast<long long>(bmp->Width) * bmp->BitsPixel + 31) / 32) * 4 * bmp->Height);
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return 1;
  }
  // If either dimension is missing, both are taken from the bitmap, and the positive height makes
  // the output bottom-up.
  if (h.biWidth == 0 || h.biHeight == 0) {
    h.biWidth = bmp->Width;
    h.biHeight = bmp->Height;
  }
  // A count left over from the caller would make FromInfo read only part of the table, and Encode
  // would then match against too few colours.
  if (h.biCompression == BI_RGB && h.biBitCount <= 8) h.biClrUsed = 0;
  // The colour table the caller gets: the DIB section's own, else the default of the depth.
  if (h.biBitCount <= 8 && h.biCompression == BI_RGB) {
    std::vector<RGBQUAD> table = bmp->IsDIB && bmp->BitsPixel == h.biBitCount && !bmp->ColorTable.empty()
                                     ? bmp->ColorTable
                                     : default_color_table(h.biBitCount);
    // A section's table can be shorter than the depth allows, so it is filled up with black to the
    // full 2, 16 or 256 entries.
    table.resize(std::size_t(1) << h.biBitCount, RGBQUAD{0, 0, 0, 0});
    if (usage == DIB_PAL_COLORS) {
      auto* idx = reinterpret_cast<WORD*>(lpbmi->bmiColors);
      for (std::size_t i = 0; i < table.size(); ++i) idx[i] = WORD(i);
    } else {
      std::memcpy(lpbmi->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    }
  } else if (h.biCompression == BI_BITFIELDS) {
    auto* masks = reinterpret_cast<DWORD*>(lpbmi->bmiColors);
    // The masks are chosen here, whatever the caller had put there: 5-6-5 for 16 bits. FromInfo
    // reads them back below, so the pixels are encoded with the masks the caller receives.
    if (h.biBitCount == 16) masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F;
    else masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  DibFormat f;
  // This must come after the header and colours have been filled in, since the output format is
  // read from them.
  if (!f.FromInfo(lpbmi, DIB_RGB_COLORS)) return 0;
  h.biSizeImage = DWORD(f.Stride * f.Height);
  if (!lpvBits) return 1;
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  // Monochrome bitmaps hand out their bits as they are when the caller asks for one bit.
  bool asIndex = bmp->Monochrome() && f.Bits == 1;
  std::vector<std::uint32_t> row(std::size_t(f.Width));
  int done = 0;
  for (UINT i = 0; i < cLines; ++i) {
    long line = long(start) + long(i);
    if (line >= f.Height) break;
    int ty = f.TopDown ? int(line) : f.Height - 1 - int(line);
    // Cleared for each line so that whatever lies to the right of the bitmap or below it comes out
    // as 0 and not as remains of the previous row.
    std::fill(row.begin(), row.end(), 0u);
    if (ty < bmp->Height) {
      const std::uint32_t* src = bmp->Pixels->Row(ty);
      std::copy_n(src, std::min(f.Width, bmp->Width), row.begin());
      if (bmp->Monochrome() && !asIndex)
        for (auto& p : row) p = (p & 1) ? 0x00FFFFFFu : 0u;
    }
    auto* dst = static_cast<std::uint8_t*>(lpvBits) + std::size_t(i) * f.Stride;
    std::memset(dst, 0, std::size_t(f.Stride));
    f.Encode(row.data(), dst, f.Width, asIndex);
    ++done;
  }
  return done;
}

// Hands out rows top-down in the device-dependent layout. A null buffer asks only for the size in
// bytes.
LONG GetBitmapBits(HBITMAP hbit, LONG cb, void* lpvBits) {
  auto bmp = find_bitmap(hbit);
  if (!bmp) return 0;
  DibFormat f = ddb_format(*bmp);
  LONG size = LONG(f.Stride) * f.Height;
  if (!lpvBits) return size;
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  LONG total = 0;
  std::vector<std::uint8_t> line(std::size_t(f.Stride));
  for (int y = 0; y < f.Height && total < cb; ++y) {
    std::fill(line.begin(), line.end(), 0);
    f.Encode(bmp->Pixels->Row(y), line.data(), f.Width, bmp->Monochrome());
    // The last row may be cut short: with 4-byte rows and room for 10 bytes, two full rows and 2
    // bytes of the third are copied.
    LONG n = std::min<LONG>(cb - total, f.Stride);
    std::memcpy(static_cast<std::uint8_t*>(lpvBits) + total, line.data(), std::size_t(n));
    total += n;
  }
  return total;
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits) {
  auto bmp = find_bitmap(hbm);
  if (!bmp || bmp->Stock || !pvBits) return 0;
  DibFormat f = ddb_format(*bmp);
  // Rows the caller does not supply must hold the section's current bits, because StoreToDIB
  // writes back every row.
  if (bmp->NeedsSync()) bmp->LoadFromDIB();
  LONG total = 0;
  // Only whole rows are taken, unlike in GetBitmapBits: 10 bytes with 4-byte rows set two rows,
  // and 8 is returned.
  for (int y = 0; y < f.Height && DWORD(total) + DWORD(f.Stride) <= cb; ++y) {
    f.Decode(static_cast<const std::uint8_t*>(pvBits) + total, bmp->Pixels->Row(y), f.Width, bmp->Monochrome());
    total += f.Stride;
  }
  if (bmp->NeedsSync()) bmp->StoreToDIB();
  return total;
}

// Reads from the section selected into the DC. A bitmap without a colour table has size 0, so any
// start index gives 0.
UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
  auto dc = find_dc(hdc);
  if (!dc || !prgbq) return 0;
  auto* bmp = dc->State.Bitmap.As<BitmapObject>();
  if (!bmp || !bmp->IsDIB || iStart >= bmp->ColorTable.size()) return 0;
  // The count is cut at the table's end: starting at 10 in a table of 16, a request for 10 entries
  // returns 6.
  UINT n = std::min<UINT>(cEntries, UINT(bmp->ColorTable.size()) - iStart);
  std::copy_n(bmp->ColorTable.begin() + iStart, n, prgbq);
  return n;
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
  auto dc = find_dc(hdc);
  if (!dc || !prgbq) return 0;
  auto* bmp = dc->State.Bitmap.As<BitmapObject>();
  if (!bmp || !bmp->IsDIB || iStart >= bmp->ColorTable.size()) return 0;
  UINT n = std::min<UINT>(cEntries, UINT(bmp->ColorTable.size()) - iStart);
  // Existing entries are replaced and the table never grows, so its size stays what it was when
  // the section was made.
  std::copy_n(prgbq, n, bmp->ColorTable.begin() + iStart);
  // The stored indices now stand for other colours, so the drawing pixels are decoded again from
  // the unchanged bits.
  bmp->LoadFromDIB();
  return n;
}

// Gives the bitmap's separate Dimension value, which is not worked out from its width and height
// in pixels.
BOOL GetBitmapDimensionEx(HBITMAP hbit, SIZE* lpsize) {
  auto bmp = find_bitmap(hbit);
  if (!bmp || !lpsize) return FALSE;
  *lpsize = bmp->Dimension;
  return TRUE;
}
