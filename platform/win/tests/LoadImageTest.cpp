#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/win/fuzz/SampleImageFiles.h"
#include "platform/win/tests/WinTestSupport.h"
#include "testing/ScratchFolder.h"

namespace {

// Red and blue 5-6-5 pixels as the last row of an image, before AMaskBytes of an opaque mask.
void paint_red_and_blue(std::vector<BYTE>& AImage, std::size_t AMaskBytes) {
  const BYTE pixels[] = {0x00, 0xF8, 0x1F, 0x00};
  std::copy(std::begin(pixels), std::end(pixels), AImage.end() - std::ptrdiff_t(AMaskBytes + 4));
  std::fill(AImage.end() - std::ptrdiff_t(AMaskBytes), AImage.end(), 0);
}

// The first row of a bitmap as 32-bit pixels.
std::vector<std::uint32_t> first_row(HBITMAP ABitmap, int AWidth) {
  std::vector<std::uint32_t> row(std::size_t(AWidth), 0xDEADBEEF);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = AWidth;
  info.bmiHeader.biHeight = -1;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, ABitmap, 0, 1, row.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  return row;
}

const std::vector<std::uint32_t> kRedBlue{0x00FF0000, 0x000000FF};

// The file's bytes loaded by name.
HANDLE load_file(const kx::testing::ScratchFolder& AFolder, const std::vector<BYTE>& AFile, UINT AType,
                 int ASize) {
  std::string path = (AFolder / "image").string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(AFile.data()), std::streamsize(AFile.size()));
  return LoadImageW(nullptr, std::u16string(path.begin(), path.end()).c_str(), AType, ASize, ASize,
                    LR_LOADFROMFILE);
}

} // namespace

TEST(LoadImage, ColourMasksAreReadWhereTheHeaderVersionPutsThem) {
  // An icon image: a first-version header followed by its masks.
  std::vector<BYTE> icon = kx::win::fuzz::dib(2, 1, 16, 40, true);
  paint_red_and_blue(icon, 4);
  HICON made = CreateIconFromResourceEx(icon.data(), DWORD(icon.size()), TRUE, 0x30000, 0, 0, 0);
  ASSERT_NE(made, nullptr);
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(made, &ii));
  std::vector<std::uint32_t> pixels = first_row(ii.hbmColor, 2);
  for (auto& p : pixels) p &= 0x00FFFFFF;
  EXPECT_EQ(pixels, kRedBlue);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyIcon(made);

  // A bitmap file with a fifth-version header, which holds the masks, and nothing after the pixels.
  std::vector<BYTE> file = kx::win::fuzz::bitmap_file(2, 1, 16, 124);
  paint_red_and_blue(file, 0);
  kx::testing::ScratchFolder folder;
  auto bitmap = static_cast<HBITMAP>(load_file(folder, file, IMAGE_BITMAP, 0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(first_row(bitmap, 2), kRedBlue);
  DeleteObject(bitmap);
}

// The valid files the loader fuzz targets change: each loads, an icon in the size asked for, a
// cursor with its hot spot.
TEST(LoadImage, TheFuzzTargetsSamplesLoad) {
  namespace samples = kx::win::fuzz;
  kx::testing::ScratchFolder folder;
  for (const auto& file : samples::sample_bitmaps()) {
    HANDLE bitmap = load_file(folder, file, IMAGE_BITMAP, 0);
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
  }
  for (int size : {16, 32}) {
    auto icon = static_cast<HICON>(load_file(folder, samples::sample_icon(), IMAGE_ICON, size));
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii)) << size;
    BITMAP bm{};
    GetObjectW(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, size);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(icon);
  }
  auto cursor = static_cast<HCURSOR>(load_file(folder, samples::sample_cursor(), IMAGE_CURSOR, 0));
  ICONINFO ii{};
  ASSERT_TRUE(GetIconInfo(cursor, &ii));
  EXPECT_EQ(ii.fIcon, FALSE);
  EXPECT_EQ(ii.xHotspot, 3u);
  EXPECT_EQ(ii.yHotspot, 5u);
  DeleteObject(ii.hbmColor);
  DeleteObject(ii.hbmMask);
  DestroyCursor(cursor);
}
