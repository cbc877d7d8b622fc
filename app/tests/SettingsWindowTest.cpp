/*
 * Runs the whole program again and again and checks the settings window, Form1, together with the
 * list window, frm_main, that opens it. What has to happen while the settings window is open is
 * handed to WhenShown first, and only then is the button clicked that opens the window. Such
 * scripts put what they see into local variables, which are judged after the window has closed.
 * Files the program is to find, such as "stream.ipt" and "config.ini", are written before
 * StartProgram, and what it stores is read after EndProgram. The message box log stands in for
 * what the operator would be told.
 */
#include "app/tests/StreamWindowsTest.h"
#include "pagecontrol/kxPCPainters.h"
#include "pagecontrol/kxPCViewInfo.h"
#include "platform/framework/TypInfo.h"
#include "skins/kxPCSkinPainter.h"

namespace {

using namespace kx::test;

class SettingsWindowTest : public StreamWindowsTest {
protected:
  // Copies the strings in list order, so that one comparison of vectors checks their number, order
  // and text together.
  static std::vector<String> Items(TkxComboBox* ACombo) {
    std::vector<String> items;
    TStrings* list = ACombo->GetProperties()->GetItems();
    for (int i = 0; i < list->GetCount(); ++i) items.push_back(list->Get(i));
    return items;
  }
};

// The operator turns the inner pages with a click on a tab and with Ctrl+Tab from inside a page.
TEST_F(SettingsWindowTest, AClickOnATabAndCtrlTabTurnTheInnerPages) {
  StartProgram();
  std::vector<int> pages;
  WhenShown([&pages] {
    TkxPageControl* inner = Form1->kxPageControl2;
    // The tab's rectangle is in the control's own coordinates, while the injected click wants
    // screen ones.
    const TPoint tab = inner->ClientToScreen(inner->GetViewInfo()->Tab(1)->GetVisibleRect().CenterPoint());
    kx::win::InjectClick(POINT{tab.X, tab.Y});
    Pump();
    pages.push_back(inner->GetActivePageIndex());
    // The click puts the focus into an editor on the page just opened, so that Ctrl+Tab is pressed
    // from inside a page and not from the tab row.
    Click(Form1->logo->GetInnerControl());
    Pump();
    // Ctrl stays down around the whole press of Tab and is let go afterwards; left down, it would
    // change the meaning of later keys.
    kx::win::InjectKey(VK_CONTROL, true);
    Press(VK_TAB);
    kx::win::InjectKey(VK_CONTROL, false);
    Pump();
    pages.push_back(inner->GetActivePageIndex());
    Form1->Close();
  });
  Click(frm_main->kxButton5);
  Pump();
  // The click gives 1, and Ctrl+Tab from page 1 comes round to page 0. Had the script not run, the
  // vector would be empty and the comparison would fail.
  EXPECT_EQ(pages, (std::vector<int>{1, 0}));
}

// Both windows' outer page controls follow their look-and-feel: in the skin they draw skinned
// tabs, without skins the root's UltraFlat ones; the inner one keeps its own cut-corner tabs.
TEST_F(SettingsWindowTest, TheOuterPagesTakeTheirLookAndFeelsTabs) {
  StartProgram();
  // AOuter is the painter class expected of both outer page controls; the inner one is held to the
  // slanted painter each time. The style must read 0 throughout, so a change of painter cannot
  // come from a style set on the control. A failure message ends in 1 for the settings window and
  // 0 for the list window.
  const auto expect_painters = [](TClass AOuter, const char* AWhen) {
    for (TkxPageControl* outer : {frm_main->kxPageControl1, Form1->kxPageControl1}) {
      EXPECT_EQ(outer->GetStyle(), 0);
      EXPECT_EQ(outer->GetPainter()->ClassType(), AOuter) << AWhen << (outer == Form1->kxPageControl1);
    }
    EXPECT_EQ(Form1->kxPageControl2->GetPainter()->ClassType(), TkxPCSlantedPainter::StaticClass()) << AWhen;
  };
  expect_painters(TkxPCSkinPainter::StaticClass(), "in the skin; settings window: ");
  // The controller belongs to the settings window, yet the list window's page control has to
  // follow it too. Switching back on afterwards shows that the change works in both directions
  // while the program runs.
  Form1->qxSkinController1->SetUseSkins(false);
  expect_painters(TkxPCUltraFlatPainter::StaticClass(), "without skins; settings window: ");
  Form1->qxSkinController1->SetUseSkins(true);
  expect_painters(TkxPCSkinPainter::StaticClass(), "in the skin again; settings window: ");
}

// No settings file or stream list is written here before the start, so the values read are those
// the forms bring with them. A changed default in a form has to be changed here as well.
TEST_F(SettingsWindowTest, StartsWithTheFormValues) {
  StartProgram();
  EXPECT_EQ(Form1->GetCaption(), u"Vashtrel streaming box Beta");
  EXPECT_EQ(Form1->GetClientWidth(), 759);
  EXPECT_EQ(Form1->GetClientHeight(), 546);
  EXPECT_EQ(frm_main->GetCaption(), u"Vashtrel streaming box (ffmpeg GUI)");
  EXPECT_TRUE(frm_main->hideconsole->GetChecked());
  EXPECT_FALSE(frm_main->autostart->GetChecked());
  EXPECT_EQ(frm_main->tmr1->GetInterval(), 5000u);
  EXPECT_TRUE(frm_main->tmr1->GetEnabled());

  struct Combo {
    TkxComboBox* combo;
    const char16_t* text;
    std::vector<String> items;
  };
  // The items are compared in order, because the item index depends on it. The first box has an
  // empty text, which is none of its items: nothing is chosen at the start.
  const Combo combos[] = {
      {Form1->kxComboBox1, u"", {u"From live source (iptv, .ts ...etc)", u"From file"}},
      {Form1->audioencode, u"libmp3lame", {u"libmp3lame", u"AC3"}},
      {Form1->audiofreq, u"44100", {u"22050", u"44100", u"48000"}},
      {Form1->biterateaudio,
       u"112",
       {u"32", u"40", u"48", u"56", u"64", u"72", u"80", u"96", u"112", u"128", u"144", u"160", u"192",
        u"224", u"256", u"288", u"320"}},
      {Form1->bitratevideo,
       u"512",
       {u"64", u"72", u"80", u"96", u"112", u"128", u"144", u"160", u"192", u"224", u"256", u"288", u"320",
        u"1200", u"2500"}},
      {Form1->videoformat, u"flv", {u"flv"}},
      {Form1->videoresolution,
       u"520x326",
       {u"1440x900", u"1152x720", u"1080x674", u"960x600", u"864x540", u"820x514", u"720x450", u"640x400",
        u"576x360", u"520x326", u"480x300"}},
      {Form1->prestvideo, u"veryfast", {u"ultrafast", u"veryfast", u"medium"}},
      {Form1->kxComboBox2, u"Right", {u"Left", u"Right"}},
      {Form1->colortext, u"white", {u"white", u"black", u"red", u"green", u"blue"}},
      {Form1->fontsize,
       u"38",
       {u"18", u"22", u"26", u"30", u"34", u"38", u"42", u"48", u"56", u"60", u"66", u"70", u"76", u"80"}},
      {Form1->colorbox, u"black", {u"white", u"black", u"red", u"green", u"blue"}},
  };
  for (const Combo& c : combos) {
    EXPECT_EQ(c.combo->GetText(), c.text) << StringToUTF8(c.combo->GetName());
    EXPECT_EQ(Items(c.combo), c.items) << StringToUTF8(c.combo->GetName());
  }
  EXPECT_EQ(Form1->kxComboBox1->GetProperties()->GetDropDownListStyle(), lsFixedList);
  // Only the first entry spells out std::pair: the loop takes its element type from it, and the
  // braced entries after it convert to that type. The lists of knobs and of editors below work the
  // same way.
  for (auto [spin, value] : {std::pair{Form1->buffersize, 6000},
                             {Form1->logox, 0},
                             {Form1->logoy, 0},
                             {Form1->textpos, -5},
                             {Form1->boxsize, 80},
                             {Form1->boxposition, 80}})
    EXPECT_EQ(spin->GetValue().AsInt64(), value) << StringToUTF8(spin->GetName());
  // The circaudio and circvideo knobs stand at 112 and 512, the same numbers as the texts of
  // biterateaudio and bitratevideo above.
  for (auto [knob, position] : {std::pair{Form1->circaudio, 112.0f},
                                {Form1->volume, 150.0f},
                                {Form1->circvideo, 512.0f},
                                {Form1->opacity, 50.0f}})
    EXPECT_EQ(knob->GetPosition(), position) << StringToUTF8(knob->GetName());
  for (auto [edit, text] : {std::pair{Form1->streamname, u""},
                            {Form1->serverurl, u""},
                            {Form1->keyy, u""},
                            {Form1->sourceurl, u""},
                            {Form1->logo, u"logo"},
                            {Form1->textdraww, u"textdraww"}})
    EXPECT_EQ(edit->GetText(), text) << StringToUTF8(edit->GetName());
  EXPECT_FALSE(Form1->logoactive->GetChecked());
  EXPECT_FALSE(Form1->activetext->GetChecked());
  EXPECT_FALSE(Form1->kxButton2->GetVisible());
  EXPECT_EQ(Form1->kxPropertiesStore1->GetComponents()->GetCount(), 25);
  EXPECT_EQ(Form1->qxSkinController1->GetSkinName(), u"MirkalonStyle");
  // The one box comes from the absent "stream.ipt". A second one would mean that something else at
  // the start was reported as well.
  EXPECT_TRUE(detail::message_box_log().size() == 1u) << "only the missing stream list is told";
}

// Loading gives each combo box the item its form text names: the logo side reads "Right".
TEST_F(SettingsWindowTest, EachComboBoxStartsOnTheItemItsFormTextNames) {
  StartProgram();
  // "Right" is the second of the two items, hence 1. The loop below compares with IndexOf, which
  // gives -1 for a text that is not in the list, so the empty kxComboBox1 is expected at -1.
  EXPECT_EQ(Form1->kxComboBox2->GetItemIndex(), 1);
  for (TkxComboBox* combo : {Form1->kxComboBox1, Form1->audioencode, Form1->audiofreq, Form1->biterateaudio,
                             Form1->videoformat, Form1->videoresolution, Form1->prestvideo,
                             Form1->kxComboBox2, Form1->colortext, Form1->fontsize, Form1->colorbox})
    EXPECT_EQ(combo->GetItemIndex(), combo->GetProperties()->GetItems()->IndexOf(combo->GetText()))
        << StringToUTF8(combo->GetName());
}

// Opened by a click on its button, by Alt+Down or by F4, every list the operator can reach shows
// its items in up to eight rows, wide enough for its longest item.
TEST_F(SettingsWindowTest, EveryComboBoxListShowsItsRowsWideEnoughForItsItems) {
  StartProgram();
  // What was seen of one list while it was open. The defaults are failing values, so a list that
  // did not open or could not be measured fails the checks at the end.
  struct Seen {
    std::string name;
    bool opened = false;
    int rows = 0;
    bool wideEnough = false;
  };
  std::vector<Seen> seen;
  std::string failure;
  WhenShown([&] {
    // An exception leaving the script would skip the Close at its end and leave the modal window
    // open. It is caught, kept as text and reported once the window has gone.
    try {
      struct Page {
        int outer, inner;
        std::vector<TkxComboBox*> combos;
      };
      // A box can be clicked only while its page is in front, so the boxes are grouped by the
      // outer and inner page they lie on. The groups hold 1, 5 and 4 boxes, the ten expected
      // below.
      const Page pages[] = {
          {0, 0, {Form1->kxComboBox1}},
          {1,
           0,
           {Form1->audioencode, Form1->audiofreq, Form1->videoformat, Form1->videoresolution,
            Form1->prestvideo}},
          {1, 1, {Form1->kxComboBox2, Form1->colortext, Form1->fontsize, Form1->colorbox}},
      };
      int way = 0;
      for (const Page& page : pages) {
        Form1->kxPageControl1->SetActivePageIndex(page.outer);
        Form1->kxPageControl2->SetActivePageIndex(page.inner);
        Pump();
        for (TkxComboBox* combo : page.combos) {
          // The counter runs on across the pages, so the three ways take turns: kxComboBox1 opens
          // by its button, audioencode by Alt+Down, audiofreq by F4, videoformat by its button
          // again, and so on.
          switch (way++ % 3) {
          case 0: {
            // Eight pixels in from the right edge and halfway down: in a box 100 wide and 20 high
            // this is the point (92, 10).
            const TPoint button = combo->ClientToScreen({combo->GetWidth() - 8, combo->GetHeight() / 2});
            kx::win::InjectClick(POINT{button.X, button.Y});
            break;
          }
          case 1:
            Click(combo->GetInnerControl());
            Pump();
            kx::win::InjectKey(VK_MENU, true);
            Press(VK_DOWN);
            kx::win::InjectKey(VK_MENU, false);
            break;
          default:
            Click(combo->GetInnerControl());
            Pump();
            Press(VK_F4);
            break;
          }
          Pump();
          Seen s{StringToUTF8(combo->GetName())};
          s.opened = combo->GetDroppedDown();
          // The cast gives null if the box's lookup data is of another class; rows then stays 0
          // and the box fails its check by name.
          auto* lookup = dynamic_cast<TkxCustomTextEditLookupData*>(combo->GetILookupData());
          if (s.opened && lookup && lookup->GetList()) {
            // Whole-number division counts only rows that fit completely: with rows 16 high, a
            // client height of 128 gives 8 and one of 120 gives 7.
            TkxCustomEditListBox* list = lookup->GetList();
            // The rows as the list draws them.
            s.rows = list->GetClientHeight() / list->ItemRect(0).Height();
            int widest = 0;
            for (int j = 0; j < list->GetItems()->GetCount(); ++j)
              widest = std::max(widest, list->GetItemWidth(j));
            s.wideEnough = list->GetClientWidth() >= widest;
          }
          seen.push_back(s);
          // The list is closed before the next box gets its turn, so everything about it has to be
          // measured before this key.
          Press(VK_ESCAPE);
          Pump();
        }
      }
    } catch (const Exception& e) {
      failure = StringToUTF8(e.Message());
    }
    Form1->Close();
  });
  Click(frm_main->kxButton5);
  Pump();
  EXPECT_EQ(failure, "");
  // Stops here if the script was cut short or did not run; the loop below would otherwise pass
  // without having looked at the missing boxes.
  ASSERT_EQ(seen.size(), 10u);
  for (const Seen& s : seen) {
    TkxComboBox* combo = static_cast<TkxComboBox*>(Form1->FindComponent(UTF8ToString(s.name)));
    EXPECT_TRUE(s.opened) << s.name;
    // The eleven resolutions are expected in 8 rows, the single video format in 1.
    EXPECT_EQ(s.rows, std::min(8, combo->GetProperties()->GetItems()->GetCount())) << s.name;
    EXPECT_TRUE(s.wideEnough) << s.name;
  }
}

// The 25 values go to "config.ini" when the program ends and come back at the next start; the
// stream name, source type, logo side, audio knob and volume start at their form values.
TEST_F(SettingsWindowTest, SettingsAreKeptBetweenRuns) {
  StartProgram();
  // Each value set here differs from the one the form starts with, so after the restart a restored
  // value cannot be mistaken for a default.
  Form1->activetext->SetChecked(true);
  Form1->audioencode->SetText(u"AC3");
  Form1->audiofreq->SetText(u"48000");
  Form1->boxposition->SetValue(40);
  Form1->buffersize->SetValue(3000);
  Form1->circvideo->SetPosition(1200);
  Form1->keyy->SetText(u"key1");
  Form1->logo->SetText(u"/srv/logo.png");
  Form1->opacity->SetPosition(70);
  Form1->serverurl->SetText(u"rtmp://h/live/");
  Form1->sourceurl->SetText(u"in.ts");
  Form1->textdraww->SetText(u"it's live");
  Form1->textpos->SetValue(12);
  Form1->videoresolution->SetText(u"640x400");
  Form1->streamname->SetText(u"cam1");
  Form1->kxComboBox1->SetItemIndex(1);
  Form1->kxComboBox2->SetText(u"Left");
  Form1->volume->SetPosition(50);
  // The knobs come to rest on the test clock, so they are run out before their positions are
  // stored, and again after the restart before they are read.
  SettleKnobs();
  EndProgram();
  EXPECT_FALSE(std::filesystem::exists("collist.ini")) << "a store of no values writes nothing";
  // The stored form is checked to the byte: a header with the component's name and class, a line
  // holding a lone "=", then the property with its text in quotes, each line ending in CR LF.
  std::string config = read_file("config.ini");
  EXPECT_NE(config.find("[keyy: TkxPropertiesStoreComponent]\r\n=\r\nText=\"key1\"\r\n"), std::string::npos)
      << config;

  StartProgram();
  SettleKnobs();
  EXPECT_TRUE(Form1->activetext->GetChecked());
  EXPECT_EQ(Form1->audioencode->GetText(), u"AC3");
  EXPECT_EQ(Form1->audiofreq->GetText(), u"48000");
  EXPECT_EQ(Form1->boxposition->GetValue().AsInt64(), 40);
  EXPECT_EQ(Form1->buffersize->GetValue().AsInt64(), 3000);
  EXPECT_EQ(Form1->circvideo->GetPosition(), 1200);
  // This box was not set above: its text goes with the circvideo knob, which was put at 1200.
  EXPECT_EQ(Form1->bitratevideo->GetText(), u"1200");
  EXPECT_EQ(Form1->keyy->GetText(), u"key1");
  EXPECT_EQ(Form1->logo->GetText(), u"/srv/logo.png");
  EXPECT_EQ(Form1->opacity->GetPosition(), 70);
  EXPECT_EQ(Form1->serverurl->GetText(), u"rtmp://h/live/");
  EXPECT_EQ(Form1->sourceurl->GetText(), u"in.ts");
  EXPECT_EQ(Form1->textdraww->GetText(), u"it's live");
  EXPECT_EQ(Form1->textpos->GetValue().AsInt64(), 12);
  EXPECT_EQ(Form1->videoresolution->GetText(), u"640x400");
  // The first run set these to "cam1", item 1, "Left" and 50. Seeing the form's values again shows
  // that they were left out of the store.
  EXPECT_EQ(Form1->streamname->GetText(), u"");
  EXPECT_EQ(Form1->kxComboBox1->GetItemIndex(), -1);
  EXPECT_EQ(Form1->kxComboBox2->GetText(), u"Right");
  EXPECT_EQ(Form1->volume->GetPosition(), 150);
}

// A fraction typed into a spin editor is kept as it was typed, in either decimal separator, and
// reaches the encoder rounded.
TEST_F(SettingsWindowTest, AFractionTypedIntoASpinEditorIsKeptBetweenRuns) {
  // The format settings are shared by the whole process, so they are put back at the end. The loop
  // checks with EXPECT only, because the early return of an ASSERT would skip that last step.
  const TFormatSettings saved = FormatSettings;
  for (char16_t separator : {u'.', u','}) {
    // The separator is set before the program starts, so loading, typing and storing all work with
    // the same one.
    FormatSettings.DecimalSeparator = separator;
    const String typed = String(u"1") + separator + u"5";
    StartProgram();
    String line;
    WhenShown([&] {
      // The button used below opens the window on its encoder page; only the inner page has to be
      // turned to reach boxsize.
      Form1->kxPageControl2->SetActivePageIndex(1);
      Pump();
      Click(Form1->boxsize->GetInnerControl());
      // Home and then Shift+End select the whole text, so the typed one replaces it. Without the
      // selection, "1.5" typed in front of "80" would read "1.580".
      Press(VK_HOME);
      kx::win::InjectKey(VK_SHIFT, true);
      Press(VK_END);
      kx::win::InjectKey(VK_SHIFT, false);
      kx::win::InjectText(typed);
      // Tab leaves the editor, so that the typed text has been taken in as its value before the
      // command line is built.
      Press(VK_TAB);
      Pump();
      Form1->serverurl->SetText(u"rtmp://h/live/");
      Form1->sourceurl->SetText(u"in.ts");
      Form1->kxComboBox1->SetItemIndex(1);
      Form1->activetext->SetChecked(true);
      line = Form1->BuildCommandLine();
      Form1->Close();
    });
    Click(frm_main->kxButton5);
    Pump();
    EXPECT_EQ(Form1->boxsize->GetValue().AsDouble(), 1.5) << StringToUTF8(typed);
    // The editor keeps 1.5 while the command line gets 2; cutting off the fraction would give 1.
    // The colons on both sides keep a longer number such as 20 from matching.
    EXPECT_NE(line.find(u":height=2:"), String::npos) << StringToUTF8(line);
    EndProgram();
    // The number is stored without quotes and with the separator in force, "Value=1.5" or
    // "Value=1,5". The restart below therefore reads it under the same separator.
    const std::string config = read_file("config.ini");
    EXPECT_NE(
        config.find("[boxsize: TkxPropertiesStoreComponent]\r\n=\r\nValue=" + StringToUTF8(typed) + "\r\n"),
        std::string::npos)
        << config;

    StartProgram();
    EXPECT_EQ(Form1->boxsize->GetValue().AsDouble(), 1.5) << StringToUTF8(typed);
    EXPECT_EQ(Form1->boxsize->GetText(), typed);
    EndProgram();
    // Otherwise the round with the comma would start from the "1.5" stored by the round with the
    // point.
    std::filesystem::remove("config.ini");
  }
  FormatSettings = saved;
}

// A value that cannot be read is told by its file, section and property, and keeps its form value;
// every other value is restored, so the operator's server, key and source are not lost at exit.
TEST_F(SettingsWindowTest, ADamagedValueIsNamedAndTheOtherSettingsAreRestored) {
  // One damaged section, the box it should raise and the boxsize expected afterwards; where
  // another component is damaged, that is the form's own 80.
  struct Case {
    const char* what;
    std::string damaged;
    const char16_t* error; // none: the value is taken, or passed over, without a word
    double boxsize;
  };
  // In the first case the twenty nines are read as the nearest double, which is exactly 1e20, so
  // the plain comparison holds. "abc" for the same property is passed over in silence and leaves
  // 80, whereas the knob and the check box each raise a box.
  const Case cases[] = {
      // A spin value is a float: a number beyond the 64-bit range is still a number.
      {"a number too large", "[boxsize: TkxPropertiesStoreComponent]\r\n=\r\nValue=99999999999999999999\r\n",
       nullptr, 1e20},
      {"a number that is none", "[boxsize: TkxPropertiesStoreComponent]\r\n=\r\nValue=abc\r\n", nullptr, 80},
      {"a knob position that is none", "[circvideo: TkxPropertiesStoreComponent]\r\n=\r\nPosition=zz\r\n",
       u"Cannot restore Position of [circvideo: TkxPropertiesStoreComponent] from \"config.ini\": Could not "
       u"convert variant of type (UnicodeString) into type (Double)",
       80},
      {"a check that is neither", "[activetext: TkxPropertiesStoreComponent]\r\n=\r\nChecked=maybe\r\n",
       u"Cannot restore Checked of [activetext: TkxPropertiesStoreComponent] from \"config.ini\": Invalid "
       u"property element: maybe.",
       80},
  };
  const std::string kept = "[keyy: TkxPropertiesStoreComponent]\r\n=\r\nText=\"key1\"\r\n"
                           "[serverurl: TkxPropertiesStoreComponent]\r\n=\r\nText=\"rtmp://h/live/\"\r\n"
                           "[sourceurl: TkxPropertiesStoreComponent]\r\n=\r\nText=\"in.ts\"\r\n";
  for (const Case& c : cases) {
    // A stream list holding just the byte order mark is present but has no rows. It keeps the
    // message about a missing list away, so that the log holds only what "config.ini" causes.
    write_file("stream.ipt", "\xEF\xBB\xBF");
    // The damaged section stands in front of the three good ones, so loading has to carry on past
    // the error to reach them.
    write_file("config.ini", "\xEF\xBB\xBF[Main]\r\nVersion=2\r\n" + c.damaged + kept);
    detail::message_box_log().clear();
    StartProgram();
    std::vector<String> boxes;
    for (const auto& box : detail::message_box_log()) boxes.push_back(box.Text);
    // Comparing the whole list checks the number of boxes as well as the wording; a null error
    // expects no box at all.
    EXPECT_EQ(boxes, c.error ? std::vector<String>{c.error} : std::vector<String>{}) << c.what;
    EXPECT_EQ(Form1->boxsize->GetValue().AsDouble(), c.boxsize) << c.what;
    EXPECT_EQ(Form1->circvideo->GetPosition(), 512) << c.what;
    EXPECT_FALSE(Form1->activetext->GetChecked()) << c.what;
    EXPECT_EQ(Form1->keyy->GetText(), u"key1") << c.what;
    EXPECT_EQ(Form1->serverurl->GetText(), u"rtmp://h/live/") << c.what;
    EXPECT_EQ(Form1->sourceurl->GetText(), u"in.ts") << c.what;
    EndProgram();
    // Read after the program has ended and stored its settings: the server address must still be
    // there after a start that met a damaged value.
    EXPECT_NE(read_file("config.ini").find("Text=\"rtmp://h/live/\""), std::string::npos) << c.what;
  }

  // A file that is no INI file at all restores nothing and says nothing.
  write_file("config.ini", std::string("\x00\x01\x02garbage\xFF\xFE[", 13));
  // "stream.ipt" is still there from the last round, so a missing list cannot add a box here
  // either.
  detail::message_box_log().clear();
  StartProgram();
  EXPECT_EQ(detail::message_box_log().size(), 0u);
  EXPECT_EQ(Form1->boxsize->GetValue().AsInt64(), 80);
  EndProgram();
}

// "collist.ini" that cannot be read: its error is told, and the list window is set up all the same.
TEST_F(SettingsWindowTest, AnUnreadableColumnStoreStillLoadsTheListAndWatches) {
  // A directory of that name cannot be opened as a file, whatever rights the user running the test
  // has.
  std::filesystem::create_directory("collist.ini");
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|in.ts|rtmp://h/live/|k|From file|ON|C\r\n");
  // The stream is listed as ON, so its console, titled "vashtrel-" and the stream's name, has to
  // exist before the program starts.
  Consoles.Open(u"vashtrel-cam1");
  StartProgram();
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_NE(detail::message_box_log()[0].Text.find(u"collist.ini"), String::npos);
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 1);
  ASSERT_NE(ConsoleWindowList, nullptr);
  // With the console gone, one tick must turn the row's sixth field from ON to Offline, which
  // shows that the watch is running in spite of the error.
  Consoles.Kill(Consoles.Find(u"vashtrel-cam1"));
  Tick();
  EXPECT_EQ(Row(0)[5], u"Offline");
}

