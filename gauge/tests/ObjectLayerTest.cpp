/*
 * Exercises the drawing object layer, the readers that take a picture's size from its file header,
 * and the picture object that joins the two. The object tests provoke failures and read back
 * status, surround colours, library start-up and drawn pixels. The header tests build small files
 * byte by byte with the be, le and cat helpers and pass them to readers of one shared signature.
 * The picture tests write real files into a scratch folder, load them and compare size, emptiness
 * and notifications. The start-up test works on state shared by the whole process, so it first
 * brings the library to a known stop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include "gauge/OrbGDIP.h"
#include "gauge/OrbGDIPImageSize.h"
#include "gauge/OrbGDIPPicture.h"
#include "gauge/tests/GaugePictures.h"
#include "platform/framework/Colors.h"
#include "platform/gdi/wingdi_text.h"
#include "testing/ScratchFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ObjectLayer, ColoursBecomeArgbWithRedFromTheLowByte) {
  struct Case {
    BYTE alpha;
    TColor color;
    ARGB argb;
  };
  // A TColor holds red in its low byte and an ARGB holds it in the third, so 0x123456 turns into
  // 0x563412 under the alpha. An alpha of 0 still keeps the colour bits, and clNone is expected to
  // come out as white.
  const Case cases[] = {
      {255, 0x0000FF, 0xFFFF0000}, {75, clBlack, 0x4B000000},  {0, 0x123456, 0x00563412},
      {255, clNone, 0xFFFFFFFF},   {128, clWhite, 0x80FFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToArgb(c.alpha, c.color), c.argb) << std::hex << c.color;
  // A system colour has no fixed value, so the expected channels are resolved at run time and not
  // written as a constant.
  COLORREF face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ColorToOpaqueArgb(clBtnFace), MakeARGB(255, GetRValue(face), GetGValue(face), GetBValue(face)));
}

// A failure stays in the object until it is asked for once.
TEST(ObjectLayer, TheLastFailureIsAnsweredOnce) {
  // A brush made by the default constructor reports NotImplemented at the first question, and that
  // question resets the state to Ok.
  std::unique_ptr<TGPBrush> bare(new TGPBrush);
  EXPECT_EQ(bare->GetLastStatus(), NotImplemented);
  EXPECT_EQ(bare->GetLastStatus(), Ok);

  std::unique_ptr<TGPLinearGradientBrush> brush(
      new TGPLinearGradientBrush(TGPRectF{0, 0, 10, 10}, 0xFF000000, 0xFFFFFFFF, LinearGradientModeVertical));
  // Asking here also leaves the brush without a stored failure, so the one found later must come
  // from the calls in between.
  ASSERT_EQ(brush->GetLastStatus(), Ok);
  // The refusal is seen twice: as this call's return value and, after a successful call, as the
  // stored status.
  EXPECT_EQ(brush->SetInterpolationColors(nullptr, nullptr, 0), InvalidParameter);
  EXPECT_EQ(brush->SetGammaCorrection(true), Ok) << "a success does not clear the failure";
  EXPECT_EQ(brush->GetLastStatus(), InvalidParameter);
  EXPECT_EQ(brush->GetLastStatus(), Ok);
}

// Surround colours are refused when the brush's path has fewer points than colours given.
TEST(ObjectLayer, APathGradientTakesNoMoreSurroundColoursThanItHasPoints) {
  const TGPPointF triangle[] = {{0, 0}, {20, 0}, {10, 20}};
  const BYTE types[] = {PathPointTypeStart, PathPointTypeLine, PathPointTypeLine | PathPointTypeCloseSubpath};
  std::unique_ptr<TGPGraphicsPath> path(new TGPGraphicsPath(triangle, types, 3));
  std::unique_ptr<TGPPathGradientBrush> brush(new TGPPathGradientBrush(path.get()));
  ASSERT_EQ(brush->GetLastStatus(), Ok);
  ASSERT_EQ(brush->GetPointCount(), 3);
  const ARGB three[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
  // The count is passed as a variable and set again before each call, so no call depends on what
  // the previous one left in it.
  int count = 3;
  ASSERT_EQ(brush->SetSurroundColors(three, count), Ok);

  // Four colours against three points are refused as a whole. The colours read back afterwards are
  // the earlier three, so the first three of these were not taken over.
  const ARGB four[] = {1, 2, 3, 4};
  count = 4;
  EXPECT_EQ(brush->SetSurroundColors(four, count), InvalidParameter);
  EXPECT_EQ(brush->GetLastStatus(), InvalidParameter);
  ARGB now[3] = {};
  count = 3;
  ASSERT_EQ(brush->GetSurroundColors(now, count), Ok);
  EXPECT_EQ(std::vector<ARGB>(now, now + 3), std::vector<ARGB>(three, three + 3)) << "left as they were";

  const TGPPointF single[] = {{5, 5}};
  const BYTE single_type[] = {PathPointTypeStart};
  std::unique_ptr<TGPGraphicsPath> dot(new TGPGraphicsPath(single, single_type, 1));
  std::unique_ptr<TGPPathGradientBrush> tiny(new TGPPathGradientBrush(dot.get()));
  // Offers the first two entries of the three-colour array to a brush whose path has a single
  // point, so the limit follows the path and is not a fixed number.
  count = 2;
  EXPECT_EQ(tiny->SetSurroundColors(three, count), InvalidParameter);
}

// Objects made before anything started the library start it once; shutting the gauge's unit
// down then leaves the library stopped, so no second start-up was left behind.
TEST(ObjectLayer, AnObjectMadeBeforeStartUpStartsTheLibraryOnce) {
  // An earlier object may have started the library already: the unit's shut-down ends that
  // start-up, so the objects below find the library stopped whatever ran before.
  const std::size_t keep = qxStartedUnitCount();
  // Starting the unit and then stopping back to the remembered count unwinds only what was started
  // here. Units that were already running for other tests stay up.
  qxStartUnits({&OrbGDIPUnit});
  qxStopUnits(keep);
  ASSERT_EQ(GdipAlloc(1), nullptr) << "the library is stopped before the first object";

  // The library has to be running after both objects are gone, so its start-up is not tied to the
  // life of the object that caused it.
  delete new TGPMatrix;
  delete new TGPMatrix;
  void* started = GdipAlloc(1);
  ASSERT_NE(started, nullptr);
  GdipFree(started);
  // One start and stop of the unit must be enough to end the library. Had each of the two matrices
  // added its own start-up, one would still be open and the allocation below would succeed.
  qxStartUnits({&OrbGDIPUnit});
  qxStopUnits(keep);
  EXPECT_EQ(GdipAlloc(1), nullptr);
}

// --- picture sizes from file headers -------------------------------------------------------------

Bytes be16(unsigned v) { return {std::uint8_t(v >> 8), std::uint8_t(v)}; }
// Low byte first: 320 is 0x0140 and gives 0x40, 0x01, where be16 gives 0x01, 0x40.
Bytes le16(unsigned v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes le32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
Bytes be32(std::uint32_t v) {
  return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}
// Joins the parts in order with nothing between them, so field offsets are simply the sum of the
// lengths before them.
Bytes cat(std::initializer_list<Bytes> AParts) {
  Bytes all;
  for (const Bytes& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A segment length counts its own two bytes: 0x10 covers itself and the 14 bytes from 'J' on, and
// the frame's 0x11 covers itself, the precision byte, the two sizes and 10 component bytes. In the
// frame the height comes before the width, so a reader that swaps them returns 480 x 640.
Bytes jpeg(unsigned AWidth, unsigned AHeight) {
  return cat({{0xFF, 0xD8},
              {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0},
              {0xFF, 0xDB, 0x00, 0x04, 0x00, 0x00},
              {0xFF, 0xFF, 0xC0, 0x00, 0x11, 0x08}, // a fill byte before the frame
              be16(AHeight),
              be16(AWidth),
              {3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}});
}

// The chunk length of 13 is two 4-byte sizes plus the five bytes after them. The data ends there,
// without a checksum or further chunks, so a reader may not ask for more than the header itself.
Bytes png(unsigned AWidth, unsigned AHeight) {
  return cat({{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'},
              be32(AWidth),
              be32(AHeight),
              {8, 6, 0, 0, 0}});
}

// AExtents must match AHeaderSize: two 32-bit values for the 40-byte header, two 16-bit values for
// the 12-byte one. The pixel offset stays 54 for both, so the size has to be found from the header
// length and not from that offset.
Bytes bmp(std::uint32_t AHeaderSize, Bytes AExtents) {
  return cat({{'B', 'M'}, le32(0), le32(0), le32(54), le32(AHeaderSize), AExtents, le16(1), le16(24)});
}

// The directory starts at byte 8 and holds two 12-byte entries, tag 256 for the width and 257 for
// the height. The width is a 16-bit value (type 3) padded to four bytes and the height a 32-bit
// one (type 4), so both field types are covered.
Bytes tiff_ii() {
  return cat({{'I', 'I', 0x2A, 0},
              le32(8),
              le16(2),
              cat({le16(256), le16(3), le32(1), le16(320), le16(0)}),
              cat({le16(257), le16(4), le32(1), le32(240)})});
}

// Here the padding matters: a 16-bit value sits in the first two bytes of its field, so reading
// all four as one big-endian number would give 320 * 65536 and not 320.
Bytes tiff_mm() {
  return cat({{'M', 'M', 0, 0x2A},
              be32(8),
              be16(2),
              cat({be16(256), be16(3), be32(1), be16(320), be16(0)}),
              cat({be16(257), be16(4), be32(1), be32(240)})});
}

// A graphic control extension whose delay happens to be 0x2C comes before the image.
Bytes gif() {
  // The screen is 10 x 10 and the image 7 x 5, which tells the two sizes apart. The flag 0x80
  // announces a table of two colours, six bytes to skip. A reader that merely searched for 0x2C
  // would stop at the delay and read a size of 0 x 0 from the bytes that follow.
  return cat({{'G', 'I', 'F', '8', '9', 'a'},
              le16(10),
              le16(10),
              {0x80, 0, 0},
              {0, 0, 0, 255, 255, 255},
              {0x21, 0xF9, 0x04, 0x00, 0x2C, 0x00, 0x00, 0x00},
              {0x2C},
              le16(0),
              le16(0),
              le16(7),
              le16(5),
              {0}});
}

using Reader = bool (*)(std::span<const std::uint8_t>, int&, int&);
// The broken headers are run through each of these, not just through the reader of their own kind.
Reader readers[] = {&GetJpegSize, &GetPngSize, &GetBmpSize, &GetTiffSize, &GetGifSize};

TEST(ImageSizes, HeadersOfEachKindGiveTheirSize) {
  struct Case {
    const char* what;
    Reader reader;
    Bytes data;
    int width, height;
  };
  // A negative bitmap height means rows stored from the top down: -200 is written as 0xFFFFFF38
  // and must come back as 200.
  const Case cases[] = {
      {"jpeg", &GetJpegSize, jpeg(640, 480), 640, 480},
      {"png", &GetPngSize, png(300, 200), 300, 200},
      {"bmp bottom-up", &GetBmpSize, bmp(40, cat({le32(300), le32(200)})), 300, 200},
      {"bmp top-down", &GetBmpSize, bmp(40, cat({le32(300), le32(std::uint32_t(-200))})), 300, 200},
      {"bmp core header", &GetBmpSize, bmp(12, cat({le16(64), le16(32)})), 64, 32},
      {"tiff little-endian", &GetTiffSize, tiff_ii(), 320, 240},
      {"tiff big-endian", &GetTiffSize, tiff_mm(), 320, 240},
      {"gif: the first image, past extensions", &GetGifSize, gif(), 7, 5},
  };
  for (const Case& c : cases) {
    // No case has a size of -1, so a reader that returns true without setting both values fails
    // the comparisons.
    int width = -1, height = -1;
    EXPECT_TRUE(c.reader(c.data, width, height)) << c.what;
    EXPECT_EQ(width, c.width) << c.what;
    EXPECT_EQ(height, c.height) << c.what;
  }
}

// Hostile and broken headers end the reader without an answer; none of them loops or reads past
// the data.
TEST(ImageSizes, BrokenHeadersGiveNoSize) {
  Bytes good_jpeg = jpeg(640, 480);
  Bytes tiff = tiff_ii();
  Bytes far_directory = tiff;
  // In little-endian order the directory offset becomes 0x00F0F0F0, far past the 34 bytes of the
  // file.
  far_directory[4] = far_directory[5] = far_directory[6] = 0xF0;
  // Announces 65535 entries and then supplies two bytes of the first one, so the entry count must
  // not be believed without checking the length.
  Bytes many_entries = cat({{'I', 'I', 0x2A, 0}, le32(8), le16(0xFFFF), le16(258)});
  Bytes endless_extension =
      cat({{'G', 'I', 'F', '8', '7', 'a'}, le16(1), le16(1), {0, 0, 0}, {0x21, 0xFE, 0x05}});
  struct Case {
    const char* what;
    Bytes data;
  };
  // Segment lengths 0 and 1 are less than the length field itself, so a reader that steps by them
  // would not get past it. The cut JPEG loses its last 14 bytes and ends just before the height;
  // the cut TIFF loses its second entry while still announcing two. The flag 0x87 promises 256
  // colours, 768 bytes, of which none follow.
  const Case cases[] = {
      {"empty", {}},
      {"jpeg segment length 0", {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x00, 0xFF, 0xC0}},
      {"jpeg segment length 1", {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x01, 0xFF, 0xC0}},
      {"jpeg cut in its frame", Bytes(good_jpeg.begin(), good_jpeg.end() - 14)},
      {"jpeg of fill bytes", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"png signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
      {"bmp cut", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"tiff directory beyond the end", far_directory},
      {"tiff of more entries than bytes", many_entries},
      {"tiff without its height", Bytes(tiff.begin(), tiff.end() - 12)},
      {"tiff of another order mark", cat({{'I', 'M', 0x2A, 0}, le32(8)})},
      {"gif cut in its colour table", cat({{'G', 'I', 'F', '8', '9', 'a'}, le16(1), le16(1), {0x87, 0, 0}})},
      {"gif extension never closed", endless_extension},
      {"gif trailer before any image",
       cat({{'G', 'I', 'F', '8', '9', 'a'}, le16(1), le16(1), {0, 0, 0, 0x3B}})},
  };
  for (const Case& c : cases)
    for (Reader reader : readers) {
      // The two start values differ from each other and from -1, so a reader that writes part of
      // an answer before failing is noticed.
      int width = 11, height = 12;
      EXPECT_FALSE(reader(c.data, width, height)) << c.what;
      EXPECT_EQ(width, 11) << c.what << ": the size is left alone";
      EXPECT_EQ(height, 12) << c.what;
    }
}

// Text in the framework's terms: DrawText's rectangle is the measured box less a correction that
// grows with the font, a final space counting as a letter; a background starts one pixel in; the
// text is drawn unless only measured.
TEST(ObjectLayer, TextIsMeasuredAndDrawnInTheFrameworksTerms) {
  std::unique_ptr<TFont> font(NewObject<TFont>());
  font->SetName(u"Arial");
  font->SetColor(clBlue);
  // These are in red-green-blue order while a TColor is the reverse: clBlue shows up as 0x0000FF,
  // and the background passed below as 0x00FFFF shows up as 0xFFFF00.
  constexpr std::uint32_t kPaper = 0xFFFFFF, kBackground = 0xFFFF00, kInk = 0x0000FF;
  struct Case {
    const char* name;
    String text;
    int length, size;
    bool background;
    UINT flags;
    String measured; // empty: nothing measured
    int correction;
  };
  // The measured column is the text whose width the result must match. A length of -1 takes the
  // whole text, and 4 takes "Knob" out of "Knobs". The final space is expected to be as wide as an
  // "i", but a text of just one space keeps its own width.
  const Case cases[] = {
      {"measured only", u"Knob", -1, 8, false, DT_CALCRECT, u"Knob", 2},
      {"its first characters", u"Knobs", 4, 8, false, DT_CALCRECT, u"Knob", 2},
      {"a final space as a letter", u"Knob ", -1, 8, false, DT_CALCRECT, u"Knobi", 2},
      {"a lone space as it is", u" ", -1, 8, false, DT_CALCRECT, u" ", 2},
      {"one point over 8", u"Knob", -1, 9, false, DT_CALCRECT, u"Knob", 3},
      {"a larger font", u"Knob", -1, 14, false, DT_CALCRECT, u"Knob", 6},
      {"drawn on a background", u"xx", -1, 8, true, 0, u"xx", 2},
      {"drawn only", u"xx", -1, 8, false, 0, u"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    font->SetSize(c.size);
    gauge_test::Canvas canvas(200, 60, kPaper);
    std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(canvas.DC()));
    TRect r{10, 20, 110, 56};
    const int height = graphics->DrawText(c.text, c.length, c.background ? TColor(0x00FFFF) : clNone, c.flags,
                                          font.get(), r);
    // Finishes pending drawing before the pixels are read directly from the canvas.
    graphics->Flush();
    if (c.measured.empty()) {
      EXPECT_EQ(r, TRect(10, 20, 110, 56)) << "the rectangle stays";
    } else {
      // The left edge stays at 10 and the right edge is placed from it, so at size 8 the box is 2
      // pixels narrower than the measured text and at size 14 it is 6 narrower. The height takes
      // no correction.
      EXPECT_EQ(r.Right, 10 + graphics->TextWidth(c.measured, font.get()) - c.correction);
      EXPECT_EQ(r.Bottom, 20 + graphics->TextHeight(c.measured, font.get()));
    }
    // The returned height agrees with the rectangle in both cases; when nothing is measured that
    // is the untouched 56 - 20 = 36.
    EXPECT_EQ(height, r.Bottom - r.Top);
    int ink = 0, paper = 0, background = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        // Only exact colours are counted, so pixels blended at the edges of letters fall into none
        // of the three sums.
        const std::uint32_t pixel = canvas.Rgb(x, y);
        ink += pixel == kInk;
        paper += pixel == kPaper;
        background += pixel == kBackground;
      }
    EXPECT_EQ(ink > 0, !(c.flags & DT_CALCRECT)) << "the text in the font's colour";
    if (c.flags & DT_CALCRECT) {
      EXPECT_EQ(paper, 200 * 60) << "nothing drawn";
    }
    EXPECT_EQ(background > 0, c.background);
    if (c.background) {
      EXPECT_EQ(canvas.Rgb(10, 20), kPaper) << "the background starts one pixel in";
      // The inset is on the left only: column 11 is already painted in row 20, the rectangle's own
      // top row, and row 19 above it is not.
      EXPECT_EQ(canvas.Rgb(11, 20), kBackground);
      EXPECT_EQ(canvas.Rgb(11, 19), kPaper);
    }
  }
  // Measuring needs a device context but no drawing area, so a single pixel is enough.
  gauge_test::Canvas screen(1, 1);
  std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(screen.DC()));
  font->SetSize(8);
  const int small = graphics->TextWidth(u"Knob", font.get());
  EXPECT_GT(small, 10);
  EXPECT_GT(graphics->TextWidth(u"Knobi", font.get()), small);
  font->SetSize(16);
  // Doubling the size should roughly double the width; asking for more than one and a half times
  // leaves room for rounding and hinting.
  EXPECT_GT(graphics->TextWidth(u"Knob", font.get()), small * 3 / 2) << "measured in points of the font";
  EXPECT_GT(graphics->TextHeight(u"Knob", font.get()), 16);
}

// --- the picture -----------------------------------------------------------------------------------

class PictureTest : public ::testing::Test {
protected:
  std::string Write(const std::string& AName, const Bytes& AData) {
    std::string path = (FFolder / AName).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(AData.data()), AData.size());
    return path;
  }
  // A real PNG file of 7 x 5 pixels.
  std::string WritePng(const std::string& AName) {
    gauge_test::Canvas canvas(7, 5, 0x336699);
    std::string path = (FFolder / AName).string();
    kx::gdi::SaveSurfacePNG(canvas.Picture(), path);
    return path;
  }
  // googletest builds a new fixture for each test, so each has its own folder object and needs no
  // clean-up code.
  kx::testing::ScratchFolder FFolder{"kx-gauge"};
};

TEST_F(PictureTest, AFileNamedByItsKindGivesItsSizeBeforeItIsDrawn) {
  std::unique_ptr<TOrbGDIPPicture> picture(NewObject<TOrbGDIPPicture>());
  int changes = 0;
  picture->OnChange = [&](TObject*) { ++changes; };
  // The same extension in three spellings checks that its letter case does not matter.
  for (const char* name : {"knob.PNG", "knob.png", "knob.PnG"}) {
    picture->LoadFromFile(UTF8ToString(WritePng(name)));
    EXPECT_FALSE(picture->GetEmpty()) << name;
    EXPECT_EQ(picture->GetWidth(), 7) << name;
    EXPECT_EQ(picture->GetHeight(), 5) << name;
  }
  // Each load reports one change, and asking for the size adds none.
  EXPECT_EQ(changes, 3);

  // The bytes are the same PNG, only the extension differs. The size stays 0 x 0 until
  // GetImageSizes decodes the data and fills it in.
  picture->LoadFromFile(UTF8ToString(WritePng("knob.data")));
  EXPECT_EQ(picture->GetWidth(), 0) << "another extension says nothing of the size";
  EXPECT_EQ(picture->GetHeight(), 0);
  EXPECT_TRUE(picture->GetImageSizes()) << "decoding tells it";
  EXPECT_EQ(picture->GetWidth(), 7);
  EXPECT_EQ(picture->GetHeight(), 5);

  // The picture still holds the previous file here, so this also checks that a failed load drops
  // the old data.
  picture->LoadFromFile(UTF8ToString((FFolder / "missing.png").string()));
  EXPECT_TRUE(picture->GetEmpty()) << "a file that cannot be read leaves the picture empty";
}

// Files as the library's encoders write them: a JFIF segment before the frame, an image
// directory after the pixels, a graphic control extension (for the transparent pixel) before the
// image.
TEST_F(PictureTest, FilesOfEveryKindGiveTheirSizeFromTheirHeader) {
  std::unique_ptr<TGPBitmap> image(new TGPBitmap(37, 23));
  // The graphics object is a temporary and is gone at the end of this statement, before SetPixel
  // and Save use the bitmap.
  std::unique_ptr<TGPGraphics>(new TGPGraphics(image.get()))->Clear(0xFF336699);
  ASSERT_EQ(image->SetPixel(0, 0, 0), Ok);
  struct Case {
    const char* name;
    CLSID encoder;
  };
  const Case cases[] = {{"knob.jpg", CodecClsidJPEG}, {"knob.JPEG", CodecClsidJPEG},
                        {"knob.png", CodecClsidPNG},  {"knob.bmp", CodecClsidBMP},
                        {"knob.tif", CodecClsidTIFF}, {"knob.TIFF", CodecClsidTIFF},
                        {"knob.gif", CodecClsidGIF}};
  for (const Case& c : cases) {
    const String path = UTF8ToString((FFolder / c.name).string());
    ASSERT_EQ(image->Save(path, c.encoder), Ok) << c.name;
    std::unique_ptr<TOrbGDIPPicture> picture(NewObject<TOrbGDIPPicture>());
    picture->LoadFromFile(path);
    // GetImageSizes is not called first, so the size must already be known from loading the file.
    EXPECT_EQ(picture->GetWidth(), 37) << c.name;
    EXPECT_EQ(picture->GetHeight(), 23) << c.name;
  }
}

TEST_F(PictureTest, OnlyResourceAndFileAddressesLoad) {
  std::unique_ptr<TOrbGDIPPicture> picture(NewObject<TOrbGDIPPicture>());
  int changes = 0;
  picture->OnChange = [&](TObject*) { ++changes; };
  std::string path = WritePng("logo.png");
  // The ftp address carries the path of a file that exists, so it is the scheme that gets it
  // refused. The two bare schemes name nothing to load. None of the five may report a change.
  for (const String& url : std::vector<String>{u"http://example.com/logo.png", u"ftp://" + UTF8ToString(path),
                                               u"FILE://", u"RES://", u""})
    picture->LoadFromURL(url);
  EXPECT_TRUE(picture->GetEmpty());
  EXPECT_EQ(changes, 0);
  picture->LoadFromURL(u"file://" + UTF8ToString(path));
  EXPECT_FALSE(picture->GetEmpty());
  EXPECT_EQ(picture->GetWidth(), 7);
}

TEST_F(PictureTest, AssigningCopiesTheDataAndNullClearsIt) {
  std::unique_ptr<TOrbGDIPPicture> source(NewObject<TOrbGDIPPicture>());
  source->LoadFromFile(UTF8ToString(WritePng("a.png")));
  std::unique_ptr<TOrbGDIPPicture> copy(NewObject<TOrbGDIPPicture>());
  int cleared = 0;
  copy->SetOnClear([&](TObject*) { ++cleared; });
  copy->Assign(source.get());
  EXPECT_FALSE(copy->GetEmpty());
  EXPECT_EQ(copy->GetDataStream()->GetSize(), source->GetDataStream()->GetSize());
  copy->Assign(nullptr);
  EXPECT_TRUE(copy->GetEmpty());
  EXPECT_EQ(copy->GetDataStream()->GetSize(), 0);
  // The counter has been running since before the first Assign, so a total of 1 also shows that
  // copying from a source does not raise OnClear.
  EXPECT_EQ(cleared, 1);
}

} // namespace
