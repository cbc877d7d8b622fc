// A form with a main menu and a toolbar holding an edit and a combo, used with the keyboard alone:
// F10 enters the main menu, the arrows and Tab walk over to the toolbar's window items, and typing,
// Enter, F4 and the arrows reach the edit and the combo as a hand on the keys would.

#include <gtest/gtest.h>

#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarDropDownListBox.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarHooks.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/StdCtrls.h"
#include "platform/win/display.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

class BarKeyboardFormTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 300);
    Sink = NewObject<TEdit>(Form);
    Sink->SetBounds(20, 150, 200, 24);
    Sink->SetParent(Form);
    Form->Show();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetStyle(bmsStandard);
    Manager->SetMenuAnimations(maNone);
    Manager->SetUseF10ForMenu(true);

    Menu = Manager->GetBars()->Add();
    Menu->SetCaption(u"Menu");
    Menu->SetIsMainMenu(true);
    File = AddSubItem(u"&File");
    View = AddSubItem(u"&View");
    auto* open = static_cast<TqxBarButton*>(Manager->AddButton());
    open->SetCaption(u"&Open");
    File->GetItemLinks()->Add(open);
    Menu->SetDockingStyle(dsTop);
    Menu->SetVisible(true);

    Bar = Manager->GetBars()->Add();
    Bar->SetCaption(u"Find");
    Bar->SetShowMark(false);
    Edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
    Bar->GetItemLinks()->Add(Edit);
    Combo = static_cast<TqxBarCombo*>(Manager->AddItem(TqxBarCombo::StaticClass()));
    for (const char16_t* entry : {u"Apple", u"Banana", u"Cherry"}) Combo->GetItems()->Add(entry);
    Combo->SetItemIndex(0);
    Bar->GetItemLinks()->Add(Combo);
    Bar->SetDockingStyle(dsTop);
    Bar->SetRow(1);
    Bar->SetVisible(true);
    Pump();
    Sink->SetFocus();
    Pump();
    Navigation = qxBarNavigationControllerInstance();
  }
  void TearDown() override {
    Navigation->StopKeyboardHandling();
    Navigation->ClearNavigationMode();
    qxBarSetActiveBarControl(nullptr);
    BarsTest::TearDown();
  }
  TqxBarSubItem* AddSubItem(const String& ACaption) {
    auto* item = static_cast<TqxBarSubItem*>(Manager->AddSubItem());
    item->SetCaption(ACaption);
    Menu->GetItemLinks()->Add(item);
    return item;
  }
  // Presses the keys in order and releases them in reverse, each step handled before the next.
  static void Keys(const std::vector<UINT>& AKeys) {
    for (UINT key : AKeys) {
      kx::win::InjectKey(key, true);
      Pump();
    }
    for (auto it = AKeys.rbegin(); it != AKeys.rend(); ++it) {
      kx::win::InjectKey(*it, false);
      Pump();
    }
  }
  // The item control the keyboard has selected, or none.
  TqxBarItemControl* Selected() const {
    TqxBarAccessibilityHelper* helper = qxBarHelperObject(Navigation->GetSelectedObject());
    if (helper == nullptr) return nullptr;
    for (TqxBarItem* item : std::vector<TqxBarItem*>{File, View, Edit, Combo})
      if (item->GetLinkCount() > 0)
        if (TqxBarItemControl* control = item->GetLink(0)->GetControl())
          if (qxBarHelperObject(control->IAccessibilityHelper()) == helper) return control;
    return nullptr;
  }
  TqxBarItemControl* ControlOf(TqxBarItem* AItem) const { return AItem->GetLink(0)->GetControl(); }
  TqxBarEditControl* EditControl() const { return dynamic_cast<TqxBarEditControl*>(ControlOf(Edit)); }
  TqxBarComboControl* ComboControl() const { return dynamic_cast<TqxBarComboControl*>(ControlOf(Combo)); }

  TEdit* Sink = nullptr;
  TqxBarManager* Manager = nullptr;
  TqxBar* Menu = nullptr;
  TqxBar* Bar = nullptr;
  TqxBarSubItem* File = nullptr;
  TqxBarSubItem* View = nullptr;
  TqxBarEdit* Edit = nullptr;
  TqxBarCombo* Combo = nullptr;
  TqxBarNavigationController* Navigation = nullptr;
};

