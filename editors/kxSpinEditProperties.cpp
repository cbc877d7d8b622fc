// The spin editor's properties: the value type, the bounds, the increments, the conversions
// between text and value, validation and the kind's registration.

#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/kxControlsRoutines.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditRepository.h"
#include "editors/kxSpinEdit.h"
#include "foundation/qxExceptions.h"
#include "platform/framework/Filer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/rtl/IntText.h"
#include "platform/rtl/StrRoutines.h"

namespace {

// Holds the value rules of a spin editor: text or a variant goes in, and a double or a 64-bit
// integer comes out, checked against optional bounds. GetValueType settles which of the two
// applies and is asked anew on each conversion, so parsing, limits and bounds follow a change of
// type or data provider at once. Validation parses first, then clamps the number or reports it,
// and writes the text back. The buttons' settings live in a separate object that reports changes
// to the properties, and NotifyPropertiesChanged brings the real button collection into line with
// them. The rest publishes and streams the properties and registers the editor kind and its filter
// helper.
constexpr double kFloatLimit = 1.7e308;
// 2^63: the first double above the 64-bit range.
constexpr double kInt64End = 9223372036854775808.0;

// Casting a double outside the 64-bit range is undefined in C++, so the value is pinned to the
// nearest limit first. NaN has to go before that: it compares false with both limits and would
// reach the cast. Halves follow the current rounding mode, by default to even, so 2.5 gives 2 and
// 3.5 gives 4.
std::int64_t saturated_int64(double AValue) {
  if (std::isnan(AValue)) return 0;
  const double rounded = std::nearbyint(AValue);
  // The largest integer, 2^63 - 1, has no exact double, so the test is against 2^63 with >=. The
  // lower limit, -2^63, is exact and may be cast as it is, hence the strict < below.
  if (rounded >= kInt64End) return std::numeric_limits<std::int64_t>::max();
  if (rounded < -kInt64End) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

// IsEditValueValid uses this to let a date pass on to the numeric conversion instead of refusing
// it.
bool is_date(const Variant& AValue) { return AValue.VarType() == varDate; }

} // namespace

// --- TkxSpinEditPropertiesValues -----------------------------------------------------------------

KX_CLASS_INFO(TkxSpinEditPropertiesValues) {
  using V = TkxSpinEditPropertiesValues;
  // A flag, not a type: true means that the owning properties were given an explicit value type,
  // which then wins over the one derived from the data provider.
  C.Property(u"ValueType", &V::GetValueType, &V::SetValueType).Default(false);
}

void TkxSpinEditPropertiesValues::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxSpinEditPropertiesValues*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // Both copies fall into one update. EndUpdate is called on the failing path too, or the update
  // opened here would never be closed.
  BeginUpdate();
  try {
    inherited::Assign(ASource);
    SetValueType(source->FValueType);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxSpinEditPropertiesValues::RestoreDefaults() {
  inherited::RestoreDefaults();
  // With the flag down, GetValueType derives the type again. The type last set stays in the
  // properties but is no longer read by it.
  SetValueType(false);
}

void TkxSpinEditPropertiesValues::SetValueType(bool AValue) {
  if (FValueType == AValue) return;
  FValueType = AValue;
  NotifyChanged();
}

// --- TkxSpinEditButtons ------------------------------------------------------------------------

KX_CLASS_INFO(TkxSpinEditButtons) {
  using B = TkxSpinEditButtons;
  C.Property(u"Position", &B::GetPosition, &B::SetPosition).Default(sbpVert);
  C.Property(u"ShowFastButtons", &B::GetShowFastButtons, &B::SetShowFastButtons).Default(false);
  C.Property(u"Visible", &B::GetVisible, &B::SetVisible).Default(true);
}

TPersistent* TkxSpinEditButtons::GetOwner() { return FOwner; }

// Copies through the setters, so fields that already match cause no change notice, and up to three
// notices fall within one update of the owner. A source of another class is left to the inherited
// method.
void TkxSpinEditButtons::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxSpinEditButtons*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  FOwner->BeginUpdate();
  SetPosition(source->FPosition);
  SetShowFastButtons(source->FShowFastButtons);
  SetVisible(source->FVisible);
  FOwner->EndUpdate();
}

void TkxSpinEditButtons::SetPosition(TkxSpinEditButtonsPosition AValue) {
  if (FPosition == AValue) return;
  FPosition = AValue;
  FOwner->Changed();
}

// Together with Visible this decides the number of buttons that GetSpinButtonCount reports, so the
// owner has to hear of a change in either.
void TkxSpinEditButtons::SetShowFastButtons(bool AValue) {
  if (FShowFastButtons == AValue) return;
  FShowFastButtons = AValue;
  FOwner->Changed();
}

void TkxSpinEditButtons::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  FOwner->Changed();
}

