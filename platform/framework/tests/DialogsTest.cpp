/*
 * Modal dialogs are driven here as a user would drive them. A test fills a static queue of steps,
 * then makes a call that blocks in a modal loop; the idle handler takes one step from the queue
 * each time the loop runs out of work, and a step injects keys or clicks or reads the dialog. What
 * a step learns goes into local variables that the test checks once the blocking call has
 * returned. The queue must therefore be filled before the dialog is opened. The open dialog tests
 * add a folder on disk with known names, sizes and times.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ControlTestSupport.h"
#include "platform/framework/ComCtrls.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/StdCtrls.h"
#include "testing/ReferenceImage.h"

namespace {

class DialogTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The boxes must really appear for the steps to have something to act on; TearDown resets this
    // setting.
    detail::message_boxes_shown() = true;
    // The queue is a static that outlives the fixture object, so steps left over from an earlier
    // test would otherwise run in this one.
    Steps().clear();
    // Each time a modal loop has nothing to do, the next scripted step runs.
    Application->SetOnIdle([](TObject*, bool&) {
      if (Steps().empty()) {
        // A test that went wrong leaves no dialog waiting for ever.
        for (int i = 0; i < Screen->GetFormCount(); ++i)
          if (Screen->GetForm(i)->GetFormState().Contains(fsModal)) Screen->GetForm(i)->SetModalResult(mrAbort);
        return;
      }
      // The step is copied and taken off the queue before it runs. It may itself reach another
      // idle pass or assign a new queue, and must then neither run twice nor be destroyed while it
      // is running.
      auto step = Steps().front();
      Steps().erase(Steps().begin());
      step();
    });
  }
  void TearDown() override {
    // Unhooked before the base class tears down, so that no idle pass from then on can run a step
    // still in the queue.
    Application->SetOnIdle(nullptr);
    detail::message_boxes_shown().reset();
    ControlTest::TearDown();
  }
  // Static, so that lambdas without a capture, the idle handler among them, can reach the queue
  // without the fixture object.
  static std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Gives the first visible form of that class, or null. Hidden forms are passed over, so a null
  // after a call has returned means that its box is no longer on the screen.
  static TCustomForm* FormOfClass(const char16_t* AClass) {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (Screen->GetForm(i)->ClassName() == AClass && Screen->GetForm(i)->GetVisible()) return Screen->GetForm(i);
    return nullptr;
  }
};

// --- message boxes ---------------------------------------------------------------------------------------

TEST_F(DialogTest, EnterChoosesTheDefaultButtonAndEscTheCancelOne) {
  struct Case {
    UINT Type;
    std::vector<UINT> Keys;
    int Answer;
  };
  // Each row gives the box type, the keys pressed in order and the answer expected. In the last
  // row Right moves the focus from Abort to Retry, so Enter gives IDRETRY and not the default
  // IDABORT.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, {VK_RETURN}, IDOK},
      {MB_OK, {VK_ESCAPE}, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, {VK_RETURN}, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, {VK_ESCAPE}, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
      // Yes and No alone cannot be escaped; the mnemonic answers.
      {MB_YESNO | MB_ICONQUESTION, {VK_ESCAPE, u'Y'}, IDYES},
      {MB_YESNOCANCEL | MB_ICONINFORMATION, {VK_ESCAPE}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {VK_RIGHT, VK_RETURN}, IDRETRY},
  };
  for (const auto& c : cases) {
    String className, caption;
    Steps() = {[&] {
      TCustomForm* box = FormOfClass(u"TMessageForm");
      // A failed ASSERT inside a step leaves just the lambda, not the test. The modal loop goes
      // on, finds the queue empty and aborts the box.
      ASSERT_TRUE(box);
      WCHAR name[32] = {};
      // FormOfClass compared the framework's class name; this asks the window itself, so the class
      // seen through the Windows API is checked as well.
      GetClassNameW(box->GetHandle(), name, 32);
      className = name;
      caption = box->GetCaption();
      for (UINT key : c.Keys) {
        Key(key);
        // Each key is handled before the next comes.
        MSG msg;
        while (Application->ProcessMessage(msg)) {
        }
      }
    }};
    // Blocks until the step above has answered, so className and caption are filled in by the time
    // they are compared.
    EXPECT_EQ(MessageBoxW(nullptr, u"Select stream before start", u"Error", c.Type), c.Answer) << c.Type;
    EXPECT_EQ(className, u"TMessageForm");
    EXPECT_EQ(caption, u"Error");
  }
  EXPECT_EQ(FormOfClass(u"TMessageForm"), nullptr);
  EXPECT_EQ(detail::message_box_log().size(), std::size(cases));
}

TEST_F(DialogTest, BoxesAreSizedToTheirTextAndOtherTimersTick) {
  TForm* main = NewForm(200, 100);
  auto* timer = NewObject<TTimer>(main);
  timer->SetInterval(100);
  int ticks = 0;
  timer->SetOnTimer([&](TObject*) { ++ticks; });
  main->Show();
  Pump();
  std::vector<TRect> sizes;
  // Run as the first step of each of the three boxes. It notes the size and moves the test clock
  // on by 1000 ms, ten intervals of the 100 ms timer, while the box is still up.
  auto measure = [&] {
    TCustomForm* box = FormOfClass(u"TMessageForm");
    ASSERT_TRUE(box);
    sizes.push_back(box->GetBoundsRect());
    kx::win::AdvanceClock(1000);
  };
  // The empty step gives the loop one more idle pass between moving the clock and closing the box.
  Steps() = {measure, [] {}, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), u"Short", u"Box", MB_OK);
  Steps() = {measure, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), String(120, u'w').c_str(), u"Box", MB_OK);
  Steps() = {measure, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), u"Line one\nLine two\nLine three\nLine four", u"Box", MB_OK);
  ASSERT_EQ(sizes.size(), 3u);
  // The three sizes are in the order of the calls: short text, 120 letters on one line, four
  // lines. The margins of 200 and 20 pixels ask for real growth without fixing exact font metrics.
  EXPECT_GT(sizes[1].Width(), sizes[0].Width() + 200);
  EXPECT_GT(sizes[2].Height(), sizes[0].Height() + 20);
  EXPECT_GE(ticks, 3) << "the main form's timer ticks while boxes are up";
  // Centred on the screen.
  EXPECT_NEAR(sizes[0].Left + sizes[0].Width() / 2, 960, 1);
}

// Unlike MB_YESNO above, which ignores Esc, MessageDlg with Yes and No takes Esc as No. Where
// there is a Cancel button, Esc gives mrCancel.
TEST_F(DialogTest, MessageDialogsAnswerTheirButtonsResults) {
  Application->SetTitle(u"Vashtrel streaming box");
  Steps() = {[] { Key(VK_RETURN); }};
  EXPECT_EQ(MessageDlg(u"Delete?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrYes);
  Steps() = {[] { Key(VK_ESCAPE); }};
  EXPECT_EQ(MessageDlg(u"Delete?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
  Steps() = {[] { Key(VK_ESCAPE); }};
  EXPECT_EQ(MessageDlg(u"Stop?", mtWarning, TMsgDlgButtons{mbOK, mbCancel}, 0, mbCancel), mrCancel);
  String caption;
  Steps() = {[&] {
    caption = FormOfClass(u"TMessageForm")->GetCaption();
    Key(VK_SPACE);
  }};
  ShowMessage(u"Saved");
  EXPECT_EQ(caption, u"Vashtrel streaming box");
  // Three MessageDlg calls and one ShowMessage make four entries. Entry 1 is the second call,
  // whose caption comes from mtConfirmation, while ShowMessage used the application's title.
  ASSERT_EQ(detail::message_box_log().size(), 4u);
  EXPECT_EQ(detail::message_box_log()[1].Caption, u"Confirmation");
  // Queued answers are given without a dialog.
  detail::message_box_answers() = {mrNo};
  // The step queue is empty by now, so a dialog that did open would be aborted with mrAbort; mrNo
  // can come only from the queued answer.
  EXPECT_EQ(MessageDlg(u"Delete?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
}

TEST_F(DialogTest, AnErrorBoxLooksRight) {
  // Capturing and closing are separate steps, so the box is still closed by Enter if the first
  // step leaves early on its ASSERT.
  Steps() = {[] {
               TCustomForm* box = FormOfClass(u"TMessageForm");
               ASSERT_TRUE(box);
               kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(box->GetHandle()), "framework_message_box",
                                                   kx::testing::kAntiAliasedText);
             },
             [] { Key(VK_RETURN); }};
  MessageBoxW(nullptr, u"Select stream before start", u"Error", MB_OKCANCEL | MB_ICONERROR);
}

// --- the open dialog ---------------------------------------------------------------------------------------

namespace fs = std::filesystem;

// A folder of known contents and dates: a subfolder with a stream, a picture, a hidden file.
class OpenDialogTest : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Each test a folder of its own (they may run at once); the picture's is always the same.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Root = fs::temp_directory_path() / ("kx-open-dialog-" + test);
    if (test == "TheDialogLooksRight") Root = fs::path("/tmp/kx-open-dialog");
    // Clears what an interrupted run may have left, since one extra file would change the
    // listings.
    fs::remove_all(Root);
    fs::create_directories(Root / "sub");
    Write(Root / "sub" / "clip.ts", 3000);
    Write(Root / "logo.png", 100);
    Write(Root / "notes.txt", 5000);
    Write(Root / ".secret", 10);
    // A fixed date, shown in a fixed zone.
    setenv("TZ", "UTC", 1);
    tzset();
    using namespace std::chrono;
    sys_seconds moment = sys_days{year{2024} / March / 15} + hours{10} + minutes{30};
    auto when = time_point_cast<fs::file_time_type::duration>(file_clock::from_sys(moment));
    // Stamped after the last write, because writing a file sets its time anew.
    for (auto& entry : fs::recursive_directory_iterator(Root)) fs::last_write_time(entry.path(), when);
    fs::last_write_time(Root / "sub", when);
  }
  void TearDown() override {
    DialogTest::TearDown();
    fs::remove_all(Root);
    unsetenv("TZ");
    tzset();
  }
  static void Write(const fs::path& APath, std::size_t ASize) {
    std::ofstream out(APath, std::ios::binary);
    out << std::string(ASize, 'x');
  }
  String RootText() const { return UTF8ToString(Root.string()); }
  // Looks a control up by its component name in the open dialog that is now showing. The result is
  // null when no dialog is up, the name is unknown or the control is not a T.
  template <class T> static T* Find(const char16_t* AName) {
    TForm* form = detail::open_dialog_form();
    return form ? dynamic_cast<T*>(form->FindComponent(AName)) : nullptr;
  }
  // Captions in the order shown. Without a dialog or list the result is empty, just as for a
  // folder with nothing to show.
  static std::vector<String> Listed() {
    std::vector<String> names;
    auto* list = Find<TListView>(u"FileList");
    for (int i = 0; list && i < list->GetItems()->GetCount(); ++i) names.push_back(list->GetItems()->GetItem(i)->GetCaption());
    return names;
  }
  // Clicks (twice: a double click) on the item of that caption.
  static void ClickItem(const String& ACaption, bool ADouble) {
    auto* list = Find<TListView>(u"FileList");
    ASSERT_TRUE(list);
    // The search starts at item 0 and includes it, wants the whole caption rather than a part, and
    // does not wrap round.
    TListItem* item = list->FindCaption(0, ACaption, false, true, false);
    ASSERT_TRUE(item) << StringToUTF8(ACaption);
    TRect r = item->DisplayRect(drLabel);
    // Aims 4 pixels into the label at half its height, which hits the text however short the name
    // is; injected clicks take screen coordinates.
    POINT at(list->ClientToScreen(TPoint(r.Left + 4, (r.Top + r.Bottom) / 2)));
    kx::win::InjectClick(at);
    if (ADouble) kx::win::InjectClick(at);
  }
  // The old text is cleared first, so what is typed replaces it instead of being added. The new
  // text goes in as keyboard input to the focused control, which is why the focus is set before
  // anything else.
  static void Type(TWinControl* AControl, const char16_t* AText) {
    AControl->SetFocus();
    AControl->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    kx::win::InjectText(AText);
  }
  fs::path Root;
};

TEST_F(OpenDialogTest, NavigatesIntoAFolderAndReturnsTheChosenFilesFullPath) {
  auto* dialog = NewObject<TOpenDialog>(Application);
  dialog->SetInitialDir(RootText());
  std::vector<String> top, inner;
  String folderShown, sizeShown, typedName;
  Steps() = {[&] {
               top = Listed();
               folderShown = Find<TEdit>(u"FolderEdit")->GetText();
               // Item 2 is notes.txt, after the folder and logo.png; its first subitem is the
               // size, 5000 bytes shown as 5 KB.
               sizeShown = Find<TListView>(u"FileList")->GetItems()->GetItem(2)->GetSubItems()->Get(0);
               // The clicks are only injected here. The modal loop handles them after this step
               // returns, so the folder's contents are read in the next step.
               ClickItem(u"sub", true);
             },
             [&] {
               inner = Listed();
               ClickItem(u"clip.ts", false);
             },
             [&] {
               typedName = Find<TEdit>(u"FileNameEdit")->GetText();
               Key(VK_RETURN);
             }};
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(folderShown, RootText());
  EXPECT_EQ(top, (std::vector<String>{u"sub", u"logo.png", u"notes.txt"})) << "folders first, hidden files left out";
  EXPECT_EQ(sizeShown, u"5 KB");
  EXPECT_EQ(inner, std::vector<String>{u"clip.ts"});
  EXPECT_EQ(typedName, u"clip.ts") << "choosing a file writes its name";
  EXPECT_EQ(dialog->GetFileName(), RootText() + u"/sub/clip.ts");
  EXPECT_EQ(dialog->GetFiles()->GetCount(), 1);
  EXPECT_EQ(detail::open_dialog_form(), nullptr);
}

TEST_F(OpenDialogTest, CancelReturnsNothingAndKeepsTheFileName) {
  auto* dialog = NewObject<TOpenDialog>(Application);
  dialog->SetInitialDir(RootText());
  dialog->SetFileName(u"before");
  // Choosing a file writes its name into the dialog's edit, yet after Esc the component must still
  // hold the name it had before.
  Steps() = {[] { ClickItem(u"logo.png", false); }, [] { Key(VK_ESCAPE); }};
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->GetFileName(), u"before");
  Steps() = {[] { Find<TButton>(u"CancelButton")->Click(); }};
  EXPECT_FALSE(dialog->Execute());
  // Zero tells a cancelled dialog from a failed one, as both make the call return false.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(OpenDialogTest, TypedPathsUpPatternsAndFilters) {
  auto* dialog = NewObject<TOpenDialog>(Application);
  dialog->SetInitialDir(RootText() + u"/sub");
  dialog->SetFilter(u"Streams (*.ts)|*.ts|Pictures|*.png;*.jpg|All files|*.*");
  dialog->SetOptions(dialog->GetOptions() + TOpenOptions{ofFileMustExist});
  std::vector<std::vector<String>> seen;
  // Answers the later warning about missing.ts from the queue, so no second modal box opens over
  // the dialog and takes the next step.
  detail::message_box_answers() = {IDOK};
  Steps() = {[&] {
               seen.push_back(Listed());
               // Click acts at once, so the parent folder can be listed in this same step. Typed
               // keys wait for the loop, and their effect is read one step later.
               Find<TButton>(u"UpButton")->Click();
               seen.push_back(Listed());
               // A typed pattern lists what it matches.
               Type(Find<TEdit>(u"FileNameEdit"), u"*.txt");
               Key(VK_RETURN);
             },
             [&] {
               seen.push_back(Listed());
               // The filter list: pictures only.
               auto* combo = Find<TComboBox>(u"FilterCombo");
               combo->SetFocus();
               // Moves from the first filter, Streams, to the second, Pictures. The filter index
               // counts from 1, so it is 2 at the end.
               Key(VK_DOWN);
             },
             [&] {
               seen.push_back(Listed());
               // A path typed into the folder box.
               Type(Find<TEdit>(u"FolderEdit"), u"sub/../sub");
               Key(VK_RETURN);
             },
             [&] {
               seen.push_back(Listed());
               // A file that is not there: a warning, and the dialog stays.
               Type(Find<TEdit>(u"FileNameEdit"), u"missing.ts");
               Key(VK_RETURN);
             },
             [&] {
               seen.push_back({Find<TEdit>(u"FolderEdit")->GetText()});
               // A name with a folder in it.
               Type(Find<TEdit>(u"FileNameEdit"), u"../notes.txt");
               // The dialog stands in sub at this point, so the name resolves to notes.txt in the
               // root folder. It is accepted although the pictures filter would not list it.
               Key(VK_RETURN);
             }};
  ASSERT_TRUE(dialog->Execute());
  // The first step stores two listings and the four after it one each.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], std::vector<String>{u"clip.ts"});
  EXPECT_EQ(seen[1], std::vector<String>{u"sub"}) << "up: the .ts filter leaves the other files out";
  EXPECT_EQ(seen[2], (std::vector<String>{u"sub", u"notes.txt"}));
  EXPECT_EQ(seen[3], (std::vector<String>{u"sub", u"logo.png"}));
  EXPECT_TRUE(seen[4].empty()) << "the pictures filter still in force in the typed folder";
  // The typed sub/../sub comes back as the plain full path of sub.
  EXPECT_EQ(seen[5], std::vector<String>{RootText() + u"/sub"});
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_NE(detail::message_box_log()[0].Text.find(u"File not found"), String::npos);
  EXPECT_EQ(dialog->GetFileName(), RootText() + u"/notes.txt");
  EXPECT_EQ(dialog->GetFilterIndex(), 2);
}

TEST_F(OpenDialogTest, TheApiReportsATooSmallBuffer) {
  WCHAR small[8] = {};
  OPENFILENAMEW info{};
  info.lStructSize = sizeof info;
  info.lpstrFile = small;
  info.nMaxFile = 8;
  // The structure keeps just a pointer to the text, so the string has to live until the last call.
  String folder = RootText();
  info.lpstrInitialDir = folder.c_str();
  // The full path of notes.txt cannot fit in 8 characters, so the call fails after the user has
  // chosen, not before.
  Steps() = {[] { ClickItem(u"notes.txt", true); }};
  EXPECT_FALSE(GetOpenFileNameW(&info));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // A wrong structure size is refused before any dialog opens, so no step is queued for this call.
  info.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameW(&info));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(OpenDialogTest, TheDialogLooksRight) {
  auto* dialog = NewObject<TOpenDialog>(Application);
  dialog->SetInitialDir(RootText());
  dialog->SetFilter(u"All files (*.*)|*.*");
  // The file is chosen one step ahead of the capture, so the picture shows the selected row and
  // the name in the edit.
  Steps() = {[] { ClickItem(u"logo.png", false); },
             [] {
               kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(detail::open_dialog_form()->GetHandle()),
                                                   "framework_open_dialog", kx::testing::kAntiAliasedText);
               Key(VK_ESCAPE);
             }};
  EXPECT_FALSE(dialog->Execute());
}

} // namespace
