// Bitmaps: caller memory, locking, the platform's bitmaps both ways, and the codecs: round trips,
// the encoder list, and hostile files that must answer an error.

#include <cstring>

#include "platform/gdiplus/tests/GdiplusTestSupport.h"
#include "platform/rtl/String.h"
#include "platform/win/objidl.h"

namespace kx::gdiplus::test {
namespace {

// A stream over bytes in memory.
class Bytes final : public IStream {
public:
  Bytes() = default;
  explicit Bytes(std::vector<std::uint8_t> AData) : Data(std::move(AData)) {}
  // The count is cut to what is left, so the last block may be short, and at the end the answer is
  // S_OK with 0 bytes. A reader has to go by the count, not the status.
  HRESULT Read(void* AOut, ULONG ACount, ULONG* ARead) override {
    ULONG n = ULONG(std::min<std::size_t>(ACount, Data.size() - Position));
    // An empty vector's data may be null, which memcpy must not be given even for 0 bytes.
    if (n) std::memcpy(AOut, Data.data() + Position, n);
    Position += n;
    if (ARead) *ARead = n;
    return S_OK;
  }
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override {
    // Grows the data only when the write passes its end, so writing after a seek back replaces
    // bytes in place and keeps those behind them.
    if (Position + ACount > Data.size()) Data.resize(Position + ACount);
    std::memcpy(Data.data() + Position, AData, ACount);
    Position += ACount;
    if (AWritten) *AWritten = ACount;
    return S_OK;
  }
  // Fails for each origin when Unseekable, and only for a seek from the end when ToldEnd is
  // kNoEnd. Position is left alone on failure.
  HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANew) override {
    if (Unseekable) return E_FAIL;
    if (AOrigin == STREAM_SEEK_END && ToldEnd == kNoEnd) return E_FAIL;
    // The end is ToldEnd when that is 0 or more, else the data's size. With ToldEnd at 100 over
    // 200 bytes, a seek to the end stops at 100 although 100 more can be read.
    std::int64_t base = AOrigin == STREAM_SEEK_CUR   ? std::int64_t(Position)
                        : AOrigin == STREAM_SEEK_END ? (ToldEnd >= 0 ? ToldEnd : std::int64_t(Data.size()))
                                                     : 0;
    Position = std::size_t(base + AMove);
    if (ANew) *ANew = Position;
    return S_OK;
  }
  std::vector<std::uint8_t> Data;
  std::size_t Position = 0;
  // The end a seek answers, when not the data's: a wrong size, or kNoEnd for a stream that
  // cannot tell.
  static constexpr std::int64_t kNoEnd = -2;
  // The default, -1, means the real size of Data; 0 and above are answered as they are.
  std::int64_t ToldEnd = -1;
  // A stream that cannot seek at all: only reading finds its end.
  bool Unseekable = false;
};

// With no memory and a stride of 0 the library allocates the pixels itself. The caller disposes of
// the bitmap.
GpBitmap* NewBitmap(int w, int h, PixelFormat AFormat = PixelFormat32bppARGB) {
  GpBitmap* b = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(w, h, 0, AFormat, nullptr, &b), Ok);
  return b;
}

// A small picture of distinct colours, some translucent when AAlpha.
GpBitmap* Sample(bool AAlpha) {
  GpBitmap* b = NewBitmap(7, 5);
  // Over x from 0 to 6, alpha runs from 15 to 255, red from 0 to 216 and blue from 200 down to 80;
  // green runs from 0 to 240 over y. Alpha is never 0, so no pixel is wholly transparent, and the
  // 35 colours fit a palette of 256.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      GdipBitmapSetPixel(
          b, x, y,
          MakeARGB(AAlpha ? BYTE(x * 40 + 15) : 255, BYTE(x * 36), BYTE(y * 60), BYTE(200 - x * 20)));
  return b;
}

// Reads through GdipBitmapGetPixel, top row first, so bitmaps of different pixel formats are
// compared as the same straight ARGB values.
std::vector<ARGB> PixelsOf(GpBitmap* ABitmap) {
  UINT w = 0, h = 0;
  GdipGetImageWidth(ABitmap, &w);
  GdipGetImageHeight(ABitmap, &h);
  std::vector<ARGB> pixels;
  for (UINT y = 0; y < h; ++y)
    for (UINT x = 0; x < w; ++x) {
      ARGB c = 0;
      GdipBitmapGetPixel(ABitmap, INT(x), INT(y), &c);
      pixels.push_back(c);
    }
  return pixels;
}

Bytes Encoded(GpImage* AImage, const CLSID& AEncoder) {
  Bytes stream;
  EXPECT_EQ(GdipSaveImageToStream(AImage, &stream, &AEncoder, nullptr), Ok);
  // Saving moves the position on. It is rewound through the field, so the returned copy can be
  // loaded at once from its first byte.
  stream.Position = 0;
  return stream;
}