TEST_F(BarKeyboardFormTest, F10CtrlTabAndTheArrowsReachTheToolbarsEditAndComboWhichTakeTextAndAChoice) {
  // F10 selects the main menu's first title without opening it; Ctrl+Tab moves to the toolbar,
  // selecting its first item.
  Keys({VK_F10});
  EXPECT_TRUE(Navigation->GetNavigationMode());
  EXPECT_EQ(Selected(), ControlOf(File));
  EXPECT_EQ(File->GetItemLinks()->GetBarControl(), nullptr);
  Keys({VK_RIGHT});
  EXPECT_EQ(Selected(), ControlOf(View)) << "the arrows walk the titles";
  Keys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(Selected(), ControlOf(Edit));
  EXPECT_EQ(qxBarGetActiveBarControl(), Bar->GetControl());
  EXPECT_FALSE(EditControl()->GetFocused()) << "selected, not yet focused";

  // Enter focuses the edit; typed text stays in its window until Enter commits it.
  Keys({VK_RETURN});
  ASSERT_TRUE(EditControl()->GetFocused());
  EXPECT_EQ(GetFocus(), EditControl()->Handle());
  kx::win::InjectText(u"query");
  Pump();
  EXPECT_EQ(Edit->GetCurText(), u"query");
  EXPECT_EQ(Edit->GetText(), u"");
  Keys({VK_RETURN});
  EXPECT_EQ(Edit->GetText(), u"query");
  EXPECT_FALSE(EditControl()->GetFocused());
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr) << "Enter closed the chain";
  EXPECT_EQ(GetFocus(), Sink->GetHandle());

  // Back through the main menu to the combo. F4 belongs to the combo's window, so a combo that is
  // only selected ignores it; Enter focuses it, then F4 drops its list, Down browses, Enter chooses.
  Keys({VK_F10});
  Keys({VK_CONTROL, VK_TAB});
  Keys({VK_RIGHT});
  EXPECT_EQ(Selected(), ControlOf(Combo));
  Keys({VK_F4});
  EXPECT_FALSE(ComboControl()->GetDroppedDown());
  Keys({VK_RETURN});
  ASSERT_TRUE(ComboControl()->GetFocused());
  EXPECT_EQ(ComboControl()->GetText(), u"Apple");
  Keys({VK_F4});
  ASSERT_TRUE(ComboControl()->GetDroppedDown());
  EXPECT_EQ(GetFocus(), ComboControl()->Handle());
  Keys({VK_DOWN});
  EXPECT_EQ(Combo->GetListBox()->GetItemIndex(), 1);
  EXPECT_EQ(Combo->GetItemIndex(), 0) << "browsing commits nothing";
  Keys({VK_RETURN});
  EXPECT_FALSE(ComboControl()->GetDroppedDown());
  EXPECT_FALSE(ComboControl()->GetFocused());
  EXPECT_EQ(Combo->GetItemIndex(), 1);
  EXPECT_EQ(Combo->GetText(), u"Banana");
  EXPECT_EQ(Edit->GetText(), u"query") << "the edit keeps its text";
  EXPECT_EQ(GetFocus(), Sink->GetHandle());

  // The form as the keys left it: the menu unselected, the toolbar showing the text and the choice.
  Pump();
  auto picture = kx::win::CaptureWindow(Form->GetHandle());
  ASSERT_NE(picture, nullptr);
  kx::testing::ExpectMatchesReference(*picture, "bars_keyboard_form_menu_and_toolbar_standard",
                                      kx::testing::kAntiAliasedText);
}

// F10 let go selects the main menu whatever came between its press and release: a click that
// ended an Alt press leaves F10 as it is.
TEST_F(BarKeyboardFormTest, F10ReleasedSelectsTheMainMenuAlsoAfterAClick) {
  kx::win::InjectKey(VK_F10, true);
  Pump();
  const TPoint p = Sink->ClientToScreen(TPoint(5, 5));
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  EXPECT_EQ(Selected(), nullptr);
  kx::win::InjectKey(VK_F10, false);
  Pump();
  EXPECT_TRUE(Navigation->GetNavigationMode());
  EXPECT_EQ(Selected(), ControlOf(File));
  EXPECT_EQ(File->GetItemLinks()->GetBarControl(), nullptr) << "selected, not opened";
  // Alt is another matter: a click between press and release ends it.
  Keys({VK_ESCAPE});
  ASSERT_EQ(Selected(), nullptr);
  kx::win::InjectKey(VK_MENU, true);
  Pump();
  kx::win::InjectClick(POINT{p.X, p.Y});
  Pump();
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Selected(), nullptr);
}

