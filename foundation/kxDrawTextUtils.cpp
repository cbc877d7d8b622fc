/*
 * Breaks a string into rows, positions them in a rectangle and paints them on a device context, or
 * only measures them. kxDrawTextBlock runs the stages in order: parameters from the DC and flags,
 * the indented area, kxBuildTextRows, kxPlaceTextRows and, unless measuring, kxPaintTextRows. Rows
 * hold pointers into the text rather than copies, so the text must outlive them. The font has to
 * be selected before the parameters are read and stay selected until painting ends, because widths
 * and heights are taken from it.
 */
#include "foundation/kxDrawTextUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/kxGraphics.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"

namespace {

// From this length on kxMeasureText turns to DrawTextW, and output_row passes no more than this
// many characters to TabbedTextOutW.
constexpr int max_tabbed_text = 4096;
// DT_CALCRECT makes DrawTextW measure without drawing; DT_NOPREFIX counts an ampersand as a
// character, as the output functions here draw it.
constexpr UINT measure_format = DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX;
constexpr WCHAR ellipsis[] = u"...";

HBITMAP pattern_bitmaps[2] = {};
HBRUSH pattern_brushes[2] = {};

void initialize() {
  // Rows of 16 bits: alternately 0x5555 and 0xAAAA give the checkerboard, zero bits a solid fill.
  const WORD checker[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
  // A monochrome pattern brush paints 0 bits in the DC's text colour and 1 bits in its background
  // colour, so this one covers fully and the checker covers half.
  const WORD solid[8] = {};
  const WORD* bits[2] = {checker, solid};
  for (int i = 0; i < 2; ++i) {
    pattern_bitmaps[i] = CreateBitmap(8, 8, 1, 1, bits[i]);
    pattern_brushes[i] = CreatePatternBrush(pattern_bitmaps[i]);
  }
}

void finalize() {
  for (int i = 0; i < 2; ++i) {
    if (pattern_brushes[i]) DeleteObject(pattern_brushes[i]);
    if (pattern_bitmaps[i]) DeleteObject(pattern_bitmaps[i]);
    pattern_brushes[i] = nullptr;
    pattern_bitmaps[i] = nullptr;
  }
}

bool is_space(WCHAR C) { return C == u' ' || C == u'\t'; }
bool is_line_break(WCHAR C) { return C == u'\r' || C == u'\n'; }

// Wide characters of the far-east scripts: a line may break before any of them. The ANSI code
// page is UTF-8 here, where every non-ASCII letter takes several bytes, so the blocks a double-
// byte code page would hold stand in for the "more than one byte" rule.
bool is_full_width(WCHAR C) {
  return C >= 0x80 &&
         ((C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF) || (C >= 0xAC00 && C <= 0xD7A3) ||
          (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFE30 && C <= 0xFE4F) || (C >= 0xFF00 && C <= 0xFF60) ||
          (C >= 0xFFE0 && C <= 0xFFE6));
}

// Must stay in ascending order, because may_not_begin_line uses a binary search.
constexpr WCHAR no_line_start[] = {
    0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003E, 0x003F, 0x005D, 0x007D, 0x00A8, 0x00B0,
    0x00B7, 0x02C7, 0x02C9, 0x2013, 0x2014, 0x2015, 0x2016, 0x2018, 0x2019, 0x201D, 0x2022, 0x2025, 0x2026,
    0x2027, 0x2032, 0x2033, 0x2103, 0x2236, 0x2574, 0x3001, 0x3002, 0x3003, 0x3005, 0x3009, 0x300B, 0x300D,
    0x300F, 0x3011, 0x3015, 0x3017, 0x301E, 0x309B, 0x309C, 0xFE30, 0xFE31, 0xFE33, 0xFE34, 0xFE36, 0xFE38,
    0xFE3A, 0xFE3C, 0xFE3E, 0xFE40, 0xFE42, 0xFE44, 0xFE4F, 0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56,
    0xFE57, 0xFE5A, 0xFE5C, 0xFE5E, 0xFF01, 0xFF02, 0xFF05, 0xFF07, 0xFF09, 0xFF0C, 0xFF0D, 0xFF0E, 0xFF1A,
    0xFF1B, 0xFF1E, 0xFF1F, 0xFF3D, 0xFF5C, 0xFF5D, 0xFF5E, 0xFF61, 0xFF63, 0xFF64, 0xFF9E, 0xFF9F};

bool may_not_begin_line(WCHAR C) {
  return C >= 0xFFE0 || std::binary_search(std::begin(no_line_start), std::end(no_line_start), C);
}

// The end of the word that starts at APos.
int word_end(const WCHAR* AText, int APos, int AEnd) {
  // Needs APos < AEnd. A blank is a word of its own and a line break gives an empty word, which
  // break_row relies on to notice it. In "ab cd" the ends are 2, 3 and 5.
  WCHAR first = AText[APos];
  if (is_space(first)) return APos + 1;
  if (is_line_break(first)) return APos;
  // A full-width character is a word by itself, but takes along a follower that may not begin a
  // line: 0x4E00 then 0x3002 ends at APos + 2.
  if (is_full_width(first))
    return APos + 1 < AEnd && may_not_begin_line(AText[APos + 1]) ? APos + 2 : APos + 1;
  int i = APos + 1;
  while (i < AEnd && !is_space(AText[i]) && !is_line_break(AText[i]) && !is_full_width(AText[i])) ++i;
  return i;
}

int line_end(const WCHAR* AText, int APos, int AEnd) {
  while (APos < AEnd && !is_line_break(AText[APos])) ++APos;
  return APos;
}

// Past CR LF, CR, LF CR or LF.
int past_line_break(const WCHAR* AText, int APos, int AEnd) {
  if (APos >= AEnd) return APos;
  WCHAR c = AText[APos++];
  // Only a differing second character belongs to the same break, so LF LF steps over one and
  // leaves the other to make an empty row.
  if (APos < AEnd && is_line_break(AText[APos]) && AText[APos] != c) ++APos;
  return APos;
}

// Fits kxMeasureText to the callback type; it stands in when the caller of kxBuildTextRows passes
// no callback.
void default_extents(HDC ADC, const WCHAR* AText, int ALength, TSize& ASize, void*, bool AExpandTabs) {
  kxMeasureText(ADC, AText, ALength, ASize, AExpandTabs);
}

// The settings hold for a whole build, except LastRowEllipsis, which kxBuildTextRows sets anew
// before each row.
struct row_format {
  TkxTextAlignX AlignX;
  bool BreakByWords, BreakByChars, ExcelStyle, ExpandTabs;
  bool LastRowEllipsis;
};

struct measurer {
  HDC DC;
  TkxCalcTextExtentsProc Proc;
  void* UserData;
  bool ExpandTabs;
  int Width(const WCHAR* AText, int ALength) const {
    TSize size{0, 0};
    // An empty piece has width 0 without a call, so the callback is not asked about zero
    // characters.
    if (ALength > 0) Proc(DC, AText, ALength, size, UserData, ExpandTabs);
    return size.cx;
  }
};

// Length leaves out trimmed blanks and the line break, so AStart + Length can lie before Next.
// Next is past the row's start for a non-empty remainder, which is what lets the loop in
// kxBuildTextRows end.
struct broken_row {
  int Length;
  int Next; // where the next row starts
};

// One row from AStart, at most AMaxWidth wide where words or characters allow.
broken_row break_row(const WCHAR* AText, int AStart, int AEnd, int AMaxWidth, const row_format& AFormat,
                     const measurer& AMeasure, TkxTextRow& ARow) {
  int pos = AStart, rowEnd = AStart, next = AEnd;
  bool wrapped = false;
  while (pos < AEnd) {
    // Without word breaking the step goes to the end of the line, so the row takes the whole line
    // however wide it is.
    int wordEnd = AFormat.BreakByWords ? word_end(AText, pos, AEnd) : line_end(AText, pos, AEnd);
    // The row is measured from its start rather than by adding up words, since the width of a tab
    // depends on where it falls.
    if (AFormat.BreakByWords && wordEnd > pos &&
        AMeasure.Width(AText + AStart, wordEnd - AStart) > AMaxWidth) {
      // The word moves to the next row, unless it is the row's first, which has nowhere better to
      // go, or this row will end in an ellipsis and should be filled up to the edge.
      if (pos > AStart && !AFormat.LastRowEllipsis) {
        rowEnd = next = pos;
        wrapped = true;
        break;
      }
      if (AFormat.BreakByChars) {
        // The longest part of the word that fits beside the row's earlier words.
        const int limit = AMaxWidth - AMeasure.Width(AText + AStart, pos - AStart);
        // Halving search: low characters fit, high do not. For a word of 10 characters, each 10
        // wide, and a limit of 45, the middles 5, 2, 3, 4 leave low at 4.
        int low = 0, high = wordEnd - pos;
        while (high - low > 1) {
          int middle = (low + high) / 2;
          if (AMeasure.Width(AText + pos, middle) > limit)
            high = middle;
          else
            low = middle;
        }
        // At least one character is taken even when none fits, or a very narrow area would never
        // advance.
        rowEnd = next = pos + std::max(low, 1);
        wrapped = true;
        break;
      }
    }
    // A row ended by a line break is not marked as wrapped, so its blanks are kept here and
    // taJustifyX does not stretch it.
    if (wordEnd < AEnd && is_line_break(AText[wordEnd])) {
      rowEnd = wordEnd;
      next = past_line_break(AText, wordEnd, AEnd);
      break;
    }
    pos = rowEnd = wordEnd;
    next = AEnd;
  }
  int length = rowEnd - AStart;
  // Only a row cut for width drops blanks around the cut. Centred and right-aligned rows lose a
  // trailing blank because its width would shift the visible text; for a left row it does not
  // matter.
  if (wrapped && next < AEnd) {
    switch (AFormat.AlignX) {
    case taLeft:
    case taJustifyX:
    case taDistributeX:
      // A justified row is a left row stretched: a blank left at its start would be stretched too.
      if (is_space(AText[next])) ++next;
      break;
    case taCenterX:
      if (length > 0 && is_space(AText[AStart + length - 1])) --length;
      if (next < AEnd && is_space(AText[next])) ++next;
      break;
    case taRight:
      if (length > 0 && is_space(AText[AStart + length - 1])) --length;
      break;
    default:
      break;
    }
    // Skips the whole run of spaces, where the cases above skip one blank; tabs are kept.
    if (AFormat.ExcelStyle)
      while (next < AEnd && AText[next] == u' ') ++next;
  }
  ARow.BreakCount = 0;
  // taDistributeX stretches each row, taJustifyX only wrapped ones, so the end of a paragraph
  // keeps its natural width. Trailing blanks go first, since they would take a share of the spare
  // width: "a b c " becomes 5 characters with a BreakCount of 2.
  if (AFormat.AlignX == taDistributeX || (AFormat.AlignX == taJustifyX && wrapped)) {
    while (length > 0 && is_space(AText[AStart + length - 1])) --length;
    ARow.BreakCount = static_cast<int>(std::count_if(AText + AStart, AText + AStart + length, is_space));
  }
  return {length, next};
}

// As wide as the area but only RowHeight high, so extra line spacing below the row is not part of
// it.
TRect row_rect(const TRect& R, const TkxTextRow& ARow, const TkxTextParams& AParams) {
  return {R.Left, ARow.TextOriginY, R.Right, ARow.TextOriginY + AParams.RowHeight};
}

void output_row(HDC ADC, int X, int Y, const WCHAR* AText, int ALength, bool AExpandTabs) {
  // X is also the tab origin, so tab stops count from the start of the row, as they did when it
  // was measured.
  if (AExpandTabs)
    TabbedTextOutW(ADC, X, Y, AText, std::min(ALength, max_tabbed_text), 0, nullptr, X);
  else
    TextOutW(ADC, X, Y, AText, ALength);
}

// The widths of the row's first 1, 2 ... ALength characters.
std::vector<INT> prefix_widths(HDC ADC, const WCHAR* AText, int ALength) {
  // INT_MAX sets no width limit, so an entry is filled for each character; one element is kept for
  // an empty row so that there is a buffer to pass.
  std::vector<INT> widths(static_cast<std::size_t>(std::max(ALength, 1)), 0);
  INT fit = 0;
  SIZE size{};
  GetTextExtentExPointW(ADC, AText, ALength, INT_MAX, &fit, widths.data(), &size);
  return widths;
}

// A copy of the clip region; null when the DC has none.
HRGN save_clip(HDC ADC) {
  // GetClipRgn copies into an existing region and returns 1 only if the DC has a clip. The caller
  // owns the copy, and null later tells kxRestoreSavedClip to remove clipping altogether.
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(ADC, saved) == 1) return saved;
  DeleteObject(saved);
  return nullptr;
}

bool is_metafile_dc(HDC ADC) {
  DWORD type = GetObjectType(ADC);
  return type == OBJ_METADC || type == OBJ_ENHMETADC;
}

// Paints one row of text with its highlight, justification and ellipsis.
struct row_painter {
  // Area and Params are references, so a painter must not outlive the kxPaintTextRows call that
  // made it. A null HighlightBrush means no highlight.
  HDC DC;
  const TRect& Area;
  const TkxTextParams& Params;
  HBRUSH HighlightBrush;
  TColor HighlightTextColor;
  int HighlightStart, HighlightLength;
  bool Metafile;

