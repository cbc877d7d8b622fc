#pragma once
// Pictures of the gauge's drawing: a 32-bit memory canvas to paint on, and a comparison with the
// reference beside the tests that allows the small differences anti-aliasing makes.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gauge/OrbGDIP.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/png.h"
#include "platform/gdi/wingdi.h"
#include "testing/ReferenceImage.h"

namespace gauge_test {

// A top-down 32-bit DIB section selected into a memory DC, filled with one colour.
class Canvas {
public:
  Canvas(int AWidth, int AHeight, std::uint32_t AFill = 0xFFFFFF) : FWidth(AWidth), FHeight(AHeight) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = AWidth;
    bi.bmiHeader.biHeight = -AHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    FBitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
    FDC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(FDC, FBitmap);
    std::fill(FBits, FBits + std::size_t(AWidth) * AHeight, AFill);
  }
  ~Canvas() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
    DeleteObject(FBitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC DC() const { return FDC; }
  // 0xRRGGBB.
  std::uint32_t At(int X, int Y) const { return FBits[std::size_t(Y) * FWidth + X] & 0xFFFFFF; }
  kx::gdi::Surface Picture() const { return kx::gdi::Surface(FWidth, FHeight, FBits, FWidth); }
  // A drawing surface on the canvas, anti-aliased as the gauge paints.
  std::unique_ptr<TGPGraphics> Graphics() const {
    std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(FDC));
    graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    return graphics;
  }

private:
  int FWidth, FHeight;
  HBITMAP FBitmap = nullptr;
  std::uint32_t* FBits = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOld = nullptr;
};

inline int channel_distance(std::uint32_t A, std::uint32_t B) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8)
    worst = std::max(worst, std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)));
  return worst;
}

// Every pixel within ATolerance of the reference in each channel; edges may differ more on at
// most one pixel in a thousand.
inline void ExpectNearReference(const kx::gdi::Surface& APicture, const std::string& AName,
                                int ATolerance = 6) {
  if (std::getenv("KX_UPDATE_REFERENCES")) {
    kx::testing::ExpectMatchesReference(APicture, AName);
    return;
  }
  kx::testing::SaveTestPicture(APicture, AName);
  const std::string path = "reference/" + AName + ".png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << "no reference " << path;
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> reference(std::size_t(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, reference.data(), 0, nullptr)) << path;
  ASSERT_EQ(int(image.width), APicture.Width()) << AName;
  ASSERT_EQ(int(image.height), APicture.Height()) << AName;
  int far_off = 0;
  std::string where;
  for (int y = 0; y < APicture.Height(); ++y)
    for (int x = 0; x < APicture.Width(); ++x)
      if (channel_distance(APicture.Pixel(x, y), reference[std::size_t(y) * image.width + x]) > ATolerance &&
          far_off++ < 5)
        where += " " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_LE(far_off, APicture.Width() * APicture.Height() / 1000) << AName << " differs at" << where;
}

} // namespace gauge_test
