/*
 * Checks the Variant type from its stored type code through conversion, comparison and arrays.
 * Conversions take format settings, so the same text is read under US and German rules. Failures
 * are told apart by exception class and wording: a cast that makes no sense, a value too large for
 * the target, and an unknown type code are three different errors. The array test follows the
 * order that raw access requires: lock, use the pointer, unlock, and only then resize.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variant.h"
#include "platform/rtl/tests/TestSettings.h"

namespace {

TEST(Variant, TakesThePlatformsTypeCodes) {
  // The codes are written as numbers so that renumbering a constant would be noticed. An array
  // code is 0x2000 combined with the element's code: 0x2011 is an array of bytes (17), 0x200C an
  // array of variants (12).
  const std::pair<Variant, TVarType> cases[] = {
      {Variant(), 0},
      {Null(), 1},
      {Variant(std::int16_t(1)), 2},
      {Variant(1), 3},
      {Variant(1.5f), 4},
      {Variant(1.5), 5},
      {Variant(Currency(1)), 6},
      {Variant::FromDate(1.0), 7},
      {Variant::FromOleStr(u"a"), 8},
      {Variant(true), 11},
      {Variant(std::int8_t(1)), 16},
      {Variant(std::uint8_t(1)), 17},
      {Variant(std::uint16_t(1)), 18},
      {Variant(1u), 19},
      {Variant(std::int64_t(1)), 20},
      {Variant(std::uint64_t(1)), 21},
      {Variant("ansi"), 0x100},
      {Variant(u"text"), 0x102},
      {Variant(String(u"text")), 0x102},
      {VarArrayCreate({0, 1}, varByte), 0x2011},
      {VarArrayOf({1, 2}), 0x200C},
  };
  for (const auto& [value, type] : cases) EXPECT_EQ(value.VarType(), type) << VarTypeAsText(type).size();
  EXPECT_EQ(VarTypeAsText(varUString), u"UnicodeString");
  EXPECT_EQ(VarTypeAsText(varArray | varByte), u"Array Byte");
}

TEST(Variant, ConvertsAsThePlatformCasts) {
  const TFormatSettings us = UsSettings();
  // A true boolean becomes -1 as a number, and the text "True" further down converts to the same.
  EXPECT_EQ(Variant(true).AsInteger(us), -1);
  EXPECT_EQ(Variant(false).AsInteger(us), 0);
  EXPECT_EQ(Variant(true).AsString(us), u"True");
  EXPECT_EQ(Variant(2.5).AsInteger(us), 2); // halves to even
  EXPECT_EQ(Variant(3.5).AsInteger(us), 4);
  EXPECT_EQ(Variant(Currency(2.5)).AsInt64(us), 2);
  EXPECT_EQ(Variant(u"12").AsInteger(us), 12);
  // Text is read with the integer rules, where a dollar sign marks hexadecimal, so $10 is 16. Text
  // with a fraction is read too and rounded with halves to even, so "2.5" gives 2.
  EXPECT_EQ(Variant(u" $10").AsInteger(us), 16);
  EXPECT_EQ(Variant(u"2.5").AsInteger(us), 2);
  EXPECT_EQ(Variant(u"True").AsInteger(us), -1);
  EXPECT_EQ(Variant(u"1.5").AsDouble(us), 1.5);
  // Currency is kept as an integer scaled by 10000, hence 1000 for 0.1 and "1.2345" for a raw
  // 12345.
  EXPECT_EQ(Variant(u"0.1").AsCurrency(us).Raw(), 1000);
  EXPECT_TRUE(Variant(u"true").AsBoolean(us));
  EXPECT_TRUE(Variant(u"-1").AsBoolean(us));
  EXPECT_FALSE(Variant(0.0).AsBoolean(us));
  // A single is written with its own precision; widened to double first, it would show extra
  // digits.
  EXPECT_EQ(Variant(0.1f).AsString(us), u"0.1");
  EXPECT_EQ(Variant(1e20).AsString(us), u"1E20");
  EXPECT_EQ(Variant(std::uint64_t(UINT64_MAX)).AsString(us), u"18446744073709551615");
  EXPECT_EQ(Variant(Currency::FromRaw(12345)).AsString(us), u"1.2345");
  // The fraction of a date is the part of the day, so 0.5 is noon.
  EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5) + 0.5).AsString(us), u"3/5/2024 12:00:00 PM");
  EXPECT_EQ(Variant(u"3/5/2024").AsDateTime(us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(Variant("caf\xC3\xA9").AsString(us), u"caf\u00E9");
  EXPECT_EQ(Variant(u"caf\u00E9").AsAnsiString(us), "caf\xC3\xA9");
  // An empty variant converts to zero, empty text or false, while Null raises an error in such
  // casts.
  EXPECT_EQ(Variant().AsInteger(us), 0);
  EXPECT_EQ(Variant().AsString(us), u"");
  EXPECT_FALSE(Variant().AsBoolean(us));
}

TEST(Variant, ConvertsThroughADecimalCommaLocale) {
  const TFormatSettings de = GermanSettings();
  EXPECT_EQ(Variant(u"1,5").AsDouble(de), 1.5);
  // In these settings the dot separates thousands, and "1.5" is refused and not read as 15.
  EXPECT_THROW(Variant(u"1.5").AsDouble(de), EVariantTypeCastError);
  EXPECT_EQ(Variant(1.5).AsString(de), u"1,5");
  EXPECT_EQ(Variant(Currency(2.25)).AsString(de), u"2,25");
  // A date without a fraction is written without a time.
  EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5)).AsString(de), u"05.03.2024");
  EXPECT_EQ(Variant(u"05.03.2024").AsDateTime(de), EncodeDate(2024, 3, 5));
}

TEST(Variant, RaisesThePlatformsConversionErrors) {
  // Turns an outcome into text so that class and message can be compared at once. If nothing is
  // thrown, "no error" makes the comparison fail; an exception of another family is not caught
  // here and fails the test.
  auto message = [](auto AConvert) {
    try {
      AConvert();
    } catch (const EVariantError& e) {
      return e.ClassName() + u": " + e.Message();
    }
    return String(u"no error");
  };
  EXPECT_EQ(message([] { Null().AsInteger(); }),
            u"EVariantTypeCastError: Could not convert variant of type (Null) into type (Integer)");
  EXPECT_EQ(message([] { Null().AsString(); }),
            u"EVariantTypeCastError: Could not convert variant of type (Null) into type (UnicodeString)");
  EXPECT_EQ(message([] { Variant(u"abc").AsInteger(); }),
            u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Integer)");
  EXPECT_EQ(message([] { Variant(u"abc").AsDouble(); }),
            u"EVariantTypeCastError: Could not convert variant of type (UnicodeString) into type (Double)");
  // 3000000000 is a valid number but above 2147483647, so this is an overflow and not a failed
  // cast.
  EXPECT_EQ(message([] { Variant(std::int64_t(3000000000)).AsInteger(); }),
            u"EVariantOverflowError: Overflow while converting variant of type (Int64) into type (Integer)");
  EXPECT_EQ(message([] { Variant(1e300).AsCurrency(); }),
            u"EVariantOverflowError: Overflow while converting variant of type (Double) into type (Currency)");
  EXPECT_EQ(message([] { VarAsType(Variant(300), varByte); }),
            u"EVariantOverflowError: Overflow while converting variant of type (Integer) into type (Byte)");
  EXPECT_EQ(message([] { VarAsType(Variant(1), 0x0777); }), u"EVariantBadVarTypeError: Invalid variant type conversion");
  EXPECT_EQ(message([] { VarArrayOf({1}).AsString(); }),
            u"EVariantTypeCastError: Could not convert variant of type (Array Variant) into type (UnicodeString)");
  // The cast to void discards the result of a comparison that is made only for its exception.
  EXPECT_EQ(message([] { (void)(VarArrayOf({1}) == Variant(1)); }), u"EVariantInvalidOpError: Invalid variant operation");
  // VarToStr accepts Null, which AsString refuses.
  EXPECT_EQ(VarToStr(Null()), u"");
  EXPECT_EQ(VarToStrDef(Null(), u"-"), u"-");
}

TEST(Variant, VarAsTypeKeepsTheTargetType) {
  // The source text "42" is converted to each type and then back to text. Only the boolean loses
  // the number, since any nonzero value becomes true.
  const std::pair<TVarType, const char16_t*> targets[] = {
      {varSmallint, u"42"}, {varInteger, u"42"}, {varShortInt, u"42"}, {varByte, u"42"}, {varWord, u"42"},
      {varLongWord, u"42"}, {varInt64, u"42"}, {varUInt64, u"42"}, {varDouble, u"42"}, {varSingle, u"42"},
      {varCurrency, u"42"}, {varOleStr, u"42"}, {varUString, u"42"}, {varString, u"42"}, {varBoolean, u"True"},
  };
  for (auto [type, text] : targets) {
    Variant v = VarAsType(Variant(u"42"), type);
    EXPECT_EQ(v.VarType(), type) << VarTypeAsText(type).size();
    EXPECT_EQ(v.AsString(UsSettings()), text);
  }
  // These two targets discard the value and leave just the Null or empty state.
  EXPECT_TRUE(VarIsNull(VarAsType(Variant(1), varNull)));
  EXPECT_TRUE(VarIsEmpty(VarAsType(Variant(1), varEmpty)));
  EXPECT_EQ(VarAsType(Variant(1.0), varDate).VarType(), varDate);
  EXPECT_TRUE(VarIsNumeric(Variant(Currency(1))));
  EXPECT_TRUE(VarIsStr(Variant("a")));
  EXPECT_FALSE(VarIsOrdinal(Variant(1.0)));
}

TEST(Variant, ComparesAsThePlatformDoes) {
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  EXPECT_TRUE(Variant(u"10") == Variant(10));
  EXPECT_TRUE(Variant(u"9") < Variant(10)); // read as a number, not compared as text
  EXPECT_THROW((void)(Variant(u"abc") == Variant(1)), EVariantTypeCastError);
  // Null equals only Null here and sorts below a number, so neither test of it against 5 raises an
  // error.
  EXPECT_TRUE(Null() == Null());
  EXPECT_FALSE(Null() == Variant(0));
  EXPECT_TRUE(Null() < Variant(5));
  EXPECT_FALSE(Variant(5) < Null());
  // An unassigned variant behaves as the zero value of the other side's type: 0 for a number,
  // empty text for a string. It is still not equal to Null.
  EXPECT_TRUE(Unassigned() == Variant(0));
  EXPECT_TRUE(Unassigned() == Variant(u""));
  EXPECT_FALSE(Unassigned() == Null());
  EXPECT_TRUE(Variant(u"a") < Variant(u"B"));
  EXPECT_TRUE(Variant(u"a") < Variant(u"A"));
  EXPECT_TRUE(Variant(u"abc") == Variant("abc"));
  EXPECT_TRUE(Variant(true) == Variant(u"True"));
  // False sorts before true although true converts to -1.
  EXPECT_TRUE(Variant(false) < Variant(true));
  // The signs are taken into account: with both sides cast to the same 64-bit type, the two values
  // would look equal.
  EXPECT_TRUE(Variant(std::uint64_t(UINT64_MAX)) > Variant(-1));
  EXPECT_TRUE(Variant(Currency::FromRaw(1)) < Variant(Currency::FromRaw(2)));
  EXPECT_TRUE(Variant::FromDate(2.0) > Variant(1));
  // VarCompareValue reports Null against a number as merely not equal, whereas the < operator
  // above treats it as smaller.
  EXPECT_EQ(VarCompareValue(Null(), Variant(1)), vrNotEqual);
  EXPECT_EQ(VarCompareValue(Variant(1), Variant(2)), vrLessThan);
}

TEST(VariantArray, HoldsBytesAndVariants) {
  // The bounds are inclusive, so 1 to 4 makes four elements.
  Variant bytes = VarArrayCreate({1, 4}, varByte);
  EXPECT_EQ(VarArrayDimCount(bytes), 1);
  EXPECT_EQ(VarArrayLowBound(bytes, 1), 1);
  EXPECT_EQ(VarArrayHighBound(bytes, 1), 4);
  // The locked pointer counts from 0 whatever the lower bound is: data[0] is element 1 and data[3]
  // is element 4.
  auto* data = static_cast<std::uint8_t*>(VarArrayLock(bytes));
  data[0] = 0xAB;
  data[3] = 0xCD;
  // While locked, the array refuses to be resized, since the pointer handed out refers to its
  // current storage.
  EXPECT_THROW(VarArrayRedim(bytes, 8), EVariantArrayLockedError);
  VarArrayUnlock(bytes);
  EXPECT_EQ(bytes.GetElement(1).AsInteger(), 0xAB);
  EXPECT_EQ(bytes.GetElement(4).VarType(), varByte);
  Variant copy = bytes;
  copy.PutElement(1, 1);
  EXPECT_EQ(bytes.GetElement(1).AsInteger(), 0xAB); // copies own their elements
  EXPECT_THROW(bytes.GetElement(5), EVariantBadIndexError);
  // A stored value must fit the element type, and 256 is one more than a byte can hold.
  EXPECT_THROW(bytes.PutElement(2, 256), EVariantOverflowError);
  // The argument is the new upper bound, not a count, and the lower bound stays 1.
  VarArrayRedim(bytes, 2);
  EXPECT_EQ(VarArrayHighBound(bytes, 1), 2);

  // VarArrayOf counts from 0, so three values give an upper bound of 2, and each element keeps its
  // own type.
  Variant list = VarArrayOf({1, u"ab", Null()});
  EXPECT_EQ(VarArrayHighBound(list, 1), 2);
  EXPECT_EQ(list.GetElement(1).VarType(), varUString);
  EXPECT_TRUE(VarIsNull(list.GetElement(2)));
  auto* items = static_cast<Variant*>(VarArrayLock(list));
  EXPECT_EQ(items[0].AsInteger(), 1);
  VarArrayUnlock(list);
  EXPECT_THROW(VarArrayLowBound(Variant(1), 1), EVariantNotAnArrayError);
  // Four bounds describe two dimensions, which are not supported.
  EXPECT_THROW(VarArrayCreate({0, 1, 0, 1}, varByte), EVariantArrayCreateError);
  // An upper bound one below the lower creates an empty array without an error.
  EXPECT_EQ(VarArrayHighBound(VarArrayCreate({0, -1}, varVariant), 1), -1);
}

} // namespace
