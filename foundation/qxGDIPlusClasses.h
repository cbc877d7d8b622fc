#pragma once
// Images and drawing surfaces over the anti-aliased drawing library (qxGDIPlusAPI.h).
//
// TqxGPImage is a framework graphic held as the library's image: it keeps the encoded file or a
// pixel array and makes the image from them when first needed. TqxSmartImage stores itself as the
// encoded file; TqxPNGImage always saves PNG. TqxGPCanvas draws shapes and images on a graphics
// object; the paint canvases begin on a DC rectangle (through a 32-bit buffer where the device
// cannot take the library's output) or on a graphics object, and the shared one lets paints nest.

#include <memory>
#include <vector>

#include "foundation/qxCoreRoutines.h"
#include "foundation/qxGDIPlusAPI.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Streams.h"
#include "platform/win/objidl.h"

using TRGBColors = std::vector<DWORD>;

KX_ENUM(TqxImageDataFormat, qxImageUnknown, qxImageBitmap, qxImageJpeg, qxImagePng, qxImageTiff, qxImageGif);

// A memory stream whose block comes from the drawing library's allocator, sized exactly.
class TqxGPMemoryStream : public TMemoryStream {
  KX_CLASS(TqxGPMemoryStream, TMemoryStream)
  TqxGPMemoryStream() = default;
  ~TqxGPMemoryStream() override;

protected:
  void* Realloc(std::int64_t& ANewCapacity) override;
};

// A copy of the whole stream, positioned at 0 (null for null); the caller owns it.
TqxGPMemoryStream* qxGPCopyMemoryStream(TStream* AStream);

// The platform's stream interface over a framework stream, through which images are read and
// written.
class TqxGPStreamAdapter final : public IStream {
public:
  explicit TqxGPStreamAdapter(TStream* AStream) : FStream(AStream) {}
  HRESULT Read(void* AData, ULONG ACount, ULONG* ARead) override;
  HRESULT Write(const void* AData, ULONG ACount, ULONG* AWritten) override;
  HRESULT Seek(LARGE_INTEGER AMove, DWORD AOrigin, ULARGE_INTEGER* ANewPosition) override;

private:
  TStream* FStream;
};

// What an image is made from until it is made: the encoded file or premultiplied pixels.
class TqxGPImageData : public TObject {
  KX_CLASS(TqxGPImageData, TObject)
  TqxGPImageData() = default;
  ~TqxGPImageData() override;

  bool GetEmpty() const;
  void Clear();
  void AssignData(TqxGPImageData* AData);
  void SetBits(const TRGBColors& ABits, const TSize& ASize, bool AHasAlphaChannel);
  void LoadFromStream(TStream* AStream);

  // Pixels, top row first; shared with the images assigned from this one.
  std::shared_ptr<TRGBColors> FBits;
  TSize FBitsBounds;
  TqxGPMemoryStream* FData = nullptr;
  // A size asked for while no image existed, applied when it is made.
  TSize FNewSize;
};

class TqxGPImage : public TGraphic {
  KX_CLASS(TqxGPImage, TGraphic)
  TqxGPImage();
  // Pixels of ASize, each the premultiplied value AColor.
  TqxGPImage(const TSize& ASize, DWORD AColor);
  explicit TqxGPImage(TBitmap* ABitmap);
  explicit TqxGPImage(HBITMAP ABitmap);
  TqxGPImage(int AWidth, int AHeight, const TRGBColors& ABits, bool AHasAlphaChannel);
  explicit TqxGPImage(TStream* AStream);
  ~TqxGPImage() override;

  void Assign(TPersistent* ASource) override;
  void LoadFromStream(TStream* AStream) override;
  void SaveToStream(TStream* AStream) override;
  void LoadFromClipboardFormat(WORD AFormat, HANDLE AData, HPALETTE APalette) override;
  void SaveToClipboardFormat(WORD& AFormat, HANDLE& AData, HPALETTE& APalette) override;
  bool GetEmpty() override;
  int GetHeight() override;
  int GetWidth() override;
  // The size is the image's own: writes have no effect.
  void SetHeight(int) override {}
  void SetWidth(int) override {}
  bool GetTransparent() override { return GetIsAlphaUsed(); }

