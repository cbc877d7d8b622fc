// The "EDIT" control's layout and look: lines (hard breaks and word wrap), measuring with the
// font, right-to-left lines, positions of characters, scrolling to the caret, the window scroll
// bars of a multi-line edit, and painting text, selection and the cue in the classic colours.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/edit.h"
#include "platform/win/internal.h"

namespace kx::win::detail::edit {
namespace {

// Hebrew, Arabic and their presentation forms. The test looks at one UTF-16 unit at a time,
// without context.
bool right_to_left_char(WCHAR C) {
  return (C >= 0x0590 && C <= 0x08FF) || (C >= 0xFB1D && C <= 0xFDFF) || (C >= 0xFE70 && C <= 0xFEFF);
}
// Digits, blanks and ASCII punctuation match neither test, so a line's letters decide its
// direction. Both halves of a surrogate pair fall into 0x0900 to 0xFB1C and count as
// left-to-right.
bool left_to_right_char(WCHAR C) {
  return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= 0x00C0 && C < 0x0590) ||
         (C >= 0x0900 && C < 0xFB1D);
}

// What a line shows: the text, or the password character as often.
String shown(HWND AWnd, const State& S, int AStart, int ALength) {
  // One mask character stands for one UTF-16 unit, so columns of the shown string still match
  // indices into S.Text.
  if (is_password(AWnd)) return String(static_cast<std::size_t>(ALength), S.PasswordChar);
  return S.Text.substr(static_cast<std::size_t>(AStart), static_cast<std::size_t>(ALength));
}

// The DC is created on first use and kept with the font selected. A new font therefore takes
// effect only after release_measure has dropped the old DC, as set_font does. Without a font the
// DC keeps its default one.
HDC measure_dc(State& S) {
  if (!S.Measure) {
    S.Measure = CreateCompatibleDC(nullptr);
    if (S.Font) SelectObject(S.Measure, S.Font);
  }
  return S.Measure;
}

// A single-line edit does not expand tabs; its text takes the plain measuring and drawing calls.
bool multi_tabs(const State& S, const String& AText) { return S.Multi && AText.find(u'\t') != String::npos; }

int text_width(State& S, const String& AText) {
  if (AText.empty()) return 0;
  HDC dc = measure_dc(S);
  // GetTabbedTextExtentW packs the height into the high word, so the low word is the width. No tab
  // stops means a count of 0 and a null array, which selects the default tab spacing.
  if (multi_tabs(S, AText))
    return LOWORD(GetTabbedTextExtentW(dc, AText.c_str(), static_cast<int>(AText.size()),
                                       static_cast<int>(S.TabStops.size()), S.TabStops.empty() ? nullptr : S.TabStops.data()));
  SIZE size{};
  GetTextExtentPoint32W(dc, AText.c_str(), static_cast<int>(AText.size()), &size);
  return size.cx;
}

// Widths of the first 1, 2 ... n characters.
std::vector<int> extents(State& S, const String& AText) {
  std::vector<int> dx(AText.size(), 0);
  if (AText.empty()) return dx;
  if (multi_tabs(S, AText)) {
    // A tab's width depends on where it begins, so each prefix is measured whole from the line's
    // start instead of adding up single characters.
    for (std::size_t i = 0; i < AText.size(); ++i) dx[i] = text_width(S, AText.substr(0, i + 1));
    return dx;
  }
  int fit = 0;
  SIZE size{};
  // The huge maximum extent lets all characters fit, so the whole of dx is filled with running
  // widths.
  GetTextExtentExPointW(measure_dc(S), AText.c_str(), static_cast<int>(AText.size()), 0x7FFFFFFF, &fit, dx.data(), &size);
  return dx;
}

// Where the caret before column ACol of a line lies, from the line's own origin.
int column_x(HWND AWnd, State& S, const Line& ALine, int ACol) {
  if (ACol <= 0) return ALine.RightToLeft ? ALine.Width : 0;
  // A column past the visible characters, such as one inside the line break, is measured as the
  // line's end.
  int width = text_width(S, shown(AWnd, S, ALine.Start, std::min(ACol, ALine.Length)));
  // A right-to-left line is mirrored: with Width 100 and 30 pixels of text before the column, the
  // caret lies at 70.
  return ALine.RightToLeft ? ALine.Width - width : width;
}

int line_origin(HWND AWnd, const State& S, const Line& ALine) {
  RECT fmt = format_rect(AWnd, S);
  int room = rect_width(fmt);
  DWORD style = window_style(AWnd);
  DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(AWnd, GWL_EXSTYLE));
  int align = style & (ES_CENTER | ES_RIGHT);
  // WS_EX_RIGHT overrides centring. A right-to-left line moves to the right edge by itself only in
  // a window with WS_EX_RTLREADING.
  if ((ex & WS_EX_RIGHT) || (ALine.RightToLeft && (ex & WS_EX_RTLREADING))) align = ES_RIGHT;
  int offset = 0;
  // A line as wide as the rectangle or wider gets no alignment offset; it starts at the left edge
  // and is moved by XOffset alone.
  if (ALine.Width < room) {
    // With room 200 and Width 50, centring gives 75 and right alignment 149. The pixel held back
    // keeps the caret after the text at 199, still inside the rectangle.
    if (align == ES_CENTER) offset = (room - ALine.Width) / 2;
    else if (align == ES_RIGHT) offset = room - ALine.Width - 1;
  }
  return fmt.left - S.XOffset + std::max(0, offset);
}

