/*
 * Builds the Customize dialog in code and keeps its pages in step with a bar manager: option boxes
 * write straight to the manager, and list rows carry pointers to its items, groups and group
 * entries. The constructor makes the controls; InitializeControls then captions them and hooks the
 * window procedures of three lists, which DoDestroy puts back. The hooked procedures answer
 * private messages that refill rows, select rows or update actions, so most handlers ask for a
 * refresh and leave the rows alone. On the groups page the focused group decides the rows of the
 * entries list, whose selection FSelectedGroupItems keeps across refills.
 */
#include "bars/qxBarCustomizationDialog.h"

#include "bars/qxBarDialogControls.h"

#include <algorithm>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarComponentList.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarGroup.h"
#include "bars/qxBarGroupItemsDialog.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBars.h"
#include "platform/framework/ImgList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/IntText.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarCustomizationForm) {}

namespace {

// The captions of the menu animations, one per TqxBarMenuAnimations value.
const char16_t* const kMenuAnimationCaptions[] = {u"(None)", u"Random", u"Unfold", u"Slide", u"Fade"};

// Takes no width or height. AdjustBevel and InitializeAnimationsCombo later read the width the
// label ended up with and lay out the neighbouring control from it, so they have to run after the
// caption is set.
TLabel* dialog_label(TComponent* AOwner, TWinControl* AParent, int X, int Y, const String& ACaption) {
  auto* label = NewObject<TLabel>(AOwner);
  label->SetParent(AParent);
  label->SetLeft(X);
  label->SetTop(Y);
  label->SetCaption(ACaption);
  return label;
}

// The box starts without a caption. InitializeControls supplies the captions of the option boxes
// and UpdateOptions their check marks, so a box added here needs a line in both.
TCheckBox* dialog_check(TComponent* AOwner, TWinControl* AParent, int X, int Y, int W, TNotifyEvent AOnClick) {
  auto* box = qxBarDialogControl<TCheckBox>(AOwner, AParent, X, Y, W, 17);
  box->SetOnClick(AOnClick);
  return box;
}

TTabSheet* dialog_sheet(TComponent* AOwner, TPageControl* APages, const String& ACaption) {
  auto* sheet = NewObject<TTabSheet>(AOwner);
  sheet->SetPageControl(APages);
  sheet->SetCaption(ACaption);
  return sheet;
}

// ATag reaches the shared move handlers through their sender and gives the direction of the move.
// AImage is an index into imgGroups, the image list that make_group_box hands to both toolbars.
TAction* dialog_action(TComponent* AOwner, TActionList* AList, const String& ACaption, const String& AHint,
                       int ATag, int AImage, TNotifyEvent AOnExecute) {
  auto* action = NewObject<TAction>(AOwner);
  action->SetActionList(AList);
  action->SetCaption(ACaption);
  action->SetHint(AHint);
  action->SetTag(ATag);
  action->SetImageIndex(AImage);
  action->SetOnExecute(AOnExecute);
  return action;
}

// The width of a caption as drawn, without its accelerator mark.
int caption_width(TCanvas* ACanvas, const String& ACaption) {
  return ACanvas->TextWidth(StripHotkey(ACaption));
}

// The objects of the selected rows, in list order.
std::vector<TObject*> selected_objects(TListBox* AList) {
  // The result is a copy of the pointers, not a view of the rows. aDeleteGroupItemExecute removes
  // entries while it walks this vector, which would go wrong over a list that shrinks meanwhile.
  std::vector<TObject*> result;
  for (int i = 0; i < AList->GetCount(); ++i)
    if (AList->GetSelected(i)) result.push_back(AList->GetItems()->GetObject(i));
  return result;
}

// Exactly the rows whose objects are in AObjects are selected (a single-select list: the last).
void select_rows(TListBox* AList, const std::vector<TObject*>& AObjects) {
  // Rows are matched by object pointer, not by text, so two rows with equal names stay apart and a
  // wanted object that no longer has a row is simply passed over.
  auto wanted = [&](int ARow) {
    TObject* object = AList->GetItems()->GetObject(ARow);
    return std::find(AObjects.begin(), AObjects.end(), object) != AObjects.end();
  };
  if (AList->GetMultiSelect()) {
    for (int i = 0; i < AList->GetCount(); ++i) AList->SetSelected(i, wanted(i));
  } else {
    // With rows A, B, C and A and C wanted, last ends as 2 and C is selected. When no row matches
    // it stays -1, which clears the selection.
    int last = -1;
    for (int i = 0; i < AList->GetCount(); ++i)
      if (wanted(i)) last = i;
    AList->SetItemIndex(last);
  }
}

// The rectangle reaches 10000 pixels past the start point so that DrawTextW does not cut the text
// at a column or row edge. DT_NOPREFIX draws an ampersand as it stands, which matters for item
// captions that carry an accelerator mark.
void draw_row_text(TCanvas* ACanvas, int X, int Y, const String& AText) {
  RECT r{X, Y, X + 10000, Y + 10000};
  DrawTextW(ACanvas->GetHandle(), AText.c_str(), static_cast<int>(AText.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace

TqxBarCustomizationForm::TqxBarCustomizationForm(TqxBarManager* ABarManager)
    : TqxBarCustomCustomizationForm(ABarManager) {
  // Made before BuildForm because the handlers that BuildForm connects to the entries list write
  // to this list without testing it for null.
  FSelectedGroupItems = new TqxBarComponentList;
  BuildForm();
}

TqxBarCustomizationForm::~TqxBarCustomizationForm() {
  delete FSelectedGroupItems;
  FSelectedGroupItems = nullptr;
}

// The lists get their window procedures back while they still stand: the form's controls go
// right after its OnDestroy.
void TqxBarCustomizationForm::DoDestroy() {
  TqxBarCustomCustomizationForm::DoDestroy();
  TqxBarManager* manager = GetBarManager();
  // The same tab test as in CreateEx, which sets these three events only while the All commands
  // tab is visible. Empty events leave the manager without a pointer to a form that is going away.
  // A manager that is itself being destroyed is left alone.
  if (manager && tsCommands && tsCommands->GetTabVisible() && !manager->IsDestroying()) {
    manager->SetOnItemLinkAdd(TqxBarItemLinkEvent());
    manager->SetOnItemLinkChange(TqxBarItemLinkEvent());
    manager->SetOnItemLinkDelete(TqxBarItemLinkEvent());
  }
  // A saved procedure is empty until InitializeControls has hooked its list, so a form destroyed
  // before that skips the list. Emptying the saved values afterwards keeps a second call from
  // restoring anything again.
  if (FAllCommandListBoxOldWndProc) LAllCommands->SetWindowProc(FAllCommandListBoxOldWndProc);
  if (FGroupListBoxOldWndProc) lbGroups->SetWindowProc(FGroupListBoxOldWndProc);
  if (FGroupItemListBoxOldWndProc) lbGroupItems->SetWindowProc(FGroupItemListBoxOldWndProc);
  FAllCommandListBoxOldWndProc = FGroupListBoxOldWndProc = FGroupItemListBoxOldWndProc = TWndMethod();
}

// --- the form ---------------------------------------------------------------------------------------------

void TqxBarCustomizationForm::BuildForm() {
  SetCaption(u"Customize");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  SetClientWidth(366);
  SetClientHeight(310);

  // These panels frame the page control, which later takes the remaining client area. With a
  // client size of 366 by 310 that leaves 366 - 6 - 6 = 354 pixels across and 310 - 8 - 36 = 266
  // down.
  Panel3 = qxBarDialogPanel(this, this, alTop, 8);
  Panel4 = qxBarDialogPanel(this, this, alBottom, 36);
  Panel1 = qxBarDialogPanel(this, this, alLeft, 6);
  Panel2 = qxBarDialogPanel(this, this, alRight, 6);
  BHelp = qxBarDialogControl<TBitBtn>(this, Panel4, 6, 8, 24, 23);
  BHelp->SetStyle(bsNew);
  BHelp->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::BHelpClick));
  BClose = qxBarDialogControl<TButton>(this, Panel4, 285, 8, 75, 23);
  BClose->SetCaption(u"Close");
  // Default and cancel together make both Enter and Escape press this button. The modal result
  // ends a modal showing, while BCloseClick closes the form when it is shown without one.
  BClose->SetDefault(true);
  BClose->SetCancel(true);
  BClose->SetModalResult(mrOk);
  BClose->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::BCloseClick));

