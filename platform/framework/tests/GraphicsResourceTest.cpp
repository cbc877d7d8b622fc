// Bitmaps, icons and image lists loaded from the program's resources.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/framework/ImgList.h"
#include "platform/framework/ResourceStream.h"
#include "platform/win/resources.h"

namespace {

// A packed 8 x 2 24-bit DIB: the left half red, the right half fuchsia, rows bottom-up.
std::vector<std::uint8_t> packed_strip() {
  // These 40 bytes are a BITMAPINFOHEADER; fields not set below stay 0, which for compression
  // means plain RGB.
  std::vector<std::uint8_t> dib(40, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&dib[at], &v, 4); };
  put32(0, 40);
  put32(4, 8);
  put32(8, 2);
  dib[12] = 1;
  dib[14] = 24;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 8; ++x) {
      bool red = x < 4;
      // Bytes go in blue, green, red order, so fuchsia is 255, 0, 255. A row takes 8 * 3 = 24
      // bytes, already a multiple of four, so it needs no padding.
      dib.push_back(red ? 0 : 255);
      dib.push_back(0);
      dib.push_back(255);
    }
  return dib;
}

// One 2 x 2 32-bit icon image, blue, with the top-right pixel transparent.
std::vector<std::uint8_t> icon_image() {
  // Header, then 2 * 2 * 4 = 16 bytes of colour, then two mask rows padded to 4 bytes each.
  std::vector<std::uint8_t> image(40 + 16 + 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&image[at], &v, 4); };
  put32(0, 40);
  put32(4, 2);
  // An icon's DIB height counts colour and mask rows together: 2 + 2 = 4.
  put32(8, 4);
  image[12] = 1;
  image[14] = 32;
  // Stored little-endian, this is blue 255 with alpha 0. Alpha is 0 in all four pixels, so the
  // mask alone decides transparency.
  put32(40, 0x000000FF);     // bottom row
  put32(44, 0x000000FF);
  put32(48, 0x000000FF);     // top row
  image[60] = 0x40;          // top row's mask: the right pixel
  return image;
}

std::vector<std::uint8_t> icon_group() {
  // A 6-byte group header is followed by one 14-byte entry giving size, colour depth, byte count
  // and image id.
  std::vector<std::uint8_t> group(6 + 14, 0);
  group[2] = 1;
  group[4] = 1;
  group[6] = 2;
  group[7] = 2;
  group[10] = 1;
  group[12] = 32;
  std::uint32_t size = std::uint32_t(icon_image().size());
  std::memcpy(&group[14], &size, 4);
  // Must equal the id under which register_once lists the image, or the group points at nothing.
  std::uint16_t id = 901;
  std::memcpy(&group[18], &id, 2);
  return group;
}

void register_once() {
  // Static because the entries keep raw pointers into these vectors.
  static const std::vector<std::uint8_t> bitmap = packed_strip(), image = icon_image(), group = icon_group();
  static const kx::win::ResourceEntry entries[] = {
      {2, nullptr, 0, u"KX_GFXSTRIP", bitmap.data(), bitmap.size()},
      {3, nullptr, 901, nullptr, image.data(), image.size()},
      {14, nullptr, 0, u"KX_GFXICON", group.data(), group.size()},
  };
  // The comma expression makes registration part of a static initialiser, so later calls from
  // other tests skip it.
  static const bool done = (kx::win::RegisterResources(entries, 3), true);
  (void)done;
}

