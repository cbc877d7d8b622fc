/*
 * Checks the registry calls against a store kept in the file that KX_REGISTRY_FILE names. The
 * fixture points that variable at a folder of its own before the test body runs, then drops the
 * in-memory cache and the folder, so keys don't pass from one test to the next. Within a test,
 * registry_forget_cache makes the next open read the file again, which tells stored data from
 * remembered data. The tests cover round trips, enumeration and deletion, and a file that can't be
 * parsed.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rtl/String.h"
#include "platform/win/registry.h"

namespace {

constexpr LSTATUS kOk = 0, kNotFound = 2, kAccessDenied = 5, kInvalidHandle = 6;

// Each test keeps its registry in a file of its own.
class RegistryStore : public ::testing::Test {
protected:
  RegistryStore() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps parallel runs of the same test apart; the folder is removed first in
    // case an earlier process had the same id.
    FFolder = std::filesystem::temp_directory_path() / "kx_registry_tests" / (std::string(info->name()) + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(FFolder);
    FFile = (FFolder / "registry").string();
    ::setenv("KX_REGISTRY_FILE", FFile.c_str(), 1);
  }
  ~RegistryStore() override {
    ::unsetenv("KX_REGISTRY_FILE");
    // The cache outlives the fixture object, so keys left in it could show up in the next test of
    // this process.
    kx::detail::registry_forget_cache();
    std::filesystem::remove_all(FFolder);
  }
  std::string FileText() {
    std::ifstream in(FFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path FFolder;
  std::string FFile;
};

// A failure is only recorded, not fatal, and then gives a null handle. The caller closes the key.
HKEY create(HKEY AParent, const char16_t* APath) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  EXPECT_EQ(RegCreateKeyExW(AParent, APath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition), kOk);
  return key;
}

TEST_F(RegistryStore, KeysAndValuesSurviveAReopen) {
  HKEY key = create(HKEY_CURRENT_USER, u"Software\\Vendor\\App");
  DWORD number = 0x2A;
  const char16_t text[] = u"caf\u00e9 with spaces\\and\nlines";
  const BYTE blob[] = {0, 1, 0xFF};
  ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), kOk);
  // Sizes are in bytes and include the terminating null: 27 UTF-16 units make 54 bytes.
  ASSERT_EQ(RegSetValueExW(key, u"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), kOk);
  // The empty name is the key's default value, read back below through a null name.
  ASSERT_EQ(RegSetValueExW(key, u"", 0, REG_BINARY, blob, 3), kOk);
  RegCloseKey(key);

  kx::detail::registry_forget_cache();
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\VENDOR\\app", 0, KEY_READ, &again), kOk);
  DWORD type = 0, size = 4;
  ASSERT_EQ(RegQueryValueExW(again, u"count", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size), kOk);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(number, 0x2Au);
  char16_t read[64] = {};
  // Four bytes are too few for the text, so the call fails but sets size to the 54 bytes needed.
  size = 4;
  EXPECT_EQ(RegQueryValueExW(again, u"Text", nullptr, &type, reinterpret_cast<BYTE*>(read), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  size = sizeof read;
  ASSERT_EQ(RegQueryValueExW(again, u"Text", nullptr, &type, reinterpret_cast<BYTE*>(read), &size), kOk);
  EXPECT_EQ(String(read), String(text));
  BYTE back[3] = {};
  size = 3;
  ASSERT_EQ(RegQueryValueExW(again, nullptr, nullptr, &type, back, &size), kOk);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::vector<BYTE>(back, back + 3), std::vector<BYTE>(blob, blob + 3));
  // A read-only handle refuses writes.
  EXPECT_EQ(RegSetValueExW(again, u"x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), kAccessDenied);
  RegCloseKey(again);
}

TEST_F(RegistryStore, EnumeratesDeletesAndReportsMissingKeys) {
  HKEY root = create(HKEY_CURRENT_USER, u"Tree");
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma"}) RegCloseKey(create(root, name));
  RegCloseKey(create(root, u"beta\\deep"));
  DWORD one = 1;
  RegSetValueExW(root, u"z", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  RegSetValueExW(root, u"a", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
  std::vector<String> keys, values;
  char16_t name[32];
  for (DWORD i = 0;; ++i) {
    // The length is the buffer's capacity going in and the name's length coming out, so it is
    // reset on each pass.
    DWORD length = 32;
    if (RegEnumKeyExW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != kOk) break;
    keys.emplace_back(name, length);
  }
  for (DWORD i = 0;; ++i) {
    DWORD length = 32;
    if (RegEnumValueW(root, i, name, &length, nullptr, nullptr, nullptr, nullptr) != kOk) break;
    values.emplace_back(name, length);
  }
  EXPECT_EQ(keys, (std::vector<String>{u"Alpha", u"beta", u"gamma"}));
  // Subkeys come back sorted, while values keep the order in which they were set.
  EXPECT_EQ(values, (std::vector<String>{u"z", u"a"}));
  DWORD subkeys = 0, count = 0;
  RegQueryInfoKeyW(root, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &count, nullptr, nullptr,
                   nullptr, nullptr);
  EXPECT_EQ(subkeys, 3u);
  EXPECT_EQ(count, 2u);

  EXPECT_EQ(RegDeleteKeyW(root, u"beta"), kAccessDenied); // it has a subkey
  HKEY deep = nullptr;
  // The handle stays open across the deletion: queries through it then report the deleted key, and
  // it still has to be closed.
  ASSERT_EQ(RegOpenKeyExW(root, u"beta\\deep", 0, KEY_READ, &deep), kOk);
  EXPECT_EQ(RegDeleteKeyW(root, u"beta\\deep"), kOk);
  EXPECT_EQ(RegQueryValueExW(deep, u"x", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  RegCloseKey(deep);
  EXPECT_EQ(RegDeleteKeyW(root, u"beta"), kOk);
  EXPECT_EQ(RegDeleteValueW(root, u"Z"), kOk);
  EXPECT_EQ(RegDeleteValueW(root, u"z"), kNotFound);
  HKEY missing = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Tree\\beta", 0, KEY_READ, &missing), kNotFound);
  EXPECT_EQ(RegCloseKey(root), kOk);
  EXPECT_EQ(RegCloseKey(root), kInvalidHandle);
}

TEST_F(RegistryStore, CorruptFileIsReportedAndKept) {
  std::filesystem::create_directories(FFolder);
  const std::string garbage = "KXREG 1\nK Soft%ZZware\n";
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // next call reads them.
  std::ofstream(FFile, std::ios::binary) << garbage;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_BADDB);
  // Creating must fail too, since writing a new tree would overwrite data that might still be
  // repaired.
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_BADDB);
  EXPECT_EQ(FileText(), garbage);
  // Mended by hand, the file is read again.
  std::ofstream(FFile, std::ios::binary) << "KXREG 1\nK Software\n";
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), kOk);
  RegCloseKey(key);
}

} // namespace
