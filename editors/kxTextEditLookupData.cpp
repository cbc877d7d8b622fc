// The text editor's lookup data (current item, incremental search, stepping through the items) and
// the edit list box that editors with a drop-down list show the items in.

#include "editors/kxTextEditLookupData.h"

#include <algorithm>

#include "editors/kxContainerPopupWindows.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/CtlMessages.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/win/winuser.h"

namespace {

// The text editor's lookup text reaction held for a scope, released on every way out of it unless
// a handler freed the editor meanwhile.
class lookup_text_lock {
public:
  // A null edit is accepted: lookup data whose owner is not a text editor then runs without a
  // lock.
  explicit lookup_text_lock(TkxCustomTextEdit* AEdit) : FEdit(AEdit), FLive(AEdit) {
    if (FEdit) FEdit->LockLookupDataTextChanged();
  }
  ~lookup_text_lock() {
    if (FEdit && FLive.alive()) FEdit->UnlockLookupDataTextChanged();
  }
  // Not copyable, because a second copy would release the same lock again.
  lookup_text_lock(const lookup_text_lock&) = delete;
  lookup_text_lock& operator=(const lookup_text_lock&) = delete;

private:
  TkxCustomTextEdit* FEdit;
  detail::object_watch FLive;
};

// A key that cannot be converted to an integer counts as no item, as a null or empty one does,
// instead of raising an exception.
int key_to_index(const Variant& AKey) {
  if (AKey.IsNull() || AKey.IsEmpty()) return -1;
  try {
    return AKey.AsInteger();
  } catch (const Exception&) {
    return -1;
  }
}

bool starts_with_ignoring_case(const String& AItem, const String& APrefix) {
  // The length is compared first, so an item shorter than the prefix never matches. An empty
  // prefix would match any item; InternalLocate keeps it out.
  return AItem.size() >= APrefix.size() && kxTextEquals(AItem.substr(0, APrefix.size()), APrefix, false);
}

} // namespace

// --- the lookup data -----------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomTextEditLookupData) {}