  void DrawEllipsis(int AX, const TRect& ARowRect) const {
    if (AX >= Area.Right) return;
    // Clipping is asked for only when the dots would cross the right edge, and then they are cut
    // at the row's rectangle.
    UINT options = !Params.NoClip && AX + Params.EndEllipsisWidth > Area.Right ? ETO_CLIPPED : 0;
    ExtTextOutW(DC, AX, ARowRect.Top, options, ARowRect.AsRECT(), ellipsis, 3, nullptr);
  }

  void Paint(const TkxTextRow& ARow, bool AWithEllipsis) const {
    const WCHAR* text = ARow.Text;
    int length = ARow.TextLength, width = ARow.TextExtents.cx;
    TRect rowRect = row_rect(Area, ARow, Params);
    const int areaWidth = Area.Width();
    HRGN savedClip = nullptr;
    bool clipped = false;
    // The clip is narrowed only for a row that sticks out of the area, which spares the region
    // work for rows that fit.
    if (!Params.NoClip && (width > areaWidth || rowRect.Top < Area.Top || rowRect.Bottom > Area.Bottom)) {
      rowRect = {rowRect.Left, std::max(rowRect.Top, Area.Top), rowRect.Right,
                 std::min(rowRect.Bottom, Area.Bottom)};
      savedClip = kxSaveAndIntersectClip(DC, rowRect);
      clipped = true;
    }
    bool justified = !AWithEllipsis &&
                     (Params.TextAlignX == taJustifyX || Params.TextAlignX == taDistributeX) &&
                     areaWidth > width && ARow.BreakCount > 0;
    // The spare width is shared among the blanks: an area of 200, a text of 170 and 3 blanks give
    // 30 to spread, 10 each. This is DC state, so it is reset below before the next row is
    // painted.
    if (justified) SetTextJustification(DC, areaWidth - width, ARow.BreakCount);
    if (AWithEllipsis) {
      // Room is kept for the dots: with an area of 100 and dots of 12, the text gets 88. A
      // left-aligned row keeps at least one character; others may shrink to the dots alone.
      int available = std::max(0, areaWidth - Params.EndEllipsisWidth);
      INT fit = 0;
      SIZE size{};
      GetTextExtentExPointW(DC, text, length, available, &fit, nullptr, &size);
      length = std::max(fit, Params.TextAlignX == taLeft ? std::min(1, length) : 0);
      // The shortened text is measured again because the dots start where it ends.
      TSize measured;
      kxMeasureText(DC, text, length, measured, Params.ExpandTabs);
      width = measured.cx;
    }
    bool ellipsisPending = AWithEllipsis;
    // The highlight keeps its own clip for this row only.
    HRGN highlightClip = nullptr;
    bool highlighted = false;
    // Turns the highlight from text offsets into offsets within this row. Start 5 and length 10 in
    // a row starting at 8 with 20 characters give 0 to 7; a row outside the highlight gets rangeTo
    // <= rangeFrom and is skipped.
    int rangeFrom = std::max(HighlightStart, ARow.StartOffset) - ARow.StartOffset;
    int rangeTo = std::min(HighlightStart + HighlightLength, ARow.StartOffset + length) - ARow.StartOffset;
    if (HighlightBrush && !Metafile && rangeTo > rangeFrom) {
      std::vector<INT> widths = prefix_widths(DC, text, length);
      // widths[n - 1] is the width of the first n characters, so x1 is what precedes the range and
      // x2 what runs to its end.
      int x1 = rangeFrom > 0 ? widths[rangeFrom - 1] : 0, x2 = widths[rangeTo - 1];
      if (kxHighlightFromRight(Params.CharSet, String(text, static_cast<std::size_t>(length)))) {
        // For text read from the right the range is mirrored in the row: with width 100, 20 to 50
        // becomes 50 to 80.
        int mirrored = width - x2;
        x2 = width - x1;
        x1 = mirrored;
      }
      TRect range{ARow.TextOriginX + x1, rowRect.Top, ARow.TextOriginX + x2, rowRect.Bottom};
      // Saved before the range is cut out of the clip, so that the exclusion can be undone at the
      // end of the row.
      highlightClip = save_clip(DC);
      highlighted = true;
      FillRect(DC, range.AsRECT(), HighlightBrush);
      // Both passes draw the entire row at the same origin and leave the clip to choose what
      // shows, so characters stay in place. The first pass is limited to the range; excluding the
      // range then keeps the ordinary pass off it.
      HRGN rangeClip = kxSaveAndIntersectClip(DC, range);
      COLORREF oldColor = GetTextColor(DC);
      if (kxColorIsConcrete(HighlightTextColor)) SetTextColor(DC, ColorToRGB(HighlightTextColor));
      output_row(DC, ARow.TextOriginX, ARow.TextOriginY, text, length, Params.ExpandTabs);
      kxRestoreSavedClip(DC, rangeClip);
      ExcludeClipRect(DC, range.Left, range.Top, range.Right, range.Bottom);
      // When the highlight reaches the last character shown, the dots are drawn now, while its
      // text colour is still selected.
      if (ellipsisPending && rangeTo == length) {
        DrawEllipsis(Area.Left + width, rowRect);
        ellipsisPending = false;
      }
      SetTextColor(DC, oldColor);
    }
    output_row(DC, ARow.TextOriginX, ARow.TextOriginY, text, length, Params.ExpandTabs);
    if (ellipsisPending) DrawEllipsis(Area.Left + width, rowRect);
    // Clips are nested, so the inner one is restored before the row's own.
    if (highlighted) kxRestoreSavedClip(DC, highlightClip);
    if (justified) SetTextJustification(DC, 0, 0);
    if (clipped) kxRestoreSavedClip(DC, savedClip);
  }

