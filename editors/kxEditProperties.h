#pragma once
// Edit properties: the settings object that defines an editor kind (behaviour switches, value
// range, buttons, content alignment, events). An editor owns one; a repository item owns one that
// several editors share. Unassigned values come from a default-values provider, the data
// binding's, through IkxEditDefaultValuesProvider. Changes are reported once per outermost
// BeginUpdate/EndUpdate.

#include "editors/kxDataUtils.h"
#include "editors/kxEditButtons.h"
#include "platform/rtl/Variant.h"

class TkxCustomEdit;
class TkxCustomEditProperties;
class TkxEditStyle;
class TkxCustomEditViewInfo;
class TkxCustomEditViewData;
class TkxCustomEditStyle;
class TkxCanvas;
using TkxCustomEditClass = TClassOf<TkxCustomEdit>;
using TkxCustomEditPropertiesClass = TClassOf<TkxCustomEditProperties>;
using TkxEditStyleClass = TClassOf<TkxEditStyle>;
using TkxCustomEditViewInfoClass = TClassOf<TkxCustomEditViewInfo>;
using TkxCustomEditViewDataClass = TClassOf<TkxCustomEditViewData>;

KX_ENUM(TkxEditVertAlignment, taTopJustify, taBottomJustify, taVCenter);
KX_ENUM(TkxEditButtonsViewStyle, bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth);
KX_ENUM(TkxEditCloseUpReason, crUnknown, crTab, crClose, crCancel, crEnter);
// How much of its text the operator may type: all, a list entry by typing, a list entry only, none.
KX_ENUM(TkxEditEditingStyle, esEdit, esEditList, esFixedList, esNoEdit);
KX_ENUM(TkxBlobKind, bkNone, bkBlob, bkGraphic, bkMemo, bkOle);
KX_ENUM(TkxEditSupportedOperation, esoAlwaysHotTrack, esoAutoHeight, esoEditing, esoFiltering,
        esoHorzAlignment, esoHotTrack, esoIncSearch, esoShowingCaption, esoSorting, esoSortingByDisplayText,
        esoTransparency, esoEditingAutoHeight);
using TkxEditSupportedOperations = TSet<TkxEditSupportedOperation>;
KX_ENUM(TkxEditSpecialFeature, esfBlobEditValue, esfMinSize, esfNoContentPart, esfClickable, esfMultiRow);
using TkxEditSpecialFeatures = TSet<TkxEditSpecialFeature>;
// Bit 0: display formats are supported; bit 1: currency values are not accepted.
KX_ENUM(TkxEditDisplayFormatOption, dfoSupports, dfoNoCurrencyValue);
using TkxEditDisplayFormatOptions = TSet<TkxEditDisplayFormatOption>;

// The room a size query may use; Width and Height shrink by the editor's constant part.
struct TkxEditSizeProperties {
  int Height = 0;
  int MaxLineCount = 0;
  int Width = 0;
};

using TkxEditButtonClickEvent = TMethodEvent<TObject*, int>;
using TkxEditClosePopupEvent = TMethodEvent<TControl*, TkxEditCloseUpReason>;
using TkxEditValidateEvent = TMethodEvent<TObject*, Variant&, String&, bool&>;

// Fixed program-wide defaults of the content alignment.
constexpr TAlignment kxDefaultEditHorzAlignment = taLeftJustify;
constexpr TkxEditVertAlignment kxDefaultEditVertAlignment = taTopJustify;

// The horizontal and vertical content alignment of an editor kind. Horz counts as set only once
// it was written; until then the properties answer their default for it.
class TkxEditAlignment : public TPersistent {
  KX_CLASS(TkxEditAlignment, TPersistent)
  using TCreateArgs = std::tuple<TPersistent*>;
  explicit TkxEditAlignment(TPersistent* AOwner) : FOwner(AOwner) {}
  // From another alignment: Vert, Horz and whether Horz was set.
  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override { return FOwner; }
  // Horz follows the default again.
  void Reset();
  bool IsHorzStored() const { return FIsHorzAssigned; }
  bool IsVertStored() const { return FVert != kxDefaultEditVertAlignment; }

