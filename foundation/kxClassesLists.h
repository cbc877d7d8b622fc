#pragma once
// Containers of the library: an optionally owning object list, a multicast event, a string list
// sorted through an event, and an interfaced collection with sorting and change events.

#include <vector>

#include "platform/framework/Collection.h"
#include "platform/framework/Lists.h"
#include "platform/framework/StringList.h"

class TkxObjectList : public TList {
  KX_CLASS(TkxObjectList, TList)
  explicit TkxObjectList(bool AOwnObjects = true) : FOwnObjects(AOwnObjects) {}
  ~TkxObjectList() override;
  void Clear() override;
  // Both free the item whether or not the list owns its objects.
  void FreeAndDelete(int AIndex);
  int FreeAndRemove(TObject* AObject);
  TObject* GetItem(int AIndex) const { return static_cast<TObject*>(Get(AIndex)); }
  TObject* operator[](int AIndex) const { return GetItem(AIndex); }
  bool GetOwnObjects() const { return FOwnObjects; }

private:
  bool FOwnObjects;
};

// Handlers take the sender and an argument record whose type the event defines.
using TkxEventHandler = TMethodEvent<TObject*, const void*>;

class TkxEventHandlerCollection : public TObject {
  KX_CLASS(TkxEventHandlerCollection, TObject)
  ~TkxEventHandlerCollection() override;
  // A handler already listed (same object and method) is not added again.
  void Add(const TkxEventHandler& AEvent);
  void Remove(const TkxEventHandler& AEvent);
  // Every handler in the order of adding. The handlers called are those listed when the call
  // began, less those an earlier one removed; a handler that frees the collection ends the call.
  void CallEvents(TObject* Sender, const void* AEventArgs);
  // Passes an all-zero argument record.
  void CallEvents(TObject* Sender);
  int GetCount() const { return static_cast<int>(FEvents.size()); }

private:
  std::vector<TkxEventHandler> FEvents;
};

class TkxStringList;
using TkxStringListCompareEvent = TDelegate<int(TkxStringList* AList, int AIndex1, int AIndex2)>;

// Sorts with OnCompare when it is assigned.
class TkxStringList : public TStringList {
  KX_CLASS(TkxStringList, TStringList)
  using TStringList::TStringList;
  void Sort() override;
  const TkxStringListCompareEvent& GetOnCompare() const { return FOnCompare; }
  void SetOnCompare(const TkxStringListCompareEvent& AValue) { FOnCompare = AValue; }

private:
  TkxStringListCompareEvent FOnCompare;
};

// Answers interface queries for itself; its reference counting goes to the interface of the
// collection's owner (or answers -1), so reference counting never frees it.
class TkxInterfacedCollectionItem : public TCollectionItem, public IInterface {
  KX_CLASS(TkxInterfacedCollectionItem, TCollectionItem)
  explicit TkxInterfacedCollectionItem(TCollection* ACollection);
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override { return FOwnerInterface ? FOwnerInterface->_AddRef() : -1; }
  int _Release() override { return FOwnerInterface ? FOwnerInterface->_Release() : -1; }
  using TCollectionItem::Changed;

private:
  IInterface* FOwnerInterface = nullptr;
};

enum TkxCollectionInternalStateItem { cisDestroying, cisUpdating, cisSorting };
using TkxCollectionInternalState = TSet<TkxCollectionInternalStateItem>;
using TkxCollectionNotifyEvent = TMethodEvent<TObject*, TCollectionItem*>;
using TkxCollectionCompareEvent =
    TDelegate<int(TObject* ASender, TCollectionItem* AItem1, TCollectionItem* AItem2)>;

class TkxOwnedInterfacedCollection : public TOwnedCollection, public IInterface {
  KX_CLASS(TkxOwnedInterfacedCollection, TOwnedCollection)
  using TOwnedCollection::TOwnedCollection;
  ~TkxOwnedInterfacedCollection() override;
  HRESULT QueryInterface(const TGUID& AIID, void** AObj) override;
  int _AddRef() override { return -1; }
  int _Release() override { return -1; }

  // A new item is reported (and sorted in) once it is whole, so that OnChange and OnCompare never
  // meet an item still being constructed. Null when OnChange freed the collection.
  TCollectionItem* Add();
  TCollectionItem* Insert(int AIndex);
  // By OnCompare, else keeping the current order; only when no update is pending.
  void Sort();
  bool GetSorted() const { return FSorted; }
  void SetSorted(bool AValue);
  const TkxCollectionNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TkxCollectionNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxCollectionCompareEvent& GetOnCompare() const { return FOnCompare; }
  void SetOnCompare(const TkxCollectionCompareEvent& AValue) { FOnCompare = AValue; }

protected:
  void Update(TCollectionItem* AItem) override;
  virtual int CompareItemIndexes(TCollectionItem* AItem1, TCollectionItem* AItem2);

private:
  int compare_sorted(TkxStringList* AList, int AIndex1, int AIndex2);

  TkxCollectionInternalState FInternalState;
  bool FSorted = false;
  TkxCollectionNotifyEvent FOnChange;
  TkxCollectionCompareEvent FOnCompare;
};
