/*
 * Keeps the state of bar customizing, at design time and while the user customizes: the last
 * selected object, the target of the open customizing popup, and the temporary items that fill the
 * popups. The ShowCustomizePopup path records the customized bar control, link, links and manager,
 * which the adding and deleting methods then use as their target. Popup entries are built by
 * AddInternalItem, which puts them into an owning list and takes them off the manager's item list.
 * Event handlers may free managers, popups or bars, so the methods that raise them watch the
 * objects involved and test them before going on. One shared instance is made on demand and freed
 * by qxBarFreeDesignController.
 */
#include "bars/qxBarDesignController.h"

#include <algorithm>

#include "bars/qxBar.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarCustomizingPopup.h"
#include "bars/qxBarDesignHelpers.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarQuickCustomization.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBars.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxCoreClasses.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarDesignController) {}

namespace {

// Set on the first request by qxBarDesignControllerInstance and null again after
// qxBarFreeDesignController.
TqxBarDesignController* instance = nullptr;

// Null both for a null item and for a selectable object that is not a component. Callers then skip
// the free notification, which works with components.
TComponent* as_component(IqxBarSelectableItem* AItem) {
  return AItem != nullptr ? dynamic_cast<TComponent*>(qxBarSelectableItemInstance(AItem)) : nullptr;
}

// Null when the entry is not selectable. Callers here use the result unchecked, so AList must have
// been through selectable_selection and AIndex must be in range.
IqxBarSelectableItem* selectable_at(TList* AList, int AIndex) {
  IqxBarSelectableItem* item = nullptr;
  qxBarAsSelectableItem(static_cast<TObject*>(AList->Get(AIndex)), item);
  return item;
}

// The designer's selection reduced to selectable objects.
void selectable_selection(TqxBarManager* AManager, TList* AList) {
  // Without a manager the list stays as it was passed, empty in the callers here, so their counts
  // and loops come out as nothing selected.
  if (AManager == nullptr) return;
  AManager->GetSelection(AList);
  qxBarKeepSelectableItems(AList);
}

// Whether every object that AObject reports as its owner is outside AList and passes the same
// check; objects that are not selectable pass.
bool owners_survive(TObject* AObject, TList* AList, int ADepth = 0) {
  IqxBarSelectableItem* item = nullptr;
  // The depth limit ends the recursion if owners ever report each other in a circle; an object
  // reached at depth 33 counts as passing.
  if (!qxBarAsSelectableItem(AObject, item) || ADepth > 32) return true;
  TList owners;
  item->CollectOwnerObjects(&owners);
  for (int i = 0; i < owners.GetCount(); ++i) {
    auto* owner = static_cast<TObject*>(owners.Get(i));
    // One failing owner is enough. If an object is owned by B, and B by C, with C in the list, the
    // nested call for B fails and so the object fails too.
    if (AList->IndexOf(owner) >= 0 || !owners_survive(owner, AList, ADepth + 1)) return false;
  }
  return true;
}

// Used to choose what to select after a deletion: the object must neither be listed itself nor
// hang below something that is.
bool survives(TObject* AObject, TList* AList) {
  return AObject != nullptr && AList->IndexOf(AObject) < 0 && owners_survive(AObject, AList);
}

// Whether the focused window is AForm's window or lies inside it.
bool form_holds_focus(TCustomForm* AForm) {
  if (AForm == nullptr || !AForm->HandleAllocated()) return false;
  HWND focus = GetFocus();
  // GetFocus reports the focus window of the calling thread and is null when that thread has none.
  // IsChild covers descendants at any depth but not the form's own window, hence the separate
  // comparison.
  return focus != nullptr && (focus == AForm->GetHandle() || IsChild(AForm->GetHandle(), focus));
}

} // namespace

TqxBarDesignController::TqxBarDesignController()
    : FInternalItems(std::make_unique<TComponentList>(true)),
      FRegisteredBarControlDesignHelpers(std::make_unique<TkxRegisteredClassList>()) {
  // Reports the freeing of the last selected component, so that FLastSelectedItem does not outlive
  // it.
  FNotifyComponent = NewObject<TkxFreeNotificator>(nullptr);
  FNotifyComponent->SetOnFreeNotification(TkxFreeNotificationEvent(this, &TqxBarDesignController::NotifyFreed));
  // Kept apart from FNotifyComponent because its senders are the bars listed in the toolbars
  // popup, and their freeing has to clear a tag instead of the selection.
  FToolbarsNotify = NewObject<TkxFreeNotificator>(nullptr);
  FToolbarsNotify->SetOnFreeNotification(
      TkxFreeNotificationEvent(this, &TqxBarDesignController::ToolbarFreed));
}

TqxBarDesignController::~TqxBarDesignController() {
  // The items go first, while the notificators and the selection fields still exist, since freeing
  // an item can call back into this object.
  FInternalItems.reset();
  FreeAndNil(FToolbarsNotify);
  FreeAndNil(FNotifyComponent);
}

