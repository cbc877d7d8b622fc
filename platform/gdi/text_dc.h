#pragma once
// What the text functions share: the realized font of a DC and the drawing of one run of text
// with the DC's colours, background, alignment and clip.

#include <memory>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/internal.h"
#include "platform/gdi/shaping.h"
#include "platform/gdi/wingdi_text.h"

namespace kx::gdi::detail {

text::FontSpec font_spec(const LOGFONTW& ALog);
// The engine's font for a font object, realized on first use.
std::shared_ptr<text::Font> realized_font(const FontObject& AFont);
// The DC's selected font (the stock system font when none is).
FontObject& selected_font(DCObject& ADC);

// One run of text as ExtTextOutW draws it. AOrigin is the reference point in logical units;
// AAlign the TA_ flags that place the run on it.
struct TextRun {
  POINT Origin{0, 0};
  UINT Align = 0;
  UINT Options = 0;            // ETO_ flags
  const RECT* Rect = nullptr;  // logical; for ETO_CLIPPED and ETO_OPAQUE
  const Region* Clip = nullptr;  // device coordinates, on top of the DC's clip
  bool Opaque = false;         // fill the text's cell with the background colour
  bool DrawGlyphs = true;
  std::vector<text::ShapedGlyph> Glyphs;
  int Width = 0;               // along the baseline
  // Extra lines under characters: [x, x + width) along the baseline (mnemonic prefixes).
  std::vector<std::pair<int, int>> Underlines;
};

// Draws the run on the DC; answers the device point where the next run would start.
POINT draw_run(DCObject& ADC, FontObject& AFont, const TextRun& ARun);

// The run of a string with the DC's spacing (character extra, justification) or explicit advances.
void shape_run(DCObject& ADC, text::Font& AFont, StringView AText, const INT* ADx, bool ARightToLeft, TextRun& ARun);

} // namespace kx::gdi::detail
