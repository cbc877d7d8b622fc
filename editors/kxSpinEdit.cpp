// The spin editor: stepping within the bounds, the text it is typed as, the keys, the wheel and
// the repeat of a held button.

#include "editors/kxSpinEdit.h"

#include <cmath>

#include "controls/kxControlsRoutines.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditViewInfo.h"
#include "foundation/kxClassesTimer.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/sound.h"

namespace {

// The first tick waits longer than the later ones, so a short click steps once. HandleRepeatTimer
// recognises that first tick by finding this interval still set.
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatInterval = 100;

bool is_forward(TkxSpinEditButton AButton) { return AButton == sebForward || AButton == sebFastForward; }

} // namespace

KX_CLASS_INFO(TkxCustomSpinEdit) {}

KX_CLASS_INFO(TkxSpinEdit) {
  using E = TkxSpinEdit;
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  C.Property(u"Value", &E::GetValue, &E::SetValue).Stored(&E::IsValueStored);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
}

TkxCustomSpinEdit::TkxCustomSpinEdit(TComponent* AOwner) : TkxCustomMaskEdit(AOwner) {}

TkxCustomSpinEdit::TkxCustomSpinEdit(TComponent* AOwner, bool AIsInplace) : TkxCustomMaskEdit(AOwner, AIsInplace) {}

TkxCustomSpinEdit::~TkxCustomSpinEdit() {
  // The timer's event points back at this editor, so it must not outlive it.
  delete FTimer;
  FTimer = nullptr;
}

TkxCustomEditPropertiesClass TkxCustomSpinEdit::GetPropertiesClass() const {
  return TkxCustomSpinEditProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxSpinEdit::GetPropertiesClass() const { return TkxSpinEditProperties::StaticClass(); }

void TkxCustomSpinEdit::InitializeEdit() {
  inherited::InitializeEdit();
  SetInternalEditValue(0);
  SetPressedState(epsNone);
}

// --- the value -----------------------------------------------------------------------------------

Variant TkxCustomSpinEdit::GetValue() {
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  Variant result;
  // With focus the text may be ahead of the edit value; without focus the edit value is the
  // source.
  if (Focused()) {
    if (FIsCustomText) {
      // OnGetValue may free the editor.
      detail::object_watch self(this);
      // Text typed by the user is the most recent form of the value, so it is parsed here. If
      // neither the parser nor OnGetValue can read it, this throws when the properties ask for
      // exceptions and otherwise yields FInternalValue.
      PrepareEditValue(GetText(), result, true);
      if (!self.alive()) return result;
    } else {
      // The text was set by the program, so the number behind it is used and digits dropped by
      // formatting are kept.
      result = FInternalValue;
    }
    if (!VarIsNumeric(result)) result = properties->ClampedZero();
  } else {
    const Variant editValue = GetEditValue();
    if (VarIsNumeric(editValue))
      result = editValue;
    else if (VarIsStr(editValue) && !VarToStr(editValue).empty()) {
      if (!properties->TryTextToValue(VarToStr(editValue), result)) result = properties->ClampedZero();
    } else
      result = properties->ClampedZero();
  }
  return properties->ConvertNumericToValueType(result);
}

void TkxCustomSpinEdit::SetValue(const Variant& AValue) {
  // Text is taken too: the store reads back a fraction written with a decimal comma as text.
  if (!VarIsNumeric(AValue) && !VarIsStr(AValue)) return;
  Variant value = AValue;
  // IsEditValueValid takes the value by reference and may rewrite it, so the local copy is both
  // passed and stored. An invalid value is dropped without an error.
  if (GetActiveProperties()->IsEditValueValid(value, Focused())) SetInternalEditValue(value);
}

String TkxCustomSpinEdit::ValueToDisplayText(const Variant& AValue) {
  Variant display;
  GetActiveProperties()->PrepareDisplayValue(AValue, display, Focused());
  return VarToStr(display);
}

double TkxCustomSpinEdit::GetButtonIncrement(TkxSpinEditButton AButton) {
  const double increment = GetActiveProperties()->GetIncrement(AButton);
  // In the default rounding mode nearbyint takes halves to the even number: 2.5 steps by 2, 3.5 by
  // 4, and 0.4 becomes 0, a step that changes nothing.
  return GetActiveProperties()->GetValueType() == vtInt ? std::nearbyint(increment) : increment;
}

void TkxCustomSpinEdit::SetInternalValue(const Variant& AValue) {
  FInternalValue = GetActiveProperties()->ConvertNumericToValueType(AValue);
}

// --- stepping ------------------------------------------------------------------------------------

// OnEditing, validation, posting and the change events delivered at the end may free the editor:
// the caller then finds it gone through a weak link of its own.
bool TkxCustomSpinEdit::Increment(TkxSpinEditButton AButton) {
  detail::change_events_lock locked(this);
  Variant value;
  if (!DoEditing() || !CalculateNewValue(AButton, value)) return false;
  const String oldText = GetText();
  const int selStart = GetSelStart();
  const int selLength = GetSelLength();
  const String newText = ValueToDisplayText(value);
  // The number is stored before the text is set, so a handler run by the text change that reads
  // GetValue gets the new number and not the previous one.
  SetInternalValue(value);
  FKeyboardAction = true;
  try {
    SetInternalDisplayValue(newText);
  } catch (...) {
    if (locked.Alive()) FKeyboardAction = false;
    throw;
  }
  if (!locked.Alive()) return false;
  FKeyboardAction = false;
  // The text decides, not the number: a step too small to show returns false and does not mark the
  // editor modified.
  const bool result = GetText() != oldText;
  if (result) {
    SetModifiedAfterEnter(true);
    if (GetActiveProperties()->KeepsSelectionOnSpin())
      SetSelection(selStart, selLength);
    else
      SetSelStart(static_cast<int>(GetText().size()));
    // After posting, the text is built again from the edit value. Posting and the redisplay can
    // each free the editor; result is a local and can still be returned then.
    if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true)) {
      InternalPostEditValue(false);
      if (!locked.Alive()) return result;
      SynchronizeDisplayValue();
      if (!locked.Alive()) return result;
    }
  }
  return result;
}