// --- registries -----------------------------------------------------------------------------------

void TqxBarDesignController::RegisterBarControlDesignHelper(TClass ABarControlClass, TClass AHelperClass) {
  FRegisteredBarControlDesignHelpers->Register(ABarControlClass, AHelperClass);
}

void TqxBarDesignController::UnregisterBarControlDesignHelper(TClass ABarControlClass, TClass AHelperClass) {
  FRegisteredBarControlDesignHelpers->Unregister(ABarControlClass, AHelperClass);
}

TClass TqxBarDesignController::GetDesignHelperClass(TClass ABarControlClass) {
  return ABarControlClass ? FRegisteredBarControlDesignHelpers->FindClass(ABarControlClass) : TClass();
}

void TqxBarDesignController::RegisterBarControlEditor(TClass AEditor) {
  FRegisteredBarControlEditors.push_back(AEditor);
}

void TqxBarDesignController::UnregisterBarControlEditor(TClass AEditor) {
  // Removes every equal entry, so a class registered twice is gone after one call; a class that
  // was not registered changes nothing.
  std::erase(FRegisteredBarControlEditors, AEditor);
}

// --- internal items -------------------------------------------------------------------------------

TqxBarItemLink* TqxBarDesignController::AddInternalItem(TqxBarItemLinks* AItemLinks,
                                                        TqxBarItemClass AItemClass, const String& ACaption,
                                                        const TNotifyEvent& AOnClick, int ATag,
                                                        bool ABeginGroup) {
  TqxBarItemLink* result = nullptr;
  {
    // This object's scope ends once the item is in FInternalItems and off the manager's item list.
    // The caption, handler and tag are set after that.
    const TqxBarUnreportedItems unreported(AItemLinks->GetBarManager());
    // Null is passed where AddItem passes the main form: the item's lifetime comes from
    // FInternalItems, not from the form.
    result = AItemLinks->AddItemOfClass(AItemClass, nullptr);
    if (result == nullptr) return nullptr;
    AddInternalItem(result->GetItem());
  }
  TqxBarItem* item = result->GetItem();
  item->SetCaption(ACaption);
  item->SetOnClick(AOnClick);
  item->SetTag(ATag);
  result->SetBeginGroup(ABeginGroup);
  return result;
}

// An item put into a list given by the caller is not touched by ClearInternalItems; that list then
// decides how long it lives.
void TqxBarDesignController::AddInternalItem(TqxBarItem* AItem, TComponentList* AList) {
  (AList != nullptr ? AList : FInternalItems.get())->Add(AItem);
  RemoveItemFromBarManagerList(AItem);
}

void TqxBarDesignController::RemoveItemFromBarManagerList(TqxBarItem* AItem) {
  if (TqxBarManager* manager = AItem->GetBarManager()) manager->RemoveFromItemList(AItem);
}

// The list was created as the owner of its components, so clearing it frees the items. A popup
// still showing them has to be closed first.
void TqxBarDesignController::ClearInternalItems() { FInternalItems->Clear(); }

void TqxBarDesignController::FreeLinkedItems(TqxBarItemLinks* AItemLinks) {
  // Link 0 is read afresh on each pass because freeing an item can take several links with it. The
  // loop relies on each Free removing at least the first link from AItemLinks.
  while (AItemLinks->GetCount() > 0) {
    TqxBarItemLink* link = AItemLinks->LinkAt(0);
    if (TqxBarItem* item = link->GetItem())
      item->Free();
    else
      link->Free();
  }
}

void TqxBarDesignController::AddCustomizeItem(TqxBarItemLinks* AItemLinks, TqxBarItemClass AItemClass,
                                              bool ABeginGroup) {
  TqxBarManager* manager = AItemLinks->GetBarManager();
  // No entry at all when the manager does not allow customizing.
  if (manager == nullptr || !manager->GetCanCustomize()) return;
  TqxBarItemLink* link =
      AddInternalItem(AItemLinks, AItemClass, kxTranslatedResString(&qxSBAR_CUSTOMIZE),
                      TNotifyEvent(this, &TqxBarDesignController::CustomizeItemClick), 0, ABeginGroup);
  // The entry stays visible but disabled while the customization form is already open.
  if (link != nullptr) link->GetItem()->SetEnabled(!qxBarIsCustomizationFormActive());
}

void TqxBarDesignController::CustomizeItemClick(TObject* ASender) {
  auto* item = dynamic_cast<TqxBarItem*>(ASender);
  // The manager is taken from the clicked item and not from FCustomizingBarManager, because
  // ShowToolbarsPopup shows this entry without setting that field.
  if (TqxBarManager* manager = item != nullptr ? item->GetBarManager() : nullptr) manager->Customizing(true);
}

