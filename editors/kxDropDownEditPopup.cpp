/*
 * Sizes, places and lays out the drop-down editor's pop-up window, and lets the user resize it
 * with the mouse. CalculateSize picks the size, ComputePopupPosition settles which corner carries
 * the grip, and CalculateViewInfo turns both into the rectangles that HitTest and the mouse
 * handlers read from the shared view info. A drag moves only a frame; StopSizing gives the window
 * its new bounds at the end. Handlers called on the way may free the editor together with the
 * pop-up, which is why many methods hold a watch and look at it before touching a member again.
 */
#include "editors/kxDropDownEdit.h"

#include <algorithm>

#include "controls/kxControlsDragImages.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerRoutines.h"
#include "editors/kxTextEditLookupData.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxCore.h"
#include "foundation/qxThemeManager.h"
#include "platform/win/winuser.h"

namespace {

// Width in pixels of the strip kept free for the shadow at the right and bottom of the window.
constexpr int kShadowSize = 3;

bool grip_at_right(TqxCorner ACorner) { return ACorner == coTopRight || ACorner == coBottomRight; }
bool grip_at_bottom(TqxCorner ACorner) { return ACorner == coBottomLeft || ACorner == coBottomRight; }
bool layered_windows_supported() { return qxPlatformWin2000 || qxPlatformWinXPOrLater; }

} // namespace

// Receives the character that the editor's ActivateByKey posts.
KX_CLASS_INFO(TkxCustomEditPopupWindow) { C.Message(kxPopupCharMessage, &TkxCustomEditPopupWindow::HandleCharForFocus); }

TkxCustomEditPopupWindow::TkxCustomEditPopupWindow(TWinControl* AOwnerControl)
    : TkxCustomPopupWindow(AOwnerControl) {}

// A drag still running is dropped, which releases the mouse capture and frees the frame without
// applying a size.
TkxCustomEditPopupWindow::~TkxCustomEditPopupWindow() { StopSizing(false); }

// Each of these settings lives twice, in a field and in the view info. This brings the view info
// up to date once; afterwards the setters write both, and a new setting has to do the same.
void TkxCustomEditPopupWindow::AfterConstruction() {
  inherited::AfterConstruction();
  TkxCustomEditPopupWindowViewInfo* viewInfo = GetViewInfo();
  viewInfo->BorderStyle = FBorderStyle;
  viewInfo->ClientEdge = FClientEdge;
  viewInfo->ShowCloseButton = FCloseButton;
  viewInfo->NativeStyle = FNativeStyle;
  viewInfo->Shadow = FShadow;
  viewInfo->Sizeable = FSizeable;
  viewInfo->SysPanelStyle = FSysPanelStyle;
}

TkxContainerViewInfoClass TkxCustomEditPopupWindow::GetViewInfoClass() const {
  return TkxCustomEditPopupWindowViewInfo::StaticClass();
}

void TkxCustomEditPopupWindow::SetPopupBorderStyle(TkxEditPopupBorderStyle AValue) {
  FBorderStyle = AValue;
  GetViewInfo()->BorderStyle = AValue;
}

void TkxCustomEditPopupWindow::SetClientEdge(bool AValue) {
  FClientEdge = AValue;
  GetViewInfo()->ClientEdge = AValue;
}

void TkxCustomEditPopupWindow::SetCloseButton(bool AValue) {
  FCloseButton = AValue;
  GetViewInfo()->ShowCloseButton = AValue;
}

void TkxCustomEditPopupWindow::SetNativeStyle(bool AValue) {
  FNativeStyle = AValue;
  GetViewInfo()->NativeStyle = AValue;
}

void TkxCustomEditPopupWindow::SetShadow(bool AValue) {
  FShadow = AValue;
  GetViewInfo()->Shadow = AValue;
}

void TkxCustomEditPopupWindow::SetSizeable(bool AValue) {
  FSizeable = AValue;
  GetViewInfo()->Sizeable = AValue;
}

void TkxCustomEditPopupWindow::SetSysPanelStyle(bool AValue) {
  FSysPanelStyle = AValue;
  GetViewInfo()->SysPanelStyle = AValue;
}

