#include <algorithm>
#include <cmath>
#include <functional>

#include "app/tests/StreamWindowsTest.h"
#include "platform/display/headless.h"
#include "platform/rtl/DateTime.h"
#include "platform/win/commctrl_listview.h"
#include "platform/win/display.h"

namespace {

using namespace kx::test;

const String kLive = u"From live source (iptv, .ts ...etc)";

// A log line: the date and time, then the event's text and the stream's name.
void expect_log_line(const String& ALine, const String& AEvent) {
  std::size_t at = ALine.find(AEvent);
  ASSERT_NE(at, String::npos) << StringToUTF8(ALine);
  EXPECT_EQ(at + AEvent.size(), ALine.size()) << StringToUTF8(ALine);
  TDateTime stamp;
  EXPECT_TRUE(TryStrToDateTime(ALine.substr(0, at), stamp)) << StringToUTF8(ALine);
}

class StreamListWindowTest : public StreamWindowsTest {};

// The operator's day: add a stream in the settings window, start it, let the watch see it, stop,
// restart and delete it; every write of the list is the file's whole content.
TEST_F(StreamListWindowTest, AddStartWatchStopRestartDelete) {
  StartProgram();
  EXPECT_EQ(frm_main->Memo1->GetLines()->Get(0), u"Log====>");
  EXPECT_EQ(frm_main->lv1->GetItems()->GetCount(), 0);

  WhenShown([] {
    TypeInto(Form1->streamname, u"cam1");
    Click(Form1->kxComboBox1->GetInnerControl());
    Press(VK_ESCAPE);
    Press(VK_DOWN);
    TypeInto(Form1->serverurl, u"rtmp://127.0.0.1:1935/live");
    TypeInto(Form1->keyy, u"key1");
    TypeInto(Form1->sourceurl, u"in.ts");
    Click(Form1->kxButton4);
  });
  Click(frm_main->kxButton4);
  Pump();
  EXPECT_FALSE(Form1->GetVisible());
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<String>{u"cam1", u"in.ts", u"rtmp://127.0.0.1:1935/live", u"key1", kLive,
                                         u"offline", u"C"}));
  const std::string added = "\xEF\xBB\xBF"
                            "cam1|in.ts|rtmp://127.0.0.1:1935/live|key1|" +
                            StringToUTF8(kLive);
  EXPECT_EQ(read_file("stream.ipt"), added + "|offline|C\r\n");

  ClickRow(0);
  Click(frm_main->kxButton1);
  Pump();
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_EQ(Launches[0].Title, u"vashtrel-cam1");
  EXPECT_TRUE(Launches[0].Hidden);
  EXPECT_EQ(Launches[0].CommandLine.substr(0, 24), u"ffmpeg.exe -re -i in.ts ");
  const String tail = u" \"rtmp://127.0.0.1:1935/live/key1\"";
  EXPECT_EQ(Launches[0].CommandLine.substr(Launches[0].CommandLine.size() - tail.size()), tail);
  expect_log_line(LastLog(), u"===> Start stream : cam1");
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(Form1->serverurl->GetText(), u"rtmp://127.0.0.1:1935/live/")
      << "the start's server, with its slash";
  EXPECT_EQ(read_file("stream.ipt"), added + "|ON|C\r\n") << "a start writes the row as running";

  Tick();
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(frm_main->Memo2->GetLines()->GetCount(), 1);
  EXPECT_EQ(frm_main->Memo2->GetLines()->Get(0).substr(0, 14), u"vashtrel-cam1=");

  // The pop-up menu of the row: Stop is its first item.
  int lines = frm_main->Memo1->GetLines()->GetCount();
  ClickRow(0, VK_RBUTTON);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Pump();
  EXPECT_EQ(Row(0)[5], u"Stopped");
  EXPECT_EQ(Consoles.Count(), 0);
  EXPECT_EQ(Consoles.Closed(), 1);
  EXPECT_EQ(read_file("stream.ipt"), added + "|Stopped|C\r\n");
  ASSERT_EQ(LogSince(lines).size(), 1u);
  expect_log_line(LastLog(), u"===> Stop stream : cam1");
  Tick();
  EXPECT_EQ(Row(0)[5], u"Stopped") << "the watch leaves a stopped stream alone";

  // Started again after the stop, it is running in the file too: the next run watches its
  // encoder instead of taking it for stopped.
  ClickRow(0);
  Click(frm_main->kxButton1);
  Pump();
  EXPECT_EQ(Launches.size(), 2u);
  EXPECT_EQ(read_file("stream.ipt"), added + "|ON|C\r\n");
  EndProgram();
  StartProgram();
  EXPECT_EQ(Row(0)[5], u"ON");
  Tick();
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(Consoles.Count(), 1);

  lines = frm_main->Memo1->GetLines()->GetCount();
  ClickRow(0);
  Pump();
  frm_main->R1->Click();
  EXPECT_EQ(Launches.size(), 3u);
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(read_file("stream.ipt"), added + "|ON|C\r\n");
  std::vector<String> restart_log = LogSince(lines);
  ASSERT_EQ(restart_log.size(), 2u);
  expect_log_line(restart_log[0], u"===> Start stream : cam1");
  expect_log_line(restart_log[1], u"===> Restart stream : cam1");

  // Deleting takes the row and its line, and leaves the console running unwatched.
  ClickRow(0);
  Click(frm_main->kxButton2);
  Pump();
  EXPECT_EQ(frm_main->lv1->GetItems()->GetCount(), 0);
  EXPECT_EQ(read_file("stream.ipt"), "\xEF\xBB\xBF");
  EXPECT_EQ(Consoles.Count(), 1);
}

