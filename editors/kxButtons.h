#pragma once
// The library's button: the platform's push button drawn by its owner through the look-and-feel
// painters. Three kinds (plain, a menu button, a split button with an arrow part), ten colours,
// speed-button groups, a glyph or an image beside the caption, and a drop-down menu under the
// button. Click performs the click whether or not the button is visible, so a window may keep a
// command on a hidden button and click it from elsewhere.

#include <array>
#include <vector>

#include "controls/kxControlsMouse.h"
#include "controls/kxLookAndFeelPainters.h"
#include "controls/kxLookAndFeels.h"
#include "foundation/kxGraphicsImageList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdCtrls.h"

class TkxCustomButton;
class TkxCanvas;

KX_ENUM(TkxButtonKind, kxbkStandard, kxbkDropDown, kxbkDropDownButton);
KX_ENUM(TkxButtonAssignedColor, kxbcDefault, kxbcDefaultText, kxbcDisabled, kxbcDisabledText, kxbcHot, kxbcHotText,
        kxbcNormal, kxbcNormalText, kxbcPressed, kxbcPressedText);
using TkxButtonAssignedColors = TSet<TkxButtonAssignedColor>;
KX_ENUM(TkxButtonPaintStyle, bpsDefault, bpsCaption, bpsGlyph);
KX_ENUM(TkxButtonInternalStateItem, bisDown, bisHot, bisPressed, bisMenuButtonPressed, bisMenuVisible,
        bisAccelExecute);
using TkxButtonInternalState = TSet<TkxButtonInternalStateItem>;

using TkxButtonDropDownMenuPopupEvent = TMethodEvent<TObject*, TPopupMenu*&, bool&>;
using TkxButtonGetDrawParamsEvent = TMethodEvent<TObject*, TkxButtonState, TColor&, TFont*>;

// The private messages of the drop-down menu: show it, and it has closed.
constexpr UINT DXM_DROPDOWNPOPUPMENU = 0x8098;
constexpr UINT DXM_CLOSEUPPOPUPMENU = 0x8099;
// The width of a split button's arrow part.
constexpr int kxButtonArrowPartWidth = 15;

// --- colours -------------------------------------------------------------------------------------

class TkxButtonColors : public TPersistent {
  KX_CLASS(TkxButtonColors, TPersistent)
  explicit TkxButtonColors(TkxCustomButton* AOwner);

  void Assign(TPersistent* ASource) override;
  TColor GetColor(TkxButtonAssignedColor AIndex) const { return FColors[AIndex]; }
  // clNone and clDefault unassign.
  void SetColor(TkxButtonAssignedColor AIndex, TColor AValue);
  TkxButtonAssignedColors GetAssignedColors() const { return FAssignedColors; }
  // Only while the button is being designed: unassigns the colours left out.
  void SetAssignedColors(TkxButtonAssignedColors AValue);
  // The colour of a paint state, falling back to Normal and then to Default (may be clDefault).
  TColor ResolveColor(TkxButtonState AState) const;
  TColor ResolveTextColor(TkxButtonState AState) const;

  template <TkxButtonAssignedColor I> TColor Get() const { return FColors[I]; }
  template <TkxButtonAssignedColor I> void Set(TColor AValue) { SetColor(I, AValue); }

protected:
  TPersistent* GetOwner() override;

private:
  TColor Resolve(TkxButtonState AState, bool AText) const;

  TkxButtonAssignedColors FAssignedColors;
  TkxCustomButton* FButton;
  std::array<TColor, 10> FColors;
};

// --- speed-button options ------------------------------------------------------------------------

class TkxSpeedButtonOptions : public TPersistent {
  KX_CLASS(TkxSpeedButtonOptions, TPersistent)
  explicit TkxSpeedButtonOptions(TkxCustomButton* AOwner);

  void Assign(TPersistent* ASource) override;
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  // A speed button: grouped, or one that never takes the focus.
  bool Active() const;

  bool GetAllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue);
  bool GetCanBeFocused() const { return FCanBeFocused; }
  void SetCanBeFocused(bool AValue);
  bool GetDown() const;
  void SetDown(bool AValue);
  bool GetFlat() const { return FFlat; }
  void SetFlat(bool AValue);
  int GetGroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int AValue);
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool AValue);
  bool IsLocked() const { return FLockCount > 0; }

protected:
  TPersistent* GetOwner() override;

private:
  friend class TkxCustomButton;
  void NotifyGroup();

  bool FAllowAllUp = false;
  bool FCanBeFocused = true;
  int FGroupIndex = 0;
  bool FFlat = false;
  int FLockCount = 0;
  TkxCustomButton* FOwner;
  bool FTransparent = false;
};

// --- the glyph -----------------------------------------------------------------------------------

