// Lines, pens, the binary raster operations and the closed shapes, pixel by pixel.

#include "platform/gdi/tests/GdiFixture.h"

#include <random>

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

// Draws with a pen and brush selected, restoring the DC's objects afterwards.
struct Tools {
  Tools(HDC ADC, HPEN APen, HBRUSH ABrush) : DC(ADC), Pen(APen), Brush(ABrush) {
    OldPen = SelectObject(DC, Pen ? HGDIOBJ(Pen) : GetStockObject(NULL_PEN));
    OldBrush = SelectObject(DC, Brush ? HGDIOBJ(Brush) : GetStockObject(NULL_BRUSH));
  }
  ~Tools() {
    SelectObject(DC, OldPen);
    SelectObject(DC, OldBrush);
    if (Pen) DeleteObject(Pen);
    if (Brush) DeleteObject(Brush);
  }
  HDC DC;
  HPEN Pen;
  HBRUSH Brush;
  HGDIOBJ OldPen, OldBrush;
};

const std::uint32_t kInk = 0; // black pen
const std::uint32_t kFill = Px(RGB(255, 0, 0));

} // namespace

TEST(Lines, LeaveOutTheLastPoint) {
  Canvas c(6, 4);
  MoveToEx(c.DC(), 0, 0, nullptr);
  EXPECT_TRUE(LineTo(c.DC(), 5, 0));
  LineTo(c.DC(), 5, 3);
  POINT at;
  GetCurrentPositionEx(c.DC(), &at);
  EXPECT_EQ(at, (POINT{5, 3}));
  EXPECT_EQ(c.Picture(kInk), Rows({"######", ".....#", ".....#", "......"})); // each LineTo starts on its first point
  c.Fill(0x00FFFFFF);
  MoveToEx(c.DC(), 0, 0, nullptr);
  LineTo(c.DC(), 5, 3); // shallow: one pixel per column, rounded to the nearest row
  EXPECT_EQ(c.Picture(kInk), Rows({"#.....", ".##...", "...##.", "......"}));
  c.Fill(0x00FFFFFF);
  const POINT pts[] = {{0, 3}, {2, 1}, {4, 3}};
  Polyline(c.DC(), pts, 3);
  EXPECT_EQ(c.Picture(kInk), Rows({"......", "..#...", ".#.#..", "#....."}));
  EXPECT_FALSE(Polyline(c.DC(), pts, 1));
}

TEST(Lines, DashPatternsOfCosmeticPens) {
  struct Case {
    int Style;
    const char* Row;
  };
  const Case cases[] = {
      {PS_SOLID, "##############################"},
      {PS_DASH, "##################......######"},
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASHDOT, "#########......###......######"},
      {PS_DASHDOTDOT, "#########...###...###...######"},
  };
  for (const auto& k : cases) {
    Canvas c(30, 1);
    Tools t(c.DC(), CreatePen(k.Style, 1, RGB(0, 0, 0)), nullptr);
    SetBkMode(c.DC(), TRANSPARENT);
    MoveToEx(c.DC(), 0, 0, nullptr);
    LineTo(c.DC(), 30, 0);
    EXPECT_EQ(c.Picture(kInk), std::string(k.Row) + "\n") << k.Style;
  }
  // Opaque background mode paints the gaps in the background colour.
  Canvas c(8, 1);
  Tools t(c.DC(), CreatePen(PS_DOT, 1, RGB(0, 0, 0)), nullptr);
  SetBkColor(c.DC(), RGB(255, 0, 0));
  MoveToEx(c.DC(), 0, 0, nullptr);
  LineTo(c.DC(), 8, 0);
  EXPECT_EQ(c.Picture(kInk, kFill), "###...##\n");
  // A polyline carries the pattern on from segment to segment.
  c.Fill(0x00FFFFFF);
  SetBkMode(c.DC(), TRANSPARENT);
  const POINT pts[] = {{0, 0}, {4, 0}, {8, 0}};
  Polyline(c.DC(), pts, 3);
  EXPECT_EQ(c.Picture(kInk), "###...##\n");
}

