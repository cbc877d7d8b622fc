/*
 * Pins down the format of the stream list file, from single lines up to whole files. The first
 * tests call the split and join helpers directly; the fixture then fills the list view, saves it,
 * compares the exact bytes and loads them back. Separate tables cover files the program writes and
 * files it only has to read. The format does not keep every row intact, so the expected rows after
 * loading are listed apart from the rows written.
 */
#include "app/tests/AppFormTest.h"
#include "app/tests/AppTestSupport.h"

namespace {

using namespace kx::test;
using Fields = std::vector<String>;
using Rows = std::vector<Fields>;

struct SplitCase {
  const char16_t* line;
  Fields fields;
};
// A separator closes the field before it and opens no new one at the end of the line. So "a|" is
// one field and "a||" is two, the second empty, while an empty line still yields one empty field.
const SplitCase kSplitCases[] = {
    {u"a|b", {u"a", u"b"}},
    {u"a||b", {u"a", u"", u"b"}},
    {u"|a", {u"", u"a"}},
    {u"a|", {u"a"}},
    {u"a||", {u"a", u""}},
    {u"|", {u""}},
    {u"", {u""}},
    {u"news|rtmp://h/app|", {u"news", u"rtmp://h/app"}},
    {u"n|s|rtmp://h/|k|From file|ON|C", {u"n", u"s", u"rtmp://h/", u"k", u"From file", u"ON", u"C"}},
};

TEST(StreamListFile, SplitsFieldsAsTheFileIsRead) {
  for (const auto& c : kSplitCases) EXPECT_EQ(SplitFields(c.line, u"|"), c.fields) << StringToUTF8(c.line);
  EXPECT_EQ(SplitFields(u"a::b::", u"::"), (Fields{u"a", u"b"}));
}

// AppendField puts a separator after every field, and FlushLine drops the last one, adds the line
// to the list and empties the buffer for the next row. Here "news||C|" becomes "news||C".
TEST(StreamListFile, LinesAreFieldsJoinedWithoutATrailingSeparator) {
  TStringList* list = NewObject<TStringList>();
  String line;
  for (const char16_t* field : {u"news", u"", u"C"}) AppendField(line, field);
  EXPECT_EQ(line, u"news||C|");
  FlushLine(list, line);
  EXPECT_TRUE(line.empty());
  FlushLine(list, line); // a row with nothing at all is an empty line
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->Get(0), u"news||C");
  EXPECT_EQ(list->Get(1), u"");
  list->Free();
}

class StreamListFileTest : public AppFormTest {
protected:
  void SetUp() override {
    AppFormTest::SetUp();
    Application->CreateForm(frm_main);
    detail::message_box_log().clear();
  }
  // The first field becomes the item's caption and the rest its subitems, so a row needs at least
  // one field: row[0] is read unchecked.
  static void Fill(TListView* AList, const Rows& ARows) {
    AList->GetItems()->Clear();
    for (const Fields& row : ARows) {
      TListItem* item = AList->GetItems()->Add();
      item->SetCaption(row[0]);
      for (std::size_t i = 1; i < row.size(); ++i) item->GetSubItems()->Add(row[i]);
    }
  }
  static Rows RowsOf(TListView* AList) {
    Rows rows;
    for (int i = 0; i < AList->GetItems()->GetCount(); ++i) {
      TListItem* item = AList->GetItems()->GetItem(i);
      Fields row{item->GetCaption()};
      for (int j = 0; j < item->GetSubItems()->GetCount(); ++j) row.push_back(item->GetSubItems()->Get(j));
      rows.push_back(row);
    }
    return rows;
  }
};

const std::string kBOM = "\xEF\xBB\xBF";

