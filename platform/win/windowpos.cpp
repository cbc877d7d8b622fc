// Position, size, z-order and visibility: SetWindowPos with its messages, deferred positions, and
// ShowWindow with minimize and maximize.

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/rtl/HandleTable.h"
#include "platform/win/display.h"
#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// A false answer means the call gave no usable result, and set_window_pos then fails without
// looking at AResult.
bool call_on_owner_thread(HWND AWnd, const std::function<LRESULT()>& ACall, LRESULT& AResult);

namespace {

// Children are kept from top to bottom, the first being in front. The caller holds state_lock, as
// the sibling list is rewritten here; a window without a parent has no order and is left alone.
void place_in_z_order(Window* AWindow, HWND AInsertAfter) {
  Window* parent = AWindow->Parent;
  if (!parent) return;
  bool top_level = AWindow->IsTopLevel();
  HWND after = AInsertAfter;
  // Only top-level windows have a topmost band. For a child both values just mean the top, and its
  // style stays as it was.
  if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    if (top_level) {
      if (after == HWND_TOPMOST)
        AWindow->ExStyle |= WS_EX_TOPMOST;
      else
        AWindow->ExStyle &= ~WS_EX_TOPMOST;
    }
    after = HWND_TOP;
  }
  // Unlinked before the new place is sought, so the window cannot be found as its own neighbour or
  // end up listed twice.
  std::erase(parent->Children, AWindow);
  if (after == HWND_TOP && top_level && !(AWindow->ExStyle & WS_EX_TOPMOST)) {
    // The top of the non-topmost band.
    auto& list = parent->Children;
    // With topmost T1 and T2 above A and B, raising B gives T1, T2, B, A. If every sibling is
    // topmost, the window goes last.
    auto it = std::find_if(list.begin(), list.end(), [](Window* w) { return !(w->ExStyle & WS_EX_TOPMOST); });
    list.insert(it, AWindow);
  } else {
    link_child(parent, AWindow, after);
  }
  if (top_level) normalise_top_level_order();
}

// A window redrawn whole when its size changes gets none of its bits copied to its new place: until
// it paints, it shows what the screen showed there, which is its old picture where the old and the
// new place meet, and nothing elsewhere. ADX, ADY: how far its top-left corner moved.
void keep_screen_pixels(gdi::Surface& ASurface, const gdi::Surface& AOld, int ADX, int ADY) {
  for (int y = 0; y < ASurface.Height(); ++y) {
    std::uint32_t* row = ASurface.Row(y);
    // A pixel of the new surface lay ADX, ADY further on in the old one. Moved right by 30 with an
    // old width of 50, new columns 0 to 19 take old columns 30 to 49 and the rest become 0.
    const int sy = y + ADY;
    for (int x = 0; x < ASurface.Width(); ++x) {
      const int sx = x + ADX;
      row[x] = sy >= 0 && sy < AOld.Height() && sx >= 0 && sx < AOld.Width() ? AOld.Pixel(sx, sy) : 0;
    }
  }
}

// Moves the focus out of a window that was hidden, if it or a descendant holds it, to its parent.
// A top-level window's parent is the desktop, which is turned into null, so the focus is then
// cleared.
void show_hide_focus(HWND AWnd) {
  ThreadState& self = current_thread();
  HWND focus = self.Focus;
  if (!focus || (focus != AWnd && !IsChild(AWnd, focus))) return;
  HWND parent = GetAncestor(AWnd, GA_PARENT);
  if (parent == GetDesktopWindow()) parent = nullptr;
  SetFocus(parent);
}

} // namespace

