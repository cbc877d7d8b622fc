#pragma once
// A toolbar or menu bar of a bar manager: its item links, where it is (docked in a row of a dock,
// or floating at a screen position with a client size), how it looks and what the user may do
// with it. The window that shows it exists only while the bar is visible; the bar keeps every
// position value so that the window can be made again at any time.

#include <memory>
#include <vector>

#include "bars/qxBarControl.h"
#include "bars/qxBarControlTypes.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarLinksOwner.h"
#include "bars/qxBarSelectableItem.h"
#include "foundation/kxClassesComponents.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Interfaces.h"

class TqxBar;
class TqxBarCaptionButtons;
class TCustomqxBarSubItem;
class TqxBarManager;
class TqxBarPainter;
class TqxBars;
class TqxDockControl;
class TqxDockRow;
class TkxFreeNotificator;
class TkxObjectLink;

KX_ENUM(TqxBarBorderStyle, bbsNone, bbsSingle);

// Told whenever a bar changes.
class IqxBarListener {
  KX_INTERFACE(IqxBarListener, "{3B14C054-4674-487D-9908-619762664C12}")
  virtual void BarChanged(TqxBar* ABar) = 0;

protected:
  virtual ~IqxBarListener() = default;
};

// Merge bookkeeping that watches bars it remembers: a bar that is freed is reported to
// FreeNotification, so no pointer to it outlives it.
class TqxBarCustomMergeData : public TObject {
  KX_CLASS(TqxBarCustomMergeData, TObject)
  TqxBarCustomMergeData();
  ~TqxBarCustomMergeData() override;

  // The bar was made by a merge and goes when its last merged bar leaves.
  bool CreatedByMerging = false;
  bool VisibleBeforeMerging = false;

protected:
  virtual void FreeNotification(TComponent* AComponent);
  TkxFreeNotificator* GetFreeNotificator() const { return FFreeNotificator; }

private:
  void HandleFreeNotification(TComponent* AComponent) { FreeNotification(AComponent); }
  TkxFreeNotificator* FFreeNotificator = nullptr;
};

// What a bar keeps about merging: the bars merged into it, the bar it is merged into, and the
// visibility to give back when it leaves.
class TqxBarMergeData : public TqxBarCustomMergeData {
  KX_CLASS(TqxBarMergeData, TqxBarCustomMergeData)
  TqxBarMergeData() = default;
  ~TqxBarMergeData() override;

  // Appends the merged bars to AList; without a list they go to the saved list, watched.
  void SaveMergedBarList(std::vector<TqxBar*>* AList);
  void ClearSavedMergedBarList();
  int SavedMergedBarCount() const { return static_cast<int>(FSavedMergedBarList.size()); }
  TqxBar* SavedMergedBar(int AIndex) const;

  std::vector<TqxBar*> MergedBars;
  TqxBar* MergedWith = nullptr;
  bool CreatedByMergingBarVisibleBeforeCustomization = false;

protected:
  void FreeNotification(TComponent* AComponent) override;

private:
  std::vector<TqxBar*> FSavedMergedBarList;
};

class TqxBar : public TkxComponentCollectionItem, public IqxBarLinksOwner, public IqxBarSelectableItem {
  KX_CLASS(TqxBar, TkxComponentCollectionItem)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBar(TComponent* AOwner);
  ~TqxBar() override;
  // A bar freed outright leaves its owner's components and the manager's bars before it raises
  // OnDestroy and OnBarDelete: a handler that frees the form or the manager does not reach it, and
  // the bar goes on only while the manager lives.
  void BeforeDestruction() override;

  // The source bar's values, Visible last.
  void Assign(TPersistent* ASource) override;
  // Joins AParent's bars and gets its links and font; the manager hears of the bar's changes.
  void SetParentComponent(TComponent* AParent) override;
  // A name read with the manager's old bars format, for a bar already named, is its old name.
  void SetName(const String& ANewName) override;

  // IqxBarLinksOwner
  bool CanContainItem(TqxBarItem* AItem, String& AErrorText) override;
  // The window that shows the bar; nil while no toolbar window class is known.
  TCustomqxBarControl* CreateBarControl() override;
  TComponent* GetInstance() override { return this; }
  TqxBarItemLinks* OwnerItemLinks() override { return FItemLinks.get(); }

