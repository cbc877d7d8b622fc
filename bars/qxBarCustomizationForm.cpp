/*
 * Runs the toolbar customizing dialog: it lists a manager's bars, categories and commands, and
 * lets the user add, rename, move, reset and delete them. List rows carry the objects themselves,
 * so changes in the manager come in through hooked change events and RefreshList, while a
 * selection travels both ways between the lists and the manager's designer selection. Construction
 * happens in two stages, the components first and the hooking of the manager in CreateEx. Program
 * handlers may free the manager or the dialog in mid-call, so component watches and two file-level
 * flags guard the ways out.
 */
#include "bars/qxBarCustomizationForm.h"

#include <algorithm>

#include "bars/qxBarAddItemDialog.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarButton.h"
#include "bars/qxBarCombo.h"
#include "bars/qxBarContainerItem.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationListHelpers.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarManagerList.h"
#include "bars/qxBarNameDialog.h"
#include "bars/qxBarOffice11Painter.h"
#include "bars/qxBarOptions.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarRunTimeSelectionController.h"
#include "bars/qxBarStrs.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuEditor.h"
#include "bars/qxBarWindowRoutines.h"
#include "bars/qxBarXPPainter.h"
#include "bars/qxBars.h"
#include "controls/kxLookAndFeels.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Menus.h"
#include "platform/framework/MsgBox.h"
#include "platform/rtl/Format.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarCustomCustomizationForm) {}

// qxBarShowCustomizationForm creates the dialog through this class reference; while it is unset,
// asking for the dialog does nothing.
TqxBarCustomizationFormClass qxBarCustomizationFormClass;