// The cast is unchecked, so the owner control has to be a drop-down editor. Without an owner the
// result is null.
TkxCustomDropDownEdit* TkxCustomEditPopupWindow::GetEdit() const {
  return static_cast<TkxCustomDropDownEdit*>(const_cast<TkxCustomEditPopupWindow*>(this)->GetOwnerControl());
}

// The style is refreshed before measuring, because the border's width can depend on it.
TRect TkxCustomEditPopupWindow::GetBorderExtent() {
  GetViewInfo()->UpdateStyle(GetStyle());
  return GetViewInfo()->GetBorderExtent();
}

// Sides count 0 left, 1 top, 2 right, 3 bottom. Other values are clamped, so 7 reads the bottom
// and -1 the left.
int TkxCustomEditPopupWindow::GetBorderExtent(int ASide) {
  const TRect r = GetBorderExtent();
  const int sides[] = {r.Left, r.Top, r.Right, r.Bottom};
  return sides[std::clamp(ASide, 0, 3)];
}

// Measuring the border asks its handler, which may free the editor with its pop-up: the callers of
// what measures look before they go on.
TSize TkxCustomEditPopupWindow::GetMinSize() {
  detail::object_watch self(this);
  const TRect e = GetBorderExtent();
  // Built from locals before the check, so there is a value to return even when measuring has
  // freed the window.
  TSize size{e.Left + e.Right, e.Top + e.Bottom};
  if (!self.alive()) return size;
  const TkxCustomEditPopupWindowViewInfo* viewInfo = GetViewInfo();
  // The band must hold the close button and the grip side by side: widths of 14 and 16 add 14 + 16
  // + 10 = 40 to the borders. Both rectangles come from the last CalculateViewInfo.
  if (FSizeable && FSysPanelStyle)
    size.cx += viewInfo->CloseButtonRect.Width() + viewInfo->SizeGripSizingRect.Width() + 10;
  return size;
}

bool TkxCustomEditPopupWindow::AdjustsToWorkArea() {
  TkxCustomDropDownEdit* edit = GetEdit();
  return !edit || edit->GetActiveProperties()->PopupIsModal();
}

void TkxCustomEditPopupWindow::CalculateSize() {
  detail::object_watch self(this);
  // The real corner is known only once the window is placed; until then the layout works with a
  // provisional one, which ComputePopupPosition replaces.
  GetViewInfo()->SizeGripCorner = coBottomRight;
  SetOwnerBounds(GetEdit()->PopupOwnerBounds());
  // The band's close button and grip, which the smallest size makes room for.
  if (FSizeable && FSysPanelStyle) CalculateViewInfo();
  if (!self.alive()) return;
  const TRect e = GetBorderExtent();
  if (!self.alive()) return;
  const TSize m = GetMinSize();
  if (!self.alive()) return;
  TSize p;
  GetEdit()->PopupContentSize(p);
  if (!self.alive()) return;
  int width, height;
  // An automatic size wraps the content in the borders. Otherwise the set width applies, with 0
  // meaning as wide as the editor; a height of 0 or less falls back to the larger of FMinHeight
  // and the smallest size.
  if (FPopupAutoSize)
    width = e.Left + e.Right + p.cx;
  else
    width = FPopupWidth ? FPopupWidth : GetOwnerBounds().Width();
  if (FSizeable && FMinWidth > 0) width = std::max(width, FMinWidth);
  if (FPopupAutoSize)
    height = e.Top + e.Bottom + p.cy;
  else
    height = FPopupHeight > 0 ? FPopupHeight : std::max(FMinHeight, m.cy);
  if (FSizeable && FMinHeight > 0) height = std::max(height, FMinHeight);
  // A window never needs to be larger than the work area it opens in.
  const TRect work = WorkAreaAtPoint(GetOwnerScreenBounds().TopLeft());
  width = std::min(width, work.Width());
  height = std::min(height, work.Height());
  // While the lock is held, CanResize skips its own limits and the lookup list, so width and
  // height can be set one after the other. The lock must be released on an exception too, but not
  // on a window that has been freed.
  LockCheckSize();
  try {
    // The smallest size is applied last and so wins over the work area: with 300 available and a
    // minimum of 320, the width is 320.
    SetWidth(std::max(width, m.cx));
    if (self.alive()) SetHeight(std::max(height, m.cy));
  } catch (...) {
    if (self.alive()) UnlockCheckSize();
    throw;
  }
  if (self.alive()) UnlockCheckSize();
}

