/*
 * Runs stub encoders in consoles of their own and checks how the program lists those consoles,
 * reads their window handles, closes them and tells desktops apart. ConsoleWindowList is shared
 * state: the fixture creates it before each test and frees it afterwards, and Entry refills it
 * from a live enumeration, giving back text of the form title=number. A stub_console returns from
 * its constructor only once the stub is ready, so a close request sent next finds it listening.
 * What the stub wrote to its output file then tells a finished encoder (started, trailer) from one
 * that was cut off (started alone).
 */
#include <sys/stat.h>

#include <memory>

#include "app/tests/AppFormTest.h"
#include "app/tests/AppTestSupport.h"
#include "platform/rtl/IntText.h"
#include "testing/HeadlessDesktop.h"

namespace {

using namespace kx::test;

// A title no other test of any run shares.
String unique_name(const std::string& AWhat) {
  // The process id separates test runs going on at the same time, the counter separates calls
  // within one run: the second call in process 4242 might give test-close-4242-2.
  static int s_counter = 0;
  return UTF8ToString("test-" + AWhat + "-" + std::to_string(::getpid()) + "-" + std::to_string(++s_counter));
}

// A stub encoder in a console of its own, ended whatever the outcome of the checks.
class stub_console {
public:
  stub_console(const scratch_folder& AScratch, const String& ATitle, bool AIgnoreClose = false)
      : FOut(AScratch / ("out-" + std::to_string(++s_count))) {
    // A FIFO rather than a plain file, because opening one for reading waits until a writer opens
    // it. It has to exist before the launch, as its path is handed to the stub.
    fs::path ready = FOut.string() + ".ready";
    ::mkfifo(ready.c_str(), 0600);
    // Each path is quoted so that a folder name with a blank stays one argument. The optional
    // third argument selects the stub that does not react to a close request.
    String line = u"\"" + UTF8ToString((tests_folder() / "stub-encoder.sh").string()) + u"\" \"" +
                  UTF8ToString(FOut.string()) + u"\" \"" + UTF8ToString(ready.string()) + u"\"" +
                  (AIgnoreClose ? u" ignore" : u"");
    FProcess = LaunchEncoder(line, ATitle, 300, true, 100);
    // Blocks until the stub listens for interrupts.
    if (FProcess) read_file(ready);
  }
  ~stub_console() {
    if (!FProcess) return;
    // The stub may have ended already, in which case this call merely fails. The bounded wait lets
    // the process go before the scratch folder, which the tests declare first and which is
    // therefore destroyed last.
    TerminateProcess(FProcess, 1);
    WaitForSingleObject(FProcess, 2000);
    CloseHandle(FProcess);
  }
  // A copy would close the same process handle a second time.
  stub_console(const stub_console&) = delete;
  stub_console& operator=(const stub_console&) = delete;
  HANDLE Process() const { return FProcess; }
  std::string Output() const { return read_file(FOut); }

private:
  // Numbers the output files, so two stubs in one scratch folder write to different ones.
  static inline int s_count = 0;
  fs::path FOut;
  HANDLE FProcess = nullptr;
};

class ConsolesTest : public AppFormTest {
protected:
  void SetUp() override {
    AppFormTest::SetUp();
    ConsoleWindowList = NewObject<TStringList>();
  }
  void TearDown() override {
    FreeAndNil(ConsoleWindowList);
    AppFormTest::TearDown();
  }
  // The entry of the console of that title, empty when it is not listed.
  static String Entry(const String& ATitle) {
    // Leftovers of an earlier call would make a closed console look as if it were still open.
    ConsoleWindowList->Clear();
    EXPECT_TRUE(EnumWindows(&EnumConsoleWindowsProc, 0));
    // The equals sign is part of the match, so a title ending in -1 does not pick up the entry of
    // one ending in -12.
    for (int i = 0; i < ConsoleWindowList->GetCount(); ++i)
      if (ConsoleWindowList->Get(i).rfind(ATitle + u"=", 0) == 0) return ConsoleWindowList->Get(i);
    return {};
  }
};

TEST_F(ConsolesTest, ALaunchedConsoleIsListedByTitleAndHandle) {
  scratch_folder scratch;
  const String title = ConsoleTitlePrefix + unique_name("listed");
  stub_console console(scratch, title);
  ASSERT_NE(console.Process(), nullptr);

  String entry = Entry(title);
  ASSERT_FALSE(entry.empty());
  // The handle is the decimal number behind the first equals sign, which works because the titles
  // made here contain none.
  HWND window = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(StrToInt64(TextAfter(u"=", entry))));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window)) << "a hidden console is listed like a shown one";
  char16_t text[300] = {};
  GetWindowTextW(window, text, 300);
  EXPECT_EQ(String(text), title);
  for (int i = 0; i < ConsoleWindowList->GetCount(); ++i)
    EXPECT_NE(ConsoleWindowList->Get(i).find(ConsoleTitlePrefix), String::npos) << "only consoles are listed";
}

