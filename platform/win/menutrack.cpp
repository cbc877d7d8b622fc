// The modal menu loop behind TrackPopupMenu(Ex), menu bars and the system menu: popup windows of the
// private menu class, the keyboard (arrows, Enter, Esc, mnemonics, Left and Right into and out of
// sub-menus and along the bar) and the mouse, the notifications to the owner window, and the command
// chosen.

#include <algorithm>

#include "platform/win/menus.h"

namespace kx::win::detail {

namespace {

// Runs the modal loop that shows menus, follows keyboard and mouse, and delivers the chosen
// command. An entry point fills a Tracker on its stack, announces the menu through begin, sets up
// level 0 and calls run, which feeds messages to on_key, on_char and on_mouse. These open and
// close sub-menus as a stack of levels, with the deepest last, until choose or a cancelling action
// sets End; run then closes the popups, and post_command posts the result. Menus are looked up by
// handle under short locks, and messages to the owner are sent outside them, because its handlers
// may change or destroy menus. Code after such a message must therefore look things up again.
struct Level {
  HMENU Menu = nullptr;
  HWND Wnd = nullptr;
  bool Bar = false;
};

// State of one tracking session. Levels[0] is the root, either the bar or the first popup, and
// each further level is a sub-menu opened from the one before it. The key and character handlers
// expect at least one level.
struct Tracker {
  HWND Owner = nullptr;
  UINT Flags = 0;
  bool System = false;
  bool Popup = true; // TrackPopupMenu rather than the menu bar
  std::vector<Level> Levels;
  RECT Exclude{};
  UINT Result = 0;
  bool Chosen = false;
  bool End = false;
  // Set when a mouse press opened a popup from the bar, so that releasing that same press over the
  // bar does not act on the menu.
  bool IgnoreUp = false;
};

// Set while run is active on this thread. It blocks a second menu on the thread and lets EndMenu
// reach the session.
thread_local Tracker* g_tracker = nullptr;

// The letter after the first single '&' of an item's text matches the key, without case.
bool same_mnemonic(const String& AText, WCHAR AChar) {
  // The loop stops one short of the end, so a trailing '&' marks nothing.
  for (std::size_t k = 0; k + 1 < AText.size(); ++k) {
    if (AText[k] != u'&') continue;
    // A doubled '&' is a literal ampersand and is skipped as a pair: in "Fish && &Chips" the
    // mnemonic is C.
    if (AText[k + 1] == u'&') {
      ++k;
      continue;
    }
    return same_text(AText.substr(k + 1, 1), String(1, AChar));
  }
  return false;
}

// Tells whether the owner wants menu notifications. Menu bars are tracked with Flags at 0 and so
// always notify.
bool notify(const Tracker& T) { return !(T.Flags & TPM_NONOTIFY); }

// A copy of what tracking needs from an item, usable after the lock is released, whereas a
// MenuItem pointer would not be.
struct ItemInfo {
  bool Valid = false;
  bool Separator = false;
  bool Disabled = false;
  HMENU SubMenu = nullptr;
  UINT Id = 0;
  UINT State = 0;
  RECT Rect{};
};

ItemInfo item_info(HMENU AMenu, int AIndex) {
  ItemInfo info;
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  // A dead menu or an index out of range, including the -1 for no hot item, gives a result with
  // Valid false, so callers can pass hot_of's answer straight in.
  if (!menu || AIndex < 0 || AIndex >= static_cast<int>(menu->Items.size())) return info;
  const MenuItem& item = menu->Items[static_cast<std::size_t>(AIndex)];
  info.Valid = true;
  info.Separator = item.Separator();
  info.Disabled = item.Disabled();
  info.SubMenu = item.SubMenu;
  info.Id = item.Id;
  info.State = item.State;
  info.Rect = item.Rect;
  return info;
}

// Answers -1 both when nothing is highlighted and when the menu no longer exists.
int hot_of(HMENU AMenu) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  return menu ? menu->Hot : -1;
}

int count_of(HMENU AMenu) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  return menu ? static_cast<int>(menu->Items.size()) : 0;
}

