/*
 * Declares the concrete customization form: the base class drives it through virtual overrides,
 * and this class supplies the controls, their event handlers and the list upkeep. The base reaches
 * the bars, categories and items lists only through getters, while the command and group lists are
 * managed privately here. Those two areas share a pattern: a refill method rebuilds the rows,
 * owner-draw handlers paint them, and a replacement window procedure sees the list's messages
 * first. Handlers that are swapped in, on list boxes or on the groups collection, have their
 * predecessors kept in fields, so the form has state to put back before it goes away.
 */
#pragma once
// The "Customize" dialog: the toolbars with their visibility, the commands by category (dragged
// from here onto bars), the manager's options and, at design time, every command with its link
// count and shortcut, and the groups. A hidden page lists the key-tip objects of the owner form.

#include "bars/qxBarCustomizationForm.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Buttons.h"
#include "platform/framework/ExtCtrls.h"
#include "platform/framework/PageControl.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/TreeView.h"

// Pointers to these types are all this header needs, so forward declarations suffice; code that
// dereferences them must include their full definitions.
class TqxBarComponentList;
class TqxBarGroup;
class TqxBarItem;
class TqxBarItemLink;

class TqxBarCustomizationForm : public TqxBarCustomCustomizationForm {
  KX_CLASS(TqxBarCustomizationForm, TqxBarCustomCustomizationForm)
  explicit TqxBarCustomizationForm(TqxBarManager* ABarManager);
  ~TqxBarCustomizationForm() override;
  void DoDestroy() override;

  void DesignSelectionChanged(TObject* ASender) override;
  void SelectPage(int APageIndex) override;
  void SwitchToItemsPage() override;
  void UpdateHelpButton() override;
  void UpdateOptions() override;

  // The form's controls.
  TPanel* Panel1 = nullptr; // left margin
  TPanel* Panel2 = nullptr; // right margin
  TPanel* Panel3 = nullptr; // top margin
  TPanel* Panel4 = nullptr; // bottom, with the buttons
  TBitBtn* BHelp = nullptr;
  TButton* BClose = nullptr;
  TPageControl* PageControl = nullptr;

  TTabSheet* tsToolbars = nullptr;
  TLabel* LabelToobars = nullptr;
  TListBox* lbBarsList = nullptr;
  TButton* BBarNew = nullptr;
  TButton* BBarRename = nullptr;
  TButton* BBarDelete = nullptr;
  TButton* BBarReset = nullptr;

  TTabSheet* tsItems = nullptr;
  TPanel* Panel5 = nullptr; // the labels' row
  TLabel* LabelCategories = nullptr;
  TLabel* LabelCommands = nullptr;
  TPanel* CategoriesPopupButtonPlace = nullptr;
  TPanel* CommandsPopupButtonPlace = nullptr;
  TListBox* lbCategories = nullptr;
  TListBox* lbItems = nullptr;
  TPanel* Panel6 = nullptr; // the description
  TLabel* LabelDescription = nullptr;
  TBevel* Bevel1 = nullptr;
  TLabel* DescriptionLabel = nullptr;

  TTabSheet* tsOptions = nullptr;
  // The controls for large icons, hints and menu animations exist twice, plainly named and with
  // the Ex suffix. Only the first hint box has a separate Ex click handler, so a handler that
  // serves both sets has to tell them apart by ASender.
  TPanel* StandardOptionsPanel = nullptr;
  TCheckBox* CBLargeIcons = nullptr;
  TCheckBox* CBHint1 = nullptr;
  TCheckBox* CBHint2 = nullptr;
  TLabel* LabelMenuAnimations = nullptr;
  TComboBox* ComboBoxMenuAnimations = nullptr;
  TPanel* EnhancedOptionsPanel = nullptr;
  TLabel* Label3 = nullptr;
  TBevel* Bevel3 = nullptr;
  TCheckBox* CBMenusShowRecentItemsFirst = nullptr;
  TCheckBox* CBShowFullMenusAfterDelay = nullptr;
  TButton* BResetUsageData = nullptr;
  TLabel* Label2 = nullptr;
  TBevel* Bevel2 = nullptr;
  TCheckBox* CBLargeIconsEx = nullptr;
  TCheckBox* CBHint1Ex = nullptr;
  TCheckBox* CBHint2Ex = nullptr;
  TLabel* Label1 = nullptr;
  TComboBox* ComboBoxMenuAnimationsEx = nullptr;

  TTabSheet* tsCommands = nullptr;
  TListBox* LAllCommands = nullptr;
  TCheckBox* CBShowCommandsWithShortCut = nullptr;

  TTabSheet* tsGroups = nullptr;
  TGroupBox* gbGroups = nullptr;
  TToolBar* tbGroups = nullptr;
  TListBox* lbGroups = nullptr;
  TPanel* Panel7 = nullptr; // the spacer
  TGroupBox* gpGroupItems = nullptr;
  TToolBar* tbGroupItems = nullptr;
  TListBox* lbGroupItems = nullptr;

  TTabSheet* TabSheet1 = nullptr;
  TTreeView* tvKeyTips = nullptr;

  // ListKeyDown is handed actions as parameters, so a key press and any control linked to the same
  // action share one Enabled state and one Execute path.
  TActionList* alGroupCustomize = nullptr;
  TAction* aAddGroup = nullptr;
  TAction* aDeleteGroup = nullptr;
  TAction* aMoveUpGroup = nullptr;
  TAction* aMoveDownGroup = nullptr;
  TAction* aAddGroupItem = nullptr;
  TAction* aDeleteGroupItem = nullptr;
  TAction* aMoveUpGroupItem = nullptr;
  TAction* aMoveDownGroupItem = nullptr;