TEST(Lines, AllSixteenMixModes) {
  // pen 1100 over destination 1010 per bit: the result bits are the mode's truth table.
  const std::uint32_t pen = 0x00CCCCCC, dst = 0x00AAAAAA;
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    Canvas c(2, 1, dst);
    Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0xCC, 0xCC, 0xCC)), nullptr);
    SetROP2(c.DC(), mode);
    MoveToEx(c.DC(), 0, 0, nullptr);
    LineTo(c.DC(), 1, 0);
    std::uint32_t expected = 0;
    for (int bit = 0; bit < 32; ++bit) {
      int p = (pen >> bit) & 1, d = (dst >> bit) & 1;
      expected |= std::uint32_t(((mode - 1) >> (p * 2 + d)) & 1) << bit;
    }
    EXPECT_EQ(c.At(0, 0), expected) << "mode " << mode;
    EXPECT_EQ(c.At(1, 0), dst) << "mode " << mode;
  }
}

TEST(Lines, WidePensAreCentredWithRoundEnds) {
  Canvas c(9, 7);
  Tools t(c.DC(), CreatePen(PS_SOLID, 3, RGB(0, 0, 0)), nullptr);
  MoveToEx(c.DC(), 2, 3, nullptr);
  LineTo(c.DC(), 6, 3);
  EXPECT_EQ(c.Picture(kInk), Rows({".........", ".........", ".#######.", ".#######.", ".#######.", ".........",
                                   "........."}));
  LOGPEN lp;
  GetObjectW(t.Pen, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnWidth.x, 3);
}

TEST(Lines, ExtCreatePenFlatEndsAndBadArguments) {
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  Canvas c(9, 5);
  Tools t(c.DC(), ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr), nullptr);
  ASSERT_NE(t.Pen, nullptr);
  EXPECT_EQ(GetObjectType(t.Pen), OBJ_EXTPEN);
  MoveToEx(c.DC(), 2, 2, nullptr);
  LineTo(c.DC(), 6, 2);
  EXPECT_EQ(c.Picture(kInk), Rows({".........", "..####...", "..####...", "..####...", "........."}));
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 2, &lb, 0, nullptr), nullptr);
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 2, &lb, 0, nullptr), nullptr);
  const DWORD style[] = {2, 1};
  HPEN user = ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &lb, 2, style);
  ASSERT_NE(user, nullptr);
  Canvas d(7, 1);
  HGDIOBJ old = SelectObject(d.DC(), user);
  SetBkMode(d.DC(), TRANSPARENT);
  MoveToEx(d.DC(), 0, 0, nullptr);
  LineTo(d.DC(), 7, 0);
  EXPECT_EQ(d.Picture(kInk), "##.##.#\n");
  SelectObject(d.DC(), old);
  DeleteObject(user);
}

TEST(Shapes, RectangleWithPensAndBrushes) {
  struct Case {
    int Style, Width;
    std::string Picture;
  };
  const Case cases[] = {
      {PS_SOLID, 1, Rows({"........", ".######.", ".#????#.", ".#????#.", ".######.", "........"})},
      // a null pen leaves the filled shape one pixel smaller
      {PS_NULL, 1, Rows({"........", ".?????..", ".?????..", ".?????..", "........", "........"})},
      {PS_INSIDEFRAME, 2, Rows({"........", ".######.", ".######.", ".######.", ".######.", "........"})},
      // a wide pen is centred on the one-pixel outline
      {PS_SOLID, 2, Rows({"#######.", "#######.", "##???##.", "#######.", "#######.", "........"})},
  };
  for (const auto& k : cases) {
    Canvas c(8, 6);
    Tools t(c.DC(), k.Style == PS_NULL ? nullptr : CreatePen(k.Style, k.Width, RGB(0, 0, 0)),
            CreateSolidBrush(RGB(255, 0, 0)));
    EXPECT_TRUE(Rectangle(c.DC(), 1, 1, 7, 5));
    // '?' marks the brush colour here
    std::string expected = k.Picture;
    EXPECT_EQ(c.Picture(kInk, 0x00FFFFFF), expected) << k.Style << "/" << k.Width;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        if (expected[std::size_t(y * 9 + x)] == '?') {
          EXPECT_EQ(c.At(x, y), kFill);
        }
  }
}

