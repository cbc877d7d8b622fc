// The mask editor's properties, the kind's registration and its filter helper.

#include "editors/kxEditConsts.h"
#include "editors/kxMaskEdit.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/TypInfo.h"

// --- TkxCustomMaskEditProperties ---------------------------------------------------------------

KX_CLASS_INFO(TkxCustomMaskEditProperties) {}

TkxCustomMaskEditProperties::TkxCustomMaskEditProperties(TPersistent* AOwner)
    : TkxCustomTextEditProperties(AOwner) {
  // Has to agree with the Default(true) registered for ValidateOnEnter below.
  SetValidateOnEnter(true);
}

TkxCustomMaskEditProperties::~TkxCustomMaskEditProperties() { FreeTempMode(); }

// May be called with no mode present; the cleared pointer makes DoPrepareDisplayValue build a new
// one on its next masked call.
void TkxCustomMaskEditProperties::FreeTempMode() {
  delete FTempMode;
  FTempMode = nullptr;
}

TkxCustomEditClass TkxCustomMaskEditProperties::GetContainerClass() const { return TkxMaskEdit::StaticClass(); }

TkxMaskEditCustomModeClass TkxCustomMaskEditProperties::ModeClassOf(TkxEditMaskKind AMaskKind) const {
  switch (AMaskKind) {
  case emkRegExpr:
    return TkxMaskEditRegExprMode::StaticClass();
  case emkRegExprEx:
    return TkxMaskEditRegExprExMode::StaticClass();
  default:
    return TkxMaskEditStandardMode::StaticClass();
  }
}

TkxEditMask TkxCustomMaskEditProperties::GetEditMask() const {
  // Only a blank standard mask falls back to the provider's default. A regular expression is
  // returned as stored, even if it is blank.
  if (FMaskKind != emkStandard || !IsBlankMask(FEditMask)) return FEditMask;
  IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider();
  return provider ? provider->DefaultEditMask() : String();
}

void TkxCustomMaskEditProperties::SetEditMask(const TkxEditMask& AValue) {
  // The comparison is with the mask in force, which may come from the provider. Setting that same
  // mask stores it here without a notification, since the effective mask does not change.
  if (AValue == GetEditMask()) {
    FEditMask = AValue;
    return;
  }
  // The new mask is compiled in a throwaway mode first. If that throws, the exception reaches the
  // caller and FEditMask keeps its old value, so a bad mask is not stored through this setter.
  TkxMaskEditCustomMode* trial = ModeClassOf(FMaskKind).Create(nullptr, this);
  try {
    trial->Compile(AValue);
  } catch (...) {
    delete trial;
    throw;
  }
  delete trial;
  FEditMask = AValue;
  Changed();
}

// The stored mask is not compiled again for the new kind, so it may not fit it;
// DoPrepareDisplayValue catches that error when it first uses the mask.
void TkxCustomMaskEditProperties::SetMaskKind(TkxEditMaskKind AValue) {
  if (FMaskKind == AValue) return;
  FMaskKind = AValue;
  Changed();
}

void TkxCustomMaskEditProperties::SetAlwaysShowBlanksAndLiterals(bool AValue) {
  if (FAlwaysShowBlanksAndLiterals == AValue) return;
  FAlwaysShowBlanksAndLiterals = AValue;
  Changed();
}

void TkxCustomMaskEditProperties::SetCaseInsensitive(bool AValue) {
  // A character case other than normal forces the flag on: passing false while the case is upper
  // still stores true.
  FCaseInsensitive = GetCharCase() != ecNormal || AValue;
  Changed();
}

void TkxCustomMaskEditProperties::SetCharCase(TEditCharCase AValue) {
  // Set before the inherited call, so whatever that call triggers already sees the flag. Going
  // back to ecNormal does not clear it.
  if (AValue != ecNormal) FCaseInsensitive = true;
  inherited::SetCharCase(AValue);
}

// A mask decides the length: no limit of its own while one is in force.
void TkxCustomMaskEditProperties::MaxLengthChanged() {
  // SetMaxLength(0) can lead back into this method; FMaxLengthSetting makes the inner call skip
  // this block and go straight to the inherited part. The flag is cleared on the throwing path as
  // well, or the limit would stay unenforced from then on.
  if (!FMaxLengthSetting && IsMasked()) {
    FMaxLengthSetting = true;
    BeginUpdate();
    try {
      SetMaxLength(0);
    } catch (...) {
      EndUpdate();
      FMaxLengthSetting = false;
      throw;
    }
    EndUpdate();
    FMaxLengthSetting = false;
  }
  inherited::MaxLengthChanged();
}

TkxEditSupportedOperations TkxCustomMaskEditProperties::GetSupportedOperations() {
  TkxEditSupportedOperations operations = inherited::GetSupportedOperations();
  if (IsMasked()) operations.Exclude(esoEditingAutoHeight);
  return operations;
}