TkxCustomTextEditLookupData::TkxCustomTextEditLookupData(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {}

TClass TkxCustomTextEditProperties::GetLookupDataClass() const {
  return TkxCustomTextEditLookupData::StaticClass();
}

TkxCustomTextEdit* TkxCustomTextEditLookupData::GetEdit() const { return dynamic_cast<TkxCustomTextEdit*>(FOwner); }

TkxCustomTextEditProperties* TkxCustomTextEditLookupData::GetActiveProperties() const {
  TkxCustomTextEdit* edit = GetEdit();
  return edit ? edit->GetActiveProperties() : nullptr;
}

String TkxCustomTextEditLookupData::GetItem(int AIndex) {
  // Needs an owner with properties and an index in range. Callers get both by checking the index
  // against GetItemCount.
  return GetActiveProperties()->GetLookupItems()->Get(AIndex);
}

int TkxCustomTextEditLookupData::GetItemCount() {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  // Zero without an owning editor, which also makes the index checks based on it fail before the
  // properties are used.
  return properties ? properties->GetLookupItems()->GetCount() : 0;
}

String TkxCustomTextEditLookupData::GetDisplayText(const Variant& AKey) {
  const int index = key_to_index(AKey);
  // An index left over from a longer list gives an empty text, not an error.
  return index < 0 || index >= GetItemCount() ? String() : GetItem(index);
}

// Compares whole texts, ignoring case. Of duplicate items the first is found.
int TkxCustomTextEditLookupData::FindItemIndex(const String& AText) {
  const int count = GetItemCount();
  for (int i = 0; i < count; ++i)
    if (kxTextEquals(GetItem(i), AText, false)) return i;
  return -1;
}

int TkxCustomTextEditLookupData::GetListItemIndex() { return FList ? FList->GetItemIndex() : -1; }

void TkxCustomTextEditLookupData::SetListItemIndex(int AIndex) {
  // The list answers through its select event, so this call also writes FItemIndex by way of
  // HandleListSelectItem.
  if (FList) FList->SetItemIndex(AIndex);
}

void TkxCustomTextEditLookupData::HandleListSelectItem(TObject*) { FItemIndex = FList->GetItemIndex(); }

void TkxCustomTextEditLookupData::UpdateListItemCount() {
  if (FList) FList->SetItemCount(GetItemCount());
}

// Moves the highlighted item, FItemIndex, and leaves FCurrentKey alone. An index out of range is
// ignored. An unchanged index is skipped too, except -1, which still resets the list.
void TkxCustomTextEditLookupData::SyncItemIndex(int AIndex) {
  const int count = GetItemCount();
  if (AIndex < -1 || AIndex >= count || (AIndex == FItemIndex && AIndex != -1)) return;
  if (FList && count > 0) {
    // Through the first item, so that the list scrolls back to its top.
    if (AIndex == -1) SetListItemIndex(0);
    SetListItemIndex(AIndex);
  }
  // Written last, because the list's notifications have set FItemIndex on the way, to 0 for
  // instance while passing through the first item.
  FItemIndex = AIndex;
}

// Moves the current and the highlighted item together without raising FOnSelectItem; -1 means
// none. An index out of range leaves both as they were.
void TkxCustomTextEditLookupData::InternalSetCurrentKey(int AIndex) {
  if (AIndex < -1 || AIndex >= GetItemCount()) return;
  FCurrentKey = AIndex;
  SyncItemIndex(AIndex);
}

void TkxCustomTextEditLookupData::SetCurrentKey(const Variant& AKey) {
  // The old key decides the case below. A new key raises the select event; the same key raises it
  // just when the editor's text differs from the item, letter case included.
  const int oldKey = FCurrentKey;
  const int index = key_to_index(AKey);
  InternalSetCurrentKey(index);
  TkxCustomTextEdit* edit = GetEdit();
  lookup_text_lock lock(edit);
  if (FCurrentKey == oldKey) {
    // The same item: the editor's text is brought back to it when it strayed.
    if (index >= 0 && index < GetItemCount() && edit && edit->GetText() != GetItem(index))
      InvokeEvent(FOnSelectItem, this);
  } else {
    InvokeEvent(FOnSelectItem, this);
  }
}

void TkxCustomTextEditLookupData::SelectItem() {
  if (FItemIndex == -1) return;
  TkxCustomTextEdit* edit = GetEdit();
  // Edit mode is asked for just when the current item would change. If it is refused, the
  // highlight stays but is not taken.
  if (FCurrentKey != FItemIndex && edit && !edit->DoEditing()) return;
  const int oldKey = FCurrentKey;
  SetCurrentKey(FItemIndex);
  // Taking the item that is already current still has to reach the handler, even though the key
  // did not move.
  if (FCurrentKey == oldKey) InvokeEvent(FOnSelectItem, this);
}

void TkxCustomTextEditLookupData::CloseUp() {
  TkxCustomTextEdit* edit = GetEdit();
  // Drops a highlight that was moved in the list but not taken, by going back to the current item.
  // While the editor is switching to edit mode the highlight is kept.
  if (!edit || !edit->IsEditModeSetting()) SyncItemIndex(FCurrentKey);
}

void TkxCustomTextEditLookupData::Go(TkxEditLookupDataGoDirection ADirection, bool ACircular) {
  const int count = GetItemCount();
  if (count == 0) return;
  // Steps start from the highlighted item, or from the current one when nothing is highlighted.
  const int current = FItemIndex != -1 ? FItemIndex : FCurrentKey;
  const int page = GetActiveProperties()->GetDropDownPageRowCount();
  int target = 0;
  switch (ADirection) {
  case egdEnd:
    target = count - 1;
    break;
  case egdNext:
    // From no item (-1) this gives the first one. At the last item it wraps to 0 if circular and
    // otherwise stays.
    target = current + 1 != count ? current + 1 : ACircular ? 0 : current;
    break;
  case egdPrev:
    // At the first item it stays, or wraps to the last one if circular. With no item it stays at
    // -1 unless circular.
    target = current - 1 >= 0 ? current - 1 : ACircular ? count - 1 : current;
    break;
  case egdPageUp:
    if (current == -1) {
      target = ACircular ? count - 1 : -1;
    } else {
      // A page moves by one row less than its size, so the starting row remains part of the new
      // page. With 8 rows, item 10 goes to 3; item 5 would go to -2 and stops at 0.
      target = current - page + 1;
      if (target < 0) target = ACircular && current == 0 ? count - 1 : 0;
    }
    break;
  case egdPageDown:
    // With 8 rows, no item goes to 7 and item 10 to 17; in a list of 15 items the latter stops at
    // 14. Wrapping needs the start to be the last item already.
    target = current == -1 ? page - 1 : current + page - 1;
    if (target >= count) target = ACircular && current + 1 == count ? 0 : count - 1;
    break;
  default:
    target = 0;
    break;
  }
  // With no visible list the step takes the item at once. With a visible one it just moves the
  // highlight, unless the text is to follow immediately and the editor agrees to edit.
  TkxCustomTextEdit* edit = GetEdit();
  if (!FList || !FList->IsVisible() ||
      (GetActiveProperties()->GetImmediateUpdateText() && edit && edit->DoEditing()))
    SetCurrentKey(target);
  else
    SyncItemIndex(target);
}

bool TkxCustomTextEditLookupData::InternalLocate(String& AText, String& ATail, bool AIsTextChanged, bool ANext) {
  TkxCustomTextEditProperties* properties = GetActiveProperties();
  const TkxEditEditingStyle style = properties ? properties->EditingStyle() : esEdit;
  auto reset = [&] {
    // What a miss does to the current item depends on the style. An edit list keeps it after a
    // failed character but drops it for a changed or empty text; a fixed list drops it just for a
    // changed text; other styles drop it in each case.
    const bool resets = style == esEditList   ? AIsTextChanged || AText.empty()
                        : style == esFixedList ? AIsTextChanged
                                               : true;
    if (resets) InternalSetCurrentKey(-1);
    return false;
  };
  const int count = GetItemCount();
  if (count == 0) return reset();
  // The properties cannot be null here, since the count would have been 0. In this mode a changed
  // text has to equal a whole item, and a mere prefix selects nothing.
  if (AIsTextChanged && properties->GetMRUMode()) {
    const int index = FindItemIndex(AText);
    if (index == -1) {
      InternalSetCurrentKey(-1);
      return false;
    }
    ATail.clear();
    InternalSetCurrentKey(index);
    return true;
  }
  if (!AText.empty()) {
    // A search for the next match starts behind the highlighted item; otherwise it starts at the
    // top, so the first of several matching items wins.
    for (int i = ANext ? FItemIndex + 1 : 0; i < count; ++i) {
      const String item = GetItem(i);
      if (!starts_with_ignoring_case(item, AText)) continue;
      // The typed part takes the item's letter case, except in free text, where it stays as typed:
      // "ap" becomes "Ap" for "Apple" in an edit list.
      if (style != esEdit) AText = item.substr(0, AText.size());
      // The tail is what the editor appends and selects: "ple" for "Ap" and "Apple".
      ATail = item.substr(AText.size());
      InternalSetCurrentKey(i);
      return true;
    }
  }
  return reset();
}

void TkxCustomTextEditLookupData::TextChanged() {
  TkxCustomTextEdit* edit = GetEdit();
  // While the editor is switching to edit mode a change of text is not taken as a reason to
  // search.
  if (!edit || edit->IsEditModeSetting()) return;
  const String text = edit->GetText();
  // Nothing to do when the highlighted item already has this text; no item counts as matching an
  // empty text.
  if (FItemIndex < GetItemCount() && kxTextEquals(FItemIndex == -1 ? String() : GetItem(FItemIndex), text, false))
    return;
  // Just the item indexes are wanted here. The adjusted text and the tail are dropped, so the
  // editor's own text is not touched.
  String located = text, tail;
  InternalLocate(located, tail, true, false);
}

void TkxCustomTextEditLookupData::Initialize(TWinControl* AVisualControlsParent) {
  // The list is created once and reused by later calls.
  if (!FList && GetListBoxClass()) FList = GetListBoxClass().Create(AVisualControlsParent);
  if (!FList) return;
  // The editor is found through the parent: the list has it before it takes the editor's font.
  FList->SetParent(AVisualControlsParent);
  if (TkxCustomTextEdit* editor = FList->GetEditor()) {
    FList->SetColor(editor->GetViewInfo()->GetBackgroundColor());
    FList->SetFont(kxGetContainerVisibleFont(editor));
    FList->GetCanvas()->SetFont(FList->GetFont());
  }
  // Connected before the index is set below, because setting it raises this event.
  FList->SetOnSelectItem(TNotifyEvent(this, &TkxCustomTextEditLookupData::HandleListSelectItem));
  // If MeasureRows returns false, the count, index and layout are not set here.
  if (!FList->MeasureRows(GetItemCount())) return;
  // The rows have to exist before one of them can be selected.
  FList->SetItemCount(GetItemCount());
  FList->SetItemIndex(FItemIndex);
  FList->AdjustItemLayout();
  PropertiesChanged();
}

void TkxCustomTextEditLookupData::PositionVisualArea(const TRect& AClientRect) {
  if (!FList) return;
  FList->SetBoundsRect(AClientRect);
  // Setting the width to itself is not idle: the list's SetScrollWidth goes through 0, so the
  // width is applied again for the new bounds. It is done just for a window that already exists.
  if (FList->HandleAllocated()) FList->SetScrollWidth(FList->GetScrollWidth());
}

bool TkxCustomTextEditLookupData::IsMouseOverList(const TPoint& P) {
  if (!FList) return false;
  return FList->GetBoundsRect().Contains(FList->ScreenToClient(P));
}

// --- the edit list box ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditListBox) {}

TkxCustomEditListBox::TkxCustomEditListBox(TComponent* AOwner) : TkxCustomInnerListBox(AOwner) {
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawFixed);
}

