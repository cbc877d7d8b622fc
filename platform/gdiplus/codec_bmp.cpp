// BMP files and device-independent bitmaps: every depth, bit fields and run-length encoding.

#include <cmath>
#include <cstring>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus {

namespace {

// Turns BMP files and bare DIBs into a BitmapObject, and writes one back out as a BMP file.
// decode_bmp parses the file and info headers, brings the colour table or masks into one layout,
// and hands them with the pixel bytes to decode_dib, which also works alone when a caller already
// has a BITMAPINFOHEADER. decode_dib validates, allocates the output, then either passes
// run-length data to decode_rle or unpacks fixed-stride rows itself, using Channel for masked
// formats. encode_bmp is independent of these and writes only uncompressed 24 or 32 bit pixels.
constexpr DWORD kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

std::uint32_t le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

void put16(Bytes& AOut, std::uint32_t v) {
  AOut.push_back(BYTE(v));
  AOut.push_back(BYTE(v >> 8));
}
void put32(Bytes& AOut, std::uint32_t v) {
  put16(AOut, v & 0xFFFF);
  put16(AOut, v >> 16);
}

// A colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  int Shift = 0, Bits = 0;
  // Counts the zero bits below the mask, then the run of ones above them: 0x07E0 gives Shift 5 and
  // Bits 6. A zero mask must return early, as the first loop would never end on it.
  explicit Channel(std::uint32_t AMask = 0) {
    if (!AMask) return;
    while (!(AMask & 1)) AMask >>= 1, ++Shift;
    while (AMask & 1) AMask >>= 1, ++Bits;
  }
  BYTE Get(std::uint32_t v) const {
    if (!Bits) return 0;
    // A mask may take all 32 bits.
    const std::uint32_t width = Bits >= 32 ? ~0u : (1u << Bits) - 1;
    std::uint32_t c = (v >> Shift) & width;
    if (Bits >= 8) return BYTE(c >> (Bits - 8));
    // Widen by repeating the bits, so full scale stays full scale.
    std::uint32_t out = 0;
    // For a 5-bit channel the loop runs twice and builds 10 bits, and the shift below drops the
    // extra 2. So 31 becomes 255 and 16 becomes 132.
    for (int filled = 0; filled < 8; filled += Bits) out = (out << Bits) | c;
    return BYTE(out >> (((8 + Bits - 1) / Bits) * Bits - 8));
  }
};

