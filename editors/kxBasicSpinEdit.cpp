/*
 * Keeps a whole number in FValue and shows it as decimal text. Both ways to change the number end
 * in StoreValue, which applies the limits: SetValue then rewrites the text, while typing stores
 * the number and leaves the text alone. ShowValue brings the two together again on Enter and on
 * leaving the editor.
 */
#include "editors/kxBasicSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/IntText.h"

KX_CLASS_INFO(TkxBasicSpinEditProperties) {
  C.Property(u"MaxValue", &TkxBasicSpinEditProperties::GetMaxValue, &TkxBasicSpinEditProperties::SetMaxValue);
  C.Property(u"MinValue", &TkxBasicSpinEditProperties::GetMinValue, &TkxBasicSpinEditProperties::SetMinValue);
}

KX_CLASS_INFO(TkxCustomBasicSpinEdit) { C.Message(CM_TEXTCHANGED, &TkxCustomBasicSpinEdit::CMTextChanged); }

KX_CLASS_INFO(TkxBasicSpinEdit) {
  C.Property(u"Properties", &TkxBasicSpinEdit::GetProperties, &TkxBasicSpinEdit::SetProperties);
  C.Property(u"Value", &TkxBasicSpinEdit::GetValue, &TkxBasicSpinEdit::SetValue);
  C.Property(u"OnChange", &TkxBasicSpinEdit::GetOnChange, &TkxBasicSpinEdit::SetOnChange);
}

void TkxBasicSpinEditProperties::Assign(TPersistent* ASource) {
  if (auto* source = dynamic_cast<TkxBasicSpinEditProperties*>(ASource)) {
    FMinValue = source->FMinValue;
    FMaxValue = source->FMaxValue;
    return;
  }
  TPersistent::Assign(ASource);
}

TkxCustomBasicSpinEdit::TkxCustomBasicSpinEdit(TComponent* AOwner)
    : TkxBasicTextEdit(AOwner), FProperties(NewObject<TkxBasicSpinEditProperties>()) {
  SetText(u"0");
}

TkxCustomBasicSpinEdit::~TkxCustomBasicSpinEdit() { FProperties->Free(); }

void TkxCustomBasicSpinEdit::StoreValue(std::int64_t AValue) {
  if (FProperties->IsValueBoundsDefined()) {
    // Fractional limits shrink inwards to whole numbers: with 0.5 and 3.7 the value is held
    // between 1 and 3.
    AValue = std::max(AValue, static_cast<std::int64_t>(std::ceil(FProperties->GetMinValue())));
    AValue = std::min(AValue, static_cast<std::int64_t>(std::floor(FProperties->GetMaxValue())));
  }
  if (AValue >= INT32_MIN && AValue <= INT32_MAX)
    FValue = static_cast<int>(AValue);
  else
    FValue = AValue;
}

void TkxCustomBasicSpinEdit::SetValue(const Variant& AValue) {
  // The text is built from FValue, not from AValue, so it shows the number after the limits were
  // applied.
  StoreValue(AValue.AsInt64());
  SetText(IntToStr(FValue.AsInt64()));
}

TWinControl* TkxCustomBasicSpinEdit::CreateInnerControl() {
  auto* edit = static_cast<TEdit*>(TkxBasicTextEdit::CreateInnerControl());
  edit->SetOnKeyDown(TKeyEvent(this, &TkxCustomBasicSpinEdit::InnerKeyDown));
  return edit;
}

void TkxCustomBasicSpinEdit::InnerKeyDown(TObject*, WORD& Key, TShiftState) {
  // Enter goes on to the form (a default button) once the field shows what Value holds.
  if (Key == VK_RETURN) ShowValue();
  if (Key != VK_UP && Key != VK_DOWN) return;
  SetValue(FValue.AsInt64() + (Key == VK_UP ? 1 : -1));
  // A zero key marks the stroke as handled, so the inner edit does not also move its caret.
  Key = 0;
}

void TkxCustomBasicSpinEdit::DoExit() {
  ShowValue();
  TkxBasicTextEdit::DoExit();
}

void TkxCustomBasicSpinEdit::ShowValue() {
  const String shown = IntToStr(FValue.AsInt64());
  // Typing "007" stores 7 but leaves the text, so the two differ here and the text becomes "7".
  if (GetText() != shown) SetText(shown);
}

// Text that is no whole number leaves the value as it was.
void TkxCustomBasicSpinEdit::CMTextChanged(TMessage& AMessage) {
  std::int64_t value = 0;
  // StoreValue rather than SetValue, which would rewrite the text under the user's caret: with
  // limits 10 and 99, typing "5" stores 10 while "5" stays visible.
  if (TryStrToInt64(GetText(), value)) StoreValue(value);
  DispatchInherited(TkxCustomBasicSpinEdit::StaticClass(), AMessage);
}
