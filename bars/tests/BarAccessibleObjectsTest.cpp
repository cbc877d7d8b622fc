// The helpers of real bar objects, driven by posted keys and mouse through the keyboard hook: the
// tree a dock and its toolbars build, moving through menus, entering window items, and key tips
// that open menus and click entries.

#include <gtest/gtest.h>

#include "BarTestKeyTips.h"
#include "BarTestSupport.h"
#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLabel.h"
#include "bars/qxBarNavigationController.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

TqxBarAccessibilityHelper* helper_of(TqxBarItem* AItem) {
  return qxBarHelperObject(AItem->GetLink(0)->GetControl()->IAccessibilityHelper());
}

// A main menu docked at the top with the titles "File" and "Edit". File holds Open, a label, a
// disabled entry and the sub-item Recent (with One and Two); Edit holds Cut.
class BarAccessibleObjectsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    Manager->SetUseF10ForMenu(true);
    Form->SetBounds(0, 0, 600, 400);
    Form->Show();
    MainMenu = Manager->GetBars()->Add();
    MainMenu->SetCaption(u"Menu");
    MainMenu->SetIsMainMenu(true);
    File = Add<TqxBarSubItem>(MainMenu->GetItemLinks(), u"&File");
    Edit = Add<TqxBarSubItem>(MainMenu->GetItemLinks(), u"&Edit");
    Open = Add<TqxBarButton>(File->GetItemLinks(), u"&Open");
    Add<TqxBarLabel>(File->GetItemLinks(), u"Documents");
    Disabled = Add<TqxBarButton>(File->GetItemLinks(), u"&Disabled");
    Disabled->SetEnabled(false);
    Recent = Add<TqxBarSubItem>(File->GetItemLinks(), u"&Recent");
    Add<TqxBarButton>(Recent->GetItemLinks(), u"One");
    Add<TqxBarButton>(Recent->GetItemLinks(), u"Two");
    Add<TqxBarButton>(Edit->GetItemLinks(), u"Cu&t");
    Open->SetOnClick([this](TObject*) { Clicked.push_back(u"Open"); });
    MainMenu->SetDockingStyle(dsTop);
    MainMenu->SetVisible(true);
    Pump();
    Bar = MainMenu->GetControl();
    Navigation = qxBarNavigationControllerInstance();
  }
  void TearDown() override {
    Keys({VK_ESCAPE, VK_ESCAPE, VK_ESCAPE});
    Navigation->StopKeyboardHandling();
    TKeyTipRootHelper::Windows = nullptr;
    BarsTest::TearDown();
  }
  template <class TItem> TItem* Add(TqxBarItemLinks* ALinks, const char16_t* ACaption) {
    auto* item = static_cast<TItem*>(Manager->AddItem(TItem::StaticClass()));
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  static TqxBarSubMenuControl* MenuOf(TCustomqxBarSubItem* AItem) {
    return static_cast<TqxBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }
  // F10, then Right to the title, then Down: the title's menu opens with its first entry selected.
  TqxBarSubMenuControl* OpenByKeys(TqxBarSubItem* ATitle) {
    Keys({VK_F10});
    for (int i = 0; i < ATitle->GetLink(0)->GetIndex(); ++i) Keys({VK_RIGHT});
    Keys({VK_DOWN});
    return MenuOf(ATitle);
  }
  static String SelectedCaption(TCustomqxBarControl* ABar) {
    TqxBarItemControl* control = ABar != nullptr ? ABar->GetSelectedControl() : nullptr;
    return control != nullptr ? control->GetItem()->GetCaption() : String(u"(none)");
  }
  // A toolbar of the given items, docked below the main menu or floating at (300, 300).
  template <class TItem>
  TqxBarControl* NewToolbar(std::initializer_list<const char16_t*> ACaptions, bool AFloating = false) {
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(60);
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(AFloating);
    for (const char16_t* caption : ACaptions) Add<TItem>(bar->GetItemLinks(), caption);
    if (AFloating) {
      bar->SetDockingStyle(dsNone);
      bar->SetFloatLeft(300);
      bar->SetFloatTop(300);
    } else {
      bar->SetDockingStyle(dsTop);
    }
    bar->SetVisible(true);
    Pump();
    return static_cast<TqxBarControl*>(bar->GetControl());
  }

  TqxBarManager* Manager = nullptr;
  TqxBar* MainMenu = nullptr;
  TCustomqxBarControl* Bar = nullptr;
  TqxBarSubItem* File = nullptr;
  TqxBarSubItem* Edit = nullptr;
  TqxBarButton* Open = nullptr;
  TqxBarButton* Disabled = nullptr;
  TqxBarSubItem* Recent = nullptr;
  std::vector<String> Clicked;
  TqxBarNavigationController* Navigation = nullptr;
  TKeyTipWindows KeyTips;
};

