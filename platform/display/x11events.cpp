// The server's events, turned into what the window system understands: input through the one
// input path, activation, geometry the window manager decided, exposures, closing, minimizing and
// monitor changes. Anything that calls into the window system runs as an action, after the
// display's lock is released.

#include <algorithm>

#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

#include <X11/extensions/Xrandr.h>

namespace kx::display::x11 {
namespace {

UINT button_vk(unsigned AButton) {
  switch (AButton) {
  case Button1:
    return VK_LBUTTON;
  case Button2:
    return VK_MBUTTON;
  case Button3:
    return VK_RBUTTON;
  case 8:
    return VK_XBUTTON1;
  case 9:
    return VK_XBUTTON2;
  default:
    return 0;
  }
}

bool same_rect(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

constexpr UINT kSpiSetWorkArea = 0x002F;

bool same_monitors(const std::vector<win::DisplayMonitor>& A, const std::vector<win::DisplayMonitor>& B,
                   bool AWorkAreas) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (!same_rect(A[i].Bounds, B[i].Bounds) || A[i].Primary != B[i].Primary ||
        (AWorkAreas && !same_rect(A[i].WorkArea, B[i].WorkArea)))
      return false;
  return true;
}

} // namespace

void X11Display::HandleEvent(XEvent& AEvent, std::vector<Action>& AActions) {
  // The input method sees everything first (compose sequences, its own protocol messages).
  if (FInputMethod && XFilterEvent(&AEvent, None)) return;
  switch (AEvent.type) {
  case SelectionRequest:
    HandleSelectionRequest(AEvent.xselectionrequest, AActions);
    return;
  case SelectionClear:
    if (AEvent.xselectionclear.window == FSelectionWindow &&
        AEvent.xselectionclear.selection == FAtoms.CLIPBOARD)
      AActions.push_back([] { win::DisplayClipboardLost(); });
    return;
  case MappingNotify:
    XRefreshKeyboardMapping(&AEvent.xmapping);
    return;
  default:
    break;
  }
  bool screen_changed =
      FRandr && (AEvent.type == FRandrEvent + RRScreenChangeNotify || AEvent.type == FRandrEvent + RRNotify);
  if (FRandr && AEvent.type == FRandrEvent + RRScreenChangeNotify) XRRUpdateConfiguration(&AEvent);
  if (AEvent.xany.window == FRoot) {
    screen_changed = screen_changed || AEvent.type == ConfigureNotify ||
                     (AEvent.type == PropertyNotify && AEvent.xproperty.atom == FAtoms._NET_WORKAREA);
  }
  if (screen_changed) {
    auto before = FMonitors;
    ReadMonitors();
    if (!same_monitors(before, FMonitors, false))
      AActions.push_back([] { win::DisplayMonitorsChanged(); });
    else if (!same_monitors(before, FMonitors, true))
      AActions.push_back([] { SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, kSpiSetWorkArea, 0); });
    return;
  }

  if (AEvent.xany.window == FRoot && AEvent.type == FocusIn) {
    HandleRootFocus(AEvent.xfocus, AActions);
    return;
  }

  // The notification names no window of its own.
  if (AEvent.type == KeymapNotify) {
    HandleKeymap(AEvent.xkeymap.key_vector, AActions);
    return;
  }

