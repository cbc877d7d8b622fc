#pragma once
// The stand-in spin editor the program uses for now, with an integer value type: Value is an
// integer variant, shown as decimal text. Its limits hold only when MinValue is below MaxValue.
// Typed text that reads as a whole number becomes the value; the Up and Down keys step it by one.
// Leaving the editor, or pressing Enter in it, shows the value again in place of what was typed.

#include <cstdint>

#include "editors/kxDropDownEdit.h"
#include "platform/rtl/Variant.h"

class TkxBasicSpinEditProperties : public TPersistent {
  KX_CLASS(TkxBasicSpinEditProperties, TPersistent)
  TkxBasicSpinEditProperties() = default;
  void Assign(TPersistent* ASource) override;

  double GetMinValue() const { return FMinValue; }
  void SetMinValue(double AValue) { FMinValue = AValue; }
  double GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(double AValue) { FMaxValue = AValue; }
  bool IsValueBoundsDefined() const { return FMinValue < FMaxValue; }

private:
  double FMinValue = 0;
  double FMaxValue = 0;
};

class TkxCustomBasicSpinEdit : public TkxBasicTextEdit {
  KX_CLASS(TkxCustomBasicSpinEdit, TkxBasicTextEdit)
  explicit TkxCustomBasicSpinEdit(TComponent* AOwner);
  ~TkxCustomBasicSpinEdit() override;

  TkxBasicSpinEditProperties* GetProperties() const { return FProperties; }
  void SetProperties(TkxBasicSpinEditProperties* AValue) { FProperties->Assign(AValue); }
  Variant GetValue() const { return FValue; }
  // Converted to an integer (raising for text that is none) and held to the limits.
  void SetValue(const Variant& AValue);

protected:
  TWinControl* CreateInnerControl() override;
  void DoExit() override;
  void CMTextChanged(TMessage& AMessage);

private:
  void InnerKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // Typed text that is no number, or a number beyond the limits, gives way to the value.
  void ShowValue();
  // The value held to the limits, kept as an integer variant where it fits one.
  void StoreValue(std::int64_t AValue);
  TkxBasicSpinEditProperties* FProperties;
  Variant FValue = 0;
};

class TkxBasicSpinEdit : public TkxCustomBasicSpinEdit {
  KX_CLASS(TkxBasicSpinEdit, TkxCustomBasicSpinEdit)
  using TkxCustomBasicSpinEdit::TkxCustomBasicSpinEdit;
};
