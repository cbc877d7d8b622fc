#pragma once
// Menu objects of the window system: items, the popup and bar layouts, and their drawing. Guarded by
// state_lock() like the rest of the window state.

#include <memory>
#include <vector>

#include "platform/win/internal.h"

namespace kx::win::detail {

struct MenuItem {
  UINT Type = MFT_STRING;
  UINT State = 0;
  UINT Id = 0;
  HMENU SubMenu = nullptr;
  HBITMAP Checked = nullptr;
  HBITMAP Unchecked = nullptr;
  ULONG_PTR Data = 0;
  String Text;
  HBITMAP Bitmap = nullptr; // shown beside or instead of the text
  RECT Rect{};              // laid out: popup client or bar window coordinates
  bool Separator() const { return (Type & MFT_SEPARATOR) != 0; }
  bool Disabled() const { return (State & MFS_GRAYED) != 0; }
};

struct MenuObject {
  HMENU Handle = nullptr;
  bool Popup = false;
  bool System = false;
  std::vector<MenuItem> Items;
  DWORD Style = 0;
  UINT MaxHeight = 0;
  HBRUSH Background = nullptr;
  DWORD HelpId = 0;
  ULONG_PTR MenuData = 0;
  // While shown.
  int Hot = -1;
  bool Open = false;     // the bar's hot item has its popup open
  HWND Window = nullptr; // the popup window, or the window whose bar this is
  SIZE Size{};
};

std::shared_ptr<MenuObject> find_menu(HMENU AMenu);
// An item by position or by command (searching sub-menus too); its menu and position on return.
MenuItem* find_item(HMENU AMenu, UINT AItem, bool AByPosition, std::shared_ptr<MenuObject>* AOwner = nullptr,
                    int* AIndex = nullptr);
HMENU add_menu(std::shared_ptr<MenuObject> AMenu);

// Layout (under no lock: owner-drawn items are measured by their owner).
void layout_popup(HMENU AMenu, HWND AOwner);
void layout_bar(HMENU AMenu, HWND AWnd, int AWidth);
int layout_bar(HMENU AMenu, const RECT& ABar); // under the lock; answers the bar's height
void draw_popup(HDC ADC, HMENU AMenu, HWND AOwner);
// The popup window class.
LPCWSTR menu_window_class();

} // namespace kx::win::detail