  // IqxBarSelectableItem (qxBarSelectableItem.cpp): a bar is deleted at design time, or when it is
  // not predefined and may close, as the designer allows; its parent is the nearest streamable
  // control from its dock on, else the manager's owner.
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
  // The next bar of the manager, wrapping; nil when that is this bar.
  TqxBar* NextBar() const;

  TqxBarManager* GetBarManager() const;
  TqxBars* GetBars() const;
  // The window showing the bar; nil while the bar is hidden.
  TCustomqxBarControl* GetControl() const { return FItemLinks ? FItemLinks->GetBarControl() : nullptr; }

  // --- where the bar is ----------------------------------------------------------------------
  // The style of the user dock when the bar lies on one, else the bar's own.
  TqxBarDockingStyle GetDockingStyle() const;
  void SetDockingStyle(TqxBarDockingStyle AValue);
  // A dock placed by the developer; nil on the built-in docks and when floating.
  // While an inherited form loads, the readers of the place and the visibility answer what was read.
  TqxDockControl* GetDockControl() const;
  void SetDockControl(TqxDockControl* AValue);
  // The dock the bar lies in: the user dock, else the built-in dock of the style; nil floating.
  TqxDockControl* GetRealDockControl() const;
  // The user dock to go back to when the bar is docked again.
  TqxDockControl* GetDockedDockControl() const { return FDockedDockControl; }
  void SetDockedDockControl(TqxDockControl* AValue);
  TqxBarDockingStyle GetDockedDockingStyle() const;
  // A docked style given to the bar (by its stored definition, a stored layout or code) is a place
  // to go back to, as one the bar was shown in is.
  void SetDockedDockingStyle(TqxBarDockingStyle AValue) {
    FDockedDockingStyle = AValue;
    FEverDocked = true;
  }
  int GetDockedLeft() const { return FDockedLeft; }
  // Negative values become 0.
  void SetDockedLeft(int AValue);
  int GetDockedTop() const { return FDockedTop; }
  void SetDockedTop(int AValue);
  int GetFloatLeft() const { return FFloatLeft; }
  void SetFloatLeft(int AValue);
  int GetFloatTop() const { return FFloatTop; }
  void SetFloatTop(int AValue);
  int GetFloatClientWidth() const { return FFloatClientWidth; }
  void SetFloatClientWidth(int AValue);
  int GetFloatClientHeight() const { return FFloatClientHeight; }
  void SetFloatClientHeight(int AValue);
  TqxDockRow* GetDockRow() const { return FDockRow; }
  void SetDockRow(TqxDockRow* AValue);
  // The index of the bar's row in its dock; the wanted row while it lies in none.
  int GetRow() const;
  // Rows missing up to AValue are added: all of them while the manager's updates are locked or
  // its bars load, else one, which the bar takes.
  void SetRow(int AValue);
  // Where the bar lies along its row: DockedTop in a left or right dock, else DockedLeft.
  int DockedPosition() const;
  bool IsVertical() const;
  // The bar floats with a window.
  bool IsFloatingWithControl() const { return GetControl() != nullptr && GetDockingStyle() == dsNone; }

  // Floats the bar at the screen point.
  void Move(int X, int Y);
  // Docks the bar in ADockControl (its own dock when nil) at the row and the position along it;
  // nothing when it is there already.
  void Move(TqxDockControl* ADockControl, int ARow, int APosition);
  void Move(TqxBarDockingStyle ADockingStyle, int ARow, int APosition);
  // Into ABar's row, before it or (AInsertAfter) after it.
  void Move(TqxBar* ABar, bool AInsertAfter);
  // A built-in dock counts as none: the bar takes AStyle, or ADockControl when one is given.
  void ChangeDockingStyle(TqxBarDockingStyle AStyle, TqxDockControl* ADockControl);

