#pragma once
// The library's timer component. Any number of timers share one hidden window: each running timer
// is a window timer of that window under its own event id.

#include "foundation/kxMessageWindow.h"
#include "foundation/qxUnits.h"
#include "platform/framework/Component.h"

class TkxTimer : public TComponent {
  KX_CLASS(TkxTimer, TComponent)
  // Enabled, with an interval of 1000 ms; it runs once it has an OnTimer handler.
  explicit TkxTimer(TComponent* AOwner);
  ~TkxTimer() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // Milliseconds. Setting 0 is ignored; any other change restarts the count.
  UINT GetInterval() const { return FInterval; }
  void SetInterval(UINT AValue);
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  // Every assignment restarts the count.
  void SetOnTimer(const TNotifyEvent& AValue);
  // Whether the window timer is set.
  bool GetTimerOn() const { return FTimerOn; }
  // The WM_TIMER identifier on the shared timer window.
  UINT GetEventID() const { return FEventID; }

protected:
  virtual void TimerEvent();

private:
  friend class TkxTimerWindow;
  bool CanSetTimer() const;
  void KillTimer();
  void SetTimer();
  void UpdateTimer();

  bool FEnabled = true;
  UINT FEventID;
  UINT FInterval = 1000;
  bool FTimerOn = false;
  TNotifyEvent FOnTimer;
};

// An unowned timer with Enabled, Interval and OnTimer set in that order.
TkxTimer* kxNewTimer(UINT AInterval, bool AEnabled, const TNotifyEvent& AOnTimer);

class TkxTimerWindow : public TkxMessageWindow {
  KX_CLASS(TkxTimerWindow, TkxMessageWindow)
  TkxTimerWindow() = default;

protected:
  // A WM_TIMER of no running timer is dropped.
  void WndProc(TMessage& AMessage) override;
};

// The shared window, made on first use; nil once the unit is finalizing.
TkxTimerWindow* kxTimerWindow();
// How many timers are running.
int kxRunningTimerCount();

// The class unit: TkxComponent joins the controls' class group; at shut-down the shared timer
// window goes, and the resource strings' translations are dropped.
extern const TqxUnit kxClassesUnit;
