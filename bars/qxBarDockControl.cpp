#include "bars/qxBarDockControl.h"

KX_CLASS_INFO(TqxDockControl) {}

TqxDockControl::TqxDockControl(TComponent* AOwner) : TCustomControl(AOwner) { SetParentColor(true); }

TqxDockControl::TqxDockControl(TComponent* AOwner, TqxBarDockingStyle ADockingStyle,
                               TqxBarManager* ABarManager)
    : TqxDockControl(AOwner) {
  static constexpr TAlign aligns[] = {alNone, alLeft, alTop, alRight, alBottom};
  SetAlign(aligns[ADockingStyle]);
  TControlStyle style = GetControlStyle();
  style.Include(csNoDesignVisible);
  style.Include(csDoubleClicks);
  SetControlStyle(style);
  FDockingStyle = ADockingStyle;
  SetBarManager(ABarManager);
}

TqxDockControl::~TqxDockControl() { SetBarManager(nullptr); }

void TqxDockControl::SetBarManager(TqxBarManager* AValue) {
  if (FBarManager == AValue) return;
  if (FBarManager != nullptr) {
    FBarManager->RemoveDockControl(this);
    FBarManager->RemoveFreeNotification(this);
  }
  FBarManager = AValue;
  if (FBarManager != nullptr) {
    FBarManager->AddDockControl(this);
    FBarManager->FreeNotification(this);
  }
}

TqxBarDockingStyle TqxDockControl::GetDockingStyle() const {
  switch (GetAlign()) {
  case alLeft:
    return dsLeft;
  case alRight:
    return dsRight;
  case alBottom:
    return dsBottom;
  default:
    return dsTop;
  }
}

bool TqxDockControl::IsVerticalDock() const {
  TqxBarDockingStyle style = GetDockingStyle();
  return style == dsLeft || style == dsRight;
}

void TqxDockControl::Notification(TComponent* AComponent, TOperation AOperation) {
  TCustomControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FBarManager) SetBarManager(nullptr);
}
