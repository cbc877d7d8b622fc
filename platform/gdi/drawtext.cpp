// DrawTextW and DrawTextExW: the layout of text_layout on the DC's font, drawn line by line.

#include <algorithm>

#include "platform/gdi/text_dc.h"
#include "platform/gdi/text_layout.h"

namespace kx::gdi::detail {
namespace {

// Draws or measures formatted text for both public calls through draw_text. It resolves the count,
// flags and font, lets text::LayoutText break the text into lines with widths from FontMeasurer,
// then either writes the size into the rectangle or draws one run per line. Changed text and the
// drawn length go back to the caller at the end.
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Widths from the realized font with the DC's character extra, as ExtTextOutW draws them.
class FontMeasurer : public text::TextMeasurer {
public:
  // The font is kept by reference and must outlive the measurer; draw_text holds it in a local.
  FontMeasurer(text::Font& AFont, int ACharExtra, bool ARightToLeft)
      : FFont(AFont), FExtra(ACharExtra), FRightToLeft(ARightToLeft) {}

  // Adds the extra once per character, so the second half of a surrogate pair gets none. For two
  // characters with advances 7 and 8 and an extra of 2, the advances become 9 and 10, the second
  // position moves by 2 and the width grows from 15 to 19.
  int Measure(StringView AText, std::vector<int>* AAdvances, std::vector<int>* ACharX) override {
    auto shaped = text::Shape(FFont, AText, FRightToLeft);
    if (AAdvances) *AAdvances = shaped->Advances;
    if (ACharX) *ACharX = shaped->CharX;
    if (FExtra == 0) return shaped->Width;
    int width = shaped->Width, before = 0;
    for (std::size_t i = 0; i < AText.size(); ++i) {
      if (ACharX) (*ACharX)[i] += before;
      if (is_low_surrogate(AText[i])) continue;
      if (AAdvances) (*AAdvances)[i] += FExtra;
      width += FExtra;
      before += FExtra;
    }
    return width;
  }
  int LineHeight() override { return FFont.Metrics().Height; }
  int ExternalLeading() override { return FFont.Metrics().ExternalLeading; }
  int AverageCharWidth() override { return FFont.Metrics().AveCharWidth; }

private:
  text::Font& FFont;
  int FExtra;
  bool FRightToLeft;
};

int draw_text(HDC hdc, LPCWSTR ASource, int ACount, LPRECT ARect, UINT AFormat, DRAWTEXTPARAMS* AParams,
              LPWSTR AWritable) {
  auto dc = find_dc(hdc);
  if (!dc || !ARect || (!ASource && ACount != 0)) return 0;
  if (AParams && AParams->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  // A negative count means zero-terminated text. The check above has already ruled out a null
  // source here.
  if (ACount < 0) {
    ACount = 0;
    while (ASource[ACount]) ++ACount;
  }
  UINT format = AFormat;
  // The tab size overlaps other flags: a size of 4 would read as DT_CALCRECT.
  if (format & DT_TABSTOP) format &= ~0xFF00u;  // those bits hold the tab size
  const int leftMargin = AParams ? AParams->iLeftMargin : 0, rightMargin = AParams ? AParams->iRightMargin : 0;
  if (AParams) AParams->uiLengthDrawn = 0;
  // Empty text collapses a measured rectangle to its top left corner and draws nothing.
  if (ACount == 0) {
    if (format & DT_CALCRECT) {
      ARect->right = ARect->left;
      ARect->bottom = ARect->top;
    }
    return 0;
  }
  DCState& s = dc->State;
  FontObject& object = (format & DT_INTERNAL) ? static_cast<FontObject&>(*stock_object(SYSTEM_FONT)) : selected_font(*dc);
  auto font = realized_font(object);
  const bool rtl = (format & DT_RTLREADING) != 0;
  FontMeasurer measurer(*font, s.TextCharExtra, rtl);
  text::LayoutParams params;
  // The layout gets the untouched flags, since it needs the tab size cleared from the local copy.
  params.Format = AFormat;
  // A rectangle from 10 to 210 with margins of 5 leaves a width of 190.
  params.Width = clamp_coord((long long)ARect->right - ARect->left - leftMargin - rightMargin);
  params.Height = clamp_coord((long long)ARect->bottom - ARect->top);
  params.TabLength = AParams ? AParams->iTabLength : 0;
  const StringView source(ASource, static_cast<std::size_t>(ACount));
  text::TextLayout layout = text::LayoutText(source, params, measurer);

  if (format & DT_CALCRECT) {
    // The margins taken off above are added again. A text width of 80 in that example gives a
    // right edge of 10 + 5 + 80 + 5 = 100; left and top never change.
    ARect->right = clamp_coord((long long)ARect->left + leftMargin + layout.Width + rightMargin);
    ARect->bottom = clamp_coord((long long)ARect->top + layout.TextHeight);
  } else {
    // The clip is in device coordinates, while the run origins below stay logical.
    const Region clip(lp_to_dp_rect(s, *ARect));
    const long long originX = (long long)ARect->left + leftMargin;
    for (const text::LayoutLine& line : layout.Lines) {
      TextRun run;
      run.Origin = {clamp_coord(originX + line.X), clamp_coord((long long)ARect->top + line.Y)};
      run.Align = TA_LEFT | TA_TOP;
      run.Clip = (format & DT_NOCLIP) ? nullptr : &clip;
      // A layout that draws underlines without glyphs must not fill the background over existing
      // text.
      run.Opaque = s.BkMode == OPAQUE && layout.DrawGlyphs;
      run.DrawGlyphs = layout.DrawGlyphs;
      run.Width = line.Width;
      for (const text::LayoutSpan& span : line.Spans) {
        TextRun piece;
        shape_run(*dc, *font, StringView(line.Text).substr(span.Start, span.Length), nullptr, rtl, piece);
        for (text::ShapedGlyph glyph : piece.Glyphs) {
          // Each span is shaped by itself from zero, so its glyphs are shifted to the span's place
          // in the line: X 3 in a span at 40 becomes 43.
          glyph.X += span.X;
          run.Glyphs.push_back(glyph);
        }
      }
      for (const text::LayoutUnderline& underline : line.Underlines)
        run.Underlines.emplace_back(underline.X, underline.Width);
      draw_run(*dc, object, run);
    }
  }
  // This has to wait until drawing is done, because source may view the same buffer.
  if (layout.Modified && AWritable) {
    // The caller's buffer holds the text and four more characters.
    std::size_t n = std::min(layout.ModifiedText.size(), static_cast<std::size_t>(ACount) + 3);
    // For a count of 10 at most 13 characters are copied and the terminator goes to index 13,
    // which fills the 14 places exactly.
    std::copy(layout.ModifiedText.begin(), layout.ModifiedText.begin() + static_cast<std::ptrdiff_t>(n), AWritable);
    AWritable[n] = 0;
  }
  if (AParams) AParams->uiLengthDrawn = static_cast<UINT>(layout.LengthDrawn);
  return layout.Height;
}

} // namespace
} // namespace kx::gdi::detail

using namespace kx::gdi::detail;

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  // The platform writes a DT_MODIFYSTRING result into the caller's text even here.
  return draw_text(hdc, lpchText, cchText, lprc, format, nullptr, const_cast<LPWSTR>(lpchText));
}

int DrawTextExW(HDC hdc, LPWSTR lpchText, int cchText, LPRECT lprc, UINT format, DRAWTEXTPARAMS* lpdtp) {
  return draw_text(hdc, lpchText, cchText, lprc, format, lpdtp, lpchText);
}
