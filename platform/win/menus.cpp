// Menus as objects in a handle table: building and changing them, their items' states and
// information, menu templates, menu bars of windows and where their items are.

#include "platform/win/menus.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/HandleTable.h"

namespace kx::win::detail {

namespace {

// Keeps menus as shared objects in a single handle table, created on first use and not freed, so
// it outlives static destructors, and implements the Win32 menu calls on top of it. A call takes
// state_lock(), resolves its handle with find_menu or its item with find_item, and works on the
// object while the lock is held. New and modified items are filled in by item_from_flags or
// apply_info, menu_changed then discards the cached size, and bar_changed repaints a window's bar
// after the lock is dropped. Templates are parsed into the same public calls, so a loaded menu is
// built like a hand-made one. Windows and menus refer to each other by handle, and SetMenu,
// DestroyMenu and window_menus_gone keep the two sides in step.
kx::HandleTable<MenuObject>& menu_table() {
  static auto* table = new kx::HandleTable<MenuObject>;
  return *table;
}

} // namespace

// Resolves a handle to its object, or null for a null, out-of-range or dead handle. The caller
// holds the state lock, and the shared pointer keeps the object alive even if the handle is
// removed from the table meanwhile.
std::shared_ptr<MenuObject> find_menu(HMENU AMenu) {
  auto n = HandleToNumber(AMenu);
  // The range is checked before narrowing to 32 bits; otherwise a handle such as 0x100000005 would
  // be cut down to 5 and could match a real menu.
  return n && n < (std::uintptr_t(1) << 31) ? menu_table().Find(static_cast<std::uint32_t>(n)) : nullptr;
}

// Registers the object and writes the resulting handle back into it, so object and table agree on
// the number.
HMENU add_menu(std::shared_ptr<MenuObject> AMenu) {
  std::uint32_t n = menu_table().Add(AMenu);
  AMenu->Handle = HandleFromNumber<HMENU>(n);
  return AMenu->Handle;
}

// The returned pointer points into the owner's Items vector, so it holds only until that vector
// changes or the lock is released. AOwner and AIndex are written on success alone and may be null.
// By position only AMenu itself is looked at; by command the search goes depth first through
// sub-menus, so the owner can be a menu below AMenu.
MenuItem* find_item(HMENU AMenu, UINT AItem, bool AByPosition, std::shared_ptr<MenuObject>* AOwner, int* AIndex) {
  auto menu = find_menu(AMenu);
  if (!menu) return nullptr;
  if (AByPosition) {
    if (AItem >= menu->Items.size()) return nullptr;
    if (AOwner) *AOwner = menu;
    if (AIndex) *AIndex = static_cast<int>(AItem);
    return &menu->Items[AItem];
  }
  for (std::size_t i = 0; i < menu->Items.size(); ++i) {
    MenuItem& item = menu->Items[i];
    if (item.SubMenu) {
      // A command inside a sub-menu wins over the sub-menu's own identifier.
      if (MenuItem* inner = find_item(item.SubMenu, AItem, false, AOwner, AIndex)) return inner;
      if (item.Id == AItem) {
        if (AOwner) *AOwner = menu;
        if (AIndex) *AIndex = static_cast<int>(i);
        return &item;
      }
    } else if (item.Id == AItem && !item.Separator()) {
      if (AOwner) *AOwner = menu;
      if (AIndex) *AIndex = static_cast<int>(i);
      return &item;
    }
  }
  return nullptr;
}

// Cleans up the menu side when a window goes away. The system menu belongs to the window and is
// destroyed with it, while the bar is merely detached here.
void window_menus_gone(Window* AWindow) {
  if (AWindow->SystemMenu) DestroyMenu(AWindow->SystemMenu);
  AWindow->SystemMenu = nullptr;
  // The back reference is cleared only if it still names this window, because the same menu may
  // have been given to another window since.
  if (auto bar = find_menu(AWindow->Menu); bar && bar->Window == AWindow->Handle) bar->Window = nullptr;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

namespace {

// The popup flag set here decides later whether item rectangles count from the client or the
// window origin and whether changes repaint a bar.
HMENU new_menu(bool APopup) {
  auto menu = std::make_shared<MenuObject>();
  menu->Popup = APopup;
  StateGuard guard(state_lock());
  return add_menu(menu);
}

// An item from the flags of AppendMenuW, InsertMenuW and ModifyMenuW.
bool item_from_flags(UINT AFlags, UINT_PTR AId, LPCWSTR ANewItem, MenuItem& AItem) {
  // Only the state bits are kept from the flags. Bits such as MF_BYPOSITION say how to find an
  // item and must not end up in its state or type.
  AItem.State = AFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  AItem.Type = AFlags & (MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY | MFT_RADIOCHECK);
  AItem.SubMenu = nullptr;
  AItem.Id = 0;
  if (AFlags & MF_POPUP) {
    // With MF_POPUP the identifier argument is really a menu handle. A handle that names no live
    // menu fails the call, and AItem is then half written, so callers pass a scratch item rather
    // than a stored one.
    AItem.SubMenu = HandleFromNumber<HMENU>(AId);
    if (!find_menu(AItem.SubMenu)) return false;
    AItem.Id = static_cast<UINT>(AId);
  } else {
    AItem.Id = static_cast<UINT>(AId);
  }
  AItem.Text.clear();
  AItem.Bitmap = nullptr;
  // The content kinds are tested in order of precedence: separator, owner-drawn, bitmap, then
  // string. ANewItem is a pointer to text only in the last case; before that it is owner data or a
  // bitmap handle. Data is left alone for the other kinds, so a modified item keeps its old value.
  if (AFlags & MF_SEPARATOR) {
    AItem.Type |= MFT_SEPARATOR;
  } else if (AFlags & MF_OWNERDRAW) {
    AItem.Type |= MFT_OWNERDRAW;
    AItem.Data = reinterpret_cast<ULONG_PTR>(ANewItem);
  } else if (AFlags & MF_BITMAP) {
    AItem.Type |= MFT_BITMAP;
    AItem.Bitmap = reinterpret_cast<HBITMAP>(const_cast<LPWSTR>(ANewItem));
  } else if (ANewItem) {
    AItem.Text = ANewItem;
  } else {
    AItem.Type |= MFT_SEPARATOR; // a string item without text is a separator
  }
  return true;
}

// Call this after any change to a menu's items, with the lock held. A zero Size marks the layout
// as stale.
void menu_changed(const std::shared_ptr<MenuObject>& AMenu) {
  AMenu->Size = SIZE{};
  // If the menu shrank, Hot may point past the end: with Hot at 3 and three items left (0 to 2) it
  // becomes -1, meaning no item is highlighted.
  if (AMenu->Hot >= static_cast<int>(AMenu->Items.size())) AMenu->Hot = -1;
}

// Common end of InsertMenuW and InsertMenuItemW. It inserts a copy of AItem before the item named
// by APosition and does not repaint, which the callers do after the lock is released.
BOOL insert_item(HMENU AMenu, UINT APosition, bool AByPosition, const MenuItem& AItem) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  std::size_t index = menu->Items.size();
  std::shared_ptr<MenuObject> owner = menu;
  if (AByPosition) {
    // A position past the end appends: position 9 in a menu of three items becomes index 3.
    // AppendMenuW relies on this by passing the largest UINT.
    index = std::min<std::size_t>(APosition, menu->Items.size());
  } else if (APosition != static_cast<UINT>(-1)) {
    int at = 0;
    if (!find_item(AMenu, APosition, false, &owner, &at)) {
      // Like the platform: an unknown command appends.
      owner = menu;
      at = static_cast<int>(menu->Items.size());
    }
    index = static_cast<std::size_t>(at);
  }
  owner->Items.insert(owner->Items.begin() + static_cast<std::ptrdiff_t>(index), AItem);
  menu_changed(owner);
  return TRUE;
}

// Callers built against different headers pass different structure sizes, and three are accepted.
// The size also tells whether hbmpItem exists, so it has to be checked before other fields are
// used.
bool info_size_ok(UINT ASize) {
  return ASize == kMenuItemInfoSize95 || ASize == kMenuItemInfoSize32 || ASize == sizeof(MENUITEMINFOW);
}

// Changes only the fields named by fMask, so the same code fills a new item and edits an existing
// one. The caller holds the lock, since the sub-menu handle is looked up.
void apply_info(MenuItem& AItem, const MENUITEMINFOW& AInfo) {
  UINT mask = AInfo.fMask;
  // The smallest structure ends before hbmpItem, so reading that field from it would run past the
  // caller's memory.
  bool has_bitmap_field = AInfo.cbSize != kMenuItemInfoSize95;
  if (mask & MIIM_TYPE) {
    AItem.Type = AInfo.fType;
    AItem.Text.clear();
    if (AInfo.fType & MFT_BITMAP)
      AItem.Bitmap = reinterpret_cast<HBITMAP>(AInfo.dwTypeData);
    else if (!(AInfo.fType & (MFT_SEPARATOR | MFT_OWNERDRAW)) && AInfo.dwTypeData)
      AItem.Text = AInfo.dwTypeData;
  }
  // MIIM_FTYPE changes the type but not the content, so the item's own bitmap bit is kept and the
  // one in fType is ignored.
  if (mask & MIIM_FTYPE) AItem.Type = (AItem.Type & MFT_BITMAP) | (AInfo.fType & ~MFT_BITMAP);
  if (mask & MIIM_STRING) AItem.Text = AInfo.dwTypeData ? String(AInfo.dwTypeData) : String();
  if ((mask & MIIM_BITMAP) && has_bitmap_field) AItem.Bitmap = AInfo.hbmpItem;
  if (mask & MIIM_STATE) AItem.State = AInfo.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
  if (mask & MIIM_ID) AItem.Id = AInfo.wID;
  // A handle that names no live menu is stored as no sub-menu instead of failing the call. A
  // sub-menu replaced here is not destroyed, unlike in ModifyMenuW.
  if (mask & MIIM_SUBMENU) AItem.SubMenu = find_menu(AInfo.hSubMenu) ? AInfo.hSubMenu : nullptr;
  if (mask & MIIM_CHECKMARKS) {
    AItem.Checked = AInfo.hbmpChecked;
    AItem.Unchecked = AInfo.hbmpUnchecked;
  }
  if (mask & MIIM_DATA) AItem.Data = AInfo.dwItemData;
}

// Copies as much text as fits and then reports the full length. A ten-character text with cch 5
// yields four characters and a terminator, and cch becomes 10, so the caller can tell it was cut.
// A null buffer asks for the length alone.
void copy_text(const String& AText, MENUITEMINFOW& AInfo) {
  // The test for a positive cch also protects the subtraction below, as cch is unsigned and 0 - 1
  // would wrap to a huge count.
  if (AInfo.dwTypeData && AInfo.cch > 0) {
    std::size_t count = std::min<std::size_t>(AText.size(), AInfo.cch - 1);
    std::memcpy(AInfo.dwTypeData, AText.data(), count * sizeof(WCHAR));
    AInfo.dwTypeData[count] = 0;
  }
  AInfo.cch = static_cast<UINT>(AText.size());
}

void destroy_menu_tree(HMENU AMenu, int ADepth) {
  // The menu leaves the table before its items are visited, so a menu reached a second time,
  // through a shared handle or a loop, is no longer found and the recursion stops there.
  auto menu = menu_table().Remove(static_cast<std::uint32_t>(HandleToNumber(AMenu)));
  if (!menu || ADepth > 64) return;
  for (auto& item : menu->Items)
    if (item.SubMenu) destroy_menu_tree(item.SubMenu, ADepth + 1);
}

// Redraws the bar of a window that shows AMenu.
void bar_changed(HMENU AMenu) {
  // The window is read under the lock but the redraw happens outside it, because SetWindowPos can
  // call into the window's procedure.
  HWND wnd = nullptr;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(AMenu);
    if (menu && !menu->Popup) wnd = menu->Window;
  }
  // The window may have been given another bar since the lock was released, so its current menu is
  // compared again before drawing.
  if (wnd && GetMenu(wnd) == AMenu) DrawMenuBar(wnd);
}

// Menu templates: the classic format (a header of two words, then items of flags, an identifier
// unless the item opens a sub-menu, and text) and the extended one (version 1).
struct TemplateReader {
  const BYTE* P;
  const BYTE* End;
  // Turns false at the first read past End and is not set back. A caller can therefore read
  // several fields in a row and test once at the end.
  bool Ok = true;
  // Reads two bytes and advances; at the end of the data it answers 0 and stays where it is. The
  // bytes are copied because a template need not be aligned for direct WORD access.
  WORD Word() {
    if (P + 2 > End) {
      Ok = false;
      return 0;
    }
    WORD w;
    std::memcpy(&w, P, 2);
    P += 2;
    return w;
  }
  DWORD Dword() {
    // The low word comes first in the data, and the two initializers run left to right, so the
    // words 0x5678 and 0x1234 give 0x12345678.
    DWORD lo = Word(), hi = Word();
    return lo | (hi << 16);
  }
  String Text() {
    String text;
    // Ends at the terminating zero, or when the data runs out, in which case Ok is false and the
    // partial text should be dropped.
    for (WORD c; Ok && (c = Word()) != 0;) text += static_cast<char16_t>(c);
    return text;
  }
  // Alignment is counted from the start of the template, not from the memory address: at offset 6
  // two bytes are skipped to reach 8.
  void Align4(const BYTE* ABase) {
    while (((P - ABase) & 3) && P < End) ++P;
  }
};

// Reads one menu level of the classic format and recurses for each sub-menu, whose items directly
// follow the entry that opens it. The level ends at the item flagged MF_END. False means truncated
// data or nesting beyond the depth limit, and the caller then destroys the partly built menu.
bool read_items(TemplateReader& AReader, HMENU AMenu, int ADepth) {
  if (ADepth > 32) return false;
  for (;;) {
    WORD flags = AReader.Word();
    if (!AReader.Ok) return false;
    // An item that opens a sub-menu has no identifier word, so reading one here would swallow the
    // start of its text.
    UINT id = (flags & MF_POPUP) ? 0 : AReader.Word();
    String text = AReader.Text();
    if (!AReader.Ok) return false;
    UINT_PTR target = id;
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      if (!read_items(AReader, sub, ADepth + 1)) {
        // The sub-menu is not attached to AMenu yet, so destroying the outer menu would not reach
        // it and it has to be freed here.
        DestroyMenu(sub);
        return false;
      }
      target = reinterpret_cast<UINT_PTR>(sub);
    }
    // MF_END has the same value as MF_HILITE in the Windows headers. Left in, it would make the
    // last item of each level appear highlighted.
    UINT item_flags = flags & ~(MF_END | MF_POPUP);
    if (flags & MF_POPUP) item_flags |= MF_POPUP;
    // The classic format has no separator flag of its own to rely on: an entry with no text and
    // identifier 0 is taken as one.
    if (text.empty() && !(flags & MF_POPUP) && id == 0) item_flags |= MF_SEPARATOR;
    AppendMenuW(AMenu, item_flags, target, text.empty() ? nullptr : text.c_str());
    if (flags & MF_END) return true;
  }
}

