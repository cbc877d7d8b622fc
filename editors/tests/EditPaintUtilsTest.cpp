#include <gtest/gtest.h>

#include <map>
#include <random>

#include "editors/kxEditPaintUtils.h"
#include "platform/gdi/syscolors.h"
#include "platform/win/settings.h"

namespace {

COLORREF brush_colour(HBRUSH ABrush) {
  LOGBRUSH lb{};
  return GetObjectW(ABrush, sizeof lb, &lb) ? lb.lbColor : CLR_INVALID;
}

bool alive(HBRUSH ABrush) { return GetObjectType(ABrush) == OBJ_BRUSH; }

TEST(SolidBrushCache, AColourKeepsItsBrushAndSystemColoursUseTheSystemsBrushes) {
  TqxUnitsScope units({&kxEditPaintUtilsUnit});
  TkxSolidBrushCache cache;
  HBRUSH red = cache.GetBrush(clRed);
  EXPECT_EQ(cache.GetBrush(clRed), red);
  EXPECT_EQ(brush_colour(red), RGB(255, 0, 0));
  EXPECT_EQ(cache.GetBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(cache.GetBrush(TColor(0xFF00001E)), GetSysColorBrush(30));
  EXPECT_EQ(cache.GetDepth(), 1);
  // Past the system table's 31 entries: an ordinary colour of that system colour's value.
  HBRUSH beyond = cache.GetBrush(TColor(0xFF00001F));
  EXPECT_EQ(cache.GetDepth(), 2);
  EXPECT_EQ(brush_colour(beyond), ColorToRGB(TColor(0xFF00001F)));

  cache.Clear();
  EXPECT_EQ(cache.GetDepth(), 0);
  EXPECT_FALSE(alive(red));
  HBRUSH again = cache.GetBrush(clRed);
  EXPECT_TRUE(alive(again));
  EXPECT_EQ(brush_colour(again), RGB(255, 0, 0));
  // A change of the system colours empties the cache.
  cache.GetBrush(clRed);
  kx::win::BroadcastSysColorChange();
  EXPECT_EQ(cache.GetDepth(), 0);
}

// A full cache drops the least used brush: the first one never asked for again, else the first
// of the fewest uses; a brush just made has no uses yet.
TEST(SolidBrushCache, AFullCacheDropsItsLeastUsedBrush) {
  struct Case {
    int Capacity;
    const char* Requests;
    const char* Dropped;
  };
  const Case cases[] = {
      {2, "AABC", "B"},     // B was asked for once, A twice
      {2, "ABC", "A"},      // both once: the first
      {3, "AABBCCCD", "A"}, // A and B once more each: the earlier
      {3, "ABBCCD", "A"},   // A never again
      {3, "AABCCD", "B"},
  };
  for (const Case& c : cases) {
    TkxSolidBrushCache cache(c.Capacity);
    std::map<char, HBRUSH> brushes;
    for (const char* r = c.Requests; *r; ++r) {
      HBRUSH brush = cache.GetBrush(TColor(RGB(*r, 0, 0)));
      if (brushes.count(*r)) {
        EXPECT_EQ(brushes[*r], brush) << c.Requests;
      }
      brushes[*r] = brush;
    }
    std::string dropped;
    for (auto [letter, brush] : brushes)
      if (!alive(brush)) dropped += letter;
    EXPECT_EQ(dropped, c.Dropped) << c.Requests;
    EXPECT_EQ(cache.GetDepth(), c.Capacity);
  }
}

TEST(SolidBrushCache, ManyColoursStaySortedAndFindable) {
  TkxSolidBrushCache cache;
  std::mt19937 random(7);
  std::map<TColor, HBRUSH> handed;
  for (int i = 0; i < 600; ++i) {
    // Colours from a small range repeat, so some are found again.
    const int v = static_cast<int>(random() % 300);
    auto colour = static_cast<TColor>(RGB(v % 256, v / 256, 7));
    HBRUSH brush = cache.GetBrush(colour);
    ASSERT_EQ(brush_colour(brush), ColorToRGB(colour)) << i;
    auto it = handed.find(colour);
    if (it != handed.end() && alive(it->second) && it->second != brush)
      FAIL() << "a second brush for a cached colour at request " << i;
    handed[colour] = brush;
  }
  EXPECT_EQ(cache.GetDepth(), 128);
  int living = 0;
  for (auto [colour, brush] : handed) living += alive(brush) && brush_colour(brush) == ColorToRGB(colour);
  EXPECT_EQ(living, 128);
}

// The cache may drop a brush that a DC still holds while painting; the brush stays usable until
// the DC lets it go.
TEST(SolidBrushCache, ABrushDroppedWhileSelectedStaysUsableUntilDeselected) {
  TkxSolidBrushCache cache(1);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(2, 1, 1, 32, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH blue = cache.GetBrush(clBlue);
  HGDIOBJ oldBrush = SelectObject(dc, blue);
  cache.GetBrush(clRed); // the blue brush goes
  EXPECT_TRUE(alive(blue));
  EXPECT_TRUE(PatBlt(dc, 0, 0, 2, 1, PATCOPY));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
  SelectObject(dc, oldBrush);
  EXPECT_FALSE(alive(blue));
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(SolidBrushCache, TheProcessWideCacheLivesWithItsUnit) {
  EXPECT_EQ(kxGetSolidBrush(clRed), nullptr);
  HBRUSH red;
  {
    TqxUnitsScope units({&kxEditPaintUtilsUnit});
    red = kxGetSolidBrush(clRed);
    EXPECT_EQ(kxGetSolidBrush(static_cast<TCanvas*>(nullptr), clRed), red);
    EXPECT_EQ(kxGetSolidBrush(static_cast<TkxCanvas*>(nullptr), clBtnShadow),
              GetSysColorBrush(COLOR_BTNSHADOW));
  }
  EXPECT_FALSE(alive(red)); // freed with the cache
  EXPECT_EQ(kxGetSolidBrush(clRed), nullptr);
}

} // namespace
