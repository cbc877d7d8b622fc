/*
 * Declares a numeric editor that keeps its value both as text and as FInternalValue, with
 * FIsCustomText telling GetValue which of the two counts while the editor has focus. Keys, wheel,
 * buttons and the repeat timer all meet in Increment, which works out the next number from the
 * active properties and then writes both forms. The view classes lay out and draw the buttons, and
 * the index of the pressed one comes back as the kind of step. Event handlers can free the editor
 * during these calls, so its members may be touched afterwards only once it is known to be alive.
 */
#pragma once
// The spin editor unit: a masked text editor holding a 64-bit integer or a floating-point number,
// kept in its bounds and stepped by its spin buttons, the arrow and page keys and the wheel. Its
// properties (kxSpinEditProperties.cpp) own the value type, the bounds and the increments; the
// editor (kxSpinEdit.cpp) steps, validates and repeats a held button.

#include <array>
#include <cstdint>

#include "editors/kxMaskEdit.h"
#include "editors/kxTextEditViewInfo.h"

class TkxCustomSpinEdit;
class TkxTimer;

KX_ENUM(TkxSpinEditValueType, vtInt, vtFloat);
// The order is a contract: ButtonDown and the repeat timer cast the index of the pressed visible
// button straight to this type, so moving a value changes what a click does.
KX_ENUM(TkxSpinEditButton, sebBackward, sebForward, sebFastBackward, sebFastForward);
// After epsNone each value is the matching TkxSpinEditButton plus 1: sebForward is 1 and epsUp is
// 2. ButtonIsDown relies on that shift, so both lists must change together.
KX_ENUM(TkxSpinEditPressedState, epsNone, epsDown, epsUp, epsFastDown, epsFastUp);
KX_ENUM(TkxSpinEditButtonsPosition, sbpHorzLeftRight, sbpHorzRight, sbpVert);

// Sender, the text, the value supplied, the error text, the error flag.
using TkxSpinEditGetValueEvent = TMethodEvent<TObject*, const String&, Variant&, String&, bool&>;

class TkxSpinEditPropertiesValues : public TkxTextEditPropertiesValues {
  KX_CLASS(TkxSpinEditPropertiesValues, TkxTextEditPropertiesValues)
  using TkxTextEditPropertiesValues::TkxTextEditPropertiesValues;
  void Assign(TPersistent* ASource) override;
  void RestoreDefaults() override;
  // Tells whether a value type was assigned, not which one; the type itself is kept in the
  // properties.
  bool GetValueType() const { return FValueType; }
  void SetValueType(bool AValue);

private:
  bool FValueType = false;
};

class TkxCustomSpinEditProperties;

class TkxSpinEditButtons : public TPersistent {
  KX_CLASS(TkxSpinEditButtons, TPersistent)
  explicit TkxSpinEditButtons(TkxCustomSpinEditProperties* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override;

  TkxSpinEditButtonsPosition GetPosition() const { return FPosition; }
  void SetPosition(TkxSpinEditButtonsPosition AValue);
  bool GetShowFastButtons() const { return FShowFastButtons; }
  void SetShowFastButtons(bool AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);

private:
  TkxCustomSpinEditProperties* FOwner;
  TkxSpinEditButtonsPosition FPosition = sbpVert;
  bool FShowFastButtons = false;
  bool FVisible = true;
};

// The layout of the spin buttons (kxSpinEditView.cpp): two, or four with the fast buttons, on
// the right, on both sides or stacked; a button held through the keyboard is laid out pressed.
class TkxSpinEditViewData : public TkxCustomTextEditViewData {
  KX_CLASS(TkxSpinEditViewData, TkxCustomTextEditViewData)
  using TkxCustomTextEditViewData::TkxCustomTextEditViewData;
  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void CalculateButtonBounds(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& AButtonsRect,
                             int AButtonVisibleIndex) override;
  void CalculateButtonViewInfo(TkxCanvas* ACanvas, TkxCustomEditViewInfo* AViewInfo, TRect& AButtonsRect,
                               int AButtonVisibleIndex) override;
  void CheckButtonsOnly(TkxCustomEditViewInfo* AViewInfo, int APrevButtonsWidth, int AButtonsWidth) override;
  bool IgnoreButtonWhileStretching(int AButtonVisibleIndex) override;
  // The spin parts' theme under the platform's visual styles, else nil.
  HTHEME SpinTheme() const;
  // While a key holds one button down the mouse cannot press another, in line with the early
  // return in ButtonDown.
  bool ButtonCanBePressed(TkxCustomEditViewInfo*, int) override { return PressedState == epsNone; }
  // Index 1 is down when PressedState is epsUp, which is 2. Indexes start at 0, so epsNone matches
  // no button.
  bool ButtonIsDown(TkxCustomEditViewInfo*, int AButtonVisibleIndex) override {
    return AButtonVisibleIndex + 1 == static_cast<int>(PressedState);
  }

