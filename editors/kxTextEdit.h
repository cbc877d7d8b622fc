/*
 * Splits a text editor into a properties object with the settings, the editor, a native edit
 * inside it, and a helper that gives the editor an interface to that edit. Input arrives at the
 * native edit, which reaches its editor through Container; the editor works back on the edit
 * through IkxInnerTextEdit. Settings are stored in the properties object, and most setters
 * announce a change through Changed. The properties turn an edit value into a display value in
 * PrepareDisplayValue and the editor goes the other way in PrepareEditValue, so a change to one
 * conversion has to be matched in the other.
 */
#pragma once
// The text editor unit: the single-line text editor (kxTextEdit.cpp), its properties and their
// registration (kxTextEditProperties.cpp) and the native edit inside it with the helper that speaks
// for it (kxTextEditInner.cpp). The editor keeps three texts in step: the inner edit's (the display
// text), the edit value made of it, and the text its view info draws.

#include <bitset>

#include "editors/kxEdit.h"
#include "editors/kxFilterControlUtils.h"
#include "foundation/kxFormats.h"
#include "foundation/qxUnits.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/StringList.h"

// Declared ahead because the classes point at each other: the helper holds its inner edit, and the
// inner edit returns its editor, before either class is complete. The lookup data and the view
// info appear here only as pointers, so their definitions are not needed.
class TkxCustomTextEdit;
class TkxCustomInnerTextEdit;
class IkxTextEditLookupData;
class TkxCustomTextEditViewInfo;

KX_ENUM(TkxEditEchoMode, eemNormal, eemPassword);
KX_ENUM(TkxTextEditViewStyle, vsNormal, vsHideCursor, vsButtonsOnly, vsButtonsAutoWidth);
// ScrollLookupItems takes one of these for a key and for the wheel alike, so a wheel movement has
// to be translated into a direction first.
KX_ENUM(TkxEditLookupDataGoDirection, egdBegin, egdEnd, egdNext, egdPrev, egdPageUp, egdPageDown);
using TkxNewLookupDisplayTextEvent = TMethodEvent<TObject*, const String&>;

// 256 character codes; a character is tested by the low byte of its code.
struct TkxTextEditChars {
  // Starts with every bit clear, so Contains is false for each character until a code is included.
  std::bitset<256> Codes;
  // The mask keeps the index within 0 to 255; std::bitset::test throws for a larger one. 'A'
  // (0x41) tests bit 65, and so does U+0141, because 0x141 & 0xFF is 0x41 as well.
  bool Contains(WideChar C) const { return Codes.test(static_cast<unsigned>(C) & 0xFF); }
  // Has to reduce the code exactly as Contains does, or a character included here would be looked
  // up at another bit. Including a character twice changes nothing.
  void Include(WideChar C) { Codes.set(static_cast<unsigned>(C) & 0xFF); }
  // Compares all 256 bits, so two sets filled in a different order are equal.
  bool operator==(const TkxTextEditChars&) const = default;
};

// Which of DisplayFormat, EditFormat and MaxLength were set on the owning properties.
class TkxTextEditPropertiesValues : public TkxCustomEditPropertiesValues {
  KX_CLASS(TkxTextEditPropertiesValues, TkxCustomEditPropertiesValues)
  using TkxCustomEditPropertiesValues::TkxCustomEditPropertiesValues;
  void Assign(TPersistent* ASource) override;
  void RestoreDefaults() override;
  // The flags hold no values; the formats and the length themselves are fields of
  // TkxCustomTextEditProperties. Keeping the two apart lets an assigned empty format or zero
  // length be told from one that was left at its default.
  bool GetDisplayFormat() const { return FDisplayFormat; }
  void SetDisplayFormat(bool AValue);
  bool GetEditFormat() const { return FEditFormat; }
  void SetEditFormat(bool AValue);
  bool GetMaxLength() const { return FMaxLength; }
  void SetMaxLength(bool AValue);
  bool IsDisplayFormatStored();
  bool IsEditFormatStored();

private:
  bool FDisplayFormat = false;
  bool FEditFormat = false;
  bool FMaxLength = false;
};

// Has two callers: the base asks the overrides for its answers, and the format controller reaches
// the object as a listener. The virtual operations after the overrides are defaults that a
// descendant replaces one by one. Some are built on others, as UseLookupData is on
// GetLookupDataClass, so check what depends on a method before overriding it.
class TkxCustomTextEditProperties : public TkxCustomEditProperties, public IkxFormatControllerListener {
  KX_CLASS(TkxCustomTextEditProperties, TkxCustomEditProperties)
  explicit TkxCustomTextEditProperties(TPersistent* AOwner);
  ~TkxCustomTextEditProperties() override;
  void AfterConstruction() override;

