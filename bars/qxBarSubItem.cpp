/*
 * Implements items that own a list of links and open it as a menu. The list is made in the
 * constructor with the item as its owner, and the links, their options and the internal flag are
 * passed on to it. The detaching bar is held as a pointer but published as an index, so while the
 * component loads only the number is stored, and Loaded() turns it into a bar. A free notification
 * registered with that bar clears the pointer when the bar goes.
 */
#include "bars/qxBarSubItem.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBars.h"

KX_CLASS_INFO(TCustomqxBarSubItem) {
  using S = TCustomqxBarSubItem;
  C.Property(u"BarSize", &S::GetBarSize, &S::SetBarSize).Default(0);
  C.Property(u"Detachable", &S::GetDetachable, &S::SetDetachable).Default(false);
  C.Property(u"DetachingBar", &S::GetDetachingBarIndex, &S::SetDetachingBar).Default(-1);
  C.Property(u"Glyph", &S::GetGlyph, &S::SetGlyph);
  C.Property(u"ImageIndex", &S::GetImageIndex, &S::SetImageIndex).Default(-1);
  C.Property(u"LargeGlyph", &S::GetLargeGlyph, &S::SetLargeGlyph);
  C.Property(u"LargeImageIndex", &S::GetLargeImageIndex, &S::SetLargeImageIndex).Default(-1);
  C.Property(u"ShowCaption", &S::GetShowCaption, &S::SetShowCaption).Default(true);
  C.Property(u"OnClick", &S::GetOnClick, &S::SetOnClick);
  C.Property(u"OnDetaching", &S::GetOnDetaching, &S::SetOnDetaching);
  C.Property(u"OnPaintBar", &S::GetOnPaintBar, &S::SetOnPaintBar);
}
KX_CLASS_INFO(TqxBarSubItem) {
  using S = TqxBarSubItem;
  C.Property(u"AllowCustomizing", &S::GetAllowCustomizing, &S::SetAllowCustomizing).Default(true);
  C.Property(u"ItemLinks", &S::GetItemLinks, &S::SetItemLinks);
  C.Property(u"ItemOptions", &S::GetItemOptions, &S::SetItemOptions);
  C.Property(u"OnCloseUp", &S::GetOnCloseUp, &S::SetOnCloseUp);
  C.Property(u"OnPopup", &S::GetOnPopup, &S::SetOnPopup);
}

TCustomqxBarSubItem::TCustomqxBarSubItem(TComponent* AOwner)
    : TqxBarButtonLikeItem(AOwner), FItemLinks(std::make_unique<TqxBarSubMenuControlItemLinks>(
                                        GetBarManager(), static_cast<IqxBarLinksOwner*>(this))) {
  // A sub-item on a toolbar, a main menu's title above all, is known by its caption.
  SetShowCaption(true);
}

// Outside loading, -1 resolves to no bar, which withdraws the registration with the detaching bar;
// the bar would otherwise go on notifying a destroyed item.
TCustomqxBarSubItem::~TCustomqxBarSubItem() { SetDetachingBar(-1); }

int TCustomqxBarSubItem::GetDetachingBarIndex() const {
  // The pointer is not resolved yet during loading, so the number that was read is reported
  // instead.
  if (GetComponentState().Contains(csLoading)) return FLoadedDetachingBar;
  return FDetachingBar != nullptr ? FDetachingBar->GetIndex() : -1;
}

void TCustomqxBarSubItem::SetDetachingBar(int AValue) {
  if (GetComponentState().Contains(csLoading)) {
    FLoadedDetachingBar = AValue;
    return;
  }
  TqxBarManager* manager = GetBarManager();
  TqxBars* bars = manager != nullptr ? manager->GetBars() : nullptr;
  // With three bars the values 0 to 2 pick a bar, while -1 or 3 give nullptr, which means none.
  TqxBar* bar = bars != nullptr && AValue >= 0 && AValue < bars->GetCount() ? bars->BarAt(AValue) : nullptr;
  // Setting the same bar again stops here, so the item registers with a bar once and one removal
  // undoes it.
  if (bar == FDetachingBar) return;
  if (FDetachingBar != nullptr) FDetachingBar->RemoveFreeNotificationItem(this);
  FDetachingBar = bar;
  if (bar != nullptr) bar->AddFreeNotificationItem(this);
}

void TCustomqxBarSubItem::BarManagerChanged() {
  // A list that already holds links is left with the manager it has.
  if (FItemLinks->GetCount() == 0) FItemLinks->SetBarManager(GetBarManager());
}

void TCustomqxBarSubItem::BarNotification(TOperation AOperation, TqxBar* ABar) {
  if (AOperation == opRemove && ABar == FDetachingBar) FDetachingBar = nullptr;
}

void TCustomqxBarSubItem::SetItemLinks(TqxBarItemLinks* AValue) { FItemLinks->Assign(AValue); }

TqxBarItemOptions* TCustomqxBarSubItem::GetItemOptions() const { return FItemLinks->GetItemOptions(); }

void TCustomqxBarSubItem::SetItemOptions(TqxBarItemOptions* AValue) { FItemLinks->SetItemOptions(AValue); }

TCustomqxBarControl* TCustomqxBarSubItem::CreateBarControl() {
  return NewObject<TqxBarSubMenuControl>(GetBarManager());
}

void TCustomqxBarSubItem::SetIsInternal(bool AValue) {
  FIsInternal = AValue;
  FItemLinks->SetInternal(AValue);
}

bool qxBarMenuCanContainItem(IqxBarLinksOwner* AMenu, TqxBarItem* AItem, String& AErrorText) {
  if (!AItem->CanBePlacedOn(true, nullptr, AErrorText)) return false;
  // If A's menu already holds B, then A is refused for B's menu, because A's own links reach B.
  // Items that own no links skip this test.
  if (TqxBarItemLinks* owned = AItem->OwnedItemLinks(); owned != nullptr && owned->IsReferencedBy(AMenu)) {
    AErrorText = kxTranslatedResString(&qxSBAR_RECURSIVEMENUS);
    return false;
  }
  return true;
}

void TCustomqxBarSubItem::Loaded() {
  TqxBarButtonLikeItem::Loaded();
  FItemLinks->Loaded();
  // The bars are all there now.
  const int detaching = FLoadedDetachingBar;
  FLoadedDetachingBar = -1;
  SetDetachingBar(detaching);
}

bool TqxBarSubItem::CanMergeWith(TqxBarItem* AItem) { return dynamic_cast<TqxBarSubItem*>(AItem) != nullptr; }

bool TCustomqxBarSubItem::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  return qxBarMenuCanContainItem(this, AItem, AErrorText);
}

String TqxBarSubItem::GetDefaultCaption() const { return kxTranslatedResString(&qxSBAR_NEWSUBITEMCAPTION); }

TqxBarCustomizationActions TCustomqxBarSubItem::GetAllowedCustomizationActions() {
  TqxBarCustomizationActions result = TqxBarButtonLikeItem::GetAllowedCustomizationActions();
  if (GetBarManager() != nullptr && GetBarManager()->GetDesigning()) result += caChangeButtonGroup;
  return result;
}
