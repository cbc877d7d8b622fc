// The list view, its columns and its items.

#include "platform/framework/ComCtrls.h"

#include <algorithm>

#include "platform/framework/Forms.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/commctrl_listview.h"
#include "platform/win/winuser.h"

// Wraps the Win32 list-view control in a component whose columns and items outlive any one window.
// FItems is the master list, and a row's position in it doubles as the window's row index. While a
// window is ready, setters send it messages, and states and column widths are read from it;
// otherwise they live in FState and FWidth. CreateWnd replays columns and rows into a new window,
// and DestroyWnd reads states and widths back before it goes. User actions return through
// CNNotify, which raises the events unless FFilling marks a fill in progress.
KX_CLASS_INFO(TListColumn) {
  C.Property(u"Alignment", &TListColumn::GetAlignment, &TListColumn::SetAlignment).Default(taLeftJustify);
  C.Property(u"Caption", &TListColumn::GetCaption, &TListColumn::SetCaption);
  C.Property(u"ImageIndex", &TListColumn::GetImageIndex, &TListColumn::SetImageIndex).Default(-1);
  C.Property(u"MaxWidth", &TListColumn::GetMaxWidth, &TListColumn::SetMaxWidth).Default(0);
  C.Property(u"MinWidth", &TListColumn::GetMinWidth, &TListColumn::SetMinWidth).Default(0);
  C.Property(u"Width", &TListColumn::GetWidth, &TListColumn::SetWidth).Default(50);
}
KX_CLASS_INFO(TListColumns) {}
KX_CLASS_INFO(TListItem) {}
KX_CLASS_INFO(TListItems) {}
// This entry routes the window's notifications to CNNotify; without it neither selection changes,
// clicks nor custom drawing would reach the handlers.
KX_CLASS_INFO(TCustomListView) { C.Message(CN_NOTIFY, &TCustomListView::CNNotify); }
KX_CLASS_INFO(TListView) {
  C.Property(u"Align", &TListView::GetAlign, &TListView::SetAlign).Default(alNone);
  C.Property(u"BorderStyle", &TListView::GetBorderStyle, &TListView::SetBorderStyle).Default(bsSingle);
  C.Property(u"Color", &TListView::GetColor, &TListView::SetColor);
  C.Property(u"ColumnClick", &TListView::GetColumnClick, &TListView::SetColumnClick).Default(true);
  C.Property(u"Columns", &TListView::GetColumns, &TListView::SetColumns);
  C.Property(u"Font", &TListView::GetFont, &TListView::SetFont);
  C.Property(u"GridLines", &TListView::GetGridLines, &TListView::SetGridLines).Default(false);
  C.Property(u"HideSelection", &TListView::GetHideSelection, &TListView::SetHideSelection).Default(true);
  C.Property(u"Items", &TListView::GetItems, &TListView::SetItems);
  C.Property(u"MultiSelect", &TListView::GetMultiSelect, &TListView::SetMultiSelect).Default(false);
  C.Property(u"PopupMenu", &TListView::GetPopupMenu, &TListView::SetPopupMenu);
  C.Property(u"ReadOnly", &TListView::GetReadOnly, &TListView::SetReadOnly).Default(false);
  C.Property(u"RowSelect", &TListView::GetRowSelect, &TListView::SetRowSelect).Default(false);
  C.Property(u"ShowColumnHeaders", &TListView::GetShowColumnHeaders, &TListView::SetShowColumnHeaders)
      .Default(true);
  C.Property(u"SortType", &TListView::GetSortType, &TListView::SetSortType).Default(stNone);
  C.Property(u"TabStop", &TListView::GetTabStop, &TListView::SetTabStop).Default(true);
  C.Property(u"ViewStyle", &TListView::GetViewStyle, &TListView::SetViewStyle).Default(vsIcon);
  C.Property(u"Visible", &TListView::GetVisible, &TListView::SetVisible).Default(true);
  C.Property(u"OnChange", &TListView::GetOnChange, &TListView::SetOnChange);
  C.Property(u"OnChanging", &TListView::GetOnChanging, &TListView::SetOnChanging);
  C.Property(u"OnClick", &TListView::GetOnClick, &TListView::SetOnClick);
  C.Property(u"OnColumnClick", &TListView::GetOnColumnClick, &TListView::SetOnColumnClick);
  C.Property(u"OnCompare", &TListView::GetOnCompare, &TListView::SetOnCompare);
  C.Property(u"OnCustomDraw", &TListView::GetOnCustomDraw, &TListView::SetOnCustomDraw);
  C.Property(u"OnCustomDrawItem", &TListView::GetOnCustomDrawItem, &TListView::SetOnCustomDrawItem);
  C.Property(u"OnCustomDrawSubItem", &TListView::GetOnCustomDrawSubItem, &TListView::SetOnCustomDrawSubItem);
  C.Property(u"OnDblClick", &TListView::GetOnDblClick, &TListView::SetOnDblClick);
  C.Property(u"OnDeletion", &TListView::GetOnDeletion, &TListView::SetOnDeletion);
  C.Property(u"OnInsert", &TListView::GetOnInsert, &TListView::SetOnInsert);
  C.Property(u"OnSelectItem", &TListView::GetOnSelectItem, &TListView::SetOnSelectItem);
}

