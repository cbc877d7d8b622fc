#pragma once
// The text editor: a windowed control that holds one line of text. This is the editor as the
// program's windows use it; the editor framework's properties, styles and inner edit come with
// the editor base.

#include "platform/framework/Controls.h"

class TkxCustomTextEdit : public TCustomControl {
  KX_CLASS(TkxCustomTextEdit, TCustomControl)
  explicit TkxCustomTextEdit(TComponent* AOwner);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  void Paint() override;
  virtual void DoChange();
  void CMTextChanged(TMessage& AMessage);

  TNotifyEvent FOnChange;
};

class TkxTextEdit : public TkxCustomTextEdit {
  KX_CLASS(TkxTextEdit, TkxCustomTextEdit)
  using TkxCustomTextEdit::TkxCustomTextEdit;
};