// Gives the largest content area, without borders. For a vertical pop-up the roomier side of the
// editor counts: with a work area from 0 to 1040, an editor from 600 to 621 and a shadow, there
// are 603 above and 419 below, so 603 is used. The shadow adds to the upper side because
// ComputePopupPosition lets it overlap the editor there.
TSize TkxCustomEditPopupWindow::GetMaxPopupSize() {
  const TRect owner = GetOwnerScreenBounds();
  const TRect work = WorkAreaAtPoint(owner.TopLeft());
  const int shadow = FShadow ? kShadowSize : 0;
  TSize size;
  if (GetEdit()->GetActiveProperties()->GetPopupDirection() == pdVertical) {
    size.cx = work.Width();
    size.cy = std::max(owner.Top + shadow - work.Top, work.Bottom - owner.Bottom);
  } else {
    size.cx = std::max(owner.Left + shadow - work.Left, work.Right - owner.Right) + 1;
    size.cy = work.Height();
  }
  const TRect e = GetBorderExtent();
  return {size.cx - e.Left - e.Right, size.cy - e.Top - e.Bottom};
}

void TkxCustomEditPopupWindow::ComputePopupPosition(TPoint& P) {
  SetOwnerBounds(GetEdit()->PopupOwnerBounds());
  inherited::ComputePopupPosition(P);
  const TRect owner = GetOwnerScreenBounds();
  const TRect work = WorkAreaAtPoint(P);
  const int right = P.X + GetWidth(), bottom = P.Y + GetHeight();
  const bool left = (GetAlignHorz() == pahRight && right == owner.Right && P.X > work.Left) || right == owner.Left ||
                    (right == work.Right && P.X < owner.Right);
  const bool above = (GetAlignVert() == pavBottom && bottom == owner.Bottom && P.Y > work.Top) ||
                     bottom == owner.Top || (bottom == work.Bottom && P.Y < owner.Bottom);
  GetViewInfo()->SizeGripCorner = left ? (above ? coTopLeft : coBottomLeft) : (above ? coTopRight : coBottomRight);
  // The shadow may lie over the editor; the window itself touches it.
  if (above && FShadow) P.Y += kShadowSize;
}

void TkxCustomEditPopupWindow::UpdateShadowRegion() {
  if (!HandleAllocated()) return;
  TRect bounds(0, 0, GetWidth(), GetHeight());
  TRect excluded;
  if (FShadow && !FNativeStyle) {
    bounds.Right -= kShadowSize;
    bounds.Bottom -= kShadowSize;
    if (!grip_at_bottom(GetSizeGripCorner())) {
      // The bottom shadow strip in front of the editor would cover it.
      const TRect owner = GetOwnerScreenBounds();
      // In window coordinates: an editor at 100 under a window at 80 starts the excluded strip at
      // 20. With the grip at the bottom, the rectangle stays empty.
      excluded = {owner.Left - GetLeft(), GetHeight() - kShadowSize, owner.Right - kShadowSize - GetLeft(),
                  GetHeight()};
    }
  }
  kxApplyWindowShadowRegion(GetHandle(), bounds, excluded, {}, FShadow, FNativeStyle);
}

// The layout needs the new size and the region needs the grip corner, so both follow the inherited
// call, each only if the window still exists.
void TkxCustomEditPopupWindow::Resize() {
  detail::object_watch self(this);
  inherited::Resize();
  if (self.alive()) CalculateViewInfo();
  if (self.alive()) UpdateShadowRegion();
}

