// The drawing side: canvases over graphics objects, paint canvases over DCs, and the routines
// that draw images, fills and pens on a graphics object.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "foundation/qxGDIPlusClasses.h"

namespace {

// The four deleters below let std::unique_ptr hand each GDI+ object back to the library call that
// frees its kind. A qxGPCheck that leaves a routine early then leaks no brush, pen, path or image.
struct BrushDeleter {
  void operator()(GpBrush* ABrush) const { qxGdip.GdipDeleteBrush(ABrush); }
};
struct PenDeleter {
  void operator()(GpPen* APen) const { qxGdip.GdipDeletePen(APen); }
};
struct PathDeleter {
  void operator()(GpPath* APath) const { qxGdip.GdipDeletePath(APath); }
};
struct ImageDeleter {
  void operator()(GpImage* AImage) const { qxGdip.GdipDisposeImage(AImage); }
};
using BrushPtr = std::unique_ptr<GpBrush, BrushDeleter>;
using PenPtr = std::unique_ptr<GpPen, PenDeleter>;
using PathPtr = std::unique_ptr<GpPath, PathDeleter>;
using ImagePtr = std::unique_ptr<GpImage, ImageDeleter>;

// The result owns the brush, so it must outlive the fill call that is given its raw pointer.
// AColor carries its own alpha in the top byte.
BrushPtr solid_brush(ARGB AColor) {
  GpSolidFill* brush = nullptr;
  qxGPCheck(qxGdip.GdipCreateSolidFill(AColor, &brush));
  return BrushPtr(brush);
}

// R grown by AGrow on each side as the library takes a rectangle, its origin and size. Each side
// stays within half the integer range, so the size and the growth never leave it: only a hostile
// skin places a fill that far, and the surface clips it anyway.
GpRect gp_fill_rect(const TRect& R, int AGrow) {
  // Widening to 64 bits before the growth keeps R.Left - AGrow from overflowing. Two sides at the
  // limits are 0x7FFFFFFE apart, which still fits an int. For example, (10, 20, 30, 50) grown by 1
  // gives origin (9, 19) and size 22 by 32.
  auto side = [](std::int64_t AValue) { return int(std::clamp<std::int64_t>(AValue, -0x3FFFFFFF, 0x3FFFFFFF)); };
  const int left = side(std::int64_t(R.Left) - AGrow), top = side(std::int64_t(R.Top) - AGrow);
  const int right = side(std::int64_t(R.Right) + AGrow), bottom = side(std::int64_t(R.Bottom) + AGrow);
  return {left, top, right - left, bottom - top};
}

// R's width and height, taken without leaving the integer range whatever its sides.
std::int64_t width_of(const TRect& R) { return std::int64_t(R.Right) - R.Left; }
std::int64_t height_of(const TRect& R) { return std::int64_t(R.Bottom) - R.Top; }

// The shared objects are made on first use and kept between draws, so a paint doesn't create them
// anew. They belong to this unit: callers borrow them and must not delete them.
TqxGPPaintCanvas* shared_paint_canvas = nullptr;
TqxGPAlphaBlendAttributes* shared_alpha_attributes = nullptr;
// The alpha of a stretched image cell, with mirrored edges: the filter never reaches the
// pixels around the cell.
TqxGPAlphaBlendAttributes* shared_cell_attributes = nullptr;

} // namespace

namespace detail {

// This has to run while GDI+ is still started, because the destructors call into the library. The
// pointers are set to null as well, so a later request would build a new object instead of using a
// freed one.
void free_shared_gdiplus_objects() {
  FreeAndNil(shared_alpha_attributes);
  FreeAndNil(shared_cell_attributes);
  FreeAndNil(shared_paint_canvas);
}

} // namespace detail

// --- TqxGPCanvas -----------------------------------------------------------------------------

KX_CLASS_INFO(TqxGPCanvas) {}
KX_CLASS_INFO(TqxGPGraphics) {}
KX_CLASS_INFO(TqxGPCustomPaintCanvas) {}
KX_CLASS_INFO(TqxGPPaintCanvas) {}
KX_CLASS_INFO(TqxGPAlphaBlendAttributes) {}

// The canvas takes over AHandle: the destructor deletes whatever graphics object FHandle holds at
// that time.
TqxGPCanvas::TqxGPCanvas(GpGraphics* AHandle) : FHandle(AHandle) {}

TqxGPCanvas::TqxGPCanvas(HDC DC) { qxGPCheck(qxGdip.GdipCreateFromHDC(DC, &FHandle)); }

TqxGPCanvas::~TqxGPCanvas() {
  if (FHandle) qxGdip.GdipDeleteGraphics(FHandle);
}

