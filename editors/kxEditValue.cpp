// The editor's value: storing it, the change events, the modified flags, edit mode, validation,
// posting and reset.

#include <exception>

#include "editors/kxEdit.h"

#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"

namespace {

// Change events locked for a scope and released on every way out of it, delivering what was
// recorded meanwhile: a raising step must not leave every later OnChange recorded, never fired.
class change_events_lock {
public:
  explicit change_events_lock(TkxCustomEdit* AEdit) : FEdit(AEdit) { FEdit->LockChangeEvents(true); }
  ~change_events_lock() noexcept(false) {
    // Unwinding already: the events are delivered, but theirs must not end the program.
    if (std::uncaught_exceptions() > FUncaught) {
      try {
        FEdit->LockChangeEvents(false, true);
      } catch (...) {
      }
    } else {
      FEdit->LockChangeEvents(false, true);
    }
  }
  change_events_lock(const change_events_lock&) = delete;
  change_events_lock& operator=(const change_events_lock&) = delete;

private:
  TkxCustomEdit* FEdit;
  int FUncaught = std::uncaught_exceptions();
};

// A flag raised for a scope and put back on every way out of it.
class flag_scope {
public:
  flag_scope(bool& AFlag, bool AValue) : FFlag(AFlag), FSaved(AFlag) { FFlag = AValue; }
  ~flag_scope() { FFlag = FSaved; }
  flag_scope(const flag_scope&) = delete;
  flag_scope& operator=(const flag_scope&) = delete;

private:
  bool& FFlag;
  bool FSaved;
};

} // namespace

// --- storing the value ---------------------------------------------------------------------

void TkxCustomEdit::SetEditValue(const Variant& AValue) {
  if (FEditValueChangingLockCount > 0) return;
  LockClick(true);
  try {
    if (!FKeyboardAction || DoEditing()) StoreEditValue(AValue, true);
  } catch (...) {
    LockClick(false);
    throw;
  }
  LockClick(false);
}

void TkxCustomEdit::SetInternalEditValue(const Variant& AValue) {
  if (FEditValueChangingLockCount > 0) return;
  if (!FKeyboardAction || DoEditing()) StoreEditValue(AValue, true);
}

void TkxCustomEdit::SetValidatableEditValue(const Variant& AEditValue) {
  flag_scope keyboard(FKeyboardAction, true);
  SetEditValue(AEditValue);
}

void TkxCustomEdit::StoreEditValue(const Variant& AValue, bool) {
  if (FKeyboardAction && !DoEditing()) return;
  TkxCustomEditProperties* properties = GetActiveProperties();
  const bool changed = properties->CanCompareEditValue() && !kxVariantsMatchComparable(AValue, FEditValue);
  FEditValue = AValue;
  SynchronizeDisplayValue();
  if (FKeyboardAction)
    SetModifiedAfterEnter(true);
  else
    SetEditModified(false);
  if (!changed) return;
  NotifyEditValueChanged();
  if (!GetActiveProperties()->InnerEditReportsChanges()) NotifyChange();
}

Variant TkxCustomEdit::GetEditingValue() {
  if (Focused() && !FIsEditValidated && FModifiedAfterEnter) {
    Variant value;
    GetCurrentEditingValue(value);
    return value;
  }
  return GetEditValue();
}

void TkxCustomEdit::Clear() {
  Variant value;
  GetEmptyValue(value);
  SetEditValue(value);
}

void TkxCustomEdit::Reset() { FDataBinding->ResetValue(); }

// --- change events -------------------------------------------------------------------------

void TkxCustomEdit::LockChangeEvents(bool ALock, bool AInvokeChangedOnUnlock) {
  FChangeEventsCatcher->Lock(ALock, AInvokeChangedOnUnlock);
}

void TkxCustomEdit::LockClick(bool ALock) {
  if (ALock)
    ++FClickLockCount;
  else if (FClickLockCount > 0)
    --FClickLockCount;
}

void TkxCustomEdit::LockEditValueChanging(bool ALock) {
  if (ALock)
    ++FEditValueChangingLockCount;
  else if (FEditValueChangingLockCount > 0)
    --FEditValueChangingLockCount;
}

void TkxCustomEdit::NotifyChange() {
  if (IsLoading() || IsDestroying()) return;
  TkxCustomEditProperties* properties = GetActiveProperties();
  if (FProperties->GetOnChange() || properties->GetOnChange()) {
    if (AreChangeEventsLocked()) {
      FChangeEventsCatcher->FOnChangeEvent = true;
    } else if (IsInplace()) {
      SaveModifiedState();
      FModified = FModifiedAfterEnter = true;
      try {
        CallOnChange();
      } catch (...) {
        RestoreModifiedState();
        throw;
      }
      RestoreModifiedState();
    } else {
      CallOnChange();
    }
  }
  properties = GetActiveProperties();
  if (!properties->InnerEditReportsChanges() && !properties->CanCompareEditValue()) NotifyEditValueChanged();
}

