// TCanvas: a DC with a font, a pen and a brush that are selected only when a drawing call needs
// them, and the drawing methods over the GDI calls they wrap.

#include <vector>

#include "platform/framework/Graphics.h"
#include "platform/gdi/winuser_draw.h"

KX_CLASS_INFO(TCanvas) {}

namespace {

// Copies the points into the POINT type GDI expects. A null pointer or a count of zero or less
// gives an empty vector, so the drawing call is made with a count of 0.
std::vector<POINT> to_points(const TPoint* APoints, int ACount) {
  std::vector<POINT> points;
  if (APoints && ACount > 0) points.assign(APoints, APoints + ACount);
  return points;
}

} // namespace

// The three tools belong to the canvas, and each reports back through OnChange. That report is
// what drops the tool's csXxxValid flag, so a tool altered between two drawing calls is selected
// afresh by the second one.
TCanvas::TCanvas() {
  FFont = new TFont();
  FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
  FFont->SetOwnerCriticalSection(&FLock);
  FPen = new TPen();
  FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
  FPen->SetOwnerCriticalSection(&FLock);
  FBrush = new TBrush();
  FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
  FBrush->SetOwnerCriticalSection(&FLock);
}

TCanvas::~TCanvas() {
  // Descendants let their DC go in their own destructors; a DC given with SetHandle stays the
  // caller's, but must not keep our objects selected.
  DeselectHandles();
  delete FFont;
  delete FPen;
  delete FBrush;
}

// FLockCount is touched only while FLock is held: raised after locking here, lowered before
// unlocking in Unlock.
void TCanvas::Lock() {
  FLock.lock();
  ++FLockCount;
}

void TCanvas::Unlock() {
  --FLockCount;
  FLock.unlock();
}

// Does not wait. On false the count is unchanged and there must be no matching Unlock.
bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}

// The tools stay selected only until one of them changes or Refresh runs, as both put stock
// objects into this DC. Ask for the handle again after altering a tool instead of keeping an old
// copy.
HDC TCanvas::GetHandle() {
  // Whoever takes the DC draws on it directly: every object is selected first.
  Changing();
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

// The old DC gets its stock objects back before it is let go. The new one starts with
// csHandleValid alone, so the next drawing call selects the tools into it. Null just detaches, and
// the next RequiredState then asks CreateHandle for a DC.
void TCanvas::SetHandle(HDC AValue) {
  if (AValue == FHandle) return;
  if (FHandle) {
    DeselectHandles();
    FHandle = nullptr;
    FState -= csHandleValid;
  }
  if (AValue) {
    FState += csHandleValid;
    FHandle = AValue;
  }
}

// Swaps stock objects in, because a GDI object must not be deleted while a DC still has it
// selected. csHandleValid stays set: the DC is kept, only the tools have to be selected again.
void TCanvas::DeselectHandles() {
  if (!FHandle || (FState * TCanvasState{csPenValid, csBrushValid, csFontValid}).Empty()) return;
  SelectObject(FHandle, GetStockObject(BLACK_PEN));
  SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  FState -= TCanvasState{csPenValid, csBrushValid, csFontValid};
}

// Does only the work still missing. With FState {csHandleValid, csPenValid} and a request for
// handle, pen and brush, needed is {csBrushValid} and only CreateBrush runs. The handle comes
// first because the three Create methods select into FHandle.
void TCanvas::RequiredState(TCanvasState AReqState) {
  TCanvasState needed = AReqState - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation(Consts::SNoCanvasHandle);
    FState += csHandleValid;
  }
  if (needed.Contains(csFontValid)) CreateFont();
  if (needed.Contains(csPenValid)) CreatePen();
  if (needed.Contains(csBrushValid)) CreateBrush();
}

// The text colour is an attribute of the DC and not of the font handle, so it has to be set along
// with the font.
void TCanvas::CreateFont() {
  SelectObject(FHandle, FFont->GetHandle());
  SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
  FState += csFontValid;
}

// The raster mode also lives in the DC, so PenModes translates the pen's mode for SetROP2 each
// time the pen is selected.
void TCanvas::CreatePen() {
  SelectObject(FHandle, FPen->GetHandle());
  SetROP2(FHandle, PenModes[FPen->GetMode()]);
  FState += csPenValid;
}