// --- TkxCustomSpinEditProperties -----------------------------------------------------------------

KX_CLASS_INFO(TkxCustomSpinEditProperties) {}

TkxCustomSpinEditProperties::TkxCustomSpinEditProperties(TPersistent* AOwner)
    : TkxCustomMaskEditProperties(AOwner) {}

void TkxCustomSpinEditProperties::AfterConstruction() {
  inherited::AfterConstruction();
  // Two buttons match the settings with the fast buttons hidden. FSpinButtons is made after them,
  // and NotifyPropertiesChanged tests that pointer before it adjusts the count.
  FButtons->Add();
  FButtons->Add();
  FSpinButtons = new TkxSpinEditButtons(this);
}

TkxCustomSpinEditProperties::~TkxCustomSpinEditProperties() {
  // The properties own the settings object made in AfterConstruction.
  delete FSpinButtons;
  FSpinButtons = nullptr;
}

TkxCustomEditClass TkxCustomSpinEditProperties::GetContainerClass() const { return TkxSpinEdit::StaticClass(); }

TkxCustomEditPropertiesValuesClass TkxCustomSpinEditProperties::AssignedValuesClass() const {
  return TkxSpinEditPropertiesValues::StaticClass();
}

// An explicitly set type wins, then the type of the provider's data, then float. FValueType alone
// may be stale when the flag is down, so code that needs the type in force has to call this
// method.
TkxSpinEditValueType TkxCustomSpinEditProperties::GetValueType() {
  if (GetSpinAssignedValues()->GetValueType()) return FValueType;
  // A stand-alone editor's provider has no data to tell the type by.
  IkxEditDefaultValuesProvider* provider = GetIDefaultValuesProvider();
  if (provider && provider->IsDataStorage()) return provider->DefaultIsFloatValue() ? vtFloat : vtInt;
  return vtFloat;
}

void TkxCustomSpinEditProperties::SetValueType(TkxSpinEditValueType AValue) {
  // An equal value is not enough to leave early: setting vtFloat while float is merely derived
  // must still raise the flag, or a later change of provider could turn the type into integer.
  if (GetSpinAssignedValues()->GetValueType() && FValueType == AValue) return;
  // The value is stored before the flag goes up, so whoever hears the flag's notice can't read the
  // former type through GetValueType.
  FValueType = AValue;
  GetSpinAssignedValues()->SetValueType(true);
  Changed();
}

void TkxCustomSpinEditProperties::SetCircular(bool AValue) {
  if (FCircular == AValue) return;
  FCircular = AValue;
  Changed();
}

// In integer mode a floating value is rounded and pinned to the range: 2.5 becomes 2 and 1e19
// becomes the largest integer. Other variants go straight to AsInt64, since a detour through
// double would lose digits above 2^53.
Variant TkxCustomSpinEditProperties::ConvertToValueType(const Variant& AValue) {
  if (GetValueType() == vtFloat) return AValue.AsDouble();
  if (VarIsFloat(AValue)) return saturated_int64(AValue.AsDouble());
  return AValue.AsInt64();
}

