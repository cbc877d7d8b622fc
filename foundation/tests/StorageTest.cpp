/*
 * Tests the storage engine with no file, registry or stream behind it. TkxStorage walks an
 * object's properties and children and calls a writer or reader; here a writer that logs its calls
 * as lines and a reader that answers from a map take those places. The store tests compare the
 * log, and the restore tests fill the map and look at the object afterwards. A third helper class
 * gives its own name and properties through IkxStorableObject, to check when the engine uses those
 * and not the published ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "StorageTestClasses.h"
#include "foundation/kxStorage.h"
#include "platform/rtl/Rtl.h"

namespace {

// The type in front lets a log line tell Integer:5 from UnicodeString:5, which the bare value
// would hide.
String text_of(const Variant& AValue) { return VarTypeAsText(AValue.VarType()) + u":" + VarToStr(AValue); }

// Writes every call down as one line.
class TRecordingWriter : public TkxCustomWriter {
  KX_CLASS(TRecordingWriter, TkxCustomWriter)
  TRecordingWriter() : TkxCustomWriter(u"", true) {}
  // The two walk marks show that a walk is opened and closed once, around the nested objects as
  // well.
  void BeginWriting() override { Log.push_back(u"<walk>"); }
  void EndWriting() override { Log.push_back(u"</walk>"); }
  void BeginWriteObject(const String& AFullName, const String& AClassName) override {
    Log.push_back(u"begin " + AFullName + u": " + AClassName);
  }
  void EndWriteObject(const String& AFullName, const String&) override { Log.push_back(u"end " + AFullName); }
  void WriteProperty(const String& AFullName, const String&, const String& AName,
                     const Variant& AValue) override {
    // The full name carries the path, as in root/Font.Size. The class name is left out because the
    // object's begin line already has it.
    Log.push_back(AFullName + u"." + AName + u"=" + text_of(AValue));
  }
  std::vector<String> Log;
};

// Answers from a table of objects by full name.
class TTableReader : public TkxCustomReader {
  KX_CLASS(TTableReader, TkxCustomReader)
  struct TStored {
    // A vector and not a map, so that names reach the engine in the order a test lists them. The
    // test with the unknown enumeration text depends on that order.
    std::vector<std::pair<String, Variant>> Properties;
    std::vector<std::pair<String, String>> Children; // name, class
  };
  TTableReader() : TkxCustomReader(u"") {}
  // Counted and not just flagged, so that a reader closed twice would show.
  void EndReading() override { ++EndCount; }
  void ReadProperties(const String& AFullName, const String&, TStrings* AProperties) override {
    // Indexing the map adds an empty entry for an unknown object, which then has no properties and
    // no children. A test needs to list only the objects it cares about.
    for (auto& [name, value] : Objects[AFullName].Properties) AProperties->Add(name);
  }
  Variant ReadProperty(const String& AFullName, const String&, const String& AName) override {
    for (auto& [name, value] : Objects[AFullName].Properties)
      if (name == AName) return value;
    return Null();
  }
  void ReadChildren(const String& AFullName, const String&, TStrings* AClasses, TStrings* ANames) override {
    // The pairs hold the name first, while the parameters give the class list first. Entries at
    // the same index belong together, so both lists are filled in one step.
    for (auto& [name, class_name] : Objects[AFullName].Children) {
      ANames->Add(name);
      AClasses->Add(class_name);
    }
  }
  std::map<String, TStored> Objects;
  int EndCount = 0;
};

// Decides itself what is stored, beside published properties it also has.
class TSelfStoring : public TTestPlain, public IkxStorableObject {
  KX_CLASS(TSelfStoring, TTestPlain)
  void GetObjectName(String& AName) override { AName = u"self"; }
  // Returning false means that the object lists nothing, and the list is then left untouched.
  bool GetProperties(TStrings* AProperties) override {
    if (!ListProperties) return false;
    AProperties->Add(u"Answer");
    AProperties->Add(u"Flag");
    return true;
  }
  // An unknown name leaves AValue as it came in. Flag is handed over as a boolean and reaches the
  // writer as the text True.
  void GetPropertyValue(const String& AName, Variant& AValue) override {
    if (AName == u"Answer") AValue = Answer;
    if (AName == u"Flag") AValue = true;
  }
  void SetPropertyValue(const String& AName, const Variant& AValue) override {
    if (AName == u"Answer") Answer = AValue.AsInteger();
  }
  bool ListProperties = true;
  int Answer = 42;
};

// The empty bodies publish nothing of their own. TSelfStoring still has what TTestPlain publishes,
// Count among it, which the interface-only test relies on.
KX_CLASS_INFO(TRecordingWriter) {}
KX_CLASS_INFO(TTableReader) {}
KX_CLASS_INFO(TSelfStoring) {}

class StorageEngine : public ::testing::Test {
protected:
  // Both nodes are created with FOwner as their owner, which is also where the restore test looks
  // up pal by name. FPal serves as the target of Buddy.
  StorageEngine() {
    FNode = NewObject<TTestNode>(&FOwner);
    FNode->SetName(u"root");
    FPal = NewObject<TTestNode>(&FOwner);
    FPal->SetName(u"pal");
  }
  TComponent FOwner{nullptr};
  TTestNode* FNode;
  TTestNode* FPal;
};

TEST_F(StorageEngine, StoresPublishedPropertiesByKindThenChildrenUnderTheirPath) {
  FNode->Count = 5;
  FNode->Ratio = 0.5;
  FNode->Title = u"T";
  FNode->Shape = tsSquare;
  FNode->Shapes = {tsCircle, tsTriangle};
  FNode->Enabled = true;
  FNode->Big = std::int64_t(1) << 40;
  FNode->Data = Variant(7);
  FNode->Buddy = FPal;
  FNode->Font->Size = 11;
  static_cast<TTestColumn*>(FNode->Columns->Add())->Caption = u"c0";
  TkxStorage storage(u"");
  // Has the component reference Buddy written as its name, pal.
  storage.SetSaveComponentPropertiesByName(true);
  storage.SetModes({smSavePublishedClassProperties});
  std::vector<String> tested;
  // Refuses components, so Buddy is not walked as a child object, while Font and Columns are not
  // components and pass. The names collected in tested show that the engine asks once for each of
  // the three, in the order of the properties.
  storage.SetOnTestClassProperty([&](const String& AName, TObject* AObject) {
    tested.push_back(AName);
    return dynamic_cast<TComponent*>(AObject) == nullptr;
  });
  TRecordingWriter writer;
  storage.StoreWithExistingWriter(FNode, &writer);
  // Plain properties come first, and unchanged ones such as Tag are written too. Numbers keep
  // their type, so 1 << 40 appears as Int64:1099511627776, while enumeration, set and boolean
  // become text. Only then do the child objects follow, with a slash between levels and the index
  // as the name of a collection item.
  const std::vector<String> expected = {
      u"<walk>",
      u"begin root: TTestNode",
      u"root.Name=UnicodeString:root",
      u"root.Tag=Int64:0",
      u"root.Count=Integer:5",
      u"root.Ratio=Double:0.5",
      u"root.Title=UnicodeString:T",
      u"root.Shape=UnicodeString:tsSquare",
      u"root.Shapes=UnicodeString:[tsCircle,tsTriangle]",
      u"root.Enabled=UnicodeString:True",
      u"root.Big=Int64:1099511627776",
      u"root.Data=Integer:7",
      u"root.Buddy=UnicodeString:pal", // by name; the class properties Font and Columns give nothing
      u"begin root/Font: TTestFont",
      u"root/Font.Size=Integer:11",
      u"root/Font.Name=UnicodeString:Sans",
      u"end root/Font",
      u"begin root/Columns: TCollection",
      u"begin root/Columns/0: TTestColumn",
      u"root/Columns/0.Caption=UnicodeString:c0",
      u"root/Columns/0.Width=Integer:64",
      u"end root/Columns/0",
      u"end root/Columns",
      u"end root",
      u"</walk>",
  };
  EXPECT_EQ(writer.Log, expected);
  EXPECT_EQ(tested, (std::vector<String>{u"Buddy", u"Font", u"Columns"}));
}

TEST_F(StorageEngine, NamesComeFromTheCallerTheInterfaceTheComponentOrDefault) {
  TTestPlain plain;
  TSelfStoring self;
  struct Case {
    TObject* Object;
    const char16_t* Prefix;
    const char16_t* Begun;
  };
  // A prefix is joined to the name with a dot, so pre and root give pre.root. An object that is no
  // component and has no interface gets the name Object.
  const Case cases[] = {
      {FNode, u"", u"begin root: TTestNode"},
      {FNode, u"pre", u"begin pre.root: TTestNode"},
      {&plain, u"", u"begin Object: TTestPlain"},
      {&self, u"", u"begin self: TSelfStoring"},
  };
  for (const Case& c : cases) {
    TkxStorage storage(u"");
    storage.SetNamePrefix(c.Prefix);
    TRecordingWriter writer;
    storage.StoreWithExistingWriter(c.Object, &writer);
    ASSERT_GE(writer.Log.size(), 2u);
    // Entry 0 is the mark that opens the walk, so the begin line of the object is entry 1.
    EXPECT_EQ(writer.Log[1], c.Begun);
  }
}

TEST_F(StorageEngine, InterfaceOnlyStoresWhatTheObjectListsAndNothingWhenItListsNothing) {
  TSelfStoring self;
  self.Count = 9; // published, but the object decides
  TkxStorage storage(u"");
  storage.SetOnGetUseInterfaceOnly([] { return true; });
  TRecordingWriter writer;
  storage.StoreWithExistingWriter(&self, &writer);
  EXPECT_EQ(writer.Log,
            (std::vector<String>{u"<walk>", u"begin self: TSelfStoring", u"self.Answer=Integer:42",
                                 u"self.Flag=UnicodeString:True", u"end self", u"</walk>"}));
  // When the object lists nothing, the engine must not fall back on the published properties: only
  // the begin and end lines remain.
  self.ListProperties = false;
  writer.Log.clear();
  storage.StoreWithExistingWriter(&self, &writer);
  EXPECT_EQ(writer.Log,
            (std::vector<String>{u"<walk>", u"begin self: TSelfStoring", u"end self", u"</walk>"}));
}

TEST_F(StorageEngine, ChildStoragesTakeTheModesFieldNotTheParentsModesEvent) {
  FNode->Columns->Add();
  TkxStorage storage(u"");
  // The modes from the event hold for the top object, so Columns is reached. Columns is then
  // stored with the modes field, which is not set here, and so item 0 is left out. The first test
  // uses SetModes instead, and there the item is written.
  storage.SetOnGetStorageModes([] { return TkxStorageModes{smSavePublishedClassProperties}; });
  TRecordingWriter writer;
  storage.StoreWithExistingWriter(FNode, &writer);
  auto has = [&](const String& ALine) {
    return std::find(writer.Log.begin(), writer.Log.end(), ALine) != writer.Log.end();
  };
  EXPECT_TRUE(has(u"begin root/Columns: TCollection"));
  EXPECT_FALSE(has(u"begin root/Columns/0: TTestColumn"));
}

TEST_F(StorageEngine, RestoresByKindIgnoringNullsAndPropertiesThatNoLongerExist) {
  TTableReader reader;
  // Some values have another type than their property on purpose: text for Ratio and Big, a number
  // for Title. The last three entries must change nothing: Gone is not a property, Tag holds Null,
  // and one name is empty.
  reader.Objects[u"root"].Properties = {
      {u"Count", Variant(12)},
      {u"Ratio", Variant(String(u"2.25"))},
      {u"Title", Variant(44100)},
      {u"Shape", Variant(u"tsTriangle")},
      {u"Shapes", Variant(u"[tsSquare]")},
      {u"Enabled", Variant(u"True")},
      {u"Big", Variant(String(u"-5000000000"))},
      {u"Data", Variant(2.5)},
      {u"Buddy", Variant(u"pal")},
      {u"Gone", Variant(1)},
      {u"Tag", Null()},
      {u"", Variant(1)},
  };
  // Set to something other than 0, so that a Null written into Tag would show.
  FNode->SetTag(77);
  TkxStorage storage(u"");
  storage.SetSaveComponentPropertiesByName(true);
  // Turns the stored name pal back into the component for Buddy.
  storage.SetOnGetComponentByName([&](const String& AName) { return FOwner.FindComponent(AName); });
  storage.RestoreWithExistingReader(FNode, &reader);
  EXPECT_EQ(FNode->Count, 12);
  EXPECT_EQ(FNode->Ratio, 2.25);
  EXPECT_EQ(FNode->Title, u"44100");
  EXPECT_EQ(FNode->Shape, tsTriangle);
  EXPECT_EQ(FNode->Shapes, TTestShapes{tsSquare});
  EXPECT_TRUE(FNode->Enabled);
  EXPECT_EQ(FNode->Big, -5000000000LL);
  EXPECT_EQ(FNode->Data.VarType(), varDouble);
  EXPECT_EQ(FNode->Buddy, FPal);
  EXPECT_EQ(FNode->GetTag(), 77);
  EXPECT_EQ(reader.EndCount, 1);
}

TEST_F(StorageEngine, AnUnknownEnumerationTextEndsTheRestoreAfterClosingTheReader) {
  TTableReader reader;
  // Shape comes first and fails, so Title is never reached and must stay empty.
  reader.Objects[u"root"].Properties = {{u"Shape", Variant(u"tsHexagon")}, {u"Title", Variant(u"late")}};
  TkxStorage storage(u"");
  try {
    storage.RestoreWithExistingReader(FNode, &reader);
    FAIL() << "no error";
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid property element: tsHexagon");
  }
  EXPECT_EQ(FNode->Title, u"");
  // The reader is closed once even though an exception ended the restore.
  EXPECT_EQ(reader.EndCount, 1);
}

TEST_F(StorageEngine, ChildrenAreMatchedWithoutCaseCreatedAndDeletedAsTheModesSay) {
  for (int i = 0; i < 3; ++i)
    static_cast<TTestColumn*>(FNode->Columns->Add())->Caption = u"old" + IntToStr(i);
  TTableReader reader;
  reader.Objects[u"root"].Children = {{u"FONT", u"TTestFont"}, {u"Columns", u"TCollection"}};
  // The map is case sensitive and has only the stored spelling. Size reaches Font only if the
  // child is matched without case and then read under the name FONT.
  reader.Objects[u"root/FONT"].Properties = {{u"Size", Variant(20)}};
  struct Case {
    TkxStorageModes Modes;
    int StoredItems;
    int ExpectedCount;
  };
  // Each case starts from three items. Five stored items leave 3 without creating and give 5 with
  // it, as the missing two are added. One stored item with deleting leaves 1, as the other two are
  // dropped.
  const Case cases[] = {
      {{smSavePublishedClassProperties}, 5, 3},
      {{smSavePublishedClassProperties, smChildrenCreating}, 5, 5},
      {{smSavePublishedClassProperties, smChildrenDeleting}, 1, 1},
  };
  for (const Case& c : cases) {
    FNode->Columns->Clear();
    for (int i = 0; i < 3; ++i) FNode->Columns->Add();
    // Only the list of children is emptied. Properties of items from an earlier case stay in the
    // map, but an item that is not listed is not restored from them.
    reader.Objects[u"root/Columns"].Children.clear();
    for (int i = 0; i < c.StoredItems; ++i) {
      String name = IntToStr(i);
      reader.Objects[u"root/Columns"].Children.push_back({name, u"TTestColumn"});
      reader.Objects[u"root/Columns/" + name].Properties = {{u"Caption", Variant(u"new" + name)}};
    }
    TkxStorage storage(u"");
    storage.SetModes(c.Modes);
    storage.RestoreWithExistingReader(FNode, &reader);
    EXPECT_EQ(FNode->Font->Size, 20);
    // Must hold before the loop, which fetches items by index. The loop then shows that each item
    // left has its stored caption, whether it was there before or was created.
    ASSERT_EQ(FNode->Columns->GetCount(), c.ExpectedCount);
    for (int i = 0; i < c.ExpectedCount; ++i)
      EXPECT_EQ(static_cast<TTestColumn*>(FNode->Columns->GetItem(i))->Caption, u"new" + IntToStr(i));
  }
}

} // namespace
