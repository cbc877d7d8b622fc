// The dialog that makes a new command, driven through its modal loop with injected keys.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarAddItemDialog.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCustomizationDialog.h"
#include "bars/qxBarManagerCategories.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Tests a modal dialog from inside its own loop. A test queues steps with Script and then calls
// qxBarShowAddItemDialog, which returns only once the dialog has closed. Whenever that loop goes
// idle, the handler looks up the visible dialog and passes it to the next step, which reads or
// fills the fields and presses a key. Script therefore has to come before the call, and the last
// step has to close the dialog. Two tests do without the loop: they prepare a dialog, inspect it
// and free it themselves.
class BarAddItemDialogTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetName(u"Form1");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->GetCategories()->Add(u"File");
    Manager->GetCategories()->Add(u"Edit");
    // The log lives outside the fixture, so an entry left by another test would break the check
    // that no message was shown.
    detail::message_box_log().clear();
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is.
    Application->SetOnIdle(nullptr);
    detail::message_box_log().clear();
    BarsTest::TearDown();
  }
  // The modal call hands out no pointer to its dialog, hence the search through the screen's
  // forms; null while none is visible.
  static TqxBarItemAddEditor* OpenDialog() {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* dialog = dynamic_cast<TqxBarItemAddEditor*>(Screen->GetForm(i));
          dialog != nullptr && dialog->GetVisible())
        return dialog;
    return nullptr;
  }
  // Does not pump: the modal loop running the step handles the keys after the step returns.
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Each step runs once the open dialog is idle.
  void Script(std::vector<std::function<void(TqxBarItemAddEditor*)>> ASteps) {
    FSteps = std::move(ASteps);
    FNext = 0;
    Application->SetOnIdle([this](TObject*, bool&) {
      TqxBarItemAddEditor* dialog = OpenDialog();
      if (dialog == nullptr || FNext >= FSteps.size()) return;
      // FNext moves on before the step's body runs, so an idle call raised within a step cannot
      // start the same step again.
      FSteps[FNext++](dialog);
    });
  }
  TqxBarManager* Manager = nullptr;

private:
  std::vector<std::function<void(TqxBarItemAddEditor*)>> FSteps;
  size_t FNext = 0;
};

TEST_F(BarAddItemDialogTest, TheCategoryAskedForIsChosenAndOneOutOfRangeChoosesTheFirst) {
  struct Case {
    int Asked, Chosen;
  };
  // With the two categories from SetUp, 1 and 0 are kept, while 5 and -1 both fall back to 0.
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{5, 0}, Case{-1, 0}}) {
    auto* dialog = NewObject<TqxBarItemAddEditor>(nullptr);
    dialog->Prepare(Manager, c.Asked);
    EXPECT_EQ(dialog->ComboBox2->GetItemIndex(), c.Chosen) << c.Asked;
    EXPECT_EQ(dialog->ComboBox2->GetItems()->GetCount(), Manager->GetCategories()->GetCount());
    // The first type is chosen and named for the manager.
    EXPECT_EQ(dialog->ComboBox1->GetItemIndex(), 0);
    EXPECT_EQ(dialog->Edit1->GetText(), Manager->GetUniqueItemName(dialog->ChosenClass()));
    dialog->Free();
  }
}

TEST_F(BarAddItemDialogTest, TheDialogTakesTheFontOfTheOpenCustomizationDialog) {
  // The form class is a global, put back at the end for the tests that follow.
  const TqxBarCustomizationFormClass saved = qxBarCustomizationFormClass;
  qxBarCustomizationFormClass = TqxBarCustomizationForm::StaticClass();
  qxBarShowCustomizationForm(Manager, true);
  TqxBarCustomCustomizationForm* customization = qxBarActiveCustomizationForm();
  ASSERT_NE(customization, nullptr);
  customization->GetFont()->SetName(u"Courier New");
  customization->GetFont()->SetSize(13);
  auto* dialog = NewObject<TqxBarItemAddEditor>(nullptr);
  dialog->Prepare(Manager, 0);
  EXPECT_EQ(dialog->GetFont()->GetName(), u"Courier New");
  EXPECT_EQ(dialog->GetFont()->GetSize(), 13);
  dialog->Free();
  qxBarShowCustomizationForm(Manager, false);
  qxBarCustomizationFormClass = saved;
}

// A refused name (here one taken) gives way to a fresh one without a word, and the dialog stays
// open with the caption and category as they were typed; the typed name is what is lost.
TEST_F(BarAddItemDialogTest, ARefusedNameGivesWayToAFreshOneAndTheDialogStaysOpen) {
  // Form owns this button and will own the new item too, so the two names would collide.
  auto* existing = NewObject<TqxBarButton>(Form);
  existing->SetName(u"Existing");
  String fresh, caption;
  // Starts at -1 so that a second step that did not run fails the check for 1.
  int category = -1;
  Script({[](TqxBarItemAddEditor* ADialog) {
            ADialog->Edit1->SetText(u"Existing");
            ADialog->Edit2->SetText(u"Print");
            // This Enter is refused, so the same dialog goes idle again and gets the second step,
            // whose Enter accepts the fresh name.
            Press(VK_RETURN);
          },
          [&](TqxBarItemAddEditor* ADialog) {
            fresh = ADialog->Edit1->GetText();
            caption = ADialog->Edit2->GetText();
            category = ADialog->ComboBox2->GetItemIndex();
            Press(VK_RETURN);
          }});
  TqxBarItem* item = qxBarShowAddItemDialog(Manager, 1);
  EXPECT_TRUE(detail::message_box_log().empty());
  EXPECT_NE(fresh, u"Existing");
  EXPECT_FALSE(fresh.empty());
  EXPECT_EQ(caption, u"Print");
  EXPECT_EQ(category, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), fresh);
  EXPECT_EQ(item->GetCaption(), u"Print");
  EXPECT_EQ(item->GetCategory(), 1);
  EXPECT_EQ(item->GetOwner(), Form);
}

TEST_F(BarAddItemDialogTest, CancellingMakesNothing) {
  // A created item would be owned by Form, so an unchanged count shows that none was left behind.
  const int components = Form->GetComponentCount();
  Script({[](TqxBarItemAddEditor*) { Press(VK_ESCAPE); }});
  EXPECT_EQ(qxBarShowAddItemDialog(Manager, 0), nullptr);
  EXPECT_EQ(Form->GetComponentCount(), components);
}

TEST_F(BarAddItemDialogTest, TheAddItemDialog) {
  Script({[](TqxBarItemAddEditor* ADialog) {
    // The picture has to be taken before Escape closes the dialog.
    auto picture = kx::win::CaptureWindow(ADialog->GetHandle());
    kx::testing::ExpectMatchesReference(*picture, "bars_add_item_dialog", kx::testing::kAntiAliasedText);
    Press(VK_ESCAPE);
  }});
  qxBarShowAddItemDialog(Manager, 1);
}

} // namespace
