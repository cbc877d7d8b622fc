#pragma once
// A user's keyboard on an X server: keys pressed and released through the server's test extension,
// so the program hears them as it hears a real keyboard, and whoever has the server's focus gets
// them.

#include <string>

namespace kx::testing {

class XKeyboard {
public:
  // Valid() is false when the server or its test extension cannot be reached.
  explicit XKeyboard(const std::string& ADisplayName);
  ~XKeyboard();
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  // X's modifier masks, for Post (Xlib's own names clash with the program's).
  static constexpr unsigned kShiftMask = 1u << 0, kControlMask = 1u << 2;

  bool Valid() const { return FDisplay != nullptr; }
  // AKeySym is an X key symbol (XK_Tab, XK_Alt_L ...).
  void Key(unsigned long AKeySym, bool ADown);
  // Presses the keys in order and releases them in reverse order.
  void Chord(std::initializer_list<unsigned long> AKeySyms);
  // A key that another program sends to the window with the server's keyboard focus, pressed and
  // released: its modifiers (kControlMask ...) are only named in the events'
  // state, no modifier key goes down.
  void Post(unsigned long AKeySym, unsigned AModifiers);
  // Another program's window, mapped at the given root rectangle and given the keyboard focus, so
  // that the keys go there; it stays until the keyboard is destroyed.
  void FocusForeignWindow(int X, int Y, int AWidth, int AHeight);
  // The window that has the server's keyboard focus now (0 for none).
  unsigned long FocusWindow();
  // Returns once the server has handled everything sent so far.
  void Sync();

private:
  void* FDisplay = nullptr;
  unsigned long FForeign = 0;
};

} // namespace kx::testing
