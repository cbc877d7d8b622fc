// Focus and activation: one active window and one focus window per thread, the application's
// activation, and the order of WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS.

#include "platform/win/display.h"
#include "platform/win/internal.h"

namespace kx::win::detail {
namespace {

// Moves activation and focus between windows by updating the thread's Active and Focus fields and
// sending the matching messages. Nearly every path that gives activation runs through
// activate_window, which deactivates the old window, stores the new one, announces the application
// if it was inactive, and finally puts the focus inside the window. State is changed under the
// state lock, but messages and hooks run with it released, since a handler may re-enter these
// functions or destroy windows. That is why handles and fields are checked again after a send.
bool g_app_active = false;
// The window that was active when another application took the activation.
HWND g_active_before_others = nullptr;
// Another application is taking the activation: a window that hides or goes meanwhile hands it
// to none of ours.
bool g_losing_to_other = false;

// Handles are collected under the lock and messaged after it is released; IsWindow is asked before
// each send because an earlier handler may have destroyed a later window.
void send_activate_app(ThreadState& AThread, bool AActive) {
  std::vector<HWND> windows;
  {
    StateGuard guard(state_lock());
    for (Window* w : desktop()->Children)
      if (w->ThreadId == AThread.Id) windows.push_back(w->Handle);
  }
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) send_message(hwnd, WM_ACTIVATEAPP, AActive ? TRUE : FALSE, 0);
}

bool can_activate(const Window* AWindow) {
  return AWindow && !AWindow->Dead && !AWindow->Destroying && (AWindow->Style & WS_VISIBLE) &&
         !(AWindow->Style & (WS_DISABLED | WS_MINIMIZE | WS_CHILD)) && !(AWindow->ExStyle & WS_EX_NOACTIVATE) &&
         AWindow->IsTopLevel();
}

// Moves the focus inside the thread (no activation), with the messages.
HWND change_focus(HWND AWnd) {
  // The new focus is stored before any message goes out, so a WM_KILLFOCUS handler calling
  // GetFocus already sees AWnd. When AWnd already has the focus, neither message is sent.
  ThreadState& self = current_thread();
  HWND previous;
  {
    StateGuard guard(state_lock());
    previous = self.Focus;
    self.Focus = AWnd;
  }
  if (previous && previous != AWnd && IsWindow(previous)) {
    send_message(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(AWnd), 0);
    StateGuard guard(state_lock());
    // A WM_KILLFOCUS handler that set the focus elsewhere has already run its own change, so a
    // WM_SETFOCUS to AWnd now would contradict the stored state.
    if (self.Focus != AWnd) return previous; // moved again meanwhile
  }
  if (AWnd && previous != AWnd && IsWindow(AWnd))
    send_message(AWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

// Sends the messages only; self.Active still names the old window while they run, and the caller
// replaces or clears it afterwards.
void deactivate(HWND AOld, HWND ANew) {
  if (!AOld || !IsWindow(AOld)) return;
  send_message(AOld, WM_NCACTIVATE, FALSE, 0);
  send_message(AOld, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, static_cast<WORD>(IsIconic(AOld) ? 1 : 0)),
               reinterpret_cast<LPARAM>(ANew));
}

} // namespace

bool activate_window(HWND AWnd, bool AMouse, bool AFromShow) {
  ThreadState& self = current_thread();
  std::shared_ptr<Window> window;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) return false;
    w = top_level_of(w);
    // A child window moved onto the desktop shows and takes clicks but never the activation.
    if (!is_current_thread(w) || (w->Style & (WS_DISABLED | WS_CHILD)) || w->Destroying) return false;
    // The shared pointer keeps the Window object alive through the messages below, so window->Dead
    // can still be read if a handler destroys the window.
    window = get_window(w->Handle, false);
  }
  if (!window) return false;
  HWND hwnd = window->Handle;
  HWND old = self.Active;
  // With the application inactive, even the same window goes on through the full sequence, so that
  // it gets its activation messages again; only the deactivation is skipped.
  if (old == hwnd && g_app_active) {
    set_foreground_thread(current_thread_ptr());
    return true;
  }
  if (has_hooks(self, WH_CBT)) {
    CBTACTIVATESTRUCT info{AMouse ? TRUE : FALSE, old};
    // A nonzero answer refuses the activation, and it is asked for before any state changes or
    // messages.
    if (call_hooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&info)))
      return false;
  }
  if (old != hwnd) deactivate(old, hwnd);
  if (window->Dead) return false;
  {
    StateGuard guard(state_lock());
    self.Active = hwnd;
    // Every owner up the chain remembers this window: if A owns B and B owns C, activating C
    // records C in both A and B. activate_other_window reads it to choose a successor.
    for (Window* owner = window->Owner; owner; owner = owner->Owner) owner->LastActivePopup = window.get();
  }
  set_foreground_thread(current_thread_ptr());
  CurrentDisplay().WindowActivated(hwnd);
  if (!AFromShow) set_window_pos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  if (!g_app_active) {
    // Set before the broadcast, so an activation made from a WM_ACTIVATEAPP handler does not
    // announce the application a second time.
    g_app_active = true;
    send_activate_app(self, true);
  }
  // A WM_ACTIVATEAPP handler may have activated another window, in which case this one must not be
  // told that it is active.
  if (self.Active != hwnd || window->Dead) return self.Active == hwnd;
  send_message(hwnd, WM_NCACTIVATE, TRUE, 0);
  send_message(hwnd, WM_ACTIVATE,
               MAKEWPARAM(AMouse ? WA_CLICKACTIVE : WA_ACTIVE, static_cast<WORD>(IsIconic(hwnd) ? 1 : 0)),
               reinterpret_cast<LPARAM>(old));
  // Whatever WM_ACTIVATE did, the focus ends up inside the active window.
  if (self.Active == hwnd && IsWindow(hwnd) && !IsIconic(hwnd)) {
    bool inside;
    {
      StateGuard guard(state_lock());
      Window* f = window_ptr(self.Focus);
      inside = f && top_level_of(f)->Handle == hwnd;
    }
    if (!inside) change_focus(hwnd);
  }
  return true;
}