  PageControl = NewObject<TPageControl>(this);
  PageControl->SetParent(this);
  PageControl->SetAlign(alClient);

  // Toolbars.
  tsToolbars = dialog_sheet(this, PageControl, u" Toolbars ");
  LabelToobars = dialog_label(this, tsToolbars, 4, 4, u"Toolb&ars:");
  lbBarsList = qxBarDialogControl<TListBox>(this, tsToolbars, 4, 20, 227, 213);
  lbBarsList->SetStyle(lbOwnerDrawFixed);
  BBarNew = qxBarDialogControl<TButton>(this, tsToolbars, 239, 21, 104, 22);
  BBarRename = qxBarDialogControl<TButton>(this, tsToolbars, 239, 50, 104, 22);
  BBarDelete = qxBarDialogControl<TButton>(this, tsToolbars, 239, 79, 104, 22);
  BBarReset = qxBarDialogControl<TButton>(this, tsToolbars, 239, 108, 104, 22);
  // The buttons take their caption, enabled state and click behaviour from the actions, so they
  // are given none of their own. Changing what a button does means changing its action.
  BBarNew->SetAction(aNewToolBar);
  BBarRename->SetAction(aRenameToolBar);
  BBarDelete->SetAction(aDeleteToolBar);
  BBarReset->SetAction(aResetToolBar);

  // Commands.
  tsItems = dialog_sheet(this, PageControl, u" Commands ");
  Panel5 = qxBarDialogPanel(this, tsItems, alTop, 25);
  LabelCategories = dialog_label(this, Panel5, 0, 6, u"Cate&gories:");
  LabelCommands = dialog_label(this, Panel5, 152, 6, u"Comman&ds:");
  // Placeholders that only hold a position. InitializeControls copies their parent and bounds to
  // the drop-down buttons shown at design time, then frees both panels whether or not such buttons
  // were made.
  CategoriesPopupButtonPlace = qxBarDialogControl<TPanel>(this, Panel5, 65, 6, 75, 17);
  CommandsPopupButtonPlace = qxBarDialogControl<TPanel>(this, Panel5, 207, 6, 134, 17);
  Panel6 = qxBarDialogPanel(this, tsItems, alBottom, 66);
  LabelDescription = dialog_label(this, Panel6, 0, 6, u"Description  ");
  Bevel1 = qxBarDialogControl<TBevel>(this, Panel6, 60, 12, 286, 2);
  Bevel1->SetShape(bsTopLine);
  DescriptionLabel = qxBarDialogControl<TLabel>(this, Panel6, 8, 22, 330, 40);
  DescriptionLabel->SetAutoSize(false);
  DescriptionLabel->SetWordWrap(true);
  // Descriptions are plain text, so an ampersand in one has to be shown and not turned into an
  // underlined accelerator.
  DescriptionLabel->SetShowAccelChar(false);
  lbCategories = NewObject<TListBox>(this);
  lbCategories->SetParent(tsItems);
  lbCategories->SetWidth(135);
  lbCategories->SetAlign(alLeft);
  lbItems = NewObject<TListBox>(this);
  lbItems->SetParent(tsItems);
  lbItems->SetWidth(194);
  lbItems->SetAlign(alRight);
  lbItems->SetStyle(lbOwnerDrawFixed);
  lbItems->SetItemHeight(22);
  lbItems->SetColor(clBtnFace);
  lbItems->SetOnDrawItem(TDrawItemEvent(this, &TqxBarCustomizationForm::lbItemsDrawItem));
  LabelCategories->SetFocusControl(lbCategories);