// --- menus ---------------------------------------------------------------------------------------

// The keys reach the menus through the keyboard hook.
TEST_F(BarAccessibleObjectsTest, UpAndDownWrapInAMenuSteppingOntoDisabledEntriesPastLabels) {
  TqxBarSubMenuControl* menu = OpenByKeys(File);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(SelectedCaption(menu), u"&Open");
  std::vector<String> seen;
  for (UINT key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
    Keys({key});
    seen.push_back(SelectedCaption(menu));
  }
  EXPECT_EQ(seen, (std::vector<String>{u"&Disabled", u"&Recent", u"&Open", u"&Recent"}));
}

TEST_F(BarAccessibleObjectsTest, LeftClosesASecondLevelMenuAndMovesAFirstLevelMenuToThePreviousTitle) {
  TqxBarSubMenuControl* menu = OpenByKeys(File);
  ASSERT_NE(menu, nullptr);
  Keys({VK_DOWN, VK_DOWN});
  ASSERT_EQ(SelectedCaption(menu), u"&Recent");
  Keys({VK_RIGHT});
  TqxBarSubMenuControl* second = MenuOf(Recent);
  ASSERT_NE(second, nullptr) << "Right opens the entry's menu";
  ASSERT_EQ(qxBarGetActiveBarControl(), second);
  Keys({VK_LEFT});
  EXPECT_EQ(MenuOf(Recent), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), menu);
  EXPECT_EQ(SelectedCaption(menu), u"&Recent") << "back on the entry that opened it";

  Keys({VK_ESCAPE, VK_ESCAPE});
  ASSERT_EQ(MenuOf(File), nullptr);
  ASSERT_NE(OpenByKeys(Edit), nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), MenuOf(Edit));
  Keys({VK_LEFT});
  EXPECT_EQ(SelectedCaption(Bar), u"&File");
  EXPECT_EQ(MenuOf(Edit), nullptr);
}

TEST_F(BarAccessibleObjectsTest, DownOnTheLastShownEntryExpandsTheMenuAndMovesIntoIt) {
  File->GetItemLinks()->LinkAt(3)->SetMostRecentlyUsed(false);
  TqxBarSubMenuControl* menu = OpenByKeys(File);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasMark());
  Keys({VK_DOWN});
  ASSERT_EQ(SelectedCaption(menu), u"&Disabled");
  Keys({VK_DOWN});
  menu = MenuOf(File);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->HasMark());
  EXPECT_EQ(SelectedCaption(menu), u"&Recent");
}

// Ctrl+Tab takes the keyboard from the main menu to the toolbar; Esc ends it there.
TEST_F(BarAccessibleObjectsTest, ABarThatLeavesTheKeyboardTakesTheSelectionAlong) {
  TqxBarControl* toolbar = NewToolbar<TqxBarButton>({u"A", u"B"});
  ASSERT_NE(toolbar, nullptr);
  Keys({VK_F10});
  KeyWith({ssCtrl}, VK_TAB);
  EXPECT_TRUE(Navigation->GetNavigationMode());
  EXPECT_EQ(SelectedCaption(toolbar), u"A");
  EXPECT_EQ(SelectedCaption(Bar), u"(none)") << "the main menu let the keyboard go";
  EXPECT_TRUE(Navigation->NeedsKey(VK_RIGHT, {}));
  Keys({VK_ESCAPE});
  EXPECT_EQ(Navigation->GetSelectedObject(), nullptr);
  EXPECT_EQ(SelectedCaption(toolbar), u"(none)");
  EXPECT_FALSE(Navigation->NeedsKey(VK_RIGHT, {})) << "the form's own controls keep the arrows";
}

// --- toolbars and window items -------------------------------------------------------------------