bool TkxCustomSpinEdit::CalculateNewValue(TkxSpinEditButton AButton, Variant& AValue) {
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  const int mode = properties->GetBoundsHandling();
  detail::object_watch self(this);
  AValue = GetValue();
  if (!self.alive()) return false;
  const Variant minBound = properties->GetMinValueBound();
  const Variant maxBound = properties->GetMaxValueBound();
  // SetValue does not clamp, so the value can start outside the bounds. With bounds 10 to 20 and a
  // value of 3, a step up gives 10 rather than 4; a step down gives 20 when wrapping and is
  // refused otherwise.
  if (AValue < minBound) {
    if (is_forward(AButton))
      AValue = minBound;
    else if (mode == 2)
      AValue = maxBound;
    else
      return false;
  } else if (AValue > maxBound) {
    if (!is_forward(AButton))
      AValue = maxBound;
    else if (mode == 2)
      AValue = minBound;
    else
      return false;
  } else if (!AddIncrementInBounds(AValue, GetButtonIncrement(AButton))) {
    return false;
  }
  AValue = properties->ConvertNumericToValueType(AValue);
  return true;
}

namespace {

// ABound - AValue, or ALimit where that difference would leave the value type.
template <class T> T saturated_difference(T ABound, T AValue, T ALimit) {
  // Numbers of the same sign can be subtracted without overflow. For opposite signs, take an 8-bit
  // type with bound 127, value -5 and limit 127: the test is 127 > 122, so 127 is returned in
  // place of 132, which would not fit.
  if ((ABound >= 0 && AValue >= 0) || (ABound < 0 && AValue < 0)) return ABound - AValue;
  // Of opposite signs: the difference fits unless it passes the limit on AValue's far side.
  if (AValue < 0) return ABound > ALimit + AValue ? ALimit : ABound - AValue;
  // With the value inside the bounds, a lower bound of opposite sign gets here and an upper bound
  // stays on the line above, so neither sum of limit and value overflows.
  return ABound < ALimit + AValue ? ALimit : ABound - AValue;
}

// The wrapped value of AValue + AIncrement, reduced into [AMin, AMax] whatever the step's size.
std::int64_t wrap_int(std::int64_t AValue, std::int64_t AIncrement, std::int64_t AMin, std::int64_t AMax) {
  using S = __int128;
  // 128 bits are needed because the full 64-bit range holds 2^64 numbers. The added 1 counts both
  // ends: 0 to 9 is a span of 10.
  const S span = static_cast<S>(AMax) - AMin + 1;
  S offset = (static_cast<S>(AValue) - AMin + AIncrement) % span;
  // The remainder takes the sign of the left operand. In 0 to 9, value 1 and step -3 give -2,
  // which becomes 8, the third number back from 1 by way of 0 and 9.
  if (offset < 0) offset += span;
  return static_cast<std::int64_t>(AMin + offset);
}

} // namespace

