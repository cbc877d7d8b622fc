#pragma once
// The bar manager: the non-visual component that owns a form's toolbars, menus, pop-up menus,
// items, categories and the painter that draws them, and through which several managers of one
// program share the keyboard, the mouse and the hints. It works with no bars at all: the page
// control's tab menu puts one on a hidden form.

#include <memory>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarComponentList.h"
#include "bars/qxBarControlTypes.h"
#include "bars/qxBarLayoutStore.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarSelectableItem.h"
#include "bars/qxBarTypes.h"
#include "controls/kxControlsSystemInfo.h"
#include "controls/kxLookAndFeels.h"
#include "controls/qxCustomHint.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxClassesLists.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Component.h"
#include "platform/framework/Filer.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/IniFiles.h"
#include "platform/framework/Lists.h"

class TCustomImageList;
class TqxThemeChangedNotificator;
class TStream;
class TqxBar;
class TqxBarBackgrounds;
class TqxBarDragInfo;
class TqxBarImageOptions;
class TqxBarGroup;
class TqxBarItem;
class TqxBarButton;
class TqxBarSubItem;
class TqxBarItemLink;
class TqxBarItemLinks;
class TqxBarManager;
class TqxBarManagerCategories;
class TqxBarCustomCustomizationForm;
class TqxBarPopupMenu;
class TqxBarPopupMenuLinks;
class TqxBars;
class TqxDockControl;
class TqxBarItemControl;
class TCustomqxBarControl;
struct HELPINFO;
struct WINDOWPOS;
using TqxBarItemClass = TClassOf<TqxBarItem>;

// What the MDI-state handlers receive: 0 a child was activated, 1 deactivated, 2 the active
// child's maximized state changed.
struct TqxBarMDIStateChangeEventData {
  int Change = 0;
  HWND Wnd = nullptr;
};

// A component that merges managers itself (AOperation 0 merge, 1 unmerge): setting AHandled
// keeps the manager from merging on its own.
class IqxBarMergeOperationHandler {
  KX_INTERFACE(IqxBarMergeOperationHandler, "{B4BE3622-AF82-44E0-A1CB-F44DAC69E374}")
  virtual void DoMergeOperation(TqxBarManager* AChildManager, int AOperation, bool& AHandled) = 0;

protected:
  virtual ~IqxBarMergeOperationHandler() = default;
};

KX_ENUM(TqxBarManagerStyle, bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel);
KX_ENUM(TqxBarMenuAnimations, maNone, maRandom, maUnfold, maSlide, maFade);
KX_ENUM(TqxBarInternalState, bisAfterLoading, bisBarsLoading, bisCreating, bisHandleCreating,
        bisModalActivating, bisFormActivating, bisToolbarsVisibleChanging, bisWasActive, bisStateSaving,
        bisStyleChanging);
using TqxBarInternalStates = TSet<TqxBarInternalState>;

using TqxBarEvent = TMethodEvent<TqxBarManager* /*Sender*/, TqxBar* /*ABar*/>;
using TqxBarVisibleChangeEvent = TqxBarEvent;
using TqxBarItemLinkEvent = TMethodEvent<TqxBarManager* /*Sender*/, TqxBarItemLink* /*AItemLink*/>;
using TqxBarMergeItemLinkEvent =
    TMethodEvent<TqxBarManager* /*Sender*/, TqxBarItemLinks* /*ADstItemLinks*/,
                 TqxBarItemLinks* /*ASrcItemLinks*/, TqxBarItemLink* /*ASrcItemLink*/,
                 TqxBarItemMergeKind& /*AMergeKind*/, int& /*AMergeIndex*/>;
using TqxBarCanDockingEvent = TMethodEvent<TqxBar* /*Sender*/, TqxBarDockingStyle /*Style*/,
                                           TqxDockControl* /*DockControl*/, bool& /*CanDocking*/>;
using TqxBarMergeEvent =
    TMethodEvent<TqxBarManager* /*Sender*/, TqxBarManager* /*ChildBarManager*/, bool /*AddItems*/>;
using TqxBarResetEvent = TMethodEvent<TqxBarManager* /*Sender*/, TqxBar* /*ABar*/, bool& /*AHandled*/,
                                      bool& /*AShowConfirmation*/>;
using TqxBarShowPopupEvent = TMethodEvent<TqxBarManager* /*Sender*/, TqxBarItemLinks* /*PopupItemLinks*/>;
using TqxBarClickItemEvent = TMethodEvent<TqxBarManager* /*Sender*/, TqxBarItem* /*ClickedItem*/>;

// The painter class made for a look-and-feel with a skin; a skin unit may put a skin-aware
// painter here.
extern TqxBarPainterClass qxBarSkinPainterClass;

