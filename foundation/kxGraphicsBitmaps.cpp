// The bitmap classes: change batching, the canvas and turns of TkxBitmap, the pixel-array
// operations of TkxBitmap32, and the transformations, shadows and hatches of TkxAlphaBitmap.
// The compressed stored form is in kxGraphicsBitmapData.cpp.

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCoreRoutines.h"
#include "foundation/qxExceptions.h"
#include "platform/rtl/RtlMath.h"

// Most pixel operations here copy the bitmap into a DWORD array with GetBitmapColors, change it in
// a loop and write it back with SetBitmapColors; others are raster blits on the canvas.
// TkxAlphaBitmap sends its modes through one loop, TransformBitmap, which reads the background,
// key colours and hatch from fields that must be set beforehand. Change notices obey a lock count:
// while it is above zero Changed only sets FModified, and the last EndUpdate delivers the notice.
// For 32-bit bitmaps that delivery also checks the pixel format.
KX_CLASS_INFO(TkxBitmap) {}
KX_CLASS_INFO(TkxBitmap32) {}
KX_CLASS_INFO(TkxColorList) {}
KX_CLASS_INFO(TkxAlphaBitmap) {}

namespace {

constexpr DWORD kRgbMask = 0x00FFFFFF;
constexpr DWORD kAlphaMask = 0xFF000000;

BYTE clamp_byte(long AValue) { return static_cast<BYTE>(std::clamp(AValue, 0L, 255L)); }

DWORD channel(DWORD APixel, int AShift) { return (APixel >> AShift) & 0xFF; }

DWORD make_pixel(DWORD B, DWORD G, DWORD R, DWORD A) { return B | (G << 8) | (R << 16) | (A << 24); }

// Blue, green and red all set to the weighted grey, rounded half to even.
DWORD grey(DWORD APixel, float ARed, float AGreen, float ABlue) {
  float value = float(channel(APixel, 16)) * ARed + float(channel(APixel, 8)) * AGreen +
                float(channel(APixel, 0)) * ABlue;
  DWORD g = clamp_byte(std::lrint(value));
  return make_pixel(g, g, g, APixel >> 24);
}

DWORD as_pixel(RGBQUAD AValue) { return std::bit_cast<DWORD>(AValue); }

} // namespace

// --- TkxBitmap ----------------------------------------------------------------------------------

TkxBitmap::TkxBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat) {
  TkxBitmap::SetupBitmap(AWidth, AHeight, APixelFormat);
}

TkxBitmap::~TkxBitmap() { FreeAndNil(FkxCanvas); }

