// The list box and the combo box over the window system's "LISTBOX" and "COMBOBOX", and the
// items they share.

#include <algorithm>

#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winbase.h"
#include "platform/win/winuser.h"

// Wraps the window system's LISTBOX and COMBOBOX, with one item list class serving both through a
// table of message numbers. While a window exists the items live in it; without one they live in a
// string list, and the controls' CreateWnd and DestroyWnd move them across so that they outlast a
// rebuild. Notifications come back through CNCommand, and owner-drawn items through CNMeasureItem
// and CNDrawItem, which lends the canvas to DrawItem. Virtual list boxes hold no items: they keep
// a count and ask the program's handlers for the text.
KX_CLASS_INFO(TNativeListStrings) {}
KX_CLASS_INFO(TCustomListBox) {
  C.Message(CN_COMMAND, &TCustomListBox::CNCommand);
  C.Message(CN_DRAWITEM, &TCustomListBox::CNDrawItem);
  C.Message(CN_MEASUREITEM, &TCustomListBox::CNMeasureItem);
}
KX_CLASS_INFO(TListBox) {
  C.Property(u"Align", &TListBox::GetAlign, &TListBox::SetAlign).Default(alNone);
  C.Property(u"AutoComplete", &TListBox::GetAutoComplete, &TListBox::SetAutoComplete).Default(true);
  C.Property(u"BorderStyle", &TListBox::GetBorderStyle, &TListBox::SetBorderStyle).Default(bsSingle);
  C.Property(u"Color", &TListBox::GetColor, &TListBox::SetColor);
  C.Property(u"ExtendedSelect", &TListBox::GetExtendedSelect, &TListBox::SetExtendedSelect).Default(true);
  C.Property(u"Font", &TListBox::GetFont, &TListBox::SetFont);
  C.Property(u"IntegralHeight", &TListBox::GetIntegralHeight, &TListBox::SetIntegralHeight).Default(false);
  C.Property(u"ItemHeight", &TListBox::GetItemHeight, &TListBox::SetItemHeight);
  C.Property(u"Items", &TListBox::GetItems, &TListBox::SetItems);
  C.Property(u"MultiSelect", &TListBox::GetMultiSelect, &TListBox::SetMultiSelect).Default(false);
  C.Property(u"Sorted", &TListBox::GetSorted, &TListBox::SetSorted).Default(false);
  C.Property(u"Style", &TListBox::GetStyle, &TListBox::SetStyle).Default(lbStandard);
  C.Property(u"TabStop", &TListBox::GetTabStop, &TListBox::SetTabStop).Default(true);
  C.Property(u"Visible", &TListBox::GetVisible, &TListBox::SetVisible).Default(true);
  C.Property(u"OnClick", &TListBox::GetOnClick, &TListBox::SetOnClick);
  C.Property(u"OnDblClick", &TListBox::GetOnDblClick, &TListBox::SetOnDblClick);
  C.Property(u"OnDrawItem", &TListBox::GetOnDrawItem, &TListBox::SetOnDrawItem);
  C.Property(u"OnMeasureItem", &TListBox::GetOnMeasureItem, &TListBox::SetOnMeasureItem);
}
KX_CLASS_INFO(TCustomComboBox) {
  C.Message(CN_COMMAND, &TCustomComboBox::CNCommand);
  C.Message(CN_DRAWITEM, &TCustomComboBox::CNDrawItem);
  C.Message(CN_MEASUREITEM, &TCustomComboBox::CNMeasureItem);
}
KX_CLASS_INFO(TComboBox) {
  C.Property(u"Align", &TComboBox::GetAlign, &TComboBox::SetAlign).Default(alNone);
  C.Property(u"Color", &TComboBox::GetColor, &TComboBox::SetColor);
  C.Property(u"DropDownCount", &TComboBox::GetDropDownCount, &TComboBox::SetDropDownCount).Default(8);
  C.Property(u"Font", &TComboBox::GetFont, &TComboBox::SetFont);
  C.Property(u"ItemHeight", &TComboBox::GetItemHeight, &TComboBox::SetItemHeight);
  C.Property(u"ItemIndex", &TComboBox::GetItemIndex, &TComboBox::SetItemIndex).Default(-1);
  C.Property(u"Items", &TComboBox::GetItems, &TComboBox::SetItems);
  C.Property(u"MaxLength", &TComboBox::GetMaxLength, &TComboBox::SetMaxLength).Default(0);
  C.Property(u"Sorted", &TComboBox::GetSorted, &TComboBox::SetSorted).Default(false);
  C.Property(u"Style", &TComboBox::GetStyle, &TComboBox::SetStyle).Default(csDropDown);
  C.Property(u"TabStop", &TComboBox::GetTabStop, &TComboBox::SetTabStop).Default(true);
  C.Property(u"Text", &TComboBox::GetText, &TComboBox::SetText);
  C.Property(u"Visible", &TComboBox::GetVisible, &TComboBox::SetVisible).Default(true);
  C.Property(u"OnChange", &TComboBox::GetOnChange, &TComboBox::SetOnChange);
  C.Property(u"OnCloseUp", &TComboBox::GetOnCloseUp, &TComboBox::SetOnCloseUp);
  C.Property(u"OnDropDown", &TComboBox::GetOnDropDown, &TComboBox::SetOnDropDown);
  C.Property(u"OnSelect", &TComboBox::GetOnSelect, &TComboBox::SetOnSelect);
}

