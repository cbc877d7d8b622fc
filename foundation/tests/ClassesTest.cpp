/*
 * Exercises the class registries, owning lists, event handlers, collections and naming helpers
 * against small classes declared between the tests. Much of it concerns callbacks that free or
 * change the very object that is calling them: such a call must stop at once, report nothing more
 * and return null where it would have returned an item. Order is checked by letting handlers and
 * destructors append to a log that is compared as a whole, so an extra or missing notification
 * fails as well. The component collection tests share a fixture in which a form owns the parent
 * whose collection is examined.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "foundation/kxClasses.h"
#include "platform/rtl/IntText.h"

namespace {

// The family used for lookups: TDerived and TSibling descend from TBase, and TMostDerived from
// TDerived. TMostDerived and TSibling are never registered in the class list test, so they can
// only be found through an ancestor.
class TBase : public TObject {
  KX_CLASS(TBase, TObject)
};
class TDerived : public TBase {
  KX_CLASS(TDerived, TBase)
};
class TMostDerived : public TDerived {
  KX_CLASS(TMostDerived, TDerived)
};
class TSibling : public TBase {
  KX_CLASS(TSibling, TBase)
};
// The helpers stand outside that family, so a helper can never be matched by inheritance to one of
// its classes.
class THelperA : public TObject {
  KX_CLASS(THelperA, TObject)
};
class THelperB : public TObject {
  KX_CLASS(THelperB, TObject)
};
class THelperC : public TObject {
  KX_CLASS(THelperC, TObject)
};
KX_CLASS_INFO(TBase) {}
KX_CLASS_INFO(TDerived) {}
KX_CLASS_INFO(TMostDerived) {}
KX_CLASS_INFO(TSibling) {}
KX_CLASS_INFO(THelperA) {}
KX_CLASS_INFO(THelperB) {}
KX_CLASS_INFO(THelperC) {}

// Writes its id to the log as it is destroyed, which makes both the fact and the order of freeing
// visible. The log is borrowed and must outlive the object.
class TTracked : public TObject {
public:
  explicit TTracked(std::vector<int>* ALog, int AId) : FLog(ALog), FId(AId) {}
  ~TTracked() override { FLog->push_back(FId); }

private:
  std::vector<int>* FLog;
  int FId;
};

} // namespace

TEST(RegisteredClassList, ResolvesThroughInheritanceMostDerivedAndLatestWin) {
  // Both registration orders have to lead to the same answers.
  for (bool ancestor_first : {true, false}) {
    TkxRegisteredClassList list;
    if (ancestor_first) {
      list.Register(TBase::StaticClass(), THelperA::StaticClass());
      list.Register(TDerived::StaticClass(), THelperB::StaticClass());
    } else {
      list.Register(TDerived::StaticClass(), THelperB::StaticClass());
      list.Register(TBase::StaticClass(), THelperA::StaticClass());
    }
    EXPECT_EQ(list.GetItem(0)->ItemClass, TBase::StaticClass()); // ancestors first either way
    // The nearest registered ancestor is TDerived, so its helper wins over the one for TBase.
    EXPECT_EQ(list.FindClass(TMostDerived::StaticClass()), THelperB::StaticClass());
    // TSibling does not pass through TDerived, so the search goes straight to TBase.
    EXPECT_EQ(list.FindClass(TSibling::StaticClass()), THelperA::StaticClass());
    EXPECT_EQ(list.FindClass(TBase::StaticClass()), THelperA::StaticClass());
    // Known to the list only as a helper, not as a class that has one.
    EXPECT_EQ(list.FindClass(THelperA::StaticClass()), nullptr);

    // A second helper for the same class hides the first without replacing it: once THelperC is
    // taken out, THelperB answers again.
    list.Register(TDerived::StaticClass(), THelperC::StaticClass());
    EXPECT_EQ(list.FindClass(TMostDerived::StaticClass()), THelperC::StaticClass());
    list.Unregister(TDerived::StaticClass(), THelperC::StaticClass());
    EXPECT_EQ(list.FindClass(TMostDerived::StaticClass()), THelperB::StaticClass());
    // Both halves of the pair must match. TDerived and THelperA are each listed, but not together,
    // so the two entries stay.
    list.Unregister(TDerived::StaticClass(), THelperA::StaticClass()); // no such pair
    EXPECT_EQ(list.GetCount(), 2);
  }
}

TEST(RegisteredClasses, DescribedClassesSortByDescriptionAndAnswerByBothHalves) {
  TkxRegisteredClasses classes(true);
  // The text before the bar is the description and the text after it is the hint.
  classes.Register(TDerived::StaticClass(), u"TextEdit|Represents a single line text editor");
  classes.Register(TBase::StaticClass(), u"button");
  classes.Register(TSibling::StaticClass(), u"Button|second of its name");
  classes.Register(TBase::StaticClass(), u"ignored: listed already");
  // Four calls but three classes: the second text for TBase was dropped.
  EXPECT_EQ(classes.GetCount(), 3);
  EXPECT_EQ(classes.GetDescriptionByClass(TDerived::StaticClass()), u"TextEdit");
  EXPECT_EQ(classes.GetHintByClass(TDerived::StaticClass()), u"Represents a single line text editor");
  // Without a bar the whole text serves as both description and hint.
  EXPECT_EQ(classes.GetHintByClass(TBase::StaticClass()), u"button");
  EXPECT_EQ(classes.GetDescriptionByClass(THelperA::StaticClass()), u"");
  // The search respects case. TBase was added earlier as "button" and would be found first if it
  // did not.
  EXPECT_EQ(classes.FindByDescription(u"Button"), TSibling::StaticClass());
  EXPECT_EQ(classes.FindByDescription(u""), nullptr);
  EXPECT_EQ(classes.FindByClassName(u"TSibling"), TSibling::StaticClass());
  EXPECT_EQ(classes.FindByClassName(u"tsibling"), nullptr);
  EXPECT_EQ(GetClass(u"TDerived"), TDerived::StaticClass()); // registered for streaming too

  classes.SetSorted(true);
  // Without regard to case; the two buttons keep the order they were added in.
  EXPECT_EQ(classes.GetItem(0), TBase::StaticClass());
  EXPECT_EQ(classes.GetItem(1), TSibling::StaticClass());
  EXPECT_EQ(classes.GetDescription(2), u"TextEdit");
  // Once sorted, the list places a newcomer by its description instead of at the end.
  classes.Register(THelperA::StaticClass(), u"Alpha");
  EXPECT_EQ(classes.GetItem(0), THelperA::StaticClass());
  classes.Unregister(TBase::StaticClass());
  EXPECT_EQ(classes.GetIndexByClass(TBase::StaticClass()), -1);
  EXPECT_EQ(classes.GetCount(), 3);
  // The streaming registry is global and outlives the local list, so the classes are taken out
  // again to keep other tests unaffected.
  UnRegisterClasses(
      {TDerived::StaticClass(), TBase::StaticClass(), TSibling::StaticClass(), THelperA::StaticClass()});
}

TEST(ObjectList, FreesWhatItOwnsAndWhatItIsAskedTo) {
  std::vector<int> freed;
  {
    // Owns its items by default.
    TkxObjectList owning;
    for (int id = 1; id <= 3; ++id) owning.Add(new TTracked(&freed, id));
    // Index 1 holds the object with id 2.
    owning.FreeAndDelete(1);
    EXPECT_EQ(freed, std::vector<int>{2});
    owning.Clear();
    EXPECT_EQ(owning.GetCount(), 0);
    owning.Add(new TTracked(&freed, 4));
  }
  // Id 2 went by index, then Clear freed 1 and 3 in list order, and the destructor freed 4, which
  // was added after the Clear.
  EXPECT_EQ(freed, (std::vector<int>{2, 1, 3, 4}));
  freed.clear();
  auto* kept = new TTracked(&freed, 5);
  auto* removed = new TTracked(&freed, 6);
  {
    // A list that does not own its items still frees one when told to explicitly, but leaves the
    // rest alone when it is destroyed.
    TkxObjectList borrowing(false);
    borrowing.Add(kept);
    borrowing.Add(removed);
    EXPECT_EQ(borrowing.FreeAndRemove(removed), 1);
    // The object is already gone, so the search may compare the pointer but not look behind it.
    EXPECT_EQ(borrowing.FreeAndRemove(removed), -1);
  }
  EXPECT_EQ(freed, std::vector<int>{6});
  // Its destructor still writes to the log, which is why the log is declared before it and still
  // alive here.
  delete kept;
}

TEST(EventHandlerCollection, CallsEachHandlerOnceInOrder) {
  struct TReceiver : TObject {
    std::vector<String>* Log;
    String Name;
    // Reads AArgs as an int without a null test, so CallEvents has to supply something readable
    // even when the caller gives no arguments.
    void Handle(TObject*, const void* AArgs) {
      Log->push_back(Name + u":" + IntToStr(*static_cast<const int*>(AArgs)));
    }
  };
  std::vector<String> log;
  TReceiver a, b;
  a.Log = b.Log = &log;
  a.Name = u"a";
  b.Name = u"b";
  TkxEventHandlerCollection events;
  events.Add(TkxEventHandler(&a, &TReceiver::Handle));
  events.Add(TkxEventHandler(&b, &TReceiver::Handle));
  // The same object and method as the first handler, so it is not added again and the count stays
  // at 2.
  events.Add(TkxEventHandler(&a, &TReceiver::Handle));
  EXPECT_EQ(events.GetCount(), 2);
  int args = 7;
  events.CallEvents(nullptr, &args);
  // Matched by object and method: this is a new handler value, not the one that was added.
  events.Remove(TkxEventHandler(&a, &TReceiver::Handle));
  events.CallEvents(nullptr);
  // The last entry comes from the call without arguments, which the handler sees as 0.
  EXPECT_EQ(log, (std::vector<String>{u"a:7", u"b:7", u"b:0"}));
}

// A handler may remove a later one (whose object may be gone by then) or free the collection.
TEST(EventHandlerCollection, SkipsHandlersRemovedMeanwhileAndStopsWhenFreed) {
  // Action runs inside the handler, while CallEvents is still walking its handlers.
  struct TReceiver : TObject {
    std::vector<String>* Log;
    String Name;
    std::function<void()> Action;
    void Handle(TObject*, const void*) {
      Log->push_back(Name);
      if (Action) Action();
    }
  };
  std::vector<String> log;
  TReceiver a, b, c;
  a.Log = b.Log = c.Log = &log;
  a.Name = u"a";
  b.Name = u"b";
  c.Name = u"c";
  // Created on the heap because a handler frees it below.
  auto* events = NewObject<TkxEventHandlerCollection>();
  for (TReceiver* receiver : {&a, &b, &c}) events->Add(TkxEventHandler(receiver, &TReceiver::Handle));
  a.Action = [&] { events->Remove(TkxEventHandler(&b, &TReceiver::Handle)); };
  events->CallEvents(nullptr);
  // The first handler removed b before its turn came, and c is still reached after the gap.
  EXPECT_EQ(log, (std::vector<String>{u"a", u"c"}));

  log.clear();
  a.Action = [&] { events->Free(); };
  events->CallEvents(nullptr);
  // After the first handler returns the collection no longer exists, so CallEvents must notice
  // this without reading its own members, and c is not called.
  EXPECT_EQ(log, std::vector<String>{u"a"});
}

namespace {

class TSortItem : public TkxInterfacedCollectionItem {
  KX_CLASS(TSortItem, TkxInterfacedCollectionItem)
  using TkxInterfacedCollectionItem::TkxInterfacedCollectionItem;
  int Key = 0;
};
KX_CLASS_INFO(TSortItem) {}

} // namespace

TEST(InterfacedCollection, SortsByItsCompareEventAndReportsChanges) {
  TComponent owner(nullptr);
  TkxOwnedInterfacedCollection items(&owner, TSortItem::StaticClass());
  std::vector<TCollectionItem*> changes;
  // Records the item each report names; null stands for the collection as a whole.
  items.SetOnChange([&](TObject*, TCollectionItem* AItem) { changes.push_back(AItem); });
  for (int key : {3, 1, 2}) static_cast<TSortItem*>(items.Add())->Key = key;
  auto key_order = [&] {
    std::vector<int> keys;
    for (int i = 0; i < items.GetCount(); ++i) keys.push_back(static_cast<TSortItem*>(items.GetItem(i))->Key);
    return keys;
  };
  items.Sort(); // no compare event: the order stays
  EXPECT_EQ(key_order(), (std::vector<int>{3, 1, 2}));
  items.SetOnCompare([](TObject*, TCollectionItem* A, TCollectionItem* B) {
    return static_cast<TSortItem*>(A)->Key - static_cast<TSortItem*>(B)->Key;
  });
  changes.clear();
  // Switching sorting on sorts at once, with the compare event set just before.
  items.SetSorted(true);
  EXPECT_EQ(key_order(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(changes, std::vector<TCollectionItem*>{nullptr}); // once, for the whole collection
  // Key is 0 from construction, so the item already has its final key while Add runs; the
  // assignment only spells it out.
  static_cast<TSortItem*>(items.Add())->Key = 0;
  EXPECT_EQ(key_order(), (std::vector<int>{0, 1, 2, 3}));

  TSortItem* item = static_cast<TSortItem*>(items.GetItem(0));
  void* found = nullptr;
  EXPECT_EQ(item->QueryInterface(IInterface::IID, &found), S_OK);
  EXPECT_EQ(item->_AddRef(), -1); // counted by its owner, which does not count
  EXPECT_EQ(items._Release(), -1);
}

TEST(InterfacedCollection, OnChangeMayFreeTheCollection) {
  TComponent owner(nullptr);
  // On the heap, since the change handler frees it in the middle of Add.
  auto* items = NewObject<TkxOwnedInterfacedCollection>(&owner, TSortItem::StaticClass());
  items->Add();
  int changes = 0;
  items->SetOnChange([&](TObject*, TCollectionItem*) {
    ++changes;
    items->Free();
  });
  EXPECT_EQ(items->Add(), nullptr) << "the new item went with the collection";
  // Freeing the collection, with an item still in it, must not raise the event a second time.
  EXPECT_EQ(changes, 1);
}

namespace {

class TTestItem;

// Gives the items a parent component with a collection to join. The destructor frees Items itself,
// as the collection is not an owned component.
class TTestParent : public TComponent {
  KX_CLASS(TTestParent, TComponent)
  explicit TTestParent(TComponent* AOwner);
  ~TTestParent() override;
  TkxComponentCollection* Items;
};

// Logs the two notification paths apart: "notify" for a step in the life of one item, "change" for
// what is reported outwards. A null item in a change is written as "(all)".
class TLoggedCollection : public TkxComponentCollection {
  KX_CLASS(TLoggedCollection, TkxComponentCollection)
  using TkxComponentCollection::TkxComponentCollection;
  std::vector<String> Log;

protected:
  void Notify(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) override {
    Log.push_back(u"notify " + GetEnumName(TypeInfo<TkxComponentCollectionNotification>(), AAction) + u" " +
                  AItem->GetName());
  }
  void Update(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) override {
    Log.push_back(u"change " + GetEnumName(TypeInfo<TkxComponentCollectionNotification>(), AAction) + u" " +
                  (AItem ? AItem->GetName() : String(u"(all)")));
    // The base still has to do its own work after the logging.
    inherited::Update(AItem, AAction);
  }
  // Stripped from the class name when an item is named, so TTestItem contributes "Item".
  String GetItemNamePrefix() override { return u"TTest"; }
};
KX_CLASS_INFO(TLoggedCollection) {}

// Carries one value, so that copying and streaming have something to show. Assign takes over the
// value alone; the name of the source is left behind.
class TTestItem : public TkxComponentCollectionItem {
  KX_CLASS(TTestItem, TkxComponentCollectionItem)
  using TkxComponentCollectionItem::TkxComponentCollectionItem;
  int GetValue() const { return FValue; }
  void SetValue(int AValue) { FValue = AValue; }
  void Assign(TPersistent* ASource) override {
    if (auto* item = dynamic_cast<TTestItem*>(ASource))
      FValue = item->FValue;
    else
      inherited::Assign(ASource);
  }

protected:
  TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) override {
    // The cast is unchecked, so test items may only be given a TTestParent as parent.
    return static_cast<TTestParent*>(AParent)->Items;
  }

private:
  int FValue = 0;
};
// Publishing Value under this name is what lets the reader set it from the stream.
KX_CLASS_INFO(TTestItem) { C.Property(u"Value", &TTestItem::GetValue, &TTestItem::SetValue); }

// Finds the same collection through its parent but is not of the collection's item class, so
// joining has to be refused.
class TOtherItem : public TkxComponentCollectionItem {
  KX_CLASS(TOtherItem, TkxComponentCollectionItem)
  using TkxComponentCollectionItem::TkxComponentCollectionItem;

protected:
  TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) override {
    return static_cast<TTestParent*>(AParent)->Items;
  }
};
KX_CLASS_INFO(TOtherItem) {}

KX_CLASS_INFO(TTestParent) {}
TTestParent::TTestParent(TComponent* AOwner)
    : TComponent(AOwner), Items(NewObject<TLoggedCollection>(this, TTestItem::StaticClass())) {}
TTestParent::~TTestParent() { Items->Free(); }

// A form of the framework's kind, as the naming routines recognise one.
class TCustomForm : public TComponent {
  KX_CLASS(TCustomForm, TComponent)
  using TComponent::TComponent;
};
KX_CLASS_INFO(TCustomForm) {}
class TTestForm : public TCustomForm {
  KX_CLASS(TTestForm, TCustomForm)
  using TCustomForm::TCustomForm;
};
KX_CLASS_INFO(TTestForm) {}

// Form owns Parent, and Parent frees its collection, so freeing Form in TearDown cleans up after
// each test. The parent's name matters: item names are built from it.
class ComponentCollection : public ::testing::Test {
protected:
  void SetUp() override {
    Form = NewObject<TTestForm>(nullptr);
    Parent = NewObject<TTestParent>(Form);
    Parent->SetName(u"Bars");
  }
  void TearDown() override { Form->Free(); }
  // The downcast holds because the constructor of TTestParent creates exactly this collection
  // class.
  std::vector<String>& Log() { return static_cast<TLoggedCollection*>(Parent->Items)->Log; }
  TTestForm* Form;
  TTestParent* Parent;
};

} // namespace

TEST_F(ComponentCollection, AnItemFreedByOnChangeAsItJoinsIsNotNamed) {
  TkxComponentCollection* items = Parent->Items;
  // Added before the handler is set, so it survives and shows that only the newcomers vanish.
  TkxComponentCollectionItem* kept = items->Add();
  items->SetOnChange(
      [](TObject*, TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) {
        if (AAction == ccnAdded) AItem->Free();
      });
  // Add and Insert must return null rather than a pointer to the freed item.
  EXPECT_EQ(items->Add(), nullptr);
  EXPECT_EQ(items->Insert(0), nullptr);
  ASSERT_EQ(items->GetCount(), 1);
  EXPECT_EQ(items->GetItem(0), kept);
  EXPECT_EQ(Form->GetComponentCount(), 2) << "the parent and the kept item";
}

TEST_F(ComponentCollection, ReportsAddedChangedExtractingExtractedAndDeletingInOrder) {
  TkxComponentCollection* items = Parent->Items;
  std::vector<String> events;
  items->SetOnChange(
      [&](TObject*, TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) {
        events.push_back(IntToStr(AAction) + u":" + (AItem ? AItem->GetName() : String()));
      });
  TkxComponentCollectionItem* first = items->Add();
  TkxComponentCollectionItem* second = items->Add();
  // Owned by the parent's owner, named after the parent and the class without its prefix.
  EXPECT_EQ(first->GetOwner(), Form);
  EXPECT_EQ(first->GetName(), u"BarsItem1");
  EXPECT_EQ(second->GetName(), u"BarsItem2");
  EXPECT_EQ(first->GetParentComponent(), Parent);
  EXPECT_EQ(second->GetID(), first->GetID() + 1);
  EXPECT_EQ(items->FindItemByID(second->GetID()), second);
  // Moves the second item to the front, so that Delete(1) below removes the first one. The move is
  // reported as one change of the whole collection.
  second->SetIndex(0);
  EXPECT_EQ(first->GetIndex(), 1);
  items->Delete(1);
  // The added entries end without a name because an item is named only after it has joined. On the
  // way out the order is deleting, extracting, extracted, and the name is still readable at the
  // last step.
  EXPECT_EQ(Log(), (std::vector<String>{u"notify ccnAdded ", u"change ccnAdded ", u"notify ccnAdded ",
                                        u"change ccnAdded ", u"change ccnChanged (all)",
                                        u"notify ccnDeleting BarsItem1", u"notify ccnExtracting BarsItem1",
                                        u"notify ccnExtracted BarsItem1", u"change ccnExtracted BarsItem1"}));
  // One event for each "change" line of the log; the "notify" lines raise none.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events.back(), u"3:BarsItem1");

  Log().clear();
  events.clear();
  items->BeginUpdate();
  TkxComponentCollectionItem* third = items->Insert(0);
  // The deleted item gave its name back, so number 1 is free again although BarsItem2 is still in
  // use.
  EXPECT_EQ(third->GetName(), u"BarsItem1");
  EXPECT_EQ(items->IndexOf(third), 0);
  EXPECT_TRUE(events.empty());
  items->EndUpdate(true);
  // The insertion was held back during the update and comes out as a single change with no item:
  // ordinal 1, then an empty name.
  EXPECT_EQ(events, std::vector<String>{u"1:"});

  // An item of another class is refused without a word.
  auto* stranger = NewObject<TOtherItem>(Form);
  // Joining is attempted through the parent, the way a loaded component would do it.
  stranger->SetParentComponent(Parent);
  EXPECT_EQ(stranger->GetCollection(), nullptr);
  EXPECT_EQ(items->GetCount(), 2);
  items->Remove(second);
  items->Clear();
  EXPECT_EQ(items->GetCount(), 0);
  EXPECT_EQ(Form->GetComponentCount(), 2); // the parent and the stranger
}

TEST_F(ComponentCollection, AssignsAndReadsItemsFromAFormStream) {
  TkxComponentCollection* items = Parent->Items;
  for (int value : {10, 20}) static_cast<TTestItem*>(items->Add())->SetValue(value);
  auto* other = NewObject<TTestParent>(Form);
  other->SetName(u"Other");
  // Copies the values into new items owned by the same form. Their names come from the new parent,
  // as the names of the originals are taken.
  other->Items->Assign(items);
  ASSERT_EQ(other->Items->GetCount(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(other->Items->GetItem(1))->GetValue(), 20);
  EXPECT_EQ(other->Items->GetItem(1)->GetName(), u"OtherItem2");

  TMemoryStream stream;
  {
    TWriter writer(&stream);
    // Builds by hand what ReadItems expects: the collection marker, then for each item an integer
    // and a list of property names with values, and an end mark after the last item.
    writer.WriteValue(vaCollection);
    for (int value : {7, 8, 9}) {
      writer.WriteInteger(value); // an order value, skipped by the reader
      writer.WriteListBegin();
      writer.WriteStr(u"Value");
      writer.WriteInteger(value);
      writer.WriteListEnd();
    }
    writer.WriteListEnd();
  }
  stream.SetPosition(0);
  // Two items exist and three are in the stream, so existing items are refilled before a new one
  // is added.
  TkxComponentCollectionItem* reused = other->Items->GetItem(0);
  TReader reader(&stream);
  other->Items->ReadItems(&reader);
  ASSERT_EQ(other->Items->GetCount(), 3);
  EXPECT_EQ(other->Items->GetItem(0), reused);
  EXPECT_EQ(static_cast<TTestItem*>(other->Items->GetItem(0))->GetValue(), 7);
  EXPECT_EQ(static_cast<TTestItem*>(other->Items->GetItem(2))->GetValue(), 9);
  // Fully consumed, so a reader could go on with whatever came next in a form.
  EXPECT_EQ(stream.GetPosition(), stream.GetSize());

  // Without a parent component an item still joins, and goes with its collection.
  auto* orphans = NewObject<TkxComponentCollection>(nullptr, TTestItem::StaticClass());
  TkxComponentCollectionItem* orphan = orphans->Add();
  EXPECT_EQ(orphan->GetCollection(), orphans);
  // With no parent there is no name to build on, and the class name merely loses its leading T.
  EXPECT_EQ(orphan->GetName(), u"TestItem1");
  orphans->Free();
}

// A list whose OnNotify frees it says nothing more: no change is reported and no item is touched.
TEST(ComponentList, StopsWhenOnNotifyFreesIt) {
  // AIn is in the list from the start and AOut is not, so each action has a component it can use.
  struct Case {
    const char* Name;
    std::function<void(TkxComponentList*, TComponent* AIn, TComponent* AOut)> Act;
  };
  const Case cases[] = {
      {"adding", [](TkxComponentList* AList, TComponent*, TComponent* AOut) { AList->Add(AOut); }},
      {"removing", [](TkxComponentList* AList, TComponent* AIn, TComponent*) { AList->Remove(AIn); }},
      {"clearing", [](TkxComponentList* AList, TComponent*, TComponent*) { AList->Clear(); }},
      {"an item freed", [](TkxComponentList*, TComponent* AIn, TComponent*) { AIn->Free(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* in = NewObject<TComponent>(nullptr);
    auto* second = NewObject<TComponent>(nullptr);
    auto* out = NewObject<TComponent>(nullptr);
    // Freed by the handler in each case, so there is no delete at the end of the loop.
    auto* list = new TkxComponentList;
    list->Add(in);
    list->Add(second);
    int changed = 0;
    bool freed = false;
    // Freeing the list tells it of the items it still holds: it is freed once.
    list->SetOnNotify([&](TObject* ASender, TComponent*, TListNotification) {
      // The flag is set before Free is called, so the notifications that Free itself causes find
      // it set and do nothing.
      if (!std::exchange(freed, true)) static_cast<TkxComponentList*>(ASender)->Free();
    });
    list->SetOnComponentListChanged(
        [&](TObject*, TComponent*, TkxComponentCollectionNotification) { ++changed; });
    // In that case the action has already freed the component, and the cleanup below must not free
    // it twice.
    const bool inFreed = std::string(c.Name) == "an item freed";
    c.Act(list, in, out);
    EXPECT_TRUE(freed);
    EXPECT_EQ(changed, 0);
    // The items outlive the list that watched them.
    if (!inFreed) in->Free();
    second->Free();
    out->Free();
  }
}

TEST(ComponentList, WatchesComponentsItDoesNotOwn) {
  class TFormsOnly : public TkxComponentList {
  protected:
    // Descendants count too: the forms used here are of class TTestForm.
    TClass AcceptedItemClass() override { return TCustomForm::StaticClass(); }
  };
  auto* form = NewObject<TTestForm>(nullptr);
  auto* other = NewObject<TComponent>(nullptr);
  auto* gone = NewObject<TTestForm>(nullptr);
  std::vector<String> log;
  auto* list = new TFormsOnly;
  list->SetOnNotify([&](TObject*, TComponent* AComponent, TListNotification AAction) {
    // Anything but the form is logged as gone, so a notification about the refused component would
    // show up as an extra line.
    log.push_back(u"notify " + IntToStr(AAction) + (AComponent == form ? u" form" : u" gone"));
  });
  list->SetOnComponentListChanged(
      [&](TObject*, TComponent* AComponent, TkxComponentCollectionNotification AAction) {
        log.push_back(u"changed " + IntToStr(AAction) + (AComponent ? u"" : u" (all)"));
      });
  list->Add(form);
  list->Add(other); // not accepted: taken out again without a word
  EXPECT_EQ(list->GetCount(), 1);
  // An update holds back the list-changed event but not the item notification, so "notify 0 gone"
  // is followed by one change for the whole list.
  list->BeginUpdate();
  list->Add(gone);
  list->EndUpdate();
  // The list does not own the form, yet it has to let go of it before the pointer dangles.
  gone->Free(); // leaves the list
  EXPECT_EQ(list->GetCount(), 1);
  list->BeginUpdate();
  // Ends the update without a report, so this pair adds nothing to the log.
  list->CancelUpdate();
  EXPECT_EQ(log, (std::vector<String>{u"notify 0 form", u"changed 0", u"notify 0 gone", u"changed 1 (all)",
                                      u"notify 1 gone", u"changed 3"}));
  log.clear();
  list->Clear();
  // The item is notified with ordinal 2 here, while a component that left by being freed was
  // notified with 1.
  EXPECT_EQ(log, (std::vector<String>{u"notify 2 form", u"changed 1 (all)"}));
  list->Add(form);
  log.clear();
  delete list;
  EXPECT_EQ(log, std::vector<String>{u"notify 2 form"}); // no list-changed event while it goes
  // Neither the list's Clear nor its destruction freed the components.
  form->Free();
  other->Free();
}

TEST(ClassesRoutines, UniqueNamesAndOwners) {
  auto* form = NewObject<TTestForm>(nullptr);
  auto* panel = NewObject<TComponent>(form);
  // The chain of owners is item, panel, form.
  auto* item = NewObject<TTestItem>(panel);
  EXPECT_EQ(kxRootOwner(item), form);
  EXPECT_EQ(kxRootOwner(form), form);
  EXPECT_EQ(kxFindOwnerForm(item), form);
  // The search starts at the owner, so a form does not find itself.
  EXPECT_EQ(kxFindOwnerForm(form), nullptr);

  EXPECT_EQ(kxMakeUniqueComponentName(nullptr, nullptr, item), u"TestItem1");
  panel->SetName(u"TESTITEM1"); // taken without regard to case, deeper owners too
  NewObject<TComponent>(panel)->SetName(u"TestItem2");
  // TESTITEM1 blocks number 1 despite its case, and the component nested under the panel blocks
  // number 2.
  EXPECT_EQ(kxMakeUniqueComponentName(nullptr, nullptr, item), u"TestItem3");
  // The panel's name comes first, then the class name without the given prefix, also matched
  // without regard to case, then the first free number.
  EXPECT_EQ(kxMakeUniqueComponentName(form, panel, item, u"", u"ttest"), u"TESTITEM1Item1");
  // Characters that an identifier cannot hold are dropped, and a wanted name that is free gets no
  // number.
  EXPECT_EQ(kxMakeUniqueComponentName(form, nullptr, item, u"Sub-Menu!"), u"SubMenu");
  // An identifier cannot start with a digit, so the class name is put in front.
  EXPECT_EQ(kxMakeUniqueComponentName(form, nullptr, item, u"2nd"), u"TestItem2nd");
  NewObject<TComponent>(form)->SetName(u"SubMenu");
  EXPECT_EQ(kxMakeUniqueComponentName(form, nullptr, item, u"Sub-Menu!"), u"SubMenu1");
  form->Free();
}

TEST(ClassesRoutines, TextsCharactersAndArithmetic) {
  struct Case {
    const char16_t* Text;
    const char16_t* Description;
    const char16_t* Hint;
  };
  // The split is at the first bar, so later bars stay in the hint. A lone bar gives two empty
  // halves, unlike a text with no bar.
  for (const Case& c :
       {Case{u"TextEdit|Represents a single line text editor", u"TextEdit",
             u"Represents a single line text editor"},
        Case{u"Plain", u"Plain", u"Plain"}, Case{u"a|b|c", u"a", u"b|c"}, Case{u"|", u"", u""}}) {
    EXPECT_EQ(kxDescriptionPart(c.Text), c.Description);
    EXPECT_EQ(kxHintPart(c.Text), c.Hint);
  }
  // The emoji takes two UTF-16 units, so the text is four units long and b is at position 4,
  // counted from 1.
  const String text = u"a\U0001F600b";
  EXPECT_EQ(*kxCharPointer(text, 4), u'b');
  EXPECT_EQ(kxCharLength(text, 2), 2);
  EXPECT_EQ(kxCharLength(text, 1), 1);
  // Beyond the end there is no character, so the length is 0.
  EXPECT_EQ(kxCharLength(text, 99), 0);
  // Rounds down, not towards zero: the middle of -3 and 0 is -1.5 and becomes -2, while 1.5
  // becomes 1.
  EXPECT_EQ(kxRangeMiddle(-3, 0), -2);
  EXPECT_EQ(kxRangeMiddle(3, 0), 1);
  // The plain sum of the two would not fit in 32 bits.
  EXPECT_EQ(kxRangeMiddle(INT32_MAX, INT32_MAX), INT32_MAX);
  // Zero counts as positive.
  EXPECT_EQ(kxSignOf(0), 1);
  EXPECT_EQ(kxSignOf(-5), -1);
  EXPECT_EQ(kxWindowClassName(nullptr), u"");
  int calls = 0;
  kxInvokeNotifyEvent(nullptr, [&](TObject*) { ++calls; });
  // An event with no handler is skipped, so the count stays at 1.
  kxInvokeNotifyEvent(nullptr, TNotifyEvent());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(kxMakeSize(2, 3), TSize(2, 3));
  TComponent owner(nullptr);
  TOwnedCollection collection(&owner, TCollectionItem::StaticClass());
  EXPECT_EQ(kxGetPersistentOwner(&collection), &owner);
  EXPECT_EQ(kxGetPersistentOwner(nullptr), nullptr);
}