TEST(Shapes, EllipsesAndRoundRectsAreSymmetric) {
  Canvas c(9, 7);
  Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
  Ellipse(c.DC(), 0, 0, 9, 7);
  EXPECT_EQ(c.Picture(kInk), Rows({"..#####..", ".#?????#.", "#???????#", "#???????#", "#???????#", ".#?????#.",
                                   "..#####.."}));
  c.Fill(0x00FFFFFF);
  RoundRect(c.DC(), 0, 0, 9, 7, 4, 4);
  EXPECT_EQ(c.Picture(kInk), Rows({".#######.", "#???????#", "#???????#", "#???????#", "#???????#", "#???????#",
                                   ".#######."}));
  c.Fill(0x00FFFFFF);
  Ellipse(c.DC(), 9, 7, 0, 0); // corners in any order
  EXPECT_EQ(c.At(4, 0), kInk);
  EXPECT_EQ(c.At(4, 3), kFill);
}

TEST(Shapes, PiesChordsAndArcsFollowTheRadials) {
  Canvas c(9, 9);
  Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
  // The upper-right quarter: from the right radial counter-clockwise to the top one.
  Pie(c.DC(), 0, 0, 9, 9, 9, 4, 4, 0);
  EXPECT_EQ(c.Picture(kInk), Rows({"....###..", "....#??#.", "....#???#", "....#???#", "....#####", ".........",
                                   ".........", ".........", "........."}));
  c.Fill(0x00FFFFFF);
  Arc(c.DC(), 0, 0, 9, 9, 9, 4, 4, 0);
  EXPECT_EQ(c.Picture(kInk), Rows({"....###..", ".......#.", "........#", "........#", "........#", ".........",
                                   ".........", ".........", "........."}));
  c.Fill(0x00FFFFFF);
  // Clockwise arcs run the other way round: three quarters.
  SetArcDirection(c.DC(), AD_CLOCKWISE);
  Arc(c.DC(), 0, 0, 9, 9, 9, 4, 4, 0);
  EXPECT_EQ(c.At(0, 4), kInk);
  EXPECT_EQ(c.At(7, 1), 0x00FFFFFFu);
  SetArcDirection(c.DC(), AD_COUNTERCLOCKWISE);
  c.Fill(0x00FFFFFF);
  Chord(c.DC(), 0, 0, 9, 9, 9, 4, 4, 0);
  EXPECT_EQ(c.At(6, 1), kFill); // between the arc and the chord
  EXPECT_EQ(c.At(5, 1), kInk);  // on the chord
  EXPECT_EQ(c.At(7, 3), kInk);
  EXPECT_EQ(c.At(4, 4), 0x00FFFFFFu);
  // Equal radials draw the whole ellipse.
  c.Fill(0x00FFFFFF);
  Pie(c.DC(), 0, 0, 9, 9, 9, 4, 9, 4);
  EXPECT_EQ(c.At(0, 4), kInk);
  EXPECT_EQ(c.At(4, 4), kFill);
}

TEST(Shapes, PolygonFillModes) {
  // A square drawn twice over itself and a smaller one inside: alternate leaves the middle out.
  const POINT star[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
  const INT counts[] = {4, 4};
  struct Case {
    int Mode;
    bool MiddleFilled;
  };
  for (Case k : {Case{ALTERNATE, false}, Case{WINDING, true}}) {
    Canvas c(9, 9);
    Tools t(c.DC(), nullptr, CreateSolidBrush(RGB(255, 0, 0)));
    SetPolyFillMode(c.DC(), k.Mode);
    PolyPolygon(c.DC(), star, counts, 2);
    EXPECT_EQ(c.At(1, 1), kFill);
    EXPECT_EQ(c.At(4, 4) == kFill, k.MiddleFilled) << k.Mode;
    EXPECT_EQ(c.At(8, 4), 0x00FFFFFFu); // right edge excluded
  }
  // The pen closes the polygon and covers its last vertex.
  Canvas c(5, 5);
  Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), nullptr);
  const POINT tri[] = {{0, 0}, {4, 0}, {4, 4}};
  Polygon(c.DC(), tri, 3);
  EXPECT_EQ(c.Picture(kInk), Rows({"#####", ".#..#", "..#.#", "...##", "....#"}));
}

