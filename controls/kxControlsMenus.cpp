// The routines' menus: system-menu templates and states, menu copying, pop-up menu height and
// the pop-up menus of controls.

#include "controls/kxControlsRoutines.h"
#include "foundation/qxCore.h"

namespace {

// The system checks cbSize against the layouts it knows, and the Windows 95 layout has no
// hbmpItem, so the size has to follow the platform.
UINT menu_item_info_size() { return qxPlatformWin95 ? kMenuItemInfoSize95 : kMenuItemInfoSize32; }

// Only MIIM_BITMAP is in the mask, so the item's text, state and ID stay as they are.
void set_item_bitmap(HMENU AMenu, UINT ACommand, HBITMAP ABitmap) {
  MENUITEMINFOW info{};
  info.cbSize = menu_item_info_size();
  info.fMask = MIIM_BITMAP;
  info.hbmpItem = ABitmap;
  SetMenuItemInfoW(AMenu, ACommand, FALSE, &info);
}

// A command that is not in the menu is passed over by EnableMenuItem, so this also works on menus
// that have lost some of their commands.
void set_item_enabled(HMENU AMenu, UINT ACommand, bool AEnabled) {
  EnableMenuItem(AMenu, ACommand, MF_BYCOMMAND | (AEnabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
}

// The states come from the window's style and show state at the time of the call, so a later
// change of either needs another call. A maximized window with a sizing border and both boxes, for
// example, gets Size and Maximize grayed, Minimize and Restore enabled.
void update_system_menu_states(HMENU AMenu, HWND AWnd) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  bool minimized = IsIconic(AWnd), maximized = IsZoomed(AWnd);
  bool maximizeBox = (style & WS_MAXIMIZEBOX) != 0;
  set_item_enabled(AMenu, SC_SIZE, (style & WS_THICKFRAME) && !minimized && !maximized);
  set_item_enabled(AMenu, SC_MINIMIZE, !minimized && (style & WS_MINIMIZEBOX));
  set_item_enabled(AMenu, SC_MAXIMIZE, maximizeBox && !maximized);
  set_item_enabled(AMenu, SC_RESTORE, minimized || (maximized && maximizeBox));
  // A maximized window that fills its work area (or its parent) has nowhere to move.
  bool fixed = maximized && maximizeBox && ((style & WS_CHILD) || !kxIsWindowSmallerThanWorkArea(AWnd));
  set_item_enabled(AMenu, SC_MOVE, !fixed);
  SetMenuDefaultItem(AMenu, minimized ? SC_RESTORE : SC_CLOSE, FALSE);
}

} // namespace

// Indexes 0, 1 and 2 select the menu resources 16, 32 and 48 of user32.dll. Another index or a
// failed load gives null; otherwise the caller owns the menu and must destroy it unless a window
// takes it over.
HMENU kxLoadSystemMenuTemplate(int AIndex) {
  if (AIndex < 0 || AIndex > 2) return nullptr;
  HMENU menu = LoadMenuW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(16 * (AIndex + 1)));
  if (!menu) return nullptr;
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE | MIM_APPLYTOSUBMENUS;
  info.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(menu, &info);
  set_item_bitmap(menu, SC_CLOSE, HBMMENU_POPUP_CLOSE);
  if (AIndex < 2) {
    set_item_bitmap(menu, SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE);
    set_item_bitmap(menu, SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE);
    set_item_bitmap(menu, SC_RESTORE, HBMMENU_POPUP_RESTORE);
  }
  return menu;
}

void kxAdjustSystemMenu(HMENU AMenu, HWND AWnd, bool AIsDialog, bool ALockUpdate, TBorderIcons ABorderIcons) {
  if (!ABorderIcons.Contains(biSystemMenu)) return;
  if (ALockUpdate) LockWindowUpdate(AWnd);
  if (AIsDialog) {
    DeleteMenu(AMenu, SC_TASKLIST, MF_BYCOMMAND);
    // Positions count the items present at that moment: 7 goes before 5 so that the first deletion
    // does not shift the second, and both go before the deletions by command below, which could
    // shift them too.
    DeleteMenu(AMenu, 7, MF_BYPOSITION);
    DeleteMenu(AMenu, 5, MF_BYPOSITION);
    for (UINT command : {SC_MAXIMIZE, SC_MINIMIZE, SC_SIZE, SC_RESTORE})
      DeleteMenu(AMenu, command, MF_BYCOMMAND);
  }
  update_system_menu_states(AMenu, AWnd);
  if (ALockUpdate) LockWindowUpdate(nullptr);
}

