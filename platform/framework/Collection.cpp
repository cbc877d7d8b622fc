/*
 * Keeps an ordered list of items, frees them when it is cleared or destroyed, and reports changes
 * to descendants through Notify and Update. An item joins from its constructor by way of
 * SetCollection and InsertItem, is announced by AfterConstruction, and leaves through RemoveItem,
 * which its destructor calls. InsertItem and RemoveItem change the item's FCollection and the
 * collection's FItems together, so the two sides agree. Update is held back while FUpdateCount is
 * above zero and follows when EndUpdate brings it to zero.
 */
#include "platform/framework/Collection.h"

#include <algorithm>

#include "platform/framework/Consts.h"
#include "platform/rtl/Exceptions.h"

// --- TCollectionItem ------------------------------------------------------------------------

KX_CLASS_INFO(TCollectionItem) {}

// Called from a constructor, this runs TCollectionItem's own SetCollection even if a descendant
// overrides it.
TCollectionItem::TCollectionItem(TCollection* ACollection) { SetCollection(ACollection); }

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

// The old collection must come first: RemoveItem clears FCollection, which InsertItem then sets.
// The item gets a new ID from the new collection.
void TCollectionItem::SetCollection(TCollection* AValue) {
  if (FCollection == AValue) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (AValue) AValue->InsertItem(this);
}

int TCollectionItem::GetIndex() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  auto at = std::find(items.begin(), items.end(), this);
  return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

// AValue is the index the item ends up with. Moving A to 2 in A B C D gives B C D after the erase
// and B C A D after the insert. An item without a collection is left alone.
void TCollectionItem::SetIndex(int AValue) {
  int current = GetIndex();
  if (current < 0 || current == AValue) return;
  auto& items = FCollection->FItems;
  if (AValue < 0 || AValue >= static_cast<int>(items.size())) TCollection::index_error(AValue);
  items.erase(items.begin() + current);
  items.insert(items.begin() + AValue, this);
  Changed(true);
}

void TCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  // Only now is the object's class its final one.
  if (FCollection && !InheritsFrom(FCollection->FItemClass)) throw EListError(Consts::SInvalidItemClass);
  // Set before the announcement, so that a listener that moves or frees the item causes the usual
  // notifications.
  FConstructed = true;
  if (FCollection) {
    FCollection->Notify(this, cnAdded);
    FCollection->Changed();
  }
}

String TCollectionItem::GetDisplayName() { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() { return FCollection; }

String TCollectionItem::GetNamePath() {
  if (!FCollection) return ClassName();
  return Format(u"%s[%d]", {FCollection->GetNamePath(), GetIndex()});
}

void TCollectionItem::Changed(bool AAllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AAllItems ? nullptr : this);
}

// --- TCollection ----------------------------------------------------------------------------

KX_CLASS_INFO(TCollection) {}

TCollection::TCollection(TCollectionItemClass AItemClass) : FItemClass(AItemClass) {}

// The count of 1 keeps Update silent: Clear raises it to 2 and brings it back to 1, never to zero.
TCollection::~TCollection() {
  FUpdateCount = 1;
  Clear();
}

void TCollection::index_error(int AIndex) { throw EListError(Consts::SListIndexError, {AIndex}); }

TCollectionItem* TCollection::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) index_error(AIndex);
  return FItems[AIndex];
}

void TCollection::SetItem(int AIndex, TCollectionItem* AValue) { GetItem(AIndex)->Assign(AValue); }

TCollectionItem* TCollection::Add() { return FItemClass.Create(this); }

TCollectionItem* TCollection::Insert(int AIndex) {
  TCollectionItem* item = Add();
  item->SetIndex(AIndex);
  return item;
}

// Listeners hear cnDeleting here and then cnExtracting, when the item's destructor calls
// RemoveItem. Clear sends only the latter.
void TCollection::Delete(int AIndex) {
  TCollectionItem* item = GetItem(AIndex);
  Notify(item, cnDeleting);
  item->Free();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) {
      TCollectionItem* item = FItems.back();
      item->Free();
      // An item whose destructor failed to leave is taken out all the same.
      if (!FItems.empty() && FItems.back() == item) FItems.pop_back();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Clear alone lets the IDs run on, so no earlier ID comes back; here they start at 0 again.
void TCollection::ClearAndResetID() {
  Clear();
  FNextID = 0;
}

void TCollection::Exchange(int AIndex1, int AIndex2) {
  // The two GetItem calls are only range checks, made before anything is swapped.
  GetItem(AIndex1);
  GetItem(AIndex2);
  std::swap(FItems[AIndex1], FItems[AIndex2]);
  Changed();
}

TCollectionItem* TCollection::FindItemID(int AID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == AID) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TCollection*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    for (TCollectionItem* item : source->FItems) Add()->Assign(item);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

// A surplus call does not take the count below zero, but still sends an Update.
void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* AItem) {
  FItems.push_back(AItem);
  AItem->FCollection = this;
  AItem->FID = FNextID++;
  SetItemName(AItem);
  // An item still being made is announced by its AfterConstruction.
  if (!AItem->FConstructed) return;
  Notify(AItem, cnAdded);
  Changed();
}

// Notify runs while the item is still listed, so its index can be read; Changed runs after it has
// gone.
void TCollection::RemoveItem(TCollectionItem* AItem) {
  if (AItem->FConstructed) Notify(AItem, cnExtracting);
  auto at = std::find(FItems.begin(), FItems.end(), AItem);
  if (at != FItems.end()) FItems.erase(at);
  AItem->FCollection = nullptr;
  if (AItem->FConstructed) Changed();
}

String TCollection::GetPropName() {
  FPropName.clear();
  TPersistent* owner = GetOwner();
  if (!owner) return FPropName;
  for (PPropInfo info : GetPropList(owner, {tkClass}))
    if (info->Access->readable() && GetObjectProp(owner, info) == this) return FPropName = info->Name;
  return FPropName;
}

// Gives the owner's path plus the property name, such as "Form1.Items", and falls back to the
// class name if either is missing.
String TCollection::GetNamePath() {
  String result = ClassName();
  TPersistent* owner = GetOwner();
  if (!owner) return result;
  String path = owner->GetNamePath();
  if (path.empty()) return result;
  String prop = GetPropName();
  if (prop.empty()) return result;
  return path + u"." + prop;
}

KX_CLASS_INFO(TOwnedCollection) {}
