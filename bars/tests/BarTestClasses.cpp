#include "BarTestClasses.h"

#include "BarTestKeyTips.h"
#include "bars/qxBarStrs.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TTestBarItem) {}
KX_CLASS_INFO(TTestBarItemControl) {}
KX_CLASS_INFO(TTestBarControl) {}
KX_CLASS_INFO(TTestLinksOwner) {}
KX_CLASS_INFO(TTestSubItem) {}
KX_CLASS_INFO(TKeyTipRootHelper) {}
KX_CLASS_INFO(TKeyTipDock) {}

TTestSubItem::TTestSubItem(TComponent* AOwner)
    : TTestBarItem(AOwner), Links(std::make_unique<TqxBarSubMenuControlItemLinks>(GetBarManager(), this)) {}

// reset() nulls the pointer before deleting the list, so OwnerItemLinks() answers null during its
// destruction.
TTestSubItem::~TTestSubItem() { Links.reset(); }

TqxBarItemControlClass TTestBarItem::GetControlClass(bool) { return TTestBarItemControl::StaticClass(); }

// Descendants may show items of other classes: those act like a default test item.
bool TTestBarItemControl::CanSelect() {
  auto* item = dynamic_cast<TTestBarItem*>(GetItem());
  return item == nullptr || item->Selectable;
}

bool TTestBarItemControl::ClosesMenuOnClick() {
  auto* item = dynamic_cast<TTestBarItem*>(GetItem());
  return item == nullptr || !item->KeepsMenusOpen;
}

// Both key messages stop here; pressing and releasing Escape logs two keys but calls HideAll once.
void TTestBarControl::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_KEYDOWN || AMessage.Msg == WM_KEYUP) {
    Keys.emplace_back(AMessage.Msg, AMessage.WParam);
    if (AMessage.Msg == WM_KEYDOWN && AMessage.WParam == VK_ESCAPE) HideAll(bcrEscape);
    return;
  }
  TCustomqxBarControl::WndProc(AMessage);
}

TTestLinksOwner::TTestLinksOwner(TComponent* AOwner, TqxBarManager* AManager, bool AToolbar)
    : TComponent(AOwner) {
  if (AToolbar)
    Links = std::make_unique<TqxBarControlItemLinks>(AManager, this);
  else
    Links = std::make_unique<TqxBarSubMenuControlItemLinks>(AManager, this);
}

TTestLinksOwner::~TTestLinksOwner() { Links.reset(); }

// While Refused is null, every non-null item is accepted.
bool TTestLinksOwner::CanContainItem(TqxBarItem* AItem, String& AErrorText) {
  if (AItem != Refused) return true;
  AErrorText = kxTranslatedResString(&qxSBAR_RECURSIVEMENUS);
  return false;
}

// Without BarParent the bar is returned unparented, with no bounds set here.
TCustomqxBarControl* TTestLinksOwner::CreateBarControl() {
  auto* bar = NewObject<TTestBarControl>(this);
  if (BarParent != nullptr) {
    bar->SetBounds(0, 0, 300, 30);
    bar->SetParent(BarParent);
    bar->SetVisible(true);
  }
  return bar;
}

// FreedOnHideAll goes before the base closes the bar, and is cleared so a second call cannot free
// it twice. It must not take this bar along, whose members are still used afterwards.
void TTestBarControl::HideAll(TqxBarCloseUpReason AReason) {
  HideAllReasons.push_back(static_cast<int>(AReason));
  if (FreedOnHideAll != nullptr) {
    FreedOnHideAll->Free();
    FreedOnHideAll = nullptr;
  }
  TCustomqxBarControl::HideAll(AReason);
}
