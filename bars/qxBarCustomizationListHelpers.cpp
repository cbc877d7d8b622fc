/*
 * Three list boxes are steered here by sitting in front of their window procedures: a message
 * reaches the helper's WndProc first, which consumes it, or passes it to the old procedure before
 * or after its own work. Rows of the bars and commands lists carry their bar or item as the row's
 * object, and drawing, toggling and dragging get back to the model through it, while category rows
 * hold plain text and are matched by position. The form drives refilling, selection syncing and
 * action updates through private messages. A refill appends rows and clears nothing, so the list
 * has to be emptied beforehand.
 */
#include "bars/qxBarCustomizationListHelpers.h"

#include <algorithm>
#include <vector>

#include "bars/qxBarBar.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarManagerCategories.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBars.h"
#include "platform/framework/CtlMessages.h"
#include "platform/framework/Graphics.h"
#include "platform/gdi/wingdi.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarCustomizationFormListBoxHelper) {}
KX_CLASS_INFO(TqxBarCustomizationFormBarListHelper) {}
KX_CLASS_INFO(TqxBarCustomizationFormCategoryListHelper) {}
KX_CLASS_INFO(TqxBarCustomizationFormItemsListHelper) {}

namespace {

// GetKeyState returns a negative value while a key is down. It reports the keyboard as of the
// message being handled, so the answer fits the key press under way.
bool shift_keys_down() {
  return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

// Measures on the screen DC, so the list box needs no window yet. The old font is selected back
// before the DC is released.
int text_height(TFont* AFont) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, AFont->GetHandle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight;
}

// The casts to short keep the sign: a client x of -5 arrives as 0xFFFB and would otherwise read as
// 65531.
TPoint lparam_point(LPARAM AParam) {
  return TPoint(static_cast<short>(LOWORD(AParam)), static_cast<short>(HIWORD(AParam)));
}

} // namespace

// --- the base ---------------------------------------------------------------------------------------

TqxBarCustomizationFormListBoxHelper::TqxBarCustomizationFormListBoxHelper(TqxBarCustomCustomizationForm* AOwner,
                                                                           TCustomListBox* AListBox)
    : FListBox(AListBox), FOldWndProc(AListBox->GetWindowProc()), FOwner(AOwner) {
  // The initialiser list has saved the old procedure by now; saving it after this call would make
  // the helper forward to itself without end. WndProc is virtual, so messages reach the derived
  // override as soon as the derived constructor body runs.
  FListBox->SetWindowProc(TWndMethod(this, &TqxBarCustomizationFormListBoxHelper::WndProc));
}

TqxBarCustomizationFormListBoxHelper::~TqxBarCustomizationFormListBoxHelper() {
  // Touches the list box, so the list box must outlive its helper.
  FListBox->SetWindowProc(FOldWndProc);
}

TqxBarManager* TqxBarCustomizationFormListBoxHelper::GetBarManager() const { return FOwner->GetBarManager(); }

TqxBarCustomizationFormPainterClass TqxBarCustomizationFormListBoxHelper::GetPainterClass() const {
  return FOwner->GetPainterClass();
}

void TqxBarCustomizationFormListBoxHelper::WndProc(TMessage& AMessage) { CallOldWndProc(AMessage); }

void TqxBarCustomizationFormListBoxHelper::CallOldWndProc(TMessage& AMessage) {
  if (FOldWndProc) FOldWndProc(AMessage);
}

// True asks for existing rows, so a point below the last row gives -1 and not the row count.
int TqxBarCustomizationFormListBoxHelper::RowAt(int X, int Y) { return FListBox->ItemAtPos(TPoint(X, Y), true); }

// --- the bars list ----------------------------------------------------------------------------------

TqxBarCustomizationFormBarListHelper::TqxBarCustomizationFormBarListHelper(TqxBarCustomCustomizationForm* AOwner,
                                                                           TCustomListBox* AListBox)
    : TqxBarCustomizationFormListBoxHelper(AOwner, AListBox) {
  FListBox->SetStyle(lbOwnerDrawFixed);
  // The row height also sets the size of the check box, which is a square as wide as the row is
  // high: a 13 pixel font gives 15 pixel rows and a 15 pixel box.
  FListBox->SetItemHeight(text_height(FListBox->GetFont()) + 2);
  FListBox->SetMultiSelect(GetBarManager()->GetDesigning());
  FListBox->SetOnDrawItem(TDrawItemEvent(this, &TqxBarCustomizationFormBarListHelper::DrawItem));
}

bool TqxBarCustomizationFormBarListHelper::IsCheckBoxArea(int X, int Y) {
  const int row = RowAt(X, Y);
  if (row < 0) return false;
  const TRect r = FListBox->ItemRect(row);
  // Matches the square that DrawItem reserves: with 15 pixel rows, offsets 0 to 14 hit the box and
  // 15 is already caption.
  return X - r.Left < r.Height();
}

void TqxBarCustomizationFormBarListHelper::DrawItem(TWinControl*, int AIndex, TRect ARect, TOwnerDrawState) {
  TCanvas* canvas = FListBox->GetCanvas();
  // Filled before the null test, so a row without a bar still ends up blank and not with stale
  // pixels.
  canvas->FillRect(ARect);
  auto* bar = static_cast<TqxBar*>(FListBox->GetItems()->GetObject(AIndex));
  if (bar == nullptr) return;
  TRect box(ARect.Left, ARect.Top, ARect.Left + ARect.Height(), ARect.Bottom);
  // A bar that can't be closed gets a greyed box, still showing whether it is visible.
  qxBarCustomizationFormPainter(GetPainterClass())->DrawCheckBox(canvas, box, bar->GetVisible(), bar->CanClose());
  TRect text(box.Right + 2, ARect.Top, ARect.Right, ARect.Bottom);
  canvas->GetBrush()->SetStyle(bsClear);
  // DT_NOPREFIX shows an ampersand in a caption as it is and doesn't underline the next letter.
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (FListBox->UseRightToLeftReading()) flags |= DT_RTLREADING;
  const String caption = FListBox->GetItems()->Get(AIndex);
  RECT rect = text;
  DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &rect, flags);
}

// With an object, just the caption of row ARow is rewritten; with null, the whole list is
// appended.
void TqxBarCustomizationFormBarListHelper::Refill(TObject* AObject, int ARow) {
  TStrings* strings = FListBox->GetItems();
  if (AObject != nullptr) {
    strings->Put(ARow, static_cast<TqxBar*>(AObject)->GetCaption());
    return;
  }
  TqxBarManager* manager = GetBarManager();
  for (int i = 0; i < manager->GetBars()->GetCount(); ++i) {
    TqxBar* bar = manager->GetBars()->BarAt(i);
    // Hidden bars are listed at design time only, so a row number isn't a bar index: with the
    // second of three bars hidden, row 1 holds the third bar. That is why the other methods go
    // through the row's object.
    if (manager->GetDesigning() || !bar->GetHidden()) strings->AddObject(bar->GetCaption(), bar);
  }
}

void TqxBarCustomizationFormBarListHelper::MouseDown(TMessage& AMessage, bool ADoubleClick) {
  const TPoint p = lparam_point(AMessage.LParam);
  const bool in_box = IsCheckBoxArea(p.X, p.Y);
  // Lets two of four cases through: a single click in the box and a double click outside it. The
  // second press of a double click in the box is dropped, because the first has toggled the bar.
  if (in_box == ADoubleClick) return;
  const int row = RowAt(p.X, p.Y);
  if (row >= 0) FOwner->ToggleBarVisible(static_cast<TqxBar*>(FListBox->GetItems()->GetObject(row)));
}

bool TqxBarCustomizationFormBarListHelper::KeyDown(WORD AKey) {
  switch (AKey) {
  case VK_SPACE: {
    // The index is -1 when no row is current. Space counts as handled even then, so the list box
    // doesn't see it.
    const int row = FListBox->GetItemIndex();
    if (row >= 0 && row < FListBox->GetCount())
      FOwner->ToggleBarVisible(static_cast<TqxBar*>(FListBox->GetItems()->GetObject(row)));
    return true;
  }
  case VK_INSERT: FOwner->aNewToolBar->Execute(); return true;
  case VK_DELETE: FOwner->aDeleteToolBar->Execute(); return true;
  default: return false;
  }
}