TEST_F(ConsolesTest, ALongTitleIsListedCutTo254Characters) {
  scratch_folder scratch;
  const String name = unique_name("long");
  // The 300 extra characters push the title past the limit whatever the length of the prefix and
  // name.
  const String title = ConsoleTitlePrefix + name + String(300, u'x');
  stub_console console(scratch, title);
  ASSERT_NE(console.Process(), nullptr);
  String entry = Entry(title.substr(0, 254));
  // An unlisted console fails here too: Entry then returns an empty string and find gives npos.
  EXPECT_EQ(entry.find(u'='), 254u);
}

TEST_F(ConsolesTest, ClosingLetsTheEncoderFinish) {
  scratch_folder scratch;
  const String title = ConsoleTitlePrefix + unique_name("close");
  stub_console console(scratch, title);
  ASSERT_NE(console.Process(), nullptr);
  String entry = Entry(title);
  ASSERT_FALSE(entry.empty());

  CloseConsoleWindow(HandleFromNumber<HWND>(static_cast<std::uintptr_t>(StrToInt64(TextAfter(u"=", entry)))));
  // Read without waiting, so CloseConsoleWindow must not return before the encoder has written its
  // trailer.
  EXPECT_EQ(console.Output(), "started\ntrailer\n");
  EXPECT_TRUE(Entry(title).empty());
}

TEST_F(ConsolesTest, AnEncoderThatIgnoresTheCloseRequestIsEnded) {
  scratch_folder scratch;
  const String title = ConsoleTitlePrefix + unique_name("deaf");
  stub_console console(scratch, title, true);
  ASSERT_NE(console.Process(), nullptr);
  String entry = Entry(title);
  ASSERT_FALSE(entry.empty());

  CloseConsoleWindow(HandleFromNumber<HWND>(static_cast<std::uintptr_t>(StrToInt64(TextAfter(u"=", entry)))));
  EXPECT_EQ(WaitForSingleObject(console.Process(), 5000), WAIT_OBJECT_0);
  EXPECT_EQ(console.Output(), "started\n") << "ended, not finished";
  EXPECT_TRUE(Entry(title).empty());
}

TEST_F(ConsolesTest, AProgramThatCannotStartGivesNoHandle) {
  EXPECT_EQ(
      LaunchEncoder(u"kx-no-such-encoder.exe -i x", ConsoleTitlePrefix + unique_name("none"), 300, true, 100),
      nullptr);
}

