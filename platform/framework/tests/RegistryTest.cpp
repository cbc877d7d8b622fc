/*
 * Checks the registry classes against a file in a temporary folder, to which an environment
 * variable points them. The values are written, the cache is dropped and the keys are opened
 * again, so what is read back has to come from the file. The remaining tests cover deleting a tree
 * of keys, a corrupt file, and the ini-style class, which maps sections to keys below a base path
 * and is checked through a plain registry object on the same store.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestFiles.h"
#include "platform/framework/Registry.h"
#include "platform/framework/Streams.h"

namespace {

class RegistryClass : public ::testing::Test {
protected:
  // Members are built before the constructor body runs, so the folder already exists when its path
  // is taken.
  RegistryClass() { ::setenv("KX_REGISTRY_FILE", FFolder.Path("registry").c_str(), 1); }
  // The body runs before FFolder is destroyed, so the variable and the cached data are gone before
  // the folder is. The next test then starts from its own file.
  ~RegistryClass() override {
    ::unsetenv("KX_REGISTRY_FILE");
    kx::detail::registry_forget_cache();
  }
  TTempFolder FFolder;
};

TEST_F(RegistryClass, ValuesOfEveryKindSurviveAReopen) {
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(u"\\Software\\Vendor\\Bars", true));
    // The leading backslash means "from the root" and is not part of the reported path.
    EXPECT_EQ(reg.GetCurrentPath(), u"Software\\Vendor\\Bars");
    reg.WriteString(u"Name", u"Main \u00e9");
    reg.WriteInteger(u"Count", -5);
    reg.WriteBool(u"Visible", true);
    reg.WriteFloat(u"Ratio", 0.75);
    reg.WriteCurrency(u"Price", Currency::FromRaw(123456));
    const std::uint8_t blob[] = {9, 8, 7};
    reg.WriteBinaryData(u"Blob", blob, 3);
    ASSERT_TRUE(reg.OpenKey(u"Child", true)); // relative to the current key
    EXPECT_EQ(reg.GetCurrentPath(), u"Software\\Vendor\\Bars\\Child");
  }
  // The writing object has gone out of scope by now. Without dropping the cache, the checks below
  // could pass on data still in memory.
  kx::detail::registry_forget_cache();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"Software\\Vendor\\Bars"));
  EXPECT_EQ(reg.ReadString(u"Name"), u"Main \u00e9");
  EXPECT_EQ(reg.ReadInteger(u"Count"), -5);
  EXPECT_TRUE(reg.ReadBool(u"Visible"));
  EXPECT_EQ(reg.ReadFloat(u"Ratio"), 0.75);
  EXPECT_EQ(reg.ReadCurrency(u"Price").Raw(), 123456);
  std::uint8_t blob[3] = {};
  EXPECT_EQ(reg.ReadBinaryData(u"Blob", blob, 3), 3);
  EXPECT_EQ(blob[2], 7);
  EXPECT_EQ(reg.GetDataType(u"Count"), rdInteger);
  // A missing string reads as empty, while a missing integer further down raises.
  EXPECT_EQ(reg.ReadString(u"Missing"), u"");
  TStringList names;
  reg.GetValueNames(&names);
  // Values are listed in the order they were written, without the sub-key. The next call replaces
  // the list's contents.
  EXPECT_EQ(names.GetCommaText(), u"Name,Count,Visible,Ratio,Price,Blob");
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.GetCommaText(), u"Child");
  try {
    reg.ReadInteger(u"Name");
    // Leaves the test as failed when the read above did not raise.
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'Name'");
  }
  EXPECT_THROW(reg.ReadInteger(u"Missing"), ERegistryException);
  EXPECT_THROW(reg.WriteInteger(u"Count", 1), ERegistryException); // opened read-only
}

TEST_F(RegistryClass, DeleteKeyRemovesTheWholeTree) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(u"\\Layout\\Bars\\Bar1\\Items", true));
  reg.WriteInteger(u"n", 1);
  // With no key open, the relative paths below start at the root.
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists(u"Layout\\Bars\\Bar1"));
  EXPECT_TRUE(reg.DeleteKey(u"\\Layout\\Bars"));
  EXPECT_FALSE(reg.KeyExists(u"Layout\\Bars"));
  EXPECT_TRUE(reg.KeyExists(u"Layout"));
  // Opening without permission to create reports false and leaves the key absent.
  EXPECT_FALSE(reg.OpenKey(u"Layout\\Bars", false));
}

TEST_F(RegistryClass, CorruptRegistryRaises) {
  // Written before the first registry call, so this text is what gets loaded.
  FFolder.Write("registry", "not a registry");
  TRegistry reg;
  try {
    reg.OpenKey(u"Software", true);
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"The configuration registry database is corrupt");
  }
  // Even a call that may create keys must leave an unreadable file as it was and not replace it
  // with an empty registry.
  EXPECT_EQ(FFolder.Read("registry"), "not a registry");
}

TEST_F(RegistryClass, IniFileKeepsEachValueInItsRegistryType) {
  TRegistryIniFile ini(u"Software\\Vendor");
  ini.WriteInteger(u"Bars", u"Count", -3);
  ini.WriteBool(u"Bars", u"Shown", true);
  ini.WriteString(u"Bars", u"Caption", u"Main");
  TBytesStream bytes({0x05, 0xAB});
  ini.WriteBinaryStream(u"Bars\\Link0", u"Define", &bytes);
  ini.WriteString(u"\\Elsewhere", u"Name", u"7"); // from the root

  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"Software\\Vendor\\Bars"));
  EXPECT_EQ(reg.GetDataType(u"Count"), rdInteger);
  // Unlike an integer, a boolean is stored as text, "1" for true.
  EXPECT_EQ(reg.GetDataType(u"Shown"), rdString);
  EXPECT_EQ(reg.ReadString(u"Shown"), u"1");
  EXPECT_EQ(reg.GetDataType(u"Caption"), rdString);
  ASSERT_TRUE(reg.OpenKeyReadOnly(u"\\Software\\Vendor\\Bars\\Link0"));
  EXPECT_EQ(reg.GetDataType(u"Define"), rdBinary);
  EXPECT_TRUE(reg.KeyExists(u"\\Elsewhere"));

  EXPECT_EQ(ini.ReadInteger(u"Bars", u"Count", 0), -3);
  EXPECT_TRUE(ini.ReadBool(u"Bars", u"Shown", false));
  // The integer is converted on reading, so asking for text gives "-3" and not the default.
  EXPECT_EQ(ini.ReadString(u"Bars", u"Count", u""), u"-3");
  EXPECT_EQ(ini.ReadInteger(u"\\Elsewhere", u"Name", 0), 7) << "a number kept as text";
  EXPECT_EQ(ini.ReadInteger(u"Bars\\Link0", u"Define", 9), 9) << "binary is no number";
  EXPECT_EQ(ini.ReadString(u"Missing", u"Caption", u"none"), u"none");
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Vendor\\Missing")) << "reading creates nothing";
  TMemoryStream read;
  EXPECT_EQ(ini.ReadBinaryStream(u"Bars\\Link0", u"Define", &read), 2);
  EXPECT_EQ(static_cast<const std::uint8_t*>(read.GetMemory())[1], 0xAB);
  // A text value is not handed out as binary: nothing is read and the count is 0.
  EXPECT_EQ(ini.ReadBinaryStream(u"Bars", u"Caption", &read), 0);

  TStringList names;
  ini.ReadSection(u"Bars", &names);
  EXPECT_EQ(names.GetCommaText(), u"Count,Shown,Caption");
  ini.ReadSections(&names);
  // Only keys directly below the base path count as sections. Link0 lies one level deeper and
  // Elsewhere hangs from the root.
  EXPECT_EQ(names.GetCommaText(), u"Bars");
  EXPECT_TRUE(ini.SectionExists(u"Bars"));
  EXPECT_TRUE(ini.ValueExists(u"Bars", u"Shown"));
  // Here DeleteKey removes one value of a section, whereas on TRegistry it removes a whole key.
  ini.DeleteKey(u"Bars", u"Shown");
  EXPECT_FALSE(ini.ValueExists(u"Bars", u"Shown"));

  ini.EraseSection(u"Bars"); // with its sub-keys
  EXPECT_FALSE(ini.SectionExists(u"Bars"));
  EXPECT_FALSE(reg.KeyExists(u"\\Software\\Vendor\\Bars\\Link0"));
  // Erasing stops at the section, so the base path stays.
  EXPECT_TRUE(reg.KeyExists(u"\\Software\\Vendor"));
}

} // namespace
