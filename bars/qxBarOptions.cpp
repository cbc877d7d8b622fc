/*
 * Implements the option objects of a bar manager (background bitmaps, image lists and glyph
 * settings) and the collection of extra buttons in a bar's caption. A change to the options
 * travels outward: backgrounds call the manager's StyleChanged, and image options raise one of two
 * events. Image lists and screen tips are only referenced, so a free-notification helper watches
 * them and the image options drop a list when it goes away. Caption buttons keep a small state
 * number that mouse and keyboard tracking updates, and reach their bar's window for hints only
 * while it exists. Merging copies buttons from another collection and marks each copy with its
 * source, so that unmerging can find them again.
 */
#include "bars/qxBarOptions.h"

#include <algorithm>

#include "bars/qxBarAccessibility.h"
#include "bars/qxBarBar.h"
#include "bars/qxBarControl.h"
#include "bars/qxBarManager.h"
#include "bars/qxBarRoutines.h"
#include "controls/qxScreenTip.h"
#include "foundation/kxGraphics.h"

KX_CLASS_INFO(TqxBarBackgrounds) {
  C.Property(u"Bar", &TqxBarBackgrounds::GetBar, &TqxBarBackgrounds::SetBar);
  C.Property(u"SubMenu", &TqxBarBackgrounds::GetSubMenu, &TqxBarBackgrounds::SetSubMenu);
}

KX_CLASS_INFO(TqxBarImageOptions) {
  using O = TqxBarImageOptions;
  C.Property(u"CacheGlyphs", &O::GetCacheGlyphs, &O::SetCacheGlyphs).Default(true);
  C.Property(u"DisabledImages", &O::GetDisabledImages, &O::SetDisabledImages);
  C.Property(u"DisabledLargeImages", &O::GetDisabledLargeImages, &O::SetDisabledLargeImages);
  C.Property(u"HotImages", &O::GetHotImages, &O::SetHotImages);
  C.Property(u"ImageListBkColor", &O::GetImageListBkColor, &O::SetImageListBkColor).Default(0xFF00FF);
  C.Property(u"Images", &O::GetImages, &O::SetImages);
  C.Property(u"LargeImages", &O::GetLargeImages, &O::SetLargeImages);
  C.Property(u"LargeIcons", &O::GetLargeIcons, &O::SetLargeIcons).Default(false);
  C.Property(u"MakeDisabledImagesFaded", &O::GetMakeDisabledImagesFaded, &O::SetMakeDisabledImagesFaded)
      .Default(false);
  C.Property(u"SmoothGlyphs", &O::GetSmoothGlyphs, &O::SetSmoothGlyphs).Default(false);
  C.Property(u"StretchGlyphs", &O::GetStretchGlyphs, &O::SetStretchGlyphs).Default(true);
  C.Property(u"UseLargeImagesForLargeIcons", &O::GetUseLargeImagesForLargeIcons,
             &O::SetUseLargeImagesForLargeIcons)
      .Default(false);
  C.Property(u"UseLeftBottomPixelAsTransparent", &O::GetUseLeftBottomPixelAsTransparent,
             &O::SetUseLeftBottomPixelAsTransparent)
      .Default(true);
}

KX_CLASS_INFO(TqxBarCaptionButton) {
  using B = TqxBarCaptionButton;
  // This default agrees with the SetEnabled(true) call in the constructor; change the two
  // together.
  C.Property(u"Enabled", &B::GetEnabled, &B::SetEnabled).Default(true);
  C.Property(u"Hint", &B::GetHint, &B::SetHint);
  C.Property(u"KeyTip", &B::GetKeyTip, &B::SetKeyTip);
  C.Property(u"ScreenTip", &B::GetScreenTip, &B::SetScreenTip);
  C.Property(u"OnClick", &B::GetOnClick, &B::SetOnClick);
}

KX_CLASS_INFO(TqxBarCaptionButtons) {}

// --- backgrounds ------------------------------------------------------------------------------

