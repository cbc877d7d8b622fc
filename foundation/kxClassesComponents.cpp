/*
 * Keeps two kinds of component list in step with the components in them and reports the changes.
 * Items join and leave a collection through InsertItem and RemoveItem, which update the vector and
 * the item's back pointer together; an item leaves by itself in its destructor, so deleting one
 * comes down to freeing it. The virtual Notify hook hears of these steps at once, while OnChange
 * goes through Changed and is dropped while an update is open. TkxComponentList instead hooks the
 * Notify of the platform's list, turns away items of the wrong class and raises its own events
 * from there.
 */
#include "foundation/kxClassesComponents.h"

#include <algorithm>

#include "foundation/kxClasses.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Forms.h"

// --- TkxComponentCollectionItem -------------------------------------------------------------

KX_CLASS_INFO(TkxComponentCollectionItem) {}

// Leaving here keeps the collection from holding a pointer to a freed item. Delete relies on it
// and does not erase the item itself.
TkxComponentCollectionItem::~TkxComponentCollectionItem() {
  kxNilObjectLinks(this);
  if (FCollection) FCollection->RemoveItem(this);
}

// A move between collections is reported as an extraction by the old one, then as an addition by
// the new one, where the item also gets a new ID. Null only leaves.
void TkxComponentCollectionItem::SetCollection(TkxComponentCollection* AValue) {
  if (FCollection == AValue) return;
  // Refused before leaving, so a wrong collection never strands the item.
  if (AValue && !InheritsFrom(AValue->FItemClass)) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (AValue) AValue->InsertItem(this);
}

int TkxComponentCollectionItem::GetIndex() const {
  return FCollection ? FCollection->IndexOf(const_cast<TkxComponentCollectionItem*>(this)) : -1;
}

void TkxComponentCollectionItem::SetIndex(int AValue) {
  if (!FCollection || GetIndex() == AValue) return;
  FCollection->MoveItem(this, AValue);
  // Reported for the whole collection, since a move shifts the indexes of the neighbours too.
  NotifyChanged(true);
}

String TkxComponentCollectionItem::GetDisplayName() { return GetName().empty() ? ClassName() : GetName(); }

void TkxComponentCollectionItem::NotifyChanged(bool AAllItems) {
  if (FCollection && !GetComponentState().Contains(csDestroying))
    FCollection->Changed(AAllItems ? nullptr : this, ccnChanged);
}

TComponent* TkxComponentCollectionItem::GetParentComponent() {
  return FCollection ? FCollection->FParentComponent : nullptr;
}

// A null parent, or one for which GetCollectionFromParent gives null, takes the item out of its
// collection.
void TkxComponentCollectionItem::SetParentComponent(TComponent* AParent) {
  SetCollection(AParent ? GetCollectionFromParent(AParent) : nullptr);
}

// --- TkxComponentCollection -----------------------------------------------------------------

KX_CLASS_INFO(TkxComponentCollection) {}

TkxComponentCollection::TkxComponentCollection(TComponent* AParentComponent,
                                               TkxComponentCollectionItemClass AItemClass)
    : FItemClass(AItemClass), FParentComponent(AParentComponent) {}

TkxComponentCollection::~TkxComponentCollection() {
  // Holds the count above zero for good: Clear raises it to 2 and its EndUpdate lowers it to 1, so
  // OnChange stays silent during destruction.
  FUpdateCount = 1;
  Clear();
}

TkxComponentCollectionItem* TkxComponentCollection::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) TList::Error(Consts::SListIndexError, AIndex);
  return FItems[AIndex];
}

int TkxComponentCollection::IndexOf(TkxComponentCollectionItem* AItem) const {
  auto at = std::find(FItems.begin(), FItems.end(), AItem);
  return at == FItems.end() ? -1 : static_cast<int>(at - FItems.begin());
}

TkxComponentCollectionItem* TkxComponentCollection::FindItemByID(int AID) const {
  for (auto* item : FItems)
    if (item->FID == AID) return item;
  return nullptr;
}

