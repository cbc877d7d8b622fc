// The check box editor: its state kept as one of three edit values, toggled by the mouse, Space
// and its accelerator, OnClick for every change of state, and the link to an action's Checked.

#include "editors/kxCheckBox.h"

#include "platform/framework/ActnList.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/TypInfo.h"

// Both handlers pass the message on through DispatchInherited, except when the accelerator matches
// and the box can take the focus.
KX_CLASS_INFO(TkxCustomCheckBox) {
  C.Message(CM_DIALOGCHAR, &TkxCustomCheckBox::HandleCheckBoxDialogChar);
  C.Message(WM_LBUTTONUP, &TkxCustomCheckBox::HandleWmLButtonUp);
}

KX_CLASS_INFO(TkxCheckBox) {
  using E = TkxCheckBox;
  C.Property(u"Caption", &TControl::GetText, &TControl::SetText);
  // Not streamed, because State carries the same information and can also express the grayed
  // state.
  C.Property(u"Checked", &E::GetChecked, &E::SetChecked).Stored(false);
  C.Property(u"ParentBackground", &TWinControl::GetParentBackground, &TWinControl::SetParentBackground)
      .Default(true);
  C.Property(u"Properties", &E::GetProperties, &E::SetProperties);
  C.Property(u"State", &E::GetState, &E::SetState).Default(cbsUnchecked).Stored(&E::StoresState);
  C.Property(u"Style", &E::GetStyle, &TkxContainer::SetStyle);
  C.Property(u"StyleDisabled", &E::GetStyleDisabled, &TkxContainer::SetStyleDisabled);
  C.Property(u"StyleFocused", &E::GetStyleFocused, &TkxContainer::SetStyleFocused);
  C.Property(u"StyleHot", &E::GetStyleHot, &TkxContainer::SetStyleHot);
  C.Property(u"Transparent", &E::GetTransparent, &E::SetTransparent).Default(false);
  C.Property(u"OnClick", &E::GetOnClick, &E::SetOnClick);
  C.Property(u"OnEditing", &E::GetOnEditing, &E::SetOnEditing);
}

KX_CLASS_INFO(TkxCheckBoxActionLink) {}

namespace {

// Clicks and change events locked for a scope; the events recorded meanwhile are dropped.
class silent_scope {
public:
  explicit silent_scope(TkxCustomEdit* AEdit) : FEdit(AEdit) {
    FEdit->LockChangeEvents(true);
    FEdit->LockClick(true);
  }
  // Undoes the locks in the reverse order of taking them. The edit is used here, so it must
  // outlive the scope.
  ~silent_scope() {
    FEdit->LockClick(false);
    FEdit->LockChangeEvents(false, false);
  }
  silent_scope(const silent_scope&) = delete;
  silent_scope& operator=(const silent_scope&) = delete;

private:
  TkxCustomEdit* FEdit;
};

} // namespace

// --- set-up and loading ----------------------------------------------------------------------

TkxCustomEditPropertiesClass TkxCustomCheckBox::GetPropertiesClass() const {
  return TkxCustomCheckBoxProperties::StaticClass();
}

TkxCustomEditPropertiesClass TkxCheckBox::GetPropertiesClass() const { return TkxCheckBoxProperties::StaticClass(); }

// The cast is unchecked and relies on FViewInfo having been created as a check box view info.
TkxCustomCheckBoxViewInfo* TkxCustomCheckBox::GetCheckBoxViewInfo() const {
  return static_cast<TkxCustomCheckBoxViewInfo*>(FViewInfo);
}

void TkxCustomCheckBox::InitializeEdit() {
  inherited::InitializeEdit();
  // Without double clicks, the second press of a quick pair arrives as an ordinary press, so two
  // fast clicks toggle twice.
  FControlStyle.Exclude(csDoubleClicks);
  FControlStyle.Include(csParentBackground);
  SetWidth(121);
  Variant value;
  // The value for unchecked is asked of the properties, since they decide which edit value stands
  // for each state.
  PrepareEditValue(static_cast<int>(cbsUnchecked), value, false);
  SetEditValue(value);
}

