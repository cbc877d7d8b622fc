/*
 * Keeps the run-time selection in one component list and lets the list's two events do the rest.
 * Each way of selecting ends in AddComponent, which first takes out the entry of the same kind and
 * then adds the new one. The list reports components through SelectionListNotify, which lets them
 * refresh their look, and a change of the list as a whole through SelectionListChanged, which
 * raises FOnSelectionChanged for the user of the controller.
 */
#include "bars/qxBarRunTimeSelectionController.h"

#include "bars/qxBarBar.h"
#include "bars/qxBarItem.h"

KX_CLASS_INFO(TqxBarRunTimeSelectionController) {}

TqxBarRunTimeSelectionController::TqxBarRunTimeSelectionController()
    : FSelectionList(std::make_unique<TkxComponentList>()) {
  FSelectionList->SetOnNotify(
      TkxComponentListNotifyEvent(this, &TqxBarRunTimeSelectionController::SelectionListNotify));
  FSelectionList->SetOnComponentListChanged(
      TkxComponentListChangeEvent(this, &TqxBarRunTimeSelectionController::SelectionListChanged));
}

TqxBarRunTimeSelectionController::~TqxBarRunTimeSelectionController() {
  // The components leave the list quietly: they would ask this dying designer how to paint.
  FSelectionList->SetOnNotify(TkxComponentListNotifyEvent());
  FSelectionList->SetOnComponentListChanged(TkxComponentListChangeEvent());
  FSelectionList.reset();
}

bool TqxBarRunTimeSelectionController::CanDeleteComponent(TComponent*) { return true; }

void TqxBarRunTimeSelectionController::GetSelection(TList* AList) {
  for (int i = 0; i < FSelectionList->GetCount(); ++i)
    AList->Add(static_cast<TObject*>(FSelectionList->GetItem(i)));
}

TqxBarSelectionStatus TqxBarRunTimeSelectionController::GetSelectionStatus(TPersistent* AComponent) {
  return IsComponentSelected(AComponent) ? ssActiveSelected : ssUnselected;
}

bool TqxBarRunTimeSelectionController::IsComponentSelected(TPersistent* AComponent) {
  auto* component = dynamic_cast<TComponent*>(AComponent);
  // Null and objects that are no components fail the cast and so count as unselected.
  return component != nullptr && FSelectionList->IndexOf(component) >= 0;
}

void TqxBarRunTimeSelectionController::SelectComponent(TPersistent* AComponent,
                                                       TqxBarSelectionOperation ASelectionOperation) {
  if (ASelectionOperation != soExclude) AddComponent(AComponent);
}

void TqxBarRunTimeSelectionController::SetSelection(TList* AList) {
  FSelectionList->BeginUpdate();
  try {
    // A null list selects nothing and leaves the present selection as it is. A later entry
    // replaces an earlier one of its kind: items A and B and then bar C leave B and C selected.
    for (int i = 0; AList != nullptr && i < AList->GetCount(); ++i)
      AddComponent(static_cast<TPersistent*>(static_cast<TObject*>(AList->Get(i))));
  } catch (...) {
    // The update is closed on failure too, since an open BeginUpdate would leave the list waiting
    // for its end.
    FSelectionList->EndUpdate();
    throw;
  }
  FSelectionList->EndUpdate();
}

void TqxBarRunTimeSelectionController::ShowDefaultEventHandler(TqxBarItem*) {}

String TqxBarRunTimeSelectionController::UniqueName(const String&) { return String(); }

void TqxBarRunTimeSelectionController::AddComponent(TPersistent* AComponent) {
  auto* component = dynamic_cast<TComponent*>(AComponent);
  // Only components are kept (a link selects through its item).
  if (AComponent != nullptr && component == nullptr) return;
  // Selecting a component again leaves the list untouched, so no event is raised.
  if (component != nullptr && FSelectionList->IndexOf(component) >= 0) return;
  // With null the cast fails as well, which picks the item class: the selected item goes and the
  // selected bar stays.
  const TClass replaced =
      dynamic_cast<TqxBar*>(component) != nullptr ? TqxBar::StaticClass() : TqxBarItem::StaticClass();
  // Runs from the end so that a deletion does not shift entries still to be tested. The index is
  // checked against the count again because a handler run by a deletion may shorten the list.
  for (int i = FSelectionList->GetCount() - 1; i >= 0; --i)
    if (i < FSelectionList->GetCount() && FSelectionList->GetItem(i)->InheritsFrom(replaced))
      FSelectionList->Delete(i);
  if (component != nullptr) FSelectionList->Add(component);
}

void TqxBarRunTimeSelectionController::SelectionListNotify(TObject*, TComponent* AComponent,
                                                           TListNotification) {
  IqxBarSelectableItem* item = nullptr;
  // The action is not looked at: a component is told the same way whether it comes or goes, and
  // asks for its new status itself.
  if (qxBarAsSelectableItem(AComponent, item)) item->SelectionChanged();
}

void TqxBarRunTimeSelectionController::SelectionListChanged(TObject*, TComponent*,
                                                            TkxComponentCollectionNotification) {
  InvokeEvent(FOnSelectionChanged, this);
}