namespace {

// Bit n of the item state becomes the enum value n, so TCustomDrawStateItem has to keep the order
// of the CDIS_ flags. For example 0x11 has bits 0 and 4 set and yields the members with the values
// 0 and 4. Bits above cdsIndeterminate are dropped.
TCustomDrawState draw_state_of(UINT AState) {
  TCustomDrawState state;
  for (int bit = 0; bit <= static_cast<int>(cdsIndeterminate); ++bit)
    if (AState & (1u << bit)) state.Include(static_cast<TCustomDrawStateItem>(bit));
  return state;
}

int column_format(TAlignment AAlignment) {
  return AAlignment == taRightJustify ? LVCFMT_RIGHT : AAlignment == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
}

} // namespace

// --- columns ---------------------------------------------------------------------------------------------

TListColumn::TListColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}

// Gives null for a column that has no collection or sits in one that is not a TListColumns, so
// callers test the result before they use it.
TCustomListView* TListColumn::ListView() const {
  auto* columns = dynamic_cast<TListColumns*>(GetCollection());
  return columns ? columns->GetOwnerListView() : nullptr;
}

void TListColumn::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Changed(false);
}

// The user can drag a column wider without FWidth hearing of it, so the window is asked while
// there is one. DestroyWnd brings FWidth up to date.
int TListColumn::GetWidth() const {
  TCustomListView* view = ListView();
  if (view && view->WindowReady())
    return static_cast<int>(SendMessageW(view->FHandle, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(GetIndex()), 0));
  return FWidth;
}

// A limit of 0 means no limit. With limits 40 and 100, 20 becomes 40 and 150 becomes 100. The
// maximum is applied last and so wins if the two contradict each other: with minimum 80 and
// maximum 60 the result is 60. An unchanged value is not skipped, because after a drag FWidth can
// equal AValue while the window's column does not.
void TListColumn::SetWidth(int AValue) {
  if (FMinWidth > 0) AValue = std::max(AValue, FMinWidth);
  if (FMaxWidth > 0) AValue = std::min(AValue, FMaxWidth);
  FWidth = AValue;
  Changed(false);
}

// The width is taken through GetWidth, so a source column shown on screen hands over its present
// width. The fields are set directly and Changed is called once at the end, rather than once per
// property as the setters would do.
void TListColumn::Assign(TPersistent* ASource) {
  if (auto* column = dynamic_cast<TListColumn*>(ASource)) {
    FCaption = column->FCaption;
    FAlignment = column->FAlignment;
    FWidth = column->GetWidth();
    FMinWidth = column->FMinWidth;
    FMaxWidth = column->FMaxWidth;
    FImageIndex = column->FImageIndex;
    FTag = column->FTag;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(ASource);
}

TListColumns::TListColumns(TCustomListView* AOwner) : TCollection(TListColumn::StaticClass()), FOwner(AOwner) {}

TPersistent* TListColumns::GetOwner() { return FOwner; }

// A null AItem means that the collection as a whole has changed, and the window's columns are
// rebuilt. Otherwise one column is rewritten in place. Without a window there is nothing to do,
// since CreateWnd inserts the columns from their fields.
void TListColumns::Update(TCollectionItem* AItem) {
  if (!FOwner || !FOwner->WindowReady()) return;
  if (!AItem) {
    FOwner->UpdateWindowColumns();
    return;
  }
  auto* column = static_cast<TListColumn*>(AItem);
  LVCOLUMNW info{};
  info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  info.pszText = column->FCaption.data();
  info.cx = column->FWidth;
  info.fmt = column_format(column->FAlignment);
  SendMessageW(FOwner->FHandle, LVM_SETCOLUMNW, static_cast<WPARAM>(column->GetIndex()),
               reinterpret_cast<LPARAM>(&info));
}

// --- items -----------------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner) {
  FSubItems = NewObject<TStringList>();
  // Callers may edit the sub-item strings directly; this hook is what carries such edits to the
  // window or to OnChange.
  FSubItems->SetOnChange(TNotifyEvent(this, &TListItem::SubItemsChanged));
}

TListItem::~TListItem() { FreeAndNil(FSubItems); }

// Null once the item has been taken out of its list, which is how the methods below know that they
// have no view to talk to.
TCustomListView* TListItem::GetListView() const { return FOwner ? FOwner->FOwner : nullptr; }

int TListItem::GetIndex() const { return FOwner ? FOwner->IndexOf(this) : -1; }

// With a row in the window, OnChange is left to the LVN_ITEMCHANGED notification that CNNotify
// handles. Without one no notification can come, so Change is called here. Raising it in both
// branches would report one edit twice.
void TListItem::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  TCustomListView* view = GetListView();
  if (view && view->WindowReady() && GetIndex() >= 0) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = FCaption.data();
    SendMessageW(view->FHandle, LVM_SETITEMTEXTW, static_cast<WPARAM>(GetIndex()), reinterpret_cast<LPARAM>(&item));
  } else if (view) {
    view->Change(this, ctText);
  }
}

void TListItem::SetSubItems(TStrings* AValue) { FSubItems->Assign(AValue); }

// One changed string rewrites the sub-item texts of the whole row, as the notification does not
// say which string it was. Without a window the change is reported directly.
void TListItem::SubItemsChanged(TObject*) {
  TCustomListView* view = GetListView();
  if (!view) return;
  if (view->WindowReady() && GetIndex() >= 0)
    view->UpdateWindowItem(this);
  else
    view->Change(this, ctText);
}

