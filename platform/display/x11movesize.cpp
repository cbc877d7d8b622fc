// Moving and sizing with the mouse handed to a window manager that offers it.

#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

namespace kx::display::x11 {

bool X11Display::StartSystemMoveSize(HWND AWnd, UINT AHitTest, POINT AScreen) {
  // _NET_WM_MOVERESIZE directions, by hit-test code.
  long direction;
  switch (AHitTest) {
  case HTCAPTION:
    direction = 8;
    break;
  case HTTOPLEFT:
    direction = 0;
    break;
  case HTTOP:
    direction = 1;
    break;
  case HTTOPRIGHT:
    direction = 2;
    break;
  case HTRIGHT:
    direction = 3;
    break;
  case HTBOTTOMRIGHT:
    direction = 4;
    break;
  case HTBOTTOM:
    direction = 5;
    break;
  case HTBOTTOMLEFT:
    direction = 6;
    break;
  case HTLEFT:
    direction = 7;
    break;
  default:
    return false;
  }
  if (!OffersSystemMoveSize(AWnd)) return false;
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  if (!w) return false;
  // The window manager needs the pointer: our implicit grab from the press is given up.
  XUngrabPointer(FDisplay, CurrentTime);
  SendMoveResize(w->Xid, AScreen, direction);
  FMoveSizeHanded = w->Xid;
  // The manager ends the gesture at the button's release, and waits for it once it holds the
  // pointer. A release before that (the server has the button up already, or it reaches us later)
  // is one the manager never sees: the gesture is called off, and ours ends at the release.
  if (!Button1Held()) {
    CancelSystemMoveSize();
    return false;
  }
  XFlush(FDisplay);
  return true;
}

bool X11Display::Button1Held() {
  ::Window root, child;
  int rx, ry, x, y;
  unsigned mask = 0;
  return !XQueryPointer(FDisplay, FRoot, &root, &child, &rx, &ry, &x, &y, &mask) || (mask & Button1Mask);
}

void X11Display::ManagerTookMoveSize() {
  // Taken after the release: the manager would hold the pointer until the next one.
  if (!Button1Held())
    CancelSystemMoveSize();
  else
    FMoveSizeHanded = 0;
}

void X11Display::SendMoveResize(::Window AWindow, POINT AScreen, long ADirection) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = AWindow;
  event.xclient.message_type = FAtoms._NET_WM_MOVERESIZE;
  event.xclient.format = 32;
  event.xclient.data.l[0] = AScreen.x;
  event.xclient.data.l[1] = AScreen.y;
  event.xclient.data.l[2] = ADirection;
  event.xclient.data.l[3] = Button1;
  event.xclient.data.l[4] = 1;
  XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Display::CancelSystemMoveSize() {
  if (!FMoveSizeHanded) return;
  constexpr long kCancel = 11; // _NET_WM_MOVERESIZE_CANCEL
  SendMoveResize(FMoveSizeHanded, POINT{0, 0}, kCancel);
  FMoveSizeHanded = 0;
  XFlush(FDisplay);
}

bool X11Display::OffersSystemMoveSize(HWND AWnd) {
  Lock lock(FMutex);
  TopWindow* w = Find(AWnd);
  // A window whose map is still on its way is the manager's all the same: a press on it means the
  // manager has shown it.
  return w && w->Xid && !w->Unmanaged && w->Map != MapState::Unmapped &&
         WindowManagerSupports(FAtoms._NET_WM_MOVERESIZE);
}

} // namespace kx::display::x11
