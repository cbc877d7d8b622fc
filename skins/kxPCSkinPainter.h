#pragma once
// Style 11, "Skin": tab controls drawn with the page-control elements of the look-and-feel's skin.
// While a skin painter is in effect the painter reports itself as native, so the Tabs style's
// themed path (each tab upright in its own bitmap, turned into place) runs with skin elements in
// place of theme parts: tab headers, the page pane, navigator and header buttons, and the skin's
// indents and tab text colours. Without a skin painter every operation is the Tabs style's.
//
// The painter lives here rather than with the other styles because it reads the skin layer, which
// stands above the page control. The unit registers the class after the built-in styles, so the
// factory's look-and-feel search finds it first for a control of style 0 in a skin.

#include "foundation/qxUnits.h"
#include "pagecontrol/kxPCPainters.h"
#include "skins/qxSkinInfo.h"

class TqxSkinElementCache;

class TkxPCSkinPainter : public TkxPCTabsPainter {
  KX_CLASS(TkxPCSkinPainter, TkxPCTabsPainter)
  explicit TkxPCSkinPainter(TkxCustomTabControlViewInfo* AViewInfo);
  ~TkxPCSkinPainter() override;

  static TkxPCStyleID GetStyleID() { return 11; }
  static String GetStyleName() { return u"Skin"; }
  // The look-and-feel has a skin painter.
  static bool HasLookAndFeel(TkxLookAndFeel* ALookAndFeel);

  // --- sizes and offsets ------------------------------------------------------------------------
  bool CanPaintNatively() override;
  bool IsHotTrackAllowed() override;
  bool HasThickTabBorder(int ATabVisibleIndex) override;
  bool UseDisabledTextShadow() override;
  bool RequiresDoubleBuffer() override;
  void CorrectTabNormalWidth(int& AWidth) override;
  TRect GetTabButtonBackgroundOutsets() override;
  TRect GetTabButtonContentOffsets() override;
  int GetNativeButtonHeight() override;
  int GetNativeHeaderButtonsDistance(TkxPCNavigatorButton AButton1, TkxPCNavigatorButton AButton2) override;
  TkxCustomLookAndFeelPainter* BaseLookAndFeelPainter() override;
  TColor GetBackgroundColor() override;
  int CalculateTabNormalHeight() override;
  int CalculateTabNormalWidth(TkxTabViewInfo* ATabViewInfo) override;
  TPoint GetTabContentOffsets(int ATabVisibleIndex) override;
  int GetTabContentOffsetsSum(int ATabVisibleIndex) override;
  int GetTabCaptionWidth(int ATabVisibleIndex) override;
  TPoint GetTabSpacing() override;
  TRect GetTabFullRectOffsets(int ATabVisibleIndex) override;
  TkxRegion* GetTabClipRegion(TkxCanvas* ACanvas, int ATabVisibleIndex) override;
  // The whole header, which grows beyond the tab's strip.
  void InvalidateTab(int ATabVisibleIndex) override;
  TRect CalculateTabFocusRect(const TRect& ABounds) override;
  TRect GetFrameContentOffsets() override;
  int GetNavigatorButtonWidth(TkxPCNavigatorButton AButton) override;
  void CalculateTabsPosition(TkxPCTabsPosition& ATabsPosition) override;
  TColor GetTabTextColor(int ATabVisibleIndex) override;

  // --- painting ---------------------------------------------------------------------------------
  void PaintFrame(TkxCanvas* ACanvas) override;
  void PaintTabText(TkxCanvas* ACanvas, const String& AText, int ATabVisibleIndex,
                    const TRect& ARect) override;
  void PaintPageBackground(TkxCanvas* ACanvas) override;
  void PaintNativeTabSheetBackground(HDC ADC, TkxTabSheet* ATabSheet) override;
  void PaintNativePageFrame(TkxCanvas* ACanvas) override;
  void PaintNativeTabBackground(HDC ADC, int ATabVisibleIndex, const TRect& R) override;
  void PaintTabBitmapBackground(TkxBitmap* ABitmap, const TRect& R, TkxTabViewInfo* ATabViewInfo) override;
  void PaintNavigatorButton(TkxCanvas* ACanvas, const TRect& ARect, TkxPCNavigatorButton AButton,
                            TkxPCNavigatorButtonState AState) override;
  void PaintHeaderButtonFrame(TkxCanvas* ACanvas, TkxPCCustomHeaderButtonViewInfo* AButtonInfo) override;
  // The main tab first, then the rows from the page outwards: a tab painted earlier stays on top.
  void PaintTabs(TkxCanvas* ACanvas) override;

  // --- what the skinned style adds --------------------------------------------------------------
  // Each nil without skin data.
  virtual TqxSkinElement* GetButtonHorzElement();
  virtual TqxSkinElement* GetButtonVertElement();
  // The pane while tabs show; with hidden tabs the group box frame or, without a frame, the form's
  // content.
  virtual TqxSkinElement* GetFrameElement();
  virtual TqxSkinElement* GetHeaderElement();
  // PageControlIndents[AIndex], 0 without skin data.
  virtual int GetSkinIndent(int AIndex);
  // The parent's picture under ARect where the control allows it; a control without a parent
  // window gets its background colour.
  virtual void PaintParentBackground(TkxCanvas* ACanvas, const TRect& ARect);

  TqxSkinElement* GetButtonElement();
  bool IsHeaderAlphaUsed();
  bool HasSkinPainter();
  // The element state the tab's header draws in.
  TqxSkinElementState GetTabSkinState(TkxTabViewInfo* ATabViewInfo);

protected:
  // The skin painter's information object; false without a skin painter.
  bool GetSkinPainterData(TqxSkinInfo*& AData);

private:
  TqxSkinElementCache* FFrameContentCache;
};

extern const TqxUnit kxPCSkinPainterUnit;
