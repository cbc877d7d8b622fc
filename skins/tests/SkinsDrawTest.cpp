#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/gdi/winuser_draw.h"
#include "skins/qxSkinsLookAndFeelPainter.h"
#include "skins/tests/SkinsDrawTestSupport.h"
#include "testing/ReferenceImage.h"

namespace skins_draw_test {
namespace {

using skins_test::Bytes;

constexpr TColor kPaper = 0xE0E0E0;

TColor at(CanvasBitmap& ABitmap, int X, int Y) { return TColor(ABitmap.At(X, Y)); }

// A 12 x 12 cell cut by margins of 4: corners and edges of one colour each, the centre a checker
// of 2-pixel squares. The hot cell, right of the normal one, differs in its top-left corner and
// its centre.
constexpr TColor kTopLeft = clRed, kTop = 0x0080FF, kTopRight = clLime, kLeft = clFuchsia, kRight = clTeal,
                 kBottomLeft = clBlue, kBottom = clYellow, kBottomRight = clBlack, kCentre1 = clWhite,
                 kCentre2 = 0xA0A0A0, kHotTopLeft = clMaroon, kHotCentre = clAqua;

TColor nine_part_color(int x, int y) {
  const bool hot = x >= 12;
  const int column = x % 12 < 4 ? 0 : x % 12 < 8 ? 1 : 2, row = y < 4 ? 0 : y < 8 ? 1 : 2;
  const TColor grid[3][3] = {{hot ? kHotTopLeft : kTopLeft, kTop, kTopRight},
                             {kLeft, kCentre1, kRight},
                             {kBottomLeft, kBottom, kBottomRight}};
  if (row == 1 && column == 1) return hot ? kHotCentre : (x / 2 + y / 2) % 2 ? kCentre2 : kCentre1;
  return grid[row][column];
}

void make_nine_part(TqxSkinImage* AImage, TqxSkinStretchMode AStretch) {
  AImage->SetStates({esNormal, esHot});
  AImage->GetMargins()->SetRect({4, 4, 4, 4});
  AImage->SetStretch(AStretch);
  paint_texture(AImage, 24, 12, [](int x, int y) { return opaque(nine_part_color(x, y)); });
}

TEST_F(SkinDrawTest, CellsLieAlongTheLayoutAxisPerImageAndState) {
  struct Case {
    TqxSkinImageLayout Layout;
    int Width, Height, Count;
    TqxSkinElementStates States;
    TSize Cell;
    int StateCount;
    TRect Image1Hot;
  };
  const TqxSkinElementStates three = {esNormal, esHot, esPressed};
  const Case cases[] = {
      {ilHorizontal, 60, 20, 2, three, {10, 20}, 3, {40, 0, 50, 20}},
      {ilVertical, 20, 60, 2, three, {20, 10}, 3, {0, 40, 20, 50}},
      // Remainders are dropped: 65 / 2 / 3 is 10.
      {ilHorizontal, 65, 20, 2, three, {10, 20}, 3, {40, 0, 50, 20}},
      // The index is taken as asked: correcting it is the drawing's business.
      {ilHorizontal, 60, 20, 1, {esNormal, esHot}, {30, 20}, 2, {90, 0, 120, 20}},
      // No states: one cell, the whole texture, and no state has a rectangle.
      {ilHorizontal, 60, 20, 2, {}, {60, 20}, 0, {}},
  };
  TqxSkinImage* image = Element->GetImage();
  for (const Case& c : cases) {
    image->SetImageLayout(c.Layout);
    image->SetImageCount(c.Count);
    image->SetStates(c.States);
    paint_texture(image, c.Width, c.Height, [](int, int) { return opaque(clRed); });
    EXPECT_EQ(image->GetSize(), c.Cell) << c.Width;
    EXPECT_EQ(image->GetStateCount(), c.StateCount);
    TRect r;
    image->GetStateBounds(1, esHot, r);
    EXPECT_EQ(r, c.Image1Hot) << c.Width << " " << c.Layout;
    image->GetStateBounds(0, esDisabled, r);
    EXPECT_EQ(r, TRect()) << "a state the image lacks has no cell";
  }
  EXPECT_EQ(Element->GetSize(), TSize(60, 20));
}

TEST_F(SkinDrawTest, MissingStatesFallBackToTheLowestAndIndexesToTheLastImage) {
  TqxSkinImage* image = Element->GetImage();
  image->SetImageCount(2);
  struct Case {
    TqxSkinElementStates States;
    TqxSkinElementState State;
    int Index;
    TqxSkinElementState CorrectedState;
    int CorrectedIndex;
  };
  const Case cases[] = {
      {{esNormal, esHot, esPressed}, esDisabled, 5, esNormal, 1},
      {{esNormal, esHot, esPressed}, esPressed, 1, esPressed, 1},
      {{esHot, esChecked}, esNormal, 0, esHot, 0},
      {{esNormal}, esCheckPressed, -3, esNormal, -3},
      {{}, esFocused, 2, esFocused, 1},
  };
  for (const Case& c : cases) {
    image->SetStates(c.States);
    TqxSkinElementState state = c.State;
    int index = c.Index;
    image->CorrectStateAndIndex(state, index);
    EXPECT_EQ(state, c.CorrectedState) << c.State;
    EXPECT_EQ(index, c.CorrectedIndex) << c.Index;
  }
  // Drawn: disabled asked of [normal, hot, pressed] draws normal, index 5 the last image.
  image->SetStates({esNormal, esHot, esPressed});
  paint_cells(image, 10, 20, {clRed, clLime, clBlue, clMaroon, clGreen, clNavy});
  image->SetStretch(smNoResize);
  CanvasBitmap b(20, 20, kPaper);
  Element->Draw(dc_of(b), {0, 0, 10, 20}, 5, esDisabled);
  EXPECT_EQ(b.InkBesides(kPaper), TRect(0, 0, 10, 20));
  EXPECT_EQ(b.InkOf(clMaroon), TRect(0, 0, 10, 20));
  // Without states, every state and index draws the whole texture.
  image->SetStates({});
  image->SetStretch(smTile);
  CanvasBitmap whole(60, 20, kPaper);
  Element->Draw(dc_of(whole), {0, 0, 60, 20}, 1, esPressed);
  EXPECT_EQ(whole.InkOf(clRed), TRect(0, 0, 10, 20));
  EXPECT_EQ(whole.InkOf(clNavy), TRect(50, 0, 60, 20));
}

TEST(SkinMargins, FitTheTargetInProportionToTheirSize) {
  struct Case {
    TRect Margins;
    TRect Target;
    TRect Fitted;
  };
  const Case cases[] = {
      {{6, 0, 6, 0}, {0, 0, 8, 8}, {4, 0, 4, 0}},
      {{6, 0, 4, 0}, {0, 0, 5, 5}, {3, 0, 2, 0}},
      {{6, 0, 4, 0}, {0, 0, 10, 10}, {6, 0, 4, 0}},
      {{0, 6, 0, 4}, {3, 0, 13, 5}, {0, 3, 0, 2}},
      {{-5, -1, 3, 2}, {0, 0, 2, 20}, {0, 0, 2, 2}},
      // Rounded, the margins may fall a pixel short of the target: 7 * 2 / 9 is 1.56.
      {{7, 0, 2, 0}, {0, 0, 7, 7}, {5, 0, 2, 0}},
      // A hostile skin's margins beyond the integer range of their sum still fit.
      {{INT_MAX, INT_MAX, INT_MAX, 0}, {0, 0, 10, 10}, {5, 10, 5, 0}},
  };
  for (const Case& c : cases) {
    TRect m = c.Margins;
    qxSkinFitMargins(m, c.Target);
    EXPECT_EQ(m, c.Fitted) << c.Margins.Left << " " << c.Margins.Right << " on " << c.Target.Width();
  }
  // Margins wider than the rectangle overlap the outer columns and empty the middle one.
  const std::array<TRect, 9> parts = qxSkinSplitRect({0, 0, 8, 10}, {6, 2, 6, 2});
  EXPECT_EQ(parts[sipTopLeft], TRect(0, 0, 6, 2));
  EXPECT_EQ(parts[sipTop], TRect(6, 0, 2, 2));
  EXPECT_EQ(parts[sipTopRight], TRect(2, 0, 8, 2));
  EXPECT_EQ(parts[sipCenter], TRect(6, 2, 2, 8));
  EXPECT_EQ(parts[sipBottomRight], TRect(2, 8, 8, 10));
}

TEST_F(SkinDrawTest, NinePartsKeepTheirCornersAndStretchOrTileTheRest) {
  for (TqxSkinStretchMode mode : {smStretch, smTile}) {
    make_nine_part(Element->GetImage(), mode);
    CanvasBitmap b(60, 60, kPaper);
    Element->Draw(dc_of(b), {10, 10, 50, 40}, 0, esNormal);
    // Corners 1:1; each edge along its side.
    EXPECT_EQ(b.InkBesides(kPaper), TRect(10, 10, 50, 40)) << mode;
    EXPECT_EQ(b.InkOf(kTopLeft), TRect(10, 10, 14, 14)) << mode;
    EXPECT_EQ(b.InkOf(kTopRight), TRect(46, 10, 50, 14));
    EXPECT_EQ(b.InkOf(kBottomLeft), TRect(10, 36, 14, 40));
    EXPECT_EQ(b.InkOf(kBottomRight), TRect(46, 36, 50, 40));
    const TRect top(14, 10, 46, 14), bottom(14, 36, 46, 40), left(10, 14, 14, 36), right(46, 14, 50, 36);
    if (mode == smStretch) {
      // Stretched, an edge's first pixels blend with the corner before it.
      EXPECT_EQ(b.InkOf(kTop).Right, top.Right);
      EXPECT_EQ(b.InkOf(kBottom).Right, bottom.Right);
      EXPECT_EQ(b.InkOf(kLeft).Bottom, left.Bottom);
      EXPECT_EQ(b.InkOf(kRight).Bottom, right.Bottom);
      EXPECT_EQ(at(b, 30, 11), kTop);
      EXPECT_EQ(at(b, 12, 30), kLeft);
    } else {
      EXPECT_EQ(b.InkOf(kTop), top);
      EXPECT_EQ(b.InkOf(kBottom), bottom);
      EXPECT_EQ(b.InkOf(kLeft), left);
      EXPECT_EQ(b.InkOf(kRight), right);
      // The 4 x 4 centre repeats from the centre's top-left corner.
      for (int y = 14; y < 36; ++y)
        for (int x = 14; x < 46; ++x)
          ASSERT_EQ(at(b, x, y), nine_part_color(4 + (x - 14) % 4, 4 + (y - 14) % 4)) << x << "," << y;
    }
    // The hot cell is the one right of the normal one.
    Element->Draw(dc_of(b), {10, 10, 50, 40}, 0, esHot);
    EXPECT_EQ(at(b, 10, 10), kHotTopLeft);
    EXPECT_EQ(at(b, 30, 25), kHotCentre);
    EXPECT_EQ(b.InkOf(kTopLeft), TRect());
  }
}

TEST_F(SkinDrawTest, MarginsFittedToASmallTargetLeaveNoCentre) {
  make_nine_part(Element->GetImage(), smStretch);
  CanvasBitmap b(20, 20, kPaper);
  // 4 + 4 on 8 wide: the left and right columns meet; 12 high keeps the middle row.
  Element->Draw(dc_of(b), {2, 2, 10, 14}, 0, esNormal);
  EXPECT_EQ(b.InkOf(kTopLeft), TRect(2, 2, 6, 6));
  EXPECT_EQ(b.InkOf(kTopRight), TRect(6, 2, 10, 6));
  EXPECT_EQ(b.InkOf(kLeft), TRect(2, 6, 6, 10));
  EXPECT_EQ(b.InkOf(kRight), TRect(6, 6, 10, 10));
  EXPECT_EQ(b.InkOf(kTop), TRect());
  EXPECT_EQ(b.InkWhere([](COLORREF c) { return c == COLORREF(kCentre1) || c == COLORREF(kCentre2); }),
            TRect());
}

TEST_F(SkinDrawTest, UnscaledCellsAreCentredAndOverflowSymmetrically) {
  TqxSkinImage* image = Element->GetImage();
  image->SetStretch(smNoResize);
  image->SetStates({esNormal, esHot});
  image->GetMargins()->SetRect({4, 4, 4, 4});
  paint_cells(image, 16, 16, {clRed, clBlue});
  CanvasBitmap b(40, 40, kPaper);
  Element->Draw(dc_of(b), {10, 10, 31, 31}, 0, esHot);
  EXPECT_EQ(b.InkOf(clBlue), TRect(12, 12, 28, 28)) << "margins play no part";
  EXPECT_EQ(b.InkBesides(kPaper), TRect(12, 12, 28, 28));
  CanvasBitmap small(40, 40, kPaper);
  Element->Draw(dc_of(small), {10, 10, 20, 20}, 0, esNormal);
  EXPECT_EQ(small.InkOf(clRed), TRect(7, 7, 23, 23));
}

TEST_F(SkinDrawTest, GradientCentresRunInTheirModes) {
  TqxSkinImage* image = Element->GetImage();
  make_nine_part(image, smStretch);
  image->SetGradientBeginColor(clRed);
  image->SetGradientEndColor(clBlue);
  // Where the begin colour and the end colour lie in each mode: left/right, top/bottom,
  // top-left/bottom-right, top-right/bottom-left of the centre (14..45, 14..35).
  struct Case {
    TqxSkinGradientMode Mode;
    TPoint Begin, End;
  };
  const Case cases[] = {{gmHorizontal, {14, 25}, {45, 25}},
                        {gmVertical, {30, 14}, {30, 35}},
                        {gmForwardDiagonal, {14, 14}, {45, 35}},
                        {gmBackwardDiagonal, {45, 14}, {14, 35}}};
  auto red = [](COLORREF c) { return int(GetRValue(c)); };
  auto blue = [](COLORREF c) { return int(GetBValue(c)); };
  for (const Case& c : cases) {
    image->SetGradient(c.Mode);
    CanvasBitmap b(60, 50, kPaper);
    Element->Draw(dc_of(b), {10, 10, 50, 40}, 0, esNormal);
    EXPECT_EQ(at(b, 10, 10), kTopLeft) << "the frame stays the texture's";
    EXPECT_GT(red(b.At(c.Begin.X, c.Begin.Y)), 200) << c.Mode;
    EXPECT_LT(blue(b.At(c.Begin.X, c.Begin.Y)), 55) << c.Mode;
    EXPECT_GT(blue(b.At(c.End.X, c.End.Y)), 200) << c.Mode;
    EXPECT_LT(red(b.At(c.End.X, c.End.Y)), 55) << c.Mode;
  }
  // An end colour that is not concrete, or equal to the begin colour, fills solidly.
  image->SetGradientBeginColor(clOlive);
  image->SetGradientEndColor(clDefault);
  CanvasBitmap b(60, 50, kPaper);
  Element->Draw(dc_of(b), {10, 10, 50, 40}, 0, esNormal);
  EXPECT_EQ(b.InkOf(clOlive), TRect(14, 14, 46, 36));
}

TEST_F(SkinDrawTest, BordersOverlapAtTheCornersInTheirOrder) {
  Element->SetColor(clWhite);
  TqxSkinBorders* borders = Element->GetBorders();
  const TColor colors[] = {clRed, clLime, clBlue, clBlack};
  for (int side = 0; side < 4; ++side) {
    borders->GetItem(TkxBorder(side))->SetColor(colors[side]);
    borders->GetItem(TkxBorder(side))->SetThin(3);
  }
  CanvasBitmap b(30, 30, kPaper);
  Element->Draw(dc_of(b), {5, 5, 25, 25}, 0, esNormal);
  // Left, top, right, bottom: each side paints over the corners of those before it.
  EXPECT_EQ(b.InkOf(clRed), TRect(5, 8, 8, 22));
  EXPECT_EQ(b.InkOf(clLime), TRect(5, 5, 22, 8));
  EXPECT_EQ(b.InkOf(clBlue), TRect(22, 5, 25, 22));
  EXPECT_EQ(b.InkOf(clBlack), TRect(5, 22, 25, 25));
  EXPECT_EQ(b.InkOf(clWhite), TRect(8, 8, 22, 22));

  // A side in clDefault draws nothing, whatever its thickness; one drawn alone needs no element.
  for (int side = 0; side < 4; ++side) borders->GetItem(TkxBorder(side))->SetColor(clNone);
  borders->GetTop()->SetColor(clDefault);
  borders->GetTop()->SetThin(2);
  Element->SetColor(clNone);
  CanvasBitmap none(30, 30, kPaper);
  Element->Draw(dc_of(none), {5, 5, 25, 25}, 0, esNormal);
  EXPECT_EQ(none.InkBesides(kPaper), TRect());
  borders->GetLeft()->SetColor(clRed);
  borders->GetLeft()->Draw(dc_of(none), {5, 5, 25, 25});
  EXPECT_EQ(none.InkBesides(kPaper), TRect(5, 5, 8, 25));
}

TEST_F(SkinDrawTest, AlternateAttributesStandInForTheImage) {
  // No image: AlternateImage1Normal draws for every state that falls back to normal.
  TqxSkinAlternateImageAttributes* normal = Element->AddAlternateImageAttributes(esNormal, 0);
  EXPECT_EQ(normal->GetName(), u"AlternateImage1Normal");
  normal->SetGradientBeginColor(clGreen);
  normal->GetContentOffsets()->SetRect({1, 1, 1, 1});
  normal->GetBorders()->GetTop()->SetColor(clBlue);
  normal->GetBordersInner()->GetTop()->SetColor(clRed);
  for (int state = 0; state < qxSkinElementStateCount; ++state) {
    CanvasBitmap b(20, 20, kPaper);
    Element->Draw(dc_of(b), {0, 0, 20, 10}, 0, TqxSkinElementState(state));
    EXPECT_EQ(b.InkBesides(kPaper), TRect(1, 1, 19, 9)) << state;
    EXPECT_EQ(b.InkOf(clBlue), TRect(1, 1, 19, 2)) << "borders inside the content offsets";
    EXPECT_EQ(b.InkOf(clRed), TRect(1, 2, 19, 3)) << "inner borders inside the borders";
    EXPECT_EQ(b.InkOf(clGreen), TRect(1, 3, 19, 9));
  }

  // With an image, attributes draw only for the alternate image set, and only where they exist.
  Element->GetImage()->SetStates({esNormal, esHot});
  paint_cells(Element->GetImage(), 4, 4, {clRed, clBlue});
  normal->SetName(u"AlternateImage1Hot");
  auto drawn = [&](TqxSkinElementState AState) {
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(8, 8);
    Element->Draw(target.GetCanvas()->GetHandle(), {0, 0, 8, 8}, 0, AState);
    return target.GetCanvas()->GetPixel(4, 4);
  };
  EXPECT_EQ(drawn(esHot), clBlue);
  qxSkinImageSet = imsAlternate;
  EXPECT_EQ(drawn(esHot), clGreen);
  EXPECT_EQ(drawn(esNormal), clRed);
  qxSkinImageSet = imsOriginal;
  EXPECT_EQ(drawn(esHot), clBlue);
  // A device of few colours takes the attributes under the default set, not the original one.
  TqxSkinAlternateImageAttributes* found = nullptr;
  EXPECT_FALSE(Element->GetAlternateImageAttributes(0, esHot, found, true));
  qxSkinImageSet = imsDefault;
  EXPECT_TRUE(Element->GetAlternateImageAttributes(0, esHot, found, true));
  EXPECT_EQ(found, normal);
  EXPECT_FALSE(Element->GetAlternateImageAttributes(0, esHot, found, false));
}

TEST_F(SkinDrawTest, StateMappingMovesPicturesByTheMapsOrder) {
  TqxSkinImage* image = Element->GetImage();
  image->SetImageCount(2);
  image->SetStates({esNormal, esHot, esPressed});
  // Image 0: red, lime, blue; image 1: maroon, green, navy.
  paint_cells(image, 4, 4, {clRed, clLime, clBlue, clMaroon, clGreen, clNavy});
  auto cell_color = [&](int AIndex, TqxSkinElementState AState) -> TColor {
    TRect r;
    image->GetStateBounds(AIndex, AState, r);
    if (r.IsEmpty()) return clNone;
    const TRGBColors bits = image->GetTexture()->GetBitmapBits();
    const DWORD pixel = bits[std::size_t(r.Top) * image->GetTexture()->GetWidth() + r.Left];
    return (pixel >> 24) == 0 ? clNone : TColor(qxSwapRedBlue(pixel) & 0xFFFFFF);
  };

  // Ascending: each listed state keeps its picture; a new state gets a clear cell.
  Element->SetStateMapping({esNormal, esPressed, esDisabled});
  EXPECT_EQ(image->GetStates(), TqxSkinElementStates({esNormal, esPressed, esDisabled}));
  EXPECT_EQ(image->GetTexture()->GetWidth(), 24);
  EXPECT_EQ(cell_color(0, esNormal), clRed);
  EXPECT_EQ(cell_color(0, esPressed), clBlue);
  EXPECT_EQ(cell_color(0, esDisabled), clNone);
  EXPECT_EQ(cell_color(1, esNormal), clMaroon);
  EXPECT_EQ(cell_color(1, esPressed), clNavy);

  // Another order moves pictures: cells still go to states in ascending order.
  Element->SetStateMapping({esPressed, esNormal});
  EXPECT_EQ(cell_color(0, esNormal), clBlue);
  EXPECT_EQ(cell_color(0, esPressed), clRed);
  EXPECT_EQ(cell_color(1, esNormal), clNavy);
  EXPECT_TRUE(Element->GetGlyph()->GetTexture()->GetEmpty()) << "an empty glyph stays empty";
}

TEST_F(SkinDrawTest, ImageCountsThatLeaveNoCellsAreSafe) {
  TqxSkinImage* image = Element->GetImage();
  // A count below 1, kept as a stream stored it, counts as one image.
  Bytes form;
  const std::vector<std::uint8_t> png = skins_test::png_bytes(1, 0xFF0000FF);
  form.rect(0, 0, 0, 0).u8(ilHorizontal).i32(0).u16(0b111).u8(smStretch).i32(clNone).i32(clNone).u8(0);
  form.i32(std::int32_t(png.size()));
  form.Data.insert(form.Data.end(), png.begin(), png.end());
  TMemoryStream stream;
  form.into(stream);
  image->ReadData(&stream, 1.1);
  ASSERT_EQ(image->GetImageCount(), 0);
  paint_cells(image, 20, 20, {clRed, clLime, clBlue});
  EXPECT_EQ(image->GetSize(), TSize(20, 20));
  CanvasBitmap b(30, 30, kPaper);
  Element->Draw(dc_of(b), {0, 0, 10, 10}, 3, esHot);
  EXPECT_EQ(b.InkOf(clLime), TRect(0, 0, 10, 10));

  // More images than the texture has pixels: empty cells draw nothing and are not remapped.
  image->SetImageCount(1000000000);
  EXPECT_EQ(image->GetSize(), TSize(0, 20));
  CanvasBitmap empty(30, 30, kPaper);
  for (TqxSkinStretchMode mode : {smStretch, smTile, smNoResize}) {
    image->SetStretch(mode);
    Element->Draw(dc_of(empty), {0, 0, 30, 30}, 999999999, esPressed);
  }
  EXPECT_EQ(empty.InkBesides(kPaper), TRect());
  const TRGBColors before = image->GetTexture()->GetBitmapBits();
  Element->SetStateMapping({esNormal, esHot});
  EXPECT_EQ(image->GetTexture()->GetBitmapBits(), before);
  EXPECT_EQ(image->GetStates(), TqxSkinElementStates({esNormal, esHot, esPressed}));
}

TEST_F(SkinDrawTest, WholeTexturesStretchTileOrSitCentred) {
  TqxPNGImage texture;
  // A 4 x 4 texture: red with a blue top-left pixel.
  texture.LoadFromBits(4, 4, TRGBColors(16, opaque(clRed)), true);
  TRGBColors bits = texture.GetBitmapBits();
  bits[0] = opaque(clBlue);
  texture.LoadFromBits(4, 4, bits, true);
  CanvasBitmap b(30, 30, kPaper);
  TqxSkinCanvas canvas;
  canvas.BeginPaint(dc_of(b), {0, 0, 30, 30});
  canvas.DrawTexture(&texture, {1, 1, 10, 10}, smTile);
  canvas.DrawTexture(&texture, {12, 12, 19, 19}, smNoResize);
  canvas.EndPaint();
  int blue = 0;
  EXPECT_EQ(b.InkOf(clBlue, &blue), TRect(1, 1, 14, 14));
  EXPECT_EQ(blue, 10) << "nine tiles and the centred one";
  EXPECT_EQ(at(b, 13, 13), clBlue) << "(12 + 19 - 4) / 2 rounded down";
  EXPECT_EQ(b.InkBesides(kPaper), TRect(1, 1, 17, 17));
  canvas.BeginPaint(dc_of(b), {0, 0, 30, 30});
  canvas.DrawTexture(&texture, {20, 20, 30, 30}, smStretch);
  canvas.EndPaint();
  EXPECT_EQ(b.InkBesides(kPaper), TRect(1, 1, 30, 30));
}

TEST_F(SkinDrawTest, EmptyOrClippedTargetsDrawNothing) {
  Element->SetColor(clRed);
  CanvasBitmap b(20, 20, kPaper);
  for (const TRect& r : {TRect(5, 5, 5, 15), TRect(5, 5, 15, 5), TRect(15, 5, 5, 15)})
    Element->Draw(dc_of(b), r, 0, esNormal);
  HDC dc = dc_of(b);
  IntersectClipRect(dc, 0, 0, 4, 4);
  Element->Draw(dc, {5, 5, 15, 15}, 0, esNormal);
  SelectClipRgn(dc, nullptr);
  EXPECT_EQ(b.InkBesides(kPaper), TRect());
  // An empty image draws its gradient inside its margins, by default nothing.
  Element->SetColor(clNone);
  TqxSkinImage* image = Element->GetImage();
  image->GetMargins()->SetRect({2, 3, 4, 5});
  Element->Draw(dc, {0, 0, 20, 20}, 0, esNormal);
  EXPECT_EQ(b.InkBesides(kPaper), TRect());
  image->SetGradientBeginColor(clBlue);
  Element->Draw(dc, {0, 0, 20, 20}, 0, esNormal);
  EXPECT_EQ(b.InkBesides(kPaper), TRect(2, 3, 16, 15));
}

// A hostile skin can place a fill over nearly the whole integer range: the fill still covers the
// surface, a gradient in the colour the middle of so wide a run has.
TEST_F(SkinDrawTest, FillsSpanningTheIntegerRangeCoverTheSurface) {
  TqxSkinImage* image = Element->GetImage();
  image->SetGradientBeginColor(clRed);
  for (const TRect& r : {TRect(INT_MIN, 0, INT_MAX, 8), TRect(-0x40000000, 0, 0x40000000, 8),
                         TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)}) {
    CanvasBitmap b(8, 8, kPaper);
    if (r.Top == 0) {
      image->SetGradientEndColor(clBlue);
      Element->Draw(dc_of(b), r, 0, esNormal);
      for (int x = 0; x < 8; ++x) {
        const COLORREF c = b.At(x, 4);
        EXPECT_NEAR(GetRValue(c), 128, 2) << x << " of " << r.Left;
        EXPECT_NEAR(GetBValue(c), 128, 2) << x << " of " << r.Left;
        EXPECT_EQ(GetGValue(c), 0) << x << " of " << r.Left;
      }
    }
    image->SetGradientEndColor(clRed);
    Element->Draw(dc_of(b), r, 0, esNormal);
    EXPECT_EQ(b.InkBesides(clRed), TRect()) << "a solid fill covers it all, from " << r.Left << "," << r.Top;
  }
}

// A hostile skin's margins cut parts of a cell that reach billions of pixels past the texture, and
// a caller may ask for a target as wide as the integer range: what can be drawn is drawn, within
// the target, and no extent is taken past the integers.
TEST_F(SkinDrawTest, HostileMarginsAndTargetsDrawWithinTheTarget) {
  const TRect target(2, 2, 22, 22), surface(0, 0, 24, 24);
  const std::pair<TRect, TRect> cases[] = {
      // Margins and target                         // The part of the surface it may reach
      {{0, -INT_MAX, 0, 11}, target},
      {{-INT_MAX, 0, 11, 0}, target},
      {{0, 0, -INT_MAX, 0}, target},
      {{INT_MAX, 0, INT_MIN, 0}, target},
      {{4, 4, 4, 4}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {{4, 4, 4, 4}, {INT_MIN + 7, 2, INT_MAX - 3, 22}},
      {{4, 4, 4, 4}, {-0x50000000, -0x50000000, 0x50000000, 0x50000000}},
  };
  TqxSkinImage* image = Element->GetImage();
  for (TqxSkinStretchMode mode : {smStretch, smTile})
    for (const auto& [margins, reach] : cases)
      for (TqxSkinElementState state : {esNormal, esHot}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << ", margins " << margins.Left << "," << margins.Top
                                        << "," << margins.Right << "," << margins.Bottom << ", reach from "
                                        << reach.Left << "," << reach.Top << ", state " << state);
        make_nine_part(image, mode);
        image->GetMargins()->SetRect(margins);
        CanvasBitmap b(24, 24, kPaper);
        Element->Draw(dc_of(b), reach, 0, state);
        const TRect bound(std::max(reach.Left, surface.Left), std::max(reach.Top, surface.Top),
                          std::min(reach.Right, surface.Right), std::min(reach.Bottom, surface.Bottom));
        const TRect ink = b.InkBesides(kPaper);
        EXPECT_TRUE(ink.IsEmpty() || (ink.Left >= bound.Left && ink.Top >= bound.Top && ink.Right <= bound.Right &&
                                      ink.Bottom <= bound.Bottom));
      }
  // The same image with sane margins fills its target.
  make_nine_part(image, smStretch);
  image->GetMargins()->SetRect({4, 4, 4, 4});
  CanvasBitmap b(24, 24, kPaper);
  Element->Draw(dc_of(b), target, 0, esNormal);
  EXPECT_EQ(b.InkBesides(kPaper), target);
}

// The skin stream that overflowed a part's height as its elements were drawn: read as far as it
// reads, every element draws what it can, and its sane elements draw their images.
TEST_F(SkinDrawTest, TheSkinThatOverflowedAPartsHeightDrawsWhatItCan) {
  TMemoryStream stream;
  stream.LoadFromFile(u"../fuzz/seeds/SkinStreamFuzz/found-rect-height-over-the-integer-range.bin");
  auto* skin = NewObject<TqxSkin>(String(u"Found"), HMODULE(nullptr), false);
  try {
    skin->LoadFromStream(&stream);
  } catch (const EReadError&) {
  }
  int inked = 0;
  for (int g = 0; g < skin->GroupCount(); ++g)
    for (int e = 0; e < skin->GetGroups(g)->GetCount(); ++e)
      for (int state = 0; state < qxSkinElementStateCount; ++state)
        for (int index : {-1, 0, 5}) {
          CanvasBitmap b(24, 24, kPaper);
          skin->GetGroups(g)->GetElements(e)->Draw(dc_of(b), {2, 2, 22, 22}, index, TqxSkinElementState(state));
          if (!b.InkBesides(kPaper).IsEmpty()) ++inked;
        }
  EXPECT_GT(inked, 0);
  skin->Free();
}

// Parts within the bounds of a clip with a hole are drawn without a test of their own: the hole
// keeps its pixels, and the rest is the picture drawn without the hole.
TEST_F(SkinDrawTest, AHoleInTheClipKeepsItsPixels) {
  for (TqxSkinStretchMode mode : {smStretch, smTile}) {
    make_nine_part(Element->GetImage(), mode);
    CanvasBitmap whole(60, 60, kPaper), holed(60, 60, kPaper);
    const TRect R(5, 5, 55, 50), hole(12, 16, 48, 40);
    TqxSkinCanvas canvas;
    canvas.BeginPaint(dc_of(whole), R);
    Element->DrawEx(&canvas, R, 0, esNormal);
    canvas.EndPaint();
    HDC dc = dc_of(holed);
    ExcludeClipRect(dc, hole.Left, hole.Top, hole.Right, hole.Bottom);
    canvas.BeginPaint(dc, R);
    Element->DrawEx(&canvas, R, 0, esNormal);
    canvas.EndPaint();
    SelectClipRgn(dc, nullptr);
    // The centre is sampled from the texture, not filled, and lies across the hole's edges.
    EXPECT_EQ(whole.InkOf(kCentre2).Left, 9) << mode;
    std::vector<DWORD> drawn, expected, paper;
    holed.Pixels(drawn);
    whole.Pixels(expected);
    CanvasBitmap(60, 60, kPaper).Pixels(paper);
    for (int y = hole.Top; y < hole.Bottom; ++y)
      for (int x = hole.Left; x < hole.Right; ++x) expected[std::size_t(y * 60 + x)] = paper[std::size_t(y * 60 + x)];
    EXPECT_EQ(drawn, expected) << mode;
  }
}

// A 32-bit DIB section on a memory DC, its rows top-down (as windows and paint bitmaps) or
// bottom-up (as the framework's bitmaps).
class DibTarget {
public:
  DibTarget(int AWidth, int AHeight, TColor AFill, bool ABottomUp)
      : FWidth(AWidth), FHeight(AHeight), FBottomUp(ABottomUp) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = AWidth;
    info.bmiHeader.biHeight = ABottomUp ? AHeight : -AHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    FBits = static_cast<const DWORD*>(bits);
    DC = CreateCompatibleDC(nullptr);
    FOld = SelectObject(DC, FBitmap);
    HBRUSH brush = CreateSolidBrush(ColorToRGB(AFill));
    const RECT all{0, 0, AWidth, AHeight};
    FillRect(DC, &all, brush);
    DeleteObject(brush);
  }
  ~DibTarget() {
    SelectObject(DC, FOld);
    DeleteDC(DC);
    DeleteObject(FBitmap);
  }
  TColor At(int X, int Y) const {
    GdiFlush();
    const int row = FBottomUp ? FHeight - 1 - Y : Y;
    return TColor(qxSwapRedBlue(FBits[std::size_t(row) * FWidth + X]) & 0xFFFFFF);
  }
  TRect InkOf(TColor AColor) const {
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < FHeight; ++y)
      for (int x = 0; x < FWidth; ++x)
        if (At(x, y) == AColor)
          r = TRect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                    std::max(r.Bottom, y + 1));
    return r.Left == INT_MAX ? TRect() : r;
  }
  HDC DC;

