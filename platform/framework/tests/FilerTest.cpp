/*
 * Checks the component streaming format from both ends, as literal bytes and as values read back.
 * The small value tests drive a writer or reader on a memory stream, while the component tests
 * build an object tree, store it and read it into a second tree. Writers live in an inner block so
 * that they are gone before their stream is examined, and a stream is rewound before it is read
 * because writing leaves the position at the end. Values carry no names, so a reader has to ask
 * for them in the order written. Later tests cover damaged streams and the identity, order and
 * notifications of collection items.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "platform/framework/Filer.h"

namespace {

// The length is passed explicitly because encoded values contain zero bytes, and a string built
// from the pointer alone would stop at the first of them.
std::string bytes_of(TMemoryStream& AStream) {
  return std::string(static_cast<const char*>(AStream.GetMemory()),
                     static_cast<std::size_t>(AStream.GetSize()));
}

// Runs one write against a new stream and returns the bytes it produced. The inner block destroys
// the writer before the stream is copied, so whatever the writer holds back until its end is
// counted too.
template <class F> std::string written(F AWrite) {
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    AWrite(writer);
  }
  return bytes_of(stream);
}

// Pins the stored bytes themselves, since reading back with the same library would not notice if
// both sides changed together.
TEST(ComponentStream, ValuesTakeTheirPlatformEncoding) {
  struct Case {
    std::string got;
    std::string expected;
  };
  // Numbers are little-endian after a one-byte type mark: 1000 is 0x03E8 and becomes 03 E8 03.
  // Integers take the smallest form that holds them, so 127 fits one byte while 128 needs two.
  // Expected strings holding zeros give their length. Some literals are split because a hex escape
  // swallows following hex digits: "\x05" joined to "alTop" would read as \x05a. For text outside
  // ASCII, a lone é is 2 bytes either way and is kept as UTF-16, while "aébc" takes 5 bytes as
  // UTF-8 against 8. The set value 5 has bits 0 and 2, hence tcRed and tcBlue, closed by an empty
  // name.
  const Case cases[] = {
      {written([](TWriter& w) { w.WriteInteger(100); }), std::string("\x02\x64", 2)},
      {written([](TWriter& w) { w.WriteInteger(1000); }), std::string("\x03\xE8\x03", 3)},
      {written([](TWriter& w) { w.WriteInteger(100000); }), std::string("\x04\xA0\x86\x01\x00", 5)},
      {written([](TWriter& w) { w.WriteInteger(5000000000LL); }),
       std::string("\x13\x00\xF2\x05\x2A\x01\x00\x00\x00", 9)},
      {written([](TWriter& w) { w.WriteInteger(-1); }), std::string("\x02\xFF", 2)},
      // The edges of the 8- and 16-bit forms.
      {written([](TWriter& w) { w.WriteInteger(127); }), std::string("\x02\x7F", 2)},
      {written([](TWriter& w) { w.WriteInteger(128); }), std::string("\x03\x80\x00", 3)},
      {written([](TWriter& w) { w.WriteInteger(-128); }), std::string("\x02\x80", 2)},
      {written([](TWriter& w) { w.WriteInteger(-129); }), std::string("\x03\x7F\xFF", 3)},
      {written([](TWriter& w) { w.WriteInteger(-32768); }), std::string("\x03\x00\x80", 3)},
      {written([](TWriter& w) { w.WriteInteger(-32769); }), std::string("\x04\xFF\x7F\xFF\xFF", 5)},
      {written([](TWriter& w) { w.WriteBoolean(true); }), "\x09"},
      {written([](TWriter& w) { w.WriteIdent(u"nil"); }), "\x0D"},
      {written([](TWriter& w) { w.WriteIdent(u"alTop"); }), "\x07\x05"
                                                            "alTop"},
      {written([](TWriter& w) { w.WriteString(u"ab"); }), "\x06\x02"
                                                          "ab"},
      {written([](TWriter& w) { w.WriteString(String(256, u'x')); }),
       "\x0C" + std::string("\x00\x01\x00\x00", 4) + std::string(256, 'x')},
      {written([](TWriter& w) { w.WriteString(u"\u00e9"); }), std::string("\x12\x01\x00\x00\x00\xE9\x00", 7)},
      {written([](TWriter& w) { w.WriteString(u"a\u00e9bc"); }), std::string("\x14\x05\x00\x00\x00"
                                                                             "a\xC3\xA9"
                                                                             "bc",
                                                                             10)},
      {written([](TWriter& w) { w.WriteFloat(1.0); }),
       std::string("\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 11)},
      {written([](TWriter& w) { w.WriteCurrency(Currency::FromRaw(12345)); }),
       std::string("\x10\x39\x30\x00\x00\x00\x00\x00\x00", 9)},
      {written([](TWriter& w) { w.WriteSet(TypeInfo<TTestColors>(), 5); }),
       "\x0B\x05tcRed\x06tcBlue" + std::string(1, '\0')},
      {written([](TWriter& w) {
         // An empty list is still two bytes, its opening mark and the zero that closes it.
         w.WriteListBegin();
         w.WriteListEnd();
       }),
       std::string("\x01\x00", 2)},
  };
  // The index is printed because a mismatch in raw bytes is hard to match to a table row by eye.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// The reads below mirror the writes one for one; swapping two of them would meet the wrong type
// mark.
TEST(ComponentStream, ValuesReadBack) {
  TMemoryStream stream;
  {
    TWriter w(&stream);
    // Too large for the 16-bit form, so this takes the 32-bit one with a negative value.
    w.WriteInteger(-70000);
    w.WriteInteger(5000000000LL);
    // Floats go through the ten-byte form, whose 64-bit significand holds a double's 53 bits, so
    // the exact comparison below is justified.
    w.WriteFloat(-2.75e-300);
    w.WriteSingle(1.5f);
    w.WriteDouble(3.25);
    w.WriteDate(45000.5);
    w.WriteCurrency(Currency::FromRaw(-15000));
    w.WriteString(u"long \u65e5\u672c text");
    // Written as an identifier and read back as a boolean, which shows that the two share one
    // stored form.
    w.WriteIdent(u"True");
    w.WriteChar(u'q');
  }
  stream.SetPosition(0);
  TReader r(&stream);
  EXPECT_EQ(r.ReadInteger(), -70000);
  // Needs the 64-bit read, as 5000000000 lies beyond the 32-bit range.
  EXPECT_EQ(r.ReadInt64(), 5000000000LL);
  EXPECT_EQ(r.ReadFloat(), -2.75e-300);
  EXPECT_EQ(r.ReadSingle(), 1.5f);
  EXPECT_EQ(r.ReadDouble(), 3.25);
  EXPECT_EQ(r.ReadDate(), 45000.5);
  EXPECT_EQ(r.ReadCurrency().Raw(), -15000);
  EXPECT_EQ(r.ReadString(), u"long \u65e5\u672c text");
  EXPECT_TRUE(r.ReadBoolean());
  EXPECT_EQ(r.ReadChar(), u'q');
}

// A nesting count that was raised on entry and not lowered when an exception leaves would carry
// 100 levels into the deep list. The test therefore fails a hundred times on one reader before
// asking it for real depth.
TEST(ComponentStream, AReaderThatGoesOnAfterErrorsKeepsItsFullDepth) {
  // A hundred lists whose first item is no value, then one list nested 200 deep.
  TMemoryStream stream;
  // 01 opens a list and 0B is the mark of a set, which ReadVariant does not accept as an item.
  for (int i = 0; i < 100; ++i) stream.WriteBuffer("\x01\x0B", 2);
  for (int i = 0; i < 200; ++i) stream.WriteBuffer("\x01", 1);
  // The innermost item is the integer 5, enclosed by the 200 opening bytes before it and the 200
  // closing bytes after it.
  stream.WriteBuffer("\x02\x05", 2);
  for (int i = 0; i < 200; ++i) stream.WriteBuffer("\x00", 1);
  stream.SetPosition(0);
  TReader reader(&stream);
  for (int i = 0; i < 100; ++i) {
    EXPECT_THROW(reader.ReadVariant(), EReadError);
    // Consuming this byte also moves the reader to the next list, so the following round starts at
    // an opening mark.
    EXPECT_EQ(reader.ReadValue(), vaSet); // the byte it stopped at
  }
  Variant deep = reader.ReadVariant();
  // The variant read is already the outermost of the 200 lists, so 199 steps reach the innermost
  // one and the last GetElement takes its number.
  for (int i = 0; i < 199; ++i) deep = deep.GetElement(0);
  EXPECT_EQ(deep.GetElement(0).AsInteger(), 5);
}

// The values include both zeros, a value near the top of the double range, the smallest subnormal
// (4.9e-324) and the smallest normal number. Subnormals need care because the extended format has
// the exponent range to store them as normal numbers, so they must be shifted up and back down.
TEST(ComponentStream, ExtendedConversionKeepsDoubles) {
  for (double value : {0.0, -0.0, 1.0, -3.5, 1e308, 4.9e-324, 2.2250738585072014e-308, 123456.789}) {
    // Ten bytes hold a 64-bit significand followed by 16 bits of sign and exponent.
    std::uint8_t bytes[10];
    DoubleToExtended(value, bytes);
    EXPECT_EQ(ExtendedToDouble(bytes), value);
  }
}

// Reading creates objects from the class names in the stream, so the classes must be registered
// first. The destructor takes them out again to keep the global registry unchanged for other
// tests.
struct TStreamedTest : ::testing::Test {
  TStreamedTest() { RegisterClasses({TTestObject::StaticClass(), TTestChild::StaticClass()}); }
  ~TStreamedTest() override { UnRegisterClasses({TTestObject::StaticClass(), TTestChild::StaticClass()}); }
};

// Gives the source values of many kinds, so that a property lost in the stream shows up as a
// difference in the copy.
TEST_F(TStreamedTest, ComponentsRoundTripWithNestedCollectionsAndDefinedProperties) {
  auto* source = new TTestChild(nullptr);
  source->SetName(u"Root");
  // Owned by the source, so freeing the source at the end releases it too.
  auto* buddy = new TComponent(source);
  buddy->SetName(u"Buddy1");
  source->Count = 9;
  source->Color = tcGreen;
  source->Visible = false;
  source->Colors = {tcGreen, tcBlue};
  source->Ratio = 0.1;
  source->Scale = 2;
  source->Caption = u"Caption \u00e9";
  source->Big = -5000000000LL;
  source->Letter = u'x';
  source->Font->SetName(u"Mono");
  source->Font->SetSize(12);
  // A reference to another component cannot be stored as an address; it has to be found again by
  // name on the reading side.
  source->Buddy = buddy;
  // One item sets just its caption and the other just its width, so the two checks below also show
  // that the items keep their order.
  static_cast<TTestItem*>(source->Items->Add())->Caption = u"one";
  static_cast<TTestItem*>(source->Items->Add())->Width = 30;
  source->Hidden = u"secret";
  source->Blob = {1, 2, 3};
  source->Extra = 4;
  source->Price = Currency::FromRaw(-25);
  // The array mixes types and includes Null, which must come back as Null and not as an empty
  // string or zero.
  source->Value = VarArrayOf({Variant(1), Variant(u"two"), Null(), Variant(2.5)});

  TMemoryStream stream;
  stream.WriteComponent(source);
  stream.SetPosition(0);
  auto* copy = new TTestChild(nullptr);
  new TComponent(copy); // stands for the buddy the form builds in code
  // The name must match the source's buddy, since the copied Buddy reference is expected to
  // resolve to this component.
  copy->GetComponent(0)->SetName(u"Buddy1");
  EXPECT_EQ(stream.ReadComponent(copy), copy);

  EXPECT_EQ(copy->GetName(), u"Root");
  EXPECT_EQ(copy->Count, 9);
  EXPECT_EQ(copy->Color, tcGreen);
  EXPECT_FALSE(copy->Visible);
  EXPECT_EQ(copy->Colors, (TTestColors{tcGreen, tcBlue}));
  EXPECT_EQ(copy->Ratio, 0.1);
  EXPECT_EQ(copy->Scale, 2.0f);
  EXPECT_EQ(copy->Caption, u"Caption \u00e9");
  EXPECT_EQ(copy->Big, -5000000000LL);
  EXPECT_EQ(copy->Letter, u'x');
  EXPECT_EQ(copy->Font->GetName(), u"Mono");
  EXPECT_EQ(copy->Font->GetSize(), 12);
  // The reference points into the copy's own tree, not back to the source's buddy.
  EXPECT_EQ(copy->Buddy, copy->GetComponent(0));
  ASSERT_EQ(copy->Items->GetCount(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(copy->Items->GetItem(0))->Caption, u"one");
  EXPECT_EQ(static_cast<TTestItem*>(copy->Items->GetItem(1))->Width, 30);
  EXPECT_EQ(copy->Hidden, u"secret");
  EXPECT_EQ(copy->Blob, (TBytes{1, 2, 3}));
  EXPECT_EQ(copy->Extra, 4);
  EXPECT_EQ(copy->Price.Raw(), -25);
  ASSERT_TRUE(VarIsArray(copy->Value));
  // Four elements with a lower bound of 0 give a high bound of 3.
  EXPECT_EQ(VarArrayHighBound(copy->Value, 1), 3);
  EXPECT_EQ(copy->Value.GetElement(1).AsString(), u"two");
  EXPECT_TRUE(VarIsNull(copy->Value.GetElement(2)));
  EXPECT_EQ(copy->Value.GetElement(3).AsDouble(), 2.5);
  // The loading state set during a read must be cleared by its end, or the component would go on
  // behaving as half read.
  EXPECT_FALSE(copy->GetComponentState().Contains(csLoading));

  // Reading with no instance creates the stored class.
  stream.SetPosition(0);
  // Without an instance the result is new and belongs to the caller, which frees it below.
  TComponent* made = stream.ReadComponent(nullptr);
  EXPECT_EQ(made->ClassType(), TTestChild::StaticClass());
  made->Free();
  copy->Free();
  source->Free();
}

// Compares the complete output, so one extra property would fail it as surely as a missing one.
TEST_F(TStreamedTest, DefaultValuesAreNotWritten) {
  TTestObject object(nullptr);
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    // Writes the property list alone, so the expected bytes begin with a property name and hold no
    // class or component name.
    writer.WriteProperties(&object);
  }
  // Small and Letter have no default; Font's Name is not empty but its Size is at its default; an
  // empty collection is still written.
  EXPECT_EQ(bytes_of(stream), std::string("\x05Small\x02\x00"
                                          "\x06Letter\x06\x01"
                                          "a"
                                          "\x09"
                                          "Font.Name\x06\x04Sans"
                                          "\x05Items\x0E\x00",
                                          42));
}

// A root that streams the components it owns, as a form does.
class TTestForm : public TTestObject {
  KX_CLASS(TTestForm, TTestObject)
  using TTestObject::TTestObject;
  // Passes the owned components in index order, which makes that the order in which they are
  // stored. The root argument is not needed because this form is its own root.
  void GetChildren(TGetChildProc AProc, TComponent*) override {
    for (int i = 0; i < GetComponentCount(); ++i) AProc(GetComponent(i));
  }
};
KX_CLASS_INFO(TTestForm) {}

// Comparison is against the ancestor's values instead of the class defaults. A descendant value
// equal to its default must still be stored when the ancestor differs, or reading over the
// ancestor would leave the ancestor's value in place.
TEST_F(TStreamedTest, ADescendantIsWrittenAgainstItsAncestor) {
  // What a form and the form inherited from it both build: a root owning one child.
  auto build = [] {
    auto* root = new TTestForm(nullptr);
    root->SetName(u"Form");
    auto* child = new TTestObject(root);
    child->SetName(u"Child");
    root->Count = 3;
    root->Caption = u"base";
    root->Font->SetSize(12);
    root->Buddy = child;
    child->Color = tcBlue;
    static_cast<TTestItem*>(root->Items->Add())->Caption = u"one";
    return root;
  };
  TTestForm* ancestor = build();
  // Two separate builds start out equal, so the three changes that follow are the full difference
  // between them.
  TTestForm* descendant = build();
  descendant->Caption = u"derived";
  // Count goes from 3 back to 0. Leaving it out as a default would make the copy read 3.
  descendant->Count = 0;                                                 // its default, unlike the ancestor's
  static_cast<TTestObject*>(descendant->GetComponent(0))->Color = tcRed; // likewise
  TMemoryStream stream;
  {
    TWriter writer(&stream);
    writer.WriteDescendent(descendant, ancestor);
  }
  std::string bytes = bytes_of(stream);
  // Property names stand in the stream as plain text, so searching the bytes is enough to tell
  // what was stored.
  for (const char* kept : {"Caption", "Count", "Color"})
    EXPECT_NE(bytes.find(kept), std::string::npos) << kept;
  // Buddy counts as equal although the two pointers differ, because each names the child of its
  // own root. "one" is the item's caption and would appear if the collection were written after
  // all.
  for (const char* same : {"Font", "Items", "Buddy", "one"})
    EXPECT_EQ(bytes.find(same), std::string::npos) << same;

  // Read over another build of the ancestor: the child is found, not made again.
  TTestForm* copy = build();
  stream.SetPosition(0);
  stream.ReadComponent(copy);
  EXPECT_EQ(copy->Caption, u"derived");
  EXPECT_EQ(copy->Count, 0);
  EXPECT_EQ(copy->Font->GetSize(), 12);
  // A count of 2 would mean that the stored child had been created beside the existing one.
  ASSERT_EQ(copy->GetComponentCount(), 1);
  EXPECT_EQ(static_cast<TTestObject*>(copy->GetComponent(0))->Color, tcRed);
  EXPECT_EQ(copy->Items->GetCount(), 1);
  // Each root owns its child, so freeing the three roots releases everything.
  for (TTestForm* root : {ancestor, descendant, copy}) root->Free();
}

// Uses a small component with a string and one collection item, so the damage falls on names,
// lengths, values and list ends alike.
TEST_F(TStreamedTest, CorruptStreamsRaiseReadErrors) {
  TMemoryStream good;
  auto* source = new TTestObject(nullptr);
  source->Caption = u"text";
  static_cast<TTestItem*>(source->Items->Add())->Caption = u"item";
  good.WriteComponent(source);
  source->Free();
  std::string bytes = bytes_of(good);
  // Every truncation and a wrong byte at every place: an error or a result, never a crash.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    TMemoryStream stream;
    // The cut stays below the full length, so the stream is incomplete in every round and an error
    // is the one accepted outcome.
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(cut));
    stream.SetPosition(0);
    // A failed read may leave its target partly filled, so each round takes a new one.
    auto* target = new TTestObject(nullptr);
    EXPECT_THROW(stream.ReadComponent(target), EReadError) << "cut at " << cut;
    target->Free();
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string broken = bytes;
    broken[at] = static_cast<char>(0xEE);
    TMemoryStream stream;
    stream.WriteBuffer(broken.data(), static_cast<std::int64_t>(broken.size()));
    stream.SetPosition(0);
    auto* target = new TTestObject(nullptr);
    // A changed byte inside a text can still give a readable stream, so success and a framework
    // exception are both accepted. An exception of another type would escape and fail the test.
    try {
      stream.ReadComponent(target);
    } catch (const Exception&) {
    }
    target->Free();
  }
  TMemoryStream huge;
  // Announces a long string of 0x7FFFFFFF bytes with none following. The reader must report a read
  // error for a length the stream cannot supply.
  huge.WriteBuffer("\x0C\xFF\xFF\xFF\x7F", 5);
  huge.SetPosition(0);
  TReader reader(&huge);
  EXPECT_THROW(reader.ReadString(), EReadError);
}

// Follows two items through reordering, a batched update and deletion. An item's ID stays with it,
// while its index follows its place in the list.
TEST(Collections, ItemsIdsIndexesAndUpdates) {
  // Records the virtual callbacks in call order. Update with a null item stands for a change of
  // the whole collection.
  struct TLoggedCollection : TCollection {
    using TCollection::TCollection;
    std::vector<String> Log;
    void Update(TCollectionItem* AItem) override { Log.push_back(AItem ? u"item" : u"all"); }
    void Notify(TCollectionItem*, TCollectionNotification AAction) override {
      Log.push_back(AAction == cnAdded ? u"added" : AAction == cnExtracting ? u"extracting" : u"deleting");
    }
  };
  TLoggedCollection items(TTestItem::StaticClass());
  auto* a = items.Add();
  auto* b = items.Add();
  EXPECT_EQ(a->GetID(), 0);
  EXPECT_EQ(b->GetID(), 1);
  EXPECT_EQ(b->GetIndex(), 1);
  EXPECT_EQ(a->GetDisplayName(), u"TTestItem");
  EXPECT_EQ(items.GetItem(0)->ClassType(), TTestItem::StaticClass());
  // The order is now b, a, yet ID 0 still finds a.
  b->SetIndex(0);
  EXPECT_EQ(items.GetItem(0), b);
  EXPECT_EQ(items.FindItemID(0), a);
  items.Log.clear();
  // Inside the update block the add and the delete are still notified one by one, but their Update
  // calls are merged into a single "all" when the block ends.
  items.BeginUpdate();
  items.Add();
  items.Delete(0);
  items.EndUpdate();
  EXPECT_EQ(items.Log, (std::vector<String>{u"added", u"deleting", u"extracting", u"all"}));
  // IDs 0, 1 and 2 have been given out and the item with ID 1 was deleted; its number is not used
  // again, so the next one is 3.
  EXPECT_EQ(items.Add()->GetID(), 3);
  EXPECT_THROW(items.GetItem(9), EListError);

  TCollection copy(TTestItem::StaticClass());
  static_cast<TTestItem*>(items.GetItem(0))->Caption = u"x";
  EXPECT_THROW(copy.Assign(&items), EConvertError); // the items know no Assign
  // An item made without a collection belongs to the test, which frees it itself.
  TCollectionItem* loose =
      TCollectionItemClass(TTestItem::StaticClass()).Create(static_cast<TCollection*>(nullptr));
  EXPECT_THROW(loose->Assign(nullptr), EConvertError);
  loose->Free();
}

TEST(Collections, OwnedCollectionsNameTheirPath) {
  TTestObject owner(nullptr);
  owner.SetName(u"Form1");
  // Declared after its owner, so it is destroyed first and does not outlive the object it refers
  // to.
  TOwnedCollection columns(&owner, TTestItem::StaticClass());
  EXPECT_EQ(columns.GetOwner(), &owner);
  auto* item = columns.Add();
  EXPECT_EQ(item->GetNamePath(), u"TOwnedCollection[0]"); // not published by the owner
  owner.Items->Add();
  EXPECT_EQ(owner.Items->GetItem(0)->GetNamePath(), u"TCollection[0]");
}

// Listeners are told of a new item only once it is of its final class; an item its collection
// refuses is never announced.
TEST(Collections, ANewItemIsAnnouncedWhenItIsWhole) {
  // Logs the class name as seen at the moment of the call. A notice sent too early, from a base
  // constructor, would show up as a different name.
  struct TClassLoggedCollection : TCollection {
    using TCollection::TCollection;
    std::vector<String> Log;
    void Update(TCollectionItem* AItem) override {
      // Changes of the whole collection arrive with a null item and are left out of this log.
      if (AItem) Log.push_back(AItem->ClassName());
    }
    void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override {
      Log.push_back((AAction == cnAdded ? u"added " : u"gone ") + AItem->ClassName());
    }
  };
  TClassLoggedCollection items(TTestItem::StaticClass());
  items.Add();
  EXPECT_EQ(items.Log, (std::vector<String>{u"added TTestItem"}));
  items.Log.clear();
  // The collection holds TTestItem and refuses the plain base class. The checks after it show that
  // the refused item was neither announced nor counted.
  EXPECT_THROW(TCollectionItemClass(TCollectionItem::StaticClass()).Create(&items), EListError);
  EXPECT_TRUE(items.Log.empty());
  EXPECT_EQ(items.GetCount(), 1);
}

} // namespace