using ImagesTest = Started;

TEST_F(ImagesTest, ABitmapOverCallerMemoryDrawsIntoThatMemory) {
  // The bitmap works directly on this vector, which therefore has to live until the bitmap is
  // disposed of. The stride of 16 is 4 pixels of 4 bytes.
  std::vector<std::uint32_t> pixels(4 * 2, 0);
  GpBitmap* b = nullptr;
  ASSERT_EQ(
      GdipCreateBitmapFromScan0(4, 2, 16, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()), &b),
      Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(b, &g), Ok);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0x80FF0000, &brush);
  GdipFillRectangleI(g, brush, 1, 0, 2, 1);
  EXPECT_EQ(pixels[0], 0u);
  // The memory holds premultiplied pixels: red 0xFF at alpha 0x80 over zeros is stored as red
  // 0x80.
  EXPECT_TRUE(Near(pixels[1], 0x80800000, 1)) << std::hex << pixels[1];
  EXPECT_EQ(pixels[1] >> 24, 0x80u);
  // Reading the pixel divides by alpha again, 0x80 back to about 0xFF. The tolerance takes up the
  // rounding.
  ARGB straight = 0;
  GdipBitmapGetPixel(b, 1, 0, &straight);
  EXPECT_TRUE(Near(straight, 0xFF0000, 2)) << std::hex << straight;
  GdipDeleteBrush(brush);
  GdipDeleteGraphics(g);
  GdipDisposeImage(b);
}

TEST_F(ImagesTest, LockedBitsConvertBetweenStraightAndPremultipliedAlpha) {
  GpBitmap* b = NewBitmap(2, 1, PixelFormat32bppPARGB);
  GdipBitmapSetPixel(b, 0, 0, 0x80FF0000);
  BitmapData data{};
  // The bitmap is stored premultiplied but locked as straight ARGB, so the pixels are converted
  // for the lock. As the lock includes writing, the unlock converts them back into the bitmap.
  ASSERT_EQ(
      GdipBitmapLockBits(b, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
      Ok);
  auto* row = static_cast<std::uint32_t*>(data.Scan0);
  EXPECT_TRUE(Near(row[0], 0xFF0000, 2)) << std::hex << row[0];
  // Written as straight green at alpha 0x40; it reaches the bitmap when unlocked and is read back
  // below.
  row[1] = 0x4000FF00;
  // A bitmap takes one lock at a time. The refused call is given the same data as the first lock,
  // and that data is still used to unlock.
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &data), Ok);
  ARGB c = 0;
  GdipBitmapGetPixel(b, 1, 0, &c);
  EXPECT_EQ(c >> 24, 0x40u);
  EXPECT_TRUE(Near(c, 0x00FF00, 4)) << std::hex << c;
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat24bppRGB, &data), Ok);
  // Two pixels of 3 bytes make 6, rounded up to a multiple of 4.
  EXPECT_EQ(data.Stride, 8);
  GdipBitmapUnlockBits(b, &data);
  GdipDisposeImage(b);
}

TEST_F(ImagesTest, PlatformBitmapsComeInOpaqueAndGoOutPremultiplied) {
  GpBitmap* b = NewBitmap(2, 1);
  GdipBitmapSetPixel(b, 0, 0, 0x80FF0000);
  GdipBitmapSetPixel(b, 1, 0, 0xFF00FF00);
  HBITMAP hbm = nullptr;
  // With a background of 0 nothing is blended in: half-transparent red arrives as 0x80800000,
  // alpha kept and colour premultiplied.
  ASSERT_EQ(GdipCreateHBITMAPFromBitmap(b, &hbm, 0), Ok);
  DIBSECTION section{};
  // The full DIBSECTION size comes back only for a DIB section, which is what makes bmBits usable
  // here.
  ASSERT_EQ(GetObjectW(hbm, sizeof section, &section), int(sizeof section));
  auto* bits = static_cast<std::uint32_t*>(section.dsBm.bmBits);
  EXPECT_TRUE(Near(bits[0], 0x800000, 1) && bits[0] >> 24 == 0x80) << std::hex << bits[0];
  GpBitmap* back = nullptr;
  // The way back takes no alpha from the platform bitmap: the format is 32 bits without alpha, and
  // pixels read as opaque.
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(hbm, nullptr, &back), Ok);
  PixelFormat format = 0;
  GdipGetImagePixelFormat(back, &format);
  EXPECT_EQ(format, PixelFormat32bppRGB);
  ARGB c = 0;
  GdipBitmapGetPixel(back, 1, 0, &c);
  EXPECT_EQ(c, 0xFF00FF00u);
  HBITMAP onWhite = nullptr;
  // An opaque background is blended under the picture: red stays 0xFF, while green and blue get
  // 0xFF * (1 - 0x80 / 0xFF) = 0x7F from the white.
  GdipCreateHBITMAPFromBitmap(b, &onWhite, 0xFFFFFFFF);
  GetObjectW(onWhite, sizeof section, &section);
  EXPECT_TRUE(Near(*static_cast<std::uint32_t*>(section.dsBm.bmBits), 0xFF7F7F, 2));
  DeleteObject(onWhite);
  DeleteObject(hbm);
  GdipDisposeImage(back);
  GdipDisposeImage(b);
}

