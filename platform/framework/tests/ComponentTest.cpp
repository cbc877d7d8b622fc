/*
 * Checks how components own, name and watch one another, how interfaces are queried and counted,
 * and what lists report as they change. A component that is freed leaves its owner and tells those
 * that asked for notice, so they can drop their pointers to it. The helper types log such calls or
 * set a flag from their destructor, which lets a test see the order and moment of each.
 */
#include <gtest/gtest.h>

#include "platform/framework/Lists.h"
#include "platform/framework/TypInfo.h"

namespace {

// Holds a reference to another component and drops it when told the other one goes.
class TWatcher : public TComponent {
  KX_CLASS(TWatcher, TComponent)
  using TComponent::TComponent;
  TComponent* Target = nullptr;
  std::vector<String> Removed;
  // Withdraws from the old target before the pointer is replaced; otherwise the old one would
  // still tell this watcher when it goes. Null is allowed and only withdraws.
  void SetTarget(TComponent* AValue) {
    if (Target) Target->RemoveFreeNotification(this);
    Target = AValue;
    if (Target) Target->FreeNotification(this);
  }
  // Insertions are passed to the base and not logged. A removal is logged whichever component it
  // concerns, but only the watched one clears the pointer.
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    inherited::Notification(AComponent, AOperation);
    if (AOperation != opRemove) return;
    // Asked while the component is whole: its class is still its own.
    Removed.push_back(AComponent->ClassName());
    if (AComponent == Target) Target = nullptr;
  }
};
KX_CLASS_INFO(TWatcher) {}

TEST(Components, OwnerFreesWhatItOwnsAndNamesStayUnique) {
  auto* owner = new TComponent(nullptr);
  auto* a = new TComponent(owner);
  auto* b = new TComponent(owner);
  a->SetName(u"First");
  // Names are found without regard to case, which is also why "FIRST" is refused for the second
  // component.
  EXPECT_EQ(owner->FindComponent(u"first"), a);
  EXPECT_EQ(a->GetComponentIndex(), 0);
  EXPECT_THROW(b->SetName(u"FIRST"), EComponentError);
  a->SetName(u"FIRST"); // only the case changes
  try {
    b->SetName(u"9lives");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"''9lives'' is not a valid component name");
  }
  b->SetName(u"Second");
  b->SetComponentIndex(0);
  EXPECT_EQ(owner->GetComponent(0), b);
  auto* other = new TComponent(nullptr);
  auto* clash = new TComponent(other);
  clash->SetName(u"Second");
  EXPECT_THROW(owner->InsertComponent(clash), EComponentError);
  // The refused insertion must leave the component with its old owner, which frees it at the end.
  EXPECT_EQ(clash->GetOwner(), other);
  // Freeing an owned component takes it off its owner's list, so the owner does not free it a
  // second time.
  b->Free();
  EXPECT_EQ(owner->GetComponentCount(), 1);
  EXPECT_EQ(owner->FindComponent(u"Second"), nullptr);
  owner->Free();
  other->Free();
}

TEST(Components, FreeNotificationsClearReferences) {
  auto* form = new TComponent(nullptr);
  auto* watcher = new TWatcher(nullptr);
  auto* sibling_watcher = new TWatcher(form);
  auto* target = new TWatcher(form);
  watcher->SetTarget(target);
  sibling_watcher->SetTarget(target);
  target->Free();
  EXPECT_EQ(watcher->Target, nullptr);
  EXPECT_EQ(sibling_watcher->Target, nullptr);
  EXPECT_EQ(watcher->Removed, std::vector<String>{u"TWatcher"});

  // Removing the notification means the watcher is no longer told.
  auto* second = new TComponent(nullptr);
  watcher->SetTarget(second);
  watcher->SetTarget(nullptr);
  second->Free();
  // Still the one entry from the first target: `second` was given up before it was freed.
  EXPECT_EQ(watcher->Removed.size(), 1u);

  // A watcher that dies first leaves nothing dangling in its target.
  auto* third = new TComponent(nullptr);
  watcher->SetTarget(third);
  watcher->Free();
  third->Free();
  form->Free();
}

TEST(Components, AWatchTellsWhetherItsComponentOutlivedACall) {
  auto* owner = new TComponent(nullptr);
  auto* first = new TComponent(owner);
  auto* second = new TComponent(owner);
  {
    // Two of the watches are on `first`, and both must learn of its end.
    detail::component_watch ownerWatch(owner), firstWatch(first), again(first), secondWatch(second);
    first->Free();
    EXPECT_TRUE(ownerWatch.alive());
    EXPECT_FALSE(firstWatch.alive());
    EXPECT_FALSE(again.alive());
    EXPECT_TRUE(secondWatch.alive());
    {
      // A watch that ends before those made earlier leaves them watching.
      detail::component_watch inner(owner);
      owner->Free();
      EXPECT_FALSE(inner.alive());
    }
    EXPECT_FALSE(ownerWatch.alive());
    EXPECT_FALSE(secondWatch.alive()) << "owned components go with their owner";
  }
  auto* later = new TComponent(nullptr);
  detail::component_watch watch(later);
  EXPECT_TRUE(watch.alive());
  later->Free();
  EXPECT_FALSE(watch.alive());
}