// Finds a successor for AWnd: first its owner's last active popup, then the owner, then the first
// suitable top-level window of this thread in the desktop's list, passing over tool windows and
// windows AWnd owns.
void activate_other_window(HWND AWnd) {
  ThreadState& self = current_thread();
  if (g_losing_to_other) {
    StateGuard guard(state_lock());
    if (self.Active == AWnd) self.Active = nullptr;
    return;
  }
  HWND next = nullptr;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (w && w->Owner && can_activate(w->Owner) && w->Owner != w) {
      Window* popup = w->Owner->LastActivePopup;
      // If owner A has dialogs B and C and C goes while A remembers C, the popup is C itself and A
      // is chosen; if A remembers B, B is chosen.
      next = popup && popup != w && can_activate(popup) ? popup->Handle : w->Owner->Handle;
    }
    if (!next)
      for (Window* t : desktop()->Children)
        if (t != w && t->ThreadId == self.Id && can_activate(t) && !(t->ExStyle & WS_EX_TOOLWINDOW) &&
            (!w || t->Owner != w)) {
          next = t->Handle;
          break;
        }
  }
  if (next && activate_window(next, false, false)) return;
  // Nothing left to activate: the application loses the activation, as when another one is
  // brought forward.
  HWND old = self.Active;
  // Another window is active already, so losing AWnd changes nothing for the application.
  if (old != AWnd) return;
  deactivate(old, nullptr);
  {
    StateGuard guard(state_lock());
    if (self.Active == old) self.Active = nullptr;
  }
  if (g_app_active) {
    g_app_active = false;
    send_activate_app(self, false);
  }
  if (self.Focus) change_focus(nullptr);
}

void focus_gone(HWND AWnd) {
  ThreadState& self = current_thread();
  HWND lost_capture = nullptr;
  {
    StateGuard guard(state_lock());
    Window* gone = window_ptr(AWnd);
    if (!gone) return;
    Window* focus = window_ptr(self.Focus);
    // Focus on a descendant counts too, since it goes with its ancestor. The field is cleared
    // without a focus message.
    if (focus && (focus == gone || is_descendant(gone, focus))) self.Focus = nullptr;
    Window* capture = window_ptr(self.Capture);
    if (capture && (capture == gone || is_descendant(gone, capture))) {
      // The handle is kept aside because the field is cleared under the lock and WM_CAPTURECHANGED
      // goes out after it.
      lost_capture = self.Capture;
      self.Capture = nullptr;
    }
  }
  if (lost_capture) send_message(lost_capture, WM_CAPTURECHANGED, 0, 0);
}

} // namespace kx::win::detail

using namespace kx::win;
using namespace kx::win::detail;

