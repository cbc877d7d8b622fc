/*
 * Paints a skinned window's frame and client background from measures the view info has already
 * calculated. A caller brackets the drawing with BeginPaint and EndPaint, which set and clear the
 * device context that the drawing methods share. DrawWindowBorder goes from the edge areas through
 * caption, borders and menu separator to the scroll bars, while DrawWindowBackground fills the
 * client area on a client DC. The caption, the scroll bars and composited borders are put together
 * in a memory bitmap and copied over in one step, which avoids flicker. Cached renderings outlive
 * a paint, so a skin change calls for FlushCache.
 */
#include "skins/qxSkinsFormPainter.h"

#include <algorithm>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "skins/qxSkinsFormController.h"

namespace {

// A 32-bit memory bitmap to compose a piece in before it goes to the window at once.
class MemoryPiece {
public:
  // Sizes below zero count as zero. The canvas is locked here and unlocked in the destructor, so
  // the lock spans the uses of DC().
  MemoryPiece(int AWidth, int AHeight) : FBitmap(std::max(AWidth, 0), std::max(AHeight, 0), pf32bit) {
    FBitmap.GetCanvas()->Lock();
  }
  ~MemoryPiece() { FBitmap.GetCanvas()->Unlock(); }
  HDC DC() { return FBitmap.GetCanvas()->GetHandle(); }
  void CopyTo(HDC ADest, const TRect& R) { kxBlitRect(ADest, DC(), R, TPoint(0, 0), SRCCOPY); }

private:
  TkxBitmap FBitmap;
};

} // namespace

KX_CLASS_INFO(TqxSkinFormPainter) {}

TqxSkinFormPainter::TqxSkinFormPainter(TqxSkinFormNonClientAreaInfo* AViewInfo) : FViewInfo(AViewInfo) {
  FBackgroundCache = NewObject<TqxSkinElementCache>();
  for (auto& cache : FBordersCache) cache = NewObject<TqxSkinElementCache>();
  for (auto& cache : FIconsCache) cache = NewObject<TqxSkinElementCache>();
  // Frame parts of plain colours cost no more to fill than to copy.
  FBackgroundCache->SetFillsInPlace(true);
  for (auto* cache : FBordersCache) cache->SetFillsInPlace(true);
  for (auto* cache : FIconsCache) cache->SetFillsInPlace(true);
}

TqxSkinFormPainter::~TqxSkinFormPainter() {
  TObject::Free(FBackgroundCache);
  for (auto* cache : FBordersCache) TObject::Free(cache);
  for (auto* cache : FIconsCache) TObject::Free(cache);
}