  // The base's answers for the text editor kind.
  bool SupportsValidation() override { return true; }
  bool InnerEditReportsChanges() override { return true; }
  bool CanCompareEditValue() override { return true; }
  TkxCustomEditClass GetContainerClass() const override;
  TkxCustomEditViewInfoClass GetViewInfoClass() const override;
  TkxCustomEditViewDataClass GetViewDataClass() const override;
  bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText, bool AIsInplace) override;
  TkxEditSupportedOperations GetSupportedOperations() override;
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  // Follows EditingStyle, so with the default style HideCursor decides: when it is true the style
  // is esNoEdit and this returns false, otherwise the style is esEdit and this returns true. A
  // descendant that overrides EditingStyle changes this answer too.
  bool IsResetEditClass() override { return EditingStyle() != esNoEdit; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;
  // The value, the error text and the error flag are all passed by non-const reference. A caller
  // has to go on with the value it gets back, not with a copy taken before the call.
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                            TkxCustomEdit* AEdit) override;
  // The argument is ignored: the edit value comes from the text in both cases.
  TkxDataEditValueSource GetEditValueSource(bool) override { return evsText; }
  void DefaultValidationErrorText(int AErrorKind, String& AText) override;
  TkxEditDisplayFormatOptions DisplayFormatSupport() override { return {dfoSupports}; }
  // The listener's entry point only forwards. Descendants react to a format change by overriding
  // FormatChanged, which can also be called directly.
  void HandleFormatChange() override { FormatChanged(); }

  // The kind's own operations, in the order the library gives them.
  virtual void FormatChanged();
  virtual void ValidateMinMax(const Variant& ADisplayValue, String& AErrorText, TkxCustomEdit* AEdit,
                              bool& AError);
  // An empty string, not a null Variant, stands for the empty display value. A kind whose display
  // value has another type replaces it here.
  virtual void GetEmptyDisplayValue(Variant& AValue) { AValue = String(); }
  virtual void DoPrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);
  virtual bool IsLookupItem(const String& AText);
  virtual String GetDefaultDisplayFormat() { return {}; }
  virtual int GetDefaultMaxLength();
  virtual int GetDropDownPageRowCount() { return 8; }
  // Computed from FHideCursor on each call and not stored, so it cannot fall out of step with the
  // setting.
  virtual TkxEditEditingStyle EditingStyle() { return FHideCursor ? esNoEdit : esEdit; }
  virtual TClass GetLookupDataClass() const;
  virtual bool NeedsThousandSeparators(bool) { return false; }
  virtual void GetEditFormatEx(bool& AIsCurrency, bool& AIsOnGetTextAssigned, String& AFormat,
                               TkxCustomEdit* AEdit);
  // ReportChange and MaxLengthChanged both end in Changed here. They are separate virtuals so that
  // a descendant can react to one of them without touching the other; an override that skips
  // Changed also drops the notification.
  virtual void ReportChange() { Changed(); }
  virtual void MaxLengthChanged() { Changed(); }
  virtual void SetCharCase(TEditCharCase AValue);
  // Depends on GetLookupDataClass alone, so a descendant that returns a class there turns lookup
  // on without overriding this.
  virtual bool UseLookupData() const { return GetLookupDataClass() != nullptr; }
  virtual bool IsNullValue(const Variant& AValue) { return AValue.IsNull(); }
  virtual bool HasNumericValue() { return false; }
  virtual bool LookupListIsPopupControl() { return false; }
  virtual bool PreventsTextWrapping() { return false; }
  virtual bool IsPopupListKey(WORD, TShiftState) { return false; }
  // 0 the minimum, 1 the maximum.
  virtual bool NeedsBoundCheck(int AKind);
  // Asks for the minimum first and for the maximum only when the first answer is false, so one
  // existing bound is enough. An override of NeedsBoundCheck must not count on being called for
  // both kinds.
  bool NeedsMinMaxCheck() { return NeedsBoundCheck(0) || NeedsBoundCheck(1); }
  virtual void DisplayValueToDisplayText(String& AText);
  // A valid value comes back in the CharCase.
  virtual bool IsDisplayValueValid(Variant& ADisplayValue, bool AEditFocused);

  TEditCharCase GetCharCase() const { return FCharCase; }
  String GetDisplayFormat();
  void SetDisplayFormat(const String& AValue);
  TkxEditEchoMode GetEchoMode() const { return FEchoMode; }
  void SetEchoMode(TkxEditEchoMode AValue) { SetAndNotify(FEchoMode, AValue); }
  String GetEditFormat();
  void SetEditFormat(const String& AValue);
  bool GetFixedListSelection() const { return FFixedListSelection; }
  void SetFixedListSelection(bool AValue);
  bool IsFormatChanging() const { return FFormatChanging; }
  bool GetHideCursor() const { return FHideCursor; }
  // More than a drawing option: with the default EditingStyle it also switches the style between
  // esEdit and esNoEdit, and IsResetEditClass with it.
  void SetHideCursor(bool AValue) { SetAndNotify(FHideCursor, AValue); }
  bool GetHideSelection() const { return FHideSelection; }
  void SetHideSelection(bool AValue) { SetAndNotify(FHideSelection, AValue); }
  TImeMode GetImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode AValue) { SetAndNotify(FImeMode, AValue); }
  const TImeName& GetImeName() const { return FImeName; }
  void SetImeName(const TImeName& AValue) { SetAndNotify(FImeName, AValue); }
  bool GetImmediateUpdateText() const { return FImmediateUpdateText; }
  // Stored without Changed, unlike the setters that go through SetAndNotify. Nobody is told of the
  // new value; it takes effect when the flag is next read.
  void SetImmediateUpdateText(bool AValue) { FImmediateUpdateText = AValue; }
  bool GetIncrementalSearch() const { return FIncrementalSearch; }
  void SetIncrementalSearch(bool AValue) { SetAndNotify(FIncrementalSearch, AValue); }
  TStringList* GetLookupItems() const { return FLookupItems; }
  // Copies the items into the list this object already has, so the caller keeps its own list and a
  // pointer from GetLookupItems stays valid. The list is used without a null check here and in the
  // sort accessors, so it has to exist before any of them is called.
  void SetLookupItems(TStrings* AValue) { FLookupItems->Assign(AValue); }
  // Sorting is a state of the list itself, with no second copy here to keep in step. Turning it on
  // reorders the items, so item indexes taken earlier no longer apply.
  bool GetLookupItemsSorted() const { return FLookupItems->GetSorted(); }
  void SetLookupItemsSorted(bool AValue) { FLookupItems->SetSorted(AValue); }
  int GetMaxLength();
  void SetMaxLength(int AValue);
  // Answers from the assigned flag and not from FMaxLength, so the number itself has no say in it.
  bool IsMaxLengthStored() const { return GetTextAssignedValues()->GetMaxLength(); }
  bool GetMRUMode() const { return FMRUMode; }
  void SetMRUMode(bool AValue) { SetAndNotify(FMRUMode, AValue); }
  const String& GetNullstring() const { return FNullstring; }
  void SetNullstring(const String& AValue) { SetAndNotify(FNullstring, AValue); }
  bool GetOEMConvert() const { return FOEMConvert; }
  void SetOEMConvert(bool AValue) { SetAndNotify(FOEMConvert, AValue); }
  WideChar GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(WideChar AValue) { SetAndNotify(FPasswordChar, AValue); }
  bool GetUseDisplayFormatWhenEditing() const { return FUseDisplayFormatWhenEditing; }
  void SetUseDisplayFormatWhenEditing(bool AValue) { SetAndNotify(FUseDisplayFormatWhenEditing, AValue); }
  bool GetUseNullString() const { return FUseNullString; }
  void SetUseNullString(bool AValue) { SetAndNotify(FUseNullString, AValue); }
  const TkxTextEditChars& GetValidChars() const { return FValidChars; }
  // Replaces the whole set and, like SetImmediateUpdateText, does not call Changed.
  void SetValidChars(const TkxTextEditChars& AValue) { FValidChars = AValue; }
  TkxTextEditViewStyle GetViewStyle() const;
  void SetViewStyle(TkxTextEditViewStyle AValue);
  // The cast is not checked. It holds only as long as AssignedValuesClass names
  // TkxTextEditPropertiesValues or a descendant, so an override of that method has to keep to
  // this.
  TkxTextEditPropertiesValues* GetTextAssignedValues() const {
    return static_cast<TkxTextEditPropertiesValues*>(GetAssignedValues());
  }
  // The maximum comes first, then the minimum. A range from 0 to 100 is SetMinMaxValues(100, 0);
  // since both are doubles, the compiler does not notice swapped arguments.
  void SetMinMaxValues(double AMaxValue, double AMinValue) { AssignMinMaxValues(AMaxValue, AMinValue); }
  const TkxNewLookupDisplayTextEvent& GetOnNewLookupDisplayText() const { return FOnNewLookupDisplayText; }
  void SetOnNewLookupDisplayText(const TkxNewLookupDisplayTextEvent& AValue) {
    FOnNewLookupDisplayText = AValue;
  }
  // Reads the older stream's "IsDisplayFormatAssigned" into the DisplayFormat flag.
  void SetIsDisplayFormatAssigned(bool AValue) { GetTextAssignedValues()->SetDisplayFormat(AValue); }
  // Reads the same flag as the assigned values' GetDisplayFormat, so the old name and the new one
  // cannot disagree.
  bool GetIsDisplayFormatAssigned() const { return GetTextAssignedValues()->GetDisplayFormat(); }

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;
  TkxCustomEditPropertiesValuesClass AssignedValuesClass() const override;
  void SyncInnerAlignment(TObject* ASender) override;