  void LoadFromBits(int AWidth, int AHeight, const TRGBColors& ABits, bool AHasAlphaChannel);
  void LoadFromResource(HINSTANCE AInstance, const String& AResName, LPCWSTR AResType);
  void LoadFromFieldValue(const Variant& AValue);
  void SetBitmap(TBitmap* ABitmap);
  TqxGPImage* Clone();
  bool Compare(TqxGPImage* AImage);
  void Clear();
  // A new 32-bit framework bitmap of the image; the caller owns it.
  TBitmap* GetAsBitmap();
  TRGBColors GetBitmapBits();
  virtual void Resize(int AWidth, int AHeight);
  void Resize(const TSize& ASize) { Resize(ASize.cx, ASize.cy); }
  void Scale(int M, int D);
  void ConvertToBitmap();
  void StretchDraw(HDC DC, const TRect& ADest, BYTE AAlpha = 255);
  void StretchDraw(HDC DC, const TRect& ADest, const TRect& ASource, BYTE AAlpha = 255);
  // This image with AOverlayImage drawn over it, as a new image the caller owns.
  TqxGPImage* MakeComposition(TqxGPImage* AOverlayImage, BYTE AOverlayAlpha, BYTE ASourceAlpha = 255);
  void SaveToStreamByCodec(TStream* AStream, TqxImageDataFormat AImageFormat);

  TRect GetClientRect();
  // Reading makes the image when it does not exist yet.
  GpImage* GetHandle();
  // Takes over the image (disposed with this object).
  void SetHandle(GpImage* AValue);
  TqxImageDataFormat GetImageDataFormat();
  bool GetIsAlphaUsed();

protected:
  void AssignTo(TPersistent* ADest) override;
  void Changed(TObject* ASender) override;
  void Draw(TCanvas* ACanvas, const TRect& ARect) override;
  virtual void AssignFromImage(TqxGPImage* AImage);
  virtual bool HandleReady();

  GpImage* FHandle = nullptr;
  // The image data lives inside the image: one allocation fewer for each of the many images a
  // skin holds.
  TqxGPImageData FOwnImageData;
  TqxGPImageData* const FImageData = &FOwnImageData;
  TqxImageDataFormat FImageDataFormat = qxImageUnknown;
  bool FIsAlphaUsed = false;
  bool FIsAlphaUsedAssigned = false;

private:
  void CreateImage();
  void DetectFormat();
  void FreeImage();
  void SetBitmapPixels(TBitmap* ABitmap);
};

// Stored in form files as the encoded image.
class TqxSmartImage : public TqxGPImage {
  KX_CLASS(TqxSmartImage, TqxGPImage)
  using TqxGPImage::TqxGPImage;

protected:
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;
};

// Always saved as PNG.
class TqxPNGImage : public TqxSmartImage {
  KX_CLASS(TqxPNGImage, TqxSmartImage)
  using TqxSmartImage::TqxSmartImage;
  void SaveToStream(TStream* AStream) override;
};

TqxImageDataFormat qxImageFormatOfGuid(const GUID& AFormat);
// The encoder of a format; raises EqxException "qxGetImageEncoder fails" for an unknown one.
TGUID qxEncoderClsidOfFormat(TqxImageDataFormat AFormat);

// --- drawing surfaces --------------------------------------------------------------------------

// A graphics object of the library, owned: freed with the canvas.
class TqxGPCanvas : public TqxGPBase {
  KX_CLASS(TqxGPCanvas, TqxGPBase)
  explicit TqxGPCanvas(GpGraphics* AHandle = nullptr);
  explicit TqxGPCanvas(HDC DC);
  ~TqxGPCanvas() override;

  void Clear(TColor AColor);
  HDC GetHDC();
  void ReleaseHDC(HDC DC);
  void Draw(TqxGPImage* AGraphic, const TRect& ADestRect, const TRect& ASourceRect, BYTE AAlpha = 255);
  void Draw(TqxGPImage* AGraphic, const TRect& R, BYTE AAlpha = 255);
  void DrawBitmap(TBitmap* ABitmap, const TRect& R, BYTE AAlpha = 255);
  void DrawTile(TqxGPImage* AGraphic, const TRect& R, BYTE AAlpha = 255);
  void Rectangle(const TRect& R, TColor APenColor, TColor ABrushColor, float APenWidth = 1,
                 TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255, BYTE ABrushColorAlpha = 255);
  void Ellipse(const TRect& R, TColor APenColor, TColor ABrushColor, float APenWidth = 1,
               TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255, BYTE ABrushColorAlpha = 255);
  // Angles in degrees, counter-clockwise from the positive x axis.
  void Pie(const TRect& R, int AStartAngle, int ASweepAngle, TColor APenColor, TColor ABrushColor,
           float APenWidth = 1, TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255,
           BYTE ABrushColorAlpha = 255);
  void Polygon(const std::vector<TPoint>& APoints, TColor APenColor, TColor ABrushColor, float APenWidth = 1,
               TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255, BYTE ABrushColorAlpha = 255);
  void Polyline(const std::vector<TPoint>& APoints, TColor APenColor, float APenWidth = 1,
                TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255);
  void Line(int X1, int Y1, int X2, int Y2, TColor APenColor, float APenWidth = 1,
            TPenStyle APenStyle = psSolid, BYTE APenColorAlpha = 255);
  void RoundRect(const TRect& R, TColor APenColor, TColor ABrushColor, int ARadiusX, int ARadiusY,
                 int APenWidth = 1, BYTE APenColorAlpha = 255, BYTE ABrushColorAlpha = 255);

