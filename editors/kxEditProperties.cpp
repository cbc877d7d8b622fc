/*
 * Holds the settings that editors share and tells one listener when they change. A setter stores
 * its value and calls Changed, which BeginUpdate and EndUpdate can gather into a single
 * notification. Read-only and the two limits carry flags saying whether they were set; unset ones
 * are answered by the default values provider, if there is one. Alignment is kept twice, as an
 * inner object with what was set and a public one shown to callers. All living properties stand in
 * one list, through which a dying provider is withdrawn from its users.
 */
#include <algorithm>
#include <memory>

#include "editors/kxEdit.h"
#include "editors/kxEditConsts.h"
#include "editors/kxEditViewData.h"
#include "editors/kxVariants.h"
#include "foundation/kxGraphics.h"

namespace {

struct free_object {
  void operator()(TObject* AObject) const { TObject::Free(AObject); }
};
using owned_view_data = std::unique_ptr<TkxCustomEditViewData, free_object>;

// Entered in the constructor and left in the destructor. Being a function-local static, the list
// is ready for the first properties whenever they are created.
std::vector<TkxCustomEditProperties*>& live_properties() {
  static std::vector<TkxCustomEditProperties*> list;
  return list;
}

} // namespace

// The search starts at the owner, so a component passed in does not find itself. Null comes back
// for null or when no owner up the chain is a component.
TComponent* kxNearestComponentOwner(TPersistent* APersistent) {
  for (TPersistent* owner = APersistent ? APersistent->GetOwner() : nullptr; owner; owner = owner->GetOwner())
    if (auto* component = dynamic_cast<TComponent*>(owner)) return component;
  return nullptr;
}

// --- TkxEditAlignment -----------------------------------------------------------------------

KX_CLASS_INFO(TkxEditAlignment) {
  C.Property(u"Horz", &TkxEditAlignment::GetHorz, &TkxEditAlignment::SetHorz)
      .Stored(&TkxEditAlignment::IsHorzStored);
  C.Property(u"Vert", &TkxEditAlignment::GetVert, &TkxEditAlignment::SetVert)
      .Stored(&TkxEditAlignment::IsVertStored);
}

void TkxEditAlignment::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxEditAlignment*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  FVert = source->FVert;
  FHorz = source->FHorz;
  // The flag travels with the value, so an alignment that was never set stays unset in the copy.
  // The event is raised even if nothing differs.
  FIsHorzAssigned = source->FIsHorzAssigned;
  InvokeEvent(FOnChanged, this);
}

// Only Horz goes back to the unset state; Vert keeps its value.
void TkxEditAlignment::Reset() {
  FIsHorzAssigned = false;
  FHorz = kxDefaultEditHorzAlignment;
  InvokeEvent(FOnChanged, this);
}

void TkxEditAlignment::SetHorz(TAlignment AValue) {
  // Setting Horz to the value it already shows still counts the first time, because it turns a
  // default into an assigned value.
  if (FIsHorzAssigned && FHorz == AValue) return;
  FIsHorzAssigned = true;
  FHorz = AValue;
  InvokeEvent(FOnChanged, this);
}

void TkxEditAlignment::SetVert(TkxEditVertAlignment AValue) {
  if (FVert == AValue) return;
  FVert = AValue;
  InvokeEvent(FOnChanged, this);
}

// --- TkxCustomEditPropertiesValues ----------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditPropertiesValues) {
  C.Property(u"ReadOnly", &TkxCustomEditPropertiesValues::GetReadOnly,
             &TkxCustomEditPropertiesValues::SetReadOnly)
      .Default(false);
}

// Null when the owner is of another kind; the flags then still work, but nobody is told.
TkxCustomEditProperties* TkxCustomEditPropertiesValues::Properties() const {
  return dynamic_cast<TkxCustomEditProperties*>(FOwner);
}

void TkxCustomEditPropertiesValues::BeginUpdate() {
  if (TkxCustomEditProperties* properties = Properties()) properties->BeginUpdate();
}

void TkxCustomEditPropertiesValues::EndUpdate() {
  if (TkxCustomEditProperties* properties = Properties()) properties->EndUpdate(true);
}

