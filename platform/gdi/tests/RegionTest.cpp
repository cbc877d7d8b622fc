// Regions and clipping.

#include "platform/gdi/SurfaceDC.h"
#include "platform/gdi/tests/GdiFixture.h"

using namespace kx::gdi;
using namespace kx::gdi::test;

namespace {

// The region's pixels inside a w x h box as rows of '#' and '.'.
std::string RegionPicture(HRGN ARegion, int w, int h) {
  // The box starts at (0, 0), so parts of the region at negative coordinates or beyond w and h do
  // not show. Each row ends in a newline to match what Rows builds.
  std::string s;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += PtInRegion(ARegion, x, y) ? '#' : '.';
    s += '\n';
  }
  return s;
}

} // namespace

TEST(Regions, CombineAnswersTheResultKind) {
  struct Case {
    int Mode;
    int Kind;
    // The bounding box of the result, which may cover pixels the region lacks: RGN_DIFF loses (2,
    // 2)-(4, 4) but its box is still all of a.
    RECT Box;
  };
  // a = (0,0)-(4,4), b = (2,2)-(6,6)
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {2, 2, 4, 4}},  {RGN_OR, COMPLEXREGION, {0, 0, 6, 6}},
      {RGN_XOR, COMPLEXREGION, {0, 0, 6, 6}}, {RGN_DIFF, COMPLEXREGION, {0, 0, 4, 4}},
      {RGN_COPY, SIMPLEREGION, {0, 0, 4, 4}},
  };
  for (const auto& c : cases) {
    // CombineRgn writes into an existing region and does not create one, so d starts as an empty
    // rectangle. New handles for each case keep one result from leaking into the next.
    HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6), d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.Mode), c.Kind) << c.Mode;
    RECT box;
    EXPECT_EQ(GetRgnBox(d, &box), c.Kind);
    EXPECT_EQ(box, c.Box) << c.Mode;
    DeleteObject(a), DeleteObject(b), DeleteObject(d);
  }
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(5, 5, 6, 6);
  // The destination may also be a source. The two squares do not touch, so a becomes empty, and
  // its box is answered as all zeros.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_AND), NULLREGION);
  RECT box;
  EXPECT_EQ(GetRgnBox(a, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
  // RGN_OR needs a second region, and 9 is not a combine mode. Both calls answer ERROR.
  EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(a, a, b, 9), ERROR);
  DeleteObject(a), DeleteObject(b);
}

TEST(Regions, XorKeepsWhatOnlyOneHas) {
  HRGN a = CreateRectRgn(0, 0, 3, 3), b = CreateRectRgn(1, 1, 4, 4), d = CreateRectRgn(0, 0, 0, 0);
  // The squares share (1, 1)-(3, 3), so those four pixels drop out and a ring with two open
  // corners remains.
  CombineRgn(d, a, b, RGN_XOR);
  EXPECT_EQ(RegionPicture(d, 4, 4), Rows({"###.", "#..#", "#..#", ".###"}));
  DeleteObject(a), DeleteObject(b), DeleteObject(d);
}

