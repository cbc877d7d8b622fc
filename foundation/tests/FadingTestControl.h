#pragma once
// A program's control that fades in when the pointer enters it and out when it leaves, as the
// bar controls' hot parts do, and tells OnFadingFrame of every frame the fader hands it.

#include "foundation/qxFading.h"
#include "platform/framework/Controls.h"

class TFadingTestControl : public TCustomControl {
  KX_CLASS(TFadingTestControl, TCustomControl)
  explicit TFadingTestControl(TComponent* AOwner);
  ~TFadingTestControl() override;

  TNotifyEvent OnFadingFrame;
  // The frame being repainted is the last one: the fade has ended.
  bool FadeEnded();

protected:
  void WndProc(TMessage& AMessage) override;

private:
  class THelper;
  THelper* FHelper;
};