// A field holding the list file's separator or a line break would shift the row's fields when
// the file is read again: Save refuses it, naming the field, and the window stays open. The
// window's single-line editors cut what is typed at a line break, but a text given to an editor
// before its window exists is kept whole.
TEST_F(SettingsWindowTest, SaveRefusesAFieldHoldingTheSeparatorOrALineBreak) {
  const std::string file = "\xEF\xBB\xBF"
                           "cam1|a|rtmp://h/|c|From file|ON|C\r\n";
  write_file("stream.ipt", file);
  StartProgram();
  // One forbidden text and the editor it goes into, given as a member pointer that is applied to
  // Form1 when the case runs. The label is the name the message must give in quotes; shown tells
  // whether the window is open when Save is clicked.
  struct refused {
    TkxTextEdit* TForm1::*editor;
    String text, label;
    bool shown;
  };
  // The hidden ones first, while the window has never been shown.
  const refused cases[] = {
      {&TForm1::streamname, u"x\r\ny", u"Stream name", false},
      {&TForm1::keyy, u"k\n", u"Streaming KEY", false},
      {&TForm1::sourceurl, u"in\r.ts", u"Url source", false},
      {&TForm1::streamname, u"a|b", u"Stream name", true},
      {&TForm1::sourceurl, u"in|.ts", u"Url source", true},
      {&TForm1::serverurl, u"rtmp://h/|", u"Server Url", true},
      {&TForm1::keyy, u"|", u"Streaming KEY", true},
  };
  for (const refused& c : cases) {
    const std::string what = StringToUTF8(c.label) + (c.shown ? " shown" : " hidden");
    detail::message_box_log().clear();
    // Starts as the opposite of what is expected, so a script that did not run fails the check
    // below.
    bool still_open = !c.shown;
    auto save = [&] {
      // All four fields get acceptable texts first and then one is overwritten, so the refusal can
      // only be about the field of this case.
      Form1->streamname->SetText(u"cam2");
      Form1->sourceurl->SetText(u"in.ts");
      Form1->serverurl->SetText(u"rtmp://h/");
      Form1->keyy->SetText(u"k");
      (Form1->*c.editor)->SetText(c.text);
      // If the editor had cut the text at the line break, Save would have nothing to refuse and
      // the case would prove nothing.
      ASSERT_EQ((Form1->*c.editor)->GetText(), c.text) << what;
      Form1->kxButton4->Click();
      still_open = Form1->GetVisible();
      Form1->Close();
    };
    // The shown cases go through the list window's button and the modal window; the hidden ones
    // call Save on a window that has not been opened yet.
    if (c.shown) {
      WhenShown(save);
      frm_main->kxButton4->Click();
    } else {
      ASSERT_FALSE(Form1->GetVisible());
      save();
    }
    EXPECT_EQ(still_open, c.shown) << what;
    // Neither the list nor the file may have changed, so the refusal has to come before Save
    // touches either of them.
    EXPECT_EQ(frm_main->lv1->GetItems()->GetCount(), 1) << what;
    EXPECT_EQ(read_file("stream.ipt"), file) << what;
    ASSERT_EQ(detail::message_box_log().size(), 1u) << what;
    EXPECT_NE(detail::message_box_log()[0].Text.find(u"\"" + c.label + u"\""), String::npos)
        << StringToUTF8(detail::message_box_log()[0].Text);
    // The mask leaves only the icon bits, so the box's buttons do not matter here.
    EXPECT_EQ(detail::message_box_log()[0].Type & MB_ICONMASK, MB_ICONERROR);
  }
}

