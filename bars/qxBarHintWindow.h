#pragma once
// The window that shows the hints of bar items and, in its screen-tip mode, their screen tips.

#include "controls/qxCustomHint.h"

class TqxBarHintWindow : public TkxBaseHintWindow {
  KX_CLASS(TqxBarHintWindow, TkxBaseHintWindow)
  using TCreateArgs = std::tuple<TComponent*>;
  explicit TqxBarHintWindow(TComponent* AOwner);

  bool GetIsScreenTipWindow() const { return FIsScreenTipWindow; }
  // How long a hint waits before it shows, and how long it stays.
  virtual int ShowPause() const { return FIsScreenTipWindow ? 900 : 1000; }
  virtual int HideDelay() const { return FIsScreenTipWindow ? 200000 : 10000; }

protected:
  bool FIsScreenTipWindow = false;
};
