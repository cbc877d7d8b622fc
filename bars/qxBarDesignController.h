#pragma once
// The controller of the bars' customizing mode: the last selected object, the customizing popup
// of a link and the toolbars popup, deleting the selection and selecting its parent, and the
// registries of design helpers (per bar-window class) and add-item editors. It keeps the items it
// makes for its own menus (internal items) out of every manager's item list, so that they are
// neither stored nor offered for customizing, and frees them before its next menu.

#include <memory>
#include <vector>

#include "bars/qxBarItem.h"
#include "bars/qxBarSelectableItem.h"
#include "controls/kxControls.h"
#include "foundation/kxClassesRegistered.h"
#include "platform/framework/Lists.h"

class TCustomqxBarControl;
class TkxFreeNotificator;
class TqxBar;
class TqxBarCustomizingPopup;
class TqxBarItemLink;
class TqxBarItemLinks;
class TqxBarManager;
class TqxBarControl;
class TqxBarPainter;
class TqxBarPopupControl;

// dsKeyAlreadyProcessed: a drag loop of its own reads the keys; the bars' keyboard hook leaves them.
KX_ENUM(TqxDesignState, dsKeyAlreadyProcessed);
using TqxDesignStates = TSet<TqxDesignState>;

// Fills a popup's links.
using TInitPopupProc = TMethodEvent<TqxBarItemLinks*>;

// An action entry's tag: the action in the high 16 bits, a value in the low ones.
constexpr int qxBarCustomizingTag(TqxBarCustomizationAction AAction, int AValue = 0) {
  return (static_cast<int>(AAction) << 16) | (AValue & 0xFFFF);
}

class TqxBarDesignController : public TkxDesignController {
  KX_CLASS(TqxBarDesignController, TkxDesignController)
  TqxBarDesignController();
  ~TqxBarDesignController() override;

  // --- registries ---------------------------------------------------------------------------------
  void RegisterBarControlDesignHelper(TClass ABarControlClass, TClass AHelperClass);
  void UnregisterBarControlDesignHelper(TClass ABarControlClass, TClass AHelperClass);
  // The helper class of the nearest registered ancestor of ABarControlClass; nil when none.
  TClass GetDesignHelperClass(TClass ABarControlClass);
  void RegisterBarControlEditor(TClass AEditor);
  void UnregisterBarControlEditor(TClass AEditor);
  const std::vector<TClass>& GetRegisteredEditors() const { return FRegisteredBarControlEditors; }

  // --- internal items -----------------------------------------------------------------------------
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
  // Frees the items of AItemLinks' links until the list is empty.
  void FreeLinkedItems(TqxBarItemLinks* AItemLinks);
  // "&Customize...", when the links' manager may be customized; disabled while a customization
  // dialog is open.
  void AddCustomizeItem(TqxBarItemLinks* AItemLinks, TqxBarItemClass AItemClass, bool ABeginGroup);
  // A new real item of ABarItemClass, linked right after the customized link.
  TqxBarItemLink* AddItem(TqxBarItemClass ABarItemClass);
  // A hidden bar that no quick customizing offers, added within a bars update.
  TqxBar* AddInternalBar(TqxBarManager* ABarManager);

  // --- selection ----------------------------------------------------------------------------------
  void SelectItem(IqxBarSelectableItem* ASelectableItem, TqxBarSelectionOperation ASelectionOperation);
  void SelectObject(TPersistent* AObject, TqxBarSelectionOperation ASelectionOperation);
  void SelectItemLink(TqxBarItemLink* AItemLink);
  // Forgets ASelectableItem when it is the last selected one (it is going).
  void DropSelection(IqxBarSelectableItem* ASelectableItem);
  void SynchronizeLastSelectedItem();
  void SetLastSelectedItem(IqxBarSelectableItem* AValue);
  IqxBarSelectableItem* GetLastSelectedItem() const { return FLastSelectedItem; }

  bool IsCustomizedByPopup() const { return FCustomizationPopup != nullptr; }
  bool IsItemCustomized(IqxBarSelectableItem* ASelectableItem);
  bool IsItemLastSelected(IqxBarSelectableItem* ASelectableItem) const;
  bool IsItemLinkCustomized() const { return IsCustomizedByPopup() && FCustomizingItemLink != nullptr; }
  bool IsItemSingleSelected(IqxBarSelectableItem* ASelectableItem);
  bool IsSelectionComplex(TqxBarManager* ABarManager);
  bool IsSelectionSingle(TqxBarManager* ABarManager);
  // Whether ASelectableItem draws the default selection frame.
  bool NeedDefaultSelection(IqxBarSelectableItem* ASelectableItem);

