// Keys: the key symbol gives the virtual key (the unshifted symbol of the key, else the key's
// position on the US layout), the input method gives the characters.

#include <array>
#include <clocale>
#include <utility>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/winuser.h"

#include "platform/display/x11internal.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace kx::display::x11 {
namespace {

// Keys that carry characters but have no key of their own (an input method's committed text).
constexpr UINT kVkPacket = 0xE7;

struct KeyVk {
  KeySym Sym;
  UINT Vk;
};

constexpr KeyVk kKeyVks[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_KP_Space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VK_CLEAR},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_Shift_L, VK_LSHIFT},
    {XK_Shift_R, VK_RSHIFT},
    {XK_Control_L, VK_LCONTROL},
    {XK_Control_R, VK_RCONTROL},
    {XK_Alt_L, VK_LMENU},
    {XK_Alt_R, VK_RMENU},
    {XK_Meta_L, VK_LMENU},
    {XK_Meta_R, VK_RMENU},
    {XK_semicolon, VK_OEM_1},
    {XK_colon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_less, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_asciitilde, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_braceright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
};

void append_utf8(std::string& AOut, char32_t C) {
  if (C < 0x80) {
    AOut += static_cast<char>(C);
  } else if (C < 0x800) {
    AOut += static_cast<char>(0xC0 | (C >> 6));
    AOut += static_cast<char>(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    AOut += static_cast<char>(0xE0 | (C >> 12));
    AOut += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (C & 0x3F));
  } else {
    AOut += static_cast<char>(0xF0 | (C >> 18));
    AOut += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
    AOut += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
    AOut += static_cast<char>(0x80 | (C & 0x3F));
  }
}

// The sides of Shift, Ctrl and Alt to put down (true) or up in the key state so that it holds
// AHeld; the key AVk itself aside, as a modifier's own event reports the state before it.
std::vector<std::pair<UINT, bool>> modifier_changes(const std::array<bool, 3>& AHeld, UINT AVk) {
  constexpr UINT kLeft[] = {VK_LSHIFT, VK_LCONTROL, VK_LMENU};
  std::vector<std::pair<UINT, bool>> changes;
  for (std::size_t i = 0; i < 3; ++i) {
    const UINT left = kLeft[i], right = left + 1;
    if (AVk == left || AVk == right || AVk == VK_SHIFT + i) continue;
    const bool left_down = GetAsyncKeyState(static_cast<int>(left)) & 0x8000;
    const bool right_down = GetAsyncKeyState(static_cast<int>(right)) & 0x8000;
    if (AHeld[i] && !left_down && !right_down) changes.emplace_back(left, true);
    if (!AHeld[i] && left_down) changes.emplace_back(left, false);
    if (!AHeld[i] && right_down) changes.emplace_back(right, false);
  }
  return changes;
}

} // namespace

UINT vk_for_keysym(KeySym ASym) {
  if (ASym >= XK_a && ASym <= XK_z) return static_cast<UINT>('A' + (ASym - XK_a));
  if (ASym >= XK_A && ASym <= XK_Z) return static_cast<UINT>(ASym);
  if (ASym >= XK_0 && ASym <= XK_9) return static_cast<UINT>(ASym);
  if (ASym >= XK_KP_0 && ASym <= XK_KP_9) return static_cast<UINT>(VK_NUMPAD0 + (ASym - XK_KP_0));
  if (ASym >= XK_F1 && ASym <= XK_F24) return static_cast<UINT>(VK_F1 + (ASym - XK_F1));
  for (const auto& k : kKeyVks)
    if (k.Sym == ASym) return k.Vk;
  return 0;
}