private:
  int FWidth, FHeight;
  bool FBottomUp;
  HBITMAP FBitmap;
  HGDIOBJ FOld;
  const DWORD* FBits;
};

// An element drawn again at the same size comes from a kept rendering: it still lands where
// asked and within the clip, a translucent one still shows what lies under it, and a change of the
// element shows at once.
TEST_F(SkinDrawTest, RedrawsAtOneSizeKeepTheirPlaceBackgroundAndChanges) {
  TqxSkinImage* image = Element->GetImage();
  image->SetStates({esNormal});
  image->GetMargins()->SetRect({4, 4, 4, 4});
  image->SetStretch(smStretch);
  for (bool bottomUp : {false, true}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    Element->SetColor(clDefault);
    // A red ring around a clear centre.
    paint_texture(image, 12, 12,
                  [](int x, int y) { return x < 4 || x >= 8 || y < 4 || y >= 8 ? opaque(clRed) : 0; });
    DibTarget first(40, 40, kPaper, bottomUp);
    Element->Draw(first.DC, {4, 6, 34, 30}, 0, esNormal);
    for (TColor background : {kPaper, TColor(clBlue), kPaper}) {
      DibTarget again(40, 40, background, bottomUp);
      Element->Draw(again.DC, {6, 10, 36, 34}, 0, esNormal);
      EXPECT_EQ(again.InkOf(clRed), TRect(6, 10, 36, 34));
      EXPECT_EQ(again.At(21, 22), background) << "the centre lets the background through";
      for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 30; ++x) {
          if (first.At(4 + x, 6 + y) == kPaper) continue;
          ASSERT_EQ(again.At(6 + x, 10 + y), first.At(4 + x, 6 + y)) << x << "," << y;
        }
    }
    DibTarget clipped(40, 40, kPaper, bottomUp);
    IntersectClipRect(clipped.DC, 0, 0, 20, 40);
    Element->Draw(clipped.DC, {4, 6, 34, 30}, 0, esNormal);
    EXPECT_EQ(clipped.InkOf(clRed), TRect(4, 6, 20, 30));
    for (int round = 0; round < 2; ++round) {
      Element->SetColor(round ? clAqua : clYellow);
      for (int repeat = 0; repeat < 2; ++repeat) {
        DibTarget changed(40, 40, kPaper, bottomUp);
        Element->Draw(changed.DC, {4, 6, 34, 30}, 0, esNormal);
        EXPECT_EQ(changed.At(19, 18), round ? TColor(clAqua) : TColor(clYellow)) << round << repeat;
      }
    }
    paint_texture(image, 12, 12, [](int, int) { return opaque(clLime); });
    for (int repeat = 0; repeat < 2; ++repeat) {
      DibTarget changed(40, 40, kPaper, bottomUp);
      Element->Draw(changed.DC, {4, 6, 34, 30}, 0, esNormal);
      EXPECT_EQ(changed.InkOf(clLime), TRect(4, 6, 34, 30)) << repeat;
    }
  }
}

TEST_F(SkinDrawTest, TheEmptyElementIsAWhiteBoxInARedFrame) {
  for (int state : {esNormal, esDisabled, esCheckPressed}) {
    CanvasBitmap b(20, 20, kPaper);
    qxSkinElementOrEmpty(nullptr)->Draw(dc_of(b), {2, 3, 12, 10}, 7, TqxSkinElementState(state));
    EXPECT_EQ(b.Art({{kPaper, '.'}, {clRed, 'r'}, {clWhite, 'w'}}).substr(0, 21 * 11),
              "....................\n"
              "....................\n"
              "....................\n"
              "..rrrrrrrrrr........\n"
              "..rwwwwwwwwr........\n"
              "..rwwwwwwwwr........\n"
              "..rwwwwwwwwr........\n"
              "..rwwwwwwwwr........\n"
              "..rwwwwwwwwr........\n"
              "..rrrrrrrrrr........\n"
              "....................\n");
  }
}

TEST_F(SkinDrawTest, AlphaIsUsedWhereTheBackgroundShowsThrough) {
  struct Case {
    bool Image, TransparentTexture;
    TColor Color;
    BYTE Alpha;
    bool Used;
  };
  const Case cases[] = {
      {false, false, clDefault, 255, true}, {false, false, clNone, 255, true},
      {false, false, clRed, 255, false},    {false, false, clRed, 128, true},
      {true, false, clDefault, 255, false}, {true, true, clDefault, 255, true},
      {true, true, clRed, 128, false},
  };
  for (const Case& c : cases) {
    Element->GetImage()->Clear();
    if (c.Image)
      paint_texture(Element->GetImage(), 2, 1,
                    [&](int x, int) { return x && c.TransparentTexture ? 0 : opaque(clRed); });
    Element->SetColor(c.Color);
    Element->SetAlpha(c.Alpha);
    EXPECT_EQ(Element->IsAlphaUsed(), c.Used) << c.Image << c.TransparentTexture << " " << c.Color;
    // Drawing reads the texture's pixels too; the answer follows the next texture all the same.
    CanvasBitmap b(4, 4, kPaper);
    Element->Draw(dc_of(b), {0, 0, 4, 4}, 0, esNormal);
  }
}