// Works from the outside inwards: the shadow strip comes off first, then the border with or
// without the band, then the client edge. SizeGripCorner must be set beforehand, since the band is
// arranged around it.
void TkxCustomEditPopupWindow::CalculateViewInfo() {
  TkxCustomEditPopupWindowViewInfo* viewInfo = GetViewInfo();
  viewInfo->UpdateStyle(GetStyle());
  viewInfo->Bounds = {0, 0, GetWidth(), GetHeight()};
  TRect& client = viewInfo->ClientRect;
  client = viewInfo->Bounds;
  if (FShadow) {
    client.Right -= kShadowSize;
    client.Bottom -= kShadowSize;
  }
  detail::object_watch self(this);
  viewInfo->GetBorderExtent();
  if (!self.alive()) return;
  const int border = viewInfo->GetBorderWidth();
  if (!self.alive()) return;
  const TRect borders(border, border, border, border);
  if (FSysPanelStyle) {
    viewInfo->Painter->CalculatePopupPanelClientRect(
        client, viewInfo->SysPanelBounds, viewInfo->SizeGripRect, viewInfo->CloseButtonRect, viewInfo->SizeGripCorner,
        borders, viewInfo->GetSysPanelBorders(), viewInfo->SysPanelHeight, FCloseButton, FSizeable);
    // Widens the area that starts a drag from the drawn grip to the end of the band on its side,
    // over the band's full height, so the user needn't hit the grip exactly.
    TRect& sizing = viewInfo->SizeGripSizingRect;
    sizing = viewInfo->SizeGripRect;
    if (FSizeable) {
      const TRect& band = viewInfo->SysPanelBounds;
      if (grip_at_right(viewInfo->SizeGripCorner))
        sizing.Right = band.Right;
      else
        sizing.Left = band.Left;
      sizing.Top = band.Top;
      sizing.Bottom = band.Bottom;
    }
  } else {
    client = {client.Left + border, client.Top + border, client.Right - border, client.Bottom - border};
    // Without the band there is no button or grip; rectangles left from an earlier layout would
    // still answer in HitTest.
    viewInfo->SysPanelBounds = viewInfo->CloseButtonRect = viewInfo->SizeGripRect = viewInfo->SizeGripSizingRect = {};
  }
  const int edge = viewInfo->GetClientEdgeWidth();
  client.Inflate(-edge, -edge);
  // Borders wider than the window would turn the rectangle inside out: a left of 5 and a right of
  // 3 become 5 and 5, an empty width.
  client.Right = std::max(client.Left, client.Right);
  client.Bottom = std::max(client.Top, client.Bottom);
  // The button or an edge may have moved under a mouse that stayed still, so cursor and button
  // state are worked out again. A negative GetKeyState means the button is down.
  if (HandleAllocated()) {
    POINT cursor;
    GetCursorPos(&cursor);
    UpdateMouseState(ScreenToClient({cursor.x, cursor.y}), GetKeyState(VK_LBUTTON) < 0);
  }
}

void TkxCustomEditPopupWindow::RecalculateAndRepaint() {
  // The border's handler and a handler of the content's resizing may free the editor with its
  // pop-up.
  detail::object_watch self(this);
  CalculateViewInfo();
  if (!self.alive()) return;
  // The content is placed into the client rectangle just computed, before the repaint that shows
  // both.
  GetEdit()->PositionPopupContent(GetViewInfo()->ClientRect);
  if (!self.alive()) return;
  Invalidate();
  Update();
}

// Computed from the window's size instead of the incoming rectangle, and never narrower or lower
// than zero. ARect keeps its old value if measuring frees the window.
void TkxCustomEditPopupWindow::AdjustClientRect(TRect& ARect) {
  detail::object_watch self(this);
  const TRect e = GetBorderExtent();
  if (!self.alive()) return;
  ARect = {e.Left, e.Top, std::max(e.Left, GetWidth() - e.Right), std::max(e.Top, GetHeight() - e.Bottom)};
}

void TkxCustomEditPopupWindow::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  // The system draws this shadow, and it belongs to the window class, so it can only be asked for
  // while the window is being created.
  if (FNativeStyle && qxAreThemesAvailable()) AParams.WindowClass.style |= CS_DROPSHADOW;
}