namespace {

// At most one dialog exists for the whole program, whatever the number of managers. It is set once
// creation has returned and is null again before the dialog's destruction gets far, so other code
// does not reach a half-destroyed dialog through it.
TqxBarCustomCustomizationForm* active_form = nullptr;
// Set while the dialog's own destruction leaves customizing: that must not free it again.
bool form_closing = false;
// Set while the manager's leaving customizing frees the dialog: the dialog must not leave again.
bool form_hiding = false;

// Raises a flag for the length of a block and lowers it on return or exception alike. The
// destructor writes false and not the earlier value, so two scopes on the same flag must not be
// nested.
struct flag_scope {
  bool& Flag;
  explicit flag_scope(bool& AFlag) : Flag(AFlag) { Flag = true; }
  ~flag_scope() { Flag = false; }
};

String form_res(PResStringRec AString) { return kxTranslatedResString(AString); }

// The form a manager serves: the main form at design time, the master form at run time.
TCustomForm* manager_form(TqxBarManager* AManager) {
  return AManager->GetDesigning() ? AManager->GetMainForm() : AManager->GetMasterForm();
}

// Every visible bar window of the managers other than AManager draws again: their hatch follows
// whether a manager customizes.
void refresh_other_managers(TqxBarManager* AManager) {
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) {
    TqxBarManager* manager = TqxBarManagerList::Items(i);
    if (manager == AManager || manager->IsDestroying()) continue;
    for (int j = 0; j < manager->GetBars()->GetCount(); ++j) {
      TCustomqxBarControl* control = manager->GetBars()->BarAt(j)->GetControl();
      if (control == nullptr || !control->HandleAllocated() || !IsWindowVisible(control->GetHandle())) continue;
      control->UpdateDoubleBuffered();
      InvalidateRect(control->GetHandle(), nullptr, TRUE);
      // InvalidateRect reaches only the client area; SWP_FRAMECHANGED makes Windows work out the
      // frame again as well, without moving, resizing or activating the bar.
      SetWindowPos(control->GetHandle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

int confirm(const String& AText) { return qxBarMessageBox(AText, MB_OKCANCEL | MB_ICONWARNING); }

TObject* row_object(TCustomListBox* AListBox, int AIndex) { return AListBox->GetItems()->GetObject(AIndex); }

// The rows come out in ascending order. UpdateListActions and qxBarMoveSelectedObjects depend on
// that when they compare rows with positions or take the first and last selected object.
std::vector<int> selected_rows(TCustomListBox* AListBox) {
  std::vector<int> rows;
  for (int i = 0; i < AListBox->GetCount(); ++i)
    if (AListBox->GetSelected(i)) rows.push_back(i);
  return rows;
}

// In a multi-select list the item index is only the focused row, so the selection is set row by
// row before it. An index of -1 leaves nothing selected in either kind of list.
void select_only(TCustomListBox* AListBox, int AIndex) {
  if (AListBox->GetMultiSelect()) {
    for (int i = 0; i < AListBox->GetCount(); ++i) AListBox->SetSelected(i, i == AIndex);
  }
  AListBox->SetItemIndex(AIndex);
}

// SetFocus raises an error on a control that cannot take the focus, for instance while its form is
// hidden, hence the CanFocus test.
void focus_list(TCustomListBox* AListBox) {
  if (AListBox != nullptr && AListBox->CanFocus()) AListBox->SetFocus();
}

// Makes one button of the dialog's popup menus. ACategory is an index into BarManager1's own
// categories, not into those of the customized manager.
TqxBarButton* new_button(TComponent* AOwner, int ACategory, PResStringRec ACaption, TNotifyEvent AOnClick,
                         TShortCut AShortCut = 0) {
  auto* button = NewObject<TqxBarButton>(AOwner);
  button->SetCategory(ACategory);
  button->SetVisible(ivAlways);
  const String caption = form_res(ACaption);
  button->SetCaption(caption);
  String hint = caption;
  // A trailing ellipsis is dropped from the hint: "Rename..." gives the hint "Rename". A caption
  // that consists of just the three dots is kept, since cutting it would leave the hint empty.
  if (hint.size() > 3 && hint.substr(hint.size() - 3) == u"...") hint = hint.substr(0, hint.size() - 3);
  button->SetHint(hint);
  button->SetShortCut(AShortCut);
  button->SetOnClick(AOnClick);
  return button;
}

// The glyphs of the list actions, 16 x 16 on a fuchsia background that the image list masks:
// add, delete, move up, move down, add item, delete item. The categories' add and delete buttons
// show the first two.
enum class TActionGlyphShape { Plus, Cross, Up, Down };
struct TActionGlyph {
  TActionGlyphShape Kind;
  TColor Color;
};
// The position in this table becomes the image index that CreateFormComponents gives to the
// actions: 2 and 3 for the moves, 4 and 5 for adding and deleting an item. Reordering the entries
// means changing those numbers too.
const TActionGlyph kActionGlyphs[] = {
    {TActionGlyphShape::Plus, clGreen}, {TActionGlyphShape::Cross, clMaroon},
    {TActionGlyphShape::Up, clNavy},    {TActionGlyphShape::Down, clNavy},
    {TActionGlyphShape::Plus, clNavy},  {TActionGlyphShape::Cross, clBlack}};

void draw_action_glyph(TBitmap* ABitmap, const TActionGlyph& AGlyph) {
  ABitmap->SetSize(16, 16);
  TCanvas* canvas = ABitmap->GetCanvas();
  canvas->GetBrush()->SetColor(clFuchsia);
  canvas->FillRect(TRect(0, 0, 16, 16));
  canvas->GetBrush()->SetColor(AGlyph.Color);
  switch (AGlyph.Kind) {
  case TActionGlyphShape::Plus:
    canvas->FillRect(TRect(7, 3, 9, 13));
    canvas->FillRect(TRect(3, 7, 13, 9));
    break;
  case TActionGlyphShape::Cross:
    // Each pass draws one row of both diagonals, mirrored about the middle of the bitmap: at i = 4
    // the pixels 4 to 5 and 10 to 11, at i = 11 the pixels 11 to 12 and 3 to 4.
    for (int i = 4; i < 12; ++i) {
      canvas->FillRect(TRect(i, i, i + 2, i + 1));
      canvas->FillRect(TRect(15 - i - 1, i, 15 - i + 1, i + 1));
    }
    break;
  case TActionGlyphShape::Up:
  case TActionGlyphShape::Down:
    // Row 0 is the tip, 2 pixels wide (7 to 8), and row 4 the base, 10 pixels wide (3 to 12). An
    // up arrow grows downwards from y = 5 to 9, a down arrow upwards from y = 10 to 6.
    for (int row = 0; row < 5; ++row) {
      const int y = AGlyph.Kind == TActionGlyphShape::Up ? 5 + row : 10 - row;
      canvas->FillRect(TRect(7 - row, y, 9 + row, y + 1));
    }
    break;
  }
}

void add_action_glyphs(TCustomImageList* AImages) {
  for (const TActionGlyph& glyph : kActionGlyphs) {
    TBitmap bitmap;
    draw_action_glyph(&bitmap, glyph);
    AImages->AddMasked(&bitmap, clFuchsia);
  }
}

} // namespace

// --- creation ---------------------------------------------------------------------------------------

TqxBarCustomCustomizationForm::TqxBarCustomCustomizationForm(TqxBarManager* ABarManager)
    : TForm(nullptr), FBarManager(ABarManager) {
  // Only what needs no list box is set up here. The lists are first asked for in CreateEx, which
  // AfterConstruction calls when the constructors of derived forms have run as well.
  SetCaption(form_res(&qxSBAR_CAPTION));
  SetWidth(374);
  SetHeight(344);
  SetBorderIcons({biSystemMenu});
  SetPosition(poScreenCenter);
  SetColor(clBtnFace);
  CreateFormComponents();
}

// Builds the images, the actions, a private bar manager and the two popup menus. The components
// are owned by the form and go with it. The customized manager is not touched yet.
void TqxBarCustomCustomizationForm::CreateFormComponents() {
  using TSelf = TqxBarCustomCustomizationForm;
  imgGroups = NewObject<TImageList>(this);
  add_action_glyphs(imgGroups);
  alCustomize = NewObject<TActionList>(this);
  // An image index of -1 means no image. The tag matters only to actions that share a handler and
  // must be told apart by it.
  auto action = [&](const String& ACategory, const String& ACaption, int AImage, void (TSelf::*AHandler)(TObject*),
                    int ATag = 0) {
    auto* a = NewObject<TAction>(this);
    a->SetActionList(alCustomize);
    a->SetCategory(ACategory);
    a->SetCaption(ACaption);
    a->SetImageIndex(AImage);
    a->SetTag(ATag);
    a->SetOnExecute(TNotifyEvent(this, AHandler));
    return a;
  };
  aAddItem = action(u"Items", u"Add Item", 4, &TSelf::aAddItemExecute);
  aNewToolBar = action(u"ToolBars", form_res(&qxSBAR_TNEW), -1, &TSelf::aNewToolBarExecute);
  aRenameToolBar = action(u"ToolBars", form_res(&qxSBAR_TRENAME), -1, &TSelf::aRenameToolBarExecute);
  aDeleteToolBar = action(u"ToolBars", form_res(&qxSBAR_TDELETE), -1, &TSelf::aDeleteToolBarExecute);
  aResetToolBar = action(u"ToolBars", form_res(&qxSBAR_TRESET), -1, &TSelf::aResetToolBarExecute);
  aDeleteItem = action(u"Items", u"Delete Item", 5, &TSelf::aDeleteItemExecute);
  // Both moves run aMoveItemExecute, which takes the direction from the sign of the tag: -1 is up,
  // 1 is down.
  aMoveUpItem = action(u"Items", u"Move Up", 2, &TSelf::aMoveItemExecute, -1);
  aMoveDownItem = action(u"Items", u"Move Down", 3, &TSelf::aMoveItemExecute, 1);
  aSubMenuEditor = action(u"Items", u"SubMenu Editor...", -1, &TSelf::aSubMenuEditorExecute);
  aClearItemList = action(u"Items", u"Clear", -1, &TSelf::aClearItemListExecute);

  // This manager serves just the dialog's own popup menus. FBarManager is the one being
  // customized; mixing the two up would put the dialog's buttons among the user's commands.
  BarManager1 = NewObject<TqxBarManager>(this);
  BarManager1->GetCategories()->Clear();
  // The order fixes the category numbers passed to new_button below: 0 for the Categories buttons,
  // 1 for the Commands buttons.
  BarManager1->GetCategories()->Add(u"Categories");
  BarManager1->GetCategories()->Add(u"Commands");
  BarManager1->GetImageOptions()->SetStretchGlyphs(false);
  BarManager1->SetUseSystemFont(false);
  CategoriesAdd = new_button(this, 0, &qxSBAR_ADDEX, TNotifyEvent(this, &TSelf::CategoriesAddClick));
  CategoriesInsert =
      new_button(this, 0, &qxSBAR_INSERTEX, TNotifyEvent(this, &TSelf::CategoriesInsertClick), VK_INSERT);
  CategoriesRename = new_button(this, 0, &qxSBAR_RENAMEEX, TNotifyEvent(this, &TSelf::CategoriesRenameClick));
  CategoriesVisible = new_button(this, 0, &qxSBAR_VISIBLE, TNotifyEvent(this, &TSelf::CategoriesVisibleClick));
  CategoriesVisible->SetButtonStyle(bsChecked);
  CategoriesItemsVisible = NewObject<TqxBarCombo>(this);
  CategoriesItemsVisible->SetCategory(0);
  CategoriesItemsVisible->SetVisible(ivAlways);
  CategoriesItemsVisible->SetCaption(u"Items Visible:");
  CategoriesItemsVisible->SetHint(u"Items Visible:");
  CategoriesItemsVisible->SetWidth(100);
  CategoriesItemsVisible->SetShowEditor(false);
  // The position of each text is cast to TqxBarItemVisible and back by
  // CategoriesItemsVisibleChange and CategoriesPopupMenuPopup, so the order here has to stay that
  // of the enumeration.
  CategoriesItemsVisible->GetItems()->Add(u"Never");
  CategoriesItemsVisible->GetItems()->Add(u"InCustomizing");
  CategoriesItemsVisible->GetItems()->Add(u"Always");
  CategoriesItemsVisible->SetOnChange(TNotifyEvent(this, &TSelf::CategoriesItemsVisibleChange));
  CategoriesDelete =
      new_button(this, 0, &qxSBAR_DELETE, TNotifyEvent(this, &TSelf::CategoriesDeleteClick), VK_DELETE);
  draw_action_glyph(CategoriesAdd->GetGlyph(), kActionGlyphs[0]);
  draw_action_glyph(CategoriesDelete->GetGlyph(), kActionGlyphs[1]);
  CommandsAdd = new_button(this, 1, &qxSBAR_ADDEX, TNotifyEvent(this, &TSelf::CommandsAddClick), VK_INSERT);
  CommandsDelete = new_button(this, 1, &qxSBAR_DELETE, TNotifyEvent(this, &TSelf::CommandsDeleteClick), VK_DELETE);
  CommandsClear = new_button(this, 1, &qxSBAR_CLEAR, TNotifyEvent(this, &TSelf::CommandsClearClick));
  CommandsMoveUp =
      new_button(this, 1, &qxSBAR_MOVEUP, TNotifyEvent(this, &TSelf::CommandsMoveUpClick), scCtrl | VK_UP);
  CommandsMoveDown =
      new_button(this, 1, &qxSBAR_MOVEDOWN, TNotifyEvent(this, &TSelf::CommandsMoveDownClick), scCtrl | VK_DOWN);
  CommandsSubMenuEditor =
      new_button(this, 1, &qxSBAR_SUBMENUEDITOR, TNotifyEvent(this, &TSelf::CommandsSubMenuEditorClick));

  // Each pair names a button and whether a separator group begins at it. The AOnPopup handler runs
  // as the menu opens and brings the enabled and checked states up to date, so nothing has to
  // maintain them between popups.
  auto popup = [&](std::initializer_list<std::pair<TqxBarItem*, bool>> ALinks, void (TSelf::*AOnPopup)(TObject*)) {
    auto* menu = NewObject<TqxBarPopupMenu>(this);
    menu->SetBarManager(BarManager1);
    for (const auto& [item, group] : ALinks) {
      TqxBarItemLink* link = menu->GetItemLinks()->Add();
      link->SetItem(item);
      if (group) link->SetBeginGroup(true);
    }
    menu->SetOnPopup(TNotifyEvent(this, AOnPopup));
    return menu;
  };
  CategoriesPopupMenu = popup({{CategoriesAdd, false},
                               {CategoriesInsert, false},
                               {CategoriesRename, false},
                               {CategoriesVisible, true},
                               {CategoriesItemsVisible, false},
                               {CategoriesDelete, true}},
                              &TSelf::CategoriesPopupMenuPopup);
  CommandsPopupMenu = popup({{CommandsAdd, false},
                             {CommandsDelete, false},
                             {CommandsClear, false},
                             {CommandsMoveUp, true},
                             {CommandsMoveDown, false},
                             {CommandsSubMenuEditor, true}},
                            &TSelf::CommandsPopupMenuPopup);
}

TqxBarCustomCustomizationForm::~TqxBarCustomCustomizationForm() = default;

// The hooking waits until the whole object is constructed, because CreateEx calls on lists and
// painters that a derived form may supply; during the base constructor a virtual call would not
// reach the derived class.
void TqxBarCustomCustomizationForm::AfterConstruction() {
  TForm::AfterConstruction();
  CreateEx(FBarManager);
}

// Ties the finished form to its manager, in an order that matters. The list helpers exist before
// the first refresh sends messages to the lists, the manager's selection is saved before
// HookManager may replace it, and the lists are filled last, by BarManagerStyleChanged.
void TqxBarCustomCustomizationForm::CreateEx(TqxBarManager* ABarManager) {
  FBarManager = ABarManager;
  SetPopupMode(pmAuto);
  FBarListBoxHelper = new TqxBarCustomizationFormBarListHelper(this, GetBarsList());
  FCategoryListBoxHelper = new TqxBarCustomizationFormCategoryListHelper(this, GetCategoriesList());
  FItemsListBoxHelper = new TqxBarCustomizationFormItemsListHelper(this, GetItemsList());
  // Only the name and character set are taken over. The size stays the form's own, as its layout
  // depends on it.
  GetFont()->SetName(FBarManager->GetFont()->GetName());
  GetFont()->SetCharset(FBarManager->GetFont()->GetCharset());
  SetOnClose(TCloseEvent(this, &TqxBarCustomCustomizationForm::FormClose));
  SetOnDestroy(TNotifyEvent(this, &TqxBarCustomCustomizationForm::FormDestroy));
  SetOnShow(TNotifyEvent(this, &TqxBarCustomCustomizationForm::FormShow));
  SetOnHide(TNotifyEvent(this, &TqxBarCustomCustomizationForm::FormHide));
  // Remembers what was selected before the dialog came up; FormDestroy gives it back when
  // customizing ends. Entries that are not components are left out.
  FSelectionList = std::make_unique<TkxComponentList>();
  {
    TList selection;
    FBarManager->GetSelection(&selection);
    for (int i = 0; i < selection.GetCount(); ++i)
      if (auto* component = dynamic_cast<TComponent*>(static_cast<TObject*>(selection.Get(i))))
        FSelectionList->Add(component);
  }
  // The height the form has at this point becomes the smallest one. WndProc keeps the width from
  // being dragged, so the height is all the user can change.
  GetConstraints()->SetMinHeight(GetHeight());
  LoadCaptions();
  HookManager();
  InitializeControls();
  BarManagerStyleChanged();
}

// Reads the resource strings again, so that texts replaced since construction show up. The actions
// of the Items group and the Items Visible combo are missing here because their captions are
// literals, not resources.
void TqxBarCustomCustomizationForm::LoadCaptions() {
  SetCaption(form_res(&qxSBAR_CAPTION));
  aNewToolBar->SetCaption(form_res(&qxSBAR_TNEW));
  aRenameToolBar->SetCaption(form_res(&qxSBAR_TRENAME));
  aDeleteToolBar->SetCaption(form_res(&qxSBAR_TDELETE));
  aResetToolBar->SetCaption(form_res(&qxSBAR_TRESET));
  CategoriesAdd->SetCaption(form_res(&qxSBAR_ADDEX));
  CategoriesInsert->SetCaption(form_res(&qxSBAR_INSERTEX));
  CategoriesRename->SetCaption(form_res(&qxSBAR_RENAMEEX));
  CategoriesVisible->SetCaption(form_res(&qxSBAR_VISIBLE));
  CategoriesDelete->SetCaption(form_res(&qxSBAR_DELETE));
  CommandsAdd->SetCaption(form_res(&qxSBAR_ADDEX));
  CommandsDelete->SetCaption(form_res(&qxSBAR_DELETE));
  CommandsClear->SetCaption(form_res(&qxSBAR_CLEAR));
  CommandsMoveUp->SetCaption(form_res(&qxSBAR_MOVEUP));
  CommandsMoveDown->SetCaption(form_res(&qxSBAR_MOVEDOWN));
  CommandsSubMenuEditor->SetCaption(form_res(&qxSBAR_SUBMENUEDITOR));
}

// Takes over the manager's two change events and keeps the old handlers, which HandleBarsChanged
// and HandleItemsChanged still call. At run time there is no designer to hold a selection, so a
// selection controller of the dialog's own is installed as design helper; at design time the
// host's designer stays in charge.
void TqxBarCustomCustomizationForm::HookManager() {
  BarManager1->GetFont()->Assign(FBarManager->GetFont());
  if (!FBarManager->GetDesigning()) {
    FRunTimeSelection = TInterfaceRef<TqxBarRunTimeSelectionController>(new TqxBarRunTimeSelectionController());
    // The callback is connected before the first bar is selected below, so that this first
    // selection is already reported to the dialog.
    FRunTimeSelection->SetOnSelectionChanged(
        TNotifyEvent(this, &TqxBarCustomCustomizationForm::DesignSelectionChanged));
    FBarManager->SetDesignHelper(FRunTimeSelection.Get());
    if (FBarManager->GetBars()->GetCount() > 0)
      FBarManager->SelectComponent(FBarManager->GetBars()->BarAt(0), soExclusive);
  }
  // The old handler has to be read before the new one is set. Otherwise the dialog would save its
  // own handler and call itself without end.
  FBarsOldChangeEvent = FBarManager->GetBars()->GetOnChange();
  FBarManager->GetBars()->SetOnChange(
      TkxComponentCollectionChangeEvent(this, &TqxBarCustomCustomizationForm::HandleBarsChanged));
  FItemsOldChangeEvent = FBarManager->GetOnItemListChanged();
  FBarManager->SetOnItemListChanged(
      TkxComponentListChangeEvent(this, &TqxBarCustomCustomizationForm::HandleItemsChanged));
  FManagerHooked = true;
}

// The flag makes a second call harmless and keeps a form that never hooked the manager from
// overwriting its events with empty handlers. It is lowered first, before the events are put back.
void TqxBarCustomCustomizationForm::RestoreManagerEvents() {
  if (!FManagerHooked) return;
  FManagerHooked = false;
  FBarManager->GetBars()->SetOnChange(FBarsOldChangeEvent);
  FBarManager->SetOnItemListChanged(FItemsOldChangeEvent);
}

// The style bits are replaced, not extended, so border settings made through properties do not
// show in the window style.
void TqxBarCustomCustomizationForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  AParams.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  AParams.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  AParams.WindowClass.style |= CS_OWNDC | CS_SAVEBITS;
  // A popup window given this parent is owned by it: Windows keeps the dialog above the manager's
  // form and hides it when that form is minimized. Without a window handle there the parent chosen
  // by the base class stays.
  if (TCustomForm* form = manager_form(FBarManager); form != nullptr && form->HandleAllocated())
    AParams.WndParent = form->GetHandle();
}

// --- closing ----------------------------------------------------------------------------------------

void TqxBarCustomCustomizationForm::FormClose(TObject*, TCloseAction& AAction) { AAction = caFree; }

// The dialog ends in one of two ways. When the user closes it, customizing is still on and is
// ended here, with form_closing raised so that qxBarShowCustomizationForm does not free the form a
// second time. When the manager leaves customizing first, form_hiding is raised and the call back
// into the manager is skipped.
void TqxBarCustomCustomizationForm::FormDestroy(TObject*) {
  // Cleared before the manager is told, so that code run by the notification finds no active
  // dialog.
  if (active_form == this) active_form = nullptr;
  RestoreManagerEvents();
  // OnHideCustomizingForm may free the manager with its form.
  const detail::component_watch manager(FBarManager);
  if (!form_hiding && FBarManager->GetIsCustomizing() && !FBarManager->IsDestroying()) {
    flag_scope closing(form_closing);
    FBarManager->Customizing(false);
  }
  // The manager went during its own notification. The saved selection is dropped and no further
  // use is made of FBarManager, which now points to freed memory.
  if (!manager.alive()) {
    FSelectionList.reset();
    return;
  }
  // The selection saved by CreateEx is given back only now, after customizing has ended. It is
  // copied first, so that FSelectionList is already gone when SetSelection tells others about the
  // change.
  if (FSelectionList) {
    TList selection;
    for (int i = 0; i < FSelectionList->GetCount(); ++i) selection.Add(FSelectionList->GetItem(i));
    FSelectionList.reset();
    if (!FBarManager->IsDestroying()) FBarManager->SetSelection(&selection);
  }
}

// The helpers give the lists their window procedures back while the lists still stand: the form's
// controls go right after its OnDestroy.
void TqxBarCustomCustomizationForm::DoDestroy() {
  // The customizing that ends in OnDestroy tells the program, whose handler may free the manager.
  const detail::component_watch manager(FBarManager);
  // The base class fires OnDestroy, and with it FormDestroy, which still works with the run-time
  // selection controller. Helpers and controller are therefore released only after it returns.
  TForm::DoDestroy();
  delete FBarListBoxHelper;
  delete FCategoryListBoxHelper;
  delete FItemsListBoxHelper;
  FBarListBoxHelper = FCategoryListBoxHelper = FItemsListBoxHelper = nullptr;
  if (FRunTimeSelection) {
    // The helper is taken away only if it is still the dialog's. One that was installed in the
    // meantime is left in place.
    if (manager.alive() && FBarManager->GetDesignHelper() == FRunTimeSelection.Get())
      FBarManager->SetDesignHelper(nullptr);
    // The controller is held by reference and could outlive this one. Without its callback cut it
    // would then report a selection to a freed dialog.
    FRunTimeSelection->SetOnSelectionChanged(nullptr);
    FRunTimeSelection = nullptr;
  }
}

// --- inactivity of the rest of the application ------------------------------------------------------

void TqxBarCustomCustomizationForm::FormShow(TObject*) { MakeOtherWindowsInactive(); }

void TqxBarCustomCustomizationForm::FormHide(TObject*) { MakeOtherWindowsActive(); }

// Every other form is disabled, the customized manager's too: its bars take the mouse through
// the manager's hook while customizing. The customized manager's floating bars stay enabled.
void TqxBarCustomCustomizationForm::MakeOtherWindowsInactive() {
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) {
    TqxBarManager* manager = TqxBarManagerList::Items(i);
    TCustomForm* form = manager_form(manager);
    // A form without a window has nothing to disable, and the dialog must not disable itself: its
    // own BarManager1 is a bar manager too.
    if (form == nullptr || !form->HandleAllocated() || form == this) continue;
    if (manager != FBarManager) manager->DisableFloatingBars();
    // The handles are noted in FDisabledWindows, from which MakeOtherWindowsActive enables the
    // windows again.
    kxDisableAndRememberWindow(FDisabledWindows, form->GetHandle());
  }
}

// Undoes MakeOtherWindowsInactive. It may run twice, from FormHide and again from
// DestroyWindowHandle; the list is emptied at the end, so the second run finds no window left to
// enable.
void TqxBarCustomCustomizationForm::MakeOtherWindowsActive() {
  for (int i = 0; i < TqxBarManagerList::Count(); ++i) TqxBarManagerList::Items(i)->EnableFloatingBars();
  kxEnableRememberedWindows(&FDisabledWindows);
  FDisabledWindows.clear();
}

// The other windows are enabled while the dialog's window still stands. Windows picks the next
// active window as this one goes, and with the owner still disabled the activation could pass to
// another application.
void TqxBarCustomCustomizationForm::DestroyWindowHandle() {
  MakeOtherWindowsActive();
  TForm::DestroyWindowHandle();
}

// A position change with neither flag, such as a plain move, leaves the visibility as it is. Going
// through Show and Hide also runs FormShow and FormHide, and with them the disabling and enabling
// of the other windows.
void TqxBarCustomCustomizationForm::UpdateVisibility(WINDOWPOS& AWindowPos) {
  if (AWindowPos.flags & SWP_SHOWWINDOW)
    Show();
  else if (AWindowPos.flags & SWP_HIDEWINDOW)
    Hide();
}

// --- window messages --------------------------------------------------------------------------------

void TqxBarCustomCustomizationForm::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_NCHITTEST:
    TForm::WndProc(AMessage);
    // Only the height may change.
    switch (AMessage.Result) {
    // The side borders answer as client area and so cannot be dragged. A corner falls back to its
    // horizontal edge: HTTOPLEFT becomes HTTOP, which changes the height alone.
    case HTLEFT:
    case HTRIGHT: AMessage.Result = HTCLIENT; break;
    case HTTOPLEFT:
    case HTTOPRIGHT: AMessage.Result = HTTOP; break;
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT: AMessage.Result = HTBOTTOM; break;
    default: break;
    }
    return;
  case WM_ACTIVATE: {
    TForm::WndProc(AMessage);
    // The dialog may be on its way out, or the manager may be activating a form itself at this
    // moment. In both cases the activation is not passed on to the manager.
    if (GetComponentState().Contains(csDestroying) || FBarManager->GetInternalState().Contains(bisFormActivating))
      return;
    // The application's form stays active for its bars and keeps its active caption while the
    // dialog has the focus: also when the dialog takes the focus from the form, which has just
    // been told it lost it. The manager gets the activation itself: the form's own handling of
    // it would take the focus back from the dialog.
    TCustomForm* form = manager_form(FBarManager);
    // On deactivation LParam holds the window that becomes active. If that is the manager's form,
    // it gets an activation of its own and the block below is skipped, as telling it WA_INACTIVE
    // would contradict that. If it is another window, the form is told that it lost the activation
    // along with the dialog.
    const bool activating = LOWORD(AMessage.WParam) != WA_INACTIVE;
    if (form != nullptr && form->HandleAllocated() &&
        (activating || reinterpret_cast<HWND>(AMessage.LParam) != form->GetHandle())) {
      FBarManager->HandleOwnerMessage(form->GetHandle(), WM_ACTIVATE, AMessage.WParam, AMessage.LParam);
      // WM_NCACTIVATE changes only how the caption is drawn. The form looks active with the dialog
      // and inactive without it, while the focus stays where it is.
      SendMessageW(form->GetHandle(), WM_NCACTIVATE, activating, 0);
    }
    return;
  }
  case WM_LISTDEFERREDREFRESH: {
    // The requests queued meanwhile are taken now; each list named is rebuilt once.
    std::vector<TCustomListBox*> lists{reinterpret_cast<TCustomListBox*>(AMessage.WParam)};
    // Five requests queued for the items list end in one rebuild: the first to be dispatched takes
    // the other four out of the queue, and the search in lists keeps the same list from being
    // entered again.
    MSG msg;
    while (qxBarPeekMessage(msg, GetHandle(), WM_LISTDEFERREDREFRESH, WM_LISTDEFERREDREFRESH))
      if (auto* list = reinterpret_cast<TCustomListBox*>(msg.wParam); std::find(lists.begin(), lists.end(), list) == lists.end())
        lists.push_back(list);
    for (TCustomListBox* list : lists) RefreshList(list, nullptr, ccnAdded);
    return;
  }
  default: TForm::WndProc(AMessage);
  }
}

// Scrolls the list under the pointer when the focus is elsewhere, for instance on a button. With a
// list focused it steps aside and leaves Result at 0, so the message goes its usual way; 1 reports
// it as handled.
void TqxBarCustomCustomizationForm::MouseWheelHandler(TMessage& AMessage) {
  AMessage.Result = 0;
  if (AMessage.Msg != WM_MOUSEWHEEL) return;
  if (dynamic_cast<TCustomListBox*>(GetActiveControl()) != nullptr) return;
  // The two halves are signed screen coordinates. On a monitor left of the primary one x is
  // negative: 0xFFF6 has to be read as -10, not as 65526.
  POINT pt{static_cast<short>(LOWORD(AMessage.LParam)), static_cast<short>(HIWORD(AMessage.LParam))};
  HWND wnd = WindowFromPoint(pt);
  TCustomListBox* list = nullptr;
  for (TCustomListBox* candidate : {GetBarsList(), GetCategoriesList(), GetItemsList()})
    if (candidate != nullptr && candidate->HandleAllocated() && candidate->GetHandle() == wnd) list = candidate;
  if (list == nullptr) {
    // The pointer may be over a list box other than the three main ones. It is accepted only if it
    // sits on this form.
    auto* control = dynamic_cast<TCustomListBox*>(FindControl(wnd));
    if (control == nullptr || GetParentForm(control) != this) return;
    list = control;
  }
  // Stays at three lines if the system setting cannot be read.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // The cast keeps the sign: one notch towards the user is -120, which read as unsigned would be
  // 65416 and scroll the wrong way. Only the sign is used below, not the size.
  const short delta = static_cast<short>(HIWORD(AMessage.WParam));
  for (UINT i = 0; i < lines; ++i)
    SendMessageW(list->GetHandle(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  AMessage.Result = 1;
}

// --- properties -------------------------------------------------------------------------------------

TkxCustomLookAndFeelPainter* TqxBarCustomCustomizationForm::GetLookAndFeelPainter() const {
  return FBarManager->GetLookAndFeel()->GetPainter();
}

// Finds the one bar that rename, reset and the delete question refer to. With several rows
// selected it is the focused one, provided it is selected itself: with rows 1 and 3 selected,
// focus on 3 gives that bar and focus on 2 gives null. No selection gives null as well.
TqxBar* TqxBarCustomCustomizationForm::GetSelectedBar() {
  TCustomListBox* list = GetBarsList();
  if (list == nullptr) return nullptr;
  int index = -1;
  if (list->GetMultiSelect()) {
    const std::vector<int> rows = selected_rows(list);
    if (rows.size() == 1)
      index = rows[0];
    else if (rows.size() > 1 && list->GetItemIndex() >= 0 && list->GetSelected(list->GetItemIndex()))
      index = list->GetItemIndex();
  } else {
    index = list->GetItemIndex();
  }
  return index >= 0 && index < list->GetCount() ? GetBarAt(index) : nullptr;
}

// The cast is unchecked and relies on the bars list holding only bars. AIndex must be a valid row,
// which GetSelectedBar makes sure of before it calls.
TqxBar* TqxBarCustomCustomizationForm::GetBarAt(int AIndex) {
  return static_cast<TqxBar*>(row_object(GetBarsList(), AIndex));
}

// Chooses the dialog's painter by the painter of the customized manager. InheritsFrom also accepts
// descendants and the first match wins, so a class derived from one tested further down has to be
// tested above it. No painter, or one of another family, gives the standard one.
TqxBarCustomizationFormPainterClass TqxBarCustomCustomizationForm::GetPainterClass() {
  TClass painter = FBarManager->GetPainterClass();
  if (painter != nullptr) {
    if (painter->InheritsFrom(TqxBarOffice11Painter::StaticClass()))
      return TqxBarCustomizationFormOffice11Painter::StaticClass();
    if (painter->InheritsFrom(TqxBarFlatPainter::StaticClass()))
      return TqxBarCustomizationFormFlatPainter::StaticClass();
    if (painter->InheritsFrom(TqxBarXPPainter::StaticClass())) return TqxBarCustomizationFormXPPainter::StaticClass();
  }
  return TqxBarCustomizationFormStandardPainter::StaticClass();
}

TColor TqxBarCustomCustomizationForm::GetItemsListColor() {
  return FBarManager->GetPaintStyle() == bmsFlat ? clWindow : clBtnFace;
}

TColor TqxBarCustomCustomizationForm::GetListColor() {
  // The style is read from BarManager1, which BarManagerStyleChanged sets to that of the
  // customized manager. A look-and-feel painter that answers clDefault has no colour of its own,
  // and the system's window colour is used.
  if (BarManager1->GetStyle() != bmsUseLookAndFeel) return clWindow;
  const TColor color = GetLookAndFeelPainter()->DefaultEditorBackgroundColor(false);
  return color == clDefault ? clWindow : color;
}

TColor TqxBarCustomCustomizationForm::GetListTextColor() {
  if (BarManager1->GetStyle() != bmsUseLookAndFeel) return clWindowText;
  const TColor color = GetLookAndFeelPainter()->DefaultEditorTextColor(false);
  return color == clDefault ? clWindowText : color;
}

// Runs at creation and again when the manager's style changes. All three lists must exist by now:
// unlike in RefreshList, they are not tested for null.
void TqxBarCustomCustomizationForm::BarManagerStyleChanged() {
  UpdateOptions();
  RefreshAllLists();
  // The style goes to BarManager1 before the colours are set, because GetListColor and
  // GetListTextColor read it from there. In the other order the lists would show the colours of
  // the previous style.
  BarManager1->SetStyle(FBarManager->GetStyle());
  BarManager1->SetLookAndFeel(FBarManager->GetLookAndFeel());
  for (TCustomListBox* list : {GetBarsList(), GetCategoriesList()}) {
    list->SetColor(GetListColor());
    list->GetFont()->SetColor(GetListTextColor());
  }
  GetItemsList()->SetColor(GetItemsListColor());
}

void TqxBarCustomCustomizationForm::ShowHelp() {
  if (FBarManager->GetDesigning()) return;
  // The program's handler may free this dialog, or the manager with it.
  const detail::component_watch self(this), manager(FBarManager);
  FBarManager->NotifyHelpButtonClick();
  // The dialog is tested first, since FBarManager is a member of it and may be read only while it
  // stands. A help context of 0 means that none is set.
  if (self.alive() && manager.alive() && FBarManager->GetHelpContext() != 0)
    Application->HelpContext(FBarManager->GetHelpContext());
}

// --- the refresh protocol ---------------------------------------------------------------------------

void TqxBarCustomCustomizationForm::RefreshAllLists() {
  // A null object with an action other than ccnChanged asks RefreshList for a complete rebuild;
  // ccnAdded serves as that action throughout the dialog.
  RefreshList(GetBarsList(), nullptr, ccnAdded);
  RefreshList(GetCategoriesList(), nullptr, ccnAdded);
  RefreshList(GetItemsList(), nullptr, ccnAdded);
}

// The handler that HookManager displaced runs first, so the program sees the change as if no
// dialog were open. The list follows only if dialog and manager are both still there.
void TqxBarCustomCustomizationForm::HandleBarsChanged(TObject* Sender, TkxComponentCollectionItem* AItem,
                                                      TkxComponentCollectionNotification AAction) {
  if (FBarsOldChangeEvent) {
    // The program's handler may free the manager, and this dialog with it, or the form.
    const detail::component_watch self(this), manager(FBarManager);
    FBarsOldChangeEvent(Sender, AItem, AAction);
    if (!self.alive() || !manager.alive()) return;
  }
  RefreshList(GetBarsList(), AItem, AAction);
}

void TqxBarCustomCustomizationForm::HandleItemsChanged(TObject* Sender, TComponent* AComponent,
                                                       TkxComponentCollectionNotification AAction) {
  if (FItemsOldChangeEvent) {
    // The program's handler may free the manager, and this dialog with it, or the form.
    const detail::component_watch self(this), manager(FBarManager);
    FItemsOldChangeEvent(Sender, AComponent, AAction);
    if (!self.alive() || !manager.alive()) return;
  }
  // Items join the list while they are made and leave it while they are freed: the list is
  // rebuilt once they are whole or gone. Until then a leaving item must not keep its row, or a
  // selection sync or action update would reach it after it is freed.
  if (AAction == ccnChanged) {
    // A change of an item that stays needs no delay: just its own row is refilled.
    RefreshList(GetItemsList(), AComponent, AAction);
  } else {
    DropLeavingObjectRow(GetItemsList(), AComponent, AAction);
    PostDeferredListSync(GetItemsList());
  }
}

// Brings a list up to date in one of two ways. ccnChanged with an object refills that object's row
// and keeps scroll position and selection. Other calls empty the list, have its helper fill it,
// and take the selection from the manager. The messages are sent and not posted, so the list is
// complete on return.
void TqxBarCustomCustomizationForm::RefreshList(TCustomListBox* AListBox, TObject* AObject,
                                                TkxComponentCollectionNotification AAction) {
  if (AListBox == nullptr || FBarManager->IsDestroying() || GetComponentState().Contains(csDestroying)) return;
  TStrings* strings = AListBox->GetItems();
  // Read before the rows go, as emptying a list box scrolls it to the top.
  const int top = AListBox->GetTopIndex();
  strings->BeginUpdate();
  try {
    if (AAction == ccnChanged && AObject != nullptr) {
      const int row = strings->IndexOfObject(AObject);
      if (row >= 0) {
        // The row's selection is read before the refill and set again after it, in case the refill
        // replaces the row and the list box forgets that it was selected.
        const bool selected = AListBox->GetMultiSelect() && AListBox->GetSelected(row);
        AListBox->Perform(WM_LISTREFILL, reinterpret_cast<WPARAM>(AObject), row);
        if (AListBox->GetMultiSelect()) AListBox->SetSelected(row, selected);
      }
      AListBox->Perform(WM_LISTUPDATEACTIONS, 0, 0);
    } else {
      strings->Clear();
      AListBox->Perform(WM_LISTREFILL, 0, 0);
      AListBox->Perform(WM_LISTSYNCSELECTION, 0, 0);
    }
    // After a rebuild with fewer rows the old top row may no longer exist; the list then stays
    // where it is.
    if (top < AListBox->GetCount()) AListBox->SetTopIndex(top);
  } catch (...) {
    // BeginUpdate calls are counted. Without the matching EndUpdate on this path the list would
    // stay frozen after an exception.
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
  // The first selected row comes into view.
  int first = -1;
  for (int i = 0; i < AListBox->GetCount() && first < 0; ++i)
    if (AListBox->GetSelected(i)) first = i;
  if (first < 0) return;
  // Both values are held at 1 or more: a zero item height would divide by zero, and a list lower
  // than one row would count as showing none.
  const int item_height = std::max(1, AListBox->GetItemHeight());
  const int visible = std::max(1, AListBox->GetHeight() / item_height);
  // The list scrolls only as far as needed. With a height of 100 and rows of 16, six rows are
  // visible; from top row 0, a first selected row 9 makes row 4 the top, so that 9 is the last row
  // in view.
  if (first < AListBox->GetTopIndex())
    AListBox->SetTopIndex(first);
  else if (first >= AListBox->GetTopIndex() + visible)
    AListBox->SetTopIndex(first - visible + 1);
}

// Posting puts the rebuild off until the current call chain has returned to the message loop, when
// the objects concerned are complete or gone. Without a window there is nowhere to post to, and no
// request is made.
void TqxBarCustomCustomizationForm::PostDeferredListSync(TCustomListBox* AListBox) {
  if (HandleAllocated()) PostMessageW(GetHandle(), WM_LISTDEFERREDREFRESH, reinterpret_cast<WPARAM>(AListBox), 0);
}

// Takes a leaving object out of the list at once, ahead of the posted rebuild. Notifications other
// than the three leaving ones change nothing here.
void TqxBarCustomCustomizationForm::DropLeavingObjectRow(TCustomListBox* AListBox, TObject* AObject,
                                                         TkxComponentCollectionNotification AAction) {
  if (AListBox == nullptr || AObject == nullptr) return;
  if (AAction != ccnExtracting && AAction != ccnExtracted && AAction != ccnDeleting) return;
  TStrings* strings = AListBox->GetItems();
  // The search starts anew after each deletion, because the rows below have moved up and the
  // object may stand in more than one row.
  for (int row = strings->IndexOfObject(AObject); row >= 0; row = strings->IndexOfObject(AObject))
    strings->Delete(row);
}

// Carries the selection from the manager to a list. The list named by FAlreadySynchronous is where
// the selection came from: writing it back would disturb what the user is just doing, so only its
// actions are updated.
void TqxBarCustomCustomizationForm::SyncListWithDesigner(TCustomListBox* AListBox) {
  if (AListBox != FAlreadySynchronous) {
    TList selection;
    FBarManager->GetSelection(&selection);
    auto selected = [&](TObject* AObject) { return AObject != nullptr && selection.IndexOf(AObject) >= 0; };
    if (AListBox->GetMultiSelect()) {
      for (int i = 0; i < AListBox->GetCount(); ++i) AListBox->SetSelected(i, selected(row_object(AListBox, i)));
    } else {
      // A single-select list can show one object. The last selected one in list order wins, and -1
      // clears the list when none of the manager's selected objects is in it.
      int last = -1;
      for (int i = 0; i < AListBox->GetCount(); ++i)
        if (selected(row_object(AListBox, i))) last = i;
      AListBox->SetItemIndex(last);
      if (AListBox->HandleAllocated())
        RedrawWindow(AListBox->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
  }
  AListBox->Perform(WM_LISTUPDATEACTIONS, 0, 0);
}

// Carries the selection the other way, from a list to the manager. The manager's answer comes back
// through DesignSelectionChanged to the lists; FAlreadySynchronous keeps the list it started from
// out of that round.
void TqxBarCustomCustomizationForm::SyncSelectionToDesigner(TCustomListBox* AListBox) {
  TCustomListBox* previous = FAlreadySynchronous;
  FAlreadySynchronous = AListBox;
  // Puts the former value back on the early return and on an exception too. It restores the former
  // value and not null, so that a call nested in another leaves the outer one's mark standing.
  struct Restore {
    TCustomListBox*& Field;
    TCustomListBox* Value;
    ~Restore() { Field = Value; }
  } restore{FAlreadySynchronous, previous};
  const std::vector<int> rows = selected_rows(AListBox);
  // With no row selected the manager itself becomes the selected component, so a designer always
  // has something to show. During the manager's destruction even that is left out.
  if (rows.empty()) {
    if (FBarManager->IsDestroying()) return;
    FBarManager->SelectComponent(FBarManager, soExclusive);
  } else {
    TList selection;
    for (int row : rows) selection.Add(row_object(AListBox, row));
    FBarManager->SetSelection(&selection);
  }
  // A host's designer need not tell the dialog of the selection it was given, as the dialog's own
  // run-time one does: the other lists and the actions follow it here.
  if (!FRunTimeSelection) DesignSelectionChanged(this);
  AListBox->Perform(WM_LISTUPDATEACTIONS, 0, 0);
}

// Sets the enabled states of a list's actions from its selected rows; an action passed as null is
// left out. Without an ACanDelete function the manager's CanDeleteComponent decides.
void TqxBarCustomCustomizationForm::UpdateListActions(TCustomListBox* AListBox, TCustomAction* AAdd,
                                                      const TqxBarCanDeleteObjectFunc& ACanDelete,
                                                      TCustomAction* AMoveDown, TCustomAction* AMoveUp,
                                                      TCustomAction* ADelete) {
  if (AAdd != nullptr) AAdd->SetEnabled(FBarManager->IsOwnerEditable());
  const std::vector<int> rows = selected_rows(AListBox);
  const int count = AListBox->GetCount();
  const int k = static_cast<int>(rows.size());
  if (ADelete != nullptr) {
    // Deleting acts on the whole selection, so one object that must stay disables it for all. An
    // empty selection disables it too.
    bool can = k > 0;
    for (int row : rows) {
      if (!can) break;
      TObject* object = row_object(AListBox, row);
      can = ACanDelete ? ACanDelete(object) : FBarManager->CanDeleteComponent(dynamic_cast<TComponent*>(object));
    }
    ADelete->SetEnabled(can);
  }
  // A selection that already fills the first rows cannot move up, one that fills the last rows
  // cannot move down. With 6 rows and 2 selected, rows 0 and 1 disable up, rows 4 and 5 disable
  // down, and rows 0 and 2 allow both, since the gap can still be closed.
  bool first_k = k > 0, last_k = k > 0;
  for (int i = 0; i < k; ++i) {
    if (rows[i] != i) first_k = false;
    if (rows[i] != count - k + i) last_k = false;
  }
  if (AMoveUp != nullptr) AMoveUp->SetEnabled(k > 0 && !first_k);
  if (AMoveDown != nullptr) AMoveDown->SetEnabled(k > 0 && !last_k);
}

// Deletes the objects of the selected rows and selects a neighbour. A result of false means that
// the dialog was freed on the way: the caller must then return without touching a member. An empty
// ADeleteProc means that the objects are simply freed.
bool TqxBarCustomCustomizationForm::DeleteListObjects(TCustomListBox* AListBox, bool ASync,
                                                      const TqxBarDeleteObjectProc& ADeleteProc) {
  const int count = AListBox->GetCount();
  const int focused = AListBox->GetItemIndex();
  TObject* next = nullptr;
  // The neighbour is the nearest unselected row below the focus, or failing that above it. With
  // rows A to E, C and D selected and the focus on D, it is E; with D and E selected and the focus
  // on E, it is C. A focus of -1 starts the search at row 0.
  for (int i = std::max(focused + 1, 0); i < count && next == nullptr; ++i)
    if (!AListBox->GetSelected(i)) next = row_object(AListBox, i);
  for (int i = std::min(focused - 1, count - 1); i >= 0 && next == nullptr; --i)
    if (!AListBox->GetSelected(i)) next = row_object(AListBox, i);
  std::vector<TObject*> objects;
  // Objects are collected before anything is deleted, because row numbers shift with each deletion
  // and pointers do not. The loop below then takes them from the last to the first.
  for (int row : selected_rows(AListBox)) objects.push_back(row_object(AListBox, row));
  TStrings* strings = AListBox->GetItems();
  // A handler of what goes (OnBarDelete) may free the manager with its form, and this dialog with it.
  const detail::component_watch self(this);
  strings->BeginUpdate();
  try {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
      // The row goes first: the list never holds a freed object.
      if (int row = strings->IndexOfObject(*it); row >= 0) strings->Delete(row);
      if (ADeleteProc)
        ADeleteProc(*it);
      else
        TObject::Free(*it);
      // The string list went with the dialog, so even the pending EndUpdate must not be called.
      if (!self.alive()) return false;
    }
  } catch (...) {
    if (self.alive()) strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
  // The neighbour is looked up again, as its row has moved and a handler may have removed it
  // meanwhile. In that case, or if there was no neighbour, -1 leaves nothing selected.
  const int row = next != nullptr ? strings->IndexOfObject(next) : -1;
  select_only(AListBox, row);
  if (ASync) SyncSelectionToDesigner(AListBox);
  AListBox->Perform(WM_LISTUPDATEACTIONS, 0, 0);
  FBarManager->NotifyDesignerModified();
  return true;
}

// --- the toolbars -----------------------------------------------------------------------------------

bool TqxBarCustomCustomizationForm::IsBarDeletable(TObject* AObject) {
  // At run time the predefined bars have to stay; at design time they may go like the others.
  // Objects that are not bars, null included, give false.
  auto* bar = dynamic_cast<TqxBar*>(AObject);
  return bar != nullptr && (FBarManager->GetDesigning() || !bar->GetIsPredefined()) &&
         FBarManager->CanDeleteComponent(bar);
}

// Rename and reset look at the single bar of GetSelectedBar, delete at the whole selection. Bars
// have no order to change here, so both move actions are passed as null.
void TqxBarCustomCustomizationForm::UpdateToolbarActions() {
  TqxBar* bar = GetSelectedBar();
  aRenameToolBar->SetEnabled(bar != nullptr && (FBarManager->GetDesigning() || !bar->GetIsPredefined()));
  aResetToolBar->SetEnabled(bar != nullptr && bar->CanReset());
  UpdateListActions(GetBarsList(), aNewToolBar,
                    [this](TObject* AObject) { return IsBarDeletable(AObject); }, nullptr, nullptr, aDeleteToolBar);
}

void TqxBarCustomCustomizationForm::ToggleBarVisible(TqxBar* ABar) {
  if (ABar == nullptr) return;
  // CanClose is asked in both directions, so a bar that refuses it can be neither hidden nor shown
  // from the list, and the user hears a beep.
  if (ABar->CanClose())
    ABar->SetVisible(!ABar->GetVisible());
  else
    MessageBeep(0);
}

void TqxBarCustomCustomizationForm::aNewToolBarExecute(TObject*) { FBarManager->AddToolBar(false, true); }

void TqxBarCustomCustomizationForm::aRenameToolBarExecute(TObject*) {
  if (TqxBar* bar = GetSelectedBar()) FBarManager->RenameToolBar(bar);
}

void TqxBarCustomCustomizationForm::aResetToolBarExecute(TObject*) {
  // OnBarReset, or the program's timers while the box waits, may free the manager with this dialog.
  const detail::component_watch self(this);
  if (TqxBar* bar = GetSelectedBar()) FBarManager->ResetToolBar(bar);
  if (self.alive() && HandleAllocated()) BringToFront();
}

void TqxBarCustomCustomizationForm::aDeleteToolBarExecute(TObject*) {
  TCustomListBox* list = GetBarsList();
  String text;
  // One bar is named in the question, several are only spoken of together. With a single row at
  // most, a missing bar means that there is nothing to delete.
  if (selected_rows(list).size() < 2) {
    TqxBar* bar = GetSelectedBar();
    if (bar == nullptr) return;
    text = Format(form_res(&qxSBAR_WANTTODELETETOOLBAR), {bar->GetCaption()});
  } else {
    text = form_res(&qxSBAR_WANTTODELETETOOLBARS);
  }
  const detail::component_watch self(this);
  // On Cancel nothing is deleted and control goes on to the next line. If DeleteListObjects
  // returns false, the dialog is gone and the method leaves at once.
  if (confirm(text) == IDOK && !DeleteListObjects(list, true)) return;
  if (self.alive() && HandleAllocated()) BringToFront();
}

// --- the categories ---------------------------------------------------------------------------------

int TqxBarCustomCustomizationForm::CategoryOfRow(int ARow) {
  // At design time the list shows all categories and the row is the index. At run time hidden ones
  // are missing: with A, B hidden and C, row 1 stands for C, whose index is 2. No selected row
  // gives -1.
  if (ARow < 0) return -1;
  return FBarManager->GetDesigning() ? ARow : FBarManager->VisibleCategoryToIndex(ARow);
}

// The last category must remain, and no item may be in it that cannot be deleted. The items are
// read from the items list, which has to show the selected category at this moment; an empty list
// is no obstacle.
bool TqxBarCustomCustomizationForm::CanDeleteCategory() {
  TCustomListBox* list = GetCategoriesList();
  if (FBarManager->GetCategories()->GetCount() <= 1 || list->GetItemIndex() < 0) return false;
  TCustomListBox* items = GetItemsList();
  for (int i = 0; i < items->GetCount(); ++i)
    if (!FBarManager->CanDeleteComponent(dynamic_cast<TComponent*>(row_object(items, i)))) return false;
  return true;
}

// A new category goes to the end of both the manager's categories and the list, so one row is
// appended and no rebuild is needed. Selecting it by code does not refill the items list, hence
// the explicit RefreshCommandsList.
void TqxBarCustomCustomizationForm::CategoriesAddClick(TObject*) {
  String name;
  if (!qxBarShowNameDialog(name, 1, 0, nullptr, FBarManager)) return;
  TCustomListBox* list = GetCategoriesList();
  FBarManager->GetCategories()->Add(name);
  list->GetItems()->Add(name);
  select_only(list, list->GetCount() - 1);
  RefreshCommandsList();
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesInsertClick(TObject*) {
  TCustomListBox* list = GetCategoriesList();
  const int row = list->GetItemIndex();
  if (row < 0) return;
  String name;
  if (!qxBarShowNameDialog(name, 1, 1, nullptr, FBarManager)) return;
  // The row is turned into an index before the insertion, while the two still match. The new
  // category takes the place of the selected one, so the same row number is selected afterwards.
  FBarManager->GetCategories()->Insert(CategoryOfRow(row), name);
  RefreshList(list, nullptr, ccnAdded);
  select_only(list, row);
  RefreshCommandsList();
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesRenameClick(TObject*) {
  TCustomListBox* list = GetCategoriesList();
  const int row = list->GetItemIndex();
  if (row < 0) return;
  String name = list->GetItems()->Get(row);
  if (!qxBarShowNameDialog(name, 1, 2, nullptr, FBarManager)) return;
  FBarManager->GetCategories()->Put(CategoryOfRow(row), name);
  list->GetItems()->Put(row, name);
  select_only(list, row);
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesDeleteClick(TObject*) {
  // The button's enabled state dates from the last time the menu opened, so the condition is
  // tested again here.
  if (!CanDeleteCategory()) return;
  TCustomListBox* list = GetCategoriesList();
  const int row = list->GetItemIndex();
  if (confirm(Format(form_res(&qxSBAR_WANTTODELETECATEGORY), {list->GetItems()->Get(row)})) != IDOK) return;
  // The manager is selected in place of whatever was, so that no item of the category remains
  // selected while the category is deleted.
  FBarManager->SelectComponent(FBarManager, soExclusive);
  // The manager's category goes before the list row, as CategoryOfRow has to translate the row
  // while it still exists.
  FBarManager->GetCategories()->Delete(CategoryOfRow(row));
  list->GetItems()->Delete(row);
  // The row that moved up is selected: deleting row 1 of 4 selects the new row 1. Deleting the
  // last, row 3, leaves 3 rows and selects row 2.
  select_only(list, std::min(row, list->GetCount() - 1));
  RefreshCommandsList();
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesVisibleClick(TObject*) {
  TCustomListBox* list = GetCategoriesList();
  if (list->GetItemIndex() < 0) return;
  FBarManager->SetCategoryVisible(CategoryOfRow(list->GetItemIndex()), CategoriesVisible->GetDown());
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesItemsVisibleChange(TObject*) {
  TCustomListBox* list = GetCategoriesList();
  const int index = CategoriesItemsVisible->GetItemIndex();
  if (list->GetItemIndex() < 0 || index < 0) return;
  // Both numbers are tested above: the row must exist, and the combo must hold one of its three
  // texts for the cast to give a valid value.
  FBarManager->SetCategoryItemsVisible(CategoryOfRow(list->GetItemIndex()), static_cast<TqxBarItemVisible>(index));
  focus_list(list);
}

void TqxBarCustomCustomizationForm::CategoriesPopupMenuPopup(TObject*) {
  TCustomListBox* list = GetCategoriesList();
  const int row = list->GetItemIndex();
  const bool selected = row >= 0;
  CategoriesInsert->SetEnabled(selected);
  CategoriesRename->SetEnabled(selected);
  CategoriesVisible->SetEnabled(selected);
  // The test of selected comes first, so that the manager is not asked about category -1 when no
  // row is selected.
  CategoriesVisible->SetDown(selected && FBarManager->GetCategoryVisible(CategoryOfRow(row)));
  CategoriesItemsVisible->SetEnabled(selected);
  if (selected)
    CategoriesItemsVisible->SetItemIndex(static_cast<int>(FBarManager->GetCategoryItemsVisible(CategoryOfRow(row))));
  CategoriesDelete->SetEnabled(CanDeleteCategory());
}

// --- the commands -----------------------------------------------------------------------------------

void TqxBarCustomCustomizationForm::RefreshCommandsList() { RefreshList(GetItemsList(), nullptr, ccnAdded); }

// The focused row decides on the submenu editor and the description, the selected rows decide on
// moving and deleting. In a multi-select list these can be different rows.
void TqxBarCustomCustomizationForm::UpdateCommandActions() {
  TCustomListBox* list = GetItemsList();
  const int focused = list->GetItemIndex();
  TqxBarItem* item = focused >= 0 && focused < list->GetCount() ? static_cast<TqxBarItem*>(row_object(list, focused))
                                                                  : nullptr;
  aSubMenuEditor->SetEnabled(dynamic_cast<TqxBarSubItem*>(item) != nullptr ||
                             dynamic_cast<TqxBarContainerItem*>(item) != nullptr);
  // Clearing removes what the list shows, so each row has to be deletable. An empty list disables
  // the action.
  bool all = list->GetCount() > 0;
  for (int i = 0; all && i < list->GetCount(); ++i)
    all = FBarManager->CanDeleteComponent(dynamic_cast<TComponent*>(row_object(list, i)));
  aClearItemList->SetEnabled(all);
  UpdateListActions(list, aAddItem, nullptr, aMoveDownItem, aMoveUpItem, aDeleteItem);
  SetDescription(item != nullptr ? item->GetDescription() : String());
}

void TqxBarCustomCustomizationForm::aAddItemExecute(TObject*) {
  const int category = CategoryOfRow(GetCategoriesList()->GetItemIndex());
  TqxBarItem* item = nullptr;
  // Holds the manager's item list in update mode while the add dialog is open. The end call is
  // made on the exception path too, so that begin and end stay paired.
  FBarManager->BeginItemListUpdate();
  try {
    // With no category selected the index is -1, and the first category is offered.
    item = qxBarShowAddItemDialog(FBarManager, std::max(category, 0));
  } catch (...) {
    FBarManager->EndItemListUpdate();
    throw;
  }
  FBarManager->EndItemListUpdate();
  if (item == nullptr) return;
  FBarManager->SelectComponent(item, soExclusive);
  TCustomListBox* list = GetItemsList();
  // The rebuild for the new item may still be queued, and the item then has no row yet. The
  // manager's selection set above covers that case: the rebuild marks the item when it syncs the
  // list.
  if (int row = list->GetItems()->IndexOfObject(item); row >= 0) select_only(list, row);
  focus_list(list);
}

void TqxBarCustomCustomizationForm::aDeleteItemExecute(TObject*) {
  if (DeleteListObjects(GetItemsList(), true)) focus_list(GetItemsList());
}

// Handles both move actions. Positions are counted among the manager's items as a whole, while the
// list may show the items of one category only, so the move works with IndexOfItem and not with
// rows.
void TqxBarCustomCustomizationForm::aMoveItemExecute(TObject* Sender) {
  auto* action = dynamic_cast<TComponent*>(Sender);
  const int direction = action != nullptr && action->GetTag() < 0 ? -1 : 1;
  TCustomListBox* list = GetItemsList();
  TqxBarManager* manager = FBarManager;
  manager->BeginItemListUpdate();
  try {
    qxBarMoveSelectedObjects(
        list, manager->GetItemCount(),
        [manager](TObject* AObject) { return manager->IndexOfItem(static_cast<TqxBarItem*>(AObject)); },
        [manager](int AFrom, int ATo) { manager->MoveItem(AFrom, ATo); }, direction);
  } catch (...) {
    manager->EndItemListUpdate();
    throw;
  }
  manager->EndItemListUpdate();
  manager->NotifyDesignerModified();
  focus_list(list);
}

void TqxBarCustomCustomizationForm::aSubMenuEditorExecute(TObject*) {
  TCustomListBox* list = GetItemsList();
  focus_list(list);
  const int focused = list->GetItemIndex();
  if (focused < 0 || focused >= list->GetCount()) return;
  if (auto* item = dynamic_cast<TCustomqxBarSubItem*>(row_object(list, focused)))
    qxBarShowSubMenuEditor(item->GetItemLinks());
}

void TqxBarCustomCustomizationForm::aClearItemListExecute(TObject*) {
  TCustomListBox* categories = GetCategoriesList();
  const int row = categories->GetItemIndex();
  const String name = row >= 0 ? categories->GetItems()->Get(row) : String();
  // The question names the selected category, or has an empty name if none is selected.
  if (confirm(Format(form_res(&qxSBAR_WANTTOCLEARCOMMANDS), {name})) != IDOK) return;
  TCustomListBox* list = GetItemsList();
  list->GetItems()->BeginUpdate();
  try {
    // DeleteListObjects works on selected rows, so clearing the list means selecting first and
    // deleting then.
    if (list->GetMultiSelect())
      list->SelectAll();
    else if (list->GetCount() > 0)
      list->SetItemIndex(0);
    // A single-select list deletes its rows one by one.
    bool standing = true;
    if (list->GetMultiSelect())
      standing = DeleteListObjects(list, true);
    else
      while (standing && list->GetCount() > 0) {
        list->SetItemIndex(0);
        standing = DeleteListObjects(list, true);
      }
    // The dialog and its list are gone, so the EndUpdate below must be left out.
    if (!standing) return;
  } catch (...) {
    list->GetItems()->EndUpdate();
    throw;
  }
  list->GetItems()->EndUpdate();
}

// The actions are brought up to date first and their states copied to the buttons. The rules for
// enabling a command thus stand in one place, UpdateCommandActions.
void TqxBarCustomCustomizationForm::CommandsPopupMenuPopup(TObject*) {
  UpdateCommandActions();
  CommandsAdd->SetEnabled(aAddItem->GetEnabled());
  CommandsDelete->SetEnabled(aDeleteItem->GetEnabled());
  CommandsClear->SetEnabled(aClearItemList->GetEnabled());
  CommandsMoveUp->SetEnabled(aMoveUpItem->GetEnabled());
  CommandsMoveDown->SetEnabled(aMoveDownItem->GetEnabled());
  CommandsSubMenuEditor->SetEnabled(aSubMenuEditor->GetEnabled());
}

// The menu buttons only pass the click on, so a command runs the same code whether it is started
// from the menu or through its action.
void TqxBarCustomCustomizationForm::CommandsAddClick(TObject*) { aAddItem->Execute(); }
void TqxBarCustomCustomizationForm::CommandsDeleteClick(TObject*) { aDeleteItem->Execute(); }
void TqxBarCustomCustomizationForm::CommandsClearClick(TObject*) { aClearItemList->Execute(); }
void TqxBarCustomCustomizationForm::CommandsMoveUpClick(TObject*) { aMoveUpItem->Execute(); }
void TqxBarCustomCustomizationForm::CommandsMoveDownClick(TObject*) { aMoveDownItem->Execute(); }
void TqxBarCustomCustomizationForm::CommandsSubMenuEditorClick(TObject*) { aSubMenuEditor->Execute(); }

// --- moving objects ---------------------------------------------------------------------------------

void qxBarMoveSelectedObjects(TCustomListBox* AListBox, int ACount, const std::function<int(TObject*)>& AIndexOf,
                              const std::function<void(int, int)>& AMove, int ADirection) {
  // Moves the selected objects one step and gathers them into one block on the way. AIndexOf and
  // AMove work on positions in the full collection, and the selected rows must stand in the same
  // order there, because the first and last of them set the target.
  std::vector<TObject*> selection;
  for (int row : selected_rows(AListBox)) selection.push_back(row_object(AListBox, row));
  if (selection.empty() || ACount == 0) return;
  const int n = static_cast<int>(selection.size());
  int start;
  // start is where the first object of the block ends up. With objects at 2 and 5 of 8, moving up
  // gives start 1: they go to 1 and 2. Moving down gives last 6 and start 5: the second goes to 6,
  // then the first to 5. The clamps to 0 and ACount - 1 keep the block inside the collection.
  if (ADirection < 0) {
    start = std::max(AIndexOf(selection.front()) - 1, 0);
  } else {
    const int last = std::min(AIndexOf(selection.back()) + 1, ACount - 1);
    start = last + 1 - n;
  }
  // Upwards the first is placed first, downwards the last: the objects not yet placed never sit
  // between the target and the ones placed.
  for (int j = 0; j < n; ++j) {
    const int i = ADirection < 0 ? j : n - 1 - j;
    // The position is looked up for each object in turn, since the moves before it may have
    // shifted it. An object that is not in the collection gives a negative index and is passed
    // over.
    const int from = AIndexOf(selection[i]);
    if (from >= 0 && from != start + i) AMove(from, start + i);
  }
}

// The same move for a plain TList, where the position in the list is the order itself.
void qxBarMoveSelectedObjects(TCustomListBox* AListBox, TList* AList, int ADirection) {
  qxBarMoveSelectedObjects(
      AListBox, AList->GetCount(), [AList](TObject* AObject) { return AList->IndexOf(AObject); },
      [AList](int AFrom, int ATo) { AList->Move(AFrom, ATo); }, ADirection);
}

// --- opening and closing ----------------------------------------------------------------------------

void qxBarShowCustomizationForm(TqxBarManager* AManager, bool AShow) {
  if (AShow) {
    // A second request while a dialog is open is ignored, even if it comes from another manager.
    if (active_form != nullptr || !qxBarCustomizationFormClass) return;
    // Merged bars are separated for the time of customizing, so that each manager has its own bars
    // back; RestoreMerges at the end of this function joins them again.
    AManager->UnmergeAll();
    // OnShowCustomizingForm may free the manager with its form: no dialog then.
    const detail::component_watch manager(AManager);
    AManager->NotifyShowCustomizingForm(true);
    if (!manager.alive()) return;
    refresh_other_managers(AManager);
    active_form = qxBarCustomizationFormClass.Create(AManager);
    // Showing the form runs FormShow, which disables the other windows; active_form is already set
    // by then.
    active_form->Show();
    return;
  }
  // With form_closing raised the dialog is already in its destruction and has started this call
  // itself. Only the rest of the leaving is then done here.
  if (!form_closing && active_form != nullptr) {
    TqxBarCustomCustomizationForm* form = active_form;
    // The pointer is cleared before the form is freed, and form_hiding tells FormDestroy not to
    // end customizing again, since that is what is under way.
    active_form = nullptr;
    flag_scope hiding(form_hiding);
    form->Free();
  }
  // An open submenu editor works on item links of the manager and does not outlast customizing,
  // however the dialog was closed.
  if (TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor()) editor->Free();
  // OnHideCustomizingForm may free the manager with its form.
  const detail::component_watch manager(AManager);
  AManager->NotifyShowCustomizingForm(false);
  if (!manager.alive()) return;
  refresh_other_managers(AManager);
  AManager->RestoreMerges();
}

// Null when no dialog is open, and already null while one is being destroyed.
TqxBarCustomCustomizationForm* qxBarActiveCustomizationForm() { return active_form; }

bool qxBarIsCustomizationFormActive() { return active_form != nullptr; }

void qxBarCustomizationFormStyleChanged() {
  // Called without regard to whether a dialog is open; with none there is nothing to update, as a
  // new dialog reads the style when it is created.
  if (active_form != nullptr) active_form->BarManagerStyleChanged();
}

void qxBarCustomizationFormUpdateHelpButton() {
  if (active_form != nullptr) active_form->UpdateHelpButton();
}

void qxBarCustomizationFormUpdateOptions() {
  if (active_form != nullptr) active_form->UpdateOptions();
}