TEST(Regions, ShapesUseThePixelRules) {
  HRGN rect = CreateRectRgn(3, 3, 0, 0); // corners in any order
  EXPECT_EQ(RegionPicture(rect, 4, 4), Rows({"###.", "###.", "###.", "...."}));
  // A 6 x 6 ellipse loses just its four corner pixels at this size.
  HRGN ellipse = CreateEllipticRgn(0, 0, 6, 6);
  EXPECT_EQ(RegionPicture(ellipse, 6, 6), Rows({".####.", "######", "######", "######", "######", ".####."}));
  HRGN round = CreateRoundRectRgn(0, 0, 6, 5, 4, 4);
  EXPECT_EQ(RegionPicture(round, 6, 5), Rows({".####.", "######", "######", "######", ".####."}));
  HRGN small = CreateRoundRectRgn(0, 0, 5, 3, 2, 2); // the corner pixels go even here
  EXPECT_EQ(RegionPicture(small, 5, 3), Rows({".###.", "#####", ".###."}));
  const POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
  HRGN poly = CreatePolygonRgn(tri, 3, ALTERNATE);
  // Points on the slanted edge (x + y = 4) lie on the right boundary and stay out.
  EXPECT_EQ(RegionPicture(poly, 4, 4), Rows({"####", "###.", "##..", "#..."}));
  // A self-overlapping star: the middle is inside only when winding.
  const POINT twice[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  // The eight points are split into two figures of four, which here are the same 4 x 4 square
  // drawn twice in the same direction.
  const INT counts[] = {4, 4};
  HRGN alt = CreatePolyPolygonRgn(twice, counts, 2, ALTERNATE);
  HRGN wind = CreatePolyPolygonRgn(twice, counts, 2, WINDING);
  // Under ALTERNATE the two squares cancel out, as a point inside is enclosed twice, an even
  // count. The data is then a bare header with no rectangles after it. WINDING adds up to 2, which
  // is not zero, so the square stays.
  EXPECT_EQ(GetRegionData(alt, 0, nullptr), sizeof(RGNDATAHEADER));
  RECT box;
  EXPECT_EQ(GetRgnBox(wind, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
  for (HRGN h : {rect, ellipse, round, small, poly, alt, wind}) DeleteObject(h);
}

TEST(Regions, QueriesOffsetsAndEquality) {
  HRGN r = CreateRectRgn(1, 1, 5, 3);
  EXPECT_TRUE(PtInRegion(r, 1, 1));
  EXPECT_FALSE(PtInRegion(r, 5, 1));
  // The first rectangle shares only pixel (4, 2) with the region, and that is enough. The second
  // starts at x = 5, the excluded right edge, so it merely touches.
  RECT inside{4, 2, 9, 9}, outside{5, 0, 9, 9};
  EXPECT_TRUE(RectInRegion(r, &inside));
  EXPECT_FALSE(RectInRegion(r, &outside));
  EXPECT_EQ(OffsetRgn(r, 10, 20), SIMPLEREGION);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{11, 21, 15, 23}));
  HRGN same = CreateRectRgnIndirect(&box);
  EXPECT_TRUE(EqualRgn(r, same));
  // SetRectRgn reshapes the region behind the same handle, so the equality found above no longer
  // holds.
  SetRectRgn(same, 0, 0, 1, 1);
  EXPECT_FALSE(EqualRgn(r, same));
  // Empty regions are equal whatever coordinates made them: the second has a height of 4 but no
  // width.
  HRGN e1 = CreateRectRgn(0, 0, 0, 0), e2 = CreateRectRgn(5, 5, 5, 9);
  EXPECT_TRUE(EqualRgn(e1, e2));
  for (HRGN h : {r, same, e1, e2}) DeleteObject(h);
}

TEST(Regions, DataRoundTripsThroughBothForms) {
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  CombineRgn(a, a, b, RGN_OR);
  // A null buffer asks for the size needed. The buffer must hold all of it: one byte less gives 0
  // instead of partial data.
  DWORD size = GetRegionData(a, 0, nullptr);
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(a, size - 1, data), 0u);
  ASSERT_EQ(GetRegionData(a, size, data), size);
  // The union is stored as bands of rows: 0 to 2 spans x 0 to 4, 2 to 4 spans 0 to 6, and 4 to 6
  // spans 2 to 6, hence three rectangles.
  EXPECT_EQ(data->rdh.nCount, 3u);
  EXPECT_EQ(data->rdh.rcBound, (RECT{0, 0, 6, 6}));
  HRGN copy = ExtCreateRegion(nullptr, size, data);
  EXPECT_TRUE(EqualRgn(a, copy));
  // An identity matrix with an x offset of 10, so the region's left edge moves from 0 to 10 and x
  // = 9 is outside.
  XFORM shift{1, 0, 0, 1, 10, 0};
  HRGN moved = ExtCreateRegion(&shift, size, data);
  EXPECT_TRUE(PtInRegion(moved, 10, 0));
  EXPECT_FALSE(PtInRegion(moved, 9, 0));
  // The other form goes through RegionData rather than a caller's buffer. The new handle is
  // compared by content, and a null region yields null data.
  HRGN fromPixman = CreateRegionFromData(RegionData(a));
  EXPECT_TRUE(EqualRgn(a, fromPixman));
  EXPECT_EQ(RegionData(nullptr), nullptr);
  for (HRGN h : {a, b, copy, moved, fromPixman}) DeleteObject(h);
}

