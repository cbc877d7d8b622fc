#include "skins/qxSkinsCoreCache.h"

#include "skins/qxSkinsCoreDraw.h"

KX_CLASS_INFO(TqxSkinElementCache) {}

TqxSkinElementCache::~TqxSkinElementCache() {
  try {
    FreeRenderings();
  } catch (...) {
  }
}

void TqxSkinElementCache::DrawEx(HDC DC, TqxSkinElement* AElement, const TRect& R, TqxSkinElementState AState,
                                 int AImageIndex) {
  CheckCacheState(AElement, R, AState, AImageIndex);
  Draw(DC, R);
}

void TqxSkinElementCache::CheckCacheState(TqxSkinElement* AElement, const TRect& R,
                                          TqxSkinElementState AState, int AImageIndex) {
  // The state and index as asked for, before the image corrects them.
  if (AElement == FElement && AState == FState && AImageIndex == FImageIndex && R.Width() == FRect.Width() &&
      R.Height() == FRect.Height() && qxSkinImageSet == FImageSet)
    return;
  FRect = R;
  FState = AState;
  FElement = AElement;
  FImageIndex = AImageIndex;
  FImageSet = qxSkinImageSet;
  FreeRenderings();
  if (R.IsEmpty()) return;
  try {
    Render(TRect(0, 0, R.Width(), R.Height()));
  } catch (...) {
    // A key kept without its rendering would paint nothing until the key changed.
    Flush();
    throw;
  }
}

void TqxSkinElementCache::Render(const TRect& R) {
  TqxSkinCanvas canvas;
  if (FElement->IsAlphaUsed()) {
    FCache = qxGPCreateBitmapOfRect(R);
    GpGraphics* graphics = nullptr;
    qxGPCheck(qxGdip.GdipGetImageGraphicsContext(FCache, &graphics));
    canvas.BeginPaint(graphics);
  } else {
    FCacheOpaque = new TkxBitmap(R, pf32bit);
    FCacheOpaque->GetCanvas()->Lock();
    canvas.BeginPaint(FCacheOpaque->GetCanvas()->GetHandle(), R);
  }
  FElement->DrawEx(&canvas, R, FImageIndex, FState);
  canvas.EndPaint();
}

void TqxSkinElementCache::Draw(HDC DC, const TRect& R) {
  if (FCacheOpaque) {
    kxBlitRect(DC, FCacheOpaque->GetCanvas()->GetHandle(), R, TPoint(0, 0), SRCCOPY);
  } else if (FCache) {
    TqxGPCustomPaintCanvas* canvas = qxGPBeginPaint(DC, R);
    try {
      qxGPCheck(qxGdip.GdipDrawImageRectI(canvas->GetHandle(), FCache, R.Left, R.Top, R.Width(), R.Height()));
    } catch (...) {
      qxGPEndPaint(canvas);
      throw;
    }
    qxGPEndPaint(canvas);
  }
}

void TqxSkinElementCache::Flush() {
  FElement = nullptr;
  FRect = TRect();
  FreeRenderings();
}

void TqxSkinElementCache::FreeRenderings() {
  if (FCache) {
    GpBitmap* cache = FCache;
    FCache = nullptr;
    qxGPCheck(qxGdip.GdipDisposeImage(cache));
  }
  if (FCacheOpaque) {
    FCacheOpaque->GetCanvas()->Unlock();
    delete FCacheOpaque;
    FCacheOpaque = nullptr;
  }
}

void TqxSkinElement::SetUseCache(bool AValue) {
  if (AValue == GetUseCache()) return;
  if (AValue) {
    FCache = NewObject<TqxSkinElementCache>();
  } else {
    TqxSkinElementCache* cache = FCache;
    FCache = nullptr;
    cache->Free();
  }
}
