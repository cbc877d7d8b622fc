// BitBlt, PatBlt, StretchBlt, MaskBlt, PlgBlt and TransparentBlt over one compose step.

#include "platform/gdi/blit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/wingdi.h"

namespace kx::gdi::detail {

// Draws source pixels, brush patterns or both onto a device context through ternary raster
// operations. The entry points map logical coordinates to device rectangles; BitBlt and StretchBlt
// hand these to stretch_blit, while TransparentBlt and PlgBlt build their own pixel buffer with a
// validity map. Both ways end in a SourceView that set_conversion must prepare before compose
// walks the clipped boxes row by row. Operations that need no source skip the view and go to the
// painting helpers, and MaskBlt draws twice and merges the results through its mask.
void set_conversion(SourceView& AView, bool ASourceMono, COLORREF ASourceBk, const DCObject& ADest,
                    const Target& ATarget) {
  bool destMono = ATarget.Mono();
  if (ASourceMono && !destMono) {
    // Monochrome onto colour: 0 bits take the text colour, 1 bits the background colour.
    AView.Conversion = SourceView::Convert::MonoToColor;
    AView.Fore = colorref_to_pixel(resolve_color(ADest.State.TextColor));
    AView.Back = colorref_to_pixel(resolve_color(ADest.State.BkColor));
  } else if (!ASourceMono && destMono) {
    // Colour onto monochrome: the source's background colour turns white, all else black.
    AView.Conversion = SourceView::Convert::ColorToMono;
    // Kept in pixel form because convert_pixel compares it with source pixels directly.
    AView.SourceBk = colorref_to_pixel(resolve_color(ASourceBk));
  } else {
    AView.Conversion = SourceView::Convert::None;
  }
}

namespace {

// A monochrome source is judged by bit 0 alone. A colour source is compared without its top byte,
// so 0xFF112233 matches a SourceBk of 0x00112233.
inline std::uint32_t convert_pixel(const SourceView& v, std::uint32_t s) {
  switch (v.Conversion) {
  case SourceView::Convert::MonoToColor: return (s & 1) ? v.Back : v.Fore;
  case SourceView::Convert::ColorToMono: return (s & 0x00FFFFFF) == v.SourceBk ? 0x00FFFFFFu : 0u;
  default: return s;
  }
}

} // namespace

// Each row is fetched from the sampler or from Base, converted if needed, then combined by a row
// copy, rop_span or the per-pixel loop. Base is read without a bounds check, so the view's
// rectangle must lie inside the pixels behind it.
void compose(Target& ATarget, const Region& AArea, const SourceView& AView, const Pattern& APattern,
             std::uint8_t ARop) {
  if (!ATarget.Valid()) return;
  Region area = AArea;
  area.IntersectRect(AView.X, AView.Y, AView.X + AView.Width, AView.Y + AView.Height);
  area.Intersect(ATarget.Clip());
  int n = 0;
  const pixman_box32_t* boxes = area.Boxes(n);
  if (n == 0) return;
  // Comes after the empty test, so a call that is clipped away entirely does not mark the target.
  ATarget.MarkWritten();
  Surface& dst = ATarget.Pixels();
  const bool convert = AView.Conversion != SourceView::Convert::None;
  // 0xCC is the plain source copy; with no conversion and no validity map, rows can go straight to
  // the target without the scratch row.
  const bool plainCopy = ARop == 0xCC && !convert && !AView.Valid;
  // Whole spans at a time unless the pattern or the source decide pixel by pixel.
  const bool bySpan = !AView.Valid && (APattern.Solid || !rop_uses_pattern(ARop));
  std::vector<std::uint32_t> row; // resampled or converted source pixels of one span
  for (int i = 0; i < n; ++i) {
    const pixman_box32_t& b = boxes[i];
    const int w = b.x2 - b.x1;
    if ((AView.Sampler || convert) && row.size() < std::size_t(w)) row.resize(std::size_t(w));
    // Reset for each box, because a remembered row covers only this box's columns and would be
    // wrong for the next box even under an equal key.
    long long lastKey = -1;
    const std::uint32_t* lastCopy = nullptr;
    for (int y = b.y1; y < b.y2; ++y) {
      std::uint32_t* d = dst.Row(y) + b.x1;
      const std::uint32_t* s;
      const std::uint8_t* valid = nullptr;
      if (AView.Sampler) {
        // Turns a target position into the resampler's own: with AView.Y = 50 and SampleY = 10,
        // target row 52 asks for row 12.
        int j = y - AView.Y + AView.SampleY, i0 = b.x1 - AView.X + AView.SampleX;
        // Rows made from the same source rows are made once.
        long long key = AView.Sampler->RowKey(j);
        // The row drawn last is still unaltered on the target, so it can serve as the source for a
        // repeated key.
        if (plainCopy) {
          if (key == lastKey)
            std::memcpy(d, lastCopy, std::size_t(w) * 4);
          else
            AView.Sampler->Row(j, i0, i0 + w, d);
          lastKey = key;
          lastCopy = d;
          continue;
        }
        // The scratch row holds pixels that are already converted, so a repeated key skips both
        // the sampling and the conversion.
        if (key != lastKey) {
          AView.Sampler->Row(j, i0, i0 + w, row.data());
          if (convert)
            for (int k = 0; k < w; ++k) row[std::size_t(k)] = convert_pixel(AView, row[std::size_t(k)]);
          lastKey = key;
        }
        s = row.data();
      } else {
        int sy = y - AView.Y;
        s = AView.Base + sy * AView.Stride + (b.x1 - AView.X);
        if (plainCopy) {
          // memmove keeps the copy right even if the two rows overlap in memory.
          std::memmove(d, s, std::size_t(w) * 4);
          continue;
        }
        // The validity map is packed at Width entries per row, whatever Stride the pixels have.
        if (AView.Valid) valid = AView.Valid + std::ptrdiff_t(sy) * AView.Width + (b.x1 - AView.X);
        if (convert) {
          for (int k = 0; k < w; ++k) row[std::size_t(k)] = convert_pixel(AView, s[k]);
          s = row.data();
        }
      }
      if (bySpan) {
        rop_span(d, s, w, APattern.Color, ARop);
        continue;
      }
      // A null tile or mask marks a solid pattern; the loop below then uses the single colour and
      // skips nothing on the pattern's account.
      const std::uint32_t* tile = APattern.Solid ? nullptr : APattern.TileRow(y);
      const std::uint8_t* mask = APattern.Solid ? nullptr : APattern.MaskRow(y);
      int tx = APattern.Solid ? 0 : APattern.TileX(b.x1);
      for (int k = 0; k < w; ++k) {
        std::uint32_t p = tile ? tile[tx] : APattern.Color;
        // Read before tx moves on, so that the tile colour and the mask entry belong to the same
        // column.
        bool skipPattern = mask && !mask[tx];
        // Advances ahead of both skips below; otherwise a skipped pixel would shift the tile for
        // the rest of the row. With W = 8, column 7 is followed by column 0.
        if (tile && ++tx == APattern.W) tx = 0;
        if (valid && !valid[k]) continue;
        if (skipPattern && rop_uses_pattern(ARop)) continue;
        d[k] = apply_rop3(ARop, p, s[k], d[k]);
      }
    }
  }
}

// Rectangles of equal size and orientation are read directly, all others through a resampler.
// Having nothing to draw, or an invalid target, counts as success; false is returned only when the
// operation needs a source and there is no usable one. ASource takes precedence over AImage.
bool stretch_blit(DCObject& ADest, int dx, int dy, int dw, int dh, DCObject* ASource, int sx, int sy, int sw,
                  int sh, std::uint8_t ARop, int AMode, const Surface* AImage, bool AImageMono) {
  Target target(ADest);
  if (!target.Valid()) return true;
  Pattern pattern;
  if (rop_uses_pattern(ARop) && !brush_pattern(ADest, nullptr, target, pattern)) {
    // A null brush: the pattern is black, as the platform's null pattern is
    pattern = solid_pattern(target, 0);
  }
  // Makes the corner the top-left one for negative sizes: dx = 10 with dw = -4 gives l = 6 and a
  // width of 4. The signs are still needed below to decide on mirroring.
  int l = std::min(dx, dx + dw), t = std::min(dy, dy + dh);
  Region area(l + target.OffsetX(), t + target.OffsetY(), l + std::abs(dw) + target.OffsetX(),
              t + std::abs(dh) + target.OffsetY());
  if (!rop_uses_source(ARop)) {
    paint_region(target, area, pattern, ARop);
    return true;
  }
  std::optional<Target> source;
  const Surface* image = AImage;
  bool sourceMono = AImageMono;
  COLORREF sourceBk = ADest.State.BkColor;
  int sox = 0, soy = 0;
  if (ASource) {
    // Held at function scope so that it outlives the image pointer taken from it.
    source.emplace(*ASource);
    if (!source->Valid()) return false;
    image = &source->Pixels();
    sourceMono = source->Mono();
    sourceBk = ASource->State.BkColor;
    sox = source->OffsetX();
    soy = source->OffsetY();
  }
  if (!image) return false;
  SourceView view;
  std::optional<Surface> copy;
  std::optional<Resampler> sampler;
  set_conversion(view, sourceMono, sourceBk, ADest, target);
  // Signs count as well as sizes: dw = -20 with sw = -20 flips twice and is a plain copy, while dw
  // = 20 with sw = -20 has to be mirrored.
  bool sameSize = std::abs(dw) == std::abs(sw) && std::abs(dh) == std::abs(sh) && (dw < 0) == (sw < 0) &&
                  (dh < 0) == (sh < 0);
  int srcL = std::min(sx, sx + sw) + sox, srcT = std::min(sy, sy + sh) + soy;
  if (sameSize) {
    view.Width = std::abs(sw);
    view.Height = std::abs(sh);
    view.X = l + target.OffsetX();
    view.Y = t + target.OffsetY();
    // Only the part of the rectangle inside the source image is drawn.
    int cl = std::max(srcL, 0), ct = std::max(srcT, 0);
    int cr = std::min(srcL + view.Width, image->Width()), cb = std::min(srcT + view.Height, image->Height());
    if (cr <= cl || cb <= ct) return true;
    // What was cut from the source's left and top also moves the target position: srcL = -3 gives
    // cl = 0 and shifts X right by 3.
    view.X += cl - srcL;
    view.Y += ct - srcT;
    view.Width = cr - cl;
    view.Height = cb - ct;
    // Compares surface addresses, so two DCs that yield the same Surface are caught as well as a
    // DC drawing onto itself.
    if (image == &target.Pixels()) {
      // Same pixels on both sides: work from a copy so overlapping rectangles read the old pixels.
      view.Owned.resize(std::size_t(view.Width) * view.Height);
      for (int y = 0; y < view.Height; ++y)
        std::memcpy(view.Owned.data() + std::size_t(y) * view.Width, image->Row(ct + y) + cl,
                    std::size_t(view.Width) * 4);
      view.Base = view.Owned.data();
      view.Stride = view.Width;
    } else {
      view.Base = image->Row(ct) + cl;
      // The surface's stride is in bytes and the view's in 32-bit pixels.
      view.Stride = image->Stride() / 4;
    }
  } else {
    bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
    // Only the visible part of the destination is resampled.
    Region visible = area;
    visible.Intersect(target.Clip());
    if (visible.Empty()) return true;
    RECT e = visible.Extents();
    int x0 = l + target.OffsetX(), y0 = t + target.OffsetY();
    // The visible extent relative to the destination rectangle's corner: x0 = 100 and a clip
    // starting at 130 give sub.left = 30.
    RECT sub{e.left - x0, e.top - y0, e.right - x0, e.bottom - y0};
    if (image == &target.Pixels()) {
      // Same pixels on both sides: stretch from a copy of the source rectangle's pixels.
      int cl = std::max(srcL, 0), ct = std::max(srcT, 0);
      int cr = std::min(srcL + std::abs(sw), image->Width()),
          cb = std::min(srcT + std::abs(sh), image->Height());
      if (cr <= cl || cb <= ct) return true;
      copy.emplace(cr - cl, cb - ct);
      for (int y = ct; y < cb; ++y)
        std::memcpy(copy->Row(y - ct), image->Row(y) + cl, std::size_t(cr - cl) * 4);
      image = &*copy;
      // The copy begins at (cl, ct), so the source origin moves with it: srcL = 40 becomes 0,
      // while srcL = -5 has cl = 0 and stays -5.
      srcL -= cl;
      srcT -= ct;
    }
    // Receives the full source and destination sizes rather than the clipped ones, so the scale
    // stays the same however much is hidden. A negative destination size asks for mirroring.
    sampler.emplace(*image, srcL, srcT, std::abs(sw), std::abs(sh), mirrorX ? -std::abs(dw) : std::abs(dw),
                    mirrorY ? -std::abs(dh) : std::abs(dh), AMode, sourceMono, sub);
    if (sampler->Empty()) return true;
    // Measured from the destination rectangle's corner like sub, so its left and top serve both as
    // the first sampler pixel and as the offset from x0 and y0.
    const RECT& drawn = sampler->Drawn();
    view.Sampler = &*sampler;
    view.SampleX = drawn.left;
    view.SampleY = drawn.top;
    view.X = x0 + drawn.left;
    view.Y = y0 + drawn.top;
    view.Width = drawn.right - drawn.left;
    view.Height = drawn.bottom - drawn.top;
  }
  compose(target, area, view, pattern, ARop);
  return true;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

namespace {

// Device rectangle of a logical x, y, w, h (sizes keep their sign).
void device_rect(const DCState& AState, int x, int y, int w, int h, int& dx, int& dy, int& dw, int& dh) {
  // Maps both corners and subtracts, so rectangles that meet at a logical coordinate also meet on
  // the device, and a flipped axis gives a negative size. The sums are made in long long because x
  // + w can overflow an int.
  POINT a = lp_to_dp(AState, {x, y}), b = lp_to_dp(AState, {clamp_coord((long long)x + w), clamp_coord((long long)y + h)});
  dx = a.x;
  dy = a.y;
  dw = b.x - a.x;
  dh = b.y - a.y;
}

// Bits 16 to 23 hold the operation's index: SRCCOPY, 0x00CC0020, gives 0xCC. The mask drops the
// byte above, which MaskBlt uses for its background operation.
std::uint8_t rop_code(DWORD rop) { return std::uint8_t((rop >> 16) & 0xFF); }

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  std::uint8_t r = rop_code(rop);
  // There is no source DC to read here, so such an operation is refused before anything is drawn.
  if (rop_uses_source(r)) return FALSE;
  int dx, dy, dw, dh;
  device_rect(dc->State, x, y, w, h, dx, dy, dw, dh);
  Target target(*dc);
  Pattern pattern;
  // No brush pattern means nothing to paint, which counts as success.
  if (rop_uses_pattern(r) && !brush_pattern(*dc, nullptr, target, pattern)) return TRUE;
  int l = std::min(dx, dx + dw), t = std::min(dy, dy + dh);
  paint_rect(target, l + target.OffsetX(), t + target.OffsetY(), l + std::abs(dw) + target.OffsetX(),
             t + std::abs(dh) + target.OffsetY(), pattern, r);
  return TRUE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  auto dst = find_dc(hdcDest);
  if (!dst) return FALSE;
  std::uint8_t r = rop_code(rop);
  int dx, dy, dw, dh;
  device_rect(dst->State, xDest, yDest, wDest, hDest, dx, dy, dw, dh);
  // The source handle is not looked up on this path and may be null. The stretch mode has no
  // effect, as stretch_blit paints the area before it reaches a resampler.
  if (!rop_uses_source(r)) return stretch_blit(*dst, dx, dy, dw, dh, nullptr, 0, 0, 0, 0, r, COLORONCOLOR) ? TRUE : FALSE;
  auto src = find_dc(hdcSrc);
  if (!src) return FALSE;
  int sx, sy, sw, sh;
  device_rect(src->State, xSrc, ySrc, wSrc, hSrc, sx, sy, sw, sh);
  // The destination's stretch mode governs the resampling, not the source's.
  return stretch_blit(*dst, dx, dy, dw, dh, src.get(), sx, sy, sw, sh, r, dst->State.StretchMode) ? TRUE : FALSE;
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  auto dst = find_dc(hdc);
  if (!dst) return FALSE;
  std::uint8_t r = rop_code(rop);
  // Decided before the source handle is looked up, so a null one is accepted for operations that
  // read no source.
  if (!rop_uses_source(r)) return PatBlt(hdc, x, y, cx, cy, rop);
  auto src = find_dc(hdcSrc);
  if (!src) return FALSE;
  int dx, dy, dw, dh, sx, sy, sw, sh;
  device_rect(dst->State, x, y, cx, cy, dx, dy, dw, dh);
  device_rect(src->State, x1, y1, cx, cy, sx, sy, sw, sh);
  // The same logical size may map to different device sizes on the two DCs, so this can still
  // stretch: 100 units may be 100 pixels on one and 200 on the other. The mode is then fixed,
  // whatever the DC's own setting.
  return stretch_blit(*dst, dx, dy, dw, dh, src.get(), sx, sy, sw, sh, r, COLORONCOLOR) ? TRUE : FALSE;
}

BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc,
             HBITMAP hbmMask, int xMask, int yMask, DWORD rop) {
  // Without a mask only the foreground operation applies, so the background one in the top byte is
  // cut off.
  if (!hbmMask) return BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFF);
  auto dst = find_dc(hdcDest);
  auto mask = find_bitmap(hbmMask);
  if (!dst || !mask || !mask->Monochrome()) return FALSE;
  // 0xAACC0020 gives 0xCC for the foreground and 0xAA for the background, which copies where the
  // mask is 1 and keeps the destination where it is 0.
  std::uint8_t fore = rop_code(rop), back = std::uint8_t((rop >> 24) & 0xFF);
  auto src = find_dc(hdcSrc);
  // Both operations are checked up front, because run ignores the results of the calls it makes.
  if ((rop_uses_source(fore) || rop_uses_source(back)) && !src) return FALSE;
  if (mask->NeedsSync()) mask->LoadFromDIB();
  // Each raster operation on its own copy, then merged by the mask: 1 bits take the foreground.
  int dx, dy, dw, dh;
  device_rect(dst->State, xDest, yDest, width, height, dx, dy, dw, dh);
  // The buffers and loops below need positive sizes.
  if (dw <= 0 || dh <= 0) return TRUE;
  Target target(*dst);
  if (!target.Valid()) return TRUE;
  int ox = dx + target.OffsetX(), oy = dy + target.OffsetY();
  std::vector<std::uint32_t> before(std::size_t(dw) * dh, 0);
  Region area(ox, oy, ox + dw, oy + dh);
  // Every surface access below is guarded by this clipped area; pixels outside it stay 0 in the
  // buffers and are not touched on the target.
  area.Intersect(target.Clip());
  auto snapshot = [&](std::vector<std::uint32_t>& AOut) {
    AOut.assign(std::size_t(dw) * dh, 0);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        if (area.Contains(ox + x, oy + y)) AOut[std::size_t(y) * dw + x] = target.Pixels().Row(oy + y)[ox + x];
  };
  snapshot(before);
  // Draws with one operation, saves the result and puts the old pixels back, so that both
  // operations start from the same destination. Without the restore, an inverting second operation
  // would act on the first one's output.
  auto run = [&](std::uint8_t ARop, std::vector<std::uint32_t>& AOut) {
    if (rop_uses_source(ARop))
      BitBlt(hdcDest, xDest, yDest, width, height, hdcSrc, xSrc, ySrc, DWORD(ARop) << 16);
    else
      PatBlt(hdcDest, xDest, yDest, width, height, DWORD(ARop) << 16);
    snapshot(AOut);
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        if (area.Contains(ox + x, oy + y)) target.Pixels().Row(oy + y)[ox + x] = before[std::size_t(y) * dw + x];
  };
  std::vector<std::uint32_t> withFore, withBack;
  run(fore, withFore);
  run(back, withBack);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) {
      if (!area.Contains(ox + x, oy + y)) continue;
      int mx = xMask + x, my = yMask + y;
      // Positions outside the mask bitmap count as 0 bits and take the background result. The mask
      // is not scaled: xMask = 4 and x = 3 read column 7.
      bool bit = mx >= 0 && my >= 0 && mx < mask->Width && my < mask->Height && (mask->Pixels->Row(my)[mx] & 1);
      target.Pixels().Row(oy + y)[ox + x] = bit ? withFore[std::size_t(y) * dw + x] : withBack[std::size_t(y) * dw + x];
    }
  // The merge writes to the surface directly instead of through compose, so the target has to be
  // marked here.
  target.MarkWritten();
  return TRUE;
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest, HDC hdcSrc,
                    int xoriginSrc, int yoriginSrc, int wSrc, int hSrc, UINT crTransparent) {
  auto dst = find_dc(hdcDest);
  auto src = find_dc(hdcSrc);
  // Mirroring through negative sizes is refused here, unlike in StretchBlt.
  if (!dst || !src || wDest < 0 || hDest < 0 || wSrc < 0 || hSrc < 0) return FALSE;
  if (wDest == 0 || hDest == 0) return TRUE;
  int dx, dy, dw, dh, sx, sy, sw, sh;
  device_rect(dst->State, xoriginDest, yoriginDest, wDest, hDest, dx, dy, dw, dh);
  device_rect(src->State, xoriginSrc, yoriginSrc, wSrc, hSrc, sx, sy, sw, sh);
  Target source(*src);
  if (!source.Valid()) return FALSE;
  // A source rectangle that reaches outside its surface fails the call, where stretch_blit would
  // draw the part inside.
  if (sx + source.OffsetX() < 0 || sy + source.OffsetY() < 0 || sx + sw + source.OffsetX() > source.Pixels().Width() ||
      sy + sh + source.OffsetY() > source.Pixels().Height())
    return FALSE;
  Target target(*dst);
  if (!target.Valid()) return TRUE;
  Region visible(dx + target.OffsetX(), dy + target.OffsetY(), dx + dw + target.OffsetX(), dy + dh + target.OffsetY());
  visible.Intersect(target.Clip());
  if (visible.Empty()) return TRUE;
  RECT e = visible.Extents();
  RECT sub{e.left - dx - target.OffsetX(), e.top - dy - target.OffsetY(), e.right - dx - target.OffsetX(),
           e.bottom - dy - target.OffsetY()};
  SourceView view;
  // COLORONCOLOR drops pixels instead of blending them; blended colours at the edges would no
  // longer equal the transparent key.
  resample(source.Pixels(), sx + source.OffsetX(), sy + source.OffsetY(), sw, sh, dw, dh, COLORONCOLOR, view.Owned,
           view.OwnedValid, source.Mono(), sub);
  // The transparent colour is compared as the source stores it.
  std::uint32_t key = colorref_to_pixel(resolve_color(crTransparent));
  // A monochrome source yields bits, so the key is reduced to the bit its colour maps to.
  if (source.Mono()) key = mono_pixel(key) & 1;
  // Works on the unconverted pixels, since the conversion happens later in compose. Matching
  // pixels lose their validity entry and compose then leaves the destination alone there.
  for (std::size_t i = 0; i < view.Owned.size(); ++i) {
    std::uint32_t p = source.Mono() ? (view.Owned[i] & 1) : (view.Owned[i] & 0x00FFFFFF);
    if (p == key) view.OwnedValid[i] = 0;
  }
  set_conversion(view, source.Mono(), src->State.BkColor, *dst, target);
  view.Base = view.Owned.data();
  view.Width = sub.right - sub.left;
  view.Height = sub.bottom - sub.top;
  view.Stride = view.Width;
  view.X = e.left;
  view.Y = e.top;
  view.Valid = view.OwnedValid.data();
  compose(target, visible, view, Pattern(), 0xCC);
  return TRUE;
}