// The value must already lie inside the bounds, as CalculateNewValue makes sure; the 64-bit
// differences and the wrapping depend on it.
bool TkxCustomSpinEdit::AddIncrementInBounds(Variant& AValue, double AIncrement) {
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  const int mode = properties->GetBoundsHandling();
  const Variant increment = properties->ConvertToValueType(AIncrement);
  if (properties->GetValueType() == vtInt) {
    const std::int64_t v = AValue.AsInt64(), d = increment.AsInt64();
    const std::int64_t minBound = properties->GetMinValueBound().AsInt64();
    const std::int64_t maxBound = properties->GetMaxValueBound().AsInt64();
    // The room down to one bound and up to the other is compared with the step, so v + d is
    // computed only when it fits. For bounds 0 to 100, value 95 and step 10, the room is -95 to 5:
    // handling 0 refuses, 1 gives 100 and 2 gives 105 mod 101, which is 4.
    const std::int64_t lo = saturated_difference(minBound, v, properties->GetValueTypeLimit(true).AsInt64());
    const std::int64_t hi = saturated_difference(maxBound, v, properties->GetValueTypeLimit(false).AsInt64());
    if (lo <= d && d <= hi)
      AValue = v + d;
    else if (mode == 0)
      return false;
    else if (mode == 1)
      AValue = d < lo ? minBound : maxBound;
    else
      AValue = wrap_int(v, d, minBound, maxBound);
    return true;
  }
  const double v = AValue.AsDouble(), d = increment.AsDouble();
  const double minBound = properties->GetMinValueBound().AsDouble();
  const double maxBound = properties->GetMaxValueBound().AsDouble();
  const double lo = minBound - v, hi = maxBound - v;
  if (lo <= d && d <= hi) {
    AValue = v + d;
    return true;
  }
  if (mode == 0) return false;
  if (mode == 1) {
    AValue = d < lo ? minBound : maxBound;
    return true;
  }
  // Both bounds count as stops, so going from one to the other costs 1. In 0 to 10, value 9 and
  // step 3 give 0 + 3 - 1 - 1 = 1, by way of 10 and 0; value 1 and step -3 give 9.
  double wrapped = d < lo ? maxBound + d + 1 - lo : minBound + d - 1 - hi;
  // A step of the span's size or more would leave the range: reduce it by the span instead.
  if (wrapped < minBound || wrapped > maxBound) {
    const double span = maxBound - minBound;
    // An overshoot smaller than 1 comes here too: in 0 to 10, 9.5 and 0.75 first give -0.75, then
    // 10.25 reduced by 10, which is 0.25. The inner remainder can be negative, so the span is
    // added and the sum reduced again. Equal bounds leave no span to divide by and give the bound
    // itself.
    wrapped = span > 0 ? minBound + std::fmod(std::fmod(v + d - minBound, span) + span, span) : minBound;
  }
  AValue = wrapped;
  return true;
}

void TkxCustomSpinEdit::CheckValueInBounds() {
  const bool keyboardAction = FKeyboardAction;
  // FKeyboardAction is on loan for the correction: while SetValue runs it tells whether the user
  // has modified the editor, and both ways out restore it.
  FKeyboardAction = GetModifiedAfterEnter();
  try {
    const Variant value = GetValue();
    if (value < GetActiveProperties()->GetMinValueBound())
      SetValue(GetActiveProperties()->GetMinValueBound());
    else if (value > GetActiveProperties()->GetMaxValueBound())
      SetValue(GetActiveProperties()->GetMaxValueBound());
  } catch (...) {
    FKeyboardAction = keyboardAction;
    throw;
  }
  FKeyboardAction = keyboardAction;
}

TkxContainerStyleValues TkxCustomSpinEdit::GetNotPublishedStyleValues() const {
  TkxContainerStyleValues values = inherited::GetNotPublishedStyleValues();
  for (TkxContainerStyleValue value : {kxesvButtonStyle, kxesvButtonTransparency, kxesvGradientButtons})
    values.Exclude(value);
  return values;
}

