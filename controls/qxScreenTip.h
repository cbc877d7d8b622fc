#pragma once
// Screen tips: rich hints with a bold header, a description and a footer, each with text and a
// glyph. A repository keeps a form's screen tips with their three fonts and a standard footer; the
// hint style "ScreenTip" binds them to controls and actions and makes its hint window draw them,
// or draw a plain hint in the same look for a control without one. Colours, background and the
// footer line come from the look-and-feel painter. The view infos and the window stand in
// qxScreenTipViewInfo.h.

#include "controls/qxCustomHint.h"
#include "foundation/kxClassesComponents.h"
#include "platform/framework/ActnList.h"
#include "platform/framework/Collection.h"

class TqxScreenTip;
class TqxScreenTipRepository;

KX_ENUM(TqxScreenTipBandType, stbHeader, stbDescription, stbFooter);
// stbtaLeft: the text at the left, the glyph at the right edge; stbtaRight: the glyph first.
KX_ENUM(TqxScreenTipBandTextAlign, stbtaLeft, stbtaRight);
using TqxScreenTipRepositoryFonts = TSet<TqxScreenTipBandType>;

// What a control offers when it has a screen tip of its own (the bar items and the bar manager).
class IqxScreenTipProvider {
  KX_INTERFACE(IqxScreenTipProvider, "{AAE59892-A703-4861-B0C8-FD2625EFE0F0}")
  virtual TBasicAction* GetAction() = 0;
  virtual TqxScreenTip* GetScreenTip() = 0;
  virtual String GetShortCut() = 0;

protected:
  virtual ~IqxScreenTipProvider() = default;
};

// The colour the repository's fonts start with; a band drawn in it takes the painter's colour.
constexpr TColor kxScreenTipDefaultTextColor = static_cast<TColor>(0x4C4C4C);

// --- bands ---------------------------------------------------------------------------------------

class TqxCustomScreenTipBand : public TPersistent {
  KX_CLASS(TqxCustomScreenTipBand, TPersistent)
  explicit TqxCustomScreenTipBand(TqxScreenTipBandType ABandType);
  ~TqxCustomScreenTipBand() override;
  // Text, alignment, glyph and fixed glyph width of another band.
  void Assign(TPersistent* ASource) override;

  virtual TFont* GetFont() = 0;
  virtual bool IsDefaultTextColor() = 0;
  bool HasGlyph() const { return !FGlyph->GetEmpty(); }
  // Text or glyph; a header also without both while the hint has a text of its own.
  bool IsVisible(const String& AHintText) const;

  TqxScreenTipBandType GetBandType() const { return FBandType; }
  TBitmap* GetGlyph() const { return FGlyph; }
  void SetGlyph(TBitmap* AValue) { FGlyph->Assign(AValue); }
  const String& GetText() const { return FText; }
  void SetText(const String& AValue);
  TqxScreenTipBandTextAlign GetTextAlign() const { return FTextAlign; }
  void SetTextAlign(TqxScreenTipBandTextAlign AValue);
  bool GetGlyphFixedWidth() const { return FGlyphFixedWidth; }
  void SetGlyphFixedWidth(bool AValue);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

protected:
  virtual void Changed() { InvokeEvent(FOnChange, this); }

private:
  void GlyphChanged(TObject*) { Changed(); }

  TqxScreenTipBandType FBandType;
  TBitmap* FGlyph;
  String FText;
  TqxScreenTipBandTextAlign FTextAlign = stbtaRight;
  bool FGlyphFixedWidth = true;
  TNotifyEvent FOnChange;
};

class TqxScreenTipBand : public TqxCustomScreenTipBand {
  KX_CLASS(TqxScreenTipBand, TqxCustomScreenTipBand)
  using TCreateArgs = std::tuple<TqxScreenTip*, TqxScreenTipBandType>;
  TqxScreenTipBand(TqxScreenTip* AScreenTip, TqxScreenTipBandType ABandType);
  // The font of the screen tip's repository for the band's type (the hint font without one).
  TFont* GetFont() override;
  bool IsDefaultTextColor() override;
  TPersistent* GetOwner() override;

private:
  TqxScreenTip* FScreenTip;
};

