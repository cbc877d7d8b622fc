// Reference pictures of anti-aliased text: edge coverage a few levels off (as another version of
// the font rasterizer makes it) still matches, another glyph or a line moved by a pixel does not,
// and a picture that does not match leaves itself and its differences in the test output.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdi/wingdi_text.h"
#include "testing/ReferenceImage.h"
#include "testing/ScratchFolder.h"

namespace {

using kx::gdi::Surface;
using kx::gdi::test::Canvas;

const char* const kName = "testing_antialiased_text";

// Dark text on white in a 14-pixel face, anti-aliased, starting at AX.
std::unique_ptr<Surface> text_picture(const std::u16string& AText, int AX = 4) {
  Canvas canvas(96, 24);
  LOGFONTW log{};
  log.lfHeight = -14;
  log.lfWeight = FW_NORMAL;
  log.lfQuality = ANTIALIASED_QUALITY;
  log.lfCharSet = DEFAULT_CHARSET;
  std::u16string face = u"Tahoma";
  std::copy(face.begin(), face.end(), log.lfFaceName);
  HFONT font = CreateFontIndirectW(&log);
  HGDIOBJ old = SelectObject(canvas.DC(), font);
  SetBkMode(canvas.DC(), TRANSPARENT);
  SetTextColor(canvas.DC(), RGB(24, 32, 48));
  TextOutW(canvas.DC(), AX, 4, AText.c_str(), int(AText.size()));
  SelectObject(canvas.DC(), old);
  DeleteObject(font);
  auto picture = std::make_unique<Surface>(canvas.Width(), canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) picture->Row(y)[x] = canvas.At(x, y);
  return picture;
}

// Every edge pixel (neither paper nor the darkest ink) moved by ALevels, up on one pixel and down
// on the next.
void nudge_edges(Surface& APicture, int ALevels) {
  bool up = true;
  for (int y = 0; y < APicture.Height(); ++y)
    for (int x = 0; x < APicture.Width(); ++x) {
      std::uint32_t& p = APicture.Row(y)[x];
      if ((p & 0xFFFFFF) == 0xFFFFFF || (p & 0xFF) <= 48) continue;
      std::uint32_t out = p & 0xFF000000;
      for (int shift = 0; shift < 24; shift += 8) {
        int v = int((p >> shift) & 0xFF) + (up ? ALevels : -ALevels);
        out |= std::uint32_t(std::clamp(v, 0, 255)) << shift;
      }
      p = out;
      up = !up;
    }
}

TEST(ReferenceImage, AntiAliasedTextToleratesCoverageNotChanges) {
  auto same = text_picture(u"Relay 42");
  EXPECT_TRUE(kx::testing::MatchesReference(*same, kName));
  if (std::getenv("KX_UPDATE_REFERENCES")) GTEST_SKIP() << "the others would rewrite the reference";

  auto nudged = text_picture(u"Relay 42");
  nudge_edges(*nudged, 6);
  EXPECT_TRUE(kx::testing::MatchesReference(*nudged, kName, kx::testing::kAntiAliasedText));
  EXPECT_FALSE(kx::testing::MatchesReference(*nudged, kName)); // exact pictures see it

  EXPECT_FALSE(
      kx::testing::MatchesReference(*text_picture(u"Relay 43"), kName, kx::testing::kAntiAliasedText));
  EXPECT_FALSE(
      kx::testing::MatchesReference(*text_picture(u"Relay 42", 5), kName, kx::testing::kAntiAliasedText));
}

TEST(ReferenceImage, AFailureLeavesThePictureAndItsDifferences) {
  if (std::getenv("KX_UPDATE_REFERENCES")) GTEST_SKIP() << "it would rewrite the reference";
  kx::testing::ScratchFolder output;
  const char* before = std::getenv("KX_TEST_OUTPUT");
  std::string saved = before ? before : "";
  setenv("KX_TEST_OUTPUT", output.path().c_str(), 1);
  auto result =
      kx::testing::MatchesReference(*text_picture(u"Relay 42", 5), kName, kx::testing::kAntiAliasedText);
  if (before)
    setenv("KX_TEST_OUTPUT", saved.c_str(), 1);
  else
    unsetenv("KX_TEST_OUTPUT");
  EXPECT_FALSE(result);
  EXPECT_TRUE(std::filesystem::exists(output / (std::string(kName) + ".png")));
  EXPECT_TRUE(std::filesystem::exists(output / (std::string(kName) + "-diff.png")));
  EXPECT_NE(std::string(result.message()).find("-diff.png"), std::string::npos) << result.message();
}

} // namespace