private:
  // Gives the view data access to the private formatting methods below and to the fields.
  friend class TkxCustomTextEditViewData;
  // The common path of the simple setters. An equal value returns at once, so setting PasswordChar
  // to '*' twice notifies once. The field is written before Changed is called, because whoever
  // reacts to it reads the properties again and has to find the new value. Both parameters deduce
  // T, so the argument must have exactly the type of the field.
  template <class T> void SetAndNotify(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  // Has the signature of a notify event. An edit made directly on the list from GetLookupItems
  // passes through no setter of this class, so it needs this way to reach Changed.
  void LookupItemsChanged(TObject*) { Changed(); }
  // The edit value formatted as the editor shows it.
  String FormatEditValue(const Variant& AEditValue);
  void FormatNumericValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused);

  TEditCharCase FCharCase = ecNormal;
  String FDisplayFormat;
  TkxEditEchoMode FEchoMode = eemNormal;
  String FEditFormat;
  bool FFixedListSelection = true;
  bool FFormatChanging = false;
  bool FHideCursor = false;
  bool FHideSelection = true;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FImmediateUpdateText = false;
  bool FIncrementalSearch = true;
  TStringList* FLookupItems = nullptr;
  int FMaxLength = 0;
  bool FMRUMode = false;
  String FNullstring;
  bool FOEMConvert = false;
  WideChar FPasswordChar = 0;
  bool FUseDisplayFormatWhenEditing = false;
  bool FUseNullString = false;
  TkxTextEditChars FValidChars;
  TkxNewLookupDisplayTextEvent FOnNewLookupDisplayText;
};

