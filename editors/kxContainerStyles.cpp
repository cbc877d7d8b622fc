// The container styles, their set of four and the style controller.

#include <algorithm>

#include "editors/kxContainer.h"
#include "platform/framework/Filer.h"
#include "platform/rtl/RtlMath.h"

namespace {

// Resolves a container's appearance values by looking for the nearest style that assigns them: the
// style itself, then the same state's style of its controller and on along the controllers, and
// last a default, often the normal style's value. The normal style holds the font, the
// look-and-feel and the link to a controller; the active, disabled and hot-track styles forward to
// it for these. Changes are reported through NotifyChanged, which an open update holds back. A
// controller passes its own changes to the styles listening to it, which refresh their fonts and
// report in turn.
const char16_t* const kStyleValueNames[] = {u"BorderColor", u"BorderStyle",      u"Color",  u"Edges",
                                            u"Font",        u"HotTrack",         u"Shadow", u"TextColor",
                                            u"TextStyle",   u"TransparentBorder"};

// Controllers reach each other only through their normal styles; a chain longer than this has
// closed a loop somewhere, and the lookup stops.
constexpr int kMaxControllerChain = 64;

// One step up for a hot or active border: none becomes flat, single becomes thick, flat becomes
// 3D. Thick and 3D stay as they are, and so do the styles not named here.
TkxContainerBorderStyle raised_border_style(TkxContainerBorderStyle AStyle) {
  switch (AStyle) {
  case cbsNone:
    return cbsFlat;
  case cbsSingle:
  case cbsThick:
    return cbsThick;
  case cbsFlat:
  case cbs3D:
    return cbs3D;
  default:
    return AStyle;
  }
}

} // namespace

// --- TkxContainerStyle ----------------------------------------------------------------------

KX_CLASS_INFO(TkxContainerStyle) {
  using S = TkxContainerStyle;
  // A value goes to the stream only if this very style assigns it and the container publishes it;
  // values found through a controller are not written.
  auto stored = [](TkxContainerStyleValue AValue) {
    return [AValue](TObject* A) { return static_cast<S*>(A)->IsValueStored(AValue); };
  };
  auto base_only = [](TObject* A) { return static_cast<S*>(A)->IsBaseStyle(); };
  // The set itself is not streamed.
  C.Property(u"AssignedValues", &S::GetAssignedValues, &S::SetAssignedValues).Stored(false);
  C.Property(u"BorderColor", &S::GetBorderColor, &S::SetBorderColor).Stored(stored(kxcsvBorderColor));
  C.Property(u"BorderStyle", &S::GetBorderStyle, &S::SetBorderStyle).Stored(stored(kxcsvBorderStyle));
  C.Property(u"Color", &S::GetColor, &S::SetColor).Stored(stored(kxcsvColor));
  C.Property(u"Edges", &S::GetEdges, &S::SetEdges).Stored(stored(kxcsvEdges));
  C.Property(u"Font", &S::GetFont, &S::SetFont).Stored(stored(kxcsvFont));
  C.Property(u"HotTrack", &S::GetHotTrack, &S::SetHotTrack).Stored(stored(kxcsvHotTrack));
  // Shared by all four states, so the normal style alone writes it.
  C.Property(u"LookAndFeel", &S::GetLookAndFeel, &S::SetLookAndFeel).Stored(base_only);
  C.Property(u"Shadow", &S::GetShadow, &S::SetShadow).Stored(stored(kxcsvShadow));
  C.Property(u"StyleController", &S::GetStyleController, &S::SetStyleController).Stored(base_only);
  C.Property(u"TextColor", &S::GetTextColor, &S::SetTextColor).Stored(stored(kxcsvTextColor));
  C.Property(u"TextStyle", &S::GetTextStyle, &S::SetTextStyle).Stored(stored(kxcsvTextStyle));
  C.Property(u"TransparentBorder", &S::GetTransparentBorder, &S::SetTransparentBorder)
      .Stored(stored(kxcsvTransparentBorder));
}