void TkxBitmap::SetupBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat) {
  // One lock around both steps gives a single notice once format and size are set. A throw must
  // release it too, or later changes would stay held back.
  BeginUpdate();
  try {
    SetPixelFormat(APixelFormat);
    SetSize(AWidth, AHeight);
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

void TkxBitmap::BeginUpdate() { ++FLockCount; }

void TkxBitmap::EndUpdate(bool AForceUpdate) {
  if (FLockCount == 0) return;
  // Only the outermost call notifies. An inner AForceUpdate is not remembered, whereas a change
  // made under the lock is, through FModified.
  if (--FLockCount == 0 && (AForceUpdate || FModified)) Changed(this);
}

void TkxBitmap::CancelUpdate() {
  if (FLockCount > 0) --FLockCount;
}

void TkxBitmap::Changed(TObject* ASender) {
  if (FLockCount > 0) {
    FModified = true;
    return;
  }
  inherited::Changed(ASender);
  AfterChange();
  FModified = false;
}

void TkxBitmap::SetSize(int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // An unchanged size returns early, so the pixels stay and no notice is sent.
  if (AWidth == GetWidth() && AHeight == GetHeight()) return;
  BeginUpdate();
  try {
    inherited::SetSize(AWidth, AHeight);
  } catch (...) {
    EndUpdate(false);
    throw;
  }
  EndUpdate(false);
}

void TkxBitmap::CopyBitmap(TBitmap* ASrcBitmap, DWORD ACopyMode) {
  CopyBitmap(ASrcBitmap, GetClientRect(), {0, 0}, ACopyMode);
}

void TkxBitmap::CopyBitmap(TBitmap* ASrcBitmap, const TRect& ADestRect, const TPoint& ASrcTopLeft,
                           DWORD ACopyMode) {
  kxBlitRect(GetCanvas()->GetHandle(), ASrcBitmap->GetCanvas()->GetHandle(), ADestRect, ASrcTopLeft,
             ACopyMode);
}

void TkxBitmap::Rotate(TkxRotationAngle ARotationAngle, bool AFlipVertically) {
  GetkxCanvas()->RotateBitmap(this, ARotationAngle, AFlipVertically);
}

TkxCanvas* TkxBitmap::GetkxCanvas() {
  if (!FkxCanvas) FkxCanvas = NewObject<TkxCanvas>(GetCanvas());
  return FkxCanvas;
}

// --- TkxBitmap32 --------------------------------------------------------------------------------

TkxBitmap32::TkxBitmap32(int AWidth, int AHeight, bool AClear) : TkxBitmap32(AWidth, AHeight) {
  if (AClear) Clear();
}

// Changed calls this whenever no lock is held, so a step that passes through another depth must
// stay between BeginUpdate and EndUpdate.
void TkxBitmap32::AfterChange() {
  if (qxBitmapBitsPerPixel(this) != 32) throw EqxException(u"Wrong PixelFormat");
}

void TkxBitmap32::LoadFromStream(TStream* AStream) {
  // The stream may hold another depth, so the lock delays the check in AfterChange until the
  // format is 32-bit again. The failure path converts as well, since otherwise AfterChange could
  // throw from EndUpdate and replace the original exception.
  BeginUpdate();
  try {
    inherited::LoadFromStream(AStream);
  } catch (...) {
    SetPixelFormat(pf32bit);
    EndUpdate(true);
    throw;
  }
  SetPixelFormat(pf32bit);
  EndUpdate(true);
}

void TkxBitmap32::GetBitmapColors(TRGBColors& AColors) { qxReadBitmapPixels(this, AColors, false); }

void TkxBitmap32::SetBitmapColors(const TRGBColors& AColors) { qxWriteBitmapPixels(this, AColors, false); }

void TkxBitmap32::Clear() { kxFillBitmapBlack(this); }

void TkxBitmap32::AlphaBlend(TkxBitmap32* ADestBitmap, const TRect& ARect, bool ASmoothImage,
                             BYTE AConstantAlpha) {
  kxAlphaBlendBitmaps(ADestBitmap, this, ARect, GetClientRect(), ASmoothImage, AConstantAlpha);
}

// APercent is the share of each channel that is kept, not the share removed: 70 turns 200 into
// 140, 100 changes nothing and 0 gives black. Alpha is untouched.
void TkxBitmap32::Darken(BYTE APercent) {
  // Above 100 percent a channel brightens, and stops at white.
  auto darken = [APercent](DWORD c) { return std::min<DWORD>(APercent * c / 100, 255); };
  TRGBColors colors;
  GetBitmapColors(colors);
  for (DWORD& c : colors)
    c = make_pixel(darken(channel(c, 0)), darken(channel(c, 8)), darken(channel(c, 16)), c >> 24);
  SetBitmapColors(colors);
}

void TkxBitmap32::Lighten(BYTE APercent) {
  // 255 - p / 100 x (255 - c), truncated: exact in integers as 255 - ceil(p x (255 - c) / 100).
  // Above 100 percent a channel darkens, and stops at black.
  auto lighten = [APercent](DWORD c) {
    // The percentage scales the distance to white, so 100 changes nothing and 0 gives white. For
    // 70 and c = 200: (70 x 55 + 99) / 100 = 39, and 255 - 39 = 216.
    const int result = 255 - (APercent * int(255 - c) + 99) / 100;
    return DWORD(std::max(result, 0));
  };
  TRGBColors colors;
  GetBitmapColors(colors);
  for (DWORD& c : colors)
    c = make_pixel(lighten(channel(c, 0)), lighten(channel(c, 8)), lighten(channel(c, 16)), c >> 24);
  SetBitmapColors(colors);
}

// This raster operation is destination AND NOT source: white mask pixels turn the bitmap black,
// black ones leave it as it is.
void TkxBitmap32::Filter(TkxBitmap32* AMaskBitmap) { CopyBitmap(AMaskBitmap, 0x00220326); }

void TkxBitmap32::Invert() { CopyBitmap(this, NOTSRCCOPY); }

void TkxBitmap32::SetAlphaChannel(BYTE Alpha) {
  TRGBColors colors;
  GetBitmapColors(colors);
  for (DWORD& c : colors) c = (c & kRgbMask) | (DWORD(Alpha) << 24);
  SetBitmapColors(colors);
}

void TkxBitmap32::RecoverTransparency(TColor ATransparentColor) {
  // The key is compared without alpha, and before alpha is repaired, so key pixels become 0
  // whatever their alpha. Other pixels with alpha 0 become opaque; partly transparent ones keep
  // their value.
  const DWORD key = qxColorToBGRA(ATransparentColor, 0) & kRgbMask;
  TRGBColors colors;
  GetBitmapColors(colors);
  for (DWORD& c : colors)
    if ((c & kRgbMask) == key)
      c = 0;
    else if ((c & kAlphaMask) == 0)
      c |= kAlphaMask;
  SetBitmapColors(colors);
}

bool TkxBitmap32::GetIsAlphaUsed() { return qxBitmapUsesAlpha(this); }

// --- TkxColorList -------------------------------------------------------------------------------

int TkxColorList::Add(TColor AColor) {
  // The colour itself is stored in the pointer slot, so the list owns no memory. Its alpha is 0 to
  // match the masked comparison in TransformBitmap.
  return TList::Add(reinterpret_cast<void*>(std::uintptr_t(qxColorToBGRA(AColor, 0) & kRgbMask)));
}

// --- TkxAlphaBitmap -----------------------------------------------------------------------------

TkxAlphaBitmap::TkxAlphaBitmap(int AWidth, int AHeight, bool AClear) : TkxBitmap32(AWidth, AHeight) {
  if (AClear) Clear();
}

TkxAlphaBitmap::TkxAlphaBitmap(int AWidth, int AHeight, RGBQUAD ATransparentBkColor)
    : TkxBitmap32(AWidth, AHeight), FTransparentBkColor(ATransparentBkColor) {}

TkxAlphaBitmap::~TkxAlphaBitmap() { FreeAndNil(FTransparentPixels); }

void TkxAlphaBitmap::Clear() {
  // Only a background with non-zero alpha is painted as such; otherwise the bitmap is filled with
  // black, even if the background has a colour.
  if (FTransparentBkColor.rgbReserved != 0)
    TransformBitmap(btmClear);
  else
    inherited::Clear();
}

void TkxAlphaBitmap::RefreshImage(int AWidth, int AHeight) {
  SetSize(AWidth, AHeight);
  FTransparentPixels->Clear();
  Clear();
}

// Unlike RecoverTransparency, this leaves pixels of the given colour as they are. It replaces the
// earlier key colours and background, and both stay in force for later transformations.
void TkxAlphaBitmap::RecoverAlphaChannel(TColor ATransparentColor) {
  FTransparentPixels->Clear();
  FTransparentPixels->Add(ATransparentColor);
  FTransparentBkColor = std::bit_cast<RGBQUAD>(qxColorToBGRA(ATransparentColor, 0));
  TransformBitmap(btmCorrectBlend);
}

void TkxAlphaBitmap::DrawHatch(const TkxHatchData& AHatchData) {
  FHatchData = AHatchData;
  TransformBitmap(btmHatch);
}

void TkxAlphaBitmap::DrawHatch(TColor AColor1, TColor AColor2, BYTE AStep, BYTE AAlpha1, BYTE AAlpha2) {
  TkxHatchData data{std::bit_cast<RGBQUAD>(qxColorToBGRA(AColor1, 255)), AAlpha1,
                    std::bit_cast<RGBQUAD>(qxColorToBGRA(AColor2, 255)), AAlpha2, AStep};
  DrawHatch(data);
}

void TkxAlphaBitmap::TransformBitmap(TkxBitmapTransformationMode AMode) {
  TRGBColors colors;
  GetBitmapColors(colors);
  const int w = GetWidth(), h = GetHeight();
  // An array shorter than the bitmap would be overrun by the loops, so the bitmap is left
  // unchanged.
  if (colors.size() < std::size_t(w) * std::size_t(h)) return;
  const DWORD background = as_pixel(FTransparentBkColor);
  std::vector<DWORD> keys(std::size_t(FTransparentPixels->GetCount()));
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = FTransparentPixels->GetItem(int(i));
  // The background must match in alpha too, while key colours match at any alpha. With background
  // 0x00FF00FF and no keys, 0xFFFF00FF is not transparent.
  auto transparent = [&](DWORD APixel) {
    return APixel == background || std::find(keys.begin(), keys.end(), APixel & kRgbMask) != keys.end();
  };
  const DWORD shadow = qxColorToBGRA(clBtnShadow, 0xC0);
  const DWORD hatch1 = as_pixel(FHatchData.Color1), hatch2 = as_pixel(FHatchData.Color2);
  // A step of 0 would divide by zero; it hatches like a step of 1.
  const int step = std::max<int>(FHatchData.Step, 1);
  // Each pixel stands alone, so rows are walked in memory order; the hatch counts x from the
  // left and y from the bottom row, as the bottom-up array holds them.
  for (int y = 0; y < h; ++y) {
    DWORD* row = colors.data() + std::size_t(y) * std::size_t(w);
    for (int x = 0; x < w; ++x) {
      DWORD& c = row[x];
      switch (AMode) {
      case btmDingy:
        if (transparent(c)) break;
        // Opaque pixels move 30 percent towards white: 100 becomes 100 + 47 = 147. Others have all
        // four channels scaled by 200/255, so 128 becomes 100; scaling colour and alpha alike
        // keeps a premultiplied colour from exceeding its alpha.
        if ((c >> 24) == 255) {
          auto up = [](DWORD v) { return DWORD(clamp_byte(long(v) + MulDiv(int(255 - v), 3, 10))); };
          c = make_pixel(up(channel(c, 0)), up(channel(c, 8)), up(channel(c, 16)), 255);
        } else {
          auto down = [](DWORD v) { return DWORD(clamp_byte(MulDiv(int(v), 200, 255))); };
          c = make_pixel(down(channel(c, 0)), down(channel(c, 8)), down(channel(c, 16)), down(c >> 24));
        }
        break;
      case btmDirty:
        if (transparent(c)) break;
        c = kx::graphics::detail::blend_pixel(shadow, grey(c, 0.299f, 0.587f, 0.114f), 238);
        break;
      case btmGrayScale:
        if (transparent(c)) break;
        {
          DWORD g = (channel(c, 0) + channel(c, 8) + channel(c, 16)) / 3;
          c = make_pixel(g, g, g, c >> 24);
        }
        break;
      case btmSetOpaque:
        c |= kAlphaMask;
        break;
      case btmMakeMask:
        // White marks the transparent pixels, the polarity with which Filter blacks them out.
        c = transparent(c) ? 0xFFFFFFFF : 0;
        break;
      case btmFade:
        if (!transparent(c)) c = grey(c, 0.299f, 0.587f, 0.114f);
        break;
      case btmDisable:
        if (!transparent(c)) c = grey(c, 0.0729f, 0.7146f, 0.2125f);
        break;
      case btmCorrectBlend:
        if ((c & kAlphaMask) == 0 && !transparent(c)) c |= kAlphaMask;
        break;
      case btmHatch:
        // Gives a checkerboard of step-sized squares. With step 4, pixel (5, 2) has 1 + 0, odd,
        // and takes the second colour; (5, 6) has 1 + 1, even, and takes the first.
        if ((x / step + y / step) & 1)
          c = kx::graphics::detail::blend_pixel(hatch2, c, FHatchData.Alpha2);
        else
          c = kx::graphics::detail::blend_pixel(hatch1, c, FHatchData.Alpha1);
        break;
      case btmClear:
        c = background;
        break;
      case btmResetAlpha:
        c &= kRgbMask;
        break;
      }
    }
  }
  FCurrentColorIndex = {w - 1, h - 1};
  SetBitmapColors(colors);
  Changed(this);
}

void TkxAlphaBitmap::DrawShadow(TkxAlphaBitmap* AMaskBitmap, int AShadowSize, TColor AShadowColor,
                                bool AInflateSize) {
  const int w = GetWidth(), h = GetHeight(), s = AShadowSize;
  // S: the mask's shape where the shape moved by the shadow size leaves the mask's background.
  auto shadow = std::make_unique<TkxAlphaBitmap>(w + 2 * s, h + 2 * s, RGBQUAD{0xFF, 0xFF, 0xFF, 0xFF});
  shadow->Clear();
  shadow->CopyBitmap(AMaskBitmap, Bounds(s, s, w, h), {0, 0});
  shadow->GetCanvas()->GetBrush()->SetColor(AShadowColor);
  // Destination AND NOT source AND brush: the shadow colour lands where the unmoved mask is white
  // and the moved one is black, and the rest becomes 0. With s = 2, mask pixel (5, 5) lies at (7,
  // 7) here and casts its shadow at (9, 9).
  shadow->GetCanvas()->SetCopyMode(0x00200F09);
  shadow->GetCanvas()->Draw(s, s, shadow.get());
  // The raster step left 0 outside the shadow. Were the background still opaque white,
  // btmCorrectBlend would turn those pixels opaque black.
  shadow->FTransparentBkColor = RGBQUAD{0, 0, 0, 0};
  shadow->TransformBitmap(btmCorrectBlend);
  // T: this bitmap with the shadow put under it.
  TkxAlphaBitmap target(w + s, h + s, true);
  target.CopyBitmap(this, target.GetClientRect(), {0, 0});
  // Reading from (s, s) skips the top and left margin, so the shadow at (9, 9) lands at (7, 7) for
  // s = 2. OR leaves the image intact wherever the shadow is 0.
  target.CopyBitmap(shadow.get(), target.GetClientRect(), {s, s}, SRCPAINT);
  // Without the larger size, the final copy cuts off the shadow beyond the right and bottom edges.
  if (AInflateSize) SetSize(w + s, h + s);
  CopyBitmap(&target, GetClientRect(), {0, 0});
}

void TkxAlphaBitmap::Shade(TkxAlphaBitmap* AMaskBitmap) {
  // PATINVERT ignores the source and XORs the mask with its own brush, so a white brush inverts
  // it. The caller's mask stays changed.
  AMaskBitmap->GetCanvas()->SetCopyMode(PATINVERT);
  AMaskBitmap->GetCanvas()->Draw(0, 0, AMaskBitmap);
  GetCanvas()->SetCopyMode(SRCCOPY);
  GetCanvas()->Draw(1, 1, AMaskBitmap);
  // White source pixels take the brush colour, black ones keep the destination. The button shadow
  // shape is thus laid over the copy drawn one pixel lower and to the right.
  GetCanvas()->SetCopyMode(0x00E20746);
  GetCanvas()->GetBrush()->SetColor(clBtnShadow);
  GetCanvas()->Draw(0, 0, AMaskBitmap);
  TransformBitmap(btmCorrectBlend);
}

// --- re-sizing ----------------------------------------------------------------------------------

void kxResizeBitmap32(TkxBitmap32* ABitmap, int AWidth, int AHeight, bool AStretch, bool ASmooth,
                      TColor ABackgroundColor) {
  TkxBitmap32 copy(ABitmap->GetWidth(), ABitmap->GetHeight());
  copy.CopyBitmap(ABitmap);
  ABitmap->SetSize(AWidth, AHeight);
  // When stretching, ABackgroundColor is ignored, because the copy is then blended onto a cleared
  // bitmap.
  if (AStretch || ABackgroundColor == clNone)
    ABitmap->Clear();
  else
    ABitmap->GetkxCanvas()->FillRect(ABitmap->GetClientRect(), ABackgroundColor);
  if (AStretch) {
    copy.AlphaBlend(ABitmap, ABitmap->GetClientRect(), ASmooth, 255);
  } else {
    // Floor rounds down for negative offsets too: cutting width 15 to 10 gives -2.5 and then -3,
    // so three columns go on the left and two on the right.
    const int left = Floor((AWidth - copy.GetWidth()) / 2.0), top = Floor((AHeight - copy.GetHeight()) / 2.0);
    ABitmap->CopyBitmap(&copy, Bounds(left, top, copy.GetWidth(), copy.GetHeight()), {0, 0});
  }
}
