/*
 * Keeps screen tips, hints made of a header, a description and a footer band, and finds the one
 * that belongs to a control. A repository holds the tips, the band fonts and a footer that its
 * tips can share, while a style holds links from controls and actions to tips. For a hint,
 * PrepareHint looks the control up through the links or through a provider and supplies the header
 * as text. Links do not own what they refer to: they ask for the style's controller to be notified
 * of its destruction, and ComponentRemoved then clears the references.
 */
#include "controls/qxScreenTip.h"

#include "controls/kxControlsRoutines.h"
#include "controls/qxScreenTipViewInfo.h"
#include "foundation/kxGraphics.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Format.h"

// --- bands ---------------------------------------------------------------------------------------

KX_CLASS_INFO(TqxCustomScreenTipBand) {
  C.Property(u"Glyph", &TqxCustomScreenTipBand::GetGlyph, &TqxCustomScreenTipBand::SetGlyph);
  C.Property(u"Text", &TqxCustomScreenTipBand::GetText, &TqxCustomScreenTipBand::SetText);
  // Default names the value that streaming leaves out, so the field has to start with that same
  // value, or it would be lost on reading.
  C.Property(u"TextAlign", &TqxCustomScreenTipBand::GetTextAlign, &TqxCustomScreenTipBand::SetTextAlign)
      .Default(stbtaRight);
  C.Property(u"GlyphFixedWidth", &TqxCustomScreenTipBand::GetGlyphFixedWidth,
             &TqxCustomScreenTipBand::SetGlyphFixedWidth)
      .Default(true);
}

TqxCustomScreenTipBand::TqxCustomScreenTipBand(TqxScreenTipBandType ABandType)
    : FBandType(ABandType), FGlyph(NewObject<TBitmap>()) {
  // Set before the handler is attached, so this first change is not reported.
  FGlyph->SetTransparent(true);
  FGlyph->OnChange = TNotifyEvent(this, &TqxCustomScreenTipBand::GlyphChanged);
}

TqxCustomScreenTipBand::~TqxCustomScreenTipBand() { FreeAndNil(FGlyph); }

void TqxCustomScreenTipBand::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxCustomScreenTipBand*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // The setters are used so that Changed runs for each value that differs. The band type is not
  // copied: a header stays a header whatever band it is assigned from.
  SetText(source->FText);
  SetTextAlign(source->FTextAlign);
  SetGlyph(source->FGlyph);
  SetGlyphFixedWidth(source->FGlyphFixedWidth);
}

bool TqxCustomScreenTipBand::IsVisible(const String& AHintText) const {
  // The hint text counts for the header alone. With the hint "Save" and no text or glyph of their
  // own, the header is visible and the footer is not.
  return !FText.empty() || HasGlyph() || (FBandType == stbHeader && !AHintText.empty());
}

void TqxCustomScreenTipBand::SetText(const String& AValue) {
  if (FText == AValue) return;
  FText = AValue;
  Changed();
}

void TqxCustomScreenTipBand::SetTextAlign(TqxScreenTipBandTextAlign AValue) {
  if (FTextAlign == AValue) return;
  FTextAlign = AValue;
  Changed();
}

void TqxCustomScreenTipBand::SetGlyphFixedWidth(bool AValue) {
  if (FGlyphFixedWidth == AValue) return;
  FGlyphFixedWidth = AValue;
  Changed();
}

KX_CLASS_INFO(TqxScreenTipBand) {}

TqxScreenTipBand::TqxScreenTipBand(TqxScreenTip* AScreenTip, TqxScreenTipBandType ABandType)
    : TqxCustomScreenTipBand(ABandType), FScreenTip(AScreenTip) {}

// A tip outside a repository falls back to the screen's hint font, and the result is null when
// there is no Screen either. Inside a repository the font may be the shared one described at
// BandFont.
TFont* TqxScreenTipBand::GetFont() {
  if (TqxScreenTipRepository* repository = FScreenTip ? FScreenTip->GetRepository() : nullptr)
    return repository->BandFont(GetBandType());
  return Screen ? Screen->GetHintFont() : nullptr;
}