// The arrow glyphs of a 9 x 9 cell. Each row shows the cell drawn with pen and brush of one colour
// (left) and with the brush alone (right): the fill leaves out the right and bottom boundary and
// the pen's outline covers it, so together they are solid.
struct ArrowCase {
  const char* Name;
  POINT Points[3];
  const char* Rows[9]; // "with the pen|brush alone"
};
const ArrowCase kArrows[] = {
    {"down",
     {{2, 3}, {6, 3}, {4, 5}},
     {".........|.........", ".........|.........", ".........|.........", "..#####..|..####...",
      "...###...|...##....", "....#....|.........", ".........|.........", ".........|.........",
      ".........|........."}},
    {"up",
     {{2, 5}, {6, 5}, {4, 3}},
     {".........|.........", ".........|.........", ".........|.........", "....#....|.........",
      "...###...|...##....", "..#####..|.........", ".........|.........", ".........|.........",
      ".........|........."}},
    {"right",
     {{3, 2}, {3, 6}, {5, 4}},
     {".........|.........", ".........|.........", "...#.....|.........", "...##....|...#.....",
      "...###...|...##....", "...##....|...#.....", "...#.....|.........", ".........|.........",
      ".........|........."}},
    {"left",
     {{5, 2}, {5, 6}, {3, 4}},
     {".........|.........", ".........|.........", ".....#...|.........", "....##...|....#....",
      "...###...|...##....", "....##...|....#....", ".....#...|.........", ".........|.........",
      ".........|........."}},
};

TEST(Shapes, ArrowsInOneColourAreSolid) {
  const COLORREF ink = RGB(0, 0, 128);
  for (const ArrowCase& k : kArrows) {
    std::string solid, fill;
    for (const char* row : k.Rows) {
      std::string r = row;
      solid += r.substr(0, 9) + '\n';
      fill += r.substr(10) + '\n';
    }
    Canvas withPen(9, 9), brushAlone(9, 9), region(9, 9), pathWithPen(9, 9), pathAlone(9, 9);
    {
      Tools t(withPen.DC(), CreatePen(PS_SOLID, 1, ink), CreateSolidBrush(ink));
      Polygon(withPen.DC(), k.Points, 3);
    }
    {
      Tools t(brushAlone.DC(), nullptr, CreateSolidBrush(ink));
      Polygon(brushAlone.DC(), k.Points, 3);
    }
    HRGN rgn = CreatePolygonRgn(k.Points, 3, ALTERNATE);
    HBRUSH brush = CreateSolidBrush(ink);
    FillRgn(region.DC(), rgn, brush);
    DeleteObject(brush);
    DeleteObject(rgn);
    // A path of the same points is filled and stroked alike.
    for (Canvas* c : {&pathWithPen, &pathAlone}) {
      bool pen = c == &pathWithPen;
      Tools t(c->DC(), pen ? CreatePen(PS_SOLID, 1, ink) : nullptr, CreateSolidBrush(ink));
      BeginPath(c->DC());
      Polygon(c->DC(), k.Points, 3);
      EndPath(c->DC());
      pen ? StrokeAndFillPath(c->DC()) : FillPath(c->DC());
    }
    const std::uint32_t px = Px(ink);
    EXPECT_EQ(withPen.Picture(px), solid) << k.Name;
    EXPECT_EQ(brushAlone.Picture(px), fill) << k.Name;
    EXPECT_EQ(region.Picture(px), fill) << k.Name << " region";
    EXPECT_EQ(pathWithPen.Picture(px), solid) << k.Name << " path";
    EXPECT_EQ(pathAlone.Picture(px), fill) << k.Name << " path";
  }
}

// Figures of random points with a fixed seed, pen and brush in two colours: wherever the brush
// paints, its neighbours are brush or pen, never the background the figure was drawn on.
TEST(Shapes, ThePenClosesTheBrushOfEveryFigure) {
  std::mt19937 rng(20240611);
  auto any = [&](int n) { return int(rng() % unsigned(n)); };
  const char* kNames[] = {"Polygon", "Pie", "Chord"};
  for (int round = 0; round < 300; ++round)
    for (int kind = 0; kind < 3; ++kind) {
      Canvas c(40, 40);
      Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
      int v[8];
      for (int& k : v) k = 2 + any(36);
      if (kind == 0) {
        const POINT pts[4] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
        Polygon(c.DC(), pts, 3 + round % 2);
      } else {
        int l = 2 + any(10), tp = 2 + any(10), r = l + 2 + any(25), b = tp + 2 + any(25);
        (kind == 1 ? Pie : Chord)(c.DC(), l, tp, r, b, v[0], v[1], v[2], v[3]);
      }
      int leaks = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          if (c.At(x, y) != 0x00FFFFFFu) continue;
          for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int u = x + dx, w = y + dy;
            if (u >= 0 && w >= 0 && u < 40 && w < 40 && c.At(u, w) == kFill) ++leaks;
          }
        }
      ASSERT_EQ(leaks, 0) << kNames[kind] << " in round " << round << "\n" << c.Picture(kInk);
    }
}

