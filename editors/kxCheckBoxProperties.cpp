// The check box's properties: the three values and their display texts, the glyph strip and the
// caption options; the style, the filter helper and the kind's registration.

#include "editors/kxCheckBox.h"

#include "editors/kxEditConsts.h"
#include "editors/kxVariants.h"
#include "foundation/qxResourceStrings.h"
#include "platform/framework/TypInfo.h"

// Maps an edit value to one of three states and back, and everything else here leans on that
// mapping: display text, comparison, validation and the filter row. GetEditValueState turns a
// value into a state, which is also the display value and the index of the display text arrays;
// GetEditValueOfState goes the other way. Setters store a setting and call Changed where the
// picture depends on it, and CopyFrom groups such calls into one update. The filter helper reads
// the same properties to fill a combo box and to translate its item index. The unit's start-up
// must run before the mark mask can be had.
KX_CLASS_INFO(TkxCheckBoxStyle) {}

KX_CLASS_INFO(TkxCustomCheckBoxProperties) {}

// A value equal to its Default is left out of the stream, so each Default has to agree with the
// field's initial value in the class. GlyphCount 6, for example, is not written, and a loaded
// object keeps the 6 it was constructed with. Change both together.
KX_CLASS_INFO(TkxCheckBoxProperties) {
  using P = TkxCheckBoxProperties;
  C.Property(u"Alignment", &P::GetHorzAlignment, &P::SetHorzAlignment).Stored(&P::IsAlignmentStored);
  C.Property(u"AllowGrayed", &P::GetAllowGrayed, &P::SetAllowGrayed).Default(false);
  C.Property(u"AssignedValues", &P::GetAssignedValues, &P::SetAssignedValues);
  // Still readable, so that a stream holding a caption loads, but never written back.
  C.Property(u"Caption", &P::GetCaption, &P::SetCaption).Stored(false);
  C.Property(u"ClearKey", &P::GetClearKey, &P::SetClearKey).Default(TShortCut(0));
  C.Property(u"DisplayChecked", &P::GetDisplayChecked, &P::SetDisplayChecked)
      .Stored([](TObject* AObject) { return static_cast<P*>(AObject)->IsDisplayCheckStateStored(cbsChecked); });
  C.Property(u"DisplayUnchecked", &P::GetDisplayUnchecked, &P::SetDisplayUnchecked)
      .Stored([](TObject* AObject) { return static_cast<P*>(AObject)->IsDisplayCheckStateStored(cbsUnchecked); });
  C.Property(u"DisplayGrayed", &P::GetDisplayGrayed, &P::SetDisplayGrayed)
      .Stored([](TObject* AObject) { return static_cast<P*>(AObject)->IsDisplayCheckStateStored(cbsGrayed); });
  C.Property(u"FullFocusRect", &P::GetFullFocusRect, &P::SetFullFocusRect).Default(false);
  // Goes through GetGlyph, so merely reading this property creates the bitmap object; code that
  // only wants to look uses GetGlyphIfAny.
  C.Property(u"Glyph", &P::GetGlyph, &P::SetGlyph);
  C.Property(u"GlyphCount", &P::GetGlyphCount, &P::SetGlyphCount).Default(6);
  C.Property(u"ImmediatePost", &P::GetImmediatePost, &P::SetImmediatePost).Default(false);
  C.Property(u"MultiLine", &P::GetMultiLine, &P::SetMultiLine).Default(false);
  C.Property(u"NullStyle", &P::GetNullStyle, &P::SetNullStyle).Default(nssGrayedChecked);
  C.Property(u"ReadOnly", &P::GetReadOnly, &P::SetReadOnly).Stored(&P::IsReadOnlyStored);
  C.Property(u"ShowEndEllipsis", &P::GetShowEndEllipsis, &P::SetShowEndEllipsis).Default(false);
  C.Property(u"UseAlignmentWhenInplace", &P::GetUseAlignmentWhenInplace, &P::SetUseAlignmentWhenInplace)
      .Default(false);
  // The three values are Variants and carry no Default; the Stored functions decide instead
  // whether they are written.
  C.Property(u"ValueChecked", &P::GetValueChecked, &P::SetValueChecked).Stored(&P::IsValueCheckedStored);
  C.Property(u"ValueGrayed", &P::GetValueGrayed, &P::SetValueGrayed).Stored(&P::IsValueGrayedStored);
  C.Property(u"ValueUnchecked", &P::GetValueUnchecked, &P::SetValueUnchecked).Stored(&P::IsValueUncheckedStored);
  C.Property(u"OnChange", &P::GetOnChange, &P::SetOnChange);
  C.Property(u"OnEditValueChanged", &P::GetOnEditValueChanged, &P::SetOnEditValueChanged);
  C.Property(u"OnValidate", &P::GetOnValidate, &P::SetOnValidate);
}

