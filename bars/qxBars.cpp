#include "bars/qxBars.h"

#include "bars/qxBarDesignController.h"
#include "bars/qxBarDockControl.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarRoutines.h"
#include "bars/qxBarToolbarControl.h"
#include "foundation/kxClassesBases.h"
#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBars) {}

namespace {

// The docking delay runs in one place of the process at a time.
UINT_PTR bars_docking_timer = 0;
TqxBarManager* bars_docking_manager = nullptr;

void bars_kill_docking_timer() {
  if (bars_docking_timer != 0) KillTimer(nullptr, bars_docking_timer);
  bars_docking_timer = 0;
  bars_docking_manager = nullptr;
}

void bars_docking_timer_proc(HWND, UINT, UINT_PTR, DWORD) { qxBarsDockingTimerFired(); }

// The keys come to the move loop, not to the bars' keyboard hook, while a bar moves.
void bars_set_keys_taken(bool ATaken) {
  if (TqxBarDesignController* controller = qxBarDesignControllerInstance())
    controller->SetDesignStates(ATaken ? controller->GetDesignStates() + dsKeyAlreadyProcessed
                                       : controller->GetDesignStates() - dsKeyAlreadyProcessed);
}

// Visible and enabled up to its top-level window.
bool bars_dock_can_focus(TqxDockControl* ADock) {
  if (!ADock->HandleAllocated() || !IsWindowVisible(ADock->GetHandle())) return false;
  for (HWND wnd = ADock->GetHandle(); wnd != nullptr; wnd = GetParent(wnd)) {
    if (!IsWindowEnabled(wnd)) return false;
    if ((GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return true;
}

// The end of a move whose manager went meanwhile: only what the move took is given back.
void bars_end_move_without_bars(TkxObjectLink* AAlive, HWND ACapture) {
  bars_kill_docking_timer();
  if (ACapture != nullptr && GetCapture() == ACapture) ReleaseCapture();
  bars_set_keys_taken(false);
  kxFreeObjectLink(AAlive);
}

} // namespace

void qxBarsDockingTimerFired() {
  TqxBarManager* manager = bars_docking_manager;
  if (bars_docking_timer != 0) KillTimer(nullptr, bars_docking_timer);
  bars_docking_timer = 0;
  if (manager != nullptr) manager->GetBars()->DockingTimerFired();
  bars_docking_manager = nullptr;
}

TqxBars::TqxBars(TqxBarManager* ABarManager)
    : TkxComponentCollection(ABarManager, TqxBar::StaticClass()), FBarManager(ABarManager) {
  // The docks along the form's edges live on the form without an owner: the manager frees them.
  auto* parent = dynamic_cast<TWinControl*>(ABarManager->GetOwner());
  for (TqxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
    NewObject<TqxDockControl>(nullptr, style, ABarManager)->SetParent(parent);
}

TqxBars::~TqxBars() {
  if (bars_docking_manager == FBarManager) bars_kill_docking_timer();
}

void TqxBars::FreeDockControls() {
  for (TqxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
    if (TqxDockControl* dock = GetDockControl(style)) dock->Free();
}

TqxDockControl* TqxBars::GetDockControl(TqxBarDockingStyle AStyle) const {
  return FBarManager->GetBuiltInDockControl(AStyle);
}

void TqxBars::SetItemName(TkxComponentCollectionItem* AItem) {
  AItem->SetName(FBarManager->GetUniqueToolbarName(FBarManager->GetName() + u"Bar"));
}

void TqxBars::Update(TkxComponentCollectionItem* AItem, TkxComponentCollectionNotification AAction) {
  TkxComponentCollection::Update(AItem, AAction);
  if (AAction == ccnChanged) FBarManager->NotifyDesignerModified();
}

void TqxBars::RepaintBars() {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* control = dynamic_cast<TqxBarControl*>(BarAt(i)->GetControl())) control->RepaintBar();
}

// --- docking and undocking ------------------------------------------------------------------------

void TqxBars::DockBarControl(TqxBarDockingStyle ADockingStyle, TqxDockControl* ADockControl, const TPoint& APoint,
                             TqxBarControl* ABarControl) {
  TqxDockControl* dock = ADockControl != nullptr ? ADockControl : GetDockControl(ADockingStyle);
  if (dock != nullptr) dock->InsertBarControl(ABarControl, APoint, true);
}

void TqxBars::UndockBarControl(TqxBarDockingStyle ADockingStyle, TqxDockControl* ADockControl,
                               TqxBarControl* ABarControl) {
  TqxDockControl* dock = ADockControl != nullptr ? ADockControl : GetDockControl(ADockingStyle);
  if (dock != nullptr) dock->RemoveBarControl(ABarControl, nullptr, true);
}

bool TqxBars::PointInDockingZone(TqxDockControl* ADockControl, const TPoint& APoint) {
  if (!ADockControl->GetDockingZone().Contains(APoint)) return false;
  TWinControl* parent = ADockControl->GetParent();
  if (parent == nullptr || parent->GetParent() == nullptr || !parent->GetParent()->HandleAllocated()) return true;
  // A dock covered by another window does not catch the bar.
  const HWND grandparent = parent->GetParent()->GetHandle();
  POINT p = APoint;
  ::ScreenToClient(grandparent, &p);
  return ChildWindowFromPointEx(grandparent, p, CWP_SKIPINVISIBLE) == parent->GetHandle();
}

bool TqxBars::TryDockingStyle(TqxBar* ABar, TqxBarDockingStyle AStyle, const TPoint& APoint, TqxDockControl*& ADock) {
  for (int i = 0; i < FBarManager->GetDockControlCount(); ++i) {
    TqxDockControl* dock = FBarManager->GetDockControl(i);
    if (dock->GetDockingStyle() != AStyle) continue;
    if (!bars_dock_can_focus(dock) && !dock->IsDesignTime()) continue;
    if (!dock->CanDocking(ABar)) continue;
    const detail::component_watch bar(ABar), manager(FBarManager);
    const bool accepted = FBarManager->NotifyDocking(ABar, AStyle, dock);
    // OnDocking may free the bar, or the manager with its form: nothing more is tried, and the
    // caller finds them gone.
    if (!bar.alive() || !manager.alive()) {
      ADock = nullptr;
      return true;
    }
    if (!accepted) continue;
    if (!PointInDockingZone(dock, APoint)) continue;
    ADock = dock;
    return true;
  }
  return false;
}

void TqxBars::FindDockingPlace(TqxBar* ABar, const TPoint& APoint, TqxBarDockingStyle& AStyle,
                               TqxDockControl*& ADock) {
  AStyle = dsNone;
  ADock = nullptr;
  if (FMoving && GetAsyncKeyState(VK_CONTROL) < 0) return;
  for (TPoint point : {APoint, APoint - FMovingOffset}) {
    for (TqxBarDockingStyle style : {dsLeft, dsRight, dsTop, dsBottom})
      if (TryDockingStyle(ABar, style, point, ADock)) {
        AStyle = style;
        return;
      }
    if (!FMoving) return;
  }
}

// --- moving -------------------------------------------------------------------------------------

void TqxBars::StartDockingTimer() {
  bars_kill_docking_timer();
  bars_docking_manager = FBarManager;
  bars_docking_timer =
      SetTimer(nullptr, 0, static_cast<UINT>(FBarManager->GetWaitForDockingTime()), bars_docking_timer_proc);
}

void TqxBars::DockingTimerFired() {
  if (!FMoving || FMovingBarControl == nullptr) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // OnDocking may free the manager, and these bars with it.
  const detail::component_watch manager(FBarManager);
  FDocking = true;
  try {
    MoveBarControl(FMovingBarControl, TPoint(cursor) + FMovingOffset);
  } catch (...) {
    if (manager.alive()) FDocking = false;
    throw;
  }
  if (manager.alive()) FDocking = false;
}

void TqxBars::MoveBarControl(TqxBarControl* ABarControl, const TPoint& APoint) {
  TqxBar* bar = ABarControl->GetBar();
  if (bar == nullptr || !ABarControl->HandleAllocated()) return;
  TqxBarDockingStyle style = dsNone;
  TqxDockControl* dock = nullptr;
  // OnDocking may free the bar, its window, or the manager with its form.
  const detail::component_watch control(ABarControl), watchedBar(bar), manager(FBarManager);
  const auto gone = [&] { return !control.alive() || !watchedBar.alive() || !manager.alive(); };
  FindDockingPlace(bar, APoint, style, dock);
  if (gone() || !FBarManager->NotifyDocking(bar, style, dock) || gone()) return;
  const bool floating = ABarControl->GetDockingStyle() == dsNone;
  if (!FDocking && floating && style != dsNone) {
    // A floating bar docks only once the mouse rests.
    StartDockingTimer();
    style = dsNone;
    dock = nullptr;
  }
  TPoint point = APoint;
  if (style == dsNone) point = point - FMovingOffset;
  HWND wnd = ABarControl->GetHandle();
  TPoint grab;
  if (style == ABarControl->GetDockingStyle() && dock == (floating ? nullptr : ABarControl->GetDockControl())) {
    if (dock != nullptr) {
      dock->MoveBarControl(ABarControl, point);
      if (gone()) return;
    } else {
      ABarControl->GetGrabOffset(dsNone, grab);
      SetWindowPos(wnd, nullptr, point.X - grab.X, point.Y - grab.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  } else {
    // The docks lay out and draw their bars on the way: their items' drawing handlers may free
    // this bar, the manager or the form.
    ABarControl->Hide();
    if (gone()) return;
    if (!floating) {
      UndockBarControl(ABarControl->GetDockingStyle(), ABarControl->GetDockControl(), ABarControl);
      if (gone()) return;
      if (TqxBarItemLinks* links = ABarControl->GetItemLinks()) links->SetRecentItemCount(-1);
    }
    ABarControl->InternalLock();
    try {
      ABarControl->ChangeDocking(style, dock);
    } catch (...) {
      if (!gone()) ABarControl->InternalUnlock();
      throw;
    }
    if (gone()) return;
    ABarControl->InternalUnlock();
    // A dragged bar shows through another of its windows now.
    wnd = ABarControl->GetHandle();
    if (style != dsNone) {
      DockBarControl(style, dock, point, ABarControl);
      if (gone()) return;
    } else {
      TSize size;
      ABarControl->CalcSizeForDockingStyle(dsNone, size);
      ABarControl->GetGrabOffset(dsNone, grab);
      SetWindowPos(wnd, nullptr, point.X - grab.X, point.Y - grab.Y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
      if (gone()) return;
    }
  }
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

void TqxBars::TrackBarControlMove(TqxBarControl* ABarControl) {
  if (ABarControl == nullptr || !ABarControl->CanMove() || FMoving) return;
  TqxBar* bar = ABarControl->GetBar();
  TqxDockControl* dock = ABarControl->GetDockingStyle() != dsNone ? ABarControl->GetDockControl() : nullptr;
  if (dock != nullptr)
    if (TqxDockCol* col = dock->FindCol(ABarControl)) col->SetPos(TPoint(bar->GetDockedLeft(), bar->GetDockedTop()));
  FMoving = true;
  FMovingBarControl = ABarControl;
  TkxObjectLink* alive = kxNewObjectLink(ABarControl);
  // A handler raised on the way may free the manager, and these bars with it.
  const detail::component_watch manager(FBarManager);
  // The bar draws itself in its moving window: its items' drawing handlers may free it.
  ABarControl->SetMoving(true);
  if (alive->Ref == nullptr || !manager.alive()) {
    if (manager.alive()) {
      FMoving = false;
      FMovingBarControl = nullptr;
    }
    kxFreeObjectLink(alive);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint start = cursor;
  FMovingBarOriginalDockingStyle = ABarControl->GetDockingStyle();
  FMovingOffset = TPoint();
  FMovingStaticOffset = TPoint();
  HWND capture = nullptr;
  try {
    if (dock != nullptr) {
      const TPoint column = dock->ClientToScreen(TPoint(bar->GetDockedLeft(), bar->GetDockedTop()));
      int row = 0;
      dock->FindCol(ABarControl, &row);
      dock->RemoveBarControl(ABarControl, nullptr, false);
      // The point the mouse stands for lies in the middle of the band that keeps the bar in its row.
      TPoint centred = start;
      dock->CenterPointInRow(row, bar->GetOneOnRow(), centred);
      if (dock->IsVerticalDock())
        FMovingOffset.X = centred.X - start.X;
      else
        FMovingOffset.Y = centred.Y - start.Y;
      ABarControl->InternalLock();
      dock->InsertBarControl(ABarControl, column, false);
      ABarControl->InternalUnlock();
      RECT window{};
      GetWindowRect(ABarControl->GetHandle(), &window);
      FMovingStaticOffset = TPoint(start.X - window.left, start.Y - window.top);
    }
    MSG msg{};
    for (int i = 0; i < 64 && qxBarPeekMessage(msg, nullptr, WM_PAINT, WM_PAINT); ++i) DispatchMessageW(&msg);
    bars_set_keys_taken(true);
    capture = FBarManager->PopupOwnerWindow();
    SetCapture(capture);
    TPoint last(-1, -1);
    auto step = [&](const TPoint& AScreen) {
      if (AScreen == last) return;
      MoveBarControl(ABarControl, AScreen + FMovingOffset);
      last = AScreen;
    };
    while (capture != nullptr && GetCapture() == capture && alive->Ref != nullptr && manager.alive()) {
      const int got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        // The loop that meets the quit request hands it on with its exit code.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (got < 0) break;
      if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
        if (msg.wParam == VK_CONTROL) {
          last = TPoint(-1, -1);
          GetCursorPos(&cursor);
          step(cursor);
        } else if (msg.wParam == VK_ESCAPE) {
          break;
        }
        continue;
      }
      if (msg.message == WM_MOUSEMOVE) {
        POINT screen{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        ::ClientToScreen(msg.hwnd, &screen);
        step(screen);
        continue;
      }
      if (msg.message == WM_LBUTTONUP) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } catch (...) {
    if (manager.alive())
      EndTrackBarControlMove(ABarControl, alive, capture);
    else
      bars_end_move_without_bars(alive, capture);
    throw;
  }
  if (manager.alive())
    EndTrackBarControlMove(ABarControl, alive, capture);
  else
    bars_end_move_without_bars(alive, capture);
}

// The end of a move, also of one that failed: the bar stays where the last step put it, and its
// dock keeps the columns' places as they are now.
void TqxBars::EndTrackBarControlMove(TqxBarControl* ABarControl, TkxObjectLink* AAlive, HWND ACapture) {
  bars_kill_docking_timer();
  if (ACapture != nullptr && GetCapture() == ACapture) ReleaseCapture();
  if (AAlive->Ref != nullptr) {
    // The bar's docking style change, raised as the move ends, may free the manager and these bars.
    const detail::component_watch manager(FBarManager);
    ABarControl->SetMoving(false);
    if (!manager.alive()) {
      bars_end_move_without_bars(AAlive, nullptr);
      return;
    }
    if (AAlive->Ref != nullptr && ABarControl->GetDockingStyle() != dsNone && ABarControl->GetDockControl() != nullptr)
      ABarControl->GetDockControl()->AssignColumnPositions();
  }
  FMoving = false;
  FMovingBarControl = nullptr;
  bars_set_keys_taken(false);
  kxFreeObjectLink(AAlive);
}