// The whole clip area is replaced by an opaque colour, not blended with what was there.
void TqxGPCanvas::Clear(TColor AColor) {
  qxGPCheck(qxGdip.GdipGraphicsClear(FHandle, qxGPColor(AColor, 255)));
}

// Each call must be paired with ReleaseHDC. Until then GDI+ treats the graphics object as busy and
// refuses other drawing calls on it.
HDC TqxGPCanvas::GetHDC() {
  HDC dc = nullptr;
  qxGPCheck(qxGdip.GdipGetDC(FHandle, &dc));
  return dc;
}

void TqxGPCanvas::ReleaseHDC(HDC DC) { qxGPCheck(qxGdip.GdipReleaseDC(FHandle, DC)); }

void TqxGPCanvas::Draw(TqxGPImage* AGraphic, const TRect& ADestRect, const TRect& ASourceRect, BYTE AAlpha) {
  qxGPDrawImageStretched(FHandle, ADestRect, ASourceRect, AGraphic->GetHandle(), AAlpha);
}

void TqxGPCanvas::Draw(TqxGPImage* AGraphic, const TRect& R, BYTE AAlpha) {
  Draw(AGraphic, R, AGraphic->GetClientRect(), AAlpha);
}

// The bitmap is wrapped in a temporary image for the length of the call, so a bitmap drawn often
// is converted each time. An empty bitmap draws nothing.
void TqxGPCanvas::DrawBitmap(TBitmap* ABitmap, const TRect& R, BYTE AAlpha) {
  if (ABitmap->GetEmpty()) return;
  TqxGPImage image(ABitmap);
  Draw(&image, R, AAlpha);
}

void TqxGPCanvas::DrawTile(TqxGPImage* AGraphic, const TRect& R, BYTE AAlpha) {
  qxGPDrawImageTiled(FHandle, R, AGraphic->GetClientRect(), AGraphic->GetHandle(), AAlpha);
}

namespace {

// A shape filled with a solid brush and outlined with a pen, each left out for clNone.
template <typename Fill, typename Outline>
void fill_and_outline(GpGraphics* AGraphics, const TRect& R, TColor APenColor, TColor ABrushColor,
                      float APenWidth, TPenStyle APenStyle, BYTE APenColorAlpha, BYTE ABrushColorAlpha,
                      Fill AFill, Outline AOutline) {
  // The fill comes first so that the outline lies on top of it. GDI+ fills up to but not including
  // the right and bottom sides, while a one-pixel outline lands on them: for a 10 by 10 rectangle
  // at (0, 0) the fill covers columns 0 to 9 and the outline reaches column 10.
  if (ABrushColor != clNone) {
    BrushPtr brush = solid_brush(qxGPColor(ABrushColor, ABrushColorAlpha));
    qxGPCheck(AFill(AGraphics, brush.get(), R.Left, R.Top, R.Width(), R.Height()));
  }
  if (APenColor != clNone) {
    PenPtr pen(qxGPCreatePen(APenColor, APenStyle, APenColorAlpha, APenWidth));
    qxGPCheck(AOutline(AGraphics, pen.get(), R.Left, R.Top, R.Width(), R.Height()));
  }
}

} // namespace

void TqxGPCanvas::Rectangle(const TRect& R, TColor APenColor, TColor ABrushColor, float APenWidth,
                            TPenStyle APenStyle, BYTE APenColorAlpha, BYTE ABrushColorAlpha) {
  fill_and_outline(FHandle, R, APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
                   qxGdip.GdipFillRectangleI, qxGdip.GdipDrawRectangleI);
}

void TqxGPCanvas::Ellipse(const TRect& R, TColor APenColor, TColor ABrushColor, float APenWidth,
                          TPenStyle APenStyle, BYTE APenColorAlpha, BYTE ABrushColorAlpha) {
  fill_and_outline(FHandle, R, APenColor, ABrushColor, APenWidth, APenStyle, APenColorAlpha, ABrushColorAlpha,
                   qxGdip.GdipFillEllipseI, qxGdip.GdipDrawEllipseI);
}

// Both angles change sign, so a start of 0 with a sweep of 90 becomes 0 and -90: the slice runs
// from three o'clock up to twelve o'clock. The fill is drawn before the outline, as for the other
// shapes.
void TqxGPCanvas::Pie(const TRect& R, int AStartAngle, int ASweepAngle, TColor APenColor, TColor ABrushColor,
                      float APenWidth, TPenStyle APenStyle, BYTE APenColorAlpha, BYTE ABrushColorAlpha) {
  // The caller's angles run counter-clockwise, the library's clockwise.
  REAL start = REAL(-AStartAngle), sweep = REAL(-ASweepAngle);
  if (ABrushColor != clNone) {
    BrushPtr brush = solid_brush(qxGPColor(ABrushColor, ABrushColorAlpha));
    qxGPCheck(qxGdip.GdipFillPieI(FHandle, brush.get(), R.Left, R.Top, R.Width(), R.Height(), start, sweep));
  }
  if (APenColor != clNone) {
    PenPtr pen(qxGPCreatePen(APenColor, APenStyle, APenColorAlpha, APenWidth));
    qxGPCheck(qxGdip.GdipDrawPieI(FHandle, pen.get(), R.Left, R.Top, R.Width(), R.Height(), start, sweep));
  }
}

void TqxGPCanvas::Polygon(const std::vector<TPoint>& APoints, TColor APenColor, TColor ABrushColor,
                          float APenWidth, TPenStyle APenStyle, BYTE APenColorAlpha, BYTE ABrushColorAlpha) {
  std::vector<GpPoint> points;
  for (const TPoint& p : APoints) points.push_back({p.X, p.Y});
  if (ABrushColor != clNone) {
    BrushPtr brush = solid_brush(qxGPColor(ABrushColor, ABrushColorAlpha));
    // Winding mode also fills the parts where the outline crosses itself, such as the centre of a
    // five-pointed star drawn in one stroke. Alternate mode would leave a hole there.
    qxGPCheck(
        qxGdip.GdipFillPolygonI(FHandle, brush.get(), points.data(), INT(points.size()), FillModeWinding));
  }
  if (APenColor != clNone) {
    PenPtr pen(qxGPCreatePen(APenColor, APenStyle, APenColorAlpha, APenWidth));
    qxGPCheck(qxGdip.GdipDrawPolygonI(FHandle, pen.get(), points.data(), INT(points.size())));
  }
}

// The line stays open: unlike the outline in Polygon, no segment joins the last point to the
// first.
void TqxGPCanvas::Polyline(const std::vector<TPoint>& APoints, TColor APenColor, float APenWidth,
                           TPenStyle APenStyle, BYTE APenColorAlpha) {
  if (APenColor == clNone) return;
  std::vector<GpPoint> points;
  for (const TPoint& p : APoints) points.push_back({p.X, p.Y});
  PenPtr pen(qxGPCreatePen(APenColor, APenStyle, APenColorAlpha, APenWidth));
  qxGPCheck(qxGdip.GdipDrawLinesI(FHandle, pen.get(), points.data(), INT(points.size())));
}

void TqxGPCanvas::Line(int X1, int Y1, int X2, int Y2, TColor APenColor, float APenWidth, TPenStyle APenStyle,
                       BYTE APenColorAlpha) {
  if (APenColor == clNone) return;
  PenPtr pen(qxGPCreatePen(APenColor, APenStyle, APenColorAlpha, APenWidth));
  qxGPCheck(qxGdip.GdipDrawLineI(FHandle, pen.get(), X1, Y1, X2, Y2));
}

// One path serves both the fill and the outline, so their corners match. The radii may come out
// smaller than asked, because qxGPRoundRectPath limits them to a third of each side.
void TqxGPCanvas::RoundRect(const TRect& R, TColor APenColor, TColor ABrushColor, int ARadiusX, int ARadiusY,
                            int APenWidth, BYTE APenColorAlpha, BYTE ABrushColorAlpha) {
  PathPtr path(qxGPRoundRectPath(R, ARadiusX, ARadiusY));
  if (ABrushColor != clNone) {
    BrushPtr brush = solid_brush(qxGPColor(ABrushColor, ABrushColorAlpha));
    qxGPCheck(qxGdip.GdipFillPath(FHandle, brush.get(), path.get()));
  }
  if (APenColor != clNone) {
    GpPen* pen = nullptr;
    // The pen is made directly rather than through qxGPCreatePen, since this shape takes no pen
    // style and its outline is solid.
    qxGPCheck(qxGdip.GdipCreatePen1(qxGPColor(APenColor, APenColorAlpha), REAL(APenWidth), UnitPixel, &pen));
    PenPtr owned(pen);
    qxGPCheck(qxGdip.GdipDrawPath(FHandle, pen, path.get()));
  }
}

InterpolationMode TqxGPCanvas::GetInterpolationMode() {
  InterpolationMode mode = InterpolationModeDefault;
  qxGPCheck(qxGdip.GdipGetInterpolationMode(FHandle, &mode));
  return mode;
}

// The mode stays on the graphics object for later draws. A caller that wants it for one image only
// should read the old mode first and set it back.
void TqxGPCanvas::SetInterpolationMode(InterpolationMode AValue) {
  qxGPCheck(qxGdip.GdipSetInterpolationMode(FHandle, AValue));
}