namespace {

// Indexed by TkxCheckBoxState, so the order must stay unchecked 0, checked 1, grayed 2.
const PResStringRec kDisplayTexts[3] = {&kxSEditCheckBoxUnchecked, &kxSEditCheckBoxChecked, &kxSEditCheckBoxGrayed};

// Exactly True (or False): a Boolean of that value.
bool is_exactly(const Variant& AValue, bool ABoolean) { return kxVariantsMatchSameType(AValue, Variant(ABoolean)); }

} // namespace

TkxCustomCheckBoxProperties::TkxCustomCheckBoxProperties(TPersistent* AOwner) : TkxCustomEditProperties(AOwner) {}

TkxCustomCheckBoxProperties::~TkxCustomCheckBoxProperties() { FreeAndNil(FGlyph); }

// Without an owning component the object counts as not loading, so SetValue then applies its
// checks.
bool TkxCustomCheckBoxProperties::IsLoading() const {
  TComponent* owner = kxNearestComponentOwner(const_cast<TkxCustomCheckBoxProperties*>(this));
  return owner && owner->GetComponentState().Contains(csLoading);
}

// These four class functions tie the kind together. The editor and the view data cast their
// properties to the check box type with static_cast, without a test, so the classes returned here
// must stay ones that belong to these properties.
TkxCustomEditClass TkxCustomCheckBoxProperties::GetContainerClass() const { return TkxCheckBox::StaticClass(); }
TkxEditStyleClass TkxCustomCheckBoxProperties::GetStyleClass() const { return TkxCheckBoxStyle::StaticClass(); }
TkxCustomEditViewInfoClass TkxCustomCheckBoxProperties::GetViewInfoClass() const {
  return TkxCustomCheckBoxViewInfo::StaticClass();
}
TkxCustomEditViewDataClass TkxCustomCheckBoxProperties::GetViewDataClass() const {
  return TkxCustomCheckBoxViewData::StaticClass();
}

TkxEditSpecialFeatures TkxCustomCheckBoxProperties::GetSpecialFeatures() {
  TkxEditSpecialFeatures result = inherited::GetSpecialFeatures();
  result.Include(esfNoContentPart);
  result.Include(esfClickable);
  return result;
}

// Replaces the inherited set rather than extending it: an operation added to the base does not
// reach the check box unless it is listed here.
TkxEditSupportedOperations TkxCustomCheckBoxProperties::GetSupportedOperations() {
  return {esoAlwaysHotTrack, esoEditing,  esoFiltering,   esoHotTrack,
          esoShowingCaption, esoSorting,  esoTransparency};
}

// --- values and states -----------------------------------------------------------------------

void TkxCustomCheckBoxProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  // Stored as a plain int, the form GetEditValueOfState takes. The trip is not lossless: with the
  // default values, a text such as "abc" becomes 2, and 2 turns back into Null, not into "abc".
  ADisplayValue = static_cast<int>(GetEditValueState(AEditValue));
}

// Uses the looser match, not the type-exact one of IsEditValueValid, so a value can be shown as
// checked and still fail validation. Checked is tested first and wins if both match. ValueGrayed
// is not consulted, since whatever is left over is grayed anyway.
TkxCheckBoxState TkxCustomCheckBoxProperties::GetEditValueState(const Variant& AEditValue) {
  if (kxVariantsMatch(AEditValue, FValueChecked)) return cbsChecked;
  if (kxVariantsMatch(AEditValue, FValueUnchecked)) return cbsUnchecked;
  return cbsGrayed;
}

