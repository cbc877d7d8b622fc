// The default window procedure: text, the standard frame, activation and focus, cursors, erasing,
// painting, closing and the messages that travel up to the parent.

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/win/controls.h"
#include "platform/win/display.h"
#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

using namespace kx::win;
using namespace kx::win::detail;

namespace {

// Gives each message that a window's own procedure leaves over its standard effect. Many cases
// work by sending a further message: a position change becomes WM_MOVE and WM_SIZE, a right click
// becomes WM_CONTEXTMENU, and keys become WM_SYSCOMMAND. Help, wheel and context-menu messages
// climb from child to parent through parent_of_child. Window state is read or changed under
// state_lock in short blocks that end before anything is sent, since a handler may run any code.
// Two per-thread flags link a key's press to its release.
LPARAM screen_point_of(HWND AWnd, LPARAM AClientPoint) {
  POINT p{GET_X_LPARAM(AClientPoint), GET_Y_LPARAM(AClientPoint)};
  ClientToScreen(AWnd, &p);
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Null means the hit is no sizing part, and WM_SETCURSOR then goes on to its arrow case.
LPCWSTR sizing_cursor(LRESULT AHit) {
  switch (AHit) {
  case HTLEFT:
  case HTRIGHT:
    return IDC_SIZEWE;
  case HTTOP:
  case HTBOTTOM:
    return IDC_SIZENS;
  case HTTOPLEFT:
  case HTBOTTOMRIGHT:
  case HTSIZE:
    return IDC_SIZENWSE;
  case HTTOPRIGHT:
  case HTBOTTOMLEFT:
    return IDC_SIZENESW;
  default:
    return nullptr;
  }
}

// Alt pressed and let go with no other key between opens the menu bar.
thread_local bool g_alt_alone = false;
// Shift+F10 asked for a context menu: its release does not open the menu bar.
thread_local bool g_shift_f10 = false;

HWND parent_of_child(HWND AWnd) {
  // Null is where a climbing message stops: at an unknown window, at one that is not a child, and
  // at a child placed directly under the desktop or the message root. Only the handle leaves the
  // lock, so callers send without holding it.
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w || !w->IsChildStyle() || !w->Parent || w->Parent->IsDesktop || w->Parent->IsMessageRoot)
    return nullptr;
  return w->Parent->Handle;
}

} // namespace

