// Mouse capture by an object, mouse tracking, drag detection and middle-button scrolling.

#include "controls/kxControlsMouse.h"

#include <cstdlib>

#include "controls/kxControls.h"
#include "controls/kxControlsDragAndDrop.h"
#include "foundation/kxClassesBases.h"
#include "foundation/qxHooks.h"
#include "platform/gdi/syscolors.h"

// --- capture ------------------------------------------------------------------------------------

void TkxControl::SetMouseCaptureObject(TObject* AValue) {
  if (FMouseCaptureObject == AValue) return;
  // The previous object is told while it is still the current one; a null or an object without the
  // interface is passed over.
  if (auto* previous = dynamic_cast<IkxMouseCaptureObject*>(FMouseCaptureObject)) previous->DoCancelMode();
  FMouseCaptureObject = AValue;
  const bool hadCapture = MouseCapture();
  SetMouseCapture(AValue != nullptr);
  // The capture can go while a drag is only starting; the control then gets WM_CANCELMODE so that
  // the pending drag does not outlive the capture, provided CancelDragOnCaptureLoss agrees.
  if (hadCapture && !MouseCapture() && FDragAndDropState == ddsStarting && CancelDragOnCaptureLoss())
    Perform(WM_CANCELMODE);
}

void TkxControl::CancelMouseOperation() {
  FMouseButtonPressed = false;
  SetMouseCaptureObject(nullptr);
}

void TkxControl::EndMouseOperations() {
  // Finishing the drag may run handlers that free the control, so the capture object is touched
  // only if the control is still there.
  detail::object_watch self(this);
  FinishDragAndDrop(true);
  if (self.alive()) SetMouseCaptureObject(nullptr);
}

void TkxControl::AfterMouseDownMessage(TMouseButton AButton, int X, int Y) {
  if (AButton == mbLeft) {
    // The loop dispatches what comes meanwhile, and a handler may free the control.
    detail::object_watch self(this);
    // The loop stands near the end of the condition because it takes over the message queue and
    // should run only when a drag is possible at all. It returns 1 only when the pointer left the
    // threshold area, so the drag then begins at once; a plain click returns 0 and starts nothing.
    if (GetDragMode() == dmAutomatic && MouseCapture() && (!IsDesigning() || AllowDesignTimeDrag(X, Y, {})) &&
        CanDrag(X, Y) && RunDragDetectLoop(GetHandle(), ClientToScreen({X, Y})) == 1 && self.alive())
      BeginDrag(true, -1);
  } else if (AButton == mbMiddle) {
    RunScrollAnchorLoop();
  }
}

// --- tracking ------------------------------------------------------------------------------------

KX_CLASS_INFO(TMouseTrackingTimer) {}

// Resting timers wait for the thread's next message through the library's get-message hook, in
// which they take part only while one rests. The ticks of the other tracking timers do not wake
// them, or two timers would take turns waking each other for ever.
struct MouseTrackingRest {
  static bool IsTrackingTick(const MSG& AMsg) {
    if (AMsg.message != WM_TIMER) return false;
    TkxTimerWindow* window = kxTimerWindow();
    TList* list = MouseTrackingTimerList();
    if (!window || !list || AMsg.hwnd != window->GetHandle()) return false;
    // A tick is recognized by the shared timer window together with the event ID of a listed
    // timer; other timers' ticks on that window count as ordinary messages.
    for (int i = 0; i < list->GetCount(); ++i)
      if (static_cast<TMouseTrackingTimer*>(list->Get(i))->GetEventID() == AMsg.wParam) return true;
    return false;
  }

  static void OnMessage(int ACode, WPARAM, LPARAM ALParam, LRESULT&) {
    // Hook codes other than HC_ACTION are not to be processed, and only with HC_ACTION does the
    // parameter get read as a MSG.
    if (ACode == HC_ACTION && !IsTrackingTick(*reinterpret_cast<const MSG*>(ALParam))) WakeAll();
  }

  static bool Hooked() {
    TqxHookController* controller = qxHookController();
    TqxSystemHook* hook = controller ? controller->GetHook(htGetMessage) : nullptr;
    // Being registered is not enough: the handle tells whether the system hook was really
    // installed.
    return hook && hook->HasProc(&OnMessage) && hook->GetHandle();
  }