bool TqxScreenTipBand::IsDefaultTextColor() {
  TqxScreenTipRepository* repository = FScreenTip ? FScreenTip->GetRepository() : nullptr;
  return !repository || repository->IsDefaultTextColor(GetBandType());
}

TPersistent* TqxScreenTipBand::GetOwner() { return FScreenTip; }

KX_CLASS_INFO(TqxScreenTipFooterBand) {}

TqxScreenTipFooterBand::TqxScreenTipFooterBand(TqxScreenTipRepository* ARepository)
    : TqxCustomScreenTipBand(stbFooter), FRepository(ARepository) {}

// FRepository is not tested for null: the repository creates this band in its own constructor,
// passing itself, and frees it in its destructor.
TFont* TqxScreenTipFooterBand::GetFont() { return FRepository->BandFont(stbFooter); }

bool TqxScreenTipFooterBand::IsDefaultTextColor() { return FRepository->IsDefaultTextColor(stbFooter); }

TPersistent* TqxScreenTipFooterBand::GetOwner() { return FRepository; }

// --- TqxScreenTip -------------------------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTip) {
  C.Property(u"Header", &TqxScreenTip::GetHeader, &TqxScreenTip::SetHeader);
  C.Property(u"Description", &TqxScreenTip::GetDescription, &TqxScreenTip::SetDescription);
  C.Property(u"Footer", &TqxScreenTip::GetFooter, &TqxScreenTip::SetFooter);
  C.Property(u"UseHintAsHeader", &TqxScreenTip::GetUseHintAsHeader, &TqxScreenTip::SetUseHintAsHeader)
      .Default(false);
  C.Property(u"UseStandardFooter", &TqxScreenTip::GetUseStandardFooter, &TqxScreenTip::SetUseStandardFooter)
      .Default(false);
  C.Property(u"Width", &TqxScreenTip::GetWidthValue, &TqxScreenTip::SetWidth).Default(0);
}

TqxScreenTip::TqxScreenTip(TComponent* AOwner) : TkxComponentCollectionItem(AOwner) {
  // FBands is indexed by the band type, so each band must be stored under the type it was made
  // with.
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter})
    FBands[type] = NewObject<TqxScreenTipBand>(this, type);
}

TqxScreenTip::~TqxScreenTip() {
  for (TqxScreenTipBand*& band : FBands) FreeAndNil(band);
}

void TqxScreenTip::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxScreenTip*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // Bands are copied by content: each tip keeps its own three band objects, whose screen tip
  // remains this one. The name and the collection are not touched.
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter})
    FBands[type]->Assign(source->FBands[type]);
  FUseHintAsHeader = source->FUseHintAsHeader;
  FUseStandardFooter = source->FUseStandardFooter;
  FWidth = source->FWidth;
}

void TqxScreenTip::SetName(const String& ANewName) {
  const String oldName = GetName();
  auto* ownerControl = dynamic_cast<TControl*>(GetOwner());
  // The header follows the name for as long as the two are equal. Renaming Tip1 to Tip2 changes a
  // header "Tip1" to "Tip2" but leaves a header "Save" alone. While the tip or its owner control
  // is loading the header is left as it is, so a stored text is not overwritten. The comparison
  // needs the old name and so must come before the inherited call.
  const bool follows = !GetComponentState().Contains(csLoading) && GetHeader()->GetText() == oldName &&
                       !(ownerControl && ownerControl->GetComponentState().Contains(csLoading));
  inherited::SetName(ANewName);
  if (follows) GetHeader()->SetText(ANewName);
}

String TqxScreenTip::GetDisplayName() { return Format(u"%s - '%s'", {GetName(), GetHeader()->GetText()}); }

