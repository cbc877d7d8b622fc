// The bitmap classes: change batching, the 32-bit format rule, pixel operations, the eleven
// transformations, shadows, re-sizing, and the packed stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxExceptions.h"
#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/framework/Filer.h"
#include "platform/gdi/syscolors.h"

namespace kx::graphics_test {
namespace {

using BitmapsTest = GraphicsTest;

// Pixels top row first.
void set_pixels(TBitmap* ABitmap, const std::vector<DWORD>& APixels) {
  qxWriteBitmapPixels(ABitmap, APixels, true);
}

// Returns 0xAARRGGBB values, so clRed, which as a TColor has its red in the low byte, shows up
// here as 0xFF0000.
std::vector<DWORD> pixels_of(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, true);
  return pixels;
}

// A 32-bit bitmap of one row.
std::unique_ptr<TkxAlphaBitmap> row_of(const std::vector<DWORD>& APixels) {
  auto bitmap = std::make_unique<TkxAlphaBitmap>(int(APixels.size()), 1);
  set_pixels(bitmap.get(), APixels);
  return bitmap;
}

// The handler captures the counter's address, so the counter must not move while a bitmap holds
// it.
struct ChangeCounter {
  int Changes = 0;
  TNotifyEvent Event() {
    return TNotifyEvent([this](TObject*) { ++Changes; });
  }
};

TEST_F(BitmapsTest, ChangesArriveOnceAtTheEndOfAnUpdate) {
  TkxBitmap bitmap(4, 4);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
  ChangeCounter counter;
  bitmap.OnChange = counter.Event();

  // The negative width is stored as 0, which is why SetSize(0, 10) below finds nothing to change.
  bitmap.SetSize(-5, 10);
  EXPECT_EQ(bitmap.GetWidth(), 0);
  EXPECT_EQ(bitmap.GetHeight(), 10);
  EXPECT_EQ(counter.Changes, 1);
  bitmap.SetSize(0, 10);
  EXPECT_EQ(counter.Changes, 1) << "the same size again is no change";

  bitmap.BeginUpdate();
  // The argument says whether to notify even when nothing changed; leaving it out forces the
  // notification.
  bitmap.EndUpdate(false);
  EXPECT_EQ(counter.Changes, 1) << "nothing changed, nothing forced";
  bitmap.BeginUpdate();
  bitmap.EndUpdate();
  EXPECT_EQ(counter.Changes, 2) << "forced";
  // Two levels and two different changes still give a single notification, sent when the outer
  // level closes.
  bitmap.BeginUpdate();
  bitmap.BeginUpdate();
  bitmap.SetSize(3, 3);
  bitmap.SetPixelFormat(pf32bit);
  bitmap.EndUpdate(false);
  EXPECT_EQ(counter.Changes, 2) << "still inside the outer update";
  bitmap.EndUpdate(false);
  EXPECT_EQ(counter.Changes, 3);
  bitmap.BeginUpdate();
  bitmap.SetSize(5, 5);
  // Closing by cancel drops the notification, although SetSize was called inside the update.
  bitmap.CancelUpdate();
  EXPECT_EQ(counter.Changes, 3);
  bitmap.EndUpdate(); // unbalanced: the depth stays at 0
  EXPECT_EQ(counter.Changes, 3);
}

TEST_F(BitmapsTest, A32BitBitmapRefusesEveryOtherFormatButLoadsAnyFile) {
  // Streams find both classes by name once the graphics unit has started.
  EXPECT_EQ(GetClass(u"TkxBitmap32"), TkxBitmap32::StaticClass());
  EXPECT_EQ(GetClass(u"TkxBitmap"), TkxBitmap::StaticClass());
  TkxBitmap32 bitmap(2, 2);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf32bit);
  EXPECT_THROW(bitmap.SetPixelFormat(pf24bit), EqxException);

