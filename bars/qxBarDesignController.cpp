#include "bars/qxBarDesignController.h"

#include "bars/qxBar.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"

KX_CLASS_INFO(TqxBarDesignController) {}

namespace {

TqxBarDesignController* instance = nullptr;

} // namespace

TqxBarDesignController::TqxBarDesignController() : FInternalItems(std::make_unique<TComponentList>(true)) {}

TqxBarDesignController::~TqxBarDesignController() = default;

TqxBarItemLink* TqxBarDesignController::AddInternalItem(TqxBarItemLinks* AItemLinks,
                                                        TqxBarItemClass AItemClass, const String& ACaption,
                                                        const TNotifyEvent& AOnClick, int ATag,
                                                        bool ABeginGroup) {
  TqxBarItemLink* result = AItemLinks->AddItemOfClass(AItemClass, nullptr);
  TqxBarItem* item = result->GetItem();
  AddInternalItem(item);
  item->SetCaption(ACaption);
  item->SetOnClick(AOnClick);
  item->SetTag(ATag);
  result->SetBeginGroup(ABeginGroup);
  return result;
}

void TqxBarDesignController::AddInternalItem(TqxBarItem* AItem, TComponentList* AList) {
  (AList != nullptr ? AList : FInternalItems.get())->Add(AItem);
  RemoveItemFromBarManagerList(AItem);
}

void TqxBarDesignController::RemoveItemFromBarManagerList(TqxBarItem* AItem) {
  if (TqxBarManager* manager = AItem->GetBarManager()) manager->RemoveFromItemList(AItem);
}

void TqxBarDesignController::ClearInternalItems() { FInternalItems->Clear(); }

TqxBarDesignController* qxBarDesignControllerInstance() {
  if (instance == nullptr && !qxBarUnitFinalizing()) instance = NewObject<TqxBarDesignController>();
  return instance;
}

void qxBarFreeDesignController() { FreeAndNil(instance); }
