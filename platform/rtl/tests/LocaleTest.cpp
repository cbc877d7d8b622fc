/*
 * Checks the Windows-style locale calls on top of the process locale: reading locale items,
 * building format settings, comparing strings, classifying and stepping over characters, and
 * converting code pages. The fixture selects the "C" locale before each of its tests, and one test
 * then switches to German where that is installed. The collation test stands apart: it runs two
 * comparison routines against each other over generated texts, so it needs no hand-written
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Collation.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/winnls.h"

namespace {

// The locale belongs to the whole process, so it is set again for each test and a choice made by
// one does not leak into the next. The assertion in SetUp keeps a test body from running under the
// wrong locale.
class Locale : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(kx::SetProcessLocale("C")); }
  void TearDown() override { kx::SetProcessLocale(""); }
};

TEST_F(Locale, TheCLocaleIsUsEnglish) {
  // Day and month items are consecutive constants, so adding 11 to the first month gives December.
  // The first day of the week counts from Monday as 0, which makes "6" Sunday.
  const std::pair<LCTYPE, const char16_t*> items[] = {
      {LOCALE_SSHORTDATE, u"M/d/yyyy"},   {LOCALE_SLONGDATE, u"dddd, MMMM d, yyyy"},
      {LOCALE_STIMEFORMAT, u"h:mm:ss tt"}, {LOCALE_SSHORTTIME, u"h:mm tt"},
      {LOCALE_SDATE, u"/"},               {LOCALE_STIME, u":"},
      {LOCALE_SDECIMAL, u"."},            {LOCALE_STHOUSAND, u","},
      {LOCALE_SCURRENCY, u"$"},           {LOCALE_ICURRDIGITS, u"2"},
      {LOCALE_IFIRSTDAYOFWEEK, u"6"},     {LOCALE_S1159, u"AM"},
      {LOCALE_SDAYNAME1, u"Monday"},      {LOCALE_SABBREVMONTHNAME1 + 11, u"Dec"},
      {LOCALE_SNAME, u"en-US"},
  };
  // The fallback "?" matches no expected value, so a failed lookup cannot pass unnoticed.
  for (auto [type, expected] : items) EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, type, u"?"), expected) << type;
  EXPECT_EQ(GetThreadLocale(), 0x0409u);
  EXPECT_EQ(GetACP(), CP_UTF8);
}

TEST_F(Locale, GetLocaleInfoWFollowsTheBufferRules) {
  WCHAR buffer[16];
  // A size of 0 asks for the length needed: 8 characters of "M/d/yyyy" plus the terminator make 9.
  // A buffer of 8 is therefore one short and the call returns 0.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 9);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 8), 0);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 16), 9);
  EXPECT_EQ(String(buffer), u"M/d/yyyy");
  // With LOCALE_RETURN_NUMBER the value is written as a 32-bit number over two WCHARs, low half
  // first, and the count returned is 2.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER, buffer, 2), 2);
  EXPECT_EQ(buffer[0] | (buffer[1] << 16), 6);
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, 0x7777, buffer, 16), 0);
  // The wrapper turns the failure for an unknown item into the caller's default.
  EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, 0x7777, u"0"), u"0");
}

TEST_F(Locale, FormatSettingsFromTheCLocaleAreThePlatformsUsDefaults) {
  TFormatSettings fs = TFormatSettings::Create();
  EXPECT_EQ(fs.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(fs.LongDateFormat, u"dddd, MMMM d, yyyy");
  // The locale's "tt" marker becomes AMPM in the settings, so the two notations are not
  // interchangeable.
  EXPECT_EQ(fs.ShortTimeFormat, u"h:mm AMPM");
  EXPECT_EQ(fs.LongTimeFormat, u"h:mm:ss AMPM");
  EXPECT_EQ(fs.TimeAMString, u"AM");
  EXPECT_EQ(fs.DecimalSeparator, u'.');
  EXPECT_EQ(fs.ThousandSeparator, u',');
  EXPECT_EQ(fs.CurrencyString, u"$");
  EXPECT_EQ(fs.NegCurrFormat, 0);
  // These arrays start with Sunday at index 0, unlike the locale items, where LOCALE_SDAYNAME1 is
  // Monday.
  EXPECT_EQ(fs.ShortDayNames[0], u"Sun");
  EXPECT_EQ(fs.LongDayNames[6], u"Saturday");
  EXPECT_EQ(fs.LongMonthNames[11], u"December");
  EXPECT_EQ(fs.TwoDigitYearCenturyWindow, 50);
  // The global FormatSettings is a separate copy that has to be refreshed after the locale
  // changes.
  UpdateFormatSettings();
  EXPECT_EQ(FormatSettings.ShortDateFormat, u"M/d/yyyy");
}

TEST_F(Locale, ADecimalCommaLocaleFromThePosixDatabase) {
  // The POSIX locale may be absent on a machine, which is a reason to skip and not to fail.
  if (!kx::SetProcessLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  TFormatSettings fs = TFormatSettings::Create();
  EXPECT_EQ(fs.DecimalSeparator, u',');
  EXPECT_EQ(fs.ThousandSeparator, u'.');
  EXPECT_EQ(fs.DateSeparator, u'.');
  EXPECT_EQ(fs.ShortDateFormat, u"dd.MM.yyyy");
  // The settings write 24-hour time as lower-case hh with no AMPM marker, while the locale item
  // read below keeps the capital HH.
  EXPECT_EQ(fs.LongTimeFormat, u"hh:mm:ss");
  EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, u""), u"0");
  EXPECT_EQ(GetLocaleStr(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, u""), u"HH:mm:ss");
}

struct OrderCase {
  const char16_t* a;
  const char16_t* b;
  DWORD flags;
  int expected;
};

TEST_F(Locale, CompareStringWOrdersLikeTheLocale) {
  // Differences are weighed in levels: base letters first, then accents, then case. So "ab" sorts
  // before "Ab" on case alone, but "Ab" sorts before "ac" because b and c already differ. A hyphen
  // counts only when the rest is equal, which puts "co-op" after "coop" and before "cop". The
  // sharp s expands to "ss", and a control character has no weight at all.
  const OrderCase cases[] = {
      {u"a", u"B", 0, CSTR_LESS_THAN},
      {u"a", u"A", 0, CSTR_LESS_THAN},
      {u"A", u"a", 0, CSTR_GREATER_THAN},
      {u"A", u"a", NORM_IGNORECASE, CSTR_EQUAL},
      {u"e", u"\u00E9", 0, CSTR_LESS_THAN},
      {u"\u00E9", u"f", 0, CSTR_LESS_THAN},
      {u"\u00E9", u"e\u0301", 0, CSTR_EQUAL},
      {u"\u00E9", u"E", NORM_IGNORECASE | NORM_IGNORENONSPACE, CSTR_EQUAL},
      {u"ab", u"Ab", 0, CSTR_LESS_THAN},
      {u"Ab", u"ac", 0, CSTR_LESS_THAN},
      {u"coop", u"co-op", 0, CSTR_LESS_THAN},
      {u"co-op", u"cop", 0, CSTR_LESS_THAN},
      {u"!", u"1", 0, CSTR_LESS_THAN},
      {u"9", u"a", 0, CSTR_LESS_THAN},
      {u"a!b", u"ab", NORM_IGNORESYMBOLS, CSTR_EQUAL},
      {u"", u"a", 0, CSTR_LESS_THAN},
      {u"same", u"same", 0, CSTR_EQUAL},
      {u"ab", u"abc", 0, CSTR_LESS_THAN},
      {u"\u00DF", u"ss", NORM_IGNORECASE, CSTR_EQUAL},
      {u"\u00DFa", u"ssb", 0, CSTR_LESS_THAN},
      {u"st", u"\u00DF", 0, CSTR_GREATER_THAN},
      {u"a\u0001b", u"ab", 0, CSTR_EQUAL},
  };
  // A length of -1 means the text ends at its terminator.
  for (const auto& c : cases)
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expected)
        << StringToUTF8(c.a) << " / " << StringToUTF8(c.b);
  // With explicit lengths only "ab" is compared on both sides, so X and Y play no part.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"abX", 2, u"abY", 2), CSTR_EQUAL);
  // A null text yields 0, the failure value, which differs from all three CSTR results.
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, 0, u"a", 1), 0);
}

// Plain ASCII texts are ordered by a single walk; every pair, mixed with characters the walk
// leaves to the full keys (accents, marks, controls, expansions, skipped hyphens), must come out
// as the keys order it.
TEST(Collation, TheAsciiWalkOrdersAsTheKeys) {
  // Builds every text up to the given length, the empty one included, by appending each letter to
  // the texts of the previous length. The range from..to marks that previous length and is fixed
  // before the loop, since the vector grows meanwhile. Five letters and length 3 give 1 + 5 + 25 +
  // 125 = 156 texts.
  auto all_texts = [](std::u16string_view AAlphabet, std::size_t AMaxLength) {
    std::vector<std::u16string> texts{u""};
    for (std::size_t from = 0, length = 1; length <= AMaxLength; ++length) {
      const std::size_t to = texts.size();
      for (std::size_t i = from; i < to; ++i)
        for (char16_t c : AAlphabet) texts.push_back(texts[i] + c);
      from = to;
    }
    return texts;
  };
  auto with_prefixes = [](std::initializer_list<std::u16string_view> APrefixes,
                          const std::vector<std::u16string>& ATails) {
    std::vector<std::u16string> texts;
    for (std::u16string_view prefix : APrefixes)
      for (const auto& tail : ATails) texts.push_back(std::u16string(prefix) + tail);
    return texts;
  };
  // Each set is compared under its own list of flags. The second alphabet is plain ASCII and can
  // therefore go one character longer without the number of pairs getting out of hand.
  const struct {
    std::vector<std::u16string> Texts;
    std::vector<DWORD> Flags;
  } sets[] = {
      {all_texts(u"aAbZz09 _-'~\u00E9\u0301\u0001\u00DF", 2),
       {0, NORM_IGNORECASE, NORM_IGNORENONSPACE, NORM_IGNORESYMBOLS, SORT_STRINGSORT,
        NORM_IGNORECASE | NORM_IGNORESYMBOLS | SORT_STRINGSORT}},
      {all_texts(u"aAB1_", 3), {0, NORM_IGNORECASE}},
      // Long shared prefixes, walked several characters at a time, with what follows them.
      {with_prefixes({u"Pop", u"PopupMe", u"PopupMen", u"popupMe", u"Popup-Me", u"PopupM\u00E9", u"Pop\u0001upMe"},
                     all_texts(u"aA-\u00E9", 2)),
       {0, NORM_IGNORECASE}},
  };
  for (const auto& set : sets)
    for (DWORD flags : set.Flags)
      for (const auto& a : set.Texts)
        for (const auto& b : set.Texts) {
          // The key comparison serves as the reference. Both orders of a pair and each text
          // against itself are covered, since both loops run over the full set.
          const int expected = kx::detail::compare_string_keys(flags, a.data(), a.size(), b.data(), b.size());
          // ASSERT stops at the first mismatch, which keeps one error from being reported for
          // thousands of pairs.
          ASSERT_EQ(CompareStringW(LOCALE_USER_DEFAULT, flags, a.data(), int(a.size()), b.data(), int(b.size())),
                    expected)
              << StringToUTF8(a) << " / " << StringToUTF8(b) << " flags " << flags;
        }
}

TEST_F(Locale, CharacterTypesAndStepping) {
  WORD types[6];
  // The letter a is also a hexadecimal digit and so carries C1_XDIGIT, while the accented capital
  // does not.
  ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, u"a1 ,\x01\u00C4", 6, types));
  EXPECT_EQ(types[0], C1_LOWER | C1_ALPHA | C1_XDIGIT | C1_DEFINED);
  EXPECT_EQ(types[1], C1_DIGIT | C1_XDIGIT | C1_DEFINED);
  EXPECT_EQ(types[2], C1_SPACE | C1_BLANK | C1_DEFINED);
  EXPECT_EQ(types[3], C1_PUNCT | C1_DEFINED);
  EXPECT_EQ(types[4], C1_CNTRL | C1_DEFINED);
  EXPECT_EQ(types[5], C1_UPPER | C1_ALPHA | C1_DEFINED);

  // The text holds five code units: e and its accent at 0 and 1, a surrogate pair at 2 and 3, and
  // x at 4.
  const char16_t* text = u"e\u0301\U0001F600x";
  const char16_t* p = CharNextW(text);
  EXPECT_EQ(p - text, 2); // the accent moves with its letter
  p = CharNextW(p);
  EXPECT_EQ(p - text, 4); // a surrogate pair is one character
  // At the terminator CharNextW stays put, so a loop has to test for the end itself.
  EXPECT_EQ(CharNextW(CharNextW(p)), CharNextW(p));
  EXPECT_EQ(CharPrevW(text, text + 4) - text, 2);
  EXPECT_EQ(CharPrevW(text, text + 2) - text, 0);
  // Stepping back stops at the start of the text and does not go before it.
  EXPECT_EQ(CharPrevW(text, text), text);
}

TEST_F(Locale, CodePagesAreUtf8WithLatin1ForInvalidBytes) {
  WCHAR wide[8];
  // The lone byte E9 is not valid UTF-8 and is taken as one Latin-1 character, so the result is 4
  // characters plus the terminator.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", -1, nullptr, 0), 5);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "caf\xE9", -1, wide, 8), 5);
  EXPECT_EQ(String(wide), u"caf\u00E9");
  // The strict flag turns off that fallback and makes the call fail.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "caf\xE9", 4, wide, 8), 0);
  // A size of 0 only measures, even when a buffer is passed.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", 3, wide, 0), 1);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xE2\x82\xAC", 3, wide, 8), 1);
  EXPECT_EQ(wide[0], u'\u20AC');
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0); // too small
  char bytes[8];
  // The accented letter takes two bytes, and the length of -1 adds the terminator. With an
  // explicit length, as in the euro case below, no terminator is counted.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", -1, bytes, 8, nullptr, nullptr), 3);
  EXPECT_STREQ(bytes, "\xC3\xA9");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u20AC", 1, nullptr, 0, nullptr, nullptr), 3);
}

} // namespace