// Adds no behaviour of its own. It is the concrete properties type that TkxTextEdit casts to, so
// that editor has to be given this class or a descendant.
class TkxTextEditProperties : public TkxCustomTextEditProperties {
  KX_CLASS(TkxTextEditProperties, TkxCustomTextEditProperties)
  using TkxCustomTextEditProperties::TkxCustomTextEditProperties;
};

// What the text editor needs of its inner edit beyond IkxCustomInnerEdit.
class IkxInnerTextEdit : public IkxCustomInnerEdit {
  KX_INTERFACE(IkxInnerTextEdit, "{EF699729-54CE-4EE7-88D1-C573624D3ECD}")
  virtual void ClearSelection() = 0;
  virtual void CopyToClipboard() = 0;
  virtual TAlignment GetAlignment() = 0;
  virtual void SetAlignment(TAlignment AValue) = 0;
  virtual bool GetAutoSelect() = 0;
  virtual void SetAutoSelect(bool AValue) = 0;
  virtual TEditCharCase GetCharCase() = 0;
  virtual void SetCharCase(TEditCharCase AValue) = 0;
  virtual TkxEditEchoMode GetEchoMode() = 0;
  virtual void SetEchoMode(TkxEditEchoMode AValue) = 0;
  virtual int GetFirstVisibleCharIndex() = 0;
  virtual bool GetHideSelection() = 0;
  virtual void SetHideSelection(bool AValue) = 0;
  // The last of two characters an input method still has to deliver; #0 otherwise.
  virtual WideChar GetImeLastChar() = 0;
  virtual TImeMode GetImeMode() = 0;
  virtual void SetImeMode(TImeMode AValue) = 0;
  virtual TImeName GetImeName() = 0;
  virtual void SetImeName(const TImeName& AValue) = 0;
  // A plain flag and not a count. Code that can run inside another update should put back the
  // value it found, since writing false would end the outer update early.
  virtual bool GetInternalUpdating() = 0;
  virtual void SetInternalUpdating(bool AValue) = 0;
  virtual int GetMaxLength() = 0;
  virtual void SetMaxLength(int AValue) = 0;
  virtual bool GetMultiLine() = 0;
  virtual bool GetOEMConvert() = 0;
  virtual void SetOEMConvert(bool AValue) = 0;
  virtual TNotifyEvent GetOnSelChange() = 0;
  virtual void SetOnSelChange(const TNotifyEvent& AValue) = 0;
  virtual WideChar GetPasswordChar() = 0;
  virtual void SetPasswordChar(WideChar AValue) = 0;
  virtual int GetSelLength() = 0;
  virtual int GetSelStart() = 0;
  virtual String GetSelText() = 0;
  virtual bool GetUseLeftAlignmentOnEditing() = 0;
  virtual void SetUseLeftAlignmentOnEditing(bool AValue) = 0;
  virtual void SelectAll() = 0;
  virtual void SetSelLength(int AValue) = 0;
  virtual void SetSelStart(int AValue) = 0;
  virtual void SetSelText(const String& AValue) = 0;
  virtual String GetTextHint() = 0;
  virtual void SetTextHint(const String& AValue) = 0;

protected:
  // Protected, so a holder of an IkxInnerTextEdit pointer cannot delete the object through it; the
  // interface gives access, not ownership.
  ~IkxInnerTextEdit() override = default;
};

// Speaks for the inner edit through the editor's interfaces.
class TkxCustomInnerTextEditHelper : public TkxInterfacedPersistent, public IkxInnerTextEdit {
  KX_CLASS(TkxCustomInnerTextEditHelper, TkxInterfacedPersistent)
  explicit TkxCustomInnerTextEditHelper(TkxCustomInnerTextEdit* AEdit);

