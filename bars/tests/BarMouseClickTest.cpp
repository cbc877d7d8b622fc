// The mouse road of a click, as a user takes it: a press and a release posted at an item's place on
// a docked toolbar or in an open menu, on an active form.

#include <gtest/gtest.h>

#include <vector>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarButtonControl.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarItemOptions.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/win/input.h"
#include "platform/win/winuser.h"

namespace {

// A toolbar window whose bar lets go of the keyboard before a press on its open split button
// takes it again.
class TCaptureMouseBarControl : public TqxBarControl {
  KX_CLASS(TCaptureMouseBarControl, TqxBarControl)
  using TqxBarControl::TqxBarControl;
  TqxBarBehaviorOptions BehaviorOptions() override {
    TqxBarBehaviorOptions options = TqxBarControl::BehaviorOptions();
    options.Include(bboSubMenuCaptureMouse);
    return options;
  }
};

// A menu window that takes the presses on it when the bars' mouse hook offers them, if told to.
class TPressTakingMenuControl : public TqxBarSubMenuControl {
  KX_CLASS(TPressTakingMenuControl, TqxBarSubMenuControl)
  using TqxBarSubMenuControl::TqxBarSubMenuControl;
  bool HookMessage(HWND AWnd, UINT AMessage, const TPoint&) override {
    Offered.push_back(AMessage);
    OfferedWindow = AWnd;
    return Take;
  }
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_LBUTTONDOWN) ++Presses;
    TqxBarSubMenuControl::WndProc(AMessage);
  }
  static inline bool Take = false;
  static inline std::vector<UINT> Offered;
  static inline HWND OfferedWindow = nullptr;
  static inline int Presses = 0;
};

class TPressTakingPopupMenu : public TqxBarPopupMenu {
  KX_CLASS(TPressTakingPopupMenu, TqxBarPopupMenu)
  using TqxBarPopupMenu::TqxBarPopupMenu;
  TCustomqxBarControlClass GetSubMenuControlClass() override { return TPressTakingMenuControl::StaticClass(); }
};

class BarMouseClickTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
    Pump();
  }
  // A docked, shown toolbar of buttons with the captions given.
  TqxBar* NewToolbar(std::initializer_list<const char16_t*> ACaptions) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    for (const char16_t* caption : ACaptions) bar->GetItemLinks()->Add(NewButton(caption));
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqxBarButton* NewButton(const char16_t* ACaption) {
    auto* button = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    button->SetCaption(ACaption);
    button->SetOnClick([this, button](TObject*) { Clicks.push_back(button->GetCaption()); });
    return button;
  }
  // The screen point of a link's item rectangle at (AFractionX, 1/2) of its width and height.
  static POINT PointOn(TqxBarItemLink* ALink, double AFractionX = 0.5) {
    const TRect r = ALink->GetItemRect();
    const TPoint p = ALink->GetBarControl()->ClientToScreen(
        TPoint(r.Left + static_cast<int>((r.Right - r.Left) * AFractionX), (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  }
  static void Press(POINT APoint) {
    kx::win::InjectMouseMove(APoint);
    kx::win::InjectMouseButton(VK_LBUTTON, true);
    Pump();
  }
  static void Release() {
    kx::win::InjectMouseButton(VK_LBUTTON, false);
    Pump();
  }
  static void Click(POINT APoint) {
    Press(APoint);
    Release();
  }
  static bool IsShown(TCustomqxBarControl* ABar) {
    return ABar != nullptr && ABar->HandleAllocated() && IsWindowVisible(ABar->GetHandle());
  }

  TqxBarManager* Manager = nullptr;
  std::vector<String> Clicks;
};

// A press makes the toolbar the bar in use with the button selected; the release over it clicks
// it once and ends the bar's use.
TEST_F(BarMouseClickTest, AClickOnADockedToolbarsButtonClicksItOnce) {
  TqxBar* bar = NewToolbar({u"Open", u"Save"});
  TqxBarItemLink* save = bar->GetItemLinks()->LinkAt(1);
  Press(PointOn(save));
  EXPECT_EQ(qxBarGetActiveBarControl(), bar->GetControl());
  EXPECT_EQ(bar->GetControl()->GetSelectedLink(), save);
  EXPECT_TRUE(Clicks.empty()) << "not before the release";
  Release();
  EXPECT_EQ(Clicks, std::vector<String>{u"Save"});
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_FALSE(bar->GetControl()->GetIsDowned());
  Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, (std::vector<String>{u"Save", u"Open"}));
}

// The manager hears of every click before the item's own handler runs: on a toolbar and in a menu.
TEST_F(BarMouseClickTest, TheManagerHearsOfEachClickedItemFirst) {
  Manager->SetOnClickItem([this](TqxBarManager* ASender, TqxBarItem* AItem) {
    EXPECT_EQ(ASender, Manager);
    Clicks.push_back(u"manager: " + AItem->GetCaption());
  });
  TqxBar* bar = NewToolbar({u"Open"});
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(NewButton(u"Entry"));
  Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
  menu->Popup(300, 200);
  Pump();
  Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, (std::vector<String>{u"manager: Open", u"Open", u"manager: Entry", u"Entry"}));
}