  // Options.
  tsOptions = dialog_sheet(this, PageControl, u" Options ");
  StandardOptionsPanel = qxBarDialogPanel(this, tsOptions, alClient, 0);
  // These three handlers serve the matching controls on both option panels and read the value from
  // the sender. The ToolTip boxes have a handler each, because the one on the enhanced panel must
  // also enable or disable the shortcut box below it.
  TNotifyEvent large_icons(this, &TqxBarCustomizationForm::CBLargeIconsClick);
  TNotifyEvent shortcuts(this, &TqxBarCustomizationForm::CBHint2Click);
  TNotifyEvent animations(this, &TqxBarCustomizationForm::ComboBoxMenuAnimationsClick);
  CBLargeIcons = dialog_check(this, StandardOptionsPanel, 24, 38, 300, large_icons);
  CBHint1 = dialog_check(this, StandardOptionsPanel, 24, 63, 300,
                         TNotifyEvent(this, &TqxBarCustomizationForm::CBHint1Click));
  CBHint2 = dialog_check(this, StandardOptionsPanel, 24, 85, 300, shortcuts);
  LabelMenuAnimations = dialog_label(this, StandardOptionsPanel, 24, 152, u"&Menu animations:");
  ComboBoxMenuAnimations = qxBarDialogControl<TComboBox>(this, StandardOptionsPanel, 134, 148, 93, 21);
  ComboBoxMenuAnimations->SetStyle(csDropDownList);
  ComboBoxMenuAnimations->SetOnClick(animations);
  LabelMenuAnimations->SetFocusControl(ComboBoxMenuAnimations);
  // Fills the same area as StandardOptionsPanel. UpdateOptions shows exactly one of the two,
  // chosen by the manager's paint style, so a setting that both panels offer needs a control on
  // each.
  EnhancedOptionsPanel = qxBarDialogPanel(this, tsOptions, alClient, 0);
  Label3 = dialog_label(this, EnhancedOptionsPanel, 8, 8, u"Personalized Menus and Toolbars  ");
  Bevel3 = qxBarDialogControl<TBevel>(this, EnhancedOptionsPanel, 8, 14, 330, 2);
  Bevel3->SetShape(bsTopLine);
  CBMenusShowRecentItemsFirst =
      dialog_check(this, EnhancedOptionsPanel, 20, 32, 310,
                   TNotifyEvent(this, &TqxBarCustomizationForm::CBMenusShowRecentItemsFirstClick));
  CBShowFullMenusAfterDelay = dialog_check(this, EnhancedOptionsPanel, 36, 52, 294,
                                           TNotifyEvent(this, &TqxBarCustomizationForm::CBShowFullMenusAfterDelayClick));
  BResetUsageData = qxBarDialogControl<TButton>(this, EnhancedOptionsPanel, 20, 76, 119, 22);
  BResetUsageData->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::BResetUsageDataClick));
  Label2 = dialog_label(this, EnhancedOptionsPanel, 8, 112, u"Other  ");
  Bevel2 = qxBarDialogControl<TBevel>(this, EnhancedOptionsPanel, 8, 118, 330, 2);
  Bevel2->SetShape(bsTopLine);
  CBLargeIconsEx = dialog_check(this, EnhancedOptionsPanel, 20, 132, 310, large_icons);
  CBHint1Ex = dialog_check(this, EnhancedOptionsPanel, 20, 152, 310,
                           TNotifyEvent(this, &TqxBarCustomizationForm::CBHint1ExClick));
  CBHint2Ex = dialog_check(this, EnhancedOptionsPanel, 36, 172, 294, shortcuts);
  Label1 = dialog_label(this, EnhancedOptionsPanel, 20, 200, u"&Menu animations:");
  ComboBoxMenuAnimationsEx = qxBarDialogControl<TComboBox>(this, EnhancedOptionsPanel, 132, 196, 93, 21);
  ComboBoxMenuAnimationsEx->SetStyle(csDropDownList);
  ComboBoxMenuAnimationsEx->SetOnClick(animations);
  Label1->SetFocusControl(ComboBoxMenuAnimationsEx);
  // The form resource lists the first four animations only; InitializeControls refills both.
  for (TComboBox* combo : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx})
    for (int i = 0; i < 4; ++i) combo->GetItems()->Add(kMenuAnimationCaptions[i]);

  // All commands.
  tsCommands = dialog_sheet(this, PageControl, u" All commands ");
  LAllCommands = qxBarDialogControl<TListBox>(this, tsCommands, 6, 8, 333, 200);
  LAllCommands->SetStyle(lbOwnerDrawFixed);
  LAllCommands->SetItemHeight(16);
  LAllCommands->SetMultiSelect(true);
  LAllCommands->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::LAllCommandsClick));
  LAllCommands->SetOnDrawItem(TDrawItemEvent(this, &TqxBarCustomizationForm::LAllCommandsDrawItem));
  LAllCommands->SetOnKeyDown(TKeyEvent(this, &TqxBarCustomizationForm::LAllCommandsKeyDown));
  CBShowCommandsWithShortCut = dialog_check(this, tsCommands, 6, 214, 333,
                                            TNotifyEvent(this, &TqxBarCustomizationForm::CBShowCommandsWithShortCutClick));
  CBShowCommandsWithShortCut->SetCaption(u"Show commands that may have a shortcut");
  // The filter starts switched on, so the first fill leaves out items whose class publishes no
  // ShortCut property.
  CBShowCommandsWithShortCut->SetChecked(true);

  // Groups.
  alGroupCustomize = NewObject<TActionList>(this);
  TNotifyEvent move_group(this, &TqxBarCustomizationForm::aMoveGroupExecute);
  TNotifyEvent move_group_item(this, &TqxBarCustomizationForm::aMoveGroupItemExecute);
  aAddGroup = dialog_action(this, alGroupCustomize, u"Add Group", u"Add Group (Ins)", 0, 0,
                            TNotifyEvent(this, &TqxBarCustomizationForm::aAddGroupExecute));
  aDeleteGroup = dialog_action(this, alGroupCustomize, u"Delete Group", u"Delete Group (Del)", 0, 1,
                               TNotifyEvent(this, &TqxBarCustomizationForm::aDeleteGroupExecute));
  // The tag is the step of the move: -1 goes towards the start of the list and 1 towards its end.
  // The up and down actions share one handler, which passes the tag on to
  // qxBarMoveSelectedObjects.
  aMoveUpGroup = dialog_action(this, alGroupCustomize, u"Move Up Group", u"Move Up Group", -1, 2, move_group);
  aMoveDownGroup = dialog_action(this, alGroupCustomize, u"Move Down Group", u"Move Down Group", 1, 3, move_group);
  aAddGroupItem = dialog_action(this, alGroupCustomize, u"&Add...", u"Add...", 0, 0,
                                TNotifyEvent(this, &TqxBarCustomizationForm::aAddGroupItemExecute));
  aDeleteGroupItem = dialog_action(this, alGroupCustomize, u"Delete", u"Delete", 0, 1,
                                   TNotifyEvent(this, &TqxBarCustomizationForm::aDeleteGroupItemExecute));
  aMoveUpGroupItem =
      dialog_action(this, alGroupCustomize, u"Move Up Item", u"Move Up Item", -1, 2, move_group_item);
  aMoveDownGroupItem = dialog_action(this, alGroupCustomize, String(), String(), 1, 3, move_group_item);
  aMoveDownGroupItem->SetName(u"aMoveDownGroupItem");
  aMoveDownGroupItem->SetCaption(u"aMoveDownGroupItem");

  tsGroups = dialog_sheet(this, PageControl, u"Groups");
  // Makes one half of the groups page: a box with a toolbar above a list. The toolbar and list go
  // out through the reference parameters, and a null action in AActions becomes a separator. Only
  // the left box gets a width of its own, since the other fills what remains. The list is
  // owner-drawn with variable row heights, so the caller must connect the measure and draw
  // handlers before rows are added.
  auto make_group_box = [&](const String& ACaption, TAlign AAlign, TToolBar*& ABar, TListBox*& AList,
                            std::initializer_list<TAction*> AActions) {
    auto* box = NewObject<TGroupBox>(this);
    box->SetParent(tsGroups);
    box->SetCaption(ACaption);
    if (AAlign == alLeft) box->SetWidth(171);
    box->SetAlign(AAlign);
    ABar = NewObject<TToolBar>(this);
    ABar->SetParent(box);
    ABar->SetFlat(true);
    ABar->SetShowHint(true);
    ABar->SetImages(imgGroups);
    for (TAction* action : AActions) {
      auto* button = NewObject<TToolButton>(this);
      button->SetParent(ABar);
      if (action)
        button->SetAction(action);
      else
        button->SetStyle(tbsSeparator);
    }
    AList = NewObject<TListBox>(this);
    AList->SetParent(box);
    AList->SetAlign(alClient);
    AList->SetStyle(lbOwnerDrawVariable);
    AList->SetMultiSelect(true);
    AList->SetBorderStyle(bsNone);
    return box;
  };
  gbGroups = make_group_box(u" Groups ", alLeft, tbGroups, lbGroups,
                            {aAddGroup, aDeleteGroup, nullptr, aMoveUpGroup, aMoveDownGroup});
  Panel7 = qxBarDialogPanel(this, tsGroups, alLeft, 4);
  // Left-aligned controls are stacked by their left edge. Starting the gap panel at the width of
  // the groups box, 171, places it to the right of that box and not in front of it.
  Panel7->SetLeft(gbGroups->GetWidth());
  gpGroupItems = make_group_box(u" Items ", alClient, tbGroupItems, lbGroupItems,
                                {aAddGroupItem, aDeleteGroupItem, nullptr, aMoveUpGroupItem, aMoveDownGroupItem});
  lbGroups->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::lbGroupsClick));
  lbGroups->SetOnDrawItem(TDrawItemEvent(this, &TqxBarCustomizationForm::lbGroupsDrawItem));
  lbGroups->SetOnMeasureItem(TMeasureItemEvent(this, &TqxBarCustomizationForm::lbGroupsMeasureItem));
  lbGroups->SetOnKeyDown(TKeyEvent(this, &TqxBarCustomizationForm::lbGroupsKeyDown));
  lbGroupItems->SetOnClick(TNotifyEvent(this, &TqxBarCustomizationForm::lbGroupItemsClick));
  lbGroupItems->SetOnDrawItem(TDrawItemEvent(this, &TqxBarCustomizationForm::lbGroupItemsDrawItem));
  lbGroupItems->SetOnMeasureItem(TMeasureItemEvent(this, &TqxBarCustomizationForm::lbGroupsMeasureItem));
  lbGroupItems->SetOnKeyDown(TKeyEvent(this, &TqxBarCustomizationForm::lbGroupItemsKeyDown));

  // Key tips: never shown as a tab.
  TabSheet1 = dialog_sheet(this, PageControl, u"Key Tips");
  TabSheet1->SetTabVisible(false);
  tvKeyTips = NewObject<TTreeView>(this);
  tvKeyTips->SetParent(TabSheet1);
  tvKeyTips->SetAlign(alClient);

  PageControl->SetActivePage(tsToolbars);
}

