/*
 * Opens, places and closes the drop-down window of combo items and, for combos with a list of
 * strings, fills, measures and draws the entries. DoDropDown gets the window, has it prepared,
 * works out its place from the finished size and then shows it. The item stores the chosen index
 * and text, while a focused control has a local index of its own that is preferred as long as the
 * focus lasts. Event handlers may free the item, its control or the list, so the steps that call
 * them watch these objects and stop when one has gone.
 */
#include "bars/qxBarCombo.h"

#include <algorithm>
#include <utility>

#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarDropDownListBox.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPainter.h"
#include "bars/qxBarWindowRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Graphics.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"
#include "platform/win/winuser_controls.h"

KX_CLASS_INFO(TCustomqxBarCombo) {
  using C_ = TCustomqxBarCombo;
  C.Property(u"ShowEditor", &C_::GetShowEditor, &C_::SetShowEditor).Default(true);
  C.Property(u"OnCheckKeyForDropDownWindow", &C_::GetOnCheckKeyForDropDownWindow,
             &C_::SetOnCheckKeyForDropDownWindow);
  C.Property(u"OnCloseUp", &C_::GetOnCloseUp, &C_::SetOnCloseUp);
  C.Property(u"OnDropDown", &C_::GetOnDropDown, &C_::SetOnDropDown);
  C.Property(u"OnGetDropDownWindow", &C_::GetOnGetDropDownWindow, &C_::SetOnGetDropDownWindow);
}
KX_CLASS_INFO(TqxBarCustomCombo) {
  using C_ = TqxBarCustomCombo;
  C.Property(u"DropDownCount", &C_::GetDropDownCount, &C_::SetDropDownCount).Default(8);
  C.Property(u"DropDownWidth", &C_::GetDropDownWidth, &C_::SetDropDownWidth).Default(0);
  C.Property(u"OnDrawItem", &C_::GetOnDrawItem, &C_::SetOnDrawItem);
  C.Property(u"OnMeasureItem", &C_::GetOnMeasureItem, &C_::SetOnMeasureItem);
}
KX_CLASS_INFO(TqxBarCombo) {
  using C_ = TqxBarCombo;
  C.Property(u"ItemHeight", &C_::GetItemHeight, &C_::SetItemHeight).Default(0);
  C.Property(u"Items", &C_::GetItems, &C_::SetItems);
  C.Property(u"Sorted", &C_::GetSorted, &C_::SetSorted).Default(false);
  C.Property(u"ItemIndex", &C_::GetItemIndex, &C_::SetItemIndex).Default(-1);
}

TqxBarCustomCombo::TqxBarCustomCombo(TComponent* AOwner)
    : TCustomqxBarCombo(AOwner), FItems(std::make_unique<TStringList>()) {
  FItems->SetOnChange(TNotifyEvent(this, &TqxBarCustomCombo::ItemsChanged));
}

// The links are cut in both directions before the list is freed: FListBox is emptied, the
// notification removed and the list's combo cleared, so the list cannot call back into a combo
// that is half destroyed.
TqxBarCustomCombo::~TqxBarCustomCombo() {
  FItems->SetOnChange(nullptr);
  if (TqxBarDropDownListBox* list = std::exchange(FListBox, nullptr)) {
    list->RemoveFreeNotification(this);
    list->SetCombo(nullptr);
    list->Free();
  }
}

// An index out of range becomes -1 with an empty text. With the entries "a", "a" a move from 0 to
// 1 leaves the text alone, so TextChanged is not called; the repaint and the change event are then
// made by hand, except while loading.
void TqxBarCustomCombo::SetItemIndex(int AValue) {
  if (AValue < 0 || AValue >= FItems->GetCount()) AValue = -1;
  FItemIndex = AValue;
  const String text = AValue >= 0 ? FItems->Get(AValue) : String();
  if (text != FText) {
    FText = text;
    TextChanged();
  } else if (!GetComponentState().Contains(csLoading)) {
    RepaintControls();
    DoChange();
  }
}

// An index that already names this text is kept, so with duplicate entries the chosen one stays
// chosen. Otherwise the first match is taken, or -1 for a text that is not in the list.
void TqxBarCustomCombo::SetText(const String& AValue) {
  if (FItemIndex < 0 || FItemIndex >= FItems->GetCount() || FItems->Get(FItemIndex) != AValue)
    FItemIndex = FItems->IndexOf(AValue);
  TCustomqxBarCombo::SetText(AValue);
}

