// The modal move and size loop of WM_SYSCOMMAND's SC_MOVE and SC_SIZE: it runs on the thread's own
// message queue with the mouse captured, tells the window with WM_ENTERSIZEMOVE, WM_MOVING or
// WM_SIZING and WM_EXITSIZEMOVE, and moves the window as the mouse goes; Esc puts it back. A display
// whose window manager moves windows itself takes the whole loop instead, but for the sizing of a
// window without a sizing frame.

#include <algorithm>
#include <cstdlib>

#include "platform/win/internal.h"

namespace kx::win::detail {

namespace {

struct MoveSize {
  HWND Wnd = nullptr;
  bool Sizing = false;
  WPARAM Edge = 0; // WMSZ_ for sizing
  POINT Start{};
  RECT Original{}; // screen coordinates
  RECT Current{};
  MINMAXINFO Limits{};
};

// The window's rectangle for a mouse at APoint, before the window has its say.
RECT proposed(const MoveSize& AState, POINT APoint) {
  int dx = APoint.x - AState.Start.x, dy = APoint.y - AState.Start.y;
  RECT r = AState.Original;
  if (!AState.Sizing) return offset_rect(r, dx, dy);
  const MINMAXINFO& m = AState.Limits;
  auto clamp = [](int AValue, int AMin, int AMax) { return std::clamp(AValue, AMin, std::max(AMin, AMax)); };
  WPARAM e = AState.Edge;
  bool left = e == WMSZ_LEFT || e == WMSZ_TOPLEFT || e == WMSZ_BOTTOMLEFT;
  bool right = e == WMSZ_RIGHT || e == WMSZ_TOPRIGHT || e == WMSZ_BOTTOMRIGHT;
  bool top = e == WMSZ_TOP || e == WMSZ_TOPLEFT || e == WMSZ_TOPRIGHT;
  bool bottom = e == WMSZ_BOTTOM || e == WMSZ_BOTTOMLEFT || e == WMSZ_BOTTOMRIGHT;
  if (left) r.left = r.right - clamp(rect_width(r) - dx, m.ptMinTrackSize.x, m.ptMaxTrackSize.x);
  if (right) r.right = r.left + clamp(rect_width(r) + dx, m.ptMinTrackSize.x, m.ptMaxTrackSize.x);
  if (top) r.top = r.bottom - clamp(rect_height(r) - dy, m.ptMinTrackSize.y, m.ptMaxTrackSize.y);
  if (bottom) r.bottom = r.top + clamp(rect_height(r) + dy, m.ptMinTrackSize.y, m.ptMaxTrackSize.y);
  return r;
}

void place(MoveSize& AState, RECT ARect, bool AAsk) {
  if (AAsk)
    SendMessageW(AState.Wnd, AState.Sizing ? WM_SIZING : WM_MOVING, AState.Sizing ? AState.Edge : 0,
                 reinterpret_cast<LPARAM>(&ARect));
  if (ARect == AState.Current) return;
  AState.Current = ARect;
  // Window rectangles of child windows are in their parent's client coordinates.
  HWND parent = GetAncestor(AState.Wnd, GA_PARENT);
  if (parent && parent != GetDesktopWindow())
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&ARect), 2);
  SetWindowPos(AState.Wnd, nullptr, ARect.left, ARect.top, rect_width(ARect), rect_height(ARect),
               SWP_NOZORDER | SWP_NOACTIVATE | (AState.Sizing ? 0 : SWP_NOSIZE));
}

// Arrow keys move the mouse's idea of the window by eight pixels at a time.
POINT key_step(WPARAM AKey, POINT APoint) {
  switch (AKey) {
  case VK_LEFT:
    return POINT{APoint.x - 8, APoint.y};
  case VK_RIGHT:
    return POINT{APoint.x + 8, APoint.y};
  case VK_UP:
    return POINT{APoint.x, APoint.y - 8};
  case VK_DOWN:
    return POINT{APoint.x, APoint.y + 8};
  default:
    return APoint;
  }
}

// The hit-test code a command started by the mouse came from (0 for one from the keyboard).
UINT hit_of_command(WPARAM ACommand) {
  UINT edge = ACommand & 0x000F;
  if (!edge) return 0;
  return (ACommand & 0xFFF0) == SC_MOVE ? static_cast<UINT>(HTCAPTION) : static_cast<UINT>(HTLEFT) + edge - 1;
}

// Whether the left button's release is still to be read from the queue.
bool release_pending() {
  MSG msg;
  return PeekMessageW(&msg, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) ||
         PeekMessageW(&msg, nullptr, WM_NCLBUTTONUP, WM_NCLBUTTONUP, PM_NOREMOVE);
}

} // namespace

