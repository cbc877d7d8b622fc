// Items that hold menus: sub-items and their links, list items and their entries as internal
// items of the design controller.

#include <gtest/gtest.h>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"
#include "platform/rtl/IntText.h"

namespace {

// Puts a bar manager and a links owner on the base fixture's form, then lets each test fill item
// links and look at what came of it. Menu plays the part of a menu that shows the items, while
// Manager makes them through NewItem and keeps the list whose count the tests compare. Both need
// Form, so the base SetUp has to run first. Refusals are observed through RefusalOf, which really
// adds the item when nothing objects, so each call also builds the state for the checks after it.
class BarItemMenusTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Menu = NewObject<TTestLinksOwner>(Form, Manager);
  }
  template <class T> T* NewItem() { return static_cast<T*>(Manager->AddItem(T::StaticClass())); }
  // An empty result means that Add accepted the item, which is then in the links. Only
  // EqxException is turned into text; another exception type leaves the helper and fails the test.
  static String RefusalOf(TqxBarItemLinks* ALinks, TqxBarItem* AItem) {
    try {
      ALinks->Add(AItem);
    } catch (const EqxException& e) {
      return e.Message();
    }
    return String();
  }
  TqxBarManager* Manager = nullptr;
  TTestLinksOwner* Menu = nullptr;
};

