// The combo box's list: rows measured and drawn for the editor, hot tracking that a keyboard step
// does not undo, a click that chooses; the lookup data that sizes it by DropDownRows and rounds a
// user's resizing to whole rows; and the pop-up's own size rule.

#include <algorithm>
#include <memory>

#include "controls/kxControlsRoutines.h"
#include "editors/kxComboBox.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/TypInfo.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winuser.h"

namespace {

struct combo_list_object_free {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};

} // namespace

KX_CLASS_INFO(TkxCustomComboBoxListBox) {}
KX_CLASS_INFO(TkxComboBoxListBox) {}
KX_CLASS_INFO(TkxComboBoxLookupData) {}
KX_CLASS_INFO(TkxComboBoxPopupWindow) {}

// --- the list box --------------------------------------------------------------------------------

TkxCustomComboBoxListBox::TkxCustomComboBoxListBox(TComponent* AOwner) : TkxCustomEditListBox(AOwner) {
  SetStyle(lbOwnerDrawVariable);
}

TkxCustomComboBox* TkxCustomComboBoxListBox::GetComboBox() {
  return dynamic_cast<TkxCustomComboBox*>(GetEditor());
}

int TkxCustomComboBoxListBox::GetHeight(int ARowCount, int) {
  int height = 0;
  for (int i = 0; i < ARowCount; ++i) height += GetItemHeight(i);
  return height;
}

String TkxCustomComboBoxListBox::GetItemText(int AIndex) {
  TkxCustomComboBox* combo = GetComboBox();
  if (!combo) return inherited::GetItemText(AIndex);
  TStrings* items = combo->GetActiveProperties()->GetItems();
  return AIndex >= 0 && AIndex < items->GetCount() ? items->Get(AIndex) : String();
}

void TkxCustomComboBoxListBox::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  TkxCustomComboBox* combo = GetComboBox();
  if (combo && combo->HasDrawItemHandler()) AParams.WindowClass.style |= CS_HREDRAW;
}

bool TkxCustomComboBoxListBox::DoDrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  TkxCustomComboBox* combo = GetComboBox();
  if (!combo || !combo->HasDrawItemHandler()) return false;
  // The wrapper outlives the list a handler frees with its combo box: it owns nothing of it.
  std::unique_ptr<TkxCanvas, combo_list_object_free> canvas(NewObject<TkxCanvas>(GetCanvas()));
  combo->NotifyDrawItem(canvas.get(), AIndex, ARect, AState);
  return true;
}

void TkxCustomComboBoxListBox::MouseMove(TShiftState AShift, int X, int Y) {
  TkxCustomComboBox* combo = GetComboBox();
  if (combo && combo->GetPopupMouseMoveLocked()) {
    combo->SetPopupMouseMoveLocked(false);
    return;
  }
  inherited::MouseMove(AShift, X, Y);
}

int TkxComboBoxListBox::GetItemHeight(int AIndex) {
  if (AIndex >= 0 && AIndex < static_cast<int>(FRowHeights.size())) return FRowHeights[AIndex];
  TkxCustomComboBox* combo = GetComboBox();
  const int itemHeight = combo ? combo->GetActiveProperties()->GetItemHeight() : 0;
  int height = itemHeight > 0 ? itemHeight : inherited::GetItemHeight(AIndex);
  if (combo && AIndex >= 0 && combo->HasMeasureItemHandler()) {
    std::unique_ptr<TkxCanvas, combo_list_object_free> canvas(NewObject<TkxCanvas>(GetCanvas()));
    combo->NotifyMeasureItem(AIndex, canvas.get(), height);
  }
  return height;
}

