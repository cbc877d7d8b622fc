// Link lists rebuilt in bulk: copied from another list, merged from another toolbar and taken out
// again, and read back with their form.

#include <gtest/gtest.h>

#include <vector>

#include "BarTestClasses.h"
#include "BarTestSupport.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBars.h"
#include "platform/framework/Streams.h"

namespace {

// Fixture for the bulk operations on link lists. Its helpers build small toolbars of one manager
// from captioned items, the operation under test runs on them, and the results are mostly compared
// as caption strings, so a wrong place, a missing link and a surplus one show up alike.
class BarItemLinkMergeTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    // The stored-form test reads the manager and the popup menu back from a stream, which creates
    // components by class name, so both classes must be registered. TearDown takes the
    // registration back so it does not outlast the test.
    RegisterClasses({TqxBarManager::StaticClass(), TqxBarPopupMenu::StaticClass()});
    Form->SetName(u"StoredForm");
    Manager = NewObject<TqxBarManager>(Form);
    Manager->SetName(u"BarManager1");
  }
  void TearDown() override {
    UnRegisterClasses({TqxBarManager::StaticClass(), TqxBarPopupMenu::StaticClass()});
    BarsTest::TearDown();
  }
  // The items belong to the form, not to a bar, so one item can be linked from several bars and
  // outlives the links made to it.
  template <class T> T* NewItem(const String& ACaption, TqxBarItemMergeKind AKind, int AOrder = 0) {
    auto* item = NewObject<T>(Form);
    item->SetCaption(ACaption);
    item->SetMergeKind(AKind);
    item->SetMergeOrder(AOrder);
    return item;
  }
  TqxBarButton* Button(const String& ACaption, int AOrder = 0, TqxBarItemMergeKind AKind = mkAdd) {
    return NewItem<TqxBarButton>(ACaption, AKind, AOrder);
  }
  // The default kind differs from Button's on purpose of the merge: a sub-item made here looks for
  // a partner of equal caption, while a button is simply added.
  TqxBarSubItem* Sub(const String& ACaption, TqxBarItemMergeKind AKind = mkMergeByCaption) {
    return NewItem<TqxBarSubItem>(ACaption, AKind);
  }
  // Links are made in the order of the braces, so an item's position there is its index in the
  // bar's list.
  TqxBar* NewBar(const String& ACaption, std::initializer_list<TqxBarItem*> AItems) {
    TqxBar* bar = Manager->GetBars()->Add();
    bar->SetCaption(ACaption);
    for (TqxBarItem* item : AItems) bar->GetItemLinks()->Add(item);
    return bar;
  }
  // The captions of the links, comma-separated.
  static String Captions(TqxBarItemLinks* ALinks) {
    String text;
    for (int i = 0; i < ALinks->GetCount(); ++i)
      text += (i > 0 ? u"," : u"") + ALinks->LinkAt(i)->GetCaption();
    return text;
  }
  TqxBarManager* Manager = nullptr;
};

TEST_F(BarItemLinkMergeTest, AnAddedLinkGoesAfterTheLastLinkOfNoGreaterMergeOrder) {
  struct Case {
    std::vector<int> Orders;
    int SourceOrder;
    int Index;
  };
  // The expected index lies just behind the last link holding the highest order that does not
  // exceed the new one. Among {0, 5, 5, 9} an order of 5 goes to 3, behind the second 5; among {7,
  // 9} nothing qualifies and it goes to 0. In the unsorted {3, 1, 3, 0} an order of 3 also lands
  // at 3, before the trailing 0.
  const Case cases[] = {
      {{0, 5, 5, 9}, 5, 3}, {{7, 9}, 5, 0}, {{}, 5, 0}, {{1, 2}, 9, 2}, {{3, 1, 3, 0}, 3, 3}, {{4, 4}, 4, 2},
  };
  for (const Case& c : cases) {
    TqxBar* host = NewBar(u"Host", {});
    for (int order : c.Orders) host->GetItemLinks()->Add(Button(u"o", order));
    TqxBarButton* added = Button(u"new", c.SourceOrder);
    host->Merge(NewBar(u"Child", {added}));
    // The count must hold before LinkAt reads by index: one link more than the host had, also for
    // the host that starts empty.
    ASSERT_EQ(host->GetItemLinks()->GetCount(), static_cast<int>(c.Orders.size()) + 1);
    EXPECT_EQ(host->GetItemLinks()->LinkAt(c.Index)->GetItem(), added)
        << "order " << c.SourceOrder << " among " << c.Orders.size() << " links";
  }
}