// Another desktop (another X display, or a test run like this one) has a console of the same name:
// the program's watch and Stop see and close only the one on the program's own desktop.
TEST_F(ConsolesTest, TheProgramSeesAndStopsOnlyTheConsolesOfItsDesktop) {
  scratch_folder scratch;
  const String name = unique_name("desktops");
  const String title = ConsoleTitlePrefix + name;
  // Held by pointer so the stub can be launched inside the block below, on the other desktop, and
  // live on after that block ends.
  std::unique_ptr<stub_console> elsewhere;
  {
    kx::testing::OnHeadlessDesktop away("elsewhere-" + std::to_string(::getpid()));
    elsewhere = std::make_unique<stub_console>(scratch, title);
  }
  ASSERT_NE(elsewhere->Process(), nullptr);
  // Written before the form is created, since row 0 comes from this file. It holds the bare name;
  // the console title is the prefix plus that name, which is what ties the row to the stubs.
  write_file("stream.ipt",
             "\xEF\xBB\xBF" + StringToUTF8(name) + "|in.ts|rtmp://h/live/|k|From file|ON|C\r\n");
  Application->CreateForm(frm_main);
  TListItem* row = frm_main->lv1->GetItems()->GetItem(0);
  auto tick = [] {
    kx::win::AdvanceClock(5000);
    Pump();
  };

  tick();
  EXPECT_EQ(StreamState(row), u"Offline");
  frm_main->lv1->SetItemIndex(0);
  frm_main->S1->Click();
  EXPECT_EQ(StreamState(row), u"Stopped");
  // A timeout of zero only polls: WAIT_TIMEOUT means the process is still running.
  EXPECT_EQ(WaitForSingleObject(elsewhere->Process(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "left running";
  EXPECT_EQ(elsewhere->Output(), "started\n");

  stub_console mine(scratch, title);
  ASSERT_NE(mine.Process(), nullptr);
  // The row still reads Stopped from the first click. Setting it by hand means the ON read after
  // the tick was put there by the tick.
  SetStreamState(row, u"offline");
  tick();
  EXPECT_EQ(StreamState(row), u"ON");
  frm_main->S1->Click();
  EXPECT_EQ(mine.Output(), "started\ntrailer\n");
  EXPECT_EQ(elsewhere->Output(), "started\n");
}

// Reports a console, then a window that is none, then gives up.
HWND g_reported_console = nullptr;
BOOL failing_enumeration(WNDENUMPROC AProc, LPARAM AParam) {
  AProc(g_reported_console, AParam);
  AProc(nullptr, AParam);
  return FALSE;
}

TEST_F(ConsolesTest, AFailedEnumerationSaysErreAndTheListKeepsWhatItHolds) {
  auto* console = NewObject<TForm>(Application);
  // An ordinary form with a console-like caption is enough here, so no encoder has to be launched.
  console->SetCaption(u"vashtrel-x");
  g_reported_console = console->GetHandle();
  detail::enum_windows = &failing_enumeration;
  ConsoleWindowList->Add(u"stale");
  CollectConsoleWindows();
  // Put back before the first ASSERT, which leaves the test on failure and would otherwise pass
  // the failing enumeration on to later tests.
  detail::enum_windows = &EnumWindows;
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"erre");
  const String entry = u"vashtrel-x=" + UIntToStr(HandleToNumber(g_reported_console));
  ASSERT_EQ(ConsoleWindowList->GetCount(), 1) << "cleared first, as on every tick";
  EXPECT_EQ(ConsoleWindowList->Get(0), entry) << "what was found before the failure stays";

  detail::message_box_log().clear();
  CollectConsoleWindows();
  EXPECT_TRUE(detail::message_box_log().empty());
}

// The line of the first occurrence, by character position in the whole text: a plain substring
// match, so a stream's text also finds the console of a longer name listed first.
TEST_F(ConsolesTest, LineOfTextFindsTheLineOfTheFirstOccurrence) {
  Application->CreateForm(frm_main);
  TMemo* memo = frm_main->Memo2;
  memo->SetWordWrap(true);
  // With two characters per line break the lines start at positions 0, 24 and 47.
  memo->GetLines()->SetTextStr(u"vashtrel-AB=1073741901\r\nvashtrel-A=1073741900\r\nvashtrel-C=7");
  struct Case {
    const char16_t* text;
    int line;
  };
  for (auto c : {Case{u"vashtrel-A", 0}, Case{u"vashtrel-A=", 1}, Case{u"vashtrel-C", 2}, Case{u"=7", 2},
                 Case{u"\r\nvashtrel-C", 1}, Case{u"vashtrel-D", -1}})
    EXPECT_EQ(LineOfText(c.text, memo), c.line) << StringToUTF8(c.text);
  // LineOfText switches wrapping off and leaves it off; wrapped lines would no longer match the
  // lines of the text.
  EXPECT_FALSE(memo->GetWordWrap());
  memo->GetLines()->Clear();
  EXPECT_EQ(LineOfText(u"vashtrel-A", memo), -1);
}

TEST(ConsoleEntries, TextAfterTheFirstDelimiter) {
  struct Case {
    const char16_t* text;
    const char16_t* after;
  };
  // An empty result stands both for a missing delimiter and for one with nothing behind it, so a
  // caller cannot tell the two apart.
  for (auto c : {Case{u"vashtrel-a=1073741900", u"1073741900"}, Case{u"vashtrel-a=b=12", u"b=12"},
                 Case{u"no delimiter", u""}, Case{u"=", u""}, Case{u"", u""}})
    EXPECT_EQ(TextAfter(u"=", c.text), c.after) << StringToUTF8(c.text);
}

} // namespace
