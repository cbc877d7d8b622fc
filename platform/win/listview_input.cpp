// The list view's keyboard and mouse: moving the focus and the selection, type-ahead search,
// clicks with Shift and Ctrl, the right button's context menu, wheel and scroll bars.

#include <algorithm>

#include "platform/rtl/winnls.h"
#include "platform/win/internal.h"
#include "platform/win/listview.h"

namespace kx::win::detail {
namespace {

// Letters typed within this time search on from what was typed before.
constexpr ULONGLONG kSearchPause = 1000;

// Reads the modifiers when the notification is built; mouse handling takes Ctrl and Shift from the
// message's key mask instead.
UINT key_flags() {
  UINT flags = 0;
  if (key_down(VK_MENU)) flags |= LVKF_ALT;
  if (key_down(VK_CONTROL)) flags |= LVKF_CONTROL;
  if (key_down(VK_SHIFT)) flags |= LVKF_SHIFT;
  return flags;
}

// Moves the focus to AIndex the way keys do: Ctrl moves only the focus, Shift selects from the
// mark, otherwise the item becomes the only one selected.
void move_focus(HWND AWnd, ListViewState& S, int AIndex) {
  if (!lv_valid(S, AIndex)) return;
  bool single = window_style(AWnd) & LVS_SINGLESEL;
  bool shift = key_down(VK_SHIFT) && !single;
  bool ctrl = key_down(VK_CONTROL);
  // In a single-selection list shift is always false, so Ctrl+Shift with a movement key moves only
  // the focus there.
  if (ctrl && !shift) {
    lv_set_state(AWnd, AIndex, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (shift) {
    // Without a valid mark the range starts and ends at AIndex. With the mark at 2, Shift+Down
    // from 5 selects 2 to 6, and Ctrl held as well keeps the other selected items.
    int mark = lv_valid(S, S.Mark) ? S.Mark : AIndex;
    lv_select_range(AWnd, mark, AIndex, ctrl);
    // The mark stays at the fixed end, so the next Shift step grows or shrinks the same range.
    S.Mark = mark;
  } else {
    lv_select_only(AWnd, AIndex);
  }
  lv_ensure_visible(AWnd, S, AIndex);
}

// AItem may be -1: clicks on empty space are reported too, unlike in activate, which then sends
// nothing.
void notify_click(HWND AWnd, UINT ACode, int AItem, int AColumn, POINT APoint) {
  NMITEMACTIVATE nm{};
  nm.hdr = NMHDR{AWnd, control_id(AWnd), ACode};
  nm.iItem = AItem;
  nm.iSubItem = AColumn;
  nm.ptAction = APoint;
  nm.uKeyFlags = key_flags();
  lv_notify(AWnd, nm.hdr);
}

void activate(HWND AWnd, int AItem, int AColumn, POINT APoint) {
  if (AItem >= 0) lv_notify_item(AWnd, LVN_ITEMACTIVATE, AItem, AColumn, 0, 0, 0, APoint, 0);
}

// Tries each item once, wrapping at the end: with 5 items and AFrom 4 the order is 4, 0, 1, 2, 3.
// AFrom may equal the count, and an empty list returns -1 before any division by zero.
int search(HWND AWnd, ListViewState& S, const String& AText, int AFrom) {
  int count = lv_count(S);
  for (int n = 0; n < count; ++n) {
    int i = (AFrom + n) % count;
    // Cutting the caption to the length of AText turns the equality test into a prefix test: "ap"
    // matches "Apple" through "Ap".
    String text = lv_text(AWnd, S, i, 0).substr(0, AText.size());
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str(), static_cast<int>(text.size()),
                       AText.c_str(), static_cast<int>(AText.size())) == CSTR_EQUAL)
      return i;
  }
  return -1;
}

} // namespace

LRESULT lv_key_down(HWND AWnd, WPARAM AKey, LPARAM AData) {
  NMLVKEYDOWN nm{};
  nm.hdr = NMHDR{AWnd, control_id(AWnd), LVN_KEYDOWN};
  nm.wVKey = static_cast<WORD>(AKey);
  nm.flags = static_cast<UINT>(HIWORD(AData));
  // The parent hears of the key before the count and focus are read, so items it adds or removes
  // in its handler are taken into account.
  lv_notify(AWnd, nm.hdr);
  auto held = list_views().Hold(AWnd);
  ListViewState& S = *held;
  int count = lv_count(S);
  int focus = lv_valid(S, S.Focus) ? S.Focus : -1;
  int page = std::max(1, lv_rows_per_page(AWnd, S));
  switch (AKey) {
  case VK_UP:
    if (count) move_focus(AWnd, S, focus < 0 ? 0 : std::max(0, focus - 1));
    break;
  case VK_DOWN:
    if (count) move_focus(AWnd, S, focus < 0 ? 0 : std::min(count - 1, focus + 1));
    break;
  case VK_HOME:
    if (count) move_focus(AWnd, S, 0);
    break;
  case VK_END:
    if (count) move_focus(AWnd, S, count - 1);
    break;
  case VK_PRIOR: {
    if (!count) break;
    // The first step goes to the top of the page, the next a page up.
    int target = focus == S.Top ? focus - (page - 1) : S.Top;
    // With 10 rows, top 20 and focus 25, the first press goes to 20 and the next to 11, which
    // leaves one row of overlap.
    move_focus(AWnd, S, std::max(0, focus < 0 ? 0 : target));
    break;
  }
  case VK_NEXT: {
    if (!count) break;
    int bottom = S.Top + page - 1;
    int target = focus == bottom ? focus + (page - 1) : bottom;
    // bottom may lie past the last item: 4 items on a page of 10 give 9, cut to 3.
    move_focus(AWnd, S, std::min(count - 1, focus < 0 ? 0 : target));
    break;
  }
  case VK_LEFT:
    lv_set_scroll_x(AWnd, S, S.ScrollX - 30);
    break;
  case VK_RIGHT:
    lv_set_scroll_x(AWnd, S, S.ScrollX + 30);
    break;
  case VK_SPACE:
    if (focus < 0) break;
    if (key_down(VK_CONTROL) && !(window_style(AWnd) & LVS_SINGLESEL)) {
      UINT selected = S.Items[static_cast<std::size_t>(focus)].State & LVIS_SELECTED;
      // Only the selected bit is in the mask, so toggling leaves the focus alone.
      lv_set_state(AWnd, focus, selected ? 0 : LVIS_SELECTED, LVIS_SELECTED);
      S.Mark = focus;
    } else if (!(S.Items[static_cast<std::size_t>(focus)].State & LVIS_SELECTED)) {
      lv_select_only(AWnd, focus);
    }
    break;
  case VK_RETURN: {
    NMHDR ret{AWnd, control_id(AWnd), NM_RETURN};
    lv_notify(AWnd, ret);
    activate(AWnd, focus, 0, POINT{});
    break;
  }
  default:
    return DefWindowProcW(AWnd, WM_KEYDOWN, AKey, AData);
  }
  return 0;
}

// Typing the start of a caption moves to the next item that starts so; one letter typed again
// steps through the items that start with it.
void lv_char(HWND AWnd, WCHAR AChar) {
  // Drops control characters such as Backspace, Enter and Escape, which also arrive as characters.
  if (AChar < u' ' || key_down(VK_CONTROL)) return;
  auto held = list_views().Hold(AWnd);
  ListViewState& S = *held;
  if (!lv_count(S)) return;
  ULONGLONG now = GetTickCount64();
  if (now - S.SearchTime > kSearchPause) S.Search.clear();
  S.SearchTime = now;
  bool repeated = S.Search.size() == 1 && S.Search[0] == AChar;
  int start = lv_valid(S, S.Focus) ? S.Focus : 0;
  int found = -1;
  if (repeated) {
    // Search stays one letter long, so a third press steps on again. The focused item is tried
    // last and is found again if it is the only match.
    found = search(AWnd, S, S.Search, start + 1);
  } else {
    S.Search += AChar;
    // A first letter looks past the focused item, but further letters start at it: if "a" led to
    // "Apple", adding "p" stays there.
    found = search(AWnd, S, S.Search, S.Search.size() == 1 ? start + 1 : start);
  }
  // The selection stays as it was, and the unmatched text remains in Search until the pause has
  // passed.
  if (found < 0) {
    MessageBeep(0);
    return;
  }
  lv_select_only(AWnd, found);
  lv_ensure_visible(AWnd, S, found);
}

void lv_mouse(HWND AWnd, UINT AMsg, WPARAM AKeys, POINT APoint) {
  auto held = list_views().Hold(AWnd);
  ListViewState& S = *held;
  int column = -1;
  int item = lv_hit(AWnd, S, APoint, &column, nullptr);
  bool single = window_style(AWnd) & LVS_SINGLESEL;
  bool ctrl = (AKeys & MK_CONTROL) && !single;
  bool shift = (AKeys & MK_SHIFT) && !single;
  switch (AMsg) {
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
    if (GetFocus() != AWnd) SetFocus(AWnd);
    if (item >= 0) {
      if (shift) {
        int mark = lv_valid(S, S.Mark) ? S.Mark : item;
        lv_select_range(AWnd, mark, item, ctrl);
        S.Mark = mark;
      } else if (ctrl) {
        UINT selected = S.Items[static_cast<std::size_t>(item)].State & LVIS_SELECTED;
        // Selection and focus change in one call: for a selected item the new state is only
        // LVIS_FOCUSED, which clears the selection.
        lv_set_state(AWnd, item, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        S.Mark = item;
      } else if (AMsg == WM_LBUTTONDOWN || !(S.Items[static_cast<std::size_t>(item)].State & LVIS_SELECTED)) {
        lv_select_only(AWnd, item);
      }
    } else if (!ctrl && !shift) {
      lv_set_state(AWnd, -1, 0, LVIS_SELECTED);
    }
    // Returning before PressedItem is set means the button-up after a double click finds -1 and
    // sends no second NM_CLICK.
    if (AMsg == WM_LBUTTONDBLCLK) {
      notify_click(AWnd, NM_DBLCLK, item, column, APoint);
      activate(AWnd, item, column, APoint);
      return;
    }
    // -2 keeps a press on empty space apart from no press at all, so its release still sends
    // NM_CLICK.
    S.PressedItem = item >= 0 ? item : -2;
    SetCapture(AWnd);
    return;
  case WM_LBUTTONUP:
    if (S.PressedItem == -1) return;
    // Cleared first, because ReleaseCapture and the parent's handler can send messages back to
    // this window.
    S.PressedItem = -1;
    if (GetCapture() == AWnd) ReleaseCapture();
    notify_click(AWnd, NM_CLICK, item, column, APoint);
    return;
  case WM_RBUTTONDOWN:
  case WM_RBUTTONDBLCLK:
    if (GetFocus() != AWnd) SetFocus(AWnd);
    // The item under the mouse becomes the selection unless it is part of it already.
    if (item >= 0 && !(S.Items[static_cast<std::size_t>(item)].State & LVIS_SELECTED))
      lv_select_only(AWnd, item);
    else if (item >= 0)
      lv_set_state(AWnd, item, LVIS_FOCUSED, LVIS_FOCUSED);
    else if (!ctrl && !shift)
      lv_set_state(AWnd, -1, 0, LVIS_SELECTED);
    if (AMsg == WM_RBUTTONDBLCLK) {
      notify_click(AWnd, NM_RDBLCLK, item, column, APoint);
      return;
    }
    S.RightPressed = true;
    return;
  case WM_RBUTTONUP: {
    // Ignores a release whose press went to another window, and the one that ends a double click.
    if (!S.RightPressed) return;
    S.RightPressed = false;
    NMITEMACTIVATE nm{};
    nm.hdr = NMHDR{AWnd, control_id(AWnd), NM_RCLICK};
    nm.iItem = item;
    nm.iSubItem = column;
    nm.ptAction = APoint;
    nm.uKeyFlags = key_flags();
    // Unless the parent handled the click, the context menu is asked for.
    if (lv_notify(AWnd, nm.hdr) == 0 && IsWindow(AWnd)) {
      // The parent may have destroyed the list while handling the click, hence the IsWindow test.
      // WM_CONTEXTMENU takes screen coordinates.
      POINT screen = APoint;
      ClientToScreen(AWnd, &screen);
      SendMessageW(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), MAKELPARAM(screen.x, screen.y));
    }
    return;
  }
  default:
    return;
  }
}

void lv_scroll(HWND AWnd, bool AVertical, WORD ACode) {
  auto held = list_views().Hold(AWnd);
  ListViewState& S = *held;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(AWnd, AVertical ? SB_VERT : SB_HORZ, &info);
  // Vertical positions count rows, horizontal ones pixels.
  int line = AVertical ? 1 : 30;
  int page = AVertical ? std::max(1, lv_rows_per_page(AWnd, S)) : std::max(1, rect_width(lv_client(AWnd)));
  int pos = AVertical ? S.Top : S.ScrollX;
  switch (ACode) {
  case SB_LINEUP:
    pos -= line;
    break;
  case SB_LINEDOWN:
    pos += line;
    break;
  case SB_PAGEUP:
    pos -= page;
    break;
  case SB_PAGEDOWN:
    pos += page;
    break;
  case SB_THUMBTRACK:
  case SB_THUMBPOSITION:
    // nTrackPos holds the full 32-bit position, while the scroll message itself carries only 16
    // bits.
    pos = info.nTrackPos;
    break;
  case SB_TOP:
    pos = 0;
    break;
  case SB_BOTTOM:
    pos = info.nMax;
    break;
  default:
    return;
  }
  // pos is not limited here: a line up from 0 passes -1 on.
  if (AVertical)
    lv_set_top(AWnd, S, pos);
  else
    lv_set_scroll_x(AWnd, S, pos);
}

void lv_wheel(HWND AWnd, int ADelta) {
  auto held = list_views().Hold(AWnd);
  ListViewState& S = *held;
  // Stays 3 if the system setting can't be read.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  S.WheelRest += ADelta;
  int notches = S.WheelRest / WHEEL_DELTA;
  // Keeps the part of a notch left over, for fine-grained wheels: three deltas of 50 add up to
  // 150, which gives one notch and a rest of 30. Division rounds towards zero, so -150 likewise
  // leaves -30.
  S.WheelRest -= notches * WHEEL_DELTA;
  if (notches == 0) return;
  // The system's "a page per notch" setting is the largest line count.
  int step = lines == 0xFFFFFFFF ? std::max(1, lv_rows_per_page(AWnd, S)) : static_cast<int>(lines);
  // A positive delta scrolls up: two notches of 3 lines take Top from 10 to 4.
  lv_set_top(AWnd, S, S.Top - notches * step);
}

} // namespace kx::win::detail