TqxBarItemLink* TqxBarDesignController::AddItem(TqxBarItemClass ABarItemClass) {
  TqxBarManager* manager = FCustomizingBarManager;
  TqxBarItemLinks* links = FCustomizingItemLinks;
  // The target comes from the last customizing popup; without one there is nowhere to add and the
  // result is null.
  if (manager == nullptr || links == nullptr) return nullptr;
  // Both updates are closed in reverse order, on the normal path and in the catch block alike, so
  // a failure does not leave the manager or the links locked.
  manager->BeginItemListUpdate();
  links->BeginUpdate();
  TqxBarItemLink* result = nullptr;
  try {
    result = links->AddItemOfClass(ABarItemClass, manager->GetMainForm());
    TqxBarItem* item = result->GetItem();
    const int category = manager->GetCategories()->IndexOf(LoadResString(&qxSBAR_DEFAULTCATEGORYNAME));
    // A missing default category gives index -1, which becomes 0, the first category.
    item->SetCategory(std::max(category, 0));
    item->SetName(manager->GetUniqueItemName(ABarItemClass));
    const String caption = item->GetDefaultCaption();
    item->SetCaption(caption.empty() ? kxTranslatedResString(&qxSBAR_NEWITEMCAPTION) : caption);
    // Puts the new link right behind the customized one: with that link at index 2, the new one
    // moves to index 3. If the customized link is not among these links, the index is -1 and the
    // new link stays where it was added.
    if (const int at = links->IndexOf(FCustomizingItemLink); at >= 0)
      links->Move(links->IndexOf(result), at + 1);
  } catch (...) {
    links->EndUpdate();
    manager->EndItemListUpdate();
    throw;
  }
  links->EndUpdate();
  manager->EndItemListUpdate();
  return result;
}

TqxBar* TqxBarDesignController::AddInternalBar(TqxBarManager* ABarManager) {
  // OnBarAdd may free the new bar, the manager or the form: null then.
  const detail::component_watch manager(ABarManager);
  TqxBars* bars = ABarManager->GetBars();
  bars->BeginUpdate();
  TqxBar* result = nullptr;
  try {
    result = bars->Add();
    if (result != nullptr && manager.alive()) {
      // Set while the collection is still being updated, so the bar is already hidden when
      // EndUpdate lets the change through.
      result->SetAllowQuickCustomizing(false);
      result->SetHidden(true);
    }
  } catch (...) {
    // The collection belongs to the manager, so it may be touched only while the manager lives.
    if (manager.alive()) bars->EndUpdate();
    throw;
  }
  if (!manager.alive()) return nullptr;
  // EndUpdate can raise handlers as well, so the bar is watched across the call and handed out
  // only if it and the manager are both still there.
  const detail::component_watch bar(result);
  bars->EndUpdate();
  return manager.alive() && bar.alive() ? result : nullptr;
}

// --- selection ------------------------------------------------------------------------------------

void TqxBarDesignController::SelectItem(IqxBarSelectableItem* ASelectableItem,
                                        TqxBarSelectionOperation ASelectionOperation) {
  if (ASelectableItem != nullptr) ASelectableItem->ChangeSelection(ASelectionOperation);
  // An excluded object is not a candidate for last selected; the present one is kept as long as it
  // still qualifies. The other operations make the given item the last selected one, and a null
  // item clears it.
  if (ASelectionOperation == soExclude)
    SynchronizeLastSelectedItem();
  else
    SetLastSelectedItem(ASelectableItem);
}

// An object without the selectable interface goes to the customizing manager's own selection; with
// no such manager the call does nothing.
void TqxBarDesignController::SelectObject(TPersistent* AObject, TqxBarSelectionOperation ASelectionOperation) {
  IqxBarSelectableItem* item = nullptr;
  if (qxBarAsSelectableItem(AObject, item))
    SelectItem(item, ASelectionOperation);
  else if (FCustomizingBarManager != nullptr && AObject != nullptr)
    FCustomizingBarManager->SelectComponent(AObject, ASelectionOperation);
}

void TqxBarDesignController::SelectItemLink(TqxBarItemLink* AItemLink) {
  // An empty rectangle means the link has no place on the bar that could take the focus.
  if (FCustomizingBarControl == nullptr || AItemLink == nullptr || AItemLink->GetItemRect().IsEmpty()) return;
  FCustomizingBarControl->BarGetFocus(AItemLink->GetControl());
  SelectItem(AItemLink, soExclusive);
}

void TqxBarDesignController::SetLastSelectedItem(IqxBarSelectableItem* AValue) {
  if (FLastSelectedItem == AValue) return;
  IqxBarSelectableItem* old = FLastSelectedItem;
  // Changed before the views are invalidated, so that a repaint asking IsItemLastSelected already
  // gets the new answer for the old and the new item.
  FLastSelectedItem = AValue;
  if (old != nullptr) {
    old->InvalidateView();
    if (TComponent* component = as_component(old)) FNotifyComponent->RemoveSender(component);
  }
  if (AValue != nullptr) {
    AValue->InvalidateView();
    // The notification moves along with the selection, so one component at a time is watched. A
    // selectable object that is not a component is not watched and needs DropSelection before it
    // goes.
    if (TComponent* component = as_component(AValue)) FNotifyComponent->AddSender(component);
  }
}