void TkxCustomCheckBox::Loaded() {
  // Marks the time spent in this method, when ActionChange must still respect a streamed state
  // although the loading flag may already be down. Both flags are cleared on the normal path and
  // on an exception.
  FIsLoaded = true;
  try {
    silent_scope silent(this);
    // Must come before SetState, which only records the state again as long as the box counts as
    // loading.
    inherited::Loaded();
    if (FIsLoadingStateAssigned)
      SetState(FLoadingState);
    else if (!HasBlobValue())
      SetState(cbsUnchecked);
  } catch (...) {
    FIsLoaded = false;
    FIsLoadingStateAssigned = false;
    throw;
  }
  FIsLoaded = false;
  FIsLoadingStateAssigned = false;
}

// --- the state -------------------------------------------------------------------------------

void TkxCustomCheckBox::PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  // A display value that is not ordinal is passed as -1, which is none of the three states, and
  // the properties choose the edit value for it.
  AEditValue = GetActiveProperties()->GetEditValueOfState(VarIsOrdinal(ADisplayValue) ? ADisplayValue.AsInteger() : -1);
}

TkxCheckBoxState TkxCustomCheckBox::GetState() {
  // While loading, a state already read is reported from the record, since the edit value does not
  // hold it yet.
  if (IsLoading() && FIsLoadingStateAssigned) return FLoadingState;
  return GetActiveProperties()->GetEditValueState(GetEditValue());
}

void TkxCustomCheckBox::SetState(TkxCheckBoxState AValue) {
  // The properties that map states to values may not be read yet, so the state is only recorded
  // and Loaded applies it. If it is set more than once, the last one counts.
  if (IsLoading()) {
    FLoadingState = AValue;
    FIsLoadingStateAssigned = true;
    return;
  }
  // Setting the present state does nothing, so it raises no click or change event.
  if (AValue == GetState()) return;
  Variant value;
  PrepareEditValue(static_cast<int>(AValue), value, false);
  SetInternalEditValue(value);
}

// With an action, the state is stored only if it differs from what the action's Checked gives. A
// checked box on a checked action is left out; a grayed box differs from both and is stored.
bool TkxCustomCheckBox::StoresState() {
  auto* action = dynamic_cast<TCustomAction*>(GetAction());
  return !action || (action->GetChecked() ? cbsChecked : cbsUnchecked) != GetState();
}

// OnClick, the change events and posting may free the box.
void TkxCustomCheckBox::ToggleState() {
  {
    // Holds the change events back until Release, where handlers run and may free the box. That is
    // why Alive is asked before the flag is touched and again after Release.
    detail::change_events_lock locked(this);
    FKeyboardAction = true;
    try {
      // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it the box
      // alternates between unchecked and checked, and a grayed state set from code still leads to
      // checked.
      switch (GetState()) {
      case cbsUnchecked:
        SetState(GetActiveProperties()->GetAllowGrayed() ? cbsGrayed : cbsChecked);
        break;
      case cbsChecked:
        SetState(cbsUnchecked);
        break;
      case cbsGrayed:
        SetState(cbsChecked);
        break;
      }
    } catch (...) {
      if (locked.Alive()) FKeyboardAction = false;
      throw;
    }
    if (!locked.Alive()) return;
    FKeyboardAction = false;
    locked.Release();
    if (!locked.Alive()) return;
  }
  // Posting waits until the events have been released, so handlers see the new state before it is
  // posted.
  if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue() && ValidateEdit(true))
    InternalPostEditValue(false);
}

void TkxCustomCheckBox::StoreEditValue(const Variant& AValue, bool AFlag) {
  TkxCustomCheckBoxProperties* properties = GetActiveProperties();
  // Taken before the inherited call changes the value. States are compared rather than values, so
  // replacing one value by another that means the same state raises no click.
  const TkxCheckBoxState before = properties->GetEditValueState(GetEditValue());
  // OnEditing, asked there for the user's toggle, and the text's handlers may free the box.
  detail::object_watch self(this);
  inherited::StoreEditValue(AValue, AFlag);
  if (!self.alive()) return;
  const TkxCheckBoxState after = properties->GetEditValueState(GetEditValue());
  if (after != before) {
    // Updated before the handlers run, so a repaint they cause shows the new state.
    GetCheckBoxViewInfo()->State = after;
    Click();
    if (!self.alive()) return;
    NotifyChange();
    if (!self.alive()) return;
  }
  // Done even when the state is unchanged.
  ShortRefreshContainer(false);
}