TEST(GraphicsResources, BitmapsIconsAndImageListsLoadByName) {
  register_once();
  TBitmap bitmap;
  // The lower-case name finds the upper-case entry, so lookup ignores case.
  bitmap.LoadFromResourceName(nullptr, u"kx_gfxstrip");
  EXPECT_EQ(bitmap.GetWidth(), 8);
  EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(7, 1), clFuchsia);
  EXPECT_THROW(bitmap.LoadFromResourceName(nullptr, u"KX_NOSUCHBITMAP"), EResNotFound);
  // A failed load must leave the earlier bitmap intact.
  EXPECT_EQ(bitmap.GetWidth(), 8);

  TIcon icon;
  icon.LoadFromResourceName(nullptr, u"KX_GFXICON");
  EXPECT_EQ(icon.GetWidth(), 2);
  TBitmap target;
  target.SetSize(2, 2);
  target.GetCanvas()->GetBrush()->SetColor(clGreen);
  target.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  target.GetCanvas()->Draw(0, 0, &icon);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 0), clBlue);
  // The masked pixel lets the green background show through.
  EXPECT_EQ(target.GetCanvas()->GetPixel(1, 0), clGreen);

  TImageList list(nullptr);
  list.SetSize(4, 2);
  // Cutting the 8-pixel strip at the list's width of 4 gives two images, the second wholly in the
  // mask colour.
  EXPECT_TRUE(list.ResourceLoad(rtBitmap, u"KX_GFXSTRIP", clFuchsia));
  EXPECT_EQ(list.GetCount(), 2);
  // Wipes out the blue left by the icon, so a green pixel afterwards proves that image 1 drew
  // nothing.
  target.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  list.Draw(target.GetCanvas(), 0, 0, 1);
  EXPECT_EQ(target.GetCanvas()->GetPixel(0, 0), clGreen) << "the fuchsia image is all mask";
  // Here a missing resource is reported by false, whereas LoadFromResourceName throws.
  EXPECT_FALSE(list.ResourceLoad(rtBitmap, u"KX_NOSUCHBITMAP", clNone));
}

TEST(GraphicsResources, AResourceStreamReadsTheResourceWhereItLies) {
  register_once();
  TResourceStream stream(nullptr, u"Kx_GfxStrip", RT_BITMAP);
  const std::vector<std::uint8_t> expected = packed_strip();
  ASSERT_EQ(stream.GetSize(), std::int64_t(expected.size()));
  std::vector<std::uint8_t> read(expected.size());
  stream.ReadBuffer(read.data(), std::int64_t(read.size()));
  EXPECT_EQ(read, expected);
  // At the end of the data, Read returns 0 instead of throwing.
  EXPECT_EQ(stream.Read(read.data(), 1), 0);
  stream.SetPosition(0);
  try {
    stream.WriteBuffer("x", 1);
    ADD_FAILURE() << "a resource is read-only";
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), u"Can't write to a read-only resource stream");
  }
  // The rejected write aimed at the first byte, which must be unchanged.
  EXPECT_EQ(std::memcmp(stream.GetMemory(), expected.data(), 1), 0);
  try {
    TResourceStream missing(nullptr, u"KX_NOSUCHBITMAP", RT_BITMAP);
    ADD_FAILURE() << "no such resource";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), u"Resource KX_NOSUCHBITMAP not found");
  }
}

TEST(GraphicsResources, DragImageFollowsTheMouseAndLeavesNothingBehind) {
  TImageList list(nullptr);
  list.SetSize(2, 2);
  TBitmap image(2, 2);
  image.GetCanvas()->GetBrush()->SetColor(clRed);
  image.GetCanvas()->FillRect(Rect(0, 0, 2, 2));
  list.Add(&image, nullptr);
  // Image 0 is dragged with its hotspot at (1, 1).
  ASSERT_TRUE(list.SetDragImage(0, 1, 1));
  EXPECT_TRUE(list.GetDragging());
  EXPECT_TRUE(list.BeginDrag(nullptr, 10, 10));
  EXPECT_TRUE(list.DragMove(20, 15));
  POINT at{}, hot{};
  EXPECT_NE(ImageList_GetDragImage(&at, &hot), nullptr);
  // The position is the one given to DragMove, without the hotspot subtracted.
  EXPECT_EQ(at, (POINT{20, 15}));
  EXPECT_EQ(hot, (POINT{1, 1}));
  list.HideDragImage();
  list.ShowDragImage();
  EXPECT_TRUE(list.EndDrag());
  EXPECT_FALSE(list.GetDragging());
  // Once the drag ends, no drag image list may remain.
  EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
}

} // namespace