  // Draws a bar instead of letters. With origin 10, height 5 and OnePixel 1 it runs from 11 to 14;
  // a height of 2 would leave nothing, so the bottom is raised to 12.
  void PaintPattern(const TkxTextRow& ARow) const {
    int top = ARow.TextOriginY + Params.OnePixel,
        bottom = ARow.TextOriginY + ARow.TextExtents.cy - Params.OnePixel;
    bottom = std::max(bottom, top + Params.OnePixel);
    RECT r{ARow.TextOriginX, top, std::min<LONG>(ARow.TextOriginX + ARow.TextExtents.cx, Area.Right), bottom};
    // The background colour fills the gaps of the checkerboard; the bar itself takes the DC's text
    // colour.
    COLORREF oldBk = SetBkColor(DC, ColorToRGB(clWindow));
    FillRect(DC, &r, pattern_brushes[Params.Bold ? 1 : 0]);
    SetBkColor(DC, oldBk);
  }
};

} // namespace

// --- rows -----------------------------------------------------------------------------------------

void TkxTextRows::SetCount(int ACount) {
  Count = ACount;
  // Rows beyond 32 go to DynamicRows, which grows a few ahead: count 33 makes 5 entries, enough up
  // to 37. Take row references after this call, as kxBuildTextRows does, since growing may move
  // rows.
  if (ACount > 32 && static_cast<int>(DynamicRows.size()) < ACount - 32)
    DynamicRows.resize(static_cast<std::size_t>(ACount - 28));
  // Only the last row is reset, which suits a caller that adds rows one by one.
  if (ACount > 0) Row(ACount - 1) = TkxTextRow{};
}