  static void Rest(TMouseTrackingTimer* ATimer) {
    if (!qxHookController()) return;
    // One registration serves all resting timers, so it is added only when absent.
    if (!qxHookController()->GetHook(htGetMessage)->HasProc(&OnMessage)) qxAddHookProc(htGetMessage, &OnMessage);
    // Without the hook nothing would wake it: it keeps ticking.
    if (!Hooked()) {
      qxRemoveHookProc(&OnMessage);
      return;
    }
    // FResting separates timers stopped here from timers disabled for another reason; WakeAll
    // enables only the former.
    ATimer->FResting = true;
    ATimer->SetEnabled(false);
  }

  static void WakeAll() {
    // The hook goes first, since no timer rests after this call; the next tick that finds the
    // pointer still inside installs it again.
    qxRemoveHookProc(&OnMessage);
    TList* list = MouseTrackingTimerList();
    for (int i = 0; list && i < list->GetCount(); ++i) {
      auto* timer = static_cast<TMouseTrackingTimer*>(list->Get(i));
      if (!timer->FResting) continue;
      timer->FResting = false;
      timer->SetEnabled(true);
    }
  }
};

TMouseTrackingTimer::TMouseTrackingTimer() : TkxTimer(nullptr) {
  // The pointer is checked every 10 ms until the timer rests.
  SetInterval(10);
  SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::CheckCaller));
}

// The caller or the control may end the tracking (and so free this timer) while they are told,
// so nothing of the timer is read once they have been; and a handler told of the leave may free
// the caller or the control, so each is watched for the rest of the tick. A caller that is a
// component (a program's own, which clears no weak links) is watched as one; a caller that is no
// object is a part of the control (a container's tracking caller): it goes with the control.
void TMouseTrackingTimer::CheckCaller(TObject*) {
  IkxMouseTrackingCaller* caller = Caller;
  TWinControl* control = Control;
  TObject* callerObject = dynamic_cast<TObject*>(caller);
  auto* callerComponent = dynamic_cast<TComponent*>(callerObject);
  detail::object_watch callerWatch(callerComponent ? nullptr : callerObject);
  ::detail::component_watch callerComponentWatch(callerComponent), controlWatch(control);
  if (FControlGone) {
    // The control went between two checks. A caller that is a part of it went with it; a
    // component of the program's is told the pointer left.
    if (callerComponent) caller->MouseLeave();
    StopMouseTracking(caller);
    return;
  }
  const TPoint cursor = QueryCursorPos();
  bool inside;
  // A caller with the second interface is asked in client coordinates at every tick, so its area
  // may move or change shape. Otherwise the screen rectangle stored by StartMouseTracking decides,
  // and that one does not follow the control.
  auto* caller2 = dynamic_cast<IkxMouseTrackingCaller2*>(caller);
  if (control && caller2)
    inside = control->HandleAllocated() && caller2->IsPointInCaller(control->ScreenToClient(cursor));
  else
    inside = Bounds.Contains(cursor);
  // A control without a window, or one disabled directly or through a parent, counts as left even
  // with the pointer over it.
  const bool disabled = control && (!control->HandleAllocated() || !IsWindowEnabledWithParents(control->GetHandle()));
  if (inside && !disabled) {
    // While the pointer stays inside there is nothing to do until another message arrives, so the
    // timer stops ticking instead of polling.
    MouseTrackingRest::Rest(this);
    return;
  }
  // The caller may be only a part of the control. Leaving that part while still over the client
  // area tells the caller alone; the control hears of it only when the pointer is outside its
  // client area or it is disabled.
  if (control && control->HandleAllocated() &&
      (!QueryClientRect(control->GetHandle()).Contains(control->ScreenToClient(cursor)) || disabled))
    control->Perform(CM_MOUSELEAVE, 0, control);
  // Exactly one watch speaks for the caller: the component's, the object's, or the control's when
  // the caller is no object. With neither object nor control the caller is taken to be alive.
  const bool callerGone = callerComponent ? !callerComponentWatch.alive()
                          : callerObject  ? !callerWatch.alive()
                                          : control && !controlWatch.alive();
  if (callerGone) {
    // The caller serves here only as a key to find the timer and is not dereferenced, so this
    // works after it has been freed.
    StopMouseTracking(caller);
    return;
  }
  caller->MouseLeave();
  // If MouseLeave has already stopped the tracking, no timer is found and this does nothing.
  StopMouseTracking(caller);
}

