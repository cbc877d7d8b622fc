// The default window procedure: text, the standard frame, activation and focus, cursors, erasing,
// painting, closing and the messages that travel up to the parent.

#include <algorithm>
#include <cstring>

#include "platform/win/display.h"
#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

using namespace kx::win;
using namespace kx::win::detail;

namespace {

LRESULT standard_hit_test(const Window& AWindow, POINT APoint) {
  RECT rect = screen_rect(&AWindow);
  if (!point_in_rect(rect, APoint)) return HTNOWHERE;
  POINT origin = client_origin_on_screen(&AWindow);
  RECT client{origin.x, origin.y, origin.x + rect_width(AWindow.Client),
              origin.y + rect_height(AWindow.Client)};
  if (point_in_rect(client, APoint)) return HTCLIENT;
  if (AWindow.Style & WS_MINIMIZE) return HTCAPTION;
  RECT insets;
  frame_sizes(AWindow.Style, AWindow.ExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), insets);
  int border = insets.left;
  if (AWindow.Style & WS_THICKFRAME) {
    int corner = GetSystemMetrics(SM_CYCAPTION) + border;
    bool left = APoint.x < rect.left + border, right = APoint.x >= rect.right - border;
    bool top = APoint.y < rect.top + border, bottom = APoint.y >= rect.bottom - border;
    bool near_left = APoint.x < rect.left + corner, near_right = APoint.x >= rect.right - corner;
    bool near_top = APoint.y < rect.top + corner, near_bottom = APoint.y >= rect.bottom - corner;
    if (top) return near_left ? HTTOPLEFT : near_right ? HTTOPRIGHT : HTTOP;
    if (bottom) return near_left ? HTBOTTOMLEFT : near_right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left) return near_top ? HTTOPLEFT : near_bottom ? HTBOTTOMLEFT : HTLEFT;
    if (right) return near_top ? HTTOPRIGHT : near_bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if ((AWindow.Style & WS_CAPTION) == WS_CAPTION) {
    int caption_bottom = rect.top + insets.top;
    if (APoint.y < caption_bottom && APoint.y >= rect.top + border) {
      int size = caption_bottom - rect.top - border;
      int x = rect.right - border;
      if (AWindow.Style & WS_SYSMENU) {
        if (APoint.x >= x - size) return HTCLOSE;
        x -= size;
        if (AWindow.Style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
          if (APoint.x >= x - size) return HTMAXBUTTON;
          x -= size;
          if (APoint.x >= x - size) return HTMINBUTTON;
        }
        if (!(AWindow.ExStyle & WS_EX_TOOLWINDOW) && APoint.x < rect.left + border + size) return HTSYSMENU;
      }
      return HTCAPTION;
    }
  }
  RECT inner = RECT{client.left, client.top, client.right, client.bottom};
  if ((AWindow.Style & WS_VSCROLL) && APoint.x >= inner.right &&
      APoint.x < inner.right + GetSystemMetrics(SM_CXVSCROLL) && APoint.y >= inner.top &&
      APoint.y < inner.bottom)
    return HTVSCROLL;
  if ((AWindow.Style & WS_HSCROLL) && APoint.y >= inner.bottom &&
      APoint.y < inner.bottom + GetSystemMetrics(SM_CYHSCROLL) && APoint.x >= inner.left &&
      APoint.x < inner.right)
    return HTHSCROLL;
  return HTBORDER;
}

void paint_frame(HWND AWnd, HDC ADC) {
  auto window = get_window(AWnd, false);
  if (!window) return;
  RECT rect;
  DWORD style, ex_style;
  bool active;
  {
    StateGuard guard(state_lock());
    rect = RECT{0, 0, rect_width(window->Rect), rect_height(window->Rect)};
    style = window->Style;
    ex_style = window->ExStyle;
    active = current_thread().Active == AWnd;
  }
  bool own_dc = ADC == nullptr;
  HDC dc = own_dc ? GetWindowDC(AWnd) : ADC;
  if (dc) draw_standard_frame(dc, rect, style, ex_style, active);
  if (own_dc && dc) ReleaseDC(AWnd, dc);
}

HWND parent_of_child(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w || !w->IsChildStyle() || !w->Parent || w->Parent->IsDesktop || w->Parent->IsMessageRoot)
    return nullptr;
  return w->Parent->Handle;
}

} // namespace