  // --- showing ---------------------------------------------------------------------------------
  bool GetVisible() const;
  void SetVisible(bool AValue);
  // Hidden by the manager because it shows nothing; cleared by every explicit Visible change.
  bool GetInternallyHidden() const { return FInternallyHidden; }
  void SetInternallyHidden(bool AValue) { FInternallyHidden = AValue; }
  // As SetVisible; a manager on an MDI child keeps the child's bounds meanwhile.
  void SetVisibleKeepingOwnerBounds(bool AValue);
  void ShowBarControl();
  // A docked window may always show. A floating one waits for its manager's owner window to be
  // shown and not minimized and, when floating bars hide with an inactive form, for the form to
  // be active (or the manager to be customizing).
  bool CanShowFloating() const;

  // --- merging ---------------------------------------------------------------------------------
  // Raises when this bar is merged itself, ABar is no bar to merge, or either has merges of its
  // own; nothing changes before the check.
  void Merge(TqxBar* ABar) { DoMerge(ABar, true); }
  // ABar nil unmerges every bar merged into this one.
  void Unmerge(TqxBar* ABar) { DoUnmerge(ABar, true); }
  bool IsMerged() const { return FMergeData->MergedWith != nullptr || !FMergeData->MergedBars.empty(); }
  TqxBarMergeData* GetMergeData() const { return FMergeData.get(); }
  void UnmergeBarsOfManager(TqxBarManager* AManager, bool ARestoreVisible);
  void SaveMergedBars() { FMergeData->SaveMergedBarList(nullptr); }
  void RestoreSavedMerges();
  bool GetShouldNotBeDestroyedIfEmptyAfterUnmerge() const { return FShouldNotBeDestroyedIfEmptyAfterUnmerge; }
  void SetShouldNotBeDestroyedIfEmptyAfterUnmerge(bool AValue) {
    FShouldNotBeDestroyedIfEmptyAfterUnmerge = AValue;
  }

  // --- what the user may do ----------------------------------------------------------------------
  // False when the bar's or the manager's NotDocking forbids every style.
  bool IsMovable() const;
  bool CanClose() const;
  bool CanReset() const { return FIsPredefined && FAllowReset; }
  bool SizeGripAllowed() const;
  bool ShowsSizeGrip() const;
  TqxBarPainter* GetPainter() const;
  // Left plus right, and top plus bottom, of the painter's content offsets for ADockingStyle.
  int GetHorzContentOffsets(TqxBarDockingStyle ADockingStyle) const;
  int GetVertContentOffsets(TqxBarDockingStyle ADockingStyle) const;
  bool DispatchShortCut(TShortCut AShortCut) { return FItemLinks && FItemLinks->DispatchShortCut(AShortCut); }

  void AddListener(IqxBarListener* AListener);
  void RemoveListener(IqxBarListener* AListener);