void TkxTextRows::Clear() {
  Count = 0;
  // Swapping with an empty temporary releases the storage instead of just emptying it.
  TkxDynamicTextRows().swap(DynamicRows);
}

// --- measuring and parameters -----------------------------------------------------------------------

void kxMeasureText(HDC ADC, const WCHAR* AText, int ALength, TSize& ASize, bool AExpandTabs) {
  ASize = {0, 0};
  SIZE size{};
  if (!AExpandTabs) {
    GetTextExtentPoint32W(ADC, AText, ALength, &size);
    ASize = {size.cx, size.cy};
    return;
  }
  auto draw_measure = [&](int ALengthToMeasure) {
    RECT r{0, 0, 0, 0};
    int height = DrawTextW(ADC, AText, ALengthToMeasure, &r, measure_format);
    ASize = {r.right - r.left, height};
  };
  if (ALength >= max_tabbed_text) {
    draw_measure(ALength);
    // If so long a text comes back with no width, its first 4096 characters are measured instead.
    if (ALength > max_tabbed_text && ASize.cx == 0) draw_measure(max_tabbed_text);
    return;
  }
  DWORD extent = GetTabbedTextExtentW(ADC, AText, ALength, 0, nullptr);
  ASize = {LOWORD(extent), HIWORD(extent)};
  // The width of W serves as an estimate per character: 1000 characters at 70 make 70000, above
  // 65535, so DrawTextW supplies the width while the height stays that of the tabbed extent.
  GetTextExtentPoint32W(ADC, u"W", 1, &size);
  // The tabbed extent has only 16 bits of width: a text that may be wider is measured whole.
  if (static_cast<long long>(ALength) * size.cx > 0xFFFF) {
    draw_measure(ALength);
    ASize.cy = HIWORD(extent);
  }
}

