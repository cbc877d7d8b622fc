/*
 * Draws and measures text through GDI calls on small canvases and checks the answers against each
 * other, against the pixels read back and against the shaping engine. Most tests select a font
 * into a canvas, take a width or height from the measuring calls as the yardstick, then draw and
 * compare the bounds or number of coloured pixels with it. Expected values are therefore mostly
 * relations between results, not fixed pixel widths. Alignment, background mode, spacing and
 * earlier drawings persist in a canvas, so a test that reuses one must reset what would disturb
 * its next step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <numeric>

#include "platform/gdi/font_face.h"
#include "platform/gdi/fontconfig_match.h"
#include "platform/gdi/tests/GdiFixture.h"
#include "platform/gdi/wingdi_text.h"

using kx::gdi::test::Canvas;
using kx::gdi::test::Px;

namespace {

// A negative height asks for the em size and a positive one for the whole cell, so -11 and 11 give
// different fonts. Escapement is in tenths of a degree, and orientation is set to the same value
// so that glyphs turn with their baseline. The caller owns the returned handle.
HFONT make_font(int AHeight, const char16_t* AFace = u"Tahoma", int AWeight = FW_NORMAL, int AEscapement = 0,
                BYTE AQuality = DEFAULT_QUALITY, bool AUnderline = false, bool AStrikeOut = false) {
  LOGFONTW log{};
  log.lfHeight = AHeight;
  log.lfWeight = AWeight;
  log.lfEscapement = AEscapement;
  log.lfOrientation = AEscapement;
  log.lfQuality = AQuality;
  log.lfUnderline = AUnderline;
  log.lfStrikeOut = AStrikeOut;
  log.lfCharSet = DEFAULT_CHARSET;
  std::size_t n = std::char_traits<char16_t>::length(AFace);
  // No terminator is copied: the zeroed structure supplies it, so the name may have at most
  // LF_FACESIZE - 1 characters.
  std::copy(AFace, AFace + n, log.lfFaceName);
  return CreateFontIndirectW(&log);
}

// A canvas with a font selected, transparent background and black text.
class TextCanvas : public Canvas {
public:
  // Takes ownership of the font. The font that was selected before is kept so that the destructor
  // can put it back.
  TextCanvas(int AWidth, int AHeight, HFONT AFont) : Canvas(AWidth, AHeight), FFont(AFont) {
    FOld = SelectObject(DC(), FFont);
    SetBkMode(DC(), TRANSPARENT);
    SetTextColor(DC(), 0);
  }
  // The font must leave the DC before it is deleted, because a GDI object should not be destroyed
  // while selected. This body runs before the base class's destructor, so the DC can still be used
  // here.
  ~TextCanvas() {
    SelectObject(DC(), FOld);
    DeleteObject(FFont);
  }
  TEXTMETRICW Metrics() {
    TEXTMETRICW tm{};
    GetTextMetricsW(DC(), &tm);
    return tm;
  }
  // Measures with the DC's present state, so character spacing or justification set by a test is
  // part of the answer.
  SIZE Extent(const String& AText) {
    SIZE size{};
    GetTextExtentPoint32W(DC(), AText.c_str(), static_cast<int>(AText.size()), &size);
    return size;
  }
  // Bounds of everything that is not white: left, top, right, bottom (exclusive); all 0 if none.
  RECT Ink(std::uint32_t APaper = 0x00FFFFFF) {
    // The rectangle starts inside out so that the first inked pixel sets all four edges. A single
    // dark pixel at (3, 4) gives {3, 4, 4, 5}, since right and bottom are one past the ink. The
    // mask ignores the top byte of a pixel, so the paper colour must be given without one.
    RECT r{Width(), Height(), 0, 0};
    bool any = false;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if ((At(x, y) & 0xFFFFFF) != APaper) {
          any = true;
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return any ? r : RECT{0, 0, 0, 0};
  }
  // Counts exact matches only, so the grey edge pixels of antialiased text are not counted as
  // black. Pixels are 0xRRGGBB while a COLORREF has red in the low byte: text set with RGB(0, 0,
  // 255) is counted as 0x0000FF.
  int Count(std::uint32_t APixel) {
    int n = 0;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) n += (At(x, y) & 0xFFFFFF) == APixel;
    return n;
  }

private:
  HFONT FFont;
  HGDIOBJ FOld;
};

// The rectangle is passed by reference because DT_CALCRECT writes the measured size back into it.
int draw_text(HDC ADC, const String& AText, RECT& ARect, UINT AFormat) {
  return DrawTextW(ADC, AText.c_str(), static_cast<int>(AText.size()), &ARect, AFormat);
}

} // namespace

TEST(TextDC, SelectedFontMetricsAndName) {
  TextCanvas canvas(10, 10, make_font(-11));
  TEXTMETRICW tm = canvas.Metrics();
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // At height -11 the em is 11 pixels, so whatever the cell has beyond that is internal leading: a
  // cell of 13 would have 2.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
  EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
  WCHAR face[LF_FACESIZE];
  // The count includes the terminator: six letters and one zero. A null buffer asks for the same
  // count, and a buffer of 4 keeps three letters and the terminator.
  EXPECT_EQ(GetTextFaceW(canvas.DC(), LF_FACESIZE, face), 7);
  EXPECT_EQ(String(face), u"Tahoma");
  EXPECT_EQ(GetTextFaceW(canvas.DC(), 0, nullptr), 7);
  EXPECT_EQ(GetTextFaceW(canvas.DC(), 4, face), 4);
  EXPECT_EQ(String(face), u"Tah");
  // Cell heights are kept exactly.
  TextCanvas cell(10, 10, make_font(20));
  // A positive height is the cell height, ascent plus descent, so no leading is added to it.
  EXPECT_EQ(cell.Metrics().tmHeight, 20);
  // A fresh DC holds the system font; the GUI font is the dialog face at 8 points.
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW system{};
  GetTextMetricsW(dc, &system);
  EXPECT_EQ(system.tmHeight, 16);
  EXPECT_EQ(system.tmWeight, FW_BOLD);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  // Twelve characters and the terminator. The DC reports the logical face name, whatever face is
  // used to draw it.
  EXPECT_EQ(GetTextFaceW(dc, LF_FACESIZE, face), 13);
  EXPECT_EQ(String(face), u"MS Shell Dlg");
  DeleteDC(dc);
  EXPECT_FALSE(GetTextMetricsW(nullptr, &tm));
}

TEST(TextDC, EveryMeasuringPathAgrees) {
  TextCanvas canvas(400, 40, make_font(-13));
  // The text has a kerning pair and a possible ligature, so a path that merely added up the widths
  // of single characters could disagree with one that shapes the whole line.
  const String text = u"Measured the same, AVA office";
  const int n = static_cast<int>(text.size());
  SIZE extent = canvas.Extent(text);
  EXPECT_EQ(extent.cy, canvas.Metrics().tmHeight);
  std::vector<INT> partial(text.size());
  INT fit = 0;
  SIZE exSize{};
  ASSERT_TRUE(GetTextExtentExPointW(canvas.DC(), text.c_str(), n, 1000, &fit, partial.data(), &exSize));
  EXPECT_EQ(fit, n);
  // Partial extents are running totals, so the last one is the width of the whole text.
  EXPECT_EQ(partial.back(), extent.cx);
  EXPECT_EQ(exSize.cx, extent.cx);
  RECT calc{0, 0, 0, 0};
  EXPECT_EQ(draw_text(canvas.DC(), text, calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX), extent.cy);
  EXPECT_EQ(calc.right, extent.cx);
  EXPECT_EQ(calc.bottom, extent.cy);
  // The result packs the width in the low word and the height in the high word. With no tab in the
  // text it must match the plain extent.
  EXPECT_EQ(LOWORD(GetTabbedTextExtentW(canvas.DC(), text.c_str(), n, 0, nullptr)), extent.cx);
  // Drawn, the ink covers the extent.
  EXPECT_EQ(LOWORD(TabbedTextOutW(canvas.DC(), 10, 5, text.c_str(), n, 0, nullptr, 0)), extent.cx);
  RECT ink = canvas.Ink();
  // Ink may start or end a little off the advance box because of side bearings and smoothing,
  // hence the tolerances.
  EXPECT_NEAR(ink.left, 10, 1);
  EXPECT_NEAR(ink.right, 10 + extent.cx, 2);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + extent.cy);
  // Widths of characters with no kerning between them add up to the extent.
  const String digits = u"0123456789";
  std::vector<INT> widths(10);
  ASSERT_TRUE(GetCharWidth32W(canvas.DC(), u'0', u'9', widths.data()));
  EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), canvas.Extent(digits).cx);
  std::vector<ABC> abc(10);
  ASSERT_TRUE(GetCharABCWidthsW(canvas.DC(), u'0', u'9', abc.data()));
  // A and C are the side bearings and may be negative, so only the sum of all three is the
  // advance.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, widths[i]);
  // Fitting counts the characters whose partial extent is within the limit.
  ASSERT_TRUE(GetTextExtentExPointW(canvas.DC(), text.c_str(), n, partial[4], &fit, nullptr, nullptr));
  // The limit is exactly the width of the first five characters. The fifth still fits because the
  // limit is inclusive, and the sixth goes past it.
  EXPECT_EQ(fit, 5);
}

TEST(TextDC, SpacingWidensText) {
  TextCanvas canvas(10, 10, make_font(-13));
  const String text = u"a b c";
  int plain = canvas.Extent(text).cx;
  EXPECT_EQ(SetTextCharacterExtra(canvas.DC(), 3), 0);
  // The extra is added after every character, the last one included: 5 characters at 3 pixels make
  // 15.
  EXPECT_EQ(canvas.Extent(text).cx, plain + 15);
  RECT calc{0, 0, 0, 0};
  draw_text(canvas.DC(), text, calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, plain + 15);
  // The extra is cleared first so that the next width shows justification alone.
  SetTextCharacterExtra(canvas.DC(), 0);
  ASSERT_TRUE(SetTextJustification(canvas.DC(), 9, 2));
  // The 9 pixels are shared by the two spaces and must all be handed out, although 9 does not
  // divide evenly by 2.
  EXPECT_EQ(canvas.Extent(text).cx, plain + 9);
  SetTextJustification(canvas.DC(), 0, 0);
  EXPECT_EQ(canvas.Extent(text).cx, plain);
}

TEST(TextDC, AlignsOnTheReferencePoint) {
  TextCanvas canvas(200, 60, make_font(-16));
  const String text = u"Align";
  const int n = static_cast<int>(text.size());
  TEXTMETRICW tm = canvas.Metrics();
  SIZE extent = canvas.Extent(text);
  struct Row {
    UINT Align;
    int Left, Top; // where the text's cell should start for reference point (100, 30)
  };
  // Each row turns the alignment into the cell's expected corner. With an extent of 35, for
  // example, right alignment starts at 65 and centring at 100 - 17 = 83, as the half is rounded
  // down.
  const Row rows[] = {
      {TA_LEFT | TA_TOP, 100, 30},
      {TA_RIGHT | TA_TOP, 100 - extent.cx, 30},
      {TA_CENTER | TA_TOP, 100 - extent.cx / 2, 30},
      {TA_LEFT | TA_BASELINE, 100, 30 - tm.tmAscent},
      {TA_LEFT | TA_BOTTOM, 100, 30 - tm.tmHeight},
  };
  for (const Row& row : rows) {
    // Without a fresh white canvas, the bounds would also take in the cells drawn by earlier rows.
    canvas.Fill(0x00FFFFFF);
    SetTextAlign(canvas.DC(), row.Align);
    SetBkMode(canvas.DC(), OPAQUE);
    SetBkColor(canvas.DC(), RGB(255, 0, 0));
    TextOutW(canvas.DC(), 100, 30, text.c_str(), n);
    // The opaque cell shows exactly where the text went.
    RECT cell = canvas.Ink();
    EXPECT_EQ(cell.left, row.Left) << row.Align;
    EXPECT_EQ(cell.top, row.Top) << row.Align;
    EXPECT_EQ(cell.right - cell.left, extent.cx) << row.Align;
    EXPECT_EQ(cell.bottom - cell.top, tm.tmHeight) << row.Align;
  }
  // The current position moves on by the text's width.
  canvas.Fill(0x00FFFFFF);
  SetBkMode(canvas.DC(), TRANSPARENT);
  // With TA_UPDATECP the text starts at the current position and the coordinates given to TextOutW
  // are ignored, which is why both calls can pass zeros. Left and top are the zero flags, so they
  // apply here as well.
  SetTextAlign(canvas.DC(), TA_UPDATECP);
  MoveToEx(canvas.DC(), 10, 10, nullptr);
  TextOutW(canvas.DC(), 0, 0, text.c_str(), n);
  TextOutW(canvas.DC(), 0, 0, text.c_str(), n);
  POINT cp{};
  GetCurrentPositionEx(canvas.DC(), &cp);
  EXPECT_EQ(cp.x, 10 + 2 * extent.cx);
  EXPECT_EQ(cp.y, 10);
  EXPECT_EQ(GetTextAlign(canvas.DC()), TA_UPDATECP);
}

TEST(TextDC, TabbedTextStops) {
  TextCanvas canvas(200, 30, make_font(-13));
  const int b = canvas.Extent(u"b").cx, c = canvas.Extent(u"c").cx, d = canvas.Extent(u"d").cx;
  const INT interval[] = {50};
  const INT stops[] = {30, 80};
  // A single stop is an interval that repeats: the tab takes the pen from the end of "a" to 50,
  // and "b" follows.
  EXPECT_EQ(LOWORD(GetTabbedTextExtentW(canvas.DC(), u"a\tb", 3, 1, interval)), 50 + b);
  // Several stops are positions used in turn: "b" starts at 30 and "c" at 80.
  EXPECT_EQ(LOWORD(GetTabbedTextExtentW(canvas.DC(), u"a\tb\tc", 5, 2, stops)), 80 + c);
  // Past the last stop a tab takes no room.
  EXPECT_EQ(LOWORD(GetTabbedTextExtentW(canvas.DC(), u"a\tb\tc\td", 7, 2, stops)), 80 + c + d);
  EXPECT_EQ(HIWORD(GetTabbedTextExtentW(canvas.DC(), u"a\tb", 3, 1, interval)), canvas.Metrics().tmHeight);
  // Stops count from the tab origin, not from where the text starts.
  LONG drawn = TabbedTextOutW(canvas.DC(), 10, 5, u"a\tb", 3, 1, interval, 0);
  // The text starts at 10 and the stop lies at 50 from an origin of 0, so the tab ends 40 pixels
  // into the text. The returned width is relative to the start, while the ink below is checked at
  // its place on the canvas.
  EXPECT_EQ(LOWORD(drawn), 40 + b);
  EXPECT_NEAR(canvas.Ink().right, 50 + b, 2);
  // Hostile stops and origins are bounded.
  const INT wild[] = {INT_MIN, INT_MAX};
  EXPECT_NE(TabbedTextOutW(canvas.DC(), INT_MAX, 0, u"a\tb\tc", 5, 2, wild, INT_MIN), 0);
  EXPECT_NE(GetTabbedTextExtentW(canvas.DC(), u"a\tb", 3, 1, wild), 0u);
}

TEST(TextDC, BackgroundColourAndTextColour) {
  // Smoothing is turned off because blended edge pixels would be neither of the two colours
  // counted below.
  TextCanvas canvas(100, 30, make_font(-16, u"Tahoma", FW_NORMAL, 0, NONANTIALIASED_QUALITY));
  SetTextColor(canvas.DC(), RGB(0, 0, 255));
  SetBkColor(canvas.DC(), RGB(0, 255, 0));
  SetBkMode(canvas.DC(), OPAQUE);
  TextOutW(canvas.DC(), 5, 5, u"Opaque", 6);
  SIZE extent = canvas.Extent(u"Opaque");
  // Every pixel of the cell is either background or text; nothing outside it changed.
  int cell = extent.cx * extent.cy;
  EXPECT_EQ(canvas.Count(0x0000FF) + canvas.Count(0x00FF00), cell);
  EXPECT_GT(canvas.Count(0x0000FF), 20);
  // This also needs the whole cell to lie on the canvas: a part cut off at the edge would break
  // the sum.
  EXPECT_EQ(canvas.Count(0xFFFFFF), 100 * 30 - cell);
  // Transparent: only the glyphs.
  canvas.Fill(0x00FFFFFF);
  SetBkMode(canvas.DC(), TRANSPARENT);
  TextOutW(canvas.DC(), 5, 5, u"Opaque", 6);
  EXPECT_EQ(canvas.Count(0x00FF00), 0);
  canvas.Save("text_opaque");
}

TEST(TextDC, ExtTextOutOptions) {
  TextCanvas canvas(120, 40, make_font(-16));
  SetBkColor(canvas.DC(), RGB(255, 255, 0));
  // The opaque rectangle alone: the common way to fill with the background colour.
  RECT fill{10, 10, 30, 20};
  // ETO_OPAQUE fills the rectangle even though the canvas is in TRANSPARENT mode, and a null text
  // is valid with a length of 0. The area is 20 by 10, hence the 200 pixels.
  ASSERT_TRUE(ExtTextOutW(canvas.DC(), 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
  EXPECT_EQ(canvas.Count(0xFFFF00), 200);
  EXPECT_EQ(canvas.Ink().left, 10);
  // Clipped to the rectangle.
  canvas.Fill(0x00FFFFFF);
  RECT clip{0, 0, 20, 40};
  ExtTextOutW(canvas.DC(), 5, 5, ETO_CLIPPED, &clip, u"Clipped text", 12, nullptr);
  RECT ink = canvas.Ink();
  EXPECT_LE(ink.right, 20);
  // Some ink must get past 10, or a call that drew nothing would pass the check above.
  EXPECT_GT(ink.right, 10);
  // Explicit advances put each character where they say: three strokes 30 pixels apart.
  canvas.Fill(0x00FFFFFF);
  const INT dx[] = {30, 30, 30};
  ExtTextOutW(canvas.DC(), 0, 0, 0, nullptr, u"lll", 3, dx);
  std::vector<int> strokes; // where each run of inked columns starts
  bool previous = false;
  // A column counts as inked when any of its rows is not white, and a stroke starts where an inked
  // column follows a blank one. This works because each "l" is much narrower than its 30 pixel
  // advance, which leaves blank columns between them.
  for (int x = 0; x < 120; ++x) {
    bool inked = false;
    for (int y = 0; y < 40; ++y) inked = inked || (canvas.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
    if (inked && !previous) strokes.push_back(x);
    previous = inked;
  }
  ASSERT_EQ(strokes.size(), 3u);
  EXPECT_EQ(strokes[1] - strokes[0], 30);
  EXPECT_EQ(strokes[2] - strokes[1], 30);
  // Glyph indexes draw the same pixels as the characters that map to them.
  kx::text::FontSpec spec;
  // Glyph indexes belong to one face, so the engine font must use the same face and height as the
  // canvases.
  spec.Face = u"Tahoma";
  spec.Height = -16;
  auto engine = kx::text::RealizeFont(spec);
  const WCHAR glyphs[] = {static_cast<WCHAR>(engine->GlyphOf(U'H')),
                          static_cast<WCHAR>(engine->GlyphOf(U'i'))};
  TextCanvas byText(40, 30, make_font(-16)), byGlyph(40, 30, make_font(-16));
  TextOutW(byText.DC(), 3, 3, u"Hi", 2);
  ExtTextOutW(byGlyph.DC(), 3, 3, ETO_GLYPH_INDEX, nullptr, glyphs, 2, nullptr);
  EXPECT_EQ(byGlyph.Picture(Px(0)), byText.Picture(Px(0)));
  // Two blank canvases would compare equal, so ink is required too.
  EXPECT_GT(byGlyph.Count(0), 10);
}

TEST(TextDC, UnderlineAndStrikeOut) {
  TextCanvas plain(100, 40, make_font(-20));
  TextCanvas lined(100, 40, make_font(-20, u"Tahoma", FW_NORMAL, 0, DEFAULT_QUALITY, true, true));
  TextOutW(plain.DC(), 5, 5, u"under", 5);
  TextOutW(lined.DC(), 5, 5, u"under", 5);
  SIZE extent = lined.Extent(u"under");
  // Lines across the whole extent below the baseline and through the middle.
  int fullRows = 0;
  for (int y = 0; y < 40; ++y) {
    bool full = true;
    // Only a row that is solid black from edge to edge counts. Letters leave gaps between their
    // strokes, so full rows come from the two lines.
    for (int x = 5; x < 5 + extent.cx; ++x) full = full && lined.At(x, y) == Px(0);
    fullRows += full;
  }
  EXPECT_GE(fullRows, 2);
  // The two lines cross some letter strokes and add no black there, so the bound is one extent's
  // worth of pixels and not two per row of line.
  EXPECT_GT(lined.Count(0), plain.Count(0) + extent.cx);
  TEXTMETRICW tm = lined.Metrics();
  EXPECT_NE(tm.tmUnderlined, 0);
  EXPECT_NE(tm.tmStruckOut, 0);
  lined.Save("text_underline");
}

TEST(TextDC, RotatedTextRunsAlongTheEscapement) {
  const String text = u"Turned";
  for (int escapement : {0, 900, 1800, 2700}) {
    TextCanvas canvas(160, 160, make_font(-18, u"Tahoma", FW_NORMAL, escapement));
    SIZE extent = canvas.Extent(text); // measured along the baseline, whatever the turn
    TextOutW(canvas.DC(), 80, 80, text.c_str(), static_cast<int>(text.size()));
    RECT ink = canvas.Ink();
    // Text at 0 and 180 degrees runs horizontally and at 90 and 270 vertically, so the length is
    // read from the matching side of the bounds.
    int along = escapement % 1800 == 0 ? ink.right - ink.left : ink.bottom - ink.top;
    EXPECT_NEAR(along, extent.cx, 3) << escapement;
    // It runs away from the reference point in the direction of the turn.
    const LONG start[] = {ink.left - 80, 80 - ink.bottom, 80 - ink.right, ink.top - 80};
    // Dividing by 900 picks the entry for the turn: right, up, left, down. Each entry is the gap
    // from the reference point to the near end of the ink, and -1 allows one pixel of overhang.
    EXPECT_GE(start[escapement / 900], -1) << escapement;
  }
}

TEST(TextDC, ClippedByTheDCsRegion) {
  TextCanvas canvas(200, 40, make_font(-20));
  HRGN region = CreateRectRgn(30, 0, 80, 40);
  HRGN second = CreateEllipticRgn(120, 0, 170, 40);
  // The union is stored back into the first region, which may be both source and destination.
  CombineRgn(region, region, second, RGN_OR);
  // The DC takes a copy, so the handle can still be used for the point tests below and both
  // regions remain this test's to delete.
  SelectClipRgn(canvas.DC(), region);
  RECT r{0, 0, 200, 40};
  // DT_NOCLIP removes the clip to the rectangle, so the DC's region is the only thing limiting the
  // ink besides the canvas edge.
  draw_text(canvas.DC(), u"Clipped by a region of the DC", r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  int inside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      bool inked = (canvas.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
      if (!PtInRegion(region, x, y))
        EXPECT_FALSE(inked) << x << "," << y;
      else
        inside += inked;
    }
  EXPECT_GT(inside, 30);
  canvas.Save("text_region_clip");
  SelectClipRgn(canvas.DC(), nullptr);
  DeleteObject(region);
  DeleteObject(second);
}

TEST(TextDC, DrawTextFlagsOnTheFont) {
  TextCanvas canvas(200, 100, make_font(-13));
  const int h = canvas.Metrics().tmHeight;
  const int wide = canvas.Extent(u"Wide wide wide").cx;
  struct Row {
    const char16_t* Text;
    UINT Format;
    RECT Rect;
    int Answer;
    RECT Calc; // the rectangle after DT_CALCRECT (Format | DT_CALCRECT)
  };
  // The answer is the distance from the rectangle's top to the end of the text. Centred, with a
  // line height of 16, that is 42 + 16 = 58; at the bottom it is 100. DT_CALCRECT ignores the
  // vertical placement and gives the tight size instead. In the wrapping row, one pixel less than
  // the full width pushes the last word down, and the space at the break is not counted. A tab
  // stop is eight average character widths.
  const Row rows[] = {
      {u"One line", DT_SINGLELINE, {0, 0, 200, 100}, h, {0, 0, canvas.Extent(u"One line").cx, h}},
      {u"One line",
       DT_SINGLELINE | DT_VCENTER,
       {0, 0, 200, 100},
       (100 - h) / 2 + h,
       {0, 0, canvas.Extent(u"One line").cx, h}},
      {u"One line",
       DT_SINGLELINE | DT_BOTTOM,
       {0, 0, 200, 100},
       100,
       {0, 0, canvas.Extent(u"One line").cx, h}},
      {u"Two\nlines", 0, {0, 0, 200, 100}, 2 * h, {0, 0, canvas.Extent(u"lines").cx, 2 * h}},
      {u"Wide wide wide",
       DT_WORDBREAK,
       {0, 0, wide - 1, 100},
       2 * h,
       {0, 0, canvas.Extent(u"Wide wide").cx, 2 * h}},
      {u"&Mnemonic", DT_SINGLELINE, {0, 0, 200, 100}, h, {0, 0, canvas.Extent(u"Mnemonic").cx, h}},
      {u"&Mnemonic",
       DT_SINGLELINE | DT_NOPREFIX,
       {0, 0, 200, 100},
       h,
       {0, 0, canvas.Extent(u"&Mnemonic").cx, h}},
      {u"a\tb",
       DT_SINGLELINE | DT_EXPANDTABS,
       {0, 0, 200, 100},
       h,
       {0, 0, 8 * canvas.Metrics().tmAveCharWidth + canvas.Extent(u"b").cx, h}},
  };
  for (const Row& row : rows) {
    RECT rect = row.Rect;
    EXPECT_EQ(draw_text(canvas.DC(), row.Text, rect, row.Format), row.Answer) << StringToUTF8(row.Text);
    // Drawing must leave the rectangle as it was; only DT_CALCRECT may change it.
    EXPECT_EQ(rect, row.Rect);
    rect = row.Rect;
    draw_text(canvas.DC(), row.Text, rect, row.Format | DT_CALCRECT);
    EXPECT_EQ(rect, row.Calc) << StringToUTF8(row.Text) << " " << std::hex << row.Format;
  }
  // DT_INTERNAL measures with the system font whatever the DC holds.
  HDC plain = CreateCompatibleDC(nullptr);
  SIZE system{};
  // Nothing has been selected into this DC, so it measures with the system font and gives the
  // reference for DT_INTERNAL.
  GetTextExtentPoint32W(plain, u"One line", 8, &system);
  DeleteDC(plain);
  RECT internal{0, 0, 0, 0};
  EXPECT_EQ(draw_text(canvas.DC(), u"One line", internal, DT_SINGLELINE | DT_INTERNAL | DT_CALCRECT),
            system.cy);
  EXPECT_EQ(internal.right, system.cx);
  // An ellipsis keeps the ink inside the rectangle even without clipping.
  canvas.Fill(0x00FFFFFF);
  RECT narrow{0, 0, 60, 20};
  draw_text(canvas.DC(), u"An ellipsis at the end", narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(canvas.Ink().right, 60);
  // The lower bound shows that the text was shortened to fit and not dropped altogether.
  EXPECT_GT(canvas.Ink().right, 40);
  // An empty text draws nothing and measures nothing.
  RECT empty{5, 5, 50, 50};
  EXPECT_EQ(DrawTextW(canvas.DC(), u"", 0, &empty, DT_CALCRECT), 0);
  // The rectangle collapses onto its top left corner, keeping its position.
  EXPECT_EQ(empty, (RECT{5, 5, 5, 5}));
  EXPECT_EQ(DrawTextW(canvas.DC(), u"abc", 3, nullptr, 0), 0);
}

TEST(TextDC, DrawTextPlacesAndClipsInk) {
  TextCanvas canvas(200, 60, make_font(-13));
  RECT r{20, 10, 180, 50};
  const String text = u"Right aligned";
  draw_text(canvas.DC(), text, r, DT_SINGLELINE | DT_RIGHT | DT_VCENTER);
  RECT ink = canvas.Ink();
  EXPECT_NEAR(ink.right, 180, 2);
  // The rectangle runs from 10 to 50, so its middle is 30. The ink's own middle differs slightly
  // because ascent and descent are not equal.
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 3);
  // Clipped to the rectangle unless DT_NOCLIP.
  canvas.Fill(0x00FFFFFF);
  RECT small{20, 10, 40, 50};
  draw_text(canvas.DC(), u"Much longer than the rectangle", small, DT_SINGLELINE);
  EXPECT_LE(canvas.Ink().right, 40);
  canvas.Fill(0x00FFFFFF);
  draw_text(canvas.DC(), u"Much longer than the rectangle", small, DT_SINGLELINE | DT_NOCLIP);
  // The same text unclipped goes far past 40, which shows that the earlier bound came from
  // clipping and not from a short text.
  EXPECT_GT(canvas.Ink().right, 100);
  // The mnemonic's underline sits under its character; DT_HIDEPREFIX leaves it out.
  TextCanvas shown(100, 30, make_font(-16, u"Tahoma", FW_NORMAL, 0, NONANTIALIASED_QUALITY));
  TextCanvas hidden(100, 30, make_font(-16, u"Tahoma", FW_NORMAL, 0, NONANTIALIASED_QUALITY));
  TextCanvas only(100, 30, make_font(-16, u"Tahoma", FW_NORMAL, 0, NONANTIALIASED_QUALITY));
  RECT box{0, 0, 100, 30};
  draw_text(shown.DC(), u"&File", box, DT_SINGLELINE);
  draw_text(hidden.DC(), u"&File", box, DT_SINGLELINE | DT_HIDEPREFIX);
  draw_text(only.DC(), u"&File", box, DT_SINGLELINE | DT_PREFIXONLY);
  int f = shown.Extent(u"F").cx;
  // The sum is exact only because smoothing is off and the underline touches none of the letters
  // of "File", which have no descenders.
  EXPECT_EQ(shown.Count(0), hidden.Count(0) + only.Count(0));
  RECT line = only.Ink();
  EXPECT_EQ(line.left, 0);
  EXPECT_NEAR(line.right, f, 1); // its advance within the word, kerning included
  // The cell starts at 0, so the ascent is the baseline's row and the underline must not start
  // above it.
  EXPECT_GT(line.top, shown.Metrics().tmAscent - 1);
  shown.Save("text_mnemonic");
}

TEST(TextDC, DrawTextExMarginsLengthAndModifiedString) {
  TextCanvas canvas(200, 40, make_font(-13));
  // The fields are the structure's size, tab length, left margin, right margin and the length
  // drawn, which the call fills in.
  DRAWTEXTPARAMS params{sizeof(DRAWTEXTPARAMS), 0, 10, 20, 0};
  WCHAR buffer[64] = u"Short";
  RECT r{0, 0, 200, 40};
  DrawTextExW(canvas.DC(), buffer, -1, &r, DT_SINGLELINE | DT_CALCRECT, &params);
  // The measured width includes both margins, 30 pixels in all.
  EXPECT_EQ(r.right, 10 + canvas.Extent(u"Short").cx + 20);
  EXPECT_EQ(params.uiLengthDrawn, 5u);
  canvas.Fill(0x00FFFFFF);
  // The measuring call shrank the rectangle, so it is set again before drawing.
  r = {0, 0, 200, 40};
  DrawTextExW(canvas.DC(), buffer, -1, &r, DT_SINGLELINE, &params);
  EXPECT_GE(canvas.Ink().left, 10);
  // A wrong structure size is refused.
  DRAWTEXTPARAMS bad{0, 0, 0, 0, 0};
  EXPECT_EQ(DrawTextExW(canvas.DC(), buffer, -1, &r, DT_SINGLELINE, &bad), 0);
  // The shortened text is written back, in room for four more characters.
  WCHAR longText[64] = u"A long caption that will not fit";
  // The length is taken before the call, since DT_MODIFYSTRING changes the buffer.
  const int length = static_cast<int>(std::char_traits<char16_t>::length(longText));
  int width = canvas.Extent(u"A long cap").cx;
  r = {0, 0, width, 20};
  DrawTextExW(canvas.DC(), longText, length, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING, nullptr);
  String modified(longText);
  // The subtractions below would wrap around for a text shorter than the ellipsis.
  ASSERT_GE(modified.size(), 4u);
  EXPECT_EQ(modified.substr(modified.size() - 3), u"...");
  EXPECT_LE(canvas.Extent(modified).cx, width);
  // What stands before the dots must be an unchanged beginning of the caption.
  EXPECT_EQ(modified.substr(0, modified.size() - 3),
            String(u"A long caption that will not fit").substr(0, modified.size() - 3));
}

TEST(TextDC, ArabicAndHebrewLinesDrawInReadingOrder) {
  TextCanvas canvas(360, 70, make_font(-20));
  const String arabic = u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645";
  const String mixed = u"Shalom \u05E9\u05DC\u05D5\u05DD means peace";
  RECT r1{5, 5, 355, 35}, r2{5, 35, 355, 65};
  draw_text(canvas.DC(), arabic, r1, DT_SINGLELINE | DT_RIGHT | DT_RTLREADING);
  draw_text(canvas.DC(), mixed, r2, DT_SINGLELINE);
  canvas.Save("text_bidi");
  // Both lines take the width they measure.
  RECT top = {5, 5, 355, 35};
  draw_text(canvas.DC(), arabic, top, DT_SINGLELINE | DT_CALCRECT | DT_RTLREADING);
  EXPECT_EQ(top.right - top.left, canvas.Extent(arabic).cx);
  RECT ink = canvas.Ink();
  // The bounds cover both lines, so this edge is the Arabic line's as long as the mixed line,
  // which starts at the left, ends before it.
  EXPECT_NEAR(ink.right, 355, 2);
}

// Characters the selected face lacks are drawn as the face that has them draws them, and every
// measuring path counts them as drawn.
TEST(TextDC, CharactersTheFaceLacksComeFromAFaceThatHasThem) {
  const String han = u"\u4E2D\u6587";
  const String mixed = u"ab" + han + u"cd";
  TextCanvas linked(120, 40, make_font(-20));
  auto fallback = kx::text::RealizeFont({.Height = -20, .Face = u"Tahoma"})->FallbackFor(U'\u4E2D');
  ASSERT_NE(fallback, nullptr);
  // This canvas selects the fallback's own face at the same height, giving a picture of what the
  // linked text should look like.
  TextCanvas direct(120, 40, make_font(-20, fallback->FaceName().c_str()));
  for (TextCanvas* canvas : {&linked, &direct}) {
    // The two faces may have different ascents. Aligned at the top they could sit on different
    // rows, while a shared baseline lets the pixels be compared one by one.
    SetTextAlign(canvas->DC(), TA_BASELINE);
    ASSERT_TRUE(TextOutW(canvas->DC(), 10, 30, han.c_str(), 2));
  }
  linked.Save("text_fallback");
  EXPECT_GT(linked.Count(0), 20);
  int different = 0;
  for (int y = 0; y < linked.Height(); ++y)
    for (int x = 0; x < linked.Width(); ++x) different += linked.At(x, y) != direct.At(x, y);
  EXPECT_EQ(different, 0);
  EXPECT_EQ(linked.Extent(han).cx, direct.Extent(han).cx);

  const int latin = linked.Extent(u"ab").cx, wide = direct.Extent(han).cx;
  const int width = linked.Extent(mixed).cx;
  // Runs in different faces are shaped apart, so no kerning crosses their borders and the three
  // widths simply add up.
  EXPECT_EQ(width, latin + wide + linked.Extent(u"cd").cx);
  std::vector<INT> partial(mixed.size());
  ASSERT_TRUE(GetTextExtentExPointW(linked.DC(), mixed.c_str(), 6, 1000, nullptr, partial.data(), nullptr));
  // The partial extents are checked at the end of each run: index 1 after "ab", 3 after the two
  // Han characters and 5 after "cd".
  EXPECT_EQ(partial[1], latin);
  EXPECT_EQ(partial[3], latin + wide);
  EXPECT_EQ(partial[5], width);
  RECT calc{0, 0, 0, 0};
  draw_text(linked.DC(), mixed, calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, width);
  // Drawn in a line, the ink spans the width measured.
  linked.Fill(0x00FFFFFF);
  // Baseline alignment would shift the line that DrawTextW places inside its rectangle.
  SetTextAlign(linked.DC(), TA_TOP);
  RECT line{10, 5, 110, 35};
  draw_text(linked.DC(), mixed, line, DT_SINGLELINE | DT_NOCLIP);
  RECT ink = linked.Ink();
  EXPECT_NEAR(ink.left, 10, 1);
  EXPECT_NEAR(ink.right, 10 + width, 2);
}

TEST(TextDC, MonochromeBitmapsGetBlackAndWhiteText) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(60, 20, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  // A bitmap created without bits has undefined contents, so it is made white before the black
  // pixels are counted.
  PatBlt(dc, 0, 0, 60, 20, WHITENESS);
  HFONT font = make_font(-14);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 2, 2, u"Mono", 4);
  int black = 0, other = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (c == 0)
        ++black;
      else if (c != 0xFFFFFF)
        ++other;
    }
  EXPECT_GT(black, 20);
  // One bit per pixel leaves no room for grey, so smoothed edges must come out as either black or
  // white.
  EXPECT_EQ(other, 0);
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(TextDC, OutlineMetricsAndCharset) {
  TextCanvas canvas(10, 10, make_font(-11));
  UINT size = GetOutlineTextMetricsW(canvas.DC(), 0, nullptr);
  // The answer must exceed the structure because the name strings follow it in the same buffer.
  ASSERT_GT(size, sizeof(OUTLINETEXTMETRICW));
  std::vector<unsigned char> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
  ASSERT_EQ(GetOutlineTextMetricsW(canvas.DC(), size, otm), size);
  EXPECT_EQ(otm->otmSize, size);
  TEXTMETRICW tm = canvas.Metrics();
  // Both calls must describe the selected font identically, byte for byte.
  EXPECT_EQ(std::memcmp(&otm->otmTextMetrics, &tm, sizeof(tm)), 0);
  EXPECT_EQ(otm->otmEMSquare, 2048u);
  // Positions are measured upwards from the baseline, so the underline is negative and the
  // strikeout positive.
  EXPECT_LT(otm->otmsUnderscorePosition, 0);
  EXPECT_GT(otm->otmsStrikeoutPosition, 0);
  // The name fields are declared as pointers but hold byte offsets from the start of the
  // structure, so each is added to the buffer's address.
  auto name = [&](char* AOffset) {
    return String(reinterpret_cast<const WCHAR*>(buffer.data() + reinterpret_cast<std::uintptr_t>(AOffset)));
  };
  EXPECT_EQ(name(otm->otmpFamilyName), u"Tahoma");
  FONTSIGNATURE signature{};
  EXPECT_EQ(GetTextCharsetInfo(canvas.DC(), &signature, 0), ANSI_CHARSET);
  EXPECT_NE(signature.fsCsb[0] & 1, 0u); // Latin 1
  EXPECT_EQ(GetTextCharset(canvas.DC()), ANSI_CHARSET);
}

namespace {
// Carries the results of an enumeration: its address goes through the LPARAM, and the callback
// adds one face and one style per call. The default limit is high enough that the enumeration runs
// to its end.
struct Enumerated {
  std::vector<String> Faces;
  std::vector<String> Styles;
  int StopAfter = 1 << 30;
};
int collect_fonts(const LOGFONTW* ALog, const TEXTMETRICW* AMetrics, DWORD AType, LPARAM AParam) {
  auto* seen = reinterpret_cast<Enumerated*>(AParam);
  // ENUMLOGFONTEXW begins with a LOGFONTW, so the pointer handed to the callback can be read as
  // the longer structure to reach the style name.
  const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(ALog);
  EXPECT_EQ(AType, TRUETYPE_FONTTYPE);
  EXPECT_GT(AMetrics->tmHeight, 0);
  seen->Faces.push_back(ALog->lfFaceName);
  seen->Styles.push_back(full->elfStyle);
  // Nonzero continues. With a limit of 2 the first call returns 1, since 1 < 2, and the second
  // returns 0.
  return static_cast<int>(seen->Faces.size()) < seen->StopAfter;
}
} // namespace

TEST(TextDC, EnumeratesFamiliesAndStyles) {
  Canvas canvas(1, 1);
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  Enumerated families;
  // An empty face name with DEFAULT_CHARSET lists every family. The result is the callback's last
  // value, 1 here because the limit is not reached.
  EXPECT_EQ(EnumFontFamiliesExW(canvas.DC(), &all, collect_fonts, reinterpret_cast<LPARAM>(&families), 0), 1);
  auto has = [&](const String& AFace) {
    return std::find(families.Faces.begin(), families.Faces.end(), AFace) != families.Faces.end();
  };
  EXPECT_TRUE(has(u"DejaVu Sans"));
  EXPECT_TRUE(has(u"Tahoma"));
  EXPECT_TRUE(has(u"Century Gothic"));
  LOGFONTW named{};
  named.lfCharSet = DEFAULT_CHARSET;
  std::u16string_view face = u"Tahoma";
  std::copy(face.begin(), face.end(), named.lfFaceName);
  Enumerated styles;
  // With a face name given, the enumeration lists that family's styles, so the same face can be
  // reported several times.
  EnumFontFamiliesExW(canvas.DC(), &named, collect_fonts, reinterpret_cast<LPARAM>(&styles), 0);
  EXPECT_GE(styles.Faces.size(), 4u);
  EXPECT_NE(std::find(styles.Styles.begin(), styles.Styles.end(), u"Bold"), styles.Styles.end());
  // The callback's zero stops the enumeration and is the answer.
  Enumerated stopped;
  stopped.StopAfter = 2;
  EXPECT_EQ(EnumFontFamiliesExW(canvas.DC(), &all, collect_fonts, reinterpret_cast<LPARAM>(&stopped), 0), 0);
  EXPECT_EQ(stopped.Faces.size(), 2u);
}

TEST(TextDC, PrivateFontResources) {
  // The result is the number of fonts added, so 0 means failure.
  EXPECT_EQ(AddFontResourceExW(u"/no/such/font.ttf", FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(AddFontResourceExW(nullptr, FR_PRIVATE, nullptr), 0);
  std::string source = kx::text::MatchFace({u"DejaVu Serif", 400, false, 0}).File;
  std::string copy = ::testing::TempDir() + "private-serif.ttf";
  {
    // The inner block closes both streams, so the copy is fully written before it is loaded.
    std::ifstream in(source, std::ios::binary);
    std::ofstream out(copy, std::ios::binary);
    out << in.rdbuf();
  }
  EXPECT_EQ(AddFontResourceExW(UTF8ToString(copy).c_str(), FR_PRIVATE, nullptr), 1);
}

TEST(TextDC, SystemFontsForTheWindowLayer) {
  LOGFONTW caption = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Caption);
  LOGFONTW menu = kx::gdi::SystemFontLog(kx::gdi::SystemFont::Menu);
  EXPECT_EQ(String(caption.lfFaceName), u"Tahoma");
  // The height is negative, so 11 is the em size and not the cell height.
  EXPECT_EQ(caption.lfHeight, -11);
  EXPECT_EQ(caption.lfWeight, FW_BOLD);
  EXPECT_EQ(menu.lfWeight, FW_NORMAL);
  HFONT font = CreateFontIndirectW(&menu);
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
}

TEST(TextDC, HostileInputIsRefusedOrBounded) {
  TextCanvas canvas(40, 20, make_font(-11));
  HDC dc = canvas.DC();
  SIZE size{};
  // A negative length and a null text with a nonzero length both make the call fail instead of
  // being read.
  EXPECT_FALSE(GetTextExtentPoint32W(dc, u"abc", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(dc, nullptr, 3, &size));
  EXPECT_FALSE(TextOutW(dc, 0, 0, u"abc", -5));
  EXPECT_FALSE(ExtTextOutW(dc, 0, 0, 0, nullptr, nullptr, 3, nullptr));
  EXPECT_FALSE(GetCharWidth32W(dc, 'z', 'a', nullptr));
  EXPECT_EQ(DrawTextW(dc, nullptr, 3, nullptr, 0), 0);
  // Coordinates and spacing far past any surface: nothing overflows, what shows is drawn.
  RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  // This rectangle is 4294967295 wide, more than an int can hold, so centring must not work out
  // the width in 32 bits.
  EXPECT_GT(DrawTextW(dc, u"Huge", 4, &huge, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 0);
  huge = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  DrawTextW(dc, u"Huge wrapped text", -1, &huge, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(huge.right, huge.left);
  EXPECT_TRUE(TextOutW(dc, INT_MAX, INT_MIN, u"far", 3));
  // The first two advances already add up to more than INT_MAX, so the pen position has to be kept
  // in range as it moves.
  const INT dx[] = {INT_MAX, INT_MAX, INT_MIN};
  EXPECT_TRUE(ExtTextOutW(dc, 0, 0, 0, nullptr, u"abc", 3, dx));
  SetTextCharacterExtra(dc, INT_MAX);
  EXPECT_TRUE(GetTextExtentPoint32W(dc, u"abcdef", 6, &size));
  // Six times INT_MAX does not fit in the result, and a positive width shows that it did not wrap
  // to a negative one.
  EXPECT_GT(size.cx, 0);
  SetTextCharacterExtra(dc, 0);
  SetTextJustification(dc, INT_MIN, 1);
  EXPECT_TRUE(TextOutW(dc, 0, 0, u"a b", 3));
  SetTextJustification(dc, 0, 0);
  // Fonts of absurd sizes are drawn at a bounded size.
  for (LONG height : {INT_MIN, INT_MAX, -100000}) {
    LOGFONTW log{};
    // INT_MIN has no positive counterpart in 32 bits, so simply negating it to get a size would
    // overflow.
    log.lfHeight = height;
    log.lfWidth = INT_MIN;
    log.lfEscapement = INT_MIN;
    HFONT font = CreateFontIndirectW(&log);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    EXPECT_GT(tm.tmHeight, 0);
    EXPECT_TRUE(TextOutW(dc, 0, 0, u"W", 1));
    // The canvas's font goes back before the deletion, so the next round starts from the same
    // state.
    SelectObject(dc, old);
    DeleteObject(font);
  }
}