TEST_F(StreamListWindowTest, StartWithoutASelectionAsksForOne) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k|From file|offline|C\r\n");
  StartProgram();
  int lines = frm_main->Memo1->GetLines()->GetCount();
  Click(frm_main->kxButton1);
  Pump();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"Select stream before start");
  EXPECT_EQ(detail::message_box_log()[0].Caption, u"Error");
  EXPECT_EQ(detail::message_box_log()[0].Type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_TRUE(Launches.empty());
  EXPECT_EQ(frm_main->Memo1->GetLines()->GetCount(), lines) << "nothing logged";
  EXPECT_EQ(Row(0)[5], u"offline");

  // A start that fails for another reason says that reason, in the box and in the log, and the
  // state stays.
  struct failure {
    const char* what;
    std::function<void()> cause;
    String reason;
  };
  const failure failures[] = {
      {"no server", [] { frm_main->lv1->GetItems()->GetItem(0)->GetSubItems()->Put(1, u""); },
       u"The server address is empty"},
      {"a buffer too large",
       [] {
         frm_main->lv1->GetItems()->GetItem(0)->GetSubItems()->Put(1, u"rtmp://h/live/");
         frm_main->lv1->GetItems()->GetItem(0)->GetSubItems()->Put(3, kLive);
         Form1->buffersize->SetValue(1E20);
       },
       u"Buffer size : 1E20 does not fit the command line"},
  };
  for (const failure& f : failures) {
    f.cause();
    detail::message_box_log().clear();
    frm_main->lv1->SetItemIndex(0);
    frm_main->kxButton1->Click();
    ASSERT_EQ(detail::message_box_log().size(), 1u) << f.what;
    EXPECT_EQ(detail::message_box_log()[0].Text, f.reason) << f.what;
    EXPECT_EQ(detail::message_box_log()[0].Caption, u"Error");
    EXPECT_EQ(detail::message_box_log()[0].Type & MB_ICONMASK, MB_ICONERROR);
    expect_log_line(LastLog(), u"===> Cannot start stream : cam1 : " + f.reason);
    EXPECT_EQ(Row(0)[5], u"offline") << f.what;
  }
  EXPECT_TRUE(Launches.empty());
  lines = frm_main->Memo1->GetLines()->GetCount();

  // Stop, Restart and Delete without a selection do nothing.
  frm_main->lv1->SetItemIndex(-1);
  frm_main->S1->Click();
  frm_main->R1->Click();
  frm_main->kxButton2->Click();
  EXPECT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  EXPECT_EQ(frm_main->Memo1->GetLines()->GetCount(), lines);
}

