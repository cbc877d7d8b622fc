/*
 * Checks UTF-8 conversion in both directions from one shared table, and the way a handle table
 * retires its handles.
 */
#include <gtest/gtest.h>

#include "platform/rtl/HandleTable.h"
#include "platform/rtl/String.h"

struct Utf8Case {
  std::string bytes;
  String text;
};
// Where a sequence is invalid, every byte of it becomes one character of the same value, so
// nothing is dropped and four bad bytes give four characters.
const Utf8Case kUtf8Cases[] = {
    {"", u""},
    {"abc", u"abc"},
    {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
    {"\xE2\x82\xAC", u"\u20AC"},
    {"\xF0\x9F\x98\x80", u"\U0001F600"},
    {"caf\xE9", u"caf\u00E9"},                   // a Latin-1 byte alone
    {"\xC3", u"\u00C3"},                         // a truncated sequence
    {"\xC0\xAF", u"\u00C0\u00AF"},               // an overlong form
    {"\xED\xA0\x80", u"\u00ED\u00A0\u0080"},     // an encoded surrogate
    {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"}, // past U+10FFFF
};

TEST(Utf8, DecodesValidSequencesAndKeepsInvalidBytesAsLatin1) {
  for (const auto& c : kUtf8Cases) EXPECT_EQ(UTF8ToString(c.bytes), c.text) << c.bytes;
}

TEST(Utf8, RoundTripsEveryValidText) {
  // The trip starts from the text and not from the bytes: a lone E9 byte decodes to a letter that
  // is encoded again as two bytes.
  for (const auto& c : kUtf8Cases) EXPECT_EQ(UTF8ToString(StringToUTF8(c.text)), c.text);
  EXPECT_EQ(StringToUTF8(u"\xD800x"), "\xEF\xBF\xBDx"); // a lone surrogate
}

TEST(HandleTable, HandlesAreNonZeroSmallAndNotReusedForNewObjects) {
  kx::HandleTable<int> table;
  std::uint32_t a = table.Add(std::make_shared<int>(1));
  ASSERT_NE(a, 0u);
  // Staying below 2^31 keeps a handle positive when it is stored in a signed 32-bit integer.
  EXPECT_LT(a, 1u << 31);
  EXPECT_EQ(*table.Find(a), 1);
  EXPECT_EQ(*table.Remove(a), 1);
  EXPECT_EQ(table.Find(a), nullptr);
  std::uint32_t b = table.Add(std::make_shared<int>(2));
  EXPECT_NE(a, b); // same slot, new generation
  EXPECT_EQ(table.Find(a), nullptr);
  EXPECT_EQ(*table.Find(b), 2);
  // Removing by a stale handle returns null and must leave the new object in place, hence the
  // count of 1.
  EXPECT_EQ(table.Remove(a), nullptr);
  EXPECT_EQ(table.Count(), 1u);
}
