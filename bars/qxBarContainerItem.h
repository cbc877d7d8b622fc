#pragma once
// Items whose links expand, in a menu, into a list of entries made on demand: the strings of a
// list item, or a container item's own links.

#include <memory>

#include "bars/qxBarSubItem.h"
#include "platform/framework/StringList.h"

class TCustomqxBarContainerItem : public TCustomqxBarSubItem {
  KX_CLASS(TCustomqxBarContainerItem, TCustomqxBarSubItem)
  using TCustomqxBarSubItem::TCustomqxBarSubItem;
};

// Each string of Items is one entry, except "-", which starts a new group of entries.
class TqxBarListItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarListItem, TCustomqxBarContainerItem)
  explicit TqxBarListItem(TComponent* AOwner);
  ~TqxBarListItem() override;

  // Shown while it has entries to show.
  bool CanBeVisible() const override { return FItems->GetCount() > 0; }
  TStrings* GetItems() const { return FItems.get(); }
  int GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(int AValue) { FItemIndex = AValue; }
  // The ItemIndex counted in entries ("-" strings left out); -1 with no item chosen.
  int GetDataIndex() const;
  void SetDataIndex(int AValue);
  bool GetShowCheck() const { return FShowCheck; }
  void SetShowCheck(bool AValue) { FShowCheck = AValue; }
  bool GetShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool AValue) { FShowNumbers = AValue; }
  // What the caption of entry AEntry (0-based) begins with: with ShowNumbers "&1 " .. "&9 ", then
  // "&A ", "&B " ...; nothing without.
  String EntryNumberPrefix(int AEntry) const;

private:
  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  bool FShowCheck = false;
  bool FShowNumbers = true;
};

class TqxBarContainerItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarContainerItem, TCustomqxBarContainerItem)
  using TCustomqxBarContainerItem::TCustomqxBarContainerItem;
};