  TkxSpinEditPressedState PressedState = epsNone;

protected:
  void SetupButtonThemeInfo(TkxEditButtonViewInfo*) override {}
};

class TkxSpinEditViewInfo : public TkxCustomTextEditViewInfo {
  KX_CLASS(TkxSpinEditViewInfo, TkxCustomTextEditViewInfo)
  TkxSpinEditViewInfo() = default;
  void DrawButtonContent(TkxCanvas* ACanvas, int AButtonVisibleIndex, bool ANeedOffsetContent,
                         TColor ABrushColor, TColor APenColor, const TRect& AContentRect) override;
  void DrawButtonBorder3D(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                          TRect& ABackgroundRect, TColor& ABrushColor, TColor& APenColor) override;
  void DrawButtonBorderUltraFlat(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                                 TRect& ABackgroundRect, TColor& ABrushColor, TColor& APenColor,
                                 bool AIsOffice11) override;

  // The text editor's painting, then the line between themed buttons.
  void Paint(TkxCanvas* ACanvas) override;
  void DrawButtonBorderNative(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo, TRect& ARect,
                              TRect& ABackgroundRect, TColor& ABrushColor, TColor& APenColor) override;
  void DrawNativeButtonBackground(TkxCanvas* ACanvas, TkxEditButtonViewInfo* AButtonViewInfo,
                                  const TRect& R) override;

  int ArrowSize = 0;
  TkxSpinEditButtonsPosition ButtonsPosition = sbpVert;
  // The ends of the line between the themed buttons; both at the origin when there is none.
  std::array<TPoint, 2> DelimiterLine{};
};

class TkxCustomSpinEditProperties : public TkxCustomMaskEditProperties {
  KX_CLASS(TkxCustomSpinEditProperties, TkxCustomMaskEditProperties)
  explicit TkxCustomSpinEditProperties(TPersistent* AOwner);
  ~TkxCustomSpinEditProperties() override;
  void AfterConstruction() override;

  TkxCustomEditClass GetContainerClass() const override;
  TkxCustomEditViewInfoClass GetViewInfoClass() const override;
  TkxCustomEditViewDataClass GetViewDataClass() const override;
  bool HasNumericValue() override { return true; }
  // Takes the value by reference and may replace it, so the editor hands in a copy and goes on
  // with that copy.
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  bool IsDisplayValueValid(Variant& ADisplayValue, bool AEditFocused) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                            TkxCustomEdit* AEdit) override;
  TkxDataEditValueSource GetEditValueSource(bool AEditFocused) override;
  void GetEmptyDisplayValue(Variant& AValue) override;

  // The spin editor's own operations, in the order the library gives them.
  virtual bool CanClampToBounds() { return true; }
  // 0 refuses a step past a bound, 1 stops at the bound, 2 wraps around.
  virtual int GetBoundsHandling();
  // The editor compares the bounds with GetValue and reads them through AsInt64 or AsDouble, so an
  // override must return a number that fits the current value type. Wrapping also needs a maximum
  // that is not below the minimum.
  virtual Variant GetMaxValueBound();
  virtual Variant GetMinValueBound();
  virtual bool ChecksDisplayValueRange() { return true; }
  virtual void NormalizeEditValue(const Variant& AValue, bool AEditFocused, Variant& AResult);
  virtual bool KeepsSelectionOnSpin() { return false; }

  TkxSpinEditValueType GetValueType();
  void SetValueType(TkxSpinEditValueType AValue);
  bool IsValueTypeStored() const { return GetSpinAssignedValues()->GetValueType(); }
  Variant ConvertToValueType(const Variant& AValue);
  // TextToValue also hands it Null when the text is empty, so it must cope with more than numbers.
  Variant ConvertNumericToValueType(const Variant& AValue);
  // A vtInt value beyond the 64-bit range saturates to the nearer limit.
  double RoundToValueType(TkxSpinEditValueType AValueType, double AValue);
  Variant GetValueTypeLimit(bool AMinimum);
  bool IsInValueTypeRange(double AValue);
  // False means the text could not be read; TextToValue then turns to OnGetValue, and GetValue
  // without focus turns to ClampedZero.
  bool TryTextToValue(const String& AText, Variant& AValue);
  // Raises EqxException for a button that is none.
  double GetIncrement(TkxSpinEditButton AButton);
  void ClampToBounds(const Variant& AValue, Variant& AResult);
  // The number used where there is none to read, such as Null or empty text, so a caller can
  // compare and add without a test for Null.
  Variant ClampedZero();
  int GetSpinButtonCount() const;