TEST_F(SkinDrawTest, ABitmapOfOneCellOverItsBackground) {
  TqxSkinImage* image = Element->GetImage();
  image->SetStates({esNormal, esHot});
  image->SetImageCount(2);
  // Cells of 3 x 2 pixels; the hot cell of image 1 is red on its left column, clear elsewhere.
  paint_texture(image, 12, 2, [](int x, int) { return x == 9 ? opaque(clRed) : x < 9 ? opaque(clLime) : 0; });
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  image->GetBitmap(1, esHot, clBlue, &bitmap);
  ASSERT_EQ(bitmap.GetWidth(), 3);
  ASSERT_EQ(bitmap.GetHeight(), 2);
  TCanvas* canvas = bitmap.GetCanvas();
  EXPECT_EQ(canvas->GetPixel(0, 1), clRed);
  EXPECT_EQ(canvas->GetPixel(2, 0), clBlue);
}

// One picture of the ways a cell is drawn: rows stretch, tile and gradient centres; then borders,
// an unscaled cell, the empty element and alternate attributes.
TEST_F(SkinDrawTest, TheSheetOfCellDrawing) {
  CanvasBitmap sheet(232, 166, kPaper);
  HDC dc = dc_of(sheet);
  TqxSkinImage* image = Element->GetImage();
  const TqxSkinStretchMode modes[] = {smStretch, smTile};
  for (int row = 0; row < 2; ++row) {
    make_nine_part(image, modes[row]);
    const int top = 2 + row * 42;
    Element->Draw(dc, Bounds(2, top, 40, 30), 0, esNormal);
    Element->Draw(dc, Bounds(44, top, 40, 30), 0, esHot);
    Element->Draw(dc, Bounds(86, top, 8, 30), 0, esNormal);
    Element->Draw(dc, Bounds(96, top, 5, 40), 0, esNormal);
    image->SetStates({});
    Element->Draw(dc, Bounds(104, top, 60, 40), 0, esPressed);
  }
  make_nine_part(image, smStretch);
  image->SetGradientBeginColor(clRed);
  image->SetGradientEndColor(clBlue);
  for (int mode = gmHorizontal; mode <= gmBackwardDiagonal; ++mode) {
    image->SetGradient(TqxSkinGradientMode(mode));
    Element->Draw(dc, Bounds(2 + mode * 42, 86, 40, 30), 0, esNormal);
  }
  image->Clear();
  image->SetGradientBeginColor(clNone);

  Element->SetColor(clWhite);
  const TColor colors[] = {clRed, clLime, clBlue, clBlack};
  for (int side = 0; side < 4; ++side) {
    Element->GetBorders()->GetItem(TkxBorder(side))->SetColor(colors[side]);
    Element->GetBorders()->GetItem(TkxBorder(side))->SetThin(3);
  }
  Element->Draw(dc, Bounds(2, 124, 40, 40), 0, esNormal);
  Element->GetBorders()->ResetToDefaults();
  Element->SetColor(clDefault);

  image->SetStretch(smNoResize);
  image->SetStates({esNormal});
  paint_cells(image, 16, 16, {clTeal});
  Element->Draw(dc, Bounds(44, 124, 21, 21), 0, esNormal);
  image->Clear();
  qxSkinEmptyElement->Draw(dc, Bounds(68, 124, 30, 30), 0, esNormal);

  TqxSkinAlternateImageAttributes* a = Element->AddAlternateImageAttributes(esNormal, 0);
  a->SetGradientBeginColor(clYellow);
  a->SetGradientEndColor(clGreen);
  a->SetGradient(gmVertical);
  a->GetContentOffsets()->SetRect({2, 2, 2, 2});
  a->GetBorders()->GetLeft()->SetColor(clNavy);
  a->GetBorders()->GetLeft()->SetThin(2);
  a->GetBordersInner()->GetLeft()->SetColor(clFuchsia);
  a->GetBordersInner()->GetBottom()->SetColor(clFuchsia);
  Element->Draw(dc, Bounds(100, 124, 40, 40), 0, esDisabled);
  kx::testing::ExpectMatchesReference(*kx::graphics_test::Enlarged(*sheet.Picture(), 3), "skins_cell_drawing",
                                      {2, 0});
}