void TkxCustomEdit::NotifyEditValueChanged() {
  if (IsLoading() || IsDestroying()) return;
  if (!FProperties->GetOnEditValueChanged() && !GetActiveProperties()->GetOnEditValueChanged()) return;
  if (AreChangeEventsLocked()) {
    FChangeEventsCatcher->FOnEditValueChangedEvent = true;
  } else if (IsInplace()) {
    SaveModifiedState();
    FModified = FModifiedAfterEnter = true;
    try {
      CallOnEditValueChanged();
    } catch (...) {
      RestoreModifiedState();
      throw;
    }
    RestoreModifiedState();
  } else {
    CallOnEditValueChanged();
  }
}

void TkxCustomEdit::InnerEditChanged(TObject*) {
  if (Focused())
    SetModifiedAfterEnter(true);
  else if (!GetActiveProperties()->IsChanging())
    FDataBinding->SetModified();
  NotifyChange();
}

// --- modified flags ------------------------------------------------------------------------

void TkxCustomEdit::SetEditModified(bool AValue) {
  FModified = AValue;
  if (!AValue) FModifiedAfterEnter = false;
}

void TkxCustomEdit::SetModifiedAfterEnter(bool AValue) {
  FModifiedAfterEnter = AValue;
  if (AValue) {
    FModified = true;
    FIsEditValidated = false;
  }
}

void TkxCustomEdit::SaveModifiedState() { FPrevModifiedList.push_back({FModified, FModifiedAfterEnter}); }

void TkxCustomEdit::RestoreModifiedState() {
  if (FPrevModifiedList.empty()) return;
  FModified = FPrevModifiedList.back().Modified;
  FModifiedAfterEnter = FPrevModifiedList.back().ModifiedAfterEnter;
  FPrevModifiedList.pop_back();
}

// --- edit mode -----------------------------------------------------------------------------

bool TkxCustomEdit::IsEditingAllowed() {
  TkxCustomEditProperties* properties = GetActiveProperties();
  if (IsInplace()) return properties->IsEditable();
  if (properties->IsReadOnlyStored()) return !properties->GetReadOnly();
  IkxEditDefaultValuesProvider* provider = FDataBinding->GetIDefaultValuesProvider();
  return provider->DefaultCanModify() && provider->CanSetEditMode();
}

bool TkxCustomEdit::DoEditing() {
  if (!CanStartEditing()) return false;
  if (FDataBinding->GetModified()) return true;
  if (!IsEditingAllowed()) return false;
  flag_scope settingEditMode(FEditModeSetting, true);
  auto ask_handler = [this] {
    bool canEdit = true;
    if (!FOnEditing) return canEdit;
    LockEditValueChanging(true);
    try {
      FOnEditing(this, canEdit);
    } catch (...) {
      LockEditValueChanging(false);
      throw;
    }
    LockEditValueChanging(false);
    return canEdit;
  };
  if (IsInplace()) return ask_handler();
  const bool wasEditing = FDataBinding->GetEditing();
  bool result = ask_handler();
  if (!result) return false;
  if (wasEditing) {
    FDataBinding->SetModified();
    return true;
  }
  LockEditValueChanging(true);
  try {
    result = FDataBinding->EnterEditMode();
  } catch (...) {
    LockEditValueChanging(false);
    throw;
  }
  LockEditValueChanging(false);
  return result;
}

// --- validation ----------------------------------------------------------------------------

bool TkxCustomEdit::ValidateEdit(bool ARaiseExceptionOnError) {
  if (!FModifiedAfterEnter || FIsEditValidated || FLockValidate > 0) return true;
  flag_scope validating(FIsEditValidating, true);
  String text;
  GetEditDisplayText(text);
  Variant displayValue = text;
  String errorText;
  bool error = false;
  ValidateDisplayText(displayValue, errorText, error);
  // The text a handler put in place of the typed one is shown, selected.
  auto restore_text = [&] {
    String shown;
    GetEditDisplayText(shown);
    if (kxTextEquals(shown, VarToStr(displayValue), true)) return;
    ShowDisplayValue(displayValue);
    if (GetVisible()) SelectAll();
    if (!IsEditClass()) UpdateDrawValue();
  };
  if (error) {
    if (!ARaiseExceptionOnError) {
      restore_text();
      return false;
    }
    try {
      ReportValidationError(errorText, true);
    } catch (...) {
      restore_text();
      throw;
    }
    restore_text();
    return false;
  }
  if (FKeyboardAction && !DoEditing()) return true;
  ApplyDisplayValue(displayValue);
  if (!IsInplace() && !Focused()) SetModifiedAfterEnter(false);
  FIsEditValidated = true;
  return true;
}

