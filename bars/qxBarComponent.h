#pragma once
// The base of the manager's items, groups and pop-up menus: a component that belongs to a bar
// manager and is enabled and visible (never, while customizing, always).

#include "bars/qxBarTypes.h"
#include "platform/framework/Component.h"

class TqxBarManager;

class TqxBarComponent : public TComponent {
  KX_CLASS(TqxBarComponent, TComponent)
  explicit TqxBarComponent(TComponent* AOwner) : TComponent(AOwner) {}

  TqxBarManager* GetBarManager() const { return FBarManager; }
  virtual void SetBarManager(TqxBarManager* AValue) { FBarManager = AValue; }
  virtual bool GetEnabled() const { return FEnabled; }
  virtual void SetEnabled(bool AValue) { FEnabled = AValue; }
  virtual TqxBarItemVisible GetVisible() const { return FVisible; }
  virtual void SetVisible(TqxBarItemVisible AValue) { FVisible = AValue; }
  // Tells whoever shows the component that it changed.
  virtual void Changed(bool) {}

protected:
  TqxBarManager* FBarManager = nullptr;

private:
  bool FEnabled = true;
  TqxBarItemVisible FVisible = ivAlways;
};