TqxScreenTipCollection* TqxScreenTip::GetScreenTipCollection() {
  // The cast is unchecked, so a tip may be placed only in a TqxScreenTipCollection. A tip without
  // a collection gives null.
  return static_cast<TqxScreenTipCollection*>(GetCollection());
}

TqxScreenTipRepository* TqxScreenTip::GetRepository() {
  TqxScreenTipCollection* collection = GetScreenTipCollection();
  return collection ? collection->GetRepository() : nullptr;
}

int TqxScreenTip::GetWidth() {
  // A width of 0 means automatic: 210, or 318 when the description has a glyph, scaled to the
  // current DPI. A width that was set is returned as it is, without scaling.
  if (FWidth) return FWidth;
  return kxScaleToCurrentDPI(GetDescription()->HasGlyph() ? 318 : 210);
}

TqxCustomScreenTipBand* TqxScreenTip::GetBandForCalculation(TqxScreenTipBandType AIndex) {
  TqxScreenTipRepository* repository = GetRepository();
  // The shared footer replaces the tip's own only while the tip is in a repository; otherwise the
  // own band is used even with FUseStandardFooter set. Callers get the common base class because
  // the two footers are of different classes.
  if (AIndex == stbFooter && FUseStandardFooter && repository) return repository->GetStandardFooter();
  return FBands[AIndex];
}

TkxComponentCollection* TqxScreenTip::GetCollectionFromParent(TComponent* AParent) {
  // Only a repository can hold tips; for another kind of parent there is no collection to join.
  auto* repository = dynamic_cast<TqxScreenTipRepository*>(AParent);
  return repository ? repository->GetItems() : nullptr;
}

KX_CLASS_INFO(TqxScreenTipCollection) {}

TqxScreenTipCollection::TqxScreenTipCollection(TqxScreenTipRepository* ARepository)
    : TkxComponentCollection(ARepository, TqxScreenTip::StaticClass()), FRepository(ARepository) {}

// --- TqxScreenTipRepository ---------------------------------------------------------------------

namespace {

bool font_stored(TObject* ARepository, TqxScreenTipBandType AType) {
  // Only fonts marked as assigned are stored. The others are left out, so that after loading they
  // still follow the screen's hint font.
  return static_cast<TqxScreenTipRepository*>(ARepository)->GetAssignedFonts().Contains(AType);
}

} // namespace

KX_CLASS_INFO(TqxScreenTipRepository) {
  C.Property(u"DescriptionFont", &TqxScreenTipRepository::GetDescriptionFont,
             &TqxScreenTipRepository::SetDescriptionFont)
      .Stored([](TObject* R) { return font_stored(R, stbDescription); });
  C.Property(u"FooterFont", &TqxScreenTipRepository::GetFooterFont, &TqxScreenTipRepository::SetFooterFont)
      .Stored([](TObject* R) { return font_stored(R, stbFooter); });
  C.Property(u"HeaderFont", &TqxScreenTipRepository::GetHeaderFont, &TqxScreenTipRepository::SetHeaderFont)
      .Stored([](TObject* R) { return font_stored(R, stbHeader); });
  C.Property(u"Items", &TqxScreenTipRepository::GetItems, &TqxScreenTipRepository::SetItems);
  C.Property(u"ShowDescription", &TqxScreenTipRepository::GetShowDescription,
             &TqxScreenTipRepository::SetShowDescription)
      .Default(true);
  C.Property(u"StandardFooter", &TqxScreenTipRepository::GetStandardFooter,
             &TqxScreenTipRepository::SetStandardFooter);
}

TqxScreenTipRepository::TqxScreenTipRepository(TComponent* AOwner) : TComponent(AOwner) {
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter}) {
    FFonts[type] = NewObject<TFont>();
    // InitFont runs before OnChange is attached; the other way round, FontChanged would mark each
    // font as assigned from the start.
    InitFont(FFonts[type], type);
    FFonts[type]->OnChange = TNotifyEvent(this, &TqxScreenTipRepository::FontChanged);
  }
  // Has no OnChange handler, so BandFont can refill it at will without marking a band as assigned.
  FSystemFont = NewObject<TFont>();
  FStandardFooter = NewObject<TqxScreenTipFooterBand>(this);
}