SmoothingMode TqxGPCanvas::GetSmoothingMode() {
  SmoothingMode mode = SmoothingModeDefault;
  qxGPCheck(qxGdip.GdipGetSmoothingMode(FHandle, &mode));
  return mode;
}

void TqxGPCanvas::SetSmoothingMode(SmoothingMode AValue) {
  qxGPCheck(qxGdip.GdipSetSmoothingMode(FHandle, AValue));
}

// --- paint canvases --------------------------------------------------------------------------

TqxGPCustomPaintCanvas::~TqxGPCustomPaintCanvas() { delete FBuffer; }

// Starts a paint on a DC, either straight on it or through a buffer bitmap. EndPaint must follow,
// as it deletes the graphics object made here, copies the buffer out and brings back the state
// saved on entry.
void TqxGPCustomPaintCanvas::BeginPaint(HDC DC, const TRect& R) {
  SaveState();
  FDrawRect = R;
  FDrawDC = DC;
  // The former handle now belongs to the saved state. Clearing the field means that a failure
  // while the buffer is made doesn't leave this paint holding the outer one's graphics object.
  FHandle = nullptr;
  if (qxGPNeedsDoubleBuffer(DC)) {
    CreateBuffer(DC, R);
    qxGPCheck(qxGdip.GdipCreateFromHDC(FBuffer->GetCanvas()->GetHandle(), &FHandle));
  } else {
    // An outer paint's buffer may still be in the field. Left there, it would be flushed and
    // deleted by the EndPaint of this inner paint.
    FBuffer = nullptr;
    qxGPCheck(qxGdip.GdipCreateFromHDC(DC, &FHandle));
  }
}

void TqxGPCustomPaintCanvas::BeginPaint(GpGraphics* AHandle) {
  SaveState();
  FDrawRect = TRect(0, 0, 0, 0);
  // The null DC marks the graphics object as borrowed: EndPaint tests it and then doesn't delete
  // the handle.
  FDrawDC = nullptr;
  FHandle = AHandle;
  FBuffer = nullptr;
}

void TqxGPCustomPaintCanvas::EndPaint() {
  // The graphics object goes before the buffer is copied out, since GDI+ may hold back drawing
  // until its graphics object is flushed or deleted. RestoreState comes last because FlushBuffer
  // still needs FDrawDC, FDrawRect and FBuffer of this paint.
  if (FDrawDC) {
    qxGdip.GdipDeleteGraphics(FHandle);
    FHandle = nullptr;
  }
  if (FBuffer) FlushBuffer();
  RestoreState();
}

void TqxGPCustomPaintCanvas::CreateBuffer(HDC DC, const TRect& R) {
  FBuffer = new TBitmap();
  FBuffer->SetPixelFormat(pf32bit);
  FBuffer->SetHeight(R.Bottom - R.Top);
  FBuffer->SetWidth(R.Right - R.Left);
  // The lock keeps the bitmap's DC in place while GDI+ draws on the raw handle taken from it.
  // FlushBuffer unlocks it.
  FBuffer->GetCanvas()->Lock();
  HDC buffer = FBuffer->GetCanvas()->GetHandle();
  // The present content of the DC is copied in first, so translucent drawing blends with the real
  // background. This must precede the change of origin below, as it writes to (0, 0). For R =
  // (100, 50, 300, 150) the bitmap is 200 by 100, and a later draw at (100, 50) lands on its first
  // pixel.
  BitBlt(buffer, 0, 0, R.Width(), R.Height(), DC, R.Left, R.Top, SRCCOPY);
  // The buffer takes the DC's coordinates: R's top-left is its (0, 0).
  SetWindowOrgEx(buffer, R.Left, R.Top, nullptr);
}

void TqxGPCustomPaintCanvas::FlushBuffer() {
  TCanvas canvas;
  canvas.Lock();
  // Drawing through the temporary canvas can change what is selected into the caller's DC. SaveDC
  // and RestoreDC around it give the DC back as it was.
  int saved = SaveDC(FDrawDC);
  canvas.SetHandle(FDrawDC);
  // The origin set by CreateBuffer is undone, because the copy reads the bitmap from its own (0,
  // 0).
  SetWindowOrgEx(FBuffer->GetCanvas()->GetHandle(), 0, 0, nullptr);
  canvas.Draw(FDrawRect.Left, FDrawRect.Top, FBuffer);
  // The canvas lets go of the DC before its state is restored, so its destructor has no hold on a
  // DC that belongs to the caller.
  canvas.SetHandle(nullptr);
  RestoreDC(FDrawDC, saved);
  canvas.Unlock();
  FBuffer->GetCanvas()->Unlock();
  delete FBuffer;
  FBuffer = nullptr;
}

