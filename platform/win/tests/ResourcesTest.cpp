/*
 * Checks that resources linked into the program are found by type and name, and that their bytes
 * have the platform's binary layout. The tests read raw data through bytes_of and pick fields out
 * by offset, following ids from a group resource to its images. String tables and enumeration are
 * checked through their own calls.
 */
#include <cstring>
#include <string>

#include "platform/win/tests/WinTestSupport.h"

namespace {

// Copies by SizeofResource rather than up to a null, so binary data with zero bytes comes back
// whole. A failed lookup gives a marker text, which makes a failed comparison readable.
std::string bytes_of(LPCWSTR AName, LPCWSTR AType) {
  HRSRC found = FindResourceW(nullptr, AName, AType);
  if (!found) return "<missing>";
  HGLOBAL data = LoadResource(nullptr, found);
  auto* bytes = static_cast<const char*>(LockResource(data));
  return std::string(bytes, SizeofResource(nullptr, found));
}

} // namespace

TEST(Resources, AreFoundByTypeAndNameOrNumber) {
  EXPECT_EQ(bytes_of(MAKEINTRESOURCEW(100), RT_RCDATA), "hello resources\n");
  EXPECT_EQ(bytes_of(u"#100", RT_RCDATA), "hello resources\n");
  EXPECT_EQ(bytes_of(u"logo", RT_RCDATA), "inline bytes");
  EXPECT_EQ(bytes_of(u"BLACK", u"qxSkins"), "hello resources\n");
  EXPECT_EQ(bytes_of(MAKEINTRESOURCEW(7), u"QXSKINS"), "seven");
  SetLastError(0);
  EXPECT_EQ(FindResourceW(nullptr, u"WHITE", u"QXSKINS"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResourceW(nullptr, u"BLACK", u"NOSUCHTYPE"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  // A null module means the program itself; the same name and type aren't found in another module.
  EXPECT_EQ(FindResourceW(GetModuleHandleW(u"user32.dll"), u"BLACK", u"QXSKINS"), nullptr);
}

TEST(Resources, BitmapsCursorsAndIconsAreKeptAsThePlatformKeepsThem) {
  std::string bitmap = bytes_of(u"KX_TESTBITMAP", RT_BITMAP);
  ASSERT_EQ(bitmap.size(), 40u + 16u); // no file header
  EXPECT_EQ(bitmap[0], 40);
  std::string group = bytes_of(u"kx_testcursor", RT_GROUP_CURSOR);
  // A group is a 6-byte header, with the count at offset 4, followed by 14-byte entries holding
  // the image's id at offset 12.
  ASSERT_EQ(group.size(), 6u + 14u);
  WORD count, id, hot_x, hot_y, height;
  std::memcpy(&count, group.data() + 4, 2);
  std::memcpy(&height, group.data() + 6 + 2, 2);
  std::memcpy(&id, group.data() + 6 + 12, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(height, 32); // cursor heights count the mask too
  std::string cursor = bytes_of(MAKEINTRESOURCEW(id), RT_CURSOR);
  // Cursor data starts with the hot spot as two 16-bit values, ahead of the bitmap header.
  std::memcpy(&hot_x, cursor.data(), 2);
  std::memcpy(&hot_y, cursor.data() + 2, 2);
  EXPECT_EQ(hot_x, 3);
  EXPECT_EQ(hot_y, 5);
  std::string icons = bytes_of(u"MAINICON", RT_GROUP_ICON);
  std::memcpy(&count, icons.data() + 4, 2);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < 2; ++i) {
    // Entry 1 starts at 6 + 14 = 20, so its size is at 28 and its id at 32. memcpy is used because
    // the fields needn't be aligned.
    std::memcpy(&id, icons.data() + 6 + 14 * i + 12, 2);
    DWORD size;
    std::memcpy(&size, icons.data() + 6 + 14 * i + 8, 4);
    EXPECT_EQ(bytes_of(MAKEINTRESOURCEW(id), RT_ICON).size(), size);
    EXPECT_EQ(static_cast<BYTE>(icons[6 + 14 * i]), i == 0 ? 16 : 32);
  }
}

TEST(Resources, StringsComeFromTablesOfSixteen) {
  WCHAR buffer[64];
  EXPECT_EQ(LoadStringW(nullptr, 2, buffer, 64), 3);
  EXPECT_EQ(String(buffer), u"two");
  EXPECT_EQ(LoadStringW(nullptr, 31, buffer, 64), 19);
  EXPECT_EQ(String(buffer), u"thirty-one \"quoted\"");
  EXPECT_EQ(LoadStringW(nullptr, 4096, buffer, 64), 9);
  EXPECT_EQ(String(buffer), u"\u00DCn\u00EFc\u00F6d\u00E9 \u20AC");
  EXPECT_EQ(LoadStringW(nullptr, 3, buffer, 64), 0); // an empty slot of an existing table
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(LoadStringW(nullptr, 5000, buffer, 64), 0);
  EXPECT_EQ(LoadStringW(nullptr, 17, buffer, 4), 3); // cut to the buffer
  EXPECT_EQ(String(buffer), u"sev");
  const WCHAR* direct = nullptr;
  // With a buffer size of 0 the call stores a pointer to the resource's own text, which has no
  // terminating null, so the returned length must be used.
  EXPECT_EQ(LoadStringW(nullptr, 17, reinterpret_cast<LPWSTR>(&direct), 0), 9);
  EXPECT_EQ(String(direct, 9), u"seventeen");
  // The tables are blocks: strings 1 and 2 share block 1, 17 and 31 block 2.
  EXPECT_TRUE(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_STRING));
  EXPECT_TRUE(FindResourceW(nullptr, MAKEINTRESOURCEW(2), RT_STRING));
  // Block n holds strings (n - 1) * 16 to n * 16 - 1, so block 3 would hold 32 to 47.
  EXPECT_FALSE(FindResourceW(nullptr, MAKEINTRESOURCEW(3), RT_STRING));
}

TEST(Resources, EnumerationListsNamesThenNumbers) {
  std::vector<String> names;
  auto collect = [](HMODULE, LPCWSTR, LPWSTR AName, LONG_PTR AParam) -> BOOL {
    auto* list = reinterpret_cast<std::vector<String>*>(AParam);
    // A numbered name is a small integer in the pointer and must not be read as text. Adding it to
    // '0' works for one digit only.
    list->push_back(IS_INTRESOURCE(AName)
                        ? u"#" +
                              String(1, static_cast<char16_t>(u'0' + reinterpret_cast<std::uintptr_t>(AName)))
                        : String(AName));
    return TRUE;
  };
  EXPECT_TRUE(EnumResourceNamesW(nullptr, u"QXSKINS", collect, reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names, (std::vector<String>{u"BLACK", u"#7"}));
  int calls = 0;
  // A callback that stops the walk makes the whole call answer FALSE, though nothing failed.
  EXPECT_FALSE(EnumResourceNamesW(
      nullptr, RT_RCDATA,
      [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR AParam) -> BOOL {
        ++*reinterpret_cast<int*>(AParam);
        return FALSE; // stops the walk
      },
      reinterpret_cast<LONG_PTR>(&calls)));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumResourceNamesW(nullptr, u"NOSUCHTYPE", collect, 0));
}
