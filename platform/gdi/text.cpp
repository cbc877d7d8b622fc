// Text output and measuring: ExtTextOutW and its family, extents and justification.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/text_dc.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_render.h"

namespace kx::gdi::detail {

namespace {

// Marks the second half of a UTF-16 surrogate pair, so that spacing meant for a whole character is
// not added twice.
bool is_low_surrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The next tab stop after AX (from the text's start, which lies AOrigin past the tab origin), by
// TabbedTextOutW's rules: no positions means every eight average characters, one position is the
// interval, more are the stops.
int next_tab(int AX, long long AOrigin, int ACount, const INT* APositions, int AAverage) {
  const long long at = AX + AOrigin;
  auto stop_after = [&](long long AInterval) {
    // Division truncates towards zero, so a negative position with a remainder needs one less to
    // round down. With an interval of 64, at = -10 gives -1 and the stop 0; at = 64 gives 1 and
    // the stop 128, so text already on a stop moves to the next one.
    long long stops = at / AInterval - (at < 0 && at % AInterval != 0 ? 1 : 0);
    return (stops + 1) * AInterval;
  };
  long long stop = at;  // past the last stop a tab takes no room
  // Keeping the interval at 1 or more, here and for a single position, avoids a division by zero.
  if (ACount <= 0 || !APositions) stop = stop_after(8LL * std::max(1, AAverage));
  else if (ACount == 1) stop = stop_after(std::max(1LL, std::llabs(APositions[0])));
  else
    for (int i = 0; i < ACount; ++i)
      if (std::llabs(APositions[i]) > at) {
        // The first entry past the current position wins, in the order given, so the list has to
        // ascend for this to be the nearest stop.
        stop = std::llabs(APositions[i]);
        break;
      }
  // Back to a distance from the text's start: with AX = 10, AOrigin = 100 and an interval of 64,
  // at is 110, the stop 128 and the answer 28.
  return clamp_coord(stop - AOrigin);
}

// A tabbed string as one run: its pieces shaped and put at their stops. Answers the width.
int tabbed_run(DCObject& ADC, text::Font& AFont, StringView AText, int ACount, const INT* APositions, long long AOrigin,
               TextRun& ARun) {
  int x = 0;
  std::size_t start = 0;
  const int average = AFont.Metrics().AveCharWidth;
  while (true) {
    std::size_t tab = AText.find(u'\t', start);
    std::size_t end = tab == StringView::npos ? AText.size() : tab;
    // Two tabs in a row, or one at either end, leave an empty piece; only the tab's movement
    // counts then.
    if (end > start) {
      TextRun piece;
      shape_run(ADC, AFont, AText.substr(start, end - start), nullptr, false, piece);
      for (text::ShapedGlyph glyph : piece.Glyphs) {
        // Each piece is shaped as if it began at 0, so its glyphs are moved to where the pen
        // stands.
        glyph.X += x;
        ARun.Glyphs.push_back(glyph);
      }
      x = clamp_coord(static_cast<long long>(x) + piece.Width);
    }
    if (tab == StringView::npos) break;
    x = next_tab(x, AOrigin, ACount, APositions, average);
    start = tab + 1;
  }
  // Taken after the last tab has moved the pen, so a trailing tab widens the run.
  ARun.Width = x;
  return x;
}

} // namespace

// Replaces the run's glyphs and width but leaves its other fields to the caller. Character extra
// and justification come from the DC's state, so drawing and measuring through here agree. A null
// ADx means the caller gives no advances of its own.
void shape_run(DCObject& ADC, text::Font& AFont, StringView AText, const INT* ADx, bool ARightToLeft, TextRun& ARun) {
  auto shaped = text::Shape(AFont, AText, ARightToLeft);
  const DCState& s = ADC.State;
  text::Spacing spacing{s.TextCharExtra, s.BreakExtra, s.BreakCount, AFont.Metrics().BreakChar, ADx};
  ARun.Glyphs = text::ApplySpacing(*shaped, AText, spacing, &ARun.Width);
}

// Paints in layers: the opaque rectangle, the background behind the text, the glyphs, then the
// lines. It answers the moved current position in device units and does not store it; callers that
// use TA_UPDATECP convert it back and do so.
POINT draw_run(DCObject& ADC, FontObject& AFont, const TextRun& ARun) {
  const DCState& s = ADC.State;
  auto font = realized_font(AFont);
  const text::TextMetrics& m = font->Metrics();
  const text::OutlineMetrics& o = font->Outline();
  const int escapement = font->Escapement();
  POINT reference = lp_to_dp(s, ARun.Origin);

  // Where the baseline starts: the reference point moved by the alignment.
  int along = 0, across = 0;
  // TA_CENTER contains the TA_RIGHT bit, so the full mask must be compared first or centred text
  // would be taken as right-aligned. TA_BASELINE contains TA_BOTTOM in the same way.
  if ((ARun.Align & TA_CENTER) == TA_CENTER) along = -ARun.Width / 2;
  else if (ARun.Align & TA_RIGHT) along = -ARun.Width;
  // Across grows downwards. With an ascent of 13 and a descent of 3, top alignment puts the
  // baseline 13 below the reference point and bottom alignment 3 above it.
  if ((ARun.Align & TA_BASELINE) == TA_BASELINE) across = 0;
  else if (ARun.Align & TA_BOTTOM) across = -m.Descent;
  else across = m.Ascent;
  text::Baseline device{double(reference.x), double(reference.y), escapement};
  double startX, startY;
  // The offset is applied along the turned baseline, so alignment also holds for rotated text.
  device.Map(along, across, startX, startY);
  // The current position moves on to the far end of the text (from a right-aligned point, back).
  double nextX = reference.x, nextY = reference.y;
  // From x = 100 with a width of 40, left-aligned text moves the position to 140 and right-aligned
  // text to 60; centred text leaves it at 100.
  if ((ARun.Align & TA_CENTER) != TA_CENTER)
    device.Map((ARun.Align & TA_RIGHT) ? -ARun.Width : ARun.Width, 0, nextX, nextY);
  POINT next{LONG(std::lround(nextX)), LONG(std::lround(nextY))};

  Target target(ADC);
  // Even with nothing to draw on, the position still advances.
  if (!target.Valid()) return next;
  const int dx = target.OffsetX(), dy = target.OffsetY();
  text::Baseline line{startX + dx, startY + dy, escapement};
  Region clip = target.Clip();
  if (ARun.Clip) {
    // Works on a copy, since the run's clip is in device coordinates and belongs to the caller,
    // while the target's clip is in surface coordinates.
    Region extra = *ARun.Clip;
    extra.Translate(dx, dy);
    clip.Intersect(extra);
  }
  const COLORREF text = resolve_color(s.TextColor), back = resolve_color(s.BkColor);
  if (ARun.Rect && (ARun.Options & ETO_OPAQUE)) {
    RECT r = lp_to_dp_rect(s, *ARun.Rect);
    // Escapement 0 keeps this rectangle upright even when the text is turned. Its origin is just
    // the surface offset because r is already in device coordinates.
    text::FillBaselineRect({&target.Pixels(), clip.Data(), target.Mono()}, {double(dx), double(dy), 0}, r.left,
                           r.top, r.right, r.bottom, back);
  }
  if (ARun.Rect && (ARun.Options & ETO_CLIPPED)) {
    RECT r = lp_to_dp_rect(s, *ARun.Rect);
    clip.IntersectRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
  }
  // Built only now, so that text, background and lines all get the clip narrowed by ETO_CLIPPED.
  text::RenderTarget pixels{&target.Pixels(), clip.Data(), target.Mono()};
  if (ARun.Opaque) text::FillBaselineRect(pixels, line, 0, -m.Ascent, ARun.Width, m.Descent, back);
  if (ARun.DrawGlyphs) text::DrawGlyphs(pixels, *font, ARun.Glyphs, line, text);
  // The font counts positions upwards from the baseline and the fill counts downwards, so an
  // underscore at -2 is drawn from 2. The thickness is at least one pixel, so small fonts keep
  // their line.
  const int underTop = -o.UnderscorePosition, underSize = std::max(1, o.UnderscoreSize);
  if (AFont.Log.lfUnderline && ARun.DrawGlyphs)
    text::FillBaselineRect(pixels, line, 0, underTop, ARun.Width, underTop + underSize, text);
  if (AFont.Log.lfStrikeOut && ARun.DrawGlyphs)
    text::FillBaselineRect(pixels, line, 0, -o.StrikeoutPosition, ARun.Width, -o.StrikeoutPosition + o.StrikeoutSize,
                           text);
  // Not tied to DrawGlyphs: a run can show its underlines without its characters.
  for (auto [x, width] : ARun.Underlines)
    text::FillBaselineRect(pixels, line, x, underTop, x + width, underTop + underSize, text);
  target.MarkWritten();
  return next;
}

} // namespace kx::gdi::detail

using namespace kx::gdi::detail;
namespace text = kx::text;

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx) {
  auto dc = find_dc(hdc);
  // A null string is accepted with a count of 0, which lets a caller use ETO_OPAQUE just to fill a
  // rectangle.
  if (!dc || (c > 0 && !lpString)) return FALSE;
  DCState& s = dc->State;
  FontObject& object = selected_font(*dc);
  auto font = realized_font(object);
  TextRun run;
  const bool updateCP = (s.TextAlign & TA_UPDATECP) != 0;
  run.Origin = updateCP ? s.CurPos : POINT{x, y};
  run.Align = s.TextAlign;
  run.Options = options;
  run.Rect = lprect;
  run.Opaque = s.BkMode == OPAQUE && c > 0;
  StringView textView(lpString ? lpString : u"", c);
  // Declared at function level because lpDx may point into it until the text is shaped.
  std::vector<INT> advances;
  if (lpDx && (options & ETO_PDY)) {
    // Pairs of x and y advances: only the x ones move text along a line.
    for (UINT i = 0; i < c; ++i) advances.push_back(lpDx[2 * i]);
    lpDx = advances.data();
  }
  if (options & ETO_GLYPH_INDEX) {
    std::vector<std::uint16_t> glyphs(textView.begin(), textView.end());
    text::ShapedText shaped = text::ShapeGlyphIndexes(*font, glyphs.data(), glyphs.size());
    // The units are glyph numbers here, so none can be matched to the break character;
    // justification is switched off and only the character extra and lpDx apply.
    text::Spacing spacing{s.TextCharExtra, 0, 0, 0, lpDx};
    run.Glyphs = text::ApplySpacing(shaped, textView, spacing, &run.Width);
  } else {
    bool rtl = (options & ETO_RTLREADING) || (s.TextAlign & TA_RTLREADING);
    shape_run(*dc, *font, textView, lpDx, rtl, run);
  }
  POINT next = draw_run(*dc, object, run);
  // draw_run answers in device units, while the DC keeps its position in logical ones.
  if (updateCP) s.CurPos = dp_to_lp(s, next);
  return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  // Must come before the cast, which would turn a negative count into a huge one.
  if (c < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int chCount, int nTabPositions,
                    const INT* lpnTabStopPositions, int nTabOrigin) {
  auto dc = find_dc(hdc);
  if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
  DCState& s = dc->State;
  FontObject& object = selected_font(*dc);
  auto font = realized_font(object);
  const bool updateCP = (s.TextAlign & TA_UPDATECP) != 0;
  TextRun run;
  run.Origin = updateCP ? s.CurPos : POINT{x, y};
  run.Align = s.TextAlign;
  run.Opaque = s.BkMode == OPAQUE && chCount > 0;
  // Stops are counted from nTabOrigin. Text at x = 100 with an origin of 20 starts 80 past it, so
  // with stops every 64 the first tab leads to 128, which is 48 from the text's start.
  int width = tabbed_run(*dc, *font, StringView(lpString ? lpString : u"", static_cast<std::size_t>(chCount)),
                         nTabPositions, lpnTabStopPositions, static_cast<long long>(run.Origin.x) - nTabOrigin, run);
  POINT next = draw_run(*dc, object, run);
  if (updateCP) s.CurPos = dp_to_lp(s, next);
  return MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font->Metrics().Height));
}

DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR lpString, int chCount, int nTabPositions,
                           const INT* lpnTabStopPositions) {
  auto dc = find_dc(hdc);
  if (!dc || chCount < 0 || (chCount > 0 && !lpString)) return 0;
  auto font = realized_font(selected_font(*dc));
  TextRun run;
  // Measures as if the text began at the tab origin, so the drawn width can differ when
  // TabbedTextOutW is given another origin.
  int width = tabbed_run(*dc, *font, StringView(lpString ? lpString : u"", static_cast<std::size_t>(chCount)),
                         nTabPositions, lpnTabStopPositions, 0, run);
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(width), static_cast<WORD>(font->Metrics().Height)));
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl) {
  auto dc = find_dc(hdc);
  if (!dc || !psizl || c < 0 || (c > 0 && !lpString)) return FALSE;
  auto font = realized_font(selected_font(*dc));
  TextRun run;
  shape_run(*dc, *font, StringView(lpString ? lpString : u"", static_cast<std::size_t>(c)), nullptr, false, run);
  psizl->cx = run.Width;
  // The height is that of the font's cell, whatever the text, even for an empty string.
  psizl->cy = font->Metrics().Height;
  return TRUE;
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR lpString, int c, SIZE* lpsz) {
  return GetTextExtentPoint32W(hdc, lpString, c, lpsz);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, INT* lpnFit, INT* lpnDx,
                           SIZE* lpSize) {
  auto dc = find_dc(hdc);
  if (!dc || cchString < 0 || (cchString > 0 && !lpszString)) return FALSE;
  const DCState& s = dc->State;
  auto font = realized_font(selected_font(*dc));
  StringView textView(lpszString ? lpszString : u"", static_cast<std::size_t>(cchString));
  auto shaped = text::Shape(*font, textView);
  // Each character's advance with the DC's spacing, as the drawn text has it.
  int extent = 0, fit = 0, breaks = 0;
  // Also guards the division by BreakCount below.
  const bool justify = s.BreakExtra != 0 && s.BreakCount > 0;
  for (int i = 0; i < cchString; ++i) {
    int advance = shaped->Advances[i];
    if (!is_low_surrogate(textView[i])) advance += s.TextCharExtra;
    if (justify && textView[i] == font->Metrics().BreakChar) {
      int rest = s.BreakExtra % s.BreakCount;
      // The remainder goes to the first breaks, one unit each. An extra of 7 over 3 breaks adds 3,
      // 2 and 2; an extra of -7 adds -3, -2 and -2.
      advance += s.BreakExtra / s.BreakCount + (breaks < std::abs(rest) ? (rest > 0 ? 1 : -1) : 0);
      ++breaks;
    }
    extent += advance;
    if (lpnDx) lpnDx[i] = extent;
    // The fit grows only while every earlier character fitted, so a later negative advance cannot
    // bring it back. Extents of 10, 20 and 30 against a limit of 25 give 2.
    if (extent <= nMaxExtent && fit == i) fit = i + 1;
  }
  if (lpnFit) *lpnFit = fit;
  if (lpSize) {
    lpSize->cx = extent;
    lpSize->cy = font->Metrics().Height;
  }
  return TRUE;
}

// The values stay in the DC for later drawing and measuring. A count of 0 or less clears both,
// which turns justification off.
BOOL SetTextJustification(HDC hdc, int extra, int count) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  dc->State.BreakExtra = count > 0 ? extra : 0;
  dc->State.BreakCount = count > 0 ? count : 0;
  return TRUE;
}
