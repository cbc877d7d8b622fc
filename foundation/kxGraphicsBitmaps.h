#pragma once
// The library's off-screen bitmaps and the routines that copy, blend, resample and draw them.
// TkxBitmap batches its changes, has its own canvas and a compressed stored form; TkxBitmap32 is
// always 32 bits per pixel and works on whole pixel arrays; TkxAlphaBitmap is the work bitmap of
// image drawing, with transparent colours, the per-pixel transformations behind the disabled,
// faded, greyed, dingy, masked and hatched looks, and drop shadows. Every glyph and image-list
// image of the library reaches the screen through kxDrawGlyphOrImage. Pixels are 32-bit values
// in RGBQUAD order: blue in the low byte, alpha in the high one.

#include <cstdint>
#include <vector>

#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Lists.h"
#include "platform/framework/Streams.h"

class TkxAlphaBitmap;

// A bitmap's pixels, bottom row first unless said otherwise.
using TRGBColors = std::vector<DWORD>;

class TkxBitmap : public TBitmap {
  KX_CLASS(TkxBitmap, TBitmap)
  TkxBitmap() : TkxBitmap(0, 0) {}
  TkxBitmap(int AWidth, int AHeight) : TkxBitmap(AWidth, AHeight, pf24bit) {}
  explicit TkxBitmap(const TRect& ARect) : TkxBitmap(ARect.Width(), ARect.Height()) {}
  TkxBitmap(const TRect& ARect, TPixelFormat APixelFormat)
      : TkxBitmap(ARect.Width(), ARect.Height(), APixelFormat) {}
  TkxBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat);
  ~TkxBitmap() override;

  // Changes between BeginUpdate and the matching EndUpdate arrive as one change at the end.
  void BeginUpdate();
  // At depth 0: a change when forced or when one arrived meanwhile.
  void EndUpdate(bool AForceUpdate = true);
  void CancelUpdate();
  // Negative extents count as 0; the same size again changes nothing.
  void SetSize(int AWidth, int AHeight) override;
  void SetSize(const TRect& ARect) { SetSize(ARect.Width(), ARect.Height()); }
  void CopyBitmap(TBitmap* ASrcBitmap, DWORD ACopyMode = SRCCOPY);
  void CopyBitmap(TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcTopLeft,
                  DWORD ACopyMode = SRCCOPY);
  void Rotate(TkxRotationAngle ARotationAngle, bool AFlipVertically = false);

  TRect GetClientRect() { return {0, 0, GetWidth(), GetHeight()}; }
  TkxCanvas* GetkxCanvas();
  // Stored data in the packed "XQBM" form.
  bool GetCompressData() const { return FCompressData; }
  void SetCompressData(bool AValue) { FCompressData = AValue; }

protected:
  void Changed(TObject* ASender) override;
  void ReadData(TStream* AStream) override;
  void WriteData(TStream* AStream) override;
  virtual void SetupBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat);
  virtual void AfterChange() {}

private:
  bool FCompressData = false;
  TkxCanvas* FkxCanvas = nullptr;
  int FLockCount = 0;
  bool FModified = false;
};

class TkxBitmap32 : public TkxBitmap {
  KX_CLASS(TkxBitmap32, TkxBitmap)
  TkxBitmap32() : TkxBitmap32(0, 0) {}
  TkxBitmap32(int AWidth, int AHeight) : TkxBitmap(AWidth, AHeight, pf32bit) {}
  TkxBitmap32(int AWidth, int AHeight, bool AClear);
  explicit TkxBitmap32(const TRect& ARect) : TkxBitmap32(ARect.Width(), ARect.Height()) {}
  TkxBitmap32(const TRect& ARect, bool AClear) : TkxBitmap32(ARect.Width(), ARect.Height(), AClear) {}

  // Any bitmap file; the result is 32 bits per pixel.
  void LoadFromStream(TStream* AStream) override;
  void GetBitmapColors(TRGBColors& AColors);
  void SetBitmapColors(const TRGBColors& AColors);
  // Every byte 0, alpha included.
  virtual void Clear();
  void AlphaBlend(TkxBitmap32* ADestBitmap, const TRect& ARect, bool ASmoothImage, BYTE AConstantAlpha = 255);
  void Darken(BYTE APercent);
  void Lighten(BYTE APercent);
  // Pixels under the mask's white become 0.
  void Filter(TkxBitmap32* AMaskBitmap);
  void Invert();
  void MakeOpaque() { SetAlphaChannel(255); }
  void SetAlphaChannel(BYTE Alpha);
  // Pixels of the colour become 0; the others that had alpha 0 become opaque.
  void RecoverTransparency(TColor ATransparentColor);
  bool GetIsAlphaUsed();

protected:
  // Every change that leaves the bitmap with another format than 32 bits per pixel raises.
  void AfterChange() override;
};

