#pragma once
// A user's pointer on an X server: moved and pressed through the server's test extension, so the
// program hears it as it hears a real mouse, and where the server shows a window, as a user sees it.

#include <string>

namespace kx::testing {

class XPointer {
public:
  // Valid() is false when the server or its test extension cannot be reached.
  explicit XPointer(const std::string& ADisplayName);
  ~XPointer();
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool Valid() const { return FDisplay != nullptr; }
  // Root coordinates.
  void Move(int X, int Y);
  // The left button.
  void Press();
  void Release();
  // Returns once the server has handled everything sent so far.
  void Sync();

private:
  void* FDisplay = nullptr;
};

// The window's rectangle in root coordinates (left, top, right, bottom) while the server shows it;
// false when it is unmapped or cannot be reached.
bool XWindowBounds(const std::string& ADisplayName, unsigned long AWindow, int (&ABounds)[4]);

} // namespace kx::testing
