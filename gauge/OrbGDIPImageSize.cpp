/*
 * Finds the pixel width and height of an image by walking its header fields, without touching the
 * pixel data. One parser per format reads through a cursor, and the cursor takes its bytes from a
 * byte_source backed by memory or by a file stream. A short read becomes an empty optional, which
 * the parser turns into false. The size is written in found() alone, so a parser that gives up
 * leaves the caller's variables as they were. The public overloads pick a parser as a template
 * argument and hand it the matching source.
 */
#include "gauge/OrbGDIPImageSize.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/framework/Streams.h"

namespace {

// Bytes read at any offset; reads past the end come back short.
class byte_source {
public:
  virtual ~byte_source() = default;
  virtual std::size_t read_at(std::uint64_t AOffset, std::uint8_t* ABuffer, std::size_t ACount) = 0;
};

// Views the caller's bytes without copying them, so the data must outlive the source.
class memory_source final : public byte_source {
public:
  explicit memory_source(std::span<const std::uint8_t> AData) : FData(AData) {}
  std::size_t read_at(std::uint64_t AOffset, std::uint8_t* ABuffer, std::size_t ACount) override {
    // Tested before the subtraction below, which would wrap round for an offset past the end. With
    // 10 bytes of data, a request for 4 at offset 8 yields 2.
    if (AOffset >= FData.size()) return 0;
    std::size_t n = std::min<std::size_t>(ACount, FData.size() - std::size_t(AOffset));
    std::copy_n(FData.data() + AOffset, n, ABuffer);
    return n;
  }

private:
  std::span<const std::uint8_t> FData;
};

// Borrows the stream; read_file owns it and keeps it alive while the parser runs.
class file_source final : public byte_source {
public:
  explicit file_source(TStream* AStream) : FStream(AStream) {}
  std::size_t read_at(std::uint64_t AOffset, std::uint8_t* ABuffer, std::size_t ACount) override {
    // Seeks on every call, so a read does not depend on where the stream was left.
    if (FStream->Seek(static_cast<std::int64_t>(AOffset), soBeginning) != static_cast<std::int64_t>(AOffset))
      return 0;
    std::int64_t n = FStream->Read(ABuffer, static_cast<std::int64_t>(ACount));
    // A negative count would turn into a huge unsigned one; as 0 it counts as a short read.
    return n > 0 ? std::size_t(n) : 0;
  }

private:
  TStream* FStream;
};

// A reading position over a source; every read is checked, so a short file ends the reader.
class cursor {
public:
  explicit cursor(byte_source& ASource, std::uint64_t APosition = 0)
      : FSource(ASource), FPosition(APosition) {}
  // Moves the position only after a complete read. The buffer may be partly filled when this
  // returns false, so its contents count only on true.
  bool bytes(std::uint8_t* ABuffer, std::size_t ACount) {
    if (FSource.read_at(FPosition, ABuffer, ACount) != ACount) return false;
    FPosition += ACount;
    return true;
  }
  std::optional<std::uint8_t> byte() {
    std::uint8_t b;
    if (!bytes(&b, 1)) return std::nullopt;
    return b;
  }
  std::optional<std::uint32_t> word(bool ABigEndian) {
    std::uint8_t b[2];
    if (!bytes(b, 2)) return std::nullopt;
    // The bytes 01 02 give 258 in big-endian order and 513 in little-endian order.
    return ABigEndian ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]);
  }
  std::optional<std::uint32_t> dword(bool ABigEndian) {
    std::uint8_t b[4];
    if (!bytes(b, 4)) return std::nullopt;
    // The top byte is widened to unsigned first, because shifting a byte of 0x80 or more by 24
    // would not fit a signed int.
    return ABigEndian ? (std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3])
                      : (std::uint32_t(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0]);
  }
  // Neither skip nor seek checks the target; a position past the end shows up as a failed read
  // afterwards.
  void skip(std::uint64_t ACount) { FPosition += ACount; }
  void seek(std::uint64_t APosition) { FPosition = APosition; }
  std::uint64_t position() const { return FPosition; }

private:
  byte_source& FSource;
  std::uint64_t FPosition;
};

// Consumes the signature, so on success the cursor stands on the byte right after it.
bool starts_with(cursor& ACursor, std::initializer_list<std::uint8_t> ASignature) {
  for (std::uint8_t expected : ASignature) {
    auto b = ACursor.byte();
    if (!b || *b != expected) return false;
  }
  return true;
}

