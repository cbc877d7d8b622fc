#pragma once
// The gauge's digits as drawn before, kept as what drawing each character made of the pixels under
// it. Drawing a character blends each pixel with what lay there and with nothing else, so a pixel
// found as it was once seen comes out as it did then; a character whose every pixel is found that
// way is laid down without drawing, and the picture is the one drawing makes, to the bit.

#include <cstdint>
#include <functional>
#include <vector>

#include "gauge/OrbGDIP.h"
#include "platform/rtl/windef.h"

namespace gauge_detail {

class digit_cells {
public:
  // Forgets every character: their look changed.
  void Clear() { FCells.clear(); }
  // Lays a character drawn before at ALayout on the DC; false (and nothing laid) when it was not
  // drawn there or some pixel under it was never seen.
  bool Replay(HDC ADC, char16_t ACharacter, const TGPRectF& ALayout);
  // Draws the character through ADraw and keeps what it made of the pixels. AArea, asked only for
  // a character new at this place, answers the logical pixels the drawing may touch.
  void Draw(HDC ADC, char16_t ACharacter, const TGPRectF& ALayout, const std::function<RECT()>& AArea,
            const std::function<void()>& ADraw);
  int CellCount() const { return static_cast<int>(FCells.size()); }

private:
  // Where the DC's logical pixels lie on its pixels and which of them drawing may touch: drawing is
  // repeatable only on the same terms.
  struct target {
    int Width = 0, Height = 0;
    bool BottomUp = false;
    POINT Shift{0, 0}; // surface point = logical point + Shift
    std::vector<std::int32_t> Clip;
    bool operator==(const target&) const = default;
  };
  struct cell {
    char16_t Character;
    TGPRectF Layout;
    RECT Area; // on the surface
    // Pixels as found before a drawing and as the drawing left them, one pair per drawing.
    std::vector<std::vector<std::uint32_t>> Seen, Made;
  };
  cell* Find(char16_t ACharacter, const TGPRectF& ALayout);
  // False for a DC whose pixels cannot be read.
  bool Follow(HDC ADC);

  target FTarget;
  std::vector<cell> FCells; // the latest used first
};

} // namespace gauge_detail
