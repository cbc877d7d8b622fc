#include <gtest/gtest.h>

#include "BarTestBars.h"
#include "BarTestSupport.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubItemControl.h"
#include "bars/qxBarSubMenuControl.h"
#include "platform/win/winuser.h"

namespace {

// A main-menu bar whose first title "File" holds "Open" and the sub-item "Recent" (with "One").
class BarSubItemControlTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 600, 400);
    Form->Show();
    Bar = NewTestLayoutBar(Form, Manager, {}, false, 30);
    Bar->MainMenu = true;
    File = AddSubItem(Bar->GetItemLinks(), u"File");
    Open = AddButton(File->GetItemLinks(), u"Open");
    Recent = AddSubItem(File->GetItemLinks(), u"Recent");
    AddButton(Recent->GetItemLinks(), u"One");
    Bar->UpdateBar(true);
    Pump();
  }
  void TearDown() override {
    Bar->Free();
    BarsTest::TearDown();
  }
  TqxBarSubItem* AddSubItem(TqxBarItemLinks* ALinks, const char16_t* ACaption) {
    auto* item = static_cast<TqxBarSubItem*>(Manager->AddItem(TqxBarSubItem::StaticClass()));
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  TqxBarButton* AddButton(TqxBarItemLinks* ALinks, const char16_t* ACaption) {
    auto* item = static_cast<TqxBarButton*>(Manager->AddItem(TqxBarButton::StaticClass()));
    item->SetCaption(ACaption);
    ALinks->Add(item);
    return item;
  }
  static TqxBarSubItemControl* ControlOf(TqxBarItem* AItem) {
    return static_cast<TqxBarSubItemControl*>(AItem->GetLink(0)->GetControl());
  }
  static TqxBarSubMenuControl* MenuOf(TCustomqxBarSubItem* AItem) {
    return static_cast<TqxBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }
  static TPoint WindowOrigin(TWinControl* AControl) {
    RECT r{};
    GetWindowRect(AControl->GetHandle(), &r);
    return TPoint(r.left, r.top);
  }
  // Opens "File" as a click does once the bar is in menu mode.
  TqxBarSubMenuControl* OpenFile() {
    Bar->SetIsDowned(true);
    ControlOf(File)->Trigger(true, 0);
    Pump();
    return MenuOf(File);
  }

  TqxBarManager* Manager = nullptr;
  TTestLayoutBar* Bar = nullptr;
  TqxBarSubItem* File = nullptr;
  TqxBarButton* Open = nullptr;
  TqxBarSubItem* Recent = nullptr;
};

// The main menu's title drops its menu below itself; an entry of a menu opens its menu to the
// right, one menu border higher so that the first entries level.
TEST_F(BarSubItemControlTest, AMenuDropsBelowATitleAndOpensBesideAMenuEntry) {
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  TqxBarSubItemControl* title = ControlOf(File);
  EXPECT_TRUE(title->IsDroppedDown());
  EXPECT_EQ(menu->ParentItemControl(), title);
  EXPECT_EQ(Bar->GetChildBar(), menu);
  EXPECT_EQ(WindowOrigin(menu), Bar->ClientToScreen(TPoint(0, 20)));

  TqxBarSubItemControl* entry = ControlOf(Recent);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->GetParent(), menu);
  entry->Trigger(true, 0);
  Pump();
  TqxBarSubMenuControl* child = MenuOf(Recent);
  ASSERT_NE(child, nullptr);
  const TRect r = entry->GetItemBounds();
  ASSERT_GT(menu->GetBorderSize(), 0);
  EXPECT_EQ(WindowOrigin(child), menu->ClientToScreen(TPoint(r.Right, r.Top - menu->GetBorderSize())));
  EXPECT_TRUE(entry->IsDroppedDown());
  EXPECT_TRUE(title->IsDroppedDown()) << "the parent menu stays open";
}

// The keyboard opens the menu with its first entry selected, ready for the arrows; the mouse
// opens it with nothing selected.
TEST_F(BarSubItemControlTest, TheKeyboardSelectsTheFirstEntryAndTheMouseNothing) {
  struct Case {
    const char* Name;
    WORD Key; // 0: a click
  };
  for (const Case c : {Case{"Enter", VK_RETURN}, Case{"Down", VK_DOWN}, Case{"click", 0}}) {
    SCOPED_TRACE(c.Name);
    TqxBarSubItemControl* title = ControlOf(File);
    if (c.Key != 0) {
      ASSERT_TRUE(title->HandlesKey(c.Key));
      WORD key = c.Key;
      title->KeyDown(key, TShiftState());
    } else {
      Bar->SetIsDowned(true);
      title->Trigger(true, 0);
    }
    Pump();
    TqxBarSubMenuControl* menu = MenuOf(File);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(Bar->GetIsDowned()) << "the bar is in menu mode";
    EXPECT_EQ(menu->GetSelectedLink(), c.Key != 0 ? Open->GetLink(0) : nullptr);
    title->Deactivate(true);
    Pump();
    EXPECT_EQ(MenuOf(File), nullptr) << "closing frees the menu";
    Bar->SetIsDowned(false);
  }
}