Variant TkxCustomSpinEditProperties::ConvertNumericToValueType(const Variant& AValue) {
  // Null, text and other non-numeric variants pass through untouched, so a caller can keep Null as
  // a value.
  return VarIsNumeric(AValue) ? ConvertToValueType(AValue) : AValue;
}

// The result stays a double even for the integer type; ConvertToValueType makes the typed variant
// from it.
double TkxCustomSpinEditProperties::RoundToValueType(TkxSpinEditValueType AValueType, double AValue) {
  if (AValueType == vtFloat) return AValue;
  return static_cast<double>(saturated_int64(AValue));
}

Variant TkxCustomSpinEditProperties::GetValueTypeLimit(bool AMinimum) {
  // The float limits lie a little inside the range of a double, whose largest value is about
  // 1.797e308.
  if (GetValueType() == vtFloat) return AMinimum ? -kFloatLimit : kFloatLimit;
  return AMinimum ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

bool TkxCustomSpinEditProperties::IsInValueTypeRange(double AValue) {
  if (GetValueType() == vtFloat) return AValue >= -kFloatLimit && AValue <= kFloatLimit;
  // The upper end is exclusive because 2^63 is one above the largest integer. NaN fails these
  // comparisons and those for float, and so counts as out of range.
  return AValue >= -kInt64End && AValue < kInt64End;
}

bool TkxCustomSpinEditProperties::TryTextToValue(const String& AText, Variant& AValue) {
  // The result is Null whenever parsing fails. ValidateDisplayValue relies on this: it ignores the
  // returned flag in one branch and replaces a Null by the clamped zero.
  AValue = Null();
  if (GetValueType() == vtFloat) {
    double value = 0;
    if (!TryStrToFloat(AText, value) || !IsInValueTypeRange(value)) return false;
    AValue = value;
    return true;
  }
  std::int64_t value = 0;
  if (!TryStrToInt64(AText, value)) return false;
  AValue = value;
  return true;
}

// The button supplies the sign, the fields the amount: with FIncrement at 5 the backward button
// gives -5 and the forward button 5.
double TkxCustomSpinEditProperties::GetIncrement(TkxSpinEditButton AButton) {
  switch (AButton) {
  case sebBackward: return -FIncrement;
  case sebForward: return FIncrement;
  case sebFastBackward: return -FLargeIncrement;
  case sebFastForward: return FLargeIncrement;
  }
  // Reached only with a value outside the handled buttons, since each case returns.
  throw EqxException(u"TkxCustomSpinEditProperties.GetIncrement fails");
}

// Index 0 asks about the minimum, index 1 about the maximum. Without a check the type's own limit
// is returned, so callers can compare without a special case. The bound takes the value type as
// well: in integer mode a minimum of 2.6 becomes 3.
Variant TkxCustomSpinEditProperties::GetMinValueBound() {
  if (!NeedsBoundCheck(0)) return GetValueTypeLimit(true);
  return ConvertToValueType(RoundToValueType(GetValueType(), GetMinValue()));
}

Variant TkxCustomSpinEditProperties::GetMaxValueBound() {
  // An unchecked maximum falls back to the type's upper limit, just as the minimum does to the
  // lower one.
  if (!NeedsBoundCheck(1)) return GetValueTypeLimit(false);
  return ConvertToValueType(RoundToValueType(GetValueType(), GetMaxValue()));
}

// Non-numeric values come back unchanged. A value inside the bounds keeps its variant type, while
// a clamped one takes that of the bound, so callers that need the value type convert afterwards.
// With bounds 5 to 10, 3 gives 5 and 12 gives 10; the minimum is tested first.
void TkxCustomSpinEditProperties::ClampToBounds(const Variant& AValue, Variant& AResult) {
  AResult = AValue;
  if (!VarIsNumeric(AValue)) return;
  if (NeedsBoundCheck(0) && AValue.AsDouble() < GetMinValue())
    AResult = GetMinValue();
  else if (NeedsBoundCheck(1) && AValue.AsDouble() > GetMaxValue())
    AResult = GetMaxValue();
}

// The number that stands in for an empty value: 0 if the bounds allow it, otherwise the nearer
// bound. Bounds 5 to 10 give 5, and -10 to -2 give -2.
Variant TkxCustomSpinEditProperties::ClampedZero() {
  Variant result;
  ClampToBounds(0, result);
  return result;
}

int TkxCustomSpinEditProperties::GetBoundsHandling() {
  // Wrapping round takes precedence: a circular editor answers 2 whether or not clamping is
  // possible.
  if (FCircular) return 2;
  return CanClampToBounds() ? 1 : 0;
}

// Yields 0, 2 or 4. It reads FSpinButtons without a test, so it must not be called before
// AfterConstruction has made that object.
int TkxCustomSpinEditProperties::GetSpinButtonCount() const {
  if (!FSpinButtons->GetVisible()) return 0;
  return FSpinButtons->GetShowFastButtons() ? 4 : 2;
}

// Null survives only if the null string is in use and the editor is not focused. An unassigned
// variant, or Null in the other cases, becomes a plain zero that is not clamped to the bounds. The
// conversion may throw for a value that is no number, which IsEditValueValid catches.
void TkxCustomSpinEditProperties::NormalizeEditValue(const Variant& AValue, bool AEditFocused, Variant& AResult) {
  if (!AValue.IsNull() && !AValue.IsEmpty())
    AResult = ConvertToValueType(AValue);
  else if (AValue.IsNull() && GetUseNullString() && !AEditFocused)
    AResult = Null();
  else
    AResult = ConvertToValueType(0);
}

// Numbers take the same way through text as strings do, so both meet the same parser and range
// check. On success the caller's variant is replaced by the normalized value; a value that fails
// to parse is left as it was.
bool TkxCustomSpinEditProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  if (VarIsStr(AEditValue) || VarIsNumeric(AEditValue)) {
    Variant parsed;
    if (!TryTextToValue(VarToStr(AEditValue), parsed)) return false;
    AEditValue = parsed;
  } else if (!AEditValue.IsNull() && !AEditValue.IsEmpty() && !is_date(AEditValue)) {
    return false;
  }
  try {
    Variant normalized;
    NormalizeEditValue(AEditValue, AEditFocused, normalized);
    // NormalizeEditValue may have kept a Null, and this conversion lets it through.
    AEditValue = ConvertNumericToValueType(normalized);
  } catch (const Exception&) {
    return false;
  }
  return true;
}

