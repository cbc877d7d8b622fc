#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace kx::testing {

class ScratchFolder {
public:
  explicit ScratchFolder(const std::string& APrefix = "kx-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (APrefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) FPath = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!FPath.empty()) std::filesystem::remove_all(FPath, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made.
  const std::filesystem::path& path() const { return FPath; }
  std::filesystem::path operator/(const std::string& AName) const { return FPath / AName; }

private:
  std::filesystem::path FPath;
};

} // namespace kx::testing