// Walks the stream as byte pairs, moving a cursor (x, y) whose y counts up from the bottom row. A
// nonzero first byte is a repeat run; a zero one makes the second byte an escape code or a literal
// count. Truncated data ends the walk and keeps the pixels already written.
void decode_rle(const std::uint8_t* ABits, std::size_t ASize, bool AFour, int AWidth, int AHeight,
                const std::vector<ARGB>& APalette, BitmapObject& AOut) {
  auto put = [&](int x, int y, unsigned AIndex) {
    // Rows run bottom-up; pixels beyond the bitmap are dropped.
    if (x < 0 || x >= AWidth || y < 0 || y >= AHeight) return;
    AOut.Row(AHeight - 1 - y)[x] = AIndex < APalette.size() ? APalette[AIndex] : 0xFF000000u;
  };
  int x = 0, y = 0;
  std::size_t i = 0;
  while (i + 1 < ASize && y < AHeight) {
    unsigned count = ABits[i], value = ABits[i + 1];
    i += 2;
    if (count) {
      // In 4-bit mode the value holds two indices used in turn, high nibble first: count 5 with
      // value 0x12 paints 1, 2, 1, 2, 1.
      for (unsigned k = 0; k < count; ++k, ++x) put(x, y, AFour ? (k % 2 ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      // A delta escape moves the cursor right and up by the next two bytes, without painting the
      // pixels it skips.
      if (i + 1 >= ASize) break;
      x += ABits[i], y += ABits[i + 1];
      i += 2;
    } else {
      std::size_t bytes = AFour ? (value + 1) / 2 : value;
      if (i + bytes > ASize) break;
      for (unsigned k = 0; k < value; ++k, ++x) {
        unsigned b = ABits[i + (AFour ? k / 2 : k)];
        put(x, y, AFour ? (k % 2 ? b & 15 : b >> 4) : b);
      }
      // Literal runs are padded to an even byte count. Five 4-bit pixels take 3 bytes, so the
      // cursor advances 4; without this the next pair would be read out of step.
      i += (bytes + 1) & ~std::size_t(1);
    }
  }
}

} // namespace

// AColors holds 4-byte palette entries for depths up to 8, or 32-bit masks in red, green, blue,
// alpha order for bit fields. ABits must start at the first stored row.
bool decode_dib(const BITMAPINFOHEADER& H, const std::uint8_t* AColors, std::size_t AColorBytes,
                const std::uint8_t* ABits, std::size_t ABitsSize, BitmapObject& AOut) {
  // Widened to 64 bits before abs, because the most negative 32-bit height has no positive 32-bit
  // counterpart.
  std::int64_t width = H.biWidth, height = std::abs(std::int64_t(H.biHeight));
  bool topDown = H.biHeight < 0;
  int bpp = H.biBitCount;
  if (!sane_size(width, height)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  DWORD compression = H.biCompression;
  bool rle = compression == kRle8 || compression == kRle4;
  if (rle && (topDown || bpp != (compression == kRle8 ? 8 : 4))) return false;
  // Compressed data has no fixed size, so the stride check further down cannot apply to it and
  // this test stands in.
  if (rle && !plausible(width, height, ABitsSize)) return false;
  if (!rle && compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
    return false;

  std::vector<ARGB> palette;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  if (bpp <= 8) {
    std::size_t entries = AColorBytes / 4;
    // A zero biClrUsed means the full table for the depth, such as 16 entries at 4 bits.
    std::size_t wanted = H.biClrUsed ? std::min<std::size_t>(H.biClrUsed, 256) : (std::size_t(1) << bpp);
    for (std::size_t i = 0; i < std::min(entries, wanted); ++i)
      palette.push_back(0xFF000000u | (le32(AColors + i * 4) & 0x00FFFFFF));
  } else if (compression == kBitFields || compression == kAlphaBitFields) {
    if (AColorBytes < 12) return false;
    for (int i = 0; i < 3; ++i) masks[i] = le32(AColors + i * 4);
    if (AColorBytes >= 16) masks[3] = le32(AColors + 12);
  } else if (bpp == 16) {
    // Uncompressed 16-bit pixels carry no masks, so five bits per channel are assumed.
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  }

  // Rows are padded to 4 bytes: 3 pixels at 24 bits need 9 bytes, and (72 + 31) / 32 * 4 gives 12.
  std::size_t stride = std::size_t(((width * bpp + 31) / 32) * 4);
  if (!rle && ABitsSize < stride * std::size_t(height)) return false;

  bool alpha = false;
  if (bpp == 32 && compression == kRgb) {
    // Alpha bytes that are not all zero are taken as alpha.
    for (std::int64_t y = 0; y < height && !alpha; ++y)
      for (std::int64_t x = 0; x < width; ++x)
        if (ABits[std::size_t(y) * stride + std::size_t(x) * 4 + 3]) {
          alpha = true;
          break;
        }
  }
  if (masks[3]) alpha = true;
  bool indexed = bpp <= 8;
  if (!AOut.Allocate(int(width), int(height), indexed || alpha ? Storage::ARGB : Storage::RGB)) return false;
  switch (bpp) {
  case 1:
    AOut.Format = PixelFormat1bppIndexed;
    break;
  case 4:
    AOut.Format = PixelFormat4bppIndexed;
    break;
  case 8:
    AOut.Format = PixelFormat8bppIndexed;
    break;
  case 16:
    AOut.Format = masks[1] == 0x07E0 ? PixelFormat16bppRGB565 : PixelFormat16bppRGB555;
    break;
  case 24:
    AOut.Format = PixelFormat24bppRGB;
    break;
  default:
    AOut.Format = alpha ? PixelFormat32bppARGB : PixelFormat32bppRGB;
    break;
  }
  AOut.Palette = palette;
  if (H.biXPelsPerMeter > 0 && H.biYPelsPerMeter > 0) {
    AOut.DpiX = REAL(H.biXPelsPerMeter * 0.0254), AOut.DpiY = REAL(H.biYPelsPerMeter * 0.0254);
  }

  if (rle) {
    decode_rle(ABits, ABitsSize, compression == kRle4, int(width), int(height), palette, AOut);
    return true;
  }
  Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
  for (std::int64_t y = 0; y < height; ++y) {
    // Output row 0 is the top one, so a bottom-up image takes it from the last stored row.
    const std::uint8_t* row = ABits + std::size_t(topDown ? y : height - 1 - y) * stride;
    std::uint32_t* out = AOut.Row(int(y));
    for (std::int64_t x = 0; x < width; ++x) {
      ARGB c;
      std::size_t index = 0;
      switch (bpp) {
      case 1:
        // The leftmost pixel is the highest bit: x = 9 reads bit 6 of the second byte.
        index = (row[x / 8] >> (7 - x % 8)) & 1;
        break;
      case 4:
        index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
        break;
      case 8:
        index = row[x];
        break;
      default:
        break;
      }
      if (indexed) {
        c = index < palette.size() ? palette[index] : 0xFF000000u;
      } else if (bpp == 24) {
        c = MakeARGB(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
      } else if (bpp == 32 && compression == kRgb) {
        c = le32(row + x * 4);
        // The fourth byte was zero in every pixel, so it is padding; left as it is, the image
        // would be fully transparent.
        if (!alpha) c |= 0xFF000000u;
      } else {
        std::uint32_t v = bpp == 16 ? le16(row + x * 2) : le32(row + x * 4);
        c = MakeARGB(masks[3] ? a.Get(v) : 255, r.Get(v), g.Get(v), b.Get(v));
      }
      out[x] = c;
    }
  }
  return true;
}

bool decode_bmp(const std::uint8_t* AData, std::size_t ASize, BitmapObject& AOut) {
  // 14 bytes of file header plus 12 for the smallest info header, so the fixed reads up to the
  // header size stay in bounds.
  if (ASize < 14 + 12 || AData[0] != 'B' || AData[1] != 'M') return false;
  std::size_t offset = le32(AData + 10);
  const std::uint8_t* info = AData + 14;
  std::size_t headerSize = le32(info);
  if (headerSize < 12 || 14 + headerSize > ASize) return false;
  BITMAPINFOHEADER h{};
  std::size_t entrySize = 4;
  if (headerSize == 12) {
    // The 12-byte header stores unsigned 16-bit sizes, so its height is never negative and its
    // rows are always bottom-up. Its colours take 3 bytes each.
    h.biWidth = LONG(le16(info + 4));
    h.biHeight = LONG(le16(info + 6));
    h.biBitCount = WORD(le16(info + 10));
    entrySize = 3;
  } else {
    if (headerSize < 40) return false;
    h.biWidth = LONG(le32(info + 4));
    h.biHeight = LONG(le32(info + 8));
    h.biBitCount = WORD(le16(info + 14));
    h.biCompression = le32(info + 16);
    h.biXPelsPerMeter = LONG(le32(info + 24));
    h.biYPelsPerMeter = LONG(le32(info + 28));
    h.biClrUsed = le32(info + 32);
  }
  if (h.biClrUsed > 256) return false;
  // Colour table (or masks) after the header; masks may sit inside a longer header.
  const std::uint8_t* table = info + headerSize;
  std::size_t tableEnd = ASize;
  // A believable pixel offset also bounds the colour table, so pixel bytes are not read as
  // colours.
  if (offset >= 14 + headerSize && offset <= ASize) tableEnd = offset;
  std::vector<std::uint8_t> colors;
  if (h.biBitCount <= 8) {
    std::size_t entries = h.biClrUsed ? h.biClrUsed : (std::size_t(1) << h.biBitCount);
    for (std::size_t i = 0; i < entries; ++i) {
      const std::uint8_t* e = table + i * entrySize;
      if (std::size_t(e + entrySize - AData) > tableEnd) break;
      // Entries of 3 or 4 bytes both become 4, the layout decode_dib expects. Colours missing from
      // a short table come out as opaque black there.
      colors.insert(colors.end(), {e[0], e[1], e[2], 0});
    }
  } else if (h.biCompression == 3 || h.biCompression == 6) {
    // Headers of 52 bytes or more hold the masks at offset 40; after a shorter one they follow the
    // header.
    const std::uint8_t* masks = headerSize >= 52 ? info + 40 : table;
    std::size_t count = headerSize >= 56 || h.biCompression == 6 ? 4 : 3;
    if (std::size_t(masks + count * 4 - AData) > ASize) return false;
    colors.assign(masks, masks + count * 4);
    if (count == 4 && le32(masks + 12) == 0) colors.resize(12);
  }
  std::size_t bitsAt =
      offset >= 14 + headerSize && offset < ASize ? offset : std::size_t(table - AData) + colors.size();
  if (bitsAt >= ASize) return false;
  return decode_dib(h, colors.data(), colors.size(), AData + bitsAt, ASize - bitsAt, AOut);
}

bool encode_bmp(const BitmapObject& AImage, const EncoderParameters*, Bytes& AOut) {
  std::vector<std::uint32_t> pixels = straight_pixels(AImage);
  bool alpha = IsAlphaPixelFormat(AImage.Format) && uses_alpha(pixels);
  int bpp = alpha ? 32 : 24;
  std::size_t stride = std::size_t(((std::int64_t(AImage.Width) * bpp + 31) / 32) * 4);
  std::size_t bitsSize = stride * std::size_t(AImage.Height);
  AOut.clear();
  AOut.reserve(54 + bitsSize);
  AOut.push_back('B');
  AOut.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the pixel offset
  // written below.
  put32(AOut, std::uint32_t(54 + bitsSize));
  put32(AOut, 0);
  put32(AOut, 54);
  put32(AOut, 40);
  put32(AOut, std::uint32_t(AImage.Width));
  put32(AOut, std::uint32_t(AImage.Height));
  put16(AOut, 1);
  put16(AOut, std::uint32_t(bpp));
  put32(AOut, kRgb);
  put32(AOut, std::uint32_t(bitsSize));
  // Dots per inch become pixels per metre: 96 / 0.0254 rounds to 3780, which decode_dib reads back
  // as about 96.01.
  put32(AOut, std::uint32_t(std::lround(AImage.DpiX / 0.0254)));
  put32(AOut, std::uint32_t(std::lround(AImage.DpiY / 0.0254)));
  put32(AOut, 0);
  put32(AOut, 0);
  std::size_t start = AOut.size();
  // Zero filling covers the row padding, which the loop below never writes.
  AOut.resize(start + bitsSize, 0);
  for (int y = 0; y < AImage.Height; ++y) {
    // The height was written as positive, which means bottom-up, so the top row goes last.
    std::uint8_t* row = AOut.data() + start + std::size_t(AImage.Height - 1 - y) * stride;
    const std::uint32_t* in = pixels.data() + std::size_t(y) * AImage.Width;
    for (int x = 0; x < AImage.Width; ++x) {
      if (alpha) {
        std::memcpy(row + x * 4, &in[x], 4);
      } else {
        row[x * 3] = BYTE(in[x]), row[x * 3 + 1] = BYTE(in[x] >> 8), row[x * 3 + 2] = BYTE(in[x] >> 16);
      }
    }
  }
  return true;
}

} // namespace kx::gdiplus