void redraw(const Tracker& T, const Level& ALevel) {
  if (ALevel.Bar) {
    // A bar is part of the owner's frame and is painted with it; a popup has its own window and is
    // updated at once instead of waiting for a paint message.
    nc_paint(T.Owner, nullptr);
  } else if (ALevel.Wnd) {
    InvalidateRect(ALevel.Wnd, nullptr, FALSE);
    UpdateWindow(ALevel.Wnd);
  }
}

// Moves the highlight of one level, with -1 for none, and tells the owner through WM_MENUSELECT.
void set_hot(Tracker& T, std::size_t ALevel, int AItem, bool AMouse) {
  Level& level = T.Levels[ALevel];
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(level.Menu);
    // Stopping when nothing changes keeps a stream of mouse moves over one item from repainting
    // and notifying each time.
    if (!menu || menu->Hot == AItem) return;
    menu->Hot = AItem;
  }
  redraw(T, level);
  if (AItem < 0 || !notify(T)) return;
  ItemInfo info = item_info(level.Menu, AItem);
  UINT flags = (info.State & ~MFS_HILITE) | MF_HILITE | (info.SubMenu ? MF_POPUP : 0) | (AMouse ? MF_MOUSESELECT : 0) |
               (T.System ? MF_SYSMENU : 0);
  // The message identifies a sub-menu by its position in the parent and a plain item by its
  // command.
  WORD id = static_cast<WORD>(info.SubMenu ? static_cast<UINT>(AItem) : info.Id);
  SendMessageW(T.Owner, WM_MENUSELECT, MAKEWPARAM(id, static_cast<WORD>(flags)), reinterpret_cast<LPARAM>(level.Menu));
}

void set_bar_open(Tracker& T, bool AOpen) {
  if (T.Levels.empty() || !T.Levels[0].Bar) return;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(T.Levels[0].Menu);
    if (!menu || menu->Open == AOpen) return;
    menu->Open = AOpen;
  }
  redraw(T, T.Levels[0]);
}

// Closes popups from the deepest up until AFirst levels are left; close_from(T, 1) closes
// everything below the root.
void close_from(Tracker& T, std::size_t AFirst) {
  while (T.Levels.size() > AFirst && T.Levels.size() > 0) {
    Level level = T.Levels.back();
    T.Levels.pop_back();
    if (level.Bar) {
      set_hot(T, 0, -1, false);
      set_bar_open(T, false);
      T.Levels.push_back(level);
      break;
    }
    {
      // The menu object forgets its window before the window is destroyed, so GetMenuItemRect no
      // longer treats the menu as shown.
      StateGuard guard(state_lock());
      if (auto menu = find_menu(level.Menu)) {
        menu->Hot = -1;
        menu->Window = nullptr;
      }
    }
    if (level.Wnd) DestroyWindow(level.Wnd);
    if (notify(T)) SendMessageW(T.Owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.Menu), 0);
  }
  // With the bar alone left, its hot item must no longer be drawn as open.
  if (T.Levels.size() == 1 && T.Levels[0].Bar) set_bar_open(T, false);
}

