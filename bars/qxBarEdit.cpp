#include "bars/qxBarEdit.h"

#include "bars/qxBarButtonControl.h"

KX_CLASS_INFO(TqxBarWindowItem) {
  C.Property(u"OnChange", &TqxBarWindowItem::GetOnChange, &TqxBarWindowItem::SetOnChange);
}
KX_CLASS_INFO(TqxCustomBarEdit) {
  C.Property(u"Width", &TqxCustomBarEdit::GetWidth, &TqxCustomBarEdit::SetWidth).Default(100);
  C.Property(u"ImageIndex", &TqxCustomBarEdit::GetImageIndex, &TqxCustomBarEdit::SetImageIndex).Default(-1);
}
KX_CLASS_INFO(TqxBarEdit) {
  using E = TqxBarEdit;
  C.Property(u"MaxLength", &E::GetMaxLength, &E::SetMaxLength).Default(0);
  C.Property(u"ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Default(false);
  C.Property(u"StyleEdit", &E::GetStyleEdit, &E::SetStyleEdit);
  C.Property(u"Text", &E::GetText, &E::SetText);
}

TqxBarItemControlClass TqxBarWindowItem::GetControlClass(bool AIsVertical) {
  return AIsVertical ? TqxBarItemControlClass(TqxBarButtonControl::StaticClass())
                     : TqxBarItem::GetControlClass(AIsVertical);
}

void TqxBarWindowItem::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  TextChanged();
}

void TqxBarWindowItem::TextChanged() {
  RepaintControls();
  DoChange();
  RepaintControls();
}

void TqxBarWindowItem::DoChange() {
  if (FOnChange && !GetComponentState().Contains(csLoading)) FOnChange(this);
}
