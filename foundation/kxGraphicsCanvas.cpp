// Regions, the canvas's fills, frames, clip regions and saved states, and the screen and paint
// canvases. The canvas's text, shapes and bitmap operations are in kxGraphicsCanvasText.cpp.

#include "foundation/kxGraphicsCanvas.h"

#include <algorithm>

#include "platform/win/winuser.h"

namespace {

// Floor division, so tiles to the left of or above the origin line up with the others.
int floor_div(int A, int B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }

} // namespace

// --- TkxRegion ----------------------------------------------------------------------------------

KX_CLASS_INFO(TkxRegion) {}

// Takes the handle as it is; the destructor deletes it, so the caller must not delete it or hand
// it to a second TkxRegion.
TkxRegion::TkxRegion(HRGN AHandle) : FHandle(AHandle) {}

TkxRegion::TkxRegion(const TRect& ABounds) : FHandle(CreateRectRgnIndirect(ABounds.AsRECT())) {}

// A real, empty GDI region and not a null handle, because CombineRgn and GetClipRgn write into a
// region that must already exist.
TkxRegion::TkxRegion() : FHandle(CreateRectRgn(0, 0, 0, 0)) {}

TkxRegion::TkxRegion(int ALeft, int ATop, int ARight, int ABottom)
    : FHandle(CreateRectRgn(ALeft, ATop, ARight, ABottom)) {}

TkxRegion::~TkxRegion() {
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
}

TkxRegion* TkxRegion::CreateRoundCorners(const TRect& ABounds, int AWidthEllepse, int AHeightEllepse) {
  return CreateRoundCorners(ABounds.Left, ABounds.Top, ABounds.Right, ABounds.Bottom, AWidthEllepse,
                            AHeightEllepse);
}

// The result is a new object the caller has to free. Bounds of (0, 0, 10, 10) reach GDI as (1, 1,
// 10, 10).
TkxRegion* TkxRegion::CreateRoundCorners(int ALeft, int ATop, int ARight, int ABottom, int AWidthEllepse,
                                         int AHeightEllepse) {
  return NewObject<TkxRegion>(
      CreateRoundRectRgn(ALeft + 1, ATop + 1, ARight, ABottom, AWidthEllepse, AHeightEllepse));
}

// The result replaces this region. A null ARegion leaves it unchanged.
void TkxRegion::Combine(TkxRegion* ARegion, TkxRegionOperation AOperation, bool ADestroyRegion) {
  if (!ARegion) return;
  // RGN_COPY copies the first source operand, so roSet has to pass ARegion there; the general call
  // below would copy this region onto itself.
  if (AOperation == roSet) {
    CombineRgn(FHandle, ARegion->FHandle, nullptr, RGN_COPY);
  } else {
    // Indexed by the operation's numeric value, so the order of the modes has to follow the order
    // of TkxRegionOperation.
    static constexpr int modes[] = {RGN_COPY, RGN_OR, RGN_DIFF, RGN_AND};
    CombineRgn(FHandle, FHandle, ARegion->FHandle, modes[AOperation]);
  }
  // A region combined with itself is kept even when ADestroyRegion is set, since freeing it would
  // destroy the object that holds the result.
  if (ADestroyRegion && ARegion != this) ARegion->Free();
}

// Two empty regions count as equal whatever their handles are; otherwise GDI compares them by size
// and shape.
bool TkxRegion::IsEqual(TkxRegion* ARegion) {
  if (!ARegion) return false;
  return (GetIsEmpty() && ARegion->GetIsEmpty()) || EqualRgn(FHandle, ARegion->FHandle);
}

bool TkxRegion::IsEqual(HRGN ARegionHandle) { return EqualRgn(FHandle, ARegionHandle) != FALSE; }

void TkxRegion::Offset(int DX, int DY) { OffsetRgn(FHandle, DX, DY); }

bool TkxRegion::PtInRegion(int X, int Y) { return ::PtInRegion(FHandle, X, Y) != FALSE; }