  // Handlers.
  void lbItemsDrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  void CBMenusShowRecentItemsFirstClick(TObject* ASender);
  void CBShowFullMenusAfterDelayClick(TObject* ASender);
  void BResetUsageDataClick(TObject* ASender);
  void CBLargeIconsClick(TObject* ASender);
  void CBHint1Click(TObject* ASender);
  void CBHint1ExClick(TObject* ASender);
  void CBHint2Click(TObject* ASender);
  void ComboBoxMenuAnimationsClick(TObject* ASender);
  void LAllCommandsClick(TObject* ASender);
  void LAllCommandsDrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  // AKey is passed by reference: setting it to 0 marks the key as handled and stops the list box
  // from processing it further.
  void LAllCommandsKeyDown(TObject* ASender, WORD& AKey, TShiftState AShift);
  void CBShowCommandsWithShortCutClick(TObject* ASender);
  void lbGroupsClick(TObject* ASender);
  void lbGroupsDrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  void lbGroupsKeyDown(TObject* ASender, WORD& AKey, TShiftState AShift);
  // The row height goes back through AHeight, not through a return value; a list box asks for it
  // per row only in the variable-height owner-draw style.
  void lbGroupsMeasureItem(TWinControl* AControl, int AIndex, int& AHeight);
  void lbGroupItemsClick(TObject* ASender);
  void lbGroupItemsDrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);
  void lbGroupItemsKeyDown(TObject* ASender, WORD& AKey, TShiftState AShift);
  void aAddGroupItemExecute(TObject* ASender);
  void aDeleteGroupItemExecute(TObject* ASender);
  void aAddGroupExecute(TObject* ASender);
  void aDeleteGroupExecute(TObject* ASender);
  // Four move actions share two handlers, this one for groups and the next for group items, so the
  // direction has to come from ASender.
  void aMoveGroupExecute(TObject* ASender);
  void aMoveGroupItemExecute(TObject* ASender);
  void BCloseClick(TObject* ASender);
  void BHelpClick(TObject* ASender);

  // The widths of the "All commands" columns, from the last rebuild of that list.
  int GetAllCommandsNameWidth() const { return FAllCommandsNameWidth; }
  // Both getters return 0 until the columns have been measured, because the fields start at 0.
  int GetAllCommandsLinksCountWidth() const { return FAllCommandsLinksCountWidth; }

  // These three return null until the controls have been created, so the base class must not use
  // the lists before then.
  TCustomListBox* GetBarsList() override { return lbBarsList; }
  TCustomListBox* GetCategoriesList() override { return lbCategories; }
  TCustomListBox* GetItemsList() override { return lbItems; }
  void HandleItemsChanged(TObject* ASender, TComponent* AComponent, TkxComponentCollectionNotification AAction) override;
  void RefreshAllLists() override;
  void RestoreManagerEvents() override;
  void SetDescription(const String& AText) override;

protected:
  void CreateEx(TqxBarManager* ABarManager) override;
  void InitializeControls() override;

private:
  void BuildForm();
  void AdjustBevel(TLabel* ALabel, TBevel* ABevel);
  void InitializeAnimationsCombo(TLabel* ALabel, TComboBox* ACombo);
  void FillKeyTipsTree();
  void HandleItemLinkChange(TqxBarManager* ASender, TqxBarItemLink* AItemLink);
  void HandleGroupsChanged(TObject* ASender, TComponent* AComponent, TkxComponentCollectionNotification AAction);

  // The "All commands" list.
  void AllCommandsWndProc(TMessage& AMessage);
  void RefillAllCommands();
  void CalcAllCommandsColumns();
  // Static because the text depends on the item alone; measuring and painting can therefore use
  // the same string, which keeps column widths in line with what is drawn.
  static String LinksCountText(TqxBarItem* AItem);
  static String ShortCutText(TqxBarItem* AItem);
  // The groups lists.
  void GroupListBoxWndProc(TMessage& AMessage);
  void GroupItemListBoxWndProc(TMessage& AMessage);
  TqxBarGroup* FocusedGroup();
  void RefillGroupItems();
  void SelectGroupItemRows();
  void UpdateGroupItemActions();
  // Selection is remembered as components rather than row numbers, since a refill or a move
  // renumbers rows: an item at row 2 that moves up is found at row 1. SelectGroupItemRows is the
  // counterpart that turns components back into selected rows, so it has to run after the refill.
  void RememberSelectedGroupItems();
  // Taking the four actions as arguments lets one routine serve both group lists, each with its
  // own set.
  void ListKeyDown(WORD& AKey, TShiftState AShift, TAction* AAdd, TAction* ADelete, TAction* AMoveUp,
                   TAction* AMoveDown);

  int FAllCommandsNameWidth = 0;
  int FAllCommandsCaptionWidth = 0;
  int FAllCommandsLinksCountWidth = 0;
  int FAllCommandsShortCutWidth = 0;
  // A replacement window procedure must pass on to the saved one whatever it does not consume, or
  // the list box loses its normal painting, scrolling and keyboard behaviour.
  TWndMethod FAllCommandListBoxOldWndProc;
  TWndMethod FGroupListBoxOldWndProc;
  TWndMethod FGroupItemListBoxOldWndProc;
  TkxComponentListChangeEvent FGroupsOldChangeEvent;
  // A plain pointer, so nothing frees the list automatically when the form is destroyed.
  TqxBarComponentList* FSelectedGroupItems = nullptr;
  // Tells "never hooked" apart from "hooked, but the previous handler was empty", which
  // FGroupsOldChangeEvent alone cannot express.
  bool FGroupsHooked = false;
};
