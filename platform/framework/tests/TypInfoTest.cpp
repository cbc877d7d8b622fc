/*
 * Checks that published properties can be listed, described, read and written by name, and that
 * events compare and run as expected. The property tests use the class tree from TestClasses and
 * set values through the name-based functions, then compare both the fields and what the matching
 * getters return. Failing calls are checked by exception type and, where the wording matters, by
 * message.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "platform/framework/TypInfo.h"

namespace {

std::vector<String> names(const TPropList& AList) {
  std::vector<String> result;
  for (PPropInfo info : AList) result.push_back(info->Name);
  return result;
}

TEST(PublishedProperties, ListInDeclarationOrderWithInheritedFirst) {
  TPropList list = GetPropList(TTestChild::StaticClass());
  std::vector<String> expected = {u"Name",   u"Tag",   u"Count", u"Small",   u"Letter",  u"Color", u"Visible",
                                  u"Colors", u"Ratio", u"Scale", u"Caption", u"Narrow",  u"Big",   u"Price",
                                  u"Value",  u"Font",  u"Items", u"Buddy",   u"OnClick", u"Extra"};
  EXPECT_EQ(names(list), expected);
  // The redeclared Count keeps its place but carries the new default.
  EXPECT_EQ(GetPropInfo(TTestChild::StaticClass(), u"count")->Default, 5);
  EXPECT_EQ(GetPropInfo(TTestObject::StaticClass(), u"Count")->Default, 0);
  // The kind filter keeps the declaration order.
  EXPECT_EQ(names(GetPropList(TTestObject::StaticClass(), {tkClass})),
            (std::vector<String>{u"Font", u"Items", u"Buddy"}));
  EXPECT_TRUE(IsPublishedProp(TTestChild::StaticClass(), u"Extra"));
  EXPECT_FALSE(IsPublishedProp(TTestObject::StaticClass(), u"Extra"));
}

TEST(PublishedProperties, KindsOfEveryPropertyType) {
  struct Case {
    const char16_t* name;
    TTypeKind kind;
  };
  // A bool counts as an enumeration and a Currency as a float, which decides the accessor that
  // fits them.
  const Case cases[] = {
      {u"Count", tkInteger},       {u"Small", tkInteger},  {u"Letter", tkWChar},   {u"Color", tkEnumeration},
      {u"Visible", tkEnumeration}, {u"Colors", tkSet},     {u"Ratio", tkFloat},    {u"Scale", tkFloat},
      {u"Caption", tkUString},     {u"Narrow", tkLString}, {u"Big", tkInt64},      {u"Price", tkFloat},
      {u"Value", tkVariant},       {u"Font", tkClass},     {u"OnClick", tkMethod}, {u"Tag", tkInt64}};
  for (const auto& c : cases)
    EXPECT_EQ(PropType(TTestObject::StaticClass(), c.name), c.kind) << StringToUTF8(c.name);
  EXPECT_EQ(GetPropInfo(TTestObject::StaticClass(), u"Small")->PropType->OrdType, otUByte);
  EXPECT_EQ(GetPropInfo(TTestObject::StaticClass(), u"Scale")->PropType->FloatType, ftSingle);
  EXPECT_EQ(GetObjectPropClass(GetPropInfo(TTestObject::StaticClass(), u"Font")), TTestFont::StaticClass());
  // No object is involved, so the class given is the declared one.
  EXPECT_EQ(GetObjectPropClass(GetPropInfo(TTestObject::StaticClass(), u"Buddy")), TComponent::StaticClass());
}

TEST(PublishedProperties, EveryKindRoundTripsByName) {
  TTestChild object(nullptr);
  SetOrdProp(&object, u"Count", 42);
  // 200 fits an unsigned byte but not a signed one.
  SetOrdProp(&object, u"Small", 200);
  SetOrdProp(&object, u"Letter", u'Z');
  SetEnumProp(&object, u"Color", u"tcBlue");
  // Element names are matched without regard to case, but read back in their declared spelling,
  // "False".
  SetEnumProp(&object, u"Visible", u"false");
  // Brackets and blanks are accepted on input. The text read back has no blanks, and has brackets
  // only when asked for.
  SetSetProp(&object, u"Colors", u"[tcGreen, tcBlue]");
  // 2.5 and 0.25 are exact in binary, the latter even as a float, so they can be compared for
  // equality.
  SetFloatProp(&object, u"Ratio", 2.5);
  SetFloatProp(&object, u"Scale", 0.25);
  SetStrProp(&object, u"Caption", u"Hello");
  // A narrow string property holds UTF-8, so the accented letter becomes the two bytes C3 AF and
  // turns back into one character when read.
  SetStrProp(&object, u"Narrow", u"na\u00efve");
  // The value is beyond 32 bits, so any narrowing on the way would show.
  SetInt64Prop(&object, u"Big", 5000000000LL);
  SetOrdProp(&object, u"Extra", -3);
  SetFloatProp(&object, u"Price", 12.3456);
  SetVariantProp(&object, u"Value", Variant(u"text"));

  EXPECT_EQ(object.Count, 42);
  EXPECT_EQ(object.Small, 200);
  EXPECT_EQ(object.Letter, u'Z');
  EXPECT_EQ(object.Color, tcBlue);
  EXPECT_FALSE(object.Visible);
  EXPECT_EQ(object.Colors, (TTestColors{tcGreen, tcBlue}));
  EXPECT_EQ(object.Narrow, "na\xc3\xafve");
  EXPECT_EQ(object.Extra, -3);
  // A Currency counts in ten-thousandths: 12.3456 is held as 123456.
  EXPECT_EQ(object.Price.Raw(), 123456);
  EXPECT_EQ(GetPropInfo(&object, u"Price")->PropType->FloatType, ftCurr);
  EXPECT_EQ(GetFloatProp(&object, u"Price"), 12.3456);
  EXPECT_EQ(VarToStr(GetVariantProp(&object, u"Value")), u"text");

  EXPECT_EQ(GetOrdProp(&object, u"Count"), 42);
  EXPECT_EQ(GetEnumProp(&object, u"Color"), u"tcBlue");
  EXPECT_EQ(GetEnumProp(&object, u"Visible"), u"False");
  EXPECT_EQ(GetSetProp(&object, u"Colors", true), u"[tcGreen,tcBlue]");
  EXPECT_EQ(GetSetProp(&object, u"Colors"), u"tcGreen,tcBlue");
  EXPECT_EQ(GetFloatProp(&object, u"Ratio"), 2.5);
  EXPECT_EQ(GetFloatProp(&object, u"Scale"), 0.25);
  EXPECT_EQ(GetStrProp(&object, u"Caption"), u"Hello");
  EXPECT_EQ(GetStrProp(&object, u"Narrow"), u"na\u00efve");
  EXPECT_EQ(GetInt64Prop(&object, u"Big"), 5000000000LL);
  EXPECT_EQ(GetObjectProp(&object, u"Font"), object.Font);
  // The font is not a TComponent, so asking for that class gives null and no exception.
  EXPECT_EQ(GetObjectProp(&object, u"Font", TComponent::StaticClass()), nullptr);

  TComponent buddy(nullptr);
  SetObjectProp(&object, u"Buddy", &buddy);
  EXPECT_EQ(object.Buddy, &buddy);
  // Writing is stricter than reading: an object of the wrong class raises.
  EXPECT_THROW(SetObjectProp(&object, u"Buddy", object.Font), EInvalidCast);

  int clicks = 0;
  TNotifyEvent handler = [&](TObject*) { ++clicks; };
  SetMethodProp(&object, u"OnClick", handler.AsMethod());
  object.OnClick(&object);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(GetMethodProp(&object, u"OnClick") == handler.AsMethod());
  // This handler takes an int where OnClick passes an object, and the mismatch is caught when it
  // is assigned, not when it is called.
  TMethodEvent<int> other = [](int) {};
  EXPECT_THROW(SetMethodProp(&object, u"OnClick", other.AsMethod()), EInvalidCast);
}

TEST(PublishedProperties, BadNamesAndElementsRaiseThePlatformErrors) {
  TTestObject object(nullptr);
  try {
    SetEnumProp(&object, u"Color", u"tcPurple");
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid property element: tcPurple");
  }
  try {
    SetSetProp(&object, u"Colors", u"[tcRed,tcNone]");
    FAIL();
  } catch (const EPropertyConvertError& e) {
    EXPECT_EQ(e.Message(), u"Invalid property element: tcNone");
  }
  EXPECT_EQ(object.Colors, TTestColors{tcRed});
  try {
    GetOrdProp(&object, u"Missing");
    FAIL();
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), u"Property Missing does not exist");
  }
  // The accessor must fit the kind of the property; a number is not converted to text, nor text to
  // a number.
  EXPECT_THROW(GetStrProp(&object, u"Count"), EPropertyError);
  EXPECT_THROW(GetOrdProp(&object, u"Caption"), EPropertyError);
}

TEST(PublishedProperties, EnumerationNamesAndValues) {
  PTypeInfo color = TypeInfo<TTestColor>();
  EXPECT_EQ(color->Name, u"TTestColor");
  EXPECT_EQ(color->NameList, (std::vector<String>{u"tcRed", u"tcGreen", u"tcBlue"}));
  EXPECT_EQ(GetEnumName(color, 1), u"tcGreen");
  // An ordinal out of range gives an empty name, and an unknown name gives -1; neither raises.
  EXPECT_EQ(GetEnumName(color, 7), u"");
  EXPECT_EQ(GetEnumValue(color, u"TCBLUE"), 2);
  EXPECT_EQ(GetEnumValue(color, u"x"), -1);
  EXPECT_EQ(GetEnumName(TypeInfo<bool>(), 1), u"True");
  EXPECT_EQ(SetToString(TypeInfo<TTestColors>(), 0, true), u"[]");
  EXPECT_EQ(StringToSet(TypeInfo<TTestColors>(), u"[]"), 0);
  // Each element is the bit of its ordinal, so tcRed gives 1 and tcBlue gives 4, making 5 in
  // whatever order they are named.
  EXPECT_EQ(StringToSet(TypeInfo<TTestColors>(), u"tcBlue,tcRed"), 5);
}

TEST(PublishedProperties, StoredFlagsAndFunctions) {
  TTestObject object(nullptr);
  // The name has not been set, so there is nothing to store.
  EXPECT_FALSE(IsStoredProp(&object, u"Name"));
  EXPECT_TRUE(IsStoredProp(&object, u"Caption"));
  object.Caption = u"skip";
  EXPECT_FALSE(IsStoredProp(&object, u"Caption"));
}

TEST(Events, DelegatesCompareByObjectAndMethod) {
  struct TListener : TObject {
    int Calls = 0;
    void Handle(TObject*) { ++Calls; }
    void Other(TObject*) {}
  };
  TListener a, b;
  // e1 and e2 are built separately yet are equal; a different object or a different method makes
  // them differ.
  TNotifyEvent e1(&a, &TListener::Handle), e2(&a, &TListener::Handle), e3(&b, &TListener::Handle),
      e4(&a, &TListener::Other);
  EXPECT_TRUE(e1 == e2);
  EXPECT_FALSE(e1 == e3);
  EXPECT_FALSE(e1 == e4);
  e1(nullptr);
  EXPECT_EQ(a.Calls, 1);
  TNotifyEvent copy = e1;
  EXPECT_TRUE(copy == e1);
  copy.Clear();
  EXPECT_FALSE(copy);
  EXPECT_TRUE(copy == nullptr);
  copy(nullptr); // unassigned: nothing happens
  TDelegate<int(int)> twice = [](int x) { return 2 * x; };
  EXPECT_EQ(twice(21), 42);
  // An unassigned delegate that has a result returns its zero value.
  EXPECT_EQ(TDelegate<int(int)>()(1), 0);

  // A handler that clears its own event still has its captures until it returns.
  TNotifyEvent self;
  std::string seen;
  // The text lives inside the handler, and the first statement drops the event's hold on that
  // handler. Reading text afterwards works only because the running call keeps the handler alive.
  self = [&self, &seen, text = std::string("still here")](TObject*) {
    self = nullptr;
    seen = text;
  };
  self(nullptr);
  EXPECT_EQ(seen, "still here");
  EXPECT_FALSE(self);
}

} // namespace