// The pixels the alpha test and the search for one-colour parts read: against the framework's
// bitmap bits, every alpha and every opaque pixel agree, whatever the texture's storage.
TEST_F(SkinDrawTest, TexturePixelsAgreeWithTheBitmapBitsInAlphaAndOpaqueColours) {
  struct Case {
    const char* Name;
    bool Alpha;
    bool Remapped;
  };
  const Case cases[] = {{"with alpha", true, false}, {"without alpha", false, false}, {"remapped", true, true}};
  for (const Case& c : cases) {
    TqxSkinImage* image = Element->GetImage();
    image->Clear();
    TRGBColors bits(12 * 4);
    for (int i = 0; i < int(bits.size()); ++i)
      bits[std::size_t(i)] = (DWORD(i * 21 % 256) << 24) | DWORD(0x00336699 + i * 0x010203);
    bits[0] = 0xFF102030;
    bits[1] = 0;
    image->GetTexture()->LoadFromBits(12, 4, bits, c.Alpha);
    if (c.Remapped) {
      image->SetStates({esNormal, esHot, esPressed});
      image->SetStateMapping({esPressed, esNormal, esHot});
    }
    const TRGBColors expected = image->GetTexture()->GetBitmapBits();
    const std::vector<DWORD> read = qxSkinReadTexturePixels(image->GetTexture());
    ASSERT_EQ(read.size(), expected.size()) << c.Name;
    int opaque_pixels = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i] >> 24, expected[i] >> 24) << c.Name << " " << i;
      if ((read[i] >> 24) == 0xFF) {
        ++opaque_pixels;
        EXPECT_EQ(read[i], expected[i]) << c.Name << " " << i;
      }
    }
    EXPECT_GT(opaque_pixels, 0) << c.Name;
  }
  EXPECT_TRUE(qxSkinReadTexturePixels(Element->GetGlyph()->GetTexture()).empty());
}

