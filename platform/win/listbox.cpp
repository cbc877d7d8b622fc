// The "LISTBOX" control and the list of a combo box ("ComboLBox"): items with text and data,
// sorted or in order, single, multiple and extended selection, owner-drawn items of fixed or
// variable height, the keyboard with incremental search, the mouse with drag selection and
// automatic scrolling, and the window scroll bars.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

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

ControlStore<ListBoxState>& lists() {
  static auto* store = new ControlStore<ListBoxState>;
  return *store;
}

constexpr UINT_PTR kScrollTimer = 0xFFFF0020;
constexpr ULONGLONG kSearchDelay = 1000;

DWORD style_of(HWND AWnd) { return window_style(AWnd); }
bool owner_draw(DWORD AStyle) { return (AStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool has_strings(DWORD AStyle) { return !owner_draw(AStyle) || (AStyle & LBS_HASSTRINGS); }
bool multi(DWORD AStyle) { return (AStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool variable(DWORD AStyle) { return (AStyle & LBS_OWNERDRAWVARIABLE) != 0; }
int count(const ListBoxState& S) { return static_cast<int>(S.Items.size()); }
bool valid(const ListBoxState& S, int AIndex) { return AIndex >= 0 && AIndex < count(S); }

RECT client_of(HWND AWnd) {
  RECT r{};
  GetClientRect(AWnd, &r);
  return r;
}

HWND owner_of(HWND AWnd, const ListBoxState& S) { return S.InCombo ? S.Combo : control_parent(AWnd); }
UINT owner_type(const ListBoxState& S) { return S.InCombo ? ODT_COMBOBOX : ODT_LISTBOX; }
HWND item_window(HWND AWnd, const ListBoxState& S) { return S.InCombo && S.Combo ? S.Combo : AWnd; }
UINT owner_id(HWND AWnd, const ListBoxState& S) { return control_id(item_window(AWnd, S)); }

void notify(HWND AWnd, const ListBoxState& S, WORD ACode) {
  HWND owner = S.InCombo ? S.Combo : control_parent(AWnd);
  if (!owner) return;
  SendMessageW(owner, WM_COMMAND, MAKELONG(static_cast<WORD>(control_id(AWnd)), ACode), reinterpret_cast<LPARAM>(AWnd));
}

void notify_selchange(HWND AWnd, const ListBoxState& S) {
  if (S.InCombo || (style_of(AWnd) & LBS_NOTIFY)) notify(AWnd, S, LBN_SELCHANGE);
}

int font_height(HWND AWnd, HFONT AFont) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, AFont);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  return std::max<int>(1, tm.tmHeight);
}

int measure_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData, int ADefault) {
  HWND owner = owner_of(AWnd, S);
  if (!owner) return ADefault;
  MEASUREITEMSTRUCT mi{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(AIndex), 0, static_cast<UINT>(ADefault), AData};
  SendMessageW(owner, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  return std::max<int>(1, static_cast<int>(mi.itemHeight));
}

int height_of(const ListBoxState& S, DWORD AStyle, int AIndex) {
  if (variable(AStyle) && valid(S, AIndex)) return S.Items[static_cast<std::size_t>(AIndex)].Height;
  return S.ItemHeight;
}

// How many items fit whole from ATop on.
int visible_count(HWND AWnd, const ListBoxState& S, int ATop) {
  int height = rect_height(client_of(AWnd));
  DWORD style = style_of(AWnd);
  if (!variable(style)) return std::max(1, height / std::max(1, S.ItemHeight));
  int n = 0, used = 0;
  for (int i = ATop; i < count(S); ++i) {
    used += height_of(S, style, i);
    if (used > height) break;
    ++n;
  }
  return std::max(1, n);
}

RECT item_rect(HWND AWnd, const ListBoxState& S, int AIndex) {
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  int y = 0;
  if (AIndex >= S.Top)
    for (int i = S.Top; i < AIndex; ++i) y += height_of(S, style, i);
  else
    for (int i = AIndex; i < S.Top; ++i) y -= height_of(S, style, i);
  int width = std::max<int>(rect_width(client), S.HorzExtent);
  return RECT{-S.HorzPos, y, -S.HorzPos + width, y + height_of(S, style, AIndex)};
}

// The item under a client point; AOutside tells whether the point lies beyond the items.
int item_at(HWND AWnd, const ListBoxState& S, POINT APoint, bool& AOutside) {
  RECT client = client_of(AWnd);
  AOutside = !point_in_rect(client, APoint);
  if (S.Items.empty()) {
    AOutside = true;
    return 0;
  }
  DWORD style = style_of(AWnd);
  if (APoint.y < 0) return std::max(0, S.Top - 1);
  int y = 0;
  for (int i = S.Top; i < count(S); ++i) {
    int h = height_of(S, style, i);
    if (APoint.y < y + h) return i;
    y += h;
  }
  AOutside = true;
  return count(S) - 1;
}

int max_top(HWND AWnd, const ListBoxState& S) {
  DWORD style = style_of(AWnd);
  if (!variable(style)) return std::max(0, count(S) - visible_count(AWnd, S, 0));
  int height = rect_height(client_of(AWnd)), used = 0;
  int top = count(S);
  while (top > 0 && used + height_of(S, style, top - 1) <= height) used += height_of(S, style, --top);
  return std::min(top, std::max(0, count(S) - 1));
}

void update_scroll(HWND AWnd, ListBoxState& S) {
  if (S.InUpdate || !S.Redraw) return;
  S.InUpdate = true;
  DWORD style = style_of(AWnd);
  UINT keep = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
  if (S.HasVScroll) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(0, count(S) - 1),
                    static_cast<UINT>(visible_count(AWnd, S, S.Top)), S.Top, 0};
    if (variable(style)) info.nPage = static_cast<UINT>(visible_count(AWnd, S, max_top(AWnd, S)));
    SetScrollInfo(AWnd, SB_VERT, &info, TRUE);
  }
  if (S.HasHScroll) {
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(0, S.HorzExtent - 1),
                    static_cast<UINT>(rect_width(client_of(AWnd))), S.HorzPos, 0};
    SetScrollInfo(AWnd, SB_HORZ, &info, TRUE);
  }
  S.InUpdate = false;
}