// The arrow of a split button opens its menu; a press on its body while the menu is open closes
// the menu, at once where the bar lets go of the keyboard first, and the release clicks it.
TEST_F(BarMouseClickTest, APressOnTheBodyOfAnOpenSplitButtonClosesItsMenuAndTheReleaseClicksIt) {
  for (bool capture : {false, true}) {
    SCOPED_TRACE(capture ? "the bar lets go first" : "plain toolbar");
    Clicks.clear();
    TqxBar* bar = NewToolbar({});
    TqxBarButton* split = NewButton(u"Split");
    split->SetButtonStyle(bsDropDown);
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    menu->GetItemLinks()->Add(NewButton(u"Entry"));
    split->SetDropDownMenu(menu);
    bar->GetItemLinks()->Add(split);
    if (capture) {
      // The bar shows through a window of its own class.
      bar->SetVisible(false);
      auto* window = NewObject<TCaptureMouseBarControl>(Manager);
      bar->GetItemLinks()->SetBarControl(window);
      window->SetItemLinks(bar->GetItemLinks());
      window->SetBar(bar);
      window->ShowForBar();
    }
    Pump();
    TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
    Click(PointOn(link, 0.95));
    ASSERT_TRUE(IsShown(menu->GetItemLinks()->GetBarControl())) << "the arrow opened the menu";
    EXPECT_TRUE(Clicks.empty());
    Press(PointOn(link, 0.2));
    EXPECT_EQ(IsShown(menu->GetItemLinks()->GetBarControl()), !capture);
    EXPECT_EQ(link->GetBarControl()->GetSelectedLink(), link);
    EXPECT_EQ(qxBarGetActiveBarControl() == link->GetBarControl(), capture) << "else the open menu";
    Release();
    EXPECT_FALSE(IsShown(menu->GetItemLinks()->GetBarControl()));
    EXPECT_EQ(Clicks, std::vector<String>{u"Split"});
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    if (capture) {
      TCustomqxBarControl* window = bar->GetControl();
      bar->GetItemLinks()->SetBarControl(nullptr);
      window->Free();
    }
    bar->Free();
  }
}

