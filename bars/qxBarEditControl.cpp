#include "bars/qxBarEditControl.h"

#include "bars/qxBarAccessibility.h"

KX_CLASS_INFO(TqxBarWinControl) {}
KX_CLASS_INFO(TqxBarCustomEditControl) {}
KX_CLASS_INFO(TqxBarEditControl) {}
KX_CLASS_INFO(TCustomqxBarComboControl) {}
KX_CLASS_INFO(TqxBarComboControl) {}

TClass TqxBarWinControl::GetAccessibilityHelperClass() {
  return TqxBarWinControlAccessibilityHelper::StaticClass();
}