void TqxBarCustomCombo::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  FSorted = AValue;
  FItems->SetSorted(AValue);
}

// Entries may have moved or gone, so the index is looked up again by the text, which itself stays.
// Without a match it becomes -1.
void TqxBarCustomCombo::ItemsChanged(TObject*) { FItemIndex = FItems->IndexOf(FText); }

// Finds the entry that shares the longest beginning with the text, ignoring case. For "arial b"
// the entries "Arial" and "Arial Black" share 5 and 7 characters, so the second wins. The result
// is -1 when not even the first character fits.
int TqxBarCustomCombo::FindItemByPrefix(const String& AText) const {
  const String text = AnsiUpperCase(AText);
  int result = -1;
  std::size_t longest = 0;
  for (int i = 0; i < FItems->GetCount(); ++i) {
    const String entry = AnsiUpperCase(FItems->Get(i));
    std::size_t common = 0;
    while (common < text.size() && common < entry.size() && text[common] == entry[common]) ++common;
    // Strictly greater, so the first of several equal matches is kept and a common length of 0
    // never counts.
    if (common > longest) {
      longest = common;
      result = i;
    }
  }
  return result;
}

// --- the drop-down window -------------------------------------------------------------------------

void TCustomqxBarCombo::SetShowEditor(bool AValue) {
  // The field holds the opposite of the property, so equality with the negated value means no
  // change.
  if (FEmptyWindow == !AValue) return;
  FEmptyWindow = !AValue;
  RepaintControls();
}

// There is no window of its own at this level: the handler supplies one, and null makes DoDropDown
// give up.
HWND TCustomqxBarCombo::GetDropDownWindow() {
  HWND result = nullptr;
  if (FOnGetDropDownWindow) FOnGetDropDownWindow(this, result);
  return result;
}

// Null when the item has no current link, or when that link's control is of another class or
// missing. The combo then counts as closed, and SetDroppedDown does nothing.
TCustomqxBarComboControl* TCustomqxBarCombo::CurComboControl() const {
  TqxBarItemLink* link = GetCurItemLink();
  return link != nullptr ? dynamic_cast<TCustomqxBarComboControl*>(link->GetControl()) : nullptr;
}

bool TCustomqxBarCombo::GetDroppedDown() const {
  TCustomqxBarComboControl* control = CurComboControl();
  return control != nullptr && control->GetDroppedDown();
}

void TCustomqxBarCombo::SetDroppedDown(bool AValue) {
  if (TCustomqxBarComboControl* control = CurComboControl()) control->SetDroppedDown(AValue);
}

