// The image list functions the library's own image list stands on: adding with and without masks,
// exchanging images, the list's bitmaps, its stream form, and drawing in each style.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/imagelist.h"

namespace {

// A 32-bit top-down DIB section of the pixels (0xAARRGGBB), AWidth wide.
HBITMAP dib(int AWidth, const std::vector<std::uint32_t>& APixels) {
  BITMAPINFO info{};
  // The height follows from the pixel count, so the count must be a multiple of AWidth: 6 pixels
  // at width 6 make one row.
  const int height = int(APixels.size()) / AWidth;
  // The negative height makes the bitmap top-down, so the first value in the vector is the top
  // left pixel.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), AWidth, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows of 32-bit pixels need no padding, so the whole picture can be copied in one go.
  std::memcpy(bits, APixels.data(), APixels.size() * 4);
  return bitmap;
}

// Reads the whole bitmap as 32-bit top-down pixels and then cuts out ARect, whatever format the
// bitmap itself has. A one-bit mask comes out as black and white. ARect must lie within the
// bitmap, as it is not clipped.
std::vector<std::uint32_t> pixels_of(HBITMAP ABitmap, const RECT& ARect) {
  const int w = ARect.right - ARect.left, h = ARect.bottom - ARect.top;
  std::vector<std::uint32_t> all;
  BITMAP bm{};
  GetObjectW(ABitmap, sizeof bm, &bm);
  all.resize(std::size_t(bm.bmWidth) * bm.bmHeight);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(nullptr, ABitmap, 0, UINT(bm.bmHeight), all.data(), &info, DIB_RGB_COLORS);
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(all[std::size_t(ARect.top + y) * bm.bmWidth + ARect.left + x]);
  return out;
}

// The bitmap in the info belongs to the list and holds its other images too; rcImage says where
// this one lies. It must not be deleted here.
std::vector<std::uint32_t> image_of(HIMAGELIST AList, int AIndex) {
  IMAGEINFO info{};
  EXPECT_TRUE(ImageList_GetImageInfo(AList, AIndex, &info));
  return pixels_of(info.hbmImage, info.rcImage);
}

std::vector<std::uint32_t> mask_of(HIMAGELIST AList, int AIndex) {
  IMAGEINFO info{};
  EXPECT_TRUE(ImageList_GetImageInfo(AList, AIndex, &info));
  std::vector<std::uint32_t> mask = pixels_of(info.hbmMask, info.rcImage);
  // The top byte means nothing for a mask, so it is dropped before comparing with 0 and W.
  for (auto& p : mask) p &= 0xFFFFFF;
  return mask;
}

// White in a mask marks a transparent pixel, black an opaque one.
constexpr std::uint32_t W = 0xFFFFFF;

TEST(ImageListFunctions, AddCutsStripsAndKeepsAlphaAndMasks) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 4, 4);
  // Three images of 2 x 1; the 2 x 1 mask covers the first only, the others are opaque.
  HBITMAP image = dib(6, {0x80102030, 0xFF405060, 1, 2, 3, 4});
  // The highest bit is the leftmost pixel: 0x40 is 01 in its top two bits, so the left pixel is
  // opaque and the right one transparent. The second byte fills the row up to a whole 16-bit word.
  const BYTE maskBits[] = {0x40, 0};
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
  // The strip is 6 wide and the images 2, so one call adds three; the result is the index of the
  // first.
  EXPECT_EQ(ImageList_Add(list, image, mask), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 3);
  EXPECT_EQ(image_of(list, 0), (std::vector<std::uint32_t>{0x80102030, 0xFF405060})) << "alpha kept";
  EXPECT_EQ(mask_of(list, 0), (std::vector<std::uint32_t>{0, W}));
  EXPECT_EQ(mask_of(list, 2), (std::vector<std::uint32_t>{0, 0}));

  // A mask colour: its pixels become transparent and black, the others keep their alpha.
  HBITMAP keyed = dib(2, {0x00FF00FF, 0x7F010203});
  // The key is a COLORREF, with red in the low byte, while the pixels have blue there; this colour
  // reads the same either way.
  EXPECT_EQ(ImageList_AddMasked(list, keyed, RGB(255, 0, 255)), 3);
  EXPECT_EQ(image_of(list, 3), (std::vector<std::uint32_t>{0, 0x7F010203}));
  EXPECT_EQ(mask_of(list, 3), (std::vector<std::uint32_t>{W, 0}));

  // Swapping neighbours, then copying one over another.
  EXPECT_TRUE(ImageList_Copy(list, 1, list, 0, ILCF_SWAP));
  EXPECT_EQ(image_of(list, 1), (std::vector<std::uint32_t>{0x80102030, 0xFF405060}));
  EXPECT_EQ(mask_of(list, 1), (std::vector<std::uint32_t>{0, W}));
  EXPECT_EQ(image_of(list, 0), (std::vector<std::uint32_t>{1, 2}));
  // The first index is the destination, so image 3 is written over image 2 and itself stays as it
  // was.
  EXPECT_TRUE(ImageList_Copy(list, 2, list, 3, ILCF_MOVE));
  EXPECT_EQ(image_of(list, 2), image_of(list, 3));
  // The list holds four images, so index 4 is one past the last.
  EXPECT_FALSE(ImageList_Copy(list, 4, list, 0, ILCF_SWAP));

  IMAGEINFO info{};
  ASSERT_TRUE(ImageList_GetImageInfo(list, 0, &info));
  DIBSECTION ds{};
  // GetObjectW fills a whole DIBSECTION only for a DIB section; for another bitmap it would return
  // the smaller size of a BITMAP.
  EXPECT_EQ(GetObjectW(info.hbmImage, sizeof ds, &ds), int(sizeof ds)) << "a DIB section";
  EXPECT_EQ(ds.dsBmih.biBitCount, 32);
  BITMAP bm{};
  GetObjectW(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  // The list holds copies of the pixels, so the source bitmaps can go before it does.
  for (HGDIOBJ o : {HGDIOBJ(image), HGDIOBJ(mask), HGDIOBJ(keyed)}) DeleteObject(o);
  ImageList_Destroy(list);
}

