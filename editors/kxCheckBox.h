#pragma once
// The check box unit: an editor whose edit value is one of three configurable values (checked,
// unchecked, grayed), shown as a check mark and a caption. The properties, the style, the filter
// helper and the kind's registration are in kxCheckBoxProperties.cpp; the editor and its action
// link in kxCheckBox.cpp; the layout (view data), the picture (view info) and the drawing of the
// mark from a glyph strip, a skin or the classic look in kxCheckBoxView.cpp.

#include "editors/kxComboBox.h"
#include "editors/kxEdit.h"
#include "editors/kxFilterControlUtils.h"
#include "foundation/qxUnits.h"

class TkxCustomCheckBox;
class TkxCustomCheckBoxViewInfo;

// How an edit value that is none of the three values, or the grayed one, is shown.
KX_ENUM(TkxCheckBoxNullValueShowingStyle, nssUnchecked, nssInactive, nssGrayedChecked);
// The check mark's visual state.
KX_ENUM(TkxEditCheckState, ecsNormal, ecsHot, ecsPressed, ecsDisabled);

// The check box has no border of its own.
class TkxCheckBoxStyle : public TkxEditStyle {
  KX_CLASS(TkxCheckBoxStyle, TkxEditStyle)
  using TkxEditStyle::TkxEditStyle;
  bool HasBorder() const override { return false; }
};

class TkxCustomCheckBoxProperties : public TkxCustomEditProperties {
  KX_CLASS(TkxCustomCheckBoxProperties, TkxCustomEditProperties)
  explicit TkxCustomCheckBoxProperties(TPersistent* AOwner);
  ~TkxCustomCheckBoxProperties() override;

