/*
 * Gives a program the types, constants and entry points it needs to run a window from creation to
 * destruction. A class record carries a WNDPROC into registration, CreateWindowExW makes windows
 * from that class, and the message loop (GetMessageW, TranslateMessage, DispatchMessageW) hands
 * each MSG back to that procedure, which passes what it does not handle to DefWindowProcW. The
 * numeric values and the field order of the structures are the contract between callers and the
 * window system, so changing either breaks both sides. Apart from a few small inline helpers, the
 * functions are declared here and defined elsewhere. The header for the standard controls comes
 * last so that it can build on everything above it.
 */
#pragma once
// The window system's functions, structures, messages and constants under the platform's names.

#include "platform/gdi/wingdi.h"
#include "platform/rtl/windef.h"
#include "platform/win/winbase.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using SENDASYNCPROC = void (*)(HWND, UINT, ULONG_PTR, LRESULT);

// Carries an atom's number in a pointer-typed argument, so that atom 0xC001 becomes the pointer
// value 0xC001. The result is a number in disguise: it may go where a class name is accepted, but
// reading characters through it is an invalid memory access.
inline LPCWSTR MAKEINTATOM(ATOM AAtom) { return MAKEINTRESOURCEW(AAtom); }

// ---------------------------------------------------------------------------------------------
// Structures

struct MSG {
  HWND hwnd;
  // Compare this with the WM_ values. WM_QUIT also arrives through this field, but it belongs to
  // the thread and not to a window, so hwnd is null for it.
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // A millisecond tick count that wraps around. Compare two times by subtracting them, not with a
  // plain less-than.
  DWORD time;
  // The cursor position in screen coordinates when the message was posted, which may differ from
  // where the cursor is now.
  POINT pt;
};
using LPMSG = MSG*;

// The extended class record differs from WNDCLASSW in its leading cbSize and trailing hIconSm. Set
// cbSize to sizeof(WNDCLASSEXW) before RegisterClassExW, because the call uses it to recognise the
// record.
struct WNDCLASSEXW {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  // Extra bytes shared by the whole class, against cbWndExtra, which reserves bytes for each
  // window separately. Both start as zero, and uninitialised rubbish in these fields makes
  // registration fail or waste memory.
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Either a real brush or a system colour index plus one cast to a brush handle; the one is added
  // so that colour index 0 differs from null. With null, nothing erases the background and the
  // window must paint it itself.
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
  HICON hIconSm;
};

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// What WM_NCCREATE and WM_CREATE receive through lParam. The fields run in the reverse order of
// CreateWindowExW's parameters, which is why cy comes before cx and y before x; take care with
// positional initialisers.
struct CREATESTRUCTW {
  // The last argument of CreateWindowExW, passed through untouched. A window procedure commonly
  // picks up its object pointer here during WM_NCCREATE and stores it under GWLP_USERDATA for
  // later messages.
  void* lpCreateParams;
  HINSTANCE hInstance;
  // For a child window this holds the control's identifier in place of a menu handle.
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Sent with WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED. During the first the receiver may edit
// the fields to alter the move; by the second the change has been made. Look at flags before
// trusting the numbers: with SWP_NOMOVE set, x and y are not a request to move.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

// WM_HELP's lParam: what help was asked for (a window or a menu) and where the mouse was.
constexpr int HELPINFO_WINDOW = 0x0001;
constexpr int HELPINFO_MENUITEM = 0x0002;
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  // A plain HANDLE because its meaning follows iContextType: a window for HELPINFO_WINDOW, a menu
  // for HELPINFO_MENUITEM. Check the type before casting.
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};

// The help commands an application passes to its help system.
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_SETPOPUP_POS = 0x000D;

// WM_NCCALCSIZE passes this record when wParam is TRUE; when it is FALSE, lParam points to a
// single RECT instead, so test wParam before casting.
struct NCCALCSIZE_PARAMS {
  // The meaning changes across the call. On entry the three are the proposed window rectangle, the
  // old window rectangle and the old client rectangle. On return the first must be the new client
  // rectangle, while the other two are the valid destination and source areas, used when the
  // answer contains WVR_VALIDRECTS.
  RECT rgrc[3];
  WINDOWPOS* lppos;
};

// WM_GETMINMAXINFO hands this over already filled with the system's defaults, so a handler changes
// just the limits it cares about and leaves the rest as they came.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Goes with WM_STYLECHANGING and WM_STYLECHANGED. A change to styleNew takes effect in the first
// message; in the second the style is already set. The wParam tells whether the normal or the
// extended style is meant (GWL_STYLE or GWL_EXSTYLE).
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};

// What a WH_CALLWNDPROC hook sees before a sent message reaches its window. The fields stand in
// the reverse order of the window procedure's parameters, so fill or read them by name.
struct CWPSTRUCT {
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

// The counterpart for WH_CALLWNDPROCRET: the same reversed layout with the window procedure's
// result in front, since this hook runs after the message was handled.
struct CWPRETSTRUCT {
  LRESULT lResult;
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
};

// The lParam of HCBT_CREATEWND. The hook may change position and size through lpcs and the
// stacking place through hwndInsertAfter before the window appears; a nonzero return cancels the
// creation.
struct CBT_CREATEWNDW {
  CREATESTRUCTW* lpcs;
  HWND hwndInsertAfter;
};

struct CBTACTIVATESTRUCT {
  BOOL fMouse;
  HWND hWndActive;
};

// Filled by BeginPaint and handed back unchanged to EndPaint, which needs it to release the device
// context. Keep it alive and unmodified between the two calls.
struct PAINTSTRUCT {
  HDC hdc;
  // Nonzero means the background still has to be erased, because WM_ERASEBKGND was not handled or
  // the class has no background brush. The painting code must then clear rcPaint itself.
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  // The window that is to receive the hover or leave message. A request serves once: after
  // WM_MOUSELEAVE arrives, tracking must be asked for again, which is usually done on the next
  // WM_MOUSEMOVE.
  HWND hwndTrack;
  DWORD dwHoverTime;
};

// Set cbSize before calling GetMonitorInfoW. With 4-byte numbers and 16-byte rectangles the size
// is 4 + 16 + 16 + 4 = 40 bytes.
struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  // The part of the monitor left over by the taskbar and docked bars. On a monitor to the left of
  // or above the primary one, the coordinates are negative.
  RECT rcWork;
  DWORD dwFlags;
};
// Deriving from MONITORINFO keeps the base fields in front, so a pointer to this record can be
// passed where GetMonitorInfoW expects the base. The function learns from cbSize that szDevice is
// present, so set it to sizeof(MONITORINFOEXW), not to the base size.
struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[32];
};
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);

// Here the size field is called length, and it must hold sizeof(WINDOWPLACEMENT) before either
// placement call.
struct WINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  // The restored rectangle, kept while the window is minimized or maximized. For windows without
  // WS_EX_TOOLWINDOW it is in workspace coordinates, which shift with a taskbar at the top or
  // left. Mixing it with GetWindowRect or SetWindowPos can make a window creep a little at each
  // save and restore.
  RECT rcNormalPosition;
};

struct WINDOWINFO {
  DWORD cbSize;
  RECT rcWindow;
  RECT rcClient;
  DWORD dwStyle;
  DWORD dwExStyle;
  DWORD dwWindowStatus; // WS_ACTIVECAPTION while the frame is drawn active
  UINT cxWindowBorders;
  UINT cyWindowBorders;
  ATOM atomWindowType;
  WORD wCreatorVersion;
};
constexpr DWORD WS_ACTIVECAPTION = 0x0001;

// A snapshot of one thread's input state, filled by GetGUIThreadInfo once cbSize is set. Other
// threads' windows can be seen here, whereas GetFocus and GetCapture report on the calling thread.
struct GUITHREADINFO {
  DWORD cbSize;
  DWORD flags;
  HWND hwndActive;
  HWND hwndFocus;
  HWND hwndCapture;
  HWND hwndMenuOwner;
  HWND hwndMoveSize;
  HWND hwndCaret;
  // In client coordinates of hwndCaret, not in screen coordinates.
  RECT rcCaret;
};

// ---------------------------------------------------------------------------------------------
// Window styles

constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit of a DWORD, which turns negative when the style is read through a signed LONG. Mask
// with the constant and compare with zero instead of testing the sign.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, WS_BORDER and WS_DLGFRAME together. A test for a caption must be (style & WS_CAPTION)
// == WS_CAPTION; a mere nonzero test also accepts a window that just has a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
// Shares its bit with WS_MINIMIZEBOX, as WS_TABSTOP does with WS_MAXIMIZEBOX. The group and
// tab-stop meanings apply to controls, the box meanings to windows with a system menu, so these
// bits can't be read without knowing the kind of window.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
// WS_OVERLAPPED contributes nothing, being zero, so the sum is 0x00CF0000. For the same reason a
// bit test for WS_OVERLAPPED is meaningless.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_MDICHILD = 0x00000040;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_RIGHT = 0x00001000;
constexpr DWORD WS_EX_RTLREADING = 0x00002000;
constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
// A window with this style stays invisible until SetLayeredWindowAttributes or UpdateLayeredWindow
// has given it its first content or opacity.
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr DWORD WS_EX_NOINHERITLAYOUT = 0x00100000;
constexpr DWORD WS_EX_LAYOUTRTL = 0x00400000;
constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;

// Class styles
constexpr UINT CS_VREDRAW = 0x0001;
// CS_HREDRAW and CS_VREDRAW invalidate the whole client area when its width or height changes.
// Without them just the newly exposed part is repainted, which leaves stale pixels if the layout
// depends on the size.
constexpr UINT CS_HREDRAW = 0x0002;
// Without this style the second press of a double click arrives as another button-down message,
// and no WM_LBUTTONDBLCLK is sent.
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;
constexpr UINT CS_DROPSHADOW = 0x00020000;

// The smallest int, far outside real coordinates, so it can't be confused with a position. In x it
// lets the system choose the place, in the width the size; for popup and child windows there is no
// such choice and zeros are used.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

