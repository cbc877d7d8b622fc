#pragma once
// The designer the customization dialog plugs into a manager at run time, where no form designer
// keeps a selection: a list of selected components holding at most one bar and one item, with an
// event for every change of it.

#include <memory>

#include "bars/qxBarSelectableItem.h"
#include "foundation/kxClassesComponents.h"
#include "platform/framework/Interfaces.h"

class TqxBarRunTimeSelectionController : public TInterfacedObject, public IqxBarDesigner {
  KX_CLASS(TqxBarRunTimeSelectionController, TInterfacedObject)
  TqxBarRunTimeSelectionController();
  ~TqxBarRunTimeSelectionController() override;

  // IqxBarDesigner: everything may be deleted; a selected component is the active selection.
  bool CanDeleteComponent(TComponent* AComponent) override;
  void GetSelection(TList* AList) override;
  TqxBarSelectionStatus GetSelectionStatus(TPersistent* AComponent) override;
  bool IsComponentSelected(TPersistent* AComponent) override;
  // soAdd and soExclusive add the component; nothing is ever excluded.
  void SelectComponent(TPersistent* AComponent, TqxBarSelectionOperation ASelectionOperation) override;
  // Adds the entries in their order, as one change.
  void SetSelection(TList* AList) override;
  void ShowDefaultEventHandler(TqxBarItem* AItem) override;
  String UniqueName(const String& ABaseName) override;

  int GetSelectionCount() const { return FSelectionList->GetCount(); }
  const TNotifyEvent& GetOnSelectionChanged() const { return FOnSelectionChanged; }
  void SetOnSelectionChanged(const TNotifyEvent& AValue) { FOnSelectionChanged = AValue; }

private:
  // A bar replaces the selected bar, anything else the selected item; nil only takes the item out.
  void AddComponent(TPersistent* AComponent);
  void SelectionListNotify(TObject* ASender, TComponent* AComponent, TListNotification AAction);
  void SelectionListChanged(TObject* ASender, TComponent* AComponent,
                            TkxComponentCollectionNotification AAction);

  std::unique_ptr<TkxComponentList> FSelectionList;
  TNotifyEvent FOnSelectionChanged;
};
