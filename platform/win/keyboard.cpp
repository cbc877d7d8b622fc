// The US keyboard layout: scan codes, characters with and without Shift, Ctrl characters.

#include <cstring>

#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Translates between virtual keys, scan codes, characters and key names for a US keyboard, all
// from one constant table. Each lookup walks that table from the top and takes the first row that
// fits, so row order matters wherever two rows share a value. Left and right modifiers have
// separate rows, and two small helpers convert between them and the generic codes. Ctrl characters
// are worked out in code, because the rows hold only the plain and shifted ones. Nothing here
// keeps state: ToUnicode reads the modifiers from the key state its caller passes.
struct KeyInfo {
  BYTE Vk;
  BYTE Scan;
  // Tells apart keys that share a scan code: 0x1D is the left Ctrl when false and the right Ctrl
  // when true.
  bool Extended;
  // 0 means the key types no character.
  char16_t Plain;
  char16_t Shifted;
  const char16_t* Name;
};

// Scan and Extended together are unique, and so is Vk. Characters are not: the backslash is on
// both VK_OEM_5 and VK_OEM_102, and VkKeyScanW answers VK_OEM_5 because its row comes first. New
// rows must keep the pairs unique and put the preferred key for a character first.
const KeyInfo kKeys[] = {
    {VK_ESCAPE, 0x01, false, 0x1B, 0x1B, u"Esc"},
    {'1', 0x02, false, u'1', u'!', u"1"},
    {'2', 0x03, false, u'2', u'@', u"2"},
    {'3', 0x04, false, u'3', u'#', u"3"},
    {'4', 0x05, false, u'4', u'$', u"4"},
    {'5', 0x06, false, u'5', u'%', u"5"},
    {'6', 0x07, false, u'6', u'^', u"6"},
    {'7', 0x08, false, u'7', u'&', u"7"},
    {'8', 0x09, false, u'8', u'*', u"8"},
    {'9', 0x0A, false, u'9', u'(', u"9"},
    {'0', 0x0B, false, u'0', u')', u"0"},
    {VK_OEM_MINUS, 0x0C, false, u'-', u'_', u"-"},
    {VK_OEM_PLUS, 0x0D, false, u'=', u'+', u"="},
    {VK_BACK, 0x0E, false, 0x08, 0x08, u"Backspace"},
    {VK_TAB, 0x0F, false, 0x09, 0x09, u"Tab"},
    {'Q', 0x10, false, u'q', u'Q', u"Q"},
    {'W', 0x11, false, u'w', u'W', u"W"},
    {'E', 0x12, false, u'e', u'E', u"E"},
    {'R', 0x13, false, u'r', u'R', u"R"},
    {'T', 0x14, false, u't', u'T', u"T"},
    {'Y', 0x15, false, u'y', u'Y', u"Y"},
    {'U', 0x16, false, u'u', u'U', u"U"},
    {'I', 0x17, false, u'i', u'I', u"I"},
    {'O', 0x18, false, u'o', u'O', u"O"},
    {'P', 0x19, false, u'p', u'P', u"P"},
    {VK_OEM_4, 0x1A, false, u'[', u'{', u"["},
    {VK_OEM_6, 0x1B, false, u']', u'}', u"]"},
    {VK_RETURN, 0x1C, false, 0x0D, 0x0D, u"Enter"},
    {VK_LCONTROL, 0x1D, false, 0, 0, u"Ctrl"},
    {'A', 0x1E, false, u'a', u'A', u"A"},
    {'S', 0x1F, false, u's', u'S', u"S"},
    {'D', 0x20, false, u'd', u'D', u"D"},
    {'F', 0x21, false, u'f', u'F', u"F"},
    {'G', 0x22, false, u'g', u'G', u"G"},
    {'H', 0x23, false, u'h', u'H', u"H"},
    {'J', 0x24, false, u'j', u'J', u"J"},
    {'K', 0x25, false, u'k', u'K', u"K"},
    {'L', 0x26, false, u'l', u'L', u"L"},
    {VK_OEM_1, 0x27, false, u';', u':', u";"},
    {VK_OEM_7, 0x28, false, u'\'', u'"', u"'"},
    {VK_OEM_3, 0x29, false, u'`', u'~', u"`"},
    {VK_LSHIFT, 0x2A, false, 0, 0, u"Shift"},
    {VK_OEM_5, 0x2B, false, u'\\', u'|', u"\\"},
    {'Z', 0x2C, false, u'z', u'Z', u"Z"},
    {'X', 0x2D, false, u'x', u'X', u"X"},
    {'C', 0x2E, false, u'c', u'C', u"C"},
    {'V', 0x2F, false, u'v', u'V', u"V"},
    {'B', 0x30, false, u'b', u'B', u"B"},
    {'N', 0x31, false, u'n', u'N', u"N"},
    {'M', 0x32, false, u'm', u'M', u"M"},
    {VK_OEM_COMMA, 0x33, false, u',', u'<', u","},
    {VK_OEM_PERIOD, 0x34, false, u'.', u'>', u"."},
    {VK_OEM_2, 0x35, false, u'/', u'?', u"/"},
    {VK_RSHIFT, 0x36, false, 0, 0, u"Right Shift"},
    {VK_MULTIPLY, 0x37, false, u'*', u'*', u"Num *"},
    {VK_LMENU, 0x38, false, 0, 0, u"Alt"},
    {VK_SPACE, 0x39, false, u' ', u' ', u"Space"},
    {VK_CAPITAL, 0x3A, false, 0, 0, u"Caps Lock"},
    {VK_F1, 0x3B, false, 0, 0, u"F1"},
    {VK_F2, 0x3C, false, 0, 0, u"F2"},
    {VK_F3, 0x3D, false, 0, 0, u"F3"},
    {VK_F4, 0x3E, false, 0, 0, u"F4"},
    {VK_F5, 0x3F, false, 0, 0, u"F5"},
    {VK_F6, 0x40, false, 0, 0, u"F6"},
    {VK_F7, 0x41, false, 0, 0, u"F7"},
    {VK_F8, 0x42, false, 0, 0, u"F8"},
    {VK_F9, 0x43, false, 0, 0, u"F9"},
    {VK_F10, 0x44, false, 0, 0, u"F10"},
    {VK_PAUSE, 0x45, false, 0, 0, u"Pause"},
    {VK_SCROLL, 0x46, false, 0, 0, u"Scroll Lock"},
    {VK_NUMPAD0 + 7, 0x47, false, u'7', u'7', u"Num 7"},
    {VK_NUMPAD0 + 8, 0x48, false, u'8', u'8', u"Num 8"},
    {VK_NUMPAD0 + 9, 0x49, false, u'9', u'9', u"Num 9"},
    {VK_SUBTRACT, 0x4A, false, u'-', u'-', u"Num -"},
    {VK_NUMPAD0 + 4, 0x4B, false, u'4', u'4', u"Num 4"},
    {VK_NUMPAD0 + 5, 0x4C, false, u'5', u'5', u"Num 5"},
    {VK_NUMPAD0 + 6, 0x4D, false, u'6', u'6', u"Num 6"},
    {VK_ADD, 0x4E, false, u'+', u'+', u"Num +"},
    {VK_NUMPAD0 + 1, 0x4F, false, u'1', u'1', u"Num 1"},
    {VK_NUMPAD0 + 2, 0x50, false, u'2', u'2', u"Num 2"},
    {VK_NUMPAD0 + 3, 0x51, false, u'3', u'3', u"Num 3"},
    {VK_NUMPAD0, 0x52, false, u'0', u'0', u"Num 0"},
    {VK_DECIMAL, 0x53, false, u'.', u'.', u"Num Del"},
    {VK_OEM_102, 0x56, false, u'\\', u'|', u"\\"},
    {VK_F11, 0x57, false, 0, 0, u"F11"},
    {VK_F12, 0x58, false, 0, 0, u"F12"},
    {VK_RCONTROL, 0x1D, true, 0, 0, u"Right Ctrl"},
    {VK_RMENU, 0x38, true, 0, 0, u"Right Alt"},
    {VK_DIVIDE, 0x35, true, u'/', u'/', u"Num /"},
    {VK_HOME, 0x47, true, 0, 0, u"Home"},
    {VK_UP, 0x48, true, 0, 0, u"Up"},
    {VK_PRIOR, 0x49, true, 0, 0, u"Page Up"},
    {VK_LEFT, 0x4B, true, 0, 0, u"Left"},
    {VK_RIGHT, 0x4D, true, 0, 0, u"Right"},
    {VK_END, 0x4F, true, 0, 0, u"End"},
    {VK_DOWN, 0x50, true, 0, 0, u"Down"},
    {VK_NEXT, 0x51, true, 0, 0, u"Page Down"},
    {VK_INSERT, 0x52, true, 0, 0, u"Insert"},
    {VK_DELETE, 0x53, true, 0, 0, u"Delete"},
    {VK_LWIN, 0x5B, true, 0, 0, u"Left Windows"},
    {VK_RWIN, 0x5C, true, 0, 0, u"Right Windows"},
    {VK_APPS, 0x5D, true, 0, 0, u"Application"},
    {VK_NUMLOCK, 0x45, true, 0, 0, u"Num Lock"},
    {VK_SNAPSHOT, 0x37, true, 0, 0, u"Prnt Scrn"},
};

} // namespace

