#pragma once
// DrawTextW's layout on measured text: mnemonic prefixes, hard and word breaks, tabs, ellipses,
// alignment and the rectangle and height it answers. Pure logic over a measurer, so it is the
// same whether a font or a test supplies the widths.

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace kx::text {

// DT_ flag values.
namespace dt {
constexpr unsigned Center = 0x1, Right = 0x2, VCenter = 0x4, Bottom = 0x8, WordBreak = 0x10, SingleLine = 0x20,
                   ExpandTabs = 0x40, TabStop = 0x80, NoClip = 0x100, ExternalLeading = 0x200, CalcRect = 0x400,
                   NoPrefix = 0x800, Internal = 0x1000, EditControl = 0x2000, PathEllipsis = 0x4000,
                   EndEllipsis = 0x8000, ModifyString = 0x10000, RtlReading = 0x20000, WordEllipsis = 0x40000,
                   NoFullWidthCharBreak = 0x80000, HidePrefix = 0x100000, PrefixOnly = 0x200000;
} // namespace dt

class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  // The width of a piece of one line without tabs; when asked, the advance of each UTF-16 unit
  // (logical order, adding up to the width) and its left edge from the piece's start.
  virtual int Measure(StringView AText, std::vector<int>* AAdvances = nullptr, std::vector<int>* ACharX = nullptr) = 0;
  virtual int LineHeight() = 0;
  virtual int ExternalLeading() = 0;
  virtual int AverageCharWidth() = 0;
};

struct LayoutParams {
  unsigned Format = 0;
  int Width = 0;       // of the formatting rectangle
  int Height = 0;
  int TabLength = 0;   // in average characters (DRAWTEXTPARAMS); 0: from the format or 8
};

struct LayoutSpan {
  int Start = 0;   // into the line's text
  int Length = 0;
  int X = 0;       // from the line's left
};

struct LayoutUnderline {
  int X = 0;       // from the line's left
  int Width = 0;
};

struct LayoutLine {
  String Text;     // as drawn: prefixes resolved, ellipsis applied
  int X = 0;       // from the rectangle's left
  int Y = 0;       // line top from the rectangle's top
  int Width = 0;
  std::vector<LayoutSpan> Spans;  // tab-separated pieces (one without DT_EXPANDTABS)
  std::vector<LayoutUnderline> Underlines;
};

struct TextLayout {
  std::vector<LayoutLine> Lines;
  int LineHeight = 0;   // of one line, external leading included when asked for
  int Width = 0;        // the widest line (DT_CALCRECT)
  int TextHeight = 0;   // all lines (DT_CALCRECT)
  int Height = 0;       // what DrawTextW answers
  bool DrawGlyphs = true;   // false for DT_PREFIXONLY: only the underlines show
  bool Modified = false;    // DT_MODIFYSTRING: ModifiedText is what was displayed
  String ModifiedText;
  int LengthDrawn = 0;  // characters processed (DRAWTEXTPARAMS.uiLengthDrawn)
};

TextLayout LayoutText(StringView AText, const LayoutParams& AParams, TextMeasurer& AMeasurer);

// The text with mnemonic prefixes resolved ("&&" is "&", "&x" is "x"); AUnderlined receives the
// indexes in the result of the characters that followed a single "&".
String ResolvePrefixes(StringView AText, std::vector<int>* AUnderlined = nullptr, std::vector<int>* ASource = nullptr);

// x of the next tab stop after AX (stops every ATabWidth from the line's start).
inline int NextTabStop(int AX, int ATabWidth) {
  if (ATabWidth <= 0) return AX;
  int stops = AX / ATabWidth - (AX < 0 && AX % ATabWidth != 0 ? 1 : 0);  // rounded down
  return (stops + 1) * ATabWidth;
}

} // namespace kx::text
