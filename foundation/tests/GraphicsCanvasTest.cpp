/*
 * Drives a canvas wrapper and its region objects by drawing into bitmaps a few pixels wide and
 * reading the pixels back. Most tests build a CanvasBitmap, draw through its Canvas, and compare a
 * letter picture, the bounding box of the ink or single pixels. Clip regions, saved states and
 * wrapped device contexts are checked through the values the canvas reports. Brush, origin and
 * clip carry over from one call to the next, so the order of calls within a test is part of what
 * it checks. The last test draws the whole vocabulary on one sheet and compares it with a stored
 * picture.
 */
#include <gtest/gtest.h>

#include "foundation/tests/GraphicsTestSupport.h"
#include "testing/ReferenceImage.h"

namespace kx::graphics_test {
namespace {

// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;
const std::map<COLORREF, char> kLegend = {
    {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}};

// Each row ends in a newline because Art ends its rows that way. The parentheses matter: += groups
// from the right, so without them the pointer row would move ten characters on and no newline
// would be appended.
std::string rows(std::initializer_list<const char*> ARows) {
  std::string s;
  for (const char* row : ARows) (s += row) += '\n';
  return s;
}

// Passing false asks for device coordinates, so the result does not shift with the window origin.
// The region handed back belongs to the caller, which copies the bounds out before freeing it.
TRect clip_bounds(TkxCanvas* ACanvas) {
  TkxRegion* clip = ACanvas->GetClipRegion(false);
  TRect bounds = clip->GetBoundsRect();
  clip->Free();
  return bounds;
}

using CanvasTest = GraphicsTest;

TEST_F(CanvasTest, RegionsCombineCompareAndHitTest) {
  // Every case combines the square 0..10 with the square 5..15. Bounds alone cannot tell the
  // shapes apart: after roAdd the box is 0..15, yet (2, 13) lies in neither square, and after
  // roSubtract the box is still 0..10 although (7, 7) has been cut out. The two points settle it.
  struct Case {
    TkxRegionOperation Operation;
    TRect Bounds;
    TPoint Inside, Outside;
  };
  const Case cases[] = {{roSet, {5, 5, 15, 15}, {12, 12}, {2, 2}},
                        {roAdd, {0, 0, 15, 15}, {12, 12}, {2, 13}},
                        {roSubtract, {0, 0, 10, 10}, {2, 8}, {7, 7}},
                        {roIntersect, {5, 5, 10, 10}, {7, 7}, {2, 2}}};
  for (const Case& c : cases) {
    auto* region = NewObject<TkxRegion>(0, 0, 10, 10);
    // With the third argument left out, Combine takes over the second region, so nothing here
    // frees it.
    region->Combine(NewObject<TkxRegion>(TRect{5, 5, 15, 15}), c.Operation);
    EXPECT_EQ(region->GetBoundsRect(), c.Bounds) << c.Operation;
    EXPECT_TRUE(region->PtInRegion(c.Inside)) << c.Operation;
    EXPECT_FALSE(region->PtInRegion(c.Outside)) << c.Operation;
    region->Free();
  }
  // Kept when asked: the other region stays alive and as it was.
  auto* region = NewObject<TkxRegion>(0, 0, 10, 10);
  auto* other = NewObject<TkxRegion>(5, 5, 15, 15);
  region->Combine(other, roIntersect, false);
  EXPECT_EQ(other->GetBoundsRect(), TRect(5, 5, 15, 15));
  // The intersection is 5..10 both ways, so moving it by (1, 2) gives {6, 7, 11, 12}.
  region->Offset(1, 2);
  EXPECT_EQ(region->GetBoundsRect(), TRect(6, 7, 11, 12));
  // Right and bottom edges are exclusive. The rectangle ending at (7, 8) just includes the
  // region's first pixel, (6, 7), while the one ending at (6, 7) stops short of it.
  EXPECT_TRUE(region->RectInRegion(0, 0, 7, 8));
  EXPECT_FALSE(region->RectInRegion({0, 0, 6, 7}));

  auto* empty = NewObject<TkxRegion>();
  // From 3 to 3 there is no width, so this region is empty too. Two empty regions are equal
  // wherever they were placed, but a null region equals nothing, not even an empty one.
  auto* alsoEmpty = NewObject<TkxRegion>(3, 3, 3, 9);
  EXPECT_FALSE(empty->IsEqual(static_cast<TkxRegion*>(nullptr)));
  EXPECT_TRUE(empty->IsEqual(alsoEmpty));
  EXPECT_TRUE(empty->GetIsEmpty());
  EXPECT_EQ(empty->GetBoundsRect(), TRect());
  EXPECT_FALSE(region->IsEqual(other));
  EXPECT_TRUE(region->IsEqual(region->GetHandle()));

  // Round corners start one pixel in.
  TkxRegion* round = TkxRegion::CreateRoundCorners(0, 0, 10, 10, 4, 4);
  EXPECT_EQ(round->GetBoundsRect(), TRect(1, 1, 10, 10));
  EXPECT_FALSE(round->PtInRegion(0, 5));
  EXPECT_FALSE(round->PtInRegion(5, 0));
  EXPECT_TRUE(round->PtInRegion(1, 5));
  EXPECT_FALSE(round->PtInRegion(1, 1)); // rounded away
  for (TObject* o : std::initializer_list<TObject*>{round, empty, alsoEmpty, other, region}) o->Free();
}

TEST_F(CanvasTest, FillRectSkipsNoneAndFillsDefaultWithTheCurrentBrush) {
  CanvasBitmap b(4, 1);
  b.Canvas->SetBrushColor(clRed);
  b.Canvas->FillRect({0, 0, 1, 1}, clNone);
  // clNone returned without touching the brush, so clDefault still finds it red.
  b.Canvas->FillRect({1, 0, 2, 1}, clDefault);
  b.Canvas->FillRect({2, 0, 3, 1}, clBlue);
  b.Canvas->FillRect({3, 0, 4, 1}, clDefault); // the brush kept the blue
  EXPECT_EQ(b.Art(kLegend), ".rbb\n");
}

// Art is the expected picture of a 6 by 5 bitmap in which the framed rectangle covers columns 1 to
// 4 and rows 1 to 3. The white margin of one pixel would show a side that spilled over the edge.
struct FrameCase {
  TkxBorders Borders;
  int Width;
  const char* Name;
  std::string Art;
};

TEST_F(CanvasTest, FrameRectFillsEachSideAskedForClippedToTheRectangle) {
  const FrameCase cases[] = {
      {{bLeft}, 1, "left", rows({"......", ".#....", ".#....", ".#....", "......"})},
      {{bRight}, 1, "right", rows({"......", "....#.", "....#.", "....#.", "......"})},
      {{bTop}, 2, "top", rows({"......", ".####.", ".####.", "......", "......"})},
      {{bBottom}, 1, "bottom", rows({"......", "......", "......", ".####.", "......"})},
      {kxBordersAll, 1, "all", rows({"......", ".####.", ".#..#.", ".####.", "......"})},
      // Wider than the rectangle: each side covers all of it.
      {{bLeft}, 9, "wide left", rows({"......", ".####.", ".####.", ".####.", "......"})},
      {{bBottom}, 9, "wide bottom", rows({"......", ".####.", ".####.", ".####.", "......"})},
      {{}, 1, "none", rows({"......", "......", "......", "......", "......"})},
  };
  for (const FrameCase& c : cases) {
    CanvasBitmap b(6, 5);
    b.Canvas->FrameRect({1, 1, 5, 4}, clBlack, c.Width, c.Borders);
    EXPECT_EQ(b.Art(kLegend), c.Art) << c.Name;
  }
  // clNone and an empty rectangle draw nothing; clDefault keeps the brush; the frame can stay
  // out of later drawing.
  CanvasBitmap b(6, 5);
  b.Canvas->SetBrushColor(clRed);
  b.Canvas->FrameRect({1, 1, 5, 4}, clNone);
  b.Canvas->FrameRect({1, 1, 1, 4}, clBlack);
  // The frame comes out red, which also proves that the clBlack call on the rectangle without
  // width left the brush alone. The final true takes the frame out of the clip, so the blue fill
  // reaches the margin and the two pixels inside but not the frame.
  b.Canvas->FrameRect({1, 1, 5, 4}, clDefault, 1, kxBordersAll, true);
  b.Canvas->FillRect({0, 0, 6, 5}, clBlue);
  EXPECT_EQ(b.Art(kLegend), rows({"bbbbbb", "brrrrb", "brbbrb", "brrrrb", "bbbbbb"}));
}

TEST_F(CanvasTest, BitmapTilesLineUpWithTheLogicalOrigin) {
  TBitmap tile;
  tile.SetPixelFormat(pf32bit);
  tile.SetSize(3, 2);
  // Six different colours, so a shift of the pattern by one pixel in either direction changes what
  // is read back.
  const TColor colours[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) tile.GetCanvas()->SetPixel(x, y, colours[y][x]);
  // The % operator keeps the sign of its left side, and a negative result would index outside the
  // table. For origin -5 and x = 1, -4 % 3 is -1; adding 3 and reducing again gives 2.
  auto floor_mod = [](int A, int B) { return ((A % B) + B) % B; };
  for (TPoint origin : {TPoint{0, 0}, TPoint{2, 1}, TPoint{-5, -3}}) {
    CanvasBitmap b(9, 7);
    b.Canvas->SetWindowOrg(origin);
    // Device position is logical position less the origin, so this always lands on device columns
    // 1 to 7 and rows 1 to 5. The final true excludes it from the clip, which keeps the black fill
    // below off the tiles.
    b.Canvas->FillRect({origin.X + 1, origin.Y + 1, origin.X + 8, origin.Y + 6}, &tile, true);
    b.Canvas->FillRect({origin.X, origin.Y, origin.X + 9, origin.Y + 7},
                       clBlack); // around the excluded tiles
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 9; ++x) {
        bool inside = x >= 1 && x < 8 && y >= 1 && y < 6;
        // The tile pixel is chosen by the logical coordinate, not by the corner of the filled
        // rectangle. With origin (2, 1), device (1, 1) is logical (3, 2), which wraps to tile
        // pixel (0, 0), red.
        COLORREF expected =
            inside ? ColorToRGB(colours[floor_mod(y + origin.Y, 2)][floor_mod(x + origin.X, 3)]) : kBlack;
        ASSERT_EQ(b.At(x, y), expected) << x << "," << y << " origin " << origin.X << "," << origin.Y;
      }
  }
}

TEST_F(CanvasTest, FocusRectanglesAreInvertedAndCanLeaveSidesOut) {
  CanvasBitmap b(12, 10);
  const TRect r{1, 1, 11, 9};
  b.Canvas->DrawFocusRect(r);
  int changed = 0;
  TRect ink = b.InkBesides(kWhite, &changed);
  EXPECT_EQ(ink, r);
  // The focus rectangle is dotted, so the number of inverted pixels is held only to a loose lower
  // limit.
  EXPECT_GT(changed, 10);
  b.Canvas->DrawFocusRect(r); // drawn twice it is gone
  EXPECT_EQ(b.InkBesides(kWhite), TRect());

  // Left and top only, then kept out of what follows.
  b.Canvas->DrawFocusRectEx(r, {bLeft, bTop}, true);
  // Ink bounds have exclusive right and bottom edges. At most 10 and 8 therefore means that column
  // 10 and row 8, where the omitted sides would run, are unmarked.
  ink = b.InkBesides(kWhite);
  EXPECT_EQ(ink.Left, 1);
  EXPECT_EQ(ink.Top, 1);
  EXPECT_LE(ink.Right, 10);
  EXPECT_LE(ink.Bottom, 8);
  b.Canvas->FillRect({0, 0, 12, 10}, clRed);
  // A dotted side alternates between inverted and untouched pixels, so the check is that none took
  // the red, not what colour each one has. The gaps between the dots are protected as well.
  for (int y = 1; y < 9; ++y) EXPECT_NE(b.At(1, y), kRed) << "the left side stays out, row " << y;
  for (int x = 1; x < 11; ++x) EXPECT_NE(b.At(x, 1), kRed) << "the top side stays out, column " << x;
  EXPECT_EQ(b.At(10, 8), kRed);
  b.Canvas->DrawFocusRectEx(r, {}); // no sides: nothing at all
}

TEST_F(CanvasTest, InvertingAndRegionsFillAndFrame) {
  CanvasBitmap b(8, 6);
  b.Canvas->InvertFrame({0, 0, 8, 6}, 2);
  EXPECT_EQ(b.Art(kLegend), rows({"########", "########", "##....##", "##....##", "########", "########"}));
  // Inverting works on what is already there: inside columns 1 to 6 and rows 1 to 4 the black
  // frame turns white and the white middle turns black. Row 2 goes from "##....##" to "#.####.#".
  b.Canvas->InvertRect({1, 1, 7, 5});
  EXPECT_EQ(b.Art(kLegend), rows({"########", "#......#", "#.####.#", "#.####.#", "#......#", "########"}));

  CanvasBitmap r(7, 5);
  auto* region = NewObject<TkxRegion>(1, 1, 6, 4);
  r.Canvas->FillRegion(region, clNone);
  r.Canvas->FrameRegion(region, clNone);
  EXPECT_EQ(r.InkBesides(kWhite), TRect());
  // The frame runs inside the region's edge. Of the 5 by 3 pixels it takes the outermost ring,
  // leaving three red ones in the middle row.
  r.Canvas->DrawRegion(region, clRed, clBlack);
  EXPECT_EQ(r.Art(kLegend), rows({".......", ".#####.", ".#rrr#.", ".#####.", "......."}));
  region->Free();
}

TEST_F(CanvasTest, ClipRegionsKeepTheCallersRegionAndFollowTheOrigin) {
  CanvasBitmap b(20, 20);
  TkxCanvas* c = b.Canvas;
  c->SetWindowOrg({-3, -2}); // logical (0, 0) is device (3, 2)
  EXPECT_EQ(c->GetDCOrigin(), TPoint(3, 2));
  TkxRegion* clip = c->GetClipRegion();
  // By default the region comes back in logical coordinates: 30000 less the offsets 3 and 2 gives
  // 29997 and 29998.
  EXPECT_EQ(clip->GetBoundsRect(), TRect(-3, -2, 29997, 29998)); // no clip: the large rectangle
  clip->Free();
  EXPECT_EQ(clip_bounds(c), TRect(0, 0, 30000, 30000));

  auto* region = NewObject<TkxRegion>(0, 0, 5, 5);
  // GDI keeps clip regions in device units, so the region is moved by (3, 2) for the selection and
  // 0..5 becomes {3, 2, 8, 7}. The false leaves ownership with the caller, who must find the
  // region where it was.
  c->SetClipRegion(region, roSet, false);
  EXPECT_EQ(region->GetBoundsRect(), TRect(0, 0, 5, 5)); // moved back after selection
  EXPECT_EQ(clip_bounds(c), TRect(3, 2, 8, 7));
  auto* other = NewObject<TkxRegion>(2, 2, 10, 10);
  // Moved by (3, 2) the other region is {5, 4, 13, 12}, and its overlap with {3, 2, 8, 7} is {5,
  // 4, 8, 7}.
  c->SetClipRegion(other, roIntersect, false);
  EXPECT_EQ(other->GetBoundsRect(), TRect(2, 2, 10, 10));
  // The handle still names a live region, so the canvas did not delete it.
  EXPECT_EQ(GetObjectType(other->GetHandle()), OBJ_REGION);
  EXPECT_EQ(clip_bounds(c), TRect(5, 4, 8, 7));
  // In logical units the clip is exactly {2, 2, 5, 5}. One more column already counts as not fully
  // visible.
  EXPECT_TRUE(c->RectFullyVisible({2, 2, 5, 5}));
  EXPECT_FALSE(c->RectFullyVisible({2, 2, 6, 5}));
  // These logical bounds cover the whole 20 by 20 bitmap, so the clip alone decides where the red
  // ends.
  c->FillRect({-3, -2, 17, 18}, clRed);
  EXPECT_EQ(b.InkOf(kRed), TRect(5, 4, 8, 7));
  // Without the origin the region is taken as device coordinates.
  c->SetClipRegion(other, roSet, false, false);
  EXPECT_EQ(clip_bounds(c), TRect(2, 2, 10, 10));
  region->Free();
  other->Free();
}

// Each restore gives back what its own save saw, when the three stacks interleave properly, and a
// restore with nothing saved changes nothing.
TEST_F(CanvasTest, SavedStatesComeBackExactlyWhenTheStacksInterleave) {
  CanvasBitmap b(30, 30);
  TkxCanvas* c = b.Canvas;
  // A snapshot of what the three kinds of save cover between them. The clip is held in device
  // coordinates, so a changed origin shows in Origin and does not disturb Clip.
  struct State {
    TPoint Origin;
    TRect Clip;
    int FontHeight, PenWidth;
    TColor Brush;
    bool operator==(const State&) const = default;
  };
  auto state = [&] {
    return State{c->GetWindowOrg(), clip_bounds(c), c->GetFont()->GetHeight(), c->GetPen()->GetWidth(),
                 c->GetBrush()->GetColor()};
  };
  // Starts from a clip narrower than the bitmap, so that losing the clip altogether could not pass
  // for restoring it.
  c->IntersectClipRect({1, 1, 29, 29});
  c->SetBrushColor(clRed);
  const State s0 = state();
  // SaveDC keeps the device context's own state; the drawing objects are SaveState's.
  c->SaveDC();
  c->SetWindowOrg({-5, -5});
  // With the origin at (-5, -5) this is 5..25 in device units, which lies inside the earlier 1..29
  // and becomes the clip of s1.
  c->IntersectClipRect({0, 0, 20, 20});
  const State s1 = state();
  c->SaveClipRegion();
  c->SaveState();
  c->GetFont()->SetHeight(-20);
  c->SetBrushColor(clGreen);
  c->GetPen()->SetWidth(3);
  c->SetWindowOrg({0, 0});
  // With the origin back at zero the clip becomes 6..25, the overlap of 6..30 and 5..25.
  c->IntersectClipRect({6, 6, 30, 30});
  const State s2 = state();
  c->SaveClipRegion();
  c->IntersectClipRect({10, 10, 12, 12});
  c->RestoreClipRegion();
  EXPECT_EQ(state(), s2);
  // One RestoreState undoes the font, brush, pen, origin and clip changes made since SaveState,
  // although a clip region was saved and restored in between.
  c->RestoreState();
  EXPECT_EQ(state(), s1);
  // This clip was saved just before SaveState, so it equals the current one and nothing may move.
  c->RestoreClipRegion();
  EXPECT_EQ(state(), s1);
  // Only origin and clip differ between s1 and s0, so the device context's own state is enough to
  // get back.
  c->RestoreDC();
  EXPECT_EQ(state(), s0);
  // All three stacks are empty by now, so each of these restores must leave s0 untouched.
  c->RestoreDC();
  c->RestoreState();
  c->RestoreClipRegion();
  EXPECT_EQ(state(), s0);
  EXPECT_EQ(c->GetCanvas()->GetLockCount(), 0);
}

TEST_F(CanvasTest, AfterRestoreDCTheCanvasDrawsWithItsOwnBrush) {
  CanvasBitmap b(6, 2);
  TkxCanvas* c = b.Canvas;
  // With a clear pen GDI leaves out the last column and row: the first rectangle fills columns 0
  // to 2 and the second 2 to 5, both over rows 0 and 1. Together they cover the bitmap exactly.
  c->GetPen()->SetStyle(psClear);
  c->SetBrushColor(clRed);
  c->SaveDC();
  c->SetBrushColor(clBlue);
  c->Rectangle(0, 0, 4, 3);
  c->RestoreDC();
  // The DC went back to the red brush it held at the save; the canvas's brush is blue.
  c->Rectangle(2, 0, 7, 3);
  EXPECT_EQ(b.Art(kLegend), rows({"bbbbbb", "bbbbbb"}));
}

TEST_F(CanvasTest, PaintCanvasLevelsWrapTheDCAndPutItBack) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(20, 10, 1, 32, nullptr);
  // A new memory context holds a one pixel monochrome bitmap until another is selected. The
  // previous objects are kept because selected ones must be swapped out before they are deleted.
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, RGB(255, 0, 0));
  HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  HGDIOBJ oldBrush = SelectObject(dc, hatch), oldPen = SelectObject(dc, dash);
  SetROP2(dc, R2_XORPEN);
  SetTextColor(dc, RGB(0, 128, 0));

  auto* paint = NewObject<TkxPaintCanvas>();
  paint->EndPaint(); // nothing begun: nothing happens
  // The wrapping canvas reads brush, pen, drawing mode and text colour from the context instead of
  // starting with defaults, as the next checks show.
  paint->BeginPaint(dc);
  EXPECT_EQ(paint->GetBrush()->GetStyle(), bsFDiagonal);
  EXPECT_EQ(paint->GetBrush()->GetColor(), clRed);
  EXPECT_EQ(paint->GetPen()->GetStyle(), psDash);
  EXPECT_EQ(paint->GetPen()->GetMode(), pmXor);
  EXPECT_EQ(paint->GetPen()->GetColor(), clBlue);
  EXPECT_EQ(paint->GetFont()->GetColor(), clGreen);
  TCanvas* outer = paint->GetCanvas();
  paint->SetWindowOrg({4, 4});
  paint->SetBrushColor(clYellow);

  CanvasBitmap inner(4, 4);
  // A second BeginPaint nests. The canvas switches to the inner bitmap, and the matching EndPaint
  // brings back the outer one by identity.
  paint->BeginPaint(inner.Bitmap.GetCanvas());
  EXPECT_EQ(paint->GetCanvas(), inner.Bitmap.GetCanvas());
  paint->FillRect({0, 0, 4, 4}, clRed);
  paint->EndPaint();
  EXPECT_EQ(inner.At(3, 3), kRed);
  EXPECT_EQ(paint->GetCanvas(), outer);
  paint->EndPaint();
  EXPECT_EQ(paint->GetCanvas(), nullptr);

  // The very same handles must be selected again, not equal copies, and the origin set to (4, 4)
  // above must be gone.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), hatch);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), dash);
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  EXPECT_EQ(origin, (POINT{0, 0}));
  paint->Free();
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  DeleteObject(hatch);
  DeleteObject(dash);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST_F(CanvasTest, TheSharedScreenCanvasHoldsNoScreenDCBetweenMeasurements) {
  TFont font;
  UseTestFont(&font);
  EXPECT_GT(kxFontTextHeight(&font), 10);
  EXPECT_GT(kxMeasureFontText(&font, u"Measure", 0), kxMeasureFontText(&font, u"M", 0));
  EXPECT_GT(kxMeasureFontText(&font, u"Measure", 20), kxMeasureFontText(&font, u"Measure", 0));
  ASSERT_NE(kxSharedScreenCanvas(), nullptr);
  // The measurements above needed a device context, and it must have been given up by the time
  // they returned.
  EXPECT_FALSE(kxSharedScreenCanvas()->HandleAllocated());
  EXPECT_EQ(kxSharedPaintCanvas(), kxSharedPaintCanvas());
}

