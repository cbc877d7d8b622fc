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
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdi/wingdi.h"
#include "testing/ReferenceImage.h"

namespace gauge_test {

// The platform tests' memory canvas, read as colours and drawn on through the object layer.
class Canvas : public kx::gdi::test::Canvas {
public:
  using kx::gdi::test::Canvas::Canvas;
  // 0xRRGGBB.
  std::uint32_t Rgb(int X, int Y) const { return At(X, Y) & 0xFFFFFF; }
  kx::gdi::Surface Picture() { return kx::gdi::Surface(Width(), Height(), &At(0, 0), Width()); }
  // A drawing surface on the canvas, anti-aliased as the gauge paints.
  std::unique_ptr<TGPGraphics> Graphics() const {
    std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(DC()));
    graphics->SetSmoothingMode(SmoothingModeAntiAlias);
    return graphics;
  }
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