void TMouseTrackingTimer::SetControl(TWinControl* AControl) {
  // The notification registered for the old control is withdrawn first, so that only the current
  // one can report its removal.
  if (Control) Control->RemoveFreeNotification(this);
  Control = AControl;
  if (Control) Control->FreeNotification(this);
}

void TMouseTrackingTimer::Notification(TComponent* AComponent, TOperation AOperation) {
  TkxTimer::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == Control) {
    Control = nullptr;
    // Tracking may also be started without a control, so a null Control alone would not tell
    // CheckCaller that one was lost.
    FControlGone = true;
  }
}

TMouseTrackingTimer* FindMouseTrackingTimer(IkxMouseTrackingCaller* ACaller) {
  TList* list = MouseTrackingTimerList();
  if (!list) return nullptr;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* timer = static_cast<TMouseTrackingTimer*>(list->Get(i));
    if (timer->Caller == ACaller) return timer;
  }
  return nullptr;
}

bool IsMouseTrackingActive(IkxMouseTrackingCaller* ACaller) { return FindMouseTrackingTimer(ACaller) != nullptr; }

void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IkxMouseTrackingCaller* ACaller) {
  TList* list = MouseTrackingTimerList();
  // A caller has at most one timer, which is why it can serve as the search key. Starting again
  // while tracking is active changes nothing, not even the bounds.
  if (!list || !ACaller || IsMouseTrackingActive(ACaller)) return;
  auto* timer = NewObject<TMouseTrackingTimer>();
  timer->Caller = ACaller;
  timer->SetControl(AControl);
  timer->Bounds = ABounds;
  if (AControl) {
    // Bounds given with a control are in its client coordinates and are moved to the screen as a
    // whole. If (10, 20) lies at (110, 220) on the screen, the offset is (100, 200). Without a
    // control they are used as they come.
    const TPoint origin = AControl->ClientToScreen(ABounds.TopLeft());
    timer->Bounds.Offset(origin.X - ABounds.Left, origin.Y - ABounds.Top);
  }
  list->Add(timer);
}

void StopMouseTracking(IkxMouseTrackingCaller* ACaller) {
  TMouseTrackingTimer* timer = FindMouseTrackingTimer(ACaller);
  if (!timer) return;
  // The list entry goes before the timer is freed, so the searches over the list do not meet a
  // dead timer.
  MouseTrackingTimerList()->Remove(timer);
  timer->Free();
  TList* list = MouseTrackingTimerList();
  bool resting = false;
  for (int i = 0; list && i < list->GetCount() && !resting; ++i)
    resting = static_cast<TMouseTrackingTimer*>(list->Get(i))->GetResting();
  // With no resting timer left there is nothing to wake, and the call merely takes the hook off.
  if (!resting) MouseTrackingRest::WakeAll();
}

// --- drag detection -------------------------------------------------------------------------------

int RunDragDetectLoop(HWND AWnd, const TPoint& P) {
  // The result is 0 when a mouse button was released, 1 when the pointer left the threshold area,
  // and 2 when the loop ended otherwise: by Escape, lost capture, WM_QUIT or an error.
  int result = 2;
  const int threshold = Mouse->GetDragThreshold();
  // With a threshold of 5 and a press at (100, 100) the area spans 95 to 105 on both axes, in
  // screen coordinates.
  const TRect drag(P.X - threshold, P.Y - threshold, P.X + threshold, P.Y + threshold);
  SetCapture(AWnd);
  while (GetCapture() == AWnd) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      // The outer loop still has to see WM_QUIT, so it is posted again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    bool done = false;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      done = msg.wParam == VK_ESCAPE;
      break;
    case WM_MOUSEMOVE:
      // The position in the message is relative to its own window, so moves of other windows are
      // left out of the test.
      if (msg.hwnd == AWnd) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(AWnd, &p);
        if (!drag.Contains(TPoint(p))) {
          result = 1;
          done = true;
        }
      }
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      result = 0;
      done = true;
      break;
    default:
      break;
    }
    TranslateMessage(&msg);
    // The deciding message is dispatched as well, before the loop ends, so the window still sees
    // the button release or the key.
    DispatchMessageW(&msg);
    if (done) break;
  }
  // Capture that has meanwhile gone to another window is left alone.
  if (GetCapture() == AWnd) ReleaseCapture();
  return result;
}