inline const HWND HWND_DESKTOP = nullptr;
// The same null value as HWND_DESKTOP; which one is meant depends on the parameter. In
// SetWindowPos, null places the window at the top of its group.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = HandleFromNumber<HWND>(1);
// These small negative numbers are markers and not windows. Cast to the unsigned pointer type, -1,
// -2 and -3 become the highest values of the address range, which no real handle takes. They are
// valid in particular parameters: this one in SetWindowPos, HWND_MESSAGE as the parent at
// creation.
inline const HWND HWND_TOPMOST = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(-1));
inline const HWND HWND_NOTOPMOST = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(-2));
inline const HWND HWND_MESSAGE = HandleFromNumber<HWND>(static_cast<std::uintptr_t>(-3));
inline const HWND HWND_BROADCAST = HandleFromNumber<HWND>(0xFFFF);

// Window longs
constexpr int GWLP_WNDPROC = -4;
// Negative indexes name the built-in slots. Indexes from zero upwards are byte offsets into the
// memory reserved by cbWndExtra, so the two ranges can't collide.
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_HWNDPARENT = -8;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;
// The older names are plain aliases with the same indexes. They don't make the value smaller:
// procedures, instances and user data are pointer-sized, so read and write them with the LongPtr
// functions.
constexpr int GWL_WNDPROC = GWLP_WNDPROC;
constexpr int GWL_HINSTANCE = GWLP_HINSTANCE;
constexpr int GWL_HWNDPARENT = GWLP_HWNDPARENT;
constexpr int GWL_ID = GWLP_ID;
constexpr int GWL_USERDATA = GWLP_USERDATA;

// Class longs
constexpr int GCLP_MENUNAME = -8;
// Writing a class long affects the class and so the windows that share it, not just the one whose
// handle is passed.
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCLP_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCLP_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
constexpr int GCW_ATOM = -32;
constexpr int GCLP_HICONSM = -34;

// GetWindow
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
// Asks for the owner, which is a different relation from the parent: an owned popup is not clipped
// to its owner, but stays above it and is destroyed with it.
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT GW_ENABLEDPOPUP = 6;

// GetAncestor
constexpr UINT GA_PARENT = 1;
// GA_ROOT follows the parent chain to the top-level window; GA_ROOTOWNER also follows owners, so
// from a dialog it reaches the main window that owns it. GA_PARENT gives the true parent and,
// unlike GetParent, not an owner.
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// ChildWindowFromPointEx
constexpr UINT CWP_ALL = 0;
constexpr UINT CWP_SKIPINVISIBLE = 1;
constexpr UINT CWP_SKIPDISABLED = 2;
constexpr UINT CWP_SKIPTRANSPARENT = 4;

// ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Pairs such as SW_SHOWNORMAL and SW_NORMAL share one number. The values are commands and not
// flags, so they must not be combined: 1 | 2 would be read as SW_SHOWMAXIMIZED.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
constexpr int SW_FORCEMINIMIZE = 11;

// SetWindowPos
constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO flags switch off parts of SetWindowPos. To change just the stacking order, pass
// SWP_NOMOVE | SWP_NOSIZE, and the four coordinate arguments are ignored.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
// Forces WM_NCCALCSIZE even when the size stays the same. It is needed after changing frame styles
// through SetWindowLongPtrW, since the cached frame otherwise keeps its old shape.
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOSENDCHANGING = 0x0400;
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
constexpr UINT SWP_DEFERERASE = 0x2000;
constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;
constexpr UINT SWP_STATECHANGED = 0x8000;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

// WM_SIZE
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_NCHITTEST
constexpr LRESULT HTERROR = -2;
// Passes the hit on to the next window below that belongs to the same thread. Being negative, it
// must stay signed: a WORD taken from a packed parameter gives 65535 instead of -1.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = HTGROWBOX;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTREDUCE = HTMINBUTTON;
constexpr LRESULT HTZOOM = HTMAXBUTTON;
// From here to HTBOTTOMRIGHT the eight sizing codes run in the same order as the WMSZ_ values,
// shifted by nine: HTLEFT 10 corresponds to WMSZ_LEFT 1 and HTBOTTOMRIGHT 17 to WMSZ_BOTTOMRIGHT
// 8. Reordering either list breaks that conversion.
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;
constexpr LRESULT HTOBJECT = 19;
constexpr LRESULT HTCLOSE = 20;
constexpr LRESULT HTHELP = 21;

// WM_SYSCOMMAND
constexpr WPARAM SC_SIZE = 0xF000;
// The system uses the low four bits of the wParam for its own details, so mask with 0xFFF0 before
// comparing. A drag by the caption may arrive as 0xF012, which equals SC_MOVE after the mask.
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;
constexpr WPARAM SC_DEFAULT = 0xF160;
constexpr WPARAM SC_CONTEXTHELP = 0xF180;

// WM_PRINT
constexpr LPARAM PRF_CHECKVISIBLE = 0x01;
constexpr LPARAM PRF_NONCLIENT = 0x02;
constexpr LPARAM PRF_CLIENT = 0x04;
constexpr LPARAM PRF_ERASEBKGND = 0x08;
constexpr LPARAM PRF_CHILDREN = 0x10;
constexpr LPARAM PRF_OWNED = 0x20;

// ---------------------------------------------------------------------------------------------
// Messages

constexpr UINT WM_NULL = 0x0000;
// Creation sends WM_NCCREATE first and then WM_CREATE. Returning -1 here makes CreateWindowExW
// destroy the window and return null, whereas WM_NCCREATE refuses with FALSE.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
// Generated when the queue holds nothing more urgent and the window has an invalid area. It keeps
// coming until that area is validated, normally by BeginPaint, so a handler that just returns
// makes the loop spin.
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
// Ends the message loop: GetMessageW returns zero when it retrieves this message. Post it with
// PostQuitMessage, since it is not meant for a window procedure.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_WININICHANGE = WM_SETTINGCHANGE;
constexpr UINT WM_DEVMODECHANGE = 0x001B;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_TIMECHANGE = 0x001E;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_QUEUESYNC = 0x0023;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_GETOBJECT = 0x003D;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_INPUTLANGCHANGEREQUEST = 0x0050;
constexpr UINT WM_INPUTLANGCHANGE = 0x0051;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_USERCHANGED = 0x0054;
constexpr UINT WM_NOTIFYFORMAT = 0x0055;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_STYLECHANGING = 0x007C;
constexpr UINT WM_STYLECHANGED = 0x007D;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCCREATE = 0x0081;
// The last message a window receives, after WM_DESTROY and after its children are gone. An object
// tied to the window can be released here, but not earlier, because messages still arrive between
// the two.
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_SYNCPAINT = 0x0088;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_NCXBUTTONDOWN = 0x00AB;
constexpr UINT WM_NCXBUTTONUP = 0x00AC;
constexpr UINT WM_NCXBUTTONDBLCLK = 0x00AD;
// The FIRST and LAST names are range limits for the filters of GetMessageW and PeekMessageW, not
// messages of their own; here the lower limit has the same number as WM_KEYDOWN.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
constexpr UINT WM_IME_COMPOSITION = 0x010F;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_SYSTIMER = 0x0118;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_CHANGEUISTATE = 0x0127;
constexpr UINT WM_UPDATEUISTATE = 0x0128;
constexpr UINT WM_QUERYUISTATE = 0x0129;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// Its position is in screen coordinates, unlike the client coordinates of the button messages, so
// convert with ScreenToClient before hit testing.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDIRESTORE = 0x0223;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIMAXIMIZE = 0x0225;
constexpr UINT WM_MDIGETACTIVE = 0x0229;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_IME_SETCONTEXT = 0x0281;
constexpr UINT WM_IME_NOTIFY = 0x0282;
constexpr UINT WM_IME_CHAR = 0x0286;
constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
constexpr UINT WM_MOUSEHOVER = 0x02A1;
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_PRINTCLIENT = 0x0318;
constexpr UINT WM_APPCOMMAND = 0x0319;
constexpr UINT WM_THEMECHANGED = 0x031A;
// From here to 0x7FFF the numbers belong to the window class and may mean something different in
// each one. Don't broadcast them or send them to windows of unknown class.
constexpr UINT WM_USER = 0x0400;
// The range 0x8000 to 0xBFFF is for the application's own messages. Numbers from 0xC000 to 0xFFFF
// are handed out by RegisterWindowMessageW.
constexpr UINT WM_APP = 0x8000;

// Mouse message wParam
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr WPARAM MK_XBUTTON1 = 0x0020;
constexpr WPARAM MK_XBUTTON2 = 0x0040;
// One notch of an ordinary wheel. Finer wheels send smaller steps, so add the deltas up and keep
// the remainder: at three lines a notch, a delta of 40 is one line.
constexpr int WHEEL_DELTA = 120;
// The cast to short restores the sign that the unsigned high word loses. A wParam of 0xFF880000
// has the high word 0xFF88, which is 65416 unsigned but -120 as a short, one notch towards the
// user.
inline short GET_WHEEL_DELTA_WPARAM(WPARAM w) { return static_cast<short>(HIWORD(w)); }
inline WORD GET_KEYSTATE_WPARAM(WPARAM w) { return LOWORD(w); }

// PeekMessage
constexpr UINT PM_NOREMOVE = 0x0000;
// Without this flag PeekMessageW leaves the message in the queue, so a loop that dispatches what
// it peeks would handle the same message again and again.
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Queue status
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_SENDMESSAGE = 0x0040;
constexpr UINT QS_HOTKEY = 0x0080;
constexpr UINT QS_ALLPOSTMESSAGE = 0x0100;
constexpr UINT QS_RAWINPUT = 0x0400;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY | QS_RAWINPUT;
// The combined masks build on each other: QS_MOUSE is 0x0006, QS_INPUT 0x0407, this one 0x04BF,
// and QS_ALLINPUT adds sent messages to reach 0x04FF. QS_ALLPOSTMESSAGE is in none of them and
// must be asked for separately.
constexpr UINT QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr UINT QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

// SendMessageTimeout
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
constexpr UINT SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;
constexpr UINT SMTO_ERRORONEXIT = 0x0020;

