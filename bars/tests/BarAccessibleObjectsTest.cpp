// The helpers of real bar objects, driven through the navigation controller as the keyboard
// hook drives it: the tree a dock and its toolbars build, moving through menus, entering window
// items, and key tips that open menus and click entries.

#include <gtest/gtest.h>

#include "BarTestBars.h"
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
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// A control standing for a window item: it counts the triggers that would focus its edit, and
// its window is whatever the test gives it.
class TWindowedControl : public TqxBarWinControl {
  KX_CLASS(TWindowedControl, TqxBarWinControl)
  using TqxBarWinControl::TqxBarWinControl;
  bool HasWindow() override { return true; }
  HWND GetWindowHandle() override { return Window; }
  HWND Handle() override { return Window; }
  void HideWindow(bool) override {}
  void Trigger(bool, WORD) override { ++Triggers; }
  static inline HWND Window = nullptr;
  static inline int Triggers = 0;
};

class TWindowedItem : public TTestBarItem {
  KX_CLASS(TWindowedItem, TTestBarItem)
  using TTestBarItem::TTestBarItem;
  TqxBarItemControlClass GetControlClass(bool) override { return TWindowedControl::StaticClass(); }
};
KX_CLASS_INFO(TWindowedControl) {}
KX_CLASS_INFO(TWindowedItem) {}

TqxBarAccessibilityHelper* helper_of(TqxBarItem* AItem) {
  return qxBarHelperObject(AItem->GetLink(0)->GetControl()->IAccessibilityHelper());
}

// A main-menu bar with the titles "File" and "Edit". File holds Open, a label, a disabled entry
// and the sub-item Recent (with One and Two); Edit holds Cut.
class BarAccessibleObjectsTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetMenuAnimations(maNone);
    Form->SetBounds(0, 0, 600, 400);
    Form->Show();
    Bar = NewTestLayoutBar(Form, Manager, {}, false, 30);
    Bar->MainMenu = true;
    File = Add<TqxBarSubItem>(Bar->GetItemLinks(), u"&File");
    Edit = Add<TqxBarSubItem>(Bar->GetItemLinks(), u"&Edit");
    Open = Add<TqxBarButton>(File->GetItemLinks(), u"&Open");
    Add<TqxBarLabel>(File->GetItemLinks(), u"Documents");
    Disabled = Add<TqxBarButton>(File->GetItemLinks(), u"&Disabled");
    Disabled->SetEnabled(false);
    Recent = Add<TqxBarSubItem>(File->GetItemLinks(), u"&Recent");
    Add<TqxBarButton>(Recent->GetItemLinks(), u"One");
    Add<TqxBarButton>(Recent->GetItemLinks(), u"Two");
    Add<TqxBarButton>(Edit->GetItemLinks(), u"Cu&t");
    Open->SetOnClick([this](TObject*) { Clicked.push_back(u"Open"); });
    Bar->UpdateBar(true);
    Pump();
    Navigation = qxBarNavigationControllerInstance();
  }
  void TearDown() override {
    Navigation->StopKeyboardHandling();
    qxBarSetActiveBarControl(nullptr);
    Bar->Free();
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
  // Opens a title's menu as a click does once the bar is in menu mode.
  TqxBarSubMenuControl* OpenTitle(TqxBarSubItem* ATitle) {
    Bar->SetIsDowned(true);
    ATitle->GetLink(0)->GetControl()->Trigger(true, 0);
    Pump();
    return MenuOf(ATitle);
  }
  static String SelectedCaption(TCustomqxBarControl* ABar) {
    TqxBarItemControl* control = ABar != nullptr ? ABar->GetSelectedControl() : nullptr;
    return control != nullptr ? control->GetItem()->GetCaption() : String(u"(none)");
  }
  // A toolbar of two links docked at the top.
  TqxBarControl* NewToolbar() {
    Manager->GetBuiltInDockControl(dsTop)->SetHeight(60);
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    Add<TPressItem>(bar->GetItemLinks(), u"A");
    Add<TPressItem>(bar->GetItemLinks(), u"B");
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return static_cast<TqxBarControl*>(bar->GetControl());
  }
  void Key(WORD AKey, TShiftState AShift = {}) {
    Navigation->HandleKey(AKey, AShift);
    Pump();
  }

  TqxBarManager* Manager = nullptr;
  TTestLayoutBar* Bar = nullptr;
  TqxBarSubItem* File = nullptr;
  TqxBarSubItem* Edit = nullptr;
  TqxBarButton* Open = nullptr;
  TqxBarButton* Disabled = nullptr;
  TqxBarSubItem* Recent = nullptr;
  std::vector<String> Clicked;
  TqxBarNavigationController* Navigation = nullptr;
};