// With the toolbar holding the keyboard, an arrow only selects an edit; Tab and Shift+Tab move
// into the next or previous one.
TEST_F(BarAccessibleObjectsTest, TabFocusesAWindowItemAndArrowsOnlySelectIt) {
  TqxBarControl* tools = NewToolbar<TqxBarEdit>({u"W0", u"W1", u"W2"});
  auto control_at = [tools](int AIndex) {
    return dynamic_cast<TqxBarEditControl*>(tools->GetItemLinks()->LinkAt(AIndex)->GetControl());
  };
  auto selected_index = [tools] {
    TqxBarItemLink* link = tools->GetSelectedLink();
    return link != nullptr ? link->GetIndex() : -1;
  };
  auto focused_index = [&] {
    for (int i = 0; i < 3; ++i)
      if (control_at(i) != nullptr && control_at(i)->GetFocused() && GetFocus() == control_at(i)->Handle())
        return i;
    return -1;
  };
  ASSERT_NE(control_at(0), nullptr);
  const TRect part = control_at(0)->GetParts()[0];
  ClickAt(tools->ClientToScreen(part.CenterPoint()));
  ASSERT_EQ(focused_index(), 0);
  Keys({VK_ESCAPE});
  ASSERT_TRUE(tools->IsFocused());
  ASSERT_EQ(selected_index(), 0);
  ASSERT_EQ(focused_index(), -1);

  Keys({VK_RIGHT});
  EXPECT_EQ(selected_index(), 1);
  EXPECT_EQ(focused_index(), -1) << "an arrow only selects";
  Keys({VK_TAB});
  EXPECT_EQ(selected_index(), 2);
  EXPECT_EQ(focused_index(), 2);
  KeyWith({ssShift}, VK_TAB);
  EXPECT_EQ(selected_index(), 1);
  EXPECT_EQ(focused_index(), 1);
}

// Clicked into, a toolbar's edit holds the bar focus and the caret takes the arrows; once the edit
// is left, the arrows belong to the toolbar again.
TEST_F(BarAccessibleObjectsTest, AnEditHoldingTheFocusKeepsTheArrows) {
  Manager->GetBuiltInDockControl(dsTop)->SetHeight(60);
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetShowMark(false);
  Add<TqxBarButton>(bar->GetItemLinks(), u"A");
  auto* edit = Add<TqxBarEdit>(bar->GetItemLinks(), u"Find");
  edit->SetText(u"first");
  Add<TqxBarButton>(bar->GetItemLinks(), u"B");
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto* toolbar = static_cast<TqxBarControl*>(bar->GetControl());
  auto* control = dynamic_cast<TqxBarEditControl*>(edit->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  const TRect part = control->GetParts()[0];
  const TPoint at =
      toolbar->ClientToScreen(TPoint((part.Left + part.Right) / 2, (part.Top + part.Bottom) / 2));
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  ASSERT_TRUE(control->GetFocused());
  ASSERT_EQ(GetFocus(), control->Handle());
  ASSERT_EQ(toolbar->GetSelectedControl(), control);
  auto press = [](WORD AKey) {
    kx::win::InjectKey(AKey, true);
    Pump();
    kx::win::InjectKey(AKey, false);
    Pump();
  };
  auto caret = [control] {
    DWORD start = 0, end = 0;
    SendMessageW(control->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return std::pair<int, int>(static_cast<int>(start), static_cast<int>(end));
  };
  press(VK_END);
  press(VK_LEFT);
  press(VK_LEFT);
  EXPECT_EQ(caret(), std::make_pair(3, 3));
  press(VK_RIGHT);
  EXPECT_EQ(caret(), std::make_pair(4, 4));
  EXPECT_EQ(toolbar->GetSelectedControl(), control);
  EXPECT_TRUE(control->GetFocused());
  EXPECT_EQ(GetFocus(), control->Handle());
  EXPECT_FALSE(Navigation->NeedsKey(VK_LEFT, {}));

  press(VK_ESCAPE);
  EXPECT_FALSE(control->GetFocused());
  ASSERT_TRUE(toolbar->IsFocused());
  EXPECT_TRUE(Navigation->NeedsKey(VK_LEFT, {}));
  press(VK_RIGHT);
  ASSERT_NE(toolbar->GetSelectedControl(), nullptr);
  EXPECT_EQ(toolbar->GetSelectedControl()->GetItemLink()->GetItem()->GetCaption(), u"B");
}

TEST_F(BarAccessibleObjectsTest, AToolbarsChildrenEndWithItsCaptionButtonsInReverse) {
  TqxBarControl* toolbar = NewToolbar<TqxBarButton>({u"A", u"B"});
  ASSERT_NE(toolbar, nullptr);
  TqxBar* bar = toolbar->GetBar();
  TqxBarAccessibilityHelper* helper = qxBarHelperObject(toolbar->IAccessibilityHelper());
  ASSERT_EQ(helper->GetChildCount(), 2);
  TqxBarAccessibilityHelper* dock = helper->Parent();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->ChildAt(dock->ChildIndex(helper)), helper);

  TqxBarCaptionButton* first = bar->GetCaptionButtons()->Add();
  TqxBarCaptionButton* second = bar->GetCaptionButtons()->Add();
  ASSERT_EQ(helper->GetChildCount(), 3);
  TqxBarAccessibilityHelper* buttons = helper->ChildAt(2);
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons, qxBarHelperObject(bar->GetCaptionButtons()->IAccessibilityHelper()));
  EXPECT_EQ(helper->ChildIndex(buttons), 2);
  EXPECT_EQ(buttons->ChildAt(0), qxBarHelperObject(second->IAccessibilityHelper()));
  EXPECT_EQ(buttons->ChildAt(1), qxBarHelperObject(first->IAccessibilityHelper()));
  EXPECT_EQ(buttons->ChildIndex(qxBarHelperObject(first->IAccessibilityHelper())), 1);

  bar->GetCaptionButtons()->Clear();
  EXPECT_EQ(helper->GetChildCount(), 2);
}