TqxBarBackgrounds::TqxBarBackgrounds(TqxBarManager* ABarManager)
    : FBarManager(ABarManager), FBarBackgroundBitmap(std::make_unique<TBitmap>()),
      FSubMenuBackgroundBitmap(std::make_unique<TBitmap>()) {
  // With this hook, editing the bitmap in place is noticed too, not just replacing it through
  // SetBar.
  FBarBackgroundBitmap->OnChange = TNotifyEvent(this, &TqxBarBackgrounds::BarBitmapChanged);
}

TqxBarBackgrounds::~TqxBarBackgrounds() { FBarBackgroundBitmap->OnChange = nullptr; }

TPersistent* TqxBarBackgrounds::GetOwner() { return FBarManager; }

void TqxBarBackgrounds::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarBackgrounds*>(ASource);
  // A source of another class goes to the base class, which decides whether the assignment is
  // possible.
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  SetBar(source->GetBar());
  SetSubMenu(source->GetSubMenu());
}

// Copies ASource into ATarget without running the target's OnChange, so the caller can send a
// single notice of its own afterwards. The handler is put back on both the normal and the failing
// path; otherwise one failed copy would leave the bitmap silent from then on.
void qxBarAssignBitmapQuietly(TBitmap* ATarget, TBitmap* ASource) {
  TNotifyEvent handler = ATarget->OnChange;
  ATarget->OnChange = nullptr;
  try {
    ATarget->Assign(ASource);
  } catch (...) {
    ATarget->OnChange = handler;
    throw;
  }
  ATarget->OnChange = handler;
}

void TqxBarBackgrounds::SetBar(TBitmap* AValue) {
  // Must be read before the assignment, which overwrites the old state. Clearing a background that
  // was already empty changes nothing visible and so skips the restyle; a cleared picture or a new
  // one causes it.
  bool was_empty = FBarBackgroundBitmap->GetEmpty();
  qxBarAssignBitmapQuietly(FBarBackgroundBitmap.get(), AValue);
  if (AValue != nullptr || !was_empty) NotifyChanged();
}

void TqxBarBackgrounds::NotifyChanged() {
  if (FBarManager != nullptr) FBarManager->StyleChanged();
}

// --- image options ----------------------------------------------------------------------------

TqxBarImageOptions::TqxBarImageOptions(TqxBarManager* ABarManager)
    : FBarManager(ABarManager), FImagesChangeLink(std::make_unique<TChangeLink>()),
      FLargeImagesChangeLink(std::make_unique<TChangeLink>()),
      FHotImagesChangeLink(std::make_unique<TChangeLink>()),
      FDisabledImagesChangeLink(std::make_unique<TChangeLink>()),
      FDisabledLargeImagesChangeLink(std::make_unique<TChangeLink>()),
      FNotifyComponent(NewObject<TkxFreeNotificator>(nullptr)) {
  // Connected before any list can be assigned, because AssignList registers this component with
  // every list it takes.
  FNotifyComponent->SetOnFreeNotification(
      TkxFreeNotificationEvent(this, &TqxBarImageOptions::HandleFreeNotification));
  UpdateGlyphSize();
}

TqxBarImageOptions::~TqxBarImageOptions() {
  // The links leave their lists as they go; the lists then stop telling the notificator.
  FImagesChangeLink.reset();
  FLargeImagesChangeLink.reset();
  FHotImagesChangeLink.reset();
  FDisabledImagesChangeLink.reset();
  FDisabledLargeImagesChangeLink.reset();
  // Created without an owner, so nothing else frees it. It goes last because the links and lists
  // above may still refer to it.
  FNotifyComponent->Free();
}

TPersistent* TqxBarImageOptions::GetOwner() { return FBarManager; }

void TqxBarImageOptions::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarImageOptions*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  SetDisabledImages(source->FDisabledImages);
  SetDisabledLargeImages(source->FDisabledLargeImages);
  SetHotImages(source->FHotImages);
  SetImageListBkColor(source->FImageListBkColor);
  SetImages(source->FImages);
  SetLargeImages(source->FLargeImages);
  // Comes after SetLargeImages on purpose: when the target goes from small to large icons, the
  // large list is already in place as LargeIconsChanged fires. In that case SetLargeImages itself
  // raises nothing, since FLargeIcons is still false, and listeners get one size notice from this
  // pair.
  SetLargeIcons(source->FLargeIcons);
  SetMakeDisabledImagesFaded(source->FMakeDisabledImagesFaded);
  FSmoothGlyphs = source->FSmoothGlyphs;
  FStretchGlyphs = source->FStretchGlyphs;
  SetUseLargeImagesForLargeIcons(source->FUseLargeImagesForLargeIcons);
  SetUseLeftBottomPixelAsTransparent(source->FUseLeftBottomPixelAsTransparent);
}

