/*
 * Settles which value an edit style shows and where a new value is stored. The value getters go
 * through EffectiveValue, which reads the field of the style that FindAssigned returns and
 * otherwise asks a GetInitial method. Those methods climb from a state style to its parent until
 * the base style answers with a fixed default. Writing mirrors this: five of the setters pass the
 * value up to the base style before SetValue stores it, while the button style stays with the
 * style it was set on. Value numbers outside the editors' range go to the container style.
 */
#include "editors/kxEdit.h"

namespace {

// Indexed by value number less kxesvButtonStyle, so the order must follow the constants in the
// header. For example kxesvGradient is 14, and 14 - 10 = 4 picks Gradient.
const char16_t* const kEditStyleValueNames[] = {u"ButtonStyle",      u"ButtonTransparency",
                                                u"PopupBorderStyle", u"GradientButtons",
                                                u"Gradient",         u"GradientDirection"};

} // namespace

TkxEditStyleController* kxDefaultEditStyleController() {
  // Null when the default controller is not an edit style controller, so callers must allow for
  // that.
  return dynamic_cast<TkxEditStyleController*>(kxGetDefaultStyleController());
}

// --- TkxCustomEditStyle ---------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditStyle) {}

TkxCustomEditStyle::TkxCustomEditStyle(TPersistent* AOwner, bool ADirectAccessMode,
                                       TkxContainerStyle* AParentStyle, TkxContainerStateItem AState)
    : TkxContainerStyle(AOwner, ADirectAccessMode, AParentStyle, AState) {}

bool TkxCustomEditStyle::GetStyleValueName(TkxContainerStyleValue AValue, String& AName) const {
  // The range is checked before the subtraction below, since a value under 10 would index before
  // the table.
  if (AValue < kxesvButtonStyle || AValue > kxesvGradientDirection)
    return inherited::GetStyleValueName(AValue, AName);
  AName = kEditStyleValueNames[AValue - kxesvButtonStyle];
  return true;
}

bool TkxCustomEditStyle::IsValueAssigned(TkxContainerStyleValue AValue) {
  if (AValue < kxesvButtonStyle || AValue > kxesvGradientDirection) return inherited::IsValueAssigned(AValue);
  // True also when the assignment is found in another style, not just when this style holds it.
  return FindAssigned(AValue) != nullptr;
}

TkxContainerStyleValues TkxCustomEditStyle::GetNotPublishedExtendedStyleValues() const {
  // Adds the values that belong to the base style. kxesvButtonStyle is left out because each state
  // style can have its own.
  return inherited::GetNotPublishedExtendedStyleValues() +
         TkxContainerStyleValues{kxesvButtonTransparency, kxesvPopupBorderStyle, kxesvGradientButtons,
                                 kxesvGradient, kxesvGradientDirection};
}

TkxStyleController* TkxCustomEditStyle::GetDefaultStyleController() {
  // Neither a direct access style nor the style of an in-place editor falls back on the
  // program-wide default. A style whose owner is no editor has a null edit here and still gets the
  // default.
  if (GetDirectAccessMode()) return nullptr;
  if (TkxCustomEdit* edit = GetEdit(); edit && edit->IsInplace()) return nullptr;
  return kxDefaultEditStyleController();
}

TkxCustomEdit* TkxCustomEditStyle::GetEdit() const { return dynamic_cast<TkxCustomEdit*>(FOwner); }

TkxEditStyleController* TkxCustomEditStyle::GetActiveStyleController() const {
  // A controller of another kind comes back as null, as if there were none.
  return dynamic_cast<TkxEditStyleController*>(inherited::GetActiveStyleController());
}

TkxCustomEditStyle* TkxCustomEditStyle::GetBaseStyle() {
  // The cast is unchecked: the base style of an edit style must itself be an edit style.
  return static_cast<TkxCustomEditStyle*>(inherited::GetBaseStyle());
}

TkxEditStyleController* TkxCustomEditStyle::GetStyleController() const {
  return dynamic_cast<TkxEditStyleController*>(inherited::GetStyleController());
}

void TkxCustomEditStyle::SetStyleController(TkxEditStyleController* AValue) {
  inherited::SetStyleController(AValue);
}

