/*
 * Exercises the canvas where results depend on fonts, angles or blending: pies, turned bitmaps,
 * text, translucent pictures, glyphs and image lists. Since glyph shapes vary with the font, text
 * tests first measure on the canvas itself and derive the expected rectangles from that, or
 * compare two drawings with each other. Fixed colours and pixel letters serve where the result is
 * exact. Each test prepares its own bitmaps, and the last one compares a sheet of placed, disabled
 * and turned text with a stored picture.
 */
#include <gtest/gtest.h>

#include "foundation/tests/GraphicsTestSupport.h"
#include "platform/framework/ImgList.h"
#include "platform/win/modules.h"
#include "testing/ReferenceImage.h"

namespace kx::graphics_test {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kGreen = 0x008000, kYellow = 0x00FFFF;

using CanvasTextTest = GraphicsTest;

TEST_F(CanvasTextTest, PieDrawsWholeTurnsAndSkipsSweepsTooSmallToShow) {
  // Draws one pie on a fresh bitmap and returns the bounds and number of its red pixels. Counting
  // the fill colour alone keeps the outline out of the result.
  auto ink_of_pie = [](int AStart, int ASweep, TRect R = {0, 0, 21, 21}) {
    CanvasBitmap b(21, 21);
    b.Canvas->SetBrushColor(clRed);
    b.Canvas->Pie(R, AStart, ASweep);
    int red = 0;
    TRect bounds = b.InkOf(kRed, &red);
    return std::pair{bounds, red};
  };
  CanvasBitmap ellipse(21, 21);
  ellipse.Canvas->SetBrushColor(clRed);
  ellipse.Canvas->Ellipse(0, 0, 21, 21);
  int ellipseRed = 0;
  TRect ellipseBounds = ellipse.InkOf(kRed, &ellipseRed);

  auto [full, fullRed] = ink_of_pie(30, 360);
  EXPECT_EQ(full, ellipseBounds);
  EXPECT_NEAR(fullRed, ellipseRed, 12); // the full ellipse, less one radius line
  // A sweep from 0 to 90 fills the upper right quarter: with the centre near (10, 10), nothing red
  // may lie left of column 10 or below row 10. A quarter disc of radius 10 has about 78 pixels, so
  // more than 40 leaves room for the outline.
  auto [quarter, quarterRed] = ink_of_pie(0, 90);
  EXPECT_GE(quarter.Left, 10);
  EXPECT_LE(quarter.Bottom, 11);
  EXPECT_GT(quarterRed, 40);
  // One degree at this radius: both ends round to the same pixel.
  EXPECT_EQ(ink_of_pie(10, 1).second, 0);
  // GDI takes two coinciding end points for a whole ellipse, so passing on such a sweep would
  // paint the full disc instead of nothing.
  EXPECT_EQ(ink_of_pie(10, 0).second, 0);
  // The rectangle runs from 5 to 5 and has no width to draw in.
  EXPECT_EQ(ink_of_pie(0, 90, {5, 5, 5, 15}).second, 0);
}

struct TurnCase {
  TkxRotationAngle Angle;
  bool Flip;
  const char* Result; // rows of the source's letters, '/' between rows
};

// The source is "abc/def"; each letter its own colour.
TEST_F(CanvasTextTest, BitmapsTurnAndFlipPixelForPixel) {
  // raPlus90 turns counter-clockwise: the right column "cf" becomes the top row. The flip comes
  // after the turn and swaps top and bottom, so "cf/be/ad" becomes "ad/be/cf". Quarter turns
  // change the bitmap from 3 by 2 to 2 by 3.
  const TurnCase cases[] = {
      {ra0, false, "abc/def"},      {ra0, true, "def/abc"},         {raPlus90, false, "cf/be/ad"},
      {raPlus90, true, "ad/be/cf"}, {raMinus90, false, "da/eb/fc"}, {raMinus90, true, "fc/eb/da"},
      {ra180, false, "fed/cba"},    {ra180, true, "cba/fed"},
  };
  const TColor colours[] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
  // Spells a bitmap out in letters, using its current size so that a wrong width or height shows
  // as well.
  auto letters = [&](TBitmap& ABitmap) {
    std::string s;
    for (int y = 0; y < ABitmap.GetHeight(); ++y) {
      if (y) s += '/';
      for (int x = 0; x < ABitmap.GetWidth(); ++x) {
        TColor pixel = ABitmap.GetCanvas()->GetPixel(x, y);
        // The question mark stays when no colour matches, so a blended or foreign pixel cannot
        // pass for a letter.
        s += '?';
        for (int i = 0; i < 6; ++i)
          if (ColorToRGB(colours[i]) == COLORREF(pixel)) s.back() = char('a' + i);
      }
    }
    return s;
  };
  for (const TurnCase& c : cases) {
    CanvasBitmap b(3, 2);
    // Lays the colours out row by row: i = 4 goes to column 1 of row 1 and is the letter e.
    for (int i = 0; i < 6; ++i) b.Bitmap.GetCanvas()->SetPixel(i % 3, i / 3, colours[i]);
    // The bitmap being turned is the one this canvas draws on, and the result replaces its
    // contents.
    b.Canvas->RotateBitmap(&b.Bitmap, c.Angle, c.Flip);
    EXPECT_EQ(letters(b.Bitmap), c.Result) << c.Angle << " flip " << c.Flip;
  }
  CanvasBitmap b(3, 2);
  for (int i = 0; i < 6; ++i) b.Bitmap.GetCanvas()->SetPixel(i % 3, i / 3, colours[i]);
  // Mirrors left and right, unlike the flip above; the outcome matches a half turn followed by
  // that flip.
  b.Canvas->FlipHorizontally(&b.Bitmap);
  EXPECT_EQ(letters(b.Bitmap), "cba/fed");
}

// Disabled text is drawn twice: in the highlight colour one pixel down and right, then in the
// shadow colour where enabled text would be.
TEST_F(CanvasTextTest, DisabledTextIsEmbossed) {
  const COLORREF highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
  // Single-line and word-broken text are both tried, as the embossing has to hold for either
  // layout.
  for (int flags : {kxSingleLine | kxAlignLeft | kxAlignTop, kxWordBreak | kxAlignLeft | kxAlignTop}) {
    CanvasBitmap enabled(80, 24, clBtnFace), disabled(80, 24, clBtnFace);
    for (CanvasBitmap* b : {&enabled, &disabled}) {
      // Smoothed glyph edges would be mixtures of colours, and the searches for exact colours
      // below would miss them.
      b->Canvas->GetFont()->SetQuality(fqNonAntialiased);
      b->Canvas->GetBrush()->SetStyle(bsClear);
      b->Canvas->GetFont()->SetColor(clBlack);
    }
    enabled.Canvas->DrawTexT(u"Embossed", {2, 2, 78, 22}, flags, true);
    disabled.Canvas->DrawTexT(u"Embossed", {2, 2, 78, 22}, flags, false);
    TRect text = enabled.InkOf(kBlack);
    // Without this an undrawn text would give empty bounds on both sides and the comparison would
    // say nothing.
    ASSERT_FALSE(text.IsEmpty()) << flags;
    EXPECT_EQ(disabled.InkOf(shadow), text) << flags;
    // The shadow is drawn second and can cover parts of the highlight. Its right and bottom edges
    // reach one pixel beyond the shadow, so those are the ones compared.
    TRect raised = disabled.InkOf(highlight);
    EXPECT_EQ(raised.Right, text.Right + 1) << flags;
    EXPECT_EQ(raised.Bottom, text.Bottom + 1) << flags;
    EXPECT_EQ(disabled.InkOf(kBlack), TRect()) << flags;
    EXPECT_EQ(disabled.Canvas->GetFont()->GetColor(), clBlack); // put back
    EXPECT_EQ(disabled.Canvas->GetBrush()->GetStyle(), bsClear);
  }
}

TEST_F(CanvasTextTest, TextExtentPlacesTheMeasuredSizeByTheAlignment) {
  CanvasBitmap b(10, 10);
  const String text = u"Extent";
  const TSize size = b.Canvas->TextExtent(text);
  ASSERT_GT(size.cx, 20);
  struct Case {
    int Flags;
    TPoint TopLeft;
  };
  // The rectangle is 100 wide and 60 high, and what the text leaves over decides the position. A
  // text 30 wide starts at 10 + 70 / 2 = 45 when centred and at 80 when set right. Without a
  // vertical flag it stays at the top.
  const Case cases[] = {
      {kxSingleLine | kxAlignLeft | kxAlignTop, {10, 20}},
      {kxSingleLine | kxAlignHCenter, {10 + (100 - size.cx) / 2, 20}},
      {kxSingleLine | kxAlignRight, {110 - size.cx, 20}},
      {kxSingleLine | kxAlignVCenter, {10, 20 + (60 - size.cy) / 2}},
      {kxSingleLine | kxAlignRight | kxAlignBottom, {110 - size.cx, 80 - size.cy}},
      {kxWordBreak | kxAlignBottom, {10, 80 - size.cy}},
  };
  for (const Case& c : cases) {
    TRect r{10, 20, 110, 80};
    // The rectangle is both input and output: it goes in as the space available and comes back as
    // the placed extent, so each case starts with a new one.
    b.Canvas->TextExtent(text, r, c.Flags);
    EXPECT_EQ(r, TRect(c.TopLeft.X, c.TopLeft.Y, c.TopLeft.X + size.cx, c.TopLeft.Y + size.cy)) << c.Flags;
  }
  // A rectangle without width is given one to measure in.
  TRect r{10, 20, 10, 80};
  b.Canvas->TextExtent(text, r, kxAlignLeft | kxAlignTop);
  EXPECT_EQ(r.Width(), size.cx);
  EXPECT_EQ(b.Canvas->TextWidth(text), size.cx);
  EXPECT_EQ(b.Canvas->TextHeight(text), size.cy);
  TFont bigger;
  UseTestFont(&bigger, -24);
  // FontHeight measures the font it is given, not the canvas's own, whose height is size.cy.
  EXPECT_GT(b.Canvas->FontHeight(&bigger), size.cy);
}

// Turned text is upright text in a turned bitmap: turned back, it is the upright drawing exactly.
TEST_F(CanvasTextTest, TurnedTextTurnsBackIntoTheUprightDrawing) {
  const int flags = kxAlignLeft | kxAlignTop;
  CanvasBitmap upright(64, 20);
  upright.Canvas->DrawTexT(u"Turn Ab", {0, 0, 64, 20}, flags, true);
  std::vector<DWORD> expected;
  upright.Pixels(expected);
  // Blank bitmaps would also compare equal after any turn, so there has to be real text first.
  ASSERT_GT(upright.InkBesides(kWhite).Width(), 30);
  for (TkxRotationAngle angle : {raPlus90, raMinus90, ra180}) {
    const bool quarter = angle != ra180;
    // A quarter turn swaps width and height. Starting from 20 by 64, turning back yields 64 by 20
    // again, and the two pixel arrays have the same length.
    CanvasBitmap turned(quarter ? 20 : 64, quarter ? 64 : 20);
    turned.Canvas->DrawTexT(u"Turn Ab", {0, 0, turned.Width(), turned.Height()}, flags, true, angle);
    // Applies the opposite turn in place. No tolerance is allowed afterwards, as turning by right
    // angles only moves pixels.
    turned.Canvas->RotateBitmap(&turned.Bitmap, kxInverseRotation(angle));
    std::vector<DWORD> pixels;
    turned.Pixels(pixels);
    EXPECT_EQ(pixels, expected) << angle;
  }
}

TEST_F(CanvasTextTest, StringBoundsFollowTheLinesTheTextBreaksInto) {
  CanvasBitmap b(10, 10);
  TkxCanvas* c = b.Canvas;
  const int h = c->TextHeight(u"Zq");
  // The space at the break goes to the second line, so its width is measured with the space in
  // front.
  const int first = c->TextWidth(u"one two"), second = c->TextWidth(u" three");
  // Two pixels wider than the first line: "one two" fits and the third word has to wrap.
  const TRect r{5, 10, 5 + first + 2, 200};
  struct Case {
    int Flags;
    TRectArray Expected;
  };
  // Each line gets its own rectangle, aligned by its own width. For bottom alignment the block of
  // two lines ends at 200, so the first starts at 200 - 2 * h.
  const Case cases[] = {
      {kxAlignLeft | kxWordBreak, {{5, 10, 5 + first, 10 + h}, {5, 10 + h, 5 + second, 10 + 2 * h}}},
      {kxAlignRight | kxWordBreak,
       {{r.Right - first, 10, r.Right, 10 + h}, {r.Right - second, 10 + h, r.Right, 10 + 2 * h}}},
      {kxAlignLeft | kxWordBreak | kxAlignBottom,
       {{5, 200 - 2 * h, 5 + first, 200 - h}, {5, 200 - h, 5 + second, 200}}},
  };
  for (const Case& test : cases) {
    TRectArray bounds;
    c->GetTextStringsBounds(u"one two three", r, test.Flags, true, bounds);
    EXPECT_EQ(bounds, test.Expected) << test.Flags;
  }
  // A line break ends a line whatever the width; a CR LF pair is one break; prefixes are dropped.
  TRectArray bounds;
  // The ampersand takes no room, so the first line is as wide as "ab". If CR and LF counted
  // separately, an extra line would push "cd" down to 2 * h.
  c->GetTextStringsBounds(u"&ab\r\ncd", {0, 0, 300, 100}, kxAlignLeft | kxShowPrefix, true, bounds);
  EXPECT_EQ(bounds, (TRectArray{{0, 0, c->TextWidth(u"ab"), h}, {0, h, c->TextWidth(u"cd"), 2 * h}}));
  bounds.clear();
  // Empty text yields no rectangle at all, rather than one without width.
  c->GetTextStringsBounds(u"", {0, 0, 300, 100}, kxAlignLeft, true, bounds);
  EXPECT_TRUE(bounds.empty());
}

TEST_F(CanvasTextTest, WrappedTextIsPlacedAtTheBottomOrTheMiddle) {
  CanvasBitmap b(10, 10);
  TkxCanvas* c = b.Canvas;
  const int h = c->TextHeight(u"Zq");
  const String text = u"first second";
  // Wide enough for the longer word but not for both, which forces exactly one break.
  const int width = c->TextWidth(u"second") + 2; // two lines
  struct Case {
    TkxAlignmentVert Alignment;
    bool Enabled, EndEllipsis;
    int Top;
  };
  // With a line height of 16, two lines put the top at 68 for the bottom and 34 for the middle.
  // Disabled text keeps one pixel free for its highlight and starts at 67. With the ellipsis, 100
  // / 16 allows six whole lines, 96 pixels, so the top is 4.
  const Case cases[] = {
      {vaTop, true, false, 0},
      {vaBottom, true, false, 100 - 2 * h},
      {vaCenter, true, false, (100 - 2 * h) / 2},
      {vaBottom, false, false, 100 - 1 - 2 * h},
      // With an ellipsis the whole lines that fit count, not the text.
      {vaBottom, true, true, 100 - (100 / h) * h},
  };
  for (const Case& test : cases) {
    TRect r{0, 0, width, 100};
    c->AlignMultiLineTextRectVertically(r, text, test.Alignment, true, false, test.Enabled, false,
                                        test.EndEllipsis);
    // Just the top edge moves; the left, right and bottom edges stay as they were passed in.
    EXPECT_EQ(r, TRect(0, test.Top, width, 100)) << test.Alignment << test.Enabled << test.EndEllipsis;
  }
}

TEST_F(CanvasTextTest, TranslucentBitmapsBlendTheSameWithAndWithoutTheBlendingLibrary) {
  auto black = SolidBitmap(4, 4, clBlack), red = SolidBitmap(4, 4, clRed);
  // Puts a 4 by 4 black bitmap at (1, 1) with opacity 64 of 255. Pixel (2, 2) lies inside it and
  // (0, 0) outside. A given background is blended against in place of the white already on the
  // canvas.
  auto blend = [&](TBitmap* ABackground) {
    CanvasBitmap b(6, 6);
    b.Canvas->TransparentDraw(1, 1, black.get(), 64, ABackground);
    return std::pair{b.At(2, 2), b.At(0, 0)};
  };
  ASSERT_TRUE(kxAlphaBlendAvailable());
  auto withLibrary = blend(nullptr), withLibraryOnRed = blend(red.get());
  // Without the library the unit falls back to blending each pixel itself.
  kx::win::UnregisterModule(u"msimg32.dll");
  // The units have to start again to notice that the module is gone, which the next check
  // confirms.
  RestartUnits();
  EXPECT_FALSE(kxAlphaBlendAvailable());
  auto byPixel = blend(nullptr), byPixelOnRed = blend(red.get());
  kx::win::RegisterModuleExport(u"msimg32.dll", "AlphaBlend", &AlphaBlend);
  kx::win::RegisterModuleExport(u"msimg32.dll", "GradientFill", &GradientFill);
  kx::win::RegisterModuleExport(u"msimg32.dll", "TransparentBlt", &TransparentBlt);

  // Black at 64 takes a quarter off the brightness: 255 * (255 - 64) / 255 = 191. On the red
  // background the same holds for the red channel, and the others stay at zero.
  const COLORREF grey = RGB(191, 191, 191), darkRed = RGB(191, 0, 0);
  for (auto [result, name] : {std::pair{withLibrary, "library"}, std::pair{byPixel, "by pixel"}}) {
    // One step of tolerance, since the two ways of blending may round differently.
    EXPECT_NEAR(GetRValue(result.first), GetRValue(grey), 1) << name;
    EXPECT_EQ(GetRValue(result.first), GetBValue(result.first)) << name;
    EXPECT_EQ(result.second, kWhite) << name; // outside the bitmap
  }
  for (auto result : {withLibraryOnRed, byPixelOnRed}) {
    EXPECT_NEAR(GetRValue(result.first), GetRValue(darkRed), 1);
    EXPECT_EQ(GetBValue(result.first), 0);
  }
}

TEST_F(CanvasTextTest, GlyphsLeaveTheirTransparentColourOut) {
  auto glyph = SolidBitmap(4, 4, clFuchsia);
  glyph->GetCanvas()->GetBrush()->SetColor(clBlack);
  // A black square of 2 by 2 in a fuchsia surround. Drawn at (1, 1), its surround begins at that
  // pixel and the black at (2, 2).
  glyph->GetCanvas()->FillRect({1, 1, 3, 3});
  struct Case {
    bool Enabled;
    TColor Background;
    COLORREF Corner;
  };
  // With clNone the green canvas shows through the surround; with a colour, that colour fills it.
  // Being disabled changes the black part but not this choice.
  for (const Case& c : {Case{true, clNone, kGreen}, Case{true, clYellow, kYellow},
                        Case{false, clNone, kGreen}, Case{false, clYellow, kYellow}}) {
    CanvasBitmap b(6, 6, clGreen);
    b.Canvas->DrawGlyph(1, 1, glyph.get(), c.Enabled, c.Background);
    EXPECT_EQ(b.At(1, 1), c.Corner) << c.Enabled << " " << c.Background;
    EXPECT_EQ(b.At(0, 0), kGreen);
    if (c.Enabled)
      EXPECT_EQ(b.At(2, 2), kBlack);
    else
      EXPECT_NE(b.At(2, 2), kBlack); // greyed
  }
}

TEST_F(CanvasTextTest, ImagesOutsideTheListDrawNothing) {
  TCustomImageList images(4, 4);
  images.Add(SolidBitmap(4, 4, clRed).get(), nullptr);
  CanvasBitmap b(6, 6);
  // The list holds one image, so index 1 is just past its end, and -1 lies before its start.
  b.Canvas->DrawImage(&images, 1, 1, 1);
  b.Canvas->DrawImage(&images, 1, 1, -1);
  EXPECT_EQ(b.InkBesides(kWhite), TRect());
  b.Canvas->DrawImage(&images, 1, 1, 0);
  EXPECT_EQ(b.InkOf(kRed), TRect(1, 1, 5, 5));
  // The skipped calls and the drawn one must all leave the canvas unlocked.
  EXPECT_EQ(b.Canvas->GetCanvas()->GetLockCount(), 0);
}

TEST_F(CanvasTextTest, FontAngleSetsTheEscapement) {
  CanvasBitmap b(4, 4);
  b.Canvas->SetFontAngle(90);
  LOGFONTW lf{};
  ASSERT_TRUE(kxReadLogFont(b.Canvas->GetFont()->GetHandle(), lf));
  // GDI counts escapement in tenths of a degree, so 90 becomes 900. Restricting the choice to
  // TrueType keeps out raster fonts, which cannot be turned freely.
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
  EXPECT_EQ(lf.lfOrientation, 0);
}

// The object readers answer what the handle holds, and nothing for no handle.
TEST_F(CanvasTextTest, ObjectReadersAnswerTheHandlesDescription) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPEN pen = CreatePen(PS_DASH, 1, RGB(4, 5, 6));
  LOGBRUSH lb{};
  ASSERT_TRUE(kxReadLogBrush(brush, lb));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  // The entry without a result reads the same, and a missing destination reads nothing.
  LOGBRUSH forwarded{};
  kxReadLogBrush(brush, &forwarded);
  EXPECT_EQ(forwarded.lbColor, RGB(1, 2, 3));
  // Nothing can be compared here; the call just has to return without writing.
  kxReadLogBrush(brush, static_cast<LOGBRUSH*>(nullptr));
  LOGPEN lp{};
  ASSERT_TRUE(kxReadLogPen(pen, lp));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 1);
  EXPECT_EQ(lp.lopnColor, RGB(4, 5, 6));
  // A null handle is reported as failure, so a caller can tell it from a brush that was read.
  EXPECT_FALSE(kxReadLogBrush(nullptr, lb));
  DeleteObject(pen);
  DeleteObject(brush);
}

