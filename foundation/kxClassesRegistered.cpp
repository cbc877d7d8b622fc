/*
 * Implements two class registries that differ in how they look things up. The first keeps pairs
 * ordered by inheritance, and Register and FindClass both depend on the backward scan in Find: one
 * to place a pair, the other to resolve a class. The second is a flat list without duplicates,
 * searched by class, class name or description, whose text is split into description and hint only
 * when asked for. When sorted, it is put in order again after each new registration.
 */
#include "foundation/kxClassesRegistered.h"

#include <algorithm>
#include <numeric>

#include "foundation/kxClasses.h"
#include "platform/framework/Consts.h"
#include "platform/framework/Lists.h"
#include "platform/rtl/StrRoutines.h"

// --- TkxRegisteredClassList -----------------------------------------------------------------

KX_CLASS_INFO(TkxRegisteredClassListItemData) {}

KX_CLASS_INFO(TkxRegisteredClassList) {}

TkxRegisteredClassList::~TkxRegisteredClassList() { Clear(); }

void TkxRegisteredClassList::Clear() {
  std::vector<TkxRegisteredClassListItemData*> items;
  // The list is already empty while the items are freed.
  items.swap(FItems);
  for (auto* item : items) item->Free();
}

TkxRegisteredClassListItemData* TkxRegisteredClassList::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) TList::Error(Consts::SListIndexError, AIndex);
  return FItems[AIndex];
}

// As ancestors come before descendants, the first match from the end is the nearest one. A match
// overwrites any descendant index noted on the way. AItemClass must not be null; both callers
// check this first.
bool TkxRegisteredClassList::Find(TClass AItemClass, int& AIndex) {
  for (int i = GetCount() - 1; i >= 0; --i) {
    TClass registered = FItems[i]->ItemClass;
    if (AItemClass->InheritsFrom(registered)) {
      AIndex = i;
      return true;
    }
    if (registered->InheritsFrom(AItemClass)) AIndex = i;
  }
  return false;
}

TClass TkxRegisteredClassList::FindClass(TClass AItemClass) {
  int index = -1;
  return AItemClass && Find(AItemClass, index) ? FItems[index]->RegisteredClass : nullptr;
}

// A match puts the new pair right behind it, ahead of any descendants. With only TComponent
// listed, TObject finds no match but notes index 0, giving TObject, TComponent; TPersistent then
// matches TObject at 0 and goes in at 1.
void TkxRegisteredClassList::Register(TClass AItemClass, TClass ARegisteredClass) {
  if (!AItemClass) return;
  int index = -1;
  if (Find(AItemClass, index))
    ++index;
  else if (index < 0)
    index = GetCount();
  auto* item = NewObject<TkxRegisteredClassListItemData>(AItemClass, ARegisteredClass);
  FItems.insert(FItems.begin() + index, item);
}

void TkxRegisteredClassList::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  // Runs backwards so that an erase does not shift the pairs still to be visited.
  for (int i = GetCount() - 1; i >= 0; --i) {
    TkxRegisteredClassListItemData* item = FItems[i];
    if (item->ItemClass == AItemClass && item->RegisteredClass == ARegisteredClass) {
      FItems.erase(FItems.begin() + i);
      item->Free();
    }
  }
}

// --- TkxRegisteredClasses -------------------------------------------------------------------

KX_CLASS_INFO(TkxRegisteredClasses) {}

// The shared range check behind GetDescription, GetHint and GetItem.
const TkxRegisteredClasses::TEntry& TkxRegisteredClasses::entry(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) TList::Error(Consts::SListIndexError, AIndex);
  return FItems[AIndex];
}

String TkxRegisteredClasses::GetDescription(int AIndex) const {
  return kxDescriptionPart(entry(AIndex).Text);
}

String TkxRegisteredClasses::GetHint(int AIndex) const { return kxHintPart(entry(AIndex).Text); }

TClass TkxRegisteredClasses::GetItem(int AIndex) const { return entry(AIndex).Class; }

int TkxRegisteredClasses::GetIndexByClass(TClass AClass) const {
  for (int i = 0; i < GetCount(); ++i)
    if (FItems[i].Class == AClass) return i;
  return -1;
}

// A class already listed keeps its first text; the new one is ignored. In a sorted list the entry
// may move at once, so indexes obtained earlier can be out of date.
void TkxRegisteredClasses::Register(TClass AClass, const String& ADescription) {
  if (!AClass || GetIndexByClass(AClass) >= 0) return;
  FItems.push_back({ADescription, AClass});
  if (FSorted) Sort();
  if (FRegisterClasses) RegisterClass(AClass);
}

void TkxRegisteredClasses::Unregister(TClass AClass) {
  int index = GetIndexByClass(AClass);
  if (index >= 0) FItems.erase(FItems.begin() + index);
}

TClass TkxRegisteredClasses::FindByClassName(const String& AClassName) const {
  for (const auto& item : FItems)
    if (item.Class->ClassName() == AClassName) return item.Class;
  return nullptr;
}

TClass TkxRegisteredClasses::FindByDescription(const String& ADescription) const {
  // Without this an empty search would match the first entry that has no description part.
  if (ADescription.empty()) return nullptr;
  for (const auto& item : FItems)
    if (kxDescriptionPart(item.Text) == ADescription) return item.Class;
  return nullptr;
}

// An unregistered class gives an empty string, the same as an entry without a description.
String TkxRegisteredClasses::GetDescriptionByClass(TClass AClass) const {
  int index = GetIndexByClass(AClass);
  return index < 0 ? String() : GetDescription(index);
}

String TkxRegisteredClasses::GetHintByClass(TClass AClass) const {
  int index = GetIndexByClass(AClass);
  return index < 0 ? String() : GetHint(index);
}

void TkxRegisteredClasses::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // Turning sorting off keeps the order reached so far.
  if (FSorted) Sort();
}

// Takes indexes into FItems as it stands. An override must be consistent and return a negative
// value when the first entry goes before the second.
int TkxRegisteredClasses::CompareItems(int AIndex1, int AIndex2) {
  return AnsiCompareText(GetDescription(AIndex1), GetDescription(AIndex2));
}

// Sorts a list of indexes, because CompareItems reads the entries from FItems, which must not move
// until all comparisons are done. For the descriptions b, A, a the order becomes 1, 2, 0, giving
// A, a, b: the first two compare equal and keep their order.
void TkxRegisteredClasses::Sort() {
  std::vector<int> order(FItems.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int A, int B) { return CompareItems(A, B) < 0; });
  std::vector<TEntry> sorted;
  sorted.reserve(FItems.size());
  for (int index : order) sorted.push_back(FItems[index]);
  FItems.swap(sorted);
}
