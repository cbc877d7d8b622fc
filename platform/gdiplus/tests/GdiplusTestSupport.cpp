/*
 * Compares a rendered picture with a stored PNG pixel by pixel, letting a limited number of pixels
 * be off, or rewrites that PNG when KX_UPDATE_REFERENCES is set.
 */
#include "platform/gdiplus/tests/GdiplusTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gdi/png.h"
#include "testing/ReferenceImage.h"

namespace kx::gdiplus::test {

gdi::Surface SurfaceOf(Canvas& ACanvas) {
  return gdi::Surface(ACanvas.Width(), ACanvas.Height(), &ACanvas.At(0, 0), ACanvas.Width());
}

// Shifts 0, 8 and 16 take the three colour bytes; the top byte, alpha, is not compared.
bool Near(std::uint32_t A, std::uint32_t B, int ADelta) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF)) > ADelta) return false;
  return true;
}

void ExpectNearReference(const gdi::Surface& APicture, const std::string& AName, int AChannel, int APixels) {
  // Saved before any check, so the picture is there to look at when one fails.
  kx::testing::SaveTestPicture(APicture, AName);
  const std::string path = "reference/" + AName + ".png";
  if (std::getenv("KX_UPDATE_REFERENCES")) {
    std::filesystem::create_directories("reference");
    ASSERT_TRUE(gdi::SaveSurfacePNG(APicture, path)) << path;
    return;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << "no reference " << path;
  // BGRA bytes read as little-endian words give 0xAARRGGBB, the layout Near is given for both
  // pictures.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> reference(std::size_t(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, reference.data(), 0, nullptr)) << path;
  ASSERT_EQ(int(image.width), APicture.Width()) << AName;
  ASSERT_EQ(int(image.height), APicture.Height()) << AName;
  int differing = 0;
  std::string where;
  // The count runs over the whole picture, but only the first five places are named.
  for (int y = 0; y < APicture.Height(); ++y)
    for (int x = 0; x < APicture.Width(); ++x)
      if (!Near(APicture.Pixel(x, y), reference[std::size_t(y) * image.width + x], AChannel) &&
          differing++ < 5)
        where += " " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_LE(differing, APixels) << AName << " differs from its reference at" << where;
}

} // namespace kx::gdiplus::test