TEST_F(BarItemMenusTest, ASubItemHoldsMenuItemsButNoneThatLeadBackToIt) {
  auto* outer = NewItem<TqxBarSubItem>();
  auto* inner = NewItem<TqxBarSubItem>();
  EXPECT_EQ(outer->GetDefaultCaption(), u"New SubItem");
  EXPECT_EQ(outer->OwnedItemLinks(), outer->GetItemLinks());
  EXPECT_EQ(RefusalOf(outer->GetItemLinks(), inner), u"");
  EXPECT_EQ(RefusalOf(outer->GetItemLinks(), NewItem<TqxBarSeparator>()), u"");
  // The inner item already hangs below the outer one, so this link would close the circle outer,
  // inner, outer. The next line tries the shortest circle, an item within itself.
  EXPECT_EQ(RefusalOf(inner->GetItemLinks(), outer), u"You cannot create recursive menus");
  EXPECT_EQ(RefusalOf(outer->GetItemLinks(), outer), u"You cannot create recursive menus");
  // The two accepted items count; the refused additions left no link behind.
  EXPECT_EQ(outer->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(inner->GetItemLinks()->GetCount(), 0);
  outer->SetBarSize(-5);
  EXPECT_EQ(outer->GetBarSize(), 0);

  int clicks = 0;
  auto* button = NewItem<TqxBarButton>();
  button->SetShortCut(ShortCut(VK_F9, {}));
  button->SetOnClick([&](TObject*) { ++clicks; });
  // The button now sits two levels below the outer item, so finding its shortcut takes a descent
  // through the inner one.
  inner->GetItemLinks()->Add(button);
  EXPECT_TRUE(outer->IsShortCut(ShortCut(VK_F9, {}))) << "shortcuts reach the items of nested menus";
  // IsShortCut is more than a query: a match also clicks the item it found.
  EXPECT_EQ(clicks, 1);
}

TEST_F(BarItemMenusTest, AListItemExpandsIntoNumberedEntriesThatAreInternalItems) {
  auto* list = NewItem<TqxBarListItem>();
  for (const char16_t* entry : {u"Camera", u"-", u"Screen"}) list->GetItems()->Add(entry);
  list->SetShowCheck(true);
  // The index counts the strings, the dash included, so 2 is "Screen", although only two entries
  // will be made.
  list->SetItemIndex(2);
  int dataCalls = 0;
  list->SetOnGetData([&](TObject*) { ++dataCalls; });
  TObject* clicked = nullptr;
  list->SetOnClick([&](TObject* ASender) { clicked = ASender; });
  // Taken before the expansion, so that entries joining the manager's list would show as a
  // difference.
  const int itemCount = Manager->GetItemCount();

  TqxBarItemLink* container = Menu->Links->Add(list);
  // Set before the expansion, because the links of the entries take over the data of the
  // container's link.
  container->SetData(7);
  list->PopulateEntries(Menu->Links.get(), container);
  EXPECT_EQ(dataCalls, 1);
  // The container's own link stays at index 0 and the two entries follow it; the dash gives no
  // link, only a group break.
  ASSERT_EQ(Menu->Links->GetCount(), 3);
  TqxBarItemLink* first = Menu->Links->LinkAt(1);
  TqxBarItemLink* second = Menu->Links->LinkAt(2);
  EXPECT_EQ(first->GetItem()->GetCaption(), u"&1 Camera");
  EXPECT_EQ(second->GetItem()->GetCaption(), u"&2 Screen");
  EXPECT_EQ(first->GetItem()->GetHint(), u"");
  EXPECT_TRUE(first->GetBeginGroup());
  EXPECT_TRUE(second->GetBeginGroup()) << "it follows a group break";
  EXPECT_EQ(first->GetOriginalItemLink(), container);
  EXPECT_EQ(second->GetData(), 7);
  EXPECT_EQ(first->GetItem()->GetOwner(), Form);
  EXPECT_EQ(Manager->GetItemCount(), itemCount) << "entries are not the manager's items";
  EXPECT_EQ(list->GetItemList()->GetCount(), 2);
  auto* checked = static_cast<TqxBarButton*>(second->GetItem());
  EXPECT_TRUE(checked->GetDown());
  EXPECT_FALSE(static_cast<TqxBarButton*>(first->GetItem())->GetDown());

  // Clicking an entry stores its position in the list item and fires the list item's handler, with
  // the list item and not the entry as sender.
  first->GetItem()->Click();
  EXPECT_EQ(list->GetItemIndex(), 0);
  EXPECT_EQ(clicked, list);

  // A second expansion reuses the entries; once marked, it makes them again only when unused.
  list->MarkEntriesForClearing();
  TqxBarItem* reused = first->GetItem();
  TTestLinksOwner other(Form, Manager);
  TqxBarItemLink* otherContainer = other.Links->Add(list);
  list->PopulateEntries(other.Links.get(), otherContainer);
  EXPECT_EQ(other.Links->LinkAt(1)->GetItem(), reused);

  // Ten entries end with the letter A.
  list->GetItems()->Clear();
  for (int i = 0; i < 10; ++i) list->GetItems()->Add(u"e" + IntToStr(i));
  // Both owners must let go of the old entries before the mark can lead to new ones built from the
  // changed strings.
  Menu->Links->Clear();
  other.Links->Clear();
  list->MarkEntriesForClearing();
  TqxBarItemLink* again = Menu->Links->Add(list);
  list->PopulateEntries(Menu->Links.get(), again);
  // One container link and ten entries. Digits serve the first nine, so "e9", the tenth entry at
  // index 10, gets the letter.
  ASSERT_EQ(Menu->Links->GetCount(), 11);
  EXPECT_EQ(Menu->Links->LinkAt(10)->GetItem()->GetCaption(), u"&A e9");
  EXPECT_FALSE(Menu->Links->LinkAt(2)->GetBeginGroup());
}

TEST_F(BarItemMenusTest, TheDesignControllerKeepsInternalItemsOutOfTheManagersList) {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  Menu->Links->Add(NewItem<TqxBarButton>());
  const int itemCount = Manager->GetItemCount();
  int clicks = 0;
  TqxBarItemLink* link =
      controller->AddInternalItem(Menu->Links.get(), TqxBarButton::StaticClass(), u"Toolbar",
                                  TNotifyEvent([&](TObject*) { ++clicks; }), 42, true);
  TqxBarItem* item = link->GetItem();
  EXPECT_EQ(item->GetCaption(), u"Toolbar");
  EXPECT_EQ(item->GetTag(), 42);
  EXPECT_TRUE(link->GetBeginGroup());
  EXPECT_EQ(item->GetOwner(), Manager);
  EXPECT_EQ(Manager->GetItemCount(), itemCount);
  // This expects the controller to have held no internal items before the test, as it is fetched
  // here and not made anew.
  EXPECT_EQ(controller->GetInternalItemCount(), 1);
  item->Click();
  EXPECT_EQ(clicks, 1);
  controller->ClearInternalItems();
  EXPECT_EQ(controller->GetInternalItemCount(), 0);
  // Two links were there, the ordinary button's and the internal item's; the ordinary one remains.
  EXPECT_EQ(Menu->Links->GetCount(), 1) << "the item took its link along";
}

} // namespace