void TkxCustomEdit::ReportValidationError(const String& AErrorText, bool ARaiseAbort) {
  if (!CanFocus()) {
    FIsEditValidated = true;
  } else if (GetVisible()) {
    if (!Focused()) {
      flag_scope processing(FValidateErrorProcessing, true);
      if (FInnerEdit)
        FInnerEdit->GetControl()->SetFocus();
      else
        SetFocus();
    }
    SelectAll();
  }
  if (GetActiveProperties()->GetBeepOnError()) MessageBeep(0);
  if (!AErrorText.empty()) throw EkxEditValidationError(AErrorText);
  if (ARaiseAbort) Abort();
}

// --- posting -------------------------------------------------------------------------------

bool TkxCustomEdit::CanPostEditValue() { return !IsDesigning() && FDataBinding->CanPostEditorValue(); }

void TkxCustomEdit::PostEditValue() {
  if (CanPostEditValue())
    InternalPostEditValue(true);
  else if (Focused())
    ForcePostEditValue();
}

void TkxCustomEdit::InternalPostEditValue(bool AValidateEdit) {
  if (AValidateEdit) {
    flag_scope keyboard(FKeyboardAction, false);
    if (!ValidateEdit(true)) return;
  }
  try {
    BeginPosting();
    try {
      if (IsInplace()) {
        InvokeEvent(FOnPostEditValue, this);
        SetEditModified(false);
      } else if (FDataBinding->GetModified()) {
        FDataBinding->SetStoredValue(GetEditValue());
      }
    } catch (...) {
      EndPosting();
      throw;
    }
    EndPosting();
  } catch (...) {
    if (!RaisesPostErrors()) return;
    ReportValidationError(String(), false);
    throw;
  }
}

void TkxCustomEdit::ForcePostEditValue() {
  if (!DoEditing()) return;
  SetModifiedAfterEnter(true);
  FIsEditValidated = true;
  try {
    InternalPostEditValue(false);
  } catch (...) {
    SetModifiedAfterEnter(false);
    throw;
  }
  SetModifiedAfterEnter(false);
}

// --- reset ---------------------------------------------------------------------------------

void TkxCustomEdit::ResetEditValue() {
  if (!FModifiedAfterEnter || !GetActiveProperties()->IsResetEditClass()) return;
  change_events_lock locked(this);
  FModifiedAfterEnter = false;
  SetInternalEditValue(FPrevEditValue);
  SetEditModified(true);
  SelectAll();
  if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
}

// --- the focus cycle and the keys' steps -----------------------------------------------------

void TkxCustomEdit::ProcessEnter() {
  SaveModifiedState();
  try {
    // The platform's enter handling: DoEnter itself leads here.
    inherited::DoEnter();
    if (RefreshesDisplayOnFocus()) FDataBinding->UpdateDisplayValue();
    if (GetActiveProperties()->IsResetEditClass()) FPrevEditValue = GetEditValue();
    if (RefreshesDisplayOnFocus()) SynchronizeDisplayValue();
  } catch (...) {
    RestoreModifiedState();
    throw;
  }
  RestoreModifiedState();
  FModifiedAfterEnter = false;
}

void TkxCustomEdit::ProcessExit(bool AInvokeOnExit) {
  if (IsDestroying() || FValidateErrorProcessing) return;
  SaveModifiedState();
  try {
    flag_scope hiding(FIsHiding, true);
    {
      change_events_lock locked(this);
      ValidateEdit(true);
      if (!IsInplace() && CanPostEditValue()) InternalPostEditValue(false);
    }
    if (RefreshesDisplayOnFocus()) FDataBinding->UpdateDisplayValue();
    UpdateDrawValue();
    ShortRefreshContainer(false);
  } catch (...) {
    RestoreModifiedState();
    throw;
  }
  RestoreModifiedState();
  if (AInvokeOnExit) inherited::DoExit();
  SetModifiedAfterEnter(false);
}

void TkxCustomEdit::ClearByKey() {
  {
    change_events_lock locked(this);
    flag_scope keyboard(FKeyboardAction, true);
    Variant value;
    GetEmptyValue(value);
    SetInternalEditValue(value);
    if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
  }
  FIsEditValidated = true;
}

void TkxCustomEdit::ValidateAndPostByEnter() {
  change_events_lock locked(this);
  if (ValidateEdit(true) && CanPostEditValue()) InternalPostEditValue(false);
}

void TkxCustomEdit::ResetByEscape() {
  change_events_lock locked(this);
  FDataBinding->ResetValue();
  SetEditModified(true);
}