namespace {

// Filled by position, so both tables have to keep the same order. The list box and combo box
// messages in the same place take the same parameters and report failure as a negative number,
// which lets one class use either.
const TNativeListStrings::Messages kListBoxMessages{
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,  LB_GETCOUNT,
    LB_GETTEXT,    LB_GETTEXTLEN,   LB_GETITEMDATA,  LB_SETITEMDATA,   LB_FINDSTRINGEXACT};
const TNativeListStrings::Messages kComboBoxMessages{
    CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,  CB_GETCOUNT,
    CB_GETLBTEXT,  CB_GETLBTEXTLEN, CB_GETITEMDATA,  CB_SETITEMDATA,   CB_FINDSTRINGEXACT};

// The canvas lent the item's DC while it is drawn, with the control's font and brush.
class item_paint {
public:
  item_paint(TCanvas* ACanvas, HDC ADC, TWinControl* AControl, bool ASelected)
      : FCanvas(ACanvas), FControl(AControl) {
    FCanvas->Lock();
    FCanvas->SetHandle(ADC);
    FCanvas->SetFont(AControl->GetFont());
    FCanvas->SetBrush(AControl->GetBrush());
    // The highlight colours go over the control's own font and brush, so they have to be set after
    // those.
    if (ASelected) {
      FCanvas->GetBrush()->SetColor(clHighlight);
      FCanvas->GetFont()->SetColor(clHighlightText);
    }
  }
  ~item_paint() {
    // The program's drawing may have freed the control, and its canvas with it.
    if (!FControl.alive()) return;
    // The DC belongs to the window system and is good just for this one message, so the canvas
    // must not keep it.
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  }
  item_paint(const item_paint&) = delete;
  item_paint& operator=(const item_paint&) = delete;
  // Asked after the drawing, before the caller touches another member of the control.
  bool ControlAlive() const { return FControl.alive(); }

private:
  TCanvas* FCanvas;
  detail::component_watch FControl;
};

} // namespace

TOwnerDrawState OwnerDrawStateOf(UINT AItemState) {
  TOwnerDrawState state;
  // A bit's number is the enumerator's value: an item state of 0x0011, selected and focused, has
  // bits 0 and 4 and so includes the enumerators 0 and 4.
  for (int bit = 0; bit <= static_cast<int>(odComboBoxEdit); ++bit)
    if (AItemState & (1u << bit)) state.Include(static_cast<TOwnerDrawStateItem>(bit));
  return state;
}

namespace detail {

bool can_have_window(const TWinControl* AControl) {
  const TWinControl* top = AControl;
  while (top->GetParent()) top = top->GetParent();
  // What counts is the topmost parent, which is the control itself when it has none. It must have
  // a window already, have a foreign parent window, or be a form, which needs no parent.
  return top->HandleAllocated() || top->GetParentWindow() || dynamic_cast<const TCustomForm*>(top);
}

} // namespace detail

// --- items -------------------------------------------------------------------------------------------

TNativeListStrings::TNativeListStrings(TWinControl* AControl, const Messages& AMessages)
    : FControl(AControl), FMessages(AMessages) {
  FSaved = NewObject<TStringList>();
  // A sorted string list would otherwise not take a text twice, while the window's list does;
  // items would get lost on the way.
  FSaved->SetDuplicates(dupAccept);
}

TNativeListStrings::~TNativeListStrings() { FreeAndNil(FSaved); }