// InSendMessageEx
constexpr DWORD ISMEX_NOSEND = 0x0;
// The InSendMessageEx result is a set of bits. The sender is still blocked when (result &
// (ISMEX_REPLIED | ISMEX_SEND)) == ISMEX_SEND; testing ISMEX_SEND alone would miss that
// ReplyMessage has already released it.
constexpr DWORD ISMEX_SEND = 0x1;
constexpr DWORD ISMEX_NOTIFY = 0x2;
constexpr DWORD ISMEX_CALLBACK = 0x4;
constexpr DWORD ISMEX_REPLIED = 0x8;

// Timers
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
// Milliseconds, as for USER_TIMER_MINIMUM. SetTimer moves an interval outside the two limits to
// the nearest one, so asking for 1 gives 10.
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Hooks
constexpr int WH_MSGFILTER = -1;
constexpr int WH_JOURNALRECORD = 0;
constexpr int WH_JOURNALPLAYBACK = 1;
constexpr int WH_KEYBOARD = 2;
constexpr int WH_GETMESSAGE = 3;
constexpr int WH_CALLWNDPROC = 4;
constexpr int WH_CBT = 5;
constexpr int WH_SYSMSGFILTER = 6;
constexpr int WH_MOUSE = 7;
constexpr int WH_DEBUG = 9;
constexpr int WH_SHELL = 10;
constexpr int WH_FOREGROUNDIDLE = 11;
constexpr int WH_CALLWNDPROCRET = 12;
// The low-level hooks run in the context of the thread that installed them, so that thread needs a
// running message loop. A slow callback delays input for the whole desktop.
constexpr int WH_KEYBOARD_LL = 13;
constexpr int WH_MOUSE_LL = 14;

constexpr int HC_ACTION = 0;
constexpr int HC_GETNEXT = 1;
constexpr int HC_SKIP = 2;
// The message was peeked without being removed, so the hook may see it again. Counting or acting
// on it here would do the work twice.
constexpr int HC_NOREMOVE = 3;

constexpr int HCBT_MOVESIZE = 0;
constexpr int HCBT_MINMAX = 1;
constexpr int HCBT_QS = 2;
constexpr int HCBT_CREATEWND = 3;
constexpr int HCBT_DESTROYWND = 4;
constexpr int HCBT_ACTIVATE = 5;
constexpr int HCBT_CLICKSKIPPED = 6;
constexpr int HCBT_KEYSKIPPED = 7;
constexpr int HCBT_SYSCOMMAND = 8;
constexpr int HCBT_SETFOCUS = 9;

// TrackMouseEvent
constexpr DWORD TME_HOVER = 0x00000001;
// Leave detection is not automatic: without a TrackMouseEvent request carrying this flag, no
// WM_MOUSELEAVE is sent. Add TME_NONCLIENT to watch the frame instead of the client area.
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_NONCLIENT = 0x00000010;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// RedrawWindow
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
// Flags come in opposing pairs: this one undoes RDW_INVALIDATE, RDW_NOERASE undoes a pending
// RDW_ERASE, and RDW_NOFRAME does the same for RDW_FRAME. RDW_ERASE and RDW_FRAME have effect just
// in company with RDW_INVALIDATE.
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// ScrollWindowEx
constexpr UINT SW_SCROLLCHILDREN = 0x0001;
// These flags share the SW_ prefix with the ShowWindow commands but are a separate set of
// combinable bits. SW_INVALIDATE has the number of SW_SHOWMINIMIZED, and the compiler accepts a
// mix-up.
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// GetDCEx
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_NORESETATTRS = 0x00000004;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
constexpr DWORD DCX_VALIDATE = 0x00200000;

// Monitors
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
// Chooses what the MonitorFrom functions return when nothing matches. With MONITOR_DEFAULTTONULL
// the result may be null and must be checked; with this value or MONITOR_DEFAULTTONEAREST a
// monitor is returned.
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

// Layered windows
constexpr DWORD LWA_COLORKEY = 0x00000001;
constexpr DWORD LWA_ALPHA = 0x00000002;

// MessageBeep
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
// The icon values are numbers in a field and not separate bits: 0x30 contains both 0x10 and 0x20.
// Compare the masked field for equality, or an exclamation will pass as a hand.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONASTERISK = 0x00000040;

// Clipboard formats
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
// Text in this format lies in a global memory block and ends with a null character. The system
// converts between this format and CF_TEXT or CF_OEMTEXT on request, so offering one of them is
// enough.
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_HDROP = 15;
constexpr UINT CF_LOCALE = 16;
constexpr UINT CF_DIBV5 = 17;

// Virtual keys
constexpr BYTE VK_LBUTTON = 0x01;
constexpr BYTE VK_RBUTTON = 0x02;
constexpr BYTE VK_CANCEL = 0x03;
constexpr BYTE VK_MBUTTON = 0x04;
constexpr BYTE VK_XBUTTON1 = 0x05;
constexpr BYTE VK_XBUTTON2 = 0x06;
constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_CLEAR = 0x0C;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_PAUSE = 0x13;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_SELECT = 0x29;
constexpr BYTE VK_PRINT = 0x2A;
constexpr BYTE VK_SNAPSHOT = 0x2C;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
constexpr BYTE VK_HELP = 0x2F;
constexpr BYTE VK_LWIN = 0x5B;
constexpr BYTE VK_RWIN = 0x5C;
constexpr BYTE VK_APPS = 0x5D;
// The ten digits are consecutive, so digit n is VK_NUMPAD0 + n: 5 gives 0x65. The keys of the main
// row and the letters need no names here, as their codes equal the characters '0' to '9' and 'A'
// to 'Z'.
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SEPARATOR = 0x6C;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F2 = 0x71;
constexpr BYTE VK_F3 = 0x72;
constexpr BYTE VK_F4 = 0x73;
constexpr BYTE VK_F5 = 0x74;
constexpr BYTE VK_F6 = 0x75;
constexpr BYTE VK_F7 = 0x76;
constexpr BYTE VK_F8 = 0x77;
constexpr BYTE VK_F9 = 0x78;
constexpr BYTE VK_F10 = 0x79;
constexpr BYTE VK_F11 = 0x7A;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_NUMLOCK = 0x90;
constexpr BYTE VK_SCROLL = 0x91;
// The left and right codes serve GetKeyState and GetAsyncKeyState. Keyboard messages carry the
// neutral VK_SHIFT, VK_CONTROL or VK_MENU, so comparing their wParam with a sided code does not
// match.
constexpr BYTE VK_LSHIFT = 0xA0;
constexpr BYTE VK_RSHIFT = 0xA1;
constexpr BYTE VK_LCONTROL = 0xA2;
constexpr BYTE VK_RCONTROL = 0xA3;
constexpr BYTE VK_LMENU = 0xA4;
constexpr BYTE VK_RMENU = 0xA5;
// The character on an OEM key depends on the keyboard layout. Translate through WM_CHAR or
// MapVirtualKeyW instead of assuming a fixed symbol.
constexpr BYTE VK_OEM_1 = 0xBA;
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;
constexpr BYTE VK_OEM_2 = 0xBF;
constexpr BYTE VK_OEM_3 = 0xC0;
constexpr BYTE VK_OEM_4 = 0xDB;
constexpr BYTE VK_OEM_5 = 0xDC;
constexpr BYTE VK_OEM_6 = 0xDD;
constexpr BYTE VK_OEM_7 = 0xDE;
constexpr BYTE VK_OEM_102 = 0xE2;
constexpr BYTE VK_PROCESSKEY = 0xE5;

// MapVirtualKey
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;
constexpr UINT MAPVK_VSC_TO_VK_EX = 3;

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_DEBUG = 22;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMOUSEBUTTONS = 43;
constexpr int SM_SECURE = 44;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CXMINSPACING = 47;
constexpr int SM_CYMINSPACING = 48;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXSMSIZE = 52;
constexpr int SM_CYSMSIZE = 53;
constexpr int SM_CXMENUSIZE = 54;
constexpr int SM_CYMENUSIZE = 55;
constexpr int SM_ARRANGE = 56;
constexpr int SM_CXMINIMIZED = 57;
constexpr int SM_CYMINIMIZED = 58;
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;
constexpr int SM_CXMAXIMIZED = 61;
constexpr int SM_CYMAXIMIZED = 62;
constexpr int SM_NETWORK = 63;
// SM_ARRANGE: where minimized windows go.
constexpr int ARW_BOTTOMLEFT = 0x0000;
// Equal to ARW_BOTTOMLEFT, both being zero: the default starts at the bottom left and runs to the
// right. Neither can be found with a bit test.
constexpr int ARW_RIGHT = 0x0000;
constexpr int ARW_HIDE = 0x0008;
constexpr int SM_CLEANBOOT = 67;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_SHOWSOUNDS = 70;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_SLOWMACHINE = 73;
constexpr int SM_MIDEASTENABLED = 74;
constexpr int SM_MOUSEWHEELPRESENT = 75;
// The left edge of the rectangle around all monitors. It is negative when a monitor stands left of
// the primary one, so zero must not be taken as the smallest coordinate.
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;
constexpr int SM_IMMENABLED = 82;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
constexpr int SM_TABLETPC = 86;
constexpr int SM_MEDIACENTER = 87;
constexpr int SM_STARTER = 88;
constexpr int SM_SERVERR2 = 89;
constexpr int SM_MOUSEHORIZONTALWHEELPRESENT = 91;
// Part of a sizing frame's real thickness. Adding SM_CXFRAME alone gives a frame that is too
// narrow on desktops where this padding is not zero.
constexpr int SM_CXPADDEDBORDER = 92;
constexpr int SM_REMOTESESSION = 0x1000;
constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME;
constexpr int SM_CYFIXEDFRAME = SM_CYDLGFRAME;
constexpr int SM_CXSIZEFRAME = SM_CXFRAME;
constexpr int SM_CYSIZEFRAME = SM_CYFRAME;

// Caption bar and menu-bar sizes
constexpr int ICON_SMALL = 0;
constexpr int ICON_BIG = 1;
// Used with WM_GETICON: it asks for the small icon and lets the system supply one when the
// application has set none. WM_SETICON takes ICON_SMALL or ICON_BIG and returns the previous icon,
// which the caller still owns.
constexpr int ICON_SMALL2 = 2;