// A stream in memory with separate places for reading and writing: Write appends at the end and
// leaves At alone, so what was written can be read from the start without seeking.
class MemoryStream final : public IStream {
public:
  std::vector<std::uint8_t> Data;
  std::size_t At = 0;
  HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) override {
    // At never passes the end, so the subtraction cannot wrap. A read beyond the end gives fewer
    // bytes, down to none, and still S_OK; the count tells the caller.
    ULONG n = ULONG(std::min<std::size_t>(ACount, Data.size() - At));
    std::memcpy(AData, Data.data() + At, n);
    At += n;
    if (ARead) *ARead = n;
    return S_OK;
  }
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override {
    const auto* bytes = static_cast<const std::uint8_t*>(AData);
    Data.insert(Data.end(), bytes, bytes + ACount);
    if (AWritten) *AWritten = ACount;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_FAIL; }
};

TEST(ImageListFunctions, TheStreamFormKeepsAlphaAndMasksAndIsTheSameEachTime) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 4, 4);
  HBITMAP image = dib(4, {0x80102030, 0x00FF00FF, 5, 6});
  ImageList_AddMasked(list, image, RGB(255, 0, 255));
  MemoryStream first, second;
  EXPECT_TRUE(ImageList_Write(list, &first));
  EXPECT_TRUE(ImageList_Write(list, &second));
  // Two writes of an unchanged list must agree byte for byte, so nothing that varies between calls
  // may get into the stream.
  EXPECT_EQ(first.Data, second.Data);
  HIMAGELIST read = ImageList_Read(&first);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(read), 2);
  EXPECT_EQ(image_of(read, 0), image_of(list, 0));
  // The second pixel had the mask colour, so its transparency has to survive the round trip.
  EXPECT_EQ(mask_of(read, 0), (std::vector<std::uint32_t>{0, W}));
  DeleteObject(image);
  ImageList_Destroy(read);
  ImageList_Destroy(list);
}

