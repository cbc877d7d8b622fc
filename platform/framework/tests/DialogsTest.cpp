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
    detail::message_boxes_shown() = true;
    Steps().clear();
    // Each time a modal loop has nothing to do, the next scripted step runs.
    Application->SetOnIdle([](TObject*, bool&) {
      if (Steps().empty()) return;
      auto step = Steps().front();
      Steps().erase(Steps().begin());
      step();
    });
  }
  void TearDown() override {
    Application->SetOnIdle(nullptr);
    detail::message_boxes_shown().reset();
    ControlTest::TearDown();
  }
  static std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
  }
  static void Key(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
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
      ASSERT_TRUE(box);
      WCHAR name[32] = {};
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
  auto measure = [&] {
    TCustomForm* box = FormOfClass(u"TMessageForm");
    ASSERT_TRUE(box);
    sizes.push_back(box->GetBoundsRect());
    kx::win::AdvanceClock(1000);
  };
  Steps() = {measure, [] {}, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), u"Short", u"Box", MB_OK);
  Steps() = {measure, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), String(120, u'w').c_str(), u"Box", MB_OK);
  Steps() = {measure, [] { Key(VK_RETURN); }};
  MessageBoxW(main->GetHandle(), u"Line one\nLine two\nLine three\nLine four", u"Box", MB_OK);
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_GT(sizes[1].Width(), sizes[0].Width() + 200);
  EXPECT_GT(sizes[2].Height(), sizes[0].Height() + 20);
  EXPECT_GE(ticks, 3) << "the main form's timer ticks while boxes are up";
  // Centred on the screen.
  EXPECT_NEAR(sizes[0].Left + sizes[0].Width() / 2, 960, 1);
}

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
  ASSERT_EQ(detail::message_box_log().size(), 4u);
  EXPECT_EQ(detail::message_box_log()[1].Caption, u"Confirmation");
  // Queued answers are given without a dialog.
  detail::message_box_answers() = {mrNo};
  EXPECT_EQ(MessageDlg(u"Delete?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0), mrNo);
}

TEST_F(DialogTest, AnErrorBoxLooksRight) {
  Steps() = {[] {
               TCustomForm* box = FormOfClass(u"TMessageForm");
               ASSERT_TRUE(box);
               kx::testing::ExpectMatchesReference(*kx::win::CaptureWindow(box->GetHandle()), "framework_message_box");
             },
             [] { Key(VK_RETURN); }};
  MessageBoxW(nullptr, u"Select stream before start", u"Error", MB_OKCANCEL | MB_ICONERROR);
}

} // namespace