void TqxBarImageOptions::Changed() {
  if (OnImageOptionsChange) OnImageOptionsChange(this);
}

// Separate from Changed: this event is raised when large icon mode is switched or when the list
// that gives large icons their size is replaced.
void TqxBarImageOptions::LargeIconsChanged() {
  if (OnLargeIconsChange) OnLargeIconsChange(this);
}

void TqxBarImageOptions::SetDisabledImages(TCustomImageList* AValue) {
  AssignList(AValue, FDisabledImages, FDisabledImagesChangeLink.get());
}

void TqxBarImageOptions::SetDisabledLargeImages(TCustomImageList* AValue) {
  AssignList(AValue, FDisabledLargeImages, FDisabledLargeImagesChangeLink.get());
}

void TqxBarImageOptions::SetHotImages(TCustomImageList* AValue) {
  AssignList(AValue, FHotImages, FHotImagesChangeLink.get());
}

void TqxBarImageOptions::SetImages(TCustomImageList* AValue) {
  AssignList(AValue, FImages, FImagesChangeLink.get());
}

void TqxBarImageOptions::SetLargeImages(TCustomImageList* AValue) {
  // Setting the same list again must not raise the size event below, which the other list setters
  // do not have.
  if (FLargeImages == AValue) return;
  AssignList(AValue, FLargeImages, FLargeImagesChangeLink.get());
  // The list matters for the icon size only while large icons are on and are taken from it;
  // otherwise swapping it leaves sizes as they were.
  if (FLargeIcons && FUseLargeImagesForLargeIcons) LargeIconsChanged();
}

// Common path of the five list setters. AField is a reference to the member itself, so by the time
// the loop runs the member already holds the new list.
void TqxBarImageOptions::AssignList(TCustomImageList* AValue, TCustomImageList*& AField,
                                    TChangeLink* AChangeLink) {
  kxAssignImageList(AValue, AField, AChangeLink, FNotifyComponent);
  // Letting go of a list ends its free notification for every property that holds it.
  for (TCustomImageList* list : {FDisabledImages, FDisabledLargeImages, FHotImages, FImages, FLargeImages})
    if (list != nullptr) list->FreeNotification(FNotifyComponent);
}

void TqxBarImageOptions::SetImageListBkColor(TColor AValue) {
  if (FImageListBkColor == AValue) return;
  FImageListBkColor = AValue;
  Changed();
}

// Unlike the flags below it, which raise Changed, this one alters the icon size and so raises the
// large-icon event.
void TqxBarImageOptions::SetLargeIcons(bool AValue) {
  if (FLargeIcons == AValue) return;
  FLargeIcons = AValue;
  LargeIconsChanged();
}

void TqxBarImageOptions::SetMakeDisabledImagesFaded(bool AValue) {
  if (FMakeDisabledImagesFaded == AValue) return;
  FMakeDisabledImagesFaded = AValue;
  Changed();
}

void TqxBarImageOptions::SetUseLargeImagesForLargeIcons(bool AValue) {
  if (FUseLargeImagesForLargeIcons == AValue) return;
  FUseLargeImagesForLargeIcons = AValue;
  Changed();
}

void TqxBarImageOptions::SetUseLeftBottomPixelAsTransparent(bool AValue) {
  if (FUseLeftBottomPixelAsTransparent == AValue) return;
  FUseLeftBottomPixelAsTransparent = AValue;
  Changed();
}

// Small icons are 16 wide whatever the lists hold. Large icons are 32, or as wide as the large
// list when that list is in use: a list 48 wide gives 48. FLargeImages is read without a test, so
// UsesLargeImagesForLargeIcons may return true only when a list is assigned.
void TqxBarImageOptions::UpdateGlyphSize() {
  if (!FLargeIcons)
    FGlyphSize = 16;
  else
    FGlyphSize = UsesLargeImagesForLargeIcons() ? FLargeImages->GetWidth() : 32;
}