class TqxScreenTipFooterBand : public TqxCustomScreenTipBand {
  KX_CLASS(TqxScreenTipFooterBand, TqxCustomScreenTipBand)
  explicit TqxScreenTipFooterBand(TqxScreenTipRepository* ARepository);
  TFont* GetFont() override;
  bool IsDefaultTextColor() override;
  TPersistent* GetOwner() override;

private:
  TqxScreenTipRepository* FRepository;
};

// --- screen tips and their repository ----------------------------------------------------------

class TqxScreenTipCollection;

class TqxScreenTip : public TkxComponentCollectionItem {
  KX_CLASS(TqxScreenTip, TkxComponentCollectionItem)
  explicit TqxScreenTip(TComponent* AOwner);
  ~TqxScreenTip() override;
  // Bands, hint-as-header, standard footer and width of another screen tip.
  void Assign(TPersistent* ASource) override;
  // A header that showed the old name shows the new one, until the header is edited.
  void SetName(const String& ANewName) override;
  String GetDisplayName() override;

  virtual TqxScreenTipCollection* GetScreenTipCollection();
  // The width set, else 210 pixels at 96 dots per inch, 318 with a description glyph.
  virtual int GetWidth();
  // The repository's standard footer stands in for the footer when the tip uses it.
  TqxCustomScreenTipBand* GetBandForCalculation(TqxScreenTipBandType AIndex);
  TqxScreenTipRepository* GetRepository();

  TqxScreenTipBand* GetBand(TqxScreenTipBandType AIndex) const { return FBands[AIndex]; }
  TqxScreenTipBand* GetHeader() const { return FBands[stbHeader]; }
  void SetHeader(TqxScreenTipBand* AValue) { FBands[stbHeader]->Assign(AValue); }
  TqxScreenTipBand* GetDescription() const { return FBands[stbDescription]; }
  void SetDescription(TqxScreenTipBand* AValue) { FBands[stbDescription]->Assign(AValue); }
  TqxScreenTipBand* GetFooter() const { return FBands[stbFooter]; }
  void SetFooter(TqxScreenTipBand* AValue) { FBands[stbFooter]->Assign(AValue); }
  bool GetUseHintAsHeader() const { return FUseHintAsHeader; }
  void SetUseHintAsHeader(bool AValue) { FUseHintAsHeader = AValue; }
  bool GetUseStandardFooter() const { return FUseStandardFooter; }
  void SetUseStandardFooter(bool AValue) { FUseStandardFooter = AValue; }
  int GetWidthValue() const { return FWidth; }
  void SetWidth(int AValue) { FWidth = AValue; }

protected:
  TkxComponentCollection* GetCollectionFromParent(TComponent* AParent) override;

private:
  TqxScreenTipBand* FBands[3] = {};
  bool FUseHintAsHeader = false;
  bool FUseStandardFooter = false;
  int FWidth = 0;
};

class TqxScreenTipCollection : public TkxComponentCollection {
  KX_CLASS(TqxScreenTipCollection, TkxComponentCollection)
  explicit TqxScreenTipCollection(TqxScreenTipRepository* ARepository);
  TqxScreenTip* Add() { return static_cast<TqxScreenTip*>(TkxComponentCollection::Add()); }
  TqxScreenTip* GetItem(int AIndex) const {
    return static_cast<TqxScreenTip*>(TkxComponentCollection::GetItem(AIndex));
  }
  TqxScreenTipRepository* GetRepository() const { return FRepository; }

protected:
  String GetItemNamePrefix() override { return u"Tqx"; }

private:
  TqxScreenTipRepository* FRepository;
};

class TqxScreenTipRepository : public TComponent {
  KX_CLASS(TqxScreenTipRepository, TComponent)
  explicit TqxScreenTipRepository(TComponent* AOwner);
  ~TqxScreenTipRepository() override;
  void AfterConstruction() override;
  // Items, standard footer, fonts with their assigned set, and ShowDescription.
  void Assign(TPersistent* ASource) override;
  // The screen tips the root owns, stored under the repository.
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;