// Joining reports the new item: OnChange may free it, and then it has no name to get.
TkxComponentCollectionItem* TkxComponentCollection::Add() {
  TComponent* owner = FParentComponent ? FParentComponent->GetOwner() : nullptr;
  TkxComponentCollectionItem* item = FItemClass.Create(owner);
  // Guards both the naming below and the Free in the catch block, either of which would touch a
  // dead item if a handler had freed it.
  detail::object_watch alive(item);
  try {
    // Without a parent component the item joins this collection itself, so it is never lost.
    if (FParentComponent)
      item->SetParentComponent(FParentComponent);
    else
      item->SetCollection(this);
    if (!alive.alive()) return nullptr;
    SetItemName(item);
  } catch (...) {
    if (alive.alive()) item->Free();
    throw;
  }
  return item;
}

// Add appends first, so the old count is a valid index too: with 3 items, 0 to 3 are accepted, and
// 3 leaves the new item at the end without a second report.
TkxComponentCollectionItem* TkxComponentCollection::Insert(int AIndex) {
  TkxComponentCollectionItem* item = Add();
  if (item) item->SetIndex(AIndex);
  return item;
}

// Notify hears ccnDeleting, then ccnExtracting and ccnExtracted as the item's destructor leaves
// the collection. Of these, only ccnExtracted goes on to OnChange.
void TkxComponentCollection::Delete(int AIndex) {
  TkxComponentCollectionItem* item = GetItem(AIndex);
  Notify(item, ccnDeleting);
  item->Free();
}

void TkxComponentCollection::Remove(TkxComponentCollectionItem* AItem) {
  int index = IndexOf(AItem);
  if (index >= 0) Delete(index);
}