// APoint is in screen coordinates. The steps have to keep their order, since the position depends
// on the size given to the window while it is prepared.
void TCustomqxBarCombo::DoDropDown(const TPoint& APoint) {
  // OnDropDown and OnMeasureItem may free the item, or make the bar remake (or drop) the control
  // the list would drop from.
  const auto survives = [this](const auto& ACall) {
    // Without a current control the second link is null, and only the item itself has to survive.
    TkxObjectLink* self = kxNewObjectLink(this);
    TkxObjectLink* control = kxNewObjectLink(CurComboControl());
    ACall();
    const bool survived = self->Ref != nullptr && (control == nullptr || control->Ref != nullptr);
    kxFreeObjectLink(control);
    kxFreeObjectLink(self);
    return survived;
  };
  if (FOnDropDown && !survives([this] { FOnDropDown(this); })) return;
  HWND wnd = GetDropDownWindow();
  if (wnd == nullptr) return;
  if (!survives([this, wnd] { PrepareDropDownWindow(wnd); }) || !IsWindow(wnd)) return;
  int x = APoint.X, y = APoint.Y;
  CalcDropDownPosition(x, y);
  // The window is shown without being activated, so the keyboard focus stays where it is.
  SetWindowPos(wnd, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  DropDownWindowShown(wnd);
}

// The capture is given back before the window is hidden. The event comes last, as its handler may
// free the item, and it is raised even if no window was showing.
void TCustomqxBarCombo::DoCloseUp() {
  if (HWND wnd = GetDropDownWindow(); wnd != nullptr && IsWindowVisible(wnd)) {
    if (GetCapture() == wnd) ReleaseCapture();
    ShowWindow(wnd, SW_HIDE);
  }
  if (FOnCloseUp) FOnCloseUp(this);
}

// Takes the wished corner in X and Y and moves it so that the window fits the work area of the
// monitor nearest to that point.
void TCustomqxBarCombo::CalcDropDownPosition(int& X, int& Y) {
  HWND wnd = GetDropDownWindow();
  RECT window{};
  if (wnd != nullptr) ::GetWindowRect(wnd, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(POINT{X, Y}, MONITOR_DEFAULTTONEAREST), &info);
  const TRect work(info.rcWork);
  TCustomqxBarComboControl* control = CurComboControl();
  TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
  TRect item = control != nullptr ? control->GetItemBounds() : TRect();
  if (bar != nullptr && bar->HandleAllocated()) {
    const TPoint origin = bar->ClientToScreen(TPoint(0, 0));
    // Item bounds are relative to the bar; they are moved to screen coordinates to be compared
    // with the work area.
    item.Offset(origin.X, origin.Y);
  }
  if (bar != nullptr && (bar->Kind() == bkSubMenu || bar->IsVertical())) {
    // Flips to the other side only if there is more room there. With a work area of 0 to 1000, an
    // item from 800 to 950 and a window 200 wide, X goes from 950 to 950 - 350 = 600, and the
    // window ends at the item's left edge.
    if (X + w > work.Right && item.Left - work.Left > work.Right - item.Right) X -= w + item.Width();
    Y = std::min(Y, work.Bottom - h);
  } else {
    X = std::min(X, work.Right - w);
    // The same flip upwards: with the work area ending at 800, an item from 700 to 720 and a
    // window 150 high, Y goes from 720 to 550, so the window ends where the item begins.
    if (Y + h > work.Bottom && item.Top - work.Top > work.Bottom - item.Bottom) Y -= item.Height() + h;
  }
  // Done last, so a window larger than the work area keeps its top left corner in view.
  X = std::max(X, work.Left);
  Y = std::max(Y, work.Top);
}

bool TCustomqxBarCombo::IsDropDownWindowKey(WORD AKey, TShiftState AShift) {
  bool result = AKey != VK_TAB && AKey != VK_RETURN && AKey != VK_ESCAPE;
  if (FOnCheckKeyForDropDownWindow) FOnCheckKeyForDropDownWindow(this, AKey, AShift, result);
  return result;
}

// --- the list of entries --------------------------------------------------------------------------

TqxBarDropDownListBox* TqxBarCustomCombo::GetListBox() {
  // Made on first use and without an owner, so the combo frees it. The notification covers the
  // case that something else frees it first.
  if (FListBox == nullptr) {
    FListBox = NewObject<TqxBarDropDownListBox>(nullptr);
    FListBox->SetCombo(this);
    FListBox->FreeNotification(this);
  }
  return FListBox;
}

void TqxBarCustomCombo::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomqxBarCombo::Notification(AComponent, AOperation);
  // The list goes with the bar window it belongs to, and is made again on the next drop-down.
  if (AOperation == opRemove && AComponent == FListBox) FListBox = nullptr;
}

HWND TqxBarCustomCombo::GetDropDownWindow() {
  TqxBarComboControl* control = CurCustomComboControl();
  TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
  // Without a current control only a list still shown can be closed.
  if (bar == nullptr) return FListBox != nullptr && FListBox->HandleAllocated() ? FListBox->GetHandle() : nullptr;
  TqxBarDropDownListBox* list = GetListBox();
  // One list serves the combo on all its bars and is moved to the bar of the current control when
  // it is asked for.
  if (list->GetParent() != bar) list->SetParent(bar);
  return list->GetHandle();
}

TqxBarComboControl* TqxBarCustomCombo::CurCustomComboControl() const {
  return dynamic_cast<TqxBarComboControl*>(CurComboControl());
}

