#include "editors/kxDropDownEdit.h"

#include <algorithm>

#include "controls/kxControlsDragImages.h"
#include "controls/kxControlsRoutines.h"
#include "editors/kxContainerRoutines.h"
#include "foundation/kxClassesBases.h"
#include "platform/win/winuser.h"

namespace {

constexpr int kShadowSize = 3;

bool grip_at_right(TqxCorner ACorner) { return ACorner == coTopRight || ACorner == coBottomRight; }
bool grip_at_bottom(TqxCorner ACorner) { return ACorner == coBottomLeft || ACorner == coBottomRight; }

} // namespace

KX_CLASS_INFO(TkxCustomEditPopupWindow) { C.Message(kxPopupCharMessage, &TkxCustomEditPopupWindow::HandleCharForFocus); }

TkxCustomEditPopupWindow::TkxCustomEditPopupWindow(TWinControl* AOwnerControl)
    : TkxCustomPopupWindow(AOwnerControl) {}

TkxCustomEditPopupWindow::~TkxCustomEditPopupWindow() { StopSizing(false); }

TkxCustomDropDownEdit* TkxCustomEditPopupWindow::GetEdit() const {
  return static_cast<TkxCustomDropDownEdit*>(const_cast<TkxCustomEditPopupWindow*>(this)->GetOwnerControl());
}

TRect TkxCustomEditPopupWindow::GetBorderExtent() {
  TkxCustomLookAndFeelPainter* painter = GetStyle()->GetLookAndFeel()->GetPainter();
  int width = painter->GetEditPopupWindowBorderWidth(FBorderStyle);
  if (FClientEdge) width += painter->GetEditPopupWindowClientEdgeWidth(FBorderStyle);
  TRect r(width, width, width, width);
  if (FShadow) {
    r.Right += kShadowSize;
    r.Bottom += kShadowSize;
  }
  return r;
}

int TkxCustomEditPopupWindow::GetBorderExtent(int ASide) {
  const TRect r = GetBorderExtent();
  const int sides[] = {r.Left, r.Top, r.Right, r.Bottom};
  return sides[std::clamp(ASide, 0, 3)];
}

TSize TkxCustomEditPopupWindow::GetMinSize() {
  const TRect e = GetBorderExtent();
  return {e.Left + e.Right, e.Top + e.Bottom};
}

void TkxCustomEditPopupWindow::CalculateSize() {
  FSizeGripCorner = coBottomRight;
  SetOwnerBounds(GetEdit()->PopupOwnerBounds());
  const TRect e = GetBorderExtent();
  const TSize m = GetMinSize();
  TSize p;
  GetEdit()->PopupContentSize(p);
  int width, height;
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
  LockCheckSize();
  SetWidth(std::max(width, m.cx));
  SetHeight(std::max(height, m.cy));
  UnlockCheckSize();
}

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
  FSizeGripCorner = left ? (above ? coTopLeft : coBottomLeft) : (above ? coTopRight : coBottomRight);
  // The shadow may lie over the editor; the window itself touches it.
  if (above && FShadow) P.Y += kShadowSize;
}

void TkxCustomEditPopupWindow::UpdateShadowRegion() {
  if (!HandleAllocated()) return;
  TRect bounds(0, 0, GetWidth(), GetHeight());
  TRect excluded;
  if (FShadow) {
    bounds.Right -= kShadowSize;
    bounds.Bottom -= kShadowSize;
    if (!grip_at_bottom(FSizeGripCorner)) {
      // The bottom shadow strip in front of the editor would cover it.
      const TRect owner = GetOwnerScreenBounds();
      excluded = {owner.Left - GetLeft(), GetHeight() - kShadowSize, owner.Right - kShadowSize - GetLeft(),
                  GetHeight()};
    }
  }
  kxApplyWindowShadowRegion(GetHandle(), bounds, excluded, {}, FShadow, false);
}

void TkxCustomEditPopupWindow::Resize() {
  inherited::Resize();
  CalculateViewInfo();
  UpdateShadowRegion();
}

void TkxCustomEditPopupWindow::CalculateViewInfo() {
  FBounds = {0, 0, GetWidth(), GetHeight()};
  const TRect e = GetBorderExtent();
  FClientRect = {e.Left, e.Top, std::max(e.Left, FBounds.Right - e.Right), std::max(e.Top, FBounds.Bottom - e.Bottom)};
}

void TkxCustomEditPopupWindow::RecalculateAndRepaint() {
  CalculateViewInfo();
  GetEdit()->PositionPopupContent(FClientRect);
  Invalidate();
  Update();
}

void TkxCustomEditPopupWindow::AdjustClientRect(TRect& ARect) {
  CalculateViewInfo();
  ARect = FClientRect;
}

void TkxCustomEditPopupWindow::Paint() {
  TkxCanvas* canvas = GetkxCanvas();
  TkxCustomLookAndFeelPainter* painter = GetStyle()->GetLookAndFeel()->GetPainter();
  CalculateViewInfo();
  TRect r = FBounds;
  if (FShadow) {
    r.Right -= kShadowSize;
    r.Bottom -= kShadowSize;
    kxPaintContainerShadow(canvas, r);
  }
  DrawBorder(canvas, r);
  painter->DrawWindowContent(canvas, FClientRect);
}

void TkxCustomEditPopupWindow::DrawBorder(TkxCanvas* ACanvas, TRect& R) {
  GetStyle()->GetLookAndFeel()->GetPainter()->DrawEditPopupWindowBorder(ACanvas, R, FBorderStyle, FClientEdge);
}