TEST(Shapes, FloodFillStopsAtTheBorderColour) {
  Canvas c(6, 4);
  Tools t(c.DC(), CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
  SelectObject(c.DC(), GetStockObject(NULL_BRUSH));
  Rectangle(c.DC(), 0, 0, 4, 4);
  SelectObject(c.DC(), t.Brush);
  EXPECT_TRUE(FloodFill(c.DC(), 1, 1, RGB(0, 0, 0)));
  EXPECT_EQ(c.Picture(kInk), Rows({"####..", "#??#..", "#??#..", "####.."}));
  EXPECT_TRUE(ExtFloodFill(c.DC(), 5, 0, RGB(255, 255, 255), FLOODFILLSURFACE));
  EXPECT_EQ(c.At(4, 3), kFill);
  EXPECT_FALSE(FloodFill(c.DC(), 0, 0, RGB(0, 0, 0))); // starting on the border
}

TEST(Paths, RecordFillStrokeAndRegion) {
  Canvas c(8, 8);
  HDC dc = c.DC();
  EXPECT_FALSE(FillPath(dc)); // no closed path
  BeginPath(dc);
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 6, 1);
  LineTo(dc, 6, 6);
  LineTo(dc, 1, 6);
  CloseFigure(dc);
  EXPECT_EQ(c.Picture(kInk).find('#'), std::string::npos); // nothing drawn while recording
  EndPath(dc);
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), 4);
  HRGN rgn = PathToRegion(dc);
  ASSERT_NE(rgn, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{1, 1, 6, 6}));
  EXPECT_EQ(PathToRegion(dc), nullptr); // the path is used up
  DeleteObject(rgn);
  // Filling uses the brush; stroking the pen.
  Tools t(dc, CreatePen(PS_SOLID, 1, RGB(0, 0, 0)), CreateSolidBrush(RGB(255, 0, 0)));
  BeginPath(dc);
  Rectangle(dc, 2, 2, 5, 5);
  EndPath(dc);
  StrokeAndFillPath(dc);
  EXPECT_EQ(c.At(3, 3), kFill);
  EXPECT_EQ(c.At(2, 2), kInk);
  // A widened line becomes the area the pen covers, and can be a clip.
  c.Fill(0x00FFFFFF);
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, wide);
  BeginPath(dc);
  MoveToEx(dc, 1, 4, nullptr);
  LineTo(dc, 6, 4);
  EndPath(dc);
  EXPECT_TRUE(WidenPath(dc));
  EXPECT_TRUE(SelectClipPath(dc, RGN_COPY));
  EXPECT_TRUE(PtVisible(dc, 3, 3));
  EXPECT_TRUE(PtVisible(dc, 3, 5));
  EXPECT_FALSE(PtVisible(dc, 3, 1));
  SelectClipRgn(dc, nullptr);
  SelectObject(dc, old);
  DeleteObject(wide);
  BeginPath(dc);
  LineTo(dc, 3, 3);
  EXPECT_TRUE(AbortPath(dc));
  EXPECT_FALSE(EndPath(dc));
}

TEST(Pixels, SetAndGetThroughTheClip) {
  Canvas c(3, 3);
  EXPECT_EQ(SetPixel(c.DC(), 1, 1, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(c.DC(), 1, 1), RGB(10, 20, 30));
  EXPECT_EQ(c.At(1, 1), 0x000A141Eu);
  EXPECT_TRUE(SetPixelV(c.DC(), 0, 0, RGB(1, 1, 1)));
  EXPECT_EQ(GetPixel(c.DC(), 5, 5), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.DC(), -1, 0, 0), CLR_INVALID);
  ExcludeClipRect(c.DC(), 2, 2, 3, 3);
  EXPECT_EQ(SetPixel(c.DC(), 2, 2, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.DC(), 2, 2), CLR_INVALID);
}