// Clears the pointer without invalidating the item's view, unlike SetLastSelectedItem, because the
// item may already be in destruction. Items other than the last selected one are ignored.
void TqxBarDesignController::DropSelection(IqxBarSelectableItem* ASelectableItem) {
  if (ASelectableItem == nullptr || ASelectableItem != FLastSelectedItem) return;
  if (TComponent* component = as_component(ASelectableItem)) FNotifyComponent->RemoveSender(component);
  FLastSelectedItem = nullptr;
}

void TqxBarDesignController::NotifyFreed(TComponent* AComponent) {
  IqxBarSelectableItem* item = nullptr;
  if (qxBarAsSelectableItem(AComponent, item)) DropSelection(item);
}

void TqxBarDesignController::SynchronizeLastSelectedItem() {
  if (FLastSelectedItem == nullptr) return;
  // The item stays last selected only while it is actively selected and the application is active;
  // with no Application object it is dropped too.
  if (!FLastSelectedItem->IsActiveSelected() || Application == nullptr || !Application->GetActive())
    SetLastSelectedItem(nullptr);
}

void TqxBarDesignController::CustomizingEnded(TqxBarManager* ABarManager) {
  // The last selected item of another manager is left alone.
  if (FLastSelectedItem != nullptr && FLastSelectedItem->GetManager() == ABarManager) SetLastSelectedItem(nullptr);
}

bool TqxBarDesignController::IsItemCustomized(IqxBarSelectableItem* ASelectableItem) {
  return IsCustomizedByPopup() && ASelectableItem != nullptr && FCustomizingItemLink != nullptr &&
         ASelectableItem->GetSelectableObject() == FCustomizingItemLink;
}

bool TqxBarDesignController::IsItemLastSelected(IqxBarSelectableItem* ASelectableItem) const {
  return ASelectableItem != nullptr && ASelectableItem == FLastSelectedItem;
}

bool TqxBarDesignController::IsItemSingleSelected(IqxBarSelectableItem* ASelectableItem) {
  return ASelectableItem != nullptr && IsSelectionSingle(ASelectableItem->GetManager());
}

bool TqxBarDesignController::IsSelectionComplex(TqxBarManager* ABarManager) {
  TList selection;
  selectable_selection(ABarManager, &selection);
  for (int i = 0; i < selection.GetCount(); ++i)
    if (selectable_at(&selection, i)->IsComplexSelection()) return true;
  return false;
}

bool TqxBarDesignController::IsSelectionSingle(TqxBarManager* ABarManager) {
  TList selection;
  selectable_selection(ABarManager, &selection);
  // Counts selectable objects alone: a bar selected together with some non-selectable component
  // still counts as single.
  return selection.GetCount() == 1;
}

bool TqxBarDesignController::NeedDefaultSelection(IqxBarSelectableItem* ASelectableItem) {
  if (ASelectableItem == nullptr) return false;
  TqxBarManager* manager = ASelectableItem->GetManager();
  const bool designing = manager != nullptr && manager->GetDesigning();
  // At run time the last selected item decides. At design time the designer's selection must hold
  // exactly one selectable object, and if that is a complex one, its customizing popup must be the
  // reason for the selection.
  if (!designing) return IsItemLastSelected(ASelectableItem);
  if (!IsSelectionSingle(manager)) return false;
  return !IsSelectionComplex(manager) || IsItemCustomized(ASelectableItem);
}

// --- deleting -------------------------------------------------------------------------------------

TqxBarManager* TqxBarDesignController::FindSelectionManager() {
  // The last selected item's manager takes precedence. Otherwise the first manager with an
  // actively selected object is taken, passing over those being destroyed.
  if (FLastSelectedItem != nullptr)
    if (TqxBarManager* manager = FLastSelectedItem->GetManager()) return manager;
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) {
    TqxBarManager* manager = TqxBarManagerList::Items(i);
    if (manager->IsDestroying()) continue;
    TList selection;
    selectable_selection(manager, &selection);
    for (int j = 0; j < selection.GetCount(); ++j)
      if (selectable_at(&selection, j)->QuerySelectionStatus() == ssActiveSelected) return manager;
  }
  return nullptr;
}