// Both sizes are corrected in place: first up to the minimum, then down to the work area, then by
// the lookup list. MouseMove relies on getting the corrected values back. An unchanged size, a
// fixed one or a held lock goes straight to the inherited check.
bool TkxCustomEditPopupWindow::CanResize(int& ANewWidth, int& ANewHeight) {
  const bool unchanged = ANewWidth == GetWidth() && ANewHeight == GetHeight();
  if (!FSizeable || unchanged || FLockCheckSizeCount > 0) return inherited::CanResize(ANewWidth, ANewHeight);
  detail::object_watch self(this);
  const TSize m = GetMinSize();
  if (!self.alive()) return false;
  // Asked for 80 with FMinWidth 100 and a smallest size of 120, the width becomes 120.
  ANewWidth = std::max({ANewWidth, FMinWidth, m.cx});
  ANewHeight = std::max({ANewHeight, FMinHeight, m.cy});
  // A minimum beyond the work area cannot be kept: a window that large cannot even be made.
  const TRect work = WorkAreaAtPoint(GetOwnerScreenBounds().TopLeft());
  ANewWidth = std::min(ANewWidth, work.Width());
  ANewHeight = std::min(ANewHeight, work.Height());
  TkxCustomDropDownEdit* edit = GetEdit();
  IkxTextEditLookupData* lookup = edit->GetILookupData();
  if ((ANewWidth != GetWidth() || ANewHeight != GetHeight()) && lookup &&
      edit->GetActiveProperties()->UseLookupData() && edit->GetActiveProperties()->LookupListIsPopupControl()) {
    const TRect e = GetBorderExtent();
    if (!self.alive()) return false;
    // The list is asked about the area inside the borders, so a window 200 wide with borders of 2
    // offers 196. Afterwards the area is turned back into a window size, again no smaller than the
    // minimum. Note the order of the limits: height before width.
    TSize area{ANewWidth - e.Left - e.Right, ANewHeight - e.Top - e.Bottom};
    const TSize limit = GetMaxPopupSize();
    if (!self.alive()) return false;
    if (!lookup->CanResizeVisualArea(area, limit.cy, limit.cx)) {
      ANewWidth = GetWidth();
      ANewHeight = GetHeight();
      return false;
    }
    ANewWidth = std::max(area.cx + e.Left + e.Right, m.cx);
    ANewHeight = std::max(area.cy + e.Top + e.Bottom, m.cy);
  }
  return inherited::CanResize(ANewWidth, ANewHeight);
}

void TkxCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  // OnFinalizePopup, the showing handlers and the modal loop may free the pop-up with its editor.
  TkxObjectLink* link = kxNewObjectLink(this);
  if (!IsOwnerControlShown()) GetEdit()->NotifyFinalizePopup();
  if (link->Ref) inherited::Popup(AFocusedControl);
  if (link->Ref) UpdateShadowRegion();
  kxFreeObjectLink(link);
}

// Does nothing without a form, or on a Windows without layered windows, which alpha blending and
// the transparent colour need.
void TkxCustomEditPopupWindow::TakeTransparencyOf(TCustomForm* AForm) {
  if (!AForm || !layered_windows_supported()) return;
  SetAlphaBlend(AForm->GetAlphaBlend());
  SetAlphaBlendValue(AForm->GetAlphaBlendValue());
  SetTransparentColor(AForm->GetTransparentColor());
  SetTransparentColorValue(AForm->GetTransparentColorValue());
}

// Maps the modal result to the reason for closing: mrOk to crEnter, mrCancel to crCancel, the rest
// to crUnknown. The inherited step runs only if the window is still there and still visible after
// that.
void TkxCustomEditPopupWindow::ModalCloseUp() {
  const int result = GetModalResult();
  detail::object_watch self(this);
  GetEdit()->ClosePopupWindow(result == mrOk ? crEnter : result == mrCancel ? crCancel : crUnknown);
  if (self.alive() && IsVisible()) inherited::ModalCloseUp();
}

void TkxCustomEditPopupWindow::NotifyClosing() {
  // A drag can't outlive the pop-up, so it ends first and its size is discarded.
  StopSizing(false);
  inherited::NotifyClosing();
}

