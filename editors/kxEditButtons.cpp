/*
 * Keeps the buttons of an editor in step with their actions and reports their changes to the
 * owner. A setter that finds a new value stores it and calls Changed, which the collection's
 * Update turns into the OnChange event. SetAction ties a button to an action through a link object
 * and registers the action with the collection's shared notificator, so that an action freed
 * elsewhere is dropped by the buttons that show it. The view info at the top is separate from
 * this: it compares two painting states and invalidates a button only when its look differs.
 */
#include "editors/kxEditButtons.h"

#include "foundation/kxGraphics.h"
#include "foundation/kxGraphicsCanvas.h"
#include "platform/framework/Forms.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Format.h"

// --- TkxEditButtonViewInfo ------------------------------------------------------------------

KX_CLASS_INFO(TkxEditButtonViewInfo) {}

// The four Data fields copied here are the ones LooksLike compares, so after Assign the two infos
// look alike. A field added to one list belongs in the other too. The rest of Data, such as
// Caption or Kind, stays as it was.
void TkxEditButtonViewInfo::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxEditButtonViewInfo*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  Bounds = source->Bounds;
  Data.BackgroundColor = source->Data.BackgroundColor;
  Data.NativeState = source->Data.NativeState;
  Data.State = source->Data.State;
  Data.Style = source->Data.Style;
}

// Bounds takes no part: infos at different places still look alike when these four values match.
bool TkxEditButtonViewInfo::LooksLike(const TkxEditButtonViewInfo* AViewInfo) const {
  return Data.Style == AViewInfo->Data.Style && Data.State == AViewInfo->Data.State &&
         Data.BackgroundColor == AViewInfo->Data.BackgroundColor &&
         Data.NativeState == AViewInfo->Data.NativeState;
}

// Nothing here keeps the region, so it is the caller's to free, the empty one included.
TkxRegion* TkxEditButtonViewInfo::GetUpdateRegion(TkxEditButtonViewInfo* AViewInfo) {
  return LooksLike(AViewInfo) ? NewObject<TkxRegion>() : NewObject<TkxRegion>(Bounds);
}

// A 10 by 8 glyph in a content rect 20 wide and 16 high from (0, 0) starts at (5, 4). A glyph
// larger than the content is not shrunk but sticks out on both sides: 15 wide in 10 gives -5 / 2 =
// -2, so 2 pixels to the left and 3 to the right.
TRect TkxEditButtonViewInfo::GlyphBounds(const TRect& AContentRect, const TSize& ASize) const {
  // The "::" is needed because the member Bounds hides the global function of that name.
  return ::Bounds(AContentRect.Left + (AContentRect.Width() - ASize.cx) / 2,
                  AContentRect.Top + (AContentRect.Height() - ASize.cy) / 2, ASize.cx, ASize.cy);
}

bool TkxEditButtonViewInfo::Repaint(TWinControl* AControl, TkxEditButtonViewInfo* AViewInfo,
                                    const TPoint& AEditPosition) {
  if (LooksLike(AViewInfo)) return false;
  // Bounds is relative to the editor, the invalidated rect to the client area of AControl. Bounds
  // of (100, 2, 118, 20) with the editor at (50, 30) give (150, 32, 168, 50).
  RECT r{Bounds.Left + AEditPosition.X, Bounds.Top + AEditPosition.Y, Bounds.Right + AEditPosition.X,
         Bounds.Bottom + AEditPosition.Y};
  // HasBackground is passed as the erase flag, so the window background is erased only for a
  // button that has one.
  InvalidateRect(AControl->GetHandle(), &r, HasBackground);
  return true;
}

// --- TkxEditButtonActionLink ----------------------------------------------------------------

KX_CLASS_INFO(TkxEditButtonActionLink) {}

TkxEditButtonActionLink::TkxEditButtonActionLink(TObject* AClient) : TActionLink(AClient) {
  // Repeated in the body because a virtual call made by the base constructor cannot reach this
  // override, and FClient's initializer runs after that constructor and would reset the field to
  // null.
  AssignClient(AClient);
}

void TkxEditButtonActionLink::AssignClient(TObject* AClient) {
  FClient = dynamic_cast<TkxCustomEditButton*>(AClient);
}

// A value counts as linked only while the button still shows the same one as the action. A button
// given a caption of its own thereby leaves the link for the caption alone; its other values stay
// linked. The inherited test comes first, so CustomAction() is dereferenced only once it has
// passed. The four tests below work the same way.
bool TkxEditButtonActionLink::IsCaptionLinked() {
  return inherited::IsCaptionLinked() && FClient->FCaption == CustomAction()->GetCaption();
}

bool TkxEditButtonActionLink::IsEnabledLinked() {
  return inherited::IsEnabledLinked() && FClient->FEnabled == CustomAction()->GetEnabled();
}