// Besides selecting the brush this sets the DC's background colour and mode, which text output and
// styled pens use too. With a solid brush text gets a filled background; with any other style,
// bsClear included, what lies behind shows through.
void TCanvas::CreateBrush() {
  UnrealizeObject(FBrush->GetHandle());
  SelectObject(FHandle, FBrush->GetHandle());
  COLORREF color = ColorToRGB(FBrush->GetColor());
  // In the other branch the background is the inverted colour, with the top byte masked off to
  // keep a plain RGB value: 0x0000FF becomes 0xFFFF00.
  if (FBrush->GetStyle() == bsSolid) {
    SetBkColor(FHandle, color);
    SetBkMode(FHandle, OPAQUE);
  } else {
    // Hatches are drawn over what is there, in the brush colour.
    SetBkColor(FHandle, ~color & 0x00FFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState += csBrushValid;
}

// A stock font takes the place of the old one so that the DC does not hold on to a font that is
// being replaced. If the flag is not set, nothing of ours is selected and there is nothing to
// undo. PenChanged and BrushChanged work the same way.
void TCanvas::FontChanged(TObject*) {
  if (FState.Contains(csFontValid)) {
    FState -= csFontValid;
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
}

void TCanvas::PenChanged(TObject*) {
  if (FState.Contains(csPenValid)) {
    FState -= csPenValid;
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
}

void TCanvas::BrushChanged(TObject*) {
  if (FState.Contains(csBrushValid)) {
    FState -= csBrushValid;
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
  }
}

// The painting methods call Changing before they touch the DC and Changed once they are done.
// Those that return early for a null or empty graphic raise neither event.
void TCanvas::Changed() { InvokeEvent(OnChange, this); }
void TCanvas::Changing() { InvokeEvent(OnChanging, this); }

// Makes the next drawing call select every tool again, for use after other code has altered the
// DC's objects or colours behind the canvas's back.
void TCanvas::Refresh() { DeselectHandles(); }

TPoint TCanvas::GetPenPos() {
  Changing();
  RequiredState({csHandleValid});
  POINT p{};
  GetCurrentPositionEx(FHandle, &p);
  return p;
}

TRect TCanvas::GetClipRect() {
  RequiredState({csHandleValid});
  RECT r{};
  GetClipBox(FHandle, &r);
  return r;
}

TCanvasOrientation TCanvas::GetCanvasOrientation() {
  RequiredState({csHandleValid});
  return (GetTextAlign(FHandle) & TA_RTLREADING) ? coRightToLeft : coLeftToRight;
}

// For a point outside the clipping region GDI returns CLR_INVALID, which arrives here as the
// TColor -1 and is not a real colour.
TColor TCanvas::GetPixel(int X, int Y) {
  RequiredState({csHandleValid});
  return static_cast<TColor>(::GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor AValue) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::SetPixel(FHandle, X, Y, ColorToRGB(AValue));
  Changed();
}

// The first two points bound the ellipse. The last two only give the directions from its centre
// where the arc starts and ends, so they need not lie on the curve.
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  ::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

// Unlike Arc, this first draws a line from the current pen position to the start of the arc, and
// leaves the pen position at the arc's end.
void TCanvas::ArcTo(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::ArcTo(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Ellipse(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3);
  Changed();
}

// The right and bottom edges are left out: (0, 0, 10, 10) fills pixels 0 to 9 each way. The brush
// is passed by handle, yet csBrushValid is still needed, since a hatched brush also depends on the
// background colour and mode of the DC.
void TCanvas::FillRect(const TRect& ARect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, ARect.AsRECT(), FBrush->GetHandle());
  Changed();
}

// The border is drawn with the brush, not the pen, and is one unit wide.
void TCanvas::FrameRect(const TRect& ARect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, ARect.AsRECT(), FBrush->GetHandle());
  Changed();
}

// GDI draws this with XOR, so a second call with the same rectangle removes it again.
void TCanvas::DrawFocusRect(const TRect& ARect) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(FHandle, ARect.AsRECT());
  Changed();
}

// With fsSurface the fill spreads over pixels that have AColor; otherwise it spreads until it
// meets pixels of AColor.
void TCanvas::FloodFill(int X, int Y, TColor AColor, TFillStyle AFillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ExtFloodFill(FHandle, X, Y, ColorToRGB(AColor), AFillStyle == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
  Changed();
}

// Paints nothing, so it needs no tool and raises no events.
void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  // The brush takes part: the gaps of a styled pen show the background colour.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::Polygon(const TPoint* APoints, int ACount) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  auto points = to_points(APoints, ACount);
  ::Polygon(FHandle, points.data(), int(points.size()));
  Changed();
}

void TCanvas::Polyline(const TPoint* APoints, int ACount) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  auto points = to_points(APoints, ACount);
  ::Polyline(FHandle, points.data(), int(points.size()));
  Changed();
}

// One curve takes 4 points and each further one 3 more, as it starts where the last ended: 7
// points make two curves.
void TCanvas::PolyBezier(const TPoint* APoints, int ACount) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  auto points = to_points(APoints, ACount);
  ::PolyBezier(FHandle, points.data(), DWORD(points.size()));
  Changed();
}

