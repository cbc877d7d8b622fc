// The "EDIT" control's input: keys (moving, selecting with Shift, words with Ctrl, the clipboard
// keys), typed characters, the mouse (click, Shift-click, drag with automatic scrolling, double-click
// words), focus and the caret, scrolling, geometry messages and the context menu.

#include <algorithm>

#include "platform/gdi/winuser_draw.h"
#include "platform/win/edit.h"
#include "platform/win/internal.h"

namespace kx::win::detail::edit {
namespace {

// Turns window messages into changes of the edit's State: input_message picks the case, helpers
// work out a character index or a scroll offset, and the text model and layout carry it out. Caret
// keys go through move_caret and mouse drags through drag_to, which a timer repeats while the
// pointer rests outside the text rectangle. Setting the focus, notifying the parent or sending the
// edit a message runs other code that may destroy the control, so afterwards the State is looked
// up again or left alone.
constexpr UINT_PTR kDragTimer = 0xFFFF0030;

// Without AExtend the anchor goes along with the caret and the selection collapses; with it the
// anchor stays. Unless AKeepGoal is set the goal column is forgotten, so the next Up or Down
// starts from the caret's new place.
void move_caret(HWND AWnd, State& S, int AIndex, bool AExtend, bool AKeepGoal = false) {
  if (!AKeepGoal) S.GoalX = -1;
  set_selection(AWnd, S, AExtend ? S.Anchor : AIndex, AIndex, true);
}

// Lines here are laid-out lines, so in wrapped text Home goes to the start of the visible row, not
// of the paragraph.
int line_home(const State& S, int AIndex) { return S.Lines[static_cast<std::size_t>(line_of(S, AIndex))].Start; }
// A line with Start 0, Length 10 and Break 0 that has another after it gives 9; with Break 2 it
// gives 10, just before the CR LF.
int line_end(const State& S, int AIndex) {
  const Line& l = S.Lines[static_cast<std::size_t>(line_of(S, AIndex))];
  int end = l.Start + l.Length;
  // The end of a wrapped line is the start of the next one: stay before its last character.
  if (l.Break == 0 && line_of(S, AIndex) + 1 < static_cast<int>(S.Lines.size()) && l.Length > 0) --end;
  return end;
}

void vertical_move(HWND AWnd, State& S, int ALines, bool AExtend) {
  int line = line_of(S, S.Caret);
  // At the first or last line the target is the caret's own line, so the caret stays on its row.
  int target = std::clamp(line + ALines, 0, static_cast<int>(S.Lines.size()) - 1);
  POINT p = pos_of(AWnd, S, S.Caret);
  // The column is taken from the caret only at the first of a run of vertical moves. Later ones
  // reuse it, so passing a short line does not lose the column.
  if (S.GoalX < 0) S.GoalX = p.x;
  RECT fmt = format_rect(AWnd, S);
  // The target line's top in client coordinates, which may lie outside the visible rectangle. With
  // FirstLine 3, target 5 and LineHeight 16 it is fmt.top + 32.
  int y = fmt.top + (target - S.FirstLine) * S.LineHeight;
  int index = char_at(AWnd, S, POINT{S.GoalX, y});
  int goal = S.GoalX;
  move_caret(AWnd, S, index, AExtend, true);
  // Puts the column back in case setting the selection changed it.
  S.GoalX = goal;
}

// The clipboard keys send the edit its clipboard message, so that a window procedure in front of
// the edit's own (a subclass) decides what a cut or paste does. Nothing is sent that the edit would
// refuse: no cut or paste while read-only, no copy or cut of a password. The state may be gone
// once the message returns.
void clipboard_key(HWND AWnd, UINT AMessage) {
  if (AMessage != WM_COPY && read_only(AWnd)) return;
  if (AMessage != WM_PASTE && is_password(AWnd)) return;
  SendMessageW(AWnd, AMessage, 0, 0);
}

// The undo keys, like the clipboard keys, go through the window procedure, where a subclass sees them.
void undo_key(HWND AWnd) {
  if (!read_only(AWnd)) SendMessageW(AWnd, WM_UNDO, 0, 0);
}

// Returns true when the key is used up, even if it changed nothing; false makes input_message
// report the message as unhandled. After clipboard_key the state may be gone, so those branches
// return without touching S.
bool key_down(HWND AWnd, State& S, WPARAM AKey) {
  // The qualified name is needed: this function hides the one in detail that reads a key's state.
  bool shift = detail::key_down(VK_SHIFT), ctrl = detail::key_down(VK_CONTROL);
  int n = static_cast<int>(S.Text.size());
  // A single-line edit may belong to a combo box, which gets these keys first. If it declines,
  // they go on to the switch, where Enter, Escape and F4 end as unhandled.
  if (!S.Multi && (AKey == VK_UP || AKey == VK_DOWN || AKey == VK_F4 || AKey == VK_PRIOR || AKey == VK_NEXT ||
                   AKey == VK_RETURN || AKey == VK_ESCAPE) &&
      combo_edit_key(AWnd, AKey))
    return true;
  switch (AKey) {
  case VK_LEFT:
    // A plain arrow with a selection only collapses it to the near end. With Ctrl or Shift the
    // move starts from the caret instead.
    if (!shift && S.Anchor != S.Caret && !ctrl) move_caret(AWnd, S, sel_start(S), false);
    else move_caret(AWnd, S, ctrl ? word_left(S, S.Caret) : prev_char(S, S.Caret), shift);
    return true;
  case VK_RIGHT:
    if (!shift && S.Anchor != S.Caret && !ctrl) move_caret(AWnd, S, sel_end(S), false);
    else move_caret(AWnd, S, ctrl ? word_right(S, S.Caret) : next_char(S, S.Caret), shift);
    return true;
  case VK_HOME:
    move_caret(AWnd, S, ctrl ? 0 : line_home(S, S.Caret), shift);
    return true;
  case VK_END:
    move_caret(AWnd, S, ctrl ? n : line_end(S, S.Caret), shift);
    return true;
  case VK_UP:
  case VK_DOWN:
    // With a single line there is no row to go to, so Up and Down step one character like Left and
    // Right.
    if (!S.Multi) {
      move_caret(AWnd, S, AKey == VK_UP ? prev_char(S, S.Caret) : next_char(S, S.Caret), shift);
      return true;
    }
    vertical_move(AWnd, S, AKey == VK_UP ? -1 : 1, shift);
    return true;
  case VK_PRIOR:
  case VK_NEXT:
    if (!S.Multi) return false;
    {
      // A page is one line less than what is visible, so that a line of context remains: 10
      // visible lines give 9. The minimum of 1 keeps the key working in a very low control.
      int page = std::max(1, visible_lines(AWnd, S) - 1);
      // The view scrolls before the caret moves by the same number of lines, so the caret tends to
      // keep its row on the screen.
      set_first_line(AWnd, S, S.FirstLine + (AKey == VK_PRIOR ? -page : page));
      vertical_move(AWnd, S, AKey == VK_PRIOR ? -page : page, shift);
    }
    return true;
  case VK_DELETE:
    if (read_only(AWnd)) return true;
    if (shift && !ctrl) {
      clipboard_key(AWnd, WM_CUT);
      return true;
    }
    // With nothing selected, the anchor is moved over the character or word ahead, and
    // replace_selection then removes it as a selection. At the end of the text there is nothing to
    // move over, and no change is made.
    if (S.Anchor == S.Caret) {
      int to = ctrl ? word_right(S, S.Caret) : next_char(S, S.Caret);
      if (to == S.Caret) return true;
      S.Anchor = to;
    }
    replace_selection(AWnd, S, u"", true, true, false);
    return true;
  case VK_INSERT:
    if (ctrl && !shift)
      clipboard_key(AWnd, WM_COPY);
    else if (shift && !ctrl)
      clipboard_key(AWnd, WM_PASTE);
    return true;
  default:
    return false;
  }
}

// Handles characters after the keyboard has been translated: Ctrl with a letter arrives as that
// letter's place in the alphabet, so Ctrl+C is 0x03 and Ctrl+Z is 0x1A.
void typed(HWND AWnd, State& S, WCHAR AChar) {
  bool ctrl = detail::key_down(VK_CONTROL);
  switch (AChar) {
  case 0x01: // Ctrl+A
    // Selects without scrolling, so the user's view does not jump to the end of a long text.
    set_selection(AWnd, S, 0, static_cast<int>(S.Text.size()), false);
    return;
  case 0x03:
    clipboard_key(AWnd, WM_COPY);
    return;
  case 0x16:
    clipboard_key(AWnd, WM_PASTE);
    return;
  case 0x18:
    clipboard_key(AWnd, WM_CUT);
    return;
  case 0x1A:
    undo_key(AWnd);
    return;
  case VK_BACK:
    if (read_only(AWnd)) {
      MessageBeep(0);
      return;
    }
    // The mirror of Delete: the anchor moves back over what precedes the caret, and at the start
    // of the text nothing happens.
    if (S.Anchor == S.Caret) {
      int from = ctrl ? word_left(S, S.Caret) : prev_char(S, S.Caret);
      if (from == S.Caret) return;
      S.Anchor = from;
    }
    replace_selection(AWnd, S, u"", true, true, false);
    return;
  case u'\r':
  case u'\n':
    // Either character becomes a full CR LF. It is not marked as typing, unlike tabs and ordinary
    // characters, whose runs are gathered into one undo step.
    if (S.Multi) replace_selection(AWnd, S, u"\r\n", true, true, false);
    return;
  case u'\t':
    if (S.Multi) replace_selection(AWnd, S, u"\t", true, true, true);
    return;
  default:
    if (AChar < 0x20 || AChar == 0x7F) return;
    replace_selection(AWnd, S, StringView(&AChar, 1), true, true, true);
  }
}

void drag_to(HWND AWnd, State& S, POINT APoint) {
  int index = char_at(AWnd, S, APoint);
  // After a double-click the selection grows by whole words and keeps the first word in it. With
  // the first word at 10 to 15, dragging back into a word at 3 to 7 gives anchor 15 and caret 3;
  // dragging on into one at 18 to 22 gives anchor 10 and caret 22.
  if (S.WordDrag) {
    int a, b;
    word_at(S, index, a, b);
    if (index < S.WordStart) set_selection(AWnd, S, S.WordEnd, a, true);
    else set_selection(AWnd, S, S.WordStart, std::max(b, S.WordEnd), true);
    return;
  }
  set_selection(AWnd, S, S.Anchor, index, true);
}

// Goes on scrolling while the pointer is held still outside the text, when no mouse messages
// arrive. It works from the last position WM_MOUSEMOVE or the button press stored.
void drag_timer(HWND AWnd, State& S) {
  if (!S.Dragging) return;
  RECT fmt = format_rect(AWnd, S);
  POINT p = S.LastMouse;
  bool outside = p.x < fmt.left || p.x >= fmt.right || (S.Multi && (p.y < fmt.top || p.y >= fmt.bottom));
  if (!outside) return;
  if (S.Multi && p.y < fmt.top) set_first_line(AWnd, S, S.FirstLine - 1);
  else if (S.Multi && p.y >= fmt.bottom) set_first_line(AWnd, S, S.FirstLine + 1);
  if (p.x < fmt.left) set_x_offset(AWnd, S, S.XOffset - S.AveChar);
  else if (p.x >= fmt.right) set_x_offset(AWnd, S, S.XOffset + S.AveChar);
  // The drag then continues at the edge of the scrolled view. The right and bottom edges are
  // exclusive, hence the - 1; the inner max keeps the upper bound from falling below the lower one
  // in an empty rectangle, which std::clamp does not allow.
  POINT clamped{std::clamp<int>(p.x, fmt.left, std::max<int>(fmt.left, fmt.right - 1)),
                std::clamp<int>(p.y, fmt.top, std::max<int>(fmt.top, fmt.bottom - 1))};
  drag_to(AWnd, S, clamped);
}

void end_drag(HWND AWnd, State& S) {
  if (!S.Dragging) return;
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED back to
  // this window and its handler must find no drag going on.
  S.Dragging = false;
  S.WordDrag = false;
  KillTimer(AWnd, kDragTimer);
  if (GetCapture() == AWnd) ReleaseCapture();
}

void context_menu(HWND AWnd, State& S, LPARAM ALParam) {
  POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
  // Both coordinates are -1 when the menu was asked for from the keyboard; it then opens just
  // below the caret.
  if (p.x == -1 && p.y == -1) {
    p = pos_of(AWnd, S, S.Caret);
    p.y += S.LineHeight;
    ClientToScreen(AWnd, &p);
  }
  if (GetFocus() != AWnd) SetFocus(AWnd);
  // Taking the focus runs focus handlers, which may have destroyed the control.
  if (!(state_of(AWnd))) return;
  bool ro = read_only(AWnd), secret = is_password(AWnd);
  bool selection = S.Anchor != S.Caret;
  int n = static_cast<int>(S.Text.size());
  HMENU menu = CreatePopupMenu();
  // The item ids are the message numbers themselves, so the chosen command can be sent as it is.
  auto item = [&](UINT AId, const char16_t* AText, bool AEnabled) {
    AppendMenuW(menu, MF_STRING | (AEnabled ? MF_ENABLED : MF_GRAYED), AId, AText);
  };
  item(WM_UNDO, u"&Undo", S.Undo.has_value() && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  item(WM_CUT, u"Cu&t", selection && !ro && !secret);
  item(WM_COPY, u"&Copy", selection && !secret);
  item(WM_PASTE, u"&Paste", !ro && IsClipboardFormatAvailable(CF_UNICODETEXT));
  item(WM_CLEAR, u"&Delete", selection && !ro);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  // Grayed when the text is empty or already selected as a whole.
  item(EM_SETSEL, u"Select &All", n > 0 && !(sel_start(S) == 0 && sel_end(S) == n));
  UINT command = static_cast<UINT>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                  p.x, p.y, 0, AWnd, nullptr));
  DestroyMenu(menu);
  if (!command) return;
  // Select All is the one command that needs parameters. S is not used once the menu has closed,
  // since the window may have gone while it was open.
  if (command == EM_SETSEL) SendMessageW(AWnd, EM_SETSEL, 0, -1);
  else SendMessageW(AWnd, command, 0, 0);
}

// Returns how far the view really moved, in lines or in pixels, by comparing the position before
// and after. EM_SCROLL reports that figure to its caller.
LRESULT scroll_message(HWND AWnd, State& S, bool AVertical, WORD ACode, int ATrack) {
  if (AVertical) {
    int before = S.FirstLine;
    // The same page as the Page Up and Page Down keys use, with one line of overlap.
    int page = std::max(1, visible_lines(AWnd, S) - 1);
    switch (ACode) {
    case SB_LINEUP:
      set_first_line(AWnd, S, S.FirstLine - 1);
      break;
    case SB_LINEDOWN:
      set_first_line(AWnd, S, S.FirstLine + 1);
      break;
    case SB_PAGEUP:
      set_first_line(AWnd, S, S.FirstLine - page);
      break;
    case SB_PAGEDOWN:
      set_first_line(AWnd, S, S.FirstLine + page);
      break;
    case SB_TOP:
      set_first_line(AWnd, S, 0);
      break;
    case SB_BOTTOM:
      set_first_line(AWnd, S, static_cast<int>(S.Lines.size()));
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      set_first_line(AWnd, S, ATrack);
      break;
    default:
      break;
    }
    return S.FirstLine - before;
  }
  int before = S.XOffset;
  RECT fmt = format_rect(AWnd, S);
  switch (ACode) {
  case SB_LINELEFT:
    set_x_offset(AWnd, S, S.XOffset - S.AveChar);
    break;
  case SB_LINERIGHT:
    set_x_offset(AWnd, S, S.XOffset + S.AveChar);
    break;
  case SB_PAGELEFT:
    set_x_offset(AWnd, S, S.XOffset - rect_width(fmt));
    break;
  case SB_PAGERIGHT:
    set_x_offset(AWnd, S, S.XOffset + rect_width(fmt));
    break;
  case SB_LEFT:
    set_x_offset(AWnd, S, 0);
    break;
  case SB_RIGHT:
    set_x_offset(AWnd, S, S.MaxWidth);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    set_x_offset(AWnd, S, ATrack);
    break;
  default:
    break;
  }
  return S.XOffset - before;
}

} // namespace