// The states form a stack, with FCounter as its depth, which lets one canvas serve nested paints.
// The vector grows by four entries at a time: the first save makes it 4 long, the fifth makes it
// 8. It isn't shrunk on restore, so later paints reuse the entries.
void TqxGPPaintCanvas::SaveState() {
  if (FSavedStates.size() <= std::size_t(FCounter))
    FSavedStates.resize(std::max(FSavedStates.size() + 4, std::size_t(FCounter) + 1));
  FSavedStates[std::size_t(FCounter++)] = {FHandle, FBuffer, FDrawRect, FDrawDC};
}

void TqxGPPaintCanvas::RestoreState() {
  // With nothing saved the fields are left as they are, so an extra call does no harm to the stack
  // depth.
  if (FCounter == 0) return;
  const TqxGPPaintCanvasState& state = FSavedStates[std::size_t(--FCounter)];
  FHandle = state.Handle;
  FBuffer = state.Buffer;
  FDrawRect = state.DrawRect;
  FDrawDC = state.DC;
}

// --- alpha attributes ------------------------------------------------------------------------

TqxGPAlphaBlendAttributes::TqxGPAlphaBlendAttributes() {
  qxGPCheck(qxGdip.GdipCreateImageAttributes(&FHandle));
  // Ones on the diagonal pass each colour channel through unchanged. SetAlpha later touches only
  // the entry that scales alpha.
  for (int i = 0; i < 5; ++i) FColorMatrix.m[i][i] = 1;
  SetAlpha(255);
}

TqxGPAlphaBlendAttributes::~TqxGPAlphaBlendAttributes() {
  if (FHandle) qxGdip.GdipDisposeImageAttributes(FHandle);
}

void TqxGPAlphaBlendAttributes::SetAlpha(BYTE AValue) {
  // Setting the same alpha again costs no library call, which matters when one image is drawn in
  // many tiles.
  if (AValue == FAlpha) return;
  FAlpha = AValue;
  // The factor multiplies the alpha of each pixel: 255 gives 1 and keeps it, 128 gives about 0.5,
  // and 0 makes the image vanish. Changing the matrix alone has no effect until it is handed to
  // the library again below.
  FColorMatrix.m[3][3] = AValue / 255.0f;
  qxGPCheck(qxGdip.GdipSetImageAttributesColorMatrix(FHandle, ColorAdjustTypeBitmap, TRUE, &FColorMatrix,
                                                     nullptr, ColorMatrixFlagsDefault));
}

// --- free routines ---------------------------------------------------------------------------

TqxGPCustomPaintCanvas* qxGPBeginPaint(HDC ADC, const TRect& R) {
  auto* canvas = new TqxGPCustomPaintCanvas();
  try {
    canvas->BeginPaint(ADC, R);
  } catch (...) {
    delete canvas;
    throw;
  }
  return canvas;
}

TqxGPCustomPaintCanvas* qxGPBeginPaintOnGraphics(GpGraphics* AGraphics) {
  auto* canvas = new TqxGPCustomPaintCanvas();
  canvas->BeginPaint(AGraphics);
  return canvas;
}

// The caller's pointer is set to null before anything can fail, so it can't be used or ended twice
// even when EndPaint throws. A null pointer is accepted and does nothing.
void qxGPEndPaint(TqxGPCustomPaintCanvas*& ACanvas) {
  TqxGPCustomPaintCanvas* canvas = ACanvas;
  ACanvas = nullptr;
  if (!canvas) return;
  try {
    canvas->EndPaint();
  } catch (...) {
    delete canvas;
    throw;
  }
  delete canvas;
}

// Nested paints can share this one canvas, because TqxGPPaintCanvas stacks its state at each
// BeginPaint. Every BeginPaint on it still needs its own EndPaint.
TqxGPPaintCanvas* qxGPSharedPaintCanvas() {
  if (!shared_paint_canvas) shared_paint_canvas = new TqxGPPaintCanvas();
  return shared_paint_canvas;
}

// Each call returns the same object with its alpha changed, so the result should be used at once:
// asking for 128 and then for 255 leaves both pointers at 255.
TqxGPAlphaBlendAttributes* qxGPSharedAlphaAttributes(BYTE AAlpha) {
  if (!shared_alpha_attributes) shared_alpha_attributes = new TqxGPAlphaBlendAttributes();
  shared_alpha_attributes->SetAlpha(AAlpha);
  return shared_alpha_attributes;
}

