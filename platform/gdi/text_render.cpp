/*
 * Paints shaped glyphs and solid rectangles straight into a surface's 32-bit pixels. Positions
 * arrive relative to a text baseline, are turned into device coordinates by Baseline::Map, and are
 * cut into visible parts by ClipBoxes before any row is written. On a monochrome target colours
 * are reduced to black or white and nothing is blended.
 */
#include "platform/gdi/text_render.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/gdi/font_face.h"
#include "platform/gdi/glyph_cache.h"

namespace kx::text {
namespace {

// Drawing on 32-bit pixels leaves the alpha byte 0, as the platform's drawing does.
std::uint32_t pixel_of(COLORREF AColor) {
  // A COLORREF keeps red in its low byte and the pixel keeps blue there, so the two swap:
  // 0x000000FF becomes 0x00FF0000.
  return ((AColor & 0xFF) << 16) | (AColor & 0xFF00) | ((AColor >> 16) & 0xFF);
}

std::uint32_t mono_of(std::uint32_t APixel) {
  unsigned sum = ((APixel >> 16) & 0xFF) + ((APixel >> 8) & 0xFF) + (APixel & 0xFF);
  // Half of the largest sum, 765, is the limit: a grey of 127 adds up to 381 and turns black, 128
  // gives 384 and turns white.
  return sum > 382 ? 0x00FFFFFFu : 0u;
}

// Divides by 255 with rounding, using only shifts, for products up to 255 * 255: 65025 gives 255.
inline std::uint32_t div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// ACoverage must lie in 0..255, or the inverse wraps. White over black at coverage 128 gives 128
// in each channel.
inline std::uint32_t blend(std::uint32_t ADst, std::uint32_t AColor, std::uint32_t ACoverage) {
  std::uint32_t inverse = 255 - ACoverage;
  // Red and blue side by side in 16-bit lanes: each sum stays below 255 * 255, so no lane spills.
  std::uint32_t rb = (ADst & 0xFF00FF) * inverse + (AColor & 0xFF00FF) * ACoverage + 0x800080;
  // The same rounding division as div255, done in both lanes at once.
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  std::uint32_t g = div255(((ADst >> 8) & 0xFF) * inverse + ((AColor >> 8) & 0xFF) * ACoverage);
  return rb | (g << 8);
}

// The clip as boxes, limited to the surface.
struct ClipBoxes {
  // Boxes may point at this member, so a copied ClipBoxes would still refer to the original; use
  // it where it was built.
  pixman_box32_t Whole{};
  const pixman_box32_t* Boxes = nullptr;
  int Count = 0;
  int Width = 0, Height = 0;

  explicit ClipBoxes(const RenderTarget& ATarget) {
    Width = ATarget.Pixels->Width();
    Height = ATarget.Pixels->Height();
    if (ATarget.Clip) {
      // The boxes belong to the region, which must stay unchanged while this object is used. An
      // empty region gives a count of 0 and nothing is drawn.
      Boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(ATarget.Clip), &Count);
    } else {
      Whole = {0, 0, Width, Height};
      Boxes = &Whole;
      Count = 1;
    }
  }
  // Calls AFunc(l, t, r, b) for each visible part of the rectangle.
  template <typename F> void ForEach(int l, int t, int r, int b, F&& AFunc) const {
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, Width);
    b = std::min(b, Height);
    if (l >= r || t >= b) return;
    for (int i = 0; i < Count; ++i) {
      const pixman_box32_t& box = Boxes[i];
      if (box.y1 >= b) break; // boxes come in rows from the top
      int cl = std::max(l, box.x1), ct = std::max(t, box.y1), cr = std::min(r, box.x2),
          cb = std::min(b, box.y2);
      if (cl < cr && ct < cb) AFunc(cl, ct, cr, cb);
    }
  }
};

} // namespace

// Escapement is in tenths of a degree, counter-clockwise: at 900, ten units along from (100, 100)
// lead to (100, 90). Right angles are handled apart because the sine and cosine would not come out
// as exact zeros.
void Baseline::Map(double AAlong, double AAcross, double& AX, double& AY) const {
  switch (Escapement) {
  case 0:
    AX = OriginX + AAlong;
    AY = OriginY + AAcross;
    return;
  case 900:
    AX = OriginX + AAcross;
    AY = OriginY - AAlong;
    return;
  case 1800:
    AX = OriginX - AAlong;
    AY = OriginY - AAcross;
    return;
  case 2700:
    AX = OriginX - AAcross;
    AY = OriginY + AAlong;
    return;
  default:
    break;
  }
  double radians = Escapement * M_PI / 1800.0;
  double c = std::cos(radians), s = std::sin(radians);
  // Along the baseline is (cos, -sin) on a screen whose y grows downwards; across it, (sin, cos).
  AX = OriginX + AAlong * c + AAcross * s;
  AY = OriginY - AAlong * s + AAcross * c;
}