  auto source = SolidBitmap(3, 2, clRed);
  source->SetPixelFormat(pf24bit);
  TMemoryStream file;
  source->SaveToStream(&file);
  file.SetPosition(0);
  // The format rule binds the setter only: a 24-bit file is accepted and ends up as 32-bit pixels.
  bitmap.LoadFromStream(&file);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.GetWidth(), 3);
  EXPECT_EQ(pixels_of(&bitmap)[0] & 0xFFFFFF, 0xFF0000u);

  TkxAlphaBitmap cleared(2, 1, true);
  EXPECT_EQ(pixels_of(&cleared), (std::vector<DWORD>{0, 0})) << "every byte 0, alpha included";
}

TEST_F(BitmapsTest, PixelOperationsWorkOnWholeArrays) {
  const DWORD source = 0x80C86432; // alpha 0x80, red 200, green 100, blue 50
  struct Case {
    const char* Name;
    void (*Apply)(TkxBitmap32*);
    DWORD Expected;
  };
  // The percentage is the share that remains, of the channel for Darken and of its distance from
  // 255 for Lighten. Darken(50) turns 200, 100, 50 into 100, 50, 25. Lighten(200) turns 200 into
  // 255 - 2 x 55 = 145 (0x91), while the other two would fall below 0 and stop there. Both leave
  // alpha alone; Invert flips it too.
  const Case cases[] = {
      {"Darken(0)", [](TkxBitmap32* B) { B->Darken(0); }, 0x80000000},
      {"Darken(50)", [](TkxBitmap32* B) { B->Darken(50); }, 0x80643219},
      {"Lighten(0)", [](TkxBitmap32* B) { B->Lighten(0); }, 0x80FFFFFF},
      {"Lighten(30)", [](TkxBitmap32* B) { B->Lighten(30); }, 0x80EED0C1}, // 255 - 0.3 x (255 - c), truncated
      {"Lighten(100)", [](TkxBitmap32* B) { B->Lighten(100); }, source},
      // Beyond 100 percent each channel stays in its byte.
      {"Darken(200)", [](TkxBitmap32* B) { B->Darken(200); }, 0x80FFC864},
      {"Lighten(200)", [](TkxBitmap32* B) { B->Lighten(200); }, 0x80910000},
      {"SetAlphaChannel", [](TkxBitmap32* B) { B->SetAlphaChannel(7); }, 0x07C86432},
      {"MakeOpaque", [](TkxBitmap32* B) { B->MakeOpaque(); }, 0xFFC86432},
      {"Invert", [](TkxBitmap32* B) { B->Invert(); }, ~source},
  };
  for (const Case& c : cases) {
    auto bitmap = row_of({source});
    c.Apply(bitmap.get());
    EXPECT_EQ(pixels_of(bitmap.get())[0], c.Expected) << c.Name;
  }

  // Transparency from a colour: that colour vanishes, the rest becomes opaque where it had no alpha.
  auto recovered = row_of({0x00FF00FF, 0x00123456, 0x40123456});
  recovered->RecoverTransparency(clFuchsia);
  EXPECT_EQ(pixels_of(recovered.get()), (std::vector<DWORD>{0, 0xFF123456, 0x40123456}));
  EXPECT_TRUE(recovered->GetIsAlphaUsed());
  // The colour channels are all set but alpha is 0, so only the alpha byte counts.
  EXPECT_FALSE(row_of({0x00FFFFFF})->GetIsAlphaUsed());

  // Filter: destination and not mask, so a white mask clears.
  auto filtered = row_of({0xFF112233, 0xFF112233});
  auto mask = row_of({0xFFFFFFFF, 0});
  filtered->Filter(mask.get());
  EXPECT_EQ(pixels_of(filtered.get()), (std::vector<DWORD>{0, 0xFF112233}));
}