  TAlignment GetHorz() const { return FHorz; }
  void SetHorz(TAlignment AValue);
  TkxEditVertAlignment GetVert() const { return FVert; }
  void SetVert(TkxEditVertAlignment AValue);
  const TNotifyEvent& GetOnChanged() const { return FOnChanged; }
  void SetOnChanged(const TNotifyEvent& AValue) { FOnChanged = AValue; }

private:
  friend class TkxCustomEditProperties;
  TAlignment FHorz = kxDefaultEditHorzAlignment;
  bool FIsHorzAssigned = false;
  TPersistent* FOwner;
  TkxEditVertAlignment FVert = kxDefaultEditVertAlignment;
  TNotifyEvent FOnChanged;
};

// Whether MaxValue, MinValue and ReadOnly were set explicitly on the owning properties.
class TkxCustomEditPropertiesValues : public TPersistent {
  KX_CLASS(TkxCustomEditPropertiesValues, TPersistent)
  using TCreateArgs = std::tuple<TPersistent*>;
  explicit TkxCustomEditPropertiesValues(TPersistent* AOwner) : FOwner(AOwner) {}
  // The three flags through their setters, reported once.
  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override { return FOwner; }
  virtual void RestoreDefaults();
  void BeginUpdate();
  void EndUpdate();

  bool GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(bool AValue);
  bool GetMinValue() const { return FMinValue; }
  void SetMinValue(bool AValue);
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue);

  // A zero value is not stored, so the flag says that it was set: stored only then, and only
  // for properties classes that publish the value.
  bool IsMaxValueStored();
  bool IsMinValueStored();

protected:
  // The owning properties' Changed.
  void NotifyChanged();
  bool IsOwnerPropertyPublished(const String& APropertyName);
  TkxCustomEditProperties* Properties() const;

private:
  void SetFlag(bool& AField, bool AValue);
  TPersistent* FOwner;
  bool FMaxValue = false;
  bool FMinValue = false;
  bool FReadOnly = false;
};
using TkxCustomEditPropertiesValuesClass = TClassOf<TkxCustomEditPropertiesValues>;

class IkxEditDefaultValuesProvider {
  KX_INTERFACE(IkxEditDefaultValuesProvider, "{4B5E8F31-6C2A-4D7E-9A1B-2F3C8D6E5A47}")
  virtual bool CanSetEditMode() = 0;
  // Every properties object that holds this provider lets it go.
  virtual void ClearUsers() = 0;
  virtual TAlignment DefaultAlignment() = 0;
  virtual TkxBlobKind DefaultBlobKind() = 0;
  virtual bool DefaultCanModify() = 0;
  virtual String DefaultDisplayFormat() = 0;
  virtual String DefaultEditFormat() = 0;
  virtual String DefaultEditMask() = 0;
  virtual bool DefaultIsFloatValue() = 0;
  virtual int DefaultMaxLength() = 0;
  virtual double DefaultMaxValue() = 0;
  virtual double DefaultMinValue() = 0;
  virtual int DefaultPrecision() = 0;
  virtual bool DefaultReadOnly() = 0;
  virtual bool DefaultRequired() = 0;
  virtual TObject* GetInstance() = 0;
  virtual bool IsDataStorage() = 0;
  virtual bool IsBlob() = 0;
  virtual bool IsCurrency() = 0;
  virtual bool IsDataAvailable() = 0;
  virtual bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) = 0;
  virtual bool IsOnGetTextAssigned() = 0;
  virtual bool IsOnSetTextAssigned() = 0;
  virtual bool IsValidChar(WideChar AChar) = 0;

protected:
  virtual ~IkxEditDefaultValuesProvider() = default;
};

