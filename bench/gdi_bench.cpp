// FillRect, BitBlt SRCCOPY and per-pixel AlphaBlend on a 1000 x 700 surface, each beside the same
// operation done directly with pixman on the same pixels.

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
  Surface32(std::uint32_t AFill) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = kWidth;
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    Bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    DC = CreateCompatibleDC(nullptr);
    Old = SelectObject(DC, Bitmap);
    Image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, Bits, kWidth * 4);
    for (int i = 0; i < kWidth * kHeight; ++i) Bits[i] = AFill ^ std::uint32_t(i & 0xFF);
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
  for (int i = 0; i < kWidth * kHeight; ++i) {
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
    pixman_image_composite32(PIXMAN_OP_OVER, src.Image, nullptr, dst.Image, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(dst.Bits[0]);
  }
  Pixels(state);
}

} // namespace

BENCHMARK(BM_FillRect_Gdi);
BENCHMARK(BM_FillRect_Pixman);
BENCHMARK(BM_BitBltSrcCopy_Gdi);
BENCHMARK(BM_BitBltSrcCopy_Pixman);
BENCHMARK(BM_AlphaBlendPerPixel_Gdi);
BENCHMARK(BM_AlphaBlendPerPixel_Pixman);
