/*
 * Implements the pointer lists. TList edits its vector first and then calls Notify, so a handler
 * that looks at the list sees it already changed. TObjectList frees items in Notify, and
 * TComponentList ties or unties its helper component there, so that a component freed elsewhere
 * leaves the list through Extract. TThreadList and TInterfaceList take a recursive mutex, so a
 * locked method or caller can call further locked methods.
 */
#include "platform/framework/Lists.h"

#include <algorithm>

#include "platform/framework/Consts.h"
#include "platform/rtl/Exceptions.h"

// --- TList ----------------------------------------------------------------------------------

KX_CLASS_INFO(TList) {}

// No Notify here: in this destructor a virtual call reaches only TList's empty version, which is
// why TObjectList and TComponentList call Clear in their own destructors.
TList::~TList() { FList.clear(); }

void TList::Error(const char16_t* AMessage, std::intptr_t AData) {
  throw EListError(AMessage, {static_cast<std::int64_t>(AData)});
}

void TList::check_index(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) Error(Consts::SListIndexError, AIndex);
}

void* TList::Get(int AIndex) const {
  check_index(AIndex);
  return FList[AIndex];
}

void TList::Put(int AIndex, void* AItem) {
  check_index(AIndex);
  void* old = FList[AIndex];
  // Storing the same pointer again must not notify, or an owning list would free the item it
  // keeps.
  if (old == AItem) return;
  FList[AIndex] = AItem;
  if (old) Notify(old, lnDeleted);
  if (AItem) Notify(AItem, lnAdded);
}

int TList::Add(void* AItem) {
  int index = GetCount();
  FList.push_back(AItem);
  if (AItem) Notify(AItem, lnAdded);
  return index;
}

void TList::Insert(int AIndex, void* AItem) {
  if (AIndex < 0 || AIndex > GetCount()) Error(Consts::SListIndexError, AIndex);
  FList.insert(FList.begin() + AIndex, AItem);
  if (AItem) Notify(AItem, lnAdded);
}

void TList::Delete(int AIndex) {
  check_index(AIndex);
  void* item = FList[AIndex];
  FList.erase(FList.begin() + AIndex);
  if (item) Notify(item, lnDeleted);
}

int TList::Remove(void* AItem) {
  int index = IndexOf(AItem);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* AItem) {
  int index = IndexOf(AItem);
  if (index < 0) return nullptr;
  FList.erase(FList.begin() + index);
  // lnExtracted does not free the item, even in an owning list, so it passes to the caller alive.
  Notify(AItem, lnExtracted);
  return AItem;
}

void TList::Clear() {
  SetCount(0);
  FList.shrink_to_fit();
}

void TList::SetCount(int AValue) {
  if (AValue < 0) Error(Consts::SListCountError, AValue);
  if (AValue > GetCount()) {
    FList.resize(AValue, nullptr);
    return;
  }
  // Runs from the end so that lower indexes stay valid: going from 5 items to 2 deletes 4, 3 and
  // 2. The check inside covers handlers that remove further items during Delete.
  for (int i = GetCount() - 1; i >= AValue; --i)
    if (i < GetCount()) Delete(i);
}

void TList::SetCapacity(int AValue) {
  if (AValue < GetCount()) Error(Consts::SListCapacityError, AValue);
  if (AValue > GetCapacity()) FList.reserve(AValue);
}

void TList::Exchange(int AIndex1, int AIndex2) {
  check_index(AIndex1);
  check_index(AIndex2);
  std::swap(FList[AIndex1], FList[AIndex2]);
}

void TList::Move(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  check_index(ACurIndex);
  check_index(ANewIndex);
  void* item = FList[ACurIndex];
  // ANewIndex is the item's final position, counted after the removal: moving 0 to 2 in a, b, c, d
  // gives b, c, a, d.
  FList.erase(FList.begin() + ACurIndex);
  FList.insert(FList.begin() + ANewIndex, item);
}

int TList::IndexOf(void* AItem) const {
  auto at = std::find(FList.begin(), FList.end(), AItem);
  return at == FList.end() ? -1 : static_cast<int>(at - FList.begin());
}

TList* TList::Expand() {
  // Only a full vector grows: capacity 4 is raised to at least 16, and 16 to at least 32.
  if (FList.size() == FList.capacity()) FList.reserve(FList.capacity() < 8 ? 16 : FList.capacity() * 2);
  return this;
}

void TList::Pack() { std::erase(FList, nullptr); }

void TList::Sort(const TListSortCompare& ACompare) {
  std::stable_sort(FList.begin(), FList.end(), [&](void* a, void* b) { return ACompare(a, b) < 0; });
}

// --- TObjectList ----------------------------------------------------------------------------

KX_CLASS_INFO(TObjectList) {}

TObjectList::~TObjectList() { Clear(); }

void TObjectList::Notify(void* APtr, TListNotification AAction) {
  if (AAction == lnDeleted && FOwnsObjects) TObject::Free(static_cast<TObject*>(APtr));
  inherited::Notify(APtr, AAction);
}

int TObjectList::FindInstanceOf(TClass AClass, bool AExact, int AStartAt) const {
  for (int i = std::max(AStartAt, 0); i < GetCount(); ++i) {
    TObject* item = GetItem(i);
    if (!item) continue;
    if (AExact ? item->ClassType() == AClass : item->InheritsFrom(AClass)) return i;
  }
  return -1;
}

