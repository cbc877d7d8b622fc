#pragma once
// One placement of an item on a bar or menu: which item, and how it looks and behaves at that
// place (group start, row position, view levels, user overrides, most-recently-used state).

#include <cstdint>
#include <memory>

#include "bars/qxBarSelectableItem.h"
#include "bars/qxBarTypes.h"
#include "foundation/kxClassesLists.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Graphics.h"
#include "platform/rtl/windef.h"

class TqxBar;
class TqxBarItem;
class TqxBarItemControl;
class TqxBarItemLinks;
class TqxBarManager;
class TCustomqxBarControl;

// True while a toolbar restores its links from the manager's saved state: copied links then take
// the item of the same name among the components of the manager's owner.
extern bool qxBarResettingBar;
// The toolbar whose links are being merged into another list at the moment; nil outside a merge.
extern TqxBar* qxBarMergingBar;

class TqxBarItemLink : public TkxInterfacedCollectionItem, public IqxBarSelectableItem {
  KX_CLASS(TqxBarItemLink, TkxInterfacedCollectionItem)
  explicit TqxBarItemLink(TCollection* ACollection);
  ~TqxBarItemLink() override;
  // A link made by its links' Add is announced by them; one made otherwise (a copy of links) here,
  // once it stands.
  void AfterConstruction() override;
  // The link tells the manager that it goes while it still stands whole in its list. The handler
  // may free the list's owner or the item: they let go of the link then instead of freeing it a
  // second time, and it goes on alone.
  void BeforeDestruction() override;
  void SetCollection(TCollection* AValue) override { TkxInterfacedCollectionItem::SetCollection(AValue); }

  // Copies another link: its item (looked up by name while the manager or the list's owner is
  // updating, or while a toolbar resets), user values and placement; Visible is parked while the
  // list assigns. A link copied during a merge remembers the toolbar being merged.
  void Assign(TPersistent* ASource) override;
  // A pending item name read from a stream becomes the manager's item of that name (none when
  // unknown); the name is then forgotten.
  void ResolveLoadedItem();
  TqxBar* GetCreatedFromMergingWith() const { return FCreatedFromMergingWith; }
  // Tells the manager that the link goes (OnItemLinkDelete), once: whoever removes the link calls
  // it before the link or what holds it starts to go, so that the handler may free the link, its
  // bar, the manager or the form. A link freed without it tells the manager as it goes.
  void AnnounceDeletion();

  TqxBarItemLinks* GetOwnerLinks() const;
  TqxBarManager* GetBarManager() const;
  TCustomqxBarControl* GetBarControl() const;
  // While an inherited form loads, the item named by the link read for it.
  TqxBarItem* GetItem() const;
  // Nil deletes the link; an item the owner refuses deletes it too and raises the owner's text.
  void SetItem(TqxBarItem* AValue);
  TqxBarItemControl* GetControl() const { return FControl; }
  TqxBarItemLink* GetOriginalItemLink() const { return FOriginalItemLink; }
  void SetOriginalItemLink(TqxBarItemLink* AValue) { FOriginalItemLink = AValue; }
  TqxBarItemLink* GetRealItemLink() { return FOriginalItemLink != nullptr ? FOriginalItemLink : this; }
  int GetAvailableIndex() const;
  int GetCanVisibleIndex() const;
  int GetVisibleIndex() const;