// A press on another control of a toolbar in menu mode chooses it again: the open menu closes, and
// a control with a window of its own (an edit) ends the menu mode, so that hovering the sub-item
// again leaves its menu closed.
TEST_F(BarMouseClickTest, APressOnAnEditOfAToolbarInMenuModeEndsTheMenuMode) {
  TqxBar* bar = NewToolbar({});
  auto* file = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  file->SetCaption(u"File");
  file->GetItemLinks()->Add(NewButton(u"Open"));
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  bar->GetItemLinks()->Add(file);
  bar->GetItemLinks()->Add(edit);
  Pump();
  TCustomqxBarControl* window = bar->GetControl();
  TqxBarItemLink* fileLink = bar->GetItemLinks()->LinkAt(0);
  Click(PointOn(fileLink));
  ASSERT_TRUE(IsShown(file->GetItemLinks()->GetBarControl())) << "the press opened the menu";
  EXPECT_TRUE(window->GetIsDowned());
  Press(PointOn(bar->GetItemLinks()->LinkAt(1), 0.9));
  EXPECT_FALSE(IsShown(file->GetItemLinks()->GetBarControl()));
  EXPECT_EQ(window->GetSelectedLink(), bar->GetItemLinks()->LinkAt(1));
  EXPECT_FALSE(window->GetIsDowned());
  Release();
  kx::win::InjectMouseMove(PointOn(fileLink));
  Pump();
  EXPECT_FALSE(IsShown(file->GetItemLinks()->GetBarControl()));
}

// An entry that keeps its menu open is clicked on the release and leaves the menu as it was; an
// ordinary entry closes it.
TEST_F(BarMouseClickTest, AnEntryThatKeepsItsMenuOpenIsClickedWithoutClosingIt) {
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  TqxBarButton* keep = NewButton(u"Keep");
  keep->SetCloseSubMenuOnClick(false);
  menu->GetItemLinks()->Add(keep);
  menu->GetItemLinks()->Add(NewButton(u"Close"));
  menu->Popup(300, 200);
  Pump();
  TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl();
  ASSERT_TRUE(IsShown(window));
  Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, std::vector<String>{u"Keep"});
  ASSERT_EQ(menu->GetItemLinks()->GetBarControl(), window) << "the same menu, still open";
  EXPECT_TRUE(IsShown(window));
  EXPECT_EQ(qxBarGetActiveBarControl(), window);
  Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, (std::vector<String>{u"Keep", u"Keep"}));
  Click(PointOn(menu->GetItemLinks()->LinkAt(1)));
  EXPECT_EQ(Clicks, (std::vector<String>{u"Keep", u"Keep", u"Close"}));
  EXPECT_EQ(menu->GetItemLinks()->GetBarControl(), nullptr);
}

// A list item's entries are made again when its strings changed since its menu last showed them.
TEST_F(BarMouseClickTest, AListItemsMenuShowsItsChangedStringsWhenItOpensAgain) {
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  list->GetItems()->SetText(u"One\nTwo");
  menu->GetItemLinks()->Add(list);
  auto shown = [menu] {
    std::vector<String> captions;
    TqxBarItemLinks* links = menu->GetItemLinks();
    for (int i = 0; i < links->GetVisibleItemCount(); ++i) captions.push_back(links->VisibleItemAt(i)->GetCaption());
    return captions;
  };
  menu->Popup(300, 200);
  Pump();
  EXPECT_EQ(shown(), (std::vector<String>{u"&1 One", u"&2 Two"}));
  kx::win::InjectKey(VK_ESCAPE, true);
  kx::win::InjectKey(VK_ESCAPE, false);
  Pump();
  ASSERT_EQ(menu->GetItemLinks()->GetBarControl(), nullptr) << "closed";
  list->GetItems()->SetText(u"Three");
  menu->Popup(300, 200);
  Pump();
  EXPECT_EQ(shown(), std::vector<String>{u"&1 Three"});
  Click(PointOn(menu->GetItemLinks()->VisibleItemAt(0)));
  EXPECT_EQ(list->GetItemIndex(), 0);
}