bool qxGPNeedsDoubleBuffer(HDC ADC) {
  // A 16-bit display is buffered and so is a raster printer. NUMCOLORS is -1 for devices of more
  // than 8 bits per pixel, so an ordinary 32-bit display fails all three tests and is painted
  // directly.
  return GetDeviceCaps(ADC, BITSPIXEL) < 17 || GetDeviceCaps(ADC, TECHNOLOGY) == DT_RASPRINTER ||
         GetDeviceCaps(ADC, NUMCOLORS) > 1;
}

// Tells whether any part of R falls within the visible clip. The sides are limited by gp_fill_rect
// first, so a huge rectangle can still be tested.
bool qxGPRectVisible(GpGraphics* AGraphics, const TRect& R) {
  BOOL visible = FALSE;
  const GpRect r = gp_fill_rect(R, 0);
  qxGPCheck(qxGdip.GdipIsVisibleRectI(AGraphics, r.X, r.Y, r.Width, r.Height, &visible));
  return visible;
}

void qxGPFillRectSolid(GpGraphics* AGraphics, const TRect& R, ARGB AColor) {
  BrushPtr brush = solid_brush(AColor);
  const GpRect fill = gp_fill_rect(R, 0);
  qxGPCheck(qxGdip.GdipFillRectangleI(AGraphics, brush.get(), fill.X, fill.Y, fill.Width, fill.Height));
}

void qxGPFillRectGradient(GpGraphics* AGraphics, const TRect& R, ARGB AColor1, ARGB AColor2,
                          LinearGradientMode AMode) {
  // The brush reaches a pixel past each side, so the fill's edges take the end colours exactly.
  const GpRect grown = gp_fill_rect(R, 1), fill = gp_fill_rect(R, 0);
  GpLineGradient* brush = nullptr;
  // With WrapModeTile the colours start over at the brush's edge, so a brush of just R's size
  // could show the wrong end colour there. For sides 0 and 100 the brush runs from -1 to 101. The
  // growth also gives an empty R a brush 2 wide, where GDI+ refuses one of no width.
  qxGPCheck(qxGdip.GdipCreateLineBrushFromRectI(&grown, AColor1, AColor2, AMode, WrapModeTile, &brush));
  BrushPtr owned(brush);
  qxGPCheck(qxGdip.GdipFillRectangleI(AGraphics, brush, fill.X, fill.Y, fill.Width, fill.Height));
}

// The caller owns the pen and frees it with GdipDeletePen, as PenPtr does. Styles not named in the
// switch get a solid line.
GpPen* qxGPCreatePen(TColor AColor, TPenStyle AStyle, BYTE AAlpha, float AWidth) {
  GpPen* pen = nullptr;
  qxGPCheck(qxGdip.GdipCreatePen1(qxGPColor(AColor, AAlpha), AWidth, UnitPixel, &pen));
  DashStyle dash = DashStyleSolid;
  switch (AStyle) {
  case psDash:
    dash = DashStyleDash;
    break;
  case psDot:
    dash = DashStyleDot;
    break;
  case psDashDot:
    dash = DashStyleDashDot;
    break;
  case psDashDotDot:
    dash = DashStyleDashDotDot;
    break;
  case psClear:
  case psInsideFrame:
    dash = DashStyleCustom;
    break;
  default:
    break;
  }
  Status status = qxGdip.GdipSetPenDashStyle(pen, dash);
  if (status != Ok) {
    // The pen has no owner object yet, so it is deleted by hand before qxGPCheck reports the
    // failure.
    qxGdip.GdipDeletePen(pen);
    qxGPCheck(status);
  }
  return pen;
}