// True while at least one assigned list is still being read from its stream, when its images and
// size cannot be relied on yet. Unassigned lists do not count.
bool TqxBarImageOptions::IsLoading() const {
  for (TCustomImageList* list : {FDisabledImages, FDisabledLargeImages, FHotImages, FImages, FLargeImages})
    if (list != nullptr && list->GetComponentState().Contains(csLoading)) return true;
  return false;
}

// The tests are independent, not an else chain, because one list may sit in several properties and
// each must let go. While some still hold it, AssignList registers the dying list again; the last
// setter leaves no property with it, so no registration remains.
void TqxBarImageOptions::HandleFreeNotification(TComponent* AComponent) {
  if (AComponent == FDisabledLargeImages) SetDisabledLargeImages(nullptr);
  if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
  if (AComponent == FHotImages) SetHotImages(nullptr);
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FLargeImages) SetLargeImages(nullptr);
}

// --- caption buttons --------------------------------------------------------------------------

namespace {

// Runs AAction inside an update block of ACollection, so that it reports one change.
template <class F> void in_update_of(TCollection* ACollection, F AAction) {
  ACollection->BeginUpdate();
  try {
    AAction();
  } catch (...) {
    // Without this a throwing action would leave the update count raised, and the collection would
    // stop reporting changes for good.
    ACollection->EndUpdate();
    throw;
  }
  ACollection->EndUpdate();
}

} // namespace

TqxBarCaptionButton::TqxBarCaptionButton(TCollection* ACollection)
    : TkxInterfacedCollectionItem(ACollection), FGlyph(std::make_unique<TBitmap>()),
      FNotifyComponent(NewObject<TkxFreeNotificator>(nullptr)) {
  // A glyph edited in place reports through this handler. The destructor unhooks it before the
  // bitmap is destroyed, so no notice reaches a half-destroyed button.
  FGlyph->OnChange = TNotifyEvent(this, &TqxBarCaptionButton::GlyphChanged);
  FNotifyComponent->SetOnFreeNotification(
      TkxFreeNotificationEvent(this, &TqxBarCaptionButton::ScreenTipFreed));
  SetEnabled(true);
}

namespace {

// A hint that waits or shows must not come back to a button that is gone.
void release_caption_button_hint(TqxBar* ABar, TqxBarCaptionButton* AButton) {
  // Acts only if this button is the manager's current hint object, so a hint belonging to
  // something else stays up. A null bar or manager means there is nothing to release.
  if (TqxBarManager* manager = ABar != nullptr ? ABar->GetBarManager() : nullptr;
      manager != nullptr && manager->GetHintObject() == AButton) {
    manager->HideHint();
    manager->SetHintObject(nullptr);
  }
}

} // namespace

TqxBarCaptionButton::~TqxBarCaptionButton() {
  // While its collection is being freed the collection is no longer the buttons of a bar; it
  // released the hint itself.
  if (auto* buttons = dynamic_cast<TqxBarCaptionButtons*>(GetCollection()))
    release_caption_button_hint(buttons->GetBar(), this);
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
  FGlyph->OnChange = nullptr;
  FNotifyComponent->Free();
}

// Created on first request and then kept, so repeated calls return the same helper until the
// destructor detaches it.
IqxBarAccessibilityHelper* TqxBarCaptionButton::IAccessibilityHelper() {
  if (!FIAccessibilityHelper)
    FIAccessibilityHelper =
        qxBarCreateAccessibilityHelper(TqxBarCaptionButtonAccessibilityHelper::StaticClass(), this);
  return FIAccessibilityHelper.Get();
}

TqxBarCaptionButtons* TqxBarCaptionButton::GetButtons() const {
  // An unchecked cast, valid while the button belongs to a living TqxBarCaptionButtons. The
  // destructor uses dynamic_cast instead, since by then the collection may be partly destroyed.
  return static_cast<TqxBarCaptionButtons*>(GetCollection());
}