// Replaces the base rule instead of adding to it: only the plain arrow and page keys go to the
// list, and the rest stay with the editor. The handler has the last word.
bool TqxBarCustomCombo::IsDropDownWindowKey(WORD AKey, TShiftState AShift) {
  bool result = AShift.Empty() && (AKey == VK_PRIOR || AKey == VK_NEXT || AKey == VK_UP || AKey == VK_DOWN);
  if (TCustomqxBarCombo::GetOnCheckKeyForDropDownWindow())
    TCustomqxBarCombo::GetOnCheckKeyForDropDownWindow()(this, AKey, AShift, result);
  return result;
}

// A focused control may hold a choice that has not reached FItemIndex yet, so its local index is
// preferred.
int TqxBarCustomCombo::GetCurItemIndex() const {
  TqxBarComboControl* control = CurCustomComboControl();
  return control != nullptr && control->GetFocused() ? control->GetLocalItemIndex() : FItemIndex;
}

// With a set width of 100 and a scroll bar of 17 the result is 121. Otherwise an edit 120 wide
// starts at 120 - 4 - 17 = 99 and grows to the longest text plus 2; if no text is wider, adding 4
// + 17 gives back the edit's 120.
int TqxBarCustomCombo::CalcDropDownWidth() {
  const int scroll = FItems->GetCount() > FDropDownCount ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  if (FDropDownWidth > 0) return FDropDownWidth + 4 + scroll;
  int width = 0;
  if (TqxBarComboControl* control = CurCustomComboControl()) {
    TRect edit;
    control->GetEditRect(edit);
    width = edit.Width() - 4;
  }
  width -= scroll;
  TqxBarDropDownListBox* list = GetListBox();
  TCanvas* canvas = list->HandleAllocated() ? list->GetCanvas() : nullptr;
  if (canvas != nullptr)
    for (int i = 0; i < FItems->GetCount(); ++i) width = std::max(width, canvas->TextExtent(FItems->Get(i)).cx + 2);
  return width + 4 + scroll;
}

// A positive ItemHeight comes first, then the font's height, and the handler may change either.
// Without both a set height and a canvas the handler starts from the unset value.
int TqxBarCustomCombo::MeasureItem(TCanvas* ACanvas, int AIndex) {
  int height = FItemHeight;
  if (height <= 0 && ACanvas != nullptr) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(ACanvas->GetHandle(), &metrics);
    height = metrics.tmHeight;
  }
  if (FOnMeasureItem) FOnMeasureItem(this, AIndex, height);
  return height;
}

void TqxBarCustomCombo::DrawItem(TCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  if (ACanvas == nullptr) return;
  // FCanvas points to the canvas only while an entry is drawn. The old value is put back for
  // nested drawing, unless the handler has freed the combo.
  TCanvas* saved = FCanvas;
  FCanvas = ACanvas;
  if (FOnDrawItem) {
    // The program's drawing may free the combo, or its form.
    detail::component_watch self(this);
    FOnDrawItem(this, ACanvas, AIndex, ARect, AState);
    if (!self.alive()) return;
  } else {
    TqxBarComboControl* control = CurCustomComboControl();
    TqxBarPainter* painter = control != nullptr ? control->GetPainter() : nullptr;
    if (painter == nullptr && FListBox != nullptr) painter = FListBox->GetPainter();
    if (painter != nullptr)
      painter->CustomComboDrawItem(this, ACanvas, AIndex, ARect, AState);
    else
      TqxBarPainter::DrawComboItemText(this, ACanvas, AIndex, ARect, 0);
  }
  FCanvas = saved;
}

void TqxBarCustomCombo::DrawInterior(TqxBarItemControl* AControl, TCanvas* ACanvas, TqxBarItemLink* ALink,
                                     const TRect& ARect) {
  auto* control = dynamic_cast<TqxBarComboControl*>(AControl);
  // The same combo can stand on several bars; only the link that has the focus shows the local
  // choice, and the others show the stored one.
  const int index = control != nullptr && ALink != nullptr && ALink == GetFocusedItemLink()
                        ? control->GetLocalItemIndex()
                        : FItemIndex;
  const bool saved = std::exchange(FInteriorIsDrawing, true);
  detail::component_watch self(this);
  DrawItem(ACanvas, index, ARect, TOwnerDrawState{odComboBoxEdit});
  if (self.alive()) FInteriorIsDrawing = saved;
}

