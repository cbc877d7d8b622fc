/*
 * Holds the settings of a drop-down editor and keeps its drop-down button's kind in step with its
 * glyph. AfterConstruction adds the button, and FGlyphButtonIndex tells which button the glyph
 * getter and setter work on. Setters such as SetPopupAlignment report through Changed, and
 * NotifyPropertiesChanged corrects the button's kind before it passes the news on. The width
 * setters keep a set width at or above its minimum. CopyFrom goes through the setters, so the
 * copied values obey the same rules.
 */
#include "editors/kxDropDownEdit.h"
#include "editors/kxEditButtons.h"
#include "editors/kxEditUtils.h"

namespace {

// A glyph with an image makes the button a glyph button; without one a glyph button points down.
void correct_glyph_button_kind(TkxCustomEditButton* AButton) {
  // A button of any other kind that has no image keeps its kind.
  if (AButton->HasGlyph() && kxBitmapHasImage(AButton->GetGlyph()))
    AButton->SetKind(bkGlyph);
  else if (AButton->GetKind() == bkGlyph)
    AButton->SetKind(bkDown);
}

} // namespace

KX_CLASS_INFO(TkxCustomDropDownEditProperties) {}

TkxCustomDropDownEditProperties::TkxCustomDropDownEditProperties(TPersistent* AOwner)
    : TkxCustomMaskEditProperties(AOwner) {}

void TkxCustomDropDownEditProperties::AfterConstruction() {
  inherited::AfterConstruction();
  FGlyphButtonIndex = DropDownButtonIndex();
  GetButtons()->Add()->SetKind(bkDown);
}

TBitmap* TkxCustomDropDownEditProperties::GetButtonGlyph() const {
  // With an index outside the collection there is no glyph to give; SetButtonGlyph ignores its
  // value in that case.
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= GetButtons()->GetCount()) return nullptr;
  return GetButtons()->GetButton(FGlyphButtonIndex)->GetGlyph();
}

void TkxCustomDropDownEditProperties::SetButtonGlyph(TBitmap* AValue) {
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= GetButtons()->GetCount()) return;
  TkxCustomEditButton* button = GetButtons()->GetButton(FGlyphButtonIndex);
  button->SetGlyph(AValue);
  correct_glyph_button_kind(button);
}

void TkxCustomDropDownEditProperties::NotifyPropertiesChanged() {
  const int index = DropDownButtonIndex();
  // A descendant's constructor may report its defaults before the buttons exist.
  if (GetButtons() && index >= 0 && index < GetButtons()->GetCount() && GetButtons()->GetButton(index)->GetVisible()) {
    BeginUpdate();
    try {
      correct_glyph_button_kind(GetButtons()->GetButton(index));
    } catch (...) {
      // The update is closed here too, or an exception would leave the properties locked.
      EndUpdate(false);
      throw;
    }
    EndUpdate(false);
  }
  inherited::NotifyPropertiesChanged();
}

TkxEditSupportedOperations TkxCustomDropDownEditProperties::GetSupportedOperations() {
  TkxEditSupportedOperations operations = inherited::GetSupportedOperations();
  operations.Exclude(esoEditingAutoHeight);
  return operations;
}

TkxCustomEditPopupWindowClass TkxCustomDropDownEditProperties::PopupWindowClass() const {
  return TkxCustomEditPopupWindow::StaticClass();
}

void TkxCustomDropDownEditProperties::SetAndReport(bool& AField, bool AValue) {
  // An unchanged value is not reported, so setting the same flag twice causes one change at most.
  if (AField == AValue) return;
  AField = AValue;
  Changed();
}

TAlignment TkxCustomDropDownEditProperties::GetPopupAlignment() const {
  switch (FPopupHorzAlignment) {
  case pahCenter:
    return taCenter;
  case pahRight:
    return taRightJustify;
  default:
    return taLeftJustify;
  }
}

void TkxCustomDropDownEditProperties::SetPopupAlignment(TAlignment AValue) {
  if (GetPopupAlignment() == AValue) return;
  FPopupHorzAlignment = AValue == taCenter ? pahCenter : AValue == taRightJustify ? pahRight : pahLeft;
  Changed();
}

void TkxCustomDropDownEditProperties::SetPopupMinHeight(int AValue) {
  FPopupMinHeight = std::max(AValue, 0);
  SetPopupHeight(FPopupHeight);
}

void TkxCustomDropDownEditProperties::SetPopupMinWidth(int AValue) {
  FPopupMinWidth = std::max(AValue, 0);
  // Applies the new minimum to the stored width: with a width of 150, a minimum of 200 makes it
  // 200, and a later minimum of 100 leaves it at 200.
  SetPopupWidth(FPopupWidth);
}

void TkxCustomDropDownEditProperties::SetPopupWidth(int AValue) {
  AValue = std::max(AValue, 0);
  // Zero, or a negative value made zero above, stays zero and is not raised to the minimum.
  FPopupWidth = AValue > 0 ? std::max(AValue, FPopupMinWidth) : 0;
}

void TkxCustomDropDownEditProperties::CopyFrom(TkxCustomEditProperties* AProperties) {
  inherited::CopyFrom(AProperties);
  auto* source = dynamic_cast<TkxCustomDropDownEditProperties*>(AProperties);
  // Properties of another class give only what the inherited part can take.
  if (!source) return;
  SetButtonGlyph(source->GetButtonGlyph());
  SetImmediateDropDownWhenKeyPressed(source->FImmediateDropDownWhenKeyPressed);
  SetImmediateDropDownWhenActivated(source->FImmediateDropDownWhenActivated);
  SetKeepArrowButtonPressedWhenDroppedDown(source->FKeepArrowButtonPressedWhenDroppedDown);
  SetPopupAutoSize(source->FPopupAutoSize);
  SetPopupClientEdge(source->FPopupClientEdge);
  SetPopupDirection(source->FPopupDirection);
  SetPopupHeight(source->FPopupHeight);
  SetPopupHorzAlignment(source->FPopupHorzAlignment);
  SetPopupMinHeight(source->FPopupMinHeight);
  SetPopupMinWidth(source->FPopupMinWidth);
  SetPopupSizeable(source->FPopupSizeable);
  SetPopupSysPanelStyle(source->FPopupSysPanelStyle);
  SetPopupVertAlignment(source->FPopupVertAlignment);
  // Comes after the minimum width, so the width is measured against the copied minimum and not the
  // old one.
  SetPopupWidth(source->FPopupWidth);
  SetPostPopupValueOnTab(source->FPostPopupValueOnTab);
  SetOnClosePopup(source->GetOnClosePopup());
  SetOnCloseQuery(source->FOnCloseQuery);
  SetOnCloseUp(source->FOnCloseUp);
  SetOnInitPopup(source->FOnInitPopup);
  SetOnPopup(source->FOnPopup);
}
