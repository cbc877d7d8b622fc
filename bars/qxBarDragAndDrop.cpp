/*
 * Runs the drag of a bar item or of one of its links while bars are being customized, from the
 * press to the drop. PerformItemDrag calls BeginDrag, then HandleDragging, a modal message loop
 * that lives as long as the capture does, then EndDrag. Each mouse move finds the bar and link
 * under the pointer, stores them as the drag-over values and derives a dragging state from them;
 * that state picks the cursor, the insertion mark and what a release does. Bars, items and links
 * are held through object links whose Ref is tested before use, because handlers and timers run
 * during the drag may free them. The same handlers may free the manager, and the drag info with
 * it, so code that follows such a call checks a watch before it touches a member.
 */
#include "bars/qxBarDragAndDrop.h"

#include <cstdlib>

#include "bars/qxBar.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationForm.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItem.h"
#include "bars/qxBarItemControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPopupMenu.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarSubItem.h"
#include "bars/qxBarSubMenuControl.h"
#include "bars/qxBarSubMenuEditor.h"
#include "bars/qxBarToolbarControl.h"
#include "bars/qxBars.h"
#include "controls/kxControlsRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/wingdi.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarDragInfo) {}

namespace {

// The window under a screen point for a drop. The customization dialog disables the forms while
// it is open, and the point of a disabled form is the form itself: its bars lie further down.
HWND drop_window_at(POINT APoint) {
  HWND wnd = WindowFromPoint(APoint);
  if (wnd == nullptr || IsWindowEnabled(wnd)) return wnd;
  // Goes down one level a pass. ChildWindowFromPointEx gives null for a point outside the window
  // and the window itself when no child covers the point; both end the descent. Disabled children
  // are not skipped, since they are what is being looked for.
  for (;;) {
    POINT client = APoint;
    ScreenToClient(wnd, &client);
    HWND child = ChildWindowFromPointEx(wnd, client, CWP_SKIPINVISIBLE);
    if (child == nullptr || child == wnd) return wnd;
    wnd = child;
  }
}

// A release this close to where the drag began (along the bar) changes nothing.
constexpr int kBeginGroupDragThreshold = 3;

// Leaves the slot either null or holding a link made for AObject; the old link is freed first, so
// a slot never owns two.
void replace_object_link(TkxObjectLink*& ALink, TObject* AObject) {
  kxFreeObjectLink(ALink);
  ALink = AObject != nullptr ? kxNewObjectLink(AObject) : nullptr;
}

// Null both for an empty slot and for a link whose object is gone. The cast relies on these slots
// being filled with bar controls alone, as SetDragOverBarControl and ShowDragLine do.
TCustomqxBarControl* bar_control_of(TkxObjectLink* ALink) {
  return ALink != nullptr ? static_cast<TCustomqxBarControl*>(ALink->Ref) : nullptr;
}

// The keys come to the drag loop, not to the bars' keyboard hook, until the drag ends.
class TDragKeyState {
public:
  // As a local of HandleDragging this gives the keys back on each way out of the loop, exceptions
  // included. It holds the controller and nothing of the drag info, which may be gone by then.
  TDragKeyState() : FController(qxBarDesignControllerInstance()) {
    if (FController != nullptr)
      FController->SetDesignStates(FController->GetDesignStates() + dsKeyAlreadyProcessed);
  }
  ~TDragKeyState() {
    if (FController != nullptr)
      FController->SetDesignStates(FController->GetDesignStates() - dsKeyAlreadyProcessed);
  }
  TDragKeyState(const TDragKeyState&) = delete;
  TDragKeyState& operator=(const TDragKeyState&) = delete;

private:
  TqxBarDesignController* FController;
};

} // namespace

// Draws by inverting the pixels, so a second call with the same arguments erases the mark. The
// stem takes the fixed offsets 2 and 3 from the start of the mark, which is its middle only for a
// line size of 6; a change of qxBarDragLineSize needs new offsets here.
void qxBarDrawDragLine(HDC ADC, const TRect& ARect, bool AFirstPart, bool AVertical) {
  const int previous = SetROP2(ADC, R2_NOT);
  // LineTo leaves out the end point, so a segment from 0 to 6 covers pixels 0 to 5. The ends below
  // are exclusive for that reason, and the segments must not overlap: a pixel inverted twice would
  // show as a gap.
  auto segment = [ADC](int X1, int Y1, int X2, int Y2) {
    MoveToEx(ADC, X1, Y1, nullptr);
    LineTo(ADC, X2, Y2);
  };
  const TRect& r = ARect;
  constexpr int s = qxBarDragLineSize;
  if (!AVertical) {
    const int x0 = AFirstPart ? r.Left : r.Right - s;
    segment(x0, r.Top, x0 + s, r.Top);
    segment(x0 + 1, r.Top + 1, x0 + s - 1, r.Top + 1);
    segment(x0 + 2, r.Top + 2, x0 + 2, r.Bottom - 2);
    segment(x0 + 3, r.Top + 2, x0 + 3, r.Bottom - 2);
    segment(x0 + 1, r.Bottom - 2, x0 + s - 1, r.Bottom - 2);
    segment(x0, r.Bottom - 1, x0 + s, r.Bottom - 1);
  } else {
    const int y0 = AFirstPart ? r.Top : r.Bottom - s;
    segment(r.Left, y0, r.Left, y0 + s);
    segment(r.Left + 1, y0 + 1, r.Left + 1, y0 + s - 1);
    segment(r.Left + 2, y0 + 2, r.Right - 2, y0 + 2);
    segment(r.Left + 2, y0 + 3, r.Right - 2, y0 + 3);
    segment(r.Right - 2, y0 + 1, r.Right - 2, y0 + s - 1);
    segment(r.Right - 1, y0, r.Right - 1, y0 + s);
  }
  // A context that came in inverting is set to plain pen drawing instead, so later drawing on it
  // does not invert.
  SetROP2(ADC, previous == R2_NOT ? R2_COPYPEN : previous);
}

TqxBarDragInfo::TqxBarDragInfo(TqxBarManager* ABarManager) : FBarManager(ABarManager) {}

// Frees the links and nothing else. Capture and cursor are given back by EndDrag, or, for the
// cursor of a drag whose manager was freed, by PerformItemDrag.
TqxBarDragInfo::~TqxBarDragInfo() {
  for (TkxObjectLink* link : {FDragLineBarControlLink, FDragOverBarControlLink, FDraggingItem,
                              FDraggingItemLink, FDragOverItemLink})
    kxFreeObjectLink(link);
}

// --- properties ------------------------------------------------------------------------------------

TqxBarItem* TqxBarDragInfo::GetDraggingItem() const {
  return FDraggingItem != nullptr ? static_cast<TqxBarItem*>(FDraggingItem->Ref) : nullptr;
}

TqxBarItemLink* TqxBarDragInfo::GetDraggingItemLink() const {
  return FDraggingItemLink != nullptr ? static_cast<TqxBarItemLink*>(FDraggingItemLink->Ref) : nullptr;
}

TqxBarItemLink* TqxBarDragInfo::GetDragOverItemLink() const {
  return FDragOverItemLink != nullptr ? static_cast<TqxBarItemLink*>(FDragOverItemLink->Ref) : nullptr;
}

// FDraggingLink remembers that the drag began with a link. Without it a link freed during the drag
// would look the same as an item dragged from a list, which has no link from the start.
bool TqxBarDragInfo::IsDraggedObjectGone() const {
  return GetDraggingItem() == nullptr || (FDraggingLink && GetDraggingItemLink() == nullptr);
}

TqxBarItemControl* TqxBarDragInfo::GetDraggingControl() const {
  TqxBarItemLink* link = GetDraggingItemLink();
  return link != nullptr ? link->GetControl() : nullptr;
}

TCustomqxBarControl* TqxBarDragInfo::GetDragOverBarControl() const {
  return bar_control_of(FDragOverBarControlLink);
}

TCustomqxBarControl* TqxBarDragInfo::GetDragLineBarControl() const {
  return bar_control_of(FDragLineBarControlLink);
}

TqxBarItemLinks* TqxBarDragInfo::GetDragOverBarItemLinks() const {
  TCustomqxBarControl* bar = GetDragOverBarControl();
  return bar != nullptr ? bar->GetItemLinks() : nullptr;
}

TqxBarItemControl* TqxBarDragInfo::GetDragOverItemControl() const {
  TqxBarItemLink* link = GetDragOverItemLink();
  return link != nullptr ? link->GetControl() : nullptr;
}

// Like the three setters below, asks for new feedback on a real change alone; between BeginUpdate
// and EndUpdate the request is merely noted.
void TqxBarDragInfo::SetDraggingState(TqxBarDraggingState AValue) {
  if (FDraggingState == AValue) return;
  FDraggingState = AValue;
  UpdateDragFeedback();
}

void TqxBarDragInfo::SetDragOverBeginGroup(bool AValue) {
  if (FDragOverBeginGroup == AValue) return;
  FDragOverBeginGroup = AValue;
  UpdateDragFeedback();
}

void TqxBarDragInfo::SetDragOverFirstPart(bool AValue) {
  if (FDragOverFirstPart == AValue) return;
  FDragOverFirstPart = AValue;
  UpdateDragFeedback();
}

void TqxBarDragInfo::SetDragOverVerticalDirection(bool AValue) {
  if (FDragOverVerticalDirection == AValue) return;
  FDragOverVerticalDirection = AValue;
  UpdateDragFeedback();
}