void TkxCustomSpinEdit::ApplyPropertiesChange(TObject* ASender) {
  inherited::ApplyPropertiesChange(ASender);
  if (HasInnerEdit() && GetModifiedAfterEnter() && !IsDesigning()) CheckValueInBounds();
}

// --- text and value ------------------------------------------------------------------------------

bool TkxCustomSpinEdit::TextToValue(const Variant& ADisplayValue, bool ARaiseException, String& AErrorText,
                                    Variant& AValue) {
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  const String text = VarToStr(ADisplayValue);
  bool error = false;
  if (!text.empty()) {
    error = !properties->TryTextToValue(text, AValue);
    if (error) {
      AErrorText.clear();
      // OnGetValue may free the editor: the text then stays unconverted.
      detail::component_watch self(this);
      // The editor's own properties are asked first, then the active ones, which can be another
      // object. When both are the same, the break keeps the handler from running twice.
      for (TkxCustomSpinEditProperties* handlerOwner : {GetProperties(), properties}) {
        if (!handlerOwner->GetOnGetValue()) continue;
        try {
          handlerOwner->GetOnGetValue()(this, text, AValue, AErrorText, error);
        } catch (const Exception& E) {
          if (ARaiseException) throw;
          AErrorText = E.Message();
          return false;
        }
        if (!self.alive()) return false;
        if (handlerOwner == properties) break;
      }
    }
    if (error) {
      if (AErrorText.empty()) AErrorText = kxTranslatedResString(&kxSSpinEditInvalidNumericValue);
      // The message survives only if exceptions are wanted. Without them bad input counts as
      // success: the caller gets FInternalValue, an empty error text and a result of true.
      if (!properties->GetExceptionOnInvalidInput()) AErrorText.clear();
      if (ARaiseException && properties->GetExceptionOnInvalidInput()) throw EkxEditError(AErrorText);
      // The last good value comes back silently.
      AValue = FInternalValue;
      error = properties->GetExceptionOnInvalidInput();
    }
  } else {
    IkxEditDefaultValuesProvider* provider = properties->GetIDefaultValuesProvider();
    AValue = provider && provider->DefaultRequired() ? properties->ClampedZero() : Null();
  }
  AValue = properties->ConvertNumericToValueType(AValue);
  return !error;
}

void TkxCustomSpinEdit::PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  String errorText;
  TextToValue(ADisplayValue, true, errorText, AEditValue);
}

void TkxCustomSpinEdit::SynchronizeDisplayValue() {
  Variant value = GetEditValue();
  if (GetActiveProperties()->IsEditValueValid(value, Focused()))
    GetActiveProperties()->NormalizeEditValue(value, Focused(), FInternalValue);
  else
    FInternalValue = GetActiveProperties()->ClampedZero();
  SetInternalValue(FInternalValue);
  inherited::SynchronizeDisplayValue();
}

void TkxCustomSpinEdit::UpdateEditValueFromText() {
  // OnEditValueChanged may free the editor.
  detail::object_watch self(this);
  inherited::UpdateEditValueFromText();
  if (self.alive()) SetInternalValue(GetEditValue());
}

void TkxCustomSpinEdit::InnerEditChanged(TObject* ASender) {
  // Must run before the inherited call: an OnChange handler that reads the value needs to know
  // already whether the new text was typed or set by the program. The action flag covers one
  // change and is cleared after it.
  FIsCustomText = FIsCustomTextAction;
  // OnChange may free the editor.
  detail::object_watch self(this);
  inherited::InnerEditChanged(ASender);
  if (self.alive()) FIsCustomTextAction = false;
}

void TkxCustomSpinEdit::RunAsUserTextAction(void (TkxCustomSpinEdit::*AAction)()) {
  if (Focused() && !GetActiveProperties()->GetCanEdit()) return;
  FIsCustomTextAction = true;
  // OnChange may free the editor.
  detail::object_watch self(this);
  try {
    (this->*AAction)();
  } catch (...) {
    if (self.alive()) FIsCustomTextAction = false;
    throw;
  }
  // The action may have changed no text, so InnerEditChanged had no chance to clear the flag; left
  // set, it would mark the next change by the program as typed.
  if (self.alive()) FIsCustomTextAction = false;
}