  // --- the user's layout (qxBarLayoutStore.cpp) ------------------------------------------------
  // Back to the bar of the same caption in the layout the stored definition had; the manager's
  // OnBarReset may do it instead, and with AShowConfirmation the user must agree first.
  void Reset(bool AShowConfirmation = false);
  void ResetWithConfirmation() { Reset(true); }
  // The bar's section: its links, then, with AFullReset, where it lies and whether it shows. A
  // stored row beyond ARowLimit (when not negative) takes that row: rows are never added for
  // more bars than the store holds.
  void ReadBarSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind,
                      bool AFullReset, int ARowLimit = -1);
  void WriteBarSection(TCustomIniFile* AIniFile, const String& ASection, TqxBarStoringKind AKind);
  // Only the most-recently-used flags of the links.
  void ReadMostRecentlyUsed(TCustomIniFile* AIniFile, const String& ASection);

  // --- published values ----------------------------------------------------------------------
  bool GetAllowClose() const { return FAllowClose; }
  void SetAllowClose(bool AValue);
  bool GetAllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool AValue) { FAllowCustomizing = AValue; }
  bool GetAllowQuickCustomizing() const { return FAllowQuickCustomizing; }
  void SetAllowQuickCustomizing(bool AValue);
  bool GetAllowReset() const { return FAllowReset; }
  void SetAllowReset(bool AValue) { FAllowReset = AValue; }
  BYTE GetAlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(BYTE AValue);
  TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* AValue);
  TqxBarBorderStyle GetBorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TqxBarBorderStyle AValue);
  const String& GetCaption() const { return FCaption; }
  // A caption another bar of the manager has is ignored.
  void SetCaption(const String& AValue);
  TqxBarCaptionButtons* GetCaptionButtons() const { return FCaptionButtons.get(); }
  void SetCaptionButtons(TqxBarCaptionButtons* AValue);
  bool GetChanged() const { return FChanged; }
  void SetChanged(bool AValue) { FChanged = AValue; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor AValue);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  bool GetHidden() const { return FHidden; }
  void SetHidden(bool AValue);
  bool GetIsMainMenu() const { return FIsMainMenu; }
  // The manager has one main menu: marking this bar unmarks the other.
  void SetIsMainMenu(bool AValue);
  bool GetIsPredefined() const { return FIsPredefined; }
  void SetIsPredefined(bool AValue) { FIsPredefined = AValue; }
  TqxBarItemLinks* GetItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TqxBarItemLinks* AValue);
  const String& GetKeyTip() const { return FKeyTip; }
  void SetKeyTip(const String& AValue) { FKeyTip = AValue; }
  bool GetLockUpdate() const { return FLockUpdate; }
  // True opens an update block of the manager, False closes it.
  void SetLockUpdate(bool AValue);
  bool GetMultiLine() const { return FMultiLine; }
  // A main menu stays multi-line.
  void SetMultiLine(bool AValue);
  TqxBarDockingStyles GetNotDocking() const { return FNotDocking; }
  void SetNotDocking(TqxBarDockingStyles AValue);
  const String& GetOldName() const { return FOldName; }
  void SetOldName(const String& AValue) { FOldName = AValue; }
  // The bar has a docked place: it was shown docked, or its docked style or dock was given. A
  // double click on its floating caption takes it back there.
  bool GetEverDocked() const { return FEverDocked; }
  void SetEverDocked(bool AValue) { FEverDocked = AValue; }
  bool GetOneOnRow() const { return FOneOnRow; }
  // Ignored while the dock's bar windows go: the rows they leave say nothing of the bar.
  void SetOneOnRow(bool AValue);
  bool GetRotateWhenVertical() const { return FRotateWhenVertical; }
  void SetRotateWhenVertical(bool AValue);
  bool GetShowMark() const { return FShowMark; }
  void SetShowMark(bool AValue);
  bool GetSizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool AValue);
  bool GetUseOwnFont() const { return FUseOwnFont; }
  // Off, the manager's font comes back.
  void SetUseOwnFont(bool AValue);
  bool GetUseRecentItems() const { return FItemLinks ? FItemLinks->GetUseRecentItems() : true; }
  void SetUseRecentItems(bool AValue);
  bool GetUseRestSpace() const { return FUseRestSpace; }
  void SetUseRestSpace(bool AValue);
  bool GetWholeRow() const { return FWholeRow; }
  void SetWholeRow(bool AValue);
  const TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& AValue) { FOnDestroy = AValue; }
  // Tells the manager that the bar goes (OnBarDelete), once: whoever removes the bar calls it
  // before the bar starts to go, so that the handler may free the bar, the manager or the form. A
  // bar freed without it tells the manager as it goes.
  void AnnounceDeletion();

  // The manager's font, unless the bar has its own.
  void TakeManagerFont();
  // What the manager parked while it loaded.
  TqxDockControl* GetLoadedDockControl() const { return FLoadedDockControl; }
  TqxBarDockingStyle GetLoadedDockingStyle() const { return FLoadedDockingStyle; }
  bool GetLoadedVisible() const { return FLoadedVisible; }
  // Called by a row that goes while the bar is still in it.
  void DockRowGone(TqxDockRow* ARow);
  // The sub-items whose menus tear off into this bar: they forget it when it goes.
  void AddFreeNotificationItem(TCustomqxBarSubItem* ASubItem);
  void RemoveFreeNotificationItem(TCustomqxBarSubItem* ASubItem);

