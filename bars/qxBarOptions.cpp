#include "bars/qxBarOptions.h"

#include "bars/qxBarManager.h"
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

// --- backgrounds ------------------------------------------------------------------------------

TqxBarBackgrounds::TqxBarBackgrounds(TqxBarManager* ABarManager)
    : FBarManager(ABarManager), FBarBackgroundBitmap(std::make_unique<TBitmap>()),
      FSubMenuBackgroundBitmap(std::make_unique<TBitmap>()) {
  FBarBackgroundBitmap->OnChange = TNotifyEvent(this, &TqxBarBackgrounds::BarBitmapChanged);
}

TqxBarBackgrounds::~TqxBarBackgrounds() { FBarBackgroundBitmap->OnChange = nullptr; }

TPersistent* TqxBarBackgrounds::GetOwner() { return FBarManager; }

void TqxBarBackgrounds::Assign(TPersistent* ASource) {
  auto* source = dynamic_cast<TqxBarBackgrounds*>(ASource);
  if (source == nullptr) {
    inherited::Assign(ASource);
    return;
  }
  SetBar(source->GetBar());
  SetSubMenu(source->GetSubMenu());
}

void TqxBarBackgrounds::SetBar(TBitmap* AValue) {
  bool was_empty = FBarBackgroundBitmap->GetEmpty();
  TNotifyEvent handler = FBarBackgroundBitmap->OnChange;
  FBarBackgroundBitmap->OnChange = nullptr;
  try {
    FBarBackgroundBitmap->Assign(AValue);
  } catch (...) {
    FBarBackgroundBitmap->OnChange = handler;
    throw;
  }
  FBarBackgroundBitmap->OnChange = handler;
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

void TqxBarImageOptions::LargeIconsChanged() {
  if (OnLargeIconsChange) OnLargeIconsChange(this);
}

void TqxBarImageOptions::SetDisabledImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FDisabledImages, FDisabledImagesChangeLink.get(), FNotifyComponent);
}

void TqxBarImageOptions::SetDisabledLargeImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FDisabledLargeImages, FDisabledLargeImagesChangeLink.get(), FNotifyComponent);
}

void TqxBarImageOptions::SetHotImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FHotImages, FHotImagesChangeLink.get(), FNotifyComponent);
}

void TqxBarImageOptions::SetImages(TCustomImageList* AValue) {
  kxAssignImageList(AValue, FImages, FImagesChangeLink.get(), FNotifyComponent);
}

void TqxBarImageOptions::SetLargeImages(TCustomImageList* AValue) {
  if (FLargeImages == AValue) return;
  kxAssignImageList(AValue, FLargeImages, FLargeImagesChangeLink.get(), FNotifyComponent);
  if (FLargeIcons && FUseLargeImagesForLargeIcons) LargeIconsChanged();
}

void TqxBarImageOptions::SetImageListBkColor(TColor AValue) {
  if (FImageListBkColor == AValue) return;
  FImageListBkColor = AValue;
  Changed();
}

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

void TqxBarImageOptions::UpdateGlyphSize() {
  if (!FLargeIcons)
    FGlyphSize = 16;
  else
    FGlyphSize = UsesLargeImagesForLargeIcons() ? FLargeImages->GetWidth() : 32;
}

bool TqxBarImageOptions::IsLoading() const {
  for (TCustomImageList* list : {FDisabledImages, FDisabledLargeImages, FHotImages, FImages, FLargeImages})
    if (list != nullptr && list->GetComponentState().Contains(csLoading)) return true;
  return false;
}

void TqxBarImageOptions::HandleFreeNotification(TComponent* AComponent) {
  if (AComponent == FDisabledLargeImages) SetDisabledLargeImages(nullptr);
  if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
  if (AComponent == FHotImages) SetHotImages(nullptr);
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FLargeImages) SetLargeImages(nullptr);
}