// A list item's menu on a toolbar shows its entries while it is open; the list item takes them back
// as the menu closes, before the clicked entry does its work, and when Escape closes it.
TEST_F(BarMouseClickTest, AListItemsMenuOnAToolbarGivesItsEntriesBackAsItCloses) {
  TqxBar* bar = NewToolbar({});
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  list->SetCaption(u"Windows");
  list->GetItems()->SetText(u"One\nTwo");
  bar->GetItemLinks()->Add(list);
  Pump();
  auto entryLinks = [list] {
    int count = 0;
    for (int i = 0; i < list->GetItemList()->GetCount(); ++i)
      count += static_cast<TqxBarItem*>(list->GetItemList()->GetItem(i))->GetLinkCount();
    return count;
  };
  int linksOnClick = -1;
  list->SetOnClick([&](TObject*) {
    Clicks.push_back(list->GetItems()->Get(list->GetItemIndex()));
    linksOnClick = entryLinks();
  });
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "an entry clicked" : "Escape");
    Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
    auto* menu = dynamic_cast<TContainerItemSubMenuControl*>(list->GetItemLinks()->GetBarControl());
    ASSERT_TRUE(IsShown(menu));
    ASSERT_EQ(menu->GetItemLinks()->GetCount(), 2);
    EXPECT_EQ(entryLinks(), 2);
    if (byClick) {
      Click(PointOn(menu->GetItemLinks()->LinkAt(1)));
      EXPECT_EQ(Clicks, std::vector<String>{u"Two"});
      EXPECT_EQ(linksOnClick, 0) << "taken back before the click";
    } else {
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      Pump();
      EXPECT_EQ(entryLinks(), 0);
    }
    EXPECT_EQ(list->GetItemLinks()->GetBarControl(), nullptr);
    if (qxBarGetActiveBarControl() != nullptr) {
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      Pump();
    }
  }
}

// The manager's OnItemLinkChange may free the manager while a list item's entries are copied into
// its menu as it opens, or while a menu holding the list item gives them back as it closes: the
// opening or closing stops there, and nothing of the bars is left holding the mouse.
TEST_F(BarMouseClickTest, AManagerFreedByItsLinkChangeWhileAListsEntriesComeOrGoStopsThere) {
  // Each case has a manager of its own.
  Manager->Free();
  Manager = nullptr;
  for (const bool opening : {true, false}) {
    SCOPED_TRACE(opening ? "the list's own menu opening" : "the menu holding the list closing");
    auto* manager = NewObject<TqxBarManager>(Form);
    TqxBar* bar = manager->GetBars()->Add();
    bar->SetShowMark(false);
    auto* list = static_cast<TqxBarListItem*>(manager->AddItem(TqxBarListItem::StaticClass()));
    list->SetCaption(u"Windows");
    list->GetItems()->SetText(u"One\nTwo");
    TqxBarItemLinks* holder = bar->GetItemLinks();
    if (!opening) {
      auto* edit = static_cast<TqxBarSubItem*>(manager->AddItem(TqxBarSubItem::StaticClass()));
      edit->SetCaption(u"Edit");
      bar->GetItemLinks()->Add(edit);
      holder = edit->GetItemLinks();
    }
    holder->Add(list);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    const POINT title = PointOn(bar->GetItemLinks()->LinkAt(0));
    detail::component_watch alive(manager);
    int changes = 0;
    const auto freeOnChange = [&] {
      manager->SetOnItemLinkChange([&](TqxBarManager* AManager, TqxBarItemLink*) {
        ++changes;
        AManager->Free();
      });
    };
    if (opening) {
      freeOnChange();
      Click(title);
    } else {
      Click(title);
      ASSERT_TRUE(IsShown(dynamic_cast<TCustomqxBarControl*>(holder->GetBarControl())));
      freeOnChange();
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      Pump();
    }
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(alive.alive());
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Pump();
  }
}