  bool CanCompareEditValue() override { return true; }
  bool CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) override;
  TkxCustomEditClass GetContainerClass() const override;
  String GetDisplayText(const Variant& AEditValue, bool AFullText, bool AIsInplace) override;
  TkxEditSpecialFeatures GetSpecialFeatures() override;
  TkxEditSupportedOperations GetSupportedOperations() override;
  TkxEditStyleClass GetStyleClass() const override;
  TkxCustomEditViewInfoClass GetViewInfoClass() const override;
  TkxCustomEditViewDataClass GetViewDataClass() const override;
  bool IsActivationKey(WideChar AKey) override { return AKey == u' '; }
  // The inherited check, and the value is one of the three exactly (type and value).
  bool IsEditValueValid(Variant& AEditValue, bool AEditFocused) override;
  bool IsResetEditClass() override { return true; }
  bool SupportsValidation() override { return true; }
  // The box tells of its changes itself, after the click: the base must not do it a second time.
  bool InnerEditReportsChanges() override { return true; }
  // 1 (cbsChecked) for ValueChecked, 0 for ValueUnchecked, 2 (cbsGrayed) for anything else.
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditFocused) override;

  // The kind's own operations, in the order the library gives them.
  // Made on first use.
  virtual TBitmap* GetGlyph();
  virtual bool HasOwnBorder() { return false; }

  TkxCheckBoxState GetEditValueState(const Variant& AEditValue);
  // Display value 0, 1, 2 to ValueUnchecked, ValueChecked, ValueGrayed; Unassigned otherwise.
  Variant GetEditValueOfState(int ADisplayValue);

  // Where the mark sits: the horizontal part of Alignment.
  TAlignment GetHorzAlignment() { return GetAlignment()->GetHorz(); }
  void SetHorzAlignment(TAlignment AValue) { GetAlignment()->SetHorz(AValue); }
  bool GetAllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool AValue) { FAllowGrayed = AValue; }
  // Read from older streams only.
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  bool GetIsCaptionAssigned() const { return FIsCaptionAssigned; }
  void ClearCaptionAssigned() { FIsCaptionAssigned = false; }
  // The assigned text, else the library's text for the state; setting the default text leaves it
  // unassigned.
  String GetDisplayCheckState(TkxCheckBoxState AState) const;
  void SetDisplayCheckState(TkxCheckBoxState AState, const String& AValue);
  bool IsDisplayCheckStateStored(TkxCheckBoxState AState) const { return FIsDisplayCheckStateAssigned[AState]; }
  String GetDisplayChecked() const { return GetDisplayCheckState(cbsChecked); }
  void SetDisplayChecked(const String& AValue) { SetDisplayCheckState(cbsChecked, AValue); }
  String GetDisplayGrayed() const { return GetDisplayCheckState(cbsGrayed); }
  void SetDisplayGrayed(const String& AValue) { SetDisplayCheckState(cbsGrayed, AValue); }
  String GetDisplayUnchecked() const { return GetDisplayCheckState(cbsUnchecked); }
  void SetDisplayUnchecked(const String& AValue) { SetDisplayCheckState(cbsUnchecked, AValue); }
  bool GetFullFocusRect() const { return FFullFocusRect; }
  void SetFullFocusRect(bool AValue) { SetAndNotify(FFullFocusRect, AValue); }
  TBitmap* GetGlyphIfAny() const { return FGlyph; }
  // nil frees the glyph; any other bitmap is copied into it.
  void SetGlyph(TBitmap* AValue);
  int GetGlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(int AValue);
  bool GetMultiLine() const { return FMultiLine; }
  void SetMultiLine(bool AValue) { SetAndNotify(FMultiLine, AValue); }
  TkxCheckBoxNullValueShowingStyle GetNullStyle() const { return FNullStyle; }
  void SetNullStyle(TkxCheckBoxNullValueShowingStyle AValue) { SetAndNotify(FNullStyle, AValue); }
  bool GetShowEndEllipsis() const { return FShowEndEllipsis; }
  void SetShowEndEllipsis(bool AValue) { SetAndNotify(FShowEndEllipsis, AValue); }
  bool GetUseAlignmentWhenInplace() const { return FUseAlignmentWhenInplace; }
  void SetUseAlignmentWhenInplace(bool AValue) { SetAndNotify(FUseAlignmentWhenInplace, AValue); }
  // Outside loading, refused when Null (not for ValueGrayed) or when one of the three values
  // already is exactly AValue.
  const Variant& GetValueChecked() const { return FValueChecked; }
  void SetValueChecked(const Variant& AValue) { SetValue(FValueChecked, AValue, false); }
  const Variant& GetValueGrayed() const { return FValueGrayed; }
  void SetValueGrayed(const Variant& AValue) { SetValue(FValueGrayed, AValue, true); }
  const Variant& GetValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const Variant& AValue) { SetValue(FValueUnchecked, AValue, false); }
  bool IsValueCheckedStored() const;
  bool IsValueGrayedStored() const { return !FValueGrayed.IsNull(); }
  bool IsValueUncheckedStored() const;

protected:
  // The settings of other check box properties, the three values only when they stay distinct
  // and neither ValueChecked nor ValueUnchecked is Null; not the caption.
  void CopyFrom(TkxCustomEditProperties* AProperties) override;

private:
  template <class T> void SetAndNotify(T& AField, const T& AValue) {
    if (AField == AValue) return;
    AField = AValue;
    Changed();
  }
  void SetValue(Variant& AField, const Variant& AValue, bool AAllowNull);
  void GlyphChanged(TObject*) { Changed(); }
  bool IsLoading() const;

  bool FAllowGrayed = false;
  String FCaption;
  bool FIsCaptionAssigned = false;
  String FDisplayCheckState[3];
  bool FIsDisplayCheckStateAssigned[3] = {false, false, false};
  bool FFullFocusRect = false;
  TBitmap* FGlyph = nullptr;
  int FGlyphCount = 6;
  bool FMultiLine = false;
  TkxCheckBoxNullValueShowingStyle FNullStyle = nssGrayedChecked;
  bool FShowEndEllipsis = false;
  bool FUseAlignmentWhenInplace = false;
  Variant FValueChecked = true;
  Variant FValueGrayed = Null();
  Variant FValueUnchecked = false;
};