TEST_F(ImagesTest, TheEncoderListHasEveryFormatByMimeType) {
  UINT count = 0, size = 0;
  // The size is in bytes for the whole list, including the strings its entries point to, so it
  // must not be worked out from the count.
  ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  std::vector<std::uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  // One byte too few is refused as a whole; the same buffer at its full size then succeeds.
  EXPECT_EQ(GdipGetImageEncoders(count, size - 1, codecs), GenericError);
  ASSERT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
  std::vector<::String> mimes;
  for (UINT i = 0; i < count; ++i) mimes.push_back(codecs[i].MimeType);
  for (const char16_t* mime : {u"image/bmp", u"image/png", u"image/jpeg", u"image/tiff", u"image/gif"})
    EXPECT_NE(std::find(mimes.begin(), mimes.end(), ::String(mime)), mimes.end()) << ::StringToUTF8(mime);
}

struct RoundTrip {
  const char* Name;
  CLSID Encoder;
  GUID Raw;
  // Whether the sample is translucent. It is set only for formats expected to bring alpha back.
  bool Alpha;
  // 0 asks for equal pixels, alpha included; any other value goes to Near, which compares the
  // colours only.
  int Tolerance;
};

TEST_F(ImagesTest, ImagesSurviveTheirEncodersAndDecoders) {
  const RoundTrip cases[] = {
      {"png", CodecClsidPNG, ImageFormatPNG, true, 0},
      {"png opaque", CodecClsidPNG, ImageFormatPNG, false, 0},
      {"bmp", CodecClsidBMP, ImageFormatBMP, true, 0},
      {"bmp opaque", CodecClsidBMP, ImageFormatBMP, false, 0},
      {"tiff", CodecClsidTIFF, ImageFormatTIFF, false, 0},
      {"gif", CodecClsidGIF, ImageFormatGIF, false, 0},
      {"jpeg", CodecClsidJPEG, ImageFormatJPEG, false, 48}, // lossy, colour shared by 2 x 2 pixels
  };
  // The GIF can be held to an exact match because the sample's 35 colours need no reduction to fit
  // its palette.
  for (const auto& k : cases) {
    GpBitmap* original = Sample(k.Alpha);
    Bytes stream = Encoded(original, k.Encoder);
    GpImage* decoded = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, &decoded), Ok) << k.Name;
    GUID raw{};
    // The decoded image must name the format it came from, not that of a bitmap in memory.
    GdipGetImageRawFormat(decoded, &raw);
    EXPECT_TRUE(raw == k.Raw) << k.Name;
    std::vector<ARGB> a = PixelsOf(original), b = PixelsOf(static_cast<GpBitmap*>(decoded));
    // Stops here on a difference in size, since the loop below indexes both lists by the first
    // one's length.
    ASSERT_EQ(a.size(), b.size()) << k.Name;
    for (std::size_t i = 0; i < a.size(); ++i)
      ASSERT_TRUE(k.Tolerance ? Near(a[i], b[i], k.Tolerance) : a[i] == b[i])
          << k.Name << " pixel " << i << std::hex << " " << a[i] << " " << b[i];
    GdipDisposeImage(decoded);
    GdipDisposeImage(original);
  }
}

// A stream is read to its end whether it tells its size or not, and however many blocks it
// takes: a small picture, and noise that compresses to more than one block.
TEST_F(ImagesTest, AStreamIsReadWholeWhetherItTellsItsSizeOrNot) {
  GpBitmap* noise = NewBitmap(200, 200);
  // A fixed start gives the same noise on every run. The product wraps at 32 bits, which unsigned
  // arithmetic defines.
  std::uint32_t state = 1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      state = state * 1664525u + 1013904223u;
      // Alpha is forced to 255, so the pixels differ in colour only. At 3 bytes each, 40000 of
      // them make 120000 bytes before compression.
      GdipBitmapSetPixel(noise, x, y, state | 0xFF000000u);
    }
  for (GpBitmap* original : {Sample(true), noise}) {
    const Bytes encoded = Encoded(original, CodecClsidPNG);
    for (bool unseekable : {false, true}) {
      // Built from the bytes alone, so each load starts at position 0 with the default settings.
      Bytes stream(encoded.Data);
      // Every seek now fails, so the loader can learn the length only by reading until it gets 0
      // bytes.
      stream.Unseekable = unseekable;
      GpImage* decoded = nullptr;
      ASSERT_EQ(GdipLoadImageFromStream(&stream, &decoded), Ok) << encoded.Data.size() << " " << unseekable;
      EXPECT_EQ(PixelsOf(original), PixelsOf(static_cast<GpBitmap*>(decoded)))
          << encoded.Data.size() << " " << unseekable;
      GdipDisposeImage(decoded);
    }
    GdipDisposeImage(original);
  }
}

