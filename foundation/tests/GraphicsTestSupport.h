#pragma once
// A 32-bit bitmap drawn on through a TkxCanvas, read back as colours, as rows of characters or as
// a picture; the graphics unit started for the test's lifetime; the fixed test font.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/kxGraphicsCanvas.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/gdi/Surface.h"

namespace kx::graphics_test {

// The face the test setup maps to an installed font with fixed metrics.
inline void UseTestFont(TFont* AFont, int AHeight = -13) {
  AFont->SetName(u"Tahoma");
  AFont->SetHeight(AHeight);
  AFont->SetColor(clBlack);
}

// A 32-bit bitmap of one colour.
inline std::unique_ptr<TBitmap> SolidBitmap(int AWidth, int AHeight, TColor AColor) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(AColor);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

// The picture AScale times as large, so the look of each pixel can be seen.
inline std::unique_ptr<gdi::Surface> Enlarged(const gdi::Surface& APicture, int AScale) {
  auto out = std::make_unique<gdi::Surface>(APicture.Width() * AScale, APicture.Height() * AScale);
  for (int y = 0; y < out->Height(); ++y)
    for (int x = 0; x < out->Width(); ++x) out->Row(y)[x] = APicture.Pixel(x / AScale, y / AScale);
  return out;
}

class CanvasBitmap {
public:
  CanvasBitmap(int AWidth, int AHeight, TColor AFill = clWhite) {
    Bitmap.SetPixelFormat(pf32bit);
    Bitmap.SetSize(AWidth, AHeight);
    Canvas = NewObject<TkxCanvas>(Bitmap.GetCanvas());
    Canvas->FillRect({0, 0, AWidth, AHeight}, AFill);
    UseTestFont(Canvas->GetFont());
  }
  ~CanvasBitmap() { Canvas->Free(); }
  CanvasBitmap(const CanvasBitmap&) = delete;
  CanvasBitmap& operator=(const CanvasBitmap&) = delete;

  int Width() { return Bitmap.GetWidth(); }
  int Height() { return Bitmap.GetHeight(); }
  // RGB, whatever the canvas's origin.
  COLORREF At(int X, int Y) {
    std::vector<DWORD> pixels;
    Pixels(pixels);
    return qxSwapRedBlue(pixels[std::size_t(Y) * Width() + X]) & 0xFFFFFF;
  }
  void Pixels(std::vector<DWORD>& APixels) { qxReadBitmapPixels(&Bitmap, APixels, true); }
  // One character per pixel from the legend; '?' for colours it does not name.
  std::string Art(const std::map<COLORREF, char>& ALegend) {
    std::vector<DWORD> pixels;
    Pixels(pixels);
    std::string art;
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        auto found = ALegend.find(qxSwapRedBlue(pixels[std::size_t(y) * Width() + x]) & 0xFFFFFF);
        art += found == ALegend.end() ? '?' : found->second;
      }
      art += '\n';
    }
    return art;
  }
  // The bounds (and count) of the pixels whose colour satisfies APredicate.
  template <typename P> TRect InkWhere(P APredicate, int* ACount = nullptr) {
    std::vector<DWORD> pixels;
    Pixels(pixels);
    TRect bounds{1 << 20, 1 << 20, -1, -1};
    int count = 0;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (APredicate(qxSwapRedBlue(pixels[std::size_t(y) * Width() + x]) & 0xFFFFFF)) {
          ++count;
          bounds = {std::min<LONG>(bounds.Left, x), std::min<LONG>(bounds.Top, y),
                    std::max<LONG>(bounds.Right, x + 1), std::max<LONG>(bounds.Bottom, y + 1)};
        }
    if (ACount) *ACount = count;
    return count ? bounds : TRect{};
  }
  TRect InkOf(COLORREF AColor, int* ACount = nullptr) {
    return InkWhere([AColor](COLORREF APixel) { return APixel == AColor; }, ACount);
  }
  TRect InkBesides(COLORREF APaper, int* ACount = nullptr) {
    return InkWhere([APaper](COLORREF APixel) { return APixel != APaper; }, ACount);
  }
  std::unique_ptr<gdi::Surface> Picture() {
    std::vector<DWORD> pixels;
    Pixels(pixels);
    auto picture = std::make_unique<gdi::Surface>(Width(), Height());
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        picture->Row(y)[x] = pixels[std::size_t(y) * Width() + x] | 0xFF000000;
    return picture;
  }

  TBitmap Bitmap;
  TkxCanvas* Canvas;
};

// The unit's start-up for the test's lifetime.
class GraphicsTest : public ::testing::Test {
protected:
  void RestartUnits() {
    Units.reset();
    Units.emplace(kUnits);
  }
  static inline const TqxUnitTable kUnits = {&kxGraphicsUnit};
  std::optional<TqxUnitsScope> Units{std::in_place, kUnits};
};

} // namespace kx::graphics_test