bool TkxCustomSpinEditProperties::IsDisplayValueValid(Variant& ADisplayValue, bool AEditFocused) {
  if (!inherited::IsDisplayValueValid(ADisplayValue, AEditFocused)) return false;
  if (!ChecksDisplayValueRange()) return true;
  try {
    const String text = Trim(VarToStr(ADisplayValue));
    // Blank text is accepted here without parsing; ValidateDisplayValue later gives an empty value
    // its number.
    if (text.empty()) return true;
    Variant value;
    if (!TryTextToValue(text, value)) return false;
    // An out-of-bounds number is not refused at this point, only rewritten in the plain form of
    // the parsed value. Text within the bounds stays as typed. Clamping or the error message is
    // left to ValidateDisplayValue.
    if (value < GetMinValueBound() || value > GetMaxValueBound()) ADisplayValue = VarToStr(value);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The value comes from one of three places: custom text is converted by the editor, other editors
// supply the value they already hold, and without a spin editor the text is parsed here. An error
// passed in by the caller survives the last two ways and skips the bounds, but the validate
// handler still runs.
void TkxCustomSpinEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TkxCustomEdit* AEdit) {
  auto* edit = dynamic_cast<TkxCustomSpinEdit*>(AEdit);
  Variant value;
  if (edit && edit->FIsCustomText) {
    // OnGetValue may free the editor and these properties with it.
    detail::component_watch alive(edit);
    AError = !edit->TextToValue(ADisplayValue, false, AErrorText, value);
    // Nothing of this object may be touched once the editor is gone, so neither the bounds nor the
    // validate handler follow.
    if (!alive.alive()) return;
  } else if (edit)
    value = edit->FInternalValue;
  else
    TryTextToValue(VarToStr(ADisplayValue), value);
  if (!AError) {
    // An empty value turns into zero or the nearer bound, in the value type, before the
    // comparisons below need a number.
    if (value.IsNull()) value = ConvertToValueType(ClampedZero());
    const Variant minBound = GetMinValueBound();
    const Variant maxBound = GetMaxValueBound();
    // Without the exception option the value is silently clamped: with bounds 0 to 100, 150
    // becomes 100. With it, 150 stays in the text and the error is raised instead.
    if (!FExceptionOnInvalidInput) {
      if (value < minBound)
        value = minBound;
      else if (value > maxBound)
        value = maxBound;
    }
    ADisplayValue = VarToStr(value);
    if (FExceptionOnInvalidInput) {
      AError = value < minBound || value > maxBound;
      if (AError) AErrorText = kxTranslatedResString(&kxSEditValueOutOfBounds);
    }
  }
  bool valueChanged = false;
  // The handler comes last, so it gets the clamped text or the error already worked out.
  RunValidateHandler(ADisplayValue, AErrorText, AError, AEdit, valueChanged);
}

// The provider's ready-made text is used only while the editor is unfocused, no display format is
// assigned and the provider formats values itself. Otherwise the raw value is taken.
TkxDataEditValueSource TkxCustomSpinEditProperties::GetEditValueSource(bool AEditFocused) {
  if (AEditFocused || GetIsDisplayFormatAssigned()) return evsValue;
  return IsValueFormattedByProvider() ? evsText : evsValue;
}

void TkxCustomSpinEditProperties::GetEmptyDisplayValue(Variant& AValue) {
  PrepareDisplayValue(ClampedZero(), AValue, false);
}

TkxCustomEditViewInfoClass TkxCustomSpinEditProperties::GetViewInfoClass() const {
  return TkxSpinEditViewInfo::StaticClass();
}

TkxCustomEditViewDataClass TkxCustomSpinEditProperties::GetViewDataClass() const {
  return TkxSpinEditViewData::StaticClass();
}

void TkxCustomSpinEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  auto* source = dynamic_cast<TkxCustomSpinEditProperties*>(AProperties);
  if (!source) {
    inherited::CopyFrom(AProperties);
    return;
  }
  // The provider and the value type come before the inherited part, so that a call of GetValueType
  // made while the rest is copied already answers as the source would.
  SetIDefaultValuesProvider(source->GetIDefaultValuesProvider());
  // The flag is dropped first because the source may have no explicit type. The target then has to
  // derive its own from the provider, not keep the type it had.
  GetSpinAssignedValues()->SetValueType(false);
  if (source->GetSpinAssignedValues()->GetValueType()) SetValueType(source->FValueType);
  inherited::CopyFrom(AProperties);
  SetCanEdit(source->FCanEdit);
  SetCircular(source->FCircular);
  SetExceptionOnInvalidInput(source->FExceptionOnInvalidInput);
  SetIncrement(source->FIncrement);
  SetLargeIncrement(source->FLargeIncrement);
  SetSpinButtons(source->FSpinButtons);
  SetUseCtrlIncrement(source->FUseCtrlIncrement);
  SetOnGetValue(source->FOnGetValue);
}