TEST_F(ImagesTest, AGifKeepsItsTransparencyAndItsFrames) {
  GpBitmap* b = NewBitmap(3, 1);
  GdipBitmapSetPixel(b, 0, 0, 0xFFFF0000);
  GdipBitmapSetPixel(b, 1, 0, 0x00000000);
  GdipBitmapSetPixel(b, 2, 0, 0xFF0000FF);
  Bytes stream = Encoded(b, CodecClsidGIF);
  GpImage* gif = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(&stream, &gif), Ok);
  // The transparent pixel has to come back as 0 while the opaque ones beside it keep their exact
  // colours.
  EXPECT_EQ(PixelsOf(static_cast<GpBitmap*>(gif)), (std::vector<ARGB>{0xFFFF0000, 0, 0xFF0000FF}));
  UINT frames = 0;
  // The still picture is counted as pages; the animations below are counted by time.
  GdipImageGetFrameCount(gif, &FrameDimensionPage, &frames);
  EXPECT_EQ(frames, 1u);
  GdipDisposeImage(gif);
  GdipDisposeImage(b);

  // Two frames, the second painting one pixel over the first.
  const std::uint8_t animation[] = {'G', 'I', 'F', '8',  '9',  'a',  2, 0, 1, 0,    0x80, 0, 0,    0xFF, 0,
                                    0,   0,   0,   0xFF, 0x21, 0xF9, 4, 0, 0, 0,    0,    0, 0x2C, 0,    0,
                                    0,   0,   2,   0,    1,    0,    0, 2, 2, 0x04, 0x0A, 0, 0x2C, 1,    0,
                                    0,   0,   1,   0,    1,    0,    0, 2, 2, 0x4C, 0x01, 0, 0x3B};
  Bytes anim(std::vector<std::uint8_t>(std::begin(animation), std::end(animation)));
  ASSERT_EQ(GdipLoadImageFromStream(&anim, &gif), Ok);
  GdipImageGetFrameCount(gif, &FrameDimensionTime, &frames);
  EXPECT_EQ(frames, 2u);
  // Frame 0 is active after loading, without a call to select it.
  EXPECT_EQ(PixelsOf(static_cast<GpBitmap*>(gif)), (std::vector<ARGB>{0xFFFF0000, 0xFFFF0000}));
  EXPECT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, 1), Ok);
  // Frame 1 paints only the second pixel. The first is still red because a frame is shown over the
  // ones before it.
  EXPECT_EQ(PixelsOf(static_cast<GpBitmap*>(gif)), (std::vector<ARGB>{0xFFFF0000, 0xFF0000FF}));
  // Frames are numbered from 0, so with two of them index 2 is the first one out of range.
  EXPECT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, 2), InvalidParameter);
  GdipDisposeImage(gif);

  // A 1024 x 1024 animation of 40 one-pixel frames in 620 bytes: each frame decoded is a whole
  // screen, so only the first few are kept.
  std::vector<std::uint8_t> file = {'G',  'I', 'F', '8', '9', 'a', 0,   4,   0,  4,
                                    0x80, 0,   0,   0,   0,   0,   255, 255, 255};
  // Each turn adds 15 bytes: with 19 before and 1 after that makes the 620. Decoded at 4 bytes a
  // pixel, each frame would take 4 MiB, and all 40 would take 160.
  for (int i = 0; i < 40; ++i)
    file.insert(file.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0});
  file.push_back(0x3B);
  Bytes many(file);
  ASSERT_EQ(GdipLoadImageFromStream(&many, &gif), Ok);
  GdipImageGetFrameCount(gif, &FrameDimensionTime, &frames);
  // The file must still load as an animation, neither refused nor cut to a still, yet hold no more
  // than 11 frames, 44 MiB of pixels.
  EXPECT_GT(frames, 1u);
  EXPECT_LE(frames, 11u);
  ARGB corner = 0;
  GdipBitmapGetPixel(static_cast<GpBitmap*>(gif), 0, 0, &corner);
  EXPECT_EQ(corner, 0xFF000000u);
  GdipDisposeImage(gif);
}

// A length beyond the data keeps all of it, so a file shorter than 12 bytes would be copied whole.
std::vector<std::uint8_t> Truncated(const std::vector<std::uint8_t>& AData, std::size_t AKeep) {
  return std::vector<std::uint8_t>(AData.begin(),
                                   AData.begin() + std::ptrdiff_t(std::min(AKeep, AData.size())));
}

