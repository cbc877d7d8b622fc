// The stand-alone data binding and the change-events catcher.

#include "editors/kxEdit.h"

// --- TkxEditChangeEventsCatcher ------------------------------------------------------------

KX_CLASS_INFO(TkxEditChangeEventsCatcher) {}

// Locks nest. Only the outermost lock clears the flags, so events noted during an outer lock
// survive an inner one. After two locks, the first unlock brings the count to 1 and raises
// nothing; the second reaches 0, and its AInvokeChangedOnUnlock alone decides.
void TkxEditChangeEventsCatcher::Lock(bool ALock, bool AInvokeChangedOnUnlock) {
  if (ALock) {
    if (FLockCount == 0) FOnChangeEvent = FOnEditValueChangedEvent = false;
    ++FLockCount;
    return;
  }
  // A surplus unlock is ignored, so the count never falls below zero.
  if (FLockCount == 0) return;
  if (--FLockCount == 0 && AInvokeChangedOnUnlock) InvokeEditChangedEvents();
}

void TkxEditChangeEventsCatcher::InvokeEditChangedEvents() {
  if (FEdit->IsLoading() || FEdit->IsDestroying()) return;
  TkxCustomEditProperties* active = FEdit->GetActiveProperties();
  // Each is cleared before it is raised: a raising handler does not get it a second time.
  if (FOnChangeEvent && (FEdit->GetProperties()->GetOnChange() || active->GetOnChange())) {
    FOnChangeEvent = false;
    // The catcher goes with an editor that its handler frees.
    detail::object_watch edit(FEdit);
    FEdit->CallOnChange();
    if (!edit.alive()) return;
  }
  // Read again, as the OnChange handler may have given the editor other properties.
  active = FEdit->GetActiveProperties();
  if (FOnEditValueChangedEvent &&
      (FEdit->GetProperties()->GetOnEditValueChanged() || active->GetOnEditValueChanged())) {
    FOnEditValueChangedEvent = false;
    FEdit->CallOnEditValueChanged();
  }
}

// --- TkxEditDataBinding --------------------------------------------------------------------

KX_CLASS_INFO(TkxEditDataBinding) {}

TkxEditDataBinding::TkxEditDataBinding(TkxCustomEdit* AEdit) : FEdit(AEdit) {}

void TkxEditDataBinding::AfterConstruction() {
  inherited::AfterConstruction();
  // GetIsDataAvailable uses the provider without a null test, so it must not be called before this
  // has run. The provider gets no owner, so the destructor frees it.
  FIDefaultValuesProvider = GetDefaultValuesProviderClass().Create(static_cast<TPersistent*>(nullptr));
}

TkxEditDataBinding::~TkxEditDataBinding() { FreeAndNil(FIDefaultValuesProvider); }

TPersistent* TkxEditDataBinding::GetOwner() { return FEdit; }

TClassOf<TkxCustomEditDefaultValuesProvider> TkxEditDataBinding::GetDefaultValuesProviderClass() const {
  return TkxCustomEditDefaultValuesProvider::StaticClass();
}

// With a repository item, the provider change is bracketed by an update closed with false, and
// this editor is then told directly through ApplyPropertiesChange. The catch branch closes the
// bracket too, so the update count stays balanced.
void TkxEditDataBinding::DefaultValuesChanged() {
  TkxCustomEditProperties* properties = FEdit->GetActiveProperties();
  if (!FEdit->GetRepositoryItem()) {
    properties->ProviderChanged();
    return;
  }
  properties->BeginUpdate();
  try {
    properties->ProviderChanged();
  } catch (...) {
    properties->EndUpdate(false);
    throw;
  }
  properties->EndUpdate(false);
  FEdit->ApplyPropertiesChange(properties);
}

Variant TkxEditDataBinding::GetDisplayValue() {
  String text;
  FEdit->GetEditDisplayText(text);
  return text;
}

bool TkxEditDataBinding::GetIsDataAvailable() { return FIDefaultValuesProvider->IsDataAvailable(); }

// Editing and modified are one flag here: EnterEditMode turns both on at once.
bool TkxEditDataBinding::GetEditing() { return FEdit->GetModifiedAfterEnter(); }

bool TkxEditDataBinding::GetModified() { return FEdit->GetModifiedAfterEnter(); }

Variant TkxEditDataBinding::GetStoredValue() { return FEdit->GetEditValue(); }

void TkxEditDataBinding::ResetValue() { FEdit->ResetEditValue(); }

void TkxEditDataBinding::SetDisplayValue(const Variant& AValue) { FEdit->ShowDisplayValue(AValue); }

// There is no data source to refuse the edit, so this cannot fail.
bool TkxEditDataBinding::EnterEditMode() {
  FEdit->SetModifiedAfterEnter(true);
  return true;
}

// Once the user has changed the value at run time, it is no longer open to this check.
bool TkxEditDataBinding::CanCheckEditorValue() {
  return FEdit->IsDesigning() || !FEdit->GetModifiedAfterEnter();
}

void TkxEditDataBinding::SetModified() {
  // A change made while the editor lacks the focus does not count as the user's edit.
  if (FEdit->Focused()) FEdit->SetModifiedAfterEnter(true);
}

void TkxEditDataBinding::UpdateDisplayValue() { FEdit->SynchronizeDisplayValue(); }
