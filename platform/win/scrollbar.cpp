// The "SCROLLBAR" control: a bar of its own (SBS_HORZ, SBS_VERT) or a size box, telling its
// parent through WM_HSCROLL / WM_VSCROLL with its own window in lParam.

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Runs the window procedure of the scroll-bar control, with one ScrollBarState per window in a
// shared store until WM_NCDESTROY releases it. The SBM_ messages read and change that state,
// painting turns it into a ScrollGeometry for draw_scroll_bar, and a mouse press enters the modal
// loop of track_scroll_bar. Keys and presses do not move Pos themselves: the parent is notified
// and has to set the new position, which comes back as a message.
ControlStore<ScrollBarState>& bars() {
  static auto* store = new ControlStore<ScrollBarState>;
  return *store;
}

bool is_vertical(HWND AWnd) { return has_style(AWnd, SBS_VERT); }
bool is_size_box(HWND AWnd) { return (window_style(AWnd) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

RECT client_of(HWND AWnd) {
  RECT r{};
  GetClientRect(AWnd, &r);
  return r;
}

// UpdateWindow paints at once instead of waiting for the queue to run empty, so a press or drag
// shows without delay.
void redraw(HWND AWnd) {
  InvalidateRect(AWnd, nullptr, FALSE);
  UpdateWindow(AWnd);
}

void notify(HWND AWnd, WORD ACode, int APos = 0) {
  HWND parent = control_parent(AWnd);
  if (parent)
    SendMessageW(parent, is_vertical(AWnd) ? WM_VSCROLL : WM_HSCROLL, MAKELONG(ACode, static_cast<WORD>(APos)),
                 reinterpret_cast<LPARAM>(AWnd));
}

void paint(HWND AWnd, HDC ADC, const ScrollBarState& AState) {
  RECT r = client_of(AWnd);
  if (is_size_box(AWnd)) {
    FillRect(ADC, &r, GetSysColorBrush(COLOR_3DFACE));
    if (has_style(AWnd, SBS_SIZEGRIP)) DrawFrameControl(ADC, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  // The parent may give the track its own brush; by default it keeps the dotted look.
  HBRUSH track = nullptr;
  if (HWND parent = control_parent(AWnd))
    track = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(ADC),
                                                  reinterpret_cast<LPARAM>(AWnd)));
  // The plain system brush means the parent chose nothing, and null makes draw_scroll_bar use its
  // checkered track.
  if (track == GetSysColorBrush(COLOR_SCROLLBAR)) track = nullptr;
  draw_scroll_bar(ADC, scroll_geometry(r, is_vertical(AWnd), AState, enabled), AState, enabled, track);
}

void fill_bar_info(HWND AWnd, const ScrollBarState& AState, SCROLLBARINFO& AInfo) {
  RECT r = client_of(AWnd);
  // The rectangle is passed as two points, its corners, and comes out in screen coordinates.
  MapWindowPoints(AWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  ScrollGeometry g = scroll_geometry(r, is_vertical(AWnd), AState, enabled);
  // The caller's cbSize is carried over the clearing of the structure.
  DWORD cb = AInfo.cbSize;
  AInfo = SCROLLBARINFO{};
  AInfo.cbSize = cb;
  AInfo.rcScrollBar = r;
  AInfo.dxyLineButton = g.Arrow;
  // The thumb's ends are offsets from the start of the bar, not screen coordinates.
  AInfo.xyThumbTop = g.ThumbStart;
  AInfo.xyThumbBottom = g.ThumbEnd;
  if (!IsWindowVisible(AWnd)) AInfo.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (!enabled || !AState.Scrollable() || AState.Disabled == ESB_DISABLE_BOTH)
    AInfo.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (g.ThumbStart == g.ThumbEnd) AInfo.rgstate[spThumb] |= STATE_SYSTEM_INVISIBLE;
  // States are indexed by ScrollPart, with index 0 for the bar as a whole, so a Pressed of 0 must
  // not be written.
  if (AState.Pressed) AInfo.rgstate[AState.Pressed] |= STATE_SYSTEM_PRESSED;
}

} // namespace

LRESULT scrollbar_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // This is the last message a window gets, so the state is released before the code below can
  // take hold of it.
  if (AMsg == WM_NCDESTROY) {
    bars().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  // held stays in scope for the whole switch because state is a bare pointer taken from it, and
  // notifying the parent can run code that destroys this window.
  auto held = bars().Hold(AWnd);
  ScrollBarState* state = held.get();
  switch (AMsg) {
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    // WM_PRINTCLIENT brings its device context in wParam; WM_PAINT has none to pass on.
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *state);
    return 0;
  }
  case WM_ERASEBKGND:
    // Claims the background as erased, as paint covers the whole client area and erasing first
    // would flicker.
    return 1;
  case WM_ENABLE:
    InvalidateRect(AWnd, nullptr, FALSE);
    return 0;
  case WM_GETDLGCODE:
    // Without this a dialog would use the arrow keys to move the focus.
    return DLGC_WANTARROWS;
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    if (is_size_box(AWnd)) return 0;
    if (has_style(AWnd, WS_TABSTOP)) SetFocus(AWnd);
    ScrollTrackTarget target;
    target.Capture = AWnd;
    target.Notify = control_parent(AWnd);
    target.Control = AWnd;
    target.Vertical = is_vertical(AWnd);
    // The state is looked up anew at each call, since the bar can be destroyed while the modal
    // loop runs; null tells the loop so.
    target.State = [AWnd] { return bars().Get(AWnd); };
    target.BarOnScreen = [AWnd] {
      RECT r = client_of(AWnd);
      MapWindowPoints(AWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    target.Redraw = [AWnd] { redraw(AWnd); };
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    // The loop compares the point with BarOnScreen, so both must be in screen coordinates.
    ClientToScreen(AWnd, &p);
    track_scroll_bar(target, p);
    return 0;
  }
  case WM_KEYDOWN: {
    // Marks a key without a meaning here; 0 would not do, as it is SB_LINEUP.
    WORD code = 0xFFFF;
    switch (AWParam) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    default:
      break;
    }
    if (code != 0xFFFF && state->Scrollable()) {
      notify(AWnd, code);
      // A key has no release phase here, so each press is sent as a complete scroll.
      notify(AWnd, SB_ENDSCROLL);
    }
    return 0;
  }
  case SBM_SETPOS: {
    int previous = state->Pos;
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(AWParam), 0};
    // Apply limits the position: with range 0 to 99 and page 10, a wanted 95 becomes 90.
    state->Apply(info);
    if (ALParam && previous != state->Pos) redraw(AWnd);
    return previous;
  }
  case SBM_GETPOS:
    return state->Pos;
  case SBM_SETRANGE:
  case SBM_SETRANGEREDRAW: {
    // Taken before Apply, because a new range can move the position.
    int previous = state->Pos;
    SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(AWParam), static_cast<int>(ALParam), 0, 0, 0};
    state->Apply(info);
    if (AMsg == SBM_SETRANGEREDRAW) redraw(AWnd);
    return previous;
  }
  case SBM_GETRANGE:
    if (AWParam) *reinterpret_cast<int*>(AWParam) = state->Min;
    if (ALParam) *reinterpret_cast<int*>(ALParam) = state->Max;
    return 0;
  case SBM_ENABLE_ARROWS: {
    bool changed = state->Disabled != static_cast<UINT>(AWParam);
    state->Disabled = static_cast<UINT>(AWParam);
    if (changed) redraw(AWnd);
    return changed;
  }
  case SBM_SETSCROLLINFO: {
    auto* info = reinterpret_cast<const SCROLLINFO*>(ALParam);
    if (!info) return 0;
    // The answer is the position after limiting, which may differ from the one asked for.
    int pos = state->Apply(*info);
    if (AWParam) redraw(AWnd);
    return pos;
  }
  case SBM_GETSCROLLINFO: {
    auto* info = reinterpret_cast<SCROLLINFO*>(ALParam);
    if (!info) return FALSE;
    state->Fill(*info);
    return TRUE;
  }
  case SBM_GETSCROLLBARINFO: {
    auto* info = reinterpret_cast<SCROLLBARINFO*>(ALParam);
    if (!info) return FALSE;
    fill_bar_info(AWnd, *state, *info);
    return TRUE;
  }
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail
