// The scroll-bar model shared by the scroll-bar control and the window scroll bars: range, page
// and position, where the arrows, page areas and thumb lie, drawing in the classic look, the
// modal loop of a press, and the functions on the window scroll bars (WS_HSCROLL, WS_VSCROLL).

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/rtl/RtlMath.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

// Enforces the limits of range, page and position in Apply, and turns a state into pixel offsets
// in scroll_geometry. Drawing, hit testing and dragging work from that same geometry, so what is
// shown and what is hit agree. track_scroll_bar reaches its bar only through the callbacks of a
// ScrollTrackTarget, which lets control and window bars share one loop. The public functions get a
// window bar's state from window_bar, while SB_CTL requests go to the control as messages.
int ScrollBarState::MaxPos() const {
  // The last position is the one that shows the final page: for range 0 to 99 and page 10 it is 99
  // - 10 + 1 = 90, showing 90 to 99.
  int top = Page > 0 ? Max - static_cast<int>(Page) + 1 : Max;
  return std::max(top, Min);
}

// Range, page and position are taken in this order because each is limited by the ones before it.
int ScrollBarState::Apply(const SCROLLINFO& AInfo) {
  if (AInfo.fMask & SIF_RANGE) {
    Min = AInfo.nMin;
    // A reversed range shrinks to the single value nMin, so Min never exceeds Max.
    Max = std::max(AInfo.nMax, AInfo.nMin);
  }
  if (AInfo.fMask & SIF_PAGE) Page = AInfo.nPage;
  // Counted in 64 bits, as a range across most of the int values would overflow an int.
  long long span = static_cast<long long>(Max) - Min + 1;
  if (static_cast<long long>(Page) > span) Page = static_cast<UINT>(span);
  if (AInfo.fMask & SIF_POS) Pos = AInfo.nPos;
  // Done even when the position was not given: at position 95 of 0 to 99, setting a page of 10
  // pulls it back to 90.
  Pos = std::clamp(Pos, Min, MaxPos());
  // During a drag TrackPos belongs to the modal loop, so a parent that sets Pos meanwhile does not
  // shift the thumb under the pointer.
  if (!Tracking) TrackPos = Pos;
  return Pos;
}

void ScrollBarState::Fill(SCROLLINFO& AInfo) const {
  if (AInfo.fMask & SIF_RANGE) {
    AInfo.nMin = Min;
    AInfo.nMax = Max;
  }
  if (AInfo.fMask & SIF_PAGE) AInfo.nPage = Page;
  if (AInfo.fMask & SIF_POS) AInfo.nPos = Pos;
  // Outside a drag the tracking position is simply the position.
  if (AInfo.fMask & SIF_TRACKPOS) AInfo.nTrackPos = Tracking ? TrackPos : Pos;
}

RECT ScrollGeometry::Part(ScrollPart APart) const {
  int length = Vertical ? rect_height(Bar) : rect_width(Bar);
  int from = 0, to = 0;
  switch (APart) {
  case spLineUp:
    to = Arrow;
    break;
  case spPageUp:
    from = Arrow;
    to = ThumbStart;
    break;
  case spThumb:
    from = ThumbStart;
    to = ThumbEnd;
    break;
  case spPageDown:
    from = ThumbEnd;
    to = length - Arrow;
    break;
  case spLineDown:
    from = length - Arrow;
    to = length;
    break;
  default:
    return RECT{};
  }
  // A part without length is empty, such as the page-up area with the thumb at the start. Without
  // a thumb, page-up is empty and page-down covers the whole track.
  if (to <= from) return RECT{};
  return Vertical ? RECT{Bar.left, Bar.top + from, Bar.right, Bar.top + to}
                  : RECT{Bar.left + from, Bar.top, Bar.left + to, Bar.bottom};
}

