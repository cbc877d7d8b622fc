// The combo box's properties: the list style mapped to the editing style, the rows of the list,
// the published settings, the filter helper and the kind's registration.

#include "editors/kxComboBox.h"
#include "editors/kxEditConsts.h"
#include "editors/kxPopupEdit.h"
#include "foundation/qxCoreRoutines.h"
#include "platform/framework/TypInfo.h"

// Answers the editor framework's questions about a combo box: its editing style, and the classes
// for lookup data, pop-up, picture and container. The setters defined here call Changed only when
// a value really changes, and CopyFrom goes through them so that a copy obeys the same checks. The
// published names make the settings reachable by string. The filter helper puts a properties
// object into a fixed state for filtering, and the unit's start and stop functions connect and
// disconnect the kind.
KX_CLASS_INFO(TkxCustomComboBoxProperties) {}

KX_CLASS_INFO(TkxComboBoxProperties) {
  using P = TkxComboBoxProperties;
  C.Property(u"DropDownAutoWidth", &P::GetDropDownAutoWidth, &P::SetDropDownAutoWidth).Default(true);
  // The defaults for style, rows, item height and Revertable repeat the field initialisers in the
  // header (lsEditList, 8, 0, false), so a change to one side needs the same change on the other.
  C.Property(u"DropDownListStyle", &P::GetDropDownListStyle, &P::SetDropDownListStyle).Default(lsEditList);
  C.Property(u"DropDownRows", &P::GetDropDownRows, &P::SetDropDownRows).Default(8);
  C.Property(u"DropDownSizeable", &P::GetDropDownSizeable, &P::SetDropDownSizeable).Default(false);
  // With DropDownAutoWidth off, 0 gives the pop-up the editor's width and a positive value is
  // taken as it is, before the minimum and work-area limits. With it on, this width counts only
  // once the user has resized the pop-up.
  C.Property(u"DropDownWidth", &P::GetDropDownWidth, &P::SetDropDownWidth).Default(0);
  // At 0 the list box uses its inherited row height. A positive value replaces that, and an
  // OnMeasureItem handler receives the result as its starting height.
  C.Property(u"ItemHeight", &P::GetItemHeight, &P::SetItemHeight).Default(0);
  C.Property(u"Items", &P::GetItems, &P::SetItems);
  C.Property(u"Revertable", &P::GetRevertable, &P::SetRevertable).Default(false);
  C.Property(u"Sorted", &P::GetSorted, &P::SetSorted).Default(false);
  // Stored hands the decision whether to save the value to a method, where one fixed default would
  // not do.
  C.Property(u"Alignment", &P::GetAlignment, &P::SetAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AssignedValues", &P::GetTextAssignedValues, &P::SetAssignedValues);
  C.Property(u"AutoSelect", &P::GetAutoSelect, &P::SetAutoSelect).Default(true);
  C.Property(u"BeepOnError", &P::GetBeepOnError, &P::SetBeepOnError).Default(false);
  C.Property(u"ButtonGlyph", &P::GetButtonGlyph, &P::SetButtonGlyph);
  C.Property(u"CaseInsensitive", &P::GetCaseInsensitive, &P::SetCaseInsensitive).Default(true);
  C.Property(u"CharCase", &P::GetCharCase, &P::SetCharCase).Default(ecNormal);
  C.Property(u"ClearKey", &P::GetClearKey, &P::SetClearKey).Default(TShortCut(0));
  C.Property(u"EditMask", &P::GetEditMask, &P::SetEditMask).Stored(&P::IsEditMaskStored);
  C.Property(u"HideSelection", &P::GetHideSelection, &P::SetHideSelection).Default(true);
  C.Property(u"IgnoreMaskBlank", &P::GetIgnoreMaskBlank, &P::SetIgnoreMaskBlank).Default(false);
  C.Property(u"ImeMode", &P::GetImeMode, &P::SetImeMode).Default(imDontCare);
  C.Property(u"ImeName", &P::GetImeName, &P::SetImeName);
  C.Property(u"ImmediateDropDownWhenActivated", &P::GetImmediateDropDownWhenActivated,
             &P::SetImmediateDropDownWhenActivated)
      .Default(false);
  C.Property(u"ImmediateDropDownWhenKeyPressed", &P::GetImmediateDropDownWhenKeyPressed,
             &P::SetImmediateDropDownWhenKeyPressed)
      .Default(true);
  C.Property(u"ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
  C.Property(u"ImmediateUpdateText", &P::GetImmediateUpdateText, &P::SetImmediateUpdateText).Default(false);
  C.Property(u"IncrementalSearch", &P::GetIncrementalSearch, &P::SetIncrementalSearch).Default(true);
  C.Property(u"MaskKind", &P::GetMaskKind, &P::SetMaskKind).Default(emkStandard);
  C.Property(u"MaxLength", &P::GetMaxLength, &P::SetMaxLength).Stored(&P::IsMaxLengthStored);
  C.Property(u"Nullstring", &P::GetNullstring, &P::SetNullstring);
  C.Property(u"OEMConvert", &P::GetOEMConvert, &P::SetOEMConvert).Default(false);
  C.Property(u"PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment).Default(taLeftJustify);
  C.Property(u"PostPopupValueOnTab", &P::GetPostPopupValueOnTab, &P::SetPostPopupValueOnTab).Default(false);
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"UseLeftAlignmentOnEditing", &P::GetUseLeftAlignmentOnEditing, &P::SetUseLeftAlignmentOnEditing)
      .Stored(&P::IsUseLeftAlignmentOnEditingStored);
  C.Property(u"UseNullString", &P::GetUseNullString, &P::SetUseNullString).Default(false);
  C.Property(u"ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnCloseUp", &P::GetOnCloseUp, &P::SetOnCloseUp);
  C.Property(u"OnDrawItem", &P::GetOnDrawItem, &P::SetOnDrawItem);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnInitPopup", &P::GetOnInitPopup, &P::SetOnInitPopup);
  C.Property(u"OnMeasureItem", &P::GetOnMeasureItem, &P::SetOnMeasureItem);
  C.Property(u"OnNewLookupDisplayText", &P::GetOnNewLookupDisplayText, &P::SetOnNewLookupDisplayText);
  C.Property(u"OnPopup", &P::GetOnPopup, &P::SetOnPopup);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

// The names cross over and are easy to misread: lsEditFixedList gives esEditList, while lsEditList
// takes the default branch and gives esEdit.
TkxEditEditingStyle TkxCustomComboBoxProperties::EditingStyle() {
  switch (FDropDownListStyle) {
  case lsEditFixedList:
    return esEditList;
  case lsFixedList:
    return esFixedList;
  default:
    return esEdit;
  }
}

// The list box class is not chosen here; the lookup data names it in its own GetListBoxClass.
TClass TkxCustomComboBoxProperties::GetLookupDataClass() const {
  return TkxComboBoxLookupData::StaticClass();
}

TkxCustomEditPopupWindowClass TkxCustomComboBoxProperties::PopupWindowClass() const {
  return TkxComboBoxPopupWindow::StaticClass();
}

TkxCustomEditViewDataClass TkxCustomComboBoxProperties::GetViewDataClass() const {
  return TkxCustomComboBoxViewData::StaticClass();
}

// The view data casts its view info to TkxCustomComboBoxViewInfo without a check, so a descendant
// that overrides this must return a class derived from it.
TkxCustomEditViewInfoClass TkxCustomComboBoxProperties::GetViewInfoClass() const {
  return TkxCustomComboBoxViewInfo::StaticClass();
}

TkxCustomEditClass TkxCustomComboBoxProperties::GetContainerClass() const {
  return TkxComboBox::StaticClass();
}

// The field is set before Changed, so code that reacts to the change already reads the new style
// through EditingStyle and DropDownOnTextClick.
void TkxCustomComboBoxProperties::SetDropDownListStyle(TkxEditDropDownListStyle AValue) {
  if (FDropDownListStyle == AValue) return;
  FDropDownListStyle = AValue;
  Changed();
}

// There is no upper limit, because the lookup data takes the smaller of this and the item count: 8
// rows with 3 items give a list 3 rows high. Keeping the value above 0 means that a list with
// items prefers at least one row.
void TkxCustomComboBoxProperties::SetDropDownRows(int AValue) {
  if (AValue <= 0 || AValue == FDropDownRows) return;
  FDropDownRows = AValue;
  Changed();
}

// Unlike the row count, 0 and negative values are stored; the list box treats both as a request
// for its inherited height.
void TkxCustomComboBoxProperties::SetItemHeight(int AValue) {
  if (FItemHeight == AValue) return;
  FItemHeight = AValue;
  Changed();
}

void TkxCustomComboBoxProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  // A source of another kind, or nil, ends the copy after the inherited part and leaves the combo
  // box settings as they were.
  auto* source = dynamic_cast<TkxCustomComboBoxProperties*>(AProperties);
  if (!source) return;
  // Each of the next three setters may call Changed by itself, so a source that differs in style,
  // rows and item height causes three calls.
  SetDropDownListStyle(source->FDropDownListStyle);
  SetDropDownRows(source->FDropDownRows);
  SetItemHeight(source->FItemHeight);
  SetRevertable(source->FRevertable);
  SetOnDrawItem(source->FOnDrawItem);
  SetOnMeasureItem(source->FOnMeasureItem);
}

// --- the filter helper and the kind's registration ---------------------------------------------

KX_CLASS_INFO(TkxFilterComboBoxHelper) {}

TkxCustomEditClass TkxFilterComboBoxHelper::GetFilterEditClass() const { return TkxComboBox::StaticClass(); }

void TkxFilterComboBoxHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                   TkxCustomEditProperties* AEditProperties,
                                                   bool AHasButtons) const {
  // The inherited step runs first so that the values set below win over anything it puts into
  // AProperties.
  inherited::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* properties = dynamic_cast<TkxCustomComboBoxProperties*>(AProperties);
  if (!properties) return;
  properties->SetButtonGlyph(nullptr);
  properties->SetDropDownRows(8);
  // This style maps to esEdit whatever style was there before. It also keeps the face from being
  // owner-drawn, since that needs lsFixedList; an OnDrawItem handler is not cleared here.
  properties->SetDropDownListStyle(lsEditList);
  // Turns off what the published default has on.
  properties->SetImmediateDropDownWhenKeyPressed(false);
  properties->SetPopupAlignment(taLeftJustify);
  properties->SetRevertable(false);
}

namespace {

// The pop-up edit kind is registered along with the combo box, but only the combo box gets a
// filter helper here.
void initialize_combo_box_unit() {
  GetEditPropertiesRegistry()->Register(TkxComboBoxProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositoryComboBoxItem));
  GetEditPropertiesRegistry()->Register(TkxPopupEditProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositoryPopupItem));
  GetFilterEditsController()->Register(TkxComboBoxProperties::StaticClass(),
                                       kxFilterEditHelperClass<TkxFilterComboBoxHelper>());
}

// Passes the same pair of classes that start-up gave the filter controller.
void finalize_combo_box_unit() {
  GetFilterEditsController()->Unregister(TkxComboBoxProperties::StaticClass(),
                                         kxFilterEditHelperClass<TkxFilterComboBoxHelper>());
}

} // namespace

// The header's extern declaration gives this constant external linkage; a namespace-level const
// would otherwise be private to its source file.
const TqxUnit kxComboBoxUnit = {u"kxComboBox", initialize_combo_box_unit, finalize_combo_box_unit};
