// Drawing a glyph or an image-list image in one of the six image draw modes through three shared
// work bitmaps, and hatching an area of a device context.

#include <memory>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/kxGraphicsImageList.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/gdi/winuser_draw.h"

// Composes a picture off screen and copies the finished area to the target in one step, so no
// half-drawn state shows there. kxDrawGlyphOrImage fills a work bitmap from a brush or from the
// target, offers the drawing to the custom hook, and otherwise builds an image and its mask,
// recolours the image for the draw mode and blends it in. The work bitmaps are created on first
// use and kept between calls, and a depth counter decides whether a drawing may use them. Bitmaps
// and counter are plain shared state, so two threads must not draw at once.
TkxDrawImageProc kxCustomDrawImageProc = nullptr;

namespace {

// The constant opacities of a disabled image that has its own alpha channel and of a faded one.
constexpr BYTE kDisabledImageAlpha = 151;
constexpr BYTE kFadedImageAlpha = 64;

TkxAlphaBitmap* shared_draw_bitmap = nullptr;
TkxAlphaBitmap* shared_image_bitmap = nullptr;
TkxAlphaBitmap* shared_mask_bitmap = nullptr;

// The static pointer passed by reference keeps owning the bitmap, so callers must not delete it.
// The next request works on the same object, so its size and pixels hold only until then.
TkxAlphaBitmap* shared_bitmap(TkxAlphaBitmap*& ABitmap, int AWidth, int AHeight) {
  if (ABitmap)
    ABitmap->RefreshImage(AWidth, AHeight);
  else
    ABitmap = new TkxAlphaBitmap(AWidth, AHeight, true);
  return ABitmap;
}

int color_depth_bits(TColorDepth ADepth) {
  switch (ADepth) {
  case cd4Bit:
    return 4;
  case cd8Bit:
    return 8;
  case cd16Bit:
    return 16;
  case cd24Bit:
    return 24;
  default:
    // 32 bits and the device's, which is 32 here.
    return 32;
  }
}

HDC canvas_dc(TBitmap* ABitmap) { return ABitmap->GetCanvas()->GetHandle(); }

// Counts the kxDrawGlyphOrImage calls now running inside one another: 1 for an outermost drawing,
// 2 for one started from its hook.
int glyph_drawing_depth = 0;

// The shared work bitmap; a glyph drawn from inside another's drawing (an image-drawing hook that
// draws one itself) gets one of its own, as the outer drawing still works on the shared one.
TkxAlphaBitmap* work_bitmap(TkxAlphaBitmap* (*AShared)(int, int), std::unique_ptr<TkxAlphaBitmap>& AOwn,
                            int AWidth, int AHeight) {
  // The caller raises the counter first, so an outermost drawing sees 1 here. A nested one leaves
  // its bitmap in AOwn, which must outlive the returned pointer.
  if (glyph_drawing_depth == 1) return AShared(AWidth, AHeight);
  AOwn = std::make_unique<TkxAlphaBitmap>(AWidth, AHeight, true);
  return AOwn.get();
}

} // namespace

// The pointers end up null, so a later drawing simply creates the bitmaps again.
void kx::graphics::detail::free_shared_bitmaps() {
  FreeAndNil(shared_mask_bitmap);
  FreeAndNil(shared_image_bitmap);
  FreeAndNil(shared_draw_bitmap);
}

TkxAlphaBitmap* kxSharedDrawBitmap(int AWidth, int AHeight) {
  return shared_bitmap(shared_draw_bitmap, AWidth, AHeight);
}

TkxAlphaBitmap* kxSharedImageBitmap(int AWidth, int AHeight) {
  return shared_bitmap(shared_image_bitmap, AWidth, AHeight);
}

TkxAlphaBitmap* kxSharedMaskBitmap(int AWidth, int AHeight) {
  return shared_bitmap(shared_mask_bitmap, AWidth, AHeight);
}