// Returns -1 for nothing, 0 for the close button, 1 and 2 for the two diagonals, 3 for height only
// and 4 for width only. The button is tested first and so wins over the sizing area. With the
// band, only that area starts a drag; without it, the border does, on the sides facing away from
// the editor.
int TkxCustomEditPopupWindow::HitTest(const TPoint& P) {
  const TkxCustomEditPopupWindowViewInfo* viewInfo = GetViewInfo();
  if (FSysPanelStyle && FCloseButton && viewInfo->CloseButtonRect.Contains(P)) return 0;
  if (!FSizeable) return -1;
  const TqxCorner corner = viewInfo->SizeGripCorner;
  const int diagonal = corner == coTopLeft || corner == coBottomRight ? 1 : 2;
  if (viewInfo->SizeGripSizingRect.Contains(P)) return diagonal;
  const TRect& bounds = viewInfo->Bounds;
  const TRect& client = viewInfo->ClientRect;
  if (FSysPanelStyle || !bounds.Contains(P) || client.Contains(P)) return -1;
  const bool right = grip_at_right(corner), bottom = grip_at_bottom(corner);
  // The corner square is 10 pixels wide. In a window of 200 by 150 with the grip at the bottom
  // right it starts at 190, 140, so a border point at 198, 148 sizes both ways, while 198, 60 only
  // changes the width.
  const int cornerX = right ? bounds.Right - 10 : bounds.Left, cornerY = bottom ? bounds.Bottom - 10 : bounds.Top;
  if (TRect(cornerX, cornerY, cornerX + 10, cornerY + 10).Contains(P)) return diagonal;
  if ((P.Y < client.Top && !bottom) || (P.Y >= client.Bottom && bottom)) return 3;
  if ((P.X < client.Left && !right) || (P.X >= client.Right && right)) return 4;
  return -1;
}

void TkxCustomEditPopupWindow::UpdateMouseState(const TPoint& P, bool ALeftButtonHeld) {
  static constexpr TCursor cursors[] = {crDefault, crDefault, crSizeNWSE, crSizeNESW, crSizeNS, crSizeWE};
  const int hit = HitTest(P);
  // Hit codes start at -1, hence the shift by one: code 3 picks entry 4, crSizeNS.
  SetCursor(cursors[hit + 1]);
  TkxCustomEditPopupWindowViewInfo* viewInfo = GetViewInfo();
  const TkxButtonState state = hit != 0 ? kxbsNormal : ALeftButtonHeld ? kxbsPressed : kxbsHot;
  // Repaints the button only on a change, since this runs on every mouse move outside a drag.
  if (state == viewInfo->CloseButtonState) return;
  viewInfo->CloseButtonState = state;
  if (HandleAllocated()) InvalidateRect(GetHandle(), viewInfo->CloseButtonRect.AsRECT(), false);
}

void TkxCustomEditPopupWindow::NotifyMouseLeave(TControl* AControl) {
  inherited::NotifyMouseLeave(AControl);
  // The point -1, -1 lies outside the window, so the button loses its highlight. During a drag the
  // sizing cursor stays.
  if (!FSizingCapture) UpdateMouseState({-1, -1}, false);
}

void TkxCustomEditPopupWindow::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || FSizingCapture) return;
  UpdateMouseState({X, Y}, true);
  const int hit = HitTest({X, Y});
  // Codes below 1 start no drag; a press on the close button has only been noted in its state,
  // which MouseUp looks at.
  if (hit < 1) return;
  // The frame is as wide as the border, whose handler may free the editor with its pop-up.
  detail::object_watch self(this);
  const int border = GetViewInfo()->GetBorderWidth();
  if (!self.alive()) return;
  SetCapture(GetHandle());
  // Kept in screen coordinates, like the frame's bounds, so that both can be compared with the
  // window's place on screen.
  FCapturePoint = ClientToScreen({X, Y});
  FSizingCapture = true;
  FSizingHitTest = hit;
  FSizeFrameBounds = GetBoundsRect();
  FSizeFrame = NewObject<TkxSizeFrame>(std::max(2, border));
  FSizeFrame->SetPopupParent(this);
  FSizeFrame->DrawSizeFrame(FSizeFrameBounds);
  // SW_SHOWNA shows the frame without activating it, which leaves the focus where it is.
  FSizeFrame->Show(SW_SHOWNA);
}