void TqxBarCaptionButton::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarCaptionButton*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  SetEnabled(source->FEnabled);
  SetGlyph(source->FGlyph.get());
  SetHint(source->FHint);
  SetKeyTip(source->FKeyTip);
  SetRect(source->FRect);
  SetScreenTip(source->FScreenTip);
  SetOnClick(source->FOnClick);
}

namespace {

// The window that shows the button's bar; none while the bar is hidden.
TCustomqxBarControl* caption_button_window(const TqxBarCaptionButton* AButton) {
  TqxBarCaptionButtons* buttons = AButton->GetButtons();
  TqxBar* bar = buttons != nullptr ? buttons->GetBar() : nullptr;
  TCustomqxBarControl* control = bar != nullptr ? bar->GetControl() : nullptr;
  // The handle is tested first because asking a control for its handle would create the window.
  return control != nullptr && control->HandleAllocated() ? control : nullptr;
}

} // namespace

void TqxBarCaptionButton::GetHintText(String& AHint, String& AShortCut) {
  AHint = GetHintText();
  AShortCut = String();
}

TPoint TqxBarCaptionButton::CalcHintPosition(TPoint ACursorPos, int AHintHeight) {
  TCustomqxBarControl* control = caption_button_window(this);
  // With no window there is nothing to align to, so the hint stays at the cursor.
  if (control == nullptr) return ACursorPos;
  // The button lies in the window's caption: its rectangle is taken to the client's coordinates.
  RECT window{};
  GetWindowRect(control->GetHandle(), &window);
  const TPoint client = control->ClientToScreen(TPoint(0, 0));
  TRect bounds = FRect;
  // Example: a window at screen (100, 100) whose client area starts at (104, 130) gives an offset
  // of (-4, -30). A button at (200, 5) in the window becomes (196, -25); the negative top is
  // right, as the caption lies above the client area.
  bounds.Offset(window.left - client.X, window.top - client.Y);
  TPoint result;
  control->CalcHintPosition(bounds, ACursorPos, result, AHintHeight);
  return result;
}

TqxBarCustomHintViewInfo* TqxBarCaptionButton::CreateHintViewInfo(const String& AHintText,
                                                                  const String& AShortCut) {
  TCustomqxBarControl* control = caption_button_window(this);
  // A null result means the bar has no window and so no hint can be built.
  return control != nullptr ? control->DoCreateHintViewInfo(AHintText, AShortCut, FScreenTip) : nullptr;
}

void TqxBarCaptionButton::Click() {
  if (FOnClick) FOnClick(this);
}

// Also resets the state: enabling gives 0 even if the button was hot, until the next
// UpdateButtonStates call.
void TqxBarCaptionButton::SetEnabled(bool AValue) {
  FEnabled = AValue;
  SetState(AValue ? 0 : 1);
}

// The values used here are 0 for idle, 1 for disabled, 2 for hot and 4 for pressed. Equal values
// return early, so mouse moves within one button do not cause repeated repaints.
void TqxBarCaptionButton::SetState(int AValue) {
  if (FState == AValue) return;
  FState = AValue;
  // A window that shows the bar shows the hot button's hint; the model has none to tell.
  Changed(false);
}

void TqxBarCaptionButton::SetScreenTip(TqxScreenTip* AValue) {
  if (FScreenTip == AValue) return;
  // The old tip is unregistered before the field changes, so that freeing it later no longer
  // concerns this button.
  if (FScreenTip != nullptr) FNotifyComponent->RemoveSender(FScreenTip);
  FScreenTip = AValue;
  if (FScreenTip != nullptr) FNotifyComponent->AddSender(FScreenTip);
}

void TqxBarCaptionButton::SetOnClick(const TNotifyEvent& AValue) {
  FOnClick = AValue;
  Changed(true);
}

void TqxBarCaptionButton::Merge(TqxBarCaptionButton* AButton) {
  Assign(AButton);
  // Set after Assign, which does not copy this mark. It names the collection the source button is
  // in now, not where it first came from: if A is merged into B and B into C, the copies in C all
  // carry B, and unmerging B from C removes them together.
  FCreatedFromMergingWith = AButton->GetButtons();
}