void kxDrawGlyphOrImage(HDC ADC, const TRect& AGlyphRect, const TRect& ABackgroundRect, TBitmap* AGlyph,
                        TCustomImageList* AImages, int AImageIndex, TkxImageDrawMode ADrawMode,
                        bool ASmoothImage, HBRUSH ABrush, TColor ATransparentColor,
                        bool AUseGlyphTransparentColor) {
  const bool glyph = kxGlyphPresent(AGlyph);
  if (!glyph && !kxImageIndexValid(AImages, AImageIndex)) return;
  // The destructor lowers the depth on an exception too; a count left too high would keep later
  // drawings from the shared bitmaps.
  struct nesting {
    nesting() { ++glyph_drawing_depth; }
    ~nesting() { --glyph_drawing_depth; }
  } depth;
  std::unique_ptr<TkxAlphaBitmap> ownDraw, ownImage, ownMask;
  TkxAlphaBitmap* draw =
      work_bitmap(&kxSharedDrawBitmap, ownDraw, ABackgroundRect.Width(), ABackgroundRect.Height());
  if (ABrush) {
    RECT all{0, 0, draw->GetWidth(), draw->GetHeight()};
    FillRect(canvas_dc(draw), &all, ABrush);
  } else {
    // Without a brush the target's present pixels become the background, so that transparent parts
    // of the picture show them.
    kxBlitRect(canvas_dc(draw), ADC, draw->GetClientRect(), ABackgroundRect.TopLeft());
  }
  TRect glyphRect = AGlyphRect;
  // The work bitmap starts at 0,0: with a background at left 100, a glyph at left 104 is drawn at
  // 4.
  glyphRect.Offset(-ABackgroundRect.Left, -ABackgroundRect.Top);

  // A hook that returns true has drawn into the work bitmap itself; the copy to ADC at the end
  // still takes place.
  if (!kxCustomDrawImageProc ||
      !kxCustomDrawImageProc(draw->GetkxCanvas(), AImages, AImageIndex, ADrawMode, glyphRect, AGlyph)) {
    const int w = glyph ? AGlyph->GetWidth() : AImages->GetWidth();
    const int h = glyph ? AGlyph->GetHeight() : AImages->GetHeight();
    TkxAlphaBitmap* image = work_bitmap(&kxSharedImageBitmap, ownImage, w, h);
    if (glyph)
      image->CopyBitmap(AGlyph);
    else
      TkxImageList::GetImageInfo(AImages, AImageIndex, image, nullptr);
    const int bits = glyph ? qxBitmapBitsPerPixel(AGlyph) : color_depth_bits(AImages->GetColorDepth());
    // Alpha counts only if the source had 32 bits. A 24-bit glyph is made opaque here and gets its
    // transparency from masks and colours below.
    const bool alpha = bits == 32 && image->GetIsAlphaUsed();
    if (!alpha) image->TransformBitmap(btmSetOpaque);

    TkxAlphaBitmap* mask = work_bitmap(&kxSharedMaskBitmap, ownMask, w, h);
    // The mask needs the unfiltered pixels to find transparent colours, so this copy comes before
    // image is filtered.
    mask->CopyBitmap(image);
    if (!alpha) {
      if (!glyph) {
        TkxAlphaBitmap listMask(w, h);
        TkxImageList::GetImageInfo(AImages, AImageIndex, nullptr, &listMask);
        listMask.TransformBitmap(btmCorrectBlend);
        mask->Filter(&listMask);
      }
      if (ATransparentColor != clNone) mask->GetTransparentPixels()->Add(ATransparentColor);
      if (AUseGlyphTransparentColor && glyph)
        mask->GetTransparentPixels()->Add(AGlyph->GetTransparentColor());
    }
    mask->TransformBitmap(btmMakeMask);
    image->Filter(mask);

    // 255 is full strength; the disabled value 151 gives about 59 percent and the faded value 64
    // about 25 percent.
    BYTE constantAlpha = 255;
    switch (ADrawMode) {
    case idmNormal:
      break;
    case idmDisabled:
      if (alpha) {
        image->TransformBitmap(btmDisable);
        constantAlpha = kDisabledImageAlpha;
      } else {
        image->TransformBitmap(btmDirty);
        image->DrawShadow(mask, 1, clBtnHighlight, false);
      }
      break;
    case idmFaded:
      image->TransformBitmap(btmFade);
      constantAlpha = kFadedImageAlpha;
      break;
    case idmGrayScale:
      image->TransformBitmap(btmGrayScale);
      break;
    case idmDingy:
      image->TransformBitmap(btmDingy);
      break;
    case idmShadowed:
      image->DrawShadow(mask, 2, clBtnShadow, true);
      // Growing by 2 and shifting by -1 adds a pixel on each side: 4 to 20 becomes 3 to 21.
      glyphRect.Right += 2;
      glyphRect.Bottom += 2;
      glyphRect.Offset(-1, -1);
      break;
    }
    image->AlphaBlend(draw, glyphRect, ASmoothImage, constantAlpha);
  }
  kxDrawBitmapToDC(ADC, draw, ABackgroundRect, {0, 0}, SRCCOPY);
}

// Hatches a copy of the area in memory and puts it back, so the colours can mix with what was
// there. An empty rectangle is left alone.
void kxDrawHatchOverDC(HDC ADestDC, const TRect& ADestRect, TColor AColor1, TColor AColor2, BYTE AStep,
                       BYTE AAlpha1, BYTE AAlpha2) {
  if (ADestRect.IsEmpty()) return;
  TkxAlphaBitmap bitmap(ADestRect.Width(), ADestRect.Height());
  kxBlitRect(canvas_dc(&bitmap), ADestDC, bitmap.GetClientRect(), ADestRect.TopLeft());
  bitmap.DrawHatch(AColor1, AColor2, AStep, AAlpha1, AAlpha2);
  kxBlitRect(ADestDC, canvas_dc(&bitmap), ADestRect, {0, 0});
}
