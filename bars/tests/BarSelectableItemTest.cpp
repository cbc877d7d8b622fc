/*
 * Checks how items, links and bars are selected, deleted and customized, at run time and at design
 * time. A selection request travels from the link to its item and through the manager to the
 * designer plugged into it; the test designer records what arrives, and the tests compare that
 * record with the answers the objects give. Without a designer the manager gives neutral answers,
 * so a test that needs one plugs it in first. Design mode is switched on only around the steps
 * that need it. The customizing test works through a design controller it does not create, which
 * must forget a link once that is freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "BarTestClasses.h"
#include "BarTestDesigner.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSelectableItem.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"

namespace {

class BarSelectableItemTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    // The designer is unplugged before the base class tears down, so that nothing done there
    // reports to it.
    Manager->SetDesignHelper(nullptr);
    BarsTest::TearDown();
  }
  TqxBarItem* AddItem(TqxBarItemClass AClass) {
    TqxBarItem* item = Manager->AddItem(AClass);
    item->SetCaption(u"Item");
    return item;
  }
  // A toolbar of buttons with the given captions, docked at the top of the form.
  TqxBar* NewToolbar(std::initializer_list<const char16_t*> ACaptions) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetShowMark(false);
    for (const char16_t* caption : ACaptions) {
      TqxBarItem* item = AddItem(TqxBarButton::StaticClass());
      item->SetCaption(caption);
      bar->GetItemLinks()->Add(item);
    }
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    // Docking and showing take effect through messages; pumping them here gives the links their
    // place on the form before a test aims the mouse at them.
    Pump();
    return bar;
  }

  TqxBarManager* Manager = nullptr;
  TTestDesigner Designer;
};

TEST_F(BarSelectableItemTest, AManagerWithoutDesignerAnswersNeutrally) {
  TqxBarItem* item = AddItem(TqxBarButton::StaticClass());
  EXPECT_TRUE(item->CanBeDeleted(false));
  EXPECT_EQ(item->QuerySelectionStatus(), ssUnselected);
  EXPECT_FALSE(item->IsActiveSelected());
  // With no designer to take it, the request is dropped without an error and the item stays
  // unselected.
  item->ChangeSelection(soExclusive);
  EXPECT_FALSE(Manager->IsSelected(item));
  EXPECT_EQ(Manager->UniqueName(u"Button"), String());
  Manager->SetDesignHelper(&Designer);
  EXPECT_EQ(Manager->UniqueName(u"Button"), u"Button7");
}

// Items, links and bars answer the selection through the manager's designer: a link passes its
// selection on to its item and is selected through it; an item is what a selection of its link
// shows as owners.
TEST_F(BarSelectableItemTest, ComponentsLinksAndBarsSelectThroughTheDesigner) {
  Manager->SetDesignHelper(&Designer);
  TqxBar* bar = NewToolbar({u"A", u"B"});
  TqxBarItemLink* link = bar->GetItemLinks()->LinkAt(0);
  TqxBarItem* item = link->GetItem();

  link->ChangeSelection(soExclusive);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{item});
  EXPECT_TRUE(item->IsActiveSelected());
  EXPECT_TRUE(link->IsActiveSelected()) << "through its item";
  EXPECT_FALSE(bar->GetItemLinks()->LinkAt(1)->IsActiveSelected());
  // Excluding makes two calls, first for the link itself and then for its item, so the record is
  // read from its end: the item is last and the link is the one before it.
  link->ChangeSelection(soExclude);
  EXPECT_EQ(Designer.Calls.back(), std::make_pair(static_cast<TPersistent*>(item), soExclude));
  EXPECT_EQ(Designer.Calls[Designer.Calls.size() - 2],
            std::make_pair(static_cast<TPersistent*>(link), soExclude))
      << "the link leaves the selection first";
  EXPECT_TRUE(Designer.Selection.empty());

  TList owners;
  link->CollectOwnerObjects(&owners);
  ASSERT_EQ(owners.GetCount(), 2) << "the toolbar, then the item";
  EXPECT_EQ(owners.Get(0), bar);
  EXPECT_EQ(owners.Get(1), item);
  TList itemOwners;
  item->CollectOwnerObjects(&itemOwners);
  EXPECT_EQ(itemOwners.GetCount(), 1);
  EXPECT_EQ(itemOwners.Get(0), item->GetOwner());
  EXPECT_EQ(item->GetSelectableParent(), item->GetOwner());
  EXPECT_EQ(link->GetNextSelectable(), bar->GetItemLinks()->LinkAt(1));
  EXPECT_EQ(qxBarSelectableItemInstance(link), link);

  // The manager now holds bar, first and second in that order, so the bar after second is bar
  // again.
  TqxBar* first = Manager->AddToolBar();
  TqxBar* second = Manager->AddToolBar();
  EXPECT_EQ(first->GetNextSelectable(), second);
  EXPECT_EQ(second->NextBar(), bar) << "the bars wrap";
  EXPECT_EQ(first->GetSelectableParent(), Form) << "a bar without a dock: the manager's owner";
  EXPECT_TRUE(first->SelectParent());
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{Form});
  first->ChangeSelection(soAdd);
  EXPECT_TRUE(first->IsActiveSelected());
}

// The designer decides what may be deleted; a deleted object clears the caller's reference.
TEST_F(BarSelectableItemTest, ObjectsAreDeletedFromTheSelectionOnlyWhenTheyMayGo) {
  Manager->SetDesignHelper(&Designer);
  TqxBarItem* kept = AddItem(TqxBarButton::StaticClass());
  TqxBarItem* gone = AddItem(TqxBarButton::StaticClass());
  Designer.Undeletable = kept;
  const int items = Manager->GetItemCount();
  IqxBarSelectableItem* reference = kept;
  // The reference is passed so that the call can clear it. A refused deletion leaves both the
  // reference and the item count as they were; after a successful one the reference is null, and
  // the object's own pointer must not be used again.
  kept->DeleteFromSelection(reference, false);
  EXPECT_EQ(reference, kept);
  EXPECT_EQ(Manager->GetItemCount(), items);
  reference = gone;
  gone->DeleteFromSelection(reference, false);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(Manager->GetItemCount(), items - 1);

  TqxBar* predefined = Manager->AddToolBar();
  // The designer does not forbid this bar, only kept, so the refusal comes from the predefined
  // flag. Design mode lifts it.
  predefined->SetIsPredefined(true);
  EXPECT_FALSE(predefined->CanBeDeleted(false)) << "a predefined bar stays at run time";
  Manager->SetDesigning(true, false);
  EXPECT_TRUE(predefined->CanBeDeleted(false));
  Manager->SetDesigning(false, false);

  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  TqxBarItemLink* link = owner->Links->Add(kept);
  reference = link;
  // The designer still protects kept, yet a link to it may go. Deleting the link takes it out of
  // its owner's list and out of the item's link count, and the item itself remains.
  EXPECT_TRUE(link->CanBeDeleted(false));
  link->DeleteFromSelection(reference, false);
  EXPECT_EQ(reference, nullptr);
  EXPECT_EQ(owner->Links->GetCount(), 0);
  EXPECT_EQ(kept->GetLinkCount(), 0);
}

TEST_F(BarSelectableItemTest, AListKeepsOnlyItsSelectableObjects) {
  TqxBarItem* item = AddItem(TqxBarButton::StaticClass());
  TqxBar* bar = Manager->AddToolBar();
  TList list;
  list.Add(Form);
  list.Add(item);
  list.Add(Manager);
  list.Add(bar);
  // The list is filtered in place: the form and the manager drop out, and the two that remain keep
  // their order.
  qxBarKeepSelectableItems(&list);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Get(0), item);
  EXPECT_EQ(list.Get(1), bar);
  IqxBarSelectableItem* selectable = nullptr;
  EXPECT_FALSE(qxBarAsSelectableItem(nullptr, selectable));
  EXPECT_FALSE(qxBarIsSelectableItem(Form));
  EXPECT_TRUE(qxBarAsSelectableItem(item, selectable));
  EXPECT_EQ(selectable, static_cast<IqxBarSelectableItem*>(item));
}

// What customizing may do to a link depends on its item's class and on design time.
TEST_F(BarSelectableItemTest, TheActionsOfferedForALinkFollowItsItemsClass) {
  const TqxBarCustomizationActions runTime{caReset, caDeleteLink, caChangeCaption, caChangeBeginGroup};
  struct Case {
    TqxBarItemClass itemClass;
    TqxBarCustomizationActions atRunTime, atDesignTime;
  };
  // At design time the four run-time actions give way to caDelete plus what the class adds. A
  // plain button offers its paint style in both modes and the button group only at design time; a
  // large button has the group but no paint style; a separator adds nothing.
  const Case cases[] = {
      {TTestBarItem::StaticClass(), runTime, {caDelete}},
      {TqxBarButton::StaticClass(), runTime + caChangeButtonPaintStyle,
       TqxBarCustomizationActions{caDelete, caChangeButtonPaintStyle, caChangeButtonGroup}},
      {TqxBarLargeButton::StaticClass(), runTime, TqxBarCustomizationActions{caDelete, caChangeButtonGroup}},
      {TqxBarSeparator::StaticClass(), runTime, {caDelete}},
      {TqxBarSubItem::StaticClass(), runTime, TqxBarCustomizationActions{caDelete, caChangeButtonGroup}},
  };
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    TqxBarItemLink* link = owner->Links->Add(AddItem(c.itemClass));
    SCOPED_TRACE(i);
    EXPECT_EQ(link->GetSupportedActions(), c.atRunTime);
    EXPECT_EQ(link->GetItem()->GetSupportedActions(), c.atRunTime) << "a selected item offers its links' actions";
    // Switched back within the same pass, because the next row expects the run-time actions first.
    Manager->SetDesigning(true, false);
    EXPECT_EQ(link->GetSupportedActions(), c.atDesignTime);
    Manager->SetDesigning(false, false);
  }
}

// The other links of a selection copy the value the customized link was given.
TEST_F(BarSelectableItemTest, ACustomizingActionCopiesTheCustomizedLinksValue) {
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  // The first link never begins a group: the two links of the test come after it.
  owner->Links->Add(AddItem(TqxBarButton::StaticClass()));
  TqxBarItemLink* customized = owner->Links->Add(AddItem(TqxBarButton::StaticClass()));
  TqxBarItemLink* other = owner->Links->Add(AddItem(TqxBarButton::StaticClass()));
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  // The action carries no value of its own. It reads one from the controller's customized link,
  // and as none is set yet, this call changes nothing.
  other->ApplyCustomizingAction(caChangeBeginGroup);
  EXPECT_FALSE(other->GetBeginGroup()) << "nothing is customized";
  controller->SetCustomizingItemLink(customized);
  customized->SetBeginGroup(true);
  customized->SetUserCaption(u"Own");
  other->ApplyCustomizingAction(caChangeBeginGroup);
  EXPECT_TRUE(other->GetBeginGroup());
  // The customized link's user caption ends up on the item of the other link, whose caption was
  // "Item" until now.
  other->ApplyCustomizingAction(caChangeCaption);
  EXPECT_EQ(other->GetItem()->GetCaption(), u"Own");
  // Gives the reset below something to clear.
  other->SetUserCaption(u"Mine");
  other->ApplyCustomizingAction(caReset);
  EXPECT_TRUE(other->GetUserDefine().Empty());
  customized->Free();
  EXPECT_EQ(controller->GetCustomizingItemLink(), nullptr) << "a freed link is forgotten";
}

// At design time a press selects what it hits: the link (through its item), Shift adds to and
// takes from the selection, and a double click opens the item's default event handler.
TEST_F(BarSelectableItemTest, ADesignTimePressSelectsTheLinkUnderTheMouse) {
  Manager->SetDesignHelper(&Designer);
  TqxBar* bar = NewToolbar({u"A", u"B"});
  Manager->SetDesigning(true, false);
  Pump();
  TqxBarItemLink* a = bar->GetItemLinks()->LinkAt(0);
  TqxBarItemLink* b = bar->GetItemLinks()->LinkAt(1);
  // Shift goes down before the click and comes up only after the messages are pumped, so that the
  // press is handled while the key is held. The centre is worked out anew for each click.
  auto click = [](TqxBarItemLink* ALink, TShiftState AShift, UINT AButton) {
    const TPoint at = CenterOf(ALink);
    MoveTo(at);
    if (AShift.Contains(ssShift)) kx::win::InjectKey(VK_SHIFT, true);
    kx::win::InjectClick(POINT{at.X, at.Y}, AButton);
    Pump();
    if (AShift.Contains(ssShift)) kx::win::InjectKey(VK_SHIFT, false);
    Pump();
    // The next click is a click of its own, not the second of a double click.
    kx::win::AdvanceClock(1000);
    // A right click opens the customizing menu; Esc closes it.
    if (AButton == VK_RBUTTON) Keys({VK_ESCAPE});
  };
  // The selection runs through A, then A and B, then B alone as Shift takes A out again, and
  // finally A alone, since a right press on an unselected link replaces the selection.
  click(a, {}, VK_LBUTTON);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{a->GetItem()});
  click(b, {ssShift}, VK_LBUTTON);
  EXPECT_EQ(Designer.Selection, (std::vector<TPersistent*>{a->GetItem(), b->GetItem()}));
  click(a, {ssShift}, VK_LBUTTON);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{b->GetItem()});
  click(a, {}, VK_RBUTTON);
  EXPECT_EQ(Designer.Selection, std::vector<TPersistent*>{a->GetItem()}) << "right on an unselected link";

  EXPECT_TRUE(Designer.Handlers.empty());
  // These two clicks come without the clock step the lambda makes, so they form a double click and
  // the handler opens once. The earlier single clicks opened none.
  ClickAt(b);
  ClickAt(b);
  EXPECT_EQ(Designer.Handlers, std::vector<TqxBarItem*>{b->GetItem()});
  Manager->SetDesigning(false, false);
}

} // namespace