// True as soon as some part of R lies in the region, not just when R is wholly inside it.
bool TkxRegion::RectInRegion(const TRect& R) { return ::RectInRegion(FHandle, R.AsRECT()) != FALSE; }

TRect TkxRegion::GetBoundsRect() const {
  RECT r{};
  if (GetRgnBox(FHandle, &r) == NULLREGION) return {0, 0, 0, 0};
  return r;
}

// GetRgnBox returns 0 on failure, which is not NULLREGION, so an invalid handle does not count as
// empty.
bool TkxRegion::GetIsEmpty() const {
  RECT r{};
  return GetRgnBox(FHandle, &r) == NULLREGION;
}

// --- TkxCanvas: origins, fills and frames -------------------------------------------------------

KX_CLASS_INFO(TkxCanvas) {}

TkxCanvas::TkxCanvas(TCanvas* ACanvas) : FCanvas(ACanvas) {}

// The wrapped canvas is not freed here; a subclass that creates one has to free it in its own
// destructor, which runs before this one. Regions and drawing objects still on the stacks are
// freed without being put back.
TkxCanvas::~TkxCanvas() {
  FCanvas = nullptr;
  for (TkxRegion* region : FSavedRegions) TObject::Free(region);
  for (auto& state : FSavedStates) {
    delete state.Font;
    delete state.Brush;
    delete state.Pen;
  }
}

// Adding this origin to a logical point gives the device point, as long as the mapping has no
// scaling. With the viewport at (10, 20) and the window at (0, 5) it is (10, 15).
TPoint TkxCanvas::GetDCOrigin() {
  TPoint viewport = GetViewportOrg(), window = GetWindowOrg();
  return {viewport.X - window.X, viewport.Y - window.Y};
}

TPoint TkxCanvas::GetViewportOrg() {
  POINT p{};
  GetViewportOrgEx(GetHandle(), &p);
  return p;
}

void TkxCanvas::SetViewportOrg(const TPoint& AValue) {
  SetViewportOrgEx(GetHandle(), AValue.X, AValue.Y, nullptr);
}

TPoint TkxCanvas::GetWindowOrg() {
  POINT p{};
  GetWindowOrgEx(GetHandle(), &p);
  return p;
}

void TkxCanvas::SetWindowOrg(const TPoint& AValue) {
  SetWindowOrgEx(GetHandle(), AValue.X, AValue.Y, nullptr);
}

void TkxCanvas::FillRect(const TRect& R, TColor AColor) {
  if (AColor == clNone) return;
  if (AColor != clDefault) SetBrushColor(AColor);
  FCanvas->FillRect(R);
}

// Paints just the tiles that touch R and cuts the outer ones to it. With AExcludeRect, R leaves
// the clip region afterwards, so later drawing cannot cover it.
void TkxCanvas::FillRect(const TRect& R, TBitmap* ABitmap, bool AExcludeRect) {
  if (R.IsEmpty()) return;
  if (!ABitmap || ABitmap->GetEmpty()) {
    FCanvas->FillRect(R);
  } else {
    const int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
    // Right and Bottom are exclusive, hence the - 1. For a tile width of 8 and R from -3 to 10,
    // the columns run from -1 to 1; a Right of 16 would also end at column 1.
    const int firstColumn = floor_div(R.Left, w), lastColumn = floor_div(R.Right - 1, w);
    const int firstRow = floor_div(R.Top, h), lastRow = floor_div(R.Bottom - 1, h);
    TCanvas* source = ABitmap->GetCanvas();
    for (int j = firstRow; j <= lastRow; ++j)
      for (int i = firstColumn; i <= lastColumn; ++i) {
        TRect tile{std::max<LONG>(i * w, R.Left), std::max<LONG>(j * h, R.Top),
                   std::min<LONG>((i + 1) * w, R.Right), std::min<LONG>((j + 1) * h, R.Bottom)};
        // The same piece in the bitmap's own coordinates. With a width of 8, column -1 cut to
        // -3..0 moves by 8 and reads source pixels 5..8.
        TRect from = tile;
        from.Offset(-i * w, -j * h);
        FCanvas->CopyRect(tile, source, from);
      }
  }
  if (AExcludeRect) ExcludeClipRect(R);
}

