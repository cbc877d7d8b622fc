/*
 * Positions, shapes and paints the windows shown during a drag. For an image, Init fixes the size
 * and the hot spot, and each MoveTo then places the window so that the hot spot lies on the given
 * point. TkxDragImage keeps a bitmap as large as its window, which is drawn on beforehand and
 * copied out by Paint. The sizing frame paints its whole surface and relies on a window region to
 * leave just the band visible. The arrow computes its rectangle beside the area, resizes its
 * bitmap through SetBounds and draws last, using a colour key or a window region to hide its
 * background.
 */
#include "controls/kxControlsDragImages.h"

#include <algorithm>

#include "controls/kxControlsRoutines.h"
#include "foundation/qxCore.h"

namespace {

// Decides both alpha blending and colour-key transparency; where it is false, the arrow is cut out
// with a window region instead.
bool layered_windows_available() { return qxPlatformWin2000 || qxPlatformWinXPOrLater; }

} // namespace

// --- TkxCustomDragImage ---------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomDragImage) {
  C.Message(WM_ERASEBKGND, &TkxCustomDragImage::WMEraseBkgnd);
  C.Message(WM_NCHITTEST, &TkxCustomDragImage::WMNCHitTest);
}

TkxCustomDragImage::TkxCustomDragImage(TComponent* AOwner) : TkxPopupWindow(AOwner) {
  TCustomForm::SetBounds(0, 0, 0, 0);
  SetAlphaBlend(true);
  // On the scale of 0 to 255 this is about 70 percent opaque.
  SetAlphaBlendValue(180);
  SetPopupMode(pmExplicit);
}

TkxCustomDragImage::~TkxCustomDragImage() = default;

void TkxCustomDragImage::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  // An owned window stays above its owner, so the popup parent, or failing that the active form,
  // is used. The test against this keeps the window from owning itself; with no candidate it is
  // unowned.
  TCustomForm* owner = GetPopupParent();
  if (!owner && Screen) owner = Screen->GetActiveForm();
  AParams.WndParent = owner && owner != this ? owner->GetHandle() : nullptr;
}

// A nonzero result tells Windows the background is done, so nothing flashes up before Paint covers
// the window.
void TkxCustomDragImage::WMEraseBkgnd(TMessage& AMessage) { AMessage.Result = 1; }

// Windows goes on to the windows of the same thread underneath, so the control below the image is
// the one found under the cursor.
void TkxCustomDragImage::WMNCHitTest(TMessage& AMessage) { AMessage.Result = HTTRANSPARENT; }

void TkxCustomDragImage::Init(const TRect& ASourceBounds, const TPoint& ASourcePoint) {
  SetBounds(GetLeft(), GetTop(), ASourceBounds.Width(), ASourceBounds.Height());
  // With source bounds (100, 50)-(180, 74) and the point (110, 60), the window becomes 80 by 24
  // and the offset (10, 10). MoveTo(300, 200) then puts its corner at (290, 190).
  FPositionOffset = TPoint(ASourcePoint.X - ASourceBounds.Left, ASourcePoint.Y - ASourceBounds.Top);
}

void TkxCustomDragImage::MoveTo(const TPoint& APosition) {
  // The handle comes first because the sizing frame's SetBounds applies its region only to an
  // existing window.
  HandleNeeded();
  SetBounds(APosition.X - FPositionOffset.X, APosition.Y - FPositionOffset.Y, GetWidth(), GetHeight());
}

void TkxCustomDragImage::Show(int ACmdShow) {
  ShowWindow(GetHandle(), ACmdShow);
  Update();
}

void TkxCustomDragImage::Hide() {
  // Unlike Show, this does not ask for the handle unconditionally, which would create a window
  // just to hide it.
  if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
}

bool TkxCustomDragImage::GetVisible() { return HandleAllocated() && IsWindowVisible(GetHandle()); }

void TkxCustomDragImage::SetVisible(bool AValue) {
  // Compared with the real state of the window, not a stored flag, so a direct Show or Hide is
  // taken into account.
  if (AValue == GetVisible()) return;
  if (AValue)
    Show(SW_SHOWNA);
  else
    Hide();
}

bool TkxCustomDragImage::AlphaBlended() { return GetAlphaBlend() && layered_windows_available(); }

// --- TkxDragImage ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxDragImage) {}

TkxDragImage::TkxDragImage(TComponent* AOwner) : TkxCustomDragImage(AOwner), FImage(NewObject<TkxBitmap>()) {}

TkxDragImage::~TkxDragImage() { FreeAndNil(FImage); }

