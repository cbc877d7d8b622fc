#pragma once
// A list of bar components (a group's members, the manager's items and groups) that listens to
// each member and reports a member's change as a change of the list.

#include "bars/qxBarComponent.h"
#include "foundation/kxClassesComponents.h"

class TqxBarComponentList : public TkxComponentList, public IqxBarComponentChangeListener {
  KX_CLASS(TqxBarComponentList, TkxComponentList)
  TqxBarComponentList() = default;
  ~TqxBarComponentList() override;

  TqxBarComponent* GetItem(int AIndex) const {
    return static_cast<TqxBarComponent*>(TkxComponentList::GetItem(AIndex));
  }
  TqxBarComponent* operator[](int AIndex) const { return GetItem(AIndex); }

  // IqxBarComponentChangeListener
  void ComponentChanged(TqxBarComponent* AComponent) override;
  void ComponentDestroyed(TqxBarComponent*) override {}

protected:
  void ItemNotification(TComponent* AItem, TListNotification AAction) override;
  TClass AcceptedItemClass() override { return TqxBarComponent::StaticClass(); }
};
