// Items written with their form and read back: published values with their defaults, and what is
// stored only under its own rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemOptions.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "controls/kxStyles.h"
#include "controls/qxScreenTip.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Streams.h"
#include "platform/framework/TypInfo.h"

namespace {

// Writes a form with its bar items to a memory stream, reads it into a second form and compares
// the two. SetUp gives the form a named manager and a first category, NewItem adds named items
// owned by the form, ReadBack makes the copy, and Find fetches an item from it by name. The names
// are therefore the only tie between an item and its copy. ReadBack takes the state of the form at
// the moment of the call, so items have to be set up before it. The copy has no owner and each
// caller of ReadBack frees it.
class BarItemStreamTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // The reader makes components from the class names in the stream, so the manager's class has
    // to be known to it before the first read.
    RegisterClasses({TqxBarManager::StaticClass()});
    Form->SetName(u"StoredForm");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"BarManager1");
    // This gives the category index 0, the default of NewItem, something to refer to.
    Manager->GetCategories()->Add(u"File");
  }
  void TearDown() override {
    // The class registry is global, so the entry is taken out again to leave later tests as they
    // were.
    UnRegisterClasses({TqxBarManager::StaticClass()});
    BarsTest::TearDown();
  }
  // The form is the owner, so the item is written along with it. The name has to be unique on the
  // form, as it is what Find looks for later.
  template <class T> T* NewItem(const String& AName, int ACategory = 0) {
    auto* item = NewObject<T>(Form);
    item->SetName(AName);
    item->SetCategory(ACategory);
    return item;
  }
  std::string Written() {
    TMemoryStream stream;
    stream.WriteComponent(Form);
    // The length is passed because the stream is binary and may hold zero bytes. The copy is
    // needed as the memory goes with the local stream.
    return std::string(static_cast<const char*>(stream.GetMemory()),
                       static_cast<std::size_t>(stream.GetSize()));
  }
  TForm* ReadBack() {
    TMemoryStream stream;
    stream.WriteComponent(Form);
    // Writing leaves the position at the end, and reading from there would find nothing.
    stream.SetPosition(0);
    // Without an owner nothing else frees this form; that falls to the caller.
    auto* copy = NewObject<TForm>(nullptr);
    stream.ReadComponent(copy);
    return copy;
  }
  template <class T> static T* Find(TForm* AForm, const String& AName) {
    // The result is null both when the name is missing and when the component is of another class.
    return dynamic_cast<T*>(AForm->FindComponent(AName));
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemStreamTest, ItemsOfCategoriesComeBackWithTheirValues) {
  auto* button = NewItem<TqxBarButton>(u"Open");
  button->SetCaption(u"&Open...");
  button->SetButtonStyle(bsChecked);
  button->SetGroupIndex(3);
  button->SetAllowAllUp(true);
  button->SetDown(true);
  button->SetShortCut(ShortCut('O', {ssCtrl}));
  button->SetMergeOrder(4);
  auto* large = NewItem<TqxBarLargeButton>(u"Big");
  large->SetLargeImageIndex(6);
  // A small index that differs from the large one ends the coupling of the two, which the checks
  // on the copy see as SyncImageIndex being off.
  large->SetImageIndex(5);
  large->SetHeight(40);
  auto* following = NewItem<TqxBarLargeButton>(u"Following");
  // Only the large index is set here, so the small one follows it to 2 and the coupling stays on.
  following->SetLargeImageIndex(2);
  auto* combo = NewItem<TqxBarCombo>(u"Quality");
  combo->GetItems()->Add(u"Low");
  combo->GetItems()->Add(u"High");
  // The entries have to be there first, since an index outside the list becomes -1.
  combo->SetItemIndex(1);
  combo->SetDropDownCount(4);
  auto* edit = NewItem<TqxBarEdit>(u"Address");
  edit->SetText(u"rtmp://host");
  // A negative length is taken as 0, and 0 is what the copy has to show.
  edit->SetMaxLength(-3);
  auto* sub = NewItem<TqxBarSubItem>(u"Recent");
  sub->SetBarSize(12);

  // Property names stand as plain text in the stream, so a search in its bytes tells whether a
  // property was written.
  const std::string stream = Written();
  EXPECT_EQ(stream.find("CloseSubMenuOnClick"), std::string::npos) << "defaults are not written";
  EXPECT_EQ(stream.find("DropDownCount\x02\x08"), std::string::npos);

  TForm* copy = ReadBack();
  auto* button2 = Find<TqxBarButton>(copy, u"Open");
  ASSERT_NE(button2, nullptr);
  EXPECT_EQ(button2->GetCaption(), u"&Open...");
  // No hint was set: it came from the caption "&Open..." without the accelerator mark and the
  // dots.
  EXPECT_EQ(button2->GetHint(), u"Open") << "the hint was stored as it followed the caption";
  EXPECT_EQ(button2->GetButtonStyle(), bsChecked);
  EXPECT_EQ(button2->GetGroupIndex(), 3);
  EXPECT_TRUE(button2->GetAllowAllUp());
  EXPECT_TRUE(button2->GetDown());
  EXPECT_EQ(button2->GetShortCut(), ShortCut('O', {ssCtrl}));
  EXPECT_EQ(button2->GetMergeOrder(), 4);
  EXPECT_EQ(button2->GetCategory(), 0);
  // The item has to belong to the manager of its own form, not to the one the original uses.
  EXPECT_EQ(button2->GetBarManager(), Find<TqxBarManager>(copy, u"BarManager1"));

  auto* large2 = Find<TqxBarLargeButton>(copy, u"Big");
  EXPECT_EQ(large2->GetLargeImageIndex(), 6);
  EXPECT_EQ(large2->GetImageIndex(), 5);
  EXPECT_FALSE(large2->GetSyncImageIndex());
  EXPECT_EQ(large2->GetHeight(), 40);
  auto* following2 = Find<TqxBarLargeButton>(copy, u"Following");
  // The value 2 was never set on the small index; it shows that the coupling works in the copy
  // too.
  EXPECT_EQ(following2->GetImageIndex(), 2);
  EXPECT_TRUE(following2->GetSyncImageIndex());

  auto* combo2 = Find<TqxBarCombo>(copy, u"Quality");
  EXPECT_EQ(combo2->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo2->GetItemIndex(), 1);
  // The text fits index 1 of the entries "Low" and "High".
  EXPECT_EQ(combo2->GetText(), u"High");
  EXPECT_EQ(combo2->GetDropDownCount(), 4);
  auto* edit2 = Find<TqxBarEdit>(copy, u"Address");
  EXPECT_EQ(edit2->GetText(), u"rtmp://host");
  EXPECT_EQ(edit2->GetMaxLength(), 0);
  // The test sets no width, so this is the value a new edit starts with.
  EXPECT_EQ(edit2->GetWidth(), 100);
  EXPECT_EQ(Find<TqxBarSubItem>(copy, u"Recent")->GetBarSize(), 12);
  copy->Free();
}

