/*
 * Carries one tab drag from press to drop. Init stores the held tab and the press offset,
 * BeginDragAndDrop prepares the image, and each DragAndDrop step moves it, recomputes the target,
 * refreshes the arrows and runs the scroll timer. EndDragAndDrop removes those helpers before
 * DropTab relocates the tab. The drag works in visible indexes, with -1 for no target, and the
 * drop converts them to tab indexes. Where application handlers may run, a tab_control_watch tells
 * whether the control, and with it this object, still exists; members must not be touched once it
 * does not.
 */
#include "pagecontrol/kxPCDragAndDrop.h"

#include <array>

#include "controls/kxControls.h"
#include "foundation/kxClassesTimer.h"
#include "pagecontrol/kxPCController.h"
#include "pagecontrol/kxPCCustomPainter.h"
#include "pagecontrol/kxPCViewInfo.h"

KX_CLASS_INFO(TkxTabControlDragAndDropObject) {}

namespace {

// The first scroll step waits twice as long as later ones; ScrollingTimerHandler changes to the
// shorter interval when it fires.
constexpr UINT kScrollingFirstDelay = 300;
constexpr UINT kScrollingInterval = 150;

} // namespace

TkxTabControlDragAndDropObject::TkxTabControlDragAndDropObject(IkxTabControl* AIControl)
    : TkxDragAndDropObject(dynamic_cast<TkxControl*>(AIControl->GetControl())), FIControl(AIControl) {}

// Also covers a drag destroyed before EndDragAndDrop ran; after a normal end these pointers are
// already null.
TkxTabControlDragAndDropObject::~TkxTabControlDragAndDropObject() {
  FreeAndNil(FScrollingTimer);
  FreeDestinationArrows();
  FreeAndNil(FDragImage);
}

void TkxTabControlDragAndDropObject::Init(int ATabVisibleIndex, const TPoint& P) {
  FTabVisibleIndex = ATabVisibleIndex;
  const TRect r = GetViewInfo()->Tab(ATabVisibleIndex)->GetFullRect();
  // Stored as corner minus press point, so adding it to the cursor gives the image's corner: Left
  // 40 pressed at 55 gives -15, and a cursor at 255 puts the image at 240.
  FDragPointOffset = TPoint(r.Left - P.X, r.Top - P.Y);
}

TPoint TkxTabControlDragAndDropObject::ClientCursorPosition() {
  return FIControl->GetController()->CursorPosition();
}

bool TkxTabControlDragAndDropObject::IsHorizontal() const {
  const TkxTabPosition position = GetViewInfo()->GetTabPosition();
  return position == tpTop || position == tpBottom;
}

// --- start and image ------------------------------------------------------------------------------

void TkxTabControlDragAndDropObject::BeginDragAndDrop() {
  inherited::BeginDragAndDrop();
  FDragImage = NewObject<TkxDragImage>();
  // The control's handlers may free it, and this object with it.
  detail::tab_control_watch control(FIControl);
  if (FIControl->GetProperties()->DoPaintDragImage(FDragImage))
    FDragPointOffset = TPoint(0, 0);
  else if (control.alive())
    InitDefaultDragImage();
}

void TkxTabControlDragAndDropObject::InitDefaultDragImage() {
  const TRect r = GetViewInfo()->Tab(FTabVisibleIndex)->GetFullRect();
  FDragImage->SetBounds(0, 0, r.Width(), r.Height());
  TkxCanvas* canvas = FDragImage->GetCanvas();
  TCanvas* platformCanvas = canvas->GetCanvas();
  // The painter draws the tab at its place in the control; this origin brings the tab's corner to
  // the image's 0,0.
  canvas->SetWindowOrg(r.TopLeft());
  platformCanvas->Lock();
  detail::tab_control_watch control(FIControl);
  try {
    FIControl->PaintTabDragImage(canvas, FTabVisibleIndex);
  } catch (...) {
    if (control.alive()) {
      platformCanvas->Unlock();
      canvas->SetWindowOrg({0, 0});
    }
    throw;
  }
  // The canvas belongs to the drag image, which goes with this object, so it is unlocked only
  // while the control lives.
  if (!control.alive()) return;
  platformCanvas->Unlock();
  // The window copies its bitmap from the origin.
  canvas->SetWindowOrg({0, 0});
}

// --- steps ------------------------------------------------------------------------------------------

void TkxTabControlDragAndDropObject::DragAndDrop(const TPoint& P, bool& AAccepted) {
  // The image moves in screen coordinates, while P is a control point for the hit tests.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  FDragImage->MoveTo(TPoint(cursor.x + FDragPointOffset.X, cursor.y + FDragPointOffset.Y));
  if (!FDragImage->GetVisible()) FDragImage->SetVisible(true);

  StoreDestinationIndex(CalculateDestinationIndex(P));

  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  int direction = 0;
  if (!viewInfo->GetMultiLine() && viewInfo->GetScrollDirectionAtPoint(P, direction)) {
    FScrollingDirection = direction;
    // An enabled timer is left running, so moves within the zone do not restart the delay; one
    // stopped by its handler is rearmed with the first delay.
    if (!FScrollingTimer)
      FScrollingTimer =
          kxNewTimer(kScrollingFirstDelay, true,
                     TNotifyEvent(this, &TkxTabControlDragAndDropObject::ScrollingTimerHandler));
    else if (!FScrollingTimer->GetEnabled()) {
      FScrollingTimer->SetInterval(kScrollingFirstDelay);
      FScrollingTimer->SetEnabled(true);
    }
  } else {
    FreeAndNil(FScrollingTimer);
  }

  AAccepted = FDestinationTabVisibleIndex != -1 && FDestinationTabVisibleIndex != FTabVisibleIndex;
  inherited::DragAndDrop(P, AAccepted);
}