// The generic modifier keys answer for their left-hand key.
UINT specific_vk(UINT AVk) {
  switch (AVk) {
  case VK_SHIFT:
    return VK_LSHIFT;
  case VK_CONTROL:
    return VK_LCONTROL;
  case VK_MENU:
    return VK_LMENU;
  default:
    return AVk;
  }
}

UINT generic_vk(UINT AVk) {
  // Not a full inverse of specific_vk: VK_RSHIFT becomes VK_SHIFT, which specific_vk turns into
  // VK_LSHIFT, so the side is lost.
  switch (AVk) {
  case VK_LSHIFT:
  case VK_RSHIFT:
    return VK_SHIFT;
  case VK_LCONTROL:
  case VK_RCONTROL:
    return VK_CONTROL;
  case VK_LMENU:
  case VK_RMENU:
    return VK_MENU;
  default:
    return AVk;
  }
}

bool key_scan_code(UINT AVk, UINT& AScan, bool& AExtended) {
  // The table has no rows for the generic modifiers, so VK_SHIFT would not be found without this
  // step.
  UINT vk = specific_vk(AVk);
  for (const auto& key : kKeys)
    if (key.Vk == vk) {
      AScan = key.Scan;
      AExtended = key.Extended;
      return true;
    }
  // AScan and AExtended are left as the caller set them when the key is unknown.
  return false;
}

} // namespace kx::win::detail