// --- every published property of every item class ------------------------------------------------

// A value as text for comparing: ordinals and strings as they are, a component by its name, a
// bitmap by its size and a pixel, strings by their comma text, links by their items' names, any
// other persistent by its published values.
std::string describe(TObject* AObject, PPropInfo AInfo);

// Works in mutual recursion with describe, which is why that one is declared ahead. The order of
// the checks matters: components are reduced to their names before the general branch at the end
// could walk through their properties, so references between components cannot lead the recursion
// in circles.
std::string describe_persistent(TObject* AValue) {
  if (AValue == nullptr) return "nil";
  // A subcomponent is a part of its owner and not a reference to something else, so its content is
  // compared by the branches below.
  if (auto* component = dynamic_cast<TComponent*>(AValue);
      component != nullptr && !component->GetComponentStyle().Contains(csSubComponent))
    return StringToUTF8(component->GetName());
  // An empty bitmap has no pixel to read and is given by its size alone. The pixel at 1, 1 lies
  // inside the 4 by 4 area that the glyphs of the property test are filled with.
  if (auto* bitmap = dynamic_cast<TBitmap*>(AValue))
    return std::to_string(bitmap->GetWidth()) + "x" + std::to_string(bitmap->GetHeight()) +
           (bitmap->GetEmpty() ? "" : "/" + std::to_string(bitmap->GetCanvas()->GetPixel(1, 1)));
  if (auto* strings = dynamic_cast<TStrings*>(AValue)) return StringToUTF8(strings->GetCommaText());
  // The links of the copy lead to other objects, so names are compared and not pointers. A single
  // link to the item "Other" gives "[Other;]".
  if (auto* links = dynamic_cast<TqxBarItemLinks*>(AValue)) {
    std::string result = "[";
    for (int i = 0; i < links->GetCount(); ++i)
      result += StringToUTF8(links->LinkAt(i)->GetItem()->GetName()) + ";";
    return result + "]";
  }
  // Reached by values such as the item options, whose changed members would otherwise go
  // unnoticed. Each published value is added as name, equals sign, value and semicolon.
  std::string result = "{";
  for (PPropInfo info : GetPropList(AValue, tkProperties))
    result += StringToUTF8(info->Name) + "=" + describe(AValue, info) + ";";
  return result + "}";
}