// Clamps before narrowing: the absolute value of the lowest 32-bit integer is 2147483648, one more
// than an int holds. Returning true lets a parser end with this call.
bool found(int& AWidth, int& AHeight, std::int64_t AFoundWidth, std::int64_t AFoundHeight) {
  AWidth = static_cast<int>(std::min<std::int64_t>(AFoundWidth, INT32_MAX));
  AHeight = static_cast<int>(std::min<std::int64_t>(AFoundHeight, INT32_MAX));
  return true;
}

// Steps from segment to segment until a frame header turns up. current holds the byte where a
// marker's 0xFF is expected; anything else there ends the search with false.
bool jpeg_size(byte_source& ASource, int& AWidth, int& AHeight) {
  cursor c(ASource);
  if (!starts_with(c, {0xFF, 0xD8})) return false;
  auto current = c.byte();
  while (current && *current == 0xFF) {
    auto marker = c.byte();
    while (marker && *marker == 0xFF) marker = c.byte(); // fill bytes before a marker
    if (!marker) return false;
    // These are the baseline, extended sequential and progressive frame headers, which store the
    // height before the width.
    if (*marker >= 0xC0 && *marker <= 0xC2) {
      c.skip(3); // segment length and sample precision
      auto height = c.word(true);
      auto width = c.word(true);
      if (!height || !width) return false;
      return found(AWidth, AHeight, *width, *height);
    }
    // These markers stand alone, with no length field, so the next marker follows directly.
    if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) {
      current = c.byte();
      continue;
    }
    // A length below 2 would step back onto the same segment for ever.
    auto length = c.word(true);
    if (!length || *length < 2) return false;
    // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
    // skip.
    c.skip(*length - 2);
    current = c.byte();
  }
  return false;
}