void TListItem::SetImageIndex(int AValue) {
  if (FImageIndex == AValue) return;
  FImageIndex = AValue;
  TCustomListView* view = GetListView();
  if (view && view->WindowReady() && GetIndex() >= 0) {
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = GetIndex();
    item.iImage = AValue;
    SendMessageW(view->FHandle, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// FState is not kept current while a window exists, so the window answers for the row. The field
// counts when there is no window or the item is in no list.
UINT TListItem::GetState(UINT AMask) const {
  TCustomListView* view = GetListView();
  if (view && view->WindowReady() && GetIndex() >= 0)
    return static_cast<UINT>(SendMessageW(view->FHandle, LVM_GETITEMSTATE, static_cast<WPARAM>(GetIndex()), AMask));
  return FState & AMask;
}

// Changes just the bits named in AMask. In the window case the events come back through CNNotify,
// and FState is left alone until DestroyWnd.
void TListItem::SetState(UINT AState, UINT AMask) {
  TCustomListView* view = GetListView();
  if (view && view->WindowReady() && GetIndex() >= 0) {
    LVITEMW item{};
    item.state = AState;
    item.stateMask = AMask;
    SendMessageW(view->FHandle, LVM_SETITEMSTATE, static_cast<WPARAM>(GetIndex()), reinterpret_cast<LPARAM>(&item));
    return;
  }
  UINT old = FState;
  // Bits outside the mask survive. If FState is LVIS_SELECTED (2) and focus is set with state 1
  // and mask 1, the result is (2 & ~1) | 1 = 3, both selected and focused.
  FState = (FState & ~AMask) | (AState & AMask);
  if (!view || FState == old) return;
  // Without a window the list view keeps the rules the window would: one item focused, and in
  // single selection one item selected.
  for (TListItem* other : FOwner->FItems) {
    if (other == this) continue;
    // The other items lose their bit silently: Change and OnSelectItem are raised for this item
    // alone.
    if ((AState & AMask & LVIS_FOCUSED)) other->FState &= ~LVIS_FOCUSED;
    if ((AState & AMask & LVIS_SELECTED) && !view->FMultiSelect) other->FState &= ~LVIS_SELECTED;
  }
  view->Change(this, ctState);
  // The exclusive or picks out a real flip of the selected bit, so a change of focus alone does
  // not raise OnSelectItem.
  if ((old ^ FState) & LVIS_SELECTED) InvokeEvent(view->FOnSelectItem, view, this, (FState & LVIS_SELECTED) != 0);
}

bool TListItem::GetSelected() const { return GetState(LVIS_SELECTED) != 0; }
void TListItem::SetSelected(bool AValue) { SetState(AValue ? LVIS_SELECTED : 0, LVIS_SELECTED); }
bool TListItem::GetFocused() const { return GetState(LVIS_FOCUSED) != 0; }
void TListItem::SetFocused(bool AValue) { SetState(AValue ? LVIS_FOCUSED : 0, LVIS_FOCUSED); }

// An item in a list goes through TListItems::Delete, so that its row and its deletion event are
// dealt with too; a detached one is simply freed. The object is gone either way, and callers must
// not touch it afterwards.
void TListItem::Delete() {
  int index = GetIndex();
  if (index >= 0)
    FOwner->Delete(index);
  else
    Free();
}

// FALSE tells the list view that partly visible is not enough, so a row cut off at the edge is
// scrolled fully into view.
void TListItem::MakeVisible(bool) {
  TCustomListView* view = GetListView();
  if (view && view->WindowReady())
    SendMessageW(view->FHandle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(GetIndex()), FALSE);
}

TRect TListItem::DisplayRect(TDisplayCode ACode) const {
  TCustomListView* view = GetListView();
  // LVM_GETITEMRECT reads the wanted part of the item from the left field and then overwrites the
  // whole rectangle, so the values of TDisplayCode have to agree with the LVIR_ codes.
  RECT r{static_cast<LONG>(ACode), 0, 0, 0};
  if (view && GetIndex() >= 0)
    SendMessageW(view->GetHandle(), LVM_GETITEMRECT, static_cast<WPARAM>(GetIndex()), reinterpret_cast<LPARAM>(&r));
  else
    r = RECT{};
  return TRect(r);
}

void TListItem::Update() {
  TCustomListView* view = GetListView();
  if (view && view->WindowReady()) SendMessageW(view->FHandle, LVM_UPDATE, static_cast<WPARAM>(GetIndex()), 0);
}

// Caption and image go through their setters and the sub-items through their change hook, so a row
// already shown follows. FData is copied as it stands, leaving both items with the same value.
// Selection and focus are not copied.
void TListItem::Assign(TPersistent* ASource) {
  if (auto* item = dynamic_cast<TListItem*>(ASource)) {
    SetCaption(item->FCaption);
    FData = item->FData;
    SetImageIndex(item->FImageIndex);
    FSubItems->Assign(item->FSubItems);
    return;
  }
  TPersistent::Assign(ASource);
}

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner) {}

// Bypasses Delete, so no deletion events are raised and no messages sent. Clearing FOwner first
// makes GetListView return null, which keeps an item from reaching the view while it is being
// freed.
TListItems::~TListItems() {
  for (TListItem* item : FItems) {
    item->FOwner = nullptr;
    item->Free();
  }
  FItems.clear();
}

TPersistent* TListItems::GetOwner() { return FOwner; }

// Throws on a bad index, unlike ItemOfWindow, which returns null for indexes reported by the
// window.
TListItem* TListItems::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return FItems[static_cast<std::size_t>(AIndex)];
}

int TListItems::IndexOf(const TListItem* AItem) const {
  // Rows are looked up on every change of their texts or state: the last place seen answers
  // at once unless rows were inserted, deleted or sorted in front of it since.
  if (AItem && AItem->FOwner == this) {
    // The hint is merely a guess: it counts only if it is in range and the item really stands
    // there. Inserting, deleting and sorting may therefore leave old hints behind without harm.
    int hint = AItem->FIndexHint;
    if (hint >= 0 && hint < GetCount() && FItems[static_cast<std::size_t>(hint)] == AItem) return hint;
  }
  // The slow path walks the list and stores the place found for the next call. A null or foreign
  // item is not found and gives -1.
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  if (it == FItems.end()) return -1;
  int index = static_cast<int>(it - FItems.begin());
  if (AItem->FOwner == this) AItem->FIndexHint = index;
  return index;
}

TListItem* TListItems::Add() { return AddItem(nullptr, -1); }

TListItem* TListItems::Insert(int AIndex) { return AddItem(nullptr, AIndex); }

// The list takes ownership of the item and frees it in Delete or in its destructor. A null AItem
// asks for a new one.
TListItem* TListItems::AddItem(TListItem* AItem, int AIndex) {
  // Any index outside the list means append: with 3 items, both -1 and 7 become 3.
  if (AIndex < 0 || AIndex > GetCount()) AIndex = GetCount();
  if (!AItem) AItem = NewObject<TListItem>(this);
  AItem->FOwner = this;
  // The item must be in FItems before its row is made, because InsertWindowItem ends in
  // UpdateWindowItem, which asks the item for its index.
  FItems.insert(FItems.begin() + AIndex, AItem);
  AItem->FIndexHint = AIndex;
  if (FOwner) {
    if (FOwner->WindowReady()) FOwner->InsertWindowItem(AItem, AIndex);
    // OnInsert comes last, when list and window both hold the row. For an item made by Add the
    // caller has not yet filled in the caption at this point.
    FOwner->InsertItem(AItem);
  }
  return AItem;
}

// The deletion event runs first, while the item is still whole and in its place. Throws if AIndex
// is out of range.
void TListItems::Delete(int AIndex) {
  TListItem* item = GetItem(AIndex);
  if (FOwner) FOwner->Delete(item);
  // The deletion handler may have changed the list.
  AIndex = IndexOf(item);
  // Not found means that the handler has already deleted the item, so it must be neither removed
  // nor freed again.
  if (AIndex < 0) return;
  FItems.erase(FItems.begin() + AIndex);
  if (FOwner && FOwner->WindowReady()) SendMessageW(FOwner->FHandle, LVM_DELETEITEM, static_cast<WPARAM>(AIndex), 0);
  // Detached before it is freed, so that nothing done during its destruction goes looking for the
  // view or a row.
  item->FOwner = nullptr;
  item->Free();
}

// Deletes from the end, so no remaining item moves and their index hints stay right. The loop
// tests for emptiness rather than counting, as a deletion handler may itself remove or add items.
// Redrawing is resumed even when a handler throws.
void TListItems::Clear() {
  BeginUpdate();
  try {
    while (!FItems.empty()) Delete(GetCount() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Calls nest, and only the outermost pair talks to the window. Assign followed by its inner Clear
// takes the count through 1, 2, 1 and 0, which gives one pause and one repaint.
void TListItems::BeginUpdate() {
  if (FUpdateCount++ == 0 && FOwner && FOwner->WindowReady()) SendMessageW(FOwner->FHandle, WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  // A call without a matching BeginUpdate is ignored, so the count cannot drop below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FOwner && FOwner->WindowReady()) {
    SendMessageW(FOwner->FHandle, WM_SETREDRAW, TRUE, 0);
    // What changed while redrawing was off has not been painted, hence the full repaint.
    FOwner->Invalidate();
  }
}

// Replaces the contents with new items copied one by one; the source keeps its own objects. The
// deletion and insertion events are raised as for single edits.
void TListItems::Assign(TPersistent* ASource) {
  if (auto* items = dynamic_cast<TListItems*>(ASource)) {
    BeginUpdate();
    Clear();
    for (TListItem* item : items->FItems) Add()->Assign(item);
    EndUpdate();
    return;
  }
  TPersistent::Assign(ASource);
}

// --- the list view ---------------------------------------------------------------------------------------

TCustomListView::TCustomListView(TComponent* AOwner) : TWinControl(AOwner) {
  // Clicks come from the window's notifications (NM_CLICK, NM_DBLCLK), not from the mouse.
  FControlStyle.Exclude(csCaptureMouse);
  // With this style left in, a click could be raised by the mouse messages as well as by CNNotify.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
  SetBounds(0, 0, 250, 150);
  // Agrees with the default that TabStop is registered with above.
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The brush has to match FColor, as custom drawing starts from it and passes its colour on as
  // the text background.
  FBrush->SetColor(FColor);
  FColumns = NewObject<TListColumns>(this);
  FItems = NewObject<TListItems>(this);
  auto* canvas = NewObject<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = canvas;
}

// The items go first, quietly: handlers may reach parts of the form already gone.
void TCustomListView::BeforeDestruction() {
  // Must come before Clear: Delete and CNNotify both test csDestroying, and that flag is what
  // silences the events.
  Destroying();
  FItems->Clear();
  TWinControl::BeforeDestruction();
}

TCustomListView::~TCustomListView() {
  FreeAndNil(FItems);
  FreeAndNil(FColumns);
  FreeAndNil(FCanvas);
}

void TCustomListView::CreateParams(TCreateParams& AParams) {
  // Indexed by FViewStyle, so the order here has to follow the declaration of TViewStyle.
  static const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES};
  // Registers the list-view window class, which has to exist before a window based on WC_LISTVIEWW
  // can be made.
  InitCommonControlsEx(&init);
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, WC_LISTVIEWW);
  // LVS_SHAREIMAGELISTS keeps the control from destroying its image lists along with itself, which
  // matters because the window may be recreated at any property change.
  AParams.Style |= WS_CLIPCHILDREN | views[FViewStyle] | LVS_SHAREIMAGELISTS;
  if (!FMultiSelect) AParams.Style |= LVS_SINGLESEL;
  if (!FHideSelection) AParams.Style |= LVS_SHOWSELALWAYS;
  if (!FShowColumnHeaders) AParams.Style |= LVS_NOCOLUMNHEADER;
  if (!FColumnClick) AParams.Style |= LVS_NOSORTHEADER;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      AParams.ExStyle |= WS_EX_CLIENTEDGE;
    else
      AParams.Style |= WS_BORDER;
  }
  // Without these class styles a change of size no longer repaints the whole client area, which
  // reduces flicker.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListView::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageW(FHandle, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FColor)));
  SendMessageW(FHandle, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FColor)));
  SendMessageW(FHandle, LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(FFont->GetColor())));
  UpdateExStyle();
  // The rows put in here are not news to the program, so CNNotify is kept from reporting them as
  // changes.
  FFilling = true;
  try {
    // Columns go in before the rows, so that the sub-item texts find the columns they belong to.
    UpdateWindowColumns();
    SendMessageW(FHandle, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < FItems->GetCount(); ++i) InsertWindowItem(FItems->FItems[static_cast<std::size_t>(i)], i);
    SendMessageW(FHandle, WM_SETREDRAW, TRUE, 0);
  } catch (...) {
    FFilling = false;
    throw;
  }
  FFilling = false;
}

