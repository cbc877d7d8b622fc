/*
 * Checks a single list of links: what it stores, the orders and shorter lists it derives from
 * that, and what it reports to its manager and controls. Most tests fill the fixture's list with
 * items made by the manager, change one link or item, and read the result back as a string of
 * captions in shown or recent order. Three things are kept apart throughout: the stored order, the
 * recent order, and the links left after hiding and after the recent count is applied. Tests that
 * ask a link for its control create the bar's control first, or show a real toolbar and pump
 * messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarEdit.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarSeparator.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/Forms.h"

#include "BarTestClasses.h"
#include "BarTestSupport.h"

namespace {

// Manager and Owner belong to the form. Links is only borrowed from Owner, which holds the list,
// so it is valid as long as Owner lives and keeps that list.
class BarItemLinksTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    Manager = NewObject<TqxBarManager>(Form);
    Owner = NewObject<TTestLinksOwner>(Form, Manager);
    Links = Owner->Links.get();
  }
  // AddItem returns the general item type; the cast holds because the class passed in is the one
  // cast to. The manager owns the item, so a test need not free it.
  TTestBarItem* NewItem(const String& ACaption) {
    auto* item = static_cast<TTestBarItem*>(Manager->AddItem(TTestBarItem::StaticClass()));
    item->SetCaption(ACaption);
    return item;
  }
  // The captions of the shown links (a separator shows as "-").
  String Shown() const {
    String text;
    for (int i = 0; i < Links->GetVisibleItemCount(); ++i) {
      TqxBarItemLink* link = Links->VisibleItemAt(i);
      text += dynamic_cast<TqxBarSeparator*>(link->GetItem()) ? String(u"-") : link->GetCaption();
    }
    return text;
  }
  // Walks the whole recent order, hidden links included, so its length is that of the stored list
  // and not that of Shown.
  String Recent() const {
    String text;
    for (int i = 0; i < Links->GetCount(); ++i) text += Links->RecentItemAt(i)->GetCaption();
    return text;
  }

  TqxBarManager* Manager = nullptr;
  TTestLinksOwner* Owner = nullptr;
  TqxBarItemLinks* Links = nullptr;
};

TEST_F(BarItemLinksTest, ANewLinkIsUsedAsOftenAsTheManagerCountsRecentAndStartsAtTheBottom) {
  Links->Add(NewItem(u"A"));
  Links->Add(NewItem(u"B"));
  // A link without an item is not brought to the top. It stays at the bottom, place 2 of 0 to 2,
  // and adds an empty caption to the string read below.
  TqxBarItemLink* empty = Links->Add();
  EXPECT_EQ(empty->GetUseCount(), 20);
  EXPECT_EQ(empty->GetRecentIndex(), 2);
  EXPECT_EQ(Recent(), u"BA") << "linking an item makes it the most recent";
  EXPECT_EQ(Links->LinkAt(0)->GetUseCount(), 20);
}

TEST_F(BarItemLinksTest, TheManagerHearsOfEachLinkAddedChangedAndDeleted) {
  std::vector<String> log;
  // The handler keeps AName by value because it runs long after this lambda has returned; the log
  // is taken by reference because it lives until the end of the test.
  auto event = [&](const char16_t* AName) {
    return TqxBarItemLinkEvent([&log, AName, this](TqxBarManager* ASender, TqxBarItemLink* ALink) {
      log.push_back(String(AName) + u" " +
                    (ALink->GetItem() != nullptr ? ALink->GetCaption() : String(u"-")) +
                    (ASender == Manager ? u"" : u" (wrong sender)"));
    });
  };
  Manager->SetOnItemLinkAdd(event(u"add"));
  Manager->SetOnItemLinkChange(event(u"change"));
  Manager->SetOnItemLinkDelete(event(u"delete"));
  TqxBarItemLink* a = Links->Add(NewItem(u"A"));
  a->SetVisible(false);
  TqxBarItemLink* e = Links->Add();
  e->SetItem(NewItem(u"E"));
  Links->BeginUpdate();
  e->SetItem(NewItem(u"F"));
  Links->EndUpdate();
  a->Free();
  // Adding an item gives one "add" without a caption, since the link is announced before its item
  // is set, and no "change" follows. A later SetItem outside an update does report one, as with E.
  // Deletion is reported while the link still has its item, hence "delete A".
  EXPECT_EQ(log, (std::vector<String>{u"add -", u"change A", u"add -", u"change E", u"delete A"}))
      << "an item set inside an outer update reports no change";

  log.clear();
  Manager->IncludeState(csLoading);
  TqxBarItemLink* c = Links->Add(NewItem(u"C"));
  c->SetVisible(false);
  Manager->ExcludeState(csLoading);
  EXPECT_TRUE(log.empty()) << "a loading manager hears of nothing";
}

TEST_F(BarItemLinksTest, CountsTheRecentLinksAMenuShowsFirst) {
  Links->Add(NewItem(u"A"));
  Links->Add(NewItem(u"B"));
  TqxBarItemLink* c = Links->Add(NewItem(u"C"));
  // Marking C unused sets its count to 0 and sends it to the bottom, which turns CBA into BAC. A
  // and B keep 20 each, well over the threshold of 1, so two links count as recent.
  c->SetMostRecentlyUsed(false);
  EXPECT_EQ(c->GetUseCount(), 0);
  EXPECT_EQ(Recent(), u"BAC");
  EXPECT_EQ(Links->CalcRecentItemCount(), 2) << "threshold 0 + MulDiv(20, 5, 100) = 1";
  Links->ChangeRecentItemCount(Links->CalcRecentItemCount());
  EXPECT_EQ(Shown(), u"AB") << "the used links, in stored order";
  Links->RestoreRecentItemCount();
  EXPECT_EQ(Shown(), u"ABC");

  TqxBarItemLink* hidden = Links->Add(NewItem(u"H"));
  hidden->SetVisible(false);
  // Placed third, the hidden link sits between the used links and C. The count must stay 2,
  // neither taking the hidden link in nor being upset by it.
  hidden->MoveInRecentList(2);
  EXPECT_EQ(Recent(), u"BAHC");
  EXPECT_EQ(Links->CalcRecentItemCount(), 2) << "the hidden link in the recent order is passed over";
  // Taking the item away removes the link itself, so the steps below work on A, B and C again.
  hidden->SetItem(nullptr);

  // Zero and -1 are different answers: 0 shows no link, while -1 means no limit and shows the full
  // list.
  Links->ChangeRecentItemCount(0);
  EXPECT_EQ(Shown(), u"");
  Links->ChangeRecentItemCount(-1);
  EXPECT_EQ(Shown(), u"ABC");

  // With C back at 20 the lowest and highest counts are equal, so nothing sets recent links apart
  // and the answer is -1, not 3.
  c->SetUseCount(20);
  EXPECT_EQ(Links->CalcRecentItemCount(), -1) << "all counts equal";
  Manager->SetStyle(bmsStandard);
  EXPECT_EQ(Links->CalcRecentItemCount(), -1) << "a style without recent items";
  // In a style without recent items the request is ignored, and the count stays at -1 instead of
  // becoming 1.
  Links->ChangeRecentItemCount(1);
  EXPECT_EQ(Links->GetRecentItemCount(), -1);
}

TEST_F(BarItemLinksTest, DropsSeparatorsThatEndTheListOrStandTwice) {
  auto separator = [this] { Links->Add(Manager->AddItem(TqxBarSeparator::StaticClass())); };
  separator();
  Links->Add(NewItem(u"A"));
  separator();
  separator();
  Links->Add(NewItem(u"B"));
  separator();
  // Six links are stored as -A--B-. One of the middle pair and the last separator drop out, which
  // leaves four; the separator at the front stays. The available count still takes in all six.
  EXPECT_EQ(Shown(), u"-A-B");
  EXPECT_EQ(Links->GetCanVisibleItemCount(), 4);
  EXPECT_EQ(Links->GetAvailableItemCount(), 6);
}

TEST_F(BarItemLinksTest, AHiddenLinksGroupMarkPassesToTheNextShownLink) {
  struct Case {
    const char* Name;
    std::vector<std::pair<bool, bool>> Links; // visible, begins a group
    std::vector<bool> Expected;
  };
  // The expected values are the effective marks, not the stored ones. In the first row the third
  // link stores no mark but reads true, because the hidden second one passes its own on. In the
  // second row the mark would fall to the first shown link, which has nothing before it to be set
  // apart from, so it is lost.
  const Case cases[] = {
      {"hidden mark between shown links", {{true, false}, {false, true}, {true, false}}, {false, true, true}},
      {"hidden mark before the first shown",
       {{false, true}, {true, false}, {true, false}},
       {true, false, false}},
      {"the first shown never begins", {{true, true}, {true, true}}, {false, true}},
  };
  for (const Case& c : cases) {
    Links->Clear();
    for (auto [visible, begins] : c.Links) {
      TqxBarItemLink* link = Links->Add(NewItem(u"X"));
      link->SetBeginGroup(begins);
      link->SetVisible(visible);
    }
    // Hidden links are checked too: one that is marked but hidden still reads its own mark in the
    // first row and none in the second.
    for (int i = 0; i < Links->GetCount(); ++i)
      EXPECT_EQ(Links->LinkAt(i)->GetBeginGroup(), c.Expected[i]) << c.Name << ", link " << i;
  }
  // A separator and a group mark would draw the same division twice, so the mark gives way to the
  // separator.
  Links->Clear();
  Links->Add(NewItem(u"A"));
  Links->Add(Manager->AddItem(TqxBarSeparator::StaticClass()));
  Links->Add(NewItem(u"B"))->SetBeginGroup(true);
  EXPECT_FALSE(Links->LinkAt(2)->GetBeginGroup()) << "a separator already stands before it";
}

TEST_F(BarItemLinksTest, ALinkDraggedAwayPassesItsGroupMarkToTheNextLink) {
  struct Case {
    const char* Name;
    int Dragged;
    bool Marks[3]; // the stored group marks of three links
    bool NextAfter;
  };
  // The follower takes over a mark the dragged link had. In the second row it has a mark of its
  // own but becomes the first link once the drag is done, so that mark goes.
  const Case cases[] = {
      {"a middle link's mark passes on", 1, {false, true, false}, true},
      {"the first link's follower loses its mark", 0, {false, true, false}, false},
      {"the first link's own mark passes on", 0, {true, false, false}, true},
      {"nothing to pass", 1, {false, false, false}, false},
  };
  for (const Case& c : cases) {
    Links->Clear();
    for (bool mark : c.Marks) Links->Add(NewItem(u"X"))->SetBeginGroup(mark);
    // Only the marks change here; the link stays in the list, so Dragged + 1 still names its
    // follower. That index must exist, which limits Dragged to 0 or 1 with three links.
    Links->LinkAt(c.Dragged)->PassBeginGroupToNext();
    EXPECT_EQ(Links->LinkAt(c.Dragged + 1)->GetBeginGroup(), c.NextAfter) << c.Name;
  }
}

TEST_F(BarItemLinksTest, UserOverridesReplaceTheItemsValuesOnlyWhereDefined) {
  Owner->BarParent = Form;
  Links->CreateBarControl();
  TqxBarItemLink* link = Links->Add(NewItem(u"Item"));
  // The control has to exist before the values change, since its counters are what shows whether a
  // change was passed on to it.
  link->CreateControl();
  auto* control = static_cast<TTestBarItemControl*>(link->GetControl());
  ASSERT_NE(control, nullptr);

  // An override is stored only when it differs from what the link shows. The item's width is 0
  // here, so 0 defines nothing, while 40 sets udWidth and tells the control once.
  link->SetUserWidth(0);
  EXPECT_TRUE(link->GetUserDefine().Empty()) << "the width already shown";
  link->SetUserWidth(40);
  EXPECT_EQ(link->GetUserDefine(), TqxBarUserDefines{udWidth});
  EXPECT_EQ(link->GetWidth(), 40);
  EXPECT_EQ(control->WidthChanges, 1);
  link->SetUserPaintStyle(psStandard);
  EXPECT_FALSE(link->GetUserDefine().Contains(udPaintStyle));

  link->SetUserCaption(u"Mine");
  EXPECT_EQ(link->GetCaption(), u"Mine");
  // The count of 1 comes from setting the link's own caption. The item's new caption is hidden
  // behind it, so the control hears nothing more until the override goes.
  link->GetItem()->SetCaption(u"Renamed");
  EXPECT_EQ(control->CaptionChanges, 1) << "the item's caption change does not reach an overriding link";
  // Leaving udCaption out of the set drops the override: the stored text is cleared, the item's
  // current caption shows again, and the control is told a second time. The width stays because
  // udWidth is still in the set.
  link->SetUserDefine({udWidth});
  EXPECT_EQ(link->GetUserCaption(), u"");
  EXPECT_EQ(link->GetCaption(), u"Renamed");
  EXPECT_EQ(control->CaptionChanges, 2);
  link->SetUserDefine({});
  EXPECT_EQ(link->GetUserWidth(), 0);
  EXPECT_EQ(link->GetWidth(), 0);
}

// An edit item's width is what its link shows until the link has its own; a width of 0 then
// differs from it and is the link's own.
TEST_F(BarItemLinksTest, AnEditsLinkShowsTheItemsWidthUntilItHasItsOwn) {
  auto* edit = static_cast<TqxBarEdit*>(Manager->AddItem(TqxBarEdit::StaticClass()));
  edit->SetWidth(100);
  TqxBarItemLink* link = Links->Add(edit);
  EXPECT_EQ(link->GetWidth(), 100);
  link->SetUserWidth(100);
  EXPECT_TRUE(link->GetUserDefine().Empty()) << "the width already shown";
  link->SetUserWidth(0);
  EXPECT_EQ(link->GetUserDefine(), TqxBarUserDefines{udWidth});
  EXPECT_EQ(link->GetWidth(), 0);
  // Clearing the set is the way back to the item's width; setting 100 by hand would compare with
  // the 0 now shown.
  link->SetUserDefine({});
  EXPECT_EQ(link->GetWidth(), 100);
}

// Whatever changes in a list of links is something the designer stores; a list of the bars' own
// making is not.
TEST_F(BarItemLinksTest, ChangesOfTheLinksTellTheDesigner) {
  struct Case {
    const char* Name;
    bool Internal;
    std::function<void(TqxBarItemLinks*, TqxBarItem*)> Change;
    bool Modifies;
  };
  const Case cases[] = {
      {"add", false, [](TqxBarItemLinks* ALinks, TqxBarItem* AItem) { ALinks->Add(AItem); }, true},
      {"add internal", true, [](TqxBarItemLinks* ALinks, TqxBarItem* AItem) { ALinks->Add(AItem); }, false},
      {"group", false, [](TqxBarItemLinks* ALinks, TqxBarItem*) { ALinks->LinkAt(0)->SetBeginGroup(true); }, true},
      {"distribution", false,
       [](TqxBarItemLinks* ALinks, TqxBarItem*) { ALinks->LinkAt(0)->ChangeDistributed(false); }, true},
      {"distribution unchanged", true,
       [](TqxBarItemLinks* ALinks, TqxBarItem*) { ALinks->LinkAt(0)->ChangeDistributed(true); }, false},
  };
  for (const Case& c : cases) {
    // Each row gets a new manager, so a modified state left by one row cannot pass for the result
    // of the next.
    auto* manager = NewObject<TqxBarManager>(NewObject<TPanel>(Form));
    // Building the list would itself count as a change. The lock covers the setup, and the check
    // after it is lifted makes sure that the flag is still clear before the change under test
    // runs.
    manager->LockDesignerModified(true);
    TqxBarItem* item = manager->AddItem(TTestBarItem::StaticClass());
    auto* owner = NewObject<TTestLinksOwner>(Form, manager);
    TqxBarItemLinks* links = owner->Links.get();
    links->SetInternal(c.Internal);
    links->Add(manager->AddItem(TTestBarItem::StaticClass()));
    manager->LockDesignerModified(false, false);
    ASSERT_FALSE(manager->GetModified()) << c.Name;
    c.Change(links, item);
    EXPECT_EQ(manager->GetModified(), c.Modifies) << c.Name;
    // The list goes before the manager, because its links lead to items that the manager owns.
    owner->Free();
    manager->Free();
  }
}

// On a toolbar, an item pushed to the right takes no group mark from a hidden link before it.
TEST_F(BarItemLinksTest, AnItemAlignedRightStartsNoGroupOfAHiddenLinkBeforeIt) {
  Form->SetBounds(0, 0, 500, 200);
  Form->Show();
  TqxBar* bar = Manager->GetBars()->Add();
  std::vector<TqxBarItemLink*> links;
  for (const char16_t* caption : {u"A", u"B", u"C"}) {
    TqxBarItem* item = Manager->AddItem(TqxBarButton::StaticClass());
    item->SetCaption(caption);
    links.push_back(bar->GetItemLinks()->Add(item));
  }
  // B carries the mark and is hidden, so C would inherit it. Whether it does depends on C's
  // alignment, which the loop changes.
  links[1]->SetBeginGroup(true);
  links[1]->SetVisible(false);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  // The toolbar and its controls come about while messages are handled, so without this C might
  // have no control yet. The same goes for the layout after each change of alignment.
  Pump();
  ASSERT_NE(links[2]->GetControl(), nullptr);
  for (TqxBarItemAlign align : {iaLeft, iaCenter, iaRight}) {
    links[2]->GetItem()->SetAlign(align);
    Pump();
    // Only a left-aligned C takes over B's mark; centred items are treated like those on the
    // right.
    EXPECT_EQ(links[2]->GetBeginGroup(), align == iaLeft) << align;
  }
}

TEST_F(BarItemLinksTest, StepsRoundTheSelectableShownLinks) {
  Owner->BarParent = Form;
  Links->CreateBarControl();
  std::vector<TTestBarItem*> items;
  for (const char16_t* caption : {u"A", u"B", u"C"}) {
    items.push_back(NewItem(caption));
    Links->Add(items.back())->CreateControl();
  }
  // B stays shown but cannot be selected, so the steps below go between A and C and wrap at both
  // ends.
  items[1]->Selectable = false;
  TqxBarItemLink* a = Links->LinkAt(0);
  TqxBarItemLink* c = Links->LinkAt(2);
  EXPECT_EQ(Links->First(), a);
  EXPECT_EQ(Links->Last(), c);
  EXPECT_EQ(Links->Next(a), c) << "the unselectable link is passed over";
  EXPECT_EQ(Links->Next(c), a) << "wraps";
  EXPECT_EQ(Links->Prev(a), c);
  // The second argument lifts the selectable condition, so the step stops at B, the direct
  // neighbour.
  EXPECT_EQ(Links->Next(a, true), Links->LinkAt(1));
  EXPECT_EQ(c->NextLink(), a);

  // With nothing left to select, a wrapping search must end after one round instead of circling
  // for ever.
  for (TTestBarItem* item : items) item->Selectable = false;
  EXPECT_EQ(Links->First(), nullptr);
  EXPECT_EQ(Links->Next(a), nullptr) << "nil after one round";
}

TEST_F(BarItemLinksTest, AnItemTheOwnerRefusesFreesTheLinkAndRaisesTheOwnersText) {
  TTestBarItem* item = NewItem(u"Self");
  Links->Add(NewItem(u"A"));
  Owner->Refused = item;
  try {
    // The link exists before its item is set, so the refusal comes with the link already in the
    // list. Backing out must undo three things, each checked below: the stored list, the recent
    // order and the item's own count of links.
    Links->Add(item);
    ADD_FAILURE() << "no exception";
  } catch (const EqxException& e) {
    EXPECT_EQ(e.Message(), u"You cannot create recursive menus");
  }
  EXPECT_EQ(Links->GetCount(), 1);
  EXPECT_EQ(Recent(), u"A") << "the refused link left the recent order";
  EXPECT_EQ(item->GetLinkCount(), 0);

  TqxBarItemLink* b = Links->Add(NewItem(u"B"));
  // Clearing the item frees the link, so b must not be used after this line.
  b->SetItem(nullptr);
  EXPECT_EQ(Links->GetCount(), 1) << "no item, no link";
  Links->LinkAt(0)->GetItem()->Free();
  EXPECT_EQ(Links->GetCount(), 0) << "a freed item takes its links along";
}

TEST_F(BarItemLinksTest, FindsItemsAndOwnersThroughSubMenusAtAnyDepth) {
  auto* outer = static_cast<TTestSubItem*>(Manager->AddItem(TTestSubItem::StaticClass()));
  auto* inner = static_cast<TTestSubItem*>(Manager->AddItem(TTestSubItem::StaticClass()));
  TTestBarItem* deep = NewItem(u"Deep");
  Links->Add(outer);
  outer->Links->Add(inner);
  inner->Links->Add(deep);
  // The chain is Links, outer, inner, deep, and the search runs down through each sub-menu's list.
  // It does not run upwards: inner's list holds only deep, so it finds no outer.
  EXPECT_TRUE(Links->HasItem(deep));
  EXPECT_FALSE(inner->Links->HasItem(outer));
  EXPECT_TRUE(Links->IsReferencedBy(inner)) << "the owner's links lead to it";
  EXPECT_TRUE(Links->IsReferencedBy(Owner)) << "its own links";
  EXPECT_FALSE(inner->Links->IsReferencedBy(outer));

  auto* other_form = NewObject<TForm>(Application);
  auto* other_manager = NewObject<TqxBarManager>(other_form);
  TqxBarItem* foreign = other_manager->AddItem(TTestBarItem::StaticClass());
  Links->Add(foreign);
  // The foreign item itself is freed, not just its link, which is why the other manager ends up
  // with no items. The link then goes with its item, and the manager's own outer stays.
  Links->FreeForeignItems(nullptr);
  EXPECT_EQ(other_manager->GetItemCount(), 0) << "the other manager's item went";
  EXPECT_EQ(Links->GetCount(), 1);
  EXPECT_EQ(Links->LinkAt(0)->GetItem(), outer);
}

TEST_F(BarItemLinksTest, AToolbarShowsOnlyTheLinksItHasRoomFor) {
  auto* toolbar = NewObject<TTestLinksOwner>(Form, Manager, true);
  toolbar->BarParent = Form;
  TqxBarItemLinks* links = toolbar->Links.get();
  links->CreateBarControl();
  Form->Show();
  const TRect places[] = {TRect(0, 0, 50, 20), TRect(50, 0, 100, 20), TRect(280, 0, 330, 20)};
  // The fixture's list only serves to hold the items; the toolbar below links the same three items
  // again and is the list under test.
  for (const char16_t* caption : {u"&Alpha", u"&Beta", u"&Gamma"}) Links->Add(NewItem(caption));
  for (int i = 0; i < 3; ++i) {
    TqxBarItemLink* link = links->Add(Links->LinkAt(i)->GetItem());
    link->CreateControl();
    // The places are set by hand, so which links fit does not depend on fonts or on a real layout.
    link->SetItemRect(places[i]);
  }
  EXPECT_EQ(links->GetVisibleItemCount(), 3);
  EXPECT_EQ(links->GetRealVisibleItemCount(), 2) << "the third lies past the bar's right edge";
  // Stepping and accelerators go by the links that have room. Last is therefore B, Next wraps from
  // B to A, and Gamma's key finds nothing although its link counts as visible.
  EXPECT_EQ(links->Last(), links->LinkAt(1));
  EXPECT_EQ(links->Next(links->LinkAt(1)), links->LinkAt(0));
  EXPECT_EQ(links->FindLinkByAccelerator('B', {}, nullptr), links->LinkAt(1));
  EXPECT_EQ(links->FindLinkByAccelerator('G', {}, nullptr), nullptr);
  ShowWindow(links->GetBarControl()->GetHandle(), SW_HIDE);
  EXPECT_EQ(links->FindLinkByAccelerator('B', {}, nullptr), nullptr) << "a toolbar whose window is hidden";
}

TEST_F(BarItemLinksTest, MoveOutOfRangeChangesNothing) {
  for (const char16_t* caption : {u"A", u"B", u"C"}) Links->Add(NewItem(caption));
  auto order = [this] {
    String text;
    for (int i = 0; i < Links->GetCount(); ++i) text += Links->LinkAt(i)->GetCaption();
    return text;
  };
  // With three links the valid places are 0 to 2. The pairs try a bad source and a bad target on
  // each side of that range where it matters, and a move onto the same place.
  for (auto [from, to] : {std::pair{-1, 0}, {0, 3}, {3, 0}, {1, 1}}) {
    Links->Move(from, to);
    EXPECT_EQ(order(), u"ABC") << from << " to " << to;
  }
  Links->Move(2, 0);
  EXPECT_EQ(order(), u"CAB");
  EXPECT_EQ(Shown(), u"CAB");
}

// A hidden link and a hidden item make each derived list shorter than the stored one.
TEST_F(BarItemLinksTest, TheDerivedListsRaiseTheListIndexErrorOutsideThem) {
  for (const char16_t* caption : {u"A", u"B", u"C", u"D"}) Links->Add(NewItem(caption));
  // Each step shortens one more list. Of four links D drops from the available ones because its
  // item is hidden, C drops from those that can show because its link is, and a recent count of 1
  // leaves one shown.
  Links->LinkAt(2)->SetVisible(false);
  Links->LinkAt(3)->GetItem()->SetVisible(ivNever);
  Links->SetRecentItemCount(1);
  ASSERT_EQ(Links->GetAvailableItemCount(), 3);
  ASSERT_EQ(Links->GetCanVisibleItemCount(), 2);
  ASSERT_EQ(Links->GetVisibleItemCount(), 1);
  const struct {
    const char* What;
    int Bad;
    std::function<TqxBarItemLink*()> Read;
  } cases[] = {
      {"available", 3, [&] { return Links->AvailableItemAt(3); }},
      {"can-visible", 2, [&] { return Links->CanVisibleItemAt(2); }},
      {"shown", 1, [&] { return Links->VisibleItemAt(1); }},
      {"shown", -1, [&] { return Links->VisibleItemAt(-1); }},
      {"recent", 4, [&] { return Links->RecentItemAt(4); }},
      {"recent", -1, [&] { return Links->RecentItemAt(-1); }},
  };
  for (const auto& c : cases) {
    try {
      c.Read();
      ADD_FAILURE() << c.What << " " << c.Bad << ": nothing raised";
    } catch (const EListError& e) {
      // The message must carry the index that was asked for, so a check against some other list's
      // index would be noticed.
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + IntToStr(c.Bad) + u")") << c.What;
    }
  }
  // Adding gave DCBA. Hiding C took it to the bottom and D's item is not shown, which makes B the
  // most recent link left.
  EXPECT_EQ(Links->VisibleItemAt(0)->GetCaption(), u"B") << "the most recent shown link";
}

TEST_F(BarItemLinksTest, FindsLinksByTheirAcceleratorThroughTheKeyboardLayout) {
  for (const char16_t* caption : {u"&Open", u"E&xit", u"&1st", u"Save && &Close", u"Zoom &-", u"Plain"})
    Links->Add(NewItem(caption));
  struct Case {
    WORD Key;
    TShiftState Shift;
    const char16_t* Found; // null: none
  };
  // The key is matched as the character the keyboard layout gives for it: 0xBD finds the link
  // marked "-", and 1 with Shift is no longer "1". Case does not matter, Alt is allowed and Ctrl
  // is not. A doubled ampersand is plain text, so in "Save && &Close" the key is C and S finds
  // nothing.
  const Case cases[] = {
      {'X', {ssAlt}, u"E&xit"},  {'O', {}, u"&Open"},      {'1', {}, u"&1st"},
      {'1', {ssShift}, nullptr}, {'X', {ssCtrl}, nullptr}, {'C', {}, u"Save && &Close"},
      {0xBD, {}, u"Zoom &-"},    {'S', {}, nullptr},
  };
  for (const Case& c : cases) {
    TqxBarItemLink* link = Links->FindLinkByAccelerator(c.Key, c.Shift, nullptr);
    if (c.Found == nullptr)
      EXPECT_EQ(link, nullptr) << c.Key;
    else
      EXPECT_TRUE(link != nullptr && link->GetCaption() == c.Found) << c.Key;
  }
  TqxBarItemLink* open = Links->LinkAt(0);
  TqxBarItemLink* other = Links->Add(NewItem(u"&Other"));
  EXPECT_EQ(Links->FindLinkByAccelerator('O', {}, nullptr), other)
      << "the first link, where the search starts, comes last";
  // The search begins behind the link passed in, so handing back the last result steps through
  // links that share a key: Open, Other, Open again.
  EXPECT_EQ(Links->FindLinkByAccelerator('O', {}, other), open) << "the search wraps";
  EXPECT_EQ(Links->FindLinkByAccelerator('O', {}, open), other);
}

TEST_F(BarItemLinksTest, DispatchesAShortCutToTheFirstShownItemThatTakesIt) {
  int clicks = 0;
  struct Counter {
    int* Clicks;
    void Click(TObject*) { ++*Clicks; }
  } counter{&clicks};
  TTestBarItem* hidden = NewItem(u"Hidden");
  TTestBarItem* shown = NewItem(u"Shown");
  for (TTestBarItem* item : {hidden, shown}) {
    item->SetShortCut(ShortCut('O', {ssCtrl}));
    item->SetOnClick(TNotifyEvent(&counter, &Counter::Click));
    Links->Add(item);
  }
  // The hidden item comes first in the list and has the same shortcut. It must be passed over, and
  // the single click shows that only one item took the key.
  hidden->SetVisible(ivNever);
  EXPECT_FALSE(Links->DispatchShortCut(0));
  EXPECT_TRUE(Links->DispatchShortCut(ShortCut('O', {ssCtrl})));
  EXPECT_EQ(clicks, 1);
  // The item is still shown and still has the shortcut, but a disabled item does not take it, so
  // the call reports that nothing was done.
  shown->SetEnabled(false);
  EXPECT_FALSE(Links->DispatchShortCut(ShortCut('O', {ssCtrl})));
}

TEST_F(BarItemLinksTest, MenuOptionsComeFromTheParentMenuUnlessSetHere) {
  EXPECT_FALSE(Links->ShowsDescriptions());
  EXPECT_TRUE(Links->ShowsShortCuts());
  EXPECT_EQ(Links->GetItemSize(), misNormal);

  auto* parent_owner = NewObject<TTestLinksOwner>(Form, Manager);
  parent_owner->Links->CreateBarControl();
  Links->CreateBarControl();
  // The parent is known through the bar controls, so both lists need theirs before this call.
  Links->GetBarControl()->SetParentBar(parent_owner->Links->GetBarControl());
  parent_owner->Links->GetItemOptions()->SetShowDescriptions(true);
  parent_owner->Links->GetItemOptions()->SetSize(misLarge);
  // Normal is also the default, but setting it counts as a choice made here and keeps out the
  // parent's large size. Descriptions were not set in this list, so they come from the parent.
  Links->GetItemOptions()->SetSize(misNormal);
  EXPECT_TRUE(Links->ShowsDescriptions());
  EXPECT_EQ(Links->GetItemSize(), misNormal) << "set here";
}

} // namespace

namespace {

// A list whose menus show large items without shortcuts unless told otherwise.
class TLargeMenuLinks : public TqxBarSubMenuControlItemLinks {
  KX_CLASS(TLargeMenuLinks, TqxBarSubMenuControlItemLinks)
  using TqxBarSubMenuControlItemLinks::TqxBarSubMenuControlItemLinks;
  // Answers apply only where no option has been set. The size travels as an int inside the
  // Variant, and options not named here must go on to the base class to keep its defaults.
  Variant GetDefaultOptionValue(TqxBarItemOptionValue AOption) const override {
    if (AOption == ioShowShortCuts) return false;
    if (AOption == ioSize) return static_cast<int>(misLarge);
    return TqxBarSubMenuControlItemLinks::GetDefaultOptionValue(AOption);
  }
};

// A link that counts the repaints asked of it.
class TCountingLink : public TqxBarItemLink {
  KX_CLASS(TCountingLink, TqxBarItemLink)
  using TqxBarItemLink::TqxBarItemLink;
  // Counts first and then calls the base, so the link still refreshes its control as usual.
  void RefreshControl() override {
    ++Refreshed;
    TqxBarItemLink::RefreshControl();
  }
  int Refreshed = 0;
};

} // namespace

KX_CLASS_INFO(TLargeMenuLinks) {}
KX_CLASS_INFO(TCountingLink) {}

namespace {

// A list of the owner's own answers other defaults; the menus opened from its menu take them too,
// and options set anywhere still win.
TEST_F(BarItemLinksTest, AListOfItsOwnMayAnswerOtherDefaults) {
  auto* parent_owner = NewObject<TTestLinksOwner>(Form, Manager);
  // The new list replaces the one the owner made, which is freed here, so the pointer to it may be
  // fetched only afterwards.
  parent_owner->Links = std::make_unique<TLargeMenuLinks>(Manager, parent_owner);
  TqxBarItemLinks* parent = parent_owner->Links.get();
  EXPECT_FALSE(parent->ShowsShortCuts());
  EXPECT_EQ(parent->GetItemSize(), misLarge);
  EXPECT_FALSE(parent->ShowsDescriptions()) << "the default it leaves alone";
  parent->CreateBarControl();
  Links->CreateBarControl();
  Links->GetBarControl()->SetParentBar(parent->GetBarControl());
  // This list is of the plain class and has nothing set; the answers are the parent list's own
  // defaults, reached through the parent bar.
  EXPECT_FALSE(Links->ShowsShortCuts());
  EXPECT_EQ(Links->GetItemSize(), misLarge);
  Links->GetItemOptions()->SetShowShortCuts(true);
  // A set option beats the default even in the list that supplies it, so large gives way to normal
  // in the parent and in the menu below it.
  parent->GetItemOptions()->SetSize(misNormal);
  EXPECT_TRUE(Links->ShowsShortCuts());
  EXPECT_EQ(Links->GetItemSize(), misNormal);
  // This control still refers to the parent's bar, so it goes before the parent's owner is freed.
  Links->DestroyBarControl();
  parent_owner->Free();
}

// A toolbar's links make new buttons and sub-items of the manager, shown at once.
TEST_F(BarItemLinksTest, AToolbarsLinksAddANewButtonOrSubItem) {
  Form->SetBounds(0, 0, 400, 200);
  Form->Show();
  TqxBar* bar = Manager->GetBars()->Add();
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  TqxBarItemLink* button = bar->GetItemLinks()->AddButton();
  TqxBarItemLink* sub_item = bar->GetItemLinks()->AddSubItem();
  // Compares the exact class, so an item of a derived class would fail here.
  EXPECT_EQ(button->GetItem()->ClassType(), TqxBarButton::StaticClass());
  EXPECT_EQ(sub_item->GetItem()->ClassType(), TqxBarSubItem::StaticClass());
  for (TqxBarItemLink* link : {button, sub_item}) {
    // The new item belongs to the manager, not to the toolbar, and lands in the first category.
    EXPECT_EQ(link->GetItem()->GetOwner(), Manager);
    EXPECT_EQ(link->GetItem()->GetCategory(), 0);
    EXPECT_NE(link->GetControl(), nullptr) << "shown on the toolbar";
  }
  EXPECT_EQ(bar->GetItemLinks()->GetCount(), 2);
}

// A link of a class of its own repaints through its own RefreshControl when its glyph changes.
TEST_F(BarItemLinksTest, ALinkOfAClassOfItsOwnRefreshesItsControlItself) {
  // Creating the link with the list as its collection puts it into the list, which is how a link
  // of another class gets in without Add.
  auto* link = NewObject<TCountingLink>(Links);
  link->SetItem(NewItem(u"A"));
  TBitmap glyph(16, 16);
  link->SetUserGlyph(&glyph);
  EXPECT_GE(link->Refreshed, 1);
  // Setting the item may refresh as well, so the test compares with the count so far instead of
  // expecting an exact number.
  const int refreshed = link->Refreshed;
  // The bitmap is changed in place, without a call to the setter, and the link must still notice.
  link->GetUserGlyph()->SetSize(8, 8);
  EXPECT_GT(link->Refreshed, refreshed);
}

// A link goes to its place in the recent order; a place beyond the end is the last one, a place
// before the first is an error, and a link without a list keeps the place for later.
TEST_F(BarItemLinksTest, MovingInTheRecentOrderStopsAtTheEnd) {
  for (const char16_t* caption : {u"A", u"B", u"C"}) Links->Add(NewItem(caption));
  ASSERT_EQ(Recent(), u"CBA");
  TqxBarItemLink* c = Links->LinkAt(2);
  // Place 99 becomes 2, the last one, and CBA turns into BAC. Moving C to 1 then gives BCA, which
  // the failing call below must leave as it is.
  c->MoveInRecentList(99);
  EXPECT_EQ(Recent(), u"BAC");
  c->MoveInRecentList(1);
  EXPECT_EQ(Recent(), u"BCA");
  EXPECT_THROW(c->MoveInRecentList(-1), EListError);
  EXPECT_EQ(Recent(), u"BCA") << "nothing moved";
  // The cast tells the constructor that the missing owner is a collection. Without a list there is
  // no end to stop at, so 7 is kept unchanged, and the link must be freed by hand.
  auto* loose = NewObject<TqxBarItemLink>(static_cast<TCollection*>(nullptr));
  loose->MoveInRecentList(7);
  EXPECT_EQ(loose->GetRecentIndex(), 7);
  loose->Free();
}

} // namespace
