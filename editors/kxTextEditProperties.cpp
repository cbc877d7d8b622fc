// The text editor's properties, their assigned values, the kind's registration and its filter
// helper.

#include "editors/kxContainerRoutines.h"
#include "editors/kxEditConsts.h"
#include "editors/kxTextEdit.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StrRoutines.h"

namespace {

// Holds the text editor's settings and turns edit values into display text. Formats and the
// maximum length come in layers: a value set here counts while its flag in the assigned values is
// on, otherwise the default values provider or a built-in default answers. An edit value is first
// validated, then prepared as a null string, plain text or formatted number, and last put into the
// character case or masked as a password. Setters that touch both a flag and its value do so
// inside one update batch. At the end the kind and its filter helper are registered.
String to_char_case(const String& AText, TEditCharCase ACharCase) {
  switch (ACharCase) {
  case ecUpperCase:
    return AnsiUpperCase(AText);
  case ecLowerCase:
    return AnsiLowerCase(AText);
  default:
    return AText;
  }
}

// The edit value as text when it cannot be shown as the properties would.
String fallback_text(const Variant& AValue) {
  try {
    return VarToStr(AValue);
  } catch (const EVariantError&) {
    // A variant that has no text form gives an empty string; exceptions of other types still reach
    // the caller.
    return {};
  }
}

} // namespace

// --- TkxTextEditPropertiesValues -------------------------------------------------------------

KX_CLASS_INFO(TkxTextEditPropertiesValues) {
  using V = TkxTextEditPropertiesValues;
  C.Property(u"DisplayFormat", &V::GetDisplayFormat, &V::SetDisplayFormat).Stored(&V::IsDisplayFormatStored);
  C.Property(u"EditFormat", &V::GetEditFormat, &V::SetEditFormat).Stored(&V::IsEditFormatStored);
  C.Property(u"MaxLength", &V::GetMaxLength, &V::SetMaxLength);
}

// Copies the flags alone; the formats and the length they stand for are copied by the properties'
// CopyFrom. The catch block closes the update before rethrowing, since an unmatched BeginUpdate
// would leave the object in its updating state.
void TkxTextEditPropertiesValues::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxTextEditPropertiesValues*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    inherited::Assign(ASource);
    SetDisplayFormat(source->FDisplayFormat);
    SetEditFormat(source->FEditFormat);
    SetMaxLength(source->FMaxLength);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Clearing a flag does not erase the format or length kept in the properties; the getters just