// Returns true once the command has been dealt with at design time, which includes the user
// answering No. It returns false when there was nothing to delete, and also at run time, even if a
// link was freed.
bool TqxBarDesignController::DeleteSelectedObjects(bool ADestruction, bool AIsKeyboardAction) {
  TqxBarManager* manager = FindSelectionManager();
  if (manager == nullptr) return false;
  // A key press counts only if the focus is in the manager's main form, so that Del typed
  // elsewhere is not taken for a deletion here.
  if (AIsKeyboardAction && !form_holds_focus(manager->GetMainForm())) return false;

  if (!manager->GetDesigning()) {
    // Only while the user customizes: afterwards a Del belongs to whatever control has the focus.
    if (!manager->GetIsCustomizing()) return false;
    TqxBarItemLink* link = dynamic_cast<TqxBarItemLink*>(qxBarSelectableItemInstance(FLastSelectedItem));
    if (link != nullptr && link->GetBarManager() == manager) {
      // Cleared before the link is freed, so that neither the pointer nor the free notification
      // refers to a dying object.
      SetLastSelectedItem(nullptr);
      link->Free();
    }
    return false;
  }

  TList list;
  selectable_selection(manager, &list);
  // Runs backwards because Delete shifts the later entries down.
  for (int i = list.GetCount() - 1; i >= 0; --i) {
    IqxBarSelectableItem* item = selectable_at(&list, i);
    // With ADestruction, an object whose owner is still listed is dropped from the list, since it
    // goes with that owner. With a bar and one of its links selected, and the link reporting the
    // bar as owner, just the bar stays.
    if (!item->CanBeDeleted(ADestruction) ||
        (ADestruction && !owners_survive(static_cast<TObject*>(list.Get(i)), &list)))
      list.Delete(i);
  }
  if (list.GetCount() == 0) return false;
  if (!ADestruction)
    for (int i = 0; i < list.GetCount(); ++i)
      if (auto* item = dynamic_cast<TqxBarItem*>(static_cast<TObject*>(list.Get(i)));
          item != nullptr && item->GetLinkCount() > 1) {
        // Asked once for the whole pass: Yes leaves the loop without looking at further items, No
        // ends the method before anything has been deleted.
        if (qxBarMessageBox(kxTranslatedResString(&qxSBAR_WANTTODELETECOMPLEXITEM), MB_YESNO) != IDYES)
          return true;
        break;
      }

  manager->BeginUpdate();
  try {
    // What is selected afterwards: the next sibling that survives, else the parent.
    TObject* next = nullptr;
    // The walk starts from the last listed object and ends at null or back at the start, so
    // siblings that form a ring cannot keep it going. With siblings A, B, C, D and the list B, C,
    // it starts at C and settles on D.
    IqxBarSelectableItem* start = selectable_at(&list, list.GetCount() - 1);
    for (IqxBarSelectableItem* candidate = start->GetNextSelectable();
         candidate != nullptr && candidate != start; candidate = candidate->GetNextSelectable()) {
      TObject* object = qxBarSelectableItemInstance(candidate);
      if (survives(object, &list)) {
        next = object;
        break;
      }
    }
    if (next == nullptr)
      if (TPersistent* parent = start->GetSelectableParent(); survives(parent, &list)) next = parent;
    // Deleting a bar or an item takes its links with it: each object of the pass is watched, and
    // one that an earlier deletion freed is left alone.
    std::vector<TkxObjectLink*> watched;
    watched.reserve(list.GetCount());
    // Ref becomes null when the object is freed, which is how the deletion loop notices objects
    // that went with an earlier one.
    for (int i = 0; i < list.GetCount(); ++i) watched.push_back(kxNewObjectLink(static_cast<TObject*>(list.Get(i))));
    TkxObjectLink* nextLink = kxNewObjectLink(next);
    for (int i = list.GetCount() - 1; i >= 0; --i) {
      if (watched[i]->Ref == nullptr) continue;
      IqxBarSelectableItem* item = nullptr;
      // The interface is asked for again from the live object; pointers obtained before the
      // deletions started are not reused here.
      if (!qxBarAsSelectableItem(watched[i]->Ref, item)) continue;
      IqxBarSelectableItem* reference = item;
      item->DeleteFromSelection(reference, ADestruction);
    }
    for (TkxObjectLink* link : watched) kxFreeObjectLink(link);
    // The chosen object is watched too, since the deletions may have freed it; in that case
    // nothing new is selected.
    if (nextLink != nullptr && nextLink->Ref != nullptr) SelectObject(static_cast<TPersistent*>(nextLink->Ref), soExclusive);
    kxFreeObjectLink(nextLink);
  } catch (...) {
    manager->EndUpdate(true);
    throw;
  }
  manager->EndUpdate(true);
  // DesignerModified looks at this field to find the form to report, so it has to be set first.
  FCustomizingBarManager = manager;
  DesignerModified();
  return true;
}

void TqxBarDesignController::DeleteCustomizingItem() {
  TqxBarItemLink* link = FCustomizingItemLink;
  // The field is cleared before the item is freed, so code that runs during the freeing does not
  // find the dying link. Freeing the item takes its other links as well, whereas
  // DeleteCustomizingItemLink frees this one link.
  FCustomizingItemLink = nullptr;
  if (link != nullptr && link->GetItem() != nullptr) link->GetItem()->Free();
}

void TqxBarDesignController::DeleteCustomizingItemLink() {
  TqxBarItemLink* link = FCustomizingItemLink;
  FCustomizingItemLink = nullptr;
  if (link != nullptr) link->Free();
}