TEST(Regions, FillFrameInvertAndPaint) {
  Canvas c(6, 6);
  HRGN r = CreateRectRgn(1, 1, 5, 5);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FrameRgn(c.DC(), r, black, 1, 1);
  EXPECT_EQ(c.Picture(0), Rows({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}));
  // Black frame pixels turn into 0xFFFFFFFF, which matches neither colour and shows as '?'. The
  // white inside becomes 0xFF000000, shown as '#'.
  InvertRgn(c.DC(), r); // every bit, alpha too
  EXPECT_EQ(c.Picture(0xFF000000), Rows({"......", ".????.", ".?##?.", ".?##?.", ".????.", "......"}));
  c.Fill(0x00FFFFFF);
  SelectObject(c.DC(), GetStockObject(BLACK_BRUSH));
  // R2_NOT inverts the destination and ignores the brush: white becomes 0xFF000000, where the
  // black brush would have stored 0. The mode stays set for FillRgn below, which still writes
  // plain 0.
  SetROP2(c.DC(), R2_NOT);
  PaintRgn(c.DC(), r); // the mix mode applies
  EXPECT_EQ(c.At(2, 2), 0xFF000000u);
  FillRgn(c.DC(), r, black); // fills ignore it
  EXPECT_EQ(c.At(2, 2), 0u);
  DeleteObject(r);
}

TEST(Clipping, SelectIntersectExcludeAndQuery) {
  Canvas c(8, 4);
  HDC dc = c.DC();
  HRGN query = CreateRectRgn(0, 0, 0, 0);
  // The answer 0 means that no clip region is set, 1 that one was copied into the query region.
  EXPECT_EQ(GetClipRgn(dc, query), 0);
  HRGN clip = CreateRectRgn(1, 0, 7, 4);
  EXPECT_EQ(SelectClipRgn(dc, clip), SIMPLEREGION);
  OffsetRgn(clip, 50, 50); // the DC keeps its own copy
  EXPECT_EQ(ExcludeClipRect(dc, 3, 1, 5, 3), COMPLEXREGION);
  SetWindowOrgEx(dc, 1, 0, nullptr); // logical coordinates follow the origin
  // With the origin at 1, logical x from 1 to 8 is device x from 0 to 7. Together with the clip
  // from 1 to 7 this takes away only the bottom row.
  EXPECT_EQ(IntersectClipRect(dc, 1, 0, 8, 3), COMPLEXREGION);
  // The origin goes back to 0 so that the fill and the queries below use device coordinates.
  SetWindowOrgEx(dc, 0, 0, nullptr);
  RECT all{0, 0, 8, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.Picture(0), Rows({".######.", ".##..##.", ".##..##.", "........"}));
  EXPECT_EQ(GetClipRgn(dc, query), 1);
  EXPECT_TRUE(PtInRegion(query, 1, 0));
  EXPECT_FALSE(PtInRegion(query, 3, 1));
  RECT box;
  // The box spans the hole cut at (3, 1)-(5, 3), so only the kind, COMPLEXREGION, tells that
  // something is missing inside.
  EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{1, 0, 7, 3}));
  // The first rectangle is exactly the hole. The second reaches the clip only in column 1, and one
  // visible pixel is enough for RectVisible.
  RECT hidden{3, 1, 5, 3}, seen{0, 0, 2, 2};
  EXPECT_FALSE(RectVisible(dc, &hidden));
  EXPECT_TRUE(RectVisible(dc, &seen));
  EXPECT_FALSE(PtVisible(dc, 0, 0));
  EXPECT_TRUE(PtVisible(dc, 1, 0));
  // The clip's left edge moves from 1 to 2, so (1, 0) is no longer visible.
  EXPECT_EQ(OffsetClipRgn(dc, 1, 0), COMPLEXREGION);
  EXPECT_FALSE(PtVisible(dc, 1, 0));
  // RGN_OR with the current clip, then removing it
  HRGN extra = CreateRectRgn(0, 3, 1, 4);
  // Pixel (0, 3) lies outside the current clip in both directions, so only a real union can make
  // it visible.
  ExtSelectClipRgn(dc, extra, RGN_OR);
  EXPECT_TRUE(PtVisible(dc, 0, 3));
  // A null region removes the clip, leaving the whole canvas, a single rectangle. With RGN_AND
  // null is an error, as there is nothing to combine with.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(dc, query), 0);
  EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
  for (HRGN h : {query, clip, extra}) DeleteObject(h);
}

TEST(Clipping, SaveDCKeepsTheClipRegion) {
  Canvas c(4, 1);
  // The level returned by SaveDC names the state to go back to. Restoring it undoes the narrowing
  // to one pixel, so x = 2 is visible again.
  int level = SaveDC(c.DC());
  IntersectClipRect(c.DC(), 0, 0, 1, 1);
  EXPECT_FALSE(PtVisible(c.DC(), 2, 0));
  RestoreDC(c.DC(), level);
  EXPECT_TRUE(PtVisible(c.DC(), 2, 0));
}
