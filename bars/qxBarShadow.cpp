/*
 * Draws the drop shadow of a bar, and of the owner rectangle it opens from, with thin popup
 * windows laid along the right and bottom edges. SetOwnerBounds puts the two rectangles in a fixed
 * order and calls Refresh, which destroys the old strips and adds new ones. Each strip computes
 * its own alpha image when it gets its bounds, and shows it as a layered window if the shadow is
 * visible. SetVisible later shows or hides the same strips without computing them again.
 */
#include "bars/qxBarShadow.h"

#include <utility>
#include <vector>

#include "bars/qxBar.h"
#include "bars/qxBarPaintRoutines.h"
#include "controls/kxControlsRoutines.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/RtlMath.h"

KX_CLASS_INFO(TqxBarShadowPart) {}
KX_CLASS_INFO(TqxBarShadow) {}

// --- a part ---------------------------------------------------------------------------------------

TqxBarShadowPart::TqxBarShadowPart(TqxBarShadow* AOwner, TqxBarShadowPartKind AKind,
                                   TqxBarShadowCorners ACorners)
    : TCustomControl(nullptr), FCorners(ACorners), FKind(AKind), FOwner(AOwner) {
  FImage = NewObject<TkxBitmap32>();
  SetVisible(false);
}

TqxBarShadowPart::~TqxBarShadowPart() {
  if (HandleAllocated()) DestroyHandle();
  FreeAndNil(FImage);
}

bool TqxBarShadowPart::IsDrawn() const {
  const int size = FOwner->GetShadowSize();
  // A soft end needs the full shadow size in both directions, so a smaller strip is left out. With
  // size 4, a bar 7 high would have a right strip of only 7 - 4 = 3 and gets none. Strips without
  // soft ends have no lower limit.
  return FCorners.Empty() || (GetWidth() >= size && GetHeight() >= size);
}

void TqxBarShadowPart::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style = WS_POPUP;
  AParams.ExStyle = TqxBarShadow::GetTransparent() ? WS_EX_LAYERED : 0;
  HWND bar = FOwner->GetOwner()->GetHandle();
  // A topmost bar needs topmost strips: otherwise the two would lie in different layers of the
  // window order, and Show could not place them together.
  if (GetWindowLongW(bar, GWL_EXSTYLE) & WS_EX_TOPMOST) AParams.ExStyle |= WS_EX_TOPMOST;
  // For a popup window this is the owner, not a container: the strip is not clipped to the bar,
  // and Windows destroys it along with the bar's window.
  AParams.WndParent = bar;
  AParams.WindowClass.style = 0;
}

void TqxBarShadowPart::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
  case WM_NCHITTEST:
    // Mouse input passes through the strip to the window of the same thread beneath it.
    AMessage.Result = HTTRANSPARENT;
    return;
  case WM_ERASEBKGND:
    AMessage.Result = 0;
    return;
  case WM_PAINT:
    // What a layered part shows comes only from its image.
    DefaultHandler(AMessage);
    AMessage.Result = 0;
    return;
  default:
    TCustomControl::WndProc(AMessage);
  }
}

void TqxBarShadowPart::UpdateBounds(const TRect& ABounds) {
  // The bounds come first because the image is computed from the new width and height, and Show
  // needs the finished image.
  SetBoundsRect(ABounds);
  CalcImage();
  if (FOwner->GetVisible()) Show();
}

