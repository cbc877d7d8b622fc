#include "editors/kxDropDownEdit.h"
#include "editors/kxEditButtons.h"

KX_CLASS_INFO(TkxCustomDropDownEditProperties) {}

TkxCustomDropDownEditProperties::TkxCustomDropDownEditProperties(TPersistent* AOwner)
    : TkxCustomMaskEditProperties(AOwner) {}

void TkxCustomDropDownEditProperties::AfterConstruction() {
  inherited::AfterConstruction();
  GetButtons()->Add()->SetKind(bkDown);
}

TkxEditSupportedOperations TkxCustomDropDownEditProperties::GetSupportedOperations() {
  TkxEditSupportedOperations operations = inherited::GetSupportedOperations();
  operations.Exclude(esoEditingAutoHeight);
  return operations;
}

TkxCustomEditPopupWindowClass TkxCustomDropDownEditProperties::PopupWindowClass() const {
  return TkxCustomEditPopupWindow::StaticClass();
}

void TkxCustomDropDownEditProperties::SetAndReport(bool& AField, bool AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed();
}

TAlignment TkxCustomDropDownEditProperties::GetPopupAlignment() const {
  switch (FPopupHorzAlignment) {
  case pahCenter:
    return taCenter;
  case pahRight:
    return taRightJustify;
  default:
    return taLeftJustify;
  }
}

void TkxCustomDropDownEditProperties::SetPopupAlignment(TAlignment AValue) {
  if (GetPopupAlignment() == AValue) return;
  FPopupHorzAlignment = AValue == taCenter ? pahCenter : AValue == taRightJustify ? pahRight : pahLeft;
  Changed();
}

void TkxCustomDropDownEditProperties::SetPopupMinHeight(int AValue) {
  FPopupMinHeight = std::max(AValue, 0);
  SetPopupHeight(FPopupHeight);
}

void TkxCustomDropDownEditProperties::SetPopupMinWidth(int AValue) {
  FPopupMinWidth = std::max(AValue, 0);
  SetPopupWidth(FPopupWidth);
}

void TkxCustomDropDownEditProperties::SetPopupWidth(int AValue) {
  AValue = std::max(AValue, 0);
  FPopupWidth = AValue > 0 ? std::max(AValue, FPopupMinWidth) : 0;
}

void TkxCustomDropDownEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  auto* source = dynamic_cast<TkxCustomDropDownEditProperties*>(AProperties);
  if (!source) return;
  SetImmediateDropDownWhenKeyPressed(source->FImmediateDropDownWhenKeyPressed);
  SetKeepArrowButtonPressedWhenDroppedDown(source->FKeepArrowButtonPressedWhenDroppedDown);
  SetPopupAutoSize(source->FPopupAutoSize);
  SetPopupClientEdge(source->FPopupClientEdge);
  SetPopupDirection(source->FPopupDirection);
  SetPopupHeight(source->FPopupHeight);
  SetPopupHorzAlignment(source->FPopupHorzAlignment);
  SetPopupMinHeight(source->FPopupMinHeight);
  SetPopupMinWidth(source->FPopupMinWidth);
  SetPopupSizeable(source->FPopupSizeable);
  SetPopupVertAlignment(source->FPopupVertAlignment);
  SetPopupWidth(source->FPopupWidth);
  SetPostPopupValueOnTab(source->FPostPopupValueOnTab);
  SetOnClosePopup(source->GetOnClosePopup());
  SetOnCloseQuery(source->FOnCloseQuery);
  SetOnCloseUp(source->FOnCloseUp);
  SetOnInitPopup(source->FOnInitPopup);
  SetOnPopup(source->FOnPopup);
}