// A program that pops a menu up or starts customizing while the user holds a toolbar's menu open
// closes that menu first; its OnCloseUp may free the pop-up menu, or the manager: the call stops
// there, with no menu left open and the mouse free.
TEST_F(BarMouseClickTest, AnOpenMenusCloseUpThatFreesWhatTheProgramCalledStopsTheCall) {
  for (const bool customizing : {false, true}) {
    SCOPED_TRACE(customizing ? "customizing started, the manager freed" : "a pop-up menu shown, and freed");
    TqxBar* bar = NewToolbar({});
    auto* file = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    file->SetCaption(u"File");
    bar->GetItemLinks()->Add(file);
    file->GetItemLinks()->Add(NewButton(u"New"));
    auto* popup = NewObject<TqxBarPopupMenu>(Form);
    popup->SetBarManager(Manager);
    popup->GetItemLinks()->Add(NewButton(u"Cut"));
    Pump();
    Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
    ASSERT_TRUE(IsShown(file->GetItemLinks()->GetBarControl()));
    detail::component_watch manager(Manager), menu(popup);
    int closeUps = 0;
    file->SetOnCloseUp([&](TObject*) {
      ++closeUps;
      if (customizing)
        Manager->Free();
      else
        popup->Free();
    });
    if (customizing)
      Manager->Customizing(true);
    else
      popup->Popup(300, 200);
    EXPECT_EQ(closeUps, 1);
    EXPECT_EQ(manager.alive(), !customizing);
    EXPECT_FALSE(menu.alive()) << "the manager takes its pop-up menus along";
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    if (customizing)
      Manager = nullptr;
    else
      file->SetOnCloseUp(TNotifyEvent());
    Pump();
  }
}

// In a menu that shows descriptions, a description widens its entry by its widest line: a shorter
// second line leaves the menu as wide as the first line alone makes it.
TEST_F(BarMouseClickTest, AMenuIsAsWideAsTheWidestLineOfADescription) {
  TqxBar* bar = NewToolbar({});
  auto* file = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  file->SetCaption(u"File");
  file->GetItemLinks()->GetItemOptions()->SetSize(misLarge);
  file->GetItemLinks()->GetItemOptions()->SetShowDescriptions(true);
  TqxBarButton* open = NewButton(u"Open");
  file->GetItemLinks()->Add(open);
  bar->GetItemLinks()->Add(file);
  Pump();
  auto widthWith = [&](const char16_t* ADescription) {
    open->SetDescription(ADescription);
    Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
    TCustomqxBarControl* menu = file->GetItemLinks()->GetBarControl();
    const int width = IsShown(menu) ? menu->GetWidth() : -1;
    for (int i = 0; i < 3 && qxBarGetActiveBarControl() != nullptr; ++i) {
      kx::win::InjectKey(VK_ESCAPE, true);
      kx::win::InjectKey(VK_ESCAPE, false);
      Pump();
    }
    return width;
  };
  const int oneLine = widthWith(u"Opens a file that was stored before");
  EXPECT_GT(oneLine, widthWith(u"Opens")) << "the description is wider than the caption";
  EXPECT_EQ(widthWith(u"Opens a file that was stored before\nfrom a disk"), oneLine);
}

// A menu closed while its window handles a mouse message (here by the panel the mouse left, from its
// OnMouseLeave) is gone at once for everyone else, but the object lives until its window has
// finished with the message: the sanitizer build sees no use of a freed menu.
TEST_F(BarMouseClickTest, AMenuClosedWhileItsWindowHandlesTheMouseLivesUntilTheMessageIsDone) {
  auto* panel = NewObject<TPanel>(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 300, 200);
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  menu->GetItemLinks()->Add(NewButton(u"Entry"));
  int leaves = 0;
  panel->SetOnMouseLeave([&](TObject*) {
    ++leaves;
    if (TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl()) window->HideAll(bcrCancel);
  });
  const TPoint corner = panel->ClientToScreen(TPoint(150, 100));
  kx::win::InjectMouseMove(POINT{corner.X - 50, corner.Y - 50});
  Pump();
  menu->Popup(corner.X, corner.Y);
  Pump();
  TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl();
  ASSERT_TRUE(IsShown(window));
  const HWND handle = window->GetHandle();
  kx::win::InjectMouseMove(PointOn(menu->GetItemLinks()->LinkAt(0)));
  Pump();
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(menu->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_TRUE(Clicks.empty());
  // The menu opens again as a new one.
  menu->Popup(corner.X, corner.Y);
  Pump();
  ASSERT_TRUE(IsShown(menu->GetItemLinks()->GetBarControl()));
  Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, std::vector<String>{u"Entry"});
}