// Colours that count as transparent, kept as their low 24 bits in RGBQUAD order.
class TkxColorList : public TList {
  KX_CLASS(TkxColorList, TList)
  TkxColorList() = default;
  int Add(TColor AColor);
  DWORD GetItem(int AIndex) const { return DWORD(reinterpret_cast<std::uintptr_t>(Get(AIndex))); }
};

class TkxAlphaBitmap : public TkxBitmap32 {
  KX_CLASS(TkxAlphaBitmap, TkxBitmap32)
  TkxAlphaBitmap() : TkxAlphaBitmap(0, 0) {}
  TkxAlphaBitmap(int AWidth, int AHeight) : TkxBitmap32(AWidth, AHeight) {}
  TkxAlphaBitmap(int AWidth, int AHeight, bool AClear);
  TkxAlphaBitmap(int AWidth, int AHeight, RGBQUAD ATransparentBkColor);
  explicit TkxAlphaBitmap(const TRect& ARect) : TkxAlphaBitmap(ARect.Width(), ARect.Height()) {}
  TkxAlphaBitmap(const TRect& ARect, bool AClear) : TkxAlphaBitmap(ARect.Width(), ARect.Height(), AClear) {}
  ~TkxAlphaBitmap() override;

  // With an opaque transparent background colour, every pixel becomes that colour; otherwise 0.
  void Clear() override;
  // New size, no transparent colours, cleared.
  void RefreshImage(int AWidth, int AHeight);
  void RefreshImage(const TRect& ARect) { RefreshImage(ARect.Width(), ARect.Height()); }
  void RecoverAlphaChannel(TColor ATransparentColor);
  void DrawHatch(const TkxHatchData& AHatchData);
  void DrawHatch(TColor AColor1, TColor AColor2, BYTE AStep, BYTE AAlpha1, BYTE AAlpha2);
  void TransformBitmap(TkxBitmapTransformationMode AMode);
  // The mask's opaque shape offset by the shadow size, in the shadow colour, under the
  // transparent pixels of this bitmap.
  void DrawShadow(TkxAlphaBitmap* AMaskBitmap, int AShadowSize, TColor AShadowColor, bool AInflateSize);
  void Shade(TkxAlphaBitmap* AMaskBitmap);

  RGBQUAD GetTransparentBkColor() const { return FTransparentBkColor; }
  void SetTransparentBkColor(RGBQUAD AValue) { FTransparentBkColor = AValue; }
  TkxColorList* GetTransparentPixels() const { return FTransparentPixels; }

private:
  RGBQUAD FTransparentBkColor{0, 0, 0, 0};
  TkxColorList* FTransparentPixels = NewObject<TkxColorList>();
  TPoint FCurrentColorIndex;
  TkxHatchData FHatchData{};
};

// Re-sizes the bitmap keeping its picture: stretched (and smoothed) over the new area, or
// centred on the background colour (clNone: cleared).
void kxResizeBitmap32(TkxBitmap32* ABitmap, int AWidth, int AHeight, bool AStretch, bool ASmooth,
                      TColor ABackgroundColor);

// --- blits, new bitmaps, regions and masks ------------------------------------------------------

void kxBlitRect(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TPoint& ASrcTopLeft,
                DWORD AROP = SRCCOPY);
// The pixel format first, then width, then height.
void kxSetupBitmap(TBitmap* ABitmap, int AWidth, int AHeight, TPixelFormat APixelFormat);
// New framework bitmaps the caller owns.
TBitmap* kxNewBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat);
TBitmap* kxNewBitmapOfSize(const TSize& ASize, TPixelFormat APixelFormat);
TBitmap* kxNewBitmapOfRect(const TRect& R, TPixelFormat APixelFormat);
// A black 32-bit bitmap of R's size with R of the DC copied in.
TBitmap* kxCopyDCToNewBitmap(HDC ASrcDC, const TRect& R);
void kxFillBitmapBlack(TBitmap* ABitmap);
void kxDrawBitmapToDC(HDC ADC, TBitmap* ABitmap, const TRect& ADestRect, const TPoint& ASrcPoint, DWORD AROP);
// The pixels whose colour (alpha left out) differs from AColor; 0 when there are none. The
// caller owns the region.
HRGN kxRegionOfColor(TkxBitmap* ABitmap, TColor AColor);
// White where the source is transparent, black elsewhere.
void kxMakeMaskFromAlpha(TkxBitmap32* ASource, TBitmap* ADest);