void qxGPDrawImageStretched(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASrcRect,
                            GpImage* AImage, BYTE AAlpha, bool AKnownVisible) {
  // The sizes are taken in 64 bits because the sides of a rectangle can lie further apart than an
  // int can hold. Empty or inverted rectangles give a size below 1 and are dropped by the test
  // that follows.
  const std::int64_t w = width_of(ASrcRect), h = height_of(ASrcRect), W = width_of(ADestRect),
                     H = height_of(ADestRect);
  // A source past the integer range reaches far outside any image (only a hostile skin cuts one
  // so): there is nothing of it to draw.
  if (w < 1 || h < 1 || W < 1 || H < 1 || w > INT_MAX || h > INT_MAX) return;
  // An image outside the clip is skipped before any attributes are set up. A caller that has
  // already tested the target passes AKnownVisible to save the second test.
  if (!AKnownVisible && !qxGPRectVisible(AGraphics, ADestRect)) return;
  if (!shared_cell_attributes) {
    shared_cell_attributes = new TqxGPAlphaBlendAttributes();
    // The wrap mode is set once, when the object is made. Only the alpha changes from draw to
    // draw.
    qxGPCheck(qxGdip.GdipSetImageAttributesWrapMode(shared_cell_attributes->GetHandle(), WrapModeTileFlipXY,
                                                    0, FALSE));
  }
  shared_cell_attributes->SetAlpha(AAlpha);
  if (W <= INT_MAX && H <= INT_MAX) {
    qxGPCheck(qxGdip.GdipDrawImageRectRectI(AGraphics, AImage, ADestRect.Left, ADestRect.Top, int(W), int(H),
                                            ASrcRect.Left, ASrcRect.Top, int(w), int(h), UnitPixel,
                                            shared_cell_attributes->GetHandle(), nullptr, nullptr));
    return;
  }
  // A target wider or higher than the integer range: its visible part, from the share of the
  // source that falls on it.
  GpRect clip{};
  // Without the clip there are no bounds to cut the target to, so nothing is drawn.
  if (qxGdip.GdipGetVisibleClipBoundsI(AGraphics, &clip) != Ok) return;
  const std::int64_t left = std::max<std::int64_t>(ADestRect.Left, clip.X),
                     top = std::max<std::int64_t>(ADestRect.Top, clip.Y),
                     right = std::min<std::int64_t>(ADestRect.Right, std::int64_t(clip.X) + clip.Width),
                     bottom = std::min<std::int64_t>(ADestRect.Bottom, std::int64_t(clip.Y) + clip.Height);
  if (right <= left || bottom <= top) return;
  // Source pixels per target pixel. With a target from -2000000000 to 2000000000, a source 400
  // wide starting at 0 and a clip from 0 to 1000, the scale is 0.0000001: the draw starts at
  // source position 200 and takes 0.0001 of a pixel. Hence the floating-point call, as whole
  // numbers would lose such a share.
  const double x_scale = double(w) / double(W), y_scale = double(h) / double(H);
  qxGPCheck(qxGdip.GdipDrawImageRectRect(
      AGraphics, AImage, REAL(left), REAL(top), REAL(right - left), REAL(bottom - top),
      REAL(ASrcRect.Left + double(left - ADestRect.Left) * x_scale),
      REAL(ASrcRect.Top + double(top - ADestRect.Top) * y_scale), REAL(double(right - left) * x_scale),
      REAL(double(bottom - top) * y_scale), UnitPixel, shared_cell_attributes->GetHandle(), nullptr,
      nullptr));
}