// An entry that keeps its menu open may free the menu from its click: the menu's window goes at
// once, its object once the window has finished with the release (the sanitizer build sees no
// use of a freed menu), and no bar is left in use.
TEST_F(BarMouseClickTest, AMenuFreedByTheClickOfAnEntryThatKeepsItOpenGoesWhenTheReleaseIsDone) {
  auto* menu = NewObject<TqxBarPopupMenu>(Form);
  TqxBarButton* entry = NewButton(u"Free");
  entry->SetCloseSubMenuOnClick(false);
  entry->SetOnClick([&](TObject*) {
    Clicks.push_back(u"Free");
    menu->Free();
  });
  menu->GetItemLinks()->Add(entry);
  menu->Popup(300, 200);
  Pump();
  TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl();
  ASSERT_TRUE(IsShown(window));
  const HWND handle = window->GetHandle();
  Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
  EXPECT_EQ(Clicks, std::vector<String>{u"Free"});
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_FALSE(qxBarIsLiveBarControl(window));
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
}

// A press on the open menu is offered to the menu first; one it takes reaches no window. A press
// outside closes the menu without being offered.
TEST_F(BarMouseClickTest, APressOnTheOpenMenuIsOfferedToItFirst) {
  for (bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken" : "left");
    TPressTakingMenuControl::Take = take;
    TPressTakingMenuControl::Offered.clear();
    TPressTakingMenuControl::Presses = 0;
    Clicks.clear();
    auto* menu = NewObject<TPressTakingPopupMenu>(Form);
    menu->GetItemLinks()->Add(NewButton(u"Entry"));
    menu->Popup(300, 200);
    Pump();
    TCustomqxBarControl* window = menu->GetItemLinks()->GetBarControl();
    ASSERT_TRUE(IsShown(window));
    Press(PointOn(menu->GetItemLinks()->LinkAt(0)));
    EXPECT_EQ(TPressTakingMenuControl::Offered, std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_EQ(TPressTakingMenuControl::OfferedWindow, window->GetHandle());
    EXPECT_EQ(TPressTakingMenuControl::Presses, take ? 0 : 1);
    Release();
    if (!take) {
      EXPECT_EQ(Clicks, std::vector<String>{u"Entry"});
    }
    if (TCustomqxBarControl* open = menu->GetItemLinks()->GetBarControl(); IsShown(open)) open->HideAll(bcrCancel);
    Pump();

    TPressTakingMenuControl::Offered.clear();
    menu->Popup(300, 200);
    Pump();
    ASSERT_TRUE(IsShown(menu->GetItemLinks()->GetBarControl()));
    Click(POINT{130, 450});
    EXPECT_TRUE(TPressTakingMenuControl::Offered.empty());
    EXPECT_FALSE(IsShown(menu->GetItemLinks()->GetBarControl()));
    menu->Free();
  }
  TPressTakingMenuControl::Take = false;
}

// Escape closes a toolbar's menu opened by a click; the toolbar stays in use but leaves its menu
// mode, so the mouse passing over the next title opens nothing.
TEST_F(BarMouseClickTest, EscapeInAToolbarsMenuEndsTheToolbarsMenuMode) {
  TqxBar* bar = NewToolbar({});
  TqxBarSubItem* menus[2] = {};
  for (TqxBarSubItem*& sub : menus) {
    sub = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    sub->SetCaption(sub == menus[0] ? u"File" : u"Edit");
    sub->GetItemLinks()->Add(NewButton(u"Entry"));
    bar->GetItemLinks()->Add(sub);
  }
  Pump();
  Click(PointOn(bar->GetItemLinks()->LinkAt(0)));
  ASSERT_TRUE(IsShown(menus[0]->GetItemLinks()->GetBarControl()));
  ASSERT_TRUE(bar->GetControl()->GetIsDowned());
  kx::win::InjectKey(VK_ESCAPE, true);
  kx::win::InjectKey(VK_ESCAPE, false);
  Pump();
  EXPECT_EQ(menus[0]->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(qxBarGetActiveBarControl(), bar->GetControl()) << "the toolbar stays in use";
  EXPECT_FALSE(bar->GetControl()->GetIsDowned());
  kx::win::InjectMouseMove(PointOn(bar->GetItemLinks()->LinkAt(1)));
  Pump();
  EXPECT_EQ(menus[1]->GetItemLinks()->GetBarControl(), nullptr) << "no menu drops on the hover";
  EXPECT_TRUE(Clicks.empty());
}

// A press into an edit of a toolbar puts the toolbar in use with the edit focused, and the mouse
// passing on selects nothing else meanwhile; a release over a disabled button then ends the
// toolbar's use and the edit's focus.
TEST_F(BarMouseClickTest, AReleaseOverADisabledButtonThatIsNotSelectedEndsTheToolbarsUse) {
  TqxBar* bar = NewToolbar({});
  bar->GetItemLinks()->Add(Manager->AddItem(TqxBarEdit::StaticClass()));
  bar->GetItemLinks()->Add(NewButton(u"Open"))->GetItem()->SetEnabled(false);
  Pump();
  TCustomqxBarControl* window = bar->GetControl();
  TqxBarItemLink* editLink = bar->GetItemLinks()->LinkAt(0);
  Press(PointOn(editLink));
  ASSERT_TRUE(editLink->GetControl()->IsActive()) << "the edit has the focus";
  ASSERT_EQ(qxBarGetActiveBarControl(), window);
  kx::win::InjectMouseMove(PointOn(bar->GetItemLinks()->LinkAt(1)));
  Pump();
  ASSERT_EQ(window->GetSelectedLink(), editLink) << "the focused edit keeps the selection";
  Release();
  EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  EXPECT_FALSE(window->GetIsActive());
  EXPECT_NE(window->GetSelectedLink(), editLink);
  EXPECT_FALSE(editLink->GetControl()->IsActive());
  EXPECT_TRUE(Clicks.empty());
}

// A control of the form that counts the presses it gets.
class TPressSink : public TCustomControl {
public:
  explicit TPressSink(TComponent* AOwner) : TCustomControl(AOwner) {}
  int Presses = 0;

protected:
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_LBUTTONDOWN) ++Presses;
    TCustomControl::WndProc(AMessage);
  }
};

