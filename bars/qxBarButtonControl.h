#pragma once
// The item controls of buttons and large buttons, and the base of every control that is pressed
// like a button (sub-items too).

#include "bars/qxBarItemControl.h"

class TqxBarButtonLikeControl : public TqxBarItemControl {
  KX_CLASS(TqxBarButtonLikeControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
};

class TqxBarButtonControl : public TqxBarButtonLikeControl {
  KX_CLASS(TqxBarButtonControl, TqxBarButtonLikeControl)
  using TqxBarButtonLikeControl::TqxBarButtonLikeControl;
};

class TqxBarLargeButtonControl : public TqxBarButtonControl {
  KX_CLASS(TqxBarLargeButtonControl, TqxBarButtonControl)
  using TqxBarButtonControl::TqxBarButtonControl;
};