RECT work_area_at(POINT APoint) {
  MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
  GetMonitorInfoW(MonitorFromPoint(APoint, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

bool overlaps(const RECT& A, const RECT& B) { return !rect_empty(intersect_rects(A, B)); }

// Shows AMenu in a popup window at ARect's top-left, kept inside the work area.
bool show_popup(Tracker& T, HMENU AMenu, RECT ARect) {
  LPCWSTR cls = menu_window_class();
  if (!cls) return false;
  HWND wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, u"", WS_POPUP, ARect.left, ARect.top,
                             rect_width(ARect), rect_height(ARect), T.Owner, nullptr, nullptr, nullptr);
  if (!wnd) return false;
  // The window's extra storage holds the menu in the first slot and the owner in the second, both
  // filled before the window is shown and painted.
  SetWindowLongPtrW(wnd, 0, reinterpret_cast<LONG_PTR>(AMenu));
  SetWindowLongPtrW(wnd, sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(T.Owner));
  {
    StateGuard guard(state_lock());
    if (auto menu = find_menu(AMenu)) {
      menu->Window = wnd;
      menu->Hot = -1;
    }
  }
  T.Levels.push_back(Level{AMenu, wnd, false});
  // The popup is shown without being activated, so the owner stays the active window.
  SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(wnd);
  return true;
}

SIZE prepared_size(Tracker& T, HMENU AMenu, int AIndexInParent) {
  // The order matters: the owner may add, remove or change items on WM_INITMENUPOPUP, so the menu
  // is measured only afterwards and the size read last.
  if (notify(T))
    SendMessageW(T.Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(AMenu),
                 MAKELPARAM(static_cast<WORD>(std::max(AIndexInParent, 0)), T.System ? 1 : 0));
  layout_popup(AMenu, T.Owner);
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  return menu ? menu->Size : SIZE{};
}

// Searches from AFrom in steps of AStep, wrapping at both ends, for an item that is not a
// separator. Disabled items do count, so they can be highlighted though not chosen. The answer is
// -1 for a menu that is empty or has only separators.
int first_selectable(HMENU AMenu, int AFrom, int AStep) {
  int n = count_of(AMenu);
  if (n == 0) return -1;
  int i = AFrom;
  for (int k = 0; k < n; ++k) {
    // The double remainder also brings negative numbers into range: with five items, 5 becomes 0
    // and -1 becomes 4.
    i = ((i % n) + n) % n;
    if (!item_info(AMenu, i).Separator) return i;
    i += AStep;
  }
  return -1;
}

void open_submenu(Tracker& T, std::size_t ALevel, int AItem, bool ASelectFirst) {
  ItemInfo info = item_info(T.Levels[ALevel].Menu, AItem);
  if (!info.Valid || !info.SubMenu || info.Disabled) return;
  // If this sub-menu is already the next level it stays open, which keeps mouse moves over its
  // parent item from closing and reopening it.
  if (T.Levels.size() > ALevel + 1 && T.Levels[ALevel + 1].Menu == info.SubMenu) {
    if (ASelectFirst && hot_of(info.SubMenu) < 0) set_hot(T, ALevel + 1, first_selectable(info.SubMenu, 0, 1), false);
    return;
  }
  close_from(T, ALevel + 1);
  SIZE size = prepared_size(T, info.SubMenu, AItem);
  RECT item = info.Rect;
  // This reference is taken after close_from and the owner's message, and it must not be used
  // after show_popup, which adds a level and may move the vector's storage.
  const Level& parent = T.Levels[ALevel];
  POINT origin{};
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(parent.Wnd);
    if (!w) return;
    origin = parent.Bar ? window_origin_on_screen(w) : client_origin_on_screen(w);
  }
  item = offset_rect(item, origin.x, origin.y);
  RECT work = work_area_at(POINT{item.left, item.top});
  RECT r;
  if (parent.Bar) {
    r = RECT{item.left, item.bottom, item.left + size.cx, item.bottom + size.cy};
    // A popup that would pass the bottom edge goes above the bar if it fits there. For an item
    // from 1000 to 1020, a height of 200 and a work area ending at 1040, it spans 800 to 1000.
    if (r.bottom > work.bottom && item.top - size.cy >= work.top) r = offset_rect(r, 0, item.top - size.cy - r.top);
  } else {
    RECT parent_rect;
    GetWindowRect(parent.Wnd, &parent_rect);
    // Sub-menus overlap their parent by three pixels and switch sides when the right edge is
    // passed. With a parent from 800 to 1000, a width of 300 and a work area ending at 1200, the
    // left edge would be 997, so it moves to 503 and the right edge ends at 803.
    r = RECT{parent_rect.right - 3, item.top - 3, parent_rect.right - 3 + size.cx, item.top - 3 + size.cy};
    if (r.right > work.right) r = offset_rect(r, parent_rect.left + 3 - size.cx - r.left, 0);
    if (r.bottom > work.bottom) r = offset_rect(r, 0, work.bottom - r.bottom);
  }
  // Left and top are corrected last, so a popup larger than the work area still shows its first
  // items.
  if (r.left < work.left) r = offset_rect(r, work.left - r.left, 0);
  if (r.top < work.top) r = offset_rect(r, 0, work.top - r.top);
  if (parent.Bar) set_bar_open(T, true);
  if (!show_popup(T, info.SubMenu, r)) return;
  if (ASelectFirst) set_hot(T, T.Levels.size() - 1, first_selectable(info.SubMenu, 0, 1), false);
}

// Acts on an item: a sub-menu is opened and tracking goes on, while a command is recorded and ends
// the loop. Separators and disabled items do nothing, so the menu stays open.
void choose(Tracker& T, std::size_t ALevel, int AItem, bool AKeyboard) {
  ItemInfo info = item_info(T.Levels[ALevel].Menu, AItem);
  if (!info.Valid || info.Separator || info.Disabled) return;
  if (info.SubMenu) {
    open_submenu(T, ALevel, AItem, AKeyboard);
    return;
  }
  T.Result = info.Id;
  T.Chosen = true;
  T.End = true;
}

// The deepest level under a screen point and its item there (-1 between items).
int level_at(Tracker& T, POINT APoint, int& AItem) {
  AItem = -1;
  // Levels are tested from the deepest up, because a sub-menu overlaps its parent and lies on top
  // of it.
  for (std::size_t l = T.Levels.size(); l-- > 0;) {
    const Level& level = T.Levels[l];
    StateGuard guard(state_lock());
    Window* w = window_ptr(level.Wnd);
    auto menu = find_menu(level.Menu);
    if (!w || !menu) continue;
    POINT local;
    if (level.Bar) {
      POINT o = window_origin_on_screen(w);
      local = POINT{APoint.x - o.x, APoint.y - o.y};
      NcLayout layout = nc_layout(w);
      if (!point_in_rect(layout.MenuBar, local)) continue;
    } else {
      // The whole popup window counts, borders included. A point on the border belongs to the
      // level with item -1 and so is not a click outside the menus.
      if (!point_in_rect(screen_rect(w), APoint)) continue;
      POINT o = client_origin_on_screen(w);
      local = POINT{APoint.x - o.x, APoint.y - o.y};
    }
    for (std::size_t i = 0; i < menu->Items.size(); ++i)
      if (point_in_rect(menu->Items[i].Rect, local) && !menu->Items[i].Separator()) AItem = static_cast<int>(i);
    return static_cast<int>(l);
  }
  return -1;
}

void bar_step(Tracker& T, int AStep) {
  HMENU bar = T.Levels[0].Menu;
  int next = first_selectable(bar, hot_of(bar) + AStep, AStep);
  // Noted before the popups are closed, so that stepping along the bar opens the neighbour's popup
  // only if one was open already.
  bool was_open = T.Levels.size() > 1;
  close_from(T, 1);
  set_hot(T, 0, next, false);
  if (was_open) open_submenu(T, 0, next, true);
}

// Keys act on the deepest open level. Up and Down move within a popup but open the hot item's
// popup when only the bar is active.
void on_key(Tracker& T, WPARAM AKey) {
  std::size_t d = T.Levels.size() - 1;
  Level& deepest = T.Levels[d];
  int hot = hot_of(deepest.Menu);
  bool bar_root = T.Levels[0].Bar;
  switch (AKey) {
  case VK_UP:
  case VK_DOWN: {
    if (deepest.Bar) {
      open_submenu(T, 0, hot, true);
      break;
    }
    int step = AKey == VK_DOWN ? 1 : -1;
    // With nothing highlighted, Down begins at the first item and Up at the last.
    int from = hot < 0 ? (step > 0 ? 0 : count_of(deepest.Menu) - 1) : hot + step;
    set_hot(T, d, first_selectable(deepest.Menu, from, step), false);
    break;
  }
  case VK_RIGHT: {
    ItemInfo info = item_info(deepest.Menu, hot);
    if (!deepest.Bar && info.Valid && info.SubMenu && !info.Disabled)
      open_submenu(T, d, hot, true);
    else if (bar_root)
      bar_step(T, 1);
    break;
  }
  case VK_LEFT:
    // Left closes one level only if a popup lies beneath it. In a popup opened directly from the
    // bar (d is 1) it moves to the neighbouring bar item instead.
    if (!deepest.Bar && d > (bar_root ? 1u : 0u))
      close_from(T, d);
    else if (bar_root)
      bar_step(T, -1);
    break;
  case VK_RETURN:
  case VK_SPACE:
    if (deepest.Bar)
      open_submenu(T, 0, hot, true);
    else if (hot >= 0)
      choose(T, d, hot, true);
    break;
  case VK_ESCAPE:
    // Escape goes back one level at a time and ends tracking at the root, whereas Alt and F10 end
    // it from any depth.
    if (d == 0)
      T.End = true;
    else
      close_from(T, d);
    break;
  case VK_MENU:
  case VK_F10:
    T.End = true;
    break;
  default:
    break;
  }
}

void on_char(Tracker& T, WCHAR AChar) {
  std::size_t d = T.Levels.size() - 1;
  Level& deepest = T.Levels[d];
  std::vector<int> matches;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(deepest.Menu);
    if (!menu) return;
    for (std::size_t i = 0; i < menu->Items.size(); ++i)
      if (same_mnemonic(menu->Items[i].Text, AChar)) matches.push_back(static_cast<int>(i));
  }
  // A single match is carried out at once. Several matches only move the highlight, as the key
  // alone does not say which is meant.
  if (matches.size() == 1) {
    if (deepest.Bar) {
      set_hot(T, 0, matches[0], false);
      open_submenu(T, 0, matches[0], true);
    } else {
      set_hot(T, d, matches[0], false);
      choose(T, d, matches[0], true);
    }
    return;
  }
  if (matches.size() > 1) {
    int hot = hot_of(deepest.Menu);
    // The matches are in ascending order, so this finds the next one after the hot item and wraps
    // around: with matches 1, 4 and 6, hot 4 leads to 6 and hot 6 back to 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), hot);
    set_hot(T, d, next == matches.end() ? matches.front() : *next, false);
    return;
  }
  // With no match the owner decides, for example for owner-drawn items without text. The high word
  // of its answer is the action and the low word an item position.
  LRESULT answer = SendMessageW(
      T.Owner, WM_MENUCHAR,
      MAKEWPARAM(AChar, static_cast<WORD>((deepest.Bar ? 0 : MF_POPUP) | (T.System ? MF_SYSMENU : 0))),
      reinterpret_cast<LPARAM>(deepest.Menu));
  switch (HIWORD(answer)) {
  case MNC_EXECUTE:
    set_hot(T, d, LOWORD(answer), false);
    choose(T, d, LOWORD(answer), true);
    break;
  case MNC_SELECT:
    set_hot(T, d, LOWORD(answer), false);
    break;
  case MNC_CLOSE:
    T.End = true;
    break;
  default:
    MessageBeep(0);
    break;
  }
}