std::string describe(TObject* AObject, PPropInfo AInfo) {
  switch (AInfo->PropType->Kind) {
  case tkClass:
    return describe_persistent(GetObjectProp(AObject, AInfo));
  case tkString:
  case tkLString:
  case tkWString:
  case tkUString:
    return StringToUTF8(GetStrProp(AObject, AInfo));
  case tkInt64:
    return std::to_string(GetInt64Prop(AObject, AInfo));
  // Kinds without a case of their own are read as ordinals, so enumerations come out as their
  // numbers. Events do not get here, as the callers list properties with tkProperties.
  default:
    return std::to_string(GetOrdProp(AObject, AInfo));
  }
}

// The left set is taken by value, so the shared base sets below stay unchanged while larger ones
// are built from them.
std::set<String> operator+(std::set<String> A, const std::set<String>& B) {
  A.insert(B.begin(), B.end());
  return A;
}

// Each class is checked twice: its published names must match the expected set exactly, then an
// item with its stored properties changed must survive the stream. A new property therefore needs
// its name in the set of its class and, when it is stored, a value in one of the three tables;
// without either the test fails.
TEST_F(BarItemStreamTest, EveryPublishedPropertyOfEveryItemClassComesBack) {
  // What each class publishes.
  const std::set<String> item{u"Name",     u"Tag",         u"Action",        u"Align",       u"Caption",
                              u"Category", u"Description", u"Enabled",       u"HelpContext", u"Hint",
                              u"KeyTip",   u"MergeKind",   u"MergeOrder",    u"ScreenTip",   u"Style",
                              u"Visible",  u"OnDestroy",   u"OnGetScreenTip"};
  // The sets are layered as the classes are, each adding its own names to those of its base, so a
  // name added to a base set is expected of each class built on it.
  const std::set<String> button = item + std::set<String>{u"AllowAllUp",
                                                          u"ButtonStyle",
                                                          u"CloseSubMenuOnClick",
                                                          u"DropDownEnabled",
                                                          u"DropDownMenu",
                                                          u"GroupIndex",
                                                          u"Down",
                                                          u"Glyph",
                                                          u"ImageIndex",
                                                          u"LargeGlyph",
                                                          u"LargeImageIndex",
                                                          u"Lowered",
                                                          u"PaintStyle",
                                                          u"ShortCut",
                                                          u"UnclickAfterDoing",
                                                          u"OnClick"};
  const std::set<String> edit =
      item + std::set<String>{u"OnChange",    u"OnCurChange", u"OnEnter",    u"OnExit",
                              u"OnKeyDown",   u"OnKeyPress",  u"OnKeyUp",    u"Width",
                              u"ShowCaption", u"Glyph",       u"ImageIndex", u"OnClick",
                              u"MaxLength",   u"ReadOnly",    u"StyleEdit",  u"Text"};
  const std::set<String> customCombo =
      edit + std::set<String>{u"ShowEditor", u"OnCheckKeyForDropDownWindow", u"OnCloseUp", u"OnDropDown",
                              u"OnGetDropDownWindow"};
  const std::set<String> subItem =
      item + std::set<String>{u"BarSize",    u"Detachable",  u"DetachingBar",    u"Glyph",
                              u"ImageIndex", u"LargeGlyph",  u"LargeImageIndex", u"ShowCaption",
                              u"OnClick",    u"OnDetaching", u"OnPaintBar"};
  const std::set<String> container = subItem + std::set<String>{u"OnGetData"};
  // Type both makes the items and gives the class whose property list is read.
  struct Class {
    TqxBarItemClass Type;
    std::set<String> Published;
  };
  const Class classes[] = {
      {TqxBarButton::StaticClass(), button},
      {TqxBarLargeButton::StaticClass(),
       button + std::set<String>{u"AutoGrayScale", u"GlyphLayout", u"Height", u"HotGlyph", u"HotImageIndex",
                                 u"ShowCaption", u"Width", u"SyncImageIndex"}},
      {TqxBarEdit::StaticClass(), edit},
      {TCustomqxBarCombo::StaticClass(), customCombo},
      {TqxBarCombo::StaticClass(),
       customCombo + std::set<String>{u"DropDownCount", u"DropDownWidth", u"OnDrawItem", u"OnMeasureItem",
                                      u"ItemHeight", u"Items", u"Sorted", u"ItemIndex"}},
      {TqxBarSubItem::StaticClass(), subItem + std::set<String>{u"AllowCustomizing", u"ItemLinks",
                                                                u"ItemOptions", u"OnCloseUp", u"OnPopup"}},
      {TqxBarListItem::StaticClass(),
       container + std::set<String>{u"DataIndex", u"ItemIndex", u"Items", u"ShowCheck", u"ShowNumbers"}},
      {TqxBarContainerItem::StaticClass(), container + std::set<String>{u"ItemLinks"}},
      {TqxBarLabel::StaticClass(), item},
      {TqxBarSeparator::StaticClass(), item + std::set<String>{u"ShowCaption"}},
  };

  // What the form holds for the references.
  RegisterClasses({TAction::StaticClass(), TkxStyle::StaticClass(), TqxScreenTipRepository::StaticClass(),
                   TqxBarPopupMenu::StaticClass()});
  // The second category makes index 1 a real one, which is the value the Category property gets
  // below. The bar that follows stands at index 0, the value for DetachingBar.
  Manager->GetCategories()->Add(u"Edit");
  Manager->GetBars()->Add()->SetName(u"Tools");
  auto* action = NewObject<TAction>(Form);
  action->SetName(u"OpenAction");
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  repository->SetName(u"Tips");
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->SetName(u"OpenTip");
  TkxStyle* styles[2];
  // Two styles with different names, so that mixing up Style and StyleEdit on the way through the
  // stream would show.
  for (int i = 0; i < 2; ++i) {
    styles[i] = NewObject<TkxStyle>(Form);
    styles[i]->SetName(i == 0 ? u"ItemStyle" : u"EditStyle");
  }
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->SetName(u"Menu");
  // The item that the ItemLinks properties link to. It stays on the form through all rounds, so
  // the link can be found again in each copy.
  TqxBarButton* other = NewItem<TqxBarButton>(u"Other");
  // Paints into the bitmap the item already owns instead of handing it another one. Each glyph
  // property gets its own colour, so two of them trading places would be noticed.
  auto glyph = [](TObject* AValue, TColor AColor) {
    auto* bitmap = static_cast<TBitmap*>(AValue);
    bitmap->SetSize(4, 4);
    bitmap->GetCanvas()->GetBrush()->SetColor(AColor);
    bitmap->GetCanvas()->FillRect({0, 0, 4, 4});
  };
  // The value each property gets: a number, a text, or what a setter does.
  const std::map<String, std::int64_t> numbers{{u"Tag", 5},
                                               {u"Align", iaRight},
                                               {u"Category", 1},
                                               {u"Enabled", 0},
                                               {u"HelpContext", 7},
                                               {u"MergeKind", mkNone},
                                               {u"MergeOrder", 2},
                                               {u"Visible", ivInCustomizing},
                                               {u"AllowAllUp", 1},
                                               {u"ButtonStyle", bsChecked},
                                               {u"CloseSubMenuOnClick", 0},
                                               {u"DropDownEnabled", 0},
                                               {u"GroupIndex", 3},
                                               {u"Down", 1},
                                               {u"ImageIndex", 4},
                                               {u"LargeImageIndex", 5},
                                               {u"Lowered", 1},
                                               {u"PaintStyle", psCaptionGlyph},
                                               {u"ShortCut", ShortCut('O', {ssCtrl})},
                                               {u"UnclickAfterDoing", 0},
                                               {u"AutoGrayScale", 0},
                                               {u"GlyphLayout", glBottom},
                                               {u"Height", 40},
                                               {u"HotImageIndex", 6},
                                               {u"Width", 120},
                                               {u"SyncImageIndex", 0},
                                               {u"BarSize", 12},
                                               {u"Detachable", 1},
                                               {u"DetachingBar", 0},
                                               {u"AllowCustomizing", 0},
                                               {u"MaxLength", 9},
                                               {u"ReadOnly", 1},
                                               {u"ShowEditor", 0},
                                               {u"DropDownCount", 4},
                                               {u"DropDownWidth", 90},
                                               {u"ItemHeight", 20},
                                               {u"Sorted", 1},
                                               {u"ItemIndex", 1},
                                               {u"ShowCheck", 1},
                                               {u"ShowNumbers", 0}};
  // As with the numbers, each text has to differ from what a new item holds, or the comparison
  // with the fresh item below fails.
  const std::map<String, String> texts{{u"Caption", u"Cap"},
                                       {u"Description", u"Desc"},
                                       {u"Hint", u"Tip text"},
                                       {u"KeyTip", u"K"},
                                       {u"Text", u"T"}};
  // These properties need more than a plain value: references are set to objects on the form, and
  // owned objects are changed in place. ShowCaption is flipped from what it is, so that it differs
  // from the start value whichever one the class has.
  const std::map<String, std::function<void(TqxBarItem*, PPropInfo)>> setters{
      {u"Action", [&](TqxBarItem* I, PPropInfo P) { SetObjectProp(I, P, action); }},
      {u"ScreenTip", [&](TqxBarItem* I, PPropInfo P) { SetObjectProp(I, P, tip); }},
      {u"Style", [&](TqxBarItem* I, PPropInfo P) { SetObjectProp(I, P, styles[0]); }},
      {u"StyleEdit", [&](TqxBarItem* I, PPropInfo P) { SetObjectProp(I, P, styles[1]); }},
      {u"DropDownMenu", [&](TqxBarItem* I, PPropInfo P) { SetObjectProp(I, P, menu); }},
      {u"Glyph", [&](TqxBarItem* I, PPropInfo P) { glyph(GetObjectProp(I, P), clRed); }},
      {u"LargeGlyph", [&](TqxBarItem* I, PPropInfo P) { glyph(GetObjectProp(I, P), clGreen); }},
      {u"HotGlyph", [&](TqxBarItem* I, PPropInfo P) { glyph(GetObjectProp(I, P), clBlue); }},
      {u"Items",
       [](TqxBarItem* I, PPropInfo P) { static_cast<TStrings*>(GetObjectProp(I, P))->SetCommaText(u"B,A"); }},
      {u"ItemLinks",
       [&](TqxBarItem* I, PPropInfo P) { static_cast<TqxBarItemLinks*>(GetObjectProp(I, P))->Add(other); }},
      {u"ItemOptions",
       [](TqxBarItem* I, PPropInfo P) {
         // The options object belongs to the item, so one member is changed within it; the general
         // branch of describe_persistent makes the change visible.
         static_cast<TqxBarItemOptions*>(GetObjectProp(I, P))->SetShowShortCuts(false);
       }},
      {u"ShowCaption", [](TqxBarItem* I, PPropInfo P) { SetOrdProp(I, P, GetOrdProp(I, P) == 0 ? 1 : 0); }},
  };

  for (const Class& c : classes) {
    const std::string name = StringToUTF8(c.Type.Class()->ClassName());
    std::set<String> published;
    // No kind filter here, so events are part of the comparison; the value loops further down
    // leave them out.
    for (PPropInfo info : GetPropList(c.Type.Class())) published.insert(info->Name);
    EXPECT_EQ(published, c.Published) << name;

    TqxBarItem* original = c.Type.Create(Form);
    original->SetName(u"Probe");
    // Starting from category 0 lets the later value 1 be a real change.
    original->SetCategory(0);
    // This item is left as it was made and shows what each property holds without any setting.
    TqxBarItem* fresh = c.Type.Create(Form);
    for (PPropInfo info : GetPropList(c.Type.Class(), tkProperties)) {
      // Whether a property is stored is asked at its turn, with the values set so far, since it
      // can depend on other properties. The name is left alone because Find needs it, and it
      // differs from the fresh item's anyway.
      if (!IsStoredProp(original, info) || info->Name == u"Name") continue;
      // The three tables are tried in turn. A stored property found in none of them is reported
      // and the loop goes on, so one run names all that are missing.
      if (auto n = numbers.find(info->Name); n != numbers.end())
        SetOrdProp(original, info, n->second);
      else if (auto t = texts.find(info->Name); t != texts.end())
        SetStrProp(original, info, t->second);
      else if (auto s = setters.find(info->Name); s != setters.end())
        s->second(original, info);
      else
        ADD_FAILURE() << name << ": no value for " << StringToUTF8(info->Name);
    }
    // The action, styles, tip, menu and linked button are written with the form each time, so the
    // references of the item can be resolved within the copy.
    TForm* copy = ReadBack();
    auto* read = Find<TqxBarItem>(copy, u"Probe");
    ASSERT_NE(read, nullptr) << name;
    // Find accepts descendants of TqxBarItem, so the exact class has to be checked on its own.
    EXPECT_EQ(read->ClassType(), c.Type.Class()) << name;
    for (PPropInfo info : GetPropList(c.Type.Class(), tkProperties)) {
      // Asked again now that all values are set, as the answer may differ from the one given while
      // they were being changed.
      if (!IsStoredProp(original, info)) continue;
      const std::string value = describe(original, info);
      // A value equal to the default would match in the copy even if it had never been written, so
      // the test insists on a difference first.
      EXPECT_NE(value, describe(fresh, info))
          << name << "." << StringToUTF8(info->Name) << " was not changed";
      EXPECT_EQ(describe(read, info), value) << name << "." << StringToUTF8(info->Name);
    }
    copy->Free();
    // The name "Probe" has to be free again before the next class takes it.
    original->Free();
    fresh->Free();
  }
  UnRegisterClasses({TAction::StaticClass(), TkxStyle::StaticClass(), TqxScreenTipRepository::StaticClass(),
                     TqxBarPopupMenu::StaticClass()});
}