TEST_F(ImagesTest, HostileFilesAnswerAnErrorStatus) {
  GpBitmap* sample = Sample(true);
  std::vector<std::vector<std::uint8_t>> hostile;
  for (CLSID codec : {CodecClsidPNG, CodecClsidJPEG, CodecClsidGIF, CodecClsidTIFF, CodecClsidBMP}) {
    std::vector<std::uint8_t> data = Encoded(sample, codec).Data;
    // Half a file breaks off within real content; 12 bytes leave little more than a signature.
    hostile.push_back(Truncated(data, data.size() / 2));
    hostile.push_back(Truncated(data, 12));
  }
  // A PNG header claiming 100000 x 100000 pixels, BMPs of 2^30 x 2^30 and of 15872 x 15872 in a
  // few bytes, a GIF screen with no image.
  hostile.push_back({0x89, 'P',  'N',  'G', 13, 10,   26,   10, 0, 0, 0, 13, 'I',  'H',  'D',  'R', 0,
                     1,    0x86, 0xA0, 0,   1,  0x86, 0xA0, 8,  6, 0, 0, 0,  0x2A, 0x2B, 0x2C, 0x2D});
  std::vector<std::uint8_t> bmp(54, 0);
  // Little-endian fields: the pixels start at 54, the header takes 40 bytes, and 0x40 in the top
  // byte of width and height makes each 2^30. A row of 4-byte pixels is then 2^32 bytes, which is
  // 0 in 32-bit arithmetic.
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[21] = 0x40, bmp[25] = 0x40, bmp[26] = 1,
  bmp[28] = 32;
  hostile.push_back(bmp);
  // Run-length encoding may pack many pixels in a byte, but not a quarter of a billion in a few.
  bmp[19] = bmp[23] = 0x3E, bmp[21] = bmp[25] = 0, bmp[28] = 8, bmp[30] = 1;
  // Width and height are now 0x3E00 = 15872 each, 251920384 pixels of 8 bits marked as run-length
  // encoded, while the file still ends after its 54 bytes of headers.
  hostile.push_back(bmp);
  hostile.push_back({'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x3B});
  // No bytes at all: the first read already answers 0.
  hostile.push_back({});
  hostile.push_back({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
  for (std::size_t i = 0; i < hostile.size(); ++i) {
    Bytes stream(hostile[i]);
    // Starts as a pointer that is not null, so the check below shows that a failed load clears the
    // result. It is never dereferenced.
    GpImage* image = reinterpret_cast<GpImage*>(1);
    EXPECT_NE(GdipLoadImageFromStream(&stream, &image), Ok) << "case " << i;
    EXPECT_EQ(image, nullptr) << "case " << i;
  }
  GdipDisposeImage(sample);
}

// A bit-field mask may take the whole 32-bit pixel: that channel is the pixel's top byte.
TEST_F(ImagesTest, ABitFieldMaskOfAllThirtyTwoBitsReadsTheTopByte) {
  // The file is 14 bytes of file header, 40 of bitmap header, 12 of masks and one 4-byte pixel,
  // which makes 70 and puts the pixel at offset 66.
  std::vector<std::uint8_t> bmp(70, 0);
  // Writes a value's four bytes lowest first, as the format stores them.
  auto put = [&](std::size_t AAt, std::uint32_t AValue) {
    for (int i = 0; i < 4; ++i) bmp[AAt + std::size_t(i)] = std::uint8_t(AValue >> (8 * i));
  };
  bmp[0] = 'B', bmp[1] = 'M';
  put(2, 70), put(10, 66), put(14, 40), put(18, 1), put(22, 1);
  bmp[26] = 1, bmp[28] = 32;
  put(30, 3); // bit fields
  // The masks are red, green and blue in that order. Red covers the other two, so all three are
  // read from overlapping bits.
  put(54, 0xFFFFFFFFu), put(58, 0x0000FF00u), put(62, 0x000000FFu);
  // Red, scaled from 32 bits to 8, is the top byte 0x9A; green is 0xC0 and blue 0x5A. With no
  // alpha mask the pixel is opaque.
  put(66, 0x9A00C05Au);
  Bytes stream(bmp);
  GpImage* image = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(&stream, &image), Ok);
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(image), 0, 0, &c), Ok);
  EXPECT_EQ(c, MakeARGB(255, 0x9A, 0xC0, 0x5A));
  GdipDisposeImage(image);
}

// An icon file of one image per entry: straight ARGB rows top down, stored as 32 bits or, with
// AOpaque, as 24 bits whose mask hides the pixels of alpha 0.
struct IconPicture {
  // Each is stored in one byte of the icon's directory, and the mask below holds one byte a row,
  // so widths must stay within 8.
  int Width, Height;
  // Width * Height values, row after row.
  std::vector<ARGB> Pixels;
  bool Opaque = false;
};

// Builds the directory in one buffer and the images in another, then joins them, because each
// entry holds its image's offset and the directory's length depends on the number of entries.
std::vector<std::uint8_t> IconFile(const std::vector<IconPicture>& AImages) {
  std::vector<std::uint8_t> out;
  auto put = [](std::vector<std::uint8_t>& AOut, std::uint32_t AValue, int ABytes) {
    for (int i = 0; i < ABytes; ++i) AOut.push_back(std::uint8_t(AValue >> (8 * i)));
  };
  put(out, 0, 2), put(out, 1, 2), put(out, std::uint32_t(AImages.size()), 2);
  std::vector<std::uint8_t> images;
  for (const IconPicture& k : AImages) {
    int bits = k.Opaque ? 24 : 32;
    std::vector<std::uint8_t> dib;
    // The height is doubled because it counts the rows of colour and those of the mask together.
    put(dib, 40, 4), put(dib, std::uint32_t(k.Width), 4), put(dib, std::uint32_t(2 * k.Height), 4);
    put(dib, 1, 2), put(dib, std::uint32_t(bits), 2);
    // The header's remaining fields are all 0, so it is filled up to its 40 bytes.
    dib.resize(40);
    // Rows are stored bottom up, hence the loop from the last one. The mask below runs the same
    // way.
    for (int y = k.Height - 1; y >= 0; --y) {
      std::size_t start = dib.size();
      // At 24 bits only the lower three bytes are written, so alpha is dropped and the mask has to
      // carry the transparency.
      for (int x = 0; x < k.Width; ++x) put(dib, k.Pixels[std::size_t(y * k.Width + x)], bits / 8);
      // Rows end on a multiple of 4 bytes: three 24-bit pixels take 9, and (9 + 3) / 4 * 4 = 12.
      dib.resize(start + (dib.size() - start + 3) / 4 * 4);
    }
    for (int y = k.Height - 1; y >= 0; --y) {
      // One bit a pixel, the leftmost in 0x80; a set bit hides its pixel. Written lowest byte
      // first, that byte opens the 4-byte row. Images of 32 bits get an empty mask.
      std::uint32_t row = 0;
      for (int x = 0; x < k.Width; ++x)
        if (k.Opaque && (k.Pixels[std::size_t(y * k.Width + x)] >> 24) == 0) row |= 0x80u >> x;
      put(dib, row, 4);
    }
    out.push_back(std::uint8_t(k.Width)), out.push_back(std::uint8_t(k.Height)), put(out, 0, 2);
    put(out, 1, 2), put(out, std::uint32_t(bits), 2);
    // The offset counts the 6-byte header, 16 bytes for each entry and the images already
    // collected. With two images the first starts at 6 + 32 = 38. This image must be appended only
    // after its offset is taken.
    put(out, std::uint32_t(dib.size()), 4),
        put(out, std::uint32_t(6 + 16 * AImages.size() + images.size()), 4);
    images.insert(images.end(), dib.begin(), dib.end());
  }
  out.insert(out.end(), images.begin(), images.end());
  return out;
}

TEST_F(ImagesTest, AnIconLoadsAsItsLargestImageWithItsTransparency) {
  const IconPicture small{2, 1, {0xFF102030, 0xFF405060}};
  const IconPicture translucent{
      3, 2, {0xFFFF0000, 0x8000FF00, 0x00000000, 0x400000FF, 0xFFFFFFFF, 0xC0123456}};
  // The hidden pixel is given as 0 in colour too, since that is how it is expected back.
  const IconPicture masked{3, 1, {0x00000000, 0xFF0000FF, 0xFF808000}, true};
  const struct {
    const char* Name;
    std::vector<IconPicture> Images;
    // Refers to one of the pictures above, which outlive the cases.
    const IconPicture& Expected;
  } cases[] = {
      {"alpha channel, largest of two", {small, translucent}, translucent},
      {"mask", {masked}, masked},
  };
  for (const auto& k : cases) {
    Bytes stream(IconFile(k.Images));
    GpImage* image = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, &image), Ok) << k.Name;
    GUID raw{};
    GdipGetImageRawFormat(image, &raw);
    EXPECT_TRUE(raw == ImageFormatIcon) << k.Name;
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    EXPECT_EQ(w, UINT(k.Expected.Width)) << k.Name;
    EXPECT_EQ(h, UINT(k.Expected.Height)) << k.Name;
    // Equal without tolerance, so translucent pixels must come through with their straight colours
    // untouched.
    EXPECT_EQ(PixelsOf(static_cast<GpBitmap*>(image)), k.Expected.Pixels) << k.Name;
    GdipDisposeImage(image);
  }
}