// --- TComponentList -------------------------------------------------------------------------

// Receives the free notifications of the listed components for the list.
class TComponentList::TNexus : public TComponent {
public:
  TNexus(TComponentList* AList) : TComponent(nullptr), FList(AList) {}
  // The list's own handlers may free it, and this with it.
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    const detail::component_watch self(this);
    // Extract rather than Remove: the component is already being destroyed, and a deleted
    // notification would free it a second time in an owning list.
    if (AOperation == opRemove && FList) FList->Extract(AComponent);
    if (self.alive()) TComponent::Notification(AComponent, AOperation);
  }
  TComponentList* FList;
};

KX_CLASS_INFO(TComponentList) {}

TComponentList::TComponentList(bool AOwnsObjects) : TObjectList(AOwnsObjects) {}

TComponentList::~TComponentList() {
  // Clears while this class's Notify still runs; when ~TObjectList clears again, the list is
  // empty.
  Clear();
  if (FNexus) {
    // Cut first, so a notification that arrives while the helper is being freed does not reach the
    // dying list.
    FNexus->FList = nullptr;
    FNexus->Free();
  }
}

void TComponentList::Notify(void* APtr, TListNotification AAction) {
  if (!FNexus) FNexus = new TNexus(this);
  // The void* was made from a TObject*, so it has to go back through TObject* before the cast to
  // TComponent*.
  auto* component = static_cast<TComponent*>(static_cast<TObject*>(APtr));
  if (component) {
    if (AAction == lnAdded)
      component->FreeNotification(FNexus);
    else
      component->RemoveFreeNotification(FNexus);
  }
  // Comes last because it may free the component, which the lines above still use.
  inherited::Notify(APtr, AAction);
}

// --- TThreadList ----------------------------------------------------------------------------

KX_CLASS_INFO(TThreadList) {}

TThreadList::TThreadList() : FList(new TList()) {}

TThreadList::~TThreadList() {
  // Waits for a thread that still holds the list. The unlock at the end is needed because a mutex
  // must not be destroyed while locked.
  LockList();
  FList->Free();
  FList = nullptr;
  UnlockList();
}

void TThreadList::Add(void* AItem) {
  std::lock_guard lock(FLock);
  // dupAccept skips the search. Otherwise a pointer already present is dropped silently for
  // dupIgnore and raises EListError for dupError.
  if (FDuplicates == dupAccept || FList->IndexOf(AItem) < 0)
    FList->Add(AItem);
  else if (FDuplicates == dupError)
    throw EListError(Consts::SDuplicateItem,
                     {static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(AItem))});
}

void TThreadList::Remove(void* AItem) {
  std::lock_guard lock(FLock);
  FList->Remove(AItem);
}

void TThreadList::Clear() {
  std::lock_guard lock(FLock);
  FList->Clear();
}

TList* TThreadList::LockList() {
  FLock.lock();
  return FList;
}

void TThreadList::UnlockList() { FLock.unlock(); }

// --- TInterfaceList -------------------------------------------------------------------------

KX_CLASS_INFO(TInterfaceList) {}

TInterfaceList::~TInterfaceList() { Clear(); }

void TInterfaceList::check_index(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) TList::Error(Consts::SListIndexError, AIndex);
}

int TInterfaceList::Add(IInterface* AItem) {
  std::lock_guard lock(FLock);
  FList.emplace_back(AItem);
  return GetCount() - 1;
}

void TInterfaceList::Insert(int AIndex, IInterface* AItem) {
  std::lock_guard lock(FLock);
  if (AIndex < 0 || AIndex > GetCount()) TList::Error(Consts::SListIndexError, AIndex);
  FList.emplace(FList.begin() + AIndex, AItem);
}

void TInterfaceList::Delete(int AIndex) {
  std::lock_guard lock(FLock);
  check_index(AIndex);
  // Holds the reference until the slot is erased, so a release that frees the object finds the
  // list consistent.
  auto item = std::move(FList[AIndex]);
  FList.erase(FList.begin() + AIndex);
}

int TInterfaceList::Remove(IInterface* AItem) {
  std::lock_guard lock(FLock);
  int index = IndexOf(AItem);
  if (index >= 0) Delete(index);
  return index;
}

void TInterfaceList::Clear() {
  std::lock_guard lock(FLock);
  // Released outside the list, so that a released object may look at the list.
  auto items = std::move(FList);
  FList.clear();
}

void TInterfaceList::Exchange(int AIndex1, int AIndex2) {
  std::lock_guard lock(FLock);
  check_index(AIndex1);
  check_index(AIndex2);
  std::swap(FList[AIndex1], FList[AIndex2]);
}

int TInterfaceList::IndexOf(IInterface* AItem) const {
  std::lock_guard lock(FLock);
  for (int i = 0; i < GetCount(); ++i)
    if (FList[i].Get() == AItem) return i;
  return -1;
}

IInterface* TInterfaceList::Get(int AIndex) const {
  std::lock_guard lock(FLock);
  check_index(AIndex);
  // Not counted for the caller, who needs a reference of their own to use the item after it leaves
  // the list.
  return FList[AIndex].Get();
}

void TInterfaceList::Put(int AIndex, IInterface* AItem) {
  std::lock_guard lock(FLock);
  check_index(AIndex);
  // The new item is counted before the old one is released, so putting the same item back cannot
  // free it.
  FList[AIndex] = TInterfaceRef<IInterface>(AItem);
}