TEST_F(BarItemLinkMergeTest, SubItemsOfEqualCaptionMergeTheirLinksAndUnmergeGivesThemBack) {
  TqxBarSubItem* file = Sub(u"File");
  file->GetItemLinks()->Add(Button(u"Open"));
  TqxBar* host = NewBar(u"Host", {file, Button(u"Help")});
  TqxBarSubItem* child_file = Sub(u"File");
  child_file->GetItemLinks()->Add(Button(u"Close"));
  TqxBar* child = NewBar(u"Child", {child_file, Button(u"Tools")});
  TqxBar* other = NewBar(u"Other", {Button(u"Extra")});

  // Both bars are merged before either is taken out, so the next step can show that unmerging one
  // leaves the other's link in place.
  host->Merge(child);
  host->Merge(other);
  EXPECT_EQ(Captions(host->GetItemLinks()), u"File,Help,Tools,Extra") << "no second File";
  EXPECT_EQ(Captions(file->GetItemLinks()), u"Open,Close");
  EXPECT_EQ(Captions(child->GetItemLinks()), u"File,Tools") << "the merged bar keeps its links";
  EXPECT_EQ(host->GetItemLinks()->LinkAt(3)->GetCreatedFromMergingWith(), other);

  // Unmerging reaches into the sub-menu too: Tools leaves the bar and Close leaves the host's File
  // menu, while Open, which was there before, stays.
  host->Unmerge(child);
  EXPECT_EQ(Captions(host->GetItemLinks()), u"File,Help,Extra") << "other bars' links stay";
  EXPECT_EQ(Captions(file->GetItemLinks()), u"Open");

  host->Merge(child);
  // A null bar takes out whatever was merged. At this point that is Extra from the first round and
  // Tools and Close from the repeated merge of the child.
  host->Unmerge(nullptr);
  EXPECT_EQ(Captions(host->GetItemLinks()), u"File,Help");
  EXPECT_EQ(Captions(file->GetItemLinks()), u"Open");
  EXPECT_EQ(host->GetItemLinks()->LinkAt(0)->GetCreatedFromMergingWith(), nullptr);
}

TEST_F(BarItemLinkMergeTest, OnlyMatchingMergeableSubItemsMergeByCaptionAndNoneIsSkipped) {
  TqxBarSubItem* file = Sub(u"File");
  TqxBar* host = NewBar(u"Host", {file});
  // Four ways not to merge by caption. Edit finds no partner and is added; the second File is a
  // sub-item but of kind mkAdd; Skipped has mkNone and leaves no link; the last File asks for a
  // merge but is a button, so it is added as well.
  TqxBar* child = NewBar(u"Child", {Sub(u"Edit"), Sub(u"File", mkAdd), Button(u"Skipped", 0, mkNone),
                                    Button(u"File", 0, mkMergeByCaption)});
  host->Merge(child);
  EXPECT_EQ(Captions(host->GetItemLinks()), u"File,Edit,File,File");
  EXPECT_EQ(host->GetItemLinks()->LinkAt(0)->GetItem(), file);
  EXPECT_EQ(file->GetItemLinks()->GetCount(), 0);
}

TEST_F(BarItemLinkMergeTest, TheManagersHandlerRedirectsALinkAndBadPlacesAreSkipped) {
  struct Case {
    TqxBarItemMergeKind Kind;
    int Index;
    const char16_t* Result;
  };
  // For mkAdd the index is an insertion place, so with two host links 0 to 2 are valid and 2
  // appends; 3 and -1 drop the link. For mkMergeByCaption it names a host link to merge into: 0 is
  // the button A, which takes no links, and 5 does not exist.
  const Case cases[] = {
      {mkAdd, 0, u"New,A,B"},        {mkAdd, 2, u"A,B,New"}, {mkAdd, 3, u"A,B"},
      {mkAdd, -1, u"A,B"},           {mkNone, 0, u"A,B"},    {mkMergeByCaption, 0, u"A,B"},
      {mkMergeByCaption, 5, u"A,B"},
  };
  for (const Case& c : cases) {
    // Kind and index arrive by reference and the handler's values replace those worked out from
    // the item, which is a plain mkAdd button in each row.
    Manager->SetOnMergeItemLink(
        TqxBarMergeItemLinkEvent([&c](TqxBarManager*, TqxBarItemLinks*, TqxBarItemLinks*, TqxBarItemLink*,
                                      TqxBarItemMergeKind& AKind, int& AIndex) {
          AKind = c.Kind;
          AIndex = c.Index;
        }));
    TqxBar* host = NewBar(u"Host", {Button(u"A"), Button(u"B")});
    host->Merge(NewBar(u"Child", {Button(u"New")}));
    EXPECT_EQ(Captions(host->GetItemLinks()), c.Result) << static_cast<int>(c.Kind) << " at " << c.Index;
  }
}

