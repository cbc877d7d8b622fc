/*
 * Makes the media files by three separate routes: ffmpeg run as a child process, a surface painted
 * in memory and saved as PNG, and a copy of an installed font.
 */
#include "testing/MediaFiles.h"

#include <filesystem>

#include "platform/gdi/png.h"
#include "testing/ChildProcess.h"

namespace kx::testing {

namespace fs = std::filesystem;

bool MakeTestSource(const std::string& AFile, int ASeconds) {
  const std::string seconds = std::to_string(ASeconds);
  // The -y replaces a file left by an earlier run, and -nostdin keeps ffmpeg off the test's own
  // input.
  return RunProgram({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                     "testsrc=size=320x240:rate=25:duration=" + seconds, "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=44100:duration=" + seconds, "-c:v", "mpeg2video", "-q:v", "5",
                     "-c:a", "mp2", "-shortest", "-f", "mpegts", AFile}) == 0 &&
         fs::exists(AFile);
}

bool MakeLogo(const std::string& AFile, int AWidth, int AHeight) {
  gdi::Surface logo(AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) {
      // At 64x48 the frame is columns 0, 1, 62 and 63 and rows 0, 1, 46 and 47.
      const bool frame = x < 2 || y < 2 || x >= AWidth - 2 || y >= AHeight - 2;
      logo.Row(y)[x] = frame ? 0xFFFFFFFF : 0xFFE02020;
    }
  return gdi::SaveSurfacePNG(logo, AFile);
}

bool CopyOverlayFont(const std::string& AFolder) {
  for (const char* font : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
    std::error_code failed;
    // A failed copy sets the error code and yields false, so the next font is tried.
    if (fs::exists(font) &&
        fs::copy_file(font, fs::path(AFolder) / "trado.ttf", fs::copy_options::overwrite_existing, failed))
      return true;
  }
  return false;
}

} // namespace kx::testing
