/*
 * Prepares ordinary editors for use in a filter row and finds the helper that does so for a given
 * properties class. A helper makes or borrows an editor, copies the column's properties into it
 * and then overrides what does not suit a row. The controller is one shared object, made on demand
 * and gone with its last registration; it resolves a properties class to a helper class, and that
 * to the helper object.
 */
#include "editors/kxFilterControlUtils.h"

namespace {

TkxFilterEditsController* filter_edits_controller = nullptr;

// Classes with the same parent share one key, so a helper registered for one of them is found for
// its siblings too. Null gives null.
TClass key_of(TClass APropertiesClass) {
  return APropertiesClass ? APropertiesClass->ClassParent() : nullptr;
}

// The properties class an editor class makes, asked of a passing editor of that class.
TkxCustomEditPropertiesClass properties_class_of(TkxCustomEditClass AEditClass) {
  TkxCustomEdit* sample = AEditClass.Create(static_cast<TComponent*>(nullptr));
  TkxCustomEditPropertiesClass result = sample->GetPropertiesClass();
  sample->Free();
  return result;
}

} // namespace

// --- TkxCustomFilterEditHelper --------------------------------------------------------------

KX_CLASS_INFO(TkxCustomFilterEditHelper) {}

// A copied event would run the original editor's handler for input made in the filter row.
void TkxCustomFilterEditHelper::ClearPropertiesEvents(TkxCustomEditProperties* AProperties) const {
  if (!AProperties) return;
  AProperties->SetOnButtonClick(nullptr);
  AProperties->SetOnChange(nullptr);
  AProperties->SetOnEditValueChanged(nullptr);
  AProperties->SetOnValidate(nullptr);
}

void TkxCustomFilterEditHelper::InitializeFilterEdit(TkxCustomEdit* AEdit,
                                                     TkxCustomEditProperties* AEditProperties) const {
  InitializeProperties(AEdit->GetActiveProperties(), AEditProperties, EditPropertiesHasButtons());
}

void TkxCustomFilterEditHelper::GetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties,
                                               Variant& V, String& S) const {
  V = AEdit->GetEditValue();
  S = AEditProperties->GetDisplayText(V, false, true);
}

// Without the extended set a string type gets the ten operators from fcoEqual to fcoNonBlanks,
// another type eight. The extended set adds four, making 14 and 12. A null value type counts as
// not a string.
TkxFilterControlOperators TkxCustomFilterEditHelper::GetSupportedFilterOperators(
    TkxCustomEditProperties*, TkxValueTypeClass AValueTypeClass, bool AExtendedSet) const {
  TkxFilterControlOperators result;
  for (int o = fcoEqual; o <= fcoNonBlanks; ++o) result.Include(static_cast<TkxFilterControlOperator>(o));
  if (AExtendedSet) result += TkxFilterControlOperators{fcoBetween, fcoNotBetween, fcoInList, fcoNotInList};
  if (!AValueTypeClass || !AValueTypeClass->IsString())
    result -= TkxFilterControlOperators{fcoLike, fcoNotLike};
  return result;
}

void TkxCustomFilterEditHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                     TkxCustomEditProperties* AEditProperties,
                                                     bool AHasButtons) const {
  // The copy comes first, because it would overwrite the row's own settings made below.
  AProperties->Assign(AEditProperties);
  AProperties->GetAlignment()->SetHorz(taLeftJustify);
  AProperties->GetAlignment()->SetVert(taTopJustify);
  AProperties->SetBeepOnError(false);
  if (!AHasButtons) AProperties->GetButtons()->Clear();
  AProperties->SetReadOnly(false);
  AProperties->SetValidateOnEnter(true);
  if (!KeepsDefaultValuesProvider(AEditProperties)) AProperties->SetIDefaultValuesProvider(nullptr);
  ClearPropertiesEvents(AProperties);
}

// Without a value type there is nothing to check against, so any value passes.
bool TkxCustomFilterEditHelper::IsValueValid(TkxValueTypeClass AValueTypeClass, Variant& AValue) const {
  return !AValueTypeClass || AValueTypeClass->IsValueValid(AValue);
}

TkxCustomEdit* TkxCustomFilterEditHelper::GetFilterEdit(TkxCustomEditProperties* AEditProperties,
                                                        TkxInplaceEditList* AInplaceEditList) const {
  TkxCustomEditClass editClass = GetFilterEditClass();
  if (!editClass) return nullptr;
  // The list keeps its editors; only a new one is this call's to free.
  if (AInplaceEditList) {
    // The list is asked by properties class, while the helper names only an editor class; hence
    // the passing sample editor.
    TkxCustomEdit* edit = AInplaceEditList->GetEdit(properties_class_of(editClass));
    InitializeFilterEdit(edit, AEditProperties);
    return edit;
  }
  TkxCustomEdit* edit = editClass.Create(static_cast<TComponent*>(nullptr));
  try {
    InitializeFilterEdit(edit, AEditProperties);
  } catch (...) {
    // The caller never receives this editor if its preparation fails, so it is freed here.
    edit->Free();
    throw;
  }
  return edit;
}

// --- TkxFilterEditsController ---------------------------------------------------------------

KX_CLASS_INFO(TkxFilterEditsController) {}

TkxFilterEditsController* GetFilterEditsController() {
  if (!filter_edits_controller) filter_edits_controller = NewObject<TkxFilterEditsController>();
  return filter_edits_controller;
}

void TkxFilterEditsController::Register(TClass APropertiesClass, TClass AHelperClass) {
  inherited::Register(key_of(APropertiesClass), AHelperClass);
}

void TkxFilterEditsController::Unregister(TClass APropertiesClass, TClass AHelperClass) {
  inherited::Unregister(key_of(APropertiesClass), AHelperClass);
  if (GetCount() > 0) return;
  // The shared pointer is cleared before the object goes, so the next GetFilterEditsController
  // makes a new one. After Free no member may be touched, and callers must not keep using their
  // pointer.
  if (filter_edits_controller == this) filter_edits_controller = nullptr;
  Free();
}

void TkxFilterEditsController::Register(TkxCustomEditPropertiesClass APropertiesClass,
                                        TkxCustomFilterEditHelperClass AHelperClass) {
  // The base list holds only classes; this map leads from the helper class back to the object
  // whose methods are called.
  FHelpers[AHelperClass->ClassType()] = AHelperClass;
  Register(APropertiesClass.Class(), AHelperClass->ClassType());
}

void TkxFilterEditsController::Unregister(TkxCustomEditPropertiesClass APropertiesClass,
                                          TkxCustomFilterEditHelperClass AHelperClass) {
  Unregister(APropertiesClass.Class(), AHelperClass->ClassType());
}

// Null comes back for a null or parentless class, when no registered class matches, and when the
// pair was registered by classes alone, which records no helper object.
TkxCustomFilterEditHelperClass TkxFilterEditsController::FindHelper(TClass APropertiesClass) {
  TClass key = key_of(APropertiesClass);
  TClass helper = key ? FindClass(key) : nullptr;
  auto at = helper ? FHelpers.find(helper) : FHelpers.end();
  return at == FHelpers.end() ? nullptr : at->second;
}
