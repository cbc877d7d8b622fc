#pragma once
// The last rendering of one skin element at one size, state, image index and image set, repainted
// from a bitmap while the key stays the same. The position of the target is not part of the key,
// so an area that only moves keeps its rendering. The cache does not watch its element: a change
// of the element shows after Flush or a change of the key.

#include "foundation/kxGraphicsBitmaps.h"
#include "skins/qxSkinsCore.h"

class TqxSkinElementCache : public TObject {
  KX_CLASS(TqxSkinElementCache, TObject)
  TqxSkinElementCache() = default;
  ~TqxSkinElementCache() override;

  // Renders again when the key differs, then paints the rendering at R.
  void DrawEx(HDC DC, TqxSkinElement* AElement, const TRect& R, TqxSkinElementState AState, int AImageIndex);
  void CheckCacheState(TqxSkinElement* AElement, const TRect& R, TqxSkinElementState AState, int AImageIndex);
  // An opaque rendering is copied over the target, one with alpha blended over it.
  void Draw(HDC DC, const TRect& R);
  // Forgets the key and the rendering: the next DrawEx renders again.
  void Flush();
  // On: an element drawn in opaque fills alone is not rendered but drawn straight on a target of
  // full colour, which gives the pixels of its rendering without the bitmap and the copy; such an
  // element shows its changes at once. For caches whose elements change only with the skin.
  void SetFillsInPlace(bool AValue) { FFillsInPlace = AValue; }

private:
  void FreeRenderings();
  void Render(const TRect& R);
  bool DrawInPlace(HDC DC, TqxSkinElement* AElement, const TRect& R, TqxSkinElementState AState, int AImageIndex);

  GpBitmap* FCache = nullptr;
  TkxBitmap* FCacheOpaque = nullptr;
  TqxSkinElement* FElement = nullptr;
  int FImageIndex = 0;
  TqxSkinImageSet FImageSet = imsDefault;
  TRect FRect;
  TqxSkinElementState FState = esNormal;
  bool FFillsInPlace = false;
};

// Renderings of the elements drawn without a cache of their own, kept by element, image index,
// state and size, so that a nine-part picture stretched once is copied on later paints instead of
// sampled again. Only elements whose rendering gives the same pixels as drawing them in place are
// kept: opaque ones, and translucent ones drawn in one layer (an image without colour, borders or
// glyph). Renderings of an element go when it changes or is freed; the oldest go first when the
// renderings together grow too large. A rendering is made for a size drawn a third time, so that
// what is drawn once or twice costs no more than drawing it in place. False: the element is to be
// drawn directly.
bool qxSkinDrawElementCached(HDC DC, TqxSkinElement* AElement, const TRect& R, int AImageIndex,
                             TqxSkinElementState AState);
// Forgets the renderings of AElement.
void qxSkinForgetElementRenderings(TqxSkinElement* AElement);
