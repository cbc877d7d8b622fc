#pragma once
// The ordered links of one owner (toolbar, pop-up menu, sub-item, internal sub-menu), with the
// derived lists the bar and menu windows draw from: the available links (their item shows), the
// can-visible links (visible themselves too), the shown links (the can-visible ones or a recent
// subset of them) and every link in most-recently-used order.

#include <memory>
#include <vector>

#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemOptions.h"
#include "bars/qxBarLayoutStore.h"
#include "bars/qxBarLinksOwner.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Variant.h"

class TkxObjectLink;
class TqxBarItem;
using TqxBarItemClass = TClassOf<TqxBarItem>;

class TqxBarItemLinks : public TCollection {
  KX_CLASS(TqxBarItemLinks, TCollection)
  using TCreateArgs = std::tuple<TqxBarManager*, IqxBarLinksOwner*>;
  TqxBarItemLinks(TqxBarManager* ABarManager, IqxBarLinksOwner* ALinksOwner);
  ~TqxBarItemLinks() override;

  // A copy of another list; the links' Visible values are applied once all links are copied, also
  // when a copy fails.
  void Assign(TPersistent* ASource) override;
  // Adds the links of ASourceLinks: a link merges by caption into a matching sub-item's links, or
  // is inserted after the last own link of no greater merge order; the manager may redirect it,
  // and a link that cannot be placed is skipped.
  void Merge(TqxBarItemLinks* ASourceLinks);
  // Removes the links the merge of ABar created, here and in sub-items (all merged links when nil);
  // false when a handler of a link's deletion freed these links.
  bool Unmerge(TqxBar* ABar);
  // After the owner was read from a stream: items by their stored names, then the parked usage.
  void Loaded();
  // Applies the values parked while loading: most-recently-used state, Visible (ARestoreVisible)
  // and the stored positions in the recent order.
  void ApplyLoadedUsage(bool ARestoreVisible);
  // Moves the can-visible links ahead of the others in the recent order, keeping their order.
  void CompactRecentList();
  // The layout store (qxBarLayoutStore.cpp). Reading keeps only the links of items the stored
  // layout does not know, each after the link of the item it followed; the stored links come
  // first, in their stored order. Reading stops at the first link section that is missing.
  void ReadLinksSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind);
  // The links of items with a name that no merge added, numbered from 0, then their count.
  void WriteLinksSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind);
  // Only the most-recently-used flags, of the links there are.
  void ReadMostRecentlyUsed(TCustomIniFile* AIniFile, const String& ASection);
  // The sub-items linked here read their own links again from the saved state.
  void ResetLinkedItems(TCustomIniFile* AIniFile, const String& ASection);
  // The first link whose item has that name (compared with case); -1 when none.
  int IndexOfItemName(const String& AName) const;

  TqxBarItemLink* LinkAt(int AIndex) const { return static_cast<TqxBarItemLink*>(GetItem(AIndex)); }
  // The new link is announced (OnItemLinkAdd) once it stands; the program's handler may free it,
  // these links with their owner, or the form: the adding answers null then, and so do the Add and
  // Insert calls below.
  TqxBarItemLink* Add();
  TqxBarItemLink* Add(TqxBarItem* AItem);
  // While the library fills a list of its own (a popup's entries), the new links are announced
  // once it is filled: ReleaseAnnouncements raises OnItemLinkAdd for each link still there and
  // answers false when the program's handler freed these links (with their owner or the form).
  // A filling that fails releases them unannounced.
  void HoldAnnouncements() { ++FHeldAnnouncements; }
  bool ReleaseAnnouncements(bool AAnnounce = true);
  // Removes ALink of these links: OnItemLinkDelete first, while the link stands here whole, then
  // the link goes unless the handler freed it. False when the handler freed these links (with
  // their owner or the form).
  bool DeleteLink(TqxBarItemLink* ALink);
  // Every link is removed this way, from the last; false as above.
  bool DeleteLinks();
  // Before their holder goes, OnItemLinkDelete is raised for each link still unannounced, from the
  // last: false when a handler freed these links (with their holder or the form).
  bool AnnounceDeletion();
  TqxBarItemLink* AddItem(TqxBarItemClass AItemClass);
  // A link to a new button or sub-item of the manager.
  TqxBarItemLink* AddButton();
  TqxBarItemLink* AddSubItem();
  // A link to a new item owned by AOwner (the manager when nil); a refused item is freed again.
  TqxBarItemLink* AddItemOfClass(TqxBarItemClass AItemClass, TComponent* AOwner);
  TqxBarItemLink* Insert(int AIndex);
  // Indexes outside the list, or equal ones, move nothing; the bar repaints in any case.
  void Move(int ACurIndex, int ANewIndex);
  int IndexOf(const TqxBarItemLink* ALink) const;
  int AvailableIndexOf(const TqxBarItemLink* ALink) const { return index_in(FAvailableItems, ALink); }
  int CanVisibleIndexOf(const TqxBarItemLink* ALink) const { return index_in(FCanVisibleItems, ALink); }
  int VisibleIndexOf(const TqxBarItemLink* ALink) const { return index_in(FVisibleItems, ALink); }

  int GetAvailableItemCount() const { return static_cast<int>(FAvailableItems.size()); }
  int GetCanVisibleItemCount() const { return static_cast<int>(FCanVisibleItems.size()); }
  int GetVisibleItemCount() const { return static_cast<int>(FVisibleItems.size()); }
  // The shown links the bar window has room for.
  int GetRealVisibleItemCount() const;
  // The derived lists raise the list index error outside them.
  TqxBarItemLink* AvailableItemAt(int AIndex) const { return item_in(FAvailableItems, AIndex); }
  TqxBarItemLink* CanVisibleItemAt(int AIndex) const { return item_in(FCanVisibleItems, AIndex); }
  TqxBarItemLink* VisibleItemAt(int AIndex) const { return item_in(FVisibleItems, AIndex); }
  int GetRecentItemCount() const { return FRecentItemCount; }
  // A new count shows another set of links at once.
  void SetRecentItemCount(int AValue);
  TqxBarItemLink* RecentItemAt(int AIndex) const { return item_in(FRecentItems, AIndex); }
  int IndexInRecentItems(const TqxBarItemLink* ALink) const { return index_in(FRecentItems, ALink); }

  // The first or last selectable shown link; nil when none.
  TqxBarItemLink* First() const;
  TqxBarItemLink* Last() const;
  // From ACurrent round the shown links (both ends wrap) to the next link (AAnyone) or the next
  // selectable one; nil after a full round.
  TqxBarItemLink* Next(TqxBarItemLink* ACurrent, bool AAnyone = false) const;
  TqxBarItemLink* Prev(TqxBarItemLink* ACurrent, bool AAnyone = false) const;
  bool HasItem(TqxBarItem* AItem) const;
  bool IsControlExists(TqxBarItemControl* AItemControl) const;
  // Whether ALinksOwner's links are these, or lie below them: the recursive-menu test.
  bool IsReferencedBy(IqxBarLinksOwner* ALinksOwner) const;
  bool CanContainItem(TqxBarItem* AItem);
  virtual bool CanContainItem(TqxBarItem* AItem, String& AErrorText);

  TCustomqxBarControl* GetBarControl() const { return FBarControl; }
  void SetBarControl(TCustomqxBarControl* AValue) { FBarControl = AValue; }
  void CreateBarControl();
  void DestroyBarControl();
  // Frees the items of AForeignBarManager (any manager but the list's own when nil) that links of
  // this list place, and so those links.
  void FreeForeignItems(TqxBarManager* AForeignBarManager);

  void ChangeRecentItemCount(int ACount);
  void RestoreRecentItemCount();
  // How many links a menu shows before it is expanded; -1 for all.
  int CalcRecentItemCount() const;
  TqxBarItemLink* FindLinkByAccelerator(WORD AKey, TShiftState AShift, TqxBarItemLink* ACurrent);
  // The items of the links first update themselves from their actions.
  bool DispatchShortCut(TShortCut AShortCut);
  // Every linked item's action runs its update, so the item shows the action's state. False when
  // an update handler freed what holds the list (and the list with it).
  bool UpdateItemActions();
  // The options of the menu items: the list's own where it sets them, else its parent menu's,
  // else no descriptions, shortcuts and the normal size.
  bool ShowsDescriptions() const;
  bool ShowsShortCuts() const;
  TqxBarMenuItemSize GetItemSize() const;
  // The value of AOption: this list's options answer when they set it or the list has no parent,
  // else the parent's list.
  virtual Variant GetOptionValue(TqxBarItemOptionValue AOption) const;
  // What options that do not set AOption answer: no descriptions, shortcuts, the normal size.
  virtual Variant GetDefaultOptionValue(TqxBarItemOptionValue AOption) const;
  bool UsesRecentItems() const;
  bool GetUseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool AValue) { FUseRecentItems = AValue; }
  bool GetInternal() const { return FInternal; }
  void SetInternal(bool AValue) { FInternal = AValue; }
  void ClearItemRects();
  void RebuildVisibleLists();
  void NotifyOwnerModified();

  TqxBarManager* GetBarManager() const { return FBarManager; }
  // The owner moved to another manager; the links keep their items.
  void SetBarManager(TqxBarManager* AValue) { FBarManager = AValue; }
  TqxBarItemOptions* GetItemOptions() const { return FItemOptions.get(); }
  void SetItemOptions(TqxBarItemOptions* AValue) { FItemOptions->Assign(AValue); }
  IqxBarLinksOwner* GetLinksOwner() const { return FLinksOwner; }
  TComponent* GetOwnerComponent() const {
    return FLinksOwner != nullptr ? FLinksOwner->GetInstance() : nullptr;
  }
  // The links of the bar this list's bar was opened from; nil when none.
  TqxBarItemLinks* GetParentLinks() const;
  bool GetAssigning() const { return FAssigning; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  void Update(TCollectionItem* AItem) override;
  virtual bool AllVisibleLinksShown() const { return true; }
  virtual TqxBarItemLink* DoFindLinkByAccelerator(WORD, TShiftState, TqxBarItemLink*) { return nullptr; }

private:
  friend class TqxBarItemLink;
  int CaptionMatchOf(TqxBarItemLink* ASourceLink) const;
  int MergeIndexOf(TqxBarItem* ASourceItem) const;
  static int index_in(const std::vector<TqxBarItemLink*>& AList, const TqxBarItemLink* ALink);
  static TqxBarItemLink* item_in(const std::vector<TqxBarItemLink*>& AList, int AIndex);
  void RemoveExtraSeparators();
  void ReadLinkSection(TqxBarItemLink* ALink, TCustomIniFile* AIniFile, const String& ASection,
                       TqxBarStoringKind AKind, bool AOfBar, bool AWithUsage);
  void WriteLinkSection(TqxBarItemLink* ALink, TCustomIniFile* AIniFile, const String& ASection,
                        TqxBarStoringKind AKind, bool AOfBar, bool AWithUsage);
  TqxBarItemLink* step(TqxBarItemLink* ACurrent, bool AAnyone, int ADirection) const;

  // Raises OnItemLinkAdd for a link that stands in these links: false when the handler freed it.
  bool AnnounceLink(TqxBarItemLink* ALink);

  bool FDestroying = false;
  bool FAssigning = false;
  // Add is making a link, which it announces itself.
  int FAddingLinks = 0;
  int FHeldAnnouncements = 0;
  std::vector<TkxObjectLink*> FHeldLinks;
  std::vector<TqxBarItemLink*> FAvailableItems;
  std::vector<TqxBarItemLink*> FCanVisibleItems;
  std::vector<TqxBarItemLink*> FVisibleItems;
  TCustomqxBarControl* FBarControl = nullptr;
  TqxBarManager* FBarManager;
  bool FInternal = false;
  std::unique_ptr<TqxBarItemOptions> FItemOptions;
  std::vector<TqxBarItemLink*> FPrimaryForDistributionItems;
  int FPrevRecentItemCount = -1;
  std::vector<TqxBarItemLink*> FRecentItems;
  int FRecentItemCount = -1;
  bool FUseRecentItems = true;
  TNotifyEvent FOnChange;
  IqxBarLinksOwner* FLinksOwner;
};

// The links of a toolbar: only those with room in the bar window count as shown.
class TqxBarControlItemLinks : public TqxBarItemLinks {
  KX_CLASS(TqxBarControlItemLinks, TqxBarItemLinks)
  using TqxBarItemLinks::TqxBarItemLinks;

protected:
  bool AllVisibleLinksShown() const override { return false; }
  TqxBarItemLink* DoFindLinkByAccelerator(WORD AKey, TShiftState AShift, TqxBarItemLink* ACurrent) override;
};

// The links of sub-items, pop-up menus and internal sub-menu windows.
class TqxBarSubMenuControlItemLinks : public TqxBarItemLinks {
  KX_CLASS(TqxBarSubMenuControlItemLinks, TqxBarItemLinks)
  using TqxBarItemLinks::TqxBarItemLinks;

protected:
  TqxBarItemLink* DoFindLinkByAccelerator(WORD AKey, TShiftState AShift, TqxBarItemLink* ACurrent) override;
};