void TkxCustomEditStyle::Init(const TkxViewParams& AParams) {
  BeginUpdate();
  try {
    SetColor(AParams.Color);
    // A null font leaves the present one in place, while both colors are always taken.
    if (AParams.Font) SetFont(AParams.Font);
    SetTextColor(AParams.TextColor);
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate on the failing path too, or the style would go on
    // holding back its change reports.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxCustomEditStyle::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomEditStyle*>(ASource);
  // A null source or a style that is no edit style has none of the fields below, so the inherited
  // method deals with it alone.
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    // The fields are copied directly and not through the setters, which would look for assigned
    // values and, in a state style, write five of them to the parent.
    FButtonStyle = source->FButtonStyle;
    FButtonTransparency = source->FButtonTransparency;
    FGradient = source->FGradient;
    FGradientButtons = source->FGradientButtons;
    FGradientDirection = source->FGradientDirection;
    FPopupBorderStyle = source->FPopupBorderStyle;
    FPopupCloseButton = source->FPopupCloseButton;
    inherited::Assign(ASource);
  } catch (...) {
    // Direct writes report nothing, so the change is announced here. That holds after an exception
    // as well, since the editor fields may already be new. The call comes before EndUpdate, so it
    // falls within the same update.
    NotifyChanged();
    EndUpdate();
    throw;
  }
  NotifyChanged();
  EndUpdate();
}

// --- values ---------------------------------------------------------------------------------

template <class T, class I>
T TkxCustomEditStyle::EffectiveValue(TkxContainerStyleValue AValue, T TkxCustomEditStyle::*AField,
                                     I AInitial) {
  // In direct access mode only this style's own assignments count, and no other style is searched
  // for the value.
  if (GetDirectAccessMode()) return FAssignedValues.Contains(AValue) ? this->*AField : (this->*AInitial)();
  // A controller's style that is no edit style has none of these values.
  auto* style = dynamic_cast<TkxCustomEditStyle*>(FindAssigned(AValue));
  // AInitial is a pointer to a virtual method, so a descendant's override applies, and it runs
  // only when no value was found. Example: a state style with no Gradient assigned anywhere calls
  // GetInitialGradient, which asks the parent's GetGradient, and the base style ends the search
  // with false.
  return style ? style->*AField : (this->*AInitial)();
}

TkxEditButtonStyle TkxCustomEditStyle::GetButtonStyle() {
  return EffectiveValue(kxesvButtonStyle, &TkxCustomEditStyle::FButtonStyle,
                        &TkxCustomEditStyle::GetInitialButtonStyle);
}

TkxEditButtonTransparency TkxCustomEditStyle::GetButtonTransparency() {
  return EffectiveValue(kxesvButtonTransparency, &TkxCustomEditStyle::FButtonTransparency,
                        &TkxCustomEditStyle::GetInitialButtonTransparency);
}

bool TkxCustomEditStyle::GetGradient() {
  return EffectiveValue(kxesvGradient, &TkxCustomEditStyle::FGradient,
                        &TkxCustomEditStyle::GetInitialGradient);
}

bool TkxCustomEditStyle::GetGradientButtons() {
  return EffectiveValue(kxesvGradientButtons, &TkxCustomEditStyle::FGradientButtons,
                        &TkxCustomEditStyle::GetInitialGradientButtons);
}

TkxEditGradientDirection TkxCustomEditStyle::GetGradientDirection() {
  return EffectiveValue(kxesvGradientDirection, &TkxCustomEditStyle::FGradientDirection,
                        &TkxCustomEditStyle::GetInitialGradientDirection);
}

TkxEditPopupBorderStyle TkxCustomEditStyle::GetPopupBorderStyle() {
  return EffectiveValue(kxesvPopupBorderStyle, &TkxCustomEditStyle::FPopupBorderStyle,
                        &TkxCustomEditStyle::GetInitialPopupBorderStyle);
}

bool TkxCustomEditStyle::EffectivePopupCloseButton() {
  // Goes straight up to the base style's field. Assigned values and controllers play no part,
  // unlike in the getters above.
  return IsBaseStyle() ? FPopupCloseButton : Parent()->EffectivePopupCloseButton();
}

TkxEditButtonStyle TkxCustomEditStyle::GetInitialButtonStyle() {
  // The parent is asked through its full getter, not its field, so a value assigned to the parent
  // or found by its own search is inherited too.
  return IsBaseStyle() ? btsDefault : Parent()->GetButtonStyle();
}

TkxEditButtonTransparency TkxCustomEditStyle::GetInitialButtonTransparency() {
  return IsBaseStyle() ? ebtNone : Parent()->GetButtonTransparency();
}

bool TkxCustomEditStyle::GetInitialGradient() { return IsBaseStyle() ? false : Parent()->GetGradient(); }

bool TkxCustomEditStyle::GetInitialGradientButtons() {
  return IsBaseStyle() ? false : Parent()->GetGradientButtons();
}

TkxEditGradientDirection TkxCustomEditStyle::GetInitialGradientDirection() {
  return IsBaseStyle() ? dirDown : Parent()->GetGradientDirection();
}

