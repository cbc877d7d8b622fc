// The header control ("SysHeader32"), the column headers of a report list: items with text,
// width, alignment and order, drawn as raised buttons; clicks, divider dragging and double clicks
// reported through WM_NOTIFY (HDN_), custom drawing (NM_CUSTOMDRAW) and owner-drawn items.

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/commctrl.h"
#include "platform/win/controls.h"
#include "platform/win/imagelist.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Implements a header control as a window procedure over per-window state kept in a ControlStore.
// Items are addressed by index, while Order lists those indexes from left to right, and painting,
// hit testing and item rectangles all add up widths along Order. A mouse press starts either a
// divider drag or a button press, holds the capture and ends on release or when the capture is
// lost. Changes are reported to the parent by synchronous messages whose handlers may alter or
// destroy the control, so code that goes on using the state fetches it again afterwards.
constexpr UINT ODT_HEADER = 100;
// Pixels on either side of an edge that still count as the divider: an edge at 100 is caught from
// 96 to 104.
constexpr int kDividerSlop = 4;

// The defaults remain in force for fields whose mask bit is not set when an item is inserted.
struct HeaderItem {
  String Text;
  int Width = 50;
  int Format = HDF_LEFT | HDF_STRING;
  LPARAM Param = 0;
  int Image = 0;
  HBITMAP Bitmap = nullptr;
};

// Order must stay a permutation of the indexes of Items: other code uses its entries as subscripts
// without a range check. Inserting, deleting and reordering must therefore keep the two in step.
struct HeaderState {
  std::vector<HeaderItem> Items;
  std::vector<int> Order; // item indexes left to right
  HFONT Font = nullptr;
  // Index of the item held down, or -1 when there is none; Tracking uses -1 in the same way.
  int Pressed = -1;
  // Whether the pointer is still over the pressed item. Releasing outside it gives no click.
  bool PressedInside = false;
  int Tracking = -1; // the item whose divider is dragged
  // Pointer position and width at the start of the drag. Each new width is worked out from these
  // two, so rounding to zero on the way does not add up.
  int TrackStartX = 0;
  int TrackStartWidth = 0;
  HIMAGELIST Images = nullptr;
};

// Created on first use and never deleted, so it stays usable while other static objects are
// destroyed at exit.
ControlStore<HeaderState>& headers() {
  static auto* store = new ControlStore<HeaderState>;
  return *store;
}

int count(const HeaderState& S) { return static_cast<int>(S.Items.size()); }

// Walks the items from left to right up to the one asked for. With widths 50 and 80 and Order {1,
// 0}, item 0 spans 80 to 130. An index not in Order gives an empty rectangle.
RECT item_rect(HWND AWnd, const HeaderState& S, int AIndex) {
  RECT client{};
  GetClientRect(AWnd, &client);
  int x = 0;
  for (int index : S.Order) {
    int w = S.Items[static_cast<std::size_t>(index)].Width;
    if (index == AIndex) return RECT{x, 0, x + w, client.bottom};
    x += w;
  }
  return RECT{};
}