  TWinControl* GetControl() override;
  TkxContainer* GetControlContainer() override;
  LRESULT CallDefWndProc(UINT AMsg, WPARAM WParam, LPARAM LParam) override;
  bool CanProcessClipboardMessages() override { return false; }
  Variant GetEditValue() override;
  TNotifyEvent GetOnChange() override;
  bool GetReadOnly() override;
  void LockBounds(bool ALock) override;
  void SafelySetFocus() override;
  void SetEditValue(const Variant& AValue) override;
  void SetParent(TWinControl* AValue) override;
  void SetOnChange(const TNotifyEvent& AValue) override;
  void SetReadOnly(bool AValue) override;

  void ClearSelection() override;
  void CopyToClipboard() override;
  TAlignment GetAlignment() override;
  void SetAlignment(TAlignment AValue) override;
  bool GetAutoSelect() override;
  void SetAutoSelect(bool AValue) override;
  TEditCharCase GetCharCase() override;
  void SetCharCase(TEditCharCase AValue) override;
  TkxEditEchoMode GetEchoMode() override;
  void SetEchoMode(TkxEditEchoMode AValue) override;
  int GetFirstVisibleCharIndex() override;
  bool GetHideSelection() override;
  void SetHideSelection(bool AValue) override;
  WideChar GetImeLastChar() override;
  TImeMode GetImeMode() override;
  void SetImeMode(TImeMode AValue) override;
  TImeName GetImeName() override;
  void SetImeName(const TImeName& AValue) override;
  bool GetInternalUpdating() override;
  void SetInternalUpdating(bool AValue) override;
  int GetMaxLength() override;
  void SetMaxLength(int AValue) override;
  // Fixed, because the edit this helper speaks for is single-line; the interface accordingly has
  // no setter for it.
  bool GetMultiLine() override { return false; }
  bool GetOEMConvert() override;
  void SetOEMConvert(bool AValue) override;
  TNotifyEvent GetOnSelChange() override;
  void SetOnSelChange(const TNotifyEvent& AValue) override;
  WideChar GetPasswordChar() override;
  void SetPasswordChar(WideChar AValue) override;
  int GetSelLength() override;
  int GetSelStart() override;
  String GetSelText() override;
  bool GetUseLeftAlignmentOnEditing() override;
  void SetUseLeftAlignmentOnEditing(bool AValue) override;
  void SelectAll() override;
  void SetSelLength(int AValue) override;
  void SetSelStart(int AValue) override;
  void SetSelText(const String& AValue) override;
  String GetTextHint() override;
  void SetTextHint(const String& AValue) override;

private:
  // The edit handles the input method's messages while the selection kept for the composition sits
  // here, so each of the two classes is a friend of the other.
  friend class TkxCustomInnerTextEdit;
  // Points back to the edit that keeps this helper in FHelper. It has no default value, so the
  // constructor has to set it before any method runs.
  TkxCustomInnerTextEdit* FEdit;
  // The selection while an input method composes.
  int FSelLength = 0;
  int FSelStart = 0;
};

