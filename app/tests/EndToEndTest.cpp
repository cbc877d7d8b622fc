// The program end to end with real parts: its two windows in this process, the encoder through the
// adapter in real consoles, and a real streaming server. The watch runs on the test clock, so a
// tick comes when the test says; everything else (encoders, consoles, the server) runs in real
// time and is waited for, bounded, by polling.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "app/Program.h"
#include "app/tests/AppFormTest.h"
#include "platform/rtl/IntText.h"
#include "platform/win/input.h"
#include "testing/ChildProcess.h"
#include "testing/MediaFiles.h"
#include "testing/RtmpServer.h"

namespace {

using namespace std::chrono_literals;
using kx::testing::WaitUntil;

// Real encoders take their time to connect, and a console its time to go.
constexpr auto kEncoderTime = 30s;

// PATH with the build's bin folder first while a test runs, so "ffmpeg.exe" is the adapter.
class encoder_on_path {
public:
  encoder_on_path() {
    const char* path = std::getenv("PATH");
    FSaved = path ? path : "";
    const std::string bin = std::filesystem::path(KX_ENCODER_ADAPTER).parent_path().string();
    ::setenv("PATH", (bin + ":" + (FSaved.empty() ? "/usr/bin:/bin" : FSaved)).c_str(), 1);
  }
  ~encoder_on_path() { ::setenv("PATH", FSaved.c_str(), 1); }

private:
  std::string FSaved;
};

// The process of the encoder that the console's host runs.
pid_t encoder_of(HWND AConsole) {
  DWORD host = 0;
  GetWindowThreadProcessId(AConsole, &host);
  std::ifstream children("/proc/" + std::to_string(host) + "/task/" + std::to_string(host) + "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

HWND console_titled(const String& ATitle) {
  struct search {
    String Title;
    HWND Found = nullptr;
  } wanted{ATitle};
  EnumWindows(
      [](HWND AWindow, LPARAM AParam) -> BOOL {
        auto* s = reinterpret_cast<search*>(AParam);
        char16_t title[256] = {};
        GetWindowTextW(AWindow, title, 256);
        if (s->Title == title) s->Found = AWindow;
        return s->Found == nullptr;
      },
      reinterpret_cast<LPARAM>(&wanted));
  return wanted.Found;
}

// The console host's own arguments, which name the program it runs and that program's arguments.
std::vector<std::string> host_arguments(HWND AConsole) {
  DWORD host = 0;
  GetWindowThreadProcessId(AConsole, &host);
  std::ifstream in("/proc/" + std::to_string(host) + "/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

bool holds(const std::vector<std::string>& AArguments, const std::vector<std::string>& ASequence) {
  return std::search(AArguments.begin(), AArguments.end(), ASequence.begin(), ASequence.end()) !=
         AArguments.end();
}

bool holds_text(const std::vector<std::string>& AArguments, const std::string& AText) {
  return std::any_of(AArguments.begin(), AArguments.end(), [&](const std::string& AArgument) {
    return AArgument.find(AText) != std::string::npos;
  });
}

class EndToEndTest : public AppFormTest {
protected:
  void SetUp() override {
    AppFormTest::SetUp();
    // The name is this run's own: consoles of any other program or test never match it.
    Name = u"cam1-" + IntToStr(static_cast<int>(::getpid()));
  }
  void TearDown() override {
    Application->SetOnIdle(nullptr);
    // No encoder outlives a failed test.
    if (HWND console = console_titled(ConsoleTitleOf(Name))) CloseConsoleWindow(console);
    ::EndProgram();
    AppFormTest::TearDown();
  }

  // The program's own start-up and exit; the main window shown as the message loop would.
  static void StartProgram() {
    ::StartProgram();
    frm_main->Show();
    Pump();
  }
  static void EndProgram() {
    ::EndProgram();
    Pump();
  }
  static void Tick() {
    kx::win::AdvanceClock(5000);
    Pump();
  }
  static void Click(TControl* AControl, UINT AButton = VK_LBUTTON) {
    TPoint centre = AControl->ClientToScreen(TPoint{AControl->GetWidth() / 2, AControl->GetHeight() / 2});
    kx::win::InjectClick(POINT{centre.X, centre.Y}, AButton);
  }
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  template <class E> static void TypeInto(E* AEditor, const String& AText) {
    Click(AEditor->GetInnerControl());
    kx::win::InjectText(AText);
  }
  // Selects the editor's whole text and types over it.
  template <class E> static void ReplaceText(E* AEditor, const String& AText) {
    Click(AEditor->GetInnerControl());
    Press(VK_HOME);
    kx::win::InjectKey(VK_SHIFT, true);
    Press(VK_END);
    kx::win::InjectKey(VK_SHIFT, false);
    kx::win::InjectText(AText);
  }
  static void ClickRow(int AIndex, UINT AButton = VK_LBUTTON) {
    TRect bounds = frm_main->lv1->GetItems()->GetItem(AIndex)->DisplayRect(drBounds);
    TPoint point = frm_main->lv1->ClientToScreen(TPoint{bounds.Left + 20, (bounds.Top + bounds.Bottom) / 2});
    kx::win::InjectClick(POINT{point.X, point.Y}, AButton);
  }
  // Runs AScript once the next modal window waits for the operator.
  static void WhenShown(std::function<void()> AScript) {
    Application->SetOnIdle([AScript](TObject*, bool&) {
      std::function<void()> script = AScript;
      Application->SetOnIdle(nullptr);
      script();
    });
  }
  static String State() { return StreamState(frm_main->lv1->GetItems()->GetItem(0)); }
  static String LastLog() {
    TStrings* lines = frm_main->Memo1->GetLines();
    return lines->Get(lines->GetCount() - 1);
  }
  bool Publishing(bool AWanted) {
    return WaitUntil([&] { return Server.IsPublishing(StringToUTF8(Key)) == AWanted; }, kEncoderTime, Pump);
  }
  HWND Console() const { return console_titled(ConsoleTitleOf(Name)); }

  const String Key = u"cam1";
  String Name;
  kx::testing::RtmpServer Server;
  encoder_on_path Encoder;
};

TEST_F(EndToEndTest, RelaysWatchesRestartsStopsAndIsFoundAgainAfterARestart) {
  ASSERT_TRUE(Server.Started()) << Server.Error();
  // Paths with a blank, as the file picker gives them.
  const std::string source = (Scratch() / "source file.ts").string();
  ASSERT_TRUE(kx::testing::MakeTestSource(source, 90));
  const String server = UTF8ToString(Server.Url());

  StartProgram();
  // The settings: the lightest preset and the smallest picture typed over the form values, and on
  // the next page (Ctrl+Tab) both overlays, the logo a file of the working folder.
  ASSERT_TRUE(kx::testing::MakeLogo((Scratch() / "my logo.png").string()));
  ASSERT_TRUE(kx::testing::CopyOverlayFont(Scratch().path().string()));
  WhenShown([] {
    ReplaceText(Form1->prestvideo, u"ultrafast");
    ReplaceText(Form1->videoresolution, u"480x300");
    kx::win::InjectKey(VK_CONTROL, true);
    Press(VK_TAB);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
    Click(Form1->logoactive);
    Click(Form1->activetext);
    ReplaceText(Form1->logo, u"my logo.png");
    Pump();
    Form1->Close();
  });
  Click(frm_main->kxButton5);
  Pump();
  EXPECT_EQ(Form1->prestvideo->GetText(), u"ultrafast");
  EXPECT_EQ(Form1->videoresolution->GetText(), u"480x300");
  EXPECT_TRUE(Form1->logoactive->GetChecked());
  EXPECT_TRUE(Form1->activetext->GetChecked());
  EXPECT_EQ(Form1->logo->GetText(), u"my logo.png");

  // A live source relayed to the server under the key.
  WhenShown([&] {
    TypeInto(Form1->streamname, Name);
    // A click opens the source types' list; Escape closes it and Down takes the first type.
    Click(Form1->kxComboBox1->GetInnerControl());
    Press(VK_ESCAPE);
    Press(VK_DOWN);
    TypeInto(Form1->serverurl, server);
    TypeInto(Form1->keyy, Key);
    TypeInto(Form1->sourceurl, UTF8ToString(source));
    Click(Form1->kxButton4);
  });
  Click(frm_main->kxButton4);
  Pump();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  EXPECT_EQ(StreamField(frm_main->lv1->GetItems()->GetItem(0), 3), u"From live source (iptv, .ts ...etc)");
  Click(frm_main->autostart);
  Pump();
  ASSERT_TRUE(frm_main->autostart->GetChecked());

  ClickRow(0);
  Click(frm_main->kxButton1);
  Pump();
  EXPECT_NE(LastLog().find(u"===> Start stream : " + Name), String::npos) << StringToUTF8(LastLog());
  EXPECT_EQ(State(), u"ON");
  ASSERT_TRUE(Publishing(true)) << Server.Statistics() << Server.Log();
  HWND console = Console();
  ASSERT_NE(console, nullptr);
  const std::vector<std::string> host = host_arguments(console);
  EXPECT_TRUE(holds_text(host, KX_ENCODER_ADAPTER));
  // Each path one argument of the encoder's.
  EXPECT_TRUE(holds(host, {"-re", "-i", source, "-i", "my logo.png", "-filter_complex"}));
  EXPECT_TRUE(holds_text(host, "drawtext=fontfile=trado.ttf"));
  Tick();
  EXPECT_EQ(State(), u"ON");

  // The encoder dies: the next tick finds its console gone and starts it again.
  pid_t encoder = encoder_of(console);
  ASSERT_GT(encoder, 0);
  ::kill(encoder, SIGKILL);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(console); }, kEncoderTime));
  ASSERT_TRUE(Publishing(false)) << Server.Statistics();
  Tick();
  EXPECT_NE(LastLog().find(u"===> Start stream : " + Name), String::npos) << StringToUTF8(LastLog());
  EXPECT_NE(frm_main->Memo1->GetLines()
                ->Get(frm_main->Memo1->GetLines()->GetCount() - 2)
                .find(u"===> restart stream : " + Name),
            String::npos);
  EXPECT_EQ(State(), u"ON");
  ASSERT_TRUE(Publishing(true)) << Server.Statistics() << Server.Log();
  Tick();
  EXPECT_EQ(State(), u"ON");
  EXPECT_NE(Console(), console) << "a console of its own";

  // Stop from the row's menu: the console closes and the server loses the stream.
  ClickRow(0, VK_RBUTTON);
  Press(VK_DOWN);
  Press(VK_RETURN);
  Pump();
  EXPECT_EQ(State(), u"Stopped");
  EXPECT_TRUE(Publishing(false)) << Server.Statistics();
  EXPECT_EQ(Console(), nullptr);
  Tick();
  EXPECT_EQ(State(), u"Stopped") << "no automatic start of a stopped stream";
  EXPECT_TRUE(Publishing(false));

  // Restart from the menu, then end the program and start it again in the same folder.
  frm_main->lv1->SetItemIndex(0);
  frm_main->R1->Click();
  ASSERT_TRUE(Publishing(true)) << Server.Statistics() << Server.Log();
  console = Console();
  ASSERT_NE(console, nullptr);
  EndProgram();
  ASSERT_TRUE(IsWindow(console)) << "the encoder outlives the program";

  StartProgram();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  TListItem* row = frm_main->lv1->GetItems()->GetItem(0);
  EXPECT_EQ(row->GetCaption(), Name);
  EXPECT_EQ(StreamField(row, 1), server);
  EXPECT_EQ(StreamField(row, 2), Key);
  EXPECT_EQ(State(), u"ON");
  EXPECT_EQ(Form1->prestvideo->GetText(), u"ultrafast");
  EXPECT_EQ(Form1->videoresolution->GetText(), u"480x300");
  EXPECT_TRUE(Form1->logoactive->GetChecked());
  EXPECT_TRUE(Form1->activetext->GetChecked());
  EXPECT_EQ(Form1->serverurl->GetText(), server);
  EXPECT_EQ(Form1->keyy->GetText(), Key);
  Tick();
  EXPECT_EQ(State(), u"ON");
  EXPECT_EQ(FindConsoleWindow(Name), console) << "found by the tick";
  EXPECT_TRUE(Server.IsPublishing(StringToUTF8(Key)));

  frm_main->lv1->SetItemIndex(0);
  frm_main->S1->Click();
  EXPECT_EQ(State(), u"Stopped");
  EXPECT_FALSE(IsWindow(console));
  EXPECT_TRUE(Publishing(false)) << Server.Statistics();
}

} // namespace