// A button whose handlers are bound as it is made, as a stored form's code binds them.
class TCreateReportingButton : public TqxBarButton {
  KX_CLASS(TCreateReportingButton, TqxBarButton)
  explicit TCreateReportingButton(TComponent* AOwner) : TqxBarButton(AOwner) {
    // Bound in the constructor, so the handler is in place before the reader sets the first
    // property. It keeps the caption as it is at that moment, which tells whether the stored
    // values had arrived.
    SetOnCreate([this](TObject* ASender) {
      EXPECT_EQ(ASender, this);
      Created.push_back(GetCaption());
    });
  }
  // The captions the created buttons had when they were told.
  static inline std::vector<String> Created;
};

TEST_F(BarItemStreamTest, OnCreateFiresOnceTheItemWasRead) {
  RegisterClasses({TCreateReportingButton::StaticClass()});
  // The same constructor runs for this button, so its handler is bound as well, yet making it in
  // code and setting its caption does not fire it.
  NewItem<TCreateReportingButton>(u"Record")->SetCaption(u"&Record");
  EXPECT_TRUE(TCreateReportingButton::Created.empty()) << "not when made in code";
  TForm* copy = ReadBack();
  // Comparing the whole list checks two things: one entry means that the event came once, and its
  // text means that it came after the caption was read.
  EXPECT_EQ(TCreateReportingButton::Created, std::vector<String>{u"&Record"}) << "after its values were read";
  copy->Free();
  UnRegisterClasses({TCreateReportingButton::StaticClass()});
}