bool TkxEditButtonActionLink::IsHintLinked() {
  return inherited::IsHintLinked() && FClient->FHint == CustomAction()->GetHint();
}

bool TkxEditButtonActionLink::IsImageIndexLinked() {
  return inherited::IsImageIndexLinked() && FClient->FImageIndex == CustomAction()->GetImageIndex();
}

bool TkxEditButtonActionLink::IsVisibleLinked() {
  return inherited::IsVisibleLinked() && FClient->FVisible == CustomAction()->GetVisible();
}

// A value pushed by the action reaches the button only while that value is linked, so the button's
// own settings survive. It goes through the button's setter, which also notifies the collection.
void TkxEditButtonActionLink::SetCaption(const String& AValue) {
  if (IsCaptionLinked()) FClient->SetCaption(AValue);
}

void TkxEditButtonActionLink::SetEnabled(bool AValue) {
  if (IsEnabledLinked()) FClient->SetEnabled(AValue);
}

void TkxEditButtonActionLink::SetHint(const String& AValue) {
  if (IsHintLinked()) FClient->SetHint(AValue);
}

void TkxEditButtonActionLink::SetImageIndex(int AValue) {
  if (IsImageIndexLinked()) FClient->SetImageIndex(AValue);
}

void TkxEditButtonActionLink::SetVisible(bool AValue) {
  if (IsVisibleLinked()) FClient->SetVisible(AValue);
}

bool TkxEditButtonActionLink::PrepareHint(String& AHintStr) {
  TCustomAction* action = CustomAction();
  // DoHint runs first and may change the text, so the shortcut is added to what it leaves: "Open"
  // with Ctrl+O becomes "Open (Ctrl+O)". An empty hint stays empty instead of showing a bare
  // shortcut.
  if (action && action->DoHint(AHintStr) && Application && Application->GetHintShortCuts() &&
      action->GetShortCut() != 0 && !AHintStr.empty())
    AHintStr = Format(u"%s (%s)", {AHintStr, ShortCutToText(action->GetShortCut())});
  return true;
}

// --- TkxCustomEditButton --------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditButton) {}

TkxCustomEditButton::TkxCustomEditButton(TCollection* ACollection) : TCollectionItem(ACollection) {}

void TkxCustomEditButton::BeforeDestruction() {
  // Done before any destructor runs, while the whole object still exists, because SetAction looks
  // up the collection and its notificator.
  SetAction(nullptr);
  inherited::BeforeDestruction();
}

TkxCustomEditButton::~TkxCustomEditButton() { TObject::Free(FGlyph); }

void TkxCustomEditButton::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TkxCustomEditButton*>(ASource);
  if (!source) {
    inherited::Assign(ASource);
    return;
  }
  TCollection* collection = GetCollection();
  // Holds the collection's notifications back while the many setters run. Both ways out call
  // EndUpdate, since a missed one would leave the collection locked.
  if (collection) collection->BeginUpdate();
  try {
    SetCaption(source->FCaption);
    SetAction(source->GetAction());
    // SetAction has just copied the action's values into the button. The setters from here on put
    // back the source's own image index, enabled state, visibility and hint where they differ.
    SetImageIndex(source->FImageIndex);
    FVisibleCaption = source->FVisibleCaption;
    SetContentAlignment(source->FContentAlignment);
    SetDefault(source->FDefault);
    SetEnabled(source->FEnabled);
    SetGlyph(source->GetGlyph());
    SetKind(source->FKind);
    SetLeftAlignment(source->FLeftAlignment);
    SetStretchable(source->FStretchable);
    SetTag(source->FTag);
    SetTextColor(source->FTextColor);
    SetVisible(source->FVisible);
    SetWidth(source->FWidth);
    SetHint(source->FHint);
  } catch (...) {
    if (collection) collection->EndUpdate();
    throw;
  }
  if (collection) collection->EndUpdate();
}

// An equal value returns before Changed, so repeated assignments, such as those ActionChange
// makes, cause no notification.
template <class T> void TkxCustomEditButton::SetField(T& AField, const T& AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Changed(false);
}

void TkxCustomEditButton::SetCaption(const String& AValue) {
  if (FCaption == AValue) return;
  FCaption = AValue;
  // The stripped text is kept in step here, so that painting need not strip it again: "&Open" is
  // stored as "Open".
  FVisibleCaption = kxStripAmpersands(AValue);
  Changed(false);
}

void TkxCustomEditButton::SetContentAlignment(TAlignment AValue) { SetField(FContentAlignment, AValue); }

void TkxCustomEditButton::SetDefault(bool AValue) {
  if (FDefault == AValue) return;
  // The other buttons are cleared through the field, not the setter, so moving Default from one
  // button to another raises one Changed(true), which covers them all, instead of one per button.
  // Setting false leaves the collection with no default button.
  if (AValue && GetCollection())
    for (int i = 0; i < GetCollection()->GetCount(); ++i)
      static_cast<TkxCustomEditButton*>(GetCollection()->GetItem(i))->FDefault = false;
  FDefault = AValue;
  Changed(true);
}