using namespace kx::win::detail;

UINT MapVirtualKeyW(UINT ACode, UINT AMapType) {
  switch (AMapType) {
  case MAPVK_VK_TO_VSC: {
    UINT scan = 0;
    bool extended = false;
    // The extended flag is dropped, so both Ctrl keys answer 0x1D; an unknown key answers 0.
    return key_scan_code(ACode, scan, extended) ? scan : 0;
  }
  case MAPVK_VSC_TO_VK:
  case MAPVK_VSC_TO_VK_EX:
    // Only non-extended rows count, so 0x47 answers the keypad 7 and not VK_HOME. The plain map
    // type also folds the sides: 0x36 gives VK_SHIFT there, but VK_RSHIFT with the EX type.
    for (const auto& key : kKeys)
      if (key.Scan == ACode && !key.Extended)
        return AMapType == MAPVK_VSC_TO_VK ? generic_vk(key.Vk) : key.Vk;
    return 0;
  case MAPVK_VK_TO_CHAR:
    for (const auto& key : kKeys)
      if (key.Vk == ACode && key.Plain) {
        char16_t c = key.Plain;
        // Letters are stored in lower case but reported as capitals: 'q' less 32 is 'Q'. Digits
        // and punctuation pass unchanged.
        return (c >= u'a' && c <= u'z') ? static_cast<UINT>(c - 32) : c;
      }
    return 0;
  default:
    return 0;
  }
}

SHORT VkKeyScanW(WCHAR AChar) {
  for (const auto& key : kKeys) {
    // Skips the keypad digits and operators, so '/' answers VK_OEM_2 and not VK_DIVIDE whatever
    // the row order.
    if (key.Vk >= VK_NUMPAD0 && key.Vk <= VK_DIVIDE) continue;
    // Plain is compared before Shifted, so keys with the same character in both, such as Space,
    // are reported without Shift.
    if (key.Plain == AChar) return static_cast<SHORT>(key.Vk);
    // The high byte carries the modifiers, 1 for Shift and 2 for Ctrl: 'A' gives 0x141.
    if (key.Shifted == AChar) return static_cast<SHORT>(0x100 | key.Vk);
  }
  // Comes after the table, so Backspace, Tab and Enter have already answered with their own keys.
  // Other codes become Ctrl and a letter: 3 gives 0x243, Ctrl+C.
  if (AChar >= 1 && AChar <= 26) return static_cast<SHORT>(0x200 | ('A' + AChar - 1));
  switch (AChar) {
  case 0x0A:
    return static_cast<SHORT>(0x200 | VK_RETURN);
  case 0x1B:
    return VK_ESCAPE;
  case 0x1C:
    return static_cast<SHORT>(0x200 | VK_OEM_5);
  case 0x1D:
    return static_cast<SHORT>(0x200 | VK_OEM_6);
  case 0x7F:
    return static_cast<SHORT>(0x200 | VK_BACK);
  default:
    return -1;
  }
}

