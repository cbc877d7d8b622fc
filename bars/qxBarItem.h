#pragma once
// A command of a bar manager. Items are never shown by themselves: links place them on bars and
// menus. An item belongs to one of its manager's categories, by index (-1: an internal item).

#include "bars/qxBarComponent.h"

class TqxBarItem : public TqxBarComponent {
  KX_CLASS(TqxBarItem, TqxBarComponent)
  using TCreateArgs = std::tuple<TComponent*>;
  // The item's manager is the one AOwner belongs to, else the first one made; the item joins its
  // item list.
  explicit TqxBarItem(TComponent* AOwner);
  ~TqxBarItem() override;

  int GetCategory() const { return FCategory; }
  // Outside loading, an item with a manager moves behind the last item of the new category.
  void SetCategory(int AValue);
  // Categories renumber their items without any of the consequences of SetCategory.
  void SetCategoryDirectly(int AValue) { FCategory = AValue; }
  bool GetActuallyVisible() const;
  virtual bool CanBeVisible() const { return true; }
  // Whether the item leaves itself out of its category's lists outside design time.
  virtual bool HiddenInCategoryLists() const { return false; }

  // A stored definition keeps the items of categories under their manager; the manager's own
  // items (category -1) are not stored.
  bool HasParent() override { return FCategory >= 0; }
  TComponent* GetParentComponent() override;

private:
  int FCategory = -1;
};
using TqxBarItemClass = TClassOf<TqxBarItem>;