// ---------------------------------------------------------------------------------------------
// Classes

ATOM RegisterClassExW(const WNDCLASSEXW* AClass);
ATOM RegisterClassW(const WNDCLASSW* AClass);
// Destroy the windows of the class first; while one exists the call fails. A module that registers
// classes must do this before it unloads, or the class keeps pointing at a procedure that is gone.
BOOL UnregisterClassW(LPCWSTR AClassName, HINSTANCE AInstance);
BOOL GetClassInfoExW(HINSTANCE AInstance, LPCWSTR AClassName, WNDCLASSEXW* AClass);
BOOL GetClassInfoW(HINSTANCE AInstance, LPCWSTR AClassName, WNDCLASSW* AClass);
int GetClassNameW(HWND AWnd, LPWSTR AName, int AMaxCount);
ULONG_PTR GetClassLongPtrW(HWND AWnd, int AIndex);
ULONG_PTR SetClassLongPtrW(HWND AWnd, int AIndex, LONG_PTR AValue);
DWORD GetClassLongW(HWND AWnd, int AIndex);

// Windows
HWND CreateWindowExW(DWORD AExStyle, LPCWSTR AClassName, LPCWSTR AWindowName, DWORD AStyle, int X, int Y,
                     int AWidth, int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance, void* AParam);
// Forwards to CreateWindowExW with an extended style of zero, so the two behave alike otherwise.
// The procedure receives messages before this returns, which means code in WM_CREATE can't rely on
// the caller having stored the returned handle.
inline HWND CreateWindowW(LPCWSTR AClassName, LPCWSTR AWindowName, DWORD AStyle, int X, int Y, int AWidth,
                          int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance, void* AParam) {
  return CreateWindowExW(0, AClassName, AWindowName, AStyle, X, Y, AWidth, AHeight, AParent, AMenu, AInstance,
                         AParam);
}
BOOL DestroyWindow(HWND AWnd);
BOOL IsWindow(HWND AWnd);
BOOL IsWindowVisible(HWND AWnd);
BOOL IsWindowEnabled(HWND AWnd);
BOOL EnableWindow(HWND AWnd, BOOL AEnable);
BOOL IsChild(HWND AParent, HWND AWnd);
BOOL IsIconic(HWND AWnd);
BOOL IsZoomed(HWND AWnd);
BOOL IsWindowUnicode(HWND AWnd);
// Returns the parent of a child window but the owner of a popup, and null for a window with
// neither. Use GetAncestor with GA_PARENT where the difference matters.
HWND GetParent(HWND AWnd);
// Changes the parent and returns the old one, but leaves the styles alone. Turning a top-level
// window into a child also needs WS_POPUP cleared and WS_CHILD set beforehand, and the reverse
// order when going back to a null parent.
HWND SetParent(HWND AWnd, HWND ANewParent);
HWND GetAncestor(HWND AWnd, UINT AFlags);
HWND GetWindow(HWND AWnd, UINT ACmd);
HWND GetTopWindow(HWND AWnd);
HWND GetNextWindow(HWND AWnd, UINT ACmd);
HWND GetDesktopWindow();
HWND GetLastActivePopup(HWND AWnd);
// Calls AProc for each top-level window until it returns FALSE, and then returns FALSE itself. A
// false result can therefore mean that the callback stopped early, not that an error occurred.
BOOL EnumWindows(WNDENUMPROC AProc, LPARAM AParam);
BOOL EnumChildWindows(HWND AParent, WNDENUMPROC AProc, LPARAM AParam);
BOOL EnumThreadWindows(DWORD AThreadId, WNDENUMPROC AProc, LPARAM AParam);
HWND FindWindowW(LPCWSTR AClassName, LPCWSTR AWindowName);
// Searches after AChildAfter, so passing the previous result walks through windows of the same
// class; null starts at the first child. A null class or title matches any.
HWND FindWindowExW(HWND AParent, HWND AChildAfter, LPCWSTR AClassName, LPCWSTR AWindowName);
DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId);
LONG_PTR GetWindowLongPtrW(HWND AWnd, int AIndex);
// Returns the previous value, and zero may be a legitimate one. To tell it from a failure, clear
// the last error before the call and read it afterwards. Some data is cached, so a style change
// shows fully after SetWindowPos with SWP_FRAMECHANGED.
LONG_PTR SetWindowLongPtrW(HWND AWnd, int AIndex, LONG_PTR AValue);
// Gives 32 bits, which cuts off a pointer in a 64-bit program. It suits styles and identifiers;
// use GetWindowLongPtrW for procedures and user data.
LONG GetWindowLongW(HWND AWnd, int AIndex);
LONG SetWindowLongW(HWND AWnd, int AIndex, LONG AValue);
WORD GetWindowWord(HWND AWnd, int AIndex);
int GetDlgCtrlID(HWND AWnd);
HWND GetDlgItem(HWND ADialog, int AId);
// AMaxCount includes the terminating null while the return value does not. With room for 4, the
// title "Hello" comes back as "Hel" and the result is 3. Zero may mean an empty title or a
// failure.
int GetWindowTextW(HWND AWnd, LPWSTR AText, int AMaxCount);
int GetWindowTextLengthW(HWND AWnd);
BOOL SetWindowTextW(HWND AWnd, LPCWSTR AText);
BOOL SetPropW(HWND AWnd, LPCWSTR AName, HANDLE AData);
HANDLE GetPropW(HWND AWnd, LPCWSTR AName);
// Returns the stored data so that the caller can free it. A window must remove the properties it
// set before it is destroyed, because the system does not know what the handles refer to.
HANDLE RemovePropW(HWND AWnd, LPCWSTR AName);
// The right way to reach a procedure that was replaced by subclassing. The value obtained from the
// window may be a special handle instead of a code address, so calling it directly can crash.
LRESULT CallWindowProcW(WNDPROC AProc, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
LRESULT DefWindowProcW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

// Multiple-document windows: an "MDICLIENT" window inside a frame window holds the child windows.
constexpr DWORD MDIS_ALLCHILDSTYLES = 0x0001;
// Passed through the last argument of CreateWindowExW when the "MDICLIENT" window is made, and so
// found in lpCreateParams.
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  // Menu items for the child windows are numbered upwards from here as children are created. Keep
  // the range clear of the frame's own command identifiers, or choosing a window triggers a
  // command.
  UINT idFirstChild;
};
struct MDICREATESTRUCTW {
  LPCWSTR szClass;
  LPCWSTR szTitle;
  HANDLE hOwner;
  int x;
  int y;
  int cx;
  int cy;
  DWORD style;
  LPARAM lParam;
};
// Replaces DefWindowProcW in a frame window. WM_COMMAND, WM_MENUCHAR, WM_SETFOCUS and WM_SIZE must
// reach it even when the frame handles them, since it uses them to switch, focus and resize the
// child windows.
LRESULT DefFrameProcW(HWND AWnd, HWND AMDIClient, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
LRESULT DefMDIChildProcW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
HWND CreateMDIWindowW(LPCWSTR AClassName, LPCWSTR AWindowName, DWORD AStyle, int X, int Y, int AWidth,
                      int AHeight, HWND AParent, HINSTANCE AInstance, LPARAM ALParam);

// Position and size
BOOL ShowWindow(HWND AWnd, int ACmdShow);
BOOL ShowOwnedPopups(HWND AWnd, BOOL AShow);
BOOL SetWindowPos(HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags);
BOOL MoveWindow(HWND AWnd, int X, int Y, int AWidth, int AHeight, BOOL ARepaint);
BOOL BringWindowToTop(HWND AWnd);
BOOL GetWindowRect(HWND AWnd, LPRECT ARect);
// The client rectangle starts at 0, 0, so right and bottom are the width and height. GetWindowRect
// answers in screen coordinates, where the size must be found by subtraction.
BOOL GetClientRect(HWND AWnd, LPRECT ARect);
BOOL ClientToScreen(HWND AWnd, LPPOINT APoint);
BOOL ScreenToClient(HWND AWnd, LPPOINT APoint);
// Null for either window means the screen. The result packs the shift, horizontal in the low word
// and vertical in the high word, and is also zero when the windows share an origin. For mirrored
// windows pass a rectangle as two points in one call, so that left and right are kept in order.
int MapWindowPoints(HWND AFrom, HWND ATo, LPPOINT APoints, UINT ACount);
// Turns a wanted client rectangle into the window rectangle around it, growing ARect in place.
// Scroll bars are not counted and a menu is taken as one row, so add scroll-bar sizes by hand when
// those styles are set.
BOOL AdjustWindowRectEx(LPRECT ARect, DWORD AStyle, BOOL AMenu, DWORD AExStyle);
BOOL AdjustWindowRect(LPRECT ARect, DWORD AStyle, BOOL AMenu);
BOOL GetWindowPlacement(HWND AWnd, WINDOWPLACEMENT* APlacement);
BOOL SetWindowPlacement(HWND AWnd, const WINDOWPLACEMENT* APlacement);
BOOL GetWindowInfo(HWND AWnd, WINDOWINFO* AInfo);
HWND WindowFromPoint(POINT APoint);
HWND ChildWindowFromPoint(HWND AParent, POINT APoint);
HWND ChildWindowFromPointEx(HWND AParent, POINT APoint, UINT AFlags);
// On success the system takes ownership of the region: don't use or delete the handle afterwards.
// Its coordinates are relative to the window's upper-left corner, not to the client area. Null
// removes the region.
int SetWindowRgn(HWND AWnd, HRGN ARegion, BOOL ARedraw);
int GetWindowRgn(HWND AWnd, HRGN ARegion);
BOOL SetLayeredWindowAttributes(HWND AWnd, COLORREF AKey, BYTE AAlpha, DWORD AFlags);
BOOL GetLayeredWindowAttributes(HWND AWnd, COLORREF* AKey, BYTE* AAlpha, DWORD* AFlags);

// Messages
LRESULT SendMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// Zero means failure or timeout; the receiver's own answer goes to AResult. After a timeout the
// receiver may still handle the message later, so lParam must not point to memory that the caller
// is about to release.
LRESULT SendMessageTimeoutW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam, UINT AFlags, UINT ATimeout,
                            DWORD_PTR* AResult);
