// The graphics unit's text routines: the library's text flags, measuring, drawing, rotated text,
// bounds limited to a number of rows and splitting text into lines of a width.

#include <algorithm>

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/gdi/wingdi_text.h"

namespace {

// Wraps GDI text output and measuring for device contexts, canvases and fonts, and builds text
// layout on top of them. Drawing passes through one DrawTextW wrapper, which the bounds search
// also uses with DT_CALCRECT, so measured and drawn text follow the same rules. Line splitting in
// turn measures each candidate line through the single-row case of that search. Measuring by font
// alone borrows a shared screen canvas and gives zero when there is none. Lengths of -1 mean the
// whole string; other lengths are passed on unchecked, so they must not exceed the text.
int text_length(const String& AText, int ALength) {
  return ALength == -1 ? static_cast<int>(AText.size()) : ALength;
}

bool is_line_break(char16_t C) { return C == u'\r' || C == u'\n'; }
// Line breaks count as delimiters too, so a word never runs across one.
bool is_delimiter(char16_t C) { return C == u' ' || C == u'\t' || is_line_break(C); }

// The charset fonts of DEFAULT_CHARSET get on this system.
BYTE default_font_charset() {
  HDC dc = GetDC(nullptr);
  // GetTextCharset reports on the font selected in the context, so the stock font has to be
  // selected first and the old one put back before the release.
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  int charset = GetTextCharset(dc);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return charset < 0 ? ANSI_CHARSET : static_cast<BYTE>(charset);
}

} // namespace

// Ampersands are literal unless kxShowPrefix clears DT_NOPREFIX. The other flags add their DT
// counterparts independently, except for the word-break group.
UINT kxTextFlagsToDT(WORD AFlags) {
  UINT result = DT_NOPREFIX;
  if (AFlags & kxAlignRight) result |= DT_RIGHT;
  if (AFlags & kxAlignHCenter) result |= DT_CENTER;
  if (AFlags & kxAlignBottom) result |= DT_BOTTOM;
  if (AFlags & kxAlignVCenter) result |= DT_VCENTER;
  if (AFlags & kxSingleLine) result |= DT_SINGLELINE;
  if (AFlags & kxNoClip) result |= DT_NOCLIP;
  if (AFlags & kxExpandTabs) result |= DT_EXPANDTABS;
  if (AFlags & kxShowPrefix) result &= ~DT_NOPREFIX;
  if (AFlags & kxWordBreak) {
    result |= DT_WORDBREAK;
    // kxNoFullWidthBreak counts only together with kxKeepWords. Without kxKeepWords,
    // DT_EDITCONTROL lets a word too long for the line break inside: kxWordBreak alone gives
    // DT_WORDBREAK and DT_EDITCONTROL.
    if (!(AFlags & kxKeepWords))
      result |= DT_EDITCONTROL;
    else if (AFlags & kxNoFullWidthBreak)
      result |= DT_NOFULLWIDTHCHARBREAK;
  }
  if (AFlags & kxEndEllipsis) result |= DT_END_ELLIPSIS;
  if (AFlags & kxCalcOnly) result |= DT_CALCRECT;
  if (AFlags & kxPathEllipsis) result |= DT_PATH_ELLIPSIS;
  return result;
}

// Measures the text as one line, without acting on line breaks in it. ASize stays zero when the
// call fails.
bool kxMeasureTextInDC(HDC ADC, const String& AText, TSize& ASize, int ALength) {
  ASize = {0, 0};
  SIZE size{};
  bool result = GetTextExtentPoint32W(ADC, AText.c_str(), text_length(AText, ALength), &size) != FALSE;
  ASize = {size.cx, size.cy};
  return result;
}

