/*
 * Pins down the bytes that variants take in a stream, and the rules by which variants are
 * compared, matched and classified. Stream tests turn a value into bytes with one helper and bytes
 * into a value with another, which also checks that no input is left over. An item is a tag byte
 * followed by its value, low byte first, and a list contains further items, so reading and writing
 * nest and are limited in depth. Where a test writes and reads through one stream, it must set the
 * position back to 0 in between.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "editors/kxDataUtils.h"
#include "editors/kxVariants.h"
#include "editors/tests/TestSupport.h"
#include "platform/rtl/Bcd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SqlTimeStamp.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The copy ends at GetSize because the buffer behind a TBytesStream can be longer than the data
// written to it.
Bytes written(const Variant& AValue) {
  TBytesStream stream;
  WriteVariantToStream(&stream, AValue);
  const TBytes& bytes = stream.GetBytes();
  return Bytes(bytes.begin(), bytes.begin() + stream.GetSize());
}

// Bytes left over fail the test, but the value is still returned: a function with a result cannot
// use the ASSERT macros, which return without one.
Variant read_back(const Bytes& ABytes) {
  TBytesStream stream(ABytes);
  Variant value;
  ReadVariantFromStream(&stream, value);
  EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "the whole item is read";
  return value;
}

// AHead is taken by value, so the caller's bytes stay as they were.
Bytes concat(Bytes AHead, const Bytes& ATail) {
  AHead.insert(AHead.end(), ATail.begin(), ATail.end());
  return AHead;
}

class VariantStream : public EditorsTest {};

// ReadType is separate from the type of Value because the stream does not keep every type: an
// integer 100 comes back as varShortInt, and an unsigned 64-bit number as a string.
struct StreamCase {
  const char* Name;
  Variant Value;
  Bytes Form;
  TVarType ReadType;
};

} // namespace

TEST_F(VariantStream, WritesEachKindAsItsTagAndValueAndReadsItBack) {
  // Integers take the narrowest signed form that holds them: 100 fits one byte, while 200 exceeds
  // 127 and becomes C8 00 under tag 03. A double is widened to ten bytes: 1.5 has the mantissa C0
  // 00.. with its leading bit stored, and the exponent 3FFF. Currency is scaled by 10000, so 1.5
  // is 15000, or 3A98.
  const StreamCase cases[] = {
      {"Null", Null(), {0x00}, varNull},
      {"Empty", Variant(), {0x0D}, varEmpty},
      {"True", Variant(true), {0x09}, varBoolean},
      {"False", Variant(false), {0x08}, varBoolean},
      {"100", Variant(100), {0x02, 0x64}, varShortInt},
      {"-128", Variant(-128), {0x02, 0x80}, varShortInt},
      {"byte 200", Variant(std::uint8_t(200)), {0x03, 0xC8, 0x00}, varSmallint},
      {"1000", Variant(1000), {0x03, 0xE8, 0x03}, varSmallint},
      {"100000", Variant(100000), {0x04, 0xA0, 0x86, 0x01, 0x00}, varInteger},
      {"5000000000",
       Variant(std::int64_t(5000000000)),
       {0x13, 0x00, 0xF2, 0x05, 0x2A, 0x01, 0x00, 0x00, 0x00},
       varInt64},
      {"double 1.5", Variant(1.5), {0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}, varDouble},
      {"double -2", Variant(-2.0), {0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}, varDouble},
      {"single 1.5", Variant(1.5f), {0x0F, 0x00, 0x00, 0xC0, 0x3F}, varSingle},
      {"currency 1.5", Variant(Currency(1.5)), {0x10, 0x98, 0x3A, 0, 0, 0, 0, 0, 0}, varCurrency},
      {"date 2.5", Variant::FromDate(2.5), {0x11, 0, 0, 0, 0, 0, 0, 0x04, 0x40}, varDate},
      {"string", Variant(u"ab"), {0x12, 0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00}, varOleStr},
      {"olestr", Variant::FromOleStr(u"\u00E9"), {0x12, 0x01, 0x00, 0x00, 0x00, 0xE9, 0x00}, varOleStr},
      {"ansi", Variant("ab"), {0x06, 0x02, 0x61, 0x62}, varString},
      {"uint64 as text", Variant(std::uint64_t(18446744073709551615ull)),
       concat({0x06, 20}, Bytes{'1', '8', '4', '4', '6', '7', '4', '4', '0', '7',
                                '3', '7', '0', '9', '5', '5', '1', '6', '1', '5'}),
       varString},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(written(c.Value), c.Form);
    Variant value = read_back(c.Form);
    EXPECT_EQ(value.VarType(), c.ReadType);
    // Null and Empty carry no value, so for them the type check above is enough.
    if (!c.Value.IsNull() && !c.Value.IsEmpty()) {
      EXPECT_EQ(kxCompareVariants(value, c.Value), 0);
    }
  }
}

// The short form has a single length byte, so 255 (FF) is its last length. At 256 the tag changes
// to 0C and the length takes four bytes, 00 01 00 00.
TEST_F(VariantStream, AnsiStringsTakeTheLongFormFrom256Bytes) {
  AnsiString shortText(255, 'x'), longText(256, 'y');
  EXPECT_EQ(concat({0x06, 0xFF}, Bytes(255, 'x')), written(Variant(shortText)));
  EXPECT_EQ(concat({0x0C, 0x00, 0x01, 0x00, 0x00}, Bytes(256, 'y')), written(Variant(longText)));
  EXPECT_EQ(read_back(written(Variant(longText))).AsAnsiString(), longText);
}

TEST_F(VariantStream, ArraysAreListsOfItems) {
  Variant list = VarArrayOf({1, u"ab"});
  // The count is an integer item of its own: 02 02, then the element 1 as 02 01.
  Bytes form{0x01, 0x02, 0x02, 0x02, 0x01, 0x12, 0x02, 0x00, 0x00, 0x00, 0x61, 0x00, 0x62, 0x00};
  EXPECT_EQ(written(list), form);
  Variant value = read_back(form);
  ASSERT_TRUE(value.IsArray());
  EXPECT_EQ(VarArrayLowBound(value, 1), 0);
  EXPECT_EQ(VarArrayHighBound(value, 1), 1);
  // The element went in as a plain integer and returns in the narrow type of its stored form.
  EXPECT_EQ(value.GetElement(0).VarType(), varShortInt);
  EXPECT_EQ(value.GetElement(1).AsString(), u"ab");
  // Nested lists and a count written in a wider form than needed.
  Variant nested = read_back({0x01, 0x04, 0x02, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x09});
  // The bytes read as a list tag, the count 2 in four-byte form, an empty list (01 02 00) and the
  // boolean True (09). The empty list has the bounds 0 to -1.
  ASSERT_TRUE(nested.IsArray());
  EXPECT_TRUE(nested.GetElement(0).IsArray());
  EXPECT_EQ(VarArrayHighBound(nested.GetElement(0), 1), -1);
  EXPECT_TRUE(nested.GetElement(1).AsBoolean());
}

TEST_F(VariantStream, ExtendedKeepsEveryDoubleAndSaturatesBeyondIt) {
  // The smallest denormal belongs here too: the extended exponent range is wider, so it must
  // survive widening and narrowing unchanged.
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           0.1,
                           -1e300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    TBytesStream stream;
    kxWriteExtended(&stream, v);
    EXPECT_EQ(stream.GetSize(), 10);
    stream.SetPosition(0);
    double back = kxReadExtended(&stream);
    // The sign is checked on its own because -0.0 == 0.0 holds, so the comparison below would miss
    // a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << v;
    EXPECT_EQ(back, v);
  }
  TBytesStream nan;
  kxWriteExtended(&nan, std::numeric_limits<double>::quiet_NaN());
  nan.SetPosition(0);
  // NaN is unequal even to itself, so isnan is the only usable check.
  EXPECT_TRUE(std::isnan(kxReadExtended(&nan)));
  // 2^16000 and 2^-16000 are ordinary extended values that no double holds.
  EXPECT_EQ(read_back({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x7E}).AsDouble(),
            std::numeric_limits<double>::infinity());
  // The stored exponent 017F is 383, and 383 - 16383 = -16000, far below the smallest denormal
  // double, so the value becomes 0. Above, 7E7F is 32383, which gives 16000 and infinity.
  EXPECT_EQ(read_back({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0x01}).AsDouble(), 0.0);
}

TEST_F(VariantStream, DamagedStreamsRaiseReadErrorsWithoutAllocating) {
  // The oversized lengths and counts claim far more data than follows them. The byte FF as a count
  // is the signed value -1, and the last list promises three elements but holds two Nulls.
  const std::pair<const char*, Bytes> cases[] = {
      {"unknown tag", {0x07}},
      {"tag past the table", {0xFF}},
      {"short integer", {0x03, 0xE8}},
      {"empty stream", {}},
      {"long string longer than the stream", {0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}},
      {"wide string longer than the stream", {0x12, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
      {"negative list count", {0x01, 0x02, 0xFF}},
      {"list count beyond the stream", {0x01, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"list short of elements", {0x01, 0x02, 0x03, 0x00, 0x00}},
  };
  for (const auto& [name, bytes] : cases) {
    TBytesStream stream(bytes);
    // Starts as 5 so that the check for Null proves that a failed read resets the result and does
    // not leave the old value.
    Variant value = 5;
    EXPECT_THROW(ReadVariantFromStream(&stream, value), EReadError) << name;
    EXPECT_TRUE(value.IsNull()) << name;
  }
  TBytesStream unknown(Bytes{0x07});
  Variant value;
  try {
    ReadVariantFromStream(&unknown, value);
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), u"Stream read error");
  }
  // Lists nested past the limit would only exhaust the stack.
  Bytes deep;
  // Each round opens a list with one element (01, then the count as 02 01). The loop includes the
  // limit itself, so there is one level too many; the closing Null completes the data, leaving
  // depth as the only reason to fail.
  for (int i = 0; i <= kxMaxVariantStreamDepth; ++i) deep.insert(deep.end(), {0x01, 0x02, 0x01});
  deep.push_back(0x00);
  TBytesStream deepStream(deep);
  EXPECT_THROW(ReadVariantFromStream(&deepStream, value), EReadError);
}

TEST_F(VariantStream, ValuesWithoutAStreamFormRaiseWriteErrors) {
  Variant deep = 1;
  // Wraps the 1 in two more arrays than the limit, so writing has to stop with an error as reading
  // does.
  for (int i = 0; i <= kxMaxVariantStreamDepth + 1; ++i) deep = VarArrayOf({deep});
  TBytesStream stream;
  try {
    WriteVariantToStream(&stream, deep);
    ADD_FAILURE() << "written";
  } catch (const EWriteError& E) {
    EXPECT_EQ(E.Message(), u"Stream write error");
  }
}

TEST_F(VariantStream, RawRoutinesAreLittleEndianAndTextsFollowTheStreamsFlag) {
  TBytesStream memory;
  kxWriteInteger(&memory, 0x01020304);
  kxWriteSmallInt(&memory, -2);
  kxWriteWord(&memory, 0xABCD);
  kxWriteLargeInt(&memory, 0x0102030405060708);
  kxWriteBoolean(&memory, true);
  // A plain stream gets the text as UTF-8 behind its byte count: 02 00 00 00 C3 A9. The Unicode
  // stream below gets the same letter in UTF-16 behind a character count: 01 00 00 00 E9 00.
  kxWriteText(&memory, u"\u00E9");
  // This stream writes into memory, so its text lands directly behind the one before it, and both
  // texts appear in the same expected bytes.
  TkxDataStream unicode(&memory, true);
  kxWriteText(&unicode, u"\u00E9");
  Bytes expected{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xCD, 0xAB, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02,
                 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0xC3, 0xA9, 0x01, 0x00, 0x00, 0x00, 0xE9, 0x00};
  EXPECT_EQ(Bytes(memory.GetBytes().begin(), memory.GetBytes().begin() + memory.GetSize()), expected);
  // These raw values have no tags, so they must be read in exactly the order and with the types
  // they were written.
  memory.SetPosition(0);
  EXPECT_EQ(kxReadInteger(&memory), 0x01020304);
  EXPECT_EQ(kxReadSmallInt(&memory), -2);
  EXPECT_EQ(kxReadWord(&memory), 0xABCD);
  EXPECT_EQ(kxReadLargeInt(&memory), 0x0102030405060708);
  EXPECT_TRUE(kxReadBoolean(&memory));
  EXPECT_EQ(kxReadText(&memory), u"\u00E9");
  // Reading goes on through the Unicode stream from where the plain reads stopped, since both work
  // on the same memory.
  EXPECT_EQ(kxReadText(&unicode), u"\u00E9");
  EXPECT_FALSE(kxIsUnicodeStream(&memory));
  EXPECT_TRUE(kxIsUnicodeStream(&unicode));
}

TEST_F(VariantStream, ComparesWithEmptyFirstThenNullThenValues) {
  struct CompareCase {
    const char* Name;
    Variant A, B;
    int Sign;
  };
  // Swapped pairs are listed both ways because an ordering must change sign with its operands.
  // Text that is no number sorts before a number, and an array after a scalar.
  const CompareCase cases[] = {
      {"Null, 5", Null(), 5, -1},
      {"5, Null", 5, Null(), 1},
      {"Empty, Null", Variant(), Null(), -1},
      {"Null, Empty", Null(), Variant(), 1},
      {"Null, Null", Null(), Null(), 0},
      {"Empty, Empty", Variant(), Variant(), 0},
      {"1, 2", 1, 2, -1},
      {"2.5, 2", 2.5, 2, 1},
      {"b, a", u"b", u"a", 1},
      {"1, 1.0", 1, 1.0, 0},
      {"text that is no number", u"abc", 5, -1},
      {"... either way round", 5, u"abc", -1},
      {"array, scalar", VarArrayOf({1}), 1, 1},
      {"scalar, array", 1, VarArrayOf({1}), -1},
      {"shorter array", VarArrayOf({1, 2}), VarArrayOf({1, 2, 3}), -1},
      {"equal arrays", VarArrayOf({1, u"x"}), VarArrayOf({1, u"x"}), 0},
      {"arrays differ in an element", VarArrayOf({1, 3}), VarArrayOf({1, 2}), 1},
  };
  for (const CompareCase& c : cases) {
    int result = kxCompareVariants(c.A, c.B);
    // Only the sign counts here, as the result is not confined to -1, 0 and 1.
    EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.Name;
    EXPECT_EQ(kxVariantsEqual(c.A, c.B), c.Sign == 0) << c.Name;
  }
  // For arrays of different length the result is the difference in length: 4 - 1 = 3.
  EXPECT_EQ(kxCompareVariants(VarArrayOf({1, 2, 3, 4}), VarArrayOf({1})), 3);
}

TEST_F(VariantStream, MatchesBooleansByTheirTextAndClassifiesValues) {
  EXPECT_TRUE(kxVariantsMatch(true, u"True"));
  EXPECT_TRUE(kxVariantsMatch(u"False", false));
  EXPECT_FALSE(kxVariantsMatch(true, u"False"));
  // A boolean is matched by its text, so False does not match the number 0, nor does it match Null
  // in the next line.
  EXPECT_FALSE(kxVariantsMatch(false, 0));
  EXPECT_FALSE(kxVariantsMatch(Null(), false));
  EXPECT_FALSE(kxVariantsMatch(true, VarArrayOf({1})));
  EXPECT_TRUE(kxVariantsMatch(1, 1.0));
  EXPECT_TRUE(kxVariantsMatch(Null(), Null()));

  EXPECT_TRUE(kxVariantIsDateTime(Variant::FromDate(1)));
  EXPECT_FALSE(kxVariantIsDateTime(1.0));
  EXPECT_TRUE(kxVarTypeIsDateTime(varDate));
  EXPECT_TRUE(kxVarTypeIsDateTime(VarSQLTimeStamp()));
  EXPECT_FALSE(kxVarTypeIsDateTime(varDouble));
  for (const Variant& number : {Variant(1), Variant(1.5), Variant(Currency(2)), Variant(std::uint8_t(1))})
    EXPECT_TRUE(kxVariantIsNumber(number));
  // A text that reads as a number is still a text, and a date does not count as a number although
  // it is stored as a double.
  for (const Variant& other : {Variant(u"1"), Null(), Variant(), Variant::FromDate(1)})
    EXPECT_FALSE(kxVariantIsNumber(other));
  for (const Variant& blank : {Null(), Variant(u""), Variant("")}) EXPECT_TRUE(kxVariantIsBlank(blank));
  // A single space and zero are real values, and Empty is not blank either, unlike Null.
  for (const Variant& other : {Variant(u" "), Variant(0), Variant()}) EXPECT_FALSE(kxVariantIsBlank(other));
}
