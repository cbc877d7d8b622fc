// The dialog that picks members for a group, driven through its modal loop with injected input.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarGroupItemsDialog.h"
#include "bars/qxBarManagerCategories.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

// Fixture for a form with three categories, two groups and three buttons. The items take category
// indexes 1 and 3, which are File and Edit here: the first category added lands at index 1, so
// Empty is 2 and holds no item. Only Save is in Group from the start, which lets the tests tell a
// present member from the others.
class BarGroupItemsDialogTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetName(u"Form1");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->GetCategories()->Add(u"File");
    Manager->GetCategories()->Add(u"Empty");
    Manager->GetCategories()->Add(u"Edit");
    Group = Manager->CreateGroup();
    Group->SetName(u"Editing");
    Other = Manager->CreateGroup();
    Other->SetName(u"Printing");
    Open = NewItem(u"OpenCmd", u"Open", 1);
    Save = NewItem(u"SaveCmd", u"Save", 1);
    Cut = NewItem(u"CutCmd", u"Cut", 3);
    Group->Add(Save);
  }
  void TearDown() override {
    // The idle handler captures this fixture, so it is taken off before the fixture's own objects
    // go.
    Application->SetOnIdle(nullptr);
    BarsTest::TearDown();
  }
  TqxBarButton* NewItem(const String& AName, const String& ACaption, int ACategory) {
    auto* item = NewObject<TqxBarButton>(Form);
    item->SetName(AName);
    item->SetCaption(ACaption);
    item->SetCategory(ACategory);
    return item;
  }
  static TfrmAddGroupItems* OpenDialog() {
    // A dialog that is not visible is passed over, so the script acts only once the modal loop has
    // shown the form.
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (auto* dialog = dynamic_cast<TfrmAddGroupItems*>(Screen->GetForm(i)); dialog != nullptr && dialog->GetVisible())
        return dialog;
    return nullptr;
  }
  static void Press(UINT AKey) {
    kx::win::InjectKey(AKey, true);
    kx::win::InjectKey(AKey, false);
  }
  // Clicks the middle of a row of the list, with Ctrl held to add it to the selection.
  static void ClickRow(TfrmAddGroupItems* ADialog, int AIndex, bool AControl) {
    // The row's rectangle is in the list's client coordinates, while injected clicks take screen
    // points. The x of 20 pixels from the left edge keeps the click inside the row whatever the
    // length of its text.
    const TRect row = ADialog->lbGroupItems->ItemRect(AIndex);
    const TPoint point = ADialog->lbGroupItems->ClientToScreen(TPoint(row.Left + 20, (row.Top + row.Bottom) / 2));
    if (AControl) kx::win::InjectKey(VK_CONTROL, true);
    kx::win::InjectClick(POINT{point.X, point.Y});
    if (AControl) kx::win::InjectKey(VK_CONTROL, false);
  }
  // Each step runs once the open dialog is idle.
  void Script(std::vector<std::function<void(TfrmAddGroupItems*)>> ASteps) {
    FSteps = std::move(ASteps);
    FNext = 0;
    // Each idle call runs at most one step, so the input a step injects is handled before the next
    // step looks at the dialog. Calls without a visible dialog, or after the last step, do
    // nothing.
    Application->SetOnIdle([this](TObject*, bool&) {
      TfrmAddGroupItems* dialog = OpenDialog();
      if (dialog == nullptr || FNext >= FSteps.size()) return;
      // The index moves on before the step runs, so an idle call made from inside a step would go
      // to the next one and not repeat it.
      FSteps[FNext++](dialog);
    });
  }
  TqxBarGroup* Group = nullptr;
  TqxBarGroup* Other = nullptr;
  TqxBarButton* Open = nullptr;
  TqxBarButton* Save = nullptr;
  TqxBarButton* Cut = nullptr;

  TqxBarManager* Manager = nullptr;

private:
  std::vector<std::function<void(TfrmAddGroupItems*)>> FSteps;
  size_t FNext = 0;
};