// The provider of a stand-alone editor: it has no data, so it allows everything and defines
// nothing. Freed, it first takes itself away from every properties object that holds it.
class TkxCustomEditDefaultValuesProvider : public TkxInterfacedPersistent,
                                           public IkxEditDefaultValuesProvider {
  KX_CLASS(TkxCustomEditDefaultValuesProvider, TkxInterfacedPersistent)
  using TkxInterfacedPersistent::TkxInterfacedPersistent;
  ~TkxCustomEditDefaultValuesProvider() override;

  void ClearUsers() override;
  TObject* GetInstance() override { return this; }
  bool CanSetEditMode() override { return true; }
  TAlignment DefaultAlignment() override { return kxDefaultEditHorzAlignment; }
  TkxBlobKind DefaultBlobKind() override { return bkMemo; }
  bool DefaultCanModify() override { return true; }
  String DefaultDisplayFormat() override { return {}; }
  String DefaultEditFormat() override { return {}; }
  String DefaultEditMask() override { return {}; }
  bool DefaultIsFloatValue() override { return false; }
  int DefaultMaxLength() override { return 0; }
  double DefaultMaxValue() override { return 0.0; }
  double DefaultMinValue() override { return 0.0; }
  int DefaultPrecision() override { return 15; }
  bool DefaultReadOnly() override { return false; }
  bool DefaultRequired() override { return false; }
  bool IsBlob() override { return false; }
  bool IsCurrency() override { return false; }
  bool IsDataAvailable() override { return true; }
  bool IsDataStorage() override { return false; }
  bool IsDisplayFormatDefined(bool) override { return false; }
  bool IsOnGetTextAssigned() override { return false; }
  bool IsOnSetTextAssigned() override { return false; }
  bool IsValidChar(WideChar) override { return true; }
};

class TkxCustomEditProperties : public TkxInterfacedPersistent {
  KX_CLASS(TkxCustomEditProperties, TkxInterfacedPersistent)
  explicit TkxCustomEditProperties(TPersistent* AOwner);
  ~TkxCustomEditProperties() override;
  // The parts of the class's own classes (buttons, assigned values) and the defaults.
  void AfterConstruction() override;
  // From other properties: CopyFrom, reported once; OnClosePopup and OnPropertiesChanged stay.
  void Assign(TPersistent* ASource) override;

  // Change notification: the outermost EndUpdate(True) reports what changed meanwhile.
  void BeginUpdate();
  void EndUpdate(bool AInvokeChanged = true);
  void Changed();
  bool ChangedLocked() const { return FChangedLocked || FUpdateCount > 0; }
  void LockUpdate(bool ALock) { FChangedLocked = ALock; }
  // While OnPropertiesChanged runs.
  bool IsChanging() const { return FIsChangingCount > 0; }