void TqxBarCustomizationFormBarListHelper::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LISTREFILL: Refill(reinterpret_cast<TObject*>(AMessage.WParam), static_cast<int>(AMessage.LParam)); return;
  case WM_LISTSYNCSELECTION: FOwner->SyncListWithDesigner(FListBox); return;
  case WM_LISTUPDATEACTIONS: FOwner->UpdateToolbarActions(); return;
  case WM_KEYDOWN:
    if (KeyDown(static_cast<WORD>(AMessage.WParam))) return;
    break;
  // Windows posts WM_CHAR for the space bar besides WM_KEYDOWN. Without this the list box would
  // still act on the space that KeyDown has used.
  case WM_CHAR:
    if (AMessage.WParam == u' ') return;
    break;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    // The list box goes first, so selection and focus are settled before the bar is toggled.
    CallOldWndProc(AMessage);
    MouseDown(AMessage, AMessage.Msg == WM_LBUTTONDBLCLK);
    return;
  }
  // The list box's own notification, sent back to it by its parent. LBN_SELCHANGE comes from user
  // input and not from selection set by code, so syncing from the designer doesn't loop back
  // through here.
  case CN_COMMAND:
    CallOldWndProc(AMessage);
    if (HIWORD(AMessage.WParam) == LBN_SELCHANGE) FOwner->SyncSelectionToDesigner(FListBox);
    return;
  default: break;
  }
  CallOldWndProc(AMessage);
}

// --- the categories list ----------------------------------------------------------------------------

TqxBarCustomizationFormCategoryListHelper::TqxBarCustomizationFormCategoryListHelper(
    TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox)
    : TqxBarCustomizationFormListBoxHelper(AOwner, AListBox) {
  FListBox->SetOnDragOver(TDragOverEvent(this, &TqxBarCustomizationFormCategoryListHelper::DragOver));
}

void TqxBarCustomizationFormCategoryListHelper::Refill() {
  TqxBarManager* manager = GetBarManager();
  TStrings* strings = FListBox->GetItems();
  // At run time hidden categories are left out, so rows and category indexes can differ then; at
  // design time they match one to one.
  for (int i = 0; i < manager->GetCategories()->GetCount(); ++i)
    if (manager->GetDesigning() || manager->GetCategoryVisible(i)) strings->Add(manager->GetCategories()->Get(i));
  // Setting the index from code sends no LBN_SELCHANGE, so this doesn't refresh the commands list
  // by itself.
  if (FListBox->GetCount() > 0) FListBox->SetItemIndex(0);
}

// Reorders during the drag itself, so nothing is left to do on the drop.
void TqxBarCustomizationFormCategoryListHelper::DragOver(TObject*, TObject* Source, int X, int Y, TDragState,
                                                          bool& Accept) {
  Accept = Source == FListBox;
  if (!Accept || FDraggingCategoryIndex < 0) return;
  const int row = RowAt(X, Y);
  if (row < 0 || row == FDraggingCategoryIndex) return;
  // The same numbers serve the manager's categories and the rows, which works because WndProc
  // starts drags at design time only, when all categories are listed. Dragging row 4 over row 1
  // puts it at 1 and shifts rows 1 to 3 down by one.
  GetBarManager()->GetCategories()->Move(FDraggingCategoryIndex, row);
  FListBox->GetItems()->Move(FDraggingCategoryIndex, row);
  // Follows the moved row; the next move would otherwise pick up whichever category now sits at
  // the old place.
  FDraggingCategoryIndex = row;
  FListBox->SetItemIndex(row);
}

bool TqxBarCustomizationFormCategoryListHelper::KeyDown(WORD AKey) {
  if (!GetBarManager()->GetDesigning() || shift_keys_down()) return false;
  if (AKey == VK_INSERT) {
    FOwner->CategoriesInsertClick(FListBox);
    return true;
  }
  if (AKey == VK_DELETE) {
    FOwner->CategoriesDeleteClick(FListBox);
    return true;
  }
  return false;
}

void TqxBarCustomizationFormCategoryListHelper::RightMouseDown(int X, int Y) {
  if (FListBox->CanFocus()) FListBox->SetFocus();
  const int row = RowAt(X, Y);
  if (row >= 0 && row != FListBox->GetItemIndex()) {
    FListBox->SetItemIndex(row);
    // Needed because the selection was changed by code, which sends no LBN_SELCHANGE.
    FOwner->RefreshCommandsList();
  }
  if (GetBarManager()->GetDesigning()) {
    POINT p{X, Y};
    ClientToScreen(FListBox->GetHandle(), &p);
    FOwner->CategoriesPopupMenu->Popup(p.x, p.y);
  }
}