  GpGraphics* GetHandle() const { return FHandle; }
  InterpolationMode GetInterpolationMode();
  void SetInterpolationMode(InterpolationMode AValue);
  SmoothingMode GetSmoothingMode();
  void SetSmoothingMode(SmoothingMode AValue);

protected:
  GpGraphics* FHandle = nullptr;
};

// The type under which the skins hold their surface.
class TqxGPGraphics : public TqxGPCanvas {
  KX_CLASS(TqxGPGraphics, TqxGPCanvas)
  using TqxGPCanvas::TqxGPCanvas;
};

// A canvas begun on a DC rectangle or on a graphics object, and ended.
class TqxGPCustomPaintCanvas : public TqxGPGraphics {
  KX_CLASS(TqxGPCustomPaintCanvas, TqxGPGraphics)
  TqxGPCustomPaintCanvas() = default;
  ~TqxGPCustomPaintCanvas() override;

  void BeginPaint(HDC DC, const TRect& R);
  // The graphics object is handed over: freeing the canvas deletes it.
  void BeginPaint(GpGraphics* AHandle);
  void EndPaint();

protected:
  virtual void SaveState() {}
  virtual void RestoreState() {}
  void CreateBuffer(HDC DC, const TRect& R);
  void FlushBuffer();

  TBitmap* FBuffer = nullptr;
  TRect FDrawRect;
  HDC FDrawDC = nullptr;
};

struct TqxGPPaintCanvasState {
  GpGraphics* Handle;
  TBitmap* Buffer;
  TRect DrawRect;
  HDC DC;
};

// A paint canvas whose paints nest: each begin saves the level under it, each end restores it.
class TqxGPPaintCanvas : public TqxGPCustomPaintCanvas {
  KX_CLASS(TqxGPPaintCanvas, TqxGPCustomPaintCanvas)
  TqxGPPaintCanvas() = default;
  int GetCounter() const { return FCounter; }

protected:
  void SaveState() override;
  void RestoreState() override;

private:
  int FCounter = 0;
  std::vector<TqxGPPaintCanvasState> FSavedStates;
};

using TqxGPColorMatrix = ColorMatrix;

// Image attributes that apply a constant alpha.
class TqxGPAlphaBlendAttributes : public TqxGPBase {
  KX_CLASS(TqxGPAlphaBlendAttributes, TqxGPBase)
  TqxGPAlphaBlendAttributes();
  ~TqxGPAlphaBlendAttributes() override;
  BYTE GetAlpha() const { return FAlpha; }
  void SetAlpha(BYTE AValue);
  GpImageAttributes* GetHandle() const { return FHandle; }
  const TqxGPColorMatrix& GetColorMatrix() const { return FColorMatrix; }

private:
  BYTE FAlpha = 0;
  TqxGPColorMatrix FColorMatrix{};
  GpImageAttributes* FHandle = nullptr;
};

TqxGPCustomPaintCanvas* qxGPBeginPaint(HDC ADC, const TRect& R);
TqxGPCustomPaintCanvas* qxGPBeginPaintOnGraphics(GpGraphics* AGraphics);
void qxGPEndPaint(TqxGPCustomPaintCanvas*& ACanvas);
TqxGPPaintCanvas* qxGPSharedPaintCanvas();
TqxGPAlphaBlendAttributes* qxGPSharedAlphaAttributes(BYTE AAlpha);
bool qxGPNeedsDoubleBuffer(HDC ADC);
bool qxGPRectVisible(GpGraphics* AGraphics, const TRect& R);
void qxGPFillRectSolid(GpGraphics* AGraphics, const TRect& R, ARGB AColor);
void qxGPFillRectGradient(GpGraphics* AGraphics, const TRect& R, ARGB AColor1, ARGB AColor2,
                          LinearGradientMode AMode);
GpPen* qxGPCreatePen(TColor AColor, TPenStyle AStyle, BYTE AAlpha, float AWidth);
// AKnownVisible: the caller found ADestRect within the visible clip, so the test is left out.
void qxGPDrawImageStretched(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASrcRect,
                            GpImage* AImage, BYTE AAlpha, bool AKnownVisible = false);
void qxGPDrawImageTiled(GpGraphics* AGraphics, const TRect& ADestRect, const TRect& ASrcRect, GpImage* AImage,
                        BYTE AAlpha);
// A rounded rectangle path (radii at most a third of the sides); the caller deletes it.
GpPath* qxGPRoundRectPath(const TRect& R, int ARadiusX, int ARadiusY);

extern const TqxUnit qxGDIPlusClassesUnit;
