// Buttons, check boxes and radio buttons over "BUTTON"; the group box; static text over "STATIC";
// the scroll bar over "SCROLLBAR".

#include <algorithm>

#include "platform/framework/ActnList.h"
#include "platform/framework/FlatSB.h"
#include "platform/framework/Forms.h"
#include "platform/framework/StdCtrls.h"
#include "platform/gdi/wingdi_text.h"
#include "platform/gdi/winuser_draw.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TButtonActionLink) {}
KX_CLASS_INFO(TButtonControl) { C.Message(CM_DIALOGCHAR, &TButtonControl::CMDialogChar); }
KX_CLASS_INFO(TCustomButton) {
  C.Message(CN_COMMAND, &TCustomButton::CNCommand);
  C.Message(CM_DIALOGKEY, &TCustomButton::CMDialogKey);
  C.Message(CM_FOCUSCHANGED, &TCustomButton::CMFocusChanged);
}
KX_CLASS_INFO(TButton) {
  C.Property(u"Cancel", &TButton::GetCancel, &TButton::SetCancel).Default(false);
  C.Property(u"Caption", &TButton::GetCaption, &TButton::SetCaption);
  C.Property(u"Default", &TButton::GetDefault, &TButton::SetDefault).Default(false);
  C.Property(u"Enabled", &TButton::GetEnabled, &TButton::SetEnabled).Default(true);
  C.Property(u"Font", &TButton::GetFont, &TButton::SetFont);
  C.Property(u"ModalResult", &TButton::GetModalResult, &TButton::SetModalResult).Default(0);
  C.Property(u"TabStop", &TButton::GetTabStop, &TButton::SetTabStop).Default(true);
  C.Property(u"Visible", &TButton::GetVisible, &TButton::SetVisible).Default(true);
  C.Property(u"OnClick", &TButton::GetOnClick, &TButton::SetOnClick);
}
KX_CLASS_INFO(TCustomCheckBox) { C.Message(CN_COMMAND, &TCustomCheckBox::CNCommand); }
KX_CLASS_INFO(TCheckBox) {
  C.Property(u"Alignment", &TCheckBox::GetAlignment, &TCheckBox::SetAlignment).Default(taRightJustify);
  C.Property(u"AllowGrayed", &TCheckBox::GetAllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  C.Property(u"Caption", &TCheckBox::GetCaption, &TCheckBox::SetCaption);
  C.Property(u"Checked", &TCheckBox::GetChecked, &TCheckBox::SetChecked).Default(false);
  C.Property(u"State", &TCheckBox::GetState, &TCheckBox::SetState).Default(cbUnchecked);
  C.Property(u"TabStop", &TCheckBox::GetTabStop, &TCheckBox::SetTabStop).Default(true);
  C.Property(u"OnClick", &TCheckBox::GetOnClick, &TCheckBox::SetOnClick);
}
KX_CLASS_INFO(TRadioButton) {
  C.Property(u"Alignment", &TRadioButton::GetAlignment, &TRadioButton::SetAlignment).Default(taRightJustify);
  C.Property(u"Caption", &TRadioButton::GetCaption, &TRadioButton::SetCaption);
  C.Property(u"Checked", &TRadioButton::GetChecked, &TRadioButton::SetChecked).Default(false);
  C.Property(u"OnClick", &TRadioButton::GetOnClick, &TRadioButton::SetOnClick);
  C.Message(CN_COMMAND, &TRadioButton::CNCommand);
}
KX_CLASS_INFO(TCustomGroupBox) {
  C.Message(CM_TEXTCHANGED, &TCustomGroupBox::CMTextChanged);
  C.Message(CM_DIALOGCHAR, &TCustomGroupBox::CMDialogChar);
}
KX_CLASS_INFO(TGroupBox) {
  C.Property(u"Align", &TGroupBox::GetAlign, &TGroupBox::SetAlign).Default(alNone);
  C.Property(u"Caption", &TGroupBox::GetCaption, &TGroupBox::SetCaption);
  C.Property(u"Color", &TGroupBox::GetColor, &TGroupBox::SetColor);
  C.Property(u"Font", &TGroupBox::GetFont, &TGroupBox::SetFont);
}
KX_CLASS_INFO(TCustomStaticText) {
  C.Message(CM_TEXTCHANGED, &TCustomStaticText::CMTextChanged);
  C.Message(CM_FONTCHANGED, &TCustomStaticText::CMFontChanged);
  C.Message(CM_DIALOGCHAR, &TCustomStaticText::CMDialogChar);
}
KX_CLASS_INFO(TStaticText) {
  C.Property(u"Alignment", &TStaticText::GetAlignment, &TStaticText::SetAlignment).Default(taLeftJustify);
  C.Property(u"AutoSize", &TStaticText::GetAutoSize, &TStaticText::SetAutoSize).Default(true);
  C.Property(u"BorderStyle", &TStaticText::GetBorderStyle, &TStaticText::SetBorderStyle).Default(sbsNone);
  C.Property(u"Caption", &TStaticText::GetCaption, &TStaticText::SetCaption);
  C.Property(u"FocusControl", &TStaticText::GetFocusControl, &TStaticText::SetFocusControl);
  C.Property(u"ShowAccelChar", &TStaticText::GetShowAccelChar, &TStaticText::SetShowAccelChar).Default(true);
}
KX_CLASS_INFO(TScrollBar) {
  C.Property(u"Kind", &TScrollBar::GetKind, &TScrollBar::SetKind).Default(sbHorizontal);
  C.Property(u"LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(1);
  C.Property(u"Max", &TScrollBar::GetMax, &TScrollBar::SetMax).Default(100);
  C.Property(u"Min", &TScrollBar::GetMin, &TScrollBar::SetMin).Default(0);
  C.Property(u"PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize).Default(0);
  C.Property(u"Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition).Default(0);
  C.Property(u"SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange).Default(1);
  C.Property(u"OnChange", &TScrollBar::GetOnChange, &TScrollBar::SetOnChange);
  C.Property(u"OnScroll", &TScrollBar::GetOnScroll, &TScrollBar::SetOnScroll);
  // Both orientations share one handler, because DoScroll works from the scroll code and the
  // fields alone and never asks which way the bar lies.
  C.Message(CN_HSCROLL, &TScrollBar::DoScroll);
  C.Message(CN_VSCROLL, &TScrollBar::DoScroll);
}

// --- buttons ---------------------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Clicks come from the window's notification, not from the mouse messages.
  FControlStyle = {csSetCaption, csDoubleClicks};
  FTabStop = true;
}

TControlActionLinkClass TButtonControl::GetActionLinkClass() const {
  return TButtonActionLink::StaticClass();
}

// With ACheckDefaults set, the action's checked state is copied only into a button that is still
// unchecked. A checked button linked to an unchecked action therefore keeps its check, whereas a
// call without ACheckDefaults clears it.
void TButtonControl::ActionChange(TObject* ASender, bool ACheckDefaults) {
  TWinControl::ActionChange(ASender, ACheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(ASender))
    if (!ACheckDefaults || !GetChecked()) SetChecked(action->GetChecked());
}

TButtonActionLink::TButtonActionLink(TObject* AClient) : TControlActionLink(AClient) {
  // A virtual call made while the base class is being constructed can't reach this class's
  // override, so the client is assigned again here to fill FButton.
  AssignClient(AClient);
}

// FButton becomes null when the client is not a TButtonControl. IsCheckedLinked then returns
// false, and that keeps SetChecked from using the null pointer.
void TButtonActionLink::AssignClient(TObject* AClient) {
  TControlActionLink::AssignClient(AClient);
  FButton = dynamic_cast<TButtonControl*>(AClient);
}

// The link holds only while button and action show the same state, so a button that was changed on
// its own stops following. A new value has to be passed to SetChecked while the action still
// reports the old one; otherwise the two already differ and nothing is copied.
bool TButtonActionLink::IsCheckedLinked() {
  return TControlActionLink::IsCheckedLinked() && FButton &&
         FButton->GetChecked() == CustomAction()->GetChecked();
}

void TButtonActionLink::SetChecked(bool AValue) {
  if (!IsCheckedLinked()) return;
  // The action's state reaches the button without a click of its own.
  FButton->FClicksDisabled = true;
  // FClicksDisabled must be cleared on both ways out. If an exception left it set, later changes
  // of state by the user would no longer raise Click.
  try {
    FButton->SetChecked(AValue);
  } catch (...) {
    FButton->FClicksDisabled = false;
    throw;
  }
  FButton->FClicksDisabled = false;
}

void TButtonControl::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"BUTTON");
  // Without these two class styles a resize does not invalidate the whole window, which reduces
  // flicker.
  AParams.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

// Handles the caption's accelerator. A button that cannot take the focus leaves the key to the
// inherited handler, and Result = 1 marks the key as used. The focus moves before AccelPressed
// runs, so whatever that triggers already finds this button focused.
void TButtonControl::CMDialogChar(TCMDialogChar& AMessage) {
  if (IsAccel(AMessage.CharCode, GetText()) && CanFocus()) {
    SetFocus();
    AccelPressed();
    AMessage.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(AMessage);
}

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TCustomButton::CreateParams(TCreateParams& AParams) {
  TButtonControl::CreateParams(AParams);
  AParams.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// The handlers of the window's creation (OnResize) may free the button.
void TCustomButton::CreateWnd() {
  detail::component_watch self(this);
  TButtonControl::CreateWnd();
  // The new window got its style from FDefault in CreateParams, so FActive is set to match it. The
  // watch is asked first because the object may be gone by now.
  if (self.alive()) FActive = FDefault;
}

// Only the type bits of the style are compared, so other style bits cannot cause a needless
// message and repaint. Without a window there is nothing to do, since CreateParams picks the style
// from FDefault later. The last argument of BM_SETSTYLE asks for an immediate redraw.
void TCustomButton::SetButtonStyle(bool ADefault) {
  if (!FHandle) return;
  DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((static_cast<DWORD>(GetWindowLongW(FHandle, GWL_STYLE)) & BS_TYPEMASK) != style)
    SendMessageW(FHandle, BM_SETSTYLE, style, 1);
}

// The look is not changed here directly. The form is sent CM_FOCUSCHANGED again with its current
// active control, the same message from which CMFocusChanged works out FActive, so a focused
// button keeps precedence over the default one.
void TCustomButton::SetDefault(bool AValue) {
  FDefault = AValue;
  if (!FHandle) return;
  if (TCustomForm* form = GetParentForm(this)) form->Perform(CM_FOCUSCHANGED, 0, form->GetActiveControl());
}

void TCustomButton::Click() {
  // The form receives the modal result before the inherited Click runs, so code called from there
  // can still replace it.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TCustomButton::CNCommand(TWMCommand& AMessage) {
  if (AMessage.NotifyCode == BN_CLICKED) Click();
}

// Enter goes to the button that looks default (the focused button, else the default one), Esc
// to the cancel button.
void TCustomButton::CMDialogKey(TCMDialogKey& AMessage) {
  // Enter or Esc with a modifier key held is not taken as a button press and goes on to the
  // inherited handler.
  bool plain = KeyDataToShiftState(static_cast<LONG>(AMessage.KeyData)).Empty();
  if (plain && ((AMessage.CharCode == VK_RETURN && FActive) || (AMessage.CharCode == VK_ESCAPE && FCancel)) &&
      CanFocus()) {
    Click();
    AMessage.Result = 1;
    return;
  }
  TButtonControl::CMDialogKey(AMessage);
}

// A focused button takes the default look away from the others. With OK as default, focusing
// Cancel makes FActive false in OK and true in Cancel; focusing an edit field afterwards restores
// FDefault in both, so OK looks default again.
void TCustomButton::CMFocusChanged(TCMFocusChanged& AMessage) {
  if (auto* button = dynamic_cast<TCustomButton*>(AMessage.Sender))
    FActive = button == this;
  else
    FActive = FDefault;
  // The new look is drawn at once: a handler of that painting (its form's OnPaint) may free the
  // button with its form.
  detail::component_watch self(this);
  SetButtonStyle(FActive);
  if (self.alive()) TButtonControl::CMFocusChanged(AMessage);
}

// --- check boxes ---------------------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCustomCheckBox::CreateParams(TCreateParams& AParams) {
  TButtonControl::CreateParams(AParams);
  // The box is toggled here, not by the window: a third state needs to be skipped at will.
  AParams.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) AParams.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  // The state lives in FState and is sent to each new window, so it survives RecreateWnd. The cast
  // relies on TCheckBoxState having the same numbers as the BST_ values: unchecked, checked,
  // indeterminate.
  SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
}

// Assigning the state from code raises Click just as the user's click does, unless FClicksDisabled
// is set. FState and the window are updated first, so a handler reads the new state. Setting the
// same state again does nothing.
void TCustomCheckBox::SetState(TCheckBoxState AValue) {
  if (FState == AValue) return;
  FState = AValue;
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, static_cast<WPARAM>(FState), 0);
  if (!FClicksDisabled) Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  // The alignment is a window style that CreateParams applies, so a change needs a new window.
  RecreateWnd();
}

// With FAllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it the grayed step
// is left out. A box that code has set to grayed still moves on to checked, whatever FAllowGrayed
// says.
void TCustomCheckBox::Toggle() {
  switch (FState) {
  case cbUnchecked:
    SetState(FAllowGrayed ? cbGrayed : cbChecked);
    break;
  case cbChecked:
    SetState(cbUnchecked);
    break;
  case cbGrayed:
    SetState(cbChecked);
    break;
  }
}

void TCustomCheckBox::CNCommand(TWMCommand& AMessage) {
  // Click is not called here: Toggle goes through SetState, which raises it. Calling it here as
  // well would report each click twice.
  if (AMessage.NotifyCode == BN_CLICKED) Toggle();
}

// --- radio buttons -------------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  SetBounds(0, 0, 113, 17);
  // A radio button starts unchecked and so is no tab stop; SetChecked turns the stop on and off
  // with the check.
  FTabStop = false;
}

void TRadioButton::CreateParams(TCreateParams& AParams) {
  TButtonControl::CreateParams(AParams);
  // BS_RADIOBUTTON is the non-automatic style: the window reports a click but neither checks
  // itself nor clears its neighbours. SetChecked does both.
  AParams.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) AParams.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessageW(FHandle, BM_SETCHECK, FChecked, 0);
}