void TqxScreenTipRepository::AfterConstruction() {
  inherited::AfterConstruction();
  // The collection does not exist before this point, so code in a constructor cannot use FItems.
  FItems = CreateItems();
}

TqxScreenTipRepository::~TqxScreenTipRepository() {
  // The tips go first, because their bands reach the fonts and the standard footer through this
  // repository.
  FreeAndNil(FItems);
  FreeAndNil(FStandardFooter);
  FreeAndNil(FSystemFont);
  for (TFont*& font : FFonts) FreeAndNil(font);
}

TqxScreenTipCollection* TqxScreenTipRepository::CreateItems() {
  return NewObject<TqxScreenTipCollection>(this);
}

void TqxScreenTipRepository::InitFont(TFont* AFont, TqxScreenTipBandType ABandType) {
  if (Screen) AFont->Assign(Screen->GetHintFont());
  // The screen font's own colour is replaced by the default marker, which IsDefaultTextColor later
  // looks for. Header and footer are also made bold.
  AFont->SetColor(kxScreenTipDefaultTextColor);
  if (ABandType != stbDescription) AFont->SetStyle(AFont->GetStyle() + fsBold);
}

void TqxScreenTipRepository::FontChanged(TObject* ASender) {
  if (GetComponentState().Contains(csLoading)) return;
  // Any change to a font makes it the band's own, and BandFont then returns it instead of the one
  // derived from the screen. The sender is matched by pointer, so only the band concerned is
  // marked.
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter})
    if (FFonts[type] == ASender) FAssignedFonts.Include(type);
}

// Bands without an assigned font share FSystemFont, which is filled anew on each call so that it
// follows the current hint font. The pointer got for the header therefore holds the description's
// font after a call for the description: use it before asking for another band. IsDefaultTextColor
// makes such a call too.
TFont* TqxScreenTipRepository::BandFont(TqxScreenTipBandType ABandType) {
  if (FAssignedFonts.Contains(ABandType)) return FFonts[ABandType];
  InitFont(FSystemFont, ABandType);
  return FSystemFont;
}

bool TqxScreenTipRepository::IsDefaultTextColor(TqxScreenTipBandType ABandType) {
  // The colour alone decides, so an assigned font that still has the default colour also counts as
  // default.
  return BandFont(ABandType)->GetColor() == kxScreenTipDefaultTextColor;
}

void TqxScreenTipRepository::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxScreenTipRepository*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  FItems->Assign(source->FItems);
  FStandardFooter->Assign(source->FStandardFooter);
  for (TqxScreenTipBandType type : {stbHeader, stbDescription, stbFooter})
    FFonts[type]->Assign(source->FFonts[type]);
  // Must follow the font copies: assigning them can fire FontChanged and mark all three. If the
  // source has only a header font assigned, this brings the set back to the header alone.
  FAssignedFonts = source->FAssignedFonts;
  FShowDescription = source->FShowDescription;
}

void TqxScreenTipRepository::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // Only tips owned by the component being written are passed on; a tip with another owner is left
  // for that owner to write.
  for (int i = 0; i < FItems->GetCount(); ++i)
    if (FItems->GetItem(i)->GetOwner() == ARoot) AProc(FItems->GetItem(i));
}

// --- links ------------------------------------------------------------------------------------

KX_CLASS_INFO(TqxCustomScreenTipLink) {
  C.Property(u"ScreenTip", &TqxCustomScreenTipLink::GetScreenTip, &TqxCustomScreenTipLink::SetScreenTip);
}
KX_CLASS_INFO(TqxScreenTipLink) {
  C.Property(u"Control", &TqxScreenTipLink::GetControl, &TqxScreenTipLink::SetControl);
}
KX_CLASS_INFO(TqxScreenTipActionLink) {
  C.Property(u"Action", &TqxScreenTipActionLink::GetAction, &TqxScreenTipActionLink::SetAction);
}