BOOL SendNotifyMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// Returns without waiting for the message to be handled, so a pointer to a local variable is stale
// by the time it is used. A null window posts to the calling thread's queue, where
// DispatchMessageW has no window to deliver it to.
BOOL PostMessageW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
BOOL PostThreadMessageW(DWORD AThreadId, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
void PostQuitMessage(int AExitCode);
// Despite BOOL there are three results: positive for a message, 0 for WM_QUIT and -1 for an error
// such as an invalid window. A bare while (GetMessageW(...)) treats -1 as true and loops on the
// error, so test for greater than zero.
BOOL GetMessageW(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax);
BOOL PeekMessageW(LPMSG AMsg, HWND AWnd, UINT AFilterMin, UINT AFilterMax, UINT ARemove);
BOOL TranslateMessage(const MSG* AMsg);
// Calls the window's procedure and returns its result. A WM_TIMER message with a TIMERPROC in
// lParam goes to that callback instead, which is why such timers do nothing if the loop stops
// dispatching.
LRESULT DispatchMessageW(const MSG* AMsg);
BOOL WaitMessage();
DWORD GetQueueStatus(UINT AFlags);
BOOL GetInputState();
LONG GetMessageTime();
// Packs x in the low word and y in the high word as signed 16-bit values. Convert each to short,
// or positions on monitors left of or above the primary one turn into large positive numbers.
DWORD GetMessagePos();
LPARAM GetMessageExtraInfo();
BOOL InSendMessage();
DWORD InSendMessageEx(void* AReserved);
// Releases a sender waiting in another thread before the handler has finished. Call it ahead of
// anything that opens a modal loop, or the sending thread stays blocked throughout.
BOOL ReplyMessage(LRESULT AResult);
UINT RegisterWindowMessageW(LPCWSTR AName);

// Timers
UINT_PTR SetTimer(HWND AWnd, UINT_PTR AId, UINT AElapse, TIMERPROC AProc);
// Takes the id from SetTimer. With a null window, SetTimer chooses the id itself and the returned
// value is the one to pass here. A WM_TIMER already in the queue is not removed, so a handler may
// run once more after this.
BOOL KillTimer(HWND AWnd, UINT_PTR AId);

// Hooks
HHOOK SetWindowsHookExW(int AIdHook, HOOKPROC AProc, HINSTANCE AModule, DWORD AThreadId);
BOOL UnhookWindowsHookEx(HHOOK AHook);
// A hook procedure passes its parameters on through here, and must do so without other processing
// when the code is negative. Not calling it keeps other hooks in the chain from seeing the event.
LRESULT CallNextHookEx(HHOOK AHook, int ACode, WPARAM AWParam, LPARAM ALParam);

// Keyboard
SHORT GetKeyState(int AVirtKey);
// Reports the key at this instant, with the top bit set while it is down, so a negative SHORT
// means pressed. GetKeyState instead gives the state as of the message being handled, which suits
// shortcut checks.
SHORT GetAsyncKeyState(int AVirtKey);
BOOL GetKeyboardState(BYTE* AKeyState);
BOOL SetKeyboardState(const BYTE* AKeyState);
UINT MapVirtualKeyW(UINT ACode, UINT AMapType);
// The low byte is the virtual key and the high byte the shift state, 1 for Shift, 2 for Ctrl, 4
// for Alt. On a US layout 'A' gives 0x0141; -1 means no key produces the character.
SHORT VkKeyScanW(WCHAR AChar);
// The result is a character count, 0 for no translation, or negative for a dead key. The call can
// change the keyboard's stored dead-key state, so an extra call made just to look may spoil the
// next typed accent. Use the count and don't rely on a terminating null.
int ToUnicode(UINT AVirtKey, UINT AScanCode, const BYTE* AKeyState, LPWSTR ABuffer, int ABufferSize,
              UINT AFlags);
int GetKeyNameTextW(LONG ALParam, LPWSTR AText, int ASize);

// Mouse, capture and cursor
HWND SetCapture(HWND AWnd);
// Ends the redirection begun by SetCapture, and the window losing it gets WM_CAPTURECHANGED.
// Capture can also be taken away without this call, so cleanup of a drag belongs in that message.
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* AEvent);
BOOL GetCursorPos(LPPOINT APoint);
BOOL SetCursorPos(int X, int Y);
HCURSOR SetCursor(HCURSOR ACursor);
HCURSOR GetCursor();
// Adjusts a counter and returns its new value; the cursor shows while the count is zero or more.
// Two hides need two shows, so keep the calls balanced.
int ShowCursor(BOOL AShow);
BOOL DragDetect(HWND AWnd, POINT APoint);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT AInterval);
BOOL SwapMouseButton(BOOL ASwap);

// Focus and activation
HWND SetFocus(HWND AWnd);
HWND GetFocus();
HWND SetActiveWindow(HWND AWnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND AWnd);
HWND GetForegroundWindow();
BOOL GetGUIThreadInfo(DWORD AThreadId, GUITHREADINFO* AInfo);

// Painting
HDC BeginPaint(HWND AWnd, PAINTSTRUCT* APaint);
// Must follow each BeginPaint with the same record. It releases the device context and brings back
// the caret that BeginPaint hid.
BOOL EndPaint(HWND AWnd, const PAINTSTRUCT* APaint);
HDC GetDC(HWND AWnd);
HDC GetWindowDC(HWND AWnd);
HDC GetDCEx(HWND AWnd, HRGN AClip, DWORD AFlags);
// Gives back what GetDC, GetWindowDC or GetDCEx returned, from the same thread that obtained it. A
// context from BeginPaint goes to EndPaint instead.
int ReleaseDC(HWND AWnd, HDC ADC);
HWND WindowFromDC(HDC ADC);
BOOL InvalidateRect(HWND AWnd, const RECT* ARect, BOOL AErase);
BOOL InvalidateRgn(HWND AWnd, HRGN ARegion, BOOL AErase);
BOOL ValidateRect(HWND AWnd, const RECT* ARect);
BOOL ValidateRgn(HWND AWnd, HRGN ARegion);
// Call it before BeginPaint, which validates the update area and would leave this with an empty
// rectangle.
BOOL GetUpdateRect(HWND AWnd, LPRECT ARect, BOOL AErase);
int GetUpdateRgn(HWND AWnd, HRGN ARegion, BOOL AErase);
BOOL UpdateWindow(HWND AWnd);
BOOL RedrawWindow(HWND AWnd, const RECT* AUpdate, HRGN ARegion, UINT AFlags);
BOOL LockWindowUpdate(HWND AWnd);
// Moves pixels and reports the uncovered area through AUpdate or AUpdateRect. That area is
// invalidated just when AFlags has SW_INVALIDATE; otherwise the caller must repaint it.
int ScrollWindowEx(HWND AWnd, int DX, int DY, const RECT* AScroll, const RECT* AClip, HRGN AUpdate,
                   LPRECT AUpdateRect, UINT AFlags);
BOOL ScrollWindow(HWND AWnd, int DX, int DY, const RECT* AScroll, const RECT* AClip);

// Carets
BOOL CreateCaret(HWND AWnd, HBITMAP ABitmap, int AWidth, int AHeight);
// A message queue has one caret, so create it on WM_SETFOCUS and destroy it on WM_KILLFOCUS.
// HideCaret calls add up, and each needs its own ShowCaret before the caret is seen again.
BOOL DestroyCaret();
BOOL ShowCaret(HWND AWnd);
BOOL HideCaret(HWND AWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT APoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT AMilliseconds);

BOOL MessageBeep(UINT AType);

// Clipboard
BOOL OpenClipboard(HWND AOwner);
BOOL CloseClipboard();
// Call after OpenClipboard and before SetClipboardData: it frees the old contents and makes the
// window that opened the clipboard its owner. If it was opened with a null window, the owner
// becomes null and setting data fails.
BOOL EmptyClipboard();
// After success the system owns AData and the caller must neither free nor change it; after
// failure it still belongs to the caller. A null handle promises the format for later, to be
// supplied on WM_RENDERFORMAT.
HANDLE SetClipboardData(UINT AFormat, HANDLE AData);
// The returned handle stays the clipboard's property. Copy the contents before CloseClipboard and
// don't free the handle.
HANDLE GetClipboardData(UINT AFormat);
BOOL IsClipboardFormatAvailable(UINT AFormat);
int CountClipboardFormats();
UINT EnumClipboardFormats(UINT AFormat);
UINT RegisterClipboardFormatW(LPCWSTR AName);
int GetClipboardFormatNameW(UINT AFormat, LPWSTR AName, int AMaxCount);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
DWORD GetClipboardSequenceNumber();

// Metrics and monitors
int GetSystemMetrics(int AIndex);
HMONITOR MonitorFromPoint(POINT APoint, DWORD AFlags);
HMONITOR MonitorFromRect(const RECT* ARect, DWORD AFlags);
HMONITOR MonitorFromWindow(HWND AWnd, DWORD AFlags);
BOOL GetMonitorInfoW(HMONITOR AMonitor, MONITORINFO* AInfo);
BOOL EnumDisplayMonitors(HDC ADC, const RECT* AClip, MONITORENUMPROC AProc, LPARAM AParam);

// ---------------------------------------------------------------------------------------------
// Geometry, the non-client area, regions and layered windows

constexpr UINT WPF_SETMINPOSITION = 0x0001;
// The minimized window goes back to maximized, not to rcNormalPosition, the next time it is
// restored.
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
constexpr UINT WPF_ASYNCWINDOWPLACEMENT = 0x0004;

constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_SIZING edges
constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// WM_NCCALCSIZE answers
constexpr LRESULT WVR_ALIGNTOP = 0x0010;
constexpr LRESULT WVR_ALIGNLEFT = 0x0020;
constexpr LRESULT WVR_ALIGNBOTTOM = 0x0040;
constexpr LRESULT WVR_ALIGNRIGHT = 0x0080;
constexpr LRESULT WVR_HREDRAW = 0x0100;
constexpr LRESULT WVR_VREDRAW = 0x0200;
// Both redraw bits, 0x0300, ask for the whole client area to be repainted after a size change in
// either direction. Otherwise the old pixels are kept and aligned as the WVR_ALIGN bits say.
constexpr LRESULT WVR_REDRAW = WVR_HREDRAW | WVR_VREDRAW;
constexpr LRESULT WVR_VALIDRECTS = 0x0400;

