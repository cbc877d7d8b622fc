#include "editors/kxCheckBox.h"

#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxCustomCheckBox) { C.Message(CM_TEXTCHANGED, &TkxCustomCheckBox::CMTextChanged); }

KX_CLASS_INFO(TkxCheckBox) {
  C.Property(u"Caption", &TControl::GetText, &TControl::SetText);
  C.Property(u"Checked", &TkxCheckBox::GetChecked, &TkxCheckBox::SetChecked);
  C.Property(u"State", &TkxCheckBox::GetState, &TkxCheckBox::SetState).Default(cbsUnchecked);
  C.Property(u"OnChange", &TkxCheckBox::GetOnChange, &TkxCheckBox::SetOnChange);
  C.Property(u"OnClick", &TkxCheckBox::GetOnClick, &TkxCheckBox::SetOnClick);
}

TkxCustomCheckBox::TkxCustomCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(FLeft, FTop, 121, 21);
}

void TkxCustomCheckBox::SetState(TkxCheckBoxState AValue) {
  if (FState == AValue) return;
  FState = AValue;
  Invalidate();
  InvokeEvent(FOnChange, this);
}

void TkxCustomCheckBox::Click() {
  SetChecked(!GetChecked());
  TCustomControl::Click();
}

void TkxCustomCheckBox::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);
  int size = 13;
  int top = (bounds.Height() - size) / 2;
  TRect box{1, top, 1 + size, top + size};
  canvas->GetBrush()->SetColor(FState == cbsGrayed ? clBtnFace : clWindow);
  canvas->FillRect(box);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->FrameRect(box);
  if (FState == cbsChecked) {
    canvas->GetPen()->SetColor(clWindowText);
    TPoint tick[] = {{box.Left + 3, box.Top + 6}, {box.Left + 5, box.Top + 9}, {box.Left + 10, box.Top + 3}};
    canvas->Polyline(tick, 3);
  }
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->Assign(GetFont());
  canvas->TextOut(box.Right + 4, (bounds.Height() - canvas->TextHeight(u"Wg")) / 2, GetText());
}

void TkxCustomCheckBox::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(TkxCustomCheckBox::StaticClass(), AMessage);
  Invalidate();
}