// Walks the parallelogram's bounding box and maps each destination pixel back to the source;
// pushing source pixels forward would leave holes when enlarging.
BOOL PlgBlt(HDC hdcDest, const POINT* lpPoint, HDC hdcSrc, int xSrc, int ySrc, int width, int height,
            HBITMAP hbmMask, int xMask, int yMask) {
  auto dst = find_dc(hdcDest);
  auto src = find_dc(hdcSrc);
  if (!dst || !src || !lpPoint || width == 0 || height == 0) return FALSE;
  std::shared_ptr<BitmapObject> mask;
  if (hbmMask) {
    mask = find_bitmap(hbmMask);
    if (!mask || !mask->Monochrome()) return FALSE;
    if (mask->NeedsSync()) mask->LoadFromDIB();
  }
  // The parallelogram: point 0 is the source's top-left, 1 its top-right, 2 its bottom-left.
  POINT p0 = lp_to_dp(dst->State, lpPoint[0]), p1 = lp_to_dp(dst->State, lpPoint[1]),
        p2 = lp_to_dp(dst->State, lpPoint[2]);
  double ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p2.x - p0.x, vy = p2.y - p0.y;
  double det = ux * vy - uy * vx;
  // Zero when the three points lie on one line, where no inverse mapping exists and the divisions
  // below would fail.
  if (det == 0) return FALSE;
  Target source(*src);
  if (!source.Valid()) return FALSE;
  POINT s0 = lp_to_dp(src->State, {xSrc, ySrc});
  // The fourth corner is p1 + p2 - p0: (0, 0), (10, 0) and (3, 5) give (13, 5), so the box is 13
  // by 5.
  int minX = std::min({p0.x, p1.x, p2.x, LONG(p1.x + p2.x - p0.x)}),
      maxX = std::max({p0.x, p1.x, p2.x, LONG(p1.x + p2.x - p0.x)});
  int minY = std::min({p0.y, p1.y, p2.y, LONG(p1.y + p2.y - p0.y)}),
      maxY = std::max({p0.y, p1.y, p2.y, LONG(p1.y + p2.y - p0.y)});
  int w = maxX - minX, h = maxY - minY;
  if (w <= 0 || h <= 0) return TRUE;
  SourceView view;
  view.Owned.assign(std::size_t(w) * h, 0);
  // Entries start at 0 and are set only for pixels that pass all the tests, so the box's corners
  // outside the shape are not drawn.
  view.OwnedValid.assign(std::size_t(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Samples at the pixel's centre, hence the added half.
      double px = minX + x + 0.5 - p0.x, py = minY + y + 0.5 - p0.y;
      // Solves p = a * u + b * v. With u = (10, 0), v = (0, 5) and p = (2.5, 2.5), det is 50, a is
      // 0.25 and b is 0.5; a width of 8 then gives source column 2.
      double a = (px * vy - py * vx) / det, b = (ux * py - uy * px) / det;
      // The upper bounds are excluded, as a = 1 would give sx = width, one past the last column.
      if (a < 0 || a >= 1 || b < 0 || b >= 1) continue;
      int sx = int(std::floor(a * width)), sy = int(std::floor(b * height));
      if (mask) {
        // The mask is addressed by source pixel here, not by destination pixel as in MaskBlt, and
        // positions outside it are skipped.
        int mx = xMask + sx, my = yMask + sy;
        if (mx < 0 || my < 0 || mx >= mask->Width || my >= mask->Height || !(mask->Pixels->Row(my)[mx] & 1)) continue;
      }
      int ix = s0.x + sx + source.OffsetX(), iy = s0.y + sy + source.OffsetY();
      if (ix < 0 || iy < 0 || ix >= source.Pixels().Width() || iy >= source.Pixels().Height()) continue;
      view.Owned[std::size_t(y) * w + x] = source.Pixels().Row(iy)[ix];
      view.OwnedValid[std::size_t(y) * w + x] = 1;
    }
  Target target(*dst);
  set_conversion(view, source.Mono(), src->State.BkColor, *dst, target);
  view.Base = view.Owned.data();
  view.Stride = w;
  view.Width = w;
  view.Height = h;
  view.X = minX + target.OffsetX();
  view.Y = minY + target.OffsetY();
  view.Valid = view.OwnedValid.data();
  // The whole box is passed; compose applies the target's clip and the validity map.
  compose(target, Region(view.X, view.Y, view.X + w, view.Y + h), view, Pattern(), 0xCC);
  return TRUE;
}