void qxGPDrawImageTiled(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASrcRect, GpImage* AImage,
                        BYTE AAlpha) {
  const std::int64_t tile_width = width_of(ASrcRect), tile_height = height_of(ASrcRect);
  if (tile_width < 1 || tile_height < 1 || tile_width > INT_MAX || tile_height > INT_MAX ||
      !qxGPRectVisible(AGraphics, ADestRect))
    return;
  const int w = int(tile_width), h = int(tile_height);
  // Only the tiles that meet the visible clip are drawn, in their places on the grid that starts at
  // the target's corner: the same pixels, and a target of any size gives tiles and a fill within
  // the integer range.
  TRect target = ADestRect;
  GpRect clip{};
  if (qxGdip.GdipGetVisibleClipBoundsI(AGraphics, &clip) == Ok) {
    // The corner moves by whole tiles only, which keeps the pattern in step with the original
    // target. With Left 0, tiles 100 wide and a clip from 250, it moves to 200, not 250, and the
    // tile that straddles the clip edge is still drawn.
    if (clip.X > target.Left) target.Left += LONG((std::int64_t(clip.X) - target.Left) / w * w);
    if (clip.Y > target.Top) target.Top += LONG((std::int64_t(clip.Y) - target.Top) / h * h);
    target.Right = LONG(std::min<std::int64_t>(target.Right, std::int64_t(clip.X) + clip.Width));
    target.Bottom = LONG(std::min<std::int64_t>(target.Bottom, std::int64_t(clip.Y) + clip.Height));
  }
  // The target may have become empty or inverted if the clip misses it. If the clip couldn't be
  // read, the target is still at full size and is checked against the integer range here.
  const std::int64_t target_width = width_of(target), target_height = height_of(target);
  if (target_width < 1 || target_height < 1 || target_width > INT_MAX || target_height > INT_MAX) return;
  const int W = int(target_width), H = int(target_height);
  // The shortcut is for opaque drawing only, as the final GdipDrawImageRectI takes no attributes
  // and couldn't apply an alpha. A target that a single tile covers gains nothing from it and goes
  // to the loop.
  if (AAlpha == 255 && (w < W || h < H)) {
    // One texture fill of an off-screen bitmap instead of a draw per tile.
    GpTexture* texture = nullptr;
    // If the library can't make the texture, the code falls through to drawing tile by tile.
    if (qxGdip.GdipCreateTexture2I(AImage, WrapModeTile, ASrcRect.Left, ASrcRect.Top, w, h, &texture) == Ok) {
      BrushPtr brush(texture);
      ImagePtr bitmap(qxGPCreateBitmap(W, H));
      GpGraphics* graphics = nullptr;
      qxGPCheck(qxGdip.GdipGetImageGraphicsContext(bitmap.get(), &graphics));
      // The fill starts at the bitmap's (0, 0), where the texture's first tile starts too. As the
      // target's corner is a grid point, the pattern lands in the right place. The status is kept
      // until the graphics object is deleted, so a failed fill doesn't leak it.
      Status status = qxGdip.GdipFillRectangleI(graphics, texture, 0, 0, W, H);
      qxGdip.GdipDeleteGraphics(graphics);
      qxGPCheck(status);
      qxGPCheck(qxGdip.GdipDrawImageRectI(AGraphics, bitmap.get(), target.Left, target.Top, W, H));
      return;
    }
  }
  // Rounded up so that a partial tile counts: a width of 250 with tiles of 100 gives 349 / 100 = 3
  // columns. The sum is taken in 64 bits because it can pass the integer range.
  const int rows = int((std::int64_t(H) + h - 1) / h), columns = int((std::int64_t(W) + w - 1) / w);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Within the target, so within the integer range; only the last tiles reach past it.
      const std::int64_t left = target.Left + std::int64_t(c) * w, top = target.Top + std::int64_t(r) * h;
      TRect dest(LONG(left), LONG(top), LONG(std::min<std::int64_t>(left + w, target.Right)),
                 LONG(std::min<std::int64_t>(top + h, target.Bottom)));
      // Tiles past the right or bottom edge are cut, their source by as much.
      TRect source(ASrcRect.Left, ASrcRect.Top, ASrcRect.Left + dest.Width(), ASrcRect.Top + dest.Height());
      // Target and source have the same size here, so tiles aren't scaled. In the example of three
      // columns, the last one draws 50 pixels from the first 50 of the source.
      qxGPDrawImageStretched(AGraphics, dest, source, AImage, AAlpha);
    }
}

GpPath* qxGPRoundRectPath(const TRect& R, int ARadiusX, int ARadiusY) {
  // A third of the side at most, so opposite corners can't meet: a radius of 20 on a width of 30
  // becomes 10.
  int rx = std::min(ARadiusX, (R.Right - R.Left) / 3), ry = std::min(ARadiusY, (R.Bottom - R.Top) / 3);
  GpPath* path = nullptr;
  qxGPCheck(qxGdip.GdipCreatePath(FillModeAlternate, &path));
  PathPtr owned(path);
  REAL l = REAL(R.Left), t = REAL(R.Top), r = REAL(R.Right), b = REAL(R.Bottom), x = REAL(rx), y = REAL(ry);
  qxGPCheck(qxGdip.GdipStartPathFigure(path));
  // The pieces go clockwise from the top left, and GDI+ joins the end of each to the start of the
  // next. That closes the gap where a line stops short of its arc: with l = 0, r = 30 and x = 5
  // the top line runs from 5 to 20, and the arc, in a box from 20 to 30, starts at 25.
  qxGPCheck(qxGdip.GdipAddPathLine(path, l + x, t, r - 2 * x, t));
  qxGPCheck(qxGdip.GdipAddPathArc(path, r - 2 * x, t, 2 * x, 2 * y, 270, 90));
  qxGPCheck(qxGdip.GdipAddPathLine(path, r, t + y, r, b - 2 * y));
  qxGPCheck(qxGdip.GdipAddPathArc(path, r - 2 * x, b - 2 * y, 2 * x, 2 * y, 0, 90));
  qxGPCheck(qxGdip.GdipAddPathLine(path, r - 2 * x, b, l + x, b));
  qxGPCheck(qxGdip.GdipAddPathArc(path, l, b - 2 * y, 2 * x, 2 * y, 90, 90));
  qxGPCheck(qxGdip.GdipAddPathLine(path, l, b - 2 * y, l, t + y));
  qxGPCheck(qxGdip.GdipAddPathArc(path, l, t, 2 * x, 2 * y, 180, 90));
  qxGPCheck(qxGdip.GdipClosePathFigure(path));
  // Ownership passes to the caller, which must delete the path. Up to this point a failed step
  // frees it through PathPtr.
  return owned.release();
}