void TqxBarCustomizationForm::CreateEx(TqxBarManager* ABarManager) {
  TqxBarCustomCustomizationForm::CreateEx(ABarManager);
  AdjustBevel(LabelDescription, Bevel1);
  AdjustBevel(Label3, Bevel3);
  AdjustBevel(Label2, Bevel2);
  // InitializeControls makes this tab visible only for a manager in design mode, so at run time
  // the manager's link events are left untouched. DoDestroy repeats the test before it clears
  // them.
  if (tsCommands->GetTabVisible()) {
    TqxBarItemLinkEvent handler(this, &TqxBarCustomizationForm::HandleItemLinkChange);
    ABarManager->SetOnItemLinkAdd(handler);
    ABarManager->SetOnItemLinkChange(handler);
    ABarManager->SetOnItemLinkDelete(handler);
  }
}

// Moves the start of the line to the end of its label and keeps its right end in place. The
// description line runs from 60 to 346; beside a label that ends at 70 it becomes 276 wide. A
// label that reaches past the right end gives a width of 0 and not a negative one.
void TqxBarCustomizationForm::AdjustBevel(TLabel* ALabel, TBevel* ABevel) {
  int right = ABevel->GetLeft() + ABevel->GetWidth();
  int left = ALabel->GetLeft() + ALabel->GetWidth();
  ABevel->SetBounds(left, ABevel->GetTop(), std::max(right - left, 0), ABevel->GetHeight());
}

void TqxBarCustomizationForm::InitializeControls() {
  TqxBarManager* manager = GetBarManager();
  const bool designing = manager->GetDesigning();
  TCanvas* canvas = GetCanvas();
  // caption_width measures with whatever font this canvas holds, so the form's font has to be set
  // before the button widths are worked out.
  canvas->SetFont(GetFont());

  // Buttons.
  BResetUsageData->SetEnabled(!designing);
  BClose->SetCaption(u"Close");
  // The button is fitted to its caption and then placed against the right margin. A caption 26
  // pixels wide gives 26 + 49 = 75, and 366 - 6 - 75 = 285, the place BuildForm gave it. A wider
  // caption makes the button grow to the left.
  BClose->SetWidth(caption_width(canvas, BClose->GetCaption()) + 49);
  // The bottom panel spans the client width once aligned; it may not be aligned yet.
  BClose->SetLeft(GetClientWidth() - Panel2->GetWidth() - BClose->GetWidth());
  UpdateHelpButton();

  // Toolbars.
  BBarReset->SetVisible(!designing && manager->CanResetBars());
  LabelToobars->SetCaption(u"Toolb&ars:");
  LabelToobars->SetFocusControl(lbBarsList);
  tsToolbars->SetCaption(u" Toolbars ");

  // Commands.
  tsItems->SetCaption(u" Commands ");
  LabelCommands->SetFocusControl(lbItems);
  if (designing) {
    // Puts a drop-down button where a placeholder panel stands, with the same parent and bounds.
    // It must run before the placeholders are freed below.
    auto replace = [&](TPanel* APlace, TLabel* ALabel, TqxBarPopupMenu* AMenu) {
      auto* button = NewObject<TCheckableButton>(this);
      button->SetParent(APlace->GetParent());
      button->SetCaption(u"... modify");
      button->SetBoundsRect(APlace->GetBoundsRect());
      button->AdjustWithControl(ALabel);
      button->SetDropDownMenu(AMenu);
    };
    replace(CategoriesPopupButtonPlace, LabelCategories, CategoriesPopupMenu);
    replace(CommandsPopupButtonPlace, LabelCommands, CommandsPopupMenu);
  }
  // Both placeholders go in either mode, as nothing else uses them. This is one reason why
  // InitializeControls may run only once for a form: a second run in design mode would read the
  // bounds of panels that are gone.
  CategoriesPopupButtonPlace->Free();
  CategoriesPopupButtonPlace = nullptr;
  CommandsPopupButtonPlace->Free();
  CommandsPopupButtonPlace = nullptr;
  LabelCategories->SetCaption(u"Cate&gories:");
  LabelCommands->SetCaption(u"Comman&ds:");
  LabelDescription->SetCaption(u"Description  ");

  // Options. Both panels are captioned and both combos filled: the style, and with it the panel
  // shown, may change while the dialog is open.
  tsOptions->SetCaption(u" Options ");
  CBLargeIcons->SetCaption(u"&Large icons");
  CBHint1->SetCaption(u"Show Tool&Tips on toolbars");
  CBHint2->SetCaption(u"Show s&hortcut keys in ToolTips");
  LabelMenuAnimations->SetCaption(u"&Menu animations:");
  InitializeAnimationsCombo(LabelMenuAnimations, ComboBoxMenuAnimations);
  Label3->SetCaption(u"Personalized Menus and Toolbars  ");
  CBMenusShowRecentItemsFirst->SetCaption(u"Me&nus show recently used commands first");
  CBShowFullMenusAfterDelay->SetCaption(u"Show f&ull menus after a short delay");
  BResetUsageData->SetCaption(u"&Reset my usage data");
  BResetUsageData->SetWidth(caption_width(canvas, BResetUsageData->GetCaption()) + 17);
  Label2->SetCaption(u"Other  ");
  CBLargeIconsEx->SetCaption(u"&Large icons");
  CBHint1Ex->SetCaption(u"Show Tool&Tips on toolbars");
  CBHint2Ex->SetCaption(u"Show s&hortcut keys in ToolTips");
  Label1->SetCaption(u"&Menu animations:");
  InitializeAnimationsCombo(Label1, ComboBoxMenuAnimationsEx);

  // All commands.
  tsCommands->SetTabVisible(designing);
  // The old procedure is saved before the new one is set, because AllCommandsWndProc forwards to
  // it whatever it does not handle. Hooking the same list twice would save the form's own
  // procedure as the old one, and forwarding would then call itself without end.
  FAllCommandListBoxOldWndProc = LAllCommands->GetWindowProc();
  LAllCommands->SetWindowProc(TWndMethod(this, &TqxBarCustomizationForm::AllCommandsWndProc));

  // Groups.
  tsGroups->SetTabVisible(designing);
  FGroupListBoxOldWndProc = lbGroups->GetWindowProc();
  lbGroups->SetWindowProc(TWndMethod(this, &TqxBarCustomizationForm::GroupListBoxWndProc));
  FGroupItemListBoxOldWndProc = lbGroupItems->GetWindowProc();
  lbGroupItems->SetWindowProc(TWndMethod(this, &TqxBarCustomizationForm::GroupItemListBoxWndProc));
  // The groups list may already have a listener. It is kept here, called first by
  // HandleGroupsChanged and put back by RestoreManagerEvents. FGroupsHooked records that the swap
  // took place, since an empty saved event is a valid value and cannot show it.
  FGroupsOldChangeEvent = manager->GetGroups()->GetOnComponentListChanged();
  manager->GetGroups()->SetOnComponentListChanged(
      TkxComponentListChangeEvent(this, &TqxBarCustomizationForm::HandleGroupsChanged));
  FGroupsHooked = true;

  FillKeyTipsTree();
}

