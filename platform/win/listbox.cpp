// The "LISTBOX" control and the list of a combo box ("ComboLBox"): items with text and data,
// sorted or in order, single, multiple and extended selection, owner-drawn items of fixed or
// variable height, geometry and the window scroll bars, and the LB_ messages.

#include <algorithm>
#include <limits>
#include <new>

#include "platform/rtl/StrRoutines.h"
#include "platform/win/internal.h"
#include "platform/win/listbox.h"

namespace kx::win::detail {
namespace listbox {

// The store is allocated on first use and never deleted here, so it has no destructor run at
// process exit and stays usable for windows that are torn down late.
ControlStore<ListBoxState>& lists() {
  static auto* store = new ControlStore<ListBoxState>;
  return *store;
}

RECT client_of(HWND AWnd) {
  RECT r{};
  GetClientRect(AWnd, &r);
  return r;
}

// For a combo box's list the owner is the combo box itself, not the combo box's parent; otherwise
// it is the list's parent. Callers check for null before sending.
HWND owner_of(HWND AWnd, const ListBoxState& S) { return S.InCombo ? S.Combo : control_parent(AWnd); }
UINT owner_type(const ListBoxState& S) { return S.InCombo ? ODT_COMBOBOX : ODT_LISTBOX; }
// Owner messages about a dropped list name the combo box as their control, both here and through
// owner_id. The list's own window stands in while Combo is null.
HWND item_window(HWND AWnd, const ListBoxState& S) { return S.InCombo && S.Combo ? S.Combo : AWnd; }
UINT owner_id(HWND AWnd, const ListBoxState& S) { return control_id(item_window(AWnd, S)); }

// Unlike owner_id, this sends the list's own control id and window even inside a combo box, so the
// combo box receives the notification as coming from its list.
void notify(HWND AWnd, const ListBoxState& S, WORD ACode) {
  HWND owner = S.InCombo ? S.Combo : control_parent(AWnd);
  if (!owner) return;
  SendMessageW(owner, WM_COMMAND, MAKELONG(static_cast<WORD>(control_id(AWnd)), ACode), reinterpret_cast<LPARAM>(AWnd));
}

void notify_selchange(HWND AWnd, const ListBoxState& S) {
  // A plain list box reports selection changes only with LBS_NOTIFY. A combo box's list reports
  // them whatever its style.
  if (S.InCombo || (style_of(AWnd) & LBS_NOTIFY)) notify(AWnd, S, LBN_SELCHANGE);
}

// The control's font must be selected into the DC before measuring, and the former one is put back
// before the DC is released. The result is at least 1, so it can serve as a divisor or a row
// height.
int font_height(HWND AWnd, HFONT AFont) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, AFont);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  return std::max<int>(1, tm.tmHeight);
}

