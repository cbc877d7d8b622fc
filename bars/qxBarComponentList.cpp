#include "bars/qxBarComponentList.h"

KX_CLASS_INFO(TqxBarComponentList) {}

TqxBarComponentList::~TqxBarComponentList() {
  // The members must not keep a listener that is going.
  for (int i = 0; i < GetCount(); ++i)
    if (!GetItem(i)->GetComponentState().Contains(csDestroying)) GetItem(i)->RemoveChangeListener(this);
}

void TqxBarComponentList::ItemNotification(TComponent* AItem, TListNotification AAction) {
  // A member being destroyed has already dropped its listeners.
  if (auto* component = dynamic_cast<TqxBarComponent*>(AItem);
      component != nullptr && !component->GetComponentState().Contains(csDestroying)) {
    if (AAction == lnAdded)
      component->AddChangeListener(this);
    else
      component->RemoveChangeListener(this);
  }
  TkxComponentList::ItemNotification(AItem, AAction);
}

void TqxBarComponentList::ComponentChanged(TqxBarComponent* AComponent) {
  if (AComponent != nullptr) DoComponentListChanged(AComponent, ccnChanged);
}