void move_size(HWND AWnd, WPARAM ACommand, POINT AScreenPoint) {
  if (!IsWindow(AWnd)) return;
  MoveSize state;
  state.Wnd = AWnd;
  state.Sizing = (ACommand & 0xFFF0) == SC_SIZE;
  state.Edge = ACommand & 0x000F;
  bool mouse = state.Edge != 0;
  if (state.Sizing && !mouse)
    state.Edge = WMSZ_BOTTOMRIGHT; // from the keyboard: the corner follows the arrows
  GetWindowRect(AWnd, &state.Original);
  state.Current = state.Original;
  state.Start = mouse ? AScreenPoint : POINT{state.Original.left, state.Original.top};
  if (state.Sizing) state.Limits = min_max_info(AWnd);

  // The window holds the mouse from the press on: the pointer's moves and the release come here
  // wherever the pointer goes, the first step off the window included.
  SetCapture(AWnd);
  // A press on the caption that ends without the mouse moving past the drag distance is a click:
  // nothing is consumed, and the button-up goes, as usual, to whatever is under the pointer.
  POINT now = state.Start;
  if (mouse && !state.Sizing) {
    int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
    auto let_go = [AWnd] {
      if (GetCapture() == AWnd) ReleaseCapture();
    };
    for (;;) {
      MSG msg;
      if (GetCapture() != AWnd) return;
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!WaitMessage()) return let_go();
        continue;
      }
      bool mouse_message = (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                           (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
      if (msg.message == WM_QUIT ||
          (mouse_message && msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE))
        return let_go();
      if (mouse_message &&
          (std::abs(msg.pt.x - state.Start.x) > cx || std::abs(msg.pt.y - state.Start.y) > cy)) {
        // A press whose release went by without reaching us (a hook took it) is over: no move
        // starts from it.
        if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) && !release_pending()) return let_go();
        now = msg.pt;
        break;
      }
      PeekMessageW(&msg, msg.hwnd, msg.message, msg.message, PM_REMOVE);
      if (!mouse_message) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  }

  // A desktop whose window manager moves windows itself takes over here: past the drag distance, so
  // a click or a double click on the caption stays ours. The manager moves or sizes the window only
  // as the pointer goes on from where it is told the gesture begins: the window is put where the
  // pointer already says, and the gesture begins there, so a pointer that rests after its first
  // step is followed all the same.
  // A window with no sizing frame is sized only by a border its own hit test answers, and shapes its
  // size as it goes (WM_SIZING), which a manager sizing it would never ask: that stays here.
  UINT hit = hit_of_command(ACommand);
  if (state.Sizing && !(GetWindowLongW(AWnd, GWL_STYLE) & WS_THICKFRAME)) hit = 0;
  if (hit && CurrentDisplay().OffersSystemMoveSize(AWnd)) {
    // The button went up before the press was handled: a manager told of it now would wait for a
    // release that has already come. The gesture ended at that release, which still waits in the
    // queue behind the moves that led there: the loop below follows them, as it does when no manager
    // moves windows. The pointer may be far on by now (on the caption for a double click, on a
    // button), and a window put there would shrink to its smallest or jump.
    bool over = !(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
    if (!over || !release_pending()) {
      if (state.Sizing || over) GetCursorPos(&now);
      place(state, proposed(state, now), false);
      if (over) {
        if (GetCapture() == AWnd) ReleaseCapture();
        return;
      }
      if (CurrentDisplay().StartSystemMoveSize(AWnd, hit, now)) return;
    }
  }
  SendMessageW(AWnd, WM_ENTERSIZEMOVE, 0, 0);
  POINT cursor = state.Start;
  bool cancel = false;
  for (bool done = false; !done && IsWindow(AWnd);) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) break;
      continue;
    }
    switch (msg.message) {
    case WM_QUIT:
      PostQuitMessage(static_cast<int>(msg.wParam));
      done = true;
      break;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
      cursor = msg.pt;
      place(state, proposed(state, cursor), true);
      break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      // The gesture ends where the button went up, which a move may not have reported.
      if (msg.pt.x != cursor.x || msg.pt.y != cursor.y) {
        cursor = msg.pt;
        place(state, proposed(state, cursor), true);
      }
      done = true;
      break;
    case WM_RBUTTONDOWN:
      done = true;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (msg.wParam == VK_ESCAPE) {
        cancel = done = true;
      } else if (msg.wParam == VK_RETURN) {
        done = true;
      } else {
        cursor = key_step(msg.wParam, cursor);
        place(state, proposed(state, cursor), true);
      }
      break;
    default:
      if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
          (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
        break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      break;
    }
    if (GetCapture() != AWnd) done = true;
  }
  if (GetCapture() == AWnd) ReleaseCapture();
  if (!IsWindow(AWnd)) return;
  if (cancel) place(state, state.Original, false);
  SendMessageW(AWnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace kx::win::detail