void on_mouse(Tracker& T, UINT AMsg, POINT APoint) {
  int item;
  int l = level_at(T, APoint, item);
  bool move = AMsg == WM_MOUSEMOVE || AMsg == WM_NCMOUSEMOVE;
  bool up = AMsg == WM_LBUTTONUP || AMsg == WM_RBUTTONUP || AMsg == WM_MBUTTONUP || AMsg == WM_NCLBUTTONUP ||
            AMsg == WM_NCRBUTTONUP || AMsg == WM_NCMBUTTONUP;
  // Everything that is neither a move nor a listed release counts as a press, so the double-click
  // message for a fast second click works as a press too.
  bool down = !move && !up;
  if (l < 0) {
    if (down) {
      T.End = true; // a click outside every menu closes them; the click itself is spent
      return;
    }
    if (move) {
      std::size_t d = T.Levels.size() - 1;
      // Leaving a popup clears its highlight; a bar keeps its hot item, so the keyboard can go on
      // from there.
      if (!T.Levels[d].Bar) set_hot(T, d, -1, true);
    }
    return;
  }
  auto level = static_cast<std::size_t>(l);
  if (T.Levels[level].Bar) {
    if (item < 0) return;
    bool open = T.Levels.size() > 1;
    if (down) {
      // Pressing the bar item whose popup is open closes the menu, so the same item opens and
      // closes it.
      if (item == hot_of(T.Levels[0].Menu) && open) {
        T.End = true;
        return;
      }
      close_from(T, 1);
      set_hot(T, 0, item, true);
      open_submenu(T, 0, item, false);
      T.IgnoreUp = true;
    } else if (move && item != hot_of(T.Levels[0].Menu)) {
      close_from(T, 1);
      set_hot(T, 0, item, true);
      if (open) open_submenu(T, 0, item, false);
    }
    return;
  }
  if (move || down) {
    // Reaching another item closes the sub-menus opened from the previous one. At the same item
    // they stay as they are.
    if (item != hot_of(T.Levels[level].Menu)) {
      close_from(T, level + 1);
      set_hot(T, level, item, true);
    }
    // Sub-menus open as soon as the pointer reaches them, and open_submenu returns without effect
    // for plain and disabled items.
    if (item >= 0) open_submenu(T, level, item, false);
    return;
  }
  bool right = AMsg == WM_RBUTTONUP || AMsg == WM_NCRBUTTONUP;
  // A right-button release chooses only if TPM_RIGHTBUTTON asks for it or the menu is a bar's.
  if (item >= 0 && (!right || (T.Flags & TPM_RIGHTBUTTON) || !T.Popup)) {
    ItemInfo info = item_info(T.Levels[level].Menu, item);
    if (!info.SubMenu) choose(T, level, item, false);
  }
}

