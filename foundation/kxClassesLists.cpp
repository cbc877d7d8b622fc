#include "foundation/kxClassesLists.h"

#include <cstddef>

#include "platform/rtl/IntText.h"

// --- TkxObjectList --------------------------------------------------------------------------

KX_CLASS_INFO(TkxObjectList) {}

TkxObjectList::~TkxObjectList() { Clear(); }

void TkxObjectList::Clear() {
  if (FOwnObjects) {
    // Emptied before the items go, so an item that looks for itself in the list while it is
    // freed finds nothing to free twice.
    std::vector<void*> items = List();
    inherited::Clear();
    for (void* item : items) TObject::Free(static_cast<TObject*>(item));
  } else {
    inherited::Clear();
  }
}

void TkxObjectList::FreeAndDelete(int AIndex) {
  TObject* item = GetItem(AIndex);
  Delete(AIndex);
  TObject::Free(item);
}

int TkxObjectList::FreeAndRemove(TObject* AObject) {
  int index = IndexOf(AObject);
  if (index >= 0) FreeAndDelete(index);
  return index;
}

// --- TkxEventHandlerCollection --------------------------------------------------------------

KX_CLASS_INFO(TkxEventHandlerCollection) {}

void TkxEventHandlerCollection::Add(const TkxEventHandler& AEvent) {
  for (const auto& event : FEvents)
    if (event == AEvent) return;
  FEvents.push_back(AEvent);
}

void TkxEventHandlerCollection::Remove(const TkxEventHandler& AEvent) {
  for (auto it = FEvents.begin(); it != FEvents.end(); ++it)
    if (*it == AEvent) {
      FEvents.erase(it);
      return;
    }
}

void TkxEventHandlerCollection::CallEvents(TObject* Sender, const void* AEventArgs) {
  // A copy, so a handler that changes the list cannot pull the walk from under itself.
  std::vector<TkxEventHandler> events = FEvents;
  for (const auto& event : events) event(Sender, AEventArgs);
}

void TkxEventHandlerCollection::CallEvents(TObject* Sender) {
  alignas(std::max_align_t) static const unsigned char zero_args[256] = {};
  CallEvents(Sender, zero_args);
}

// --- TkxStringList --------------------------------------------------------------------------

KX_CLASS_INFO(TkxStringList) {}

void TkxStringList::Sort() {
  if (FOnCompare)
    CustomSort([this](TStringList*, int AIndex1, int AIndex2) { return FOnCompare(this, AIndex1, AIndex2); });
  else
    inherited::Sort();
}

// --- TkxInterfacedCollectionItem ------------------------------------------------------------

KX_CLASS_INFO(TkxInterfacedCollectionItem) {}

TkxInterfacedCollectionItem::TkxInterfacedCollectionItem(TCollection* ACollection)
    : TCollectionItem(ACollection) {
  if (ACollection) FOwnerInterface = dynamic_cast<IInterface*>(ACollection->GetOwner());
}

HRESULT TkxInterfacedCollectionItem::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

// --- TkxOwnedInterfacedCollection -----------------------------------------------------------

KX_CLASS_INFO(TkxOwnedInterfacedCollection) {}

TkxOwnedInterfacedCollection::~TkxOwnedInterfacedCollection() { FInternalState.Include(cisDestroying); }

HRESULT TkxOwnedInterfacedCollection::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

TCollectionItem* TkxOwnedInterfacedCollection::Add() {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = inherited::Add();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

TCollectionItem* TkxOwnedInterfacedCollection::Insert(int AIndex) {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = inherited::Insert(AIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return item;
}

void TkxOwnedInterfacedCollection::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  if (FSorted) Sort();
}

void TkxOwnedInterfacedCollection::Update(TCollectionItem* AItem) {
  if (FInternalState.Contains(cisUpdating)) return;
  FInternalState.Include(cisUpdating);
  try {
    if (FSorted && !AItem) Sort();
    inherited::Update(AItem);
    if (!FInternalState.Contains(cisDestroying)) InvokeEvent(FOnChange, this, AItem);
  } catch (...) {
    FInternalState.Exclude(cisUpdating);
    throw;
  }
  FInternalState.Exclude(cisUpdating);
}

int TkxOwnedInterfacedCollection::CompareItemIndexes(TCollectionItem* AItem1, TCollectionItem* AItem2) {
  return AItem1->GetIndex() - AItem2->GetIndex();
}

int TkxOwnedInterfacedCollection::compare_sorted(TkxStringList* AList, int AIndex1, int AIndex2) {
  auto* item1 = static_cast<TCollectionItem*>(AList->GetObject(AIndex1));
  auto* item2 = static_cast<TCollectionItem*>(AList->GetObject(AIndex2));
  return FOnCompare ? FOnCompare(this, item1, item2) : CompareItemIndexes(item1, item2);
}

void TkxOwnedInterfacedCollection::Sort() {
  if (GetUpdateCount() != 0 || FInternalState.Contains(cisSorting)) return;
  FInternalState.Include(cisSorting);
  TkxStringList list;
  try {
    for (int i = 0; i < GetCount(); ++i) list.AddObject(IntToStr(i), GetItem(i));
    list.SetOnCompare(TkxStringListCompareEvent(this, &TkxOwnedInterfacedCollection::compare_sorted));
    list.Sort();
    BeginUpdate();
    try {
      for (int i = 0; i < list.GetCount(); ++i) static_cast<TCollectionItem*>(list.GetObject(i))->SetIndex(i);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  } catch (...) {
    FInternalState.Exclude(cisSorting);
    throw;
  }
  FInternalState.Exclude(cisSorting);
}
