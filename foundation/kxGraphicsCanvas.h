#pragma once
// The canvas every painter of the library draws on: a thin wrapper of a framework canvas that adds
// colour-aware fills and frames per side, focus rectangles, region fills, text with the library's
// text flags, pies by angle, glyphs, bitmap turns, and stacks of saved device-context states,
// drawing objects and clip regions that put back exactly what they saved. Regions are owned GDI
// regions, the currency of every clip operation.

#include <vector>

#include "foundation/kxGraphics.h"
#include "platform/framework/Lists.h"

class TkxRegion : public TObject {
  KX_CLASS(TkxRegion, TObject)
  // Owns the handle from now on.
  explicit TkxRegion(HRGN AHandle);
  explicit TkxRegion(const TRect& ABounds);
  // The empty region.
  TkxRegion();
  TkxRegion(int ALeft, int ATop, int ARight, int ABottom);
  ~TkxRegion() override;
  // Left and top move in by one pixel, as the library's round corners expect.
  static TkxRegion* CreateRoundCorners(const TRect& ABounds, int AWidthEllepse, int AHeightEllepse);
  static TkxRegion* CreateRoundCorners(int ALeft, int ATop, int ARight, int ABottom, int AWidthEllepse,
                                       int AHeightEllepse);

  // Frees ARegion when ADestroyRegion.
  void Combine(TkxRegion* ARegion, TkxRegionOperation AOperation, bool ADestroyRegion = true);
  bool IsEqual(TkxRegion* ARegion);
  bool IsEqual(HRGN ARegionHandle);
  void Offset(const TPoint& P) { Offset(P.X, P.Y); }
  void Offset(int DX, int DY);
  bool PtInRegion(const TPoint& Pt) { return PtInRegion(Pt.X, Pt.Y); }
  bool PtInRegion(int X, int Y);
  bool RectInRegion(const TRect& R);
  bool RectInRegion(int ALeft, int ATop, int ARight, int ABottom) {
    return RectInRegion({ALeft, ATop, ARight, ABottom});
  }

  HRGN GetHandle() const { return FHandle; }
  // (0, 0, 0, 0) for an empty region.
  TRect GetBoundsRect() const;
  bool GetIsEmpty() const;

private:
  HRGN FHandle = nullptr;
};

struct TkxDCState {
  HDC Handle;
  int State;
};
using TkxDCStates = std::vector<TkxDCState>;

struct TkxCanvasState {
  TFont* Font;
  TBrush* Brush;
  TPen* Pen;
};
using TkxCanvasStates = std::vector<TkxCanvasState>;

class TkxCanvas : public TObject {
  KX_CLASS(TkxCanvas, TObject)
  using TCreateArgs = std::tuple<TCanvas*>;
  explicit TkxCanvas(TCanvas* ACanvas);
  ~TkxCanvas() override;