// Wheel messages are left out and go through normal dispatch, as they neither point at nor choose
// an item.
bool is_mouse(UINT AMsg) {
  return (AMsg >= WM_MOUSEFIRST && AMsg <= WM_MOUSELAST && AMsg != WM_MOUSEWHEEL && AMsg != WM_MOUSEHWHEEL) ||
         (AMsg >= WM_NCMOUSEMOVE && AMsg <= WM_NCXBUTTONDBLCLK);
}

// The loop itself; the levels are set up. Answers the command chosen (0 for none).
UINT run(Tracker& T, HMENU ATop) {
  Tracker* outer = g_tracker;
  g_tracker = &T;
  // The capture sends mouse input to the owner even outside its windows, so clicks elsewhere can
  // close the menu. Losing it ends the loop.
  SetCapture(T.Owner);
  bool idle_told = false;
  while (!T.End) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!idle_told) {
        // WM_ENTERIDLE goes out once each time the queue runs empty. The queue and End are then
        // checked again before waiting, because the handler may have posted messages or ended the
        // menu.
        idle_told = true;
        SendMessageW(T.Owner, WM_ENTERIDLE, MSGF_MENU, reinterpret_cast<LPARAM>(T.Levels.back().Wnd));
        continue;
      }
      if (!WaitMessage()) break;
      idle_told = false;
      continue;
    }
    idle_told = false;
    if (msg.message == WM_QUIT) {
      // The quit message is posted again, so the application's own loop still sees it after the
      // menu closes.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (is_mouse(msg.message)) {
      bool up = msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP;
      if (up && T.IgnoreUp) {
        T.IgnoreUp = false;
        int item;
        int l = level_at(T, msg.pt, item);
        // The release is swallowed only over the bar. Over a popup it goes on to on_mouse, so
        // pressing on the bar, dragging and releasing chooses an item.
        if (l >= 0 && T.Levels[static_cast<std::size_t>(l)].Bar) continue;
      }
      on_mouse(T, msg.message, msg.pt);
    } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Translation produces the WM_CHAR messages from which on_char finds mnemonics.
      TranslateMessage(&msg);
      on_key(T, msg.wParam);
    } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
      on_char(T, static_cast<WCHAR>(msg.wParam));
    } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
      // Key releases belong to the menu too.
    } else {
      DispatchMessageW(&msg);
    }
    if (GetCapture() != T.Owner || !IsWindow(T.Owner)) break;
  }
  // A bar stays as level 0, since its window is the owner itself and must not be destroyed; a root
  // popup is closed with the rest.
  close_from(T, T.Levels.empty() || !T.Levels[0].Bar ? 0 : 1);
  if (!T.Levels.empty() && T.Levels[0].Bar) {
    set_hot(T, 0, -1, false);
    set_bar_open(T, false);
  }
  g_tracker = outer;
  if (GetCapture() == T.Owner) ReleaseCapture();
  if (IsWindow(T.Owner)) {
    // Flags of 0xFFFF with a null menu are the documented sign that the menu was closed.
    SendMessageW(T.Owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (notify(T) || !T.Popup) SendMessageW(T.Owner, WM_EXITMENULOOP, T.Popup ? TRUE : FALSE, 0);
  }
  (void)ATop;
  return T.Chosen ? T.Result : 0;
}

