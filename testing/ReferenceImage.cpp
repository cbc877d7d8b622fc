#include "testing/ReferenceImage.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gdi/png.h"

namespace kx::testing {

void SaveTestPicture(const gdi::Surface& APicture, const std::string& AName) {
  const char* out = std::getenv("KX_TEST_OUTPUT");
  if (!out) return;
  std::filesystem::create_directories(out);
  gdi::SaveSurfacePNG(APicture, std::string(out) + "/" + AName + ".png");
}

void ExpectMatchesReference(const gdi::Surface& APicture, const std::string& AName) {
  SaveTestPicture(APicture, AName);
  const std::string path = "reference/" + AName + ".png";
  if (std::getenv("KX_UPDATE_REFERENCES")) {
    std::filesystem::create_directories("reference");
    ASSERT_TRUE(gdi::SaveSurfacePNG(APicture, path)) << path;
    return;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << "no reference " << path;
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> reference(std::size_t(image.width) * image.height);
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, reference.data(), 0, nullptr)) << path;
  ASSERT_EQ(int(image.width), APicture.Width()) << AName;
  ASSERT_EQ(int(image.height), APicture.Height()) << AName;
  int differing = 0;
  for (int y = 0; y < APicture.Height(); ++y)
    for (int x = 0; x < APicture.Width(); ++x)
      if ((APicture.Pixel(x, y) & 0x00FFFFFF) != (reference[std::size_t(y) * image.width + x] & 0x00FFFFFF) &&
          differing++ < 5)
        ADD_FAILURE() << AName << " differs from its reference at " << x << "," << y;
  EXPECT_EQ(differing, 0) << AName;
}

} // namespace kx::testing