// The File menu of the main menu closes, by the choice of an entry or by Alt, and its OnCloseUp
// runs a message loop of its own, as a modal box does, while the main menu is still closing: a
// click made then reaches the form, and the program answers afterwards.
TEST_F(BarMouseClickTest, AClickWhileAClosingMenuRunsItsOwnLoopReachesTheForm) {
  auto* sink = new TPressSink(Form);
  sink->SetBounds(50, 200, 200, 100);
  sink->SetParent(Form);
  TqxBar* menu = Manager->GetBars()->Add();
  menu->SetIsMainMenu(true);
  menu->SetDockingStyle(dsTop);
  auto* file = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
  file->SetCaption(u"File");
  file->GetItemLinks()->Add(NewButton(u"Open"));
  menu->GetItemLinks()->Add(file);
  menu->SetVisible(true);
  Pump();
  const TPoint at = sink->ClientToScreen(TPoint(20, 20));
  const POINT on_sink{at.X, at.Y};
  int inner_presses = -1;
  const TNotifyEvent inner_loop([&](TObject*) {
    Click(on_sink);
    inner_presses = sink->Presses;
  });
  for (bool by_alt : {false, true}) {
    SCOPED_TRACE(by_alt ? "closed by Alt" : "closed by a chosen entry");
    sink->Presses = 0;
    inner_presses = -1;
    Clicks.clear();
    file->SetOnCloseUp(inner_loop);
    Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
    ASSERT_TRUE(IsShown(file->GetItemLinks()->GetBarControl()));
    if (by_alt) {
      kx::win::InjectKey(VK_MENU, true);
      kx::win::InjectKey(VK_MENU, false);
      Pump();
    } else {
      Click(PointOn(file->GetItemLinks()->LinkAt(0)));
    }
    EXPECT_EQ(inner_presses, 1) << "the click in the inner loop reached the form";
    EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
    EXPECT_EQ(Clicks, by_alt ? std::vector<String>{} : std::vector<String>{u"Open"});
    // The program answers: the menu opens again on a click, and a click beside it closes it.
    file->SetOnCloseUp(nullptr);
    if (TCustomqxBarControl* active = qxBarGetActiveBarControl()) active->HideAll(bcrCancel);
    Pump();
    Click(PointOn(menu->GetItemLinks()->LinkAt(0)));
    EXPECT_TRUE(IsShown(file->GetItemLinks()->GetBarControl()));
    Click(on_sink);
    EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    // Alt alone selects the main menu, as ever: the key that closed the menu is up.
    kx::win::InjectKey(VK_MENU, true);
    kx::win::InjectKey(VK_MENU, false);
    Pump();
    EXPECT_EQ(qxBarGetActiveBarControl(), menu->GetControl());
    kx::win::InjectKey(VK_ESCAPE, true);
    kx::win::InjectKey(VK_ESCAPE, false);
    Pump();
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
  }
}