// Turns the request into exact flags, lets the window amend it, works out the client area, commits
// under state_lock, then repaints, activates and reports. Messages are sent with this function's
// lock released, because their handlers may place or destroy windows; hence the checks of Dead and
// the fresh reading of rectangles afterwards. Once the geometry is committed the answer is TRUE,
// even if a later handler destroys the window.
BOOL set_window_pos(HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags) {
  auto window = get_window(AWnd);
  if (!window || window->IsDesktop || window->IsMessageRoot) return FALSE;
  if (!is_current_thread(window.get())) {
    // Another thread's window is placed by its own thread, which waits in its message loop or in a
    // wait that serves sent messages: its backing store is resized and its paint state changed on
    // the thread that paints it, never while it paints. The caller waits for the answer.
    LRESULT result = FALSE;
    // Everything is captured by value. On the owner's thread the test above no longer holds, so
    // the repeated call does the work there instead of forwarding again.
    std::function<LRESULT()> call = [=] { return set_window_pos(AWnd, AInsertAfter, X, Y, CX, CY, AFlags); };
    if (!call_on_owner_thread(AWnd, call, result)) return FALSE;
    return static_cast<BOOL>(result);
  }
  WINDOWPOS pos{AWnd, AInsertAfter, X, Y, CX, CY, AFlags};
  // A child window placed without SWP_NOACTIVATE hears of it (multiple-document children activate).
  bool child_activate = false;
  {
    StateGuard guard(state_lock());
    // Read from the caller's AFlags, because SWP_NOACTIVATE is added to pos.flags below for all
    // windows that are not top-level.
    child_activate = !window->IsTopLevel() && window->IsChildStyle() &&
                     !(AFlags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && is_current_thread(window.get()) &&
                     ((window->Style & WS_VISIBLE) || (AFlags & SWP_SHOWWINDOW));
    RECT old = window->Rect;
    // Ignored sizes and positions are replaced by the real ones, so the window's handler sees true
    // numbers and not whatever the caller passed.
    if (pos.flags & SWP_NOSIZE) {
      pos.cx = rect_width(old);
      pos.cy = rect_height(old);
    }
    if (pos.flags & SWP_NOMOVE) {
      pos.x = old.left;
      pos.y = old.top;
    }
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    // A size or position equal to the present one becomes a no-op flag, and showing a visible
    // window or hiding a hidden one drops its flag.
    if (pos.cx == rect_width(old) && pos.cy == rect_height(old)) pos.flags |= SWP_NOSIZE;
    if (pos.x == old.left && pos.y == old.top) pos.flags |= SWP_NOMOVE;
    if (window->Style & WS_VISIBLE)
      pos.flags &= ~SWP_SHOWWINDOW;
    else
      pos.flags &= ~SWP_HIDEWINDOW;
    if (!window->IsTopLevel()) pos.flags |= SWP_NOACTIVATE;
    if (!is_current_thread(window.get())) pos.flags |= SWP_NOACTIVATE;
    // A window cannot be placed behind itself, so this counts as keeping the order.
    if (pos.hwndInsertAfter == AWnd) pos.flags |= SWP_NOZORDER;
    if (!(window->Style & WS_VISIBLE) && !(pos.flags & SWP_SHOWWINDOW)) pos.flags |= SWP_NOACTIVATE;
  }
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    // The handler gets pos itself and may rewrite any field, so the sizes are clamped a second
    // time.
    send_message(AWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (window->Dead) return FALSE;
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
  }
  RECT old_rect, old_client, new_rect;
  {
    StateGuard guard(state_lock());
    old_rect = window->Rect;
    old_client = window->Client;
    new_rect = RECT{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
    // The flags outrank the numbers: with SWP_NOMOVE still set, a handler's new x is undone. If
    // old left is 10 and x became 50, the shift of -40 brings it back to 10. To move the window,
    // the handler must also clear the flag.
    if (pos.flags & SWP_NOMOVE) new_rect = offset_rect(new_rect, old_rect.left - pos.x, old_rect.top - pos.y);
    if (pos.flags & SWP_NOSIZE) {
      new_rect.right = new_rect.left + rect_width(old_rect);
      new_rect.bottom = new_rect.top + rect_height(old_rect);
    }
  }
  RECT new_client;
  bool sized = rect_width(new_rect) != rect_width(old_rect) || rect_height(new_rect) != rect_height(old_rect);
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    // The handler finds the proposed window, the old window and the old client area in that order,
    // and leaves the new client area in the first.
    NCCALCSIZE_PARAMS params{{new_rect, old_rect, old_client}, &pos};
    send_message(AWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (window->Dead) return FALSE;
    // The client area may not reach outside the window; if nothing is left, it becomes an empty
    // rectangle at the window's top-left corner.
    new_client = intersect_rects(params.rgrc[0], new_rect);
    if (rect_empty(new_client)) new_client = RECT{new_rect.left, new_rect.top, new_rect.left, new_rect.top};
  } else {
    // A plain move keeps the frame, so the client area shifts along without asking the window.
    new_client = offset_rect(old_client, new_rect.left - old_rect.left, new_rect.top - old_rect.top);
  }

  bool was_visible, now_visible, top_level, z_changed = false;
  {
    StateGuard guard(state_lock());
    was_visible = (window->Style & WS_VISIBLE) != 0;
    std::unique_ptr<gdi::Surface> old_pixels;
    const UINT class_style = window->Class->Style;
    const bool redrawn_whole =
        ((class_style & CS_HREDRAW) && rect_width(new_rect) != rect_width(old_rect)) ||
        ((class_style & CS_VREDRAW) && rect_height(new_rect) != rect_height(old_rect));
    // Copied before surface_for runs, which may change the surface. Needed only if the top-left
    // corner moved, as when the left edge is dragged; otherwise old pixels already have the right
    // offset.
    if (window->IsTopLevel() && redrawn_whole && window->Surface && window->Surface->HasPixels() &&
        (new_rect.left != old_rect.left || new_rect.top != old_rect.top)) {
      const gdi::Surface& from = *window->Surface;
      old_pixels = std::make_unique<gdi::Surface>(from.Width(), from.Height());
      for (int y = 0; y < from.Height(); ++y)
        std::copy(from.Row(y), from.Row(y) + from.Width(), old_pixels->Row(y));
    }
    window->Rect = new_rect;
    window->Client = new_client;
    if (!(pos.flags & SWP_NOZORDER)) {
      place_in_z_order(window.get(), pos.hwndInsertAfter);
      z_changed = true;
    }
    if (pos.flags & SWP_SHOWWINDOW) window->Style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) window->Style &= ~WS_VISIBLE;
    now_visible = (window->Style & WS_VISIBLE) != 0;
    top_level = window->IsTopLevel();
    // The backing store and the live DCs on it change only with the geometry: a placement that
    // changes nothing leaves alone the DCs that another thread may be drawing with.
    if (top_level && (new_rect != old_rect || new_client != old_client || was_visible != now_visible ||
                      (pos.flags & SWP_FRAMECHANGED)))
      surface_for(window.get());
    if (old_pixels && window->Surface)
      keep_screen_pixels(*window->Surface, *old_pixels, new_rect.left - old_rect.left, new_rect.top - old_rect.top);
  }
  bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
  if (top_level) {
    Display& display = CurrentDisplay();
    // The display learns the new place and order before the visibility, so a window being shown
    // appears where it belongs.
    if (moved || sized) display.WindowMoved(AWnd, screen_rect(window.get()));
    if (z_changed) announce_z_order();
    if (was_visible != now_visible) display.WindowShown(AWnd, now_visible);
  }

  if (!(pos.flags & SWP_NOREDRAW)) {
    StateGuard guard(state_lock());
    Window* w = window.get();
    Window* parent = w->Parent;
    bool child = !top_level && parent && !parent->IsMessageRoot;
    if (was_visible && !now_visible) {
      // A hidden window owes no more painting, and the parent must repaint what it covered.
      // old_rect counts from the parent's client area while regions count from the window's
      // corner, hence the offset.
      validate_tree(w);
      if (child) {
        Region area(
            offset_rect(old_rect, client_rect_in_window(parent).left, client_rect_in_window(parent).top));
        redraw_window(parent, &area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
    } else if (!was_visible && now_visible) {
      redraw_window(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (now_visible) {
      if (child && (moved || sized)) {
        // The part of the old place that the new one leaves free: a child 100 wide moved right by
        // 30 uncovers a strip 30 wide on the left.
        Region exposed(old_rect);
        exposed.Subtract(new_rect);
        RECT pc = client_rect_in_window(parent);
        exposed.Offset(pc.left, pc.top);
        redraw_window(parent, &exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      UINT class_style = w->Class->Style;
      // Nothing here carries a moved child's pixels to its new place, so it is painted whole; a
      // top-level window that only moves is not.
      bool whole = (child && moved) || (pos.flags & SWP_NOCOPYBITS) ||
                   ((class_style & CS_HREDRAW) && rect_width(new_rect) != rect_width(old_rect)) ||
                   ((class_style & CS_VREDRAW) && rect_height(new_rect) != rect_height(old_rect));
      if (whole) {
        redraw_window(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      } else if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        // Only what is new: the frame, and the client area that was not there before.
        RECT client = client_rect_in_window(w);
        Region fresh(client);
        // The old client area is measured from the old window's corner, so it compares with the
        // new one measured from the new corner. Widening from 200 to 260 with equal borders leaves
        // a strip 60 wide as fresh.
        RECT old_in_new = offset_rect(old_client, -old_rect.left, -old_rect.top);
        fresh.Subtract(old_in_new);
        Region frame(RECT{0, 0, rect_width(new_rect), rect_height(new_rect)});
        frame.Subtract(client);
        fresh.Add(frame);
        redraw_window(w, &fresh, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      }
      // Restacking may bring out parts that a sibling covered, even when neither place nor size
      // changed.
      if (z_changed && child)
        redraw_window(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }

  if (!(pos.flags & SWP_NOACTIVATE) && now_visible && top_level) activate_window(AWnd, false, true);
  // Hiding the active window passes activation on; Active belongs to the calling thread, which is
  // the window's own by now.
  if (was_visible && !now_visible && current_thread().Active == AWnd) activate_other_window(AWnd);
  if (moved || sized || was_visible != now_visible) recheck_mouse_tracking();

  {
    StateGuard guard(state_lock());
    if (rect_width(new_client) == rect_width(old_client) &&
        rect_height(new_client) == rect_height(old_client))
      pos.flags |= SWP_NOCLIENTSIZE;
    if (new_client.left == old_client.left && new_client.top == old_client.top) pos.flags |= SWP_NOCLIENTMOVE;
    // The final geometry is written back, so WM_WINDOWPOSCHANGED carries true values even where
    // the flags say nothing moved.
    pos.x = new_rect.left;
    pos.y = new_rect.top;
    pos.cx = rect_width(new_rect);
    pos.cy = rect_height(new_rect);
  }
  if (!window->Dead) send_message(AWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // The window's answer may have shaped it anew: what is under the pointer is known after it.
  if (top_level && (moved || sized || was_visible != now_visible)) top_level_moved_under_pointer();
  if (child_activate && !window->Dead) send_message(AWnd, WM_CHILDACTIVATE, 0, 0);
  return TRUE;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

BOOL SetWindowPos(HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags) {
  return set_window_pos(AWnd, AInsertAfter, X, Y, CX, CY, AFlags);
}

// Never restacks or activates; without ARepaint the window and what it uncovers are left for the
// caller to redraw.
BOOL MoveWindow(HWND AWnd, int X, int Y, int AWidth, int AHeight, BOOL ARepaint) {
  return set_window_pos(AWnd, nullptr, X, Y, AWidth, AHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (ARepaint ? 0 : SWP_NOREDRAW));
}

// The zeros are ignored because of the flags. SWP_NOACTIVATE is absent, so a visible top-level
// window is activated as well.
BOOL BringWindowToTop(HWND AWnd) {
  return set_window_pos(AWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

// Translates the command into placement flags and a minimized or maximized state, then leaves the
// work to set_window_pos. The answer is whether the window was visible before, not success:
// showing a hidden window returns FALSE.
BOOL ShowWindow(HWND AWnd, int ACmdShow) {
  auto window = get_window(AWnd);
  if (!window || window->IsDesktop || window->IsMessageRoot) return FALSE;
  bool was_visible = (window->Style & WS_VISIBLE) != 0;
  bool child = !window->IsTopLevel();
  UINT swp = 0;
  RECT target{};
  bool state_change = false;
  // Commands that do not assign this keep the present state, so hiding a maximized window leaves
  // it maximized for its next showing.
  DWORD new_state = window->Style & (WS_MINIMIZE | WS_MAXIMIZE);
  switch (ACmdShow) {
  case SW_HIDE:
    if (!was_visible) return FALSE;
    swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    // Hiding a window that is not active disturbs neither the stacking order nor the activation.
    if (AWnd != GetActiveWindow()) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
    break;
  case SW_SHOWMINNOACTIVE:
  case SW_MINIMIZE:
  case SW_FORCEMINIMIZE:
  case SW_SHOWMINIMIZED:
    // Of the four minimizing commands only SW_SHOWMINIMIZED may activate the window.
    swp = SWP_SHOWWINDOW | ((ACmdShow == SW_SHOWMINIMIZED) ? 0 : SWP_NOACTIVATE);
    new_state = WS_MINIMIZE;
    break;
  case SW_SHOWMAXIMIZED:
    swp = SWP_SHOWWINDOW;
    new_state = WS_MAXIMIZE;
    break;
  case SW_SHOWNA:
    swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    if (child) swp |= SWP_NOZORDER;
    break;
  case SW_SHOW:
    swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    if (child) swp |= SWP_NOZORDER | SWP_NOACTIVATE;
    break;
  case SW_SHOWNOACTIVATE:
  case SW_SHOWNORMAL:
  case SW_SHOWDEFAULT:
  case SW_RESTORE:
    swp = SWP_SHOWWINDOW | (ACmdShow == SW_SHOWNOACTIVATE ? SWP_NOACTIVATE : 0);
    new_state = 0;
    // A window in its normal state is shown where it is; only a minimized or maximized one has a
    // place to return to.
    if (!(window->Style & (WS_MINIMIZE | WS_MAXIMIZE))) swp |= SWP_NOSIZE | SWP_NOMOVE;
    if (child) swp |= SWP_NOZORDER | SWP_NOACTIVATE;
    break;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT maximized_target{}, minimized_target{};
  // Worked out while the window still has its old style and before the lock below is taken.
  if (new_state == WS_MAXIMIZE && !(window->Style & WS_MAXIMIZE))
    maximized_target = maximized_rect(AWnd, min_max_info(AWnd));
  if (new_state == WS_MINIMIZE && !(window->Style & WS_MINIMIZE)) minimized_target = minimized_rect(AWnd);
  if (new_state != (window->Style & (WS_MINIMIZE | WS_MAXIMIZE)) && ACmdShow != SW_HIDE) {
    // A nonzero answer from the hook refuses the change; nothing has been altered yet, so leaving
    // here is enough.
    if (has_hooks(current_thread(), WH_CBT) &&
        call_hooks(WH_CBT, HCBT_MINMAX, reinterpret_cast<WPARAM>(AWnd), static_cast<LPARAM>(ACmdShow)))
      return was_visible;
    StateGuard guard(state_lock());
    // Saved only when leaving the normal state. Going from normal to maximized to minimized
    // therefore keeps the first rectangle, and restoring returns there instead of to the maximized
    // size.
    if (!(window->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
      window->NormalRect = window->Rect;
      window->HasNormalRect = true;
    }
    if (new_state == WS_MINIMIZE) {
      target = minimized_target;
    } else if (new_state == WS_MAXIMIZE) {
      target = maximized_target;
    } else {
      target = window->HasNormalRect ? window->NormalRect : window->Rect;
    }
    window->Style = (window->Style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | new_state;
    // SWP_FRAMECHANGED makes the window recompute its client area even if the target has the same
    // size, and the size and move flags are cleared so that target takes effect.
    swp |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    swp &= ~(SWP_NOSIZE | SWP_NOMOVE);
    state_change = true;
  }
  bool show = ACmdShow != SW_HIDE;
  if (show != was_visible) {
    // Sent only when visibility really changes, and before it does; the handler may destroy the
    // window.
    send_message(AWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (window->Dead) return was_visible;
  }
  if (state_change)
    set_window_pos(AWnd, HWND_TOP, target.left, target.top, rect_width(target), rect_height(target), swp);
  else
    set_window_pos(AWnd, HWND_TOP, 0, 0, 0, 0, swp);
  if (!show && !window->Dead) show_hide_focus(AWnd);
  // Minimizing leaves the window visible, so set_window_pos does not hand on the activation and it
  // is done here.
  if (new_state == WS_MINIMIZE && state_change && GetActiveWindow() == AWnd) activate_other_window(AWnd);
  return was_visible;
}

BOOL ShowOwnedPopups(HWND AWnd, BOOL AShow) {
  std::vector<HWND> owned;
  {
    StateGuard guard(state_lock());
    Window* owner = window_ptr(AWnd);
    if (!owner) return FALSE;
    // Handles are collected first and used after the lock is released, because ShowWindow sends
    // messages whose handlers may change the desktop's list.
    for (Window* w : desktop()->Children)
      if (w->Owner == owner && (w->Style & WS_POPUP)) owned.push_back(w->Handle);
  }
  for (HWND h : owned) ShowWindow(h, AShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  return TRUE;
}

namespace {

struct DeferredPositions {
  // Holds at most one entry per window, in the order the windows were first named, which is also
  // the order of placement.
  std::vector<WINDOWPOS> List;
};

// Never destroyed, so it stays usable while other static objects are torn down at exit.
kx::HandleTable<DeferredPositions>& deferred_table() {
  static auto* table = new kx::HandleTable<DeferredPositions>;
  return *table;
}

} // namespace

HDWP BeginDeferWindowPos(int ANumWindows) {
  if (ANumWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto info = std::make_shared<DeferredPositions>();
  // The count is only a hint: at most 256 entries are reserved, and the list grows beyond that as
  // needed.
  info->List.reserve(static_cast<std::size_t>(std::min(ANumWindows, 256)));
  return HandleFromNumber<HDWP>(deferred_table().Add(info));
}

HDWP DeferWindowPos(HDWP AInfo, HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags) {
  auto info = deferred_table().Find(static_cast<std::uint32_t>(HandleToNumber(AInfo)));
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!IsWindow(AWnd)) {
    // As on the platform, a bad window spoils the whole set.
    deferred_table().Remove(static_cast<std::uint32_t>(HandleToNumber(AInfo)));
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window named again replaces its earlier entry completely, keeping its turn; the flags of the
  // two requests are not merged.
  for (auto& pos : info->List)
    if (pos.hwnd == AWnd) {
      pos = WINDOWPOS{AWnd, AInsertAfter, X, Y, CX, CY, AFlags};
      return AInfo;
    }
  info->List.push_back(WINDOWPOS{AWnd, AInsertAfter, X, Y, CX, CY, AFlags});
  return AInfo;
}

BOOL EndDeferWindowPos(HDWP AInfo) {
  // Taking the set out of the table spends the handle, so ending it twice fails the second time.
  auto info = deferred_table().Remove(static_cast<std::uint32_t>(HandleToNumber(AInfo)));
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A failed placement does not stop the others or undo earlier ones; it only turns the answer to
  // FALSE. An empty set succeeds.
  BOOL all = TRUE;
  for (const WINDOWPOS& pos : info->List)
    if (!set_window_pos(pos.hwnd, pos.hwndInsertAfter, pos.x, pos.y, pos.cx, pos.cy, pos.flags)) all = FALSE;
  return all;
}

BOOL OpenIcon(HWND AWnd) {
  // A window that is not minimized needs nothing, so the answer is just whether the handle is a
  // window.
  if (!IsIconic(AWnd)) return IsWindow(AWnd);
  ShowWindow(AWnd, SW_SHOWNORMAL);
  return TRUE;
}

// Minimizes the window and does not destroy it, despite the name.
BOOL CloseWindow(HWND AWnd) {
  if (!IsWindow(AWnd)) return FALSE;
  ShowWindow(AWnd, SW_MINIMIZE);
  return TRUE;
}
