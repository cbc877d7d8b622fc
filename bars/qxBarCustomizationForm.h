#pragma once
// The customization dialog's base and the routines that open and close it: the manager opens the
// dialog of the class in qxBarCustomizationFormClass when it enters customizing mode and frees it
// when it leaves. Only one dialog is open at a time.
//
// The base keeps three lists (toolbars, categories, commands) in step with the manager and with
// the designer's selection and carries their operations; the concrete dialog lays out the pages
// and hands the list boxes over through the virtual accessors.

#include <functional>
#include <memory>
#include <vector>

#include "bars/qxBarCustomizationPainters.h"
#include "foundation/kxClassesComponents.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Forms.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Interfaces.h"
#include "platform/framework/StdCtrls.h"

class TkxCustomLookAndFeelPainter;
class TqxBar;
class TqxBarButton;
class TqxBarCombo;
class TqxBarManager;
class TqxBarPopupMenu;
class TqxBarRunTimeSelectionController;
class TqxBarCustomizationFormListBoxHelper;

// The lists' private messages. The first three go to a list box and are handled by its helper;
// the last goes to the form (WParam: the list box) and rebuilds that list once the queue is done.
constexpr UINT WM_LISTREFILL = 0x80C9;
constexpr UINT WM_LISTSYNCSELECTION = 0x80CA;
constexpr UINT WM_LISTUPDATEACTIONS = 0x80CB;
constexpr UINT WM_LISTDEFERREDREFRESH = 0x80CC;

// Whether a list's object may be deleted; an empty one asks the designer.
using TqxBarCanDeleteObjectFunc = std::function<bool(TObject*)>;
// Deletes a list's object instead of freeing it.
using TqxBarDeleteObjectProc = std::function<void(TObject*)>;

class TqxBarCustomCustomizationForm : public TForm {
  KX_CLASS(TqxBarCustomCustomizationForm, TForm)
  using TCreateArgs = std::tuple<TqxBarManager*>;
  // Made without an owner; the manager it customizes is fixed for its life. The form's own
  // components are made here; the rest of the set-up (CreateEx) runs once the concrete dialog
  // has made its controls.
  explicit TqxBarCustomCustomizationForm(TqxBarManager* ABarManager);
  ~TqxBarCustomCustomizationForm() override;
  void AfterConstruction() override;
  void DoDestroy() override;

  // --- the form's components -------------------------------------------------------------------
  TImageList* imgGroups = nullptr;
  TActionList* alCustomize = nullptr;
  TAction* aAddItem = nullptr;
  TAction* aNewToolBar = nullptr;
  TAction* aRenameToolBar = nullptr;
  TAction* aDeleteToolBar = nullptr;
  TAction* aResetToolBar = nullptr;
  TAction* aDeleteItem = nullptr;
  TAction* aMoveUpItem = nullptr;
  TAction* aMoveDownItem = nullptr;
  TAction* aSubMenuEditor = nullptr;
  TAction* aClearItemList = nullptr;
  // The dialog's own manager, for its two popup menus.
  TqxBarManager* BarManager1 = nullptr;
  TqxBarButton* CategoriesAdd = nullptr;
  TqxBarButton* CategoriesInsert = nullptr;
  TqxBarButton* CategoriesRename = nullptr;
  TqxBarButton* CategoriesVisible = nullptr;
  TqxBarCombo* CategoriesItemsVisible = nullptr;
  TqxBarButton* CategoriesDelete = nullptr;
  TqxBarButton* CommandsAdd = nullptr;
  TqxBarButton* CommandsDelete = nullptr;
  TqxBarButton* CommandsClear = nullptr;
  TqxBarButton* CommandsMoveUp = nullptr;
  TqxBarButton* CommandsMoveDown = nullptr;
  TqxBarButton* CommandsSubMenuEditor = nullptr;
  TqxBarPopupMenu* CategoriesPopupMenu = nullptr;
  TqxBarPopupMenu* CommandsPopupMenu = nullptr;

  // --- properties ------------------------------------------------------------------------------
  TqxBarManager* GetBarManager() const { return FBarManager; }
  TkxCustomLookAndFeelPainter* GetLookAndFeelPainter() const;
  // The bar of the focused or only selected row of the bars list; nil when there is none.
  TqxBar* GetSelectedBar();