// --- alpha blending and resampling --------------------------------------------------------------

// Per-pixel alpha over the destination at a constant opacity; false when the image-blending
// library is missing or the blend fails.
bool kxCallAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect,
                      BYTE AConstantAlpha = 255);
// Smooth stretching between different sizes resamples in software.
void kxAlphaBlendDC(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect,
                    bool ASmoothStretch = false, BYTE AConstantAlpha = 255);
void kxAlphaBlendBitmaps(TkxBitmap32* ADest, TkxBitmap32* ASource, const TRect& ADestRect,
                         const TRect& ASourceRect, bool ASmoothStretch = false, BYTE AConstantAlpha = 255);
void kxAlphaBlendFromAlphaBitmap(HDC ADestDC, TkxAlphaBitmap* ASource, const TRect& ADestRect,
                                 const TRect& ASourceRect, bool ASmoothStretch = false,
                                 BYTE AConstantAlpha = 255);
// ASource's pixels into ADest's current size: with AForceLanczos through a two-pass Lanczos-3
// filter, else through the halftone stretch.
void kxResampleBitmap(TBitmap* ASource, TBitmap* ADest, bool AForceLanczos = false);

// --- glyph and image drawing --------------------------------------------------------------------

// Asked first by glyph drawing; true means the image is drawn. Arguments: the work canvas, the
// image list, the image index, the draw mode, the glyph rectangle and the glyph.
using TkxDrawImageProc = bool (*)(TkxCanvas* ACanvas, TCustomImageList* AImages, int AImageIndex,
                                  TkxImageDrawMode ADrawMode, const TRect& AGlyphRect, TBitmap* AGlyph);
extern TkxDrawImageProc kxCustomDrawImageProc;

// Draws the glyph when present, else image AImageIndex of AImages, over the background of
// ABackgroundRect (ABrush, or what the DC shows there).
void kxDrawGlyphOrImage(HDC ADC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                        TCustomImageList* AImages, int AImageIndex, TkxImageDrawMode ADrawMode,
                        bool ASmoothImage = false, HBRUSH ABrush = nullptr, TColor ATransparentColor = clNone,
                        bool AUseGlyphTransparentColor = true);
// A two-colour checker of AStep pixels blended over the DC's pixels.
void kxDrawHatchOverDC(HDC ADestDC, const TRect& ADestRect, TColor AColor1, TColor AColor2, BYTE AStep,
                       BYTE AAlpha1, BYTE AAlpha2);
// The three work bitmaps of glyph drawing, cleared at the requested size.
TkxAlphaBitmap* kxSharedDrawBitmap(int AWidth, int AHeight);
TkxAlphaBitmap* kxSharedImageBitmap(int AWidth, int AHeight);
TkxAlphaBitmap* kxSharedMaskBitmap(int AWidth, int AHeight);

namespace kx::graphics::detail {

// The packed stored form of a bitmap's data: the 10-byte header ("XQBM", version 2) and the body.
void write_packed_data(const std::uint8_t* AData, std::size_t ASize, int AElementSize, TStream* AStream);
// Packets of AElementSize-byte elements, as the version 2 body holds them after its N and R bytes.
void write_packets(const std::uint8_t* AData, std::size_t ASize, int AElementSize, TStream* AStream);
// The unpacked data of a body of ASize bytes; false (and nothing) for a body that is cut short,
// holds a packet of no elements, or would unpack to more than a bitmap can hold.
bool unpack_body(TStream* AStream, std::int64_t ASize, int AVersion, std::vector<std::uint8_t>& AOut);
// While set, every bitmap whose stored data is read takes its pixels out of this budget, and one
// that would overdraw it is a stream error before any of its pixels are made.
extern long long* read_pixel_budget;
// The premultiplied "over" of the software fallback, at a constant opacity.
DWORD blend_pixel(DWORD ASource, DWORD ADest, BYTE AConstantAlpha);
// The unit's shut-down frees the work bitmaps of glyph drawing.
void free_shared_bitmaps();

} // namespace kx::graphics::detail