void invalidate(HWND AWnd, const ListBoxState& S) {
  if (S.Redraw) InvalidateRect(AWnd, nullptr, TRUE);
}

void invalidate_item(HWND AWnd, const ListBoxState& S, int AIndex) {
  if (!S.Redraw || !valid(S, AIndex)) return;
  RECT r = item_rect(AWnd, S, AIndex);
  RECT client = client_of(AWnd);
  r.left = client.left;
  r.right = client.right;
  InvalidateRect(AWnd, &r, TRUE);
}

void set_top(HWND AWnd, ListBoxState& S, int ATop) {
  ATop = std::clamp(ATop, 0, max_top(AWnd, S));
  if (ATop == S.Top) return;
  S.Top = ATop;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
}

void set_horz(HWND AWnd, ListBoxState& S, int APos) {
  int room = std::max(0, S.HorzExtent - rect_width(client_of(AWnd)));
  APos = std::clamp(APos, 0, room);
  if (APos == S.HorzPos) return;
  S.HorzPos = APos;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
}

void make_visible(HWND AWnd, ListBoxState& S, int AIndex, bool APartialOk = false) {
  if (!valid(S, AIndex)) return;
  if (AIndex < S.Top) {
    set_top(AWnd, S, AIndex);
    return;
  }
  int visible = visible_count(AWnd, S, S.Top);
  if (AIndex < S.Top + visible) return;
  if (APartialOk && AIndex == S.Top + visible) return;
  if (!variable(style_of(AWnd))) {
    set_top(AWnd, S, AIndex - visible + 1);
    return;
  }
  int top = AIndex;
  int height = rect_height(client_of(AWnd)), used = height_of(S, style_of(AWnd), AIndex);
  while (top > 0 && used + height_of(S, style_of(AWnd), top - 1) <= height) used += height_of(S, style_of(AWnd), --top);
  set_top(AWnd, S, top);
}

void set_caret(HWND AWnd, ListBoxState& S, int AIndex) {
  if (S.Caret == AIndex) return;
  invalidate_item(AWnd, S, S.Caret);
  S.Caret = AIndex;
  invalidate_item(AWnd, S, S.Caret);
}

bool is_selected(const ListBoxState& S, DWORD AStyle, int AIndex) {
  if (!valid(S, AIndex)) return false;
  return multi(AStyle) ? S.Items[static_cast<std::size_t>(AIndex)].Selected : S.Current == AIndex;
}

// Single selection; answers whether it changed.
bool select_single(HWND AWnd, ListBoxState& S, int AIndex) {
  if (style_of(AWnd) & LBS_NOSEL) return false;
  if (!valid(S, AIndex)) AIndex = -1;
  if (S.Current == AIndex) return false;
  invalidate_item(AWnd, S, S.Current);
  S.Current = AIndex;
  invalidate_item(AWnd, S, AIndex);
  return true;
}

bool select_item(HWND AWnd, ListBoxState& S, int AIndex, bool ASelect) {
  if (!valid(S, AIndex) || (style_of(AWnd) & LBS_NOSEL)) return false;
  Item& item = S.Items[static_cast<std::size_t>(AIndex)];
  if (item.Selected == ASelect) return false;
  item.Selected = ASelect;
  invalidate_item(AWnd, S, AIndex);
  return true;
}

// Extended selection: exactly the range between the anchor and AIndex (plus others when AKeep).
bool select_range(HWND AWnd, ListBoxState& S, int AFrom, int ATo, bool AKeep) {
  int lo = std::min(AFrom, ATo), hi = std::max(AFrom, ATo);
  bool changed = false;
  for (int i = 0; i < count(S); ++i) {
    bool in = i >= lo && i <= hi;
    if (in) changed |= select_item(AWnd, S, i, true);
    else if (!AKeep) changed |= select_item(AWnd, S, i, false);
  }
  return changed;
}

int compare_items(HWND AWnd, const ListBoxState& S, const Item& A, int AIndexA, const Item& B, int AIndexB) {
  DWORD style = style_of(AWnd);
  if (has_strings(style)) return AnsiCompareText(A.Text, B.Text);
  HWND owner = owner_of(AWnd, S);
  if (!owner) return 0;
  COMPAREITEMSTRUCT ci{owner_type(S), owner_id(AWnd, S), item_window(AWnd, S), static_cast<UINT>(AIndexA), A.Data,
                       static_cast<UINT>(AIndexB), B.Data, S.Locale};
  return static_cast<int>(SendMessageW(owner, WM_COMPAREITEM, ci.CtlID, reinterpret_cast<LPARAM>(&ci)));
}

Item make_item(DWORD AStyle, LPARAM ALParam) {
  Item item;
  if (has_strings(AStyle)) {
    auto* text = reinterpret_cast<LPCWSTR>(ALParam);
    if (text) item.Text = text;
  } else {
    item.Data = static_cast<ULONG_PTR>(ALParam);
  }
  return item;
}

