#include "platform/framework/Frames.h"

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TCustomFrame) {}
KX_CLASS_INFO(TFrame) {}

TCustomFrame::TCustomFrame(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse,     csClickEvents, csSetCaption,
                   csDoubleClicks,    csParentBackground, csGestures};
  SetBounds(0, 0, 320, 240);
}

// A child window drawn by its parent where it has nothing of its own.
void TCustomFrame::CreateParams(TCreateParams& AParams) {
  inherited::CreateParams(AParams);
  AParams.Style |= WS_CLIPCHILDREN;
}