void TkxCustomEditButton::SetEnabled(bool AValue) { SetField(FEnabled, AValue); }

TBitmap* TkxCustomEditButton::GetGlyph() {
  if (!FGlyph) {
    FGlyph = NewObject<TBitmap>();
    // Lets a change made directly in the bitmap reach the collection, without a call to SetGlyph.
    FGlyph->OnChange = TNotifyEvent(this, &TkxCustomEditButton::GlyphChanged);
  }
  return FGlyph;
}

void TkxCustomEditButton::SetGlyph(TBitmap* AValue) {
  if (AValue)
    GetGlyph()->Assign(AValue);
  else
    FreeAndNil(FGlyph);
  // Covers the nil branch, where no bitmap is left to report the change.
  Changed(false);
}

void TkxCustomEditButton::GlyphChanged(TObject*) { Changed(false); }

void TkxCustomEditButton::SetHint(const String& AValue) { SetField(FHint, AValue); }

void TkxCustomEditButton::SetImageIndex(TImageIndex AValue) { SetField(FImageIndex, AValue); }

void TkxCustomEditButton::SetKind(TkxEditButtonKind AValue) { SetField(FKind, AValue); }

void TkxCustomEditButton::SetLeftAlignment(bool AValue) { SetField(FLeftAlignment, AValue); }

void TkxCustomEditButton::SetStretchable(bool AValue) { SetField(FStretchable, AValue); }

void TkxCustomEditButton::SetTag(int AValue) { SetField(FTag, AValue); }

void TkxCustomEditButton::SetTextColor(TColor AValue) { SetField(FTextColor, AValue); }

void TkxCustomEditButton::SetVisible(bool AValue) { SetField(FVisible, AValue); }

// Any width is taken: one below 1 only means that the content decides.
void TkxCustomEditButton::SetWidth(int AValue) { SetField(FWidth, AValue); }

TBasicAction* TkxCustomEditButton::GetAction() const {
  return FActionLink ? FActionLink->GetAction() : nullptr;
}

// Also the way to let go: null frees the link and stops there.
void TkxCustomEditButton::SetAction(TBasicAction* AValue) {
  auto* collection = dynamic_cast<TkxCustomEditButtons*>(GetCollection());
  if (FActionLink) {
    // Read before the link is freed, as the link is the only place the button keeps its action.
    TBasicAction* old = FActionLink->GetAction();
    FreeAndNil(FActionLink);
    // Another button of the collection may still show the old action and must hear of its end.
    bool shared = false;
    // This button's link is already gone, so it does not count itself. When three buttons share a
    // freed action, the first two still find another holder and only the third removes the sender.
    for (int i = 0; collection && old && i < collection->GetCount() && !shared; ++i)
      shared = collection->GetButton(i)->GetAction() == old;
    if (collection && old && !shared) collection->FFreeNotificator->RemoveSender(old);
  }
  if (!AValue) return;
  FActionLink = GetActionLinkClass().Create(static_cast<TObject*>(this));
  FActionLink->SetAction(AValue);
  FActionLink->SetOnChange(TNotifyEvent(this, &TkxCustomEditButton::DoActionChange));
  ActionChange(AValue, AValue->GetComponentState().Contains(csLoading));
  // The notificator belongs to the collection, so a button without one gets no word when its
  // action is freed.
  if (collection) collection->FFreeNotificator->AddSender(AValue);
}

TkxEditButtonActionLinkClass TkxCustomEditButton::GetActionLinkClass() const {
  return TkxEditButtonActionLink::StaticClass();
}

void TkxCustomEditButton::DoActionChange(TObject* ASender) {
  // Passes false, so the action's five values replace the button's, whatever they were.
  if (ASender && ASender == GetAction()) ActionChange(ASender, false);
}

void TkxCustomEditButton::ActionChange(TObject* ASender, bool ACheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(ASender);
  if (!action) return;
  // While the action loads, a value set on the button wins over the action's. A button with
  // caption "Find" and image index -1 keeps "Find" but takes the image index; a disabled button
  // stays disabled, since only true is the default there.
  if (!ACheckDefaults || FCaption.empty()) SetCaption(action->GetCaption());
  if (!ACheckDefaults || FEnabled) SetEnabled(action->GetEnabled());
  if (!ACheckDefaults || FHint.empty()) SetHint(action->GetHint());
  if (!ACheckDefaults || FVisible) SetVisible(action->GetVisible());
  if (!ACheckDefaults || FImageIndex == -1) SetImageIndex(action->GetImageIndex());
}

void TkxCustomEditButton::ActionRemoved(TBasicAction* AAction) {
  // The test lets the collection call this on each of its buttons: those with another action or
  // none are left alone.
  if (AAction && AAction == GetAction()) SetAction(nullptr);
}

void TkxCustomEditButton::UpdateActionLink() {
  if (FActionLink) FActionLink->Update();
}

// A linked value is not written to the form, since the action supplies it again. The same holds
// for the four tests below.
bool TkxCustomEditButton::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TkxCustomEditButton::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TkxCustomEditButton::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TkxCustomEditButton::IsImageIndexStored() const {
  return !FActionLink || !FActionLink->IsImageIndexLinked();
}
bool TkxCustomEditButton::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }

// The defaults must match the field initializers of TkxCustomEditButton: a value equal to its
// default is not written, and on loading only the initializer brings it back.
KX_CLASS_INFO(TkxEditButton) {
  using B = TkxEditButton;
  C.Property(u"Action", &B::GetAction, &B::SetAction);
  C.Property(u"Caption", &B::GetCaption, &B::SetCaption).Stored(&B::IsCaptionStored);
  C.Property(u"ContentAlignment", &B::GetContentAlignment, &B::SetContentAlignment).Default(taCenter);
  C.Property(u"Default", &B::GetDefault, &B::SetDefault).Default(false);
  C.Property(u"Enabled", &B::GetEnabled, &B::SetEnabled).Default(true).Stored(&B::IsEnabledStored);
  C.Property(u"Glyph", &B::GetGlyph, &B::SetGlyph);
  C.Property(u"Hint", &B::GetHint, &B::SetHint).Stored(&B::IsHintStored);
  C.Property(u"ImageIndex", &B::GetImageIndex, &B::SetImageIndex).Default(-1).Stored(&B::IsImageIndexStored);
  C.Property(u"Kind", &B::GetKind, &B::SetKind).Default(bkDown);
  C.Property(u"LeftAlignment", &B::GetLeftAlignment, &B::SetLeftAlignment).Default(false);
  C.Property(u"Stretchable", &B::GetStretchable, &B::SetStretchable).Default(true);
  C.Property(u"Tag", &B::GetTag, &B::SetTag).Stored([](TObject* A) {
    return static_cast<B*>(A)->GetTag() != 0;
  });
  C.Property(u"Visible", &B::GetVisible, &B::SetVisible).Default(true).Stored(&B::IsVisibleStored);
  C.Property(u"Width", &B::GetWidth, &B::SetWidth).Default(0);
}

// --- TkxCustomEditButtons -------------------------------------------------------------------

KX_CLASS_INFO(TkxCustomEditButtons) {}

// The notificator is made without an owner, so the destructor has to free it.
TkxCustomEditButtons::TkxCustomEditButtons(TPersistent* AOwner, TCollectionItemClass AButtonClass)
    : TCollection(AButtonClass ? AButtonClass : TCollectionItemClass(TkxCustomEditButton::StaticClass())),
      FFreeNotificator(NewObject<TkxFreeNotificator>(nullptr)), FOwner(AOwner) {
  FFreeNotificator->SetOnFreeNotification(
      TkxFreeNotificationEvent(this, &TkxCustomEditButtons::HandleActionFreed));
}

TkxCustomEditButtons::~TkxCustomEditButtons() {
  // The buttons go first: each lets go of its action through the notificator.
  Clear();
  FFreeNotificator->Free();
}

void TkxCustomEditButtons::HandleActionFreed(TComponent* AComponent) {
  auto* action = dynamic_cast<TBasicAction*>(AComponent);
  // SetAction(nullptr) inside ActionRemoved changes no button's place in the collection, so the
  // forward loop skips none.
  for (int i = 0; i < GetCount(); ++i) GetButton(i)->ActionRemoved(action);
}

void TkxCustomEditButtons::UpdateActionLinks() {
  for (int i = 0; i < GetCount(); ++i) GetButton(i)->UpdateActionLink();
}

int TkxCustomEditButtons::GetVisibleCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (GetButton(i)->GetVisible()) ++count;
  return count;
}

// The changed item is ignored: listeners get the collection itself and must look at all its
// buttons.
void TkxCustomEditButtons::Update(TCollectionItem*) { InvokeEvent(FOnChange, this); }

KX_CLASS_INFO(TkxEditButtons) {}

// The default is chosen here because the base would fall back to TkxCustomEditButton, while Add
// and GetItem cast to TkxEditButton. A class passed in must derive from TkxEditButton for the same
// reason.
TkxEditButtons::TkxEditButtons(TPersistent* AOwner, TCollectionItemClass AButtonClass)
    : TkxCustomEditButtons(AOwner, AButtonClass ? AButtonClass
                                                : TCollectionItemClass(TkxEditButton::StaticClass())) {}
