#include "bars/qxBarEdit.h"

#include "bars/qxBarButtonControl.h"

KX_CLASS_INFO(TqxBarWindowItem) {}
KX_CLASS_INFO(TqxCustomBarEdit) {}
KX_CLASS_INFO(TqxBarEdit) {}

TqxBarItemControlClass TqxBarWindowItem::GetControlClass(bool AIsVertical) {
  return AIsVertical ? TqxBarItemControlClass(TqxBarButtonControl::StaticClass())
                     : TqxBarItem::GetControlClass(AIsVertical);
}
