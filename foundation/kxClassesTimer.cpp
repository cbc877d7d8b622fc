/*
 * Starts, stops and dispatches timers that all report to one shared window. A setter that changes
 * something ends in UpdateTimer, which kills the window timer and sets it again if the component
 * is enabled and has a handler. SetTimer enters the component in running_timers and KillTimer
 * takes it out; WndProc uses that map to turn a WM_TIMER id back into a component. Window and map
 * are created on demand until the unit finalizes.
 */
#include "foundation/kxClassesTimer.h"

#include <unordered_map>

#include "foundation/kxClassesBases.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/Controls.h"
#include "platform/win/winuser.h"

namespace {

// While true, the window and the map are not created again, so a timer changed or destroyed during
// shut-down finds null pointers instead of new objects.
bool finalizing = false;
TkxTimerWindow* timer_window = nullptr;
// Running timers by event id. The window's WM_TIMER finds its timer here, so a message that
// outlived its timer finds nothing.
std::unordered_map<UINT, TkxTimer*>* running_timers = nullptr;
UINT last_event_id = 0;

std::unordered_map<UINT, TkxTimer*>* running_timer_list() {
  if (!running_timers && !finalizing) running_timers = new std::unordered_map<UINT, TkxTimer*>;
  return running_timers;
}

// Window timer ids are 32-bit, so they are counted rather than taken from the object's address.
UINT new_event_id() {
  static std::unordered_map<UINT, TkxTimer*> none;
  const auto& running = running_timers ? *running_timers : none;
  // After 0xFFFFFFFF the counter wraps to 0, which is skipped, as are ids still held by running
  // timers.
  do {
    ++last_event_id;
  } while (last_event_id == 0 || running.contains(last_event_id));
  return last_event_id;
}

void free_timer_objects() {
  delete running_timers;
  running_timers = nullptr;
  FreeAndNil(timer_window);
}

} // namespace

TkxTimerWindow* kxTimerWindow() {
  if (!timer_window && !finalizing) timer_window = NewObject<TkxTimerWindow>();
  return timer_window;
}

int kxRunningTimerCount() { return running_timers ? static_cast<int>(running_timers->size()) : 0; }

// --- TkxTimer -------------------------------------------------------------------------------

KX_CLASS_INFO(TkxTimer) {
  C.Property(u"Enabled", &TkxTimer::GetEnabled, &TkxTimer::SetEnabled).Default(true);
  C.Property(u"Interval", &TkxTimer::GetInterval, &TkxTimer::SetInterval).Default(1000);
  C.Property(u"OnTimer", &TkxTimer::GetOnTimer, &TkxTimer::SetOnTimer);
}

TkxTimer::TkxTimer(TComponent* AOwner) : TComponent(AOwner), FEventID(new_event_id()) {}

// Leaves the map before the object goes, so WndProc cannot reach a dead timer.
TkxTimer::~TkxTimer() { KillTimer(); }

void TkxTimer::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  UpdateTimer();
}

void TkxTimer::SetInterval(UINT AValue) {
  if (FInterval == AValue || AValue == 0) return;
  FInterval = AValue;
  UpdateTimer();
}

void TkxTimer::SetOnTimer(const TNotifyEvent& AValue) {
  FOnTimer = AValue;
  UpdateTimer();
}

void TkxTimer::TimerEvent() { InvokeEvent(FOnTimer, this); }

bool TkxTimer::CanSetTimer() const { return FEnabled && FOnTimer.Assigned() && !FTimerOn; }

void TkxTimer::SetTimer() {
  TkxTimerWindow* window = kxTimerWindow();
  auto* running = running_timer_list();
  if (!window || !window->GetHandle() || !running) return;
  // On failure FTimerOn stays false and the map is untouched, so the next UpdateTimer tries again.
  if (::SetTimer(window->GetHandle(), FEventID, FInterval, nullptr) == 0) return;
  FTimerOn = true;
  (*running)[FEventID] = this;
}

void TkxTimer::KillTimer() {
  if (!FTimerOn) return;
  // Once shut-down has freed the window, its timers are gone with it and only the flag is left to
  // clear.
  if (timer_window) ::KillTimer(timer_window->GetHandle(), FEventID);
  FTimerOn = false;
  if (running_timers) running_timers->erase(FEventID);
}

void TkxTimer::UpdateTimer() {
  KillTimer();
  if (CanSetTimer()) SetTimer();
}

// The handler goes in last, so nothing runs before the interval is in place; an AInterval of 0
// leaves the default 1000.
TkxTimer* kxNewTimer(UINT AInterval, bool AEnabled, const TNotifyEvent& AOnTimer) {
  auto* timer = NewObject<TkxTimer>(nullptr);
  timer->SetEnabled(AEnabled);
  timer->SetInterval(AInterval);
  timer->SetOnTimer(AOnTimer);
  return timer;
}

// --- TkxTimerWindow -------------------------------------------------------------------------

KX_CLASS_INFO(TkxTimerWindow) {}

void TkxTimerWindow::WndProc(TMessage& AMessage) {
  if (AMessage.Msg != WM_TIMER) {
    inherited::WndProc(AMessage);
    return;
  }
  if (!running_timers) return;
  auto it = running_timers->find(static_cast<UINT>(AMessage.WParam));
  // The iterator is not used after the call, because the handler may stop its timer and so erase
  // this entry.
  if (it != running_timers->end()) it->second->TimerEvent();
}

// --- the unit -------------------------------------------------------------------------------

const TqxUnit kxClassesUnit = {u"kxClasses",
                               [] {
                                 finalizing = false;
                                 GroupDescendentsWith(TkxComponent::StaticClass(), TControl::StaticClass());
                               },
                               [] {
                                 finalizing = true;
                                 free_timer_objects();
                                 kxClearResStringTranslations();
                               }};