bool TkxCustomMaskEditProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  // Under a mask every value passes here; the text itself is checked against the mask in
  // ValidateDisplayValue.
  return IsMasked() || inherited::IsEditValueValid(AEditValue, AEditFocused);
}

TkxEditDisplayFormatOptions TkxCustomMaskEditProperties::DisplayFormatSupport() {
  return IsMasked() ? TkxEditDisplayFormatOptions{} : inherited::DisplayFormatSupport();
}

// Lookup data is ignored while a mask is in force, whatever the inherited answer would be.
bool TkxCustomMaskEditProperties::UseLookupData() const { return !IsMasked() && inherited::UseLookupData(); }

void TkxCustomMaskEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  auto* source = dynamic_cast<TkxCustomMaskEditProperties*>(AProperties);
  if (!source) return;
  // The kind has to be set before the mask, because SetEditMask compiles the trial with the mode
  // class of the current FMaskKind.
  SetMaskKind(source->FMaskKind);
  // The stored field is copied, not GetEditMask, so a default supplied by the source's provider
  // does not become a mask of this object's own.
  SetEditMask(source->FEditMask);
  SetCaseInsensitive(source->FCaseInsensitive);
  SetIgnoreMaskBlank(source->FIgnoreMaskBlank);
  SetAlwaysShowBlanksAndLiterals(source->FAlwaysShowBlanksAndLiterals);
}

void TkxCustomMaskEditProperties::NotifyPropertiesChanged() {
  // The cached mode is dropped before anyone is notified. DoPrepareDisplayValue compares only its
  // class, mask and compiled state, so a setting such as CaseInsensitive, which the
  // regular-expression modes read in their constructor, needs this drop to reach the cached mode.
  FreeTempMode();
  inherited::NotifyPropertiesChanged();
}

void TkxCustomMaskEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TkxCustomEdit* AEdit) {
  auto* edit = dynamic_cast<TkxCustomMaskEdit*>(AEdit);
  // An error already reported by the caller keeps its own text, and the inherited validation runs
  // in either case.
  if (!AError && edit && edit->IsMasked() && !edit->GetMode()->IsFullValidText(VarToStr(ADisplayValue))) {
    AError = true;
    AErrorText = kxTranslatedResString(&skxMaskEditInvalidEditValue);
  }
  inherited::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TkxCustomMaskEditProperties::DoPrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                        bool AEditFocused) {
  const String mask = GetEditMask();
  // Without a mask the inherited formatting does the work. It also does so for an unfocused value
  // that the provider formats.
  if (IsBlankMask(mask) || (!AEditFocused && IsValueFormattedByProvider())) {
    inherited::DoPrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
    return;
  }
  // The compiled mode is kept between calls, since compiling for each displayed value would be
  // costly. It is reused only while its class and mask still match and it is compiled.
  const TkxMaskEditCustomModeClass modeClass = ModeClassOf(FMaskKind);
  if (FTempMode && (FTempMode->ClassType() != modeClass.Class() || FTempMode->GetEditMask() != mask ||
                    !FTempMode->IsCompiled()))
    FreeTempMode();
  if (!FTempMode) {
    FTempMode = modeClass.Create(nullptr, this);
    try {
      FTempMode->Compile(mask);
    } catch (const EkxMaskEditError&) {
      // Only a mask that was never checked gets here; it shows the value as no mask would.
      FreeTempMode();
      inherited::DoPrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
      return;
    }
  }
  String text;
  // Null, empty and unconvertible values all continue as an empty string, so the mask then formats
  // an empty text.
  if (!AEditValue.IsNull() && !AEditValue.IsEmpty()) {
    try {
      text = VarToStr(AEditValue);
    } catch (const EVariantError&) {
    }
  }
  // The second branch is taken only by an unfocused standard mask with AlwaysShowBlanksAndLiterals
  // off. A focused editor needs the fully formatted text, because the standard mode addresses its
  // characters by cell.
  if (AEditFocused || FTempMode->ImplementedKind() != emkStandard || FAlwaysShowBlanksAndLiterals)
    ADisplayValue = FTempMode->GetFormattedText(text, false);
  else
    ADisplayValue = FTempMode->GetUpdatedText(text, false);
}

// --- TkxMaskEditProperties ---------------------------------------------------------------------

