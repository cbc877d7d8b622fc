// Copying bitmaps to and from device contexts, regions and masks from pixels, alpha blending
// through the image-blending library with its software fallback, and the two-pass Lanczos-3
// resampler. The platform never runs under WOW64 nor as Windows 9x and its devices have more than
// 8 bits per pixel, so the paths of those systems and of palettes are not here.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/RtlMath.h"

namespace {

HDC canvas_dc(TBitmap* ABitmap) { return ABitmap->GetCanvas()->GetHandle(); }

BYTE clamp_round(float AValue) {
  long v = std::lrint(AValue);
  return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// --- Lanczos-3 -------------------------------------------------------------------------------

struct contributor {
  // Stays within 0 .. source extent - 1, so the resampling loops read without a bounds check. The
  // same index can occur more than once for one destination pixel after mirroring; its weights
  // then simply add up.
  int Index;
  // In 256ths, so 256 stands for 1.0. It is negative where the filter dips below zero.
  int Weight;
};

// Per destination index, the source indexes and weights that make it; single precision as the
// filter is defined.
struct contributors {
  // Holds one entry more than there are destination indexes. The last is List's size, so the final
  // index needs no special case.
  std::vector<int> Start; // Start[i] .. Start[i + 1] - 1 index List
  std::vector<contributor> List;
};

// The limit at 0 is 1; the formula itself would divide 0 by 0 there.
float sinc(float x) {
  if (x == 0) return 1;
  const float px = std::numbers::pi_v<float> * x;
  return std::sin(px) / px;
}

float lanczos3(float x) { return std::fabs(x) >= 3 ? 0.0f : sinc(x) * sinc(x / 3); }

// Builds the table for one axis. resample_rows calls it with widths and resample_columns with
// heights, and both reuse it for the entire pass.
contributors make_contributors(int ASource, int ADest) {
  contributors result;
  // With more than one pixel on both sides, the first and last pixels of source and destination
  // coincide: 2 to 3 pixels gives scale 2 and centres 0, 0.5 and 1. With a single pixel on either
  // side that formula would divide by zero, here or at the centre, so the plain ratio is used.
  const float scale =
      ASource == 1 || ADest == 1 ? float(ADest) / float(ASource) : float(ADest - 1) / float(ASource - 1);
  // Shrinking widens the filter so that each source pixel still contributes. From 4 to 2 pixels
  // the scale is 1/3, the width 3 and the radius 9.
  const float width = scale >= 1 ? 1.0f : 1.0f / scale;
  const float radius = 3 * width;
  result.Start.reserve(std::size_t(ADest) + 1);
  for (int i = 0; i < ADest; ++i) {
    result.Start.push_back(int(result.List.size()));
    const float centre = float(i) / scale;
    const int left = int(std::floor(centre - radius)), right = int(std::ceil(centre + radius));
    for (int j = left; j <= right; ++j) {
      // Dividing by the width offsets the larger number of samples when shrinking, keeping the sum
      // near 256. Rounding and the cut-off leave it slightly off: for 2 to 3 pixels at centre 0.5
      // the weights are 6, -35, 156, 156, -35, 6, which total 254, so an even 255 comes out as
      // 253.
      const int weight = int(std::lrint(lanczos3((centre - float(j)) / width) / width * 256));
      if (weight == 0) continue;
      // Positions off the ends are reflected. On the left the end pixel is not repeated (-1 reads
      // 1); on the right it is (with 10 pixels, 10 reads 9 and 11 reads 8).
      int k = j < 0 ? -j : j >= ASource ? 2 * ASource - 1 - j : j;
      // A radius wider than the source mirrors past its other end.
      k = std::clamp(k, 0, ASource - 1);
      result.List.push_back({k, weight});
    }
  }
  result.Start.push_back(int(result.List.size()));
  return result;
}

// The weighted sum's byte: 0 below 0, 255 from 65536, else the sum's 256ths. Weights are not
// normalised, so a sum may overshoot.
inline DWORD sum_byte(int ASum) { return ASum < 0 ? 0 : ASum < 65536 ? DWORD(ASum) >> 8 : 255; }

// Expects the sums in blue, green, red, alpha order. Each channel is clamped on its own before
// shifting, so an overshoot cannot spill into its neighbour.
inline DWORD pack(const int* AChannels) {
  return sum_byte(AChannels[0]) | (sum_byte(AChannels[1]) << 8) | (sum_byte(AChannels[2]) << 16) |
         (sum_byte(AChannels[3]) << 24);
}

// Rows of ASource (width ASourceWidth, AHeight rows) resampled to AWidth columns.
void resample_rows(const DWORD* ASource, int ASourceWidth, int AHeight, int AWidth, DWORD* ADest) {
  const contributors c = make_contributors(ASourceWidth, AWidth);
  for (int y = 0; y < AHeight; ++y) {
    const DWORD* row = ASource + std::size_t(y) * std::size_t(ASourceWidth);
    DWORD* out = ADest + std::size_t(y) * std::size_t(AWidth);
    for (int x = 0; x < AWidth; ++x) {
      int sums[4] = {0, 0, 0, 0};
      for (int k = c.Start[std::size_t(x)]; k < c.Start[std::size_t(x) + 1]; ++k) {
        const DWORD p = row[c.List[std::size_t(k)].Index];
        const int w = c.List[std::size_t(k)].Weight;
        sums[0] += w * int(p & 0xFF);
        sums[1] += w * int((p >> 8) & 0xFF);
        sums[2] += w * int((p >> 16) & 0xFF);
        sums[3] += w * int(p >> 24);
      }
      out[x] = pack(sums);
    }
  }
}

// Columns of ASource (AWidth wide, ASourceHeight rows) resampled to AHeight rows, a whole
// destination row at a time so every source row is read in memory order.
void resample_columns(const DWORD* ASource, int AWidth, int ASourceHeight, int AHeight, DWORD* ADest) {
  const contributors c = make_contributors(ASourceHeight, AHeight);
  // Four running sums per column, reset for each destination row. Source rows are added in one
  // after another, and bytes are formed only once all contributors are in.
  std::vector<int> sums(std::size_t(AWidth) * 4);
  for (int y = 0; y < AHeight; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int k = c.Start[std::size_t(y)]; k < c.Start[std::size_t(y) + 1]; ++k) {
      const DWORD* row = ASource + std::size_t(c.List[std::size_t(k)].Index) * std::size_t(AWidth);
      const int w = c.List[std::size_t(k)].Weight;
      int* s = sums.data();
      for (int x = 0; x < AWidth; ++x, s += 4) {
        const DWORD p = row[x];
        s[0] += w * int(p & 0xFF);
        s[1] += w * int((p >> 8) & 0xFF);
        s[2] += w * int((p >> 16) & 0xFF);
        s[3] += w * int(p >> 24);
      }
    }
    DWORD* out = ADest + std::size_t(y) * std::size_t(AWidth);
    for (int x = 0; x < AWidth; ++x) out[x] = pack(sums.data() + std::size_t(x) * 4);
  }
}

} // namespace