// Unlike Delete, this sends no ccnDeleting. The separate reports are held back and one ccnChanged
// follows at the end, also when a destructor throws.
void TkxComponentCollection::Clear() {
  BeginUpdate();
  try {
    while (!FItems.empty()) {
      TkxComponentCollectionItem* item = FItems.back();
      item->Free();
      // An item whose destructor did not leave is taken out all the same.
      if (!FItems.empty() && FItems.back() == item) FItems.pop_back();
    }
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TkxComponentCollection::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxComponentCollection*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // With the update open, OnChange does not run while the items join, so no handler can free an
  // item between Add and its Assign.
  BeginUpdate();
  try {
    Clear();
    for (int i = 0; i < source->GetCount(); ++i) Add()->Assign(source->GetItem(i));
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

// Reports dropped during the update are not replayed; a single ccnChanged with a null item stands
// for them. After two BeginUpdate calls the first end goes from 2 to 1 in silence and the second
// reports. A surplus call leaves the count at 0.
void TkxComponentCollection::EndUpdate(bool AForceUpdate) {
  if (FUpdateCount > 0) --FUpdateCount;
  if (AForceUpdate) Changed(nullptr, ccnChanged);
}

// With 2 items present and 3 stored, the first two get the stored properties and the third is
// added; with 3 present and 2 stored, the last one stays as it is.
void TkxComponentCollection::ReadItems(TReader* AReader) {
  if (AReader->NextValue() == vaCollection) AReader->ReadValue();
  BeginUpdate();
  try {
    int index = 0;
    while (!AReader->EndOfList()) {
      TValueType next = AReader->NextValue();
      // An item may be preceded by an integer. It must be consumed to reach the item's property
      // list, but its value is ignored: position alone decides which item is read.
      if (next == vaInt8 || next == vaInt16 || next == vaInt32) AReader->ReadInteger();
      TkxComponentCollectionItem* item = index < GetCount() ? GetItem(index) : Add();
      ++index;
      AReader->ReadListBegin();
      while (!AReader->EndOfList()) AReader->ReadProperty(item);
      AReader->ReadListEnd();
    }
    AReader->ReadListEnd();
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

// The form of the parent control comes first, then that of the parent component; the form found is
// the scope in which the name must be unique.
void TkxComponentCollection::SetItemName(TkxComponentCollectionItem* AItem) {
  TComponent* owner = nullptr;
  if (TComponent* control = GetParentControl()) owner = kxFindOwnerForm(control);
  if (!owner) owner = kxFindOwnerForm(FParentComponent);
  // Off any form names are unique among the application's components, unless the item's owners
  // lead elsewhere: there they must be unique too.
  if (!owner && (!AItem->GetOwner() || kxRootOwner(AItem) == Application)) owner = Application;
  AItem->SetName(
      kxMakeUniqueComponentName(owner, FParentComponent, AItem, GetItemNameSuffix(), GetItemNamePrefix()));
}

void TkxComponentCollection::Update(TkxComponentCollectionItem* AItem,
                                    TkxComponentCollectionNotification AAction) {
  InvokeEvent(FOnChange, this, AItem, AAction);
}

void TkxComponentCollection::Changed(TkxComponentCollectionItem* AItem,
                                     TkxComponentCollectionNotification AAction) {
  if (FUpdateCount == 0) Update(AItem, AAction);
}

void TkxComponentCollection::InsertItem(TkxComponentCollectionItem* AItem) {
  FItems.push_back(AItem);
  AItem->FCollection = this;
  // The counter only goes up, so an ID freed by a removed item is not handed out again: after 0, 1
  // and 2, removing 1 still makes the next one 3.
  AItem->FID = FNextID++;
  Notify(AItem, ccnAdded);
  Changed(AItem, ccnAdded);
}

// At ccnExtracting the item is still listed and has its index; at ccnExtracted it has neither
// index nor collection.
void TkxComponentCollection::RemoveItem(TkxComponentCollectionItem* AItem) {
  Notify(AItem, ccnExtracting);
  auto at = std::find(FItems.begin(), FItems.end(), AItem);
  if (at != FItems.end()) FItems.erase(at);
  AItem->FCollection = nullptr;
  Notify(AItem, ccnExtracted);
  Changed(AItem, ccnExtracted);
}

void TkxComponentCollection::MoveItem(TkxComponentCollectionItem* AItem, int AIndex) {
  // Checked before the erase, so a bad index leaves the list untouched. AIndex is the final
  // position: moving A to 2 in A, B, C erases it, giving B, C, and inserts it at 2, giving B, C,
  // A.
  if (AIndex < 0 || AIndex >= GetCount()) TList::Error(Consts::SListIndexError, AIndex);
  FItems.erase(FItems.begin() + IndexOf(AItem));
  FItems.insert(FItems.begin() + AIndex, AItem);
}

// --- TkxComponentList -----------------------------------------------------------------------

KX_CLASS_INFO(TkxComponentList) {}

TkxComponentList::~TkxComponentList() {
  // Silences OnComponentListChanged as in the collection's destructor; OnNotify does not depend on
  // the count and still fires for the items taken out.
  FUpdateCount = 1;
  Clear();
  kxNilObjectLinks(this);
}

// OnNotify may free the list: it then says nothing more.
void TkxComponentList::Clear() {
  const detail::object_watch self(this);
  BeginUpdate();
  try {
    while (GetCount() > 0) {
      Delete(0);
      if (!self.alive()) return;
    }
  } catch (...) {
    if (self.alive()) EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxComponentList::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  DoComponentListChanged(nullptr, ccnChanged);
}

void TkxComponentList::CancelUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
}

// Extracting a refused item calls Notify again for the same pointer. FRejected marks it so that
// the nested call returns at once, and neither event hears of the item. The mark is cleared on
// failure as well, or later notifications for that pointer would be swallowed.
void TkxComponentList::Notify(void* APtr, TListNotification AAction) {
  if (APtr && APtr == FRejected) return;
  auto* component = static_cast<TComponent*>(static_cast<TObject*>(APtr));
  if (AAction == lnAdded && component && !component->InheritsFrom(AcceptedItemClass())) {
    FRejected = APtr;
    try {
      TList::Extract(APtr);
    } catch (...) {
      FRejected = nullptr;
      throw;
    }
    FRejected = nullptr;
    return;
  }
  ItemNotification(component, AAction);
}

void TkxComponentList::ItemNotification(TComponent* AItem, TListNotification AAction) {
  // The list stores TObject pointers as void*, so the component is cast back to TObject* before it
  // is handed on.
  inherited::Notify(static_cast<TObject*>(AItem), AAction);
  const detail::object_watch self(this);
  InvokeEvent(FOnNotify, this, AItem, AAction);
  if (!self.alive()) return;
  // Indexed by TListNotification, so the entries must follow the order of that enum.
  static constexpr TkxComponentCollectionNotification actions[] = {ccnAdded, ccnExtracted, ccnDeleting};
  DoComponentListChanged(AItem, actions[AAction]);
}

void TkxComponentList::DoComponentListChanged(TComponent* AComponent,
                                              TkxComponentCollectionNotification AAction) {
  if (FUpdateCount == 0) InvokeEvent(FOnComponentListChanged, this, AComponent, AAction);
}