void TRadioButton::SetAlignment(TLeftRight AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  RecreateWnd();
}

// The radio buttons directly under one parent form a group. When B is clicked while A is checked,
// B stores its check, A is unchecked and loses its tab stop, and then only B raises Click.
// Clicking a button that is already checked stops at the first line and raises nothing.
void TRadioButton::SetChecked(bool AValue) {
  if (FChecked == AValue) return;
  FChecked = AValue;
  SetTabStop(AValue);
  if (FHandle) SendMessageW(FHandle, BM_SETCHECK, FChecked, 0);
  // Unchecking ends here, so it raises no Click. It also keeps the calls made to siblings below
  // from walking the group again.
  if (!AValue) return;
  if (FParent)
    for (int i = 0; i < FParent->GetControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(FParent->GetControl(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  Changed();
  if (!FClicksDisabled) Click();
}

void TRadioButton::CNCommand(TWMCommand& AMessage) {
  if (AMessage.NotifyCode == BN_CLICKED)
    SetChecked(true);
  else if (AMessage.NotifyCode == BN_DOUBLECLICKED)
    DblClick();
}

// --- the group box ---------------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents,      csSetCaption,
                   csDoubleClicks,    csReplicatable, csParentBackground, csGestures};
  SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::AdjustClientRect(TRect& ARect) {
  TCustomControl::AdjustClientRect(ARect);
  // The text height depends on the font selected in the canvas, so the font is set before
  // measuring. Measuring "0" instead of the caption reserves the same strip when the caption is
  // empty.
  GetCanvas()->SetFont(FFont);
  ARect.Top += GetCanvas()->TextHeight(u"0");
  // With a text height of 13 and FCtl3D set, a rectangle of 0, 0, 185, 105 first gets the top 13
  // and then shrinks to 2, 15, 183, 103, which keeps child controls off the frame.
  ARect.Inflate(FCtl3D ? -2 : -1, FCtl3D ? -2 : -1);
}

void TCustomGroupBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(FFont);
  canvas->GetBrush()->SetColor(FColor);
  canvas->FillRect(GetClientRect());
  int h = canvas->TextHeight(u"0");
  // The top line runs through the middle of the caption: a text height of 13 gives 13 / 2 - 1 = 5.
  TRect frame(0, h / 2 - 1, FWidth, FHeight);
  if (FCtl3D) {
    // The etched line: a highlight under a shadow, one pixel apart.
    frame.Left += 1;
    frame.Top += 1;
    canvas->GetBrush()->SetColor(clBtnHighlight);
    canvas->FrameRect(frame);
    // For a box of 185 by 105 and a text height of 13, the highlight frame is 1, 6, 185, 105 and
    // the shadow frame becomes 0, 5, 184, 104, so both stay inside the control.
    frame.Offset(-1, -1);
    canvas->GetBrush()->SetColor(clBtnShadow);
  } else {
    canvas->GetBrush()->SetColor(clWindowFrame);
  }
  canvas->FrameRect(frame);
  String caption = GetText();
  if (caption.empty()) return;
  // The first DrawTextW only measures and fills in the right and bottom edges; the second draws
  // into that rectangle. The 8 pixels on the left leave a piece of the frame visible before the
  // caption.
  RECT r{8, 0, 0, h};
  DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r,
            DT_SINGLELINE | DT_CALCRECT);
  canvas->GetBrush()->SetColor(FColor);
  HDC dc = canvas->GetHandle();
  // Opaque text paints its own background over the frame line, which makes the gap the caption
  // sits in. The frame therefore has to be drawn first.
  SetBkMode(dc, OPAQUE);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_SINGLELINE);
}

void TCustomGroupBox::CMTextChanged(TMessage&) {
  Invalidate();
  Realign();
}

void TCustomGroupBox::CMDialogChar(TCMDialogChar& AMessage) {
  if (IsAccel(AMessage.CharCode, GetText()) && CanFocus()) {
    // The box passes the focus on to a control inside it instead of taking it itself.
    SelectFirst();
    AMessage.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(AMessage);
}

// --- static text -------------------------------------------------------------------------------------

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csReplicatable, csDoubleClicks};
  SetBounds(0, 0, 65, 17);
  FAutoSize = true;
}

void TCustomStaticText::CreateParams(TCreateParams& AParams) {
  // Both arrays are indexed directly by the enum fields, so their entries must stay in the order
  // of the enum values; note that right comes before center.
  static const DWORD alignments[] = {SS_LEFT, SS_RIGHT, SS_CENTER};
  static const DWORD borders[] = {0, WS_BORDER, SS_SUNKEN};
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"STATIC");
  // Without SS_NOTIFY a static window lets mouse input through to its parent and reports no
  // clicks.
  AParams.Style |= SS_NOTIFY | alignments[FAlignment] | borders[FBorderStyle];
  if (!FShowAccelChar) AParams.Style |= SS_NOPREFIX;
}

// Fits the control to its text. This is skipped during loading, when text, font and border may not
// all be set yet. The text is measured on a screen DC, so no window handle is needed.
void TCustomStaticText::AdjustBounds() {
  if (!FAutoSize || GetComponentState().Contains(csLoading) || GetComponentState().Contains(csReading))
    return;
  String text = GetText();
  // A space stands in for empty text, so the control keeps the height of one line.
  if (text.empty()) text = u" ";
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FFont->GetHandle());
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_EXPANDTABS | (FShowAccelChar ? 0 : DT_NOPREFIX));
  // The previous font must be selected back before the DC is released, so that the control's font
  // is not left selected in it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int border = FBorderStyle == sbsNone ? 0 : (FBorderStyle == sbsSingle ? 2 : 4);
  int x = FLeft;
  int width = r.right + border;
  // Right-justified text keeps its right edge in place. With Left 10 and a width of 65, shrinking
  // to 40 gives 10 + 65 - 40 = 35, and the edge stays at 75.
  if (FAlignment == taRightJustify) x += FWidth - width;
  SetBounds(x, FTop, width, r.bottom + border);
}