void kxTextParamsForDC(HDC ADC, DWORD AFlags, TkxTextParams& AParams, double ALineSpacing) {
  AParams = TkxTextParams{};
  TEXTMETRICW metrics{};
  GetTextMetricsW(ADC, &metrics);
  AParams.Bold = metrics.tmWeight >= FW_BOLD;
  AParams.BreakChar = metrics.tmBreakChar;
  AParams.MaxCharWidth = metrics.tmMaxCharWidth;
  AParams.RowHeight = metrics.tmHeight;
  AParams.CharSet = metrics.tmCharSet;
  AParams.ExternalLeading = (AFlags & kxtoExternalLeading) != 0;
  AParams.tmExternalLeading = AParams.ExternalLeading ? metrics.tmExternalLeading : 0;
  // The low three bits hold the horizontal alignment, capped at taDistributeX; bits 4 and 5 hold
  // the vertical one. Flags of 0x21 give 1 and 2.
  AParams.TextAlignX = static_cast<TkxTextAlignX>(std::min<DWORD>(AFlags & 0x7, taDistributeX));
  AParams.TextAlignY = static_cast<TkxTextAlignY>((AFlags >> 4) & 0x3);
  AParams.WordBreak = (AFlags & kxtoWordBreak) != 0;
  AParams.SingleLine = (AFlags & kxtoSingleLine) != 0;
  AParams.ExpandTabs = (AFlags & kxtoExpandTabs) != 0;
  AParams.EndEllipsis = (AFlags & kxtoEndEllipsis) != 0;
  AParams.PatternedText = (AFlags & kxtoPatternedText) != 0;
  AParams.EditControl = (AFlags & kxtoEditControl) != 0;
  AParams.NoClip = (AFlags & kxtoNoClip) != 0;
  AParams.AutoIndents = (AFlags & kxtoAutoIndents) != 0;
  // The run-time library reports a multi-byte far-east system locale for every locale.
  AParams.CharBreak = true;
  AParams.PreventLeftExceed = (AFlags & kxtoPreventLeftExceed) != 0;
  AParams.PreventTopExceed = (AFlags & kxtoPreventTopExceed) != 0;
  AParams.CalcRect = (AFlags & kxtoCalcRect) != 0;
  AParams.CalcRowCount = (AFlags & kxtoCalcRowCount) != 0;
  AParams.HidePrefix = (AFlags & kxtoHidePrefix) != 0;
  AParams.ExcelStyle = (AFlags & kxtoExcelStyle) != 0;
  // Device points turned into logical units: the second gives the size of one pixel, kept at 1 or
  // more, and the third the height of six pixels, below which text is painted as a pattern.
  POINT points[3] = {{0, 0}, {1, 1}, {0, 6}};
  DPtoLP(ADC, points, 3);
  AParams.OnePixel = std::max<int>(1, std::abs(points[1].x - points[0].x));
  // The step from one row to the next: height 16 with leading 2 at spacing 1.5 gives 27.
  AParams.FullRowHeight =
      static_cast<int>(std::lround((AParams.RowHeight + AParams.tmExternalLeading) * ALineSpacing));
  AParams.PatternedText = AParams.PatternedText && AParams.RowHeight < std::abs(points[2].y - points[0].y);
  if (AParams.EndEllipsis) {
    TSize size;
    kxMeasureText(ADC, ellipsis, 3, size, false);
    AParams.EndEllipsisWidth = size.cx;
  }
}

