/*
 * Checks the drawing helpers behind the tab painters: colour conversion, outline regions and edge
 * drawing. The colour tests compare results with exact RGB values. Those that read the unit's
 * global colours first open a TqxUnitsScope, since these globals are filled when the unit starts.
 * The outline tests take a table of closed polygons, build a region from each and compare it with
 * a region made from the expected, widened polygon. The edge test draws on a small bitmap and
 * compares it as text, one character for each pixel.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/tests/GraphicsTestSupport.h"
#include "pagecontrol/kxPCPainters.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/settings.h"

namespace {

using kx::graphics_test::CanvasBitmap;

// Each channel rises by 20 and stops at 255: (250, 10, 236) gives (255, 30, 255), as 250 + 20 and
// 236 + 20 both pass the limit.
TEST(PCPainterColours, TheLightButtonFaceIsTakenAtStartUp) {
  const INT face = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE);
  const std::pair<COLORREF, COLORREF> cases[] = {{RGB(240, 240, 240), RGB(255, 255, 255)},
                                                 {RGB(200, 200, 200), RGB(220, 220, 220)},
                                                 {RGB(250, 10, 236), RGB(255, 30, 255)}};
  for (auto [system, light] : cases) {
    SetSysColors(1, &face, &system);
    // A new scope in each round starts the unit again, so it reads the system colour just set.
    TqxUnitsScope units({&kxPCPaintersUnit});
    EXPECT_EQ(COLORREF(kxPCLightBtnFaceColor), light) << std::hex << system;
    // System colours belong to the whole desktop, so the saved one goes back at once. The light
    // colour is then checked again while the scope is still open.
    SetSysColors(1, &face, &saved);
    EXPECT_EQ(COLORREF(kxPCLightBtnFaceColor), light) << "it does not follow later changes";
  }
}

TEST(PCPainterColours, LighteningKeepsFullBrightnessAndBlack) {
  // Black has brightness 0, and a percentage of 0 adds nothing.
  EXPECT_EQ(kxPCLightColor(clBlack, 50), clBlack);
  EXPECT_EQ(kxPCLightColor(clWhite, 255), clWhite);
  // Full brightness stays, and no colour drifts on its way through HSB.
  for (int first = 0; first < 256; first += 3)
    for (int second = 0; second < 256; second += 5) {
      // A channel at 255 means full brightness already, so the 40 percent has nowhere to go,
      // whatever the other two channels are.
      for (TColor color : {TColor(RGB(255, first, second)), TColor(RGB(first, 255, second)),
                           TColor(RGB(first, second, 255))})
        ASSERT_EQ(kxPCLightColor(color, 40), color) << std::hex << color;
      // With 0 percent only the conversion to HSB and back is left, so a rounding error in either
      // direction would show here.
      const TColor dim = TColor(RGB(first, second, (first + second) / 2));
      ASSERT_EQ(kxPCLightColor(dim, 0), dim) << std::hex << dim;
    }
  // Otherwise the brightness grows by the percentage, hue and saturation kept.
  EXPECT_EQ(COLORREF(kxPCLightColor(TColor(RGB(100, 50, 0)), 50)), RGB(150, 75, 0));
  // Brightness would double to 400 and is held at 255. The saturation of one half is kept, so the
  // lower channels are 127.5, cut to 127.
  EXPECT_EQ(COLORREF(kxPCLightColor(TColor(RGB(200, 100, 100)), 100)), RGB(255, 127, 127));
}

// Hue is in degrees, the other two in percent. For {240, 25, 40} the top channel is 40% of 255 =
// 102, and the others are 75% of that, 76.5, cut to 76.
struct HueCase {
  double Hue, Saturation, Brightness;
  COLORREF Color;
};
// Each boundary hue belongs to the sector below it.
const HueCase kHueCases[] = {
    {0, 100, 100, RGB(255, 0, 0)},     {30, 100, 100, RGB(255, 127, 0)},  {60, 100, 100, RGB(255, 255, 0)},
    {90, 100, 100, RGB(127, 255, 0)},  {120, 100, 100, RGB(0, 255, 0)},   {150, 100, 100, RGB(0, 255, 127)},
    {180, 100, 100, RGB(0, 255, 255)}, {210, 100, 100, RGB(0, 127, 255)}, {240, 100, 100, RGB(0, 0, 255)},
    {270, 100, 100, RGB(127, 0, 255)}, {300, 100, 100, RGB(255, 0, 255)}, {330, 100, 100, RGB(255, 0, 127)},
    {60, 50, 80, RGB(204, 204, 102)},  {120, 50, 80, RGB(102, 204, 102)}, {240, 25, 40, RGB(76, 76, 102)},
    {200, 0, 60, RGB(153, 153, 153)},  {45, 100, 0, RGB(0, 0, 0)},
};

TEST(PCPainterColours, HSBTurnsIntoSectorsOfHue) {
  for (const HueCase& c : kHueCases)
    EXPECT_EQ(COLORREF(kxPCHSBToColor(c.Hue, c.Saturation, c.Brightness)), c.Color)
        << c.Hue << " " << c.Saturation << " " << c.Brightness;
  long double hue, saturation, brightness;
  // Red is the largest channel and blue exceeds green, so the hue lies below 360 and not above 0:
  // 360 - 128 * 60 / 255 is about 329.9.
  kxPCColorToHSB(TColor(RGB(255, 0, 128)), hue, saturation, brightness);
  EXPECT_NEAR(double(hue), 360 - 128 * 60 / 255.0, 1e-9);
  EXPECT_EQ(saturation, 100);
  EXPECT_EQ(brightness, 100);
  // A grey has equal channels and so no hue of its own; it is reported as 0.
  kxPCColorToHSB(clGray, hue, saturation, brightness);
  EXPECT_EQ(hue, 0);
  EXPECT_EQ(saturation, 0);
  EXPECT_NEAR(double(brightness), 128 * 100 / 255.0, 1e-9);
  // With a largest channel of 0 the saturation has nothing to be a share of, and 0 is expected.
  // The hue is not checked.
  kxPCColorToHSB(clBlack, hue, saturation, brightness);
  EXPECT_EQ(saturation, 0);
  EXPECT_EQ(brightness, 0);
}

TEST(PCPainterColours, TheDividerColoursFollowTheSystemColours) {
  TqxUnitsScope units({&kxPCPaintersUnit});
  // No themed Office-2003 scheme exists here: the system colours.
  const std::array<TColor, 6> system{clBtnShadow,      clBtnShadow, TColor(0xFFFFFF),
                                     TColor(0x6A240A), clBtnFace,   clBtnFace};
  EXPECT_EQ(kxPCOneNoteColors, system);
  // Spoiling one entry first proves that the broadcast fills the array again; otherwise the old
  // values would pass.
  kxPCOneNoteColors[0] = clRed;
  kx::win::BroadcastSysColorChange();
  EXPECT_EQ(kxPCOneNoteColors, system);
}

// --- outlines ----------------------------------------------------------------------------------------

struct OutlineCase {
  const char* Name;
  TPoints Points;
  // One side for each segment: Positions[i] names the side from Points[i] to Points[i + 1], so
  // there is one entry fewer than there are points.
  TLinePositions Positions;
  // For the square from 0 to 20, clipping reaches 21 and so takes in pixel 20, because GDI regions
  // leave out their right and bottom edges. Painting runs from 1 to 20 and covers pixels 1 to 19,
  // inside the outline.
  bool ForPainting;
  // The last point may differ from the first, as CreatePolygonRgn closes the polygon itself.
  TPoints Widened;
};

// Closed by repeating the first point, and running up the left side first, then clockwise on
// screen.
const TPoints kOctagon{{0, 17}, {0, 3}, {3, 0}, {17, 0}, {20, 3}, {20, 17}, {17, 20}, {3, 20}, {0, 17}};
const TLinePositions kOctagonSides{lpL, lpLT, lpT, lpRT, lpR, lpRB, lpB, lpLB};
const TPoints kSquare{{0, 20}, {0, 0}, {20, 0}, {20, 20}, {0, 20}};
const TLinePositions kSquareSides{lpL, lpT, lpR, lpB};
const TPoints kDiamond{{0, 10}, {10, 0}, {20, 10}, {10, 20}, {0, 10}};
const TLinePositions kDiamondSides{lpLT, lpRT, lpRB, lpLB};

// Every cell of the widening rules, once with the neighbouring sides present and once without.
const OutlineCase kOutlineCases[] = {
    {"sides with corners, painting",
     kOctagon,
     kOctagonSides,
     true,
     {{1, 18}, {1, 3}, {3, 1}, {18, 1}, {20, 3}, {20, 17}, {17, 20}, {4, 20}, {0, 16}}},
    {"sides with corners, clipping",
     kOctagon,
     kOctagonSides,
     false,
     {{0, 17}, {0, 3}, {3, 0}, {18, 0}, {21, 3}, {21, 17}, {17, 21}, {4, 21}, {0, 17}}},
    {"sides alone, painting", kSquare, kSquareSides, true, {{1, 20}, {1, 1}, {20, 1}, {20, 20}, {0, 20}}},
    {"sides alone, clipping", kSquare, kSquareSides, false, {{0, 20}, {0, 0}, {21, 0}, {21, 21}, {0, 21}}},
    {"corners alone, painting",
     kDiamond,
     kDiamondSides,
     true,
     {{1, 10}, {10, 1}, {20, 10}, {10, 19}, {1, 10}}},
    {"corners alone, clipping",
     kDiamond,
     kDiamondSides,
     false,
     {{0, 10}, {10, -1}, {22, 10}, {10, 21}, {0, 10}}},
};

TEST(PCOutlines, EachSegmentWidensByItsSideAndItsNeighbours) {
  for (const OutlineCase& c : kOutlineCases) {
    TkxRegion* region = kxPCCreateOutlineRegion(c.Points, c.Positions, c.ForPainting);
    std::vector<POINT> expected(c.Widened.begin(), c.Widened.end());
    TkxRegion polygon(CreatePolygonRgn(expected.data(), int(expected.size()), WINDING));
    // Regions are compared, not point lists, so what counts is the pixels covered.
    EXPECT_TRUE(region->IsEqual(&polygon))
        << c.Name << ": " << region->GetBoundsRect().Left << "," << region->GetBoundsRect().Top << ","
        << region->GetBoundsRect().Right << "," << region->GetBoundsRect().Bottom;
    region->Free();
  }
  // The routine works on copies.
  TPoints points(kSquare);
  TkxRegion* region = kxPCCreateOutlineRegion(points, kSquareSides, true);
  EXPECT_EQ(points, kSquare);
  region->Free();

  TPoints all;
  TLinePositions sides;
  kxPCAddOutlinePoints(all, {{0, 0}, {5, 0}}, sides, {lpT});
  // One point is enough for the second part, since its segment starts at the last point already
  // there, (5, 0).
  kxPCAddOutlinePoints(all, {{5, 5}}, sides, {lpR});
  EXPECT_EQ(all, (TPoints{{0, 0}, {5, 0}, {5, 5}}));
  EXPECT_TRUE(kxPCHasLinePosition(lpR, sides));
  EXPECT_FALSE(kxPCHasLinePosition(lpB, sides));
  int along, across;
  // With false the height of 10 is the size along and the width of 30 the size across.
  kxPCGetOrientedSize({0, 0, 30, 10}, false, along, across);
  EXPECT_EQ(std::pair(along, across), std::pair(10, 30));
}

TEST(PCOutlines, EdgesAreDrawnSideBySideAndCanLeaveTheClip) {
  CanvasBitmap b(10, 10);
  TRect r{1, 1, 9, 9};
  // Each edge takes one line off the rectangle before the next is drawn, so earlier edges get the
  // corners: left has both of its own, top the upper right one, right the lower right one.
  kxPCDrawEdges(b.Canvas, r, {bLeft, bTop, bRight, bBottom}, {clRed, clLime, clBlue, clBlack}, true);
  EXPECT_EQ(r, TRect(2, 2, 8, 8));
  // The fill covers the whole bitmap, yet the edges survive it, because the last argument above
  // took them out of the clip.
  b.Canvas->FillRect({0, 0, 10, 10}, clYellow);
  EXPECT_EQ(b.Art({{0x00FFFF, '.'}, {0x0000FF, 'r'}, {0x00FF00, 'g'}, {0xFF0000, 'b'}, {0, '#'}}),
            "..........\n"
            ".rggggggg.\n"
            ".r......b.\n"
            ".r......b.\n"
            ".r......b.\n"
            ".r......b.\n"
            ".r......b.\n"
            ".r......b.\n"
            ".r######b.\n"
            "..........\n");
}

} // namespace
