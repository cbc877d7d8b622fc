#include "editors/kxSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/framework/TypInfo.h"
#include "platform/rtl/IntText.h"

KX_CLASS_INFO(TkxSpinEditProperties) {
  C.Property(u"MaxValue", &TkxSpinEditProperties::GetMaxValue, &TkxSpinEditProperties::SetMaxValue);
  C.Property(u"MinValue", &TkxSpinEditProperties::GetMinValue, &TkxSpinEditProperties::SetMinValue);
}

KX_CLASS_INFO(TkxCustomSpinEdit) {}

KX_CLASS_INFO(TkxSpinEdit) {
  C.Property(u"Properties", &TkxSpinEdit::GetProperties, &TkxSpinEdit::SetProperties);
  C.Property(u"Value", &TkxSpinEdit::GetValue, &TkxSpinEdit::SetValue);
  C.Property(u"OnChange", &TkxSpinEdit::GetOnChange, &TkxSpinEdit::SetOnChange);
}

void TkxSpinEditProperties::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxSpinEditProperties*>(ASource)) {
    FMinValue = source->FMinValue;
    FMaxValue = source->FMaxValue;
    return;
  }
  TPersistent::Assign(ASource);
}

TkxCustomSpinEdit::TkxCustomSpinEdit(TComponent* AOwner)
    : TkxCustomTextEdit(AOwner), FProperties(NewObject<TkxSpinEditProperties>()) {
  SetText(u"0");
}

TkxCustomSpinEdit::~TkxCustomSpinEdit() { FProperties->Free(); }

void TkxCustomSpinEdit::SetValue(const Variant& AValue) {
  std::int64_t value = AValue.AsInt64();
  if (FProperties->IsValueBoundsDefined()) {
    value = std::max(value, static_cast<std::int64_t>(std::ceil(FProperties->GetMinValue())));
    value = std::min(value, static_cast<std::int64_t>(std::floor(FProperties->GetMaxValue())));
  }
  if (value >= INT32_MIN && value <= INT32_MAX)
    FValue = static_cast<int>(value);
  else
    FValue = value;
  SetText(IntToStr(value));
}
