#include "editors/kxContainer.h"

#include "platform/rtl/StrRoutines.h"

namespace {

TkxStyleController* default_style_controller = nullptr;

} // namespace

TkxStyleController* kxGetDefaultStyleController() { return default_style_controller; }

void kxSetDefaultStyleController(TkxStyleController* AValue) { default_style_controller = AValue; }

bool kxTextEquals(const String& S1, const String& S2, bool ACaseSensitive) {
  if (ACaseSensitive) return AnsiCompareStr(S1, S2) == 0;
  return AnsiUpperCase(S1) == AnsiUpperCase(S2);
}

// --- TkxContainer ---------------------------------------------------------------------------

KX_CLASS_INFO(TkxContainer) {}

TkxContainer::TkxContainer(TComponent* AOwner) : TCustomControl(AOwner) {}

void TkxContainer::AfterConstruction() {
  FIsCreating = true;
  inherited::AfterConstruction();
  FStyles = GetStylesClass().Create(static_cast<TPersistent*>(this), GetStyleClass());
  FStyles->SetOnChanged(TNotifyEvent(this, &TkxContainer::StyleChanged));
  SetTabStop(true);
  SetParentColor(DefaultParentColor() && !IsInplace() && !GetStyle()->IsValueAssigned(kxcsvColor));
  if (!GetParentColor()) SetColor(clWindow);
  FIsCreating = false;
}

TkxContainer::~TkxContainer() { TObject::Free(FStyles); }

void TkxContainer::Loaded() {
  inherited::Loaded();
  StyleChanged(GetStyle());
}

TkxContainerStyleClass TkxContainer::GetStyleClass() const { return TkxContainerStyle::StaticClass(); }

TkxContainerStylesClass TkxContainer::GetStylesClass() const { return TkxContainerStyles::StaticClass(); }

bool TkxContainer::IsStylePropertyPublished(const String& APropertyName, bool AExtendedStyle) {
  if (AExtendedStyle && !GetStyle()->IsExtendedStylePropertyPublished(APropertyName)) return false;
  TkxContainerStyleValue value;
  return !GetStyle()->GetStyleValue(APropertyName, value) || !GetNotPublishedStyleValues().Contains(value);
}

void TkxContainer::RestoreStyles() { FStyles->RestoreDefaults(); }

void TkxContainer::StyleChanged(TObject*) {
  if (FIsCreating || GetComponentState().Contains(csLoading) || IsDestroying()) return;
  TkxContainerStyle* style = GetStyle();
  FInternalSetting = true;
  try {
    if (!GetParentColor() || style->IsValueAssigned(kxcsvColor)) SetColor(style->GetContainerColor());
    // Taking the style's font is no choice of a font of its own: ParentFont stays unless the
    // style assigns the font.
    bool parentFont = GetParentFont();
    GetFont()->Assign(style->GetFont());
    FParentFont = parentFont && !style->IsValueAssigned(kxcsvFont);
  } catch (...) {
    FInternalSetting = false;
    throw;
  }
  FInternalSetting = false;
}

// --- the unit -------------------------------------------------------------------------------

const TqxUnit kxContainerUnit = {
    u"kxContainer", [] { GroupDescendentsWith(TkxStyleController::StaticClass(), TControl::StaticClass()); },
    nullptr};
