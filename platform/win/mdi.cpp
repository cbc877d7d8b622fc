// Multiple-document windows: the "MDICLIENT" window that creates, activates, maximizes and destroys
// the child windows inside a frame, and the default procedures of the frame and of the children.

#include <algorithm>

#include "platform/gdi/syscolors.h"
#include "platform/win/controls.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// One of these exists per client window: WM_CREATE fills it and WM_NCDESTROY releases it. Active
// can outlive the child it names, so it is read through active_child, which checks it first.
struct MdiClientState {
  HWND Active = nullptr;
  HMENU WindowMenu = nullptr;
  // The base of the children's identifiers. create_child numbers upwards from it, and
  // DefFrameProcW compares commands from this value on with the children's identifiers.
  UINT IdFirstChild = 0;
  int Cascade = 0; // the next default position, counted in steps
};

// The store is allocated once and not deleted, so no static destructor removes it while windows
// are still going away at exit.
ControlStore<MdiClientState>& clients() {
  static auto* store = new ControlStore<MdiClientState>;
  return *store;
}

// Goes by the class name, so a window of another class that merely forwards to mdiclient_proc is
// not recognised. The nine letters and the terminator fit into 16 places; a longer name is cut to
// 15 characters and still differs.
bool is_mdi_client(HWND AWnd) {
  WCHAR name[16]{};
  return AWnd && GetClassNameW(AWnd, name, 16) && same_text(name, u"MDICLIENT");
}