// --- menus ---------------------------------------------------------------------------------------

TEST_F(BarAccessibleObjectsTest, UpAndDownWrapInAMenuSteppingOntoDisabledEntriesPastLabels) {
  TqxBarSubMenuControl* menu = OpenTitle(File);
  ASSERT_NE(menu, nullptr);
  menu->SetKeySelectedControl(Open->GetLink(0)->GetControl());
  std::vector<String> seen;
  for (int i = 0; i < 3; ++i) {
    Key(VK_DOWN);
    seen.push_back(SelectedCaption(menu));
  }
  Key(VK_UP);
  seen.push_back(SelectedCaption(menu));
  EXPECT_EQ(seen, (std::vector<String>{u"&Disabled", u"&Recent", u"&Open", u"&Recent"}));
}

TEST_F(BarAccessibleObjectsTest, LeftClosesASecondLevelMenuAndMovesAFirstLevelMenuToThePreviousTitle) {
  TqxBarSubMenuControl* menu = OpenTitle(File);
  ASSERT_NE(menu, nullptr);
  menu->SetKeySelectedControl(Recent->GetLink(0)->GetControl());
  Key(VK_RIGHT);
  TqxBarSubMenuControl* second = MenuOf(Recent);
  ASSERT_NE(second, nullptr) << "Right opens the entry's menu";
  ASSERT_EQ(qxBarGetActiveBarControl(), second);
  Key(VK_LEFT);
  EXPECT_EQ(MenuOf(Recent), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), menu);
  EXPECT_EQ(SelectedCaption(menu), u"&Recent") << "back on the entry that opened it";

  Bar->HideAll(bcrCancel);
  Pump();
  // The keyboard's road into the second title's menu.
  Bar->BarGetFocus(Edit->GetLink(0)->GetControl());
  Bar->HandleKeyBySelected(VK_DOWN);
  Pump();
  ASSERT_NE(MenuOf(Edit), nullptr);
  ASSERT_EQ(qxBarGetActiveBarControl(), MenuOf(Edit));
  Key(VK_LEFT);
  EXPECT_EQ(SelectedCaption(Bar), u"&File");
  EXPECT_EQ(MenuOf(Edit), nullptr);
}

TEST_F(BarAccessibleObjectsTest, DownOnTheLastShownEntryExpandsTheMenuAndMovesIntoIt) {
  File->GetItemLinks()->LinkAt(3)->SetMostRecentlyUsed(false);
  TqxBarSubMenuControl* menu = OpenTitle(File);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasMark());
  menu->SetKeySelectedControl(Disabled->GetLink(0)->GetControl());
  Key(VK_DOWN);
  menu = MenuOf(File);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->HasMark());
  EXPECT_EQ(SelectedCaption(menu), u"&Recent");
}

TEST_F(BarAccessibleObjectsTest, InjectedArrowsReachTheMenusThroughTheKeyboardHook) {
  TqxBarSubMenuControl* menu = OpenTitle(File);
  ASSERT_NE(menu, nullptr);
  menu->SetKeySelectedControl(Open->GetLink(0)->GetControl());
  std::vector<String> seen;
  for (WORD key : {VK_DOWN, VK_DOWN, VK_UP}) {
    kx::win::InjectKey(key, true);
    kx::win::InjectKey(key, false);
    Pump();
    seen.push_back(SelectedCaption(menu));
  }
  EXPECT_EQ(seen, (std::vector<String>{u"&Disabled", u"&Recent", u"&Disabled"}));
}