// With "Auto start on error" ticked, each tick starts every stream neither running nor stopped.
TEST_F(StreamListWindowTest, AutoStartRestartsADeadEncoderWithinOneTick) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n"
                           "cam2|in.ts|rtmp://h/live/|k2|From file|Stopped|C\r\n");
  StartProgram();
  Tick();
  EXPECT_EQ(Row(0)[5], u"Offline");
  EXPECT_EQ(Row(1)[5], u"Stopped");
  EXPECT_TRUE(Launches.empty());

  Click(frm_main->autostart);
  Pump();
  ASSERT_TRUE(frm_main->autostart->GetChecked());
  int lines = frm_main->Memo1->GetLines()->GetCount();
  Tick();
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_EQ(Launches[0].Title, u"vashtrel-cam1");
  std::vector<String> log = LogSince(lines);
  ASSERT_EQ(log.size(), 2u);
  expect_log_line(log[0], u"===> restart stream : cam1");
  expect_log_line(log[1], u"===> Start stream : cam1");
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(frm_main->lv1->GetItemIndex(), -1) << "no row was chosen, and none is after the start";

  Tick();
  EXPECT_EQ(Launches.size(), 1u) << "running: left alone";
  Consoles.Kill(Consoles.Find(u"vashtrel-cam1"));
  Tick();
  EXPECT_EQ(Launches.size(), 2u);
  EXPECT_EQ(Row(0)[5], u"ON");
  EXPECT_EQ(Row(1)[5], u"Stopped");
}

// A stream whose encoder dies at every start is restarted on every tick, and the row the operator
// clicked stays the chosen one: Delete removes it, not the failing stream.
TEST_F(StreamListWindowTest, AnAutomaticRestartGivesTheOperatorsChoiceBack) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "dies|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n"
                           "cam2|in.ts|rtmp://h/live/|k2|From file|ON|C\r\n");
  DiesAtOnce.insert(u"vashtrel-dies");
  Consoles.Open(u"vashtrel-cam2");
  StartProgram();
  Click(frm_main->autostart);
  Pump();
  ASSERT_TRUE(frm_main->autostart->GetChecked());
  ClickRow(1);
  Pump();
  ASSERT_EQ(frm_main->lv1->GetItemIndex(), 1);

  Tick();
  Tick();
  ASSERT_EQ(Launches.size(), 2u);
  EXPECT_EQ(Launches[1].Title, u"vashtrel-dies");
  EXPECT_EQ(frm_main->lv1->GetItemIndex(), 1);

  Click(frm_main->kxButton2);
  Pump();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  EXPECT_EQ(Row(0)[0], u"dies");
  EXPECT_EQ(read_file("stream.ipt"), "\xEF\xBB\xBF"
                                     "dies|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n");
}

// Streams that cannot start (too few fields, a value the command line cannot take) are retried
// on every tick: each failure is a line in the log, no box waits for the operator, and the other
// streams are watched and restarted in the same tick.
TEST_F(StreamListWindowTest, AFailedAutomaticRestartIsLoggedAndTheTickGoesOn) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "few|in.ts\r\n"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n"
                           "noserver|in.ts||k3|From file|Offline|C\r\n");
  StartProgram();
  frm_main->autostart->SetChecked(true);
  for (int tick = 0; tick < 2; ++tick) {
    int lines = frm_main->Memo1->GetLines()->GetCount();
    Tick();
    EXPECT_TRUE(detail::message_box_log().empty()) << "tick " << tick;
    std::vector<String> log = LogSince(lines);
    ASSERT_EQ(log.size(), tick == 0 ? 6u : 4u) << "tick " << tick;
    expect_log_line(log[0], u"===> restart stream : few");
    expect_log_line(log[1], u"===> Cannot start stream : few : The server address is empty");
    if (tick == 0) {
      expect_log_line(log[2], u"===> restart stream : cam1");
      expect_log_line(log[3], u"===> Start stream : cam1");
    }
    expect_log_line(log[log.size() - 2], u"===> restart stream : noserver");
    expect_log_line(log.back(), u"===> Cannot start stream : noserver : The server address is empty");
    EXPECT_EQ(Row(0)[5], u"Restart");
    EXPECT_EQ(Row(1)[5], u"ON");
    EXPECT_EQ(Row(2)[5], u"Restart");
  }
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_EQ(Launches[0].Title, u"vashtrel-cam1");

  // Restart asked for by the operator shows its box.
  frm_main->lv1->SetItemIndex(2);
  frm_main->R1->Click();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"The server address is empty");
  EXPECT_EQ(Row(2)[5], u"Stopped");
}

// The operator types a new stream while a dead one is restarted: the typed texts stay.
TEST_F(StreamListWindowTest, AnAutomaticRestartKeepsWhatTheOperatorTypes) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n");
  StartProgram();
  frm_main->autostart->SetChecked(true);
  std::vector<String> seen;
  WhenShown([&] {
    Form1->streamname->SetText(u"typing");
    Form1->serverurl->SetText(u"rtmp://other/");
    Form1->kxComboBox1->SetItemIndex(0);
    Form1->keyy->SetText(u"");
    Form1->sourceurl->SetText(u"new.ts");
    Tick();
    seen = {Form1->streamname->GetText(), Form1->kxComboBox1->GetText(), Form1->serverurl->GetText(),
            Form1->keyy->GetText(), Form1->sourceurl->GetText()};
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_EQ(Launches[0].Title, u"vashtrel-cam1");
  EXPECT_EQ(Launches[0].CommandLine.substr(0, 19), u"ffmpeg.exe -i in.ts") << "built from the stream";
  EXPECT_EQ(seen, (std::vector<String>{u"typing", kLive, u"rtmp://other/", u"", u"new.ts"}));
}

// The operator is typing in a field when a restart shows its console, which takes the focus:
// afterwards the focus, the caret and the selection of every field are where they were, so the
// next keys land where the operator meant them.
TEST_F(StreamListWindowTest, AnAutomaticRestartGivesBackTheCaretSelectionAndFocus) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|ON|C\r\n");
  StartProgram();
  frm_main->autostart->SetChecked(true);
  frm_main->hideconsole->SetChecked(false);
  static HWND s_console = nullptr;
  static HANDLE (*s_record)(const String&, const String&, unsigned, bool, unsigned) =
      ::detail::launch_encoder;
  s_record = ::detail::launch_encoder;
  ::detail::launch_encoder = [](const String& ACommandLine, const String& ATitle, unsigned AWidth,
                                bool AHidden, unsigned AHeight) -> HANDLE {
    HANDLE result = s_record(ACommandLine, ATitle, AWidth, AHidden, AHeight);
    // A console of our own standing for the encoder's: shown, it is activated.
    if (!AHidden) {
      s_console = CreateWindowExW(0, u"STATIC", ATitle.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, 300, 100,
                                  nullptr, nullptr, nullptr, nullptr);
      SetForegroundWindow(s_console);
      SetFocus(s_console);
    }
    return result;
  };
  struct field_state {
    String text;
    int start, length;
    bool operator==(const field_state&) const = default;
  };
  auto state_of = [](TkxCustomTextEdit* AEdit) {
    return field_state{AEdit->GetText(), AEdit->GetSelStart(), AEdit->GetSelLength()};
  };
  std::vector<field_state> before, after;
  bool focused = false;
  String typed;
  WhenShown([&] {
    TypeInto(Form1->keyy, u"key");
    TypeInto(Form1->sourceurl, u"source.ts");
    Pump();
    Form1->sourceurl->SetSelStart(2);
    Form1->sourceurl->SetSelLength(4);
    TypeInto(Form1->streamname, u"abcdef");
    Pump();
    Form1->streamname->SetSelStart(3);
    Form1->streamname->SetSelLength(0);
    before = {state_of(Form1->streamname), state_of(Form1->keyy), state_of(Form1->sourceurl)};
    Tick();
    after = {state_of(Form1->streamname), state_of(Form1->keyy), state_of(Form1->sourceurl)};
    focused = GetFocus() == Form1->streamname->GetInnerControl()->GetHandle();
    kx::win::InjectText(u"XY");
    Pump();
    typed = Form1->streamname->GetText();
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  ::detail::launch_encoder = s_record;
  if (s_console) DestroyWindow(s_console);
  s_console = nullptr;
  ASSERT_EQ(Launches.size(), 1u);
  EXPECT_FALSE(Launches[0].Hidden);
  ASSERT_EQ(before.size(), 3u);
  EXPECT_EQ(before[0], (field_state{u"abcdef", 3, 0}));
  EXPECT_EQ(before[2], (field_state{u"source.ts", 2, 4}));
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_TRUE(after[i] == before[i])
        << i << ": " << StringToUTF8(after[i].text) << " " << after[i].start << "+" << after[i].length;
  EXPECT_TRUE(focused);
  EXPECT_EQ(typed, u"abcXYdef");
}

// A stream whose type cell names no source type starts with no input part, as an empty cell
// does, whatever type the stream started before it had.
TEST_F(StreamListWindowTest, ADamagedTypeDoesNotTakeThePreviousStreamsType) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|Stopped|C\r\n"
                           "cam2|in.ts|rtmp://h/live/|k2|Unknown source|Stopped|C\r\n"
                           "cam3|in.ts|rtmp://h/live/|k3||Stopped|C\r\n");
  StartProgram();
  for (int row = 0; row < 3; ++row) {
    ClickRow(row);
    Click(frm_main->kxButton1);
    Pump();
  }
  ASSERT_EQ(Launches.size(), 3u);
  EXPECT_EQ(Launches[0].CommandLine.substr(0, 19), u"ffmpeg.exe -i in.ts");
  EXPECT_EQ(Launches[1].CommandLine, u"ffmpeg.exe ");
  EXPECT_EQ(Launches[2].CommandLine, u"ffmpeg.exe ");
}

// A stream's console is the entry whose title is exactly its own: not a longer name's, not
// digits of a handle; a name with "=" is found and stopped too.
TEST_F(StreamListWindowTest, TheWatchAndStopMatchWholeConsoleTitles) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam|s|rtmp://h/|k|From file|offline|C\r\n"
                           "cam1|s|rtmp://h/|k|From file|offline|C\r\n"
                           "1073742080|s|rtmp://h/|k|From file|offline|C\r\n"
                           "a=b|s|rtmp://h/|k|From file|offline|C\r\n");
  Consoles.Open(u"vashtrel-cam1");
  Consoles.Open(u"vashtrel-a=b");
  StartProgram();
  Tick();
  EXPECT_EQ(Row(0)[5], u"Offline");
  EXPECT_EQ(Row(1)[5], u"ON");
  EXPECT_EQ(Row(2)[5], u"Offline");
  EXPECT_EQ(Row(3)[5], u"ON");

  frm_main->lv1->SetItemIndex(0);
  frm_main->S1->Click();
  EXPECT_TRUE(Consoles.Find(u"vashtrel-cam1")) << "another stream's console stays";
  frm_main->lv1->SetItemIndex(3);
  frm_main->S1->Click();
  EXPECT_FALSE(Consoles.Find(u"vashtrel-a=b"));
  EXPECT_TRUE(detail::message_box_log().empty());
  EXPECT_EQ(Row(3)[5], u"Stopped");
}

// The first run's box about the missing list waits over several ticks while the window is being
// made: the console list's memo stays under the log and never gets the focus, then and after.
TEST_F(StreamListWindowTest, TheConsoleListStaysUnseenWhateverTheTicksAndBoxes) {
  Consoles.Open(u"vashtrel-elsewhere");
  detail::message_boxes_shown() = true;
  int ticks = 0;
  Application->SetOnIdle([&](TObject*, bool&) {
    if (++ticks <= 3) {
      kx::win::AdvanceClock(5000);
      return;
    }
    Application->SetOnIdle(nullptr);
    Press(VK_RETURN);
  });
  StartProgram();
  detail::message_boxes_shown().reset();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_NE(detail::message_box_log()[0].Text.find(u"stream.ipt"), String::npos);
  EXPECT_GT(ticks, 3) << "the box was closed by the test";
  Tick();
  Tick();
  ASSERT_EQ(frm_main->Memo2->GetLines()->GetCount(), 1);

  TRect panel = frm_main->Panel1->GetClientRect();
  POINT centre{(panel.Left + panel.Right) / 2, (panel.Top + panel.Bottom) / 2};
  EXPECT_EQ(ChildWindowFromPoint(frm_main->Panel1->GetHandle(), centre), frm_main->Memo1->GetHandle());
  for (int i = 0; i < 12; ++i) {
    EXPECT_NE(GetFocus(), frm_main->Memo2->GetHandle()) << "after " << i << " tabs";
    Press(VK_TAB);
    Pump();
  }
}

// Stop right after Start, before any tick: the console is looked for afresh and closed.
TEST_F(StreamListWindowTest, StopFindsAConsoleStartedSinceTheLastTick) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k1|From file|offline|C\r\n");
  StartProgram();
  frm_main->lv1->SetItemIndex(0);
  frm_main->kxButton1->Click();
  ASSERT_EQ(Consoles.Count(), 1);
  frm_main->S1->Click();
  EXPECT_EQ(Consoles.Count(), 0);
  EXPECT_EQ(Row(0)[5], u"Stopped");
}

// "Add stream" shows the "Streaming" page, the settings button the "Settings" page, each with the
// other tab hidden; neither shows a tab again, so once both were used the chosen page shows with no
// tab at all.
TEST_F(StreamListWindowTest, AddAndSettingsShowTheirPageWithTheOtherTabHidden) {
  StartProgram();
  struct Seen {
    int page = -2, tab_index = -2;
    bool streaming_tab = true, settings_tab = true, page_showing = false;
    bool operator==(const Seen&) const = default;
  };
  auto show = [](TControl* AButton) {
    Seen seen;
    WhenShown([&seen] {
      TkxPageControl* control = Form1->kxPageControl1;
      seen = {control->GetActivePageIndex(), control->GetProperties()->GetTabIndex(),
              Form1->kxTabSheet1->GetTabVisible(), Form1->kxTabSheet2->GetTabVisible(),
              control->GetActivePage() && control->GetActivePage()->GetVisible()};
      Form1->Close();
    });
    Click(AButton);
    Pump();
    return seen;
  };
  struct Step {
    const char* what;
    TControl* button;
    Seen seen;
  };
  const Step steps[] = {
      {"add", frm_main->kxButton4, {0, 0, true, false, true}},
      {"settings", frm_main->kxButton5, {1, -1, false, false, true}},
      {"add again", frm_main->kxButton4, {0, -1, false, false, true}},
      {"settings again", frm_main->kxButton5, {1, -1, false, false, true}},
  };
  for (const Step& step : steps) {
    const Seen seen = show(step.button);
    EXPECT_TRUE(seen == step.seen) << step.what << ": page " << seen.page << ", tab index " << seen.tab_index
                                   << ", tabs " << seen.streaming_tab << seen.settings_tab << ", showing "
                                   << seen.page_showing;
  }
}

// Whether a list cell's text on the white of an unselected row is in that colour: glyph stems
// in the colour itself, and every edge pixel a blend of it with the white.
bool inked_in(const kx::gdi::Surface& AShot, const RECT& ACell, TColor AColour) {
  const int rgb = ColorToRGB(AColour);
  const int ink[3] = {GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)};
  // The blend is read on the channel that moves most from white to the ink.
  const int k = std::max_element(ink, ink + 3, [](int A, int B) { return A > B; }) - ink;
  bool stem = false;
  for (int y = ACell.top; y < ACell.bottom; ++y)
    for (int x = ACell.left; x < ACell.right; ++x) {
      const std::uint32_t pixel = AShot.Pixel(x, y) & 0xFFFFFF;
      const int seen[3] = {static_cast<int>(pixel >> 16), static_cast<int>((pixel >> 8) & 0xFF),
                           static_cast<int>(pixel & 0xFF)};
      const double t = (255.0 - seen[k]) / (255 - ink[k]);
      for (int c = 0; c < 3; ++c)
        if (std::abs(seen[c] - (255 - t * (255 - ink[c]))) > 4) return false;
      stem = stem || (seen[0] == ink[0] && seen[1] == ink[1] && seen[2] == ink[2]);
    }
  return stem;
}

