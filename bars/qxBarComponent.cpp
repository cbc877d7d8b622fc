/*
 * Carries a component's changes to its registered listeners and leaves deletion and selection to
 * its bar manager. A listener is held once however often it is added, and Changed stays silent
 * once destruction has begun. Without a manager, deletion is allowed, the component counts as
 * unselected and selection requests do nothing.
 */
#include "bars/qxBarComponent.h"

#include <algorithm>

#include "bars/qxBarManager.h"

KX_CLASS_INFO(TqxBarComponent) {}

void TqxBarComponent::Changed(bool AAllItems) {
  if (GetComponentState().Contains(csDestroying)) return;
  // A listener may leave the list while it is told.
  std::vector<IqxBarComponentChangeListener*> listeners = FChangeNotifies;
  // Each listener of the copy is looked up in the live list again, so one removed by an earlier
  // listener is not called.
  for (IqxBarComponentChangeListener* listener : listeners)
    if (std::find(FChangeNotifies.begin(), FChangeNotifies.end(), listener) != FChangeNotifies.end())
      listener->ComponentChanged(AAllItems ? nullptr : this);
}

void TqxBarComponent::AddChangeListener(IqxBarComponentChangeListener* AListener) {
  if (std::find(FChangeNotifies.begin(), FChangeNotifies.end(), AListener) == FChangeNotifies.end())
    FChangeNotifies.push_back(AListener);
}

void TqxBarComponent::RemoveChangeListener(IqxBarComponentChangeListener* AListener) {
  std::erase(FChangeNotifies, AListener);
}

bool TqxBarComponent::CanBeDeleted(bool) { return FBarManager == nullptr || FBarManager->CanDeleteComponent(this); }

void TqxBarComponent::DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) {
  if (!CanBeDeleted(ADestruction)) return;
  // Cleared before Free, so the caller is not left holding a pointer to the freed component.
  AReference = nullptr;
  Free();
}

void TqxBarComponent::CollectOwnerObjects(TList* AList) {
  if (AList != nullptr && GetOwner() != nullptr) AList->Add(GetOwner());
}

TqxBarSelectionStatus TqxBarComponent::QuerySelectionStatus() {
  return FBarManager != nullptr ? FBarManager->GetSelectionStatus(this) : ssUnselected;
}

void TqxBarComponent::ChangeSelection(TqxBarSelectionOperation AOperation) {
  if (FBarManager != nullptr) FBarManager->SelectComponent(this, AOperation);
}