// Splits one hard line into rows about AWrap pixels wide, or pushes it as a single row when AWrap
// is 0. The last row carries ABreak, the number of break characters; earlier rows get 0, by which
// char_at recognises a wrapped row. An empty hard line still yields a row, so the caret has a
// place there.
void break_paragraph(HWND AWnd, State& S, int AStart, int ALength, int ABreak, int AWrap) {
  auto push = [&](int AFrom, int ACount, int ABreakChars) {
    Line line;
    line.Start = AFrom;
    line.Length = ACount;
    line.Break = ABreakChars;
    String text = shown(AWnd, S, AFrom, ACount);
    line.Width = text_width(S, text);
    bool rtl = false, ltr = false;
    if (!is_password(AWnd))
      for (WCHAR c : text) {
        rtl |= right_to_left_char(c);
        ltr |= left_to_right_char(c);
      }
    // Mirroring needs right-to-left letters and no left-to-right ones. A mixed line, a password or
    // a line of digits keeps left-to-right columns.
    line.RightToLeft = rtl && !ltr;
    S.Lines.push_back(line);
    S.MaxWidth = std::max(S.MaxWidth, line.Width);
  };
  if (AWrap <= 0 || ALength == 0) {
    push(AStart, ALength, ABreak);
    return;
  }
  String text = shown(AWnd, S, AStart, ALength);
  std::vector<int> dx = extents(S, text);
  int from = 0;
  while (from < ALength) {
    // dx runs from the paragraph's start, so the width of the rows already placed is subtracted.
    // With dx 10, 20, 30, 40, 50 and AWrap 25, the first row ends at 2; then base is 20 and the
    // second ends at 4.
    int base = from > 0 ? dx[static_cast<std::size_t>(from - 1)] : 0;
    int end = from;
    while (end < ALength && dx[static_cast<std::size_t>(end)] - base <= AWrap) ++end;
    if (end >= ALength) {
      push(AStart + from, ALength - from, ABreak);
      return;
    }
    // Break after the last blank that fits; blanks after it stay on the line.
    int cut = end;
    while (cut > from && text[static_cast<std::size_t>(cut - 1)] != u' ' && text[static_cast<std::size_t>(cut - 1)] != u'\t') --cut;
    // No blank was found in the row, so the word itself is cut where it stops fitting. At least
    // one character is taken even if it is wider than AWrap; otherwise from would not advance and
    // the loop would not end.
    if (cut == from) cut = std::max(end, from + 1);
    while (cut < ALength && text[static_cast<std::size_t>(cut)] == u' ') ++cut;
    // Taking in the blanks after the cut may use up the paragraph. This row is then the last one
    // and must carry the hard break.
    if (cut >= ALength) {
      push(AStart + from, ALength - from, ABreak);
      return;
    }
    // push measures the row again with its trailing blanks, so Width can exceed AWrap.
    push(AStart + from, cut - from, 0);
    from = cut;
  }
}

} // namespace

