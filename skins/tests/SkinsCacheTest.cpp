#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "skins/qxSkinsCoreCache.h"
#include "skins/tests/SkinsDrawTestSupport.h"

namespace skins_draw_test {
namespace {

constexpr TColor kCachePaper = 0xE0E0E0;

class SkinCacheTest : public SkinDrawTest {
protected:
  void SetUp() override {
    SkinDrawTest::SetUp();
    Element->SetColor(clRed);
    Element->SetUseCache(true);
  }
  // Draws the element through its cache at R of a new picture and answers the picture's ink.
  TRect InkAfterDraw(TColor AColor, const TRect& R, int AImageIndex = 0,
                     TqxSkinElementState AState = esNormal) {
    CanvasBitmap b(40, 40, kCachePaper);
    Element->Draw(dc_of(b), R, AImageIndex, AState);
    return b.InkOf(AColor);
  }
};

TEST_F(SkinCacheTest, OneRenderingPaintsAtEveryPositionUntilFlushed) {
  CanvasBitmap b(60, 20, kCachePaper);
  Element->Draw(dc_of(b), Bounds(0, 0, 10, 10), 0, esNormal);
  // The cache does not watch its element: the rendering of the first call paints the second.
  Element->SetColor(clBlue);
  Element->Draw(dc_of(b), Bounds(20, 5, 10, 10), 0, esNormal);
  int count = 0;
  EXPECT_EQ(b.InkOf(clRed, &count), TRect(0, 0, 30, 15));
  EXPECT_EQ(count, 200);
  EXPECT_EQ(b.InkOf(clBlue), TRect());

  Element->GetCache()->Flush();
  EXPECT_EQ(InkAfterDraw(clBlue, Bounds(0, 0, 10, 10)), Bounds(0, 0, 10, 10));
  // Switching the cache off and on again starts from an empty one.
  Element->SetColor(clLime);
  Element->SetUseCache(false);
  Element->SetUseCache(true);
  EXPECT_EQ(InkAfterDraw(clLime, Bounds(0, 0, 10, 10)), Bounds(0, 0, 10, 10));
  // A copy of the element draws through a cache of its own.
  TqxSkinElement* copy = Skin->GetGroupByName(u"Common")->AddElement(u"Copy");
  copy->Assign(Element);
  EXPECT_TRUE(copy->GetUseCache());
  EXPECT_NE(copy->GetCache(), Element->GetCache());
}

TEST_F(SkinCacheTest, EachPartOfTheKeyRendersAgain) {
  Element->GetImage()->SetStates({esNormal, esHot});
  Element->GetImage()->SetImageCount(2);
  struct Case {
    const char* Change;
    TRect R;
    int Index;
    TqxSkinElementState State;
    TqxSkinImageSet ImageSet;
  };
  // Each row changes one part of the key of the row before it.
  const Case cases[] = {
      {"first", Bounds(0, 0, 10, 10), 0, esNormal, imsDefault},
      {"width", Bounds(0, 0, 11, 10), 0, esNormal, imsDefault},
      {"height", Bounds(0, 0, 11, 12), 0, esNormal, imsDefault},
      {"index", Bounds(0, 0, 11, 12), 1, esNormal, imsDefault},
      // An index past the last image draws as the last one, yet is a key of its own.
      {"index as asked", Bounds(0, 0, 11, 12), 5, esNormal, imsDefault},
      {"state", Bounds(0, 0, 11, 12), 5, esHot, imsDefault},
      {"state as asked", Bounds(0, 0, 11, 12), 5, esPressed, imsDefault},
      {"image set", Bounds(0, 0, 11, 12), 5, esPressed, imsAlternate},
  };
  const TColor colors[] = {clRed, clBlue};
  int turn = 0;
  for (const Case& c : cases) {
    const TColor color = colors[turn++ % 2];
    Element->SetColor(color);
    qxSkinImageSet = c.ImageSet;
    EXPECT_EQ(InkAfterDraw(color, c.R, c.Index, c.State), c.R) << c.Change;
    // The same key again, at another place, paints what was rendered.
    Element->SetColor(colors[turn % 2]);
    TRect moved = c.R;
    moved.Offset(3, 4);
    EXPECT_EQ(InkAfterDraw(color, moved, c.Index, c.State), moved) << c.Change;
  }
}

TEST_F(SkinCacheTest, EmptyTargetsKeepTheKeyAndPaintNothing) {
  TqxSkinElementCache cache;
  CanvasBitmap b(20, 20, kCachePaper);
  cache.DrawEx(dc_of(b), Element, Bounds(2, 2, 10, 0), esNormal, 0);
  cache.DrawEx(dc_of(b), Element, Bounds(4, 4, 10, 0), esNormal, 0);
  EXPECT_EQ(b.InkBesides(kCachePaper), TRect());
  cache.DrawEx(dc_of(b), Element, Bounds(2, 2, 10, 10), esNormal, 0);
  EXPECT_EQ(b.InkOf(clRed), Bounds(2, 2, 10, 10));

  // The element leaves empty and wholly clipped targets before its cache.
  Element->Draw(dc_of(b), Bounds(0, 0, 10, 10), 0, esNormal);
  Element->SetColor(clBlue);
  Element->Draw(dc_of(b), Bounds(0, 0, 0, 10), 0, esNormal);
  HDC dc = dc_of(b);
  IntersectClipRect(dc, 15, 15, 20, 20);
  Element->Draw(dc, Bounds(0, 0, 12, 12), 0, esNormal);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(InkAfterDraw(clRed, Bounds(5, 5, 10, 10)), Bounds(5, 5, 10, 10)) << "the key is the one before";
}

TEST_F(SkinCacheTest, OpaqueRenderingsCoverTheTargetAndOthersBlendOverIt) {
  // What the element's rendering leaves at a pixel of a black and of a white target.
  auto over_black_and_white = [&] {
    std::pair<COLORREF, COLORREF> result;
    for (TColor paper : {clBlack, clWhite}) {
      CanvasBitmap b(20, 20, paper);
      Element->Draw(dc_of(b), Bounds(0, 0, 10, 10), 0, esNormal);
      (paper == clBlack ? result.first : result.second) = b.At(5, 5);
      EXPECT_EQ(b.InkBesides(paper), Bounds(0, 0, 10, 10));
    }
    return result;
  };
  // A concrete colour makes the element opaque, whatever its alpha and texture: its rendering is
  // copied over the target, hiding what was there.
  Element->SetAlpha(128);
  paint_texture(Element->GetImage(), 2, 2, [](int, int) { return DWORD(0); });
  ASSERT_FALSE(Element->IsAlphaUsed());
  const auto copied = over_black_and_white();
  EXPECT_EQ(copied.first, copied.second);

  // Without an image, an alpha below 255 blends the rendering over the target, as drawing does.
  paint_texture(Element->GetImage(), 0, 0, [](int, int) { return DWORD(0); });
  ASSERT_TRUE(Element->IsAlphaUsed());
  Element->GetCache()->Flush();
  const auto blended = over_black_and_white();
  EXPECT_NE(blended.first, blended.second);
  Element->SetUseCache(false);
  const auto direct = over_black_and_white();
  for (auto [cached, drawn] :
       {std::pair(blended.first, direct.first), std::pair(blended.second, direct.second)})
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int(cached >> shift & 0xFF), int(drawn >> shift & 0xFF), 1);
}

TEST_F(SkinCacheTest, AFailedRenderingForgetsItsKey) {
  TMemoryStream garbage;
  garbage.WriteBuffer("none", 4);
  garbage.SetPosition(0);
  Element->GetImage()->LoadFromStream(&garbage);
  CanvasBitmap b(20, 20, kCachePaper);
  EXPECT_THROW(Element->Draw(dc_of(b), Bounds(0, 0, 10, 10), 0, esNormal), EqxGdipException);
  EXPECT_EQ(b.InkBesides(kCachePaper), TRect());
  paint_texture(Element->GetImage(), 1, 1, [](int, int) { return opaque(clLime); });
  EXPECT_EQ(InkAfterDraw(clLime, Bounds(0, 0, 10, 10)), Bounds(0, 0, 10, 10));
}

TEST_F(SkinCacheTest, ElementsOfOpaqueFillsAreFilledInPlaceWithTheRenderingsPixels) {
  Element->SetUseCache(false);
  Element->SetColor(clNone);
  TqxSkinImage* image = Element->GetImage();
  image->GetMargins()->SetRect({2, 2, 2, 2});
  image->SetStates({esNormal, esHot});
  image->SetImageLayout(ilVertical);
  const TColor part_colors[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clMaroon, clGreen, clNavy};
  // Two cells, one above the other, of 6 x 6 pixels cut into nine parts of 2 x 2; ASpoil(x, y, c)
  // may change any pixel.
  auto paint = [&](auto ASpoil) {
    paint_texture(image, 6, 12, [&](int x, int y) {
      return ASpoil(x, y, opaque(part_colors[(y % 6) / 2 * 3 + x / 2]));
    });
  };
  auto plain = [](int, int, DWORD c) { return c; };
  struct Case {
    const char* Name;
    std::function<void()> Setup;
    TRect R;
    TqxSkinElementState State;
    bool Fills;
  };
  const Case cases[] = {
      {"parts of one colour each", [&] { paint(plain); }, Bounds(3, 4, 20, 15), esNormal, true},
      {"margins wider than the target", [&] { paint(plain); }, Bounds(3, 4, 3, 3), esNormal, true},
      {"a translucent element colour under them",
       [&] {
         paint(plain);
         Element->SetColor(clRed);
         Element->SetAlpha(100);
       },
       Bounds(3, 4, 20, 15), esNormal, true},
      {"a part of two colours",
       [&] { paint([](int x, int y, DWORD c) { return x == 3 && y == 0 ? opaque(clWhite) : c; }); },
       Bounds(3, 4, 20, 15), esNormal, false},
      {"a part of two colours in another state's cell",
       [&] { paint([](int x, int y, DWORD c) { return x == 3 && y == 6 ? opaque(clWhite) : c; }); },
       Bounds(3, 4, 20, 15), esNormal, true},
      {"the state of that cell",
       [&] { paint([](int x, int y, DWORD c) { return x == 3 && y == 6 ? opaque(clWhite) : c; }); },
       Bounds(3, 4, 20, 15), esHot, false},
      {"a translucent part", [&] { paint([](int x, int, DWORD c) { return x >= 4 ? 0x80000000 | ((c >> 1) & 0x7F7F7F) : c; }); },
       Bounds(3, 4, 20, 15), esNormal, false},
      {"a middle without pixels",
       [&] {
         // Cells of 4 x 4: the margins leave the middle row and column of the texture empty.
         paint_texture(image, 4, 8, [&](int x, int y) { return opaque(part_colors[(y % 4) / 2 * 2 + x / 2]); });
       },
       Bounds(3, 4, 20, 15), esNormal, false},
      {"a border",
       [&] {
         paint(plain);
         Element->GetBorders()->GetItem(bTop)->SetColor(clBlack);
       },
       Bounds(3, 4, 20, 15), esNormal, false},
      {"an unscaled image",
       [&] {
         paint(plain);
         image->SetStretch(smNoResize);
       },
       Bounds(3, 4, 20, 15), esNormal, false},
  };
  for (const Case& c : cases) {
    c.Setup();
    EXPECT_EQ(TqxSkinCanvas::FillsOpaquely(Element, c.R, 0, c.State), c.Fills) << c.Name;
    std::vector<DWORD> pixels[2];
    for (bool in_place : {false, true}) {
      TqxSkinElementCache cache;
      cache.SetFillsInPlace(in_place);
      CanvasBitmap b(30, 25, kCachePaper);
      HDC dc = dc_of(b);
      // Clipped and drawn twice: the second draw comes from the rendering, if there is one.
      IntersectClipRect(dc, 5, 0, 30, 17);
      cache.DrawEx(dc, Element, c.R, c.State, 0);
      cache.DrawEx(dc, Element, c.R, c.State, 0);
      b.Pixels(pixels[in_place]);
    }
    EXPECT_EQ(pixels[0], pixels[1]) << c.Name;
    Element->SetColor(clNone);
    Element->SetAlpha(255);
    Element->GetBorders()->GetItem(bTop)->SetColor(clNone);
    image->SetStretch(smStretch);
  }
}

} // namespace
} // namespace skins_draw_test