bool TNativeListStrings::UsesWindow() const {
  if (FControl->HandleAllocated()) return true;
  // Reading or changing items can therefore make the window. When no window is possible yet, the
  // callers fall back on FSaved.
  if (!detail::can_have_window(FControl)) return false;
  FControl->HandleNeeded();
  // Asks again instead of assuming success, so that the callers use FSaved if no window came of
  // it.
  return FControl->HandleAllocated();
}

LRESULT TNativeListStrings::Send(UINT AMsg, WPARAM AWParam, LPARAM ALParam) const {
  return SendMessageW(FControl->GetHandle(), AMsg, AWParam, ALParam);
}

int TNativeListStrings::GetCount() const {
  if (!UsesWindow()) return FSaved->GetCount();
  return static_cast<int>(Send(FMessages.GetCount));
}

String TNativeListStrings::Get(int AIndex) const {
  if (!UsesWindow()) return FSaved->Get(AIndex);
  LRESULT length = Send(FMessages.GetTextLen, static_cast<WPARAM>(AIndex));
  // The message answers a wrong index with a negative length, so no separate range check is
  // needed.
  if (length < 0) Error(u"List index out of bounds (%d)", AIndex);
  // One unit more than the length, because the message also writes the terminating zero.
  String text(static_cast<std::size_t>(length) + 1, u'\0');
  LRESULT copied = Send(FMessages.GetText, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator and relies on the number copied, since the length reported before can be
  // larger than the text really is.
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return text;
}

TObject* TNativeListStrings::GetObject(int AIndex) const {
  if (!UsesWindow()) return FSaved->GetObject(AIndex);
  LRESULT data = Send(FMessages.GetItemData, static_cast<WPARAM>(AIndex));
  // LB_ERR is -1, and CB_ERR has the same value, but -1 may also be what was stored with the item.
  // It is an error just when the index is really out of range.
  if (data == LB_ERR && (AIndex < 0 || AIndex >= GetCount())) Error(u"List index out of bounds (%d)", AIndex);
  return reinterpret_cast<TObject*>(data);
}

void TNativeListStrings::PutObject(int AIndex, TObject* AObject) {
  if (!UsesWindow()) {
    FSaved->PutObject(AIndex, AObject);
    return;
  }
  if (AIndex < 0 || AIndex >= GetCount()) Error(u"List index out of bounds (%d)", AIndex);
  Send(FMessages.SetItemData, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(AObject));
}

void TNativeListStrings::Put(int AIndex, const String& AValue) {
  // There is no message that replaces an item's text, so the item is deleted and inserted again;
  // its object has to be read first, as it goes with the item.
  TObject* object = GetObject(AIndex);
  Delete(AIndex);
  InsertObject(AIndex, AValue, object);
}

int TNativeListStrings::Add(const String& AValue) {
  if (!UsesWindow()) return FSaved->Add(AValue);
  LRESULT index = Send(FMessages.AddString, 0, reinterpret_cast<LPARAM>(AValue.c_str()));
  if (index < 0) throw EOutOfResources(u"Failed to set data for item %d", {GetCount()});
  // In a sorted window the item lands at its sorted place, so the index comes from the message and
  // not from the count.
  return static_cast<int>(index);
}

void TNativeListStrings::Insert(int AIndex, const String& AValue) {
  // InsertString would put the item at the given place even in a sorted list, so a sorted list
  // ignores the index and adds.
  if (FSorted) {
    Add(AValue);
    return;
  }
  if (!UsesWindow()) {
    FSaved->Insert(AIndex, AValue);
    return;
  }
  // An index equal to the count appends. Negative ones have to be stopped here, because the
  // message takes -1 to mean the end and would succeed.
  if (AIndex < 0 || AIndex > GetCount()) Error(u"List index out of bounds (%d)", AIndex);
  if (Send(FMessages.InsertString, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(AValue.c_str())) < 0)
    throw EOutOfResources(u"Failed to set data for item %d", {AIndex});
}

void TNativeListStrings::Delete(int AIndex) {
  if (!UsesWindow()) {
    FSaved->Delete(AIndex);
    return;
  }
  if (Send(FMessages.DeleteString, static_cast<WPARAM>(AIndex)) < 0) Error(u"List index out of bounds (%d)", AIndex);
}

void TNativeListStrings::Clear() {
  if (!UsesWindow()) {
    FSaved->Clear();
    return;
  }
  Send(FMessages.ResetContent);
}

int TNativeListStrings::IndexOf(const String& AValue) const {
  if (!UsesWindow()) return FSaved->IndexOf(AValue);
  // An empty text is looked up by the base class's search and not by the message.
  if (AValue.empty()) return TStrings::IndexOf(AValue);
  // Starting after -1 searches the whole list. The whole text has to match, but upper and lower
  // case count as the same.
  LRESULT index = Send(FMessages.FindStringExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(AValue.c_str()));
  return index < 0 ? -1 : static_cast<int>(index);
}

void TNativeListStrings::SetSorted(bool AValue) {
  // This just records the order; the live window gets it when the control rebuilds it with or
  // without the sort style.
  FSorted = AValue;
  FSaved->SetSorted(AValue);
}

void TNativeListStrings::SetUpdateState(bool AUpdating) {
  // Without a window nothing is painted, so there is nothing to hold back.
  if (!FControl->HandleAllocated()) return;
  SendMessageW(FControl->GetHandle(), WM_SETREDRAW, !AUpdating, 0);
  if (!AUpdating) FControl->Refresh();
}

void TNativeListStrings::WindowCreated() {
  // Called by CreateWnd once the handle exists; this moves the items kept without a window into
  // it.
  if (FSaved->GetCount() == 0) return;
  TStringList* saved = FSaved;
  // The filled list is set aside and replaced by an empty one, since from now on the window holds
  // the items.
  FSaved = NewObject<TStringList>();
  FSaved->SetDuplicates(dupAccept);
  for (int i = 0; i < saved->GetCount(); ++i) {
    LRESULT index = Send(FMessages.AddString, 0, reinterpret_cast<LPARAM>(saved->Get(i).c_str()));
    // A sorting window may place the item elsewhere than at i, so the object is attached at the
    // index that the message returned.
    if (index >= 0 && saved->GetObject(i))
      Send(FMessages.SetItemData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(saved->GetObject(i)));
  }
  saved->Free();
}

void TNativeListStrings::WindowDestroying() {
  // Has to run before the window goes, as the items are read back from it. Anything left in the
  // list would otherwise appear twice.
  FSaved->Clear();
  // Sorting is off while the list is filled, so the items go in one after the other in the
  // window's order; the last line puts the current setting back.
  FSaved->SetSorted(false);
  int count = static_cast<int>(Send(FMessages.GetCount));
  for (int i = 0; i < count; ++i) FSaved->AddObject(Get(i), GetObject(i));
  FSaved->SetSorted(FSorted);
}

// --- the list box --------------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csSetCaption, csDoubleClicks, csOpaque, csCaptureMouse, csClickEvents, csPannable};
  SetBounds(0, 0, 121, 97);
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  // The message table makes the shared item class speak to a LISTBOX.
  FItems = NewObject<TNativeListStrings>(this, kListBoxMessages);
  auto* canvas = NewObject<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = canvas;
}