// Must be called after S.Text has changed, because the old length is worked back from the new one.
// Replacing 5 characters at 40 by 3 in a text of 100 leaves 98: before is 100, the head kept is 40
// and the tail 55. Taking minimums lets several edits add up until the next relayout.
void note_change(State& S, int AFrom, int ARemoved, int AInserted) {
  const int before = static_cast<int>(S.Text.size()) - AInserted + ARemoved;
  S.KeptHead = std::min(S.KeptHead, AFrom);
  S.KeptTail = std::min(S.KeptTail, before - AFrom - ARemoved);
}

// Must be called while S.Text still holds the old text, since it compares old and new from both
// ends.
void note_replacement(State& S, StringView ANew) {
  const String& text = S.Text;
  const std::size_t common = std::min(text.size(), ANew.size());
  std::size_t head = 0;
  while (head < common && text[head] == ANew[head]) ++head;
  // The tail may not reach into the head: from "aa" to "aaa" the head takes 2 characters and the
  // tail 0, though the ends would match as well.
  std::size_t tail = 0;
  while (tail < common - head && text[text.size() - 1 - tail] == ANew[ANew.size() - 1 - tail]) ++tail;
  S.KeptHead = std::min(S.KeptHead, static_cast<int>(head));
  S.KeptTail = std::min(S.KeptTail, static_cast<int>(tail));
}

void release_measure(State& S) {
  if (S.Measure) DeleteDC(S.Measure);
  S.Measure = nullptr;
}

// Measures the font but does not lay out again; the caller has to run relayout. S.Font must be set
// before the DC is released and rebuilt, because measure_dc selects whatever font S holds at that
// moment.
void set_font(HWND AWnd, State& S, HFONT AFont) {
  S.Font = AFont;
  S.LaidValid = false;
  release_measure(S);
  TEXTMETRICW tm{};
  GetTextMetricsW(measure_dc(S), &tm);
  // tm stays zeroed if the metrics cannot be read. The floor of 1 matters because char_at divides
  // by LineHeight.
  S.LineHeight = std::max<int>(1, tm.tmHeight);
  S.AveChar = std::max<int>(1, tm.tmAveCharWidth);
  // EC_USEFONTINFO margins: a little room beside the text, as the font suggests.
  S.LeftMargin = S.RightMargin = std::max(1, S.AveChar / 4);
  (void)AWnd;
}

RECT format_rect(HWND AWnd, const State& S) {
  // An explicitly set rectangle is used as it is, without the margins.
  if (S.HasRect) return S.Rect;
  RECT client{};
  GetClientRect(AWnd, &client);
  RECT r{client.left + S.LeftMargin, client.top, client.right - S.RightMargin, client.bottom};
  // When the margins exceed the client width, the rectangle collapses to zero width instead of a
  // negative one.
  if (r.right < r.left) r.right = r.left;
  if (!S.Multi) r.bottom = std::min<int>(r.bottom, r.top + std::max(S.LineHeight, static_cast<int>(rect_height(client))));
  return r;
}

// Counts whole rows: a height of 50 with lines of 16 gives 3. The minimum of 1 keeps scrolling and
// paging meaningful in a very low window.
int visible_lines(HWND AWnd, const State& S) {
  RECT fmt = format_rect(AWnd, S);
  return std::max(1, static_cast<int>(rect_height(fmt)) / std::max(1, S.LineHeight));
}

