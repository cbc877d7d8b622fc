/*
 * Checks, blank for blank, the encoder command line that TForm1 builds from its fields, and what
 * the Start button hands to the launch hook. A table pairs settings with expected lines, several
 * of them put together from shared pieces. The fixtures stack: AppFormTest brings the clock and
 * scratch folder, CommandLineTest a form with known values, and StartButtonTest swaps the launcher
 * for a recorder. Knobs move on timers of the manual clock, so a test that turns them settles them
 * before reading the line.
 */
#include <functional>

#include "app/tests/AppFormTest.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/input.h"

namespace {

// The end of a live line with the form's starting values, up to the server address joined to the
// key. The leading blank belongs to the tail.
const String kLiveTail = u" -af \"volume=1.50\" -acodec libmp3lame -ar 44100 -b:a 112k -pix_fmt yuv420p "
                         u"-profile:v baseline -b:v 512k "
                         u"-bufsize 6000k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset "
                         u"veryfast -s 520x326 -g 30 -r 30 "
                         u"-f flv \"rtmp://a.example/app/KEY\"";
// A file line ends otherwise: 128k audio instead of 112k, no -b:v and no -s, and an mp4 file in
// place of the server address.
const String kFileTail = u" -af \"volume=1.50\" -acodec libmp3lame -ar 44100 -b:a 128k -pix_fmt yuv420p "
                         u"-profile:v baseline -bufsize "
                         u"6000k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset veryfast -g 30 "
                         u"-r 30 -f mp4 output.mp4";
// The offset after th is the sum of two fields: box position 80 and text position -5 give 75. The
// 80 after PHI is the box position alone, and height=80 is the box size.
const String kChain = u"drawbox=y=(ih/PHI)+80:color=black@0.50:width=iw:height=80:t=max,  "
                      u"drawtext=fontfile=trado.ttf:text='textdraww':fontcolor=white:fontsize=38:"
                      u"x=(w-tw)/2:y=(h/PHI)+th+75";
// Text alone is drawn between two pixel format conversions; with a logo, the bare chain goes into
// the -filter_complex graph instead. The last blank here and the first one of the tail make two,
// which the exact comparison expects.
const String kTextFilter = u" -vf \"format=yuv444p, " + kChain + u", format=yuv420p\" ";

// The type is the item index of the source type box: 0 live, 1 file, -1 none. The setup may be
// null; it runs on a form that already holds the common values, so it gives just the differences.
struct LineCase {
  const char* what;
  int type;
  bool text, logo;
  std::function<void(TForm1*)> setup;
  String line;
};

// Built from the strings above, which must stay defined before it: such objects in one source file
// are initialized in the order of their definitions.
const LineCase kLineCases[] = {
    {"live, no overlay", 0, false, false, nullptr, u"-re -i in.ts" + kLiveTail},
    {"live, text", 0, true, false, nullptr, u"-re -i in.ts" + kTextFilter + kLiveTail},
    {"live, logo on the right", 0, false, true, nullptr,
     u"-re -i in.ts  -i logo -filter_complex \"overlay=main_w-overlay_w-0:0\" " + kLiveTail},
    {"live, both", 0, true, true, nullptr,
     u"-re -i in.ts -i logo -filter_complex \"[0] [1] overlay=main_w-overlay_w-0:0 [b] ; [b] " + kChain +
         u"\"" + kLiveTail},
    {"file, no overlay", 1, false, false, nullptr, u"-i in.ts" + kFileTail},
    {"file, text", 1, true, false, nullptr, u"-i in.ts" + kTextFilter + kFileTail},
    {"file, logo on the left at 10:20", 1, false, true,
     [](TForm1* F) {
       F->kxComboBox2->SetItemIndex(0);
       F->logox->SetValue(10);
       F->logoy->SetValue(20);
     },
     u"-i in.ts  -i logo -filter_complex \"overlay=10:20\" " + kFileTail},
    {"file, both, logo on the left", 1, true, true, [](TForm1* F) { F->kxComboBox2->SetItemIndex(0); },
     u"-i in.ts -i logo -filter_complex \"[0] [1] overlay=0:0 [b] ; [b] " + kChain + u"\"" + kFileTail},
    {"no logo side: the logo alone goes left, with the text right", 1, true, true,
     [](TForm1* F) { F->kxComboBox2->SetItemIndex(-1); },
     u"-i in.ts -i logo -filter_complex \"[0] [1] overlay=main_w-overlay_w-0:0 [b] ; [b] " + kChain + u"\"" +
         kFileTail},
    {"no logo side, logo alone", 1, false, true, [](TForm1* F) { F->kxComboBox2->SetItemIndex(-1); },
     u"-i in.ts  -i logo -filter_complex \"overlay=0:0\" " + kFileTail},
    {"server without a slash gains one", 0, false, false,
     [](TForm1* F) { F->serverurl->SetText(u"rtmp://a.example/app"); }, u"-re -i in.ts" + kLiveTail},
    {"banner with a quote, other box and text settings", 1, true, false,
     [](TForm1* F) {
       F->textdraww->SetText(u"it's live");
       F->boxposition->SetValue(40);
       F->textpos->SetValue(10);
       F->boxsize->SetValue(60);
       F->colorbox->SetText(u"red");
       F->colortext->SetText(u"blue");
       F->fontsize->SetText(u"22");
       F->opacity->SetPosition(100);
     },
     u"-i in.ts -vf \"format=yuv444p, drawbox=y=(ih/PHI)+40:color=red@1.00:width=iw:height=60:t=max,  "
     u"drawtext=fontfile=trado.ttf:text='it''s live':fontcolor=blue:fontsize=22:x=(w-tw)/2:y=(h/PHI)+th+50, "
     u"format=yuv420p\" " +
         kFileTail},
    {"fractions: each value rounded, halves to even; the text offset summed first", 1, true, false,
     [](TForm1* F) {
       // 2.5 and 1.5 both round to 2. The text offset is 2.5 - 5 = -2.5, which rounds to -2;
       // rounding the parts first would give 2 - 5 = -3.
       F->boxposition->SetValue(2.5);
       F->boxsize->SetValue(1.5);
     },
     u"-i in.ts -vf \"format=yuv444p, drawbox=y=(ih/PHI)+2:color=black@0.50:width=iw:height=2:t=max,  "
     u"drawtext=fontfile=trado.ttf:text='textdraww':fontcolor=white:fontsize=38:x=(w-tw)/2:y=(h/PHI)+th+-2, "
     u"format=yuv420p\" " +
         kFileTail},
    {"live encoder settings", 0, false, false,
     [](TForm1* F) {
       F->audioencode->SetText(u"AC3");
       F->audiofreq->SetText(u"48000");
       F->circaudio->SetPosition(320);
       // This rate is written into the field while its knob is left alone, and it must outlast the
       // settling; the audio rate comes by way of its knob. The -vb 400k follows neither.
       F->bitratevideo->SetText(u"1200");
       F->buffersize->SetValue(3000);
       F->prestvideo->SetText(u"medium");
       F->videoresolution->SetText(u"640x400");
       F->volume->SetPosition(50);
     },
     u"-re -i in.ts -af \"volume=0.50\" -acodec AC3 -ar 48000 -b:a 320k -pix_fmt yuv420p -profile:v baseline "
     u"-b:v 1200k -bufsize 3000k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset medium -s "
     u"640x400 "
     u"-g 30 -r 30 -f flv \"rtmp://a.example/app/KEY\""},
    {"empty source: no overlay", 1, true, false, [](TForm1* F) { F->sourceurl->SetText(u""); },
     u"-i " + kFileTail},
    // The source's text inside the server address or key, and "volume=" in the key, stay as typed.
    {"the source's text elsewhere is left alone", 0, true, false,
     [](TForm1* F) {
       // This one letter also occurs in the server address and in the key, so the filter cannot be
       // placed by replacing the source's text wherever it is found.
       F->sourceurl->SetText(u"a");
       F->keyy->SetText(u"a-volume=");
     },
     u"-re -i a" + kTextFilter +
         u" -af \"volume=1.50\" -acodec libmp3lame -ar 44100 -b:a 112k -pix_fmt yuv420p -profile:v baseline "
         u"-b:v 512k -bufsize 6000k -vb 400k -maxrate 1500k -deinterlace -vcodec libx264 -preset veryfast -s "
         u"520x326 -g 30 -r 30 -f flv \"rtmp://a.example/app/a-volume=\""},
    {"no source type: nothing", -1, true, true, nullptr, u""},
    // Paths with blanks, as the file picker gives them, are one argument each; a path that holds a
    // double quote is the operator's own quoting.
    {"source and logo with blanks", 0, true, true,
     [](TForm1* F) {
       F->sourceurl->SetText(u"/videos/my input.mp4");
       // The last backslash is doubled in the expected line, since a single one would escape the
       // quote that closes the argument. The tab counts as a blank.
       F->logo->SetText(u"/srv/my\tlogo\\");
     },
     u"-re -i \"/videos/my input.mp4\" -i \"/srv/my\tlogo\\\\\" -filter_complex \"[0] [1] "
     u"overlay=main_w-overlay_w-0:0 [b] ; [b] " +
         kChain + u"\"" + kLiveTail},
    {"logo alone with a blank, source with a quote", 1, false, true,
     [](TForm1* F) {
       F->sourceurl->SetText(u"\"/videos/my input.mp4\"");
       F->logo->SetText(u"my logo.png");
     },
     u"-i \"/videos/my input.mp4\"  -i \"my logo.png\" -filter_complex \"overlay=main_w-overlay_w-0:0\" " +
         kFileTail},
};

class CommandLineTest : public AppFormTest {
protected:
  // Makes a settings form with the values the expected strings assume; the address ends in a
  // slash, so the key can follow directly. A form the test does not free is left to TearDown.
  TForm1* NewSettings(int AType, bool AText, bool ALogo) {
    auto* form = NewObject<TForm1>(Application);
    form->kxComboBox1->SetItemIndex(AType);
    form->serverurl->SetText(u"rtmp://a.example/app/");
    form->keyy->SetText(u"KEY");
    form->sourceurl->SetText(u"in.ts");
    form->activetext->SetChecked(AText);
    form->logoactive->SetChecked(ALogo);
    return form;
  }
};

TEST_F(CommandLineTest, BuildsTheEncoderLineFromTheSettings) {
  for (const auto& c : kLineCases) {
    TForm1* form = NewSettings(c.type, c.text, c.logo);
    if (c.setup) c.setup(form);
    SettleKnobs(200);
    EXPECT_EQ(StringToUTF8(form->BuildCommandLine()), StringToUTF8(c.line)) << c.what;
    if (c.type >= 0) {
      EXPECT_EQ(form->serverurl->GetText().back(), u'/') << c.what;
    }
    form->Free();
    std::filesystem::remove("config.ini"); // each case from the form values
  }
}

TEST_F(CommandLineTest, KnobFactorsKeepAPointInADecimalCommaLocale) {
  TFormatSettings saved = FormatSettings;
  FormatSettings.DecimalSeparator = u',';
  FormatSettings.ThousandSeparator = u'.';
  TForm1* form = NewSettings(1, true, false);
  String line = form->BuildCommandLine();
  // FormatSettings is global, so it is put back as soon as the line is built, before the checks.
  FormatSettings = saved;
  EXPECT_NE(line.find(u"color=black@0.50:"), String::npos);
  EXPECT_NE(line.find(u"volume=1.50\""), String::npos);
}

// The hidden bit-rate fields carry what the knobs show: from the start, and after a turn.
TEST_F(CommandLineTest, BitRatesFollowTheirKnobs) {
  TForm1* form = NewSettings(0, false, false);
  EXPECT_EQ(form->bitratevideo->GetText(), u"512");
  EXPECT_EQ(form->biterateaudio->GetText(), u"112");
  form->circvideo->SetPosition(1000);
  form->circaudio->SetPosition(64);
  SettleKnobs();
  EXPECT_EQ(form->circvideo->GetPosition(), 1000);
  String line = form->BuildCommandLine();
  EXPECT_NE(line.find(u"-b:v 1000k"), String::npos);
  EXPECT_NE(line.find(u"-b:a 64k"), String::npos);
}

// The operator turns the knobs with the mouse, clockwise from 12 o'clock: to 3 o'clock is a
// quarter of the range, to 6 o'clock half of it.
TEST_F(CommandLineTest, KnobsTurnedWithTheMouseSetTheBitRates) {
  TForm1* form = NewSettings(0, false, false);
  // Injected mouse input goes to whatever lies at the screen point, so the page with the knobs
  // must be in front and the form shown.
  form->kxPageControl1->SetActivePageIndex(1);
  form->Show();
  Pump();
  auto drag = [](TControl* AKnob, TPoint AFrom, TPoint ATo) {
    TPoint from = AKnob->ClientToScreen(AFrom), to = AKnob->ClientToScreen(ATo);
    kx::win::InjectMouseMove(POINT{from.X, from.Y});
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
    // Leads the pointer round the right-hand side, so the turn is clockwise. For the video knob
    // the plain midpoint of (65, 20) and (65, 120) is (65, 70), right beside the centre; shifted,
    // it is (85, 50), between 12 and 3 o'clock.
    TPoint middle = AKnob->ClientToScreen(TPoint{(AFrom.X + ATo.X) / 2 + 20, (AFrom.Y + ATo.Y) / 2 - 20});
    kx::win::InjectMouseMove(POINT{middle.X, middle.Y});
    kx::win::InjectMouseMove(POINT{to.X, to.Y});
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  };
  // The knobs are 130 pixels square: the centre is at (65, 65).
  drag(form->circaudio, TPoint{65, 20}, TPoint{120, 65});
  drag(form->circvideo, TPoint{65, 20}, TPoint{65, 120});
  SettleKnobs();
  // Counted from 0, a quarter turn that gives 80 means a full range of 320, and a half turn that
  // gives 1250 means one of 2500.
  EXPECT_EQ(form->circaudio->GetPosition(), 80);
  EXPECT_EQ(form->circvideo->GetPosition(), 1250);
  EXPECT_EQ(form->biterateaudio->GetText(), u"80");
  EXPECT_EQ(form->bitratevideo->GetText(), u"1250");
  String line = form->BuildCommandLine();
  EXPECT_NE(line.find(u"-b:a 80k -pix_fmt"), String::npos) << StringToUTF8(line);
  EXPECT_NE(line.find(u"-b:v 1250k -bufsize"), String::npos) << StringToUTF8(line);
}

struct launch_record {
  String CommandLine, Title;
  unsigned Width, Height;
  bool Hidden;
};
// Global because the recorder is a plain function without state of its own; SetUp empties it, so
// no launch carries over from the test before.
std::vector<launch_record> g_launches;

HANDLE record_launch(const String& ACommandLine, const String& ATitle, unsigned AWidth, bool AHidden,
                     unsigned AHeight) {
  // The record keeps the height before the hidden flag while the hook passes them the other way
  // round; the braces fill in the record's order.
  g_launches.push_back({ACommandLine, ATitle, AWidth, AHeight, AHidden});
  return nullptr;
}

class StartButtonTest : public CommandLineTest {
protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    g_launches.clear();
    detail::launch_encoder = &record_launch;
  }
  void TearDown() override {
    // The hook is global and outlives the fixture, so the real launcher is put back for the tests
    // that follow.
    detail::launch_encoder = &LaunchEncoder;
    CommandLineTest::TearDown();
  }
};

