// Key tips on a form with a real main menu, driven by keys alone through the manager's keyboard
// hook: Alt held alone shows them after the wait, letters narrow and execute them. A dock whose
// helper gives a key-tip window manager stands at the root of the tree, as a program that wants
// visible key tips would supply one.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BarTestKeyTips.h"
#include "BarTestSupport.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/win/clock.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

class BarKeyTipsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    TKeyTipRootHelper::Windows = &KeyTips;
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    auto* dock = NewObject<TKeyTipDock>(Form);
    dock->SetParent(Form);
    dock->SetBarManager(Manager);
    Menu = Manager->GetBars()->Add();
    Menu->SetCaption(u"Menu");
    Menu->SetIsMainMenu(true);
    File = AddSubItem(Menu->GetItemLinks(), u"&File");
    AddSubItem(Menu->GetItemLinks(), u"&Edit");
    auto* open = static_cast<TqxBarButton*>(Manager->AddButton());
    open->SetCaption(u"&Open");
    open->SetOnClick([this](TObject*) { ++Opened; });
    File->GetItemLinks()->Add(open);
    Menu->SetDockControl(dock);
    Menu->SetVisible(true);
    Form->Show();
    Pump();
    Navigation = qxBarNavigationControllerInstance();
  }
  void TearDown() override {
    Navigation->StopKeyboardHandling();
    TKeyTipRootHelper::Windows = nullptr;
    BarsTest::TearDown();
  }
  TqxBarSubItem* AddSubItem(TqxBarItemLinks* ALinks, const String& ACaption) {
    auto* item = static_cast<TqxBarSubItem*>(Manager->AddSubItem());
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  static void Key(UINT AKey, bool ADown) {
    kx::win::InjectKey(AKey, ADown);
    Pump();
  }

  TKeyTipWindows KeyTips;
  TqxBarManager* Manager = nullptr;
  TqxBar* Menu = nullptr;
  TqxBarSubItem* File = nullptr;
  int Opened = 0;
  TqxBarNavigationController* Navigation = nullptr;
};