// R is passed straight to DrawTextW, so with DT_CALCRECT the caller gets the measured rectangle
// back in it. clDefault keeps the text colour already set in the context.
int kxDrawTextInDC(HDC ADC, const String& AText, TRect& R, UINT AFormat, int ALength, TColor ATextColor,
                   int ABkMode) {
  int length = text_length(AText, ALength);
  // Returns before any context state is changed, so there is nothing to restore.
  if (length == 0) return DrawTextW(ADC, AText.c_str(), 0, R.AsRECT(), AFormat);
  COLORREF oldColor = 0;
  if (ATextColor != clDefault) oldColor = SetTextColor(ADC, ColorToRGB(ATextColor));
  int oldMode = SetBkMode(ADC, ABkMode);
  int result = DrawTextW(ADC, AText.c_str(), length, R.AsRECT(), AFormat);
  SetBkMode(ADC, oldMode);
  if (ATextColor != clDefault) SetTextColor(ADC, oldColor);
  return result;
}

int kxDrawTextOnCanvas(TCanvas* ACanvas, const String& AText, const TRect& R, TColor ATextColor,
                       UINT AFormat) {
  // DrawTextW may alter its rectangle, so it works on a copy; with DT_CALCRECT only the returned
  // height reaches the caller.
  TRect r = R;
  return kxDrawTextInDC(ACanvas->GetHandle(), AText, r, AFormat, -1, ATextColor, TRANSPARENT);
}

// Returns the height of the upright text, which after a quarter turn lies along the destination's
// horizontal axis.
int kxDrawTextRotated(TkxCanvas* ACanvas, const String& AText, const TRect& ADestRect,
                      TkxRotationAngle AAngle, TColor ATextColor, UINT AFormat) {
  if (AAngle == ra0) return kxDrawTextOnCanvas(ACanvas->GetCanvas(), AText, ADestRect, ATextColor, AFormat);
  // The text is drawn upright into a copy of the destination turned the other way, then turned.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(ADestRect.Width(), ADestRect.Height());
  TCanvas* canvas = bitmap.GetCanvas();
  // The present background is copied in first, because the whole bitmap is later drawn back over
  // the destination; without it the area around the letters would be lost.
  canvas->CopyRect({0, 0, ADestRect.Width(), ADestRect.Height()}, ACanvas->GetCanvas(), ADestRect);
  TkxCanvas turner(canvas);
  turner.RotateBitmap(&bitmap, kxInverseRotation(AAngle));
  canvas->SetFont(ACanvas->GetFont());
  if (!kxRotatedTextAntialiased) kxSetFontNonAntialiased(canvas->GetFont());
  // The extents are read after the first turn, since a quarter turn makes a 20 by 100 area 100 by
  // 20, and the text must be aligned and wrapped in that shape.
  int result =
      kxDrawTextOnCanvas(canvas, AText, {0, 0, bitmap.GetWidth(), bitmap.GetHeight()}, ATextColor, AFormat);
  turner.RotateBitmap(&bitmap, AAngle);
  ACanvas->GetCanvas()->Draw(ADestRect.Left, ADestRect.Top, &bitmap);
  return result;
}

// ARect may be null when AOptions neither clips nor fills. Character spacing is left to the font.
bool kxTextOutInDC(HDC ADC, const String& AText, const TPoint& APoint, const TRect* ARect, UINT AOptions,
                   int ALength) {
  return ExtTextOutW(ADC, APoint.X, APoint.Y, AOptions, ARect ? ARect->AsRECT() : nullptr, AText.c_str(),
                     static_cast<UINT>(text_length(AText, ALength)), nullptr) != FALSE;
}

int kxTextMetricHeight(HDC ADC) {
  // Zeroed so that a failed call gives a height of 0.
  TEXTMETRICW metrics{};
  GetTextMetricsW(ADC, &metrics);
  return metrics.tmHeight;
}

int kxFontTextHeight(TFont* AFont) {
  TkxScreenCanvas* canvas = kxSharedScreenCanvas();
  if (!canvas) return 0;
  canvas->SetFont(AFont);
  int result = kxTextMetricHeight(canvas->GetHandle());
  canvas->Dormant();
  return result;
}