void TkxCustomSpinEdit::ClearSelection() { RunAsUserTextAction(&TkxCustomSpinEdit::InheritedClearSelection); }
void TkxCustomSpinEdit::CutToClipboard() { RunAsUserTextAction(&TkxCustomSpinEdit::InheritedCutToClipboard); }
void TkxCustomSpinEdit::PasteFromClipboard() {
  RunAsUserTextAction(&TkxCustomSpinEdit::InheritedPasteFromClipboard);
}

// --- keys and wheel ------------------------------------------------------------------------------

namespace {

bool spin_key(WORD AKey, TkxSpinEditButton& AButton, TkxSpinEditPressedState& AState) {
  switch (AKey) {
  case VK_UP: AButton = sebForward, AState = epsUp; return true;
  case VK_DOWN: AButton = sebBackward, AState = epsDown; return true;
  case VK_PRIOR: AButton = sebFastForward, AState = epsFastUp; return true;
  case VK_NEXT: AButton = sebFastBackward, AState = epsFastDown; return true;
  default: return false;
  }
}

} // namespace

void TkxCustomSpinEdit::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  FIsCustomTextAction = false;
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  TkxSpinEditButton button;
  TkxSpinEditPressedState state;
  if (spin_key(AKey, button, state) && (!properties->GetUseCtrlIncrement() || AShift.Contains(ssCtrl))) {
    if (!GetDataBinding()->GetModified() && !DoEditing()) return;
    detail::object_watch self(this);
    SetPressedState(state);
    if (!self.alive()) return;
    if (MouseCapture()) SetMouseCapture(false);
    Increment(button);
    // The key is used up even when the step was refused, so the caret does not move. AKey belongs
    // to the caller and can be written after the editor is gone.
    AKey = 0;
  } else {
    detail::object_watch self(this);
    StopSpinning();
    if (!self.alive()) {
      AKey = 0;
      return;
    }
    // Text that Escape brings back was not typed, so it must not be marked for parsing as the
    // user's own.
    if (AKey != VK_ESCAPE) FIsCustomTextAction = true;
    if (!properties->GetCanEdit() && KeyNeedsEditMode(AKey, AShift)) {
      NotifyAfterKeyDown(AKey, AShift);
      AKey = 0;
    }
  }
  if (AKey != 0) inherited::ProcessKeyDown(AKey, AShift);
}

void TkxCustomSpinEdit::ProcessKeyUp(WORD& AKey, TShiftState AShift) {
  FIsCustomTextAction = false;
  const WORD key = AKey;
  detail::object_watch self(this);
  inherited::ProcessKeyUp(AKey, AShift);
  if (!self.alive()) return;
  if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT) StopSpinning();
}

void TkxCustomSpinEdit::ProcessKeyPress(WideChar& AKey) {
  if (AKey == u'.' || AKey == u',') AKey = FormatSettings.DecimalSeparator;
  if (kxIsNonControlChar(AKey) || AKey == 8 || AKey == u'.') {
    if (IsCharAccepted(AKey)) {
      FIsCustomTextAction = true;
    } else {
      AKey = 0;
      MessageBeep(0);
    }
  }
  if (AKey != 0) inherited::ProcessKeyPress(AKey);
}

bool TkxCustomSpinEdit::IsCharAccepted(WideChar AChar) {
  TkxCustomSpinEditProperties* properties = GetActiveProperties();
  // A handler may give any text a meaning, so no character is refused in advance.
  if (properties->GetCanEdit() && properties->GetOnGetValue()) return true;
  bool accepted = properties->GetValueType() == vtFloat
                      ? kxIsNumberChar(AChar, 2)
                      : kxIsNumberChar(AChar, 0) || AChar == u'e' || AChar == u'E';
  accepted = accepted || AChar < 32 || properties->GetValidChars().Codes.test(static_cast<unsigned>(AChar) & 0xFF);
  if (accepted && !properties->GetCanEdit() && (AChar >= 32 || AChar == 8 || AChar == u'.')) accepted = false;
  return accepted;
}

bool TkxCustomSpinEdit::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  if (!CanUseMouseWheel(AShift)) return inherited::DoMouseWheelDown(AShift, AMousePos);
  Increment(sebBackward);
  return true;
}

bool TkxCustomSpinEdit::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  if (!CanUseMouseWheel(AShift)) return inherited::DoMouseWheelUp(AShift, AMousePos);
  Increment(sebForward);
  return true;
}

// --- held buttons --------------------------------------------------------------------------------