int ToUnicode(UINT AVirtKey, UINT AScanCode, const BYTE* AKeyState, LPWSTR ABuffer, int ABufferSize, UINT) {
  // Bit 0x8000 of the scan code marks a key release, which types nothing.
  if ((AScanCode & 0x8000) || !ABuffer || ABufferSize <= 0 || !AKeyState) return 0;
  // The high bit of a state byte means held down, the low bit toggled on; Caps Lock and Num Lock
  // matter only as toggles.
  bool shift = AKeyState[VK_SHIFT] & 0x80;
  bool ctrl = AKeyState[VK_CONTROL] & 0x80;
  bool alt = AKeyState[VK_MENU] & 0x80;
  bool caps = AKeyState[VK_CAPITAL] & 0x01;
  bool numlock = AKeyState[VK_NUMLOCK] & 0x01;
  char16_t c = 0;
  // Ctrl alone uses fixed codes and ignores Caps Lock: 'C' gives 3. Keys not listed leave c at 0
  // and type nothing. Alt without Ctrl goes to the last branch and gives the normal character.
  if (ctrl && !alt) {
    if (AVirtKey >= 'A' && AVirtKey <= 'Z')
      c = static_cast<char16_t>(AVirtKey - 'A' + 1);
    else if (AVirtKey == VK_OEM_4)
      c = 0x1B;
    else if (AVirtKey == VK_OEM_5)
      c = 0x1C;
    else if (AVirtKey == VK_OEM_6)
      c = 0x1D;
    else if (AVirtKey == VK_BACK)
      c = 0x7F;
    else if (AVirtKey == VK_RETURN)
      c = 0x0A;
    else if (AVirtKey == VK_SPACE)
      c = u' ';
    else if (AVirtKey == '6' && shift)
      c = 0x1E;
    else if (AVirtKey == VK_OEM_MINUS && shift)
      c = 0x1F;
    else if (AVirtKey == VK_ESCAPE)
      c = 0x1B;
    else if (AVirtKey == VK_CANCEL)
      c = 0x03;
  } else if (ctrl && alt) {
    return 0; // no AltGr characters on the US layout
  } else {
    for (const auto& key : kKeys) {
      if (key.Vk != AVirtKey || !key.Plain) continue;
      bool numpad = (key.Vk >= VK_NUMPAD0 && key.Vk <= VK_NUMPAD0 + 9) || key.Vk == VK_DECIMAL;
      // With Num Lock off the keypad digits and the decimal key act as navigation keys. The
      // operators + - * / are not part of this test and still type.
      if (numpad && !numlock) return 0;
      bool letter = key.Plain >= u'a' && key.Plain <= u'z';
      // For letters Shift and Caps Lock cancel out: both on gives 'a', either one gives 'A'. Other
      // keys look at Shift only, so '1' stays '1' under Caps Lock.
      c = (letter ? (shift != caps) : shift) ? key.Shifted : key.Plain;
      break;
    }
    // VK_CANCEL has no table row, so its character is set by hand.
    if (AVirtKey == VK_CANCEL) c = 0x03;
  }
  if (!c) return 0;
  ABuffer[0] = c;
  // The terminator is written only if it fits; the result counts just the character.
  if (ABufferSize > 1) ABuffer[1] = 0;
  return 1;
}

int GetKeyNameTextW(LONG ALParam, LPWSTR AText, int ASize) {
  if (!AText || ASize <= 0) return 0;
  // Reads the layout of a key message's lParam: scan code in bits 16 to 23, extended flag in bit
  // 24. 0x011D0000 gives 0x1D and extended, "Right Ctrl".
  UINT scan = (static_cast<DWORD>(ALParam) >> 16) & 0xFF;
  bool extended = (ALParam >> 24) & 1;
  for (const auto& key : kKeys)
    if (key.Scan == scan && key.Extended == extended) {
      // Leaves room for the terminator: with ASize 5, "Backspace" becomes "Back" and 4 is
      // returned.
      int length = std::min<int>(static_cast<int>(std::char_traits<char16_t>::length(key.Name)), ASize - 1);
      std::memcpy(AText, key.Name, static_cast<std::size_t>(length) * sizeof(WCHAR));
      AText[length] = 0;
      return length;
    }
  AText[0] = 0;
  return 0;
}