// The "Stat" cell as the list paints it: red for "Offline", green for "ON", black for the other
// states; the row's other cells keep the list's black.
TEST_F(StreamListWindowTest, TheStateColumnIsColouredByState) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "a|s|rtmp://h/|k|From file|Offline|C\r\n"
                           "b|s|rtmp://h/|k|From file|ON|C\r\n"
                           "c|s|rtmp://h/|k|From file|Stopped|C\r\n"
                           "d|s|rtmp://h/|k|From file|offline|C\r\n"
                           "e|s|rtmp://h/|k|From file|Restart|C\r\n");
  StartProgram();
  ASSERT_EQ(frm_main->lv1->GetFont()->GetColor(), clWindowText);
  ASSERT_EQ(ColorToRGB(clWindowText), 0);
  frm_main->lv1->SetItemIndex(-1);
  frm_main->lv1->Repaint();
  Pump();
  std::unique_ptr<kx::gdi::Surface> shot = kx::win::CaptureWindow(frm_main->lv1->GetHandle(), true);
  ASSERT_TRUE(shot);
  auto cell = [](int ARow, int AColumn) {
    RECT r{LVIR_BOUNDS, AColumn, 0, 0};
    SendMessageW(frm_main->lv1->GetHandle(), LVM_GETSUBITEMRECT, ARow, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  const TColor stat[] = {clRed, clGreen, clBlack, clBlack, clBlack};
  for (int row = 0; row < 5; ++row) {
    EXPECT_TRUE(inked_in(*shot, cell(row, 5), stat[row])) << "row " << row;
    for (int column : {1, 4})
      EXPECT_TRUE(inked_in(*shot, cell(row, column), clBlack)) << row << ", " << column;
  }
}

// The settings button shows its gear alone, centred, its magenta ground and the hole in its hub
// showing the button; the program carries its icon in the three sizes.
TEST_F(StreamListWindowTest, TheSettingsButtonIsAPictureAndTheProgramHasItsIcon) {
  StartProgram();
  TkxButton* gear = frm_main->kxButton5;
  EXPECT_EQ(gear->GetCaption(), String());
  ASSERT_EQ(gear->GetGlyph()->GetWidth(), 24);
  ASSERT_EQ(gear->GetGlyph()->GetHeight(), 24);
  gear->Repaint();
  Pump();
  std::unique_ptr<kx::gdi::Surface> shot = kx::win::CaptureWindow(gear->GetHandle(), true);
  ASSERT_TRUE(shot);
  const std::uint32_t outline = 0x343840;
  TRect inked(1000, 1000, -1, -1);
  for (int y = 0; y < gear->GetClientHeight(); ++y)
    for (int x = 0; x < gear->GetClientWidth(); ++x) {
      const std::uint32_t pixel = shot->Pixel(x, y) & 0xFFFFFF;
      ASSERT_NE(pixel, 0xFF00FFu) << x << ", " << y;
      if (pixel != outline) continue;
      inked = TRect(std::min<int>(inked.Left, x), std::min<int>(inked.Top, y),
                    std::max<int>(inked.Right, x + 1), std::max<int>(inked.Bottom, y + 1));
    }
  EXPECT_EQ(inked.Width(), 24);
  EXPECT_EQ(inked.Height(), 24);
  EXPECT_EQ(inked.Left, (gear->GetClientWidth() - 24) / 2);
  EXPECT_EQ(inked.Top, (gear->GetClientHeight() - 24) / 2);

  for (int size : {16, 32, 48}) {
    auto* icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), u"MAINICON", IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size);
    EXPECT_EQ(colour.bmHeight, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

} // namespace

namespace {

using namespace kx::test;

// Saved under KX_TEST_OUTPUT, when the run names one.
void save_png(TWinControl* AWindow, const std::string& AName) {
  const char* folder = std::getenv("KX_TEST_OUTPUT");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(
      kx::display::SaveWindowPNG(AWindow->GetHandle(), (std::filesystem::path(folder) / AName).string()));
}

// Pictures of both windows with streams in every state, saved to look at.
TEST_F(StreamListWindowTest, BothWindowsAsTheOperatorSeesThem) {
  write_file("stream.ipt",
             "\xEF\xBB\xBF"
             "news|udp://239.0.0.1:1234|rtmp://h/live/|k1|From live source (iptv, .ts ...etc)|ON|C\r\n"
             "sport|/srv/sport.ts|rtmp://h/live/|k2|From file|Offline|C\r\n"
             "movies|/srv/movies.ts|rtmp://h/live/|k3|From file|Stopped|C\r\n"
             "music|/srv/music.ts|rtmp://h/live/|k4|From file|offline|C\r\n");
  StartProgram();
  frm_main->lv1->SetItemIndex(0);
  Pump();
  frm_main->Repaint();
  save_png(frm_main, "vashtrel-main.png");

  WhenShown([] {
    Pump();
    Form1->Repaint();
    save_png(Form1, "vashtrel-settings-streaming.png");
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  WhenShown([] {
    Pump();
    Form1->Repaint();
    save_png(Form1, "vashtrel-settings.png");
    Form1->Close();
  });
  frm_main->kxButton5->Click();
}

} // namespace