// A button's action is updated as the press makes its toolbar the bar in use, and again as the click
// runs it. An update that hides another action of the bar (its buttons made anew, the pressed one
// with them) ends the press there; one that frees the action's list, and the action with it, as the
// click runs it ends the click: nothing runs, and the button is left without an action.
TEST_F(BarMouseClickTest, AnActionsUpdateThatHidesOrFreesActionsEndsThePressOrTheClick) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "another action hidden by its update at the press" : "the list freed as the click runs");
    auto* list = NewObject<TActionList>(Form);
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    std::vector<String> executed;
    TqxBarButton* buttons[2];
    TAction* actions[2];
    for (int i = 0; i < 2; ++i) {
      actions[i] = NewObject<TAction>(Form);
      actions[i]->SetActionList(list);
      actions[i]->SetCaption(i == 0 ? u"New" : u"Open");
      actions[i]->SetOnExecute(
          [&executed, caption = actions[i]->GetCaption()](TObject*) { executed.push_back(caption); });
      buttons[i] = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
      buttons[i]->SetAction(actions[i]);
      bar->GetItemLinks()->Add(buttons[i]);
    }
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    const POINT open = PointOn(bar->GetItemLinks()->LinkAt(1));
    detail::component_watch listAlive(list);
    if (hide)
      actions[0]->SetOnUpdate([action = actions[0]](TObject*) { action->SetVisible(false); });
    else
      list->SetOnUpdate([list](TBasicAction* AAction, bool&) {
        if (AAction->GetActionComponent() != nullptr) list->Free();
      });
    Click(open);
    if (hide) {
      EXPECT_EQ(buttons[0]->GetVisible(), ivNever);
      EXPECT_EQ(bar->GetItemLinks()->LinkAt(0)->GetControl(), nullptr);
      EXPECT_NE(bar->GetItemLinks()->LinkAt(1)->GetControl(), nullptr);
    } else {
      EXPECT_FALSE(listAlive.alive());
      EXPECT_TRUE(executed.empty());
      EXPECT_EQ(buttons[1]->GetAction(), nullptr);
    }
    EXPECT_EQ(qxBarGetActiveBarControl(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    if (hide) {
      // The toolbar still takes the clicks that follow.
      EXPECT_TRUE(executed.empty());
      actions[0]->SetOnUpdate(TNotifyEvent());
      Click(PointOn(bar->GetItemLinks()->LinkAt(1)));
      EXPECT_EQ(executed, std::vector<String>{u"Open"});
    }
    bar->Free();
    if (listAlive.alive()) list->Free();
    Pump();
  }
}

} // namespace

KX_CLASS_INFO(TCaptureMouseBarControl) {}
KX_CLASS_INFO(TPressTakingMenuControl) {}
KX_CLASS_INFO(TPressTakingPopupMenu) {}
