// Bitmaps: pixel formats, the bitmap file in both row orders, dormancy, copies and transparency.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/Graphics.h"

namespace {

// Bits is the size a pixel takes in storage, so pf15bit has 16 here: its colours use 15 bits of a
// 16-bit pixel.
struct FormatCase {
  TPixelFormat Format;
  int Bits;
};
const FormatCase kFormats[] = {{pf1bit, 1},   {pf4bit, 4},   {pf8bit, 8},   {pf15bit, 16},
                               {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};

// Fills the rows with a byte pattern that depends on the row and the column.
void fill_rows(TBitmap& ABitmap, int ARowBytes) {
  for (int y = 0; y < ABitmap.GetHeight(); ++y) {
    auto* row = static_cast<std::uint8_t*>(ABitmap.ScanLine(y));
    // Neighbouring bytes differ by 7 and neighbouring rows by 31, so swapped or shifted data
    // shows. Row 1, byte 2 gives 31 + 14 + 1 = 46; larger sums wrap to a byte.
    for (int i = 0; i < ARowBytes; ++i) row[i] = std::uint8_t(y * 31 + i * 7 + 1);
  }
}

// Takes only the bytes that hold pixels. The padding at the end of a row is left out, so its
// contents cannot fail a comparison.
std::vector<std::uint8_t> rows_of(TBitmap& ABitmap, int ARowBytes) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < ABitmap.GetHeight(); ++y) {
    auto* row = static_cast<const std::uint8_t*>(ABitmap.ScanLine(y));
    out.insert(out.end(), row, row + ARowBytes);
  }
  return out;
}

// Reads from the start of the stream's memory whatever its position, so no rewind is needed first.
std::string bytes_of(TMemoryStream& AStream) {
  return std::string(static_cast<const char*>(AStream.GetMemory()), std::size_t(AStream.GetSize()));
}

// Copies the bytes because the header fields sit at offsets such as 2 and 10, which need not be
// aligned for T.
template <class T> T read_at(const std::string& ABytes, std::size_t AOffset) {
  T value;
  std::memcpy(&value, ABytes.data() + AOffset, sizeof value);
  return value;
}

TEST(Bitmap, FileRoundTripKeepsEveryPixelFormat) {
  for (const auto& c : kFormats) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.Format);
    // A width of 13 does not fill whole bytes at 1 or 4 bits, so the last byte of a row is only
    // partly used.
    bitmap.SetSize(13, 5);
    EXPECT_EQ(bitmap.GetPixelFormat(), c.Format);
    EXPECT_EQ(bitmap.GetHandleType(), bmDIB);
    // Rounded up to whole bytes: 13 pixels at 1 bit give 20 / 8 = 2 bytes, and at 24 bits 319 / 8
    // = 39.
    int rowBytes = (13 * c.Bits + 7) / 8;
    fill_rows(bitmap, rowBytes);

    TMemoryStream file;
    bitmap.SaveToStream(&file);
    std::string bytes = bytes_of(file);
    // The platform's file header, then the info header.
    ASSERT_GE(bytes.size(), 54u) << c.Bits;
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(read_at<std::uint32_t>(bytes, 2), bytes.size());
    // Up to 8 bits a table of 4-byte colours comes before the pixels, and pf16bit has three 4-byte
    // masks there instead. So the pixels start at 54 + 8 = 62 for 1 bit, at 54 + 1024 = 1078 for 8
    // bits and at 66 for pf16bit. The masks also tell pf16bit from pf15bit, which has the same
    // depth.
    int colors = c.Bits <= 8 ? 1 << c.Bits : 0;
    int masks = c.Format == pf16bit ? 12 : 0;
    EXPECT_EQ(read_at<std::uint32_t>(bytes, 10), 54u + masks + 4u * colors) << c.Bits;
    EXPECT_EQ(read_at<std::int32_t>(bytes, 22), 5) << "bottom-up";
    EXPECT_EQ(read_at<std::uint16_t>(bytes, 28), c.Bits);

    TBitmap loaded;
    // Saving left the position at the end, so the stream is rewound before it is read.
    file.SetPosition(0);
    loaded.LoadFromStream(&file);
    EXPECT_EQ(loaded.GetPixelFormat(), c.Format) << c.Bits;
    EXPECT_EQ(loaded.GetWidth(), 13);
    EXPECT_EQ(loaded.GetHeight(), 5);
    EXPECT_EQ(rows_of(loaded, rowBytes), rows_of(bitmap, rowBytes)) << c.Bits;
    TMemoryStream again;
    loaded.SaveToStream(&again);
    // Saving the loaded bitmap must give the same file byte for byte, colour table and header
    // included.
    EXPECT_EQ(bytes_of(again), bytes) << c.Bits;
  }
}

