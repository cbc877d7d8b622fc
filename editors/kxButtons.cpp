#include "editors/kxButtons.h"

#include "platform/framework/TypInfo.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TkxButton) {
  C.Property(u"Caption", &TControl::GetText, &TControl::SetText);
  C.Property(u"OnClick", &TkxButton::GetOnClick, &TkxButton::SetOnClick);
  C.Message(CM_TEXTCHANGED, &TkxButton::CMTextChanged);
}

TkxButton::TkxButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FParentColor = false;
  FColor = clBtnFace;
  SetBounds(FLeft, FTop, 75, 25);
}

void TkxButton::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect bounds = GetClientRect();
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(bounds);
  canvas->GetBrush()->SetColor(clBtnShadow);
  canvas->FrameRect(bounds);
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetFont()->Assign(GetFont());
  String caption = GetText();
  TSize extent = canvas->TextExtent(caption);
  canvas->TextOut((bounds.Width() - extent.cx) / 2, (bounds.Height() - extent.cy) / 2, caption);
}

void TkxButton::CMTextChanged(TMessage& AMessage) {
  DispatchInherited(TkxButton::StaticClass(), AMessage);
  Invalidate();
}
