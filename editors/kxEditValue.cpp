// The editor's value: storing it, the change events, the modified flags, edit mode, validation,
// posting and reset.

#include <exception>
#include <utility>

#include "editors/kxEdit.h"

#include "platform/framework/Forms.h"
#include "platform/rtl/Exceptions.h"

using detail::change_events_lock;
using flag_scope = detail::owned_flag_scope;

// Holds the change events back from construction until Release or destruction. FUncaught keeps the
// number of exceptions in flight at this moment, so the destructor can tell a new one from one
// that was already unwinding: with 1 at the start and 1 at the end, the scope ended normally.
detail::change_events_lock::change_events_lock(TkxCustomEdit* AEdit)
    : FEditor(AEdit), FEdit(AEdit), FUncaught(std::uncaught_exceptions()) {
  FEditor->LockChangeEvents(true);
}

// Declared noexcept(false) because delivering the held events runs handlers, and on a normal exit
// their exceptions must reach the caller. After Release, or once the editor is freed, there is
// nothing left to unlock.
detail::change_events_lock::~change_events_lock() noexcept(false) {
  if (!FLocked || !FEdit.alive()) return;
  // Unwinding already: the events are delivered, but theirs must not end the program.
  if (std::uncaught_exceptions() > FUncaught) {
    try {
      FEditor->LockChangeEvents(false, true);
    } catch (...) {
    }
  } else {
    FEditor->LockChangeEvents(false, true);
  }
}

void detail::change_events_lock::Release() {
  // The flag is cleared before the unlock, so a handler that throws from here does not make the
  // destructor unlock a second time.
  if (!std::exchange(FLocked, false) || !FEdit.alive()) return;
  FEditor->LockChangeEvents(false, true);
}

// --- storing the value ---------------------------------------------------------------------

void TkxCustomEdit::SetEditValue(const Variant& AValue) {
  // While OnEditing runs or the binding enters edit mode, DoEditing holds this lock and
  // assignments are silently dropped.
  if (FEditValueChangingLockCount > 0) return;
  detail::object_watch self(this);
  LockClick(true);
  try {
    // Only a keyboard action has to ask DoEditing for leave; a value set by the program is stored
    // directly. The click lock around it is released on both ways out, unless the editor was
    // freed.
    if (!FKeyboardAction || DoEditing()) StoreEditValue(AValue, true);
  } catch (...) {
    if (self.alive()) LockClick(false);
    throw;
  }
  if (self.alive()) LockClick(false);
}

// The same gate as SetEditValue, but without the click lock.
void TkxCustomEdit::SetInternalEditValue(const Variant& AValue) {
  if (FEditValueChangingLockCount > 0) return;
  if (!FKeyboardAction || DoEditing()) StoreEditValue(AValue, true);
}

void TkxCustomEdit::SetValidatableEditValue(const Variant& AEditValue) {
  // Makes the assignment count as typed by the user: DoEditing is asked, and StoreEditValue marks
  // the value as modified since entry instead of clearing the flags.
  flag_scope keyboard(this, FKeyboardAction, true);
  SetEditValue(AEditValue);
}

void TkxCustomEdit::StoreEditValue(const Variant& AValue, bool) {
  if (FKeyboardAction && !DoEditing()) return;
  TkxCustomEditProperties* properties = GetActiveProperties();
  // Compared before FEditValue is overwritten. Properties that cannot compare values leave this
  // false, so no event is raised from here for them.
  const bool changed = properties->CanCompareEditValue() && !kxVariantsMatchComparable(AValue, FEditValue);
  FEditValue = AValue;
  // The inner edit's new text may already tell a handler, which may free the editor.
  detail::object_watch self(this);
  SynchronizeDisplayValue();
  if (!self.alive()) return;
  // The flags are brought up to date even when the value is the same; only the events depend on a
  // real change.
  if (FKeyboardAction)
    SetModifiedAfterEnter(true);
  else
    SetEditModified(false);
  if (!changed) return;
  NotifyEditValueChanged();
  // An inner edit that reports its own changes already leads to NotifyChange through
  // InnerEditChanged, so calling it here too would raise OnChange twice.
  if (self.alive() && !GetActiveProperties()->InnerEditReportsChanges()) NotifyChange();
}

Variant TkxCustomEdit::GetEditingValue() {
  // While the user has typed something not yet validated, the pending value is returned instead of
  // the stored one.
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
  // Calls nest by counting, and a surplus unlock is ignored instead of taking the count below
  // zero.
  if (ALock)
    ++FClickLockCount;
  else if (FClickLockCount > 0)
    --FClickLockCount;
}

