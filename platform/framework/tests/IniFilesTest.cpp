/*
 * Checks ini files at two levels: the variant that works in memory and writes on UpdateFile, and
 * the one whose writes reach the disk at once. The tests put exact bytes into a temporary folder,
 * read them through the ini classes, and compare the file or its lines after changes. Between them
 * they fix the rules for parsing, text encoding, line order and case, which the two kinds must
 * share because they read each other's files.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "platform/framework/IniFiles.h"
#include "platform/framework/Streams.h"

namespace {

// Copies the list into a vector, so that a single comparison checks count, order and exact
// spelling.
std::vector<String> lines(const TStrings& AList) {
  std::vector<String> result;
  for (int i = 0; i < AList.GetCount(); ++i) result.push_back(AList.Get(i));
  return result;
}

TEST(MemIniFile, TrimsIgnoresCommentsAndKeepsOrder) {
  TTempFolder folder;
  // The text mixes CR LF, a lone LF and a lone CR as line ends, puts a key before the first
  // section, pads names and values with spaces, and returns to the first section under another
  // case.
  folder.Write("config.ini", "orphan=1\r\n"
                             "  [ Main ]  \r\n"
                             "; a comment\r\n"
                             "  Version =  2 \r\n"
                             "Zeta=last\n"
                             "alpha=first\r"
                             "=empty key\r\n"
                             "junk line\r\n"
                             "[Other]\r\n"
                             "x=\"quoted\"\r\n"
                             "[main]\r\n"
                             "Extra=3\r\n");
  TMemIniFile ini(folder.Name("config.ini"));
  EXPECT_EQ(ini.ReadString(u"MAIN", u"version", u""), u"2");
  EXPECT_EQ(ini.ReadInteger(u"Main", u"Version", 0), 2);
  // A key above the first header belongs to no section, so asking for it in Main gives the
  // default.
  EXPECT_EQ(ini.ReadString(u"Main", u"orphan", u"none"), u"none");
  EXPECT_EQ(ini.ReadString(u"Main", u"", u""), u"empty key");
  EXPECT_EQ(ini.ReadString(u"Other", u"x", u""), u"\"quoted\"");
  EXPECT_EQ(ini.ReadString(u"Main", u"Extra", u""), u"3"); // a repeated section is the same section
  TStringList keys;
  ini.ReadSection(u"main", &keys);
  // The two empty names come from "=empty key" and "junk line": a line without an equals sign is
  // listed as a key with no name. The comment line is not listed, and Extra comes last from the
  // repeated section.
  EXPECT_EQ(lines(keys), (std::vector<String>{u"Version", u"Zeta", u"alpha", u"", u"", u"Extra"}));
  TStringList sections;
  ini.ReadSections(&sections);
  EXPECT_EQ(lines(sections), (std::vector<String>{u"Main", u"Other"}));
  EXPECT_TRUE(ini.ValueExists(u"Main", u"ZETA"));
  // A key the locale's comparison matches although it is longer than the name asked for.
  TStringList odd;
  odd.SetText(u"[s]\nk\x12=v");
  TMemIniFile loose(u"");
  loose.SetStrings(&odd);
  String value = loose.ReadString(u"s", u"k", u"none");
  // Both answers are allowed, as the match depends on the locale. What must not come back is a
  // value cut at the length of the requested name, which here would be "=v".
  EXPECT_TRUE(value == u"v" || value == u"none");
  EXPECT_FALSE(ini.SectionExists(u"Nothing"));
}

TEST(MemIniFile, UpdateFileWritesUtf8WithMarkAndCrLf) {
  TTempFolder folder;
  TMemIniFile ini(folder.Name("out.ini"));
  ini.WriteString(u"Main", u"Version", u"2");
  // An empty key with an empty value is still written, as a line holding just "=".
  ini.WriteString(u"activetext: TkxPropertiesStoreComponent", u"", u"");
  ini.WriteString(u"activetext: TkxPropertiesStoreComponent", u"Text", u"\"h\u00e9\"");
  ini.WriteBool(u"Main", u"Flag", true);
  ini.WriteString(u"main", u"VERSION", u"3"); // replaces the line in place, with the new spelling
  ini.UpdateFile();
  // Flag was added after the second section was begun, yet it joins the lines of Main. Each
  // section ends with a blank line.
  EXPECT_EQ(folder.Read("out.ini"),
            "\xEF\xBB\xBF"
            "[Main]\r\nVERSION=3\r\nFlag=1\r\n\r\n"
            "[activetext: TkxPropertiesStoreComponent]\r\n=\r\nText=\"h\xC3\xA9\"\r\n\r\n");
  TMemIniFile back(folder.Name("out.ini"));
  EXPECT_EQ(back.ReadString(u"activetext: TkxPropertiesStoreComponent", u"Text", u""), u"\"h\u00e9\"");
  EXPECT_TRUE(back.ReadBool(u"Main", u"Flag", false));
  back.EraseSection(u"MAIN");
  back.DeleteKey(u"activetext: TkxPropertiesStoreComponent", u"text");
  TStringList all;
  back.GetStrings(&all);
  // Erasing Main also takes the blank line after it, while the other section keeps its own.
  EXPECT_EQ(lines(all), (std::vector<String>{u"[activetext: TkxPropertiesStoreComponent]", u"=", u""}));
}

TEST(MemIniFile, ReadsByByteOrderMarkElseAnsi) {
  TTempFolder folder;
  // The length is given because the literal contains zero bytes: 2 for the mark and 7 characters
  // of 2 bytes make 16.
  folder.Write("wide.ini", std::string("\xFF\xFE[\0s\0]\0\n\0k\0=\0\xE9\0", 16));
  folder.Write("plain.ini", "[s]\nk=\xE9");
  // This file and plain.ini have no mark. A lone E9 is not valid UTF-8 and is read as ANSI,
  // whereas C3 A9 is valid and is read as UTF-8, so both give the same letter.
  folder.Write("utf8.ini", "[s]\nk=\xC3\xA9");
  EXPECT_EQ(TMemIniFile(folder.Name("wide.ini")).ReadString(u"s", u"k", u""), u"\u00e9");
  EXPECT_EQ(TMemIniFile(folder.Name("plain.ini")).ReadString(u"s", u"k", u""), u"\u00e9");
  EXPECT_EQ(TMemIniFile(folder.Name("utf8.ini")).ReadString(u"s", u"k", u""), u"\u00e9");
}

TEST(MemIniFile, WorksWithoutAFileAndThroughStreams) {
  TMemIniFile ini(u"");
  ini.WriteInteger(u"Bar", u"Hex", 255);
  EXPECT_EQ(ini.ReadInteger(u"Bar", u"Hex", 0), 255);
  ini.WriteString(u"Bar", u"Prefixed", u"0x1F");
  EXPECT_EQ(ini.ReadInteger(u"Bar", u"Prefixed", 0), 31);
  EXPECT_EQ(ini.ReadInteger(u"Bar", u"Missing", -7), -7);
  TMemoryStream data;
  data.WriteBuffer("\x01\xAB\xFF", 3);
  // Writing left the stream at its end, so it is rewound before it is handed over.
  data.SetPosition(0);
  ini.WriteBinaryStream(u"Bar", u"Blob", &data);
  // Each byte becomes two upper-case hex digits, with a leading zero where needed, so three bytes
  // give six characters.
  EXPECT_EQ(ini.ReadString(u"Bar", u"Blob", u""), u"01ABFF");
  TMemoryStream back;
  EXPECT_EQ(ini.ReadBinaryStream(u"Bar", u"Blob", &back), 3);
  EXPECT_EQ(std::string(static_cast<const char*>(back.GetMemory()), 3), "\x01\xAB\xFF");

  TStringList text;
  ini.GetStrings(&text);
  TMemIniFile other(u"");
  other.SetStrings(&text);
  EXPECT_EQ(other.ReadString(u"bar", u"blob", u""), u"01ABFF");
}

TEST(IniFile, WritesThroughAndSeesOtherWriters) {
  TTempFolder folder;
  TIniFile ini(folder.Name("live.ini"));
  ini.WriteString(u"S", u"a", u"1");
  // No UpdateFile is called: the write alone has put the section, with mark and blank line, on the
  // disk.
  EXPECT_EQ(folder.Read("live.ini"), "\xEF\xBB\xBF[S]\r\na=1\r\n\r\n");
  {
    // The second writer loads the file after the first write, so a=1 is still there when it saves
    // the whole text again.
    TMemIniFile other(folder.Name("live.ini"));
    other.WriteString(u"S", u"b", u"2");
    other.UpdateFile();
  }
  // The value was written by the other object, so it can only be found by looking at the file
  // again and not at a copy kept since the first write.
  EXPECT_EQ(ini.ReadString(u"S", u"b", u""), u"2");
  ini.DeleteKey(u"S", u"a");
  EXPECT_EQ(TMemIniFile(folder.Name("live.ini")).ReadString(u"S", u"a", u"gone"), u"gone");
}

} // namespace