bool png_size(byte_source& ASource, int& AWidth, int& AHeight) {
  cursor c(ASource);
  if (!starts_with(c, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return false;
  c.seek(18);
  auto width = c.word(true);
  c.seek(22);
  auto height = c.word(true);
  if (!width || !height) return false;
  return found(AWidth, AHeight, *width, *height);
}

bool bmp_size(byte_source& ASource, int& AWidth, int& AHeight) {
  cursor c(ASource);
  if (!starts_with(c, {'B', 'M'})) return false;
  c.skip(12); // file size, reserved, data offset
  // Two signature bytes and the 12 skipped make up the 14-byte file header, so this is the first
  // field of the info header.
  auto header_size = c.dword(false);
  if (!header_size) return false;
  if (*header_size == 12) { // the old core header has 16-bit extents
    auto width = c.word(false);
    auto height = c.word(false);
    if (!width || !height) return false;
    return found(AWidth, AHeight, *width, *height);
  }
  auto width = c.dword(false);
  auto height = c.dword(false);
  if (!width || !height) return false;
  // A negative height marks rows stored top-down.
  std::int64_t w = static_cast<std::int32_t>(*width);
  // Goes through a signed 32-bit value to recover the sign: 0xFFFFFF9C becomes -100 and is
  // reported as 100. Widening to 64 bits before llabs keeps the lowest value from overflowing.
  std::int64_t h = static_cast<std::int32_t>(*height);
  return found(AWidth, AHeight, std::llabs(w), std::llabs(h));
}

// Follows the offset at byte 4 to the first directory and looks there for the width and length
// entries. Every number is read in the byte order that the first two bytes announce.
bool tiff_size(byte_source& ASource, int& AWidth, int& AHeight) {
  cursor c(ASource);
  std::uint8_t order[2];
  if (!c.bytes(order, 2)) return false;
  bool big_endian;
  if (order[0] == 'I' && order[1] == 'I')
    big_endian = false;
  else if (order[0] == 'M' && order[1] == 'M')
    big_endian = true;
  else
    return false;
  c.skip(2); // the magic number
  auto directory = c.dword(big_endian);
  if (!directory) return false;
  c.seek(*directory);
  auto count = c.word(big_endian);
  if (!count) return false;
  std::optional<std::int64_t> width, height;
  for (std::uint32_t i = 0; i < *count && !(width && height); ++i) {
    // Entries are 12 bytes long after a two-byte count, so with the directory at 8, entry 2 starts
    // at 34. The absolute seek makes it irrelevant how much of the previous entry was read.
    c.seek(*directory + 2 + std::uint64_t(i) * 12);
    auto tag = c.word(big_endian);
    auto type = c.word(big_endian);
    auto values = c.dword(big_endian);
    if (!tag || !type || !values) return false;
    // Tag 256 is the image width and 257 its length, that is, its height.
    if (*tag != 256 && *tag != 257) continue;
    // A short value sits in the first two bytes of the value field, whatever the byte order.
    std::optional<std::uint32_t> value = *type == 3 ? c.word(big_endian) : c.dword(big_endian);
    if (!value) return false;
    std::int64_t v = *type == 3 ? std::int64_t(*value) : std::int64_t(static_cast<std::int32_t>(*value));
    (*tag == 256 ? width : height) = std::llabs(v);
  }
  if (!width || !height) return false;
  return found(AWidth, AHeight, *width, *height);
}

// Takes the size from the first image block, not from the logical screen size that precedes it in
// the header.
bool gif_size(byte_source& ASource, int& AWidth, int& AHeight) {
  cursor c(ASource);
  if (!starts_with(c, {'G', 'I', 'F'})) return false;
  c.seek(10);
  auto flags = c.byte();
  if (!flags) return false;
  c.seek(13);
  // The top bit announces a global colour table of three bytes per entry. With the low bits at 7
  // it holds 256 entries, and 3 << 8 skips 768 bytes.
  if (*flags & 0x80) c.skip(3u << ((*flags & 7) + 1));
  // Walk the blocks: extensions are skipped sub-block by sub-block up to the first image.
  for (;;) {
    auto block = c.byte();
    if (!block) return false;
    if (*block == 0x2C) {
      c.skip(4); // left and top
      auto width = c.word(false);
      auto height = c.word(false);
      if (!width || !height) return false;
      return found(AWidth, AHeight, *width, *height);
    }
    if (*block != 0x21) return false; // the trailer, or not a block at all
    if (!c.byte()) return false;      // the extension's label
    // A zero length closes the chain of sub-blocks. Each turn consumes at least the length byte,
    // so truncated data ends the loop at a failed read.
    for (;;) {
      auto size = c.byte();
      if (!size) return false;
      if (*size == 0) break;
      c.skip(*size);
    }
  }
}

template <bool (*Reader)(byte_source&, int&, int&)>
bool read_memory(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  memory_source source(AData);
  return Reader(source, AWidth, AHeight);
}

template <bool (*Reader)(byte_source&, int&, int&)>
bool read_file(const String& AFileName, int& AWidth, int& AHeight) {
  std::unique_ptr<TFileStream> stream;
  try {
    // Other readers may share the file, but writers are kept out while the header is being read. A
    // failure to open becomes false here.
    stream.reset(new TFileStream(AFileName, fmOpenRead | fmShareDenyWrite));
  } catch (const Exception&) {
    return false;
  }
  file_source source(stream.get());
  return Reader(source, AWidth, AHeight);
}

} // namespace

// The overloads differ only in the parser they name, so a new format needs a parser and one
// overload of each kind.
bool GetJpegSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  return read_memory<&jpeg_size>(AData, AWidth, AHeight);
}
bool GetPngSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  return read_memory<&png_size>(AData, AWidth, AHeight);
}
bool GetBmpSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  return read_memory<&bmp_size>(AData, AWidth, AHeight);
}
bool GetTiffSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  return read_memory<&tiff_size>(AData, AWidth, AHeight);
}
bool GetGifSize(std::span<const std::uint8_t> AData, int& AWidth, int& AHeight) {
  return read_memory<&gif_size>(AData, AWidth, AHeight);
}

bool GetJpegSize(const String& AFileName, int& AWidth, int& AHeight) {
  return read_file<&jpeg_size>(AFileName, AWidth, AHeight);
}
bool GetPngSize(const String& AFileName, int& AWidth, int& AHeight) {
  return read_file<&png_size>(AFileName, AWidth, AHeight);
}
bool GetBmpSize(const String& AFileName, int& AWidth, int& AHeight) {
  return read_file<&bmp_size>(AFileName, AWidth, AHeight);
}
bool GetTiffSize(const String& AFileName, int& AWidth, int& AHeight) {
  return read_file<&tiff_size>(AFileName, AWidth, AHeight);
}
bool GetGifSize(const String& AFileName, int& AWidth, int& AHeight) {
  return read_file<&gif_size>(AFileName, AWidth, AHeight);
}