TqxCustomScreenTipLink::~TqxCustomScreenTipLink() {
  // Has to happen while the link is still in its collection, since Watch finds the controller
  // through it. The link itself is skipped in the search for other users, so its own fields need
  // no clearing first.
  Watch(FComponent, nullptr);
  Watch(FScreenTip, nullptr);
}

TComponent* TqxCustomScreenTipLink::NotifiedComponent() {
  auto* links = dynamic_cast<TqxCustomScreenTipLinks*>(GetCollection());
  // Null when the link has no collection, the collection no style or the style no controller;
  // Watch then does nothing.
  return links && links->GetScreenTipStyle() ? links->GetScreenTipStyle()->GetController() : nullptr;
}

void TqxCustomScreenTipLink::Watch(TComponent* AOld, TComponent* ANew) {
  TComponent* controller = NotifiedComponent();
  if (!controller) return;
  // The controller hears of a component once for all links: while another link refers to the old
  // one, it must go on hearing of its destruction for that link.
  if (AOld && !SharedWithAnotherLink(AOld)) AOld->RemoveFreeNotification(controller);
  if (ANew) ANew->FreeNotification(controller);
}

bool TqxCustomScreenTipLink::SharedWithAnotherLink(TComponent* AComponent) {
  auto* links = dynamic_cast<TqxCustomScreenTipLinks*>(GetCollection());
  TqxScreenTipStyle* style = links ? links->GetScreenTipStyle() : nullptr;
  if (!style) return false;
  for (TqxCustomScreenTipLinks* collection :
       {static_cast<TqxCustomScreenTipLinks*>(style->GetScreenTipLinks()),
        static_cast<TqxCustomScreenTipLinks*>(style->GetScreenTipActionLinks())}) {
    // When the style is destroyed, the action links are already gone by the time the control links
    // are freed, and those still search here.
    if (!collection) continue;
    for (int i = 0; i < collection->GetCount(); ++i) {
      TqxCustomScreenTipLink* link = collection->GetLink(i);
      // Both fields of a link are compared, because the same search serves controls, actions and
      // tips.
      if (link != this && (link->FComponent == AComponent || link->FScreenTip == AComponent)) return true;
    }
  }
  return false;
}

void TqxCustomScreenTipLink::SetComponent(TComponent* AValue) {
  if (FComponent == AValue) return;
  Watch(FComponent, AValue);
  FComponent = AValue;
}

void TqxCustomScreenTipLink::SetScreenTip(TqxScreenTip* AValue) {
  if (FScreenTip == AValue) return;
  Watch(FScreenTip, AValue);
  FScreenTip = AValue;
}

void TqxCustomScreenTipLink::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxCustomScreenTipLink*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // Going through the setters registers the copied references with the controller of this link's
  // own style, which may differ from the source's.
  SetComponent(source->FComponent);
  SetScreenTip(source->FScreenTip);
}

KX_CLASS_INFO(TqxCustomScreenTipLinks) {}
KX_CLASS_INFO(TqxScreenTipLinks) {}
KX_CLASS_INFO(TqxScreenTipActionLinks) {}

TqxCustomScreenTipLinks::TqxCustomScreenTipLinks(TqxScreenTipStyle* AScreenTipStyle,
                                                 TCollectionItemClass AItemClass)
    : TOwnedCollection(AScreenTipStyle, AItemClass), FScreenTipStyle(AScreenTipStyle) {}

TqxScreenTip* TqxCustomScreenTipLinks::FindScreenTip(TObject* AObject) const {
  if (!AObject) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    TqxCustomScreenTipLink* link = GetLink(i);
    // The first link that names the object decides. If it has no tip the result is null, even when
    // a later link for the same object has one. A tip passed as the object finds itself, provided
    // some link refers to it.
    if (link->FComponent == AObject || link->FScreenTip == AObject) return link->FScreenTip;
  }
  return nullptr;
}