KX_CLASS_INFO(TkxMaskEditProperties) {
  using P = TkxMaskEditProperties;
  // Default only describes a starting value and does not assign it, so each one has to agree with
  // what the object really starts with.
  C.Property(u"AlwaysShowBlanksAndLiterals", &P::GetAlwaysShowBlanksAndLiterals,
             &P::SetAlwaysShowBlanksAndLiterals)
      .Default(false);
  C.Property(u"CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
  // The getter may return the provider's mask, so no constant default would fit; IsEditMaskStored
  // decides instead.
  C.Property(u"EditMask", &P::GetEditMask, &P::SetEditMask).Stored(&P::IsEditMaskStored);
  C.Property(u"IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
  C.Property(u"MaskKind", &P::GetMaskKind, &P::SetMaskKind).Default(emkStandard);
  C.Property(u"Alignment", &P::GetAlignment, &P::SetAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AssignedValues", &P::GetTextAssignedValues, &P::SetAssignedValues);
  C.Property(u"AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
  C.Property(u"BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(false);
  C.Property(u"CharCase", &P::GetCharCase, &P::SetCharCase).Default(ecNormal);
  C.Property(u"ClearKey", &P::GetClearKey, &P::SetClearKey).Default(TShortCut(0));
  C.Property(u"EchoMode", &P::GetEchoMode, &P::SetEchoMode).Default(eemNormal);
  C.Property(u"HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
  C.Property(u"ImeMode", &P::GetImeMode, &P::SetImeMode).Default(imDontCare);
  C.Property(u"ImeName", &P::GetImeName, &P::SetImeName);
  C.Property(u"IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
  C.Property(u"LookupItems", &P::GetLookupItems, &P::SetLookupItems);
  C.Property(u"LookupItemsSorted", &P::GetLookupItemsSorted, &P::SetLookupItemsSorted).Default(false);
  C.Property(u"MaxLength", &P::GetMaxLength, &P::SetMaxLength).Stored(&P::IsMaxLengthStored);
  C.Property(u"Nullstring", &P::GetNullstring, &P::SetNullstring);
  C.Property(u"OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
  C.Property(u"PasswordChar", &P::GetPasswordChar, &P::SetPasswordChar).Default(WideChar(0));
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"UseLeftAlignmentOnEditing", &P::GetUseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing)
      .Stored(&P::IsUseLeftAlignmentOnEditingStored);
  C.Property(u"UseNullString", &P::GetUseNullString, &P::SetUseNullString).Default(false);
  C.Property(u"ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnNewLookupDisplayText", &P::GetOnNewLookupDisplayText, &P::SetOnNewLookupDisplayText);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

// --- the filter helper and the kind's registration ---------------------------------------------

KX_CLASS_INFO(TkxFilterMaskEditHelper) {}

TkxCustomEditClass TkxFilterMaskEditHelper::GetFilterEditClass() const { return TkxMaskEdit::StaticClass(); }

TkxFilterControlOperators TkxFilterMaskEditHelper::GetSupportedFilterOperators(
    TkxCustomEditProperties* AProperties, TkxValueTypeClass AValueTypeClass, bool AExtendedSet) const {
  TkxFilterControlOperators result{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                   fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  auto* properties = dynamic_cast<TkxCustomMaskEditProperties*>(AProperties);
  // The pattern operators need a string value type and no mask in force; properties of another
  // class count as unmasked. With them and the extended set the result grows from 8 operators to
  // 10 and then 14.
  if (!(properties && properties->IsMasked()) && AValueTypeClass && AValueTypeClass->IsString())
    result += TkxFilterControlOperators{fcoLike, fcoNotLike};
  if (AExtendedSet) result += TkxFilterControlOperators{fcoBetween, fcoNotBetween, fcoInList, fcoNotInList};
  return result;
}

void TkxFilterMaskEditHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                   TkxCustomEditProperties* AEditProperties,
                                                   bool AHasButtons) const {
  inherited::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* properties = dynamic_cast<TkxCustomMaskEditProperties*>(AProperties);
  auto* source = dynamic_cast<TkxCustomMaskEditProperties*>(AEditProperties);
  if (!properties) return;
  // The filter's editor uses the extended kind where the source uses the plain regular expression.
  // This comes after the inherited call, so that its result is the one overridden.
  if (source && source->GetMaskKind() == emkRegExpr) properties->SetMaskKind(emkRegExprEx);
  // Evaluated last because IsMasked can depend on the kind set just above; a masked filter editor
  // starts without the whole text selected.
  properties->SetAutoSelect(!properties->IsMasked());
}

namespace {

void initialize_mask_edit_unit() {
  GetEditPropertiesRegistry()->Register(TkxMaskEditProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositoryMaskItem));
  GetFilterEditsController()->Register(TkxMaskEditProperties::StaticClass(),
                                       kxFilterEditHelperClass<TkxFilterMaskEditHelper>());
}

void finalize_mask_edit_unit() {
  // Has to name the same class and helper pair as the Register call above.
  GetFilterEditsController()->Unregister(TkxMaskEditProperties::StaticClass(),
                                         kxFilterEditHelperClass<TkxFilterMaskEditHelper>());
}

} // namespace

const TqxUnit kxMaskEditUnit = {u"kxMaskEdit", initialize_mask_edit_unit, finalize_mask_edit_unit};