void TqxBarShadowPart::CalcImage() {
  using qxBarShadowCorners::scLeft, qxBarShadowCorners::scRight, qxBarShadowCorners::scTop;
  if (!IsDrawn()) return;
  const int S = FOwner->GetShadowSize();
  const int W = GetWidth(), H = GetHeight();
  // Alpha per pixel, top row first: 15 steps fading away from the edge that casts the shadow.
  std::vector<int> alpha(static_cast<std::size_t>(W) * H);
  auto at = [&](int X, int Y) -> int& { return alpha[static_cast<std::size_t>(Y) * W + X]; };
  // Horizontal strips fade downwards, vertical ones to the right. With a thickness of 4 the alpha
  // values are 60, 45, 30 and 15, counted from the edge.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) at(x, y) = 15 * (FKind == spHorizontal ? H - y : W - x);
  // A soft end: k counts from the strip's end inward, l across the strip.
  auto soften = [&](int X, int Y, int K) {
    // Scales the alpha by (K + 1) / (S + 1). With S = 4, a value of 60 becomes 12 at the very end
    // and 48 at the fourth pixel. Where two soft ends overlap, a pixel is scaled twice.
    if (X >= 0 && X < W && Y >= 0 && Y < H) at(X, Y) = MulDiv(at(X, Y), K + 1, S + 1);
  };
  for (int k = 0; k < S; ++k)
    for (int l = 0; l < S; ++l) {
      if (FCorners.Contains(scLeft)) soften(k, l, k);
      if (FCorners.Contains(scRight)) soften(W - 1 - k, l, k);
      if (FCorners.Contains(scTop)) soften(l, k, k);
    }
  // Black with that alpha (premultiplied black is black), bottom row first.
  TRGBColors colors(alpha.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      colors[static_cast<std::size_t>(H - 1 - y) * W + x] = static_cast<DWORD>(at(x, y)) << 24;
  FImage->SetSize(W, H);
  FImage->SetBitmapColors(colors);
}

void TqxBarShadowPart::Show() {
  if (!IsDrawn()) return;
  TWinControl* bar = FOwner->GetOwner();
  // A shadow never brings back the window of a bar that has lost it.
  if (!bar->HandleAllocated()) return;
  if (TqxBarShadow::GetTransparent()) {
    SIZE size{GetClientWidth(), GetClientHeight()};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // GetHandle creates the strip's window if there is none. The null position leaves the window
    // where its bounds put it, and only size and picture are set.
    qxUpdateLayeredWindow(GetHandle(), nullptr, nullptr, &size, FImage->GetCanvas()->GetHandle(), &source, 0,
                          &blend, ULW_ALPHA);
    // Windows keeps its own copy of a layered window's picture, so the bitmap's handle can be
    // released until the next Show.
    FImage->Dormant();
  }
  SetWindowZOrder(GetHandle(), bar->GetHandle(), false, SWP_SHOWWINDOW);
}

void TqxBarShadowPart::Hide() {
  if (!HandleAllocated()) return;
  ShowWindow(GetHandle(), SW_HIDE);
  // The window is given up, not just hidden. The next Show creates it anew, and CreateParams then
  // reads the bar's topmost state again.
  DestroyHandle();
}

// --- the shadow -----------------------------------------------------------------------------------

TqxBarShadow::~TqxBarShadow() { DestroyParts(); }

bool TqxBarShadow::GetTransparent() {
  // Layered windows need the system function to be present, and a screen with more than 8 bits of
  // colour per pixel.
  return qxUpdateLayeredWindow != nullptr && qxBarScreenColorDepth() > 8;
}

// Parts fill the array from the front without gaps, so the first null marks the end. SetVisible
// relies on this too.
int TqxBarShadow::GetPartCount() const {
  int count = 0;
  while (count < kMaxParts && FParts[count] != nullptr) ++count;
  return count;
}

void TqxBarShadow::SetOwnerBounds(const TRect& AR1, const TRect& AR2) {
  R1 = AR1;
  R2 = AR2;
  // True when one rectangle lies directly above the other, or when there is no owner rectangle at
  // all.
  FHorizontal = R1.IsEmpty() || R1.Bottom == R2.Top || R1.Top == R2.Bottom;
  // R1 is the upper (horizontal) or the left (vertical) of the two from here on.
  if ((FHorizontal && !R1.IsEmpty() && R1.Top == R2.Bottom) || (!FHorizontal && R1.Left == R2.Right))
    std::swap(R1, R2);
  Refresh();
}

void TqxBarShadow::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  for (TqxBarShadowPart* part : FParts) {
    if (part == nullptr) break;
    if (AValue)
      part->Show();
    else
      part->Hide();
  }
}