// --- TqxScreenTipStyle --------------------------------------------------------------------------

KX_CLASS_INFO(TqxScreenTipStyle) {
  C.Property(u"ScreenTipActionLinks", &TqxScreenTipStyle::GetScreenTipActionLinks,
             &TqxScreenTipStyle::SetScreenTipActionLinks);
  C.Property(u"ScreenTipLinks", &TqxScreenTipStyle::GetScreenTipLinks, &TqxScreenTipStyle::SetScreenTipLinks);
}

TqxScreenTipStyle::TqxScreenTipStyle(TPersistent* AOwner)
    : TkxCustomHintStyle(AOwner), FScreenTipLinks(NewObject<TqxScreenTipLinks>(this)),
      FScreenTipActionLinks(NewObject<TqxScreenTipActionLinks>(this)) {}

TqxScreenTipStyle::~TqxScreenTipStyle() {
  // The order matters to SharedWithAnotherLink, which expects a collection that is already freed
  // to read as null.
  FreeAndNil(FScreenTipActionLinks);
  FreeAndNil(FScreenTipLinks);
}

TkxCustomHintStyleController* TqxScreenTipStyle::GetController() const {
  // An owner that is not a controller gives null. The links then watch nothing, and the methods
  // that need the hint window return without effect.
  return dynamic_cast<TkxCustomHintStyleController*>(FOwner);
}

void TqxScreenTipStyle::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxScreenTipStyle*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  // Copies the links and not the tips: both styles refer to the same tips afterwards.
  FScreenTipLinks->Assign(source->FScreenTipLinks);
  FScreenTipActionLinks->Assign(source->FScreenTipActionLinks);
}

TkxCustomHintWindowClass TqxScreenTipStyle::GetHintWindowClass() { return TqxScreenTipWindow::StaticClass(); }

void TqxScreenTipStyle::FindScreenTip(TControl* AControl, TqxScreenTip*& AScreenTip, String& AShortCut) {
  // Both results are cleared first, so a caller can rely on null and an empty string when nothing
  // is found.
  AScreenTip = nullptr;
  AShortCut = String();
  if (!AControl) return;
  TBasicAction* action = AControl->GetAction();
  // A link to the control itself takes precedence over one to its action, and a provider is asked
  // only when neither yields a tip.
  AScreenTip = FScreenTipLinks->FindScreenTipByControl(AControl);
  if (!AScreenTip && action) AScreenTip = FScreenTipActionLinks->FindScreenTipByAction(action);
  if (AScreenTip) {
    if (auto* custom = dynamic_cast<TCustomAction*>(action)) {
      const String text = ShortCutToText(custom->GetShortCut());
      // The leading space lets the text be appended straight to a hint: Ctrl+S becomes "
      // (Ctrl+S)". A provider's shortcut, further down, is passed on without this formatting.
      if (!text.empty()) AShortCut = Format(u" (%s)", {text});
    }
    return;
  }
  auto* provider = dynamic_cast<IqxScreenTipProvider*>(AControl);
  // A control that is no provider itself may be managed by an object that is.
  if (!provider)
    if (auto* managed = dynamic_cast<IqxManagedObject*>(AControl))
      provider = dynamic_cast<IqxScreenTipProvider*>(managed->GetManager());
  if (!provider) return;
  AScreenTip = provider->GetScreenTip();
  // The provider's own tip comes first; the links are asked about its action only when it has
  // none.
  if (!AScreenTip) AScreenTip = FScreenTipActionLinks->FindScreenTipByAction(provider->GetAction());
  AShortCut = provider->GetShortCut();
}

void TqxScreenTipStyle::PrepareHint(String& AHintStr, bool&, THintInfo& AHintInfo) {
  // A hint that already has text is left alone. A tip that uses the hint as its header has no text
  // to offer here, so the hint stays empty in that case.
  if (!AHintStr.empty()) return;
  TqxScreenTip* screenTip = nullptr;
  String shortCut;
  FindScreenTip(AHintInfo.HintControl, screenTip, shortCut);
  if (!screenTip || screenTip->GetUseHintAsHeader()) return;
  AHintStr = screenTip->GetHeader()->GetText();
  // A hint of some text, so that the framework shows one at all.
  if (AHintStr.empty()) AHintStr = u" ";
}