// DrawCaption
constexpr UINT DC_ACTIVE = 0x0001;
constexpr UINT DC_SMALLCAP = 0x0002;
constexpr UINT DC_ICON = 0x0004;
constexpr UINT DC_TEXT = 0x0008;
constexpr UINT DC_INBUTTON = 0x0010;
constexpr UINT DC_GRADIENT = 0x0020;
constexpr UINT DC_BUTTONS = 0x1000;

// FlashWindowEx
constexpr DWORD FLASHW_STOP = 0;
constexpr DWORD FLASHW_CAPTION = 0x00000001;
constexpr DWORD FLASHW_TRAY = 0x00000002;
constexpr DWORD FLASHW_ALL = FLASHW_CAPTION | FLASHW_TRAY;
constexpr DWORD FLASHW_TIMER = 0x00000004;
// Equals 0x0008 | FLASHW_TIMER, so a test for FLASHW_TIMER succeeds for both. Check for this full
// value first: it flashes until the window comes to the foreground, while the plain timer goes on
// until FLASHW_STOP.
constexpr DWORD FLASHW_TIMERNOFG = 0x0000000C;
struct FLASHWINFO {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  // Milliseconds between flashes; zero selects the caret's blink rate.
  DWORD dwTimeout;
};

// UpdateLayeredWindow
constexpr DWORD ULW_COLORKEY = 0x00000001;
constexpr DWORD ULW_ALPHA = 0x00000002;
constexpr DWORD ULW_OPAQUE = 0x00000004;

// AnimateWindow
constexpr DWORD AW_HOR_POSITIVE = 0x00000001;
constexpr DWORD AW_HOR_NEGATIVE = 0x00000002;
constexpr DWORD AW_VER_POSITIVE = 0x00000004;
constexpr DWORD AW_VER_NEGATIVE = 0x00000008;
constexpr DWORD AW_CENTER = 0x00000010;
// Plays the effect while hiding; without it the window is being shown. It does not combine with
// AW_ACTIVATE, as a window on its way out can't be activated.
constexpr DWORD AW_HIDE = 0x00010000;
constexpr DWORD AW_ACTIVATE = 0x00020000;
constexpr DWORD AW_SLIDE = 0x00040000;
constexpr DWORD AW_BLEND = 0x00080000;

// ---------------------------------------------------------------------------------------------
// Menus

constexpr UINT MF_INSERT = 0x00000000;
// Numbers in this list repeat, and the function receiving them decides the meaning. 0x0080 is
// MF_CHANGE, MF_HILITE and MF_END, while 0x0100 is both MF_APPEND and MF_OWNERDRAW.
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
// Being zero, this is the default: a position passed without MF_BYPOSITION is searched for as a
// command identifier, submenus included, and may hit an unrelated item.
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;
constexpr UINT MF_END = 0x00000080;

constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTORDER = 0x00002000;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;

// The value 3 is MF_GRAYED | MF_DISABLED, and MFS_DISABLED is the same number. Unlike the older
// flags, this set has no way to say disabled but not grayed.
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
// The older combined selector for fType and dwTypeData. Do not mix it with MIIM_STRING,
// MIIM_BITMAP or MIIM_FTYPE, which replaced it and allow an item to have text and a bitmap
// together.
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

// Item bitmaps the menu draws itself.
inline const HBITMAP HBMMENU_CALLBACK = HandleFromNumber<HBITMAP>(static_cast<std::uintptr_t>(-1));
// These are small numbers in a handle type and not real bitmaps. They are meant for hbmpItem;
// selecting them into a device context or deleting them is an error.
inline const HBITMAP HBMMENU_SYSTEM = HandleFromNumber<HBITMAP>(1);
inline const HBITMAP HBMMENU_MBAR_RESTORE = HandleFromNumber<HBITMAP>(2);
inline const HBITMAP HBMMENU_MBAR_MINIMIZE = HandleFromNumber<HBITMAP>(3);
inline const HBITMAP HBMMENU_MBAR_CLOSE = HandleFromNumber<HBITMAP>(5);
inline const HBITMAP HBMMENU_MBAR_CLOSE_D = HandleFromNumber<HBITMAP>(6);
inline const HBITMAP HBMMENU_MBAR_MINIMIZE_D = HandleFromNumber<HBITMAP>(7);
inline const HBITMAP HBMMENU_POPUP_CLOSE = HandleFromNumber<HBITMAP>(8);
inline const HBITMAP HBMMENU_POPUP_RESTORE = HandleFromNumber<HBITMAP>(9);
inline const HBITMAP HBMMENU_POPUP_MAXIMIZE = HandleFromNumber<HBITMAP>(10);
inline const HBITMAP HBMMENU_POPUP_MINIMIZE = HandleFromNumber<HBITMAP>(11);

constexpr DWORD MIM_MAXHEIGHT = 0x00000001;
constexpr DWORD MIM_BACKGROUND = 0x00000002;
constexpr DWORD MIM_HELPID = 0x00000004;
constexpr DWORD MIM_MENUDATA = 0x00000008;
constexpr DWORD MIM_STYLE = 0x00000010;
// Belongs in fMask, whereas MNS_NOCHECK with the same number belongs in dwStyle. Putting one into
// the other field compiles without complaint.
constexpr DWORD MIM_APPLYTOSUBMENUS = 0x80000000;
constexpr DWORD MNS_NOCHECK = 0x80000000;
constexpr DWORD MNS_MODELESS = 0x40000000;
constexpr DWORD MNS_DRAGDROP = 0x20000000;
constexpr DWORD MNS_AUTODISMISS = 0x10000000;
constexpr DWORD MNS_NOTIFYBYPOS = 0x08000000;
constexpr DWORD MNS_CHECKORBMP = 0x04000000;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
// Makes TrackPopupMenu return the chosen command identifier through its BOOL result, zero when
// nothing was chosen. Don't compare that result with TRUE, since identifier 1 is just one of many.
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT TPM_RECURSE = 0x0001;
constexpr UINT TPM_HORPOSANIMATION = 0x0400;
constexpr UINT TPM_HORNEGANIMATION = 0x0800;
constexpr UINT TPM_VERPOSANIMATION = 0x1000;
constexpr UINT TPM_VERNEGANIMATION = 0x2000;
constexpr UINT TPM_NOANIMATION = 0x4000;
constexpr UINT TPM_LAYOUTRTL = 0x8000;

// WM_ENTERIDLE sources
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;
// WM_MENUCHAR answers (high word)
constexpr LRESULT MNC_IGNORE = 0;
constexpr LRESULT MNC_CLOSE = 1;
// Goes in the high word with the item's position in the low word: executing item 3 answers
// 0x00020003.
constexpr LRESULT MNC_EXECUTE = 2;
constexpr LRESULT MNC_SELECT = 3;

constexpr UINT WM_MENURBUTTONUP = 0x0122;
constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
constexpr UINT WM_MENUCOMMAND = 0x0126;
constexpr UINT WM_NEXTMENU = 0x0213;

// Owner-drawn items
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
// States are bits and several can be set at once, so a grayed item may also be selected. Test each
// with a mask; comparing the whole itemState with one value fails on such combinations.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// The platform's 32-bit record sizes, which callers may give in cbSize.
constexpr UINT kMenuItemInfoSize95 = 44;
// Twelve 4-byte fields of the 32-bit layout make 48 bytes; leaving out the last, hbmpItem, gives
// the 44 above. With 8-byte handles the record in memory is larger than both, so these numbers are
// not its sizeof in a 64-bit program.
constexpr UINT kMenuItemInfoSize32 = 48;

struct MENUITEMINFOW {
  UINT cbSize;
  // Chooses which fields are read or written, by MIIM_ bits. Fields not named in the mask are
  // ignored when setting and left as they were when getting, so don't read them afterwards.
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  // When getting text, on entry this is the buffer size in characters with the null, on return the
  // length without it. Ask with a null dwTypeData first: for "Open" it returns 4, so allocate 5
  // and set cch to 5 for the second call.
  UINT cch;
  HBITMAP hbmpItem;
};

struct MENUINFO {
  DWORD cbSize;
  DWORD fMask;
  DWORD dwStyle;
  UINT cyMax;
  HBRUSH hbrBack;
  DWORD dwContextHelpID;
  ULONG_PTR dwMenuData;
};

struct TPMPARAMS {
  UINT cbSize;
  // An area in screen coordinates that the popup should not cover, such as the button that opened
  // it.
  RECT rcExclude;
};

// WM_MEASUREITEM brings this with the identifying fields filled, and the handler answers by
// writing itemWidth and itemHeight. It comes before the first drawing, so no device context is
// provided.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};

// WM_DRAWITEM's record. Restore whatever is selected into hDC before returning, because the system
// goes on using that context. For menus hwndItem holds the menu handle, not a window.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};

// ---------------------------------------------------------------------------------------------
// System parameters

