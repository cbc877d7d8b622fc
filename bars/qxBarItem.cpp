#include "bars/qxBarItem.h"

#include <algorithm>

#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"

#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"

KX_CLASS_INFO(TqxBarItem) {}

namespace {

TqxBarManager* manager_of(TComponent* AOwner) {
  for (TComponent* owner = AOwner; owner != nullptr; owner = owner->GetOwner())
    if (TqxBarManager* manager = qxBarManagerOfOwner(owner)) return manager;
  return TqxBarManagerList::Count() > 0 ? TqxBarManagerList::Items(0) : nullptr;
}

} // namespace

TqxBarItem::TqxBarItem(TComponent* AOwner) : TqxBarComponent(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  FBarManager = manager_of(AOwner);
  if (FBarManager != nullptr) FBarManager->AddToItemList(this);
}

TqxBarItem::~TqxBarItem() {
  if (FBarManager != nullptr) FBarManager->RemoveFromItemList(this);
}

void TqxBarItem::SetCategory(int AValue) {
  if (GetComponentState().Contains(csLoading)) {
    FCategory = AValue;
    return;
  }
  FCategory = AValue;
  if (FBarManager != nullptr && FBarManager->GetCategories()->IndexInRange(AValue)) {
    int last = -1;
    for (int i = 0; i < FBarManager->GetItemCount(); ++i)
      if (FBarManager->GetItem(i) != this && FBarManager->GetItem(i)->GetCategory() == AValue) last = i;
    int current = FBarManager->IndexOfItem(this);
    if (last >= 0) FBarManager->MoveItem(current, last < current ? last + 1 : last);
  }
  Changed(true);
}

TComponent* TqxBarItem::GetParentComponent() {
  if (!HasParent()) return nullptr;
  return FBarManager;
}

bool TqxBarItem::GetActuallyVisible() const {
  bool customizing = FBarManager != nullptr && FBarManager->GetIsCustomizing();
  return (GetVisible() == ivAlways && (CanBeVisible() || customizing)) ||
         (GetVisible() == ivInCustomizing && customizing);
}

void TqxBarItem::BeforeDestruction() {
  TqxBarComponent::BeforeDestruction();
  DeleteAllLinks();
}

void TqxBarItem::RemoveLink(TqxBarItemLink* ALink) { std::erase(FLinks, ALink); }

void TqxBarItem::DeleteAllLinks() {
  while (!FLinks.empty()) FLinks.back()->Free(); // each leaves the list
}

void TqxBarItem::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  if (GetComponentState().Contains(csLoading)) return;
  for (TqxBarItemLink* link : FLinks)
    if (link->GetControl() != nullptr && !link->GetUserDefine().Contains(udCaption))
      link->GetControl()->CaptionChanged();
  Changed(false);
}

void TqxBarItem::Click() {
  if (AcceptsClick() && GetEnabled()) DoClick();
}

void TqxBarItem::DoClick() { InvokeEvent(FOnClick, this); }

bool TqxBarItem::IsShortCut(TShortCut AShortCut) {
  if (!GetEnabled()) return false;
  if (AcceptsClick() && AShortCut != 0 && AShortCut == FShortCut) {
    Click();
    return true;
  }
  TqxBarItemLinks* links = OwnedItemLinks();
  return links != nullptr && links->DispatchShortCut(AShortCut);
}

void TqxBarItem::SetVisible(TqxBarItemVisible AValue) {
  TqxBarComponent::SetVisible(AValue);
  if (GetComponentState().Contains(csDesigning) || GetComponentState().Contains(csLoading)) return;
  std::vector<TqxBarItemLink*> links = FLinks;
  for (TqxBarItemLink* link : links) link->ApplyVisibility();
}