// The canvas's vocabulary of frames, fills, focus rectangles, inversions and regions.
TEST_F(CanvasTest, Sheet) {
  // Eight columns of 30 pixels with gaps of 2 make the sheet 258 wide, and three rows make it 98
  // high. Cell (1, 0) starts at x = 34.
  const int cell = 30, gap = 2, columns = 8;
  CanvasBitmap b(columns * (cell + gap) + gap, 3 * (cell + gap) + gap, clBtnFace);
  TkxCanvas* c = b.Canvas;
  auto cell_rect = [&](int AColumn, int ARow) {
    int x = gap + AColumn * (cell + gap), y = gap + ARow * (cell + gap);
    return TRect{x, y, x + cell, y + cell};
  };
  // Takes its rectangle by value, so the caller's copy keeps its size. A 30 pixel cell shrinks to
  // 22.
  auto inner = [](TRect R) {
    R.Inflate(-4, -4);
    return R;
  };
  // Row 0: frames by side, a wide frame, one wider than its rectangle, edges.
  const TkxBorders sides[] = {{bLeft}, {bTop}, {bRight}, {bBottom}, kxBordersAll};
  for (int i = 0; i < 5; ++i) c->FrameRect(inner(cell_rect(i, 0)), clNavy, 2, sides[i]);
  c->FrameRect(inner(cell_rect(5, 0)), clMaroon, 5);
  TRect narrow = inner(cell_rect(6, 0));
  narrow.Right = narrow.Left + 6;
  c->FrameRect(narrow, clGreen, 9, {bRight});
  TRect edges = inner(cell_rect(7, 0));
  c->DrawEdge(edges, true, true);
  edges.Inflate(-1, -1);
  c->DrawEdge(edges, true, false);

  // Row 1: bitmap tiles at three origins, focus rectangles, inversions.
  TBitmap tile;
  tile.SetPixelFormat(pf32bit);
  tile.SetSize(4, 3);
  TkxCanvas tileCanvas(tile.GetCanvas());
  tileCanvas.FillRect({0, 0, 4, 3}, clWhite);
  tileCanvas.FillRect({0, 0, 2, 2}, clTeal);
  tileCanvas.FillRect({2, 2, 4, 3}, clOlive);
  for (int i = 0; i < 3; ++i) {
    c->SaveDC();
    // The origin and the rectangle move by the same amount, so the square stays in its cell while
    // the tile pattern inside it shifts. For i = 2 the pattern starts 6 pixels right and 10 down.
    // RestoreDC then returns the origin the other cells rely on.
    c->SetWindowOrg({-i * 3, -i * 5});
    TRect r = inner(cell_rect(i, 1));
    r.Offset(-i * 3, -i * 5);
    c->FillRect(r, &tile);
    c->RestoreDC();
  }
  c->FillRect(inner(cell_rect(3, 1)), clWhite);
  c->DrawFocusRect(inner(cell_rect(3, 1)));
  c->FillRect(inner(cell_rect(4, 1)), clWhite);
  c->DrawFocusRectEx(inner(cell_rect(4, 1)), {bLeft, bBottom});
  c->FillRect(inner(cell_rect(5, 1)), clWhite);
  c->DrawDesignSelection(inner(cell_rect(5, 1)), 2);
  c->FillRect(inner(cell_rect(6, 1)), clYellow);
  // Shrunk twice, so a yellow border of 4 pixels stays around the inverted middle.
  c->InvertRect(inner(inner(cell_rect(6, 1))));
  c->FillRect(inner(cell_rect(7, 1)), clYellow);
  c->InvertFrame(inner(cell_rect(7, 1)), 3);

  // Row 2: regions filled, framed and both; a complex frame.
  TkxRegion* round = TkxRegion::CreateRoundCorners(inner(cell_rect(0, 2)), 10, 10);
  c->FillRegion(round, clPurple);
  TRect oval = inner(cell_rect(1, 2));
  TkxRegion ellipse(CreateEllipticRgn(oval.Left, oval.Top, oval.Right, oval.Bottom));
  c->FrameRegion(&ellipse, clRed, 2, 1);
  TRect both = inner(cell_rect(2, 2));
  POINT triangle[] = {
      {both.Left, both.Bottom}, {(both.Left + both.Right) / 2, both.Top}, {both.Right, both.Bottom}};
  TkxRegion polygon(CreatePolygonRgn(triangle, 3, ALTERNATE));
  c->DrawRegion(&polygon, clAqua, clNavy, 1, 2);
  c->DrawComplexFrame(inner(cell_rect(3, 2)), clRed, clBlue, kxBordersAll, 3);
  round->Free();
  kx::testing::ExpectMatchesReference(*b.Picture(), "foundation_canvas_sheet");
}

} // namespace
} // namespace kx::graphics_test