TkxEditPopupBorderStyle TkxCustomEditStyle::GetInitialPopupBorderStyle() {
  return IsBaseStyle() ? epbsDefault : Parent()->GetPopupBorderStyle();
}

void TkxCustomEditStyle::SetButtonStyle(TkxEditButtonStyle AValue) {
  // Not passed to the parent: a state style can hold a button style that differs from the base
  // style's.
  SetValue(FButtonStyle, kxesvButtonStyle, AValue);
}

void TkxCustomEditStyle::SetButtonTransparency(TkxEditButtonTransparency AValue) {
  // In a state style the call ends here, leaving its own field and assigned mark untouched. The
  // parent repeats the test, so the value lands in the base style and every state style that has
  // no assignment of its own reads it from there.
  if (!IsBaseStyle()) return Parent()->SetButtonTransparency(AValue);
  SetValue(FButtonTransparency, kxesvButtonTransparency, AValue);
}

void TkxCustomEditStyle::SetGradient(bool AValue) {
  if (!IsBaseStyle()) return Parent()->SetGradient(AValue);
  SetValue(FGradient, kxesvGradient, AValue);
}

void TkxCustomEditStyle::SetGradientButtons(bool AValue) {
  if (!IsBaseStyle()) return Parent()->SetGradientButtons(AValue);
  SetValue(FGradientButtons, kxesvGradientButtons, AValue);
}

void TkxCustomEditStyle::SetGradientDirection(TkxEditGradientDirection AValue) {
  // Reading the direction back from a state style gives this value through
  // GetInitialGradientDirection, provided no search finds an assigned one first.
  if (!IsBaseStyle()) return Parent()->SetGradientDirection(AValue);
  SetValue(FGradientDirection, kxesvGradientDirection, AValue);
}

void TkxCustomEditStyle::SetPopupBorderStyle(TkxEditPopupBorderStyle AValue) {
  if (!IsBaseStyle()) return Parent()->SetPopupBorderStyle(AValue);
  SetValue(FPopupBorderStyle, kxesvPopupBorderStyle, AValue);
}

KX_CLASS_INFO(TkxEditStyle) {
  using S = TkxEditStyle;
  auto stored = [](TkxContainerStyleValue AValue) {
    // AValue is captured by copy because the predicate is called long after the registration has
    // returned.
    return [AValue](TObject* A) { return static_cast<S*>(A)->IsValueStored(AValue); };
  };
  // The border style is a container value, so its predicate takes a kxcsv number where the others
  // take kxesv numbers.
  C.Property(u"BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle).Stored(stored(kxcsvBorderStyle));
  C.Property(u"ButtonStyle", &S::GetButtonStyle, &S::SetButtonStyle).Stored(stored(kxesvButtonStyle));
  C.Property(u"ButtonTransparency", &S::GetButtonTransparency, &S::SetButtonTransparency)
      .Stored(stored(kxesvButtonTransparency));
  C.Property(u"Gradient", &S::GetGradient, &S::SetGradient).Stored(stored(kxesvGradient));
  C.Property(u"GradientDirection", &S::GetGradientDirection, &S::SetGradientDirection)
      .Stored(stored(kxesvGradientDirection));
  C.Property(u"PopupBorderStyle", &S::GetPopupBorderStyle, &S::SetPopupBorderStyle)
      .Stored(stored(kxesvPopupBorderStyle));
  C.Property(u"StyleController", &S::GetStyleController, &S::SetStyleController).Stored([](TObject* A) {
    // Only the base style streams its controller; a state style never writes one.
    return static_cast<S*>(A)->IsBaseStyle();
  });
}

// --- TkxEditStyleController -----------------------------------------------------------------

KX_CLASS_INFO(TkxEditStyleController) {
  using C_ = TkxEditStyleController;
  C.Property(u"Style", &C_::GetStyle, &C_::SetStyle);
  C.Property(u"StyleDisabled", &C_::GetStyleDisabled, &C_::SetStyleDisabled);
  C.Property(u"StyleFocused", &C_::GetStyleFocused, &C_::SetStyleFocused);
  C.Property(u"StyleHot", &C_::GetStyleHot, &C_::SetStyleHot);
  C.Property(u"OnStyleChanged", &C_::GetOnStyleChanged, &C_::SetOnStyleChanged);
}

// The controller's style getters cast to TkxEditStyle without a check. A descendant that overrides
// this must return TkxEditStyle or a class derived from it, or those casts no longer hold.
TkxContainerStyleClass TkxEditStyleController::GetStyleClass() const { return TkxEditStyle::StaticClass(); }