bool TqxBarDesignController::SelectParentComponent() {
  TqxBarManager* manager = FindSelectionManager();
  if (manager == nullptr || !manager->GetIsCustomizing() || !form_holds_focus(manager->GetMainForm())) return false;
  TList selection;
  manager->GetSelection(&selection);
  // Searched from the end; the first actively selected object decides the result. The selection is
  // not filtered here, so if that object is not selectable the answer is false and earlier entries
  // are not tried.
  for (int i = selection.GetCount() - 1; i >= 0; --i) {
    auto* object = static_cast<TPersistent*>(selection.Get(i));
    if (manager->GetSelectionStatus(object) != ssActiveSelected) continue;
    IqxBarSelectableItem* item = nullptr;
    return qxBarAsSelectableItem(object, item) && item->SelectParent();
  }
  return false;
}

void TqxBarDesignController::DesignerModified() {
  // Without a customizing manager, or at run time, there is no designer to tell.
  if (FCustomizingBarManager != nullptr && FCustomizingBarManager->GetDesigning())
    TkxDesignController::DesignerModified(FCustomizingBarManager->GetMainForm());
}

// --- popups ---------------------------------------------------------------------------------------

void TqxBarDesignController::ShowCustomizePopup(TCustomqxBarControl* ABarControl,
                                                TqxBarItemLink* ACustomizingItemLink) {
  if (ABarControl == nullptr) return;
  // AddItem inserts into these links, so they are recorded before the popup with its commands is
  // built.
  FCustomizingItemLinks = ABarControl->GetItemLinks();
  ShowCustomCustomizePopup(ABarControl->GetBarManager(),
                           TInitPopupProc(this, &TqxBarDesignController::InitCustomizingPopup),
                           ABarControl->Painter(), ABarControl, ACustomizingItemLink);
}

void TqxBarDesignController::ShowCustomCustomizePopup(TqxBarManager* ABarManager,
                                                      const TInitPopupProc& AInitPopupProc,
                                                      TqxBarPainter* APainter,
                                                      TCustomqxBarControl* ACustomizingBarControl,
                                                      TqxBarItemLink* ACustomizingItemLink) {
  if (ABarManager == nullptr) return;
  // A popup still open goes before the items it shows.
  if (FCustomizationPopup != nullptr) FCustomizationPopup->Hide();
  ClearInternalItems();
  // Set after the previous popup has been hidden, because PopupCloseUp clears
  // FCustomizingBarControl.
  FCustomizingBarControl = ACustomizingBarControl;
  FCustomizingItemLink = ACustomizingItemLink;
  FCustomizingBarManager = ABarManager;
  auto* popup = NewObject<TqxBarCustomizingPopup>(ABarManager);
  FCustomizationPopup = popup;
  if (ACustomizingBarControl != nullptr && ACustomizingBarControl->HandleAllocated())
    popup->SetParentWnd(ACustomizingBarControl->GetHandle());
  popup->SetPainter(APainter);
  popup->SetOnCloseUp(TqxBarCloseUpEvent(this, &TqxBarDesignController::PopupCloseUp));
  // Keeps FCustomizationPopup from pointing at a freed popup, whoever frees it.
  popup->OnDestroy = TNotifyEvent(this, &TqxBarDesignController::PopupDestroy);
  // The manager's handlers raised as the popup is filled, and OnShowCustomizingPopup, may free the
  // manager with its form, and the popup with it.
  const detail::component_watch watch(popup), customizing(ACustomizingBarControl);
  TqxBarItemLinks* links = popup->GetItemLinks();
  links->HoldAnnouncements();
  if (AInitPopupProc) AInitPopupProc(links);
  // The links belong to the popup, so it must be alive before they are asked to release. The
  // release raises handlers itself, so the popup is tested once more afterwards.
  if (!watch.alive() || !links->ReleaseAnnouncements() || !watch.alive()) return;
  // The popup survived but its bar did not: it is freed here, and the field must not keep the dead
  // control.
  if (ACustomizingBarControl != nullptr && !customizing.alive()) {
    popup->Free();
    FCustomizingBarControl = nullptr;
    return;
  }
  if (popup->GetItemLinks()->GetCount() == 0) {
    popup->Free();
    FCustomizingBarControl = nullptr;
    return;
  }
  if (ACustomizingBarControl != nullptr)
    if (TqxBarItemControl* selected = ACustomizingBarControl->GetSelectedControl()) selected->Deactivate(true);
  popup->DoShowCustomizingPopup();
  if (!watch.alive()) return;
  // The popup hangs from the customized bar's window: it goes with the bar.
  if (ACustomizingBarControl != nullptr &&
      (!customizing.alive() || ACustomizingBarControl->IsDestroying() || !ACustomizingBarControl->HandleAllocated())) {
    popup->Free();
    FCustomizingBarControl = nullptr;
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  popup->SetLeft(cursor.x);
  popup->SetTop(cursor.y);
  popup->Show();
}

// The customized link, its links and the manager stay set, so AddItem and the delete commands can
// still find their target after the popup has closed.
void TqxBarDesignController::PopupCloseUp(TObject*, TqxBarCloseUpReason) { FCustomizingBarControl = nullptr; }

void TqxBarDesignController::PopupDestroy(TObject* ASender) {
  // The comparison matters when an older popup is destroyed after a newer one has taken the field:
  // the newer one is kept.
  if (ASender == FCustomizationPopup) FCustomizationPopup = nullptr;
}

void TqxBarDesignController::SetCustomizePopupTopMosts(bool AShow) {
  if (FCustomizationPopup == nullptr || !FCustomizationPopup->HandleAllocated()) return;
  // With these flags SetWindowPos changes the stacking order alone; the zero coordinates are
  // ignored and no window is activated.
  constexpr UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  HWND popup = FCustomizationPopup->GetHandle();
  if (AShow) {
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, flags);
    if (FCustomizingItemLink == nullptr || FCustomizingItemLink->GetControl() == nullptr) return;
    HWND previous = popup;
    for (TCustomqxBarControl* bar = FCustomizingBarControl; bar != nullptr; bar = bar->GetParentBar()) {
      if (!bar->HandleAllocated()) continue;
      // Each bar goes directly behind the window before it. For popup P on bar B with parent bar
      // A, the order from the top is P, B, A.
      SetWindowPos(bar->GetHandle(), previous, 0, 0, 0, 0, flags);
      previous = bar->GetHandle();
    }
    return;
  }
  std::vector<TCustomqxBarControl*> chain;
  for (TCustomqxBarControl* bar = FCustomizingBarControl; bar != nullptr; bar = bar->GetParentBar())
    chain.push_back(bar);
  // HWND_NOTOPMOST puts a window above the other non-topmost ones, so the last one handled ends on
  // top. Going from the outermost parent inwards, with the popup last, keeps the order P, B, A.
  for (auto bar = chain.rbegin(); bar != chain.rend(); ++bar)
    if ((*bar)->HandleAllocated()) SetWindowPos((*bar)->GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  SetWindowPos(popup, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

void TqxBarDesignController::InitToolBarPopup(TqxBarItemLinks* AItemLinks) {
  FreeLinkedItems(AItemLinks);
  TqxBarManager* manager = AItemLinks->GetBarManager();
  if (manager == nullptr) return;
  TqxBars* bars = manager->GetBars();
  for (int i = 0; i < bars->GetCount(); ++i) {
    TqxBar* bar = bars->BarAt(i);
    // Bars that cannot be closed, are hidden from the user, or are merged into another bar get no
    // entry.
    if (!bar->CanClose() || bar->GetHidden() || bar->GetMergeData()->MergedWith != nullptr) continue;
    TqxBarItemLink* link = AddInternalItem(AItemLinks, TqxBarButton::StaticClass(), bar->GetCaption(),
                                           TNotifyEvent(this, &TqxBarDesignController::ToolbarItemClick));
    if (link == nullptr) return;
    auto* button = static_cast<TqxBarButton*>(link->GetItem());
    // The bar may go while the popup is open: its entry is told.
    button->SetTag(reinterpret_cast<intptr_t>(bar));
    FToolbarsNotify->AddSender(bar);
    button->SetButtonStyle(bsChecked);
    button->SetDown(bar->GetVisible());
  }
  AddCustomizeItem(AItemLinks, TqxBarButton::StaticClass(), true);
}

void TqxBarDesignController::ToolbarItemClick(TObject* ASender) {
  auto* item = dynamic_cast<TqxBarItem*>(ASender);
  // The tag is 0 once ToolbarFreed has run for the bar, and the click then does nothing.
  if (auto* bar = item != nullptr ? reinterpret_cast<TqxBar*>(item->GetTag()) : nullptr)
    bar->SetVisible(!bar->GetVisible());
}

void TqxBarDesignController::ToolbarFreed(TComponent* ABar) {
  const auto tag = reinterpret_cast<intptr_t>(ABar);
  // The tag alone does not identify an entry, since other internal items may use tags for their
  // own numbers. The click handler shows that this tag is a bar's address, and the address is
  // merely compared, not followed.
  const TNotifyEvent click(this, &TqxBarDesignController::ToolbarItemClick);
  for (int i = 0; i < FInternalItems->GetCount(); ++i)
    if (auto* item = dynamic_cast<TqxBarItem*>(FInternalItems->GetItem(i));
        item != nullptr && item->GetTag() == tag && item->GetOnClick() == click)
      item->SetTag(0);
}

void TqxBarDesignController::ShowToolbarsPopup(TqxBarManager* ABarManager, TqxBarPainter* APainter) {
  if (ABarManager == nullptr) return;
  ClearInternalItems();
  auto* popup = NewObject<TqxBarToolbarsPopup>(ABarManager);
  popup->SetPainter(APainter);
  // The manager's handlers raised as the popup is filled, and OnShowToolbarsPopup, may free the
  // manager with its form, and the popup with it.
  const detail::component_watch watch(popup);
  TqxBarItemLinks* links = popup->GetItemLinks();
  links->HoldAnnouncements();
  InitToolBarPopup(links);
  // The same order of tests as in ShowCustomCustomizePopup: alive before the links are used, and
  // again after their handlers have run.
  if (!watch.alive() || !links->ReleaseAnnouncements() || !watch.alive()) return;
  ABarManager->NotifyShowToolbarsPopup(popup->GetItemLinks());
  if (!watch.alive()) return;
  // Tested after the notification, because handlers may add entries to the links or remove them.
  if (popup->GetItemLinks()->GetCount() == 0) {
    popup->Free();
    return;
  }
  // An open menu is cancelled before the popup appears at the cursor.
  if (TCustomqxBarControl* active = qxBarGetActiveBarControl()) active->HideAll(bcrCancel);
  POINT cursor{};
  GetCursorPos(&cursor);
  popup->SetLeft(cursor.x);
  popup->SetTop(cursor.y);
  popup->Show();
}

void TqxBarDesignController::ShowQuickControl(TqxBarControl* ABarControl, TRect& AOwnerRect) {
  TqxBarManager* manager = ABarControl->GetBarManager();
  if (manager == nullptr) return;
  FCustomizingBarManager = manager;
  TqxBar* bar = ABarControl->GetBar();
  // The bar's own manager is preferred as the popup's owner; the control's manager serves when
  // there is no bar or the bar has none.
  TqxBarManager* owner = bar != nullptr && bar->GetBarManager() != nullptr ? bar->GetBarManager() : manager;
  TqxBarPopupControl* popup = ABarControl->GetQuickControlClass().Create(owner);
  // Held until the popup is filled. The exception path releases it as well before freeing the
  // popup.
  popup->LockUpdate();
  // The manager's handlers raised as the popup is filled may free the manager with the popup, or
  // the toolbar.
  const detail::component_watch watch(popup), control(ABarControl);
  try {
    popup->InitPopup(ABarControl, bar);
    if (watch.alive() && control.alive()) {
      // The entries are announced once the popup is filled.
      TqxBarItemLinks* links = popup->GetItemLinks();
      if (links != nullptr) links->HoldAnnouncements();
      ABarControl->FillQuickPopupLinks(popup);
      // The links die with the popup, so its watch is tested again after the filling has raised
      // handlers.
      if (links != nullptr && watch.alive()) links->ReleaseAnnouncements();
    }
  } catch (...) {
    if (watch.alive()) {
      popup->UnlockUpdate();
      popup->Free();
    }
    throw;
  }
  if (!watch.alive()) return;
  // The popup was filled for this toolbar and is of no use without it.
  if (!control.alive()) {
    popup->Free();
    return;
  }
  popup->UnlockUpdate();
  ABarControl->SetQuickPopup(popup);
  ShowQuickControl(popup, ABarControl->Painter(), AOwnerRect);
}

void TqxBarDesignController::ShowQuickControl(TqxBarPopupControl* AQuickControl, TqxBarPainter* APainter,
                                              TRect& ARect) {
  FQuickControl = AQuickControl;
  // The popup may already have an OnDestroy handler; it is kept here so that QuickControlDestroy
  // can pass the event on.
  FPrevQuickControlDestroy = AQuickControl->OnDestroy;
  AQuickControl->OnDestroy = TNotifyEvent(this, &TqxBarDesignController::QuickControlDestroy);
  AQuickControl->SetPainter(APainter);
  AQuickControl->Popup(ARect);
  qxBarPlayMenuSound(qxBarMenuSoundPopup);
}

void TqxBarDesignController::QuickControlDestroy(TObject* ASender) {
  if (ASender == FQuickControl) FQuickControl = nullptr;
  // Copied and cleared before the call, so that a handler which opens another quick control can
  // store a new value without it being wiped afterwards.
  const TNotifyEvent previous = FPrevQuickControlDestroy;
  FPrevQuickControlDestroy = TNotifyEvent();
  if (previous) previous(ASender);
}

// --- the instance ---------------------------------------------------------------------------------

TqxBarDesignController* qxBarDesignControllerInstance() {
  // During unit finalization no new instance is made, so the result can be null and callers must
  // allow for it.
  if (instance == nullptr && !qxBarUnitFinalizing()) {
    instance = NewObject<TqxBarDesignController>();
    // The instance is assigned before the registration runs, so registering code that asks for the
    // controller gets this one and does not start another.
    qxBarRegisterDesignHelpersAndEditors(instance);
  }
  return instance;
}

// With the pointer null again, a later request creates a fresh controller unless finalization has
// begun.
void qxBarFreeDesignController() { FreeAndNil(instance); }
