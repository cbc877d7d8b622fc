/*
 * Tests cells that keep a character's drawn pixels and lay them again without drawing. A disc is
 * painted through the cells on one memory canvas and directly on another, and the two must match
 * pixel for pixel. Draw has to come before Replay: Replay lays pixels only over values the cells
 * have already seen, and otherwise returns false and leaves the canvas as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "gauge/DigitCells.h"
#include "gauge/tests/GaugePictures.h"

namespace {

using gauge_detail::digit_cells;

constexpr TGPRectF kPlace{10, 10, 20, 20};
// Two pixels wider than the disc's place on each side; right and bottom are exclusive, so the last
// pixel inside is (31, 31).
constexpr RECT kArea{8, 8, 32, 32};

// A half-transparent, anti-aliased disc: every pixel it touches blends with what lay there.
void draw_disc(const gauge_test::Canvas& ACanvas) {
  TGPSolidBrush brush(0x80C03060);
  ACanvas.Graphics()->FillEllipse(&brush, kPlace);
}

std::vector<std::uint32_t> pixels_of(const gauge_test::Canvas& ACanvas) {
  std::vector<std::uint32_t> all;
  for (int y = 0; y < ACanvas.Height(); ++y)
    for (int x = 0; x < ACanvas.Width(); ++x) all.push_back(ACanvas.At(x, y));
  return all;
}

void draw_through(digit_cells& ACells, const gauge_test::Canvas& ACanvas, char16_t ACharacter = u'7',
                  const TGPRectF& APlace = kPlace) {
  ACells.Draw(
      ACanvas.DC(), ACharacter, APlace, [] { return kArea; }, [&] { draw_disc(ACanvas); });
}

// Left half one colour, right half another: each half's pixels seen in a different drawing.
void two_halves(gauge_test::Canvas& ACanvas) {
  // The area spans x 8 to 31, so a change at 20 gives each colour 12 of its columns.
  for (int y = 0; y < ACanvas.Height(); ++y)
    for (int x = 0; x < ACanvas.Width(); ++x) ACanvas.At(x, y) = x < 20 ? 0xFF2050A0 : 0xFFE0E0E0;
}

TEST(DigitCells, ACharacterIsLaidAgainPixelForPixelAsDrawingMakesIt) {
  digit_cells cells;
  gauge_test::Canvas canvas(40, 40, 0xFF2050A0), direct(40, 40, 0xFF2050A0);
  draw_through(cells, canvas);
  draw_disc(direct);
  ASSERT_EQ(pixels_of(canvas), pixels_of(direct)) << "drawn through the cells as drawn directly";

  canvas.Fill(0xFF2050A0);
  EXPECT_TRUE(cells.Replay(canvas.DC(), u'7', kPlace));
  EXPECT_EQ(pixels_of(canvas), pixels_of(direct));

  // Each pixel comes out as the drawing made it of the same value, whichever drawing saw it.
  canvas.Fill(0xFFE0E0E0);
  EXPECT_FALSE(cells.Replay(canvas.DC(), u'7', kPlace)) << "never seen over this colour";
  // This second drawing teaches the cells the grey, so both colours of the halves are known
  // although no drawing saw them side by side.
  draw_through(cells, canvas);
  two_halves(canvas);
  two_halves(direct);
  EXPECT_TRUE(cells.Replay(canvas.DC(), u'7', kPlace));
  draw_disc(direct);
  EXPECT_EQ(pixels_of(canvas), pixels_of(direct));
}

TEST(DigitCells, NothingIsLaidOverPixelsNeverSeenOrElsewhere) {
  struct Case {
    const char* what;
    char16_t character;
    TGPRectF place;
    std::function<void(gauge_test::Canvas&)> change;
  };
  // Pixel (31, 31) is in the area but outside the disc, so even a pixel the drawing leaves alone
  // must match. The clip ends at x 20, inside the area.
  const Case cases[] = {
      {"a pixel under it changed", u'7', kPlace, [](gauge_test::Canvas& c) { c.At(31, 31) = 0xFF2050A1; }},
      {"another character", u'8', kPlace, nullptr},
      {"another place", u'7', TGPRectF{10.5f, 10, 20, 20}, nullptr},
      {"the DC's origin moved", u'7', kPlace,
       [](gauge_test::Canvas& c) { SetViewportOrgEx(c.DC(), 1, 0, nullptr); }},
      {"the DC clipped", u'7', kPlace,
       [](gauge_test::Canvas& c) { IntersectClipRect(c.DC(), 0, 0, 20, 40); }},
  };
  for (const Case& c : cases) {
    digit_cells cells;
    gauge_test::Canvas canvas(40, 40, 0xFF2050A0);
    draw_through(cells, canvas);
    gauge_test::Canvas other(40, 40, 0xFF2050A0);
    if (c.change) c.change(other);
    const std::vector<std::uint32_t> before = pixels_of(other);
    EXPECT_FALSE(cells.Replay(other.DC(), c.character, c.place)) << c.what;
    EXPECT_EQ(pixels_of(other), before) << c.what << ": nothing laid";
  }
}

TEST(DigitCells, ClearedCellsLayNothing) {
  digit_cells cells;
  gauge_test::Canvas canvas(40, 40, 0xFF2050A0);
  draw_through(cells, canvas);
  // The first drawing's colour again, so only Clear can make Replay refuse.
  canvas.Fill(0xFF2050A0);
  cells.Clear();
  EXPECT_FALSE(cells.Replay(canvas.DC(), u'7', kPlace));
  EXPECT_EQ(cells.CellCount(), 0);
}

} // namespace