bool begin(Tracker& T, HMENU ATop) {
  if (g_tracker || !IsWindow(T.Owner)) return false;
  SendMessageW(T.Owner, WM_ENTERMENULOOP, T.Popup ? TRUE : FALSE, 0);
  SendMessageW(T.Owner, WM_INITMENU, reinterpret_cast<WPARAM>(ATop), 0);
  // The owner may have destroyed itself while handling these messages, so it is tested again
  // before anything is shown.
  return IsWindow(T.Owner);
}

// The command is posted, not sent, so it is handled from the message queue after the menu is gone.
// A system menu's command becomes WM_SYSCOMMAND.
void post_command(const Tracker& T, UINT ACommand, POINT APoint) {
  if (!ACommand || !IsWindow(T.Owner)) return;
  if (T.System)
    PostMessageW(T.Owner, WM_SYSCOMMAND, ACommand, MAKELPARAM(static_cast<WORD>(APoint.x), static_cast<WORD>(APoint.y)));
  else
    PostMessageW(T.Owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ACommand), 0), 0);
}

// Where a popup of the given size goes for TrackPopupMenuEx's point, flags and exclusion.
RECT place_root(POINT APoint, SIZE ASize, UINT AFlags, const RECT* AExclude) {
  int x = APoint.x, y = APoint.y;
  // The alignment flags say which part of the popup touches the point: centred on x 500 with a
  // width of 200, it starts at 400.
  if (AFlags & TPM_CENTERALIGN)
    x -= ASize.cx / 2;
  else if (AFlags & TPM_RIGHTALIGN)
    x -= ASize.cx;
  if (AFlags & TPM_VCENTERALIGN)
    y -= ASize.cy / 2;
  else if (AFlags & TPM_BOTTOMALIGN)
    y -= ASize.cy;
  RECT work = work_area_at(APoint);
  RECT r{x, y, x + ASize.cx, y + ASize.cy};
  // At the right or bottom edge the popup is turned to the other side of the point, but only if it
  // fits there; otherwise the limits at the end push it in.
  if (r.right > work.right && APoint.x - ASize.cx >= work.left) r = offset_rect(r, APoint.x - ASize.cx - r.left, 0);
  if (r.bottom > work.bottom && APoint.y - ASize.cy >= work.top) r = offset_rect(r, 0, APoint.y - ASize.cy - r.top);
  if (AExclude && overlaps(r, *AExclude)) {
    // TPM_VERTICAL moves the popup past the excluded rectangle up or down, otherwise it goes
    // sideways. With an exclusion from 100 to 120 and room below, the popup's top becomes 120.
    if (AFlags & TPM_VERTICAL) {
      if (AExclude->bottom + ASize.cy <= work.bottom)
        r = offset_rect(r, 0, AExclude->bottom - r.top);
      else
        r = offset_rect(r, 0, AExclude->top - ASize.cy - r.top);
    } else {
      if (AExclude->right + ASize.cx <= work.right)
        r = offset_rect(r, AExclude->right - r.left, 0);
      else
        r = offset_rect(r, AExclude->left - ASize.cx - r.left, 0);
    }
  }
  if (r.right > work.right) r = offset_rect(r, work.right - r.right, 0);
  if (r.bottom > work.bottom) r = offset_rect(r, 0, work.bottom - r.bottom);
  if (r.left < work.left) r = offset_rect(r, work.left - r.left, 0);
  if (r.top < work.top) r = offset_rect(r, 0, work.top - r.top);
  return r;
}

