// The container's own scroll bars laid over the inner control's native ones, and the size grip
// the inner control draws between them.

#include <algorithm>

#include "controls/kxControlsScrollBars.h"
#include "editors/kxContainer.h"
#include "editors/kxEditPaintUtils.h"
#include "platform/gdi/winuser_draw.h"

// Keeps the container's own scroll bars and the size grip in step with the native bars of the
// inner control. An update places each bar over its native counterpart through
// AdjustScrollBarPosition, copies the range and position into it, then works out the grip
// rectangle and has the inner control repaint its frame if the grip appeared or moved. The result
// stays in FSizeGripData, from which kxGetSizeGripRect answers. UpdateScrollBarsParameters only
// posts a message, so its update comes later through the queue.
void TkxContainer::RequestScrollBarsUpdate() {
  inherited::RequestScrollBarsUpdate();
  SetScrollBarsParameters(false);
}

void TkxContainer::UpdateScrollBarsParameters() {
  if (HandleAllocated() && HasInnerControl()) PostMessageW(GetHandle(), kxContainerUpdateScrollBarsMessage, 0, 0);
}

void TkxContainer::SetScrollBarsParameters(bool AIsScrolling) {
  // FScrollBarsCalculating stops re-entry: moving or showing a bar and sending WM_NCPAINT can lead
  // back here before the first pass is done.
  if (!HasInnerControl() || !HasScrollBars() || IsDestroying() || !kxCanUseOwnScrollBars() || FScrollBarsCalculating)
    return;
  TkxScrollBar* horizontal = GetHScrollBar();
  TkxScrollBar* vertical = GetVScrollBar();
  if (!horizontal || !vertical) return;
  FScrollBarsCalculating = true;
  try {
    for (TkxScrollBar* bar : {horizontal, vertical}) {
      // During scrolling the bars keep their places and just their range, page and position are
      // refreshed.
      if (!AIsScrolling) AdjustScrollBarPosition(bar);
      if (!bar->GetVisible() || !HasInnerControlHandle()) continue;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      // The page is capped at the maximum: nMax 3 with nPage 10 is passed on as page 3. When the
      // query fails the bar keeps its earlier parameters.
      if (GetScrollInfo(FInnerControl->GetHandle(), bar->GetKind() == sbHorizontal ? SB_HORZ : SB_VERT, &info))
        bar->SetScrollParams(info.nMin, info.nMax, info.nPos,
                             std::min(static_cast<int>(info.nPage), info.nMax));
    }

    TkxContainerSizeGripData grip;
    grip.Visible = horizontal->GetVisible() && vertical->GetVisible() && HasInnerControlHandle() &&
                   dynamic_cast<IkxContainerInnerControl*>(FInnerControl);
    RECT window{};
    if (grip.Visible) {
      GetWindowRect(FInnerControl->GetHandle(), &window);
      const TPoint origin = ClientToScreen({0, 0});
      grip.Bounds = {vertical->GetLeft(), horizontal->GetTop(), vertical->GetLeft() + vertical->GetWidth(),
                     horizontal->GetTop() + horizontal->GetHeight()};
      // From the container's client coordinates to those of the inner window: with the client
      // origin at screen (100, 100) and the window at (102, 102), a grip at (80, 60, 97, 77) is
      // stored as (78, 58, 95, 75).
      grip.Bounds.Offset(origin.X - window.left, origin.Y - window.top);
    }
    const bool repaint = grip.Visible && (!FSizeGripData.Visible || grip.Bounds != FSizeGripData.Bounds);
    // Stored before WM_NCPAINT is sent, because a paint that asks kxGetSizeGripRect must already
    // find the new rectangle.
    FSizeGripData = grip;
    if (repaint) {
      // The non-client update region is in screen coordinates.
      TRect screen = grip.Bounds;
      screen.Offset(window.left, window.top);
      HRGN region = CreateRectRgnIndirect(screen.AsRECT());
      SendMessageW(FInnerControl->GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
      DeleteObject(region);
    }
  } catch (...) {
    // Left set, the flag would make every later update return at the guard.
    FScrollBarsCalculating = false;
    throw;
  }
  FScrollBarsCalculating = false;
}

void TkxContainer::AdjustScrollBarPosition(TkxScrollBar* AScrollBar) {
  SCROLLBARINFO info{};
  // A bar that cannot be queried counts as hidden, so the own bar goes too.
  if (!GetInnerControlScrollBarInfo(info, AScrollBar->GetKind()) || !IsNativeScrollBarVisible(info)) {
    SetScrollBarVisible(AScrollBar, false);
    return;
  }
  AScrollBar->SetEnabled(GetScrollBarEnabled(AScrollBar, info));
  TRect bounds;
  GetScrollBarBounds(info, bounds);
  const bool visible = bounds.Width() > 0 && bounds.Height() > 0;
  if (visible) AScrollBar->SetBoundsRect(bounds);
  SetScrollBarVisible(AScrollBar, visible);
}

bool TkxContainer::IsNativeScrollBarVisible(const SCROLLBARINFO& AInfo) {
  // Element 0 of rgstate describes the bar as a whole; the later elements describe its arrows,
  // shaft and thumb.
  return (AInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

void TkxContainer::GetScrollBarBounds(const SCROLLBARINFO& AInfo, TRect& R) {
  const TRect screen = AInfo.rcScrollBar;
  const TPoint topLeft = ScreenToClient(screen.TopLeft());
  R = Bounds(topLeft.X, topLeft.Y, screen.Width(), screen.Height());
  TRect inside;
  // A bar that sticks out of the client area even partly gets an empty rectangle, and
  // AdjustScrollBarPosition then hides it instead of showing it cut off.
  if (!IntersectRect(inside, R, GetClientRect()) || inside != R) R = {};
}

bool TkxContainer::GetScrollBarEnabled(TkxScrollBar*, const SCROLLBARINFO& AInfo) {
  return GetEnabled() && (AInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

bool TkxContainer::GetInnerControlScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind) {
  if (IsDestroying() || !GetParent() || !HandleAllocated() || !HasInnerControlHandle()) return false;
  return kxQueryScrollBarInfo(FInnerControl->GetHandle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL,
                              AInfo);
}

void TkxContainer::SetScrollBarVisible(TkxScrollBar* AScrollBar, bool AVisible) {
  AScrollBar->SetVisible(AVisible);
  if (!AVisible) return;
  AScrollBar->SetCtl3D(false);
  // The bar must lie above the inner control, whose native bar it covers.
  AScrollBar->BringToFront();
}

// --- the size grip -------------------------------------------------------------------------------

void kxGetSizeGripRect(TWinControl* AInnerControl, TRect& R) {
  R = {};
  auto* inner = dynamic_cast<IkxContainerInnerControl*>(AInnerControl);
  TkxContainer* container = inner ? inner->GetControlContainer() : nullptr;
  if (container && container->GetSizeGripData().Visible) R = container->GetSizeGripData().Bounds;
}

void kxFillInnerControlArea(TkxContainer* AContainer, const TRect& R) {
  if (R.IsEmpty() || !AContainer->HasInnerControlHandle()) return;
  TkxCustomLookAndFeelPainter* painter = AContainer->GetLookAndFeel()->GetPainter();
  const TColor color = painter ? painter->DefaultSizeGripAreaColor() : clBtnFace;
  HBRUSH brush = kxGetSolidBrush(color);
  if (!brush) return;
  const HWND window = AContainer->GetInnerControl()->GetHandle();
  // The window DC has its origin at the window's corner and reaches the non-client area, where the
  // grip lies; R is therefore in window coordinates, as in FSizeGripData.
  HDC dc = GetWindowDC(window);
  FillRect(dc, R.AsRECT(), brush);
  ReleaseDC(window, dc);
}