// Returns the parent's answer, where non-zero refuses a change or a drag; without a parent the
// answer is 0, so nothing is refused. The structure is on the stack, which is enough because
// SendMessageW returns only after it is handled.
LRESULT notify(HWND AWnd, UINT ACode, int AItem, int AButton, HDITEMW* AData) {
  HWND parent = control_parent(AWnd);
  if (!parent) return 0;
  NMHEADERW nm{{AWnd, control_id(AWnd), ACode}, AItem, AButton, AData};
  return SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void notify_simple(HWND AWnd, UINT ACode) {
  HWND parent = control_parent(AWnd);
  if (!parent) return;
  NMHDR nm{AWnd, control_id(AWnd), ACode};
  SendMessageW(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Which item a point is on, and whether on the divider at an item's right edge.
int hit(HWND AWnd, const HeaderState& S, POINT APoint, UINT& AFlags) {
  RECT client{};
  GetClientRect(AWnd, &client);
  // Outside the client area two flags may be set together, such as above and to the left, and no
  // item is returned.
  AFlags = 0;
  if (APoint.y < client.top) AFlags |= HHT_ABOVE;
  if (APoint.y >= client.bottom) AFlags |= HHT_BELOW;
  if (APoint.x < client.left) AFlags |= HHT_TOLEFT;
  if (APoint.x >= client.right) AFlags |= HHT_TORIGHT;
  if (AFlags) return -1;
  int x = 0;
  // A divider is grabbed from either side; the last one wins so zero-width items stay reachable.
  for (int i = static_cast<int>(S.Order.size()) - 1, right = 0; i >= 0; --i) {
    // Right edge of the item at position i. With widths 100, 0 and 80 the edges are 100, 100 and
    // 180; a point at 101 misses 180 and then meets the zero-width item before the first.
    right = 0;
    for (int k = 0; k <= i; ++k) right += S.Items[static_cast<std::size_t>(S.Order[static_cast<std::size_t>(k)])].Width;
    if (std::abs(APoint.x - right) <= kDividerSlop) {
      AFlags = HHT_ONDIVIDER;
      return S.Order[static_cast<std::size_t>(i)];
    }
  }
  // Reached only when no divider is near, so the strip around an edge belongs to the item on its
  // left. Spans include their left side but not their right.
  for (int index : S.Order) {
    int w = S.Items[static_cast<std::size_t>(index)].Width;
    if (APoint.x >= x && APoint.x < x + w) {
      AFlags = HHT_ONHEADER;
      return index;
    }
    x += w;
  }
  AFlags = HHT_NOWHERE;
  return -1;
}

void fill_item(const HeaderItem& AItem, HDITEMW& AOut) {
  if (AOut.mask & HDI_WIDTH) AOut.cxy = AItem.Width;
  if (AOut.mask & HDI_FORMAT) AOut.fmt = AItem.Format;
  if (AOut.mask & HDI_LPARAM) AOut.lParam = AItem.Param;
  if (AOut.mask & HDI_IMAGE) AOut.iImage = AItem.Image;
  if (AOut.mask & HDI_BITMAP) AOut.hbm = AItem.Bitmap;
  if ((AOut.mask & HDI_TEXT) && AOut.pszText && AOut.cchTextMax > 0) {
    // cchTextMax includes the terminator: a buffer of 10 takes at most 9 characters, and longer
    // text is cut.
    std::size_t n = std::min<std::size_t>(AItem.Text.size(), static_cast<std::size_t>(AOut.cchTextMax - 1));
    std::memcpy(AOut.pszText, AItem.Text.data(), n * sizeof(WCHAR));
    AOut.pszText[n] = 0;
  }
}

// Touches only the fields named in the mask; a null text clears the text. HDI_ORDER is left to the
// callers, since the order lives in HeaderState.
void apply_item(HeaderItem& AItem, const HDITEMW& AIn) {
  if (AIn.mask & HDI_WIDTH) AItem.Width = std::max(0, AIn.cxy);
  if (AIn.mask & HDI_FORMAT) AItem.Format = AIn.fmt;
  if (AIn.mask & HDI_LPARAM) AItem.Param = AIn.lParam;
  if (AIn.mask & HDI_IMAGE) AItem.Image = AIn.iImage;
  if (AIn.mask & HDI_BITMAP) AItem.Bitmap = AIn.hbm;
  if (AIn.mask & HDI_TEXT) AItem.Text = AIn.pszText ? String(AIn.pszText) : String();
}

// Sets an item's width the way the user does: asked first, told after.
void change_width(HWND AWnd, int AIndex, int AWidth) {
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  item.cxy = std::max(0, AWidth);
  // The parent may refuse by returning non-zero, or adjust item.cxy, which is the value stored
  // below.
  if (notify(AWnd, HDN_ITEMCHANGINGW, AIndex, 0, &item)) return;
  // The handler may have destroyed the control or deleted items, so both state and index are
  // checked anew.
  HeaderState* S = headers().Get(AWnd);
  if (!S || AIndex < 0 || AIndex >= count(*S)) return;
  S->Items[static_cast<std::size_t>(AIndex)].Width = item.cxy;
  InvalidateRect(AWnd, nullptr, TRUE);
  notify(AWnd, HDN_ITEMCHANGEDW, AIndex, 0, &item);
}

void paint(HWND AWnd, HDC ADC, HeaderState& S) {
  RECT client{};
  GetClientRect(AWnd, &client);
  HWND parent = control_parent(AWnd);
  NMCUSTOMDRAW cd{};
  cd.hdr = NMHDR{AWnd, control_id(AWnd), NM_CUSTOMDRAW};
  cd.hdc = ADC;
  cd.rc = client;
  cd.dwDrawStage = CDDS_PREPAINT;
  HFONT old = select_control_font(ADC, S.Font);
  // Without a parent this is 0, the default drawing. A flag found in asked later on thus implies a
  // parent, and those sends need no test of their own.
  LRESULT asked = parent ? SendMessageW(parent, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd)) : 0;
  if (asked & CDRF_SKIPDEFAULT) {
    if (old) SelectObject(ADC, old);
    return;
  }
  int right = 0;
  DWORD style = window_style(AWnd);
  for (int index : S.Order) {
    const HeaderItem& item = S.Items[static_cast<std::size_t>(index)];
    RECT r = item_rect(AWnd, S, index);
    // Recorded before empty items are skipped, so the remainder starts at the true end of the last
    // item.
    right = r.right;
    if (rect_empty(r)) continue;
    bool pushed = S.Pressed == index && S.PressedInside && (style & HDS_BUTTONS);
    HFONT item_old = nullptr;
    SetTextColor(ADC, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(ADC, GetSysColor(COLOR_3DFACE));
    LRESULT item_asked = CDRF_DODEFAULT;
    if (asked & CDRF_NOTIFYITEMDRAW) {
      cd.dwDrawStage = CDDS_ITEMPREPAINT;
      cd.rc = r;
      cd.dwItemSpec = static_cast<DWORD_PTR>(index);
      cd.uItemState = pushed ? CDIS_SELECTED : 0;
      cd.lItemlParam = item.Param;
      // Whatever the parent changes in the device context is undone by RestoreDC; the text colour
      // and font are read before that and put back by hand, the font only if CDRF_NEWFONT was
      // returned.
      int saved = SaveDC(ADC);
      item_asked = SendMessageW(parent, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
      if (item_asked & CDRF_SKIPDEFAULT) {
        RestoreDC(ADC, saved);
        continue;
      }
      (void)item_old;
      COLORREF text = GetTextColor(ADC);
      HGDIOBJ font = GetCurrentObject(ADC, OBJ_FONT);
      RestoreDC(ADC, saved);
      SetTextColor(ADC, text);
      if (item_asked & CDRF_NEWFONT) SelectObject(ADC, font);
    }
    // The flat style is tested first, so a pressed flat item keeps its plain face and only its
    // text moves.
    if (style & HDS_FLAT) {
      FillRect(ADC, &r, GetSysColorBrush(COLOR_3DFACE));
      RECT line{r.right - 1, r.top + 2, r.right, r.bottom - 2};
      FillRect(ADC, &line, GetSysColorBrush(COLOR_3DSHADOW));
    } else if (pushed) {
      FillRect(ADC, &r, GetSysColorBrush(COLOR_3DFACE));
      FrameRect(ADC, &r, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
      RECT face = r;
      DrawEdge(ADC, &face, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
    }
    // The background is already drawn; the parent adds only the contents of an owner-drawn item.
    if (item.Format & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT di{ODT_HEADER, control_id(AWnd), static_cast<UINT>(index), ODA_DRAWENTIRE,
                        pushed ? ODS_SELECTED : 0u, AWnd, ADC, r, static_cast<ULONG_PTR>(item.Param)};
      if (parent) SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    } else if (!item.Text.empty()) {
      RECT text = r;
      InflateRect(&text, -6, -1);
      // Text moves one pixel down and right with the pressed button.
      if (pushed) OffsetRect(&text, 1, 1);
      UINT align = (item.Format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (item.Format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                   : DT_LEFT;
      SetBkMode(ADC, TRANSPARENT);
      DrawTextW(ADC, item.Text.c_str(), static_cast<int>(item.Text.size()), &text,
                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                    ((item.Format & HDF_RTLREADING) ? DT_RTLREADING : 0));
    }
    if (S.Font) SelectObject(ADC, S.Font);
  }
  // The strip to the right of the last item is drawn like an empty button, so the whole client
  // area gets covered.
  RECT rest{right, client.top, client.right, client.bottom};
  if (!rect_empty(rest)) {
    if (style & HDS_FLAT) FillRect(ADC, &rest, GetSysColorBrush(COLOR_3DFACE));
    else DrawEdge(ADC, &rest, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE);
  }
  if (old) SelectObject(ADC, old);
  if (asked & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    cd.rc = client;
    SendMessageW(parent, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
  }
}

// Measures with the control's font selected, and puts the former font back before the device
// context is released.
int text_height(HWND AWnd, HFONT AFont) {
  HDC dc = GetDC(AWnd);
  HFONT old = select_control_font(dc, AFont);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  if (old) SelectObject(dc, old);
  ReleaseDC(AWnd, dc);
  return tm.tmHeight;
}

} // namespace

LRESULT header_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // The last message a window gets: its state is released here, before Hold below could ask for
  // it.
  if (AMsg == WM_NCDESTROY) {
    headers().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  auto held = headers().Hold(AWnd);
  HeaderState* S = held.get();
  switch (AMsg) {
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    // WM_PRINTCLIENT brings its device context in AWParam; for WM_PAINT zero is passed instead.
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *S);
    return 0;
  }
  case WM_ERASEBKGND:
    // Claims the background as erased. Painting fills the client area itself, and erasing first
    // would only flicker.
    return 1;
  case WM_SETFONT:
    S->Font = reinterpret_cast<HFONT>(AWParam);
    if (LOWORD(ALParam)) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(S->Font);
  case WM_SETCURSOR: {
    // WM_SETCURSOR carries no position, so it is asked for and mapped to the client area.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(AWnd, &p);
    UINT flags = 0;
    hit(AWnd, *S, p, flags);
    // The sizing cursor stays during a drag even when the pointer has left the divider.
    if (LOWORD(ALParam) == HTCLIENT && ((flags & HHT_ONDIVIDER) || S->Tracking >= 0)) {
      SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
      return TRUE;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  case WM_LBUTTONDOWN:
  case WM_LBUTTONDBLCLK: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    UINT flags = 0;
    int index = hit(AWnd, *S, p, flags);
    if (index < 0) return 0;
    if (flags & HHT_ONDIVIDER) {
      // A double click on a divider is only reported; what happens to the width is up to the
      // parent.
      if (AMsg == WM_LBUTTONDBLCLK) {
        notify(AWnd, HDN_DIVIDERDBLCLICKW, index, 0, nullptr);
        return 0;
      }
      HDITEMW item{};
      item.mask = HDI_WIDTH;
      item.cxy = S->Items[static_cast<std::size_t>(index)].Width;
      if (notify(AWnd, HDN_BEGINTRACKW, index, 0, &item)) return 0;
      // The parent has just run its own code, so the state is fetched again and the width read
      // afresh.
      if (!(S = headers().Get(AWnd))) return 0;
      S->Tracking = index;
      S->TrackStartX = p.x;
      S->TrackStartWidth = S->Items[static_cast<std::size_t>(index)].Width;
      SetCapture(AWnd);
      return 0;
    }
    if (AMsg == WM_LBUTTONDBLCLK) {
      notify(AWnd, HDN_ITEMDBLCLICKW, index, 0, nullptr);
      return 0;
    }
    // Without HDS_BUTTONS no press is recorded, and so no HDN_ITEMCLICKW follows on release.
    if (window_style(AWnd) & HDS_BUTTONS) {
      S->Pressed = index;
      S->PressedInside = true;
      SetCapture(AWnd);
      InvalidateRect(AWnd, nullptr, FALSE);
    }
    return 0;
  }
  case WM_MOUSEMOVE: {
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    if (S->Tracking >= 0) {
      // Started at x 100 with width 50, a pointer at 130 gives 80, and one at 20 gives 0 instead
      // of -30.
      int width = std::max(0, S->TrackStartWidth + p.x - S->TrackStartX);
      HDITEMW item{};
      item.mask = HDI_WIDTH;
      item.cxy = width;
      // With HDS_FULLDRAG each step is a real change with its own notifications; otherwise
      // HDN_TRACKW asks the parent and the width is set for display.
      if (window_style(AWnd) & HDS_FULLDRAG) {
        change_width(AWnd, S->Tracking, width);
      } else if (!notify(AWnd, HDN_TRACKW, S->Tracking, 0, &item)) {
        // The handler may have ended the drag, for instance by taking the capture, which resets
        // Tracking to -1.
        if ((S = headers().Get(AWnd)) && S->Tracking >= 0) {
          S->Items[static_cast<std::size_t>(S->Tracking)].Width = width;
          InvalidateRect(AWnd, nullptr, TRUE);
        }
      }
      return 0;
    }
    if (S->Pressed >= 0) {
      bool inside = point_in_rect(item_rect(AWnd, *S, S->Pressed), p);
      if (inside != S->PressedInside) {
        S->PressedInside = inside;
        InvalidateRect(AWnd, nullptr, FALSE);
      }
    }
    return 0;
  }
  case WM_LBUTTONUP: {
    if (S->Tracking >= 0) {
      int index = S->Tracking;
      int width = S->Items[static_cast<std::size_t>(index)].Width;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that branch then
      // finds nothing to cancel. Index and width were copied beforehand for the same reason.
      S->Tracking = -1;
      ReleaseCapture();
      HDITEMW item{};
      item.mask = HDI_WIDTH;
      item.cxy = width;
      notify(AWnd, HDN_ENDTRACKW, index, 0, &item);
      if (HeaderState* s = headers().Get(AWnd)) {
        // Width changes while tracking were only shown; the change is announced once, now.
        s->Items[static_cast<std::size_t>(index)].Width = s->TrackStartWidth;
        // Dragged from 50 to 80, the item is first put back to 50 and then asked to change to 80,
        // so a refusal leaves it at 50.
        change_width(AWnd, index, width);
      }
      return 0;
    }
    if (S->Pressed >= 0) {
      int index = S->Pressed;
      bool clicked = S->PressedInside;
      S->Pressed = -1;
      ReleaseCapture();
      InvalidateRect(AWnd, nullptr, FALSE);
      // Sent last, when press and capture are already gone and S is no longer needed, so the
      // handler may even destroy the control.
      if (clicked) notify(AWnd, HDN_ITEMCLICKW, index, 0, nullptr);
    }
    return 0;
  }
  case WM_CAPTURECHANGED:
    // Another window took the capture, or it was released: a press or drag still open is dropped
    // without a click or end notification.
    if (reinterpret_cast<HWND>(ALParam) != AWnd && (S->Pressed >= 0 || S->Tracking >= 0)) {
      S->Pressed = -1;
      S->Tracking = -1;
      InvalidateRect(AWnd, nullptr, FALSE);
    }
    return 0;
  case WM_RBUTTONUP:
    notify_simple(AWnd, NM_RCLICK);
    return 0;
  case HDM_GETITEMCOUNT:
    return count(*S);
  case HDM_INSERTITEMW: {
    auto* in = reinterpret_cast<const HDITEMW*>(ALParam);
    if (!in) return -1;
    int index = std::clamp(static_cast<int>(AWParam), 0, count(*S));
    HeaderItem item;
    apply_item(item, *in);
    S->Items.insert(S->Items.begin() + index, item);
    // Existing indexes are moved up before the new one is added, or it would be shifted as well.
    // Inserting item 1 into Order {2, 0, 1} gives {3, 0, 2}, and then {3, 0, 2, 1} when no order
    // is given.
    for (int& o : S->Order)
      if (o >= index) ++o;
    int order = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, static_cast<int>(S->Order.size()))
                                       : static_cast<int>(S->Order.size());
    S->Order.insert(S->Order.begin() + order, index);
    InvalidateRect(AWnd, nullptr, TRUE);
    return index;
  }
  case HDM_DELETEITEM: {
    int index = static_cast<int>(AWParam);
    if (index < 0 || index >= count(*S)) return FALSE;
    S->Items.erase(S->Items.begin() + index);
    // Removes by value, not by position. Deleting item 0 from {2, 0, 1} leaves {2, 1}, and closing
    // the gap in the numbers gives {1, 0}.
    std::erase(S->Order, index);
    for (int& o : S->Order)
      if (o > index) --o;
    InvalidateRect(AWnd, nullptr, TRUE);
    return TRUE;
  }
  case HDM_GETITEMW: {
    int index = static_cast<int>(AWParam);
    auto* out = reinterpret_cast<HDITEMW*>(ALParam);
    if (!out || index < 0 || index >= count(*S)) return FALSE;
    fill_item(S->Items[static_cast<std::size_t>(index)], *out);
    if (out->mask & HDI_ORDER)
      out->iOrder = static_cast<int>(std::find(S->Order.begin(), S->Order.end(), index) - S->Order.begin());
    return TRUE;
  }
  case HDM_SETITEMW: {
    int index = static_cast<int>(AWParam);
    auto* in = reinterpret_cast<const HDITEMW*>(ALParam);
    if (!in || index < 0 || index >= count(*S)) return FALSE;
    // The parent sees a copy, which keeps the caller's structure untouched; what is stored below
    // comes from the caller's data.
    HDITEMW copy = *in;
    if (notify(AWnd, HDN_ITEMCHANGINGW, index, 0, &copy)) return FALSE;
    if (!(S = headers().Get(AWnd)) || index >= count(*S)) return FALSE;
    apply_item(S->Items[static_cast<std::size_t>(index)], *in);
    if (in->mask & HDI_ORDER) {
      // The item is taken out first, so the limit is one smaller: with three items, an order of 5
      // puts it at position 2, the last.
      std::erase(S->Order, index);
      S->Order.insert(S->Order.begin() + std::clamp(in->iOrder, 0, static_cast<int>(S->Order.size())), index);
    }
    InvalidateRect(AWnd, nullptr, TRUE);
    notify(AWnd, HDN_ITEMCHANGEDW, index, 0, &copy);
    return TRUE;
  }
  case HDM_LAYOUT: {
    auto* layout = reinterpret_cast<HDLAYOUT*>(ALParam);
    if (!layout || !layout->prc || !layout->pwpos) return FALSE;
    RECT* r = layout->prc;
    int height = (window_style(AWnd) & HDS_HIDDEN) ? 0 : text_height(AWnd, S->Font) + 6;
    *layout->pwpos = WINDOWPOS{AWnd, nullptr, r->left, r->top, r->right - r->left, height, SWP_NOZORDER};
    // Takes the header's strip off the caller's rectangle and leaves the rest for the list: a text
    // height of 13 moves the top down by 19, and a hidden header by nothing.
    r->top += height;
    return TRUE;
  }
  case HDM_HITTEST: {
    auto* info = reinterpret_cast<HDHITTESTINFO*>(ALParam);
    if (!info) return -1;
    info->iItem = hit(AWnd, *S, info->pt, info->flags);
    return info->iItem;
  }
  case HDM_GETITEMRECT: {
    int index = static_cast<int>(AWParam);
    if (!ALParam || index < 0 || index >= count(*S)) return FALSE;
    *reinterpret_cast<RECT*>(ALParam) = item_rect(AWnd, *S, index);
    return TRUE;
  }
  case HDM_SETIMAGELIST: {
    // The previous list goes back to the caller and is not destroyed here.
    HIMAGELIST old = S->Images;
    S->Images = reinterpret_cast<HIMAGELIST>(ALParam);
    return reinterpret_cast<LRESULT>(old);
  }
  case HDM_GETIMAGELIST:
    return reinterpret_cast<LRESULT>(S->Images);
  case HDM_ORDERTOINDEX: {
    int order = static_cast<int>(AWParam);
    // A position out of range is returned unchanged.
    return order >= 0 && order < static_cast<int>(S->Order.size()) ? S->Order[static_cast<std::size_t>(order)] : order;
  }
  case HDM_GETORDERARRAY: {
    auto* out = reinterpret_cast<int*>(ALParam);
    // The caller states the size of its array, and only an exact match is accepted, so the copy
    // fits the stated size.
    if (!out || static_cast<int>(AWParam) != count(*S)) return FALSE;
    std::copy(S->Order.begin(), S->Order.end(), out);
    return TRUE;
  }
  case HDM_SETORDERARRAY: {
    auto* in = reinterpret_cast<const int*>(ALParam);
    if (!in || static_cast<int>(AWParam) != count(*S)) return FALSE;
    std::vector<int> order(in, in + AWParam), sorted = order;
    // Sorted, a valid order must equal 0 to n - 1: {2, 0, 1} passes, while {0, 0, 2} is turned
    // down and the old order stays.
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(AWParam);
    std::iota(expected.begin(), expected.end(), 0);
    if (sorted != expected) return FALSE;
    S->Order = order;
    InvalidateRect(AWnd, nullptr, TRUE);
    return TRUE;
  }
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail
