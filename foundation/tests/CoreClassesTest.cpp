/*
 * Checks the base classes for interface lookup without reference counting, for owned objects that
 * copy their own kind, for reports of freed components and for a doubly linked list. Small probe
 * classes expose what the bases do: one answers a single interface, another counts its copies.
 * Objects made with NewObject are freed explicitly by the tests, since interface references do not
 * keep them alive or destroy them.
 */
#include <gtest/gtest.h>

#include "foundation/qxCoreClasses.h"

namespace {

struct IProbe {
  KX_INTERFACE(IProbe, "{6E1C0F4B-2D35-4C1F-9B5E-3A7D2C1B0E91}")
  virtual int Answer() = 0;
  virtual ~IProbe() = default;
};
// Not implemented by TProbe, which gives the lookup test an interface that must be refused.
struct IOther {
  KX_INTERFACE(IOther, "{0B7E6A52-93C4-4D0E-8F21-5C6B7A8D9E02}")
  virtual ~IOther() = default;
};

class TProbe : public TkxIUnknownObject, public IProbe {
  KX_CLASS(TProbe, TkxIUnknownObject)
  int Answer() override { return 42; }
};
KX_CLASS_INFO(TProbe) {}

class TCopyable : public TkxOwnedPersistent {
  KX_CLASS(TCopyable, TkxOwnedPersistent)
  using TkxOwnedPersistent::TkxOwnedPersistent;
  int Value = 0;
  int Copies = 0;

protected:
  void CopyFrom(TPersistent* ASource) override {
    // The cast is unchecked and relies on Assign to pass on only objects of the receiver's class
    // or a descendant.
    Value = static_cast<TCopyable*>(ASource)->Value;
    // Lets a test see that a refused assignment never got as far as copying.
    ++Copies;
  }
};
KX_CLASS_INFO(TCopyable) {}

class TCopyableChild : public TCopyable {
  KX_CLASS(TCopyableChild, TCopyable)
  using TCopyable::TCopyable;
};
KX_CLASS_INFO(TCopyableChild) {}

// The list's contents, walked from the first node, as the order of node addresses.
std::vector<TkxDoublyLinkedObject*> walk(TkxDoublyLinkedObjectList& AList) {
  std::vector<TkxDoublyLinkedObject*> nodes;
  // Follows the forward links only, so the tests check GetLast separately.
  for (auto* node = AList.GetFirst(); node; node = node->GetNext()) nodes.push_back(node);
  return nodes;
}

} // namespace

TEST(CoreClasses, UnknownObjectAnswersItsInterfacesWithoutCounting) {
  auto* probe = NewObject<TProbe>();
  // Starts as a non-null dummy, so a null found after a failed lookup must have been written by
  // QueryInterface.
  void* found = reinterpret_cast<void*>(1);
  EXPECT_EQ(probe->QueryInterface(IProbe::IID, &found), S_OK);
  // TProbe has two bases, so its IProbe part need not lie at the object's own address. The cast
  // from void* works only if QueryInterface returned the pointer to that part.
  EXPECT_EQ(static_cast<IProbe*>(found)->Answer(), 42);
  found = reinterpret_cast<void*>(1);
  EXPECT_EQ(probe->QueryInterface(IOther::IID, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  {
    TInterfaceRef<IInterface> ref(probe);
    TInterfaceRef<IInterface> copy = ref;
    // Both calls answer -1 in place of a count, even while two references are held.
    EXPECT_EQ(probe->_AddRef(), -1);
    EXPECT_EQ(probe->_Release(), -1);
  }
  // Still alive after every reference went: its owner frees it.
  EXPECT_EQ(probe->Answer(), 42);
  probe->Free();
}

TEST(CoreClasses, OwnedPersistentsKnowTheirOwnerAndCopyTheirOwnKind) {
  TCopyable owner(nullptr);
  TCopyable target(&owner);
  EXPECT_EQ(target.GetOwner(), &owner);
  EXPECT_EQ(TkxInterfacedPersistent(&owner).GetOwner(), &owner);
  TCopyableChild child(nullptr);
  child.Value = 7;
  // A descendant is accepted as a source, and its inherited Value is copied.
  target.Assign(&child);
  EXPECT_EQ(target.Value, 7);
  EXPECT_EQ(target.Copies, 1);
  // An ancestor is not of the receiver's class: the framework's assignment refuses it.
  EXPECT_THROW(child.Assign(&target), EConvertError);
  EXPECT_EQ(child.Copies, 0);
  TPersistent unrelated;
  try {
    target.Assign(&unrelated);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Cannot assign a TPersistent to a TCopyable");
  }
}

TEST(CoreClasses, FreeNotificatorReportsEachWatchedComponent) {
  auto* notificator = NewObject<TkxFreeNotificator>(nullptr);
  std::vector<TComponent*> freed;
  notificator->SetOnFreeNotification([&](TComponent* AComponent) { freed.push_back(AComponent); });
  auto* watched = NewObject<TComponent>(nullptr);
  auto* dropped = NewObject<TComponent>(nullptr);
  notificator->AddSender(watched);
  notificator->AddSender(dropped);
  notificator->AddSender(nullptr);
  // Removed before it is freed, so its end goes unreported. Adding or removing null is accepted
  // and has no effect on the reports.
  notificator->RemoveSender(dropped);
  notificator->RemoveSender(nullptr);
  dropped->Free();
  // After Free only the address is compared; the component is not touched through it.
  TComponent* expected = watched;
  watched->Free();
  EXPECT_EQ(freed, std::vector<TComponent*>{expected});
  notificator->Free();
}

TEST(CoreClasses, DoublyLinkedListKeepsItsLinksThroughEveryChange) {
  TkxDoublyLinkedObjectList list;
  EXPECT_EQ(list.GetFirst(), nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  auto* a = list.Add();
  EXPECT_EQ(list.GetFirst(), a);
  EXPECT_EQ(list.GetLast(), a);
  auto* b = list.Add();
  auto* c = list.Add();
  EXPECT_EQ(walk(list), (std::vector<TkxDoublyLinkedObject*>{a, b, c}));

  // The node stays valid after Delete, which is why b and later a can be inserted again at another
  // place.
  list.Delete(b); // unlinked, not freed
  EXPECT_EQ(walk(list), (std::vector<TkxDoublyLinkedObject*>{a, c}));
  list.InsertAfter(c, b); // after the tail: the new tail
  EXPECT_EQ(list.GetLast(), b);
  EXPECT_EQ(c->GetNext(), b);
  list.Delete(a);
  list.InsertBefore(c, a); // before the first: the new first
  EXPECT_EQ(list.GetFirst(), a);
  EXPECT_EQ(walk(list), (std::vector<TkxDoublyLinkedObject*>{a, c, b}));
  EXPECT_EQ(list.GetCount(), 3);

  // Remove sets the variable it is given to null. It gets a copy here, so c keeps the old address
  // and must not be used from now on.
  TkxDoublyLinkedObject* node = c;
  list.Remove(node);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(walk(list), (std::vector<TkxDoublyLinkedObject*>{a, b}));
  list.Remove(b);
  list.Remove(a);
  EXPECT_EQ(list.GetLast(), nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  list.Add();
  list.Add();
  list.Clear();
  EXPECT_EQ(list.GetFirst(), nullptr);
}