// The keyboard reaches a floating toolbar's mark past its last control; Enter opens the mark's
// menu, whose close by a cancel gives the mark the selection back.
TEST_F(BarAccessibleObjectsTest, TheMarkIsSelectableWhileShownAndComesBackWhenItsMenuIsCancelled) {
  TqxBarControl* toolbar = NewToolbar<TqxBarButton>({u"A"}, true);
  TqxBar* bar = toolbar->GetBar();
  auto* mark = static_cast<TqxBarControlMarkAccessibilityHelper*>(
      qxBarHelperObject(toolbar->MarkIAccessibilityHelper()));
  ASSERT_TRUE(mark->GetVisible());
  TRect expected = toolbar->GetMarkRect();
  const TPoint origin = toolbar->ClientToScreen(TPoint(0, 0));
  expected.Offset(origin.X, origin.Y);
  EXPECT_EQ(mark->ScreenBounds(), expected);
  EXPECT_EQ(mark->Parent(), qxBarHelperObject(toolbar->IAccessibilityHelper()));

  Keys({VK_F10});
  KeyWith({ssCtrl}, VK_TAB);
  ASSERT_EQ(SelectedCaption(toolbar), u"A");
  // The mark is no child of the toolbar in the navigation tree: no key reaches it from the buttons.
  Navigation->ChangeSelectedObject(false, toolbar->MarkIAccessibilityHelper(), nullptr);
  ASSERT_TRUE(mark->HasNavigationFocus());
  EXPECT_TRUE(mark->AcceptsNavigationKey(VK_ESCAPE));
  EXPECT_FALSE(mark->AcceptsNavigationKey(VK_LEFT));
  // Enter presses the mark: its menu opens and takes the selection.
  Keys({VK_RETURN});
  TqxBarPopupControl* popup = toolbar->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(mark->HasNavigationFocus());
  // F10 closes the chain as a cancel: the mark is selected again.
  Keys({VK_F10});
  EXPECT_EQ(toolbar->GetQuickPopup(), nullptr);
  EXPECT_TRUE(mark->HasNavigationFocus());
  // Closed by Esc, the menu leaves the mark unselected. Its first entry opened the quick-access
  // menu, which took the keys: the first Esc closes that one.
  Keys({VK_RETURN});
  popup = toolbar->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->GetChildBar(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), popup->GetChildBar());
  Keys({VK_ESCAPE});
  ASSERT_EQ(toolbar->GetQuickPopup(), popup);
  EXPECT_EQ(popup->GetChildBar(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), static_cast<TCustomqxBarControl*>(popup));
  Keys({VK_ESCAPE});
  EXPECT_EQ(toolbar->GetQuickPopup(), nullptr);
  EXPECT_FALSE(mark->HasNavigationFocus());

  // A toolbar without its mark has an invisible one.
  Keys({VK_ESCAPE, VK_ESCAPE});
  bar->SetShowMark(false);
  Pump();
  toolbar = static_cast<TqxBarControl*>(bar->GetControl());
  mark = static_cast<TqxBarControlMarkAccessibilityHelper*>(qxBarHelperObject(toolbar->MarkIAccessibilityHelper()));
  EXPECT_FALSE(mark->GetVisible());
  EXPECT_TRUE(mark->ScreenBounds().IsEmpty());
}

// --- key tips ------------------------------------------------------------------------------------