TEST_F(BarGroupItemsDialogTest, TheListShowsTheOtherGroupsThenEachCategoryWithItems) {
  auto* dialog = NewObject<TfrmAddGroupItems>(nullptr);
  dialog->SetGroup(Group);
  struct Row {
    const char16_t* Text;
    TObject* Object;
  };
  // The group being edited is left out of the groups, and the category without items gets no
  // heading. Headings start with a tilde and carry no object, which is how a row that can be
  // chosen differs from one that cannot.
  const std::vector<Row> expected = {{u"~< Groups >", nullptr}, {u"Printing", Other}, {u"~File", nullptr},
                                     {u"Open", Open},           {u"Save", Save},     {u"~Edit", nullptr},
                                     {u"Cut", Cut}};
  TStrings* rows = dialog->lbGroupItems->GetItems();
  ASSERT_EQ(rows->GetCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rows->Get(static_cast<int>(i)), expected[i].Text) << i;
    EXPECT_EQ(rows->GetObject(static_cast<int>(i)), expected[i].Object) << i;
  }
  // Rows are one line of the font high, with a pixel above and below.
  const int height = dialog->lbGroupItems->ItemRect(1).Height();
  EXPECT_EQ(height, dialog->lbGroupItems->GetCanvas()->TextHeight(u"Wg") + 2);
  dialog->Free();

  // With a single group there is no groups heading.
  Other->Free();
  dialog = NewObject<TfrmAddGroupItems>(nullptr);
  dialog->SetGroup(Group);
  EXPECT_EQ(dialog->lbGroupItems->GetItems()->Get(0), u"~File");
  dialog->Free();
}

TEST_F(BarGroupItemsDialogTest, OkAppendsTheChosenRowsAndCancelNothing) {
  // The list goes in with one entry, so the test can see that OK appends behind what is there and
  // does not replace it.
  TList chosen;
  chosen.Add(Save);
  // Row 0 is a heading: choosing it adds nothing.
  Script({[](TfrmAddGroupItems* ADialog) { ClickRow(ADialog, 1, false); },
          [](TfrmAddGroupItems* ADialog) { ClickRow(ADialog, 0, true); },
          [](TfrmAddGroupItems* ADialog) { ClickRow(ADialog, 6, true); },
          [](TfrmAddGroupItems*) { Press(VK_RETURN); }});
  // The call returns only when the modal loop ends, so the script has to be set before it. Rows 1,
  // 0 and 6 are Printing, the groups heading and Cut: 1 entry before plus 2 real rows gives 3.
  EXPECT_TRUE(qxBarShowAddGroupItemsDialog(Group, &chosen));
  ASSERT_EQ(chosen.GetCount(), 3);
  EXPECT_EQ(chosen.Get(1), static_cast<TObject*>(Other));
  EXPECT_EQ(chosen.Get(2), static_cast<TObject*>(Cut));

  // Row 3 is Open, a valid choice, so the unchanged count of 3 comes from Escape and not from an
  // empty selection.
  Script({[](TfrmAddGroupItems* ADialog) { ClickRow(ADialog, 3, false); },
          [](TfrmAddGroupItems*) { Press(VK_ESCAPE); }});
  EXPECT_FALSE(qxBarShowAddGroupItemsDialog(Group, &chosen));
  EXPECT_EQ(chosen.GetCount(), 3);
}

TEST_F(BarGroupItemsDialogTest, TheGroupItemsDialog) {
  // The member already in the group is greyed; the chosen item shows its line in the selection's
  // text colour.
  Script({[](TfrmAddGroupItems* ADialog) { ClickRow(ADialog, 3, false); },
          [](TfrmAddGroupItems* ADialog) {
            // The picture has to be taken inside the step, while the dialog is on the screen; the
            // Escape after it ends the modal loop.
            auto picture = kx::win::CaptureWindow(ADialog->GetHandle());
            kx::testing::ExpectMatchesReference(*picture, "bars_group_items_dialog", kx::testing::kAntiAliasedText);
            Press(VK_ESCAPE);
          }});
  TList chosen;
  qxBarShowAddGroupItemsDialog(Group, &chosen);
}

} // namespace