// The first curve starts at the current pen position, so the count is a multiple of 3. The pen
// position moves to the last point.
void TCanvas::PolyBezierTo(const TPoint* APoints, int ACount) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  auto points = to_points(APoints, ACount);
  ::PolyBezierTo(FHandle, points.data(), DWORD(points.size()));
  Changed();
}

// Both DCs need their colours set, not just their handles: a blit between a monochrome and a
// colour bitmap maps bits through the text and background colours. That is why the font is
// required here although no text is drawn.
void TCanvas::CopyRect(const TRect& ADest, TCanvas* ACanvas, const TRect& ASource) {
  if (!ACanvas) return;
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ACanvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(FHandle, ADest.Left, ADest.Top, ADest.Width(), ADest.Height(), ACanvas->FHandle, ASource.Left,
             ASource.Top, ASource.Width(), ASource.Height(), FCopyMode);
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  // The two colours are set directly, without selecting font or brush. When a monochrome bitmap is
  // blitted, its 0 bits take the text colour and its 1 bits the background colour.
  SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
  SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
  AGraphic->Draw(this, Bounds(X, Y, AGraphic->GetWidth(), AGraphic->GetHeight()));
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* AGraphic, BYTE AOpacity) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
  SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
  AGraphic->DrawTransparent(this, Bounds(X, Y, AGraphic->GetWidth(), AGraphic->GetHeight()), AOpacity);
  Changed();
}

void TCanvas::StretchDraw(const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->GetEmpty()) return;
  Changing();
  RequiredState({csHandleValid});
  AGraphic->Draw(this, ARect);
  Changed();
}

// Draws part of a bitmap with its AColor pixels replaced by the brush, or left transparent when
// the brush is bsClear. The canvas stays locked throughout, and both the normal and the exception
// path unlock it once.
void TCanvas::BrushCopy(const TRect& ADest, TBitmap* ABitmap, const TRect& ASource, TColor AColor) {
  if (!ABitmap || ABitmap->GetEmpty()) return;
  Lock();
  try {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    HDC srcDC = ABitmap->GetCanvas()->GetHandle();
    // A mask with 1 where the source has AColor.
    int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
    HDC maskDC = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDC, mask);
    // A blit from colour to monochrome writes 1 for pixels equal to the source DC's background
    // colour and 0 for the rest, so AColor must be the background while the mask is made.
    COLORREF oldBk = SetBkColor(srcDC, ColorToRGB(AColor) & 0x00FFFFFF);
    BitBlt(maskDC, 0, 0, w, h, srcDC, 0, 0, SRCCOPY);
    SetBkColor(srcDC, oldBk);
    int dw = ADest.Width(), dh = ADest.Height(), sw = ASource.Width(), sh = ASource.Height();
    if (FBrush->GetStyle() == bsClear) {
      TransparentStretchBlt(FHandle, ADest.Left, ADest.Top, dw, dh, srcDC, ASource.Left, ASource.Top, sw, sh, maskDC,
                            ASource.Left, ASource.Top);
    } else {
      // Copies the whole source, AColor pixels included. The mask blit below then overwrites just
      // those with the brush. Black text and white background make the mask arrive as all zeros or
      // all ones, and D xor (S and (P xor D)) gives D for S = 0 and P for S all ones.
      StretchBlt(FHandle, ADest.Left, ADest.Top, dw, dh, srcDC, ASource.Left, ASource.Top, sw, sh, SRCCOPY);
      // Where the mask is set the brush goes in, elsewhere the destination stays (DSPDxax).
      COLORREF oldText = SetTextColor(FHandle, 0);
      COLORREF oldBack = SetBkColor(FHandle, 0xFFFFFF);
      StretchBlt(FHandle, ADest.Left, ADest.Top, dw, dh, maskDC, ASource.Left, ASource.Top, sw, sh, 0x00E20746);
      SetTextColor(FHandle, oldText);
      SetBkColor(FHandle, oldBack);
    }
    // The mask has to leave its DC before it can be deleted.
    SelectObject(maskDC, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDC);
    Changed();
  } catch (...) {
    Unlock();
    throw;
  }
  Unlock();
}

