/*
 * Gives a test its own directory, created empty by the constructor and removed with its contents
 * by the destructor. Files are named relative to it and read and written as raw bytes.
 */
#pragma once
// A fresh folder per test for the files a test writes.

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/rtl/String.h"

class TTempFolder {
public:
  TTempFolder() {
    // This is null outside a running test, so a folder can only be made inside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id together keep tests and parallel runs apart.
    FPath = std::filesystem::temp_directory_path() / "kx_framework_tests" /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TTempFolder() { std::filesystem::remove_all(FPath); }
  std::string Path(const std::string& AName) const { return (FPath / AName).string(); }
  String Name(const std::string& AName) const { return UTF8ToString(Path(AName)); }
  void Write(const std::string& AName, const std::string& ABytes) const {
    std::ofstream(Path(AName), std::ios::binary) << ABytes;
  }
  std::string Read(const std::string& AName) const {
    std::ifstream in(Path(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts direct entries only, so a subfolder counts as one.
  std::size_t Count() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(FPath), {}));
  }

private:
  std::filesystem::path FPath;
};