void TkxCustomEdit::LockEditValueChanging(bool ALock) {
  // Counted like the click lock. Above zero, SetEditValue and SetInternalEditValue return without
  // storing.
  if (ALock)
    ++FEditValueChangingLockCount;
  else if (FEditValueChangingLockCount > 0)
    --FEditValueChangingLockCount;
}

void TkxCustomEdit::NotifyChange() {
  if (IsLoading() || IsDestroying()) return;
  TkxCustomEditProperties* properties = GetActiveProperties();
  if (FProperties->GetOnChange() || properties->GetOnChange()) {
    // Under a lock the event is just noted in the catcher, so several changes leave a single flag.
    if (AreChangeEventsLocked()) {
      FChangeEventsCatcher->FOnChangeEvent = true;
    } else {
      detail::object_watch self(this);
      CallWithModifiedState(IsInplace(), [this] { CallOnChange(); });
      if (!self.alive()) return;
    }
  }
  // Read again because a handler may have run in between. Properties that can compare get their
  // value event from StoreEditValue, so only those that cannot get it here.
  properties = GetActiveProperties();
  if (!properties->InnerEditReportsChanges() && !properties->CanCompareEditValue()) NotifyEditValueChanged();
}

void TkxCustomEdit::NotifyEditValueChanged() {
  if (IsLoading() || IsDestroying()) return;
  if (!FProperties->GetOnEditValueChanged() && !GetActiveProperties()->GetOnEditValueChanged()) return;
  if (AreChangeEventsLocked())
    FChangeEventsCatcher->FOnEditValueChangedEvent = true;
  else
    CallWithModifiedState(IsInplace(), [this] { CallOnEditValueChanged(); });
}

// An in-place editor shows its handlers the value as modified; a handler that frees the editor
// leaves no flags to put back.
void TkxCustomEdit::CallWithModifiedState(bool AMarkModified, const std::function<void()>& ACall) {
  if (!AMarkModified) {
    ACall();
    return;
  }
  detail::object_watch self(this);
  // Saved on a stack, so nested calls each get back their own pair. Flags of false and false
  // appear as true and true to the handler and are false and false again afterwards.
  SaveModifiedState();
  FModified = FModifiedAfterEnter = true;
  try {
    ACall();
  } catch (...) {
    if (self.alive()) RestoreModifiedState();
    throw;
  }
  if (self.alive()) RestoreModifiedState();
}

void TkxCustomEdit::InnerEditChanged(TObject*) {
  // A change with the focus counts as the user's typing. Without it the data binding is marked
  // instead, unless the properties are just being changed.
  if (Focused())
    SetModifiedAfterEnter(true);
  else if (!GetActiveProperties()->IsChanging())
    FDataBinding->SetModified();
  NotifyChange();
}

// --- modified flags ------------------------------------------------------------------------

void TkxCustomEdit::SetEditModified(bool AValue) {
  FModified = AValue;
  // Clearing takes both flags, because a value modified since entry is also a modified one;
  // setting leaves FModifiedAfterEnter as it was.
  if (!AValue) FModifiedAfterEnter = false;
}

void TkxCustomEdit::SetModifiedAfterEnter(bool AValue) {
  FModifiedAfterEnter = AValue;
  // A new modification makes the last validation obsolete, so ValidateEdit will run again. Passing
  // false leaves FModified alone.
  if (AValue) {
    FModified = true;
    FIsEditValidated = false;
  }
}

void TkxCustomEdit::SaveModifiedState() { FPrevModifiedList.push_back({FModified, FModifiedAfterEnter}); }

void TkxCustomEdit::RestoreModifiedState() {
  // Each restore takes back the latest save, so the two have to be called in pairs.
  if (FPrevModifiedList.empty()) return;
  FModified = FPrevModifiedList.back().Modified;
  FModifiedAfterEnter = FPrevModifiedList.back().ModifiedAfterEnter;
  FPrevModifiedList.pop_back();
}

// --- edit mode -----------------------------------------------------------------------------

bool TkxCustomEdit::IsEditingAllowed() {
  TkxCustomEditProperties* properties = GetActiveProperties();
  // In place the properties decide alone. Otherwise an explicitly stored read-only setting wins,
  // and without one the data binding's provider must agree on both questions.
  if (IsInplace()) return properties->IsEditable();
  if (properties->IsReadOnlyStored()) return !properties->GetReadOnly();
  IkxEditDefaultValuesProvider* provider = FDataBinding->GetIDefaultValuesProvider();
  return provider->DefaultCanModify() && provider->CanSetEditMode();
}