// Moves the combo to the right if its label needs the room, fills it and sizes it to its widest
// row. A label at 24 that is 90 wide asks for a left edge of 124, so a combo at 134 stays; at a
// width of 110 the edge becomes 144 and the combo moves. Rows are added in the order of
// kMenuAnimationCaptions because their index is used as the enumeration value.
void TqxBarCustomizationForm::InitializeAnimationsCombo(TLabel* ALabel, TComboBox* ACombo) {
  int min_left = ALabel->GetLeft() + ALabel->GetWidth() + 10;
  if (ACombo->GetLeft() < min_left) ACombo->SetLeft(min_left);
  TStrings* items = ACombo->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (const char16_t* caption : kMenuAnimationCaptions) items->Add(caption);
  items->EndUpdate();
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(ACombo->GetFont());
  int widest = 0;
  for (const char16_t* caption : kMenuAnimationCaptions) widest = std::max(widest, canvas->TextWidth(caption));
  ACombo->SetWidth(widest + 54);
}

// Mirrors the accessibility helpers of the manager's owner form as a tree of class names. The tree
// is emptied first, so it stays empty when a condition below ends the method early.
void TqxBarCustomizationForm::FillKeyTipsTree() {
  TTreeNodes* nodes = tvKeyTips->GetItems();
  nodes->Clear();
  TqxBarManager* manager = GetBarManager();
  TCustomForm* owner = dynamic_cast<TCustomForm*>(manager->GetOwner());
  // The walk starts from the owner's window. An owner that is not a form, or whose window has not
  // been made yet, has no root helper to ask for.
  if (!owner || !owner->HandleAllocated()) return;
  // Entering customizing mode has just made the bars' item controls again; a bar knows them as
  // its helper's children only once it has laid them out.
  for (int i = 0; i < manager->GetBars()->GetCount(); ++i)
    if (TCustomqxBarControl* control = manager->GetBars()->BarAt(i)->GetControl()) control->UpdateBar(false);
  IqxBarAccessibilityHelper* root = nullptr;
  if (!qxBarRootAccessibleObject(owner->GetHandle(), root) || !root) return;
  // The lambda receives itself as AAdd so that it can recurse. A hidden helper gets no node, but
  // its children are still visited and hang from the nearest visible ancestor: with A visible, B
  // hidden below it and C visible below B, the tree shows C directly under A. A helper without an
  // owner object gets a node with empty text.
  auto add = [&](auto&& AAdd, TkxAccessibilityHelper* AHelper, TTreeNode* AParent) -> void {
    TTreeNode* node = AParent;
    if (AHelper->GetVisible()) {
      TObject* object = AHelper->GetOwnerObject();
      node = nodes->AddChild(AParent, object ? object->ClassName() : String());
    }
    for (int i = 0; i < AHelper->GetChildCount(); ++i) AAdd(AAdd, AHelper->ChildHelper(i), node);
  };
  add(add, root->GetHelperObject(), nullptr);
}

// --- options ----------------------------------------------------------------------------------------------

void TqxBarCustomizationForm::UpdateOptions() {
  // Copies the manager's settings into the controls of both panels, hidden one included, so that
  // the other panel is already right when the paint style changes. The two dependent boxes are
  // enabled from the boxes above them, which therefore have to be set first.
  TqxBarManager* manager = GetBarManager();
  bool standard = manager->GetPaintStyle() == bmsStandard;
  StandardOptionsPanel->SetVisible(standard);
  EnhancedOptionsPanel->SetVisible(!standard);
  CBMenusShowRecentItemsFirst->SetChecked(manager->GetMenusShowRecentItemsFirst());
  CBShowFullMenusAfterDelay->SetChecked(manager->GetShowFullMenusAfterDelay());
  CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->GetChecked());
  CBLargeIcons->SetChecked(manager->GetLargeIcons());
  CBLargeIconsEx->SetChecked(manager->GetLargeIcons());
  CBHint1->SetChecked(manager->GetShowHint());
  CBHint1Ex->SetChecked(manager->GetShowHint());
  CBHint2->SetChecked(manager->GetShowShortCutInHint());
  CBHint2Ex->SetChecked(manager->GetShowShortCutInHint());
  CBHint2Ex->SetEnabled(CBHint1Ex->GetChecked());
  // The enumeration value serves directly as the row index. That requires the captions to be in
  // the order of TqxBarMenuAnimations and InitializeControls to have put all five rows in the
  // combos; with the four rows from BuildForm, index 4 would have no row.
  ComboBoxMenuAnimations->SetItemIndex(static_cast<int>(manager->GetMenuAnimations()));
  ComboBoxMenuAnimationsEx->SetItemIndex(static_cast<int>(manager->GetMenuAnimations()));
}

void TqxBarCustomizationForm::CBMenusShowRecentItemsFirstClick(TObject*) {
  CBShowFullMenusAfterDelay->SetEnabled(CBMenusShowRecentItemsFirst->GetChecked());
  GetBarManager()->SetMenusShowRecentItemsFirst(CBMenusShowRecentItemsFirst->GetChecked());
}

void TqxBarCustomizationForm::CBShowFullMenusAfterDelayClick(TObject*) {
  GetBarManager()->SetShowFullMenusAfterDelay(CBShowFullMenusAfterDelay->GetChecked());
}

void TqxBarCustomizationForm::BResetUsageDataClick(TObject*) { GetBarManager()->ResetUsageDataWithConfirmation(); }

void TqxBarCustomizationForm::CBLargeIconsClick(TObject* ASender) {
  GetBarManager()->SetLargeIcons(static_cast<TCheckBox*>(ASender)->GetChecked());
}

void TqxBarCustomizationForm::CBHint1Click(TObject*) { GetBarManager()->SetShowHint(CBHint1->GetChecked()); }

void TqxBarCustomizationForm::CBHint1ExClick(TObject*) {
  CBHint2Ex->SetEnabled(CBHint1Ex->GetChecked());
  GetBarManager()->SetShowHint(CBHint1Ex->GetChecked());
}

void TqxBarCustomizationForm::CBHint2Click(TObject* ASender) {
  GetBarManager()->SetShowShortCutInHint(static_cast<TCheckBox*>(ASender)->GetChecked());
}

void TqxBarCustomizationForm::ComboBoxMenuAnimationsClick(TObject* ASender) {
  int index = static_cast<TComboBox*>(ASender)->GetItemIndex();
  // The index is -1 while no row is chosen, and that is not a value of the enumeration, so it is
  // not passed on.
  if (index >= 0) GetBarManager()->SetMenuAnimations(static_cast<TqxBarMenuAnimations>(index));
}

void TqxBarCustomizationForm::UpdateHelpButton() {
  TqxBarManager* manager = GetBarManager();
  BHelp->SetGlyph(manager->GetHelpButtonGlyph());
  BHelp->SetVisible(manager->GetShowHelpButton());
}

void TqxBarCustomizationForm::BCloseClick(TObject*) { Close(); }

void TqxBarCustomizationForm::BHelpClick(TObject*) { ShowHelp(); }

// Indexes follow the order in which BuildForm makes the sheets: 0 is Toolbars, 1 Commands, 2
// Options. Adding a sheet in the middle of BuildForm shifts the numbers that callers pass.
void TqxBarCustomizationForm::SelectPage(int APageIndex) { PageControl->SetActivePageIndex(APageIndex); }

void TqxBarCustomizationForm::SwitchToItemsPage() { PageControl->SetActivePage(tsItems); }

void TqxBarCustomizationForm::SetDescription(const String& AText) { DescriptionLabel->SetCaption(AText); }

// --- lists ------------------------------------------------------------------------------------------------