  // --- forwarded to the framework canvas -------------------------------------------------------
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    FCanvas->Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void ArcTo(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    FCanvas->ArcTo(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    FCanvas->BrushCopy(Dest, Bitmap, Source, Color);
  }
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    FCanvas->Chord(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void CopyRect(const TRect& Dest, TCanvas* ACanvas, const TRect& Source) {
    FCanvas->CopyRect(Dest, ACanvas, Source);
  }
  void Draw(int X, int Y, TGraphic* Graphic) { FCanvas->Draw(X, Y, Graphic); }
  void Draw(int X, int Y, TGraphic* Graphic, BYTE Opacity) { FCanvas->Draw(X, Y, Graphic, Opacity); }
  void Ellipse(int X1, int Y1, int X2, int Y2) { FCanvas->Ellipse(X1, Y1, X2, Y2); }
  void Ellipse(const TRect& Rect) { FCanvas->Ellipse(Rect); }
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
    FCanvas->FloodFill(X, Y, Color, FillStyle);
  }
  bool HandleAllocated() const { return FCanvas->HandleAllocated(); }
  void LineTo(int X, int Y) { FCanvas->LineTo(X, Y); }
  void MoveTo(int X, int Y) { FCanvas->MoveTo(X, Y); }
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
    FCanvas->Pie(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  }
  void PolyBezier(const std::vector<TPoint>& Points) { FCanvas->PolyBezier(Points); }
  void PolyBezierTo(const std::vector<TPoint>& Points) { FCanvas->PolyBezierTo(Points); }
  void Polygon(const std::vector<TPoint>& Points) { FCanvas->Polygon(Points); }
  void Polyline(const std::vector<TPoint>& Points) { FCanvas->Polyline(Points); }
  void Rectangle(const TRect& R) { FCanvas->Rectangle(R); }
  void Rectangle(int X1, int Y1, int X2, int Y2) { FCanvas->Rectangle(X1, Y1, X2, Y2); }
  void Refresh() { FCanvas->Refresh(); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
    FCanvas->RoundRect(X1, Y1, X2, Y2, X3, Y3);
  }
  void StretchDraw(const TRect& Rect, TGraphic* Graphic) { FCanvas->StretchDraw(Rect, Graphic); }
  void TextOut(int X, int Y, const String& Text) { FCanvas->TextOut(X, Y, Text); }

  TBrush* GetBrush() const { return FCanvas->GetBrush(); }
  void SetBrush(TBrush* AValue) { FCanvas->SetBrush(AValue); }
  TFont* GetFont() const { return FCanvas->GetFont(); }
  void SetFont(TFont* AValue) { FCanvas->SetFont(AValue); }
  TPen* GetPen() const { return FCanvas->GetPen(); }
  void SetPen(TPen* AValue) { FCanvas->SetPen(AValue); }
  TCopyMode GetCopyMode() const { return FCanvas->GetCopyMode(); }
  void SetCopyMode(TCopyMode AValue) { FCanvas->SetCopyMode(AValue); }
  // The device context with every drawing object selected.
  HDC GetHandle() { return FCanvas->GetHandle(); }
  void SetPixel(int X, int Y, TColor AValue) { FCanvas->SetPixel(X, Y, AValue); }
  TCanvas* GetCanvas() const { return FCanvas; }
  // Device minus logical coordinates: the viewport origin less the window origin.
  TPoint GetDCOrigin();
  TPoint GetViewportOrg();
  void SetViewportOrg(const TPoint& AValue);
  TPoint GetWindowOrg();
  void SetWindowOrg(const TPoint& AValue);

  // --- passed to the device context ------------------------------------------------------------
  void BeginPath() { ::BeginPath(GetHandle()); }
  void EndPath() { ::EndPath(GetHandle()); }
  void WidenPath() { ::WidenPath(GetHandle()); }
  void ExcludeClipRect(const TRect& R) { ::ExcludeClipRect(GetHandle(), R.Left, R.Top, R.Right, R.Bottom); }
  void IntersectClipRect(const TRect& R) {
    ::IntersectClipRect(GetHandle(), R.Left, R.Top, R.Right, R.Bottom);
  }
  bool RectVisible(const TRect& R) { return ::RectVisible(GetHandle(), R.AsRECT()) != FALSE; }

  // --- fills, frames and regions ---------------------------------------------------------------
  void SetBrushColor(TColor Value) { FCanvas->GetBrush()->SetColor(Value); }
  // clNone fills nothing; clDefault fills with the current brush.
  void FillRect(const TRect& R, TColor AColor);
  // Tiles the bitmap anchored at logical (0, 0); without one, the current brush.
  void FillRect(const TRect& R, TBitmap* ABitmap, bool AExcludeRect = false);
  void FillRect(TRect R, const TkxViewParams& AParams, TkxBorders ABorders = {},
                TColor ABorderColor = clDefault, int ALineWidth = 1, bool AExcludeRect = false);
  // The sides in ABorders, ALineWidth wide; clDefault keeps the current brush.
  void FrameRect(const TRect& R, TColor Color = clDefault, int ALineWidth = 1,
                 TkxBorders ABorders = kxBordersAll, bool AExcludeFrame = false);
  void ExcludeFrameRect(const TRect& R, int ALineWidth = 1, TkxBorders ABorders = kxBordersAll);
  void DrawComplexFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor,
                        TkxBorders ABorders = kxBordersAll, int ABorderWidth = 1);
  void DrawEdge(const TRect& R, bool ASunken, bool AOuter, TkxBorders ABorders = kxBordersAll);
  void DrawFocusRect(const TRect& R);
  void DrawFocusRectEx(const TRect& R, TkxBorders ABorders, bool AExclude = false);
  void DrawDesignSelection(TRect ARect, int AWidth);
  void InvertRect(const TRect& R);
  void InvertFrame(const TRect& R, int ABorderSize);
  void FillRegion(TkxRegion* ARegion, TColor AColor) { FillRegion(ARegion->GetHandle(), AColor); }
  void FillRegion(HRGN ARegion, TColor AColor);
  void FrameRegion(TkxRegion* ARegion, TColor AColor, int ABorderWidth = 1, int ABorderHeight = 1) {
    FrameRegion(ARegion->GetHandle(), AColor, ABorderWidth, ABorderHeight);
  }
  void FrameRegion(HRGN ARegion, TColor AColor, int ABorderWidth = 1, int ABorderHeight = 1);
  void DrawRegion(TkxRegion* ARegion, TColor AContentColor, TColor ABorderColor, int ABorderWidth = 1,
                  int ABorderHeight = 1) {
    DrawRegion(ARegion->GetHandle(), AContentColor, ABorderColor, ABorderWidth, ABorderHeight);
  }
  void DrawRegion(HRGN ARegion, TColor AContentColor, TColor ABorderColor, int ABorderWidth = 1,
                  int ABorderHeight = 1);
  void Pie(const TRect& R, const TPoint& ARadial1, const TPoint& ARadial2);
  void GetParams(TkxViewParams& AParams);
  void SetParams(const TkxViewParams& AParams);