// The structure goes out with ADefault as its height, so an owner that leaves the field alone gets
// the default. Whatever comes back is raised to at least 1, because a row of no height would break
// hit testing and scrolling.
int measure_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData, int ADefault) {
  HWND owner = owner_of(AWnd, S);
  if (!owner) return ADefault;
  MEASUREITEMSTRUCT mi{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(AIndex), 0, static_cast<UINT>(ADefault), AData};
  SendMessageW(owner, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
  return std::max<int>(1, static_cast<int>(mi.itemHeight));
}

// Per-item heights count only in a variable-height list. An index outside the items falls back to
// the common height, which lets callers ask for the rectangle of item 0 in an empty list.
int height_of(const ListBoxState& S, DWORD AStyle, int AIndex) {
  if (variable(AStyle) && valid(S, AIndex)) return S.Items[static_cast<std::size_t>(AIndex)].Height;
  return S.ItemHeight;
}

// How many items fit whole from ATop on.
int visible_count(HWND AWnd, const ListBoxState& S, int ATop) {
  int height = rect_height(client_of(AWnd));
  DWORD style = style_of(AWnd);
  // With a client height of 100 and rows of 16 this gives 6; the partly shown seventh row is not
  // counted. The result is at least 1 even in a tiny window, so paging and scrolling always
  // advance.
  if (!variable(style)) return std::max(1, height / std::max(1, S.ItemHeight));
  int n = 0, used = 0;
  for (int i = ATop; i < count(S); ++i) {
    used += height_of(S, style, i);
    if (used > height) break;
    ++n;
  }
  return std::max(1, n);
}

// The rectangle is in client coordinates, measured from the top item, and may lie outside the
// window. With Top 3 and rows of 16, item 5 starts at y 32 and item 1 at y -32. The cost grows
// with the distance from Top.
RECT item_rect(HWND AWnd, const ListBoxState& S, int AIndex) {
  RECT client = client_of(AWnd);
  DWORD style = style_of(AWnd);
  int y = 0;
  if (AIndex >= S.Top)
    for (int i = S.Top; i < AIndex; ++i) y += height_of(S, style, i);
  else
    for (int i = AIndex; i < S.Top; ++i) y -= height_of(S, style, i);
  // The row is as wide as the larger of the window and the horizontal extent, then shifted left by
  // the scroll position, so its left edge is negative once scrolled.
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
  // A point above the window yields the item just before the top one, or 0 at the start, so moving
  // to the result brings one more item into view.
  if (APoint.y < 0) return std::max(0, S.Top - 1);
  int y = 0;
  for (int i = S.Top; i < count(S); ++i) {
    int h = height_of(S, style, i);
    if (APoint.y < y + h) return i;
    y += h;
  }
  // The point is below the last item. The last index is still returned, so callers that need a
  // real hit must look at AOutside.
  AOutside = true;
  return count(S) - 1;
}

// This is the largest Top that still fills the window, and the upper limit for every clamp of Top
// in this code. With 20 items of which 6 fit, it is 14.
int max_top(HWND AWnd, const ListBoxState& S) {
  DWORD style = style_of(AWnd);
  if (!variable(style)) return std::max(0, count(S) - visible_count(AWnd, S, 0));
  // Variable heights are added up from the last item backwards until the next one would no longer
  // fit.
  int height = rect_height(client_of(AWnd)), used = 0;
  int top = count(S);
  while (top > 0 && used + height_of(S, style, top - 1) <= height) used += height_of(S, style, --top);
  // If even the last item is taller than the window, the loop leaves top equal to the count, so it
  // is cut to the last index. An empty list gives 0.
  return std::min(top, std::max(0, count(S) - 1));
}

void update_scroll(HWND AWnd, ListBoxState& S) {
  // SetScrollInfo can show or hide a bar, which resizes the client area and can lead back here, so
  // InUpdate stops the recursion. While Redraw is off nothing is updated.
  if (S.InUpdate || !S.Redraw) return;
  S.InUpdate = true;
  DWORD style = style_of(AWnd);
  UINT keep = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
  if (S.HasVScroll) {
    // A scroll bar's greatest position is its maximum minus the page plus 1. With 20 items and a
    // page of 6 that is 19 - 6 + 1 = 14, the same limit that max_top gives.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS | keep, 0, std::max(0, count(S) - 1),
                    static_cast<UINT>(visible_count(AWnd, S, S.Top)), S.Top, 0};
    // The number of items that fit differs from place to place with variable heights. Taking the
    // page from the last full screen keeps the thumb's size steady and its end position equal to
    // max_top.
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
  // The item's own rectangle moves with horizontal scrolling, so the sides are taken from the
  // client area to repaint the full visible row.
  r.left = client.left;
  r.right = client.right;
  InvalidateRect(AWnd, &r, TRUE);
}

// Any value may be passed, since it is clamped first. Nothing is repainted when the clamped value
// is already the top.
void set_top(HWND AWnd, ListBoxState& S, int ATop) {
  ATop = std::clamp(ATop, 0, max_top(AWnd, S));
  if (ATop == S.Top) return;
  S.Top = ATop;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
}

void set_horz(HWND AWnd, ListBoxState& S, int APos) {
  // With an extent of 500 and a window 300 wide the position may run from 0 to 200. An extent that
  // fits in the window leaves only 0.
  int room = std::max(0, S.HorzExtent - rect_width(client_of(AWnd)));
  APos = std::clamp(APos, 0, room);
  if (APos == S.HorzPos) return;
  S.HorzPos = APos;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
}

// Scrolls by as little as needed: an item above the window becomes the top one, an item below it
// becomes the last whole one, and an item already in view moves nothing.
void make_visible(HWND AWnd, ListBoxState& S, int AIndex, bool APartialOk) {
  if (!valid(S, AIndex)) return;
  if (AIndex < S.Top) {
    set_top(AWnd, S, AIndex);
    return;
  }
  int visible = visible_count(AWnd, S, S.Top);
  if (AIndex < S.Top + visible) return;
  // The item right after the last whole one may be showing in part, and the caller accepts that.
  if (APartialOk && AIndex == S.Top + visible) return;
  if (!variable(style_of(AWnd))) {
    // With 6 rows visible and item 9 wanted, the top becomes 9 - 6 + 1 = 4, which shows items 4 to
    // 9.
    set_top(AWnd, S, AIndex - visible + 1);
    return;
  }
  // Rows of different height need a walk back from the wanted item, adding items above it while
  // they still fit with it.
  int top = AIndex;
  int height = rect_height(client_of(AWnd)), used = height_of(S, style_of(AWnd), AIndex);
  while (top > 0 && used + height_of(S, style_of(AWnd), top - 1) <= height) used += height_of(S, style_of(AWnd), --top);
  set_top(AWnd, S, top);
}

void set_caret(HWND AWnd, ListBoxState& S, int AIndex) {
  if (S.Caret == AIndex) return;
  // Both the old and the new row are repainted, so the focus mark moves. An index of -1 is ignored
  // by invalidate_item.
  invalidate_item(AWnd, S, S.Caret);
  S.Caret = AIndex;
  invalidate_item(AWnd, S, S.Caret);
}

bool is_selected(const ListBoxState& S, DWORD AStyle, int AIndex) {
  if (!valid(S, AIndex)) return false;
  // Multiple-selection lists keep a flag in each item, while single-selection lists use only
  // Current. The two are not kept in step, so selection must be read according to the style.
  return multi(AStyle) ? S.Items[static_cast<std::size_t>(AIndex)].Selected : S.Current == AIndex;
}

// Single selection; answers whether it changed.
bool select_single(HWND AWnd, ListBoxState& S, int AIndex) {
  if (style_of(AWnd) & LBS_NOSEL) return false;
  // An invalid index means clearing the selection. The comparison that follows then reports no
  // change if nothing was selected.
  if (!valid(S, AIndex)) AIndex = -1;
  if (S.Current == AIndex) return false;
  invalidate_item(AWnd, S, S.Current);
  S.Current = AIndex;
  invalidate_item(AWnd, S, AIndex);
  return true;
}

// Changes one item's flag for multiple-selection lists and answers whether it really changed, so
// that callers can add up the results. It touches neither the caret nor the anchor.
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
  // Lists with strings compare the text here without regard to case; only an owner-drawn list
  // without strings asks its owner. With no owner all items count as equal, so insertion order
  // stays.
  if (has_strings(style)) return AnsiCompareText(A.Text, B.Text);
  HWND owner = owner_of(AWnd, S);
  if (!owner) return 0;
  COMPAREITEMSTRUCT ci{owner_type(S), owner_id(AWnd, S), item_window(AWnd, S), static_cast<UINT>(AIndexA), A.Data,
                       static_cast<UINT>(AIndexB), B.Data, S.Locale};
  return static_cast<int>(SendMessageW(owner, WM_COMPAREITEM, ci.CtlID, reinterpret_cast<LPARAM>(&ci)));
}