TCustomListBox::~TCustomListBox() {
  FreeAndNil(FCanvas);
  FreeAndNil(FItems);
}

void TCustomListBox::CreateParams(TCreateParams& AParams) {
  // Indexed by the style's value: standard, owner-drawn fixed, owner-drawn variable, virtual,
  // virtual owner-drawn. The virtual ones are owner-drawn too, because LBS_NODATA requires the
  // fixed owner-drawn style.
  static const DWORD styles[] = {0, LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWFIXED,
                                 LBS_OWNERDRAWFIXED};
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"LISTBOX");
  AParams.Style |= WS_HSCROLL | WS_VSCROLL | LBS_NOTIFY | styles[FStyle];
  if (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw)
    AParams.Style |= LBS_NODATA;
  else if (FStyle != lbStandard)
    AParams.Style |= LBS_HASSTRINGS;
  // A box without data has nothing to sort by, and the system does not allow the two styles
  // together.
  if (FSorted && FStyle != lbVirtual && FStyle != lbVirtualOwnerDraw) AParams.Style |= LBS_SORT;
  if (FMultiSelect) AParams.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (!FIntegralHeight) AParams.Style |= LBS_NOINTEGRALHEIGHT;
  if (FBorderStyle == bsSingle) {
    if (FCtl3D)
      AParams.ExStyle |= WS_EX_CLIENTEDGE;
    else
      AParams.Style |= WS_BORDER;
  }
  // Without these class styles a change of size does not repaint the whole box.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A standard box takes its height from the font, and a variable one is measured item by item, so
  // neither is told a height here.
  if (FStyle == lbOwnerDrawFixed || FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw)
    SendMessageW(FHandle, LB_SETITEMHEIGHT, 0, FItemHeight);
  if (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw) SendMessageW(FHandle, LB_SETCOUNT, FCount, 0);
  // The items have to be in before the index is set below, or it would point at nothing. For a
  // virtual box the count above plays that part.
  FItems->WindowCreated();
  if (FScrollWidth) SendMessageW(FHandle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
  if (FItemIndex >= 0) SetItemIndex(FItemIndex);
}