// The states live on in the items until the next window.
void TCustomListView::DestroyWnd() {
  for (int i = 0; i < FItems->GetCount(); ++i) {
    TListItem* item = FItems->FItems[static_cast<std::size_t>(i)];
    // All of this must be read before the inherited call, after which the handle is gone.
    // InsertWindowItem puts the states into the next window, and UpdateWindowColumns the widths.
    item->FState = static_cast<UINT>(SendMessageW(FHandle, LVM_GETITEMSTATE, static_cast<WPARAM>(i),
                                                  LVIS_SELECTED | LVIS_FOCUSED));
  }
  for (int i = 0; i < FColumns->GetCount(); ++i)
    FColumns->GetItem(i)->FWidth =
        static_cast<int>(SendMessageW(FHandle, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
  TWinControl::DestroyWnd();
}

// Rebuilds from nothing: column 0 is deleted until asking for it fails, then each column is
// inserted at its collection index. The probe has an empty mask, since just the success of the
// call matters.
void TCustomListView::UpdateWindowColumns() {
  if (!FHandle) return;
  LVCOLUMNW probe{};
  while (SendMessageW(FHandle, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&probe)))
    SendMessageW(FHandle, LVM_DELETECOLUMN, 0, 0);
  for (int i = 0; i < FColumns->GetCount(); ++i) {
    TListColumn* column = FColumns->GetItem(i);
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    info.pszText = column->FCaption.data();
    info.cx = column->FWidth;
    info.fmt = column_format(column->FAlignment);
    info.iSubItem = i;
    SendMessageW(FHandle, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&info));
  }
}

