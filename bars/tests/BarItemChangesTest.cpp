// How an item's changes reach the bars that show it: a shortcut only the menus, the alignment
// every bar; a list item's strings decide whether its links show; which items merge by caption.

#include <gtest/gtest.h>

#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/Menus.h"

namespace {

class BarItemChangesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Form->SetBounds(100, 100, 600, 400);
    Manager = NewObject<TqxBarManager>(Form);
    Form->Show();
  }
  TqxBar* ShownBar(TqxBarItem* AItem) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    bar->GetItemLinks()->Add(Manager->AddButton())->GetItem()->SetCaption(u"Other");
    bar->GetItemLinks()->Add(AItem);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqxBarPopupMenu* OpenMenu(TqxBarItem* AItem) {
    auto* menu = NewObject<TqxBarPopupMenu>(Form);
    menu->GetItemLinks()->Add(AItem);
    menu->PopupEx(200, 150, 0, 0, false, nullptr, false);
    Pump();
    return menu;
  }

  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemChangesTest, AShortcutRemeasuresTheMenusAndLeavesTheToolbarsAlone) {
  TqxBarItem* item = Manager->AddButton();
  item->SetCaption(u"Save");
  TqxBar* bar = ShownBar(item);
  TqxBarPopupMenu* menu = OpenMenu(item);
  TCustomqxBarControl* window = menu->GetSubMenuControl();
  ASSERT_NE(window, nullptr);
  const int width = window->GetWidth();
  TqxBarItemControl* onToolbar = bar->GetItemLinks()->LinkAt(1)->GetControl();

  item->SetShortCut(TextToShortCut(u"Ctrl+Shift+F12"));
  EXPECT_GT(window->GetWidth(), width) << "the menu makes room for the shortcut";
  EXPECT_EQ(bar->GetItemLinks()->LinkAt(1)->GetControl(), onToolbar) << "the toolbar was not rebuilt";

  // The alignment concerns every bar: the toolbar builds the item's control again.
  item->SetAlign(iaRight);
  EXPECT_NE(bar->GetItemLinks()->LinkAt(1)->GetControl(), onToolbar);
}

TEST_F(BarItemChangesTest, AListItemShowsItsLinksOnlyWhileItHasStrings) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  TqxBar* bar = ShownBar(list);
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(1);
  EXPECT_EQ(link->GetVisibleIndex(), -1);
  list->GetItems()->Add(u"One");
  EXPECT_EQ(link->GetVisibleIndex(), 1);
  list->GetItems()->Clear();
  EXPECT_EQ(link->GetVisibleIndex(), -1);
}

TEST_F(BarItemChangesTest, OnlyItemsOfTheSameMergingKindMergeByCaption) {
  TqxBarItem* sub = Manager->AddItem(TqxBarSubItem::StaticClass());
  TqxBarItem* otherSub = Manager->AddItem(TqxBarSubItem::StaticClass());
  TqxBarItem* container = Manager->AddItem(TqxBarContainerItem::StaticClass());
  TqxBarItem* otherContainer = Manager->AddItem(TqxBarContainerItem::StaticClass());
  TqxBarItem* list = Manager->AddItem(TqxBarListItem::StaticClass());
  TqxBarItem* otherList = Manager->AddItem(TqxBarListItem::StaticClass());
  TqxBarItem* button = Manager->AddButton();
  TqxBarItem* otherButton = Manager->AddButton();
  struct Case {
    TqxBarItem* A;
    TqxBarItem* B;
    bool Mergeable;
  };
  const Case cases[] = {
      {sub, otherSub, true},        {container, otherContainer, true}, {list, otherList, false},
      {sub, container, false},      {container, sub, false},           {button, otherButton, false},
      {sub, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.A->IsMergeableWith(c.B), c.Mergeable)
        << StringToUTF8(c.A->ClassName()) << " with " << (c.B != nullptr ? StringToUTF8(c.B->ClassName()) : "nil");
}

TEST_F(BarItemChangesTest, ABarThatGoesIsNoLongerASubItemsDetachingBar) {
  Manager->GetBars()->Add();
  TqxBar* tools = Manager->GetBars()->Add();
  TqxBarSubItem* sub = Manager->AddSubItem();
  sub->SetDetachingBar(1);
  ASSERT_EQ(sub->GetDetachingBar(), tools);
  tools->Free();
  EXPECT_EQ(sub->GetDetachingBar(), nullptr);
  EXPECT_EQ(sub->GetDetachingBarIndex(), -1);
}

} // namespace