namespace {

// Lays out the hard lines from AFrom (a line's start) up to ATo (another line's start, or the end
// of the text, whose last line is then laid out too).
void layout_range(HWND AWnd, State& S, int AFrom, int ATo, int AWrap) {
  int n = static_cast<int>(S.Text.size());
  int start = AFrom;
  // The loop includes ATo so that the end of the text is reached as a position of its own. For
  // "a\n" it pushes the line "a" and then, at 2, the empty line after the break.
  for (int i = AFrom; i <= ATo; ++i) {
    if (i == n) {
      break_paragraph(AWnd, S, start, n - start, 0, AWrap);
      break;
    }
    // Short of the text's end, ATo starts a line that the caller has kept, so nothing is pushed
    // for it.
    if (i == ATo) break;
    WCHAR c = S.Text[static_cast<std::size_t>(i)];
    if (c != u'\r' && c != u'\n') continue;
    int breaks = (c == u'\r' && i + 1 < n && S.Text[static_cast<std::size_t>(i + 1)] == u'\n') ? 2 : 1;
    break_paragraph(AWnd, S, start, i - start, breaks, AWrap);
    // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
    i += breaks - 1;
    start = i + 1;
  }
}

// Only the hard lines that changed since the last layout are measured again: a log memo grows
// by a line at a time and stays quick to type into.
bool relayout_changed_lines(HWND AWnd, State& S, int AWrap) {
  const String& text = S.Text;
  int old_n = S.LaidLength, n = static_cast<int>(text.size());
  int common = std::min(old_n, n);
  // The kept head and tail are cut down so that together they fit into both the old and the new
  // text without overlapping.
  int prefix = std::min(S.KeptHead, common);
  int suffix = std::min(S.KeptTail, common - prefix);
  auto is_break = [&](int I) { return text[static_cast<std::size_t>(I)] == u'\r' || text[static_cast<std::size_t>(I)] == u'\n'; };
  auto line_start = [&](int I) {
    while (I > 0 && !is_break(I - 1)) --I;
    return I;
  };
  auto line_end = [&](int I) {
    while (I < n && !is_break(I)) ++I;
    if (I < n) I += (text[static_cast<std::size_t>(I)] == u'\r' && I + 1 < n && text[static_cast<std::size_t>(I + 1)] == u'\n') ? 2 : 1;
    return I;
  };
  // One more line on each side, so a line break split by the change is laid out whole.
  int from = line_start(prefix);
  if (from > 0) {
    // Moves to the break that ends the previous line, and onto its CR if it is a pair. With CR LF
    // at 3 and 4 and from at 5, q becomes 3 and line_start then finds that line's beginning.
    int q = from - 1;
    if (q > 0 && text[static_cast<std::size_t>(q)] == u'\n' && text[static_cast<std::size_t>(q - 1)] == u'\r') --q;
    from = line_start(q);
  }
  int to = line_end(n - suffix);
  if (to < n) to = line_end(to);
  // Turns new positions into old ones: if the text grew from 100 to 103, a line now starting at 60
  // is looked up at 57.
  int delta = n - old_n;
  std::vector<Line> tail;
  if (to < n) {
    auto first = std::lower_bound(S.Lines.begin(), S.Lines.end(), to - delta,
                                  [](const Line& L, int AValue) { return L.Start < AValue; });
    // Without an old line starting exactly there, the kept rows cannot be joined on. Both such
    // exits come before S.Lines is modified, and relayout then lays out everything.
    if (first == S.Lines.end() || first->Start != to - delta) return false;
    tail.assign(first, S.Lines.end());
    for (Line& line : tail) line.Start += delta;
  }
  auto head_end = std::lower_bound(S.Lines.begin(), S.Lines.end(), from,
                                   [](const Line& L, int AValue) { return L.Start < AValue; });
  if (from > 0 && (head_end == S.Lines.end() || head_end->Start != from)) return false;
  S.Lines.erase(head_end, S.Lines.end());
  layout_range(AWnd, S, from, to, AWrap);
  S.Lines.insert(S.Lines.end(), tail.begin(), tail.end());
  // The widest line may have been among those replaced, and push can only raise the maximum, so it
  // is taken anew from all lines.
  S.MaxWidth = 0;
  for (const Line& line : S.Lines) S.MaxWidth = std::max(S.MaxWidth, line.Width);
  return true;
}

} // namespace

