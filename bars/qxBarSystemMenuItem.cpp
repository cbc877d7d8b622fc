/*
 * Mirrors the system menu of an MDI child window as a sub-item of the bar. DirectClick rebuilds
 * the links from the child's menu before the sub-menu opens: RebuildSubMenu discards the earlier
 * entries and FillLinks walks the menu, calling itself for nested ones. A click on an entry sends
 * the matching WM_SYSCOMMAND to the child. The control class draws the child's icon and runs the
 * menu's default command on a double click. The child is known only by its window handle, which
 * may outlive the window, so IsWindow is asked before the handle is used.
 */
#include "bars/qxBarSystemMenuItem.h"

#include "bars/qxBarControl.h"
#include "bars/qxBarDesignController.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarItemLinks.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarPainter.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TSystemMenuSubItem) {}
KX_CLASS_INFO(TSystemMenuSubItemControl) {}

namespace {

// The program's glyph for the predefined menu bitmaps of a system menu; empty for others.
const char16_t* predefined_glyph_name(HBITMAP ABitmap) {
  if (ABitmap == HBMMENU_POPUP_CLOSE) return u"QXBARCLOSE";
  if (ABitmap == HBMMENU_POPUP_RESTORE) return u"QXBARRESTORE";
  if (ABitmap == HBMMENU_POPUP_MAXIMIZE) return u"QXBARMAXIMIZE";
  if (ABitmap == HBMMENU_POPUP_MINIMIZE) return u"QXBARMINIMIZE";
  return nullptr;
}

// Menu bitmaps below 12 are the system's predefined pictures, not bitmaps of their own.
bool is_real_bitmap(HBITMAP ABitmap) {
  const auto value = reinterpret_cast<std::uintptr_t>(ABitmap);
  return ABitmap != nullptr && ABitmap != HBMMENU_CALLBACK && value > 11;
}

void take_glyph(TqxBarItem* AItem, const MENUITEMINFOW& AInfo) {
  // The picture is looked for in a fixed order: a predefined caption bitmap, then the check mark
  // bitmap for the entry's present state, then the bitmap of an entry that is itself a bitmap.
  // With none of these the item keeps no glyph from here.
  if (const char16_t* name = predefined_glyph_name(AInfo.hbmpItem)) {
    TBitmap bitmap;
    bitmap.LoadFromResourceName(GetModuleHandleW(nullptr), name);
    AItem->SetGlyph(&bitmap);
    return;
  }
  HBITMAP check = (AInfo.fState & MFS_CHECKED) != 0 ? AInfo.hbmpChecked : AInfo.hbmpUnchecked;
  if (check == nullptr && (AInfo.fType & MFT_BITMAP) != 0) check = AInfo.hbmpItem;
  if (!is_real_bitmap(check)) return;
  TBitmap bitmap;
  // The glyph is made from a copy, because the menu's bitmap still belongs to the menu.
  bitmap.SetHandle(static_cast<HBITMAP>(CopyImage(check, IMAGE_BITMAP, 0, 0, 0)));
  AItem->SetGlyph(&bitmap);
}

} // namespace

// --- the item -------------------------------------------------------------------------------------

HICON TSystemMenuSubItem::GetIconHandle() const {
  if (FMDIChildHandle == nullptr || !IsWindow(FMDIChildHandle)) return nullptr;
  // The window's own icons are asked for first, small before big, and then those of its window
  // class in the same order. These handles belong to the window or the class, which is why a copy
  // is returned.
  auto icon = reinterpret_cast<HICON>(SendMessageW(FMDIChildHandle, WM_GETICON, ICON_SMALL, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(SendMessageW(FMDIChildHandle, WM_GETICON, ICON_BIG, 0));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrW(FMDIChildHandle, GCLP_HICONSM));
  if (icon == nullptr) icon = reinterpret_cast<HICON>(GetClassLongPtrW(FMDIChildHandle, GCLP_HICON));
  if (icon == nullptr) return nullptr;
  return static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE));
}

void TSystemMenuSubItem::DirectClick() {
  RebuildSubMenu();
  TCustomqxBarSubItem::DirectClick();
}

void TSystemMenuSubItem::RebuildSubMenu() {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  if (controller == nullptr) return;
  // The entries made for the last opening go with their links.
  controller->ClearInternalItems();
  GetItemLinks()->Clear();
  HMENU menu = FMDIChildHandle != nullptr && IsWindow(FMDIChildHandle) ? GetSystemMenu(FMDIChildHandle, FALSE)
                                                                       : nullptr;
  if (menu == nullptr) return;
  // A named object, so that it lasts until FillLinks has made all its items; a temporary would end
  // with its own statement.
  const TqxBarUnreportedItems unreported(GetBarManager());
  FillLinks(GetItemLinks(), menu);
}

