#include "bars/qxBarPopupMenuLinks.h"

#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"

KX_CLASS_INFO(TqxBarPopupMenu) {}

KX_CLASS_INFO(TqxBarPopupMenuLink) {
  using L = TqxBarPopupMenuLink;
  C.Property(u"Control", &L::GetControl, &L::SetControl);
  C.Property(u"PopupMenu", &L::GetPopupMenu, &L::SetPopupMenu);
  C.Property(u"ProcessChildren", &L::GetProcessChildren, &L::SetProcessChildren).Default(true);
  C.Property(u"OnAction", &L::GetOnAction, &L::SetOnAction);
}

KX_CLASS_INFO(TqxBarPopupMenuLinks) {}

TqxBarPopupMenuLink::~TqxBarPopupMenuLink() { SetControl(nullptr); }

TqxBarManager* TqxBarPopupMenuLink::GetBarManager() const {
  auto* links = static_cast<TqxBarPopupMenuLinks*>(GetCollection());
  return links != nullptr ? links->GetBarManager() : nullptr;
}

bool TqxBarPopupMenuLink::LiesOnOwner(TControl* AControl) const {
  TqxBarManager* manager = GetBarManager();
  auto* owner = manager != nullptr ? dynamic_cast<TWinControl*>(manager->GetOwner()) : nullptr;
  if (owner == nullptr) return false;
  if (AControl == owner) return true;
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed != nullptr && windowed->HandleAllocated() && owner->HandleAllocated())
    return IsChild(owner->GetHandle(), windowed->GetHandle()) != 0;
  for (TWinControl* parent = AControl->GetParent(); parent != nullptr; parent = parent->GetParent())
    if (parent == owner) return true;
  return false;
}

void TqxBarPopupMenuLink::SetControl(TControl* AValue) {
  if (AValue != nullptr && !LiesOnOwner(AValue)) AValue = nullptr;
  if (FControl == AValue) return;
  FControl = AValue;
  if (FControl != nullptr)
    if (TqxBarManager* manager = GetBarManager()) FControl->FreeNotification(manager);
}

void TqxBarPopupMenuLink::SetPopupMenu(TqxBarPopupMenu* AValue) {
  if (FPopupMenu == AValue) return;
  FPopupMenu = AValue;
  if (FPopupMenu != nullptr)
    if (TqxBarManager* manager = GetBarManager()) FPopupMenu->FreeNotification(manager);
}

void TqxBarPopupMenuLink::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarPopupMenuLink*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  TqxBarManager* manager = GetBarManager();
  TComponent* owner = manager != nullptr ? manager->GetOwner() : nullptr;
  TComponent* control = nullptr;
  TComponent* menu = nullptr;
  if (owner != nullptr) {
    if (source->FControl != nullptr) control = owner->FindComponent(source->FControl->GetName());
    if (source->FPopupMenu != nullptr) menu = owner->FindComponent(source->FPopupMenu->GetName());
  }
  SetControl(dynamic_cast<TWinControl*>(control));
  SetPopupMenu(dynamic_cast<TqxBarPopupMenu*>(menu));
  FProcessChildren = source->FProcessChildren;
}

TqxBarPopupMenuLinks::TqxBarPopupMenuLinks(TqxBarManager* ABarManager)
    : TCollection(TqxBarPopupMenuLink::StaticClass()), FBarManager(ABarManager) {}

TPersistent* TqxBarPopupMenuLinks::GetOwner() { return FBarManager; }
