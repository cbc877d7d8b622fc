/*
 * Provides the library's general containers, with care for callbacks that change or free the
 * container while it is working. The object list and the event collection work from copies, so
 * that a destructor or handler can alter the original. The interfaced collection funnels its
 * changes through Update, which sorts when needed and then fires OnChange. Its state flags stop
 * Update and Sort from re-entering each other, and an object watch is asked before members are
 * touched after a callback.
 */
#include "foundation/kxClassesLists.h"

#include <algorithm>
#include <cstddef>

#include "foundation/kxClassesBases.h"
#include "platform/rtl/IntText.h"

// --- TkxObjectList --------------------------------------------------------------------------

KX_CLASS_INFO(TkxObjectList) {}

// The call is needed here: once this destructor ends, a virtual Clear no longer reaches the
// version that frees the items.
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
  // Taken out before it is freed, so that the item's destructor does not find itself in the list.
  Delete(AIndex);
  TObject::Free(item);
}

// Returns the index the object had. An object that is not listed gives -1 and is not freed.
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
      // Add keeps handlers unique, so there is no second match to look for, and the erase has made
      // the iterator invalid.
      return;
    }
}

TkxEventHandlerCollection::~TkxEventHandlerCollection() { kxNilObjectLinks(this); }

// With A, B and C listed, if A removes B and adds D, this call runs A and C; D waits for the next
// call.
void TkxEventHandlerCollection::CallEvents(TObject* Sender, const void* AEventArgs) {
  // A copy, so a handler that changes the list cannot pull the walk from under itself; a handler
  // removed meanwhile is not called, as its object may be gone.
  const std::vector<TkxEventHandler> events = FEvents;
  detail::object_watch self(this);
  for (const auto& event : events) {
    if (!self.alive()) return;
    if (std::find(FEvents.begin(), FEvents.end(), event) != FEvents.end()) event(Sender, AEventArgs);
  }
}

void TkxEventHandlerCollection::CallEvents(TObject* Sender) {
  // Handlers read the record through an untyped pointer, so the buffer is aligned for any ordinary
  // type. A record type used with this overload must fit in 256 bytes.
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
  // Looked up once, at construction. Without a collection, or when its owner has no IInterface,
  // the pointer stays null and the reference counting methods answer -1.
  if (ACollection) FOwnerInterface = dynamic_cast<IInterface*>(ACollection->GetOwner());
}

HRESULT TkxInterfacedCollectionItem::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

// --- TkxOwnedInterfacedCollection -----------------------------------------------------------

KX_CLASS_INFO(TkxOwnedInterfacedCollection) {}

TkxOwnedInterfacedCollection::~TkxOwnedInterfacedCollection() {
  kxNilObjectLinks(this);
  FInternalState.Include(cisDestroying);
}

HRESULT TkxOwnedInterfacedCollection::QueryInterface(const TGUID& AIID, void** AObj) {
  return GetInterface(AIID, AObj) ? S_OK : E_NOINTERFACE;
}

// Null when OnChange freed the collection, and the new item with it.
TCollectionItem* TkxOwnedInterfacedCollection::Add() {
  // Holds back the report of the inherited Add until the item is complete. Inside an outer update
  // the EndUpdate below reports nothing either, and the outer one does it later.
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = inherited::Add();
  } catch (...) {
    EndUpdate();
    throw;
  }
  detail::object_watch self(this);
  EndUpdate();
  return self.alive() ? item : nullptr;
}

// Works as Add does. In a sorted collection AIndex is only a starting place, as the sort run by
// the closing EndUpdate may move the item.
TCollectionItem* TkxOwnedInterfacedCollection::Insert(int AIndex) {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    item = inherited::Insert(AIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  detail::object_watch self(this);
  EndUpdate();
  return self.alive() ? item : nullptr;
}

void TkxOwnedInterfacedCollection::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // Does nothing while an update is pending; Update then sorts when that update ends, because
  // FSorted is already set.
  if (FSorted) Sort();
}

// OnChange may free the collection: nothing of it is touched afterwards.
void TkxOwnedInterfacedCollection::Update(TCollectionItem* AItem) {
  // Sort ends with an EndUpdate that leads back here. Returning at once keeps a sorted change to a
  // single OnChange. Changes made by an OnChange handler are not reported again for the same
  // reason.
  if (FInternalState.Contains(cisUpdating)) return;
  FInternalState.Include(cisUpdating);
  detail::object_watch self(this);
  try {
    // Only a change of the whole collection, with a null item, sorts again; a change of one item
    // leaves the order alone.
    if (FSorted && !AItem) Sort();
    inherited::Update(AItem);
    if (!FInternalState.Contains(cisDestroying)) InvokeEvent(FOnChange, this, AItem);
  } catch (...) {
    if (self.alive()) FInternalState.Exclude(cisUpdating);
    throw;
  }
  if (self.alive()) FInternalState.Exclude(cisUpdating);
}

int TkxOwnedInterfacedCollection::CompareItemIndexes(TCollectionItem* AItem1, TCollectionItem* AItem2) {
  return AItem1->GetIndex() - AItem2->GetIndex();
}

// The indexes are positions in the temporary string list, so the items are fetched from its
// objects; the strings play no part.
int TkxOwnedInterfacedCollection::compare_sorted(TkxStringList* AList, int AIndex1, int AIndex2) {
  auto* item1 = static_cast<TCollectionItem*>(AList->GetObject(AIndex1));
  auto* item2 = static_cast<TCollectionItem*>(AList->GetObject(AIndex2));
  return FOnCompare ? FOnCompare(this, item1, item2) : CompareItemIndexes(item1, item2);
}

// The change reported at the end may free the collection: nothing of it is touched afterwards.
void TkxOwnedInterfacedCollection::Sort() {
  // When Sort is called directly, its closing EndUpdate runs Update, which calls Sort again if
  // FSorted is set. The flag ends that inner call, and Update goes on to OnChange.
  if (GetUpdateCount() != 0 || FInternalState.Contains(cisSorting)) return;
  FInternalState.Include(cisSorting);
  detail::object_watch self(this);
  TkxStringList list;
  try {
    // The order is worked out on a separate list, so the items' own indexes, which the default
    // comparison reads, stay fixed until sorting is done.
    for (int i = 0; i < GetCount(); ++i) list.AddObject(IntToStr(i), GetItem(i));
    list.SetOnCompare(TkxStringListCompareEvent(this, &TkxOwnedInterfacedCollection::compare_sorted));
    list.Sort();
    BeginUpdate();
    try {
      // Going upwards, each move shifts only places not yet settled. For C, A, B with the target
      // A, B, C: A to 0 gives A, C, B, then B to 1 gives A, B, C.
      for (int i = 0; i < list.GetCount(); ++i) static_cast<TCollectionItem*>(list.GetObject(i))->SetIndex(i);
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  } catch (...) {
    if (self.alive()) FInternalState.Exclude(cisSorting);
    throw;
  }
  if (self.alive()) FInternalState.Exclude(cisSorting);
}