  // --- virtual operations ----------------------------------------------------------------------
  // At run time the manager's help button event, then the application's help on its context.
  virtual void ShowHelp();
  virtual TColor GetItemsListColor();
  virtual TqxBar* GetBarAt(int AIndex);
  virtual TCustomListBox* GetBarsList() = 0;
  virtual TCustomListBox* GetCategoriesList() = 0;
  virtual TCustomListBox* GetItemsList() = 0;
  // The list painter that goes with the manager's bar painter.
  virtual TqxBarCustomizationFormPainterClass GetPainterClass();
  // The manager's item list changed: the commands list follows.
  virtual void HandleItemsChanged(TObject* Sender, TComponent* AComponent, TkxComponentCollectionNotification AAction);
  virtual void RefreshAllLists();
  virtual void InitializeControls() {}
  // Gives the manager back the handlers the dialog replaced.
  virtual void RestoreManagerEvents();
  virtual void SetDescription(const String&) {}
  // Runs after the form and the concrete dialog's controls are made: the lists get their
  // helpers, the manager is hooked, the controls initialized.
  virtual void CreateEx(TqxBarManager* ABarManager);
  virtual void BarManagerStyleChanged();
  virtual void DesignSelectionChanged(TObject* Sender) = 0;
  virtual void SelectPage(int APageIndex) = 0;
  // Brings the page with the commands to the front.
  virtual void SwitchToItemsPage() = 0;
  virtual void UpdateHelpButton() = 0;
  virtual void UpdateOptions() = 0;

  // --- the lists -------------------------------------------------------------------------------
  // Brings a list up to date with the manager: a change of one object re-texts its row, anything
  // else rebuilds the list and selects the designer's selection. The first selected row is
  // scrolled into view.
  void RefreshList(TCustomListBox* AListBox, TObject* AObject, TkxComponentCollectionNotification AAction);
  // The rows whose objects the designer has selected become the list's selection, unless the
  // list is the one pushing its selection; then the list's actions are updated.
  void SyncListWithDesigner(TCustomListBox* AListBox);
  // The objects of the selected rows become the designer's selection (the manager when none); the
  // other lists and the list's actions follow.
  void SyncSelectionToDesigner(TCustomListBox* AListBox);
  // Enables the list's actions by its selection.
  void UpdateListActions(TCustomListBox* AListBox, TCustomAction* AAdd, const TqxBarCanDeleteObjectFunc& ACanDelete,
                         TCustomAction* AMoveDown, TCustomAction* AMoveUp, TCustomAction* ADelete);
  // Frees (or passes to ADeleteProc) the objects of the selected rows and selects a neighbour.
  // False when a handler of what went freed this dialog.
  bool DeleteListObjects(TCustomListBox* AListBox, bool ASync, const TqxBarDeleteObjectProc& ADeleteProc = nullptr);
  // Rebuilds the list once the queued messages are handled; repeated requests rebuild it once.
  void PostDeferredListSync(TCustomListBox* AListBox);
  // An object that leaves the manager loses its row at once, so that no list holds it until the
  // deferred rebuild runs.
  void DropLeavingObjectRow(TCustomListBox* AListBox, TObject* AObject, TkxComponentCollectionNotification AAction);
  void UpdateToolbarActions();
  void UpdateCommandActions();
  // Rebuilds the commands list for the selected category.
  void RefreshCommandsList();
  // Shows or hides the dialog with its owner form (the WINDOWPOS of the owner's window).
  void UpdateVisibility(WINDOWPOS& AWindowPos);
  TColor GetListColor();
  TColor GetListTextColor();
  // The wheel over a list box scrolls it while the focus is on another kind of control.
  void MouseWheelHandler(TMessage& AMessage) override;

