// Where windows are: their rectangles, coordinate mapping, the frame a style adds and placements.

#include <algorithm>
#include <vector>

#include "platform/win/internal.h"

namespace kx::win::detail {

namespace {

// The window's parent area: its monitor's work area for a top-level window.
RECT work_area_of(HWND AWnd, bool& AChild) {
  // The lock covers the walk to the parent and ends with this function, so callers go on without
  // it.
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  AChild = w && !w->IsTopLevel() && w->Parent && !w->Parent->IsMessageRoot;
  // A child's area starts at (0, 0) in its parent's client coordinates, while the work area below
  // is in screen coordinates.
  if (AChild) return RECT{0, 0, rect_width(w->Parent->Client), rect_height(w->Parent->Client)};
  // An unknown window gives an empty rectangle, and the monitor nearest to that is used.
  RECT r = w ? screen_rect(w) : RECT{};
  MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
  GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcWork;
}

} // namespace

// Fills in the defaults and then lets the window change them through WM_GETMINMAXINFO, so the
// result is whatever the handler leaves. The message goes out after work_area_of has given up its
// lock.
MINMAXINFO min_max_info(HWND AWnd) {
  bool child;
  RECT area = work_area_of(AWnd, child);
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  DWORD ex = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_EXSTYLE));
  RECT frame{};
  // Caption and client edges are masked out because they stay visible when maximized; only the
  // outer frame may hang over the work area.
  frame_sizes(style & ~WS_CAPTION, ex & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), frame);
  // A maximized window's frame lies just outside its work area.
  MINMAXINFO info{};
  // With a frame of 4 on all sides and an area of 1920 by 1040, the size becomes 1928 by 1048 and
  // the position (-4, -4).
  info.ptMaxSize = POINT{rect_width(area) + frame.left + frame.right, rect_height(area) + frame.top + frame.bottom};
  info.ptMaxPosition = POINT{-frame.left, -frame.top};
  info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(AWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

// ptMaxPosition is relative to the area, so its corner is added here: an area starting at x 1920
// and a position of -4 give 1916.
RECT maximized_rect(HWND AWnd, const MINMAXINFO& AInfo) {
  bool child;
  RECT area = work_area_of(AWnd, child);
  int x = area.left + AInfo.ptMaxPosition.x, y = area.top + AInfo.ptMaxPosition.y;
  return RECT{x, y, x + AInfo.ptMaxSize.x, y + AInfo.ptMaxSize.y};
}

// Off the screen where the desktop keeps minimized windows itself, and for child windows; else a
// caption strip in the first free place along the bottom of the work area, from the left, then in
// the rows above.
RECT minimized_rect(HWND AWnd) {
  const int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  bool child;
  const RECT area = work_area_of(AWnd, child);
  if (child || (GetSystemMetrics(SM_ARRANGE) & ARW_HIDE)) return RECT{-32000, -32000, -32000 + cx, -32000 + cy};
  std::vector<RECT> taken;
  {
    StateGuard guard(state_lock());
    // Only strips that are visible and minimized take up room. The window itself is left out, so
    // its own present place counts as free.
    for (Window* w : desktop()->Children)
      if (w->Handle != AWnd && (w->Style & (WS_VISIBLE | WS_MINIMIZE)) == (WS_VISIBLE | WS_MINIMIZE))
        taken.push_back(screen_rect(w));
  }
  // At least one column, even in a very narrow area, since slot_rect divides by this number.
  const int columns = std::max(1, rect_width(area) / GetSystemMetrics(SM_CXMINSPACING));
  // Slots count from the bottom left: with six columns, slot 7 is column 1 of the second row from
  // the bottom.
  const auto slot_rect = [&](std::size_t ASlot) {
    const int column = static_cast<int>(ASlot % static_cast<std::size_t>(columns));
    const int row = static_cast<int>(ASlot / static_cast<std::size_t>(columns));
    const int x = area.left + column * GetSystemMetrics(SM_CXMINSPACING);
    const int y = area.bottom - (row + 1) * GetSystemMetrics(SM_CYMINSPACING);
    return RECT{x, y, x + cx, y + cy};
  };
  // Each strip there is blocks at most four places: one of these is free.
  for (std::size_t slot = 0; slot < 4 * taken.size(); ++slot) {
    const RECT r = slot_rect(slot);
    if (std::none_of(taken.begin(), taken.end(), [&](const RECT& T) { return !rect_empty(intersect_rects(r, T)); }))
      return r;
  }
  // With nothing taken the loop does not run, and this yields slot 0, the bottom left corner.
  return slot_rect(4 * taken.size());
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

// Returns the region's type rather than a plain success flag; ERROR is zero and stands for a null
// argument, an unknown window and a window without a shape alike.
BOOL GetWindowRgnBox(HWND AWnd, LPRECT ARect) {
  if (!ARect) return ERROR;
  auto window = get_window(AWnd);
  if (!window) return ERROR;
  StateGuard guard(state_lock());
  if (!window->Shape) return ERROR;
  *ARect = window->Shape->Bounds();
  return window->Shape->Type();
}

BOOL GetWindowRect(HWND AWnd, LPRECT ARect) {
  if (!ARect) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *ARect = w->IsDesktop ? w->Rect : screen_rect(w);
  return TRUE;
}

// Client supplies only the size here; the result always starts at (0, 0), and ClientToScreen gives
// its place.
BOOL GetClientRect(HWND AWnd, LPRECT ARect) {
  if (!ARect) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *ARect = RECT{0, 0, rect_width(w->Client), rect_height(w->Client)};
  return TRUE;
}

BOOL ClientToScreen(HWND AWnd, LPPOINT APoint) {
  if (!APoint) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return FALSE;
  POINT o = client_origin_on_screen(w);
  APoint->x += o.x;
  APoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND AWnd, LPPOINT APoint) {
  if (!APoint) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return FALSE;
  POINT o = client_origin_on_screen(w);
  APoint->x -= o.x;
  APoint->y -= o.y;
  return TRUE;
}

// A null handle means the desktop, that is, screen coordinates. All points get the same shift, so
// one difference of origins is enough: from (100, 50) to (30, 20) each point moves by (70, 30).
int MapWindowPoints(HWND AFrom, HWND ATo, LPPOINT APoints, UINT ACount) {
  StateGuard guard(state_lock());
  Window* from = AFrom ? window_ptr(AFrom) : desktop();
  Window* to = ATo ? window_ptr(ATo) : desktop();
  if (!from || !to) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT a = client_origin_on_screen(from), b = client_origin_on_screen(to);
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < ACount; ++i) {
    APoints[i].x += dx;
    APoints[i].y += dy;
  }
  // Zero is also the valid result for two equal origins, so the last error is cleared to let
  // callers tell that from a failure.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// Goes from a client rectangle to the window rectangle around it. With insets of 4, 23, 4 and 4,
// the client (0, 0, 200, 100) becomes (-4, -23, 204, 104).
BOOL AdjustWindowRectEx(LPRECT ARect, DWORD AStyle, BOOL AMenu, DWORD AExStyle) {
  if (!ARect) return FALSE;
  RECT insets;
  frame_sizes(AStyle, AExStyle, insets);
  ARect->left -= insets.left;
  ARect->top -= insets.top;
  ARect->right += insets.right;
  ARect->bottom += insets.bottom;
  if (AMenu) ARect->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT ARect, DWORD AStyle, BOOL AMenu) {
  return AdjustWindowRectEx(ARect, AStyle, AMenu, 0);
}

BOOL GetWindowPlacement(HWND AWnd, WINDOWPLACEMENT* APlacement) {
  if (!APlacement) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return FALSE;
  APlacement->flags = 0;
  // The order of the tests matters: a hidden window reports SW_HIDE even when it is also minimized
  // or maximized, and minimized goes before maximized.
  APlacement->showCmd = !(w->Style & WS_VISIBLE)   ? SW_HIDE
                        : (w->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                        : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                   : SW_SHOWNORMAL;
  APlacement->ptMinPosition = POINT{-1, -1};
  APlacement->ptMaxPosition = POINT{-1, -1};
  // While minimized or maximized, Rect holds the present place, so the saved rectangle is
  // preferred; without a saved one, Rect has to do.
  APlacement->rcNormalPosition =
      (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->HasNormalRect ? w->NormalRect : w->Rect;
  return TRUE;
}

BOOL GetWindowInfo(HWND AWnd, WINDOWINFO* AInfo) {
  if (!AInfo) return FALSE;
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  AInfo->rcWindow = w->IsDesktop ? w->Rect : screen_rect(w);
  POINT origin = client_origin_on_screen(w);
  AInfo->rcClient =
      RECT{origin.x, origin.y, origin.x + rect_width(w->Client), origin.y + rect_height(w->Client)};
  AInfo->dwStyle = w->Style;
  AInfo->dwExStyle = w->ExStyle;
  // What the frame shows, as WM_NCACTIVATE last set it.
  AInfo->dwWindowStatus = w->NcActive ? WS_ACTIVECAPTION : 0;
  // The left and bottom gaps are measured because the top one would include the caption. Clamping
  // at zero keeps a negative gap from turning into a huge unsigned number.
  AInfo->cxWindowBorders = static_cast<UINT>(std::max<LONG>(0, AInfo->rcClient.left - AInfo->rcWindow.left));
  AInfo->cyWindowBorders =
      static_cast<UINT>(std::max<LONG>(0, AInfo->rcWindow.bottom - AInfo->rcClient.bottom));
  AInfo->atomWindowType = w->Class ? w->Class->Atom : 0;
  AInfo->wCreatorVersion = 0x0601;
  return TRUE;
}

BOOL SetWindowPlacement(HWND AWnd, const WINDOWPLACEMENT* APlacement) {
  if (!APlacement || !IsWindow(AWnd)) return FALSE;
  const RECT& r = APlacement->rcNormalPosition;
  // A minimized or maximized window only has its normal rectangle stored for a later restore;
  // moving it now would disturb its present state. The lock ends with this block, before
  // ShowWindow.
  if (IsIconic(AWnd) || IsZoomed(AWnd)) {
    auto window = get_window(AWnd);
    StateGuard guard(state_lock());
    window->NormalRect = r;
    window->HasNormalRect = true;
  } else {
    set_window_pos(AWnd, nullptr, r.left, r.top, rect_width(r), rect_height(r),
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The show command comes last, so a normal window already has its new rectangle when it is
  // minimized or maximized from there.
  ShowWindow(AWnd, static_cast<int>(APlacement->showCmd));
  return TRUE;
}

