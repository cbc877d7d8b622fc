#include "bars/qxBarComponent.h"

#include <algorithm>

KX_CLASS_INFO(TqxBarComponent) {}

void TqxBarComponent::Changed(bool AAllItems) {
  if (GetComponentState().Contains(csDestroying)) return;
  // A listener may leave the list while it is told.
  std::vector<IqxBarComponentChangeListener*> listeners = FChangeNotifies;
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