Variant TkxCustomCheckBoxProperties::GetEditValueOfState(int ADisplayValue) {
  switch (ADisplayValue) {
  case cbsUnchecked:
    return FValueUnchecked;
  case cbsChecked:
    return FValueChecked;
  case cbsGrayed:
    return FValueGrayed;
  default:
    return Unassigned();
  }
}

String TkxCustomCheckBoxProperties::GetDisplayText(const Variant& AEditValue, bool, bool) {
  return GetDisplayCheckState(GetEditValueState(AEditValue));
}

// Compares states, not values: two different values that are neither checked nor unchecked are
// both grayed and so count as equal.
bool TkxCustomCheckBoxProperties::CompareDisplayValues(const Variant& AEditValue1, const Variant& AEditValue2) {
  return GetEditValueState(AEditValue1) == GetEditValueState(AEditValue2);
}

// The inherited check comes first and gets the value by reference, so the three comparisons see
// the value as that check left it.
bool TkxCustomCheckBoxProperties::IsEditValueValid(Variant& AEditValue, bool AEditFocused) {
  return inherited::IsEditValueValid(AEditValue, AEditFocused) &&
         (kxVariantsMatchSameType(AEditValue, FValueChecked) || kxVariantsMatchSameType(AEditValue, FValueGrayed) ||
          kxVariantsMatchSameType(AEditValue, FValueUnchecked));
}

// AField is one of the three fields compared below, so setting a field to the value it already
// holds also ends here, without a Changed. With the default True and False, SetValueChecked(False)
// is ignored because ValueUnchecked holds it; exchanging the two needs a third value in between.
void TkxCustomCheckBoxProperties::SetValue(Variant& AField, const Variant& AValue, bool AAllowNull) {
  const bool distinct = !kxVariantsMatchSameType(AValue, FValueChecked) &&
                        !kxVariantsMatchSameType(AValue, FValueGrayed) &&
                        !kxVariantsMatchSameType(AValue, FValueUnchecked);
  // A stream sets the values one at a time, so a valid set may pass through a duplicate. If
  // ValueChecked False is read while ValueUnchecked still has its initial False, refusing it would
  // lose the setting; hence no checks while loading.
  if (!IsLoading() && (!distinct || (!AAllowNull && AValue.IsNull()))) return;
  AField = AValue;
  Changed();
}

// The type counts too: an integer 1 in ValueChecked is not the Boolean default and is written.
bool TkxCustomCheckBoxProperties::IsValueCheckedStored() const { return !is_exactly(FValueChecked, true); }
bool TkxCustomCheckBoxProperties::IsValueUncheckedStored() const { return !is_exactly(FValueUnchecked, false); }

// The default text is looked up on each call and not kept in the field, so an unassigned state
// follows the current resource strings.
String TkxCustomCheckBoxProperties::GetDisplayCheckState(TkxCheckBoxState AState) const {
  return FIsDisplayCheckStateAssigned[AState] ? FDisplayCheckState[AState]
                                              : kxTranslatedResString(kDisplayTexts[AState]);
}

void TkxCustomCheckBoxProperties::SetDisplayCheckState(TkxCheckBoxState AState, const String& AValue) {
  if (AValue == FDisplayCheckState[AState]) return;
  FDisplayCheckState[AState] = AValue;
  // The flag is worked out from the text each time, so going back to the library's text makes the
  // state unassigned again and keeps it out of the stream.
  FIsDisplayCheckStateAssigned[AState] = AValue != kxTranslatedResString(kDisplayTexts[AState]);
}

// --- the other settings ----------------------------------------------------------------------

void TkxCustomCheckBoxProperties::SetCaption(const String& AValue) {
  // Set before the comparison, so that assigning an empty caption to a fresh object, which changes
  // no text, still counts as assigned.
  FIsCaptionAssigned = true;
  if (AValue == FCaption) return;
  FCaption = AValue;
  Changed();
}