TEST_F(StartButtonTest, LaunchesTheLineInTheStreamsConsole) {
  // Start takes the console's visibility from a check box on the list window, so that window must
  // exist before the click.
  Application->CreateForm(frm_main);
  frm_main->hideconsole->SetChecked(false);
  TForm1* form = NewSettings(0, false, false);
  form->streamname->SetText(u"news 1");
  form->kxButton2->Click();
  ASSERT_EQ(g_launches.size(), 1u);
  EXPECT_EQ(g_launches[0].CommandLine, u"ffmpeg.exe -re -i in.ts" + kLiveTail);
  EXPECT_EQ(g_launches[0].Title, u"vashtrel-news 1");
  EXPECT_EQ(g_launches[0].Width, 300u);
  EXPECT_EQ(g_launches[0].Height, 100u);
  EXPECT_FALSE(g_launches[0].Hidden);

  frm_main->hideconsole->SetChecked(true);
  form->kxComboBox1->SetItemIndex(-1);
  form->kxButton2->Click();
  ASSERT_EQ(g_launches.size(), 2u);
  EXPECT_EQ(g_launches[1].CommandLine, u"ffmpeg.exe ") << "no source type: the encoder alone";
  EXPECT_TRUE(g_launches[1].Hidden);
}

TEST_F(StartButtonTest, AnEmptyServerAddressFailsBeforeLaunching) {
  TForm1* form = NewSettings(0, false, false);
  form->serverurl->SetText(u"");
  EXPECT_THROW(form->kxButton2->Click(), Exception);
  EXPECT_TRUE(g_launches.empty());
}

// A value the encoder's whole numbers cannot hold stops Start with an error naming the field
// and the value.
TEST_F(StartButtonTest, ASpinValueBeyondTheWholeNumbersFailsBeforeLaunching) {
  // The text overlay is on because the box size enters the line through the height of drawbox.
  TForm1* form = NewSettings(0, true, false);
  form->boxsize->SetValue(1e300);
  String message;
  try {
    form->kxButton2->Click();
  } catch (const Exception& e) {
    message = e.Message();
  }
  EXPECT_EQ(message, u"Box size : 1E300 does not fit the command line");
  EXPECT_TRUE(g_launches.empty());
}

} // namespace