TEST_F(BarItemLinkMergeTest, AssigningCopiesTheLinksAndAppliesTheirVisibilityAtTheEnd) {
  TqxBarButton* a = Button(u"A");
  TqxBarButton* b = Button(u"B");
  TqxBar* source = NewBar(u"Source", {a, b, Button(u"C")});
  TqxBarItemLink* first = source->GetItemLinks()->LinkAt(0);
  first->SetData(7);
  first->SetUserCaption(u"Mine");
  first->SetPosition(ipContinuesRow);
  source->GetItemLinks()->LinkAt(1)->SetVisible(false);
  source->GetItemLinks()->LinkAt(1)->SetBeginGroup(true);

  // The target starts with a link of its own, so the caption check below also proves that Assign
  // replaces the old links instead of appending to them.
  TqxBar* copy = NewBar(u"Copy", {Button(u"Old")});
  copy->GetItemLinks()->Assign(source->GetItemLinks());
  TqxBarItemLinks* links = copy->GetItemLinks();
  ASSERT_EQ(Captions(links), u"Mine,B,C");
  EXPECT_EQ(links->LinkAt(0)->GetItem(), a);
  EXPECT_EQ(links->LinkAt(0)->GetData(), 7);
  EXPECT_TRUE(links->LinkAt(0)->GetUserDefine().Contains(udCaption));
  EXPECT_EQ(links->LinkAt(0)->GetPosition(), ipContinuesRow);
  EXPECT_FALSE(links->LinkAt(1)->GetVisible());
  EXPECT_TRUE(links->LinkAt(1)->GetBeginGroup());
  // The hidden state of B must have reached the derived list as well as the link: three links are
  // stored and two can be shown.
  EXPECT_EQ(links->GetCanVisibleItemCount(), 2);
  EXPECT_EQ(links->LinkAt(0)->GetCreatedFromMergingWith(), nullptr) << "no merge is running";

  // A refused item ends the copy with the owner's text; the links copied so far show as copied.
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  owner->Refused = b;
  try {
    owner->Links->Assign(source->GetItemLinks());
    ADD_FAILURE() << "the refused item raised nothing";
  } catch (const EqxException& e) {
    EXPECT_FALSE(e.Message().empty());
  }
  // The copy stopped at the second of three links: A is in, the link for the refused B is gone
  // again, and C was not reached.
  ASSERT_EQ(owner->Links->GetCount(), 1);
  EXPECT_EQ(owner->Links->LinkAt(0)->GetItem(), a);
  EXPECT_FALSE(owner->Links->GetAssigning());
  // While a list is assigning, Visible is only parked. Had the exception left that state on,
  // hiding A would not bring the count down from 1 to 0.
  owner->Links->LinkAt(0)->SetVisible(false);
  EXPECT_EQ(owner->Links->GetCanVisibleItemCount(), 0) << "Visible is no longer parked";
}

TEST_F(BarItemLinkMergeTest, ACopyTakesTheItemOfTheSameNameWhileUpdatingOrResetting) {
  TqxBarButton* open = Button(u"Open");
  open->SetName(u"OpenButton");
  TqxBar* source = NewBar(u"Source", {open});
  // Two components of one owner cannot share a name, so the second OpenButton needs a form of its
  // own.
  auto* form2 = NewObject<TForm>(Application);
  auto* manager2 = NewObject<TqxBarManager>(form2);
  auto* open2 = NewObject<TqxBarButton>(form2);
  open2->SetName(u"OpenButton");
  TqxBar* target = manager2->GetBars()->Add();

  target->GetItemLinks()->Assign(source->GetItemLinks());
  EXPECT_EQ(target->GetItemLinks()->LinkAt(0)->GetItem(), open) << "the source's item itself";
  manager2->Updating();
  target->GetItemLinks()->Assign(source->GetItemLinks());
  manager2->Updated();
  EXPECT_EQ(target->GetItemLinks()->LinkAt(0)->GetItem(), open2) << "while the manager updates";
  // This flag is global, so it is cleared straight after the call; left set, it would change how
  // later copies choose their items.
  qxBarResettingBar = true;
  target->GetItemLinks()->Assign(source->GetItemLinks());
  qxBarResettingBar = false;
  EXPECT_EQ(target->GetItemLinks()->LinkAt(0)->GetItem(), open2) << "while a bar resets";
}

