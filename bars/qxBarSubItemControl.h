#pragma once
// The item controls of sub-items (they open a menu) and of container items.

#include "bars/qxBarButtonControl.h"

class TqxBarSubItemControl : public TqxBarButtonLikeControl {
  KX_CLASS(TqxBarSubItemControl, TqxBarButtonLikeControl)
  using TqxBarButtonLikeControl::TqxBarButtonLikeControl;
  bool ClosesMenuOnClick() override { return false; }
};

class TqxBarContainerItemControl : public TqxBarSubItemControl {
  KX_CLASS(TqxBarContainerItemControl, TqxBarSubItemControl)
  using TqxBarSubItemControl::TqxBarSubItemControl;
};