// The native single-line edit inside a text editor, which it forwards its traffic to.
class TkxCustomInnerTextEdit : public TCustomEdit,
                               public IkxContainerInnerControl,
                               public IkxInnerEditHelperProvider {
  KX_CLASS(TkxCustomInnerTextEdit, TCustomEdit)
  explicit TkxCustomInnerTextEdit(TComponent* AOwner);
  ~TkxCustomInnerTextEdit() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  bool CanFocus() override;
  void DefaultHandler(TMessage& AMessage) override;
  bool ExecuteAction(TBasicAction* AAction) override;
  bool UpdateAction(TBasicAction* AAction) override;

  // Both the edit and its helper answer GetControl and GetControlContainer, the edit as a control
  // within a container and the helper as the editor's inner edit. Keep the two answers in
  // agreement.
  TWinControl* GetControl() override { return this; }
  TkxContainer* GetControlContainer() override;
  // The same object as Helper returns, here as an interface for outside callers and there as the
  // concrete class. Both give null until FHelper has been set.
  IkxCustomInnerEdit* GetHelper() override { return FHelper; }
  TkxCustomTextEdit* Container() const;
  TkxCustomInnerTextEditHelper* Helper() const { return FHelper; }

protected:
  void WndProc(TMessage& AMessage) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void Click() override;
  void DblClick() override;
  // Returning false reports the wheel as not handled by this window. The editor has a DoMouseWheel
  // of its own, so wheel behaviour belongs there.
  bool DoMouseWheel(TShiftState, int, TPoint) override { return false; }
  void DragOver(TObject* ASource, int X, int Y, TDragState AState, bool& AAccept) override;
  void DragDrop(TObject* ASource, int X, int Y) override;
  // The key is passed by reference, and by the framework's convention a handler sets it to 0 to
  // consume it. After forwarding a key to the editor, test it again before acting on it.
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void KeyUp(WORD& AKey, TShiftState AShift) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  virtual void AdjustMargins();
  // Does nothing here, while NotifyMouseLeave has an implementation. A descendant that overrides
  // both should call the inherited one on leaving.
  virtual void NotifyMouseEnter(TControl*) {}
  virtual void NotifyMouseLeave(TControl* AControl);

private:
  friend class TkxCustomInnerTextEditHelper;
  // A snapshot of the text and selection, for telling whether handling a message changed them. An
  // empty PrevText could be a saved empty text or no saved text at all; IsPrevTextSaved tells the
  // two apart.
  struct TkxCustomInnerTextEditPrevState {
    bool IsPrevTextSaved = false;
    String PrevText;
    int PrevSelLength = 0;
    int PrevSelStart = 0;
  };
  // Belongs before the step that may change the edit, with StateChanged after it. ASaveText lets a
  // caller that cares only for the selection avoid copying the text.
  TkxCustomInnerTextEditPrevState SaveState(bool ASaveText);
  bool StateChanged(const TkxCustomInnerTextEditPrevState& AState);
  // The effective alignment of the window and of the text drawn unfocused.
  TAlignment WindowAlignment();
  TAlignment PropertiesAlignment();
  bool PaintsItself();
  void PaintUnfocused(TMessage& AMessage);
  void HandleWmKeyDown(TMessage& AMessage);
  void HandleWmChar(TMessage& AMessage);
  void HandleWmImeChar(TMessage& AMessage);
  // The reply to WM_GETDLGCODE decides which keys Windows leaves to this control and which it uses
  // for dialog navigation, such as Tab, the arrows and Enter.
  void HandleWmGetDlgCode(TMessage& AMessage);

  TkxEditEchoMode FEchoMode = eemNormal;
  TkxCustomInnerTextEditHelper* FHelper = nullptr;
  // Characters an input method announced that have not yet come as WM_CHAR.
  int FImeCharCount = 0;
  // Zero means that no character is outstanding, which is what GetImeLastChar promises its
  // callers.
  WideChar FImeLastChar = 0;
  bool FInternalUpdating = false;
  bool FIsCreating = false;
  // A count and not a flag, so that locks can nest: after two locks and one release it stands at 1
  // and the bounds are still held. Each LockBounds(true) therefore needs its own
  // LockBounds(false).
  int FLockBoundsCount = 0;
  bool FUseLeftAlignmentOnEditing = true;
  TNotifyEvent FOnSelChange;
};