  // What bars and menus draw: the stored group start as the shown links place it.
  bool GetBeginGroup() const;
  void SetBeginGroup(bool AValue);
  TqxBarButtonGroupPosition GetButtonGroup() const { return FButtonGroup; }
  void SetButtonGroup(TqxBarButtonGroupPosition AValue);
  bool GetDistributed() const { return FDistributed; }
  void SetDistributed(bool AValue);
  bool IsPrimaryForDistribution() const;
  void ChangeDistributed(bool AValue);
  bool GetMostRecentlyUsed() const { return FMostRecentlyUsed; }
  void SetMostRecentlyUsed(bool AValue);
  TqxBarItemPosition GetPosition() const { return FPosition; }
  void SetPosition(TqxBarItemPosition AValue);
  TqxBarItemViewLayout GetViewLayout() const { return FViewLayout; }
  void SetViewLayout(TqxBarItemViewLayout AValue);
  TqxBarItemViewLevels GetViewLevels() const { return FViewLevels; }
  void SetViewLevels(TqxBarItemViewLevels AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  // Free for the user; wide enough to hold an object.
  std::intptr_t GetData() const { return FData; }
  void SetData(std::intptr_t AValue) { FData = AValue; }
  int GetUseCount() const { return FUseCount; }
  void SetUseCount(int AValue) { FUseCount = AValue; }
  const TRect& GetItemRect() const { return FItemRect; }
  void SetItemRect(const TRect& AValue);
  int GetRowHeight() const { return FRowHeight; }
  void SetRowHeight(int AValue) { FRowHeight = AValue; }

  // Effective values: the user's overrides where UserDefine says so, else the item's.
  String GetCaption() const;
  TBitmap* GetGlyph() const;
  TqxBarPaintStyle GetPaintStyle() const;
  int GetWidth() const;
  const String& GetUserCaption() const { return FUserCaption; }
  void SetUserCaption(const String& AValue);
  TBitmap* GetUserGlyph() const { return FUserGlyph.get(); }
  void SetUserGlyph(TBitmap* AValue);
  TqxBarPaintStyle GetUserPaintStyle() const { return FUserPaintStyle; }
  void SetUserPaintStyle(TqxBarPaintStyle AValue);
  int GetUserWidth() const { return FUserWidth; }
  void SetUserWidth(int AValue);
  TqxBarUserDefines GetUserDefine() const { return FUserDefine; }
  // A flag that leaves the set resets its value; every flag that changes tells the item control.
  void SetUserDefine(TqxBarUserDefines AValue);

  // The most-recently-used order of the owner list.
  void BringToTopInRecentList(bool AIncCount);
  void SendToBottomInRecentList();
  void MoveInRecentList(int AIndex);
  int GetRecentIndex() const;
  void SaveRecentIndex() { FPrevRecentIndex = GetRecentIndex(); }
  void RestoreRecentIndex() { MoveInRecentList(FPrevRecentIndex); }
  void CopyUsageFrom(TqxBarItemLink* ASource);

  void CreateControl();
  void DestroyControl();
  void RecreateControl();
  // Repaints the item control; the user glyph calls it on every change.
  virtual void RefreshControl();
  // In the bar control's client coordinates, relative to ItemRect.
  TPoint ScreenToItem(TPoint AScreenPoint) const;
  // Before the link is dragged away, its group mark goes to the next link.
  void PassBeginGroupToNext();
  bool AcceleratorMatches(WORD AKey, TShiftState AShift) const;
  // The next shown link; nil when that is the link itself.
  TqxBarItemLink* NextLink();

  // IqxBarSelectableItem (qxBarSelectableItem.cpp): a link may always go; its parent is what its
  // bar window offers for selection; its actions are its item's.
  bool CanBeDeleted(bool ADestruction) override;
  void DeleteFromSelection(IqxBarSelectableItem*& AReference, bool ADestruction) override;
  void ApplyCustomizingAction(TqxBarCustomizationAction AAction) override;
  TqxBarManager* GetManager() override { return GetBarManager(); }
  TPersistent* GetSelectableObject() override { return this; }
  void CollectOwnerObjects(TList* AList) override;
  IqxBarSelectableItem* GetNextSelectable() override;
  TPersistent* GetSelectableParent() override;
  TqxBarSelectionStatus QuerySelectionStatus() override;
  TqxBarCustomizationActions GetSupportedActions() override;
  void InvalidateView() override;
  bool IsComplexSelection() override { return false; }
  bool IsActiveSelected() override;
  void ChangeSelection(TqxBarSelectionOperation AOperation) override;
  bool SelectParent() override;
  void SelectionChanged() override;

  const TNotifyEvent& GetOnViewLevelChanged() const { return FOnViewLevelChanged; }
  void SetOnViewLevelChanged(const TNotifyEvent& AValue) { FOnViewLevelChanged = AValue; }

  // Rebuilds the lists after the link or its item was shown or hidden: a link that now shows
  // becomes the most recent and gets its item control, one that does not loses it.
  void ApplyVisibility();
  // Takes the Visible value parked while loading or assigning.
  void ApplyLoadedVisible();

protected:
  void DefineProperties(TFiler* AFiler) override;

private:
  friend class TqxBarItemLinks;
  friend class TqxBarDragInfo;
  friend class TqxBarItem;
  // A link on its way out lets go of the list or item that goes first.
  void LeaveList();
  void LeaveItem();
  void ApplyMostRecentlyUsed();
  TqxBarItem* ItemForCopyOf(TqxBarItem* ASourceItem) const;
  void InternalBringToTop(bool AIncCount);
  void MarkUserDefined(TqxBarUserDefine AValue);
  bool IsActuallyVisible() const;
  void HandleUserGlyphChanged(TObject*) { RefreshControl(); }
  void ReadItemName(TReader* AReader);
  void WriteItemName(TWriter* AWriter);

  bool FBeginGroup = false;
  TqxBarButtonGroupPosition FButtonGroup = bgpNone;
  TqxBarItemControl* FControl = nullptr;
  TqxBar* FCreatedFromMergingWith = nullptr;
  std::intptr_t FData = 0;
  bool FDistributed = true;
  bool FIsMarkedForDeletion = false;
  bool FDeletionAnnounced = false;
  // Being freed: its list and its item let go of it rather than free it.
  bool FGoing = false;
  TqxBarItem* FItem = nullptr;
  TRect FItemRect{};
  String FLoadedItemName;
  int FLoadedRecentIndex = -1;
  int FLoadedUseCount = 0;
  bool FLoadedVisible = true;
  bool FMostRecentlyUsed = true;
  TqxBarItemLink* FOriginalItemLink = nullptr;
  TqxBarItemPosition FPosition = ipBeginsNewRow;
  String FPrevItemName;
  int FPrevRecentIndex = -1;
  int FRowHeight = 0;
  int FUseCount = 0;
  String FUserCaption;
  TqxBarUserDefines FUserDefine;
  std::unique_ptr<TBitmap> FUserGlyph;
  TqxBarPaintStyle FUserPaintStyle = psStandard;
  int FUserWidth = 0;
  TqxBarItemViewLayout FViewLayout = ivlGlyphCaptionControl;
  TqxBarItemViewLevels FViewLevels{ivlLargeIconWithText, ivlLargeControlOnly, ivlSmallIconWithText,
                                   ivlSmallIcon, ivlControlOnly};
  bool FVisible = true;
  TNotifyEvent FOnViewLevelChanged;
};
using TqxBarItemLinkClass = TClassOf<TqxBarItemLink>;
