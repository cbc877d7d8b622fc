#pragma once
// The blit engine: a source image composed onto a target with a ternary raster operation,
// converting between monochrome and colour the way the platform does.

#include <cstdint>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/resample.h"

namespace kx::gdi::detail {

// Source pixels placed on the target: source pixel (0, 0) lies at target surface (X, Y).
struct SourceView {
  const std::uint32_t* Base = nullptr;
  std::ptrdiff_t Stride = 0; // in pixels
  int Width = 0, Height = 0;
  int X = 0, Y = 0;
  const std::uint8_t* Valid = nullptr; // per pixel, 0 = nothing to draw there
  // Instead of Base: rows made by a resampler as they are drawn; view pixel (0, 0) is its
  // destination pixel (SampleX, SampleY).
  Resampler* Sampler = nullptr;
  int SampleX = 0, SampleY = 0;
  enum class Convert { None, MonoToColor, ColorToMono } Conversion = Convert::None;
  std::uint32_t Fore = 0, Back = 0x00FFFFFF; // monochrome 0 and 1 bits on colour targets
  std::uint32_t SourceBk = 0;                // the colour that becomes white on monochrome targets
  std::vector<std::uint32_t> Owned;          // copies and resampled images
  std::vector<std::uint8_t> OwnedValid;
};

// The conversion a blit from ASource's pixels onto ATarget needs.
void set_conversion(SourceView& AView, bool ASourceMono, COLORREF ASourceBk, const DCObject& ADest,
                    const Target& ATarget);
// Composes the view onto the target inside AArea (surface coordinates) with the rop and pattern.
void compose(Target& ATarget, const Region& AArea, const SourceView& AView, const Pattern& APattern,
             std::uint8_t ARop);
// The whole blit: device rectangles on both DCs (sizes may differ and be negative to mirror).
bool stretch_blit(DCObject& ADest, int dx, int dy, int dw, int dh, DCObject* ASource, int sx, int sy, int sw,
                  int sh, std::uint8_t ARop, int AMode, const Surface* AImage = nullptr,
                  bool AImageMono = false);

} // namespace kx::gdi::detail
