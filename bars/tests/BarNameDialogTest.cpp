// The dialog that names toolbars and categories, driven through its modal loop with injected keys.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBars.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Tests run the dialog's modal call on the test's own thread, so whatever must happen while it is
// open is queued beforehand as steps. Script stores the steps and hooks the application's idle
// event; the call to qxBarShowNameDialog then blocks, and each idle pass finds the visible dialog
// and hands it to the next step. Steps read or change its controls and inject keys, and results
// come back through captured locals that the test checks after the call returns. Script therefore
// has to come before the call, and a final step that leaves the dialog open would keep the test
// waiting.
class BarNameDialogTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    // Two bars exist in each test: Tools is the one being renamed, and the other's caption, Edit,
    // is the name to clash with.
    Tools = Manager->GetBars()->Add();
    Tools->SetCaption(u"Tools");
    Manager->GetBars()->Add()->SetCaption(u"Edit");
    detail::message_box_log().clear();
  }
  void TearDown() override {
    // The idle handler captures this fixture, so it is removed before the fixture goes away.
    Application->SetOnIdle(nullptr);
    detail::message_box_log().clear();
    BarsTest::TearDown();
  }
  // Null when no name dialog is visible; the idle handler then waits without using up a step.
  static TqxBarNameEd* OpenDialog() {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* dialog = dynamic_cast<TqxBarNameEd*>(Screen->GetForm(i)); dialog != nullptr && dialog->GetVisible())
        return dialog;
    return nullptr;
  }
  // Only injects the key, without pumping messages: the dialog's running modal loop is what
  // handles it.
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Each step runs once the open dialog is idle; the last one should close it.
  void Script(std::vector<std::function<void(TqxBarNameEd*)>> ASteps) {
    FSteps = std::move(ASteps);
    FNext = 0;
    Application->SetOnIdle([this](TObject*, bool&) {
      TqxBarNameEd* dialog = OpenDialog();
      if (dialog == nullptr || FNext >= FSteps.size()) return;
      // The index moves on before the step runs, so an idle pass during the step cannot start it
      // again. Once all steps are used, the handler does nothing, and captured locals of a
      // finished call are not touched.
      FSteps[FNext++](dialog);
    });
  }

  TqxBarManager* Manager = nullptr;
  TqxBar* Tools = nullptr;

private:
  std::vector<std::function<void(TqxBarNameEd*)>> FSteps;
  size_t FNext = 0;
};

TEST_F(BarNameDialogTest, TheCaptionAndLabelFollowTheKindAndMode) {
  // The meaning of a mode depends on the kind: mode 1 renames a toolbar (kind 0) but inserts a
  // category (kind 1), whose rename is mode 2.
  struct Case {
    int Kind, Mode;
    const char16_t* Caption;
    const char16_t* Label;
  };
  const Case cases[] = {
      {0, 0, u"Add Toolbar", u"&Toolbar name:"},     {0, 1, u"Rename Toolbar", u"&Toolbar name:"},
      {1, 0, u"Add Category", u"&Category name:"},   {1, 1, u"Insert Category", u"&Category name:"},
      {1, 2, u"Rename Category", u"&Category name:"},
  };
  for (const Case& c : cases) {
    String caption, label;
    Script({[&](TqxBarNameEd* ADialog) {
      caption = ADialog->GetCaption();
      label = ADialog->LName->GetCaption();
      Press(VK_ESCAPE);
    }});
    String name = u"Name";
    EXPECT_FALSE(qxBarShowNameDialog(name, c.Kind, c.Mode, nullptr, Manager));
    EXPECT_EQ(caption, c.Caption) << c.Kind << " " << c.Mode;
    EXPECT_EQ(label, c.Label) << c.Kind << " " << c.Mode;
    EXPECT_EQ(name, u"Name") << "cancelled: the name stays";
  }
}

