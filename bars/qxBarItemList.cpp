/*
 * Keeps the item classes in registration order, each paired with its control class, and answers
 * lookups by walking that list. Registration goes through qxBarRegisterItemClass, which makes the
 * list on demand and does nothing once the unit is finalizing.
 */
#include "bars/qxBarItemList.h"

#include "bars/qxBar.h"
#include "platform/framework/Consts.h"

KX_CLASS_INFO(TRegItemRecord) {}
KX_CLASS_INFO(TqxBarItemList) {}

namespace {

TqxBarItemList* registry = nullptr;

} // namespace

TqxBarItemList::~TqxBarItemList() {
  // From the end, so that no erase shifts a record still to be visited.
  for (int i = GetCount() - 1; i >= 0; --i) Delete(i);
}

void TqxBarItemList::AddItemClass(TqxBarItemClass AItemClass, TqxBarItemControlClass AItemControlClass,
                                  bool AVisible) {
  FItems.push_back(std::make_unique<TRegItemRecord>(AItemClass, AItemControlClass, AVisible));
  RegisterClass(AItemClass);
}

std::size_t TqxBarItemList::CheckIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) throw EListError(Consts::SListIndexError, {AIndex});
  return static_cast<std::size_t>(AIndex);
}

void TqxBarItemList::Delete(int AIndex) {
  // The class is read from the record, so this must come before the erase; it also checks the
  // index.
  UnRegisterClass(ItemClass(AIndex));
  FItems.erase(FItems.begin() + AIndex);
}

int TqxBarItemList::VisibleItemCount() const {
  int result = 0;
  for (const auto& record : FItems)
    if (record->FVisible) ++result;
  return result;
}

// AIndex counts down on visible records only: with flags true, false, true and AIndex 1, the first
// record lowers it to 0, the second is skipped and the third is returned.
TqxBarItemClass TqxBarItemList::VisibleItemClassAt(int AIndex) const {
  for (const auto& record : FItems)
    if (record->FVisible && AIndex-- == 0) return record->FItemClass;
  return nullptr;
}

TqxBarItemControlClass TqxBarItemList::ControlClassOf(TqxBarItemClass AItemClass) const {
  for (const auto& record : FItems)
    if (record->FItemClass == AItemClass) return record->FItemControlClass;
  return nullptr;
}

TqxBarItemList* qxBarItemClassRegistry() {
  if (registry == nullptr && !qxBarUnitFinalizing()) registry = NewObject<TqxBarItemList>();
  return registry;
}

void qxBarFreeItemClassRegistry() { FreeAndNil(registry); }

void qxBarRegisterItemClass(TqxBarItemClass AItemClass, TqxBarItemControlClass AItemControlClass,
                            bool AVisible) {
  if (TqxBarItemList* list = qxBarItemClassRegistry())
    list->AddItemClass(AItemClass, AItemControlClass, AVisible);
}