TEST_F(ImagesTest, MetafilesAnswerThatTheirFormatIsUnknown) {
  std::vector<std::uint8_t> emf(88, 0);
  // The first record has type 1 and a length of 88, the whole file, with the signature at offset
  // 40.
  emf[0] = 1, emf[4] = 88, std::memcpy(&emf[40], " EMF", 4);
  const std::vector<std::uint8_t> cases[] = {
      emf,
      {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 100, 0, 0xA0, 0x05, 0, 0, 0, 0, 0, 0},
      {1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0},
  };
  for (const auto& data : cases) {
    Bytes stream(data);
    GpImage* image = reinterpret_cast<GpImage*>(1);
    // The exact status matters here, not just a failure: it tells a caller that the format is not
    // one the library decodes.
    EXPECT_EQ(GdipLoadImageFromStream(&stream, &image), UnknownImageFormat) << int(data[0]);
    EXPECT_EQ(image, nullptr);
  }
}

TEST_F(ImagesTest, AStreamIsReadToItsEndWhateverSizeItTells) {
  GpBitmap* original = Sample(true);
  const CLSID png = CodecClsidPNG;
  Bytes encoded = Encoded(original, png);
  // Signed 64-bit like ToldEnd, which also gives all values in the list below one type, as a
  // braced list in a loop needs.
  const auto size = std::int64_t(encoded.Data.size());
  // In turn the true size, no answer, and three sizes that are too small. A loader that stopped at
  // the told end would have only part of the PNG.
  for (std::int64_t told : {std::int64_t(-1), Bytes::kNoEnd, size / 2, size - 1, std::int64_t(1)}) {
    Bytes stream = encoded;
    // The copy keeps position 0, so only the answer to a seek from the end differs between turns.
    stream.ToldEnd = told;
    GpImage* decoded = nullptr;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, &decoded), Ok) << told;
    EXPECT_EQ(PixelsOf(static_cast<GpBitmap*>(decoded)), PixelsOf(original)) << told;
    GdipDisposeImage(decoded);
  }
  GdipDisposeImage(original);
}