  TopWindow* w = FindX(AEvent.xany.window);
  if (!w) return;
  HWND hwnd = w->Hwnd;
  switch (AEvent.type) {
  case Expose: {
    // The backing store holds every pixel: exposures are copied from it, not repainted.
    const XExposeEvent& e = AEvent.xexpose;
    Present(*w, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
    break;
  }
  case ConfigureNotify:
    HandleConfigure(AEvent.xconfigure, *w, AActions);
    break;
  case ReparentNotify:
    if (AEvent.xreparent.window == w->Xid) {
      w->Parent = AEvent.xreparent.parent;
      if (w->Parent != FRoot) FManagerSeen = true;
    }
    break;
  case MapNotify:
    if (w->UnmapsExpected > 0) break; // a map we have already taken back
    if (w->Map == MapState::Unmapped && w->Iconic && w->Visible)
      AActions.push_back([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0); });
    w->Map = MapState::Mapped;
    if (FPendingFocus == hwnd) FocusXWindow(*w);
    break;
  case UnmapNotify:
    if (AEvent.xunmap.send_event) break;
    if (w->UnmapsExpected > 0) {
      w->UnmapsExpected--;
      break;
    }
    // A window destroyed while mapped is unmapped first: that is no minimizing.
    if (XEvent gone; XCheckTypedWindowEvent(FDisplay, w->Xid, DestroyNotify, &gone)) {
      HandleEvent(gone, AActions);
      break;
    }
    // Not ours: the window manager minimized the window.
    FManagerSeen = true;
    w->Map = MapState::Unmapped;
    std::erase(FStack, hwnd);
    if (w->Visible && !w->Iconic) {
      w->Iconic = true;
      AActions.push_back([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
    }
    break;
  case DestroyNotify:
    // Another client destroyed the window (ours are forgotten before we destroy them): that is a
    // close of the window, as the user asks for one. A window that stays gets a new X window.
    if (AEvent.xdestroywindow.window != w->Xid) break;
    ForgetXWindow(*w);
    AActions.push_back([this, hwnd] {
      WindowShown(hwnd, IsWindowVisible(hwnd));
      PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    break;
  case ClientMessage: {
    XClientMessageEvent& e = AEvent.xclient;
    if (e.message_type != FAtoms.WM_PROTOCOLS || e.format != 32) break;
    Atom protocol = static_cast<Atom>(e.data.l[0]);
    if (protocol == FAtoms.WM_DELETE_WINDOW) {
      AActions.push_back([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
    } else if (protocol == FAtoms._NET_WM_PING) {
      e.window = FRoot;
      XSendEvent(FDisplay, FRoot, False, SubstructureNotifyMask | SubstructureRedirectMask, &AEvent);
    }
    break;
  }
  case FocusIn: {
    const XFocusChangeEvent& e = AEvent.xfocus;
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
        e.detail == NotifyInferior)
      break;
    FFocusLost = false;
    FFocused = w->Xid;
    if (w->Ic) XSetICFocus(w->Ic);
    AActions.push_back([this, hwnd] {
      win::DisplayActivated(hwnd);
      // A disabled window (one under a modal dialog) keeps the activation where it was.
      HWND active = GetActiveWindow();
      if (active && active != hwnd) WindowActivated(active);
    });
    break;
  }
  case FocusOut: {
    const XFocusChangeEvent& e = AEvent.xfocus;
    // The manager takes the keyboard with the pointer when a move or size handed to it begins.
    if (e.mode == NotifyGrab && FMoveSizeHanded) ManagerTookMoveSize();
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
        e.detail == NotifyInferior)
      break;
    if (w->Ic) XUnsetICFocus(w->Ic);
    if (FFocused == w->Xid) FFocusLost = true;
    break;
  }
  case KeyPress:
  case KeyRelease:
    HandleKey(AEvent.xkey, AActions);
    break;
  case ButtonPress:
  case ButtonRelease:
  case MotionNotify:
  case EnterNotify:
  case LeaveNotify:
    HandlePointer(AEvent, *w, AActions);
    break;
  default:
    break;
  }
}

void X11Display::HandleRootFocus(const XFocusChangeEvent& AEvent, std::vector<Action>& AActions) {
  if (AEvent.mode == NotifyGrab || AEvent.mode == NotifyUngrab) return;
  // The focus fell back to the root, or to nothing: the window that had it has gone.
  if (AEvent.detail != NotifyInferior && AEvent.detail != NotifyPointerRoot &&
      AEvent.detail != NotifyDetailNone)
    return;
  // A window manager chooses the next window itself.
  if (WindowManagerSupports(0)) return;
  FFocusLost = false;
  FFocused = 0;
  AActions.push_back([] { win::DisplayFocusFreed(); });
}

void X11Display::HandlePointer(XEvent& AEvent, TopWindow&, std::vector<Action>& AActions) {
  POINT at;
  unsigned state;
  unsigned button = 0;
  switch (AEvent.type) {
  case MotionNotify:
    at = POINT{AEvent.xmotion.x_root, AEvent.xmotion.y_root};
    state = AEvent.xmotion.state;
    FLastTime = AEvent.xmotion.time;
    break;
  case EnterNotify:
  case LeaveNotify:
    at = POINT{AEvent.xcrossing.x_root, AEvent.xcrossing.y_root};
    state = AEvent.xcrossing.state;
    FLastTime = AEvent.xcrossing.time;
    break;
  default:
    at = POINT{AEvent.xbutton.x_root, AEvent.xbutton.y_root};
    state = AEvent.xbutton.state;
    button = AEvent.xbutton.button;
    FLastTime = AEvent.xbutton.time;
    break;
  }
  // A release we never saw (the window manager held the pointer meanwhile) is reported now.
  for (unsigned b = Button1; b <= Button3; ++b) {
    if (b == button || !(FButtons & (1u << b)) || (state & (Button1Mask << (b - Button1)))) continue;
    FButtons &= ~(1u << b);
    UINT vk = button_vk(b);
    AActions.push_back([vk] { win::InjectMouseButton(vk, false); });
  }
  if (at.x != FLastPointer.x || at.y != FLastPointer.y) {
    FLastPointer = at;
    AActions.push_back([at] { win::InjectMouseMove(at); });
  }
  // Off to the desktop or another program: nothing more comes from there, so the program hears it.
  if (AEvent.type == LeaveNotify && AEvent.xcrossing.mode == NotifyNormal &&
      AEvent.xcrossing.detail != NotifyInferior)
    AActions.push_back([] { win::InjectMouseLeave(); });
  if (!button) return;
  bool down = AEvent.type == ButtonPress;
  if (button >= 4 && button <= 7) {
    // Wheel steps come as presses of buttons 4 (up), 5 (down), 6 (left) and 7 (right).
    if (!down) return;
    int delta = (button == 4 || button == 7) ? WHEEL_DELTA : -WHEEL_DELTA;
    bool horizontal = button >= 6;
    AActions.push_back([delta, horizontal] { win::InjectMouseWheel(delta, horizontal); });
    return;
  }
  // Once the manager holds the pointer, no button reaches us until the gesture is over; a release
  // that does reach us came before the manager took the pointer.
  if (button == Button1 && FMoveSizeHanded) {
    if (down)
      FMoveSizeHanded = 0;
    else
      CancelSystemMoveSize();
  }
  UINT vk = button_vk(button);
  if (!vk || button >= 32) return;
  bool known = FButtons & (1u << button);
  if (down == known) return;
  if (down)
    FButtons |= 1u << button;
  else
    FButtons &= ~(1u << button);
  AActions.push_back([vk, down] { win::InjectMouseButton(vk, down); });
}

void X11Display::HandleConfigure(const XConfigureEvent& AEvent, TopWindow& AWindow,
                                 std::vector<Action>& AActions) {
  if (AEvent.window != AWindow.Xid) return;
  // The server reports the place within the parent the window had then. A window manager's own
  // reports are on the screen already; within its frame, the frame's place is read as it is now.
  int x = AEvent.x, y = AEvent.y;
  if (!AEvent.send_event && AWindow.Parent != FRoot) {
    ::Window child;
    XTranslateCoordinates(FDisplay, AWindow.Xid, FRoot, 0, 0, &x, &y, &child);
  }
  RECT r{x, y, x + AEvent.width, y + AEvent.height};
  auto echo = std::find_if(AWindow.Requested.begin(), AWindow.Requested.end(),
                           [&](const RECT& q) { return same_rect(q, r); });
  if (echo != AWindow.Requested.end()) {
    // The answer to a request we have asked again since is overtaken; the answer to the last one
    // is where the window stands, whatever was reported in between.
    bool last = echo + 1 == AWindow.Requested.end();
    AWindow.Requested.erase(AWindow.Requested.begin(), echo + 1);
    if (!last || same_rect(r, x_rect(AWindow.Bounds))) return;
  }
  AWindow.XBounds = r;
  if (AWindow.Iconic || !AWindow.Visible || same_rect(r, AWindow.Bounds)) return;
  AWindow.Bounds = r;
  HWND hwnd = AWindow.Hwnd;
  AActions.push_back([hwnd, r] {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

} // namespace kx::display::x11
