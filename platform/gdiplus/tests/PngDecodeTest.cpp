// PNG files of every filter, layout and fault decode exactly as libpng decodes them row by row,
// whichever way the decoder takes.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdiplus/codecs.h"

namespace kx::gdiplus::test {
namespace {

using File = std::vector<std::uint8_t>;

// Writes the most significant byte first, the order PNG uses for its integers: 3780 is 0x0EC4 and
// becomes 00 00 0E C4. The shift must be signed, as the loop ends when it reaches -8.
void put32(File& AOut, std::uint32_t AValue) {
  for (int shift = 24; shift >= 0; shift -= 8) AOut.push_back(std::uint8_t(AValue >> shift));
}

// A chunk before it is written. Length and checksum are not stored but worked out by png_of;
// BadCrc asks it to write a wrong checksum over an otherwise sound body.
struct Chunk {
  std::string Type;
  File Body;
  bool BadCrc = false;
};

// Writes the signature and then each chunk as length, type, body and checksum. Chunks go out in
// the order given, with no check that the order is legal, which lets the tests build irregular
// files.
File png_of(const std::vector<Chunk>& AChunks) {
  File out = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const Chunk& c : AChunks) {
    put32(out, std::uint32_t(c.Body.size()));
    // Taken after the length is written, because the checksum covers the type and the body but not
    // the length.
    std::size_t start = out.size();
    out.insert(out.end(), c.Type.begin(), c.Type.end());
    out.insert(out.end(), c.Body.begin(), c.Body.end());
    std::uint32_t crc = std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start)));
    // Inverting every bit gives a value that can never equal the right checksum.
    put32(out, c.BadCrc ? ~crc : crc);
  }
  return out;
}

// Builds the 13-byte header body: two 4-byte sizes, then depth, colour type, compression, filter
// method and interlace. In the file depth comes before colour type, the reverse of the parameters
// here.
Chunk ihdr(std::uint32_t AWidth, std::uint32_t AHeight, int AColorType, int ADepth = 8, int AInterlace = 0) {
  Chunk c{"IHDR", {}};
  put32(c.Body, AWidth);
  put32(c.Body, AHeight);
  c.Body.insert(c.Body.end(), {std::uint8_t(ADepth), std::uint8_t(AColorType), 0, 0, std::uint8_t(AInterlace)});
  return c;
}

