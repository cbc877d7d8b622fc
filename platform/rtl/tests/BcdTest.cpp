/*
 * Checks decimal numbers held as packed digits, and timestamps held as separate calendar fields,
 * against their conversions. Text goes through StrToBcd and is then judged by its written form,
 * its stored bytes or a comparison, while one date is taken to a timestamp and back.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Bcd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SqlTimeStamp.h"
#include "platform/rtl/tests/TestSettings.h"

namespace {

TEST(Bcd, ReadsAndWritesDecimalText) {
  const TFormatSettings us = UsSettings();
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"12.5", u"12.5"},
      {u"-0.050", u"-0.05"},
      {u" +007 ", u"7"},
      {u"0", u"0"},
      {u"-0.0", u"0"},
      {u".5", u"0.5"},
      {u"1E3", u"1000"},
      {u"1.25e-2", u"0.0125"},
      {u"123456789012345678901234567890.5", u"123456789012345678901234567890.5"},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(BcdToStr(StrToBcd(text, us), us), shown) << StringToUTF8(text);
  EXPECT_EQ(BcdToStr(StrToBcd(u"1,5", GermanSettings()), GermanSettings()), u"1,5");
  // The text 1,5 fails here only because the comma is not this locale's decimal separator. 1E100
  // is well formed but still refused, although 1E3 reads as 1000.
  for (const char16_t* bad : {u"", u"-", u"1.2.3", u"1,5", u"1e", u"abc", u"1E100"}) {
    TBcd bcd;
    EXPECT_FALSE(TryStrToBcd(bad, bcd, us)) << StringToUTF8(bad);
  }
  EXPECT_THROW(StrToBcd(u"x", us), EConvertError);
}

TEST(Bcd, KeepsDigitsPackedAndComparesByValue) {
  TBcd bcd = StrToBcd(u"-12.5", UsSettings());
  EXPECT_EQ(bcd.Precision, 3);
  // The top bit is the sign and the low bits count the decimals, so 0x80 + 1. The digits 1, 2, 5
  // fill Fraction two to a byte, high half first.
  EXPECT_EQ(bcd.SignSpecialPlaces, 0x81);
  EXPECT_EQ(bcd.Fraction[0], 0x12);
  EXPECT_EQ(bcd.Fraction[1], 0x50);
  auto compare = [](const char16_t* A, const char16_t* B) {
    return BcdCompare(StrToBcd(A, UsSettings()), StrToBcd(B, UsSettings()));
  };
  // Digits must be aligned at the decimal point first, since 9 against 1 would put 9.5 above
  // 12.25.
  EXPECT_EQ(compare(u"9.5", u"12.25"), -1);
  EXPECT_EQ(compare(u"-9.5", u"-12.25"), 1);
  EXPECT_EQ(compare(u"0.125", u"0.12"), 1);
  EXPECT_EQ(compare(u"-1", u"0.5"), -1);
  EXPECT_EQ(compare(u"1.50", u"1.5"), 0);
  EXPECT_EQ(BcdCompare(TBcd(), StrToBcd(u"0", UsSettings())), 0);
}

TEST(SQLTimeStamp, ConvertsToAndFromDateTime) {
  TDateTime leapNoon = EncodeDate(2024, 2, 29) + EncodeTime(12, 30, 15, 250);
  TSQLTimeStamp stamp = DateTimeToSQLTimeStamp(leapNoon);
  EXPECT_EQ(stamp.Year, 2024);
  EXPECT_EQ(stamp.Month, 2);
  EXPECT_EQ(stamp.Day, 29);
  EXPECT_EQ(stamp.Hour, 12);
  EXPECT_EQ(stamp.Minute, 30);
  EXPECT_EQ(stamp.Second, 15);
  EXPECT_EQ(stamp.Fractions, 250u);
  EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(stamp), leapNoon);
  EXPECT_EQ(SQLTimeStampToDateTime(TSQLTimeStamp()), 0);
  TSQLTimeStamp bad = stamp;
  bad.Month = 13;
  EXPECT_THROW(SQLTimeStampToDateTime(bad), EConvertError);
  EXPECT_THROW(DateTimeToSQLTimeStamp(1e20), EConvertError);
}

} // namespace