TEST_F(BarItemStreamTest, AnItemKeepsItsScreenTip) {
  // Besides the manager, this form holds a repository, and the reader has to be able to make it
  // before the tip reference can be resolved.
  RegisterClasses({TqxScreenTipRepository::StaticClass()});
  auto* repository = NewObject<TqxScreenTipRepository>(Form);
  repository->SetName(u"Tips");
  TqxScreenTip* tip = repository->GetItems()->Add();
  tip->SetName(u"OpenTip");
  NewItem<TqxBarButton>(u"Open")->SetScreenTip(tip);
  // The counterpart without a tip: its copy has to come back with null and not with the tip of its
  // neighbour.
  NewItem<TqxBarButton>(u"Close");

  TForm* copy = ReadBack();
  TqxScreenTip* read = Find<TqxBarButton>(copy, u"Open")->GetScreenTip();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), u"OpenTip");
  // The names are equal but the objects are not: the reference was resolved in the repository read
  // with the copy.
  EXPECT_NE(read, tip) << "the copy's own tip";
  EXPECT_EQ(Find<TqxBarButton>(copy, u"Close")->GetScreenTip(), nullptr);
  copy->Free();
  UnRegisterClasses({TqxScreenTipRepository::StaticClass()});
}

TEST_F(BarItemStreamTest, ALargeButtonsSmallImageReadAloneStandsForTheLargeOne) {
  auto* large = NewItem<TqxBarLargeButton>(u"Big");
  // Switched off before the small index is set, so the large index keeps its -1.
  large->SetSyncImageIndex(false);
  large->SetImageIndex(7);
  TForm* copy = ReadBack();
  auto* large2 = Find<TqxBarLargeButton>(copy, u"Big");
  EXPECT_EQ(large2->GetImageIndex(), 7);
  // With the coupling off, the 7 stays with the small index and is not carried over to the large
  // one while reading.
  EXPECT_EQ(large2->GetLargeImageIndex(), -1) << "SyncImageIndex was read as off";
  copy->Free();
}