LRESULT DefWindowProcW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto window = get_window(AWnd, false);
  if (!window) return 0;
  switch (AMsg) {
  case WM_NCCREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) store_window_text(window.get(), cs->lpszName);
    return TRUE;
  }
  case WM_NCCALCSIZE: {
    if (!ALParam) return 0;
    StateGuard guard(state_lock());
    RECT* rect =
        AWParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0] : reinterpret_cast<RECT*>(ALParam);
    *rect = default_nc_client(window.get(), *rect);
    return 0;
  }
  case WM_NCHITTEST: {
    StateGuard guard(state_lock());
    return standard_hit_test(*window, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
  }
  case WM_NCPAINT:
    paint_frame(AWnd, nullptr);
    return 0;
  case WM_NCACTIVATE:
    if (IsWindowVisible(AWnd)) paint_frame(AWnd, nullptr);
    return TRUE;
  case WM_SETTEXT:
    store_window_text(window.get(), reinterpret_cast<LPCWSTR>(ALParam));
    if ((window->Style & WS_CAPTION) == WS_CAPTION)
      RedrawWindow(AWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    return TRUE;
  case WM_GETTEXT: {
    if (!AWParam || !ALParam) return 0;
    auto* buffer = reinterpret_cast<WCHAR*>(ALParam);
    StateGuard guard(state_lock());
    std::size_t count = std::min<std::size_t>(window->Text.size(), AWParam - 1);
    std::memcpy(buffer, window->Text.data(), count * sizeof(WCHAR));
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
  }
  case WM_GETTEXTLENGTH: {
    StateGuard guard(state_lock());
    return static_cast<LRESULT>(window->Text.size());
  }
  case WM_CLOSE:
    DestroyWindow(AWnd);
    return 0;
  case WM_PAINT: {
    PAINTSTRUCT ps;
    BeginPaint(AWnd, &ps);
    EndPaint(AWnd, &ps);
    return 0;
  }
  case WM_ERASEBKGND: {
    HBRUSH brush = window->Class->Background;
    if (!brush) return 0;
    RECT client;
    GetClientRect(AWnd, &client);
    fill_background(reinterpret_cast<HDC>(AWParam), client, brush);
    return 1;
  }
  case WM_PRINT: {
    HDC dc = reinterpret_cast<HDC>(AWParam);
    if ((ALParam & PRF_CHECKVISIBLE) && !IsWindowVisible(AWnd)) return 0;
    if (ALParam & PRF_NONCLIENT) paint_frame(AWnd, dc);
    if (ALParam & PRF_ERASEBKGND) SendMessageW(AWnd, WM_ERASEBKGND, AWParam, 0);
    if (ALParam & PRF_CLIENT) SendMessageW(AWnd, WM_PRINTCLIENT, AWParam, ALParam);
    return 0;
  }
  case WM_SETCURSOR: {
    if (HWND parent = parent_of_child(AWnd))
      if (SendMessageW(parent, WM_SETCURSOR, AWParam, ALParam)) return TRUE;
    auto hit = static_cast<SHORT>(LOWORD(ALParam));
    WORD mouse = HIWORD(ALParam);
    if (hit == HTERROR) {
      if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
        // A click on a window disabled by a modal pop-up brings that pop-up forward.
        MessageBeep(0);
        HWND popup = GetLastActivePopup(GetAncestor(AWnd, GA_ROOT));
        if (popup && popup != AWnd && IsWindowEnabled(popup)) SetActiveWindow(popup);
      }
      return FALSE;
    }
    if (hit == HTCLIENT && window->Class->Cursor) {
      SetCursor(window->Class->Cursor);
      return TRUE;
    }
    return FALSE;
  }
  case WM_MOUSEACTIVATE:
    if (HWND parent = parent_of_child(AWnd)) {
      LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, AWParam, ALParam);
      if (answer) return answer;
    }
    return MA_ACTIVATE;
  case WM_ACTIVATE:
    if (LOWORD(AWParam) != WA_INACTIVE && !IsIconic(AWnd)) SetFocus(AWnd);
    return 0;
  case WM_CANCELMODE:
    if (GetCapture() == AWnd) ReleaseCapture();
    return 0;
  case WM_SETREDRAW: {
    StateGuard guard(state_lock());
    if (AWParam)
      window->Style |= WS_VISIBLE;
    else
      window->Style &= ~WS_VISIBLE;
    return 0;
  }
  case WM_WINDOWPOSCHANGING: {
    auto* pos = reinterpret_cast<WINDOWPOS*>(ALParam);
    if (pos && !(pos->flags & SWP_NOSIZE) &&
        ((window->Style & WS_THICKFRAME) || !(window->Style & (WS_POPUP | WS_CHILD)))) {
      MINMAXINFO info{};
      RECT screen = desktop()->Rect;
      info.ptMaxSize = POINT{rect_width(screen), rect_height(screen)};
      info.ptMaxTrackSize = POINT{rect_width(screen) + 12, rect_height(screen) + 12};
      info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
      SendMessageW(AWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
      if (!(window->Style & WS_MINIMIZE)) {
        pos->cx = std::clamp<int>(pos->cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                                  info.ptMaxTrackSize.x);
        pos->cy = std::clamp<int>(pos->cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                                  info.ptMaxTrackSize.y);
      }
    }
    return 0;
  }
  case WM_WINDOWPOSCHANGED: {
    auto* pos = reinterpret_cast<WINDOWPOS*>(ALParam);
    if (!pos) return 0;
    RECT client;
    {
      StateGuard guard(state_lock());
      client = window->Client;
    }
    if (!(pos->flags & SWP_NOCLIENTMOVE))
      SendMessageW(AWnd, WM_MOVE, 0,
                   MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    if (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED)) {
      WPARAM kind = (window->Style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                    : (window->Style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
      SendMessageW(AWnd, WM_SIZE, kind,
                   MAKELPARAM(static_cast<WORD>(rect_width(client)), static_cast<WORD>(rect_height(client))));
    }
    return 0;
  }
  case WM_SYSCOMMAND: {
    if (has_hooks(current_thread(), WH_CBT) && call_hooks(WH_CBT, HCBT_SYSCOMMAND, AWParam, ALParam))
      return 0;
    switch (AWParam & 0xFFF0) {
    case SC_CLOSE:
      SendMessageW(AWnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(AWnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(AWnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      ShowWindow(AWnd, SW_RESTORE);
      break;
    default:
      break;
    }
    return 0;
  }
  case WM_SYSKEYDOWN:
    if (AWParam == VK_F4 && (HIWORD(ALParam) & 0x2000))
      PostMessageW(GetAncestor(AWnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  case WM_NCLBUTTONUP:
    if (AWParam == static_cast<WPARAM>(HTCLOSE))
      PostMessageW(AWnd, WM_SYSCOMMAND, SC_CLOSE, ALParam);
    else if (AWParam == static_cast<WPARAM>(HTMINBUTTON))
      PostMessageW(AWnd, WM_SYSCOMMAND, SC_MINIMIZE, ALParam);
    else if (AWParam == static_cast<WPARAM>(HTMAXBUTTON))
      PostMessageW(AWnd, WM_SYSCOMMAND, IsZoomed(AWnd) ? SC_RESTORE : SC_MAXIMIZE, ALParam);
    return 0;
  case WM_NCLBUTTONDBLCLK:
    if (AWParam == static_cast<WPARAM>(HTCAPTION) && (window->Style & WS_MAXIMIZEBOX))
      PostMessageW(AWnd, WM_SYSCOMMAND, IsZoomed(AWnd) ? SC_RESTORE : SC_MAXIMIZE, ALParam);
    return 0;
  case WM_CONTEXTMENU:
  case WM_MOUSEWHEEL:
  case WM_MOUSEHWHEEL:
  case WM_HELP:
  case WM_APPCOMMAND:
    if (HWND parent = parent_of_child(AWnd)) return SendMessageW(parent, AMsg, AWParam, ALParam);
    return 0;
  case WM_QUERYOPEN:
  case WM_QUERYENDSESSION:
    return TRUE;
  case WM_GETICON:
    return reinterpret_cast<LRESULT>(
        AWParam == ICON_BIG ? window->Class->Icon
                            : (window->Class->IconSm ? window->Class->IconSm : window->Class->Icon));
  case WM_SHOWWINDOW:
  case WM_GETOBJECT:
  case WM_GETDLGCODE:
  default:
    return 0;
  }
}