void kxTextParamsForCanvas(TCanvas* ACanvas, DWORD AFlags, TkxTextParams& AParams, double ALineSpacing) {
  // Taking the handle selects the canvas's font.
  kxTextParamsForDC(ACanvas->GetHandle(), AFlags, AParams, ALineSpacing);
}

// Indents count in pixels and are scaled by OnePixel. kxTextOuterRect reverses this step for step,
// so a change to one must be made in the other.
TRect kxTextAreaRect(const TRect& R, const TkxTextParams& AParams, int ALeftIndent, int ARightIndent) {
  TRect result = R;
  if (AParams.AutoIndents) result.Inflate(-2 * AParams.OnePixel, -2 * AParams.OnePixel);
  result.Left += ALeftIndent * AParams.OnePixel;
  result.Right -= ARightIndent * AParams.OnePixel;
  return result;
}

TRect kxTextOuterRect(const TRect& R, const TkxTextParams& AParams, int ALeftIndent, int ARightIndent) {
  TRect result = R;
  result.Left -= ALeftIndent * AParams.OnePixel;
  result.Right += ARightIndent * AParams.OnePixel;
  if (AParams.AutoIndents) result.Inflate(2 * AParams.OnePixel, 2 * AParams.OnePixel);
  return result;
}

// --- layout -------------------------------------------------------------------------------------

bool kxBuildTextRows(HDC ADC, const WCHAR* AText, int ATextLength,
                     TkxCalcTextExtentsProc ACalcTextExtentsProc, void* AUserData, int AMaxLineCount,
                     int& ACount, TkxTextRows& ATextRows, const TkxTextParams& AParams, const TRect& R) {
  // The result tells whether the whole text found room, which the painter uses to decide on an
  // ellipsis. An empty text makes no rows and counts as fitting.
  ATextRows.SetCount(0);
  ACount = 0;
  if (ATextLength <= 0) return true;
  const measurer measure{ADC, ACalcTextExtentsProc ? ACalcTextExtentsProc : &default_extents, AUserData,
                         AParams.ExpandTabs};
  auto finish_row = [&](TkxTextRow& ARow, int AStart, int ALength) {
    ARow.Text = AText + AStart;
    ARow.TextLength = ALength;
    ARow.StartOffset = AStart;
    ARow.TextExtents = {0, 0};
    if (ALength > 0) measure.Proc(ADC, ARow.Text, ALength, ARow.TextExtents, AUserData, AParams.ExpandTabs);
  };
  // Measuring a single line needs no breaking: the text becomes one row whatever its width.
  if (AParams.CalcRect && AParams.SingleLine) {
    ATextRows.SetCount(ACount = 1);
    finish_row(ATextRows.Row(0), 0, ATextLength);
    return true;
  }
  const bool measuring = AParams.CalcRect || AParams.CalcRowCount;
  const bool justified = AParams.TextAlignX == taJustifyX || AParams.TextAlignX == taDistributeX;
  row_format format{AParams.TextAlignX, false, false, AParams.ExcelStyle, AParams.ExpandTabs, false};
  // Justified and distributed text is broken at words even without the flag, since only broken
  // rows can be stretched to the width; SingleLine overrules both.
  format.BreakByWords = !AParams.SingleLine && (AParams.WordBreak || justified);
  format.BreakByChars = format.BreakByWords && (AParams.CharBreak || AParams.EditControl);
  const int areaHeight = R.Height();
  int pos = 0, height = 0;
  bool last = false;
  while (pos < ATextLength && !last) {
    ATextRows.SetCount(++ACount);
    height += AParams.FullRowHeight;
    if (AParams.SingleLine)
      last = true;
    else if (AParams.TextAlignY == taTop && !measuring)
      last = AParams.EditControl && !AParams.NoClip ? height + AParams.FullRowHeight > areaHeight
                                                    : height > areaHeight;
    else
      last = AMaxLineCount >= 1 && ACount == AMaxLineCount;
    // Such a row runs on past the last word that fits, so that the painter can cut it right before
    // the dots.
    format.LastRowEllipsis = last && AParams.EndEllipsis && !AParams.NoClip && !measuring && !justified;
    TkxTextRow& row = ATextRows.Row(ACount - 1);
    broken_row broken = break_row(AText, pos, ATextLength, R.Width(), format, measure, row);
    finish_row(row, pos, broken.Length);
    pos = broken.Next;
    if (AMaxLineCount > 0 && ACount >= AMaxLineCount) last = true;
  }
  if (measuring) return true;
  // An ellipsis row is filled to the width: the text still counts as cut when some is left over.
  bool allTextShown = pos >= ATextLength;
  // LastRowEllipsis still holds the value of the final row here.
  if (format.LastRowEllipsis) return allTextShown && ATextRows.Row(ACount - 1).TextExtents.cx <= R.Width();
  return allTextShown;
}

