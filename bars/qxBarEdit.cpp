/*
 * Text-carrying bar items keep one text of their own, while the control of an active link can hold
 * another that is still being edited. Writing the item's text repaints its controls and raises
 * OnChange, and the item may be destroyed along the way. The Cur methods work on the active link's
 * control and fall back to the item's own text when there is none. Keyboard and focus events are
 * passed to the assigned handlers, and drawing is delegated to painters.
 */
#include "bars/qxBarEdit.h"

#include "bars/qxBarButtonControl.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarCustomizationPainters.h"
#include "bars/qxBarEditControl.h"
#include "bars/qxBarItemLink.h"
#include "bars/qxBarPainter.h"
#include "foundation/kxClassesBases.h"
#include "platform/win/winuser.h"

KX_CLASS_INFO(TqxBarWindowItem) {
  using W = TqxBarWindowItem;
  C.Property(u"OnChange", &W::GetOnChange, &W::SetOnChange);
  C.Property(u"OnCurChange", &W::GetOnCurChange, &W::SetOnCurChange);
  C.Property(u"OnEnter", &W::GetOnEnter, &W::SetOnEnter);
  C.Property(u"OnExit", &W::GetOnExit, &W::SetOnExit);
  C.Property(u"OnKeyDown", &W::GetOnKeyDown, &W::SetOnKeyDown);
  C.Property(u"OnKeyPress", &W::GetOnKeyPress, &W::SetOnKeyPress);
  C.Property(u"OnKeyUp", &W::GetOnKeyUp, &W::SetOnKeyUp);
}
KX_CLASS_INFO(TqxCustomBarEdit) {
  using E = TqxCustomBarEdit;
  C.Property(u"Width", &E::GetWidth, &E::SetWidth).Default(100);
  C.Property(u"ShowCaption", &E::GetShowCaption, &E::SetShowCaption).Default(false);
  C.Property(u"Glyph", &E::GetGlyph, &E::SetGlyph);
  C.Property(u"ImageIndex", &E::GetImageIndex, &E::SetImageIndex).Default(-1);
  C.Property(u"OnClick", &E::GetOnClick, &E::SetOnClick);
}
KX_CLASS_INFO(TqxBarEdit) {
  using E = TqxBarEdit;
  C.Property(u"MaxLength", &E::GetMaxLength, &E::SetMaxLength).Default(0);
  C.Property(u"ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Default(false);
  C.Property(u"StyleEdit", &E::GetStyleEdit, &E::SetStyleEdit);
  C.Property(u"Text", &E::GetText, &E::SetText);
}

void TqxCustomBarEdit::ReadState(TReader* AReader) {
  // Only the first read empties the glyph; a later ReadState on the same item keeps what an
  // earlier one loaded.
  if (!FGlyphLoaded) {
    GetGlyph()->Assign(nullptr);
    FGlyphLoaded = true;
  }
  TqxBarWindowItem::ReadState(AReader);
}

// Since a vertical bar gets a button control, code that needs a TqxBarWinControl has to cast a
// link's control and check the result.
TqxBarItemControlClass TqxBarWindowItem::GetControlClass(bool AIsVertical) {
  return AIsVertical ? TqxBarItemControlClass(TqxBarButtonControl::StaticClass())
                     : TqxBarItem::GetControlClass(AIsVertical);
}

void TqxBarWindowItem::SetText(const String& AValue) {
  // An equal text stops here, so an OnChange handler that sets the same text again does not
  // recurse.
  if (FText == AValue) return;
  FText = AValue;
  TextChanged();
}

void TqxBarWindowItem::TextChanged() {
  // A control repaints its bar at once, and an owner-drawn item's OnDrawItem there, or OnChange,
  // may free the item.
  TkxObjectLink* self = kxNewObjectLink(this);
  RepaintControls();
  if (self->Ref != nullptr) DoChange();
  // Sampled after both calls that can destroy the item and before the link is released, since Ref
  // cannot be read afterwards.
  const bool alive = self->Ref != nullptr;
  kxFreeObjectLink(self);
  // The second repaint shows what the OnChange handler altered; it touches the item, hence the
  // check.
  if (alive) RepaintControls();
}

void TqxBarWindowItem::DoChange() {
  // Texts set while the item is being loaded raise no OnChange.
  if (FOnChange && !GetComponentState().Contains(csLoading)) FOnChange(this);
}

// --- the current link and the focus ---------------------------------------------------------------

TqxBarItemLink* TqxBarWindowItem::GetCurItemLink() const {
  for (int i = 0; i < GetLinkCount(); ++i)
    if (TqxBarItemLink* link = GetLink(i); link->GetControl() != nullptr && link->GetControl()->IsActive())
      return link;
  return nullptr;
}

TqxBarWinControl* TqxBarWindowItem::CurWinControl() const {
  TqxBarItemLink* link = GetCurItemLink();
  return link != nullptr ? dynamic_cast<TqxBarWinControl*>(link->GetControl()) : nullptr;
}

// Stricter than GetCurItemLink: an active control without the focus gives nil here.
TqxBarItemLink* TqxBarWindowItem::GetFocusedItemLink() const {
  TqxBarWinControl* control = CurWinControl();
  return control != nullptr && control->GetFocused() ? control->GetItemLink() : nullptr;
}

// With the item's text "abc" and "abcd" typed in the active control, this returns "abcd" while
// GetText still returns "abc".
String TqxBarWindowItem::GetCurText() {
  TqxBarWinControl* control = CurWinControl();
  return control != nullptr ? control->GetText() : GetText();
}

void TqxBarWindowItem::SetCurText(const String& AValue) {
  if (TqxBarWinControl* control = CurWinControl())
    control->SetText(AValue);
  else
    SetText(AValue);
}

// The first link that qualifies is used and the search ends there, even if its bar does not select
// the control. With the first link on a hidden toolbar and the second on a visible one, true picks
// the second and false the first.
void TqxBarWindowItem::SetFocus(bool ACheckBarControlVisibility) {
  for (int i = 0; i < GetLinkCount(); ++i) {
    auto* control = dynamic_cast<TqxBarWinControl*>(GetLink(i)->GetControl());
    TCustomqxBarControl* bar = control != nullptr ? control->GetParent() : nullptr;
    if (bar == nullptr) continue;
    // HandleAllocated is tested first, so GetHandle is asked only of a bar that already has a
    // window.
    if (ACheckBarControlVisibility && !(bar->HandleAllocated() && IsWindowVisible(bar->GetHandle()))) continue;
    // A toolbar takes the keyboard on the control; in an open menu the control is only
    // key-selected there, as the arrows would select it.
    if (bar->Kind() == bkBarControl)
      bar->BarGetFocus(control);
    else
      bar->SetKeySelectedControl(control);
    // The bar may not have taken the selection, so the control is focused only once the bar
    // reports it as selected.
    if (bar->GetSelectedControl() == control) control->SetFocused(true);
    return;
  }
}

// --- events ---------------------------------------------------------------------------------------

void TqxBarWindowItem::DoCurChange() {
  if (FOnCurChange) FOnCurChange(this);
}

void TqxBarWindowItem::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TqxBarWindowItem::DoExit() {
  if (FOnExit) FOnExit(this);
}

// The key is passed by reference, so a handler's change to it reaches the caller.
void TqxBarWindowItem::KeyDown(WORD& AKey, TShiftState AShift) {
  if (FOnKeyDown) FOnKeyDown(this, AKey, AShift);
}

void TqxBarWindowItem::KeyPress(char16_t& AKey) {
  if (FOnKeyPress) FOnKeyPress(this, AKey);
}

void TqxBarWindowItem::KeyUp(WORD& AKey, TShiftState AShift) {
  if (FOnKeyUp) FOnKeyUp(this, AKey, AShift);
}

void TqxCustomBarEdit::DrawCustomizationRow(TCanvas* ACanvas, const TRect& ARect, bool ASelected,
                                            TqxBarCustomizationFormPainter* APainter) {
  if (APainter != nullptr) APainter->DrawEdit(ACanvas, ARect, this, ASelected, false);
}

void TqxBarEdit::DrawInterior(TqxBarItemControl* AControl, TCanvas* ACanvas, TqxBarItemLink*,
                              const TRect& ARect) {
  if (TqxBarPainter* painter = AControl->GetPainter())
    painter->EditDrawInterior(AControl, ACanvas->GetHandle(), ARect);
}

// On a toolbar the caption must also be shown: with ShowCaption false the accelerator does not
// select the item there, while in other places the inherited answer alone decides.
bool TqxCustomBarEdit::CanSelectByAccelerator(TqxBarItemLink* ALink) {
  return TqxBarWindowItem::CanSelectByAccelerator(ALink) && (!IsOnToolbar(ALink) || GetShowCaption());
}