void TqxScreenTipStyle::ComponentRemoved(TComponent* AComponent) {
  const bool isScreenTip = dynamic_cast<TqxScreenTip*>(AComponent) != nullptr;
  const bool isAction = dynamic_cast<TBasicAction*>(AComponent) != nullptr;
  const bool isControl = dynamic_cast<TControl*>(AComponent) != nullptr;
  if (!isScreenTip && !isAction && !isControl) return;
  // Every link that refers to the freed component lets go of it, never only the first.
  auto release = [&](TqxCustomScreenTipLinks* ALinks) {
    for (int i = 0; i < ALinks->GetCount(); ++i) {
      // Releasing goes through the setters, so the notification ends with the last reference: of
      // three links to one control, the first two still find another user, and the third removes
      // it.
      TqxCustomScreenTipLink* link = ALinks->GetLink(i);
      if (isScreenTip && link->FScreenTip == AComponent)
        link->SetScreenTip(nullptr);
      else if (!isScreenTip && link->FComponent == AComponent)
        link->SetComponent(nullptr);
    }
  };
  // A control can stand only in the first collection and an action only in the second, but a tip
  // may be in both, and then both are searched.
  if (!isAction) release(FScreenTipLinks);
  if (!isControl) release(FScreenTipActionLinks);
}

TRect TqxScreenTipStyle::GetScreenTipBounds(TqxScreenTip* AScreenTip, const String& AHint) {
  TkxCustomHintStyleController* controller = GetController();
  auto* window = controller ? dynamic_cast<TqxScreenTipWindow*>(controller->GetHintWindow()) : nullptr;
  if (!window) return {};
  window->SetScreenTip(AScreenTip);
  // Takes the tip away from the shared window on every way out, exceptions included, so that a
  // later hint does not show it by accident. The measured rectangle is a value and outlives this.
  struct forget {
    TqxScreenTipWindow* Window;
    ~forget() { Window->SetScreenTip(nullptr); }
  } guard{window};
  // The screen's width is the limit for measuring, or 0 when there is no Screen.
  return window->CalcHintRect(Screen ? Screen->GetWidth() : 0, AHint, nullptr);
}

void TqxScreenTipStyle::ShowScreenTip(int X, int Y, const String& AHint, TqxScreenTip* AScreenTip) {
  TkxCustomHintStyleController* controller = GetController();
  auto* window = controller ? dynamic_cast<TqxScreenTipWindow*>(controller->GetHintWindow()) : nullptr;
  if (!window) return;
  // The tip must be set before ShowHint and is taken back as soon as that returns, so the window
  // has it only for the duration of the call.
  window->SetScreenTip(AScreenTip);
  struct forget {
    TqxScreenTipWindow* Window;
    ~forget() { Window->SetScreenTip(nullptr); }
  } guard{window};
  window->ShowHint(X, Y, String(), AHint, 0);
}

// --- the unit ------------------------------------------------------------------------------------

const TqxUnit qxScreenTipUnit = {
    u"qxScreenTip",
    [] {
      // Streaming finds classes by name, so these must be registered before a form that contains
      // them is read.
      RegisterClasses({TqxScreenTip::StaticClass(), TqxScreenTipBand::StaticClass(),
                       TqxScreenTipCollection::StaticClass(), TqxScreenTipStyle::StaticClass(),
                       TqxScreenTipLinks::StaticClass(), TqxScreenTipLink::StaticClass(),
                       TqxScreenTipActionLinks::StaticClass(), TqxScreenTipActionLink::StaticClass()});
      HintStyleClasses()->Register(TqxScreenTipStyle::StaticClass(), u"ScreenTip");
    },
    nullptr};
