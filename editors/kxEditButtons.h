#pragma once
// The buttons embedded in editors: a collection owned by the edit properties, each button with an
// optional action whose caption, enabled state, hint, image index and visibility it shows while
// they are linked, and the painting state of one button as the editor's view data fills it.

#include "foundation/qxCoreClasses.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Collection.h"
#include "platform/framework/Controls.h"
#include "platform/framework/ImgList.h"

class TkxRegion;

KX_ENUM(TkxEditButtonKind, bkEllipsis, bkDown, bkGlyph, bkText);
KX_ENUM(TkxEditButtonState, ebsDisabled, ebsNormal, ebsPressed, ebsSelected);
KX_ENUM(TkxEditButtonStyle, btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11);

class TkxCustomEditButton;
class TkxEditButtonActionLink;
using TkxEditButtonActionLinkClass = TClassOf<TkxEditButtonActionLink>;

struct TkxEditButtonViewInfoData {
  TkxEditButtonActionLink* ActionLink = nullptr;
  TColor BackgroundColor = clDefault;
  String Caption;
  TAlignment ContentAlignment = taCenter;
  bool Default = false;
  bool Gradient = false;
  String Hint;
  bool IsInplace = false;
  TkxEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool Leftmost = false;
  bool NativeStyle = false;
  bool Rightmost = false;
  TkxEditButtonState State = ebsNormal;
  TkxEditButtonStyle Style = btsDefault;
  TColor TextColor = clBtnText;
  bool Transparent = false;
  String VisibleCaption;
  bool BackgroundPartiallyTransparent = false;
  bool ComboBoxStyle = false;
  int NativePart = 0;
  int NativeState = 0;
  bool UseSkins = false;
};

class TkxEditButtonViewInfo : public TPersistent {
  KX_CLASS(TkxEditButtonViewInfo, TPersistent)
  // From another button view info only what decides its look: Bounds, background colour,
  // native state, state and style.
  void Assign(TPersistent* ASource) override;
  // A new region: empty when AViewInfo looks the same, else Bounds.
  virtual TkxRegion* GetUpdateRegion(TkxEditButtonViewInfo* AViewInfo);
  // Invalidates Bounds moved by AEditPosition in the control's window when AViewInfo looks
  // different; True then.
  virtual bool Repaint(TWinControl* AControl, TkxEditButtonViewInfo* AViewInfo, const TPoint& AEditPosition);
  // Where a glyph of ASize lies in the button's content: centred both ways.
  virtual TRect GlyphBounds(const TRect& AContentRect, const TSize& ASize) const;

  TRect Bounds{};
  int ButtonIndex = 0;
  TkxEditButtonViewInfoData Data;
  TBitmap* Glyph = nullptr;
  bool HasBackground = false;
  int ImageIndex = -1;
  TCustomImageList* Images = nullptr;
  bool Stretchable = true;
  TRect VisibleBounds{};
  int Width = 0;

private:
  bool LooksLike(const TkxEditButtonViewInfo* AViewInfo) const;
};

class TkxEditButtonActionLink : public TActionLink {
  KX_CLASS(TkxEditButtonActionLink, TActionLink)
  explicit TkxEditButtonActionLink(TObject* AClient);