TEST_F(BitmapsTest, TransformationsFollowTheirFormulas) {
  const DWORD shadow = qxColorToBGRA(clBtnShadow, 0xC0);
  // The blend of btmDirty and btmHatch: c = alpha / 255, d = c x source alpha, e = 1 - d / 255.
  auto over = [](DWORD S, DWORD D, int AAlpha) {
    // For opaque red over opaque black at 128, c is 128 / 255, d is 128 and e is 127 / 255: alpha
    // becomes 128 + 127 = 255 and red 128, giving 0xFF800000. The source is not premultiplied, so
    // a channel's sum can pass 255 and needs the clamp below.
    float c = AAlpha / 255.0f, d = c * float(S >> 24), e = 1 - d / 255;
    DWORD out = DWORD(std::lrint(d + e * float(D >> 24))) << 24;
    for (int s = 0; s < 24; s += 8)
      out |= DWORD(std::min(255L, std::lrint(c * float((S >> s) & 0xFF) + e * float((D >> s) & 0xFF)))) << s;
    return out;
  };
  // MulDiv rounds, so btmDingy turns 100 into 100 + 47 = 147 (0x93), while btmGrayScale truncates
  // 350 / 3 to 116 (0x74). The opaque btmDirty row starts from 0xFF999999, which is btmFade's
  // result for the same input: the pixel is greyed first, then the shadow colour is laid over it
  // at 238.
  struct Case {
    TkxBitmapTransformationMode Mode;
    DWORD In, Out;
  };
  // 0x00FF00FF is a transparent colour of the bitmap, 0 its transparent background.
  const Case cases[] = {
      {btmDingy, 0xFF64C832, 0xFF93D970},        // opaque: c + MulDiv(255 - c, 3, 10)
      {btmDingy, 0x80648C32, 0x644E6E27},        // translucent: MulDiv(c, 200, 255), alpha too
      {btmDingy, 0x00FF00FF, 0x00FF00FF},        // transparent: untouched
      {btmGrayScale, 0xFF64C832, 0xFF747474},    // (b + g + r) div 3
      {btmGrayScale, 0, 0},                      //
      {btmSetOpaque, 0x00FF00FF, 0xFFFF00FF},    // transparency not consulted
      {btmMakeMask, 0x00FF00FF, 0xFFFFFFFF},     //
      {btmMakeMask, 0, 0xFFFFFFFF},              //
      {btmMakeMask, 0x01000000, 0},              //
      {btmFade, 0xFF64C832, 0xFF999999},         // 0.299 r + 0.587 g + 0.114 b
      {btmDisable, 0xFF64C832, 0xFFA1A1A1},      // 0.0729 r + 0.7146 g + 0.2125 b
      {btmCorrectBlend, 0x00123456, 0xFF123456}, //
      {btmCorrectBlend, 0x00FF00FF, 0x00FF00FF}, //
      {btmCorrectBlend, 0, 0},                   //
      {btmClear, 0xFF123456, 0},                 //
      {btmResetAlpha, 0xFF123456, 0x00123456},   //
      {btmDirty, 0xFF64C832, over(shadow, 0xFF999999, 238)},
      {btmDirty, 0x00FF00FF, 0x00FF00FF},
  };
  for (const Case& c : cases) {
    auto bitmap = row_of({c.In});
    bitmap->GetTransparentPixels()->Add(clFuchsia);
    bitmap->TransformBitmap(c.Mode);
    EXPECT_EQ(pixels_of(bitmap.get())[0], c.Out) << c.Mode << std::hex << " of " << c.In;
  }

  // The hatch counts x from the left and y from the bottom row, in steps.
  TkxAlphaBitmap hatched(4, 2);
  set_pixels(&hatched, std::vector<DWORD>(8, 0xFF000000));
  // With a step of 2, columns 0 and 1 share one square and 2 and 3 the next; both rows lie within
  // the first step, so they look alike. White at 255 replaces the black, red at 128 mixes with it.
  hatched.DrawHatch(clWhite, clRed, 2, 255, 128);
  const DWORD white = 0xFFFFFFFF, red = over(0xFFFF0000, 0xFF000000, 128);
  EXPECT_EQ(pixels_of(&hatched), (std::vector<DWORD>{white, white, red, red, white, white, red, red}));
  hatched.DrawHatch(clRed, clRed, 0, 255, 255); // a step of 0 hatches like 1
  EXPECT_EQ(pixels_of(&hatched)[0], 0xFFFF0000u);
}