void kxPlaceTextRows(HDC, const TRect& R, TkxTextParams& AParams, int ARowCount, TkxTextRows& ATextRows) {
  ARowCount = std::min(ARowCount, ATextRows.Count);
  if (ARowCount <= 0) return;
  int remainder = 0;
  if (ARowCount > 1 && AParams.TextAlignY == taDistributeY) {
    // Spreads the rows so that the last ends at the bottom. Height 101, row height 16 and 4 rows
    // leave 85: steps of 28 with 1 over, so tops at 0, 29, 57 and 85. Rows that would touch or
    // overlap keep their normal step.
    int spare = R.Height() - AParams.RowHeight;
    if (AParams.RowHeight < spare / (ARowCount - 1)) {
      AParams.FullRowHeight = spare / (ARowCount - 1);
      remainder = spare % (ARowCount - 1);
    }
  }
  int y;
  switch (AParams.TextAlignY) {
  case taCenterY:
    y = R.Top + (R.Height() - ARowCount * AParams.FullRowHeight) / 2;
    break;
  case taBottom:
    // The leading under the last row is given back, so at a line spacing of 1 its text ends
    // exactly at R.Bottom.
    y = R.Bottom - ARowCount * AParams.FullRowHeight + AParams.tmExternalLeading;
    break;
  default:
    y = R.Top;
  }
  // Text taller than the area would start above it: three rows of 20 centred in 40 begin at -10.
  // This holds the first row at the top and lets the overflow go below.
  if (AParams.PreventTopExceed) y = std::max<int>(y, R.Top);
  for (int i = 0; i < ARowCount; ++i) {
    TkxTextRow& row = ATextRows.Row(i);
    int width = row.TextExtents.cx;
    int x = AParams.TextAlignX == taCenterX ? R.Left + (R.Width() - width) / 2
            : AParams.TextAlignX == taRight ? R.Right - width
                                            : R.Left;
    if (AParams.PreventLeftExceed) x = std::max<int>(x, R.Left);
    row.TextOriginX = x;
    row.TextOriginY = y;
    y += AParams.FullRowHeight + (i < remainder ? 1 : 0);
  }
}

void kxPaintTextRows(HDC ADC, const TRect& R, const TkxTextParams& AParams, bool ATextCut,
                     TColor AHighlightTextColor, TColor AHighlightColor, int AHighlightLength,
                     int AHighlightStart, int ARowCount, const TkxTextRows& ATextRows) {
  ARowCount = std::min(ARowCount, ATextRows.Count);
  // Transparent, so that drawing text does not wipe out the background or the highlight filled
  // beneath it.
  int oldMode = SetBkMode(ADC, TRANSPARENT);
  bool metafile = is_metafile_dc(ADC);
  HBRUSH highlight = AHighlightLength >= 1 && kxColorIsConcrete(AHighlightColor)
                         ? CreateSolidBrush(ColorToRGB(AHighlightColor))
                         : nullptr;
  row_painter painter{ADC,     R, AParams, highlight, AHighlightTextColor, AHighlightStart, AHighlightLength,
                      metafile};
  for (int i = 0; i < ARowCount; ++i) {
    const TkxTextRow& row = ATextRows.Row(i);
    const bool lastRow = i == ARowCount - 1;
    TRect rowRect = row_rect(R, row, AParams);
    // An empty row has no text to paint, but as the last row of a cut text it still shows the
    // dots.
    if (row.TextLength == 0) {
      if (ATextCut && AParams.EndEllipsis && lastRow) painter.DrawEllipsis(R.Left, rowRect);
      continue;
    }
    // Rows outside the clip are skipped, except in a metafile, where visibility is settled only on
    // playback.
    if (!metafile && !RectVisible(ADC, rowRect.AsRECT())) continue;
    if (AParams.PatternedText)
      painter.PaintPattern(row);
    else
      painter.Paint(row, AParams.EndEllipsis && lastRow && (ATextCut || row.TextExtents.cx > R.Width()));
  }
  if (highlight) DeleteObject(highlight);
  SetBkMode(ADC, oldMode);
}