// The mask is 1 where the source is transparent. For such a pixel the memory copy becomes 0, the
// destination is ANDed with white and stays D, and D or 0 is D. For an opaque pixel the copy stays
// S, the destination is ANDed with black to 0, and 0 or S is S.
void TransparentStretchBlt(HDC ADstDC, int ADstX, int ADstY, int ADstW, int ADstH, HDC ASrcDC, int ASrcX, int ASrcY,
                           int ASrcW, int ASrcH, HDC AMaskDC, int AMaskX, int AMaskY) {
  // Work in a copy of the destination: clear the transparent source pixels to black with the
  // mask, cut holes into the copy with the inverted mask, and combine.
  HDC memDC = CreateCompatibleDC(nullptr);
  // The scratch bitmap has the unscaled source size. Scaling happens only in the last two blits,
  // which use equal rectangles so that the holes and the pixels filling them line up.
  HBITMAP mem = CreateBitmap(ASrcW, ASrcH, 1, 32, nullptr);
  HGDIOBJ oldMem = SelectObject(memDC, mem);
  // Black and white make the mask's bits expand to all zeros and all ones. The destination's own
  // colours are put back at the end, because a canvas may still count its font and brush as
  // selected.
  COLORREF oldText = SetTextColor(ADstDC, 0);
  COLORREF oldBack = SetBkColor(ADstDC, 0xFFFFFF);
  SetTextColor(memDC, 0);
  SetBkColor(memDC, 0xFFFFFF);
  // memory := source and not mask
  BitBlt(memDC, 0, 0, ASrcW, ASrcH, ASrcDC, ASrcX, ASrcY, SRCCOPY);
  BitBlt(memDC, 0, 0, ASrcW, ASrcH, AMaskDC, AMaskX, AMaskY, 0x00220326);
  // destination := destination and mask, then or the opaque source pixels in
  StretchBlt(ADstDC, ADstX, ADstY, ADstW, ADstH, AMaskDC, AMaskX, AMaskY, ASrcW, ASrcH, SRCAND);
  StretchBlt(ADstDC, ADstX, ADstY, ADstW, ADstH, memDC, 0, 0, ASrcW, ASrcH, SRCPAINT);
  SetTextColor(ADstDC, oldText);
  SetBkColor(ADstDC, oldBack);
  SelectObject(memDC, oldMem);
  DeleteObject(mem);
  DeleteDC(memDC);
}

// Rounds a row up to a whole number of alignment units, given in bits; the masking works only for
// a power of two. For 10 pixels of 24 bits aligned to 32: 240 + 31 = 271, masked to 256, which is
// 32 bytes.
int BytesPerScanline(int APixelsPerScanline, int ABitsPerPixel, int AAlignment) {
  --AAlignment;
  int bits = (APixelsPerScanline * ABitsPerPixel + AAlignment) & ~AAlignment;
  return bits / 8;
}