void TqxBarCustomizationForm::DesignSelectionChanged(TObject*) {
  // The selection can still change while the application or this form is being taken down, when
  // the lists may no longer be usable, so such calls end here.
  if (Application->GetComponentState().Contains(csDestroying) || GetComponentState().Contains(csDestroying)) return;
  // Perform runs each list's window procedure at once, without the message queue. lbGroupItems is
  // not in this row because its selection does not come from the designer: it is kept in
  // FSelectedGroupItems.
  for (TListBox* list : {lbBarsList, lbItems, LAllCommands, lbGroups}) list->Perform(WM_LISTSYNCSELECTION, 0, 0);
}

void TqxBarCustomizationForm::RefreshAllLists() {
  // A null component with ccnAdded is what this form passes when no single object is meant. The
  // entries list needs no mention, as it is refreshed when lbGroups handles WM_LISTUPDATEACTIONS.
  for (TListBox* list : {lbBarsList, lbCategories, lbItems, LAllCommands, lbGroups})
    RefreshList(list, nullptr, ccnAdded);
}

void TqxBarCustomizationForm::HandleItemsChanged(TObject* ASender, TComponent* AComponent,
                                                 TkxComponentCollectionNotification AAction) {
  // The program's handler, which the base calls first, may free the manager with this dialog.
  const detail::component_watch self(this), manager(GetBarManager());
  TqxBarCustomCustomizationForm::HandleItemsChanged(ASender, AComponent, AAction);
  if (!self.alive() || !manager.alive()) return;
  // Like the commands list: an item that is being made or freed is listed once it is whole or gone,
  // but a leaving item's rows go at once.
  for (TListBox* list : {LAllCommands, lbGroupItems}) {
    if (AAction == ccnChanged) {
      RefreshList(list, AComponent, AAction);
    } else {
      DropLeavingObjectRow(list, AComponent, AAction);
      PostDeferredListSync(list);
    }
  }
}

void TqxBarCustomizationForm::RestoreManagerEvents() {
  TqxBarCustomCustomizationForm::RestoreManagerEvents();
  // The flag makes a repeated call harmless, and so is a call on a form whose InitializeControls
  // never ran. Without it an empty saved event could overwrite a listener that this form did not
  // replace.
  if (FGroupsHooked) {
    GetBarManager()->GetGroups()->SetOnComponentListChanged(FGroupsOldChangeEvent);
    FGroupsHooked = false;
  }
}

void TqxBarCustomizationForm::HandleGroupsChanged(TObject* ASender, TComponent* AComponent,
                                                  TkxComponentCollectionNotification AAction) {
  // The earlier listener hears of the change before the dialog's own list reacts to it, so
  // replacing its event does not cut it off.
  if (FGroupsOldChangeEvent) FGroupsOldChangeEvent(ASender, AComponent, AAction);
  RefreshList(lbGroups, AComponent, AAction);
}

void TqxBarCustomizationForm::lbItemsDrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState AState) {
  auto* item = static_cast<TqxBarItem*>(lbItems->GetItems()->GetObject(AIndex));
  if (!item) return;
  TqxBarCustomizationFormPainter* painter = qxBarCustomizationFormPainter(GetPainterClass());
  TCanvas* canvas = lbItems->GetCanvas();
  item->DrawCustomizationRow(canvas, ARect, AState.Contains(odSelected), painter);
  // The list paints nothing of its own below the rows, so the last row also fills the rest in the
  // painter's background colour. With three rows of 22 pixels in a client area 200 high, the strip
  // from 66 to 200 is filled. When the last row reaches the bottom edge, the strip is empty and is
  // skipped.
  if (AIndex == lbItems->GetCount() - 1) {
    TRect rest = lbItems->GetClientRect();
    rest.Top = ARect.Bottom;
    if (!rest.IsEmpty()) {
      canvas->GetBrush()->SetColor(painter->BrushColors(false, item));
      canvas->FillRect(rest);
    }
  }
  // The list's helper draws the focus rectangle once the row is drawn: a second one here would
  // invert it away again.
}

// --- all commands -----------------------------------------------------------------------------------------

String TqxBarCustomizationForm::LinksCountText(TqxBarItem* AItem) {
  return IntToStr(AItem->GetLinkCount()) + u" link(s)";
}

String TqxBarCustomizationForm::ShortCutText(TqxBarItem* AItem) { return ShortCutToText(AItem->GetShortCut()); }

void TqxBarCustomizationForm::RefillAllCommands() {
  // Only appends rows, so the list must be empty when a full refill is asked for; otherwise the
  // commands would be listed twice.
  TqxBarManager* manager = GetBarManager();
  TStrings* rows = LAllCommands->GetItems();
  const bool only_shortcuts = CBShowCommandsWithShortCut->GetChecked();
  for (int i = 0; i < manager->GetItemCount(); ++i) {
    TqxBarItem* item = manager->GetItem(i);
    if (item->GetCategory() < 0) continue;
    // Asks whether the item's class publishes the property, not whether a shortcut is assigned. An
    // item with an empty shortcut is therefore still listed, as the caption of the check box says.
    if (only_shortcuts && !IsPublishedProp(item, u"ShortCut")) continue;
    rows->AddObject(item->GetName(), item);
  }
  CalcAllCommandsColumns();
}

void TqxBarCustomizationForm::CalcAllCommandsColumns() {
  TCanvas* canvas = LAllCommands->GetCanvas();
  canvas->SetFont(LAllCommands->GetFont());
  FAllCommandsNameWidth = FAllCommandsCaptionWidth = FAllCommandsLinksCountWidth = FAllCommandsShortCutWidth = 0;
  for (int i = 0; i < LAllCommands->GetCount(); ++i) {
    auto* item = static_cast<TqxBarItem*>(LAllCommands->GetItems()->GetObject(i));
    FAllCommandsNameWidth = std::max(FAllCommandsNameWidth, canvas->TextWidth(item->GetName()));
    FAllCommandsCaptionWidth = std::max(FAllCommandsCaptionWidth, canvas->TextWidth(item->GetCaption()));
    FAllCommandsLinksCountWidth = std::max(FAllCommandsLinksCountWidth, canvas->TextWidth(LinksCountText(item)));
    FAllCommandsShortCutWidth = std::max(FAllCommandsShortCutWidth, canvas->TextWidth(ShortCutText(item)));
  }
  // The 40 is 10 pixels of spacing for each of the four columns, the same step
  // LAllCommandsDrawItem takes. Widths of 100, 80, 40 and 60 give an extent of 320. If the spacing
  // changes in one place it must change in the other, or the end of long rows cannot be scrolled
  // into view.
  int extent =
      FAllCommandsNameWidth + FAllCommandsCaptionWidth + FAllCommandsLinksCountWidth + FAllCommandsShortCutWidth + 40;
  if (LAllCommands->HandleAllocated()) SendMessageW(LAllCommands->GetHandle(), LB_SETHORIZONTALEXTENT, extent, 0);
}

void TqxBarCustomizationForm::AllCommandsWndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LISTREFILL:
    // WParam 0 asks for all rows. Any other value is the pointer of one item whose row number is
    // in LParam, and only its text is renewed. The range test ignores a row that has gone since.
    // The columns are measured again because a new name may be wider or narrower than the old one.
    if (AMessage.WParam == 0) {
      RefillAllCommands();
    } else if (int row = static_cast<int>(AMessage.LParam); row >= 0 && row < LAllCommands->GetCount()) {
      auto* item = reinterpret_cast<TqxBarItem*>(AMessage.WParam);
      LAllCommands->GetItems()->Put(row, item->GetName());
      CalcAllCommandsColumns();
    }
    return;
  case WM_LISTSYNCSELECTION:
    SyncListWithDesigner(LAllCommands);
    return;
  // This page has no actions to enable or disable, so the message ends here and does not reach the
  // list's own procedure.
  case WM_LISTUPDATEACTIONS:
    return;
  default:
    FAllCommandListBoxOldWndProc(AMessage);
  }
}

