// AlphaBlend: the image-blending module's constant and per-pixel (premultiplied) alpha blending.

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gdi/blit.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;
using kx::gdi::Surface;

namespace {

// x * a / 255 rounded as pixman rounds it, for the two channels in bits 0-7 and 16-23 at once.
inline std::uint32_t mul_div255_pair(std::uint32_t x, std::uint32_t a) {
  // Each product stays below 65536 (255 * 255 + 128 = 65153), so the low lane never carries into
  // the high one. With x = 200 and a = 128 the lane holds 25728, adding its own high byte 100
  // gives 25828, and the shift leaves 100, which is 200 * 128 / 255 rounded.
  std::uint32_t t = x * a + 0x00800080;
  return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Constant alpha alone: every byte, alpha included, moves toward the source by SCA / 255. The two
// rounded parts of a channel never add up past 255.
void blend_constant_span(std::uint32_t* ADest, const std::uint32_t* ASource, int ACount, std::uint32_t sca) {
  const std::uint32_t inv = 255 - sca;
  for (int i = 0; i < ACount; ++i) {
    std::uint32_t s = ASource[i], d = ADest[i];
    // Red and blue fill the two lanes of one word. Alpha and green are moved down by 8 to fit the
    // same lanes and moved back when the pixel is put together.
    std::uint32_t rb = mul_div255_pair(s & 0x00FF00FF, sca) + mul_div255_pair(d & 0x00FF00FF, inv);
    std::uint32_t ag =
        mul_div255_pair((s >> 8) & 0x00FF00FF, sca) + mul_div255_pair((d >> 8) & 0x00FF00FF, inv);
    ADest[i] = rb | (ag << 8);
  }
}

} // namespace

// Both rectangles are moved to device and then surface coordinates, and the destination is cut to
// its clip region. After that each clip box is drawn in one of two ways: straight through pixman
// when sizes match, alpha is per pixel and the surfaces differ, or else through a small row buffer
// filled by the resampler.
BOOL AlphaBlend(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc, int xoriginSrc,
                int yoriginSrc, int wSrc, int hSrc, BLENDFUNCTION ftn) {
  auto dst = find_dc(hdcDest);
  auto src = find_dc(hdcSrc);
  if (!dst || !src || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  if (ftn.BlendOp != AC_SRC_OVER || ftn.BlendFlags != 0 || (ftn.AlphaFormat & ~AC_SRC_ALPHA)) return FALSE;
  // The far corner is added up in 64 bits before it is clamped, so an origin near the int limit
  // plus a width cannot overflow.
  auto end = [](int a, int b) { return clamp_coord((long long)a + b); };
  POINT d0 = lp_to_dp(dst->State, {xoriginDest, yoriginDest});
  POINT d1 = lp_to_dp(dst->State, {end(xoriginDest, wDest), end(yoriginDest, hDest)});
  POINT s0 = lp_to_dp(src->State, {xoriginSrc, yoriginSrc});
  POINT s1 = lp_to_dp(src->State, {end(xoriginSrc, wSrc), end(yoriginSrc, hSrc)});
  int dw = d1.x - d0.x, dh = d1.y - d0.y, sw = s1.x - s0.x, sh = s1.y - s0.y;
  // A rectangle that maps to zero width or height counts as success with nothing drawn. A mirrored
  // one, with a negative extent, fails.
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
  // A destination that draws nowhere is success, but only after the source has passed its checks,
  // so a bad source is reported either way.
  if (!target.Valid()) return TRUE;
  int dx = d0.x + target.OffsetX(), dy = d0.y + target.OffsetY();
  std::uint32_t sca = ftn.SourceConstantAlpha;
  Region area(dx, dy, dx + dw, dy + dh);
  area.Intersect(target.Clip());
  int n = 0;
  const pixman_box32_t* boxes = area.Boxes(n);
  // A constant alpha of 0 would leave every pixel as it is, so this returns before the target is
  // marked as written.
  if (n == 0 || sca == 0) return TRUE;
  target.MarkWritten();
  pixman_image_t* mask = nullptr;
  if (perPixel && sca != 255) {
    // Multiplying by 257 spreads 8 bits over pixman's 16: 255 becomes 65535 and 128 becomes 32896.
    // At 255 no mask is needed.
    pixman_color_t c{0, 0, 0, std::uint16_t(sca * 257)};
    mask = pixman_image_create_solid_fill(&c);
  }
  struct Unref {
    pixman_image_t* Image;
    ~Unref() {
      if (Image) pixman_image_unref(Image);
    }
  } unref{mask};
  // Surfaces are compared, not DCs, because two DCs can draw on the same pixels.
  bool same = &source->Pixels() == &target.Pixels();
  if (perPixel && dw == sw && dh == sh && !same) {
    // Unstretched per-pixel alpha is pixman's premultiplied "over".
    pixman_image_t* srcImage = source->Pixels().Image();
    pixman_image_t* dstImage = target.Pixels().Image();
    for (int i = 0; i < n; ++i) {
      const auto& b = boxes[i];
      // The box's offset within the destination is carried over to the source. With dx = 10, a box
      // starting at 14 and sx = 3, reading starts at column 7.
      pixman_image_composite32(PIXMAN_OP_OVER, srcImage, mask, dstImage, sx + b.x1 - dx, sy + b.y1 - dy, 0, 0,
                               b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
    }
    return TRUE;
  }
  // Stretched or overlapping sources are brought to the destination size a few rows at a time,
  // overlapping ones from a copy of their pixels.
  const Surface* from = &source->Pixels();
  std::optional<Surface> copy;
  if (same) {
    copy.emplace(sw, sh);
    // This copy must be complete before the first pixel is written. It holds just the source
    // rectangle, so the source origin becomes (0, 0) afterwards.
    for (int y = 0; y < sh; ++y) std::memcpy(copy->Row(y), from->Row(sy + y) + sx, std::size_t(sw) * 4);
    from = &*copy;
    sx = sy = 0;
  }
  RECT e = area.Extents();
  Resampler sampler(*from, sx, sy, sw, sh, dw, dh, COLORONCOLOR, false,
                    RECT{e.left - dx, e.top - dy, e.right - dx, e.bottom - dy});
  constexpr int kRows = 16;
  std::vector<std::uint32_t> buffer;
  for (int i = 0; i < n; ++i) {
    const auto& b = boxes[i];
    const int w = b.x2 - b.x1;
    buffer.resize(std::size_t(w) * kRows);
    long long lastKey = -1;
    const std::uint32_t* last = nullptr;
    for (int y = b.y1; y < b.y2; y += kRows) {
      int rows = std::min(kRows, b.y2 - y);
      for (int r = 0; r < rows; ++r) {
        std::uint32_t* out = buffer.data() + std::size_t(r) * w;
        // Rows with equal keys come from the same source row, so the previous result is copied.
        // The first row of a batch may copy from the last row of the batch before, which is still
        // in the buffer because blending only reads it.
        long long key = sampler.RowKey(y + r - dy);
        if (key == lastKey)
          std::memcpy(out, last, std::size_t(w) * 4);
        else
          sampler.Row(y + r - dy, b.x1 - dx, b.x2 - dx, out);
        lastKey = key;
        last = out;
      }
      if (perPixel) {
        // The image wraps the buffer without copying it, so it is released before the next batch
        // refills those rows.
        pixman_image_t* rowsImage = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, rows, buffer.data(), w * 4);
        pixman_image_composite32(PIXMAN_OP_OVER, rowsImage, mask, target.Pixels().Image(), 0, 0, 0, 0, b.x1,
                                 y, w, rows);
        pixman_image_unref(rowsImage);
      } else {
        // With SCA at 255 this comes down to a plain copy, alpha byte included, because the
        // destination's share is 0.
        for (int r = 0; r < rows; ++r)
          blend_constant_span(target.Pixels().Row(y + r) + b.x1, buffer.data() + std::size_t(r) * w, w, sca);
      }
    }
  }
  return TRUE;
}
