// Random drawing operations, each compared with a plain model computed here from the platform's
// pixel rules: BitBlt with every raster operation (overlapping copies on one bitmap in every
// direction included), StretchBlt in each mode, AlphaBlend constant and per pixel, stretched or
// not, FillRect and region fills. pixman is the model where it has the operation. The seed is
// fixed; a failing case is printed with everything needed to repeat it.

#include <pixman.h>

#include <random>
#include <sstream>

#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

// Holds a picture as plain 32-bit pixels, the expected side of a randomised comparison with the
// drawing functions. For each case a test fills canvases with random pixels, takes snapshots,
// computes the wanted image from them, makes the real call on the canvas and hands both to a
// Checker. The snapshots must be taken before the call, because copies within one bitmap have to
// read the old pixels. Random numbers come from one seeded sequence for each test, so adding or
// removing a draw changes all later cases. The case text is also built before the call, to be
// printed on a difference.
struct Image {
  int W = 0, H = 0;
  std::vector<std::uint32_t> Bits;
  std::uint32_t& At(int x, int y) { return Bits[std::size_t(y) * W + x]; }
  std::uint32_t At(int x, int y) const { return Bits[std::size_t(y) * W + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
};

Image snapshot(const Canvas& ACanvas) {
  Image image{ACanvas.Width(), ACanvas.Height(), {}};
  // Pixels are appended row by row, the order that Image::At indexes.
  for (int y = 0; y < image.H; ++y)
    for (int x = 0; x < image.W; ++x) image.Bits.push_back(ACanvas.At(x, y));
  return image;
}

class Random {
public:
  explicit Random(std::uint32_t ASeed) : FEngine(ASeed) {}
  // Both bounds are included, and ALow must not exceed AHigh.
  int Between(int ALow, int AHigh) { return std::uniform_int_distribution<int>(ALow, AHigh)(FEngine); }
  // All 32 bits are random, alpha included, so the top byte is tested as well.
  std::uint32_t Pixel() { return FEngine(); }
  // True with a chance of 1 in AN; AN must be at least 1.
  bool OneIn(int AN) { return Between(0, AN - 1) == 0; }
  void Fill(Canvas& ACanvas) {
    for (int y = 0; y < ACanvas.Height(); ++y)
      for (int x = 0; x < ACanvas.Width(); ++x) ACanvas.At(x, y) = Pixel();
  }

private:
  std::mt19937 FEngine;
};

// The % operator keeps the sign of a, so a plain remainder would index before the tile. For a = -3
// and n = 5 it gives -3, then 2 after the correction.
int floor_mod(int a, int n) { return ((a % n) + n) % n; }

// A ternary raster operation applied bit by bit: the code's bit number (P S D read as a binary
// number) is the result bit.
std::uint32_t rop_by_bits(int ARop, std::uint32_t P, std::uint32_t S, std::uint32_t D) {
  std::uint32_t r = 0;
  for (int b = 0; b < 32; ++b) {
    // P = 1, S = 0, D = 1 gives index 5. For code 0xCC, binary 11001100, bits 2, 3, 6 and 7 are
    // set, exactly the indexes where S is 1, so the result is the source.
    int index = int(((P >> b) & 1) << 2 | ((S >> b) & 1) << 1 | ((D >> b) & 1));
    r |= std::uint32_t((ARop >> index) & 1) << b;
  }
  return r;
}

// Whether flipping the input of weight AWeight (4 pattern, 2 source, 1 destination) changes it.
bool rop_reads(int ARop, int AWeight) {
  // Compares table entries that differ only in the chosen input. For 0xCC and weight 2, entries 0
  // and 2 differ, so the source is read; for 0xF0 no such pair differs.
  for (int i = 0; i < 8; ++i)
    if (!(i & AWeight) && ((ARop >> i) & 1) != ((ARop >> (i | AWeight)) & 1)) return true;
  return false;
}

// The brush selected into the destination: a solid colour or a colour tile placed by the DC's
// brush origin.
struct Brush {
  HBRUSH Handle = nullptr;
  bool Solid = true;
  // A pixel value as stored in the canvas, not a COLORREF. Used only while Solid is true;
  // otherwise Tile must have at least one pixel.
  std::uint32_t Color = 0;
  Image Tile;
  int OrgX = 0, OrgY = 0;

  std::uint32_t At(int x, int y) const {
    // With origin 3 and a tile 5 wide, x = 0 falls on tile column floor_mod(-3, 5) = 2.
    return Solid ? Color : Tile.At(floor_mod(x - OrgX, Tile.W), floor_mod(y - OrgY, Tile.H));
  }
  std::string Describe() const {
    std::ostringstream s;
    if (Solid)
      s << "solid brush " << std::hex << Color << std::dec;
    else
      s << "pattern brush " << Tile.W << "x" << Tile.H << " origin " << OrgX << "," << OrgY;
    return s.str();
  }
};

// Creates a solid or pattern brush, selects it into the DC and returns the model of it. The caller
// owns the handle and must pass the result to release_brush before the DC goes away.
Brush select_random_brush(Random& ARandom, HDC ADC) {
  Brush brush;
  if (ARandom.OneIn(2)) {
    // A COLORREF for a plain colour has a zero top byte, so the random alpha is removed.
    COLORREF color = ARandom.Pixel() & 0x00FFFFFF;
    brush.Handle = CreateSolidBrush(color);
    brush.Color = Px(color);
  } else {
    Canvas tile(ARandom.Between(1, 9), ARandom.Between(1, 9));
    ARandom.Fill(tile);
    brush.Solid = false;
    // The canvas ends with this block while the brush lives on, so the model keeps its own copy of
    // the tile.
    brush.Tile = snapshot(tile);
    brush.Handle = CreatePatternBrush(tile.Bitmap());
  }
  // The range goes below zero and reaches the largest tile size in both directions, so wrapping is
  // exercised on either side.
  brush.OrgX = ARandom.Between(-9, 9);
  brush.OrgY = ARandom.Between(-9, 9);
  SetBrushOrgEx(ADC, brush.OrgX, brush.OrgY, nullptr);
  SelectObject(ADC, brush.Handle);
  return brush;
}

void release_brush(HDC ADC, const Brush& ABrush) {
  // The stock brush goes in first: deletion of a brush that is still selected would be put off.
  SelectObject(ADC, GetStockObject(WHITE_BRUSH));
  DeleteObject(ABrush.Handle);
}

// An optional clip rectangle on the destination.
struct Clip {
  bool Set = false;
  RECT Rect{};
  bool Contains(int x, int y) const {
    // Without a clip every point passes. The right and bottom edges are excluded, as for GDI
    // rectangles.
    return !Set || (x >= Rect.left && x < Rect.right && y >= Rect.top && y < Rect.bottom);
  }
  std::string Describe() const {
    if (!Set) return "no clip";
    std::ostringstream s;
    s << "clip " << Rect.left << "," << Rect.top << "-" << Rect.right << "," << Rect.bottom;
    return s.str();
  }
};

Clip random_clip(Random& ARandom, HDC ADC, const Canvas& ACanvas) {
  Clip clip;
  // Starts from no clip, since IntersectClipRect can only narrow what is already set.
  SelectClipRgn(ADC, nullptr);
  if (!ARandom.OneIn(3)) return clip;
  clip.Set = true;
  // Left and top end at half the canvas size and right and bottom begin there, so the rectangle is
  // never inverted, though it can be empty. It may reach 4 pixels past the canvas.
  clip.Rect = {ARandom.Between(-4, ACanvas.Width() / 2), ARandom.Between(-4, ACanvas.Height() / 2),
               ARandom.Between(ACanvas.Width() / 2, ACanvas.Width() + 4),
               ARandom.Between(ACanvas.Height() / 2, ACanvas.Height() + 4)};
  IntersectClipRect(ADC, clip.Rect.left, clip.Rect.top, clip.Rect.right, clip.Rect.bottom);
  return clip;
}

// Compares the canvas with the model; on a difference reports the case and the first pixel.
class Checker {
public:
  // Stops at the first differing pixel, so one case adds at most one failure however much of the
  // picture is wrong.
  bool Check(const Canvas& AGot, const Image& AWant, const std::string& ACase) {
    for (int y = 0; y < AWant.H; ++y)
      for (int x = 0; x < AWant.W; ++x)
        if (AGot.At(x, y) != AWant.At(x, y)) {
          // The first five bad cases are printed. The sixth is only counted, which makes Stop
          // answer true and ends the test's loop.
          if (++FFailures <= 5)
            ADD_FAILURE() << ACase << "\n  first difference at " << x << "," << y << ": got " << std::hex
                          << AGot.At(x, y) << ", expected " << AWant.At(x, y);
          return false;
        }
    return true;
  }
  bool Stop() const { return FFailures > 5; }

private:
  int FFailures = 0;
};

std::string rect_text(int x, int y, int w, int h) {
  std::ostringstream s;
  s << "(" << x << "," << y << " " << w << "x" << h << ")";
  return s.str();
}

// --- BitBlt ------------------------------------------------------------------------------------

TEST(DrawingDifferential, BitBltEveryRopAndOverlap) {
  Random random(0xB17B17);
  Checker checker;
  // 2048 rounds run through the 256 operations eight times. As 3 does not divide 256, each
  // operation meets both the shared and the separate bitmap.
  for (int round = 0; round < 2048 && !checker.Stop(); ++round) {
    Canvas dst(44, 34), other(30, 26);
    random.Fill(dst);
    random.Fill(other);
    // Every third case copies within one bitmap, shifted a little in any direction.
    bool same = round % 3 == 0;
    Canvas& src = same ? dst : other;
    Brush brush = select_random_brush(random, dst.DC());
    Clip clip = random_clip(random, dst.DC(), dst);
    int rop = round % 256;
    int x = random.Between(-6, 40), y = random.Between(-6, 30);
    // Zero and negative sizes are included: zero must draw nothing and still succeed.
    int cx = random.Between(-24, 30), cy = random.Between(-20, 26);
    // Within one bitmap the source lies at most 5 pixels from the destination, so larger
    // rectangles overlap.
    int x1 = same ? x + random.Between(-5, 5) : random.Between(-6, 28);
    int y1 = same ? y + random.Between(-5, 5) : random.Between(-6, 24);
    std::ostringstream what;
    what << "round " << round << ": BitBlt dest " << rect_text(x, y, cx, cy) << " from "
         << (same ? "the same bitmap" : "another bitmap") << " at " << x1 << "," << y1 << " rop 0x"
         << std::hex << rop << std::dec << ", " << brush.Describe() << ", " << clip.Describe();

    // All three images are taken before the call; source therefore keeps the old pixels even when
    // src and dst are the same canvas.
    Image before = snapshot(dst), source = snapshot(src), want = before;
    // A negative size extends left or up from the given corner: x = 10 with cx = -4 covers 6 to 9.
    // The same size applies to source and destination, so nothing is mirrored.
    int l = std::min(x, x + cx), t = std::min(y, y + cy), sl = std::min(x1, x1 + cx),
        st = std::min(y1, y1 + cy);
    // Only operations that depend on the source are limited by its bounds. The others draw over
    // the whole destination rectangle, even where no source pixel exists.
    bool reads = rop_reads(rop, 2);
    for (int j = 0; j < std::abs(cy); ++j)
      for (int i = 0; i < std::abs(cx); ++i) {
        int px = l + i, py = t + j, sx = sl + i, sy = st + j;
        if (!want.Contains(px, py) || !clip.Contains(px, py)) continue;
        if (reads && !source.Contains(sx, sy)) continue;
        want.At(px, py) =
            rop_by_bits(rop, brush.At(px, py), reads ? source.At(sx, sy) : 0, before.At(px, py));
      }
    // The operation's index travels in bits 16 to 23; the low word of the usual named codes is
    // left zero.
    EXPECT_TRUE(BitBlt(dst.DC(), x, y, cx, cy, src.DC(), x1, y1, DWORD(rop) << 16)) << what.str();
    release_brush(dst.DC(), brush);
    checker.Check(dst, want, what.str());
  }
}

// --- StretchBlt --------------------------------------------------------------------------------

// The source pixels [AFirst, AEnd) that destination index i of AN takes from ASourceN pixels.
void source_span(int i, int AN, int ASourceN, bool ANearest, int& AFirst, int& AEnd) {
  if (ANearest) {
    // Maps the centre of the destination pixel into the source with integers. For i = 1 of 4 over
    // 2 source pixels, 3 * 2 / 8 = 0.
    AFirst = int((2LL * i + 1) * ASourceN / (2LL * AN));
    AEnd = AFirst + 1;
  } else {
    AFirst = int((long long)i * ASourceN / AN);
    // At least one pixel is taken when enlarging, where the two bounds can meet. Shrinking 5 to 2
    // gives the spans 0 to 2 and 2 to 5, end excluded, so no source pixel is skipped.
    AEnd = std::max(int((long long)(i + 1) * ASourceN / AN), AFirst + 1);
  }
}

// StretchBlt's source picture for the destination rectangle: equal sizes copy, other sizes take
// the pixel under each centre (COLORONCOLOR), AND or OR the pixels covered (BLACKONWHITE,
// WHITEONBLACK) or average them (HALFTONE). Pixels that take no source pixel are absent.
std::vector<std::optional<std::uint32_t>> stretched_source(const Image& ASource, int sx, int sy, int sw,
                                                           int sh, int dw, int dh, int AMode) {
  int w = std::abs(dw), h = std::abs(dh);
  std::vector<std::optional<std::uint32_t>> out(std::size_t(w) * h);
  int left = std::min(sx, sx + sw), top = std::min(sy, sy + sh);
  // A plain copy needs equal sizes and equal signs on both axes. Two negative widths cancel out,
  // while signs that differ mirror the picture.
  bool same = std::abs(sw) == w && std::abs(sh) == h && (dw < 0) == (sw < 0) && (dh < 0) == (sh < 0);
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int x0 = i, x1 = i + 1, y0 = j, y1 = j + 1;
      if (!same) {
        // Mirroring counts the destination index from the far end: with w = 4, index 0 takes the
        // span of index 3.
        source_span(mirrorX ? w - 1 - i : i, w, std::abs(sw), AMode == COLORONCOLOR, x0, x1);
        source_span(mirrorY ? h - 1 - j : j, h, std::abs(sh), AMode == COLORONCOLOR, y0, y1);
      }
      // The starting values leave AND and OR unchanged by the first pixel.
      std::uint32_t all = 0xFFFFFFFF, any = 0, last = 0;
      std::uint32_t sum[4] = {0, 0, 0, 0};
      std::uint32_t count = 0;
      for (int y = top + y0; y < top + y1; ++y)
        for (int x = left + x0; x < left + x1; ++x) {
          // Covered pixels outside the bitmap are left out altogether, so an average at the edge
          // divides only by the pixels that exist.
          if (!ASource.Contains(x, y)) continue;
          std::uint32_t p = ASource.At(x, y);
          all &= p;
          any |= p;
          last = p;
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
          ++count;
        }
      // With no source pixel the entry stays empty, and the caller keeps the destination there.
      if (!count) continue;
      std::uint32_t average = 0;
      // Adding half the count rounds to nearest: 0 and 255 average to (255 + 1) / 2 = 128. Each
      // byte is averaged alone, alpha included.
      for (int c = 0; c < 4; ++c) average |= ((sum[c] + count / 2) / count) << (8 * c);
      out[std::size_t(j) * w + i] = same                    ? last
                                    : AMode == BLACKONWHITE ? all
                                    : AMode == WHITEONBLACK ? any
                                    : AMode == HALFTONE     ? average
                                                            : last;
    }
  return out;
}

TEST(DrawingDifferential, StretchBltModesMirrorsAndClips) {
  Random random(0x57E7C4);
  Checker checker;
  const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR, HALFTONE};
  // SRCCOPY's 0xCC is listed three times to be drawn more often. Every code here depends on the
  // source, and the loop below relies on that when it skips pixels without one; an operation that
  // ignores the source would need the rop_reads test used for BitBlt.
  const int rops[] = {0xCC, 0xCC, 0xCC, 0x88, 0xEE, 0x66, 0x33, 0xE2, 0xB8, 0xC0};
  for (int round = 0; round < 1500 && !checker.Stop(); ++round) {
    Canvas dst(40, 32), other(19, 15);
    random.Fill(dst);
    random.Fill(other);
    bool same = round % 5 == 0;
    Canvas& src = same ? dst : other;
    // The mode repeats every 4 rounds and the shared bitmap every 5, so each mode meets both
    // arrangements.
    int mode = modes[round % 4];
    SetStretchBltMode(dst.DC(), mode);
    Brush brush = select_random_brush(random, dst.DC());
    Clip clip = random_clip(random, dst.DC(), dst);
    int rop = rops[random.Between(0, int(std::size(rops)) - 1)];
    // Zero is turned into 1, so there is always at least one row and column on both sides of the
    // stretch.
    auto nonzero = [&](int ALow, int AHigh) {
      int v = random.Between(ALow, AHigh);
      return v ? v : 1;
    };
    int x = random.Between(-8, 40), y = random.Between(-8, 32), w = nonzero(-48, 48), h = nonzero(-40, 40);
    int sx = random.Between(-4, src.Width()), sy = random.Between(-4, src.Height());
    int sw = nonzero(-src.Width() - 4, src.Width() + 4), sh = nonzero(-src.Height() - 4, src.Height() + 4);
    // Signs are copied along with the sizes, so these cases are plain copies in which the stretch
    // mode must have no effect.
    if (random.OneIn(4)) sw = w, sh = h; // equal sizes copy
    if (random.OneIn(4)) {
      // Halving across, and down or not: the averages of two columns have a path of their own.
      w = random.Between(1, src.Width() / 2 + 1), sw = 2 * w, sh = random.OneIn(2) ? 2 * h : h;
      // Allows the source to stick out by one column on either side. The upper bound cannot drop
      // below -1: for a 40-pixel source the largest w is 21, sw is 42 and the bound is 40 - 42 + 1
      // = -1.
      sx = random.Between(-1, src.Width() - sw + 1);
    }
    std::ostringstream what;
    what << "round " << round << ": StretchBlt mode " << mode << " dest " << rect_text(x, y, w, h) << " from "
         << (same ? "the same bitmap " : "another bitmap ") << rect_text(sx, sy, sw, sh) << " rop 0x"
         << std::hex << rop << std::dec << ", " << brush.Describe() << ", " << clip.Describe();

    Image before = snapshot(dst), want = before;
    // The picture is built from a snapshot of the source before the call, so overlapping stretches
    // expect the old pixels.
    auto picture = stretched_source(snapshot(src), sx, sy, sw, sh, w, h, mode);
    int l = std::min(x, x + w), t = std::min(y, y + h);
    for (int j = 0; j < std::abs(h); ++j)
      for (int i = 0; i < std::abs(w); ++i) {
        const auto& s = picture[std::size_t(j) * std::abs(w) + i];
        int px = l + i, py = t + j;
        if (!s || !want.Contains(px, py) || !clip.Contains(px, py)) continue;
        want.At(px, py) = rop_by_bits(rop, brush.At(px, py), *s, before.At(px, py));
      }
    EXPECT_TRUE(StretchBlt(dst.DC(), x, y, w, h, src.DC(), sx, sy, sw, sh, DWORD(rop) << 16)) << what.str();
    release_brush(dst.DC(), brush);
    checker.Check(dst, want, what.str());
  }
}

