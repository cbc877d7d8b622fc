// The "STATIC" control: text, rectangles and frames, etched lines, a bitmap or an icon, or an
// owner-drawn item; transparent to the mouse unless SS_NOTIFY asks for clicks.

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// What a static keeps between messages: the font from WM_SETFONT and the image from its resource
// name, STM_SETIMAGE or STM_SETICON. The struct has no destructor, so dropping a window's entry at
// WM_NCDESTROY deletes neither handle.
struct StaticState {
  HFONT Font = nullptr;
  HANDLE Image = nullptr;
  // Tells whether Image is read as a bitmap or as an icon, so the two must change together.
  UINT ImageType = IMAGE_BITMAP;
};

ControlStore<StaticState>& statics() {
  // Allocated once and not freed, so windows destroyed while the program exits still find the
  // store.
  static auto* store = new ControlStore<StaticState>;
  return *store;
}

// Pixel size of a bitmap or icon. A null handle or an unreadable bitmap gives 0 x 0, which
// set_image takes as "don't resize"; an unreadable icon gives the system's icon size.
SIZE image_size(HANDLE AImage, UINT AType) {
  if (!AImage) return SIZE{0, 0};
  if (AType == IMAGE_BITMAP) {
    BITMAP bm{};
    if (GetObjectW(AImage, sizeof bm, &bm)) return SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
    return SIZE{0, 0};
  }
  ICONINFO info{};
  SIZE size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  if (GetIconInfo(static_cast<HICON>(AImage), &info)) {
    BITMAP bm{};
    // An icon without a colour bitmap keeps its two masks stacked in one bitmap, so the height is
    // halved: a 32 x 64 mask means a 32 x 32 icon.
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) size = SIZE{bm.bmWidth, std::abs(bm.bmHeight)};
    else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) size = SIZE{bm.bmWidth, std::abs(bm.bmHeight) / 2};
    // GetIconInfo hands out new bitmaps that the caller owns; without these deletes each
    // measurement would leak two.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  return size;
}