void TkxCustomEditPropertiesValues::NotifyChanged() {
  if (TkxCustomEditProperties* properties = Properties()) properties->Changed();
}

void TkxCustomEditPropertiesValues::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomEditPropertiesValues*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // The setters each report a change; between BeginUpdate and EndUpdate these reports join into
  // one at most. The catch block keeps the update count balanced.
  BeginUpdate();
  try {
    SetMaxValue(source->FMaxValue);
    SetMinValue(source->FMinValue);
    SetReadOnly(source->FReadOnly);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// Clears only the flags. The values stay in the properties but no longer count, since their
// getters look at the flag first.
void TkxCustomEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  try {
    SetMaxValue(false);
    SetMinValue(false);
    SetReadOnly(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// The setters of all three flags pass through here, so a flag that keeps its value reports
// nothing.
void TkxCustomEditPropertiesValues::SetFlag(bool& AField, bool AValue) {
  if (AField == AValue) return;
  AField = AValue;
  NotifyChanged();
}

void TkxCustomEditPropertiesValues::SetMaxValue(bool AValue) { SetFlag(FMaxValue, AValue); }
void TkxCustomEditPropertiesValues::SetMinValue(bool AValue) { SetFlag(FMinValue, AValue); }
void TkxCustomEditPropertiesValues::SetReadOnly(bool AValue) { SetFlag(FReadOnly, AValue); }

bool TkxCustomEditPropertiesValues::IsOwnerPropertyPublished(const String& APropertyName) {
  return FOwner && IsPublishedProp(FOwner, APropertyName);
}

// The flag needs storing only for an assigned limit of 0.0, which looks the same as no limit. A
// limit of 5.0 makes this false, because SetMaxValue raises the flag itself when the value is set.
// The owner must also publish the property.
bool TkxCustomEditPropertiesValues::IsMaxValueStored() {
  return FMaxValue && Properties() && Properties()->GetMaxValue() == 0.0 &&
         IsOwnerPropertyPublished(u"MaxValue");
}

bool TkxCustomEditPropertiesValues::IsMinValueStored() {
  return FMinValue && Properties() && Properties()->GetMinValue() == 0.0 &&
         IsOwnerPropertyPublished(u"MinValue");
}

// --- TkxCustomEditDefaultValuesProvider -----------------------------------------------------

KX_CLASS_INFO(TkxCustomEditDefaultValuesProvider) {}

// Properties keep a plain pointer to their provider, so it has to be withdrawn from all of them
// before the provider is gone.
TkxCustomEditDefaultValuesProvider::~TkxCustomEditDefaultValuesProvider() { ClearUsers(); }

void TkxCustomEditDefaultValuesProvider::ClearUsers() {
  // The list is walked directly, so releasing a provider must not create or destroy properties:
  // that would change the vector under the loop.
  for (TkxCustomEditProperties* properties : live_properties()) {
    IkxEditDefaultValuesProvider* provider = properties->FIDefaultValuesProvider;
    // The object behind the interface is compared, as an interface pointer need not equal the
    // address of the object.
    if (provider && provider->GetInstance() == this) properties->ReleaseDefaultValuesProvider();
  }
}

// --- TkxCustomEditProperties: life and change notification ----------------------------------

KX_CLASS_INFO(TkxCustomEditProperties) {}

// A constructor that throws gets no destructor call, so the catch block has to undo everything
// itself, including the entry in the list of living properties.
TkxCustomEditProperties::TkxCustomEditProperties(TPersistent* AOwner) : TkxInterfacedPersistent(AOwner) {
  live_properties().push_back(this);
  try {
    FFreeNotificator = NewObject<TkxFreeNotificator>(nullptr);
    FFreeNotificator->SetOnFreeNotification(
        TkxFreeNotificationEvent(this, &TkxCustomEditProperties::ForgetImageList));
    FAlignment = NewObject<TkxEditAlignment>(static_cast<TPersistent*>(this));
    FAlignment->SetOnChanged(TNotifyEvent(this, &TkxCustomEditProperties::SyncInnerAlignment));
    FImageChangeLink = NewObject<TChangeLink>();
    FImageChangeLink->OnChange = TNotifyEvent(this, &TkxCustomEditProperties::ImageListChanged);
    FInnerAlignment = NewObject<TkxEditAlignment>(static_cast<TPersistent*>(this));
  } catch (...) {
    TObject::Free(FInnerAlignment);
    TObject::Free(FImageChangeLink);
    TObject::Free(FAlignment);
    TObject::Free(FFreeNotificator);
    std::erase(live_properties(), this);
    throw;
  }
}

// These objects depend on class functions that descendants replace. Within the base constructor a
// virtual call would still reach the base version, so they are made once construction is complete;
// FAssignedValues and FButtons must not be used before that.
void TkxCustomEditProperties::AfterConstruction() {
  inherited::AfterConstruction();
  FAssignedValues = AssignedValuesClass().Create(static_cast<TPersistent*>(this));
  FButtons = GetButtonsClass().Create(static_cast<TPersistent*>(this), TCollectionItemClass());
  FButtons->SetOnChange(TNotifyEvent(this, &TkxCustomEditProperties::ButtonsChanged));
  FUseLeftAlignmentOnEditing = InitialUseLeftAlignmentOnEditing();
}

TkxCustomEditProperties::~TkxCustomEditProperties() {
  // The in-place lists are told first, so none of them keeps a pointer to these properties as a
  // key.
  kxNotifyInplaceEditListsOfPropertiesDestroy(this);
  FIDefaultValuesProvider = nullptr;
  // The handler is taken off before the buttons are freed, since their removal could otherwise
  // call Changed on half-destroyed properties.
  if (FButtons) FButtons->SetOnChange(nullptr);
  TObject::Free(FButtons);
  TObject::Free(FInnerAlignment);
  TObject::Free(FAssignedValues);
  TObject::Free(FAlignment);
  TObject::Free(FFreeNotificator);
  TObject::Free(FImageChangeLink);
  std::erase(live_properties(), this);
}

void TkxCustomEditProperties::BeginUpdate() {
  // Only the outermost call clears the mark; a nested one must not lose a change already recorded.
  if (FUpdateCount == 0) FChangedOccurred = false;
  ++FUpdateCount;
}

// The notification comes when the count returns to 0: after two BeginUpdate calls the first
// EndUpdate only lowers it to 1. A call without a matching BeginUpdate is ignored, and with
// AInvokeChanged false the recorded change is not told.
void TkxCustomEditProperties::EndUpdate(bool AInvokeChanged) {
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0 && AInvokeChanged && FChangedOccurred) Changed();
}

// While updates are locked or the owning component is being destroyed, the change is only
// recorded. EndUpdate comes back here, so the check for destruction applies to gathered changes
// too.
void TkxCustomEditProperties::Changed() {
  TComponent* owner = kxNearestComponentOwner(this);
  if (ChangedLocked() || (owner && owner->GetComponentState().Contains(csDestroying))) {
    FChangedOccurred = true;
    return;
  }
  NotifyPropertiesChanged();
}

void TkxCustomEditProperties::NotifyPropertiesChanged() {
  if (!FOnPropertiesChanged) return;
  // The count is above 0 for as long as the handler runs, nested calls included, and is lowered
  // again if the handler throws.
  ++FIsChangingCount;
  try {
    FOnPropertiesChanged(this);
  } catch (...) {
    --FIsChangingCount;
    throw;
  }
  --FIsChangingCount;
}

// A copy that fails halfway still ends the update with a notification, so the listener learns of
// the part that was already copied.
void TkxCustomEditProperties::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomEditProperties*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    CopyFrom(source);
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

// Runs under the lock taken by Assign. Some fields go through setters that compare and report,
// others are written directly without a report. A descendant with settings of its own has to copy
// them in addition.
void TkxCustomEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  SetImages(AProperties->FImages);
  SetAutoSelect(AProperties->FAutoSelect);
  FButtons->Assign(AProperties->FButtons);
  ChangeButtonsViewStyle(AProperties->FButtonsViewStyle);
  FBeepOnError = AProperties->FBeepOnError;
  FClearKey = AProperties->FClearKey;
  FClickKey = AProperties->FClickKey;
  SetUseLeftAlignmentOnEditing(AProperties->FUseLeftAlignmentOnEditing);
  SetIDefaultValuesProvider(AProperties->FIDefaultValuesProvider);
  // SetAlignment reports a change without comparing, so even a copy of equal properties ends in a
  // notification.
  SetAlignment(AProperties->GetAlignment());
  // The flag is cleared first and raised again only if the source has the value assigned. An
  // unassigned limit thus stays unassigned here and keeps following the provider, instead of being
  // frozen at the source's current answer.
  FAssignedValues->SetMaxValue(false);
  if (AProperties->FAssignedValues->GetMaxValue()) SetMaxValue(AProperties->GetMaxValue());
  FAssignedValues->SetMinValue(false);
  if (AProperties->FAssignedValues->GetMinValue()) SetMinValue(AProperties->GetMinValue());
  FAssignedValues->SetReadOnly(false);
  if (AProperties->FAssignedValues->GetReadOnly()) SetReadOnly(AProperties->GetReadOnly());
  FImmediatePost = AProperties->FImmediatePost;
  SetTransparent(AProperties->FTransparent);
  FUseMouseWheel = AProperties->FUseMouseWheel;
  FValidateOnEnter = AProperties->FValidateOnEnter;
  FOnButtonClick = AProperties->FOnButtonClick;
  FOnChange = AProperties->FOnChange;
  FOnEditValueChanged = AProperties->FOnEditValueChanged;
  FOnValidate = AProperties->FOnValidate;
}

// Creates an object of the run-time class, so a descendant is cloned as itself. If copying fails
// the new object is freed before the exception goes on.
TkxCustomEditProperties* TkxCustomEditProperties::Clone(TPersistent* AOwner) {
  TkxCustomEditProperties* clone = TkxCustomEditPropertiesClass(ClassType()).Create(AOwner);
  try {
    clone->Assign(this);
  } catch (...) {
    clone->Free();
    throw;
  }
  return clone;
}

TkxCustomEditProperties* TkxCustomEditProperties::CreatePreviewProperties() {
  return TkxCustomEditPropertiesClass(ClassType()).Create(nullptr);
}

TkxEditButtonsClass TkxCustomEditProperties::GetButtonsClass() const { return TkxEditButtons::StaticClass(); }

// The in-place edit lists use this class both to create an edit and to recognise an unbound one
// that fits.
TkxCustomEditClass TkxCustomEditProperties::GetContainerClass() const { return TkxCustomEdit::StaticClass(); }

TkxEditStyleClass TkxCustomEditProperties::GetStyleClass() const { return TkxEditStyle::StaticClass(); }

TkxCustomEditViewInfoClass TkxCustomEditProperties::GetViewInfoClass() const {
  return TkxCustomEditViewInfo::StaticClass();
}

TkxCustomEditViewDataClass TkxCustomEditProperties::GetViewDataClass() const {
  return TkxCustomEditViewData::StaticClass();
}

// The caller has to free the result; the size functions below do so through owned_view_data.
TkxCustomEditViewData* TkxCustomEditProperties::CreateViewData(TkxCustomEditStyle* AStyle, bool AIsInplace,
                                                               bool APreviewMode) {
  TkxCustomEditViewData* result = GetViewDataClass().Create(this, AStyle, AIsInplace);
  result->PreviewMode = APreviewMode;
  return result;
}

// Measures with a view data object made for this call and freed on every way out. MinContentSize
// is filled in as a second result.
TSize TkxCustomEditProperties::GetEditConstantPartSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle,
                                                       bool AIsInplace,
                                                       const TkxEditSizeProperties& AEditSizeProperties,
                                                       TSize& MinContentSize) {
  owned_view_data viewData(CreateViewData(AEditStyle, AIsInplace));
  TSize result;
  viewData->GetEditConstantPartSize(ACanvas, AEditSizeProperties, result, nullptr, MinContentSize);
  return result;
}