void kxCopyMenuItems(HMENU ASource, HMENU ADest) {
  // A menu copied onto itself would be emptied by the loop below before anything was read from it.
  if (ASource == ADest || !IsMenu(ASource) || !IsMenu(ADest)) return;
  for (int i = GetMenuItemCount(ADest) - 1; i >= 0; --i)
    DeleteMenu(ADest, static_cast<UINT>(i), MF_BYPOSITION);
  int count = GetMenuItemCount(ASource);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = menu_item_info_size();
    // Submenus are taken over by handle, not duplicated, so both menus refer to the same ones. The
    // texts follow in the second pass.
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    if (GetMenuItemInfoW(ASource, static_cast<UINT>(i), TRUE, &info))
      InsertMenuItemW(ADest, static_cast<UINT>(i), TRUE, &info);
  }
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = menu_item_info_size();
    info.fMask = MIIM_STRING;
    if (!GetMenuItemInfoW(ASource, static_cast<UINT>(i), TRUE, &info)) continue;
    // The query without a buffer returned the length alone. For "Open" cch comes back as 4 and is
    // raised to 5 for the next query, where it must count the terminating null.
    String text(info.cch, u'\0');
    info.dwTypeData = text.data();
    ++info.cch;
    if (!qxPlatformWin95) info.fMask |= MIIM_BITMAP;
    if (GetMenuItemInfoW(ASource, static_cast<UINT>(i), TRUE, &info))
      SetMenuItemInfoW(ADest, static_cast<UINT>(i), TRUE, &info);
  }
  // Graying and enabling Close again makes the caption's close button follow the new menu.
  EnableMenuItem(ADest, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EnableMenuItem(ADest, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

int kxPopupMenuHeight(TPopupMenu* AMenu) {
  if (!AMenu) return 0;
  TCanvas canvas;
  HDC DC = GetDC(nullptr);
  canvas.SetHandle(DC);
  if (Screen) canvas.GetFont()->Assign(Screen->GetMenuFont());
  int defaultHeight = canvas.TextHeight(u"Qg") + 4;
  TMenuItem* items = AMenu->GetItems();
  int column = 0, tallest = 0;
  for (int i = 0; i < items->GetCount(); ++i) {
    TMenuItem* item = items->GetItem(i);
    if (!item->GetVisible()) continue;
    // A break closes the running column. With items 19 high and a break on the third of three, the
    // columns are 38 and 19, and the result is 38 + 4 = 42. Hidden items are skipped earlier, so
    // their breaks do not count.
    if (item->GetBreak() != mbNone) {
      tallest = std::max(tallest, column);
      column = 0;
    }
    int width = 0, height = defaultHeight;
    if (AMenu->GetImages() || item->HasBitmap()) item->MeasureItem(&canvas, width, height);
    column += height;
  }
  // The canvas lets go of the DC before it is released, so its destructor no longer refers to it.
  canvas.SetHandle(nullptr);
  ReleaseDC(nullptr, DC);
  return std::max(tallest, column) + 4;
}

bool kxCheckPopupMenuShortCut(TComponent* AMenu, TWMKey& AMessage) {
  if (!AMenu) return false;
  if (auto* menu = dynamic_cast<IkxComponentPopupMenu*>(AMenu)) return menu->IsShortCutKey(AMessage);
  if (auto* menu = dynamic_cast<TPopupMenu*>(AMenu); menu && menu->GetWindowHandle())
    return menu->IsShortCut(AMessage);
  return false;
}

bool kxShowPopupMenuAt(TControl* AControl, TComponent* AMenu, int X, int Y) {
  if (!AMenu) return false;
  if (auto* menu = dynamic_cast<IkxComponentPopupMenu*>(AMenu)) {
    menu->Popup(X, Y);
    return true;
  }
  auto* menu = dynamic_cast<TPopupMenu*>(AMenu);
  if (!menu || !menu->GetAutoPopup()) return false;
  // The control is set before Popup, so that handlers running while the menu is open can already
  // ask for it.
  menu->SetPopupComponent(AControl);
  menu->Popup(X, Y);
  return true;
}
