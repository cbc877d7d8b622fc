#include "editors/kxTextEdit.h"

#include <algorithm>

#include "platform/framework/Colors.h"
#include "platform/framework/StdCtrls.h"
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

// The inner control is made once the editor's class is complete, so each editor gets its own.
void TkxCustomTextEdit::AfterConstruction() {
  TCustomControl::AfterConstruction();
  FInnerControl = CreateInnerControl();
  FInnerControl->SetParent(this);
  PlaceInnerControl();
  ShowTextInInner(GetText());
}

TWinControl* TkxCustomTextEdit::CreateInnerControl() {
  auto* edit = NewObject<TEdit>(this);
  edit->SetBorderStyle(bsNone);
  edit->SetOnChange(TNotifyEvent(this, &TkxCustomTextEdit::InnerChanged));
  return edit;
}

String TkxCustomTextEdit::InnerText() { return FInnerControl->GetText(); }

void TkxCustomTextEdit::ShowTextInInner(const String& AText) { FInnerControl->SetText(AText); }

void TkxCustomTextEdit::InnerChanged(TObject*) {
  if (FTakingInnerText) return;
  FTakingInnerText = true;
  try {
    SetText(InnerText());
  } catch (...) {
    FTakingInnerText = false;
    throw;
  }
  FTakingInnerText = false;
  // The editor may have refused the text (a fixed list): the inner control shows what it kept.
  if (InnerText() != GetText()) ShowTextInInner(GetText());
}

void TkxCustomTextEdit::PlaceInnerControl() {
  if (!FInnerControl) return;
  int height = GetHeight();
  int inner_height = std::min(height - 4, FInnerControl->GetHeight());
  FInnerControl->SetBounds(3, (height - inner_height) / 2, std::max(0, GetWidth() - 6), inner_height);
}

void TkxCustomTextEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  PlaceInnerControl();
}

void TkxCustomTextEdit::Resize() {
  PlaceInnerControl();
  TCustomControl::Resize();
}

void TkxCustomTextEdit::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->FrameRect(bounds);
}

void TkxCustomTextEdit::DoChange() { InvokeEvent(FOnChange, this); }

void TkxCustomTextEdit::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(TkxCustomTextEdit::StaticClass(), AMessage);
  if (FInnerControl && !FTakingInnerText && InnerText() != GetText()) ShowTextInInner(GetText());
  Invalidate();
  DoChange();
}