  bool IsCaptionLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsVisibleLinked() override;
  void SetCaption(const String& AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHint(const String& AValue) override;
  void SetImageIndex(int AValue) override;
  void SetVisible(bool AValue) override;
  // The hint with the action's shortcut, "%s (%s)", when the application shows shortcuts in
  // hints and the action's OnHint lets it show. Always True.
  virtual bool PrepareHint(String& AHintStr);

protected:
  void AssignClient(TObject* AClient) override;
  TkxCustomEditButton* FClient = nullptr;
};

class TkxCustomEditButton : public TCollectionItem {
  KX_CLASS(TkxCustomEditButton, TCollectionItem)
  // The collection hears of the new button once, when it is complete.
  explicit TkxCustomEditButton(TCollection* ACollection);
  ~TkxCustomEditButton() override;
  void BeforeDestruction() override;
  // From another edit button: every value, the action included.
  void Assign(TPersistent* ASource) override;

  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* AValue);
  TkxEditButtonActionLink* GetActionLink() const { return FActionLink; }
  const String& GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue);
  TAlignment GetContentAlignment() const { return FContentAlignment; }
  void SetContentAlignment(TAlignment AValue);
  bool GetDefault() const { return FDefault; }
  // True first takes Default from every other button of the collection.
  void SetDefault(bool AValue);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // Made on first read.
  TBitmap* GetGlyph();
  // Copies the bitmap; nil frees the glyph.
  void SetGlyph(TBitmap* AValue);
  bool HasGlyph() const { return FGlyph != nullptr; }
  const String& GetHint() const { return FHint; }
  void SetHint(const String& AValue);
  TImageIndex GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex AValue);
  TkxEditButtonKind GetKind() const { return FKind; }
  void SetKind(TkxEditButtonKind AValue);
  bool GetLeftAlignment() const { return FLeftAlignment; }
  void SetLeftAlignment(bool AValue);
  bool GetStretchable() const { return FStretchable; }
  void SetStretchable(bool AValue);
  int GetTag() const { return FTag; }
  void SetTag(int AValue);
  TColor GetTextColor() const { return FTextColor; }
  void SetTextColor(TColor AValue);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool AValue);
  // The caption without its "&" markers.
  const String& GetVisibleCaption() const { return FVisibleCaption; }
  // Below 1: the width follows the button's content.
  int GetWidth() const { return FWidth; }
  void SetWidth(int AValue);

  virtual void ActionRemoved(TBasicAction* AAction);
  virtual void UpdateActionLink();

protected:
  virtual TkxEditButtonActionLinkClass GetActionLinkClass() const;
  // With ACheckDefaults (the action is being loaded) only values still at their defaults change.
  virtual void ActionChange(TObject* ASender, bool ACheckDefaults);
  bool IsCaptionStored() const;
  bool IsEnabledStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsVisibleStored() const;

private:
  friend class TkxEditButtonActionLink;
  void DoActionChange(TObject* ASender);
  void GlyphChanged(TObject* ASender);
  template <class T> void SetField(T& AField, const T& AValue);

  TkxEditButtonActionLink* FActionLink = nullptr;
  String FCaption;
  TAlignment FContentAlignment = taCenter;
  bool FDefault = false;
  bool FEnabled = true;
  TBitmap* FGlyph = nullptr;
  String FHint;
  TImageIndex FImageIndex = -1;
  TkxEditButtonKind FKind = bkDown;
  bool FLeftAlignment = false;
  bool FStretchable = true;
  int FTag = 0;
  TColor FTextColor = clBtnText;
  bool FVisible = true;
  String FVisibleCaption;
  int FWidth = 0;
};
using TkxCustomEditButtonClass = TClassOf<TkxCustomEditButton>;

class TkxEditButton : public TkxCustomEditButton {
  KX_CLASS(TkxEditButton, TkxCustomEditButton)
  using TkxCustomEditButton::TkxCustomEditButton;
};

class TkxCustomEditButtons : public TCollection {
  KX_CLASS(TkxCustomEditButtons, TCollection)
  using TCreateArgs = std::tuple<TPersistent*, TCollectionItemClass>;
  // A nil button class: the collection class's own.
  TkxCustomEditButtons(TPersistent* AOwner, TCollectionItemClass AButtonClass);
  ~TkxCustomEditButtons() override;

  TPersistent* GetOwner() override { return FOwner; }
  TkxCustomEditButton* GetButton(int AIndex) const {
    return static_cast<TkxCustomEditButton*>(GetItem(AIndex));
  }
  int GetVisibleCount() const;
  virtual void UpdateActionLinks();
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  virtual void HandleActionFreed(TComponent* AComponent);
  void Update(TCollectionItem* AItem) override;

private:
  friend class TkxCustomEditButton;
  TkxFreeNotificator* FFreeNotificator;
  TPersistent* FOwner;
  TNotifyEvent FOnChange;
};
using TkxCustomEditButtonsClass = TClassOf<TkxCustomEditButtons>;

class TkxEditButtons : public TkxCustomEditButtons {
  KX_CLASS(TkxEditButtons, TkxCustomEditButtons)
  TkxEditButtons(TPersistent* AOwner, TCollectionItemClass AButtonClass);
  TkxEditButton* Add() { return static_cast<TkxEditButton*>(TCollection::Add()); }
  TkxEditButton* GetItem(int AIndex) const {
    return static_cast<TkxEditButton*>(TCollection::GetItem(AIndex));
  }
};
using TkxEditButtonsClass = TClassOf<TkxEditButtons>;
