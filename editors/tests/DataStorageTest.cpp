/*
 * Checks the value kinds that keep one field of a record in a raw buffer and turn it into
 * variants, display text and stream bytes. A kind is a class handle whose methods take the
 * buffer's address, so the tests supply zeroed slots, fill them with WriteData, then compare,
 * show, save and load what is there. Pointer kinds and text buffers hold heap data, which FreeData
 * or FreeText must release after use. One table drives the common checks; separate tests cover
 * Unicode streams, nil pointers, text buffers, failing conversions, owned objects and the
 * registry.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "editors/kxDataStorage.h"
#include "editors/tests/TestSupport.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A zeroed record slot of any kind.
struct Slot {
  // The widest kind in the table takes 34 bytes, so 48 hold any of them, aligned for a pointer, a
  // double or a 64-bit integer. The zero fill matters: the pointer kinds read a zeroed slot as
  // nil.
  alignas(8) unsigned char Data[48] = {};
};

// Runs SaveData through a TkxDataStream over a memory stream. The copy stops at GetSize, because
// the byte array behind the stream can be longer than what was written.
Bytes saved(TkxValueTypeClass AKind, void* ABuffer, bool AUnicode = false) {
  TBytesStream memory;
  TkxDataStream stream(&memory, AUnicode);
  AKind->SaveData(ABuffer, &stream);
  return Bytes(memory.GetBytes().begin(), memory.GetBytes().begin() + memory.GetSize());
}

// Gives the 8 bytes in the machine's own order. The literal forms in the table are low byte first,
// so the tests expect a little-endian machine.
Bytes double_bytes(double AValue) {
  Bytes bytes(8);
  std::memcpy(bytes.data(), &AValue, 8);
  return bytes;
}

Bytes with_tag(std::uint8_t ATag, Bytes ABytes) {
  ABytes.insert(ABytes.begin(), ATag);
  return ABytes;
}

// Days since 30 December 1899: 45351 is the date, and the fraction is 12.5 / 24 = 0.5208333.
const double kLeapNoon = 45351.520833333333; // 29 February 2024, 12:30

struct KindCase {
  TkxValueTypeClass Kind;
  String Caption;
  TVarType VarType;
  int DataSize;
  Variant A, B;   // A sorts before B
  // The exact result, not just its sign: Smallint gives -2 - 3 = -5 and Word gives 1 - 65535 =
  // -65534, while the other rows expect -1.
  int Compare;    // CompareData(A, B)
  String Display; // of A
  Bytes Form;     // SaveData of A
};

// Integers are stored low byte first: 100000 is 0x000186A0, so its form is A0 86 01 00. Currency
// is scaled by 10000 first, so 1.5 becomes 15000, or 98 3A and zeros. Float takes 8 bytes in a
// record but 10 in a stream. The FMTBcd pair 9.5 and 12.25 would sort the other way round as text,
// so that row shows that the comparison is numeric.
std::vector<KindCase> kind_cases() {
  const int ptr = sizeof(void*);
  return {
      {kxValueTypeClass<TkxStringValueType>(),
       u"String",
       258,
       ptr,
       u"ab",
       u"b",
       -1,
       u"ab",
       {2, 0, 0, 0, 'a', 'b'}},
      {kxValueTypeClass<TkxWideStringValueType>(),
       u"WideString",
       8,
       ptr,
       u"ab",
       u"b",
       -1,
       u"ab",
       {2, 0, 0, 0, 'a', 0, 'b', 0}},
      {kxValueTypeClass<TkxSmallintValueType>(), u"Smallint", 2, 2, -2, 3, -5, u"-2", {0xFE, 0xFF}},
      {kxValueTypeClass<TkxIntegerValueType>(),
       u"Integer",
       3,
       4,
       100000,
       100001,
       -1,
       u"100000",
       {0xA0, 0x86, 0x01, 0x00}},
      {kxValueTypeClass<TkxWordValueType>(), u"Word", 18, 2, 1, 65535, -65534, u"1", {0x01, 0x00}},
      {kxValueTypeClass<TkxBooleanValueType>(), u"Boolean", 11, 1, false, true, -1, u"False", {0x00}},
      {kxValueTypeClass<TkxSingleValueType>(),
       u"Single",
       4,
       4,
       1.5f,
       2.5f,
       -1,
       u"1.5",
       {0x00, 0x00, 0xC0, 0x3F}},
      {kxValueTypeClass<TkxFloatValueType>(),
       u"Float",
       5,
       8,
       1.5,
       1e300,
       -1,
       u"1.5",
       {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
      {kxValueTypeClass<TkxCurrencyValueType>(),
       u"Currency",
       6,
       8,
       Currency(1.5),
       Currency(2),
       -1,
       u"1.5",
       {0x98, 0x3A, 0, 0, 0, 0, 0, 0}},
      {kxValueTypeClass<TkxDateTimeValueType>(), u"DateTime", 7, 8, Variant::FromDate(kLeapNoon),
       Variant::FromDate(kLeapNoon + 1), -1, u"2/29/2024 12:30:00 PM", double_bytes(kLeapNoon)},
      {kxValueTypeClass<TkxLargeIntValueType>(),
       u"LargeInt",
       20,
       8,
       std::int64_t(5000000000),
       std::int64_t(5000000001),
       -1,
       u"5000000000",
       {0x00, 0xF2, 0x05, 0x2A, 0x01, 0x00, 0x00, 0x00}},
      {kxValueTypeClass<TkxFMTBcdValueType>(),
       u"FMTBcd",
       VarFMTBcd(),
       34,
       u"9.5",
       u"12.25",
       -1,
       u"9.5",
       {0x06, 3, '9', '.', '5'}},
      {kxValueTypeClass<TkxSQLTimeStampValueType>(), u"SQLTimeStamp", VarSQLTimeStamp(), 16,
       Variant::FromDate(kLeapNoon), Variant::FromDate(kLeapNoon + 1), -1, u"2/29/2024 12:30:00 PM",
       with_tag(0x11, double_bytes(kLeapNoon))},
      {kxValueTypeClass<TkxVariantValueType>(), u"Variant", 12, ptr, 100, 200, -1, u"100", {0x02, 0x64}},
      {kxValueTypeClass<TkxBLOBValueType>(),
       u"BLOB",
       256,
       ptr,
       "ab",
       "ac",
       -1,
       u"ab",
       {2, 0, 0, 0, 'a', 'b'}},
  };
}

class ValueTypes : public EditorsTest {};

} // namespace

TEST_F(ValueTypes, EachKindComparesShowsAndStoresItsValues) {
  for (const KindCase& c : kind_cases()) {
    SCOPED_TRACE(utf8(c.Caption));
    TkxValueTypeClass kind = c.Kind;
    EXPECT_EQ(kind->Caption(), c.Caption);
    EXPECT_EQ(kind->GetVarType(), c.VarType);
    EXPECT_EQ(kind->DataSize(), c.DataSize);
    Slot a, b, loaded;
    kind->WriteData(a.Data, c.A);
    kind->WriteData(b.Data, c.B);
    EXPECT_EQ(kind->CompareData(a.Data, b.Data), c.Compare);
    // Swapping the buffers must negate the result exactly, also for the kinds that return a
    // difference.
    EXPECT_EQ(kind->CompareData(b.Data, a.Data), -c.Compare);
    EXPECT_EQ(kind->CompareData(a.Data, a.Data), 0);
    EXPECT_EQ(kind->DisplayText(a.Data), c.Display);

    Bytes form = saved(kind, a.Data);
    EXPECT_EQ(form, c.Form);
    // Loading starts from a plain stream, not a TkxDataStream; the bytes are in the form without
    // Unicode, and the String row must still read them.
    TBytesStream stream(form);
    kind->LoadData(loaded.Data, &stream);
    // LoadData has to consume exactly what SaveData wrote. A byte too few or too many would shift
    // whatever follows in the same stream.
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(kind->CompareData(a.Data, loaded.Data), 0);
    Variant original, back;
    kind->ReadData(a.Data, original);
    kind->ReadData(loaded.Data, back);
    EXPECT_EQ(kxCompareVariants(original, back), 0);
    EXPECT_EQ(kind->IsString(), c.Caption == u"String" || c.Caption == u"WideString" || c.Caption == u"BLOB");
    // FreeData is called for the kinds without pointers as well, so a caller needs no test for the
    // kind before releasing a field.
    for (Slot* slot : {&a, &b, &loaded}) kind->FreeData(slot->Data);
  }
}

// The leading count is in characters of the stream's own width: U+00E9 is two UTF-8 bytes, C3 A9,
// with count 2, but one UTF-16 unit, E9 00, with count 1.
TEST_F(ValueTypes, StringsGoToAUnicodeStreamAsUtf16) {
  TkxValueTypeClass kind = kxValueTypeClass<TkxStringValueType>();
  Slot a, loaded;
  kind->WriteData(a.Data, u"\u00E9");
  EXPECT_EQ(saved(kind, a.Data), (Bytes{2, 0, 0, 0, 0xC3, 0xA9}));
  Bytes form = saved(kind, a.Data, true);
  EXPECT_EQ(form, (Bytes{1, 0, 0, 0, 0xE9, 0}));
  TBytesStream memory(form);
  // The reader must be given the same Unicode flag as the writer, since the saved bytes carry no
  // mark of which form they are in.
  TkxDataStream stream(&memory, true);
  kind->LoadData(loaded.Data, &stream);
  EXPECT_EQ(kind->DisplayText(loaded.Data), u"\u00E9");
  kind->FreeData(a.Data);
  kind->FreeData(loaded.Data);
}

// Buffers that hold pointers must be as wide as a pointer, or neighbouring fields overwrite
// each other.
TEST_F(ValueTypes, PointerFieldsSideBySideKeepTheirValues) {
  const TkxValueTypeClass kinds[] = {
      kxValueTypeClass<TkxStringValueType>(), kxValueTypeClass<TkxWideStringValueType>(),
      kxValueTypeClass<TkxVariantValueType>(), kxValueTypeClass<TkxBLOBValueType>()};
  for (TkxValueTypeClass kind : kinds) {
    SCOPED_TRACE(utf8(kind->Caption()));
    ASSERT_EQ(kind->DataSize(), static_cast<int>(sizeof(void*)));
    // Three fields with no gap between them, at offsets 0, 8 and 16 where a pointer has 8 bytes.
    // They are written first and read afterwards, so a write that ran into its neighbour would
    // show.
    std::vector<unsigned char> record(3 * kind->DataSize(), 0);
    const char* texts[] = {"first", "second", "third"};
    for (int i = 0; i < 3; ++i) kind->WriteData(&record[i * kind->DataSize()], Variant(texts[i]));
    for (int i = 0; i < 3; ++i) {
      void* field = &record[i * kind->DataSize()];
      EXPECT_EQ(kind->DisplayText(field), UTF8ToString(texts[i]));
      // PrepareValueBuffer works on the address held in this variable, and GetValue then reads
      // through it; the two belong together when a value is fetched from a record field.
      void* value = field;
      kind->PrepareValueBuffer(value);
      EXPECT_EQ(VarToStr(kind->GetValue(value)), UTF8ToString(texts[i]));
    }
    for (int i = 0; i < 3; ++i) kind->FreeData(&record[i * kind->DataSize()]);
  }
  EXPECT_EQ(kxValueTypeClass<TkxObjectValueType>()->DataSize(), static_cast<int>(sizeof(void*)));
}

TEST_F(ValueTypes, NilPointersAreNullAndSortFirst) {
  for (TkxValueTypeClass kind :
       {kxValueTypeClass<TkxStringValueType>(), kxValueTypeClass<TkxWideStringValueType>(),
        kxValueTypeClass<TkxBLOBValueType>()}) {
    SCOPED_TRACE(utf8(kind->Caption()));
    Slot nil, value;
    kind->WriteData(value.Data, "a");
    // Writing Null over a string brings the slot back to nil: it then shows no text and compares
    // equal to a slot that was never written.
    kind->WriteData(value.Data, Null());
    EXPECT_TRUE(kind->GetValue(nullptr).IsNull());
    EXPECT_EQ(kind->DisplayText(value.Data), u"");
    EXPECT_EQ(kind->CompareData(nil.Data, value.Data), 0);
    // An empty string is a value, not a null, so nil sorts before it.
    kind->WriteData(value.Data, "");
    EXPECT_EQ(kind->CompareData(nil.Data, value.Data), -1);
    EXPECT_EQ(kind->CompareData(value.Data, nil.Data), 1);
    kind->FreeData(value.Data);
  }
  // The variant kind separates nil from Null: a nil pointer reads as Empty and sorts before a slot
  // in which Null was stored. Even nil has a stream form, of one byte.
  TkxValueTypeClass variantKind = kxValueTypeClass<TkxVariantValueType>();
  Slot nil, null;
  variantKind->WriteData(null.Data, Null());
  EXPECT_TRUE(variantKind->GetValue(nullptr).IsEmpty());
  EXPECT_EQ(variantKind->CompareData(nil.Data, null.Data), -1);
  EXPECT_EQ(saved(variantKind, nil.Data), Bytes{0x0D});
  variantKind->FreeData(null.Data);
}

// Text buffers use a slot of their own and hold a string whatever the kind's value type is; here
// the Integer kind keeps "two", which it could not convert to a number.
TEST_F(ValueTypes, TextBuffersOwnTheirStrings) {
  TkxValueTypeClass kind = kxValueTypeClass<TkxIntegerValueType>();
  Slot text, loaded;
  EXPECT_EQ(kind->ReadText(text.Data), u"");
  kind->WriteText(text.Data, u"one");
  kind->WriteText(text.Data, u"two");
  EXPECT_EQ(kind->ReadText(text.Data), u"two");
  TBytesStream memory;
  kind->SaveText(text.Data, &memory);
  // SaveText leaves the position at the end, so it has to go back to the start before loading.
  memory.SetPosition(0);
  kind->LoadText(loaded.Data, &memory);
  EXPECT_EQ(kind->ReadText(loaded.Data), u"two");
  kind->FreeText(text.Data);
  kind->FreeText(loaded.Data);
  // A second FreeText must do nothing, which requires the first one to leave the slot nil; the
  // ReadText below confirms this for the other slot.
  kind->FreeText(loaded.Data);
  EXPECT_EQ(kind->ReadText(text.Data), u"");
}

TEST_F(ValueTypes, ConversionsRaiseVariantErrorsWhichDisplayAndValidationCatch) {
  Slot slot;
  EXPECT_THROW(kxValueTypeClass<TkxIntegerValueType>()->WriteData(slot.Data, u"abc"), EVariantError);
  // 40000 is a proper number but above the Smallint limit of 32767, hence the more specific
  // overflow error.
  EXPECT_THROW(kxValueTypeClass<TkxSmallintValueType>()->WriteData(slot.Data, 40000), EVariantOverflowError);
  EXPECT_THROW(kxValueTypeClass<TkxFMTBcdValueType>()->WriteData(slot.Data, u"1.2.3"), EVariantError);

  struct ValidCase {
    TkxValueTypeClass Kind;
    Variant Value;
    bool Valid;
    // The variant's type after the check. IsValueValid converts in place: u"12" comes back as an
    // Integer, while u"x" is refused and stays a string. The last row is refused too, yet has
    // already become a date, so a caller can't rely on a refused value being unchanged.
    TVarType After;
  };
  const ValidCase cases[] = {
      {kxValueTypeClass<TkxIntegerValueType>(), u"12", true, varInteger},
      {kxValueTypeClass<TkxIntegerValueType>(), u"x", false, varUString},
      {kxValueTypeClass<TkxIntegerValueType>(), Null(), true, varNull},
      {kxValueTypeClass<TkxBooleanValueType>(), u"True", true, varBoolean},
      {kxValueTypeClass<TkxVariantValueType>(), VarArrayOf({1}), true, varArray | varVariant},
      {kxValueTypeClass<TkxFMTBcdValueType>(), 1.25, true, varString},
      {kxValueTypeClass<TkxFMTBcdValueType>(), u"abc", false, varUString},
      {kxValueTypeClass<TkxSQLTimeStampValueType>(), u"2/29/2024", true, varDate},
      {kxValueTypeClass<TkxSQLTimeStampValueType>(), 1e20, false, varDate},
  };
  for (const ValidCase& c : cases) {
    // A copy, because the check may change the variant it is given.
    Variant value = c.Value;
    EXPECT_EQ(c.Kind->IsValueValid(value), c.Valid) << utf8(c.Kind->Caption());
    EXPECT_EQ(value.VarType(), c.After) << utf8(c.Kind->Caption());
  }
  Variant bcd = 1.25;
  kxValueTypeClass<TkxFMTBcdValueType>()->IsValueValid(bcd);
  EXPECT_EQ(bcd.AsAnsiString(), "1.25");

  // Values that have no text show as nothing; dates outside the calendar as their number.
  TkxValueTypeClass variantKind = kxValueTypeClass<TkxVariantValueType>();
  variantKind->WriteData(slot.Data, VarArrayOf({1}));
  EXPECT_EQ(variantKind->DisplayText(slot.Data), u"");
  variantKind->WriteData(slot.Data, Variant::FromDate(1e20));
  EXPECT_EQ(variantKind->DisplayText(slot.Data), u"1E20");
  // The slot holds a pointer here. It must be released before the date kind writes raw bytes over
  // it, or the variant would leak.
  variantKind->FreeData(slot.Data);
  TkxValueTypeClass dateKind = kxValueTypeClass<TkxDateTimeValueType>();
  dateKind->WriteData(slot.Data, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(dateKind->DisplayText(slot.Data), u"NAN");
  Slot stamp;
  // A record filled with 0xFF is no valid time stamp; DisplayText must give an empty text for it,
  // not raise.
  std::memset(stamp.Data, 0xFF, sizeof stamp.Data);
  EXPECT_EQ(kxValueTypeClass<TkxSQLTimeStampValueType>()->DisplayText(stamp.Data), u"");
}

namespace {

class TOwnedProbe : public TObject {
public:
  // Keeps a reference to the caller's flag, which therefore has to outlive the probe.
  explicit TOwnedProbe(bool& AFreed) : FFreed(AFreed) {}
  ~TOwnedProbe() override { FFreed = true; }

private:
  bool& FFreed;
};

} // namespace

TEST_F(ValueTypes, TheObjectKindOwnsItsObjectAndHasNoStreamForm) {
  TkxValueTypeClass kind = kxValueTypeClass<TkxObjectValueType>();
  bool firstFreed = false, secondFreed = false;
  auto* first = new TOwnedProbe(firstFreed);
  auto* second = new TOwnedProbe(secondFreed);
  Slot a, b;
  // The object reaches the buffer as an integer holding its address, since a variant is the only
  // thing WriteData takes.
  kind->WriteData(a.Data, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(first)));
  kind->WriteData(b.Data, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(second)));
  // Objects are ordered by address, and which of the two lies lower is known only at run time.
  int expected = first < second ? -1 : 1;
  EXPECT_EQ(kind->CompareData(a.Data, b.Data), expected);
  EXPECT_EQ(kind->GetValue(a.Data).AsInt64(), reinterpret_cast<std::intptr_t>(first));
  EXPECT_EQ(kind->GetVarType(), varInteger);
  EXPECT_TRUE(saved(kind, a.Data).empty());
  kind->FreeData(a.Data);
  EXPECT_TRUE(firstFreed);
  EXPECT_FALSE(secondFreed);
  kind->FreeData(b.Data);
  EXPECT_TRUE(secondFreed);
  // The object is gone already, so this call must find nil in the slot; otherwise it would delete
  // the probe twice.
  kind->FreeData(b.Data);
}

TEST_F(ValueTypes, TheRegistryListsTheSixteenKindsByCaption) {
  TkxValueTypeClassList* registry = kxValueTypeRegistry();
  const char16_t* captions[] = {
      u"String",   u"WideString", u"Smallint", u"Integer", u"Word",         u"Boolean", u"Single", u"Float",
      u"Currency", u"DateTime",   u"LargeInt", u"FMTBcd",  u"SQLTimeStamp", u"Variant", u"Object", u"BLOB"};
  ASSERT_EQ(registry->GetCount(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(registry->GetItem(i)->Caption(), captions[i]);
  EXPECT_EQ(registry->ItemByCaption(u"String"), kxValueTypeClass<TkxStringValueType>());
  EXPECT_EQ(registry->ItemByCaption(u"string"), nullptr);
  // Registering a kind that is already listed adds no second entry, so the count stays at 16.
  registry->RegisterItem(kxValueTypeClass<TkxStringValueType>());
  EXPECT_EQ(registry->GetCount(), 16);
  registry->UnregisterItem(kxValueTypeClass<TkxBLOBValueType>());
  EXPECT_EQ(registry->ItemByCaption(u"BLOB"), nullptr);
  // The registry is not the test's own, so the removed kind goes back for whatever uses the list
  // next.
  registry->RegisterItem(kxValueTypeClass<TkxBLOBValueType>());
}
