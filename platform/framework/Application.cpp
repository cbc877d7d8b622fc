// TApplication: the message loop, the exception box, the hidden application window, hints and
// the control under the mouse.

#include <algorithm>

#include "platform/framework/ActionEvents.h"
#include "platform/framework/Forms.h"
#include "platform/framework/MsgBox.h"
#include "platform/framework/Thread.h"
#include "platform/rtl/FormatSettings.h"

// Runs the program: Run takes one message at a time, offers it to OnMessage, to the hint window
// and, if it is a key, to the control it belongs to, and then dispatches it; with the queue empty,
// Idle does the mouse, action and synchronize work. A hidden window gets application-wide messages
// and the hint timers, which arrive in WndProc through application_wnd_proc. Hints move through
// states kept in FHintControl, FHintActive and the timer: HintMouseMessage arms the timer,
// ActivateHint shows the window, HideHint and CancelHint take it down. CreateForm has to supply a
// main form before Run, which otherwise returns at once.
TProcedure InitProc = nullptr;
// These initialisers run from top to bottom, and each pointer is null until its own line has run.
// Screen therefore does not exist yet while the application object is being constructed.
TMouse* Mouse = new TMouse;
TApplication* Application = NewObject<TApplication>(nullptr);
TScreen* Screen = NewObject<TScreen>(nullptr);

// The class ActivateHint proposes for a new hint window; a CM_HINTSHOW or OnShowHint handler can
// replace it for a single hint through the hint info.
THintWindowClass TApplication::HintWindowClass = THintWindow::StaticClass();

KX_CLASS_INFO(TApplication) {}

namespace {
// WndProc compares the WParam of WM_TIMER with these two ids; a timer with another id goes on to
// the default handling.
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
constexpr const char16_t* kApplicationClass = u"TApplication";

LRESULT application_wnd_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
} // namespace

// Befriended through the class: the application window reaches WndProc.
struct detail_application_bridge {
  // Result starts at 0, so that is the answer when a hook or a case of WndProc takes the message
  // without setting one.
  static LRESULT call(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // The window's first messages come before CreateWindowExW has answered its handle.
    if (!Application->FHandle) Application->FHandle = AWnd;
    TMessage message{AMsg, AWParam, ALParam, 0};
    Application->WndProc(message);
    return message.Result;
  }
  static void forget_end() {
    if (Application) Application->FTerminated = false;
  }
  // Reads and clears the flag in one go, so an end is reported to one caller; keep_end puts it
  // back for an outer loop to find.
  static bool take_end() {
    const bool ended = Application && Application->FTerminated;
    forget_end();
    return ended;
  }
  static void keep_end() {
    if (Application) Application->FTerminated = true;
  }
};

void detail::forget_application_end() { detail_application_bridge::forget_end(); }
bool detail::take_application_end() { return detail_application_bridge::take_end(); }
void detail::keep_application_end() { detail_application_bridge::keep_end(); }

namespace {
LRESULT application_wnd_proc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  // While the application is being destroyed its hooks and events must not run any more, so the
  // message gets the default handling.
  if (!Application || Application->GetComponentState().Contains(csDestroying))
    return DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
  // An exception must not travel on into the system code that called this window procedure, so it
  // is reported here and the message answers 0.
  try {
    return detail_application_bridge::call(AWnd, AMsg, AWParam, ALParam);
  } catch (...) {
    Application->HandleException(Application);
    return 0;
  }
}
} // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  FreeAndNil(FHintWindow);
  if (FHandle) {
    HWND handle = FHandle;
    FHandle = nullptr;
    DestroyWindow(handle);
  }
}

void TApplication::CreateHandle() {
  // The flag is set before CreateWindowExW and is not reset, so a request for the handle made
  // during creation does not start a second window, and a failed creation is not tried again.
  if (FHandleCreated) return;
  FHandleCreated = true;
  WNDCLASSW cls{};
  if (!GetClassInfoW(nullptr, kApplicationClass, &cls)) {
    cls.lpfnWndProc = &application_wnd_proc;
    cls.lpszClassName = kApplicationClass;
    RegisterClassW(&cls);
  }
  // Without WS_VISIBLE and with a size of 0 by 0 the window stays out of sight; it serves to
  // receive messages and timers.
  FHandle = CreateWindowExW(0, kApplicationClass, GetTitle().c_str(),
                            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                            nullptr, nullptr, nullptr, nullptr);
}

