#pragma once
// The surface skin elements draw on: a paint canvas of the anti-aliased drawing library begun on
// a DC rectangle or on a graphics object, with the fills and image drawing the elements need.
// The drawing of images, borders and elements themselves is in qxSkinsCoreDraw.cpp.

#include "foundation/qxGDIPlusClasses.h"
#include "skins/qxSkinsCore.h"

class TqxSkinCanvas : public TObject {
  KX_CLASS(TqxSkinCanvas, TObject)
  TqxSkinCanvas() = default;
  // Ends a paint still begun (drawing raised).
  ~TqxSkinCanvas() override;

  void BeginPaint(HDC DC, const TRect& R);
  // The graphics object is handed over: EndPaint deletes it.
  void BeginPaint(GpGraphics* AGraphics);
  void EndPaint();
  static bool IsRectVisible(HDC DC, const TRect& R);

  // Nothing unless AColor is a concrete colour (neither clNone nor clDefault).
  void FillRectByColor(const TRect& R, TColor AColor, BYTE AAlpha = 255);
  // Nothing unless AColor1 is concrete; solid unless AColor2 is concrete and differs.
  void FillRectByGradient(const TRect& R, TColor AColor1, TColor AColor2, TqxSkinGradientMode AMode,
                          BYTE AAlpha = 255);
  // One cell of the image's texture (ASourceRect) into ADestRect: nine parts or unscaled.
  void DrawImage(TqxSkinImage* AImage, const TRect& ADestRect, const TRect& ASourceRect);
  // A whole texture stretched, tiled or unscaled and centred.
  void DrawTexture(TqxGPImage* ATexture, const TRect& R, TqxSkinStretchMode AStretchMode);
  // Whether drawing AElement over R on a canvas of full colour sets every pixel of R by fills of
  // opaque colours alone: then its pixels depend neither on what lay under it nor on the
  // direction of the target's rows, nor on where R lies.
  static bool FillsOpaquely(TqxSkinElement* AElement, const TRect& R, int AImageIndex,
                            TqxSkinElementState AState);

  TqxGPCustomPaintCanvas* GetGraphics() const { return FGraphics; }
  bool GetLowColorsMode() const { return FLowColorsMode; }

private:
  bool FillUniformLines(TqxSkinImage* AImage, const TRect& ADestRect, const TRect& ASource);

  TqxGPCustomPaintCanvas* FGraphics = nullptr;
  bool FLowColorsMode = false;
};

// A colour that draws: neither clNone nor clDefault.
inline bool qxSkinIsColorAssigned(TColor AColor) { return AColor != clNone && AColor != clDefault; }

// Shrinks negative margins to 0, and margins wider or higher together than R in proportion to
// their size until they span it (rounded, they may fall a pixel short).
void qxSkinFitMargins(TRect& AMargins, const TRect& R);
// The texture's pixels as 0xAARRGGBB, straight (not premultiplied), rows from the top. They match
// GetBitmapBits in every alpha and in every opaque pixel, which is all the alpha test and the
// search for parts of one opaque colour look at.
std::vector<DWORD> qxSkinReadTexturePixels(TqxGPImage* ATexture);
// The nine parts of R cut by the margins, in TqxSkinImagePart order. Margins wider than R make
// the outer columns (or rows) overlap and leave the middle one empty.
std::array<TRect, 9> qxSkinSplitRect(const TRect& R, const TRect& AMargins);
