#include "platform/framework/ExtCtrls.h"

#include "platform/framework/Forms.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TTimer) {
  C.Property(u"Enabled", &TTimer::GetEnabled, &TTimer::SetEnabled).Default(true);
  C.Property(u"Interval", &TTimer::GetInterval, &TTimer::SetInterval).Default(1000);
  C.Property(u"OnTimer", &TTimer::GetOnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  FWindowHandle = AllocateHWnd(TWndMethod(this, &TTimer::WndProc));
}

TTimer::~TTimer() {
  FEnabled = false;
  UpdateTimer();
  DeallocateHWnd(FWindowHandle);
}

// The platform timer runs only while there is something to call.
void TTimer::UpdateTimer() {
  if (!FWindowHandle) return;
  KillTimer(FWindowHandle, 1);
  if (FInterval != 0 && FEnabled && FOnTimer)
    if (SetTimer(FWindowHandle, 1, FInterval, nullptr) == 0)
      throw EOutOfResources(u"Not enough timers available");
}

void TTimer::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned AValue) {
  if (FInterval == AValue) return;
  FInterval = AValue;
  UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& AValue) {
  FOnTimer = AValue;
  UpdateTimer();
}

void TTimer::Timer() { InvokeEvent(FOnTimer, this); }

void TTimer::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_TIMER) {
    try {
      Timer();
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
    return;
  }
  AMessage.Result = DefWindowProcW(FWindowHandle, AMessage.Msg, AMessage.WParam, AMessage.LParam);
}
