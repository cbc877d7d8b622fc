#include "bars/qxBarHintWindow.h"

KX_CLASS_INFO(TqxBarHintWindow) {}

TqxBarHintWindow::TqxBarHintWindow(TComponent* AOwner) : TkxBaseHintWindow(AOwner) {
  FAnimationStyle = kxhaNone;
  FNeedEraseBackground = true;
}