// Makes the number of real buttons match the settings before the notice goes on to the inherited
// method. Turning Visible off with four buttons frees four; turning the fast ones on adds two.
void TkxCustomSpinEditProperties::NotifyPropertiesChanged() {
  if (FSpinButtons) {
    BeginUpdate();
    try {
      const int count = GetSpinButtonCount();
      while (FButtons->GetCount() < count) FButtons->Add();
      while (FButtons->GetCount() > count) FButtons->GetItem(0)->Free();
    } catch (...) {
      // The update has to be closed on this path as well before the exception goes on.
      EndUpdate(false);
      throw;
    }
    EndUpdate(false);
  }
  inherited::NotifyPropertiesChanged();
}

// --- stream form ---------------------------------------------------------------------------------

bool TkxCustomSpinEditProperties::IsZeroStored(bool ALarge, TFiler* AFiler) {
  // A zero increment is streamed through a marker of its own. It is written only if it adds
  // something: when there is no ancestor of this class or the ancestor's increment differs from
  // zero. With both at zero nothing is written.
  const double own = ALarge ? FLargeIncrement : FIncrement;
  if (own != 0) return false;
  auto* ancestor = dynamic_cast<TkxCustomSpinEditProperties*>(AFiler->GetAncestor());
  return !ancestor || (ALarge ? ancestor->FLargeIncrement : ancestor->FIncrement) != 0;
}