class TqxBarManager : public TComponent,
                      public IqxManager,
                      public IqxScreenTipProvider,
                      public IqxSystemInfoListener,
                      public IqxBarListener {
  KX_CLASS(TqxBarManager, TComponent)
  // A nil owner stands for the application's main form. The owner must be windowed and may hold
  // no other manager.
  explicit TqxBarManager(TComponent* AOwner);
  ~TqxBarManager() override;
  void BeforeDestruction() override;

  // IqxManager
  TCustomForm* GetMainForm() override;
  // The manager of the nearest windowed parent of the owner whose window exists, or null.
  TqxBarManager* GetParentBarManager();
  // IqxScreenTipProvider: the answers of the hint object when it is a provider itself, else none.
  TBasicAction* GetAction() override;
  TqxScreenTip* GetScreenTip() override;
  String GetShortCut() override;
  // The object whose hint shows now (an item control), or null.
  TObject* GetHintObject() const { return FHintObject; }
  void SetHintObject(TObject* AValue) { FHintObject = AValue; }
  // The shortcut text of the hint that shows now (" (Ctrl+O)"), empty when it shows none.
  const String& GetHintShortCut() const { return FHintShortCut; }
  void SetHintShortCut(const String& AValue) { FHintShortCut = AValue; }
  // IqxSystemInfoListener
  void SystemInfoChanged(int AParameter) override;
  // IqxBarListener: a bar was shown or hidden (or joined the manager).
  void BarChanged(TqxBar* ABar) override;

  // A stored definition streams the bars, then the items that are not the manager's own, then
  // the groups, all owned by the form.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  TComponent* GetChildOwner() override { return GetOwner(); }
  void SetChildOrder(TComponent* AChild, int AOrder) override;
  void ReadState(TReader* AReader) override;
  // Applies what was parked while loading; at design time offers to delete links to no item.
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // At design time the items of the form named after the manager follow its new name.
  void SetName(const String& ANewName) override;
  // Gives an edit control of the bars the look-and-feel that matches the bars' painter.
  void AssignEditLookAndFeel(TkxLookAndFeel* ALookAndFeel);
  // The docks of the manager: the four built-in ones (left, top, right, bottom) first, then the
  // ones the developer placed.
  int GetDockControlCount() const { return static_cast<int>(FDockControls.size()); }
  TqxDockControl* GetDockControl(int AIndex) const;
  // The built-in dock along an edge; null for dsNone.
  TqxDockControl* GetBuiltInDockControl(TqxBarDockingStyle AStyle) const;
  // Called by the docks themselves.
  void AddDockControl(TqxDockControl* ADockControl);
  void RemoveDockControl(TqxDockControl* ADockControl);
  // A toolbar may be reset to its stored definition: the manager was read from one.
  bool CanResetBars() const { return FReadStateCount > 0 && FAllowReset; }
  TqxBarInternalStates GetInternalState() const { return FInternalState; }
  bool GetBarsLoading() const { return FInternalState.Contains(bisBarsLoading); }

  // --- bars ------------------------------------------------------------------------------------
  TqxBars* GetBars() const { return FBars.get(); }
  // The bar marked as the main menu; null when none is.
  TqxBar* GetMainMenuBar() const { return FMainMenuBar; }
  // The window of the main menu bar; null without one.
  TCustomqxBarControl* GetMainMenuControl() const;
  // The first form met walking up from the owner's window (as the main form).
  TCustomForm* GetParentForm() { return GetMainForm(); }
  // The menus open from the active bar window close, as after a click elsewhere.
  static void HideAll();
  // Called by the bars as they are marked and unmarked.
  void SetMainMenuBar(TqxBar* AValue) { FMainMenuBar = AValue; }
  // A new toolbar called "Custom " and a number, docked at the top in a new row (a main menu in
  // the first row), floating beside the owner. With ANeedEditCaption the user names it first;
  // null when the user cancels.
  TqxBar* AddToolBar(bool AIsMainMenu = false, bool ANeedEditCaption = false);
  // Frees ABar, with AConfirmation only when the user agrees.
  void DeleteToolBar(TqxBar* ABar, bool AConfirmation);
  // Bars by caption, by component name and by old component name, compared with case.
  TqxBar* BarByCaption(const String& ACaption) const;
  TqxBar* BarByComponentName(const String& AName) const;
  TqxBar* BarByOldName(const String& AName) const;
  // ABaseName and the first number from 1 that no bar has as caption, or as component name.
  String GetUniqueToolbarCaption(const String& ABaseName) const;
  String GetUniqueToolbarName(const String& ABaseName) const;

  // Bars whose windows went with their dock's window (the framework recreates windows) wait in
  // a list until the dock has a window again. The list exists from the first dock window that
  // goes until the bars are back.
  void BeginBarRestoring();
  bool IsBarRestoring() const { return FBarRestoringList != nullptr; }
  // Puts ABar into the list once, while the list exists.
  void RememberBarForRestore(TqxBar* ABar);
  void ForgetBarForRestore(TqxBar* ABar);
  bool IsBarWaitingForRestore(const TqxBar* ABar) const;
  // Shows the waiting bars docked on ADockControl; with null, every waiting bar whose dock is
  // absent or has a window again. The list stays, even empty.
  void RestoreBars(TqxDockControl* ADockControl);
  // The owner's window is made: the docks get theirs, the waiting bars show, and an emptied
  // list goes.
  void RestoreBarsOnOwnerCreate();
  // A message of the owner's window, before the window handles it: the owner's window made
  // brings the waiting bars back; while the owner is destroyed, its window going saves the
  // user's layout.
  void HandleOwnerMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  // --- the owner form and MDI (qxBarManagerForm.cpp) -------------------------------------------
  // The active MDI child of the application's main form; nil without main form or client window.
  static HWND ActiveMDIChild();
  // The system command of AButton goes to the active MDI child.
  void DoMDIButtonCommand(TqxBarMDIButton AButton);
  // The main form's manager follows its MDI children: the maximized child's system menu leads
  // the main menu, and the child's manager merges its main menu.
  void CheckMDIChildState();
  bool GetIsMDIMaximized() const { return FIsMDIMaximized; }
  // Whether the manager's form counts as active: floating bars show only then (when they hide
  // with an inactive form) and draw an active caption.
  bool GetMainFormActive() const { return FMainFormActive; }
  // Whether visual styles were available when the painter was last made.
  bool GetThemeAvailable() const { return FThemeAvailable; }
  void SetMainFormActive(bool AActive, bool AForce = false, HWND AWnd = nullptr);
  // Called with a TqxBarMDIStateChangeEventData after an MDI child changed.
  TkxEventHandlerCollection* GetMDIStateChangedHandlers() const { return FMDIStateChangedHandlers.get(); }
  // Items the manager made for itself (the MDI child's system menu); they go with their links.
  int GetInternalItemCount() const { return FInternalItems->GetCount(); }
  void AddInternalItem(TqxBarItem* AItem);
  void FreeInternalItems();
  // F1 over AItemControl: the item's help context, else its bar's.
  void ShowItemHelp(TqxBarItemControl* AItemControl, TCustomqxBarControl* ABarControl);
  // Floating bars that lie off every monitor's work area come back onto the nearest one.
  void FitFloatingBarsToWorkArea();

  // --- merging (qxBarManagerMerge.cpp) ---------------------------------------------------------
  // Every visible bar of ABarManager joins the bar of the same caption; with ACanCreateNewBar a
  // bar without one gets a new bar of its own in a new bottom row of the top dock.
  void Merge(TqxBarManager* ABarManager, bool ACanCreateNewBar);
  void Unmerge(TqxBarManager* ABarManager);
  // AOperation 0 merges the main menu of AChildManager into this manager's, 1 unmerges it.
  void MergeMainMenus(TqxBarManager* AChildManager, int AOperation);
  // Components that merge managers themselves.
  void AddMergeOperationHandler(IqxBarMergeOperationHandler* AHandler);
  void RemoveMergeOperationHandler(IqxBarMergeOperationHandler* AHandler);
  // Whether a handler took the operation (0 merge, 1 unmerge).
  bool AskMergeHandlers(TqxBarManager* AChildManager, int AOperation);
  // Around customizing: the merges are undone and done again afterwards.
  void UnmergeAll();
  void RestoreMerges();
  // The bar's reset to its stored definition, after the user agrees.
  void ResetToolBar(TqxBar* ABar);
  // The user gives ABar another caption through the name dialog.
  void RenameToolBar(TqxBar* ABar);

  // Reported by the bars, their links, the customizing form and the merging of managers; each
  // fires its event when one is assigned.
  virtual void NotifyClickItem(TqxBarItem* AItem);
  // Whether ABar may dock in AStyle (on ADockControl, or on a built-in dock when nil); the
  // OnDocking event has the last word.
  virtual bool NotifyDocking(TqxBar* ABar, TqxBarDockingStyle AStyle, TqxDockControl* ADockControl);
  // Whether the application reset the bar itself.
  virtual bool NotifyBarReset(TqxBar* ABar, bool& AShowConfirmation);
  virtual void NotifyBarAfterReset(TqxBar* ABar);
  virtual void NotifyBarBeforeReset(TqxBar* ABar);
  virtual void NotifyBarClose(TqxBar* ABar);
  virtual void NotifyBarDockingStyleChange(TqxBar* ABar);
  virtual void NotifyCloseButtonClick();
  virtual void NotifyHelpButtonClick();
  virtual void NotifyShowCustomizingPopup(TqxBarItemLinks* APopupItemLinks);
  virtual void NotifyShowToolbarsPopup(TqxBarItemLinks* APopupItemLinks);
  void NotifyBarAdd(TqxBar* ABar);
  void NotifyBarDelete(TqxBar* ABar);
  void NotifyBarVisibleChange(TqxBar* ABar);
  void NotifyItemLinkAdd(TqxBarItemLink* AItemLink);
  void NotifyItemLinkChange(TqxBarItemLink* AItemLink);
  void NotifyItemLinkDelete(TqxBarItemLink* AItemLink);
  void NotifyMergeItemLink(TqxBarItemLinks* ADstItemLinks, TqxBarItemLinks* ASrcItemLinks,
                           TqxBarItemLink* ASrcItemLink, TqxBarItemMergeKind& AMergeKind, int& AMergeIndex);
  void NotifyMerge(TqxBarManager* AChildBarManager, bool AAddItems, bool AMenu);
  void NotifyShowCustomizingForm(bool AShow);
  const TqxBarEvent& GetOnBarAdd() const { return FOnBarAdd; }
  void SetOnBarAdd(const TqxBarEvent& AValue) { FOnBarAdd = AValue; }
  const TqxBarEvent& GetOnBarAfterReset() const { return FOnBarAfterReset; }
  void SetOnBarAfterReset(const TqxBarEvent& AValue) { FOnBarAfterReset = AValue; }
  const TqxBarEvent& GetOnBarBeforeReset() const { return FOnBarBeforeReset; }
  void SetOnBarBeforeReset(const TqxBarEvent& AValue) { FOnBarBeforeReset = AValue; }
  const TqxBarEvent& GetOnBarClose() const { return FOnBarClose; }
  void SetOnBarClose(const TqxBarEvent& AValue) { FOnBarClose = AValue; }
  const TqxBarEvent& GetOnBarDelete() const { return FOnBarDelete; }
  void SetOnBarDelete(const TqxBarEvent& AValue) { FOnBarDelete = AValue; }
  const TqxBarEvent& GetOnBarDockingStyleChange() const { return FOnBarDockingStyleChange; }
  void SetOnBarDockingStyleChange(const TqxBarEvent& AValue) { FOnBarDockingStyleChange = AValue; }
  const TqxBarVisibleChangeEvent& GetOnBarVisibleChange() const { return FOnBarVisibleChange; }
  void SetOnBarVisibleChange(const TqxBarVisibleChangeEvent& AValue) { FOnBarVisibleChange = AValue; }
  const TqxBarItemLinkEvent& GetOnItemLinkAdd() const { return FOnItemLinkAdd; }
  void SetOnItemLinkAdd(const TqxBarItemLinkEvent& AValue) { FOnItemLinkAdd = AValue; }
  const TqxBarItemLinkEvent& GetOnItemLinkChange() const { return FOnItemLinkChange; }
  void SetOnItemLinkChange(const TqxBarItemLinkEvent& AValue) { FOnItemLinkChange = AValue; }
  const TqxBarItemLinkEvent& GetOnItemLinkDelete() const { return FOnItemLinkDelete; }
  void SetOnItemLinkDelete(const TqxBarItemLinkEvent& AValue) { FOnItemLinkDelete = AValue; }
  const TqxBarMergeItemLinkEvent& GetOnMergeItemLink() const { return FOnMergeItemLink; }
  void SetOnMergeItemLink(const TqxBarMergeItemLinkEvent& AValue) { FOnMergeItemLink = AValue; }
  const TNotifyEvent& GetOnCloseButtonClick() const { return FOnCloseButtonClick; }
  void SetOnCloseButtonClick(const TNotifyEvent& AValue) { FOnCloseButtonClick = AValue; }
  const TNotifyEvent& GetOnHelpButtonClick() const { return FOnHelpButtonClick; }
  void SetOnHelpButtonClick(const TNotifyEvent& AValue) { FOnHelpButtonClick = AValue; }
  const TNotifyEvent& GetOnHideCustomizingForm() const { return FOnHideCustomizingForm; }
  void SetOnHideCustomizingForm(const TNotifyEvent& AValue) { FOnHideCustomizingForm = AValue; }
  const TNotifyEvent& GetOnShowCustomizingForm() const { return FOnShowCustomizingForm; }
  void SetOnShowCustomizingForm(const TNotifyEvent& AValue) { FOnShowCustomizingForm = AValue; }
  const TqxBarCanDockingEvent& GetOnDocking() const { return FOnDocking; }
  void SetOnDocking(const TqxBarCanDockingEvent& AValue) { FOnDocking = AValue; }
  const TqxBarMergeEvent& GetOnMenuMerge() const { return FOnMenuMerge; }
  void SetOnMenuMerge(const TqxBarMergeEvent& AValue) { FOnMenuMerge = AValue; }
  const TqxBarMergeEvent& GetOnMerge() const { return FOnMerge; }
  void SetOnMerge(const TqxBarMergeEvent& AValue) { FOnMerge = AValue; }
  const TqxBarResetEvent& GetOnBarReset() const { return FOnBarReset; }
  void SetOnBarReset(const TqxBarResetEvent& AValue) { FOnBarReset = AValue; }
  const TqxBarShowPopupEvent& GetOnShowCustomizingPopup() const { return FOnShowCustomizingPopup; }
  void SetOnShowCustomizingPopup(const TqxBarShowPopupEvent& AValue) { FOnShowCustomizingPopup = AValue; }
  const TqxBarShowPopupEvent& GetOnShowToolbarsPopup() const { return FOnShowToolbarsPopup; }
  void SetOnShowToolbarsPopup(const TqxBarShowPopupEvent& AValue) { FOnShowToolbarsPopup = AValue; }
  const TqxBarClickItemEvent& GetOnClickItem() const { return FOnClickItem; }
  void SetOnClickItem(const TqxBarClickItemEvent& AValue) { FOnClickItem = AValue; }

  // The brushes the painters fill flat toolbars with: border, face, pressed, pressed and
  // selected, selected.
  HBRUSH GetFlatToolbarsBorderBrush() const { return FFlatToolbarsBorderBrush; }
  HBRUSH GetFlatToolbarsBrush() const { return FFlatToolbarsBrush; }
  HBRUSH GetFlatToolbarsDownedBrush() const { return FFlatToolbarsDownedBrush; }
  HBRUSH GetFlatToolbarsDownedSelBrush() const { return FFlatToolbarsDownedSelBrush; }
  HBRUSH GetFlatToolbarsSelBrush() const { return FFlatToolbarsSelBrush; }
  // The themed toolbar colour (the button face without visual styles).
  HBRUSH GetThemeToolbarsBrush() const { return FThemeToolbarsBrush; }
  // Hints through the process-wide hint window (qxBarHints.cpp).
  void ActivateHint(bool AShow, const String& ACustomHint, TObject* AHintObject);
  void HideHint() { ActivateHint(false, String(), nullptr); }
  // The pause before a hint shows: the application's hint window's for its own hints, else the
  // bars' hint window's.
  UINT GetHintShowPause();
  // Runs the item whose shortcut AShortCut is: first through the menus attached to the focused
  // control, then through the bars and menus of this manager and of the managers of the windows
  // around its owner, then through the other managers of the same form (qxBarManagerShortCuts.cpp).
  bool HandleShortCut(TShortCut AShortCut);
  // The link whose caption accelerator is AKey with AShift (Alt left out): on the main menu while
  // its window exists, else on the shown toolbars; this manager first, then the managers of the
  // windows around its owner, then the other managers of the same form.
  TqxBarItemLink* FindAcceleratorLink(WORD AKey, TShiftState AShift);
  // The hint window is of the class this manager's hints need: the application's for the
  // custom hint, else the bar hint window.
  void EnsureHintWindow();

  // The manager's own destruction has begun (not only its owner's).
  bool IsDestroying() const { return FDestroying; }
  // Something the designer stores changed: at design time the form's designer is told, unless
  // the manager or its form is loading or a lock is open (then it is told when the last lock ends).
  void NotifyDesignerModified();
  // ALock opens a lock (the first forgets an earlier wish); the last unlock tells the designer
  // when ANotify and a notice came while locked.
  void LockDesignerModified(bool ALock, bool ANotify = true);
  // Some change was reported since the manager was made.
  bool GetModified() const { return FModified; }
  bool GetDesigning() const { return GetComponentState().Contains(csDesigning); }
  bool GetIsCustomizing() const { return FIsCustomizing || GetDesigning(); }
  // The user customizes the bars through the customization dialog (designing aside).
  bool GetRunTimeCustomizing() const { return FIsCustomizing; }
  // Enters (AShow) or leaves run-time customizing: the bars rebuild their controls for the mode,
  // and the customization dialog opens or closes. Nothing while a dialog is open elsewhere.
  void Customizing(bool AShow);
  // The window that had the focus before a window item of the bars took it; it gets it back.
  HWND GetPrevFocusedControl() const { return FPrevFocusedControl; }
  void SetPrevFocusedControl(HWND AValue) { FPrevFocusedControl = AValue; }
  // Raised while the focus moves between window items: they leave the remembered window alone.
  int GetChangingFocusedItemControlLockCount() const { return FChangingFocusedItemControlLockCount; }
  void BeginChangingFocusedItemControl() { ++FChangingFocusedItemControlLockCount; }
  void EndChangingFocusedItemControl() { --FChangingFocusedItemControlLockCount; }

  // The selection service of a design environment (none at run time). Without one, the wrappers
  // do nothing and answer neutrally: components may be deleted, nothing is selected.
  IqxBarDesigner* GetDesignHelper() const { return FqxBarDesignHelper; }
  void SetDesignHelper(IqxBarDesigner* AValue) { FqxBarDesignHelper = AValue; }
  bool CanDeleteComponent(TComponent* AComponent);
  void GetSelection(TList* AList);
  TqxBarSelectionStatus GetSelectionStatus(TPersistent* AComponent);
  bool IsComponentSelected(TPersistent* AComponent);
  bool IsSelected(TPersistent* AComponent) { return GetSelectionStatus(AComponent) == ssActiveSelected; }
  void SelectComponent(TPersistent* AComponent, TqxBarSelectionOperation ASelectionOperation);
  void SetSelection(TList* AList);
  void ShowDefaultEventHandler(TqxBarItem* AItem);
  String UniqueName(const String& ABaseName);
  // Another manager of the process is customizing: this one's bars are covered with a hatch.
  bool IsOtherManagerCustomizing() const;
  // Customizing drags (qxBarDragAndDrop.cpp): AItem is dragged through AItemLink, or as a new link
  // when that is nil, until the button is released, Esc is pressed or the capture is lost.
  TqxBarDragInfo* GetDragInfo() const { return FDragInfo; }
  void PerformItemDrag(TqxBarItem* AItem, TqxBarItemLink* AItemLink);
  // A drag of this manager runs (from its start to its end, whatever is under the cursor).
  bool GetIsDragging() const;

  // Update blocks: the docks stop redrawing while the first block is open; once the last one
  // closes they draw again and the bars changed meanwhile (with ACheckBarsChanges) rebuild their
  // controls. Changes made before the first block are forgotten.
  void BeginUpdate() { ApplyUpdateState(true, true); }
  void EndUpdate(bool ACheckBarsChanges = true) { ApplyUpdateState(false, ACheckBarsChanges); }
  bool IsUpdateLocked() const { return FLockUpdateCount > 0; }
  // True opens an update block, False closes one without looking at the bars' changes.
  void SetLockUpdate(bool AValue) {
    if (AValue)
      BeginUpdate();
    else
      EndUpdate(false);
  }
  // Closes a block and only lets the docks draw again (the MDI child's maximizing).
  void EndUpdateRedrawOnly();
  // Opens a block as BeginUpdate does, but the docks go on drawing meanwhile.
  void BeginUpdateKeepingRedraw();
  // Every dock and every bar window lays out and repaints.
  void RepaintDocksAndBars();

  // --- the state the bar windows share -------------------------------------------------------
  // The item control selected for customizing; setting another one tells the toolbar of the old
  // one that nothing is selected there any more.
  TqxBarItemControl* GetSelectedItem() const { return FSelectedItem; }
  void SetSelectedItem(TqxBarItemControl* AValue);
  // Outside customizing the bar windows keep their selection here without the customizing
  // consequences.
  void SetInternalSelectedItem(TqxBarItemControl* AValue) { AssignSelectedItem(AValue); }
  // A bar window or item control going away: the manager stops pointing at it.
  void ForgetBarControl(TCustomqxBarControl* ABarControl);
  void ForgetItemControl(TqxBarItemControl* AItemControl);
  // The toolbar that has the keyboard; null when none.
  TCustomqxBarControl* GetFocusedBarControl() const { return FFocusedBarControl; }
  void SetFocusedBarControl(TCustomqxBarControl* AValue) { FFocusedBarControl = AValue; }
  // A menu changed while an update block was open: it repaints when the block closes.
  TCustomqxBarControl* GetChangedSubMenuControl() const { return FChangedSubMenuControl; }
  void SetChangedSubMenuControl(TCustomqxBarControl* AValue) { FChangedSubMenuControl = AValue; }
  // The bar window under the cursor (ABarControl only, when given) forgets where the mouse was
  // and gets a mouse move at the cursor posted, so that its hot item follows a changed layout.
  void ResendMouseMove(TCustomqxBarControl* ABarControl = nullptr);
  // One bar window at a time is told when the mouse leaves it: a new one makes the previous one
  // leave first.
  void BeginBarMouseTracking(TCustomqxBarControl* ABarControl);
  void EndBarMouseTracking(TCustomqxBarControl* ABarControl);
  bool IsMouseTrackingBarControl(TCustomqxBarControl* ABarControl) const {
    return ABarControl != nullptr && FMouseTrackingBarControl == ABarControl;
  }
  // While the customization dialog is modal, the windows of the floating bars are disabled, and
  // afterwards exactly those are enabled again.
  void DisableFloatingBars();
  void EnableFloatingBars();
  // Walking up from the owner: the first MDI child form not being designed, else the top-level
  // form.
  TCustomForm* GetMasterForm();
  // The window that owns the customizing pop-ups: the open customization form while
  // customizing, else the application's window when visible, else the owner's window.
  HWND PopupOwnerWindow();
  // False only for a frame inlined into a form that is being designed.
  bool IsOwnerEditable();
  // The link last selected at design time when it belongs to this manager, else nil.
  TqxBarItemLink* GetSelectedItemLink();

  // Items, in the manager's order.
  int GetItemCount() const { return static_cast<int>(FItems.size()); }
  TqxBarItem* GetItem(int AIndex) const;
  int IndexOfItem(TqxBarItem* AItem) const;
  // A new item of AClass owned by the manager, in the category named by the untranslated
  // "Default" (category 0 when none has that name).
  TqxBarItem* AddItem(TqxBarItemClass AClass);
  TqxBarButton* AddButton();
  TqxBarSubItem* AddSubItem();
  // The item of that name, compared without case; null when none.
  TqxBarItem* GetItemByName(const String& AName) const;
  // The class name without its first letter followed by the first number no item's name has
  // (compared without case).
  String GetUniqueItemName(TqxBarItemClass AItemClass) const;
  void ExchangeItems(int AIndex1, int AIndex2);
  void MoveItem(int ACurIndex, int ANewIndex);
  // Called by the items themselves.
  void AddToItemList(TqxBarItem* AItem);
  void RemoveFromItemList(TqxBarItem* AItem);
  // The item list's changes: an item added (while it is being made) or removed (while it is
  // being freed), or ccnChanged without an item for a new order or the end of an update.
  const TkxComponentListChangeEvent& GetOnItemListChanged() const { return FOnItemListChanged; }
  void SetOnItemListChanged(const TkxComponentListChangeEvent& AValue) { FOnItemListChanged = AValue; }
  // Changes inside an update are reported once, as ccnChanged, when the last update ends.
  void BeginItemListUpdate() { ++FItemListUpdateCount; }
  void EndItemListUpdate();
  // Ends an update without reporting what changed inside it.
  void CancelItemListUpdate();

  // Groups, in the manager's order; the groups belong to the owner's components.
  int GetGroupCount() const { return FGroups->GetCount(); }
  TqxBarGroup* GetGroup(int AIndex) const;
  TqxBarComponentList* GetGroups() const { return FGroups.get(); }
  // A new group owned by the manager's owner.
  TqxBarGroup* CreateGroup();
  // The manager's pop-up menus; those left when the manager goes are freed with it.
  TqxBarComponentList* GetPopupMenus() const { return FPopupMenus.get(); }

  // Categories.
  TqxBarItemVisible GetCategoryItemsVisible(int AIndex) const;
  // Items whose Visible was the category's keep following it; items set otherwise keep theirs.
  void SetCategoryItemsVisible(int AIndex, TqxBarItemVisible AValue);
  bool GetCategoryVisible(int AIndex) const;
  void SetCategoryVisible(int AIndex, bool AValue);
  // The category that is the AVisibleIndex-th visible one; -1 when none.
  int VisibleCategoryToIndex(int AVisibleIndex) const;
  int GetAllItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const;
  // Outside design time only the items that are actually visible and do not leave themselves out.
  int GetItemsByCategory(int ACategory, std::vector<TqxBarItem*>& AList) const;
  int GetCountByCategory(int ACategory) const;
  TqxBarItem* GetItemByCategory(int ACategory, int AIndex) const;
  TqxBarPainter* GetPainter() const { return FDefaultPainter.get(); }
  TqxBarPainterClass GetPainterClass() const;
  // The style the bars look like (not the painter's class): bmsXP stays bmsXP without visual
  // styles, and a look-and-feel gives the style of its kind even under a skin.
  TqxBarManagerStyle GetPaintStyle() const;
  bool CanShowRecentItems() const { return GetPaintStyle() != bmsStandard; }
  virtual TqxBarPainterClass ChoosePainterClass();

  bool GetAllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
  // While the bars of the old stored format are read.
  bool GetReadingOldBars() const { return FReadingOldBars; }
  void SetAllowCallFromAnotherForm(bool AValue) { FAllowCallFromAnotherForm = AValue; }
  bool GetAllowReset() const { return FAllowReset; }
  void SetAllowReset(bool AValue) { FAllowReset = AValue; }
  bool GetAlwaysMerge() const { return FAlwaysMerge; }
  void SetAlwaysMerge(bool AValue) { FAlwaysMerge = AValue; }
  bool GetAlwaysSaveText() const { return FAlwaysSaveText; }
  void SetAlwaysSaveText(bool AValue) { FAlwaysSaveText = AValue; }
  bool GetAutoAlignBars() const { return FAutoAlignBars; }
  // The docks lay out again.
  void SetAutoAlignBars(bool AValue);
  bool GetAutoDockColor() const { return FAutoDockColor; }
  // The docks take the owner's colour again, or DockColor.
  void SetAutoDockColor(bool AValue);
  bool GetAutoHideEmptyBars() const { return FAutoHideEmptyBars; }
  // Off, no bar counts as hidden for showing nothing any more.
  void SetAutoHideEmptyBars(bool AValue);
  int GetButtonArrowWidth() const { return FButtonArrowWidth; }
  void SetButtonArrowWidth(int AValue);
  bool GetCanCustomize() const { return FCanCustomize; }
  void SetCanCustomize(bool AValue) { FCanCustomize = AValue; }
  TqxBarManagerCategories* GetCategories() const { return FCategories.get(); }
  void SetCategories(TStrings* AValue);
  TqxBarBackgrounds* GetBackgrounds() const { return FBackgrounds.get(); }
  void SetBackgrounds(TqxBarBackgrounds* AValue);
  TBitmap* GetHelpButtonGlyph() const { return FHelpButtonGlyph.get(); }
  void SetHelpButtonGlyph(TBitmap* AValue);
  TqxBarImageOptions* GetImageOptions() const { return FImageOptions.get(); }
  // The side of the square glyphs of the manager's small images.
  int GetImageGlyphSize() const;
  void SetImageOptions(TqxBarImageOptions* AValue);
  TqxBarPopupMenuLinks* GetPopupMenuLinks() const { return FPopupMenuLinks.get(); }
  void SetPopupMenuLinks(TqxBarPopupMenuLinks* AValue);
  // Views of the image options.
  TCustomImageList* GetDisabledImages() const;
  void SetDisabledImages(TCustomImageList* AValue);
  TCustomImageList* GetDisabledLargeImages() const;
  void SetDisabledLargeImages(TCustomImageList* AValue);
  TCustomImageList* GetHotImages() const;
  void SetHotImages(TCustomImageList* AValue);
  TCustomImageList* GetImages() const;
  void SetImages(TCustomImageList* AValue);
  TCustomImageList* GetLargeImages() const;
  void SetLargeImages(TCustomImageList* AValue);
  TColor GetImageListBkColor() const;
  void SetImageListBkColor(TColor AValue);
  bool GetLargeIcons() const;
  void SetLargeIcons(bool AValue);
  bool GetMakeDisabledImagesFaded() const;
  void SetMakeDisabledImagesFaded(bool AValue);
  bool GetStretchGlyphs() const;
  void SetStretchGlyphs(bool AValue);
  bool GetUseLargeImagesForLargeIcons() const;
  void SetUseLargeImagesForLargeIcons(bool AValue);
  // While AutoDockColor is on, the owner's colour.
  TColor GetDockColor() const;
  void SetDockColor(TColor AValue);
  bool GetFlatCloseButton() const { return FFlatCloseButton; }
  // The main menu window loses its selected item and repaints (also for ShowCloseButton).
  void SetFlatCloseButton(bool AValue);
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* AValue) { FFont->Assign(AValue); }
  TFont* GetEditFont() const { return FEditFont.get(); }
  TFont* GetBarCaptionFont() const { return FBarCaptionFont.get(); }
  int GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(int AValue) { FHelpContext = AValue; }
  bool GetHideFloatingBarsWhenInactive() const { return FHideFloatingBarsWhenInactive; }
  // The floating bars follow the new value at once.
  void SetHideFloatingBarsWhenInactive(bool AValue);
  const String& GetIniFileName() const { return FIniFileName; }
  void SetIniFileName(const String& AValue) { FIniFileName = AValue; }
  int GetLargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(int AValue);
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TqxBarMenuAnimations GetMenuAnimations() const { return FMenuAnimations; }
  void SetMenuAnimations(TqxBarMenuAnimations AValue);
  bool GetMenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
  void SetMenusShowRecentItemsFirst(bool AValue);
  BYTE GetMostRecentItemsPercents() const { return FMostRecentItemsPercents; }
  // Above 100 is 100; the use count follows every time.
  void SetMostRecentItemsPercents(BYTE AValue);
  // How often an item must be used before menus count it as recent; 0 when all are.
  int GetMostRecentlyUsedUseCount() const { return FMostRecentlyUsedUseCount; }
  TqxBarDockingStyles GetNotDocking() const { return FNotDocking; }
  void SetNotDocking(TqxBarDockingStyles AValue);
  const String& GetRegistryPath() const { return FRegistryPath; }
  // A path that is not empty starts and ends with "\".
  void SetRegistryPath(const String& AValue);
  bool GetScaled() const { return FScaled; }
  void SetScaled(bool AValue);
  bool GetShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool AValue);
  bool GetShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
  void SetShowFullMenusAfterDelay(bool AValue);
  bool GetShowHelpButton() const { return FShowHelpButton; }
  void SetShowHelpButton(bool AValue);
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool AValue);
  bool GetShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
  void SetShowHintForDisabledItems(bool AValue) { FShowHintForDisabledItems = AValue; }
  bool GetShowShortCutInHint() const { return FShowShortCutInHint; }
  void SetShowShortCutInHint(bool AValue);
  bool GetStoreInIniFile() const { return FStoreInIniFile; }
  void SetStoreInIniFile(bool AValue) { FStoreInIniFile = AValue; }
  bool GetStoreInRegistry() const { return FStoreInRegistry; }
  void SetStoreInRegistry(bool AValue) { FStoreInRegistry = AValue; }
  TqxBarManagerStyle GetStyle() const { return FStyle; }
  void SetStyle(TqxBarManagerStyle AValue);
  bool GetSunkenBorder() const { return FSunkenBorder; }
  // Every dock frames itself and its bars again.
  void SetSunkenBorder(bool AValue);
  bool GetUseBarHintWindow() const { return FUseBarHintWindow; }
  void SetUseBarHintWindow(bool AValue) { FUseBarHintWindow = AValue; }
  bool GetUseF10ForMenu() const { return FUseF10ForMenu; }
  void SetUseF10ForMenu(bool AValue) { FUseF10ForMenu = AValue; }
  bool GetUseFullReset() const { return FUseFullReset; }
  void SetUseFullReset(bool AValue) { FUseFullReset = AValue; }
  bool GetUseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool AValue);
  int GetWaitForDockingTime() const { return FWaitForDockingTime; }
  void SetWaitForDockingTime(int AValue);

  // Makes the painter again and lets every bar take the new style.
  void StyleChanged();

  // --- the user's layout (qxBarLayoutStore.cpp) ------------------------------------------------
  // A path that names no key (empty, or the root "\") reads, writes and erases nothing.
  void LoadFromRegistry(const String& ARegistryPath);
  void SaveToRegistry(const String& ARegistryPath);
  // Nothing for an empty name while no stream is pending. Saving keeps the sections of the file
  // that other managers wrote.
  void LoadFromIniFile(const String& AFileName);
  void SaveToIniFile(const String& AFileName);
  // INI text in UTF-8 with a byte-order mark.
  void LoadFromStream(TStream* AStream);
  void SaveToStream(TStream* AStream);
  // The menus' usage data as the stored definition had it, after the user agrees.
  void ResetUsageData();
  void ResetUsageDataWithConfirmation();
  // The bar of the snapshot taken at loading whose caption is ACaption; -1 when none.
  int SavedBarIndexByCaption(const String& ACaption);
  // The layout as the stored definition had it; null before loading ends or at design time.
  TMemIniFile* GetSavedState() const { return FSavedState.get(); }
  // "Form1.BarManager1." for a manager named BarManager1 on Form1.
  String GetIniBaseName();
  // The dock control a stored path names (see the writer); null when none does.
  TqxDockControl* FindDockControlByPath(const String& APath);
  // Handlers of other components called with a TqxBarIniFileEventData after the manager's own
  // sections are read or written.
  TkxEventHandlerCollection* GetReadIniFileHandlers() const { return FReadIniFileHandlers.get(); }
  TkxEventHandlerCollection* GetWriteIniFileHandlers() const { return FWriteIniFileHandlers.get(); }
  // Handlers of other components called after the manager's font changed, before the bars and
  // pop-up menus take it.
  TkxEventHandlerCollection* GetSystemFontChangedHandlers() const { return FSystemFontChangedHandlers.get(); }
  // The save when the owner's window goes: an error reaches the application's exception
  // handler, so that the form is destroyed all the same.
  void SaveLayoutOnOwnerDestroy();
  // While a layout is read: the names of the items it does not know (added to the program since
  // it was stored); null otherwise.
  TStringList* GetNewItems() const { return FNewItems.get(); }