TEST_F(BarNameDialogTest, OKIsOnlyEnabledWhileTheNameIsNotEmpty) {
  // Each flag starts as the opposite of what is expected, so a step that never ran fails the test.
  bool enabled_at_start = true, enabled_when_empty = true, enabled_again = false;
  Script({[&](TqxBarNameEd* ADialog) {
    enabled_at_start = ADialog->BOK->GetEnabled();
    ADialog->EName->SetText(u"x");
    enabled_again = ADialog->BOK->GetEnabled();
    ADialog->EName->SetText(u"");
    enabled_when_empty = ADialog->BOK->GetEnabled();
    Press(VK_ESCAPE);
  }});
  String name;
  EXPECT_FALSE(qxBarShowNameDialog(name, 1, 0, nullptr, Manager));
  EXPECT_FALSE(enabled_at_start);
  EXPECT_TRUE(enabled_again);
  EXPECT_FALSE(enabled_when_empty);
}

TEST_F(BarNameDialogTest, ARenamedToolbarMayKeepItsCaptionButNotTakeAnotherBars) {
  // Its own caption.
  Script({[](TqxBarNameEd*) { Press(VK_RETURN); }});
  String name = u"Tools";
  EXPECT_TRUE(qxBarShowNameDialog(name, 0, 1, Tools, Manager));
  EXPECT_TRUE(detail::message_box_log().empty());

  // Another bar's caption: refused with the error, the dialog stays open for another name.
  bool open_after_refusal = false;
  // The second step can run only if the refused Return left the dialog open, since the idle
  // handler needs a visible dialog.
  Script({[](TqxBarNameEd* ADialog) {
            ADialog->EName->SetText(u"Edit");
            Press(VK_RETURN);
          },
          [&](TqxBarNameEd* ADialog) {
            open_after_refusal = true;
            ADialog->EName->SetText(u"Drawing");
            Press(VK_RETURN);
          }});
  EXPECT_TRUE(qxBarShowNameDialog(name, 0, 1, Tools, Manager));
  EXPECT_TRUE(open_after_refusal);
  EXPECT_EQ(name, u"Drawing");
  // One entry for two Returns: Edit was refused, Drawing was accepted without a message.
  ASSERT_EQ(detail::message_box_log().size(), 1u);
  EXPECT_EQ(detail::message_box_log()[0].Text, u"A toolbar named 'Edit' already exists. Type another name.");
  EXPECT_EQ(detail::message_box_log()[0].Type & MB_ICONERROR, MB_ICONERROR);
}

// Neither against the bars nor against the categories: a category may be added twice.
TEST_F(BarNameDialogTest, ACategoryNameIsNotCheckedAgainstTheBars) {
  TqxBarManagerCategories* categories = Manager->GetCategories();
  // Edit is now both a bar's caption and a category, so a check against either would refuse it.
  categories->Add(u"Edit");
  Script({[](TqxBarNameEd*) { Press(VK_RETURN); }});
  String name = u"Edit";
  EXPECT_TRUE(qxBarShowNameDialog(name, 1, 0, nullptr, Manager));
  EXPECT_EQ(name, u"Edit");
  EXPECT_TRUE(detail::message_box_log().empty());
  categories->Add(name);
  const int count = categories->GetCount();
  // Counting from the end keeps the check independent of categories that were there before.
  EXPECT_EQ(categories->Get(count - 2), u"Edit");
  EXPECT_EQ(categories->Get(count - 1), u"Edit");
}

TEST_F(BarNameDialogTest, TheRenameToolbarDialog) {
  Script({[](TqxBarNameEd* ADialog) {
    // The window can be captured only inside the step, before Escape closes it.
    auto picture = kx::win::CaptureWindow(ADialog->GetHandle());
    kx::testing::ExpectMatchesReference(*picture, "bars_name_dialog_rename_toolbar", kx::testing::kAntiAliasedText);
    Press(VK_ESCAPE);
  }});
  String name = u"Tools";
  qxBarShowNameDialog(name, 0, 1, Tools, Manager);
}

} // namespace