// The same message parameter is a text pointer in a list with strings and the item's data in one
// without. A null text pointer gives an item with empty text.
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
    // The new item goes before the first one that sorts after it, and so behind its equals: adding
    // "b" to "a", "b", "c" gives index 2. The search runs from the start and relies on the
    // existing items being in order. The new item has no place yet, so its index is passed as -1.
    AIndex = count(S);
    for (int i = 0; i < count(S); ++i)
      if (compare_items(AWnd, S, AItem, -1, S.Items[static_cast<std::size_t>(i)], i) < 0) {
        AIndex = i;
        break;
      }
  } else if (AIndex < 0 || AIndex > count(S)) {
    // An index past the end is an error, while a negative one appends. An index equal to the count
    // is valid and also appends.
    if (AIndex > count(S)) return LB_ERR;
    AIndex = count(S);
  }
  AItem.Height = S.ItemHeight;
  // The height is asked for before the item is inserted, so the owner gets the future index while
  // the list still has its old count.
  if (variable(style)) AItem.Height = measure_item(AWnd, S, AIndex, AItem.Data, S.ItemHeight);
  S.Items.insert(S.Items.begin() + AIndex, std::move(AItem));
  // Indexes at or after the insertion point move along with their items: with Current at 2, an
  // insertion at 2 makes it 3. A value of -1 stays as it is, because AIndex is not negative here.
  if (S.Current >= AIndex) ++S.Current;
  if (S.Caret >= AIndex) ++S.Caret;
  if (S.Anchor >= AIndex) ++S.Anchor;
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  return AIndex;
}