// An OnEditing handler that frees the editor refuses the edit.
bool TkxCustomEdit::DoEditing() {
  if (!CanStartEditing()) return false;
  // A binding already modified has been through this before, so OnEditing is not asked again.
  if (FDataBinding->GetModified()) return true;
  if (!IsEditingAllowed()) return false;
  flag_scope settingEditMode(this, FEditModeSetting, true);
  detail::object_watch self(this);
  auto ask_handler = [this, &self] {
    bool canEdit = true;
    if (!FOnEditing) return canEdit;
    // An assignment to the value by the handler is dropped while it is being asked. If it frees
    // the editor, the lock must not be touched again.
    LockEditValueChanging(true);
    try {
      FOnEditing(this, canEdit);
    } catch (...) {
      if (self.alive()) LockEditValueChanging(false);
      throw;
    }
    if (!self.alive()) return false;
    LockEditValueChanging(false);
    return canEdit;
  };
  if (IsInplace()) return ask_handler();
  // Read before the handler runs, since the handler itself may change the binding's edit state.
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

// A handler on the way (OnValidate, the focus moved back, the value stored) that frees the editor
// leaves nothing valid to go on with.
bool TkxCustomEdit::ValidateEdit(bool ARaiseExceptionOnError) {
  // Nothing typed since entry, already validated or validation locked: the value counts as valid.
  if (!FModifiedAfterEnter || FIsEditValidated || FLockValidate > 0) return true;
  detail::object_watch self(this);
  flag_scope validating(this, FIsEditValidating, true);
  String text;
  GetEditDisplayText(text);
  Variant displayValue = text;
  String errorText;
  bool error = false;
  ValidateDisplayText(displayValue, errorText, error);
  if (!self.alive()) return false;
  // The text a handler put in place of the typed one is shown, selected.
  auto restore_text = [&] {
    if (!self.alive()) return;
    String shown;
    GetEditDisplayText(shown);
    // The text is redrawn and selected only when it differs from the one now shown.
    if (kxTextEquals(shown, VarToStr(displayValue), true)) return;
    ShowDisplayValue(displayValue);
    if (!self.alive()) return;
    if (GetVisible()) SelectAll();
    if (!IsEditClass()) UpdateDrawValue();
  };
  if (error) {
    if (!ARaiseExceptionOnError) {
      restore_text();
      return false;
    }
    // The report may move the focus, select the text and throw, so the text is put back after it
    // and the exception then goes on.
    try {
      ReportValidationError(errorText, true);
    } catch (...) {
      restore_text();
      throw;
    }
    restore_text();
    return false;
  }
  // A refused edit is no validation error: the typed text is not applied, yet the result is true
  // as long as the editor lives.
  if (FKeyboardAction && !DoEditing()) return self.alive();
  ApplyDisplayValue(displayValue);
  if (!self.alive()) return false;
  if (!IsInplace() && !Focused()) SetModifiedAfterEnter(false);
  // Set last, because a SetModifiedAfterEnter(true) on the way would clear it again.
  FIsEditValidated = true;
  return true;
}

void TkxCustomEdit::ReportValidationError(const String& AErrorText, bool ARaiseAbort) {
  if (!CanFocus()) {
    // With no way to bring the user back here, the value is marked validated so that it is not
    // reported again and again.
    FIsEditValidated = true;
  } else if (GetVisible()) {
    if (!Focused()) {
      detail::object_watch self(this);
      {
        // Keeps ProcessExit from validating once more while the focus is on its way back.
        flag_scope processing(this, FValidateErrorProcessing, true);
        if (FInnerEdit)
          FInnerEdit->GetControl()->SetFocus();
        else
          SetFocus();
      }
      // A handler of the focus change freed the editor: nobody is left to tell.
      if (!self.alive()) return;
    }
    SelectAll();
  }
  if (GetActiveProperties()->GetBeepOnError()) MessageBeep(0);
  // A text becomes a validation error. Without one ARaiseAbort ends the operation silently, and
  // with both absent the call returns, which InternalPostEditValue uses to rethrow its own error.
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
  detail::object_watch self(this);
  if (AValidateEdit) {
    // Posting is not a keyboard action, so validation here does not ask DoEditing.
    flag_scope keyboard(this, FKeyboardAction, false);
    if (!ValidateEdit(true)) return;
  }
  try {
    BeginPosting();
    try {
      // In place the owner stores the value in its event and the flags are cleared; a stand-alone
      // editor writes to its binding only if that is modified.
      if (IsInplace()) {
        InvokeEvent(FOnPostEditValue, this);
        if (self.alive()) SetEditModified(false);
      } else if (FDataBinding->GetModified()) {
        FDataBinding->SetStoredValue(GetEditValue());
      }
    } catch (...) {
      if (self.alive()) EndPosting();
      throw;
    }
    if (self.alive()) EndPosting();
  } catch (...) {
    // The handler's error outlives the editor it freed.
    if (!self.alive()) throw;
    // Either the error is swallowed, or the editor is focused, selected and the original exception
    // passed on.
    if (!RaisesPostErrors()) return;
    ReportValidationError(String(), false);
    throw;
  }
}

void TkxCustomEdit::ForcePostEditValue() {
  if (!DoEditing()) return;
  SetModifiedAfterEnter(true);
  // Must follow SetModifiedAfterEnter(true), which clears this flag.
  FIsEditValidated = true;
  detail::object_watch self(this);
  try {
    InternalPostEditValue(false);
  } catch (...) {
    if (self.alive()) SetModifiedAfterEnter(false);
    throw;
  }
  if (self.alive()) SetModifiedAfterEnter(false);
}

// --- reset ---------------------------------------------------------------------------------

void TkxCustomEdit::ResetEditValue() {
  if (!FModifiedAfterEnter || !GetActiveProperties()->IsResetEditClass()) return;
  change_events_lock locked(this);
  FModifiedAfterEnter = false;
  SetInternalEditValue(FPrevEditValue);
  if (!locked.Alive()) return;
  // Outside a keyboard action StoreEditValue has just cleared FModified, so it is set again for
  // the restored value.
  SetEditModified(true);
  SelectAll();
  if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
}

// --- the focus cycle and the keys' steps -----------------------------------------------------

void TkxCustomEdit::ProcessEnter() {
  detail::object_watch self(this);
  // Whatever the enter events and the refresh do to the flags is undone below, so entering alone
  // never counts as a modification.
  SaveModifiedState();
  try {
    // The platform's enter handling: DoEnter itself leads here.
    inherited::DoEnter();
    if (!self.alive()) return;
    if (RefreshesDisplayOnFocus()) FDataBinding->UpdateDisplayValue();
    if (!self.alive()) return;
    // ResetEditValue goes back to this snapshot.
    if (GetActiveProperties()->IsResetEditClass()) FPrevEditValue = GetEditValue();
    if (RefreshesDisplayOnFocus()) SynchronizeDisplayValue();
  } catch (...) {
    if (self.alive()) RestoreModifiedState();
    throw;
  }
  if (!self.alive()) return;
  RestoreModifiedState();
  FModifiedAfterEnter = false;
}

void TkxCustomEdit::ProcessExit(bool AInvokeOnExit) {
  // Losing the focus while a validation error moves it back must not start a second round.
  if (IsDestroying() || FValidateErrorProcessing) return;
  detail::object_watch self(this);
  SaveModifiedState();
  try {
    flag_scope hiding(this, FIsHiding, true);
    {
      change_events_lock locked(this);
      // Throws on a bad value, so posting and OnExit are skipped and the flags restored.
      ValidateEdit(true);
      if (!locked.Alive()) return;
      if (!IsInplace() && CanPostEditValue()) InternalPostEditValue(false);
      if (!locked.Alive()) return;
      // Delivers the held events now, before the refresh, so that an editor freed by a handler is
      // noticed on the next line.
      locked.Release();
      if (!locked.Alive()) return;
    }
    if (RefreshesDisplayOnFocus()) FDataBinding->UpdateDisplayValue();
    if (!self.alive()) return;
    // Laying the editor out may raise a handler that frees it.
    UpdateDrawValue();
    if (!self.alive()) return;
    ShortRefreshContainer(false);
    if (!self.alive()) return;
  } catch (...) {
    if (self.alive()) RestoreModifiedState();
    throw;
  }
  RestoreModifiedState();
  if (AInvokeOnExit) inherited::DoExit();
  if (self.alive()) SetModifiedAfterEnter(false);
}

void TkxCustomEdit::ClearByKey() {
  detail::object_watch self(this);
  {
    // Declared before the keyboard flag and so destroyed after it: the events go out once the flag
    // is back.
    change_events_lock locked(this);
    flag_scope keyboard(this, FKeyboardAction, true);
    Variant value;
    GetEmptyValue(value);
    SetInternalEditValue(value);
    if (!self.alive()) return;
    if (GetActiveProperties()->GetImmediatePost() && CanPostEditValue()) InternalPostEditValue(false);
  }
  // Comes after the block because storing a value by keyboard clears this flag.
  if (self.alive()) FIsEditValidated = true;
}

void TkxCustomEdit::ValidateAndPostByEnter() {
  change_events_lock locked(this);
  // ValidateEdit returns false when a handler freed the editor, so nothing after it touches the
  // object. The value has just been validated, hence the false.
  if (ValidateEdit(true) && CanPostEditValue()) InternalPostEditValue(false);
}

void TkxCustomEdit::ResetByEscape() {
  change_events_lock locked(this);
  FDataBinding->ResetValue();
  // Still counts as modified after the reset, but only if the editor survived it.
  if (locked.Alive()) SetEditModified(true);
}