protected:
  void DefineProperties(TFiler* AFiler) override;
  // The links of items and bars that lead to no item (a form stored with items deleted).
  void CollectBrokenItemLinks(std::vector<TCollectionItem*>& ALinks);
  // The style that decides the painter's class.
  TqxBarManagerStyle GetPainterStyle() const;
  void RecreatePainter();
  // The system's menu font becomes the manager's font (with UseSystemFont), or lends it its
  // height (with Scaled).
  void RefreshFontFromSystem();
  void HandleFontChanged(TObject* ASender);

private:
  // This manager's own bars and menus try AShortCut.
  bool TryOwnShortCut(TShortCut AShortCut);
  TqxBarItemLink* FindOwnAcceleratorLink(WORD AKey, TShiftState AShift);
  static TComponent* CheckedOwner(TComponent* AOwner);
  // Raises the list index error, as the framework's lists do.
  void CheckItemIndex(int AIndex) const;
  TqxBarManagerStyle PaintStyleOfLookAndFeel() const;
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AChangedValues);
  void CreateColorResources();
  void FreeColorResources();
  void ReadOldBars(TReader* AReader);
  void ReadDockControlHeights(TReader* AReader);
  void WriteDockControlHeights(TWriter* AWriter);
  void CheckBrokenItemLinks();
  void SortItemsByCategory();
  // Each bar read with the form takes the dock, the docking style and the visibility it was
  // stored with.
  void LoadBars();
  // The items that show a picture of the changed list repaint it.
  void ImagesChanged(TObject* ASender);
  void LargeImagesChanged(TObject* ASender);
  void HotImagesChanged(TObject* ASender);
  void DisabledImagesChanged(TObject* ASender);
  void DisabledLargeImagesChanged(TObject* ASender);
  void RefreshItemGlyphs(bool (*AUsesList)(TqxBarItem* AItem, TqxBarManager* AManager));
  // Every bar window makes its item controls again and lays them out.
  void RebuildBarControls();
  void MainMenuCloseButtonChanged();
  void HelpButtonGlyphChanged(TObject* ASender);
  void ThemeChanged();
  void CategoriesChanged(TObject* ASender);
  void ImageOptionsChanged(TObject* ASender);
  void LargeIconsChanged(TObject* ASender);
  // The layout store (qxBarLayoutStore.cpp).
  void SaveStateSnapshot();
  void ReadLayoutSections(TCustomIniFile* AIniFile, const String& ABaseSection, TqxBarStoringKind AKind);
  void WriteLayoutSections(TCustomIniFile* AIniFile, const String& ABaseSection, TqxBarStoringKind AKind);
  std::unique_ptr<TMemIniFile> FSavedState;
  std::unique_ptr<TStringList> FNewItems;
  // The owner form and MDI.
  void FormActivated(int AState, bool AMinimized, HWND AOtherWnd, HWND AWnd);
  void AppActivated(bool AActive);
  void ApplyMainFormActive(bool AActive, bool AForce, HWND AWnd);
  void MDIStateChanged(int AKind, HWND AChild);
  void HandleSysColorChange();
  void HandleWindowPosChanged(const WINDOWPOS* APos);
  // The sub-menu editor of this manager's links shows (without activation) or hides with the form.
  void ShowSubMenuEditorWithOwner(UINT AFlags);
  void HandleCancelMode();
  void HandleHelp(const HELPINFO* AInfo);
  bool FMainFormActive = false;
  bool FIsMDIMaximized = false;
  HWND FPrevActiveMDIChild = nullptr;
  std::unique_ptr<TComponentList> FInternalItems = std::make_unique<TComponentList>(true);
  std::unique_ptr<TkxEventHandlerCollection> FMDIStateChangedHandlers =
      std::make_unique<TkxEventHandlerCollection>();
  std::vector<IqxBarMergeOperationHandler*> FMergeOperationHandlers;
  TStream* FIniFileStream = nullptr;
  std::unique_ptr<TkxEventHandlerCollection> FReadIniFileHandlers =
      std::make_unique<TkxEventHandlerCollection>();
  std::unique_ptr<TkxEventHandlerCollection> FWriteIniFileHandlers =
      std::make_unique<TkxEventHandlerCollection>();
  std::unique_ptr<TkxEventHandlerCollection> FSystemFontChangedHandlers =
      std::make_unique<TkxEventHandlerCollection>();
  TqxThemeChangedNotificator* FThemeChangedNotificator = nullptr;
  TqxBarEvent FOnBarAdd;
  TqxBarEvent FOnBarAfterReset;
  TqxBarEvent FOnBarBeforeReset;
  TqxBarEvent FOnBarClose;
  TqxBarEvent FOnBarDelete;
  TqxBarEvent FOnBarDockingStyleChange;
  TqxBarVisibleChangeEvent FOnBarVisibleChange;
  TqxBarItemLinkEvent FOnItemLinkAdd;
  TqxBarItemLinkEvent FOnItemLinkChange;
  TqxBarItemLinkEvent FOnItemLinkDelete;
  TqxBarMergeItemLinkEvent FOnMergeItemLink;
  TNotifyEvent FOnCloseButtonClick;
  TNotifyEvent FOnHelpButtonClick;
  TNotifyEvent FOnHideCustomizingForm;
  TNotifyEvent FOnShowCustomizingForm;
  TqxBarCanDockingEvent FOnDocking;
  TqxBarMergeEvent FOnMenuMerge;
  TqxBarMergeEvent FOnMerge;
  TqxBarResetEvent FOnBarReset;
  TqxBarShowPopupEvent FOnShowCustomizingPopup;
  TqxBarShowPopupEvent FOnShowToolbarsPopup;
  TqxBarClickItemEvent FOnClickItem;
  TqxBarInternalStates FInternalState;
  int FReadStateCount = 0;
  std::vector<TqxDockControl*> FDockControls;
  bool FReadingOldBars = false;
  HBRUSH FFlatToolbarsBorderBrush = nullptr;
  HBRUSH FFlatToolbarsBrush = nullptr;
  HBRUSH FThemeToolbarsBrush = nullptr;
  HBRUSH FFlatToolbarsDownedBrush = nullptr;
  HBRUSH FFlatToolbarsDownedSelBrush = nullptr;
  HBRUSH FFlatToolbarsSelBrush = nullptr;
  std::unique_ptr<TqxBarBackgrounds> FBackgrounds;
  std::unique_ptr<TqxBarImageOptions> FImageOptions;
  std::unique_ptr<TqxBarPopupMenuLinks> FPopupMenuLinks;
  std::unique_ptr<TBitmap> FHelpButtonGlyph;

  std::vector<TqxBarItem*> FItems;
  TkxComponentListChangeEvent FOnItemListChanged;
  int FItemListUpdateCount = 0;
  bool FItemListChanged = false;
  void ItemListChanged(TComponent* AItem, TkxComponentCollectionNotification AAction);
  // The open customization dialog of this manager, or nil.
  TqxBarCustomCustomizationForm* OwnCustomizationForm() const;
  std::unique_ptr<TqxBars> FBars;
  TqxBar* FMainMenuBar = nullptr;
  std::unique_ptr<TqxBarComponentList> FGroups;
  std::unique_ptr<TqxBarComponentList> FPopupMenus;
  TObject* FHintObject = nullptr;
  String FHintShortCut;
  IqxBarDesigner* FqxBarDesignHelper = nullptr;
  TqxBarDragInfo* FDragInfo = nullptr;
  bool FCustomHintSuppoted = false;
  int FLockUpdateCount = 0;
  bool FIsCustomizing = false;
  bool FCreating = true;
  bool FDestroying = false;
  bool FModified = false;
  int FLockDesignerModifiedCount = 0;
  bool FDesignerModifiedWanted = false;
  bool FStyleChanging = false;
  bool FInternalFontChange = false;
  bool FThemeAvailable = false;
  bool FListening = false;
  bool FAllowCallFromAnotherForm = false;
  bool FAllowReset = true;
  bool FAlwaysMerge = false;
  bool FAlwaysSaveText = false;
  HWND FPrevFocusedControl = nullptr;
  int FChangingFocusedItemControlLockCount = 0;
  bool FAutoAlignBars = false;
  bool FAutoDockColor = true;
  bool FAutoHideEmptyBars = false;
  int FButtonArrowWidth = 11;
  bool FCanCustomize = true;
  TColor FDockColor = clBtnFace;
  bool FFlatCloseButton = false;
  int FHelpContext = 0;
  bool FHideFloatingBarsWhenInactive = true;
  String FIniFileName;
  int FLargeButtonArrowWidth = 13;
  TqxBarMenuAnimations FMenuAnimations = maNone;
  bool FMenusShowRecentItemsFirst = true;
  BYTE FMostRecentItemsPercents = 95;
  int FMostRecentlyUsedUseCount = 0;
  TqxBarDockingStyles FNotDocking;
  String FRegistryPath;
  bool FScaled = true;
  bool FShowCloseButton = false;
  bool FShowFullMenusAfterDelay = true;
  bool FShowHelpButton = false;
  bool FShowHint = true;
  bool FShowHintForDisabledItems = true;
  bool FShowShortCutInHint = false;
  bool FStoreInIniFile = false;
  bool FStoreInRegistry = false;
  TqxBarManagerStyle FStyle = bmsEnhanced;
  bool FSunkenBorder = false;
  bool FUseBarHintWindow = true;
  bool FUseF10ForMenu = true;
  bool FUseFullReset = false;
  bool FUseSystemFont = false;
  int FWaitForDockingTime = 21;
  std::unique_ptr<TkxLookAndFeel> FLookAndFeel;
  std::unique_ptr<TqxBarPainter> FDefaultPainter;
  std::unique_ptr<TqxBarManagerCategories> FCategories;
  std::unique_ptr<std::vector<TqxBar*>> FBarRestoringList;
  std::unique_ptr<TFont> FBarCaptionFont;
  std::unique_ptr<TFont> FEditFont;
  std::unique_ptr<TFont> FFont;
  void ApplyUpdateState(bool ALock, bool ACheckBarsChanges);
  TqxBarItemControl* FSelectedItem = nullptr;
  // The bar window of FSelectedItem, kept apart: a bar window that goes is compared with it
  // without asking a control that may already be gone.
  TCustomqxBarControl* FSelectedItemBar = nullptr;
  void AssignSelectedItem(TqxBarItemControl* AValue);
  TCustomqxBarControl* FFocusedBarControl = nullptr;
  TCustomqxBarControl* FChangedSubMenuControl = nullptr;
  TCustomqxBarControl* FMouseTrackingBarControl = nullptr;
  std::unique_ptr<std::vector<HWND>> FDisabledFloatingBars;
};

// Held while the library makes its own items (the entries of its popups and menus), which join the
// manager's item list as they are made and leave it at once: they come and go unreported, and no
// handler of the item list runs while an item is half made. A handler raised meanwhile may free the
// manager.
class TqxBarUnreportedItems {
public:
  explicit TqxBarUnreportedItems(TqxBarManager* AManager) : FManager(AManager), FWatch(AManager) {
    if (FManager != nullptr) FManager->BeginItemListUpdate();
  }
  ~TqxBarUnreportedItems() {
    if (FManager != nullptr && FWatch.alive()) FManager->CancelItemListUpdate();
  }
  TqxBarUnreportedItems(const TqxBarUnreportedItems&) = delete;
  TqxBarUnreportedItems& operator=(const TqxBarUnreportedItems&) = delete;

private:
  TqxBarManager* FManager;
  detail::component_watch FWatch;
};

// The manager whose owner is AComponent (AComponent itself when it is one); null when none.
TqxBarManager* qxBarManagerOfOwner(TComponent* AComponent);