// Brings S.Lines in step with S.Text, then pulls the scroll position back into range. Code that
// changes the text, the font or the rectangle must get here before positions are asked for.
void relayout(HWND AWnd, State& S) {
  DWORD style = window_style(AWnd);
  RECT fmt = format_rect(AWnd, S);
  bool wrap = S.Multi && !(style & ES_AUTOHSCROLL) && !S.HasHScroll;
  int wrap_width = wrap ? std::max(1, static_cast<int>(rect_width(fmt))) : 0;
  // A change in any of these alters widths or breaks of unchanged text, so the rows kept from the
  // last layout may be reused only while the key is equal.
  LayoutKey key{wrap_width, S.Font, is_password(AWnd), S.PasswordChar, S.TabStops};
  bool done = S.Multi && S.LaidValid && key == S.LaidKey && !S.Lines.empty() && relayout_changed_lines(AWnd, S, wrap_width);
  if (!done) {
    S.Lines.clear();
    S.MaxWidth = 0;
    int n = static_cast<int>(S.Text.size());
    if (!S.Multi) break_paragraph(AWnd, S, 0, n, 0, 0);
    else layout_range(AWnd, S, 0, n, wrap_width);
  }
  // From here on the whole text counts as unchanged; note_change and note_replacement lower the
  // two counts again.
  S.LaidLength = S.KeptHead = S.KeptTail = static_cast<int>(S.Text.size());
  S.LaidKey = std::move(key);
  S.LaidValid = true;
  // pos_of, char_at and paint's callers rely on at least one line, also for an empty text.
  if (S.Lines.empty()) S.Lines.push_back(Line{});
  int last_top = std::max(0, static_cast<int>(S.Lines.size()) - visible_lines(AWnd, S));
  S.FirstLine = std::clamp(S.FirstLine, 0, std::max(0, static_cast<int>(S.Lines.size()) - 1));
  // After the text shrinks, the view moves up so the last page is full: 10 lines with 4 visible
  // allow a FirstLine of 6 at most.
  if (S.FirstLine > last_top && !S.Lines.empty()) S.FirstLine = last_top;
  // The extra pixel makes room for the caret behind the widest line: 250 in a rectangle of 200
  // gives a range of 0 to 51.
  int room = std::max(0, S.MaxWidth - static_cast<int>(rect_width(fmt)) + 1);
  S.XOffset = std::clamp(S.XOffset, 0, room);
  update_scroll_bars(AWnd, S);
}

// Gives client coordinates, which lie outside the rectangle for a character scrolled out of view;
// scroll_to_caret depends on that. The const_cast is there because measuring may create the DC.
POINT pos_of(HWND AWnd, const State& S, int AIndex) {
  auto& s = const_cast<State&>(S);
  int line = line_of(S, AIndex);
  const Line& l = S.Lines[static_cast<std::size_t>(line)];
  RECT fmt = format_rect(AWnd, S);
  int x = line_origin(AWnd, S, l) + column_x(AWnd, s, l, AIndex - l.Start);
  int y = fmt.top + (S.Multi ? (line - S.FirstLine) * S.LineHeight : 0);
  return POINT{x, y};
}

int char_at(HWND AWnd, const State& S, POINT APoint) {
  auto& s = const_cast<State&>(S);
  RECT fmt = format_rect(AWnd, S);
  int line = 0;
  if (S.Multi) {
    // Above the rectangle the division rounds away from it: with lines of 16, one pixel above is
    // row -1 and 17 pixels above is row -2.
    int row = APoint.y >= fmt.top ? (APoint.y - fmt.top) / S.LineHeight : -1 - (fmt.top - APoint.y - 1) / S.LineHeight;
    line = std::clamp(S.FirstLine + row, 0, static_cast<int>(S.Lines.size()) - 1);
  }
  const Line& l = S.Lines[static_cast<std::size_t>(line)];
  int x = APoint.x - line_origin(AWnd, S, l);
  // Mirrors the point, so the search below can use widths growing from column 0 in both
  // directions.
  if (l.RightToLeft) x = l.Width - x;
  std::vector<int> dx = extents(s, shown(AWnd, S, l.Start, l.Length));
  int col = 0;
  int previous = 0;
  for (int i = 0; i < l.Length; ++i) {
    int next = dx[static_cast<std::size_t>(i)];
    // The nearer edge wins: for a character from 10 to 20 the middle is 15, so 14 falls before it
    // and 15 after it.
    if (x < (previous + next + 1) / 2) break;
    col = i + 1;
    previous = next;
  }
  int index = l.Start + col;
  // A wrapped line's end is the next line's start: the caret stays before its last blank.
  if (col == l.Length && l.Break == 0 && line + 1 < static_cast<int>(S.Lines.size()) && col > 0) --index;
  return index;
}