char32_t keysym_to_unicode(KeySym ASym) {
  if ((ASym >= 0x20 && ASym <= 0x7E) || (ASym >= 0xA0 && ASym <= 0xFF)) return static_cast<char32_t>(ASym);
  if ((ASym & 0xFF000000) == 0x01000000) return static_cast<char32_t>(ASym & 0x00FFFFFF);
  if (ASym >= XK_KP_0 && ASym <= XK_KP_9) return static_cast<char32_t>(U'0' + (ASym - XK_KP_0));
  switch (ASym) {
  case XK_BackSpace:
    return 8;
  case XK_Tab:
  case XK_ISO_Left_Tab:
    return 9;
  case XK_Return:
  case XK_KP_Enter:
    return 13;
  case XK_Escape:
    return 27;
  case XK_KP_Space:
    return U' ';
  case XK_KP_Multiply:
    return U'*';
  case XK_KP_Add:
    return U'+';
  case XK_KP_Subtract:
    return U'-';
  case XK_KP_Decimal:
    return U'.';
  case XK_KP_Divide:
    return U'/';
  case XK_KP_Equal:
    return U'=';
  case XK_EuroSign:
    return 0x20AC;
  default:
    return 0;
  }
}

void X11Display::OpenInputMethod() {
  // The input method speaks the character set of the locale it was opened in; a C locale would lose
  // every character beyond ASCII, so it is opened in UTF-8, as the rest of the system speaks.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = current ? current : "C";
  bool switched = (saved == "C" || saved == "POSIX") && std::setlocale(LC_CTYPE, "C.UTF-8");
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    FInputMethod = XOpenIM(FDisplay, nullptr, nullptr, nullptr);
    if (!FInputMethod) {
      XSetLocaleModifiers("@im=none");
      FInputMethod = XOpenIM(FDisplay, nullptr, nullptr, nullptr);
    }
  }
  if (switched) std::setlocale(LC_CTYPE, saved.c_str());
}

void X11Display::CreateInputContext(TopWindow& AWindow) {
  if (!FInputMethod || AWindow.Unmanaged) return;
  AWindow.Ic = XCreateIC(FInputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                         AWindow.Xid, XNFocusWindow, AWindow.Xid, nullptr);
  if (!AWindow.Ic) return;
  long filter = 0;
  XGetICValues(AWindow.Ic, XNFilterEvents, &filter, nullptr);
  XSelectInput(FDisplay, AWindow.Xid, kWindowEventMask | filter);
}

