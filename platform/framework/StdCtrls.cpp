// The label and what the standard controls share.

#include "platform/framework/StdCtrls.h"

#include "platform/framework/Forms.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/rtl/StrRoutines.h"
#include "platform/win/winuser.h"

// Routes these messages to the handlers at the end of the label's code.
KX_CLASS_INFO(TCustomLabel) {
  C.Message(CM_TEXTCHANGED, &TCustomLabel::CMTextChanged);
  C.Message(CM_FONTCHANGED, &TCustomLabel::CMFontChanged);
  C.Message(CM_DIALOGCHAR, &TCustomLabel::CMDialogChar);
}
// The defaults must agree with the field initialisers and the constructor: for instance AutoSize
// is set true there, and Transparent is false because csOpaque is included.
KX_CLASS_INFO(TLabel) {
  C.Property(u"Align", &TLabel::GetAlign, &TLabel::SetAlign).Default(alNone);
  C.Property(u"Alignment", &TLabel::GetAlignment, &TLabel::SetAlignment).Default(taLeftJustify);
  C.Property(u"AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize).Default(true);
  C.Property(u"Caption", &TLabel::GetCaption, &TLabel::SetCaption);
  C.Property(u"Color", &TLabel::GetColor, &TLabel::SetColor);
  C.Property(u"FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
  C.Property(u"Font", &TLabel::GetFont, &TLabel::SetFont);
  C.Property(u"Layout", &TLabel::GetLayout, &TLabel::SetLayout).Default(tlTop);
  C.Property(u"ParentColor", &TLabel::GetParentColor, &TLabel::SetParentColor).Default(true);
  C.Property(u"ParentFont", &TLabel::GetParentFont, &TLabel::SetParentFont).Default(true);
  C.Property(u"ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  C.Property(u"Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
  C.Property(u"Visible", &TLabel::GetVisible, &TLabel::SetVisible).Default(true);
  C.Property(u"WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
  C.Property(u"OnClick", &TLabel::GetOnClick, &TLabel::SetOnClick);
  C.Property(u"OnDblClick", &TLabel::GetOnDblClick, &TLabel::SetOnDblClick);
  C.Property(u"OnMouseEnter", &TLabel::GetOnMouseEnter, &TLabel::SetOnMouseEnter);
  C.Property(u"OnMouseLeave", &TLabel::GetOnMouseLeave, &TLabel::SetOnMouseLeave);
}

// Stops one short of the end, so a trailing "&" marks nothing. In "A&&B &C" the doubled pair is
// skipped as a literal ampersand and the result is C.
char16_t GetHotkey(const String& AText) {
  for (std::size_t i = 0; i + 1 < AText.size(); ++i)
    if (AText[i] == u'&') {
      if (AText[i + 1] != u'&') return AText[i + 1];
      ++i;
    }
  return 0;
}

bool IsAccel(WORD AVK, const String& AStr) {
  char16_t key = GetHotkey(AStr);
  // The zero test keeps a caption without an accelerator from matching character code 0.
  return key != 0 && SameText(String(1, key), String(1, static_cast<char16_t>(AVK)));
}

// --- the label ---------------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // csOpaque is also where Transparent is stored, inverted.
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 65, 17);
  // Set directly, since SetAutoSize would measure the caption already during construction.
  FAutoSize = true;
}

// AdjustBounds does nothing while properties are being loaded, so the sizing held back until now
// is made up here.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// Drawing and measuring share this method so that both use the same text, font and flags.
void TCustomLabel::DoDrawText(TRect& ARect, UINT AFlags) {
  String text = GetLabelText();
  // An empty caption still takes a line.
  if ((AFlags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == u"&"))) text += u' ';
  // Ampersands are then drawn as ordinary characters.
  if (!FShowAccelChar) AFlags |= DT_NOPREFIX;
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  RECT r = ARect;
  HDC dc = canvas->GetHandle();
  int length = static_cast<int>(text.size());
  // Disabled text looks engraved: a highlight copy one pixel down and right, then the shadow copy
  // over it at the original place. Measuring skips this, so the state doesn't affect the size.
  if (!GetEnabled() && !(AFlags & DT_CALCRECT)) {
    OffsetRect(&r, 1, 1);
    canvas->GetFont()->SetColor(clBtnHighlight);
    dc = canvas->GetHandle();
    DrawTextW(dc, text.c_str(), length, &r, AFlags);
    OffsetRect(&r, -1, -1);
    canvas->GetFont()->SetColor(clBtnShadow);
    dc = canvas->GetHandle();
  }
  DrawTextW(dc, text.c_str(), length, &r, AFlags);
  // Hands the rectangle back to the caller, which is how a DT_CALCRECT call delivers its
  // measurement.
  ARect = TRect(r);
}

void TCustomLabel::Paint() {
  // Indexed by the TAlignment value, so the order has to follow that enumeration: left, right,
  // centre.
  static const UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  TCanvas* canvas = GetCanvas();
  TRect client = GetClientRect();
  if (!GetTransparent()) {
    canvas->GetBrush()->SetColor(FColor);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  // A clear brush keeps the text from filling its own background, which would cover what lies
  // beneath.
  canvas->GetBrush()->SetStyle(bsClear);
  UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | alignments[FAlignment];
  TRect rect = client;
  // DrawText can centre or bottom-align a single line only, so the text is measured and shifted
  // instead. In a label 50 high with 20 of text the offset is 30: tlBottom moves down 30, tlCenter
  // 15.
  if (FLayout != tlTop) {
    TRect measured = rect;
    DoDrawText(measured, flags | DT_CALCRECT);
    int offset = FHeight - measured.Bottom;
    rect.Offset(0, FLayout == tlBottom ? offset : offset / 2);
  }
  DoDrawText(rect, flags);
}

// Fits the label to its caption. It measures on a screen DC, so it works before the label has a
// parent to draw on.
void TCustomLabel::AdjustBounds() {
  if (GetComponentState().Contains(csReading) || GetComponentState().Contains(csLoading) || !FAutoSize) return;
  // With word wrap the present width is where lines break, so mainly the height adapts.
  TRect rect = GetClientRect();
  HDC dc = GetDC(nullptr);
  TCanvas* canvas = GetCanvas();
  canvas->Lock();
  canvas->SetHandle(dc);
  try {
    DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
  } catch (...) {
    // The canvas must let go of the DC before it is released, on this path as on the normal one.
    canvas->SetHandle(nullptr);
    canvas->Unlock();
    ReleaseDC(nullptr, dc);
    throw;
  }
  canvas->SetHandle(nullptr);
  canvas->Unlock();
  ReleaseDC(nullptr, dc);
  int x = FLeft;
  // Keeps the right edge in place: at left 10 and width 65, a caption 40 wide moves the label to
  // 35, and the edge stays at 75.
  if (FAlignment == taRightJustify) x += FWidth - rect.Right;
  SetBounds(x, FTop, rect.Right, rect.Bottom);
}

// Only a repaint is needed, as alignment doesn't change the measured size.
void TCustomLabel::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  TGraphicControl::SetAutoSize(AValue);
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout AValue) {
  if (FLayout == AValue) return;
  FLayout = AValue;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool AValue) {
  if (FShowAccelChar == AValue) return;
  FShowAccelChar = AValue;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool AValue) {
  if (GetTransparent() == AValue) return;
  if (AValue)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool AValue) {
  if (FWordWrap == AValue) return;
  FWordWrap = AValue;
  // Wrapping changes the measured size as well as the look.
  AdjustBounds();
  Invalidate();
}

// Registers with the new control and leaves the old one, so that Notification hears when the
// control is destroyed.
void TCustomLabel::SetFocusControl(TWinControl* AValue) {
  if (FFocusControl == AValue) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = AValue;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation AOperation) {
  TGraphicControl::Notification(AComponent, AOperation);
  // Forgets a focus control that is going away, before the accelerator could reach it.
  if (AOperation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMTextChanged(TMessage&) {
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& AMessage) {
  // The inherited handling comes first, then the label is measured in the new font.
  TGraphicControl::CMFontChanged(AMessage);
  AdjustBounds();
}

// Tests the label's own conditions first and asks the target last. With ShowAccelChar off an
// ampersand is plain text, so it marks no key.
void TCustomLabel::CMDialogChar(TCMDialogChar& AMessage) {
  if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(AMessage.CharCode, FText) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    // A nonzero result reports the key as used.
    AMessage.Result = 1;
  }
}