LRESULT DefWindowProcW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto window = get_window(AWnd, false);
  // An unknown handle is answered 0 for every message.
  if (!window) return 0;
  switch (AMsg) {
  case WM_NCCREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    // A name that is a resource number is no pointer to text and must not be read as one. The TRUE
    // below lets creation go on; zero would cancel it.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) store_window_text(window.get(), cs->lpszName);
    return TRUE;
  }
  case WM_NCCALCSIZE: {
    if (!ALParam) return 0;
    StateGuard guard(state_lock());
    // With a nonzero wParam the rectangle is the first of three in a larger structure, otherwise
    // lParam points to it directly. Either way the window rectangle is replaced in place by the
    // client rectangle.
    RECT* rect =
        AWParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(ALParam)->rgrc[0] : reinterpret_cast<RECT*>(ALParam);
    *rect = default_nc_client(window.get(), *rect);
    return 0;
  }
  case WM_NCHITTEST: {
    StateGuard guard(state_lock());
    return nc_hit_test(window.get(), POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
  }
  case WM_NCPAINT:
    nc_paint(AWnd, reinterpret_cast<HRGN>(AWParam));
    return 0;
  case WM_NCACTIVATE:
    return nc_activate(AWnd, AWParam, ALParam);
  case WM_SETTEXT:
    store_window_text(window.get(), reinterpret_cast<LPCWSTR>(ALParam));
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain border alone would pass a simple bit test.
    if ((window->Style & WS_CAPTION) == WS_CAPTION) nc_paint(AWnd, nullptr);
    return TRUE;
  case WM_GETTEXT: {
    // wParam counts the terminating null: with 5, a text of 10 units yields 4 and the null, and
    // the answer is 4. Refusing zero here also keeps AWParam - 1 from wrapping round.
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
    // Nothing is drawn, but the pair validates the update region; without it WM_PAINT would keep
    // coming back.
    BeginPaint(AWnd, &ps);
    EndPaint(AWnd, &ps);
    return 0;
  }
  case WM_ERASEBKGND: {
    HBRUSH brush = window->Class->Background;
    // Zero reports that the background was not erased, which BeginPaint passes on to the painter.
    if (!brush) return 0;
    RECT client;
    GetClientRect(AWnd, &client);
    fill_background(reinterpret_cast<HDC>(AWParam), client, brush);
    return 1;
  }
  case WM_PRINT: {
    HDC dc = reinterpret_cast<HDC>(AWParam);
    if ((ALParam & PRF_CHECKVISIBLE) && !IsWindowVisible(AWnd)) return 0;
    // The order matters: the background goes down before the client drawing that lies on it.
    if (ALParam & PRF_NONCLIENT) nc_paint(AWnd, nullptr, dc);
    if (ALParam & PRF_ERASEBKGND) SendMessageW(AWnd, WM_ERASEBKGND, AWParam, 0);
    if (ALParam & PRF_CLIENT) SendMessageW(AWnd, WM_PRINTCLIENT, AWParam, ALParam);
    return 0;
  }
  case WM_SETCURSOR: {
    // The parent is asked first and its TRUE settles the cursor. When the parent passes the
    // message on to here, it asks its own parent in turn, so the outermost window decides first.
    if (HWND parent = parent_of_child(AWnd))
      if (SendMessageW(parent, WM_SETCURSOR, AWParam, ALParam)) return TRUE;
    // Hit codes are signed: HTERROR is -2 and arrives as 0xFFFE, so without the cast the
    // comparison would fail.
    auto hit = static_cast<SHORT>(LOWORD(ALParam));
    WORD mouse = HIWORD(ALParam);
    if (hit == HTERROR) {
      if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
        // A click on a window disabled by a modal pop-up brings that pop-up forward, out of its
        // minimized state too. The pop-up need not be the window's own: a program's windows are
        // often owned together by one hidden window, which knows the last one active.
        MessageBeep(0);
        HWND popup = GetLastActivePopup(GetAncestor(AWnd, GA_ROOTOWNER));
        if (popup && popup != AWnd && IsWindowEnabled(popup)) {
          if (IsIconic(popup)) ShowWindow(popup, SW_RESTORE);
          SetActiveWindow(popup);
        }
      }
      return FALSE;
    }
    if (hit == HTCLIENT && window->Class->Cursor) {
      SetCursor(window->Class->Cursor);
      return TRUE;
    }
    if (LPCWSTR shape = sizing_cursor(hit)) {
      SetCursor(LoadCursorW(nullptr, shape));
      return TRUE;
    }
    // wParam names the window under the mouse. A parent that was only asked on behalf of its child
    // sees another handle here, leaves the cursor alone and answers FALSE, so the child can set
    // its own.
    if (hit != HTCLIENT && AWnd == reinterpret_cast<HWND>(AWParam))
      SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    return FALSE;
  }
  case WM_MOUSEACTIVATE:
    if (HWND parent = parent_of_child(AWnd)) {
      LRESULT answer = SendMessageW(parent, WM_MOUSEACTIVATE, AWParam, ALParam);
      // Zero is none of the MA_ codes, so it counts as no answer from the parent.
      if (answer) return answer;
    }
    return MA_ACTIVATE;
  case WM_ACTIVATE:
    // A minimized window gets no focus when it is activated.
    if (LOWORD(AWParam) != WA_INACTIVE && !IsIconic(AWnd)) SetFocus(AWnd);
    return 0;
  case WM_CANCELMODE:
    if (GetCapture() == AWnd) ReleaseCapture();
    return 0;
  case WM_SETREDRAW: {
    StateGuard guard(state_lock());
    // Only the style bit changes: nothing is hidden or repainted here, so whoever turns drawing on
    // again has to invalidate the window.
    if (AWParam)
      window->Style |= WS_VISIBLE;
    else
      window->Style &= ~WS_VISIBLE;
    return 0;
  }
  case WM_WINDOWPOSCHANGING: {
    auto* pos = reinterpret_cast<WINDOWPOS*>(ALParam);
    // The size limits apply to windows with a sizing border and to those that are neither pop-up
    // nor child. A minimized window keeps the size it was given.
    if (pos && !(pos->flags & SWP_NOSIZE) &&
        ((window->Style & WS_THICKFRAME) || !(window->Style & (WS_POPUP | WS_CHILD)))) {
      MINMAXINFO info = min_max_info(AWnd);
      if (!(window->Style & WS_MINIMIZE)) {
        // The lower bound is the smaller of the two limits because std::clamp needs its bounds in
        // order. With a minimum of 200 and a maximum of 150 the width becomes 150.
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
      // A copy is taken because the WM_MOVE handler may move the window again; both messages below
      // then describe the same rectangle.
      client = window->Client;
    }
    if (!(pos->flags & SWP_NOCLIENTMOVE))
      SendMessageW(AWnd, WM_MOVE, 0,
                   MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    // A state change is reported even when the client size stayed the same, so the window still
    // learns that it was maximized, minimized or restored.
    if (!(pos->flags & SWP_NOCLIENTSIZE) || (pos->flags & SWP_STATECHANGED)) {
      WPARAM kind = (window->Style & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                    : (window->Style & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
      SendMessageW(AWnd, WM_SIZE, kind,
                   MAKELPARAM(static_cast<WORD>(rect_width(client)), static_cast<WORD>(rect_height(client))));
    }
    return 0;
  }
  case WM_SYSCOMMAND:
    // A CBT hook that answers nonzero stops the command.
    if (has_hooks(current_thread(), WH_CBT) && call_hooks(WH_CBT, HCBT_SYSCOMMAND, AWParam, ALParam))
      return 0;
    return sys_command(AWnd, AWParam, ALParam);
  case WM_SYSKEYDOWN:
    // Bit 30 is set when the key was already down, so holding Alt until it repeats clears the
    // flag, as does any other system key.
    g_alt_alone = AWParam == VK_MENU && !(ALParam & 0x40000000);
    // 0x2000 in the high word is bit 29, set while Alt is held. The command is posted, so this key
    // message is finished before the window closes.
    if (AWParam == VK_F4 && (HIWORD(ALParam) & 0x2000))
      PostMessageW(GetAncestor(AWnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
    // F10 comes as a system key even without Alt, so bit 29 has to be clear here.
    if (AWParam == VK_F10 && !(HIWORD(ALParam) & 0x2000) && GetKeyState(VK_SHIFT) < 0) {
      g_shift_f10 = true;
      SendMessageW(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), static_cast<LPARAM>(-1));
    }
    return 0;
  case WM_KEYDOWN:
    g_alt_alone = false;
    // F1 asks for help on the window that has the keyboard; a child leaves it to its parent.
    if (AWParam == VK_F1 && GetKeyState(VK_CONTROL) >= 0) {
      HELPINFO help{};
      help.cbSize = sizeof help;
      help.iContextType = HELPINFO_WINDOW;
      help.iCtrlId = GetDlgCtrlID(AWnd);
      help.hItemHandle = AWnd;
      GetCursorPos(&help.MousePos);
      SendMessageW(AWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    }
    return 0;
  case WM_SYSKEYUP:
  case WM_KEYUP:
    // The flag is read and cleared in one step: only the release belonging to that Shift+F10 is
    // swallowed, and the next plain F10 opens the menu bar again.
    if (AWParam == VK_F10 && AMsg == WM_SYSKEYUP && std::exchange(g_shift_f10, false)) return 0;
    // The release of Alt may come as either message, depending on what else is held. The command
    // goes to the root window with no character, so no menu item is picked yet.
    if ((AWParam == VK_MENU && g_alt_alone) || (AWParam == VK_F10 && AMsg == WM_SYSKEYUP)) {
      g_alt_alone = false;
      SendMessageW(GetAncestor(AWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
    }
    // The application key asks the focused window for its context menu, at no mouse position.
    if (AWParam == VK_APPS && AMsg == WM_KEYUP)
      SendMessageW(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), static_cast<LPARAM>(-1));
    return 0;
  case WM_SYSCHAR:
    g_alt_alone = false;
    // Alt and a letter: the menu bar's item with that mnemonic; Alt and Space: the system menu.
    if (HIWORD(ALParam) & 0x2000)
      SendMessageW(GetAncestor(AWnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, AWParam);
    return 0;
  case WM_NCLBUTTONDOWN:
  case WM_NCLBUTTONDBLCLK:
    // A double click takes the same path as a press, so the second of two quick clicks on a scroll
    // bar scrolls as well.
    if (AWParam == static_cast<WPARAM>(HTVSCROLL) || AWParam == static_cast<WPARAM>(HTHSCROLL)) {
      track_window_scroll_bar(AWnd, static_cast<LRESULT>(AWParam),
                              POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)});
      return 0;
    }
    nc_button_down(AWnd, AWParam, POINT{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)},
                   AMsg == WM_NCLBUTTONDBLCLK);
    return 0;
  case WM_RBUTTONUP:
    // The click comes in client coordinates while WM_CONTEXTMENU carries screen ones;
    // WM_NCRBUTTONUP below has screen coordinates already and passes lParam unchanged.
    SendMessageW(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), screen_point_of(AWnd, ALParam));
    return 0;
  case WM_NCRBUTTONUP:
    if (AWParam == static_cast<WPARAM>(HTCAPTION) || AWParam == static_cast<WPARAM>(HTSYSMENU) ||
        AWParam == static_cast<WPARAM>(HTMINBUTTON) || AWParam == static_cast<WPARAM>(HTMAXBUTTON) ||
        AWParam == static_cast<WPARAM>(HTCLOSE))
      SendMessageW(AWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(AWnd), ALParam);
    return 0;
  case WM_CONTEXTMENU: {
    // wParam stays as it was, so the parent can still tell which window was clicked.
    if (HWND parent = parent_of_child(AWnd)) return SendMessageW(parent, AMsg, AWParam, ALParam);
    POINT p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    LRESULT hit;
    {
      // The lock covers only the hit test and is released before the menu is tracked.
      StateGuard guard(state_lock());
      hit = nc_hit_test(window.get(), p);
    }
    if (hit == HTCAPTION || hit == HTSYSMENU || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTCLOSE)
      track_system_menu(AWnd, p, false);
    return 0;
  }
  case WM_MOUSEWHEEL:
  case WM_MOUSEHWHEEL:
  case WM_HELP:
  case WM_APPCOMMAND:
    if (HWND parent = parent_of_child(AWnd)) return SendMessageW(parent, AMsg, AWParam, ALParam);
    return 0;
  case WM_QUERYOPEN:
  case WM_QUERYENDSESSION:
    return TRUE;
  case WM_GETICON: {
    // Only the icons set with WM_SETICON: the caption falls back on the class's itself.
    StateGuard guard(state_lock());
    if (AWParam == ICON_BIG) return reinterpret_cast<LRESULT>(window->IconBig);
    if (AWParam == ICON_SMALL) return reinterpret_cast<LRESULT>(window->IconSmall);
    // Any other kind gets the small icon, or the big one when no small one is set.
    return reinterpret_cast<LRESULT>(window->IconSmall ? window->IconSmall : window->IconBig);
  }
  case WM_SETICON: {
    HICON previous;
    {
      StateGuard guard(state_lock());
      // Every kind other than ICON_BIG is stored as the small icon. The previous icon is not
      // destroyed here but handed back to the sender.
      HICON& slot = AWParam == ICON_BIG ? window->IconBig : window->IconSmall;
      previous = slot;
      slot = reinterpret_cast<HICON>(ALParam);
    }
    if ((window->Style & WS_CAPTION) == WS_CAPTION) nc_paint(AWnd, nullptr);
    return reinterpret_cast<LRESULT>(previous);
  }

  case WM_CTLCOLORMSGBOX:
  case WM_CTLCOLOREDIT:
  case WM_CTLCOLORLISTBOX:
  case WM_CTLCOLORBTN:
  case WM_CTLCOLORDLG:
  case WM_CTLCOLORSCROLLBAR:
  case WM_CTLCOLORSTATIC:
    // wParam is the control's DC, whose text and background colours are set along with the choice
    // of brush.
    return reinterpret_cast<LRESULT>(default_control_brush(reinterpret_cast<HDC>(AWParam), AMsg));
  case WM_SHOWWINDOW:
  case WM_GETOBJECT:
  case WM_GETDLGCODE:
  default:
    return 0;
  }
}