  // --- deleting -----------------------------------------------------------------------------------
  // Deletes the selection (with ADestruction whole items, else their links); whether the caller
  // should consume the key that asked for it.
  bool DeleteSelectedObjects(bool ADestruction, bool AIsKeyboardAction);
  void DeleteCustomizingItem();
  void DeleteCustomizingItemLink();
  bool SelectParentComponent();
  void DesignerModified();
  // Customizing of ABarManager ended: what was selected for it is forgotten.
  void CustomizingEnded(TqxBarManager* ABarManager);

  // --- popups -------------------------------------------------------------------------------------
  void ShowCustomizePopup(TCustomqxBarControl* ABarControl, TqxBarItemLink* ACustomizingItemLink);
  void ShowCustomCustomizePopup(TqxBarManager* ABarManager, const TInitPopupProc& AInitPopupProc,
                                TqxBarPainter* APainter, TCustomqxBarControl* ACustomizingBarControl,
                                TqxBarItemLink* ACustomizingItemLink);
  void SetCustomizePopupTopMosts(bool AShow);
  void InitToolBarPopup(TqxBarItemLinks* AItemLinks);
  void ShowToolbarsPopup(TqxBarManager* ABarManager, TqxBarPainter* APainter);
  // The mark popup of ABarControl, made, filled, handed to ABarControl and shown beside
  // AOwnerRect (screen).
  void ShowQuickControl(TqxBarControl* ABarControl, TRect& AOwnerRect);
  // Shows AQuickControl beside ARect as the open quick control, drawn by APainter.
  void ShowQuickControl(TqxBarPopupControl* AQuickControl, TqxBarPainter* APainter, TRect& ARect);
  // Fills the customizing popup of the customized link (qxBarCustomizingPopup.cpp).
  void InitCustomizingPopup(TqxBarItemLinks* AItemLinks);

  TqxBarCustomizingPopup* GetCustomizationPopup() const { return FCustomizationPopup; }
  TCustomqxBarControl* GetCustomizingBarControl() const { return FCustomizingBarControl; }
  TqxBarManager* GetCustomizingBarManager() const { return FCustomizingBarManager; }
  // The link the customizing popup was opened for: the other links of a selection copy its values.
  TqxBarItemLink* GetCustomizingItemLink() const { return FCustomizingItemLink; }
  void SetCustomizingItemLink(TqxBarItemLink* AValue) { FCustomizingItemLink = AValue; }
  TqxBarItemLinks* GetCustomizingItemLinks() const { return FCustomizingItemLinks; }
  // The open quick-customization popup of a toolbar's mark, or nil.
  TCustomqxBarControl* GetQuickControl() const { return FQuickControl; }
  void SetQuickControl(TCustomqxBarControl* AValue) { FQuickControl = AValue; }
  TqxDesignStates GetDesignStates() const { return FDesignStates; }
  void SetDesignStates(TqxDesignStates AValue) { FDesignStates = AValue; }

  // The entries' handlers (qxBarCustomizingPopup.cpp).
  void CustomizingItemClick(TObject* ASender);
  void CaptionChange(TObject* ASender);
  void AddItemEditorClick(TObject* ASender);
  // Every selected selectable object copies AAction's value from the customized link.
  void ApplyActionToSelection(TqxBarCustomizationAction AAction);

private:
  void NotifyFreed(TComponent* AComponent);
  void PopupCloseUp(TObject* ASender, TqxBarCloseUpReason AReason);
  void PopupDestroy(TObject* ASender);
  void ToolbarItemClick(TObject* ASender);
  // A bar listed by the toolbars popup goes: its entry forgets it.
  void ToolbarFreed(TComponent* ABar);
  void QuickControlDestroy(TObject* ASender);
  void CustomizeItemClick(TObject* ASender);
  // The manager an operation on the selection acts on; nil when none.
  TqxBarManager* FindSelectionManager();
  void ChangeViewLevels(TqxBarItemLink* ALink, int AValue);
  void ChangeButtonGroup(TqxBarItemLink* ALink, int AValue);

  TCustomqxBarControl* FCustomizingBarControl = nullptr;
  TqxBarManager* FCustomizingBarManager = nullptr;
  TqxBarItemLink* FCustomizingItemLink = nullptr;
  TqxBarItemLinks* FCustomizingItemLinks = nullptr;
  std::unique_ptr<TComponentList> FInternalItems;
  std::unique_ptr<TkxRegisteredClassList> FRegisteredBarControlDesignHelpers;
  std::vector<TClass> FRegisteredBarControlEditors;
  IqxBarSelectableItem* FLastSelectedItem = nullptr;
  TqxBarCustomizingPopup* FCustomizationPopup = nullptr;
  TCustomqxBarControl* FQuickControl = nullptr;
  TNotifyEvent FPrevQuickControlDestroy;
  TkxFreeNotificator* FNotifyComponent = nullptr;
  TkxFreeNotificator* FToolbarsNotify = nullptr;
  TqxDesignStates FDesignStates;
};

// The process-wide controller, made on first use; nil once the bar unit's finalization has begun.
TqxBarDesignController* qxBarDesignControllerInstance();
void qxBarFreeDesignController();