void DrawGlyphs(const RenderTarget& ATarget, Font& AFont, const std::vector<ShapedGlyph>& AGlyphs,
                const Baseline& ABaseline, COLORREF AColor) {
  if (!ATarget.Pixels || AGlyphs.empty()) return;
  ClipBoxes clip(ATarget);
  const std::uint32_t color = ATarget.Mono ? mono_of(pixel_of(AColor)) : pixel_of(AColor);
  gdi::Surface& surface = *ATarget.Pixels;
  // Held through the whole loop, since each bitmap is used by reference from a glyph cache.
  std::lock_guard lock(EngineMutex());
  GlyphCache& own = AFont.Glyphs();
  // Upright text on a whole-pixel origin needs no rounding per glyph.
  const int originX = static_cast<int>(std::lround(ABaseline.OriginX));
  const int originY = static_cast<int>(std::lround(ABaseline.OriginY));
  const bool upright =
      ABaseline.Escapement == 0 && originX == ABaseline.OriginX && originY == ABaseline.OriginY;
  for (const ShapedGlyph& glyph : AGlyphs) {
    // A glyph that names its own face is looked up in that face's cache, because glyph indexes
    // only have meaning within one face.
    const GlyphBitmap& bitmap = (glyph.Face ? glyph.Face->Glyphs() : own).Get(glyph.Glyph);
    if (bitmap.Width == 0 || bitmap.Height == 0) continue;
    int left, top;
    if (upright) {
      left = originX + glyph.X + bitmap.Left;
      top = originY + glyph.Y + bitmap.Top;
    } else {
      double px, py;
      ABaseline.Map(glyph.X, glyph.Y, px, py);
      left = static_cast<int>(std::lround(px)) + bitmap.Left;
      top = static_cast<int>(std::lround(py)) + bitmap.Top;
    }
    clip.ForEach(left, top, left + bitmap.Width, top + bitmap.Height, [&](int l, int t, int r, int b) {
      for (int y = t; y < b; ++y) {
        // Shifted by left so that the device x indexes it directly: with left at 10, x = 12 reads
        // the third byte of the row.
        const std::uint8_t* coverage =
            bitmap.Coverage.data() + static_cast<std::size_t>(y - top) * bitmap.Width - left;
        std::uint32_t* row = surface.Row(y);
        for (int x = l; x < r; ++x) {
          std::uint32_t a = coverage[x];
          if (a == 0) continue;
          if (ATarget.Mono) {
            // One-bit output cannot blend, so a pixel is set from about half coverage up.
            if (a >= 128) row[x] = color;
          } else {
            row[x] = a == 255 ? color : blend(row[x], color, a);
          }
        }
      }
    });
  }
}

// The corners may be given in either order, as the extremes are taken after mapping.
void FillBaselineRect(const RenderTarget& ATarget, const Baseline& ABaseline, int AX0, int AY0, int AX1,
                      int AY1, COLORREF AColor) {
  if (!ATarget.Pixels || AX0 == AX1 || AY0 == AY1) return;
  ClipBoxes clip(ATarget);
  const std::uint32_t color = ATarget.Mono ? mono_of(pixel_of(AColor)) : pixel_of(AColor);
  gdi::Surface& surface = *ATarget.Pixels;
  auto fill = [&](int l, int t, int r, int b) {
    for (int y = t; y < b; ++y) std::fill(surface.Row(y) + l, surface.Row(y) + r, color);
  };
  // Listed going round the rectangle, so that neighbouring entries form its edges in the loop
  // below.
  double x[4], y[4];
  ABaseline.Map(AX0, AY0, x[0], y[0]);
  ABaseline.Map(AX1, AY0, x[1], y[1]);
  ABaseline.Map(AX1, AY1, x[2], y[2]);
  ABaseline.Map(AX0, AY1, x[3], y[3]);
  // At right angles the result is still an upright box; the right and bottom edges are left out,
  // so rectangles sharing an edge do not overlap.
  if (ABaseline.Escapement % 900 == 0) {
    int l = static_cast<int>(std::lround(std::min({x[0], x[1], x[2], x[3]})));
    int r = static_cast<int>(std::lround(std::max({x[0], x[1], x[2], x[3]})));
    int t = static_cast<int>(std::lround(std::min({y[0], y[1], y[2], y[3]})));
    int b = static_cast<int>(std::lround(std::max({y[0], y[1], y[2], y[3]})));
    clip.ForEach(l, t, r, b, fill);
    return;
  }
  // A turned rectangle: each row covers the pixels whose centres lie inside it.
  double top = std::min({y[0], y[1], y[2], y[3]}), bottom = std::max({y[0], y[1], y[2], y[3]});
  for (int row = static_cast<int>(std::floor(top)); row < static_cast<int>(std::ceil(bottom)); ++row) {
    double cy = row + 0.5, lo = 1e18, hi = -1e18;
    for (int e = 0; e < 4; ++e) {
      double ax = x[e], ay = y[e], bx = x[(e + 1) % 4], by = y[(e + 1) % 4];
      // An edge includes its upper end but not its lower one, so a corner shared by two edges is
      // not missed or taken twice on one side. Level edges are skipped, which also avoids dividing
      // by zero.
      if ((cy < std::min(ay, by)) || (cy >= std::max(ay, by)) || ay == by) continue;
      double cx = ax + (cy - ay) * (bx - ax) / (by - ay);
      lo = std::min(lo, cx);
      hi = std::max(hi, cx);
    }
    if (lo > hi) continue;
    // The first pixel whose centre is at or past the crossing: from 2.3 to 5.5 covers pixels 2, 3
    // and 4, and pixel 5 is left to a neighbour starting there.
    int l = static_cast<int>(std::ceil(lo - 0.5)), r = static_cast<int>(std::ceil(hi - 0.5));
    clip.ForEach(l, row, r, row + 1, fill);
  }
}

} // namespace kx::text
