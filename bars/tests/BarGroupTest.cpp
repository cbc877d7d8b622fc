/*
 * Exercises bar groups, their change notices and streaming, and the object lists, without any
 * input or painting. Groups come from a manager, hold items and other groups, and are checked
 * through the names of their members in order. Changes run in two directions: enabled and visible
 * states go down from a group to its members, while a member's own change goes up to the listeners
 * of the list that holds it. The last test uses object lists alone, without a form or manager.
 */
#include <gtest/gtest.h>

#include "bars/qxBarGroup.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarPersistent.h"
#include "bars/qxObjectList.h"
#include "platform/framework/Streams.h"

#include "BarTestSupport.h"

namespace {

using BarGroupTest = BarsTest;

// Joins the names of the direct members with commas, as in "Item,C", so one comparison covers both
// membership and order. Members of nested groups are not listed.
String members(TqxBarGroup* AGroup) {
  String names;
  for (int i = 0; i < AGroup->GetCount(); ++i) names += (i > 0 ? u"," : u"") + AGroup->GetItem(i)->GetName();
  return names;
}

TEST_F(BarGroupTest, RefusesRecursionAndKeepsEachMemberOnce) {
  auto* manager = NewObject<TqxBarManager>(Form);
  TqxBarGroup* a = manager->CreateGroup();
  TqxBarGroup* b = manager->CreateGroup();
  TqxBarGroup* c = manager->CreateGroup();
  TqxBarItem* item = manager->AddItem(TqxBarItem::StaticClass());
  item->SetName(u"Item");
  b->SetName(u"B");
  c->SetName(u"C");
  EXPECT_EQ(a->GetOwner(), Form) << "groups belong to the manager's owner";
  EXPECT_EQ(manager->GetGroupCount(), 3);

  a->Add(item);
  // Neither the second Add of the same item nor the null raises an error or leaves an entry: the
  // list ends as Item and C.
  a->Add(item);
  a->Add(nullptr);
  a->Add(c);
  c->Add(b);
  EXPECT_EQ(members(a), u"Item,C");
  EXPECT_TRUE(a->Contains(b)) << "at any depth";

  const String recursive = u"You cannot create recursive groups";
  // With a holding c and c holding b, the three pairs cover a group added to itself, a loop over
  // two levels (a into b) and a loop over one (c into b).
  for (auto [group, added] : {std::pair{a, a}, {b, a}, {b, c}}) {
    // The members are noted before the attempt, since a refused Add must leave the group as it
    // was.
    String before = members(group);
    try {
      group->Add(added);
      ADD_FAILURE() << "no exception";
    } catch (const EqxException& e) {
      EXPECT_EQ(e.Message(), recursive);
    }
    EXPECT_EQ(members(group), before) << "nothing changed";
  }

  b->Free();
  EXPECT_EQ(c->GetCount(), 0) << "a freed member leaves its groups";
  EXPECT_EQ(manager->GetGroupCount(), 2);
  manager->Free();
  EXPECT_EQ(Form->GetComponentCount(), 0) << "the manager freed its groups and items";
}

TEST_F(BarGroupTest, PassesEnabledAndVisibleToMembersAtAnyDepth) {
  auto* manager = NewObject<TqxBarManager>(Form);
  TqxBarGroup* outer = manager->CreateGroup();
  TqxBarGroup* inner = manager->CreateGroup();
  TqxBarItem* first = manager->AddItem(TqxBarItem::StaticClass());
  TqxBarItem* second = manager->AddItem(TqxBarItem::StaticClass());
  TqxBarItem* outside = manager->AddItem(TqxBarItem::StaticClass());
  outer->Add(first);
  outer->Add(inner);
  inner->Add(second);

  // Both values are set on the outer group alone. They reach first and inner as direct members and
  // second only by way of inner, while outside belongs to no group and must keep its defaults.
  outer->SetVisible(ivInCustomizing);
  outer->SetEnabled(false);
  const TqxBarComponent* reached[] = {first, second, inner};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reached[i]->GetVisible(), ivInCustomizing) << i;
    EXPECT_FALSE(reached[i]->GetEnabled()) << i;
  }
  EXPECT_EQ(outside->GetVisible(), ivAlways);
  EXPECT_TRUE(outside->GetEnabled());
  EXPECT_FALSE(manager->IsUpdateLocked()) << "every update block closed";
}

// Keeps the components it is told of in order, including null ones, so a test can compare the
// whole sequence.
class RecordingListener : public IqxBarComponentChangeListener {
public:
  void ComponentChanged(TqxBarComponent* AComponent) override { Changes.push_back(AComponent); }
  void ComponentDestroyed(TqxBarComponent*) override {}
  std::vector<TqxBarComponent*> Changes;
};

