#pragma once
// The option objects that hang off a bar manager: the background pictures of bars and menus,
// and the image lists and glyph flags of all items. Each reports its changes to the manager and
// draws nothing itself.

#include <memory>

#include "foundation/qxCoreClasses.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/ImgList.h"

class TqxBarManager;

class TqxBarBackgrounds : public TPersistent {
  KX_CLASS(TqxBarBackgrounds, TPersistent)
  explicit TqxBarBackgrounds(TqxBarManager* ABarManager);
  ~TqxBarBackgrounds() override;

  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override;
  TqxBarManager* GetBarManager() const { return FBarManager; }
  // The picture behind docked and floating bars; a change restyles every bar.
  TBitmap* GetBar() const { return FBarBackgroundBitmap.get(); }
  // Clearing a picture that is empty already changes nothing.
  void SetBar(TBitmap* AValue);
  // The picture behind menus, read when they paint.
  TBitmap* GetSubMenu() const { return FSubMenuBackgroundBitmap.get(); }
  void SetSubMenu(TBitmap* AValue) { FSubMenuBackgroundBitmap->Assign(AValue); }

protected:
  void NotifyChanged();

private:
  void BarBitmapChanged(TObject*) { NotifyChanged(); }

  TqxBarManager* FBarManager;
  std::unique_ptr<TBitmap> FBarBackgroundBitmap;
  std::unique_ptr<TBitmap> FSubMenuBackgroundBitmap;
};

class TqxBarImageOptions : public TPersistent {
  KX_CLASS(TqxBarImageOptions, TPersistent)
  explicit TqxBarImageOptions(TqxBarManager* ABarManager);
  ~TqxBarImageOptions() override;

  // Everything but CacheGlyphs.
  void Assign(TPersistent* ASource) override;
  TPersistent* GetOwner() override;
  TqxBarManager* GetBarManager() const { return FBarManager; }

  TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* AValue);
  TCustomImageList* GetDisabledLargeImages() const { return FDisabledLargeImages; }
  void SetDisabledLargeImages(TCustomImageList* AValue);
  TCustomImageList* GetHotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TCustomImageList* GetLargeImages() const { return FLargeImages; }
  // Changes the glyph size too when large icons come from these images.
  void SetLargeImages(TCustomImageList* AValue);

  bool GetCacheGlyphs() const { return FCacheGlyphs; }
  void SetCacheGlyphs(bool AValue) { FCacheGlyphs = AValue; }
  TColor GetImageListBkColor() const { return FImageListBkColor; }
  void SetImageListBkColor(TColor AValue);
  bool GetLargeIcons() const { return FLargeIcons; }
  void SetLargeIcons(bool AValue);
  bool GetMakeDisabledImagesFaded() const { return FMakeDisabledImagesFaded; }
  void SetMakeDisabledImagesFaded(bool AValue);
  bool GetSmoothGlyphs() const { return FSmoothGlyphs; }
  void SetSmoothGlyphs(bool AValue) { FSmoothGlyphs = AValue; }
  bool GetStretchGlyphs() const { return FStretchGlyphs; }
  void SetStretchGlyphs(bool AValue) { FStretchGlyphs = AValue; }
  bool GetUseLargeImagesForLargeIcons() const { return FUseLargeImagesForLargeIcons; }
  void SetUseLargeImagesForLargeIcons(bool AValue);
  bool GetUseLeftBottomPixelAsTransparent() const { return FUseLeftBottomPixelAsTransparent; }
  void SetUseLeftBottomPixelAsTransparent(bool AValue);

  // 16 pixels for small icons; for large ones the large images' width when those serve, else 32.
  int GetGlyphSize() const { return FGlyphSize; }
  void UpdateGlyphSize();
  bool UsesLargeImagesForLargeIcons() const {
    return FUseLargeImagesForLargeIcons && FLargeImages != nullptr;
  }
  // Whether any of the image lists is being loaded.
  bool IsLoading() const;

  // The manager's handlers of the lists' own changes.
  TChangeLink* GetImagesChangeLink() const { return FImagesChangeLink.get(); }
  TChangeLink* GetLargeImagesChangeLink() const { return FLargeImagesChangeLink.get(); }
  TChangeLink* GetHotImagesChangeLink() const { return FHotImagesChangeLink.get(); }
  TChangeLink* GetDisabledImagesChangeLink() const { return FDisabledImagesChangeLink.get(); }
  TChangeLink* GetDisabledLargeImagesChangeLink() const { return FDisabledLargeImagesChangeLink.get(); }
  TNotifyEvent OnImageOptionsChange;
  TNotifyEvent OnLargeIconsChange;

private:
  void Changed();
  void LargeIconsChanged();
  void HandleFreeNotification(TComponent* AComponent);

  TqxBarManager* FBarManager;
  TCustomImageList* FDisabledImages = nullptr;
  TCustomImageList* FDisabledLargeImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesChangeLink;
  std::unique_ptr<TChangeLink> FLargeImagesChangeLink;
  std::unique_ptr<TChangeLink> FHotImagesChangeLink;
  std::unique_ptr<TChangeLink> FDisabledImagesChangeLink;
  std::unique_ptr<TChangeLink> FDisabledLargeImagesChangeLink;
  bool FCacheGlyphs = true;
  int FGlyphSize = 16;
  TColor FImageListBkColor = 0xFF00FF;
  bool FLargeIcons = false;
  bool FMakeDisabledImagesFaded = false;
  bool FSmoothGlyphs = false;
  bool FStretchGlyphs = true;
  bool FUseLargeImagesForLargeIcons = false;
  bool FUseLeftBottomPixelAsTransparent = true;
  TkxFreeNotificator* FNotifyComponent;
};