void TkxCustomSpinEdit::ButtonDown(int AButtonVisibleIndex) {
  detail::object_watch self(this);
  inherited::ButtonDown(AButtonVisibleIndex);
  if (!self.alive()) return;
  if (!MouseCapture()) ShortRefreshContainer(false);
  // While a key holds a button down, the mouse does not start a second run.
  if (FPressedState != epsNone) return;
  const int pressed = GetViewInfo()->PressedButton;
  if (pressed == -1) return;
  // The index of the visible button is used as the kind of step, so the layout must keep the
  // buttons in the order of TkxSpinEditButton. The first step comes at once, ahead of the timer.
  Increment(static_cast<TkxSpinEditButton>(pressed));
  // No timer repeats for an editor that a handler of the step freed.
  if (self.alive()) StartRepeatTimer();
}

void TkxCustomSpinEdit::StartRepeatTimer() {
  if (GetActiveProperties()->GetReadOnly() || !GetDataBinding()->GetIsDataAvailable()) return;
  delete FTimer;
  FTimer = kxNewTimer(kRepeatDelay, true, TNotifyEvent(this, &TkxCustomSpinEdit::HandleRepeatTimer));
}

void TkxCustomSpinEdit::HandleRepeatTimer(TObject*) {
  // Set before the step, because the step may free the editor and the timer with it.
  if (FTimer->GetInterval() == kRepeatDelay) FTimer->SetInterval(kRepeatInterval);
  // With the pointer dragged off the button none is pressed: the tick passes without a step and
  // the timer runs on, so coming back resumes the stepping.
  const int pressed = GetViewInfo()->PressedButton;
  if (pressed != -1) Increment(static_cast<TkxSpinEditButton>(pressed));
}

void TkxCustomSpinEdit::StopSpinning() {
  // Cleared first, so that a RefreshViewInfo call during the refresh below finds no timer and does
  // not stop a second time.
  delete FTimer;
  FTimer = nullptr;
  SetCaptureButtonVisibleIndex(-1);
  std::vector<TkxEditButtonViewInfo*>& buttons = GetViewInfo()->ButtonsInfo;
  for (size_t i = 0; i < buttons.size() && i < 2; ++i)
    if (buttons[i]->Data.State == ebsPressed) buttons[i]->Data.State = ebsNormal;
  detail::object_watch self(this);
  SetPressedState(epsNone);
  if (self.alive() && MouseCapture()) SetMouseCapture(false);
}

void TkxCustomSpinEdit::SetPressedState(TkxSpinEditPressedState AValue) {
  if (GetViewInfo()->ButtonsInfo.empty() || FPressedState == AValue) return;
  FPressedState = AValue;
  // The calculation may raise a button's drawing handler, which may free the editor.
  detail::object_watch self(this);
  RefreshForCursor();
  if (!self.alive()) return;
  for (TkxEditButtonViewInfo* button : GetViewInfo()->ButtonsInfo) InvalidateRect(button->Bounds, false);
}

void TkxCustomSpinEdit::HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  inherited::HandleMouseDown(AButton, AShift, X, Y);
  if (self.alive() && GetButtonIndexAt(Point(X, Y)) == -1) StopSpinning();
}

// Stopping lays the buttons out anew, which may raise a drawing handler that frees the editor.
void TkxCustomSpinEdit::HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
  detail::object_watch self(this);
  StopSpinning();
  if (self.alive()) inherited::HandleMouseUp(AButton, AShift, X, Y);
}

void TkxCustomSpinEdit::NotifyFocusChanged() {
  detail::object_watch self(this);
  // Runs first so that a held button does not go on stepping an editor that has lost focus.
  StopSpinning();
  if (self.alive()) inherited::NotifyFocusChanged();
}

bool TkxCustomSpinEdit::RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                                        bool AIsMouseEvent) {
  // The calculation may raise a handler that frees the editor.
  detail::object_watch self(this);
  const bool result = inherited::RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
  if (!self.alive()) return result;
  TkxCustomEditViewInfo* viewInfo = GetViewInfo();
  // While a button is still captured the timer is kept, even with the pointer off it; it goes once
  // nothing is pressed or captured.
  if (FTimer && !viewInfo->ButtonsInfo.empty() && viewInfo->PressedButton == -1 &&
      GetCaptureButtonVisibleIndex() == -1)
    StopSpinning();
  return result;
}