// Same scheme as read_items for the extended format, where every item starts on a four-byte
// boundary and has full-width type, state and identifier. Bit 0x01 of res announces a sub-menu and
// bit 0x80 marks the last item of the level.
bool read_items_ex(TemplateReader& AReader, const BYTE* ABase, HMENU AMenu, int ADepth) {
  if (ADepth > 32) return false;
  for (;;) {
    AReader.Align4(ABase);
    DWORD type = AReader.Dword(), state = AReader.Dword(), id = AReader.Dword();
    WORD res = AReader.Word();
    String text = AReader.Text();
    if (!AReader.Ok) return false;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    info.fType = type;
    info.fState = state;
    info.wID = id;
    // The structure only borrows the text, which lives until the end of this pass and so outlasts
    // the insert below.
    info.dwTypeData = text.empty() ? nullptr : text.data();
    if (res & 0x01) {
      AReader.Align4(ABase);
      AReader.Dword(); // help identifier
      HMENU sub = CreatePopupMenu();
      if (!read_items_ex(AReader, ABase, sub, ADepth + 1)) {
        DestroyMenu(sub);
        return false;
      }
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = sub;
    }
    // The current item count is the position after the last item, so items are added in template
    // order.
    InsertMenuItemW(AMenu, static_cast<UINT>(GetMenuItemCount(AMenu)), TRUE, &info);
    if (res & 0x80) return true;
  }
}