TEST(ImageListFunctions, DrawingStyles) {
  HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR32 | ILC_MASK, 4, 4);
  HBITMAP opaque = dib(2, {0x00FF00FF, 0x000000FF}); // left pixel masked, right one blue
  HBITMAP alpha = dib(2, {0x80800000, 0x00000000});  // premultiplied half red, transparent
  ImageList_AddMasked(list, opaque, RGB(255, 0, 255));
  ImageList_Add(list, alpha, nullptr);
  ImageList_SetBkColor(list, RGB(0, 128, 0));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = dib(2, {0, 0});
  HGDIOBJ old = SelectObject(dc, target);
  // Paints the target grey, draws one image over it and returns the two pixels. The fresh grey
  // keeps one style's result from showing through in the next, and the top byte is dropped because
  // only the colours are compared.
  auto draw = [&](int AIndex, UINT AStyle, COLORREF ABk = CLR_DEFAULT) {
    RECT all{0, 0, 2, 1};
    HBRUSH grey = CreateSolidBrush(RGB(100, 100, 100));
    FillRect(dc, &all, grey);
    DeleteObject(grey);
    EXPECT_TRUE(ImageList_DrawEx(list, AIndex, dc, 0, 0, 0, 0, ABk, CLR_DEFAULT, AStyle));
    std::vector<std::uint32_t> out = pixels_of(target, all);
    for (auto& p : out) p &= 0xFFFFFF;
    return out;
  };
  const std::uint32_t grey = 0x646464, blue = 0x0000FF;
  EXPECT_EQ(draw(0, ILD_NORMAL), (std::vector<std::uint32_t>{0x008000, blue})) << "over the list's colour";
  EXPECT_EQ(draw(0, ILD_TRANSPARENT), (std::vector<std::uint32_t>{grey, blue}));
  // CLR_NONE overrides the background colour set on the list, so the masked pixel leaves the grey
  // alone.
  EXPECT_EQ(draw(0, ILD_NORMAL, CLR_NONE), (std::vector<std::uint32_t>{grey, blue}));
  EXPECT_EQ(draw(0, ILD_MASK), (std::vector<std::uint32_t>{W, 0}));
  // Half the highlight colour over the image.
  const COLORREF h = GetSysColor(COLOR_HIGHLIGHT);
  // The image pixel is pure blue, so red and green are just half the highlight's, and blue is the
  // mean of 255 and the highlight's: a highlight blue of 0 gives 127. The channels are placed by
  // hand because a COLORREF has red lowest and these pixels have blue lowest.
  const std::uint32_t half = (((255 * 128 + GetBValue(h) * 128) >> 8)) | (((GetGValue(h) * 128) >> 8) << 8) |
                             (((GetRValue(h) * 128) >> 8) << 16);
  EXPECT_EQ(draw(0, ILD_SELECTED)[1], half);
  // Per-pixel alpha blends over what is there.
  const std::vector<std::uint32_t> blended = draw(1, ILD_TRANSPARENT);
  // About half of the grey remains under the premultiplied colour: red becomes roughly 128 + 50,
  // above 0x64, and blue roughly 50, below it.
  EXPECT_GT(blended[0] >> 16, 0x64u);
  EXPECT_LT(blended[0] & 0xFF, 0x64u);
  EXPECT_EQ(blended[1], grey);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  for (HGDIOBJ o : {HGDIOBJ(opaque), HGDIOBJ(alpha), HGDIOBJ(target)}) DeleteObject(o);
  ImageList_Destroy(list);
}

} // namespace
