// The input path: injected events are queued for a thread and become mouse and keyboard messages
// when the thread reads its queue (hit testing, capture, double clicks, hooks, activation, cursor).

#include "platform/win/input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/win/clock.h"
#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Collects the whole chain, innermost first, before moving anything, because SetWindowPos can run
// window procedures that destroy or reparent a window still to come. That is also why each handle
// is tested again before use. The walk ends at the first window without WS_CHILD.
void activate_mdi_ancestors(HWND AWnd) {
  std::vector<HWND> chain;
  for (HWND h = AWnd; h && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD); h = GetAncestor(h, GA_PARENT))
    if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD) chain.push_back(h);
  for (HWND h : chain)
    if (IsWindow(h)) SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Pointer, key and double-click state shared by all threads; read and written under the state
// lock. What a program sees through GetKeyState lives apart, in each thread's KeyState, and
// follows only as that thread reads its queue.
struct InputGlobals {
  POINT Cursor{0, 0};
  // The keys as of the latest injection: bit 0x80 means down, bit 0x01 is the toggle. The inject
  // functions change it before they queue the event, so it runs ahead of a thread that has not
  // read its input yet.
  std::array<BYTE, 256> Async{};
  HCURSOR CursorShape = nullptr;
  int CursorCount = 0;
  UINT DoubleClickTime = 500;
  // Numbers the queued events. An event is found again by this number and not by its position,
  // which shifts whenever a nested message loop takes input.
  std::uint64_t Serial = 0;
  // The last button press, for double clicks.
  UINT LastButton = 0;
  DWORD LastTime = 0;
  POINT LastPoint{};
  // Cleared by window_gone_from_input, so that a new window given the same handle value cannot
  // complete an old window's double click.
  HWND LastWindow = nullptr;
  bool LastClient = false;
  bool LastWasDouble = false;
  // The thread whose window had the pointer last; it hears once when the pointer leaves them all.
  std::weak_ptr<ThreadState> PointerThread;
  // The thread a button was pressed on, while a button is held: the pointer's moves and the
  // release go there wherever the pointer is, as the display reports them to the window pressed
  // on. A program that reads the press late (a size or a move started only then) still finds the
  // rest of the gesture in its queue.
  std::weak_ptr<ThreadState> PressThread;
};

// Allocated on first use and not deleted, so the state can still be reached by code that runs
// while static objects are being destroyed.
InputGlobals& globals() {
  static auto* g = new InputGlobals;
  return *g;
}

constexpr UINT_PTR kHoverTimerId = 0xFFFF0001;

// A window with a Shape is hit only inside it. The shape is asked in coordinates relative to the
// window's top-left corner, hence the subtraction: a window at 100,100 asked about 105,110 tests
// 5,10.
bool point_in_window(const Window* AWindow, POINT APoint) {
  RECT r = screen_rect(AWindow);
  if (!point_in_rect(r, APoint)) return false;
  return !AWindow->Shape || AWindow->Shape->Contains(POINT{APoint.x - r.left, APoint.y - r.top});
}

bool point_in_client(const Window* AWindow, POINT APoint) {
  POINT o = client_origin_on_screen(AWindow);
  RECT c{o.x, o.y, o.x + rect_width(AWindow->Client), o.y + rect_height(AWindow->Client)};
  return point_in_rect(c, APoint);
}

// Goes down to the deepest child at the point. A point on the frame or caption stops at AWindow,
// since children lie in the client area. The first matching child wins, so the order of Children
// decides between siblings that overlap.
Window* descend(Window* AWindow, POINT APoint, const std::set<Window*>& ASkip) {
  if (!point_in_client(AWindow, APoint)) return AWindow;
  for (Window* child : AWindow->Children) {
    if (ASkip.count(child) || !(child->Style & WS_VISIBLE) || !point_in_window(child, APoint)) continue;
    // A disabled child lets the mouse through to its parent.
    if (child->Style & WS_DISABLED) return AWindow;
    return descend(child, APoint, ASkip);
  }
  return AWindow;
}