void TkxCustomCheckBox::ApplyPropertiesChange(TObject* ASender) {
  TkxCustomCheckBoxProperties* properties = GetActiveProperties();
  // A caption of an older stream becomes the text once.
  if (properties->GetIsCaptionAssigned()) {
    // Cleared before SetText, so that a further properties change raised from there does not copy
    // the caption again.
    properties->ClearCaptionAssigned();
    SetText(properties->GetCaption());
  }
  TkxCustomCheckBoxViewInfo* viewInfo = GetCheckBoxViewInfo();
  // The edit value may be the same and still mean another state, because the properties decide the
  // mapping. The view info holds the state last shown, which makes the difference visible here.
  const TkxCheckBoxState state = GetState();
  if (viewInfo->State != state) {
    viewInfo->State = state;
    InvalidateCheckRect();
    if (!AreChangeEventsLocked()) {
      detail::object_watch self(this);
      Click();
      if (!self.alive()) return;
      NotifyChange();
      if (!self.alive()) return;
    }
  }
  inherited::ApplyPropertiesChange(ASender);
}

// Used for changes that come from the action, so that they do not raise OnClick or the change
// events as a user's toggle would.
void TkxCustomCheckBox::SetCheckedSilently(bool AValue) {
  silent_scope silent(this);
  SetChecked(AValue);
}

void TkxCustomCheckBox::InvalidateCheckRect() {
  if (HandleAllocated()) InvalidateRect(GetCheckBoxViewInfo()->CheckBoxRect, false);
}

// --- keyboard and mouse ----------------------------------------------------------------------

void TkxCustomCheckBox::ProcessKeyDown(WORD& AKey, TShiftState AShift) {
  detail::object_watch self(this);
  inherited::ProcessKeyDown(AKey, AShift);
  if (!self.alive()) return;
  TkxCustomCheckBoxViewInfo* viewInfo = GetCheckBoxViewInfo();
  // Space presses the box only from the normal or hot state, so repeated key-downs while it is
  // held have no further effect here. The toggle itself waits for the key to be released.
  if (AKey != VK_SPACE || (viewInfo->CheckBoxState != ecsNormal && viewInfo->CheckBoxState != ecsHot)) return;
  FIsCheckPressed = true;
  viewInfo->CheckBoxState = ecsPressed;
  ShortRefreshContainer(false);
  AKey = 0;
}

void TkxCustomCheckBox::ProcessKeyPress(WideChar& AKey) {
  inherited::ProcessKeyPress(AKey);
  // Serves an in-place box that receives the space character without having been pressed by a
  // key-down. If it is pressed, the key-up will toggle it, and toggling here as well would undo
  // that.
  if (AKey == u' ' && IsInplace() && GetCheckBoxViewInfo()->CheckBoxState < ecsPressed) {
    ToggleState();
    AKey = 0;
  }
}

void TkxCustomCheckBox::ProcessKeyUp(WORD& AKey, TShiftState AShift) {
  detail::object_watch self(this);
  inherited::ProcessKeyUp(AKey, AShift);
  if (!self.alive()) return;
  TkxCustomCheckBoxViewInfo* viewInfo = GetCheckBoxViewInfo();
  if (AKey != VK_SPACE || viewInfo->CheckBoxState != ecsPressed) return;
  FIsCheckPressed = false;
  // Going to normal rather than hot matters: ProcessViewInfoChanges reads a step from pressed to
  // hot as a mouse release and would toggle too. ToggleState comes last because it may free the
  // box.
  viewInfo->CheckBoxState = ecsNormal;
  InvalidateCheckRect();
  ToggleState();
}

void TkxCustomCheckBox::HandleFocusExit() {
  // With the focus gone, the key-up for a held Space may go elsewhere, so the pressed mark is
  // dropped here.
  FIsCheckPressed = false;
  inherited::HandleFocusExit();
}