// A 2 x 2 24-bit file written by hand, rows in the given order.
std::string two_by_two(bool ATopDown) {
  // top row: red, green; bottom row: blue, white (blue, green, red bytes; rows padded to 8)
  const std::string top("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  const std::string bottom("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  // A bottom-up file starts with the last row of the picture.
  std::string bits = ATopDown ? top + bottom : bottom + top;
  std::string file(54, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&file[at], &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&file[at], &v, 2); };
  file[0] = 'B', file[1] = 'M';
  // The whole file is 54 header bytes and 16 pixel bytes; the pixels start right after the
  // headers, at 54.
  put32(2, 54 + 16);
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  // A negative height marks rows stored from the top down.
  put32(22, ATopDown ? std::uint32_t(-2) : 2u);
  put16(26, 1);
  put16(28, 24);
  // Two rows of 2 x 3 = 6 bytes, each padded to a multiple of four, make 16.
  put32(34, 16);
  return file + bits;
}

TEST(Bitmap, ReadsBothRowOrders) {
  for (bool topDown : {false, true}) {
    std::string file = two_by_two(topDown);
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), std::int64_t(file.size()));
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(&stream);
    TCanvas* canvas = bitmap.GetCanvas();
    EXPECT_EQ(canvas->GetPixel(0, 0), clRed) << topDown;
    EXPECT_EQ(canvas->GetPixel(1, 0), clLime) << topDown;
    EXPECT_EQ(canvas->GetPixel(0, 1), clBlue) << topDown;
    EXPECT_EQ(canvas->GetPixel(1, 1), clWhite) << topDown;
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    // Saved bottom-up whatever the order read.
    TMemoryStream saved;
    bitmap.SaveToStream(&saved);
    EXPECT_EQ(bytes_of(saved), two_by_two(false)) << topDown;
  }
}

TEST(Bitmap, RefusesBadFilesAndKeepsWhatItHad) {
  const std::string good = two_by_two(false);
  // A header cut short, a wrong signature, and a file cut at 60 bytes, which leaves 6 of its 16
  // pixel bytes.
  std::vector<std::string> bad = {"", "BM", "XX" + good.substr(2), good.substr(0, 60)};
  std::string zeroWidth = good;
  zeroWidth[18] = 0;
  bad.push_back(zeroWidth);
  std::string badDepth = good;
  badDepth[28] = 7;
  bad.push_back(badDepth);
  std::string hugeTable = good;
  // At 8 bits with no colour count given, the table has 256 entries, or 1024 bytes, far more than
  // the 70-byte file holds.
  hugeTable[28] = 8;
  bad.push_back(hugeTable);
  std::string rle = good;
  // Byte 30 is the compression field; 1 is run-length coding for 8-bit pixels, which does not fit
  // this 24-bit file.
  rle[30] = 1;
  bad.push_back(rle);
  // A row whose bit count passes 2^32: its length is counted in bytes of the file, not wrapped.
  std::string wide = good;
  // 0x0AAAAAAB pixels of 24 bits make 2^32 + 8 bits. Wrapped to 32 bits that would be 8, a row of
  // 4 bytes that the file could supply.
  const std::uint32_t width = 0x0AAAAAAB, height = 1;
  std::memcpy(&wide[18], &width, 4);
  std::memcpy(&wide[22], &height, 4);
  bad.push_back(wide);

  for (std::size_t i = 1; i < bad.size(); ++i) {
    TBitmap bitmap;
    // Given a size first, so the checks after the failed load can show that the old picture is
    // still there.
    bitmap.SetSize(3, 3);
    TMemoryStream stream;
    stream.WriteBuffer(bad[i].data(), std::int64_t(bad[i].size()));
    stream.SetPosition(0);
    EXPECT_THROW(bitmap.LoadFromStream(&stream), Exception) << i;
    EXPECT_EQ(bitmap.GetWidth(), 3) << i;
    EXPECT_FALSE(bitmap.GetEmpty()) << i;
  }
}