// The parent is dropped for the normal state, whatever the caller passes. In direct access mode
// the style makes no font of its own: the pointer in FStyleData is borrowed from whoever sets it.
TkxContainerStyle::TkxContainerStyle(TPersistent* AOwner, bool ADirectAccessMode,
                                     TkxContainerStyle* AParentStyle, TkxContainerStateItem AState)
    : TkxInterfacedPersistent(AOwner), FDirectAccessMode(ADirectAccessMode),
      FParentStyle(AState == csNormal ? nullptr : AParentStyle), FState(AState) {
  if (FDirectAccessMode) FAssignedValues = {kxcsvColor, kxcsvFont, kxcsvTextColor, kxcsvTextStyle};
  try {
    if (IsBaseStyle() && !FDirectAccessMode) {
      FStyleData.Font = NewObject<TFont>();
      // Hooked to the font itself, so that a caller changing GetFont()->SetColor(...) is noticed
      // as surely as one calling SetFont.
      FStyleData.Font->OnChange = TNotifyEvent(this, &TkxContainerStyle::HandleFontChange);
    }
    FVisibleFont = NewObject<TFont>();
    if (IsBaseStyle()) {
      FLookAndFeel = NewObject<TkxLookAndFeel>(static_cast<TPersistent*>(this));
      FLookAndFeel->SetOnChanged(TkxLookAndFeelChangedEvent(this, &TkxContainerStyle::LookAndFeelChanged));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the parts made so far
    // are freed here.
    TObject::Free(FLookAndFeel);
    TObject::Free(FVisibleFont);
    if (!FDirectAccessMode) TObject::Free(FStyleData.Font);
    throw;
  }
}

void TkxContainerStyle::AfterConstruction() {
  inherited::AfterConstruction();
  // Null stands for the default controller, so a new normal style starts out following that one
  // where it exists.
  if (IsBaseStyle()) SetStyleController(nullptr);
}

TkxContainerStyle::~TkxContainerStyle() {
  FIsDestroying = true;
  // Must come before the look-and-feel is freed, since RemoveListener reads it to undo the master
  // link.
  if (IsBaseStyle() && FStyleController) FStyleController->RemoveListener(this);
  TObject::Free(FLookAndFeel);
  TObject::Free(FVisibleFont);
  // A font in direct access mode belongs to someone else.
  if (!FDirectAccessMode) TObject::Free(FStyleData.Font);
}

void TkxContainerStyle::EndUpdate() {
  // A surplus call is ignored and cannot drive the count below zero.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0 && FModified) NotifyChanged();
}

// Inside an update only FModified is set, and the last EndUpdate calls back here; ten changes in
// one update thus raise a single event. Direct access styles and styles being destroyed stay
// silent.
void TkxContainerStyle::NotifyChanged() {
  FModified = true;
  if (FUpdateCount != 0) return;
  FModified = false;
  if (!FIsDestroying && !FDirectAccessMode) InvokeEvent(FOnChanged, this);
}

// The comparison ignores case. When no name matches, AValue is left as it was.
bool TkxContainerStyle::GetStyleValue(const String& APropertyName, TkxContainerStyleValue& AValue) {
  String name;
  for (TkxContainerStyleValue value = 0; value < GetStyleValueCount(); ++value)
    if (GetStyleValueName(value, name) && kxTextEquals(name, APropertyName)) {
      AValue = value;
      return true;
    }
  return false;
}

bool TkxContainerStyle::GetStyleValueName(TkxContainerStyleValue AValue, String& AName) const {
  if (AValue < 0 || AValue >= static_cast<int>(std::size(kStyleValueNames))) {
    AName.clear();
    return false;
  }
  // The value is the index, so the name table must stay in the order of the value constants.
  AName = kStyleValueNames[AValue];
  return true;
}

// Returns one shared font that the next call overwrites, so callers should copy what they want to
// keep. Colour and style are set after Assign, because Assign brings the base font's own along and
// the state's values have to win.
TFont* TkxContainerStyle::GetVisibleFont() {
  if (GetFont()) FVisibleFont->Assign(GetFont());
  FVisibleFont->SetColor(GetTextColor());
  FVisibleFont->SetStyle(GetTextStyle());
  return FVisibleFont;
}

bool TkxContainerStyle::HasBorder() const { return IsBaseStyle() || FParentStyle->HasBorder(); }

bool TkxContainerStyle::IsExtendedStylePropertyPublished(const String& APropertyName) {
  if (APropertyName == u"LookAndFeel" || APropertyName == u"StyleController") return false;
  TkxContainerStyleValue value;
  // A name that is no style value is not this method's to hide, so it counts as published.
  if (!GetStyleValue(APropertyName, value)) return true;
  return !GetNotPublishedExtendedStyleValues().Contains(value);
}

TkxContainerStyleValues TkxContainerStyle::GetNotPublishedExtendedStyleValues() const {
  return {kxcsvEdges, kxcsvFont, kxcsvHotTrack, kxcsvShadow, kxcsvTransparentBorder};
}

// Returns the style that holds the value, which the getters then read directly, or null when a
// default is due. The state stays the same along the way: a hot-track style asks its controller's
// hot-track style, then that of the controller's own controller, and never a normal style in
// between.
TkxContainerStyle* TkxContainerStyle::FindAssigned(TkxContainerStyleValue AValue) {
  TkxContainerStyle* style = this;
  for (int depth = 0; style && depth < kMaxControllerChain; ++depth) {
    if (style->FAssignedValues.Contains(AValue)) return style;
    TkxStyleController* controller = style->GetActiveStyleController();
    style = controller ? controller->GetStyles()->GetValue(FState) : nullptr;
  }
  return nullptr;
}

bool TkxContainerStyle::IsValueAssigned(TkxContainerStyleValue AValue) {
  return AValue >= 0 && AValue < 10 && FindAssigned(AValue) != nullptr;
}

bool TkxContainerStyle::IsValueStored(TkxContainerStyleValue AValue) {
  // Tests this style's own set, unlike IsValueAssigned, which also finds values along the
  // controllers.
  if (!FAssignedValues.Contains(AValue)) return false;
  TkxContainer* container = GetContainer();
  String name;
  return !container || !GetStyleValueName(AValue, name) ||
         container->IsStylePropertyPublished(name, !IsBaseStyle());
}

TkxContainer* TkxContainerStyle::GetContainer() const { return dynamic_cast<TkxContainer*>(FOwner); }

TkxStyleController* TkxContainerStyle::GetActiveStyleController() const {
  return IsBaseStyle() ? FStyleController : FParentStyle->GetActiveStyleController();
}

TkxStyleController* TkxContainerStyle::GetStyleController() const {
  if (!IsBaseStyle()) return FParentStyle->GetStyleController();
  // The default controller is reported as null, so that it is neither streamed nor copied as an
  // explicit choice; SetStyleController turns null back into it.
  return FStyleController == kxGetDefaultStyleController() ? nullptr : FStyleController;
}

TkxStyleController* TkxContainerStyle::GetDefaultStyleController() { return kxGetDefaultStyleController(); }

void TkxContainerStyle::SetStyleController(TkxStyleController* AValue) {
  if (!IsBaseStyle()) {
    FParentStyle->SetStyleController(AValue);
    return;
  }
  TkxStyleController* defaultController = GetDefaultStyleController();
  // The default controller's own style follows nobody, which gives the chain of controllers its
  // end.
  if (defaultController && FOwner == defaultController) return;
  if (!AValue) AValue = defaultController;
  if (AValue == FStyleController) return;
  // Refused: a controller whose chain of controllers leads back to this style.
  std::vector<TkxStyleController*> seen;
  // Suppose the first controller's style follows the second. Giving the first to the second's
  // style walks first, then second, meets this style there and returns with nothing changed. The
  // seen list ends the walk if the chain already holds a loop that does not pass through this
  // style.
  for (TkxStyleController* c = AValue; c; c = c->GetStyles()->GetStyle()->FStyleController) {
    if (c->GetStyles()->GetStyle() == this || std::find(seen.begin(), seen.end(), c) != seen.end()) return;
    seen.push_back(c);
  }
  // The old controller is left while FStyleController still names it, and the new one joined
  // before StyleControllerChanged looks values up, so the lookup already runs along the new chain.
  if (FStyleController) FStyleController->RemoveListener(this);
  FStyleController = AValue;
  if (FStyleController) FStyleController->AddListener(this);
  StyleControllerChanged(FStyleController);
}

void TkxContainerStyle::StyleControllerChanged(TkxStyleController*) {
  // Refreshing the font can report a change of its own; the update merges it with the explicit one
  // below.
  BeginUpdate();
  try {
    RefreshFont();
    NotifyChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxContainerStyle::StyleControllerFreed(TkxStyleController* AController) {
  // A late call from a controller no longer followed must not cut the present link.
  if (AController != GetActiveStyleController()) return;
  TkxContainerStyle* base = GetBaseStyle();
  base->FStyleController = nullptr;
  // The master is cleared only if it is this controller's; one set from elsewhere stays.
  if (base->FLookAndFeel->GetMasterLookAndFeel() == AController->GetStyles()->GetStyle()->GetLookAndFeel())
    base->FLookAndFeel->SetMasterLookAndFeel(nullptr);
}

// Copies the inherited font into the style's own object. It does nothing for a state style, a
// borrowed font or an assigned font. With no source, a container that takes its parent's font is
// left alone and the others get the default font.
void TkxContainerStyle::RefreshFont() {
  if (!IsBaseStyle() || FDirectAccessMode || FAssignedValues.Contains(kxcsvFont)) return;
  // Without the lock the Assign below would reach HandleFontChange, mark the inherited font as
  // assigned, and the style would stop following its controller.
  ++FFontAssignedValueLockCount;
  try {
    if (TkxContainerStyle* source = FindAssigned(kxcsvFont))
      FStyleData.Font->Assign(source->FStyleData.Font);
    else if (!GetContainer() || !GetContainer()->GetParentFont())
      kxApplyDefaultFont(FStyleData.Font);
  } catch (...) {
    // The lock has to be released on failure too, or later changes of the font would no longer
    // count as assigned.
    --FFontAssignedValueLockCount;
    throw;
  }
  --FFontAssignedValueLockCount;
}

void TkxContainerStyle::HandleFontChange(TObject*) {
  if (FFontAssignedValueLockCount == 0) FAssignedValues.Include(kxcsvFont);
  NotifyChanged();
}

void TkxContainerStyle::LookAndFeelChanged(TkxLookAndFeel*, TkxLookAndFeelValues) { NotifyChanged(); }

// True only for the normal style of a container that has a parent and takes its colour; otherwise
// AColor is not written.
bool TkxContainerStyle::TakesParentColor(TColor& AColor) {
  TkxContainer* container = GetContainer();
  if (!IsBaseStyle() || !container || !container->GetParentColor() || !container->GetParent()) return false;
  AColor = container->GetParent()->GetColor();
  return true;
}

// --- reading values -------------------------------------------------------------------------

TkxContainerStyleValues TkxContainerStyle::GetAssignedValues() const {
  if (!FDirectAccessMode) return FAssignedValues;
  TkxContainerStyleValues all;
  // Every value counts as assigned in direct access mode, so a style that copies from such a
  // source takes over the full set.
  for (TkxContainerStyleValue value = 0; value < GetStyleValueCount(); ++value) all.Include(value);
  return all;
}

TColor TkxContainerStyle::GetBorderColor() {
  if (FDirectAccessMode) return clDefault;
  TkxContainerStyle* style = FindAssigned(kxcsvBorderColor);
  return style ? style->FBorderColor : GetDefaultBorderColor();
}

TkxContainerBorderStyle TkxContainerStyle::GetBorderStyle() {
  // A direct access style looks at its own set alone and asks no controller.
  if (FDirectAccessMode)
    return FAssignedValues.Contains(kxcsvBorderStyle) ? FBorderStyle : GetDefaultBorderStyle();
  TkxContainerStyle* style = FindAssigned(kxcsvBorderStyle);
  return style ? style->FBorderStyle : GetDefaultBorderStyle();
}

TColor TkxContainerStyle::GetColor() {
  if (FDirectAccessMode) return FStyleData.Color;
  TColor parentColor;
  // The parent's colour comes before an assigned one here, while GetContainerColor puts the
  // assigned colour first and turns to the parent last, and not at all for an in-place container.
  if (TakesParentColor(parentColor)) return parentColor;
  TkxContainerStyle* style = FindAssigned(kxcsvColor);
  return style ? style->FStyleData.Color : GetDefaultColor();
}

TColor TkxContainerStyle::GetContainerColor() {
  if (FDirectAccessMode) return GetColor();
  if (TkxContainerStyle* style = FindAssigned(kxcsvColor)) return style->FStyleData.Color;
  TColor parentColor;
  if (GetContainer() && !GetContainer()->IsInplace() && TakesParentColor(parentColor)) return parentColor;
  return GetDefaultColor();
}

TkxBorders TkxContainerStyle::GetEdges() {
  if (FDirectAccessMode) return {};
  if (!IsBaseStyle()) return FParentStyle->GetEdges();
  TkxContainerStyle* style = FindAssigned(kxcsvEdges);
  return style ? style->FEdges : GetDefaultEdges();
}

// The normal style's own font object, which follows the controllers' while it is not assigned:
// writing into it never reaches a controller's font.
TFont* TkxContainerStyle::GetFont() {
  if (!IsBaseStyle()) return FParentStyle->GetFont();
  return FStyleData.Font;
}

bool TkxContainerStyle::GetHotTrack() {
  if (FDirectAccessMode) return FAssignedValues.Contains(kxcsvHotTrack) ? FHotTrack : GetDefaultHotTrack();
  if (!IsBaseStyle()) return FParentStyle->GetHotTrack();
  TkxContainerStyle* style = FindAssigned(kxcsvHotTrack);
  return style ? style->FHotTrack : GetDefaultHotTrack();
}

TkxLookAndFeel* TkxContainerStyle::GetLookAndFeel() {
  return IsBaseStyle() ? FLookAndFeel : FParentStyle->GetLookAndFeel();
}

bool TkxContainerStyle::GetShadow() {
  if (FDirectAccessMode) return false;
  if (!IsBaseStyle()) return FParentStyle->GetShadow();
  TkxContainerStyle* style = FindAssigned(kxcsvShadow);
  return style ? style->FShadow : GetDefaultShadow();
}

TColor TkxContainerStyle::GetTextColor() {
  if (FDirectAccessMode) return FStyleData.FontColor;
  TkxContainerStyle* style = FindAssigned(kxcsvTextColor);
  return style ? style->FStyleData.FontColor : GetDefaultTextColor();
}

TFontStyles TkxContainerStyle::GetTextStyle() {
  // The font is null until one has been set, and then the style is empty.
  if (FDirectAccessMode) return FStyleData.Font ? FStyleData.Font->GetStyle() : TFontStyles{};
  TkxContainerStyle* style = FindAssigned(kxcsvTextStyle);
  return style ? style->FTextStyle : GetDefaultTextStyle();
}

bool TkxContainerStyle::GetTransparentBorder() {
  if (FDirectAccessMode) return true;
  if (!IsBaseStyle()) return FParentStyle->GetTransparentBorder();
  TkxContainerStyle* style = FindAssigned(kxcsvTransparentBorder);
  return style ? style->FTransparentBorder : GetDefaultTransparentBorder();
}

// --- defaults -------------------------------------------------------------------------------

TColor TkxContainerStyle::GetDefaultBorderColor() {
  switch (FState) {
  case csNormal:
    return clWindowFrame;
  case csDisabled:
    return clBtnShadow;
  default:
    return FParentStyle->GetBorderColor();
  }
}

TkxContainerBorderStyle TkxContainerStyle::GetDefaultBorderStyle() {
  switch (FState) {
  case csNormal: {
    static constexpr TkxContainerBorderStyle kByKind[] = {cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11};
    // Indexed by the look-and-feel kind, so the four entries must follow the order of the kinds,
    // and a further kind would need an entry here.
    return kByKind[GetLookAndFeel()->GetKind()];
  }
  case csDisabled:
    return FParentStyle->GetBorderStyle();
  default:
    // Reached by the active and hot-track states: with hot tracking on, a flat normal border turns
    // 3D, and with it off the border does not change.
    return GetHotTrack() ? raised_border_style(FParentStyle->GetBorderStyle())
                         : FParentStyle->GetBorderStyle();
  }
}

TColor TkxContainerStyle::GetDefaultColor() {
  TkxContainer* container = GetContainer();
  switch (FState) {
  case csNormal:
    // A container that takes its parent's colour by default, or a style outside any container,
    // looks like a button face; the others look like an edit field.
    return !container || container->DefaultParentColor() ? clBtnFace : clWindow;
  case csDisabled:
    return container && !container->DefaultParentColor() ? clBtnFace : FParentStyle->GetColor();
  default:
    return FParentStyle->GetColor();
  }
}

TColor TkxContainerStyle::GetDefaultTextColor() {
  switch (FState) {
  case csNormal:
    // The normal text colour is the font's until assigned on its own, so changing the font's
    // colour shows in the text.
    return GetFont()->GetColor();
  case csDisabled:
    return clBtnShadow;
  default:
    return FParentStyle->GetTextColor();
  }
}

TFontStyles TkxContainerStyle::GetDefaultTextStyle() {
  return IsBaseStyle() ? GetFont()->GetStyle() : FParentStyle->GetTextStyle();
}

// --- writing values -------------------------------------------------------------------------

void TkxContainerStyle::SetAssignedValues(TkxContainerStyleValues AValue) {
  if (AValue == FAssignedValues) return;
  // Stored before RefreshFont, which decides by this set whether the font is still inherited:
  // taking the font out of the set makes the style fetch its controller's again.
  FAssignedValues = AValue;
  BeginUpdate();
  try {
    RefreshFont();
    NotifyChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxContainerStyle::SetBorderColor(TColor AValue) { SetValue(FBorderColor, kxcsvBorderColor, AValue); }

void TkxContainerStyle::SetBorderStyle(TkxContainerBorderStyle AValue) {
  SetValue(FBorderStyle, kxcsvBorderStyle, AValue);
}

void TkxContainerStyle::SetColor(TColor AValue) { SetValue(FStyleData.Color, kxcsvColor, AValue); }

void TkxContainerStyle::SetEdges(TkxBorders AValue) {
  if (!IsBaseStyle()) return FParentStyle->SetEdges(AValue);
  SetValue(FEdges, kxcsvEdges, AValue);
}

void TkxContainerStyle::SetFont(TFont* AValue) {
  if (!IsBaseStyle()) return FParentStyle->SetFont(AValue);
  if (FDirectAccessMode) {
    // Only the pointer is taken, so the caller must keep the font alive as long as this style uses
    // it.
    FStyleData.Font = AValue;
    FAssignedValues.Include(kxcsvFont);
    NotifyChanged();
    return;
  }
  // The copy fires the font's change event, and HandleFontChange then marks the value and
  // notifies.
  FStyleData.Font->Assign(AValue);
}

void TkxContainerStyle::SetHotTrack(bool AValue) {
  if (!IsBaseStyle()) return FParentStyle->SetHotTrack(AValue);
  SetValue(FHotTrack, kxcsvHotTrack, AValue);
}

void TkxContainerStyle::SetLookAndFeel(TkxLookAndFeel* AValue) { GetLookAndFeel()->Assign(AValue); }

void TkxContainerStyle::SetShadow(bool AValue) {
  if (!IsBaseStyle()) return FParentStyle->SetShadow(AValue);
  SetValue(FShadow, kxcsvShadow, AValue);
}

void TkxContainerStyle::SetTextColor(TColor AValue) {
  // Equality alone is not enough to return: a colour equal to the inherited one must still be
  // recorded, or it would change with the controller later.
  if (FAssignedValues.Contains(kxcsvTextColor) && GetTextColor() == AValue) return;
  FStyleData.FontColor = AValue;
  FAssignedValues.Include(kxcsvTextColor);
  NotifyChanged();
}

void TkxContainerStyle::SetTextStyle(TFontStyles AValue) {
  if (FAssignedValues.Contains(kxcsvTextStyle) && GetTextStyle() == AValue) return;
  FTextStyle = AValue;
  FAssignedValues.Include(kxcsvTextStyle);
  NotifyChanged();
}

void TkxContainerStyle::SetTransparentBorder(bool AValue) {
  if (!IsBaseStyle()) return FParentStyle->SetTransparentBorder(AValue);
  SetValue(FTransparentBorder, kxcsvTransparentBorder, AValue);
}

// --- copying, defaults and the stream -------------------------------------------------------

void TkxContainerStyle::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxContainerStyle*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  BeginUpdate();
  try {
    if (IsBaseStyle()) {
      SetStyleController(source->GetStyleController());
      FLookAndFeel->Assign(source->GetLookAndFeel());
    }
    FBorderColor = source->FBorderColor;
    FBorderStyle = source->FBorderStyle;
    FEdges = source->FEdges;
    FHotTrack = source->FHotTrack;
    FShadow = source->FShadow;
    FTransparentBorder = source->FTransparentBorder;
    FStyleData.Color = source->FStyleData.Color;
    if (FDirectAccessMode) {
      // Shares the source's font without copying it, so the source has to outlive this use.
      FStyleData.Font = source->GetFont();
      FStyleData.FontColor = source->GetTextColor();
    } else {
      // State styles have no font object and skip this.
      if (FStyleData.Font) {
        FStyleData.Font->Assign(source->GetFont());
        // A direct access source keeps its text colour apart from the font, so the copied font
        // would otherwise carry a different colour from the text.
        if (source->FDirectAccessMode) FStyleData.Font->SetColor(source->GetTextColor());
      }
      FStyleData.FontColor = source->GetTextColor();
      FTextStyle = source->GetTextStyle();
    }
    // Set last, since assigning the font above marks it as assigned through HandleFontChange,
    // which must not outlast the copy when the source's font is merely inherited.
    FAssignedValues = source->GetAssignedValues();
    NotifyChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxContainerStyle::RestoreDefaults() {
  BeginUpdate();
  try {
    FAssignedValues = {};
    if (IsBaseStyle()) {
      FLookAndFeel->Reset();
      TkxContainer* container = GetContainer();
      if (container) {
        container->SetParentColor(false);
        container->SetParentFont(true);
      } else if (!FDirectAccessMode) {
        // Held so that the default font is not taken for one the user assigned.
        ++FFontAssignedValueLockCount;
        try {
          kxApplyDefaultFont(FStyleData.Font);
        } catch (...) {
          --FFontAssignedValueLockCount;
          throw;
        }
        --FFontAssignedValueLockCount;
      }
      TkxStyleController* controller = GetActiveStyleController();
      // The parent colour is switched back on only for containers that use it by default, and only
      // if no colour is assigned along the controller's chain, since the parent's colour would
      // hide it in GetColor.
      if (container && container->DefaultParentColor() &&
          !(controller && controller->GetStyles()->GetStyle()->IsValueAssigned(kxcsvColor)))
        container->SetParentColor(true);
    }
    NotifyChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TkxContainerStyle::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // Writes an extra flag beside the font, so that loading marks the font as assigned even if
  // reading its properties changed nothing and fired no event.
  AFiler->DefineProperty(u"IsFontAssigned", TReaderProc(this, &TkxContainerStyle::ReadIsFontAssigned),
                         TWriterProc(this, &TkxContainerStyle::WriteIsFontAssigned),
                         IsValueStored(kxcsvFont));
}

void TkxContainerStyle::ReadIsFontAssigned(TReader* AReader) {
  // Read just to move past it in the stream; the presence of the entry is what marks the font.
  AReader->ReadBoolean();
  FAssignedValues.Include(kxcsvFont);
}

void TkxContainerStyle::WriteIsFontAssigned(TWriter* AWriter) { AWriter->WriteBoolean(true); }

// --- TkxContainerStyles ---------------------------------------------------------------------

KX_CLASS_INFO(TkxContainerStyles) {}

TkxContainerStyles::TkxContainerStyles(TPersistent* AOwner, TkxContainerStyleClass AStyleClass) {
  try {
    // The normal style comes first because the other three receive it as their parent.
    FStyles[csNormal] = AStyleClass.Create(AOwner, false, nullptr, csNormal);
    for (TkxContainerStateItem state : {csActive, csDisabled, csHotTrack})
      FStyles[state] = AStyleClass.Create(AOwner, false, FStyles[csNormal], state);
  } catch (...) {
    for (int i = 3; i >= 0; --i) TObject::Free(FStyles[i]);
    throw;
  }
}

TkxContainerStyles::~TkxContainerStyles() {
  for (int i = 3; i >= 0; --i) FreeAndNil(FStyles[i]);
}

void TkxContainerStyles::RestoreDefaults() {
  for (TkxContainerStyle* style : FStyles) style->RestoreDefaults();
}

void TkxContainerStyles::SetOnChanged(const TNotifyEvent& AValue) {
  for (TkxContainerStyle* style : FStyles) style->SetOnChanged(AValue);
}

// --- TkxStyleController ---------------------------------------------------------------------

KX_CLASS_INFO(TkxStyleController) {}

TkxStyleController::TkxStyleController(TComponent* AOwner) : TkxScalableComponent(AOwner) {}

// The styles are made here and not in the constructor, where a virtual call would not reach a
// descendant's GetStylesClass or GetStyleClass.
void TkxStyleController::AfterConstruction() {
  inherited::AfterConstruction();
  FStyles = GetStylesClass().Create(static_cast<TPersistent*>(this), GetStyleClass());
  FStyles->SetOnChanged(TNotifyEvent(this, &TkxStyleController::Changed));
}

// Listeners are told while FStyles still exists, because StyleControllerFreed compares
// look-and-feels with it; the destructor frees it afterwards.
void TkxStyleController::BeforeDestruction() {
  FIsDestruction = true;
  // Runs backward and tests the index again, since a listener may take itself or others off the
  // list during its call.
  for (std::size_t i = FListeners.size(); i-- > 0;)
    if (i < FListeners.size()) FListeners[i]->StyleControllerFreed(this);
  FListeners.clear();
  inherited::BeforeDestruction();
}

TkxStyleController::~TkxStyleController() { TObject::Free(FStyles); }

void TkxStyleController::Loaded() {
  inherited::Loaded();
  Changed(this);
}

TkxContainerStyleClass TkxStyleController::GetStyleClass() const { return TkxContainerStyle::StaticClass(); }

TkxContainerStylesClass TkxStyleController::GetStylesClass() const {
  return TkxContainerStyles::StaticClass();
}

void TkxStyleController::AddListener(TkxContainerStyle* AStyle) {
  // A second registration is ignored, so one RemoveListener is enough to undo any number of them.
  if (std::find(FListeners.begin(), FListeners.end(), AStyle) != FListeners.end()) return;
  FListeners.push_back(AStyle);
  // The style's look-and-feel follows the controller's through this link, apart from the values
  // looked up by FindAssigned.
  AStyle->GetLookAndFeel()->SetMasterLookAndFeel(FStyles->GetStyle()->GetLookAndFeel());
}

void TkxStyleController::RemoveListener(TkxContainerStyle* AStyle) {
  auto at = std::find(FListeners.begin(), FListeners.end(), AStyle);
  if (at == FListeners.end()) return;
  FListeners.erase(at);
  TkxLookAndFeel* lookAndFeel = AStyle->GetLookAndFeel();
  // Cleared only while it still points to this controller, so a master set by someone else
  // survives.
  if (lookAndFeel->GetMasterLookAndFeel() == FStyles->GetStyle()->GetLookAndFeel())
    lookAndFeel->SetMasterLookAndFeel(nullptr);
}

void TkxStyleController::RestoreStyles() { FStyles->RestoreDefaults(); }

TkxStyleController* TkxStyleController::GetFakeStyleController() const {
  return FStyles->GetStyle()->GetStyleController();
}

void TkxStyleController::Changed(TObject*) {
  // The handler may free the controller or its form.
  detail::component_watch self(this);
  InvokeEvent(FOnStyleChanged, this);
  if (!self.alive() || FIsDestruction) return;
  // A listener may take another controller while it hears of the change.
  for (TkxContainerStyle* listener : std::vector<TkxContainerStyle*>(FListeners))
    if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
      listener->StyleControllerChanged(this);
}

// Scales only assigned fonts; an inherited one follows the controller that holds it. A height of
// -12 with M = 144 and D = 96 becomes -18, and setting it reports the change to the listeners
// through the font's event.
void TkxStyleController::RescaleToDPI(int M, int D) {
  // The state styles share the normal style's font: it is scaled once.
  std::vector<TFont*> scaled;
  for (TkxContainerStateItem state : {csNormal, csActive, csDisabled, csHotTrack}) {
    TkxContainerStyle* style = FStyles->GetValue(state);
    TFont* font = style->GetFont();
    if (!style->GetAssignedValues().Contains(kxcsvFont) ||
        std::find(scaled.begin(), scaled.end(), font) != scaled.end())
      continue;
    font->SetHeight(MulDiv(font->GetHeight(), M, D));
    scaled.push_back(font);
  }
}