// ASource's colours must already be multiplied by its alpha, which is why they are scaled by the
// constant opacity alone. With source alpha 128, source blue 128, destination blue 200 and
// constant 255, e is about 0.498 and blue becomes 128 + 99.6, rounded to 228.
DWORD kx::graphics::detail::blend_pixel(DWORD ASource, DWORD ADest, BYTE AConstantAlpha) {
  const float c = float(AConstantAlpha) / 255;
  const float d = c * float(ASource >> 24);
  const float e = 1 - d / 255;
  DWORD result = DWORD(clamp_round(d + e * float(ADest >> 24))) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    result |= DWORD(clamp_round(c * float((ASource >> shift) & 0xFF) + e * float((ADest >> shift) & 0xFF)))
              << shift;
  return result;
}

// --- blits, new bitmaps, regions and masks ------------------------------------------------------

void kxBlitRect(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TPoint& ASrcTopLeft, DWORD AROP) {
  BitBlt(ADestDC, ADestRect.Left, ADestRect.Top, ADestRect.Width(), ADestRect.Height(), ASrcDC, ASrcTopLeft.X,
         ASrcTopLeft.Y, AROP);
}

void kxSetupBitmap(TBitmap* ABitmap, int AWidth, int AHeight, TPixelFormat APixelFormat) {
  ABitmap->SetPixelFormat(APixelFormat);
  ABitmap->SetWidth(AWidth);
  ABitmap->SetHeight(AHeight);
}

TBitmap* kxNewBitmap(int AWidth, int AHeight, TPixelFormat APixelFormat) {
  // The smart pointer frees the bitmap should the set-up throw; release then passes ownership to
  // the caller.
  auto bitmap = std::make_unique<TBitmap>();
  kxSetupBitmap(bitmap.get(), AWidth, AHeight, APixelFormat);
  return bitmap.release();
}

TBitmap* kxNewBitmapOfSize(const TSize& ASize, TPixelFormat APixelFormat) {
  return kxNewBitmap(ASize.cx, ASize.cy, APixelFormat);
}

TBitmap* kxNewBitmapOfRect(const TRect& R, TPixelFormat APixelFormat) {
  return kxNewBitmap(R.Width(), R.Height(), APixelFormat);
}