// Draws the border first, then shrinks R by the bordered sides and fills what is left. The
// shrinking happens even when ABorderColor is clNone, so that band then keeps what was under it.
void TkxCanvas::FillRect(TRect R, const TkxViewParams& AParams, TkxBorders ABorders, TColor ABorderColor,
                         int ALineWidth, bool AExcludeRect) {
  FrameRect(R, ABorderColor, ALineWidth, ABorders, AExcludeRect);
  if (ABorders.Contains(bLeft)) R.Left += ALineWidth;
  if (ABorders.Contains(bTop)) R.Top += ALineWidth;
  if (ABorders.Contains(bRight)) R.Right -= ALineWidth;
  if (ABorders.Contains(bBottom)) R.Bottom -= ALineWidth;
  // Has to follow FrameRect, which may have left the border colour in the brush.
  SetBrushColor(AParams.Color);
  FillRect(R, AParams.Bitmap, AExcludeRect);
}

namespace {

// The strips of a frame, in the order frames are drawn; they overlap at the corners.
template <typename F> void for_each_frame_strip(const TRect& R, int W, TkxBorders ABorders, F AAction) {
  // Clamping to the opposite side keeps a strip inside R when W is larger than R. For R from 0 to
  // 3 and W of 5, the left strip is 0..3.
  if (ABorders.Contains(bLeft)) AAction(TRect{R.Left, R.Top, std::min<LONG>(R.Left + W, R.Right), R.Bottom});
  if (ABorders.Contains(bRight))
    AAction(TRect{std::max<LONG>(R.Left, R.Right - W), R.Top, R.Right, R.Bottom});
  if (ABorders.Contains(bTop)) AAction(TRect{R.Left, R.Top, R.Right, std::min<LONG>(R.Top + W, R.Bottom)});
  if (ABorders.Contains(bBottom))
    AAction(TRect{R.Left, std::max<LONG>(R.Top, R.Bottom - W), R.Right, R.Bottom});
}

} // namespace

// The strips go through the bitmap overload of FillRect with no bitmap, which paints with the
// brush set here. With AExcludeFrame each strip is clipped out once drawn, so a later strip skips
// the corner it shares with an earlier one.
void TkxCanvas::FrameRect(const TRect& R, TColor Color, int ALineWidth, TkxBorders ABorders,
                          bool AExcludeFrame) {
  if (R.IsEmpty() || Color == clNone) return;
  if (Color != clDefault) SetBrushColor(Color);
  for_each_frame_strip(R, ALineWidth, ABorders,
                       [&](const TRect& AStrip) { FillRect(AStrip, nullptr, AExcludeFrame); });
}

void TkxCanvas::ExcludeFrameRect(const TRect& R, int ALineWidth, TkxBorders ABorders) {
  for_each_frame_strip(R, ALineWidth, ABorders, [&](const TRect& AStrip) { ExcludeClipRect(AStrip); });
}

// Right and bottom are painted after left and top, so they own the shared corners: with a width of
// 1, the top right and bottom left pixels get ARightBottomColor. The strips are not clamped to R,
// unlike those of FrameRect.
void TkxCanvas::DrawComplexFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor,
                                 TkxBorders ABorders, int ABorderWidth) {
  const int w = ABorderWidth;
  if (ABorders.Contains(bLeft)) FillRect({R.Left, R.Top, R.Left + w, R.Bottom}, ALeftTopColor);
  if (ABorders.Contains(bTop)) FillRect({R.Left, R.Top, R.Right, R.Top + w}, ALeftTopColor);
  if (ABorders.Contains(bRight)) FillRect({R.Right - w, R.Top, R.Right, R.Bottom}, ARightBottomColor);
  if (ABorders.Contains(bBottom)) FillRect({R.Left, R.Bottom - w, R.Right, R.Bottom}, ARightBottomColor);
}

