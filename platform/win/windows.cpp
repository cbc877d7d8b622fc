// Windows: handles, the tree of parents and owners, creation and destruction with the platform's
// message sequence, window longs, text and properties.

#include <algorithm>
#include <cstring>

#include "platform/rtl/HandleTable.h"
#include "platform/win/display.h"
#include "platform/win/foreign.h"
#include "platform/win/internal.h"
#include "platform/win/settings.h"

namespace kx::win::detail {
namespace {

// Keeps the process's windows in a handle table and in two trees, one under the desktop and one
// under a root for message-only windows, and runs creation, destruction, reparenting and queries
// over them. The table shares ownership of a window, while the trees and owner links hold raw
// pointers, so they have to be unhooked before the table lets go. Tree and field changes happen
// under the state lock, whereas messages, hooks and enumeration callbacks run with this code's own
// guards released. Because a handler may destroy the window it is called for, code that sends
// messages holds a shared pointer and looks at Dead afterwards.
kx::HandleTable<Window>& window_table() {
  static auto* table = new kx::HandleTable<Window>;
  return *table;
}

std::uint32_t number_of(HWND AWnd) { return static_cast<std::uint32_t>(HandleToNumber(AWnd)); }

// Builds a root that is registered in the table but linked under no parent, which is what ends the
// walks up the tree. It sets no Thread, so a root must not reach release_window, which counts down
// the thread's windows; DestroyWindow turns roots away before that.
Window* make_root(const char16_t* AClassName, bool ADesktop) {
  auto window = std::make_shared<Window>();
  auto cls = std::make_shared<WindowClass>();
  cls->Name = AClassName;
  cls->Proc = DefWindowProcW;
  cls->System = true;
  window->Class = cls;
  window->IsDesktop = ADesktop;
  window->IsMessageRoot = !ADesktop;
  window->Style = WS_POPUP | WS_CLIPCHILDREN | (ADesktop ? WS_VISIBLE : 0);
  window->Proc = DefWindowProcW;
  auto monitors = CurrentDisplay().Monitors();
  // This size stands unless a monitor is marked primary, so the desktop has a usable rectangle
  // even with an empty monitor list.
  RECT screen{0, 0, 1920, 1080};
  for (auto& m : monitors)
    if (m.Primary) screen = m.Bounds;
  window->Rect = ADesktop ? screen : RECT{0, 0, 100, 100};
  window->Client = window->Rect;
  register_window(window);
  return window.get();
}

// Procedures answered through the 32-bit window long: small numbers standing for the pointers.
std::vector<WNDPROC>& proc_handles() {
  // Allocated once and not freed, so the list outlives the destruction of other statics at exit.
  static auto* list = new std::vector<WNDPROC>;
  return *list;
}
// Every bit above the low 16 is set. A value carrying this pattern is read as a list number, not
// as an address.
constexpr std::uintptr_t kProcHandleTag = ~std::uintptr_t(0xFFFF);

LONG proc_to_long(WNDPROC AProc) {
  if (!AProc) return 0;
  StateGuard guard(state_lock());
  auto& list = proc_handles();
  auto it = std::find(list.begin(), list.end(), AProc);
  std::size_t index = it - list.begin();
  if (it == list.end()) {
    // Positions run from 1 to 0xFFFF, so one more entry would carry into the tag bits. A full list
    // yields 0 instead.
    if (list.size() >= 0xFFFF) return 0;
    list.push_back(AProc);
  }
  return static_cast<LONG>(static_cast<std::uint32_t>(0xFFFF0000u | (index + 1)));
}

} // namespace

// Ordinary pointers come back unchanged. A tagged value is looked up by its low 16 bits less one,
// so 0xFFFF0001, sign-extended to pointer width, gives list[0]. A number of 0 or one past the end
// of the list gives null.
WNDPROC resolve_proc(WNDPROC AProc) {
  auto value = reinterpret_cast<std::uintptr_t>(AProc);
  if ((value & kProcHandleTag) != kProcHandleTag) return AProc;
  std::size_t index = value & 0xFFFF;
  StateGuard guard(state_lock());
  auto& list = proc_handles();
  return index >= 1 && index <= list.size() ? list[index - 1] : nullptr;
}

// Hands the window to the table and stores the resulting number as its handle. The raw pointer is
// taken first because the shared pointer is empty after the move.
HWND register_window(std::shared_ptr<Window> AWindow) {
  Window* raw = AWindow.get();
  std::uint32_t number = window_table().Add(std::move(AWindow));
  raw->Handle = HandleFromNumber<HWND>(number);
  return raw->Handle;
}

// Drops the table's reference. The object itself lives on while a caller still holds a shared
// pointer to it.
void unregister_window(HWND AWnd) { window_table().Remove(number_of(AWnd)); }

// The form to use when messages will be sent, since the returned pointer keeps the object alive if
// a handler destroys the window. Handles from kForeignWindowBase upwards are not looked up here,
// and a window marked Dead counts as missing.
std::shared_ptr<Window> get_window(HWND AWnd, bool ASetError) {
  std::shared_ptr<Window> window;
  if (AWnd && HandleToNumber(AWnd) < kForeignWindowBase) window = window_table().Find(number_of(AWnd));
  if (window && window->Dead) window.reset();
  if (!window && ASetError) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

// Returns a bare pointer without touching the last error. Nothing holds the window for the caller
// once the local reference is gone, so use the result under the state lock and do not keep it
// across a message.
Window* window_ptr(HWND AWnd) {
  if (!AWnd || HandleToNumber(AWnd) >= kForeignWindowBase) return nullptr;
  auto window = window_table().Find(number_of(AWnd));
  return window && !window->Dead ? window.get() : nullptr;
}

// Creates the root on first use. Several callers already hold the state lock when they call this,
// so that lock has to be re-entrant.
Window* desktop() {
  StateGuard guard(state_lock());
  static Window* root = make_root(u"#32769", true);
  return root;
}

// Windows created with HWND_MESSAGE as parent hang here. As they are not among the desktop's
// children, top-level enumeration and the z-order announcement pass them by.
Window* message_root() {
  StateGuard guard(state_lock());
  static Window* root = make_root(u"Message", false);
  return root;
}

// --- geometry ------------------------------------------------------------------------------------

RECT make_rect(int ALeft, int ATop, int ARight, int ABottom) { return RECT{ALeft, ATop, ARight, ABottom}; }
// Right and bottom are exclusive edges, so equal edges already mean empty, and inverted ones do
// too.
bool rect_empty(const RECT& R) { return R.right <= R.left || R.bottom <= R.top; }
// For {0,0,10,10} and {5,5,20,20} this gives {5,5,10,10}. Rectangles that only touch or lie apart
// give all zeros rather than inverted edges.
RECT intersect_rects(const RECT& A, const RECT& B) {
  RECT r{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
         std::min(A.bottom, B.bottom)};
  return rect_empty(r) ? RECT{0, 0, 0, 0} : r;
}
RECT offset_rect(RECT R, int DX, int DY) {
  return RECT{R.left + DX, R.top + DY, R.right + DX, R.bottom + DY};
}
// Left and top belong to the rectangle, right and bottom do not, so two rectangles sharing an edge
// never both claim a point on it.
bool point_in_rect(const RECT& R, POINT P) {
  return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

// Client is stored relative to the parent's client area, so the origins add up along the chain to
// the root. A top-level client at (100,130) holding a child whose client is at (10,20) puts the
// child's client at (110,150). Roots and unlinked windows count as (0,0).
POINT client_origin_on_screen(const Window* AWindow) {
  if (!AWindow || AWindow->IsDesktop || AWindow->IsMessageRoot || !AWindow->Parent) return POINT{0, 0};
  POINT origin = client_origin_on_screen(AWindow->Parent);
  return POINT{origin.x + AWindow->Client.left, origin.y + AWindow->Client.top};
}

// Uses the window's own outer Rect, but the parent's client origin, because Rect is measured from
// the parent's client area.
POINT window_origin_on_screen(const Window* AWindow) {
  if (!AWindow || AWindow->IsDesktop || AWindow->IsMessageRoot || !AWindow->Parent) return POINT{0, 0};
  POINT origin = client_origin_on_screen(AWindow->Parent);
  return POINT{origin.x + AWindow->Rect.left, origin.y + AWindow->Rect.top};
}

RECT screen_rect(const Window* AWindow) {
  POINT origin = window_origin_on_screen(AWindow);
  return RECT{origin.x, origin.y, origin.x + rect_width(AWindow->Rect),
              origin.y + rect_height(AWindow->Rect)};
}

// Both rectangles are in the parent's coordinates, so subtracting the outer corner leaves the
// frame's offset. A Rect starting at (100,100) with a Client starting at (104,130) gives a client
// that begins at (4,30).
RECT client_rect_in_window(const Window* AWindow) {
  return offset_rect(AWindow->Client, -AWindow->Rect.left, -AWindow->Rect.top);
}

// Climbs until the parent is one of the roots. A window directly under a root, a root itself and
// null are returned as they came.
Window* top_level_of(Window* AWindow) {
  while (AWindow && AWindow->Parent && !AWindow->Parent->IsDesktop && !AWindow->Parent->IsMessageRoot)
    AWindow = AWindow->Parent;
  return AWindow;
}

// The difference of two screen positions: where the window's outer corner lies from the outer
// corner of its top-level window. A top-level window gets (0,0).
POINT offset_in_top_level(const Window* AWindow) {
  const Window* top = top_level_of(const_cast<Window*>(AWindow));
  POINT a = window_origin_on_screen(AWindow), b = window_origin_on_screen(top);
  return POINT{a.x - b.x, a.y - b.y};
}

// Only a chain that reaches the desktop with WS_VISIBLE set at every step counts as visible.
// Windows under the message root and windows linked to no parent do not.
bool is_visible_chain(const Window* AWindow) {
  for (; AWindow && !AWindow->IsDesktop; AWindow = AWindow->Parent) {
    if (AWindow->IsMessageRoot || !(AWindow->Style & WS_VISIBLE)) return false;
  }
  return AWindow != nullptr;
}

// One disabled ancestor disables the whole branch. Unlike the visibility walk, running out of
// parents here still answers true.
bool is_enabled_chain(const Window* AWindow) {
  for (; AWindow && !AWindow->IsDesktop && !AWindow->IsMessageRoot; AWindow = AWindow->Parent)
    if (AWindow->Style & WS_DISABLED) return false;
  return true;
}

// The walk begins at the parent, so a window is not its own descendant.
bool is_descendant(const Window* AAncestor, const Window* AWindow) {
  for (const Window* w = AWindow ? AWindow->Parent : nullptr; w; w = w->Parent)
    if (w == AAncestor) return true;
  return false;
}

// Children are ordered from top to bottom, the front of the list being the topmost. The old
// parent's list is not touched, so a window that is already linked must go through unlink_child
// first or it would stand in two lists.
void link_child(Window* AParent, Window* AChild, HWND AInsertAfter) {
  AChild->Parent = AParent;
  auto& list = AParent->Children;
  if (AInsertAfter == HWND_TOP || AInsertAfter == HWND_TOPMOST || AInsertAfter == HWND_NOTOPMOST) {
    list.insert(list.begin(), AChild);
  } else if (AInsertAfter == HWND_BOTTOM) {
    list.push_back(AChild);
  } else {
    // The new window goes directly below the named sibling: inserting after B in A, B, C gives A,
    // B, new, C. A handle that is not among the siblings puts it on top.
    auto it = std::find_if(list.begin(), list.end(), [&](Window* w) { return w->Handle == AInsertAfter; });
    list.insert(it == list.end() ? list.begin() : it + 1, AChild);
  }
}

// Clearing Parent makes a second call do nothing.
void unlink_child(Window* AChild) {
  if (!AChild->Parent) return;
  std::erase(AChild->Parent->Children, AChild);
  AChild->Parent = nullptr;
}

// Returns handles rather than pointers, so a caller can run callbacks without the lock and check
// each handle again before using it.
std::vector<HWND> top_level_order() {
  StateGuard guard(state_lock());
  std::vector<HWND> order;
  for (Window* w : desktop()->Children) order.push_back(w->Handle);
  return order;
}

// A window also counts as topmost when an owner further up its chain is. The limit of 64 steps
// ends the walk even if the owner links form a loop.
static bool in_topmost_band(const Window* AWindow) {
  for (int depth = 0; AWindow && depth < 64; AWindow = AWindow->Owner, ++depth)
    if (AWindow->ExStyle & WS_EX_TOPMOST) return true;
  return false;
}

// Brings the desktop's children into a valid stacking order in place, so call it with the state
// lock held and after any change to the list, to an owner or to a topmost style that can affect
// the order.
void normalise_top_level_order() {
  auto& list = desktop()->Children;
  // Stable, so windows keep their order relative to each other within the topmost band and within
  // the rest.
  std::stable_partition(list.begin(), list.end(), [](Window* w) { return in_topmost_band(w); });
  // Owned windows stay directly above their owners; bounded, since each move only goes up.
  for (std::size_t pass = 0; pass < list.size() * list.size() + 1; ++pass) {
    // A pass makes at most one move and then starts over, since the move shifts the positions the
    // loop is walking.
    bool moved = false;
    for (std::size_t i = 0; i < list.size() && !moved; ++i) {
      Window* w = list[i];
      if (!w->Owner) continue;
      auto owner = std::find(list.begin(), list.end(), w->Owner);
      // An owner found further down the list means the owned window is already above it. An owner
      // outside the list gives nothing to align with.
      if (owner == list.end() || owner - list.begin() > static_cast<std::ptrdiff_t>(i)) continue;
      // Moving a window into the other band would undo the partition made above.
      if (in_topmost_band(w) != in_topmost_band(w->Owner)) continue;
      // The owner stands before position i, so erasing at i leaves this index valid. With owner O
      // and owned W, the order O, X, W becomes W, O, X.
      std::size_t at = owner - list.begin();
      list.erase(list.begin() + i);
      list.insert(list.begin() + at, w);
      moved = true;
    }
    if (!moved) break;
  }
}

// Copies the order, topmost first, under the lock and calls the display after releasing it.
// Windows without a surface are left out.
void announce_z_order() {
  std::vector<HWND> order;
  {
    StateGuard guard(state_lock());
    for (Window* w : desktop()->Children)
      if (w->Surface) order.push_back(w->Handle);
  }
  CurrentDisplay().WindowZOrder(order);
}

// Brings a window onto the display, either during creation or when SetParent moves it to the
// desktop. In the second case text and shape may already be stored, so they are passed on here.
// The surface is prepared first because WindowCreated is handed it.
void display_created(Window* AWindow) {
  {
    // The live DCs it walks may belong to another thread drawing on its own window.
    StateGuard guard(state_lock());
    surface_for(AWindow);
  }
  CurrentDisplay().WindowCreated(AWindow->Handle, screen_rect(AWindow), AWindow->Surface);
  if (!AWindow->Text.empty()) CurrentDisplay().WindowTitle(AWindow->Handle, AWindow->Text);
  // A region given while the window was a child shapes it from the moment it stands alone.
  if (AWindow->Shape) CurrentDisplay().WindowRegion(AWindow->Handle, AWindow->Shape->Data());
}

void display_destroyed(HWND AWnd) { CurrentDisplay().WindowDestroyed(AWnd); }

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

static void collect_descendants(Window* AWindow, std::vector<HWND>& AList);

namespace {

// Removes a window whose creation failed or that is finally destroyed.
void release_window(const std::shared_ptr<Window>& AWindow) {
  bool top_level;
  {
    StateGuard guard(state_lock());
    // Makes a repeated release harmless. This matters because a handler can destroy the window
    // while an outer call is still working on it.
    if (AWindow->Dead) return;
    // From here on get_window and window_ptr no longer return this window, even before it leaves
    // the table.
    AWindow->Dead = true;
    // Worked out before unlink_child clears Parent, and kept for the display calls made after the
    // lock is released.
    top_level = AWindow->IsTopLevel() && AWindow->Surface;
    // Windows it still owns stay alive without an owner, since their raw Owner pointer would
    // otherwise dangle.
    for (auto& owned : desktop()->Children)
      if (owned->Owner == AWindow.get()) owned->Owner = nullptr;
    // LastActivePopup is a raw pointer too, so it is cleared in every owner up the chain that
    // names this window.
    for (Window* w = AWindow->Owner; w; w = w->Owner)
      if (w->LastActivePopup == AWindow.get()) w->LastActivePopup = nullptr;
    unlink_child(AWindow.get());
    AWindow->Class->WindowCount--;
    AWindow->Thread->WindowCount--;
    AWindow->Props.clear();
    window_menus_gone(AWindow.get());
    // The caller's shared pointer keeps the object alive past this point, so its Handle can still
    // be read for the clean-up below.
    unregister_window(AWindow->Handle);
  }
  kill_window_timers(AWindow->Handle);
  purge_window_messages(AWindow->Handle);
  paint_state_gone(AWindow->Handle);
  window_gone_from_input(AWindow->Handle);
  if (top_level) {
    display_destroyed(AWindow->Handle);
    announce_z_order();
  }
}

void notify_parents(Window* AWindow, UINT AEvent) {
  // Only windows with the child style report to their parents, and WS_EX_NOPARENTNOTIFY opts a
  // window out.
  if (!AWindow->IsChildStyle() || (AWindow->ExStyle & WS_EX_NOPARENTNOTIFY)) return;
  // The event goes in the low word and the child's id in the high word: WM_CREATE from a child
  // with id 5 gives 0x00050001.
  WPARAM wparam = MAKEWPARAM(static_cast<WORD>(AEvent), static_cast<WORD>(AWindow->Id));
  HWND hwnd = AWindow->Handle;
  for (Window* p = AWindow->Parent; p && !p->IsDesktop && !p->IsMessageRoot; p = p->Parent) {
    send_message(p->Handle, WM_PARENTNOTIFY, wparam, reinterpret_cast<LPARAM>(hwnd));
    // The message climbs on only through parents that are children themselves and have not opted
    // out. The parent that stops the climb has already received it.
    if (!p->IsChildStyle() || (p->ExStyle & WS_EX_NOPARENTNOTIFY)) break;
  }
}

// First half of destruction, from the top down: a window gets WM_DESTROY while its children still
// exist, and then they get theirs. Destroying is set beforehand so that a DestroyWindow call from
// inside a handler returns at once instead of starting over. The children's handles are copied
// because handlers may change the list.
void send_destroy(const std::shared_ptr<Window>& AWindow) {
  std::vector<HWND> children;
  {
    StateGuard guard(state_lock());
    AWindow->Destroying = true;
    for (Window* c : AWindow->Children) children.push_back(c->Handle);
  }
  focus_gone(AWindow->Handle);
  caret_window_gone(AWindow->Handle);
  call_window(AWindow, WM_DESTROY, 0, 0);
  for (HWND child : children)
    if (auto c = get_window(child, false)) send_destroy(c);
}

// Second half, from the bottom up: children are released before their parent gets WM_NCDESTROY.
// The child list is read again, as WM_DESTROY handlers may have added or removed windows since
// send_destroy copied it.
void free_window(const std::shared_ptr<Window>& AWindow) {
  std::vector<HWND> children;
  {
    StateGuard guard(state_lock());
    for (Window* c : AWindow->Children) children.push_back(c->Handle);
  }
  for (HWND child : children)
    if (auto c = get_window(child, false)) free_window(c);
  if (AWindow->Dead) return;
  call_window(AWindow, WM_NCDESTROY, 0, 0);
  release_window(AWindow);
}

// The last default position handed out, advanced under the state lock by CreateWindowExW.
POINT g_cascade{0, 0};

} // namespace

namespace kx::win::detail {
// Windows of a thread that ended disappear without messages: nobody is left to answer them.
void release_thread_windows(DWORD AThreadId) {
  std::vector<std::shared_ptr<Window>> windows;
  {
    StateGuard guard(state_lock());
    // An explicit stack walks both trees, covering ordinary and message-only windows alike.
    std::vector<Window*> stack(desktop()->Children.begin(), desktop()->Children.end());
    stack.insert(stack.end(), message_root()->Children.begin(), message_root()->Children.end());
    while (!stack.empty()) {
      Window* w = stack.back();
      stack.pop_back();
      // The search does not go below a match, because everything beneath it is collected and
      // released with it, whichever thread it belongs to.
      if (w->ThreadId == AThreadId)
        windows.push_back(get_window(w->Handle, false));
      else
        stack.insert(stack.end(), w->Children.begin(), w->Children.end());
    }
  }
  for (auto& w : windows)
    if (w) {
      std::vector<HWND> children;
      {
        StateGuard guard(state_lock());
        collect_descendants(w.get(), children);
      }
      // The list has parents before their children, so walking it backwards releases the deepest
      // windows first and no child is left pointing at a released parent.
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto c = get_window(*it, false)) release_window(c);
      release_window(w);
    }
}
} // namespace kx::win::detail

// Registers and links the window first, so its handle works from the first message, then runs the
// CBT hook, size limits, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, the notice to
// the parents and finally showing. The shared pointer held here keeps the object readable when a
// handler destroys it midway, in which case the call returns null.
HWND CreateWindowExW(DWORD AExStyle, LPCWSTR AClassName, LPCWSTR AWindowName, DWORD AStyle, int X, int Y,
                     int AWidth, int AHeight, HWND AParent, HMENU AMenu, HINSTANCE AInstance, void* AParam) {
  auto cls = find_class(AClassName);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  auto thread = current_thread_ptr();
  auto window = std::make_shared<Window>();
  Window* parent = nullptr;
  Window* owner = nullptr;
  {
    StateGuard guard(state_lock());
    if (AParent == HWND_MESSAGE) {
      parent = message_root();
    } else if (AStyle & WS_CHILD) {
      if (!AParent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
      // The desktop's own handle is accepted as the parent of a child window.
      parent = AParent == desktop()->Handle ? desktop() : window_ptr(AParent);
      if (!parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    } else {
      parent = desktop();
      if (AParent && AParent != desktop()->Handle) {
        Window* w = window_ptr(AParent);
        if (!w) {
          SetLastError(ERROR_INVALID_WINDOW_HANDLE);
          return nullptr;
        }
        // Only top-level windows serve as owners, so naming a button as parent makes the window
        // around that button the owner.
        owner = top_level_of(w);
      }
    }
    // An overlapped window always has a caption and clips its siblings.
    if (!(AStyle & (WS_CHILD | WS_POPUP))) AStyle |= WS_CLIPSIBLINGS | WS_CAPTION;
    bool top_level = parent == desktop();
    if (top_level && !(AStyle & WS_POPUP) && X == CW_USEDEFAULT) {
      // Each default position lies 26 pixels further right and down. The remainder by 260 gives
      // ten positions, (26,26) up to (234,234) and then (0,0). With a default X, the Y passed in
      // is ignored.
      g_cascade = POINT{(g_cascade.x + 26) % 260, (g_cascade.y + 26) % 260};
      X = g_cascade.x;
      Y = g_cascade.y;
    } else if (X == CW_USEDEFAULT) {
      // Popups, children and message-only windows take no part in the cascade.
      X = Y = 0;
    }
    if (AWidth == CW_USEDEFAULT) {
      if (top_level && !(AStyle & WS_POPUP)) {
        RECT screen = desktop()->Rect;
        // A default width decides both dimensions, and the height passed in is ignored. On a 1920
        // by 1080 desktop the result is 1440 by 810.
        AWidth = rect_width(screen) * 3 / 4;
        AHeight = rect_height(screen) * 3 / 4;
      } else {
        AWidth = AHeight = 0;
      }
    }
    window->Class = cls;
    window->Thread = thread;
    window->ThreadId = thread->Id;
    // The window starts hidden whatever was asked for. The visible bit stays in AStyle and is
    // acted on by ShowWindow at the end, once the creation messages are through.
    window->Style = AStyle & ~WS_VISIBLE;
    window->ExStyle = AExStyle;
    window->Proc = cls->Proc;
    window->Instance = AInstance;
    // For a child window the menu argument carries its id; for other windows it is a menu, kept
    // only if IsMenu accepts it.
    window->Id = (AStyle & WS_CHILD) ? reinterpret_cast<LONG_PTR>(AMenu) : 0;
    window->Menu = (AStyle & WS_CHILD) || !IsMenu(AMenu) ? nullptr : AMenu;
    window->Extra.assign(static_cast<std::size_t>(cls->WndExtra), 0);
    window->Owner = owner;
    // Negative sizes become zero, so the rectangle is never inverted.
    window->Rect = RECT{X, Y, X + std::max(AWidth, 0), Y + std::max(AHeight, 0)};
    window->Client = window->Rect;
    window->Layered = (AExStyle & WS_EX_LAYERED) != 0;
    register_window(window);
    // A new top-level window goes on top. Others go to the bottom, so children created in turn are
    // listed, and found by GetDlgItem, in order of creation.
    link_child(parent, window.get(), top_level ? HWND_TOP : HWND_BOTTOM);
    if (top_level) normalise_top_level_order();
    // Both counts are taken back by release_window, which the failure paths below therefore have
    // to reach.
    cls->WindowCount++;
    thread->WindowCount++;
  }
  HWND hwnd = window->Handle;
  String name = text_of(AWindowName);
  // The parent reported to handlers is HWND_MESSAGE itself for message-only windows, the owner or
  // null for top-level ones, and the actual parent for children. The owner is the top-level window
  // found above, which may differ from the handle passed in.
  CREATESTRUCTW cs{AParam,
                   AInstance,
                   AMenu,
                   AParent == HWND_MESSAGE
                       ? AParent
                       : (parent->IsDesktop ? (owner ? owner->Handle : nullptr) : parent->Handle),
                   AHeight,
                   AWidth,
                   Y,
                   X,
                   static_cast<LONG>(AStyle),
                   AWindowName,
                   AClassName,
                   AExStyle};

  if (has_hooks(*thread, WH_CBT)) {
    CBT_CREATEWNDW cbt{&cs, HWND_TOP};
    // A nonzero answer from the hook cancels creation. The window's procedure has received no
    // creation message yet, so the window is released without any destruction messages.
    if (call_hooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
      release_window(window);
      return nullptr;
    }
    StateGuard guard(state_lock());
    // The hook got a pointer to cs and may have changed position and size, so the rectangle is
    // built again from it.
    window->Rect = RECT{cs.x, cs.y, cs.x + std::max(cs.cx, 0), cs.y + std::max(cs.cy, 0)};
    window->Client = window->Rect;
  }

  // Sizing frames and overlapped windows obey the tracking limits; plain popups and children keep
  // the size they asked for.
  if ((AStyle & WS_THICKFRAME) || !(AStyle & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO info = min_max_info(hwnd);
    StateGuard guard(state_lock());
    // Taking the smaller of the two limits as the lower bound keeps it from exceeding the upper
    // one, which std::clamp requires. With limits of 120 and 1000, a width of 50 becomes 120.
    int cx = std::clamp<int>(rect_width(window->Rect), std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                             info.ptMaxTrackSize.x);
    int cy = std::clamp<int>(rect_height(window->Rect),
                             std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
    window->Rect.right = window->Rect.left + cx;
    window->Rect.bottom = window->Rect.top + cy;
    window->Client = window->Rect;
  }
  {
    StateGuard guard(state_lock());
    // Refreshed so that WM_NCCREATE and WM_CREATE report the size after the hook and the limits.
    cs.x = window->Rect.left;
    cs.y = window->Rect.top;
    cs.cx = rect_width(window->Rect);
    cs.cy = rect_height(window->Rect);
  }
  // This comes before WM_NCCREATE because store_window_text passes a title on to the display only
  // when the window has a surface.
  if (window->IsTopLevel()) {
    display_created(window.get());
    announce_z_order();
  }

  // A zero answer ends creation with WM_NCDESTROY but no WM_DESTROY, as WM_CREATE was never sent.
  // If the handler has already destroyed the window there is nothing left to release.
  if (!call_window(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (!window->Dead) {
      call_window(window, WM_NCDESTROY, 0, 0);
      release_window(window);
    }
    return nullptr;
  }
  if (window->Dead) return nullptr;
  if (window->Text.empty() && !name.empty() && window->Proc != DefWindowProcW) {
    // The class's procedure answered WM_NCCREATE without the default handling: the text stays as given.
  }

  RECT client;
  {
    StateGuard guard(state_lock());
    // The handler starts from the whole window rectangle, in the parent's coordinates, and shrinks
    // it in place to the client area.
    client = window->Rect;
  }
  call_window(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  {
    StateGuard guard(state_lock());
    if (window->Dead) return nullptr;
    // Keeps the client area inside the window, whatever the handler returned.
    window->Client = intersect_rects(client, window->Rect);
    // An empty result would lose its position as {0,0,0,0}, so the handler's corner is kept and
    // inverted edges are closed up: {10,40,5,60} becomes {10,40,10,60}.
    if (rect_empty(window->Client))
      window->Client = RECT{client.left, client.top, std::max(client.left, client.right),
                            std::max(client.top, client.bottom)};
  }

  // After WM_CREATE the window counts as fully made, so a refusal goes through DestroyWindow and
  // its whole message sequence.
  if (call_window(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (!window->Dead) DestroyWindow(hwnd);
    return nullptr;
  }
  if (window->Dead) return nullptr;

  RECT c;
  {
    StateGuard guard(state_lock());
    c = window->Client;
  }
  call_window(window, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(rect_width(c)), static_cast<WORD>(rect_height(c))));
  if (window->Dead) return nullptr;
  call_window(window, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(c.left), static_cast<WORD>(c.top)));
  if (window->Dead) return nullptr;
  notify_parents(window.get(), WM_CREATE);
  if (window->Dead) return nullptr;

  if (AStyle & WS_VISIBLE) {
    // Maximized wins when both state bits are set.
    int cmd = (AStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (AStyle & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(hwnd, cmd);
  }
  return window->Dead ? nullptr : hwnd;
}

// Works only from the window's own thread, since its procedure has to answer the messages. Owned
// windows go first, then the window is hidden and deactivated, and only then do the two
// destruction passes run. Each stage that calls out can end with the window already gone, which
// counts as success.
BOOL DestroyWindow(HWND AWnd) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  if (window->IsDesktop || window->IsMessageRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!is_current_thread(window.get())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Reached when a handler asks again during destruction; the outer call finishes the work.
  if (window->Destroying) return TRUE;
  // A nonzero answer from the hook keeps the window alive, so it is asked before anything has
  // changed.
  if (has_hooks(current_thread(), WH_CBT) &&
      call_hooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(AWnd), 0))
    return FALSE;
  notify_parents(window.get(), WM_DESTROY);
  if (window->Dead) return TRUE;

  // Owned windows go first, completely.
  std::vector<HWND> owned;
  {
    StateGuard guard(state_lock());
    if (window->IsTopLevel())
      for (Window* w : desktop()->Children)
        if (w->Owner == window.get()) owned.push_back(w->Handle);
  }
  for (HWND h : owned) {
    // Destroying one owned window may take others on the list with it, so each handle is looked up
    // again.
    auto w = get_window(h, false);
    if (!w) continue;
    if (is_current_thread(w.get())) {
      DestroyWindow(h);
    } else {
      StateGuard guard(state_lock());
      // A window of another thread cannot be destroyed from here, so it only loses its owner and
      // lives on.
      w->Owner = nullptr;
    }
  }
  if (window->Dead) return TRUE;

  // Hidden while its procedure still works normally, before WM_DESTROY.
  if (window->Style & WS_VISIBLE)
    set_window_pos(AWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  if (window->Dead) return TRUE;
  // Activation moves on before the window's destruction messages start.
  if (current_thread().Active == AWnd) activate_other_window(AWnd);
  if (window->Dead) return TRUE;
  send_destroy(window);
  free_window(window);
  return TRUE;
}

// Foreign handles are answered by the provider, and without a provider they count as no window.
BOOL IsWindow(HWND AWnd) {
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    return provider && provider->IsWindow(AWnd);
  }
  return get_window(AWnd, false) != nullptr;
}

// For the process's own windows every ancestor must be visible too, not just the window itself.
BOOL IsWindowVisible(HWND AWnd) {
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    return provider && provider->IsWindowVisible(AWnd);
  }
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  return w && is_visible_chain(w);
}

// Looks only at the window's own flag; a disabled parent does not show here, unlike in
// is_enabled_chain.
BOOL IsWindowEnabled(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  return w && !(w->Style & WS_DISABLED);
}

// Returns the previous state, nonzero if the window was disabled, so zero can mean either that it
// was enabled or that the handle is invalid. Asking for the state it already has sends no message.
BOOL EnableWindow(HWND AWnd, BOOL AEnable) {
  auto window = get_window(AWnd);
  if (!window) return FALSE;
  bool was_disabled = (window->Style & WS_DISABLED) != 0;
  if (AEnable && was_disabled) {
    {
      StateGuard guard(state_lock());
      window->Style &= ~WS_DISABLED;
    }
    send_message(AWnd, WM_ENABLE, TRUE, 0);
  } else if (!AEnable && !was_disabled) {
    // Sent before the flag is set, so the window can end a drag or menu while it still counts as
    // enabled.
    send_message(AWnd, WM_CANCELMODE, 0, 0);
    {
      StateGuard guard(state_lock());
      window->Style |= WS_DISABLED;
    }
    ThreadState& self = current_thread();
    // Focus and capture are taken away when they sit on the window or on a child inside it, so a
    // disabled branch does not go on receiving input. Only the calling thread's state is examined.
    if (self.Focus && (self.Focus == AWnd || IsChild(AWnd, self.Focus))) SetFocus(nullptr);
    HWND capture = self.Capture;
    if (capture && (capture == AWnd || IsChild(AWnd, capture))) ReleaseCapture();
    send_message(AWnd, WM_ENABLE, FALSE, 0);
  }
  return was_disabled;
}

// Climbs only while the windows have the child style, so a popup and what lies inside it are not
// children of the popup's owner. A window is not its own child.
BOOL IsChild(HWND AParent, HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  Window* parent = window_ptr(AParent);
  if (!w || !parent) return FALSE;
  for (; w && w->IsChildStyle(); w = w->Parent)
    if (w->Parent == parent) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  return w && (w->Style & WS_MAXIMIZE);
}

// There is no separate ANSI kind of window here, so any existing window answers yes.
BOOL IsWindowUnicode(HWND AWnd) { return IsWindow(AWnd); }

// Children report their parent and popups their owner. An overlapped window gets null even when it
// has an owner, which GetWindow with GW_OWNER does report.
HWND GetParent(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (w->IsChildStyle()) return w->Parent ? w->Parent->Handle : nullptr;
  if (w->Style & WS_POPUP) return w->Owner ? w->Owner->Handle : nullptr;
  return nullptr;
}

// Moves a window between parents in two locked steps, with hiding in between because that sends
// messages. The display is then told if the window became or stopped being top-level. The style
// bits for child and popup stay as they are.
HWND SetParent(HWND AWnd, HWND ANewParent) {
  auto window = get_window(AWnd);
  if (!window || window->IsDesktop) return nullptr;
  Window* new_parent;
  HWND old;
  bool was_visible;
  {
    StateGuard guard(state_lock());
    new_parent =
        ANewParent ? (ANewParent == HWND_MESSAGE ? message_root() : window_ptr(ANewParent)) : desktop();
    if (!new_parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // The walk includes the new parent itself, so a window can be put neither under itself nor
    // under one of its descendants, which would close the tree into a loop.
    for (Window* p = new_parent; p; p = p->Parent)
      if (p == window.get()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    old = window->Parent ? window->Parent->Handle : nullptr;
    was_visible = (window->Style & WS_VISIBLE) != 0;
  }
  if (was_visible) ShowWindow(AWnd, SW_HIDE);
  bool was_top, now_top;
  {
    StateGuard guard(state_lock());
    // Must be read before the links change, to compare with the state after the move.
    was_top = window->IsTopLevel();
    RECT r = window->Rect, c = window->Client;
    unlink_child(window.get());
    // The rectangles keep their numbers, which from now on are measured from the new parent's
    // client area.
    link_child(new_parent, window.get(), HWND_TOP);
    window->Rect = r;
    window->Client = c;
    now_top = window->IsTopLevel();
    if (now_top) normalise_top_level_order();
  }
  if (was_top && !now_top) {
    display_destroyed(AWnd);
    StateGuard guard(state_lock());
    // The surface goes with the display window; if the window returns to the desktop,
    // display_created prepares one again.
    window->Surface.reset();
  } else if (!was_top && now_top) {
    display_created(window.get());
  }
  if (was_top || now_top) announce_z_order();
  // Brings the window to the top among its new siblings and shows it again only if it was visible
  // before, without activating it.
  set_window_pos(AWnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | (was_visible ? SWP_SHOWWINDOW : 0) | SWP_NOACTIVATE);
  return old;
}

HWND GetAncestor(HWND AWnd, UINT AFlags) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w || w->IsDesktop) return nullptr;
  switch (AFlags) {
  case GA_PARENT:
    return w->Parent ? w->Parent->Handle : nullptr;
  case GA_ROOT:
    return top_level_of(w)->Handle;
  case GA_ROOTOWNER: {
    w = top_level_of(w);
    // Alternates between going to the owner and to that owner's top-level window. The step limit
    // ends the loop even if owners form a ring.
    for (int depth = 0; w->Owner && depth < 64; ++depth) w = top_level_of(w->Owner);
    return w->Handle;
  }
  default:
    return nullptr;
  }
}

HWND GetWindow(HWND AWnd, UINT ACmd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A root has no parent and therefore no siblings, so the sibling commands give null for it.
  auto siblings = [&]() -> const std::vector<Window*>* { return w->Parent ? &w->Parent->Children : nullptr; };
  switch (ACmd) {
  case GW_HWNDFIRST:
    if (auto list = siblings(); list && !list->empty()) return list->front()->Handle;
    return nullptr;
  case GW_HWNDLAST:
    if (auto list = siblings(); list && !list->empty()) return list->back()->Handle;
    return nullptr;
  case GW_HWNDNEXT:
  case GW_HWNDPREV: {
    auto list = siblings();
    if (!list) return nullptr;
    auto it = std::find(list->begin(), list->end(), w);
    if (it == list->end()) return nullptr;
    // Next means one place lower in the stacking order and previous one place higher; both ends
    // give null.
    if (ACmd == GW_HWNDNEXT) return it + 1 == list->end() ? nullptr : (*(it + 1))->Handle;
    return it == list->begin() ? nullptr : (*(it - 1))->Handle;
  }
  case GW_OWNER:
    return w->Owner ? w->Owner->Handle : nullptr;
  case GW_CHILD:
    return w->Children.empty() ? nullptr : w->Children.front()->Handle;
  case GW_ENABLEDPOPUP:
    // Takes the topmost window directly owned by this one that is visible and enabled. When none
    // qualifies the answer is null, not the window itself.
    for (Window* t : desktop()->Children)
      if (t->Owner == w && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) return t->Handle;
    return nullptr;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
}

// Null stands for the desktop, giving the topmost top-level window.
HWND GetTopWindow(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = AWnd ? window_ptr(AWnd) : desktop();
  return w && !w->Children.empty() ? w->Children.front()->Handle : nullptr;
}

HWND GetNextWindow(HWND AWnd, UINT ACmd) { return GetWindow(AWnd, ACmd); }

HWND GetDesktopWindow() { return desktop()->Handle; }

// Falls back to the window itself when no popup is recorded or the recorded one is hidden or
// disabled.
HWND GetLastActivePopup(HWND AWnd) {
  StateGuard guard(state_lock());
  Window* w = window_ptr(AWnd);
  if (!w) return nullptr;
  Window* popup = w->LastActivePopup;
  if (popup && (popup->Style & WS_VISIBLE) && !(popup->Style & WS_DISABLED)) return popup->Handle;
  return AWnd;
}

// --- enumeration ----------------------------------------------------------------------------------

BOOL EnumWindows(WNDENUMPROC AProc, LPARAM AParam) {
  if (!AProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Walks a copy of the order without the lock, so callbacks may create or destroy windows. Those
  // destroyed meanwhile are skipped, and new ones are not seen.
  for (HWND hwnd : top_level_order())
    if (IsWindow(hwnd) && !AProc(hwnd, AParam)) return FALSE;
  if (ForeignWindows* provider = GetForeignWindows())
    for (HWND hwnd : provider->TopLevelWindows())
      if (!AProc(hwnd, AParam)) return FALSE;
  return TRUE;
}

// Lists a parent before its children, an order release_thread_windows relies on when it walks the
// list backwards. The caller holds the state lock.
static void collect_descendants(Window* AWindow, std::vector<HWND>& AList) {
  for (Window* c : AWindow->Children) {
    AList.push_back(c->Handle);
    collect_descendants(c, AList);
  }
}

// Covers every level below the parent, not just direct children. Without a parent it lists the
// top-level windows instead.
BOOL EnumChildWindows(HWND AParent, WNDENUMPROC AProc, LPARAM AParam) {
  if (!AParent) return EnumWindows(AProc, AParam);
  std::vector<HWND> list;
  {
    StateGuard guard(state_lock());
    Window* parent = window_ptr(AParent);
    if (!parent || !AProc) return FALSE;
    collect_descendants(parent, list);
  }
  for (HWND hwnd : list)
    if (IsWindow(hwnd) && !AProc(hwnd, AParam)) return FALSE;
  return TRUE;
}

// Only top-level windows are listed. A thread that has none gives FALSE, the same result as a
// callback that stops early.
BOOL EnumThreadWindows(DWORD AThreadId, WNDENUMPROC AProc, LPARAM AParam) {
  std::vector<HWND> list;
  {
    StateGuard guard(state_lock());
    for (Window* w : desktop()->Children)
      if (w->ThreadId == AThreadId) list.push_back(w->Handle);
  }
  if (list.empty() || !AProc) return FALSE;
  for (HWND hwnd : list)
    if (IsWindow(hwnd) && !AProc(hwnd, AParam)) return FALSE;
  return TRUE;
}

// Collects candidates under the lock and compares them after releasing it, since reading a title
// may send a message. Only direct children are searched, from top to bottom.
HWND FindWindowExW(HWND AParent, HWND AChildAfter, LPCWSTR AClassName, LPCWSTR AWindowName) {
  std::vector<std::pair<HWND, std::shared_ptr<WindowClass>>> list;
  std::shared_ptr<WindowClass> wanted;
  if (AClassName) {
    wanted = find_class(AClassName);
    if (!wanted) return nullptr;
  }
  {
    StateGuard guard(state_lock());
    Window* parent = AParent == HWND_MESSAGE ? message_root() : AParent ? window_ptr(AParent) : desktop();
    if (!parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Without a start window everything is a candidate; otherwise only siblings below it are. A
    // start window that is not a child here leaves the list empty, so nothing is found.
    bool started = AChildAfter == nullptr;
    for (Window* c : parent->Children) {
      if (started)
        list.emplace_back(c->Handle, c->Class);
      else if (c->Handle == AChildAfter)
        started = true;
    }
  }
  for (auto& [hwnd, cls] : list) {
    // Classes are compared by identity, so a window matches only if it was created from the very
    // class object found now.
    if (wanted && cls != wanted) continue;
    if (AWindowName) {
      int length = GetWindowTextLengthW(hwnd);
      // One extra place holds the terminating zero; the resize then cuts the text to what was
      // really copied.
      String text(static_cast<std::size_t>(length) + 1, u'\0');
      text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
      if (!same_text(text, AWindowName)) continue;
    }
    return hwnd;
  }
  return nullptr;
}

HWND FindWindowW(LPCWSTR AClassName, LPCWSTR AWindowName) {
  return FindWindowExW(nullptr, nullptr, AClassName, AWindowName);
}

// The process's own windows report the current process. The desktop has no thread of its own, so
// it reports the caller's.
DWORD GetWindowThreadProcessId(HWND AWnd, DWORD* AProcessId) {
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    if (provider && provider->IsWindow(AWnd)) return provider->GetWindowThreadProcessId(AWnd, AProcessId);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto window = get_window(AWnd);
  if (!window) return 0;
  if (AProcessId) *AProcessId = GetCurrentProcessId();
  return window->IsDesktop ? current_thread().Id : window->ThreadId;
}

// --- window longs ---------------------------------------------------------------------------------

static LONG_PTR get_long(Window& AWindow, int AIndex, bool ANarrow) {
  // An index of zero or more is a byte offset into the window's extra bytes, and the whole value
  // must fit. With 8 extra bytes, a 4-byte LONG at offset 4 fits exactly, while an 8-byte value
  // there is refused.
  if (AIndex >= 0) {
    std::size_t size = ANarrow ? sizeof(LONG) : sizeof(LONG_PTR);
    if (static_cast<std::size_t>(AIndex) + size > AWindow.Extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    if (ANarrow) {
      LONG value;
      // Copied bytewise because the offset need not be aligned for the type.
      std::memcpy(&value, AWindow.Extra.data() + AIndex, sizeof value);
      return value;
    }
    LONG_PTR value;
    std::memcpy(&value, AWindow.Extra.data() + AIndex, sizeof value);
    return value;
  }
  switch (AIndex) {
  case GWLP_WNDPROC:
    // A 64-bit pointer would not survive the 32-bit call, so that one gets the number from
    // proc_to_long.
    return ANarrow ? proc_to_long(AWindow.Proc) : reinterpret_cast<LONG_PTR>(AWindow.Proc);
  case GWLP_HINSTANCE:
    return reinterpret_cast<LONG_PTR>(AWindow.Instance);
  case GWLP_HWNDPARENT:
    if (AWindow.IsChildStyle())
      return AWindow.Parent ? reinterpret_cast<LONG_PTR>(AWindow.Parent->Handle) : 0;
    return AWindow.Owner ? reinterpret_cast<LONG_PTR>(AWindow.Owner->Handle) : 0;
  case GWLP_ID:
    return AWindow.Id;
  case GWL_STYLE:
    return static_cast<LONG>(AWindow.Style);
  case GWL_EXSTYLE:
    return static_cast<LONG>(AWindow.ExStyle);
  case GWLP_USERDATA:
    return AWindow.UserData;
  default:
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
}

// Returns the previous value. It is read by get_long before anything changes, since for styles and
// parents the change sends messages.
static LONG_PTR set_long(HWND AWnd, int AIndex, LONG_PTR AValue, bool ANarrow) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  if (window->IsDesktop || window->IsMessageRoot) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  LONG_PTR old;
  {
    StateGuard guard(state_lock());
    old = get_long(*window, AIndex, ANarrow);
  }
  // The old value may itself be zero, so the last error is cleared to let callers tell that from a
  // failure. A bad index sets the error again below.
  SetLastError(ERROR_SUCCESS);
  if (AIndex >= 0) {
    StateGuard guard(state_lock());
    std::size_t size = ANarrow ? sizeof(LONG) : sizeof(LONG_PTR);
    if (static_cast<std::size_t>(AIndex) + size > window->Extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    if (ANarrow) {
      LONG value = static_cast<LONG>(AValue);
      std::memcpy(window->Extra.data() + AIndex, &value, sizeof value);
    } else {
      std::memcpy(window->Extra.data() + AIndex, &AValue, sizeof AValue);
    }
    return old;
  }
  switch (AIndex) {
  case GWLP_WNDPROC: {
    WNDPROC proc = reinterpret_cast<WNDPROC>(AValue);
    if (ANarrow) {
      // The sign extension fills the upper half with ones, so a number from GetWindowLongW matches
      // the tag resolve_proc looks for. A number that stands for no procedure is refused.
      proc = resolve_proc(reinterpret_cast<WNDPROC>(static_cast<std::intptr_t>(static_cast<LONG>(AValue))));
      if (!proc && AValue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
    }
    StateGuard guard(state_lock());
    window->Proc = proc;
    return old;
  }
  case GWLP_HINSTANCE: {
    StateGuard guard(state_lock());
    window->Instance = reinterpret_cast<HINSTANCE>(AValue);
    return old;
  }
  case GWLP_HWNDPARENT: {
    // For a child this index means its parent, so the call becomes a full reparenting.
    if (window->IsChildStyle()) {
      SetParent(AWnd, reinterpret_cast<HWND>(AValue));
      return old;
    }
    {
      StateGuard guard(state_lock());
      Window* owner = AValue ? window_ptr(reinterpret_cast<HWND>(AValue)) : nullptr;
      // Raised to the top-level window as in creation. A window that would end up owning itself
      // gets no owner.
      if (owner) owner = top_level_of(owner);
      if (owner == window.get()) owner = nullptr;
      window->Owner = owner;
      // The new owner may lie above the window, so the order is repaired at once and then
      // announced.
      normalise_top_level_order();
    }
    announce_z_order();
    return old;
  }
  case GWLP_ID: {
    StateGuard guard(state_lock());
    window->Id = AValue;
    return old;
  }
  case GWLP_USERDATA: {
    StateGuard guard(state_lock());
    window->UserData = AValue;
    return old;
  }
  case GWL_STYLE:
  case GWL_EXSTYLE: {
    // WS_CHILD may change too: a window moved between a parent and the desktop with SetParent
    // takes the style that goes with its new place (SetParent itself leaves the style alone).
    STYLESTRUCT style{static_cast<DWORD>(old), static_cast<DWORD>(AValue)};
    // The handler gets a pointer to the structure and may change styleNew, so the value stored
    // below is read from there and not from AValue.
    send_message(AWnd, WM_STYLECHANGING, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&style));
    if (window->Dead) return 0;
    bool layered_changed;
    {
      StateGuard guard(state_lock());
      if (AIndex == GWL_STYLE) {
        window->Style = style.styleNew;
      } else {
        window->ExStyle = style.styleNew;
      }
      // The exclusive or leaves only bits that differ, so the display hears about layering only
      // when that bit really flips.
      layered_changed = AIndex == GWL_EXSTYLE && ((style.styleOld ^ style.styleNew) & WS_EX_LAYERED);
      if (layered_changed) {
        window->Layered = (style.styleNew & WS_EX_LAYERED) != 0;
        window->LayeredPicture = false;
      }
    }
    if (layered_changed && window->Surface)
      CurrentDisplay().WindowLayered(AWnd, window->Layered, window->LayeredKey, window->LayeredAlpha,
                                     window->LayeredFlags);
    send_message(AWnd, WM_STYLECHANGED, static_cast<WPARAM>(AIndex), reinterpret_cast<LPARAM>(&style));
    return old;
  }
  default:
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
}

LONG_PTR GetWindowLongPtrW(HWND AWnd, int AIndex) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  StateGuard guard(state_lock());
  return get_long(*window, AIndex, false);
}

LONG_PTR SetWindowLongPtrW(HWND AWnd, int AIndex, LONG_PTR AValue) {
  return set_long(AWnd, AIndex, AValue, false);
}

LONG GetWindowLongW(HWND AWnd, int AIndex) {
  auto window = get_window(AWnd);
  if (!window) return 0;
  StateGuard guard(state_lock());
  // Pointer-sized values are cut to 32 bits here; procedures are the exception, since they come as
  // a number that can be turned back.
  return static_cast<LONG>(get_long(*window, AIndex, true));
}

LONG SetWindowLongW(HWND AWnd, int AIndex, LONG AValue) {
  LONG_PTR value = AValue;
  // Widened without a sign, so a style with the top bit set, such as WS_POPUP, stays 0x80000000
  // instead of gaining ones in the upper half.
  if (AIndex == GWL_STYLE || AIndex == GWL_EXSTYLE) value = static_cast<LONG_PTR>(static_cast<DWORD>(AValue));
  return static_cast<LONG>(set_long(AWnd, AIndex, value, true));
}

WORD GetWindowWord(HWND AWnd, int AIndex) { return static_cast<WORD>(GetWindowLongW(AWnd, AIndex)); }

int GetDlgCtrlID(HWND AWnd) { return static_cast<int>(GetWindowLongPtrW(AWnd, GWLP_ID)); }

// Searches direct children only, and with duplicate ids the topmost one wins.
HWND GetDlgItem(HWND ADialog, int AId) {
  StateGuard guard(state_lock());
  Window* parent = window_ptr(ADialog);
  if (!parent) return nullptr;
  for (Window* c : parent->Children)
    if (c->Id == AId) return c->Handle;
  return nullptr;
}

// --- text -----------------------------------------------------------------------------------------

int GetWindowTextW(HWND AWnd, LPWSTR AText, int AMaxCount) {
  if (!AText || AMaxCount <= 0) return 0;
  // The buffer holds an empty string from the start, so it is terminated even when the call fails.
  AText[0] = 0;
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    String text;
    if (!provider || !provider->GetWindowText(AWnd, text)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    // One place is kept for the terminating zero: with room for 5, a text of 6 characters is cut
    // to 4 and the result is 4.
    int count = std::min<int>(static_cast<int>(text.size()), AMaxCount - 1);
    std::memcpy(AText, text.data(), static_cast<std::size_t>(count) * sizeof(WCHAR));
    AText[count] = 0;
    return count;
  }
  auto window = get_window(AWnd);
  if (!window) return 0;
  // A window of the calling thread is asked by message, so its procedure can supply text that
  // differs from what is stored.
  if (is_current_thread(window.get()))
    return static_cast<int>(
        send_message(AWnd, WM_GETTEXT, static_cast<WPARAM>(AMaxCount), reinterpret_cast<LPARAM>(AText)));
  // Another thread's window: its stored text, without a message that could block.
  StateGuard guard(state_lock());
  int count = std::min<int>(static_cast<int>(window->Text.size()), AMaxCount - 1);
  std::memcpy(AText, window->Text.data(), static_cast<std::size_t>(count) * sizeof(WCHAR));
  AText[count] = 0;
  return count;
}

int GetWindowTextLengthW(HWND AWnd) {
  if (IsForeignWindowHandle(AWnd)) {
    ForeignWindows* provider = GetForeignWindows();
    String text;
    return provider && provider->GetWindowText(AWnd, text) ? static_cast<int>(text.size()) : 0;
  }
  auto window = get_window(AWnd);
  if (!window) return 0;
  // The same split as in GetWindowTextW, so length and text come from the same source.
  if (is_current_thread(window.get())) return static_cast<int>(send_message(AWnd, WM_GETTEXTLENGTH, 0, 0));
  StateGuard guard(state_lock());
  return static_cast<int>(window->Text.size());
}

// Goes through WM_SETTEXT even for a window of another thread, so its procedure decides what is
// stored.
BOOL SetWindowTextW(HWND AWnd, LPCWSTR AText) {
  if (!get_window(AWnd)) return FALSE;
  return send_message(AWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(AText)) != 0;
}

namespace kx::win::detail {
// Stores a window's text (the default handling of WM_SETTEXT and WM_NCCREATE).
void store_window_text(Window* AWindow, LPCWSTR AText) {
  bool top;
  {
    StateGuard guard(state_lock());
    AWindow->Text = text_of(AText);
    // Decided under the lock, while the display is called after its release.
    top = AWindow->IsTopLevel() && AWindow->Surface;
  }
  if (top) CurrentDisplay().WindowTitle(AWindow->Handle, AWindow->Text);
}
} // namespace kx::win::detail

// --- properties -----------------------------------------------------------------------------------

BOOL SetPropW(HWND AWnd, LPCWSTR AName, HANDLE AData) {
  auto window = get_window(AWnd);
  if (!window || !AName) return FALSE;
  String key = name_key(AName);
  StateGuard guard(state_lock());
  // An existing name has its value replaced, so a name occurs once and the first match in the
  // lookups is the only one.
  for (auto& [name, data] : window->Props)
    if (name == key) {
      data = AData;
      return TRUE;
    }
  window->Props.emplace_back(key, AData);
  return TRUE;
}

HANDLE GetPropW(HWND AWnd, LPCWSTR AName) {
  auto window = get_window(AWnd);
  if (!window || !AName) return nullptr;
  String key = name_key(AName);
  StateGuard guard(state_lock());
  for (auto& [name, data] : window->Props)
    if (name == key) return data;
  return nullptr;
}

HANDLE RemovePropW(HWND AWnd, LPCWSTR AName) {
  auto window = get_window(AWnd);
  if (!window || !AName) return nullptr;
  String key = name_key(AName);
  StateGuard guard(state_lock());
  for (auto it = window->Props.begin(); it != window->Props.end(); ++it)
    if (it->first == key) {
      // Removal hands the stored value back to the caller; the value itself is not freed here.
      HANDLE data = it->second;
      window->Props.erase(it);
      return data;
    }
  return nullptr;
}

// Accepts both real pointers and the numbers given out by GetWindowLongW, so subclassing code can
// pass on whatever it was given as the previous procedure. A number that stands for nothing gives
// 0 without a call.
LRESULT CallWindowProcW(WNDPROC AProc, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  WNDPROC proc = resolve_proc(AProc);
  if (!proc) return 0;
  return proc(AWnd, AMsg, AWParam, ALParam);
}

// The drawing layer keeps the system colours; when they change, the windows are told here.
extern "C" void kx_sys_colors_changed() { kx::win::BroadcastSysColorChange(); }