// --- middle-button scrolling -----------------------------------------------------------------------

namespace detail {

scroll_anchor_motion scroll_anchor_motion_at(const TPoint& AAnchor, int AWidth, bool AHorizontal, bool AVertical,
                                             const TPoint& P) {
  // The dead zone is a square of side AWidth around the anchor. An axis that cannot scroll has it
  // stretched across the whole virtual screen, so movement along that axis alone never leaves it.
  TRect dead(AAnchor.X - AWidth / 2, AAnchor.Y - AWidth / 2, AAnchor.X - AWidth / 2 + AWidth,
             AAnchor.Y - AWidth / 2 + AWidth);
  if (!AHorizontal) {
    dead.Left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    dead.Right = dead.Left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  }
  if (!AVertical) {
    dead.Top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    dead.Bottom = dead.Top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  }
  if (dead.Contains(P)) return {dirNone, 0};
  const int dx = P.X - AAnchor.X, dy = P.Y - AAnchor.Y;
  TkxDirection direction;
  int distance;
  // With both axes available the larger distance wins, and a tie goes to the vertical one.
  if (!AHorizontal || (AVertical && std::abs(dy) >= std::abs(dx))) {
    direction = dy < 0 ? dirUp : dirDown;
    distance = std::abs(dy);
  } else {
    direction = dx < 0 ? dirLeft : dirRight;
    distance = std::abs(dx);
  }
  // Speed grows by one every 5 pixels beyond the dead zone, from 1 up to 12. With a width of 28
  // and the pointer 40 below the anchor it is (40 - 14) / 5 + 1 = 6; 12 is reached at 69.
  return {direction, std::min((distance - AWidth / 2) / 5 + 1, 12)};
}

} // namespace detail

namespace {

constexpr UINT kScrollAnchorTick = 20;

int scroll_cursor(TkxDirection ADirection, bool AHorizontal, bool AVertical) {
  switch (ADirection) {
  case dirLeft: return crkxLeftScroll;
  case dirRight: return crkxRightScroll;
  case dirUp: return crkxUpScroll;
  case dirDown: return crkxDownScroll;
  // Without a direction the cursor shows which axes can scroll.
  default: return AHorizontal && AVertical ? crkxFullScroll : AHorizontal ? crkxHorScroll : crkxVerScroll;
  }
}

void show_scroll_cursor(TkxDirection ADirection, bool AHorizontal, bool AVertical) {
  if (Screen) SetCursor(Screen->GetCursors(scroll_cursor(ADirection, AHorizontal, AVertical)));
}

} // namespace