// Asked here rather than from inside the window's creation, so that a handler that frees the
// combo box ends the opening on a road that looks before it goes on.
bool TkxComboBoxListBox::MeasureRows(int ACount) {
  FRowHeights.clear();
  TkxCustomComboBox* combo = GetComboBox();
  if (!combo || !combo->HasMeasureItemHandler()) return true;
  detail::component_watch watch(combo);
  // The rows are measured on the list's canvas, whose window needs the pop-up's first. That one's
  // sizing asks the border's handler, which may free the combo box with the list: it is made here,
  // where that is seen, and not from inside the list's own making.
  if (GetParent()) GetParent()->HandleNeeded();
  if (!watch.alive()) return false;
  std::vector<int> heights;
  for (int i = 0; i < ACount; ++i) {
    const int height = GetItemHeight(i);
    if (!watch.alive()) return false;
    heights.push_back(height);
  }
  FRowHeights = std::move(heights);
  return true;
}

void TkxComboBoxListBox::AdjustItemLayout() {
  SetItemHeight(GetItemHeight(-1));
  TkxCustomComboBox* combo = GetComboBox();
  SetStyle(combo && combo->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

void TkxComboBoxListBox::SetItemIndex(int AValue) {
  if (TkxCustomComboBox* combo = GetComboBox()) combo->SetPopupMouseMoveLocked(true);
  inherited::SetItemIndex(AValue);
}

void TkxComboBoxListBox::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseUp(AButton, AShift, X, Y);
  if (AButton != mbLeft) return;
  const int index = ItemAtPos({X, Y}, true);
  if (index == -1) return;
  SetMouseCapture(false);
  SetItemIndex(index);
  if (TkxCustomComboBox* combo = GetComboBox()) combo->ClosePopupWindow(crEnter);
}

void TkxComboBoxListBox::Resize() {
  inherited::Resize();
  TkxCustomComboBox* combo = GetComboBox();
  if (!combo || !combo->HasPopupWindow() || !HandleAllocated()) return;
  // The square between the two bars belongs to neither of them.
  const TRect grip = CalcSizeGripBounds();
  if (grip.IsEmpty()) return;
  HRGN region = CreateRectRgn(grip.Left, grip.Top, grip.Right, grip.Bottom);
  SendMessageW(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  DeleteObject(region);
}

// --- the lookup data -----------------------------------------------------------------------------

void TkxComboBoxLookupData::Initialize(TWinControl* AVisualControlsParent) {
  TkxCustomTextEdit* owner = GetEdit();
  detail::object_watch editor(owner);
  inherited::Initialize(AVisualControlsParent);
  if (owner && !editor.alive()) return;
  // The list's scroll bars look like the editor.
  auto* edit = dynamic_cast<TkxCustomDropDownEdit*>(GetEdit());
  if (FList && edit && edit->GetPopupControlsLookAndFeel())
    FList->LookAndFeel()->SetMasterLookAndFeel(edit->GetPopupControlsLookAndFeel());
}

TSize TkxComboBoxLookupData::GetVisualAreaPreferredSize(int AMaxHeight, int AWidth) {
  if (!FList) return {0, 0};
  auto* properties = static_cast<TkxCustomComboBoxProperties*>(GetActiveProperties());
  const int count = GetItemCount();
  const int rows = std::min(properties->GetDropDownRows(), count);
  TSize size;
  size.cy = FList->GetHeight(rows, AMaxHeight);
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, FList->GetItemWidth(i));
  size.cx = widest + 4;
  FList->SetScrollWidth(size.cx);
  TSize bars;
  kxSystemScrollBarSize(bars);
  if (count > properties->GetDropDownRows() || (AMaxHeight > 0 && size.cy > AMaxHeight)) size.cx += bars.cx;
  if (AWidth > 0 && size.cx > AWidth) size.cy += bars.cy;
  return size;
}

bool TkxComboBoxLookupData::CanResizeVisualArea(TSize& NewSize, int AMaxHeight, int AMaxWidth) {
  if (!FList) return true;
  const TRect current = FList->GetBoundsRect();
  if (NewSize.cx == current.Width() && NewSize.cy == current.Height()) return true;
  const int maxHeight = AMaxHeight > 0 ? AMaxHeight : MaxInt;
  const int maxWidth = AMaxWidth > 0 ? AMaxWidth : MaxInt;
  TSize bars;
  kxSystemScrollBarSize(bars);
  const int count = GetItemCount();
  const int scrollWidth = FList->HandleAllocated() ? FList->GetScrollWidth() : 0;
  // The rows' height, and with it a horizontal bar when the width left beside a vertical one
  // cannot hold the widest item.
  bool hasHorzBar = false;
  auto total_of = [&](int AShown, int ARowsHeight) {
    const int usable = NewSize.cx - (AShown < count ? bars.cx : 0);
    hasHorzBar = usable < scrollWidth || usable > maxWidth;
    return ARowsHeight + (hasHorzBar ? bars.cy : 0);
  };
  int shown = 0, rowsHeight = 0;
  int total = total_of(0, 0);
  // Never taller than all the rows: the walk ends with the last one.
  for (int i = 0; i < count; ++i) {
    const int withRow = rowsHeight + FList->GetItemHeight(i);
    const int t = total_of(i + 1, withRow);
    if (t == NewSize.cy && t <= maxHeight) {
      shown = i + 1;
      total = t;
      break;
    }
    if (t > NewSize.cy || t > maxHeight) {
      if (t > maxHeight || NewSize.cy >= current.Height()) {
        total = total_of(shown, rowsHeight);
      } else {
        shown = i + 1;
        total = t;
      }
      break;
    }
    shown = i + 1;
    rowsHeight = withRow;
    total = t;
  }
  NewSize.cy = count == 0 ? 0 : total;
  const int minWidth = (shown < count ? bars.cx : 0) + (hasHorzBar ? bars.cx : 0);
  NewSize.cx = std::max(NewSize.cx, minWidth);
  return true;
}

// --- the pop-up window ---------------------------------------------------------------------------

// What measures the border asks its handler, which may free the combo box with this pop-up.
void TkxComboBoxPopupWindow::CalculateSize() {
  detail::object_watch self(this);
  TkxCustomDropDownEdit* edit = GetEdit();
  GetViewInfo()->SizeGripCorner = coBottomRight;
  SetOwnerBounds(edit->PopupOwnerBounds());
  // The band's close button and grip, which the smallest size makes room for.
  if (GetSizeable() && GetSysPanelStyle()) CalculateViewInfo();
  if (!self.alive()) return;
  const TRect e = GetBorderExtent();
  if (!self.alive()) return;
  const TSize m = GetMinSize();
  if (!self.alive()) return;
  TSize p;
  edit->PopupContentSize(p);
  if (!self.alive()) return;
  const bool resized = edit->PopupSizeChanged() && GetSizeable();
  int width, height;
  if (resized || (!GetPopupAutoSize() && GetPopupWidth() > 0)) {
    width = GetPopupWidth();
  } else {
    width = GetOwnerBounds().Width();
    // An auto-width list is never narrower than the editor.
    if (GetPopupAutoSize()) width = std::max(width, e.Left + e.Right + p.cx);
  }
  if (resized || ((GetSizeable() || !GetPopupAutoSize()) && GetPopupHeight() > 0))
    height = GetPopupHeight();
  else
    height = e.Top + e.Bottom + p.cy;
  if (GetSizeable()) {
    width = std::max(width, GetMinWidth());
    height = std::max(height, GetMinHeight());
  }
  // A list of huge items never asks for more than the work area it opens in.
  const TRect work = WorkAreaAtPoint(GetOwnerScreenBounds().TopLeft());
  width = std::min(width, work.Width());
  height = std::min(height, work.Height());
  LockCheckSize();
  try {
    SetBounds(GetLeft(), GetTop(), std::max(width, m.cx), std::max(height, m.cy));
  } catch (...) {
    if (self.alive()) UnlockCheckSize();
    throw;
  }
  if (self.alive()) UnlockCheckSize();
}