  // The cast holds only as long as AssignedValuesClass returns TkxSpinEditPropertiesValues or a
  // descendant.
  TkxSpinEditPropertiesValues* GetSpinAssignedValues() const {
    return static_cast<TkxSpinEditPropertiesValues*>(GetAssignedValues());
  }
  TkxSpinEditButtons* GetSpinButtons() const { return FSpinButtons; }
  void SetSpinButtons(TkxSpinEditButtons* AValue) { FSpinButtons->Assign(AValue); }
  bool GetCanEdit() const { return FCanEdit; }
  void SetCanEdit(bool AValue) { FCanEdit = AValue; }
  bool GetCircular() const { return FCircular; }
  void SetCircular(bool AValue);
  double GetIncrement() const { return FIncrement; }
  void SetIncrement(double AValue) { FIncrement = AValue; }
  // The constant must equal the initial value of FIncrement. Were the two to differ, an increment
  // of 1.0 would be left out and come back as something else.
  bool IsIncrementStored() const { return FIncrement != 1.0; }
  double GetLargeIncrement() const { return FLargeIncrement; }
  void SetLargeIncrement(double AValue) { FLargeIncrement = AValue; }
  bool IsLargeIncrementStored() const { return FLargeIncrement != 10.0; }
  bool GetExceptionOnInvalidInput() const { return FExceptionOnInvalidInput; }
  void SetExceptionOnInvalidInput(bool AValue) { FExceptionOnInvalidInput = AValue; }
  bool GetUseCtrlIncrement() const { return FUseCtrlIncrement; }
  void SetUseCtrlIncrement(bool AValue) { FUseCtrlIncrement = AValue; }
  const TkxSpinEditGetValueEvent& GetOnGetValue() const { return FOnGetValue; }
  void SetOnGetValue(const TkxSpinEditGetValueEvent& AValue) { FOnGetValue = AValue; }

protected:
  void CopyFrom(TkxCustomEditProperties* AProperties) override;
  void NotifyPropertiesChanged() override;
  TkxCustomEditPropertiesValuesClass AssignedValuesClass() const override;
  void DefineProperties(TFiler* AFiler) override;

private:
  bool IsZeroStored(bool ALarge, TFiler* AFiler);
  void ReadZeroIncrement(TReader* AReader);
  void ReadZeroLargeIncrement(TReader* AReader);
  void WriteZeroIncrement(TWriter* AWriter);

  TkxSpinEditButtons* FSpinButtons = nullptr;
  // When off, a focused editor refuses typing, backspace and pasting, but the spin keys, the wheel
  // and the buttons still step.
  bool FCanEdit = true;
  bool FCircular = false;
  double FIncrement = 1.0;
  double FLargeIncrement = 10.0;
  // When off, unreadable text is quietly replaced by the last good number; when on, TextToValue
  // reports it and can throw.
  bool FExceptionOnInvalidInput = false;
  bool FUseCtrlIncrement = false;
  TkxSpinEditValueType FValueType = vtFloat;
  TkxSpinEditGetValueEvent FOnGetValue;
};

class TkxSpinEditProperties : public TkxCustomSpinEditProperties {
  KX_CLASS(TkxSpinEditProperties, TkxCustomSpinEditProperties)
  using TkxCustomSpinEditProperties::TkxCustomSpinEditProperties;
};