TBitmap* TkxCustomCheckBoxProperties::GetGlyph() {
  if (!FGlyph) {
    FGlyph = NewObject<TBitmap>();
    // Lets drawing on the bitmap or loading into it directly reach Changed, without going through
    // SetGlyph.
    FGlyph->OnChange = TNotifyEvent(this, &TkxCustomCheckBoxProperties::GlyphChanged);
  }
  return FGlyph;
}

void TkxCustomCheckBoxProperties::SetGlyph(TBitmap* AValue) {
  if (!AValue)
    FreeAndNil(FGlyph);
  else
    GetGlyph()->Assign(AValue);
  // Needed for the nil case, where freeing the bitmap does not go through GlyphChanged.
  Changed();
}

void TkxCustomCheckBoxProperties::SetGlyphCount(int AValue) {
  if (FGlyphCount == AValue) return;
  FGlyphCount = AValue;
  // The count only matters for a glyph strip, so without a bitmap object there is nothing to
  // redraw.
  if (FGlyph) Changed();
}

// From properties of another kind only the inherited settings are taken.
void TkxCustomCheckBoxProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  auto* source = dynamic_cast<TkxCustomCheckBoxProperties*>(AProperties);
  if (!source) return;
  // Holds the notifications of the setters below together; each way out, by exception too, must
  // reach its EndUpdate.
  BeginUpdate();
  try {
    SetAllowGrayed(source->GetAllowGrayed());
    for (int state = cbsUnchecked; state <= cbsGrayed; ++state) {
      // Text and flag are copied as a pair, so a state unassigned in the source keeps using the
      // library's text here.
      FDisplayCheckState[state] = source->FDisplayCheckState[state];
      FIsDisplayCheckStateAssigned[state] = source->FIsDisplayCheckStateAssigned[state];
    }
    SetFullFocusRect(source->GetFullFocusRect());
    // GetGlyphIfAny avoids creating a bitmap in the source; when it has none, nil frees the one
    // held here.
    SetGlyph(source->GetGlyphIfAny());
    SetGlyphCount(source->GetGlyphCount());
    SetMultiLine(source->GetMultiLine());
    SetNullStyle(source->GetNullStyle());
    SetUseAlignmentWhenInplace(source->GetUseAlignmentWhenInplace());
    const Variant& checked = source->GetValueChecked();
    const Variant& grayed = source->GetValueGrayed();
    const Variant& unchecked = source->GetValueUnchecked();
    // The set is checked as a whole and then written straight to the fields. SetValue would
    // compare each value with the old ones: copying False/True over True/False, it would refuse
    // the first because ValueUnchecked still holds False.
    if (!kxVariantsMatchSameType(checked, grayed) && !kxVariantsMatchSameType(checked, unchecked) &&
        !kxVariantsMatchSameType(grayed, unchecked) && !checked.IsNull() && !unchecked.IsNull()) {
      FValueChecked = checked;
      FValueGrayed = grayed;
      FValueUnchecked = unchecked;
      Changed();
    }
    SetShowEndEllipsis(source->GetShowEndEllipsis());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// --- the filter helper and the kind's registration --------------------------------------------

KX_CLASS_INFO(TkxFilterCheckBoxHelper) {}

TkxFilterControlOperators TkxFilterCheckBoxHelper::GetSupportedFilterOperators(TkxCustomEditProperties*,
                                                                               TkxValueTypeClass, bool) const {
  return {fcoEqual, fcoNotEqual, fcoBlanks, fcoNonBlanks};
}

void TkxFilterCheckBoxHelper::InitializeProperties(TkxCustomEditProperties* AProperties,
                                                   TkxCustomEditProperties* AEditProperties,
                                                   bool AHasButtons) const {
  // Runs first, because the items and the list style set below must override what it sets up.
  inherited::InitializeProperties(AProperties, AEditProperties, AHasButtons);
  auto* combo = dynamic_cast<TkxCustomComboBoxProperties*>(AProperties);
  auto* box = dynamic_cast<TkxCustomCheckBoxProperties*>(AEditProperties);
  if (!combo || !box) return;
  TStrings* items = combo->GetItems();
  items->BeginUpdate();
  try {
    items->Clear();
    // The order is a contract with GetFilterValue and SetFilterValue: item 0 is checked, item 1
    // unchecked. These are not the state numbers, where unchecked is 0 and checked 1.
    items->Add(box->GetDisplayChecked());
    items->Add(box->GetDisplayUnchecked());
  } catch (...) {
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
  combo->SetDropDownListStyle(lsFixedList);
  combo->SetIDefaultValuesProvider(nullptr);
}

void TkxFilterCheckBoxHelper::GetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties,
                                             Variant& V, String& S) const {
  auto* combo = dynamic_cast<TkxCustomComboBox*>(AEdit);
  auto* box = dynamic_cast<TkxCustomCheckBoxProperties*>(AEditProperties);
  if (!combo || !box) return inherited::GetFilterValue(AEdit, AEditProperties, V, S);
  switch (combo->GetItemIndex()) {
  case 0:
    V = box->GetValueChecked();
    S = box->GetDisplayChecked();
    break;
  case 1:
    V = box->GetValueUnchecked();
    S = box->GetDisplayUnchecked();
    break;
  // Item index -1, no choice, ends here.
  default:
    V = Null();
    S.clear();
  }
}

void TkxFilterCheckBoxHelper::SetFilterValue(TkxCustomEdit* AEdit, TkxCustomEditProperties* AEditProperties,
                                             const Variant& AValue) const {
  auto* combo = dynamic_cast<TkxCustomComboBox*>(AEdit);
  auto* box = dynamic_cast<TkxCustomCheckBoxProperties*>(AEditProperties);
  if (!combo || !box) return;
  switch (box->GetEditValueState(AValue)) {
  case cbsUnchecked:
    combo->SetItemIndex(1);
    break;
  case cbsChecked:
    combo->SetItemIndex(0);
    break;
  // A grayed value has no item, so the row shows no choice, and reading it back with
  // GetFilterValue gives Null instead of the original value.
  default:
    combo->SetItemIndex(-1);
  }
}

namespace {

TBitmap* mark_mask = nullptr;

// Black where the platform's checked check box differs from its unchecked one: the mark alone.
TBitmap* make_check_mark_mask() {
  // Loads the system's own strip of check box pictures; if that fails there is no mask, and
  // check_mark_mask returns nil.
  HBITMAP strip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECKBOXES));
  if (!strip) return nullptr;
  BITMAP info{};
  GetObjectW(strip, sizeof info, &info);
  // The strip is 4 cells wide and 3 high: one of 52 by 39 pixels gives cells of 13 by 13. The loop
  // below compares the first cell of the top row, unchecked, with the second, checked, which lies
  // one cell width to the right.
  const int width = info.bmWidth / 4, height = info.bmHeight / 3;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, strip);
  auto* mask = NewObject<TBitmap>();
  mask->SetMonochrome(true);
  mask->SetSize(width, height);
  HDC maskDC = mask->GetCanvas()->GetHandle();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      SetPixel(maskDC, x, y, GetPixel(dc, x + width, y) == GetPixel(dc, x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  // The strip must be out of the device context before it is deleted, as GDI does not delete a
  // bitmap that is still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(strip);
  return mask;
}

void initialize_check_box_unit() {
  GetEditPropertiesRegistry()->Register(TkxCheckBoxProperties::StaticClass(),
                                        kxTranslatedResString(&skxSEditRepositoryCheckBoxItem));
  GetFilterEditsController()->Register(TkxCheckBoxProperties::StaticClass(),
                                       kxFilterEditHelperClass<TkxFilterCheckBoxHelper>());
  mark_mask = make_check_mark_mask();
}

void finalize_check_box_unit() {
  GetFilterEditsController()->Unregister(TkxCheckBoxProperties::StaticClass(),
                                         kxFilterEditHelperClass<TkxFilterCheckBoxHelper>());
  // Accepts a mask that was never made, and clears the pointer so that later callers get nil and
  // not a freed bitmap.
  FreeAndNil(mark_mask);
}

} // namespace

// The unit keeps ownership: callers must not free the mask and must be ready for nil.
TBitmap* detail::check_mark_mask() { return mark_mask; }

const TqxUnit kxCheckBoxUnit = {u"kxCheckBox", initialize_check_box_unit, finalize_check_box_unit};