void TkxCustomSpinEditProperties::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  using P = TkxCustomSpinEditProperties;
  AFiler->DefineProperty(u"ZeroIncrement", TReaderProc(this, &P::ReadZeroIncrement),
                         TWriterProc(this, &P::WriteZeroIncrement), IsZeroStored(false, AFiler));
  // Both markers share one writer, since they write the same boolean and the property name tells
  // them apart.
  AFiler->DefineProperty(u"ZeroLargeIncrement", TReaderProc(this, &P::ReadZeroLargeIncrement),
                         TWriterProc(this, &P::WriteZeroIncrement), IsZeroStored(true, AFiler));
}

void TkxCustomSpinEditProperties::ReadZeroIncrement(TReader* AReader) {
  // The boolean has to be read to keep the stream in step, but its value doesn't matter: the
  // marker's presence means zero. The field is set directly, without a change notice.
  AReader->ReadBoolean();
  FIncrement = 0;
}

void TkxCustomSpinEditProperties::ReadZeroLargeIncrement(TReader* AReader) {
  AReader->ReadBoolean();
  FLargeIncrement = 0;
}

void TkxCustomSpinEditProperties::WriteZeroIncrement(TWriter* AWriter) { AWriter->WriteBoolean(true); }

// --- TkxSpinEditProperties ---------------------------------------------------------------------

