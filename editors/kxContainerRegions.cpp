// The regions of the container: the window region that cuts the shadow and the transparent border
// out of the container's window, and the region that clips the inner control to the container.

#include "editors/kxContainer.h"

// Builds fresh GDI regions and hands each one on to a single taker: GetWindowRegion composes the
// container's shape, UpdateWindowRegion passes it to the window and ClipToWindowRegion wraps it
// for the canvas. Separately, AlignInnerControl intersects a child with the visible rectangle and
// puts the result on the child's window. For the inner control it remembers the result in
// FInnerControlBounds, so that an unchanged clip is not set again.
HRGN TkxContainer::GetWindowRegion() {
  TRect bounds, extent;
  GetShadowBounds(bounds);
  GetShadowBoundsExtent(extent);
  const bool nativeWithBorder = FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone;
  HRGN region = kxGetWindowShadowRegion(HandleAllocated() ? GetHandle() : nullptr, bounds, extent, {},
                                        FViewInfo->Shadow, nativeWithBorder);
  // Null is a valid result: with neither a shadow region nor a transparent border the window needs
  // no region, and UpdateWindowRegion then removes one set earlier.
  if (!region && UsesTransparentBorder()) region = CreateRectRgnIndirect(bounds.AsRECT());
  TRect excluded;
  GetExcludedWindowRect(excluded);
  if (region && !excluded.IsEmpty()) {
    HRGN cut = CreateRectRgnIndirect(excluded.AsRECT());
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
  }
  return region;
}

void TkxContainer::UpdateWindowRegion() {
  if (HandleAllocated()) kxSetWindowRegionIfChanged(GetHandle(), GetWindowRegion());
}

void TkxContainer::ClipToWindowRegion() {
  if (!FViewInfo->Shadow || !UsesTransparentBorder()) return;
  if (HRGN region = GetWindowRegion()) GetCanvas()->SetClipRegion(NewObject<TkxRegion>(region), roIntersect);
}

void TkxContainer::ClipInnerControlBounds(const TRect& AVisibleRect, TWinControl* AControl,
                                          TkxContainerInnerControlBounds& ABounds) {
  ABounds = {};
  if (!AControl) return;
  const TRect own = AControl->GetBoundsRect();
  TRect inside;
  if (!IntersectRect(inside, own, AVisibleRect)) inside = {};
  if (inside == own) return;
  // A window region is measured from the window's own corner: a control at (10, 10, 110, 40) seen
  // through (0, 0, 60, 40) leaves (10, 10, 60, 40), which becomes (0, 0, 50, 30).
  if (!inside.IsEmpty()) inside.Offset(-own.Left, -own.Top);
  // A control wholly outside gets an empty region, not a missing one, and so shows nothing.
  ABounds = {false, inside};
}

void kxSetInnerControlRegion(TWinControl* AControl, const TkxContainerInnerControlBounds& ABounds) {
  SetWindowRgn(AControl->GetHandle(), ABounds.IsEmpty ? nullptr : CreateRectRgnIndirect(ABounds.Rect.AsRECT()), TRUE);
}

void TkxContainer::AlignInnerControl(TControl* AControl, TRect& ARect) {
  if (UsesStandardAlignment()) {
    inherited::AlignControls(AControl, ARect);
    return;
  }
  if (FLockAlignControlsCount > 0 || IsInternalControl(AControl)) return;
  if (!AControl) {
    inherited::AlignControls(AControl, ARect);
    return;
  }
  auto* child = dynamic_cast<TWinControl*>(AControl);
  if (!child || !child->HandleAllocated() || FIsCreating) return;
  TkxContainerInnerControlBounds bounds;
  ClipInnerControlBounds(ARect, child, bounds);
  if (child != FInnerControl || (bounds.IsEmpty == FInnerControlBounds.IsEmpty &&
                                 (bounds.IsEmpty || bounds.Rect == FInnerControlBounds.Rect)))
    return;
  kxSetInnerControlRegion(child, bounds);
  FInnerControlBounds = bounds;
}