String TkxCustomEditListBox::GetItemText(int AIndex) { return GetItems()->Get(AIndex); }

// Rows share one height, so 8 rows of 16 pixels give 128.
int TkxCustomEditListBox::GetHeight(int ARowCount, int) { return ARowCount * GetItemHeight(-1); }

int TkxCustomEditListBox::GetItemHeight(int) {
  // The canvas takes the list's font before measuring, as it may still hold another one.
  GetCanvas()->SetFont(GetFont());
  return kxTextMetricHeight(GetCanvas()->GetHandle());
}

int TkxCustomEditListBox::GetItemWidth(int AIndex) {
  GetCanvas()->SetFont(GetFont());
  return GetCanvas()->TextWidth(GetItemText(AIndex));
}

// The handle is tested first, since asking for it could create the window.
bool TkxCustomEditListBox::IsVisible() { return HandleAllocated() && IsWindowVisible(GetHandle()); }

void TkxCustomEditListBox::SetScrollWidth(int AValue) {
  // Going through 0 makes the new value a change even when it equals the old one;
  // PositionVisualArea relies on this.
  TkxCustomInnerListBox::SetScrollWidth(0);
  TkxCustomInnerListBox::SetScrollWidth(AValue);
}

TkxCustomTextEdit* TkxCustomEditListBox::GetEditor() {
  // Climbs the parents to the nearest popup window and takes its owner control. The result is null
  // outside a popup window or when the owner is not a text editor.
  for (TWinControl* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* popup = dynamic_cast<TkxCustomPopupWindow*>(parent))
      return dynamic_cast<TkxCustomTextEdit*>(popup->GetOwnerControl());
  return nullptr;
}

