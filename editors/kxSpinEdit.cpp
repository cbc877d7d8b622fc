#include "editors/kxSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/IntText.h"

KX_CLASS_INFO(TkxSpinEditProperties) {
  C.Property(u"MaxValue", &TkxSpinEditProperties::GetMaxValue, &TkxSpinEditProperties::SetMaxValue);
  C.Property(u"MinValue", &TkxSpinEditProperties::GetMinValue, &TkxSpinEditProperties::SetMinValue);
}

KX_CLASS_INFO(TkxCustomSpinEdit) { C.Message(CM_TEXTCHANGED, &TkxCustomSpinEdit::CMTextChanged); }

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
    : TkxBasicTextEdit(AOwner), FProperties(NewObject<TkxSpinEditProperties>()) {
  SetText(u"0");
}

TkxCustomSpinEdit::~TkxCustomSpinEdit() { FProperties->Free(); }

void TkxCustomSpinEdit::StoreValue(std::int64_t AValue) {
  if (FProperties->IsValueBoundsDefined()) {
    AValue = std::max(AValue, static_cast<std::int64_t>(std::ceil(FProperties->GetMinValue())));
    AValue = std::min(AValue, static_cast<std::int64_t>(std::floor(FProperties->GetMaxValue())));
  }
  if (AValue >= INT32_MIN && AValue <= INT32_MAX)
    FValue = static_cast<int>(AValue);
  else
    FValue = AValue;
}

void TkxCustomSpinEdit::SetValue(const Variant& AValue) {
  StoreValue(AValue.AsInt64());
  SetText(IntToStr(FValue.AsInt64()));
}

TWinControl* TkxCustomSpinEdit::CreateInnerControl() {
  auto* edit = static_cast<TEdit*>(TkxBasicTextEdit::CreateInnerControl());
  edit->SetOnKeyDown(TKeyEvent(this, &TkxCustomSpinEdit::InnerKeyDown));
  return edit;
}

void TkxCustomSpinEdit::InnerKeyDown(TObject*, WORD& Key, TShiftState) {
  // Enter goes on to the form (a default button) once the field shows what Value holds.
  if (Key == VK_RETURN) ShowValue();
  if (Key != VK_UP && Key != VK_DOWN) return;
  SetValue(FValue.AsInt64() + (Key == VK_UP ? 1 : -1));
  Key = 0;
}

void TkxCustomSpinEdit::DoExit() {
  ShowValue();
  TkxBasicTextEdit::DoExit();
}

void TkxCustomSpinEdit::ShowValue() {
  const String shown = IntToStr(FValue.AsInt64());
  if (GetText() != shown) SetText(shown);
}

// Text that is no whole number leaves the value as it was.
void TkxCustomSpinEdit::CMTextChanged(TMessage& AMessage) {
  std::int64_t value = 0;
  if (TryStrToInt64(GetText(), value)) StoreValue(value);
  DispatchInherited(TkxCustomSpinEdit::StaticClass(), AMessage);
}