TSize TkxCustomEditProperties::GetEditContentSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle,
                                                  bool AIsInplace, const Variant& AEditValue,
                                                  const TkxEditSizeProperties& AEditSizeProperties) {
  owned_view_data viewData(CreateViewData(AEditStyle, AIsInplace));
  return viewData->GetEditContentSize(ACanvas, AEditValue, AEditSizeProperties);
}

TSize TkxCustomEditProperties::GetEditSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle, bool AIsInplace,
                                           const Variant& AEditValue,
                                           const TkxEditSizeProperties& AEditSizeProperties) {
  owned_view_data viewData(CreateViewData(AEditStyle, AIsInplace));
  return viewData->GetEditSize(ACanvas, AEditValue, AEditSizeProperties);
}

TkxCustomEditPropertiesValuesClass TkxCustomEditProperties::AssignedValuesClass() const {
  return TkxCustomEditPropertiesValues::StaticClass();
}

// --- values ---------------------------------------------------------------------------------

// The public object is a view of the inner alignment; a Horz that was never set shows the
// default, except while a stored alignment is being written, which writes what was set.
TkxEditAlignment* TkxCustomEditProperties::GetAlignment() {
  // The handler is off during the copy. With it on, Assign would call SyncInnerAlignment, and
  // merely reading the alignment would report a change.
  FAlignment->SetOnChanged(nullptr);
  FAlignment->Assign(FInnerAlignment);
  TComponent* owner = kxNearestComponentOwner(this);
  bool writing = owner && owner->GetComponentState().Contains(csWriting);
  // FHorz is written directly, which leaves the assigned flag down. If Horz was never set and the
  // provider's default is right, callers see right, yet the alignment still counts as unset.
  if (!(IsAlignmentStored() && writing) && !FInnerAlignment->IsHorzStored())
    FAlignment->FHorz = DefaultHorzAlignment();
  FAlignment->SetOnChanged(TNotifyEvent(this, &TkxCustomEditProperties::SyncInnerAlignment));
  return FAlignment;
}

