#pragma once
// The painter sheets: one picture per group of a painter's operations, one row per operation and
// one cell per state or variant, each cell a fixed size with a one-pixel gap. Every painter draws
// the same sheets, so two painters' pictures compare row by row.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PainterTestSupport.h"
#include "platform/gdi/Surface.h"

namespace painters_test {

using DrawCell = std::function<void(P_& AP, TkxCanvas* C, const TRect& R, int AColumn)>;

struct Row {
  std::string Name;
  int Cells;
  // The rectangle the operation gets, centred in its cell; (0, 0) for the whole cell.
  TSize Area;
  DrawCell Draw;
};

struct Sheet {
  const char* Name;
  TSize Cell;
  std::vector<Row> Rows;
};

// The groups of operations every painter draws. The base painter's radio buttons show the images
// of every kind, a concrete painter's its own.
std::vector<Sheet> PainterSheets(bool ABasePainter);
// The borders and parts the base painter leaves to the concrete painters.
Sheet PartsSheet();

// The font the rows draw their texts with while the scope lives; without one, the canvas's.
class SheetFontScope {
public:
  explicit SheetFontScope(TFont* AFont);
  ~SheetFontScope();
};

// The sheet as APainter draws it; row I lies in SheetRowBand (ASheet, I).
std::unique_ptr<kx::gdi::Surface> DrawSheet(P_& APainter, const Sheet& ASheet, TFont* AFont);
TRect SheetRowBand(const Sheet& ASheet, int ARow);
// ADraw into R on a small bitmap, twice (the first fills the caches): empty when the second time
// left no GDI object, clip region or saved state behind; else AName, R and what went wrong.
// (Where an operation paints is the sheets' business: glyphs of their own size, such as radio
// buttons, centre on a rectangle too small for them.)
std::string DrawLeavesNothing(const std::string& AName, const TRect& R,
                              const std::function<void(TkxCanvas*)>& ADraw, TFont* AFont = nullptr);
// Every row of every sheet, the parts' too, into rectangles with no area, of one pixel and
// inverted, with AFont: what went wrong, as above, one line each.
std::string DrawIntoDegenerateRectangles(P_& APainter, TFont* AFont);
// Whether the band of the two pictures holds the same pixels.
bool SameBand(const kx::gdi::Surface& A, const kx::gdi::Surface& B, const TRect& ABand);

} // namespace painters_test