void TqxBarCustomizationForm::LAllCommandsDrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState) {
  auto* item = static_cast<TqxBarItem*>(LAllCommands->GetItems()->GetObject(AIndex));
  TCanvas* canvas = LAllCommands->GetCanvas();
  // The background is filled before the null test, so a row without an object is still wiped clean
  // and does not keep old pixels.
  canvas->FillRect(ARect);
  if (!item) return;
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  const int widths[] = {FAllCommandsNameWidth, FAllCommandsCaptionWidth, FAllCommandsLinksCountWidth,
                        FAllCommandsShortCutWidth};
  const String texts[] = {item->GetName(), item->GetCaption(), LinksCountText(item), ShortCutText(item)};
  const bool last_row = AIndex == LAllCommands->GetCount() - 1;
  const int client_bottom = LAllCommands->GetClientHeight();
  int x = 0;
  // Each text starts 5 pixels into its column and each column takes its width plus 10. With widths
  // of 100, 80 and 40 the texts start at 5, 115, 205 and 255, and the separators stand at 110, 200
  // and 250. No line follows the fourth column.
  for (int column = 0; column < 4; ++column) {
    draw_row_text(canvas, ARect.Left + x + 5, ARect.Top, texts[column]);
    x += widths[column] + 10;
    if (column == 3) break;
    int line_x = ARect.Left + x;
    canvas->GetPen()->SetColor(canvas->GetFont()->GetColor());
    canvas->MoveTo(line_x, ARect.Top);
    canvas->LineTo(line_x, ARect.Bottom);
    // Below the last row the separators run on to the bottom of the list, so the columns look like
    // a full grid. The pen changes to the window text colour there, because the font colour of a
    // selected row is meant for the highlight and not for the plain background.
    if (last_row && ARect.Bottom < client_bottom) {
      canvas->GetPen()->SetColor(clWindowText);
      canvas->MoveTo(line_x, ARect.Bottom);
      canvas->LineTo(line_x, client_bottom);
    }
  }
}

void TqxBarCustomizationForm::LAllCommandsClick(TObject*) { SyncSelectionToDesigner(LAllCommands); }

void TqxBarCustomizationForm::LAllCommandsKeyDown(TObject*, WORD& AKey, TShiftState) {
  if (AKey != VK_DELETE) return;
  // Like the Delete actions: nothing goes unless the designer lets every selected command go.
  bool any = false;
  for (int row = 0; row < LAllCommands->GetCount(); ++row) {
    if (!LAllCommands->GetSelected(row)) continue;
    any = true;
    if (!GetBarManager()->CanDeleteComponent(dynamic_cast<TComponent*>(LAllCommands->GetItems()->GetObject(row))))
      return;
  }
  // Reached only after every selected row has passed the check above, so a refusal for one command
  // leaves all of them in place. With no row selected the key does nothing.
  if (any) DeleteListObjects(LAllCommands, true);
}

void TqxBarCustomizationForm::CBShowCommandsWithShortCutClick(TObject*) {
  // The filter is applied while the rows are being filled, so a change of the box calls for a
  // whole refill.
  RefreshList(LAllCommands, nullptr, ccnAdded);
}

// Serves added, changed and deleted links alike, since each can alter the link count shown in the
// row. The update is posted and does not run inside the manager's notification.
void TqxBarCustomizationForm::HandleItemLinkChange(TqxBarManager*, TqxBarItemLink*) { PostDeferredListSync(LAllCommands); }

// --- groups -----------------------------------------------------------------------------------------------

TqxBarGroup* TqxBarCustomizationForm::FocusedGroup() {
  // In a multi-select list the item index is the row with the focus, not the selection. With
  // several groups selected, the entries list therefore shows the one focused last. The range test
  // covers -1 and an index that no longer has a row.
  int index = lbGroups->GetItemIndex();
  if (index < 0 || index >= lbGroups->GetCount()) return nullptr;
  return static_cast<TqxBarGroup*>(lbGroups->GetItems()->GetObject(index));
}

void TqxBarCustomizationForm::GroupListBoxWndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LISTREFILL:
    // Follows the same convention as AllCommandsWndProc: a zero WParam fills the whole list,
    // otherwise it is the group whose name is written to the row in LParam.
    if (AMessage.WParam == 0) {
      TqxBarManager* manager = GetBarManager();
      for (int i = 0; i < manager->GetGroupCount(); ++i)
        lbGroups->GetItems()->AddObject(manager->GetGroup(i)->GetName(), manager->GetGroup(i));
    } else if (int row = static_cast<int>(AMessage.LParam); row >= 0 && row < lbGroups->GetCount()) {
      lbGroups->GetItems()->Put(row, reinterpret_cast<TqxBarGroup*>(AMessage.WParam)->GetName());
    }
    return;
  case WM_LISTSYNCSELECTION:
    SyncListWithDesigner(lbGroups);
    return;
  case WM_LISTUPDATEACTIONS:
    // This is the link between the two lists. When the group actions are due for an update the
    // focused group may be another one, so the entries are filled again from it before the actions
    // are set.
    RefreshList(lbGroupItems, nullptr, ccnAdded);
    UpdateListActions(lbGroups, aAddGroup, nullptr, aMoveDownGroup, aMoveUpGroup, aDeleteGroup);
    return;
  default:
    FGroupListBoxOldWndProc(AMessage);
  }
}

void TqxBarCustomizationForm::RefillGroupItems() {
  TqxBarGroup* group = FocusedGroup();
  // Without a focused group nothing is added and the entries list stays empty.
  if (!group) return;
  for (int i = 0; i < group->GetCount(); ++i)
    lbGroupItems->GetItems()->AddObject(group->GetItem(i)->GetName(), group->GetItem(i));
}

// Selects the rows of the remembered entries, which is how a selection survives a refill or a
// move. Entries that were remembered but have no row any more are ignored by select_rows.
void TqxBarCustomizationForm::SelectGroupItemRows() {
  std::vector<TObject*> wanted;
  for (int i = 0; i < FSelectedGroupItems->GetCount(); ++i) wanted.push_back(FSelectedGroupItems->GetItem(i));
  select_rows(lbGroupItems, wanted);
}

// Adding needs a focused group but no selected entry, so that action is set here and passed as
// null below. The others are left to UpdateListActions, which is given the list.
void TqxBarCustomizationForm::UpdateGroupItemActions() {
  aAddGroupItem->SetEnabled(FocusedGroup() != nullptr);
  UpdateListActions(lbGroupItems, nullptr, nullptr, aMoveDownGroupItem, aMoveUpGroupItem, aDeleteGroupItem);
}

void TqxBarCustomizationForm::GroupItemListBoxWndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LISTREFILL:
    if (AMessage.WParam == 0) {
      RefillGroupItems();
    } else if (int row = static_cast<int>(AMessage.LParam); row >= 0 && row < lbGroupItems->GetCount()) {
      lbGroupItems->GetItems()->Put(row, reinterpret_cast<TComponent*>(AMessage.WParam)->GetName());
    }
    return;
  // Unlike the other two hooked lists, this one takes its selection from FSelectedGroupItems and
  // not from the designer. The actions follow afterwards because they depend on the rows just
  // selected.
  case WM_LISTSYNCSELECTION:
    SelectGroupItemRows();
    UpdateGroupItemActions();
    return;
  case WM_LISTUPDATEACTIONS:
    UpdateGroupItemActions();
    return;
  default:
    FGroupItemListBoxOldWndProc(AMessage);
  }
}

void TqxBarCustomizationForm::lbGroupsClick(TObject*) { SyncSelectionToDesigner(lbGroups); }

