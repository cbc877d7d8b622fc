/*
 * Checks the skin model and its stream format through public calls: named lists and their sorting,
 * change reports, cloning, published properties, reading and writing of skins, containers, files
 * and resources, and refusal of bad input. Most tests build a skin in code or lay its bytes out by
 * hand, run one operation and compare state, bytes or messages. The fixture holds a units scope
 * around each test body, so skins made in the body are gone before the scope ends. Helpers further
 * down build a full skin, older stream versions and the error message of an action, and later
 * tests lean on their exact layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/qxGDIPlusAPI.h"
#include "platform/framework/ResourceStream.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/rtl/winnls.h"
#include "platform/win/resources.h"
#include "skins/tests/SkinsTestSupport.h"
#include "testing/ScratchFolder.h"

using skins_test::Bytes;

namespace {

// Lets a unique_ptr end an object through TObject::Free instead of delete, so the framework's own
// steps of destruction are kept. unique_ptr does not call it for a null pointer.
struct FreeObject {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using SkinPtr = std::unique_ptr<TqxSkin, FreeObject>;

// Makes a skin from a name and a null module handle, for tests that fill it in code or load it
// from a stream. The pointer returned owns the skin: groups and elements taken from it are
// borrowed, and a test that keeps one longer has to detach it first, as the DeleteGroup test does.
SkinPtr new_skin(const String& AName = u"") {
  return SkinPtr(NewObject<TqxSkin>(AName, HMODULE(nullptr), false));
}

class SkinsCoreTest : public ::testing::Test {
protected:
  // The scope is a member and not a local of SetUp, which would end it before the test body ran.
  // Members go after the body has finished, so skins held in the body's locals are freed while the
  // scope is still there.
  void SetUp() override { Units = std::make_unique<TqxUnitsScope>(skins_test::units()); }
  std::unique_ptr<TqxUnitsScope> Units;
};

// A listener that counts what it hears, optionally changing the skin while it is told.
class Listener : public TInterfacedObject, public IqxSkinListenerEx {
  KX_CLASS(Listener, TInterfacedObject)
  void HandleSkinChange(TqxSkin* Sender, TqxSkinChanges AChanges) override {
    // Recorded before anything else runs, so the call is counted even when OnHeard takes this
    // listener off the skin or the change below starts another report.
    Heard.push_back(AChanges);
    if (OnHeard) OnHeard();
    // Changes the skin from inside its own walk over the listeners. If the skin told listeners of
    // this at once, the call would come back here and add a colour again without end.
    if (ChangeOnCall) Sender->AddColor(u"FromListener", clRed);
  }
  std::vector<TqxSkinChanges> Heard;
  bool ChangeOnCall = false;
  std::function<void()> OnHeard;
};

KX_CLASS_INFO(Listener) {}

TEST_F(SkinsCoreTest, NamesAreFoundCaseSensitivelyAndAgainAfterARename) {
  auto skin = new_skin(u"S");
  TqxSkinControlGroup* group = skin->AddGroup(u"Common");
  // Added as Button, Arrow, Zed, so Button starts at index 0. The first lookup by name sorts the
  // list to Arrow, Button, Zed, which is why index 1 is expected to answer Button afterwards.
  TqxSkinElement* button = group->AddElement(u"Button");
  group->AddElement(u"Arrow");
  group->AddElement(u"Zed");
  EXPECT_EQ(group->GetElementByName(u"Button"), button);
  EXPECT_EQ(group->GetElementByName(u"button"), nullptr);
  EXPECT_EQ(skin->GetGroupByName(u"common"), nullptr);
  EXPECT_EQ(group->GetElements(1), button);
  button->SetName(u"Knob");
  EXPECT_EQ(group->GetElements(1), button) << "a rename reorders nothing at once";
  // This lookup has to notice the rename and sort again before it searches. A search over the
  // order kept from the old name could miss Knob, or still find Button.
  EXPECT_EQ(group->GetElementByName(u"Knob"), button);
  EXPECT_EQ(group->GetElementByName(u"Button"), nullptr);
  skin->AddColor(u"Text", clRed);
  EXPECT_EQ(skin->GetColorByName(u"Text")->GetValue(), clRed);
  EXPECT_EQ(skin->GetColorByName(u"text"), nullptr);
}

// Lookups between additions keep the list in order: a few names added to a sorted list are
// taken in where they belong, many at once sort the whole list, equal names keep the order they
// came in, and a value changed between lookups leaves the order alone.
TEST_F(SkinsCoreTest, ElementsAddedBetweenLookupsStayInTheOrderAWholeSortGives) {
  auto skin = new_skin(u"S");
  TqxSkinControlGroup* group = skin->AddGroup(u"Common");
  // The two vectors run in step, one entry for each element added, duplicates included. The order
  // of added is the order of arrival, which the stable sort in check needs to place equal names.
  std::vector<String> names;
  std::vector<TqxSkinElement*> added;
  auto add = [&](const String& AName) {
    added.push_back(group->AddElement(AName));
    names.push_back(AName);
  };
  auto check = [&](const char* AStep) {
    // The lookups come first because they are what puts the group in order; reading by index does
    // not sort. The result is tested only for being there, since with two elements named Mid a
    // lookup may rightly answer either.
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_NE(group->GetElementByName(names[i]), nullptr) << AStep << ": " << StringToUTF8(names[i]);
    std::vector<TqxSkinElement*> expected = added;
    // Builds the expected order from scratch with the locale's comparison, not by code units.
    // Being stable, it leaves two elements of one name in order of arrival, so the second Mid has
    // to stand after the first.
    std::stable_sort(expected.begin(), expected.end(), [](TqxSkinElement* A, TqxSkinElement* B) {
      return CompareStringW(LOCALE_USER_DEFAULT, 0, A->GetName().c_str(), int(A->GetName().size()),
                            B->GetName().c_str(), int(B->GetName().size())) == CSTR_LESS_THAN;
    });
    for (int i = 0; i < group->GetCount(); ++i)
      EXPECT_EQ(group->GetElements(i), expected[std::size_t(i)]) << AStep << " at " << i;
  };
  for (const char16_t* name : {u"Mid", u"Alpha", u"Zulu"}) add(name);
  check("three");
  // One at a time: before everything, after everything, between, and a name already there.
  for (const char16_t* name : {u"Aaron", u"Zz", u"Nova", u"Mid"}) {
    // Each name is followed by its own check, so the list is sorted again with a single newcomer
    // each time. Adding the four in one go would exercise a different case.
    add(name);
    check("one more");
  }
  // More than a few at once, out of order.
  for (int i = 20; i > 0; --i) add(u"Item" + IntToStr(i * 7 % 20));
  check("many");
  // Values take no part in the order, but a change to them still reaches the list. Both lookups
  // here fall between changes, so the check that follows finds a list that was disturbed without
  // being reordered.
  group->GetElementByName(u"Nova")->SetColor(clRed);
  group->GetElementByName(u"Mid")->SetAlpha(7);
  check("values changed");
}

// A list that shows whether it counts itself sorted.
class TSortProbe : public TqxSkinElements {
  KX_CLASS(TSortProbe, TqxSkinElements)
  using TqxSkinElements::TqxSkinElements;
  bool Sorted() const { return FSorted; }
};

KX_CLASS_INFO(TSortProbe) {}

// Every change a list hears asks for a sort at the next lookup: an item's value as well as its
// name or the items themselves.
TEST_F(SkinsCoreTest, AnyChangeOfAListOrOfItsItemsAsksForASortAgain) {
  // Stands on the stack without an owner. Zed goes in before Arrow, so the list begins out of
  // order and the first lookup has real sorting to do.
  TSortProbe list(nullptr);
  TqxSkinElement* zed = list.Add(u"Zed", TqxSkinElement::StaticClass());
  list.Add(u"Arrow", TqxSkinElement::StaticClass());
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The rows run in this order against one list, and their effects add up. The last one changes
  // the image inside an element, so the report has to climb from image to element to list before
  // the flag can fall.
  const Case cases[] = {
      {"an item added", [&] { list.Add(u"Mid", TqxSkinElement::StaticClass()); }},
      {"an item renamed", [&] { zed->SetName(u"Zulu"); }},
      {"an item's colour", [&] { zed->SetColor(clRed); }},
      {"an item's image", [&] { zed->GetImage()->SetImageCount(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has to start from a sorted list, or the flag would be false already and the change
    // would prove nothing. The lookup sorts, and the assertion after it makes sure of that.
    ASSERT_NE(list.FindItemByName(u"Arrow"), nullptr);
    ASSERT_TRUE(list.Sorted());
    c.change();
    EXPECT_FALSE(list.Sorted());
  }
  // The flag is down at this point, yet index 0 answers Arrow: the order of the last lookup stays
  // in place until the next one. Without any sort Zed, which was added first, would be here.
  EXPECT_EQ(list.GetItems(0)->GetName(), u"Arrow");
}

// An element assigned from another reports each value as its setter takes it, and compares
// equal to it; a derived image class answers its own compare.
TEST_F(SkinsCoreTest, AnAssignedElementReportsEachValueAsItIsSet) {
  auto skin = new_skin(u"S");
  TqxSkinControlGroup* group = skin->AddGroup(u"Common");
  TqxSkinElement* source = group->AddElement(u"Source");
  source->SetColor(clRed);
  source->SetAlpha(100);
  source->SetTextColor(clBlue);
  TqxSkinElement* target = group->AddElement(u"Target");
  // The values are read from the target inside its handler, so each pair shows how far the
  // assignment had come at that report, and not just where it ended.
  std::vector<std::pair<TColor, int>> heard; // the colour and alpha at each report
  target->SetOnChange(TqxSkinChangeNotify([&](TObject*, TqxSkinChanges AChanges) {
    EXPECT_EQ(AChanges, TqxSkinChanges{scContent});
    heard.emplace_back(target->GetColor(), target->GetAlpha());
  }));
  target->Assign(source);
  // An element starts with alpha 255 and the source has 100. The pair of red and 255 can only be
  // seen if the colour was reported while the alpha was still untouched; one report at the end of
  // the assignment would show red and 100 alone.
  EXPECT_TRUE(std::find(heard.begin(), heard.end(), std::make_pair(TColor(clRed), 255)) != heard.end())
      << "the colour reported before the alpha was set";
  EXPECT_EQ(heard.back(), std::make_pair(TColor(clRed), 100));
  EXPECT_EQ(target->GetTextColor(), clBlue);

  // Answers false to any comparison, so a false result seen through a pointer to the base class
  // shows that the call went to the override.
  struct TNeverEqualImage : TqxSkinImage {
    using TqxSkinImage::TqxSkinImage;
    bool Compare(TqxSkinImage*) override { return false; }
  };
  TNeverEqualImage image(nullptr);
  TqxSkinImage* as_image = &image;
  // Shows first that the assigned images do compare equal by the base class's rule, so the false
  // answer on the next line comes from the derived class and not from a difference in content.
  EXPECT_TRUE(source->GetImage()->Compare(target->GetImage()));
  EXPECT_FALSE(as_image->Compare(source->GetImage()));
}

TEST_F(SkinsCoreTest, AChangeTravelsToTheSkinOnceAndListenersHearItOnce) {
  auto skin = new_skin(u"S");
  TqxSkinElement* element = skin->AddGroup(u"Common")->AddElement(u"Button");
  // The element's own handler belongs to its list; the skin's is free.
  std::vector<TqxSkinChanges> skinHeard;
  skin->SetOnChange([&](TObject*, TqxSkinChanges AChanges) { skinHeard.push_back(AChanges); });
  auto* ex = NewObject<Listener>();
  // Listener is reference counted. This reference keeps it alive after RemoveListener, when the
  // test still reads what it heard.
  TInterfaceRef<IInterface> keep(ex);
  skin->AddListener(ex);
  // One call both adds an item and changes content. The skin has to gather the two into a single
  // report holding both flags; two reports of one flag each would fail the size check below.
  element->AddPropertyInteger(u"Size", 5);
  const TqxSkinChanges both = {scStruct, scContent};
  EXPECT_TRUE(element->GetModified() && element->GetGroup()->GetModified());
  ASSERT_EQ(skinHeard.size(), 1u);
  EXPECT_EQ(skinHeard[0], both);
  ASSERT_EQ(ex->Heard.size(), 1u);
  EXPECT_EQ(ex->Heard[0], both);

  // A listener's own change is gathered under the walk and not told again.
  ex->ChangeOnCall = true;
  element->SetAlpha(10);
  // One entry for the element's structure and content change before, one for the alpha. The colour
  // added by the listener during the walk is in the skin and marks it modified, but makes no third
  // entry.
  EXPECT_EQ(ex->Heard.size(), 2u);
  EXPECT_NE(skin->GetColorByName(u"FromListener"), nullptr);
  EXPECT_TRUE(skin->GetModified());
  ex->ChangeOnCall = false;

  // Details report scDetails; a removed listener hears nothing more.
  skin->GetDetails()->SetDisplayName(u"Shown");
  EXPECT_EQ(ex->Heard.back(), TqxSkinChanges{scDetails});
  EXPECT_EQ(skin->GetDisplayName(), u"Shown");
  skin->RemoveListener(ex);
  element->SetAlpha(20);
  // Three in all: the added property, the first alpha and the details. The alpha of 20 came after
  // the removal and left no trace.
  EXPECT_EQ(ex->Heard.size(), 3u);

  // A listener that takes the others out: the walk stops at the list's new end.
  auto* first = NewObject<Listener>();
  auto* second = NewObject<Listener>();
  TInterfaceRef<IInterface> keepFirst(first), keepSecond(second);
  skin->AddListener(first);
  skin->AddListener(second);
  skin->SetOnChange([&](TObject*, TqxSkinChanges) {});
  // Removes the listener that is next in line and then the one being called. A walk that had noted
  // the count at its start would go on past the shortened list. The references held above keep
  // both objects alive through it.
  first->OnHeard = [&] {
    skin->RemoveListener(second);
    skin->RemoveListener(first);
  };
  element->SetAlpha(30);
  EXPECT_EQ(first->Heard.size(), 1u);
  EXPECT_TRUE(second->Heard.empty());
}

TEST_F(SkinsCoreTest, ValueRulesOfElementsImagesAndProperties) {
  auto skin = new_skin(u"S");
  EXPECT_EQ(skin->GetDisplayName(), u"S") << "an empty display name shows the name";
  TqxSkinElement* element = skin->AddGroup(u"Common")->AddElement(u"Button");
  for (int count : {0, -3, 1}) {
    // Set to 4 before every case so that the 1 expected below comes from the setter's rule.
    // Without it, a setter that ignored 0 or -3 would leave the 1 from before and pass as well.
    element->GetImage()->SetImageCount(4);
    element->GetImage()->SetImageCount(count);
    EXPECT_EQ(element->GetImage()->GetImageCount(), 1) << count;
  }

  // The plain text colour is the fallback and named properties override it by state. With blue as
  // the fallback, Normal takes red from TextColor, Hot falls back to blue because its property
  // holds clDefault, Pressed takes green, and Disabled is blue for want of a property. Asking for
  // kxbsDefault passes over the property named TextColor and answers the fallback itself.
  element->SetTextColor(clBlue);
  element->AddPropertyColor(u"TextColor", clRed);
  element->AddPropertyColor(u"TextColorHot", clDefault);
  element->AddPropertyColor(u"TextColorPressed", clGreen);
  EXPECT_EQ(element->GetTextColor(kxbsDefault), clBlue);
  EXPECT_EQ(element->GetTextColor(kxbsNormal), clRed);
  EXPECT_EQ(element->GetTextColor(kxbsHot), clBlue);
  EXPECT_EQ(element->GetTextColor(kxbsPressed), clGreen);
  EXPECT_EQ(element->GetTextColor(kxbsDisabled), clBlue);
  element->AddPropertyInteger(u"TextColorDisabled", 3);
  // Written out instead of using EXPECT_THROW because the message is checked too. The added
  // failure is reached only if the call returns normally.
  try {
    element->GetTextColor(kxbsDisabled);
    ADD_FAILURE() << "a property of another class is no colour";
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), u"Invalid class typecast");
  }

  // The index counts from 0 while the name counts from 1, so index 0 with esHot is named
  // AlternateImage1Hot. Mind that the adding call takes the state first and the lookup takes the
  // index first.
  TqxSkinAlternateImageAttributes* hot = element->AddAlternateImageAttributes(esHot, 0);
  EXPECT_EQ(hot->GetName(), u"AlternateImage1Hot");
  EXPECT_EQ(element->GetAlternateImageAttributes(0, esHot), hot);
  EXPECT_EQ(element->GetAlternateImageAttributes(0, esNormal), nullptr);
  // The lookups before this have already been answered, so a table of found attributes may still
  // hold this entry. It has to be rebuilt after the removal; hot is not to be used from here on.
  element->DeleteProperty(hot);
  EXPECT_EQ(element->GetAlternateImageAttributes(0, esHot), nullptr) << "a removal makes the table stale";

  auto* size =
      static_cast<TqxSkinSizeProperty*>(element->AddProperty(u"Min", TqxSkinSizeProperty::StaticClass()));
  std::vector<TqxSkinChanges> heard;
  size->SetOnChange([&](TObject*, TqxSkinChanges AChanges) { heard.push_back(AChanges); });
  // Index 0 is the width. Setting one half of the size gives one report, and the height is left as
  // it was.
  size->SetValueByIndex(0, 7);
  EXPECT_EQ(size->GetValue().cx, 7);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], TqxSkinChanges{scContent});

  // Made without an owner, so nothing else frees these two and the test does it at the end. They
  // differ in name alone until the left border of the second gets a thickness of 2 where the
  // default is 1.
  auto* a = NewObject<TqxSkinBorders>(static_cast<TPersistent*>(nullptr), String(u"A"));
  auto* b = NewObject<TqxSkinBorders>(static_cast<TPersistent*>(nullptr), String(u"B"));
  EXPECT_TRUE(a->Compare(b)) << "border sets do not compare names";
  b->GetLeft()->SetThin(2);
  EXPECT_FALSE(a->Compare(b));
  a->Free();
  b->Free();

  auto* wide =
      static_cast<TqxSkinProperty*>(element->AddProperty(u"W", TqxSkinWideStringProperty::StaticClass()));
  // The description is the class name without TqxSkin in front and, where there is one, without
  // Property behind: TqxSkinWideStringProperty gives WideString and TqxSkinColor gives Color.
  EXPECT_EQ(wide->Description(), u"WideString");
  EXPECT_EQ(skin->AddColor(u"C", clRed)->Description(), u"Color");
}

TEST_F(SkinsCoreTest, CloneCopiesEveryElementAndDeleteGroupKeepsTheGroupApart) {
  auto skin = new_skin(u"Black");
  TqxSkinControlGroup* group = skin->AddGroup(u"Common");
  TqxSkinElement* element = group->AddElement(u"Button");
  element->SetColor(clRed);
  element->GetBorders()->GetTop()->SetColor(clGreen);
  // The vector holds one colour for each pixel, here 2 x 2 = 4, and has to match the width and
  // height passed beside it.
  element->GetImage()->GetTexture()->LoadFromBits(2, 2, TRGBColors(4, 0xFF112233), true);
  element->AddPropertyBool(u"Flat", true);
  SkinPtr clone(skin->Clone());
  EXPECT_EQ(clone->GetName(), u"Black");
  ASSERT_EQ(clone->GroupCount(), 1);
  TqxSkinElement* copy = clone->GetGroups(0)->GetElementByName(u"Button");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, element);
  EXPECT_TRUE(copy->Compare(element));
  // Changing the copy must not touch the original. If the two shared their state, the comparison
  // below would still be true.
  copy->SetAlpha(1);
  EXPECT_FALSE(copy->Compare(element));

  // Takes the group out of the skin without freeing it. From here it belongs to the test, which
  // has to free it at the end.
  skin->DeleteGroup(group);
  EXPECT_EQ(skin->GroupCount(), 0);
  EXPECT_EQ(group->GetElementByName(u"Button"), element) << "the group lives on";
  // On its own: no owner, and its changes reach no skin, alive or freed.
  EXPECT_EQ(group->GetSkin(), nullptr);
  bool heard = false;
  skin->SetOnChange([&](TObject*, TqxSkinChanges) { heard = true; });
  element->SetColor(clBlue);
  group->SetName(u"Alone");
  EXPECT_FALSE(heard);
  // The skin goes first and the group changes afterwards. If the group or its element still held a
  // link to the skin, the calls that follow would report into freed memory.
  skin.reset();
  element->SetColor(clGreen);
  group->AddElement(u"Edit");
  group->Free();
}

// The framework sees each class's published properties in declaration order, inherited ones
// first, with their stored defaults, and the defaults hold after construction.
TEST_F(SkinsCoreTest, PublishedPropertiesAndTheirDefaults) {
  auto skin = new_skin(u"S");
  TqxSkinElement* element = skin->AddGroup(u"Common")->AddElement(u"Button");
  // Gives each property its class name as its own name. The end of this test relies on it when it
  // finds the rectangle and size properties by the names of their classes.
  auto add = [&](TClass AClass) { return element->AddProperty(AClass->ClassName(), AClass); };
  const std::int32_t none = NoDefault;
  struct Case {
    TObject* Instance;
    std::vector<std::pair<String, std::int32_t>> Published;
  };
  const std::pair<String, std::int32_t> name{u"Name", none}, onChange{u"OnChange", none};
  // Building this table adds properties to the element as it goes, which does not alter what the
  // element publishes, since that belongs to its class. Set values are held as bit masks, so the
  // default of States is 1 << esNormal.
  const Case cases[] = {
      {skin.get(), {name, onChange, {u"DisplayName", none}}},
      {element,
       {name,
        onChange,
        {u"Alpha", 255},
        {u"Borders", none},
        {u"Color", clDefault},
        {u"ContentOffset", none},
        {u"Glyph", none},
        {u"Image", none},
        {u"MinSize", none},
        {u"TextColor", clDefault}}},
      {element->GetImage(),
       {{u"Gradient", gmHorizontal},
        {u"GradientBeginColor", clNone},
        {u"GradientEndColor", clNone},
        {u"ImageCount", 1},
        {u"ImageLayout", ilHorizontal},
        {u"Margins", none},
        {u"States", 1 << esNormal},
        {u"Stretch", smStretch},
        {u"OnChange", none}}},
      {element->AddAlternateImageAttributes(esHot, 0),
       {name,
        onChange,
        {u"Alpha", 255},
        {u"Borders", none},
        {u"BordersInner", none},
        {u"ContentOffsets", none},
        {u"Gradient", gmHorizontal},
        {u"GradientBeginColor", clNone},
        {u"GradientEndColor", clNone}}},
      {element->GetBorders()->GetTop(), {name, onChange, {u"Color", clNone}, {u"Thin", 1}}},
      {element->GetBorders(),
       {name, onChange, {u"Left", none}, {u"Top", none}, {u"Right", none}, {u"Bottom", none}}},
      {add(TqxSkinColor::StaticClass()), {name, onChange, {u"Value", clDefault}}},
      {add(TqxSkinIntegerProperty::StaticClass()), {name, onChange, {u"Value", 0}}},
      {add(TqxSkinBooleanProperty::StaticClass()), {name, onChange, {u"Value", 0}}},
      {add(TqxSkinRectProperty::StaticClass()),
       {name, onChange, {u"Left", none}, {u"Top", none}, {u"Right", none}, {u"Bottom", none}}},
      {add(TqxSkinSizeProperty::StaticClass()), {name, onChange, {u"cx", none}, {u"cy", none}}},
      {add(TqxSkinStringProperty::StaticClass()), {name, onChange, {u"Value", none}}},
      {add(TqxSkinWideStringProperty::StaticClass()), {name, onChange, {u"Value", none}}},
  };
  for (const Case& c : cases) {
    std::string class_name = StringToUTF8(c.Instance->ClassName());
    TPropList list = GetPropList(c.Instance);
    // Stops here when the lengths differ, because the loop below indexes the expected row by the
    // position in the actual list.
    ASSERT_EQ(list.size(), c.Published.size()) << class_name;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->Name, c.Published[i].first) << class_name;
      std::string where = class_name + " " + StringToUTF8(list[i]->Name);
      EXPECT_EQ(list[i]->Default, c.Published[i].second) << where;
      // A property without a stored default has nothing to compare with. For the others the value
      // read from the object is checked against the declared default, so a constructor and a
      // declaration that drift apart are caught.
      if (list[i]->Default != NoDefault) {
        EXPECT_EQ(GetOrdProp(c.Instance, list[i]), list[i]->Default) << where;
      }
    }
  }

  // Through the framework, values reach the objects by their setters.
  SetStrProp(skin.get(), u"Name", u"Renamed");
  EXPECT_EQ(skin->GetDetails()->GetName(), u"Renamed");
  EXPECT_EQ(GetStrProp(skin.get(), u"DisplayName"), u"Renamed");
  // DisplayName can be read this way but not written. It answered Renamed just above because no
  // display name was set and the name stands in for it.
  EXPECT_FALSE(GetPropInfo(skin.get(), u"DisplayName")->Access->writable());
  skin->ClearModified();
  SetOrdProp(element, u"Alpha", 10);
  EXPECT_EQ(element->GetAlpha(), 10);
  EXPECT_TRUE(element->GetModified());
  SetOrdProp(element, u"TextColor", clRed);
  EXPECT_EQ(element->GetTextColor(), clRed);
  EXPECT_EQ(GetObjectProp(element, u"Borders"), element->GetBorders());
  EXPECT_EQ(GetObjectProp(element->GetBorders(), u"Right"), element->GetBorders()->GetRight());
  SetSetProp(element->GetImage(), u"States", u"[esNormal,esPressed]");
  EXPECT_EQ(element->GetImage()->GetStates(), (TqxSkinElementStates{esNormal, esPressed}));
  // Passing 0 shows that the framework goes through the setter, whose rule turns it into 1. A
  // write straight to the field would leave 0.
  SetOrdProp(element->GetImage(), u"ImageCount", 0);
  EXPECT_EQ(element->GetImage()->GetImageCount(), 1);
  auto* rect = element->GetPropertyByName(u"TqxSkinRectProperty");
  SetOrdProp(rect, u"Bottom", 9);
  EXPECT_EQ(static_cast<TqxSkinRectProperty*>(rect)->GetValue()->GetRect(), TRect(0, 0, 0, 9));
  auto* size = element->GetPropertyByName(u"TqxSkinSizeProperty");
  SetOrdProp(size, u"cy", 4);
  EXPECT_EQ(static_cast<TqxSkinSizeProperty*>(size)->GetValue(), TSize(0, 4));
}

// --- stream form -------------------------------------------------------------------------------

std::vector<std::uint8_t> bytes_of(TMemoryStream& AStream) {
  // Takes the bytes from the start of the buffer whatever the stream's position is, so callers
  // need not rewind. The result is a copy and stays as it is when the stream is written again.
  auto* data = static_cast<const std::uint8_t*>(AStream.GetMemory());
  return std::vector<std::uint8_t>(data, data + AStream.GetSize());
}

TEST_F(SkinsCoreTest, APartHeldInsideItsOwnerTakesTheStepsOfNewObjectAndFree) {
  // Logs each step into a vector that lives outside it, because the last entry is written by the
  // destructor, when the object's own members can no longer be asked.
  struct Recorder : TObject {
    explicit Recorder(std::vector<std::string>& ASteps) : Steps(ASteps) { Steps.push_back("made"); }
    ~Recorder() override { Steps.push_back("destroyed"); }
    void AfterConstruction() override { Steps.push_back("after construction"); }
    void BeforeDestruction() override { Steps.push_back("before destruction"); }
    std::vector<std::string>& Steps;
  };
  std::vector<std::string> steps;
  {
    // The inner scope ends the part before the second check. A plain member or local would run
    // just the constructor and the destructor; the wrapper has to add AfterConstruction and
    // BeforeDestruction at the right places.
    TqxSkinPart<Recorder> part(steps);
    EXPECT_EQ(steps, (std::vector<std::string>{"made", "after construction"}));
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"made", "after construction", "before destruction", "destroyed"}));
}

TEST_F(SkinsCoreTest, ANewSkinSavesAs55Bytes) {
  auto skin = new_skin(u"A");
  TMemoryStream stream;
  skin->SaveToStream(&stream);
  Bytes expected;
  // The sum is 18 bytes of header, 4 + 1 for the name, 4 for each of the three empty texts, 8 for
  // two icons of no size and 12 for three empty lists: 18 + 5 + 12 + 8 + 12 = 55.
  expected.header(1.1).ansi("A").ansi("").ansi("").wide(u"").i32(0).i32(0).i32(0).i32(0).i32(0);
  EXPECT_EQ(bytes_of(stream), expected.Data);
  ASSERT_EQ(stream.GetSize(), 55);
  // The version 1.1 as a little-endian double, at offsets 10 to 17 of the header. Comparing raw
  // bytes pins the layout on its own, without trusting the helper that wrote the expected header.
  const std::uint8_t version[] = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xF1, 0x3F};
  EXPECT_EQ(std::memcmp(bytes_of(stream).data() + 10, version, 8), 0);
}

// A skin that uses every part of the format.
SkinPtr full_skin() {
  auto skin = new_skin(u"Full");
  skin->GetDetails()->SetDisplayName(u"Full skin");
  skin->GetDetails()->SetGroupName(u"Tests");
  skin->GetDetails()->SetNotes(u"Notes \u00e9\u4e2d");
  // Only the small icon is filled. The large one is left empty on purpose of the round trip, where
  // an empty icon reads back as the default one.
  skin->GetDetails()->GetIcons(sis16)->LoadFromBits(16, 16, TRGBColors(256, 0xFF00FF00), true);
  skin->AddColor(u"Window", clRed);
  skin->AddPropertyInteger(u"Version", 3);
  TqxSkinControlGroup* group = skin->AddGroup(u"Common");
  group->AddPropertyBool(u"Flag", true);
  TqxSkinElement* element = group->AddElement(u"Button");
  element->SetColor(clBlue);
  element->SetAlpha(200);
  element->SetTextColor(clYellow);
  element->GetContentOffset()->SetRect(TRect(1, 2, 3, 4));
  element->GetMinSize()->SetSize(TSize(5, 6));
  element->GetBorders()->GetRight()->SetColor(clGreen);
  element->GetBorders()->GetRight()->SetThin(3);
  TqxSkinImage* image = element->GetImage();
  image->GetTexture()->LoadFromBits(6, 2, TRGBColors(12, 0x80402010), true);
  image->SetImageCount(3);
  image->SetImageLayout(ilVertical);
  image->SetStates({esNormal, esHot, esCheckPressed});
  image->SetStretch(smTile);
  image->SetGradient(gmBackwardDiagonal);
  image->SetGradientBeginColor(clRed);
  image->SetGradientEndColor(clBlack);
  image->GetMargins()->SetRect(TRect(1, 1, 1, 1));
  element->GetGlyph()->SetStretch(smNoResize);
  TqxSkinAlternateImageAttributes* alternate = element->AddAlternateImageAttributes(esPressed, 1);
  alternate->SetAlpha(100);
  alternate->SetGradient(gmVertical);
  alternate->SetGradientBeginColor(clWhite);
  alternate->GetBordersInner()->GetBottom()->SetColor(clRed);
  alternate->GetContentOffsets()->SetRect(TRect(-1, 0, 0, 2));
  element->AddPropertyColor(u"TextColorHot", clFuchsia);
  static_cast<TqxSkinRectProperty*>(element->AddProperty(u"R", TqxSkinRectProperty::StaticClass()))
      ->SetValueByIndex(3, 9);
  static_cast<TqxSkinSizeProperty*>(element->AddProperty(u"Sz", TqxSkinSizeProperty::StaticClass()))
      ->SetValue(TSize(8, 9));
  // The two text classes get different content: an accented Latin letter for the plain one and
  // Chinese characters for the wide one, so a wide value that was narrowed on its way to the
  // stream would come back changed.
  static_cast<TqxSkinStringProperty*>(element->AddProperty(u"Str", TqxSkinStringProperty::StaticClass()))
      ->SetValue(u"caf\u00e9");
  static_cast<TqxSkinStringProperty*>(element->AddProperty(u"Wide", TqxSkinWideStringProperty::StaticClass()))
      ->SetValue(u"\u4e2d\u6587");
  // Left as it was made, so a second element consisting of defaults is written after the full one.
  // If reading the first ended at the wrong byte, this one would show it.
  group->AddElement(u"Plain");
  return skin;
}

// Compares by position, so both skins need their groups and elements in the same order. The large
// icon is left out because an empty one is replaced on reading. A failed assertion leaves this
// function only; the calling test goes on.
void expect_same_skin(TqxSkin* A, TqxSkin* B) {
  EXPECT_EQ(A->GetName(), B->GetName());
  EXPECT_EQ(A->GetDetails()->GetDisplayName(), B->GetDetails()->GetDisplayName());
  EXPECT_EQ(A->GetDetails()->GetGroupName(), B->GetDetails()->GetGroupName());
  EXPECT_EQ(A->GetDetails()->GetNotes(), B->GetDetails()->GetNotes());
  EXPECT_TRUE(A->GetDetails()->GetIcons(sis16)->Compare(B->GetDetails()->GetIcons(sis16)));
  EXPECT_TRUE(A->GetColorList()->Compare(B->GetColorList()));
  EXPECT_TRUE(A->GetPropertyList()->Compare(B->GetPropertyList()));
  ASSERT_EQ(A->GroupCount(), B->GroupCount());
  for (int g = 0; g < A->GroupCount(); ++g) {
    TqxSkinControlGroup* ga = A->GetGroups(g);
    TqxSkinControlGroup* gb = B->GetGroups(g);
    EXPECT_EQ(ga->GetName(), gb->GetName());
    EXPECT_TRUE(ga->GetPropertyList()->Compare(gb->GetPropertyList()));
    ASSERT_EQ(ga->GetCount(), gb->GetCount());
    for (int e = 0; e < ga->GetCount(); ++e)
      EXPECT_TRUE(ga->GetElements(e)->Compare(gb->GetElements(e))) << e;
  }
}

TEST_F(SkinsCoreTest, ASavedSkinReadsBackEqualAndReplacesWhatWasThere) {
  auto saved = full_skin();
  TMemoryStream stream;
  saved->SaveToStream(&stream);
  auto loaded = new_skin(u"Before");
  loaded->AddGroup(u"Stale")->AddElement(u"Old");
  loaded->AddColor(u"Stale", clRed);
  int reports = 0;
  // Attached after the stale items were added, so the count covers the load alone. Saving leaves
  // the stream at its end, hence the rewind before reading.
  loaded->SetOnChange([&](TObject*, TqxSkinChanges) { ++reports; });
  stream.SetPosition(0);
  loaded->LoadFromStream(&stream);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "read to the last byte";
  EXPECT_EQ(reports, 1) << "one load, one report";
  expect_same_skin(saved.get(), loaded.get());
  EXPECT_EQ(loaded->GetGroupByName(u"Stale"), nullptr);
  EXPECT_EQ(loaded->GetColorByName(u"Stale"), nullptr);
  EXPECT_FALSE(loaded->GetDetails()->GetIcons(sis48)->GetEmpty()) << "an empty icon reads as the default";
  // An image read has no source of its own: it follows its element's name.
  TqxSkinElement* button = loaded->GetGroupByName(u"Common")->GetElementByName(u"Button");
  EXPECT_EQ(button->GetImage()->GetSourceName(), u"Common\\Button_Image.png");
  button->SetName(u"Knob");
  EXPECT_EQ(button->GetImage()->GetSourceName(), u"Common\\Knob_Image.png");
  button->SetName(u"Button");

  // What was read belongs to the skin it was read into and reports to it.
  EXPECT_EQ(button->GetGroup()->GetSkin(), loaded.get());
  EXPECT_EQ(loaded->GetColors(0)->GetOwner(), loaded.get());
  EXPECT_EQ(loaded->GetProperties(0)->GetOwner(), loaded.get());
  // Three changes follow, one each in an element, a colour and a property. Three reports show that
  // all three lists were connected to this skin when what was read was moved into it.
  reports = 0;
  button->SetAlpha(1);
  loaded->GetColors(0)->SetValue(clBlack);
  loaded->GetProperties(0)->SetName(u"Renamed");
  EXPECT_EQ(reports, 3);
  // Puts the alpha, colour and name back to what full_skin gave them. The byte comparison at the
  // end would otherwise fail on these edits.
  button->SetAlpha(200);
  loaded->GetColors(0)->SetValue(clRed);
  loaded->GetProperties(0)->SetName(u"Version");

  // And a second save writes the same bytes.
  TMemoryStream again;
  // The saved skin had no large icon and loading filled in the default. It has to be emptied
  // again, or the second save would carry image bytes that the first did not have.
  loaded->GetDetails()->GetIcons(sis48)->Clear();
  loaded->SaveToStream(&again);
  EXPECT_EQ(bytes_of(again), bytes_of(stream));
}

// The element body of an older stream: image count after the alpha below 1.1, two discarded
// strings per border side below 1.09.
Bytes element_body(double AVersion, int AImageCount) {
  Bytes body;
  body.i32(clRed).u8(128);
  // The count is written in exactly one of two places: once here for the whole element in older
  // versions, or inside each of the two images from 1.1 on. The small tolerance keeps a version
  // that is off by rounding on the right side of the limit.
  if (AVersion < 1.1 - 1e-9) body.i32(AImageCount);
  body.rect(1, 2, 3, 4);
  for (int image = 0; image < 2; ++image) {
    body.rect(0, 0, 0, 0).u8(ilVertical);
    if (AVersion >= 1.1 - 1e-9) body.i32(AImageCount);
    // The mask 0x0003 has the two lowest bits set, which read back as esNormal and esHot.
    body.u16(0x0003).u8(smTile);
    if (AVersion >= 1.02 - 1e-9) body.i32(clNone).i32(clNone).u8(gmVertical);
    // A block of length 0: the image has no texture, and no bytes follow the length.
    body.i32(0);
  }
  for (int side = 0; side < 4; ++side) {
    if (AVersion < 1.09 - 1e-9) body.ansi("discard").ansi("me");
    // The thickness tells the sides apart, running from 1 to 4. The bottom is the last side in the
    // stream and therefore has to read back as 4.
    body.i32(clGreen).i32(side + 1);
  }
  body.i32(clBlue).i32(5).i32(6).i32(0);
  return body;
}

Bytes skin_with_element(double AVersion, int AImageCount) {
  Bytes bytes;
  bytes.header(AVersion).ansi("Old");
  // From 1.04 on the details follow the name directly: display name, group name, notes and the
  // lengths of two icons. An older stream goes straight on to its lists.
  if (AVersion >= 1.04 - 1e-9) bytes.ansi("Shown").ansi("Group").wide(u"").i32(0).i32(0);
  bytes.i32(0)
      .i32(0)
      .i32(1)
      .ansi("Common")
      .i32(1)
      .ansi("Button")
      .append(element_body(AVersion, AImageCount))
      .i32(0);
  return bytes;
}

TEST_F(SkinsCoreTest, OlderVersionsReadTheirElementForms) {
  // The element's count of an older stream goes through the image count's rule; an image's own
  // count is stored as read.
  struct Case {
    double Version;
    int ImageCount;
    int Stored;
  };
  // The versions sit on both sides of each change: 1.05 and 1.08 carry the discarded border
  // strings, 1.09 does not but still has one count for the element, and 1.1 has a count for each
  // image. A count of 0 becomes 1 in 1.05 and stays 0 in 1.1.
  for (const Case& c : {Case{1.05, 3, 3}, Case{1.05, 0, 1}, Case{1.08, 2, 2}, Case{1.09, 4, 4},
                        Case{1.1, 5, 5}, Case{1.1, 0, 0}}) {
    TMemoryStream stream;
    skin_with_element(c.Version, c.ImageCount).into(stream);
    auto skin = new_skin();
    skin->LoadFromStream(&stream);
    // The strictest check of the layout: a field skipped or read twice would leave the position
    // off the end even if the values looked right.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << c.Version;
    TqxSkinElement* element = skin->GetGroupByName(u"Common")->GetElementByName(u"Button");
    ASSERT_NE(element, nullptr) << c.Version;
    EXPECT_EQ(element->GetImage()->GetImageCount(), c.Stored) << c.Version;
    EXPECT_EQ(element->GetGlyph()->GetImageCount(), c.Stored) << c.Version;
    EXPECT_EQ(element->GetAlpha(), 128);
    EXPECT_EQ(element->GetBorders()->GetBottom()->GetThin(), 4) << c.Version;
    EXPECT_EQ(element->GetBorders()->GetLeft()->GetColor(), clGreen);
    EXPECT_EQ(element->GetTextColor(), clBlue);
    EXPECT_EQ(element->GetMinSize()->GetSize(), TSize(5, 6));
    EXPECT_EQ(element->GetImage()->GetStates(), (TqxSkinElementStates{esNormal, esHot}));
    EXPECT_EQ(element->GetImage()->GetGradient(), gmVertical);
  }
}

TEST_F(SkinsCoreTest, StreamsBefore104AreUpgraded) {
  Bytes old;
  old.header(1.03).ansi("Old").i32(0);
  // In this old form the display name and the group name are ordinary string properties, and the
  // icon is an element of the Common group. The upgrade has to move them into the details and take
  // them out of the lists, which is why no property and no SkinIcon element is expected
  // afterwards.
  old.i32(2).ansi("TqxSkinStringProperty").ansi("DisplayName").ansi("Old Skin");
  old.ansi("TqxSkinStringProperty").ansi("SkinGroupName").ansi("Retro");
  old.i32(1).ansi("Common").i32(2).ansi("SkinIcon").append(element_body(1.03, 1));
  old.ansi("Other").append(element_body(1.03, 1)).i32(0);
  TMemoryStream stream;
  old.into(stream);
  auto skin = new_skin();
  skin->LoadFromStream(&stream);
  EXPECT_EQ(skin->GetDetails()->GetDisplayName(), u"Old Skin");
  EXPECT_EQ(skin->GetDetails()->GetGroupName(), u"Retro");
  EXPECT_EQ(skin->PropertyCount(), 0);
  TqxSkinControlGroup* common = skin->GetGroupByName(u"Common");
  EXPECT_EQ(common->GetElementByName(u"SkinIcon"), nullptr);
  EXPECT_NE(common->GetElementByName(u"Other"), nullptr);
  EXPECT_EQ(skin->GetDetails()->GetIcons(sis48)->GetWidth(), 48);

  // Only the details: the same upgrade through a skin of its own.
  auto* details = NewObject<TqxSkinDetails>();
  // The skin has read the stream to its end, so it is rewound. The details alone cannot stop after
  // the name here: what they need lies in the property list and the elements further on.
  stream.SetPosition(0);
  EXPECT_TRUE(details->LoadFromStream(&stream));
  EXPECT_EQ(details->GetGroupName(), u"Retro");
  EXPECT_EQ(details->GetDataOffset(), 0);
  details->Free();

  // Without the properties: the name and "Custom Skins"; a DisplayName of another class fails.
  Bytes bare;
  bare.header(1.0).ansi("Bare").i32(0).i32(0).i32(0);
  bare.into(stream);
  skin->LoadFromStream(&stream);
  EXPECT_EQ(skin->GetDetails()->GetDisplayName(), u"Bare");
  EXPECT_EQ(skin->GetDetails()->GetGroupName(), u"Custom Skins");
  Bytes wrong;
  // The property has the name the upgrade looks for but holds an integer, so taking it as text
  // fails. By then part of the stream has been read, and the skin still has to show its earlier
  // name.
  wrong.header(1.03)
      .ansi("Wrong")
      .i32(0)
      .i32(1)
      .ansi("TqxSkinIntegerProperty")
      .ansi("DisplayName")
      .i32(1)
      .i32(0);
  wrong.into(stream);
  EXPECT_THROW(skin->LoadFromStream(&stream), EInvalidCast);
  EXPECT_EQ(skin->GetName(), u"Bare") << "a failed load keeps the skin";

  // 1.04 is not upgraded: the properties stay.
  Bytes current;
  // From 1.04 the details have their own place, so a property that happens to be named DisplayName
  // is ordinary data: the display name is D and the property remains.
  current.header(1.04).ansi("New").ansi("D").ansi("G").wide(u"N").i32(0).i32(0);
  current.i32(0).i32(1).ansi("TqxSkinStringProperty").ansi("DisplayName").ansi("kept").i32(0);
  current.into(stream);
  skin->LoadFromStream(&stream);
  EXPECT_EQ(skin->GetDetails()->GetDisplayName(), u"D");
  EXPECT_EQ(skin->PropertyCount(), 1);
}

TEST_F(SkinsCoreTest, ImageBlocksAndThePartStream) {
  auto* image = NewObject<TqxPNGImage>();
  image->LoadFromBits(3, 3, TRGBColors(9, 0xFF0000FF), true);
  TMemoryStream stream;
  Bytes().i32(0).into(stream);
  qxSkinReadImage(&stream, image);
  EXPECT_EQ(image->GetWidth(), 3) << "a 0-byte block keeps the image";
  EXPECT_EQ(stream.GetPosition(), 4);

  // The loader may read less than the block: the position goes to the block's end regardless.
  std::vector<std::uint8_t> png = skins_test::png_bytes(4, 0xFF00FF00);
  Bytes block;
  // The length claims five bytes more than the PNG has, and the five bytes are there as a 4-byte
  // integer and one single byte. The integer 77 after them reads correctly only if the position is
  // set to the end of the block and not to where the decoder stopped.
  block.i32(std::int32_t(png.size() + 5));
  block.Data.insert(block.Data.end(), png.begin(), png.end());
  block.i32(0).u8(0).i32(77);
  block.into(stream);
  qxSkinReadImage(&stream, image);
  EXPECT_EQ(image->GetWidth(), 4);
  EXPECT_EQ(qxSkinReadInteger(&stream), 77);

  // Bytes that are no image: whatever the loader makes of them, the stream goes on after them.
  Bytes().i32(6).i32(0x12345678).u8(1).u8(2).i32(78).into(stream);
  try {
    qxSkinReadImage(&stream, image);
  } catch (const Exception&) {
  }
  EXPECT_EQ(qxSkinReadInteger(&stream), 78);

  // The part stream reads and seeks inside its bytes only.
  Bytes().i32(1).i32(2).i32(3).into(stream);
  // Covers 4 bytes from offset 4, the middle one of three integers. A read of 8 bytes yields 4 and
  // the value 2, and seeking 100 ahead or 100 back from the end is held at 4 and 0 instead of
  // reaching the neighbours.
  TqxSkinPartStream part(&stream, 4, 4);
  EXPECT_EQ(part.GetSize(), 4);
  EXPECT_EQ(part.Seek(0, soBeginning), 0);
  std::int32_t values[2] = {};
  EXPECT_EQ(part.Read(values, 8), 4);
  EXPECT_EQ(values[0], 2);
  EXPECT_EQ(part.Seek(100, soBeginning), 4);
  EXPECT_EQ(part.Seek(-100, soEnd), 0);
  image->Free();
}

// --- containers --------------------------------------------------------------------------------

TEST_F(SkinsCoreTest, AContainerListsItsSkinsAndLoadsThemByIndexOrName) {
  auto black = new_skin(u"Black");
  black->AddColor(u"Ink", clBlack);
  auto white = new_skin(u"White");
  TMemoryStream stream;
  // Three bytes in front make sure that offsets are counted from where the container begins in the
  // stream and not from 0.
  stream.WriteBuffer("pre", 3);
  {
    // The inner scope ends the writer before the stream is read, so anything it does on its way
    // out is in place by then.
    TqxSkinBinaryWriter writer(&stream);
    writer.AddSkin(white.get());
    writer.AddSkin(black.get());
  }
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the writer leaves the stream at the end";
  stream.SetPosition(3);
  TqxSkinBinaryReader reader(&stream);
  ASSERT_EQ(reader.GetCount(), 2);
  EXPECT_EQ(reader.SkinNameAt(0), u"White");
  EXPECT_EQ(reader.SkinNameAt(1), u"Black");
  // Three bytes in front, then 18 of header and 4 of count, which make the 22, then 4 for the
  // length of the first skin: its data begins at 29.
  EXPECT_EQ(reader.GetSkinDataOffset(0), 3 + 22 + 4);
  auto skin = new_skin();
  // Here the name is found in spite of its case, unlike groups, elements and colours, whose names
  // have to match exactly.
  EXPECT_TRUE(reader.LoadSkin(skin.get(), u"black"));
  EXPECT_EQ(skin->GetName(), u"Black");
  EXPECT_NE(skin->GetColorByName(u"Ink"), nullptr);
  EXPECT_TRUE(reader.LoadSkin(skin.get(), u""));
  EXPECT_EQ(skin->GetName(), u"White");
  EXPECT_FALSE(reader.LoadSkin(skin.get(), u"Grey"));
  // There are two skins, so 2 is the first index past the end. It is refused with false and, like
  // the unknown name, leaves the skin last loaded in place.
  EXPECT_FALSE(reader.LoadSkin(skin.get(), 2));
  EXPECT_EQ(skin->GetName(), u"White");

  // A skin stream on its own is a list of one, starting where it starts.
  TMemoryStream single;
  single.WriteBuffer("xy", 2);
  black->SaveToStream(&single);
  single.SetPosition(2);
  TqxSkinBinaryReader one(&single);
  ASSERT_EQ(one.GetCount(), 1);
  EXPECT_EQ(one.GetSkinDataOffset(0), 2);
  EXPECT_EQ(one.SkinNameAt(0), u"Black");

  // A container whose second part is no skin is read as one skin stream, without the parts its
  // try found. A count of 22 makes the stream's start read as the details of a skin.
  Bytes part;
  part.header(1.1).ansi("A").ansi("").ansi("").wide(u"").i32(0).i32(0).i32(0).i32(0).i32(0);
  Bytes broken;
  // Read as a skin, the 22 becomes the length of its name, which then swallows the 4-byte part
  // length and the 18-byte header of the part. The texts and zero lengths of the part fall into
  // place as the remaining details. The zeros up to 600 bytes give later reads something to find,
  // while the second part of 4 bytes is too short to be a skin.
  broken.header(1.1)
      .i32(22)
      .i32(std::int32_t(part.Data.size()))
      .append(part)
      .i32(4)
      .ansi("")
      .Data.resize(600);
  TMemoryStream fallback;
  broken.into(fallback);
  TqxSkinBinaryReader fellBack(&fallback);
  ASSERT_EQ(fellBack.GetCount(), 1);
  EXPECT_EQ(fellBack.GetSkinDataOffset(0), 0);

  // A container of no skins is read as such: loading from it changes nothing and says nothing.
  TMemoryStream none;
  { TqxSkinBinaryWriter writer(&none); }
  none.SetPosition(0);
  skin->LoadFromBinaryStream(&none);
  EXPECT_EQ(skin->GetName(), u"White");

  // Saving as a container, then writing on, keeps the skin whole.
  TMemoryStream binary;
  black->SaveToBinaryStream(&binary);
  // The text has to land behind the container. Had saving left the position elsewhere, these four
  // bytes would overwrite part of it and the load would fail.
  binary.WriteBuffer("tail", 4);
  binary.SetPosition(0);
  skin->LoadFromBinaryStream(&binary);
  EXPECT_EQ(skin->GetName(), u"Black");
}

// --- bad input ---------------------------------------------------------------------------------

template <class E> String message_of(const std::function<void()>& AAction) {
  // Catches E and classes derived from it; an exception of another kind passes through and fails
  // the test. The text at the end stands for no exception at all, so it can itself be the expected
  // answer.
  try {
    AAction();
  } catch (const E& e) {
    return e.Message();
  }
  return u"(nothing raised)";
}

TEST_F(SkinsCoreTest, BadInputRaisesItsErrorAndLeavesTheSkinAlone) {
  auto skin = full_skin();
  TMemoryStream good;
  skin->SaveToStream(&good);
  const std::vector<std::uint8_t> bytes = bytes_of(good);
  auto target = new_skin(u"Kept");
  target->AddColor(u"Mine", clRed);
  // Checks the name and one colour, which come from different parts of the stream, so a load that
  // had replaced just one of them before failing would be noticed.
  auto unchanged = [&] { return target->GetName() == u"Kept" && target->GetColorByName(u"Mine"); };
  TMemoryStream stream;

  Bytes garbage;
  garbage.ansi("not a skin at all");
  garbage.into(stream);
  EXPECT_EQ(message_of<EqxSkin>([&] { target->LoadFromStream(&stream); }), u"Invalid stream format");
  stream.SetPosition(0);
  EXPECT_EQ(message_of<EqxSkin>([&] { target->LoadFromBinaryStream(&stream); }), u"Invalid stream format");
  Bytes foo;
  // The first list after the details holds one item whose class is not registered. The list stores
  // class names, so reading has to look the class up before it can make the item.
  foo.header(1.1).ansi("F").ansi("").ansi("").wide(u"").i32(0).i32(0).i32(1).ansi("TqxSkinFoo").ansi("x");
  foo.into(stream);
  EXPECT_EQ(message_of<EClassNotFound>([&] { target->LoadFromStream(&stream); }),
            u"Class TqxSkinFoo not found");
  EXPECT_TRUE(unchanged());

  // Cut anywhere after the header, the stream ends inside some item.
  for (std::size_t cut = 18; cut < bytes.size(); ++cut) {
    stream.Clear();
    stream.WriteBuffer(bytes.data(), std::int64_t(cut));
    stream.SetPosition(0);
    String message = message_of<Exception>([&] { target->LoadFromStream(&stream); });
    ASSERT_EQ(message, u"Stream read error") << cut;
  }
  EXPECT_TRUE(unchanged());

  // Lengths and counts of 2 GB fail before anything is allocated.
  for (int field = 0; field < 3; ++field) {
    // Each stream ends right after the oversized number: the length of the name for field 0, the
    // count of the first list for field 1, the count of groups for field 2. The number has to be
    // weighed against what is left in the stream before memory is asked for.
    Bytes huge;
    huge.header(1.1);
    if (field == 0) huge.i32(0x7FFFFFF0);
    if (field >= 1) huge.ansi("H").ansi("").ansi("").wide(u"").i32(0).i32(0);
    if (field == 1) huge.i32(0x7FFFFFF0);
    if (field == 2) huge.i32(0).i32(0).i32(0x7FFFFFF0);
    huge.into(stream);
    EXPECT_EQ(message_of<Exception>([&] { target->LoadFromStream(&stream); }), u"Stream read error") << field;
  }
  EXPECT_TRUE(unchanged());

  // An image layout, stretch mode or gradient beyond its last value is no skin data.
  Bytes layout = skin_with_element(1.1, 1);
  // What precedes the first image adds up to 91 bytes up to the element's name, then 4 + 1 for
  // colour and alpha and 16 for the offsets, and the image's margins take 16 more: 91 + 5 + 16 +
  // 16 = 128. The assertion catches a change in the helpers that would move the byte.
  ASSERT_EQ(layout.Data[128], ilVertical) << "the glyph's layout byte";
  layout.Data[128] = 2;
  layout.into(stream);
  EXPECT_EQ(message_of<Exception>([&] { target->LoadFromStream(&stream); }), u"Stream read error");
  EXPECT_TRUE(unchanged());

  // The resource is looked up under the skin's own name, so the name given here is the one that
  // appears in the message.
  auto missing = new_skin(u"NOPE");
  EXPECT_EQ(message_of<EResNotFound>([&] { missing->LoadFromModuleResource(GetModuleHandleW(nullptr)); }),
            u"Resource NOPE not found");
}

// Without the drawing library no image could be decoded: a skin stream is left unread.
TEST_F(SkinsCoreTest, WithoutTheDrawingLibraryNothingIsRead) {
  // Built and saved while the library is still bound, because its textures and icon are images.
  // Only the reading is to happen without it.
  auto skin = full_skin();
  TMemoryStream stream;
  skin->SaveToStream(&stream);
  auto target = new_skin(u"Kept");
  target->AddColor(u"Mine", clRed);
  struct Absent {
    // Set before the constructor's body runs, so it holds the true module name. The destructor
    // puts that back even when an assertion leaves the test early, and unbinds again so that later
    // tests do not stay with the missing library.
    const char16_t* Name = detail::gdiplus_module_name;
    Absent() {
      qxUnbindGdiPlus();
      detail::gdiplus_module_name = u"nothere.dll";
    }
    ~Absent() {
      qxUnbindGdiPlus();
      detail::gdiplus_module_name = Name;
    }
  } absent;
  // Without this the rest would prove nothing on a machine where the library was somehow still
  // found.
  ASSERT_FALSE(qxGdiPlusAvailable());
  stream.SetPosition(0);
  EXPECT_EQ(message_of<Exception>([&] { target->LoadFromStream(&stream); }), u"(nothing raised)");
  // Not even the header was consumed, which lets the details be tried on the same stream below
  // without a rewind.
  EXPECT_EQ(stream.GetPosition(), 0);
  EXPECT_EQ(target->GetName(), u"Kept");
  EXPECT_NE(target->GetColorByName(u"Mine"), nullptr);
  EXPECT_EQ(target->GroupCount(), 0);
  // Nor are its details, alone or as a container's list.
  TqxSkinDetails details;
  EXPECT_FALSE(details.LoadFromStream(&stream));
  EXPECT_EQ(details.GetName(), u"");
  TMemoryStream container;
  skin->SaveToBinaryStream(&container);
  container.SetPosition(0);
  EXPECT_EQ(message_of<Exception>([&] { target->LoadFromBinaryStream(&container); }), u"(nothing raised)");
  EXPECT_EQ(container.GetPosition(), 0);
  EXPECT_EQ(TqxSkinBinaryReader(&container).GetCount(), 0);
  EXPECT_EQ(target->GetName(), u"Kept");
}

// --- files and resources -----------------------------------------------------------------------

TEST_F(SkinsCoreTest, SkinsAndImagesGoToFilesAndComeFromResources) {
  kx::testing::ScratchFolder folder("kx-skins");
  ASSERT_FALSE(folder.path().empty());
  auto path = [&](const char* AName) { return UTF8ToString((folder / AName).string()); };
  auto saved = full_skin();
  auto loaded = new_skin();
  saved->SaveToFile(path("full.skin"));
  loaded->LoadFromFile(path("full.skin"));
  expect_same_skin(saved.get(), loaded.get());
  // Renamed between the two saves, so the name expected after the second load cannot be left over
  // from the first.
  saved->SetName(u"Container");
  saved->SaveToBinaryFile(path("full.skins"));
  loaded->LoadFromBinaryFile(path("full.skins"));
  EXPECT_EQ(loaded->GetName(), u"Container");

  // An image saves as PNG under its name with the extension replaced; the Name property's setter
  // loads a file and keeps it as the image's source.
  TqxSkinElement* button = saved->GetGroupByName(u"Common")->GetElementByName(u"Button");
  // Only the last extension is replaced: face.v1.bmp becomes face.v1.png. Cutting at the first dot
  // would give face.png.
  button->GetImage()->SaveToFile(path("face.v1.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "face.v1.png"));
  TqxSkinImage* glyph = button->GetGlyph();
  // Setting the name loads the file, but reading it back gives the name built from the element,
  // Button_Glyph.png. The path is kept as the source name instead.
  glyph->SetName(path("face.v1.png"));
  EXPECT_TRUE(glyph->GetTexture()->Compare(button->GetImage()->GetTexture()));
  EXPECT_EQ(glyph->GetSourceName(), path("face.v1.png"));
  EXPECT_EQ(glyph->GetName(), u"Button_Glyph.png");

  // The default icons, 16 and 48 pixels square with their transparency, by any case of name.
  glyph->LoadFromResource(GetModuleHandleW(nullptr), u"DefaultSkinIconLarge", u"QXSKINS");
  EXPECT_EQ(glyph->GetTexture()->GetWidth(), 48);
  EXPECT_EQ(glyph->GetTexture()->GetHeight(), 48);
  EXPECT_TRUE(glyph->GetTexture()->GetIsAlphaUsed());
  glyph->LoadFromResource(GetModuleHandleW(nullptr), u"DEFAULTSKINICONSMALL", u"QXSKINS");
  EXPECT_EQ(glyph->GetTexture()->GetWidth(), 16);
  EXPECT_EQ(glyph->GetTexture()->GetHeight(), 16);
  EXPECT_THROW(glyph->LoadFromResource(GetModuleHandleW(nullptr), u"NOPE", u"QXSKINS"), EResNotFound);
}

// A skin resource reads to exactly its last byte, and its details alone without its groups.
void expect_skin_resource(const String& AName, int AColors, int AGroups) {
  SCOPED_TRACE(StringToUTF8(AName));
  TResourceStream stream(GetModuleHandleW(nullptr), AName, u"QXSKINS");
  double version = 0;
  ASSERT_TRUE(qxSkinReadHeader(&stream, version));
  EXPECT_EQ(version, 1.1);
  // Reading the header on its own moved the position, and the skin expects to start at the header
  // again.
  stream.SetPosition(0);
  auto skin = new_skin(AName);
  skin->LoadFromStream(&stream);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());
  EXPECT_EQ(skin->ColorCount(), AColors);
  EXPECT_EQ(skin->PropertyCount(), 0);
  EXPECT_EQ(skin->GroupCount(), AGroups);

  auto* details = NewObject<TqxSkinDetails>();
  stream.SetPosition(0);
  EXPECT_TRUE(details->LoadFromStream(&stream));
  EXPECT_EQ(details->GetDisplayName(), skin->GetDetails()->GetDisplayName());
  // The details end before the lists, so something has to be left in the stream. A reader that
  // went through the whole skin to get them would fail here.
  EXPECT_LT(stream.GetPosition(), stream.GetSize());
  details->Free();

  auto byName = new_skin(AName);
  byName->LoadFromModuleResource(GetModuleHandleW(nullptr));
  EXPECT_EQ(byName->GroupCount(), AGroups);
}

TEST_F(SkinsCoreTest, SkinResourcesReadToTheirLastByte) {
  // A skin of the built-in skins' shape, carried as a resource of this program for the whole run.
  static const std::vector<std::uint8_t> data = [] {
    // The 15 colours and 14 groups are the counts passed to expect_skin_resource below. One
    // element gets a small texture so that an image block lies in the middle of the data.
    auto skin = new_skin(u"Fixture");
    skin->GetDetails()->SetDisplayName(u"Fixture skin");
    for (int i = 0; i < 15; ++i) skin->AddColor(u"Color" + IntToStr(i), TColor(i));
    for (int i = 0; i < 14; ++i) skin->AddGroup(u"Group" + IntToStr(i))->AddElement(u"Element");
    skin->GetGroups(3)->GetElements(0)->GetImage()->GetTexture()->LoadFromBits(
        4, 4, TRGBColors(16, 0xFF102030), true);
    TMemoryStream saved;
    skin->SaveToStream(&saved);
    return bytes_of(saved);
  }();
  // Holds a pointer into the data and no copy, so both are static and outlive the registration.
  // The name is in capitals while the lookup uses mixed case, since resource names are matched
  // regardless of it.
  static const kx::win::ResourceEntry entry = {0, u"QXSKINS", 0, u"SKINFIXTURE", data.data(), data.size()};
  // The initialiser of a static runs once, so the resource is registered a single time even if the
  // test is repeated in one process.
  static const bool registered = (kx::win::RegisterResources(&entry, 1), true);
  (void)registered;
  expect_skin_resource(u"SkinFixture", 15, 14);

  // The program's own skins.
  for (const char16_t* name : {u"Black", u"MirkalonStyle"}) expect_skin_resource(name, 15, 14);
}

// The fuzz targets start from valid input: each stream seed reads to its last byte, each
// container seed lists its skins.
TEST_F(SkinsCoreTest, TheFuzzSeedsAreValidInput) {
  // Counts the seeds that were really tried. Without the check at the end, an empty folder would
  // let the test pass with nothing read; a seed added or removed means changing the number there.
  int seeds = 0;
  for (const char* target : {"SkinStreamFuzz", "SkinContainerFuzz"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path("../fuzz/seeds") / target)) {
      SCOPED_TRACE(entry.path().string());
      // Inputs that once found a fault are kept beside the seeds to be replayed: they need not be
      // valid skins.
      if (entry.path().filename().string().starts_with("found-")) continue;
      ++seeds;
      TMemoryStream stream;
      stream.LoadFromFile(UTF8ToString(entry.path().string()));
      auto skin = new_skin();
      if (std::string(target) == "SkinStreamFuzz") {
        skin->LoadFromStream(&stream);
        EXPECT_EQ(stream.GetPosition(), stream.GetSize());
      } else {
        TqxSkinBinaryReader reader(&stream);
        EXPECT_GE(reader.GetCount(), 1);
        // Loads every listed skin into the same object, which works because each load replaces
        // what the one before brought in.
        for (int i = 0; i < reader.GetCount(); ++i) EXPECT_TRUE(reader.LoadSkin(skin.get(), i));
      }
    }
  EXPECT_EQ(seeds, 8);
}

} // namespace