// Edges whose columns (or rows) are each of one colour are filled line by line where they stretch
// along those lines only; the pixels are those of stretching every part of the cell.
TEST_F(SkinDrawTest, EdgesOfUniformLinesFillAsTheyStretch) {
  TqxSkinImage* image = Element->GetImage();
  image->SetStates({esNormal, esHot});
  const TRect margins(4, 4, 4, 4);
  image->GetMargins()->SetRect(margins);
  // Two 12 x 12 cells side by side. Left and right edges: columns of one colour each, two of them
  // alike; top and bottom edges: rows of one colour each; the hot cell's left edge has a
  // translucent column and its top edge a pixel of another colour.
  paint_texture(image, 24, 12, [](int x, int y) {
    const bool hot = x >= 12;
    const int cx = x % 12, column = cx < 4 ? 0 : cx < 8 ? 1 : 2, row = y < 4 ? 0 : y < 8 ? 1 : 2;
    if (row == 1 && column != 1) {
      if (hot && column == 0 && cx == 1) return DWORD(0x80402010);
      return opaque(TColor(0x300000 * (column + 1) + 0x40 * (cx == 2 ? 1 : cx + 1)));
    }
    if (row != 1 && column == 1) {
      if (hot && row == 0 && cx == 5 && y == 2) return opaque(clWhite);
      return opaque(TColor(0x003000 * (row + 1) + 0x4000 * (y % 4)));
    }
    return opaque(TColor(0x200000 * (row * 3 + column + 1) + (x + y) % 2 * 0x10));
  });
  const TRect targets[] = {{2, 3, 32, 50}, {1, 1, 9, 10}, {0, 0, 11, 9}, {3, 2, 40, 13}, {5, 5, 17, 60}, {2, 2, 13, 37}};
  for (TqxSkinElementState state : {esNormal, esHot})
    for (const TRect& R : targets) {
      CanvasBitmap drawn(40, 60, kPaper), stretched(40, 60, kPaper);
      TRect cell;
      image->GetStateBounds(0, state, cell);
      TqxSkinCanvas canvas;
      canvas.BeginPaint(dc_of(drawn), R);
      canvas.DrawImage(image, R, cell);
      canvas.EndPaint();
      TqxGPCustomPaintCanvas* graphics = qxGPBeginPaint(dc_of(stretched), R);
      graphics->SetInterpolationMode(InterpolationModeDefault);
      TRect fitted = margins;
      qxSkinFitMargins(fitted, R);
      const auto parts = qxSkinSplitRect(R, fitted);
      const auto sources = qxSkinSplitRect(cell, margins);
      for (int part = 0; part < 9; ++part)
        if (!parts[std::size_t(part)].IsEmpty())
          qxGPDrawImageStretched(graphics->GetHandle(), parts[std::size_t(part)], sources[std::size_t(part)],
                                 image->GetTexture()->GetHandle(), 255);
      qxGPEndPaint(graphics);
      std::vector<DWORD> a, b;
      drawn.Pixels(a);
      stretched.Pixels(b);
      EXPECT_EQ(a, b) << state << " " << R.Left << "," << R.Top << "," << R.Right << "," << R.Bottom;
    }
}


