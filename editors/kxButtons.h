#pragma once
// The library's button. Click performs the click whether or not the button is visible, so a
// window may keep a command on a hidden button and click it from elsewhere.

#include "platform/framework/Controls.h"

class TkxButton : public TCustomControl {
  KX_CLASS(TkxButton, TCustomControl)
  explicit TkxButton(TComponent* AOwner);

protected:
  void Paint() override;
  void CMTextChanged(TMessage& AMessage);
};