  virtual bool CanCompareEditValue() { return false; }
  // A new object of the same class with AOwner, assigned from this one.
  virtual TkxCustomEditProperties* Clone(TPersistent* AOwner);
  virtual TkxEditButtonsClass GetButtonsClass() const;
  virtual TkxCustomEditClass GetContainerClass() const;
  virtual TkxEditStyleClass GetStyleClass() const;
  virtual TkxCustomEditViewInfoClass GetViewInfoClass() const;
  virtual TkxCustomEditViewDataClass GetViewDataClass() const;
  // A view data of the class's own view-data class; the caller frees it.
  virtual TkxCustomEditViewData* CreateViewData(TkxCustomEditStyle* AStyle, bool AIsInplace,
                                                bool APreviewMode = false);
  // The size questions of grids and bars, answered by a view data made for the question.
  TSize GetEditConstantPartSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle, bool AIsInplace,
                                const TkxEditSizeProperties& AEditSizeProperties, TSize& MinContentSize);
  TSize GetEditContentSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle, bool AIsInplace,
                           const Variant& AEditValue, const TkxEditSizeProperties& AEditSizeProperties);
  TSize GetEditSize(TkxCanvas* ACanvas, TkxCustomEditStyle* AEditStyle, bool AIsInplace, const Variant& AEditValue,
                    const TkxEditSizeProperties& AEditSizeProperties);
  virtual void Update(TkxCustomEditProperties*) {}
  virtual bool AllowRepositorySharing() { return true; }
  virtual void RefreshNonShareable() {}
  // Both values as displayed, compared exactly.
  virtual bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2);
  // A new object of the same class without owner.
  virtual TkxCustomEditProperties* CreatePreviewProperties();
  virtual void DataChanged() {}
  virtual String GetDisplayText(const Variant& AEditValue, bool AFullText, bool AIsInplace);
  virtual TkxEditSpecialFeatures GetSpecialFeatures() { return {}; }
  // Hot tracking with buttons.
  virtual TkxEditSupportedOperations GetSupportedOperations();
  virtual bool IsActivationKey(WideChar) { return false; }
  virtual bool IsEditValueValid(Variant&, bool) { return true; }
  virtual bool IsResetEditClass() { return false; }
  virtual bool IsValueFormattedByProperties() { return false; }
  virtual bool IsValueFormattedByProvider();
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  // The alignment and the assigned flags back to their defaults.
  virtual void RestoreDefaults();
  // With validation: a default error text, then the editor's OnValidate handlers.
  virtual void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                    TkxCustomEdit* AEdit);
  virtual TkxDataEditValueSource GetEditValueSource(bool) { return evsValue; }

  // Effective ReadOnly off and, with a provider, editing allowed there; an explicit ReadOnly of
  // False allows editing whatever the provider says.
  bool IsEditable();
  // Both flags set and both values stored, reported once; nothing when they are so already.
  void AssignMinMaxValues(double AMaxValue, double AMinValue);
  void ProviderChanged() { Changed(); }
  // OnValidate of the editor's own properties, then of its repository item's; AValueChanged
  // tells whether a handler that reported an error changed the display value.
  void RunValidateHandler(Variant& ADisplayValue, String& AErrorText, bool& AError, TkxCustomEdit* AEdit,
                          bool& AValueChanged);

  TkxEditAlignment* GetAlignment();
  virtual void SetAlignment(TkxEditAlignment* AValue);
  bool IsAlignmentStored() const;
  TkxCustomEditPropertiesValues* GetAssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TkxCustomEditPropertiesValues* AValue) { FAssignedValues->Assign(AValue); }
  bool GetAutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool AValue);
  bool GetBeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool AValue) { FBeepOnError = AValue; }
  TkxEditButtons* GetButtons() const { return FButtons; }
  void SetButtons(TkxEditButtons* AValue) { FButtons->Assign(AValue); }
  TkxEditButtonsViewStyle GetButtonsViewStyle() const { return FButtonsViewStyle; }
  void ChangeButtonsViewStyle(TkxEditButtonsViewStyle AValue);
  TShortCut GetClearKey() const { return FClearKey; }
  void SetClearKey(TShortCut AValue) { FClearKey = AValue; }
  TShortCut GetClickKey() const { return FClickKey; }
  void SetClickKey(TShortCut AValue) { FClickKey = AValue; }
  IkxEditDefaultValuesProvider* GetIDefaultValuesProvider() const { return FIDefaultValuesProvider; }
  void SetIDefaultValuesProvider(IkxEditDefaultValuesProvider* AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  bool GetImmediatePost() const { return FImmediatePost; }
  void SetImmediatePost(bool AValue) { FImmediatePost = AValue; }
  // The own value when assigned, else the provider's default, else 0.
  virtual double GetMaxValue();
  void SetMaxValue(double AValue);
  virtual double GetMinValue();
  void SetMinValue(double AValue);
  // The own value when assigned, else the provider's default, else False.
  bool GetReadOnly();
  void SetReadOnly(bool AValue);
  bool IsMaxValueStored() const { return FAssignedValues->GetMaxValue(); }
  bool IsMinValueStored() const { return FAssignedValues->GetMinValue(); }
  bool IsReadOnlyStored() const { return FAssignedValues->GetReadOnly(); }
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  bool GetUseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool AValue);
  bool IsUseLeftAlignmentOnEditingStored() {
    return FUseLeftAlignmentOnEditing != InitialUseLeftAlignmentOnEditing();
  }
  bool GetUseMouseWheel() const { return FUseMouseWheel; }
  void SetUseMouseWheel(bool AValue) { FUseMouseWheel = AValue; }
  bool GetValidateOnEnter() const { return FValidateOnEnter; }
  void SetValidateOnEnter(bool AValue) { FValidateOnEnter = AValue; }

  const TkxEditButtonClickEvent& GetOnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(const TkxEditButtonClickEvent& AValue) { FOnButtonClick = AValue; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }
  const TkxEditClosePopupEvent& GetOnClosePopup() const { return FOnClosePopup; }
  void SetOnClosePopup(const TkxEditClosePopupEvent& AValue) { FOnClosePopup = AValue; }
  const TNotifyEvent& GetOnEditValueChanged() const { return FOnEditValueChanged; }
  void SetOnEditValueChanged(const TNotifyEvent& AValue) { FOnEditValueChanged = AValue; }
  const TkxEditValidateEvent& GetOnValidate() const { return FOnValidate; }
  void SetOnValidate(const TkxEditValidateEvent& AValue) { FOnValidate = AValue; }
  // Set by the owning editor; never copied, never stored.
  const TNotifyEvent& GetOnPropertiesChanged() const { return FOnPropertiesChanged; }
  void SetOnPropertiesChanged(const TNotifyEvent& AValue) { FOnPropertiesChanged = AValue; }

  // The properties' virtual operations that descendants override.
  virtual bool SupportsValidation() { return false; }
  virtual bool InnerEditReportsChanges() { return false; }
  virtual bool KeepsTabKey() { return false; }
  virtual bool DependsOnFocus() { return true; }
  virtual void UpdateButtonActions();
  virtual void DefaultValidationErrorText(int AErrorKind, String& AText);
  virtual bool UsesProviderDisplayFormat(bool AEditFocused);
  virtual TkxEditDisplayFormatOptions DisplayFormatSupport() { return {}; }
  virtual TAlignment DefaultHorzAlignment();

