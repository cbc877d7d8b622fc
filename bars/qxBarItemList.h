#pragma once
// The item-class registry: which item control shows each item class, and whether the
// customization dialog offers the class for new items. One list serves the process, filled at
// the bar unit's start-up and freed at its end.

#include <memory>
#include <vector>

#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"

class TRegItemRecord : public TObject {
  KX_CLASS(TRegItemRecord, TObject)
  TRegItemRecord(TqxBarItemClass AItemClass, TqxBarItemControlClass AItemControlClass, bool AVisible)
      : FItemClass(AItemClass), FItemControlClass(AItemControlClass), FVisible(AVisible) {}

  TqxBarItemClass FItemClass;
  TqxBarItemControlClass FItemControlClass;
  bool FVisible;
};

class TqxBarItemList : public TObject {
  KX_CLASS(TqxBarItemList, TObject)
  TqxBarItemList() = default;
  // Deletes the records from the last to the first.
  ~TqxBarItemList() override;

  // Appends a record; the streaming registry learns the item class.
  void AddItemClass(TqxBarItemClass AItemClass, TqxBarItemControlClass AItemControlClass, bool AVisible);
  // Takes the item class out of the streaming registry and frees the record.
  void Delete(int AIndex);
  int GetCount() const { return static_cast<int>(FItems.size()); }
  // A bad index raises the list index error, as the framework's lists do.
  TRegItemRecord* Items(int AIndex) const { return FItems[CheckIndex(AIndex)].get(); }
  TqxBarItemClass ItemClass(int AIndex) const { return Items(AIndex)->FItemClass; }

  // The records offered in the customization dialog: their number, and the item class of the
  // AIndex-th of them in registration order (nil when there is none).
  int VisibleItemCount() const;
  TqxBarItemClass VisibleItemClassAt(int AIndex) const;
  // The control class of the first record for exactly AItemClass (a descendant does not match);
  // nil when the class is not registered.
  TqxBarItemControlClass ControlClassOf(TqxBarItemClass AItemClass) const;

private:
  std::size_t CheckIndex(int AIndex) const;

  std::vector<std::unique_ptr<TRegItemRecord>> FItems;
};

// The one registry, made on first use; nil once the bar unit's finalization has begun.
TqxBarItemList* qxBarItemClassRegistry();
// Frees the registry (the unit's finalization).
void qxBarFreeItemClassRegistry();
void qxBarRegisterItemClass(TqxBarItemClass AItemClass, TqxBarItemControlClass AItemControlClass,
                            bool AVisible);