// Draws a ring one pixel wide. A two-pixel edge takes two calls: the outer one on R and the inner
// one on R shrunk by a pixel per side.
void TkxCanvas::DrawEdge(const TRect& R, bool ASunken, bool AOuter, TkxBorders ABorders) {
  TColor leftTop, rightBottom;
  if (AOuter) {
    leftTop = ASunken ? clBtnShadow : cl3DLight;
    rightBottom = ASunken ? clBtnHighlight : cl3DDkShadow;
  } else {
    leftTop = ASunken ? cl3DDkShadow : clBtnHighlight;
    rightBottom = ASunken ? cl3DLight : clBtnShadow;
  }
  DrawComplexFrame(R, leftTop, rightBottom, ABorders, 1);
}

// GDI draws the focus rectangle by XOR, so a second call with the same R removes it. The brush
// stays white and the font black afterwards.
void TkxCanvas::DrawFocusRect(const TRect& R) {
  SetBrushColor(clWhite);
  GetFont()->SetColor(clBlack);
  // DrawFocusRect goes to the device context directly, so the handle and the font with its new
  // colour have to be in place first.
  FCanvas->RequiredState({csHandleValid, csFontValid});
  FCanvas->DrawFocusRect(R);
}

// GDI can draw just a whole focus rectangle, so the unwanted sides are clipped out while it is
// drawn.
void TkxCanvas::DrawFocusRectEx(const TRect& R, TkxBorders ABorders, bool AExclude) {
  if (ABorders.Empty()) return;
  SaveClipRegion();
  ExcludeFrameRect(R, 1, kxBordersAll - ABorders);
  DrawFocusRect(R);
  RestoreClipRegion();
  // Has to come after RestoreClipRegion, which would otherwise bring the excluded sides back into
  // the clip region.
  if (AExclude) ExcludeFrameRect(R, 1, ABorders);
}

// Nested focus rectangles, each one pixel further in, make a band AWidth pixels thick.
void TkxCanvas::DrawDesignSelection(TRect ARect, int AWidth) {
  for (int i = 0; i < AWidth; ++i) {
    DrawFocusRect(ARect);
    ARect.Inflate(-1, -1);
  }
}

// cmDstInvert inverts the destination and ignores the source, so the canvas can serve as its own
// source. The copy mode ends as cmSrcCopy, whatever it was before.
void TkxCanvas::InvertRect(const TRect& R) {
  SetCopyMode(cmDstInvert);
  CopyRect(R, FCanvas, R);
  SetCopyMode(cmSrcCopy);
}

// The strips must not overlap, because a pixel inverted twice returns to its old colour. For a 10
// by 10 square at 0 and a size of 2, the sides cover columns 0..2 and 8..10, and top and bottom
// just 2..8.
void TkxCanvas::InvertFrame(const TRect& R, int ABorderSize) {
  const int s = ABorderSize;
  InvertRect({R.Left, R.Top, R.Left + s, R.Bottom});
  InvertRect({R.Right - s, R.Top, R.Right, R.Bottom});
  InvertRect({R.Left + s, R.Top, R.Right - s, R.Top + s});
  InvertRect({R.Left + s, R.Bottom - s, R.Right - s, R.Bottom});
}

// Unlike FillRect, this gives clDefault no special meaning: the colour goes to the brush as it is.
void TkxCanvas::FillRegion(HRGN ARegion, TColor AColor) {
  if (AColor == clNone) return;
  SetBrushColor(AColor);
  FillRgn(GetHandle(), ARegion, GetBrush()->GetHandle());
}

void TkxCanvas::FrameRegion(HRGN ARegion, TColor AColor, int ABorderWidth, int ABorderHeight) {
  if (AColor == clNone) return;
  SetBrushColor(AColor);
  FrameRgn(GetHandle(), ARegion, GetBrush()->GetHandle(), ABorderWidth, ABorderHeight);
}

void TkxCanvas::DrawRegion(HRGN ARegion, TColor AContentColor, TColor ABorderColor, int ABorderWidth,
                           int ABorderHeight) {
  FillRegion(ARegion, AContentColor);
  FrameRegion(ARegion, ABorderColor, ABorderWidth, ABorderHeight);
}