// Makes the two streaming methods public so that the test can call them directly.
struct TStoredBitmap : TBitmap {
  using TBitmap::ReadData;
  using TBitmap::WriteData;
};

TEST(Bitmap, StoredDataIsALengthAndTheFile) {
  TStoredBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(2, 2);
  TMemoryStream data;
  bitmap.WriteData(&data);
  std::string bytes = bytes_of(data);
  // The length does not count its own four bytes: this 2 x 2 bitmap makes a 70-byte file, so the
  // prefix says 70 and the data has 74.
  EXPECT_EQ(read_at<std::int32_t>(bytes, 0), std::int32_t(bytes.size() - 4));
  EXPECT_EQ(bytes.substr(4, 2), "BM");
  TStoredBitmap read;
  data.SetPosition(0);
  read.ReadData(&data);
  EXPECT_TRUE(read.Equals(&bitmap));
}

TEST(Bitmap, SetSizeKeepsTheSharedPixelsAndIgnoresTheSameSize) {
  TBitmap bitmap;
  int changes = 0;
  bitmap.OnChange = [&](TObject*) { ++changes; };
  // A negative width becomes 0 while the height is kept, and a bitmap with one side at 0 counts as
  // empty.
  bitmap.SetSize(-5, 10);
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 10);
  EXPECT_TRUE(bitmap.GetEmpty());
  bitmap.SetSize(4, 4);
  bitmap.GetCanvas()->SetPixel(1, 1, clRed);
  changes = 0;
  bitmap.SetSize(4, 4);
  EXPECT_EQ(changes, 0);
  // Width and height change together in one notification. Pixel (1, 1) lies in both sizes and
  // survives; (5, 2) is new and comes up white.
  bitmap.SetSize(6, 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 1), clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 2), clWhite);
}

TEST(Bitmap, ANewSizeIsWhiteWhateverTheMemoryHeld) {
  // Freed memory full of a pattern, which the new pixels are likely to be given.
  constexpr int kWidth = 37, kHeight = 23;
  for (int round = 0; round < 3; ++round) {
    // The block has the same size as the bitmap's pixels, 37 x 23 x 4 = 3404 bytes, so the
    // allocator may hand the same memory out again.
    auto junk = std::make_unique<std::uint8_t[]>(std::size_t(kWidth) * kHeight * 4);
    std::memset(junk.get(), 0xA5, std::size_t(kWidth) * kHeight * 4);
    junk.reset();
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row = static_cast<const std::uint32_t*>(bitmap.ScanLine(y));
      // Compares the full 32 bits, so the unused top byte has to be zero as well.
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(row[x], 0x00FFFFFFu) << x << "," << y;
    }
  }
}