KX_CLASS_INFO(TkxSpinEditProperties) {
  using P = TkxSpinEditProperties;
  C.Property(u"Alignment", &P::GetAlignment, &P::SetAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AssignedValues", &P::GetSpinAssignedValues, &P::SetAssignedValues);
  C.Property(u"AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
  C.Property(u"BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(false);
  C.Property(u"CanEdit", &P::GetCanEdit, &P::SetCanEdit).Default(true);
  C.Property(u"Circular", &P::GetCircular, &P::SetCircular).Default(false);
  C.Property(u"ClearKey", &P::GetClearKey, &P::SetClearKey).Default(TShortCut(0));
  C.Property(u"DisplayFormat", &P::GetDisplayFormat, &P::SetDisplayFormat);
  C.Property(u"EchoMode", &P::GetEchoMode, &P::SetEchoMode).Default(eemNormal);
  C.Property(u"EditFormat", &P::GetEditFormat, &P::SetEditFormat);
  C.Property(u"ExceptionOnInvalidInput", &P::GetExceptionOnInvalidInput, &P::SetExceptionOnInvalidInput)
      .Default(false);
  C.Property(u"HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
  C.Property(u"ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
  // The cast picks the getter without arguments, because GetIncrement is overloaded with the one
  // that takes a button.
  C.Property(u"Increment", static_cast<double (P::*)() const>(&P::GetIncrement), &P::SetIncrement).Stored(&P::IsIncrementStored);
  C.Property(u"LargeIncrement", &P::GetLargeIncrement, &P::SetLargeIncrement).Stored(&P::IsLargeIncrementStored);
  C.Property(u"MaxValue", &P::GetMaxValue, &P::SetMaxValue).Stored(&P::IsMaxValueStored);
  C.Property(u"MinValue", &P::GetMinValue, &P::SetMinValue).Stored(&P::IsMinValueStored);
  C.Property(u"Nullstring", &P::GetNullstring, &P::SetNullstring);
  C.Property(u"PasswordChar", &P::GetPasswordChar, &P::SetPasswordChar).Default(WideChar(0));
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"SpinButtons", &P::GetSpinButtons, &P::SetSpinButtons);
  C.Property(u"UseCtrlIncrement", &P::GetUseCtrlIncrement, &P::SetUseCtrlIncrement).Default(false);
  C.Property(u"UseDisplayFormatWhenEditing", &P::GetUseDisplayFormatWhenEditing,
             &P::SetUseDisplayFormatWhenEditing)
      .Default(false);
  C.Property(u"UseLeftAlignmentOnEditing", &P::GetUseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing)
      .Stored(&P::IsUseLeftAlignmentOnEditingStored);
  C.Property(u"UseNullString", &P::GetUseNullString, &P::SetUseNullString).Default(false);
  C.Property(u"ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
  C.Property(u"ValueType", &P::GetValueType, &P::SetValueType).Stored(&P::IsValueTypeStored);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnGetValue", &P::GetOnGetValue, &P::SetOnGetValue);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

// --- the filter helper and the kind's registration ---------------------------------------------

KX_CLASS_INFO(TkxFilterSpinEditHelper) {}

TkxCustomEditClass TkxFilterSpinEditHelper::GetFilterEditClass() const { return TkxSpinEdit::StaticClass(); }

// The properties and the value type are ignored: the answer depends on AExtendedSet alone, which
// adds the range and list operators to the eight basic ones.
TkxFilterControlOperators TkxFilterSpinEditHelper::GetSupportedFilterOperators(TkxCustomEditProperties*,
                                                                               TkxValueTypeClass,
                                                                               bool AExtendedSet) const {
  TkxFilterControlOperators result{fcoEqual,   fcoNotEqual,     fcoLess,   fcoLessEqual,
                                   fcoGreater, fcoGreaterEqual, fcoBlanks, fcoNonBlanks};
  if (AExtendedSet) result += TkxFilterControlOperators{fcoBetween, fcoNotBetween, fcoInList, fcoNotInList};
  return result;
}

void TkxFilterSpinEditHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                   TkxCustomEditProperties* AEditProperties,
                                                   bool AHasButtons) const {
  inherited::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  // Set after the inherited initialization so that it has the last word: the filter's editor
  // accepts typing even if the properties it serves have CanEdit off.
  if (auto* properties = dynamic_cast<TkxCustomSpinEditProperties*>(AProperties)) properties->SetCanEdit(true);
}

namespace {

// Makes the editor kind known under its translated name and ties the filter helper to the same
// properties class.
void initialize_spin_edit_unit() {
  GetEditPropertiesRegistry()->Register(TkxSpinEditProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositorySpinItem));
  GetFilterEditsController()->Register(TkxSpinEditProperties::StaticClass(),
                                       kxFilterEditHelperClass<TkxFilterSpinEditHelper>());
}

void finalize_spin_edit_unit() {
  // Names the same pair of classes as the registration did, so that this pairing is the one
  // removed.
  GetFilterEditsController()->Unregister(TkxSpinEditProperties::StaticClass(),
                                         kxFilterEditHelperClass<TkxFilterSpinEditHelper>());
}

} // namespace

const TqxUnit kxSpinEditUnit = {u"kxSpinEdit", initialize_spin_edit_unit, finalize_spin_edit_unit};