// An image list of cells of one size whose freed slots are reused, so that the slots other
// buttons hold never move.
class TkxGlyphList : public TkxImageList {
  KX_CLASS(TkxGlyphList, TkxImageList)
  using TCreateArgs = std::tuple<int, int>;
  TkxGlyphList(int AWidth, int AHeight);

  int Add(TBitmap* AImage, TBitmap* AMask) override;
  int AddMasked(TBitmap* AImage, TColor AMaskColor) override;
  void Delete(int AIndex) override;
  // The live cells.
  int GetLiveCount() const { return FCount; }

private:
  int AllocateSlot(TBitmap* AImage);

  std::vector<bool> FUsed;
  int FCount = 0;
};

// The glyph lists of every button, one per cell size.
class TkxGlyphCache : public TObject {
  KX_CLASS(TkxGlyphCache, TObject)
  TkxGlyphCache();
  ~TkxGlyphCache() override;

  TkxGlyphList* GetList(int AWidth, int AHeight);
  // Frees the list once it holds no live cell.
  void ReturnList(TkxGlyphList* AList);
  bool Empty() const { return FGlyphLists.empty(); }
  int GetCount() const { return static_cast<int>(FGlyphLists.size()); }

private:
  std::vector<TkxGlyphList*> FGlyphLists;
};

// The process-wide cache; null while no button exists.
TkxGlyphCache* kxButtonGlyphCache();

class TkxButtonGlyph : public TObject {
  KX_CLASS(TkxButtonGlyph, TObject)
  using TCreateArgs = std::tuple<TkxCustomButton*>;
  explicit TkxButtonGlyph(TkxCustomButton* AButton);
  ~TkxButtonGlyph() override;

  TBitmap* GetGlyph() const { return FGlyph; }
  void SetGlyph(TBitmap* AValue);
  int GetNumGlyphs() const { return FNumGlyphs; }
  // Clamped to 1..4.
  void SetNumGlyphs(int AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TColor GetTransparentColor() const { return FGlyph->GetTransparentColor(); }
  TkxGlyphList* GetGlyphList() const { return FGlyphList; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& AValue) { FOnChange = AValue; }

  bool HasGlyphOrImage() const;
  bool HasVisibleGlyph() const;
  bool HasVisibleCaption() const;
  // One cell's size; (0, 0) without a glyph or an image.
  TSize MeasureImage() const;
  // The glyph-list slot of the state's cell, made on first use; -1 when there is nothing to draw.
  int EnsureStateCell(TkxButtonState AState);
  void ReleaseCells();
  virtual void HandleImagesRemoved(TComponent* AList);

  void ComputeLayout(TCanvas* ACanvas, const TRect& AClient, const TPoint& AOffset, const String& ACaption,
                     TButtonLayout ALayout, int AMargin, int ASpacing, TPoint& AGlyphPos, TRect& ATextBounds,
                     UINT ABiDiFlags, bool AWordWrap);
  virtual TRect ComputeTextInsets(TButtonLayout ALayout);
  virtual void PaintGlyph(TCanvas* ACanvas, const TPoint& AGlyphPos, TkxButtonState AState);
  virtual void PaintCaption(TCanvas* ACanvas, const String& ACaption, bool AIsSkin, bool AWordWrap,
                            bool AIsNativeStyle, UINT ABiDiFlags, TkxButtonState AState, const TRect& ATextBounds);
  virtual void Draw(TCanvas* ACanvas, const TRect& AClient, const TPoint& AOffset, const String& ACaption,
                    TButtonLayout ALayout, int AMargin, int ASpacing, TkxButtonState AState, UINT ABiDiFlags,
                    bool AIsNativeStyle, bool AWordWrap, bool AIsSkin);

private:
  void HandleGlyphChange(TObject* ASender);
  void HandleImagesChange(TObject* ASender);

  TkxCustomButton* FButton;
  TBitmap* FGlyph;
  TkxGlyphList* FGlyphList = nullptr;
  TChangeLink* FImageChangeLink;
  int FImageIndex = -1;
  TCustomImageList* FImages = nullptr;
  std::array<int, 4> FIndexs{-1, -1, -1, -1};
  int FNumGlyphs = 1;
  TNotifyEvent FOnChange;
};
using TkxButtonGlyphClass = TClassOf<TkxButtonGlyph>;

class TkxButtonImageOptions : public TPersistent {
  KX_CLASS(TkxButtonImageOptions, TPersistent)
  explicit TkxButtonImageOptions(TkxCustomButton* AOwner);

  void Assign(TPersistent* ASource) override;
  TBitmap* GetGlyph() const;
  void SetGlyph(TBitmap* AValue);
  int GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue);
  // Not while the button's action supplies the index: the action is stored instead.
  bool IsImageIndexStored();
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* AValue);
  TButtonLayout GetLayout() const { return FLayout; }
  void SetLayout(TButtonLayout AValue);
  int GetMargin() const { return FMargin; }
  // Values below -1 are ignored.
  void SetMargin(int AValue);
  int GetNumGlyphs() const;
  void SetNumGlyphs(int AValue);
  int GetSpacing() const { return FSpacing; }
  void SetSpacing(int AValue);
  virtual void HandleImagesRemoved(TComponent* AList);