// The black fill gives every pixel a defined value before the blit. R is in the DC's coordinates,
// while the copy starts at 0, 0.
TBitmap* kxCopyDCToNewBitmap(HDC ASrcDC, const TRect& R) {
  std::unique_ptr<TBitmap> bitmap(kxNewBitmapOfRect(R, pf32bit));
  kxFillBitmapBlack(bitmap.get());
  kxBlitRect(canvas_dc(bitmap.get()), ASrcDC, {0, 0, R.Width(), R.Height()}, R.TopLeft());
  return bitmap.release();
}

void kxFillBitmapBlack(TBitmap* ABitmap) {
  RECT r{0, 0, ABitmap->GetWidth(), ABitmap->GetHeight()};
  FillRect(canvas_dc(ABitmap), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void kxDrawBitmapToDC(HDC ADC, TBitmap* ABitmap, const TRect& ADestRect, const TPoint& ASrcPoint,
                      DWORD AROP) {
  kxBlitRect(ADC, canvas_dc(ABitmap), ADestRect, ASrcPoint, AROP);
}

// A failed read and a bitmap wholly of AColor both return null, so callers cannot tell them apart.
// Row indexes become region y coordinates directly, so row 0 has to be the top one here.
HRGN kxRegionOfColor(TkxBitmap* ABitmap, TColor AColor) {
  std::vector<DWORD> pixels;
  if (!qxReadBitmapPixels(ABitmap, pixels, true)) return nullptr;
  const int w = ABitmap->GetWidth(), h = ABitmap->GetHeight();
  const DWORD key = qxColorToBGRA(AColor, 0) & 0x00FFFFFF;
  std::vector<RECT> rects;
  for (int y = 0; y < h; ++y) {
    const DWORD* row = pixels.data() + std::size_t(y) * std::size_t(w);
    int x = 0;
    // Each turn skips a run of the key colour, then collects a run of others. For a row K K A A K
    // B the rectangles span 2 to 4 and 5 to 6, right edges exclusive.
    while (x < w) {
      while (x < w && (row[x] & 0x00FFFFFF) == key) ++x;
      const int start = x;
      while (x < w && (row[x] & 0x00FFFFFF) != key) ++x;
      // A row ending in the key colour leaves start at the width with nothing collected, and an
      // empty rectangle must not be added.
      if (x > start) rects.push_back({start, y, x, y + 1});
    }
  }
  if (rects.empty()) return nullptr;
  // Row by row, left to right: the bands the region's own form keeps.
  std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  // The header's bounds cover the whole bitmap rather than the tight extent of the rectangles. The
  // rectangles must follow the header directly in the same buffer.
  RGNDATAHEADER header{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(rects.size()),
                       DWORD(rects.size() * sizeof(RECT)), RECT{0, 0, w, h}};
  std::memcpy(data.data(), &header, sizeof header);
  std::memcpy(data.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return ExtCreateRegion(nullptr, DWORD(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

// Works on a copy, so ASource keeps its pixels. ADest is not resized: the mask is blitted at its
// top left corner in ASource's size.
void kxMakeMaskFromAlpha(TkxBitmap32* ASource, TBitmap* ADest) {
  TkxAlphaBitmap mask(ASource->GetWidth(), ASource->GetHeight());
  mask.CopyBitmap(ASource);
  // An image without alpha says nothing about transparency by itself, so alpha is first derived
  // from the bitmap's transparent colour. This has to precede the transformation, which reads the
  // mask from alpha.
  if (!mask.GetIsAlphaUsed()) mask.RecoverAlphaChannel(ASource->GetTransparentColor());
  mask.TransformBitmap(btmMakeMask);
  kxBlitRect(canvas_dc(ADest), canvas_dc(&mask), mask.GetClientRect(), {0, 0});
}

// --- alpha blending and resampling --------------------------------------------------------------

bool kxCallAlphaBlend(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect,
                      BYTE AConstantAlpha) {
  if (!kxAlphaBlendAvailable()) return false;
  return kxAlphaBlendProc(ADestDC, ADestRect.Left, ADestRect.Top, ADestRect.Width(), ADestRect.Height(),
                          ASrcDC, ASrcRect.Left, ASrcRect.Top, ASrcRect.Width(), ASrcRect.Height(),
                          BLENDFUNCTION{AC_SRC_OVER, 0, AConstantAlpha, AC_SRC_ALPHA}) != FALSE;
}

// Equal sizes, or stretching without smoothing, go straight to the library when it is available.
// Otherwise source and destination are copied to work bitmaps, the source is brought to the
// destination's size, the two are blended there, and the finished result is copied back in one
// blit.
void kxAlphaBlendDC(HDC ADestDC, HDC ASrcDC, const TRect& ADestRect, const TRect& ASrcRect,
                    bool ASmoothStretch, BYTE AConstantAlpha) {
  if (ADestRect.IsEmpty() || ASrcRect.IsEmpty()) return;
  // Smoothing matters only when the sizes differ: 16 x 16 onto 16 x 16 skips the resampler even
  // when it is requested.
  const bool smooth = ASmoothStretch && ADestRect.Size() != ASrcRect.Size();
  if (kxAlphaBlendAvailable() && !smooth) {
    kxCallAlphaBlend(ADestDC, ASrcDC, ADestRect, ASrcRect, AConstantAlpha);
    return;
  }
  const int w = ADestRect.Width(), h = ADestRect.Height();
  std::unique_ptr<TBitmap> source(kxCopyDCToNewBitmap(ASrcDC, ASrcRect));
  std::unique_ptr<TBitmap> dest(kxCopyDCToNewBitmap(ADestDC, ADestRect));
  std::unique_ptr<TBitmap> sized(kxNewBitmap(w, h, pf32bit));
  if (smooth)
    kxResampleBitmap(source.get(), sized.get(), true);
  else
    StretchBlt(canvas_dc(sized.get()), 0, 0, w, h, canvas_dc(source.get()), 0, 0, source->GetWidth(),
               source->GetHeight(), SRCCOPY);
  const TRect all{0, 0, w, h};
  // Reached with the library present when smoothing, so it is tried first; the per-pixel loop runs
  // only when it is missing or the blend fails.
  if (!kxCallAlphaBlend(canvas_dc(dest.get()), canvas_dc(sized.get()), all, all, AConstantAlpha)) {
    std::vector<DWORD> over, under;
    // Both bitmaps are w by h and read in the same row order, so one index addresses matching
    // pixels.
    if (qxReadBitmapPixels(sized.get(), over, false) && qxReadBitmapPixels(dest.get(), under, false)) {
      for (std::size_t i = 0; i < under.size(); ++i)
        under[i] = kx::graphics::detail::blend_pixel(over[i], under[i], AConstantAlpha);
      qxWriteBitmapPixels(dest.get(), under, false);
    }
  }
  kxBlitRect(ADestDC, canvas_dc(dest.get()), ADestRect, {0, 0});
}

void kxAlphaBlendBitmaps(TkxBitmap32* ADest, TkxBitmap32* ASource, const TRect& ADestRect,
                         const TRect& ASourceRect, bool ASmoothStretch, BYTE AConstantAlpha) {
  kxAlphaBlendDC(canvas_dc(ADest), canvas_dc(ASource), ADestRect, ASourceRect, ASmoothStretch,
                 AConstantAlpha);
}

void kxAlphaBlendFromAlphaBitmap(HDC ADestDC, TkxAlphaBitmap* ASource, const TRect& ADestRect,
                                 const TRect& ASourceRect, bool ASmoothStretch, BYTE AConstantAlpha) {
  kxAlphaBlendDC(ADestDC, canvas_dc(ASource), ADestRect, ASourceRect, ASmoothStretch, AConstantAlpha);
}

void kxResampleBitmap(TBitmap* ASource, TBitmap* ADest, bool AForceLanczos) {
  const int sw = ASource->GetWidth(), sh = ASource->GetHeight();
  const int dw = ADest->GetWidth(), dh = ADest->GetHeight();
  // The contributor table needs at least one pixel on each side; with an empty source there would
  // be no valid index to clamp to.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  if (!AForceLanczos) {
    HDC dc = canvas_dc(ADest);
    // The previous mode is put back afterwards because the DC belongs to ADest's canvas and later
    // drawing would otherwise inherit HALFTONE.
    int mode = SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, dw, dh, canvas_dc(ASource), 0, 0, sw, sh, SRCCOPY);
    SetStretchBltMode(dc, mode);
    return;
  }
  std::vector<DWORD> source;
  if (!qxReadBitmapPixels(ASource, source, false)) return;
  // Widths are resampled first, so the intermediate image has the new width and the old height:
  // 100 x 50 to 40 x 20 passes through 40 x 50. It holds whole bytes, so rounding and clamping
  // happen once per pass.
  std::vector<DWORD> between(std::size_t(dw) * std::size_t(sh)), dest(std::size_t(dw) * std::size_t(dh));
  resample_rows(source.data(), sw, sh, dw, between.data());
  resample_columns(between.data(), dw, sh, dh, dest.data());
  qxWriteBitmapPixels(ADest, dest, false);
}