TEST_F(BitmapsTest, AnAlphaBitmapClearsToItsBackgroundOnlyWhenThatIsOpaque) {
  // RGBQUAD lists blue, green, red, then the reserved byte, which serves as alpha here. With 0
  // there, the colour is ignored and clearing gives all zeros.
  TkxAlphaBitmap clear(2, 1, RGBQUAD{1, 2, 3, 0});
  set_pixels(&clear, {0xFFFFFFFF, 0xFFFFFFFF});
  clear.Clear();
  EXPECT_EQ(pixels_of(&clear), (std::vector<DWORD>{0, 0}));
  // An alpha of 4 is already enough for the background to be used; bytes 1, 2, 3, 4 read as
  // little-endian 0x04030201.
  TkxAlphaBitmap opaque(2, 1, RGBQUAD{1, 2, 3, 4});
  opaque.Clear();
  EXPECT_EQ(pixels_of(&opaque), (std::vector<DWORD>{0x04030201, 0x04030201}));
  opaque.GetTransparentPixels()->Add(clRed);
  // Refreshing also empties the list of transparent colours and fills the new area, so the third
  // pixel holds the background.
  opaque.RefreshImage(3, 1);
  EXPECT_EQ(opaque.GetTransparentPixels()->GetCount(), 0);
  EXPECT_EQ(pixels_of(&opaque)[2], 0x04030201u);
}

TEST_F(BitmapsTest, AShadowFallsBelowAndRightOfTheShape) {
  // A 2 x 2 opaque square in a 4 x 4 image; its mask white where the image is transparent.
  const DWORD o = 0xFF0000FF, t = 0;
  TkxAlphaBitmap image(4, 4);
  set_pixels(&image, {o, o, t, t, o, o, t, t, t, t, t, t, t, t, t, t});
  TkxAlphaBitmap mask(4, 4);
  // The mask is made from a copy, so the image keeps its own pixels.
  mask.CopyBitmap(&image);
  mask.TransformBitmap(btmMakeMask);
  // The square in rows and columns 0 to 1 casts its shadow on 1 to 2. The image covers (1, 1),
  // which leaves three green pixels. The last argument lets the bitmap grow by the offset, 4 + 1 =
  // 5.
  image.DrawShadow(&mask, 1, clGreen, true);
  ASSERT_EQ(image.GetWidth(), 5);
  ASSERT_EQ(image.GetHeight(), 5);
  const DWORD g = 0xFF008000;
  EXPECT_EQ(pixels_of(&image), (std::vector<DWORD>{o, o, t, t, t, //
                                                   o, o, g, t, t, //
                                                   t, g, g, t, t, //
                                                   t, t, t, t, t, //
                                                   t, t, t, t, t}));
  TkxAlphaBitmap same(4, 4);
  same.DrawShadow(&mask, 2, clGreen, false);
  EXPECT_EQ(same.GetWidth(), 4);
}

TEST_F(BitmapsTest, ResizingStretchesOrCentresOnTheBackground) {
  TkxBitmap32 bitmap(2, 2);
  set_pixels(&bitmap, std::vector<DWORD>(4, 0xFFFF0000));
  // Left is (4 - 2) / 2 = 1 and top is 1 / 2 rounded down to 0, so the spare row lies below. The
  // filled border has alpha 0.
  kxResizeBitmap32(&bitmap, 4, 3, false, false, clBlue);
  const DWORD r = 0xFFFF0000, b = 0x000000FF;
  EXPECT_EQ(pixels_of(&bitmap), (std::vector<DWORD>{b, r, r, b, b, r, r, b, b, b, b, b}))
      << "top floor(1 / 2)";
  kxResizeBitmap32(&bitmap, 8, 6, true, false, clNone);
  EXPECT_EQ(pixels_of(&bitmap)[0], b) << "stretched over the new area";
  // Doubling makes each pixel a 2 x 2 block, so row 2, column 3 comes from row 1, column 1 of the
  // 4 x 3 image.
  EXPECT_EQ(pixels_of(&bitmap)[8 * 2 + 3], r);
}

