#pragma once
// The option objects that hang off a bar manager and its bars: the background pictures of bars
// and menus, the image lists and glyph flags of all items, and the buttons drawn in a bar's
// caption. Each reports its changes to its owner and draws nothing itself.

#include <memory>

#include "bars/qxBarHints.h"
#include "foundation/kxClassesLists.h"
#include "foundation/qxCoreClasses.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/ImgList.h"

class TqxBar;
class TqxBarCaptionButtons;
class IqxBarAccessibilityHelper;
class TqxBarManager;
class TqxScreenTip;

// ATarget takes ASource's picture without reporting the change.
void qxBarAssignBitmapQuietly(TBitmap* ATarget, TBitmap* ASource);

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
  // AField takes AValue; a list that another property still holds keeps telling when it goes.
  void AssignList(TCustomImageList* AValue, TCustomImageList*& AField, TChangeLink* AChangeLink);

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

// A button drawn in a bar's caption area. Its state is 0 normal, 1 disabled, 2 hot or 4 pressed.
class TqxBarCaptionButton : public TkxInterfacedCollectionItem, public IqxBarHintSource {
  KX_CLASS(TqxBarCaptionButton, TkxInterfacedCollectionItem)
  explicit TqxBarCaptionButton(TCollection* ACollection);
  ~TqxBarCaptionButton() override;

  // Enabled, glyph, hint, key tip, rectangle, screen tip and OnClick.
  void Assign(TPersistent* ASource) override;
  void Click();
  TqxBarCaptionButtons* GetButtons() const;

  bool GetEnabled() const { return FEnabled; }
  // Disabled is state 1, enabled state 0 until the mouse says otherwise.
  void SetEnabled(bool AValue);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue) { FHint = AValue; }
  const String& GetKeyTip() const { return FKeyTip; }
  void SetKeyTip(const String& AValue) { FKeyTip = AValue; }
  // The button's place in the bar's window, set by the window.
  const TRect& GetRect() const { return FRect; }
  void SetRect(const TRect& AValue) { FRect = AValue; }
  TqxScreenTip* GetScreenTip() const { return FScreenTip; }
  void SetScreenTip(TqxScreenTip* AValue);
  int GetState() const { return FState; }
  void SetState(int AValue);
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& AValue);
  // The hint, only while the button is hot.
  String GetHintText() const { return FState == 2 ? FHint : String(); }
  // IqxBarHintSource: the hot button's hint, placed and shown with its screen tip by the window of
  // the bar.
  void GetHintText(String& AHint, String& AShortCut) override;
  bool IsHintEnabled() override { return FEnabled; }
  TPoint GetHintPosition(TPoint ACursorPos, int AHintHeight) override {
    return CalcHintPosition(ACursorPos, AHintHeight);
  }
  TqxBarCustomHintViewInfo* CreateHintViewInfo(const String& AHintText, const String& AShortCut) override;
  TPoint CalcHintPosition(TPoint ACursorPos, int AHintHeight);

  // This button becomes a copy of AButton that remembers where it came from.
  void Merge(TqxBarCaptionButton* AButton);
  // A copy frees itself when AButtons is nil or its origin.
  void Unmerge(TqxBarCaptionButtons* AButtons);
  TqxBarCaptionButtons* GetCreatedFromMergingWith() const { return FCreatedFromMergingWith; }
  // The button's accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();

private:
  void GlyphChanged(TObject*) { Changed(false); }
  void ScreenTipFreed(TComponent*) { FScreenTip = nullptr; }

  bool FEnabled = true;
  std::unique_ptr<TBitmap> FGlyph;
  String FHint;
  String FKeyTip;
  TkxFreeNotificator* FNotifyComponent;
  TRect FRect;
  TqxScreenTip* FScreenTip = nullptr;
  int FState = 0;
  TNotifyEvent FOnClick;
  TqxBarCaptionButtons* FCreatedFromMergingWith = nullptr;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
};

// The caption buttons of a bar; their changes go to the bar.
class TqxBarCaptionButtons : public TkxOwnedInterfacedCollection {
  KX_CLASS(TqxBarCaptionButtons, TkxOwnedInterfacedCollection)
  explicit TqxBarCaptionButtons(TqxBar* ABar);
  ~TqxBarCaptionButtons() override;

  TqxBarCaptionButton* Add();
  TqxBarCaptionButton* ButtonAt(int AIndex) const {
    return static_cast<TqxBarCaptionButton*>(GetItem(AIndex));
  }
  TqxBar* GetBar() const { return FBar; }
  // The union of the buttons' rectangles; empty when none has one.
  TRect GetRect() const;
  // Enabled buttons under the mouse are hot, or pressed with AMousePressed; the others normal.
  void UpdateButtonStates(const TPoint& AMousePos, bool AMousePressed);
  // The first enabled button at APoint; -1 when none.
  int ButtonIndexAt(const TPoint& APoint) const;
  // Copies of AButtons' buttons join these.
  virtual void Merge(TqxBarCaptionButtons* AButtons);
  // The copies from AButtons (every copy when nil) go.
  virtual void Unmerge(TqxBarCaptionButtons* AButtons);
  // The buttons' accessibility helper, made on first use.
  IqxBarAccessibilityHelper* IAccessibilityHelper();

private:
  TqxBar* FBar;
  TInterfaceRef<IqxBarAccessibilityHelper> FIAccessibilityHelper;
};