// A colour given for a box of an element is the colour its drawing gives every pixel of the box:
// a parent's print is replaced by a fill of it.
TEST_F(SkinDrawTest, APlainFillIsWhatTheElementDrawsInTheBox) {
  const TRect R(0, 0, 40, 30), box(10, 10, 30, 20);
  const struct {
    const char* What;
    TColor GradientBegin, GradientEnd;
    bool Answers;
  } cases[] = {
      {"the colour alone", clNone, clNone, true},
      {"an empty image's gradient over it", clBlue, clLime, false},
      {"an empty image's one gradient colour over it", clBlue, clNone, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Element->SetColor(clRed);
    Element->GetImage()->SetGradientBeginColor(c.GradientBegin);
    Element->GetImage()->SetGradientEndColor(c.GradientEnd);
    CanvasBitmap b(R.Width(), R.Height(), kPaper);
    Element->Draw(dc_of(b), R, 0, esNormal);
    const DWORD fill = qxSkinElementPlainFill(Element, R, box);
    EXPECT_EQ(fill != 0, c.Answers);
    if (!fill) continue;
    const COLORREF expected = RGB(BYTE(fill >> 16), BYTE(fill >> 8), BYTE(fill));
    int differing = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
      for (int x = box.Left; x < box.Right; ++x) differing += b.At(x, y) != expected;
    EXPECT_EQ(differing, 0);
  }
}
} // namespace
} // namespace skins_draw_test