// An edit's glyph is cleared once, before its first state is read: a stored edit without a glyph
// comes back without one, whatever the edit had before; a second read (an inherited form's, after
// its ancestor's) keeps what the first one gave.
TEST_F(BarItemStreamTest, AnEditsGlyphIsClearedOnceBeforeItsFirstStateIsRead) {
  // The size tells the glyphs apart later: 8 for one made before a read, 16 for one that came from
  // a stream.
  auto paint = [](TBitmap* AGlyph, int ASize) {
    AGlyph->SetWidth(ASize);
    AGlyph->SetHeight(ASize);
    AGlyph->GetCanvas()->GetBrush()->SetColor(clRed);
    AGlyph->GetCanvas()->FillRect(TRect(0, 0, ASize, ASize));
  };
  TMemoryStream plain, withGlyph;
  // The edit is written by itself and not as part of the form, so the same state can be read into
  // different edits.
  plain.WriteComponent(NewItem<TqxBarEdit>(u"Find"));
  auto* search = NewItem<TqxBarEdit>(u"Search");
  paint(search->GetGlyph(), 16);
  withGlyph.WriteComponent(search);

  auto* edit = NewObject<TqxBarEdit>(nullptr);
  // Painted beforehand, so that an empty glyph afterwards can only be the doing of the read.
  paint(edit->GetGlyph(), 8);
  plain.SetPosition(0);
  plain.ReadComponent(edit);
  EXPECT_TRUE(edit->GetGlyph()->GetEmpty()) << "the glyph made before the read went";

  // This edit is read twice, first with a glyph and then from the state without one, as an
  // inherited form does with its ancestor's state and its own.
  auto* inherited = NewObject<TqxBarEdit>(nullptr);
  withGlyph.SetPosition(0);
  withGlyph.ReadComponent(inherited);
  ASSERT_EQ(inherited->GetGlyph()->GetWidth(), 16);
  // The earlier read left this stream at its end, so it is rewound before it is used again.
  plain.SetPosition(0);
  plain.ReadComponent(inherited);
  // Clearing on each read would leave width 0 here, as the second state brings no glyph of its
  // own.
  EXPECT_EQ(inherited->GetGlyph()->GetWidth(), 16) << "the ancestor's glyph stays";
}

