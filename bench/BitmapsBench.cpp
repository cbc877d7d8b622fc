// What the library's resampling and alpha blending cost beside pixman doing the same directly: a
// 1000 x 700 bitmap resampled to half and double size with kxResampleBitmap (two-pass Lanczos-3)
// and with pixman's separable-convolution filter (Lanczos-3 in both directions), and alpha-blended
// through kxAlphaBlendDC and with pixman's OVER on raw pixels.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/kxGraphicsBitmaps.h"
#include "foundation/qxCoreRoutines.h"

namespace {

constexpr int kWidth = 1000, kHeight = 700;

// A picture with edges and gradients in every channel, alpha included.
std::vector<std::uint32_t> test_pixels(bool APremultiplied) {
  // Filled row by row with no padding, so a row takes kWidth * 4 bytes, the stride handed to
  // pixman below.
  std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Premultiplied alpha climbs along the diagonals and wraps at 256: x = 200, y = 100 gives
      // 300 % 256 = 44. Otherwise every pixel is opaque.
      std::uint32_t a = APremultiplied ? std::uint32_t((x + y) % 256) : 255;
      // Scaling by a / 255 keeps each colour channel no larger than alpha, as OVER expects of
      // premultiplied pixels. At x = 500 with a = 44, red is 127 * 44 / 255 = 21.
      std::uint32_t r = (x * 255 / kWidth) * a / 255, g = (y * 255 / kHeight) * a / 255;
      // Blue alternates between 200 and 40 in 16-pixel squares, which gives the resampling filters
      // hard edges to work on.
      std::uint32_t b = ((x / 16 + y / 16) & 1 ? 200 : 40) * a / 255;
      pixels[std::size_t(y) * kWidth + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return pixels;
}

struct GraphicsUnit {
  TqxUnitsScope Scope{{&kxGraphicsUnit}};
};

// The static local brings the unit up on the first call and keeps it until the program exits, so
// repeated benchmark runs share one instance.
void start_graphics() { static GraphicsUnit unit; }

void BM_Resample_kxResampleBitmap(benchmark::State& AState) {
  start_graphics();
  // The argument is a percentage: 50 gives 500 x 350 and 200 gives 2000 x 1400.
  const int dw = int(kWidth * AState.range(0) / 100), dh = int(kHeight * AState.range(0) / 100);
  TkxBitmap32 source(kWidth, kHeight), dest(dw, dh);
  std::vector<std::uint32_t> pixels = test_pixels(false);
  qxWriteBitmapPixels(&source, std::vector<DWORD>(pixels.begin(), pixels.end()), true);
  for (auto _ : AState) kxResampleBitmap(&source, &dest, true);
  // Destination pixels are counted, so the rates of both resamplers compare directly at each size.
  AState.SetItemsProcessed(AState.iterations() * std::int64_t(dw) * dh);
}
BENCHMARK(BM_Resample_kxResampleBitmap)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_Resample_PixmanSeparableConvolution(benchmark::State& AState) {
  const int dw = int(kWidth * AState.range(0) / 100), dh = int(kHeight * AState.range(0) / 100);
  std::vector<std::uint32_t> pixels = test_pixels(false), out(std::size_t(dw) * dh);
  // Pixman works in the caller's memory without copying it, so both vectors must outlive their
  // images.
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, dw, dh, out.data(), dw * 4);
  // The transform maps destination to source, so the factors are the inverse of the resize: half
  // size gives 2, double size 0.5.
  const double sx = double(kWidth) / dw, sy = double(kHeight) / dh;
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(source, &transform);
  int count = 0;
  // When shrinking, the kernel is widened by the scale so that it covers all contributing source
  // pixels; when enlarging, it stays at scale 1. The last two arguments are subsample bits: 4
  // gives 16 kernel phases per axis.
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(sx > 1 ? sx : 1), pixman_double_to_fixed(sy > 1 ? sy : 1),
      PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_LANCZOS3, 4, 4);
  pixman_image_set_filter(source, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
  // Near the borders the kernel reaches outside the source. Without a repeat mode those samples
  // would be transparent and fade the edges.
  pixman_image_set_repeat(source, PIXMAN_REPEAT_REFLECT);
  for (auto _ : AState)
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, dest, 0, 0, 0, 0, 0, 0, dw, dh);
  // The filter array was allocated for the caller, and the image holds its own copy.
  free(params);
  pixman_image_unref(source);
  pixman_image_unref(dest);
  AState.SetItemsProcessed(AState.iterations() * std::int64_t(dw) * dh);
}
BENCHMARK(BM_Resample_PixmanSeparableConvolution)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_AlphaBlend_kxAlphaBlendDC(benchmark::State& AState) {
  start_graphics();
  TkxBitmap32 source(kWidth, kHeight), dest(kWidth, kHeight);
  std::vector<std::uint32_t> pixels = test_pixels(true), under = test_pixels(false);
  qxWriteBitmapPixels(&source, std::vector<DWORD>(pixels.begin(), pixels.end()), true);
  qxWriteBitmapPixels(&dest, std::vector<DWORD>(under.begin(), under.end()), true);
  // Both handles are fetched before the loop, so that only the blend is timed.
  HDC destDC = dest.GetCanvas()->GetHandle(), sourceDC = source.GetCanvas()->GetHandle();
  const TRect all{0, 0, kWidth, kHeight};
  // Equal rectangles mean no stretching. The destination is not restored between iterations, so
  // each blend lands on the previous result.
  for (auto _ : AState) kxAlphaBlendDC(destDC, sourceDC, all, all, false, 255);
  AState.SetItemsProcessed(AState.iterations() * std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_AlphaBlend_kxAlphaBlendDC)->Unit(benchmark::kMillisecond);

void BM_AlphaBlend_PixmanOver(benchmark::State& AState) {
  std::vector<std::uint32_t> pixels = test_pixels(true), under = test_pixels(false);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4);
  // The opaque pixels double as the destination buffer, so OVER writes its results into under
  // itself.
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, under.data(), kWidth * 4);
  for (auto _ : AState)
    pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  pixman_image_unref(source);
  pixman_image_unref(dest);
  AState.SetItemsProcessed(AState.iterations() * std::int64_t(kWidth) * kHeight);
}
BENCHMARK(BM_AlphaBlend_PixmanOver)->Unit(benchmark::kMillisecond);

} // namespace
