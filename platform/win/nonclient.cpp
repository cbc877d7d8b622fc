// The non-client model of undecorated windows: the frame a style gives, where its parts lie, hit
// testing, the classic frame and caption drawn in the system colours, caption buttons, activation
// of the frame, system commands, DrawCaption and flashing.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/controls.h"
#include "platform/win/gdibridge.h"
#include "platform/win/internal.h"

namespace kx::win::detail {

namespace {

// Works out where the parts of a window's frame lie and uses that one layout for hit testing,
// painting and mouse presses. frame_sizes and default_nc_client derive the client rectangle from
// the styles, while nc_layout places caption, buttons, menu bar and scroll bars in window
// coordinates for nc_hit_test and nc_paint. A press goes from nc_button_down, through a tracking
// loop for caption buttons, to WM_SYSCOMMAND and on to sys_command. Painting, activation and
// flashing share NcActive, Flashed and NcPressed, which are touched under the state lock and
// released from it before drawing starts.
bool has_caption(DWORD AStyle) { return (AStyle & WS_CAPTION) == WS_CAPTION; }

// The first matching frame wins, because the styles overlap: WS_CAPTION holds both WS_BORDER and
// WS_DLGFRAME, so a captioned window without a sizing frame gets the dialog frame's width, not the
// thin border's. The one width serves all four sides.
int outer_border(DWORD AStyle, DWORD AExStyle) {
  if (AStyle & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((AStyle & WS_DLGFRAME) || (AExStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (AStyle & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// In Win32 the menu argument of a child window is its control id, so a non-null Menu counts as a
// bar only without WS_CHILD.
bool has_menu_bar(const Window* AWindow) { return AWindow->Menu && !(AWindow->Style & WS_CHILD); }

// The caption's buttons, icon and text area inside the coloured bar ACaption.
void caption_parts(const RECT& ACaption, DWORD AStyle, DWORD AExStyle, bool ASmall, NcLayout& AOut) {
  bool tool = ASmall || (AExStyle & WS_EX_TOOLWINDOW);
  // Buttons are packed from the right end. With a size metric of 18 and the bar ending at 200, bw
  // is 16: Close spans 182 to 198, Max 164 to 180 after a gap of 2, and Min 148 to 164 touching
  // it. The text area then ends at 146.
  int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
  int top = ACaption.top + 2;
  int x = ACaption.right - 2;
  if (AStyle & WS_SYSMENU) {
    AOut.Close = RECT{x - bw, top, x, top + bh};
    x = AOut.Close.left;
    // Either box style reserves room for both buttons; draw_caption_contents shows the one whose
    // style is missing as disabled. Help gets a place only when neither box is there.
    if (!tool && (AStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
      x -= 2;
      AOut.Max = RECT{x - bw, top, x, top + bh};
      AOut.Min = RECT{AOut.Max.left - bw, top, AOut.Max.left, top + bh};
      x = AOut.Min.left;
    } else if (!tool && (AExStyle & WS_EX_CONTEXTHELP)) {
      x -= 2;
      AOut.Help = RECT{x - bw, top, x, top + bh};
      x = AOut.Help.left;
    }
  }
  int left = ACaption.left + 2;
  if ((AStyle & WS_SYSMENU) && !tool && !(AExStyle & WS_EX_DLGMODALFRAME)) {
    int size = GetSystemMetrics(SM_CXSMICON);
    int y = ACaption.top + (rect_height(ACaption) - size) / 2;
    AOut.Icon = RECT{left, y, left + size, y + size};
    left = AOut.Icon.right + 2;
  }
  // The maximum keeps the area from turning inside out in a narrow caption: its width falls to
  // zero and the text is skipped.
  AOut.TextArea = RECT{left, ACaption.top, std::max(left, x - 2), ACaption.bottom};
}

bool in(const RECT& R, POINT P) { return !rect_empty(R) && point_in_rect(R, P); }

} // namespace

// The insets cover the border, the sunken edges and the caption, but not the menu bar or scroll
// bars, which default_nc_client takes off itself. With a frame of 4, a client edge of 2 and a
// caption of 19, left, right and bottom are 6 and the top is 25.
void frame_sizes(DWORD AStyle, DWORD AExStyle, RECT& AInsets) {
  int border = outer_border(AStyle, AExStyle);
  if (AExStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
  if (AExStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
  AInsets = RECT{border, border, border, border};
  if (has_caption(AStyle))
    AInsets.top += GetSystemMetrics((AExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

RECT default_nc_client(const Window* AWindow, const RECT& AWindowRect) {
  // A minimized window keeps an empty client area at its top left corner, so no later step has to
  // deal with negative sizes.
  if (AWindow->Style & WS_MINIMIZE)
    return RECT{AWindowRect.left, AWindowRect.top, AWindowRect.left, AWindowRect.top};
  RECT insets;
  frame_sizes(AWindow->Style, AWindow->ExStyle, insets);
  RECT client{AWindowRect.left + insets.left, AWindowRect.top + insets.top, AWindowRect.right - insets.right,
              AWindowRect.bottom - insets.bottom};
  if (has_menu_bar(AWindow)) {
    // The menu bar lies outside the sunken edges, so its width is the window less the outer border
    // only. nc_layout asks for the height at the same width; if the two differed, the bar and the
    // client area would overlap or leave a gap.
    int frame = outer_border(AWindow->Style, AWindow->ExStyle);
    client.top += menu_bar_height(AWindow->Handle, AWindow->Menu, rect_width(AWindowRect) - 2 * frame);
  }
  if (AWindow->Style & WS_VSCROLL) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if (AWindow->Style & WS_HSCROLL) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area, not an inverted one: 10 wide with
  // insets of 6 gives left 6 and right 4, and right is raised to 6.
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  return client;
}

// The rectangle r shrinks from the outside in: border, caption, menu bar, sunken edges, scroll
// bars. The order has to agree with default_nc_client, since Client comes from the window's stored
// geometry while the other parts are computed here. Callers in this file hold the state lock.
NcLayout nc_layout(const Window* AWindow) {
  NcLayout layout;
  int w = rect_width(AWindow->Rect), h = rect_height(AWindow->Rect);
  DWORD style = AWindow->Style, ex = AWindow->ExStyle;
  layout.Bounds = RECT{0, 0, w, h};
  layout.Client = client_rect_in_window(AWindow);
  layout.Border = outer_border(style, ex);
  int b = layout.Border;
  RECT r{b, b, w - b, h - b};
  if (has_caption(style)) {
    int height = GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The caption bar is one row shorter than its metric; paint_frame_on draws the separating line
    // in the last row. With a border of 4 and a height of 19 the bar covers rows 4 to 21, the line
    // is row 22 and the next part starts at 23.
    layout.Caption = RECT{r.left, r.top, r.right, r.top + height - 1};
    caption_parts(layout.Caption, style, ex, false, layout);
    r.top += height;
  }
  if (style & WS_MINIMIZE) return layout;
  if (has_menu_bar(AWindow)) {
    int height = menu_bar_height(AWindow->Handle, AWindow->Menu, rect_width(r));
    layout.MenuBar = RECT{r.left, r.top, r.right, r.top + height};
    r.top += height;
  }
  if (ex & WS_EX_CLIENTEDGE) InflateRect(&r, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
  if (ex & WS_EX_STATICEDGE) InflateRect(&r, -1, -1);
  int vs = (style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  int hs = (style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  // Each bar stops short of the other, which leaves the corner square to Grip when both are there.
  if (vs) layout.VScroll = RECT{r.right - vs, r.top, r.right, r.bottom - hs};
  if (hs) layout.HScroll = RECT{r.left, r.bottom - hs, r.right - vs, r.bottom};
  if (vs && hs) layout.Grip = RECT{r.right - vs, r.bottom - hs, r.right, r.bottom};
  return layout;
}

LRESULT nc_hit_test(const Window* AWindow, POINT AScreenPoint) {
  RECT rect = screen_rect(AWindow);
  if (!point_in_rect(rect, AScreenPoint)) return HTNOWHERE;
  POINT p{AScreenPoint.x - rect.left, AScreenPoint.y - rect.top};
  if (AWindow->Shape && !AWindow->Shape->Contains(p)) return HTNOWHERE;
  NcLayout layout = nc_layout(AWindow);
  // The client test comes first, so every later answer concerns the frame alone.
  if (point_in_rect(layout.Client, p)) return HTCLIENT;
  DWORD style = AWindow->Style;
  // A minimized window is its caption strip: its buttons, and the caption all around them.
  const bool iconic = (style & WS_MINIMIZE) != 0;
  int b = layout.Border, w = rect_width(rect), h = rect_height(rect);
  if (!iconic && b > 0 && (p.x < b || p.y < b || p.x >= w - b || p.y >= h - b)) {
    // Without a sizing frame, or while maximized, the border is dead and must not start sizing.
    if (!(style & WS_THICKFRAME) || (style & WS_MAXIMIZE)) return HTBORDER;
    // A corner reaches along the edge by the caption height plus the border, which makes diagonal
    // sizing easier to grab. With a caption of 19 and a border of 4 it is 23: in a window 200
    // wide, (10, 2) is HTTOPLEFT and (30, 2) is HTTOP.
    int corner = GetSystemMetrics(SM_CYCAPTION) + b;
    bool near_left = p.x < corner, near_right = p.x >= w - corner;
    bool near_top = p.y < corner, near_bottom = p.y >= h - corner;
    if (p.y < b) return near_left ? HTTOPLEFT : near_right ? HTTOPRIGHT : HTTOP;
    if (p.y >= h - b) return near_left ? HTBOTTOMLEFT : near_right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.x < b) return near_top ? HTTOPLEFT : near_bottom ? HTBOTTOMLEFT : HTLEFT;
    return near_top ? HTTOPRIGHT : near_bottom ? HTBOTTOMRIGHT : HTRIGHT;
  }
  // The bottom test is inclusive so that the separating line below the bar still counts as
  // caption.
  if (!rect_empty(layout.Caption) && p.y >= layout.Caption.top && p.y <= layout.Caption.bottom) {
    // Only the horizontal position decides, so a button answers over the full caption height,
    // including the rows above and below its drawn rectangle.
    auto column = [&](const RECT& R) { return !rect_empty(R) && p.x >= R.left && p.x < R.right; };
    if (column(layout.Close)) return HTCLOSE;
    if (column(layout.Max)) return HTMAXBUTTON;
    if (column(layout.Min)) return HTMINBUTTON;
    if (column(layout.Help)) return HTHELP;
    if (!rect_empty(layout.Icon) && p.x < layout.Icon.right + 2) return HTSYSMENU;
    return HTCAPTION;
  }
  if (iconic) return HTCAPTION;
  if (in(layout.MenuBar, p)) return HTMENU;
  if (in(layout.VScroll, p)) return HTVSCROLL;
  if (in(layout.HScroll, p)) return HTHSCROLL;
  if (in(layout.Grip, p)) return (style & WS_THICKFRAME) && !(style & WS_MAXIMIZE) ? HTSIZE : HTBORDER;
  return HTBORDER;
}

// Goes from the most specific icon to the least: the window's small icon, the class's small icon,
// then the big icons in the same order. A null result means the caption shows no icon.
HICON window_small_icon(HWND AWnd) {
  DWORD style = 0, ex = 0;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return nullptr;
    if (w->IconSmall) return w->IconSmall;
    if (w->Class->IconSm) return w->Class->IconSm;
    if (w->IconBig) return w->IconBig;
    if (w->Class->Icon) return w->Class->Icon;
    style = w->Style;
    ex = w->ExStyle;
  }
  // The stock icon is for windows that have a system menu and no dialog frame, as in
  // caption_parts. It is loaded after the lock has been released.
  if ((style & WS_SYSMENU) && !(ex & WS_EX_DLGMODALFRAME)) return LoadIconW(nullptr, IDI_APPLICATION);
  return nullptr;
}

namespace {

void fill(HDC ADC, const RECT& ARect, int AColour) { FillRect(ADC, &ARect, GetSysColorBrush(AColour)); }

void caption_button(HDC ADC, RECT ARect, UINT AKind, bool APushed, bool ADisabled) {
  if (rect_empty(ARect)) return;
  DrawFrameControl(ADC, &ARect, DFC_CAPTION,
                   AKind | (APushed ? DFCS_PUSHED : 0) | (ADisabled ? DFCS_INACTIVE : 0));
}

// A snapshot of the window, so the caption can be drawn without holding the lock. The defaults
// describe no window: no styles, no text, nothing pressed.
struct CaptionState {
  DWORD Style = 0;
  DWORD ExStyle = 0;
  String Text;
  // The hit-test code of the caption button held down, or 0 for none.
  LRESULT Pressed = 0;
  bool CloseEnabled = true;
  HICON Icon = nullptr;
};

void draw_caption_contents(HDC ADC, const RECT& ACaption, const NcLayout& AParts, const CaptionState& AState,
                           UINT AFlags) {
  bool active = (AFlags & DC_ACTIVE) != 0;
  if (AFlags & DC_INBUTTON) {
    fill(ADC, ACaption, COLOR_BTNFACE);
  } else {
    BOOL gradient = TRUE;
    SystemParametersInfoW(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // A gradient needs the caller's flag, the user's setting and two different colours; otherwise
    // one plain fill does. The setting starts as TRUE, so it stays on if the query leaves it
    // untouched.
    if ((AFlags & DC_GRADIENT) && gradient && from != to) {
      // TRIVERTEX channels are 16 bits wide, so each 8-bit value moves into the high byte: 0x80
      // becomes 0x8000.
      TRIVERTEX v[2] = {{ACaption.left, ACaption.top, static_cast<COLOR16>(GetRValue(from) << 8),
                         static_cast<COLOR16>(GetGValue(from) << 8), static_cast<COLOR16>(GetBValue(from) << 8), 0},
                        {ACaption.right, ACaption.bottom, static_cast<COLOR16>(GetRValue(to) << 8),
                         static_cast<COLOR16>(GetGValue(to) << 8), static_cast<COLOR16>(GetBValue(to) << 8), 0}};
      GRADIENT_RECT mesh{0, 1};
      GradientFill(ADC, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    } else {
      fill(ADC, ACaption, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    }
  }
  if ((AFlags & DC_ICON) && AState.Icon && !rect_empty(AParts.Icon))
    DrawIconEx(ADC, AParts.Icon.left, AParts.Icon.top, AState.Icon, rect_width(AParts.Icon),
               rect_height(AParts.Icon), 0, nullptr, DI_NORMAL);
  if ((AFlags & DC_TEXT) && !AState.Text.empty() && !rect_empty(AParts.TextArea)) {
    int colour = (AFlags & DC_INBUTTON) ? COLOR_BTNTEXT : active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT;
    draw_sys_text(ADC, AState.Text, AParts.TextArea, (AFlags & DC_SMALLCAP) ? SysFont::SmallCaption : SysFont::Caption,
                  GetSysColor(colour), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  if (AFlags & DC_BUTTONS) {
    DWORD style = AState.Style;
    caption_button(ADC, AParts.Close, DFCS_CAPTIONCLOSE, AState.Pressed == HTCLOSE, !AState.CloseEnabled);
    // While the window is maximized the button shows the restore glyph, matching the SC_RESTORE
    // that nc_button_down sends for it. Min does the same for a minimized window.
    caption_button(ADC, AParts.Max, (style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX,
                   AState.Pressed == HTMAXBUTTON, !(style & WS_MAXIMIZEBOX));
    caption_button(ADC, AParts.Min, (style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN,
                   AState.Pressed == HTMINBUTTON, !(style & WS_MINIMIZEBOX));
    caption_button(ADC, AParts.Help, DFCS_CAPTIONHELP, AState.Pressed == HTHELP, false);
  }
}

CaptionState caption_state(HWND AWnd) {
  CaptionState state;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return state;
    state.Style = w->Style;
    state.ExStyle = w->ExStyle;
    state.Text = w->Text;
    state.Pressed = w->NcPressed;
  }
  // These two run after the locked block; window_small_icon takes the lock for itself.
  state.CloseEnabled = system_close_enabled(AWnd);
  state.Icon = window_small_icon(AWnd);
  return state;
}

// The frame's edges from the outside in; answers what is left inside them.
RECT draw_frame_edges(HDC ADC, RECT ARect, DWORD AStyle, DWORD AExStyle, bool AActive) {
  // The branches follow outer_border, and each paints exactly the width that function reports. The
  // raised edge takes two pixels, so the loops start at 2: with SM_CXFRAME at 4, two more
  // one-pixel rings follow.
  if (AStyle & WS_THICKFRAME) {
    DrawEdge(ADC, &ARect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 2; i < GetSystemMetrics(SM_CXFRAME); ++i) {
      FrameRect(ADC, &ARect, GetSysColorBrush(AActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      InflateRect(&ARect, -1, -1);
    }
  } else if ((AStyle & WS_DLGFRAME) || (AExStyle & WS_EX_DLGMODALFRAME)) {
    DrawEdge(ADC, &ARect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    for (int i = 2; i < GetSystemMetrics(SM_CXDLGFRAME); ++i) {
      FrameRect(ADC, &ARect, GetSysColorBrush(COLOR_BTNFACE));
      InflateRect(&ARect, -1, -1);
    }
  } else if (AStyle & WS_BORDER) {
    FrameRect(ADC, &ARect, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&ARect, -1, -1);
  }
  return ARect;
}

void paint_frame_on(HDC ADC, HWND AWnd, const NcLayout& ALayout, bool AActive) {
  CaptionState state = caption_state(AWnd);
  RECT inner = draw_frame_edges(ADC, ALayout.Bounds, state.Style, state.ExStyle, AActive);
  if (!rect_empty(ALayout.Caption)) {
    UINT flags = DC_ICON | DC_TEXT | DC_BUTTONS | DC_GRADIENT | (AActive ? DC_ACTIVE : 0) |
                 ((state.ExStyle & WS_EX_TOOLWINDOW) ? DC_SMALLCAP : 0);
    draw_caption_contents(ADC, ALayout.Caption, ALayout, state, flags);
    RECT line{ALayout.Caption.left, ALayout.Caption.bottom, ALayout.Caption.right, ALayout.Caption.bottom + 1};
    fill(ADC, line,
         (state.ExStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) ? COLOR_WINDOWFRAME
                                                                                        : COLOR_3DFACE);
    // The frame edges know nothing of the caption, so inner is moved below it by hand, and below
    // the menu bar later. The sunken edges are then drawn around what remains.
    inner.top = line.bottom;
  }
  if (state.Style & WS_MINIMIZE) return;
  if (!rect_empty(ALayout.MenuBar)) {
    draw_menu_bar(AWnd, ADC, ALayout.MenuBar);
    inner.top = ALayout.MenuBar.bottom;
  }
  // BF_ADJUST shrinks inner after each edge, so a static edge lands inside a client edge, the
  // nesting nc_layout assumes.
  if (state.ExStyle & WS_EX_CLIENTEDGE) DrawEdge(ADC, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (state.ExStyle & WS_EX_STATICEDGE) DrawEdge(ADC, &inner, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (!rect_empty(ALayout.VScroll)) draw_window_scroll_bar(ADC, AWnd, ALayout.VScroll, true);
  if (!rect_empty(ALayout.HScroll)) draw_window_scroll_bar(ADC, AWnd, ALayout.HScroll, false);
  if (!rect_empty(ALayout.Grip)) fill(ADC, ALayout.Grip, COLOR_BTNFACE);
}

} // namespace

void nc_paint(HWND AWnd, HRGN ARegion, HDC ADC) {
  NcLayout layout;
  bool active, visible;
  POINT origin;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return;
    layout = nc_layout(w);
    // A flash inverts the look without touching the real activation: an active window with Flashed
    // set is drawn inactive, and an inactive one active.
    active = w->NcActive != w->Flashed;
    visible = is_visible_chain(w);
    origin = window_origin_on_screen(w);
  }
  // A DC handed in by the caller is drawn on even if the window is hidden; only a DC fetched here
  // needs visibility.
  if (!ADC && !visible) return;
  HDC dc = ADC;
  if (!dc) {
    // A region value of 1 is WM_NCPAINT's way of saying the whole frame, not a real handle.
    if (ARegion && HandleToNumber(ARegion) > 1) {
      // The update region comes in screen coordinates.
      HRGN local = CreateRectRgn(0, 0, 0, 0);
      CombineRgn(local, ARegion, nullptr, RGN_COPY);
      OffsetRgn(local, -origin.x, -origin.y);
      dc = GetDCEx(AWnd, local, DCX_WINDOW | DCX_CACHE | DCX_INTERSECTRGN);
      DeleteObject(local);
    } else {
      dc = GetWindowDC(AWnd);
    }
  }
  if (!dc) return;
  int saved = SaveDC(dc);
  // The client area is cut out so frame drawing cannot touch it. Saving and restoring the DC keeps
  // that cut from leaking into a caller's DC.
  ExcludeClipRect(dc, layout.Client.left, layout.Client.top, layout.Client.right, layout.Client.bottom);
  paint_frame_on(dc, AWnd, layout, active);
  RestoreDC(dc, saved);
  if (!ADC) ReleaseDC(AWnd, dc);
}

LRESULT nc_activate(HWND AWnd, WPARAM AActive, LPARAM ALParam) {
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return FALSE;
    w->NcActive = AActive != 0;
    // A new activation state ends a flash in progress, otherwise the frame would show the opposite
    // of NcActive.
    w->Flashed = false;
  }
  // A long -1 asks for the state change without drawing.
  if (ALParam != -1 && IsWindowVisible(AWnd)) nc_paint(AWnd, nullptr);
  return TRUE;
}

namespace {

// Asks the layout directly and sends no WM_NCHITTEST, so tracking compares against the same
// rectangles that are painted.
LRESULT hit_now(HWND AWnd, POINT AScreenPoint) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  return w ? nc_hit_test(w, AScreenPoint) : HTNOWHERE;
}

void set_pressed(HWND AWnd, LRESULT AHit) {
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    // An unchanged state returns early and saves a repaint of the frame.
    if (!w || w->NcPressed == AHit) return;
    w->NcPressed = AHit;
  }
  nc_paint(AWnd, nullptr);
}

bool is_mouse_message(UINT AMsg) {
  return (AMsg >= WM_MOUSEFIRST && AMsg <= WM_MOUSELAST) || (AMsg >= WM_NCMOUSEMOVE && AMsg <= WM_NCXBUTTONDBLCLK);
}

// Holds a caption button down while the left button is: answers whether it was let go over it.
bool track_caption_button(HWND AWnd, LRESULT AHit) {
  set_pressed(AWnd, AHit);
  SetCapture(AWnd);
  bool over = true, clicked = false;
  for (;;) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) break;
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message is posted again so that the outer message loop sees it too; the press
      // counts as cancelled.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
      clicked = hit_now(AWnd, msg.pt) == AHit;
      break;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
      bool now = hit_now(AWnd, msg.pt) == AHit;
      // The frame is repainted only when the pointer crosses the button's edge, not on each move.
      if (now != over) set_pressed(AWnd, now ? AHit : 0);
      over = now;
    } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      // Mouse and key messages are swallowed while the button is held; others, such as paints and
      // timers, are dispatched so the program stays alive.
      break;
    } else if (!is_mouse_message(msg.message) && !(msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // A dispatched message may have moved the capture elsewhere, and then no button release would
    // arrive here. The release below checks the owner again so as not to take the capture from a
    // new holder.
    if (GetCapture() != AWnd) break;
  }
  if (GetCapture() == AWnd) ReleaseCapture();
  set_pressed(AWnd, 0);
  return clicked;
}

bool button_enabled(HWND AWnd, LRESULT AHit) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  switch (AHit) {
  case HTCLOSE:
    return system_close_enabled(AWnd);
  case HTMINBUTTON:
    return (style & WS_MINIMIZEBOX) != 0;
  case HTMAXBUTTON:
    return (style & WS_MAXIMIZEBOX) != 0;
  default:
    return true;
  }
}

} // namespace

void nc_button_down(HWND AWnd, WPARAM AHitTest, POINT AScreenPoint, bool ADouble) {
  // Coordinates are packed as 16-bit words and come back signed through GET_X_LPARAM: -5 travels
  // as 0xFFFB, so monitors left of or above the primary one work.
  LPARAM point = MAKELPARAM(static_cast<WORD>(AScreenPoint.x), static_cast<WORD>(AScreenPoint.y));
  auto hit = static_cast<LRESULT>(AHitTest);
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  // A double press on the icon closes. On the caption it restores a maximized or minimized window
  // and otherwise maximizes, but does nothing if the window has no maximize box and is not
  // minimized.
  if (ADouble && (hit == HTCAPTION || hit == HTSYSMENU)) {
    if (hit == HTSYSMENU)
      SendMessageW(AWnd, WM_SYSCOMMAND, SC_CLOSE, point);
    else if (style & (WS_MAXIMIZEBOX | WS_MINIMIZE))
      SendMessageW(AWnd, WM_SYSCOMMAND, (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, point);
    return;
  }
  // A second press on a button or a border is one more press.
  switch (hit) {
  case HTCAPTION:
    SendMessageW(AWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, point);
    break;
  case HTLEFT:
  case HTRIGHT:
  case HTTOP:
  case HTTOPLEFT:
  case HTTOPRIGHT:
  case HTBOTTOM:
  case HTBOTTOMLEFT:
  case HTBOTTOMRIGHT:
    // The hit codes and the WMSZ codes list the edges in the same order, so a shift converts them:
    // HTTOPLEFT is 13, less HTLEFT 10 plus WMSZ_LEFT 1 gives 4, WMSZ_TOPLEFT.
    SendMessageW(AWnd, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), point);
    break;
  case HTSIZE:
    SendMessageW(AWnd, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, point);
    break;
  case HTSYSMENU:
    SendMessageW(AWnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, point);
    break;
  case HTMENU:
    SendMessageW(AWnd, WM_SYSCOMMAND, SC_MOUSEMENU, point);
    break;
  case HTCLOSE:
  case HTMINBUTTON:
  case HTMAXBUTTON:
  case HTHELP: {
    // The enabled test runs first, so a disabled button is neither tracked nor drawn pressed.
    if (!button_enabled(AWnd, hit) || !track_caption_button(AWnd, hit)) break;
    WPARAM command = hit == HTCLOSE       ? SC_CLOSE
                     : hit == HTHELP      ? SC_CONTEXTHELP
                     : hit == HTMINBUTTON ? ((style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE)
                                          : ((style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
    SendMessageW(AWnd, WM_SYSCOMMAND, command, point);
    break;
  }
  default:
    break;
  }
}

LRESULT sys_command(HWND AWnd, WPARAM ACommand, LPARAM ALParam) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
  POINT point{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
  // The low four bits carry the edge or hit code, so they are masked off to find the command:
  // 0xF004 is SC_SIZE from the top left corner.
  switch (ACommand & 0xFFF0) {
  case SC_SIZE:
    // A press on a border the window's own hit test answered sizes it whatever its frame: windows
    // without a sizing frame draw and hit-test their borders themselves. Only the system menu's Size
    // (no edge in the low bits) needs the frame.
    if (!(style & (WS_MINIMIZE | WS_MAXIMIZE)) && ((style & WS_THICKFRAME) || (ACommand & 0x000F) != 0))
      move_size(AWnd, ACommand, point);
    break;
  case SC_MOVE:
    if (!(style & WS_MAXIMIZE)) move_size(AWnd, ACommand, point);
    break;
  case SC_CLOSE:
    if (system_close_enabled(AWnd)) SendMessageW(AWnd, WM_CLOSE, 0, 0);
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
  case SC_DEFAULT:
    // The default command is sent again as a message, so the window procedure gets to see the real
    // command.
    SendMessageW(AWnd, WM_SYSCOMMAND, (style & WS_MINIMIZE) ? SC_RESTORE : SC_CLOSE, ALParam);
    break;
  case SC_MOUSEMENU:
    if ((ACommand & 0x000F) == static_cast<WPARAM>(HTSYSMENU))
      track_system_menu(AWnd, point, false);
    else
      track_menu_bar(AWnd, menu_bar_item_at(AWnd, point), false, point);
    break;
  case SC_KEYMENU: {
    // A space opens the system menu, zero enters the menu bar with no item chosen, and another
    // character picks the item with that mnemonic. Without a match there is only a beep.
    WCHAR key = static_cast<WCHAR>(ALParam);
    HMENU bar = GetMenu(AWnd);
    if (key == u' ') {
      track_system_menu(AWnd, POINT{0, 0}, true);
    } else if (key == 0) {
      if (bar) track_menu_bar(AWnd, -1, true, POINT{0, 0});
    } else if (int index = bar ? menu_mnemonic_index(bar, key) : -1; index >= 0) {
      track_menu_bar(AWnd, index, true, POINT{0, 0});
    } else {
      MessageBeep(0);
    }
    break;
  }
  default:
    // Context help, the task list and window switching are the shell's; nothing happens here.
    break;
  }
  return 0;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

BOOL DrawCaption(HWND AWnd, HDC ADC, const RECT* ARect, UINT AFlags) {
  if (!ADC || !ARect) return FALSE;
  CaptionState state = caption_state(AWnd);
  if (!AWnd) state = CaptionState{};
  NcLayout parts;
  // Dropping WS_SYSMENU yields a layout with no icon and no buttons, so the text has the full
  // width. The flags then add each part and take its room from the text.
  caption_parts(*ARect, state.Style & ~WS_SYSMENU, state.ExStyle, (AFlags & DC_SMALLCAP) != 0, parts);
  if (AFlags & DC_ICON) {
    int size = GetSystemMetrics(SM_CXSMICON);
    int y = ARect->top + (rect_height(*ARect) - size) / 2;
    parts.Icon = RECT{ARect->left + 2, y, ARect->left + 2 + size, y + size};
    parts.TextArea.left = parts.Icon.right + 2;
  }
  if (AFlags & DC_BUTTONS) {
    NcLayout buttons;
    caption_parts(*ARect, state.Style, state.ExStyle, (AFlags & DC_SMALLCAP) != 0, buttons);
    parts.Close = buttons.Close;
    parts.Max = buttons.Max;
    parts.Min = buttons.Min;
    parts.Help = buttons.Help;
    parts.TextArea.right = buttons.TextArea.right;
  }
  draw_caption_contents(ADC, *ARect, parts, state, AFlags);
  return TRUE;
}

namespace {

constexpr UINT_PTR kFlashTimerId = 0xFFFF0002;

// ARemaining counts the toggles left, this one included, and 0 means no limit. A count of 3 starts
// as 6 and steps down to 1, where the timer is killed and the flash cleared so the frame ends in
// its true state.
void flash_step(HWND AWnd, int ARemaining, bool AUntilForeground, UINT AInterval) {
  if (!IsWindow(AWnd)) return;
  FlashWindow(AWnd, TRUE);
  bool stop = ARemaining == 1 || (AUntilForeground && GetForegroundWindow() == AWnd);
  if (stop) {
    kill_internal_timer(AWnd, kFlashTimerId);
    FlashWindow(AWnd, FALSE);
    return;
  }
  set_internal_timer(AWnd, kFlashTimerId, AInterval, [AWnd, ARemaining, AUntilForeground, AInterval] {
    flash_step(AWnd, ARemaining > 0 ? ARemaining - 1 : 0, AUntilForeground, AInterval);
  });
}

} // namespace

BOOL FlashWindow(HWND AWnd, BOOL AInvert) {
  bool was;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return FALSE;
    // The answer is how the frame looked before this call, flash included.
    was = w->NcActive != w->Flashed;
    w->Flashed = AInvert ? !w->Flashed : false;
  }
  nc_paint(AWnd, nullptr);
  return was ? TRUE : FALSE;
}

BOOL FlashWindowEx(FLASHWINFO* AInfo) {
  if (!AInfo || AInfo->cbSize != sizeof(FLASHWINFO) || !IsWindow(AInfo->hwnd)) return FALSE;
  HWND hwnd = AInfo->hwnd;
  BOOL was = FlashWindow(hwnd, FALSE);
  // All flashing of a window uses one timer id, so killing it ends an earlier run before a new one
  // starts. A call without FLASHW_CAPTION, such as FLASHW_STOP, goes no further.
  kill_internal_timer(hwnd, kFlashTimerId);
  if (!(AInfo->dwFlags & FLASHW_CAPTION)) return was;
  UINT interval = AInfo->dwTimeout ? AInfo->dwTimeout : GetCaretBlinkTime();
  bool until_stopped = (AInfo->dwFlags & FLASHW_TIMER) != 0;
  // Each flash is two toggles: on and back off.
  int toggles = until_stopped ? 0 : static_cast<int>(std::max<UINT>(AInfo->uCount, 1)) * 2;
  // FLASHW_TIMERNOFG contains the FLASHW_TIMER bit, so the whole mask is compared; a plain bit
  // test would stop FLASHW_TIMER at the foreground too.
  flash_step(hwnd, toggles, (AInfo->dwFlags & FLASHW_TIMERNOFG) == FLASHW_TIMERNOFG, interval);
  return was;
}
