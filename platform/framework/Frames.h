#pragma once
// Frames: a container of controls designed once and placed on forms as a child window.

#include "platform/framework/Controls.h"

class TCustomFrame : public TWinControl {
  KX_CLASS(TCustomFrame, TWinControl)
  explicit TCustomFrame(TComponent* AOwner);

protected:
  void CreateParams(TCreateParams& AParams) override;
};

class TFrame : public TCustomFrame {
  KX_CLASS(TFrame, TCustomFrame)
  explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};