void TqxBarCustomizationForm::RememberSelectedGroupItems() {
  FSelectedGroupItems->Clear();
  for (TObject* object : selected_objects(lbGroupItems))
    FSelectedGroupItems->Add(static_cast<TqxBarComponent*>(object));
}

// The click is remembered inside the form and not sent to the designer, in contrast to
// lbGroupsClick. A later refill reads it back in SelectGroupItemRows.
void TqxBarCustomizationForm::lbGroupItemsClick(TObject*) {
  RememberSelectedGroupItems();
  UpdateGroupItemActions();
}

// Serves both lists of the groups page, so the font and canvas come from the control that asks.
// The two extra pixels leave one above and one below the text, which the draw handlers start at
// Top + 1; a text height of 13 gives rows of 15.
void TqxBarCustomizationForm::lbGroupsMeasureItem(TWinControl* AControl, int, int& AHeight) {
  TCanvas* canvas = static_cast<TListBox*>(AControl)->GetCanvas();
  canvas->SetFont(AControl->GetFont());
  AHeight = canvas->TextHeight(u"Wg") + 2;
}

void TqxBarCustomizationForm::lbGroupsDrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState) {
  TCanvas* canvas = lbGroups->GetCanvas();
  canvas->FillRect(ARect);
  canvas->GetFont()->SetStyle(TFontStyles{fsBold});
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  draw_row_text(canvas, ARect.Left + 2, ARect.Top + 1, lbGroups->GetItems()->Get(AIndex));
  // The canvas is shared by all rows and by later measuring, so the bold style is taken off again
  // once the row is drawn.
  canvas->GetFont()->SetStyle(TFontStyles{});
}

void TqxBarCustomizationForm::lbGroupItemsDrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState) {
  TCanvas* canvas = lbGroupItems->GetCanvas();
  canvas->FillRect(ARect);
  // A group can hold other groups as entries. They are drawn bold, like the rows of the groups
  // list, to set them apart from plain items.
  bool group = dynamic_cast<TqxBarGroup*>(lbGroupItems->GetItems()->GetObject(AIndex)) != nullptr;
  canvas->GetFont()->SetStyle(group ? TFontStyles{fsBold} : TFontStyles{});
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  draw_row_text(canvas, ARect.Left + 2, ARect.Top + 1, lbGroupItems->GetItems()->Get(AIndex));
  canvas->GetFont()->SetStyle(TFontStyles{});
}

void TqxBarCustomizationForm::ListKeyDown(WORD& AKey, TShiftState AShift, TAction* AAdd, TAction* ADelete,
                                          TAction* AMoveUp, TAction* AMoveDown) {
  // The shift state must be exactly Ctrl. Ctrl+Shift+Up does not match and stays with the list
  // box, whereas Insert and Delete work with any shift state.
  if (AShift == TShiftState{ssCtrl} && (AKey == VK_UP || AKey == VK_DOWN)) {
    (AKey == VK_UP ? AMoveUp : AMoveDown)->Execute();
    // Clearing the key keeps the list box from also moving its focus row after the action has
    // moved the selected ones.
    AKey = 0;
  } else if (AKey == VK_INSERT) {
    AAdd->Execute();
  } else if (AKey == VK_DELETE) {
    ADelete->Execute();
  }
}

void TqxBarCustomizationForm::lbGroupsKeyDown(TObject*, WORD& AKey, TShiftState AShift) {
  ListKeyDown(AKey, AShift, aAddGroup, aDeleteGroup, aMoveUpGroup, aMoveDownGroup);
}

void TqxBarCustomizationForm::lbGroupItemsKeyDown(TObject*, WORD& AKey, TShiftState AShift) {
  ListKeyDown(AKey, AShift, aAddGroupItem, aDeleteGroupItem, aMoveUpGroupItem, aMoveDownGroupItem);
}

void TqxBarCustomizationForm::aAddGroupExecute(TObject*) {
  TqxBarManager* manager = GetBarManager();
  TqxBarComponentList* groups = manager->GetGroups();
  TqxBarGroup* group = nullptr;
  // Creating and naming the group form one update, so listeners are not told about it between the
  // two steps. The catch block ends the update before passing the exception on, as an update left
  // open would hold back later notifications.
  groups->BeginUpdate();
  try {
    group = manager->CreateGroup();
    if (IqxBarDesigner* designer = manager->GetDesignHelper()) group->SetName(designer->UniqueName(u"qxBarGroup"));
  } catch (...) {
    groups->EndUpdate();
    throw;
  }
  groups->EndUpdate();
  // The group is selected only after the update has ended and its name is set, so that the lists
  // have had their chance to give it a row. Without a designer there is no selection to change.
  if (IqxBarDesigner* designer = manager->GetDesignHelper()) designer->SelectComponent(group, soExclusive);
  manager->NotifyDesignerModified();
}

void TqxBarCustomizationForm::aDeleteGroupExecute(TObject*) { DeleteListObjects(lbGroups, true); }

void TqxBarCustomizationForm::aMoveGroupExecute(TObject* ASender) {
  TqxBarComponentList* groups = GetBarManager()->GetGroups();
  groups->BeginUpdate();
  try {
    // The sender is the up or the down action, and its tag of -1 or 1 gives the direction. All
    // selected groups move within a single update.
    qxBarMoveSelectedObjects(lbGroups, groups, static_cast<int>(static_cast<TComponent*>(ASender)->GetTag()));
  } catch (...) {
    groups->EndUpdate();
    throw;
  }
  groups->EndUpdate();
  GetBarManager()->NotifyDesignerModified();
}

void TqxBarCustomizationForm::aAddGroupItemExecute(TObject*) {
  TqxBarGroup* group = FocusedGroup();
  if (!group) return;
  TList chosen;
  if (qxBarShowAddGroupItemsDialog(group, &chosen)) {
    TqxBarComponentList* entries = group->GetItems();
    entries->BeginUpdate();
    // The new entries replace the remembered selection, so the refresh below shows them selected.
    // Clearing happens only once the dialog was accepted; cancelling it keeps the old selection.
    FSelectedGroupItems->Clear();
    try {
      for (int i = 0; i < chosen.GetCount(); ++i) {
        auto* entry = static_cast<TqxBarComponent*>(chosen.Get(i));
        group->Add(entry);
        FSelectedGroupItems->Add(entry);
      }
    } catch (...) {
      entries->EndUpdate();
      throw;
    }
    entries->EndUpdate();
    RefreshList(lbGroupItems, nullptr, ccnAdded);
  }
  GetBarManager()->NotifyDesignerModified();
}

void TqxBarCustomizationForm::aDeleteGroupItemExecute(TObject*) {
  TqxBarGroup* group = FocusedGroup();
  if (!group) return;
  for (TObject* object : selected_objects(lbGroupItems)) group->Remove(static_cast<TqxBarComponent*>(object));
  RememberSelectedGroupItems();
  RefreshList(lbGroupItems, nullptr, ccnAdded);
  GetBarManager()->NotifyDesignerModified();
}

void TqxBarCustomizationForm::aMoveGroupItemExecute(TObject* ASender) {
  TqxBarGroup* group = FocusedGroup();
  if (!group) return;
  // The selection is stored as objects before anything moves. The refresh then selects the same
  // entries in their new rows, which lets the user press the move button again and carry them
  // further.
  RememberSelectedGroupItems();
  qxBarMoveSelectedObjects(lbGroupItems, group->GetItems(), static_cast<int>(static_cast<TComponent*>(ASender)->GetTag()));
  RefreshList(lbGroupItems, nullptr, ccnAdded);
  GetBarManager()->NotifyDesignerModified();
}
