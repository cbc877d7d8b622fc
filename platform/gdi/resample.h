#pragma once
// Stretching a source rectangle to another size: the source pixels each destination pixel takes,
// worked out once per blit, and the pixel they make in each stretch mode, made a row at a time
// straight into the destination or a row buffer.

#include <cstdint>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/internal.h"

namespace kx::gdi::detail {

class Resampler {
public:
  // The source rectangle (sx, sy, sw, sh; a negative size runs the other way) of ASource stretched
  // to AW x AH destination pixels (negative: mirrored) with a stretch mode; only the destination
  // pixels ASub (indexes of the AW x AH picture) are asked for.
  Resampler(const Surface& ASource, int sx, int sy, int sw, int sh, int AW, int AH, int AMode,
            bool AMonoSource, const RECT& ASub);

  // The part of ASub whose pixels take at least one source pixel inside the image: the others draw
  // nothing. It is a rectangle, as each axis keeps its source spans in order.
  const RECT& Drawn() const { return FDrawn; }
  bool Empty() const { return FDrawn.right <= FDrawn.left || FDrawn.bottom <= FDrawn.top; }
  // Pixels [i0, i1) of destination row j (all inside Drawn()) into AOut.
  void Row(int j, int i0, int i1, std::uint32_t* AOut);
  // Rows with the same key make the same pixels.
  long long RowKey(int j) const;

private:
  // One axis: the first source pixel and the number of them each destination index takes.
  struct Axis {
    int Base = 0; // destination index of entry 0
    std::vector<int> First, Count;
    bool Single = true; // every drawn index takes one pixel
    bool Pairs = true;  // every index takes two, each pair following the one before
    int MaxCount = 0;
  };
  enum class Kind { Nearest, And, Or, Average };

  static Axis make_axis(int ASource, int ASourceCount, int ACount, bool AMirror, bool ANearest, int ALimit,
                        int AFrom, int ATo, int& ADrawnFrom, int& ADrawnTo);
  void combine_row(int j, int i0, int i1, std::uint32_t* AOut);
  void average_row(int j, int i0, int i1, std::uint32_t* AOut);
  void average_row_small(int j, int i0, int i1, int AFrom, int ATo, std::uint32_t* AOut);

  const Surface& FSource;
  Kind FKind;
  Axis FX, FY;
  RECT FDrawn{};
  std::vector<std::uint32_t> FSums; // per source column of a row: channel sums or AND/OR
  std::vector<std::uint16_t> FSums16;
  std::vector<std::uint64_t> FTotals;
};

// The whole of a resampled part ASub into AOut, with AValid 1 where a pixel is drawn.
void resample(const Surface& ASource, int sx, int sy, int sw, int sh, int AW, int AH, int AMode,
              std::vector<std::uint32_t>& AOut, std::vector<std::uint8_t>& AValid, bool AMonoSource,
              const RECT& ASub);

} // namespace kx::gdi::detail