constexpr UINT SPI_GETBEEP = 0x0001;
constexpr UINT SPI_GETMOUSE = 0x0003;
constexpr UINT SPI_GETBORDER = 0x0005;
constexpr UINT SPI_GETKEYBOARDSPEED = 0x000A;
// Works both ways, as does SPI_ICONVERTICALSPACING: with a data pointer it reads the spacing into
// an int, with a null pointer it sets the spacing from AParam.
constexpr UINT SPI_ICONHORIZONTALSPACING = 0x000D;
constexpr UINT SPI_GETSCREENSAVETIMEOUT = 0x000E;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 0x0010;
constexpr UINT SPI_GETKEYBOARDDELAY = 0x0016;
constexpr UINT SPI_ICONVERTICALSPACING = 0x0018;
constexpr UINT SPI_GETICONTITLEWRAP = 0x0019;
constexpr UINT SPI_GETMENUDROPALIGNMENT = 0x001B;
constexpr UINT SPI_SETDOUBLECLKWIDTH = 0x001D;
constexpr UINT SPI_SETDOUBLECLKHEIGHT = 0x001E;
constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;
constexpr UINT SPI_SETDOUBLECLICKTIME = 0x0020;
constexpr UINT SPI_SETMOUSEBUTTONSWAP = 0x0021;
constexpr UINT SPI_GETFASTTASKSWITCH = 0x0023;
constexpr UINT SPI_SETDRAGFULLWINDOWS = 0x0025;
constexpr UINT SPI_GETDRAGFULLWINDOWS = 0x0026;
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_SETNONCLIENTMETRICS = 0x002A;
constexpr UINT SPI_GETMINIMIZEDMETRICS = 0x002B;
constexpr UINT SPI_GETICONMETRICS = 0x002D;
constexpr UINT SPI_SETWORKAREA = 0x002F;
// Fills a RECT with the primary monitor's work area. For other monitors take rcWork from
// GetMonitorInfoW.
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
constexpr UINT SPI_SETHIGHCONTRAST = 0x0043;
constexpr UINT SPI_GETKEYBOARDPREF = 0x0044;
constexpr UINT SPI_GETSCREENREADER = 0x0046;
constexpr UINT SPI_GETANIMATION = 0x0048;
constexpr UINT SPI_SETANIMATION = 0x0049;
constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
constexpr UINT SPI_SETFONTSMOOTHING = 0x004B;
constexpr UINT SPI_SETDRAGWIDTH = 0x004C;
constexpr UINT SPI_SETDRAGHEIGHT = 0x004D;
constexpr UINT SPI_GETLOWPOWERACTIVE = 0x0053;
constexpr UINT SPI_GETPOWEROFFACTIVE = 0x0054;
constexpr UINT SPI_SETCURSORS = 0x0057;
constexpr UINT SPI_SETICONS = 0x0058;
constexpr UINT SPI_GETDEFAULTINPUTLANG = 0x0059;
constexpr UINT SPI_GETMOUSETRAILS = 0x005E;
constexpr UINT SPI_GETSNAPTODEFBUTTON = 0x005F;
constexpr UINT SPI_GETMOUSEHOVERWIDTH = 0x0062;
constexpr UINT SPI_GETMOUSEHOVERHEIGHT = 0x0064;
constexpr UINT SPI_GETMOUSEHOVERTIME = 0x0066;
constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;
// The wheel-scroll-lines setting that makes one notch scroll a page.
constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;
constexpr UINT SPI_GETMENUSHOWDELAY = 0x006A;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;
constexpr UINT SPI_SETWHEELSCROLLCHARS = 0x006D;
constexpr UINT SPI_GETSHOWIMEUI = 0x006E;
constexpr UINT SPI_GETMOUSESPEED = 0x0070;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 0x0072;
constexpr UINT SPI_GETACTIVEWINDOWTRACKING = 0x1000;
constexpr UINT SPI_GETMENUANIMATION = 0x1002;
// For this and related effect settings the new BOOL travels in the AData pointer value itself, not
// in memory it points to. Passing the address of a FALSE variable would switch the effect on,
// since the address is nonzero.
constexpr UINT SPI_SETMENUANIMATION = 0x1003;
constexpr UINT SPI_GETCOMBOBOXANIMATION = 0x1004;
constexpr UINT SPI_SETCOMBOBOXANIMATION = 0x1005;
constexpr UINT SPI_GETLISTBOXSMOOTHSCROLLING = 0x1006;
constexpr UINT SPI_SETLISTBOXSMOOTHSCROLLING = 0x1007;
constexpr UINT SPI_GETGRADIENTCAPTIONS = 0x1008;
constexpr UINT SPI_SETGRADIENTCAPTIONS = 0x1009;
constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;
constexpr UINT SPI_SETKEYBOARDCUES = 0x100B;
constexpr UINT SPI_GETMENUUNDERLINES = SPI_GETKEYBOARDCUES;
constexpr UINT SPI_SETMENUUNDERLINES = SPI_SETKEYBOARDCUES;
constexpr UINT SPI_GETACTIVEWNDTRKZORDER = 0x100C;
constexpr UINT SPI_GETHOTTRACKING = 0x100E;
constexpr UINT SPI_SETHOTTRACKING = 0x100F;
constexpr UINT SPI_GETMENUFADE = 0x1012;
constexpr UINT SPI_SETMENUFADE = 0x1013;
constexpr UINT SPI_GETSELECTIONFADE = 0x1014;
constexpr UINT SPI_SETSELECTIONFADE = 0x1015;
constexpr UINT SPI_GETTOOLTIPANIMATION = 0x1016;
constexpr UINT SPI_SETTOOLTIPANIMATION = 0x1017;
constexpr UINT SPI_GETTOOLTIPFADE = 0x1018;
constexpr UINT SPI_SETTOOLTIPFADE = 0x1019;
constexpr UINT SPI_GETCURSORSHADOW = 0x101A;
constexpr UINT SPI_GETMOUSESONAR = 0x101C;
constexpr UINT SPI_GETMOUSECLICKLOCK = 0x101E;
constexpr UINT SPI_GETMOUSEVANISH = 0x1020;
constexpr UINT SPI_GETFLATMENU = 0x1022;
constexpr UINT SPI_SETFLATMENU = 0x1023;
constexpr UINT SPI_GETDROPSHADOW = 0x1024;
constexpr UINT SPI_SETDROPSHADOW = 0x1025;
constexpr UINT SPI_GETBLOCKSENDINPUTRESETS = 0x1026;
constexpr UINT SPI_GETUIEFFECTS = 0x103E;
constexpr UINT SPI_SETUIEFFECTS = 0x103F;
constexpr UINT SPI_GETCLIENTAREAANIMATION = 0x1042;
constexpr UINT SPI_GETFOREGROUNDLOCKTIMEOUT = 0x2000;
constexpr UINT SPI_GETACTIVEWNDTRKTIMEOUT = 0x2002;
constexpr UINT SPI_GETFOREGROUNDFLASHCOUNT = 0x2004;
constexpr UINT SPI_GETCARETWIDTH = 0x2006;
constexpr UINT SPI_GETMOUSECLICKLOCKTIME = 0x2008;
constexpr UINT SPI_GETFONTSMOOTHINGTYPE = 0x200A;
constexpr UINT SPI_GETFONTSMOOTHINGCONTRAST = 0x200C;
constexpr UINT SPI_GETFOCUSBORDERWIDTH = 0x200E;
constexpr UINT SPI_GETFOCUSBORDERHEIGHT = 0x2010;
constexpr UINT SPI_GETFONTSMOOTHINGORIENTATION = 0x2012;

constexpr UINT SPIF_UPDATEINIFILE = 0x0001;
// Broadcasts WM_SETTINGCHANGE so that running programs pick up the new value; SPIF_UPDATEINIFILE
// stores it in the user's profile. With neither flag the change lasts for the session and nobody
// is told.
constexpr UINT SPIF_SENDCHANGE = 0x0002;
constexpr UINT SPIF_SENDWININICHANGE = SPIF_SENDCHANGE;

constexpr UINT FE_FONTSMOOTHINGSTANDARD = 0x0001;
constexpr UINT FE_FONTSMOOTHINGCLEARTYPE = 0x0002;
constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;
constexpr DWORD HCF_AVAILABLE = 0x00000002;

// 504 bytes, the padded border width included.
struct NONCLIENTMETRICSW {
  // Set this before the query. Eleven 4-byte numbers take 44 bytes and five 92-byte fonts take
  // 460, which makes the 504.
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  // Stands last so that the fields before it keep their offsets. A caller using the older record
  // without it gives 500 in cbSize.
  int iPaddedBorderWidth;
};

struct ANIMATIONINFO {
  UINT cbSize;
  int iMinAnimate;
};

struct HIGHCONTRASTW {
  UINT cbSize;
  DWORD dwFlags;
  LPWSTR lpszDefaultScheme;
};

struct ICONMETRICSW {
  UINT cbSize;
  int iHorzSpacing;
  int iVertSpacing;
  int iTitleWrap;
  LOGFONTW lfFont;
};

struct MINIMIZEDMETRICS {
  UINT cbSize;
  int iWidth;
  int iHorzGap;
  int iVertGap;
  // Takes the ARW_ values listed with SM_ARRANGE.
  int iArrange;
};

// ---------------------------------------------------------------------------------------------
// Cursors, icons and system bitmaps

inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDC_SIZE = MAKEINTRESOURCEW(32640);
inline const LPCWSTR IDC_ICON = MAKEINTRESOURCEW(32641);
inline const LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const LPCWSTR IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const LPCWSTR IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const LPCWSTR IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const LPCWSTR IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const LPCWSTR IDC_NO = MAKEINTRESOURCEW(32648);
inline const LPCWSTR IDC_HAND = MAKEINTRESOURCEW(32649);
inline const LPCWSTR IDC_APPSTARTING = MAKEINTRESOURCEW(32650);
inline const LPCWSTR IDC_HELP = MAKEINTRESOURCEW(32651);

// The icon names reuse the cursors' numbers: 32512 is both the application icon and the arrow
// cursor. The loading function decides which is found, so a wrong IDI_ or IDC_ name is not caught
// by the compiler.
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDI_HAND = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDI_ASTERISK = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDI_WINLOGO = MAKEINTRESOURCEW(32517);
inline const LPCWSTR IDI_SHIELD = MAKEINTRESOURCEW(32518);
inline const LPCWSTR IDI_WARNING = IDI_EXCLAMATION;
inline const LPCWSTR IDI_ERROR = IDI_HAND;
inline const LPCWSTR IDI_INFORMATION = IDI_ASTERISK;