void TqxBarDragInfo::SetDragOverBarControl(TCustomqxBarControl* AValue) {
  // A null current bar can also mean a link whose bar is gone. Setting null then still goes on, to
  // free that dead link.
  if (GetDragOverBarControl() == AValue && (AValue != nullptr || FDragOverBarControlLink == nullptr)) return;
  replace_object_link(FDragOverBarControlLink, AValue);
}

// Reads the drag-over bar, so SetDragOverBarControl has to come first, as in MouseMove. A null
// link just clears the slot; the caller's dragging state then decides about the mark.
void TqxBarDragInfo::SetDragOverItemLink(TqxBarItemLink* AValue) {
  if (GetDragOverItemLink() == AValue) return;
  replace_object_link(FDragOverItemLink, AValue);
  if (AValue == nullptr) return;
  // The mark is erased by inverting the same pixels again, so it must go before the selection
  // below repaints items. Erasing after a repaint would draw a stray mark instead.
  HideDragLine();
  TCustomqxBarControl* bar = GetDragOverBarControl();
  TqxBarItemControl* control = AValue->GetControl();
  if (bar != nullptr && control != nullptr) {
    TqxBarItemControl* selected = bar->GetSelectedControl();
    // A drop-down opens, so that a link can go into its menu.
    if (control->HasDropDown() || (selected != nullptr && selected->HasDropDown())) {
      bar->SetMouseSelectedControl(control);
    } else if (TqxBarManager* manager = bar->GetBarManager()) {
      // Only the look: a menu selected on another bar stays open, to come back to.
      manager->SetInternalSelectedItem(control);
      bar->SetSelectedLink(AValue);
      if (selected != nullptr) selected->Repaint();
      control->Repaint();
    }
  }
  // The mark is drawn over what the window shows, so the window paints first.
  if (bar != nullptr && bar->HandleAllocated()) UpdateWindow(bar->GetHandle());
  // The mark comes back at the new place.
  UpdateDragFeedback();
}

// --- tests ---------------------------------------------------------------------------------------------

bool TqxBarDragInfo::CanDrop() const {
  // A drop needs a link with a control to aim at, or a bar without visible items, where there is
  // no link to aim at and the new one simply becomes the first.
  if (GetDragOverItemControl() != nullptr) return true;
  TqxBarItemLinks* links = GetDragOverBarItemLinks();
  return GetDragOverBarControl() != nullptr && (links == nullptr || links->GetVisibleItemCount() == 0);
}

bool TqxBarDragInfo::IsCopying() const {
  // Asks for the key's state at this moment, not as of the last message read. An item dragged
  // without a link has nothing to be moved from, so it counts as copied with or without Ctrl.
  return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0 || GetDraggingItemLink() == nullptr;
}

bool TqxBarDragInfo::IsDropPositionUnchanged() const {
  // Without a place to drop there is nothing to change, so this answers true.
  if (!CanDrop()) return true;
  TqxBarItemLink* link = GetDraggingItemLink();
  if (link == nullptr) return false;
  TqxBarItemLink* target = GetDragOverItemLink();
  const bool beginGroup = FDragOverBeginGroup, firstPart = FDragOverFirstPart;
  // The link's own area is its present place, except the leading half of its own separator: that
  // stands for the end of the group before, which would take the link out of the group it begins.
  if (target == link && !(beginGroup && firstPart)) return true;
  TqxBarItemLinks* links = link->GetOwnerLinks();
  const int index = link->GetVisibleIndex();
  if (links == nullptr || index < 0) return false;
  // With A, B, C and B dragged, the trailing half of A is where B already stands, provided B
  // begins no group. If it does, dropping there would join it to A's group.
  if (index > 0 && links->VisibleItemAt(index - 1) == target && !link->GetBeginGroup() && !beginGroup &&
      !firstPart)
    return true;
  if (index == links->GetVisibleItemCount() - 1) return false;
  // With A, B, C and B dragged, the leading half of C is B's own place when C begins no group, and
  // so is the leading half of C's separator. The leading half of C itself, when C begins a group,
  // is a change: B would take the group over.
  return links->VisibleItemAt(index + 1) == target && firstPart && (beginGroup || !target->GetBeginGroup());
}

// --- the drag ------------------------------------------------------------------------------------------

namespace {

// The categories list of the open customization dialog of the manager; nil when there is none.
TCustomListBox* open_categories_list(TqxBarManager* AManager) {
  TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
  if (dialog == nullptr || dialog->GetBarManager() != AManager || !dialog->HandleAllocated()) return nullptr;
  TCustomListBox* list = dialog->GetCategoriesList();
  return list != nullptr && list->HandleAllocated() ? list : nullptr;
}

// The row of the categories list that shows AItem's category; -1 when none does.
int category_row_of(TqxBarCustomCustomizationForm* ADialog, TCustomListBox* AList, TqxBarItem* AItem) {
  // Rows are compared by category and not used as categories, since a row's number need not be its
  // category's.
  for (int row = 0; row < AList->GetCount(); ++row)
    if (ADialog->CategoryOfRow(row) == AItem->GetCategory()) return row;
  return -1;
}

void select_row(TCustomListBox* AList, int ARow) {
  // Setting a row that is already current is skipped, because this runs on each mouse move.
  if (AList->GetItemIndex() != ARow) AList->SetItemIndex(ARow);
}

} // namespace

