// The X11 display's tables: what kind of X window a window's styles make, and which virtual key and
// character a key symbol stands for.

#include <gtest/gtest.h>

#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

#include <X11/keysym.h>

namespace {

using kx::display::x11::WindowKind;
using kx::display::x11::WindowTraits;

// Two table-driven tests call the X11 display's pure lookups without opening a display. One builds
// a WindowTraits from each row and checks the window's kind and whether it is unmanaged; the other
// checks the virtual key and the character of a key symbol separately. Each failure message names
// its row, by text or by symbol.
struct KindCase {
  const char* What;
  DWORD Style;
  DWORD ExStyle;
  const char16_t* ClassName;
  bool Owned;
  WindowKind Kind;
  bool Unmanaged;
};

// In these rows just the pop-up menu and tooltip kinds are unmanaged. WS_EX_TOOLWINDOW alone does
// not decide it: with a caption the window stays Normal and managed.
const KindCase kKindCases[] = {
    {"main form", WS_OVERLAPPEDWINDOW, 0, u"TMainForm", false, WindowKind::Normal, false},
    {"owned sizable form", WS_OVERLAPPEDWINDOW, 0, u"TForm2", true, WindowKind::Normal, false},
    {"modal dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, u"TDialog", false,
     WindowKind::Dialog, false},
    {"owned captioned pop-up without minimize box", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, u"TForm3", true,
     WindowKind::Dialog, false},
    {"caption-less splash", WS_POPUP, 0, u"TSplash", false, WindowKind::Normal, false},
    {"menu", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"#32768", true, WindowKind::PopupMenu,
     true},
    {"drop-down", WS_POPUP, WS_EX_TOOLWINDOW, u"TDropDown", true, WindowKind::PopupMenu, true},
    {"library pop-up form", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST, u"TkxPopupWindow", true,
     WindowKind::PopupMenu, true},
    {"drag image", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_LAYERED, u"TkxDragImage", true,
     WindowKind::PopupMenu, true},
    {"hint", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, u"THintWindow", false, WindowKind::Tooltip, true},
    {"captioned tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, u"TToolForm", true, WindowKind::Normal,
     false},
};

TEST(X11Tables, WindowKindsFollowTheStyles) {
  for (const auto& c : kKindCases) {
    WindowTraits traits;
    traits.Style = c.Style;
    traits.ExStyle = c.ExStyle;
    traits.ClassName = c.ClassName;
    // The value 1 stands for any owner, since the rows vary only in whether there is one.
    traits.Owner = c.Owned ? reinterpret_cast<HWND>(1) : nullptr;
    EXPECT_EQ(kx::display::x11::window_kind(traits), c.Kind) << c.What;
    EXPECT_EQ(kx::display::x11::is_unmanaged(traits), c.Unmanaged) << c.What;
  }
}

struct KeyCase {
  KeySym Sym;
  // 0 where the symbol has no virtual key, as for XK_eacute.
  UINT Vk;
  // 0 where there is no character; Return and BackSpace do have one, 13 and 8.
  char32_t Char;
};

// Letters share one virtual key but keep their case as characters. A symbol of the form 0x1000000
// plus a code point gives that code point, so 0x1000416 gives 0x416, while the older
// XK_Cyrillic_zhe is expected to give nothing.
const KeyCase kKeyCases[] = {
    {XK_a, 'A', U'a'},
    {XK_Z, 'Z', U'Z'},
    {XK_7, '7', U'7'},
    {XK_KP_7, VK_NUMPAD0 + 7, U'7'},
    {XK_F10, VK_F10, 0},
    {XK_Return, VK_RETURN, 13},
    {XK_BackSpace, VK_BACK, 8},
    {XK_Delete, VK_DELETE, 0},
    {XK_Left, VK_LEFT, 0},
    {XK_KP_Home, VK_HOME, 0},
    {XK_Shift_R, VK_RSHIFT, 0},
    {XK_Control_L, VK_LCONTROL, 0},
    {XK_semicolon, VK_OEM_1, U';'},
    {XK_bracketright, VK_OEM_6, U']'},
    {XK_eacute, 0, 0xE9},
    {XK_EuroSign, 0, 0x20AC},
    {0x1000416, 0, 0x416},
    {XK_Cyrillic_zhe, 0, 0},
};

TEST(X11Tables, KeySymbolsGiveVirtualKeysAndCharacters) {
  for (const auto& c : kKeyCases) {
    EXPECT_EQ(kx::display::x11::vk_for_keysym(c.Sym), c.Vk) << std::hex << c.Sym;
    EXPECT_EQ(kx::display::x11::keysym_to_unicode(c.Sym), c.Char) << std::hex << c.Sym;
  }
}

} // namespace
