#pragma once
// The item controls that host an editor window: edits and combos.

#include "bars/qxBarItemControl.h"

class TqxBarWinControl : public TqxBarItemControl {
  KX_CLASS(TqxBarWinControl, TqxBarItemControl)
  using TqxBarItemControl::TqxBarItemControl;
  bool ClosesMenuOnClick() override { return false; }
  TClass GetAccessibilityHelperClass() override;
};

class TqxBarCustomEditControl : public TqxBarWinControl {
  KX_CLASS(TqxBarCustomEditControl, TqxBarWinControl)
  using TqxBarWinControl::TqxBarWinControl;
};

class TqxBarEditControl : public TqxBarCustomEditControl {
  KX_CLASS(TqxBarEditControl, TqxBarCustomEditControl)
  using TqxBarCustomEditControl::TqxBarCustomEditControl;
};

class TCustomqxBarComboControl : public TqxBarEditControl {
  KX_CLASS(TCustomqxBarComboControl, TqxBarEditControl)
  using TqxBarEditControl::TqxBarEditControl;
};

class TqxBarComboControl : public TCustomqxBarComboControl {
  KX_CLASS(TqxBarComboControl, TCustomqxBarComboControl)
  using TCustomqxBarComboControl::TCustomqxBarComboControl;
};
