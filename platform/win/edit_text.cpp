// The "EDIT" control's text: the selection, replacing text with its limits, styles and one level of
// undo, the clipboard, lines and words, the window procedure and the EM_ messages about text.

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "platform/rtl/StrRoutines.h"
#include "platform/win/edit.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace edit {
namespace {

// Allocated once and not deleted, so the store is still there for a window destroyed while the
// program's static objects are being torn down.
ControlStore<State>& edits() {
  static auto* store = new ControlStore<State>;
  return *store;
}

bool high_surrogate(WCHAR C) { return C >= 0xD800 && C <= 0xDBFF; }
bool low_surrogate(WCHAR C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Never between CR and LF, nor inside a surrogate pair.
int snap(const State& S, int AIndex) {
  int n = static_cast<int>(S.Text.size());
  // An index out of range is clamped first; one that would split a pair moves back by one. In
  // "a\r\nb", index 2 becomes 1.
  AIndex = std::clamp(AIndex, 0, n);
  if (AIndex > 0 && AIndex < n) {
    WCHAR before = S.Text[static_cast<std::size_t>(AIndex - 1)], at = S.Text[static_cast<std::size_t>(AIndex)];
    if ((before == u'\r' && at == u'\n') || (high_surrogate(before) && low_surrogate(at))) --AIndex;
  }
  return AIndex;
}

// The layout must come first, since scrolling and the caret's place are read from S.Lines. The
// parent is told last, when text, layout and caret agree, because its handlers may call back into
// the edit.
void changed(HWND AWnd, State& S) {
  relayout(AWnd, S);
  scroll_to_caret(AWnd, S);
  update_caret(AWnd, S);
  InvalidateRect(AWnd, nullptr, TRUE);
  notify_parent(AWnd, EN_UPDATE);
  notify_parent(AWnd, EN_CHANGE);
}

// Expects the new text to be in S.Text already and lays it out to measure it; when the answer is
// false the caller has to put the old text back. With automatic scrolling in the edit's main
// direction, any text fits and no layout is made.
bool fits(HWND AWnd, State& S) {
  DWORD style = window_style(AWnd);
  if (S.Multi ? (style & ES_AUTOVSCROLL) != 0 : (style & ES_AUTOHSCROLL) != 0) return true;
  relayout(AWnd, S);
  if (S.Multi) return static_cast<int>(S.Lines.size()) <= visible_lines(AWnd, S);
  // The comparison is strict, which leaves a pixel for the caret behind the text.
  return S.Lines.front().Width < rect_width(format_rect(AWnd, S));
}

// Everything from 0x80 up counts as part of a word, surrogates included, so a run of word
// characters does not end inside a pair.
bool word_char(WCHAR C) { return std::iswalnum(static_cast<wint_t>(C)) || C == u'_' || C >= 0x80; }
bool space_char(WCHAR C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

String clipboard_text() {
  String text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const WCHAR*>(GlobalLock(data))) {
      // The block may be larger than its text or lack a terminator, so the search for the zero is
      // bounded by the block's size. The clipboard keeps ownership: the block is unlocked, not
      // freed.
      std::size_t max = GlobalSize(data) / sizeof(WCHAR);
      std::size_t n = 0;
      while (n < max && p[n]) ++n;
      text.assign(p, n);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

} // namespace

State* state_of(HWND AWnd) { return edits().Get(AWnd); }

int sel_start(const State& S) { return std::min(S.Anchor, S.Caret); }
int sel_end(const State& S) { return std::max(S.Anchor, S.Caret); }

bool read_only(HWND AWnd) { return has_style(AWnd, ES_READONLY); }
// ES_PASSWORD has no effect on a multi-line edit.
bool is_password(HWND AWnd) { return has_style(AWnd, ES_PASSWORD) && !has_style(AWnd, ES_MULTILINE); }

// Steps over CR LF or a surrogate pair as one character, and stays at the end of the text.
int next_char(const State& S, int AIndex) {
  int n = static_cast<int>(S.Text.size());
  if (AIndex >= n) return n;
  WCHAR c = S.Text[static_cast<std::size_t>(AIndex)];
  if (AIndex + 1 < n) {
    WCHAR d = S.Text[static_cast<std::size_t>(AIndex + 1)];
    if ((c == u'\r' && d == u'\n') || (high_surrogate(c) && low_surrogate(d))) return AIndex + 2;
  }
  return AIndex + 1;
}
// snap does the pairing and the lower bound: after "\r\n" one step back lands before the CR, and
// from 0 the result is 0.
int prev_char(const State& S, int AIndex) { return snap(S, AIndex - 1); }

int line_of(const State& S, int AIndex) {
  // The last line whose start is not past the index.
  auto it = std::upper_bound(S.Lines.begin(), S.Lines.end(), AIndex,
                             [](int AValue, const Line& L) { return AValue < L.Start; });
  int line = static_cast<int>(it - S.Lines.begin()) - 1;
  return std::max(0, line);
}

// Skips blanks and line breaks, then takes a run of word characters or a single other character.
// In "foo, bar" it goes from 8 to 5, and from there to 3, before the comma.
int word_left(const State& S, int AIndex) {
  int i = AIndex;
  while (i > 0 && space_char(S.Text[static_cast<std::size_t>(i - 1)])) --i;
  if (i > 0 && word_char(S.Text[static_cast<std::size_t>(i - 1)]))
    while (i > 0 && word_char(S.Text[static_cast<std::size_t>(i - 1)])) --i;
  else if (i > 0)
    --i;
  return snap(S, i);
}

// Passes the word or the single sign at the index and then the blanks and breaks after it, so it
// stops where the next word begins: in "foo  bar" from 0 to 5.
int word_right(const State& S, int AIndex) {
  int n = static_cast<int>(S.Text.size());
  int i = AIndex;
  if (i < n && word_char(S.Text[static_cast<std::size_t>(i)]))
    while (i < n && word_char(S.Text[static_cast<std::size_t>(i)])) ++i;
  else if (i < n && !space_char(S.Text[static_cast<std::size_t>(i)]))
    ++i;
  while (i < n && space_char(S.Text[static_cast<std::size_t>(i)])) ++i;
  return snap(S, i);
}

void word_at(const State& S, int AIndex, int& AStart, int& AEnd) {
  int n = static_cast<int>(S.Text.size());
  AIndex = std::clamp(AIndex, 0, n);
  if (n == 0) {
    AStart = AEnd = 0;
    return;
  }
  // At the end of the text there is no character to look at, so the last one decides.
  int i = AIndex == n ? n - 1 : AIndex;
  WCHAR c = S.Text[static_cast<std::size_t>(i)];
  int a = i, b = i + 1;
  if (word_char(c)) {
    while (a > 0 && word_char(S.Text[static_cast<std::size_t>(a - 1)])) --a;
    while (b < n && word_char(S.Text[static_cast<std::size_t>(b)])) ++b;
  } else if (c == u' ' || c == u'\t') {
    while (a > 0 && (S.Text[static_cast<std::size_t>(a - 1)] == u' ' || S.Text[static_cast<std::size_t>(a - 1)] == u'\t')) --a;
  } else if (c == u'\r' || c == u'\n') {
    // On a line break the range is empty, so a break is not selected as a word.
    a = b = i;
  }
  // A word takes the blanks after it, as a double click selects it.
  while (b < n && (S.Text[static_cast<std::size_t>(b)] == u' ' || S.Text[static_cast<std::size_t>(b)] == u'\t')) ++b;
  // For "one two" and an index of 1, the range is 0 to 4, the blank included.
  AStart = snap(S, a);
  AEnd = snap(S, b);
}

void set_selection(HWND AWnd, State& S, int AAnchor, int ACaret, bool AScroll) {
  AAnchor = snap(S, AAnchor);
  ACaret = snap(S, ACaret);
  // Ends the typing run even if the selection stays the same, so the next typed character starts a
  // new undo step.
  S.Typing = false;
  if (AAnchor == S.Anchor && ACaret == S.Caret) {
    if (AScroll) scroll_to_caret(AWnd, S);
    return;
  }
  bool had = S.Anchor != S.Caret, has = AAnchor != ACaret;
  S.Anchor = AAnchor;
  S.Caret = ACaret;
  if (AScroll) scroll_to_caret(AWnd, S);
  update_caret(AWnd, S);
  // Moving a bare caret changes no painted text; a repaint is needed only if a selection was or
  // becomes visible.
  if (had || has) InvalidateRect(AWnd, nullptr, FALSE);
}

// The common path for typing, pasting, clearing and EM_REPLACESEL. AUser turns on the read-only,
// digits and case rules, which a program's own replacement bypasses; the limit and the fit apply
// to both. Returns true only if the text was changed.
bool replace_selection(HWND AWnd, State& S, StringView AText, bool AUser, bool AUndoable, bool ATyping) {
  DWORD style = window_style(AWnd);
  if (AUser && (style & ES_READONLY)) {
    MessageBeep(0);
    return false;
  }
  String insert(AText);
  if (!(style & ES_MULTILINE)) {
    // A single-line edit keeps what comes before the first line break.
    std::size_t cut_at = insert.find_first_of(u"\r\n");
    if (cut_at != String::npos) insert.resize(cut_at);
  }
  // One character that is not a digit refuses the whole insertion rather than being filtered out.
  if (AUser && (style & ES_NUMBER) &&
      std::any_of(insert.begin(), insert.end(), [](char16_t C) { return C < u'0' || C > u'9'; })) {
    MessageBeep(0);
    return false;
  }
  if (AUser && (style & ES_UPPERCASE)) insert = AnsiUpperCase(insert);
  if (AUser && (style & ES_LOWERCASE)) insert = AnsiLowerCase(insert);
  int a = sel_start(S), b = sel_end(S);
  // The selected characters will go, so their space counts as free: a limit of 10, a full text and
  // 3 selected leave room for 3. The 64-bit arithmetic is needed because Limit can be 0xFFFFFFFF.
  long long room = static_cast<long long>(S.Limit) - (static_cast<long long>(S.Text.size()) - (b - a));
  bool truncated = false;
  if (static_cast<long long>(insert.size()) > room) {
    truncated = true;
    // The room is negative when the text is already over the limit, which set_text can cause since
    // it does not check it.
    insert.resize(static_cast<std::size_t>(std::max<long long>(0, room)));
    // The cut may have separated a surrogate pair; the lone first half is dropped.
    if (!insert.empty() && high_surrogate(insert.back())) insert.pop_back();
  }
  if (insert.empty() && a == b) {
    if (truncated) notify_parent(AWnd, EN_MAXTEXT);
    return false;
  }
  // The whole text is copied only for a new undo step: a log that grows by a line at a time must not
  // be copied at every line.
  const bool new_undo_step = AUndoable && !(ATyping && S.Typing && S.Undo);
  std::optional<UndoRecord> before;
  if (new_undo_step) before = UndoRecord{S.Text, S.Anchor, S.Caret};
  // Kept apart from the undo record, which is not made for each change, because a refused change
  // needs the old selection too.
  const int anchor = S.Anchor, caret = S.Caret;
  String removed = S.Text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  S.Text.replace(static_cast<std::size_t>(a), removed.size(), insert);
  note_change(S, a, b - a, static_cast<int>(insert.size()));
  S.Anchor = S.Caret = a + static_cast<int>(insert.size());
  // Without automatic scrolling the text must stay inside the rectangle.
  if (!fits(AWnd, S)) {
    S.Text.replace(static_cast<std::size_t>(a), insert.size(), removed);
    // fits has laid out the refused text, so putting the old text back is one more change to
    // record, with the two lengths swapped. Without it the relayout below would keep rows of the
    // refused text.
    note_change(S, a, static_cast<int>(insert.size()), b - a);
    S.Anchor = anchor;
    S.Caret = caret;
    relayout(AWnd, S);
    MessageBeep(0);
    notify_parent(AWnd, EN_MAXTEXT);
    return false;
  }
  // The record holds a complete older text. Undoing to it after a change that is not undoable
  // would silently discard that change as well.
  if (!AUndoable)
    S.Undo.reset();
  else if (new_undo_step)
    S.Undo = std::move(before);
  S.Modified = true;
  S.GoalX = -1;
  changed(AWnd, S);
  // changed has run the parent's handlers, and the window may be gone by now, so the state is
  // looked up again before it is written.
  if (State* again = state_of(AWnd)) again->Typing = ATyping;
  if (truncated) notify_parent(AWnd, EN_MAXTEXT);
  return true;
}

// Replaces everything without the limit, the styles or the fit test, and starts afresh: caret and
// view at the beginning, no undo, not modified.
void set_text(HWND AWnd, State& S, StringView AText) {
  if (!S.Multi) AText = AText.substr(0, AText.find_first_of(u"\r\n"));
  // Has to come before the assignment, as it compares the new text with the old one. Setting a
  // text that differs little then needs little new measuring.
  note_replacement(S, AText);
  S.Text.assign(AText.data(), AText.size());
  S.Anchor = S.Caret = 0;
  S.FirstLine = 0;
  S.XOffset = 0;
  S.Undo.reset();
  S.Typing = false;
  S.Modified = false;
  S.GoalX = -1;
  changed(AWnd, S);
}

bool undo(HWND AWnd, State& S) {
  if (!S.Undo) return S.Text.empty();
  // The present text is saved before it is overwritten, because it becomes the next undo record.
  UndoRecord back{S.Text, S.Anchor, S.Caret};
  note_replacement(S, S.Undo->Text);
  S.Text = S.Undo->Text;
  S.Anchor = snap(S, S.Undo->Anchor);
  S.Caret = snap(S, S.Undo->Caret);
  // Undoing again puts the change back.
  S.Undo = std::move(back);
  S.Typing = false;
  S.Modified = true;
  changed(AWnd, S);
  return true;
}

void copy(HWND AWnd, State& S) {
  int a = sel_start(S), b = sel_end(S);
  // A password is not copied, and an empty selection leaves the clipboard's present content alone.
  if (a == b || is_password(AWnd)) return;
  String text = S.Text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  if (!OpenClipboard(AWnd)) return;
  EmptyClipboard();
  // The clipboard needs a movable block, and the text in it ends with a zero, hence the one extra
  // character.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  if (auto* p = static_cast<WCHAR*>(GlobalLock(block))) {
    std::memcpy(p, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(block);
    // Once this succeeds the system owns the block, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, block);
  }
  CloseClipboard();
}

void clear(HWND AWnd, State& S) {
  // Returns before replace_selection, which would beep in a read-only edit even with nothing to
  // delete.
  if (sel_start(S) == sel_end(S)) return;
  replace_selection(AWnd, S, u"", true, true, false);
}

void cut(HWND AWnd, State& S) {
  if (read_only(AWnd) || is_password(AWnd)) return;
  copy(AWnd, S);
  // Emptying the clipboard sends a message to its previous owner, so other code may have run; the
  // state is fetched anew.
  if (State* s = state_of(AWnd)) clear(AWnd, *s);
}

void paste(HWND AWnd, State& S) {
  String text = clipboard_text();
  // Fetching clipboard data can make another window render it first, hence the new lookup. An
  // empty result leaves the selection as it is instead of deleting it.
  if (State* s = state_of(AWnd); s && !text.empty()) replace_selection(AWnd, *s, text, true, true, false);
  (void)S;
}

LRESULT text_message(HWND AWnd, State& S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled) {
  // Assumed handled; the default branch alone takes this back, which lets edit_proc offer the
  // message to input_message.
  AHandled = true;
  int length = static_cast<int>(S.Text.size());
  switch (AMsg) {
  case WM_SETTEXT: {
    auto* text = reinterpret_cast<LPCWSTR>(ALParam);
    // The new text is copied before any further call, and the state is looked up again after
    // DefWindowProcW has run.
    String value = text ? String(text) : String();
    DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    if (State* s = state_of(AWnd)) set_text(AWnd, *s, value);
    return TRUE;
  }
  case WM_GETTEXT: {
    if (!AWParam || !ALParam) return 0;
    auto* buffer = reinterpret_cast<WCHAR*>(ALParam);
    // AWParam counts the terminator: a buffer of 5 takes at most 4 characters. A size of 0 was
    // turned away above, since subtracting 1 would wrap round to a huge number.
    std::size_t n = std::min<std::size_t>(S.Text.size(), AWParam - 1);
    std::memcpy(buffer, S.Text.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
  }
  case WM_GETTEXTLENGTH:
    return length;
  case WM_COPY:
    copy(AWnd, S);
    return 0;
  case WM_CUT:
    cut(AWnd, S);
    return 0;
  case WM_PASTE:
    paste(AWnd, S);
    return 0;
  case WM_CLEAR:
    // Tested here so that a read-only edit ignores the message without the beep of
    // replace_selection.
    if (!read_only(AWnd)) clear(AWnd, S);
    return 0;
  case WM_UNDO:
  case EM_UNDO:
    return undo(AWnd, S) ? TRUE : FALSE;
  case EM_CANUNDO:
    return S.Undo.has_value();
  case EM_EMPTYUNDOBUFFER:
    S.Undo.reset();
    S.Typing = false;
    return 0;
  case EM_GETSEL: {
    int a = sel_start(S), b = sel_end(S);
    if (AWParam) *reinterpret_cast<DWORD*>(AWParam) = static_cast<DWORD>(a);
    if (ALParam) *reinterpret_cast<DWORD*>(ALParam) = static_cast<DWORD>(b);
    // The result has 16 bits for each end. Larger positions give -1, while the two optional
    // outputs above have already received the full values.
    if (a > 0xFFFF || b > 0xFFFF) return -1;
    return MAKELONG(static_cast<WORD>(a), static_cast<WORD>(b));
  }
  case EM_SETSEL: {
    // The cast through LONG recognises -1 also when it arrives as 0xFFFFFFFF in a 64-bit
    // parameter.
    auto start = static_cast<int>(static_cast<LONG>(AWParam));
    auto end = static_cast<int>(static_cast<LONG>(ALParam));
    if (start == -1) {
      set_selection(AWnd, S, S.Caret, S.Caret, false);
      return 0;
    }
    // A negative end means the end of the text, so 0 and -1 select everything. Start and end
    // become anchor and caret in that order, even if start is the larger.
    if (end < 0 || end > length) end = length;
    if (start < 0 || start > length) start = length;
    S.GoalX = -1;
    set_selection(AWnd, S, start, end, !S.Multi);
    return 0;
  }
  case EM_REPLACESEL: {
    auto* text = reinterpret_cast<LPCWSTR>(ALParam);
    // Passed as a program's change, not the user's; AWParam decides whether it can be undone. A
    // null text deletes the selection.
    replace_selection(AWnd, S, text ? StringView(text) : StringView(), false, AWParam != 0, false);
    return 0;
  }
  case EM_GETMODIFY:
    return S.Modified;
  case EM_SETMODIFY:
    S.Modified = AWParam != 0;
    return 0;
  case EM_LIMITTEXT: {
    auto limit = static_cast<unsigned>(AWParam);
    // Zero asks for the largest limit, which depends on the kind of edit. Text already longer than
    // a new limit is not cut.
    S.Limit = limit ? limit : (S.Multi ? 0xFFFFFFFFu : 0x7FFFFFFEu);
    return 0;
  }
  case EM_GETLIMITTEXT:
    return static_cast<LRESULT>(S.Limit);
  case EM_GETLINECOUNT:
    return S.Multi ? static_cast<LRESULT>(S.Lines.size()) : 1;
  case EM_LINEINDEX: {
    auto line = static_cast<int>(static_cast<LONG>(AWParam));
    if (line == -1) line = line_of(S, S.Caret);
    if (line < 0 || line >= static_cast<int>(S.Lines.size())) return -1;
    return S.Lines[static_cast<std::size_t>(line)].Start;
  }
  case EM_LINELENGTH: {
    auto index = static_cast<int>(static_cast<LONG>(AWParam));
    if (index == -1) {
      // The characters on the selection's lines that are not selected.
      const Line& first = S.Lines[static_cast<std::size_t>(line_of(S, sel_start(S)))];
      const Line& last = S.Lines[static_cast<std::size_t>(line_of(S, sel_end(S)))];
      // With a line starting at 10, 20 characters long, and a selection from 13 to 15, this is 3 +
      // (30 - 15) = 18.
      return (sel_start(S) - first.Start) + (last.Start + last.Length - sel_end(S));
    }
    // The parameter is a character index, not a line number.
    if (index < 0 || index > length) return 0;
    return S.Lines[static_cast<std::size_t>(line_of(S, index))].Length;
  }
  case EM_LINEFROMCHAR: {
    auto index = static_cast<int>(static_cast<LONG>(AWParam));
    if (!S.Multi) return 0;
    if (index == -1) index = S.Anchor != S.Caret ? sel_start(S) : S.Caret;
    // An index past the text counts as being on the last line.
    if (index > length) return static_cast<LRESULT>(S.Lines.size()) - 1;
    return line_of(S, std::max(index, 0));
  }
  case EM_GETLINE: {
    auto line = static_cast<int>(AWParam);
    auto* buffer = reinterpret_cast<WCHAR*>(ALParam);
    if (!buffer) return 0;
    if (!S.Multi) line = 0;
    if (line < 0 || line >= static_cast<int>(S.Lines.size())) return 0;
    // The caller puts the buffer's size in characters into its first WORD. It must be read before
    // the text overwrites it.
    WORD room = 0;
    std::memcpy(&room, buffer, sizeof room);
    const Line& l = S.Lines[static_cast<std::size_t>(line)];
    int n = std::min<int>(l.Length, room);
    std::memcpy(buffer, S.Text.data() + l.Start, static_cast<std::size_t>(n) * sizeof(WCHAR));
    // The terminator is written only if a character of room is left; a line that fills the buffer
    // ends without one, so callers must use the returned count.
    if (n < room) buffer[n] = 0;
    return n;
  }
  case EM_SETREADONLY: {
    LONG_PTR style = GetWindowLongPtrW(AWnd, GWL_STYLE);
    SetWindowLongPtrW(AWnd, GWL_STYLE, AWParam ? (style | ES_READONLY) : (style & ~static_cast<LONG_PTR>(ES_READONLY)));
    InvalidateRect(AWnd, nullptr, TRUE);
    return TRUE;
  }
  case EM_SETPASSWORDCHAR: {
    LONG_PTR style = GetWindowLongPtrW(AWnd, GWL_STYLE);
    // Zero switches masking off by clearing the style below but leaves the last character in
    // PasswordChar.
    if (AWParam) S.PasswordChar = static_cast<WCHAR>(AWParam);
    if (!S.Multi)
      SetWindowLongPtrW(AWnd, GWL_STYLE, AWParam ? (style | ES_PASSWORD) : (style & ~static_cast<LONG_PTR>(ES_PASSWORD)));
    if (State* s = state_of(AWnd)) {
      // Mask and text have different widths. is_password and PasswordChar are part of the layout
      // key, so this measures again although the text is the same.
      relayout(AWnd, *s);
      update_caret(AWnd, *s);
    }
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  }
  case EM_GETPASSWORDCHAR:
    return has_style(AWnd, ES_PASSWORD) ? S.PasswordChar : 0;
  case EM_FMTLINES:
    return AWParam != 0;
  // Answered with 0 and counted as handled, so neither input_message nor DefWindowProcW sees them.
  case EM_GETHANDLE:
  case EM_SETHANDLE:
  case EM_SETWORDBREAKPROC:
  case EM_GETWORDBREAKPROC:
  case EM_SETIMESTATUS:
  case EM_GETIMESTATUS:
    return 0;
  case EM_SETCUEBANNER: {
    auto* text = reinterpret_cast<LPCWSTR>(ALParam);
    S.Cue = text ? String(text) : String();
    S.CueWhenFocused = AWParam != 0;
    InvalidateRect(AWnd, nullptr, TRUE);
    return TRUE;
  }
  case EM_GETCUEBANNER: {
    auto* buffer = reinterpret_cast<WCHAR*>(AWParam);
    auto room = static_cast<std::size_t>(ALParam);
    if (!buffer || room == 0) return FALSE;
    // One character is held back for the terminator; a longer cue is cut.
    std::size_t n = std::min(S.Cue.size(), room - 1);
    std::memcpy(buffer, S.Cue.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
    return TRUE;
  }
  default:
    AHandled = false;
    return 0;
  }
}

} // namespace edit

using namespace edit;

// Text messages are tried first, then input messages, and what neither handles goes to
// DefWindowProcW. Creation and destruction are dealt with before that, as the state is not laid
// out yet or is about to go.
LRESULT edit_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCDESTROY) {
    // Taken out of the store before anything else. The measuring DC belongs to the state and is
    // deleted here with it.
    if (auto state = edits().Release(AWnd)) release_measure(*state);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  // held stays in scope until the message is done, nested calls included, and state points to what
  // it holds.
  auto held = edits().Hold(AWnd);
  State* state = held.get();
  if (AMsg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    // These flags are fixed at creation; later code asks them rather than the window style.
    state->Multi = (cs->style & ES_MULTILINE) != 0;
    state->HasVScroll = state->Multi && (cs->style & WS_VSCROLL);
    state->HasHScroll = state->Multi && (cs->style & WS_HSCROLL);
    // A name can be a resource number in place of a pointer, and reading it as a string would then
    // access a meaningless address.
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) state->Text = cs->lpszName;
    if (!state->Multi) {
      std::size_t cut_at = state->Text.find_first_of(u"\r\n");
      if (cut_at != String::npos) state->Text.resize(cut_at);
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  if (AMsg == WM_CREATE) {
    // The font comes first because the layout needs its line height and margins. After relayout
    // there is at least one line, on which the message handlers rely.
    set_font(AWnd, *state, nullptr);
    relayout(AWnd, *state);
    return 0;
  }
  bool handled = false;
  LRESULT result = text_message(AWnd, *state, AMsg, AWParam, ALParam, handled);
  if (handled) return result;
  result = input_message(AWnd, *state, AMsg, AWParam, ALParam, handled);
  if (handled) return result;
  return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
}

} // namespace kx::win::detail