TEST_F(BarAccessibleObjectsTest, ItemKeyTipsComeFromTheTipTheShortCutOrTheAccelerator) {
  TqxBarButton* tipped = Add<TqxBarButton>(MainMenu->GetItemLinks(), u"&Print");
  tipped->SetKeyTip(u"PRNT");
  TqxBarButton* shortcut = Add<TqxBarButton>(MainMenu->GetItemLinks(), u"&Save");
  shortcut->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  TqxBarButton* plain = Add<TqxBarButton>(MainMenu->GetItemLinks(), u"Plain");
  Pump();
  EXPECT_EQ(helper_of(File)->GetKeyTipText(), u"F");
  EXPECT_EQ(helper_of(tipped)->GetKeyTipText(), u"PRN");
  EXPECT_EQ(helper_of(shortcut)->GetKeyTipText(), u"S");
  EXPECT_EQ(helper_of(plain)->GetKeyTipText(), u"Y");
}

// The main menu in a dock of the program's that shows key tips: Alt released at once shows the
// titles' tips.
TEST_F(BarAccessibleObjectsTest, ATitlesKeyTipOpensItsMenuWhoseTipsTakeOverAndClickAnEntry) {
  TKeyTipRootHelper::Windows = &KeyTips;
  auto* dock = NewObject<TKeyTipDock>(Form);
  dock->SetParent(Form);
  dock->SetBarManager(Manager);
  MainMenu->SetDockControl(dock);
  Pump();
  Keys({VK_MENU});
  ASSERT_TRUE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"}));
  Keys({'F'});
  TqxBarSubMenuControl* menu = MenuOf(File);
  ASSERT_NE(menu, nullptr) << "the title's tip opens its menu";
  EXPECT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()),
            qxBarHelperObject(menu->IAccessibilityHelper()));
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"D", u"O", u"R"})) << "the menu's tips took over";
  // Escape closes the menu and goes back to the tips of the titles, those of the dock.
  Keys({VK_ESCAPE});
  EXPECT_EQ(MenuOf(File), nullptr);
  EXPECT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()),
            qxBarHelperObject(dock->IAccessibilityHelper()));
  EXPECT_EQ(KeyTips.Shown(), (std::vector<String>{u"E", u"F"}));
  Keys({'F'});
  ASSERT_NE(MenuOf(File), nullptr);
  Keys({'O'});
  EXPECT_EQ(Clicked, std::vector<String>{u"Open"});
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_EQ(MenuOf(File), nullptr);
  EXPECT_TRUE(KeyTips.Shown().empty());
}

// --- the mouse on the titles -----------------------------------------------------------------------

// A click opens a title's menu, a double click expands it to the links it kept back.
TEST_F(BarAccessibleObjectsTest, ADoubleClickOnATitleExpandsItsMenu) {
  File->GetItemLinks()->LinkAt(3)->SetMostRecentlyUsed(false);
  const TRect title = File->GetLink(0)->GetItemRect();
  const TPoint at = Bar->ClientToScreen(TPoint(title.Left + 5, title.Top + 5));
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  TqxBarSubMenuControl* menu = MenuOf(File);
  ASSERT_NE(menu, nullptr) << "the click opened the menu";
  ASSERT_TRUE(menu->HasMark()) << "Recent is kept back";
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  menu = MenuOf(File);
  ASSERT_NE(menu, nullptr) << "the double click keeps the menu open";
  EXPECT_FALSE(menu->HasMark());
  EXPECT_NE(Recent->GetLink(0)->GetControl(), nullptr) << "Recent is shown";
}

// The mouse leaving a title for the menu it opened leaves the title selected and the menu open.
TEST_F(BarAccessibleObjectsTest, TheMouseLeavingATitleForItsMenuKeepsTheMenuOpen) {
  const TRect title = File->GetLink(0)->GetItemRect();
  const TPoint at = Bar->ClientToScreen(TPoint(title.Left + 5, title.Top + 5));
  kx::win::InjectClick(POINT{at.X, at.Y});
  Pump();
  TqxBarSubMenuControl* menu = MenuOf(File);
  ASSERT_NE(menu, nullptr);
  const TRect entry = Open->GetLink(0)->GetItemRect();
  const TPoint inside = menu->ClientToScreen(TPoint(entry.Left + 10, entry.Top + entry.Height() / 2));
  kx::win::InjectMouseMove(POINT{at.X, at.Y + 1});
  Pump();
  kx::win::InjectMouseMove(POINT{inside.X, inside.Y});
  Pump();
  for (int i = 0; i < 5; ++i) {
    kx::win::AdvanceClock(20);
    Pump();
  }
  EXPECT_EQ(Bar->GetViewState(), bvsNormal) << "the mouse left the bar";
  EXPECT_EQ(SelectedCaption(Bar), u"&File");
  EXPECT_EQ(MenuOf(File), menu) << "the menu stayed open";
}

} // namespace