TEST_F(BarGroupTest, MemberChangesReachTheListsListeners) {
  auto* manager = NewObject<TqxBarManager>(Form);
  TqxBarGroup* group = manager->CreateGroup();
  TqxBarItem* item = manager->AddItem(TqxBarItem::StaticClass());
  RecordingListener direct;
  item->AddChangeListener(&direct);
  item->Changed(false);
  item->Changed(true);
  // Changed(false) names the item itself, while Changed(true) hands the listener a null component,
  // so listeners must cope with null.
  EXPECT_EQ(direct.Changes, (std::vector<TqxBarComponent*>{item, nullptr}));

  group->Add(item);
  std::vector<TComponent*> reported;
  struct Recorder {
    std::vector<TComponent*>* Reported;
    // Only the changed action is kept, so notices of other kinds from the list do not count.
    void Record(TObject*, TComponent* AComponent, TkxComponentCollectionNotification AAction) {
      if (AAction == ccnChanged) Reported->push_back(AComponent);
    }
  } recorder{&reported};
  group->GetItems()->SetOnComponentListChanged(TkxComponentListChangeEvent(&recorder, &Recorder::Record));
  item->Changed(false);
  // The change made inside the update block is not delivered, and CancelUpdate does not make up
  // for it: one entry remains from the two changes.
  group->GetItems()->BeginUpdate();
  item->Changed(false);
  group->GetItems()->CancelUpdate();
  EXPECT_EQ(reported, (std::vector<TComponent*>{item})) << "held back during the list's update";

  group->Remove(item);
  item->Changed(false);
  EXPECT_EQ(reported.size(), 1u) << "a removed member no longer reports to the list";
  item->RemoveChangeListener(&direct);
}

TEST_F(BarGroupTest, StreamsItsMembersByNameAndSkipsUnknownOnes) {
  auto* manager = NewObject<TqxBarManager>(Form);
  // Streamed items belong to the form, as the form loader makes them.
  auto* one = NewObject<TqxBarItem>(Form);
  auto* two = NewObject<TqxBarItem>(Form);
  auto* gone = NewObject<TqxBarItem>(Form);
  one->SetName(u"One");
  two->SetName(u"Two");
  gone->SetName(u"Gone");
  TqxBarGroup* source = manager->CreateGroup();
  source->Add(two);
  source->Add(gone);
  source->Add(one);
  TMemoryStream stream;
  // The group is written while all three members exist, so the stream holds the name of Gone as
  // well. Freeing that item afterwards leaves a name that nothing answers to when the stream is
  // read.
  stream.WriteComponent(source);
  source->Free();
  gone->Free();

  TqxBarGroup* copy = manager->CreateGroup();
  // Two is already a member before reading and is also named in the stream, yet it appears once in
  // the result.
  copy->Add(two);
  stream.SetPosition(0);
  stream.ReadComponent(copy);
  EXPECT_EQ(members(copy), u"Two,One") << "the unknown name was passed over";
}

TEST_F(BarGroupTest, OptionObjectsAreNamedAfterTheirManager) {
  auto* manager = NewObject<TqxBarManager>(Form);
  manager->SetName(u"BarManager1");
  TqxBarPersistent options(manager);
  EXPECT_EQ(options.GetOwner(), manager);
  EXPECT_EQ(options.GetNamePath(), manager->GetNamePath() + u"." + options.ClassName());
}

TEST(BarObjectList, KeepsEachObjectOnceAndCombinesLists) {
  TObject a, b, c;
  TqxObjectList first, second, result;
  EXPECT_EQ(first.First(), nullptr);
  EXPECT_EQ(first.Last(), nullptr);
  first.Add(&a);
  first.Add(&b);
  first.Add(&a);
  first.Add(nullptr);
  second.Add(&b);
  second.Add(&c);
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_EQ(first.Last(), &b);

  result.Add(&c);
  // The lists are {a, b} and {b, c}, so b, being in both, drops out. The c put into the result
  // beforehand does not stay in front: the old content is replaced.
  result.XorList(&first, &second);
  EXPECT_EQ(result.List(), (std::vector<void*>{&a, &c}));
  // Of b and c only b is new to the result, so it goes to the end and c keeps its place.
  result.AddList(&second);
  EXPECT_EQ(result.List(), (std::vector<void*>{&a, &c, &b}));

  TList plain;
  plain.Add(&a);
  plain.Add(&a);
  result.CopyFrom(&plain);
  EXPECT_EQ(result.List(), (std::vector<void*>{&a})) << "no duplicates into the object list";
  // Copying replaces what the plain list held: its two entries of a give way to a and b.
  first.CopyTo(&plain);
  EXPECT_EQ(plain.List(), (std::vector<void*>{&a, &b}));

  // Into a plain list the objects come as they are, duplicates included, with the capacity.
  TList source;
  source.SetCapacity(16);
  source.Add(&c);
  source.Add(&c);
  TqxObjectList::CopyFromList(&source, &plain);
  EXPECT_EQ(plain.List(), (std::vector<void*>{&c, &c}));
  EXPECT_EQ(plain.GetCapacity(), 16);
}

} // namespace