class TkxCheckBoxProperties : public TkxCustomCheckBoxProperties {
  KX_CLASS(TkxCheckBoxProperties, TkxCustomCheckBoxProperties)
  using TkxCustomCheckBoxProperties::TkxCustomCheckBoxProperties;
};

// --- the action link ------------------------------------------------------------------------------

// The client follows its action's Checked while it shows it, without events.
class TkxCheckBoxActionLink : public TControlActionLink {
  KX_CLASS(TkxCheckBoxActionLink, TControlActionLink)
  explicit TkxCheckBoxActionLink(TObject* AClient) : TControlActionLink(AClient) { AssignClient(AClient); }
  bool IsCheckedLinked() override;
  void SetChecked(bool AValue) override;

protected:
  void AssignClient(TObject* AClient) override;
  TkxCustomCheckBox* FCheckBox = nullptr;
};

// --- the editor -----------------------------------------------------------------------------------

class TkxCustomCheckBox : public TkxCustomEdit {
  KX_CLASS(TkxCustomCheckBox, TkxCustomEdit)
  using TkxCustomEdit::TkxCustomEdit;

  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCustomCheckBoxProperties* GetProperties() const {
    return static_cast<TkxCustomCheckBoxProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCustomCheckBoxProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
  TkxCustomCheckBoxProperties* GetActiveProperties() const {
    return static_cast<TkxCustomCheckBoxProperties*>(TkxCustomEdit::GetActiveProperties());
  }
  TkxCustomCheckBoxViewInfo* GetCheckBoxViewInfo() const;
  // After loading the remembered state, or unchecked, is taken without events.
  void Loaded() override;
  void PrepareEditValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;

  // While the owner loads, a state set then; else the state of the edit value.
  TkxCheckBoxState GetState();
  // While loading only remembered; else the edit value of the state, which fires OnClick.
  void SetState(TkxCheckBoxState AValue);
  // A grayed box is not checked.
  bool GetChecked() { return GetState() == cbsChecked; }
  void SetChecked(bool AValue) { SetState(AValue ? cbsChecked : cbsUnchecked); }
  void Clear() { SetChecked(false); }
  String GetCaption() { return GetText(); }
  void SetCaption(const String& AValue) { SetText(AValue); }
  // Space is held on the focused box.
  bool IsCheckPressed() const { return FIsCheckPressed; }
  // False when the action's Checked already gives the state.
  bool StoresState();
  // Unchecked, (grayed with AllowGrayed,) checked, unchecked; posts at once with ImmediatePost.
  virtual void ToggleState();

  void ActivateFurther() override { ToggleState(); }

protected:
  void InitializeEdit() override;
  void StoreEditValue(const Variant& AValue, bool AFlag) override;
  void ApplyPropertiesChange(TObject* ASender) override;
  bool AllowsClickWhileLoading() override { return HasBlobValue(); }
  void ProcessKeyDown(WORD& AKey, TShiftState AShift) override;
  void ProcessKeyPress(WideChar& AKey) override;
  void ProcessKeyUp(WORD& AKey, TShiftState AShift) override;
  void HandleFocusExit() override;
  // A release over the box after a press on it toggles.
  void ProcessViewInfoChanges() override;
  void NotifyTextChanged() override;
  TkxContainerStyleValues GetNotPublishedStyleValues() const override;
  TkxEditStateColorKind GetSkinPaintState() override;
  bool DefaultParentColor() override { return true; }
  bool UsesTransparentBorder() override;
  void GetShadowBounds(TRect& R) override;
  bool HasTransparentContent() override;
  TControlActionLinkClass GetActionLinkClass() const override;
  void ActionChange(TObject* ASender, bool ACheckDefaults) override;
  void HandleCheckBoxDialogChar(TCMDialogChar& AMessage);
  void HandleWmLButtonUp(TWMMouse& AMessage);

  bool FIsCheckPressed = false;
  bool FIsLoaded = false;
  bool FIsLoadingStateAssigned = false;
  TkxCheckBoxState FLoadingState = cbsUnchecked;

private:
  friend class TkxCheckBoxActionLink;
  // Checked without OnClick and without change events.
  void SetCheckedSilently(bool AValue);
  void InvalidateCheckRect();
};

class TkxCheckBox : public TkxCustomCheckBox {
  KX_CLASS(TkxCheckBox, TkxCustomCheckBox)
  using TkxCustomCheckBox::TkxCustomCheckBox;
  TkxCustomEditPropertiesClass GetPropertiesClass() const override;
  TkxCheckBoxProperties* GetProperties() const {
    return static_cast<TkxCheckBoxProperties*>(TkxCustomEdit::GetProperties());
  }
  void SetProperties(TkxCheckBoxProperties* AValue) { TkxCustomEdit::SetProperties(AValue); }
};

// --- layout and painting --------------------------------------------------------------------------

class TkxCustomCheckBoxViewInfo : public TkxCustomEditViewInfo {
  KX_CLASS(TkxCustomCheckBoxViewInfo, TkxCustomEditViewInfo)
  TkxCustomCheckBoxViewInfo() = default;
  // Also the mark's visual state and the state.
  void Assign(TObject* ASource) override;
  // Also the mark when its visual state or the state changed.
  TkxRegion* GetUpdateRegion(TObject* AViewInfo) override;
  using TkxCustomEditViewInfo::NeedShowHint;
  using TkxCustomEditViewInfo::Repaint;
  bool IsHotTrack() override { return true; }
  bool IsHotTrack(const TPoint&) override { return true; }
  bool NeedShowHint(TkxCanvas*, const TPoint&, TRect&, bool&, String&, const TRect&) override { return false; }
  void Offset(int DX, int DY) override;
  bool Repaint(TWinControl* AControl, const TRect& AInnerEditRect, TkxCustomEditViewInfo* AViewInfo) override;
  void SaveButtonStates() override;
  void PrepareCanvasFont(TkxCanvas* ACanvas) override;
  // The caption in TextRect with the colour, the flags and the enabled look.
  virtual void DrawText(TkxCanvas* ACanvas);
  // Whether the caption is drawn in the enabled look.
  bool IsCaptionEnabled();