// Alignments placed by hand and by DrawTextW, disabled text, and turned text.
TEST_F(CanvasTextTest, TextSheet) {
  CanvasBitmap b(300, 176, clBtnFace);
  TkxCanvas* c = b.Canvas;
  c->GetFont()->SetQuality(fqNonAntialiased);
  const int single = kxSingleLine;
  const TRect cells[] = {{4, 4, 100, 30}, {104, 4, 200, 30}, {204, 4, 296, 30}};
  const int placements[] = {single | kxAlignLeft | kxAlignTop, single | kxAlignHCenter | kxAlignVCenter,
                            single | kxAlignRight | kxAlignBottom};
  for (int i = 0; i < 3; ++i) {
    c->FrameRect(cells[i], clGray);
    // Repeated after each frame because frames are painted with this same brush, and a solid brush
    // would fill the background behind the letters.
    c->GetBrush()->SetStyle(bsClear);
    c->DrawTexT(u"Placed", cells[i], placements[i], true);
  }
  c->DrawTexT(u"Disabled", {4, 34, 100, 60}, single | kxAlignHCenter | kxAlignVCenter, false);
  c->DrawTexT(u"Wrapped and disabled", {104, 34, 170, 90}, kxWordBreak | kxAlignVCenter, false);
  c->DrawTexT(u"With ellipsis at the end", {180, 34, 296, 60}, single | kxEndEllipsis | kxAlignVCenter, true);
  // Quarter-turned text runs along the height, so its rectangles are 20 wide and 108 high.
  c->DrawTexT(u"Up the side", {4, 64, 24, 172}, kxAlignLeft | kxAlignTop, true, raPlus90);
  c->DrawTexT(u"Down the side", {30, 64, 50, 172}, kxAlignLeft | kxAlignTop, true, raMinus90);
  c->DrawTexT(u"Upside down", {60, 100, 160, 120}, kxAlignLeft | kxAlignTop, true, ra180);
  // This overload takes the two alignments as separate values instead of combined flags.
  c->DrawTexT(u"Right", {180, 100, 296, 172}, taRightJustify, vaBottom, false, false);
  kx::testing::ExpectMatchesReference(*b.Picture(), "foundation_canvas_text");
}

} // namespace
} // namespace kx::graphics_test