// A caption button the keyboard navigation selects looks hot, as one under the mouse does, and
// cools down when the selection leaves it.
TEST_F(BarKeyboardFormTest, ACaptionButtonSelectedForNavigationIsHot) {
  TqxBar* tools = Manager->GetBars()->Add();
  tools->SetCaption(u"Tools");
  tools->GetItemLinks()->Add(Manager->AddButton());
  TqxBarCaptionButton* pin = tools->GetCaptionButtons()->Add();
  TqxBarCaptionButton* other = tools->GetCaptionButtons()->Add();
  tools->SetFloatLeft(400);
  tools->SetFloatTop(500);
  tools->SetVisible(true);
  Pump();
  Keys({VK_F10});
  Keys({VK_CONTROL, VK_TAB});
  Keys({VK_CONTROL, VK_TAB});
  ASSERT_EQ(qxBarGetActiveBarControl(), tools->GetControl());
  // No key of this system steps from an item to a caption button; the controller's step is taken.
  Navigation->ChangeSelectedObject(false, pin->IAccessibilityHelper(), nullptr);
  EXPECT_EQ(pin->GetState(), 2);
  EXPECT_EQ(other->GetState(), 0);
  Navigation->ChangeSelectedObject(false, other->IAccessibilityHelper(), nullptr);
  EXPECT_EQ(pin->GetState(), 0);
  EXPECT_EQ(other->GetState(), 2);
  Keys({VK_ESCAPE});
  EXPECT_EQ(other->GetState(), 0);
}

// An edit item that says it cannot be selected is stepped over by the keys.
TEST_F(BarKeyboardFormTest, AWindowItemThatCannotBeSelectedIsPassedOver) {
  Edit->SetCanSelect(false);
  Keys({VK_F10});
  Keys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(Selected(), ControlOf(Combo));
  Keys({VK_LEFT});
  EXPECT_EQ(Selected(), ControlOf(Combo)) << "the edit is no stop";
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
  Edit->SetCanSelect(true);
  Keys({VK_F10});
  Keys({VK_CONTROL, VK_TAB});
  EXPECT_EQ(Selected(), ControlOf(Edit));
}

} // namespace

namespace {

// With a title's menu open, the arrows walk to the neighbouring title and open its menu at once,
// its first entry selected; the menu that was open closes.
TEST_F(BarKeyboardFormTest, TheArrowsInAnOpenMainMenuOpenTheNeighbouringTitlesMenu) {
  auto* status = static_cast<TqxBarButton*>(Manager->AddButton());
  status->SetCaption(u"&Status bar");
  View->GetItemLinks()->Add(status);
  Pump();
  TCustomqxBarControl* menu_bar = Menu->GetControl();
  ASSERT_NE(menu_bar, nullptr);
  const TPoint title = menu_bar->ClientToScreen(File->GetLink(0)->GetItemRect().CenterPoint());
  kx::win::InjectClick(POINT{title.X, title.Y});
  Pump();
  ASSERT_NE(File->GetItemLinks()->GetBarControl(), nullptr) << "the click opened the first menu";

  Keys({VK_RIGHT});
  EXPECT_EQ(File->GetItemLinks()->GetBarControl(), nullptr);
  TCustomqxBarControl* view_menu = View->GetItemLinks()->GetBarControl();
  ASSERT_NE(view_menu, nullptr) << "the next title's menu opened";
  EXPECT_EQ(menu_bar->GetSelectedControl(), ControlOf(View));
  EXPECT_EQ(view_menu->GetSelectedLink(), View->GetItemLinks()->First());

  Keys({VK_LEFT});
  EXPECT_EQ(View->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_NE(File->GetItemLinks()->GetBarControl(), nullptr) << "and back";
  Keys({VK_ESCAPE});
  Keys({VK_ESCAPE});
}

// Alt goes down, a message box comes up by itself and takes the mode (the form it disables is
// told to cancel its modes) and is closed; Alt's release then no longer means the main menu.
TEST_F(BarKeyboardFormTest, AMessageBoxBetweenAltsPressAndReleaseKeepsTheMenuClosed) {
  kx::win::InjectKey(VK_MENU, true);
  Pump();
  ASSERT_TRUE(qxBarAltPressed());
  detail::message_boxes_shown() = true;
  // The box is closed as soon as it waits; the loop then goes on without waiting for messages.
  Application->SetOnIdle([](TObject*, bool& ADone) {
    for (int i = 0; i < Screen->GetFormCount(); ++i)
      if (Screen->GetForm(i)->GetFormState().Contains(fsModal)) Screen->GetForm(i)->SetModalResult(mrOk);
    ADone = false;
  });
  MessageBoxW(Form->GetHandle(), u"The stream stopped.", u"Relay", MB_OK);
  Application->SetOnIdle(nullptr);
  detail::message_boxes_shown().reset();
  ASSERT_EQ(detail::message_box_log().back().Text, u"The stream stopped.");
  Pump();
  kx::win::InjectKey(VK_MENU, false);
  Pump();
  EXPECT_FALSE(Navigation->GetNavigationMode());
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);

  // Without the box, the same keys select the main menu.
  Keys({VK_MENU});
  EXPECT_TRUE(Navigation->GetNavigationMode());
  EXPECT_EQ(Selected(), ControlOf(File));
}

} // namespace