void TCustomListView::InsertWindowItem(TListItem* AItem, int AIndex) {
  // The former value is saved and put back instead of false, because CreateWnd calls this in a
  // loop with the flag already set and needs it to stay set between rows.
  bool filling = FFilling;
  FFilling = true;
  LVITEMW info{};
  info.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE | LVIF_STATE;
  info.iItem = AIndex;
  info.pszText = AItem->FCaption.data();
  // The item's address travels with the row, and CustomSort relies on it to tell which item a row
  // stands for.
  info.lParam = reinterpret_cast<LPARAM>(AItem);
  info.iImage = AItem->FImageIndex;
  info.state = AItem->FState;
  info.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(FHandle, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info));
  UpdateWindowItem(AItem);
  FFilling = filling;
}

// The item must already be in FItems, since its index there picks the row. Sub-item i of the
// string list goes to window sub-item i + 1, because 0 is the caption.
void TCustomListView::UpdateWindowItem(TListItem* AItem) {
  int index = AItem->GetIndex();
  for (int i = 0; i < AItem->FSubItems->GetCount(); ++i) {
    String text = AItem->FSubItems->Get(i);
    LVITEMW info{};
    info.iSubItem = i + 1;
    info.pszText = text.data();
    SendMessageW(FHandle, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
  }
  // Sub-items no longer there are emptied in the window.
  for (int i = AItem->FSubItems->GetCount(); i < FColumns->GetCount(); ++i) {
    LVITEMW info{};
    info.iSubItem = i + 1;
    info.pszText = const_cast<LPWSTR>(u"");
    SendMessageW(FHandle, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
  }
}

void TCustomListView::UpdateExStyle() {
  if (!FHandle) return;
  DWORD style = (FRowSelect ? LVS_EX_FULLROWSELECT : 0) | (FGridLines ? LVS_EX_GRIDLINES : 0);
  // The first argument is a mask that limits the change to these two styles; other extended styles
  // stay as they are. With RowSelect on and GridLines off, full-row selection is set and grid
  // lines are cleared.
  SendMessageW(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, style);
}

// Returns null for an index outside the list, such as the -1 with which the list view says that
// nothing was hit or that a change applies to all items.
TListItem* TCustomListView::ItemOfWindow(int AIndex) const {
  return AIndex >= 0 && AIndex < FItems->GetCount() ? FItems->FItems[static_cast<std::size_t>(AIndex)] : nullptr;
}

void TCustomListView::SetViewStyle(TViewStyle AValue) {
  if (FViewStyle == AValue) return;
  FViewStyle = AValue;
  // The view style is read in CreateParams, so it takes a new window to apply it. The setters
  // below that call RecreateWnd do so for the same reason.
  RecreateWnd();
}

void TCustomListView::SetRowSelect(bool AValue) {
  if (FRowSelect == AValue) return;
  FRowSelect = AValue;
  // Extended styles can be changed on a living window, so no new window is needed here or for the
  // grid lines.
  UpdateExStyle();
}

void TCustomListView::SetGridLines(bool AValue) {
  if (FGridLines == AValue) return;
  FGridLines = AValue;
  UpdateExStyle();
}

void TCustomListView::SetHideSelection(bool AValue) {
  if (FHideSelection == AValue) return;
  FHideSelection = AValue;
  RecreateWnd();
}

void TCustomListView::SetMultiSelect(bool AValue) {
  if (FMultiSelect == AValue) return;
  FMultiSelect = AValue;
  RecreateWnd();
}

void TCustomListView::SetShowColumnHeaders(bool AValue) {
  if (FShowColumnHeaders == AValue) return;
  FShowColumnHeaders = AValue;
  RecreateWnd();
}

void TCustomListView::SetColumnClick(bool AValue) {
  if (FColumnClick == AValue) return;
  FColumnClick = AValue;
  RecreateWnd();
}

void TCustomListView::SetBorderStyle(TBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

void TCustomListView::SetSortType(TSortType AValue) {
  if (FSortType == AValue) return;
  FSortType = AValue;
  if (FSortType != stNone) AlphaSort();
}

// With several items selected, the one first in list order is returned.
TListItem* TCustomListView::GetSelected() {
  for (TListItem* item : FItems->FItems)
    if (item->GetSelected()) return item;
  return nullptr;
}

// Null clears the selection. In multiple selection the others must be cleared by hand; in single
// selection the window, or SetState without one, drops the former item itself.
void TCustomListView::SetSelected(TListItem* AValue) {
  if (AValue) {
    if (FMultiSelect) ClearSelection();
    AValue->SetSelected(true);
    return;
  }
  ClearSelection();
}

int TCustomListView::GetItemIndex() {
  TListItem* item = GetSelected();
  return item ? item->GetIndex() : -1;
}

// An index outside the list clears the selection instead of throwing, so the -1 that GetItemIndex
// gives for no selection can be passed back.
void TCustomListView::SetItemIndex(int AValue) {
  if (AValue < 0 || AValue >= FItems->GetCount()) {
    ClearSelection();
    return;
  }
  SetSelected(FItems->GetItem(AValue));
}

TListItem* TCustomListView::GetItemFocused() {
  for (TListItem* item : FItems->FItems)
    if (item->GetFocused()) return item;
  return nullptr;
}

void TCustomListView::SetItemFocused(TListItem* AValue) {
  if (AValue)
    AValue->SetFocused(true);
  else if (TListItem* focused = GetItemFocused())
    focused->SetFocused(false);
}

int TCustomListView::GetSelCount() {
  if (WindowReady()) return static_cast<int>(SendMessageW(FHandle, LVM_GETSELECTEDCOUNT, 0, 0));
  return static_cast<int>(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                                        [](TListItem* AItem) { return AItem->GetSelected(); }));
}

TListItem* TCustomListView::GetTopItem() {
  // Without a window nothing can have been scrolled, so the first item counts as the top one.
  if (!WindowReady()) return FItems->GetCount() ? FItems->GetItem(0) : nullptr;
  return ItemOfWindow(static_cast<int>(SendMessageW(FHandle, LVM_GETTOPINDEX, 0, 0)));
}

int TCustomListView::GetVisibleRowCount() {
  return static_cast<int>(SendMessageW(GetHandle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

void TCustomListView::ClearSelection() {
  // Walks a copy, because deselecting can run handlers that insert into or reorder FItems, and
  // that would upset the iteration.
  for (TListItem* item : std::vector<TListItem*>(FItems->FItems))
    if (item->GetSelected()) item->SetSelected(false);
}

void TCustomListView::SelectAll() {
  if (!FMultiSelect) return;
  for (TListItem* item : std::vector<TListItem*>(FItems->FItems)) item->SetSelected(true);
}

TListItem* TCustomListView::GetItemAt(int X, int Y) {
  LVHITTESTINFO info{};
  info.pt = POINT{X, Y};
  int index = static_cast<int>(SendMessageW(GetHandle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  return ItemOfWindow(index);
}

TListItem* TCustomListView::FindCaption(int AStartIndex, const String& AValue, bool APartial, bool AInclusive,
                                        bool AWrap) {
  int count = FItems->GetCount();
  if (count == 0) return nullptr;
  // AStartIndex itself is tried only when AInclusive is set. With 5 items, a start of 3, not
  // inclusive and wrapping, the places visited are 4, 0, 1, 2 and 3; without wrapping the search
  // ends after 4.
  int first = AInclusive ? AStartIndex : AStartIndex + 1;
  for (int n = 0; n < count; ++n) {
    int i = first + n;
    if (i >= count) {
      if (!AWrap) return nullptr;
      i -= count;
    }
    if (i < 0) continue;
    TListItem* item = FItems->GetItem(i);
    const String& caption = item->GetCaption();
    // A partial match compares the beginning of the caption, cut to the length of AValue. A
    // caption shorter than AValue is taken whole and so cannot match by its beginning alone.
    if (APartial ? SameText(caption.substr(0, AValue.size()), AValue) : SameText(caption, AValue)) return item;
  }
  return nullptr;
}

// Searches from the neighbour of AStartItem without wrapping: from index 4, sdAbove visits 3, 2, 1
// and 0. A null start begins at the first item when going down. An item must have every state
// asked for among isSelected and isFocused; an empty set accepts the first item met. Left and
// right find nothing.
TListItem* TCustomListView::GetNextItem(TListItem* AStartItem, TSearchDirection ADirection, TItemStates AStates) {
  int start = AStartItem ? AStartItem->GetIndex() : -1;
  int step = ADirection == sdAbove ? -1 : 1;
  if (ADirection == sdLeft || ADirection == sdRight) return nullptr;
  for (int i = start + step; i >= 0 && i < FItems->GetCount(); i += step) {
    TListItem* item = FItems->GetItem(i);
    if (AStates.Contains(isSelected) && !item->GetSelected()) continue;
    if (AStates.Contains(isFocused) && !item->GetFocused()) continue;
    return item;
  }
  return nullptr;
}

void TCustomListView::Scroll(int DX, int DY) {
  if (WindowReady()) SendMessageW(FHandle, LVM_SCROLL, static_cast<WPARAM>(DX), DY);
}

void TCustomListView::UpdateItems(int AFirst, int ALast) {
  if (WindowReady()) SendMessageW(FHandle, LVM_REDRAWITEMS, static_cast<WPARAM>(AFirst), ALast);
}

int TCustomListView::StringWidth(const String& AText) {
  return static_cast<int>(SendMessageW(GetHandle(), LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(AText.c_str())));
}

bool TCustomListView::AlphaSort() {
  return CustomSort(
      [this](TListItem* A, TListItem* B, LPARAM AData) {
        if (FOnCompare) {
          // A handler that leaves the result alone declares the two items equal, and the stable
          // sort then keeps their present order.
          int result = 0;
          FOnCompare(this, A, B, static_cast<int>(AData), result);
          return result;
        }
        return AnsiCompareText(A->GetCaption(), B->GetCaption());
      },
      0);
}

// The items are sorted here and the window follows their new order.
bool TCustomListView::CustomSort(const TLVCompare& ACompare, LPARAM AData) {
  if (!ACompare) return false;
  std::stable_sort(FItems->FItems.begin(), FItems->FItems.end(),
                   [&](TListItem* A, TListItem* B) { return ACompare(A, B, AData) < 0; });
  if (WindowReady()) {
    struct order {
      static int compare(LPARAM A, LPARAM B, LPARAM AItems) {
        auto* items = reinterpret_cast<TListItems*>(AItems);
        return items->IndexOf(reinterpret_cast<TListItem*>(A)) - items->IndexOf(reinterpret_cast<TListItem*>(B));
      }
    };
    // FItems must be in its final order by now: the window's comparison just subtracts positions
    // in it, so items at 1 and 2 give -1 and keep that order. FItems goes along as the
    // comparison's third argument. After the sort the first lookup of a moved item searches the
    // list, and the refreshed hint serves the later ones.
    SendMessageW(FHandle, LVM_SORTITEMS, reinterpret_cast<WPARAM>(FItems), reinterpret_cast<LPARAM>(&order::compare));
  }
  return true;
}

// --- events ----------------------------------------------------------------------------------------------

bool TCustomListView::CanChange(TListItem* AItem, TItemChange AChange) {
  // Changes are allowed unless a handler says otherwise.
  bool allow = true;
  if (FOnChanging) FOnChanging(this, AItem, AChange, allow);
  return allow;
}

void TCustomListView::Change(TListItem* AItem, TItemChange AChange) { InvokeEvent(FOnChange, this, AItem, AChange); }

void TCustomListView::ColClick(TListColumn* AColumn) { InvokeEvent(FOnColumnClick, this, AColumn); }

void TCustomListView::Delete(TListItem* AItem) {
  // While the view is being destroyed items are still removed and freed, but no handler hears of
  // it.
  if (!GetComponentState().Contains(csDestroying)) InvokeEvent(FOnDeletion, this, AItem);
}

void TCustomListView::InsertItem(TListItem* AItem) { InvokeEvent(FOnInsert, this, AItem); }

bool TCustomListView::CustomDraw(const TRect& ARect, TCustomDrawStage AStage) {
  bool defaultDraw = true;
  if (AStage == cdPrePaint && FOnCustomDraw) FOnCustomDraw(this, ARect, defaultDraw);
  return defaultDraw;
}

bool TCustomListView::CustomDrawItem(TListItem* AItem, TCustomDrawState AState, TCustomDrawStage AStage) {
  bool defaultDraw = true;
  if (AStage == cdPrePaint && FOnCustomDrawItem) FOnCustomDrawItem(this, AItem, AState, defaultDraw);
  return defaultDraw;
}

bool TCustomListView::CustomDrawSubItem(TListItem* AItem, int ASubItem, TCustomDrawState AState,
                                        TCustomDrawStage AStage) {
  bool defaultDraw = true;
  if (AStage == cdPrePaint && FOnCustomDrawSubItem) FOnCustomDrawSubItem(this, AItem, ASubItem, AState, defaultDraw);
  return defaultDraw;
}

// Each item and each sub-item is drawn with the canvas's font and colours as the handler left
// them, starting from the list view's own.
LRESULT TCustomListView::CustomDrawNotify(void* ADraw) {
  auto* draw = static_cast<NMLVCUSTOMDRAW*>(ADraw);
  DWORD stage = draw->nmcd.dwDrawStage;
  // Without the item bit the notification concerns the control as a whole. Its answer decides
  // whether notifications for the items follow.
  if (!(stage & CDDS_ITEM)) {
    if (stage != CDDS_PREPAINT) return CDRF_DODEFAULT;
    if (FOnCustomDraw) {
      FCanvas->Lock();
      FCanvas->SetHandle(draw->nmcd.hdc);
      FCanvas->SetFont(FFont);
      FCanvas->SetBrush(FBrush);
      bool defaultDraw = true;
      try {
        defaultDraw = CustomDraw(GetClientRect(), cdPrePaint);
      } catch (...) {
        // The DC belongs to the list view and is lent for this one notification, so the canvas has
        // to let go of it and be unlocked on every way out, including this one.
        FCanvas->SetHandle(nullptr);
        FCanvas->Unlock();
        throw;
      }
      FCanvas->SetHandle(nullptr);
      FCanvas->Unlock();
      if (!defaultDraw) return CDRF_SKIPDEFAULT;
    }
    // Item notifications are requested if either handler is set, because the sub-item stage can be
    // reached only by way of the item stage.
    return FOnCustomDrawItem || FOnCustomDrawSubItem ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
  }
  // With the sub-item bit masked out, items and sub-items pass the same test: 0x30001 becomes
  // 0x10001, which is CDDS_ITEMPREPAINT. Later stages get the default.
  if ((stage & ~CDDS_SUBITEM) != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  TListItem* item = ItemOfWindow(static_cast<int>(draw->nmcd.dwItemSpec));
  if (!item) return CDRF_DODEFAULT;
  bool subItem = (stage & CDDS_SUBITEM) != 0;
  // No item handler to call, but the sub-item stage still has to be asked for here if there is a
  // handler for it.
  if (!subItem && !FOnCustomDrawItem) return FOnCustomDrawSubItem ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
  LRESULT result = CDRF_DODEFAULT;
  // Stays null when the handler has done the drawing itself; the font in the DC is then left
  // alone.
  HFONT font = nullptr;
  FCanvas->Lock();
  FCanvas->SetHandle(draw->nmcd.hdc);
  FCanvas->SetFont(FFont);
  FCanvas->SetBrush(FBrush);
  try {
    TCustomDrawState state = draw_state_of(draw->nmcd.uItemState);
    bool defaultDraw = subItem ? CustomDrawSubItem(item, draw->iSubItem, state, cdPrePaint)
                               : CustomDrawItem(item, state, cdPrePaint);
    if (!defaultDraw) {
      // The list view draws nothing more for this part. For a whole item that also means that its
      // sub-items are not announced.
      result = CDRF_SKIPDEFAULT;
    } else {
      font = FCanvas->GetFont()->GetHandle();
      draw->clrText = static_cast<COLORREF>(ColorToRGB(FCanvas->GetFont()->GetColor()));
      draw->clrTextBk = static_cast<COLORREF>(ColorToRGB(FCanvas->GetBrush()->GetColor()));
      // CDRF_NEWFONT tells the list view that the font in the DC has changed and must be taken
      // into account.
      result = CDRF_NEWFONT;
      if (!subItem && FOnCustomDrawSubItem) result |= CDRF_NOTIFYSUBITEMDRAW;
    }
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
  // Selected once the canvas has let go of the DC, so the list view finds it there.
  if (font) SelectObject(draw->nmcd.hdc, font);
  return result;
}

void TCustomListView::CNNotify(TMessage& AMessage) {
  auto* header = reinterpret_cast<NMHDR*>(AMessage.LParam);
  // Zero is the neutral answer: a pending change is allowed and drawing takes its default course.
  AMessage.Result = 0;
  // Notifications caused by filling the window, by tearing it down or by destroying the component
  // are not actions of the user or the program, and are dropped before any handler can see them.
  if (!header || FFilling || FControlState.Contains(csDestroyingHandle) ||
      GetComponentState().Contains(csDestroying))
    return;
  switch (header->code) {
  case NM_CUSTOMDRAW:
    AMessage.Result = CustomDrawNotify(header);
    return;
  case LVN_ITEMCHANGING: {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    TListItem* item = ItemOfWindow(nm->iItem);
    // A nonzero result makes the list view refuse the change. Just state changes are put to
    // OnChanging here.
    if (item && (nm->uChanged & LVIF_STATE) && !CanChange(item, ctState)) AMessage.Result = 1;
    return;
  }
  case LVN_ITEMCHANGED: {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    TListItem* item = ItemOfWindow(nm->iItem);
    if (!item) return;
    // One notification raises one OnChange, with state taking precedence over text and text over
    // image.
    if (nm->uChanged & LVIF_STATE) {
      Change(item, ctState);
      // OnSelectItem needs a flip of the selected bit: old state 1 and new state 3 differ in 2, so
      // the item has just been selected, while going from 2 to 3 merely adds the focus.
      if ((nm->uOldState ^ nm->uNewState) & LVIS_SELECTED)
        InvokeEvent(FOnSelectItem, this, item, (nm->uNewState & LVIS_SELECTED) != 0);
    } else if (nm->uChanged & LVIF_TEXT) {
      Change(item, ctText);
    } else if (nm->uChanged & LVIF_IMAGE) {
      Change(item, ctImage);
    }
    return;
  }
  case LVN_COLUMNCLICK: {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    // The window's sub-item number equals the column's index in FColumns, since
    // UpdateWindowColumns assigns it that way.
    if (FColumnClick && nm->iSubItem >= 0 && nm->iSubItem < FColumns->GetCount())
      ColClick(FColumns->GetItem(nm->iSubItem));
    return;
  }
  case NM_CLICK:
    Click();
    return;
  case NM_DBLCLK:
    DblClick();
    return;
  default:
    return;
  }
}