// --- AlphaBlend --------------------------------------------------------------------------------

std::uint32_t mul_div255(std::uint32_t x, std::uint32_t a) {
  // Adding 0x80 and folding the high byte back in gives a division by 255 rounded to nearest: 255
  // * 128 returns 128.
  std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

TEST(DrawingDifferential, AlphaBlendConstantAndPerPixel) {
  Random random(0xA1FA);
  Checker checker;
  // The ends of the range and their neighbours are where shortcuts and rounding tend to differ;
  // 255 appears twice to be drawn more often.
  const int constants[] = {255, 255, 0, 1, 128, 254};
  for (int round = 0; round < 1200 && !checker.Stop(); ++round) {
    Canvas dst(36, 30), other(20, 17);
    random.Fill(dst);
    random.Fill(other);
    bool same = round % 5 == 0;
    Canvas& src = same ? dst : other;
    Clip clip = random_clip(random, dst.DC(), dst);
    bool perPixel = round % 2 == 0;
    int sca = random.OneIn(3) ? random.Between(0, 255)
                              : constants[random.Between(0, int(std::size(constants)) - 1)];
    int x = random.Between(-6, 36), y = random.Between(-6, 30), w = random.Between(0, 40),
        h = random.Between(0, 34);
    int sw = random.Between(0, src.Width()), sh = random.Between(0, src.Height());
    // Without stretching only if the destination is no larger than the source bitmap; a wider w
    // still stretches from the full source width.
    if (random.OneIn(2)) sw = std::min(w, src.Width()), sh = std::min(h, src.Height()); // mostly unstretched
    int sx = random.Between(0, src.Width() - sw), sy = random.Between(0, src.Height() - sh);
    // Makes sx + sw one more than the source width, the smallest overrun that has to be refused.
    if (random.OneIn(10)) sx = src.Width() - sw + 1; // outside the source: refused
    std::ostringstream what;
    what << "round " << round << ": AlphaBlend " << (perPixel ? "per pixel" : "constant") << " " << sca
         << " dest " << rect_text(x, y, w, h) << " from " << (same ? "the same bitmap " : "another bitmap ")
         << rect_text(sx, sy, sw, sh) << ", " << clip.Describe();

    Image before = snapshot(dst), source = snapshot(src), want = before;
    bool empty = !w || !h || !sw || !sh;
    bool inside = sx + sw <= source.W && sy + sh <= source.H;
    // In the other cases want remains the old picture: a refused call, an empty one and a constant
    // of 0 must leave the destination alone. The test for empty also keeps the divisions by w and
    // h below valid.
    if (inside && !empty && sca) {
      // The source brought to the destination size: the pixel under each centre.
      Image sampled{w, h, std::vector<std::uint32_t>(std::size_t(w) * h)};
      for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
          sampled.At(i, j) =
              source.At(sx + int((2LL * i + 1) * sw / (2LL * w)), sy + int((2LL * j + 1) * sh / (2LL * h)));
      // The part of the destination drawn on: a rectangle, as the clip is one.
      int cl = std::max({x, 0, clip.Set ? int(clip.Rect.left) : 0});
      int ct = std::max({y, 0, clip.Set ? int(clip.Rect.top) : 0});
      int cr = std::min({x + w, want.W, clip.Set ? int(clip.Rect.right) : want.W});
      int cb = std::min({y + h, want.H, clip.Set ? int(clip.Rect.bottom) : want.H});
      // If nothing is left after clipping, the other branch is taken even per pixel; its loops
      // then run zero times.
      if (perPixel && cr > cl && cb > ct) {
        // Premultiplied over, with the constant as a solid mask.
        pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, sampled.Bits.data(), w * 4);
        // The image wraps want's own memory, so the composite writes the expected pixels in place.
        pixman_image_t* d =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, want.W, want.H, want.Bits.data(), want.W * 4);
        // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535. Only the alpha of
        // this colour matters as a mask.
        pixman_color_t c{0, 0, 0, std::uint16_t(sca * 257)};
        pixman_image_t* m = pixman_image_create_solid_fill(&c);
        // The source offset (cl - x, ct - y) makes up for the part cut off at the left and top, so
        // that pixels stay aligned with the unclipped rectangle.
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, cl - x, ct - y, 0, 0, cl, ct, cr - cl, cb - ct);
        for (auto* image : {s, d, m}) pixman_image_unref(image);
      } else {
        // Every byte, alpha included, moves toward the source by the constant.
        for (int py = ct; py < cb; ++py)
          for (int px = cl; px < cr; ++px) {
            // The two products are rounded separately. Their weights add up to 255, so the sum
            // stays within a byte and cannot carry into the next channel.
            std::uint32_t s = sampled.At(px - x, py - y), d = before.At(px, py), out = 0;
            for (int c = 0; c < 32; c += 8)
              out |= (mul_div255((s >> c) & 0xFF, sca) + mul_div255((d >> c) & 0xFF, 255 - sca)) << c;
            want.At(px, py) = out;
          }
      }
    }
    BOOL done = AlphaBlend(dst.DC(), x, y, w, h, src.DC(), sx, sy, sw, sh,
                           BLENDFUNCTION{AC_SRC_OVER, 0, BYTE(sca), BYTE(perPixel ? AC_SRC_ALPHA : 0)});
    // Success is expected for empty rectangles even if the source position is outside; only a
    // non-empty overrun fails.
    EXPECT_EQ(done, inside || empty ? TRUE : FALSE) << what.str();
    checker.Check(dst, want, what.str());
  }
}

