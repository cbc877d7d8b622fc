/*
 * Gives item links and bars their part in a designer's selection, along with the casts between
 * objects and the selectable interface. A bar passes selection requests to its manager, while a
 * link hands them on to its item, so that selecting a link means selecting what it shows. News of
 * a change comes back through SelectionChanged, which a link also forwards to its item and a bar
 * answers with a repaint. Customizing actions work on links by copying a setting from the link
 * being customized.
 */
#include "bars/qxBarSelectableItem.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarManager.h"

bool qxBarAsSelectableItem(TObject* AObject, IqxBarSelectableItem*& AItem) {
  AItem = dynamic_cast<IqxBarSelectableItem*>(AObject);
  return AItem != nullptr;
}

bool qxBarIsSelectableItem(TObject* AObject) { return dynamic_cast<IqxBarSelectableItem*>(AObject) != nullptr; }

// Walks backwards because each deletion moves the later entries down by one; going forwards would
// skip the entry after a deleted one.
void qxBarKeepSelectableItems(TList* AList) {
  if (AList == nullptr) return;
  for (int i = AList->GetCount() - 1; i >= 0; --i)
    if (!qxBarIsSelectableItem(static_cast<TObject*>(AList->Get(i)))) AList->Delete(i);
}

TObject* qxBarSelectableItemInstance(IqxBarSelectableItem* AItem) {
  return AItem != nullptr ? AItem->GetSelectableObject() : nullptr;
}

namespace {

// Selects AObject: through its own selection when it is a selectable item, else through the
// manager's designer.
void select_object(TqxBarManager* AManager, TPersistent* AObject, TqxBarSelectionOperation AOperation) {
  IqxBarSelectableItem* item = nullptr;
  // A bar found as a parent takes the first way, a plain control or the manager's owner the
  // second. A null object fails both tests and changes nothing.
  if (qxBarAsSelectableItem(AObject, item))
    item->ChangeSelection(AOperation);
  else if (AManager != nullptr && AObject != nullptr)
    AManager->SelectComponent(AObject, AOperation);
}

} // namespace

// --- item links -----------------------------------------------------------------------------------

bool TqxBarItemLink::CanBeDeleted(bool) { return true; }

// The caller's reference is cleared before the link frees itself, so it never points to a dead
// object. Nothing of the link may be touched after Free.
void TqxBarItemLink::DeleteFromSelection(IqxBarSelectableItem*& AReference, bool) {
  AReference = nullptr;
  Free();
}

void TqxBarItemLink::ApplyCustomizingAction(TqxBarCustomizationAction AAction) {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  TqxBarItemLink* source = controller != nullptr ? controller->GetCustomizingItemLink() : nullptr;
  // The customized link already holds the new value; the other links called with the action take
  // it over from there.
  if (source == nullptr || source == this) return;
  switch (AAction) {
  case caReset:
    // A reset takes no value from the source: it empties this link's own set of user-defined
    // settings.
    SetUserDefine({});
    break;
  case caChangeCaption:
    // The caption goes to the item, whereas the other copying cases set a value of the link
    // itself.
    if (FItem != nullptr) FItem->SetCaption(source->GetCaption());
    break;
  case caChangeButtonPaintStyle:
    SetUserPaintStyle(source->GetUserPaintStyle());
    break;
  case caChangePosition:
    SetPosition(source->GetPosition());
    break;
  case caChangeViewLevels:
    SetViewLevels(source->GetViewLevels());
    break;
  case caChangeButtonGroup:
    SetButtonGroup(source->GetButtonGroup());
    break;
  case caChangeDistributed:
    SetDistributed(source->GetDistributed());
    break;
  case caChangeBeginGroup:
    SetBeginGroup(source->GetBeginGroup());
    break;
  case caChangeVisible:
    SetVisible(source->GetVisible());
    break;
  case caChangeRecentList:
    SetMostRecentlyUsed(source->GetMostRecentlyUsed());
    break;
  // The delete and select actions end here without effect, as they carry no setting to copy.
  default:
    break;
  }
}

// Appends the bar's selectable object first and the item second, leaving out whichever is absent.
void TqxBarItemLink::CollectOwnerObjects(TList* AList) {
  if (AList == nullptr) return;
  if (TCustomqxBarControl* bar = GetBarControl())
    if (TPersistent* owner = bar->GetSelectableItem()) AList->Add(owner);
  if (FItem != nullptr) AList->Add(FItem);
}

IqxBarSelectableItem* TqxBarItemLink::GetNextSelectable() { return NextLink(); }

TPersistent* TqxBarItemLink::GetSelectableParent() {
  TCustomqxBarControl* bar = GetBarControl();
  return bar != nullptr ? bar->GetSelectableItem() : nullptr;
}

TqxBarSelectionStatus TqxBarItemLink::QuerySelectionStatus() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetSelectionStatus(this) : ssUnselected;
}