  TAlignment Alignment = taLeftJustify;
  int CheckBorderOffset = 0;
  TkxEditBorderStyle CheckBoxBorderStyle = ebsNone;
  // Not owned.
  TBitmap* CheckBoxGlyph = nullptr;
  int CheckBoxGlyphCount = 0;
  TkxEditCheckState CheckBoxLastState = ecsNormal;
  TRect CheckBoxRect;
  TSize CheckBoxSize;
  TkxEditCheckState CheckBoxState = ecsNormal;
  int DrawCaptionFlags = 0;
  TRect FocusRect;
  bool HasGlyph = false;
  bool IsTextColorAssigned = false;
  TkxCheckBoxNullValueShowingStyle NullValueShowingStyle = nssGrayedChecked;
  TkxCheckBoxState State = cbsUnchecked;
  // The caption: its text, rectangle and DrawText flags.
  String Text;
  TRect TextRect;
  int DrawTextFlags = 0;

protected:
  // Background, mark, caption and focus rectangle.
  void PaintBackground(TkxCanvas* ACanvas) override;
};

class TkxCustomCheckBoxViewData : public TkxCustomEditViewData {
  KX_CLASS(TkxCustomCheckBoxViewData, TkxCustomEditViewData)
  using TkxCustomEditViewData::TkxCustomEditViewData;
  void Calculate(TkxCanvas* ACanvas, const TRect& ABounds, const TPoint& P, TkxMouseButton Button,
                 TShiftState Shift, TkxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent) override;
  void EditValueToDrawValue(const Variant& AEditValue, TkxCustomEditViewInfo* AViewInfo) override;
  // No container border of its own, so none of the style's transparent one either.
  TkxEditBorderStyle GetBorderStyle() override { return ebsNone; }
  void GetBorderExtent(TRect& R) override;
  TSize GetEditContentSize(TkxCanvas* ACanvas, const Variant& AEditValue,
                           const TkxEditSizeProperties& AEditSizeProperties) override;
  // DrawText flags of the caption, for measuring and for drawing.
  int GetCaptionFlags(bool AForDrawing);

protected:
  void CalculateFocusRect(TkxCustomCheckBoxViewInfo* AViewInfo);
  TkxCustomCheckBoxProperties* CheckBoxProperties() const {
    return static_cast<TkxCustomCheckBoxProperties*>(FProperties);
  }
  TAlignment GetCheckAlignment(const String& AText);
};

// What DrawEditCheck draws: the mark in R for a state, by glyph strip, skin or classic look.
struct TkxEditCheckParams {
  TRect R;
  TkxCheckBoxState State = cbsUnchecked;
  TkxCheckBoxNullValueShowingStyle NullValueShowingStyle = nssGrayedChecked;
  // Only for a skinned look.
  TkxCustomLookAndFeelPainter* SkinPainter = nullptr;
  bool SupportsGrayed = true;
  bool Focused = false;
  bool IsDesigning = false;
  bool DrawBackground = true;
  TColor BackgroundColor = clWindow;
  TColor BorderColor = clBtnShadow;
  bool NativeStyle = false;
  TkxEditBorderStyle BorderStyle = ebs3D;
  int GlyphCount = 0;
  TBitmap* Glyph = nullptr;
  TkxEditCheckState CheckState = ecsNormal;
};

void DrawEditCheck(TkxCanvas* ACanvas, const TkxEditCheckParams& AParams);
void DrawCheckBoxText(TkxCanvas* ACanvas, const String& AText, TFont* AFont, TColor ATextColor, TRect R,
                      int AFlags, bool AEnabled);
// The cell of a glyph strip: groups of 3 (or 2) cells, the pressed group after the normal one.
int GetEditCheckGlyphIndex(TkxCheckBoxState AState, TkxEditCheckState ACheckState, bool ASupportsGrayed,
                           int AGlyphCount);
int GetEditCheckBorderOffset(TkxEditBorderStyle ABorderStyle, bool ANativeStyle, bool AHasGlyph,
                             bool AHasSkinPainter);
// The themed check box state: 1 to 12.
int GetCheckNativeState(TkxCheckBoxState AState, TkxEditCheckState ACheckState);
// A strip of at least one 1-pixel cell per GlyphCount: its cell; else the painter's check size.
bool kxIsEditCheckGlyphValid(TBitmap* AGlyph, int AGlyphCount);
TSize kxGetEditCheckSize(TkxCustomLookAndFeelPainter* APainter, TBitmap* AGlyph, int AGlyphCount);

// Registers the check box kind and its filter helper and makes the check-mark mask; shut-down
// undoes both.
extern const TqxUnit kxCheckBoxUnit;

namespace detail {
// The monochrome check mark, black where the mark is; nil outside the unit's life.
TBitmap* check_mark_mask();
} // namespace detail

// A filter row chooses checked or unchecked in a fixed-list combo box; no choice means Null.
class TkxFilterCheckBoxHelper : public TkxFilterComboBoxHelper {
  KX_CLASS(TkxFilterCheckBoxHelper, TkxFilterComboBoxHelper)
  void GetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties, Variant& V,
                      String& S) const override;
  TkxFilterControlOperators GetSupportedFilterOperators(TkxCustomEditProperties* AProperties,
                                                        TkxValueTypeClass AValueTypeClass,
                                                        bool AExtendedSet) const override;
  void InitializeProperties(TkxCustomEditProperties* AProperties, TkxCustomEditProperties* AEditProperties,
                            bool AHasButtons) const override;
  void SetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties,
                      const Variant& AValue) const override;
  bool UseDisplayValue() const override { return true; }
};