// --- FillRect and regions -----------------------------------------------------------------------

TEST(DrawingDifferential, FillRectAndRegionFills) {
  Random random(0xF111);
  Checker checker;
  const int combines[] = {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY};
  for (int round = 0; round < 800 && !checker.Stop(); ++round) {
    Canvas dst(40, 30);
    random.Fill(dst);
    Brush brush = select_random_brush(random, dst.DC());
    Clip clip = random_clip(random, dst.DC(), dst);
    Image before = snapshot(dst), want = before;
    auto random_rect = [&] {
      int l = random.Between(-6, 44), t = random.Between(-6, 34);
      // Sizes can be zero or negative. FillRect then paints nothing, whereas a region orders the
      // corners first, which the model has to follow.
      return RECT{l, t, l + random.Between(-4, 30), t + random.Between(-4, 24)};
    };
    auto inside = [](const RECT& r, int x, int y) {
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    std::ostringstream what;
    what << "round " << round << ": ";
    // The four kinds take turns: 0 is FillRect, 1 FillRgn, 2 InvertRgn and 3 PaintRgn.
    int kind = round % 4;
    if (kind == 0) {
      RECT r = random_rect();
      what << "FillRect " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << ", "
           << brush.Describe() << ", " << clip.Describe();
      if (brush.Solid) {
        // pixman's solid fill of the clipped rectangle.
        int l = std::max({int(r.left), 0, clip.Set ? int(clip.Rect.left) : 0});
        int t = std::max({int(r.top), 0, clip.Set ? int(clip.Rect.top) : 0});
        int rr = std::min({int(r.right), want.W, clip.Set ? int(clip.Rect.right) : want.W});
        int b = std::min({int(r.bottom), want.H, clip.Set ? int(clip.Rect.bottom) : want.H});
        // The stride is counted in 32-bit units here, not in bytes. The check before it keeps
        // inverted or fully clipped rectangles from passing a negative size.
        if (rr > l && b > t) pixman_fill(want.Bits.data(), want.W, 32, l, t, rr - l, b - t, brush.Color);
      } else {
        for (int y = 0; y < want.H; ++y)
          for (int x = 0; x < want.W; ++x)
            if (inside(r, x, y) && clip.Contains(x, y)) want.At(x, y) = brush.At(x, y);
      }
      EXPECT_TRUE(FillRect(dst.DC(), &r, brush.Handle)) << what.str();
    } else {
      // A region of a few rectangles combined in turn; membership follows the same combinations.
      // Region rectangles are ordered: corners given the wrong way round still make one.
      auto ordered = [](RECT r) {
        return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
      };
      RECT first = random_rect();
      HRGN rgn = CreateRectRgnIndirect(&first);
      std::vector<std::pair<int, RECT>> steps;
      what << "region " << first.left << "," << first.top << "-" << first.right << "," << first.bottom;
      for (int i = random.Between(1, 4); i > 0; --i) {
        int mode = combines[random.Between(0, int(std::size(combines)) - 1)];
        RECT r = random_rect();
        HRGN part = CreateRectRgnIndirect(&r);
        // The result goes back into rgn, which is also the first operand, so the order of the
        // steps matters. RGN_COPY takes that first operand and so changes nothing, as in the
        // model's last branch.
        CombineRgn(rgn, rgn, part, mode);
        DeleteObject(part);
        // The rectangle is recorded as drawn, with its corners unordered; member orders it when
        // replaying the steps.
        steps.push_back({mode, r});
        what << " mode " << mode << " " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
      }
      // Decides one pixel by replaying the combinations in their original order, without looking
      // at the region itself.
      auto member = [&](int x, int y) {
        bool in = inside(ordered(first), x, y);
        for (const auto& [mode, r] : steps) {
          bool other = inside(ordered(r), x, y);
          in = mode == RGN_AND    ? in && other
               : mode == RGN_OR   ? in || other
               : mode == RGN_XOR  ? in != other
               : mode == RGN_DIFF ? in && !other
                                  : in;
        }
        return in;
      };
      // Drawn for each kind of region call, although only PaintRgn is modelled with it.
      int rop2 = random.Between(R2_BLACK, R2_WHITE);
      what << (kind == 1 ? ", FillRgn" : kind == 2 ? ", InvertRgn" : ", PaintRgn rop2 ");
      if (kind == 3) what << rop2;
      what << ", " << brush.Describe() << ", " << clip.Describe();
      for (int y = 0; y < want.H; ++y)
        for (int x = 0; x < want.W; ++x) {
          if (!member(x, y) || !clip.Contains(x, y)) continue;
          std::uint32_t d = before.At(x, y), p = brush.At(x, y);
          if (kind == 1) want.At(x, y) = p;
          // Inversion covers all four bytes, alpha included, and ignores the brush.
          if (kind == 2) want.At(x, y) = ~d;
          if (kind == 3) {
            // A binary raster operation: code n is the truth table n - 1 over (brush, destination).
            std::uint32_t r = 0;
            // R2_COPYPEN is 13, so the table is 12, binary 1100: entries 2 and 3 are set, the ones
            // where the brush bit is 1, and the result is the brush.
            for (int b = 0; b < 32; ++b)
              r |= std::uint32_t(((rop2 - 1) >> (((p >> b) & 1) * 2 + ((d >> b) & 1))) & 1) << b;
            want.At(x, y) = r;
          }
        }
      // Set for all three calls on purpose of the model: FillRgn and InvertRgn are expected to
      // give the same result whatever the binary operation is.
      SetROP2(dst.DC(), rop2);
      BOOL done = kind == 1   ? FillRgn(dst.DC(), rgn, brush.Handle)
                  : kind == 2 ? InvertRgn(dst.DC(), rgn)
                              : PaintRgn(dst.DC(), rgn);
      EXPECT_TRUE(done) << what.str();
      DeleteObject(rgn);
    }
    // The brush is still needed by the drawing calls above, so it is released only after the last
    // of them.
    release_brush(dst.DC(), brush);
    checker.Check(dst, want, what.str());
  }
}

} // namespace