UINT track_popup(HMENU AMenu, UINT AFlags, POINT APoint, HWND AOwner, const RECT* AExclude, bool ASystem,
                 bool AKeyboard) {
  Tracker t;
  t.Owner = AOwner;
  t.Flags = AFlags;
  t.System = ASystem;
  t.Popup = true;
  if (!begin(t, AMenu)) return 0;
  SIZE size = prepared_size(t, AMenu, 0);
  if (!show_popup(t, AMenu, place_root(APoint, size, AFlags, AExclude))) {
    // The owner has already been told that a menu loop began, so the end is reported even though
    // no popup appeared.
    SendMessageW(AOwner, WM_EXITMENULOOP, TRUE, 0);
    return 0;
  }
  if (AKeyboard) set_hot(t, 0, first_selectable(AMenu, 0, 1), false);
  UINT result = run(t, AMenu);
  // With TPM_RETURNCMD the caller gets the command as the result, and posting it as well would
  // carry it out twice.
  if (!(AFlags & TPM_RETURNCMD)) post_command(t, result, APoint);
  return result;
}

} // namespace

int menu_mnemonic_index(HMENU AMenu, WCHAR AChar) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) return -1;
  for (std::size_t i = 0; i < menu->Items.size(); ++i)
    if (same_mnemonic(menu->Items[i].Text, AChar)) return static_cast<int>(i);
  return -1;
}

