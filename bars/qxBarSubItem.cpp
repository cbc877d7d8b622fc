#include "bars/qxBarSubItem.h"

#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarManager.h"

KX_CLASS_INFO(TCustomqxBarSubItem) {}
KX_CLASS_INFO(TqxBarSubItem) {
  using S = TqxBarSubItem;
  C.Property(u"AllowCustomizing", &S::GetAllowCustomizing, &S::SetAllowCustomizing).Default(true);
  C.Property(u"BarSize", &S::GetBarSize, &S::SetBarSize).Default(0);
  C.Property(u"Detachable", &S::GetDetachable, &S::SetDetachable).Default(false);
  C.Property(u"ImageIndex", &S::GetImageIndex, &S::SetImageIndex).Default(-1);
  C.Property(u"LargeImageIndex", &S::GetLargeImageIndex, &S::SetLargeImageIndex).Default(-1);
  C.Property(u"ItemLinks", &S::GetItemLinks, &S::SetItemLinks);
}

TCustomqxBarSubItem::TCustomqxBarSubItem(TComponent* AOwner)
    : TqxBarButtonLikeItem(AOwner), FItemLinks(std::make_unique<TqxBarSubMenuControlItemLinks>(
                                        GetBarManager(), static_cast<IqxBarLinksOwner*>(this))) {}

TCustomqxBarSubItem::~TCustomqxBarSubItem() = default;

void TCustomqxBarSubItem::SetItemLinks(TqxBarItemLinks* AValue) { FItemLinks->Assign(AValue); }

TCustomqxBarControl* TCustomqxBarSubItem::CreateBarControl() {
  return NewObject<TqxBarSubMenuControl>(GetBarManager());
}

void TCustomqxBarSubItem::SetIsInternal(bool AValue) {
  FIsInternal = AValue;
  FItemLinks->SetInternal(AValue);
}

bool qxBarMenuCanContainItem(IqxBarLinksOwner* AMenu, TqxBarItem* AItem, String& AErrorText) {
  if (!AItem->CanBePlacedOn(true, nullptr, AErrorText)) return false;
  if (TqxBarItemLinks* owned = AItem->OwnedItemLinks(); owned != nullptr && owned->IsReferencedBy(AMenu)) {
    AErrorText = kxTranslatedResString(&qxSBAR_RECURSIVEMENUS);
    return false;
  }
  return true;
}

void TCustomqxBarSubItem::Loaded() {
  TqxBarButtonLikeItem::Loaded();
  FItemLinks->Loaded();
}

bool TCustomqxBarSubItem::IsMergeableWith(TqxBarItem* AItem) {
  // Sub-items merge with sub-items, containers with containers.
  const bool container = dynamic_cast<TCustomqxBarContainerItem*>(this) != nullptr;
  return dynamic_cast<TCustomqxBarSubItem*>(AItem) != nullptr &&
         (dynamic_cast<TCustomqxBarContainerItem*>(AItem) != nullptr) == container;
}

bool TCustomqxBarSubItem::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  return qxBarMenuCanContainItem(this, AItem, AErrorText);
}

String TqxBarSubItem::GetDefaultCaption() const { return kxTranslatedResString(&qxSBAR_NEWSUBITEMCAPTION); }

TqxBarCustomizationActions TCustomqxBarSubItem::GetAllowedCustomizationActions() {
  TqxBarCustomizationActions result = TqxBarButtonLikeItem::GetAllowedCustomizationActions();
  if (GetBarManager() != nullptr && GetBarManager()->GetDesigning()) result += caChangeButtonGroup;
  return result;
}