void set_first_line(HWND AWnd, State& S, int ALine) {
  int last = std::max(0, static_cast<int>(S.Lines.size()) - visible_lines(AWnd, S));
  ALine = std::clamp(ALine, 0, last);
  // An unchanged position causes no repaint and no update of the bars.
  if (ALine == S.FirstLine) return;
  S.FirstLine = ALine;
  InvalidateRect(AWnd, nullptr, TRUE);
  update_caret(AWnd, S);
  update_scroll_bars(AWnd, S);
}

void set_x_offset(HWND AWnd, State& S, int AOffset) {
  RECT fmt = format_rect(AWnd, S);
  int room = std::max(0, S.MaxWidth - static_cast<int>(rect_width(fmt)) + 1);
  AOffset = std::clamp(AOffset, 0, room);
  if (AOffset == S.XOffset) return;
  S.XOffset = AOffset;
  InvalidateRect(AWnd, nullptr, TRUE);
  update_caret(AWnd, S);
  update_scroll_bars(AWnd, S);
}

void scroll_to_caret(HWND AWnd, State& S) {
  RECT fmt = format_rect(AWnd, S);
  int width = rect_width(fmt);
  if (S.Multi) {
    int line = line_of(S, S.Caret);
    if (line < S.FirstLine) set_first_line(AWnd, S, line);
    else if (line >= S.FirstLine + visible_lines(AWnd, S)) set_first_line(AWnd, S, line - visible_lines(AWnd, S) + 1);
  }
  bool can_scroll = S.Multi ? (window_style(AWnd) & ES_AUTOHSCROLL) || S.HasHScroll : (window_style(AWnd) & ES_AUTOHSCROLL);
  if (!can_scroll && !S.Multi) return;
  POINT p = pos_of(AWnd, S, S.Caret);
  // Adding XOffset undoes the present scrolling. With a width of 200 and the caret at 230, the new
  // offset is 80 and the caret shows at 150.
  int text_x = p.x - fmt.left + S.XOffset; // from the text's start
  // Jump by a quarter of the width so typing does not scroll at every character.
  if (p.x < fmt.left) set_x_offset(AWnd, S, text_x - width / 4);
  else if (p.x >= fmt.right) set_x_offset(AWnd, S, text_x - width + width / 4);
}

void update_caret(HWND AWnd, const State& S) {
  // The caret is shared by the thread's windows, so moving it without the focus would displace
  // another window's caret.
  if (!S.Focused) return;
  POINT p = pos_of(AWnd, S, S.Caret);
  SetCaretPos(p.x, p.y);
}

void update_scroll_bars(HWND AWnd, State& S) {
  // InUpdate stops a nested call, should setting a bar lead back into relayout.
  if (S.InUpdate || (!S.HasVScroll && !S.HasHScroll)) return;
  S.InUpdate = true;
  if (S.HasVScroll) {
    // The largest thumb position is maximum - page + 1: 10 lines with a page of 4 give 9 - 4 + 1 =
    // 6, the same limit as in set_first_line. SIF_DISABLENOSCROLL greys an unneeded bar instead of
    // hiding it, so the client width stays put.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                    std::max(0, static_cast<int>(S.Lines.size()) - 1), static_cast<UINT>(visible_lines(AWnd, S)),
                    S.FirstLine, 0};
    SetScrollInfo(AWnd, SB_VERT, &info, TRUE);
  }
  if (S.HasHScroll) {
    RECT fmt = format_rect(AWnd, S);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0, std::max(0, S.MaxWidth),
                    static_cast<UINT>(std::max(1, static_cast<int>(rect_width(fmt)))), S.XOffset, 0};
    SetScrollInfo(AWnd, SB_HORZ, &info, TRUE);
  }
  S.InUpdate = false;
}