TEST(Bitmap, ChangingTheFormatKeepsThePicture) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  EXPECT_EQ(bitmap.GetPixelFormat(), pfDevice);
  EXPECT_EQ(bitmap.GetHandleType(), bmDDB);
  bitmap.GetCanvas()->SetPixel(0, 0, clRed);
  bitmap.GetCanvas()->SetPixel(2, 1, clBlue);
  // Each format is converted from the result of the one before, so a colour lost at any step would
  // show in the later ones too. Red, blue and white come through even 4 bits.
  for (TPixelFormat format : {pf32bit, pf24bit, pf8bit, pf4bit, pfDevice}) {
    bitmap.SetPixelFormat(format);
    EXPECT_EQ(bitmap.GetPixelFormat(), format);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clRed) << format;
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(2, 1), clBlue) << format;
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 0), clWhite) << format;
  }
  // In two colours white stays white and red turns black.
  bitmap.SetMonochrome(true);
  EXPECT_TRUE(bitmap.GetMonochrome());
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 0), clWhite);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clBlack);
  EXPECT_THROW(bitmap.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(Bitmap, ScanLinesAreRowsFromTheTop) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(2, 3);
  // A 32-bit pixel in memory has red in the high colour byte and blue in the low one, the reverse
  // of a TColor. Hence blue reads back as 0x0000FF below.
  static_cast<std::uint32_t*>(bitmap.ScanLine(0))[1] = 0x00FF0000; // red at the top right
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 0), clRed);
  bitmap.GetCanvas()->SetPixel(0, 2, clBlue);
  EXPECT_EQ(static_cast<std::uint32_t*>(bitmap.ScanLine(2))[0] & 0xFFFFFF, 0x0000FFu);
  EXPECT_THROW(bitmap.ScanLine(3), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);

  TBitmap device;
  device.SetSize(2, 2);
  // Asking for a row turns a device bitmap into a DIB, since only that has rows in memory.
  EXPECT_NE(device.ScanLine(0), nullptr);
  EXPECT_EQ(device.GetHandleType(), bmDIB);
}

TEST(Bitmap, DormantKeepsThePixelsWithoutAHandle) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetSize(5, 5);
  bitmap.GetCanvas()->SetPixel(4, 4, clRed);
  bitmap.Dormant();
  EXPECT_FALSE(bitmap.HandleAllocated());
  EXPECT_FALSE(bitmap.GetEmpty());
  EXPECT_EQ(bitmap.GetWidth(), 5);
  TBitmap copy;
  // Copied while the source has no handle, so the copy has to get its pixels from the stored form.
  copy.Assign(&bitmap);
  // Asking for the canvas brings the handle back, with the pixels and the 8-bit format as they
  // were.
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(4, 4), clRed);
  EXPECT_TRUE(bitmap.HandleAllocated());
  EXPECT_EQ(bitmap.GetPixelFormat(), pf8bit);
  EXPECT_EQ(copy.GetCanvas()->GetPixel(4, 4), clRed);

  TBitmap device;
  device.SetSize(2, 2);
  device.GetCanvas()->SetPixel(1, 1, clGreen);
  device.Dormant();
  EXPECT_EQ(device.GetCanvas()->GetPixel(1, 1), clGreen);
  // The way through the stored form must not leave a device bitmap behind as a DIB.
  EXPECT_EQ(device.GetHandleType(), bmDDB);
}

TEST(Bitmap, AssignCopiesAndNilEmpties) {
  TBitmap source;
  source.SetPixelFormat(pf4bit);
  source.SetSize(3, 3);
  source.GetCanvas()->SetPixel(1, 2, clMaroon);
  // Setting a colour also switches the mode to tmFixed, which the copy is expected to take over.
  source.SetTransparentColor(clMaroon);
  TBitmap copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.GetPixelFormat(), pf4bit);
  EXPECT_EQ(copy.GetCanvas()->GetPixel(1, 2), clMaroon);
  EXPECT_EQ(copy.GetTransparentMode(), tmFixed);
  source.GetCanvas()->SetPixel(1, 2, clWhite);
  EXPECT_EQ(copy.GetCanvas()->GetPixel(1, 2), clMaroon) << "a copy, not a share";
  EXPECT_TRUE(copy.Equals(&copy));
  EXPECT_FALSE(copy.Equals(&source));
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.GetEmpty());
  EXPECT_EQ(copy.GetWidth(), 0);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
  TBitmap bitmap;
  bitmap.SetSize(3, 3);
  // Row 2 is the last of three, so this is the bottom-left pixel that tmAuto reads.
  bitmap.GetCanvas()->SetPixel(0, 2, clAqua);
  EXPECT_EQ(bitmap.GetTransparentMode(), tmAuto);
  // Only the low 24 bits are compared, which leaves out any flag in the top byte of the colour.
  EXPECT_EQ(bitmap.GetTransparentColor() & 0xFFFFFF, clAqua);
  bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(bitmap.GetTransparentMode(), tmFixed);
  EXPECT_EQ(bitmap.GetTransparentColor() & 0xFFFFFF, clRed);
  // Going back to tmAuto drops the fixed red and reads the corner pixel again.
  bitmap.SetTransparentMode(tmAuto);
  EXPECT_EQ(bitmap.GetTransparentColor() & 0xFFFFFF, clAqua);

  // Drawn transparently, the bottom-left colour leaves the target as it was.
  bitmap.SetTransparent(true);
  TBitmap target;
  target.SetSize(3, 3);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 3, 3));
  target.GetCanvas()->Draw(0, 0, &bitmap);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 2), clGreen);
  EXPECT_EQ(target.GetCanvas()->GetPixel(1, 1), clWhite);
}