protected:
  TPersistent* GetOwner() override;
  virtual void ApplyChange();

private:
  int FImageIndex = -1;
  TCustomImageList* FImages = nullptr;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1;
  TkxCustomButton* FOwner;
  int FSpacing = 4;
};

// --- the action link ------------------------------------------------------------------------------

class TkxButtonActionLink : public TButtonActionLink {
  KX_CLASS(TkxButtonActionLink, TButtonActionLink)
  explicit TkxButtonActionLink(TObject* AClient);
  ~TkxButtonActionLink() override;

  bool IsImageIndexLinked() override;
  void SetImageIndex(int AValue) override;

protected:
  void AssignClient(TObject* AClient) override;
  TkxCustomButton* FkxButton = nullptr;
};

// --- the button ----------------------------------------------------------------------------------

class TkxCustomButton : public TCustomButton, public IkxMouseTrackingCaller {
  KX_CLASS(TkxCustomButton, TCustomButton)
  explicit TkxCustomButton(TComponent* AOwner);
  ~TkxCustomButton() override;

  void Click() override;
  bool CanFocus() override;
  // Becoming disabled ends the hot look.
  void SetEnabled(bool AValue) override;
  // What action links check and uncheck: Down.
  bool GetChecked() const override { return GetDown(); }
  void SetChecked(bool AValue) override { SetDown(AValue); }
  // Also takes the images of the action's list anew.
  bool UpdateAction(TBasicAction* AAction) override;
  // The caption's width and three "R"s by 14/8 of the font's height.
  virtual TSize GetOptimalSize();

  void SetAutoSize(bool AValue) override;
  TkxButtonColors* GetColors() const { return FColors; }
  void SetColors(TkxButtonColors* AValue) { FColors->Assign(AValue); }
  TPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* AValue);
  TkxButtonGlyph* GetButtonGlyph() const { return FGlyph; }
  TkxButtonKind GetKind() const { return FKind; }
  void SetKind(TkxButtonKind AValue);
  TkxLookAndFeel* GetLookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(TkxLookAndFeel* AValue) { FLookAndFeel->Assign(AValue); }
  TkxButtonImageOptions* GetOptionsImage() const { return FOptionsImage; }
  void SetOptionsImage(TkxButtonImageOptions* AValue) { FOptionsImage->Assign(AValue); }
  TkxButtonPaintStyle GetPaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TkxButtonPaintStyle AValue);
  TPopupAlignment GetPopupAlignment() const { return FPopupAlignment; }
  void SetPopupAlignment(TPopupAlignment AValue) { FPopupAlignment = AValue; }
  // A pop-up menu of the framework or of the library; anything else is refused.
  void SetPopupMenu(TComponent* AValue);
  bool GetShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool AValue);
  TkxSpeedButtonOptions* GetSpeedButtonOptions() const { return FSpeedButtonOptions; }
  void SetSpeedButtonOptions(TkxSpeedButtonOptions* AValue) { FSpeedButtonOptions->Assign(AValue); }
  bool GetUseSystemPaint() const { return FUseSystemPaint; }
  void SetUseSystemPaint(bool AValue);
  bool GetWordWrap() const { return FWordWrap; }
  void SetWordWrap(bool AValue);
  TkxButtonInternalState GetInternalState() const { return FInternalState; }
  const TkxButtonDropDownMenuPopupEvent& GetOnDropDownMenuPopup() const { return FOnDropDownMenuPopup; }
  void SetOnDropDownMenuPopup(const TkxButtonDropDownMenuPopupEvent& AValue) { FOnDropDownMenuPopup = AValue; }
  const TkxButtonGetDrawParamsEvent& GetOnGetDrawParams() const { return FOnGetDrawParams; }
  void SetOnGetDrawParams(const TkxButtonGetDrawParamsEvent& AValue) { FOnGetDrawParams = AValue; }

  // The speed options' values, published on the button too.
  bool GetCanBeFocused() const { return FSpeedButtonOptions->GetCanBeFocused(); }
  void SetCanBeFocused(bool AValue) { FSpeedButtonOptions->SetCanBeFocused(AValue); }
  int GetGroupIndex() const { return FSpeedButtonOptions->GetGroupIndex(); }
  void SetGroupIndex(int AValue) { FSpeedButtonOptions->SetGroupIndex(AValue); }
  bool GetDown() const { return FInternalState.Contains(bisDown); }
  void SetDown(bool AValue) { FSpeedButtonOptions->SetDown(AValue); }
  bool GetAllowAllUp() const { return FSpeedButtonOptions->GetAllowAllUp(); }
  void SetAllowAllUp(bool AValue) { FSpeedButtonOptions->SetAllowAllUp(AValue); }
  // The image options' values, published on the button too.
  TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
  void SetGlyph(TBitmap* AValue) { FOptionsImage->SetGlyph(AValue); }
  TButtonLayout GetLayout() const { return FOptionsImage->GetLayout(); }
  void SetLayout(TButtonLayout AValue) { FOptionsImage->SetLayout(AValue); }
  int GetMargin() const { return FOptionsImage->GetMargin(); }
  void SetMargin(int AValue) { FOptionsImage->SetMargin(AValue); }
  int GetNumGlyphs() const { return FOptionsImage->GetNumGlyphs(); }
  void SetNumGlyphs(int AValue) { FOptionsImage->SetNumGlyphs(AValue); }
  int GetSpacing() const { return FOptionsImage->GetSpacing(); }
  void SetSpacing(int AValue) { FOptionsImage->SetSpacing(AValue); }

  // The painter the button draws with: an Office 11 painter without a skin gives way.
  TkxCustomLookAndFeelPainter* GetPainter() const;
  TkxButtonState ResolvePaintState() const;
  // Renders the whole button into the canvas (client coordinates).
  void RenderButton(TkxCanvas* ACanvas);
  // Shows the drop-down menu (later, through the message queue).
  void RequestDropDown();
  void RefreshGlyphSource();
  bool IsFlatTransparent() const;
  bool IsSpeedButton() const { return !GetCanBeFocused() || GetGroupIndex() != 0; }
  // The arrow part of a split button, in client coordinates; empty for the other kinds.
  TRect ArrowPartRect() const;

