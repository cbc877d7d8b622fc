// FillRect, BitBlt SRCCOPY, per-pixel AlphaBlend, StretchBlt and stretched AlphaBlend on a
// 1000 x 700 surface, each beside the same operation done directly with pixman on the same pixels
// (stretching: the same scaling with pixman's nearest or bilinear filter).

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/gdi/winuser_draw.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A memory DC over a top-down 32-bit DIB section, and a pixman image over the same pixels.
struct Surface32 {
  explicit Surface32(std::uint32_t AFill, int AWidth = kWidth, int AHeight = kHeight) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = AWidth;
    bi.bmiHeader.biHeight = -AHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bitmap);
    Image = pixman_image_create_bits(PIXMAN_a8r8g8b8, AWidth, AHeight, Bits, AWidth * 4);
    Count = AWidth * AHeight;
    for (int i = 0; i < Count; ++i) Bits[i] = AFill ^ std::uint32_t(i & 0xFF);
  }
  ~Surface32() {
    pixman_image_unref(Image);
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Bitmap);
  }
  HBITMAP Bitmap;
  std::uint32_t* Bits = nullptr;
  HDC DC;
  HGDIOBJ Old;
  pixman_image_t* Image;
  int Count = 0;
};

void Pixels(benchmark::State& AState) { AState.SetItemsProcessed(AState.iterations() * kWidth * kHeight); }

void BM_FillRect_Gdi(benchmark::State& state) {
  Surface32 dst(0);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    FillRect(dst.DC, &r, brush);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  DeleteObject(brush);
  Pixels(state);
}

void BM_FillRect_Pixman(benchmark::State& state) {
  Surface32 dst(0);
  for (auto _ : state) {
    pixman_fill(dst.Bits, kWidth, 32, 0, 0, kWidth, kHeight, 0x000A141E);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

void BM_BitBltSrcCopy_Gdi(benchmark::State& state) {
  Surface32 src(0x11223344), dst(0);
  for (auto _ : state) {
    BitBlt(dst.DC, 0, 0, kWidth, kHeight, src.DC, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

void BM_BitBltSrcCopy_Pixman(benchmark::State& state) {
  Surface32 src(0x11223344), dst(0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

// Premultiplied source with varied alpha, blended over an opaque destination each round.
void fill_premultiplied(Surface32& s) {
  for (int i = 0; i < s.Count; ++i) {
    std::uint32_t a = std::uint32_t(i * 7) & 0xFF;
    s.Bits[i] = (a << 24) | ((a / 2) << 16) | ((a / 3) << 8) | (a / 4);
  }
}

void BM_AlphaBlendPerPixel_Gdi(benchmark::State& state) {
  Surface32 src(0), dst(0xFF336699);
  fill_premultiplied(src);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (auto _ : state) {
    AlphaBlend(dst.DC, 0, 0, kWidth, kHeight, src.DC, 0, 0, kWidth, kHeight, bf);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

void BM_AlphaBlendPerPixel_Pixman(benchmark::State& state) {
  Surface32 src(0), dst(0xFF336699);
  fill_premultiplied(src);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, kWidth,
                             kHeight);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

// A source of AW x AH stretched onto the whole 1000 x 700 destination with StretchBlt, or with
// AlphaBlend's per-pixel alpha.
void stretched_gdi(benchmark::State& AState, int AW, int AH, int AMode, bool AAlpha) {
  Surface32 src(0x11223344, AW, AH), dst(0xFF336699);
  if (AAlpha) fill_premultiplied(src);
  SetStretchBltMode(dst.DC, AMode);
  for (auto _ : AState) {
    if (AAlpha)
      AlphaBlend(dst.DC, 0, 0, kWidth, kHeight, src.DC, 0, 0, AW, AH,
                 BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    else
      StretchBlt(dst.DC, 0, 0, kWidth, kHeight, src.DC, 0, 0, AW, AH, SRCCOPY);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(AState);
}

// The same with pixman: the source sampled at the destination pixel centres mapped back by the
// size ratio, copied (SRC) or blended (OVER).
void stretched_pixman(benchmark::State& AState, int AW, int AH, pixman_filter_t AFilter, bool AAlpha) {
  Surface32 src(0x11223344, AW, AH), dst(0xFF336699);
  if (AAlpha) fill_premultiplied(src);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(AW) / kWidth),
                              pixman_double_to_fixed(double(AH) / kHeight));
  pixman_image_set_transform(src.Image, &t);
  pixman_image_set_filter(src.Image, AFilter, nullptr, 0);
  for (auto _ : AState) {
    pixman_image_composite32(AAlpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src.Image, nullptr, dst.Image, 0, 0, 0,
                             0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(AState);
}

// Enlarging 500 x 350, the pixel under each centre.
void BM_StretchBltNearest_Gdi(benchmark::State& state) {
  stretched_gdi(state, 500, 350, COLORONCOLOR, false);
}
void BM_StretchBltNearest_Pixman(benchmark::State& state) {
  stretched_pixman(state, 500, 350, PIXMAN_FILTER_NEAREST, false);
}

// Shrinking by averaging, against pixman's bilinear filter: at half size (2000 x 1400) both average
// each 2 x 2 block; at 1563 x 1094 HALFTONE averages one to four pixels, bilinear always four.
void BM_StretchBltHalftone_Gdi(benchmark::State& state) { stretched_gdi(state, 2000, 1400, HALFTONE, false); }
void BM_StretchBltHalftone_Pixman(benchmark::State& state) {
  stretched_pixman(state, 2000, 1400, PIXMAN_FILTER_BILINEAR, false);
}
void BM_StretchBltHalftoneUneven_Gdi(benchmark::State& state) {
  stretched_gdi(state, 1563, 1094, HALFTONE, false);
}
void BM_StretchBltHalftoneUneven_Pixman(benchmark::State& state) {
  stretched_pixman(state, 1563, 1094, PIXMAN_FILTER_BILINEAR, false);
}

// Per-pixel alpha of a 500 x 350 source enlarged.
void BM_AlphaBlendStretched_Gdi(benchmark::State& state) {
  stretched_gdi(state, 500, 350, COLORONCOLOR, true);
}
void BM_AlphaBlendStretched_Pixman(benchmark::State& state) {
  stretched_pixman(state, 500, 350, PIXMAN_FILTER_NEAREST, true);
}

} // namespace

BENCHMARK(BM_FillRect_Gdi);
BENCHMARK(BM_FillRect_Pixman);
BENCHMARK(BM_BitBltSrcCopy_Gdi);
BENCHMARK(BM_BitBltSrcCopy_Pixman);
BENCHMARK(BM_AlphaBlendPerPixel_Gdi);
BENCHMARK(BM_AlphaBlendPerPixel_Pixman);
BENCHMARK(BM_StretchBltNearest_Gdi);
BENCHMARK(BM_StretchBltNearest_Pixman);
BENCHMARK(BM_StretchBltHalftone_Gdi);
BENCHMARK(BM_StretchBltHalftone_Pixman);
BENCHMARK(BM_StretchBltHalftoneUneven_Gdi);
BENCHMARK(BM_StretchBltHalftoneUneven_Pixman);
BENCHMARK(BM_AlphaBlendStretched_Gdi);
BENCHMARK(BM_AlphaBlendStretched_Pixman);