HWND TApplication::GetHandle() {
  CreateHandle();
  return FHandle;
}

HWND TApplication::GetMainFormHandle() { return FMainForm ? FMainForm->GetHandle() : nullptr; }

String TApplication::GetTitle() const {
  // Without a title set, the name of the executable stands in: a path ending in "\demo.v2.exe"
  // gives "demo.v2". A dot at the very start is kept, so ".tool" stays whole.
  if (!FTitle.empty()) return FTitle;
  WCHAR path[1024] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, 1024);
  String name(path, length);
  auto slash = name.find_last_of(u"/\\");
  if (slash != String::npos) name = name.substr(slash + 1);
  auto dot = name.find_last_of(u'.');
  if (dot != String::npos && dot > 0) name = name.substr(0, dot);
  return name;
}

void TApplication::SetTitle(const String& AValue) {
  FTitle = AValue;
  if (FHandle) SetWindowTextW(FHandle, AValue.c_str());
}

void DoneApplication() {
  if (!Application) return;
  // Stops the hint timer and forgets the hint's control before the components, the hint window
  // among them, are freed.
  Application->CancelHint();
  Application->DestroyComponents();
}

void TApplication::Initialize() {
  if (InitProc) InitProc();
}

void TInitProcLink::Chain(TProcedure AProc) {
  // A link already in use, or a null procedure, changes nothing. Otherwise AProc becomes the head
  // and the former head is remembered. Initialize calls just the head, so AProc has to use
  // CallPrevious for the earlier ones to run.
  if (FProc || !AProc) return;
  FPrevious = InitProc;
  FProc = AProc;
  InitProc = AProc;
}

void TInitProcLink::CallPrevious() const {
  if (FPrevious) FPrevious();
}

void TInitProcLink::Unchain() {
  if (!FProc) return;
  // Units end in the reverse order of their start, so the links chained later are gone already.
  if (InitProc == FProc) InitProc = FPrevious;
  FProc = nullptr;
  FPrevious = nullptr;
}

void TApplication::CreateForm(TCustomFormClass AClass, TCustomForm** AReference) {
  // The record stays filled while the constructor runs, so that code inside it can store the new
  // form in the caller's variable before Create returns.
  auto& pending = detail::form_reference();
  pending.Reference = AReference;
  pending.Assign = [](TCustomForm* AForm, void* ARef) { *static_cast<TCustomForm**>(ARef) = AForm; };
  TCustomForm* form = nullptr;
  try {
    form = static_cast<TCustomForm*>(TComponentClass(AClass).Create(this));
  } catch (...) {
    // The record must not outlive the failed call, and the caller's variable may already hold the
    // form that has just been torn down, so both are cleared before the exception goes on.
    pending = {};
    if (AReference) *AReference = nullptr;
    throw;
  }
  pending = {};
  if (AReference) *AReference = form;
  // This is tested after the constructor, so a form created from within the first form's
  // constructor becomes the main form. The window is made before FMainForm is set; if that throws,
  // there is still no main form.
  if (!FMainForm) {
    form->HandleNeeded();
    FMainForm = form;
  }
}

void TApplication::Run() {
  if (!FMainForm) return;
  if (FShowMainForm) FMainForm->SetVisible(true);
  // The condition comes last, so one pass runs even when the flag is already set. An exception
  // ends the handling of one message, not the loop.
  do {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  } while (!FTerminated);
}

// Just posts WM_QUIT, which the system hands out once no other posted messages are waiting; code
// after the call still runs. FTerminated is set when ProcessMessage takes the message out.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ProcessMessages() {
  MSG msg;
  // Drains the queue without idling or waiting. WM_QUIT stops it early, and FTerminated then tells
  // Run to end as well.
  while (ProcessMessage(msg)) {
    if (msg.message == WM_QUIT) break;
  }
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle(msg);
}