TEST_F(SettingsWindowTest, SaveAddsARowEvenForADuplicateAndStaysOpenWhenTheListCannotBeWritten) {
  write_file("stream.ipt", "\xEF\xBB\xBF"
                           "cam1|a|b|c|From file|ON|C\r\n");
  StartProgram();
  // The script does not close the window: a successful Save does that itself, and the click below
  // can then return.
  WhenShown([] {
    Form1->streamname->SetText(u"cam1");
    Form1->kxButton4->Click();
  });
  frm_main->kxButton4->Click();
  ASSERT_EQ(frm_main->lv1->GetItems()->GetCount(), 2);
  // Only the name was filled in, so the four fields after it are empty. A new row starts as
  // "offline" with "C" behind it.
  EXPECT_EQ(Row(1), (std::vector<String>{u"cam1", u"", u"", u"", u"", u"offline", u"C"}));

  // The program already holds its two rows in memory. A directory in the file's place makes the
  // next write fail without disturbing them.
  std::filesystem::remove("stream.ipt");
  std::filesystem::create_directory("stream.ipt");
  bool still_open = false;
  WhenShown([&] {
    // As a click's message would: the error goes to the application's box.
    try {
      Form1->kxButton4->Click();
    } catch (...) {
      Application->HandleException(Form1);
    }
    // Read before the Close that follows, which would hide the window in either case.
    still_open = Form1->GetVisible();
    Form1->Close();
  });
  frm_main->kxButton4->Click();
  EXPECT_TRUE(still_open);
  // Two rows and the one just added make three: the row goes into the list before the file is
  // written, and it stays there when the writing fails.
  EXPECT_EQ(frm_main->lv1->GetItems()->GetCount(), 3) << "the row is in the list already";
  ASSERT_FALSE(detail::message_box_log().empty());
  EXPECT_NE(detail::message_box_log().back().Text.find(u"stream.ipt"), String::npos);
}

} // namespace
