#pragma once
// What the bars offer to a designer's selection: the selection service a manager forwards to
// (the designer), and the object kinds that can be selected and acted on in customizing mode
// (bars, items, groups, pop-up menus and item links).

#include "platform/framework/Component.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/Lists.h"
#include "platform/framework/Sets.h"
#include "platform/framework/TypInfo.h"

class TqxBarItem;
class TqxBarManager;

KX_ENUM(TqxBarSelectionOperation, soAdd, soExclude, soExclusive);
KX_ENUM(TqxBarSelectionStatus, ssUnselected, ssActiveSelected, ssInactiveSelected);
KX_ENUM(TqxBarCustomizationAction, caReset, caDelete, caDeleteItem, caDeleteLink, caSelectLink, caChangeCaption,
        caChangeButtonPaintStyle, caChangePosition, caChangeViewLevels, caChangeButtonGroup, caChangeDistributed,
        caChangeBeginGroup, caChangeVisible, caChangeRecentList);
using TqxBarCustomizationActions = TSet<TqxBarCustomizationAction>;

// The selection service of a design environment; a manager without one answers neutrally.
class IqxBarDesigner {
public:
  virtual bool CanDeleteComponent(TComponent* AComponent) = 0;
  // Appends the selected objects.
  virtual void GetSelection(TList* AList) = 0;
  virtual TqxBarSelectionStatus GetSelectionStatus(TPersistent* AComponent) = 0;
  virtual bool IsComponentSelected(TPersistent* AComponent) = 0;
  virtual void SelectComponent(TPersistent* AComponent, TqxBarSelectionOperation ASelectionOperation) = 0;
  virtual void SetSelection(TList* AList) = 0;
  virtual void ShowDefaultEventHandler(TqxBarItem* AItem) = 0;
  virtual String UniqueName(const String& ABaseName) = 0;

protected:
  virtual ~IqxBarDesigner() = default;
};

// An object that can be selected in customizing mode.
class IqxBarSelectableItem {
  KX_INTERFACE(IqxBarSelectableItem, "{2399D4E2-B3DE-4BC9-A7A7-1604ABA9AE34}")
  virtual bool CanBeDeleted(bool ADestruction) = 0;
  // When the object may go: AReference is cleared and the object freed.
  virtual void DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) = 0;
  virtual void ApplyCustomizingAction(TqxBarCustomizationAction AAction) = 0;
  virtual TqxBarManager* GetManager() = 0;
  virtual TPersistent* GetSelectableObject() = 0;
  // Appends the objects that own this one, as a selection of them would hold.
  virtual void CollectOwnerObjects(TList* AList) = 0;
  virtual IqxBarSelectableItem* GetNextSelectable() = 0;
  virtual TPersistent* GetSelectableParent() = 0;
  virtual TqxBarSelectionStatus QuerySelectionStatus() = 0;
  virtual TqxBarCustomizationActions GetSupportedActions() = 0;
  virtual void InvalidateView() = 0;
  virtual bool IsComplexSelection() = 0;
  virtual bool IsActiveSelected() = 0;
  virtual void ChangeSelection(TqxBarSelectionOperation AOperation) = 0;
  virtual bool SelectParent() = 0;
  virtual void SelectionChanged() = 0;

protected:
  virtual ~IqxBarSelectableItem() = default;
};

// The object's selectable-item interface (false and null for null and other objects).
bool qxBarAsSelectableItem(TObject* AObject, IqxBarSelectableItem*& AItem);
bool qxBarIsSelectableItem(TObject* AObject);
// Removes from the list (of objects) every object that is not a selectable item.
void qxBarKeepSelectableItems(TList* AList);
// The object behind a selectable item.
TObject* qxBarSelectableItemInstance(IqxBarSelectableItem* AItem);