  // --- action handlers -------------------------------------------------------------------------
  void aNewToolBarExecute(TObject* Sender);
  void aRenameToolBarExecute(TObject* Sender);
  void aDeleteToolBarExecute(TObject* Sender);
  void aResetToolBarExecute(TObject* Sender);
  void aAddItemExecute(TObject* Sender);
  void aDeleteItemExecute(TObject* Sender);
  // Moves the selected commands by the action's Tag (-1 up, 1 down).
  void aMoveItemExecute(TObject* Sender);
  void aSubMenuEditorExecute(TObject* Sender);
  void aClearItemListExecute(TObject* Sender);
  void CategoriesAddClick(TObject* Sender);
  void CategoriesInsertClick(TObject* Sender);
  void CategoriesRenameClick(TObject* Sender);
  void CategoriesDeleteClick(TObject* Sender);
  void CategoriesVisibleClick(TObject* Sender);
  void CategoriesItemsVisibleChange(TObject* Sender);
  void CategoriesPopupMenuPopup(TObject* Sender);
  void CommandsPopupMenuPopup(TObject* Sender);
  void CommandsAddClick(TObject* Sender);
  void CommandsDeleteClick(TObject* Sender);
  void CommandsClearClick(TObject* Sender);
  void CommandsMoveUpClick(TObject* Sender);
  void CommandsMoveDownClick(TObject* Sender);
  void CommandsSubMenuEditorClick(TObject* Sender);

  // Toggles the bar's visibility when it may be closed; beeps otherwise.
  void ToggleBarVisible(TqxBar* ABar);
  // A category may go: there is more than one, one is selected, and the designer lets every
  // command of it go.
  bool CanDeleteCategory();
  bool IsBarDeletable(TObject* AObject);
  // The manager's category of a row of the categories list (the visible ones at run time).
  int CategoryOfRow(int ARow);

protected:
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  void DestroyWindowHandle() override;

  void FormClose(TObject* Sender, TCloseAction& AAction);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  void HandleBarsChanged(TObject* Sender, TkxComponentCollectionItem* AItem,
                         TkxComponentCollectionNotification AAction);

  TqxBarCustomizationFormListBoxHelper* FBarListBoxHelper = nullptr;
  TqxBarCustomizationFormListBoxHelper* FCategoryListBoxHelper = nullptr;
  TqxBarCustomizationFormListBoxHelper* FItemsListBoxHelper = nullptr;
  TkxComponentCollectionChangeEvent FBarsOldChangeEvent;
  TkxComponentListChangeEvent FItemsOldChangeEvent;
  // The designer's selection when the dialog opened; handed back when it closes.
  std::unique_ptr<TkxComponentList> FSelectionList;
  std::vector<HWND> FDisabledWindows;
  // The list whose selection is being pushed to the designer: it is not pulled back meanwhile.
  TCustomListBox* FAlreadySynchronous = nullptr;

private:
  friend class TqxBarCustomizationFormListBoxHelper;
  // Form windows disabled while the dialog shows come back, and every manager's floating bars.
  void MakeOtherWindowsActive();
  void MakeOtherWindowsInactive();
  void HookManager();
  void LoadCaptions();
  void CreateFormComponents();

  TqxBarManager* FBarManager;
  // At run time the manager's designer while the dialog is open.
  TInterfaceRef<TqxBarRunTimeSelectionController> FRunTimeSelection;
  bool FManagerHooked = false;
};
using TqxBarCustomizationFormClass = TClassOf<TqxBarCustomCustomizationForm>;

// The class of the dialog a manager opens; without one, customizing runs without a dialog.
extern TqxBarCustomizationFormClass qxBarCustomizationFormClass;

// Opens (AShow) or closes the dialog of AManager.
void qxBarShowCustomizationForm(TqxBarManager* AManager, bool AShow);
// The open dialog, or nil.
TqxBarCustomCustomizationForm* qxBarActiveCustomizationForm();
bool qxBarIsCustomizationFormActive();
// Passed on to the open dialog, when there is one.
void qxBarCustomizationFormStyleChanged();
void qxBarCustomizationFormUpdateHelpButton();
void qxBarCustomizationFormUpdateOptions();

// Moves the objects of the selected rows of AListBox one place up (ADirection -1) or down (1) in
// AList as a block: they end up next to each other, in the list's order.
void qxBarMoveSelectedObjects(TCustomListBox* AListBox, TList* AList, int ADirection);
// The same over a list given by its size, the position of an object and a move.
void qxBarMoveSelectedObjects(TCustomListBox* AListBox, int ACount, const std::function<int(TObject*)>& AIndexOf,
                              const std::function<void(int, int)>& AMove, int ADirection);
