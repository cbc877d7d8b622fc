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

private:
  void FreeRenderings();
  void Render(const TRect& R);

  GpBitmap* FCache = nullptr;
  TkxBitmap* FCacheOpaque = nullptr;
  TqxSkinElement* FElement = nullptr;
  int FImageIndex = 0;
  TqxSkinImageSet FImageSet = imsDefault;
  TRect FRect;
  TqxSkinElementState FState = esNormal;
};