void TqxBarDragInfo::BeginDrag(TqxBarItem* AItem, TqxBarItemLink* AItemLink) {
  replace_object_link(FDraggingItem, AItem);
  replace_object_link(FDraggingItemLink, AItemLink);
  FDraggingLink = AItemLink != nullptr;
  POINT cursor{};
  GetCursorPos(&cursor);
  // In the item's own coordinates, and for link drags alone. DropBeginGroup measures the distance
  // moved from here.
  if (AItemLink != nullptr) FDragDownPoint = AItemLink->ScreenToItem(TPoint(cursor));
  // Read before any feedback changes the cursor; the dsNoDrag state puts this one back.
  FDefaultCursor = Screen->GetCursor();
  FCaptureWnd = FBarManager->PopupOwnerWindow();
  if (FCaptureWnd != nullptr) SetCapture(FCaptureWnd);
  MSG msg;
  // Mouse messages already waiting are handled the usual way now, so the drag loop does not take
  // them for moves or the release of this drag. Their handlers run program code, which is why
  // PerformItemDrag checks the manager again after this method.
  while (qxBarPeekMessage(msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void TqxBarDragInfo::HandleDragging() {
  // Without a window of our own no capture can tell when the drag ends.
  if (FCaptureWnd == nullptr) return;
  TDragKeyState keyState;
  // What the loop dispatches (the program's timers), and the handlers the drop raises, may free the
  // manager, and this with it.
  const detail::component_watch manager(FBarManager);
  MSG msg;
  // The watch is tested first, because FCaptureWnd is a member and goes with the manager. Capture
  // taken by another window ends the drag without a drop.
  while (manager.alive() && GetCapture() == FCaptureWnd && !IsDraggedObjectGone()) {
    const int got = GetMessageW(&msg, nullptr, 0, 0);
    if (got < 0) break;
    if (got == 0) {
      // The loop that meets the quit request hands it on with its exit code.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
      // Esc leaves the loop before DragDrop, so nothing has changed and EndDrag merely cleans up.
      // Other keys are swallowed here and reach no window during the drag.
      if (msg.wParam == VK_ESCAPE && msg.message == WM_KEYDOWN) break;
      // Ctrl switches between copying and moving at once.
      if (msg.wParam == VK_CONTROL && CanDrop())
        SetDraggingState(msg.message == WM_KEYDOWN ? dsCopy : dsDrag);
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      MouseMove();
      continue;
    }
    if (msg.message == WM_LBUTTONUP) {
      // The drop may free this object, so the loop is left without reading another member.
      if (!IsDraggedObjectGone()) DragDrop();
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

TCustomqxBarControl* TqxBarDragInfo::FindDropBarControl(HWND AWnd, const TPoint&) const {
  if (AWnd == nullptr) return nullptr;
  // The window itself is a bar or menu of this manager. Those of another manager are refused, as
  // links are not dragged between managers, and so are windows being destroyed.
  if (auto* bar = dynamic_cast<TCustomqxBarControl*>(FindControl(AWnd));
      bar != nullptr && bar->GetBarManager() == FBarManager && !bar->IsDestroying())
    return bar;
  // A window of an item control (an edit's) lies on its bar.
  TqxBars* bars = FBarManager->GetBars();
  for (int i = 0; bars != nullptr && i < bars->GetCount(); ++i) {
    TCustomqxBarControl* bar = bars->BarAt(i)->GetControl();
    if (bar != nullptr && bar->HandleAllocated() && !bar->IsDestroying() &&
        (bar->GetHandle() == AWnd || IsChild(bar->GetHandle(), AWnd)))
      return bar;
  }
  return nullptr;
}

// While designing, each bar takes drops. At run time a toolbar asks its bar, a sub-menu asks the
// sub-item that owns its links, a popup menu accepts, and other kinds of bar control refuse.
bool TqxBarDragInfo::AcceptsDrop(TCustomqxBarControl* ABarControl) const {
  if (FBarManager->GetDesigning()) return true;
  if (auto* toolbar = dynamic_cast<TqxBarControl*>(ABarControl))
    return toolbar->GetBar() != nullptr && toolbar->GetBar()->GetAllowCustomizing();
  if (dynamic_cast<TqxBarSubMenuControl*>(ABarControl) != nullptr) {
    TqxBarItemLinks* links = ABarControl->GetItemLinks();
    TComponent* owner = links != nullptr ? links->GetOwnerComponent() : nullptr;
    if (auto* subItem = dynamic_cast<TqxBarSubItem*>(owner)) return subItem->GetAllowCustomizing();
    return dynamic_cast<TqxBarCustomPopupMenu*>(owner) != nullptr;
  }
  return false;
}

// True means the pointer is over the categories list and MouseMove has nothing more to do. It
// applies to items dragged without a link while designing; a false result may still have moved the
// list's selection back to the item's own category.
bool TqxBarDragInfo::MoveOverCategories(HWND AWnd, const TPoint& AScreenPoint) {
  TqxBarItem* item = GetDraggingItem();
  if (!FBarManager->GetDesigning() || FDraggingLink || item == nullptr) return false;
  TCustomListBox* list = open_categories_list(FBarManager);
  if (list == nullptr) return false;
  TqxBarCustomCustomizationForm* dialog = qxBarActiveCustomizationForm();
  // Away from the list the item's own category shows again, with its commands.
  const int own = category_row_of(dialog, list, item);
  if (AWnd != list->GetHandle()) {
    select_row(list, own);
    return false;
  }
  const int row = list->ItemAtPos(list->ScreenToClient(AScreenPoint), true);
  // The selected row is also the drop's target: DropCategory reads it from the list and not from
  // the pointer. Below the last row the item's own category is selected and the state is dsNoDrop.
  select_row(list, row >= 0 ? row : own);
  SetDraggingState(row >= 0 ? dsCategory : dsNoDrop);
  return true;
}

void TqxBarDragInfo::MouseMove() {
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint point(cursor);
  const HWND under = drop_window_at(cursor);
  if (MoveOverCategories(under, point)) return;
  // The setters below would each redraw the mark. Held back, a move that changes link, half and
  // direction together redraws it once, with values that belong together.
  BeginUpdate();
  try {
    // Passing over the sub-menu editor opens the menu it edits, to drop into.
    if (TqxBarSubMenuEditor* editor = qxBarActiveSubMenuEditor();
        editor != nullptr && editor->HandleAllocated() && under == editor->GetHandle())
      SendMessageW(under, CM_ACTIVATE, 0, 0);
    TCustomqxBarControl* bar = FindDropBarControl(under, point);
    if (bar != nullptr && !AcceptsDrop(bar)) bar = nullptr;
    // The order matters: the bar before the link, since SetDragOverItemLink selects on the
    // drag-over bar, and both before the state, since CanDrop and IsDropPositionUnchanged read
    // them.
    SetDragOverBarControl(bar);
    if (bar == nullptr) {
      SetDragOverItemLink(nullptr);
    } else {
      TqxBarItemLink* link = nullptr;
      bool beginGroup = false, firstPart = false, vertical = false;
      bar->GetDropTarget(bar->ScreenToClient(point), link, beginGroup, firstPart, vertical);
      SetDragOverItemLink(link);
      SetDragOverBeginGroup(beginGroup);
      SetDragOverFirstPart(firstPart);
      SetDragOverVerticalDirection(vertical);
    }
    bool accept = true;
    if (bar != nullptr) bar->CustomizingDragOver(GetDraggingItem(), accept);
    // The first match wins: a refused drop, then copying, then a link held over itself or a place
    // that equals its own, where a release can only set or clear its separator, and last a real
    // move. Holding Ctrl over the dragged link itself thus copies it.
    if (!accept || !CanDrop())
      SetDraggingState(dsNoDrop);
    else if (IsCopying())
      SetDraggingState(dsCopy);
    else if (GetDragOverItemControl() != nullptr && GetDraggingItemLink() != nullptr &&
             (GetDragOverItemLink() == GetDraggingItemLink() || IsDropPositionUnchanged()))
      SetDraggingState(dsBeginGroup);
    else
      SetDraggingState(dsDrag);
  } catch (...) {
    // A lock left behind would silence the feedback for the rest of the drag.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TqxBarDragInfo::EndUpdate() {
  // EndDrag sets the count to zero outright, so an EndUpdate that comes after it must not take it
  // below.
  if (FLockCount > 0) --FLockCount;
  if (FLockCount == 0 && FModified) UpdateDragFeedback();
}

void TqxBarDragInfo::DragDrop() {
  switch (FDraggingState) {
  case dsNoDrop:
    // Releasing a link where nothing accepts it takes it off its bar; for an item dragged without
    // a link nothing happens. False means the manager went, and this object with it, so the method
    // returns at once.
    if (!RemoveDraggedLink()) return;
    break;
  case dsBeginGroup:
    DropBeginGroup();
    break;
  case dsCopy:
  case dsDrag:
    // Erases the mark and restores the cursor before the bars change beneath them. dsNoDrag keeps
    // the drag-over link, which DropItemLink still needs; dsNoDrop would clear it.
    SetDraggingState(dsNoDrag);
    DropItemLink();
    break;
  case dsCategory:
    DropCategory();
    break;
  case dsNoDrag:
    break;
  }
}

void TqxBarDragInfo::EndDrag() {
  // Capture that has passed to another window is left there.
  if (FCaptureWnd != nullptr && GetCapture() == FCaptureWnd) ReleaseCapture();
  // Set directly, with the lock count cleared, so that the feedback below runs even when the state
  // was dsNoDrag already or an exception left a lock.
  FDraggingState = dsNoDrag;
  FLockCount = 0;
  UpdateDragFeedback();
  if (FDraggingItemLinkParentHandle != nullptr) {
    DestroyWindow(FDraggingItemLinkParentHandle);
    FDraggingItemLinkParentHandle = nullptr;
  }
  // Has to come before the slots are cleared, as the link is found through them.
  if (TqxBarItemLink* link = GetDraggingItemLink()) link->RefreshControl();
  replace_object_link(FDraggingItem, nullptr);
  replace_object_link(FDraggingItemLink, nullptr);
  replace_object_link(FDragOverItemLink, nullptr);
  FDraggingLink = false;
  SetDragOverBarControl(nullptr);
  replace_object_link(FDragLineBarControlLink, nullptr);
  FCaptureWnd = nullptr;
}

// --- feedback ------------------------------------------------------------------------------------------

void TqxBarDragInfo::UpdateDragFeedback() {
  if (FLockCount > 0) {
    FModified = true;
    return;
  }
  // Cleared first, so a request held back earlier counts as served by this pass.
  FModified = false;
  TCursor cursor = crqxBarDrag;
  switch (FDraggingState) {
  case dsNoDrag:
    HideDragLine();
    cursor = FDefaultCursor;
    break;
  case dsNoDrop:
    HideDragLine();
    // Forgetting the link makes a return to the same one count as a change, so it is selected and
    // marked again.
    replace_object_link(FDragOverItemLink, nullptr);
    cursor = crqxBarDragNoDrop;
    break;
  case dsBeginGroup:
    HideDragLine();
    break;
  case dsCategory:
    break;
  case dsCopy:
    // The state may stay the same while the target moves, so the old mark is erased and drawn
    // anew.
    HideDragLine();
    ShowDragLine();
    cursor = crqxBarDragCopy;
    break;
  case dsDrag:
    HideDragLine();
    // MouseMove does not choose dsDrag over an unchanged place, but releasing Ctrl in the drag
    // loop sets it without that test.
    if (!IsDropPositionUnchanged()) ShowDragLine();
    break;
  }
  Screen->SetCursor(cursor);
}

void TqxBarDragInfo::ShowDragLine() {
  TCustomqxBarControl* bar = GetDragOverBarControl();
  if (bar == nullptr || !bar->HandleAllocated()) return;
  if (FDragLineVisible) HideDragLine();
  replace_object_link(FDragLineBarControlLink, bar);
  FDragLineVerticalDirection = FDragOverVerticalDirection;
  if (TqxBarItemLink* target = GetDragOverItemLink()) {
    bool firstPart = FDragOverFirstPart;
    TqxBarItemLinks* links = target->GetOwnerLinks();
    const int index = target->GetVisibleIndex();
    // Takes A, B and a separator before C: over its leading half the mark stands at the end of B,
    // over its trailing half at the start of C. A separator with no link before it gets the mark
    // at the start of its link.
    if (FDragOverBeginGroup) {
      if (firstPart && index > 0) {
        // The leading half of a separator: the end of the link before it.
        target = links->VisibleItemAt(index - 1);
        firstPart = false;
      } else {
        // The trailing half: in front of the link, which the new link takes the group from.
        firstPart = true;
      }
    } else if (!firstPart && index >= 0 && index + 1 < links->GetVisibleItemCount()) {
      TqxBarItemLink* next = links->VisibleItemAt(index + 1);
      TqxBarItemControl* control = target->GetControl();
      // Behind A and in front of B are one place, so the mark is drawn at the start of B for both
      // and does not jump. At the end of a row, or when B begins a group, the two places look
      // different and the mark stays at the end of A.
      if ((control == nullptr || !control->GetLastInRow()) && !next->GetBeginGroup()) {
        target = next;
        firstPart = true;
      }
    }
    FDragLineFirstPart = firstPart;
    FDragLineRect = target->GetItemRect();
  } else {
    // No link to aim at: the mark goes to the start of the whole client area.
    FDragLineFirstPart = true;
    FDragLineRect = bar->GetClientRect();
  }
  DrawDragLine();
  FDragLineVisible = true;
}

void TqxBarDragInfo::HideDragLine() {
  // Draws again with the bar, rectangle, half and direction stored by ShowDragLine, not with the
  // present drag-over values, which may have moved on. Those fields must not change while the mark
  // is visible.
  if (FDragLineVisible) {
    FDragLineVisible = false;
    DrawDragLine();
  }
  replace_object_link(FDragLineBarControlLink, nullptr);
}

void TqxBarDragInfo::DrawDragLine() {
  TCustomqxBarControl* bar = GetDragLineBarControl();
  // A bar without a usable window has lost the mark with it, so there is nothing to erase.
  if (bar == nullptr || !bar->HandleAllocated() || bar->IsDestroying()) return;
  HDC dc = GetDC(bar->GetHandle());
  qxBarDrawDragLine(dc, FDragLineRect, FDragLineFirstPart, FDragLineVerticalDirection);
  ReleaseDC(bar->GetHandle(), dc);
}

// --- drops ---------------------------------------------------------------------------------------------

void TqxBarDragInfo::DropBeginGroup() {
  TqxBarItemLink* link = GetDraggingItemLink();
  if (link == nullptr) return;
  TCustomqxBarControl* bar = link->GetBarControl();
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint point = link->ScreenToItem(TPoint(cursor));
  const bool vertical = bar != nullptr && bar->GetIsRealVertical();
  // Movement along the bar since the press. Pressed at 10 and released at 15 gives 5 and begins a
  // group; released at 4 gives -6 and ends it; released at 8 gives -2, within the threshold, and
  // changes nothing.
  const int delta = vertical ? point.Y - FDragDownPoint.Y : point.X - FDragDownPoint.X;
  if (std::abs(delta) <= kBeginGroupDragThreshold) return;
  // The link already is as the movement asks, so it is just selected by key.
  if ((delta > 0) == link->GetBeginGroup()) {
    if (bar != nullptr && link->GetControl() != nullptr) bar->SetKeySelectedControl(link->GetControl());
    return;
  }
  if (bar != nullptr) SelectDroppedLink(bar, link);
  link->SetBeginGroup(delta > 0);
}

void TqxBarDragInfo::DropItemLink() {
  TCustomqxBarControl* bar = GetDragOverBarControl();
  TqxBarItemLinks* links = bar != nullptr ? bar->GetItemLinks() : nullptr;
  if (links == nullptr) return;
  // Read once, so that letting go of Ctrl halfway cannot turn a copy into a move. The key at the
  // moment of the drop decides, not dsCopy or dsDrag.
  const bool copying = IsCopying();
  TqxBarItemLink* dragged = GetDraggingItemLink();
  // A target outside this bar's links has no index here to place the new link by; the drop then
  // goes on without one.
  TqxBarItemLink* target = links->IndexOf(GetDragOverItemLink()) >= 0 ? GetDragOverItemLink() : nullptr;
  TqxBarItemLink* link = nullptr;
  TkxObjectLink* alive = kxNewObjectLink(bar);
  // The new link is announced once the drop is done: the program's handler may free the bar, the
  // manager or the form.
  links->HoldAnnouncements();
  const detail::object_watch announcing(links);
  // The designer hears of the drop once, and those who follow the item list not at all.
  FBarManager->LockDesignerModified(true);
  FBarManager->BeginUpdate();
  FBarManager->BeginItemListUpdate();
  // Undoes the three holds on the manager in the reverse order. It uses the manager, so it must
  // not run once that has been freed.
  auto end = [&] {
    kxFreeObjectLink(alive);
    FBarManager->CancelItemListUpdate();
    FBarManager->EndUpdate();
    FBarManager->LockDesignerModified(false);
  };
  try {
    links->BeginUpdate();
    try {
      link = links->Add();
      if (dragged != nullptr) {
        // The link that goes does not count against the copy.
        dragged->FIsMarkedForDeletion = !copying;
        // The mark must not outlast the assignment, since the dragged link stays in place if the
        // drop fails.
        try {
          link->Assign(dragged);
        } catch (...) {
          dragged->FIsMarkedForDeletion = false;
          throw;
        }
        dragged->FIsMarkedForDeletion = false;
        link->FBeginGroup = false;
      } else {
        link->SetItem(GetDraggingItem());
      }
      if (target != nullptr) {
        const bool beginGroup = FDragOverBeginGroup, firstPart = FDragOverFirstPart;
        // Behind a target at index 2 the new link goes to 3; in front of it, or at its separator,
        // to 2. The dragged link still counts at this point: moving A behind C in A, B, C, D gives
        // A, B, C, A, D, and removing the first A later leaves B, C, A, D.
        link->SetIndex(target->GetIndex() + (!beginGroup && !firstPart ? 1 : 0));
        // In front of the first link of a group the new link becomes the first and takes the
        // separator. In the leading half of the separator it joins the group before, and the
        // target keeps its separator.
        if ((beginGroup && !firstPart) || (!beginGroup && firstPart && target->GetBeginGroup())) {
          link->SetBeginGroup(true);
          target->SetBeginGroup(false);
        }
      }
    } catch (...) {
      links->EndUpdate();
      throw;
    }
    links->EndUpdate();
    link->BringToTopInRecentList(true);
    // The updates just ended may have freed the bar, so it is tested before it gets the new
    // control.
    if (alive->Ref != nullptr) {
      link->CreateControl();
      SelectDroppedLink(bar, link);
    }
    // OnItemLinkDelete of the link that moved may free the bar dropped on (the new link with it),
    // or the manager with its form.
    const detail::object_watch made(link);
    // A move is an insertion followed by this removal. On false the manager is gone, so the
    // closing lambda is skipped and just the local link and the held announcements are dealt with.
    if (!copying && !RemoveDraggedLink()) {
      kxFreeObjectLink(alive);
      if (announcing.alive()) links->ReleaseAnnouncements(false);
      return;
    }
    if (!made.alive()) link = nullptr;
    TCustomqxBarControl* active = qxBarGetActiveBarControl();
    if (active != nullptr && alive->Ref != nullptr && active != bar &&
        dynamic_cast<TqxBarControl*>(bar) != nullptr) {
      active->HideAll(bcrCancel);
      // Closing the other bar can run handlers too, so both the bar and the new link are tested
      // again.
      if (alive->Ref != nullptr && made.alive() && link->GetControl() != nullptr) bar->BarGetFocus(link->GetControl());
    }
    // Through the controller, so the new link is also the last selected object that Del acts on.
    if (TqxBarDesignController* controller = qxBarDesignControllerInstance(); controller != nullptr && made.alive())
      controller->SelectItem(link, soAdd);
    NotifyDesigner();
  } catch (...) {
    end();
    if (announcing.alive()) links->ReleaseAnnouncements(false);
    throw;
  }
  end();
  // Comes last, after the manager's holds are released, because the program's handler may free
  // this object.
  if (announcing.alive()) links->ReleaseAnnouncements();
}

void TqxBarDragInfo::SelectDroppedLink(TCustomqxBarControl* ABar, TqxBarItemLink* ALink) {
  // Both halves of the customizing selection: the bar's update after the drop selects the link
  // again only from the manager's.
  ABar->SetSelectedLink(ALink);
  if (ALink->GetControl() != nullptr) FBarManager->SetSelectedItem(ALink->GetControl());
}

void TqxBarDragInfo::DropCategory() {
  TqxBarItem* item = GetDraggingItem();
  TCustomListBox* list = open_categories_list(FBarManager);
  if (item == nullptr || list == nullptr) return;
  const int category = qxBarActiveCustomizationForm()->CategoryOfRow(list->GetItemIndex());
  // No row selected, or the item's own category: nothing to change and nothing to tell the
  // designer.
  if (category < 0 || category == item->GetCategory()) return;
  item->SetCategory(category);
  NotifyDesigner();
}

bool TqxBarDragInfo::RemoveDraggedLink() {
  TqxBarItemLink* link = GetDraggingItemLink();
  if (link == nullptr) return true;
  // Must precede the freeing, while the link still has its place and a next link to hand its
  // separator to.
  link->PassBeginGroupToNext();
  // OnItemLinkDelete may free the manager, and this with it.
  const detail::component_watch manager(FBarManager);
  link->Free();
  if (!manager.alive()) return false;
  NotifyDesigner();
  return true;
}

// Through the manager, which holds the notice back while a drop is under way.
void TqxBarDragInfo::NotifyDesigner() { FBarManager->NotifyDesignerModified(); }

// --- the manager's side ----------------------------------------------------------------------------------

bool TqxBarManager::GetIsDragging() const { return FDragInfo != nullptr && FDragInfo->IsDragging(); }

// Returns when the drag is over: the loop in HandleDragging runs inside this call.
void TqxBarManager::PerformItemDrag(TqxBarItem* AItem, TqxBarItemLink* AItemLink) {
  if (AItem == nullptr || FDragInfo == nullptr) return;
  // The drop's handlers, or the program's timers while the drag waits, may free this manager (its
  // capture window goes with it); the cursor the drag took over is given back all the same.
  const detail::component_watch self(this);
  // Kept in a local, because the copy in the drag info is lost if the manager is freed.
  const TCursor cursor = Screen->GetCursor();
  const auto end = [&] {
    if (self.alive())
      FDragInfo->EndDrag();
    else
      Screen->SetCursor(cursor);
  };
  FDragInfo->BeginDrag(AItem, AItemLink);
  try {
    if (self.alive()) FDragInfo->HandleDragging();
  } catch (...) {
    end();
    throw;
  }
  end();
}

