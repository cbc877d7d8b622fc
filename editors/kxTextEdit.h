#pragma once
// The text editor: a windowed control that holds one line of text, typed into an inner native
// edit that covers its client area. This is the editor as the program's windows use it; the
// editor framework's properties, styles and painters come with the editor base.

#include "platform/framework/Controls.h"

class TkxCustomTextEdit : public TCustomControl {
  KX_CLASS(TkxCustomTextEdit, TCustomControl)
  explicit TkxCustomTextEdit(TComponent* AOwner);
  void AfterConstruction() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  // The native control the operator types into.
  TWinControl* GetInnerControl() const { return FInnerControl; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  virtual TWinControl* CreateInnerControl();
  // The inner control's text, and the editor's text shown there.
  virtual String InnerText();
  virtual void ShowTextInInner(const String& AText);
  // The inner control's text became the editor's.
  void InnerChanged(TObject* Sender);
  void Paint() override;
  void Resize() override;
  virtual void DoChange();
  void CMTextChanged(TMessage& AMessage);
  virtual void PlaceInnerControl();

  TWinControl* FInnerControl = nullptr;
  TNotifyEvent FOnChange;

private:
  bool FTakingInnerText = false;
};

class TkxTextEdit : public TkxCustomTextEdit {
  KX_CLASS(TkxTextEdit, TkxCustomTextEdit)
  using TkxCustomTextEdit::TkxCustomTextEdit;
};
