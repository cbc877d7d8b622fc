/*
 * Runs the bar paint routines on small bitmaps and memory canvases and compares the pixels with
 * exact expectations, as single values or as pictures of characters; glyph modes, fonts and part
 * sizes are checked by what the routines return. Many expected colours are read from the system at
 * run time, so they follow the colour scheme in force. Tests that need shared brushes, painters or
 * theme data open a TqxUnitsScope first, and those objects last as long as the scope.
 * qxBarDingyGlyphsAllowed is state shared by the whole program, so the test that turns it off
 * turns it on again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bars/qxBar.h"
#include "bars/qxBarPaintRoutines.h"
#include "bars/qxBarFlatPainter.h"
#include "bars/qxBarPainter.h"
#include "foundation/qxCoreRoutines.h"
#include "foundation/qxThemeManager.h"
#include "foundation/qxUnits.h"
#include "platform/gdi/syscolors.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/win/winuser.h"
#include "testing/ReferenceImage.h"

namespace {

std::unique_ptr<TBitmap> NewBitmap(int AWidth, int AHeight, TColor AFill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(AWidth, AHeight);
  bitmap->GetCanvas()->GetBrush()->SetColor(AFill);
  bitmap->GetCanvas()->FillRect({0, 0, AWidth, AHeight});
  return bitmap;
}

// RGB, rows from the top.
std::vector<DWORD> RGBPixels(TBitmap* ABitmap) {
  std::vector<DWORD> pixels;
  qxReadBitmapPixels(ABitmap, pixels, true);
  // A 32-bit bitmap keeps blue in the lowest byte while RGB() keeps red there. Swapping turns a
  // red pixel 0xFF0000 into 0x0000FF, and the mask drops the top byte, which carries no colour.
  for (DWORD& pixel : pixels) pixel = qxSwapRedBlue(pixel) & 0xFFFFFF;
  return pixels;
}

// A tile whose every pixel tells where in the tile it lies: red is 16 × x, green 16 × y, and the
// top-left pixel is white so that each tile's corner shows.
std::unique_ptr<TBitmap> NumberedTile() {
  auto tile = NewBitmap(16, 16, clBlack);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      tile->GetCanvas()->SetPixel(x, y, x == 0 && y == 0 ? clWhite : TColor(RGB(x * 16, y * 16, 0x80)));
  return tile;
}

TEST(BarPaintRoutines, ABackgroundBitmapIsTiledAsOverTheSourceRectangle) {
  auto tile = NumberedTile();
  auto dest = NewBitmap(60, 40, clSilver);
  const TRect target(10, 10, 45, 25); // as large as the source (5, 5, 40, 20)
  // A bitmap is given, so the red passed as the fill colour must not appear in the result.
  qxBarFillRectWithBackground(dest->GetCanvas()->GetHandle(), target, TRect(5, 5, 40, 20), tile.get(), clRed);

  // Columns 0 to 2 and rows 0 to 1 of the tiling, moved by (-5, -5): each pixel shows the tile
  // pixel its source position falls on; nothing outside the target changed.
  std::vector<DWORD> pixels = RGBPixels(dest.get());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      DWORD expected = ColorToRGB(clSilver);
      if (target.Contains(TPoint(x, y))) {
        // Takes a target pixel back to its place in the tile. Pixel (10, 10) shows tile pixel (5,
        // 5); at (21, 21) both sums reach 16 and wrap to 0, so the white corner of the next tile
        // falls there.
        int tx = (x - target.Left + 5) % 16;
        int ty = (y - target.Top + 5) % 16;
        expected = tx == 0 && ty == 0 ? 0xFFFFFF : RGB(tx * 16, ty * 16, 0x80);
      }
      ASSERT_EQ(pixels[std::size_t(y) * 60 + x], expected) << x << "," << y;
    }
  auto picture = std::make_unique<kx::gdi::Surface>(60 * 4, 40 * 4);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      DWORD rgb = pixels[std::size_t(y / 4) * 60 + x / 4];
      picture->Row(y)[x] = 0xFF000000 | rgb;
    }
  kx::testing::ExpectMatchesReference(*picture, "bars_background_tiles");
}

// Right and bottom edges are exclusive: filling (2, 2, 6, 6) reaches pixel (5, 5) but not (6, 6).
// A brush passed as the last argument wins over the colour, and it stays the caller's to delete. A
// source rectangle of no width, here from 3 to 3, leaves the target alone although a bitmap is
// given.
TEST(BarPaintRoutines, WithoutABitmapTheColourFillsAndAnEmptySourceDrawsNothing) {
  auto dest = NewBitmap(20, 20, clSilver);
  HDC dc = dest->GetCanvas()->GetHandle();
  qxBarFillRectWithBackground(dc, TRect(2, 2, 6, 6), TRect(0, 0, 4, 4), nullptr, clRed);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  qxBarFillRectWithBackground(dc, TRect(10, 10, 12, 12), TRect(0, 0, 4, 4), nullptr, clRed, blue);
  DeleteObject(blue);
  auto tile = NumberedTile();
  qxBarFillRectWithBackground(dc, TRect(14, 0, 20, 6), TRect(3, 3, 3, 9), tile.get(), clRed);
  std::vector<DWORD> pixels = RGBPixels(dest.get());
  EXPECT_EQ(pixels[2 * 20 + 2], 0x0000FFu) << "red, as RGB";
  EXPECT_EQ(pixels[5 * 20 + 5], 0x0000FFu);
  EXPECT_EQ(pixels[6 * 20 + 6], ColorToRGB(clSilver));
  EXPECT_EQ(pixels[11 * 20 + 11], 0xFF0000u) << "the brush given";
  EXPECT_EQ(pixels[2 * 20 + 16], ColorToRGB(clSilver)) << "an empty source";
}

TEST(BarPaintRoutines, WithoutVisualStylesTheThemedColoursAreTheSystemOnes) {
  TqxUnitsScope units(qxFoundationUnits());
  // The expected values hold where no theme is found, so a themed desktop stops the test here. The
  // last argument is the state: 1 and 4 share the window background, but 4 has the grey text
  // colour.
  ASSERT_EQ(qxThemeHandleFor(totToolBar), nullptr) << "this desktop has no visual styles";
  EXPECT_EQ(qxBarThemedEditBackgroundColor(nullptr, 1), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(qxBarThemedEditBackgroundColor(nullptr, 4), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(qxBarThemedEditTextColor(nullptr, 1), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(qxBarThemedEditTextColor(nullptr, 4), GetSysColor(COLOR_GRAYTEXT));
  EXPECT_EQ(qxBarThemedToolbarColor(), GetSysColor(COLOR_BTNFACE));
}

using kx::gdi::test::Canvas;
using kx::gdi::test::Px;
using kx::gdi::test::Rows;

std::uint32_t SysPx(int AIndex) { return Px(GetSysColor(AIndex)); }

// Item arrows in their default colours: the text colour, the highlight text when selected, the
// shadow when disabled; a disabled arrow that is not flat stands on a highlight copy one pixel
// right and down.
TEST(BarPaintRoutines, ItemArrowsTakeTheirSizeFromTheRectangleAndTheirColourFromTheState) {
  // The three flags are enabled, selected and flat. An arrow of size n is n lines deep and 2n - 1
  // wide at its base: size 3 gives lines of 5, 3 and 1 pixels.
  Canvas down(12, 6);
  qxBarDrawArrowInRect(down.DC(), {0, 0, 12, 6}, 1, true, false, false); // f = 4: size 3
  EXPECT_EQ(down.Picture(SysPx(COLOR_BTNTEXT)), Rows({
                                                    "............",
                                                    "...#####....",
                                                    "....###.....",
                                                    ".....#......",
                                                    "............",
                                                    "............",
                                                }));
  // The ground is black here because the highlight text colour may be the same white as the
  // canvas's default ground, which would hide the arrow.
  Canvas right(8, 13, 0);
  qxBarDrawArrowInRect(right.DC(), {0, 0, 8, 13}, 0, true, true, false); // f = 7: size 4
  EXPECT_EQ(right.Picture(SysPx(COLOR_HIGHLIGHTTEXT), 0), Rows({
                                                              "........",
                                                              "........",
                                                              "........",
                                                              "..#.....",
                                                              "..##....",
                                                              "..###...",
                                                              "..####..",
                                                              "..###...",
                                                              "..##....",
                                                              "..#.....",
                                                              "........",
                                                              "........",
                                                              "........",
                                                          }));
  // Flipping every colour bit gives a ground that cannot equal the highlight colour, whatever the
  // scheme. Picture writes '?' for a pixel that is neither the colour asked for nor the ground, so
  // the highlight copy shows as '?' where the shadow arrow does not cover it.
  Canvas embossed(12, 6, SysPx(COLOR_BTNHIGHLIGHT) ^ 0xFFFFFF);
  const std::uint32_t background = SysPx(COLOR_BTNHIGHLIGHT) ^ 0xFFFFFF;
  qxBarDrawArrowInRect(embossed.DC(), {0, 0, 12, 6}, 1, false, false, false);
  std::string picture = embossed.Picture(SysPx(COLOR_BTNSHADOW), background);
  EXPECT_EQ(picture, Rows({
                         "............",
                         "...#####....",
                         "....###??...",
                         ".....#??....",
                         "......?.....",
                         "............",
                     }));
  EXPECT_EQ(embossed.At(7, 2), SysPx(COLOR_BTNHIGHLIGHT));
  Canvas flat(12, 6);
  qxBarDrawArrowInRect(flat.DC(), {0, 0, 12, 6}, 1, false, false, true);
  EXPECT_EQ(flat.Picture(SysPx(COLOR_BTNSHADOW)).find('?'), std::string::npos) << "no embossing";
  Canvas given(12, 6);
  qxBarDrawSizedItemArrow(given.DC(), {0, 0, 12, 6}, 1, 2, true, false, false, clRed);
  EXPECT_EQ(given.Picture(Px(RGB(255, 0, 0))), Rows({
                                                   "............",
                                                   "............",
                                                   "....###.....",
                                                   ".....#......",
                                                   "............",
                                                   "............",
                                               }));
}

TEST(BarPaintRoutines, FramesAndFocusRectangles) {
  // Two rings, one inside the other, follow one checker pattern: within them a dot is set where x
  // + y is even, so the dots of both rings meet diagonally.
  Canvas dotted(7, 6);
  qxBarDrawDoubleFocusRect(dotted.DC(), {0, 0, 7, 6});
  EXPECT_EQ(dotted.Picture(SysPx(COLOR_BTNTEXT)), Rows({
                                                      "#.#.#.#",
                                                      ".#.#.#.",
                                                      "#.....#",
                                                      ".#...#.",
                                                      "#.#.#.#",
                                                      ".#.#.#.",
                                                  }));
  Canvas framed(6, 6);
  // The double frame is two pixels wide, which leaves a hole of 2 by 2 in the 6 by 6 canvas, and a
  // frame round that hole fills it completely. The colour is passed as a system colour index.
  qxBarDrawDoubleFrame(framed.DC(), {0, 0, 6, 6}, COLOR_BTNSHADOW);
  qxBarFrameHighlightRect(framed.DC(), {2, 2, 4, 4});
  EXPECT_EQ(framed.Picture(SysPx(COLOR_BTNSHADOW)), Rows({
                                                        "######",
                                                        "######",
                                                        "##??##",
                                                        "##??##",
                                                        "######",
                                                        "######",
                                                    }));
  EXPECT_EQ(framed.At(2, 2), SysPx(COLOR_HIGHLIGHT));
}

// Polygons and clip changes leave the DC's pen, brush and other clip as they were.
TEST(BarPaintRoutines, PolygonsAndClipChangesLeaveTheDCAsTheyFoundIt) {
  Canvas c(8, 8);
  HGDIOBJ pen = GetCurrentObject(c.DC(), OBJ_PEN), brush = GetCurrentObject(c.DC(), OBJ_BRUSH);
  const TPoint square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  // The 3 is the index of the last point, not the number of points. As a count it would leave a
  // triangle whose closing edge runs through (3, 3), and that pixel would be outline blue.
  qxBarFillPolygon(c.DC(), square, 3, clRed, clBlue);
  EXPECT_EQ(GetCurrentObject(c.DC(), OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(c.DC(), OBJ_BRUSH), brush);
  EXPECT_EQ(c.At(1, 1), Px(RGB(0, 0, 255))) << "outline";
  EXPECT_EQ(c.At(3, 3), Px(RGB(255, 0, 0))) << "fill";

  // The ring between (1,1,7,7) and (2,2,6,6) leaves the clip; a union adds (0,0,2,2) back.
  Canvas clipped(8, 8);
  // The clip routine wants a canvas object, so one is wrapped round the test's DC. It is freed
  // before the framework canvas lets go of the DC, which belongs to the test canvas.
  TCanvas framework_canvas;
  framework_canvas.SetHandle(clipped.DC());
  auto* canvas = NewObject<TkxCanvas>(&framework_canvas);
  qxBarExcludeFrameFromClip(canvas, {1, 1, 7, 7}, {2, 2, 6, 6});
  qxBarUnionClipRect(clipped.DC(), {0, 0, 2, 2});
  // Filling the whole canvas makes the clip visible: black appears where the region lets drawing
  // through. In row 1 the ring takes out columns 1 to 6 and the union gives column 1 back, hence
  // two black pixels at the left.
  HBRUSH black = CreateSolidBrush(0);
  RECT all = {0, 0, 8, 8};
  FillRect(clipped.DC(), &all, black);
  DeleteObject(black);
  canvas->Free();
  framework_canvas.SetHandle(nullptr);
  EXPECT_EQ(clipped.Picture(0), Rows({
                                    "########",
                                    "##.....#",
                                    "#.####.#",
                                    "#.####.#",
                                    "#.####.#",
                                    "#.####.#",
                                    "#......#",
                                    "########",
                                }));
}

TEST(BarPaintRoutines, TheCheckerBrushAlternatesTheButtonFaceAndHighlight) {
  TqxUnitsScope units({&qxBarUnit});
  HBRUSH first = qxBarCheckerBrush();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(qxBarCheckerBrush(), first) << "made once";
  Canvas c(8, 8);
  RECT all = {0, 0, 8, 8};
  FillRect(c.DC(), &all, first);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(c.At(x, y), SysPx(x % 2 == y % 2 ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT)) << x << "," << y;
  // Rebuilding deletes the old brush, and GetObjectType answers 0 for a deleted handle. A brush
  // obtained earlier must therefore not be used after a rebuild; ask for it again.
  qxBarRebuildCheckerBrush();
  EXPECT_EQ(GetObjectType(first), 0u) << "the old brush is deleted";
  EXPECT_NE(qxBarCheckerBrush(), nullptr);
}

// The shared flat painter lives as long as the bar unit; once its end began nothing makes it again.
TEST(BarPaintRoutines, TheSharedFlatPainterLivesWithTheBarUnit) {
  {
    TqxUnitsScope units({&qxBarUnit});
    TqxBarFlatPainter* painter = qxBarFlatPainterInstance();
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(qxBarFlatPainterInstance(), painter);
  }
  // The inner block has ended the unit. The checker brush follows the same rule as the painter, so
  // a caller that runs this late gets null from both.
  EXPECT_EQ(qxBarFlatPainterInstance(), nullptr);
  EXPECT_EQ(qxBarCheckerBrush(), nullptr);
}

TEST(BarPaintRoutines, GlyphDrawModes) {
  ASSERT_GT(qxBarScreenColorDepth(), 8);
  struct Case {
    TqxBarGlyphStates State;
    TkxImageDrawMode Mode;
  };
  // The cases rank the states. Without gsEnabled the fading flag picks between faded and disabled,
  // and grey scale or dingy change nothing. With it grey scale beats the rest; dingy needs a glyph
  // that is not selected, and shadowed one that is selected and not down.
  const Case cases[] = {
      {{}, idmDisabled},
      {{gsFadedDisabledImages}, idmFaded},
      {{gsGrayScale, gsDingy}, idmDisabled},
      {{gsEnabled}, idmNormal},
      {{gsEnabled, gsGrayScale, gsDingy, gsShadowedSelection, gsSelected}, idmGrayScale},
      {{gsEnabled, gsDingy}, idmDingy},
      {{gsEnabled, gsDingy, gsSelected}, idmNormal},
      {{gsEnabled, gsShadowedSelection, gsSelected}, idmShadowed},
      {{gsEnabled, gsShadowedSelection, gsSelected, gsDown}, idmNormal},
      {{gsEnabled, gsShadowedSelection}, idmNormal},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(qxBarGlyphDrawMode(cases[i].State), cases[i].Mode) << i;
  // The flag is global, so it is turned on again for the tests that run later in the same program.
  qxBarDingyGlyphsAllowed = false;
  EXPECT_EQ(qxBarGlyphDrawMode({gsEnabled, gsDingy}), idmNormal);
  qxBarDingyGlyphsAllowed = true;
}

// The hatch and the glyphs draw inside their rectangles only; a disabled glyph is not the normal one.
TEST(BarPaintRoutines, HatchesAndGlyphsStayInsideTheirRectangles) {
  TqxUnitsScope units(qxFoundationUnits());
  auto glyph = NewBitmap(4, 4, clRed);
  glyph->GetCanvas()->SetPixel(0, 0, clWhite); // the bottom-left pixel decides transparency
  glyph->GetCanvas()->SetPixel(0, 3, clWhite);
  // Counts the pixels that differ from the white ground and reports those outside R. For the
  // normal glyph that gives 4 × 4 - 2 = 14, the two white corners taken off.
  auto changed = [](const Canvas& c, const TRect& R) {
    int inside = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (c.At(x, y) != 0x00FFFFFF) {
          EXPECT_TRUE(R.Contains(TPoint(x, y))) << x << "," << y;
          ++inside;
        }
    return inside;
  };
  Canvas hatch(10, 10);
  qxBarDrawDisabledHatch(hatch.DC(), {2, 2, 8, 8});
  EXPECT_GT(changed(hatch, {2, 2, 8, 8}), 0);

  Canvas normal(10, 10), disabled(10, 10), item(10, 10);
  qxBarDrawGlyphTransparent(normal.DC(), {3, 3, 7, 7}, glyph.get(), true);
  qxBarDrawGlyphTransparent(disabled.DC(), {3, 3, 7, 7}, glyph.get(), false);
  // With no image list and index -1 the item routine has the bitmap alone to draw from, and an
  // enabled item must look exactly like the plain transparent glyph.
  qxBarDrawItemGlyph(item.DC(), {3, 3, 7, 7}, {3, 3, 7, 7}, glyph.get(), nullptr, -1, {gsEnabled});
  EXPECT_EQ(changed(normal, {3, 3, 7, 7}), 14) << "the white corners stay transparent";
  EXPECT_EQ(normal.At(4, 4) & 0xFFFFFF, Px(RGB(255, 0, 0)));
  EXPECT_GT(changed(disabled, {3, 3, 7, 7}), 0);
  EXPECT_NE(disabled.At(4, 4) & 0xFFFFFF, Px(RGB(255, 0, 0)));
  EXPECT_EQ(item.Picture(Px(RGB(255, 0, 0))), normal.Picture(Px(RGB(255, 0, 0))));
}

// Only the grip's lines reach the DC; what the grip leaves in the button face stays as it was.
TEST(BarPaintRoutines, ATransparentSizeGripDrawsOnlyItsLines) {
  // The ground is red, so a button-face pixel found afterwards would be the grip's own background.
  // At least one line must have been drawn, while the top left pixel has to stay red.
  Canvas c(16, 16, Px(RGB(255, 0, 0)));
  qxBarDrawTransparentSizeGrip(c.DC(), {0, 0, 16, 16});
  int lines = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_NE(c.At(x, y), SysPx(COLOR_BTNFACE)) << x << "," << y;
      lines += c.At(x, y) != Px(RGB(255, 0, 0));
    }
  EXPECT_GT(lines, 0);
  EXPECT_EQ(c.At(0, 0), Px(RGB(255, 0, 0)));
}

TEST(BarPaintRoutines, CaptionAndEditFontsAreAtLeastElevenPixels) {
  TqxUnitsScope units(qxFoundationUnits());
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  TFont font;
  // LOGFONTW has room for 32 characters including the closing null, so the long name is cut to its
  // first 31.
  font.SetName(u"A face name longer than thirty-two characters");
  font.SetHeight(-30);
  LOGFONTW log{};
  HFONT system = qxBarCreateSmallCaptionFont(&font, true);
  GetObjectW(system, sizeof(log), &log);
  EXPECT_EQ(String(log.lfFaceName), String(metrics.lfSmCaptionFont.lfFaceName));
  EXPECT_EQ(log.lfHeight, metrics.lfSmCaptionFont.lfHeight);
  DeleteObject(system);
  HFONT own = qxBarCreateSmallCaptionFont(&font, false);
  GetObjectW(own, sizeof(log), &log);
  EXPECT_EQ(String(log.lfFaceName), String(u"A face name longer than thirty-"));
  EXPECT_LE(log.lfHeight, -11);
  DeleteObject(own);

  TFont* copy = nullptr;
  // A null copy makes the routine create the font, and the caller deletes it. With true the icon
  // title's height is used instead of the font's own: -9 would become -11, while -12 stays, as the
  // smaller number is the larger letter.
  qxBarCopyFont(&font, copy, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), font.GetName());
  EXPECT_EQ(copy->GetHeight(), -30);
  LOGFONTW icon_title{};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(icon_title), &icon_title, 0);
  qxBarCopyFont(&font, copy, true);
  EXPECT_EQ(copy->GetHeight(), std::min<LONG>(icon_title.lfHeight, -11));
  delete copy;
}

TEST(BarPaintRoutines, WithoutVisualStylesThePartSizesAreEmpty) {
  TqxUnitsScope units(qxFoundationUnits());
  EXPECT_EQ(qxBarThemedSmallCloseButtonSize(), TSize(0, 0));
  // Even without a theme the size box measures 2 by 2, unlike the close button, so zero is no
  // common sign that themes are off.
  EXPECT_EQ(qxBarThemedSizeBoxSize(), TSize(2, 2));
  EXPECT_EQ(qxBarNearestColor(static_cast<TColor>(RGB(1, 2, 3))), static_cast<TColor>(RGB(1, 2, 3)))
      << "a true-colour screen has every colour";
}

} // namespace