// The result is the place the tab will have after the move. Dragging tab 1 over tab 3 gives 2 in
// its first half and 3 in its second; over the first half of tab 2 it gives 1, its own place,
// hence -1.
int TkxTabControlDragAndDropObject::CalculateDestinationIndex(const TPoint& P) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  FHitTabVisibleIndex = viewInfo->VisibleIndexOfTabAt(P.X, P.Y);
  int hit = FHitTabVisibleIndex;
  if (hit == -1 || hit == FTabVisibleIndex || viewInfo->Tab(hit)->FTab->IsNewTabButton()) return -1;
  const TRect r = viewInfo->Tab(hit)->GetNormalRect();
  bool inAfterHalf = IsHorizontal() ? P.X >= (r.Left + r.Right) / 2 : P.Y >= (r.Top + r.Bottom) / 2;
  // When the tabs run from right to left or bottom to top, the later half lies at the smaller
  // coordinates.
  if (viewInfo->IsRightToLeftAlignment() || viewInfo->IsBottomToTopAlignment()) inAfterHalf = !inAfterHalf;
  if (hit < FTabVisibleIndex && inAfterHalf) ++hit;
  if (hit > FTabVisibleIndex && !inAfterHalf) --hit;
  return hit == FTabVisibleIndex ? -1 : hit;
}

void TkxTabControlDragAndDropObject::StoreDestinationIndex(int AValue) {
  // An unchanged target keeps its arrows, so they are not rebuilt on every mouse move.
  if (AValue == FDestinationTabVisibleIndex) return;
  if (FDestinationTabVisibleIndex != -1) FreeDestinationArrows();
  FDestinationTabVisibleIndex = AValue;
  if (AValue == -1) return;
  std::array<TRect, 2> rects;
  FIControl->GetPainter()->GetDragDestinationArrowRects(FTabVisibleIndex, FHitTabVisibleIndex, rects, AValue);
  const bool horizontal = IsHorizontal();
  const TPoint origin = FIControl->GetControl()->ClientToScreen(TPoint(0, 0));
  FDestinationArrowFirst = NewObject<TkxDragAndDropArrow>(true);
  FDestinationArrowFirst->Init(origin, TRect(), rects[0], horizontal ? apTop : apLeft);
  FDestinationArrowSecond = NewObject<TkxDragAndDropArrow>(true);
  FDestinationArrowSecond->Init(origin, TRect(), rects[1], horizontal ? apBottom : apRight);
  FDestinationArrowFirst->SetVisible(true);
  FDestinationArrowSecond->SetVisible(true);
}

void TkxTabControlDragAndDropObject::FreeDestinationArrows() {
  FreeAndNil(FDestinationArrowFirst);
  FreeAndNil(FDestinationArrowSecond);
}

// Once the strip has reached its end the timer stops, so a resting mouse costs nothing; the next
// move into a zone starts it again.
void TkxTabControlDragAndDropObject::ScrollingTimerHandler(TObject*) {
  FScrollingTimer->SetInterval(kScrollingInterval);
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  const int firstVisible = viewInfo->FFirstTabVisibleIndex;
  viewInfo->FFirstTabVisibleIndex += FScrollingDirection;
  detail::tab_control_watch control(FIControl);
  FIControl->RequestLayout();
  // The layout may put the index back: at 0 with direction -1, a return from -1 to 0 means nothing
  // scrolled, and the timer stops. The watch is asked first because the timer is a member.
  if (control.alive() && GetViewInfo()->FFirstTabVisibleIndex == firstVisible)
    FScrollingTimer->SetEnabled(false);
}

// --- the end -----------------------------------------------------------------------------------------

void TkxTabControlDragAndDropObject::EndDragAndDrop(bool AAccepted) {
  FreeAndNil(FDragImage);
  FreeDestinationArrows();
  FreeAndNil(FScrollingTimer);
  if (!DropTab(AAccepted)) return;
  inherited::EndDragAndDrop(AAccepted);
}

// A drop that shows another page runs the pages' OnHide and OnShow, whose handler may free the
// control, and this object with it: false then.
bool TkxTabControlDragAndDropObject::DropTab(bool AAccepted) {
  TkxCustomTabControlViewInfo* viewInfo = GetViewInfo();
  if (!AAccepted || FDestinationTabVisibleIndex == -1 || !viewInfo->IsValidTabIndex(FTabVisibleIndex) ||
      !viewInfo->IsValidTabIndex(FDestinationTabVisibleIndex))
    return true;
  // Both indexes are read before RelocateTab, while the visible indexes still refer to the old
  // order.
  const int index = viewInfo->Tab(FTabVisibleIndex)->GetIndex();
  const int newIndex = viewInfo->Tab(FDestinationTabVisibleIndex)->GetIndex();
  TkxCustomTabControlProperties* properties = FIControl->GetProperties();
  detail::tab_control_watch control(FIControl);
  properties->BeginUpdate();
  try {
    properties->RelocateTab(index, newIndex);
    properties->SetTabIndex(newIndex);
  } catch (...) {
    if (control.alive()) properties->EndUpdate();
    throw;
  }
  if (!control.alive()) return false;
  properties->EndUpdate();
  // EndUpdate can itself run handlers that free the control, so the watch is asked again.
  return control.alive();
}