void TkxCanvas::Pie(const TRect& R, const TPoint& ARadial1, const TPoint& ARadial2) {
  FCanvas->Pie(R.Left, R.Top, R.Right, R.Bottom, ARadial1.X, ARadial1.Y, ARadial2.X, ARadial2.Y);
}

// Font is the canvas's own object, not a copy, so later changes to the canvas font show through
// it. Bitmap is left as the caller had it.
void TkxCanvas::GetParams(TkxViewParams& AParams) {
  AParams.Color = GetBrush()->GetColor();
  AParams.Font = GetFont();
  AParams.TextColor = GetFont()->GetColor();
}

void TkxCanvas::SetParams(const TkxViewParams& AParams) {
  SetBrushColor(AParams.Color);
  SetFont(AParams.Font);
  // Follows SetFont so that TextColor overrides the colour the font came with.
  GetFont()->SetColor(AParams.TextColor);
}

// --- TkxCanvas: clip regions and saved states -------------------------------------------------------

TkxRegion* TkxCanvas::PathToRegion(bool AConsiderOrigin) {
  // GDI gives the region in device coordinates and takes the path out of the device context, so a
  // second call needs a new path.
  auto* region = NewObject<TkxRegion>(::PathToRegion(GetHandle()));
  if (AConsiderOrigin) {
    TPoint origin = GetDCOrigin();
    region->Offset(-origin.X, -origin.Y);
  }
  return region;
}

TkxRegion* TkxCanvas::GetClipRegion(bool AConsiderOrigin) {
  auto* region = NewObject<TkxRegion>();
  // GetClipRgn returns 1 when there is a clip region, 0 when there is none and -1 on failure; the
  // last two both take the large rectangle.
  if (GetClipRgn(GetHandle(), region->GetHandle()) != 1) SetRectRgn(region->GetHandle(), 0, 0, 30000, 30000);
  if (AConsiderOrigin) {
    TPoint origin = GetDCOrigin();
    // Device to logical: with an origin of (10, 20), a region starting at device (15, 20) starts
    // at logical (5, 0).
    region->Offset(-origin.X, -origin.Y);
  }
  return region;
}

// roSet selects ARegion directly and needs it non-null. The other operations read the current clip
// in the same coordinates, combine ARegion into it and select the result through a second call
// with roSet.
void TkxCanvas::SetClipRegion(TkxRegion* ARegion, TkxRegionOperation AOperation, bool ADestroyRegion,
                              bool AConsiderOrigin) {
  if (AOperation == roSet) {
    TPoint origin{0, 0};
    if (AConsiderOrigin) {
      origin = GetDCOrigin();
      ARegion->Offset(origin.X, origin.Y);
    }
    // GDI selects a copy of the region, so ARegion can be freed or moved back right after this.
    SelectClipRgn(GetHandle(), ARegion->GetHandle());
    if (ADestroyRegion)
      ARegion->Free();
    else if (AConsiderOrigin)
      ARegion->Offset(-origin.X, -origin.Y);
  } else {
    TkxRegion* clip = GetClipRegion(AConsiderOrigin);
    clip->Combine(ARegion, AOperation, ADestroyRegion);
    SetClipRegion(clip, roSet, true, AConsiderOrigin);
  }
}

// R is fully visible when cutting it to the clip region leaves it unchanged. An empty R counts as
// visible, since two empty regions are equal.
bool TkxCanvas::RectFullyVisible(const TRect& R) {
  TkxRegion* clip = GetClipRegion(true);
  TkxRegion* rect = NewObject<TkxRegion>(R);
  clip->Combine(rect, roIntersect, false);
  bool result = clip->IsEqual(rect);
  rect->Free();
  clip->Free();
  return result;
}

// Locks the canvas until the matching RestoreDC, so a save without its restore leaves it locked.
void TkxCanvas::SaveDC() {
  HDC handle = GetHandle();
  FCanvas->Lock();
  // The handle is stored with the state because a saved state belongs to one device context, and
  // the canvas may hold another by the time of the restore.
  FSavedDCs.push_back({handle, ::SaveDC(handle)});
}