int menu_bar_item_at(HWND AWnd, POINT AScreenPoint) {
  HMENU bar = GetMenu(AWnd);
  if (!bar) return -1;
  // The bar is laid out before the lock is taken, because measuring owner-drawn items calls their
  // owner.
  layout_bar(bar, AWnd, -1);
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  auto menu = find_menu(bar);
  if (!w || !menu) return -1;
  POINT o = window_origin_on_screen(w);
  POINT local{AScreenPoint.x - o.x, AScreenPoint.y - o.y};
  for (std::size_t i = 0; i < menu->Items.size(); ++i)
    if (point_in_rect(menu->Items[i].Rect, local)) return static_cast<int>(i);
  return -1;
}

void track_menu_bar(HWND AWnd, int AItem, bool AKeyboard, POINT) {
  HMENU bar = GetMenu(AWnd);
  if (!bar || count_of(bar) == 0) return;
  layout_bar(bar, AWnd, -1);
  Tracker t;
  t.Owner = AWnd;
  t.Popup = false;
  if (!begin(t, bar)) return;
  t.Levels.push_back(Level{bar, AWnd, true});
  // Without a given item the first one is only highlighted and nothing opens. With one, its popup
  // opens at once, and for the mouse the release of the opening press is ignored.
  if (AItem < 0) {
    set_hot(t, 0, first_selectable(bar, 0, 1), false);
  } else {
    set_hot(t, 0, AItem, !AKeyboard);
    open_submenu(t, 0, AItem, AKeyboard);
    t.IgnoreUp = !AKeyboard;
  }
  UINT result = run(t, bar);
  post_command(t, result, POINT{0, 0});
}

void track_system_menu(HWND AWnd, POINT AScreenPoint, bool AKeyboard) {
  HMENU menu = GetSystemMenu(AWnd, FALSE);
  if (!menu) return;
  update_system_menu(AWnd, menu);
  POINT at = AScreenPoint;
  // Opened by keyboard or without a point, the menu goes just under the caption. With the window
  // at (100, 50), a border of 4 and a caption ending at 30, that is (104, 81).
  if (AKeyboard || (AScreenPoint.x == 0 && AScreenPoint.y == 0)) {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return;
    NcLayout layout = nc_layout(w);
    POINT o = window_origin_on_screen(w);
    at = POINT{o.x + layout.Border, o.y + (rect_empty(layout.Caption) ? layout.Border : layout.Caption.bottom + 1)};
  }
  track_popup(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at, AWnd, nullptr, true, AKeyboard);
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

BOOL TrackPopupMenuEx(HMENU AMenu, UINT AFlags, int X, int Y, HWND AWnd, TPMPARAMS* AParams) {
  if (!IsMenu(AMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(AWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The exclusion rectangle is used only if the structure has the expected size; otherwise the
  // menu is placed as if none was given.
  const RECT* exclude = AParams && AParams->cbSize == sizeof(TPMPARAMS) ? &AParams->rcExclude : nullptr;
  bool system = false;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    // A window's own system menu is recognized here, so its commands arrive as WM_SYSCOMMAND even
    // if the application shows it itself.
    system = w && w->SystemMenu == AMenu;
  }
  if (g_tracker) return FALSE; // one menu at a time per thread
  UINT result = track_popup(AMenu, AFlags, POINT{X, Y}, AWnd, exclude, system, false);
  // Without TPM_RETURNCMD the answer is TRUE even if the user chose nothing; with it, 0 means no
  // choice.
  return (AFlags & TPM_RETURNCMD) ? static_cast<BOOL>(result) : TRUE;
}

BOOL TrackPopupMenu(HMENU AMenu, UINT AFlags, int X, int Y, int, HWND AWnd, const RECT*) {
  return TrackPopupMenuEx(AMenu, AFlags, X, Y, AWnd, nullptr);
}

BOOL EndMenu() {
  if (!g_tracker) return FALSE;
  g_tracker->End = true;
  // The loop may be blocked in WaitMessage, and this empty message wakes it so that it sees End.
  PostMessageW(g_tracker->Owner, WM_NULL, 0, 0);
  return TRUE;
}