// Font and entries go in first because the measuring needs them, then the heights, then the window
// size that is summed up from them, and the selection last.
void TqxBarCustomCombo::PrepareDropDownWindow(HWND) {
  TqxBarDropDownListBox* list = GetListBox();
  TqxBarComboControl* control = CurCustomComboControl();
  if (TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr) {
    if (TFont* font = bar->GetEditFont()) list->GetFont()->Assign(font);
  }
  list->GetItems()->Assign(FItems.get());
  // OnMeasureItem below may hide the item or free its link or bar, and the control with them.
  TkxObjectLink* controlLink = kxNewObjectLink(control);
  // The list stands on its own on the screen, owned by the bar window, which cannot tell it apart
  // in a measuring request: the entries are measured here (ItemHeight, else the font; OnMeasureItem
  // may change it). The handler may free the item, or the list with it.
  {
    const detail::component_watch alive(this), listAlive(list);
    list->GetCanvas()->GetFont()->Assign(list->GetFont());
    for (int i = 0; i < FItems->GetCount(); ++i) {
      const int measured = MeasureItem(list->GetCanvas(), i);
      if (!alive.alive() || !listAlive.alive()) {
        kxFreeObjectLink(controlLink);
        return;
      }
      // A list box takes item heights up to 255 only, and the lower bound keeps an entry from
      // vanishing when a handler returns 0 or less.
      SendMessageW(list->GetHandle(), LB_SETITEMHEIGHT, static_cast<WPARAM>(i),
                   MAKELPARAM(std::clamp(measured, 1, 255), 0));
    }
  }
  // The item can outlive its control. The list is then still sized and filled, with the stored
  // index in place of the local one.
  if (controlLink != nullptr && controlLink->Ref == nullptr) control = nullptr;
  kxFreeObjectLink(controlLink);
  // Only the entries visible at once are summed: three entries of 16 with a border of 2 give 48 +
  // 4 = 52.
  int height = 0;
  TqxBarPainter* painter = list->GetPainter();
  const int border = painter != nullptr ? painter->DropDownListBoxBorderSize(control, false) : 2;
  // The heights the list measured its entries at.
  for (int i = 0; i < std::min(FItems->GetCount(), FDropDownCount); ++i)
    height += static_cast<int>(SendMessageW(list->GetHandle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
  const int width = CalcDropDownWidth();
  SetWindowPos(list->GetHandle(), nullptr, 0, 0, width, height + 2 * border,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  list->SetItemIndex(control != nullptr ? control->GetLocalItemIndex() : FItemIndex);
}

void TqxBarCustomCombo::DropDownWindowShown(HWND AWnd) {
  // A button still held on the combo: the list takes the mouse and waits for it.
  if (!qxBarPrimaryButtonDown()) return;
  GetListBox()->SetWaitForCapture(true);
  SetCapture(AWnd);
}

// Keeps an open list in step with what is typed. A text equal to an entry, ignoring case, selects
// it; a mere beginning only scrolls the list to the nearest entry.
void TqxBarCustomCombo::DoCurChange() {
  // OnCurChange may free the item.
  TkxObjectLink* self = kxNewObjectLink(this);
  TCustomqxBarCombo::DoCurChange();
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  if (!alive) return;
  TqxBarComboControl* control = CurCustomComboControl();
  if (control == nullptr || !control->GetDroppedDown() || FListBox == nullptr) return;
  const String text = control->GetText();
  const int local = control->GetLocalItemIndex();
  // The local index already names this text, so the list is left alone; a search could land on an
  // earlier duplicate.
  if (local >= 0 && local < FItems->GetCount() && FItems->Get(local) == text) return;
  const int found = FindItemByPrefix(text);
  if (found >= 0 && AnsiUpperCase(FItems->Get(found)) == AnsiUpperCase(text)) {
    FListBox->SetItemIndex(found);
  } else {
    // An unfinished text is not a choice, so nothing is selected and the best match is just moved
    // to the top.
    FListBox->SetItemIndex(-1);
    if (found >= 0) FListBox->SetTopIndex(found);
  }
}

void TCustomqxBarCombo::DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                             TqxBarCustomizationFormPainter* APainter) {
  if (APainter != nullptr) APainter->DrawEdit(ACanvas, ARect, this, ASelected, true);
}