// The inner alignment has no change handler, so the change must be reported here.
void TkxCustomEditProperties::SetAlignment(TkxEditAlignment* AValue) {
  FInnerAlignment->Assign(AValue);
  Changed();
}

// Runs when a caller alters the object returned by GetAlignment, and carries the alteration back
// into the inner alignment, which is the one that counts.
void TkxCustomEditProperties::SyncInnerAlignment(TObject*) {
  FInnerAlignment->Assign(FAlignment);
  Changed();
}

bool TkxCustomEditProperties::IsAlignmentStored() const {
  return FInnerAlignment->IsHorzStored() || FInnerAlignment->IsVertStored();
}

// Without a provider the public alignment's own Horz, as GetAlignment has just copied it.
TAlignment TkxCustomEditProperties::DefaultHorzAlignment() {
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultAlignment() : FAlignment->FHorz;
}

void TkxCustomEditProperties::SetAutoSelect(bool AValue) {
  if (FAutoSelect == AValue) return;
  FAutoSelect = AValue;
  Changed();
}

void TkxCustomEditProperties::ChangeButtonsViewStyle(TkxEditButtonsViewStyle AValue) {
  if (FButtonsViewStyle == AValue) return;
  FButtonsViewStyle = AValue;
  Changed();
}

void TkxCustomEditProperties::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  Changed();
}