TEST_F(BarAccessibleObjectsTest, ABarThatLeavesTheKeyboardTakesTheSelectionAlong) {
  TqxBarControl* toolbar = NewToolbar();
  ASSERT_NE(toolbar, nullptr);
  Navigation->SelectDefaultObject(toolbar->IAccessibilityHelper());
  EXPECT_TRUE(Navigation->GetNavigationMode());
  EXPECT_EQ(SelectedCaption(toolbar), u"A");
  EXPECT_TRUE(Navigation->NeedsKey(VK_RIGHT, {}));
  toolbar->BarLostFocus();
  EXPECT_EQ(Navigation->GetSelectedObject(), nullptr);
  EXPECT_FALSE(Navigation->NeedsKey(VK_RIGHT, {})) << "the form's own controls keep the arrows";
}

// --- toolbars and window items -------------------------------------------------------------------

TEST_F(BarAccessibleObjectsTest, TabFocusesAWindowItemAndArrowsOnlySelectIt) {
  TTestLayoutBar* tools = NewTestLayoutBar(Form, Manager, {}, false, 80);
  for (int i = 0; i < 3; ++i) Add<TWindowedItem>(tools->GetItemLinks(), u"W");
  tools->UpdateBar(true);
  Pump();
  TWindowedControl::Triggers = 0;
  tools->BarGetFocus(tools->GetItemLinks()->LinkAt(0)->GetControl());
  auto selected_index = [tools] {
    TqxBarItemLink* link = tools->GetSelectedLink();
    return link != nullptr ? link->GetIndex() : -1;
  };
  Key(VK_RIGHT);
  EXPECT_EQ(selected_index(), 1);
  EXPECT_EQ(TWindowedControl::Triggers, 0);
  Key(VK_TAB);
  EXPECT_EQ(selected_index(), 2);
  EXPECT_EQ(TWindowedControl::Triggers, 1);
  Key(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(selected_index(), 1);
  EXPECT_EQ(TWindowedControl::Triggers, 2);
  tools->BarLostFocus();
  tools->Free();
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
  TqxBarControl* toolbar = NewToolbar();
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

TEST_F(BarAccessibleObjectsTest, TheMarkIsSelectableWhileShownAndComesBackWhenItsMenuIsCancelled) {
  TqxBar* bar = Manager->GetBars()->Add();
  Add<TPressItem>(bar->GetItemLinks(), u"A");
  bar->SetDockingStyle(dsNone);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  Pump();
  auto* toolbar = static_cast<TqxBarControl*>(bar->GetControl());
  auto* mark = static_cast<TqxBarControlMarkAccessibilityHelper*>(
      qxBarHelperObject(toolbar->MarkIAccessibilityHelper()));
  ASSERT_TRUE(mark->GetVisible());
  TRect expected = toolbar->GetMarkRect();
  const TPoint origin = toolbar->ClientToScreen(TPoint(0, 0));
  expected.Offset(origin.X, origin.Y);
  EXPECT_EQ(mark->ScreenBounds(), expected);
  EXPECT_EQ(mark->Parent(), qxBarHelperObject(toolbar->IAccessibilityHelper()));

  // Enter presses the mark (its menu would open) and lets the selection go.
  Navigation->SelectDefaultObject(toolbar->IAccessibilityHelper());
  Navigation->ChangeSelectedObject(false, toolbar->MarkIAccessibilityHelper(), nullptr);
  WORD key = VK_RETURN;
  EXPECT_TRUE(mark->AcceptsNavigationKey(VK_ESCAPE));
  EXPECT_FALSE(mark->AcceptsNavigationKey(VK_LEFT));
  EXPECT_TRUE(mark->ProcessNavigationKey(key));
  EXPECT_FALSE(mark->HasNavigationFocus());

  // Its menu closed by a cancel, the mark is selected again; any other close leaves it.
  mark->CloseUpHandler(bcrEnter);
  EXPECT_FALSE(mark->HasNavigationFocus());
  mark->CloseUpHandler(bcrCancel);
  EXPECT_TRUE(mark->HasNavigationFocus());

  // A toolbar without its mark has an invisible one.
  Navigation->StopKeyboardHandling();
  bar->SetShowMark(false);
  Pump();
  toolbar = static_cast<TqxBarControl*>(bar->GetControl());
  mark = static_cast<TqxBarControlMarkAccessibilityHelper*>(qxBarHelperObject(toolbar->MarkIAccessibilityHelper()));
  EXPECT_FALSE(mark->GetVisible());
  EXPECT_TRUE(mark->ScreenBounds().IsEmpty());
}

// --- key tips ------------------------------------------------------------------------------------

TEST_F(BarAccessibleObjectsTest, ItemKeyTipsComeFromTheTipTheShortCutOrTheAccelerator) {
  TqxBarButton* tipped = Add<TqxBarButton>(Bar->GetItemLinks(), u"&Print");
  tipped->SetKeyTip(u"PRNT");
  TqxBarButton* shortcut = Add<TqxBarButton>(Bar->GetItemLinks(), u"&Save");
  shortcut->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  TqxBarButton* plain = Add<TqxBarButton>(Bar->GetItemLinks(), u"Plain");
  Bar->UpdateBar(true);
  Pump();
  EXPECT_EQ(helper_of(File)->GetKeyTipText(), u"F");
  EXPECT_EQ(helper_of(tipped)->GetKeyTipText(), u"PRN");
  EXPECT_EQ(helper_of(shortcut)->GetKeyTipText(), u"S");
  EXPECT_EQ(helper_of(plain)->GetKeyTipText(), u"Y");
}

TEST_F(BarAccessibleObjectsTest, ATitlesKeyTipOpensItsMenuWhoseTipsTakeOverAndClickAnEntry) {
  Navigation->SetKeyTipsShowingState(Bar->IAccessibilityHelper(), String());
  Key('F');
  TqxBarSubMenuControl* menu = MenuOf(File);
  ASSERT_NE(menu, nullptr) << "the title's tip opens its menu";
  EXPECT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()),
            qxBarHelperObject(menu->IAccessibilityHelper()));
  // Escape closes the menu and goes back to the tips of the titles.
  Key(VK_ESCAPE);
  EXPECT_EQ(MenuOf(File), nullptr);
  EXPECT_EQ(qxBarHelperObject(Navigation->GetKeyTipsShowingState().ActiveContainer.Get()),
            qxBarHelperObject(Bar->IAccessibilityHelper()));
  Key('F');
  ASSERT_NE(MenuOf(File), nullptr);
  Key('O');
  EXPECT_EQ(Clicked, std::vector<String>{u"Open"});
  EXPECT_FALSE(Navigation->GetKeyTipsHandlingMode());
  EXPECT_EQ(MenuOf(File), nullptr);
}

// --- the mouse on the titles -----------------------------------------------------------------------

// A click opens a title's menu, a double click expands it to the links it kept back.
TEST_F(BarAccessibleObjectsTest, ADoubleClickOnATitleExpandsItsMenu) {
  File->GetItemLinks()->LinkAt(3)->SetMostRecentlyUsed(false);
  const TRect title = File->GetLink(0)->GetItemRect();
  const TPoint at = Bar->ClientToScreen(TPoint(title.Left + 5, title.Top + 5));
  Bar->SetIsDowned(true); // the menu bar in menu mode: a press on a title opens its menu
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
  Bar->HideAll(bcrCancel);
  Pump();
}

// The mouse leaving a title for the menu it opened leaves the title selected and the menu open.
TEST_F(BarAccessibleObjectsTest, TheMouseLeavingATitleForItsMenuKeepsTheMenuOpen) {
  const TRect title = File->GetLink(0)->GetItemRect();
  const TPoint at = Bar->ClientToScreen(TPoint(title.Left + 5, title.Top + 5));
  Bar->SetIsDowned(true); // the menu bar in menu mode: a press on a title opens its menu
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
  Bar->HideAll(bcrCancel);
  Pump();
}

} // namespace
