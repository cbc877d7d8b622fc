#include "editors/kxTextEdit.h"

#include "platform/framework/Colors.h"
#include "platform/framework/TypInfo.h"

KX_CLASS_INFO(TkxCustomTextEdit) { C.Message(CM_TEXTCHANGED, &TkxCustomTextEdit::CMTextChanged); }

KX_CLASS_INFO(TkxTextEdit) {
  C.Property(u"Text", &TControl::GetText, &TControl::SetText);
  C.Property(u"OnChange", &TkxTextEdit::GetOnChange, &TkxTextEdit::SetOnChange);
}

TkxCustomTextEdit::TkxCustomTextEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Exclude(csSetCaption);
  FParentColor = false;
  FColor = clWindow;
  SetBounds(FLeft, FTop, 121, 21);
}

void TkxCustomTextEdit::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->FrameRect(bounds);
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->Assign(GetFont());
  canvas->TextOut(3, (bounds.Height() - canvas->TextHeight(u"Wg")) / 2, GetText());
}

void TkxCustomTextEdit::DoChange() { InvokeEvent(FOnChange, this); }

void TkxCustomTextEdit::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(TkxCustomTextEdit::StaticClass(), AMessage);
  Invalidate();
  DoChange();
}