protected:
  TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // A position set while the bar was updating is applied now.
  void Updated() override;
  // The class of the window that shows the bar: the real dock's, or the floating one.
  virtual TCustomqxBarControlClass GetBarControlClass();
  // The change of a caption button goes to the window.
  virtual void CaptionButtonsChanged(TObject* ASender, TCollectionItem* AItem);
  // Tells the listeners.
  void Changed();
  void DoMerge(TqxBar* ABar, bool ARememberVisible);
  void DoUnmerge(TqxBar* ABar, bool ARestoreVisible);
  // Puts the window where the position values say.
  void UpdateControlPosition();
  void DoReset();

private:
  bool ManagerLoading() const;
  bool AncestorLoading() const;
  bool HideForDockingChange();
  bool ManagerDestroying() const;
  // A handler freed the manager while the bar was being freed outright.
  bool ManagerGone() const;
  // The bar follows its dock in the dock's rows: it leaves a row of another dock, and a shown
  // docked bar joins the row it wants.
  void UpdateDockRow();
  // Leaves the row, which goes when left empty; the bar keeps wanting its index.
  void LeaveDockRow();
  // Takes row ARow of ADock, adding rows as the Row writer does.
  void JoinRow(TqxDockControl* ADock, int ARow);
  // The user dock without the docking writers' side effects.
  void SetDockControlField(TqxDockControl* AValue);
  // The window takes the bar's frame and look again; docked, its row is laid out again.
  void RefreshAppearance();
  // The window draws its content again.
  void RepaintControl();
  // A floating window takes the caption text and draws its caption again.
  void UpdateControlCaption();
  void SetPosition(int& AField, int AValue);
  // The manager's font, not taken as the bar's own.
  void CopyManagerFont();
  void FontChanged(TObject* ASender);
  void BackgroundChanged(TObject* ASender);
  void GlyphChanged(TObject* ASender);

  bool FAllowClose = true;
  bool FAllowCustomizing = true;
  bool FAllowQuickCustomizing = true;
  bool FAllowReset = true;
  BYTE FAlphaBlendValue = 255;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  TqxBarBorderStyle FBorderStyle = bbsSingle;
  String FCaption;
  std::unique_ptr<TqxBarCaptionButtons> FCaptionButtons;
  bool FChanged = false;
  TColor FColor = clDefault;
  bool FChangingDockingStyle = false;
  TqxDockControl* FDockControl = nullptr;
  TqxDockControl* FDockedDockControl = nullptr;
  TqxBarDockingStyle FDockedDockingStyle = dsTop;
  int FDockedLeft = 0;
  int FDockedTop = 0;
  TqxBarDockingStyle FDockingStyle = dsNone;
  bool FEverDocked = false;
  TqxDockRow* FDockRow = nullptr;
  std::unique_ptr<TFont> FEditFont;
  int FFloatLeft = 0;
  int FFloatTop = 0;
  int FFloatClientWidth = 0;
  int FFloatClientHeight = 0;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBitmap> FGlyph;
  bool FHidden = false;
  bool FInternalFontChange = false;
  bool FInternallyHidden = false;
  bool FIsMainMenu = false;
  bool FIsPredefined = false;
  std::unique_ptr<TqxBarItemLinks> FItemLinks;
  String FKeyTip;
  std::vector<IqxBarListener*> FListeners;
  std::vector<TCustomqxBarSubItem*> FFreeNotificationItems;
  TqxDockControl* FLoadedDockControl = nullptr;
  TqxBarDockingStyle FLoadedDockingStyle = dsNone;
  bool FLoadedVisible = false;
  bool FLockUpdate = false;
  std::unique_ptr<TqxBarMergeData> FMergeData;
  bool FNeedUpdateControlPosition = false;
  TqxBarDockingStyles FNotDocking;
  bool FMultiLine = false;
  bool FOneOnRow = false;
  String FOldName;
  bool FRotateWhenVertical = true;
  int FRow = 0;
  bool FShouldNotBeDestroyedIfEmptyAfterUnmerge = false;
  bool FShowMark = true;
  bool FSizeGrip = true;
  bool FUseOwnFont = false;
  bool FUseRestSpace = false;
  bool FVisible = false;
  bool FWholeRow = false;
  bool FDeletionAnnounced = false;
  // The manager a bar freed outright has left, while it lives.
  TkxObjectLink* FGoingManager = nullptr;
  TNotifyEvent FOnDestroy;
};