LRESULT insert_item(HWND AWnd, ListBoxState& S, int AIndex, Item AItem, bool ASorted) {
  DWORD style = style_of(AWnd);
  if (ASorted) {
    AIndex = count(S);
    for (int i = 0; i < count(S); ++i)
      if (compare_items(AWnd, S, AItem, -1, S.Items[static_cast<std::size_t>(i)], i) < 0) {
        AIndex = i;
        break;
      }
  } else if (AIndex < 0 || AIndex > count(S)) {
    if (AIndex > count(S)) return LB_ERR;
    AIndex = count(S);
  }
  AItem.Height = S.ItemHeight;
  if (variable(style)) AItem.Height = measure_item(AWnd, S, AIndex, AItem.Data, S.ItemHeight);
  S.Items.insert(S.Items.begin() + AIndex, std::move(AItem));
  if (S.Current >= AIndex) ++S.Current;
  if (S.Caret >= AIndex) ++S.Caret;
  if (S.Anchor >= AIndex) ++S.Anchor;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  return AIndex;
}

void send_delete_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData) {
  DWORD style = style_of(AWnd);
  if (!owner_draw(style) && !AData) return;
  HWND owner = owner_of(AWnd, S);
  if (!owner) return;
  DELETEITEMSTRUCT di{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(AIndex), item_window(AWnd, S), AData};
  SendMessageW(owner, WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

LRESULT delete_item(HWND AWnd, ListBoxState& S, int AIndex) {
  if (!valid(S, AIndex)) return LB_ERR;
  ULONG_PTR data = S.Items[static_cast<std::size_t>(AIndex)].Data;
  S.Items.erase(S.Items.begin() + AIndex);
  auto shift = [&](int& AValue) {
    if (AValue == AIndex) AValue = -1;
    else if (AValue > AIndex) --AValue;
  };
  shift(S.Current);
  if (S.Caret > AIndex || (S.Caret == AIndex && S.Caret >= count(S))) --S.Caret;
  shift(S.Anchor);
  S.Top = std::clamp(S.Top, 0, max_top(AWnd, S));
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  send_delete_item(AWnd, S, AIndex, data);
  return count(S);
}

void reset(HWND AWnd, ListBoxState& S) {
  std::vector<Item> old;
  old.swap(S.Items);
  S.Top = 0;
  S.Caret = S.Anchor = S.Current = -1;
  S.HorzPos = 0;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  for (int i = static_cast<int>(old.size()) - 1; i >= 0; --i) send_delete_item(AWnd, S, i, old[static_cast<std::size_t>(i)].Data);
}

LRESULT find_item(HWND AWnd, const ListBoxState& S, int AStart, LPARAM ALParam, bool AExact) {
  int n = count(S);
  if (n == 0) return LB_ERR;
  DWORD style = style_of(AWnd);
  int start = (AStart < -1 || AStart >= n) ? -1 : AStart;
  String text;
  if (has_strings(style) && ALParam) text = reinterpret_cast<LPCWSTR>(ALParam);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const Item& item = S.Items[static_cast<std::size_t>(i)];
    if (!has_strings(style)) {
      if (item.Data == static_cast<ULONG_PTR>(ALParam)) return i;
      continue;
    }
    if (AExact ? AnsiCompareText(item.Text, text) == 0 : AnsiStartsText(text, item.Text)) return i;
  }
  return LB_ERR;
}

// Moves the focus item with the keyboard or the mouse and selects as the style says.
bool move_to(HWND AWnd, ListBoxState& S, int AIndex, bool AShift, bool ACtrl) {
  if (S.Items.empty()) return false;
  AIndex = std::clamp(AIndex, 0, count(S) - 1);
  DWORD style = style_of(AWnd);
  bool changed = false;
  if (style & LBS_EXTENDEDSEL) {
    if (AShift) {
      if (!valid(S, S.Anchor)) S.Anchor = valid(S, S.Caret) ? S.Caret : AIndex;
      changed = select_range(AWnd, S, S.Anchor, AIndex, ACtrl);
    } else if (!ACtrl) {
      S.Anchor = AIndex;
      changed = select_range(AWnd, S, AIndex, AIndex, false);
    }
  } else if (!(style & LBS_MULTIPLESEL)) {
    changed = select_single(AWnd, S, AIndex);
  }
  set_caret(AWnd, S, AIndex);
  make_visible(AWnd, S, AIndex);
  return changed;
}

void paint(HWND AWnd, HDC ADC, ListBoxState& S) {
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  HBRUSH brush = control_brush(item_window(AWnd, S) == AWnd ? AWnd : AWnd, ADC, WM_CTLCOLORLISTBOX);
  COLORREF text_colour = GetTextColor(ADC);
  COLORREF back_colour = GetBkColor(ADC);
  HFONT old = select_control_font(ADC, S.Font);
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  int bottom = 0;
  for (int i = S.Top; i < count(S); ++i) {
    RECT r = item_rect(AWnd, S, i);
    if (r.top >= client.bottom) break;
    bottom = r.bottom;
    bool selected = is_selected(S, style, i);
    bool focus = S.Focused && S.Caret == i;
    const Item& item = S.Items[static_cast<std::size_t>(i)];
    if (owner_draw(style)) {
      HWND owner = owner_of(AWnd, S);
      FillRect(ADC, &r, brush);
      if (owner) {
        DRAWITEMSTRUCT di{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(i), ODA_DRAWENTIRE,
                          (selected ? ODS_SELECTED : 0u) | (focus ? ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED),
                          item_window(AWnd, S), ADC, r, item.Data};
        SendMessageW(owner, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      }
      continue;
    }
    COLORREF fore = !enabled ? GetSysColor(COLOR_GRAYTEXT) : selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour;
    COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : back_colour;
    if (selected) FillRect(ADC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    else FillRect(ADC, &r, brush);
    SetTextColor(ADC, fore);
    SetBkColor(ADC, back);
    SetBkMode(ADC, TRANSPARENT);
    if (style & LBS_USETABSTOPS)
      TabbedTextOutW(ADC, r.left + 2, r.top, item.Text.c_str(), static_cast<int>(item.Text.size()),
                     static_cast<int>(S.TabStops.size()), S.TabStops.empty() ? nullptr : S.TabStops.data(), r.left + 2);
    else
      ExtTextOutW(ADC, r.left + 2, r.top, ETO_CLIPPED, &r, item.Text.c_str(), static_cast<UINT>(item.Text.size()), nullptr);
    if (focus) {
      RECT f{client.left, r.top, client.right, r.bottom};
      SetTextColor(ADC, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(ADC, GetSysColor(COLOR_WINDOW));
      DrawFocusRect(ADC, &f);
    }
  }
  RECT rest{client.left, bottom, client.right, client.bottom};
  if (!rect_empty(rest)) FillRect(ADC, &rest, brush);
  if (S.Items.empty() && S.Focused && !owner_draw(style)) {
    RECT f{client.left, client.top, client.right, client.top + S.ItemHeight};
    DrawFocusRect(ADC, &f);
  }
  if (old) SelectObject(ADC, old);
}

void scroll_timer(HWND AWnd, ListBoxState& S) {
  if (!S.Captured) return;
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  int target = -1;
  if (S.LastMouse.y < client.top && S.Top > 0) target = S.Top - 1;
  else if (S.LastMouse.y >= client.bottom) target = std::min(count(S) - 1, S.Top + visible_count(AWnd, S, S.Top));
  if (target < 0) return;
  if ((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == LBS_MULTIPLESEL) {
    set_caret(AWnd, S, target);
    make_visible(AWnd, S, target);
  } else {
    S.SelChanged |= move_to(AWnd, S, target, (style & LBS_EXTENDEDSEL) != 0, false);
  }
}

void mouse_down(HWND AWnd, ListBoxState& S, POINT APoint, WPARAM AKeys) {
  bool outside;
  int index = item_at(AWnd, S, APoint, outside);
  if (S.Items.empty()) return;
  DWORD style = style_of(AWnd);
  S.SelChanged = false;
  if (style & LBS_MULTIPLESEL) {
    S.SelChanged = select_item(AWnd, S, index, !S.Items[static_cast<std::size_t>(index)].Selected);
    set_caret(AWnd, S, index);
    S.Anchor = index;
  } else if (style & LBS_EXTENDEDSEL) {
    bool shift = (AKeys & MK_SHIFT) != 0, ctrl = (AKeys & MK_CONTROL) != 0;
    if (ctrl && !shift) {
      S.SelChanged = select_item(AWnd, S, index, !S.Items[static_cast<std::size_t>(index)].Selected);
      S.Anchor = index;
      set_caret(AWnd, S, index);
    } else {
      S.SelChanged = move_to(AWnd, S, index, shift, ctrl);
    }
  } else {
    S.SelChanged = move_to(AWnd, S, index, false, false);
  }
  S.Captured = true;
  S.LastMouse = APoint;
  SetCapture(AWnd);
  SetTimer(AWnd, kScrollTimer, 50, nullptr);
}

void mouse_drag(HWND AWnd, ListBoxState& S, POINT APoint) {
  S.LastMouse = APoint;
  RECT client = client_of(AWnd);
  if (APoint.y < client.top || APoint.y >= client.bottom) return; // the timer scrolls
  bool outside;
  int index = item_at(AWnd, S, APoint, outside);
  if (outside && APoint.y >= 0) return;
  DWORD style = style_of(AWnd);
  if (style & LBS_MULTIPLESEL) return;
  S.SelChanged |= move_to(AWnd, S, index, (style & LBS_EXTENDEDSEL) != 0, false);
}

void end_capture(HWND AWnd, ListBoxState& S) {
  if (!S.Captured) return;
  S.Captured = false;
  KillTimer(AWnd, kScrollTimer);
  if (GetCapture() == AWnd) ReleaseCapture();
}

// Typing selects the next item whose text starts with what was typed lately.
void incremental_search(HWND AWnd, ListBoxState& S, WCHAR AChar) {
  if (S.Items.empty()) return;
  ULONGLONG now = GetTickCount64();
  if (now - S.SearchTime > kSearchDelay) S.Search.clear();
  S.SearchTime = now;
  if (AChar == VK_BACK) {
    if (!S.Search.empty()) S.Search.pop_back();
    return;
  }
  S.Search.push_back(AChar);
  // A single letter steps to the next match; a longer prefix may stay on the current item.
  int from = S.Search.size() == 1 ? S.Caret : S.Caret - 1;
  LRESULT found = find_item(AWnd, S, from, reinterpret_cast<LPARAM>(S.Search.c_str()), false);
  if (found == LB_ERR && S.Search.size() > 1 && S.Search.find_first_not_of(S.Search[0]) == String::npos) {
    // The same letter repeated cycles through the items with that initial.
    String one(1, AChar);
    found = find_item(AWnd, S, S.Caret, reinterpret_cast<LPARAM>(one.c_str()), false);
  }
  if (found == LB_ERR) return;
  DWORD style = style_of(AWnd);
  bool changed;
  if (style & LBS_MULTIPLESEL) {
    set_caret(AWnd, S, static_cast<int>(found));
    make_visible(AWnd, S, static_cast<int>(found));
    changed = false;
  } else {
    changed = move_to(AWnd, S, static_cast<int>(found), false, false);
  }
  if (changed) notify_selchange(AWnd, S);
}

void handle_key(HWND AWnd, ListBoxState& S, WPARAM AKey) {
  DWORD style = style_of(AWnd);
  if (style & LBS_WANTKEYBOARDINPUT) {
    HWND owner = owner_of(AWnd, S);
    if (owner) {
      LRESULT answer = SendMessageW(owner, WM_VKEYTOITEM, MAKELONG(static_cast<WORD>(AKey), static_cast<WORD>(S.Caret)),
                                    reinterpret_cast<LPARAM>(AWnd));
      if (answer == -2) return;
      if (answer >= 0) {
        if (move_to(AWnd, S, static_cast<int>(answer), false, false)) notify_selchange(AWnd, S);
        return;
      }
    }
  }
  if (S.Items.empty()) return;
  int caret = valid(S, S.Caret) ? S.Caret : (valid(S, S.Current) ? S.Current : 0);
  int page = visible_count(AWnd, S, S.Top);
  // With nothing selected, the first arrow selects the focus item itself.
  bool nothing_selected = !valid(S, S.Caret) || (!multi(style) && !valid(S, S.Current));
  int target;
  switch (AKey) {
  case VK_UP:
  case VK_LEFT:
    target = nothing_selected ? caret : caret - 1;
    break;
  case VK_DOWN:
  case VK_RIGHT:
    target = nothing_selected ? caret : caret + 1;
    break;
  case VK_PRIOR:
    target = caret - std::max(1, page - 1);
    break;
  case VK_NEXT:
    target = caret + std::max(1, page - 1);
    break;
  case VK_HOME:
    target = 0;
    break;
  case VK_END:
    target = count(S) - 1;
    break;
  case VK_SPACE:
    if (style & LBS_MULTIPLESEL) {
      if (valid(S, S.Caret) && select_item(AWnd, S, S.Caret, !S.Items[static_cast<std::size_t>(S.Caret)].Selected))
        notify_selchange(AWnd, S);
    } else if ((style & LBS_EXTENDEDSEL) && key_down(VK_CONTROL) && valid(S, S.Caret)) {
      select_item(AWnd, S, S.Caret, !S.Items[static_cast<std::size_t>(S.Caret)].Selected);
      S.Anchor = S.Caret;
      notify_selchange(AWnd, S);
    }
    return;
  default:
    return;
  }
  target = std::clamp(target, 0, count(S) - 1);
  if (style & LBS_MULTIPLESEL) {
    set_caret(AWnd, S, target);
    make_visible(AWnd, S, target);
    return;
  }
  if (move_to(AWnd, S, target, key_down(VK_SHIFT), key_down(VK_CONTROL))) notify_selchange(AWnd, S);
}

void scroll_vertically(HWND AWnd, ListBoxState& S, WORD ACode) {
  int page = visible_count(AWnd, S, S.Top);
  switch (ACode) {
  case SB_LINEUP:
    set_top(AWnd, S, S.Top - 1);
    break;
  case SB_LINEDOWN:
    set_top(AWnd, S, S.Top + 1);
    break;
  case SB_PAGEUP:
    set_top(AWnd, S, S.Top - std::max(1, page - 1));
    break;
  case SB_PAGEDOWN:
    set_top(AWnd, S, S.Top + std::max(1, page - 1));
    break;
  case SB_TOP:
    set_top(AWnd, S, 0);
    break;
  case SB_BOTTOM:
    set_top(AWnd, S, count(S));
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(AWnd, SB_VERT, &info);
    set_top(AWnd, S, info.nTrackPos);
    break;
  }
  default:
    break;
  }
}

void scroll_horizontally(HWND AWnd, ListBoxState& S, WORD ACode) {
  int line = std::max(1, S.ItemHeight / 2), page = rect_width(client_of(AWnd));
  switch (ACode) {
  case SB_LINELEFT:
    set_horz(AWnd, S, S.HorzPos - line);
    break;
  case SB_LINERIGHT:
    set_horz(AWnd, S, S.HorzPos + line);
    break;
  case SB_PAGELEFT:
    set_horz(AWnd, S, S.HorzPos - page);
    break;
  case SB_PAGERIGHT:
    set_horz(AWnd, S, S.HorzPos + page);
    break;
  case SB_LEFT:
    set_horz(AWnd, S, 0);
    break;
  case SB_RIGHT:
    set_horz(AWnd, S, S.HorzExtent);
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION: {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(AWnd, SB_HORZ, &info);
    set_horz(AWnd, S, info.nTrackPos);
    break;
  }
  default:
    break;
  }
}

void fit_integral_height(HWND AWnd, ListBoxState& S) {
  DWORD style = style_of(AWnd);
  if ((style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || S.InCombo || S.ItemHeight <= 0) return;
  RECT client = client_of(AWnd);
  int extra = rect_height(client) % S.ItemHeight;
  if (extra == 0 || rect_height(client) <= S.ItemHeight) return;
  RECT window{};
  GetWindowRect(AWnd, &window);
  SetWindowPos(AWnd, nullptr, 0, 0, rect_width(window), rect_height(window) - extra,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT list_message(HWND AWnd, ListBoxState* S, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  DWORD style = style_of(AWnd);
  switch (AMsg) {
  case WM_CREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    S->HasVScroll = (cs->style & WS_VSCROLL) != 0;
    S->HasHScroll = (cs->style & WS_HSCROLL) != 0;
    S->Redraw = !(cs->style & LBS_NOREDRAW);
    S->ItemHeight = font_height(AWnd, S->Font);
    if (style & LBS_OWNERDRAWFIXED) S->ItemHeight = measure_item(AWnd, *S, 0, 0, S->ItemHeight);
    update_scroll(AWnd, *S);
    fit_integral_height(AWnd, *S);
    return 0;
  }
  case WM_SIZE:
    if (!S->InUpdate) {
      fit_integral_height(AWnd, *S);
      S->Top = std::clamp(S->Top, 0, max_top(AWnd, *S));
      update_scroll(AWnd, *S);
    }
    return 0;
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *S);
    return 0;
  }
  case WM_ERASEBKGND:
    return 1;
  case WM_SETFONT:
    S->Font = reinterpret_cast<HFONT>(AWParam);
    if (!owner_draw(style)) {
      S->ItemHeight = font_height(AWnd, S->Font);
      for (Item& item : S->Items) item.Height = S->ItemHeight;
      fit_integral_height(AWnd, *S);
      update_scroll(AWnd, *S);
    }
    if (LOWORD(ALParam)) invalidate(AWnd, *S);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S->Font);
  case WM_SETREDRAW:
    S->Redraw = AWParam != 0;
    if (S->Redraw) {
      update_scroll(AWnd, *S);
      InvalidateRect(AWnd, nullptr, TRUE);
    }
    return 0;
  case WM_ENABLE:
    invalidate(AWnd, *S);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  case WM_SETFOCUS:
    S->Focused = true;
    if (!valid(*S, S->Caret) && !S->Items.empty()) S->Caret = valid(*S, S->Current) ? S->Current : 0;
    invalidate_item(AWnd, *S, S->Caret);
    if (S->Items.empty()) invalidate(AWnd, *S);
    if (!S->InCombo) notify(AWnd, *S, LBN_SETFOCUS);
    return 0;
  case WM_KILLFOCUS:
    S->Focused = false;
    end_capture(AWnd, *S);
    invalidate_item(AWnd, *S, S->Caret);
    if (S->Items.empty()) invalidate(AWnd, *S);
    if (!S->InCombo) notify(AWnd, *S, LBN_KILLFOCUS);
    return 0;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    if (!S->InCombo && GetFocus() != AWnd) SetFocus(AWnd);
    if (!(S = lists().Get(AWnd))) return 0;
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    if (AMsg == WM_LBUTTONDBLCLK && (style & LBS_NOTIFY) && !S->InCombo) {
      bool outside;
      item_at(AWnd, *S, p, outside);
      if (!outside) notify(AWnd, *S, LBN_DBLCLK);
      return 0;
    }
    mouse_down(AWnd, *S, p, AWParam);
    return 0;
  }
  case WM_MOUSEMOVE: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    if (S->Captured) mouse_drag(AWnd, *S, p);
    else if (S->InCombo && point_in_rect(client_of(AWnd), p)) {
      // The drop-down list follows the pointer before any click.
      bool outside;
      int index = item_at(AWnd, *S, p, outside);
      if (!outside) move_to(AWnd, *S, index, false, false);
    }
    return 0;
  }
  case WM_LBUTTONUP: {
    bool was = S->Captured;
    end_capture(AWnd, *S);
    if (was && S->SelChanged) notify_selchange(AWnd, *S);
    S->SelChanged = false;
    // A release over the list chooses its item; one elsewhere leaves the list open.
    if (S->InCombo && S->Combo) {
      POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
      if (point_in_rect(client_of(AWnd), p))
        SendMessageW(S->Combo, WM_COMMAND, MAKELONG(0, 0x7FF1), reinterpret_cast<LPARAM>(AWnd));
      else if (IsWindowVisible(AWnd))
        SetCapture(AWnd);
    }
    return 0;
  }
  case WM_CAPTURECHANGED:
    if (S->Captured && reinterpret_cast<HWND>(ALParam) != AWnd) {
      S->Captured = false;
      KillTimer(AWnd, kScrollTimer);
    }
    return 0;
  case WM_TIMER:
    if (AWParam == kScrollTimer) {
      scroll_timer(AWnd, *S);
      return 0;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_KEYDOWN:
    handle_key(AWnd, *S, AWParam);
    return 0;
  case WM_CHAR: {
    WCHAR ch = static_cast<WCHAR>(AWParam);
    if ((style & LBS_WANTKEYBOARDINPUT) && !has_strings(style)) {
      if (HWND owner = owner_of(AWnd, *S)) {
        LRESULT answer = SendMessageW(owner, WM_CHARTOITEM, MAKELONG(ch, static_cast<WORD>(S->Caret)),
                                      reinterpret_cast<LPARAM>(AWnd));
        if (answer >= 0 && move_to(AWnd, *S, static_cast<int>(answer), false, false)) notify_selchange(AWnd, *S);
      }
      return 0;
    }
    if (!has_strings(style) || (ch < 0x20 && ch != VK_BACK)) return 0;
    if (ch == u' ' && multi(style)) return 0;
    incremental_search(AWnd, *S, ch);
    return 0;
  }
  case WM_VSCROLL:
    scroll_vertically(AWnd, *S, LOWORD(AWParam));
    return 0;
  case WM_HSCROLL:
    scroll_horizontally(AWnd, *S, LOWORD(AWParam));
    return 0;
  case WM_MOUSEWHEEL: {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    int notches = GET_WHEEL_DELTA_WPARAM(AWParam) / WHEEL_DELTA;
    int step = lines == 0xFFFFFFFF ? visible_count(AWnd, *S, S->Top) : static_cast<int>(lines);
    set_top(AWnd, *S, S->Top - notches * step);
    return 0;
  }
  // --- items --------------------------------------------------------------------------------------
  case LB_ADDSTRING:
    return insert_item(AWnd, *S, -1, make_item(style, ALParam), (style & LBS_SORT) != 0);
  case LB_INSERTSTRING:
    return insert_item(AWnd, *S, static_cast<int>(AWParam), make_item(style, ALParam), false);
  case LB_DELETESTRING:
    return delete_item(AWnd, *S, static_cast<int>(AWParam));
  case LB_RESETCONTENT:
    reset(AWnd, *S);
    return 0;
  case LB_GETCOUNT:
    return count(*S);
  case LB_GETTEXT: {
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i) || !ALParam) return LB_ERR;
    const Item& item = S->Items[static_cast<std::size_t>(i)];
    if (!has_strings(style)) {
      *reinterpret_cast<ULONG_PTR*>(ALParam) = item.Data;
      return sizeof(ULONG_PTR);
    }
    auto* buffer = reinterpret_cast<WCHAR*>(ALParam);
    std::copy(item.Text.begin(), item.Text.end(), buffer);
    buffer[item.Text.size()] = 0;
    return static_cast<LRESULT>(item.Text.size());
  }
  case LB_GETTEXTLEN: {
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i)) return LB_ERR;
    return has_strings(style) ? static_cast<LRESULT>(S->Items[static_cast<std::size_t>(i)].Text.size())
                              : static_cast<LRESULT>(sizeof(ULONG_PTR));
  }
  case LB_GETITEMDATA: {
    int i = static_cast<int>(AWParam);
    return valid(*S, i) ? static_cast<LRESULT>(S->Items[static_cast<std::size_t>(i)].Data) : LB_ERR;
  }
  case LB_SETITEMDATA: {
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i)) return LB_ERR;
    S->Items[static_cast<std::size_t>(i)].Data = static_cast<ULONG_PTR>(ALParam);
    return TRUE;
  }
  case LB_FINDSTRING:
    return find_item(AWnd, *S, static_cast<int>(AWParam), ALParam, false);
  case LB_FINDSTRINGEXACT:
    return find_item(AWnd, *S, static_cast<int>(AWParam), ALParam, true);
  case LB_SELECTSTRING: {
    LRESULT found = find_item(AWnd, *S, static_cast<int>(AWParam), ALParam, false);
    if (found == LB_ERR) return LB_ERR;
    if (multi(style)) select_item(AWnd, *S, static_cast<int>(found), true);
    else select_single(AWnd, *S, static_cast<int>(found));
    set_caret(AWnd, *S, static_cast<int>(found));
    make_visible(AWnd, *S, static_cast<int>(found));
    return found;
  }
  case LB_INITSTORAGE:
    S->Items.reserve(S->Items.size() + AWParam);
    return count(*S) + static_cast<LRESULT>(AWParam);
  case LB_SETCOUNT:
  case LB_DIR:
  case LB_ADDFILE:
    return LB_ERR;
  // --- selection ----------------------------------------------------------------------------------
  case LB_SETCURSEL: {
    if (multi(style)) return LB_ERR;
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i)) {
      select_single(AWnd, *S, -1);
      return LB_ERR;
    }
    select_single(AWnd, *S, i);
    set_caret(AWnd, *S, i);
    S->Anchor = i;
    make_visible(AWnd, *S, i);
    return i;
  }
  case LB_GETCURSEL:
    if (multi(style)) return valid(*S, S->Caret) ? S->Caret : LB_ERR;
    return valid(*S, S->Current) ? S->Current : LB_ERR;
  case LB_SETSEL: {
    if (!multi(style)) return LB_ERR;
    int i = static_cast<int>(ALParam);
    if (i == -1) {
      for (int k = 0; k < count(*S); ++k) select_item(AWnd, *S, k, AWParam != 0);
      return 0;
    }
    if (!valid(*S, i)) return LB_ERR;
    select_item(AWnd, *S, i, AWParam != 0);
    if (AWParam) {
      set_caret(AWnd, *S, i);
      S->Anchor = i;
    }
    return 0;
  }
  case LB_GETSEL: {
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i)) return LB_ERR;
    return is_selected(*S, style, i) ? 1 : 0;
  }
  case LB_GETSELCOUNT: {
    if (!multi(style)) return LB_ERR;
    return std::count_if(S->Items.begin(), S->Items.end(), [](const Item& I) { return I.Selected; });
  }
  case LB_GETSELITEMS: {
    if (!multi(style)) return LB_ERR;
    auto* out = reinterpret_cast<int*>(ALParam);
    int n = 0;
    for (int i = 0; i < count(*S) && n < static_cast<int>(AWParam); ++i)
      if (S->Items[static_cast<std::size_t>(i)].Selected) {
        if (out) out[n] = i;
        ++n;
      }
    return n;
  }
  case LB_SELITEMRANGE:
  case LB_SELITEMRANGEEX: {
    if (!multi(style)) return LB_ERR;
    int first, last;
    bool select;
    if (AMsg == LB_SELITEMRANGE) {
      first = LOWORD(ALParam);
      last = HIWORD(ALParam);
      select = AWParam != 0;
    } else {
      first = static_cast<int>(AWParam);
      last = static_cast<int>(ALParam);
      select = first <= last;
    }
    if (first > last) std::swap(first, last);
    for (int i = std::max(first, 0); i <= std::min(last, count(*S) - 1); ++i) select_item(AWnd, *S, i, select);
    return 0;
  }
  case LB_SETANCHORINDEX:
    if (!valid(*S, static_cast<int>(AWParam))) return LB_ERR;
    S->Anchor = static_cast<int>(AWParam);
    return 0;
  case LB_GETANCHORINDEX:
    return S->Anchor;
  case LB_SETCARETINDEX: {
    int i = static_cast<int>(AWParam);
    if (!valid(*S, i)) return LB_ERR;
    set_caret(AWnd, *S, i);
    make_visible(AWnd, *S, i, LOWORD(ALParam) != 0);
    return 0;
  }
  case LB_GETCARETINDEX:
    return valid(*S, S->Caret) ? S->Caret : (S->Items.empty() ? LB_ERR : 0);
  // --- geometry -------------------------------------------------------------------------------------
  case LB_GETTOPINDEX:
    return S->Top;
  case LB_SETTOPINDEX:
    if (static_cast<int>(AWParam) < 0 || (static_cast<int>(AWParam) >= count(*S) && AWParam != 0)) return LB_ERR;
    set_top(AWnd, *S, static_cast<int>(AWParam));
    return 0;
  case LB_GETITEMRECT: {
    int i = static_cast<int>(AWParam);
    if (!ALParam || (!valid(*S, i) && !(i == 0 && S->Items.empty()))) return LB_ERR;
    RECT r = item_rect(AWnd, *S, i);
    RECT client = client_of(AWnd);
    r.left = client.left - S->HorzPos;
    r.right = std::max<int>(client.right, S->HorzExtent) - S->HorzPos;
    *reinterpret_cast<RECT*>(ALParam) = r;
    return 1;
  }
  case LB_GETITEMHEIGHT:
    if (variable(style)) {
      int i = static_cast<int>(AWParam);
      return valid(*S, i) ? S->Items[static_cast<std::size_t>(i)].Height : LB_ERR;
    }
    return S->ItemHeight;
  case LB_SETITEMHEIGHT: {
    int height = LOWORD(ALParam);
    if (height <= 0 || height > 255) return LB_ERR;
    if (variable(style)) {
      int i = static_cast<int>(AWParam);
      if (!valid(*S, i)) return LB_ERR;
      S->Items[static_cast<std::size_t>(i)].Height = height;
    } else {
      S->ItemHeight = height;
      fit_integral_height(AWnd, *S);
    }
    invalidate(AWnd, *S);
    update_scroll(AWnd, *S);
    return 0;
  }
  case LB_ITEMFROMPOINT: {
    bool outside;
    int i = item_at(AWnd, *S, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)}, outside);
    return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
  }
  case LB_GETHORIZONTALEXTENT:
    return S->HorzExtent;
  case LB_SETHORIZONTALEXTENT:
    S->HorzExtent = std::max(0, static_cast<int>(AWParam));
    S->HorzPos = std::clamp(S->HorzPos, 0, std::max(0, S->HorzExtent - rect_width(client_of(AWnd))));
    update_scroll(AWnd, *S);
    invalidate(AWnd, *S);
    return 0;
  case LB_SETCOLUMNWIDTH:
    return 0;
  case LB_SETTABSTOPS: {
    S->TabStops.clear();
    auto* stops = reinterpret_cast<const int*>(ALParam);
    // Dialog units of a quarter character; a list box without stops has one every 32.
    int unit = 1;
    {
      HDC dc = GetDC(AWnd);
      HFONT old = select_control_font(dc, S->Font);
      TEXTMETRICW tm{};
      GetTextMetricsW(dc, &tm);
      if (old) SelectObject(dc, old);
      ReleaseDC(AWnd, dc);
      unit = std::max<int>(1, tm.tmAveCharWidth);
    }
    if (AWParam == 1 && stops) S->TabStops.push_back(stops[0] * unit / 4);
    else
      for (WPARAM i = 0; stops && i < AWParam; ++i) S->TabStops.push_back(stops[i] * unit / 4);
    invalidate(AWnd, *S);
    return TRUE;
  }
  case LB_GETLOCALE:
    return S->Locale;
  case LB_SETLOCALE: {
    DWORD old = S->Locale;
    S->Locale = static_cast<DWORD>(AWParam);
    return old;
  }
  case LB_GETLISTBOXINFO:
    return visible_count(AWnd, *S, S->Top);
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace

LRESULT listbox_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCDESTROY) {
    if (auto state = lists().Release(AWnd)) {
      for (int i = static_cast<int>(state->Items.size()) - 1; i >= 0; --i)
        send_delete_item(AWnd, *state, i, state->Items[static_cast<std::size_t>(i)].Data);
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  auto held = lists().Hold(AWnd);
  ListBoxState* state = held.get();
  return list_message(AWnd, state, AMsg, AWParam, ALParam);
}

LRESULT combolbox_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCCREATE) {
    ListBoxState* state = lists().Hold(AWnd).get();
    state->InCombo = true;
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    state->Combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
  }
  if (AMsg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  if (AMsg == WM_LBUTTONDOWN || AMsg == WM_LBUTTONDBLCLK || AMsg == WM_RBUTTONDOWN) {
    // A press outside the dropped list closes it without a choice.
    RECT client = client_of(AWnd);
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    ListBoxState* state = lists().Get(AWnd);
    if (state && state->Combo && !point_in_rect(client, p)) {
      SendMessageW(state->Combo, WM_COMMAND, MAKELONG(0, 0x7FF2), reinterpret_cast<LPARAM>(AWnd));
      return 0;
    }
  }
  return listbox_proc(AWnd, AMsg, AWParam, ALParam);
}

} // namespace kx::win::detail