void TSystemMenuSubItem::FillLinks(TqxBarItemLinks* ALinks, HMENU AMenu) {
  TqxBarDesignController* controller = qxBarDesignControllerInstance();
  const HWND child = FMDIChildHandle;
  // A separator makes no item of its own but marks the next link added as the start of a group. In
  // "Move, separator, Close" the link for Close gets the flag. Two separators in a row count as
  // one, and one at the end has no effect.
  bool begin_group = false;
  const int count = GetMenuItemCount(AMenu);
  for (int i = 0; i < count; ++i) {
    WCHAR text[1024]{};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(MENUITEMINFOW);
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = 1024;
    if (!GetMenuItemInfoW(AMenu, i, TRUE, &info)) continue;
    if ((info.fType & MFT_SEPARATOR) != 0) {
      begin_group = true;
      continue;
    }
    // For a bitmap entry the type data is no string, so the text buffer is not read.
    String caption = (info.fType & MFT_BITMAP) != 0 ? String() : String(text);
    String shortcut;
    // Menu text carries its shortcut after a tab. "Close", tab, "Alt+F4" has the tab at position 6
    // counted from 1, so the shortcut is copied from position 7 and the caption keeps the first 5
    // characters.
    if (int tab = Pos(u"\t", caption); tab > 0) {
      shortcut = Copy(caption, tab + 1, static_cast<int>(caption.length()) - tab);
      caption = Copy(caption, 1, tab - 1);
    }
    TqxBarItem* item = nullptr;
    if (info.hSubMenu != nullptr) {
      auto* sub_item = NewObject<TqxBarSubItem>(GetOwner());
      // The nested menu is filled completely before its sub-item gets a caption and a link in the
      // outer one.
      FillLinks(sub_item->GetItemLinks(), info.hSubMenu);
      item = sub_item;
    } else {
      auto* button = NewObject<TqxBarButton>(GetOwner());
      button->SetTag(static_cast<int>(info.wID));
      if ((info.fState & MFS_CHECKED) != 0) {
        button->SetButtonStyle(bsChecked);
        button->SetDown(true);
      }
      // The handler holds copies of the window handle and the command, so it depends neither on
      // this item nor on the menu. The child may be closed while its menu is still open, hence the
      // check at the click.
      const UINT command = info.wID;
      button->SetOnClick(TNotifyEvent([child, command](TObject*) {
        if (IsWindow(child)) SendMessageW(child, WM_SYSCOMMAND, command, 0);
      }));
      item = button;
    }
    controller->AddInternalItem(item);
    item->SetCaption(caption);
    item->SetEnabled((info.fState & MFS_GRAYED) == 0 && (info.fState & MF_DISABLED) == 0);
    take_glyph(item, info);
    if (!shortcut.empty()) item->SetShortCut(TextToShortCut(shortcut));
    TqxBarItemLink* link = ALinks->Add(item);
    if (link == nullptr) return;
    link->SetBeginGroup(begin_group);
    begin_group = false;
  }
}

// --- its control ----------------------------------------------------------------------------------

TSystemMenuSubItem* TSystemMenuSubItemControl::SystemMenuItem() const {
  return dynamic_cast<TSystemMenuSubItem*>(GetItem());
}

// A drag passing over the icon does not open the child's system menu: nothing can be dropped there.
bool TSystemMenuSubItemControl::AllowsActivation() {
  TqxBarManager* manager = GetBarManager();
  if (manager != nullptr && manager->GetIsDragging()) return false;
  return TqxBarSubItemControl::AllowsActivation();
}

bool TSystemMenuSubItemControl::CanSelect() {
  if (FParent != nullptr && FParent->IsCustomizing()) return false;
  return TqxBarSubItemControl::CanSelect();
}

void TSystemMenuSubItemControl::DblClick() {
  TSystemMenuSubItem* item = SystemMenuItem();
  // Read before HideAll, after which neither the item nor this control can be relied on.
  const HWND child = item != nullptr ? item->GetMDIChildHandle() : nullptr;
  if (FParent != nullptr) FParent->HideAll(bcrUnknown);
  // The control may be gone with the menus: only the child's handle is used from here on.
  if (child == nullptr || !IsWindow(child)) return;
  HMENU menu = GetSystemMenu(child, FALSE);
  // FALSE asks for the command's id, not its position. The result is -1 when the menu has no
  // default entry, and then nothing is sent.
  const UINT command = menu != nullptr ? GetMenuDefaultItem(menu, FALSE, 0) : static_cast<UINT>(-1);
  if (command != static_cast<UINT>(-1)) SendMessageW(child, WM_SYSCOMMAND, command, 0);
}

int TSystemMenuSubItemControl::GetWidth() { return GetSystemMetrics(SM_CXSMICON); }

int TSystemMenuSubItemControl::GetHeight() { return GetSystemMetrics(SM_CYSMICON); }

void TSystemMenuSubItemControl::DrawContent(const TRect& ARect, TqxBarPaintType) {
  TkxCanvas* canvas = GetPaintCanvas();
  TqxBarPainter* painter = GetPainter();
  if (canvas == nullptr || painter == nullptr || FParent == nullptr) return;
  HDC dc = canvas->GetHandle();
  painter->BarDrawBackground(FParent, dc, clDefault, FParent->GetToolbarBrush(), ARect, ARect);
  TSystemMenuSubItem* item = SystemMenuItem();
  HICON icon = item != nullptr ? item->GetIconHandle() : nullptr;
  if (icon == nullptr) return;
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  // The icon is centred in the rectangle: in one 20 wide, a 16 wide icon starts 2 pixels in.
  DrawIconEx(dc, ARect.Left + (ARect.Width() - cx) / 2, ARect.Top + (ARect.Height() - cy) / 2, icon, cx, cy,
             0, nullptr, DI_NORMAL);
  // GetIconHandle hands over a copy on each call, so every painting has to destroy its own.
  DestroyIcon(icon);
}