void TkxCustomEditProperties::SetUseLeftAlignmentOnEditing(bool AValue) {
  if (FUseLeftAlignmentOnEditing == AValue) return;
  FUseLeftAlignmentOnEditing = AValue;
  Changed();
}

void TkxCustomEditProperties::ButtonsChanged(TObject*) { Changed(); }

// The pointer is not owned. ProviderChanged is called only if these properties belong directly to
// an editor; properties with another owner just store the pointer.
void TkxCustomEditProperties::SetIDefaultValuesProvider(IkxEditDefaultValuesProvider* AValue) {
  FIDefaultValuesProvider = AValue;
  if (dynamic_cast<TkxCustomEdit*>(FOwner)) ProviderChanged();
}

void TkxCustomEditProperties::SetImages(TCustomImageList* AValue) {
  // The list, its change link and its free notification have to move together, so they are handed
  // over in one call.
  kxAssignImageList(AValue, FImages, FImageChangeLink, FFreeNotificator);
}

void TkxCustomEditProperties::ImageListChanged(TObject* ASender) {
  // A message from a list other than the current one is ignored.
  if (ASender && ASender == FImages) Changed();
}

// Called when a watched image list is freed; going through the setter also detaches the link and
// the notification.
void TkxCustomEditProperties::ForgetImageList(TComponent* AImageList) {
  if (AImageList && AImageList == FImages) SetImages(nullptr);
}