HWND CreateScrollAnchorWindow(HWND AOwner, const TPoint& AAnchor, bool AHorizontal, bool AVertical, int& AWidth) {
  TBitmap bitmap;
  // A missing bitmap raises here, before any window or timer exists.
  bitmap.LoadFromResourceName(GetModuleHandleW(nullptr), AHorizontal && AVertical ? u"KX_FULLSCROLLBITMAP"
                                                         : AHorizontal            ? u"KX_HORSCROLLBITMAP"
                                                                                  : u"KX_VERSCROLLBITMAP");
  AWidth = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  // The window is created hidden, gets its round shape and is then shown without being activated,
  // so the focus stays where it was. The caller has to destroy it.
  HWND wnd = CreateWindowExW(WS_EX_TOPMOST, u"STATIC", nullptr, WS_POPUP, AAnchor.X - AWidth / 2,
                             AAnchor.Y - height / 2, AWidth, height, AOwner, nullptr, nullptr, nullptr);
  if (!wnd) return nullptr;
  // The system owns a region once it has been set on a window, so the outline below needs a region
  // of its own, which is deleted here.
  SetWindowRgn(wnd, CreateEllipticRgn(0, 0, AWidth + 1, height + 1), TRUE);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  HDC dc = GetWindowDC(wnd);
  // The picture is painted once, directly, and not in answer to WM_PAINT; the scroll loop
  // therefore only validates this window.
  BitBlt(dc, 0, 0, AWidth, height, bitmap.GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
  HRGN frame = CreateEllipticRgn(0, 0, AWidth + 1, height + 1);
  FrameRgn(dc, frame, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
  DeleteObject(frame);
  ReleaseDC(wnd, dc);
  return wnd;
}

void TkxControl::RunScrollAnchorLoop() {
  const bool horizontal = HorzScrollBarShown(), vertical = VertScrollBarShown();
  if (!horizontal && !vertical) return;
  const HWND handle = GetHandle();
  const TPoint anchor = QueryCursorPos();
  int width = 0;
  const HWND window = CreateScrollAnchorWindow(handle, anchor, horizontal, vertical, width);
  FIsScrollingContent = true;
  bool movedOut = false;
  TkxDirection direction = dirNone;
  int speed = 1;
  int ticks = 0;
  TPoint last = anchor;
  show_scroll_cursor(direction, horizontal, vertical);
  // A timer without a window gets its ID from the system, and its ticks arrive with a null window
  // handle; the loop recognizes them by both.
  const UINT_PTR timer = SetTimer(nullptr, 0, kScrollAnchorTick, nullptr);
  SetCapture(handle);
  // What the loop dispatches may free the control: its window goes with it, and so does the capture
  // that keeps the loop running.
  detail::object_watch self(this);
  // The clean-up runs on each way out, exceptions included. It uses the copied handles and touches
  // the control only while that is alive.
  struct clean_up {
    TkxControl* Control;
    const detail::object_watch& Self;
    HWND Handle, Window;
    UINT_PTR Timer;
    ~clean_up() {
      if (GetCapture() == Handle) ReleaseCapture();
      KillTimer(nullptr, Timer);
      if (Window) DestroyWindow(Window);
      if (Self.alive()) Control->FIsScrollingContent = false;
    }
  } guard{this, self, handle, window, timer};

  while (self.alive() && GetCapture() == handle) {
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    const UINT message = msg.message;
    if (message == WM_PAINT && msg.hwnd == window && window) {
      ValidateRect(window, nullptr);
    } else if ((message == WM_KEYDOWN || message == WM_KEYUP) && msg.wParam == VK_ESCAPE) {
      DispatchMessageW(&msg);
      break;
    } else if (message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
      ++ticks;
      // The tick is dispatched from a destructor, after the scrolling and even if the scrolling
      // throws.
      struct dispatch_after {
        MSG& Msg;
        ~dispatch_after() { DispatchMessageW(&Msg); }
      } dispatch{msg};
      // The divisor turns speed into a number of 20 ms ticks: speed 1 scrolls at every 12th tick,
      // about 240 ms, speed 6 at every 7th and speed 12 at each one. Speed never exceeds 12, so
      // the divisor stays at least 1.
      if (ticks % (13 - speed) == 0 && self.alive()) ScrollContent(direction);
    } else if (message == WM_MOUSEMOVE) {
      POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      ::ClientToScreen(msg.hwnd, &p);
      // Windows also sends WM_MOUSEMOVE when the pointer has not moved, so direction and cursor
      // are worked out only for a new position.
      if (TPoint(p) != last) {
        const auto motion = detail::scroll_anchor_motion_at(anchor, width, horizontal, vertical, TPoint(p));
        if (motion.Direction != dirNone) movedOut = true;
        direction = motion.Direction;
        speed = motion.Speed;
        show_scroll_cursor(direction, horizontal, vertical);
        last = TPoint(p);
      }
      DispatchMessageW(&msg);
    } else if ((message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDOWN) ||
               (message >= WM_MBUTTONDBLCLK && message <= 0x020E)) {
      // A new button press ends the scrolling, as does WM_MOUSEWHEEL, which lies in the second
      // range. The message is not dispatched, so it has no further effect on the window under the
      // pointer.
      break;
    } else if (message == WM_MBUTTONUP) {
      DispatchMessageW(&msg);
      // Releasing the button ends the scrolling only if the pointer has left the dead zone before.
      // After a click on the spot the mode goes on without the button, until a key, a press or
      // lost capture ends it.
      if (movedOut) break;
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}