// Reads the header, picks the format by its version and returns a finished menu or null. The outer
// menu is created as a bar, not a popup, and no half-built menu is left behind on failure.
HMENU load_template(const void* ATemplate, std::size_t ASize) {
  if (!ATemplate) return nullptr;
  auto* base = static_cast<const BYTE*>(ATemplate);
  TemplateReader reader{base, base + ASize};
  WORD version = reader.Word();
  WORD offset = reader.Word();
  HMENU menu = CreateMenu();
  bool ok;
  if (version == 1) {
    // The offset counts from the end of the four-byte header: an offset of 4 puts the first item
    // at byte 8. The position is compared with the end before any item is read.
    reader.P = base + 4 + offset;
    ok = reader.P <= reader.End && read_items_ex(reader, base, menu, 0);
  } else {
    reader.P += offset;
    // A template too short for its header also reads as version 0, as failed reads answer 0, so Ok
    // is tested before the items.
    ok = version == 0 && reader.Ok && read_items(reader, menu, 0);
  }
  if (!ok) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

// The system's own menu templates: 16 the window menu, 32 that of an MDI child, 48 that of a dialog.
HMENU system_template(WORD AId) {
  struct Entry {
    UINT Flags;
    UINT Id;
    const char16_t* Text;
  };
  static const Entry kWindow[] = {{MF_STRING, SC_RESTORE, u"&Restore"},   {MF_STRING, SC_MOVE, u"&Move"},
                                  {MF_STRING, SC_SIZE, u"&Size"},         {MF_STRING, SC_MINIMIZE, u"Mi&nimize"},
                                  {MF_STRING, SC_MAXIMIZE, u"Ma&ximize"}, {MF_SEPARATOR, 0, nullptr},
                                  {MF_STRING, SC_CLOSE, u"&Close\tAlt+F4"}};
  static const Entry kChild[] = {{MF_STRING, SC_RESTORE, u"&Restore"},     {MF_STRING, SC_MOVE, u"&Move"},
                                 {MF_STRING, SC_SIZE, u"&Size"},           {MF_STRING, SC_MINIMIZE, u"Mi&nimize"},
                                 {MF_STRING, SC_MAXIMIZE, u"Ma&ximize"},   {MF_SEPARATOR, 0, nullptr},
                                 {MF_STRING, SC_CLOSE, u"&Close\tCtrl+F4"}, {MF_SEPARATOR, 0, nullptr},
                                 {MF_STRING, SC_NEXTWINDOW, u"Nex&t\tCtrl+F6"}};
  static const Entry kDialog[] = {{MF_STRING, SC_MOVE, u"&Move"}, {MF_SEPARATOR, 0, nullptr},
                                  {MF_STRING, SC_CLOSE, u"&Close\tAlt+F4"}};
  const Entry* begin;
  std::size_t count;
  switch (AId) {
  case 16:
    begin = kWindow;
    count = std::size(kWindow);
    break;
  case 32:
    begin = kChild;
    count = std::size(kChild);
    break;
  case 48:
    begin = kDialog;
    count = std::size(kDialog);
    break;
  default:
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HMENU popup = CreatePopupMenu();
  for (std::size_t i = 0; i < count; ++i) AppendMenuW(popup, begin[i].Flags, begin[i].Id, begin[i].Text);
  // The popup is wrapped in a bar as its only item, so a caller gets the usable menu with
  // GetSubMenu at position 0.
  HMENU bar = CreateMenu();
  // The text is empty but not null, because a null text would turn the entry into a separator.
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"");
  return bar;
}

} // namespace

