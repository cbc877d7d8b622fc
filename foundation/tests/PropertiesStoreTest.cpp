/*
 * Tests TkxPropertiesStore in two settings: on a form like the settings window, where creation
 * restores and Free stores, and on loose components, where the tests call StoreTo and RestoreFrom
 * themselves. TSettingsForm builds one control and one store item for each row of kKept, and
 * value_text and set_value turn the controls' values into text and back, so expectations are plain
 * strings. OnCreateExtra and atomic_write_before_rename are shared by the whole program; they are
 * set for one step and must be cleared afterwards, or they would act on later tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "StorageTestClasses.h"
#include "foundation/kxPropertiesStore.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Rtl.h"

namespace test_forms {

// Builds like the framework's forms (controls made in the constructor, Loaded for every
// component, then the create event, whose errors the application shows while creation goes
// on) and is known as a form by the name of the framework's form class.
class TCustomForm : public TComponent {
  KX_CLASS(TCustomForm, TComponent)
  using TComponent::TComponent;
  // Runs once the constructor is done, so the children made there take part. They are copied to a
  // vector first, because a Loaded that adds or removes a component would shift the indexes of
  // GetComponent during the loop. A store among them is loaded before the create event, in time to
  // restore ahead of the handler.
  void AfterConstruction() override {
    TComponent::AfterConstruction();
    std::vector<TComponent*> components;
    for (int i = 0; i < GetComponentCount(); ++i) components.push_back(GetComponent(i));
    for (TComponent* component : components) component->Loaded();
    Loaded();
    // An error from the create event ends up in CreateError instead of leaving the creation of the
    // form, so a test can look at both the message and the values.
    try {
      InvokeEvent(FOnCreate, this);
    } catch (const Exception& e) {
      CreateError = e.Message();
    }
  }
  void BeforeDestruction() override {
    // The destroy event runs before the base call, while the controls still exist and hold the
    // values to be stored.
    Destroying();
    InvokeEvent(FOnDestroy, this);
    TComponent::BeforeDestruction();
  }
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
  String CreateError;
};

// Each event is published with its field as both getter and setter, so code that knows only the
// property name can read the handler and put another in its place.
KX_CLASS_INFO(TCustomForm) {
  C.Property(u"OnCreate", &TCustomForm::FOnCreate, &TCustomForm::FOnCreate);
  C.Property(u"OnDestroy", &TCustomForm::FOnDestroy, &TCustomForm::FOnDestroy);
}

} // namespace test_forms

namespace {

using test_forms::TCustomForm;

// The published properties of the settings window's editors and knobs.
class TTestCheckBox : public TComponent {
  KX_CLASS(TTestCheckBox, TComponent)
  using TComponent::TComponent;
  bool Checked = false;
};
class TTestTextEdit : public TComponent {
  KX_CLASS(TTestTextEdit, TComponent)
  using TComponent::TComponent;
  String Text;
};
class TTestSpinEdit : public TComponent {
  KX_CLASS(TTestSpinEdit, TComponent)
  using TComponent::TComponent;
  Variant Value = Variant(0);
};
class TTestGauge : public TComponent {
  KX_CLASS(TTestGauge, TComponent)
  using TComponent::TComponent;
  float Position = 0;
};

// Here and in the three classes below the field itself is getter and setter, so restoring a value
// changes the field and nothing else.
KX_CLASS_INFO(TTestCheckBox) { C.Property(u"Checked", &TTestCheckBox::Checked, &TTestCheckBox::Checked); }
KX_CLASS_INFO(TTestTextEdit) { C.Property(u"Text", &TTestTextEdit::Text, &TTestTextEdit::Text); }
KX_CLASS_INFO(TTestSpinEdit) { C.Property(u"Value", &TTestSpinEdit::Value, &TTestSpinEdit::Value); }
KX_CLASS_INFO(TTestGauge) { C.Property(u"Position", &TTestGauge::Position, &TTestGauge::Position); }

// FormValue is written as value_text returns it, such as False or -5, so a row can be passed to
// set_value and compared with value_text unchanged.
struct TKeptValue {
  const char16_t* Name;
  const char16_t* Property;
  const char16_t* FormValue;
};

// The 25 values the settings window keeps, in the store's order, with the form's values.
const TKeptValue kKept[] = {
    {u"activetext", u"Checked", u"False"},
    {u"audioencode", u"Text", u"libmp3lame"},
    {u"audiofreq", u"Text", u"44100"},
    {u"biterateaudio", u"Text", u"112"},
    {u"bitratevideo", u"Text", u"2500"},
    {u"boxposition", u"Value", u"80"},
    {u"boxsize", u"Value", u"80"},
    {u"buffersize", u"Value", u"6000"},
    {u"circvideo", u"Position", u"512"},
    {u"colorbox", u"Text", u"black"},
    {u"colortext", u"Text", u"white"},
    {u"fontsize", u"Text", u"38"},
    {u"keyy", u"Text", u""},
    {u"logo", u"Text", u"logo"},
    {u"logoactive", u"Checked", u"False"},
    {u"logox", u"Value", u"0"},
    {u"logoy", u"Value", u"0"},
    {u"opacity", u"Position", u"50"},
    {u"prestvideo", u"Text", u"veryfast"},
    {u"serverurl", u"Text", u""},
    {u"sourceurl", u"Text", u""},
    {u"textdraww", u"Text", u"textdraww"},
    {u"textpos", u"Value", u"-5"},
    {u"videoformat", u"Text", u"flv"},
    {u"videoresolution", u"Text", u"520x326"},
};

// The casts find the control's type, so the property name matters only when none fits: an unknown
// or null control gives "?Checked", for example, which fails a comparison with readable text.
String value_text(TComponent* AControl, const String& AProperty) {
  if (auto* check = dynamic_cast<TTestCheckBox*>(AControl)) return check->Checked ? u"True" : u"False";
  if (auto* edit = dynamic_cast<TTestTextEdit*>(AControl)) return edit->Text;
  if (auto* spin = dynamic_cast<TTestSpinEdit*>(AControl)) return VarToStr(spin->Value);
  if (auto* gauge = dynamic_cast<TTestGauge*>(AControl)) return FloatToStr(gauge->Position);
  return u"?" + AProperty;
}

// The four classes are siblings, so at most one branch applies, and a null or unknown control is
// left alone. For a check box every text other than "True" means false.
void set_value(TComponent* AControl, const String& AText) {
  if (auto* check = dynamic_cast<TTestCheckBox*>(AControl)) check->Checked = AText == u"True";
  if (auto* edit = dynamic_cast<TTestTextEdit*>(AControl)) edit->Text = AText;
  // The text becomes an integer variant, which is why the file shows Value=80 without the quotes
  // that Text values get.
  if (auto* spin = dynamic_cast<TTestSpinEdit*>(AControl)) spin->Value = Variant(StrToInt(AText));
  // Position is a float, but the tests use whole numbers such as 512 or 1008, which it holds
  // exactly, so value_text gives the same digits back.
  if (auto* gauge = dynamic_cast<TTestGauge*>(AControl))
    gauge->Position = static_cast<float>(StrToFloat(AText));
}

// Shaped like the settings window: its kept controls with their form values, a few controls
// that are not kept, and the property store on "config.ini".
class TSettingsForm : public TCustomForm {
  KX_CLASS(TSettingsForm, TCustomForm)
  TSettingsForm(TComponent* AOwner, const String& AConfigFile) : TCustomForm(AOwner) {
    for (const TKeptValue& kept : kKept) {
      String property = kept.Property;
      // Pointers to sibling classes have no common type for the conditional operator, so one
      // operand in each mixed pair is cast to TComponent*. A property other than the three tested
      // here, in kKept just Position, makes a gauge.
      TComponent* control = property == u"Checked" ? static_cast<TComponent*>(NewObject<TTestCheckBox>(this))
                            : property == u"Text"  ? NewObject<TTestTextEdit>(this)
                            : property == u"Value" ? static_cast<TComponent*>(NewObject<TTestSpinEdit>(this))
                                                   : NewObject<TTestGauge>(this);
      // The name must be set before the store's items are built, since they look the control up
      // with FindComponent.
      control->SetName(kept.Name);
      set_value(control, kept.FormValue);
    }
    streamname = NewObject<TTestTextEdit>(this);
    streamname->SetName(u"streamname");
    volume = NewObject<TTestGauge>(this);
    volume->SetName(u"volume");
    volume->Position = 150;
    kxPropertiesStore1 = NewObject<TkxPropertiesStore>(this);
    kxPropertiesStore1->SetName(u"kxPropertiesStore1");
    kxPropertiesStore1->SetStorageName(AConfigFile);
    // Items are added in the order of kKept, and the sections of the written file follow that
    // order.
    for (const TKeptValue& kept : kKept) {
      TkxPropertiesStoreComponent* item = kxPropertiesStore1->GetComponents()->Add();
      item->SetComponent(FindComponent(kept.Name));
      item->GetProperties()->Add(kept.Property);
    }
    // Assigned in the constructor, so it is in place before AfterConstruction loads the components
    // and raises the event.
    FOnCreate = TNotifyEvent(this, &TSettingsForm::FormCreate);
  }
  // The row in kKept supplies the property name. Controls that are not kept, such as volume, have
  // no row and give an empty string, so tests read those fields directly.
  String Value(const String& AName) {
    for (const TKeptValue& kept : kKept)
      if (kept.Name == AName) return value_text(FindComponent(AName), kept.Property);
    return {};
  }
  void SetValue(const String& AName, const String& AText) { set_value(FindComponent(AName), AText); }
  void FormCreate(TObject*) {
    CreateCalled = true;
    // The snapshot is taken before OnCreateExtra runs. With a hook that sets logo, SeenAtCreate
    // still holds the restored text while Value returns the hook's text.
    for (const TKeptValue& kept : kKept) SeenAtCreate[kept.Name] = Value(kept.Name);
    if (OnCreateExtra) OnCreateExtra(this);
  }

  TTestTextEdit* streamname;
  TTestGauge* volume;
  TkxPropertiesStore* kxPropertiesStore1;
  bool CreateCalled = false;
  std::map<String, String> SeenAtCreate;
  // Static because the create event runs inside NewObject, before a test has a form pointer on
  // which to set anything.
  inline static std::function<void(TSettingsForm*)> OnCreateExtra;
};

KX_CLASS_INFO(TSettingsForm) {}

const std::string kBOM = "\xEF\xBB\xBF";

// Builds one section as the store writes it. section("logox", "Value=0") gives the heading [logox:
// TkxPropertiesStoreComponent], a line with a lone equals sign, Value=0 and an empty line, each
// ended by CR LF.
std::string section(const std::string& AName, const std::string& AKeys) {
  return "[" + AName + ": TkxPropertiesStoreComponent]\r\n=\r\n" + AKeys + "\r\n\r\n";
}

class PropertiesStore : public ::testing::Test {
protected:
  PropertiesStore() : FConfig(FFolder.Name("config.ini")) {}
  // Cleared here rather than in the test, so the hook is gone even when a test ends early.
  ~PropertiesStore() override { TSettingsForm::OnCreateExtra = nullptr; }
  TSettingsForm* NewForm() { return NewObject<TSettingsForm>(nullptr, FConfig); }
  // Must stay above FConfig: members are initialised in the order of declaration, and FConfig's
  // initialiser calls FFolder.Name.
  TTestFolder FFolder;
  String FConfig;
};

// At namespace scope so that the hook, a lambda without captures, can count in it.
int g_files_written = 0;

// Byte for byte, and in one write of the whole file: not one per stored value.
TEST_F(PropertiesStore, TheSettingsWindowWritesConfigIniByteForByteAtOnce) {
  TSettingsForm* form = NewForm();
  EXPECT_TRUE(form->CreateCalled);
  form->SetValue(u"activetext", u"True");
  form->SetValue(u"logoactive", u"True");
  form->SetValue(u"serverurl", u"rtmp://127.0.0.1/live/");
  // Covers escaping: the backslash is doubled in the file and the tab becomes \t.
  form->SetValue(u"keyy", u"k\\ey\t1");
  form->SetValue(u"sourceurl", u"C:\\media\\in.ts");
  // The CR LF pair is written as a single \n escape, while the inner quotes go to the file as they
  // are.
  form->SetValue(u"textdraww", u"Live \"now\"\r\nline 2");
  form->SetValue(u"boxsize", u"120");
  form->SetValue(u"circvideo", u"1200");
  form->streamname->Text = u"not kept";
  // Reset after the form is built and changed, so just the writes made by Free are counted.
  g_files_written = 0;
  // Called before a finished file is renamed into place, so the count rises once per file. A store
  // that saved after each value would reach 25 instead of 1.
  kx::detail::atomic_write_before_rename = [](const std::string&) { ++g_files_written; };
  form->Free();
  kx::detail::atomic_write_before_rename = nullptr;
  EXPECT_EQ(g_files_written, 1);

  const std::string expected =
      kBOM + "[Main]\r\nVersion=2\r\n\r\n" + section("activetext", "Checked=\"True\"") +
      section("audioencode", "Text=\"libmp3lame\"") + section("audiofreq", "Text=\"44100\"") +
      section("biterateaudio", "Text=\"112\"") + section("bitratevideo", "Text=\"2500\"") +
      section("boxposition", "Value=80") + section("boxsize", "Value=120") +
      section("buffersize", "Value=6000") + section("circvideo", "Position=1200") +
      section("colorbox", "Text=\"black\"") + section("colortext", "Text=\"white\"") +
      section("fontsize", "Text=\"38\"") + section("keyy", "Text=\"k\\\\ey\\t1\"") +
      section("logo", "Text=\"logo\"") + section("logoactive", "Checked=\"True\"") +
      section("logox", "Value=0") + section("logoy", "Value=0") + section("opacity", "Position=50") +
      section("prestvideo", "Text=\"veryfast\"") + section("serverurl", "Text=\"rtmp://127.0.0.1/live/\"") +
      section("sourceurl", "Text=\"C:\\\\media\\\\in.ts\"") +
      section("textdraww", "Text=\"Live \"now\"\\nline 2\"") + section("textpos", "Value=-5") +
      section("videoformat", "Text=\"flv\"") + section("videoresolution", "Text=\"520x326\"");
  EXPECT_EQ(FFolder.Read("config.ini"), expected);
}

TEST_F(PropertiesStore, TheNextRunRestoresEveryValueBeforeTheCreateHandler) {
  std::map<String, String> stored;
  {
    TSettingsForm* form = NewForm();
    int n = 0;
    for (const TKeptValue& kept : kKept) {
      // Text and number values carry the row number, so a value restored into the wrong control
      // shows up: audioencode gets a text starting with v1, boxposition gets 1005 and circvideo
      // 1008. Check boxes get True because both start as False. The end of each text is a space, a
      // backslash, a tab, a line break and a quote, which must survive the round trip.
      String property = kept.Property;
      String value = property == u"Checked" ? String(u"True")
                     : property == u"Text"  ? u"v" + IntToStr(n) + u" \\\t\r\n\""
                                            : IntToStr(1000 + n);
      form->SetValue(kept.Name, value);
      stored[kept.Name] = value;
      ++n;
    }
    // Changed in the first run so that the 150 found in the second can only come from the
    // constructor.
    form->volume->Position = 10;
    form->Free();
  }
  // The handler's own value wins over the restored one.
  TSettingsForm::OnCreateExtra = [](TSettingsForm* AForm) { AForm->SetValue(u"logo", u"from handler"); };
  TSettingsForm* form = NewForm();
  EXPECT_TRUE(form->CreateCalled);
  EXPECT_EQ(form->SeenAtCreate, stored);
  EXPECT_EQ(form->Value(u"logo"), u"from handler");
  EXPECT_EQ(form->volume->Position, 150); // not kept: the form's value
  EXPECT_EQ(form->CreateError, u"");
  form->Free();
}

TEST_F(PropertiesStore, WithoutConfigIniTheFormValuesStand) {
  TSettingsForm* form = NewForm();
  for (const TKeptValue& kept : kKept) EXPECT_EQ(form->SeenAtCreate[kept.Name], kept.FormValue);
  // Freeing the form would store its values, so the store is switched off first.
  form->kxPropertiesStore1->SetActive(false);
  form->Free();
  EXPECT_EQ(FFolder.Read("config.ini"), ""); // inactive: nothing written
}

TEST_F(PropertiesStore, AStoreWithoutItemsLeavesTheFileUntouched) {
  // Version 1, bare line feeds and a comment line all differ from what the store writes, so a
  // rewrite would show in the comparison.
  const std::string previous = "[Main]\nVersion=1\n; hand-made\n";
  FFolder.Write("config.ini", previous);
  auto* form = NewObject<TCustomForm>(nullptr);
  auto* store = NewObject<TkxPropertiesStore>(form);
  store->SetStorageName(FConfig);
  // The store was added after the form had finished its creation, so loading it and raising the
  // create event are repeated by hand.
  store->Loaded();
  InvokeEvent(form->FOnCreate, form);
  form->Free();
  EXPECT_EQ(FFolder.Read("config.ini"), previous);
}

// Values that cannot be restored keep the form's value, every other value is restored, and one
// error names the file, the section and the property of each; the create handler is not run.
TEST_F(PropertiesStore, AValueThatCannotBeRestoredIsNamedAndTheOthersAreRestored) {
  // Checked and Position hold text that does not convert to their types; the two Text values are
  // good. The sections have no line with a lone equals sign, so restoring must work without it,
  // and controls without a section keep their form values.
  FFolder.Write("config.ini", "[Main]\r\nVersion=2\r\n"
                              "[activetext: TkxPropertiesStoreComponent]\r\nChecked=\"Maybe\"\r\n"
                              "[audioencode: TkxPropertiesStoreComponent]\r\nText=\"AC3\"\r\n"
                              "[circvideo: TkxPropertiesStoreComponent]\r\nPosition=zz\r\n"
                              "[keyy: TkxPropertiesStoreComponent]\r\nText=\"k1\"\r\n");
  TSettingsForm* form = NewForm();
  const String file = FConfig;
  EXPECT_EQ(form->CreateError,
            u"Cannot restore Checked of [activetext: TkxPropertiesStoreComponent] from \"" + file +
                u"\": Invalid property element: Maybe\r\n"
                u"Cannot restore Position of [circvideo: TkxPropertiesStoreComponent] from \"" +
                file + u"\": Could not convert variant of type (UnicodeString) into type (Double)");
  // The error is raised only after all items have been tried, which is why keyy, the last section,
  // is restored although the handler is skipped.
  EXPECT_FALSE(form->CreateCalled);
  EXPECT_EQ(form->Value(u"activetext"), u"False");
  EXPECT_EQ(form->Value(u"circvideo"), u"512");
  EXPECT_EQ(form->Value(u"audioencode"), u"AC3");
  EXPECT_EQ(form->Value(u"keyy"), u"k1");
  // Switched off so that Free does not replace the prepared file.
  form->kxPropertiesStore1->SetActive(false);
  form->Free();
}

TEST_F(PropertiesStore, AWriteErrorReachesTheCallerAndKeepsThePreviousFile) {
  TSettingsForm* form = NewForm();
  // Stores once without trouble, so there is a complete file that the failing write could damage.
  form->kxPropertiesStore1->StoreTo(true);
  const std::string previous = FFolder.Read("config.ini");
  form->SetValue(u"keyy", u"changed");
  // Throws where the new content has been written but not yet renamed over config.ini. The
  // exception must pass through StoreTo, and the old file must still be in place.
  kx::detail::atomic_write_before_rename = [](const std::string&) { throw EWriteError(u"disk full"); };
  EXPECT_THROW(form->kxPropertiesStore1->StoreTo(true), EWriteError);
  kx::detail::atomic_write_before_rename = nullptr;
  EXPECT_EQ(FFolder.Read("config.ini"), previous);
  // Without this, Free would store the changed value again.
  form->kxPropertiesStore1->SetActive(false);
  form->Free();
}

// --- items --------------------------------------------------------------------------------------

class PropertiesStoreItems : public ::testing::Test {
protected:
  // There is no form here, so no event stores or restores by itself. The three components belong
  // to FOwner, which frees them, and the raw pointers are only for access.
  PropertiesStoreItems() {
    FStore = NewObject<TkxPropertiesStore>(&FOwner);
    FStore->SetStorageName(FFolder.Name("items.ini"));
    FNode = NewObject<TTestNode>(&FOwner);
    FNode->SetName(u"node");
    FPal = NewObject<TTestNode>(&FOwner);
    FPal->SetName(u"pal");
  }
  // Accepts a null component as well. The paths keep their order, which decides the order of the
  // keys in the section.
  TkxPropertiesStoreComponent* AddItem(TComponent* AComponent,
                                       std::initializer_list<const char16_t*> APaths) {
    TkxPropertiesStoreComponent* item = FStore->GetComponents()->Add();
    item->SetComponent(AComponent);
    for (const char16_t* path : APaths) item->GetProperties()->Add(path);
    return item;
  }
  std::string Ini() { return FFolder.Read("items.ini"); }
  TTestFolder FFolder;
  // Declared after FFolder, so it is destroyed first and the store goes while the folder object
  // still exists.
  TComponent FOwner{nullptr};
  TkxPropertiesStore* FStore;
  TTestNode* FNode;
  TTestNode* FPal;
};

TEST_F(PropertiesStoreItems, PathsReachIntoPersistentsAndCollectionItems) {
  FNode->Font->Size = 17;
  for (const char16_t* caption : {u"a", u"b"})
    static_cast<TTestColumn*>(FNode->Columns->Add())->Caption = caption;
  FNode->Buddy = FPal;
  // A path to a single value becomes a key in the node's own section: Font.Size gives 17, and
  // Columns.1.Caption, counted from zero, gives the second caption, b. A path to a whole object,
  // Font or Columns.0, gets a section of its own with the object's published values, placed after
  // the node's. Missing.Size leads to no property and leaves no trace in the file.
  AddItem(FNode, {u"Font.Size", u"Columns.1.Caption", u"Buddy", u"Font", u"Columns.0", u"Missing.Size", u""});
  FStore->StoreTo();
  const std::string expected = kBOM + "[Main]\r\nVersion=2\r\n\r\n" +
                               "[node: TkxPropertiesStoreComponent]\r\n=\r\nFont.Size=17\r\n"
                               "Columns.1.Caption=\"b\"\r\nBuddy=\"pal\"\r\n\r\n"
                               "[node/Font: TTestFont]\r\n=\r\nSize=17\r\nName=\"Sans\"\r\n\r\n"
                               "[node/Columns.0: TTestColumn]\r\n=\r\nCaption=\"a\"\r\nWidth=64\r\n\r\n";
  EXPECT_EQ(Ini(), expected);

  // Each value checked below is changed first, so a match can only come from the file. Buddy has
  // to be found again by the stored name pal.
  FNode->Font->Size = 1;
  FNode->Font->Name = u"x";
  static_cast<TTestColumn*>(FNode->Columns->GetItem(0))->Caption = u"";
  static_cast<TTestColumn*>(FNode->Columns->GetItem(1))->Caption = u"";
  FNode->Buddy = nullptr;
  FStore->RestoreFrom();
  EXPECT_EQ(FNode->Font->Size, 17);
  EXPECT_EQ(FNode->Font->Name, u"Sans");
  EXPECT_EQ(static_cast<TTestColumn*>(FNode->Columns->GetItem(0))->Caption, u"a");
  EXPECT_EQ(static_cast<TTestColumn*>(FNode->Columns->GetItem(1))->Caption, u"b");
  EXPECT_EQ(FNode->Buddy, FPal);
}

TEST_F(PropertiesStoreItems, AComponentReferenceIsStoredByNameAndAnEmptyNameClearsIt) {
  AddItem(FNode, {u"Buddy"});
  FStore->StoreTo();
  EXPECT_NE(Ini().find("Buddy=\"\"\r\n"), std::string::npos);
  // Buddy was null when stored, so the restore has to undo this assignment rather than just leave
  // the field as it was.
  FNode->Buddy = FPal;
  FStore->RestoreFrom();
  EXPECT_EQ(FNode->Buddy, nullptr);
}

TEST_F(PropertiesStoreItems, ItemsWithoutANamedComponentAreStoredUnderComponentAndTheirIndex) {
  auto* unnamed = NewObject<TTestNode>(&FOwner);
  unnamed->Count = 4;
  // The first item has no component to read Count from, so its section Component0 has no values.
  // The second has a component without a name and becomes Component1, after its position in the
  // list.
  AddItem(nullptr, {u"Count"});
  AddItem(unnamed, {u"Count"});
  FStore->StoreTo();
  EXPECT_EQ(Ini(), kBOM + "[Main]\r\nVersion=2\r\n\r\n"
                          "[Component0: TkxPropertiesStoreComponent]\r\n=\r\n\r\n"
                          "[Component1: TkxPropertiesStoreComponent]\r\n=\r\nCount=4\r\n\r\n");
}

TEST_F(PropertiesStoreItems, TwoItemsForOneComponentShareItsSection) {
  FNode->Count = 2;
  FNode->Title = u"t";
  // The second item adds its key to the section that the first one opened, so the heading appears
  // once with Count before Title.
  AddItem(FNode, {u"Count"});
  AddItem(FNode, {u"Title"});
  FStore->StoreTo();
  EXPECT_EQ(Ini(), kBOM + "[Main]\r\nVersion=2\r\n\r\n"
                          "[node: TkxPropertiesStoreComponent]\r\n=\r\nCount=2\r\nTitle=\"t\"\r\n\r\n");
  FNode->Count = 0;
  FNode->Title = u"";
  FStore->RestoreFrom();
  EXPECT_EQ(FNode->Count, 2);
  EXPECT_EQ(FNode->Title, u"t");
}

TEST_F(PropertiesStoreItems, AFreedComponentTakesItsItemsWithIt) {
  AddItem(FNode, {u"Count"});
  AddItem(FPal, {u"Count"});
  AddItem(FNode, {u"Title"});
  // Removes the middle item, leaving the two for FNode. The count is asserted, since GetItem below
  // relies on it.
  FPal->Free();
  ASSERT_EQ(FStore->GetComponents()->GetCount(), 2);
  // The other item for the same component keeps the store listening when one is reassigned.
  FStore->GetComponents()->GetItem(0)->SetComponent(nullptr);
  // Now only the former third item refers to FNode and goes with it. The item set to null stays,
  // as no component ties it to a lifetime.
  FNode->Free();
  EXPECT_EQ(FStore->GetComponents()->GetCount(), 1);
  EXPECT_EQ(FStore->GetComponents()->GetItem(0)->GetComponent(), nullptr);
}

TEST_F(PropertiesStoreItems, RegistryAndStreamStoresRoundTrip) {
  TTestRegistry registry(FFolder);
  TMemoryStream stream;
  for (TkxStorageType type : {stRegistry, stStream}) {
    // The second pass would otherwise add its items to those of the first and store each component
    // twice.
    FStore->GetComponents()->Clear();
    FStore->SetStorageType(type);
    FStore->SetStorageName(u"Software\\Test\\Settings");
    FStore->SetStorageStream(&stream);
    FNode->Count = 7;
    // This is 35184372088832, too large for 32 bits, so a store that narrows the number would fail
    // the check.
    FNode->Big = std::int64_t(1) << 45;
    FNode->Font->Size = 30;
    AddItem(FNode, {u"Count", u"Big", u"Font"});
    FPal->Title = u"second \"item\"";
    AddItem(FPal, {u"Title"});
    FStore->StoreTo();
    FNode->Count = 0;
    FNode->Big = 0;
    FNode->Font->Size = 0;
    FPal->Title = u"";
    // Storing leaves the stream position behind the written data, and the restore reads from the
    // current position. In the registry pass this changes nothing.
    stream.SetPosition(0);
    FStore->RestoreFrom();
    EXPECT_EQ(FNode->Count, 7) << type;
    EXPECT_EQ(FNode->Big, std::int64_t(1) << 45) << type;
    EXPECT_EQ(FNode->Font->Size, 30) << type;
    EXPECT_EQ(FPal->Title, u"second \"item\"") << type;
  }
}

TEST_F(PropertiesStoreItems, StorageNameIsTheComponentsNameWhileUnset) {
  FStore->SetName(u"kxPropertiesStore1");
  // The fixture has set a storage name, so it is taken away before the component's own name can
  // show through.
  FStore->SetStorageName(u"");
  EXPECT_EQ(FStore->GetStorageName(), u"kxPropertiesStore1");
  TkxPropertiesStoreComponent* item = AddItem(FNode, {u"Count", u"Title"});
  TkxPropertiesStoreComponent* copy = FStore->GetComponents()->Add();
  // Assign carries over both the component and the property list, here into an item that had
  // neither.
  copy->Assign(item);
  EXPECT_EQ(copy->GetComponent(), FNode);
  EXPECT_EQ(copy->GetProperties()->GetCommaText(), u"Count,Title");
}

} // namespace