void send_delete_item(HWND AWnd, const ListBoxState& S, int AIndex, ULONG_PTR AData) {
  DWORD style = style_of(AWnd);
  // Owner-drawn lists report each removed item, other lists only those with nonzero data, and
  // lists without data none.
  if (no_data(style) || (!owner_draw(style) && !AData)) return;
  HWND owner = owner_of(AWnd, S);
  if (!owner) return;
  DELETEITEMSTRUCT di{owner_type(S), owner_id(AWnd, S), static_cast<UINT>(AIndex), item_window(AWnd, S), AData};
  SendMessageW(owner, WM_DELETEITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
}

LRESULT delete_item(HWND AWnd, ListBoxState& S, int AIndex) {
  if (!valid(S, AIndex)) return LB_ERR;
  // The data is copied out before the erase, because the owner is told only at the end, when the
  // item is gone and the indexes are consistent again.
  ULONG_PTR data = S.Items[static_cast<std::size_t>(AIndex)].Data;
  S.Items.erase(S.Items.begin() + AIndex);
  // A selection or anchor on the deleted item is lost, and one behind it moves down by one.
  auto shift = [&](int& AValue) {
    if (AValue == AIndex) AValue = -1;
    else if (AValue > AIndex) --AValue;
  };
  shift(S.Current);
  // The caret keeps its index when its own item goes, so it lands on the following item. Only when
  // the last item was deleted does it step back: of 5 items, deleting item 4 moves it to 3, and
  // deleting the sole item makes it -1.
  if (S.Caret > AIndex || (S.Caret == AIndex && S.Caret >= count(S))) --S.Caret;
  shift(S.Anchor);
  S.Top = std::clamp(S.Top, 0, max_top(AWnd, S));
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  send_delete_item(AWnd, S, AIndex, data);
  return count(S);
}

void reset(HWND AWnd, ListBoxState& S) {
  // The items are moved out first, so an owner that queries the list while handling the delete
  // messages finds it already empty. The messages then run from the last item to the first.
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
  // An empty list must leave here, since the count is the divisor in the loop below.
  if (n == 0) return LB_ERR;
  DWORD style = style_of(AWnd);
  // The search begins after the start item, wraps round, and tests the start item last: with 5
  // items and a start of 3 the order is 4, 0, 1, 2, 3. An index out of range becomes -1, which
  // begins at item 0.
  int start = (AStart < -1 || AStart >= n) ? -1 : AStart;
  String text;
  if (has_strings(style) && ALParam) text = reinterpret_cast<LPCWSTR>(ALParam);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const Item& item = S.Items[static_cast<std::size_t>(i)];
    // Without strings the parameter is compared with the item's data, and AExact makes no
    // difference.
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
  // Callers may pass an index beyond either end. The clamp needs at least one item, which the
  // check above ensures.
  AIndex = std::clamp(AIndex, 0, count(S) - 1);
  DWORD style = style_of(AWnd);
  bool changed = false;
  if (style & LBS_EXTENDEDSEL) {
    if (AShift) {
      // Shift extends from the anchor, which stays put: from anchor 2, moving to 5 selects 2 to 5,
      // and moving back to 3 leaves 2 to 3. Without an anchor the caret's old place becomes one,
      // so this must run before set_caret.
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

LRESULT set_count(HWND AWnd, ListBoxState& S, WPARAM ACount) {
  if (!no_data(style_of(AWnd))) return LB_ERR;
  // Indexes are int throughout, so a larger count is refused. A negative number passed by the
  // caller arrives as a huge unsigned one and fails here too.
  if (ACount > static_cast<WPARAM>(std::numeric_limits<int>::max())) return LB_ERRSPACE;
  try {
    // Existing items keep their selection when the list grows. New ones have a height of 0, which
    // does no harm because lists without data are never variable and use the common ItemHeight.
    S.Items.resize(ACount);
  } catch (const std::bad_alloc&) {
    return LB_ERRSPACE;
  }
  const int n = count(S);
  for (int* index : {&S.Current, &S.Caret, &S.Anchor})
    if (*index >= n) *index = -1;
  S.Top = std::clamp(S.Top, 0, max_top(AWnd, S));
  invalidate(AWnd, S);
  update_scroll(AWnd, S);
  return LB_OKAY;
}

namespace {

// Handles the LB_ messages and passes unknown ones on to DefWindowProcW. S must not be null.
// Selecting by message sends no LBN_SELCHANGE from here.
LRESULT list_message(HWND AWnd, ListBoxState* S, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  DWORD style = style_of(AWnd);
  switch (AMsg) {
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
    // The message carries no buffer size, so the caller must provide room for the LB_GETTEXTLEN
    // result plus the terminating zero.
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
    return set_count(AWnd, *S, AWParam);
  case LB_DIR:
  case LB_ADDFILE:
    return LB_ERR;
  // --- selection ----------------------------------------------------------------------------------
  case LB_SETCURSEL: {
    if (multi(style)) return LB_ERR;
    int i = static_cast<int>(AWParam);
    // An invalid index, -1 included, clears the selection and still answers LB_ERR, so that result
    // does not mean that nothing happened.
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
    // A multiple-selection list has no single current item, so the answer is the caret, selected
    // or not.
    if (multi(style)) return valid(*S, S->Caret) ? S->Caret : LB_ERR;
    return valid(*S, S->Current) ? S->Current : LB_ERR;
  case LB_SETSEL: {
    if (!multi(style)) return LB_ERR;
    // The index comes in ALParam and the new state in AWParam, the other way round from most of
    // the index messages here. An index of -1 addresses all items.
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
    // At most AWParam indexes are written, in ascending order, and the number written is returned.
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
      // The extended form carries the action in the order of its ends: 3 and 7 select items 3 to
      // 7, while 7 and 3 deselect them. This must be read before the swap below.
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
    // A nonzero low word of ALParam means that a partly visible item is good enough.
    make_visible(AWnd, *S, i, LOWORD(ALParam) != 0);
    return 0;
  }
  case LB_GETCARETINDEX:
    return valid(*S, S->Caret) ? S->Caret : (S->Items.empty() ? LB_ERR : 0);
  // --- geometry -------------------------------------------------------------------------------------
  case LB_GETTOPINDEX:
    return S->Top;
  case LB_SETTOPINDEX:
    // Index 0 is accepted even for an empty list; other indexes must name an existing item.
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
      // A new common row height can leave a part of a row at the bottom, so the window's height is
      // fitted again. Variable lists skip this, as their rows share no height.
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
    // A smaller extent can leave the old position beyond the new limit, so it is pulled back
    // before the scroll bar is updated.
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
      // The average character width depends on the font, so the list's own font must be selected.
      // With an average width of 8, a stop of 32 becomes 32 * 8 / 4 = 64 pixels.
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
    // The locale is passed to the owner with WM_COMPAREITEM. Items already in the list are not
    // sorted again.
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
} // namespace listbox

using namespace listbox;


LRESULT listbox_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCDESTROY) {
    // The state is taken out of the store first, and the local keeps it for the delete messages
    // that follow. This is the last message a window gets, so it must not reach Hold below.
    if (auto state = lists().Release(AWnd)) {
      for (int i = static_cast<int>(state->Items.size()) - 1; i >= 0; --i)
        send_delete_item(AWnd, *state, i, state->Items[static_cast<std::size_t>(i)].Data);
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  // The local stays in scope until both handlers are done, since they work through the raw pointer
  // taken from it.
  auto held = lists().Hold(AWnd);
  ListBoxState* state = held.get();
  bool handled = false;
  // Window messages are tried first. Only what they leave unhandled goes on to the LB_ messages.
  LRESULT result = window_message(AWnd, state, AMsg, AWParam, ALParam, handled);
  if (handled) return result;
  return list_message(AWnd, state, AMsg, AWParam, ALParam);
}

LRESULT combolbox_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCCREATE) {
    ListBoxState* state = lists().Hold(AWnd).get();
    // The link to the combo box is set before the message is passed on, so the rest of the
    // creation already treats the combo box as owner. The combo box passes its window as the
    // creation parameter.
    state->InCombo = true;
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    state->Combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
  }
  // A click in the dropped list must not take activation from the window that holds the combo box.
  // The click itself is still delivered.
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
