#pragma once
// Shared by the skin drawing and element cache tests: a skin with one element, textures painted
// pixel by pixel, and a 32-bit bitmap to draw on.

#include <gtest/gtest.h>

#include <optional>

#include "foundation/tests/GraphicsTestSupport.h"
#include "skins/qxSkinsCoreDraw.h"
#include "skins/tests/SkinsTestSupport.h"

namespace skins_draw_test {

using kx::graphics_test::CanvasBitmap;

// The texture pixel of an opaque colour.
inline DWORD opaque(TColor AColor) { return 0xFF000000 | qxSwapRedBlue(DWORD(AColor) & 0xFFFFFF); }

// An AWidth x AHeight texture whose pixel (x, y) is AColorAt(x, y), premultiplied.
template <class F> void paint_texture(TqxSkinImage* AImage, int AWidth, int AHeight, F AColorAt) {
  TRGBColors bits(std::size_t(AWidth) * AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) bits[std::size_t(y) * AWidth + x] = AColorAt(x, y);
  AImage->GetTexture()->LoadFromBits(AWidth, AHeight, bits, true);
}

// A texture of cells of one colour each, side by side along the layout's axis.
inline void paint_cells(TqxSkinImage* AImage, int ACellWidth, int ACellHeight,
                        const std::vector<TColor>& AColors) {
  const bool horizontal = AImage->GetImageLayout() == ilHorizontal;
  const int n = int(AColors.size());
  paint_texture(AImage, horizontal ? ACellWidth * n : ACellWidth, horizontal ? ACellHeight : ACellHeight * n,
                [&](int x, int y) {
                  return opaque(AColors[std::size_t(horizontal ? x / ACellWidth : y / ACellHeight)]);
                });
}

inline HDC dc_of(CanvasBitmap& ABitmap) { return ABitmap.Bitmap.GetCanvas()->GetHandle(); }

class SkinDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    Units.emplace(skins_test::units());
    Skin = NewObject<TqxSkin>(String(u"S"), HMODULE(nullptr), false);
    Element = Skin->AddGroup(u"Common")->AddElement(u"Button");
  }
  void TearDown() override {
    qxSkinImageSet = imsDefault;
    TObject::Free(Skin);
    Units.reset();
  }

  std::optional<TqxUnitsScope> Units;
  TqxSkin* Skin = nullptr;
  TqxSkinElement* Element = nullptr;
};

} // namespace skins_draw_test
