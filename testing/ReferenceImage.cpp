/*
 * Compares a drawn picture with a stored PNG pixel by pixel and words the failure.
 * MatchesReference first saves the picture, then either rewrites the reference or reads it with
 * libpng, and counts the pixels beyond the tolerance while it paints a diff picture. The diff is
 * written only when the count is too high and an output folder is set.
 */
#include "testing/ReferenceImage.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/gdi/png.h"

namespace kx::testing {

namespace {

std::string output_folder() {
  const char* out = std::getenv("KX_TEST_OUTPUT");
  return out && *out ? out : "";
}

// The largest difference of the three colour channels, not their sum: 0x102030 against 0x14201C
// differs by 4, 0 and 20, which gives 20. The shifts stop below 24, so alpha never counts.
int channel_distance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

std::string hex(std::uint32_t APixel) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", unsigned(APixel & 0xFFFFFF));
  return text;
}

} // namespace

void SaveTestPicture(const gdi::Surface& APicture, const std::string& AName) {
  std::string out = output_folder();
  if (out.empty()) return;
  std::filesystem::create_directories(out);
  gdi::SaveSurfacePNG(APicture, out + "/" + AName + ".png");
}

::testing::AssertionResult MatchesReference(const gdi::Surface& APicture, const std::string& AName,
                                            Tolerance ATolerance) {
  // Saved before any check, so the picture can be looked at even when its reference is missing.
  SaveTestPicture(APicture, AName);
  const std::string path = "reference/" + AName + ".png";
  if (std::getenv("KX_UPDATE_REFERENCES")) {
    std::filesystem::create_directories("reference");
    if (!gdi::SaveSurfacePNG(APicture, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return ::testing::AssertionFailure() << "no reference " << path;
  // On a little-endian machine these bytes read as 0xAARRGGBB words, the layout the surface's
  // pixels are compared in.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint32_t> reference(std::size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, reference.data(), 0, nullptr))
    return ::testing::AssertionFailure() << "cannot read " << path;
  // The loops below index the reference by the picture's coordinates, so the sizes must agree
  // first.
  if (int(image.width) != APicture.Width() || int(image.height) != APicture.Height())
    return ::testing::AssertionFailure() << AName << " is " << APicture.Width() << "x" << APicture.Height()
                                         << ", its reference " << image.width << "x" << image.height;
  // The diff picture: the reference faded where the pixels are equal, yellow where they differ
  // within the tolerance, red where they differ beyond it.
  gdi::Surface diff(APicture.Width(), APicture.Height());
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < APicture.Height(); ++y)
    for (int x = 0; x < APicture.Width(); ++x) {
      std::uint32_t got = APicture.Pixel(x, y), want = reference[std::size_t(y) * image.width + x];
      int distance = channel_distance(got, want);
      std::uint32_t faded = 0;
      // Each channel moves three quarters of the way to white: 0 becomes 191 and 255 stays 255.
      for (int shift = 0; shift < 24; shift += 8)
        faded |= ((((want >> shift) & 0xFF) + 3 * 255) / 4) << shift;
      diff.Row(y)[x] = distance == 0 ? faded : distance <= ATolerance.Channel ? 0x00FFD800u : 0x00FF0000u;
      if (distance <= ATolerance.Channel) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  // The limit itself still passes: with 8 allowed, 8 pixels match and 9 fail. With a limit of zero
  // or more, going on means firstX and firstY are set.
  if (differing <= ATolerance.Pixels) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << AName << ": " << differing << " pixels differ from " << path << " by more than "
          << ATolerance.Channel << " levels (" << ATolerance.Pixels << " allowed), the first at " << firstX
          << "," << firstY << " (" << hex(APicture.Pixel(firstX, firstY)) << ", reference "
          << hex(reference[std::size_t(firstY) * image.width + firstX]) << ")";
  std::string out = output_folder();
  if (!out.empty() && gdi::SaveSurfacePNG(diff, out + "/" + AName + "-diff.png"))
    failure << "; see " << out << "/" << AName << ".png and " << AName << "-diff.png";
  return failure;
}

} // namespace kx::testing
