#pragma once
// The check box: a state of three, of which Checked reads and writes the ticked one. A click
// toggles between unticked and ticked.

#include "controls/kxLookAndFeelPainters.h"
#include "platform/framework/Controls.h"

class TkxCustomCheckBox : public TCustomControl {
  KX_CLASS(TkxCustomCheckBox, TCustomControl)
  explicit TkxCustomCheckBox(TComponent* AOwner);

  TkxCheckBoxState GetState() const { return FState; }
  // Fires OnChange when the state changes.
  void SetState(TkxCheckBoxState AValue);
  bool GetChecked() const { return FState == cbsChecked; }
  void SetChecked(bool AValue) { SetState(AValue ? cbsChecked : cbsUnchecked); }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

  void Click() override;

protected:
  void Paint() override;
  void CMTextChanged(TMessage& AMessage);

private:
  TkxCheckBoxState FState = cbsUnchecked;
  TNotifyEvent FOnChange;
};

class TkxCheckBox : public TkxCustomCheckBox {
  KX_CLASS(TkxCheckBox, TkxCustomCheckBox)
  using TkxCustomCheckBox::TkxCustomCheckBox;
};