// The single-line text editor.
class TkxCustomTextEdit : public TkxCustomEdit, public IkxFormatControllerListener {
  KX_CLASS(TkxCustomTextEdit, TkxCustomEdit)
  explicit TkxCustomTextEdit(TComponent* AOwner);
  TkxCustomTextEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomTextEdit() override;
  void BeforeDestruction() override;
  void Loaded() override;
  void DefaultHandler(TMessage& AMessage) override;
  // The editor and its properties are both listeners, and each forwards to its own virtual
  // FormatChanged. Neither may assume that the other has already handled the change.
  void HandleFormatChange() override { FormatChanged(); }

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  // Hides the base's method to return the narrower type. The cast here and the one in
  // GetActiveProperties are unchecked, so GetPropertiesClass has to name a descendant of
  // TkxCustomTextEditProperties.
  TkxCustomTextEditProperties* GetProperties() const {
    return static_cast<TkxCustomTextEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCustomTextEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxCustomTextEditProperties* GetActiveProperties() const {
    return static_cast<TkxCustomTextEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }
  // The cast is made at run time and gives null when there is no inner edit or when it does not
  // implement IkxInnerTextEdit. Test the result before using it, and do not keep it longer than
  // the inner edit lives.
  IkxInnerTextEdit* GetInnerTextEdit() const { return dynamic_cast<IkxInnerTextEdit*>(FInnerEdit); }

  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void SelectAll() override;
  bool IsEditClass() override;
  bool HasTextBaseLine() override { return true; }
  int GetTextBaseLine() override;
  // Turns what is displayed into the value to be stored, with the result in AEditValue; the source
  // is const and stays as it was.
  void PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void GetEditDisplayText(String& AText) override;

  int GetSelStart();
  void SetSelStart(int AValue);
  int GetSelLength();
  void SetSelLength(int AValue);
  String GetSelText();
  virtual void SetSelText(const String& AValue);
  void SetSelection(int ASelStart, int ASelLength);
  bool GetFindSelection() const { return FFindSelection; }
  void SetFindSelection(bool AValue);
  // The same text that GetCurrentEditingValue hands to the base, so both show what is being typed,
  // whether or not it has been made an edit value yet.
  String GetEditingText() { return GetText(); }
  virtual void SetEditingText(const String& AValue);

  // The caret's character index in the inner edit, 0 to the length of the text.
  int GetCursorPos();
  String GetTextHint();
  void SetTextHint(const String& AValue);
  IkxTextEditLookupData* GetILookupData() const;
  int GetItemIndex();
  void SetItemIndex(int AValue);
  TObject* GetItemObject();
  void SetItemObject(TObject* AValue);
  bool IsEditModeSetting() const { return FEditModeSetting; }
  // Sets a flag and keeps no count: after two locks a single unlock releases both. Do not nest
  // these calls, and make sure that each way out of the locked section unlocks.
  void LockLookupDataTextChanged() { FLookupDataTextChangedLocked = true; }
  void UnlockLookupDataTextChanged() { FLookupDataTextChangedLocked = false; }
  bool GetBeepOnEnter() const { return FBeepOnEnter; }
  bool IsPopupWindowJustClosed() const { return FIsPopupWindowJustClosed; }
  void SetPopupWindowJustClosed(bool AValue) { FIsPopupWindowJustClosed = AValue; }
  virtual void ClearSelection();
  // Undo is a full Reset here and not a step back by one change; a descendant with finer undo
  // overrides it.
  virtual void Undo() { Reset(); }
  // Public face of the protected CanSpellCheck; override that one, so that both give the same
  // answer.
  bool SupportsSpelling() override { return CanSpellCheck(); }
  // The spell checker's replacement: AText replaces ASelLength characters from ASelStart, and
  // the caret goes to ACaretPos.
  void ReplaceBySpellChecker(const String& AText, int ASelStart, int ASelLength, int ACaretPos);

protected:
  // The inner edit and its helper pass their traffic to handlers that are protected here, and
  // could not call them without this friendship.
  friend class TkxCustomInnerTextEdit;
  friend class TkxCustomInnerTextEditHelper;
  void HandleWindowMessage(TMessage& AMessage) override;
  void StyleChanged(TObject* AStyle) override;
  bool DoInnerControlDefaultHandler(TMessage& AMessage) override;
  void ClipInnerControlBounds(const TRect& AVisibleRect, TWinControl* AControl,
                              TkxContainerInnerControlBounds& ABounds) override;
  void SetScrollBarsParameters(bool AIsScrolling = false) override;
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                       bool AIsMouseEvent) override;
  void AdjustInnerEditBounds() override;
  // A key press arrives first as a key code and then, if it produces one, as a character.
  // KeyNeedsEditMode answers for the first and this method for the second, so a rule for starting
  // to edit may have to be put in both.
  bool CharNeedsEditMode(WideChar C) override;
  void InnerEditChanged(TObject* ASender) override;
  TClassOf<TWinControl> GetInnerEditClass() const override;
  void InitializeEdit() override;
  bool IsEditingAllowed() override;
  void GetCurrentEditingValue(Variant& AValue) override { AValue = GetText(); }
  void StoreDisplayValue(const Variant& ADisplayValue) override;
  void ApplyDisplayValue(const Variant& ADisplayValue) override;
  void ApplyPropertiesChange(TObject* ASender) override;
  // Takes the same route as the default SetMessageText, through SetDisplayTextValidated, so a rule
  // added there applies to both.
  bool TrySetDisplayText(const String& AText) override { return SetDisplayTextValidated(AText); }
  void ShowDisplayValue(const Variant& AValue) override;
  void SynchronizeDisplayValue() override;
  void UpdateEditValueFromText() override;
  void UpdateDrawValue() override;
  bool KeepsNavigationKeys() override { return true; }
  // The automatic height adds the border of the calculated picture, which the editor has once it
  // has a window; until then it keeps the size it is given.
  bool CanAutoSize() override { return inherited::CanAutoSize() && HandleAllocated(); }
  void GetEditSizeProperties(TkxEditSizeProperties& AProperties) override;
  void ValidateDisplayText(Variant& ADisplayValue, String& AErrorText, bool& AError) override;
  bool KeyNeedsEditMode(WORD AKey, TShiftState AShift) override;
  void HandleKeyPress(WideChar& AKey) override;
  void ProcessKeyDown(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyPress(WideChar& AKey) override;
  bool DoMouseWheel(TShiftState AShift, int AWheelDelta, TPoint AMousePos) override;
  void SetTextBySpellChecker(const String& AText, bool APost) override;
  void HandleFocusExit() override;
  void FocusAndSelect() override;
  void FocusChanged() override;
  bool IsCharAccepted(WideChar AChar) override;
  void InnerEditWindowHook(TMessage& AMessage) override;
  // After the focus arrived through the editor's window: AutoSelect for the keyboard and code.
  void SelectOnEntry();
  void UnhookInnerEditWindowProc() override;

  // The text editor's own operations, in the order the library gives them.
  virtual bool CanSpellCheck();
  virtual void FormatChanged();
  virtual bool CanPostSpellCheckChange();
  // The spell checker's notifications, when one is installed.
  virtual void SpellCheckerRedraw();
  virtual void SpellCheckerLayoutChanged();
  virtual void SpellCheckerSelectionChanged();
  virtual void StoreDisplayTextAsEditValue();
  virtual void SpellCheckerTextChanged();
  virtual void ObserveInnerEditMessage(TMessage& AMessage);
  virtual void UpdateInnerEditAppearance();
  virtual bool PrepareTextInsertion(const String& AText, String& ANewText, int& ANewCaretPos);
  virtual bool NeedSelectItemOnEnter(bool AFindSelection) { return AFindSelection; }
  virtual void CheckValueRange();
  // Empty because plain text has no range to hold; a kind with bounds can put its check here.
  virtual void DoCheckValueRange() {}
  virtual void NotifyNewLookupDisplayText(const String& AText);
  virtual int GetInnerEditHeight();
  virtual bool CanScrollLookupItems(bool) { return false; }
  virtual void HandleLookupSelectItem(TObject* ASender);
  // The lookup key is simply the index here: item 3 has the key 3. A descendant whose items carry
  // other keys has to change LookupKeyToItemIndex along with this, or a key made from an index
  // would not lead back to the same item.
  virtual Variant ItemIndexToLookupKey(int AIndex) { return AIndex; }
  virtual Variant LookupKeyToEditValue(const Variant& AKey);
  virtual int LookupKeyToItemIndex(const Variant& AKey);
  virtual bool GetMessageText(String& AText);
  virtual bool SetMessageText(const String& AText) { return SetDisplayTextValidated(AText); }
  virtual bool NeedsLookupValueCheck();
  virtual void ResetFindSelection();
  // This hook and HandleInnerEditUndo are empty, so the plain editor ignores both notices and an
  // override has nothing inherited to preserve.
  virtual void HandleInnerEditSelChange(TObject*) {}
  virtual void HandleInnerEditUndo() {}
  virtual void CheckLookupValue();

  bool SetDisplayTextValidated(const String& AText);
  // A non-virtual name for StoreDisplayValue; the call inside is still virtual, so an override of
  // that method takes effect here too.
  void SetInternalDisplayValue(const Variant& AValue) { StoreDisplayValue(AValue); }
  void CheckSpellCheckerState();
  void PostSpellCheckerRedraw();
  // Puts the thousand separators of the number being typed in place again; the caret keeps its
  // place among the other characters.
  void RegroupThousandSeparators();

  bool FBeepOnEnter = true;
  bool FDisableRefresh = false;
  bool FFindSelection = false;
  bool FInternalTextSetting = false;
  bool FIsDisplayValueSynchronizing = false;
  int FLastFirstVisibleCharIndex = 0;
  int FLastSelLength = 0;
  int FLastSelPosition = 0;
  bool FLookupItemsScrolling = false;
  bool FInnerEditPositionAdjusting = false;
  bool FIsPopupWindowJustClosed = false;
  bool FLookupDataTextChangedLocked = false;
  bool FIsChangeBySpellChecker = false;
  // Null until lookup data is created, which a kind without a lookup data class has no use for. It
  // is held by its base class, and GetILookupData gives the interface to work with.
  TkxInterfacedPersistent* FLookupData = nullptr;

private:
  // The lookup data steps by key or wheel; a new current item clicks and may be posted.
  void ScrollLookupItems(TkxEditLookupDataGoDirection ADirection);
  void SetSelectionToDraw(TkxCustomTextEditViewInfo* AViewInfo);
  // The typed text T completed from the lookup items; true when an item was found.
  bool LocateTypedText(String& AText);
  void HandleWmSetText(TMessage& AMessage);
  void HandleWmGetText(TMessage& AMessage);
  void HandleWmClear();
  // The edit value is being made of the display text, which need not be shown again.
  bool FIsEditValueSynchronizing = false;
};

class TkxTextEdit : public TkxCustomTextEdit {
  KX_CLASS(TkxTextEdit, TkxCustomTextEdit)
  using TkxCustomTextEdit::TkxCustomTextEdit;
  // Has to agree with the cast in GetProperties below, which takes the object for a
  // TkxTextEditProperties without checking. GetActiveProperties is not redeclared and still
  // returns the more general type.
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxTextEditProperties* GetProperties() const {
    return static_cast<TkxTextEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxTextEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
};

class TkxFilterTextEditHelper : public TkxCustomFilterEditHelper {
  // Has no fields and its methods are const, so one registered helper can serve any number of
  // filter editors; what differs between them comes in through the arguments.
  KX_CLASS(TkxFilterTextEditHelper, TkxCustomFilterEditHelper)
  TkxCustomEditClass GetFilterEditClass() const override;
  void InitializeProperties(TkxCustomEditProperties* AProperties, TkxCustomEditProperties* AEditProperties,
                            bool AHasButtons) const override;
  void SetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties*, const Variant& AValue) const override;
};

// The number in AText with a thousand separator in front of every third digit of its integer
// part; blanks around it and an exponent stay as they are.
String kxRegroupThousandSeparators(const String& AText);

// The caret's character index in AEdit's window: 0 for an empty text, the length behind the end.
int kxGetEditCaretCharIndex(TCustomEdit* AEdit);

// Registers the text editor kind and its filter helper; shut-down takes the helper back.
extern const TqxUnit kxTextEditUnit;