HWND SetFocus(HWND AWnd) {
  ThreadState& self = current_thread();
  HWND previous = self.Focus;
  if (!AWnd) {
    if (previous && has_hooks(self, WH_CBT) &&
        call_hooks(WH_CBT, HCBT_SETFOCUS, 0, reinterpret_cast<LPARAM>(previous)))
      return nullptr;
    change_focus(nullptr);
    return previous;
  }
  HWND top;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (!is_current_thread(w)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // Climbs from the window to its top level, refusing if any step is minimised or disabled. An
    // enabled edit box in a disabled dialog passes the first step, then fails at the dialog.
    for (Window* p = w;; p = p->Parent) {
      if (p->Style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
      if (!p->IsChildStyle() || !p->Parent || p->Parent->IsDesktop || p->Parent->IsMessageRoot) break;
    }
    if (AWnd == previous) return previous;
    top = top_level_of(w)->Handle;
  }
  if (has_hooks(self, WH_CBT) &&
      call_hooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(AWnd), reinterpret_cast<LPARAM>(previous)))
    return nullptr;
  // Activation can first put the focus on the top-level window itself; change_focus then moves it
  // to AWnd. The returned handle is still the one from before both.
  if (self.Active != top) {
    if (!activate_window(top, false, false)) return nullptr;
    // Activation messages may have destroyed the target.
    if (!IsWindow(AWnd)) return nullptr;
  }
  change_focus(AWnd);
  return previous;
}

HWND GetFocus() { return current_thread().Focus; }

HWND SetActiveWindow(HWND AWnd) {
  ThreadState& self = current_thread();
  HWND previous = self.Active;
  if (!AWnd) {
    if (!previous) return nullptr;
    deactivate(previous, nullptr);
    {
      StateGuard guard(state_lock());
      self.Active = nullptr;
    }
    if (self.Focus) change_focus(nullptr);
    return previous;
  }
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(AWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // A child window is not activated; the call answers with the unchanged active window.
    if (w->IsChildStyle() && !w->IsTopLevel()) return previous;
  }
  if (!activate_window(AWnd, false, false)) return nullptr;
  return previous;
}

HWND GetActiveWindow() { return current_thread().Active; }

BOOL SetForegroundWindow(HWND AWnd) {
  // A child handle stands for its root window.
  HWND top = GetAncestor(AWnd, GA_ROOT);
  if (!top) return FALSE;
  return activate_window(top, false, false);
}

HWND GetForegroundWindow() {
  auto thread = foreground_thread();
  if (!thread || !g_app_active) return nullptr;
  StateGuard guard(state_lock());
  return thread->Active;
}

BOOL GetGUIThreadInfo(DWORD AThreadId, GUITHREADINFO* AInfo) {
  if (!AInfo || AInfo->cbSize != sizeof(GUITHREADINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto thread = AThreadId == 0 ? foreground_thread() : find_thread(AThreadId);
  if (!thread) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  StateGuard guard(state_lock());
  AInfo->flags = 0;
  AInfo->hwndActive = thread->Active;
  AInfo->hwndFocus = thread->Focus;
  AInfo->hwndCapture = thread->Capture;
  AInfo->hwndMenuOwner = nullptr;
  AInfo->hwndMoveSize = nullptr;
  AInfo->hwndCaret = thread->Caret.Hwnd;
  // Position plus size gives the right and bottom edges: a caret at (10, 20), 2 wide and 16 high,
  // yields 10, 20, 12, 36.
  AInfo->rcCaret = RECT{thread->Caret.Pos.x, thread->Caret.Pos.y, thread->Caret.Pos.x + thread->Caret.Width,
                        thread->Caret.Pos.y + thread->Caret.Height};
  return TRUE;
}

namespace kx::win {

void DisplayActivated(HWND AWnd) {
  if (AWnd) {
    activate_window(AWnd, false, false);
    return;
  }
  // Another application took the activation.
  ThreadState& self = current_thread();
  // A repeated notice stops here, so the remembered window is not overwritten with null.
  if (!g_app_active) return;
  HWND old = self.Active;
  g_active_before_others = old;
  g_losing_to_other = true;
  try {
    deactivate(old, nullptr);
  } catch (...) {
    // Left set, the flag would make activate_other_window stop choosing successors from then on.
    g_losing_to_other = false;
    throw;
  }
  g_losing_to_other = false;
  g_app_active = false;
  send_activate_app(self, false);
  {
    StateGuard guard(state_lock());
    self.Active = nullptr;
  }
  if (self.Focus) change_focus(nullptr);
}

void DisplayFocusFreed() {
  ThreadState& self = current_thread();
  // While the application is inactive self.Active has been cleared, so the window remembered by
  // DisplayActivated is used instead.
  HWND wanted = g_app_active ? self.Active : g_active_before_others;
  {
    StateGuard guard(state_lock());
    Window* w = window_ptr(wanted);
    // The remembered window may since have been destroyed, hidden, disabled or minimised.
    if (!w || !is_current_thread(w) || !can_activate(w)) return;
  }
  // Still ours by the window system's account: the desktop only has to give the keyboard back.
  if (g_app_active)
    CurrentDisplay().WindowActivated(wanted);
  else
    activate_window(wanted, false, false);
}

} // namespace kx::win