// Vets handles that arrive in messages: null, a destroyed window, a grandchild or a plain control
// in the client all give false.
bool is_child_of(HWND AClient, HWND AChild) {
  return AChild && IsWindow(AChild) && GetAncestor(AChild, GA_PARENT) == AClient &&
         (GetWindowLongW(AChild, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

// The client's children in z-order, topmost first.
std::vector<HWND> mdi_children(HWND AClient) {
  // The result is a snapshot, so callers may show, reorder or destroy children while they walk it.
  // A handle in it can therefore be dead by the time its turn comes.
  std::vector<HWND> list;
  for (HWND h = GetWindow(AClient, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD) list.push_back(h);
  return list;
}

// Forgets a stored child that has been destroyed or moved to another parent, so the caller gets
// either a present child or null.
HWND active_child(HWND AClient) {
  MdiClientState* state = clients().Get(AClient);
  if (!state) return nullptr;
  if (!is_child_of(AClient, state->Active)) state->Active = nullptr;
  return state->Active;
}

// GA_ROOT climbs over all parents, so the frame is found even when the client sits inside another
// pane.
bool frame_active(HWND AClient) {
  HWND frame = GetAncestor(AClient, GA_ROOT);
  return frame && GetActiveWindow() == frame;
}

// Puts a maximized child back to its parent's size (the client was resized).
void fit_maximized(HWND AChild) {
  // The rectangle is worked out afresh from the child's min-max information. The flags leave
  // z-order and activation as they are.
  RECT r = maximized_rect(AChild, min_max_info(AChild));
  SetWindowPos(AChild, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// AChild becomes the active child; AGone is a child on its way out that hears nothing more.
void activate_child(HWND AClient, HWND AChild, HWND AGone = nullptr) {
  MdiClientState* state = clients().Get(AClient);
  if (!state) return;
  HWND old = active_child(AClient);
  // This also ends the recursion: showing or focusing AChild below can make its own procedure ask
  // for the same activation again.
  if (old == AChild) return;
  if (AChild && !is_child_of(AClient, AChild)) return;
  // Read before any message goes out, because the handlers and the ShowWindow calls below can
  // change it.
  bool maximized = old && IsZoomed(old);
  // Stored before the messages are sent, so a handler that asks for the active child already gets
  // the new one.
  state->Active = AChild;
  if (old && old != AGone) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    // Both children get the pair as leaving child in wParam and arriving child in lParam, so a
    // child compares lParam with itself. Sent to the client, the same message carries the child to
    // activate in wParam instead.
    SendMessageW(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(AChild));
  }
  // A null AChild leaves the client without an active child, as when the last candidate goes away.
  if (!AChild) return;
  SetWindowPos(AChild, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A maximized child hands its state on: only the active child is ever maximized.
  if (maximized && !IsZoomed(AChild) && IsWindowVisible(AChild)) {
    ShowWindow(AChild, SW_SHOWMAXIMIZED);
    // DefMDIChildProcW already restores the others when AChild is maximized; this covers children
    // whose WM_SIZE did not get that far. A child on its way out is left alone.
    if (old != AGone && IsWindow(old) && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
  }
  if (active_child(AClient) != AChild) return; // a handler activated another one meanwhile
  bool active = frame_active(AClient);
  // The caption is drawn as active only if the frame itself is the active window.
  SendMessageW(AChild, WM_NCACTIVATE, active ? TRUE : FALSE, 0);
  SendMessageW(AChild, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old == AGone ? nullptr : old),
               reinterpret_cast<LPARAM>(AChild));
  // The focus moves only within an active frame, so activating a child in the background does not
  // take the keyboard away. The handlers above may have destroyed AChild, hence the check.
  if (active && IsWindow(AChild)) SetFocus(AChild);
}

// The child that follows AFrom (ABackwards: precedes it) among the visible, enabled children.
HWND next_child(HWND AClient, HWND AFrom, bool ABackwards, HWND AExcept = nullptr) {
  // AFrom stays in the list even if hidden or disabled, because its position is the starting
  // point.
  std::vector<HWND> list;
  for (HWND h : mdi_children(AClient))
    if (h == AFrom || (h != AExcept && IsWindowVisible(h) && IsWindowEnabled(h))) list.push_back(h);
  if (list.empty()) return nullptr;
  auto it = std::find(list.begin(), list.end(), AFrom);
  if (it == list.end()) return list.front() == AExcept ? nullptr : list.front();
  std::size_t i = static_cast<std::size_t>(it - list.begin());
  std::size_t n = list.size();
  // Adding n before subtracting keeps the unsigned index from wrapping below zero. With three
  // children and AFrom at 0, forwards gives 1 and backwards (0 + 3 - 1) % 3 = 2.
  HWND next = list[ABackwards ? (i + n - 1) % n : (i + 1) % n];
  // If AFrom is the sole candidate, the index comes round to AFrom itself, which is reported as
  // null.
  return next == AFrom || next == AExcept ? nullptr : next;
}

// A child is leaving: another one takes over the activation (and the maximized state).
void child_gone(HWND AClient, HWND AChild) {
  // A destroyed child can come here twice, from destroy_child and again from its WM_DESTROY. The
  // second time it is no longer active and nothing happens.
  if (active_child(AClient) != AChild) return;
  HWND next = next_child(AClient, AChild, false, AChild);
  // Taken before the switch, since maximizing the successor makes DefMDIChildProcW restore the
  // other maximized children, this one included.
  bool maximized = IsZoomed(AChild);
  activate_child(AClient, next, AChild);
  if (next && maximized && IsWindow(next) && !IsZoomed(next)) ShowWindow(next, SW_SHOWMAXIMIZED);
}

LRESULT create_child(HWND AClient, MdiClientState& AState, const MDICREATESTRUCTW* ACreate) {
  if (!ACreate) return 0;
  DWORD style = ACreate->style;
  // Without MDIS_ALLCHILDSTYLES the caller decides just the initial state and the scroll bars; the
  // caption, sizing frame and buttons are imposed.
  if (!(GetWindowLongW(AClient, GWL_STYLE) & MDIS_ALLCHILDSTYLES))
    style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE | WS_DISABLED)) |
            WS_CLIPCHILDREN | WS_SYSMENU | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // WS_POPUP and WS_CHILD exclude each other. WS_CLIPSIBLINGS keeps overlapping children from
  // painting over one another.
  style = (style & ~DWORD(WS_POPUP)) | WS_CHILD | WS_CLIPSIBLINGS;
  HWND active = active_child(AClient);
  // A visible newcomer becomes the active child, so it takes over the maximized state. A hidden
  // one leaves the present child as it is.
  if (active && IsZoomed(active) && (style & WS_VISIBLE)) style |= WS_MAXIMIZE;
  RECT client{};
  GetClientRect(AClient, &client);
  int x = ACreate->x, y = ACreate->y, cx = ACreate->cx, cy = ACreate->cy;
  if (x == CW_USEDEFAULT) {
    // Default places cascade down and right by a caption's height, back to the corner when full.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // With a caption and frame height of 23 together, the children land at 0, 23, 46 and so on up
    // to 161, and the ninth is back at 0. The caller's y is ignored here.
    x = y = step * AState.Cascade;
    AState.Cascade = (AState.Cascade + 1) % 8;
  }
  // A default width sets the height too, whatever cy says: a client of 800 by 600 gives 600 by
  // 450.
  if (cx == CW_USEDEFAULT) {
    cx = (client.right - client.left) * 3 / 4;
    cy = (client.bottom - client.top) * 3 / 4;
  }
  // For a child window the menu argument of CreateWindowExW is its identifier. The new child is
  // not counted yet, so the first one gets IdFirstChild itself.
  auto id = static_cast<UINT_PTR>(AState.IdFirstChild + mdi_children(AClient).size());
  // Shown (and maximized or minimized) only once it exists, so that it starts from its normal place.
  HWND child = CreateWindowExW(WS_EX_MDICHILD, ACreate->szClass, ACreate->szTitle,
                               style & ~DWORD(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE), x, y, cx, cy, AClient,
                               reinterpret_cast<HMENU>(id), static_cast<HINSTANCE>(ACreate->hOwner),
                               const_cast<MDICREATESTRUCTW*>(ACreate));
  if (!child) return 0;
  // A child created without WS_VISIBLE is neither shown nor activated.
  if (style & WS_VISIBLE) {
    // Maximized wins if both bits are set, as when a minimized child is requested while the active
    // one is maximized.
    ShowWindow(child, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                      : (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE
                                              : SW_SHOW);
    // Handlers that run during ShowWindow may have destroyed the child, so it is checked here and
    // again for the result.
    if (IsWindow(child)) activate_child(AClient, child);
  }
  return IsWindow(child) ? reinterpret_cast<LRESULT>(child) : 0;
}

void destroy_child(HWND AClient, HWND AChild) {
  if (!is_child_of(AClient, AChild)) return;
  // The activation moves on while AChild still exists; DestroyWindow then removes a child that is
  // no longer active.
  child_gone(AClient, AChild);
  DestroyWindow(AChild);
}

} // namespace

LRESULT mdiclient_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Handled ahead of Hold, so the state is released while this call has no reference to it.
  if (AMsg == WM_NCDESTROY) {
    clients().Release(AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  auto held = clients().Hold(AWnd);
  MdiClientState& state = *held;
  switch (AMsg) {
  case WM_NCCREATE:
    // The client never shows scroll bars of its own: children beyond its edges are simply cut off.
    SetWindowLongW(AWnd, GWL_STYLE, GetWindowLongW(AWnd, GWL_STYLE) & ~LONG(WS_HSCROLL | WS_VSCROLL));
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_CREATE: {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
    // Without a CLIENTCREATESTRUCT the children are numbered from 0.
    if (auto* ccs = cs ? static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams) : nullptr) {
      state.WindowMenu = ccs->hWindowMenu;
      state.IdFirstChild = ccs->idFirstChild;
    }
    return 0;
  }
  case WM_MDICREATE:
    return create_child(AWnd, state, reinterpret_cast<const MDICREATESTRUCTW*>(ALParam));
  case WM_MDIDESTROY:
    destroy_child(AWnd, reinterpret_cast<HWND>(AWParam));
    return 0;
  case WM_MDIACTIVATE: {
    auto child = reinterpret_cast<HWND>(AWParam);
    // The check also stops a null handle, which activate_child would take as a request to have no
    // active child.
    if (is_child_of(AWnd, child)) activate_child(AWnd, child);
    return 0;
  }
  case WM_MDIGETACTIVE: {
    HWND active = active_child(AWnd);
    if (ALParam) *reinterpret_cast<BOOL*>(ALParam) = active && IsZoomed(active) ? TRUE : FALSE;
    return reinterpret_cast<LRESULT>(active);
  }
  case WM_MDIMAXIMIZE:
  case WM_MDIRESTORE: {
    auto child = reinterpret_cast<HWND>(AWParam);
    // Nothing is activated here; when a child becomes maximized, its WM_SIZE in DefMDIChildProcW
    // asks for that.
    if (is_child_of(AWnd, child)) ShowWindow(child, AMsg == WM_MDIMAXIMIZE ? SW_SHOWMAXIMIZED : SW_RESTORE);
    return 0;
  }
  case WM_MDINEXT: {
    auto from = reinterpret_cast<HWND>(AWParam);
    // A null or foreign handle means starting from the active child; DefFrameProcW relies on this
    // by sending 0.
    if (!is_child_of(AWnd, from)) from = active_child(AWnd);
    HWND next = from ? next_child(AWnd, from, ALParam != 0) : nullptr;
    if (!next) return 0;
    // With z-order A, B, C, going forwards from A raises B and then sends A to the back, giving B,
    // C, A, so C is next. Going backwards from A raises C, giving C, A, B, and B follows.
    activate_child(AWnd, next);
    // Going forwards sends the one left to the back, so that repeating walks through them all.
    if (!ALParam && IsWindow(from))
      SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
  }
  case WM_SIZE:
    for (HWND child : mdi_children(AWnd))
      if (IsZoomed(child)) fit_maximized(child);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_SETFOCUS:
    // If the active child is hidden or minimized, the focus stays with the client.
    if (HWND active = active_child(AWnd); active && IsWindowVisible(active) && !IsIconic(active))
      SetFocus(active);
    return 0;
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

LRESULT DefFrameProcW(HWND AWnd, HWND AMDIClient, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // With no valid client the frame behaves like an ordinary window.
  if (!is_mdi_client(AMDIClient)) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  switch (AMsg) {
  case WM_COMMAND: {
    // The window menu's entries carry the children's identifiers.
    MdiClientState* state = clients().Get(AMDIClient);
    UINT id = LOWORD(AWParam);
    // A zero high word and a zero lParam mark a menu choice, as opposed to an accelerator or a
    // control's notification. Identifiers that match no child go on to the default procedure.
    if (state && HIWORD(AWParam) == 0 && !ALParam && id >= state->IdFirstChild)
      for (HWND child : mdi_children(AMDIClient))
        if (static_cast<UINT>(GetWindowLongPtrW(child, GWLP_ID)) == id) {
          if (IsIconic(child)) ShowWindow(child, SW_RESTORE);
          SendMessageW(AMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
          return 0;
        }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
  case WM_NCACTIVATE:
    // The active child's caption follows the frame's.
    if (HWND active = active_child(AMDIClient)) SendMessageW(active, WM_NCACTIVATE, AWParam, ALParam);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_SETFOCUS:
    // The focus is passed down in steps: the frame gives it to the client, whose WM_SETFOCUS gives
    // it to the active child.
    if (IsWindowVisible(AMDIClient)) SetFocus(AMDIClient);
    return 0;
  case WM_SIZE:
    // The client is stretched over the frame's whole client area, so a frame with tool or status
    // bars must place the client itself and not forward WM_SIZE here.
    MoveWindow(AMDIClient, 0, 0, LOWORD(ALParam), HIWORD(ALParam), TRUE);
    return 0;
  case WM_SYSCOMMAND:
    // The system uses the low four bits of wParam itself, so they are masked off before comparing.
    if ((AWParam & 0xFFF0) == SC_NEXTWINDOW || (AWParam & 0xFFF0) == SC_PREVWINDOW) {
      SendMessageW(AMDIClient, WM_MDINEXT, 0, (AWParam & 0xFFF0) == SC_PREVWINDOW);
      return 0;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

LRESULT DefMDIChildProcW(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // Looked up for each message; a window whose parent is not an MDI client gets plain default
  // handling.
  HWND client = GetAncestor(AWnd, GA_PARENT);
  if (!is_mdi_client(client)) return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  switch (AMsg) {
  case WM_CHILDACTIVATE:
    SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AWnd), 0);
    return 0;
  case WM_SETFOCUS:
    // activate_child itself sets the focus, which arrives here with AWnd already active; the test
    // avoids asking again.
    if (active_child(client) != AWnd) SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AWnd), 0);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_SIZE:
    // The others are restored before the activation, so activate_child finds the old child no
    // longer maximized and has no state to hand on.
    if (AWParam == SIZE_MAXIMIZED) {
      // One maximized child at a time, and it is the active one.
      for (HWND other : mdi_children(client))
        if (other != AWnd && IsZoomed(other)) ShowWindow(other, SW_SHOWNOACTIVATE);
      if (active_child(client) != AWnd)
        SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(AWnd), 0);
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_GETMINMAXINFO: {
    // Maximized, the whole frame with the caption lies outside the client: the child shows only
    // its client area.
    DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    auto* info = reinterpret_cast<MINMAXINFO*>(ALParam);
    RECT area{};
    GetClientRect(client, &area);
    auto style = static_cast<DWORD>(GetWindowLongW(AWnd, GWL_STYLE));
    AdjustWindowRectEx(&area, style & ~DWORD(WS_MAXIMIZE | WS_MINIMIZE), FALSE,
                       static_cast<DWORD>(GetWindowLongW(AWnd, GWL_EXSTYLE)));
    // For a client of 800 by 600, a frame of 4 on each side and a caption of 19, the adjusted area
    // is (-4, -23, 804, 604): position -4, -23 and size 808 by 627.
    info->ptMaxPosition = POINT{area.left, area.top};
    info->ptMaxSize = POINT{area.right - area.left, area.bottom - area.top};
    return 0;
  }
  case WM_CLOSE:
    // Closing goes through the client so that another child is activated before this one is
    // destroyed.
    SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(AWnd), 0);
    return 0;
  case WM_DESTROY:
    // Covers children destroyed directly with DestroyWindow, without WM_MDIDESTROY.
    child_gone(client, AWnd);
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  case WM_SYSCOMMAND:
    if ((AWParam & 0xFFF0) == SC_NEXTWINDOW || (AWParam & 0xFFF0) == SC_PREVWINDOW) {
      // Unlike the frame, the child names itself as the starting point.
      SendMessageW(client, WM_MDINEXT, reinterpret_cast<WPARAM>(AWnd), (AWParam & 0xFFF0) == SC_PREVWINDOW);
      return 0;
    }
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  default:
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  }
}

HWND CreateMDIWindowW(LPCWSTR AClassName, LPCWSTR AWindowName, DWORD AStyle, int X, int Y, int AWidth,
                      int AHeight, HWND AParent, HINSTANCE AInstance, LPARAM ALParam) {
  // The structure can live on the stack because SendMessageW returns only after the message has
  // been handled. The result is null if no child was created.
  MDICREATESTRUCTW create{AClassName, AWindowName, AInstance, X, Y, AWidth, AHeight, AStyle, ALParam};
  return reinterpret_cast<HWND>(SendMessageW(AParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}
