#pragma once
// The base of the manager's items, groups and pop-up menus: a component that belongs to a bar
// manager, is enabled and visible (never, while customizing, always) and tells its listeners
// when it changes.

#include <vector>

#include "bars/qxBarSelectableItem.h"
#include "bars/qxBarTypes.h"
#include "platform/framework/Component.h"
#include "platform/framework/Interfaces.h"

class TqxBarManager;
class TqxBarComponent;

class IqxBarComponentChangeListener {
  KX_INTERFACE(IqxBarComponentChangeListener, "{FD960947-EBD8-4D50-AB14-D87203886F98}")
  // AComponent changed; nil when a whole set did.
  virtual void ComponentChanged(TqxBarComponent* AComponent) = 0;
  virtual void ComponentDestroyed(TqxBarComponent* AComponent) = 0;

protected:
  virtual ~IqxBarComponentChangeListener() = default;
};

class TqxBarComponent : public TComponent, public IqxBarSelectableItem {
  KX_CLASS(TqxBarComponent, TComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarComponent(TComponent* AOwner) : TComponent(AOwner) {}

  TqxBarManager* GetBarManager() const { return FBarManager; }
  virtual void SetBarManager(TqxBarManager* AValue) { FBarManager = AValue; }
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool AValue) { FEnabled = AValue; }
  virtual TqxBarItemVisible GetVisible() const { return FVisible; }
  virtual void SetVisible(TqxBarItemVisible AValue) { FVisible = AValue; }
  // Tells the listeners, in order, that this component changed (or, with AAllItems, a whole set);
  // nothing while the component is destroying.
  virtual void Changed(bool AAllItems);
  void AddChangeListener(IqxBarComponentChangeListener* AListener);
  void RemoveChangeListener(IqxBarComponentChangeListener* AListener);
  // The component itself; owners of item links answer their links owner's instance with it.
  virtual TComponent* GetInstance() { return this; }

  // IqxBarSelectableItem: the manager's designer decides about deleting and selecting the
  // component; its owner is its parent in a selection.
  bool CanBeDeleted(bool ADestruction) override;
  void DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) override;
  void ApplyCustomizingAction(TqxBarCustomizationAction) override {}
  TqxBarManager* GetManager() override { return FBarManager; }
  TPersistent* GetSelectableObject() override { return this; }
  void CollectOwnerObjects(TList* AList) override;
  IqxBarSelectableItem* GetNextSelectable() override { return nullptr; }
  TPersistent* GetSelectableParent() override { return GetOwner(); }
  TqxBarSelectionStatus QuerySelectionStatus() override;
  TqxBarCustomizationActions GetSupportedActions() override { return {caDelete}; }
  void InvalidateView() override {}
  bool IsComplexSelection() override { return false; }
  bool IsActiveSelected() override { return QuerySelectionStatus() == ssActiveSelected; }
  void ChangeSelection(TqxBarSelectionOperation AOperation) override;
  bool SelectParent() override { return false; }
  void SelectionChanged() override {}

protected:
  TqxBarManager* FBarManager = nullptr;

private:
  std::vector<IqxBarComponentChangeListener*> FChangeNotifies;
  bool FEnabled = true;
  TqxBarItemVisible FVisible = ivAlways;
};
using TqxBarComponentClass = TClassOf<TqxBarComponent>;
