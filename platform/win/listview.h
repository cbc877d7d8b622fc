#pragma once
// The list view's state and what its message handling, input and painting share. Only the report
// style is laid out: one row per item, one cell per column, the columns given by the header
// control that the list view keeps as its child.

#include <vector>

#include "platform/rtl/String.h"
#include "platform/win/commctrl_listview.h"
#include "platform/win/controls.h"

namespace kx::win::detail {

struct ListViewItem {
  std::vector<String> Texts; // by sub-item
  std::vector<bool> Callback; // texts the parent gives on request (LPSTR_TEXTCALLBACKW)
  UINT State = 0;
  LPARAM Param = 0;
  int Image = 0;
  int Indent = 0;
};

struct ListViewColumn {
  int Format = LVCFMT_LEFT;
  int SubItem = 0;
  int Image = 0;
};

struct ListViewState {
  HWND Header = nullptr;
  std::vector<ListViewColumn> Columns; // in index order; widths and order live in the header
  std::vector<ListViewItem> Items;
  HFONT Font = nullptr;
  DWORD ExStyle = 0;
  COLORREF BkColor = CLR_DEFAULT;
  COLORREF TextColor = CLR_DEFAULT;
  COLORREF TextBkColor = CLR_DEFAULT;
  HIMAGELIST SmallImages = nullptr;
  HIMAGELIST NormalImages = nullptr;
  HIMAGELIST StateImages = nullptr;
  int Top = 0;      // first visible item
  int ScrollX = 0;  // pixels scrolled to the right
  int Focus = -1;   // the item with the focus rectangle
  int Mark = -1;    // where a Shift range starts
  bool Focused = false;
  bool Redraw = true;
  bool InLayout = false;
  int ItemHeight = 16;
  int HeaderHeight = 0;
  int WheelRest = 0;
  String Search;
  ULONGLONG SearchTime = 0;
  int PressedItem = -1; // the item a left button went down on (-2: empty space)
  bool RightPressed = false;
};

ControlStore<ListViewState>& list_views();

// --- geometry (listview.cpp) -----------------------------------------------------------------------------
int lv_count(const ListViewState& S);
bool lv_valid(const ListViewState& S, int AIndex);
RECT lv_client(HWND AWnd);
int lv_rows_per_page(HWND AWnd, const ListViewState& S);
int lv_max_top(HWND AWnd, const ListViewState& S);
// The column's cell extent in client coordinates (left, right), after horizontal scrolling.
bool lv_column_span(const ListViewState& S, int AColumn, int& ALeft, int& ARight);
int lv_total_width(const ListViewState& S);
// Columns from left to right.
std::vector<int> lv_column_order(const ListViewState& S);
RECT lv_item_rect(HWND AWnd, const ListViewState& S, int AIndex, int ACode);
RECT lv_subitem_rect(HWND AWnd, const ListViewState& S, int AIndex, int AColumn);
// Item and column under a client point; -1 when none.
int lv_hit(HWND AWnd, const ListViewState& S, POINT APoint, int* AColumn, UINT* AFlags);
int lv_label_width(HWND AWnd, const ListViewState& S, int AIndex);
// The text of a cell (asking the parent for texts it keeps itself).
String lv_text(HWND AWnd, ListViewState& S, int AIndex, int ASubItem);
COLORREF lv_bk_color(const ListViewState& S);
COLORREF lv_text_color(const ListViewState& S);

// --- changes (listview.cpp) -------------------------------------------------------------------------------
LRESULT lv_notify(HWND AWnd, NMHDR& AHeader);
LRESULT lv_notify_item(HWND AWnd, UINT ACode, int AItem, int ASubItem, UINT ANew, UINT AOld, UINT AChanged,
                       POINT APoint, LPARAM AParam);
// Changes the states in AMask of one item (or of all for -1), asking and telling the parent.
bool lv_set_state(HWND AWnd, int AIndex, UINT AState, UINT AMask);
// Selects only AIndex (none for -1) and makes it the focused item and the mark.
void lv_select_only(HWND AWnd, int AIndex);
void lv_select_range(HWND AWnd, int AFrom, int ATo, bool AKeepOthers);
void lv_set_top(HWND AWnd, ListViewState& S, int ATop);
void lv_set_scroll_x(HWND AWnd, ListViewState& S, int AX);
void lv_ensure_visible(HWND AWnd, ListViewState& S, int AIndex);
void lv_update_scroll(HWND AWnd, ListViewState& S);
void lv_layout(HWND AWnd, ListViewState& S);
void lv_invalidate_item(HWND AWnd, const ListViewState& S, int AIndex);
void lv_invalidate(HWND AWnd, const ListViewState& S);

// --- input (listview_input.cpp) ----------------------------------------------------------------------------
LRESULT lv_key_down(HWND AWnd, WPARAM AKey, LPARAM AData);
void lv_char(HWND AWnd, WCHAR AChar);
void lv_mouse(HWND AWnd, UINT AMsg, WPARAM AKeys, POINT APoint);
void lv_scroll(HWND AWnd, bool AVertical, WORD ACode);
void lv_wheel(HWND AWnd, int ADelta);

// --- painting (listview_paint.cpp) -------------------------------------------------------------------------
void lv_paint(HWND AWnd, HDC ADC, ListViewState& S);

LRESULT listview_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

} // namespace kx::win::detail