TEST_F(BarItemStreamTest, AComboKeepsItsTextAndIndexTogether) {
  auto* combo = NewItem<TqxBarCombo>(u"Quality");
  for (const char16_t* entry : {u"Low", u"Medium", u"High"}) combo->GetItems()->Add(entry);
  int changes = 0;
  combo->SetOnChange([&](TObject*) { ++changes; });
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->GetText(), u"High");
  EXPECT_EQ(changes, 1);
  // Setting the index tells about a change even when it stays the same, unlike setting the same
  // text at the end of this test.
  combo->SetItemIndex(2);
  EXPECT_EQ(changes, 2) << "the same text still tells";
  // There are three entries, so 7 is out of range: the index becomes -1 and the text is emptied
  // with it.
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->GetItemIndex(), -1);
  EXPECT_EQ(combo->GetText(), u"");
  // The text is looked up among the entries, and "Medium" stands at index 1. A text that is no
  // entry, as on the next call, gives -1.
  combo->SetText(u"Medium");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  combo->SetText(u"Other");
  EXPECT_EQ(combo->GetItemIndex(), -1);
  combo->SetText(u"Low");
  // The new entry pushes "Low" from 0 to 1, and the index moves with the text instead of staying
  // on the position.
  combo->GetItems()->Insert(0, u"Lowest");
  EXPECT_EQ(combo->GetItemIndex(), 1) << "found again among the changed entries";
  // Sorting turns Lowest, Low, Medium, High into High, Low, Lowest, Medium, so "Low" is at index 1
  // once more.
  combo->SetSorted(true);
  EXPECT_EQ(combo->GetItems()->Get(0), u"High");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  // Counted afresh, so the check does not depend on how often the steps since the last count told
  // of a change.
  const int before = changes;
  combo->SetText(u"Low");
  EXPECT_EQ(changes, before) << "an unchanged text tells nothing";
}

} // namespace

// Belongs to the KX_CLASS line in the class and stands outside the unnamed namespace. The body is
// empty because the button publishes nothing beyond what TqxBarButton does; its handler is bound
// in code.
KX_CLASS_INFO(TCreateReportingButton) {}