void kxFontTextExtent(TFont* AFont, const String& AText, int AFontSize, TSize& ASize) {
  ASize = {0, 0};
  TkxScreenCanvas* canvas = kxSharedScreenCanvas();
  if (!canvas) return;
  canvas->SetFont(AFont);
  // Comes after SetFont, which would otherwise replace the size again. An AFontSize of 0 keeps the
  // font's own size.
  if (AFontSize != 0) canvas->GetFont()->SetSize(AFontSize);
  ASize = canvas->TextExtent(AText);
  canvas->Dormant();
}

int kxMeasureFontText(TFont* AFont, const String& AText, int AFontSize) {
  TSize size;
  kxFontTextExtent(AFont, AText, AFontSize, size);
  return size.cx;
}

// One row is measured directly, and AReturnMaxRectHeight has no effect on it. For other counts a
// binary search over the width finds a narrow rectangle that keeps the wrapped text within the
// height limit.
TRect kxTextBoundsInDC(HDC ADC, const String& AText, int ARowCount, bool AReturnMaxRectHeight) {
  TRect result{0, 0, 0, 0};
  if (ARowCount == 1) {
    kxDrawTextInDC(ADC, AText, result, DT_CALCRECT | DT_SINGLELINE);
    return result;
  }
  // Three rows of a 16-pixel font give a limit of 48. A count of 0 or less sets a limit so high
  // that ordinary text shrinks to about its widest word.
  const int limit = ARowCount <= 0 ? 32000 : ARowCount * kxTextMetricHeight(ADC);
  auto wrapped = [&](int AWidth) {
    // Each trial needs a fresh rectangle because DT_CALCRECT overwrites it. When a word is wider
    // than AWidth, Right grows to that word, which is why a width of 1 yields the widest word.
    TRect r{0, 0, AWidth, 1};
    kxDrawTextInDC(ADC, AText, r, DT_CALCRECT | DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK);
    return r;
  };
  // The narrowest width whose wrapped height stays within the limit lies between the widest word
  // and the single line.
  int lo = wrapped(1).Right;
  TRect single{0, 0, 0, 0};
  kxDrawTextInDC(ADC, AText, single, DT_CALCRECT | DT_SINGLELINE);
  int hi = single.Right;
  // A width that is too tall moves lo up and one that fits moves hi down. With 40 and 200, a
  // fitting 120 leaves 40 to 120, then a too tall 80 leaves 80 to 120, until the two are at most 1
  // apart.
  while (hi - lo > 1) {
    int mid = (lo + hi) / 2;
    if (wrapped(mid).Bottom > limit)
      lo = mid;
    else
      hi = mid;
  }
  // The starting lo was never compared with the limit, so it is tried first and hi is taken only
  // if lo is too tall.
  result = wrapped(lo);
  if (result.Bottom > limit) result = wrapped(hi);
  if (AReturnMaxRectHeight) result.Bottom = limit;
  return result;
}

void kxSingleRowTextSize(HDC ADC, const String& AText, TSize& ASize) {
  TRect r = kxTextBoundsInDC(ADC, AText, 1, false);
  ASize = {r.Right, r.Bottom};
}

