/*
 * Lays out text for DrawTextW in stages that hand their results on through the Layouter's members.
 * The string is cut at hard line breaks into paragraphs with their prefixes resolved, each
 * paragraph is broken into pieces that fit the width, and the pieces past the bottom may be
 * dropped. What remains is shortened with ellipses, measured and placed. Each paragraph keeps a
 * map from displayed characters back to the caller's string, and the drawn length and the modified
 * string are worked out through it.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>

namespace kx::text {
namespace {

// PathEllipsis adds the literal 3 when it moves underlines past the dots, so the length of this
// string and that number must change together.
const String kEllipsis = u"...";

bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Characters of the wide East Asian scripts, between which lines may break.
bool is_full_width(char16_t c) {
  // Tested on single UTF-16 units, so the last range, 0xD840 to 0xD87F, covers the high surrogates
  // of U+20000 to U+2FFFF.
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0xD840 && c <= 0xD87F);
}

// Closing punctuation that may not begin a line.
bool no_break_before(char16_t c) {
  static constexpr char16_t kClosing[] = {0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015,
                                          0x3017, 0x301E, 0x309B, 0x309C, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E,
                                          0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing) || c == u')' || c == u',' ||
         c == u'.' || c == u'!' || c == u'?' || c == u':' || c == u';';
}

// One hard line of the text after prefixes are resolved.
struct Paragraph {
  String Text;
  // With prefixes on, "a&bc" has the text "abc" and the map {0, 1, 3, 4}: the b starts at its
  // prefix. The extra last entry lets the end of a range be looked up like its start. Indexes
  // count from the start of the whole string, not of this line.
  std::vector<int> Source;  // source index of each character, and one past the end
  std::vector<bool> Underlined;
  // One per unit of Text, filled in only after the whole string has been split.
  std::vector<int> Advances;
  int SourceEnd = 0;        // where the line's break characters start
  int SourceNext = 0;       // where the next line starts
};

// A line as broken: a range of its paragraph.
struct Piece {
  // Points into FParagraphs, which must not grow once pieces exist.
  const Paragraph* Para = nullptr;
  int Start = 0, End = 0;  // displayed characters [Start, End)
  // Larger than End when blanks were dropped at the break: "ab  cd" broken after the b has End 2
  // and Next 4.
  int Next = 0;            // where the next line of the paragraph starts
  bool LastOfParagraph = false;
};

// Good for one layout: Run appends to the paragraph and piece lists without clearing them, so
// LayoutText builds a new object for each call.
class Layouter {
public:
  Layouter(StringView AText, const LayoutParams& AParams, TextMeasurer& AMeasurer)
      : FText(AText), FFormat(AParams.Format), FWidth(AParams.Width), FHeight(AParams.Height), FMeasurer(AMeasurer) {
    int tabChars = 8;
    // With TabStop set, a format holding 0x0400 means tabs of 4 characters and not CalcRect, so
    // the byte is cleared before Has can see it.
    if (FFormat & dt::TabStop) {
      // The tab size sits in bits 8..15, where other flags would be: those are not read then.
      tabChars = static_cast<int>((FFormat >> 8) & 0xFF);
      FFormat &= ~0xFF00u;
      if (tabChars == 0) tabChars = 8;
    }
    // An explicit tab length wins over the one in the format. With 4 characters of average width 7
    // the stops lie 28 apart; the lower bound of 1 keeps a tab moving forward even for odd
    // measurements.
    if (AParams.TabLength > 0) tabChars = AParams.TabLength;
    FTabWidth = std::max(1, tabChars * std::max(1, FMeasurer.AverageCharWidth()));
  }

  TextLayout Run();

private:
  bool Has(unsigned AFlag) const { return (FFormat & AFlag) != 0; }
  void SplitParagraphs();
  void BreakParagraph(const Paragraph& APara);
  LayoutLine MakeLine(String AText, std::vector<int> AUnderlined);
  int LineWidthOf(StringView AText, std::vector<LayoutSpan>* ASpans);
  int Fit(StringView AText, int ALimit) const;
  // Ellipses: the displayed text and the source range it replaces.
  bool EndEllipsis(const Piece& APiece, bool ARestCut, String& AText, std::vector<int>& AUnderlined, int& ASourceEnd);
  bool PathEllipsis(const Piece& APiece, String& AText, std::vector<int>& AUnderlined, String& AModifiedSource);

  StringView FText;
  unsigned FFormat;
  int FWidth, FHeight;
  TextMeasurer& FMeasurer;
  int FTabWidth = 8;
  std::vector<Paragraph> FParagraphs;
  std::vector<Piece> FPieces;
};

// Works on one hard line per turn and pushes a paragraph for it even when it is empty, so blank
// lines keep their place. With SingleLine the whole string is one paragraph and break characters
// stay in it as ordinary text.
void Layouter::SplitParagraphs() {
  const bool prefixes = !Has(dt::NoPrefix);
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    if (!Has(dt::SingleLine))
      while (end < FText.size() && FText[end] != u'\r' && FText[end] != u'\n') ++end;
    else
      end = FText.size();
    Paragraph para;
    StringView line = FText.substr(start, end - start);
    std::vector<int> underlined, source;
    if (prefixes) {
      para.Text = ResolvePrefixes(line, &underlined, &source);
    } else {
      para.Text = String(line);
      // Without prefixes the map is the identity, still with the entry one past the end.
      for (std::size_t i = 0; i <= line.size(); ++i) source.push_back(static_cast<int>(i));
    }
    para.Source.reserve(source.size());
    // The map so far counts from the start of the line; adding the line's start makes it index the
    // caller's string.
    for (int s : source) para.Source.push_back(static_cast<int>(start) + s);
    para.Underlined.assign(para.Text.size(), false);
    // HidePrefix still removes the ampersands from the text, it only leaves the characters
    // unmarked.
    if (!Has(dt::HidePrefix))
      for (int u : underlined) para.Underlined[u] = true;
    para.SourceEnd = static_cast<int>(end);
    std::size_t next = end;
    // A carriage return followed by a line feed is one break: in "a\r\nb" the first line ends at 1
    // and the next begins at 3.
    if (next < FText.size()) {
      if (FText[next] == u'\r' && next + 1 < FText.size() && FText[next + 1] == u'\n') next += 2;
      else ++next;
    }
    para.SourceNext = static_cast<int>(next);
    FParagraphs.push_back(std::move(para));
    if (end >= FText.size()) break;
    start = next;
  }
  for (Paragraph& para : FParagraphs) FMeasurer.Measure(para.Text, &para.Advances);
}

// Greedy breaking: characters are added until one passes the right edge, then the line ends at the
// last break seen and scanning starts again after it. With 10-wide characters and a width of 30,
// "ab cdef" gives [0, 2) with the next line at 3. A break is only taken with characters left after
// it, so each paragraph ends with exactly one piece marked LastOfParagraph.
void Layouter::BreakParagraph(const Paragraph& APara) {
  const int n = static_cast<int>(APara.Text.size());
  const String& text = APara.Text;
  // An empty paragraph also gets a piece, because the following lines are placed by counting
  // pieces.
  if (!Has(dt::WordBreak) || Has(dt::SingleLine) || n == 0) {
    FPieces.push_back({&APara, 0, n, n, true});
    return;
  }
  const bool charBreak = Has(dt::EditControl);
  const bool wideBreak = !Has(dt::NoFullWidthCharBreak);
  int lineStart = 0;
  while (lineStart < n) {
    int x = 0;
    // The last place to break: the line would end at BreakEnd and the next begin at BreakNext.
    int breakEnd = -1, breakNext = -1;
    int i = lineStart;
    bool broke = false;
    while (i < n) {
      char16_t c = text[i];
      if (is_blank(c)) {
        int run = i;
        while (run < n && is_blank(text[run])) ++run;
        // Blanks at a break hang past the edge; tabs still move the pen for what follows.
        for (int k = i; k < run; ++k) x = text[k] == u'\t' && Has(dt::ExpandTabs) ? NextTabStop(x, FTabWidth) : x + APara.Advances[k];
        // Blanks that run to the end of the paragraph offer no break and stay on its last line; a
        // break there would leave an empty line behind it.
        if (run < n) {
          breakEnd = i;
          breakNext = run;
        }
        i = run;
        continue;
      }
      // A break fits on either side of a wide character, and no blank is dropped there. The test
      // on lineStart also keeps text[i - 1] within the line.
      if (wideBreak && i > lineStart && !no_break_before(c) && !is_low_surrogate(c) &&
          (is_full_width(c) || is_full_width(text[i - 1]))) {
        breakEnd = i;
        breakNext = i;
      }
      int after = x + APara.Advances[i];
      // The first character of a line is accepted however wide it is, otherwise a very narrow
      // rectangle would never let the loop advance.
      if (after > FWidth && i > lineStart) {
        // Blanks at the very start of a line record a break at lineStart itself; taking it would
        // produce an empty piece.
        if (breakEnd > lineStart) {
          FPieces.push_back({&APara, lineStart, breakEnd, breakNext, false});
          lineStart = breakNext;
          broke = true;
          break;
        }
        // Without EditControl a long word runs past the edge and the line ends at the next break
        // after it. With it, "cdef" at 10 each in a width of 30 is cut into "cde" and "f".
        // Characters with no advance stay with the one before them, and at least one unit is kept
        // so that the scan moves on.
        if (charBreak) {
          // A word longer than the line is cut where it stops fitting, between whole characters.
          int cut = i;
          while (cut > lineStart + 1 && (is_low_surrogate(text[cut]) || APara.Advances[cut] == 0)) --cut;
          FPieces.push_back({&APara, lineStart, cut, cut, false});
          lineStart = cut;
          broke = true;
          break;
        }
      }
      x = after;
      ++i;
    }
    if (!broke) {
      FPieces.push_back({&APara, lineStart, n, n, true});
      break;
    }
  }
}

// Measures text as it will be drawn, adding a span for each stretch between tabs when asked. With
// tab stops every 40 and 10-wide characters, "ab\tc" gives spans at 0 and 40 and a width of 50. A
// tab belongs to no span. Without ExpandTabs the text is one span, whatever it contains.
int Layouter::LineWidthOf(StringView AText, std::vector<LayoutSpan>* ASpans) {
  if (!Has(dt::ExpandTabs)) {
    int width = FMeasurer.Measure(AText);
    if (ASpans) ASpans->push_back({0, static_cast<int>(AText.size()), 0});
    return width;
  }
  int x = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = AText.find(u'\t', start);
    std::size_t end = tab == StringView::npos ? AText.size() : tab;
    if (end > start || tab == StringView::npos) {
      int width = end > start ? FMeasurer.Measure(AText.substr(start, end - start)) : 0;
      if (ASpans && end > start) ASpans->push_back({static_cast<int>(start), static_cast<int>(end - start), x});
      x += width;
    }
    if (tab == StringView::npos) break;
    x = NextTabStop(x, FTabWidth);
    start = tab + 1;
  }
  return x;
}

// How many leading characters of AText fit in ALimit pixels, never splitting a surrogate pair.
int Layouter::Fit(StringView AText, int ALimit) const {
  // Adds up single advances and stops at the first that does not fit: advances of 10, 10 and 10
  // with a limit of 25 give 2. Tabs are not expanded here, so EndEllipsis checks the result again
  // with LineWidthOf.
  std::vector<int> advances;
  FMeasurer.Measure(AText, &advances);
  int x = 0, count = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (x + advances[i] > ALimit) break;
    x += advances[i];
    count = static_cast<int>(i) + 1;
  }
  while (count > 0 && count < static_cast<int>(AText.size()) && is_low_surrogate(AText[count])) --count;
  return count;
}

// Shortens AText in place and answers true, or leaves its arguments alone and answers false when
// the text fits. ARestCut forces the dots even on a line that fits, because they then stand for
// the hidden lines below.
bool Layouter::EndEllipsis(const Piece& APiece, bool ARestCut, String& AText, std::vector<int>& AUnderlined,
                           int& ASourceEnd) {
  if (!ARestCut && LineWidthOf(AText, nullptr) <= FWidth) return false;
  // A rectangle narrower than the dots gives a limit of 0, and the line may be reduced to the dots
  // alone.
  int limit = std::max(0, FWidth - FMeasurer.Measure(kEllipsis));
  int keep = std::min(Fit(AText, limit), static_cast<int>(AText.size()));
  // The kerned whole can be a pixel wider than the sum of its parts.
  while (keep > 0 && LineWidthOf(String(AText.substr(0, keep)) + kEllipsis, nullptr) > FWidth) --keep;
  while (keep > 0 && is_low_surrogate(AText[keep])) --keep;
  while (keep > 0 && AText[keep - 1] == u' ') --keep;
  // Spaces before the dots have been trimmed by now, so "ab cd" cut after the space shows as
  // "ab...".
  AText = AText.substr(0, keep) + kEllipsis;
  std::erase_if(AUnderlined, [&](int AIndex) { return AIndex >= keep; });
  // The source is cut right before the first character lost, so a prefix that marked it stays.
  const std::vector<int>& source = APiece.Para->Source;
  // At most the piece's end, which the map's extra entry keeps in range.
  const std::size_t lost = static_cast<std::size_t>(APiece.Start + keep);
  ASourceEnd = source[lost];
  // In "ab&cd" cut before the c, the lost character starts at 2 and takes two source units, so the
  // cut moves to 3 and the source keeps "ab&". The test for the ampersand matters because a
  // dropped trailing prefix also widens the last character's range.
  if (lost + 1 < source.size() && source[lost + 1] - ASourceEnd == 2 && FText[ASourceEnd] == u'&') ++ASourceEnd;
  return true;
}

// Replaces a stretch inside the line instead of its end. The displayed text and the matching
// source are built separately, since the source keeps the prefixes of the characters that stay.
bool Layouter::PathEllipsis(const Piece& APiece, String& AText, std::vector<int>& AUnderlined,
                            String& AModifiedSource) {
  if (LineWidthOf(AText, nullptr) <= FWidth) return false;
  const int n = static_cast<int>(AText.size());
  const std::vector<int>& source = APiece.Para->Source;
  auto src = [&](int AIndex) { return source[APiece.Start + AIndex]; };
  std::size_t slash = AText.rfind(u'\\');
  int head = 0, tail = n;  // kept: [0, head) and [tail, n)
  auto fits = [&](int h, int t) {
    return LineWidthOf(String(AText.substr(0, h)) + kEllipsis + String(AText.substr(t)), nullptr) <= FWidth;
  };
  if (slash != StringView::npos) {
    // The part after the last backslash stays whole; the path before it gives way.
    tail = static_cast<int>(slash);
    // Searches for the longest head that still fits, relying on the width growing with it.
    // Rounding mid up makes lo = mid always progress. "C:\dir\file.txt" may become
    // "C:\...\file.txt", with head 3 and tail 6. If even an empty head is too wide, the line stays
    // wider than the rectangle.
    int lo = 0, hi = tail;
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      if (fits(mid, tail)) lo = mid;
      else hi = mid - 1;
    }
    head = lo;
  } else {
    // No path: the middle gives way, the ends stay.
    int lo = 0, hi = n - 1;
    // Here lo counts the characters kept from both ends, the odd one going to the front: 5 kept
    // means 3 at the start and 2 at the end.
    while (lo < hi) {
      int mid = (lo + hi + 1) / 2;
      if (fits((mid + 1) / 2, n - mid / 2)) lo = mid;
      else hi = mid - 1;
    }
    head = (lo + 1) / 2;
    tail = n - lo / 2;
  }
  while (head > 0 && is_low_surrogate(AText[head])) --head;
  while (tail < n && is_low_surrogate(AText[tail])) ++tail;
  String shown = AText.substr(0, head) + kEllipsis + AText.substr(tail);
  std::vector<int> underlined;
  // Marks inside the gap are lost and those after it move: with head 2 and tail 8, index 9 becomes
  // 6.
  for (int u : AUnderlined) {
    if (u < head) underlined.push_back(u);
    else if (u >= tail) underlined.push_back(u - tail + head + 3);
  }
  AUnderlined = std::move(underlined);
  AModifiedSource = String(FText.substr(src(0), src(head) - src(0))) + kEllipsis +
                    String(FText.substr(src(tail), src(n) - src(tail)));
  AText = std::move(shown);
  return true;
}

// Must get the final text, after any ellipsis, since the width used for alignment is taken here.
LayoutLine Layouter::MakeLine(String AText, std::vector<int> AUnderlined) {
  LayoutLine line;
  line.Width = LineWidthOf(AText, &line.Spans);
  // Positions of single characters are needed only for underlines, so the second measurement is
  // skipped without them. Expanded tabs and characters without an advance get no line.
  if (!AUnderlined.empty()) {
    for (const LayoutSpan& span : line.Spans) {
      std::vector<int> advances, charX;
      FMeasurer.Measure(StringView(AText).substr(span.Start, span.Length), &advances, &charX);
      for (int u : AUnderlined)
        if (u >= span.Start && u < span.Start + span.Length && advances[u - span.Start] > 0)
          line.Underlines.push_back({span.X + charX[u - span.Start], advances[u - span.Start]});
    }
  }
  line.Text = std::move(AText);
  return line;
}

TextLayout Layouter::Run() {
  TextLayout result;
  result.DrawGlyphs = !Has(dt::PrefixOnly);
  result.LineHeight = FMeasurer.LineHeight() + (Has(dt::ExternalLeading) ? FMeasurer.ExternalLeading() : 0);
  result.LengthDrawn = static_cast<int>(FText.size());
  // Past this point there is at least one paragraph, so at least one piece and one line, which the
  // use of Lines.front() below depends on.
  if (FText.empty()) return result;

  SplitParagraphs();
  for (const Paragraph& para : FParagraphs) BreakParagraph(para);

  // Lines past the rectangle's bottom: an edit control shows no partly visible line, and an end
  // ellipsis goes on the last line that shows.
  std::size_t shown = FPieces.size();
  bool cut = false;
  // CalcRect needs the size of the whole text and NoClip lets lines run past the bottom, so
  // neither drops lines. A line height of 0 would be divided by.
  if (!Has(dt::SingleLine) && !Has(dt::CalcRect) && !Has(dt::NoClip) && result.LineHeight > 0) {
    std::size_t visible = FPieces.size();
    // For a height of 50 and lines of 20 an edit control shows 2 lines, while the ellipsis case
    // rounds up to 3 and counts the partly visible one. At least one line is kept.
    if (Has(dt::EditControl))
      visible = static_cast<std::size_t>(std::max(1, FHeight / result.LineHeight));
    else if (Has(dt::EndEllipsis | dt::WordEllipsis))
      visible = static_cast<std::size_t>(std::max(1, (FHeight + result.LineHeight - 1) / result.LineHeight));
    if (visible < FPieces.size()) {
      shown = visible;
      cut = true;
    }
  }
  // The length ends where the next line would begin, past the line break or the blanks dropped at
  // the break.
  if (cut && Has(dt::EditControl) && !Has(dt::EndEllipsis | dt::WordEllipsis)) {
    const Piece& last = FPieces[shown - 1];
    result.LengthDrawn = last.LastOfParagraph ? last.Para->SourceNext : last.Para->Source[last.Next];
  }

  struct Replacement {
    int Start, End;
    String Text;
  };
  // In source order and at most one for each piece, as the stitching below requires.
  std::vector<Replacement> replacements;
  for (std::size_t i = 0; i < shown; ++i) {
    const Piece& piece = FPieces[i];
    String text = piece.Para->Text.substr(piece.Start, piece.End - piece.Start);
    std::vector<int> underlined;
    for (int k = piece.Start; k < piece.End; ++k)
      if (piece.Para->Underlined[k]) underlined.push_back(k - piece.Start);
    const bool lastShown = cut && i + 1 == shown;
    int sourceStart = piece.Para->Source[piece.Start];
    // On the last visible line of a cut text the end ellipsis takes precedence over shortening the
    // path.
    if (Has(dt::PathEllipsis) && !(lastShown && Has(dt::EndEllipsis | dt::WordEllipsis))) {
      String modified;
      if (PathEllipsis(piece, text, underlined, modified))
        replacements.push_back({sourceStart, piece.Para->Source[piece.End], modified});
    }
    // WordEllipsis applies to each line, EndEllipsis only to the last one of a paragraph or the
    // last that shows.
    bool end = Has(dt::WordEllipsis) || (Has(dt::EndEllipsis) && (piece.LastOfParagraph || lastShown));
    if (end && (lastShown || (replacements.empty() || replacements.back().Start != sourceStart))) {
      int sourceEnd = 0;
      if (EndEllipsis(piece, lastShown, text, underlined, sourceEnd)) {
        // When the rest is cut, the replacement swallows the hidden lines too; otherwise it stops
        // at the piece's end and the line break after it is kept.
        int replacedEnd = lastShown ? static_cast<int>(FText.size()) : piece.Para->Source[piece.End];
        replacements.push_back({sourceStart, replacedEnd,
                                String(FText.substr(sourceStart, sourceEnd - sourceStart)) + kEllipsis});
        if (lastShown) result.LengthDrawn = sourceEnd;
      }
    }
    result.Lines.push_back(MakeLine(std::move(text), std::move(underlined)));
  }

  if (Has(dt::ModifyString) && Has(dt::EndEllipsis | dt::PathEllipsis | dt::WordEllipsis) && !replacements.empty()) {
    result.Modified = true;
    int at = 0;
    // Source between replacements is copied as it stands, with its prefixes and line breaks.
    for (const Replacement& r : replacements) {
      result.ModifiedText.append(FText.substr(at, r.Start - at));
      result.ModifiedText += r.Text;
      at = r.End;
    }
    if (at < static_cast<int>(FText.size())) result.ModifiedText.append(FText.substr(at));
  }

  // Placement.
  const int lineHeight = result.LineHeight;
  // A line taller than the rectangle starts above it: a height of 10 and a line of 16 centre at
  // -3.
  int y = 0;
  if (Has(dt::SingleLine)) {
    if (Has(dt::VCenter)) y = (FHeight - lineHeight) / 2;
    else if (Has(dt::Bottom)) y = FHeight - lineHeight;
  }
  for (LayoutLine& line : result.Lines) {
    result.Width = std::max(result.Width, line.Width);
    if (Has(dt::Center)) line.X = (FWidth - line.Width) / 2;
    else if (Has(dt::Right)) line.X = FWidth - line.Width;
    line.Y = y;
    y += lineHeight;
  }
  result.TextHeight = static_cast<int>(result.Lines.size()) * lineHeight;
  result.Height = result.TextHeight;
  // Counted from the rectangle's top to the line's bottom: a line of 20 in a height of 50 answers
  // 35 when centred and 50 at the bottom.
  if (Has(dt::SingleLine) && !Has(dt::CalcRect) && (Has(dt::VCenter) || Has(dt::Bottom)))
    result.Height = result.Lines.front().Y + lineHeight;
  return result;
}

} // namespace

// An ampersand is skipped and the character after it copied, so "&&" leaves one ampersand,
// unmarked.
String ResolvePrefixes(StringView AText, std::vector<int>* AUnderlined, std::vector<int>* ASource) {
  String result;
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    std::size_t from = i;  // a character's source includes the prefix before it
    if (AText[i] == u'&') {
      if (i + 1 >= AText.size()) break;  // a trailing prefix marks nothing
      ++i;
      // The size before the push is the index the character is about to get.
      if (AText[i] != u'&' && AUnderlined) AUnderlined->push_back(static_cast<int>(result.size()));
    }
    if (ASource) ASource->push_back(static_cast<int>(from));
    result.push_back(AText[i]);
  }
  if (ASource) ASource->push_back(static_cast<int>(AText.size()));
  return result;
}

TextLayout LayoutText(StringView AText, const LayoutParams& AParams, TextMeasurer& AMeasurer) {
  return Layouter(AText, AParams, AMeasurer).Run();
}

} // namespace kx::text