// AHandled starts as true, and a case that wants the default treatment sets it back to false; the
// value returned with it is then only a filler.
LRESULT input_message(HWND AWnd, State& S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled) {
  AHandled = true;
  switch (AMsg) {
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    // WM_PRINTCLIENT brings its device context in WPARAM, while WM_PAINT passes none.
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), S);
    return 0;
  }
  case WM_ERASEBKGND:
    // Tells the system that no erasing is needed before the paint.
    return 1;
  case WM_SIZE:
  case WM_STYLECHANGED:
    relayout(AWnd, S);
    update_caret(AWnd, S);
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_SETFONT:
    set_font(AWnd, S, reinterpret_cast<HFONT>(AWParam));
    relayout(AWnd, S);
    // A caret has a fixed height, so a focused edit must create it anew for the new font's line
    // height.
    if (S.Focused) {
      CreateCaret(AWnd, nullptr, 1, S.LineHeight);
      update_caret(AWnd, S);
      ShowCaret(AWnd);
    }
    if (LOWORD(ALParam)) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S.Font);
  case WM_ENABLE:
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETDLGCODE: {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Makes a dialog leave Enter and Tab to a multi-line edit instead of using them itself.
    if (S.Multi) code |= DLGC_WANTALLKEYS;
    return code;
  }
  case WM_SETFOCUS:
    S.Focused = true;
    CreateCaret(AWnd, nullptr, 1, S.LineHeight);
    update_caret(AWnd, S);
    ShowCaret(AWnd);
    InvalidateRect(AWnd, nullptr, FALSE);
    // Notified last, because the parent's handler may destroy the control and S with it.
    notify_parent(AWnd, EN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    S.Focused = false;
    // A drag cannot outlive the focus; this also stops its timer and gives up the capture.
    end_drag(AWnd, S);
    DestroyCaret();
    InvalidateRect(AWnd, nullptr, FALSE);
    notify_parent(AWnd, EN_KILLFOCUS);
    return 0;
  case WM_KEYDOWN:
    if (key_down(AWnd, S, AWParam)) return 0;
    AHandled = false;
    return 0;
  case WM_CHAR:
  case WM_IME_CHAR:
    typed(AWnd, S, static_cast<WCHAR>(AWParam));
    return 0;
  case WM_SYSKEYDOWN:
    // Alt+Backspace is the old keyboard's undo.
    if (AWParam == VK_BACK && (ALParam & 0x20000000)) {
      undo_key(AWnd);
      return 0;
    }
    AHandled = false;
    return 0;
  case WM_SYSCHAR:
    // The character that follows Alt+Backspace is swallowed here, as the undo was done at the key
    // press.
    if (AWParam == VK_BACK) return 0;
    AHandled = false;
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    if (GetFocus() != AWnd) SetFocus(AWnd);
    // Read again after SetFocus, whose handlers may have destroyed the control; from here on s is
    // used in place of S.
    State* s = state_of(AWnd);
    if (!s) return 0;
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    int index = char_at(AWnd, *s, p);
    s->GoalX = -1;
    if (AMsg == WM_LBUTTONDBLCLK) {
      // The bounds of the first word are kept in the state for drag_to to extend from.
      word_at(*s, index, s->WordStart, s->WordEnd);
      set_selection(AWnd, *s, s->WordStart, s->WordEnd, true);
      s->WordDrag = true;
    } else {
      // A click with Shift keeps the anchor and extends the selection to the click.
      set_selection(AWnd, *s, (AWParam & MK_SHIFT) ? s->Anchor : index, index, true);
      s->WordDrag = false;
    }
    s->Dragging = true;
    s->LastMouse = p;
    SetCapture(AWnd);
    SetTimer(AWnd, kDragTimer, 100, nullptr);
    return 0;
  }
  case WM_MOUSEMOVE:
    if (S.Dragging) {
      S.LastMouse = POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      drag_to(AWnd, S, S.LastMouse);
    }
    return 0;
  case WM_LBUTTONUP:
    end_drag(AWnd, S);
    return 0;
  case WM_CAPTURECHANGED:
    // Another window has taken the capture, so the drag stops without releasing a capture that is
    // no longer ours.
    if (S.Dragging && reinterpret_cast<HWND>(ALParam) != AWnd) {
      S.Dragging = false;
      KillTimer(AWnd, kDragTimer);
    }
    return 0;
  case WM_TIMER:
    if (AWParam == kDragTimer) {
      drag_timer(AWnd, S);
      return 0;
    }
    AHandled = false;
    return 0;
  case WM_CONTEXTMENU:
    context_menu(AWnd, S, ALParam);
    return 0;
  case WM_VSCROLL:
  case WM_HSCROLL: {
    bool vertical = AMsg == WM_VSCROLL;
    WORD code = LOWORD(AWParam);
    int track = HIWORD(AWParam);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
      // The message carries only 16 bits of position, so a long text needs the full value from the
      // scroll bar. The short one serves if the query fails.
      SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      if (GetScrollInfo(AWnd, vertical ? SB_VERT : SB_HORZ, &info)) track = info.nTrackPos;
    }
    if (code != SB_ENDSCROLL) notify_parent(AWnd, vertical ? EN_VSCROLL : EN_HSCROLL);
    // The parent was notified just before and may have destroyed the control, so the state is
    // looked up again.
    if (State* s = state_of(AWnd)) scroll_message(AWnd, *s, vertical, code, track);
    return 0;
  }
  case WM_MOUSEWHEEL: {
    if (!S.Multi) return 0;
    // The value used if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int notches = GET_WHEEL_DELTA_WPARAM(AWParam) / WHEEL_DELTA;
    int step = lines == 0xFFFFFFFF ? visible_lines(AWnd, S) : static_cast<int>(lines);
    // Turning the wheel away from the user is positive and moves towards the start. A delta of
    // -240 is -2 notches, which at 3 lines each moves the first line on by 6.
    set_first_line(AWnd, S, S.FirstLine - notches * step);
    return 0;
  }
  case EM_SCROLL: {
    if (!S.Multi) return FALSE;
    WORD code = static_cast<WORD>(AWParam);
    // Only the line and page codes are accepted; jumps to an end and thumb positions are refused.
    if (code > SB_PAGEDOWN) return FALSE;
    int moved = static_cast<int>(scroll_message(AWnd, S, true, code, 0));
    return MAKELONG(static_cast<WORD>(moved), TRUE);
  }
  case EM_LINESCROLL:
    if (!S.Multi) return FALSE;
    // The horizontal amount is given in characters and turned into pixels by the average width: 5
    // characters at 7 pixels are 35.
    set_x_offset(AWnd, S, S.XOffset + static_cast<int>(AWParam) * S.AveChar);
    set_first_line(AWnd, S, S.FirstLine + static_cast<int>(ALParam));
    return TRUE;
  case EM_SCROLLCARET:
    scroll_to_caret(AWnd, S);
    update_caret(AWnd, S);
    return TRUE;
  case EM_GETFIRSTVISIBLELINE:
    if (S.Multi) return S.FirstLine;
    // A single-line edit answers with the index of the first visible character instead of a line.
    return char_at(AWnd, S, POINT{format_rect(AWnd, S).left, 0});
  case EM_GETTHUMB:
    return S.FirstLine;
  case EM_POSFROMCHAR: {
    auto index = static_cast<int>(AWParam);
    // The index equal to the text's length is valid: it is the caret's place after the last
    // character.
    if (index < 0 || index > static_cast<int>(S.Text.size())) return -1;
    POINT p = pos_of(AWnd, S, index);
    // Text scrolled out of view has negative coordinates, which the caller gets back by reading
    // each half as a signed 16-bit value.
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y)));
  }
  case EM_CHARFROMPOS: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    int index = char_at(AWnd, S, p);
    int line = S.Multi ? line_of(S, index) : 0;
    return MAKELONG(static_cast<WORD>(index), static_cast<WORD>(line));
  }
  case EM_SETMARGINS: {
    RECT before = format_rect(AWnd, S);
    (void)before;
    // A quarter of the average character width, but at least one pixel: 12 gives 3, and 3 gives 1.
    int font_margin = std::max(1, S.AveChar / 4);
    if (AWParam & EC_LEFTMARGIN)
      S.LeftMargin = LOWORD(ALParam) == EC_USEFONTINFO ? font_margin : static_cast<int>(LOWORD(ALParam));
    if (AWParam & EC_RIGHTMARGIN)
      S.RightMargin = HIWORD(ALParam) == EC_USEFONTINFO ? font_margin : static_cast<int>(HIWORD(ALParam));
    // New margins drop a rectangle set earlier with EM_SETRECT.
    S.HasRect = false;
    relayout(AWnd, S);
    update_caret(AWnd, S);
    InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  }
  case EM_GETMARGINS:
    return MAKELONG(static_cast<WORD>(S.LeftMargin), static_cast<WORD>(S.RightMargin));
  case EM_SETRECT:
  case EM_SETRECTNP: {
    auto* r = reinterpret_cast<const RECT*>(ALParam);
    if (r) {
      S.Rect = *r;
      if (AWParam) OffsetRect(&S.Rect, format_rect(AWnd, S).left, format_rect(AWnd, S).top);
      S.HasRect = true;
    } else {
      S.HasRect = false;
    }
    relayout(AWnd, S);
    update_caret(AWnd, S);
    if (AMsg == EM_SETRECT) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  }
  case EM_GETRECT:
    if (ALParam) *reinterpret_cast<RECT*>(ALParam) = format_rect(AWnd, S);
    return 0;
  case EM_SETTABSTOPS: {
    S.TabStops.clear();
    auto* stops = reinterpret_cast<const int*>(ALParam);
    // Stops are given in quarters of the average character width and kept in pixels: 32 at a width
    // of 7 becomes 56. A null array or a zero count leaves the list empty.
    for (WPARAM i = 0; stops && i < AWParam; ++i) S.TabStops.push_back(stops[i] * S.AveChar / 4);
    if (!S.Multi) return FALSE;
    relayout(AWnd, S);
    InvalidateRect(AWnd, nullptr, TRUE);
    return TRUE;
  }
  default:
    AHandled = false;
    return 0;
  }
}

} // namespace kx::win::detail::edit