// An assigned value wins, then the provider's default, then 0.0. With FMaxValue at 50 but the flag
// down and a provider answering 10, the result is 10.
double TkxCustomEditProperties::GetMaxValue() {
  if (FAssignedValues->GetMaxValue()) return FMaxValue;
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultMaxValue() : 0.0;
}

double TkxCustomEditProperties::GetMinValue() {
  if (FAssignedValues->GetMinValue()) return FMinValue;
  return FIDefaultValuesProvider ? FIDefaultValuesProvider->DefaultMinValue() : 0.0;
}

bool TkxCustomEditProperties::GetReadOnly() {
  // An assigned false counts as well: it overrides a provider that is read-only by default.
  if (FAssignedValues->GetReadOnly()) return FReadOnly;
  return FIDefaultValuesProvider && FIDefaultValuesProvider->DefaultReadOnly();
}

namespace {

// The flag and the value together, told once.
template <class T, class F>
void set_assigned(TkxCustomEditProperties* AProperties, bool AAssigned, T& AField, const T& AValue,
                  F ASetFlag) {
  // An equal value is skipped only if it is already assigned. Setting a limit of 0.0 for the first
  // time changes no number but must raise the flag, which stops the provider from being asked.
  if (AAssigned && AField == AValue) return;
  // Raising the flag reports a change of its own, before the new value is in place. The lock holds
  // it back, so the listener hears once and finds both parts updated.
  AProperties->BeginUpdate();
  try {
    ASetFlag();
    AField = AValue;
    AProperties->Changed();
  } catch (...) {
    AProperties->EndUpdate(true);
    throw;
  }
  AProperties->EndUpdate(true);
}

} // namespace

void TkxCustomEditProperties::SetMaxValue(double AValue) {
  set_assigned(this, FAssignedValues->GetMaxValue(), FMaxValue, AValue,
               [this] { FAssignedValues->SetMaxValue(true); });
}

void TkxCustomEditProperties::SetMinValue(double AValue) {
  set_assigned(this, FAssignedValues->GetMinValue(), FMinValue, AValue,
               [this] { FAssignedValues->SetMinValue(true); });
}

void TkxCustomEditProperties::SetReadOnly(bool AValue) {
  set_assigned(this, FAssignedValues->GetReadOnly(), FReadOnly, AValue,
               [this] { FAssignedValues->SetReadOnly(true); });
}

// Sets both limits as one change, so the listener never sees the new maximum beside the old
// minimum. Both count as assigned afterwards.
void TkxCustomEditProperties::AssignMinMaxValues(double AMaxValue, double AMinValue) {
  if (FAssignedValues->GetMaxValue() && FAssignedValues->GetMinValue() && FMaxValue == AMaxValue &&
      FMinValue == AMinValue)
    return;
  BeginUpdate();
  try {
    FAssignedValues->SetMaxValue(true);
    FAssignedValues->SetMinValue(true);
    FMaxValue = AMaxValue;
    FMinValue = AMinValue;
    Changed();
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

bool TkxCustomEditProperties::IsEditable() {
  // An explicitly assigned false for read-only settles the matter without asking the provider.
  // Otherwise the provider must both allow modification and be able to enter edit mode; without a
  // provider the editor is editable.
  if (FAssignedValues->GetReadOnly() && !FReadOnly) return true;
  if (GetReadOnly()) return false;
  return !FIDefaultValuesProvider ||
         (FIDefaultValuesProvider->DefaultCanModify() && FIDefaultValuesProvider->CanSetEditMode());
}

void TkxCustomEditProperties::RestoreDefaults() {
  FInnerAlignment->Reset();
  BeginUpdate();
  try {
    FAssignedValues->RestoreDefaults();
  } catch (...) {
    EndUpdate(true);
    throw;
  }
  EndUpdate(true);
}

// --- queries --------------------------------------------------------------------------------

bool TkxCustomEditProperties::CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) {
  Variant value1, value2;
  PrepareDisplayValue(AEditValue1, value1, false);
  PrepareDisplayValue(AEditValue2, value2, false);
  return kxVariantsEqual(value1, value2);
}

String TkxCustomEditProperties::GetDisplayText(const Variant&, bool, bool) { return {}; }

TkxEditSupportedOperations TkxCustomEditProperties::GetSupportedOperations() {
  // Hot tracking is supported only when there are buttons to highlight.
  return FButtons->GetCount() > 0 ? TkxEditSupportedOperations{esoHotTrack} : TkxEditSupportedOperations{};
}

// Formatting by the properties themselves takes precedence over the provider's. The provider is
// asked with true unless dfoNoCurrencyValue is set: support of just dfoSupports leads to
// IsDisplayFormatDefined(true).
bool TkxCustomEditProperties::IsValueFormattedByProvider() {
  if (IsValueFormattedByProperties()) return false;
  TkxEditDisplayFormatOptions support = DisplayFormatSupport();
  if (!support.Contains(dfoSupports) || !FIDefaultValuesProvider) return false;
  return FIDefaultValuesProvider->IsDisplayFormatDefined(!support.Contains(dfoNoCurrencyValue));
}

// Like the query above, but a focused editor always gets false, and formatting by the properties
// themselves is not considered.
bool TkxCustomEditProperties::UsesProviderDisplayFormat(bool AEditFocused) {
  TkxEditDisplayFormatOptions support = DisplayFormatSupport();
  if (AEditFocused || !support.Contains(dfoSupports) || !FIDefaultValuesProvider) return false;
  return FIDefaultValuesProvider->IsDisplayFormatDefined(!support.Contains(dfoNoCurrencyValue));
}

void TkxCustomEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = AEditValue;
}