void TCustomListBox::DestroyWnd() {
  // Read while the window can still answer; CreateWnd selects the item again.
  FItemIndex = GetItemIndex();
  // A virtual box has no items to save, and its FCount outlives the window anyway.
  if (FStyle != lbVirtual && FStyle != lbVirtualOwnerDraw) FItems->WindowDestroying();
  TWinControl::DestroyWnd();
}

int TCustomListBox::GetCount() {
  if (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw) return FCount;
  return FItems->GetCount();
}

void TCustomListBox::SetCount(int AValue) {
  // Kept for other styles as well, so that it is there if the box becomes virtual later.
  FCount = std::max(0, AValue);
  if (FHandle && (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw))
    SendMessageW(FHandle, LB_SETCOUNT, static_cast<WPARAM>(FCount), 0);
}

int TCustomListBox::GetItemIndex() {
  if (!FHandle) return FItemIndex;
  // With multiple selection there is no single current item, so the one with the focus stands for
  // it.
  return static_cast<int>(SendMessageW(FHandle, FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int AValue) {
  if (!FHandle) {
    // Kept until CreateWnd can apply it; it is not checked against the items here.
    FItemIndex = AValue;
    return;
  }
  // Selecting by message sends no LBN_SELCHANGE, so setting the index from code does not call
  // Click.
  if (GetItemIndex() == AValue) return;
  if (FMultiSelect)
    SendMessageW(FHandle, LB_SETCARETINDEX, static_cast<WPARAM>(AValue), 0);
  else
    SendMessageW(FHandle, LB_SETCURSEL, static_cast<WPARAM>(AValue), 0);
}

int TCustomListBox::GetTopIndex() { return static_cast<int>(SendMessageW(GetHandle(), LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(int AValue) {
  if (GetTopIndex() != AValue) SendMessageW(GetHandle(), LB_SETTOPINDEX, static_cast<WPARAM>(AValue), 0);
}

int TCustomListBox::GetItemHeight() {
  // The standard box's height is the window's own affair, so FItemHeight is not its answer while a
  // window exists.
  if (FHandle && FStyle == lbStandard) return static_cast<int>(SendMessageW(FHandle, LB_GETITEMHEIGHT, 0, 0));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int AValue) {
  if (AValue <= 0 || FItemHeight == AValue) return;
  FItemHeight = AValue;
  RecreateWnd();
}

bool TCustomListBox::GetSelected(int AIndex) {
  LRESULT result = SendMessageW(GetHandle(), LB_GETSEL, static_cast<WPARAM>(AIndex), 0);
  if (result < 0) throw EListError(u"List index out of bounds (%d)", {AIndex});
  return result != 0;
}

void TCustomListBox::SetSelected(int AIndex, bool AValue) {
  if (FMultiSelect) {
    // This message takes the flag first and the index second, the other way round from its
    // neighbours.
    if (SendMessageW(GetHandle(), LB_SETSEL, AValue, AIndex) < 0)
      throw EListError(u"List index out of bounds (%d)", {AIndex});
  } else if (AValue) {
    SetItemIndex(AIndex);
  } else if (GetItemIndex() == AIndex) {
    SetItemIndex(-1);
  }
}

int TCustomListBox::GetSelCount() {
  if (!FMultiSelect) return GetItemIndex() >= 0 ? 1 : 0;
  return static_cast<int>(SendMessageW(GetHandle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetStyle(TListBoxStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool AValue) {
  if (FMultiSelect == AValue) return;
  FMultiSelect = AValue;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool AValue) {
  if (FExtendedSelect == AValue) return;
  FExtendedSelect = AValue;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // The items have to know the new order before the rebuild, which saves them and sorts that copy.
  // Switching sorting off does not bring back the earlier order.
  FItems->SetSorted(AValue);
  RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool AValue) {
  if (FIntegralHeight == AValue) return;
  FIntegralHeight = AValue;
  RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
}

int TCustomListBox::GetScrollWidth() {
  if (FHandle) return static_cast<int>(SendMessageW(FHandle, LB_GETHORIZONTALEXTENT, 0, 0));
  return FScrollWidth;
}

void TCustomListBox::SetScrollWidth(int AValue) {
  FScrollWidth = std::max(0, AValue);
  if (FHandle) SendMessageW(FHandle, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
}

int TCustomListBox::ItemAtPos(TPoint APos, bool AExisting) {
  int count = GetCount();
  // Without a window the items have no places, so the answer is the same as for a point beside
  // them.
  if (!FHandle) return AExisting ? -1 : count;
  RECT client{};
  ::GetClientRect(FHandle, &client);
  if (PtInRect(TRect(client), APos)) {
    // Items above the top one are scrolled out of sight, so the search begins there and ends at
    // the first item below the client area.
    int index = GetTopIndex();
    for (; index < count; ++index) {
      RECT r{};
      SendMessageW(FHandle, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
      if (r.top >= client.bottom) break;
      if (PtInRect(TRect(r), APos)) return index;
    }
  }
  // With AExisting false, a miss gives the count, the index at which a new item would be appended.
  return AExisting ? -1 : count;
}

TRect TCustomListBox::ItemRect(int AIndex) {
  RECT r{};
  int count = GetCount();
  if (AIndex == 0 || AIndex < count) {
    SendMessageW(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&r));
  } else if (AIndex == count) {
    SendMessageW(GetHandle(), LB_GETITEMRECT, static_cast<WPARAM>(AIndex - 1), reinterpret_cast<LPARAM>(&r));
    OffsetRect(&r, 0, r.bottom - r.top);
  }
  return TRect(r);
}

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) {
    for (int i = 0; i < GetCount(); ++i) SetSelected(i, false);
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::SelectAll() {
  // An index of -1 applies the flag to all the items at once.
  if (FMultiSelect) SendMessageW(GetHandle(), LB_SETSEL, TRUE, -1);
}

void TCustomListBox::DeleteSelected() {
  if (FMultiSelect) {
    // Runs backwards because a deletion moves the later items down. Going up with items 1 and 2
    // selected, deleting 1 would move the other to 1 and the loop would step past it.
    for (int i = GetCount() - 1; i >= 0; --i)
      if (GetSelected(i)) FItems->Delete(i);
  } else if (int index = GetItemIndex(); index >= 0) {
    FItems->Delete(index);
  }
}

String TCustomListBox::DoGetData(int AIndex) {
  String data;
  if (FOnData) FOnData(this, AIndex, data);
  return data;
}

// Without a handler the answer is -1, which KeyPress reads as not found.
int TCustomListBox::DoFindData(const String& AData) { return FOnDataFind ? FOnDataFind(this, AData) : -1; }

// Typing searches the items from the start; letters typed soon after one another add up.
void TCustomListBox::KeyPress(char16_t& AKey) {
  TWinControl::KeyPress(AKey);
  if (!FAutoComplete || AKey == 0 || AKey == u'\r' || AKey == 27 || AKey == u'\t') return;
  ULONGLONG now = GetTickCount64();
  // A pause as long as the delay starts a new search; "a" and then "b" before that look for "ab".
  if (now - FLastTime >= FAutoCompleteDelay) FFilter.clear();
  FLastTime = now;
  if (AKey == u'\b') {
    if (!FFilter.empty()) FFilter.pop_back();
  } else {
    FFilter += AKey;
  }
  // Zero marks the key as used, and the test at the top honours the same mark when it finds it.
  AKey = 0;
  int index = -1;
  if (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw)
    index = DoFindData(FFilter);
  else if (FFilter.empty())
    index = GetCount() > 0 ? 0 : -1;
  else
    index = static_cast<int>(
        SendMessageW(GetHandle(), LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(FFilter.c_str())));
  // Without a match the selection stays, but the letter remains in the filter and counts for the
  // next key.
  if (index < 0) return;
  if (FMultiSelect) {
    // Moving the focus item does not select it in a multiple-selection box, so the old selection
    // is cleared and this item selected by itself first.
    ClearSelection();
    SendMessageW(FHandle, LB_SELITEMRANGE, TRUE, MAKELPARAM(index, index));
  }
  SetItemIndex(index);
  // Messages sent from code bring no LBN_SELCHANGE, so the click is reported by hand.
  Click();
}

void TCustomListBox::CNCommand(TWMCommand& AMessage) {
  switch (AMessage.NotifyCode) {
  // Comes when the user changes the selection; LBS_NOTIFY in CreateParams is what makes the box
  // send it.
  case LBN_SELCHANGE:
    Changed();
    Click();
    break;
  case LBN_DBLCLK:
    DblClick();
    break;
  default:
    break;
  }
}

void TCustomListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (FOnDrawItem) {
    // A handler takes over the whole drawing, background included.
    FOnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  FCanvas->FillRect(ARect);
  if (AIndex >= GetCount()) return;
  // A virtual box has no text of its own, so the program is asked for it each time an item is
  // drawn.
  String data = (FStyle == lbVirtual || FStyle == lbVirtualOwnerDraw) ? DoGetData(AIndex) : FItems->Get(AIndex);
  RECT r = ARect;
  r.left += 2;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  DrawTextW(FCanvas->GetHandle(), data.c_str(), static_cast<int>(data.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::MeasureItem(int AIndex, int& AHeight) {
  // Without a handler the height passed in stays as it was.
  if (FOnMeasureItem) FOnMeasureItem(this, AIndex, AHeight);
}

void TCustomListBox::CNDrawItem(TMessage& AMessage) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(AMessage.LParam);
  TOwnerDrawState state = OwnerDrawStateOf(item->itemState);
  // The item number is unsigned. An empty box that gets the focus sends its largest value, which
  // becomes -1 here and means that there is no item.
  int index = static_cast<int>(item->itemID);
  {
    // The block ends the loan of the DC before the focus rectangle is drawn on it directly.
    item_paint paint(FCanvas, item->hDC, this, index >= 0 && state.Contains(odSelected));
    if (index >= 0)
      DrawItem(index, TRect(item->rcItem), state);
    else
      FCanvas->FillRect(TRect(item->rcItem));
    // A handler may have freed the box; after this point its members are used again, so the method
    // has to leave.
    if (!paint.ControlAlive()) return;
  }
  // With a handler of its own the program also decides how the focus looks.
  if (state.Contains(odFocused) && !FOnDrawItem) DrawFocusRect(item->hDC, &item->rcItem);
  AMessage.Result = 1;
}

void TCustomListBox::CNMeasureItem(TMessage& AMessage) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(AMessage.LParam);
  int height = FItemHeight;
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(item->itemID), height);
  // A handler may have set the height to zero or less, so at least one pixel is kept. The
  // conversion to unsigned would turn a negative height into a huge one.
  item->itemHeight = static_cast<UINT>(std::max(1, height));
  AMessage.Result = 1;
}

// --- the combo box -------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight, csPannable};
  SetBounds(0, 0, 145, 21);
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  FItems = NewObject<TNativeListStrings>(this, kComboBoxMessages);
  auto* canvas = NewObject<TControlCanvas>();
  canvas->SetControl(this);
  FCanvas = canvas;
}

TCustomComboBox::~TCustomComboBox() {
  FreeAndNil(FCanvas);
  FreeAndNil(FItems);
}

void TCustomComboBox::CreateParams(TCreateParams& AParams) {
  // Indexed by the style's value: drop-down, simple, drop-down list, owner-drawn fixed,
  // owner-drawn variable. The last two build on the list style, so they have no edit field.
  static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"COMBOBOX");
  // CBS_HASSTRINGS makes the owner-drawn styles keep copies of the texts too, which the item list
  // reads back.
  AParams.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | styles[FStyle];
  if (FSorted) AParams.Style |= CBS_SORT;
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomComboBox::CreateWnd() {
  // Kept aside so that the last step can put back this text, whatever the steps between do to
  // FText.
  String text = FText;
  TWinControl::CreateWnd();
  FItems->WindowCreated();
  if (FMaxLength) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
  SendMessageW(FHandle, CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
  if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)
    SendMessageW(FHandle, CB_SETITEMHEIGHT, 0, FItemHeight);
  // The selected item wins over the text, because selecting it shows its own text. Without one the
  // typed text returns, but just in the styles that have an edit field.
  if (FItemIndex >= 0)
    SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
  else if (FStyle == csDropDown || FStyle == csSimple)
    SetWindowTextW(FHandle, text.c_str());
}

void TCustomComboBox::DestroyWnd() {
  FItemIndex = GetItemIndex();
  // Like the index above, the items have to be fetched before the base class destroys the window.
  FItems->WindowDestroying();
  TWinControl::DestroyWnd();
}

int TCustomComboBox::GetItemIndex() {
  if (!FHandle) return FItemIndex;
  return static_cast<int>(SendMessageW(FHandle, CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int AValue) {
  if (!FHandle) {
    // The index is stored first because asking FItems below may make the window, and CreateWnd
    // then selects by this field.
    FItemIndex = AValue;
    // With no window to show the item's text, FText has to follow the index here.
    if (AValue >= 0 && AValue < FItems->GetCount()) FText = FItems->Get(AValue);
    return;
  }
  // As in the list box, choosing by message brings no notification, so no handler hears of it.
  if (GetItemIndex() != AValue) SendMessageW(FHandle, CB_SETCURSEL, static_cast<WPARAM>(AValue), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle AValue) {
  if (FStyle == AValue) return;
  FStyle = AValue;
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int AValue) {
  FDropDownCount = AValue;
  if (FHandle) SendMessageW(FHandle, CB_SETMINVISIBLE, static_cast<WPARAM>(AValue), 0);
}

bool TCustomComboBox::GetDroppedDown() { return FHandle && SendMessageW(FHandle, CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool AValue) { SendMessageW(GetHandle(), CB_SHOWDROPDOWN, AValue, 0); }

void TCustomComboBox::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  // Before the rebuild, for the same reason as in the list box.
  FItems->SetSorted(AValue);
  RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int AValue) {
  FMaxLength = std::max(0, AValue);
  // Zero is sent here as well, since it lifts a limit set earlier; CreateWnd may skip it because a
  // new window has none.
  if (FHandle) SendMessageW(FHandle, CB_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
}

void TCustomComboBox::SetItemHeight(int AValue) {
  if (AValue <= 0 || FItemHeight == AValue) return;
  FItemHeight = AValue;
  RecreateWnd();
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  // The text is held apart from the items, so it is emptied separately.
  SetText(String());
}

void TCustomComboBox::Select() {
  // A selection handler takes the place of Change; without one, choosing an item is reported as a
  // change of the text.
  if (FOnSelect)
    FOnSelect(this);
  else
    Change();
}

void TCustomComboBox::CNCommand(TWMCommand& AMessage) {
  switch (AMessage.NotifyCode) {
  case CBN_DBLCLK:
    DblClick();
    break;
  // Comes from typing in the edit field; choosing an item arrives as CBN_SELCHANGE instead.
  case CBN_EDITCHANGE:
    Change();
    break;
  case CBN_DROPDOWN:
    InvokeEvent(FOnDropDown, this);
    break;
  // The notification arrives while the edit field still shows the old text. The index can be -1,
  // and then there is no item to copy from.
  case CBN_SELCHANGE:
    // The text follows the chosen item before anyone hears of the change.
    if (int index = GetItemIndex(); index >= 0 && FStyle != csDropDownList)
      SetWindowTextW(FHandle, FItems->Get(index).c_str());
    Click();
    Select();
    break;
  case CBN_CLOSEUP:
    InvokeEvent(FOnCloseUp, this);
    break;
  default:
    break;
  }
}

void TCustomComboBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (FOnDrawItem) {
    FOnDrawItem(this, AIndex, ARect, AState);
    return;
  }
  FCanvas->FillRect(ARect);
  // An index without an item leaves just the background.
  if (AIndex < 0 || AIndex >= FItems->GetCount()) return;
  String text = FItems->Get(AIndex);
  FCanvas->TextOut(ARect.Left + 2, ARect.Top, text);
}

void TCustomComboBox::CNDrawItem(TMessage& AMessage) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(AMessage.LParam);
  TOwnerDrawState state = OwnerDrawStateOf(item->itemState);
  // The system passes -1 when there is no item to show, as in an empty selection field; it then
  // gets just the background.
  int index = static_cast<int>(item->itemID);
  {
    item_paint paint(FCanvas, item->hDC, this, index >= 0 && state.Contains(odSelected));
    if (index >= 0)
      DrawItem(index, TRect(item->rcItem), state);
    else
      FCanvas->FillRect(TRect(item->rcItem));
    // Checked for the same reason as in the list box: the handler may have freed the combo box.
    if (!paint.ControlAlive()) return;
  }
  // Unlike the list box, the focus rectangle is drawn even when a handler has drawn the item.
  if (state.Contains(odFocused)) DrawFocusRect(item->hDC, &item->rcItem);
  AMessage.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TMessage& AMessage) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(AMessage.LParam);
  int height = FItemHeight;
  // The item number is -1 when the selection field is measured and not an item of the list, so a
  // handler has to expect that value.
  if (FStyle == csOwnerDrawVariable && FOnMeasureItem) FOnMeasureItem(this, static_cast<int>(item->itemID), height);
  item->itemHeight = static_cast<UINT>(std::max(1, height));
  AMessage.Result = 1;
}
