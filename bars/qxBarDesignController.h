#pragma once
// The controller of the bars' customizing mode. It keeps the items it makes for its own menus
// (internal items) out of every manager's item list, so that they are neither stored nor offered
// for customizing, and frees them before its next menu.

#include <memory>

#include "bars/qxBarItem.h"
#include "platform/framework/Lists.h"

class TCustomqxBarControl;
class TqxBarItemLink;
class TqxBarItemLinks;

// dsKeyAlreadyProcessed: a drag loop of its own reads the keys; the bars' keyboard hook leaves them.
KX_ENUM(TqxDesignState, dsKeyAlreadyProcessed);
using TqxDesignStates = TSet<TqxDesignState>;

class TqxBarDesignController : public TObject {
  KX_CLASS(TqxBarDesignController, TObject)
  TqxBarDesignController();
  ~TqxBarDesignController() override;

  // A link of AItemLinks to a new internal item of AItemClass owned by the links' manager.
  TqxBarItemLink* AddInternalItem(TqxBarItemLinks* AItemLinks, TqxBarItemClass AItemClass,
                                  const String& ACaption, const TNotifyEvent& AOnClick, int ATag = 0,
                                  bool ABeginGroup = false);
  // AItem leaves its manager's item list and goes into AList (the controller's own when nil),
  // which frees it.
  void AddInternalItem(TqxBarItem* AItem, TComponentList* AList = nullptr);
  void RemoveItemFromBarManagerList(TqxBarItem* AItem);
  // Frees the controller's internal items, and so their links.
  void ClearInternalItems();
  int GetInternalItemCount() const { return FInternalItems->GetCount(); }
  // The link the customizing popup was opened for: the other links of a selection copy its values.
  TqxBarItemLink* GetCustomizingItemLink() const { return FCustomizingItemLink; }
  void SetCustomizingItemLink(TqxBarItemLink* AValue) { FCustomizingItemLink = AValue; }
  // The open quick-customization popup of a toolbar's mark, or nil.
  TCustomqxBarControl* GetQuickControl() const { return FQuickControl; }
  void SetQuickControl(TCustomqxBarControl* AValue) { FQuickControl = AValue; }
  TqxDesignStates GetDesignStates() const { return FDesignStates; }
  void SetDesignStates(TqxDesignStates AValue) { FDesignStates = AValue; }

private:
  TCustomqxBarControl* FQuickControl = nullptr;
  TqxBarItemLink* FCustomizingItemLink = nullptr;
  std::unique_ptr<TComponentList> FInternalItems;
  TqxDesignStates FDesignStates;
};

// The process-wide controller, made on first use; nil once the bar unit's finalization has begun.
TqxBarDesignController* qxBarDesignControllerInstance();
void qxBarFreeDesignController();
