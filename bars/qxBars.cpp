#include "bars/qxBars.h"

#include "bars/qxBarManager.h"

KX_CLASS_INFO(TqxBars) {}

TqxBars::TqxBars(TqxBarManager* ABarManager)
    : TkxComponentCollection(ABarManager, TqxBar::StaticClass()), FBarManager(ABarManager) {}

void TqxBars::SetItemName(TkxComponentCollectionItem* AItem) {
  AItem->SetName(FBarManager->GetUniqueToolbarName(FBarManager->GetName() + u"Bar"));
}