TEST(Bitmap, MaskAndOpacity) {
  TBitmap bitmap;
  bitmap.SetSize(2, 1);
  bitmap.GetCanvas()->SetPixel(0, 0, clRed);
  // Pixels of the given colour turn white and the others black, so the pixel that was white ends
  // up black.
  bitmap.Mask(clRed);
  EXPECT_TRUE(bitmap.GetMonochrome());
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clWhite);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 0), clBlack);

  TBitmap black;
  black.SetPixelFormat(pf32bit);
  black.SetSize(1, 1);
  black.GetCanvas()->SetPixel(0, 0, clBlack);
  TBitmap target;
  target.SetPixelFormat(pf32bit);
  target.SetSize(1, 1);
  // Black at opacity 128 over the white of a new bitmap leaves 255 - 128 = 127; the tolerance of 1
  // allows for rounding.
  target.GetCanvas()->Draw(0, 0, &black, 128);
  COLORREF mixed = COLORREF(target.GetCanvas()->GetPixel(0, 0));
  EXPECT_NEAR(GetRValue(mixed), 127, 1);
}

TEST(Bitmap, ReleaseHandleGivesTheBitmapAway) {
  TBitmap bitmap;
  bitmap.SetSize(2, 2);
  // The caller now owns the handle and the bitmap is empty. SetHandle passes it on to the other
  // bitmap, so the test does not delete it.
  HBITMAP handle = bitmap.ReleaseHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(bitmap.GetEmpty());
  TBitmap other;
  other.SetHandle(handle);
  EXPECT_EQ(other.GetWidth(), 2);
  EXPECT_EQ(other.GetPixelFormat(), pfDevice);
}

TEST(Bitmap, PatternBitmapIsASharedCheckerThatBrushesTile) {
  // The same pair of colours gives the same bitmap, and the order of the pair matters. The test
  // does not free it because it is shared.
  TBitmap* pattern = AllocPatternBitmap(clWhite, clBlack);
  EXPECT_EQ(AllocPatternBitmap(clWhite, clBlack), pattern);
  EXPECT_NE(AllocPatternBitmap(clBlack, clWhite), pattern);
  ASSERT_EQ(pattern->GetWidth(), 8);
  ASSERT_EQ(pattern->GetHeight(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pattern->GetCanvas()->GetPixel(x, y), (x + y) % 2 ? clWhite : clBlack) << x << "," << y;
  // As a brush it tiles the plane from the origin.
  TBitmap target;
  target.SetSize(20, 11);
  target.GetCanvas()->GetBrush()->SetBitmap(pattern);
  target.GetCanvas()->FillRect(TRect(0, 0, 20, 11));
  // The side of 8 is even, so the checker runs on unbroken from tile to tile and the same rule
  // holds past the first: (9, 3) sums to 12 and is black, (19, 10) to 29 and is white.
  for (auto [x, y] : {std::pair{0, 0}, {9, 3}, {19, 10}, {13, 0}, {10, 10}})
    EXPECT_EQ(target.GetCanvas()->GetPixel(x, y), (x + y) % 2 ? clWhite : clBlack) << x << "," << y;
}
} // namespace