void TkxDragImage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The resulting size is used rather than the requested one, so bitmap and window agree even if
  // the inherited call settles on another.
  if (FImage) FImage->SetSize(GetWidth(), GetHeight());
}

void TkxDragImage::Paint() {
  inherited::Paint();
  TCustomForm::GetCanvas()->Draw(0, 0, FImage);
}

// --- TkxSizeFrame ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxSizeFrame) {}

TkxSizeFrame::TkxSizeFrame(int AFrameWidth) : TkxCustomDragImage(nullptr), FFrameWidth(AFrameWidth) {
  SetAlphaBlend(false);
  FRegion = NewObject<TkxRegion>();
  // A two-colour pattern brush gives the checkered look; Paint fills the whole client area with it
  // and the window region trims the rest.
  TCustomForm::GetCanvas()->GetBrush()->SetBitmap(AllocPatternBitmap(clBlack, clWhite));
}

TkxSizeFrame::~TkxSizeFrame() { FreeAndNil(FRegion); }

void TkxSizeFrame::Paint() { TCustomForm::GetCanvas()->FillRect(GetClientRect()); }

void TkxSizeFrame::DrawSizeFrame(const TRect& R) {
  // The region must be set before the bounds, since SetBounds is what hollows it and hands it to
  // the window.
  FRegion->Combine(NewObject<TkxRegion>(0, 0, R.Width(), R.Height()), roSet);
  SetBoundsRect(R);
}

void TkxSizeFrame::DrawSizeFrame(const TRect& R, TkxRegion* ARegion) {
  // The false leaves ARegion with the caller; only its shape is copied.
  FRegion->Combine(ARegion, roSet, false);
  SetBoundsRect(R);
}

// Leaves the band of the frame width inside the region's outline.
void TkxSizeFrame::HollowRegion() {
  auto* inner = NewObject<TkxRegion>();
  inner->Combine(FRegion, roSet, false);
  const TPoint shifts[] = {{FFrameWidth, 0}, {0, FFrameWidth}, {-FFrameWidth, 0}, {0, -FFrameWidth}};
  // Intersecting with a copy shifted each way trims one side at a time. For an outline of 100 by
  // 60 and a frame of 4, inner ends as (4, 4)-(96, 56), and subtracting it leaves a band 4 wide.
  for (const TPoint& shift : shifts) {
    auto* moved = NewObject<TkxRegion>();
    moved->Combine(inner, roSet, false);
    moved->Offset(shift);
    inner->Combine(moved, roIntersect);
  }
  FRegion->Combine(inner, roSubtract);
}

void TkxSizeFrame::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // With a frame of 4, a side of 8 or less has no room for a hole, so the window keeps the region
  // it has.
  if (!HandleAllocated() || 2 * FFrameWidth >= GetWidth() || 2 * FFrameWidth >= GetHeight()) return;
  if (!FFillSelection) HollowRegion();
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  // Window regions are relative to the window, so a plain move finds them equal and skips
  // SetWindowRgn and the redraw it forces.
  const bool same = GetWindowRgn(GetHandle(), current) != ERROR && FRegion->IsEqual(current);
  DeleteObject(current);
  if (same) return;
  // After SetWindowRgn the system owns the handle it was given. It therefore gets a copy, which is
  // not deleted here, and FRegion keeps its own.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, FRegion->GetHandle(), nullptr, RGN_COPY);
  SetWindowRgn(GetHandle(), copy, TRUE);
}

// --- TkxDragAndDropArrow --------------------------------------------------------------------

KX_CLASS_INFO(TkxDragAndDropArrow) {}

TkxDragAndDropArrow::TkxDragAndDropArrow(bool ATransparent)
    : TkxDragImage(nullptr), FTransparent(ATransparent) {
  SetAlphaBlend(false);
  if (Transparent()) {
    SetTransparentColorValue(GetBackgroundColor());
    SetTransparentColor(true);
  }
}

bool TkxDragAndDropArrow::Transparent() { return FTransparent && layered_windows_available(); }