int kxWidestTextRow(const TkxTextRows& ATextRows, int ARowCount) {
  int widest = 0;
  for (int i = 0; i < std::min(ATextRows.Count, ARowCount); ++i)
    widest = std::max<int>(widest, ATextRows.Row(i).TextExtents.cx);
  return widest;
}

// --- the pipeline ---------------------------------------------------------------------------------

int kxDrawTextBlock(HDC ADC, const String& AText, TRect& R, double ALineSpacing, TColor ATextColor,
                    int ALeftIndent, int ARightIndent, int AMaxLineCount, TColor AHighlightTextColor,
                    TColor AHighlightColor, TFont* AFont, int AHighlightLength, int AHighlightStart,
                    DWORD AFlags) {
  if (AText.empty()) return 0;
  HGDIOBJ oldFont = GetCurrentObject(ADC, OBJ_FONT);
  COLORREF oldColor = GetTextColor(ADC);
  // The font comes before kxTextParamsForDC, which reads the metrics of whatever is selected. A
  // given ATextColor then wins over the font's colour.
  if (AFont) {
    SelectObject(ADC, AFont->GetHandle());
    SetTextColor(ADC, ColorToRGB(AFont->GetColor()));
  }
  if (ATextColor != clDefault) SetTextColor(ADC, ColorToRGB(ATextColor));
  TkxTextParams params;
  kxTextParamsForDC(ADC, AFlags, params, ALineSpacing);
  TRect area = kxTextAreaRect(R, params, ALeftIndent, ARightIndent);
  int result = 0;
  // When the rectangle is to be calculated its height is an outcome, so only the width must be
  // positive.
  bool canHoldText = params.CalcRect ? area.Width() > 0 : area.Width() >= 1 && area.Height() >= 1;
  TkxTextRows rows;
  // Held in rows so that the row pointers stay valid. Highlight offsets count in this text, after
  // ampersands are stripped.
  rows.Text = params.HidePrefix ? kxStripAmpersands(AText) : AText;
  if (canHoldText && !rows.Text.empty()) {
    const WCHAR* text = rows.Text.c_str();
    const int length = static_cast<int>(rows.Text.size());
    int count = 0;
    bool fits =
        kxBuildTextRows(ADC, text, length, nullptr, nullptr, AMaxLineCount, count, rows, params, area);
    if (count > 0) {
      if (params.CalcRect) {
        if (AMaxLineCount > 0) count = std::min(count, AMaxLineCount);
        // The area shrinks to the widest row and the text is broken again at that width, so the
        // rows and the returned R agree. R is written only in this mode.
        area.Right = area.Left + kxWidestTextRow(rows, count);
        if (!params.SingleLine)
          kxBuildTextRows(ADC, text, length, nullptr, nullptr, AMaxLineCount, count, rows, params, area);
        kxPlaceTextRows(ADC, area, params, count, rows);
        area.Bottom = rows.Row(count - 1).TextOriginY + params.RowHeight;
        R = kxTextOuterRect(area, params, ALeftIndent, ARightIndent);
      } else {
        kxPlaceTextRows(ADC, area, params, count, rows);
        if (!params.CalcRowCount) {
          // A start outside the text drops the highlight, and an overlong one is cut: start 7 and
          // length 5 in 10 characters leave 3.
          int start = AHighlightStart, highlightLength = AHighlightLength;
          if (start < 0 || start >= length)
            highlightLength = 0;
          else
            highlightLength = std::min(highlightLength, length - start);
          kxPaintTextRows(ADC, area, params, !fits, AHighlightTextColor, AHighlightColor, highlightLength,
                          start, count, rows);
        }
      }
      int heightUsed = rows.Row(count - 1).TextOriginY + params.RowHeight - area.Top;
      // A used height of 0 is replaced by the row count, so 0 is not returned for text that was
      // laid out without height.
      result = params.CalcRowCount ? count : heightUsed != 0 ? heightUsed : count;
    }
  }
  rows.Clear();
  SelectObject(ADC, oldFont);
  SetTextColor(ADC, oldColor);
  return result;
}

// The caller must hand the result to kxRestoreSavedClip, in reverse order when calls are nested,
// or the clip stays narrowed and the region leaks.
HRGN kxSaveAndIntersectClip(HDC ADC, const TRect& R) {
  HRGN saved = save_clip(ADC);
  IntersectClipRect(ADC, R.Left, R.Top, R.Right, R.Bottom);
  return saved;
}

void kxRestoreSavedClip(HDC ADC, HRGN& ARegion) {
  // SelectClipRgn works with a copy, so the region can be deleted straight after; null removes the
  // clip, which is the state save_clip found.
  SelectClipRgn(ADC, ARegion);
  if (ARegion) DeleteObject(ARegion);
  ARegion = nullptr;
}

// The pattern brushes exist only between these two calls, so patterned text has to be painted in
// that span.
const TqxUnit kxDrawTextUtilsUnit = {u"kxDrawTextUtils", &initialize, &finalize};