TEST(Components, DestroyingMarksOwnedComponentsAndTagDefaults) {
  struct TProbe : TComponent {
    using TComponent::TComponent;
    bool* Seen = nullptr;
    // Writes through `Seen` without a check, so the pointer must be set before the owner is freed.
    // The state is read here, while the component is being destroyed.
    ~TProbe() override { *Seen = GetComponentState().Contains(csDestroying); }
  };
  bool seen = false;
  auto* owner = new TComponent(nullptr);
  auto* probe = new TProbe(owner);
  probe->Seen = &seen;
  owner->Free();
  EXPECT_TRUE(seen);
  TComponent tagged(nullptr);
  tagged.SetTag(7);
  EXPECT_EQ(GetInt64Prop(&tagged, u"Tag"), 7);
}

TEST(Components, ComponentListDropsFreedComponents) {
  // False means the list does not own its items, so the test frees both components itself.
  TComponentList list(false);
  auto* a = new TComponent(nullptr);
  auto* b = new TComponent(nullptr);
  list.Add(a);
  list.Add(b);
  a->Free();
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0], b);
  // Taken out by hand before it is freed; Remove leaves the component alive.
  list.Remove(b);
  b->Free();
  EXPECT_EQ(list.GetCount(), 0);
}

struct IGreeter {
  KX_INTERFACE(IGreeter, "{6A3C1B52-0D2E-4C4F-9A77-0F8E5B1D2C3A}")
  virtual String Greet() = 0;
  virtual ~IGreeter() = default;
};
struct TGreeter : TInterfacedObject, IGreeter {
  bool* Freed;
  explicit TGreeter(bool* AFreed) : Freed(AFreed) {}
  ~TGreeter() override { *Freed = true; }
  String Greet() override { return u"hi"; }
};

TEST(Interfaces, QueriesAndCounting) {
  bool freed = false;
  auto* object = new TGreeter(&freed);
  {
    // The count goes to 1 here, to 2 with the successful query, back to 1 with _Release, and to 0
    // at the end of the block, which destroys the object.
    TInterfaceRef<IInterface> ref(object);
    void* found = nullptr;
    EXPECT_EQ(ref->QueryInterface(IGreeter::IID, &found), S_OK);
    // The cast from void* adjusts nothing, so the query must have stored the address of the
    // IGreeter part itself.
    EXPECT_EQ(static_cast<IGreeter*>(found)->Greet(), u"hi");
    ref->_Release(); // the query's reference
    EXPECT_EQ(object->RefCount(), 1);
    const TGUID unknown = TGUID::Parse("{00000000-1111-2222-3333-444444444444}");
    // Starts as non-null, so the check below proves that a failed query clears the result.
    found = reinterpret_cast<void*>(1);
    EXPECT_EQ(ref->QueryInterface(unknown, &found), E_NOINTERFACE);
    EXPECT_EQ(found, nullptr);
  }
  EXPECT_TRUE(freed);

  TComponent component(nullptr);
  // A component is not counted and answers -1. Its lifetime stays with its owner or, as here, its
  // scope.
  EXPECT_EQ(component._AddRef(), -1);
  EXPECT_TRUE(Supports(&component, IInterface::IID));
  EXPECT_FALSE(Supports(&component, IGreeter::IID));
}

TEST(Lists, NotifyReportsAddedExtractedAndDeleted) {
  struct TLoggingList : TList {
    std::vector<std::pair<void*, TListNotification>> Log;
    // Clears while this class's Notify is still in force; in the base destructor the call would no
    // longer reach it.
    ~TLoggingList() override { Clear(); }
    void Notify(void* APtr, TListNotification AAction) override { Log.emplace_back(APtr, AAction); }
  };
  int x = 1, y = 2, z = 3;
  TLoggingList list;
  list.Add(&x);
  list.Add(nullptr);
  list.Insert(0, &y);
  list.Extract(&x);
  // The list is y, nil by now. Replacing y reports it as deleted and then z as added, while the
  // nil item is never reported.
  list.Put(0, &z);
  list.Delete(0);
  using P = std::pair<void*, TListNotification>;
  EXPECT_EQ(
      list.Log,
      (std::vector<P>{
          {&x, lnAdded}, {&y, lnAdded}, {&x, lnExtracted}, {&y, lnDeleted}, {&z, lnAdded}, {&z, lnDeleted}}));
  EXPECT_EQ(list.GetCount(), 1); // the nil item
  try {
    list.Get(5);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (5)");
  }
}

TEST(Lists, SortMoveAndObjectOwnership) {
  int v[] = {3, 1, 2};
  TList list;
  for (int& i : v) list.Add(&i);
  list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
  EXPECT_EQ(*static_cast<int*>(list[0]), 1);
  // From 1, 2, 3 the move gives 2, 3, 1, and the exchange below gives 3, 2, 1.
  list.Move(0, 2);
  EXPECT_EQ(*static_cast<int*>(list.Last()), 1);
  list.Exchange(0, 1);
  EXPECT_EQ(*static_cast<int*>(list.First()), 3);

  bool freed = false;
  struct TFlagged : TObject {
    bool* Flag;
    explicit TFlagged(bool* AFlag) : Flag(AFlag) {}
    ~TFlagged() override { *Flag = true; }
  };
  {
    TObjectList owning;
    auto* kept = new TFlagged(&freed);
    owning.Add(kept);
    // Extract hands the object back without freeing it. Once added again, it goes with the list at
    // the end of the block.
    EXPECT_EQ(owning.Extract(kept), kept);
    EXPECT_FALSE(freed);
    owning.Add(kept);
  }
  EXPECT_TRUE(freed);
}

} // namespace