// A DC passed in stays the caller's. One fetched here for a null ADC is marked in FNeedRelease, so
// that EndPaint releases just that one.
bool TqxSkinFormPainter::BeginPaint(HDC ADC) {
  FDC = ADC;
  FNeedRelease = !ADC;
  if (FNeedRelease)
    FDC = GetDCEx(FViewInfo->GetHandle(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS | DCX_VALIDATE);
  if (!FDC) {
    FNeedRelease = false;
    return false;
  }
  kxSharedPaintCanvas()->BeginPaint(FDC);
  return true;
}

void TqxSkinFormPainter::EndPaint() {
  // The shared canvas is ended while the DC is still valid, and FDC is cleared last because
  // ReleaseDC needs it.
  kxSharedPaintCanvas()->EndPaint();
  if (FNeedRelease) ReleaseDC(FViewInfo->GetHandle(), FDC);
  FNeedRelease = false;
  FDC = nullptr;
}

void TqxSkinFormPainter::FlushCache() {
  FBackgroundCache->Flush();
  for (auto* cache : FBordersCache) cache->Flush();
  for (auto* cache : FIconsCache) cache->Flush();
}

// Two tests: the update region, when there is one, and then the clipping of the current DC. R has
// to be in window coordinates, as FUpdateRgn is.
bool TqxSkinFormPainter::IsRectVisible(const TRect& R) {
  if (FViewInfo->FUpdateRgn && !RectInRegion(FViewInfo->FUpdateRgn, R.AsRECT())) return false;
  return RectVisible(FDC, R.AsRECT());
}

TqxSkinElement* TqxSkinFormPainter::GetFormContent() const {
  // DrawFrame and DrawBackground call through the result without a null test, so the fallback
  // matters while no painter info is set.
  return qxSkinElementOrEmpty(GetPainterInfo() ? GetPainterInfo()->FormContent : nullptr);
}

TColor TqxSkinFormPainter::GetFormContentTextColor() const {
  return GetPainter() ? GetPainter()->DefaultContentTextColor() : clWindowText;
}

// One side under 3 pixels is enough, the top included: thicknesses of 8, 8, 8 and 2 give true.
// DrawWindowBorder and DrawFrame both switch layout on this answer and have to agree.
bool TqxSkinFormPainter::IsBordersThin() const {
  for (TkxBorder side : {bLeft, bTop, bRight, bBottom})
    if (TqxSkinFormNonClientAreaInfo::FrameThickness(FViewInfo->FrameElement(side), side) < 3) return true;
  return false;
}

bool TqxSkinFormPainter::HasCaptionTextShadow() const {
  TColor shadow = FViewInfo->FCaptionTextShadowColor;
  // Inactive windows and tool windows get no shadow whatever the colour; clNone and clDefault both
  // count as no shadow.
  return GetActive() && !FViewInfo->ToolWindow() && shadow != clNone && shadow != clDefault;
}

// --- the frame

void TqxSkinFormPainter::DrawWindowBorder() {
  // The edge areas go first, so the caption and borders drawn later cover whatever they overlap.
  DrawMDIClientEdgeArea();
  DrawClientOffsetArea();
  const TRect& caption = FViewInfo->FBorderBounds[bTop];
  {
    // The bitmap begins at window point (0, 0) rather than at the caption's own corner, so text
    // and buttons can be drawn with their window coordinates unchanged.
    MemoryPiece piece(caption.Right, caption.Bottom);
    DrawCaption(piece.DC(), caption, FViewInfo->CaptionElement());
    piece.CopyTo(FDC, TRect(0, 0, caption.Right, caption.Bottom));
  }
  const TRect& bottom = FViewInfo->FBorderBounds[bBottom];
  if (IsBordersThin()) {
    DrawFrame(FDC, bottom, true, bBottom);
    // With thin borders the sides run on past the top of the bottom strip and end just above its
    // visible frame: in a window 300 high with a bottom thickness of 1 they end at 299. The bottom
    // strip is therefore drawn before them.
    int thickness = TqxSkinFormNonClientAreaInfo::FrameThickness(FViewInfo->FrameElement(bBottom), bBottom);
    for (TkxBorder side : {bLeft, bRight}) {
      TRect r = FViewInfo->FBorderBounds[side];
      r.Top = caption.Bottom;
      r.Bottom = FViewInfo->FWindowBounds.Bottom - thickness;
      if (IsRectVisible(r) && !r.IsEmpty()) DrawFrame(FDC, r, true, side);
    }
  } else {
    for (TkxBorder side : {bLeft, bRight, bBottom}) {
      TRect r = FViewInfo->FBorderBounds[side];
      // Here the sides fill only the height between the caption and the bottom strip, so they do
      // not overlap the strip.
      if (side != bBottom) {
        r.Top = caption.Bottom;
        r.Bottom = bottom.Top;
      }
      if (IsRectVisible(r) && !r.IsEmpty()) DrawFrame(FDC, r, FViewInfo->IsAlphaBlendUsed(), side);
    }
  }
  DrawMenuSeparator();
  DrawWindowScrollArea();
}

void TqxSkinFormPainter::DrawFrame(HDC DC, const TRect& R, bool AComposite, TkxBorder ASide) {
  TqxSkinElement* element = qxSkinElementOrEmpty(FViewInfo->FrameElement(ASide));
  // Without compositing the cached rendering goes straight to DC. The composite path below draws
  // the element anew on each call.
  if (!AComposite) {
    FBordersCache[std::size_t(ASide)]->DrawEx(DC, element, R, FrameState(), 0);
    return;
  }
  // Translucent frame pixels show the content colour under them, never old screen contents.
  MemoryPiece piece(R.Width(), R.Height());
  TRect area(0, 0, R.Width(), R.Height());
  GetFormContent()->Draw(piece.DC(), area, 0, FrameState());
  TRect frame = area;
  // A thin frame covers only its own thickness at the outer edge, and the rest of the strip keeps
  // the content colour. A left strip 8 wide with a thickness of 1 gets the frame in column 0 and
  // content in columns 1 to 7.
  if (IsBordersThin()) {
    int thickness = TqxSkinFormNonClientAreaInfo::FrameThickness(FViewInfo->FrameElement(ASide), ASide);
    if (ASide == bLeft) frame.Right = std::min<LONG>(frame.Right, thickness);
    if (ASide == bRight) frame.Left = std::max<LONG>(frame.Left, frame.Right - thickness);
    if (ASide == bBottom) frame.Top = std::max<LONG>(frame.Top, frame.Bottom - thickness);
  }
  element->Draw(piece.DC(), frame, 0, FrameState());
  piece.CopyTo(DC, R);
}

void TqxSkinFormPainter::DrawMDIClientEdgeArea() {
  if (!FViewInfo->FIsMDIClient || !FViewInfo->HasClientEdge()) return;
  int saved = SaveDC(FDC);
  TRect inner = FViewInfo->FWindowBounds;
  // Clipping out the inner rectangle confines the fill to the edge and leaves the MDI client's
  // interior untouched.
  inner.Inflate(-FViewInfo->FClientEdgeSize.cx, -FViewInfo->FClientEdgeSize.cy);
  ExcludeClipRect(FDC, inner.Left, inner.Top, inner.Right, inner.Bottom);
  GetFormContent()->Draw(FDC, FViewInfo->FWindowBounds, 0, esNormal);
  RestoreDC(FDC, saved);
}

void TqxSkinFormPainter::DrawClientOffsetArea() {
  int offset = FViewInfo->FClientOffset;
  if (offset <= 0 || FViewInfo->IsIconic()) return;
  int saved = SaveDC(FDC);
  TRect content = FViewInfo->ContentRect();
  TRect inner = content;
  // Only a ring of offset pixels inside the content rectangle is painted: content from 8 to 292
  // with an offset of 4 is filled at 8..12 and 288..292.
  inner.Inflate(-offset, -offset);
  ExcludeClipRect(FDC, inner.Left, inner.Top, inner.Right, inner.Bottom);
  DrawBackground(FDC, content);
  RestoreDC(FDC, saved);
}

void TqxSkinFormPainter::DrawMenuSeparator() {
  if (!FViewInfo->FHasMenu || FViewInfo->IsIconic()) return;
  FillRect(FDC, FViewInfo->FMenuSeparatorBounds.AsRECT(), GetSysColorBrush(COLOR_MENU));
}

void TqxSkinFormPainter::DrawWindowScrollArea() {
  if (!FViewInfo->IsIconic() && FViewInfo->HasScrollsArea()) DrawScrollBars();
}

void TqxSkinFormPainter::DrawScrollBars() {
  TqxSkinFormScrollBarsController* bars = FViewInfo->GetController()->GetScrollBarsController();
  if (!bars) return;
  for (TqxSkinFormScrollBar kind : {saeHorzScroll, saeVertScroll}) {
    TqxSkinFormScrollBarViewInfo* bar = bars->GetScrollBarViewInfo(kind);
    if (!bar->GetVisible()) continue;
    // Without a painter DrawScrollBar draws nothing, and the piece then shows plain window
    // background in the bar's place.
    DrawScrollBarPiece(bar->GetBounds(),
                       [&](TkxCanvas* ACanvas) { bars->DrawScrollBar(ACanvas, kind, GetPainter()); });
  }
  if (bars->GetSizeGripVisible() && GetPainter()) {
    const TRect& grip = bars->GetSizeGripBounds();
    DrawScrollBarPiece(grip, [&](TkxCanvas* ACanvas) { GetPainter()->DrawSizeGrip(ACanvas, grip); });
  }
}

// The piece is composed in memory over the window background, in window coordinates, and copied
// to the window at once.
void TqxSkinFormPainter::DrawScrollBarPiece(const TRect& R, const std::function<void(TkxCanvas*)>& ADraw) {
  if (R.IsEmpty()) return;
  MemoryPiece piece(R.Width(), R.Height());
  HDC DC = piece.DC();
  // Shifts the origin so that window point (R.Left, R.Top) falls on bitmap pixel (0, 0): for a bar
  // at x = 283, x = 290 lands in column 7.
  SetWindowOrgEx(DC, R.Left, R.Top, nullptr);
  DrawBackground(DC, R);
  TCanvas canvas;
  canvas.SetHandle(DC);
  TkxCanvas* kx_canvas = NewObject<TkxCanvas>(&canvas);
  ADraw(kx_canvas);
  TObject::Free(kx_canvas);
  canvas.SetHandle(nullptr);
  // CopyTo reads the bitmap from (0, 0), so the origin has to be back at zero first.
  SetWindowOrgEx(DC, 0, 0, nullptr);
  piece.CopyTo(FDC, R);
}

// --- the caption

void TqxSkinFormPainter::DrawCaption(HDC DC, const TRect& R, TqxSkinElement* AElement) {
  // Background, then text, then buttons: the later ones are drawn over the earlier.
  DrawCaptionBackground(DC, R, AElement);
  DrawCaptionTextArea(DC, FViewInfo->FCaptionTextBounds);
  TqxSkinFormIconInfoList* icons = FViewInfo->GetIconInfoList();
  for (int i = 0; i < icons->GetCount(); ++i) {
    TqxSkinFormIconInfo* icon = icons->GetItem(i);
    DrawIcon(DC, icon->FBounds, icon->FState, FViewInfo->IconElement(icon->FIconType), icon->FIconType);
  }
}

void TqxSkinFormPainter::DrawCaptionBackground(HDC DC, TRect R, TqxSkinElement* AElement) {
  // An iconic window is all caption: its bottom edge is the frame's.
  if (FViewInfo->IsIconic()) {
    DrawFrame(DC, R, FViewInfo->IsAlphaBlendUsed(), bBottom);
    // The caption rendering stops one row short so that the last row keeps the bottom frame just
    // drawn: for R from 0 to 30, row 29 stays.
    --R.Bottom;
  }
  FBordersCache[bTop]->DrawEx(DC, qxSkinElementOrEmpty(AElement), R, FrameState(), 0);
}

void TqxSkinFormPainter::DrawCaptionTextArea(HDC DC, TRect R) {
  const String& caption = FViewInfo->FCaption;
  if (caption.empty()) return;
  // Font, background mode and text colour are put back at the end, because the same DC goes on to
  // the buttons.
  HGDIOBJ font = SelectObject(DC, FViewInfo->FCaptionFont->GetHandle());
  int mode = SetBkMode(DC, TRANSPARENT);
  COLORREF color = GetTextColor(DC);
  if (HasCaptionTextShadow()) {
    SetTextColor(DC, ColorToRGB(FViewInfo->FCaptionTextShadowColor));
    DrawCaptionText(DC, R, caption);
  }
  // The text lies one pixel left of and above its shadow, shadow or not.
  R.Offset(-1, -1);
  SetTextColor(DC, ColorToRGB(FViewInfo->CaptionTextColor()));
  DrawCaptionText(DC, R, caption);
  SetTextColor(DC, color);
  SetBkMode(DC, mode);
  SelectObject(DC, font);
}

void TqxSkinFormPainter::DrawCaptionText(HDC DC, const TRect& R, const String& AText) {
  RECT r = R;
  DrawTextW(DC, AText.c_str(), int(AText.size()), &r,
            DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS);
}

void TqxSkinFormPainter::DrawIcon(HDC DC, const TRect& R, TqxSkinElementState AState,
                                  TqxSkinElement* AElement, TqxSkinFormIcon AIcon) {
  if (!RectVisible(DC, R.AsRECT())) return;
  // The menu button is the window's icon stretched to the bounds, outside the caches; with no icon
  // nothing is drawn. The other types index FIconsCache by their value.
  if (AIcon == sfiMenu) {
    if (HICON icon = FViewInfo->FSysMenuIcon)
      DrawIconEx(DC, R.Left, R.Top, icon, R.Width(), R.Height(), 0, nullptr, DI_NORMAL);
    return;
  }
  if (AElement) FIconsCache[std::size_t(AIcon)]->DrawEx(DC, AElement, R, AState, 0);
}

// --- the background

void TqxSkinFormPainter::DrawWindowBackground() {
  if (!GetPainterInfo()) return;
  int saved = SaveDC(FDC);
  // Window coordinates on the client DC.
  POINT origin{};
  GetWindowOrgEx(FDC, &origin);
  // FDC must be a client DC here. With the client at (8, 31) in the window, logical point (8, 31)
  // now lands on client pixel (0, 0); an origin already set on the DC is kept by adding to it.
  SetWindowOrgEx(FDC, origin.x + FViewInfo->FClientBounds.Left, origin.y + FViewInfo->FClientBounds.Top,
                 nullptr);
  DrawBackground(FDC, FViewInfo->FClientBounds);
  RestoreDC(FDC, saved);
}

void TqxSkinFormPainter::DrawBackground(HDC DC, const TRect& R) {
  int saved = SaveDC(DC);
  TRect content = FViewInfo->ContentRect();
  // The clip becomes the overlap of DC's own clip, the content rectangle and R, so nothing outside
  // the content is painted even when R reaches beyond it.
  IntersectClipRect(DC, content.Left, content.Top, content.Right, content.Bottom);
  IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  // The pattern is laid over the whole content rectangle, so every piece continues it.
  TqxSkinElement* element = GetFormContent();
  // An element without an image is drawn directly; only image patterns go through the cache.
  if (element->GetImage()->Empty())
    element->Draw(DC, content, 0, esNormal);
  else
    FBackgroundCache->DrawEx(DC, element, content, esNormal, 0);
  RestoreDC(DC, saved);
}