protected:
  friend class TkxSpeedButtonOptions;
  friend class TkxButtonImageOptions;
  TControlActionLinkClass GetActionLinkClass() const override;
  void ActionChange(TObject* ASender, bool ACheckDefaults) override;
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void WndProc(TMessage& AMessage) override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void SetButtonStyle(bool ADefault) override;
  bool CanResize(int& ANewWidth, int& ANewHeight) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void MouseMove(TShiftState AShift, int X, int Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
  void KeyDown(WORD& AKey, TShiftState AShift) override;
  // IkxMouseTrackingCaller
  void MouseLeave() override;

  virtual void NotifyDropDownMenuPopup(TPopupMenu*& APopupMenu, bool& AHandled);
  virtual bool ShowContextMenu(const TPoint& P);
  virtual TkxButtonGlyphClass ChooseGlyphClass();
  virtual bool PaintsNatively() { return false; }

  void HandleMouseEnter();
  void HandleMouseLeave();
  void SetInternalState(TkxButtonInternalStateItem AItem, bool AOn);
  void RepaintNow();

private:
  void CNDrawItem(TMessage& AMessage);
  void DoDropDownMenu();
  void DoCloseUpMenu();
  void PressAt(int X, int Y);
  void DrawBackground(TkxCanvas* ACanvas, TkxCustomLookAndFeelPainter* APainter, const TRect& R,
                      TkxButtonState AState, TColor AColor, TColor ATextColor);
  void ReceiveButtonPressed(TkxCustomButton* ASender);
  void LookAndFeelChanged(TkxLookAndFeel* ASender, TkxLookAndFeelValues AValues);
  void GlyphChanged(TObject* ASender);
  void AdjustAutoSize();
  UINT BiDiTextFlags() const;

  // The last press was in the arrow part of a split button: its click is the menu's.
  bool FArrowPressed = false;
  TkxButtonColors* FColors;
  TPopupMenu* FDropDownMenu = nullptr;
  TkxButtonGlyph* FGlyph;
  TkxButtonInternalState FInternalState;
  bool FIsDropDownMenuClosing = false;
  bool FIsFocused = false;
  bool FIsPaintDefault = false;
  bool FIsPaintPressed = false;
  TkxButtonKind FKind = kxbkStandard;
  TkxLookAndFeel* FLookAndFeel;
  TkxButtonImageOptions* FOptionsImage;
  TkxButtonPaintStyle FPaintStyle = bpsDefault;
  TPopupAlignment FPopupAlignment = paLeft;
  bool FShowFocusRect = true;
  TkxSpeedButtonOptions* FSpeedButtonOptions;
  bool FUseSystemPaint = false;
  bool FWordWrap = false;
  TkxButtonDropDownMenuPopupEvent FOnDropDownMenuPopup;
  TkxButtonGetDrawParamsEvent FOnGetDrawParams;
};

class TkxButton : public TkxCustomButton {
  KX_CLASS(TkxButton, TkxCustomButton)
  explicit TkxButton(TComponent* AOwner) : TkxCustomButton(AOwner) {}
};