void paint(HWND AWnd, HDC ADC, State& S) {
  RECT client{};
  GetClientRect(AWnd, &client);
  DWORD style = window_style(AWnd);
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  UINT message = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = control_brush(AWnd, ADC, message);
  // The colours are read after control_brush has run, so those set in the DC by then are the ones
  // used for unselected text.
  COLORREF fore = enabled ? GetTextColor(ADC) : GetSysColor(COLOR_GRAYTEXT);
  COLORREF back = GetBkColor(ADC);
  FillRect(ADC, &client, brush);
  HFONT old = select_control_font(ADC, S.Font);
  RECT fmt = format_rect(AWnd, S);
  int saved = SaveDC(ADC);
  IntersectClipRect(ADC, fmt.left, fmt.top, fmt.right, fmt.bottom);
  DWORD ex = static_cast<DWORD>(GetWindowLongPtrW(AWnd, GWL_EXSTYLE));
  if (S.Text.empty() && !S.Cue.empty() && (!S.Focused || S.CueWhenFocused)) {
    SetTextColor(ADC, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(ADC, TRANSPARENT);
    ExtTextOutW(ADC, fmt.left, fmt.top, 0, nullptr, S.Cue.c_str(), static_cast<UINT>(S.Cue.size()), nullptr);
  }
  bool show_selection = S.Focused || (style & ES_NOHIDESEL);
  int a = sel_start(S), b = sel_end(S);
  // One row more than the whole ones, for a line partly visible at the bottom; the clip region
  // cuts it off.
  int rows = S.Multi ? visible_lines(AWnd, S) + 1 : 1;
  for (int row = 0; row < rows; ++row) {
    int index = S.Multi ? S.FirstLine + row : 0;
    if (index >= static_cast<int>(S.Lines.size())) break;
    const Line& line = S.Lines[static_cast<std::size_t>(index)];
    int y = fmt.top + row * S.LineHeight;
    int origin = line_origin(AWnd, S, line);
    String text = shown(AWnd, S, line.Start, line.Length);
    UINT rtl = (line.RightToLeft || (ex & WS_EX_RTLREADING)) ? ETO_RTLREADING : 0;
    // Three runs: before, inside and after the selection.
    int cuts[4] = {0, std::clamp(a - line.Start, 0, line.Length), std::clamp(b - line.Start, 0, line.Length), line.Length};
    // A hidden selection turns the whole line into the first run and leaves the other two empty.
    if (!show_selection) cuts[1] = cuts[2] = line.Length;
    // For a line starting at 10 with 20 characters and a selection from 15 to 40, the cuts are 0,
    // 5, 20, 20: five plain characters, fifteen selected, none after.
    for (int run = 0; run < 3; ++run) {
      int from = cuts[run], to = cuts[run + 1];
      if (to <= from) continue;
      bool selected = run == 1;
      int x0 = column_x(AWnd, S, line, from), x1 = column_x(AWnd, S, line, to);
      // In a right-to-left line the later column lies further left, so the two ends are put in
      // order first.
      int left = origin + std::min(x0, x1), right = origin + std::max(x0, x1);
      String piece = text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
      SetTextColor(ADC, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
      SetBkColor(ADC, selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
      RECT box{left, y, right, y + S.LineHeight};
      if (selected) FillRect(ADC, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetBkMode(ADC, TRANSPARENT);
      if (multi_tabs(S, piece)) {
        // Tab stops count from the line's start, so the run is drawn with what precedes it.
        TabbedTextOutW(ADC, left, y, piece.c_str(), static_cast<int>(piece.size()), static_cast<int>(S.TabStops.size()),
                       S.TabStops.empty() ? nullptr : S.TabStops.data(), origin);
      } else {
        ExtTextOutW(ADC, left, y, rtl, nullptr, piece.c_str(), static_cast<UINT>(piece.size()), nullptr);
      }
    }
  }
  // Takes back clipping, colours and background mode. The font was selected before SaveDC and is
  // therefore restored separately.
  RestoreDC(ADC, saved);
  if (old) SelectObject(ADC, old);
}

} // namespace kx::win::detail::edit
