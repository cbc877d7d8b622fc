// The keyboard and the pointer between us and the window manager: activation asks for the input
// focus, the mouse capture holds the pointer.

#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

namespace kx::display::x11 {

void X11Display::FocusXWindow(TopWindow& AWindow) {
  if (AWindow.Unmanaged || !AWindow.Xid) return;
  if (AWindow.Map != MapState::Mapped) {
    FPendingFocus = AWindow.Hwnd;
    return;
  }
  FPendingFocus = nullptr;
  if (FFocused == AWindow.Xid) return;
  if (WindowManagerSupports(FAtoms._NET_ACTIVE_WINDOW)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = AWindow.Xid;
    event.xclient.message_type = FAtoms._NET_ACTIVE_WINDOW;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // an application's request
    event.xclient.data.l[1] = static_cast<long>(FLastTime);
    XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XSetInputFocus(FDisplay, AWindow.Xid, RevertToParent, CurrentTime);
  }
}

void X11Display::WindowActivated(HWND AWnd) {
  Lock lock(FMutex);
  if (TopWindow* w = Find(AWnd)) FocusXWindow(*w);
  XFlush(FDisplay);
}

void X11Display::CaptureChanged(HWND AWnd) {
  HWND top = AWnd ? GetAncestor(AWnd, GA_ROOT) : nullptr;
  Lock lock(FMutex);
  TopWindow* w = top ? Find(top) : nullptr;
  if (w && w->Xid && w->Map == MapState::Mapped) {
    // Pointer events outside our windows come to the capturing one, as the platform's capture has
    // them; the server lets go by itself when the window disappears.
    XGrabPointer(FDisplay, w->Xid, True,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                 GrabModeAsync, GrabModeAsync, None, FCursor, CurrentTime);
  } else {
    XUngrabPointer(FDisplay, CurrentTime);
  }
  XFlush(FDisplay);
}

} // namespace kx::display::x11