  // The font set for the band's type; one never set follows the screen's hint font.
  virtual TFont* BandFont(TqxScreenTipBandType ABandType);
  bool IsDefaultTextColor(TqxScreenTipBandType ABandType);

  TqxScreenTipRepositoryFonts GetAssignedFonts() const { return FAssignedFonts; }
  void SetAssignedFonts(TqxScreenTipRepositoryFonts AValue) { FAssignedFonts = AValue; }
  TFont* GetHeaderFont() const { return FFonts[stbHeader]; }
  void SetHeaderFont(TFont* AValue) { FFonts[stbHeader]->Assign(AValue); }
  TFont* GetDescriptionFont() const { return FFonts[stbDescription]; }
  void SetDescriptionFont(TFont* AValue) { FFonts[stbDescription]->Assign(AValue); }
  TFont* GetFooterFont() const { return FFonts[stbFooter]; }
  void SetFooterFont(TFont* AValue) { FFonts[stbFooter]->Assign(AValue); }
  TqxScreenTipCollection* GetItems() const { return FItems; }
  void SetItems(TqxScreenTipCollection* AValue) { FItems->Assign(AValue); }
  bool GetShowDescription() const { return FShowDescription; }
  void SetShowDescription(bool AValue) { FShowDescription = AValue; }
  TqxScreenTipFooterBand* GetStandardFooter() const { return FStandardFooter; }
  void SetStandardFooter(TqxScreenTipFooterBand* AValue) { FStandardFooter->Assign(AValue); }

protected:
  virtual TqxScreenTipCollection* CreateItems();

private:
  void FontChanged(TObject* ASender);
  // A copy of the screen's hint font in the screen tips' colour, bold for header and footer.
  static void InitFont(TFont* AFont, TqxScreenTipBandType ABandType);

  TqxScreenTipRepositoryFonts FAssignedFonts;
  TFont* FFonts[3] = {};
  TqxScreenTipCollection* FItems = nullptr;
  bool FShowDescription = true;
  TqxScreenTipFooterBand* FStandardFooter = nullptr;
  TFont* FSystemFont = nullptr;
};

// --- links to controls and actions -----------------------------------------------------------

class TqxScreenTipStyle;
class TqxCustomScreenTipLinks;

class TqxCustomScreenTipLink : public TCollectionItem {
  KX_CLASS(TqxCustomScreenTipLink, TCollectionItem)
  using TCollectionItem::TCollectionItem;
  ~TqxCustomScreenTipLink() override;
  // Component and screen tip of another link.
  void Assign(TPersistent* ASource) override;

  TqxScreenTip* GetScreenTip() const { return FScreenTip; }
  void SetScreenTip(TqxScreenTip* AValue);

protected:
  TComponent* GetComponent() const { return FComponent; }
  void SetComponent(TComponent* AValue);

private:
  friend class TqxCustomScreenTipLinks;
  friend class TqxScreenTipStyle;
  // Free notifications go to the controller that owns the style.
  TComponent* NotifiedComponent();
  void Watch(TComponent* AOld, TComponent* ANew);
  // Whether another link of the style still refers to AComponent.
  bool SharedWithAnotherLink(TComponent* AComponent);

  TComponent* FComponent = nullptr;
  TqxScreenTip* FScreenTip = nullptr;
};

class TqxScreenTipLink : public TqxCustomScreenTipLink {
  KX_CLASS(TqxScreenTipLink, TqxCustomScreenTipLink)
  using TqxCustomScreenTipLink::TqxCustomScreenTipLink;
  TControl* GetControl() const { return static_cast<TControl*>(GetComponent()); }
  void SetControl(TControl* AValue) { SetComponent(AValue); }
};

class TqxScreenTipActionLink : public TqxCustomScreenTipLink {
  KX_CLASS(TqxScreenTipActionLink, TqxCustomScreenTipLink)
  using TqxCustomScreenTipLink::TqxCustomScreenTipLink;
  TBasicAction* GetAction() const { return static_cast<TBasicAction*>(GetComponent()); }
  void SetAction(TBasicAction* AValue) { SetComponent(AValue); }
};

class TqxCustomScreenTipLinks : public TOwnedCollection {
  KX_CLASS(TqxCustomScreenTipLinks, TOwnedCollection)
  TqxCustomScreenTipLinks(TqxScreenTipStyle* AScreenTipStyle, TCollectionItemClass AItemClass);
  TqxScreenTipStyle* GetScreenTipStyle() const { return FScreenTipStyle; }
  TqxCustomScreenTipLink* GetLink(int AIndex) const {
    return static_cast<TqxCustomScreenTipLink*>(GetItem(AIndex));
  }

protected:
  // The screen tip of the first link whose component or screen tip is AObject.
  TqxScreenTip* FindScreenTip(TObject* AObject) const;

private:
  TqxScreenTipStyle* FScreenTipStyle;
};

class TqxScreenTipLinks : public TqxCustomScreenTipLinks {
  KX_CLASS(TqxScreenTipLinks, TqxCustomScreenTipLinks)
  explicit TqxScreenTipLinks(TqxScreenTipStyle* AScreenTipStyle)
      : TqxCustomScreenTipLinks(AScreenTipStyle, TqxScreenTipLink::StaticClass()) {}
  TqxScreenTipLink* Add() { return static_cast<TqxScreenTipLink*>(TCollection::Add()); }
  TqxScreenTip* FindScreenTipByControl(TControl* AControl) const { return FindScreenTip(AControl); }
};

class TqxScreenTipActionLinks : public TqxCustomScreenTipLinks {
  KX_CLASS(TqxScreenTipActionLinks, TqxCustomScreenTipLinks)
  explicit TqxScreenTipActionLinks(TqxScreenTipStyle* AScreenTipStyle)
      : TqxCustomScreenTipLinks(AScreenTipStyle, TqxScreenTipActionLink::StaticClass()) {}
  TqxScreenTipActionLink* Add() { return static_cast<TqxScreenTipActionLink*>(TCollection::Add()); }
  TqxScreenTip* FindScreenTipByAction(TBasicAction* AAction) const { return FindScreenTip(AAction); }
};

// --- the hint style ------------------------------------------------------------------------------

class TqxScreenTipStyle : public TkxCustomHintStyle {
  KX_CLASS(TqxScreenTipStyle, TkxCustomHintStyle)
  explicit TqxScreenTipStyle(TPersistent* AOwner);
  ~TqxScreenTipStyle() override;
  // The two link collections of another screen-tip style.
  void Assign(TPersistent* ASource) override;

  TkxCustomHintWindowClass GetHintWindowClass() override;
  // Only for an empty hint: the header of the control's screen tip, so that a hint shows at all.
  void PrepareHint(String& AHintStr, bool& ACanShow, THintInfo& AHintInfo) override;
  // Links lose a freed screen tip, control or action.
  void ComponentRemoved(TComponent* AComponent) override;

  // The control's own link, else its action's, else what the control offers as a provider;
  // AShortCut " (text)" of the action's shortcut.
  void FindScreenTip(TControl* AControl, TqxScreenTip*& AScreenTip, String& AShortCut);
  TRect GetScreenTipBounds(TqxScreenTip* AScreenTip, const String& AHint);
  void ShowScreenTip(int X, int Y, const String& AHint, TqxScreenTip* AScreenTip);

  TqxScreenTipLinks* GetScreenTipLinks() const { return FScreenTipLinks; }
  void SetScreenTipLinks(TqxScreenTipLinks* AValue) { FScreenTipLinks->Assign(AValue); }
  TqxScreenTipActionLinks* GetScreenTipActionLinks() const { return FScreenTipActionLinks; }
  void SetScreenTipActionLinks(TqxScreenTipActionLinks* AValue) { FScreenTipActionLinks->Assign(AValue); }
  // The controller that owns the style, which hears of freed components for it.
  TkxCustomHintStyleController* GetController() const;

private:
  TqxScreenTipLinks* FScreenTipLinks = nullptr;
  TqxScreenTipActionLinks* FScreenTipActionLinks = nullptr;
};

// Registers the screen tip classes for streaming and the style as "ScreenTip".
extern const TqxUnit qxScreenTipUnit;
