/*
 * Fans window system events out to lists of registered procedures. An event enters through the
 * dispatch function of its kind, which finds the matching hook object through the process-wide
 * controller; that object runs its procedures, then hands the event to the next hook and settles
 * on one answer. Everything is reached through the one controller pointer, so procedures can be
 * added only between the unit's initialization and finalization, while removal outside that span
 * does nothing.
 */
#include "foundation/qxHooks.h"

#include <algorithm>

#include "foundation/kxMessageWindow.h"
#include "platform/rtl/Exceptions.h"

namespace detail {
HHOOK (*qx_set_windows_hook)(int, HOOKPROC, HINSTANCE, DWORD) = &SetWindowsHookExW;
} // namespace detail

namespace {

TqxHookController* hook_controller = nullptr;

void hook_assert(bool ACondition, int ALine) { Assert(ACondition, u"Assertion failure", "qxHooks", ALine); }

// A hook procedure gets no context argument, so each kind needs a function of its own to tell
// which list an event belongs to. With no controller the event is just passed on.
template <TqxHookType AType> LRESULT dispatch_hook(int ACode, WPARAM wParam, LPARAM lParam) {
  if (!hook_controller) return CallNextHookEx(nullptr, ACode, wParam, lParam);
  return hook_controller->GetHook(AType)->Dispatch(ACode, wParam, lParam);
}

struct hook_kind {
  HOOKPROC Dispatcher;
  int HookId;
};

// Indexed by TqxHookType in Install, so the rows must stay in the order of the enumeration.
const hook_kind kHookKinds[] = {
    {&dispatch_hook<htKeyboard>, WH_KEYBOARD},
    {&dispatch_hook<htMouse>, WH_MOUSE},
    {&dispatch_hook<htWndProc>, WH_CALLWNDPROC},
    {&dispatch_hook<htGetMessage>, WH_GETMESSAGE},
    {&dispatch_hook<htCBT>, WH_CBT},
};

} // namespace

// --- TqxSystemHook --------------------------------------------------------------------------

KX_CLASS_INFO(TqxSystemHook) {}

TqxSystemHook::TqxSystemHook(TqxHookType AHookType) : FHookType(AHookType) {}

TqxSystemHook::~TqxSystemHook() {
  if (FHandle) UnhookWindowsHookEx(FHandle);
}

bool TqxSystemHook::HasProc(TqxHookProc AHookProc) const {
  return std::find(FProcs.begin(), FProcs.end(), AHookProc) != FProcs.end();
}

void TqxSystemHook::AddProc(TqxHookProc AHookProc) {
  hook_assert(!HasProc(AHookProc), __LINE__);
  // Only an empty list triggers installing, so after a failed attempt there is no retry until the
  // list has been emptied again.
  if (FProcs.empty()) Install();
  FProcs.push_back(AHookProc);
}

void TqxSystemHook::RemoveProc(TqxHookProc AHookProc) {
  auto it = std::find(FProcs.begin(), FProcs.end(), AHookProc);
  if (it == FProcs.end()) return;
  FProcs.erase(it);
  if (FProcs.empty()) Uninstall();
}

void TqxSystemHook::Install() {
  hook_assert(FHandle == nullptr, __LINE__);
  const hook_kind& kind = kHookKinds[FHookType];
  // No module handle is given because the procedure lies in this process and the hook covers only
  // the calling thread. Events therefore come from the thread that registered the first procedure.
  FHandle = detail::qx_set_windows_hook(kind.HookId, kind.Dispatcher, nullptr, GetCurrentThreadId());
}

void TqxSystemHook::Uninstall() {
  // A hook whose installation failed has nothing to take away.
  if (!FHandle) return;
  UnhookWindowsHookEx(FHandle);
  FHandle = nullptr;
}

LRESULT TqxSystemHook::Dispatch(int ACode, WPARAM wParam, LPARAM lParam) {
  LRESULT hook_result = 0;
  LRESULT set_result = 0;
  // The count is taken once: a procedure that removes itself leaves the ones before it in place.
  for (std::size_t i = FProcs.size(); i-- > 0;) {
    // A procedure may remove several others. If the last of three clears the list, indexes 1 and 0
    // no longer exist and are skipped.
    if (i >= FProcs.size()) continue;
    try {
      FProcs[i](ACode, wParam, lParam, hook_result);
    } catch (...) {
      detail::report_exception();
    }
    // The same hook_result goes to every procedure, so a later one sees what an earlier one left.
    // The last non-zero value wins, even if a later procedure sets it back to zero.
    if (hook_result != 0) set_result = hook_result;
  }
  LRESULT next_result = CallNextHookEx(FHandle, ACode, wParam, lParam);
  return set_result != 0 ? set_result : next_result;
}

// --- TqxHookController ----------------------------------------------------------------------

KX_CLASS_INFO(TqxHookController) {}

TqxHookController::TqxHookController() { CreateHooks(); }

TqxHookController::~TqxHookController() { DestroyHooks(); }

void TqxHookController::CreateHooks() {
  for (int i = htKeyboard; i <= htCBT; ++i) FHooks[i] = NewObject<TqxSystemHook>(static_cast<TqxHookType>(i));
}

void TqxHookController::DestroyHooks() {
  for (auto*& hook : FHooks) FreeAndNil(hook);
}

void TqxHookController::SetHook(TqxHookType AHookType, TqxHookProc AHookProc) {
  FHooks[AHookType]->AddProc(AHookProc);
}

void TqxHookController::ReleaseHook(TqxHookProc AHookProc) {
  for (auto* hook : FHooks) hook->RemoveProc(AHookProc);
}

// --- the unit -------------------------------------------------------------------------------

TqxHookController* qxHookController() { return hook_controller; }

void qxAddHookProc(TqxHookType AHookType, TqxHookProc AHookProc) {
  hook_assert(hook_controller != nullptr, __LINE__);
  hook_controller->SetHook(AHookType, AHookProc);
}

void qxRemoveHookProc(TqxHookProc AHookProc) {
  if (hook_controller) hook_controller->ReleaseHook(AHookProc);
}

const TqxUnit qxHooksUnit = {
    u"qxHooks",
    [] {
      if (!hook_controller) hook_controller = NewObject<TqxHookController>();
    },
    [] {
      TqxHookController* controller = hook_controller;
      if (!controller) return;
      bool clean = true;
      for (int i = htKeyboard; i <= htCBT; ++i)
        clean = clean && controller->GetHook(static_cast<TqxHookType>(i))->GetProcCount() == 0;
      // Cleared before the controller is freed, so that an event arriving meanwhile is passed on
      // instead of reaching a half-destroyed object. The assertion waits until everything is
      // released.
      hook_controller = nullptr;
      controller->Free();
      hook_assert(clean, __LINE__);
    }};
