#pragma once
// Items whose links expand, in a menu, into a list of entries made on demand: the strings of a
// list item, or a container item's own links.

#include <memory>

#include "bars/qxBarSubItem.h"
#include "platform/framework/Lists.h"
#include "platform/framework/StringList.h"

class TqxBarContainerLinkData;

class TCustomqxBarContainerItem : public TCustomqxBarSubItem {
  KX_CLASS(TCustomqxBarContainerItem, TCustomqxBarSubItem)
  using TCustomqxBarSubItem::TCustomqxBarSubItem;

  // A bar expands AContainerLink, a link of this item in ALinks: the entries become links of
  // ALinks behind it, each remembering the container link and its data. OnGetData fires first
  // unless a population of the item is running already.
  void PopulateEntries(TqxBarItemLinks* ALinks, TqxBarItemLink* AContainerLink);
  // A menu of the item's own entries fills ALinks for AData's link: the entries go behind that link
  // (first when it is not in ALinks) and are kept in AData, and the population stays counted until
  // the menu gives them back with ReleaseEntries, which frees those still in ALinks. The program's
  // handlers may free the item, or AHolder (the menu that holds ALinks): false when either went.
  bool ExpandEntries(TqxBarItemLinks* ALinks, TqxBarContainerLinkData* AData, const TComponent* AHolder);
  void ReleaseEntries(TqxBarItemLinks* ALinks, TqxBarContainerLinkData* AData);
  // The next population starts from a cleared entry list.
  void MarkEntriesForClearing() { FNeedClearItemList = true; }
  // Menus show the entries in place of the item's own link, outside customizing.
  bool IsExpandedInMenus() const { return true; }
  bool GetIsListPopulation() const { return FIsListPopulation; }
  const TNotifyEvent& GetOnGetData() const { return FOnGetData; }
  // Assigning or clearing it may change whether the item can show.
  void SetOnGetData(const TNotifyEvent& AValue);

protected:
  // Whether a change of what the item shows may decide its visibility now: not while it is being
  // populated, loaded or designed, nor while the manager reads its bars' layout.
  bool MayRecheckVisibility() const;
  virtual void ClearEntries() {}
  // Inserts the entry links into ALinks from AIndex on; the first of them begins a group.
  virtual void AddEntryLinks(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink) = 0;

private:
  // Adds the entries to ALinks from AIndex on; the population is left counted.
  void Populate(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink);

  bool FIsListPopulation = false;
  bool FNeedClearItemList = false;
  TNotifyEvent FOnGetData;
  int FItemsPopulationCount = 0;
};

// Each string of Items is one entry, except "-", which starts a new group of entries.
class TqxBarListItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarListItem, TCustomqxBarContainerItem)
  explicit TqxBarListItem(TComponent* AOwner);
  ~TqxBarListItem() override;
  // Only while no link of the item is current.
  void DirectClick() override;

  // Shown while it has entries to show or OnGetData may give them.
  bool CanBeVisible() const override { return GetOnGetData() || FItems->GetCount() > 0; }
  TStrings* GetItems() const { return FItems.get(); }
  void SetItems(TStrings* AValue) { FItems->Assign(AValue); }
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
  // The entry buttons: internal items of the list item, owned by the manager's form.
  TComponentList* GetItemList() const { return FItemList.get(); }

protected:
  // The entry buttons go only once none of them is shown any more.
  void ClearEntries() override;
  void AddEntryLinks(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink) override;

private:
  void ItemsChanged(TObject* ASender);
  void CreateEntryButtons();
  // An entry's click chooses its string, then clicks the list item.
  void EntryClick(TObject* ASender);

  std::unique_ptr<TComponentList> FItemList;
  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1;
  bool FShowCheck = false;
  bool FShowNumbers = true;
};

class TqxBarContainerItem : public TCustomqxBarContainerItem {
  KX_CLASS(TqxBarContainerItem, TCustomqxBarContainerItem)
  explicit TqxBarContainerItem(TComponent* AOwner);
  ~TqxBarContainerItem() override;
  // Shown while one of its own links shows an item or OnGetData may give entries.
  bool CanBeVisible() const override;
  // Containers merge with containers.
  bool CanMergeWith(TqxBarItem* AItem) override { return dynamic_cast<TqxBarContainerItem*>(AItem) != nullptr; }

protected:
  // Copies of the item's own shown links.
  void AddEntryLinks(TqxBarItemLinks* ALinks, int AIndex, TqxBarItemLink* AContainerLink) override;

private:
  void ItemLinksChanged(TObject* ASender);
};