TEST_F(BarKeyTipsTest, AltHeldAloneShowsTheMainMenusTipsAndLettersExecuteThem) {
  IqxBarAccessibilityHelper* root = nullptr;
  ASSERT_TRUE(qxBarRootAccessibleObject(Form->GetHandle(), root));
  EXPECT_EQ(qxBarHelperObject(root), qxBarHelperObject(Menu->GetControl()->IAccessibilityHelper()));

  Key(VK_MENU, true);
  EXPECT_TRUE(Navigation->IsKeyTipsWaiting());
  EXPECT_TRUE(KeyTips.Shown().empty()) << "nothing before the wait ends";
  kx::win::AdvanceClock(499);
  Pump();
  EXPECT_TRUE(KeyTips.Shown().empty());
  kx::win::AdvanceClock(1);
  Pump();
  EXPECT_FALSE(Navigation->IsKeyTipsWaiting());
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"}));
  Key(VK_MENU, false);
  EXPECT_TRUE(Navigation->GetKeyTipsHandlingMode()) << "releasing Alt keeps the tips";

  // F opens the File menu, whose tips take over; O clicks Open and ends the tips.
  Key('F', true);
  Key('F', false);
  ASSERT_NE(File->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(KeyTips.Shown(), std::vector<String>{u"O"});
  Key('O', true);
  Key('O', false);
  EXPECT_EQ(Opened, 1);
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_TRUE(KeyTips.Shown().empty());
}

TEST_F(BarKeyTipsTest, AltReleasedBeforeTheWaitEndsShowsTheTipsAtOnce) {
  Key(VK_MENU, true);
  kx::win::AdvanceClock(200);
  Pump();
  Key(VK_MENU, false);
  EXPECT_FALSE(Navigation->IsKeyTipsWaiting());
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"})) << "the release ends the wait showing them";
  Navigation->StopKeyboardHandling();
  EXPECT_TRUE(KeyTips.Shown().empty());
  IqxBarAccessibilityHelper* root = nullptr;
  EXPECT_FALSE(qxBarRootAccessibleObject(nullptr, root));
  Menu->SetIsMainMenu(false);
  EXPECT_FALSE(qxBarRootAccessibleObject(Form->GetHandle(), root)) << "no main menu, no root";
}

// A key tip's click whose handler frees the form, and with it the manager, stops there.
TEST_F(BarKeyTipsTest, AKeyTipClickWhoseHandlerFreesTheFormStopsThere) {
  TqxBarItem* open = File->GetItemLinks()->LinkAt(0)->GetItem();
  TForm* form = Form;
  open->SetOnClick([this, form](TObject*) {
    ++Opened;
    form->Free();
  });
  Key(VK_MENU, true);
  kx::win::AdvanceClock(500);
  Pump();
  Key(VK_MENU, false);
  Key('F', true);
  Key('F', false);
  ASSERT_EQ(KeyTips.Shown(), std::vector<String>{u"O"});
  Key('O', true);
  Key('O', false);
  EXPECT_EQ(Opened, 1);
  EXPECT_EQ(Screen->GetFormCount(), 0);
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_TRUE(KeyTips.Shown().empty());
}

// Whether Alt was held for the wait or released at once, a letter in the menu a tip opened
// executes its entry: a button is clicked and the menus close; an edit takes the focus.
TEST_F(BarKeyTipsTest, TheTipsOfAnOpenedMenuExecuteWhetherAltWasHeldOrReleasedAtOnce) {
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  edit->SetCaption(u"&Name");
  File->GetItemLinks()->Add(edit);
  for (const bool held : {true, false})
    for (const UINT letter : {'O', 'N'}) {
      SCOPED_TRACE(std::string(held ? "Alt held, " : "Alt released at once, ") + static_cast<char>(letter));
      Opened = 0;
      Key(VK_MENU, true);
      if (held) {
        kx::win::AdvanceClock(500);
        Pump();
      }
      Key(VK_MENU, false);
      Key('F', true);
      Key('F', false);
      ASSERT_EQ(KeyTips.Shown(), (std::vector<String>{u"N", u"O"}));
      Key(letter, true);
      Key(letter, false);
      EXPECT_TRUE(KeyTips.Shown().empty());
      TCustomqxBarControl* menu = File->GetItemLinks()->GetBarControl();
      if (letter == 'O') {
        EXPECT_EQ(Opened, 1);
        EXPECT_EQ(menu, nullptr);
        EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
      } else {
        ASSERT_NE(menu, nullptr) << "the edit's menu stays open";
        auto* control = static_cast<TqxBarEditControl*>(File->GetItemLinks()->LinkAt(1)->GetControl());
        EXPECT_TRUE(control->GetFocused());
        menu->HideAll(bcrCancel);
      }
      Navigation->StopKeyboardHandling();
      Navigation->ClearNavigationMode();
      Pump();
    }
}

// Esc goes back one level of tips, from an open menu's tips to the main menu's and from there to
// the dock's, whether or not the keys have selected anything yet.
TEST_F(BarKeyTipsTest, EscStepsBackOneLevelOfTipsAtATime) {
  Key(VK_MENU, true);
  Key(VK_MENU, false);
  ASSERT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"}));
  Key('F', true);
  Key('F', false);
  ASSERT_EQ(KeyTips.Shown(), std::vector<String>{u"O"});
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"})) << "back to the main menu's tips";
  Navigation->StopKeyboardHandling();
  Navigation->ClearNavigationMode();
  qxBarSetActiveBarControl(nullptr);
  Pump();

  // The main menu's tips shown while Alt is still held, nothing selected yet: Esc steps back to
  // the container above the main menu, the dock.
  Key(VK_MENU, true);
  kx::win::AdvanceClock(500);
  Pump();
  TqxBarAccessibilityHelper* menu = qxBarHelperObject(Menu->GetControl()->IAccessibilityHelper());
  ASSERT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()), menu);
  ASSERT_EQ(Navigation->GetSelectedObject(), nullptr);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  TqxBarAccessibilityHelper* dock = qxBarParentKeyTipContainer(menu);
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()), dock);
  Key(VK_MENU, false);
}

// A menu that scrolls while the mouse rests on its scroll button ends the key tips shown in it.
TEST_F(BarKeyTipsTest, AMenuScrollingUnderTheMouseEndsItsKeyTips) {
  for (int i = 0; i < 80; ++i) {
    TqxBarItem* button = Manager->AddButton();
    button->SetCaption(u"Entry");
    File->GetItemLinks()->Add(button);
  }
  Key(VK_MENU, true);
  Key(VK_MENU, false);
  Key('F', true);
  Key('F', false);
  auto* menu = dynamic_cast<TqxBarSubMenuControl*>(File->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->CanScrollDown());
  ASSERT_FALSE(KeyTips.Shown().empty());
  const TRect items = menu->GetItemsRect();
  const TPoint button = menu->ClientToScreen(TPoint((items.Left + items.Right) / 2, items.Bottom - 2));
  kx::win::InjectMouseMove(POINT{button.X, button.Y});
  Pump();
  ASSERT_TRUE(menu->IsScrolling());
  ASSERT_TRUE(Navigation->GetKeyTipsHandlingMode()) << "the move alone keeps them";
  kx::win::AdvanceClock(menu->GetScrollInterval());
  Pump();
  EXPECT_EQ(menu->GetTopIndex(), 1);
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_TRUE(KeyTips.Shown().empty());
}

} // namespace