void draw_text(HWND AWnd, HDC ADC, const StaticState& AState, const RECT& AClient) {
  DWORD style = window_style(AWnd);
  DWORD kind = style & SS_TYPEMASK;
  HBRUSH brush = control_brush(AWnd, ADC, WM_CTLCOLORSTATIC);
  // Filled before the test for empty text: WM_ERASEBKGND paints nothing, so this is what removes
  // the old text when the new one is empty.
  FillRect(ADC, &AClient, brush);
  String text = window_text(AWnd);
  if (text.empty()) return;
  UINT format = DT_EXPANDTABS;
  // The kinds left for the last branch, SS_SIMPLE and SS_LEFTNOWORDWRAP, get one line without
  // wrapping.
  if (kind == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
  else if (kind == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
  else if (kind == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
  else format |= DT_LEFT | DT_SINGLELINE;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DT_VCENTER works only on a single line, so wrapping is given up here.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // The ellipsis styles are values of a two-bit field, not separate flags: SS_WORDELLIPSIS has the
  // bits of both others. The whole field must be compared, not one bit tested.
  switch (style & SS_ELLIPSISMASK) {
  case SS_ENDELLIPSIS:
    format |= DT_END_ELLIPSIS | DT_SINGLELINE;
    break;
  case SS_PATHELLIPSIS:
    format |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
    break;
  case SS_WORDELLIPSIS:
    format |= DT_WORD_ELLIPSIS | DT_SINGLELINE;
    break;
  default:
    break;
  }
  if (GetWindowLongPtrW(AWnd, GWL_EXSTYLE) & WS_EX_RTLREADING) format |= DT_RTLREADING;
  HFONT old = select_control_font(ADC, AState.Font);
  SetBkMode(ADC, TRANSPARENT);
  // Comes after the WM_CTLCOLORSTATIC request, so the gray of a disabled control wins over a text
  // colour the parent set in the DC.
  if (!IsWindowEnabled(AWnd)) SetTextColor(ADC, GetSysColor(COLOR_GRAYTEXT));
  RECT r = AClient;
  DrawTextW(ADC, text.c_str(), static_cast<int>(text.size()), &r, format);
  if (old) SelectObject(ADC, old);
}

// Draws by the style's type field, which holds one value and not a set of bits. The style is read
// anew at each paint, so a changed style shows at the next one.
void paint(HWND AWnd, HDC ADC, const StaticState& AState) {
  RECT client{};
  GetClientRect(AWnd, &client);
  DWORD style = window_style(AWnd);
  switch (style & SS_TYPEMASK) {
  case SS_LEFT:
  case SS_CENTER:
  case SS_RIGHT:
  case SS_SIMPLE:
  case SS_LEFTNOWORDWRAP:
    draw_text(AWnd, ADC, AState, client);
    break;
  case SS_BLACKRECT:
    FillRect(ADC, &client, GetSysColorBrush(COLOR_3DDKSHADOW));
    break;
  case SS_GRAYRECT:
    FillRect(ADC, &client, GetSysColorBrush(COLOR_3DSHADOW));
    break;
  case SS_WHITERECT:
    FillRect(ADC, &client, GetSysColorBrush(COLOR_3DHILIGHT));
    break;
  case SS_BLACKFRAME:
    FrameRect(ADC, &client, GetSysColorBrush(COLOR_3DDKSHADOW));
    break;
  case SS_GRAYFRAME:
    FrameRect(ADC, &client, GetSysColorBrush(COLOR_3DSHADOW));
    break;
  case SS_WHITEFRAME:
    FrameRect(ADC, &client, GetSysColorBrush(COLOR_3DHILIGHT));
    break;
  case SS_ETCHEDHORZ: {
    RECT r = client;
    // Just the top side is etched, so the line lies at the control's top edge however tall the
    // control is.
    DrawEdge(ADC, &r, EDGE_ETCHED, BF_TOP);
    break;
  }
  case SS_ETCHEDVERT: {
    RECT r = client;
    DrawEdge(ADC, &r, EDGE_ETCHED, BF_LEFT);
    break;
  }
  case SS_ETCHEDFRAME: {
    RECT r = client;
    DrawEdge(ADC, &r, EDGE_ETCHED, BF_RECT);
    break;
  }
  case SS_BITMAP:
  case SS_ICON: {
    HBRUSH brush = control_brush(AWnd, ADC, WM_CTLCOLORSTATIC);
    FillRect(ADC, &client, brush);
    // The background is already filled, so a control whose image was taken away shows plain
    // background.
    if (!AState.Image) break;
    SIZE size = image_size(AState.Image, AState.ImageType);
    int x = 0, y = 0;
    // A 32-pixel image in a client 100 wide starts at (100 - 32) / 2 = 34. In a client 20 wide it
    // starts at -6, so both sides are cut alike.
    if (style & SS_CENTERIMAGE) {
      x = (rect_width(client) - size.cx) / 2;
      y = (rect_height(client) - size.cy) / 2;
    }
    if (AState.ImageType == IMAGE_BITMAP) {
      HDC memory = CreateCompatibleDC(ADC);
      HGDIOBJ old = SelectObject(memory, AState.Image);
      BitBlt(ADC, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
      // The bitmap has to leave the memory DC before that is deleted, as the program may select it
      // elsewhere.
      SelectObject(memory, old);
      DeleteDC(memory);
    } else {
      DrawIconEx(ADC, x, y, static_cast<HICON>(AState.Image), size.cx, size.cy, 0, nullptr, DI_NORMAL);
    }
    break;
  }
  case SS_OWNERDRAW: {
    HWND parent = control_parent(AWnd);
    if (!parent) break;
    // The parent paints the whole client area; nothing is filled beforehand. The record lives on
    // this stack frame, which is enough because SendMessageW returns after the parent has handled
    // it.
    DRAWITEMSTRUCT item{ODT_STATIC, control_id(AWnd), 0, ODA_DRAWENTIRE,
                        IsWindowEnabled(AWnd) ? 0u : ODS_DISABLED, AWnd, ADC, client, 0};
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    break;
  }
  default:
    break;
  }
  // Drawn last and for every type, so that the contents don't cover the edge.
  if (style & SS_SUNKEN) DrawEdge(ADC, &client, BDR_SUNKENOUTER, BF_RECT);
}

// Stores the new image and hands the old one back, which the caller may then delete. Unless
// SS_CENTERIMAGE or SS_REALSIZECONTROL is set, the window takes the image's size; a null image
// leaves the size alone and just repaints.
HANDLE set_image(HWND AWnd, StaticState& AState, UINT AType, HANDLE AImage) {
  HANDLE old = AState.Image;
  AState.Image = AImage;
  AState.ImageType = AType;
  DWORD style = window_style(AWnd);
  if (AImage && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
    SIZE size = image_size(AImage, AType);
    if (size.cx > 0 && size.cy > 0)
      SetWindowPos(AWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(AWnd, nullptr, TRUE);
  return old;
}

} // namespace

LRESULT static_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (AMsg == WM_NCDESTROY) {
    // Done before Hold, so that no state is fetched for a window that is going away.
    statics().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  auto held = statics().Hold(AWnd);
  // A plain pointer into what held refers to, so held must live until the function ends:
  // WM_DRAWITEM and the notifications run the parent's code, which may even destroy this window.
  StaticState* state = held.get();
  switch (AMsg) {
  case WM_NCCREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    DWORD kind = cs ? (cs->style & SS_TYPEMASK) : 0;
    // An icon's or bitmap's "text" names the resource to show.
    if (cs && (kind == SS_ICON || kind == SS_BITMAP) && cs->lpszName) {
      if (kind == SS_ICON) {
        state->Image = LoadIconW(cs->hInstance, cs->lpszName);
        state->ImageType = IMAGE_ICON;
      } else {
        state->Image = LoadBitmapW(cs->hInstance, cs->lpszName);
        state->ImageType = IMAGE_BITMAP;
      }
      // Creation goes on even when the resource could not be loaded; the image is then null and
      // paint shows the background.
      return TRUE;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  case WM_NCHITTEST:
    // Passes the mouse to the window beneath. A static that is no child has no such parent and
    // takes the default answer.
    if (!has_style(AWnd, SS_NOTIFY) && has_style(AWnd, WS_CHILD)) return HTTRANSPARENT;
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_PAINT:
  case WM_PRINTCLIENT: {
    // WM_PRINTCLIENT brings the DC to draw into as its wParam; WM_PAINT passes 0 here.
    PaintScope scope(AWnd, AMsg == WM_PRINTCLIENT ? AWParam : 0);
    paint(AWnd, scope.DC(), *state);
    return 0;
  }
  case WM_ERASEBKGND:
    // Reports the erase as done; text and image kinds fill their own background in paint, which
    // avoids flicker.
    return 1;
  case WM_SETTEXT: {
    // The default handler goes first, so that the repaint finds the new text.
    LRESULT result = DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    InvalidateRect(AWnd, nullptr, TRUE);
    return result;
  }
  case WM_SETFONT:
    state->Font = reinterpret_cast<HFONT>(AWParam);
    if (LOWORD(ALParam)) InvalidateRect(AWnd, nullptr, TRUE);
    return 0;
  case WM_GETFONT:
    return reinterpret_cast<LRESULT>(state->Font);
  case WM_ENABLE:
    // Gray text and ODS_DISABLED depend on the enabled state, so a change needs a repaint.
    InvalidateRect(AWnd, nullptr, TRUE);
    if (has_style(AWnd, SS_NOTIFY)) notify_parent(AWnd, AWParam ? STN_ENABLE : STN_DISABLE);
    return 0;
  case WM_GETDLGCODE:
    return DLGC_STATIC;
  case WM_LBUTTONDOWN:
  case WM_NCLBUTTONDOWN:
    if (has_style(AWnd, SS_NOTIFY)) notify_parent(AWnd, STN_CLICKED);
    return AMsg == WM_NCLBUTTONDOWN ? DefWindowProcW(AWnd, AMsg, AWParam, ALParam) : 0;
  case WM_LBUTTONDBLCLK:
    if (has_style(AWnd, SS_NOTIFY)) notify_parent(AWnd, STN_DBLCLK);
    return 0;
  case STM_SETIMAGE:
    return reinterpret_cast<LRESULT>(set_image(AWnd, *state, static_cast<UINT>(AWParam), reinterpret_cast<HANDLE>(ALParam)));
  case STM_GETIMAGE:
    // Asking for the other type answers 0: a static that holds an icon has no IMAGE_BITMAP image
    // to give.
    return state->ImageType == AWParam ? reinterpret_cast<LRESULT>(state->Image) : 0;
  case STM_SETICON:
    // Here wParam is the icon itself, while STM_SETIMAGE has the type in wParam and the handle in
    // lParam.
    return reinterpret_cast<LRESULT>(set_image(AWnd, *state, IMAGE_ICON, reinterpret_cast<HANDLE>(AWParam)));
  case STM_GETICON:
    return state->ImageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(state->Image) : 0;
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail
