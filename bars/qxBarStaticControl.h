#pragma once
// The item controls of labels and menu separators: they show a caption or a line and are never
// pressed.

#include "bars/qxBarItemControl.h"

class TqxBarCustomStaticControl : public TqxBarItemControl {
  KX_CLASS(TqxBarCustomStaticControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
};

class TqxBarSeparatorControl : public TqxBarCustomStaticControl {
  KX_CLASS(TqxBarSeparatorControl, TqxBarCustomStaticControl)
  using TqxBarCustomStaticControl::TqxBarCustomStaticControl;
};