void TqxBarCustomizationFormCategoryListHelper::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_LISTREFILL: Refill(); return;
  case WM_KEYDOWN:
    if (KeyDown(static_cast<WORD>(AMessage.WParam))) return;
    break;
  case WM_LBUTTONDOWN:
    // The list box must handle the press first, since the row it makes current is the one the drag
    // starts from.
    CallOldWndProc(AMessage);
    if (GetBarManager()->GetDesigning() && FListBox->GetItemIndex() >= 0) {
      FDraggingCategoryIndex = FListBox->GetItemIndex();
      // False delays the drag until the mouse has moved some way, so a plain click just selects.
      FListBox->BeginDrag(false);
    }
    return;
  case WM_RBUTTONDOWN: {
    const TPoint p = lparam_point(AMessage.LParam);
    RightMouseDown(p.X, p.Y);
    return;
  }
  case CN_COMMAND:
    CallOldWndProc(AMessage);
    if (HIWORD(AMessage.WParam) == LBN_SELCHANGE) FOwner->RefreshCommandsList();
    return;
  default: break;
  }
  CallOldWndProc(AMessage);
}

// --- the commands list ------------------------------------------------------------------------------

TqxBarCustomizationFormItemsListHelper::TqxBarCustomizationFormItemsListHelper(
    TqxBarCustomCustomizationForm* AOwner, TCustomListBox* AListBox)
    : TqxBarCustomizationFormListBoxHelper(AOwner, AListBox) {
  FListBox->SetStyle(lbOwnerDrawFixed);
  FListBox->SetItemHeight(22);
  FListBox->SetMultiSelect(GetBarManager()->GetDesigning());
  // The list paints its whole client area, rows and remainder, hence csOpaque. Mouse capture is
  // off because a press may turn into an item drag.
  FListBox->SetControlStyle(FListBox->GetControlStyle().Include(csOpaque).Exclude(csCaptureMouse));
}

void TqxBarCustomizationFormItemsListHelper::Refill(TObject* AObject, int ARow) {
  TStrings* strings = FListBox->GetItems();
  if (AObject != nullptr) {
    strings->Put(ARow, static_cast<TqxBarItem*>(AObject)->GetCaption());
    return;
  }
  TqxBarManager* manager = GetBarManager();
  // The row goes through CategoryOfRow because hidden categories make rows and indexes differ at
  // run time. A negative result leaves the list as it is.
  const int category = FOwner->CategoryOfRow(FOwner->GetCategoriesList()->GetItemIndex());
  if (category < 0) return;
  std::vector<TqxBarItem*> items;
  manager->GetItemsByCategory(category, items);
  for (TqxBarItem* item : items) strings->AddObject(item->GetCaption(), item);
}

void TqxBarCustomizationFormItemsListHelper::MouseDown(TMessage& AMessage) {
  const TPoint p = lparam_point(AMessage.LParam);
  if (AMessage.Msg == WM_RBUTTONDOWN) {
    if (FListBox->CanFocus()) FListBox->SetFocus();
    const int row = RowAt(p.X, p.Y);
    // A list box doesn't select on the right button, so it is done by hand. A right click below
    // the last row has row -1 and clears the whole selection.
    if (FListBox->GetMultiSelect())
      for (int i = 0; i < FListBox->GetCount(); ++i) FListBox->SetSelected(i, i == row);
    if (row >= 0) FListBox->SetItemIndex(row);
  }
  // Covers the selection just set by code, for which no LBN_SELCHANGE arrives.
  FOwner->SyncSelectionToDesigner(FListBox);
  if (AMessage.Msg != WM_LBUTTONDOWN) return;
  const int focused = FListBox->GetItemIndex();
  if (focused < 0 || focused >= FListBox->GetCount()) return;
  POINT screen{p.X, p.Y};
  ClientToScreen(FListBox->GetHandle(), &screen);
  // DragDetect takes a screen point and waits until the mouse leaves the drag rectangle or the
  // button is released, so a plain click never starts an item drag.
  if (DragDetect(FListBox->GetHandle(), screen))
    GetBarManager()->PerformItemDrag(static_cast<TqxBarItem*>(FListBox->GetItems()->GetObject(focused)), nullptr);
}

bool TqxBarCustomizationFormItemsListHelper::KeyDown(WORD AKey) {
  if (!GetBarManager()->GetDesigning()) return false;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // The Ctrl keys are tested before shift_keys_down, which would turn them away.
  if (ctrl && AKey == VK_UP) {
    FOwner->aMoveUpItem->Execute();
    return true;
  }
  if (ctrl && AKey == VK_DOWN) {
    FOwner->aMoveDownItem->Execute();
    return true;
  }
  if (shift_keys_down()) return false;
  if (AKey == VK_INSERT) FOwner->aAddItem->Execute();
  if (AKey == VK_DELETE) FOwner->aDeleteItem->Execute();
  return false;
}

void TqxBarCustomizationFormItemsListHelper::EraseBackground(TMessage& AMessage) {
  RECT client{};
  GetClientRect(FListBox->GetHandle(), &client);
  const int count = FListBox->GetCount();
  if (count > 0) {
    const TRect last = FListBox->ItemRect(count - 1);
    // Rows paint themselves, so erasing just the space below them avoids flicker. With five 22
    // pixel rows in a 200 pixel client area, 110 to 200 is filled; with the last row at or past
    // the bottom edge, nothing is.
    client.top = std::max<LONG>(client.top, last.Bottom);
  }
  if (client.top < client.bottom) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(FListBox->GetColor()));
    FillRect(reinterpret_cast<HDC>(AMessage.WParam), &client, brush);
    DeleteObject(brush);
  }
  // Tells Windows the background is done, so it doesn't erase under the rows as well.
  AMessage.Result = 1;
}

void TqxBarCustomizationFormItemsListHelper::DrawFocusRectOn(TMessage& AMessage) {
  auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(AMessage.LParam);
  if ((draw->itemState & ODS_FOCUS) == 0 || FListBox->GetCount() == 0) return;
  // For an empty list itemID is all ones, which becomes -1 here and fails the range test.
  const int index = static_cast<int>(draw->itemID);
  if (index < 0 || index >= FListBox->GetCount()) return;
  TCanvas canvas;
  canvas.SetHandle(draw->hDC);
  qxBarCustomizationFormPainter(GetPainterClass())
      ->DrawFocusedRect(&canvas, TRect(draw->rcItem), static_cast<TqxBarItem*>(FListBox->GetItems()->GetObject(index)));
  // The DC belongs to the draw message, so the canvas lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
}

// Works in two passes: the first switch takes messages that end here, the second adds work to
// those the list box has already handled.
void TqxBarCustomizationFormItemsListHelper::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_ERASEBKGND: EraseBackground(AMessage); return;
  case WM_KEYDOWN:
    if (KeyDown(static_cast<WORD>(AMessage.WParam))) return;
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
    CallOldWndProc(AMessage);
    MouseDown(AMessage);
    return;
  case WM_RBUTTONUP:
    CallOldWndProc(AMessage);
    if (GetBarManager()->GetDesigning()) {
      POINT p{static_cast<short>(LOWORD(AMessage.LParam)), static_cast<short>(HIWORD(AMessage.LParam))};
      ClientToScreen(FListBox->GetHandle(), &p);
      FOwner->CommandsPopupMenu->Popup(p.x, p.y);
    }
    return;
  case WM_LBUTTONDBLCLK: {
    CallOldWndProc(AMessage);
    const int focused = FListBox->GetItemIndex();
    if (focused >= 0 && focused < FListBox->GetCount())
      GetBarManager()->ShowDefaultEventHandler(static_cast<TqxBarItem*>(FListBox->GetItems()->GetObject(focused)));
    return;
  }
  case CN_COMMAND:
    CallOldWndProc(AMessage);
    if (HIWORD(AMessage.WParam) == LBN_SELCHANGE) FOwner->SyncSelectionToDesigner(FListBox);
    return;
  default: break;
  }
  CallOldWndProc(AMessage);
  switch (AMessage.Msg) {
  // This comes before the button message and carries no position, so the cursor is asked. The row
  // under it is made current before the press itself arrives.
  case WM_MOUSEACTIVATE: {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(FListBox->GetHandle(), &p);
    const int row = RowAt(p.x, p.y);
    if (row >= 0) FListBox->SetItemIndex(row);
    break;
  }
  case WM_LISTREFILL: Refill(reinterpret_cast<TObject*>(AMessage.WParam), static_cast<int>(AMessage.LParam)); break;
  case WM_LISTSYNCSELECTION: FOwner->SyncListWithDesigner(FListBox); break;
  case WM_LISTUPDATEACTIONS: FOwner->UpdateCommandActions(); break;
  case CN_DRAWITEM: DrawFocusRectOn(AMessage); break;
  default: break;
  }
}
