#pragma once
// Objects for the storage tests: a tree with published properties of every stored kind, a fresh
// folder for the files a test writes, the registry file redirected there, and a property store
// that keeps chosen properties of a component.

#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "foundation/kxPropertiesStore.h"
#include "foundation/kxStorage.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Registry.h"

KX_ENUM(TTestShape, tsCircle, tsSquare, tsTriangle);
using TTestShapes = TSet<TTestShape>;

class TTestFont : public TPersistent {
  KX_CLASS(TTestFont, TPersistent)
  int Size = 8;
  String Name = u"Sans";
};

class TTestColumn : public TCollectionItem {
  KX_CLASS(TTestColumn, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  String Caption;
  int Width = 64;
};

class TTestNode : public TComponent {
  KX_CLASS(TTestNode, TComponent)
  explicit TTestNode(TComponent* AOwner);
  ~TTestNode() override;

  int Count = 0;
  double Ratio = 0;
  String Title;
  TTestShape Shape = tsCircle;
  TTestShapes Shapes;
  bool Enabled = false;
  std::int64_t Big = 0;
  Variant Data;
  TComponent* Buddy = nullptr;
  TNotifyEvent OnChange;
  TTestFont* Font;
  TCollection* Columns;

  void SetFont(TTestFont* AValue) { Font->Size = AValue->Size, Font->Name = AValue->Name; }
  void SetColumns(TCollection* AValue) { Columns->Assign(AValue); }
  void SetBuddy(TComponent* AValue) { Buddy = AValue; }
};

// Published properties that are only numbers and a string, for the simplest walks.
class TTestPlain : public TPersistent {
  KX_CLASS(TTestPlain, TPersistent)
  int Count = 0;
  String Title;
};

class TTestFolder {
public:
  TTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPath = std::filesystem::temp_directory_path() / "kx_foundation_tests" /
            (std::string(info->test_suite_name()) + "." + info->name() + "." + std::to_string(::getpid()));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TTestFolder() { std::filesystem::remove_all(FPath); }
  std::string Path(const std::string& AName) const { return (FPath / AName).string(); }
  String Name(const std::string& AName) const { return UTF8ToString(Path(AName)); }
  void Write(const std::string& AName, const std::string& ABytes) const {
    std::ofstream(Path(AName), std::ios::binary) << ABytes;
  }
  std::string Read(const std::string& AName) const {
    std::ifstream in(Path(AName), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::filesystem::path FPath;
};

// The registry of the test lives in its folder.
class TTestRegistry {
public:
  explicit TTestRegistry(const TTestFolder& AFolder) {
    ::setenv("KX_REGISTRY_FILE", AFolder.Path("registry").c_str(), 1);
    kx::detail::registry_forget_cache();
  }
  ~TTestRegistry() {
    ::unsetenv("KX_REGISTRY_FILE");
    kx::detail::registry_forget_cache();
  }
};

// A store named "store", owned by AOwner, that keeps AProperties of AComponent in the INI file AFile.
TkxPropertiesStore* NewKeepingStore(TComponent* AOwner, const String& AFile, TComponent* AComponent,
                                    std::initializer_list<const char16_t*> AProperties);