HMENU CreateMenu() { return new_menu(false); }
HMENU CreatePopupMenu() { return new_menu(true); }

// Destroys the menu with all its sub-menus; the caller's handles to those become invalid too.
BOOL DestroyMenu(HMENU AMenu) {
  StateGuard guard(state_lock());
  if (!find_menu(AMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Windows that show this menu are detached first, or they would keep a dead handle as their bar.
  // Only top-level windows are visited, since GetMenu and SetMenu refuse child windows.
  for (Window* w : desktop()->Children)
    if (w->Menu == AMenu) w->Menu = nullptr;
  destroy_menu_tree(AMenu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU AMenu) {
  StateGuard guard(state_lock());
  return find_menu(AMenu) != nullptr;
}

BOOL AppendMenuW(HMENU AMenu, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem) {
  return InsertMenuW(AMenu, static_cast<UINT>(-1), AFlags | MF_BYPOSITION, AIdNewItem, ANewItem);
}

BOOL InsertMenuW(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem) {
  MenuItem item;
  {
    // The lock covers the check of the sub-menu handle and is released before insert_item takes it
    // for itself.
    StateGuard guard(state_lock());
    if (!item_from_flags(AFlags, AIdNewItem, ANewItem, item)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  BOOL done = insert_item(AMenu, APosition, (AFlags & MF_BYPOSITION) != 0, item);
  if (done) bar_changed(AMenu);
  return done;
}

BOOL ModifyMenuW(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem) {
  {
    StateGuard guard(state_lock());
    std::shared_ptr<MenuObject> owner;
    MenuItem* item = find_item(AMenu, APosition, (AFlags & MF_BYPOSITION) != 0, &owner);
    if (!item) return FALSE;
    // Works on a copy, so a failing call leaves the item as it was, and what the flags do not
    // describe, such as the check mark bitmaps, carries over.
    MenuItem changed = *item;
    if (!item_from_flags(AFlags, AIdNewItem, ANewItem, changed)) return FALSE;
    // A replaced sub-menu is destroyed, as the platform does.
    if (item->SubMenu && item->SubMenu != changed.SubMenu) destroy_menu_tree(item->SubMenu, 0);
    *item = changed;
    menu_changed(owner);
  }
  bar_changed(AMenu);
  return TRUE;
}

BOOL InsertMenuItemW(HMENU AMenu, UINT AItem, BOOL AByPosition, const MENUITEMINFOW* AInfo) {
  if (!AInfo || !info_size_ok(AInfo->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuItem item;
  {
    StateGuard guard(state_lock());
    apply_info(item, *AInfo);
  }
  BOOL done = insert_item(AMenu, AItem, AByPosition != 0, item);
  if (done) bar_changed(AMenu);
  return done;
}

BOOL SetMenuItemInfoW(HMENU AMenu, UINT AItem, BOOL AByPosition, const MENUITEMINFOW* AInfo) {
  if (!AInfo || !info_size_ok(AInfo->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    StateGuard guard(state_lock());
    std::shared_ptr<MenuObject> owner;
    MenuItem* item = find_item(AMenu, AItem, AByPosition != 0, &owner);
    if (!item) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return FALSE;
    }
    apply_info(*item, *AInfo);
    menu_changed(owner);
  }
  bar_changed(AMenu);
  return TRUE;
}

BOOL GetMenuItemInfoW(HMENU AMenu, UINT AItem, BOOL AByPosition, MENUITEMINFOW* AInfo) {
  if (!AInfo || !info_size_ok(AInfo->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  StateGuard guard(state_lock());
  MenuItem* item = find_item(AMenu, AItem, AByPosition != 0);
  if (!item) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  // On input fMask selects the fields to fill; the others in the caller's structure stay
  // untouched.
  UINT mask = AInfo->fMask;
  if (mask & (MIIM_TYPE | MIIM_FTYPE)) AInfo->fType = item->Type;
  // MIIM_TYPE takes precedence over MIIM_STRING and uses dwTypeData according to the item: a
  // bitmap handle, or text copied to the caller's buffer. For separators and owner-drawn items
  // dwTypeData and cch are left as they came.
  if (mask & MIIM_TYPE) {
    if (item->Type & MFT_BITMAP)
      AInfo->dwTypeData = reinterpret_cast<LPWSTR>(item->Bitmap);
    else if (!(item->Type & (MFT_SEPARATOR | MFT_OWNERDRAW)))
      copy_text(item->Text, *AInfo);
  } else if (mask & MIIM_STRING) {
    copy_text(item->Text, *AInfo);
  }
  if ((mask & MIIM_BITMAP) && AInfo->cbSize != kMenuItemInfoSize95) AInfo->hbmpItem = item->Bitmap;
  if (mask & MIIM_STATE) AInfo->fState = item->State;
  if (mask & MIIM_ID) AInfo->wID = item->Id;
  if (mask & MIIM_SUBMENU) AInfo->hSubMenu = item->SubMenu;
  if (mask & MIIM_CHECKMARKS) {
    AInfo->hbmpChecked = item->Checked;
    AInfo->hbmpUnchecked = item->Unchecked;
  }
  if (mask & MIIM_DATA) AInfo->dwItemData = item->Data;
  return TRUE;
}

int GetMenuItemCount(HMENU AMenu) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->Items.size());
}

UINT GetMenuItemID(HMENU AMenu, int APosition) {
  StateGuard guard(state_lock());
  // Negative positions are refused before the cast, which would turn them into large unsigned
  // numbers.
  MenuItem* item = APosition < 0 ? nullptr : find_item(AMenu, static_cast<UINT>(APosition), true);
  // An item that opens a sub-menu has no command of its own to report, so it answers -1 just as a
  // missing item does.
  if (!item || item->SubMenu) return static_cast<UINT>(-1);
  return item->Id;
}

HMENU GetSubMenu(HMENU AMenu, int APosition) {
  StateGuard guard(state_lock());
  MenuItem* item = APosition < 0 ? nullptr : find_item(AMenu, static_cast<UINT>(APosition), true);
  return item ? item->SubMenu : nullptr;
}

UINT GetMenuState(HMENU AMenu, UINT AId, UINT AFlags) {
  StateGuard guard(state_lock());
  MenuItem* item = find_item(AMenu, AId, (AFlags & MF_BYPOSITION) != 0);
  if (!item) return static_cast<UINT>(-1);
  UINT state = item->State | (item->Type & ~MFT_RADIOCHECK);
  if (item->SubMenu) {
    auto sub = find_menu(item->SubMenu);
    return MAKELONG(static_cast<WORD>(state | MF_POPUP), static_cast<WORD>(sub ? sub->Items.size() : 0));
  }
  return state;
}

int GetMenuStringW(HMENU AMenu, UINT AItem, LPWSTR AText, int AMaxCount, UINT AFlags) {
  StateGuard guard(state_lock());
  MenuItem* item = find_item(AMenu, AItem, (AFlags & MF_BYPOSITION) != 0);
  if (!item) return 0;
  // Without a buffer the answer is the text's length, not counting the terminator.
  if (!AText || AMaxCount <= 0) return static_cast<int>(item->Text.size());
  // One place is kept for the terminator: eight characters into a buffer of five copy four and
  // return 4.
  int count = std::min<int>(static_cast<int>(item->Text.size()), AMaxCount - 1);
  std::memcpy(AText, item->Text.data(), static_cast<std::size_t>(count) * sizeof(WCHAR));
  AText[count] = 0;
  return count;
}

BOOL EnableMenuItem(HMENU AMenu, UINT AIdEnableItem, UINT AEnable) {
  UINT previous;
  {
    StateGuard guard(state_lock());
    MenuItem* item = find_item(AMenu, AIdEnableItem, (AEnable & MF_BYPOSITION) != 0);
    if (!item) return -1;
    // The result is the old grayed and disabled bits, so 0 means the item was enabled, while -1
    // means there was no such item.
    previous = item->State & (MF_GRAYED | MF_DISABLED);
    item->State = (item->State & ~(MF_GRAYED | MF_DISABLED)) | (AEnable & (MF_GRAYED | MF_DISABLED));
  }
  bar_changed(AMenu);
  return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU AMenu, UINT AIdCheckItem, UINT ACheck) {
  StateGuard guard(state_lock());
  MenuItem* item = find_item(AMenu, AIdCheckItem, (ACheck & MF_BYPOSITION) != 0);
  if (!item) return static_cast<DWORD>(-1);
  DWORD previous = item->State & MF_CHECKED;
  item->State = (item->State & ~MF_CHECKED) | (ACheck & MF_CHECKED);
  return previous;
}

// Checks one item of a group and clears the rest. The three items must lie in the same menu; by
// command that may be a sub-menu of AMenu, but a group spread over two menus is refused before
// anything is changed.
BOOL CheckMenuRadioItem(HMENU AMenu, UINT AFirst, UINT ALast, UINT ACheck, UINT AFlags) {
  StateGuard guard(state_lock());
  bool by_position = (AFlags & MF_BYPOSITION) != 0;
  std::shared_ptr<MenuObject> owner;
  int first = 0, last = 0, check = 0;
  if (!find_item(AMenu, AFirst, by_position, &owner, &first)) return FALSE;
  std::shared_ptr<MenuObject> other;
  if (!find_item(AMenu, ALast, by_position, &other, &last) || other != owner) return FALSE;
  if (!find_item(AMenu, ACheck, by_position, &other, &check) || other != owner) return FALSE;
  // The ends may come in either order. If the item to check lies outside the range, the loop
  // clears the whole range and checks nothing.
  if (first > last) std::swap(first, last);
  for (int i = first; i <= last; ++i) {
    MenuItem& item = owner->Items[static_cast<std::size_t>(i)];
    if (i == check) {
      item.State |= MF_CHECKED;
      item.Type |= MFT_RADIOCHECK;
    } else {
      item.State &= ~MF_CHECKED;
    }
  }
  return TRUE;
}

BOOL HiliteMenuItem(HWND AWnd, HMENU AMenu, UINT AIdHiliteItem, UINT AHilite) {
  {
    StateGuard guard(state_lock());
    MenuItem* item = find_item(AMenu, AIdHiliteItem, (AHilite & MF_BYPOSITION) != 0);
    if (!item) return FALSE;
    item->State = (item->State & ~MF_HILITE) | (AHilite & MF_HILITE);
  }
  if (AWnd && GetMenu(AWnd) == AMenu) DrawMenuBar(AWnd);
  return TRUE;
}

// Takes the item out but leaves its sub-menu alive, so the caller can use the sub-menu elsewhere;
// DeleteMenu is the variant that destroys it.
BOOL RemoveMenu(HMENU AMenu, UINT APosition, UINT AFlags) {
  {
    StateGuard guard(state_lock());
    std::shared_ptr<MenuObject> owner;
    int index = 0;
    if (!find_item(AMenu, APosition, (AFlags & MF_BYPOSITION) != 0, &owner, &index)) return FALSE;
    owner->Items.erase(owner->Items.begin() + index);
    menu_changed(owner);
  }
  bar_changed(AMenu);
  return TRUE;
}

BOOL DeleteMenu(HMENU AMenu, UINT APosition, UINT AFlags) {
  HMENU sub = nullptr;
  {
    StateGuard guard(state_lock());
    MenuItem* item = find_item(AMenu, APosition, (AFlags & MF_BYPOSITION) != 0);
    if (!item) return FALSE;
    // The sub-menu has to be noted before RemoveMenu, because the item holding its handle is gone
    // afterwards.
    sub = item->SubMenu;
  }
  if (!RemoveMenu(AMenu, APosition, AFlags)) return FALSE;
  if (sub) DestroyMenu(sub);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU AMenu, UINT AItem, UINT AByPosition) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) return FALSE;
  int index = -1;
  // The value -1 skips the search and leaves index at -1, which matches no item below, so the loop
  // simply clears the default.
  if (AItem != static_cast<UINT>(-1)) {
    std::shared_ptr<MenuObject> owner;
    // Only a direct item of this menu can be its default; a command found in a sub-menu is
    // refused.
    if (!find_item(AMenu, AItem, AByPosition != 0, &owner, &index) || owner != menu) return FALSE;
  }
  for (std::size_t i = 0; i < menu->Items.size(); ++i)
    menu->Items[i].State = (menu->Items[i].State & ~MFS_DEFAULT) | (static_cast<int>(i) == index ? MFS_DEFAULT : 0);
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU AMenu, UINT AByPosition, UINT) {
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) return static_cast<UINT>(-1);
  for (std::size_t i = 0; i < menu->Items.size(); ++i)
    if (menu->Items[i].State & MFS_DEFAULT) return AByPosition ? static_cast<UINT>(i) : menu->Items[i].Id;
  return static_cast<UINT>(-1);
}

BOOL SetMenuInfo(HMENU AMenu, const MENUINFO* AInfo) {
  if (!AInfo || AInfo->cbSize != sizeof(MENUINFO)) return FALSE;
  // Sub-menus are collected under the lock and handled after it is released, each by its own call.
  // As fMask is passed on unchanged, MIM_APPLYTOSUBMENUS carries the settings down to deeper
  // levels too.
  std::vector<HMENU> subs;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(AMenu);
    if (!menu) return FALSE;
    if (AInfo->fMask & MIM_STYLE) menu->Style = AInfo->dwStyle;
    if (AInfo->fMask & MIM_MAXHEIGHT) menu->MaxHeight = AInfo->cyMax;
    if (AInfo->fMask & MIM_BACKGROUND) menu->Background = AInfo->hbrBack;
    if (AInfo->fMask & MIM_HELPID) menu->HelpId = AInfo->dwContextHelpID;
    if (AInfo->fMask & MIM_MENUDATA) menu->MenuData = AInfo->dwMenuData;
    if (AInfo->fMask & MIM_APPLYTOSUBMENUS)
      for (auto& item : menu->Items)
        if (item.SubMenu && item.SubMenu != AMenu) subs.push_back(item.SubMenu);
  }
  for (HMENU sub : subs) SetMenuInfo(sub, AInfo);
  return TRUE;
}

BOOL GetMenuInfo(HMENU AMenu, MENUINFO* AInfo) {
  if (!AInfo || AInfo->cbSize != sizeof(MENUINFO)) return FALSE;
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  if (!menu) return FALSE;
  if (AInfo->fMask & MIM_STYLE) AInfo->dwStyle = menu->Style;
  if (AInfo->fMask & MIM_MAXHEIGHT) AInfo->cyMax = menu->MaxHeight;
  if (AInfo->fMask & MIM_BACKGROUND) AInfo->hbrBack = menu->Background;
  if (AInfo->fMask & MIM_HELPID) AInfo->dwContextHelpID = menu->HelpId;
  if (AInfo->fMask & MIM_MENUDATA) AInfo->dwMenuData = menu->MenuData;
  return TRUE;
}

BOOL SetMenuItemBitmaps(HMENU AMenu, UINT APosition, UINT AFlags, HBITMAP AUnchecked, HBITMAP AChecked) {
  StateGuard guard(state_lock());
  MenuItem* item = find_item(AMenu, APosition, (AFlags & MF_BYPOSITION) != 0);
  if (!item) return FALSE;
  item->Unchecked = AUnchecked;
  item->Checked = AChecked;
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(static_cast<WORD>(GetSystemMetrics(SM_CXMENUCHECK)),
                  static_cast<WORD>(GetSystemMetrics(SM_CYMENUCHECK)));
}

HMENU LoadMenuIndirectW(const void* ATemplate) {
  // The caller vouches for the template; its end is where its items say it is.
  return load_template(ATemplate, static_cast<std::size_t>(1) << 20);
}

HMENU LoadMenuW(HINSTANCE AInstance, LPCWSTR AName) {
  // The system's own templates are built in code, not stored as resources, and go by number only,
  // so a string name finds nothing there.
  if (AInstance && AInstance == GetModuleHandleW(u"user32.dll"))
    return IS_INTRESOURCE(AName) ? system_template(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(AName)))
                                 : nullptr;
  HRSRC found = FindResourceW(AInstance, AName, RT_MENU);
  if (!found) return nullptr;
  return load_template(LockResource(LoadResource(AInstance, found)), SizeofResource(AInstance, found));
}

HMENU GetMenu(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w || (w->Style & WS_CHILD)) return nullptr;
  return w->Menu;
}

BOOL SetMenu(HWND AWnd, HMENU AMenu) {
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w || (w->Style & WS_CHILD)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    auto menu = find_menu(AMenu);
    // A null menu is valid and removes the bar; only a non-null handle that names no menu is an
    // error.
    if (AMenu && !menu) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
    // The old bar is detached before the new one is attached. If both are the same menu, the
    // opposite order would wipe the reference just set. The old menu is not destroyed and stays
    // with the caller.
    if (auto old = find_menu(w->Menu); old && old->Window == AWnd) old->Window = nullptr;
    w->Menu = AMenu;
    if (menu) {
      menu->Window = AWnd;
      menu->Size = SIZE{};
    }
  }
  // The bar takes space from the client area, so the frame has to be recalculated. This is done
  // after the lock is released, since it sends messages to the window.
  SetWindowPos(AWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

BOOL DrawMenuBar(HWND AWnd) {
  if (!GetMenu(AWnd)) return FALSE;
  // Changed items can alter the height of the bar, so the frame is recalculated before it is
  // painted.
  SetWindowPos(AWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  nc_paint(AWnd, nullptr);
  return TRUE;
}

BOOL GetMenuItemRect(HWND AWnd, HMENU AMenu, UINT AItem, LPRECT ARect) {
  if (!ARect) return FALSE;
  bool bar;
  HWND shown;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(AMenu);
    if (!menu || AItem >= menu->Items.size()) return FALSE;
    bar = !menu->Popup;
    // A popup has a place on screen only while it is shown, and its Window is null at other times,
    // which makes the call fail below.
    shown = bar ? AWnd : menu->Window;
  }
  if (bar) {
    RECT window;
    if (!GetWindowRect(AWnd, &window)) return FALSE;
    // Bar rectangles may be stale after a change, so the bar is laid out first. That has to happen
    // without the lock, because owner-drawn items are measured by their owner.
    layout_bar(AMenu, AWnd, -1);
  }
  if (!shown) return FALSE;
  StateGuard guard(state_lock());
  // Everything is looked up again, since the menu, the window or the item may have gone while the
  // lock was released.
  auto menu = find_menu(AMenu);
  Window* w = window_ptr(shown);
  if (!menu || !w || AItem >= menu->Items.size()) return FALSE;
  // Bar items are stored relative to the window's corner and popup items relative to the client
  // area. With a window at (100, 50), a bar item at (8, 30) is reported at (108, 80).
  POINT origin = bar ? window_origin_on_screen(w) : client_origin_on_screen(w);
  *ARect = offset_rect(menu->Items[AItem].Rect, origin.x, origin.y);
  return TRUE;
}

int MenuItemFromPoint(HWND AWnd, HMENU AMenu, POINT APoint) {
  // For an invalid menu the count is -1, so the loop does not run and the answer is -1, the same
  // as for a point that hits no item.
  int count = GetMenuItemCount(AMenu);
  for (int i = 0; i < count; ++i) {
    RECT r;
    if (GetMenuItemRect(AWnd, AMenu, static_cast<UINT>(i), &r) && point_in_rect(r, APoint)) return i;
  }
  return -1;
}