TEST_F(ImagesTest, DrawingAnImageTakesItsSourceRectangle) {
  Canvas c(4, 1);
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(c.DC(), &g);
  GpBitmap* b = NewBitmap(3, 1);
  GdipBitmapSetPixel(b, 0, 0, 0xFFFF0000);
  GdipBitmapSetPixel(b, 1, 0, 0xFF00FF00);
  GdipBitmapSetPixel(b, 2, 0, 0xFF0000FF);
  // Unscaled on whole pixels it is a copy, whatever the interpolation.
  EXPECT_EQ(GdipDrawImageRectRectI(g, b, 1, 0, 2, 1, 1, 0, 2, 1, UnitPixel, nullptr, nullptr, nullptr), Ok);
  // The target starts at column 1, so column 0 keeps the canvas's white; the source starts at
  // column 1 as well, so red is never drawn.
  EXPECT_EQ(c.At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(c.At(1, 0), 0xFF00FF00u);
  EXPECT_EQ(c.At(2, 0), 0xFF0000FFu);
  // An empty source rectangle, here of width 0, is refused and not taken as nothing to draw.
  EXPECT_EQ(GdipDrawImageRectRectI(g, b, 0, 0, 1, 1, 0, 0, 0, 1, UnitPixel, nullptr, nullptr, nullptr),
            InvalidParameter);
  GdipDisposeImage(b);
  GdipDeleteGraphics(g);
}

TEST_F(ImagesTest, TheInterpolationModeDecidesWhetherStretchedPixelsBlend) {
  GpBitmap* b = NewBitmap(2, 1);
  GdipBitmapSetPixel(b, 0, 0, 0xFFFF0000);
  GdipBitmapSetPixel(b, 1, 0, 0xFF0000FF);
  for (InterpolationMode mode : {InterpolationModeNearestNeighbor, InterpolationModeBilinear}) {
    Canvas c(4, 1);
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(c.DC(), &g);
    ASSERT_EQ(GdipSetInterpolationMode(g, mode), Ok);
    // Starts as a mode that is never set here, so the getter has to write its answer.
    InterpolationMode back = InterpolationModeInvalid;
    GdipGetInterpolationMode(g, &back);
    EXPECT_EQ(back, mode);
    GdipDrawImageRectI(g, b, 0, 0, 4, 1);
    // Without blending, each of the two pixels fills two columns: red, red, blue, blue. The
    // columns on either side of the border show a mixture first.
    bool blended = c.At(1, 0) != 0xFFFF0000u || c.At(2, 0) != 0xFF0000FFu;
    EXPECT_EQ(blended, mode != InterpolationModeNearestNeighbor) << mode;
    EXPECT_EQ(c.At(0, 0), 0xFFFF0000u) << mode;
    GdipDeleteGraphics(g);
  }
  GdipDisposeImage(b);
}

TEST_F(ImagesTest, AWrapModeKeepsAStretchedSourceRectangleFromItsNeighbours) {
  // Red, white, blue: the white middle stretched wide blends with red and blue unless the
  // attributes' wrap mode keeps the filter inside it.
  GpBitmap* b = NewBitmap(3, 3);
  // All three rows are alike, so filtering between rows changes nothing and only the neighbours
  // left and right can show.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      GdipBitmapSetPixel(b, x, y, x == 0 ? 0xFFFF0000 : x == 1 ? 0xFFFFFFFF : 0xFF0000FF);
  GpImageAttributes* a = nullptr;
  GdipCreateImageAttributes(&a);
  for (WrapMode wrap : {WrapModeClamp, WrapModeTile, WrapModeTileFlipXY}) {
    ASSERT_EQ(GdipSetImageAttributesWrapMode(a, wrap, 0, FALSE), Ok);
    Canvas c(40, 1);
    GpGraphics* g = nullptr;
    GdipCreateFromHDC(c.DC(), &g);
    // The source is the single middle pixel at (1, 1), stretched over 40 columns.
    EXPECT_EQ(GdipDrawImageRectRectI(g, b, 0, 0, 40, 1, 1, 1, 1, 1, UnitPixel, a, nullptr, nullptr), Ok);
    // The two ends are the columns nearest to red and blue. Opaque white also differs from the
    // untouched canvas, 0x00FFFFFF, so columns left undrawn do not count as clean.
    bool clean = c.At(0, 0) == 0xFFFFFFFFu && c.At(39, 0) == 0xFFFFFFFFu;
    EXPECT_EQ(clean, wrap != WrapModeClamp) << wrap << std::hex << " " << c.At(0, 0) << " " << c.At(39, 0);
    GdipDeleteGraphics(g);
  }
  GdipDisposeImageAttributes(a);
  GdipDisposeImage(b);
}

TEST_F(ImagesTest, ImageAttributesAdjustColoursExactly) {
  Canvas c(3, 1);
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(c.DC(), &g);
  GpBitmap* b = NewBitmap(3, 1);
  GdipBitmapSetPixel(b, 0, 0, 0xFF102030);
  GdipBitmapSetPixel(b, 1, 0, 0xFF00FF00); // the key colour
  GdipBitmapSetPixel(b, 2, 0, 0xFFFF0000);
  GpImageAttributes* a = nullptr;
  GdipCreateImageAttributes(&a);
  ColorMatrix swap{};
  // Rows are the input channels and columns the output ones: red goes to blue and blue to red,
  // while green and alpha stay. Thus 0x102030 becomes 0x302010.
  swap.m[0][2] = swap.m[1][1] = swap.m[2][0] = swap.m[3][3] = swap.m[4][4] = 1;
  GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeDefault, TRUE, &swap, nullptr, ColorMatrixFlagsDefault);
  // A pixel is keyed out when each channel lies in its range: red 0, green 0xF0 to 0xFF, blue 0 to
  // 0x0F. That takes the middle pixel, where the canvas stays white.
  GdipSetImageAttributesColorKeys(a, ColorAdjustTypeDefault, TRUE, 0xFF00F000, 0xFF00FF0F);
  EXPECT_EQ(GdipDrawImageRectRectI(g, b, 0, 0, 3, 1, 0, 0, 3, 1, UnitPixel, a, nullptr, nullptr), Ok);
  EXPECT_EQ(c.At(0, 0), 0xFF302010u);
  EXPECT_EQ(c.At(1, 0), 0x00FFFFFFu);
  EXPECT_EQ(c.At(2, 0), 0xFF0000FFu);
  // A matrix that scales alpha only is a constant opacity.
  c.Fill(0);
  ColorMatrix half{};
  half.m[0][0] = half.m[1][1] = half.m[2][2] = half.m[4][4] = 1;
  half.m[3][3] = 0.5f;
  // Drops the colour swap and the key, so only the matrix set next is at work.
  GdipResetImageAttributes(a, ColorAdjustTypeDefault);
  GdipSetImageAttributesColorMatrix(a, ColorAdjustTypeBitmap, TRUE, &half, nullptr, ColorMatrixFlagsDefault);
  GdipDrawImageRectRectI(g, b, 0, 0, 3, 1, 0, 0, 3, 1, UnitPixel, a, nullptr, nullptr);
  // Red at half opacity over pixels of 0 is 255 * 0.5 = 127.5, so the tolerance of 1 allows
  // rounding either way.
  EXPECT_TRUE(Near(c.At(2, 0), 0x800000, 1)) << std::hex << c.At(2, 0);
  GdipDisposeImageAttributes(a);
  GdipDisposeImage(b);
  GdipDeleteGraphics(g);
}

} // namespace
} // namespace kx::gdiplus::test