bool TApplication::ProcessMessage(MSG& AMsg) {
  if (!PeekMessageW(&AMsg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (AMsg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (FOnMessage) FOnMessage(AMsg, handled);
  // The order matters: IsHintMsg comes first so that a message OnMessage has handled can still
  // dismiss the hint. A key that IsKeyMsg reports as used is not translated, so no character
  // message follows from it.
  if (!IsHintMsg(AMsg) && !handled && !IsKeyMsg(AMsg)) {
    TranslateMessage(&AMsg);
    DispatchMessageW(&AMsg);
  }
  return true;
}

void TApplication::Idle(const MSG&) {
  DoMouseIdle();
  // An OnIdle handler that sets this to false gets called again at once instead of the thread
  // going to sleep.
  bool done = true;
  // Each step has its own try block, so a failing action update keeps neither OnIdle nor the wait
  // below from running.
  try {
    DoActionIdle();
  } catch (...) {
    HandleException(this);
  }
  try {
    if (FOnIdle) FOnIdle(this, done);
  } catch (...) {
    HandleException(this);
  }
  // Synchronized calls that have just run may have left new work behind, so the loop goes round
  // again before it sleeps.
  if (GetCurrentThreadId() == MainThreadID() && CheckSynchronize()) done = false;
  if (done) WaitMessage();
}

void TApplication::DoActionIdle() {
  if (!Screen) return;
  std::vector<TCustomForm*> forms;
  for (int i = 0; i < Screen->GetCustomFormCount(); ++i) forms.push_back(Screen->GetCustomForm(i));
  // An update may free a form: only the ones still listed are asked.
  for (TCustomForm* form : forms) {
    bool listed = false;
    for (int i = 0; i < Screen->GetCustomFormCount() && !listed; ++i)
      listed = Screen->GetCustomForm(i) == form;
    // HandleAllocated is asked first because GetHandle would create the window of a form that has
    // none yet.
    if (listed && form->HandleAllocated() && IsWindowVisible(form->GetHandle()) &&
        IsWindowEnabled(form->GetHandle()))
      form->UpdateActions();
  }
}

// Keys go to the focused control first as CN_ notifications: the control (and its form, through
// dialog keys) may use them up before they are dispatched. They are sent through its window as
// the key itself would be, so an exception raised on the way (EAbort of a handler that freed the
// control) is handled there.
bool TApplication::IsKeyMsg(MSG& AMsg) {
  if (AMsg.message < WM_KEYFIRST || AMsg.message > WM_KEYLAST) return false;
  HWND window = AMsg.hwnd;
  if (!window) return false;
  TWinControl* control = nullptr;
  // The key may be meant for a child window without a control of its own, so the nearest parent
  // window that has one receives it.
  for (HWND w = window; w && !control; w = GetParent(w)) control = FindControl(w);
  if (!control) return false;
  UINT cnMessage = CN_BASE + AMsg.message;
  // A non-zero answer means the key is used up, and ProcessMessage then neither translates nor
  // dispatches it.
  return SendMessageW(control->GetHandle(), cnMessage, AMsg.wParam, AMsg.lParam) != 0;
}

bool TApplication::ExecuteAction(TBasicAction* AAction) {
  return ActionEventHandles(FOnActionExecute, AAction);
}

bool TApplication::UpdateAction(TBasicAction* AAction) {
  return ActionEventHandles(FOnActionUpdate, AAction);
}

bool TApplication::IsHintMsg(MSG& AMsg) {
  // Answers false even after cancelling the hint, so the key or click that dismisses it still
  // reaches its target.
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle()) &&
      FHintWindow->IsHintMsg(AMsg))
    CancelHint();
  return false;
}

// --- exceptions -----------------------------------------------------------------------------------------

void TApplication::HandleException(TObject* ASender) {
  // Works just inside a catch block, where there is a current exception; called from elsewhere it
  // does nothing.
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  // A control that holds the mouse capture would keep the mouse from the message box, so it is
  // told to give up first.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  try {
    // Thrown again so that the catch clauses can sort it by type. Foreign exceptions are wrapped,
    // so OnException receives an Exception in each case; the wrapper lives only for the length of
    // the call.
    std::rethrow_exception(current);
  } catch (EAbort&) {
    // A silent abort shows nothing.
  } catch (Exception& e) {
    if (FOnException)
      FOnException(ASender, &e);
    else
      ShowException(&e);
  } catch (std::exception& e) {
    Exception wrapped(UTF8ToString(e.what()));
    if (FOnException)
      FOnException(ASender, &wrapped);
    else
      ShowException(&wrapped);
  } catch (...) {
    Exception wrapped(u"Unknown exception");
    if (FOnException)
      FOnException(ASender, &wrapped);
    else
      ShowException(&wrapped);
  }
}

// The exception box: the message, with a full stop unless it ends with one already, under the
// application's title.
void TApplication::ShowException(Exception* AException) {
  String text = AException ? AException->Message() : String();
  // The comparison is by character code: a final letter, digit or "?" gets a full stop, while "!"
  // and ")" sort below "." and do not.
  if (!text.empty() && text.back() > u'.') text += u'.';
  MessageBox(text, GetTitle(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const String& AText, const String& ACaption, UINT AFlags) {
  HWND owner = GetActiveWindow();
  // The main form serves as owner only if its window exists already; with neither window the box
  // has no owner.
  if (!owner && FMainForm && FMainForm->HandleAllocated()) owner = FMainForm->GetHandle();
  return MessageBoxW(owner, AText.c_str(), ACaption.c_str(), AFlags);
}

// --- the application window -----------------------------------------------------------------------------

void TApplication::HookMainWindow(const TWindowHook& AHook) { FWindowHooks.push_back(AHook); }

void TApplication::UnhookMainWindow(const TWindowHook& AHook) {
  auto it = std::find(FWindowHooks.begin(), FWindowHooks.end(), AHook);
  if (it != FWindowHooks.end()) FWindowHooks.erase(it);
}

void TApplication::WndProc(TMessage& AMessage) {
  // Hooks see the message first, the last hooked first; one answering true takes it.
  auto hooks = FWindowHooks;
  // The walk goes over a copy, so a hook may add or remove hooks while it runs.
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if ((*it)(AMessage)) return;

  switch (AMessage.Msg) {
  case WM_TIMER:
    if (AMessage.WParam == kHintShowTimer || AMessage.WParam == kHintHideTimer) {
      UINT_PTR id = AMessage.WParam;
      // A window timer repeats until it is killed. It is stopped before the work because showing
      // the hint may start the hide timer, which a later stop would kill.
      StopHintTimer();
      if (id == kHintShowTimer)
        HintTimerExpired();
      else
        HideHint();
      return;
    }
    break;
  case WM_ACTIVATEAPP:
    // Set before the events, so their handlers already read the new state.
    FActive = AMessage.WParam != 0;
    if (FActive)
      InvokeEvent(FOnActivate, this);
    else {
      CancelHint();
      InvokeEvent(FOnDeactivate, this);
    }
    break;
  case WM_SETTINGCHANGE:
    if (FUpdateFormatSettings && AMessage.WParam == 0 && AMessage.LParam &&
        String(reinterpret_cast<const char16_t*>(AMessage.LParam)) == u"intl")
      ::UpdateFormatSettings();
    if (Screen) Screen->ResetFonts();
    if (Mouse) Mouse->SettingsChanged();
    break;
  case WM_CLOSE:
    // Closing the application window becomes a request to the main form. Without one, the default
    // handling destroys the window.
    if (FMainForm) {
      FMainForm->Close();
      return;
    }
    break;
  default:
    break;
  }
  AMessage.Result = DefWindowProcW(FHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}

void TApplication::ModalStarted() { ++FModalLevel; }

void TApplication::ModalFinished() {
  if (FModalLevel > 0) --FModalLevel;
}

bool TApplication::HelpCommand(WORD ACommand, LONG_PTR AData) {
  bool call_help = true;
  bool shown = false;
  if (FOnHelp) shown = FOnHelp(ACommand, AData, call_help);
  // With no help viewer on this platform, a request the handler passes on shows nothing.
  return shown;
}

void TApplication::BringToFront() {
  if (FMainForm && FMainForm->HandleAllocated()) BringWindowToTop(FMainForm->GetHandle());
}

void TApplication::ControlDestroyed(TControl* AControl) {
  // Clears each pointer kept to the control, so later mouse, timer and hint code does not touch
  // freed memory.
  if (FMouseControl == AControl) FMouseControl = nullptr;
  if (FHintControl == AControl) {
    FHintControl = nullptr;
    HideHint();
    StopHintTimer();
  }
  if (FHintWindow == AControl) FHintWindow = nullptr;
}

// --- the control under the mouse ------------------------------------------------------------------------

namespace {
// The part of a hint after "|", or all of it.
String long_hint(const String& AHint) {
  // "Save|Saves the file" gives "Saves the file", and "Save" gives "Save". A text ending in the
  // bar gives an empty string, and SetMouseControl then goes on to the parent.
  auto bar = AHint.find(u'|');
  return bar == String::npos ? AHint : AHint.substr(bar + 1);
}
} // namespace

void TApplication::SetMouseControl(TControl* AControl) {
  if (FMouseControl == AControl) return;
  TControl* previous = FMouseControl;
  // Stored before any handler runs, so a nested call from OnHint or CM_MOUSELEAVE sees the new
  // control.
  FMouseControl = AControl;
  String hint;
  for (TControl* c = AControl; c && hint.empty(); c = c->GetParent()) hint = long_hint(c->GetHint());
  SetHint(hint);
  if (previous) previous->Perform(CM_MOUSELEAVE);
  // The leave handler may have moved the mouse control on or freed this one, which clears
  // FMouseControl; the enter message goes out only if it is still current.
  if (AControl && FMouseControl == AControl) AControl->Perform(CM_MOUSEENTER);
}

void TApplication::DoMouseIdle() {
  // Asks for the position anew at idle time, which also notices that the mouse has left for a
  // place that sends this program no messages.
  TPoint pos = Mouse->GetCursorPos();
  TControl* control = FindDragTarget(pos, true);
  SetMouseControl(control);
  if (FHintControl && control != FHintControl && !(FHintWindow && control == FHintWindow)) CancelHint();
}

// --- hints
// ---------------------------------------------------------------------------------------------------

namespace {
// The control whose hint shows for AControl: itself, or the nearest parent that shows hints. Its
// hint text may be empty: the hint's handlers (CM_HINTSHOW, OnShowHint) may still give it one.
TControl* hint_control_of(TControl* AControl) {
  for (TControl* c = AControl; c; c = c->GetParent())
    if (c->GetShowHint()) return c;
  return nullptr;
}

// The hint text of AControl, or of the nearest parent that has one.
String hint_of(TControl* AControl) {
  // Searched separately from hint_control_of: a control that shows hints but has no text borrows
  // that of a parent, whatever the parent's ShowHint says.
  for (TControl* c = AControl; c; c = c->GetParent())
    if (!c->GetHint().empty()) return c->GetHint();
  return String();
}

String short_hint(const String& AHint) {
  // "Save|Saves the file" gives "Save". "|Saves the file" gives an empty text, and no hint shows
  // unless a handler fills it in.
  auto bar = AHint.find(u'|');
  return bar == String::npos ? AHint : AHint.substr(0, bar);
}
} // namespace

void TApplication::SetShowHint(bool AValue) {
  if (FShowHint == AValue) return;
  FShowHint = AValue;
  if (!AValue) CancelHint();
}

void TApplication::SetHint(const String& AValue) {
  if (FHint == AValue) return;
  FHint = AValue;
  InvokeEvent(FOnHint, this);
}

void TApplication::StartHintTimer(int AValue, UINT AId) {
  // The show and hide timers exclude each other: starting one ends the other. A pause of 0 or less
  // becomes 1 millisecond.
  StopHintTimer();
  FHintTimerId =
      static_cast<UINT>(SetTimer(GetHandle(), AId, static_cast<UINT>(std::max(1, AValue)), nullptr));
  if (FHintTimerId == 0) FHintTimerId = 0;
}

void TApplication::StopHintTimer() {
  if (FHintTimerId && FHandle) {
    KillTimer(FHandle, kHintShowTimer);
    KillTimer(FHandle, kHintHideTimer);
  }
  FHintTimerId = 0;
}

void TApplication::HintMouseMessage(TControl* AControl, TMessage& AMessage) {
  // SetMouseControl runs handlers that may free the control, so it is watched and the work stops
  // if it is gone.
  detail::component_watch control_watch(AControl);
  SetMouseControl(AControl);
  if (AControl && !control_watch.alive()) return;
  TControl* control = hint_control_of(AControl);
  if (!FShowHint || !control) {
    if (FHintControl) CancelHint();
    FHintControl = nullptr;
    return;
  }
  TPoint pos = AControl->ClientToScreen(TPoint(GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)));
  if (control != FHintControl) {
    // Has to be read before HideHint clears it. While moving from one visible hint to the next
    // control the short pause applies, and CM_HINTSHOWPAUSE lets the control change the pause
    // through the pointer.
    bool wasActive = FHintActive && FHintWindow && FHintWindow->HandleAllocated() &&
                     IsWindowVisible(FHintWindow->GetHandle());
    HideHint();
    FHintControl = control;
    int pause = wasActive ? FHintShortPause : FHintPause;
    control->Perform(CM_HINTSHOWPAUSE, wasActive ? 1 : 0, &pause);
    StartHintTimer(pause, kHintShowTimer);
  } else if (FHintActive && !PtInRect(FHintCursorRect, pos)) {
    // The mouse is still on the same control but has left the area its hint was for, so a fresh
    // hint is prepared. CancelHint forgets the control, hence the assignment after it.
    CancelHint();
    FHintControl = control;
    StartHintTimer(FHintPause, kHintShowTimer);
  }
}

void TApplication::HintTimerExpired() {
  if (FHintControl) ActivateHint(Mouse->GetCursorPos());
}

void TApplication::ActivateHint(TPoint ACursorPos) {
  TControl* control = FHintControl;
  if (!control || !FShowHint) return;
  THintInfo info;
  info.HintControl = control;
  info.HintWindowClass = HintWindowClass;
  info.HintPos = TPoint(ACursorPos.X, ACursorPos.Y + 20);
  info.HintMaxWidth = Screen ? Screen->GetWidth() : 1024;
  info.HintColor = FHintColor;
  // Given to the handlers in the control's client coordinates and turned into screen coordinates
  // further down, because HintMouseMessage compares it with a screen position.
  info.CursorRect = control->GetClientRect();
  info.CursorPos = control->ScreenToClient(ACursorPos);
  info.HideTimeout = FHintHidePause;
  info.HintStr = short_hint(hint_of(control));
  // The control's own answer and OnShowHint may free the control (or its form): no hint then.
  detail::component_watch controlWatch(control);
  bool canShow = control->Perform(CM_HINTSHOW, 0, &info) == 0;
  if (canShow && controlWatch.alive() && FOnShowHint) FOnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty() || !controlWatch.alive()) {
    HideHint();
    return;
  }
  if (!FHintWindow || (info.HintWindowClass && FHintWindow->ClassType() != info.HintWindowClass)) {
    FreeAndNil(FHintWindow);
    THintWindowClass cls = info.HintWindowClass ? THintWindowClass(info.HintWindowClass) : HintWindowClass;
    FHintWindow = static_cast<THintWindow*>(TComponentClass(cls).Create(static_cast<TComponent*>(this)));
  }
  FHintWindow->SetColor(info.HintColor);
  TRect rect = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  rect.Offset(info.HintPos.X, info.HintPos.Y);
  FHintCursorRect = info.CursorRect;
  TPoint origin = control->ClientToScreen(TPoint(0, 0));
  FHintCursorRect.Offset(origin.X, origin.Y);
  FHintWindow->ActivateHintData(rect, info.HintStr, info.HintData);
  FHintActive = true;
  // A timeout of 0 or less starts no timer, and the hint then stays until something hides or
  // cancels it.
  if (info.HideTimeout > 0) StartHintTimer(info.HideTimeout, kHintHideTimer);
}

void TApplication::HideHint() {
  // Releases the window handle but keeps the hint window object for the next hint. FHintControl
  // stays set too, so after a timeout the hint does not come back while the mouse remains on that
  // control; CancelHint does forget it.
  if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle()))
    FHintWindow->ReleaseHandle();
  FHintActive = false;
}

void TApplication::CancelHint() {
  if (FHintControl) {
    HideHint();
    FHintControl = nullptr;
    FHintActive = false;
  }
  StopHintTimer();
}