// Unit 1 means pixels per metre, and 0 gives only the ratio of the axes. 3780 per metre is 3780 *
// 0.0254, about 96 dots per inch.
Chunk phys(std::uint32_t AX, std::uint32_t AY, std::uint8_t AUnit) {
  Chunk c{"pHYs", {}};
  put32(c.Body, AX);
  put32(c.Body, AY);
  c.Body.push_back(AUnit);
  return c;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to a,
// then b, then c, and a decoder must break them the same way. For a = 8, b = 11, c = 10 the
// estimate is 9 and the distances are 1, 2 and 1, so a wins over c.
std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// A picture's rows filtered as a writer would, each row's filter taken from AFilters in turn.
// Its bytes run diagonally, where the Paeth predictor meets ties, with noise in patches.
File rows(int AWidth, int AHeight, int APixelBytes, const std::vector<std::uint8_t>& AFilters) {
  const int n = AWidth * APixelBytes;
  // Gives the unfiltered byte i of row y straight from a formula, so neighbours can be asked for
  // without keeping the picture. Positions left of or above the picture count as zero, as PNG
  // filtering requires.
  auto value = [&](int i, int y) -> int {
    if (i < 0 || y < 0) return 0;
    if ((i / 8 + y) % 3 == 0) return int(((std::uint32_t(i) * 2654435761u) ^ (std::uint32_t(y) * 40503u)) >> 13) & 255;
    // With 4-byte pixels, byte 20 of row 3 is 40 - 12 = 28, with 20 to its left, 32 above and 24
    // at the upper left. The Paeth estimate is 28, at distances 8, 4 and 4, so the byte above wins
    // the tie and the filtered byte is 28 - 32, stored as 252.
    return (2 * i - y * APixelBytes) & 255;
  };
  File data;
  for (int y = 0; y < AHeight; ++y) {
    const std::uint8_t filter = AFilters[std::size_t(y) % AFilters.size()];
    // Each row is preceded by its filter byte, so a row takes n + 1 bytes in the stream.
    data.push_back(filter);
    for (int i = 0; i < n; ++i) {
      const int a = value(i - APixelBytes, y), b = value(i, y - 1), c = value(i - APixelBytes, y - 1);
      // The average is taken on ints, so a + b does not wrap at 256 before it is halved.
      const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
      data.push_back(std::uint8_t(value(i, y) - predicted));
    }
  }
  return data;
}

// compressBound gives the largest size the output can need; compress2 then overwrites size with
// the real one, and the buffer is cut to that.
File deflated(const File& AData) {
  uLongf size = compressBound(uLong(AData.size()));
  File out(size);
  EXPECT_EQ(compress2(out.data(), &size, AData.data(), uLong(AData.size()), 6), Z_OK);
  out.resize(size);
  return out;
}

// The compressed data as IDAT chunks cut at the given offsets.
std::vector<Chunk> idats(const File& AZ, std::vector<std::size_t> ACuts = {}) {
  std::vector<Chunk> out;
  std::size_t from = 0;
  // The end of the data acts as a last cut, so no cuts give one chunk and N cuts give N + 1. Cuts
  // must not decrease or pass the end; two equal cuts make an empty chunk, as {3, 3, size - 2}
  // does with pieces of 3, 0, size - 5 and 2 bytes.
  ACuts.push_back(AZ.size());
  for (std::size_t to : ACuts) {
    out.push_back({"IDAT", File(AZ.begin() + std::ptrdiff_t(from), AZ.begin() + std::ptrdiff_t(to))});
    from = to;
  }
  return out;
}

// Puts the header first and IEND last, with the other chunks between them in the order of the
// parameters.
File file_of(const Chunk& AHeader, const std::vector<Chunk>& ABefore, const std::vector<Chunk>& AData,
             const std::vector<Chunk>& AAfter = {}) {
  std::vector<Chunk> all = {AHeader};
  all.insert(all.end(), ABefore.begin(), ABefore.end());
  all.insert(all.end(), AData.begin(), AData.end());
  all.insert(all.end(), AAfter.begin(), AAfter.end());
  all.push_back({"IEND", {}});
  return png_of(all);
}

// Decodes the file both ways and demands the same outcome: either both refuse it, or both give the
// same size, format, kind, resolution and pixels. A failed ASSERT leaves only this helper, so the
// caller goes on to its next file.
void expect_same_as_by_rows(const std::string& AName, const File& AFile) {
  BitmapObject fast, rows;
  const bool ok = decode_png(AFile.data(), AFile.size(), fast);
  ASSERT_EQ(ok, decode_png_by_rows(AFile.data(), AFile.size(), rows)) << AName;
  if (!ok) return;
  // The sizes are fatal checks because the loops below use them to index the pixels of both
  // bitmaps.
  ASSERT_EQ(fast.Width, rows.Width) << AName;
  ASSERT_EQ(fast.Height, rows.Height) << AName;
  EXPECT_EQ(fast.Format, rows.Format) << AName;
  EXPECT_TRUE(fast.Kind == rows.Kind) << AName;
  EXPECT_EQ(fast.DpiX, rows.DpiX) << AName;
  EXPECT_EQ(fast.DpiY, rows.DpiY) << AName;
  for (int y = 0; y < rows.Height; ++y)
    for (int x = 0; x < rows.Width; ++x)
      ASSERT_EQ(fast.Row(y)[x], rows.Row(y)[x]) << AName << " pixel " << x << "," << y;
}

// Colour type 2 is RGB with 3 bytes a pixel and type 6 is RGBA with 4, which changes how far back
// the left neighbour lies.
TEST(PngDecode, EveryFilterAndLayoutDecodesAsLibpngDecodesItRowByRow) {
  for (int type : {2, 6}) {
    const int bytes = type == 6 ? 4 : 3;
    // Each filter once on the first row, where the row above counts as zeros, then all in turn.
    for (std::uint8_t first = 0; first <= 4; ++first) {
      // Nine rows share a list of eight filters, so the last row comes round to the first filter
      // again, this time with a real row above it.
      File z = deflated(rows(16, 9, bytes, {first, 0, 1, 2, 3, 4, 4, 3}));
      expect_same_as_by_rows("type " + std::to_string(type) + " first filter " + std::to_string(first),
                             file_of(ihdr(16, 9, type), {phys(3780, 3780, 1)}, idats(z)));
    }
    File z = deflated(rows(5, 4, bytes, {4, 1}));
    const std::string t = "type " + std::to_string(type) + " ";
    expect_same_as_by_rows(t + "no pHYs", file_of(ihdr(5, 4, type), {}, idats(z)));
    expect_same_as_by_rows(t + "pHYs without unit", file_of(ihdr(5, 4, type), {phys(100, 200, 0)}, idats(z)));
    expect_same_as_by_rows(t + "data in three chunks, one empty",
                           file_of(ihdr(5, 4, type), {phys(5000, 2000, 1)}, idats(z, {3, 3, z.size() - 2})));
    expect_same_as_by_rows(t + "one pixel", file_of(ihdr(1, 1, type), {}, idats(deflated(rows(1, 1, bytes, {4})))));
  }
}

TEST(PngDecode, DamagedAndUnusualFilesAnswerAsLibpngAnswers) {
  // A row is 1 + 6 * 4 = 25 bytes and five rows make 125, each with a different filter. The 25 in
  // the cases below is one such row.
  const File raw = rows(6, 5, 4, {0, 1, 2, 3, 4});
  const File z = deflated(raw);
  const Chunk header = ihdr(6, 5, 6);
  const Chunk meter = phys(3780, 3780, 1);
  File bad_filter = raw;
  // Byte 0 is the first row's filter, and PNG defines only 0 to 4.
  bad_filter[0] = 5;
  File bad_check = z;
  // A zlib stream ends with a checksum of the uncompressed data. Changing its last byte leaves the
  // pixels intact, and the chunk's own checksum still matches because png_of computes it
  // afterwards.
  bad_check.back() ^= 1;
  File longer = raw, shorter = raw;
  longer.insert(longer.end(), raw.begin(), raw.begin() + 25);
  shorter.resize(raw.size() - 25);
  Chunk bad_data = idats(z)[0], bad_phys = meter;
  bad_data.BadCrc = bad_phys.BadCrc = true;
  const Chunk text{"tEXt", {'a', 0, 'b'}};
  File truncated = file_of(header, {meter}, idats(z));
  // IEND takes 12 bytes, so cutting 20 also removes the data chunk's 4-byte checksum and the last
  // 4 bytes of the compressed stream.
  truncated.resize(truncated.size() - 20);
  File trailing = file_of(header, {meter}, idats(z));
  trailing.insert(trailing.end(), {1, 2, 3, 4, 5});

  // No case states whether its file should be accepted; the row-by-row decoder decides that. The
  // 16-bit and grey-with-alpha headers reuse the same data because their rows are also 24 bytes: 3
  // * 4 * 2 and 12 * 2.
  const std::vector<std::pair<std::string, File>> cases = {
      {"filter byte 5", file_of(header, {meter}, idats(deflated(bad_filter)))},
      {"wrong stream checksum", file_of(header, {meter}, idats(bad_check))},
      {"wrong stream checksum in its own chunk", file_of(header, {meter}, idats(bad_check, {bad_check.size() - 4}))},
      {"more data than rows", file_of(header, {meter}, idats(deflated(longer)))},
      {"fewer data than rows", file_of(header, {meter}, idats(deflated(shorter)))},
      {"compressed bytes after the stream", file_of(header, {meter}, {{"IDAT", z}, {"IDAT", {1, 2, 3}}})},
      {"no data", file_of(header, {meter}, {})},
      {"wrong data chunk checksum", file_of(header, {meter}, {bad_data})},
      {"wrong pHYs checksum", file_of(header, {bad_phys}, idats(z))},
      {"two pHYs", file_of(header, {meter, phys(1, 1, 1)}, idats(z))},
      {"pHYs after the data", file_of(header, {}, idats(z), {meter})},
      {"text before the data", file_of(header, {text, meter}, idats(z))},
      {"text after the data", file_of(header, {meter}, idats(z), {text})},
      {"interlaced", file_of(ihdr(6, 5, 6, 8, 1), {meter}, idats(z))},
      {"16 bits", file_of(ihdr(3, 5, 6, 16), {meter}, idats(z))},
      {"grey with alpha", file_of(ihdr(12, 5, 4), {meter}, idats(z))},
      {"zero width", file_of(ihdr(0, 5, 6), {meter}, idats(z))},
      {"truncated", truncated},
      {"bytes after the end", trailing},
  };
  for (const auto& [name, file] : cases) expect_same_as_by_rows(name, file);
}

} // namespace
} // namespace kx::gdiplus::test