ScrollGeometry scroll_geometry(const RECT& ABar, bool AVertical, const ScrollBarState& AState, bool AEnabled) {
  ScrollGeometry g;
  g.Bar = ABar;
  g.Vertical = AVertical;
  int length = AVertical ? rect_height(ABar) : rect_width(ABar);
  int thickness = AVertical ? rect_width(ABar) : rect_height(ABar);
  // Arrows are square until the bar is too short for two: a bar 20 long and 16 thick gets arrows
  // of 10 and no track.
  g.Arrow = std::max(0, std::min(thickness, length / 2));
  int track = length - 2 * g.Arrow;
  // Equal ends mean no thumb; the early returns below leave it so.
  g.ThumbStart = g.ThumbEnd = g.Arrow;
  if (!AEnabled || !AState.Scrollable() || AState.Disabled == ESB_DISABLE_BOTH) return g;
  // The thumb takes the page's share of the track: for track 200, page 10 and Range() + 1 of 100
  // it is 20. Without a page it has the system's fixed size.
  int thumb = AState.Page > 0 ? MulDiv(track, static_cast<int>(AState.Page), AState.Range() + 1)
                              : GetSystemMetrics(AVertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  // Keeps a huge range from shrinking the thumb to nothing: at least 8 pixels, or the bar's
  // thickness if that is less.
  thumb = std::max(thumb, std::min(8, thickness));
  // A thumb that would fill the track has no room to move and is left out.
  if (thumb >= track) return g;
  int span = AState.MaxPos() - AState.Min;
  // While dragging, the thumb follows TrackPos. It is limited again here because the parent may
  // have changed the range since it was set.
  int pos = std::clamp(AState.Tracking ? AState.TrackPos : AState.Pos, AState.Min, AState.MaxPos());
  // Position is spread over the free room: with track 200, thumb 20 and span 90, position 45 gives
  // 180 * 45 / 90 = 90.
  int offset = span > 0 ? MulDiv(track - thumb, pos - AState.Min, span) : 0;
  g.ThumbStart = g.Arrow + offset;
  g.ThumbEnd = g.ThumbStart + thumb;
  return g;
}

ScrollPart scroll_part_at(const ScrollGeometry& AGeometry, POINT APoint) {
  if (!point_in_rect(AGeometry.Bar, APoint)) return spNone;
  for (ScrollPart part : {spLineUp, spThumb, spLineDown, spPageUp, spPageDown}) {
    RECT r = AGeometry.Part(part);
    if (!rect_empty(r) && point_in_rect(r, APoint)) return part;
  }
  return spNone;
}

// The reverse of the offset step in scroll_geometry: AOffset is where the thumb's start should be,
// measured from the start of the bar.
int scroll_pos_from_thumb(const ScrollGeometry& AGeometry, const ScrollBarState& AState, int AOffset) {
  int length = AGeometry.Vertical ? rect_height(AGeometry.Bar) : rect_width(AGeometry.Bar);
  int thumb = AGeometry.ThumbEnd - AGeometry.ThumbStart;
  int room = length - 2 * AGeometry.Arrow - thumb;
  if (room <= 0) return AState.Pos;
  // A pointer dragged past either end holds the thumb at Min or MaxPos().
  int offset = std::clamp(AOffset - AGeometry.Arrow, 0, room);
  int span = AState.MaxPos() - AState.Min;
  // With room 180, span 90 and offset 90 the result is Min + 45.
  return AState.Min + MulDiv(span, offset, room);
}

void draw_scroll_bar(HDC ADC, const ScrollGeometry& AGeometry, const ScrollBarState& AState, bool AEnabled,
                     HBRUSH ATrack) {
  if (rect_empty(AGeometry.Bar)) return;
  bool active = AEnabled && AState.Scrollable();
  auto arrow = [&](ScrollPart APart, UINT AKind, UINT ADisabledBit) {
    RECT r = AGeometry.Part(APart);
    if (rect_empty(r)) return;
    UINT state = AKind;
    if (AState.Pressed == APart) state |= DFCS_PUSHED | DFCS_FLAT;
    // An arrow looks inactive when the whole bar cannot scroll or when just its own bit is set.
    if (!active || (AState.Disabled & ADisabledBit)) state |= DFCS_INACTIVE;
    DrawFrameControl(ADC, &r, DFC_SCROLL, state);
  };
  arrow(spLineUp, AGeometry.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP);
  arrow(spLineDown, AGeometry.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN);
  HBRUSH track = ATrack ? ATrack : checker_brush(GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DFACE));
  for (ScrollPart part : {spPageUp, spPageDown}) {
    RECT r = AGeometry.Part(part);
    if (rect_empty(r)) continue;
    FillRect(ADC, &r, track);
    // Inverting the filled area shows the press, whatever brush the track has.
    if (AState.Pressed == part) InvertRect(ADC, &r);
  }
  RECT thumb = AGeometry.Part(spThumb);
  if (!rect_empty(thumb)) DrawEdge(ADC, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Returns only when the press is over. Messages dispatched or sent in between can run code that
// destroys the window, so the state is fetched again through ATarget.State() instead of being
// kept.
void track_scroll_bar(const ScrollTrackTarget& ATarget, POINT AScreenPoint) {
  ScrollBarState* state = ATarget.State();
  if (!state || !state->Scrollable() || state->Disabled == ESB_DISABLE_BOTH) return;
  // This geometry stays as it was at the press, so a drag is measured against an unchanging thumb
  // size; the repeat and hover tests compute a current one.
  ScrollGeometry geometry = scroll_geometry(ATarget.BarOnScreen(), ATarget.Vertical, *state, true);
  ScrollPart part = scroll_part_at(geometry, AScreenPoint);
  if (part == spNone) return;
  if ((part == spLineUp && (state->Disabled & ESB_DISABLE_LTUP)) ||
      (part == spLineDown && (state->Disabled & ESB_DISABLE_RTDN)))
    return;
  UINT message = ATarget.Vertical ? WM_VSCROLL : WM_HSCROLL;
  // The message has only 16 bits for the position; for larger ranges the receiver can ask for
  // nTrackPos.
  auto send = [&](WORD ACode, int APos) {
    SendMessageW(ATarget.Notify, message, MAKELONG(ACode, static_cast<WORD>(APos)),
                 reinterpret_cast<LPARAM>(ATarget.Control));
  };
  auto along = [&](POINT P) { return ATarget.Vertical ? P.y - geometry.Bar.top : P.x - geometry.Bar.left; };
  WORD code = part == spLineUp     ? SB_LINEUP
              : part == spPageUp   ? SB_PAGEUP
              : part == spPageDown ? SB_PAGEDOWN
                                   : SB_LINEDOWN;
  constexpr UINT_PTR kRepeatTimer = 0xFFFF0010;
  // Capture brings pointer moves outside the window here too, and losing it is what ends the loop
  // from outside.
  SetCapture(ATarget.Capture);
  state->Pressed = part;
  int grab = 0;
  if (part == spThumb) {
    state->Tracking = true;
    state->TrackPos = state->Pos;
    // Where inside the thumb it was gripped, so that it does not jump to put its start under the
    // pointer.
    grab = along(AScreenPoint) - geometry.ThumbStart;
  }
  ATarget.Redraw();
  if (part != spThumb) {
    // The first step goes out at once; repeats begin after 400 ms and then come every 50 ms.
    send(code, 0);
    SetTimer(ATarget.Capture, kRepeatTimer, 400, nullptr);
  }
  POINT pointer = AScreenPoint;
  MSG msg;
  while (GetCapture() == ATarget.Capture) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      // The quit message was taken from the queue by this inner loop, so it is posted again for
      // the outer one.
      if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_TIMER && msg.hwnd == ATarget.Capture && msg.wParam == kRepeatTimer) {
      // Setting the same timer again replaces the first long wait by the short interval.
      SetTimer(ATarget.Capture, kRepeatTimer, 50, nullptr);
      if (!(state = ATarget.State())) break;
      // A page area repeats only while the pointer stays in it, so the thumb stops under the pointer.
      ScrollGeometry now = scroll_geometry(ATarget.BarOnScreen(), ATarget.Vertical, *state, true);
      if (scroll_part_at(now, pointer) == part) send(code, 0);
      continue;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      // msg.pt is in screen coordinates for client and frame messages alike. It is remembered
      // because the repeat timer needs the latest pointer place.
      pointer = msg.pt;
      if (!(state = ATarget.State())) break;
      if (part == spThumb) {
        // Gripped at 106 on a thumb starting at 100, grab is 6; a pointer at 126 then asks for a
        // start of 120.
        int pos = scroll_pos_from_thumb(geometry, *state, along(pointer) - grab);
        if (pos != state->TrackPos) {
          // Stored before the message is sent, so a receiver asking for nTrackPos gets the new
          // value.
          state->TrackPos = pos;
          ATarget.Redraw();
          send(SB_THUMBTRACK, pos);
        }
      } else {
        ScrollGeometry now = scroll_geometry(ATarget.BarOnScreen(), ATarget.Vertical, *state, true);
        // Sliding off the part shows it released, and sliding back shows it pressed again, without
        // ending the loop.
        int pressed = scroll_part_at(now, pointer) == part ? part : spNone;
        if (pressed != state->Pressed) {
          state->Pressed = pressed;
          ATarget.Redraw();
        }
      }
      continue;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
    // Other mouse messages, such as a second button or the wheel, are dropped while the press
    // lasts.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    TranslateMessage(&msg);
    // Everything else runs as usual, so painting and other timers go on during the press.
    DispatchMessageW(&msg);
  }
  KillTimer(ATarget.Capture, kRepeatTimer);
  // Capture that another window has taken meanwhile must not be released.
  if (GetCapture() == ATarget.Capture) ReleaseCapture();
  if ((state = ATarget.State())) {
    // Sent while Tracking is still set, so the receiver can still read the final TrackPos through
    // GetScrollInfo.
    if (part == spThumb) send(SB_THUMBPOSITION, state->TrackPos);
    // Asked again, as the handler of the message just sent may have destroyed the window.
    if ((state = ATarget.State())) {
      state->Tracking = false;
      // The thumb goes back to Pos, so it stays where it was dropped only if the receiver set that
      // position.
      state->TrackPos = state->Pos;
      state->Pressed = spNone;
    }
  }
  ATarget.Redraw();
  send(SB_ENDSCROLL, 0);
}

namespace {

// The state of a window scroll bar, made on first use (null for a gone window).
std::shared_ptr<ScrollBarState> window_bar(HWND AWnd, int ABar) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  // Only the two window bars have a slot; SB_CTL and SB_BOTH are turned away here.
  if (!w || ABar < SB_HORZ || ABar > SB_VERT) return nullptr;
  auto& slot = w->ScrollBars[ABar];
  if (!slot) slot = std::make_shared<ScrollBarState>();
  return slot;
}

DWORD bar_style(int ABar) { return ABar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool bar_shown(HWND AWnd, int ABar) { return has_style(AWnd, bar_style(ABar)); }

// The bar in window coordinates (empty when the window has none).
RECT bar_in_window(HWND AWnd, int ABar) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return RECT{};
  NcLayout layout = nc_layout(w);
  return ABar == SB_VERT ? layout.VScroll : layout.HScroll;
}

RECT bar_on_screen(HWND AWnd, int ABar) {
  RECT r = bar_in_window(AWnd, ABar);
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  // The window is looked up again because it may have gone after bar_in_window let go of the lock.
  if (!w) return RECT{};
  POINT origin = window_origin_on_screen(w);
  return offset_rect(r, origin.x, origin.y);
}

void redraw_bar(HWND AWnd, int ABar) {
  if (!bar_shown(AWnd, ABar) || !IsWindowVisible(AWnd)) return;
  RECT r = bar_in_window(AWnd, ABar);
  if (rect_empty(r)) return;
  // The bars lie in the frame, outside the client area, so the window's own device context is
  // needed; its origin matches the window coordinates of r.
  HDC dc = GetWindowDC(AWnd);
  if (!dc) return;
  draw_window_scroll_bar(dc, AWnd, r, ABar == SB_VERT);
  ReleaseDC(AWnd, dc);
}

void set_bars_shown(HWND AWnd, int ABar, bool AShow) {
  DWORD bits = ABar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar_style(ABar);
  DWORD style = window_style(AWnd);
  DWORD wanted = AShow ? (style | bits) : (style & ~bits);
  // Without a change the frame need not be recomputed.
  if (wanted == style) return;
  {
    // The style changes silently, as the frame is recomputed right after.
    StateGuard guard(state_lock());
    if (Window* w = window_ptr(AWnd)) w->Style = wanted;
  }
  // Runs after the guard's block has ended, since it sends messages to the window. The zeros for
  // place and size are ignored because of the flags.
  SetWindowPos(AWnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void draw_window_scroll_bar(HDC ADC, HWND AWnd, const RECT& ABar, bool AVertical) {
  auto state = window_bar(AWnd, AVertical ? SB_VERT : SB_HORZ);
  if (!state) return;
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  // Geometry and drawing work from one copy, so both see the same values.
  ScrollBarState copy = *state;
  draw_scroll_bar(ADC, scroll_geometry(ABar, AVertical, copy, enabled), copy, enabled);
}

void track_window_scroll_bar(HWND AWnd, LRESULT AHitTest, POINT AScreenPoint) {
  int bar = AHitTest == HTVSCROLL ? SB_VERT : SB_HORZ;
  auto state = window_bar(AWnd, bar);
  if (!state) return;
  ScrollTrackTarget target;
  target.Capture = AWnd;
  target.Notify = AWnd;
  // A null lParam tells the receiver that the message comes from a window bar and not from a
  // control.
  target.Control = nullptr;
  target.Vertical = bar == SB_VERT;
  // Capturing the shared pointer keeps the state's memory alive through the loop even if the
  // window goes; IsWindow then reports the loss as null.
  target.State = [AWnd, state]() -> ScrollBarState* { return IsWindow(AWnd) ? state.get() : nullptr; };
  target.BarOnScreen = [AWnd, bar] { return bar_on_screen(AWnd, bar); };
  target.Redraw = [AWnd, bar] { redraw_bar(AWnd, bar); };
  track_scroll_bar(target, AScreenPoint);
}

} // namespace kx::win::detail

using namespace kx::win::detail;

int SetScrollInfo(HWND AWnd, int ABar, LPCSCROLLINFO AInfo, BOOL ARedraw) {
  if (!AInfo) return 0;
  // For SB_CTL the window given is the control itself, which answers with its own state.
  if (ABar == SB_CTL) return static_cast<int>(SendMessageW(AWnd, SBM_SETSCROLLINFO, ARedraw, reinterpret_cast<LPARAM>(AInfo)));
  auto state = window_bar(AWnd, ABar);
  if (!state) return 0;
  int pos = state->Apply(*AInfo);
  // Only a new range or page can show or hide the bar; setting a position alone leaves it as it
  // is.
  if (AInfo->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar that cannot scroll goes away, unless it is to stay shown disabled.
    bool show = state->Scrollable() || (AInfo->fMask & SIF_DISABLENOSCROLL);
    if (show != bar_shown(AWnd, ABar)) set_bars_shown(AWnd, ABar, show);
  }
  if (ARedraw) redraw_bar(AWnd, ABar);
  return pos;
}

BOOL GetScrollInfo(HWND AWnd, int ABar, LPSCROLLINFO AInfo) {
  if (!AInfo) return FALSE;
  if (ABar == SB_CTL) return SendMessageW(AWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(AInfo)) != 0;
  auto state = window_bar(AWnd, ABar);
  if (!state) return FALSE;
  state->Fill(*AInfo);
  return TRUE;
}

int SetScrollPos(HWND AWnd, int ABar, int APos, BOOL ARedraw) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  // Read before the change, as the answer is the old position.
  int previous = GetScrollPos(AWnd, ABar);
  info.nPos = APos;
  SetScrollInfo(AWnd, ABar, &info, ARedraw);
  return previous;
}

int GetScrollPos(HWND AWnd, int ABar) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  // A window without such a bar answers 0, which cannot be told from a real position 0.
  return GetScrollInfo(AWnd, ABar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND AWnd, int ABar, int AMin, int AMax, BOOL ARedraw) {
  SCROLLINFO info{sizeof info, SIF_RANGE, AMin, AMax, 0, 0, 0};
  SetScrollInfo(AWnd, ABar, &info, ARedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND AWnd, int ABar, int* AMin, int* AMax) {
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  BOOL ok = GetScrollInfo(AWnd, ABar, &info);
  // If the bar cannot be read, both ends come out as 0 and the result is FALSE.
  if (AMin) *AMin = info.nMin;
  if (AMax) *AMax = info.nMax;
  return ok;
}

BOOL ShowScrollBar(HWND AWnd, int ABar, BOOL AShow) {
  if (!IsWindow(AWnd)) return FALSE;
  if (ABar == SB_CTL) {
    ShowWindow(AWnd, AShow ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  set_bars_shown(AWnd, ABar, AShow != FALSE);
  return TRUE;
}

// Answers whether a setting changed, so repeating the same call gives FALSE. SB_BOTH goes through
// both bars, and one change is enough for TRUE.
BOOL EnableScrollBar(HWND AWnd, UINT ABar, UINT AArrows) {
  if (ABar == static_cast<UINT>(SB_CTL)) return SendMessageW(AWnd, SBM_ENABLE_ARROWS, AArrows, 0) != 0;
  bool changed = false;
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (ABar != static_cast<UINT>(SB_BOTH) && ABar != static_cast<UINT>(bar)) continue;
    auto state = window_bar(AWnd, bar);
    if (!state) return FALSE;
    if (state->Disabled != AArrows) {
      state->Disabled = AArrows;
      changed = true;
      redraw_bar(AWnd, bar);
    }
  }
  return changed;
}

BOOL GetScrollBarInfo(HWND AWnd, LONG AObject, PSCROLLBARINFO AInfo) {
  // The caller must fill in cbSize beforehand; another size is refused before the structure is
  // written to.
  if (!AInfo || AInfo->cbSize != sizeof(SCROLLBARINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // OBJID_CLIENT means that the window is itself a scroll-bar control, so it fills in the
  // structure.
  if (AObject == OBJID_CLIENT) return SendMessageW(AWnd, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(AInfo)) != 0;
  if (AObject != OBJID_HSCROLL && AObject != OBJID_VSCROLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int bar = AObject == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  auto state = window_bar(AWnd, bar);
  if (!state) return FALSE;
  ScrollBarState copy = *state;
  RECT screen = bar_on_screen(AWnd, bar);
  bool enabled = IsWindowEnabled(AWnd) != FALSE;
  ScrollGeometry g = scroll_geometry(screen, bar == SB_VERT, copy, enabled);
  // Saved because the next step clears the whole structure.
  DWORD cb = AInfo->cbSize;
  *AInfo = SCROLLBARINFO{};
  AInfo->cbSize = cb;
  AInfo->rcScrollBar = screen;
  AInfo->dxyLineButton = g.Arrow;
  AInfo->xyThumbTop = g.ThumbStart;
  AInfo->xyThumbBottom = g.ThumbEnd;
  // Index 0 describes the bar as a whole; the entries after it are indexed by ScrollPart.
  if (!bar_shown(AWnd, bar)) AInfo->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (rect_empty(screen)) AInfo->rgstate[0] |= STATE_SYSTEM_OFFSCREEN;
  if (!enabled || !copy.Scrollable() || copy.Disabled == ESB_DISABLE_BOTH)
    AInfo->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  // A single arrow can be unavailable while the bar as a whole still works.
  if (copy.Disabled & ESB_DISABLE_LTUP) AInfo->rgstate[spLineUp] |= STATE_SYSTEM_UNAVAILABLE;
  if (copy.Disabled & ESB_DISABLE_RTDN) AInfo->rgstate[spLineDown] |= STATE_SYSTEM_UNAVAILABLE;
  if (g.ThumbStart == g.ThumbEnd) AInfo->rgstate[spThumb] |= STATE_SYSTEM_INVISIBLE;
  if (copy.Pressed) AInfo->rgstate[copy.Pressed] |= STATE_SYSTEM_PRESSED;
  return TRUE;
}
