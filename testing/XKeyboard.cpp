/*
 * Sends key input over one X connection held for the object's lifetime; when it could not be
 * opened, calls do nothing or answer 0. Key and Chord inject input through the XTest extension and
 * let the server pick the receiver, while Post builds events itself and addresses them to whatever
 * FocusWindow reports. Injected keys may stay in Xlib's buffer until Sync, whereas Post and
 * FocusForeignWindow end with their own XSync.
 */
#include "testing/XKeyboard.h"

#include <unistd.h>

#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "testing/XTestDisplay.h"

namespace kx::testing {

namespace {
::Display* keyboard_of(void* ADisplay) { return static_cast<::Display*>(ADisplay); }
} // namespace

XKeyboard::XKeyboard(const std::string& ADisplayName) : FDisplay(OpenXTestDisplay(ADisplayName)) {}

XKeyboard::~XKeyboard() {
  if (!FDisplay) return;
  // Needs the connection, so it comes before the close.
  if (FForeign) XDestroyWindow(keyboard_of(FDisplay), FForeign);
  XCloseDisplay(keyboard_of(FDisplay));
}

void XKeyboard::Key(unsigned long AKeySym, bool ADown) {
  if (!FDisplay) return;
  KeyCode code = XKeysymToKeycode(keyboard_of(FDisplay), AKeySym);
  // A key symbol missing from the server's keyboard map gives keycode 0, and nothing is sent.
  if (code) XTestFakeKeyEvent(keyboard_of(FDisplay), code, ADown ? True : False, CurrentTime);
}

void XKeyboard::Chord(std::initializer_list<unsigned long> AKeySyms) {
  std::vector<unsigned long> keys(AKeySyms);
  for (unsigned long key : keys) Key(key, true);
  // Control then C goes out as Control down, C down, C up, Control up, so the modifier spans the
  // whole stroke.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) Key(*key, false);
}

void XKeyboard::Post(unsigned long AKeySym, unsigned AModifiers) {
  if (!FDisplay) return;
  ::Display* x = keyboard_of(FDisplay);
  const Window focus = FocusWindow();
  // Neither value names a real window to address.
  if (focus == None || focus == PointerRoot) return;
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = x;
    event.xkey.window = focus;
    event.xkey.root = DefaultRootWindow(x);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.state = AModifiers;
    event.xkey.keycode = XKeysymToKeycode(x, AKeySym);
    event.xkey.same_screen = True;
    XSendEvent(x, focus, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XSync(x, False);
}

void XKeyboard::FocusForeignWindow(int X, int Y, int AWidth, int AHeight) {
  if (!FDisplay) return;
  ::Display* x = keyboard_of(FDisplay);
  // Made once: later calls ignore the rectangle and only take the focus back.
  if (!FForeign) {
    FForeign = XCreateSimpleWindow(x, DefaultRootWindow(x), X, Y, static_cast<unsigned>(AWidth),
                                   static_cast<unsigned>(AHeight), 0, 0, 0xFFFFFF);
    XMapRaised(x, FForeign);
    // Mapped before it can take the focus.
    XWindowAttributes attributes{};
    // At most 500 waits of 10 ms, about five seconds; X refuses the focus to a window that is not
    // viewable.
    for (int i = 0;
         i < 500 && XGetWindowAttributes(x, FForeign, &attributes) && attributes.map_state != IsViewable; ++i)
      usleep(10000);
  }
  XSetInputFocus(x, FForeign, RevertToPointerRoot, CurrentTime);
  XSync(x, False);
}

unsigned long XKeyboard::FocusWindow() {
  if (!FDisplay) return 0;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(keyboard_of(FDisplay), &focus, &revert);
  return focus;
}

void XKeyboard::Sync() {
  if (FDisplay) XSync(keyboard_of(FDisplay), False);
}

} // namespace kx::testing
