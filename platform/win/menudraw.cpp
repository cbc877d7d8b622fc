// Menu layout and drawing in the classic look: popup menus with their check column, text and
// shortcut columns and sub-menu arrows, menu bars in the non-client area, owner-drawn items, and the
// popup windows' class.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/menus.h"

namespace kx::win::detail {

namespace {

// Kept free on every side of a popup; draw_popup draws the raised edge in it.
constexpr int kPopupBorder = 3;
// Reserved in the width of each column whether or not an item has a sub-menu, so that shortcuts
// end clear of the arrows.
constexpr int kArrowColumn = 16;
constexpr int kShortcutGap = 12;
constexpr int kSeparatorHeight = 9;
constexpr int kBarItemPadding = 6;

// Layout and drawing both take the column's width from here; if they differed, text would no
// longer fit the measured rectangles.
int check_column() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }
int item_height() { return sys_font_height(SysFont::Menu) + 4; }

// These handle values are codes for built-in pictures, not GDI bitmaps. draw_glyph draws some of
// them; the rest take up space but stay blank.
bool system_glyph(HBITMAP ABitmap) {
  auto n = static_cast<std::intptr_t>(HandleToNumber(ABitmap));
  return n == -1 || (n >= 1 && n <= 11);
}

SIZE bitmap_size(HBITMAP ABitmap) {
  if (!ABitmap) return SIZE{0, 0};
  // Tested before GetObjectW, since a code is no GDI object. draw_popup_item gives glyphs the same
  // width of 13.
  if (system_glyph(ABitmap)) return SIZE{13, 13};
  BITMAP bm{};
  if (!GetObjectW(ABitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Splits at the first tab: "Open", a tab and "Ctrl+O" give the label "Open" and the shortcut
// "Ctrl+O". Without a tab the whole text is the label and the shortcut is empty.
void split_tab(const String& AText, String& ALabel, String& AShortcut) {
  auto tab = AText.find(u'\t');
  ALabel = tab == String::npos ? AText : AText.substr(0, tab);
  AShortcut = tab == String::npos ? String() : AText.substr(tab + 1);
}

// Sizes of one item, held at the item's index. The widths are bare: the check column, gap and
// arrow column are added per column later.
struct Measured {
  int Width = 0;  // label (or the owner's width)
  int Height = 0;
  int Shortcut = 0;
};

} // namespace

// Works in three steps: copy the items under the lock, measure the copy without it, then take the
// lock again to store the rectangles. The lock is free in between because WM_MEASUREITEM runs the
// owner's code.
void layout_popup(HMENU AMenu, HWND AOwner) {
  std::vector<MenuItem> items;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(AMenu);
    if (!menu) return;
    items = menu->Items;
  }
  std::vector<Measured> sizes(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    Measured& m = sizes[i];
    if (item.Separator()) {
      m.Height = kSeparatorHeight;
    } else if (item.Type & MFT_OWNERDRAW) {
      // The height is preset to that of a text item and the width to 0, which remain if there is
      // no owner or it does not answer.
      MEASUREITEMSTRUCT measure{ODT_MENU, 0, item.Id, 0, static_cast<UINT>(item_height()), item.Data};
      if (AOwner) SendMessageW(AOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      m.Width = static_cast<int>(measure.itemWidth);
      m.Height = static_cast<int>(measure.itemHeight);
    } else if ((item.Type & MFT_BITMAP) && item.Bitmap) {
      SIZE size = bitmap_size(item.Bitmap);
      m.Width = size.cx;
      // The two extra pixels leave one row above and one below the bitmap, which is drawn at the
      // item's top plus 1.
      m.Height = std::max<int>(size.cy + 2, item_height());
    } else {
      String label, shortcut;
      split_tab(item.Text, label, shortcut);
      m.Width = measure_sys_text(label, SysFont::Menu, 0).cx;
      // In a shortcut an ampersand is an ordinary character, whereas in a label it marks the
      // underlined letter. Drawing uses the same flags, so the widths agree.
      m.Shortcut = shortcut.empty() ? 0 : measure_sys_text(shortcut, SysFont::Menu, DT_NOPREFIX).cx;
      // A bitmap beside the text is drawn in the check column, so it can make the item taller but
      // not wider.
      m.Height = std::max<int>(item_height(), bitmap_size(item.Bitmap).cy + 2);
    }
  }
  // Columns: a break starts a new one.
  std::vector<std::pair<std::size_t, std::size_t>> columns;
  // The first item opens a column with or without a break flag, so a break on it produces no empty
  // column.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (i == 0 || (items[i].Type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) columns.emplace_back(i, i);
  // Completes each pair to a half-open range: with five items and a break at index 3 the columns
  // are 0 to 3 and 3 to 5.
  for (auto& c : columns) {
    std::size_t end = c.first + 1;
    while (end < items.size() && !(items[end].Type & (MFT_MENUBREAK | MFT_MENUBARBREAK))) ++end;
    c.second = end;
  }
  int x = kPopupBorder, height = 0;
  std::vector<RECT> rects(items.size());
  for (auto& [first, end] : columns) {
    int label = 0, shortcut = 0, owner_drawn = 0, y = kPopupBorder;
    for (std::size_t i = first; i < end; ++i) {
      if (items[i].Type & MFT_OWNERDRAW)
        owner_drawn = std::max(owner_drawn, sizes[i].Width);
      else
        label = std::max(label, sizes[i].Width);
      shortcut = std::max(shortcut, sizes[i].Shortcut);
    }
    // With a check column of 17, a label of 60 and a shortcut of 40 the width is 17 + 2 + 60 + 12
    // + 40 + 16 = 147. An owner-drawn item of 150 in the same column needs 150 + 17 = 167 and
    // wins.
    int width = check_column() + 2 + label + (shortcut ? kShortcutGap + shortcut : 0) + kArrowColumn;
    width = std::max(width, owner_drawn + check_column());
    for (std::size_t i = first; i < end; ++i) {
      rects[i] = RECT{x, y, x + width, y + sizes[i].Height};
      y += sizes[i].Height;
    }
    height = std::max(height, y);
    x += width;
  }
  StateGuard guard(state_lock());
  auto menu = find_menu(AMenu);
  // The menu may have gone or changed its number of items while the lock was free. The rectangles
  // are matched by index, so they are dropped then.
  if (!menu || menu->Items.size() != rects.size()) return;
  for (std::size_t i = 0; i < rects.size(); ++i) menu->Items[i].Rect = rects[i];
  // x already contains the left border, so only the right one is added. An empty menu comes out as
  // 6 by 6.
  menu->Size = SIZE{x + kPopupBorder, std::max(height, kPopupBorder) + kPopupBorder};
}

// Takes no lock itself; callers hold the state lock, because the rectangles are written straight
// into the menu's items. The result is the height of all rows together, or 0 for a missing or
// empty menu.
int layout_bar(HMENU AMenu, const RECT& ABar) {
  auto menu = find_menu(AMenu);
  if (!menu || menu->Items.empty()) return 0;
  int row_height = GetSystemMetrics(SM_CYMENU);
  int x = ABar.left, y = ABar.top;
  std::size_t row_start = 0;
  for (std::size_t i = 0; i < menu->Items.size(); ++i) {
    MenuItem& item = menu->Items[i];
    int width;
    if ((item.Type & MFT_BITMAP) && item.Bitmap)
      width = bitmap_size(item.Bitmap).cx + 4;
    else
      width = measure_sys_text(item.Text, SysFont::Menu, 0).cx + 2 * kBarItemPadding;
    // An item wraps only if its row already holds another, so one wider than the bar stays in its
    // row. In a bar of 200, widths of 90 and 80 share a row, and a third of 60 would reach 230 and
    // starts the next.
    if (x + width > ABar.right && i > row_start) {
      x = ABar.left;
      y += row_height;
      row_start = i;
    }
    // One pixel less than the row height leaves a free line under each row.
    item.Rect = RECT{x, y, x + width, y + row_height - 1};
    x += width;
  }
  // Items from a right-justified one on go to the right end of the last row.
  for (std::size_t i = row_start; i < menu->Items.size(); ++i)
    if (menu->Items[i].Type & MFT_RIGHTJUSTIFY) {
      // One shift, taken from the last item, moves the whole group, so its spacing is kept. If the
      // bar ends at 400 and the last item at 250, each moves by 150.
      int shift = ABar.right - menu->Items.back().Rect.right;
      for (std::size_t j = i; j < menu->Items.size() && shift > 0; ++j)
        menu->Items[j].Rect = offset_rect(menu->Items[j].Rect, shift, 0);
      break;
    }
  return y + row_height - ABar.top;
}

// Runs a full layout at the origin just for the height; the bottom of the rectangle is not read.
// As a side effect the stored item rectangles are relative to the origin until the next layout.
int menu_bar_height(HWND, HMENU AMenu, int AWidth) {
  StateGuard guard(state_lock());
  return layout_bar(AMenu, RECT{0, 0, AWidth, 0});
}

// Places the items where the window's non-client layout puts the bar. An unknown window changes
// nothing.
void layout_bar(HMENU AMenu, HWND AWnd, int) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return;
  NcLayout layout = nc_layout(w);
  layout_bar(AMenu, layout.MenuBar);
}

namespace {

// Draws around the centre of ABox in the given colour, so the glyph follows the highlight and the
// disabled state. Codes without a case draw nothing.
void draw_glyph(HDC ADC, HBITMAP ABitmap, const RECT& ABox, COLORREF AColour) {
  int n = static_cast<int>(HandleToNumber(ABitmap));
  int cx = (ABox.left + ABox.right) / 2, cy = (ABox.top + ABox.bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, AColour);
  HGDIOBJ old = SelectObject(ADC, pen);
  auto line = [&](int X1, int Y1, int X2, int Y2) {
    MoveToEx(ADC, X1, Y1, nullptr);
    LineTo(ADC, X2, Y2);
  };
  // A one-pixel outline with a top edge two pixels thick, like a small window with its caption.
  auto box = [&](int L, int T, int R, int B) {
    RECT frame{L, T, R, B};
    HBRUSH brush = CreateSolidBrush(AColour);
    FrameRect(ADC, &frame, brush);
    RECT top{L, T, R, T + 2};
    FillRect(ADC, &top, brush);
    DeleteObject(brush);
  };
  switch (n) {
  case 5:
  case 8: // close
    // Two passes one pixel apart make the strokes two pixels wide. LineTo leaves out its end
    // point, so the first stroke covers the seven columns from cx - 4 to cx + 2.
    for (int d = 0; d < 2; ++d) {
      line(cx - 4 + d, cy - 3, cx + 3 + d, cy + 4);
      line(cx + 3 + d - 1, cy - 3, cx - 4 + d - 1, cy + 4);
    }
    break;
  case 2:
  case 9: // restore
    box(cx - 1, cy - 4, cx + 5, cy + 1);
    box(cx - 4, cy - 1, cx + 2, cy + 4);
    break;
  case 10: // maximize
    box(cx - 4, cy - 4, cx + 5, cy + 4);
    break;
  case 3:
  case 7:
  case 11: { // minimize
    RECT bar{cx - 4, cy + 2, cx + 2, cy + 4};
    HBRUSH brush = CreateSolidBrush(AColour);
    FillRect(ADC, &bar, brush);
    DeleteObject(brush);
    break;
  }
  default:
    break;
  }
  // The old pen goes back first, because a pen still selected into a device context must not be
  // deleted.
  SelectObject(ADC, old);
  DeleteObject(pen);
}

// Copies the bitmap unscaled and opaque. A handle GetObjectW does not accept is skipped before
// anything is created.
void draw_bitmap(HDC ADC, HBITMAP ABitmap, int X, int Y) {
  BITMAP bm{};
  if (!GetObjectW(ABitmap, sizeof bm, &bm)) return;
  HDC memory = CreateCompatibleDC(ADC);
  HGDIOBJ old = SelectObject(memory, ABitmap);
  BitBlt(ADC, X, Y, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Disabled text is drawn engraved, unless it sits on the highlight.
void draw_item_text(HDC ADC, const String& AText, RECT ARect, UINT AFormat, bool ADisabled, bool AHot) {
  if (ADisabled && !AHot) {
    // The light copy goes one pixel down and right and is drawn first, so the grey text lies on
    // top of it.
    RECT shadow = offset_rect(ARect, 1, 1);
    draw_sys_text(ADC, AText, shadow, SysFont::Menu, GetSysColor(COLOR_3DHILIGHT), AFormat);
    draw_sys_text(ADC, AText, ARect, SysFont::Menu, GetSysColor(COLOR_GRAYTEXT), AFormat);
  } else {
    int colour = ADisabled ? COLOR_GRAYTEXT : AHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    draw_sys_text(ADC, AText, ARect, SysFont::Menu, GetSysColor(colour), AFormat);
  }
}

void draw_popup_item(HDC ADC, const MenuItem& AItem, bool AHot, HWND AOwner, HMENU AMenu) {
  RECT r = AItem.Rect;
  if (AItem.Separator()) {
    // For a separator from 0 to 9 the strip runs from 3 to 5, so the etched line sits in the
    // middle.
    RECT line{r.left, (r.top + r.bottom) / 2 - 1, r.right, (r.top + r.bottom) / 2 + 1};
    DrawEdge(ADC, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  bool disabled = AItem.Disabled();
  if (AItem.Type & MFT_OWNERDRAW) {
    UINT state = (AHot ? ODS_SELECTED : 0) | ((AItem.State & MF_GRAYED) ? ODS_GRAYED : 0) |
                 ((AItem.State & MF_DISABLED) ? ODS_DISABLED : 0) | ((AItem.State & MF_CHECKED) ? ODS_CHECKED : 0) |
                 ((AItem.State & MFS_DEFAULT) ? ODS_DEFAULT : 0);
    // The owner gets the item's whole rectangle, check and arrow columns included, and the menu
    // handle in the window field. Nothing is drawn here after it, not even the sub-menu arrow.
    DRAWITEMSTRUCT draw{ODT_MENU, 0, AItem.Id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(AMenu), ADC, r, AItem.Data};
    if (AOwner) SendMessageW(AOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    return;
  }
  FillRect(ADC, &r, GetSysColorBrush(AHot ? COLOR_HIGHLIGHT : COLOR_MENU));
  COLORREF glyph = GetSysColor(disabled ? COLOR_GRAYTEXT : AHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  int check = check_column();
  RECT check_box{r.left, r.top, r.left + check, r.bottom};
  bool checked = (AItem.State & MF_CHECKED) != 0;
  // The check column shows one thing, in this order: the item's own bitmap for its checked or
  // unchecked state, the standard mark if checked, or else the bitmap that accompanies the text.
  HBITMAP own = checked ? AItem.Checked : AItem.Unchecked;
  if (own) {
    SIZE size = bitmap_size(own);
    draw_bitmap(ADC, own, check_box.left + (check - size.cx) / 2, r.top + (rect_height(r) - size.cy) / 2);
  } else if (checked) {
    int side = GetSystemMetrics(SM_CXMENUCHECK);
    RECT mark{check_box.left + (check - side) / 2, r.top + (rect_height(r) - side) / 2, 0, 0};
    mark.right = mark.left + side;
    mark.bottom = mark.top + side;
    // The frame control draws the glyph black on white: as a mask it takes the glyph colour.
    HDC mask_dc = CreateCompatibleDC(ADC);
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mask_dc, mask);
    RECT cell{0, 0, side, side};
    DrawFrameControl(mask_dc, &cell, DFC_MENU, (AItem.Type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK);
    // Copying a one-bit bitmap turns its 0 bits into the text colour and its 1 bits into the
    // background colour. Black and white keep the mask pure for the raster operation; the caller's
    // colours are put back afterwards.
    COLORREF text = SetTextColor(ADC, RGB(0, 0, 0));
    COLORREF back = SetBkColor(ADC, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(glyph);
    HGDIOBJ old_brush = SelectObject(ADC, brush);
    BitBlt(ADC, mark.left, mark.top, side, side, mask_dc, 0, 0, 0xB8074A); // brush where the mask is black
    SelectObject(ADC, old_brush);
    DeleteObject(brush);
    SetTextColor(ADC, text);
    SetBkColor(ADC, back);
    SelectObject(mask_dc, old);
    DeleteObject(mask);
    DeleteDC(mask_dc);
  } else if (AItem.Bitmap && !(AItem.Type & MFT_BITMAP)) {
    if (system_glyph(AItem.Bitmap)) {
      draw_glyph(ADC, AItem.Bitmap, check_box, glyph);
    } else {
      SIZE size = bitmap_size(AItem.Bitmap);
      draw_bitmap(ADC, AItem.Bitmap, check_box.left + (check - size.cx) / 2, r.top + (rect_height(r) - size.cy) / 2);
    }
  }
  // A bitmap item shows its picture in place of the text, starting right after the check column.
  if ((AItem.Type & MFT_BITMAP) && AItem.Bitmap) {
    if (system_glyph(AItem.Bitmap))
      draw_glyph(ADC, AItem.Bitmap, RECT{r.left + check, r.top, r.left + check + 13, r.bottom}, glyph);
    else
      draw_bitmap(ADC, AItem.Bitmap, r.left + check, r.top + 1);
  } else {
    String label, shortcut;
    split_tab(AItem.Text, label, shortcut);
    // Label and shortcut share this rectangle, one aligned left and the other right. They stay
    // apart because layout_popup reserved the gap between the widest of each.
    RECT text{r.left + check + 2, r.top, r.right - kArrowColumn, r.bottom};
    draw_item_text(ADC, label, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, disabled, AHot);
    if (!shortcut.empty())
      draw_item_text(ADC, shortcut, text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, disabled, AHot);
  }
  if (AItem.SubMenu) {
    RECT arrow{r.right - kArrowColumn, r.top, r.right, r.bottom};
    int side = GetSystemMetrics(SM_CXMENUCHECK);
    RECT cell{arrow.left + (kArrowColumn - side) / 2, r.top + (rect_height(r) - side) / 2, 0, 0};
    cell.right = cell.left + side;
    cell.bottom = cell.top + side;
    // Same masking as for the check mark, so the arrow takes the colour of the item's text.
    HDC mask_dc = CreateCompatibleDC(ADC);
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mask_dc, mask);
    RECT local{0, 0, side, side};
    DrawFrameControl(mask_dc, &local, DFC_MENU, DFCS_MENUARROW);
    COLORREF text = SetTextColor(ADC, RGB(0, 0, 0));
    COLORREF back = SetBkColor(ADC, RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(glyph);
    HGDIOBJ old_brush = SelectObject(ADC, brush);
    BitBlt(ADC, cell.left, cell.top, side, side, mask_dc, 0, 0, 0xB8074A);
    SelectObject(ADC, old_brush);
    DeleteObject(brush);
    SetTextColor(ADC, text);
    SetBkColor(ADC, back);
    SelectObject(mask_dc, old);
    DeleteObject(mask);
    DeleteDC(mask_dc);
  }
}

} // namespace

// Relies on layout_popup having stored the size and the item rectangles. It draws from a copy
// without the lock, because owner-drawn items send WM_DRAWITEM to the owner.
void draw_popup(HDC ADC, HMENU AMenu, HWND AOwner) {
  std::vector<MenuItem> items;
  int hot;
  SIZE size;
  HBRUSH back;
  {
    StateGuard guard(state_lock());
    auto menu = find_menu(AMenu);
    if (!menu) return;
    items = menu->Items;
    hot = menu->Hot;
    size = menu->Size;
    back = menu->Background;
  }
  RECT all{0, 0, size.cx, size.cy};
  // A background brush set on the menu takes precedence over the system colour.
  FillRect(ADC, &all, back ? back : GetSysColorBrush(COLOR_MENU));
  DrawEdge(ADC, &all, EDGE_RAISED, BF_RECT);
  for (std::size_t i = 0; i < items.size(); ++i)
    draw_popup_item(ADC, items[i], static_cast<int>(i) == hot, AOwner, AMenu);
}

void draw_menu_bar(HWND AWnd, HDC ADC, const RECT& ABar) {
  std::vector<MenuItem> items;
  int hot = -1;
  bool open = false;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    auto menu = w ? find_menu(w->Menu) : nullptr;
    if (!menu) return;
    // Laid out again at each drawing, so the rectangles match ABar. This must come before the
    // items are copied, or the copy would hold the old places.
    layout_bar(menu->Handle, ABar);
    items = menu->Items;
    hot = menu->Hot;
    open = menu->Open;
  }
  FillRect(ADC, &ABar, GetSysColorBrush(COLOR_MENU));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    RECT r = item.Rect;
    bool is_hot = static_cast<int>(i) == hot;
    // The hot item looks raised while the menu is closed and pressed in once it is open; its text
    // then moves by one pixel as well.
    if (is_hot) DrawEdge(ADC, &r, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    if ((item.Type & MFT_BITMAP) && item.Bitmap) {
      if (system_glyph(item.Bitmap))
        draw_glyph(ADC, item.Bitmap, r, GetSysColor(COLOR_MENUTEXT));
      else
        draw_bitmap(ADC, item.Bitmap, r.left + 2, r.top + 1);
      continue;
    }
    RECT text = r;
    if (is_hot && open) OffsetRect(&text, 1, 1);
    draw_item_text(ADC, item.Text, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, item.Disabled(), false);
  }
}

namespace {

LRESULT menu_window_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
  case WM_PAINT: {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(AWnd, &ps);
    // The window's two extra slots hold the menu first and the owner second; whoever creates the
    // popup must fill them for it to paint its items.
    auto menu = reinterpret_cast<HMENU>(GetWindowLongPtrW(AWnd, 0));
    auto owner = reinterpret_cast<HWND>(GetWindowLongPtrW(AWnd, sizeof(LONG_PTR)));
    if (dc) draw_popup(dc, menu, owner);
    EndPaint(AWnd, &ps);
    return 0;
  }
  case WM_ERASEBKGND:
    // Reports the background as erased, since draw_popup fills the whole menu area itself; this
    // avoids flicker.
    return 1;
  case WM_MOUSEACTIVATE:
    // A click in the popup must not activate it, so the window that opened the menu stays active.
    return MA_NOACTIVATE;
  case WM_NCHITTEST:
    // Every point counts as client area, so the mouse arrives as ordinary client messages.
    return HTCLIENT;
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace

LPCWSTR menu_window_class() {
  // The static initializer runs once, even with several threads, and its result is kept: after a
  // failed registration every later call returns null.
  static const bool registered = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_SAVEBITS | CS_DBLCLKS | CS_DROPSHADOW | CS_GLOBALCLASS;
    cls.lpfnWndProc = menu_window_proc;
    // Room for the two handles that menu_window_proc reads at offsets 0 and sizeof(LONG_PTR).
    cls.cbWndExtra = 2 * sizeof(LONG_PTR);
    cls.lpszClassName = u"#32768";
    bool done = RegisterClassExW(&cls) != 0;
    StateGuard guard(state_lock());
    // The class can be looked up only after registration, and its flag is shared state, so it is
    // set under the lock.
    if (auto c = find_class(u"#32768")) c->System = true;
    return done;
  }();
  return registered ? u"#32768" : nullptr;
}

} // namespace kx::win::detail
