// AlphaBlend: the image-blending module's constant and per-pixel (premultiplied) alpha blending.

#include <algorithm>
#include <cstring>

#include "platform/gdi/blit.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;

namespace {

// x * a / 255, rounded, as pixman rounds.
inline std::uint32_t mul_div255(std::uint32_t x, std::uint32_t a) {
  std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// Constant alpha alone: every byte, alpha included, moves toward the source by SCA / 255.
inline std::uint32_t blend_constant(std::uint32_t s, std::uint32_t d, std::uint32_t sca) {
  std::uint32_t out = 0;
  for (int c = 0; c < 32; c += 8) {
    std::uint32_t sv = (s >> c) & 0xFF, dv = (d >> c) & 0xFF;
    out |= (mul_div255(sv, sca) + mul_div255(dv, 255 - sca)) << c;
  }
  return out;
}

// Premultiplied "over": Dst = Src * SCA + Dst * (1 - SrcAlpha * SCA).
inline std::uint32_t blend_pixel_alpha(std::uint32_t s, std::uint32_t d, std::uint32_t sca) {
  std::uint32_t sa = mul_div255(s >> 24, sca), inv = 255 - sa;
  std::uint32_t out = 0;
  for (int c = 0; c < 32; c += 8) {
    std::uint32_t sv = mul_div255((s >> c) & 0xFF, sca), dv = (d >> c) & 0xFF;
    out |= std::min<std::uint32_t>(255, sv + mul_div255(dv, inv)) << c;
  }
  return out;
}

} // namespace

BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
  auto dst = find_dc(hdcDest);
  auto src = find_dc(hdcSrc);
  if (!dst || !src || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  if (ftn.BlendOp != AC_SRC_OVER || ftn.BlendFlags != 0 || (ftn.AlphaFormat & ~AC_SRC_ALPHA)) return FALSE;
  auto end = [](int a, int b) { return clamp_coord((long long)a + b); };
  POINT d0 = lp_to_dp(dst->State, {xoriginDest, yoriginDest});
  POINT d1 = lp_to_dp(dst->State, {end(xoriginDest, wDest), end(yoriginDest, hDest)});
  POINT s0 = lp_to_dp(src->State, {xoriginSrc, yoriginSrc});
  POINT s1 = lp_to_dp(src->State, {end(xoriginSrc, wSrc), end(yoriginSrc, hSrc)});
  int dw = d1.x - d0.x, dh = d1.y - d0.y, sw = s1.x - s0.x, sh = s1.y - s0.y;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return dw >= 0 && dh >= 0 && sw >= 0 && sh >= 0;
  std::optional<Target> source;
  source.emplace(*src);
  if (!source->Valid()) return FALSE;
  bool perPixel = ftn.AlphaFormat & AC_SRC_ALPHA;
  if (perPixel && source->Mono()) return FALSE;
  int sx = s0.x + source->OffsetX(), sy = s0.y + source->OffsetY();
  // The source rectangle must lie inside the source image.
  if (sx < 0 || sy < 0 || sx + sw > source->Pixels().Width() || sy + sh > source->Pixels().Height()) return FALSE;
  Target target(*dst);
  if (!target.Valid()) return TRUE;
  int dx = d0.x + target.OffsetX(), dy = d0.y + target.OffsetY();
  std::uint32_t sca = ftn.SourceConstantAlpha;
  Region area(dx, dy, dx + dw, dy + dh);
  area.Intersect(target.Clip());
  int n = 0;
  const pixman_box32_t* boxes = area.Boxes(n);
  if (n == 0 || sca == 0) return TRUE;
  target.MarkWritten();
  // Stretched or overlapping sources are first brought to the destination size in a copy.
  std::vector<std::uint32_t> copy;
  int originX = dx, originY = dy; // where base's first pixel lies on the target
  const std::uint32_t* base;
  std::ptrdiff_t stride;
  bool same = &source->Pixels() == &target.Pixels();
  if (dw != sw || dh != sh || same) {
    // Only the visible part is resampled; the copy starts at the visible extents.
    std::vector<std::uint8_t> ok;
    RECT e = area.Extents();
    RECT sub{e.left - dx, e.top - dy, e.right - dx, e.bottom - dy};
    resample(source->Pixels(), sx, sy, sw, sh, dw, dh, COLORONCOLOR, copy, ok, false, sub);
    stride = sub.right - sub.left;
    base = copy.data();
    originX = e.left;
    originY = e.top;
  } else {
    base = source->Pixels().Row(sy) + sx;
    stride = source->Pixels().Stride() / 4;
  }
  if (perPixel && copy.empty()) {
    // Unstretched per-pixel alpha is pixman's premultiplied "over".
    pixman_image_t* mask = nullptr;
    if (sca != 255) {
      pixman_color_t c{0, 0, 0, std::uint16_t(sca * 257)};
      mask = pixman_image_create_solid_fill(&c);
    }
    pixman_image_t* srcImage = source->Pixels().Image();
    pixman_image_t* dstImage = target.Pixels().Image();
    for (int i = 0; i < n; ++i) {
      const auto& b = boxes[i];
      pixman_image_composite32(PIXMAN_OP_OVER, srcImage, mask, dstImage, sx + b.x1 - dx, sy + b.y1 - dy, 0, 0,
                               b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
    }
    if (mask) pixman_image_unref(mask);
    return TRUE;
  }
  for (int i = 0; i < n; ++i) {
    const auto& b = boxes[i];
    for (int y = b.y1; y < b.y2; ++y) {
      std::uint32_t* d = target.Pixels().Row(y);
      const std::uint32_t* s = base + std::ptrdiff_t(y - originY) * stride + (b.x1 - originX);
      if (perPixel)
        for (int x = b.x1; x < b.x2; ++x) d[x] = blend_pixel_alpha(s[x - b.x1], d[x], sca);
      else
        for (int x = b.x1; x < b.x2; ++x) d[x] = blend_constant(s[x - b.x1], d[x], sca);
    }
  }
  return TRUE;
}