// --- the packed stored form ---------------------------------------------------------------------

std::vector<std::uint8_t> packets_of(const std::vector<std::uint8_t>& AData, int AElementSize) {
  TMemoryStream out;
  kx::graphics::detail::write_packets(AData.data(), AData.size(), AElementSize, &out);
  auto* bytes = static_cast<const std::uint8_t*>(out.GetMemory());
  return {bytes, bytes + out.GetSize()};
}

// A packet starts with a count byte. With the high bit clear, one element follows and is repeated
// that many times; with it set, the low seven bits say how many separate elements follow. Counts
// stop at 125, so 126 equal bytes become a full run and a literal of one: 125, 7, 0x81, 7.
TEST(BitmapData, RunsAndLiteralsPackAsTheTableSays) {
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Data;
    int Element;
    std::vector<std::uint8_t> Packed;
  };
  std::vector<std::uint8_t> run125(125, 7), run126(126, 7), run250(250, 7);
  // 130 different elements: a literal of 125, then one of 5.
  std::vector<std::uint8_t> literal130, literal130Packed;
  for (int i = 0; i < 130; ++i) {
    // A count byte must precede its elements, so it is pushed when i is 0 and 125: 0x80 | 125 =
    // 0xFD, then 0x80 | 5 = 0x85.
    if (i % 125 == 0) literal130Packed.push_back(std::uint8_t(0x80 | (i ? 5 : 125)));
    literal130.push_back(std::uint8_t(i));
    literal130Packed.push_back(std::uint8_t(i));
  }
  const Case cases[] = {
      {"125-run", run125, 1, {125, 7}},
      {"126-run at the end", run126, 1, {125, 7, 0x81, 7}},
      {"two full runs", run250, 1, {125, 7, 125, 7}},
      {"one element", {9}, 1, {0x81, 9}},
      {"literal then run", {1, 2, 3, 3, 3}, 1, {0x82, 1, 2, 3, 3}},
      {"run then literal", {4, 4, 5, 6}, 1, {2, 4, 0x82, 5, 6}},
      {"literal of 125 then 5", literal130, 1, literal130Packed},
      {"whole pixels", {1, 2, 3, 1, 2, 3, 1, 2, 4}, 3, {2, 1, 2, 3, 0x81, 1, 2, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(packets_of(c.Data, c.Element), c.Packed) << c.Name;
}

// TkxBitmap's stored data, reachable from outside.
class StoredBitmap : public TkxBitmap32 {
public:
  using TkxBitmap32::ReadData;
  using TkxBitmap32::TkxBitmap32;
  using TkxBitmap32::WriteData;
};

TEST_F(BitmapsTest, PackedDataReadsBackExactlyWhereverTheBlockStands) {
  StoredBitmap bitmap(40, 3);
  std::vector<DWORD> pixels(120, 0x80FF0000);
  // One odd pixel among equal ones interrupts the run, so the data does not pack as runs alone.
  pixels[5] = 0x01020304;
  set_pixels(&bitmap, pixels);
  bitmap.SetCompressData(true);
  TMemoryStream stream;
  stream.WriteBuffer("lead", 4); // the block need not start the stream
  bitmap.WriteData(&stream);
  const auto* bytes = static_cast<const std::uint8_t*>(stream.GetMemory());
  std::int32_t length;
  std::memcpy(&length, bytes + 4, 4);
  // Of the 10 bytes left out, 4 are the length itself, 4 the magic and 2 the version; the body
  // starts with the element size.
  EXPECT_EQ(length, stream.GetSize() - 4 - 10) << "the body's length";
  EXPECT_EQ(std::memcmp(bytes + 8, "XQBM\x02\x00", 6), 0);
  EXPECT_EQ(bytes[14], 4) << "whole 32-bit pixels";
  // Unpacked, the 120 pixels alone would take 480 bytes.
  EXPECT_LT(stream.GetSize(), 200) << "runs pack";

  // Starts at 1 x 1, so the size and pixels compared below must come from the stream.
  StoredBitmap read(1, 1);
  stream.SetPosition(4);
  read.ReadData(&stream);
  EXPECT_EQ(read.GetWidth(), 40);
  EXPECT_EQ(pixels_of(&read), pixels);

  // Without the magic, the data is the framework bitmap's own.
  StoredBitmap plain(2, 2);
  set_pixels(&plain, {1, 2, 3, 4});
  TMemoryStream plainStream;
  plain.WriteData(&plainStream);
  plainStream.SetPosition(0);
  read.ReadData(&plainStream);
  EXPECT_EQ(pixels_of(&read), (std::vector<DWORD>{1, 2, 3, 4}));
}

TEST_F(BitmapsTest, DamagedPackedDataReadsAsAnEmptyBitmap) {
  StoredBitmap bitmap(3, 1);
  set_pixels(&bitmap, {5, 5, 5});
  bitmap.SetCompressData(true);
  TMemoryStream good;
  bitmap.WriteData(&good);
  const auto* bytes = static_cast<const std::uint8_t*>(good.GetMemory());
  const std::vector<std::uint8_t> block(bytes, bytes + good.GetSize());
  struct Case {
    const char* Name;
    void (*Damage)(std::vector<std::uint8_t>&);
  };
  // Within the block, bytes 0 to 3 are the length, 8 starts the version and 10 is the element
  // size. Cases that add or remove bytes also correct the length, so that reading gets past the
  // length check to the packets. Only its low byte is adjusted, which holds as long as it does not
  // carry. 0x85 announces five elements and 0x05 a run, with nothing after either.
  const Case cases[] = {
      {"unknown version", [](std::vector<std::uint8_t>& B) { B[8] = 3; }},
      {"length past the data", [](std::vector<std::uint8_t>& B) { B[0] += 1; }},
      {"negative length", [](std::vector<std::uint8_t>& B) { B[3] = 0x80; }},
      {"element size 0", [](std::vector<std::uint8_t>& B) { B[10] = 0; }},
      {"packet of no elements", [](std::vector<std::uint8_t>& B) { B.push_back(0), B[0] += 1; }},
      {"truncated literal", [](std::vector<std::uint8_t>& B) { B.push_back(0x85), B[0] += 1; }},
      {"truncated run", [](std::vector<std::uint8_t>& B) { B.push_back(0x05), B[0] += 1; }},
      {"fewer pixels than it declares",
       [](std::vector<std::uint8_t>& B) { B.resize(B.size() - 5), B[0] -= 5; }},
      {"more pixels than it declares",
       [](std::vector<std::uint8_t>& B) {
         // Three runs of 125 pixels at 5 bytes each, hence the 15 added to the length, for a
         // bitmap of 3 pixels.
         for (int i = 0; i < 3; ++i) B.insert(B.end(), {125, 1, 1, 1, 1});
         B[0] += 15;
       }},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> damaged = block;
    c.Damage(damaged);
    TMemoryStream stream;
    stream.WriteBuffer(damaged.data(), std::int64_t(damaged.size()));
    stream.SetPosition(0);
    // Starting at 2 x 2 shows that the old contents are given up, not left in place.
    StoredBitmap read(2, 2);
    EXPECT_NO_THROW(read.ReadData(&stream)) << c.Name;
    EXPECT_TRUE(read.GetEmpty()) << c.Name;
  }

  // Plain data that claims more bytes than it holds is a stream error, before any allocation.
  TMemoryStream claims;
  const std::int32_t huge = 0x7FFFFFF0;
  claims.WriteBuffer(&huge, 4);
  claims.WriteBuffer("BM", 2);
  claims.SetPosition(0);
  StoredBitmap read(2, 2);
  // Damage in a packed block empties the bitmap quietly, but this reaches the caller as an
  // exception: 2 bytes follow a length that claims nearly 2 GB.
  EXPECT_THROW(read.ReadData(&claims), EReadError);
}

} // namespace
} // namespace kx::graphics_test