bool TkxCustomEditListBox::DrawsFocusRect() {
  TkxCustomTextEdit* editor = GetEditor();
  if (!editor) return false;
  const TkxEditEditingStyle style = editor->GetActiveProperties()->EditingStyle();
  return style == esFixedList || style == esNoEdit;
}

void TkxCustomEditListBox::SetItemCount(int ACount) {
  TStrings* items = GetItems();
  // Brings just the number of rows into line: new rows are empty strings, and surplus ones go from
  // the end.
  if (items->GetCount() == ACount) return;
  items->BeginUpdate();
  try {
    while (items->GetCount() < ACount) items->Add(String());
    while (items->GetCount() > ACount) items->Delete(items->GetCount() - 1);
  } catch (...) {
    // The update has to be closed on this way out too, or the items would stay in their updating
    // state.
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
}

void TkxCustomEditListBox::SetItemIndex(int AValue) {
  // The select event follows even when the index is the same, and also when code rather than the
  // user sets it.
  TkxCustomInnerListBox::SetItemIndex(AValue);
  NotifySelectItem();
}

void TkxCustomEditListBox::Click() {
  inherited::Click();
  NotifySelectItem();
}

void TkxCustomEditListBox::NotifySelectItem() {
  SetExternalScrollBarsParameters();
  // Raised last, so nothing of the list is used after the handler returns.
  InvokeEvent(FOnSelectItem, this);
}

void TkxCustomEditListBox::DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState) {
  if (DoDrawItem(AIndex, ARect, AState)) return;
  TCanvas* canvas = GetCanvas();
  // The background is painted before the index check, so a row without an item is still cleared.
  canvas->FillRect(ARect);
  if (AIndex < 0 || AIndex >= GetItems()->GetCount()) return;
  TRect r = ARect;
  // DT_NOPREFIX shows an ampersand as it is, so "R&D" does not turn into an underlined letter.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (UseRightToLeftReading()) {
    r.Right -= 2;
    flags |= DT_RIGHT | DT_RTLREADING;
  } else {
    r.Left += 2;
  }
  const String text = GetItemText(AIndex);
  ::DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), r.AsRECT(), flags);
}

