/*
 * Feeds the program odd input and checks what comes of it in the list's rows, the launched command
 * lines and the files on disk. A test writes stream.ipt into the scratch working folder before
 * StartProgram, which loads it; selecting a row and clicking then leads to a recorded launch. The
 * last test puts a real script behind the launch hook, so the arguments can be read back as a
 * process received them.
 */
#include <sys/stat.h>

#include "app/tests/StreamWindowsTest.h"

namespace {

using namespace kx::test;

class BadInputTest : public StreamWindowsTest {};

// Hand-made lines: short rows have empty cells and are watched and started like any row.
TEST_F(BadInputTest, AStreamListOfOddLinesLoadsAndIsWatched) {
  const std::string long_field(10000, 'x');
  // Five rows must come of this: the blank line counts as a row with one empty cell, while the
  // line end after the last row adds none.
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "short\r\n"
                           "\r\n"
                           "two|in.ts|rtmp://h/\r\n"
                           "bad\xFF\xFE|\xC3|x\r\n"
                           "long|" + long_field + "|rtmp://h/|" + long_field + "|From file|ON|C\r\n");
  StartProgram();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 5);
  EXPECT_EQ(Row(0), (std::vector<String>{u"short"}));
  EXPECT_EQ(Row(1), (std::vector<String>{u""}));
  EXPECT_EQ(Row(4)[1].size(), 10000u);
  EXPECT_TRUE(detail::message_box_log().empty());

  Tick();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(StreamState(frm_main->lv1->GetItems()->GetItem(i)), u"Offline") << i;
  // The state belongs in the sixth cell, so the one-cell row is filled up with empty cells to
  // reach it.
  EXPECT_EQ(Row(0), (std::vector<String>{u"short", u"", u"", u"", u"", u"Offline"}));

  // No source type on a short row: the encoder is started alone, as for any such row.
  frm_main->lv1->SetItemIndex(2);
  frm_main->kxButton1->Click();
  EXPECT_TRUE(detail::message_box_log().empty());
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_EQ(Launches[0].CommandLine, u"ffmpeg.exe ");
  EXPECT_EQ(Launches[0].Title, u"vashtrel-two");

  frm_main->lv1->SetItemIndex(4);
  frm_main->kxButton1->Click();
  ASSERT_EQ(Launches.size(), 2u);
  // The part before the source is 14 characters long, so 10014 takes in the whole source and
  // nothing after it.
  EXPECT_EQ(Launches[1].CommandLine.substr(0, 10014), u"ffmpeg.exe -i " + String(10000, u'x'));
  Tick();
  EXPECT_EQ(Row(4)[5], u"ON") << "a long name's console, listed under its cut title, is found";
}

TEST_F(BadInputTest, AHundredThousandRowsLoad) {
  std::string file = "\xEF\xBB\xBF";
  for (int i = 0; i < 100000; ++i) file += "s" + std::to_string(i) + "|in.ts|rtmp://h/|k|From file|offline|C\r\n";
  write_file("stream.ipt", file);
  StartProgram();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 100000);
  EXPECT_EQ(Row(99999)[0], u"s99999");
}

// What the operator types reaches the encoder as its own arguments: no shell ever reads it.
TEST_F(BadInputTest, NothingTypedIsExecuted) {
  write_file("encoder.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\n");
  ::chmod("encoder.sh", 0755);
  // Static, so the lambda can store the handle without a capture; the program gets null and the
  // test waits on the process itself.
  static HANDLE s_process = nullptr;
  ::detail::launch_encoder = [](const String& ACommandLine, const String& ATitle, unsigned AWidth, bool AHidden,
                                unsigned AHeight) -> HANDLE {
    String line = u"./encoder.sh" + ACommandLine.substr(String(u"ffmpeg.exe").size());
    s_process = LaunchEncoder(line, ATitle, AWidth, AHidden, AHeight);
    return nullptr;
  };
  StartProgram();
  const String hostile = u"x\"; touch pwned; echo \"$(touch pwned2)`touch pwned3` & touch pwned4 |";
  Form1->kxComboBox1->SetItemIndex(1);
  Form1->serverurl->SetText(u"rtmp://h/");
  Form1->sourceurl->SetText(hostile);
  Form1->streamname->SetText(u"$(touch pwned5)");
  Form1->kxButton2->Click();
  ASSERT_NE(s_process, nullptr);
  EXPECT_EQ(WaitForSingleObject(s_process, 10000), WAIT_OBJECT_0);
  CloseHandle(s_process);
  s_process = nullptr;
  std::string args = read_file("args.txt");
  EXPECT_EQ(args.substr(0, 3), "-i\n");
  EXPECT_NE(args.find("touch pwned;"), std::string::npos) << args;
  // Each name belongs to another shell construct: a closed quote with a semicolon, $(), backticks,
  // an ampersand, and $() in the stream name.
  for (const char* name : {"pwned", "pwned2", "pwned3", "pwned4", "pwned5"})
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

} // namespace