bool TkxCustomEditPopupWindow::CanResize(int& ANewWidth, int& ANewHeight) {
  if (!FSizeable || FLockCheckSizeCount > 0 || (ANewWidth == GetWidth() && ANewHeight == GetHeight()))
    return inherited::CanResize(ANewWidth, ANewHeight);
  const TSize m = GetMinSize();
  ANewWidth = std::max({ANewWidth, FMinWidth, m.cx});
  ANewHeight = std::max({ANewHeight, FMinHeight, m.cy});
  return inherited::CanResize(ANewWidth, ANewHeight);
}

void TkxCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (!IsOwnerControlShown()) GetEdit()->NotifyFinalizePopup();
  // The modal loop may free the pop-up with its editor.
  TkxObjectLink* link = kxNewObjectLink(this);
  inherited::Popup(AFocusedControl);
  if (link->Ref) UpdateShadowRegion();
  kxFreeObjectLink(link);
}

void TkxCustomEditPopupWindow::ModalCloseUp() {
  const int result = GetModalResult();
  GetEdit()->ClosePopupWindow(result == mrOk ? crEnter : result == mrCancel ? crCancel : crUnknown);
  if (IsVisible()) inherited::ModalCloseUp();
}

void TkxCustomEditPopupWindow::NotifyClosing() {
  StopSizing(false);
  inherited::NotifyClosing();
}

int TkxCustomEditPopupWindow::HitTest(const TPoint& P) {
  if (!FSizeable || !FBounds.Contains(P) || FClientRect.Contains(P)) return -1;
  const int diagonal = FSizeGripCorner == coTopLeft || FSizeGripCorner == coBottomRight ? 1 : 2;
  const bool right = grip_at_right(FSizeGripCorner), bottom = grip_at_bottom(FSizeGripCorner);
  const int cornerX = right ? FBounds.Right - 10 : FBounds.Left, cornerY = bottom ? FBounds.Bottom - 10 : FBounds.Top;
  if (TRect(cornerX, cornerY, cornerX + 10, cornerY + 10).Contains(P)) return diagonal;
  if ((P.Y < FClientRect.Top && !bottom) || (P.Y >= FClientRect.Bottom && bottom)) return 3;
  if ((P.X < FClientRect.Left && !right) || (P.X >= FClientRect.Right && right)) return 4;
  return -1;
}

void TkxCustomEditPopupWindow::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || FSizingCapture) return;
  CalculateViewInfo();
  const int hit = HitTest({X, Y});
  if (hit < 1) return;
  SetCapture(GetHandle());
  FCapturePoint = ClientToScreen({X, Y});
  FSizingCapture = true;
  FSizingHitTest = hit;
  FSizeFrameBounds = GetBoundsRect();
  FSizeFrame = NewObject<TkxSizeFrame>(std::max(2, GetBorderExtent().Left));
  FSizeFrame->DrawSizeFrame(FSizeFrameBounds);
  FSizeFrame->Show(SW_SHOWNA);
}

void TkxCustomEditPopupWindow::MouseMove(TShiftState AShift, int X, int Y) {
  inherited::MouseMove(AShift, X, Y);
  if (!FSizingCapture) return;
  const TPoint p = ClientToScreen({X, Y});
  const int dx = p.X - FCapturePoint.X, dy = p.Y - FCapturePoint.Y;
  const TRect current = GetBoundsRect();
  int width = current.Width(), height = current.Height();
  const bool right = grip_at_right(FSizeGripCorner), bottom = grip_at_bottom(FSizeGripCorner);
  if (FSizingHitTest != 3) width += right ? dx : -dx;
  if (FSizingHitTest != 4) height += bottom ? dy : -dy;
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
  if (r.Left > owner.Right - 1) r.Offset(owner.Right - 1 - r.Left, 0);
  if (r.Right < owner.Left + 1) r.Offset(owner.Left + 1 - r.Right, 0);
  if (r == FSizeFrameBounds) return;
  FSizeFrameBounds = r;
  FSizeFrame->DrawSizeFrame(r);
}

void TkxCustomEditPopupWindow::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  inherited::MouseUp(AButton, AShift, X, Y);
  if (FSizingCapture) StopSizing(true);
}

void TkxCustomEditPopupWindow::KeyDown(WORD& AKey, TShiftState AShift) {
  if (AKey == VK_ESCAPE && FSizingCapture) StopSizing(false);
  inherited::KeyDown(AKey, AShift);
}

void TkxCustomEditPopupWindow::StopSizing(bool AApply) {
  if (!FSizingCapture) return;
  FSizingCapture = false;
  if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
  FreeAndNil(FSizeFrame);
  if (!AApply || FSizeFrameBounds.IsEmpty()) return;
  GetEdit()->SetPopupSizeChanged();
  LockCheckSize();
  SetBoundsRect(FSizeFrameBounds);
  UnlockCheckSize();
  RecalculateAndRepaint();
  GetEdit()->StorePopupSize();
}

void TkxCustomEditPopupWindow::HandleCharForFocus(TMessage& AMessage) {
  if (IsVisible()) SendCharToFocus(static_cast<WideChar>(AMessage.WParam));
}

void TkxCustomEditPopupWindow::SendCharToFocus(WideChar AChar) {
  if (HWND focus = GetFocus()) SendMessageW(focus, WM_CHAR, AChar, 0);
}