void TkxCanvas::RestoreDC() {
  if (FSavedDCs.empty()) return;
  TkxDCState state = FSavedDCs.back();
  FCanvas->SetHandle(state.Handle);
  ::RestoreDC(state.Handle, state.State);
  // The DC now holds the objects it had at the save; the canvas selects its own again when next
  // used, so a brush or font changed meanwhile is not drawn with its old handle.
  FCanvas->Refresh();
  FSavedDCs.pop_back();
  FCanvas->Unlock();
}

// Saves the device context first and then copies of the drawing objects, which later changes to
// the canvas do not touch. It shares the stack of SaveDC, so the two kinds of save must nest
// properly.
void TkxCanvas::SaveState() {
  SaveDC();
  TkxCanvasState state{new TFont, new TBrush, new TPen};
  state.Font->Assign(GetFont());
  state.Brush->Assign(GetBrush());
  state.Pen->Assign(GetPen());
  FSavedStates.push_back(state);
}

void TkxCanvas::RestoreState() {
  if (FSavedStates.empty()) return;
  TkxCanvasState state = FSavedStates.back();
  FSavedStates.pop_back();
  SetFont(state.Font);
  SetBrush(state.Brush);
  SetPen(state.Pen);
  delete state.Font;
  delete state.Brush;
  delete state.Pen;
  // Comes last, mirroring SaveState, and takes the top entry of FSavedDCs; a SaveDC still open
  // since the SaveState would be popped in its place.
  RestoreDC();
}

void TkxCanvas::SaveClipRegion() { FSavedRegions.push_back(GetClipRegion(true)); }

void TkxCanvas::RestoreClipRegion() {
  if (FSavedRegions.empty()) return;
  TkxRegion* region = FSavedRegions.back();
  FSavedRegions.pop_back();
  SetClipRegion(region, roSet, true, true);
}

// --- the screen canvas ----------------------------------------------------------------------------

KX_CLASS_INFO(TScreenCanvas) {}

TScreenCanvas::~TScreenCanvas() { FreeDeviceContext(); }

