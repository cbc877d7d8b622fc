/*
 * Remembers what drawing a character did to the pixels under it and repeats that without drawing
 * when the same pixels turn up again. Replay and Draw both begin with Follow, which drops the
 * whole store when the DC's size, direction, shift or clip differs from the last one. A caller
 * tries Replay first and falls back to Draw, which runs the real drawing between two readings of
 * the area and stores them as a pair. Find keeps the cells in order of use, and Draw trims the
 * store from the far end.
 */
#include "gauge/DigitCells.h"

#include <algorithm>

#include "platform/gdi/DCPixels.h"

namespace gauge_detail {

namespace {

// A knob turning over its range shows a hundred characters at their places, each over a few
// neighbours; the pixels kept are bounded (a megabyte, before and after) rather than the characters.
constexpr std::size_t kMaxPixels = std::size_t(1) << 17;
// Backgrounds remembered for one character at one place; a fifth drawing pushes out the first.
constexpr std::size_t kMaxDrawings = 4;

bool readable(const kx::gdi::DCPixels& APixels) {
  return APixels.Valid() && APixels.Pixels().HasPixels() && APixels.Pixels().Bits();
}

} // namespace

bool digit_cells::Follow(HDC ADC) {
  kx::gdi::DCPixels pixels(ADC);
  if (!readable(pixels)) return false;
  const kx::gdi::Surface& surface = pixels.Pixels();
  target now;
  now.Width = surface.Width();
  now.Height = surface.Height();
  now.BottomUp = surface.Stride() < 0;
  now.Shift = {pixels.LogicalToDevice().x + pixels.OffsetX(), pixels.LogicalToDevice().y + pixels.OffsetY()};
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(pixels.Clip()), &n);
  for (int i = 0; i < n; ++i)
    now.Clip.insert(now.Clip.end(), {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  // Stored areas are in surface coordinates and stored results depend on the clip, so no cell can
  // be used on other terms.
  if (!(now == FTarget)) {
    FCells.clear();
    FTarget = std::move(now);
  }
  return true;
}

digit_cells::cell* digit_cells::Find(char16_t ACharacter, const TGPRectF& ALayout) {
  // Layouts are compared exactly, so a character moved by a fraction of a pixel is a different
  // cell.
  auto it = std::find_if(FCells.begin(), FCells.end(), [&](const cell& ACell) {
    return ACell.Character == ACharacter && ACell.Layout.X == ALayout.X && ACell.Layout.Y == ALayout.Y &&
           ACell.Layout.Width == ALayout.Width && ACell.Layout.Height == ALayout.Height;
  });
  if (it == FCells.end()) return nullptr;
  // Moves the match to the front and keeps the others in order: looking up C in A, B, C gives C,
  // A, B. The pointer returned holds only until FCells changes.
  std::rotate(FCells.begin(), it, it + 1);
  return &FCells.front();
}

bool digit_cells::Replay(HDC ADC, char16_t ACharacter, const TGPRectF& ALayout) {
  if (!Follow(ADC)) return false;
  cell* c = Find(ACharacter, ALayout);
  if (!c || c->Seen.empty()) return false;
  kx::gdi::DCPixels pixels(ADC);
  if (!readable(pixels)) return false;
  kx::gdi::Surface& surface = pixels.Pixels();
  const int width = c->Area.right - c->Area.left;
  // The result is built in full before anything is written, so a pixel with no match leaves the DC
  // untouched. Each pixel looks for its own match, so one character may be put together from
  // several drawings. Index k runs row by row: at width 8, column 2 of the third row is 2 * 8 + 2
  // = 18.
  std::vector<std::uint32_t> result(c->Seen.front().size());
  std::size_t k = 0;
  for (int y = c->Area.top; y < c->Area.bottom; ++y) {
    const std::uint32_t* row = surface.Row(y) + c->Area.left;
    for (int x = 0; x < width; ++x, ++k) {
      std::size_t j = 0;
      while (j < c->Seen.size() && c->Seen[j][k] != row[x]) ++j;
      if (j == c->Seen.size()) return false;
      result[k] = c->Made[j][k];
    }
  }
  k = 0;
  for (int y = c->Area.top; y < c->Area.bottom; ++y, k += std::size_t(width))
    std::copy_n(result.begin() + std::ptrdiff_t(k), width, surface.Row(y) + c->Area.left);
  pixels.MarkWritten();
  return true;
}

void digit_cells::Draw(HDC ADC, char16_t ACharacter, const TGPRectF& ALayout,
                       const std::function<RECT()>& AArea, const std::function<void()>& ADraw) {
  if (!Follow(ADC)) return ADraw();
  cell* c = Find(ACharacter, ALayout);
  if (!c) {
    RECT area = AArea();
    // Clipped to the surface so that reading stays inside its rows. An area wholly outside turns
    // inside out, such as left 250 and right 200 on a surface 200 wide, and the two checks below
    // make it empty.
    area = {std::max(0, int(area.left) + FTarget.Shift.x), std::max(0, int(area.top) + FTarget.Shift.y),
            std::min(FTarget.Width, int(area.right) + FTarget.Shift.x),
            std::min(FTarget.Height, int(area.bottom) + FTarget.Shift.y)};
    if (area.right < area.left) area.right = area.left;
    if (area.bottom < area.top) area.bottom = area.top;
    FCells.insert(FCells.begin(), cell{ACharacter, ALayout, area, {}, {}});
    c = &FCells.front();
  }
  auto read = [&](std::vector<std::uint32_t>& APixels) {
    kx::gdi::DCPixels pixels(ADC);
    if (!readable(pixels)) return false;
    const kx::gdi::Surface& surface = pixels.Pixels();
    APixels.clear();
    for (int y = c->Area.top; y < c->Area.bottom; ++y)
      APixels.insert(APixels.end(), surface.Row(y) + c->Area.left, surface.Row(y) + c->Area.right);
    return true;
  };
  std::vector<std::uint32_t> seen, made;
  const bool before = read(seen);
  // ADraw must not call back into this object: c points into FCells and is used again afterwards.
  ADraw();
  if (!before || !read(made)) return;
  if (c->Seen.size() >= kMaxDrawings) {
    // Seen and Made are matched by index, so both lose the same entry.
    c->Seen.erase(c->Seen.begin());
    c->Made.erase(c->Made.begin());
  }
  c->Seen.push_back(std::move(seen));
  c->Made.push_back(std::move(made));
  // The least recently used characters go first; the one just drawn stays.
  std::size_t kept = 0;
  auto last = FCells.begin();
  for (; last != FCells.end(); ++last) {
    const std::size_t pixels = last->Seen.empty() ? 0 : last->Seen.size() * last->Seen.front().size();
    // The front cell is kept whatever its size. Cells of 64 by 64 pixels with four drawings count
    // 16384 each, so eight reach the limit of 131072 exactly and the ninth goes, with all cells
    // behind it.
    if (last != FCells.begin() && kept + pixels > kMaxPixels) break;
    kept += pixels;
  }
  FCells.erase(last, FCells.end());
}

} // namespace gauge_detail