protected:
  virtual void SyncInnerAlignment(TObject* ASender);
  virtual void ButtonsChanged(TObject* ASender);
  virtual bool InitialUseLeftAlignmentOnEditing() { return true; }
  virtual void ReleaseDefaultValuesProvider() { FIDefaultValuesProvider = nullptr; }
  // The base settings of AProperties, in a fixed order; the events but OnClosePopup and
  // OnPropertiesChanged.
  virtual void CopyFrom(TkxCustomEditProperties* AProperties);
  virtual void NotifyPropertiesChanged();
  virtual void ForgetImageList(TComponent* AImageList);
  // Reports every watched component that is freed to ForgetImageList.
  TkxFreeNotificator* GetFreeNotificator() const { return FFreeNotificator; }
  virtual TkxCustomEditPropertiesValuesClass AssignedValuesClass() const;

  TkxEditButtons* FButtons = nullptr;

private:
  friend class TkxCustomEditDefaultValuesProvider;
  void ImageListChanged(TObject* ASender);

  bool FAutoSelect = true;
  bool FBeepOnError = false;
  TkxEditButtonsViewStyle FButtonsViewStyle = bvsNormal;
  bool FChangedOccurred = false;
  TShortCut FClearKey = 0;
  TShortCut FClickKey = 0x400D;
  TkxFreeNotificator* FFreeNotificator = nullptr;
  TChangeLink* FImageChangeLink = nullptr;
  TCustomImageList* FImages = nullptr;
  bool FImmediatePost = false;
  TkxEditAlignment* FInnerAlignment = nullptr;
  int FIsChangingCount = 0;
  double FMaxValue = 0.0;
  double FMinValue = 0.0;
  bool FReadOnly = false;
  bool FTransparent = false;
  int FUpdateCount = 0;
  bool FUseLeftAlignmentOnEditing = true;
  bool FUseMouseWheel = true;
  bool FValidateOnEnter = false;
  TkxEditButtonClickEvent FOnButtonClick;
  TNotifyEvent FOnChange;
  TkxEditClosePopupEvent FOnClosePopup;
  TNotifyEvent FOnEditValueChanged;
  TkxEditValidateEvent FOnValidate;
  TNotifyEvent FOnPropertiesChanged;
  TkxEditAlignment* FAlignment = nullptr;
  TkxCustomEditPropertiesValues* FAssignedValues = nullptr;
  bool FChangedLocked = false;
  IkxEditDefaultValuesProvider* FIDefaultValuesProvider = nullptr;
};

// The first component up the owner chain; nil when none.
TComponent* kxNearestComponentOwner(TPersistent* APersistent);