TEST_F(BarItemLinkMergeTest, LinksReadWithTheirFormFindTheirItemsByName) {
  TqxBarButton* a = Button(u"A");
  a->SetName(u"ButtonA");
  TqxBarButton* b = Button(u"B");
  b->SetName(u"ButtonB");
  auto* popup = NewObject<TqxBarPopupMenu>(Form);
  popup->SetName(u"Popup1");
  popup->GetItemLinks()->Add(a);
  popup->GetItemLinks()->Add(b)->SetVisible(false);
  TqxBar* bar = NewBar(u"Tools", {b});

  TMemoryStream stream;
  stream.WriteComponent(Form);
  // Writing leaves the position at the end of the stream, so it must go back to 0 before reading.
  stream.SetPosition(0);
  auto* copy = NewObject<TForm>(nullptr);
  stream.ReadComponent(copy);
  auto* a2 = dynamic_cast<TqxBarItem*>(copy->FindComponent(u"ButtonA"));
  auto* b2 = dynamic_cast<TqxBarItem*>(copy->FindComponent(u"ButtonB"));
  auto* popup2 = dynamic_cast<TqxBarPopupMenu*>(copy->FindComponent(u"Popup1"));
  ASSERT_TRUE(a2 != nullptr && b2 != nullptr && popup2 != nullptr);
  TqxBarItemLinks* links = popup2->GetItemLinks();
  ASSERT_EQ(links->GetCount(), 2);
  // The links must lead to the items of the form just read. Finding the original a or b here would
  // mean that names were resolved against the wrong form.
  EXPECT_EQ(links->LinkAt(0)->GetItem(), a2);
  EXPECT_EQ(links->LinkAt(1)->GetItem(), b2);
  EXPECT_FALSE(links->LinkAt(1)->GetVisible());
  EXPECT_EQ(links->GetCanVisibleItemCount(), 1);
  TqxBar* bar2 = qxBarManagerOfOwner(copy)->BarByCaption(bar->GetCaption());
  ASSERT_NE(bar2, nullptr);
  ASSERT_EQ(bar2->GetItemLinks()->GetCount(), 1);
  EXPECT_EQ(bar2->GetItemLinks()->LinkAt(0)->GetItem(), b2);
}

TEST_F(BarItemLinkMergeTest, ParkedUsageAndCompactingSetTheRecentOrder) {
  auto* owner = NewObject<TTestLinksOwner>(Form, Manager);
  TqxBarItemLinks* links = owner->Links.get();
  for (const char16_t* caption : {u"A", u"B", u"C", u"D"}) links->Add(Button(caption));
  auto recent = [links] {
    String text;
    for (int i = 0; i < links->GetCount(); ++i) text += links->RecentItemAt(i)->GetCaption();
    return text;
  };
  // These two calls order the list by hand, with D on top. ApplyLoadedUsage then rebuilds the
  // order from the usage marks alone: A, C and D in list order, then the unused B, so D loses its
  // lead.
  links->LinkAt(1)->SetMostRecentlyUsed(false);
  links->LinkAt(3)->BringToTopInRecentList(true);
  links->ApplyLoadedUsage(false);
  EXPECT_EQ(recent(), u"ACDB") << "most recently used links lead in list order";
  EXPECT_EQ(links->LinkAt(1)->GetUseCount(), 0);
  EXPECT_EQ(links->LinkAt(3)->GetUseCount(), Manager->GetMostRecentlyUsedUseCount());

  // From ACDB, hiding C gives ADBC and marking A unused gives DBCA. Compacting then moves the
  // hidden C behind A for DBAC, and a second call finds nothing left to move.
  links->LinkAt(2)->SetVisible(false);          // C goes to the bottom
  links->LinkAt(0)->SetMostRecentlyUsed(false); // and A after it
  ASSERT_EQ(recent(), u"DBCA");
  links->CompactRecentList();
  EXPECT_EQ(recent(), u"DBAC") << "the hidden link goes behind the shown ones";
  links->CompactRecentList();
  EXPECT_EQ(recent(), u"DBAC");
}

} // namespace