class TkxCustomSpinEdit : public TkxCustomMaskEdit {
  KX_CLASS(TkxCustomSpinEdit, TkxCustomMaskEdit)
  explicit TkxCustomSpinEdit(TComponent* AOwner);
  TkxCustomSpinEdit(TComponent* AOwner, bool AIsInplace);
  ~TkxCustomSpinEdit() override;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomSpinEditProperties* GetProperties() const {
    return static_cast<TkxCustomSpinEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCustomSpinEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxCustomSpinEditProperties* GetActiveProperties() const {
    return static_cast<TkxCustomSpinEditProperties*>(TkxCustomEdit::GetActiveProperties());
  }

  // The spin editor's own operations, in the order the library gives them.
  virtual double GetButtonIncrement(TkxSpinEditButton AButton);
  // Always a Double (vtFloat) or an Int64 (vtInt).
  virtual Variant GetValue();
  virtual String ValueToDisplayText(const Variant& AValue);
  // A number, or text its TryTextToValue reads; anything else is ignored. Not clamped.
  virtual void SetValue(const Variant& AValue);
  // True when the step changed the text.
  virtual bool Increment(TkxSpinEditButton AButton);

  Variant GetEditingValue() override { return GetValue(); }
  void PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void ClearSelection() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  bool TextToValue(const Variant& ADisplayValue, bool ARaiseException, String& AErrorText, Variant& AValue);
  TkxSpinEditPressedState GetPressedState() const { return FPressedState; }
  TkxTimer* GetRepeatTimer() const { return FTimer; }
  // Goes through GetValue, so with focus it may parse typed text and run OnGetValue. A value of 0
  // is not stored, since InitializeEdit starts from it.
  bool IsValueStored() { return GetValue() != Variant(0); }

protected:
  friend class TkxCustomSpinEditProperties;
  void InitializeEdit() override;
  void ApplyPropertiesChange(TObject* ASender) override;
  // An unmodified value outside new bounds is brought back into them.
  void DoCheckValueRange() override { CheckValueInBounds(); }
  // The button style values are the spin editor's to publish.
  TkxContainerStyleValues GetNotPublishedStyleValues() const override;
  void InnerEditChanged(TObject* ASender) override;
  void SynchronizeDisplayValue() override;
  void UpdateEditValueFromText() override;
  void ProcessKeyDown(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyUp(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyPress(WideChar& AKey) override;
  bool IsCharAccepted(WideChar AChar) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void ButtonDown(int AButtonVisibleIndex) override;
  void HandleMouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void HandleMouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void NotifyFocusChanged() override;
  bool RefreshViewInfo(const TPoint& P, TkxMouseButton AButton, TShiftState AShift,
                       bool AIsMouseEvent) override;

  // Only works the value out; Increment stores it. On false AValue may still hold the old value or
  // nothing, so it must not be used.
  bool CalculateNewValue(TkxSpinEditButton AButton, Variant& AValue);
  bool AddIncrementInBounds(Variant& AValue, double AIncrement);
  void CheckValueInBounds();
  // Changes the number alone: the text and the edit value stay as they are and no event is raised,
  // so the caller keeps them in step.
  void SetInternalValue(const Variant& AValue);
  void SetPressedState(TkxSpinEditPressedState AValue);
  void StartRepeatTimer();
  // Can be called with no button held. The redraw it causes may run a handler that frees the
  // editor, so callers watch for that.
  void StopSpinning();

private:
  void HandleRepeatTimer(TObject* ASender);
  void RunAsUserTextAction(void (TkxCustomSpinEdit::*AAction)());
  // These three wrappers exist because a pointer to a virtual member calls the override: passing
  // ClearSelection itself to RunAsUserTextAction would lead back to ClearSelection without end.
  // The qualified inherited call stops that.
  void InheritedClearSelection() { inherited::ClearSelection(); }
  void InheritedCutToClipboard() { inherited::CutToClipboard(); }
  void InheritedPasteFromClipboard() { inherited::PasteFromClipboard(); }

  // The last good number, held in the value type. With focus a step starts from it unless the user
  // has typed, and unreadable text falls back to it.
  Variant FInternalValue = 0.0;
  // True while the text on display came from the user, so that GetValue parses it.
  // InnerEditChanged takes it over from FIsCustomTextAction at each change.
  bool FIsCustomText = false;
  // Set just before an action by which the user may change the text, and used up by the change
  // that follows.
  bool FIsCustomTextAction = false;
  // Records a button held through the keyboard; a mouse press leaves it at epsNone, which
  // ButtonDown tests for.
  TkxSpinEditPressedState FPressedState = epsNone;
  // Owned by the editor and null while no button repeats. RefreshViewInfo takes a timer that is
  // not null as the sign of a run to stop.
  TkxTimer* FTimer = nullptr;
};

class TkxSpinEdit : public TkxCustomSpinEdit {
  KX_CLASS(TkxSpinEdit, TkxCustomSpinEdit)
  using TkxCustomSpinEdit::TkxCustomSpinEdit;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  // Hides the base method of the same name to return the narrower type. It is not virtual, and the
  // unchecked cast relies on the GetPropertiesClass override above.
  TkxSpinEditProperties* GetProperties() const {
    return static_cast<TkxSpinEditProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxSpinEditProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
};

// Describes the spin editor to a filter control: which edit class to use, which operators to offer
// and how to prepare its properties.
class TkxFilterSpinEditHelper : public TkxFilterMaskEditHelper {
  KX_CLASS(TkxFilterSpinEditHelper, TkxFilterMaskEditHelper)
  bool EditPropertiesHasButtons() const override { return true; }
  TkxCustomEditClass GetFilterEditClass() const override;
  TkxFilterControlOperators GetSupportedFilterOperators(TkxCustomEditProperties* AProperties,
                                                        TkxValueTypeClass AValueTypeClass,
                                                        bool AExtendedSet) const override;
  void InitializeProperties(TkxCustomEditProperties* AProperties, TkxCustomEditProperties* AEditProperties,
                            bool AHasButtons) const override;
};

// Registers the spin editor kind and its filter helper; shut-down takes the helper back.
extern const TqxUnit kxSpinEditUnit;
