// Drawing device-independent bits straight onto a DC: StretchDIBits and SetDIBitsToDevice.

#include <algorithm>

#include "platform/gdi/blit.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/wingdi.h"

using namespace kx::gdi::detail;
using kx::gdi::Surface;

namespace {

// The DIB as 32-bit pixels, rows top-down; lines outside [AFirst, AFirst + ACount) stay empty.
bool decode_dib(const BITMAPINFO* AInfo, UINT AUsage, const void* ABits, int AFirst, int ACount,
                std::shared_ptr<Surface>& AOut, DibFormat& AFormat) {
  // Nothing is allocated when the bits are missing or the header is refused; both callers then
  // return 0.
  if (!ABits || !AFormat.FromInfo(AInfo, AUsage)) return false;
  AOut = std::make_shared<Surface>(AFormat.Width, AFormat.Height);
  for (int i = 0; i < ACount; ++i) {
    // ABits holds only the band that starts at AFirst, so the source address counts with i, while
    // the target row counts with the DIB's own line number. A skipped line still takes up its
    // stride.
    int line = AFirst + i;
    if (line < 0 || line >= AFormat.Height) continue;
    int ty = AFormat.TopDown ? line : AFormat.Height - 1 - line;
    const auto* src = static_cast<const std::uint8_t*>(ABits) + std::size_t(i) * AFormat.Stride;
    AFormat.Decode(src, AOut->Row(ty), AFormat.Width, AFormat.Bits == 1 && AFormat.Colors.size() == 2 &&
                                                          AFormat.Colors[0].rgbRed == 0 &&
                                                          AFormat.Colors[1].rgbRed == 255);
  }
  return true;
}

} // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  std::shared_ptr<Surface> image;
  DibFormat f;
  // The header's full height, sign removed, is the row count, so every row is decoded whichever
  // part gets drawn.
  if (!decode_dib(lpbmi, iUsage, lpBits, 0, lpbmi ? std::abs(lpbmi->bmiHeader.biHeight) : 0, image, f)) return 0;
  // A bottom-up DIB counts its source rows from the bottom.
  int sy = f.TopDown ? ySrc : f.Height - ySrc - SrcHeight;
  bool mono = f.Bits == 1 && f.Colors.size() == 2 && f.Colors[0].rgbRed == 0 && f.Colors[1].rgbRed == 255;
  POINT a = lp_to_dp(dc->State, {xDest, yDest});
  // Both corners are mapped and then subtracted, so the size follows the DC's scaling. The sum is
  // made in long long because position plus size can exceed an int before the clamp.
  POINT b = lp_to_dp(dc->State, {clamp_coord((long long)xDest + DestWidth), clamp_coord((long long)yDest + DestHeight)});
  // Bits 16 to 23 of rop select the raster operation: SRCCOPY, 0x00CC0020, gives 0xCC.
  stretch_blit(*dc, a.x, a.y, b.x - a.x, b.y - a.y, nullptr, xSrc, sy, SrcWidth, SrcHeight,
               std::uint8_t((rop >> 16) & 0xFF), dc->State.StretchMode, image.get(), mono);
  return f.Height;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT StartScan,
                      UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  std::shared_ptr<Surface> image;
  DibFormat f;
  if (!decode_dib(lpbmi, ColorUse, lpvBits, int(StartScan), int(cLines), image, f)) return 0;
  // Height 10, ySrc 2 and h 3 bottom-up give 5: rows 5 to 7 of the top-down image.
  int sy = f.TopDown ? ySrc : f.Height - ySrc - int(h);
  // Only the origin is mapped; w and h go on as device pixels, the same for source and
  // destination, so nothing is scaled.
  POINT a = lp_to_dp(dc->State, {xDest, yDest});
  // Colour tables of one-bit DIBs give their colours here; no text/background conversion.
  stretch_blit(*dc, a.x, a.y, int(w), int(h), nullptr, xSrc, sy, int(w), int(h), 0xCC, COLORONCOLOR, image.get(),
               false);
  // Scan lines beyond the DIB don't count: 50 given for a height of 20 answers 20.
  return int(std::min<UINT>(cLines, UINT(f.Height)));
}