// The deepest window under a screen point by geometry alone (under the lock). A minimized window
// is there as its caption strip, unless parked off the screen.
Window* window_at(POINT APoint, const std::set<Window*>& ASkip) {
  for (Window* top : desktop()->Children) {
    if (ASkip.count(top) || !(top->Style & WS_VISIBLE)) continue;
    // Both flags together make a top-level window transparent to the mouse; a window with only one
    // of them is still hit.
    if ((top->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
    if (!point_in_window(top, APoint)) continue;
    // A disabled top-level window is returned itself, without looking at its children, and
    // hit_test_point turns that into HTERROR.
    if (top->Style & WS_DISABLED) return top;
    return descend(top, APoint, ASkip);
  }
  return nullptr;
}

WPARAM key_flags_from(const std::array<BYTE, 256>& AState) {
  WPARAM flags = 0;
  if (AState[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (AState[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (AState[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (AState[VK_XBUTTON1] & 0x80) flags |= MK_XBUTTON1;
  if (AState[VK_XBUTTON2] & 0x80) flags |= MK_XBUTTON2;
  if (AState[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (AState[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

// Applies one press or release to a key table. The toggle bit flips only when the key was up, so
// auto-repeat leaves it alone: press gives 0x81, release 0x01, the next press 0x80, its release
// 0x00. For a left or right modifier the generic key is updated too, but only its down bit.
void set_key(std::array<BYTE, 256>& AState, UINT AVk, bool ADown) {
  auto apply = [&](UINT vk) {
    if (ADown) {
      if (!(AState[vk] & 0x80)) AState[vk] ^= 0x01; // toggled on every press
      AState[vk] |= 0x80;
    } else {
      AState[vk] &= static_cast<BYTE>(~0x80);
    }
  };
  apply(AVk);
  UINT generic = generic_vk(AVk);
  if (generic != AVk) {
    // The generic key is down while either side is.
    UINT left = specific_vk(generic), right = left + 1;
    // On a release the other side decides: letting go of the left Shift while the right one is
    // held keeps VK_SHIFT down.
    bool down = ADown || (AState[AVk == left ? right : left] & 0x80);
    if (down)
      AState[generic] |= 0x80;
    else
      AState[generic] &= static_cast<BYTE>(~0x80);
  }
}

struct ButtonMessages {
  UINT Down, Up, Double, NcDown, NcUp, NcDouble;
  // Goes into the high word of wParam and tells the two X buttons apart, since they share their
  // messages: 0x00010000 for the first, 0x00020000 for the second.
  WPARAM Extra;
};

ButtonMessages button_messages(UINT AButton) {
  switch (AButton) {
  case VK_RBUTTON:
    return {WM_RBUTTONDOWN,
            WM_RBUTTONUP,
            WM_RBUTTONDBLCLK,
            WM_NCRBUTTONDOWN,
            WM_NCRBUTTONUP,
            WM_NCRBUTTONDBLCLK,
            0};
  case VK_MBUTTON:
    return {WM_MBUTTONDOWN,
            WM_MBUTTONUP,
            WM_MBUTTONDBLCLK,
            WM_NCMBUTTONDOWN,
            WM_NCMBUTTONUP,
            WM_NCMBUTTONDBLCLK,
            0};
  case VK_XBUTTON1:
  case VK_XBUTTON2:
    return {WM_XBUTTONDOWN,
            WM_XBUTTONUP,
            WM_XBUTTONDBLCLK,
            WM_NCXBUTTONDOWN,
            WM_NCXBUTTONUP,
            WM_NCXBUTTONDBLCLK,
            static_cast<WPARAM>(AButton == VK_XBUTTON1 ? 1 : 2) << 16};
  // VK_LBUTTON lands here, and so does any code that is not one of the buttons above.
  default:
    return {WM_LBUTTONDOWN,
            WM_LBUTTONUP,
            WM_LBUTTONDBLCLK,
            WM_NCLBUTTONDOWN,
            WM_NCLBUTTONUP,
            WM_NCLBUTTONDBLCLK,
            0};
  }
}

// Answers Input.size() when the event is gone, which callers use to notice that a nested loop has
// taken it. The caller must hold the state lock for the index to mean anything.
std::size_t index_of(ThreadState& AThread, std::uint64_t ASerial) {
  for (std::size_t i = 0; i < AThread.Input.size(); ++i)
    if (AThread.Input[i].Serial == ASerial) return i;
  return AThread.Input.size();
}

// Does nothing when the event has already left the queue. Callers already hold the state lock when
// they come here, so the lock must allow the same thread to take it again.
void erase_event(ThreadState& AThread, std::uint64_t ASerial) {
  StateGuard guard(state_lock());
  std::size_t i = index_of(AThread, ASerial);
  if (i < AThread.Input.size()) AThread.Input.erase(AThread.Input.begin() + static_cast<std::ptrdiff_t>(i));
}

// The tracked window itself must be the one under the point: moving onto one of its children
// counts as leaving. This goes by geometry and sends no WM_NCHITTEST, so it can run under the
// lock; the non-client part is whatever lies outside the client rectangle.
bool in_tracked_area(ThreadState& AThread, POINT APoint) {
  Window* tracked = window_ptr(AThread.TrackWnd);
  if (!tracked || !is_visible_chain(tracked)) return false;
  if (window_at(APoint, {}) != tracked) return false;
  bool client = point_in_client(tracked, APoint);
  return (AThread.TrackFlags & TME_NONCLIENT) ? !client : client;
}

// Tracking ends with the message, so a program must call TrackMouseEvent again to hear of the next
// leave. The message is built first because it needs the window and flags that are then cleared.
void post_leave(ThreadState& AThread) {
  MSG msg{AThread.TrackWnd,
          (AThread.TrackFlags & TME_NONCLIENT) ? WM_NCMOUSELEAVE : WM_MOUSELEAVE,
          0,
          0,
          GetTickCount(),
          globals().Cursor};
  post_to_thread(AThread, msg);
  AThread.TrackWnd = nullptr;
  AThread.TrackFlags = 0;
}

// The pointer may tremble this much and still count as resting: around 100,50 the rectangle runs
// from 98,48 to 102,52.
RECT hover_rect_at(POINT APoint) { return RECT{APoint.x - 2, APoint.y - 2, APoint.x + 2, APoint.y + 2}; }

// Timer callback that posts the hover message once the pointer has rested long enough. It looks at
// the calling thread's tracking only. If the tracking was cancelled or changed in the meantime, it
// just removes its timer.
void hover_check() {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  HWND hwnd = self.TrackWnd;
  if (!hwnd || !(self.TrackFlags & TME_HOVER)) {
    kill_internal_timer(hwnd, kHoverTimerId);
    return;
  }
  POINT cursor = globals().Cursor;
  // Returns with the timer still set, so the test is made again at a later tick.
  if (!point_in_rect(self.HoverRect, cursor) || ClockMilliseconds() < self.HoverStart + self.HoverTime)
    return;
  Window* w = window_ptr(hwnd);
  if (w) {
    POINT o = client_origin_on_screen(w);
    bool nc = (self.TrackFlags & TME_NONCLIENT) != 0;
    LPARAM lparam = nc ? MAKELPARAM(static_cast<WORD>(cursor.x), static_cast<WORD>(cursor.y))
                       : MAKELPARAM(static_cast<WORD>(cursor.x - o.x), static_cast<WORD>(cursor.y - o.y));
    MSG msg{hwnd,
            nc ? WM_NCMOUSEHOVER : WM_MOUSEHOVER,
            nc ? static_cast<WPARAM>(HTCLIENT) : key_flags_from(globals().Async),
            lparam,
            GetTickCount(),
            cursor};
    post_to_thread(self, msg);
  }
  // Only the hover request is used up. If TME_LEAVE was asked for as well, the window stays
  // tracked and still gets its leave message.
  self.TrackFlags &= ~TME_HOVER;
  if (!self.TrackFlags) self.TrackWnd = nullptr;
  kill_internal_timer(hwnd, kHoverTimerId);
}

// Starts the rest period at the current pointer position. The timer is set only for the calling
// thread, because hover_check works on the thread it runs in.
void arm_hover(ThreadState& AThread) {
  AThread.HoverRect = hover_rect_at(globals().Cursor);
  AThread.HoverStart = ClockMilliseconds();
  if (&AThread == &current_thread())
    set_internal_timer(AThread.TrackWnd, kHoverTimerId, AThread.HoverTime, hover_check);
}

// Where an injected event goes: the capturing thread, else the owner of the window under the
// point (mouse) or the foreground thread (keys and the wheel).
std::shared_ptr<ThreadState> route(const InputEvent& AEvent) {
  auto foreground = foreground_thread();
  // Keys and the wheel follow the foreground thread even while a button is held or the mouse is
  // captured elsewhere.
  if (AEvent.Type == InputEvent::Key || AEvent.Type == InputEvent::MouseWheel) return foreground;
  if (foreground && foreground->Capture) return foreground;
  // Comes before the window under the point, so a drag that crosses another thread's window stays
  // with the thread that got the press. Capture in the foreground thread still comes first.
  if (auto pressed = globals().PressThread.lock(); pressed && pressed->Alive) return pressed;
  Window* w = window_at(AEvent.Pt, {});
  return w ? w->Thread : nullptr;
}

bool any_button_held(const std::array<BYTE, 256>& AState) {
  for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2})
    if (AState[vk] & 0x80) return true;
  return false;
}

// The pointer went where no window of the program is: the thread that had it gets a message, so
// that whatever waits for the next message (a resting mouse tracker) looks again.
void tell_pointer_left() {
  // The thread is forgotten before it is told, so repeated calls post a single message until the
  // pointer enters one of the program's windows again.
  InputGlobals& g = globals();
  auto thread = g.PointerThread.lock();
  g.PointerThread.reset();
  if (thread && thread->Alive) post_to_thread(*thread, MSG{nullptr, WM_NULL, 0, 0, GetTickCount(), g.Cursor});
}

// Stamps the event and appends it to the right thread's queue. The inject functions must have
// updated Async first, because Keys, Alt and Ctrl are taken from it here: a left press with Shift
// held carries MK_LBUTTON and MK_SHIFT, 0x0005, while the release carries only MK_SHIFT, 0x0004.
void queue_event(InputEvent AEvent) {
  StateGuard guard(state_lock());
  InputGlobals& g = globals();
  AEvent.Time = GetTickCount();
  AEvent.Serial = ++g.Serial;
  AEvent.Keys = key_flags_from(g.Async);
  AEvent.Alt = g.Async[VK_MENU] & 0x80;
  AEvent.Ctrl = g.Async[VK_CONTROL] & 0x80;
  // The tracked area is tested when the pointer moves, not when the move is read, so a thread slow
  // to read its queue still gets its leave message.
  if (AEvent.Type == InputEvent::MouseMove) check_mouse_leave(current_thread(), AEvent.Pt);
  auto thread = route(AEvent);
  // Must follow route: the last release is still sent to the thread of the press, and only then is
  // that thread forgotten. With two buttons down, releasing one keeps it.
  if (AEvent.Type == InputEvent::MouseButton) {
    if (AEvent.Down)
      g.PressThread = thread;
    else if (!any_button_held(g.Async))
      g.PressThread.reset();
  }
  if (AEvent.Type == InputEvent::MouseMove) {
    if (thread && thread->Alive)
      g.PointerThread = thread;
    else
      tell_pointer_left();
  }
  // Without a living receiver the event is dropped, though Async keeps the change.
  if (!thread || !thread->Alive) return;
  // Only the newest entry can be replaced, so move, press, move stays three events. The replacing
  // move has its own Serial, so a reader that looks for the replaced one by number finds it gone
  // and starts over.
  auto& queue = thread->Input;
  // Moves in a row collapse into the last one, as the platform's queue does.
  if (AEvent.Type == InputEvent::MouseMove && !queue.empty() && queue.back().Type == InputEvent::MouseMove)
    queue.back() = AEvent;
  else
    queue.push_back(AEvent);
  touch_thread(*thread);
}

void inject_key(UINT AVirtKey, bool ADown, UINT AScanCode, bool AExtended, const StringView* AText,
                bool AStateOnly = false) {
  // A generic modifier is turned into one of its sides, so that set_key can keep both the side and
  // the generic entry up to date.
  UINT vk = specific_vk(AVirtKey & 0xFF);
  // A scan code of 0 means the caller gave none, and it is looked up from the key.
  if (AScanCode == 0) key_scan_code(vk, AScanCode, AExtended);
  InputEvent event;
  {
    StateGuard guard(state_lock());
    set_key(globals().Async, vk, ADown);
    event.Pt = globals().Cursor;
  }
  event.Type = InputEvent::Key;
  event.Button = vk;
  event.Down = ADown;
  event.ScanCode = AScanCode;
  event.Extended = AExtended;
  event.StateOnly = AStateOnly;
  // HasText is set even for an empty text. TranslateMessage then posts no characters at all,
  // instead of working some out from the key.
  if (AText) {
    event.HasText = true;
    event.Text = String(*AText);
  }
  queue_event(event);
}

// Tries to turn a queued key into a message. True means AMsg is filled. False with AConsumed set
// means the queue has changed and must be read again from its head; false without it means the
// caller's filter did not want the key, which stays queued.
bool take_key(ThreadState& AThread, const InputEvent& AEvent, HWND AFilter, UINT AMin, UINT AMax,
              bool ARemove, MSG& AMsg, bool& AConsumed) {
  AConsumed = false;
  HWND target;
  bool sys;
  {
    StateGuard guard(state_lock());
    target = AThread.Focus ? AThread.Focus : AThread.Active;
    // With neither a focus nor an active window nobody can receive the key. It is dropped, but the
    // thread's key state still records it, so a modifier pressed now counts later.
    if (!target) {
      AConsumed = true;
      set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
      erase_event(AThread, AEvent.Serial);
      return false;
    }
    UINT vk = generic_vk(AEvent.Button);
    // System keys are Alt and F10 themselves, keys pressed with Alt but without Ctrl, and
    // everything while no window has the focus. Alt+X thus becomes WM_SYSKEYDOWN, while Ctrl+Alt+Q
    // stays WM_KEYDOWN.
    sys = !AThread.Focus || vk == VK_MENU || vk == VK_F10 || (AEvent.Alt && !AEvent.Ctrl);
  }
  UINT vk = generic_vk(AEvent.Button);
  bool alt_after = vk == VK_MENU ? AEvent.Down : AEvent.Alt;
  UINT message = AEvent.Down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Tested before the hooks run, so a hook hears only of keys that the caller would accept.
  if (!range_matches(AMin, AMax, message) || !filter_matches(AFilter, target)) return false;
  bool was_down;
  {
    StateGuard guard(state_lock());
    // KeyState does not include this event yet, so it tells whether the key was down before, which
    // marks auto-repeat in bit 30.
    was_down = AThread.KeyState[specific_vk(AEvent.Button)] & 0x80;
  }
  // The key data in lParam: repeat count 1, scan code from bit 16, extended bit 24, Alt bit 29,
  // previously down bit 30, release bit 31. Scan code 0x1E gives 0x001E0001 on the first press,
  // 0x401E0001 on a repeat and 0xC01E0001 on release.
  DWORD data = 1u | ((AEvent.ScanCode & 0xFF) << 16) | (AEvent.Extended ? 1u << 24 : 0u) |
               (alt_after ? 1u << 29 : 0u) | ((AEvent.Down ? was_down : true) ? 1u << 30 : 0u) |
               (AEvent.Down ? 0u : 1u << 31);
  LPARAM lparam = static_cast<LPARAM>(static_cast<LONG>(data));
  if (has_hooks(AThread, WH_KEYBOARD)) {
    // Hooks run program code, which may pump messages or take other locks, so the state lock is
    // not held here.
    const bool discarded = call_hooks(WH_KEYBOARD, ARemove ? HC_ACTION : HC_NOREMOVE, vk, lparam);
    if (discarded) call_hooks(WH_CBT, HCBT_KEYSKIPPED, vk, lparam);
    StateGuard guard(state_lock());
    // A loop run by a hook (a menu's closing handler showing a dialog) took the key and what
    // followed it: the key state is already theirs, and the key is not delivered again.
    const bool taken = index_of(AThread, AEvent.Serial) == AThread.Input.size();
    if (discarded || taken) {
      // A discarded key leaves the queue even when the caller only peeks; otherwise the same key
      // would be offered to the hook again and again.
      if (!taken) {
        set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
        erase_event(AThread, AEvent.Serial);
      }
      AConsumed = true;
      return false;
    }
  }
  // The key state moves on only when the message is really removed. After a peek with PM_NOREMOVE,
  // GetKeyState still answers as before the key.
  if (ARemove) {
    StateGuard guard(state_lock());
    set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
    erase_event(AThread, AEvent.Serial);
    // Kept for TranslateMessage, which recognises this very press by key, key data and time.
    if (AEvent.Down) AThread.LastKeyText = KeyText{AEvent.HasText, vk, lparam, AEvent.Time, AEvent.Text};
  }
  AMsg = MSG{target, message, vk, lparam, AEvent.Time, AEvent.Pt};
  return true;
}

// Same contract as take_key for the result and AConsumed. The order matters: find the target,
// build the message, test the filter, run the hooks, and only then remove the event, activate
// windows and set the cursor. Up to the filter nothing is changed for a living target, so an
// unwanted event simply stays queued.
bool take_mouse(ThreadState& AThread, const InputEvent& AEvent, HWND AFilter, UINT AMin, UINT AMax,
                bool ARemove, MSG& AMsg, bool& AConsumed) {
  AConsumed = false;
  InputGlobals& g = globals();
  HWND target = nullptr;
  LRESULT hit = HTCLIENT;
  bool wheel = AEvent.Type == InputEvent::MouseWheel;
  if (wheel) {
    StateGuard guard(state_lock());
    // The wheel goes to the focus window, not to the one under the pointer.
    target = AThread.Focus ? AThread.Focus : AThread.Active;
  } else if (AThread.Capture) {
    // With capture no hit test is made and hit stays HTCLIENT, so events arrive as client messages
    // wherever the pointer is, with coordinates that may be negative or beyond the window.
    target = AThread.Capture;
  } else {
    target = hit_test_point(AEvent.Pt, hit);
  }
  {
    // Hit testing ran window procedures: the queue may have changed under us.
    StateGuard guard(state_lock());
    if (index_of(AThread, AEvent.Serial) == AThread.Input.size()) {
      AConsumed = true;
      return false;
    }
  }
  auto window = get_window(target, false);
  // No window takes the event, so it is dropped. A button is still recorded in the key state, so
  // that a release lost this way does not leave the button down.
  if (!window) {
    AConsumed = true;
    StateGuard guard(state_lock());
    if (AEvent.Type == InputEvent::MouseButton) set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
    erase_event(AThread, AEvent.Serial);
    return false;
  }
  bool client = hit == HTCLIENT;
  UINT message = 0;
  // The client-area form of the message, without double clicks. WM_SETCURSOR, WM_MOUSEACTIVATE and
  // their receivers get this one, while message is what the program finally reads.
  UINT raw = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  bool is_double = false;
  POINT origin;
  {
    StateGuard guard(state_lock());
    origin = client_origin_on_screen(window.get());
  }
  LPARAM screen = MAKELPARAM(static_cast<WORD>(AEvent.Pt.x), static_cast<WORD>(AEvent.Pt.y));
  // Each coordinate is cut to 16 bits: an x of -5 is stored as 0xFFFB and must be read back as
  // signed, as GET_X_LPARAM does.
  LPARAM local =
      MAKELPARAM(static_cast<WORD>(AEvent.Pt.x - origin.x), static_cast<WORD>(AEvent.Pt.y - origin.y));
  switch (AEvent.Type) {
  case InputEvent::MouseMove:
    raw = WM_MOUSEMOVE;
    message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    break;
  case InputEvent::MouseWheel:
    raw = message = AEvent.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    // The signed wheel distance is in the high word: -120 with no keys held gives 0xFF880000.
    wparam =
        MAKEWPARAM(static_cast<WORD>(AEvent.Keys), static_cast<WORD>(static_cast<SHORT>(AEvent.WheelDelta)));
    lparam = screen;
    break;
  case InputEvent::MouseButton: {
    ButtonMessages m = button_messages(AEvent.Button);
    raw = AEvent.Down ? m.Down : m.Up;
    if (AEvent.Down) {
      StateGuard guard(state_lock());
      int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
      // Client double clicks need CS_DBLCLKS in the window class; on the frame and caption they
      // are made for every window.
      bool dblclks = !client || (window->Class->Style & CS_DBLCLKS);
      // Same button, window and area, close enough in time and place. A press that was itself a
      // double click cannot start another: of four quick presses the second and fourth are
      // doubles. A double-click width of 4 allows 2 pixels to either side.
      is_double = dblclks && !g.LastWasDouble && g.LastButton == AEvent.Button && g.LastWindow == target &&
                  g.LastClient == client && AEvent.Time - g.LastTime <= g.DoubleClickTime &&
                  std::abs(AEvent.Pt.x - g.LastPoint.x) <= cx / 2 &&
                  std::abs(AEvent.Pt.y - g.LastPoint.y) <= cy / 2;
      message = client ? (is_double ? m.Double : m.Down) : (is_double ? m.NcDouble : m.NcDown);
    } else {
      message = client ? m.Up : m.NcUp;
    }
    wparam = m.Extra;
    break;
  }
  default:
    break;
  }
  if (!wheel) {
    // Client messages carry the held keys, together with the X button already in the high word;
    // non-client messages carry the hit-test code in the low word.
    wparam |= client ? AEvent.Keys : static_cast<WPARAM>(hit);
    lparam = client ? local : screen;
  }
  if (!range_matches(AMin, AMax, message) || !filter_matches(AFilter, target)) return false;

  if (has_hooks(AThread, WH_MOUSE)) {
    MOUSEHOOKSTRUCT info{AEvent.Pt, target, static_cast<UINT>(hit), 0};
    if (call_hooks(WH_MOUSE, ARemove ? HC_ACTION : HC_NOREMOVE, message, reinterpret_cast<LPARAM>(&info))) {
      call_hooks(WH_CBT, HCBT_CLICKSKIPPED, message, reinterpret_cast<LPARAM>(&info));
      StateGuard guard(state_lock());
      // Unless a loop the hook ran took the event already, with its button state.
      if (index_of(AThread, AEvent.Serial) != AThread.Input.size()) {
        if (AEvent.Type == InputEvent::MouseButton) set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
        erase_event(AThread, AEvent.Serial);
      }
      AConsumed = true;
      return false;
    }
    // A loop run by a hook (a pop-up's closing handler showing a dialog) took the event and what
    // followed it: delivered again now, a press would wait for a release already gone.
    StateGuard guard(state_lock());
    if (index_of(AThread, AEvent.Serial) == AThread.Input.size()) {
      AConsumed = true;
      return false;
    }
  }
  // HTERROR is what a disabled top-level window gives. The press or move is not delivered; the
  // window only gets WM_SETCURSOR with the code, where it can react to a click that is blocked.
  if (hit == HTERROR || hit == HTNOWHERE) {
    send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw)));
    StateGuard guard(state_lock());
    if (AEvent.Type == InputEvent::MouseButton) set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
    erase_event(AThread, AEvent.Serial);
    AConsumed = true;
    return false;
  }
  AMsg = MSG{target, message, wparam, lparam, AEvent.Time, AEvent.Pt};
  // A peek stops here: activation and the cursor wait until the message is really taken, so they
  // do not happen twice for one click.
  if (!ARemove) return true;

  bool captured;
  {
    StateGuard guard(state_lock());
    erase_event(AThread, AEvent.Serial);
    if (AEvent.Type == InputEvent::MouseButton) {
      set_key(AThread.KeyState, AEvent.Button, AEvent.Down);
      // Remembered only on removal. If a peek stored the press, the same press would then be
      // compared with itself and come back as a double click.
      if (AEvent.Down) {
        g.LastWasDouble = is_double;
        g.LastButton = AEvent.Button;
        g.LastTime = AEvent.Time;
        g.LastPoint = AEvent.Pt;
        g.LastWindow = target;
        g.LastClient = client;
      }
    }
    captured = AThread.Capture != nullptr;
  }
  // While the mouse is captured a click activates nothing and the cursor is left to the capturing
  // window. The wheel does neither.
  if (captured || wheel) return true;

  bool eat = false;
  bool activating = true;
  if (AEvent.Type == InputEvent::MouseButton && AEvent.Down) {
    HWND top;
    HWND active;
    {
      StateGuard guard(state_lock());
      Window* topWindow = top_level_of(window.get());
      top = topWindow->Handle;
      active = AThread.Active;
      // A child window on the desktop cannot be activated: its clicks arrive as they are.
      if (topWindow->Style & WS_CHILD) active = top;
    }
    if (top != active && !window->IsDesktop) {
      // The window under the pointer decides whether its top-level window is activated and whether
      // the click is still delivered afterwards.
      LRESULT answer = send_message(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw)));
      switch (answer) {
      case MA_NOACTIVATEANDEAT:
        eat = true;
        activating = false;
        break;
      case MA_NOACTIVATE:
        activating = false;
        break;
      case MA_ACTIVATEANDEAT:
        eat = true;
        activate_window(top, true, false);
        break;
      default:
        // Any other answer, MA_ACTIVATE included, activates and delivers. If activation is refused
        // the click is swallowed, so it cannot act on a window that did not become active.
        if (!activate_window(top, true, false)) eat = true;
        break;
      }
    }
    // A click inside a multiple-document child brings it forward, which activates it.
    if (activating) activate_mdi_ancestors(target);
  }
  // Activation ran window procedures that may have destroyed the target. A swallowed click still
  // updates the cursor.
  if (IsWindow(target))
    send_message(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw)));
  // The event is already out of the queue and in the key state; AConsumed makes the caller read on
  // from the head. The matching release is an event of its own and is not swallowed with it.
  if (eat) {
    AConsumed = true;
    return false;
  }
  return true;
}

} // namespace

std::shared_ptr<ThreadState> g_foreground_holder;

// Lets go of a thread that has ended, so callers get either a living thread or null.
std::shared_ptr<ThreadState> foreground_thread() {
  StateGuard guard(state_lock());
  if (g_foreground_holder && !g_foreground_holder->Alive) g_foreground_holder.reset();
  return g_foreground_holder;
}

void set_foreground_thread(const std::shared_ptr<ThreadState>& AThread) {
  StateGuard guard(state_lock());
  g_foreground_holder = AThread;
}

POINT cursor_pos() {
  StateGuard guard(state_lock());
  return globals().Cursor;
}

WPARAM mouse_key_flags() {
  StateGuard guard(state_lock());
  return key_flags_from(globals().Async);
}

// Finds the window under a screen point and asks it with WM_NCHITTEST. A window that answers
// HTTRANSPARENT is skipped and the search repeated, which then finds a sibling behind it or its
// parent. After 32 such windows it gives up with HTNOWHERE.
HWND hit_test_point(POINT APoint, LRESULT& AHitTest) {
  std::set<Window*> skip;
  for (int attempt = 0; attempt < 32; ++attempt) {
    std::shared_ptr<Window> window;
    {
      StateGuard guard(state_lock());
      Window* w = window_at(APoint, skip);
      if (!w) {
        AHitTest = HTNOWHERE;
        return nullptr;
      }
      // Reported without asking the window, so take_mouse delivers no clicks to it.
      if (w->IsTopLevel() && (w->Style & WS_DISABLED)) {
        AHitTest = HTERROR;
        return w->Handle;
      }
      window = get_window(w->Handle, false);
      if (!window) return nullptr;
      // A window of another thread is not asked, so this thread does not have to wait for that one
      // to answer; the point simply counts as client area.
      if (!is_current_thread(w)) {
        AHitTest = HTCLIENT;
        return w->Handle;
      }
    }
    // Sent after the lock is released, because the window procedure is program code and may change
    // windows or read input itself.
    AHitTest = send_message(window->Handle, WM_NCHITTEST, 0,
                            MAKELPARAM(static_cast<WORD>(APoint.x), static_cast<WORD>(APoint.y)));
    if (AHitTest != HTTRANSPARENT) return window->Handle;
    skip.insert(window.get());
  }
  AHitTest = HTNOWHERE;
  return nullptr;
}

// Offers queued events oldest first and returns the first that becomes a message within the
// filter. An event the filter refuses stays in place and the next is tried, so a caller that wants
// only keys can get one from behind a waiting mouse move.
bool take_input_message(ThreadState& AThread, HWND AFilter, UINT AMin, UINT AMax, bool ARemove, MSG& AMsg) {
  std::size_t index = 0;
  for (int guard_count = 0; guard_count < 100000; ++guard_count) {
    InputEvent event;
    {
      StateGuard guard(state_lock());
      if (index >= AThread.Input.size()) return false;
      event = AThread.Input[index];
      if (event.StateOnly) {
        // In order only: what comes before it is read with the state before it.
        if (index == 0) {
          set_key(AThread.KeyState, event.Button, event.Down);
          erase_event(AThread, event.Serial);
        } else {
          ++index;
        }
        continue;
      }
    }
    bool consumed = false;
    bool taken = event.Type == InputEvent::Key
                     ? take_key(AThread, event, AFilter, AMin, AMax, ARemove, AMsg, consumed)
                     : take_mouse(AThread, event, AFilter, AMin, AMax, ARemove, AMsg, consumed);
    if (taken) return true;
    if (consumed) {
      // The queue changed: start again from its head.
      index = 0;
      continue;
    }
    ++index;
  }
  return false;
}

// Compares the pointer with what the calling thread and the foreground thread track. Leaving posts
// the leave message if one was asked for; otherwise tracking ends silently. The thread argument is
// not used.
void check_mouse_leave(ThreadState&, POINT APoint) {
  // Every thread that tracks the mouse learns when it leaves the tracked area.
  StateGuard guard(state_lock());
  auto check = [&](ThreadState& thread) {
    if (!thread.TrackWnd) return;
    if (!in_tracked_area(thread, APoint)) {
      if (thread.TrackFlags & TME_LEAVE)
        post_leave(thread);
      else {
        thread.TrackWnd = nullptr;
        thread.TrackFlags = 0;
      }
    } else if ((thread.TrackFlags & TME_HOVER) && !point_in_rect(thread.HoverRect, APoint)) {
      // Moving out of the small rectangle starts the rest period anew at the new place, while
      // movement within it does not delay the hover.
      thread.HoverRect = hover_rect_at(APoint);
      thread.HoverStart = ClockMilliseconds();
      if (&thread == &current_thread())
        set_internal_timer(thread.TrackWnd, kHoverTimerId, thread.HoverTime, hover_check);
    }
  };
  // Mouse tracking is used by the user-interface thread; other threads are checked when they
  // own the tracked window.
  check(current_thread());
  if (auto foreground = foreground_thread(); foreground && foreground.get() != &current_thread())
    check(*foreground);
}

// For windows that changed while the pointer stood still: the same test, made at the current
// position.
void recheck_mouse_tracking() { check_mouse_leave(current_thread(), cursor_pos()); }

// A window that came under the resting pointer (shown, moved, restored) has it as much as one the
// pointer moved onto: its thread hears when the pointer leaves. The thread whose window went from
// under it (hidden, moved away) hears at once that it has left.
void top_level_moved_under_pointer() {
  StateGuard guard(state_lock());
  InputGlobals& g = globals();
  Window* under = window_at(g.Cursor, {});
  // A window whose thread has ended changes nothing here; the leave is told only when no window at
  // all lies under the pointer.
  if (under && under->Thread && under->Thread->Alive)
    g.PointerThread = under->Thread;
  else if (!under)
    tell_pointer_left();
}

// Clears the calling thread's references to a window that is going away. No messages are sent, so
// the window hears nothing of losing capture, focus or tracking from here.
void window_gone_from_input(HWND AWnd) {
  StateGuard guard(state_lock());
  ThreadState& self = current_thread();
  if (self.Capture == AWnd) self.Capture = nullptr;
  if (self.TrackWnd == AWnd) {
    self.TrackWnd = nullptr;
    self.TrackFlags = 0;
  }
  if (globals().LastWindow == AWnd) globals().LastWindow = nullptr;
  if (self.Focus == AWnd) self.Focus = nullptr;
  if (self.Active == AWnd) self.Active = nullptr;
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

namespace kx::win {

void InjectMouseMove(POINT APoint) {
  // Clipped first, so the stored position, the tracking test and the queued event all agree.
  APoint = clip_cursor_point(APoint);
  {
    StateGuard guard(state_lock());
    globals().Cursor = APoint;
  }
  InputEvent event;
  event.Type = InputEvent::MouseMove;
  event.Pt = APoint;
  queue_event(event);
}

void InjectMouseLeave() {
  StateGuard guard(state_lock());
  tell_pointer_left();
}

void InjectMouseButton(UINT AButton, bool ADown) {
  InputEvent event;
  {
    StateGuard guard(state_lock());
    // Comes before queue_event, which reads the held buttons from Async for the message and for
    // deciding whether the press is over.
    set_key(globals().Async, AButton, ADown);
    event.Pt = globals().Cursor;
  }
  event.Type = InputEvent::MouseButton;
  event.Button = AButton;
  event.Down = ADown;
  queue_event(event);
}

// The three events are queued without a pause, so two calls at the same point within the
// double-click time can make a double click.
void InjectClick(POINT APoint, UINT AButton) {
  InjectMouseMove(APoint);
  InjectMouseButton(AButton, true);
  InjectMouseButton(AButton, false);
}

void InjectMouseWheel(int ADelta, bool AHorizontal) {
  InputEvent event;
  event.Type = InputEvent::MouseWheel;
  event.Pt = cursor_pos();
  event.WheelDelta = ADelta;
  event.Horizontal = AHorizontal;
  queue_event(event);
}

void InjectKey(UINT AVirtKey, bool ADown, UINT AScanCode, bool AExtended) {
  inject_key(AVirtKey, ADown, AScanCode, AExtended, nullptr);
}

void InjectKeyWithText(UINT AVirtKey, bool ADown, StringView AText, UINT AScanCode, bool AExtended) {
  inject_key(AVirtKey, ADown, AScanCode, AExtended, &AText);
}

// Changes the key state without producing a message. The change waits in the queue like any event,
// so messages injected earlier are still read with the old state.
void InjectKeyState(UINT AVirtKey, bool ADown) { inject_key(AVirtKey, ADown, 0, false, nullptr, true); }

// Releases, in the global state and the calling thread's, each key that counts as down but is not
// marked in AHeld. No events are queued and the toggle bits stay. The change takes effect at once,
// not in queue order.
void ReleaseKeysNotHeld(const std::array<bool, 256>& AHeld) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  for (UINT vk = 0; vk < 256; ++vk) {
    // The buttons are the pointer's; the generic modifiers follow their sides.
    if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == VK_XBUTTON1 || vk == VK_XBUTTON2 ||
        vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || AHeld[vk])
      continue;
    // set_key also lowers the generic key once neither side is down, which is why VK_SHIFT,
    // VK_CONTROL and VK_MENU can be left out above.
    for (std::array<BYTE, 256>* state : {&globals().Async, &self.KeyState})
      if ((*state)[vk] & 0x80) set_key(*state, vk, false);
  }
}

// Types each character as key presses. VkKeyScanW gives the key in the low byte and the modifiers
// above it: a result of 0x0141 becomes Shift down, key 0x41 down and up, Shift up. Characters
// without a key on the layout are skipped.
void InjectText(StringView AText) {
  for (char16_t c : AText) {
    SHORT scan = VkKeyScanW(c);
    if (scan == -1) continue;
    UINT vk = scan & 0xFF;
    bool shift = scan & 0x100, ctrl = scan & 0x200;
    if (shift) InjectKey(VK_SHIFT, true);
    if (ctrl) InjectKey(VK_CONTROL, true);
    InjectKey(vk, true);
    InjectKey(vk, false);
    if (ctrl) InjectKey(VK_CONTROL, false);
    if (shift) InjectKey(VK_SHIFT, false);
  }
}

} // namespace kx::win

// Answers for the input this thread has read so far, not for the keys at this moment. The down bit
// moves to the sign, so 0x81 gives 0x8001, which is negative as a SHORT.
SHORT GetKeyState(int AVirtKey) {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  BYTE state = self.KeyState[static_cast<BYTE>(AVirtKey)];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// The state as of the latest injection, even if its message is still queued. Only the down bit is
// reported.
SHORT GetAsyncKeyState(int AVirtKey) {
  StateGuard guard(state_lock());
  return (globals().Async[static_cast<BYTE>(AVirtKey)] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* AKeyState) {
  if (!AKeyState) return FALSE;
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  std::memcpy(AKeyState, self.KeyState.data(), 256);
  return TRUE;
}

// Replaces the calling thread's 256 entries only; GetAsyncKeyState does not see the change.
BOOL SetKeyboardState(const BYTE* AKeyState) {
  if (!AKeyState) return FALSE;
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  std::memcpy(self.KeyState.data(), AKeyState, 256);
  return TRUE;
}

BOOL TranslateMessage(const MSG* AMsg) {
  if (!AMsg) return FALSE;
  UINT m = AMsg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
  // A release makes no characters but counts as translated.
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  ThreadState& self = current_thread();
  String text;
  bool from_input_method = false;
  {
    StateGuard guard(state_lock());
    KeyText& last = self.LastKeyText;
    // All three must match, so the stored text goes only to the press it came with. It is used
    // once: translating the same message again falls back to the keyboard layout.
    if (last.Valid && last.Vk == AMsg->wParam && last.Data == AMsg->lParam && last.Time == AMsg->time) {
      from_input_method = true;
      text = last.Text;
      last.Valid = false;
    }
  }
  if (!from_input_method) {
    BYTE state[256];
    GetKeyboardState(state);
    WCHAR chars[4];
    UINT scan = (static_cast<DWORD>(AMsg->lParam) >> 16) & 0xFF;
    int count = ToUnicode(static_cast<UINT>(AMsg->wParam), scan, state, chars, 4, 0);
    // ToUnicode answers a negative number for a dead key. Without the clamp to 0 it would turn
    // into a huge length.
    text.assign(chars, static_cast<std::size_t>(std::max(count, 0)));
  }
  StateGuard guard(state_lock());
  // One message per UTF-16 unit, in order, so a character beyond 0xFFFF arrives as two. All carry
  // the key data and time of the press.
  for (char16_t c : text)
    post_to_thread(
        self, MSG{AMsg->hwnd, m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, c, AMsg->lParam, AMsg->time, AMsg->pt});
  return TRUE;
}

// Only a window of the calling thread can be given the capture. The new state is stored and the
// lock released before anyone is told, so a handler of WM_CAPTURECHANGED that calls GetCapture
// sees the new window. Setting the same window again tells nobody.
HWND SetCapture(HWND AWnd) {
  ThreadState& self = current_thread();
  auto window = get_window(AWnd);
  if (!window) return nullptr;
  if (!is_current_thread(window.get())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  HWND previous;
  {
    StateGuard guard(state_lock());
    previous = self.Capture;
    self.Capture = AWnd;
  }
  if (previous != AWnd) CurrentDisplay().CaptureChanged(AWnd);
  if (previous && previous != AWnd)
    send_message(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(AWnd));
  return previous;
}

// Succeeds even when nothing was captured, and then sends nothing. The capture is cleared before
// WM_CAPTURECHANGED goes out, so a handler that calls this again causes no second message.
BOOL ReleaseCapture() {
  ThreadState& self = current_thread();
  HWND previous;
  {
    StateGuard guard(state_lock());
    previous = self.Capture;
    self.Capture = nullptr;
  }
  if (previous) CurrentDisplay().CaptureChanged(nullptr);
  if (previous) send_message(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  ThreadState& self = current_thread();
  StateGuard guard(state_lock());
  return self.Capture;
}

// Starts, cancels or reports the calling thread's mouse tracking, of which there is one per
// thread: a request for another window replaces the earlier one.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* AEvent) {
  if (!AEvent || AEvent->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadState& self = current_thread();
  if (AEvent->dwFlags & TME_QUERY) {
    StateGuard guard(state_lock());
    AEvent->dwFlags = self.TrackFlags;
    AEvent->hwndTrack = self.TrackWnd;
    AEvent->dwHoverTime = self.HoverTime;
    return TRUE;
  }
  auto window = get_window(AEvent->hwndTrack);
  if (!window) return FALSE;
  DWORD flags = AEvent->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  StateGuard guard(state_lock());
  if (AEvent->dwFlags & TME_CANCEL) {
    if (self.TrackWnd == AEvent->hwndTrack) {
      self.TrackFlags &= ~(flags & (TME_HOVER | TME_LEAVE));
      // TME_NONCLIENT alone tracks nothing, so when neither hover nor leave remains the window is
      // dropped too.
      if (!(self.TrackFlags & (TME_HOVER | TME_LEAVE))) {
        self.TrackWnd = nullptr;
        self.TrackFlags = 0;
      }
    }
    return TRUE;
  }
  // The same window and area add up: a leave request followed by a hover request keeps both.
  // Another window, or a change between client and non-client area, starts from nothing.
  if (self.TrackWnd != AEvent->hwndTrack || ((self.TrackFlags ^ flags) & TME_NONCLIENT)) self.TrackFlags = 0;
  self.TrackWnd = AEvent->hwndTrack;
  self.TrackFlags |= flags;
  if (!in_tracked_area(self, globals().Cursor)) {
    // Not over the window now: the leave comes at once.
    if (self.TrackFlags & TME_LEAVE)
      post_leave(self);
    else {
      self.TrackWnd = nullptr;
      self.TrackFlags = 0;
    }
    return TRUE;
  }
  if (flags & TME_HOVER) {
    // Both HOVER_DEFAULT and 0 mean 400 milliseconds.
    self.HoverTime =
        AEvent->dwHoverTime == HOVER_DEFAULT || AEvent->dwHoverTime == 0 ? 400 : AEvent->dwHoverTime;
    arm_hover(self);
  }
  return TRUE;
}

BOOL GetCursorPos(LPPOINT APoint) {
  if (!APoint) return FALSE;
  *APoint = cursor_pos();
  return TRUE;
}

// Moves the display's pointer and also injects the move, so the stored position, mouse tracking
// and the message queue learn of it like any other move.
BOOL SetCursorPos(int X, int Y) {
  CurrentDisplay().SetCursorPos(POINT{X, Y});
  InjectMouseMove(POINT{X, Y});
  return TRUE;
}

HCURSOR SetCursor(HCURSOR ACursor) {
  HCURSOR previous;
  {
    StateGuard guard(state_lock());
    previous = globals().CursorShape;
    globals().CursorShape = ACursor;
  }
  // The display is told only of a real change, so setting the same cursor on each WM_SETCURSOR
  // costs little.
  if (previous != ACursor) CurrentDisplay().SetCursor(ACursor);
  return previous;
}

HCURSOR GetCursor() {
  StateGuard guard(state_lock());
  return globals().CursorShape;
}

// A counter that may go below zero, so calls have to be balanced: from 0, hiding twice gives -2
// and takes two shows to undo.
int ShowCursor(BOOL AShow) {
  StateGuard guard(state_lock());
  return AShow ? ++globals().CursorCount : --globals().CursorCount;
}

UINT GetDoubleClickTime() {
  StateGuard guard(state_lock());
  return globals().DoubleClickTime;
}

// An interval of 0 restores the default of 500 milliseconds.
BOOL SetDoubleClickTime(UINT AInterval) {
  StateGuard guard(state_lock());
  globals().DoubleClickTime = AInterval ? AInterval : 500;
  return TRUE;
}

BOOL SwapMouseButton(BOOL) { return FALSE; }

// Goes through the full hit test, so it may send WM_NCHITTEST to windows of the calling thread and
// must not be called with the state lock held.
HWND WindowFromPoint(POINT APoint) {
  LRESULT hit;
  return hit_test_point(APoint, hit);
}

// Looks only at direct children, with APoint in the parent's client coordinates, and returns the
// first that fits. No messages are sent. A point outside the client area gives null, a point
// inside it that meets no child gives the parent; the desktop takes any point.
HWND ChildWindowFromPointEx(HWND AParent, POINT APoint, UINT AFlags) {
  StateGuard guard(state_lock());
  Window* parent = window_ptr(AParent);
  if (!parent) return nullptr;
  RECT client{0, 0, rect_width(parent->Client), rect_height(parent->Client)};
  if (!parent->IsDesktop && !point_in_rect(client, APoint)) return nullptr;
  for (Window* child : parent->Children) {
    if (!point_in_rect(child->Rect, APoint)) continue;
    if (child->Shape &&
        !child->Shape->Contains(POINT{APoint.x - child->Rect.left, APoint.y - child->Rect.top}))
      continue;
    if ((AFlags & CWP_SKIPINVISIBLE) && !(child->Style & WS_VISIBLE)) continue;
    if ((AFlags & CWP_SKIPDISABLED) && (child->Style & WS_DISABLED)) continue;
    if ((AFlags & CWP_SKIPTRANSPARENT) && (child->ExStyle & WS_EX_TRANSPARENT)) continue;
    return child->Handle;
  }
  return AParent;
}

HWND ChildWindowFromPoint(HWND AParent, POINT APoint) {
  return ChildWindowFromPointEx(AParent, APoint, CWP_ALL);
}

// Runs a message loop of its own until the pointer leaves the drag area, which gives TRUE, or the
// button is released, Escape is pressed or capture is lost, which give FALSE. With a drag size of
// 4 and a start at 100,100 the area runs from 96 to 104 each way.
BOOL DragDetect(HWND AWnd, POINT APoint) {
  if (!get_window(AWnd)) return FALSE;
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  RECT area{APoint.x - cx, APoint.y - cy, APoint.x + cx, APoint.y + cy};
  // Makes moves outside the window arrive here too; without it a quick drag off the window could
  // go unnoticed.
  SetCapture(AWnd);
  BOOL result = FALSE;
  for (bool done = false; !done;) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) break;
      continue;
    }
    if (msg.message == WM_QUIT) {
      // Posted again so that the program's own message loop also sees it and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) break;
    if (msg.message == WM_MOUSEMOVE) {
      // Signed, because with capture the client coordinates can be negative. They are converted to
      // screen coordinates, which is how the drag area is measured.
      POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (msg.hwnd) ClientToScreen(msg.hwnd, &p);
      if (!point_in_rect(area, p)) {
        result = TRUE;
        done = true;
      }
      continue;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE) break;
    // Other mouse and key messages are swallowed during the wait; everything else, such as
    // painting and timers, is dispatched as usual.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    // A dispatched handler may have given the capture away, and then the rest of the gesture no
    // longer comes here.
    if (GetCapture() != AWnd) break;
  }
  // Released only if AWnd still has it, so a capture taken by someone else in the meantime is left
  // alone.
  if (GetCapture() == AWnd) ReleaseCapture();
  return result;
}
