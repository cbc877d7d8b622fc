#pragma once
// The list box's state, shared by its items, selection and messages (listbox.cpp) and its keyboard,
// mouse and painting (listbox_input.cpp).

#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/controls.h"

namespace kx::win::detail::listbox {

struct Item {
  String Text;
  ULONG_PTR Data = 0;
  bool Selected = false;
  int Height = 0;
};

struct ListBoxState {
  std::vector<Item> Items;
  HFONT Font = nullptr;
  int ItemHeight = 0;
  int Top = 0;
  int Caret = -1; // the focus item
  int Anchor = -1;
  int Current = -1; // the selection of a single-selection list
  int HorzExtent = 0;
  int HorzPos = 0;
  bool Focused = false;
  bool Redraw = true;
  bool HasVScroll = false;
  bool HasHScroll = false;
  bool InUpdate = false;
  bool Captured = false;
  bool SelChanged = false; // during a press: the selection changed
  POINT LastMouse{};
  String Search;
  ULONGLONG SearchTime = 0;
  std::vector<int> TabStops;
  DWORD Locale = 0x0409;
  // A combo box's list tells its combo box; others tell their parent.
  bool InCombo = false;
  HWND Combo = nullptr;
};

ControlStore<ListBoxState>& lists();

constexpr UINT_PTR kScrollTimer = 0xFFFF0020;
constexpr ULONGLONG kSearchDelay = 1000;

inline DWORD style_of(HWND AWnd) { return window_style(AWnd); }
inline bool owner_draw(DWORD AStyle) { return (AStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
inline bool has_strings(DWORD AStyle) { return !owner_draw(AStyle) || (AStyle & LBS_HASSTRINGS); }
inline bool multi(DWORD AStyle) { return (AStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
inline bool variable(DWORD AStyle) { return (AStyle & LBS_OWNERDRAWVARIABLE) != 0; }
// Items without text or data, counted by LB_SETCOUNT: only a fixed-height owner-drawn list without
// strings and unsorted is one; on any other the style has no effect.
inline bool no_data(DWORD AStyle) {
  return (AStyle & (LBS_NODATA | LBS_OWNERDRAWFIXED)) == (LBS_NODATA | LBS_OWNERDRAWFIXED) &&
         !(AStyle & (LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_SORT));
}
inline int count(const ListBoxState& S) { return static_cast<int>(S.Items.size()); }
inline bool valid(const ListBoxState& S, int AIndex) { return AIndex >= 0 && AIndex < count(S); }

// --- items, selection and geometry (listbox.cpp) --------------------------------------------------
RECT client_of(HWND AWnd);
HWND owner_of(HWND AWnd, const ListBoxState& S); // who measures, draws and compares items
UINT owner_type(const ListBoxState& S);
HWND item_window(HWND AWnd, const ListBoxState& S);
UINT owner_id(HWND AWnd, const ListBoxState& S);
void notify(HWND AWnd, const ListBoxState& S, WORD ACode);
void notify_selchange(HWND AWnd, const ListBoxState& S);
int font_height(HWND AWnd, HFONT AFont);
int measure_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData, int ADefault);
int height_of(const ListBoxState& S, DWORD AStyle, int AIndex);
int visible_count(HWND AWnd, const ListBoxState& S, int ATop);
RECT item_rect(HWND AWnd, const ListBoxState& S, int AIndex);
int item_at(HWND AWnd, const ListBoxState& S, POINT APoint, bool& AOutside);
int max_top(HWND AWnd, const ListBoxState& S);
void update_scroll(HWND AWnd, ListBoxState& S);
void invalidate(HWND AWnd, const ListBoxState& S);
void invalidate_item(HWND AWnd, const ListBoxState& S, int AIndex);
void set_top(HWND AWnd, ListBoxState& S, int ATop);
void set_horz(HWND AWnd, ListBoxState& S, int APos);
void make_visible(HWND AWnd, ListBoxState& S, int AIndex, bool APartialOk = false);
void set_caret(HWND AWnd, ListBoxState& S, int AIndex);
bool is_selected(const ListBoxState& S, DWORD AStyle, int AIndex);
bool select_single(HWND AWnd, ListBoxState& S, int AIndex);
bool select_item(HWND AWnd, ListBoxState& S, int AIndex, bool ASelect);
bool select_range(HWND AWnd, ListBoxState& S, int AFrom, int ATo, bool AKeep);
int compare_items(HWND AWnd, const ListBoxState& S, const Item& A, int AIndexA, const Item& B, int AIndexB);
Item make_item(DWORD AStyle, LPARAM ALParam);
LRESULT insert_item(HWND AWnd, ListBoxState& S, int AIndex, Item AItem, bool ASorted);
void send_delete_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData);
LRESULT delete_item(HWND AWnd, ListBoxState& S, int AIndex);
void reset(HWND AWnd, ListBoxState& S);
LRESULT find_item(HWND AWnd, const ListBoxState& S, int AStart, LPARAM ALParam, bool AExact);
bool move_to(HWND AWnd, ListBoxState& S, int AIndex, bool AShift, bool ACtrl);
LRESULT set_count(HWND AWnd, ListBoxState& S, WPARAM ACount);

// --- input and painting (listbox_input.cpp) ------------------------------------------------------
void paint(HWND AWnd, HDC ADC, ListBoxState& S);
void scroll_timer(HWND AWnd, ListBoxState& S);
void mouse_down(HWND AWnd, ListBoxState& S, POINT APoint, WPARAM AKeys);
void mouse_drag(HWND AWnd, ListBoxState& S, POINT APoint);
void end_capture(HWND AWnd, ListBoxState& S);
void incremental_search(HWND AWnd, ListBoxState& S, WCHAR AChar);
void handle_key(HWND AWnd, ListBoxState& S, WPARAM AKey);
void scroll_vertically(HWND AWnd, ListBoxState& S, WORD ACode);
void scroll_horizontally(HWND AWnd, ListBoxState& S, WORD ACode);
void fit_integral_height(HWND AWnd, ListBoxState& S);
// The window messages of a list box (not its LB_ ones); AHandled false leaves one to others.
LRESULT window_message(HWND AWnd, ListBoxState* S, UINT AMsg, WPARAM AWParam, LPARAM ALParam, bool& AHandled);

} // namespace kx::win::detail::listbox