void TqxBarCaptionButton::Unmerge(TqxBarCaptionButtons* AButtons) {
  // Buttons of the bar's own have no mark and stay. A null AButtons removes merged copies from
  // every source. Free destroys this object, so nothing may touch it afterwards.
  if (FCreatedFromMergingWith != nullptr && (AButtons == nullptr || AButtons == FCreatedFromMergingWith))
    Free();
}

TqxBarCaptionButtons::TqxBarCaptionButtons(TqxBar* ABar)
    : TkxOwnedInterfacedCollection(ABar, TqxBarCaptionButton::StaticClass()), FBar(ABar) {}

TqxBarCaptionButtons::~TqxBarCaptionButtons() {
  // Done here because the base destructor frees the buttons later, when they can no longer reach
  // the bar through their collection.
  for (int i = 0; i < GetCount(); ++i) release_caption_button_hint(FBar, ButtonAt(i));
  qxBarDetachAccessibilityHelper(FIAccessibilityHelper);
}

IqxBarAccessibilityHelper* TqxBarCaptionButtons::IAccessibilityHelper() {
  if (!FIAccessibilityHelper)
    FIAccessibilityHelper =
        qxBarCreateAccessibilityHelper(TqxBarCaptionButtonsAccessibilityHelper::StaticClass(), this);
  return FIAccessibilityHelper.Get();
}

TqxBarCaptionButton* TqxBarCaptionButtons::Add() {
  TqxBarCaptionButton* button = nullptr;
  // The cast holds because the constructor gave the collection TqxBarCaptionButton as its item
  // class.
  in_update_of(this,
               [&] { button = static_cast<TqxBarCaptionButton*>(TkxOwnedInterfacedCollection::Add()); });
  return button;
}

// The smallest rectangle around all buttons that have been laid out, or an empty one if none has.
// For (10,2,20,12) and (22,2,32,12) it is (10,2,32,12).
TRect TqxBarCaptionButtons::GetRect() const {
  TRect result;
  for (int i = 0; i < GetCount(); ++i) {
    const TRect& rect = ButtonAt(i)->GetRect();
    // A button without a place yet would otherwise pull the result towards its empty rectangle,
    // for instance to the origin.
    if (rect.IsEmpty()) continue;
    if (result.IsEmpty())
      result = rect;
    else
      result = TRect(std::min(result.Left, rect.Left), std::min(result.Top, rect.Top),
                     std::max(result.Right, rect.Right), std::max(result.Bottom, rect.Bottom));
  }
  return result;
}

void TqxBarCaptionButtons::UpdateButtonStates(const TPoint& AMousePos, bool AMousePressed) {
  for (int i = 0; i < GetCount(); ++i) {
    TqxBarCaptionButton* button = ButtonAt(i);
    // Disabled buttons are skipped so that they keep state 1; the branches below would overwrite
    // it.
    if (!button->GetEnabled()) continue;
    // A button the keyboard has selected shows as hot as one under the mouse.
    if (button->GetRect().Contains(AMousePos) || button->IAccessibilityHelper()->HasNavigationFocus())
      button->SetState(AMousePressed ? 4 : 2);
    else
      button->SetState(0);
  }
}

// Index of the first enabled button containing the point, or -1. Disabled buttons are passed over,
// so a click on one finds nothing.
int TqxBarCaptionButtons::ButtonIndexAt(const TPoint& APoint) const {
  for (int i = 0; i < GetCount(); ++i)
    if (ButtonAt(i)->GetEnabled() && ButtonAt(i)->GetRect().Contains(APoint)) return i;
  return -1;
}

void TqxBarCaptionButtons::Merge(TqxBarCaptionButtons* AButtons) {
  in_update_of(this, [&] {
    // AButtons must be a different collection: its count is read again on each pass, and adding to
    // the same one would keep raising it.
    for (int i = 0; i < AButtons->GetCount(); ++i) Add()->Merge(AButtons->ButtonAt(i));
  });
}

void TqxBarCaptionButtons::Unmerge(TqxBarCaptionButtons* AButtons) {
  in_update_of(this, [&] {
    // Runs backwards because Unmerge may free the button and so shift later ones down. With copies
    // at 2, 3 and 4, a forward loop would free 2, move 3 into its place and then skip it.
    for (int i = GetCount() - 1; i >= 0; --i) ButtonAt(i)->Unmerge(AButtons);
  });
}