// The same numbers as the IDC_ names but as plain integers, the form SetSystemCursor expects. Wrap
// them in MAKEINTRESOURCEW for a function that takes a name.
constexpr UINT OCR_NORMAL = 32512;
constexpr UINT OCR_IBEAM = 32513;
constexpr UINT OCR_WAIT = 32514;
constexpr UINT OCR_CROSS = 32515;
constexpr UINT OCR_UP = 32516;
constexpr UINT OCR_SIZENWSE = 32642;
constexpr UINT OCR_SIZENESW = 32643;
constexpr UINT OCR_SIZEWE = 32644;
constexpr UINT OCR_SIZENS = 32645;
constexpr UINT OCR_SIZEALL = 32646;
constexpr UINT OCR_NO = 32648;
constexpr UINT OCR_HAND = 32649;
constexpr UINT OCR_APPSTARTING = 32650;
constexpr UINT OIC_SAMPLE = 32512;
constexpr UINT OIC_HAND = 32513;
constexpr UINT OIC_QUES = 32514;
constexpr UINT OIC_BANG = 32515;
constexpr UINT OIC_NOTE = 32516;
constexpr UINT OIC_WINLOGO = 32517;
constexpr UINT OIC_WARNING = OIC_BANG;
constexpr UINT OIC_ERROR = OIC_HAND;
constexpr UINT OIC_INFORMATION = OIC_NOTE;

constexpr UINT OBM_CLOSE = 32754;
constexpr UINT OBM_UPARROW = 32753;
constexpr UINT OBM_DNARROW = 32752;
constexpr UINT OBM_RGARROW = 32751;
constexpr UINT OBM_LFARROW = 32750;
constexpr UINT OBM_REDUCE = 32749;
constexpr UINT OBM_ZOOM = 32748;
constexpr UINT OBM_RESTORE = 32747;
constexpr UINT OBM_REDUCED = 32746;
constexpr UINT OBM_ZOOMD = 32745;
constexpr UINT OBM_RESTORED = 32744;
constexpr UINT OBM_UPARROWD = 32743;
constexpr UINT OBM_DNARROWD = 32742;
constexpr UINT OBM_RGARROWD = 32741;
constexpr UINT OBM_LFARROWD = 32740;
constexpr UINT OBM_MNARROW = 32739;
constexpr UINT OBM_COMBO = 32738;
constexpr UINT OBM_UPARROWI = 32737;
constexpr UINT OBM_DNARROWI = 32736;
constexpr UINT OBM_RGARROWI = 32735;
constexpr UINT OBM_LFARROWI = 32734;
constexpr UINT OBM_SIZE = 32766;
constexpr UINT OBM_BTSIZE = 32761;
constexpr UINT OBM_CHECK = 32760;
constexpr UINT OBM_CHECKBOXES = 32759;
constexpr UINT OBM_BTNCORNERS = 32758;

// ---------------------------------------------------------------------------------------------
// Functions of this part

BOOL GetWindowRgnBox(HWND AWnd, LPRECT ARect);
// Supplies a layered window's whole picture at once, so no WM_PAINT is involved. It fails after
// SetLayeredWindowAttributes has been used, until WS_EX_LAYERED is cleared and set again. With
// ULW_ALPHA the source's colours must already be multiplied by their alpha.
BOOL UpdateLayeredWindow(HWND AWnd, HDC ADstDC, POINT* ADstPoint, SIZE* ASize, HDC ASrcDC, POINT* ASrcPoint,
                         COLORREF AKey, BLENDFUNCTION* ABlend, DWORD AFlags);
BOOL AnimateWindow(HWND AWnd, DWORD ATime, DWORD AFlags);
HDWP BeginDeferWindowPos(int ANumWindows);
// May move the record, so use the returned handle for the next call and for EndDeferWindowPos, not
// the one passed in. On null, abandon the sequence without calling EndDeferWindowPos.
HDWP DeferWindowPos(HDWP AInfo, HWND AWnd, HWND AInsertAfter, int X, int Y, int CX, int CY, UINT AFlags);
BOOL EndDeferWindowPos(HDWP AInfo);
BOOL OpenIcon(HWND AWnd);
// Minimizes the window and does not destroy it, in spite of its name; OpenIcon is the way back.
// Use DestroyWindow to end a window.
BOOL CloseWindow(HWND AWnd);
BOOL DrawCaption(HWND AWnd, HDC ADC, const RECT* ARect, UINT AFlags);
BOOL FlashWindow(HWND AWnd, BOOL AInvert);
BOOL FlashWindowEx(FLASHWINFO* AInfo);

// Menus
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the submenus too. A menu attached to a window goes with that window, so this is for
// menus that were never attached or have been replaced through SetMenu.
BOOL DestroyMenu(HMENU AMenu);
BOOL IsMenu(HMENU AMenu);
// The identifier is pointer-sized because with MF_POPUP it carries the submenu's handle. On 64-bit
// builds, don't squeeze that handle through a UINT first.
BOOL AppendMenuW(HMENU AMenu, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem);
BOOL InsertMenuW(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem);
BOOL ModifyMenuW(HMENU AMenu, UINT APosition, UINT AFlags, UINT_PTR AIdNewItem, LPCWSTR ANewItem);
BOOL InsertMenuItemW(HMENU AMenu, UINT AItem, BOOL AByPosition, const MENUITEMINFOW* AInfo);
BOOL SetMenuItemInfoW(HMENU AMenu, UINT AItem, BOOL AByPosition, const MENUITEMINFOW* AInfo);
BOOL GetMenuItemInfoW(HMENU AMenu, UINT AItem, BOOL AByPosition, MENUITEMINFOW* AInfo);
int GetMenuItemCount(HMENU AMenu);
// A submenu has no command identifier, so the result for one is 0xFFFFFFFF, the same as for a
// position that does not exist.
UINT GetMenuItemID(HMENU AMenu, int APosition);
HMENU GetSubMenu(HMENU AMenu, int APosition);
UINT GetMenuState(HMENU AMenu, UINT AId, UINT AFlags);
int GetMenuStringW(HMENU AMenu, UINT AItem, LPWSTR AText, int AMaxCount, UINT AFlags);
BOOL EnableMenuItem(HMENU AMenu, UINT AIdEnableItem, UINT AEnable);
// Returns the previous state, or 0xFFFFFFFF if the item does not exist, so a result of zero means
// that the item was unchecked and not that the call failed.
DWORD CheckMenuItem(HMENU AMenu, UINT AIdCheckItem, UINT ACheck);
BOOL CheckMenuRadioItem(HMENU AMenu, UINT AFirst, UINT ALast, UINT ACheck, UINT AFlags);
BOOL HiliteMenuItem(HWND AWnd, HMENU AMenu, UINT AIdHiliteItem, UINT AHilite);
BOOL RemoveMenu(HMENU AMenu, UINT APosition, UINT AFlags);
// Also destroys the submenu behind the item, while RemoveMenu just detaches it and leaves its
// handle valid for reuse. After RemoveMenu the caller must keep that handle and destroy it in the
// end.
BOOL DeleteMenu(HMENU AMenu, UINT APosition, UINT AFlags);
BOOL SetMenuDefaultItem(HMENU AMenu, UINT AItem, UINT AByPosition);
UINT GetMenuDefaultItem(HMENU AMenu, UINT AByPosition, UINT AFlags);
BOOL SetMenuInfo(HMENU AMenu, const MENUINFO* AInfo);
BOOL GetMenuInfo(HMENU AMenu, MENUINFO* AInfo);
BOOL SetMenuItemBitmaps(HMENU AMenu, UINT APosition, UINT AFlags, HBITMAP AUnchecked, HBITMAP AChecked);
LONG GetMenuCheckMarkDimensions();
HMENU LoadMenuW(HINSTANCE AInstance, LPCWSTR AName);
HMENU LoadMenuIndirectW(const void* ATemplate);
HMENU GetMenu(HWND AWnd);
BOOL SetMenu(HWND AWnd, HMENU AMenu);
// Needed after changing the items of a menu already shown in a window's bar, as the item functions
// don't redraw it.
BOOL DrawMenuBar(HWND AWnd);
BOOL GetMenuItemRect(HWND AWnd, HMENU AMenu, UINT AItem, LPRECT ARect);
int MenuItemFromPoint(HWND AWnd, HMENU AMenu, POINT APoint);
// With FALSE it returns the window's own copy, which may be modified. With TRUE it discards that
// copy, returns to the standard menu and gives back null, so the null is not an error.
HMENU GetSystemMenu(HWND AWnd, BOOL ARevert);
BOOL TrackPopupMenu(HMENU AMenu, UINT AFlags, int X, int Y, int AReserved, HWND AWnd, const RECT* ARect);
// Runs its own message loop and returns when the menu closes. For a menu opened from a
// notification icon, make AWnd the foreground window first, or a click elsewhere won't close it.
BOOL TrackPopupMenuEx(HMENU AMenu, UINT AFlags, int X, int Y, HWND AWnd, TPMPARAMS* AParams);
BOOL EndMenu();

// System parameters
BOOL SystemParametersInfoW(UINT AAction, UINT AParam, void* AData, UINT AWinIni);
// Confines the cursor to a screen rectangle, and null sets it free. The cursor is shared by the
// whole desktop, so release it as soon as the need ends.
BOOL ClipCursor(const RECT* ARect);
BOOL GetClipCursor(LPRECT ARect);

// Cursors, icons and bitmaps from resources and from the system
HCURSOR LoadCursorW(HINSTANCE AInstance, LPCWSTR AName);
HICON LoadIconW(HINSTANCE AInstance, LPCWSTR AName);
HBITMAP LoadBitmapW(HINSTANCE AInstance, LPCWSTR AName);
HANDLE LoadImageW(HINSTANCE AInstance, LPCWSTR AName, UINT AType, int CX, int CY, UINT AFlags);
// Takes one image's data, chosen beforehand by passing the group directory to
// LookupIconIdFromDirectoryEx and loading the resource with that number. AVersion must be
// 0x00030000 for the current format. Destroy the icon after use.
HICON CreateIconFromResourceEx(BYTE* ABits, DWORD ASize, BOOL AIcon, DWORD AVersion, int CX, int CY,
                               UINT AFlags);
int LookupIconIdFromDirectoryEx(BYTE* ADirectory, BOOL AIcon, int CX, int CY, UINT AFlags);
HCURSOR CopyCursor(HCURSOR ACursor);
// Takes over and destroys ACursor, so pass a copy made with CopyCursor when the cursor is shared
// or needed again. AId is one of the OCR_ numbers, and the replacement is seen by the whole
// desktop.
BOOL SetSystemCursor(HCURSOR ACursor, DWORD AId);

// The standard controls.
#include "platform/win/winuser_controls.h"