TqxBarCustomizationActions TqxBarItemLink::GetSupportedActions() {
  return FItem != nullptr ? FItem->GetAllowedCustomizationActions() : TqxBarCustomizationActions();
}

void TqxBarItemLink::InvalidateView() {
  if (FControl != nullptr) FControl->Repaint();
}

// The link counts as selected through its item too. This matters with a designer that keeps
// components only, where the link itself is not found in the selection.
bool TqxBarItemLink::IsActiveSelected() {
  if (QuerySelectionStatus() == ssActiveSelected) return true;
  return FItem != nullptr && FItem->IsActiveSelected();
}

void TqxBarItemLink::ChangeSelection(TqxBarSelectionOperation AOperation) {
  TqxBarManager* manager = GetBarManager();
  // An exclusion also takes the link itself out of the manager's selection, in case it is there on
  // its own. Adding and exclusive selection go to the item alone.
  if (AOperation == soExclude && manager != nullptr) manager->SelectComponent(this, soExclude);
  if (FItem != nullptr) FItem->ChangeSelection(AOperation);
}

bool TqxBarItemLink::SelectParent() {
  // The parent is looked up first, before the manager's selected item and the bar's selected link
  // are cleared. The result is true even when there was no parent to select.
  TPersistent* parent = GetSelectableParent();
  if (TqxBarManager* manager = GetBarManager()) manager->SetInternalSelectedItem(nullptr);
  if (TCustomqxBarControl* bar = GetBarControl()) bar->SetSelectedLink(nullptr);
  select_object(GetBarManager(), parent, soExclusive);
  return true;
}

void TqxBarItemLink::SelectionChanged() {
  if (FItem != nullptr) FItem->SelectionChanged();
}

// --- bars -----------------------------------------------------------------------------------------

bool TqxBar::CanBeDeleted(bool) {
  TqxBarManager* manager = GetBarManager();
  const bool designing = manager != nullptr && manager->GetDesigning();
  // Predefined bars and bars that cannot be closed are kept outside design mode. A bar without a
  // manager counts as not designing, so this test holds for it too.
  if (!designing && (GetIsPredefined() || !CanClose())) return false;
  return manager == nullptr || manager->CanDeleteComponent(this);
}

// When deletion is refused the reference stays set, which tells the caller that the bar still
// exists.
void TqxBar::DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) {
  if (!CanBeDeleted(ADestruction)) return;
  AReference = nullptr;
  Free();
}

void TqxBar::ApplyCustomizingAction(TqxBarCustomizationAction) {}

void TqxBar::CollectOwnerObjects(TList* AList) {
  TqxBarManager* manager = GetBarManager();
  if (AList != nullptr && manager != nullptr && manager->GetOwner() != nullptr) AList->Add(manager->GetOwner());
}

TqxBar* TqxBar::NextBar() const {
  TkxComponentCollection* bars = GetCollection();
  if (bars == nullptr || bars->GetCount() == 0) return nullptr;
  // The index wraps round: with three bars, the one at index 2 gives (2 + 1) % 3 = 0, the first. A
  // single bar gives itself, which is turned into null so that callers see there is no other.
  auto* next = static_cast<TqxBar*>(bars->GetItem((GetIndex() + 1) % bars->GetCount()));
  return next != this ? next : nullptr;
}

IqxBarSelectableItem* TqxBar::GetNextSelectable() { return NextBar(); }

TPersistent* TqxBar::GetSelectableParent() {
  // GetClass finds registered classes only, so the walk up from the dock control passes over
  // controls of unregistered classes. A bar with no such control above it has the manager's owner
  // as its parent.
  for (TControl* control = GetDockControl(); control != nullptr; control = control->GetParent())
    if (GetClass(control->ClassName()) != nullptr) return control;
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetOwner() : nullptr;
}

TqxBarSelectionStatus TqxBar::QuerySelectionStatus() {
  TqxBarManager* manager = GetBarManager();
  return manager != nullptr ? manager->GetSelectionStatus(this) : ssUnselected;
}

TqxBarCustomizationActions TqxBar::GetSupportedActions() { return {caDelete}; }

void TqxBar::InvalidateView() {
  if (TCustomqxBarControl* control = GetControl()) control->Invalidate();
}

bool TqxBar::IsActiveSelected() { return QuerySelectionStatus() == ssActiveSelected; }

void TqxBar::ChangeSelection(TqxBarSelectionOperation AOperation) {
  if (TqxBarManager* manager = GetBarManager()) manager->SelectComponent(this, AOperation);
}

bool TqxBar::SelectParent() {
  select_object(GetBarManager(), GetSelectableParent(), soExclusive);
  return true;
}

// The design controller's last selected item is brought up to date before the bar asks to be
// painted again.
void TqxBar::SelectionChanged() {
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->SynchronizeLastSelectedItem();
  InvalidateView();
}