void TkxCustomCheckBox::ProcessViewInfoChanges() {
  detail::object_watch self(this);
  inherited::ProcessViewInfoChanges();
  if (!self.alive()) return;
  TkxCustomCheckBoxViewInfo* viewInfo = GetCheckBoxViewInfo();
  // Pressed followed by hot means the button was released over the check box. A release elsewhere
  // does not end in hot, so dragging off the box cancels the toggle.
  if (viewInfo->CheckBoxLastState == ecsPressed && viewInfo->CheckBoxState == ecsHot) ToggleState();
}

// The toggle on release is the box's click: the platform's own click would come twice.
void TkxCustomCheckBox::HandleWmLButtonUp(TWMMouse& AMessage) {
  // Has to precede the inherited handler, which raises Click when it finds this flag set.
  FControlState.Exclude(csClicked);
  DispatchInherited(StaticClass(), AMessage);
}

void TkxCustomCheckBox::HandleCheckBoxDialogChar(TCMDialogChar& AMessage) {
  if (IsAccel(AMessage.CharCode, GetText()) && CanFocus()) {
    detail::object_watch self(this);
    SetFocus();
    // Toggles only if the focus really arrived, since a handler of the control losing it may move
    // it elsewhere or free the box. The key counts as handled either way.
    if (self.alive() && Focused()) ToggleState();
    AMessage.Result = 1;
    return;
  }
  DispatchInherited(StaticClass(), AMessage);
}

// --- the container's questions -----------------------------------------------------------------

void TkxCustomCheckBox::NotifyTextChanged() {
  inherited::NotifyTextChanged();
  ShortRefreshContainer(false);
}

TkxContainerStyleValues TkxCustomCheckBox::GetNotPublishedStyleValues() const {
  TkxContainerStyleValues result = inherited::GetNotPublishedStyleValues();
  result.Include(kxcsvEdges);
  return result;
}

TkxEditStateColorKind TkxCustomCheckBox::GetSkinPaintState() { return GetEnabled() ? esckNormal : esckDisabled; }

bool TkxCustomCheckBox::UsesTransparentBorder() {
  return (!IsInplace() && !GetActiveProperties()->HasOwnBorder()) || inherited::UsesTransparentBorder();
}

void TkxCustomCheckBox::GetShadowBounds(TRect& R) {
  if (!IsInplace() && !GetActiveProperties()->HasOwnBorder() && FViewInfo->NativeStyle &&
      GetActiveStyle()->GetTransparentBorder()) {
    // The shadow follows the client area less two pixels on each side: 100 by 20 becomes 96 by 16.
    R = FViewInfo->ClientRect;
    R.Inflate(-2, -2);
    return;
  }
  inherited::GetShadowBounds(R);
}

bool TkxCustomCheckBox::HasTransparentContent() {
  return GetParentBackground() && !IsInplace() && !GetTransparent();
}

// --- the action --------------------------------------------------------------------------------

TControlActionLinkClass TkxCustomCheckBox::GetActionLinkClass() const {
  return TkxCheckBoxActionLink::StaticClass();
}

void TkxCustomCheckBox::ActionChange(TObject* ASender, bool ACheckDefaults) {
  inherited::ActionChange(ASender, ACheckDefaults);
  // A state read from the stream wins over the action's, both while loading and during Loaded.
  if ((IsLoading() || FIsLoaded) && FIsLoadingStateAssigned) return;
  if (auto* action = dynamic_cast<TCustomAction*>(ASender))
    if (!ACheckDefaults || !GetChecked()) SetCheckedSilently(action->GetChecked());
}

void TkxCheckBoxActionLink::AssignClient(TObject* AClient) {
  inherited::AssignClient(AClient);
  // Null for a client that is not a check box; IsCheckedLinked tests for that before using it.
  FCheckBox = dynamic_cast<TkxCustomCheckBox*>(AClient);
}

// The box follows the action only while the two agree. A grayed box matches neither value of
// Checked and so counts as not linked.
bool TkxCheckBoxActionLink::IsCheckedLinked() {
  return inherited::IsCheckedLinked() && FCheckBox && FCheckBox->GetState() != cbsGrayed &&
         FCheckBox->GetChecked() == CustomAction()->GetChecked();
}

void TkxCheckBoxActionLink::SetChecked(bool AValue) {
  // A box whose state was set apart from the action keeps it.
  if (IsCheckedLinked()) FCheckBox->SetCheckedSilently(AValue);
}