void TkxCustomEditPopupWindow::MouseMove(TShiftState AShift, int X, int Y) {
  inherited::MouseMove(AShift, X, Y);
  if (!FSizingCapture) {
    UpdateMouseState({X, Y}, AShift.Contains(ssLeft));
    return;
  }
  const TPoint p = ClientToScreen({X, Y});
  // The window keeps its bounds during the drag, so the distance is taken from the starting point
  // and not from the previous move.
  const int dx = p.X - FCapturePoint.X, dy = p.Y - FCapturePoint.Y;
  const TRect current = GetBoundsRect();
  int width = current.Width(), height = current.Height();
  const TqxCorner corner = GetSizeGripCorner();
  const bool right = grip_at_right(corner), bottom = grip_at_bottom(corner);
  // A grip on the left or top grows against the axis: 20 pixels to the left give a dx of -20 and a
  // width 20 larger. Codes 3 and 4 each leave one dimension alone.
  if (FSizingHitTest != 3) width += right ? dx : -dx;
  if (FSizingHitTest != 4) height += bottom ? dy : -dy;
  // May have corrected width and height, so the rectangle is built from them afterwards, holding
  // the edge opposite the grip. False also covers a window freed on the way, so nothing is touched
  // after it.
  if (!CanResize(width, height)) return;
  TRect r = current;
  if (right)
    r.Right = r.Left + width;
  else
    r.Left = r.Right - width;
  if (bottom)
    r.Bottom = r.Top + height;
  else
    r.Top = r.Bottom - height;
  // The pop-up stays against the editor horizontally.
  const TRect owner = GetOwnerScreenBounds();
  // Keeps at least one pixel of overlap: beside an editor from 100 to 200, the left edge stops at
  // 199 and the right edge at 101.
  r.Left = std::min(r.Left, owner.Right - 1);
  r.Right = std::max(r.Right, owner.Left + 1);
  // Back at the starting size the frame goes back too, so that releasing there keeps that size.
  if (r == FSizeFrameBounds) return;
  FSizeFrameBounds = r;
  FSizeFrame->DrawSizeFrame(r);
}

void TkxCustomEditPopupWindow::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseUp(AButton, AShift, X, Y);
  // During a drag the release of any button ends it and applies the size.
  if (FSizingCapture) {
    StopSizing(true);
    return;
  }
  if (AButton != mbLeft) return;
  // Read before UpdateMouseState, which would replace the pressed state. The button closes only if
  // the press began on it and the release is over it too.
  const bool closePressed = GetViewInfo()->CloseButtonState == kxbsPressed;
  UpdateMouseState({X, Y}, false);
  if (closePressed && HitTest({X, Y}) == 0) {
    // OnCloseQuery may free the pop-up with its editor.
    detail::object_watch self(this);
    if (CloseQuery() && self.alive()) GetEdit()->ClosePopupWindow(crUnknown);
  }
}

// A pop-up that took the focus sees its editor's closing keys first (the form's key preview).
void TkxCustomEditPopupWindow::KeyDown(WORD& AKey, TShiftState AShift) {
  // Escape during a drag gives up just the drag and leaves the pop-up open at its old size.
  if (AKey == VK_ESCAPE && FSizingCapture) {
    StopSizing(false);
  } else if (TkxCustomDropDownEdit* edit = GetEdit(); edit && edit->ClosePopupByKey(AKey, AShift)) {
    // Zero marks the key as handled. Returning here avoids the inherited call on a window that
    // closing may have freed.
    AKey = 0;
    return;
  }
  inherited::KeyDown(AKey, AShift);
}

void TkxCustomEditPopupWindow::StopSizing(bool AApply) {
  if (!FSizingCapture) return;
  // Cleared before the capture is released, so that a nested call returns at once and the frame is
  // freed only once.
  FSizingCapture = false;
  if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
  FreeAndNil(FSizeFrame);
  if (!AApply || FSizeFrameBounds.IsEmpty()) return;
  GetEdit()->SetPopupSizeChanged();
  // The bounds already passed CanResize during the drag; the lock keeps them from being checked
  // and altered again.
  LockCheckSize();
  try {
    SetBoundsRect(FSizeFrameBounds);
  } catch (...) {
    UnlockCheckSize();
    throw;
  }
  UnlockCheckSize();
  RecalculateAndRepaint();
  GetEdit()->StorePopupSize();
}

// The message was posted, so the pop-up may have closed by the time it arrives; the character is
// then dropped.
void TkxCustomEditPopupWindow::HandleCharForFocus(TMessage& AMessage) {
  if (IsVisible()) SendCharToFocus(static_cast<WideChar>(AMessage.WParam));
}

void TkxCustomEditPopupWindow::SendCharToFocus(WideChar AChar) {
  // GetFocus sees only windows of the calling thread. Without a focused one the character is lost.
  if (HWND focus = GetFocus()) SendMessageW(focus, WM_CHAR, AChar, 0);
}