void TkxCustomEditProperties::DefaultValidationErrorText(int, String& AText) {
  AText = kxTranslatedResString(&kxSEditValidateErrorText);
}

void TkxCustomEditProperties::UpdateButtonActions() { FButtons->UpdateActionLinks(); }

// --- validation -----------------------------------------------------------------------------

void TkxCustomEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                   TkxCustomEdit* AEdit) {
  if (!SupportsValidation()) return;
  // The default text is filled in before the handlers run, so they can see, keep or replace it. A
  // text given by the caller is left alone.
  if (AErrorText.empty()) DefaultValidationErrorText(0, AErrorText);
  bool changed;
  RunValidateHandler(ADisplayValue, AErrorText, AError, AEdit, changed);
}

// Runs the OnValidate handlers of the editor's own properties and of its repository item on the
// same arguments, so the second handler sees what the first one changed. AValueChanged becomes
// true only if an error remains and the text of the value was altered.
void TkxCustomEditProperties::RunValidateHandler(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                 TkxCustomEdit* AEdit, bool& AValueChanged) {
  AValueChanged = false;
  TkxCustomEditProperties* own = AEdit->GetProperties();
  TkxCustomEditProperties* shared = AEdit->GetRepositoryItem() ? AEdit->GetActiveProperties() : nullptr;
  // With no handler in either place the value is not even copied, and AError stays as the caller
  // set it.
  if (!own->FOnValidate && !(shared && shared->FOnValidate)) return;
  const Variant before = ADisplayValue;
  // A handler may free the editor, and its properties with it: nothing more is asked of it then.
  detail::object_watch edit(AEdit);
  InvokeEvent(own->FOnValidate, AEdit, ADisplayValue, AErrorText, AError);
  if (!edit.alive()) return;
  // The handler may also have taken the editor off its repository item.
  shared = AEdit->GetRepositoryItem() ? AEdit->GetActiveProperties() : nullptr;
  if (shared) InvokeEvent(shared->FOnValidate, AEdit, ADisplayValue, AErrorText, AError);
  // Without an error AValueChanged stays false, even if a handler has replaced the value; the new
  // value still reaches the caller through ADisplayValue.
  if (!edit.alive() || !AError) return;
  AValueChanged = !kxTextEquals(VarToStr(before), VarToStr(ADisplayValue), true);
  // On an error with the text untouched, the value falls back to what the editor displays. If
  // "abc" is rejected as it stands, the editor's display text replaces it; if a handler put "0" in
  // its place, "0" is kept and AValueChanged is true.
  if (!AValueChanged) {
    String text;
    AEdit->GetEditDisplayText(text);
    ADisplayValue = text;
  }
}
