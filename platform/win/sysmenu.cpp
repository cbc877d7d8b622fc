// The system menu: each window's own copy made from the system's template, and its items enabled by
// the window's style and state.

#include "platform/win/menus.h"

namespace kx::win::detail {

namespace {

void set_enabled(HMENU AMenu, UINT ACommand, bool AEnabled) {
  EnableMenuItem(AMenu, ACommand, MF_BYCOMMAND | (AEnabled ? MF_ENABLED : MF_GRAYED));
}

// Loads a template bar, detaches its first popup and marks that as a system menu. The caller owns
// the result; null means the template had no popup.
HMENU build_system_menu(DWORD AStyle, DWORD AExStyle) {
  // The MDI child style is tested first and wins. A window with WS_SYSMENU but no sizing frame or
  // minimize or maximize box gets 48; adding WS_MINIMIZEBOX makes it 16, unless WS_EX_TOOLWINDOW
  // keeps it at 48.
  WORD id = (AExStyle & WS_EX_MDICHILD) ? 32
            : !(AStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) || (AExStyle & WS_EX_TOOLWINDOW) ? 48
                                                                                                         : 16;
  HMENU bar = LoadMenuW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(id));
  HMENU popup = GetSubMenu(bar, 0);
  // DestroyMenu also destroys submenus, so the popup has to be detached first.
  RemoveMenu(bar, 0, MF_BYPOSITION);
  DestroyMenu(bar);
  if (!popup) return nullptr;
  const std::pair<UINT, HBITMAP> glyphs[] = {{SC_CLOSE, HBMMENU_POPUP_CLOSE},
                                             {SC_RESTORE, HBMMENU_POPUP_RESTORE},
                                             {SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE},
                                             {SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE}};
  for (auto& [command, bitmap] : glyphs) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = bitmap;
    SetMenuItemInfoW(popup, command, FALSE, &info);
  }
  StateGuard guard(state_lock());
  if (auto menu = find_menu(popup)) menu->System = true;
  return popup;
}

} // namespace

// For a maximized window with a sizing frame and both boxes, Restore and Minimize are enabled
// while Move, Size and Maximize are gray.
void update_system_menu(HWND AWnd, HMENU AMenu) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  bool minimized = (style & WS_MINIMIZE) != 0, maximized = (style & WS_MAXIMIZE) != 0;
  set_enabled(AMenu, SC_RESTORE, minimized || maximized);
  set_enabled(AMenu, SC_MOVE, !maximized);
  set_enabled(AMenu, SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
  set_enabled(AMenu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimized);
  set_enabled(AMenu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximized);
  // Close is grayed here but not enabled again, so graying done by the program survives an update.
  if (GetClassLongW(AWnd, GCL_STYLE) & CS_NOCLOSE) set_enabled(AMenu, SC_CLOSE, false);
  SetMenuDefaultItem(AMenu, minimized ? SC_RESTORE : SC_CLOSE, FALSE);
}

bool system_close_enabled(HWND AWnd) {
  HMENU menu;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return false;
    if (w->Class->Style & CS_NOCLOSE) return false;
    menu = w->SystemMenu;
  }
  // No menu has been built yet, so nothing can have grayed its Close item.
  if (!menu) return true;
  UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
  // A missing item answers -1, which has every bit set, MF_GRAYED too; it must be tested first to
  // count as enabled.
  return state == static_cast<UINT>(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

// The menu is built at the first request and kept in the window. Reverting drops that copy and
// answers null; the next plain call builds a fresh one.
HMENU GetSystemMenu(HWND AWnd, BOOL ARevert) {
  HMENU current;
  DWORD style, ex;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    current = w->SystemMenu;
    style = w->Style;
    ex = w->ExStyle;
    // Cleared under the lock before the menu is destroyed, so the window no longer refers to a
    // dead handle.
    if (ARevert) w->SystemMenu = nullptr;
  }
  if (ARevert) {
    if (current) DestroyMenu(current);
    return nullptr;
  }
  if (current) return current;
  if (!(style & WS_SYSMENU)) return nullptr;
  HMENU menu = build_system_menu(style, ex);
  if (!menu) return nullptr;
  update_system_menu(AWnd, menu);
  StateGuard guard(state_lock());
  // Looked up again because the lock was free while the menu was built, and the window may have
  // gone meanwhile.
  Window* w = window_ptr(AWnd);
  if (!w) {
    DestroyMenu(menu);
    return nullptr;
  }
  w->SystemMenu = menu;
  return menu;
}