TRect TkxDragAndDropArrow::ArrowBounds(const TRect& AAreaBounds, const TRect& AClientRect,
                                       TkxArrowPlace APlace) {
  constexpr int kLength = 9, kHalfWidth = 5;
  TRect r = AAreaBounds;
  // An edge outside the client area is pulled to its nearest pixel, at most Right - 1 or Bottom -
  // 1. An empty client rectangle means no limit.
  if (!AClientRect.IsEmpty()) {
    r.Left = std::clamp(r.Left, AClientRect.Left, AClientRect.Right - 1);
    r.Right = std::clamp(r.Right, AClientRect.Left, AClientRect.Right - 1);
    r.Top = std::clamp(r.Top, AClientRect.Top, AClientRect.Bottom - 1);
    r.Bottom = std::clamp(r.Bottom, AClientRect.Top, AClientRect.Bottom - 1);
  }
  switch (APlace) {
  case apLeft:
  case apRight:
    // The arrow is centred on the area's top edge, not its middle. For the area (20, 40)-(120,
    // 60), apLeft gives (11, 35)-(20, 46), which is 9 wide and 11 high.
    r.Bottom = r.Top + 1;
    r.Inflate(0, kHalfWidth);
    if (APlace == apLeft) {
      r.Right = r.Left;
      r.Left -= kLength;
    } else {
      r.Left = r.Right;
      r.Right += kLength;
    }
    break;
  case apTop:
  case apBottom:
    // Likewise centred on the left edge: for the same area, apTop gives (15, 31)-(26, 40).
    r.Right = r.Left + 1;
    r.Inflate(kHalfWidth, 0);
    if (APlace == apTop) {
      r.Bottom = r.Top;
      r.Top -= kLength;
    } else {
      r.Top = r.Bottom;
      r.Bottom += kLength;
    }
    break;
  }
  return r;
}

// For apLeft in a 9 by 11 rectangle at the origin, the drawn tip is (8, 5), on the side facing the
// area. With AExtend 1 it moves to (9, 5), because a polygon region leaves out its right and
// bottom edges and would otherwise clip the drawn border.
std::vector<TPoint> TkxDragAndDropArrow::ArrowPoints(const TRect& R, TkxArrowPlace APlace, int AExtend) {
  const int l = R.Left, t = R.Top, r = R.Right, b = R.Bottom, e = AExtend;
  switch (APlace) {
  case apLeft:
    return {{l + 3, t - e},     {l + 3, t + 3},     {l, t + 3},        {l, b + e - 4},
            {l + 3, b + e - 4}, {l + 3, b + e - 1}, {r + e - 1, t + 5}};
  case apTop:
    return {{l + 3, t},         {r + e - 4, t}, {r + e - 4, t + 3}, {r + e - 1, t + 3},
            {l + 5, b + e - 1}, {l, t + 3},     {l + 3, t + 3}};
  case apRight:
    return {{r + e - 4, t - e},     {r + e - 4, t + 3},     {r + e - 1, t + 3}, {r + e - 1, b + e - 4},
            {r + e - 4, b + e - 4}, {r + e - 4, b + e - 1}, {l, t + 5}};
  case apBottom:
  default:
    return {{l + 3, b + e - 1}, {r + e - 4, b + e - 1}, {r + e - 4, b + e - 4}, {r + e - 1, b + e - 4},
            {l + 5, t - e},     {l - e, b + e - 4},     {l + 3, b - 4}};
  }
}

void TkxDragAndDropArrow::Init(TControl* AOwner, const TRect& AAreaBounds, const TRect& AClientRect,
                               TkxArrowPlace APlace) {
  Init(AOwner ? AOwner->ClientToScreen(TPoint(0, 0)) : TPoint(0, 0), AAreaBounds, AClientRect, APlace);
}

void TkxDragAndDropArrow::Init(const TPoint& AOwnerOrigin, const TRect& AAreaBounds, const TRect& AClientRect,
                               TkxArrowPlace APlace) {
  TRect bounds = ArrowBounds(AAreaBounds, AClientRect, APlace);
  bounds.Offset(AOwnerOrigin.X, AOwnerOrigin.Y);
  HandleNeeded();
  // Setting the bounds also resizes the bitmap, so the drawing has to follow it.
  SetBoundsRect(bounds);
  DrawArrow(APlace);
}

void TkxDragAndDropArrow::DrawArrow(TkxArrowPlace APlace) {
  const TRect r = GetImage()->GetClientRect();
  TkxCanvas* canvas = GetCanvas();
  canvas->FillRect(r, GetBackgroundColor());
  canvas->GetBrush()->SetColor(clLime);
  canvas->GetPen()->SetColor(clBlack);
  canvas->Polygon(ArrowPoints(r, APlace, 0));
  // The colour key already hides the background. Without it the window is cut to the outline, and
  // the region passes to the system, so it is not deleted here.
  if (Transparent()) return;
  std::vector<POINT> outline;
  for (const TPoint& p : ArrowPoints(r, APlace, 1)) outline.push_back(POINT{p.X, p.Y});
  SetWindowRgn(GetHandle(), CreatePolygonRgn(outline.data(), static_cast<int>(outline.size()), ALTERNATE),
               TRUE);
}
