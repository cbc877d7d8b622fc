/*
 * Declares lists that share one mechanism: TList stores untyped pointers and reports items that
 * come and go through a virtual Notify, on which its descendants hang ownership and tracking. The
 * typed methods of those descendants convert and forward, so index checks stay in TList.
 * TThreadList wraps a TList, while TInterfaceList keeps its own vector of counted references; both
 * carry a mutex that a caller can hold across several calls.
 */
#pragma once
// Pointer lists: TList with its overridable Notify, the owning TObjectList, TComponentList (drops
// components that are freed elsewhere), the locked TThreadList and the counted TInterfaceList.

#include <functional>
#include <mutex>
#include <vector>

#include "platform/framework/Component.h"
#include "platform/framework/Interfaces.h"

// lnDeleted lets an owning list free the item; lnExtracted tells it that the item leaves without
// being freed by the list.
enum TListNotification { lnAdded, lnExtracted, lnDeleted };
KX_ENUM(TDuplicates, dupIgnore, dupAccept, dupError);
using TListSortCompare = std::function<int(void* AItem1, void* AItem2)>;

class TList : public TObject {
  KX_CLASS(TList, TObject)
  TList() = default;
  ~TList() override;

  int Add(void* AItem);
  void Insert(int AIndex, void* AItem);
  void Delete(int AIndex);
  int Remove(void* AItem);
  // Takes the item out without the deleted notification (lnExtracted instead).
  void* Extract(void* AItem);
  virtual void Clear();
  void Exchange(int AIndex1, int AIndex2);
  void Move(int ACurIndex, int ANewIndex);
  int IndexOf(void* AItem) const;
  // On an empty list this raises EListError, as does Last, which then asks for index -1.
  void* First() const { return Get(0); }
  void* Last() const { return Get(GetCount() - 1); }
  TList* Expand();
  // Drops the nil items.
  void Pack();
  // Stable: items that compare equal keep their order.
  void Sort(const TListSortCompare& ACompare);

  void* Get(int AIndex) const;
  void Put(int AIndex, void* AItem);
  void* operator[](int AIndex) const { return Get(AIndex); }
  int GetCount() const { return static_cast<int>(FList.size()); }
  // Growing adds null items without notifying; shrinking deletes from the end and notifies for
  // each non-null item. A negative count raises EListError.
  void SetCount(int AValue);
  int GetCapacity() const { return static_cast<int>(FList.capacity()); }
  void SetCapacity(int AValue);
  // This is the live storage: a later insertion can reallocate it, so iterators must not be kept
  // across changes.
  const std::vector<void*>& List() const { return FList; }

  [[noreturn]] static void Error(const char16_t* AMessage, std::intptr_t AData);

protected:
  // Called after the vector has changed. Null items are mostly skipped, but extracting a null
  // passes one on, so an override must cope with it.
  virtual void Notify(void*, TListNotification) {}

private:
  void check_index(int AIndex) const;
  std::vector<void*> FList;
};

class TObjectList : public TList {
  KX_CLASS(TObjectList, TList)
  explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  ~TObjectList() override;

  // Converts to TObject* before the pointer becomes void*, which the casts back in GetItem and
  // Notify rely on.
  int Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(int AIndex, TObject* AObject) { TList::Insert(AIndex, AObject); }
  int Remove(TObject* AObject) { return TList::Remove(AObject); }
  TObject* Extract(TObject* AObject) { return static_cast<TObject*>(TList::Extract(AObject)); }
  int IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
  TObject* GetItem(int AIndex) const { return static_cast<TObject*>(Get(AIndex)); }
  void SetItem(int AIndex, TObject* AObject) { Put(AIndex, AObject); }
  TObject* operator[](int AIndex) const { return GetItem(AIndex); }
  TObject* First() const { return GetItem(0); }
  TObject* Last() const { return GetItem(GetCount() - 1); }
  // The first item from AStartAt that is of AClass (or inherits from it unless AExact).
  int FindInstanceOf(TClass AClass, bool AExact = true, int AStartAt = 0) const;
  bool GetOwnsObjects() const { return FOwnsObjects; }
  // Affects only later deletions: turned off before Clear, it leaves the objects alive.
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

protected:
  void Notify(void* APtr, TListNotification AAction) override;

private:
  bool FOwnsObjects;
};

class TComponentList : public TObjectList {
  KX_CLASS(TComponentList, TObjectList)
  explicit TComponentList(bool AOwnsObjects = true);
  ~TComponentList() override;

  int Add(TComponent* AComponent) { return TObjectList::Add(AComponent); }
  void Insert(int AIndex, TComponent* AComponent) { TObjectList::Insert(AIndex, AComponent); }
  int Remove(TComponent* AComponent) { return TObjectList::Remove(AComponent); }
  TComponent* Extract(TComponent* AComponent) {
    return static_cast<TComponent*>(TObjectList::Extract(AComponent));
  }
  int IndexOf(TComponent* AComponent) const { return TObjectList::IndexOf(AComponent); }
  TComponent* GetItem(int AIndex) const { return static_cast<TComponent*>(TObjectList::GetItem(AIndex)); }
  void SetItem(int AIndex, TComponent* AComponent) { TObjectList::SetItem(AIndex, AComponent); }
  TComponent* operator[](int AIndex) const { return GetItem(AIndex); }
  TComponent* First() const { return GetItem(0); }
  TComponent* Last() const { return GetItem(GetCount() - 1); }

protected:
  void Notify(void* APtr, TListNotification AAction) override;

private:
  class TNexus;
  // Created at the first notification and freed by the destructor, so it stays null in a list that
  // never held an item.
  TNexus* FNexus = nullptr;
};

class TThreadList : public TObject {
  KX_CLASS(TThreadList, TObject)
  TThreadList();
  ~TThreadList() override;
  void Add(void* AItem);
  void Remove(void* AItem);
  void Clear();
  // Returns with the mutex held. The pointer is for use until the matching UnlockList, which the
  // same thread must call once for each LockList.
  TList* LockList();
  void UnlockList();
  TDuplicates GetDuplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }

private:
  std::recursive_mutex FLock;
  TList* FList;
  TDuplicates FDuplicates = dupIgnore;
};

class TInterfaceList : public TInterfacedObject {
  KX_CLASS(TInterfaceList, TInterfacedObject)
  TInterfaceList() = default;
  ~TInterfaceList() override;

  int Add(IInterface* AItem);
  void Insert(int AIndex, IInterface* AItem);
  void Delete(int AIndex);
  int Remove(IInterface* AItem);
  void Clear();
  void Exchange(int AIndex1, int AIndex2);
  int IndexOf(IInterface* AItem) const;
  IInterface* First() const { return Get(0); }
  IInterface* Last() const { return Get(GetCount() - 1); }
  IInterface* Get(int AIndex) const;
  void Put(int AIndex, IInterface* AItem);
  int GetCount() const { return static_cast<int>(FList.size()); }
  // For a run of calls that must see one state, such as GetCount followed by Get; each Lock needs
  // its own Unlock.
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }

private:
  void check_index(int AIndex) const;
  // Mutable for the const lookups, and recursive because Remove calls IndexOf and Delete, which
  // lock again.
  mutable std::recursive_mutex FLock;
  std::vector<TInterfaceRef<IInterface>> FList;
};
