/*
 * Remembers the size an item control is drawn at and keeps its glyph ready as an alpha bitmap. A
 * caller asks IsCached first, calls Cache when the answer is no, and then draws the bitmap from
 * GetGlyph. A new view size reaches back through the owning control to drop that bitmap.
 */
#include "bars/qxBarItemControlDrawParams.h"

#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemControl.h"
#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsCanvas.h"

KX_CLASS_INFO(TqxBarItemControlDrawParams) {}
KX_CLASS_INFO(TqxBarButtonLikeControlDrawParams) {}
KX_CLASS_INFO(TqxBarEditLikeControlDrawParams) {}
KX_CLASS_INFO(TqxCachedImageOptions) {}

void TqxBarItemControlDrawParams::SetViewSize(TqxBarItemControlViewSize AValue) {
  if (FViewSize == AValue) return;
  FViewSize = AValue;
  // False drops the prepared image without asking for a repaint.
  if (FBarItemControl != nullptr) FBarItemControl->InvalidateImageCache(false);
}

TqxBarCustomEditControl* TqxBarEditLikeControlDrawParams::GetBarEditControl() const {
  return dynamic_cast<TqxBarCustomEditControl*>(GetBarItemControl());
}

TqxCachedImageOptions::TqxCachedImageOptions() : FGlyph(NewObject<TkxAlphaBitmap>()) {}

TqxCachedImageOptions::~TqxCachedImageOptions() { FreeAndNil(FGlyph); }

void TqxCachedImageOptions::Cache(const TRect& ARect, TBitmap* AGlyph, TCustomImageList* AImages,
                                  int AImageIndex, TkxImageDrawMode ADrawMode,
                                  const TqxBarGlyphTransparency& ATransparency) {
  FGlyph->RefreshImage(ARect);
  // The bitmap has its own origin, so only the size of ARect counts: a rectangle from (10, 5) to
  // (26, 21) is drawn at (0, 0, 16, 16).
  const TRect bounds(0, 0, ARect.Width(), ARect.Height());
  kxDrawGlyphOrImage(FGlyph->GetCanvas()->GetHandle(), bounds, bounds, AGlyph, AImages, AImageIndex,
                     ADrawMode, ATransparency.Smooth, nullptr, ATransparency.TransparentColor,
                     ATransparency.UseGlyphTransparentColor);
  FCachedDrawMode = ADrawMode;
  FCachedTransparency = ATransparency;
  FCachedImages = AImages;
  FCachedGlyph = AGlyph;
  // The prepared copy is all that is drawn from now on: the glyph gives its handles back.
  if (AGlyph != nullptr) AGlyph->Dormant();
  FCached = true;
}

bool TqxCachedImageOptions::IsCached(TkxImageDrawMode ADrawMode, TBitmap* AGlyph, TCustomImageList* AImages,
                                     const TqxBarGlyphTransparency& ATransparency) const {
  if (!FCached || FCachedDrawMode != ADrawMode || !(FCachedTransparency == ATransparency)) return false;
  // A glyph outranks the image list, so the list is compared only when no glyph is given. The
  // image index and the size are not compared: whoever changes them has to drop the cache.
  const bool same_source =
      AGlyph != nullptr ? FCachedGlyph == AGlyph : FCachedGlyph == nullptr && FCachedImages == AImages;
  return same_source && !FGlyph->GetEmpty();
}