// Appends lines to AStrings without clearing it; empty text adds nothing. Words are added to the
// current line until it is too wide, and then the line is closed after the last word that fitted.
// With room for five equal characters, "aaa bbb ccc" gives "aaa", "bbb" and "ccc", the single
// spaces at the breaks being dropped.
void kxSplitTextToWidth(const String& AText, TkxCanvas* ACanvas, const TRect& ARect, TStringList* AStrings) {
  const int length = static_cast<int>(AText.size());
  if (length == 0) return;
  // 1-based positions, as the breaking rules count them.
  auto at = [&](int APos) { return AText[static_cast<std::size_t>(APos - 1)]; };
  auto delimiter = [&](int APos) { return is_delimiter(at(APos)); };
  auto double_delimiter = [&](int APos) { return APos > 1 && delimiter(APos) && delimiter(APos - 1); };
  auto span = [&](int AFrom, int ATo) {
    return ATo < AFrom
               ? String()
               : AText.substr(static_cast<std::size_t>(AFrom - 1), static_cast<std::size_t>(ATo - AFrom + 1));
  };
  struct word {
    int Start, End;
  };
  // A word starts after delimiters (a doubled one starts a word of its own) and ends before the
  // next delimiter.
  auto next_word = [&](int AAfter) {
    int start = AAfter + 1;
    while (start <= length && delimiter(start) && !double_delimiter(start)) ++start;
    // Trailing delimiters can push start past the text; clamping keeps the positions valid and
    // lets the main loop see the end.
    start = std::min(start, length);
    int end = start;
    while (end < length && !delimiter(end + 1)) ++end;
    return word{start, end};
  };
  HDC dc = ACanvas->GetHandle();
  // previousEnd is the end of the last word accepted on the current line; a value below lineStart
  // means the line has none yet.
  int lineStart = 1, previousEnd = 0;
  word w = next_word(0);
  for (;;) {
    int breakAt = 0;
    // The scan begins at lineStart, not at the word, because next_word skips over breaks lying
    // between two words.
    for (int i = lineStart; i <= w.End; ++i)
      if (is_line_break(at(i))) {
        breakAt = i;
        break;
      }
    if (breakAt) {
      AStrings->Add(span(lineStart, breakAt - 1));
      // A run of break characters counts as one break, so CR LF does not split twice and blank
      // lines between paragraphs are not kept.
      lineStart = breakAt + 1;
      while (lineStart <= length && is_line_break(at(lineStart))) ++lineStart;
      if (lineStart > length) break;
      // Marks the new line as having no word yet, so its first word is accepted whatever its
      // width.
      previousEnd = lineStart - 1;
      w = next_word(previousEnd);
      continue;
    }
    TSize size;
    kxSingleRowTextSize(dc, span(lineStart, w.End), size);
    // A word wider than the rectangle on its own keeps its line rather than leaving an empty one.
    if (size.cx > ARect.Width() && previousEnd >= lineStart) {
      AStrings->Add(span(lineStart, previousEnd));
      lineStart = w.Start;
      while (lineStart <= length && is_line_break(at(lineStart))) ++lineStart;
    }
    if (w.End >= length) break;
    previousEnd = w.End;
    w = next_word(w.End);
  }
  // Adds the rest of the text. After a trailing line break lineStart is past the end and an empty
  // string is added.
  AStrings->Add(span(lineStart, length));
}

// An ampersand is dropped and the character after it copied unexamined, so "&File" gives "File"
// and "R&&D" gives "R&D". A lone ampersand at the end vanishes or becomes an underscore.
String kxStripAmpersands(const String& S, bool AMarkLastAmpersand) {
  String result;
  result.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&') {
      result += S[i];
    } else if (i + 1 < S.size()) {
      result += S[++i];
    } else if (AMarkLastAmpersand) {
      result += u'_';
    }
  }
  return result;
}

bool kxHighlightFromRight(BYTE ACharset, const String& AText) {
  if (ACharset == DEFAULT_CHARSET) ACharset = default_font_charset();
  // A first character below 128 decides against it whatever the charset; empty text is judged by
  // charset alone.
  if (!AText.empty() && AText[0] < 128) return false;
  return ACharset == 134 || ACharset == 136 || ACharset == 178;
}

void kxSetFontNonAntialiased(TFont* AFont) {
  LOGFONTW lf{};
  if (!kxReadLogFont(AFont->GetHandle(), lf)) return;
  // Quality can't be changed on an existing GDI font, so a new one is created from the altered
  // description and handed to AFont. If the description can't be read, the font stays as it was.
  lf.lfQuality = NONANTIALIASED_QUALITY;
  AFont->SetHandle(CreateFontIndirectW(&lf));
}

// Only these five attributes are overwritten; anything else set on the font, such as its colour,
// stays.
void kxApplyDefaultFont(TFont* AFont) {
  const TFontData& data = DefFontData();
  AFont->SetCharset(data.Charset);
  AFont->SetName(data.Name);
  AFont->SetHeight(data.Height);
  AFont->SetPitch(data.Pitch);
  AFont->SetStyle(data.Style);
}