// Only an enabled internal sub-item opens, designing or not; other sub-items open disabled while
// the form is designed.
TEST_F(BarSubItemControlTest, ADisabledInternalSubItemNeverOpens) {
  struct Case {
    bool Internal;
    bool Designing;
    bool Opens;
  };
  File->SetEnabled(false);
  for (const Case c : {Case{true, true, false}, Case{true, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "internal " << c.Internal << ", designing " << c.Designing);
    File->SetIsInternal(c.Internal);
    Manager->SetDesigning(c.Designing, false);
    Bar->UpdateBar(true);
    TqxBarSubItemControl* title = ControlOf(File);
    EXPECT_EQ(title->AllowsActivation(), c.Opens);
    title->Activate(true, true);
    Pump();
    EXPECT_EQ(MenuOf(File) != nullptr, c.Opens);
    title->Deactivate(true);
    Pump();
    Manager->SetDesigning(false, false);
  }
}

// A press on the open title closes its menu under the standard style; the other styles keep it.
TEST_F(BarSubItemControlTest, ASecondPressClosesTheMenuUnderTheStandardStyleOnly) {
  for (const TqxBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    SCOPED_TRACE(static_cast<int>(style));
    Manager->SetStyle(style);
    Bar->UpdateBar(true);
    ASSERT_NE(OpenFile(), nullptr);
    int closeUps = 0;
    File->SetOnCloseUp([&](TObject*) { ++closeUps; });
    ControlOf(File)->Press(true, 0);
    Pump();
    EXPECT_EQ(MenuOf(File) == nullptr, style == bmsStandard);
    EXPECT_EQ(closeUps, style == bmsStandard ? 1 : 0);
    ControlOf(File)->Deactivate(true);
    File->SetOnCloseUp(nullptr);
    Pump();
  }
}

// Opening fires the item's OnPopup and its click; the menu holds the item's links.
TEST_F(BarSubItemControlTest, OpeningTellsTheItem) {
  std::vector<String> events;
  File->SetOnPopup([&](TObject*) { events.push_back(u"popup"); });
  File->SetOnClick([&](TObject*) { events.push_back(u"click"); });
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(events, (std::vector<String>{u"popup", u"click"}));
  EXPECT_EQ(menu->GetItemLinks(), File->GetItemLinks());
  ControlOf(File)->Deactivate(true);
}

// A container stands for its entries in menus: its own entry, shown there while customizing,
// reads as its caption in parentheses; a toolbar shows it plainly and opens its entries.
TEST_F(BarSubItemControlTest, AContainerInAMenuReadsInParentheses) {
  auto* list = static_cast<TqxBarListItem*>(Manager->AddItem(TqxBarListItem::StaticClass()));
  list->SetCaption(u"Windows");
  list->GetItems()->Add(u"First");
  list->GetItems()->Add(u"Second");
  Bar->GetItemLinks()->Add(list);
  File->GetItemLinks()->Add(list);
  Bar->UpdateBar(true);
  auto* onBar = static_cast<TqxBarContainerItemControl*>(list->GetLink(0)->GetControl());
  ASSERT_NE(onBar, nullptr);
  EXPECT_EQ(onBar->GetCaption(), u"Windows");

  Bar->SetIsDowned(true);
  onBar->Trigger(true, 0);
  Pump();
  auto* entries = dynamic_cast<TContainerItemSubMenuControl*>(list->GetItemLinks()->GetBarControl());
  ASSERT_NE(entries, nullptr);
  EXPECT_FALSE(entries->IsCustomizing());
  ASSERT_EQ(entries->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(entries->GetItemLinks()->LinkAt(1)->GetItem()->GetCaption(), u"&2 Second");
  EXPECT_EQ(list->GetItemLinks()->GetCount(), 0) << "the entries are the menu's own links";
  onBar->Deactivate(true);
  Pump();
  EXPECT_EQ(list->GetItemLinks()->GetBarControl(), nullptr);

  Manager->SetDesigning(true, false);
  TqxBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  auto* inMenu = static_cast<TqxBarContainerItemControl*>(list->GetLink(1)->GetControl());
  ASSERT_NE(inMenu, nullptr);
  ASSERT_EQ(inMenu->GetParent(), menu);
  EXPECT_EQ(inMenu->GetCaption(), u"(Windows)");
  ControlOf(File)->Deactivate(true);
  Manager->SetDesigning(false, false);
}

} // namespace