// DCX_LOCKWINDOWUPDATE allows drawing while LockWindowUpdate is in force. Window and device
// context are both kept because ReleaseDC needs the pair.
void TScreenCanvas::CreateHandle() {
  FWindowHandle = GetDesktopWindow();
  FDeviceContext = GetDCEx(FWindowHandle, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  SetHandle(FDeviceContext);
}

void TScreenCanvas::FreeDeviceContext() {
  if (!FDeviceContext) return;
  // The canvas lets go of the handle before it is released, so it cannot draw on a device context
  // that went back to the system.
  SetHandle(nullptr);
  ReleaseDC(FWindowHandle, FDeviceContext);
  FDeviceContext = nullptr;
  FWindowHandle = nullptr;
}

KX_CLASS_INFO(TkxScreenCanvas) {}

TkxScreenCanvas::TkxScreenCanvas() : TkxCanvas(NewObject<TScreenCanvas>()) {}

// The base destructor just drops the pointer, so the screen canvas made in the constructor is
// freed here.
TkxScreenCanvas::~TkxScreenCanvas() { TObject::Free(FCanvas); }

void TkxScreenCanvas::Dormant() { static_cast<TScreenCanvas*>(FCanvas)->FreeDeviceContext(); }

// --- the paint canvas -----------------------------------------------------------------------------

KX_CLASS_INFO(TkxPaintCanvas) {}

TkxPaintCanvas::TkxPaintCanvas() : TkxCanvas(nullptr) {}

TkxPaintCanvas::~TkxPaintCanvas() = default;

// Makes room for the entry at FCounter, at least four at a time: 0 grows to 4, and the fifth level
// grows 4 to 8. Entries above FCounter are spare.
void TkxPaintCanvas::NewLevel() {
  const std::size_t needed = static_cast<std::size_t>(FCounter) + 1;
  if (FSavedStates.size() < needed) FSavedStates.resize(std::max(FSavedStates.size() + 4, needed));
}

void TkxPaintCanvas::BeginPaint(HDC ADC) {
  NewLevel();
  // Saved before the new canvas touches ADC, so EndPaint can give it back as the caller had it.
  // The previous canvas is kept for the enclosing level.
  FSavedStates[FCounter] = {FCanvas, ::SaveDC(ADC), true};
  auto* canvas = NewObject<TCanvas>();
  canvas->SetHandle(ADC);
  kxSyncCanvasWithDC(canvas, ADC);
  FCanvas = canvas;
  // Runs after the sync, so the state saved is the one taken from ADC. It goes on the base class's
  // own stack, not on the FSavedStates of this class.
  SaveState();
  ++FCounter;
}

void TkxPaintCanvas::BeginPaint(TCanvas* ACanvas) {
  NewLevel();
  FSavedStates[FCounter] = {FCanvas, 0, false};
  FCanvas = ACanvas;
  SaveState();
  ++FCounter;
}

// Undoes the last BeginPaint in reverse order; a call with no level open does nothing.
void TkxPaintCanvas::EndPaint() {
  if (FCounter <= 0) return;
  --FCounter;
  // Needs FCanvas to be still the canvas of this level, so it runs before the previous one is put
  // back.
  RestoreState();
  const TkxPaintCanvasState& level = FSavedStates[FCounter];
  // A device context that could not save its state (none, or gone) still had its canvas made.
  if (level.OwnsCanvas) {
    // Read before the canvas is freed, because the device context outlives it and is restored
    // last.
    HDC dc = FCanvas->GetHandle();
    FCanvas->Free();
    if (level.FSaveDC != 0) ::RestoreDC(dc, level.FSaveDC);
  }
  FCanvas = level.PrevCanvas;
}

// Each object is rebuilt from its description, so the canvas gets handles of its own and not those
// selected in ADC. A kind whose description cannot be read keeps the canvas's current settings.
void kxSyncCanvasWithDC(TCanvas* ACanvas, HDC ADC) {
  LOGFONTW font{};
  if (kxReadLogFont(static_cast<HFONT>(GetCurrentObject(ADC, OBJ_FONT)), font)) {
    ACanvas->GetFont()->SetHandle(CreateFontIndirectW(&font));
    ACanvas->GetFont()->SetColor(static_cast<TColor>(GetTextColor(ADC)));
  }
  LOGBRUSH brush{};
  if (kxReadLogBrush(static_cast<HBRUSH>(GetCurrentObject(ADC, OBJ_BRUSH)), brush)) {
    TBrush* target = ACanvas->GetBrush();
    target->SetHandle(CreateBrushIndirect(&brush));
    target->SetColor(static_cast<TColor>(brush.lbColor));
    TBrushStyle style = bsSolid;
    if (brush.lbStyle == BS_NULL)
      style = bsClear;
    else if (brush.lbStyle == BS_HATCHED && brush.lbHatch <= HS_DIAGCROSS)
      style = static_cast<TBrushStyle>(bsHorizontal + static_cast<int>(brush.lbHatch));
    target->SetStyle(style);
  }
  LOGPEN pen{};
  if (kxReadLogPen(static_cast<HPEN>(GetCurrentObject(ADC, OBJ_PEN)), pen)) {
    TPen* target = ACanvas->GetPen();
    target->SetHandle(CreatePenIndirect(&pen));
    target->SetColor(static_cast<TColor>(pen.lopnColor));
    // The mask drops the bits for pen type, end cap and join; a style beyond psAlternate becomes
    // psAlternate.
    target->SetStyle(static_cast<TPenStyle>(std::min<UINT>(pen.lopnStyle & PS_STYLE_MASK, psAlternate)));
    TPenMode mode = pmCopy;
    // PenModes is indexed by TPenMode, so the index of the matching entry is the mode; without a
    // match it stays pmCopy.
    int rop2 = GetROP2(ADC);
    for (int i = 0; i < 16; ++i)
      if (PenModes[i] == rop2) mode = static_cast<TPenMode>(i);
    target->SetMode(mode);
    // A LOGPEN keeps its width in x; y is not used.
    target->SetWidth(pen.lopnWidth.x);
  }
}