// stop looking at it and fall back to the defaults.
void TkxTextEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  try {
    inherited::RestoreDefaults();
    SetDisplayFormat(false);
    SetEditFormat(false);
    SetMaxLength(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxTextEditPropertiesValues::SetDisplayFormat(bool AValue) {
  if (FDisplayFormat == AValue) return;
  FDisplayFormat = AValue;
  NotifyChanged();
}

void TkxTextEditPropertiesValues::SetEditFormat(bool AValue) {
  if (FEditFormat == AValue) return;
  FEditFormat = AValue;
  NotifyChanged();
}

void TkxTextEditPropertiesValues::SetMaxLength(bool AValue) {
  if (FMaxLength == AValue) return;
  FMaxLength = AValue;
  // This flag reports through MaxLengthChanged instead of NotifyChanged, and an owner that is not
  // a text editor's properties object gets no notice from here.
  if (auto* properties = dynamic_cast<TkxCustomTextEditProperties*>(Properties()))
    properties->MaxLengthChanged();
}

// The flag needs storing of its own just when the assigned format is empty. A non-empty format
// turns the flag on through SetDisplayFormat when it is set, but an empty one would otherwise look
// the same as no assignment.
bool TkxTextEditPropertiesValues::IsDisplayFormatStored() {
  auto* properties = dynamic_cast<TkxCustomTextEditProperties*>(Properties());
  return FDisplayFormat && properties && properties->GetDisplayFormat().empty() &&
         IsOwnerPropertyPublished(u"DisplayFormat");
}

// Follows the same rule as the display format: with the flag on, GetEditFormat returns the
// assigned string, so an empty result here means that an empty format was assigned on purpose.
bool TkxTextEditPropertiesValues::IsEditFormatStored() {
  auto* properties = dynamic_cast<TkxCustomTextEditProperties*>(Properties());
  return FEditFormat && properties && properties->GetEditFormat().empty() &&
         IsOwnerPropertyPublished(u"EditFormat");
}

// --- TkxCustomTextEditProperties: life -------------------------------------------------------

KX_CLASS_INFO(TkxCustomTextEditProperties) {}

TkxCustomTextEditProperties::TkxCustomTextEditProperties(TPersistent* AOwner)
    : TkxCustomEditProperties(AOwner) {
  FLookupItems = NewObject<TStringList>();
  // Repeated lookup texts are kept, so an item's index matches its place in the list that was
  // supplied.
  FLookupItems->SetDuplicates(dupAccept);
  FLookupItems->SetOnChange(TNotifyEvent(this, &TkxCustomTextEditProperties::LookupItemsChanged));
}

void TkxCustomTextEditProperties::AfterConstruction() {
  inherited::AfterConstruction();
  // The global controller can be absent, here as well as in the destructor, so both test it before
  // use.
  if (TkxFormatController* controller = kxGlobalFormatController()) controller->AddListener(this);
}

TkxCustomTextEditProperties::~TkxCustomTextEditProperties() {
  if (TkxFormatController* controller = kxGlobalFormatController()) controller->RemoveListener(this);
  // The handler points into this object, so it is detached before the list is freed and no change
  // notice can arrive during destruction.
  FLookupItems->SetOnChange({});
  FreeAndNil(FLookupItems);
}

TkxCustomEditPropertiesValuesClass TkxCustomTextEditProperties::AssignedValuesClass() const {
  return TkxTextEditPropertiesValues::StaticClass();
}

TkxCustomEditClass TkxCustomTextEditProperties::GetContainerClass() const {
  return TkxTextEdit::StaticClass();
}

void TkxCustomTextEditProperties::FormatChanged() {
  // The flag is up just while Changed runs, which lets code called from there tell a change of the
  // global formats from a change of a property. It is lowered on the exception path too.
  FFormatChanging = true;
  try {
    Changed();
  } catch (...) {
    FFormatChanging = false;
    throw;
  }
  FFormatChanging = false;
}

void TkxCustomTextEditProperties::SyncInnerAlignment(TObject* ASender) {
  BeginUpdate();
  try {
    inherited::SyncInnerAlignment(ASender);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The inherited part is copied from whatever source is given; the rest needs a source that is also
// a text editor's properties object. The assignments go through the setters so that their side
// effects take place, except for the event handler at the end.
void TkxCustomTextEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  auto* source = dynamic_cast<TkxCustomTextEditProperties*>(AProperties);
  if (!source) return;
  SetCharCase(source->GetCharCase());
  SetEchoMode(source->FEchoMode);
  SetFixedListSelection(source->FFixedListSelection);
  SetHideCursor(source->FHideCursor);
  SetHideSelection(source->FHideSelection);
  SetImmediateUpdateText(source->FImmediateUpdateText);
  SetIncrementalSearch(source->FIncrementalSearch);
  SetMRUMode(source->FMRUMode);
  SetUseNullString(source->FUseNullString);
  SetNullstring(source->FNullstring);
  SetValidChars(source->FValidChars);
  // Sorting is off while the items are copied, so they arrive in the source's order; the source's
  // own sorting state is applied afterwards.
  SetLookupItemsSorted(false);
  FLookupItems->Assign(source->FLookupItems);
  SetLookupItemsSorted(source->GetLookupItemsSorted());
  TkxTextEditPropertiesValues* values = GetTextAssignedValues();
  TkxTextEditPropertiesValues* sourceValues = source->GetTextAssignedValues();
  // The flag is cleared first and the format copied just when the source has assigned one. Copying
  // the getter's result unconditionally would turn a default of the source's provider into a fixed
  // assignment here. The edit format and the maximum length below follow the same pattern.
  values->SetDisplayFormat(false);
  if (sourceValues->GetDisplayFormat()) SetDisplayFormat(source->GetDisplayFormat());
  values->SetEditFormat(false);
  if (sourceValues->GetEditFormat()) SetEditFormat(source->GetEditFormat());
  values->SetMaxLength(false);
  if (sourceValues->GetMaxLength()) SetMaxLength(source->GetMaxLength());
  SetOEMConvert(source->FOEMConvert);
  SetImeMode(source->FImeMode);
  SetImeName(source->FImeName);
  SetPasswordChar(source->FPasswordChar);
  SetUseDisplayFormatWhenEditing(source->FUseDisplayFormatWhenEditing);
  FOnNewLookupDisplayText = source->FOnNewLookupDisplayText;
}

// --- values ----------------------------------------------------------------------------------

void TkxCustomTextEditProperties::SetCharCase(TEditCharCase AValue) { SetAndNotify(FCharCase, AValue); }

void TkxCustomTextEditProperties::SetFixedListSelection(bool AValue) {
  if (FFixedListSelection == AValue) return;
  FFixedListSelection = AValue;
  // The setting matters in the fixed list style alone, so in other styles the value is stored
  // without a change notice.
  if (EditingStyle() == esFixedList) Changed();
}

// An assigned format wins even when it is empty, which is how a provider's format can be switched
// off. An empty provider format, in contrast, counts as none and lets the built-in default
// through.
String TkxCustomTextEditProperties::GetDisplayFormat() {
  if (GetTextAssignedValues()->GetDisplayFormat()) return FDisplayFormat;
  if (IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider()) {
    String format = provider->DefaultDisplayFormat();
    if (!format.empty()) return format;
  }
  return GetDefaultDisplayFormat();
}

void TkxCustomTextEditProperties::SetDisplayFormat(const String& AValue) {
  TkxTextEditPropertiesValues* values = GetTextAssignedValues();
  // Equal text is skipped just when it is already assigned. Setting an empty format on a fresh
  // object must still go on, because it turns the flag on and so hides the provider's format.
  if (values->GetDisplayFormat() && AValue == FDisplayFormat) return;
  BeginUpdate();
  try {
    values->SetDisplayFormat(true);
    FDisplayFormat = AValue;
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

String TkxCustomTextEditProperties::GetEditFormat() {
  bool isCurrency, isOnGetTextAssigned;
  String format;
  // With no editor passed, the answer is the one for an editor that is not in-place.
  GetEditFormatEx(isCurrency, isOnGetTextAssigned, format, nullptr);
  return format;
}

void TkxCustomTextEditProperties::SetEditFormat(const String& AValue) {
  TkxTextEditPropertiesValues* values = GetTextAssignedValues();
  if (values->GetEditFormat() && AValue == FEditFormat) return;
  BeginUpdate();
  try {
    values->SetEditFormat(true);
    FEditFormat = AValue;
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Finds the format for a focused editor in falling priority: the assigned edit format, the
// provider's edit format, then a display format if those may be used while editing. The outputs
// are reset first, so an early return leaves the currency flag false. AEdit may be null and then
// counts as not in-place.
void TkxCustomTextEditProperties::GetEditFormatEx(bool& AIsCurrency, bool& AIsOnGetTextAssigned,
                                                  String& AFormat, TkxCustomEdit* AEdit) {
  AIsCurrency = false;
  AIsOnGetTextAssigned = false;
  AFormat.clear();
  TkxTextEditPropertiesValues* values = GetTextAssignedValues();
  // An assigned edit format ends the search even if it is empty, and the provider is not asked
  // about its text handler either.
  if (values->GetEditFormat()) {
    AFormat = FEditFormat;
    return;
  }
  IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider();
  if ((!AEdit || !AEdit->IsInplace()) && provider && provider->IsOnGetTextAssigned())
    AIsOnGetTextAssigned = true;
  if (provider && !provider->DefaultEditFormat().empty()) {
    AFormat = provider->DefaultEditFormat();
    return;
  }
  // An assigned display format stops the chain even when empty, so the currency question is
  // reached just when no format was found and the kind does not exclude currency values.
  if (values->GetDisplayFormat())
    AFormat = FDisplayFormat;
  else if (provider && !provider->DefaultDisplayFormat().empty())
    AFormat = provider->DefaultDisplayFormat();
  else if (!GetDefaultDisplayFormat().empty())
    AFormat = GetDefaultDisplayFormat();
  else if (provider && !DisplayFormatSupport().Contains(dfoNoCurrencyValue))
    AIsCurrency = provider->IsCurrency();
  // Clears just the formats borrowed from the display side, as the edit formats have returned
  // above. With a display format of 0.00 and this option off, a focused number gets the general
  // form. The currency flag is not affected.
  if (!FUseDisplayFormatWhenEditing) AFormat.clear();
}

int TkxCustomTextEditProperties::GetDefaultMaxLength() {
  IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider();
  return provider ? provider->DefaultMaxLength() : 0;
}

int TkxCustomTextEditProperties::GetMaxLength() {
  return GetTextAssignedValues()->GetMaxLength() ? FMaxLength : GetDefaultMaxLength();
}

void TkxCustomTextEditProperties::SetMaxLength(int AValue) {
  // A negative length is stored as an assigned 0, so -5 and 0 have the same effect.
  if (AValue < 0) AValue = 0;
  TkxTextEditPropertiesValues* values = GetTextAssignedValues();
  if (values->GetMaxLength() && AValue == FMaxLength) return;
  BeginUpdate();
  try {
    // The value goes in before the flag, because turning the flag on calls MaxLengthChanged at
    // once and a reader there would otherwise get the old length. The explicit call below covers
    // the case where the flag was already on and its setter returns early.
    FMaxLength = AValue;
    values->SetMaxLength(true);
    MaxLengthChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The button styles take precedence over the cursor setting: FHideCursor decides just between the
// last two results.
TkxTextEditViewStyle TkxCustomTextEditProperties::GetViewStyle() const {
  switch (GetButtonsViewStyle()) {
  case bvsButtonsOnly:
    return vsButtonsOnly;
  case bvsButtonsAutoWidth:
    return vsButtonsAutoWidth;
  default:
    return FHideCursor ? vsHideCursor : vsNormal;
  }
}

void TkxCustomTextEditProperties::SetViewStyle(TkxTextEditViewStyle AValue) {
  if (AValue == GetViewStyle()) return;
  // Indexed by the view style, so the entries must stay in the order of that enumeration. Two of
  // them are bvsNormal because the normal and the hidden cursor styles differ in FHideCursor
  // alone.
  static const TkxEditButtonsViewStyle buttonStyles[] = {bvsNormal, bvsNormal, bvsButtonsOnly,
                                                         bvsButtonsAutoWidth};
  BeginUpdate();
  try {
    ChangeButtonsViewStyle(buttonStyles[AValue]);
    // The button styles hide the cursor as well, and going back to vsNormal shows it again.
    SetHideCursor(AValue != vsNormal);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// --- the kind's answers ----------------------------------------------------------------------

bool TkxCustomTextEditProperties::IsLookupItem(const String& AText) {
  for (int i = 0; i < FLookupItems->GetCount(); ++i)
    if (kxTextEquals(FLookupItems->Get(i), AText)) return true;
  return false;
}

// AKind 0 asks about the minimum, other values about the maximum. If just one bound is assigned,
// that one alone is checked: with a minimum of 10 and no maximum, 0 gives true and 1 gives false.
// If both or neither are assigned, both checks apply as long as the maximum is greater than the
// minimum, so equal bounds such as 0 and 0 mean no limit.
bool TkxCustomTextEditProperties::NeedsBoundCheck(int AKind) {
  const bool minAssigned = GetAssignedValues()->GetMinValue();
  const bool maxAssigned = GetAssignedValues()->GetMaxValue();
  if (minAssigned != maxAssigned) return AKind == 0 ? minAssigned : maxAssigned;
  return GetMaxValue() > GetMinValue();
}

// A password keeps its length and nothing else: abc becomes ***, or three of FPasswordChar when
// that is set. The character case is not applied then, as it could not be seen.
void TkxCustomTextEditProperties::DisplayValueToDisplayText(String& AText) {
  if (FEchoMode == eemPassword)
    AText = String(AText.size(), FPasswordChar ? FPasswordChar : u'*');
  else
    AText = to_char_case(AText, FCharCase);
}

// Validates and normalises in one step: accepted text is written back in the required character
// case, so callers must pass a variant that may change. Rejected and empty values are left
// untouched, and empty text is valid in the list styles too.
bool TkxCustomTextEditProperties::IsDisplayValueValid(Variant& ADisplayValue, bool) {
  String text = fallback_text(ADisplayValue);
  if (text.empty()) return true;
  const TkxEditEditingStyle style = EditingStyle();
  // The two list styles accept just text found among the lookup items, and this test runs before
  // the case is changed.
  if ((style == esEditList || style == esFixedList) && UseLookupData() && !IsLookupItem(text)) return false;
  ADisplayValue = to_char_case(text, FCharCase);
  return true;
}

bool TkxCustomTextEditProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  // Numbers, dates and other values that are not strings pass unchanged; strings follow the
  // display rules and can come back in another case.
  if (AEditValue.IsNull() || !VarIsStr(AEditValue)) return true;
  return IsDisplayValueValid(AEditValue, AEditFocused);
}

void TkxCustomTextEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                      bool AEditFocused) {
  // The null text stands for Null alone, not for an Empty variant, and disappears on focus so that
  // the operator does not edit it as if it were the value.
  if (AEditValue.IsNull() && FUseNullString && !AEditFocused)
    ADisplayValue = FNullstring;
  else
    DoPrepareDisplayValue(AEditValue, ADisplayValue, AEditFocused);
}

void TkxCustomTextEditProperties::DoPrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue,
                                                        bool AEditFocused) {
  if (!HasNumericValue()) {
    // One-dimensional arrays go on to the text conversion, while arrays with more dimensions show
    // as empty text, like Null and Empty.
    if ((AEditValue.IsArray() && VarArrayDimCount(AEditValue) != 1) || AEditValue.IsNull() ||
        AEditValue.IsEmpty())
      ADisplayValue = String();
    else
      ADisplayValue = qxVariantAsString(AEditValue);
    return;
  }
  FormatNumericValue(AEditValue, ADisplayValue, AEditFocused);
}

String TkxCustomTextEditProperties::FormatEditValue(const Variant& AEditValue) {
  // Works on a copy because validation may change the case of the text. A value that fails it is
  // shown as its plain text, without any format.
  Variant value = AEditValue;
  if (IsEditValueValid(value, false)) {
    Variant display;
    PrepareDisplayValue(value, display, false);
    return fallback_text(display);
  }
  return fallback_text(AEditValue);
}

String TkxCustomTextEditProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  // Text the provider has already formatted skips validation and formatting here, but the
  // character case and the password mask still apply to it.
  String text = IsValueFormattedByProvider() ? fallback_text(AEditValue) : FormatEditValue(AEditValue);
  DisplayValueToDisplayText(text);
  return text;
}

// Values count as equal when they look equal. For a kind with numeric values and the display
// format 0.00, 1.001 and 1.002 both show 1.00 and compare as the same.
bool TkxCustomTextEditProperties::CompareDisplayValues(const Variant& AEditValue1,
                                                       const Variant& AEditValue2) {
  return GetDisplayText(AEditValue1, true, true) == GetDisplayText(AEditValue2, true, true);
}

TkxEditSupportedOperations TkxCustomTextEditProperties::GetSupportedOperations() {
  TkxEditSupportedOperations operations = inherited::GetSupportedOperations();
  for (TkxEditSupportedOperation operation :
       {esoAutoHeight, esoEditing, esoFiltering, esoHorzAlignment, esoIncSearch, esoSorting})
    operations.Include(operation);
  // Adjusting the height during editing is offered just to an editor without buttons.
  if (GetButtons()->GetCount() == 0) operations.Include(esoEditingAutoHeight);
  return operations;
}

// Kind 1 is the code ValidateMinMax passes for a value outside the bounds; the inherited method
// words the others.
void TkxCustomTextEditProperties::DefaultValidationErrorText(int AErrorKind, String& AText) {
  if (AErrorKind == 1)
    AText = kxTranslatedResString(&kxSEditValueOutOfBounds);
  else
    inherited::DefaultValidationErrorText(AErrorKind, AText);
}

void TkxCustomTextEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText,
                                                       bool& AError, TkxCustomEdit* AEdit) {
  // The bounds come first, and the inherited validation runs even after they fail, so it receives
  // the error state and text set here.
  if (HasNumericValue() && NeedsMinMaxCheck()) ValidateMinMax(ADisplayValue, AErrorText, AEdit, AError);
  inherited::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TkxCustomTextEditProperties::ValidateMinMax(const Variant& ADisplayValue, String& AErrorText,
                                                 TkxCustomEdit* AEdit, bool& AError) {
  Variant value;
  // The bounds apply to the edit value, so the display value is converted back by the editor
  // first. AEdit must not be null here.
  AEdit->PrepareEditValue(ADisplayValue, value, AEdit->Focused());
  // A result that is neither a number nor a date, Null for instance, has nothing to compare and
  // passes. Dates are compared through their floating-point value.
  if (!VarIsNumeric(value) && value.VarType() != varDate) return;
  const double number = value.AsDouble();
  // The bounds themselves are allowed: with 10 and 20 assigned, 10 and 20 pass while 9.5 and 20.5
  // set the error.
  const bool tooSmall = NeedsBoundCheck(0) && number < GetMinValue();
  const bool tooLarge = NeedsBoundCheck(1) && number > GetMaxValue();
  if (!tooSmall && !tooLarge) return;
  AError = true;
  DefaultValidationErrorText(1, AErrorText);
}

// --- TkxTextEditProperties -------------------------------------------------------------------

KX_CLASS_INFO(TkxTextEditProperties) {
  using P = TkxTextEditProperties;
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
  // No fixed default is given here because the effective length can come from the provider; the
  // predicate decides about storing instead.
  C.Property(u"MaxLength", &P::GetMaxLength, &P::SetMaxLength).Stored(&P::IsMaxLengthStored);
  C.Property(u"Nullstring", &P::GetNullstring, &P::SetNullstring);
  C.Property(u"OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
  C.Property(u"PasswordChar", &P::GetPasswordChar, &P::SetPasswordChar).Default(WideChar(0));
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"UseLeftAlignmentOnEditing", &P::GetUseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing)
      .Stored(&P::IsUseLeftAlignmentOnEditingStored);
  C.Property(u"UseNullString", &P::GetUseNullString, &P::SetUseNullString).Default(false);
  C.Property(u"ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(false);
  // Not stored, as the assigned values already carry this state.
  C.Property(u"IsDisplayFormatAssigned", &P::GetIsDisplayFormatAssigned, &P::SetIsDisplayFormatAssigned)
      .Stored(false);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnNewLookupDisplayText", &P::GetOnNewLookupDisplayText, &P::SetOnNewLookupDisplayText);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

// --- the filter helper and the kind's registration --------------------------------------------

KX_CLASS_INFO(TkxFilterTextEditHelper) {}

TkxCustomEditClass TkxFilterTextEditHelper::GetFilterEditClass() const { return TkxTextEdit::StaticClass(); }

void TkxFilterTextEditHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                   TkxCustomEditProperties* AEditProperties,
                                                   bool AHasButtons) const {
  inherited::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  // The cast is unchecked, so AProperties has to be a text editor's properties object. The
  // settings below follow the inherited call in order to override what it copied from the filtered
  // column's editor.
  auto* properties = static_cast<TkxCustomTextEditProperties*>(AProperties);
  properties->SetAutoSelect(true);
  properties->SetHideSelection(true);
  properties->SetViewStyle(vsNormal);
}

void TkxFilterTextEditHelper::SetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties*,
                                             const Variant& AValue) const {
  AEdit->SetEditValue(AValue);
}

namespace {

// Registers the kind under its translated name and pairs it with the helper that supplies its
// filter editor.
void initialize_text_edit_unit() {
  GetEditPropertiesRegistry()->Register(TkxTextEditProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositoryTextItem));
  GetFilterEditsController()->Register(TkxTextEditProperties::StaticClass(),
                                       kxFilterEditHelperClass<TkxFilterTextEditHelper>());
}

void finalize_text_edit_unit() {
  // Names the same class and helper as the registration, so the pairing made at start-up is the
  // one withdrawn.
  GetFilterEditsController()->Unregister(TkxTextEditProperties::StaticClass(),
                                         kxFilterEditHelperClass<TkxFilterTextEditHelper>());
}

} // namespace

// Hands both routines to the unit mechanism, the start-up routine before the shutdown one.
const TqxUnit kxTextEditUnit = {u"kxTextEdit", initialize_text_edit_unit, finalize_text_edit_unit};
