#include <gtest/gtest.h>

#include <cstdlib>

#include "TestFiles.h"
#include "platform/framework/Registry.h"

namespace {

class RegistryClass : public ::testing::Test {
protected:
  RegistryClass() { ::setenv("KX_REGISTRY_FILE", FFolder.Path("registry").c_str(), 1); }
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
  EXPECT_EQ(reg.ReadString(u"Missing"), u"");
  TStringList names;
  reg.GetValueNames(&names);
  EXPECT_EQ(names.GetCommaText(), u"Name,Count,Visible,Ratio,Price,Blob");
  reg.GetKeyNames(&names);
  EXPECT_EQ(names.GetCommaText(), u"Child");
  try {
    reg.ReadInteger(u"Name");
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
  reg.CloseKey();
  EXPECT_TRUE(reg.KeyExists(u"Layout\\Bars\\Bar1"));
  EXPECT_TRUE(reg.DeleteKey(u"\\Layout\\Bars"));
  EXPECT_FALSE(reg.KeyExists(u"Layout\\Bars"));
  EXPECT_TRUE(reg.KeyExists(u"Layout"));
  EXPECT_FALSE(reg.OpenKey(u"Layout\\Bars", false));
}

TEST_F(RegistryClass, CorruptRegistryRaises) {
  FFolder.Write("registry", "not a registry");
  TRegistry reg;
  try {
    reg.OpenKey(u"Software", true);
    FAIL();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"The configuration registry database is corrupt");
  }
  EXPECT_EQ(FFolder.Read("registry"), "not a registry");
}

} // namespace