  // --- clip regions and saved states -----------------------------------------------------------
  // New regions the caller owns; AConsiderOrigin gives them in logical coordinates.
  TkxRegion* PathToRegion(bool AConsiderOrigin = true);
  // (0, 0, 30000, 30000) when the DC has no clip region.
  TkxRegion* GetClipRegion(bool AConsiderOrigin = true);
  // Frees ARegion when ADestroyRegion; otherwise gives it back unchanged.
  void SetClipRegion(TkxRegion* ARegion, TkxRegionOperation AOperation, bool ADestroyRegion = true,
                     bool AConsiderOrigin = true);
  bool RectFullyVisible(const TRect& R);
  // Each restore puts back the last save of its own stack; with nothing saved it does nothing.
  void SaveDC();
  void RestoreDC();
  void SaveState();
  void RestoreState();
  void SaveClipRegion();
  void RestoreClipRegion();

  // --- text, shapes, images and bitmaps ----------------------------------------------------------
  // Degrees counter-clockwise from the positive x axis.
  void Pie(const TRect& R, int AStartAngle, int ASweepAngle);
  void DrawGlyph(int X, int Y, TBitmap* AGlyph, bool AEnabled = true, TColor ABackgroundColor = clNone);
  void DrawImage(TCustomImageList* Images, int X, int Y, int Index, bool Enabled = true);
  // The bitmap over what is under it (or ABackground) at a constant opacity.
  void TransparentDraw(int X, int Y, TBitmap* ABitmap, BYTE AAlpha, TBitmap* ABackground = nullptr);
  int FontHeight(TFont* AFont);
  TSize TextExtent(const String& Text);
  // Measures with the library's text flags and places R's measured size by the alignment flags.
  void TextExtent(const String& Text, TRect& R, int Flags);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }
  // Degrees; the font's escapement.
  void SetFontAngle(int Value);
  void RotateBitmap(TBitmap* ABitmap, TkxRotationAngle ARotationAngle, bool AFlipVertically = false);
  void FlipHorizontally(TBitmap* ABitmap);
  // Disabled text is embossed: the highlight colour one pixel down and right, then the shadow.
  void DrawTexT(const String& Text, TRect R, int Flags, bool Enabled = true);
  void DrawTexT(const String& Text, TRect R, int Flags, bool Enabled, TkxRotationAngle ARotationAngle);
  void DrawTexT(const String& Text, const TRect& R, TAlignment AAlignmentHorz,
                TkxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis);
  void AlignMultiLineTextRectVertically(TRect& R, const String& AText, TkxAlignmentVert AAlignmentVert,
                                        bool AWordBreak, bool AShowPrefix, bool AEnabled = true,
                                        bool ADontBreakChars = false, bool AEndEllipsis = false);
  // One rectangle per line the text is drawn in.
  void GetTextStringsBounds(String Text, TRect R, int Flags, bool Enabled, TRectArray& ABounds);

protected:
  TCanvas* FCanvas = nullptr;

private:
  TkxDCStates FSavedDCs;
  std::vector<TkxRegion*> FSavedRegions;
  TkxCanvasStates FSavedStates;
};
using TkxCanvasClass = TClassOf<TkxCanvas>;

// A canvas on the desktop window's DC, held only between use and Dormant.
class TScreenCanvas : public TCanvas {
  KX_CLASS(TScreenCanvas, TCanvas)
  TScreenCanvas() = default;
  ~TScreenCanvas() override;
  void FreeDeviceContext();

protected:
  void CreateHandle() override;

private:
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

class TkxScreenCanvas : public TkxCanvas {
  KX_CLASS(TkxScreenCanvas, TkxCanvas)
  using TCreateArgs = std::tuple<>;
  TkxScreenCanvas();
  ~TkxScreenCanvas() override;
  // Lets the screen DC go; the next use of Handle takes it again.
  void Dormant();
};

struct TkxPaintCanvasState {
  TCanvas* PrevCanvas;
  int FSaveDC;
  bool OwnsCanvas = false; // the level made its canvas for a bare device context
};

// A canvas that wraps whatever the current painting level draws on: a bare device context or a
// framework canvas. Levels nest.
class TkxPaintCanvas : public TkxCanvas {
  KX_CLASS(TkxPaintCanvas, TkxCanvas)
  using TCreateArgs = std::tuple<>;
  TkxPaintCanvas();
  ~TkxPaintCanvas() override;
  void BeginPaint(HDC ADC);
  void BeginPaint(TCanvas* ACanvas);
  void EndPaint();

private:
  void NewLevel();
  int FCounter = 0;
  std::vector<TkxPaintCanvasState> FSavedStates;
};

// Gives the canvas's font, brush and pen the objects, colours and modes currently in the DC.
void kxSyncCanvasWithDC(TCanvas* ACanvas, HDC ADC);