// The same height for each row, as the fixed owner-draw style requires.
void TkxCustomEditListBox::MeasureItem(int, int& AHeight) { AHeight = GetItemHeight(-1); }

void TkxCustomEditListBox::MouseMove(TShiftState AShift, int X, int Y) {
  inherited::MouseMove(AShift, X, Y);
  // No tracking while the mouse is captured, as during a press or drag.
  if (MouseCapture() || !FHotTrack) return;
  const int index = ItemAtPos({X, Y}, true);
  // The index is compared first, because SetItemIndex notifies even without a change and would do
  // so for each mouse move inside the same row.
  if (index != -1 && index != GetItemIndex()) SetItemIndex(index);
}

bool TkxCustomEditListBox::DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) {
  if (inherited::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  // The value used if the system setting cannot be read.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const bool up = AWheelDelta > 0;
  // The page setting scrolls a page, not four billion lines.
  if (lines == WHEEL_PAGESCROLL)
    return Perform(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0) == 0;
  LRESULT result = 0;
  // One message per line, so a setting of 3 sends three. With a setting of 0 none is sent, and the
  // wheel still counts as used because the result stays 0.
  for (UINT i = 0; i < lines; ++i) result = Perform(WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
  return result == 0;
}

void TkxCustomEditListBox::WndProc(TMessage& AMessage) {
  // The inherited handling goes first, so the check below sees the new showing state. The focus
  // message then goes straight to the native window procedure, past the control's own handlers.
  inherited::WndProc(AMessage);
  // The native list draws as focused without taking the focus.
  if (AMessage.Msg == CM_SHOWINGCHANGED && HandleAllocated() && GetShowing())
    CallWindowProcW(reinterpret_cast<WNDPROC>(GetDefWndProc()), GetHandle(), WM_SETFOCUS, 0, 0);
}