// Rows written, the exact file, and the rows read back from it.
struct FileCase {
  // Where written and read differ, the format loses something. The row n, "", k, "" is saved as
  // "n||k|", and the final separator then only closes k, so three fields return instead of four.
  const char* what;
  Rows written;
  std::string bytes;
  Rows read;
};
const FileCase kFileCases[] = {
    {"an empty list is the byte-order mark alone", {}, kBOM, {}},
    {"a stream as the settings window adds it",
     {{u"news", u"in.ts", u"rtmp://h/app/", u"key", u"From file", u"offline", u"C"}},
     kBOM + "news|in.ts|rtmp://h/app/|key|From file|offline|C\r\n",
     {{u"news", u"in.ts", u"rtmp://h/app/", u"key", u"From file", u"offline", u"C"}}},
    {"every line ends with CR LF, in list order; an empty name leads with the separator",
     {{u"b", u"x"}, {u"", u"y", u"C"}, {u"a"}},
     kBOM + "b|x\r\n|y|C\r\na\r\n",
     {{u"b", u"x"}, {u"", u"y", u"C"}, {u"a"}}},
    {"an empty middle field stays, an empty last one is lost", {{u"n", u"", u"k", u""}}, kBOM + "n||k|\r\n",
     {{u"n", u"", u"k"}}},
    {"a value holding the separator comes back as two fields", {{u"n", u"a|b", u"C"}}, kBOM + "n|a|b|C\r\n",
     {{u"n", u"a", u"b", u"C"}}},
    {"text beyond ASCII is UTF-8", {{u"\u0642\u0646\u0627\u0629", u"\u00e9"}},
     kBOM + "\xD9\x82\xD9\x86\xD8\xA7\xD8\xA9|\xC3\xA9\r\n", {{u"\u0642\u0646\u0627\u0629", u"\u00e9"}}},
};

// Files no writer of ours makes, as a hand or another program may leave them.
struct ReadCase {
  const char* what;
  std::string bytes;
  Rows read;
};
// The case without a byte-order mark mixes valid UTF-8 and stray bytes in one line, so the
// fallback has to work byte by byte and not switch the whole file to Latin-1. The LF and CR case
// also shows that a last line without an ending is still a row.
const ReadCase kReadCases[] = {
    {"a blank line is a row with an empty name", kBOM + "a|1\r\n\r\nb|2\r\n", {{u"a", u"1"}, {u""}, {u"b", u"2"}}},
    {"LF and CR end lines too", kBOM + "a|1\nb|2\rc|3", {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}},
    {"a trailing separator reads as if it were not there", kBOM + "a|1|\r\n", {{u"a", u"1"}}},
    {"without a byte-order mark: UTF-8, other bytes as Latin-1", "caf\xC3\xA9|\xE9t\xE9\r\n",
     {{u"caf\u00e9", u"\u00e9t\u00e9"}}},
    {"an empty file is an empty list", "", {}},
};

TEST_F(StreamListFileTest, WritesEachRowAsOneLineAndReadsItBack) {
  scratch_folder scratch;
  const String file = UTF8ToString((scratch / "stream.ipt").string());
  for (const auto& c : kFileCases) {
    Fill(frm_main->lv1, c.written);
    frm_main->ListViewSaveToFile(frm_main->lv1, file);
    EXPECT_EQ(read_file(scratch / "stream.ipt"), c.bytes) << c.what;
    // A stale row is put in first, so the comparison fails if loading appends to the list instead
    // of replacing it, even for the empty file.
    Fill(frm_main->lv1, {{u"left over"}});
    frm_main->ListViewLoadFromFile(frm_main->lv1, file);
    EXPECT_EQ(RowsOf(frm_main->lv1), c.read) << c.what;
  }
  // No refill is needed here: each load must replace the rows of the case before it, and the empty
  // file must clear them.
  for (const auto& c : kReadCases) {
    write_file(scratch / "stream.ipt", c.bytes);
    frm_main->ListViewLoadFromFile(frm_main->lv1, file);
    EXPECT_EQ(RowsOf(frm_main->lv1), c.read) << c.what;
  }
}

TEST_F(StreamListFileTest, AFileThatCannotBeReadOrWrittenLeavesTheRowsAlone) {
  scratch_folder scratch;
  const Rows rows{{u"news", u"in.ts"}};
  Fill(frm_main->lv1, rows);
  // The rows must be unchanged after the throw, so loading has to open the file before it clears
  // the list.
  EXPECT_THROW(frm_main->ListViewLoadFromFile(frm_main->lv1, UTF8ToString((scratch / "missing.ipt").string())),
               EFOpenError);
  EXPECT_EQ(RowsOf(frm_main->lv1), rows);
  EXPECT_THROW(frm_main->ListViewSaveToFile(frm_main->lv1, UTF8ToString((scratch / "no/such/stream.ipt").string())),
               EFCreateError);
  EXPECT_EQ(RowsOf(frm_main->lv1), rows);
}

} // namespace