void TCustomStaticText::SetAlignment(TAlignment AValue) {
  if (FAlignment == AValue) return;
  FAlignment = AValue;
  RecreateWnd();
}

void TCustomStaticText::SetAutoSize(bool AValue) {
  if (FAutoSize == AValue) return;
  TWinControl::SetAutoSize(AValue);
  // Turning the option off leaves the current size alone, because AdjustBounds then returns at
  // once.
  AdjustBounds();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle AValue) {
  if (FBorderStyle == AValue) return;
  FBorderStyle = AValue;
  RecreateWnd();
  // The border counts towards the measured size, so the bounds are worked out again as well as the
  // window style.
  AdjustBounds();
}

void TCustomStaticText::SetShowAccelChar(bool AValue) {
  if (FShowAccelChar == AValue) return;
  FShowAccelChar = AValue;
  RecreateWnd();
  AdjustBounds();
}

// The control is not owned, only watched. The free notification lets Notification clear the
// pointer when that control is destroyed, and the old one is unregistered before the new one takes
// its place.
void TCustomStaticText::SetFocusControl(TWinControl* AValue) {
  if (FFocusControl == AValue) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = AValue;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TCustomStaticText::Notification(TComponent* AComponent, TOperation AOperation) {
  TWinControl::Notification(AComponent, AOperation);
  if (AOperation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomStaticText::CMTextChanged(TMessage& AMessage) {
  TWinControl::CMTextChanged(AMessage);
  AdjustBounds();
  Invalidate();
}

void TCustomStaticText::CMFontChanged(TMessage& AMessage) {
  TWinControl::CMFontChanged(AMessage);
  AdjustBounds();
}

void TCustomStaticText::CMDialogChar(TCMDialogChar& AMessage) {
  // With FShowAccelChar off, an ampersand is plain text and marks no accelerator, so the key is
  // passed on. Otherwise the focus goes to FFocusControl, never to the text itself.
  if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(AMessage.CharCode, GetText()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    AMessage.Result = 1;
    return;
  }
  TWinControl::CMDialogChar(AMessage);
}

// --- the scroll bar --------------------------------------------------------------------------------------

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = {csFramed, csDoubleClicks, csOpaque};
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  CreateSubClass(AParams, u"SCROLLBAR");
  AParams.Style |= FKind == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  // A new scroll bar window knows nothing of the range, page and position held in the fields, so
  // they are sent again after each creation.
  UpdateScrollInfo();
}

void TScrollBar::UpdateScrollInfo() {
  if (!FHandle) return;
  SCROLLINFO info{sizeof info, SIF_ALL, FMin, FMax, static_cast<UINT>(FPageSize), FPosition, 0};
  FlatSB_SetScrollInfo(FHandle, SB_CTL, &info, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind AValue) {
  if (FKind == AValue) return;
  FKind = AValue;
  // Turning the bar swaps width and height, so 121 by 17 becomes 17 by 121. During loading the
  // bounds are left as they are, since a swap could undo the ones being read.
  if (!GetComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  RecreateWnd();
}

void TScrollBar::SetPageSize(int AValue) {
  if (FPageSize == AValue) return;
  // A page may cover at most the whole range, both ends included: 0 to 100 allows 101.
  if (AValue < 0 || AValue > FMax - FMin + 1) throw EInvalidOperation(u"Scroll bar property out of range");
  FPageSize = AValue;
  // A larger page lowers the highest position. With 0 to 100 and a page of 10, position 100 moves
  // to 91 and Change is raised. The range is unchanged here, so SetParams sends at most the
  // position; the page itself reaches the window through UpdateScrollInfo.
  SetParams(FPosition, FMin, FMax);
  UpdateScrollInfo();
}

// Range and position are checked, clamped and stored together. Change comes last and only if the
// position really moved, so a handler sees fields and window already up to date.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin || AMax < FPageSize) throw EInvalidOperation(u"Scroll bar property out of range");
  int highest = FPageSize > 0 ? AMax - FPageSize + 1 : AMax;
  // std::clamp needs a lower bound no greater than the upper one. With a range of 50 to 60 and a
  // page of 20, highest is 41, so the inner max raises it to 50.
  APosition = std::clamp(APosition, AMin, std::max(AMin, highest));
  bool moved = APosition != FPosition;
  bool sameRange = AMin == FMin && AMax == FMax;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  // An unchanged range needs only the position sent to the window. Without a window,
  // UpdateScrollInfo does nothing and CreateWnd sends the values later.
  if (sameRange && FHandle) {
    if (moved) FlatSB_SetScrollPos(FHandle, SB_CTL, FPosition, TRUE);
  } else {
    UpdateScrollInfo();
  }
  if (moved) Change();
}

// The position is passed by reference, so the handler can replace it before DoScroll stores it.
void TScrollBar::Scroll(TScrollCode ACode, int& APosition) {
  if (FOnScroll) FOnScroll(this, ACode, APosition);
}

void TScrollBar::DoScroll(TMessage& AMessage) {
  // Codes above scEndScroll are treated as scEndScroll, which leaves the position as it is.
  auto code = static_cast<TScrollCode>(std::min<WORD>(LOWORD(AMessage.WParam), scEndScroll));
  int position = FPosition;
  switch (code) {
  case scLineUp:
    position -= FSmallChange;
    break;
  case scLineDown:
    position += FSmallChange;
    break;
  case scPageUp:
    position -= FLargeChange;
    break;
  case scPageDown:
    position += FLargeChange;
    break;
  case scPosition:
  case scTrack: {
    // The 32-bit track position, not the 16 bits of the message.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(FHandle, SB_CTL, &info);
    position = info.nTrackPos;
    break;
  }
  case scTop:
    position = FMin;
    break;
  case scBottom:
    position = FMax;
    break;
  case scEndScroll:
    break;
  }
  int highest = FPageSize > 0 ? FMax - FPageSize + 1 : FMax;
  // The handler is offered only positions the bar can reach, by the same limit as in SetParams.
  // With 0 to 100, a page of 10 and a large change of 10, paging down from 88 gives 98 and is cut
  // to 91; scBottom also ends at 91.
  position = std::clamp(position, FMin, std::max(FMin, highest));
  // Scroll runs for every scroll message, even when the position stays the same, and before the
  // new position is stored, so FPosition still holds the old value inside the handler.
  Scroll(code, position);
  SetPosition(position);
}