void TqxBarShadow::DestroyParts() {
  for (TqxBarShadowPart*& part : FParts) FreeAndNil(part);
}

void TqxBarShadow::AddPart(const TRect& ABounds, TqxBarShadowPartKind AKind, TqxBarShadowCorners ACorners) {
  // An empty strip takes no place in the array, so callers need not test for bars smaller than the
  // shadow.
  if (ABounds.IsEmpty()) return;
  const int index = GetPartCount();
  if (index == kMaxParts) return;
  FParts[index] = NewObject<TqxBarShadowPart>(this, AKind, ACorners);
  FParts[index]->UpdateBounds(ABounds);
}

void TqxBarShadow::Refresh() {
  using qxBarShadowCorners::scLeft, qxBarShadowCorners::scRight, qxBarShadowCorners::scTop;
  DestroyParts();
  const int S = GetShadowSize();
  const bool owned = !R1.IsEmpty();
  if (FHorizontal) {
    if (owned) AddPart(TRect(R1.Right, R1.Top + S, R1.Right + S, R1.Bottom), spVertical, {scTop});
    // The shadow is moved right and down by S. For a lone bar of 100 by 50 at the origin and S =
    // 4, this strip covers x 4 to 104 and y 50 to 54, and the right strip covers y 4 to 50. The
    // corner thus belongs to the bottom strip alone.
    AddPart(TRect(R2.Left + S, R2.Bottom, R2.Right + S, R2.Bottom + S), spHorizontal, {scLeft, scRight});
    // Where the upper rectangle sticks out to the left or right of the lower one, its uncovered
    // bottom edge gets a strip. Only the outer end is soft, as the inner one meets the lower
    // rectangle.
    if (owned && R1.Left + S < R2.Left)
      AddPart(TRect(R1.Left + S, R1.Bottom, R2.Left, R1.Bottom + S), spHorizontal, {scLeft});
    if (owned && R2.Right < R1.Right)
      AddPart(TRect(R2.Right, R1.Bottom, R1.Right + S, R1.Bottom + S), spHorizontal, {scRight});
    if (!owned || R1.Right < R2.Right)
      AddPart(TRect(R2.Right, R2.Top + S, R2.Right + S, R2.Bottom), spVertical, {scTop});
    else
      // It goes on from the owner's right shadow: no soft top.
      AddPart(TRect(R2.Right, R2.Top, R2.Right + S, R2.Bottom), spVertical, {});
    return;
  }
  // From here on the rectangles stand side by side and both exist, since an empty R1 counts as
  // horizontal.
  AddPart(TRect(R2.Right, R2.Top + S, R2.Right + S, R2.Bottom), spVertical, {scTop});
  if (R1.Top + S < R2.Top) AddPart(TRect(R1.Right, R1.Top + S, R1.Right + S, R2.Top), spVertical, {scTop});
  // If the left rectangle reaches further down, its right edge shows again below R2 and needs a
  // strip there. Otherwise its bottom strip stops at R1.Right, where R2 begins.
  if (R2.Bottom < R1.Bottom) {
    AddPart(TRect(R1.Left + S, R1.Bottom, R1.Right + S, R1.Bottom + S), spHorizontal, {scLeft, scRight});
    AddPart(TRect(R1.Right, R2.Bottom, R1.Right + S, R1.Bottom), spVertical, {});
  } else {
    AddPart(TRect(R1.Left + S, R1.Bottom, R1.Right, R1.Bottom + S), spHorizontal, {scLeft});
  }
  // A right rectangle that reaches lower has a free bottom left corner, so its strip starts S
  // further in with a soft end. Otherwise the strip starts hard at R2.Left, and with equal bottoms
  // it carries on the left rectangle's strip without a break.
  if (R1.Bottom < R2.Bottom)
    AddPart(TRect(R2.Left + S, R2.Bottom, R2.Right + S, R2.Bottom + S), spHorizontal, {scLeft, scRight});
  else
    AddPart(TRect(R2.Left, R2.Bottom, R2.Right + S, R2.Bottom + S), spHorizontal, {scRight});
}
