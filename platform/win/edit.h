#pragma once
// The "EDIT" control's state, shared by its text model (edit_text.cpp), its input (edit_input.cpp)
// and its layout and painting (edit_paint.cpp).

#include <optional>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/controls.h"

namespace kx::win::detail::edit {

struct Line {
  int Start = 0;
  int Length = 0; // without the break
  int Break = 0;  // characters of the hard break that ends it (0 for a wrapped or the last line)
  int Width = 0;
  bool RightToLeft = false; // laid out from the right: a line of right-to-left script only
};

// What the lines were laid out for; a change of any of it lays out everything again.
struct LayoutKey {
  int Wrap = 0;
  HFONT Font = nullptr;
  bool Password = false;
  WCHAR PasswordChar = 0;
  std::vector<int> TabStops;
  bool operator==(const LayoutKey&) const = default;
};

struct UndoRecord {
  String Text;
  int Anchor = 0;
  int Caret = 0;
};

struct State {
  String Text;
  int Anchor = 0; // the fixed end of the selection
  int Caret = 0;  // the moving end, where the caret is
  HFONT Font = nullptr;
  HDC Measure = nullptr; // a memory DC with the font, for measuring
  int LineHeight = 16;
  int AveChar = 7;
  int LeftMargin = 0;
  int RightMargin = 0;
  bool HasRect = false;
  RECT Rect{}; // EM_SETRECT
  int FirstLine = 0;
  int XOffset = 0; // pixels scrolled to the left
  int GoalX = -1;  // the column Up and Down keep
  std::vector<Line> Lines;
  int MaxWidth = 0;
  unsigned Limit = 30000;
  bool Modified = false;
  bool Focused = false;
  WCHAR PasswordChar = u'*';
  std::optional<UndoRecord> Undo;
  bool Typing = false; // the last change was typing: more typing joins its undo step
  bool Dragging = false;
  bool WordDrag = false;
  int WordStart = 0, WordEnd = 0;
  POINT LastMouse{};
  String Cue;
  bool CueWhenFocused = false;
  bool Multi = false;
  bool HasVScroll = false;
  bool HasHScroll = false;
  bool InUpdate = false;
  std::vector<int> TabStops; // pixels
  // What the lines were laid out for: the text's length then, and how much of its head and of its
  // tail the changes since have left as they were; only the lines between are laid out again. No
  // copy of the text: a log memo would hold its whole text twice.
  int LaidLength = 0;
  int KeptHead = 0;
  int KeptTail = 0;
  LayoutKey LaidKey;
  bool LaidValid = false;
};

State* state_of(HWND AWnd);

// --- text model (edit_text.cpp) -----------------------------------------------------------------
int sel_start(const State& S);
int sel_end(const State& S);
// Sets the selection (clamped, never inside a CR LF or a surrogate pair); ends any undo group.
void set_selection(HWND AWnd, State& S, int AAnchor, int ACaret, bool AScroll);
// Replaces the selection. AUser: typed or pasted, so read-only, ES_NUMBER and the case styles apply.
bool replace_selection(HWND AWnd, State& S, StringView AText, bool AUser, bool AUndoable, bool ATyping);
void set_text(HWND AWnd, State& S, StringView AText);
bool undo(HWND AWnd, State& S);
void copy(HWND AWnd, State& S);
void cut(HWND AWnd, State& S);
void paste(HWND AWnd, State& S);
void clear(HWND AWnd, State& S);
bool read_only(HWND AWnd);
bool is_password(HWND AWnd);
int line_of(const State& S, int AIndex);
int word_left(const State& S, int AIndex);
int word_right(const State& S, int AIndex);
void word_at(const State& S, int AIndex, int& AStart, int& AEnd);
int next_char(const State& S, int AIndex);
int prev_char(const State& S, int AIndex);
LRESULT text_message(HWND AWnd, State& S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled);

// --- layout and painting (edit_paint.cpp) ---------------------------------------------------------
// Tells the layout that the characters [AFrom, AFrom + ARemoved) have just been replaced by
// AInserted others.
void note_change(State& S, int AFrom, int ARemoved, int AInserted);
// Tells the layout that the whole text is about to become ANew.
void note_replacement(State& S, StringView ANew);
void set_font(HWND AWnd, State& S, HFONT AFont);
RECT format_rect(HWND AWnd, const State& S);
void relayout(HWND AWnd, State& S);
int visible_lines(HWND AWnd, const State& S);
POINT pos_of(HWND AWnd, const State& S, int AIndex); // client coordinates of the caret before AIndex
int char_at(HWND AWnd, const State& S, POINT APoint);
void scroll_to_caret(HWND AWnd, State& S);
void update_caret(HWND AWnd, const State& S);
void update_scroll_bars(HWND AWnd, State& S);
void set_first_line(HWND AWnd, State& S, int ALine);
void set_x_offset(HWND AWnd, State& S, int AOffset);
void paint(HWND AWnd, HDC ADC, State& S);
void release_measure(State& S);

// --- input (edit_input.cpp) -----------------------------------------------------------------------
LRESULT input_message(HWND AWnd, State& S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled);

} // namespace kx::win::detail::edit