void X11Display::HandleKey(XKeyEvent& AEvent, std::vector<Action>& AActions) {
  FLastTime = AEvent.time;
  TopWindow* w = FindX(AEvent.window);
  bool down = AEvent.type == KeyPress;
  unsigned group = XkbGroupForCoreState(AEvent.state);
  KeySym plain = AEvent.keycode ? XkbKeycodeToKeysym(FDisplay, static_cast<KeyCode>(AEvent.keycode),
                                                     static_cast<int>(group), 0)
                                : NoSymbol;
  if (plain == NoSymbol && AEvent.keycode)
    plain = XkbKeycodeToKeysym(FDisplay, static_cast<KeyCode>(AEvent.keycode), 0, 0);

  std::string utf8;
  KeySym sym = NoSymbol;
  if (down) {
    if (w && w->Ic) {
      char buffer[64];
      Status status = 0;
      int length = Xutf8LookupString(w->Ic, &AEvent, buffer, sizeof buffer, &sym, &status);
      if (status == XBufferOverflow) {
        std::string big(static_cast<std::size_t>(length), '\0');
        length = Xutf8LookupString(w->Ic, &AEvent, big.data(), length, &sym, &status);
        if (status == XLookupChars || status == XLookupBoth)
          utf8.assign(big.data(), static_cast<std::size_t>(length));
      } else if (status == XLookupChars || status == XLookupBoth) {
        utf8.assign(buffer, static_cast<std::size_t>(length));
      }
    } else {
      char buffer[32];
      int length = XLookupString(&AEvent, buffer, sizeof buffer, &sym, nullptr);
      if (char32_t c = keysym_to_unicode(sym))
        append_utf8(utf8, c);
      else if (length == 1 && static_cast<unsigned char>(buffer[0]) < 0x20)
        utf8.assign(buffer, 1);
    }
  }
  String text = UTF8ToString(utf8);
  // Delete gives no character on the platform.
  std::erase(text, u'\x7F');

  if (!AEvent.keycode) {
    // Text an input method committed, with no key behind it.
    if (down && !text.empty())
      AActions.push_back([text] {
        win::InjectKeyWithText(kVkPacket, true, text);
        win::InjectKey(kVkPacket, false);
      });
    return;
  }
  if (plain == XK_ISO_Level3_Shift || plain == XK_Mode_switch) {
    // AltGr is Ctrl and the right Alt together on the platform: the keys it gives are plain
    // characters, not system keys.
    AActions.push_back([down] {
      win::InjectKey(VK_LCONTROL, down);
      win::InjectKey(VK_RMENU, down);
    });
    return;
  }
  // The keypad's keys are digits or movement keys by Num Lock: there the effective symbol counts.
  KeySym effective = NoSymbol;
  unsigned consumed = 0;
  if (AEvent.keycode)
    XkbLookupKeySym(FDisplay, static_cast<KeyCode>(AEvent.keycode), AEvent.state, &consumed, &effective);
  UINT vk = IsKeypadKey(effective) ? vk_for_keysym(effective) : vk_for_keysym(plain);
  if (!vk && sym != NoSymbol) vk = vk_for_keysym(sym);
  // A key whose symbol has no virtual key (another script, a national letter) is named by where
  // it sits: evdev key codes are the scan codes plus 8.
  if (!vk && AEvent.keycode >= 9 && AEvent.keycode - 8 < 0x59)
    vk = MapVirtualKeyW(AEvent.keycode - 8, MAPVK_VSC_TO_VK);
  if (!vk && !text.empty()) vk = kVkPacket;
  if (!vk) return;
  // The event's state names the modifiers held at this key. Another client's key (sent, not typed)
  // names them there only: they are held for this key and no longer. A typed key's state is the
  // server's truth, a modifier pressed or released unheard included.
  const std::array<bool, 3> held = ModifiersHeld(AEvent.state);
  const bool sent = AEvent.send_event;
  // With Ctrl the platform's own control characters apply, not the desktop's.
  const bool plain_key = !down || (AEvent.state & ControlMask);
  AActions.push_back([vk, down, text, held, sent, plain_key] {
    const std::vector<std::pair<UINT, bool>> changes = modifier_changes(held, vk);
    for (auto [side, side_down] : changes) win::InjectKeyState(side, side_down);
    if (plain_key)
      win::InjectKey(vk, down);
    else
      win::InjectKeyWithText(vk, true, text);
    if (sent)
      for (auto [side, side_down] : changes) win::InjectKeyState(side, !side_down);
  });
}

// Shift, Ctrl and Alt as a key event's state has them; AltGr's modifier counts as Ctrl and Alt
// held, as its keys are.
std::array<bool, 3> X11Display::ModifiersHeld(unsigned AState) {
  unsigned alt = XkbKeysymToModifiers(FDisplay, XK_Alt_L);
  if (!alt) alt = Mod1Mask;
  const unsigned level3 =
      XkbKeysymToModifiers(FDisplay, XK_ISO_Level3_Shift) | XkbKeysymToModifiers(FDisplay, XK_Mode_switch);
  return {(AState & ShiftMask) != 0, (AState & (ControlMask | level3)) != 0, (AState & (alt | level3)) != 0};
}

// The server's keymap as one of our windows gains the focus (the notification follows every focus
// and pointer entry). A key is taken for held under every name HandleKey may have given it, so that
// only keys surely up are released.
void X11Display::HandleKeymap(const char (&AKeys)[32], std::vector<Action>& AActions) {
  std::array<bool, 256> held{};
  for (int code = 8; code < 256; ++code) {
    if (!(AKeys[code / 8] & (1 << (code % 8)))) continue;
    const auto key = static_cast<KeyCode>(code);
    for (int level = 0; level < 2; ++level) {
      KeySym sym = XkbKeycodeToKeysym(FDisplay, key, 0, level);
      if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch) {
        held[VK_LCONTROL] = held[VK_RMENU] = true;
        continue;
      }
      if (UINT vk = vk_for_keysym(sym)) held[vk] = true;
    }
    if (code - 8 < 0x59)
      if (UINT vk = MapVirtualKeyW(static_cast<UINT>(code - 8), MAPVK_VSC_TO_VK)) held[vk] = true;
  }
  AActions.push_back([held] { win::ReleaseKeysNotHeld(held); });
}

} // namespace kx::display::x11
