#pragma once
// TTimer: a component that fires OnTimer every Interval milliseconds while it is enabled. Its
// ticks come as WM_TIMER to a hidden window of its own, so every message loop serves them.

#include "platform/framework/Component.h"
#include "platform/framework/WndMethods.h"

class TTimer : public TComponent {
  KX_CLASS(TTimer, TComponent)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  unsigned GetInterval() const { return FInterval; }
  void SetInterval(unsigned AValue);
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& AValue);

protected:
  virtual void Timer();

private:
  void UpdateTimer();
  void WndProc(TMessage& AMessage);

  HWND FWindowHandle = nullptr;
  unsigned FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
};
